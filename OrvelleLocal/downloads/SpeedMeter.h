#pragma once

#include "platform/Clock.h"

#include <QtGlobal>

#include <chrono>
#include <optional>
#include <utility>

namespace orvelle {

// The download speed from the running lesson's byte counts: a rate over samples at least half a
// second apart, smoothed (0.4 new, 0.6 old).
class SpeedMeter
{
public:
    explicit SpeedMeter(const Clock& clock) : clock(clock) {}
    // A byte count of the running lesson; true when the speed changed.
    bool add(qint64 bytes);
    // A new lesson: the next count starts a sample afresh.
    void restartSample() { sample.reset(); }
    // Nothing runs: no speed.
    bool reset();
    [[nodiscard]] double bytesPerSecond() const { return rate; }

private:
    const Clock& clock;
    std::optional<std::pair<std::chrono::milliseconds, qint64>> sample;
    double rate = 0;
};

} // namespace orvelle
