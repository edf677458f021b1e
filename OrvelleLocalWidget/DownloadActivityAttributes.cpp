/*
 * Turns a content state into compact JSON and back, and works out its progress. The two directions
 * share their key names as separate literals, so a key must be changed in both encode and decode.
 * Decoding is strict about the required fields and lenient about the two optional texts.
 */
#include "DownloadActivityAttributes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace orvelle::widget {

double DownloadActivityAttributes::ContentState::fraction() const
{
    // The test for a total below 1 prevents a division by zero; 3 of 4 gives 0.75, 5 of 4 is held
    // at 1.
    return segmentsTotal < 1 ? 0.0 : std::min(1.0, double(segmentsDone) / double(segmentsTotal));
}

QByteArray DownloadActivityAttributes::ContentState::encode() const
{
    // A JSON object keeps its keys sorted; the record's order is written by hand.
    auto text = [](const QString& value) {
        // A QJsonDocument holds only an array or object, so the text is wrapped in an array to get
        // Qt's escaping, then the brackets are cut: ["Intro"] leaves "Intro" with its quotes.
        const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return array.mid(1, array.size() - 2);
    };
    QByteArray out = "{\"lessonsLeft\":" + QByteArray::number(lessonsLeft) + ",\"segmentsDone\":" + QByteArray::number(segmentsDone) +
                     ",\"segmentsTotal\":" + QByteArray::number(segmentsTotal) + ",\"bytesDone\":" + QByteArray::number(bytesDone) +
                     ",\"currentTitle\":" + text(currentTitle);
    // An empty course is left out like an absent one, so it comes back from decode as unset.
    if (currentCourse && !currentCourse->isEmpty())
        out += ",\"currentCourse\":" + text(*currentCourse);
    out += paused ? ",\"paused\":true" : ",\"paused\":false";
    if (timeLeft && !timeLeft->isEmpty())
        out += ",\"timeLeft\":" + text(*timeLeft);
    return out + '}';
}

std::optional<DownloadActivityAttributes::ContentState> DownloadActivityAttributes::ContentState::decode(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    // isDouble is true for whole numbers too; a missing key or a quoted number fails and rejects
    // the whole record.
    for (const char* key : {"lessonsLeft", "segmentsDone", "segmentsTotal", "bytesDone"}) {
        if (!o.value(QLatin1String(key)).isDouble())
            return std::nullopt;
    }
    if (!o.value(QLatin1String("currentTitle")).isString() || !o.value(QLatin1String("paused")).isBool())
        return std::nullopt;
    ContentState s;
    // toInteger keeps whole 64-bit values that a double would round; a fractional number passes
    // the check above but yields 0.
    s.lessonsLeft = o.value(QLatin1String("lessonsLeft")).toInteger();
    s.segmentsDone = o.value(QLatin1String("segmentsDone")).toInteger();
    s.segmentsTotal = o.value(QLatin1String("segmentsTotal")).toInteger();
    s.bytesDone = o.value(QLatin1String("bytesDone")).toInteger();
    s.currentTitle = o.value(QLatin1String("currentTitle")).toString();
    // A value of another type, null included, counts as absent and does not reject the record.
    if (o.value(QLatin1String("currentCourse")).isString())
        s.currentCourse = o.value(QLatin1String("currentCourse")).toString();
    s.paused = o.value(QLatin1String("paused")).toBool();
    if (o.value(QLatin1String("timeLeft")).isString())
        s.timeLeft = o.value(QLatin1String("timeLeft")).toString();
    return s;
}

} // namespace orvelle::widget
