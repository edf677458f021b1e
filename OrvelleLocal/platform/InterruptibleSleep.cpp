/*
 * Waits on a condition variable that nobody notifies, with a predicate that stays false, so only
 * the interval's end or a stop request returns.
 */
#include "InterruptibleSleep.h"

#include <condition_variable>
#include <mutex>

namespace orvelle {

void interruptibleSleep(std::chrono::milliseconds interval, std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    woken.wait_for(lock, stop, interval, [] { return false; });
}

} // namespace orvelle
