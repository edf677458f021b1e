#pragma once

#include <stop_token>

namespace orvelle::cli {

// The command line's one way to handle Ctrl-C and SIGTERM: once installed, they raise a flag
// instead of ending the process, so long work stops cleanly. Work polls raised(), takes token()
// (requested within a twentieth of a second of the signal), or a command waits for it.
struct Interrupt
{
    static void install();
    [[nodiscard]] static bool raised();
    [[nodiscard]] static std::stop_token token();
    // Blocks until Ctrl-C or SIGTERM (a command that serves until it is told to stop).
    static void wait();
};

} // namespace orvelle::cli
