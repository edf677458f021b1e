#pragma once

#include <chrono>
#include <stop_token>

namespace orvelle {

// Sleeps for `interval`, or less when `stop` is requested meanwhile.
void interruptibleSleep(std::chrono::milliseconds interval, std::stop_token stop);

} // namespace orvelle
