#include "CatalogService.h"

#include "platform/AppFolders.h"
#include "platform/InterruptibleSleep.h"
#include "platform/JSONFile.h"
#include "platform/Logging.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace orvelle {

namespace {

// Written as a negated test so that NaN is turned away too, since NaN > 0 is false. The upper
// bound keeps the cast to qint64 in range.
std::optional<QDateTime> dateFromMs(double ms)
{
    if (!(ms > 0) || ms > 9e15)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
}

QStringList nonEmpty(std::initializer_list<QString> values)
{
    QStringList out;
    for (const QString& v : values) {
        if (!v.isEmpty())
            out << v;
    }
    return out;
}

// Unicode scalar order of the canonically composed texts.
bool standardLess(const QString& a, const QString& b)
{
    // Compared as UCS-4 because QString's own order goes by UTF-16 units, which would put
    // characters above U+FFFF, stored as surrogates, before those from U+E000 to U+FFFF.
    const QList<uint> x = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> y = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

} // namespace

// The HTTP client and the clock are held by reference, so both must outlive the service.
CatalogService::CatalogService(HttpClient& http, const Clock& clock, Sleeper sleep, QString contentLocation, QString cachePath)
    : http(http), clock(clock), sleep(std::move(sleep)), contentLocation(std::move(contentLocation)), cache(std::move(cachePath))
{
}

QString CatalogService::defaultCachePath()
{
    QString folder = AppFolders::caches();
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/remote-catalog.json");
}

Sleeper CatalogService::realSleep()
{
    return interruptibleSleep;
}

// A transport error and a status outside 200 to 299 are retried alike, a 404 as much as a 503, and
// the failure of the last attempt is the one returned. The waits grow with the attempt: 400 ms
// after the first, 800 ms after the second, none after the third.
std::variant<QByteArray, CatalogError> CatalogService::get(const QString& url, std::stop_token stop)
{
    const HttpRequest request{url, "GET", {HttpClient::userAgent()}, timeout};
    CatalogError failure;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const auto outcome = http.send(request, stop);
        if (const auto* error = std::get_if<HttpError>(&outcome)) {
            failure = CatalogError{CatalogError::Kind::Transport, 0, error->message};
        } else {
            const HttpResponse& response = std::get<HttpResponse>(outcome);
            if (response.status >= 200 && response.status <= 299)
                return response.body;
            // Both hops come through here, so the address decides which of them the error is
            // blamed on.
            const bool lookup = url.contains(QLatin1String("firestore"));
            failure = CatalogError{lookup ? CatalogError::Kind::Lookup : CatalogError::Kind::Dump, response.status, {}};
        }
        if (attempt < attempts)
            sleep(retryStep * attempt, stop);
    }
    return failure;
}

