#include "Interrupt.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

namespace orvelle::cli {

namespace {

std::atomic<bool> flag{false};

extern "C" void onSignal(int)
{
    flag.store(true); // all a signal handler may safely do
}

std::stop_source& source()
{
    static std::stop_source stop;
    return stop;
}

constexpr std::chrono::milliseconds pollEvery{50};

} // namespace

void Interrupt::install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action
        {
        };
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        // The stop request is made here, off the signal handler, where its callbacks may run.
        std::thread([] {
            while (!flag.load())
                std::this_thread::sleep_for(pollEvery);
            source().request_stop();
        }).detach();
    });
}

bool Interrupt::raised()
{
    return flag.load();
}

std::stop_token Interrupt::token()
{
    return source().get_token();
}

void Interrupt::wait()
{
    while (!flag.load())
        std::this_thread::sleep_for(pollEvery);
}

} // namespace orvelle::cli
