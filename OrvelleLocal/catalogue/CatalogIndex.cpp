/*
 * Builds lookup tables over a catalogue once, in the constructor, and answers from them
 * afterwards. Items are first reduced to one per id and sorted by id; folder keys worked out in
 * that same order then feed both the folder and title lookup and the file numbering. Decoding JSON
 * and merging two catalogues both end in that constructor, so their results obey the same rules.
 * Copies and default-made indexes share their data instead of rebuilding it.
 */
#include "CatalogIndex.h"

#include "planning/DownloadPlan.h"
#include "platform/Graphemes.h"

#include "platform/UnicodeScalars.h"
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace orvelle {

namespace {

// Keeps folder and title apart in a joined key: without it folder "a" with title "bc" and folder
// "ab" with title "c" would both give "abc".
constexpr QChar keySeparator = QChar(0x0001);
// A title cut to fit the path budget is never shorter than this, so shorter prefixes never match.
constexpr qsizetype shortestCutTitle = DownloadPlan::shortestTitle;

bool idLess(const CatalogItem& a, const CatalogItem& b)
{
    return a.id < b.id;
}

// Unicode scalar order of the canonically composed texts.
bool scalarLess(const QString& a, const QString& b)
{
    // Comparing QStrings directly goes by UTF-16 units, which puts U+1F600 (first unit D83D)
    // before U+FF5E; by scalar value U+FF5E comes first. Callers pass texts already composed, as
    // nothing is normalised here.
    UnicodeScalars i(a), j(b);
    while (i.hasNext() && j.hasNext()) {
        const char32_t x = i.next(), y = j.next();
        if (x != y)
            return x < y;
    }
    // With no difference so far, the text that ends first is the lesser: "ab" before "abc", and
    // equal texts are not less.
    return !i.hasNext() && j.hasNext();
}

} // namespace

// No endless recursion: empty() makes its one instance through the other constructor, and this one
// only shares that data.
CatalogIndex::CatalogIndex() : d(empty().d) {}

const CatalogIndex& CatalogIndex::empty()
{
    static const CatalogIndex index(QList<CatalogItem>{}, std::nullopt);
    return index;
}

CatalogIndex::CatalogIndex(const QList<CatalogItem>& items, std::optional<QDateTime> generatedAt)
{
    auto data = std::make_shared<Data>();
    data->byId.reserve(items.size());
    // A repeated id keeps the last item given.
    for (const CatalogItem& item : items)
        data->byId.insert(item.id, item);

    for (const CatalogItem& item : items) {
        if (!item.isCourse())
            continue;
        // Where titles differ only in case, or a lesson is in several courses, the last course in
        // input order wins. The order of the list passed in therefore matters.
        data->courseByTitle.insert(item.title.toLower(), item.id);
        LessonPositions positions;
        for (qsizetype i = 0; i < item.lessonIds.size(); ++i) {
            positions.insert(item.lessonIds[i], i);
            data->courseByLesson.insert(item.lessonIds[i], item.id);
        }
        data->lessonOrder.insert(item.id, std::move(positions));
    }

    // Hash order is arbitrary; sorting by id makes the choices below that depend on order
    // repeatable.
    data->ordered = data->byId.values();
    std::sort(data->ordered.begin(), data->ordered.end(), idLess);

    // Items share a handful of role and category folders: each distinct folder is sanitised once.
    QHash<QString, QString> folders;
    QStringList keys;
    keys.reserve(data->ordered.size());
    for (const CatalogItem& item : std::as_const(data->ordered)) {
        // Has to hold whatever decides an item's folder, or items with different folders would get
        // the one cached first. A course's title counts, a lesson's does not, and the closing 1 or
        // 0 tells an empty course title from none.
        const QString shape = item.kind + QChar(1) + item.role + QChar(1) + (item.isCourse() ? item.title : QString()) + QChar(1) +
                              item.category + QChar(1) + item.courseTitle.value_or(QString()) + QChar(1) +
                              QChar(item.courseTitle ? u'1' : u'0');
        auto found = folders.constFind(shape);
        if (found == folders.cend())
            found = folders.insert(shape, folderKey(item));
        keys << found.value();
    }
    for (qsizetype i = 0; i < data->ordered.size(); ++i) {
        const CatalogItem& item = data->ordered[i];
        if (item.isCourse())
            continue;
        data->byFolder[keys[i]].append(item.id);
        const QString titleKey = keys[i] + keySeparator + CatalogIndex::titleKey(item.title);
        // The first item keeps a shared folder and title, which is the one with the lowest id.
        if (!data->byFolderTitle.contains(titleKey))
            data->byFolderTitle.insert(titleKey, item.id);
    }
    data->numbers = numberFiles(data->ordered, keys);
    data->generatedAt = std::move(generatedAt);
    d = std::move(data);
}

QString CatalogIndex::folderKey(const CatalogItem& item)
{
    // The same folder rule the download plan uses, joined with slashes; callers of locate() must
    // spell the folder this way.
    return DownloadPlan::folder(item.shape()).join(QLatin1Char('/'));
}

QString CatalogIndex::titleKey(const QString& title)
{
    // Cleaned as a file name and lower-cased, so a name read back from disk can match the title it
    // came from, whatever its case.
    return DownloadPlan::sanitize(title, DownloadPlan::nameLimit).toLower();
}

QHash<QString, FileNumber> CatalogIndex::fileNumbers(const QList<CatalogItem>& items)
{
    QStringList keys;
    keys.reserve(items.size());
    for (const CatalogItem& item : items)
        keys << folderKey(item);
    return numberFiles(items, keys);
}

// Works out each file's "number of total". The keys run parallel to the items, one folder key at
// the same index. Courses go first, because their claims on lessons and folders decide which loose
// items are left to number.
QHash<QString, FileNumber> CatalogIndex::numberFiles(const QList<CatalogItem>& items, const QStringList& keys)
{
    QSet<QString> known;
    known.reserve(items.size());
    for (const CatalogItem& item : items)
        known.insert(item.id);

    QHash<QString, FileNumber> numbers;
    QSet<QString> courseFolders;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const CatalogItem& item = items[i];
        if (!item.isCourse())
            continue;
        courseFolders.insert(keys[i]);
        const qint64 total = item.lessonIds.size();
        for (qsizetype j = 0; j < item.lessonIds.size(); ++j) {
            const QString& lesson = item.lessonIds[j];
            // The first course to list a lesson numbers it. The total counts listed lessons that
            // are not in the catalogue too: with the second of three unknown, the others get 1 of
            // 3 and 3 of 3.
            if (known.contains(lesson) && !numbers.contains(lesson))
                numbers.insert(lesson, FileNumber{j + 1, total});
        }
    }

    // Loose items are numbered within the folder they land in, unless a course owns that folder.
    QHash<QString, QList<const CatalogItem*>> groups;
    QStringList groupOrder;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const CatalogItem& item = items[i];
        if (item.isCourse() || numbers.contains(item.id))
            continue;
        const QString& key = keys[i];
        if (courseFolders.contains(key))
            continue;
        auto& group = groups[key];
        if (group.isEmpty())
            groupOrder.append(key);
        // Pointers into the caller's list, which stays unchanged until the numbering is done.
        group.append(&item);
    }
    for (const QString& key : std::as_const(groupOrder)) {
        auto& group = groups[key];
        // compareLessons' order with each item's date and lower-cased title worked out once.
        struct Keyed
        {
            qint64 date;
            QString title;
            const CatalogItem* item;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(std::size_t(group.size()));
        // An item without a date counts as 1970, so it lands after those with later dates.
        for (const CatalogItem* item : std::as_const(group))
            keyed.push_back({item->date ? item->date->toMSecsSinceEpoch() : 0, item->title.toLower(), item});
        // Must stay in step with compareLessons(): newest first, then title, then id. Items dated
        // May, March and none get 1, 2 and 3 of 3.
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            if (a.date != b.date)
                return a.date > b.date;
            if (a.title != b.title)
                return a.title < b.title;
            return a.item->id < b.item->id;
        });
        const qint64 total = qint64(keyed.size());
        for (std::size_t i = 0; i < keyed.size(); ++i)
            numbers.insert(keyed[i].item->id, FileNumber{qint64(i) + 1, total});
    }
    return numbers;
}

