#pragma once

#include <QDateTime>

namespace orvelle {

// How far a lesson was watched.
struct WatchProgress
{
    double position = 0;
    double duration = 0;
    QDateTime updatedAt;
    bool completed = false;

    friend bool operator==(const WatchProgress&, const WatchProgress&) = default;
};

// The thresholds that decide resuming and completion.
struct WatchProgressMath
{
    static constexpr double minimumResume = 5;
    static constexpr double endMargin = 15;
    static constexpr double completedFraction = 0.95;

    [[nodiscard]] static bool shouldResume(double position, double duration);
    [[nodiscard]] static bool isCompleted(double position, double duration);
};

} // namespace orvelle
