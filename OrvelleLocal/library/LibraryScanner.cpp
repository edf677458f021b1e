#include "LibraryScanner.h"

#include "planning/DownloadName.h"
#include "platform/DirectoryWalker.h"
#include "platform/Logging.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <limits>

namespace orvelle {

namespace {

struct CourseMeta
{
    QString title;
    QString role;
    std::optional<QDateTime> date;
};

struct Group
{
    QList<Lesson> lessons;
    QSet<QString> courseIds;
    const CatalogItem* courseItem = nullptr;
    CourseMeta meta;
};

qint64 dateKey(const std::optional<QDateTime>& date)
{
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
    if (name.size() <= 8)
        return {};
    return name.mid(1, name.size() - 8);
}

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
    return {BucketKind::Video, {}, second, first.isEmpty() && n >= 2 ? c[n - 2] : first};
}

LibraryScan LibraryScanner::scan(const QString& root, const CatalogIndex& catalog, const Clock& clock)
{
    const QString rootPath = QDir::cleanPath(QFileInfo(root).absoluteFilePath());

    QHash<QString, Group> groups;
    QStringList groupOrder;
    QList<Lesson> videos;
    QList<Lesson> commentaries;

    auto descend = [](const DirectoryWalker::Entry& folder) { return !folder.name().startsWith(QLatin1Char('.')); };

    auto visit = [&](const DirectoryWalker::Entry& entry) {
        QStringList rel = entry.relative();
        QString fileName = entry.name();
        bool isPlaceholder = false;
        if (const QString target = placeholderTarget(fileName); !target.isEmpty() && !entry.folderHas(target)) {
            fileName = target;
            rel.back() = target;
            isPlaceholder = true;
        }
        // Folders starting with "." are never descended into, so only the name can be hidden here.
        if (fileName.startsWith(QLatin1Char('.')) || !DownloadName::isPlayable(fileName))
            return;
        const auto info = entry.info();
        if (!info || !info->isRegular)
            return;

        const DownloadName name = DownloadName::parse(fileName);
        const CatalogItem* item = name.id ? catalog.item(*name.id) : nullptr;
        if (!item && !catalog.isEmpty())
            item = catalog.locate(rel.first(rel.size() - 1).join(QLatin1Char('/')), name.title);
        const Bucket where = bucket(rel);

        Lesson lesson;
        lesson.id = rel.join(QLatin1Char('/'));
        lesson.url = entry.folderPath() + QLatin1Char('/') + fileName;
        lesson.title = item && !item->title.isEmpty() ? item->title : name.title;
        lesson.role = item && !item->role.isEmpty() ? item->role : where.role;
        lesson.quality = name.quality;
        lesson.number = name.number;
        lesson.itemId = name.id ? name.id : item ? std::optional<QString>(item->id) : std::nullopt;
        lesson.seconds = item ? item->durationSec : 0;
        lesson.bytes = isPlaceholder ? 0 : info->size;
        lesson.modified = QDateTime::fromMSecsSinceEpoch(info->modifiedMs, Qt::UTC);
        // Files on this platform are always local; only a placeholder's content is elsewhere.
        lesson.needsDownload = isPlaceholder;
        lesson.thumb = item ? item->thumb : QString();

        switch (where.kind) {
        case BucketKind::Video:
            videos.append(std::move(lesson));
            return;
        case BucketKind::Commentary:
            commentaries.append(std::move(lesson));
            return;
        case BucketKind::Course:
            break;
        }
        const QString key = QStringLiteral("folder:") + lesson.role + QLatin1Char('|') + where.folder.toLower();
        const CatalogItem* courseItem = nullptr;
        if (item) {
            const auto course = catalog.courseByLesson().constFind(item->id);
            if (course != catalog.courseByLesson().cend())
                courseItem = catalog.item(course.value());
        }
        auto found = groups.find(key);
        if (found == groups.end()) {
            groupOrder.append(key);
            found = groups.insert(key, Group{});
            found->meta.title = item && item->courseTitle && !item->courseTitle->isEmpty() ? *item->courseTitle
                                                                                             : where.folder;
            found->meta.role = courseItem ? courseItem->role : lesson.role;
            found->meta.date = courseItem && courseItem->date ? courseItem->date : lesson.modified;
        }
        if (courseItem) {
            found->courseIds.insert(courseItem->id);
            if (!found->courseItem)
                found->courseItem = courseItem;
        }
        found->lessons.append(std::move(lesson));
    };
    DirectoryWalker::walk(rootPath, descend, visit);

    const TitleOrder titleOrder;
    LibraryScan scan;
    scan.courses.reserve(groupOrder.size());
    for (const QString& key : std::as_const(groupOrder)) {
        Group& group = groups[key];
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
        course.id = key;
        course.title = groupItem && !groupItem->title.isEmpty() ? groupItem->title
                       : !group.meta.title.isEmpty()                ? group.meta.title
                                                                    : QStringLiteral("Untitled course");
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
    std::stable_sort(videos.begin(), videos.end(), [&](const Lesson& a, const Lesson& b) {
        const qint64 da = dateKey(a.modified), db = dateKey(b.modified);
        if (da != db)
            return da > db;
        return titleOrder(a.title, b.title) < 0;
    });
    std::stable_sort(commentaries.begin(), commentaries.end(),
                     [&](const Lesson& a, const Lesson& b) { return titleOrder(a.title, b.title) < 0; });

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
    qCDebug(lcLibrary) << "scanned" << rootPath << scan.lessonCount() << "lessons";
    return scan;
}

} // namespace orvelle
