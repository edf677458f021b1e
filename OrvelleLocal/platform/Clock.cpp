/*
 * Supplies real time from the system, and test time as a start plus adjustable offsets.
 */
#include "Clock.h"

namespace orvelle {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

std::chrono::milliseconds SystemClock::monotonic() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

SystemClock& SystemClock::shared()
{
    static SystemClock clock;
    return clock;
}

ManualClock::ManualClock(QDateTime start) : start(std::move(start)) {}

QDateTime ManualClock::now() const
{
    // After advancing 5 s and setting the wall back 2 s, this gives start + 3 s, while monotonic()
    // gives 5 s.
    return start.addMSecs(elapsed.load() + wallShift.load());
}

} // namespace orvelle
