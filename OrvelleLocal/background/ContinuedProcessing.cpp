/*
 * Holds the run last passed to keepAlive() so that latest() can return it until finish() clears
 * it; no method here changes the phase or calls either callback.
 */
#include "ContinuedProcessing.h"

#include "platform/PlatformWords.h"

namespace orvelle {

ContinuedProcessing::ContinuedProcessing(BackgroundJournal& journal) : journal(journal) {}

ContinuedProcessing& ContinuedProcessing::shared()
{
    static ContinuedProcessing processing(BackgroundJournal::shared());
    return processing;
}

void ContinuedProcessing::registerTask()
{
    if (registered)
        return;
    // Set before journalling, so repeated calls leave one entry per instance.
    registered = true;
    journal.record(QStringLiteral("continued: no %1 26 \u2014 the assertion stays in charge").arg(PlatformWords::systemName()));
}

void ContinuedProcessing::keepAlive(const ContinuedRun& run)
{
    // Nothing to submit to on this system: the run is only kept.
    latestRun = run;
}

void ContinuedProcessing::finish()
{
    latestRun.reset();
}

} // namespace orvelle
