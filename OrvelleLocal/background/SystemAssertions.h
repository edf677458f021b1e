#pragma once

#include "BackgroundAssertions.h"

#include <map>
#include <mutex>

namespace orvelle {

// Background time on the desktop: a systemd-logind sleep inhibitor ("block" mode) held while the
// token lives, so the machine does not suspend mid-lesson. Refused where there is no logind
// (no system bus, a container). The desktop never takes the time back, so `expired` is not called.
class SystemAssertions final : public BackgroundAssertions
{
public:
    static SystemAssertions& shared();
    Token begin(const QString& name, std::function<void()> expired) override;
    void end(Token token) override;

private:
    std::mutex lock;
    std::map<Token, int> inhibitors; // token → the inhibitor's file descriptor
    Token next = 1;
};

} // namespace orvelle
