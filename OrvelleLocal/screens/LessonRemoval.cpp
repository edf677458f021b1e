#include "LessonRemoval.h"

#include "CoursePageModel.h"
#include "downloads/DownloadManager.h"
#include "platform/FileTrash.h"
#include "playback/ProgressStore.h"

namespace orvelle {

LessonRemoval::Outcome LessonRemoval::remove(const Lesson& lesson, DownloadManager* downloads, ProgressStore* progress)
{
    const QString key = lesson.progressKey();
    std::optional<WatchProgress> watched;
    if (progress && progress->entries().contains(key))
        watched = progress->entries().value(key);
    const FileTrash::Outcome trashed = FileTrash::discard(lesson.url);
    if (trashed.error)
        return {trashed.error, std::nullopt};
    const QList<DownloadTask> records = downloads ? downloads->forgetLesson(lesson.itemId, lesson.url) : QList<DownloadTask>();
    if (progress)
        progress->remove(key);
    if (!trashed.trashed)
        return {};
    return {std::nullopt, DeleteUndo::Item{*trashed.trashed, lesson.url, lesson.title, key, watched, records}};
}

} // namespace orvelle
