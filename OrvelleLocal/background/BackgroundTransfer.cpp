#include "BackgroundTransfer.h"

#include "platform/AppFolders.h"
#include "platform/FileMove.h"
#include "platform/HttpClient.h"
#include "platform/InterruptibleSleep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <thread>

namespace orvelle {

BackgroundTransfer::BackgroundTransfer(QString folder, BackgroundJournal& journal, const Clock& clock, Sleeper sleep)
    : journal(journal), clock(clock), sleep(std::move(sleep))
{
    // Made in the body, after the other members, because its callbacks use the journal, the maps
    // and the locks.
    service = std::make_unique<TransferService>(
        std::move(folder),
        TransferService::Delegate{
            [this](const TransferService::Task& t, long status, TransferService::Body& body) { downloaded(t, status, body); },
            [this](const TransferService::Task& t, const QString& error, bool cancelled) { completed(t, error, cancelled); },
            // The table may list a part that landed just before the process
            // ended, or one whose lesson was placed or cancelled since: it is
            // not fetched again.
            [](const TransferService::Task& t) {
                // True means fetch again. A description that does not decode is let through, and
                // downloaded() settles it as a storage error; a part file of 0 bytes counts as
                // missing.
                const auto part = BackgroundSegment::decode(t.description);
                return !part || (QFileInfo(part->jobFolder).isDir() && QFileInfo(part->partPath()).size() < 1 && !part->joined());
            }},
        QList<QPair<QByteArray, QByteArray>>{HttpClient::userAgent()});
}

BackgroundTransfer::~BackgroundTransfer()
{
    // The monitor reads the service, so it is stopped and joined first. The service goes next,
    // while the maps and locks its callbacks use still exist.
    monitorThread.request_stop();
    if (monitorThread.joinable())
        monitorThread.join();
    service.reset();
}

namespace {
std::atomic<BackgroundTransfer*> made{nullptr};
}

BackgroundTransfer& BackgroundTransfer::shared(const QueueOwner&)
{
    // The static runs this once even with several callers, and the object is not deleted at exit.
    // Until the constructor returns, sharedIfMade() still gives null.
    static auto* transfer = made = new BackgroundTransfer(AppFolders::caches() + QStringLiteral("/transfers"), BackgroundJournal::shared(),
                                                          SystemClock::shared(), interruptibleSleep);
    return *transfer;
}

BackgroundTransfer* BackgroundTransfer::sharedIfMade()
{
    return made.load();
}

std::optional<BackgroundTransfer::Id> BackgroundTransfer::start(const QString& url, const BackgroundSegment& part, std::stop_token stop)
{
    if (stop.stop_requested())
        return std::nullopt;
    // Held across the service's start: a part that finishes at once has to wait in settle() until
    // its id is in flight. Otherwise its outcome would pass for an unattended one and a later wait
    // would find nothing.
    std::lock_guard guard(lock);
    const Id id = service->start(url, part.encoded());
    inFlight.insert(id);
    parts.emplace(id, part);
    return id;
}

void BackgroundTransfer::setOnUnattendedPart(std::function<void()> call)
{
    std::lock_guard guard(lock);
    onUnattendedPart = std::move(call);
}

void BackgroundTransfer::setOnWentIdle(std::function<void()> call)
{
    std::lock_guard guard(lock);
    onWentIdle = std::move(call);
}

void BackgroundTransfer::cancel(Id id)
{
    service->cancel(id);
}

void BackgroundTransfer::cancelLesson(const QString& uuid)
{
    // Goes by the service's table, since `parts` knows just what this process started.
    for (const TransferService::Task& task : service->allTasks()) {
        const auto part = BackgroundSegment::decode(task.description);
        if (part && part->uuid == uuid)
            service->cancel(task.id);
    }
}

void BackgroundTransfer::store(std::function<void()> eventsCompletion)
{
    if (eventsCompletion)
        eventsCompletion();
}

BackgroundTransfer::Outcome BackgroundTransfer::wait(Id id, double silentSeconds, std::stop_token stop)
{
    auto slot = std::make_shared<Slot>();
    {
        std::lock_guard guard(lock);
        // The transfer ended before anyone waited. Its parked outcome is handed out once and
        // removed.
        if (const auto it = landed.find(id); it != landed.end()) {
            Outcome outcome = it->second;
            landed.erase(it);
            return outcome;
        }
        if (!stop.stop_requested()) {
            // Registered under the same lock as the look into `landed`, so settle() either parked
            // the outcome before or finds this slot after.
            waiters[id] = slot;
            watched[id] = Watch{silentSeconds, -1, clock.monotonic()};
            if (!monitorThread.joinable())
                monitorThread = std::jthread([this](std::stop_token s) { monitor(s); });
        }
    }
    watchAdded.notify_all();
    if (stop.stop_requested()) {
        service->cancel(id);
        return {Outcome::Kind::Cancelled, 0, {}, {}};
    }

    std::unique_lock guard(slot->lock);
    // Wakes for a result or a stop. If both have come, the result wins, so a part that has landed
    // is not reported as cancelled.
    slot->ready.wait(guard, stop, [&slot] { return slot->result.has_value(); });
    const bool cancelled = !slot->result;
    // Released before the maps' lock is taken: the two are not held together, so their order
    // cannot deadlock.
    guard.unlock();
    {
        std::lock_guard mapGuard(lock);
        watched.erase(id);
        if (cancelled)
            waiters.erase(id);
    }
    if (cancelled) {
        // The waiting job was cancelled: the transfer goes too.
        service->cancel(id);
        return {Outcome::Kind::Cancelled, 0, {}, {}};
    }
    return *slot->result;
}

void BackgroundTransfer::monitor(std::stop_token stop)
{
    // One thread watches every waited-for transfer: each check notes which ones received bytes
    // since the last, and hands back those silent for their wait's limit.
    for (;;) {
        {
            std::unique_lock guard(lock);
            watchAdded.wait(guard, stop, [this] { return !watched.empty(); });
        }
        if (stop.stop_requested())
            return;
        sleep(checkEvery, stop);
        if (stop.stop_requested())
            return;
        std::vector<Id> ids;
        {
            std::lock_guard guard(lock);
            for (const auto& [id, watch] : watched)
                ids.push_back(id);
        }
        // The service is asked without the lock, so an id may settle in between and is looked up
        // again below.
        std::vector<std::pair<Id, std::optional<qint64>>> counts;
        for (const Id id : ids)
            counts.emplace_back(id, service->bytesReceived(id));
        std::vector<std::tuple<Id, double, qint64>> silent;
        {
            std::lock_guard guard(lock);
            const auto now = clock.monotonic();
            for (const auto& [id, bytes] : counts) {
                const auto it = watched.find(id);
                if (it == watched.end() || !bytes)
                    continue; // settled meanwhile, or ended
                Watch& watch = it->second;
                // lastBytes starts at -1, so the first count, even 0, restarts the clock. With a
                // 30 s limit and checks 5 s apart, a transfer that gets nothing is given up at
                // about 35 s: first seen at 5, then silent for 30.
                if (*bytes != watch.lastBytes) {
                    watch.lastBytes = *bytes;
                    watch.spokeAt = now;
                } else if (double((now - watch.spokeAt).count()) / 1000.0 >= watch.limit) {
                    silent.emplace_back(id, watch.limit, *bytes);
                    watched.erase(it);
                }
            }
        }
        for (const auto& [id, limit, bytes] : silent)
            expire(id, limit, bytes);
    }
}

void BackgroundTransfer::expire(Id id, double limit, qint64 count)
{
    std::shared_ptr<Slot> waiter;
    bool idle = false;
    QString index = QStringLiteral("-");
    std::function<void()> wentIdle;
    {
        // Taking the waiter out of the map under the lock decides who answers it: whichever of
        // expire() and settle() gets there first sets the result.
        std::lock_guard guard(lock);
        wentIdle = onWentIdle;
        if (const auto it = waiters.find(id); it != waiters.end()) {
            waiter = it->second;
            waiters.erase(it);
        }
        // No longer in flight, so the end of the cancelled transfer is not parked for a later
        // wait.
        inFlight.erase(id);
        idle = inFlight.empty();
        if (const auto part = parts.find(id); part != parts.end())
            index = QString::number(part->second.index);
    }
    if (!waiter)
        return;
    journal.record(QStringLiteral("part %1 received no bytes for %2 s (%3 bytes) \u2014 handing it over again")
                       .arg(index)
                       .arg(qint64(limit))
                       .arg(count));
    service->cancel(id);
    if (idle && wentIdle)
        wentIdle();
    std::lock_guard guard(waiter->lock);
    waiter->result = Outcome{Outcome::Kind::TimedOut, 0, {}, TransferService::timedOut()};
    waiter->ready.notify_all();
}

bool BackgroundTransfer::ofJobRendition(const BackgroundSegment& part, const QString& url)
{
    QFile note(BackgroundSegment::renditionNote(part.jobFolder));
    if (!note.open(QIODevice::ReadOnly))
        return true; // not fetched by a runner that keeps the note (the rendition is not known)
    const QByteArray id = note.readAll().trimmed();
    // The closing dash makes the id match whole: a note of 10 does not accept a URL with 108.
    return url.contains(QStringLiteral("/HIDDEN") + QString::fromLatin1(id) + QLatin1Char('-'));
}

void BackgroundTransfer::downloaded(const TransferService::Task& task, long status, TransferService::Body& body)
{
    const auto part = BackgroundSegment::decode(task.description);
    if (!part) {
        settle(task.id, {Outcome::Kind::Download, 0, {DownloadError::Kind::Storage, 0, 0}, {}});
        return;
    }
    if (status < 200 || status > 299) {
        settle(task.id, {Outcome::Kind::Download, 0, {DownloadError::Kind::Segment, part->index, status}, {}});
        return;
    }
    const qint64 size = body.inFile() ? QFileInfo(body.file).size() : body.bytes.size();
    if (size <= 0) {
        settle(task.id, {Outcome::Kind::Download, 0, {DownloadError::Kind::EmptySegment, part->index, 0}, {}});
        return;
    }
    // A part whose lesson was placed or cancelled meanwhile, or that belongs to a rendition the
    // lesson no longer fetches, is dropped: it must neither bring back the job folder nor be
    // joined with parts of another rendition.
    auto wanted = [&] { return QFileInfo(part->jobFolder).isDir() && ofJobRendition(*part, task.url); };
    bool joined = false;
    if (!body.inFile()) {
        std::lock_guard guard(joinerLock);
        const auto joiner = joiners.find(part->jobFolder);
        if (joiner != joiners.end()) {
            bool ofThisJob = false;
            {
                std::lock_guard folders(BackgroundSegment::jobFolderLock());
                ofThisJob = wanted();
            }
            // The lesson's join takes the part straight from memory when it is the next one.
            joined = ofThisJob && joiner->second(part->index, body.bytes);
        }
    }
    enum class Placed
    {
        Yes,
        Unwanted,
        Failed
    };
    Placed placed = Placed::Yes;
    if (!joined) {
        std::lock_guard guard(BackgroundSegment::jobFolderLock());
        if (!wanted())
            placed = Placed::Unwanted;
        else if (body.inFile() ? !FileMove::move(body.file, part->partPath(), FileMove::Existing::Replace, FileMove::Durability::Cached)
                               : !writePart(body.bytes, part->partPath()))
            placed = Placed::Failed;
    }
    if (placed == Placed::Unwanted) {
        settle(task.id, {Outcome::Kind::Failed,
                         0,
                         {},
                         QString::fromUtf8(QT_TRANSLATE_NOOP("orvelle::DownloadError", "The part's lesson no longer wants it."))});
        return;
    }
    if (placed == Placed::Failed) {
        settle(task.id, {Outcome::Kind::Failed,
                         0,
                         {},
                         QString::fromUtf8(QT_TRANSLATE_NOOP("orvelle::DownloadError", "The part could not be moved into its folder."))});
        return;
    }
    settle(task.id, {Outcome::Kind::Bytes, size, {}, {}});
}

bool BackgroundTransfer::writePart(const QByteArray& bytes, const QString& path)
{
    // Whole or not at all: a part file is taken as fetched by its presence and size. Left to the
    // page cache, as a moved part file is; a crash that loses it costs a fetch.
    const QString landing = path + QStringLiteral(".landing");
    QFile file(landing);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        QFile::remove(landing);
        return false;
    }
    file.close();
    if (!FileMove::move(landing, path, FileMove::Existing::Replace, FileMove::Durability::Cached)) {
        QFile::remove(landing);
        return false;
    }
    return true;
}

