#include "DownloadManager.h"

#include "background/SystemAssertions.h"
#include "library/LibraryStore.h"
#include "platform/AppFolders.h"
#include "platform/FileTrash.h"
#include "platform/JSONFile.h"
#include "platform/Logging.h"
#include "platform/QtScheduler.h"
#include "TransferWatchdog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <iterator>

namespace orvelle {

namespace {

// What instance() returns: null until a manager is built and again once the latest one is
// destroyed.
DownloadManager* current = nullptr;

bool byCreation(const DownloadTask& a, const DownloadTask& b)
{
    return a.createdAt < b.createdAt;
}

// The library move a process began and did not finish, as the user defaults keep it.
std::optional<DownloadTask::UnfinishedMove> unfinishedMove(const QString& defaultsPath, const QString& ownRoot)
{
    QSettings defaults(defaultsPath, QSettings::IniFormat);
    const QString from = defaults.value(LibraryStore::movingFromKey()).toString();
    if (from.isEmpty())
        return std::nullopt;
    const auto to = LibraryRoot::resolve(defaults, ownRoot);
    return to ? std::optional<DownloadTask::UnfinishedMove>({from, to->url}) : std::nullopt;
}

} // namespace

DownloadManager::DownloadManager(const QString& root, bool resolved, Services s, QObject* parent)
    : QObject(parent), libraryFolder(root), folderResolved(resolved), services(std::move(s)), speed(services.clock), ownRoot(root),
      runner(services.downloader), saver(services.scheduler, saveDelay), watchdog(services.clock, services.scheduler),
      mergeHold(BackgroundHold::standardRetry, services.clock,
                [this](const QString& name, bool journalRefusal) {
                    return BackgroundLease::request(name, services.assertions, services.journal, services.clock, journalRefusal);
                }),
      lessonHold(BackgroundHold::standardRetry, services.clock, [this](const QString& name, bool journalRefusal) {
          return BackgroundLease::request(name, services.assertions, services.journal, services.clock, journalRefusal);
      })
{
    current = this;
    QDir().mkpath(services.scratch);
    list = DownloadTask::readQueue(services.storePath, unfinishedMove(services.defaultsPath, ownRoot));
    adoptPlaced();
    runner.onProgress = [this](const QString& uuid, const QUuid& token, const SegmentDownloader::Progress& report) {
        progressed(uuid, token, report);
    };
    runner.onResult = [this](const QString& uuid, const QUuid& token, const LessonRunner::Result& result) {
        returned(uuid, token, result);
    };
    // A stopped fetch has returned: the lesson waiting for it may start now.
    runner.onIdle = [this] { pump(); };
    QPointer<DownloadManager> self(this);
    services.continued.onExpire = [self] {
        if (self)
            self->continuedWasTakenAway();
    };
    services.continued.onStateChange = [self] {
        if (self)
            self->refreshSummary();
    };
}

void DownloadManager::adoptPlaced()
{
    // Lessons an earlier process placed but did not record before it ended (killed, logged out).
    QStringList adopted;
    for (DownloadTask& t : list) {
        if (t.state == DownloadState::Ready)
            continue;
        const auto placed = SegmentDownloader::placedEarlier(services.scratch + QLatin1Char('/') + t.uuid);
        if (!placed)
            continue;
        t.state = DownloadState::Ready;
        t.actualQuality = placed->qualityLabel;
        t.segmentsDone = t.segmentsTotal = placed->segments;
        t.bytes = placed->bytes;
        t.path = placed->path;
        t.finishedAt = services.clock.now();
        t.error.reset();
        services.journal.record(QStringLiteral("done %1 (placed before the last process ended)").arg(t.title), lcDownloads());
        adopted << t.uuid;
    }
    if (adopted.isEmpty())
        return;
    if (!JSONFile::save(DownloadTask::encode(list), services.storePath))
        return; // the notes stay: the next start tries again
    for (const QString& uuid : adopted)
        SegmentDownloader::release(services.scratch, uuid);
}

DownloadManager::~DownloadManager()
{
    if (current == this)
        current = nullptr;
    services.continued.onExpire = nullptr;
    services.continued.onStateChange = nullptr;
    // The process ends: nothing new starts, and a lesson placed while its fetch winds down is
    // still marked ready before the queue file is written for the last time.
    starts = false;
    disconnect(this, &DownloadManager::libraryChanged, nullptr, nullptr);
    runner.shutdown();
    flush();
}

void DownloadManager::setLibrary(const QString& root, bool resolved)
{
    libraryFolder = root;
    folderResolved = resolved;
    pump();
}

void DownloadManager::setHeld(bool on)
{
    heldForMove = on;
    if (!on)
        pump();
}

DownloadManager* DownloadManager::instance()
{
    return current;
}

void DownloadManager::listenTo(BackgroundTransfer& transfer, BackgroundJournal& journal)
{
    transfer.setOnUnattendedPart([&journal] {
        journal.record(QStringLiteral("part landed with nobody waiting"), lcDownloads());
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

DownloadManager::Services DownloadManager::processServices(const QueueOwner& owner, SegmentDownloader& downloader)
{
    return {SystemClock::shared(),
            QtScheduler::main(),
            BackgroundJournal::shared(),
            BackgroundTransfer::shared(owner),
            downloader,
            ContinuedProcessing::shared(),
            SystemAssertions::shared(),
            defaultStorePath(),
            defaultScratch(),
            AppFolders::userDefaults()};
}

QString DownloadManager::defaultStorePath()
{
    return JSONFile::directory() + QStringLiteral("/downloads.json");
}

QString DownloadManager::defaultScratch()
{
    QString caches = AppFolders::caches();
    // Without a known caches folder the job folders go under the system's temporary folder.
    if (caches.isEmpty())
        caches = QDir::tempPath();
    return caches + QStringLiteral("/downloads");
}

// Derived values

DownloadTask* DownloadManager::find(const QString& uuid)
{
    // The pointer leads into the list's own storage. Adding or removing tasks can invalidate it,
    // so look the task up again after such a change.
    const auto it = std::find_if(list.begin(), list.end(), [&](const DownloadTask& t) { return t.uuid == uuid; });
    return it == list.end() ? nullptr : &*it;
}

// Returns a copy, which stays valid whatever happens to the list afterwards.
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

qint64 DownloadManager::activeCount(const QList<DownloadTask>& tasks)
{
    return std::count_if(tasks.begin(), tasks.end(), [](const DownloadTask& t) { return isActive(t.state); });
}

// Bytes of unfinished tasks are left out: ready tasks of 300 and 200 with a running one at 50 give
// 500.
qint64 DownloadManager::readyBytes(const QList<DownloadTask>& tasks)
{
    qint64 sum = 0;
    for (const DownloadTask& t : tasks) {
        if (t.state == DownloadState::Ready)
            sum += t.bytes;
    }
    return sum;
}

namespace {

// Works on a copy and leaves the given list alone. The stable sort keeps tasks that compare equal
// in list order, such as several added with the same creation time.
QList<DownloadTask> sorted(const QList<DownloadTask>& tasks, const std::function<bool(const DownloadTask&)>& keep,
                           const std::function<bool(const DownloadTask&, const DownloadTask&)>& before)
{
    QList<DownloadTask> out;
    std::copy_if(tasks.begin(), tasks.end(), std::back_inserter(out), keep);
    std::stable_sort(out.begin(), out.end(), before);
    return out;
}

} // namespace

QList<DownloadTask> DownloadManager::queue(const QList<DownloadTask>& tasks)
{
    return sorted(
        tasks, [](const DownloadTask& t) { return isActive(t.state); }, byCreation);
}

QList<DownloadTask> DownloadManager::finished(const QList<DownloadTask>& tasks)
{
    // A ready task without a finishing time is placed by its creation time instead.
    return sorted(
        tasks, [](const DownloadTask& t) { return t.state == DownloadState::Ready; },
        [](const DownloadTask& a, const DownloadTask& b) {
            return a.finishedAt.value_or(a.createdAt) > b.finishedAt.value_or(b.createdAt);
        });
}

QList<DownloadTask> DownloadManager::failed(const QList<DownloadTask>& tasks)
{
    return sorted(
        tasks, [](const DownloadTask& t) { return t.state == DownloadState::Failed; },
        [](const DownloadTask& a, const DownloadTask& b) { return a.createdAt > b.createdAt; });
}

// Remuxing does not count here. While the last lesson is merged this is false, which is why
// callers also look at runningLesson or the runner.
bool DownloadManager::anyQueuedOrDownloading() const
{
    return std::any_of(list.begin(), list.end(),
                       [](const DownloadTask& t) { return t.state == DownloadState::Queued || t.state == DownloadState::Downloading; });
}

// Notifications, saving, the card

void DownloadManager::changed()
{
    emit tasksChanged();
}

void DownloadManager::setSpeedZero()
{
    if (speed.reset())
        emit bytesPerSecondChanged();
}

void DownloadManager::persist()
{
    changed();
    refreshSummary();
    saver.request([this, copy = list] { JSONFile::save(DownloadTask::encode(copy), services.storePath); });
}

void DownloadManager::flush()
{
    if (!saver.pending())
        return;
    // Replaces the waiting snapshot by the list as it is now, since apply() updates counts without
    // asking for a save. When nothing is pending, such counts alone cause no write.
    saver.request([this] { JSONFile::save(DownloadTask::encode(list), services.storePath); });
    saver.flush();
}

void DownloadManager::refreshContinued()
{
    // The test of runningLesson keeps the background run alive during a merge, when no task may be
    // queued or downloading.
    if (!runningLesson && !anyQueuedOrDownloading()) {
        services.continued.finish();
        return;
    }
    continuedRun.observe(DownloadTask::forContinuedRun(list), speed.bytesPerSecond());
    services.continued.keepAlive(continuedRun);
}

void DownloadManager::refreshSummary()
{
    refreshContinued();
    published = QueueSummary::of(list);
    if (published) {
        const auto left = continuedRun.secondsLeft();
        published->timeLeft = published->paused || !left ? std::nullopt : std::optional<QString>(ContinuedRun::timeLeft(*left));
    }
    emit summaryChanged();
}

// Holds

void DownloadManager::renewLessonHold()
{
    // Running continued processing already keeps the process going, so no lease is asked for
    // beside it.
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
    // Called for each merge report, so a lease that is still valid is kept. Otherwise the lesson's
    // hold is given back before one for the merge is requested.
    if (mergeHold.holdsValidLease())
        return;
    lessonHold.release();
    mergeHold.renew(QStringLiteral("merge"));
}

// The pump and the runner

void DownloadManager::pump()
{
    if (!starts)
        return;
    if (heldForMove) {
        services.journal.record(QStringLiteral("pump: held for the library move"), lcDownloads());
        return;
    }
    if (!folderResolved) {
        services.journal.record(QStringLiteral("pump: library not resolved"), lcDownloads());
        return;
    }
    if (!runner.current() && !runningLesson) {
        bool repaired = false;
        for (DownloadTask& t : list) {
            if (t.state == DownloadState::Downloading || t.state == DownloadState::Remuxing) {
                t.state = DownloadState::Queued;
                services.journal.record(QStringLiteral("repair: %1 was left mid-lesson").arg(t.title), lcDownloads());
                repaired = true;
            }
        }
        if (repaired)
            persist();
    }
    if (!runner.current() && !anyQueuedOrDownloading()) {
        services.continued.finish();
    } else {
        refreshContinued();
        renewLessonHold();
    }
    // One fetch at a time: a stopped one still winding down (joining, say) is waited for, and the
    // runner's idle call pumps again once it has returned.
    if (runner.busy())
        return;
    DownloadTask* next = nullptr;
    for (DownloadTask& t : list) {
        if (t.state == DownloadState::Queued && (!next || t.createdAt < next->createdAt))
            next = &t;
    }
    if (!next)
        return;
    services.journal.record(QStringLiteral("pump: start %1").arg(next->title), lcDownloads());
    next->state = DownloadState::Downloading;
    runningLesson = next->uuid;
    speed.restartSample();
    attempt = QUuid::createUuid();
    watchdog.started(next->uuid);
    const DownloadTask started = *next;
    persist();
    // The task is on the disk before its job folder is: a lesson that an attempt placed just
    // before a kill is then adopted by the next start instead of lying in the library unlisted.
    flush();
    watchdog.startTicker([this] { return runner.current(); }, [this] { recoverIfStalled(); });
    startRunner(started);
}

void DownloadManager::startRunner(const DownloadTask& task)
{
    runner.start({task.request(), task.quality, priority, services.scratch, libraryFolder, attempt});
}

void DownloadManager::progressed(const QString& uuid, const QUuid& token, const SegmentDownloader::Progress& report)
{
    // A fetch that was replaced (paused, restarted after a stall) may still report while it winds
    // down: it must not keep the new one's stall clock quiet or overwrite its counts.
    if (token == attempt)
        apply(report, uuid);
}

void DownloadManager::apply(const SegmentDownloader::Progress& report, const QString& uuid)
{
    if (runningLesson != uuid)
        return;
    DownloadTask* t = find(uuid);
    if (!t || (t->state != DownloadState::Downloading && t->state != DownloadState::Remuxing))
        return;
    watchdog.progressed();
    t->segmentsDone = report.segmentsDone;
    t->segmentsTotal = report.segmentsTotal;
    t->bytes = report.bytes;
    t->state = report.phase == SegmentDownloader::Progress::Phase::Remuxing ? DownloadState::Remuxing : DownloadState::Downloading;
    if (speed.add(report.bytes))
        emit bytesPerSecondChanged();
    if (report.phase == SegmentDownloader::Progress::Phase::Remuxing)
        holdForMerge();
    else
        renewLessonHold();
    // Progress changes one row, several times a second: the lists update that row alone.
    emit taskChanged(int(t - list.data()));
    refreshSummary();
}

void DownloadManager::returned(const QString& uuid, const QUuid& token, const LessonRunner::Result& result)
{
    // Cancelled or removed while its fetch wound down: whatever the fetch wrote meanwhile goes.
    if (!find(uuid))
        removeJobFolder(uuid);
    if (const auto* placed = std::get_if<SegmentDownloader::Outcome>(&result)) {
        finish(uuid, token, *placed);
        return;
    }
    const auto& failure = std::get<SegmentDownloader::Failure>(result);
    // A cancelled fetch has no reason to give and sends its task back to the queue; any other
    // failure carries its description and marks the task failed.
    interrupt(uuid, token, failure.cancelled() ? std::nullopt : std::optional<QString>(failure.description()));
}

void DownloadManager::removeJobFolder(const QString& uuid)
{
    // Held for the whole removal, so that code working in the job folders under the same lock
    // cannot run in between. A folder that does not exist is no error.
    std::lock_guard guard(BackgroundSegment::jobFolderLock());
    QDir(services.scratch + QLatin1Char('/') + uuid).removeRecursively();
}

void DownloadManager::endRun()
{
    // Cleared first, so that late reports no longer count as the running lesson's. The task's
    // state and attempt are left to the caller: finish() sets Ready, pause() sets Paused.
    runningLesson.reset();
    runner.stop();
    setSpeedZero();
    releaseHolds();
}

void DownloadManager::finish(const QString& uuid, const QUuid& token, const SegmentDownloader::Outcome& outcome)
{
    // A placed lesson is in the library whichever fetch placed it, so its task is marked ready even
    // when that fetch had been replaced meanwhile (a stall restart that came too late to stop it).
    if (token == attempt && runningLesson == uuid)
        endRun();
    DownloadTask* t = find(uuid);
    if (token != attempt && !t)
        return;
    if (t) {
        t->state = DownloadState::Ready;
        t->actualQuality = outcome.qualityLabel;
        t->segmentsDone = outcome.segments;
        t->segmentsTotal = outcome.segments;
        t->bytes = outcome.bytes;
        t->path = outcome.path;
        t->finishedAt = services.clock.now();
        t->error.reset();
        services.journal.record(QStringLiteral("done %1").arg(t->title), lcDownloads());
    }
    persist();
    // Ready is on the disk before the job folder (and its note of where the lesson went) goes.
    flush();
    SegmentDownloader::release(services.scratch, uuid);
    emit libraryChanged();
    pump();
}

void DownloadManager::interrupt(const QString& uuid, const QUuid& token, const std::optional<QString>& reason)
{
    if (token != attempt)
        return;
    if (runningLesson == uuid)
        endRun();
    else
        releaseHolds();
    if (DownloadTask* t = find(uuid); t && t->state != DownloadState::Paused) {
        t->state = reason ? DownloadState::Failed : DownloadState::Queued;
        t->error = reason;
        services.journal.record(QStringLiteral("stopped %1: %2").arg(t->title, reason.value_or(QStringLiteral("cancelled"))),
                                lcDownloads());
    }
    persist();
    pump();
}

// User actions

void DownloadManager::enqueue(const QList<DownloadRequest>& requests, const std::optional<QString>& quality)
{
    bool anything = false;
    for (const DownloadRequest& r : requests) {
        // Looked up anew for each request, since appending can move the list's storage. A lesson
        // named twice in one call is found the second time, already queued, and is not added
        // again.
        DownloadTask* t = find(r.uuid);
        if (!t) {
            list << DownloadTask::queued(r, quality, services.clock.now());
            anything = true;
        } else if (t->state == DownloadState::Failed || t->state == DownloadState::Cancelled) {
            // The creation time stays, so the task returns to its old place: one created at 9:00
            // that failed goes before one created at 10:00.
            t->state = DownloadState::Queued;
            t->error.reset();
            if (quality)
                t->quality = quality;
            t->segmentsDone = t->segmentsTotal = t->bytes = 0;
            anything = true;
        }
    }
    // If each lesson was already there and neither failed nor cancelled, nothing is saved or
    // started.
    if (anything) {
        persist();
        pump();
    }
}

void DownloadManager::stopLesson(const QString& uuid)
{
    if (runningLesson == uuid)
        endRun();
    services.transfer.cancelLesson(uuid);
}

void DownloadManager::pause(const QString& uuid)
{
    // Stopped before the state is set, so pump() below finds no running lesson and waits until the
    // runner is free.
    stopLesson(uuid);
    if (DownloadTask* t = find(uuid)) {
        // A task that is ready or failed keeps its state.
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
    // The counts are kept, unlike in retry(), so the task shows its earlier progress until the
    // first new report.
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
    // Starts the display from nothing again. The creation time is unchanged, so the task keeps its
    // place in the queue.
    t->segmentsDone = t->segmentsTotal = t->bytes = 0;
    persist();
    pump();
}

DownloadManager::Performed DownloadManager::perform(QueueAction action, const QString& uuid)
{
    const DownloadTask* t = find(uuid);
    if (!t || !QueueActions::allows(t->state, action))
        return {};
    switch (action) {
    case QueueAction::Pause:
        pause(uuid);
        break;
    case QueueAction::Resume:
        resume(uuid);
        break;
    case QueueAction::Retry:
        retry(uuid);
        break;
    case QueueAction::Cancel:
        cancel(uuid);
        break;
    case QueueAction::Remove:
        return {true, removeFile(uuid)};
    case QueueAction::Play:
        return {};
    }
    return {true, std::nullopt};
}

void DownloadManager::cancel(const QString& uuid)
{
    stopLesson(uuid);
    list.removeIf([&](const DownloadTask& t) { return t.uuid == uuid; });
    // The stopped fetch may still write here while it winds down. As the task has left the list,
    // returned() then removes the folder a second time.
    removeJobFolder(uuid);
    persist();
    pump();
}

std::optional<QString> DownloadManager::removeFile(const QString& uuid)
{
    std::optional<QString> trashed;
    if (const DownloadTask* t = find(uuid); t && t->path) {
        trashed = FileTrash::discard(*t->path).trashed; // the Trash, from where the file manager brings it back
    } else if (t) {
        // Not finished: what was fetched of it goes too.
        stopLesson(uuid);
        removeJobFolder(uuid);
    }
    list.removeIf([&](const DownloadTask& t) { return t.uuid == uuid; });
    persist();
    emit libraryChanged();
    return trashed;
}

void DownloadManager::clearFinished()
{
    // Only the records go; the lesson files stay on disk.
    list.removeIf([](const DownloadTask& t) { return t.state == DownloadState::Ready; });
    persist();
}

QList<DownloadTask> DownloadManager::forgetLesson(const std::optional<QString>& itemId, const QString& path)
{
    const QString file = QDir::cleanPath(path);
    auto forgotten = [&](const DownloadTask& t) {
        if (t.state == DownloadState::Ready && t.path && QDir::cleanPath(*t.path) == file)
            return true;
        return itemId && t.uuid == *itemId && (t.state == DownloadState::Ready || t.state == DownloadState::Failed);
    };
    QList<DownloadTask> gone;
    for (const DownloadTask& t : std::as_const(list))
        if (forgotten(t))
            gone << t;
    if (!gone.isEmpty()) {
        list.removeIf(forgotten);
        persist();
    }
    return gone;
}

void DownloadManager::restoreRecords(const QList<DownloadTask>& records)
{
    bool back = false;
    for (const DownloadTask& record : records) {
        if (find(record.uuid))
            continue;
        list << record;
        back = true;
    }
    if (!back)
        return;
    persist();
    emit libraryChanged();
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
        // Only a lesson the move carried: one it left behind (a clash, a failure) keeps its record,
        // so a later Delete never removes the user's other file of that name in the new folder.
        const QFileInfo there(moved);
        const bool carried =
            !QFileInfo::exists(*t.path) && there.isFile() && !there.isSymLink() && (t.bytes < 1 || there.size() == t.bytes);
        if (carried) {
            t.path = moved;
            any = true;
        }
    }
    // Saved at once: the move is forgotten as soon as this returns.
    if (any) {
        persist();
        flush();
    }
}

void DownloadManager::wake()
{
    // Woken often (each time the window is shown or hidden): the journal hears of it only when it
    // started or restarted a lesson.
    const QUuid before = attempt;
    if (!folderResolved) {
        QSettings defaults(services.defaultsPath, QSettings::IniFormat);
        if (const auto resolved = LibraryRoot::resolve(defaults, ownRoot)) {
            // Desktop folders need no access to be started or stopped: adopting is remembering.
            adopted = resolved;
            libraryFolder = resolved->url;
            folderResolved = true;
            pump();
        }
    }
    recoverIfStalled();
    pump();
    refreshSummary();
    if (attempt != before)
        services.journal.record(folderResolved ? QStringLiteral("wake: library known") : QStringLiteral("wake: library unresolved"),
                                lcDownloads());
}

void DownloadManager::transferWentIdle()
{
    if (!runner.current())
        return;
    if (anyQueuedOrDownloading()) {
        if (services.continued.phase() != ContinuedProcessing::Phase::Running && !lessonHold.holdsValidLease() &&
            !mergeHold.holdsValidLease()) {
            services.journal.record(QStringLiteral("batch idle: lease taken"), lcDownloads());
            lessonHold.renew(QStringLiteral("lesson"));
        }
    } else {
        services.journal.record(QStringLiteral("batch idle: nothing left to continue"), lcDownloads());
    }
}

void DownloadManager::continuedWasTakenAway()
{
    if (runningLesson || anyQueuedOrDownloading())
        renewLessonHold();
    refreshSummary();
}

// Library moves

void DownloadManager::holdForMove(std::function<void()> ready)
{
    heldForMove = true;
    // Not only the running lesson: a stopped fetch still joining could place its file in the old
    // folder after the move began.
    if (!runningLesson && !runner.busy()) {
        ready();
        return;
    }
    services.scheduler.schedule(moveCheckEvery, [self = QPointer<DownloadManager>(this), ready = std::move(ready)]() mutable {
        if (self && (self->runningLesson || self->runner.busy()))
            self->holdForMove(std::move(ready));
        else
            ready();
    });
}

void DownloadManager::resumeAfterMove(const QString& from, const QString& to, const QString& newRoot)
{
    relocate(from, to);
    libraryFolder = newRoot;
    folderResolved = true;
    pump();
    heldForMove = false;
    pump();
}

// The stall watchdog

void DownloadManager::recoverIfStalled()
{
    if (!runningLesson || !runner.current())
        return;
    const DownloadTask* t = find(*runningLesson);
    const auto stall = watchdog.stalled(t && t->state == DownloadState::Remuxing);
    if (!stall)
        return;
    services.journal.record(
        QStringLiteral("stall %1: %2").arg(t ? t->title : *runningLesson, LessonStall::sentence(stall->seconds, !stall->givingUp)),
        lcDownloads());
    stopWaiting(*runningLesson, stall->seconds, stall->givingUp);
}

void DownloadManager::stopWaiting(const QString& uuid, qint64 seconds, bool givingUp)
{
    // Renewed before the fetch is stopped, so interrupt() drops the failure it returns later. A
    // file it still manages to place is accepted by finish().
    attempt = QUuid::createUuid();
    endRun();
    services.transfer.cancelLesson(uuid);
    if (!givingUp)
        watchdog.restarted();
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

#include "moc_DownloadManager.cpp"
