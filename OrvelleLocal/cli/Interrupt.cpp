#include "Interrupt.h"

#include <atomic>
#include <csignal>

namespace orvelle::cli {

namespace {
std::atomic<bool> flag{false};
extern "C" void onSignal(int)
{
    flag.store(true);
}
} // namespace

void Interrupt::install()
{
    struct sigaction action{};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Interrupt::raised()
{
    return flag.load();
}

} // namespace orvelle::cli
