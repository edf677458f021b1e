#include "PlayerMath.h"

#include <QCoreApplication>

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace orvelle {

double PlayerMath::seconds(double x, double width, double duration)
{
    // Negated comparisons refuse NaN as well as zero and below.
    if (!(width > 0) || !std::isfinite(duration) || !(duration > 0))
        return 0;
    return std::min(duration, duration * std::clamp(x / width, 0.0, 1.0));
}

QString PlayerMath::clock(double seconds)
{
    // Checked before rounding, so 359998.7 still shows as 99:59:59 and llround() never gets a
    // value too large for it.
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= 359'999)
        return QStringLiteral("--:--");
    return clockOf(static_cast<qint64>(std::llround(seconds)));
}

QString PlayerMath::clockOf(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    const qint64 rest = seconds % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

std::optional<QString> PlayerQueueSummary::position(const QString& id, const QStringList& queue)
{
    const qsizetype at = queue.indexOf(id);
    if (queue.size() < 2 || at < 0)
        return std::nullopt;
    return QCoreApplication::translate("orvelle::PlayerQueueSummary", "%1 of %2").arg(at + 1).arg(queue.size());
}

QString PlayerQueueSummary::detail(double seconds, std::optional<double> watched)
{
    const QString length = seconds < 1 ? QStringLiteral("--:--") : PlayerMath::clock(seconds);
    if (!watched || !std::isfinite(*watched) || *watched <= 0.005)
        return length;
    if (*watched >= 0.995)
        return QCoreApplication::translate("orvelle::PlayerQueueSummary", "Watched \u00b7 %1").arg(length);
    return QCoreApplication::translate("orvelle::PlayerQueueSummary", "Watched %1% \u00b7 %2").arg(std::lround(*watched * 100)).arg(length);
}

QPointF PlayerZoom::clamped(QPointF offset, double scale, QSizeF size)
{
    if (!std::isfinite(scale) || scale <= 1)
        return {};
    // Half of the overflow lies on each side: at 3x a picture 400 wide overflows by 800, so it
    // pans up to 400 either way.
    const double spare = std::min(scale, maximum) - 1;
    const double x = size.width() * spare * 0.5;
    const double y = size.height() * spare * 0.5;
    return {std::clamp(offset.x(), -x, x), std::clamp(offset.y(), -y, y)};
}

double SkipBurst::tap(bool backwardTap, const QDateTime& now)
{
    // A gap of exactly 1200 ms still continues the burst. Two quick forward taps return 5 then 10,
    // and a backward tap after them starts over at -5.
    if (!last || last->msecsTo(now) > 1200 || backwardTap != backward)
        seconds = 0;
    seconds += 5;
    backward = backwardTap;
    last = now;
    return backward ? -seconds : seconds;
}

} // namespace orvelle
