#include "DownloadManager.h"

#include "TransferWatchdog.h"
#include "background/SystemAssertions.h"
#include "platform/AppFolders.h"
#include "platform/JSONFile.h"
#include "platform/QtScheduler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <iterator>

namespace orvelle {

namespace {

DownloadManager* current = nullptr;

bool byCreation(const DownloadTask& a, const DownloadTask& b)
{
    return a.createdAt < b.createdAt;
}

} // namespace

DownloadManager::DownloadManager(const QString& root, Services s, QObject* parent)
    : QObject(parent), root(root), services(std::move(s)), ownRoot(root),
      activity(services.activities, services.clock, services.isForeground),
      mergeHold(BackgroundHold::standardRetry, services.clock,
                [this](const QString& name) {
                    return BackgroundLease::request(name, services.assertions, services.journal, services.clock);
                }),
      lessonHold(BackgroundHold::standardRetry, services.clock, [this](const QString& name) {
          return BackgroundLease::request(name, services.assertions, services.journal, services.clock);
      })
{
    current = this;
    QDir().mkpath(services.scratch);
    list = DownloadTask::readQueue(services.storePath);
    QPointer<DownloadManager> self(this);
    services.continued.onExpire = [self] {
        if (self)
            self->continuedWasTakenAway();
    };
    services.continued.onStateChange = [self] {
        if (self)
            self->refreshCard();
    };
}

DownloadManager::~DownloadManager()
{
    if (current == this)
        current = nullptr;
    services.continued.onExpire = nullptr;
    services.continued.onStateChange = nullptr;
    flush();
    if (ticker)
        services.scheduler.cancel(*ticker);
    if (runner)
        retired.push_back(std::move(runner));
    for (auto& r : retired)
        r->stop.request_stop();
    for (auto& r : retired) {
        if (r->thread.joinable())
            r->thread.join();
    }
}

DownloadManager* DownloadManager::instance()
{
    return current;
}

void DownloadManager::listenTo(BackgroundTransfer& transfer, BackgroundJournal& journal)
{
    transfer.setOnUnattendedPart([&journal] {
        journal.record(QStringLiteral("part landed with nobody waiting"));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                if (DownloadManager* manager = instance())
                    manager->wake();
            },
            Qt::QueuedConnection);
    });
    transfer.setOnWentIdle([] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                if (DownloadManager* manager = instance())
                    manager->transferWentIdle();
            },
            Qt::QueuedConnection);
    });
}

DownloadManager::Services DownloadManager::processServices(const QueueOwner& owner, SegmentDownloader& downloader,
                                                           ActivityService& activities, std::function<bool()> isForeground)
{
    return {SystemClock::shared(), QtScheduler::main(), BackgroundJournal::shared(), BackgroundTransfer::shared(owner), downloader,
            ContinuedProcessing::shared(), activities, SystemAssertions::shared(), std::move(isForeground), defaultStorePath(),
            defaultScratch(), AppFolders::userDefaults()};
}

QString DownloadManager::defaultStorePath()
{
    return JSONFile::directory() + QStringLiteral("/downloads.json");
}

QString DownloadManager::defaultScratch()
{
    QString caches = AppFolders::caches();
    if (caches.isEmpty())
        caches = QDir::tempPath();
    return caches + QStringLiteral("/downloads");
}

// Derived values

DownloadTask* DownloadManager::find(const QString& uuid)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const DownloadTask& t) { return t.uuid == uuid; });
    return it == list.end() ? nullptr : &*it;
}

std::optional<DownloadTask> DownloadManager::task(const QString& uuid) const
{
    for (const DownloadTask& t : list) {
        if (t.uuid == uuid)
            return t;
    }
    return std::nullopt;
}

bool DownloadManager::isReady(const QString& uuid) const
{
    const auto t = task(uuid);
    return t && t->state == DownloadState::Ready;
}

qint64 DownloadManager::activeCount() const
{
    return std::count_if(list.begin(), list.end(), [](const DownloadTask& t) { return isActive(t.state); });
}

qint64 DownloadManager::readyBytes() const
{
    qint64 sum = 0;
    for (const DownloadTask& t : list) {
        if (t.state == DownloadState::Ready)
            sum += t.bytes;
    }
    return sum;
}

