#pragma once

#include "background/QueueOwner.h"
#include "card/DownloadCard.h"
#include "downloads/DownloadManager.h"
#include "platform/InProcessActivityService.h"

#include <memory>

namespace orvelle::cli {

// The download queue as a command runs or steers it: ownership first (refused while another
// process has it), then a manager on the process's services with the user's quality order. The
// command line has no card host, so the card's records stay in the process.
struct QueueProcess
{
    std::unique_ptr<QueueOwner> owner;
    QString refusal;
    InProcessActivityService activities{SystemClock::shared()};
    // The command line is never in front: its card starts at once, where the records stay.
    DownloadCard card{activities, SystemClock::shared(), [] { return false; }};
    std::unique_ptr<SegmentDownloader> downloader;
    std::unique_ptr<DownloadManager> manager;

    QueueProcess(const QString& who, const QString& cdnBase, const QString& library);
};

} // namespace orvelle::cli
