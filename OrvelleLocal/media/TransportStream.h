#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace orvelle {

// A cheap duration estimate: the presentation times of the first and last mebibyte.
struct TransportStream
{
    static constexpr qint64 sample = 1024 * 1024;

    // Whole seconds, or nothing when no sensible span (0.5 s to 12 h) is found.
    [[nodiscard]] static std::optional<qint64> seconds(const QString& path);
    [[nodiscard]] static std::vector<qint64> timestamps(const QByteArray& buffer);
    [[nodiscard]] static std::optional<qint64> timestamp(const unsigned char* packet);
};

} // namespace orvelle