QList<DownloadTask> DownloadManager::sorted(const std::function<bool(const DownloadTask&)>& keep,
                                            const std::function<bool(const DownloadTask&, const DownloadTask&)>& before) const
{
    QList<DownloadTask> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out), keep);
    std::stable_sort(out.begin(), out.end(), before);
    return out;
}

QList<DownloadTask> DownloadManager::queue() const
{
    return sorted([](const DownloadTask& t) { return isActive(t.state); }, byCreation);
}

QList<DownloadTask> DownloadManager::finished() const
{
    return sorted([](const DownloadTask& t) { return t.state == DownloadState::Ready; },
                  [](const DownloadTask& a, const DownloadTask& b) {
                      return a.finishedAt.value_or(a.createdAt) > b.finishedAt.value_or(b.createdAt);
                  });
}

QList<DownloadTask> DownloadManager::failed() const
{
    return sorted([](const DownloadTask& t) { return t.state == DownloadState::Failed; },
                  [](const DownloadTask& a, const DownloadTask& b) { return a.createdAt > b.createdAt; });
}

bool DownloadManager::anyQueuedOrDownloading() const
{
    return std::any_of(list.begin(), list.end(), [](const DownloadTask& t) {
        return t.state == DownloadState::Queued || t.state == DownloadState::Downloading;
    });
}

// Notifications, saving, the card

void DownloadManager::changed()
{
    emit tasksChanged();
}

void DownloadManager::setSpeed(double value)
{
    if (speed == value)
        return;
    speed = value;
    emit bytesPerSecondChanged();
}

void DownloadManager::persist()
{
    changed();
    if (saveTask)
        services.scheduler.cancel(*saveTask);
    refreshCard();
    const QList<DownloadTask> copy = list;
    const QString path = services.storePath;
    saveTask = services.scheduler.schedule(saveDelay, [this, copy, path] {
        saveTask.reset();
        JSONFile::save(DownloadTask::encode(copy), path);
    });
}

void DownloadManager::flush()
{
    if (!saveTask)
        return;
    services.scheduler.cancel(*saveTask);
    saveTask.reset();
    JSONFile::save(DownloadTask::encode(list), services.storePath);
}

void DownloadManager::refreshContinued()
{
    if (!runningLesson && !anyQueuedOrDownloading()) {
        services.continued.finish();
        return;
    }
    continuedRun.observe(list, speed);
    services.continued.keepAlive(continuedRun);
}

void DownloadManager::refreshCard()
{
    refreshContinued();
    if (auto summary = QueueSummary::of(list)) {
        const auto left = continuedRun.secondsLeft();
        summary->timeLeft = summary->paused || !left ? std::nullopt
                                                     : std::optional<QString>(ContinuedRun::duration(*left) + QStringLiteral(" left"));
        activity.show(*summary);
    } else {
        activity.finish();
    }
    if (trouble != activity.trouble()) {
        trouble = activity.trouble();
        emit activityTroubleChanged();
    }
}

void DownloadManager::startActivityNow()
{
    const auto summary = QueueSummary::of(list).value_or(
        QueueSummary{1, 42, 100, 12'000'000, QStringLiteral("Card check"), QStringLiteral("Live Activity"), false, std::nullopt});
    activity.show(summary);
    if (trouble != activity.trouble()) {
        trouble = activity.trouble();
        emit activityTroubleChanged();
    }
}

// Holds

void DownloadManager::renewLessonHold()
{
    if (services.continued.phase() != ContinuedProcessing::Phase::Running)
        lessonHold.renew(QStringLiteral("lesson"));
}

void DownloadManager::releaseHolds()
{
    mergeHold.release();
    lessonHold.release();
}

void DownloadManager::holdForMerge()
{
    if (mergeHold.holdsValidLease())
        return;
    lessonHold.release();
    mergeHold.renew(QStringLiteral("merge"));
}

// The pump and the runner

