#pragma once

#include <chrono>
#include <functional>
#include <stop_token>

namespace orvelle {

// How every wait of the core sleeps: injected, so tests advance time instead of sleeping. It returns
// early when `stop` is requested.
using Sleeper = std::function<void(std::chrono::milliseconds, std::stop_token)>;

// Sleeps for `interval`, or less when `stop` is requested meanwhile.
void interruptibleSleep(std::chrono::milliseconds interval, std::stop_token stop);

} // namespace orvelle
