/*
 * Keeps tasks in a map ordered by due time and then id, and runs them from advance(), which steps
 * the test clock to each due time.
 */
#include "ManualScheduler.h"

namespace orvelle {

Scheduler::TaskId ManualScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> task)
{
    const TaskId id = next++;
    tasks.emplace(std::pair{clock.monotonic() + std::max(delay, std::chrono::milliseconds{0}), id}, std::move(task));
    return id;
}

void ManualScheduler::cancel(TaskId id)
{
    for (auto it = tasks.begin(); it != tasks.end(); ++it) {
        if (it->first.second == id) {
            tasks.erase(it);
            return;
        }
    }
}

void ManualScheduler::advance(std::chrono::milliseconds by)
{
    const auto target = clock.monotonic() + by;
    while (!tasks.empty() && tasks.begin()->first.first <= target) {
        // Taken out before it runs, so the task can schedule or cancel others; a new one due by
        // the target runs in this same call.
        auto node = tasks.extract(tasks.begin());
        clock.advance(node.key().first - clock.monotonic());
        node.mapped()();
    }
    clock.advance(target - clock.monotonic());
}

} // namespace orvelle
