#pragma once

#include <QString>

#include <optional>

namespace orvelle {

// How a lesson file reaches the player: transport streams through the loopback lesson server,
// everything else directly.
struct LessonMedia
{
    [[nodiscard]] static bool isTransportStream(const QString& file);
    // The playlist URL for a transport stream, or nothing (play the file itself).
    [[nodiscard]] static std::optional<QString> stream(const QString& file, qint64 seconds);
};

} // namespace orvelle
