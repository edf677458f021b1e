/*
 * Measures how long a lesson has been silent and runs a periodic check through scheduler tasks
 * that each tick renews. A start and any progress both reset the silence, while the restart count
 * survives a new start of the same lesson.
 */
#include "StallWatchdog.h"

namespace orvelle {

StallWatchdog::StallWatchdog(const Clock& clock, Scheduler& scheduler) : clock(clock), scheduler(scheduler) {}

StallWatchdog::~StallWatchdog()
{
    if (ticker)
        scheduler.cancel(*ticker);
}

void StallWatchdog::started(const QString& uuid)
{
    lastProgressAt = clock.monotonic();
    if (stalling != uuid) {
        stalling = uuid;
        restarts = 0;
    }
}

void StallWatchdog::progressed()
{
    lastProgressAt = clock.monotonic();
}

void StallWatchdog::startTicker(std::function<bool()> isRunning, std::function<void()> onCheck)
{
    running = std::move(isRunning);
    check = std::move(onCheck);
    if (!ticker)
        ticker = scheduler.schedule(checkEvery, [this] { tick(); });
}

void StallWatchdog::tick()
{
    // Cleared first, so if the check calls startTicker that call arms the next tick and the test
    // below does not arm a second.
    ticker.reset();
    if (!running || !running())
        return;
    check();
    if (running() && !ticker)
        ticker = scheduler.schedule(checkEvery, [this] { tick(); });
}

std::optional<StallWatchdog::Stall> StallWatchdog::stalled(bool joining) const
{
    if (!lastProgressAt)
        return std::nullopt;
    const auto limit = std::chrono::milliseconds(joining ? joinSilenceLimit : fetchSilenceLimit);
    const auto silence = clock.monotonic() - *lastProgressAt;
    if (silence <= limit)
        return std::nullopt;
    // With two restarts already counted, the next stall reports giving up.
    return Stall{qint64(std::chrono::duration_cast<std::chrono::seconds>(silence).count()), restarts >= restartsBeforeGivingUp};
}

} // namespace orvelle
