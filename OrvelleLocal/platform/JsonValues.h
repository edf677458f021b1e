#pragma once

#include <QJsonValue>

#include <cmath>
#include <optional>

namespace orvelle {

// A JSON number that is a whole 64-bit integer (a fractional part makes it another type).
[[nodiscard]] inline std::optional<qint64> jsonInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (std::trunc(d) != d || std::fabs(d) >= 9.2e18)
        return std::nullopt;
    return qint64(d);
}

} // namespace orvelle
