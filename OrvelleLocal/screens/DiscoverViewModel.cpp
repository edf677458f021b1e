#include "DiscoverViewModel.h"

#include "platform/OffThread.h"

#include "app/ShareDialog.h"
#include "catalogue/CatalogueStore.h"
#include "downloads/DownloadManager.h"
#include "Format.h"
#include "library/LibraryStore.h"
#include "media/LessonExport.h"
#include "playback/PlayerCoordinator.h"
#include "playback/ProgressStore.h"

#include <QCoreApplication>

#include <algorithm>

namespace orvelle {

QString CatalogueCourse::lessonsLine() const
{
    const qint64 total = item.lessonIds.size();
    // Zero lessons must be tested first, since 0 >= 0 would otherwise read as "On disk". With 3 of
    // 12 downloaded the line says "3/12 lessons"; with 12 of 12 it says "On disk".
    QString line = total == 0            ? QCoreApplication::translate("DiscoverViewModel", "no lessons listed")
                   : downloaded >= total ? QCoreApplication::translate("DiscoverViewModel", "On disk")
                                         : QCoreApplication::translate("DiscoverViewModel", "%1/%2 lessons").arg(downloaded).arg(total);
    if (const auto date = Format::date(item.date))
        line += QStringLiteral(" \u00b7 ") + *date;
    return line;
}

QVariant CatalogueCourseListModel::data(const QModelIndex& index, int role) const
{
    const CatalogueCourse* course = at(index.row());
    if (!course)
        return {};
    using Roles = CourseListModel;
    switch (role) {
    case Roles::CourseIdRole:
        return course->item.id;
    case Qt::DisplayRole:
    case Roles::TitleRole:
    case Roles::SeedRole:
        return course->item.title;
    case Roles::RoleLabelRole:
        return course->item.role.isEmpty() ? QString() : Format::roleLabel(course->item.role);
    case Roles::LessonsLineRole:
        return course->lessonsLine();
    case Roles::RemoteRole: {
        const auto url = WebLink::url(course->item.thumb);
        return url ? url->toString() : QString();
    }
    // A course that lists no lessons is not downloadable, as 0 < 0 is false.
    case DownloadableRole:
        return course->downloaded < course->item.lessonIds.size();
    // These roles have no value for a catalogue course. They return an empty string, because an
    // invalid QVariant would reach QML as undefined.
    case Roles::ArtRole:
    case Roles::ExportLabelRole:
    case Roles::DeleteLabelRole:
        return QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogueCourseListModel::roleNames() const
{
    QHash<int, QByteArray> names = CourseListModel::roles();
    names.insert(DownloadableRole, "downloadable");
    return names;
}

// Rows are put together on request: base holds every entry of the kind, kept holds the positions
// that matched, and the current states are laid over a copy. With kept = {4, 9}, row 1 is entry 9
// of base. The result is a value, so changing it does not touch the shared list.
std::optional<CourseLesson> CatalogueLessonsModel::at(int row) const
{
    if (!base || !current || row < 0 || row >= kept.size())
        return std::nullopt;
    CourseLesson lesson = base->at(kept[row]);
    place(lesson, *current, tasksOf(*current));
    return lesson;
}

QVariant CatalogueLessonsModel::data(const QModelIndex& index, int role) const
{
    const auto row = at(index.row());
    return row ? LessonListModel::roleData(*row, role) : QVariant();
}

void CatalogueLessonsModel::show(Rows rows, QList<qsizetype> positions, States states)
{
    // The positions only make sense for the list they were computed from, so rows, positions and
    // states are exchanged inside one reset and no view can read a mixture.
    beginResetModel();
    base = std::move(rows);
    kept = std::move(positions);
    current = std::move(states);
    endResetModel();
}

void CatalogueLessonsModel::restate(States states, const std::optional<QString>& only)
{
    // Keeping the old snapshot in a local pointer holds it alive for the comparison below, whose
    // lookup function only refers to it. The new states are stored before the early return, so
    // they count even when no row is listed.
    const States before = current;
    current = std::move(states);
    if (!base || !before || kept.isEmpty())
        return;
    // Only lessons the queue or the library knows (before or now) can have changed.
    QSet<QString> ids;
    if (only) {
        ids.insert(*only);
    } else {
        // Both snapshots are needed: a lesson that has just left the queue is found only in the
        // old one, a new arrival only in the new one.
        for (const auto* tasks : {&before->tasks, &current->tasks}) {
            for (auto it = tasks->cbegin(); it != tasks->cend(); ++it)
                ids.insert(it.key());
        }
        for (const auto* local : {&before->local, &current->local}) {
            for (auto it = local->cbegin(); it != local->cend(); ++it)
                ids.insert(it.key());
        }
    }
    const TaskFor was = tasksOf(*before);
    const TaskFor now = tasksOf(*current);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const CourseLesson& row = base->at(kept[i]);
        if (!ids.contains(row.id))
            continue;
        // Both copies start from the untouched base row. place() sets fields but never clears
        // them, so laying new states over an earlier result would keep the file of a lesson that
        // is no longer there.
        CourseLesson old = row;
        CourseLesson next = row;
        place(old, *before, was);
        place(next, *current, now);
        if (!(old == next))
            emit dataChanged(index(int(i)), index(int(i)));
    }
}

CatalogueLessonsModel::TaskFor CatalogueLessonsModel::tasksOf(const CatalogueStates& states)
{
    // The function captures the snapshot by reference, so whoever calls tasksOf() has to keep that
    // snapshot alive for as long as the function is used.
    return [&states](const QString& uuid) -> std::optional<DownloadTask> {
        const auto task = states.tasks.constFind(uuid);
        return task == states.tasks.cend() ? std::nullopt : std::optional<DownloadTask>(*task);
    };
}

void CatalogueLessonsModel::place(CourseLesson& row, const CatalogueStates& states, const TaskFor& taskFor)
{
    // Only the file-related fields are taken from the scanned lesson; title, length and web image
    // stay the catalogue's, unlike on the course page.
    if (const auto found = states.local.constFind(row.id); found != states.local.cend()) {
        row.local = *found;
        row.still = QUrl::fromLocalFile(found->url);
        row.bytes = found->bytes;
        row.quality = found->quality;
    }
    // Most rows are neither queued nor here: they keep the state they were made with.
    if (row.local || states.tasks.contains(row.id))
        row.state = CatalogState::of(row.id, taskFor, states.onDisk);
}

DiscoverViewModel::DiscoverViewModel(QObject* parent)
    : LibraryViewModel(parent), layoutRows(new BrowseRowsModel(this)), courseRows(new CatalogueCourseListModel(this)),
      lessonRows(new CatalogueLessonsModel(this))
{
    // Download states change the rows' states and the courses' counts, never the search.
    connect(this, &LibraryViewModel::downloadsChanged, this, [this] {
        disconnect(tasksFollow);
        disconnect(taskFollow);
        if (manager) {
            tasksFollow = connect(manager, &DownloadManager::tasksChanged, this, [this] { restate(std::nullopt); });
            // A change to one task concerns one lesson, so only its uuid is passed on. The index
            // is checked against the present queue before it is used to read that uuid.
            taskFollow = connect(manager, &DownloadManager::taskChanged, this, [this](int index) {
                if (manager && index >= 0 && index < manager->tasks().size())
                    restate(manager->tasks().at(index).uuid);
            });
        }
        restate(std::nullopt);
    });
}

DiscoverViewModel::~DiscoverViewModel() = default;

void DiscoverViewModel::setCatalogue(CatalogueStore* store)
{
    if (catalogueStore == store)
        return;
    // Everything the old store sends to this object is cut off, so a replaced store can no longer
    // change the page.
    if (catalogueStore)
        disconnect(catalogueStore, nullptr, this, nullptr);
    catalogueStore = store;
    if (store) {
        connect(store, &CatalogueStore::catalogChanged, this, &DiscoverViewModel::catalogueArrived);
        connect(store, &CatalogueStore::loadingChanged, this, &DiscoverViewModel::catalogueStateChanged);
        connect(store, &CatalogueStore::errorChanged, this, &DiscoverViewModel::catalogueStateChanged);
    }
    emit catalogueChanged();
    // The new store may already hold a catalogue and send no signal for it, so it is read at once.
    // With a null store the same call clears the prepared data.
    catalogueArrived();
}

void DiscoverViewModel::setKind(const QString& kind)
{
    if (chosenKind == kind)
        return;
    chosenKind = kind;
    emit filterChanged();
    changed();
}

void DiscoverViewModel::setRole(const QString& role)
{
    if (chosenRole == role)
        return;
    chosenRole = role;
    emit filterChanged();
    changed();
}

void DiscoverViewModel::setQuery(const QString& query)
{
    if (search == query)
        return;
    search = query;
    emit filterChanged();
    changed();
}

void DiscoverViewModel::setColumns(int columns)
{
    // The value is clamped before it is compared, so a width of 0 after 1 counts as no change. New
    // columns only lay the cards out again; nothing is searched.
    columns = std::max(1, columns);
    if (cardColumns == columns)
        return;
    cardColumns = columns;
    emit columnsChanged();
    layOut();
}

DiscoverViewModel::Entries DiscoverViewModel::entriesOf(const QList<CatalogItem>& items)
{
    Entries entries;
    entries.items = items;
    entries.folded.reserve(items.size());
    // Title, role and category are folded into one text, so the words of a query may match in
    // different fields. The text at position i belongs to the item at position i, which matching()
    // relies on.
    for (const CatalogItem& item : items)
        entries.folded << TextSearch::fold(item.title + QLatin1Char(' ') + item.role + QLatin1Char(' ') + item.category);
    // The first item decides for the whole list, so the items have to be of one kind. Courses
    // leave rows null; lessons get their rows built once and shared as constant data, so that a
    // search passes on a pointer and not a copy of the list.
    if (!items.isEmpty() && !items.first().isCourse()) {
        QList<CourseLesson> rows;
        rows.reserve(items.size());
        for (const CatalogItem& item : items)
            rows << lessonRow(item);
        entries.rows = std::make_shared<const QList<CourseLesson>>(std::move(rows));
    }
    return entries;
}

QList<qsizetype> DiscoverViewModel::matching(const Entries& entries, const QString& query, const QString& role)
{
    QStringList pieces;
    // Query words are folded the same way as the entries, or the two could not be compared.
    for (const QString& piece : query.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        pieces << TextSearch::fold(piece);
    QList<qsizetype> kept;
    for (qsizetype i = 0; i < entries.items.size(); ++i) {
        if (!role.isEmpty() && entries.items[i].role != role)
            continue;
        const QString& text = entries.folded[i];
        // Every word has to occur somewhere in the text, in any order. An empty query has no
        // words, and all_of is true for an empty range, so it keeps each entry that passes the
        // role test. Positions come out in ascending order, which keeps the catalogue's own order.
        if (std::all_of(pieces.begin(), pieces.end(), [&text](const QString& piece) { return text.contains(piece); }))
            kept << i;
    }
    return kept;
}

void DiscoverViewModel::catalogueArrived()
{
    const std::optional<RemoteCatalog> current = catalogueStore ? catalogueStore->catalog() : std::nullopt;
    if (!current) {
        preparations.forget();
        prepared.reset();
        emit catalogueStateChanged();
        changed();
        return;
    }
    // Folding 46,000 titles takes longer than a frame: it is done once per catalogue, aside.
    offThread(
        WorkPool::Lists, this, &DiscoverViewModel::preparations,
        [catalog = *current] {
            auto ready = std::make_shared<Prepared>();
            for (const QString& kind : {QStringLiteral("course"), QStringLiteral("video"), QStringLiteral("commentary")})
                ready->byKind.insert(kind, entriesOf(catalog.itemsOfKind(kind)));
            QSet<QString> roles;
            for (const CatalogItem& item : catalog.items) {
                if (!item.role.isEmpty() && item.role != QLatin1String("all"))
                    roles.insert(item.role);
            }
            ready->roles = QStringList(roles.begin(), roles.end());
            std::sort(ready->roles.begin(), ready->roles.end());
            return ready;
        },
        [](DiscoverViewModel& self, std::shared_ptr<Prepared> ready) {
            self.prepared = ready;
            emit self.catalogueStateChanged();
            self.changed();
        });
}

std::shared_ptr<const DiscoverViewModel::States> DiscoverViewModel::states() const
{
    // The snapshot holds copies of the tasks and lessons, so a search on the pool can read it
    // without touching the manager or the library store.
    auto out = std::make_shared<States>();
    if (manager) {
        for (const DownloadTask& task : manager->tasks())
            out->tasks.insert(task.uuid, task);
    }
    if (libraryStore && libraryStore->scan()) {
        out->local = libraryStore->scan()->lessonsByItemId();
        for (auto it = out->local.cbegin(); it != out->local.cend(); ++it)
            out->onDisk.insert(it.key());
    }
    return out;
}

CourseLesson DiscoverViewModel::lessonRow(const CatalogItem& item)
{
    // Base rows are made once per catalogue, before any states are known: remote, with no file.
    // place() lays queue and disk states over copies later, so nothing that changes during use
    // belongs in here.
    return CourseLesson{
        .id = item.id,
        .title = item.title,
        .index = std::nullopt,
        .local = std::nullopt,
        .still = std::nullopt,
        .remote = WebLink::url(item.thumb),
        .seconds = item.durationSec,
        .bytes = std::nullopt,
        .quality = std::nullopt,
        .state = rowState(RowState::Case::Remote),
        .progress = std::nullopt,
        .item = item,
        .note = item.role.isEmpty() ? std::nullopt : std::optional<QString>(Format::roleLabel(item.role)),
    };
}

qint64 DiscoverViewModel::downloaded(const QStringList& ids, const States& states)
{
    return std::count_if(ids.begin(), ids.end(), [&states](const QString& id) {
        // A lesson counts when it is on disk or when its task is Ready, which covers a finished
        // download the scan does not list yet. One that is both counts once: of three ids, one on
        // disk and Ready, one only Ready and one queued, the result is 2.
        if (states.onDisk.contains(id))
            return true;
        const auto task = states.tasks.constFind(id);
        return task != states.tasks.cend() && task->state == DownloadState::Ready;
    });
}

DiscoverViewModel::Lists DiscoverViewModel::build(const Entries& entries, bool courses, QList<qsizetype> kept,
                                                  std::shared_ptr<const States> states)
{
    Lists lists;
    // Only one of the two lists is filled; the other stays empty, which empties its model once
    // applied.
    if (courses) {
        lists.courses.reserve(kept.size());
        for (const qsizetype i : kept) {
            const CatalogItem& item = entries.items[i];
            lists.courses << CatalogueCourse{item, downloaded(item.lessonIds, *states)};
        }
    } else {
        lists.lessons = std::move(kept);
        lists.rows = entries.rows;
    }
    // The pointer is moved only now because the course loop above still reads through it.
    lists.states = std::move(states);
    return lists;
}

void DiscoverViewModel::refresh()
{
    builds.forget(); // a list made here, or aside below, supersedes the one on its way
    const auto found = prepared ? prepared->byKind.constFind(chosenKind) : QHash<QString, Entries>::const_iterator();
    if (!prepared || found == prepared->byKind.cend()) {
        apply({.courses = {}, .lessons = {}, .rows = nullptr, .states = states(), .filter = filter()});
        return;
    }
    const bool courses = chosenKind == QLatin1String("course");
    if (found->items.size() <= buildAsideAbove) {
        Lists lists = build(*found, courses, matching(*found, search, chosenRole), states());
        lists.filter = filter();
        apply(lists);
        return;
    }
    // A big catalogue is searched aside; only the newest search reaches the lists.
    offThread(
        WorkPool::Lists, this, &DiscoverViewModel::builds,
        [ready = prepared, kind = chosenKind, courses, query = search, role = chosenRole, states = states(), filter = filter()] {
            const Entries& entries = ready->byKind[kind];
            Lists lists = build(entries, courses, matching(entries, query, role), states);
            lists.filter = filter;
            return lists;
        },
        [](DiscoverViewModel& self, Lists lists) { self.apply(lists); });
}

void DiscoverViewModel::apply(const Lists& lists)
{
    // Another search starts the list over (at its top, as a new result should); the same search
    // again (after a rescan) changes only the rows that differ, where they are.
    const bool fresh = lists.filter != listedFilter;
    listedFilter = lists.filter;
    if (fresh) {
        courseRows->reset(lists.courses);
        lessonRows->show(lists.rows, lists.lessons, lists.states);
    } else {
        courseRows->replace(lists.courses);
        if (lessonRows->positions() == lists.lessons)
            lessonRows->restate(lists.states, std::nullopt);
        else
            lessonRows->show(lists.rows, lists.lessons, lists.states);
    }
    // This has to follow the update of the course list, whose count it reads.
    layOut();
    emit contentChanged();
    emit listed();
}

void DiscoverViewModel::restate(const std::optional<QString>& only)
{
    // With nothing listed there is no row to announce, so the snapshot is not even built; the next
    // apply() brings a new one.
    if (courseRows->count() == 0 && lessonRows->count() == 0)
        return;
    // The queue never changes what is on disk (a rescan does, and searches again): only the
    // states are read anew, and only rows whose state changed are announced.
    const auto now = states();
    lessonRows->restate(now, only);
    if (only)
        return;
    for (int i = 0; i < courseRows->count(); ++i) {
        CatalogueCourse next = *courseRows->at(i);
        next.downloaded = downloaded(next.item.lessonIds, *now);
        if (!(next == *courseRows->at(i)))
            courseRows->update(i, next);
    }
}

void DiscoverViewModel::layOut()
{
    // The course grid: as many cards per row as the width holds. The lessons are their own list.
    layoutRows->replace(BrowseRowsModel::courseRows(courseRows->count(), cardColumns));
}

DiscoverViewModel::Content DiscoverViewModel::content() const
{
    // Prepared entries win over an error, so a failed reload leaves the list on screen. Without
    // them an error shows only while nothing is loading, and a new attempt therefore goes back to
    // Loading.
    if (prepared)
        return Content::Listed;
    const bool failed = catalogueStore && catalogueStore->error() && !catalogueStore->loading();
    return failed ? Content::Failed : Content::Loading;
}

bool DiscoverViewModel::loading() const
{
    return catalogueStore && catalogueStore->loading();
}

QString DiscoverViewModel::error() const
{
    return catalogueStore ? catalogueStore->errorText() : QString();
}

QString DiscoverViewModel::summary() const
{
    const auto& current = catalogueStore ? catalogueStore->catalog() : std::nullopt;
    if (!current || current->season.isEmpty())
        return tr("Orvelle catalogue");
    return current->season;
}

QString DiscoverViewModel::summaryDetail() const
{
    const auto& current = catalogueStore ? catalogueStore->catalog() : std::nullopt;
    QString text = Format::count(current ? current->items.size() : 0, tr("%1 entry"), tr("%1 entries"));
    if (current && !current->patch.isEmpty())
        text += tr(" \u00b7 patch %1").arg(current->patch);
    if (loading())
        text += tr(" \u00b7 refreshing\u2026");
    return text;
}

QVariantList DiscoverViewModel::kinds() const
{
    // These values have to match the kinds that catalogueArrived() prepares, as refresh() looks
    // the chosen one up there and lists nothing for an unknown kind.
    const std::pair<QString, QString> all[] = {{QStringLiteral("course"), tr("Courses")},
                                               {QStringLiteral("video"), tr("Videos")},
                                               {QStringLiteral("commentary"), tr("Commentaries")}};
    QVariantList out;
    for (const auto& [value, label] : all)
        out << QVariantMap{
            {QStringLiteral("value"), value}, {QStringLiteral("label"), label}, {QStringLiteral("selected"), value == chosenKind}};
    return out;
}

QVariantList DiscoverViewModel::chips() const
{
    if (!prepared || prepared->roles.isEmpty())
        return {};
    QVariantList out;
    // The empty value comes first and stands for no role filter, so it is the selected one while
    // no role is chosen.
    for (const QString& value : QStringList{QString()} + prepared->roles)
        out << QVariantMap{{QStringLiteral("value"), value},
                           {QStringLiteral("label"), Format::roleLabel(value)},
                           {QStringLiteral("selected"), value == chosenRole}};
    return out;
}

QString DiscoverViewModel::sectionDetail() const
{
    if (chosenKind == QLatin1String("course"))
        return Format::count(courseRows->count(), tr("%1 course"), tr("%1 courses"));
    if (chosenKind == QLatin1String("video"))
        return Format::videos(lessonRows->count());
    return Format::count(lessonRows->count(), tr("%1 recording"), tr("%1 recordings"));
}

QString DiscoverViewModel::nothingMatches() const
{
    // No text is given before the entries are prepared, so that waiting is not reported as an
    // empty result.
    if (!prepared || courseRows->count() > 0 || lessonRows->count() > 0)
        return {};
    if (search.trimmed().isEmpty())
        return tr("Nothing to show here yet.");
    return tr("Nothing matches \u201c%1\u201d.").arg(search);
}

void DiscoverViewModel::load(bool force)
{
    if (catalogueStore)
        catalogueStore->load(force);
}

const CatalogIndex* DiscoverViewModel::catalog() const
{
    // The first filled index wins: the library's resolved one, then the library's catalogue, then
    // the index of the catalogue store. Null is returned only when neither library index is filled
    // and there is no catalogue store.
    if (libraryStore && !libraryStore->resolved().isEmpty())
        return &libraryStore->resolved();
    if (libraryStore && !libraryStore->catalogue().isEmpty())
        return &libraryStore->catalogue();
    return catalogueStore ? &catalogueStore->index() : nullptr;
}

void DiscoverViewModel::act(int row)
{
    const std::optional<CourseLesson> chosen = lessonRows->at(row);
    if (!chosen || !chosen->item)
        return;
    if (chosen->local) {
        if (playerCoordinator)
            playerCoordinator->play(*chosen->local, {*chosen->local});
        return;
    }
    // A finished download can be missing from the last scan, in which case the row has no local
    // lesson yet; asking the manager keeps it from being queued again.
    if (!manager || manager->isReady(chosen->id))
        return;
    // No course title is passed, because the lesson was chosen on its own and not as part of a
    // course.
    if (const CatalogIndex* index = catalog())
        manager->enqueue({DownloadRequest::of(*chosen->item, std::nullopt, *index)});
}

void DiscoverViewModel::queueCourse(const QString& courseId)
{
    const CatalogIndex* index = catalog();
    if (!manager || !index || !catalogueStore)
        return;
    const CatalogItem* course = catalogueStore->index().item(courseId);
    if (!course)
        return;
    const auto now = states();
    const QList<DownloadRequest> requests = DownloadRequest::missingOf(*course, catalogueStore->index(), *index, [&now](const QString& id) {
        const auto task = now->tasks.constFind(id);
        return DownloadRequest::wanted(now->onDisk.contains(id),
                                       task != now->tasks.cend() ? std::optional<DownloadState>(task->state) : std::nullopt);
    });
    if (!requests.isEmpty())
        manager->enqueue(requests);
}

} // namespace orvelle
