#pragma once

#include <functional>

namespace orvelle::testing {

// Runs the event loop until `condition` holds (true) or `timeoutMs` of real time pass (false).
// For results handed back from worker threads; timing rules are driven by ManualScheduler instead.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000);

} // namespace orvelle::testing
