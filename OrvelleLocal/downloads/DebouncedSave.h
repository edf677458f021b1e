#pragma once

#include "platform/Scheduler.h"

#include <chrono>
#include <functional>
#include <optional>

namespace orvelle {

// Writes a file a moment after the last change instead of on every change: each request replaces
// the pending one; flush() writes the pending one at once (before the process ends).
class DebouncedSave
{
public:
    DebouncedSave(Scheduler& scheduler, std::chrono::milliseconds delay) : scheduler(scheduler), delay(delay) {}
    ~DebouncedSave() { cancel(); }
    DebouncedSave(const DebouncedSave&) = delete;
    DebouncedSave& operator=(const DebouncedSave&) = delete;

    void request(std::function<void()> write);
    void flush();
    [[nodiscard]] bool pending() const { return task.has_value(); }

private:
    void cancel();

    Scheduler& scheduler;
    const std::chrono::milliseconds delay;
    std::optional<Scheduler::TaskId> task;
    std::function<void()> writer;
};

} // namespace orvelle
