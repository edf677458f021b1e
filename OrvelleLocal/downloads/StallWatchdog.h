#pragma once

#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace orvelle {

// The lesson watchdog: the running lesson must make progress. No progress for 240 s (900 s while
// it is joined) stops it and starts it again from its parts on disk, at most twice in a row for
// one lesson; the third stall gives it up. Silence is measured on the monotonic clock, so a
// wall-clock correction neither causes nor delays a restart.
class StallWatchdog
{
public:
    static constexpr std::chrono::seconds checkEvery{20};
    static constexpr std::chrono::seconds fetchSilenceLimit{240};
    static constexpr std::chrono::seconds joinSilenceLimit{900};
    static constexpr qint64 restartsBeforeGivingUp = 2;

    struct Stall
    {
        qint64 seconds = 0;
        bool givingUp = false;
    };

    StallWatchdog(const Clock& clock, Scheduler& scheduler);
    ~StallWatchdog();
    StallWatchdog(const StallWatchdog&) = delete;
    StallWatchdog& operator=(const StallWatchdog&) = delete;

    // A lesson starts: its silence counts from now; another lesson than the last starts its
    // restart count afresh.
    void started(const QString& uuid);
    void progressed();
    // Runs `check` every 20 s while `running` holds; one loop at a time.
    void startTicker(std::function<bool()> running, std::function<void()> check);
    // The running lesson's stall, if it has been silent past its limit.
    [[nodiscard]] std::optional<Stall> stalled(bool joining) const;
    // The stalled lesson was started again (counts towards giving up).
    void restarted() { ++restarts; }

private:
    void tick();

    const Clock& clock;
    Scheduler& scheduler;
    std::optional<std::chrono::milliseconds> lastProgressAt;
    qint64 restarts = 0;
    std::optional<QString> stalling;
    std::optional<Scheduler::TaskId> ticker;
    std::function<bool()> running;
    std::function<void()> check;
};

} // namespace orvelle
