/*
 * Chooses the address a lesson is opened by, going by the file's suffix alone. item() and assets()
 * both ask stream(), which registers transport streams with the shared LessonServer, and they
 * differ only in what they return when it has no playlist.
 */
#include "LessonMedia.h"

#include "LessonServer.h"
#include "platform/Logging.h"

#include <QFileInfo>

namespace orvelle {

bool LessonMedia::isTransportStream(const QString& file)
{
    const QString extension = QFileInfo(file).suffix().toLower();
    return extension == QLatin1String("ts") || extension == QLatin1String("mts") || extension == QLatin1String("m2ts");
}

std::optional<QString> LessonMedia::stream(const QString& file, qint64 seconds)
{
    if (!isTransportStream(file))
        return std::nullopt;
    const auto result = LessonServer::shared().url(file, seconds);
    if (const auto* failure = std::get_if<LessonServer::Failure>(&result)) {
        // A server failure is logged and then looks the same to callers as a file that needs no
        // server.
        qCWarning(lcMedia) << "playing" << file << "directly:" << LessonServer::message(*failure);
        return std::nullopt;
    }
    return std::get<QString>(result);
}

QUrl LessonMedia::item(const QString& file, qint64 seconds)
{
    if (const auto playlist = stream(file, seconds))
        return QUrl(*playlist);
    return QUrl::fromLocalFile(file);
}

std::optional<QUrl> LessonMedia::assets(const QString& file, qint64 seconds)
{
    if (const auto playlist = stream(file, seconds))
        return QUrl(*playlist);
    return std::nullopt;
}

} // namespace orvelle
