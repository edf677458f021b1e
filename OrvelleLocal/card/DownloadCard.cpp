#include "DownloadCard.h"

#include "downloads/DownloadManager.h"

namespace orvelle {

DownloadCard::DownloadCard(ActivityService& service, const Clock& clock, std::function<bool()> isForeground, QObject* parent)
    : QObject(parent), controller(service, clock, std::move(isForeground))
{
}

void DownloadCard::follow(DownloadManager* followed)
{
    if (manager)
        disconnect(manager, nullptr, this, nullptr);
    manager = followed;
    if (manager) {
        connect(manager, &DownloadManager::summaryChanged, this, [this] { show(manager->summary()); });
        // A queue already running has its card at once; an idle one has none to end.
        if (manager->summary())
            show(manager->summary());
    }
}

void DownloadCard::show(const std::optional<QueueSummary>& summary)
{
    if (summary)
        controller.show(*summary);
    else
        controller.finish();
    takeTrouble();
}

void DownloadCard::serviceChanged()
{
    if (manager && manager->summary())
        show(manager->summary());
}

void DownloadCard::startNow()
{
    const auto summary = (manager ? manager->summary() : std::nullopt)
                             .value_or(QueueSummary{1, 42, 100, 12'000'000, tr("Card check"), tr("Live Activity"), false, std::nullopt});
    controller.show(summary);
    takeTrouble();
}

void DownloadCard::takeTrouble()
{
    if (troubleText != controller.trouble()) {
        troubleText = controller.trouble();
        emit troubleChanged();
    }
}

} // namespace orvelle

#include "moc_DownloadCard.cpp"
