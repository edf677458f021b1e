/*
 * Turns the JSON bytes of a course dump into plain structs. Dump::decode parses the bytes, then
 * reads the fields through small typed helpers that answer with a default when a value is missing
 * or has the wrong type. Lists share one template, which is handed a function that decodes a
 * single element, and nested lists reuse it. Nothing is kept between calls.
 */
#include "Dump.h"
#include "platform/JsonValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace orvelle {

namespace {

QString text(const QJsonObject& o, const char* key, const QString& fallback = {})
{
    // A missing key yields an undefined value, so absent, null and mistyped all end in the
    // fallback.
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : fallback;
}

qint64 integer(const QJsonObject& o, const char* key)
{
    // Values that jsonInteger declines become 0, so callers can't tell an absent number from a
    // real 0.
    return jsonInteger(o.value(QLatin1String(key))).value_or(0);
}

double number(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // A number written as a string, such as "12", counts as mistyped and gives 0.
    return v.isDouble() ? v.toDouble() : 0;
}

// A list decodes whole or not at all: one element that is not an object empties it.
template <typename T, typename Decode> QList<T> list(const QJsonObject& o, const char* key, Decode decode)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isArray())
        return {};
    QList<T> out;
    for (const QJsonValue& element : v.toArray()) {
        if (!element.isObject())
            return {};
        out.append(decode(element.toObject()));
    }
    return out;
}

// Same rule as list: ["a", 3] gives an empty list, not ["a"].
QStringList strings(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isArray())
        return {};
    QStringList out;
    for (const QJsonValue& element : v.toArray()) {
        if (!element.isString())
            return {};
        out << element.toString();
    }
    return out;
}

} // namespace

std::optional<Dump> Dump::decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    Dump dump;
    dump.seasonLabel = text(root, "seasonLabel");
    if (const QJsonValue patch = root.value(QLatin1String("patch")); patch.isObject())
        dump.patchVal = text(patch.toObject(), "patchVal");
    dump.tagInfo = list<Tag>(root, "tagInfo", [](const QJsonObject& o) { return Tag{text(o, "name")}; });
    dump.videos = list<Video>(root, "videos", [](const QJsonObject& o) {
        // Filled by position, so the order must match the fields of Dump::Video; two swapped
        // strings would still compile. The "all" fallback has to be passed here because an
        // explicit initializer overrides the struct's own default.
        return Video{text(o, "uuid"),    text(o, "title"), text(o, "role", QStringLiteral("all")), integer(o, "tId"), integer(o, "durSec"),
                     number(o, "rDate"), text(o, "tSS")};
    });
    dump.commentaries = list<Commentary>(root, "commentaries", [](const QJsonObject& o) {
        return Commentary{text(o, "uuid"),          text(o, "role", QStringLiteral("all")),
                          integer(o, "tId"),        integer(o, "durSec"),
                          number(o, "rDate"),       text(o, "tSS"),
                          text(o, "staff"),         text(o, "yourChampion"),
                          text(o, "theirChampion"), integer(o, "k"),
                          integer(o, "d"),          integer(o, "a")};
    });
    dump.courses = list<Course>(root, "courses", [](const QJsonObject& o) {
        return Course{text(o, "uuid"),         text(o, "title"),       text(o, "role", QStringLiteral("all")),
                      number(o, "rDate"),      strings(o, "tags"),     text(o, "courseImage"),
                      text(o, "courseImage2"), text(o, "courseImage3")};
    });
    if (const QJsonValue map = root.value(QLatin1String("videosToCourses")); map.isObject()) {
        const QJsonObject entries = map.toObject();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            // One value that is not an object drops the whole map, entries already inserted
            // included. An object without "chapters" is kept, with no chapters.
            if (!it.value().isObject()) {
                dump.videosToCourses.clear();
                break;
            }
            CourseEntry entry;
            entry.chapters = list<QStringList>(it.value().toObject(), "chapters", [](const QJsonObject& chapter) {
                QStringList ids;
                // A vid without a uuid stays as an empty string, so later lessons keep their
                // positions. A vid that is not an object empties this chapter, which still keeps
                // its place in the list.
                const QList<QString> vids = list<QString>(chapter, "vids", [](const QJsonObject& vid) { return text(vid, "uuid"); });
                for (const QString& id : vids)
                    ids << id;
                return ids;
            });
            dump.videosToCourses.insert(it.key(), entry);
        }
    }
    return dump;
}

} // namespace orvelle
