/*
 * Takes background time from the platform under a name and gives it back once, journalling the
 * grant, the expiry, the end and, when told to, a refusal.
 */
#include "BackgroundLease.h"

namespace orvelle {

BackgroundLease::BackgroundLease(QString name, BackgroundAssertions& assertions, BackgroundJournal& journal, const Clock& clock)
    : leaseName(std::move(name)), assertions(assertions), journal(journal), clock(clock), started(clock.monotonic())
{
}

std::shared_ptr<BackgroundLease> BackgroundLease::request(const QString& name, BackgroundAssertions& assertions, BackgroundJournal& journal,
                                                          const Clock& clock, bool journalRefusal)
{
    std::shared_ptr<BackgroundLease> lease(new BackgroundLease(name, assertions, journal, clock));
    std::weak_ptr<BackgroundLease> weak = lease;
    // The callback holds a weak pointer, so a platform that keeps it does not keep the lease
    // alive, and an expiry after the lease is gone does nothing.
    lease->token = assertions.begin(name, [weak] {
        if (const auto alive = weak.lock())
            alive->expire();
    });
    if (lease->valid())
        journal.record(QStringLiteral("lease +%1").arg(name));
    else if (journalRefusal)
        journal.record(QStringLiteral("lease refused %1").arg(name));
    return lease;
}

void BackgroundLease::expire()
{
    if (!valid())
        return;
    // Written before end() adds its own line, so an expiry leaves two: 12340 ms reads "after 12.3
    // s", then comes "lease -" with the name.
    journal.record(QStringLiteral("lease expired %1 after %2 s")
                       .arg(leaseName)
                       .arg(double((clock.monotonic() - started).count()) / 1000.0, 0, 'f', 1));
    end();
}

void BackgroundLease::end()
{
    if (!valid())
        return;
    const auto old = token;
    token = BackgroundAssertions::invalid; // invalidated first: a token is never ended twice
    assertions.end(old);
    journal.record(QStringLiteral("lease -%1").arg(leaseName));
}

} // namespace orvelle
