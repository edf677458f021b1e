#pragma once

#include "BackgroundAssertions.h"
#include "BackgroundJournal.h"
#include "platform/Clock.h"

#include <QDateTime>

#include <memory>

namespace orvelle {

// One granted request for background time, named for the journal. It asks at once; it is valid
// until the system takes the time back or it is released, and never valid again after.
class BackgroundLease : public std::enable_shared_from_this<BackgroundLease>
{
public:
    // `journalRefusal` false: a refusal is not journalled (it was already, for this lesson).
    static std::shared_ptr<BackgroundLease> request(const QString& name, BackgroundAssertions& assertions, BackgroundJournal& journal,
                                                    const Clock& clock, bool journalRefusal = true);
    [[nodiscard]] bool valid() const { return token != BackgroundAssertions::invalid; }
    [[nodiscard]] const QString& name() const { return leaseName; }
    // The system took the time back.
    void expire();
    // Gives the time back (journals "lease -{name}") if still valid.
    void end();

private:
    BackgroundLease(QString name, BackgroundAssertions& assertions, BackgroundJournal& journal, const Clock& clock);
    QString leaseName;
    BackgroundAssertions& assertions;
    BackgroundJournal& journal;
    const Clock& clock;
    std::chrono::milliseconds started; // monotonic
    BackgroundAssertions::Token token = BackgroundAssertions::invalid;
};

} // namespace orvelle
