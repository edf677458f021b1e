#include "BackgroundSegment.h"
#include "platform/JsonValues.h"

#include "platform/JsonWriter.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace orvelle {

QString BackgroundSegment::encoded() const
{
    JsonWriter json;
    json.beginObject().field("uuid", uuid).field("jobFolder", jobFolder).field("index", index).endObject();
    return QString::fromUtf8(json.take());
}

std::optional<BackgroundSegment> BackgroundSegment::decode(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue uuid = o.value(QLatin1String("uuid")), folder = o.value(QLatin1String("jobFolder")),
                     index = o.value(QLatin1String("index"));
    const auto number = jsonInteger(index);
    if (!uuid.isString() || !folder.isString() || !number)
        return std::nullopt;
    return BackgroundSegment{uuid.toString(), folder.toString(), *number};
}

QString BackgroundSegment::partPath() const
{
    return jobFolder + QLatin1Char('/') + QStringLiteral("%1").arg(index, 5, 10, QLatin1Char('0')) + QStringLiteral(".ts");
}

std::mutex& BackgroundSegment::jobFolderLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace orvelle
