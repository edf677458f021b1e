#include "BackgroundTransfer.h"

#include "platform/AppFolders.h"
#include "platform/HttpClient.h"
#include "platform/InterruptibleSleep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <thread>

namespace orvelle {

BackgroundTransfer::BackgroundTransfer(QString folder, BackgroundJournal& journal, const Clock& clock, Sleeper sleep)
    : journal(journal), clock(clock), sleep(std::move(sleep))
{
    service = std::make_unique<TransferService>(
        std::move(folder),
        TransferService::Delegate{[this](const TransferService::Task& t, long status, const QString& file) { downloaded(t, status, file); },
                                  [this](const TransferService::Task& t, const QString& error, bool cancelled) {
                                      completed(t, error, cancelled);
                                  }},
        QList<QPair<QByteArray, QByteArray>>{HttpClient::userAgent()});
}

BackgroundTransfer::~BackgroundTransfer()
{
    service.reset();
}

BackgroundTransfer& BackgroundTransfer::shared()
{
    static auto* transfer = new BackgroundTransfer(AppFolders::caches() + QStringLiteral("/transfers"), BackgroundJournal::shared(),
                                                   SystemClock::shared(), interruptibleSleep);
    return *transfer;
}

std::optional<BackgroundTransfer::Id> BackgroundTransfer::start(const QString& url, const BackgroundSegment& part, std::stop_token stop)
{
    if (stop.stop_requested())
        return std::nullopt;
    std::lock_guard guard(lock);
    const Id id = service->start(url, part.encoded());
    inFlight.insert(id);
    parts.emplace(id, part);
    return id;
}

void BackgroundTransfer::cancel(Id id)
{
    service->cancel(id);
}

void BackgroundTransfer::cancelLesson(const QString& uuid)
{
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
        if (const auto it = landed.find(id); it != landed.end()) {
            Outcome outcome = it->second;
            landed.erase(it);
            return outcome;
        }
        if (!stop.stop_requested())
            waiters[id] = slot;
    }
    if (stop.stop_requested()) {
        service->cancel(id);
        return {Outcome::Kind::Cancelled, 0, {}, {}};
    }

    std::jthread silence([this, id, silentSeconds](std::stop_token monitorStop) { monitor(id, silentSeconds, monitorStop); });
    std::unique_lock guard(slot->lock);
    slot->ready.wait(guard, stop, [&slot] { return slot->result.has_value(); });
    if (!slot->result) {
        // The waiting job was cancelled: the transfer goes too.
        guard.unlock();
        {
            std::lock_guard mapGuard(lock);
            waiters.erase(id);
        }
        service->cancel(id);
        return {Outcome::Kind::Cancelled, 0, {}, {}};
    }
    return *slot->result;
}

void BackgroundTransfer::monitor(Id id, double limit, std::stop_token stop)
{
    qint64 lastBytes = -1;
    QDateTime spokeAt = clock.now();
    for (;;) {
        sleep(checkEvery, stop);
        if (stop.stop_requested())
            return;
        const auto bytes = service->bytesReceived(id);
        if (!bytes)
            return; // it ended
        if (*bytes != lastBytes) {
            lastBytes = *bytes;
            spokeAt = clock.now();
            continue;
        }
        if (double(spokeAt.msecsTo(clock.now())) / 1000.0 >= limit) {
            expire(id, limit, *bytes);
            return;
        }
    }
}

void BackgroundTransfer::expire(Id id, double limit, qint64 count)
{
    std::shared_ptr<Slot> waiter;
    bool idle = false;
    QString index = QStringLiteral("-");
    {
        std::lock_guard guard(lock);
        if (const auto it = waiters.find(id); it != waiters.end()) {
            waiter = it->second;
            waiters.erase(it);
        }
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
    if (idle && onWentIdle)
        onWentIdle();
    std::lock_guard guard(waiter->lock);
    waiter->result = Outcome{Outcome::Kind::TimedOut, 0, {}, QStringLiteral("The request timed out.")};
    waiter->ready.notify_all();
}

void BackgroundTransfer::downloaded(const TransferService::Task& task, long status, const QString& file)
{
    const auto part = BackgroundSegment::decode(task.description);
    if (!part) {
        QFile::remove(file);
        settle(task.id, {Outcome::Kind::Download, 0, {DownloadError::Kind::Storage, 0, 0}, {}});
        return;
    }
    if (status < 200 || status > 299) {
        QFile::remove(file);
        settle(task.id, {Outcome::Kind::Download, 0, {DownloadError::Kind::Segment, part->index, status}, {}});
        return;
    }
    const qint64 size = QFileInfo(file).size();
    if (size <= 0) {
        QFile::remove(file);
        settle(task.id, {Outcome::Kind::Download, 0, {DownloadError::Kind::EmptySegment, part->index, 0}, {}});
        return;
    }
    const QString destination = part->partPath();
    QDir().mkpath(part->jobFolder);
    QFile::remove(destination);
    // A rename, or a copy when the job folder lies on another file system.
    if (!QFile::rename(file, destination) && !QFile::copy(file, destination)) {
        settle(task.id, {Outcome::Kind::Failed, 0, {}, QStringLiteral("The part could not be moved into its folder.")});
        return;
    }
    settle(task.id, {Outcome::Kind::Bytes, size, {}, {}});
}

void BackgroundTransfer::completed(const TransferService::Task& task, const QString& error, bool cancelled)
{
    if (cancelled)
        settle(task.id, {Outcome::Kind::Cancelled, 0, {}, {}});
    else if (!error.isEmpty())
        settle(task.id, {Outcome::Kind::Failed, 0, {}, error});
}

void BackgroundTransfer::settle(Id id, const Outcome& outcome)
{
    std::shared_ptr<Slot> waiter;
    bool wasInFlight = false;
    bool idle = false;
    {
        std::lock_guard guard(lock);
        if (const auto it = waiters.find(id); it != waiters.end()) {
            waiter = it->second;
            waiters.erase(it);
        }
        wasInFlight = inFlight.erase(id) > 0;
        parts.erase(id);
        if (!waiter && wasInFlight)
            landed[id] = outcome;
        idle = inFlight.empty();
    }
    if (wasInFlight && idle && onWentIdle)
        onWentIdle();
    if (waiter) {
        std::lock_guard guard(waiter->lock);
        waiter->result = outcome;
        waiter->ready.notify_all();
        return;
    }
    if (!wasInFlight && outcome.kind == Outcome::Kind::Bytes && onUnattendedPart)
        onUnattendedPart();
}

} // namespace orvelle
