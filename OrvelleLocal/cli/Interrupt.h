#pragma once

namespace orvelle::cli {

// Ctrl-C and SIGTERM raise a flag that long work polls, so it can stop cleanly.
struct Interrupt
{
    static void install();
    [[nodiscard]] static bool raised();
};

} // namespace orvelle::cli