// Negative when a comes first, zero only when date, lower-cased title and id all agree.
int CatalogIndex::compareLessons(const CatalogItem& a, const CatalogItem& b)
{
    const qint64 da = a.date ? a.date->toMSecsSinceEpoch() : 0;
    const qint64 db = b.date ? b.date->toMSecsSinceEpoch() : 0;
    if (da != db)
        return da > db ? -1 : 1;
    const QString ta = a.title.toLower(), tb = b.title.toLower();
    if (ta != tb)
        return ta < tb ? -1 : 1;
    if (a.id == b.id)
        return 0;
    return a.id < b.id ? -1 : 1;
}

// The pointer leads into the shared data, so it holds only while this index or a copy of it lives.
const CatalogItem* CatalogIndex::item(const QString& id) const
{
    const auto it = d->byId.constFind(id);
    return it == d->byId.cend() ? nullptr : &it.value();
}

// Finds the item a file on disk belongs to, by exact title key first and by prefix only if that
// fails. Null when neither gives one.
const CatalogItem* CatalogIndex::locate(const QString& folder, const QString& title) const
{
    const QString t = titleKey(title);
    const auto exact = d->byFolderTitle.constFind(folder + keySeparator + t);
    if (exact != d->byFolderTitle.cend())
        return item(exact.value());
    if (Graphemes::count(t) < shortestCutTitle)
        return nullptr;
    const auto ids = d->byFolder.constFind(folder);
    if (ids == d->byFolder.cend())
        return nullptr;
    // A title cut to fit the path budget: the shortest catalogue title it begins.
    const CatalogItem* best = nullptr;
    qsizetype bestLength = 0;
    for (const QString& id : ids.value()) {
        const CatalogItem* candidate = item(id);
        if (!candidate)
            continue;
        const QString key = titleKey(candidate->title);
        if (!key.startsWith(t))
            continue;
        const qsizetype length = Graphemes::count(key);
        // For "algebra bas", "algebra basics" (14) beats "algebra basics two" (18), provided the
        // cut title is long enough to get here. On equal lengths the earlier id stays, since only
        // a strictly shorter title replaces it.
        if (!best || length < bestLength) {
            best = candidate;
            bestLength = length;
        }
    }
    return best;
}

