/*
 * Writes the downloaded catalogue as JSON, reads it back, and answers lookups on it. The writer
 * and the decoder must agree on key names and on the unit of the time, since the decoder rejects a
 * document when a top-level key is missing or mistyped. Lookups scan the item list and return
 * copies, so results stay valid if the catalogue changes later.
 */
#include "RemoteCatalog.h"

#include "platform/JsonWriter.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace orvelle {

const QStringList& RemoteCatalog::allRoles()
{
    static const QStringList roles{QStringLiteral("all"), QStringLiteral("top"), QStringLiteral("jungle"),
                                   QStringLiteral("mid"), QStringLiteral("adc"), QStringLiteral("support")};
    return roles;
}

QList<CatalogItem> RemoteCatalog::itemsOfKind(const QString& kind) const
{
    QList<CatalogItem> out;
    for (const CatalogItem& item : items) {
        if (item.kind == kind)
            out << item;
    }
    return out;
}

QList<CatalogItem> RemoteCatalog::lessons(const CatalogItem& course) const
{
    QHash<QString, const CatalogItem*> byId;
    // The pointers lead into `items`, which stays unchanged during this const method; the result
    // receives copies.
    for (const CatalogItem& item : items)
        byId.insert(item.id, &item); // with a repeated identifier, the later item answers
    QList<CatalogItem> out;
    // Follows the course's own order. Identifiers with no matching item are skipped, and one
    // listed twice appears twice.
    for (const QString& id : course.lessonIds) {
        if (const CatalogItem* item = byId.value(id))
            out << *item;
    }
    return out;
}

QByteArray RemoteCatalog::toJson() const
{
    JsonWriter json;
    json.beginObject().field("season", season).field("patch", patch);
    json.key("generatedAt").seconds(generatedAt.toMSecsSinceEpoch());
    json.field("dumpUrl", dumpUrl).key("roles").beginArray();
    for (const QString& role : roles)
        json.value(role);
    json.endArray().key("categories").beginArray();
    for (const QString& category : categories)
        json.value(category);
    json.endArray().key("items").beginArray();
    for (const CatalogItem& item : items)
        item.write(json);
    json.endArray().endObject();
    return json.take();
}

std::optional<RemoteCatalog> RemoteCatalog::decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    // An empty optional means a missing or mistyped list, which fails the decode; an empty array
    // is valid and gives an empty list.
    auto strings = [](const QJsonValue& v) -> std::optional<QStringList> {
        if (!v.isArray())
            return std::nullopt;
        QStringList out;
        for (const QJsonValue& e : v.toArray()) {
            if (!e.isString())
                return std::nullopt;
            out << e.toString();
        }
        return out;
    };
    const QJsonValue season = o.value(QLatin1String("season")), patch = o.value(QLatin1String("patch")),
                     generated = o.value(QLatin1String("generatedAt")), dumpUrl = o.value(QLatin1String("dumpUrl")),
                     items = o.value(QLatin1String("items"));
    const auto roles = strings(o.value(QLatin1String("roles")));
    const auto categories = strings(o.value(QLatin1String("categories")));
    if (!season.isString() || !patch.isString() || !generated.isDouble() || !std::isfinite(generated.toDouble()) || !dumpUrl.isString() ||
        !roles || !categories || !items.isArray())
        return std::nullopt;
    // Filled by position, in the field order of the struct, with the items added below. The time
    // is in seconds in the file, so 1.5 becomes 1500 ms; rounding keeps a product that lands just
    // under a whole millisecond from losing one.
    RemoteCatalog catalog{season.toString(),
                          patch.toString(),
                          QDateTime::fromMSecsSinceEpoch(qint64(std::llround(generated.toDouble() * 1000)), Qt::UTC),
                          dumpUrl.toString(),
                          *roles,
                          *categories,
                          {}};
    for (const QJsonValue& item : items.toArray()) {
        // One element that is not an object rejects the whole catalogue, unlike the course dump,
        // where it would empty just that list.
        if (!item.isObject())
            return std::nullopt;
        catalog.items << CatalogItem::fromJson(item.toObject());
    }
    return catalog;
}

} // namespace orvelle
