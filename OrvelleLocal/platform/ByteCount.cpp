#include "ByteCount.h"

#include <cmath>

namespace orvelle {

QString ByteCount::format(qint64 bytes)
{
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB"};
    if (std::llabs(bytes) < 1000)
        return QStringLiteral("%1 bytes").arg(bytes);
    double value = double(bytes);
    int unit = -1;
    while (std::fabs(value) >= 1000 && unit < 4) {
        value /= 1000;
        ++unit;
    }
    const int decimals = std::fabs(value) >= 100 ? 0 : std::fabs(value) >= 10 ? 1 : 2;
    return QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(QLatin1String(units[unit]));
}

} // namespace orvelle
