/*
 * Asks the factory for a lease when none is valid and the last refusal is old enough, and ends it
 * on release.
 */
#include "BackgroundHold.h"

namespace orvelle {

BackgroundHold::BackgroundHold(std::chrono::milliseconds retryAfter, const Clock& clock, Make make)
    : retryAfter(retryAfter), clock(clock), make(std::move(make))
{
}

void BackgroundHold::renew(const QString& name)
{
    if (holdsValidLease())
        return;
    // With the standard 10 s, a refusal at 100 s holds off asking until 110 s.
    if (refusedAt && clock.monotonic() - *refusedAt < retryAfter)
        return;
    lease = make(name, !refusalJournalled);
    if (lease && lease->valid()) {
        refusedAt.reset();
    } else {
        refusedAt = clock.monotonic();
        refusalJournalled = true;
    }
}

void BackgroundHold::release()
{
    refusalJournalled = false;
    if (lease)
        lease->end();
    lease.reset();
}

} // namespace orvelle
