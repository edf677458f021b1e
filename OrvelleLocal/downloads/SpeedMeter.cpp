/*
 * Turns running byte counts into a smoothed rate and reports whether each call changed it.
 */
#include "SpeedMeter.h"

namespace orvelle {

bool SpeedMeter::add(qint64 bytes)
{
    const auto now = clock.monotonic();
    if (!sample) {
        sample = {now, bytes};
        return false;
    }
    const double seconds = double((now - sample->first).count()) / 1000.0;
    if (seconds < 0.5)
        return false;
    double next = double(bytes - sample->second) / seconds;
    // A zero rate counts as no history, so the next figure stands unsmoothed; after 1000, a
    // measured 2000 gives 1400.
    if (rate != 0)
        next = 0.4 * next + 0.6 * rate;
    sample = {now, bytes};
    const bool changed = next != rate;
    rate = next;
    return changed;
}

bool SpeedMeter::reset()
{
    sample.reset();
    const bool changed = rate != 0;
    rate = 0;
    return changed;
}

} // namespace orvelle
