#include "LibraryScanner.h"

#include "planning/DownloadName.h"
#include "platform/DirectoryWalker.h"
#include "platform/Logging.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace orvelle {

namespace {

// Fallback course details taken from the first lesson of a group, used where the group does not
// point to a single catalogue course.
struct CourseMeta
{
    QString title;
    QString role;
    std::optional<QDateTime> date;
};

// A course in the making: its lessons, plus the distinct catalogue courses they belong to.
// courseItem is the first of those met and is relied on only when courseIds ends up with exactly
// one entry.
struct Group
{
    QString key;
    QList<Lesson> lessons;
    QSet<QString> courseIds;
    const CatalogItem* courseItem = nullptr;
    CourseMeta meta;
};

qint64 dateKey(const std::optional<QDateTime>& date)
{
    // The lowest possible key puts undated entries last, as dates are sorted newest first.
    return date ? date->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

// Names compare the way a file browser orders them: digit runs by value, case ignored.
class TitleOrder
{
public:
    // The C locale has no collation rules (digit runs would compare as text); fall back to English.
    TitleOrder() : collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale())
    {
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
    }
    int operator()(const QString& a, const QString& b) const { return collator.compare(a, b); }

private:
    QCollator collator;
};

} // namespace

QString LibraryScanner::placeholderTarget(const QString& name)
{
    if (!name.startsWith(QLatin1Char('.')) || !name.endsWith(QLatin1String(".icloud"), Qt::CaseInsensitive))
        return {};
    // Eight characters are the leading dot plus the seven of ".icloud", so a name this short has
    // nothing between them.
    if (name.size() <= 8)
        return {};
    // For ".a.mp4.icloud", 13 characters long, this takes 5 characters from index 1 and gives
    // "a.mp4".
    return name.mid(1, name.size() - 8);
}

// Sorts a path below the root, file name included, by its top folder, whatever its case. In
// courses/R/Intro/a.mp4 the role is "R" and the course folder "Intro"; the original spelling of
// both is kept for display.
LibraryScanner::Bucket LibraryScanner::bucket(const QStringList& c)
{
    const qsizetype n = c.size();
    const QString first = n > 0 ? c[0].toLower() : QString();
    const QString second = n >= 2 ? c[1] : QString();
    if (first == QLatin1String("courses"))
        return {BucketKind::Course, n >= 3 ? c[2] : QStringLiteral("unsorted"), second, {}};
    if (first == QLatin1String("commentaries"))
        return {BucketKind::Commentary, {}, second, {}};
    if (first == QLatin1String("videos"))
        return {BucketKind::Video, {}, second, n >= 3 ? c[2] : QString()};
    // Files outside the three known folders are still listed, as videos.
    return {BucketKind::Video, {}, second, first.isEmpty() && n >= 2 ? c[n - 2] : first};
}

