#pragma once

#include "DownloadActivityController.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace orvelle {

class DownloadManager;

// The download card of the process that runs the queue: it follows the manager's summary, starts,
// updates and ends the card through the card service, and tells when the service cannot draw it.
// Made before the manager it follows, so the manager's last summary (as it ends) still reaches it.
class DownloadCard : public QObject
{
    Q_OBJECT
public:
    // `isForeground` tells whether a card may be started now.
    DownloadCard(ActivityService& service, const Clock& clock, std::function<bool()> isForeground, QObject* parent = nullptr);

    void follow(DownloadManager* manager);
    // Why the card cannot show, or none.
    [[nodiscard]] const std::optional<QString>& trouble() const { return troubleText; }
    // The settings' card check: a card at once, of the queue or a made-up lesson.
    void startNow();
    // The card service's trouble changed (its drawing failed or came back): the card says so.
    void serviceChanged();

signals:
    void troubleChanged();

private:
    void show(const std::optional<QueueSummary>& summary);
    void takeTrouble();

    DownloadActivityController controller;
    QPointer<DownloadManager> manager;
    std::optional<QString> troubleText;
};

} // namespace orvelle
