/*
 * Broadcasts queue progress and the lesson count as a D-Bus signal, and remembers what was last
 * sent so that repeated calls to show() with nothing new stay off the bus.
 */
#include "LauncherEntry.h"

#include <QDBusMessage>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace orvelle {

LauncherEntry::LauncherEntry(QString desktopId, QDBusConnection bus)
    : appUri(QStringLiteral("application://") + desktopId + QStringLiteral(".desktop")), connection(std::move(bus))
{
}

void LauncherEntry::show(std::optional<double> progress, qint64 count)
{
    // Clamped, then rounded down to a whole percent: 0.426 becomes 42 and goes out as 0.42.
    const std::optional<int> percent = progress ? std::optional<int>(int(std::floor(std::clamp(*progress, 0.0, 1.0) * 100))) : std::nullopt;
    if (sent && percent == shownPercent && count == shownCount)
        return;
    if (!connection.isConnected())
        return;
    QVariantMap properties{
        {QStringLiteral("progress-visible"), percent.has_value()},
        {QStringLiteral("count-visible"), count > 0},
        {QStringLiteral("count"), count},
    };
    if (percent)
        properties.insert(QStringLiteral("progress"), *percent / 100.0);
    QDBusMessage update =
        QDBusMessage::createSignal(QLatin1String(path), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    update << appUri << properties;
    // Remembered after a successful send, so an update that could not be sent is tried again on
    // the next call.
    if (connection.send(update)) {
        sent = true;
        shownPercent = percent;
        shownCount = count;
    }
}

} // namespace orvelle
