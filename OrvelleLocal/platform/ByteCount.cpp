#include "ByteCount.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace orvelle {

QString ByteCount::format(qint64 bytes)
{
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB"};
    if (std::llabs(bytes) < 1000)
        return QCoreApplication::translate("orvelle::ByteCount", "%L1 bytes").arg(bytes);
    double value = double(bytes);
    int unit = -1;
    while (std::fabs(value) >= 1000 && unit < 4) {
        value /= 1000;
        ++unit;
    }
    const int decimals = std::fabs(value) >= 100 ? 0 : std::fabs(value) >= 10 ? 1 : 2;
    return QStringLiteral("%L1 %2").arg(value, 0, 'f', decimals).arg(QLatin1String(units[unit]));
}

QString ByteCount::megabytesOrGigabytes(qint64 bytes)
{
    const double megabytes = double(bytes) / 1e6;
    if (std::fabs(megabytes) >= 1000) {
        const double gigabytes = megabytes / 1000;
        return QStringLiteral("%L1 GB").arg(gigabytes, 0, 'f', std::fabs(gigabytes) >= 100 ? 0 : 1);
    }
    const int decimals = std::fabs(megabytes) >= 100 ? 0 : std::fabs(megabytes) >= 1 ? 1 : 2;
    return QStringLiteral("%L1 MB").arg(megabytes, 0, 'f', decimals);
}

QString ByteCount::kilobytesOrMegabytes(qint64 bytes)
{
    const double kilobytes = double(bytes) / 1e3;
    if (std::fabs(kilobytes) < 1000)
        return QStringLiteral("%L1 KB").arg(kilobytes, 0, 'f', std::fabs(kilobytes) >= 100 ? 0 : std::fabs(kilobytes) >= 1 ? 1 : 2);
    const double megabytes = kilobytes / 1e3;
    // Grouped digits: a size above a gigabyte stays in megabytes and must still read at a glance.
    return QLocale().toString(megabytes, 'f', std::fabs(megabytes) >= 100 ? 0 : 1) + QStringLiteral(" MB");
}

} // namespace orvelle