LibraryScan LibraryScanner::scan(const QString& root, const CatalogIndex& catalog, const Clock& clock)
{
    const QString rootPath = QDir::cleanPath(QFileInfo(root).absoluteFilePath());

    // Lesson identifiers are the file paths with the root and its slash cut off.
    const qsizetype rootPrefix = rootPath == QLatin1String("/") ? 1 : rootPath.size() + 1;

    // 1 and 2. The walk lists names in a fixed order on this thread and hands them over in
    // batches; other threads read each file's properties, name it and find its catalogue record
    // meanwhile (independent per file), and this one joins them once the walk is over.
    struct Folder
    {
        QStringList rel; // components below the root
        QString path;
        QString key; // rel joined by "/", for catalogue look-ups
        // Three components or more decide the bucket whatever the file name.
        std::optional<Bucket> bucket;
        QByteArray native; // path as the file system holds it
    };
    struct Candidate
    {
        const Folder* folder;
        QString fileName; // for a placeholder, the name of the file it stands for
        Bucket where;
        std::size_t native; // offset of the entry's own name (a placeholder's, not its file's) in the batch's names
        bool placeholder;
    };
    struct Found
    {
        std::optional<Lesson> lesson;
        const CatalogItem* item = nullptr;
    };
    struct Batch
    {
        std::vector<Candidate> candidates;
        std::string names;
        std::vector<Found> found;
    };
    static constexpr std::size_t batchSize = 256;

    auto make = [&](const Candidate& candidate, const DirectoryWalker::FileInfo& info) {
        const Folder& folder = *candidate.folder;
        const QString& fileName = candidate.fileName;
        const QString url = folder.path + QLatin1Char('/') + fileName;
        const DownloadName name = DownloadName::parse(fileName);
        const CatalogItem* item = name.id ? catalog.item(*name.id) : nullptr;
        if (!item && !catalog.isEmpty())
            item = catalog.locate(folder.key, name.title);
        Found out;
        out.item = item;
        Lesson& lesson = out.lesson.emplace();
        lesson.id = url.mid(rootPrefix);
        lesson.url = url;
        lesson.title = item && !item->title.isEmpty() ? item->title : name.title;
        lesson.role = item && !item->role.isEmpty() ? item->role : candidate.where.role;
        lesson.quality = name.quality;
        lesson.number = name.number;
        lesson.itemId = name.id ? name.id : item ? std::optional<QString>(item->id) : std::nullopt;
        lesson.seconds = item ? item->durationSec : 0;
        lesson.bytes = candidate.placeholder ? 0 : info.size;
        lesson.modified = QDateTime::fromMSecsSinceEpoch(info.modifiedMs, Qt::UTC);
        // Files on this platform are always local; only a placeholder's content is elsewhere.
        lesson.needsDownload = candidate.placeholder;
        lesson.thumb = item ? item->thumb : QString();
        return out;
    };
    auto read = [&](Batch& batch) {
        batch.found.resize(batch.candidates.size());
        // Properties are read beside the folder's handle: one name to look up per file, where a
        // full path costs one per component.
        int open = -1;
        const Folder* openFolder = nullptr;
        for (std::size_t i = 0; i < batch.candidates.size(); ++i) {
            const Candidate& candidate = batch.candidates[i];
            if (candidate.folder != openFolder) {
                DirectoryWalker::closeFolder(open);
                open = DirectoryWalker::openFolder(candidate.folder->native);
                openFolder = candidate.folder;
            }
            const auto info = open >= 0 ? DirectoryWalker::infoAt(open, batch.names.data() + candidate.native) : std::nullopt;
            if (info && info->isRegular)
                batch.found[i] = make(candidate, *info);
        }
        DirectoryWalker::closeFolder(open);
    };

    std::deque<Folder> folders; // grows while other threads read earlier entries: never moves them
    std::vector<std::unique_ptr<Batch>> batches;
    std::mutex queueLock;
    std::condition_variable queued;
    std::deque<Batch*> queue;
    bool walked = false;
    std::vector<std::thread> readers;
    auto readQueued = [&] {
        for (;;) {
            Batch* batch = nullptr;
            {
                std::unique_lock guard(queueLock);
                queued.wait(guard, [&] { return !queue.empty() || walked; });
                if (queue.empty())
                    return;
                batch = queue.front();
                queue.pop_front();
            }
            read(*batch);
        }
    };
    auto handOver = [&] {
        if (batches.empty() || batches.back()->candidates.empty())
            return;
        {
            std::lock_guard guard(queueLock);
            queue.push_back(batches.back().get());
        }
        queued.notify_one();
        // Threads start with the first full batch: a small library is read on this thread alone.
        if (readers.empty()) {
            const int helpers = std::clamp(QThread::idealThreadCount() - 1, 1, 3);
            for (int i = 0; i < helpers; ++i)
                readers.emplace_back(readQueued);
        }
    };

    auto descend = [](const DirectoryWalker::Entry& folder) { return !folder.name().startsWith(QLatin1Char('.')); };
    auto visit = [&](const DirectoryWalker::Entry& entry) {
        const QString target = placeholderTarget(entry.name());
        const bool placeholder = !target.isEmpty() && !entry.folderHas(target);
        const QString& fileName = placeholder ? target : entry.name();
        // Folders starting with "." are never descended into, so only the name can be hidden here.
        if (fileName.startsWith(QLatin1Char('.')) || !DownloadName::isPlayable(fileName))
            return;
        if (folders.empty() || folders.back().path != entry.folderPath()) {
            Folder folder{entry.relative().first(entry.relative().size() - 1), entry.folderPath(), {}, {}, {}};
            folder.native = QFile::encodeName(folder.path);
            folder.key = folder.rel.join(QLatin1Char('/'));
            if (folder.rel.size() >= 3)
                folder.bucket = bucket(folder.rel + QStringList{fileName});
            folders.push_back(std::move(folder));
        }
        if (batches.empty() || batches.back()->candidates.size() == batchSize) {
            handOver();
            batches.push_back(std::make_unique<Batch>());
            batches.back()->candidates.reserve(batchSize);
        }
        Batch& batch = *batches.back();
        const Folder& folder = folders.back();
        batch.candidates.push_back({&folder, fileName, folder.bucket ? *folder.bucket : bucket(folder.rel + QStringList{fileName}),
                                    batch.names.size(), placeholder});
        batch.names.append(entry.nativeName());
        batch.names.push_back('\0');
    };
    QElapsedTimer phase;
    phase.start();
    DirectoryWalker::walk(rootPath, descend, visit);
    const qint64 walkMs = phase.restart();
    if (readers.empty()) {
        if (!batches.empty())
            read(*batches.back());
    } else {
        handOver();
        {
            std::lock_guard guard(queueLock);
            walked = true;
        }
        queued.notify_all();
        readQueued();
        for (auto& reader : readers)
            reader.join();
    }
    const qint64 readMs = phase.restart();

    // 3. Place the lessons in walk order, so "first met" rules do not depend on threads.
    std::vector<Group> groups;
    QHash<QString, std::size_t> groupAt;
    QList<Lesson> videos;
    QList<Lesson> commentaries;
    // Lessons of one folder mostly share a role, so the group found for the last one is tried first.
    const Folder* lastFolder = nullptr;
    std::size_t lastGroup = 0;
    QString lastRole;
    for (const auto& batch : batches) {
        for (std::size_t i = 0; i < batch->found.size(); ++i) {
            Found& f = batch->found[i];
            if (!f.lesson)
                continue;
            Lesson& lesson = *f.lesson;
            const Candidate& candidate = batch->candidates[i];
            const Bucket& where = candidate.where;
            const CatalogItem* item = f.item;
            switch (where.kind) {
            case BucketKind::Video:
                videos.append(std::move(lesson));
                continue;
            case BucketKind::Commentary:
                commentaries.append(std::move(lesson));
                continue;
            case BucketKind::Course:
                break;
            }
            const CatalogItem* courseItem = nullptr;
            if (item) {
                const auto course = catalog.courseByLesson().constFind(item->id);
                if (course != catalog.courseByLesson().cend())
                    courseItem = catalog.item(course.value());
            }
            if (candidate.folder != lastFolder || lesson.role != lastRole) {
                const QString key = QStringLiteral("folder:") + lesson.role + QLatin1Char('|') + where.folder.toLower();
                auto at = groupAt.constFind(key);
                if (at == groupAt.cend()) {
                    at = groupAt.insert(key, groups.size());
                    Group& group = groups.emplace_back();
                    group.key = key;
                    group.meta.title = item && item->courseTitle && !item->courseTitle->isEmpty() ? *item->courseTitle : where.folder;
                    group.meta.role = courseItem ? courseItem->role : lesson.role;
                    group.meta.date = courseItem && courseItem->date ? courseItem->date : lesson.modified;
                }
                lastFolder = candidate.folder;
                lastRole = lesson.role;
                lastGroup = at.value();
            }
            Group& group = groups[lastGroup];
            if (courseItem) {
                group.courseIds.insert(courseItem->id);
                if (!group.courseItem)
                    group.courseItem = courseItem;
            }
            group.lessons.append(std::move(lesson));
        }
    }

    const qint64 placeMs = phase.restart();
    // The loose lessons are ordered on another thread while the courses are made (each thread
    // with a collator of its own); a small library stays on this one.
    auto sortLoose = [&videos, &commentaries] {
        const TitleOrder titleOrder;
        std::stable_sort(videos.begin(), videos.end(), [&](const Lesson& a, const Lesson& b) {
            const qint64 da = dateKey(a.modified), db = dateKey(b.modified);
            if (da != db)
                return da > db;
            return titleOrder(a.title, b.title) < 0;
        });
        std::stable_sort(commentaries.begin(), commentaries.end(),
                         [&](const Lesson& a, const Lesson& b) { return titleOrder(a.title, b.title) < 0; });
    };
    std::thread looseSorter;
    if (videos.size() + commentaries.size() >= 2000)
        looseSorter = std::thread(sortLoose);
    else
        sortLoose();
    const TitleOrder titleOrder;
    LibraryScan scan;
    scan.courses.reserve(qsizetype(groups.size()));
    for (Group& group : groups) {
        const CatalogItem* groupItem = group.courseIds.size() == 1 ? group.courseItem : nullptr;
        const CatalogIndex::LessonPositions* positions = nullptr;
        if (groupItem) {
            const auto it = catalog.lessonOrder().constFind(groupItem->id);
            if (it != catalog.lessonOrder().cend())
                positions = &it.value();
        }
        auto position = [positions](const Lesson& lesson) -> qint64 {
            if (lesson.number)
                return *lesson.number;
            if (positions && lesson.itemId) {
                const auto it = positions->constFind(*lesson.itemId);
                if (it != positions->cend())
                    return it.value();
            }
            return std::numeric_limits<qint64>::max();
        };
        std::stable_sort(group.lessons.begin(), group.lessons.end(), [&](const Lesson& a, const Lesson& b) {
            const qint64 pa = position(a), pb = position(b);
            if (pa != pb)
                return pa < pb;
            return titleOrder(a.title, b.title) < 0;
        });

        Course course;
        course.id = group.key;
        course.title = groupItem && !groupItem->title.isEmpty() ? groupItem->title
                       : !group.meta.title.isEmpty()            ? group.meta.title
                                                                : QCoreApplication::translate("orvelle::LibraryScanner", "Untitled course");
        course.role = groupItem ? groupItem->role : group.meta.role;
        course.category = groupItem ? groupItem->category : QString();
        course.date = groupItem && groupItem->date ? groupItem->date : group.meta.date;
        course.thumb = groupItem ? groupItem->thumb : QString();
        course.lessons = std::move(group.lessons);
        scan.courses.append(std::move(course));
    }

    std::stable_sort(scan.courses.begin(), scan.courses.end(), [&](const Course& a, const Course& b) {
        const qint64 da = dateKey(a.date), db = dateKey(b.date);
        if (da != db)
            return da > db;
        return titleOrder(a.title, b.title) < 0;
    });
    if (looseSorter.joinable())
        looseSorter.join();

    scan.rootName = QFileInfo(rootPath).fileName();
    scan.rootPath = rootPath;
    scan.videos = std::move(videos);
    scan.commentaries = std::move(commentaries);
    for (const Course& course : std::as_const(scan.courses)) {
        for (const Lesson& lesson : course.lessons)
            scan.totalBytes += lesson.bytes;
    }
    for (const Lesson& lesson : std::as_const(scan.videos))
        scan.totalBytes += lesson.bytes;
    for (const Lesson& lesson : std::as_const(scan.commentaries))
        scan.totalBytes += lesson.bytes;
    scan.catalogDate = catalog.generatedAt();
    scan.scannedAt = clock.now();
    qCDebug(lcLibrary).nospace() << "scanned " << rootPath << ": " << scan.lessonCount() << " lessons; walk " << walkMs << " ms, read "
                                 << readMs << " ms, place " << placeMs << " ms, sort " << phase.elapsed() << " ms";
    return scan;
}

} // namespace orvelle
