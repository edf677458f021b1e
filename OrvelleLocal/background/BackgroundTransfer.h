#pragma once

#include "BackgroundJournal.h"
#include "BackgroundSegment.h"
#include "DownloadError.h"
#include "platform/Clock.h"
#include "platform/InterruptibleSleep.h"
#include "platform/TransferService.h"
#include "QueueOwner.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <thread>

namespace orvelle {

// The app's one client of the transfer service for lesson parts: starts a transfer per part,
// places each finished part in its lesson's job folder, hands the result to whoever waits for it
// (or parks it until someone does), gives up on a transfer that stays silent too long, and tells
// the app when nothing is left and when a part landed that nobody in this process waited for.
class BackgroundTransfer
{
public:
    using Id = TransferService::TaskId;
    static constexpr std::chrono::milliseconds checkEvery{5000};

    struct Outcome
    {
        enum class Kind
        {
            Bytes,
            Download,
            TimedOut,
            Cancelled,
            Failed
        };
        Kind kind = Kind::Failed;
        qint64 bytes = 0;
        DownloadError error;
        QString message; // Failed: the network's or file system's words
    };

    // `folder` holds the transfer service's table and files.
    BackgroundTransfer(QString folder, BackgroundJournal& journal, const Clock& clock, Sleeper sleep);
    ~BackgroundTransfer();
    // The process's transfers. Made on first use, which restores and restarts the transfers an
    // earlier process left: only the owner of the download queue may touch them, hence the proof.
    static BackgroundTransfer& shared(const QueueOwner& owner);
    // The process's transfers if they were made, without making them.
    static BackgroundTransfer* sharedIfMade();

    // None when `stop` was already requested.
    std::optional<Id> start(const QString& url, const BackgroundSegment& part, std::stop_token stop = {});
    // Blocks until the part lies in its job folder (its size), or why not. Call off the main thread.
    Outcome wait(Id id, double silentSeconds, std::stop_token stop = {});
    void cancel(Id id);
    // Cancels every transfer of the lesson, those of earlier processes included.
    void cancelLesson(const QString& uuid);
    // Desktop processes are not relaunched for transfer events: a handler is called at once.
    void store(std::function<void()> eventsCompletion);

    // Offered each part of the job folder's lesson as it arrives, from memory, before it is
    // written as a part file: true when it took the part (joined it). Called on the delegate
    // thread; setting an empty one waits for a call under way, so the joiner can go after.
    using Joiner = std::function<bool(qint64 index, const QByteArray& bytes)>;
    void setJoiner(const QString& jobFolder, Joiner joiner);

    // Called on the delegate thread: a part landed that nobody in this process waits for; the last
    // transfer this process waits for ended. Safe to set while transfers run.
    void setOnUnattendedPart(std::function<void()> call);
    void setOnWentIdle(std::function<void()> call);

private:
    struct Slot
    {
        std::mutex lock;
        std::condition_variable_any ready;
        std::optional<Outcome> result;
    };
    void downloaded(const TransferService::Task& task, long status, TransferService::Body& body);
    static bool writePart(const QByteArray& bytes, const QString& path);
    // Whether a part fetched from `url` is of the rendition its job folder notes.
    static bool ofJobRendition(const BackgroundSegment& part, const QString& url);
    void completed(const TransferService::Task& task, const QString& error, bool cancelled);
    void settle(Id id, const Outcome& outcome);
    void expire(Id id, double limit, qint64 count);
    void monitor(std::stop_token stop);

    BackgroundJournal& journal;
    const Clock& clock;
    Sleeper sleep;
    std::mutex lock;
    std::map<Id, std::shared_ptr<Slot>> waiters;
    std::map<Id, Outcome> landed;
    std::set<Id> inFlight;
    std::map<Id, BackgroundSegment> parts;
    std::function<void()> onUnattendedPart; // under `lock`
    std::function<void()> onWentIdle;       // under `lock`
    std::mutex joinerLock;
    std::map<QString, Joiner> joiners; // by job folder, under `joinerLock`
    struct Watch
    {
        double limit = 0;
        qint64 lastBytes = -1;
        std::chrono::milliseconds spokeAt{0}; // monotonic
    };
    std::map<Id, Watch> watched; // waits the silence monitor checks
    std::condition_variable_any watchAdded;
    std::unique_ptr<TransferService> service; // its threads call back into the members above
    std::jthread monitorThread;               // started by the first wait; reads `service`
};

} // namespace orvelle
