#pragma once

#include "BackgroundAssertions.h"
#include "platform/UniqueFd.h"

#include <map>
#include <mutex>

namespace orvelle {

// Background time on the desktop: a systemd-logind sleep inhibitor ("block" mode) held while the
// token lives, so the machine does not suspend mid-lesson. The request goes out without waiting
// for the answer, so the calling (main) thread never blocks on the system bus: the token is valid
// at once, and if logind refuses or is not there, `expired` is called and every later request is
// refused at once (no system bus, a container). The desktop never takes a granted inhibitor back.
// Call begin() on a thread with an event loop.
class SystemAssertions final : public BackgroundAssertions
{
public:
    static SystemAssertions& shared();
    Token begin(const QString& name, std::function<void()> expired) override;
    void end(Token token) override;

private:
    void answered(Token token, UniqueFd fd, const std::function<void()>& expired);

    std::mutex lock;
    std::map<Token, UniqueFd> inhibitors; // token → the inhibitor's file descriptor, none while asked
    Token next = 1;
    bool unavailable = false;
};

} // namespace orvelle