void DownloadManager::pump()
{
    reapRunners();
    if (!startsLessons)
        return;
    if (held) {
        services.journal.record(QStringLiteral("pump: held for the library move"));
        return;
    }
    if (!rootIsResolved) {
        services.journal.record(QStringLiteral("pump: library not resolved"));
        return;
    }
    if (!runner && !runningLesson) {
        bool repaired = false;
        for (DownloadTask& t : list) {
            if (t.state == DownloadState::Downloading || t.state == DownloadState::Remuxing) {
                t.state = DownloadState::Queued;
                services.journal.record(QStringLiteral("repair: %1 was left mid-lesson").arg(t.title));
                repaired = true;
            }
        }
        if (repaired)
            persist();
    }
    if (!runner && !anyQueuedOrDownloading()) {
        services.continued.finish();
    } else {
        refreshContinued();
        renewLessonHold();
    }
    if (runner)
        return;
    DownloadTask* next = nullptr;
    for (DownloadTask& t : list) {
        if (t.state == DownloadState::Queued && (!next || t.createdAt < next->createdAt))
            next = &t;
    }
    if (!next)
        return;
    services.journal.record(QStringLiteral("pump: start %1").arg(next->title));
    next->state = DownloadState::Downloading;
    runningLesson = next->uuid;
    sample.reset();
    attempt = QUuid::createUuid();
    lastProgressAt = services.clock.now();
    if (stalling != next->uuid) {
        stalling = next->uuid;
        stallRestarts = 0;
    }
    const DownloadTask started = *next;
    persist();
    startTicker();
    startRunner(started);
}

void DownloadManager::startRunner(const DownloadTask& task)
{
    runner = std::make_unique<Runner>();
    const DownloadRequest request = task.request();
    const QString uuid = task.uuid;
    const std::optional<QString> quality = task.quality;
    const QStringList priority = qualityPriority;
    const QUuid token = attempt;
    const QString scratch = services.scratch;
    const QString destination = root;
    SegmentDownloader& downloader = services.downloader;
    QPointer<DownloadManager> self(this);
    runner->thread = std::thread([=, &downloader, stop = runner->stop.get_token(), done = runner->done] {
        auto onProgress = [self, uuid](const SegmentDownloader::Progress& report) {
            QMetaObject::invokeMethod(
                self.data(),
                [self, report, uuid] {
                    if (self)
                        self->apply(report, uuid);
                },
                Qt::QueuedConnection);
        };
        auto outcome = downloader.download(request, quality, priority, scratch, destination, onProgress, stop);
        QMetaObject::invokeMethod(
            self.data(),
            [self, outcome = std::move(outcome), uuid, token] {
                if (!self)
                    return;
                if (const auto* placed = std::get_if<SegmentDownloader::Outcome>(&outcome)) {
                    self->finish(uuid, token, *placed);
                    return;
                }
                const auto& failure = std::get<SegmentDownloader::Failure>(outcome);
                self->interrupt(uuid, token, failure.cancelled() ? std::nullopt : std::optional<QString>(failure.description()));
            },
            Qt::QueuedConnection);
        done->store(true);
    });
}

void DownloadManager::stopRunner()
{
    if (!runner)
        return;
    // The fetch winds down on its own thread; its late outcome is dropped by the token or applied
    // as the rules say, and the thread is joined once it has ended.
    runner->stop.request_stop();
    retired.push_back(std::move(runner));
}

void DownloadManager::reapRunners()
{
    for (auto it = retired.begin(); it != retired.end();) {
        if ((*it)->done->load()) {
            (*it)->thread.join();
            it = retired.erase(it);
        } else {
            ++it;
        }
    }
}

void DownloadManager::apply(const SegmentDownloader::Progress& report, const QString& uuid)
{
    if (runningLesson != uuid)
        return;
    DownloadTask* t = find(uuid);
    if (!t || (t->state != DownloadState::Downloading && t->state != DownloadState::Remuxing))
        return;
    lastProgressAt = services.clock.now();
    t->segmentsDone = report.segmentsDone;
    t->segmentsTotal = report.segmentsTotal;
    t->bytes = report.bytes;
    t->state = report.phase == SegmentDownloader::Progress::Phase::Remuxing ? DownloadState::Remuxing : DownloadState::Downloading;
    updateSpeed(report.bytes);
    if (report.phase == SegmentDownloader::Progress::Phase::Remuxing)
        holdForMerge();
    else
        renewLessonHold();
    changed();
    refreshCard();
}

void DownloadManager::updateSpeed(qint64 bytes)
{
    const QDateTime now = services.clock.now();
    if (!sample) {
        sample = {now, bytes};
        return;
    }
    const double seconds = double(sample->first.msecsTo(now)) / 1000.0;
    if (seconds < 0.5)
        return;
    double rate = double(bytes - sample->second) / seconds;
    if (speed != 0)
        rate = 0.4 * rate + 0.6 * speed;
    setSpeed(rate);
    sample = {now, bytes};
}

