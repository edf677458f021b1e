/*
 * Turns the card's fixed part (its start time) and its changing part (the queue's progress) into
 * JSON bytes and back. Encoding writes the keys by hand in a set order, while decoding looks them
 * up by name and so accepts them in any order. Decoding yields nothing when a required key is
 * missing or has the wrong type.
 */
#include "DownloadActivityAttributes.h"

#include "platform/JsonWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>

namespace orvelle {

double DownloadActivityAttributes::ContentState::fraction() const
{
    // A total below one gives 0 and avoids a division by zero; a count past the total is capped,
    // so 3 of 4 gives 0.75 and 5 of 4 gives 1.
    return segmentsTotal < 1 ? 0.0 : std::min(1.0, double(segmentsDone) / double(segmentsTotal));
}

QByteArray DownloadActivityAttributes::ContentState::encode() const
{
    JsonWriter json;
    json.beginObject()
        .field("lessonsLeft", lessonsLeft)
        .field("segmentsDone", segmentsDone)
        .field("segmentsTotal", segmentsTotal)
        .field("bytesDone", bytesDone)
        .field("currentTitle", currentTitle);
    // An empty course is left out just like an absent one, so a state holding an empty string
    // decodes with no value and does not compare equal to the one encoded.
    if (currentCourse && !currentCourse->isEmpty())
        json.field("currentCourse", *currentCourse);
    json.field("paused", paused);
    if (timeLeft && !timeLeft->isEmpty())
        json.field("timeLeft", *timeLeft);
    json.endObject();
    return json.take();
}

std::optional<DownloadActivityAttributes::ContentState> DownloadActivityAttributes::ContentState::decode(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Bytes that fail to parse give a null document, which is no object either, so this one test
    // covers both cases.
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    // JSON has a single number type, so isDouble() also holds for whole numbers.
    for (const char* key : {"lessonsLeft", "segmentsDone", "segmentsTotal", "bytesDone"}) {
        if (!o.value(QLatin1String(key)).isDouble())
            return std::nullopt;
    }
    if (!o.value(QLatin1String("currentTitle")).isString() || !o.value(QLatin1String("paused")).isBool())
        return std::nullopt;
    ContentState s;
    s.lessonsLeft = o.value(QLatin1String("lessonsLeft")).toInteger();
    s.segmentsDone = o.value(QLatin1String("segmentsDone")).toInteger();
    s.segmentsTotal = o.value(QLatin1String("segmentsTotal")).toInteger();
    s.bytesDone = o.value(QLatin1String("bytesDone")).toInteger();
    s.currentTitle = o.value(QLatin1String("currentTitle")).toString();
    // An optional key of the wrong type is treated as absent and does not reject the whole state.
    if (o.value(QLatin1String("currentCourse")).isString())
        s.currentCourse = o.value(QLatin1String("currentCourse")).toString();
    s.paused = o.value(QLatin1String("paused")).toBool();
    if (o.value(QLatin1String("timeLeft")).isString())
        s.timeLeft = o.value(QLatin1String("timeLeft")).toString();
    return s;
}

QByteArray DownloadActivityAttributes::encode() const
{
    JsonWriter json;
    // Written as seconds with the milliseconds as a fraction: 1500 ms becomes 1.5, and decode()
    // multiplies by 1000 to get back.
    json.beginObject().field("startedAt", double(startedAt.toMSecsSinceEpoch()) / 1000.0).endObject();
    return json.take();
}

std::optional<DownloadActivityAttributes> DownloadActivityAttributes::decode(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject() || !doc.object().value(QLatin1String("startedAt")).isDouble())
        return std::nullopt;
    return DownloadActivityAttributes{
        QDateTime::fromMSecsSinceEpoch(qint64(doc.object().value(QLatin1String("startedAt")).toDouble() * 1000.0), Qt::UTC)};
}

} // namespace orvelle
