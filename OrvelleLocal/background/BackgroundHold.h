#pragma once

#include "BackgroundLease.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvelle {

// Keeps at most one background-time lease alive: renews it on demand, and after a refusal asks
// again only once `retryAfter` has passed. Repeated refusals (no logind) are journalled once, until
// the hold is released.
class BackgroundHold
{
public:
    using Make = std::function<std::shared_ptr<BackgroundLease>(const QString& name, bool journalRefusal)>;
    static constexpr std::chrono::seconds standardRetry{10};

    BackgroundHold(std::chrono::milliseconds retryAfter, const Clock& clock, Make make);
    void renew(const QString& name);
    void release();
    [[nodiscard]] bool holdsValidLease() const { return lease && lease->valid(); }

private:
    std::chrono::milliseconds retryAfter;
    const Clock& clock;
    Make make;
    std::shared_ptr<BackgroundLease> lease;
    std::optional<std::chrono::milliseconds> refusedAt; // monotonic
    bool refusalJournalled = false;
};

} // namespace orvelle
