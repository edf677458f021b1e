#include "QueueProcess.h"

#include "catalogue/CatalogService.h"
#include "planning/PreferencesStore.h"

namespace orvelle::cli {

QueueProcess::QueueProcess(const QString& who, const QString& cdnBase, const QString& library)
{
    auto claimed = QueueOwner::claim(DownloadManager::defaultStorePath(), who);
    if (auto* why = std::get_if<QString>(&claimed)) {
        refusal = *why;
        return;
    }
    owner = std::move(std::get<std::unique_ptr<QueueOwner>>(claimed));
    // Only now may the transfers of an earlier run be restored: this process owns them.
    BackgroundTransfer& transfer = BackgroundTransfer::shared(*owner);
    DownloadManager::listenTo(transfer, BackgroundJournal::shared());
    downloader = std::make_unique<SegmentDownloader>(cdnBase, HttpClient::shared(), transfer, BackgroundJournal::shared(),
                                                     CatalogService::realSleep());
    manager = std::make_unique<DownloadManager>(library, true, DownloadManager::processServices(*owner, *downloader));
    card.follow(manager.get());
    manager->setQualityPriority(PreferencesStore().qualityPriority());
}

} // namespace orvelle::cli
