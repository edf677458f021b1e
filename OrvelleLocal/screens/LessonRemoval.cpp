#include "LessonRemoval.h"

#include "CoursePageModel.h"
#include "downloads/DownloadManager.h"
#include "platform/FileTrash.h"
#include "playback/ProgressStore.h"

namespace orvelle {

std::optional<QString> LessonRemoval::remove(const Lesson& lesson, DownloadManager* downloads, ProgressStore* progress)
{
    if (const auto error = FileTrash::discard(lesson.url).error)
        return *error;
    if (downloads)
        downloads->forgetLesson(lesson.itemId, lesson.url);
    if (progress)
        progress->remove(lesson.progressKey());
    return std::nullopt;
}

} // namespace orvelle
