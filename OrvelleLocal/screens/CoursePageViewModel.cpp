#include "CoursePageViewModel.h"

#include "app/ShareDialog.h"
#include "catalogue/CatalogueStore.h"
#include "downloads/DownloadManager.h"
#include "Format.h"
#include "LessonRemoval.h"
#include "library/LibraryStore.h"
#include "media/LessonExport.h"
#include "platform/PlatformWords.h"
#include "playback/PlayerCoordinator.h"
#include "playback/ProgressStore.h"

namespace orvelle {

CoursePageViewModel::CoursePageViewModel(QObject* parent) : LibraryViewModel(parent), lessonRows(new LessonListModel(this))
{
    connect(this, &CoursePageViewModel::catalogueChanged, this, [this] {
        // The old store's connection goes first, or a replaced store would keep triggering
        // updates. The call to changed() at the end covers a store that already holds its
        // catalogue and so may send no signal.
        disconnect(catalogueFollow);
        if (catalogueStore)
            catalogueFollow = connect(catalogueStore, &CatalogueStore::catalogChanged, this, [this] { changed(); });
        changed();
    });
    // Download states change the catalogue page's rows.
    connect(this, &LibraryViewModel::downloadsChanged, this, [this] {
        disconnect(tasksFollow);
        disconnect(taskFollow);
        if (manager) {
            tasksFollow = connect(manager, &DownloadManager::tasksChanged, this, [this] { changed(); });
            taskFollow = connect(manager, &DownloadManager::taskChanged, this, [this] { changed(); });
        }
        changed();
    });
}

void CoursePageViewModel::setCatalogueCourseId(const QString& id)
{
    // The id alone does not settle it: returning from a library course to the catalogue course
    // shown before keeps the same id but still needs a rebuild.
    if (!fromLibrary && catalogueCourse == id)
        return;
    catalogueCourse = id;
    fromLibrary = false;
    // Deleted ids belong to the page they were deleted on; carried over, they would hide a row
    // with the same id on the next one.
    removed.clear();
    emit courseIdChanged();
    changed();
}

void CoursePageViewModel::buildCataloguePage()
{
    if (!catalogueStore)
        return;
    const CatalogIndex& index = catalogueStore->index();
    const CatalogItem* course = index.item(catalogueCourse);
    // An unknown course sets the flag but leaves the model as it was, so the last page stays
    // visible. showRows() still runs because its signal is what makes the view read gone() again.
    missing = course == nullptr;
    if (!course) {
        showRows();
        return;
    }
    QList<CatalogItem> lessons;
    for (const QString& id : course->lessonIds) {
        // Ids without a catalogue entry are skipped, so the page can have fewer rows than the
        // course lists ids.
        if (const CatalogItem* lesson = index.item(id))
            lessons << *lesson;
    }
    const std::optional<LibraryScan> scan = libraryStore ? libraryStore->scan() : std::nullopt;
    QSet<QString> onDisk;
    if (scan) {
        const auto byId = scan->lessonsByItemId();
        for (auto it = byId.begin(); it != byId.end(); ++it)
            onDisk.insert(it.key());
    }
    QPointer<DownloadManager> downloads = manager;
    const auto taskFor = [downloads](const QString& uuid) -> std::optional<DownloadTask> {
        return downloads ? downloads->task(uuid) : std::nullopt;
    };
    QPointer<ProgressStore> progress = progressStore;
    // Both callbacks are used only during this call and the model stores their results, so
    // capturing local variables by reference is enough here.
    model = CoursePageModel::catalogue(
        *course, lessons, scan, [&](const QString& uuid) { return CatalogState::of(uuid, taskFor, onDisk); },
        [progress](const QString& key) { return progress ? progress->fraction(key) : std::nullopt; });
    showRows();
}

void CoursePageViewModel::setCourseId(const QString& id)
{
    if (libraryCourse == id && fromLibrary)
        return;
    libraryCourse = id;
    fromLibrary = true;
    removed.clear();
    emit courseIdChanged();
    changed();
}

void CoursePageViewModel::setPage(const CoursePageModel& page)
{
    fromLibrary = false;
    missing = false;
    model = page;
    showRows();
}

void CoursePageViewModel::refresh()
{
    if (!fromLibrary) {
        // A page handed over through setPage() while no catalogue id is set has no source to
        // rebuild from, so it stays as it is.
        if (!catalogueCourse.isEmpty())
            buildCataloguePage();
        return;
    }
    if (!libraryStore)
        return;
    const auto& scan = libraryStore->scan();
    const Course* found = nullptr;
    if (scan) {
        for (const Course& course : scan->courses) {
            if (course.id == libraryCourse) {
                found = &course;
                break;
            }
        }
    }
    // A course that left the library keeps its last page on screen (the screen goes back).
    missing = found == nullptr;
    if (found) {
        QPointer<ProgressStore> progress = progressStore;
        model =
            CoursePageModel::library(*found, [progress](const QString& key) { return progress ? progress->fraction(key) : std::nullopt; });
    }
    showRows();
}

void CoursePageViewModel::showRows()
{
    // The model keeps deleted rows and only the list leaves them out. A rebuild from a scan that
    // still contains the lesson therefore does not bring its row back.
    QList<CourseLesson> rows;
    for (const CourseLesson& row : model.lessons) {
        if (!removed.contains(row.id))
            rows << row;
    }
    lessonRows->replace(rows);
    emit pageChanged();
}

QString CoursePageViewModel::roleLabel() const
{
    return model.role.isEmpty() ? QString() : Format::roleLabel(model.role);
}

QString CoursePageViewModel::still() const
{
    for (const CourseLesson& row : lessonRows->all()) {
        // A lesson marked needsDownload is passed over although it has a local entry, and the
        // search goes on with the later rows.
        if (row.still && row.local && !row.local->needsDownload)
            return row.still->toString();
    }
    return {};
}

bool CoursePageViewModel::showDownload() const
{
    const auto& rows = lessonRows->all();
    // This is broader than downloadEnabled(): while every missing lesson is queued or running, the
    // button is still shown but cannot be pressed.
    return std::any_of(rows.begin(), rows.end(), [](const CourseLesson& row) { return !row.local; });
}

QString CoursePageViewModel::emptyText() const
{
    if (lessonRows->count() > 0)
        return {};
    return tr("This course has no published lessons in the catalogue \u2014 the site lists it but not its videos.");
}

QList<Lesson> CoursePageViewModel::playable() const
{
    QList<Lesson> lessons;
    for (const CourseLesson& row : lessonRows->all()) {
        if (row.local)
            lessons << *row.local;
    }
    return lessons;
}

void CoursePageViewModel::play()
{
    const QList<Lesson> lessons = playable();
    if (playerCoordinator && !lessons.isEmpty())
        playerCoordinator->play(lessons.first(), lessons);
}

const CatalogIndex* CoursePageViewModel::catalog() const
{
    if (!libraryStore)
        return nullptr;
    // The resolved index is preferred and the plain catalogue stands in while it is empty. The
    // pointer leads into the store, so callers use it at once and do not keep it.
    return libraryStore->resolved().isEmpty() ? &libraryStore->catalogue() : &libraryStore->resolved();
}

QList<DownloadRequest> CoursePageViewModel::missingRequests() const
{
    const CatalogIndex* numbering = catalog();
    const CatalogItem* course = !fromLibrary && catalogueStore ? catalogueStore->index().item(catalogueCourse) : nullptr;
    if (!course || !numbering)
        return {};
    QSet<QString> onDisk;
    for (const CourseLesson& row : lessonRows->all()) {
        if (row.local)
            onDisk.insert(row.id);
    }
    return DownloadRequest::missingOf(*course, catalogueStore->index(), *numbering, [&](const QString& id) {
        const auto task = manager ? manager->task(id) : std::nullopt;
        return !removed.contains(id) && DownloadRequest::wanted(onDisk.contains(id), task ? std::optional(task->state) : std::nullopt);
    });
}

void CoursePageViewModel::downloadMissing()
{
    if (const QList<DownloadRequest> requests = missingRequests(); manager && !requests.isEmpty())
        manager->enqueue(requests);
}

void CoursePageViewModel::actOn(int row)
{
    const CourseLesson* chosen = lessonRows->at(row);
    if (!chosen || chosen->busy())
        return;
    if (chosen->local) {
        if (!playerCoordinator)
            return;
        const QList<Lesson> lessons = playable();
        const bool inList = std::any_of(lessons.begin(), lessons.end(), [&](const Lesson& l) { return l.id == chosen->local->id; });
        playerCoordinator->setQueue(inList ? lessons : QList<Lesson>{*chosen->local});
        playerCoordinator->setLesson(*chosen->local);
        return;
    }
    const CatalogIndex* index = catalog();
    if (chosen->item && manager && index)
        manager->enqueue({DownloadRequest::of(*chosen->item, model.title, *index)});
}

void CoursePageViewModel::exportRow(int row)
{
    const CourseLesson* chosen = lessonRows->at(row);
    if (!chosen || !LessonListModel::hasActions(*chosen) || !exporting || !changesAllowed())
        return;
    if (!chosen->local->url.endsWith(QLatin1String(".ts"), Qt::CaseInsensitive)) {
        exporting->share({*chosen->local}, false);
        return;
    }
    exporting_ = *chosen;
    emit dialogsChanged();
}

QString CoursePageViewModel::exportTitle() const
{
    return exporting_ && !exporting_->title.isEmpty() ? tr("Export \u201c%1\u201d").arg(exporting_->title) : tr("Export");
}

void CoursePageViewModel::finishExport(bool share, bool converting)
{
    if (!exporting_)
        return;
    const CourseLesson chosen = *exporting_;
    exporting_.reset();
    emit dialogsChanged();
    if (share && exporting && chosen.local && !refusedWhileMoving())
        exporting->share({*chosen.local}, converting);
}

void CoursePageViewModel::deleteRow(int row)
{
    const CourseLesson* chosen = lessonRows->at(row);
    if (!chosen || !LessonListModel::hasActions(*chosen) || !changesAllowed())
        return;
    deleting = *chosen;
    emit dialogsChanged();
}

QString CoursePageViewModel::deleteMessage() const
{
    if (!deleting)
        return {};
    return tr("\u201c%1\u201d leaves %2, freeing %3 once the Trash is emptied (the file manager brings it back from there). It can "
              "be downloaded again from the catalogue.")
        .arg(deleting->title, PlatformWords::thisDevice(), Format::size(deleting->bytes.value_or(0)));
}

void CoursePageViewModel::finishDelete(bool confirmed)
{
    if (!deleting)
        return;
    const CourseLesson chosen = *deleting;
    deleting.reset();
    emit dialogsChanged();
    if (!confirmed || !chosen.local || refusedWhileMoving())
        return;
    auto outcome = LessonRemoval::remove(*chosen.local, manager, progressStore);
    if (outcome.error) {
        setNotice(tr("\u201c%1\u201d could not be deleted: %2").arg(chosen.title, *outcome.error));
        return;
    }
    if (undoer && outcome.undo)
        undoer->offer({*outcome.undo});
    removed.insert(chosen.id);
    showRows();
    if (libraryStore)
        libraryStore->rescan();
}

} // namespace orvelle