void DownloadManager::endRun(const QString& uuid)
{
    if (runningLesson == uuid) {
        runningLesson.reset();
        stopRunner();
        setSpeed(0);
    }
    releaseHolds();
}

void DownloadManager::finish(const QString& uuid, const QUuid& token, const SegmentDownloader::Outcome& outcome)
{
    if (token != attempt)
        return;
    endRun(uuid);
    if (DownloadTask* t = find(uuid)) {
        t->state = DownloadState::Ready;
        t->actualQuality = outcome.qualityLabel;
        t->segmentsDone = outcome.segments;
        t->segmentsTotal = outcome.segments;
        t->bytes = outcome.bytes;
        t->path = outcome.path;
        t->finishedAt = services.clock.now();
        t->error.reset();
        services.journal.record(QStringLiteral("done %1").arg(t->title));
    }
    persist();
    if (onChange)
        onChange();
    pump();
}

void DownloadManager::interrupt(const QString& uuid, const QUuid& token, const std::optional<QString>& reason)
{
    if (token != attempt)
        return;
    endRun(uuid);
    if (DownloadTask* t = find(uuid); t && t->state != DownloadState::Paused) {
        t->state = reason ? DownloadState::Failed : DownloadState::Queued;
        t->error = reason;
        services.journal.record(QStringLiteral("stopped %1: %2").arg(t->title, reason.value_or(QStringLiteral("cancelled"))));
    }
    persist();
    pump();
}

// User actions

void DownloadManager::enqueue(const QList<DownloadRequest>& requests, const std::optional<QString>& quality)
{
    bool anything = false;
    for (const DownloadRequest& r : requests) {
        DownloadTask* t = find(r.uuid);
        if (!t) {
            list << DownloadTask::queued(r, quality, services.clock.now());
            anything = true;
        } else if (t->state == DownloadState::Failed || t->state == DownloadState::Cancelled) {
            t->state = DownloadState::Queued;
            t->error.reset();
            if (quality)
                t->quality = quality;
            t->segmentsDone = t->segmentsTotal = t->bytes = 0;
            anything = true;
        }
    }
    if (anything) {
        persist();
        pump();
    }
}

void DownloadManager::stopLesson(const QString& uuid)
{
    if (runningLesson == uuid) {
        stopRunner();
        runningLesson.reset();
        releaseHolds();
    }
    services.transfer.cancelLesson(uuid);
}

void DownloadManager::pause(const QString& uuid)
{
    stopLesson(uuid);
    if (DownloadTask* t = find(uuid)) {
        if (t->state == DownloadState::Queued || t->state == DownloadState::Downloading || t->state == DownloadState::Remuxing)
            t->state = DownloadState::Paused;
        persist();
        pump();
    }
}

void DownloadManager::resume(const QString& uuid)
{
    DownloadTask* t = find(uuid);
    if (!t || (t->state != DownloadState::Paused && t->state != DownloadState::Failed))
        return;
    t->state = DownloadState::Queued;
    t->error.reset();
    persist();
    pump();
}

void DownloadManager::retry(const QString& uuid)
{
    DownloadTask* t = find(uuid);
    if (!t)
        return;
    t->state = DownloadState::Queued;
    t->error.reset();
    t->segmentsDone = t->segmentsTotal = t->bytes = 0;
    persist();
    pump();
}

void DownloadManager::cancel(const QString& uuid)
{
    stopLesson(uuid);
    list.removeIf([&](const DownloadTask& t) { return t.uuid == uuid; });
    QDir(services.scratch + QLatin1Char('/') + uuid).removeRecursively();
    persist();
    pump();
}

void DownloadManager::removeFile(const QString& uuid)
{
    if (const DownloadTask* t = find(uuid); t && t->path)
        QFile::remove(*t->path);
    list.removeIf([&](const DownloadTask& t) { return t.uuid == uuid; });
    persist();
    if (onChange)
        onChange();
}

void DownloadManager::clearFinished()
{
    list.removeIf([](const DownloadTask& t) { return t.state == DownloadState::Ready; });
    persist();
}