void BackgroundTransfer::setJoiner(const QString& jobFolder, Joiner joiner)
{
    std::lock_guard guard(joinerLock);
    if (joiner)
        joiners[jobFolder] = std::move(joiner);
    else
        joiners.erase(jobFolder);
}

void BackgroundTransfer::completed(const TransferService::Task& task, const QString& error, bool cancelled)
{
    // An end with neither error nor cancellation settles nothing here; downloaded() does that with
    // the body.
    if (cancelled)
        settle(task.id, {Outcome::Kind::Cancelled, 0, {}, {}});
    else if (error == TransferService::timedOut())
        settle(task.id, {Outcome::Kind::TimedOut, 0, {}, error});
    else if (!error.isEmpty())
        settle(task.id, {Outcome::Kind::Failed, 0, {}, error});
}

void BackgroundTransfer::settle(Id id, const Outcome& outcome)
{
    std::shared_ptr<Slot> waiter;
    bool wasInFlight = false;
    bool idle = false;
    std::function<void()> wentIdle, unattended;
    {
        std::lock_guard guard(lock);
        wentIdle = onWentIdle;
        unattended = onUnattendedPart;
        if (const auto it = waiters.find(id); it != waiters.end()) {
            waiter = it->second;
            waiters.erase(it);
        }
        wasInFlight = inFlight.erase(id) > 0;
        parts.erase(id);
        // Started here but not yet waited for, so kept for wait(). An id neither awaited nor in
        // flight, such as one from an earlier process or one timed out, is not parked.
        if (!waiter && wasInFlight)
            landed[id] = outcome;
        idle = inFlight.empty();
    }
    // Called with the lock free, so the handler may start or cancel transfers. It runs before the
    // waiter wakes, even if that waiter then starts another part.
    if (wasInFlight && idle && wentIdle)
        wentIdle();
    if (waiter) {
        std::lock_guard guard(waiter->lock);
        waiter->result = outcome;
        waiter->ready.notify_all();
        return;
    }
    // Without a waiter, just a stored part that this process did not have in flight is announced;
    // failures and parked results are not.
    if (!wasInFlight && outcome.kind == Outcome::Kind::Bytes && unattended)
        unattended();
}

} // namespace orvelle
