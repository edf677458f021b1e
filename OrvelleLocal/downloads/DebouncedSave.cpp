/*
 * Holds at most one waiting write, which the timer or flush() takes out and runs once.
 */
#include "DebouncedSave.h"

namespace orvelle {

void DebouncedSave::request(std::function<void()> write)
{
    cancel();
    writer = std::move(write);
    task = scheduler.schedule(delay, [this] {
        task.reset();
        // Moved out first, so that the write may itself call request().
        auto run = std::move(writer);
        writer = nullptr;
        run();
    });
}

void DebouncedSave::flush()
{
    if (!task)
        return;
    cancel();
    auto run = std::move(writer);
    writer = nullptr;
    if (run)
        run();
}

void DebouncedSave::cancel()
{
    if (task)
        scheduler.cancel(*task);
    task.reset();
}

} // namespace orvelle
