/*
 * Turns one catalogue entry into JSON and back. Reading goes key by key through small typed
 * helpers, so a missing or mistyped key leaves that field at its default and the rest of the entry
 * still loads. Writing streams the same keys into a JsonWriter: write() can place an entry inside
 * a larger document, and toJson() wraps it for an entry on its own. A key added on one side needs
 * its twin on the other, or the value is lost on a save and reload.
 */
#include "CatalogItem.h"
#include "platform/JsonValues.h"

#include "platform/JsonWriter.h"

#include <QJsonArray>

#include <cmath>

namespace orvelle {

namespace {

QString text(const QJsonObject& o, QLatin1String key)
{
    const QJsonValue v = o.value(key);
    return v.isString() ? v.toString() : QString();
}

// Keeps an absent key apart from an empty string, which text() does not: "" comes back as a set
// but empty value.
std::optional<QString> optionalText(const QJsonObject& o, QLatin1String key)
{
    const QJsonValue v = o.value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

qint64 integer(const QJsonObject& o, QLatin1String key)
{
    return jsonInteger(o.value(key)).value_or(0);
}

// All or nothing: one element that is not a string empties the whole list, so ["a", 3] gives no
// texts rather than just "a".
QStringList texts(const QJsonObject& o, QLatin1String key)
{
    const QJsonValue v = o.value(key);
    if (!v.isArray())
        return {};
    const QJsonArray array = v.toArray();
    QStringList out;
    out.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isString())
            return {};
        out.append(element.toString());
    }
    return out;
}

} // namespace

CatalogItem CatalogItem::fromJson(const QJsonObject& o)
{
    CatalogItem item;
    item.id = text(o, QLatin1String("id"));
    item.kind = text(o, QLatin1String("kind"));
    item.title = text(o, QLatin1String("title"));
    item.role = text(o, QLatin1String("role"));
    item.durationSec = integer(o, QLatin1String("durationSec"));
    // The bounds keep the cast to qint64 in range, and fractions are floored, so 1500.7 reads as
    // 1500. Zero gives no date, which matches the 0 that write() puts out for an absent one.
    if (const QJsonValue d = o.value(QLatin1String("date"));
        d.isDouble() && std::isfinite(d.toDouble()) && d.toDouble() > 0 && d.toDouble() < 9e15)
        item.date = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(d.toDouble())), Qt::UTC);
    item.category = text(o, QLatin1String("category"));
    item.tags = texts(o, QLatin1String("tags"));
    item.thumb = text(o, QLatin1String("thumb"));
    item.courseTitle = optionalText(o, QLatin1String("courseTitle"));
    item.lessonIds = texts(o, QLatin1String("lessonIds"));
    item.videoCount = integer(o, QLatin1String("videoCount"));
    item.staff = optionalText(o, QLatin1String("staff"));
    item.champions = optionalText(o, QLatin1String("champions"));
    item.kda = optionalText(o, QLatin1String("kda"));
    return item;
}

void CatalogItem::write(JsonWriter& json) const
{
    json.beginObject()
        .field("id", id)
        .field("kind", kind)
        .field("title", title)
        .field("role", role)
        .field("durationSec", durationSec)
        .field("date", date ? date->toMSecsSinceEpoch() : qint64{0})
        .field("category", category);
    json.key("tags").beginArray();
    for (const QString& tag : tags)
        json.value(tag);
    json.endArray();
    json.field("thumb", thumb).optionalField("courseTitle", courseTitle);
    json.key("lessonIds").beginArray();
    for (const QString& lesson : lessonIds)
        json.value(lesson);
    json.endArray();
    json.field("videoCount", videoCount)
        .optionalField("staff", staff)
        .optionalField("champions", champions)
        .optionalField("kda", kda)
        .endObject();
}

QByteArray CatalogItem::toJson() const
{
    JsonWriter json;
    write(json);
    return json.take();
}

} // namespace orvelle
