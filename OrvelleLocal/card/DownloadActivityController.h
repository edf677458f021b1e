#pragma once

#include "DownloadActivityAttributes.h"
#include "downloads/DownloadTask.h"
#include "platform/ActivityService.h"
#include "platform/Clock.h"

#include <chrono>
#include <functional>
#include <optional>

namespace orvelle {

// Starts, updates and ends the download card from the queue's summaries. Progress reaches the card
// at most every 2 s and only when it moved by half a percent; a new lesson or a pause at once.
class DownloadActivityController
{
public:
    static constexpr std::chrono::seconds updateEvery{2};
    static constexpr double visibleStep = 0.005;
    static constexpr std::chrono::seconds staleAfter{90};
    static constexpr std::chrono::seconds finishedStaysFor{6};

    // `isForeground` tells whether a card may be started now.
    DownloadActivityController(ActivityService& service, const Clock& clock, std::function<bool()> isForeground);

    void show(const QueueSummary& summary);
    void finish();
    // The app came to the foreground: a card that could not start in the background starts now.
    void appBecameActive();
    [[nodiscard]] const std::optional<QString>& trouble() const { return troubleText; }

    static QString offText();

private:
    std::optional<ActivityService::Id> liveActivity();
    [[nodiscard]] bool due(const DownloadActivityAttributes::ContentState& state, const QDateTime& now) const;
    void remember(const DownloadActivityAttributes::ContentState& state, const QDateTime& now);

    ActivityService& service;
    const Clock& clock;
    std::function<bool()> isForeground;
    std::optional<ActivityService::Id> activity;
    QDateTime lastUpdate;
    std::optional<DownloadActivityAttributes::ContentState> lastState;
    QString lastTitle;
    bool lastPaused = false;
    std::optional<QueueSummary> lastSummary;
    std::optional<QString> troubleText;
};

} // namespace orvelle
