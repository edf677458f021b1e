#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace orvelle {

// How a lesson file reaches the player: transport streams through the loopback lesson server,
// everything else directly.
struct LessonMedia
{
    [[nodiscard]] static bool isTransportStream(const QString& file);
    // The playlist URL for a transport stream, or nothing (play the file itself).
    [[nodiscard]] static std::optional<QString> stream(const QString& file, qint64 seconds);
    // What the player opens: the playlist of a transport stream, else (or when the server
    // failed) the file itself. Never fails.
    [[nodiscard]] static QUrl item(const QString& file, qint64 seconds);
    // The playlist of a transport stream for readers of media, or nothing: the caller then opens
    // the file itself.
    [[nodiscard]] static std::optional<QUrl> assets(const QString& file, qint64 seconds);
};

} // namespace orvelle
