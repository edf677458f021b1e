#include "DownloadActivityController.h"

#include <QCoreApplication>

#include "platform/Logging.h"

#include <cmath>

namespace orvelle {

namespace {

const QString startFailed = QStringLiteral("The download card could not start: ");

// The values are matched by position, so their order must follow the fields of ContentState;
// swapping two of the counts would still compile.
DownloadActivityAttributes::ContentState stateOf(const QueueSummary& s)
{
    return {s.lessonsLeft, s.segmentsDone, s.segmentsTotal, s.bytesDone, s.currentTitle, s.currentCourse, s.paused, s.timeLeft};
}

} // namespace

DownloadActivityController::DownloadActivityController(ActivityService& service, const Clock& clock, std::function<bool()> isForeground)
    : service(service), clock(clock), isForeground(std::move(isForeground))
{
}

QString DownloadActivityController::offText()
{
    return QCoreApplication::translate(
        "orvelle::DownloadActivityController",
        "Live Activities are off for Orvelle Local \u2014 turn on Settings \u203a Orvelle Local \u203a Live Activities.");
}

void DownloadActivityController::appBecameActive()
{
    // The summary is kept even when show() could not start a card, and finish() clears it, so
    // coming forward after the queue ended starts nothing.
    if (lastSummary)
        show(*lastSummary);
}

std::optional<ActivityService::Id> DownloadActivityController::liveActivity()
{
    const auto running = [this](ActivityService::Id id) {
        const auto s = service.state(id);
        return s == ActivityService::State::Active || s == ActivityService::State::Stale;
    };
    // The remembered card may have ended outside this class; it is forgotten first so that the
    // search below can adopt another running one instead of asking for a second card.
    if (activity && !running(*activity))
        activity.reset();
    const QList<ActivityService::Id> all = service.activities();
    if (!activity) {
        for (const auto id : all) {
            if (running(id)) {
                activity = id;
                break;
            }
        }
    }
    // Finished cards would otherwise stay on the lock screen.
    for (const auto id : all) {
        if (!running(id))
            service.end(id, std::nullopt, {});
    }
    return activity;
}

bool DownloadActivityController::due(const DownloadActivityAttributes::ContentState& state, const QDateTime& now) const
{
    if (state.currentTitle != lastTitle || state.paused != lastPaused)
        return true;
    // With nothing sent yet the comparison starts at -1, so even a fraction of 0 counts as
    // movement. Later, going from 100 to 104 of 1000 parts moves 0.004 and is held back, however
    // much time has passed; 106 moves 0.006 and goes on to the time test.
    const double before = lastState ? lastState->fraction() : -1.0;
    if (std::abs(state.fraction() - before) < visibleStep)
        return false;
    return lastUpdate.isNull() || lastUpdate.msecsTo(now) >= std::chrono::milliseconds(updateEvery).count();
}

void DownloadActivityController::remember(const DownloadActivityAttributes::ContentState& state, const QDateTime& now)
{
    lastUpdate = now;
    lastTitle = state.currentTitle;
    lastPaused = state.paused;
    lastState = state;
}

void DownloadActivityController::show(const QueueSummary& summary)
{
    lastSummary = summary;
    if (!service.areActivitiesEnabled()) {
        troubleText = offText();
        return;
    }
    const auto state = stateOf(summary);
    const QDateTime now = clock.now();
    const ActivityService::Content content{state.encode(), now.addSecs(staleAfter.count()), 0};
    if (const auto running = liveActivity()) {
        if (due(state, now)) {
            remember(state, now);
            service.update(*running, content);
        }
    } else {
        if (!isForeground || !isForeground())
            return;
        remember(state, now);
        const auto requested = service.request(DownloadActivityAttributes{now}.encode(), content);
        if (const auto* why = std::get_if<QString>(&requested)) {
            if (troubleText != startFailed + *why)
                qCWarning(lcCard).noquote() << "the download card did not start:" << *why;
            troubleText = startFailed + *why;
            return;
        }
        activity = std::get<ActivityService::Id>(requested);
        qCDebug(lcCard) << "download card" << *activity << "started:" << state.currentTitle;
    }
    // A service that keeps the card but cannot draw it: the card did not start as far as the user sees.
    const auto drawing = service.trouble();
    const std::optional<QString> trouble = drawing ? std::optional(startFailed + *drawing) : std::nullopt;
    if (trouble && trouble != troubleText)
        qCWarning(lcCard).noquote() << "the download card cannot be drawn:" << *drawing;
    troubleText = trouble;
}

void DownloadActivityController::finish()
{
    DownloadActivityAttributes::ContentState closing;
    if (lastState) {
        // The newest state the queue reported: the last one sent may be a lesson's first, its
        // parts not yet known, when the lesson then finished within the 2 s between updates.
        closing = lastSummary ? stateOf(*lastSummary) : *lastState;
        closing.lessonsLeft = 0;
        if (closing.segmentsTotal != 0)
            closing.segmentsDone = closing.segmentsTotal;
        closing.paused = false;
    } else {
        closing.currentTitle = QCoreApplication::translate("orvelle::DownloadActivityController", "Downloads finished");
    }
    const QList<ActivityService::Id> all = service.activities();
    activity.reset();
    lastSummary.reset();
    lastState.reset();
    lastTitle.clear();
    lastPaused = false;
    troubleText.reset();
    const ActivityService::Content content{closing.encode(), std::nullopt, 0};
    for (const auto id : all) {
        qCDebug(lcCard) << "download card" << id << "ended";
        service.end(id, content, {clock.now().addSecs(finishedStaysFor.count())});
    }
}

} // namespace orvelle
