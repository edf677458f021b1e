/*
 * Deletes the file first and returns its error text on failure, so the records are touched only
 * once the file is gone; a null manager or store is skipped.
 */
#include "LessonRemoval.h"

#include "CoursePageModel.h"
#include "downloads/DownloadManager.h"
#include "playback/ProgressStore.h"

#include <QFile>

namespace orvelle {

std::optional<QString> LessonRemoval::remove(const Lesson& lesson, DownloadManager* downloads, ProgressStore* progress)
{
    QFile file(lesson.url);
    if (!file.remove())
        return file.errorString();
    if (downloads)
        downloads->forgetLesson(lesson.itemId, lesson.url);
    if (progress)
        progress->remove(lesson.progressKey());
    return std::nullopt;
}

} // namespace orvelle
