#include "BrowseViewModel.h"

#include "app/ShareDialog.h"
#include "downloads/DownloadManager.h"
#include "Format.h"
#include "LessonRemoval.h"
#include "library/LibraryStore.h"
#include "media/LessonExport.h"
#include "media/LessonExportPlan.h"
#include "platform/OffThread.h"
#include "platform/PlatformWords.h"
#include "playback/PlayerCoordinator.h"
#include "playback/ProgressStore.h"

#include <algorithm>
#include <QCoreApplication>
#include <QPointer>

namespace orvelle {

namespace {

// The lessons whose files are really here. The delete dialog counts these and adds up their sizes,
// using the same test by which remove() skips placeholders.
QList<Lesson> onThisComputer(const Course& course)
{
    QList<Lesson> lessons;
    for (const Lesson& lesson : course.lessons) {
        if (!lesson.needsDownload)
            lessons << lesson;
    }
    return lessons;
}

} // namespace

BrowseViewModel::BrowseViewModel(QObject* parent)
    : LibraryViewModel(parent), layoutRows(new BrowseRowsModel(this)), courseRows(new CourseListModel(this)),
      videoRows(new LessonListModel(this)), commentaryRows(new LessonListModel(this)), shelfRows(new LessonListModel(this))
{
}

const LibraryScan* BrowseViewModel::scan() const
{
    if (!libraryStore || !libraryStore->scan())
        return nullptr;
    // Points into the store's own scan, so use it at once and do not keep it; refresh() copies the
    // scan before handing it to another thread.
    return &*libraryStore->scan();
}

void BrowseViewModel::setQuery(const QString& query)
{
    if (search == query)
        return;
    search = query;
    emit queryChanged();
    changed();
}

void BrowseViewModel::setRole(const QString& role)
{
    if (chosenRole == role)
        return;
    chosenRole = role;
    emit roleChanged();
    changed();
}

// Static and fed only by its arguments, because it may run on a pool thread while the view model
// changes or is destroyed. Keep it free of members and of the live progress store.
BrowseViewModel::Lists BrowseViewModel::build(const LibraryScan& scan, const Filter& filter)
{
    auto rowsOf = [&](const QList<Lesson>& lessons) {
        QList<CourseLesson> rows;
        rows.reserve(lessons.size());
        for (const Lesson& lesson : lessons)
            rows << CourseLesson::library(lesson, std::nullopt, ProgressStore::fraction(filter.progress, lesson.progressKey()));
        return rows;
    };
    auto matching = [&](const QList<Lesson>& lessons) {
        QList<Lesson> kept;
        for (const Lesson& lesson : lessons) {
            // Lessons are matched without a category, while courses further down pass theirs too.
            if (TextSearch::matches(lesson.title, lesson.role, {}, filter.search, filter.role))
                kept << lesson;
        }
        return kept;
    };
    Lists lists;
    // A course is judged by its own title, role and category; a search that fits only one of its
    // lessons does not list it.
    for (const Course& course : scan.courses) {
        if (!filter.removedCourses.contains(course.id) &&
            TextSearch::matches(course.title, course.role, course.category, filter.search, filter.role))
            lists.courses << course;
    }
    lists.videos = rowsOf(matching(scan.videos));
    lists.commentaries = rowsOf(matching(scan.commentaries));
    if (!filter.recent.isEmpty()) {
        // The lesson of each recently watched key, a later lesson with the same key replacing an
        // earlier; keys whose lesson is not in this library are skipped.
        QHash<QString, Lesson> byKey;
        // Lets the pass over the whole library copy only the few lessons the shelf needs. The
        // search and the role do not narrow the shelf.
        const QSet<QString> wanted(filter.recent.begin(), filter.recent.end());
        auto add = [&](const Lesson& lesson) {
            const QString key = lesson.progressKey();
            if (wanted.contains(key))
                byKey.insert(key, lesson);
        };
        for (const Course& course : scan.courses)
            std::for_each(course.lessons.begin(), course.lessons.end(), add);
        std::for_each(scan.videos.begin(), scan.videos.end(), add);
        std::for_each(scan.commentaries.begin(), scan.commentaries.end(), add);
        QList<Lesson> shelf;
        // Walking the keys rather than the hash gives the shelf the order of recentKeys(), since a
        // QHash has no order of its own.
        for (const QString& key : filter.recent) {
            if (auto found = byKey.constFind(key); found != byKey.constEnd())
                shelf << *found;
        }
        lists.shelf = rowsOf(shelf);
    }
    return lists;
}

void BrowseViewModel::refresh()
{
    builds.forget(); // a build made here, or aside below, supersedes the one on its way
    const LibraryScan* current = scan();
    if (!current) {
        apply({});
        return;
    }
    Filter filter{.search = search,
                  .role = chosenRole,
                  .removedCourses = removedCourses,
                  .progress = progressStore ? progressStore->entries() : QHash<QString, WatchProgress>(),
                  .recent = progressStore ? progressStore->recentKeys(shelfLimit) : QStringList()};
    if (current->lessonCount() <= buildAsideAbove) {
        apply(build(*current, filter));
        return;
    }
    // Thousands of rows take the main thread for tens of milliseconds: they are built aside (from
    // copies that share the scan's data) and only the changes reach the lists here.
    offThread(
        WorkPool::Lists, this, &BrowseViewModel::builds,
        [scan = *current, filter = std::move(filter)] { return BrowseViewModel::build(scan, filter); },
        [](BrowseViewModel& self, Lists lists) { self.apply(lists); });
}

void BrowseViewModel::apply(const Lists& lists)
{
    courseRows->replace(lists.courses);
    videoRows->replace(lists.videos);
    commentaryRows->replace(lists.commentaries);
    shelfRows->replace(lists.shelf);
    // Has to follow the four replacements, because it reads the counts and ids back from the
    // models. contentChanged comes last, so that QML reads texts that fit the new lists.
    layOut();
    emit contentChanged();
}

void BrowseViewModel::setColumns(int columns)
{
    // Clamped before the comparison, so going from 0 to -2 columns is no change: both mean 1.
    columns = std::max(1, columns);
    if (cardColumns == columns)
        return;
    cardColumns = columns;
    emit columnsChanged();
    // Only the rows depend on the width, so the lists are not built again.
    layOut();
}

void BrowseViewModel::layOut()
{
    auto ids = [](const LessonListModel* list) {
        QStringList out;
        out.reserve(list->count());
        for (const CourseLesson& row : list->all())
            out << row.id;
        return out;
    };
    const BrowseRowsModel::Counts counts{.shelf = shelfRows->count() > 0,
                                         .chips = !chips().isEmpty(),
                                         .courses = courseRows->count(),
                                         .videos = videoRows->count(),
                                         .commentaries = commentaryRows->count(),
                                         .nothingMatches = !nothingMatches().isEmpty()};
    layoutRows->replace(BrowseRowsModel::layout(counts, cardColumns, ids(videoRows), ids(commentaryRows)));
}

QString BrowseViewModel::summary() const
{
    const qint64 n = scan() ? scan()->lessonCount() : 0;
    return Format::count(n, tr("%1 lesson on %2"), tr("%1 lessons on %2")).arg(PlatformWords::thisDevice());
}

QString BrowseViewModel::summaryDetail() const
{
    const LibraryScan* current = scan();
    if (!current)
        return {};
    QString text = Format::size(current->totalBytes) + QStringLiteral(" \u00b7 ") +
                   Format::count(current->courses.size(), tr("%1 course"), tr("%1 courses"));
    if (const auto date = Format::date(current->catalogDate))
        text += tr(" \u00b7 catalogue %1").arg(*date);
    return text;
}

QVariantList BrowseViewModel::chips() const
{
    const LibraryScan* current = scan();
    if (!current)
        return {};
    QStringList roles;
    for (const Course& course : current->courses) {
        if (!course.role.isEmpty() && !roles.contains(course.role))
            roles << course.role;
    }
    if (roles.isEmpty())
        return {};
    std::sort(roles.begin(), roles.end());
    // Added after sorting so that the chip with no role comes first. It is the selected one until
    // a role is chosen, as chosenRole starts empty.
    roles.prepend(QString());
    QVariantList out;
    for (const QString& value : roles)
        out << QVariantMap{{QStringLiteral("value"), value},
                           {QStringLiteral("label"), Format::roleLabel(value)},
                           {QStringLiteral("selected"), value == chosenRole}};
    return out;
}

QString BrowseViewModel::coursesDetail() const
{
    return Format::count(courseRows->count(), tr("%1 course"), tr("%1 courses"));
}

QString BrowseViewModel::videosDetail() const
{
    return Format::videos(videoRows->count());
}

QString BrowseViewModel::commentariesDetail() const
{
    return Format::count(commentaryRows->count(), tr("%1 recording"), tr("%1 recordings"));
}

QString BrowseViewModel::nothingMatches() const
{
    // Without a scan there is nothing to filter, so the message stays empty. The shelf is not
    // considered, because the filters do not touch it.
    if (!scan() || courseRows->count() > 0 || videoRows->count() > 0 || commentaryRows->count() > 0)
        return {};
    return tr("Nothing matches \u201c%1\u201d.").arg(search);
}

void BrowseViewModel::rescan()
{
    if (libraryStore)
        libraryStore->rescan();
}

// Plays the chosen row with the whole list as its queue, in the order shown. Rows without a local
// lesson are left out of the queue, and choosing one does nothing, as does a row out of range.
void BrowseViewModel::play(const LessonListModel* list, int row)
{
    const CourseLesson* chosen = list->at(row);
    if (!playerCoordinator || !chosen || !chosen->local)
        return;
    QList<Lesson> queue;
    for (const CourseLesson& each : list->all()) {
        if (each.local)
            queue << *each.local;
    }
    playerCoordinator->play(*chosen->local, queue);
}

void BrowseViewModel::playShelf(int row)
{
    play(shelfRows, row);
}

void BrowseViewModel::playVideo(int row)
{
    play(videoRows, row);
}

void BrowseViewModel::playCommentary(int row)
{
    play(commentaryRows, row);
}

// Searches the courses as listed now, so one hidden by the filters is not found. Returns a copy,
// which stays valid when the list is replaced.
std::optional<Course> BrowseViewModel::course(const QString& id) const
{
    for (const Course& each : courseRows->all()) {
        if (each.id == id)
            return each;
    }
    return std::nullopt;
}

void BrowseViewModel::exportCourse(const QString& courseId)
{
    const auto found = course(courseId);
    if (!found || !exporting || !changesAllowed())
        return;
    const auto batch = LessonExportPlan::batch(found->lessons);
    if (batch.lessons.isEmpty())
        return;
    if (batch.converts.isEmpty()) {
        exporting->share(found->lessons, false);
        return;
    }
    exportingCourse = found;
    emit dialogsChanged();
}

QString BrowseViewModel::exportTitle() const
{
    return exportingCourse ? tr("Export all of \u201c%1\u201d").arg(exportingCourse->title) : tr("Export");
}

QString BrowseViewModel::exportMessage() const
{
    if (!exportingCourse)
        return {};
    const qsizetype k = LessonExportPlan::batch(exportingCourse->lessons).converts.size();
    if (k == 1)
        return tr("One video is a transport stream. An MP4 opens anywhere, phones and browsers included; shared as it is, "
                  "that file opens only in players that read transport streams.");
    return tr("%1 of these are transport streams. An MP4 opens anywhere, phones and browsers included; shared as they are, "
              "those files open only in players that read transport streams.")
        .arg(k);
}

void BrowseViewModel::finishExport(bool share, bool converting)
{
    if (!exportingCourse)
        return;
    const Course chosen = *exportingCourse;
    exportingCourse.reset();
    emit dialogsChanged();
    if (share && exporting && !refusedWhileMoving())
        exporting->share(chosen.lessons, converting);
}

void BrowseViewModel::deleteCourse(const QString& courseId)
{
    if (!changesAllowed())
        return;
    deletingCourse = course(courseId);
    emit dialogsChanged();
}

QString BrowseViewModel::deleteTitle() const
{
    if (!deletingCourse)
        return {};
    const qsizetype m = onThisComputer(*deletingCourse).size();
    return m == 1 ? tr("Delete all 1 video?") : tr("Delete all %1 videos?").arg(m);
}

QString BrowseViewModel::deleteMessage() const
{
    if (!deletingCourse)
        return {};
    qint64 bytes = 0;
    for (const Lesson& lesson : onThisComputer(*deletingCourse))
        bytes += lesson.bytes;
    return tr("\u201c%1\u201d leaves %2, freeing %3 once the Trash is emptied (the file manager brings its videos back from there). "
              "They can be downloaded again from the catalogue.")
        .arg(deletingCourse->title, PlatformWords::thisDevice(), Format::size(bytes));
}

void BrowseViewModel::finishDelete(bool confirmed)
{
    if (!deletingCourse)
        return;
    const Course chosen = *deletingCourse;
    deletingCourse.reset();
    emit dialogsChanged();
    if (confirmed && !refusedWhileMoving())
        remove(chosen);
}

void BrowseViewModel::remove(const Course& course)
{
    qsizetype deleted = 0;
    QStringList failed;
    QList<DeleteUndo::Item> undoable;
    for (const Lesson& lesson : course.lessons) {
        if (lesson.needsDownload) // a placeholder stands for a file in the cloud: never deleted here
            continue;
        auto outcome = LessonRemoval::remove(lesson, manager, progressStore);
        if (outcome.error) {
            failed << lesson.title;
            continue;
        }
        ++deleted;
        if (outcome.undo)
            undoable << *outcome.undo;
    }
    if (undoer && !undoable.isEmpty())
        undoer->offer(undoable);
    if (deleted == course.lessons.size()) {
        removedCourses.insert(course.id);
        refresh();
    }
    rescan();
    if (failed.isEmpty())
        setNotice(std::nullopt);
    else if (failed.size() == 1)
        setNotice(tr("\u201c%1\u201d could not be deleted.").arg(failed.first()));
    else
        setNotice(tr("%1 could not be deleted.").arg(Format::videos(failed.size())));
}

} // namespace orvelle
