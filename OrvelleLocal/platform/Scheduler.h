#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace orvelle {

// Runs a task on the owner's thread after a delay. Debounces, watchdogs and retry pauses go through
// a Scheduler so tests drive them with ManualScheduler.
class Scheduler
{
public:
    using TaskId = std::uint64_t;
    virtual ~Scheduler() = default;
    virtual TaskId schedule(std::chrono::milliseconds delay, std::function<void()> task) = 0;
    // Cancelling a task that already ran or was cancelled does nothing.
    virtual void cancel(TaskId id) = 0;
};

} // namespace orvelle