// One bad element rejects the whole file, and the error text is written only on failure. An empty
// list is accepted here; decode() is what turns it away.
std::optional<CatalogIndex::File> CatalogIndex::readFile(const QByteArray& data, QString* error)
{
    auto fail = [error](const char* why) -> std::optional<File> {
        if (error)
            *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail("not valid JSON");
    if (!doc.isObject())
        return fail("not a JSON object");
    const QJsonObject root = doc.object();
    const QJsonValue items = root.value(QLatin1String("items"));
    if (!items.isArray())
        return fail("\"items\" is missing or not a list");
    const QJsonValue generated = root.value(QLatin1String("generatedAt"));
    if (!generated.isUndefined() && !generated.isNull() && !generated.isDouble())
        return fail("\"generatedAt\" is not a number");

    File file;
    const QJsonArray array = items.toArray();
    file.items.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            return fail("\"items\" holds something other than objects");
        file.items.append(CatalogItem::fromJson(element.toObject()));
    }
    // A fraction of a millisecond is floored. The bound lies under 2^53, where doubles still hold
    // whole numbers exactly and the cast cannot overflow; a number beyond it leaves the date unset
    // without failing the file.
    if (generated.isDouble() && std::isfinite(generated.toDouble()) && std::fabs(generated.toDouble()) < 9e15)
        file.generatedAt = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(generated.toDouble())), Qt::UTC);
    return file;
}

std::optional<CatalogIndex> CatalogIndex::decode(const QByteArray& data)
{
    auto file = readFile(data);
    if (!file || file->items.isEmpty())
        return std::nullopt;
    return CatalogIndex(file->items, file->generatedAt);
}

CatalogIndex CatalogIndex::merged(const CatalogIndex& primary, const CatalogIndex& secondary)
{
    if (primary.isEmpty())
        return secondary;
    if (secondary.isEmpty())
        return primary;
    // Starts from the secondary and overwrites, so the primary wins: {a, b} over {b, c} gives its
    // own a and b, plus c.
    QHash<QString, CatalogItem> combined = secondary.byId();
    for (auto it = primary.byId().cbegin(); it != primary.byId().cend(); ++it)
        combined.insert(it.key(), it.value());

    struct Keyed
    {
        QString key;
        const CatalogItem* item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(combined.size());
    for (auto it = combined.cbegin(); it != combined.cend(); ++it)
        keyed.push_back({it.key().normalized(QString::NormalizationForm_C), &it.value()});
    // Hash order would let the constructor's last-wins choice between courses of one title vary
    // from run to run; sorting by composed id settles it.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return scalarLess(a.key, b.key); });
    QList<CatalogItem> items;
    items.reserve(qsizetype(keyed.size()));
    for (const Keyed& k : keyed)
        items.append(*k.item);
    return CatalogIndex(items, primary.generatedAt() ? primary.generatedAt() : secondary.generatedAt());
}

bool operator==(const CatalogIndex& a, const CatalogIndex& b)
{
    if (a.d == b.d)
        return true;
    // Folder lookups and numbers follow from the ordered items, so they are not compared. The
    // course tables also depend on input order, so equal items alone do not prove them equal.
    return a.d->generatedAt == b.d->generatedAt && a.d->ordered == b.d->ordered && a.d->courseByLesson == b.d->courseByLesson &&
           a.d->courseByTitle == b.d->courseByTitle && a.d->lessonOrder == b.d->lessonOrder;
}

} // namespace orvelle