std::variant<std::pair<Dump, QString>, CatalogError> CatalogService::fetchDump(std::stop_token stop)
{
    const CatalogError shape{CatalogError::Kind::Shape, 0, {}};
    const QUrl location(contentLocation, QUrl::StrictMode);
    if (!location.isValid() || location.scheme().isEmpty())
        return shape;
    const auto document = get(contentLocation, stop);
    if (const auto* error = std::get_if<CatalogError>(&document))
        return *error;
    // The database's typed-value wrapper: fields.dumpUrl.stringValue.
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(std::get<QByteArray>(document), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return shape;
    const QJsonValue fields = doc.object().value(QLatin1String("fields"));
    if (!fields.isObject())
        return shape;
    const QJsonValue dumpField = fields.toObject().value(QLatin1String("dumpUrl"));
    if (!dumpField.isObject())
        return shape;
    const QJsonValue value = dumpField.toObject().value(QLatin1String("stringValue"));
    if (!value.isString())
        return shape;
    const QString dumpUrl = value.toString();
    const QUrl parsed(dumpUrl, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return shape;
    const auto bytes = get(dumpUrl, stop);
    if (const auto* error = std::get_if<CatalogError>(&bytes))
        return *error;
    auto dump = Dump::decode(std::get<QByteArray>(bytes));
    // An answer with no lessons at all (`{}`, an error object) is not a catalogue: it must not
    // replace a good one in the cache.
    if (!dump || (dump->videos.isEmpty() && dump->commentaries.isEmpty() && dump->courses.isEmpty()))
        return shape;
    return std::pair{std::move(*dump), dumpUrl};
}

// With force, the freshness check is skipped but the fallback is not: a failed fetch can still
// return the cached catalogue. fellBack is written in that case alone and otherwise left as it
// was, so the caller should pass it in empty.
std::variant<RemoteCatalog, CatalogError> CatalogService::load(bool force, double maxAgeSeconds, std::stop_token stop,
                                                               std::optional<CatalogError>* fellBack)
{
    if (!force) {
        if (auto cached = RemoteCatalog::decode(JSONFile::read(cache))) {
            // Age counts from when the catalogue was built, in seconds. With the default limit of
            // 1800, one built 1799.9 s ago is served and one built exactly 1800 s ago is fetched
            // again.
            const double age = double(cached->generatedAt.msecsTo(clock.now())) / 1000.0;
            if (age < maxAgeSeconds)
                return *cached;
        }
    }
    auto fetched = fetchDump(stop);
    if (const auto* error = std::get_if<CatalogError>(&fetched)) {
        if (auto cached = RemoteCatalog::decode(JSONFile::read(cache))) {
            qCInfo(lcCatalogue) << "fetch failed, using the cached catalogue:" << error->description();
            if (fellBack)
                *fellBack = *error;
            return *cached;
        }
        return *error;
    }
    const auto& [dump, dumpUrl] = std::get<std::pair<Dump, QString>>(fetched);
    RemoteCatalog catalog = build(dump, dumpUrl, clock.now());
    JSONFile::save(catalog.toJson(), cache);
    return catalog;
}

// Turns role marks into readable text in whatever case they come: "Waves {MID}" becomes "Waves
// (Mid)". Other braces stay. build() passes both the keys of videosToCourses and the course titles
// through here, and they match only while both do.
QString CatalogService::displayTitle(QString text)
{
    static const std::pair<const char*, const char*> roles[] = {{"all", "All Roles"}, {"top", "Top"}, {"jungle", "Jungle"},
                                                                {"mid", "Mid"},       {"adc", "ADC"}, {"support", "Support"}};
    for (const auto& [name, display] : roles)
        text.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'),
                     QLatin1Char('(') + QLatin1String(display) + QLatin1Char(')'), Qt::CaseInsensitive);
    return text;
}

RemoteCatalog CatalogService::build(const Dump& dump, const QString& dumpUrl, const QDateTime& now)
{
    QHash<QString, QStringList> lessonsByCourseTitle;
    QHash<QString, QString> courseTitleByLesson;
    for (auto it = dump.videosToCourses.cbegin(); it != dump.videosToCourses.cend(); ++it) {
        const QString title = displayTitle(it.key());
        QStringList ids;
        for (const QStringList& chapter : it->chapters) {
            for (const QString& id : chapter) {
                if (!id.isEmpty())
                    ids << id;
            }
        }
        lessonsByCourseTitle.insert(title, ids);
        for (const QString& id : std::as_const(ids)) {
            // A lesson found in several courses takes its courseTitle from the first one met here,
            // though it stays in the id lists of the others.
            if (!courseTitleByLesson.contains(id))
                courseTitleByLesson.insert(id, title);
        }
    }
    // tId is a position in tagInfo. One out of range gives an empty name, which nonEmpty() then
    // keeps out of the tags.
    auto category = [&dump](qint64 tId) { return tId >= 0 && tId < dump.tagInfo.size() ? dump.tagInfo[qsizetype(tId)].name : QString(); };

    QList<CatalogItem> items;
    for (const Dump::Video& v : dump.videos) {
        if (v.uuid.isEmpty())
            continue;
        CatalogItem item;
        item.id = v.uuid;
        item.kind = QStringLiteral("video");
        item.title = v.title.isEmpty() ? v.uuid : v.title;
        item.role = v.role.isEmpty() ? QStringLiteral("all") : v.role;
        item.durationSec = v.durSec;
        item.date = dateFromMs(v.rDate);
        item.category = category(v.tId);
        // The raw role goes in, not item.role, so the "all" filled in for a missing role adds no
        // tag and no category.
        item.tags = nonEmpty({item.category, v.role});
        item.thumb = v.tSS;
        if (courseTitleByLesson.contains(v.uuid))
            item.courseTitle = courseTitleByLesson.value(v.uuid);
        items << item;
    }
    for (const Dump::Commentary& c : dump.commentaries) {
        if (c.uuid.isEmpty())
            continue;
        CatalogItem item;
        item.id = c.uuid;
        item.kind = QStringLiteral("commentary");
        // Staff "A" with no champion gives "A — Smurf"; without staff the title falls back to the
        // identifier.
        item.title = !c.staff.isEmpty()
                         ? c.staff + QStringLiteral(" \u2014 ") + (c.yourChampion.isEmpty() ? QStringLiteral("Smurf") : c.yourChampion)
                         : QStringLiteral("Commentary ") + c.uuid;
        item.role = c.role.isEmpty() ? QStringLiteral("all") : c.role;
        item.durationSec = c.durSec;
        item.date = dateFromMs(c.rDate);
        item.category = category(c.tId);
        item.tags = nonEmpty({item.category, c.role, c.staff, c.yourChampion});
        item.thumb = c.tSS;
        if (!c.staff.isEmpty())
            item.staff = c.staff;
        // With one champion known, the name stands alone without " vs "; with neither, the field
        // is set but empty.
        item.champions = nonEmpty({c.yourChampion, c.theirChampion}).join(QStringLiteral(" vs "));
        item.kda = QStringLiteral("%1/%2/%3").arg(c.k).arg(c.d).arg(c.a);
        items << item;
    }
    for (const Dump::Course& c : dump.courses) {
        if (c.uuid.isEmpty())
            continue;
        CatalogItem item;
        item.id = c.uuid;
        item.kind = QStringLiteral("course");
        item.title = displayTitle(c.title.isEmpty() ? c.uuid : c.title);
        // The display title is the join key, since videosToCourses names courses by title and not
        // by uuid. A course without a match gets no lessons and a videoCount of 0.
        item.lessonIds = lessonsByCourseTitle.value(item.title);
        item.videoCount = item.lessonIds.size();
        item.role = c.role.isEmpty() ? QStringLiteral("all") : c.role;
        item.date = dateFromMs(c.rDate);
        item.tags = c.tags;
        item.category = c.tags.isEmpty() ? QString() : c.tags.last();
        item.thumb = !c.courseImage3.isEmpty() ? c.courseImage3 : !c.courseImage2.isEmpty() ? c.courseImage2 : c.courseImage;
        items << item;
    }
    // Newest first, undated last, stable: sort positions, then move the items once.
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(std::size_t(items.size()));
    // Undated items take the lowest possible key, so the descending sort leaves them at the end.
    for (qsizetype i = 0; i < items.size(); ++i)
        order.emplace_back(items[i].date ? items[i].date->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), i);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<CatalogItem> sorted;
    sorted.reserve(items.size());
    // Each position occurs once in order, so no item is moved from twice. The old list holds
    // moved-from items until it is replaced below.
    for (const auto& [date, i] : order)
        sorted.append(std::move(items[i]));
    items = std::move(sorted);
    // Gathers the tags of all items, roles and staff included, once each. A QSet has no fixed
    // order, so the sort below is what makes the categories come out the same every time.
    QSet<QString> tags;
    for (const CatalogItem& item : std::as_const(items)) {
        for (const QString& tag : item.tags) {
            if (!tag.isEmpty())
                tags.insert(tag);
        }
    }
    QStringList categories(tags.begin(), tags.end());
    std::sort(categories.begin(), categories.end(), standardLess);
    // now becomes the generatedAt that load() later measures the cache's age from.
    return RemoteCatalog{dump.seasonLabel, dump.patchVal, now, dumpUrl, RemoteCatalog::allRoles(), categories, items};
}

} // namespace orvelle
