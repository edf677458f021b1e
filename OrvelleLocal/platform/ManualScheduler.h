#pragma once

#include "Clock.h"
#include "Scheduler.h"

#include <map>
#include <utility>

namespace orvelle {

// Deterministic scheduler for tests: tasks run only when advance() moves the clock past them,
// in due order (ties in scheduling order).
class ManualScheduler final : public Scheduler
{
public:
    explicit ManualScheduler(ManualClock& clock) : clock(clock) {}
    TaskId schedule(std::chrono::milliseconds delay, std::function<void()> task) override;
    void cancel(TaskId id) override;
    // Moves the clock forward, running every task that falls due on the way at its due time.
    void advance(std::chrono::milliseconds by);
    [[nodiscard]] std::size_t pending() const { return tasks.size(); }

private:
    ManualClock& clock;
    TaskId next = 1;
    std::map<std::pair<std::chrono::milliseconds, TaskId>, std::function<void()>> tasks;
};

} // namespace orvelle
