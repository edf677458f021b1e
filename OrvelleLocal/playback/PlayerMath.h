#pragma once

#include <QDateTime>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace orvelle {

struct PlayerMath
{
    // The time under a horizontal position of a scrubber `width` wide.
    [[nodiscard]] static double seconds(double x, double width, double duration);
    // "m:ss" below an hour, "h:mm:ss" from one; "--:--" for times that cannot be shown.
    [[nodiscard]] static QString clock(double seconds);
    // Whole seconds as "m:ss" or "h:mm:ss".
    [[nodiscard]] static QString clockOf(qint64 seconds);
};

struct PlayerQueueSummary
{
    // "{index} of {count}" for a queue of two or more lessons that holds `id`.
    [[nodiscard]] static std::optional<QString> position(const QString& id, const QStringList& queue);
    // The duration as a clock, after "Watched · " or "Watched {percent}% · " when watched.
    [[nodiscard]] static QString detail(double seconds, std::optional<double> watched);
};

struct PlayerZoom
{
    static constexpr double maximum = 5;
    // The pan offset kept within what a zoom of `scale` on a picture of `size` can show.
    [[nodiscard]] static QPointF clamped(QPointF offset, double scale, QSizeF size);
};

// Double taps that add up: each tap within 1.2 s of the last, in the same direction, adds 5 s.
struct SkipBurst
{
    double seconds = 0;
    bool backward = false;
    std::optional<QDateTime> last;

    // The burst's total after a tap at `now` (negative backward).
    double tap(bool backwardTap, const QDateTime& now);
    void reset() { *this = {}; }
};

// The playhead shown while the user drags the scrubber or a seek has not landed yet.
struct PlayheadHold
{
    bool choosing = false;
    std::optional<double> landing;
};

} // namespace orvelle