void DownloadManager::relocate(const QString& from, const QString& to)
{
    QString prefix = QDir::cleanPath(from);
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    bool any = false;
    for (DownloadTask& t : list) {
        if (t.state != DownloadState::Ready || !t.path || !t.path->startsWith(prefix))
            continue;
        const QString moved = QDir(to).filePath(t.path->mid(prefix.size()));
        if (QFileInfo::exists(moved)) {
            t.path = moved;
            any = true;
        }
    }
    if (any)
        persist();
}

void DownloadManager::wake()
{
    if (!rootIsResolved) {
        QSettings defaults(services.defaultsPath, QSettings::IniFormat);
        if (const auto resolved = LibraryRoot::resolve(defaults, ownRoot)) {
            // Desktop folders need no access to be started or stopped: adopting is remembering.
            adopted = resolved;
            root = resolved->url;
            rootIsResolved = true;
            pump();
        }
    }
    services.journal.record(rootIsResolved ? QStringLiteral("wake: library known") : QStringLiteral("wake: library unresolved"));
    recoverIfStalled();
    pump();
    refreshCard();
}

void DownloadManager::transferWentIdle()
{
    if (!runner)
        return;
    if (anyQueuedOrDownloading()) {
        if (services.continued.phase() != ContinuedProcessing::Phase::Running && !lessonHold.holdsValidLease() &&
            !mergeHold.holdsValidLease()) {
            services.journal.record(QStringLiteral("batch idle: lease taken"));
            lessonHold.renew(QStringLiteral("lesson"));
        }
    } else {
        services.journal.record(QStringLiteral("batch idle: nothing left to continue"));
    }
}

void DownloadManager::continuedWasTakenAway()
{
    if (runningLesson || anyQueuedOrDownloading())
        renewLessonHold();
    refreshCard();
}

// Library moves

void DownloadManager::holdForMove(std::function<void()> ready)
{
    held = true;
    if (!runningLesson) {
        ready();
        return;
    }
    services.scheduler.schedule(moveCheckEvery, [self = QPointer<DownloadManager>(this), ready = std::move(ready)]() mutable {
        if (self && self->runningLesson)
            self->holdForMove(std::move(ready));
        else
            ready();
    });
}

void DownloadManager::resumeAfterMove(const QString& from, const QString& to, const QString& newRoot)
{
    relocate(from, to);
    root = newRoot;
    rootIsResolved = true;
    pump();
    held = false;
    pump();
}

// The stall watchdog

void DownloadManager::startTicker()
{
    if (ticker)
        return;
    ticker = services.scheduler.schedule(checkEvery, [this] { tick(); });
}

void DownloadManager::tick()
{
    ticker.reset();
    if (!runner)
        return;
    recoverIfStalled();
    if (runner && !ticker)
        ticker = services.scheduler.schedule(checkEvery, [this] { tick(); });
}

void DownloadManager::recoverIfStalled()
{
    if (!runningLesson || !runner || !lastProgressAt)
        return;
    const DownloadTask* t = find(*runningLesson);
    const auto limit = t && t->state == DownloadState::Remuxing ? joinSilenceLimit : fetchSilenceLimit;
    const qint64 silentMs = lastProgressAt->msecsTo(services.clock.now());
    if (silentMs <= std::chrono::milliseconds(limit).count())
        return;
    const qint64 seconds = silentMs / 1000;
    const bool restarting = stallRestarts < restartsBeforeGivingUp;
    services.journal.record(
        QStringLiteral("stall %1: %2").arg(t ? t->title : *runningLesson, LessonStall::sentence(seconds, restarting)));
    stopWaiting(*runningLesson, seconds, stallRestarts > 1);
}

void DownloadManager::stopWaiting(const QString& uuid, qint64 seconds, bool givingUp)
{
    attempt = QUuid::createUuid();
    stopRunner();
    runningLesson.reset();
    sample.reset();
    setSpeed(0);
    releaseHolds();
    services.transfer.cancelLesson(uuid);
    if (!givingUp)
        ++stallRestarts;
    if (DownloadTask* t = find(uuid); t && t->state != DownloadState::Paused) {
        if (givingUp) {
            t->state = DownloadState::Failed;
            t->error = LessonStall::failure(seconds);
        } else {
            t->state = DownloadState::Queued;
            t->error.reset();
        }
    }
    persist();
    pump();
}

} // namespace orvelle
