#pragma once

#include "background/BackgroundHold.h"
#include "background/ContinuedProcessing.h"
#include "background/ContinuedRun.h"
#include "background/QueueOwner.h"
#include "DebouncedSave.h"
#include "DownloadTask.h"
#include "LessonRunner.h"
#include "library/LibraryRoot.h"
#include "platform/Scheduler.h"
#include "QueueAction.h"
#include "SegmentDownloader.h"
#include "SpeedMeter.h"
#include "StallWatchdog.h"

#include <QDateTime>
#include <QObject>
#include <QSettings>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvelle {

// Owns the download queue and drives it on the main thread: lessons start one at a time, oldest
// request first, on the lesson runner (the segment downloader on a thread of its own); progress,
// results and the user's actions are applied here and the queue file is saved 0.3 s after each
// change. Around that it keeps the download card, the background-time holds and the stall watchdog.
class DownloadManager : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds saveDelay{300};

    // What the manager runs on; the app and the command line pass the real ones, tests their own.
    struct Services
    {
        const Clock& clock;
        Scheduler& scheduler;
        BackgroundJournal& journal;
        BackgroundTransfer& transfer;
        SegmentDownloader& downloader;
        ContinuedProcessing& continued;
        BackgroundAssertions& assertions;
        QString storePath;    // the queue file
        QString scratch;      // root of the job folders
        QString defaultsPath; // the user defaults the library root is resolved from
    };

    // Downloads into `root`, known for sure when `resolved` (see setLibrary); starts nothing yet.
    DownloadManager(const QString& root, bool resolved, Services services, QObject* parent = nullptr);
    // The services of a process that runs the queue: system clock, main-thread scheduler, the
    // shared journal, transfers and continued processing, logind assertions, the default files.
    // Only the queue's owner gets them: they include the process's transfers.
    static Services processServices(const QueueOwner& owner, SegmentDownloader& downloader);
    ~DownloadManager() override;
    // The one manager of this process, once created.
    static DownloadManager* instance();
    // The transfer service's two callbacks, for the whole process: a part that landed with nobody
    // waiting journals and wakes the manager; the end of the last transfer tells it. Either reaches
    // the manager of the moment on the main thread, so they can be set before it exists.
    static void listenTo(BackgroundTransfer& transfer, BackgroundJournal& journal);
    // The queue file in the app's data folder, and the root of the job folders in its caches.
    static QString defaultStorePath();
    static QString defaultScratch();

    // Observable, on the main thread.
    [[nodiscard]] const QList<DownloadTask>& tasks() const { return list; }
    [[nodiscard]] double bytesPerSecond() const { return speed.bytesPerSecond(); }
    // The queue as the download card and the task bar show it, with the time left; none while
    // nothing is queued or running.
    [[nodiscard]] const std::optional<QueueSummary>& summary() const { return published; }

    // The library lessons are placed into, and whether it is known for sure (a saved library on
    // a drive not mounted is not: nothing is downloaded into its stand-in). Pumps the queue.
    void setLibrary(const QString& root, bool resolved);
    [[nodiscard]] const QString& library() const { return libraryFolder; }
    void setQualityPriority(const QStringList& labels) { priority = labels; }
    [[nodiscard]] const QStringList& qualityPriority() const { return priority; }
    // Off in a process that only steers the queue file: nothing starts, nothing is journalled.
    void setStartsLessons(bool on) { starts = on; }
    // Held, nothing starts (a library move); let go, the queue is pumped.
    void setHeld(bool on);
    [[nodiscard]] const std::optional<QString>& running() const { return runningLesson; }

    [[nodiscard]] std::optional<DownloadTask> task(const QString& uuid) const;
    [[nodiscard]] bool isReady(const QString& uuid) const;
    [[nodiscard]] qint64 activeCount() const { return activeCount(list); }
    [[nodiscard]] qint64 readyBytes() const { return readyBytes(list); }
    // Active tasks oldest first; finished and failed ones newest first.
    [[nodiscard]] QList<DownloadTask> queue() const { return queue(list); }
    [[nodiscard]] QList<DownloadTask> finished() const { return finished(list); }
    [[nodiscard]] QList<DownloadTask> failed() const { return failed(list); }
    // The same, of a queue read from its file (another process's).
    [[nodiscard]] static qint64 activeCount(const QList<DownloadTask>& tasks);
    [[nodiscard]] static qint64 readyBytes(const QList<DownloadTask>& tasks);
    [[nodiscard]] static QList<DownloadTask> queue(const QList<DownloadTask>& tasks);
    [[nodiscard]] static QList<DownloadTask> finished(const QList<DownloadTask>& tasks);
    [[nodiscard]] static QList<DownloadTask> failed(const QList<DownloadTask>& tasks);

    void enqueue(const QList<DownloadRequest>& requests, const std::optional<QString>& quality = std::nullopt);
    void pause(const QString& uuid);
    void resume(const QString& uuid);
    void retry(const QString& uuid);
    void cancel(const QString& uuid);
    // A finished lesson's file goes to the Trash (where it went, when it did), an unfinished
    // one's parts are removed; its record leaves the queue.
    std::optional<QString> removeFile(const QString& uuid);
    void clearFinished();
    struct Performed
    {
        bool done = false;
        std::optional<QString> trashed; // Remove: where the placed file went in the Trash
    };
    // Does `action` to the lesson `uuid` when the queue has it and its state allows it (the
    // table of QueueActions); Play is the screens' own and is not done here.
    Performed perform(QueueAction action, const QString& uuid);
    // A library lesson was deleted by the user: the records that led to its file (finished with
    // that path, or finished or failed under its catalogue identifier) go, and the queue is saved.
    // Queued and running records stay: the user asked for them again. The records that went.
    QList<DownloadTask> forgetLesson(const std::optional<QString>& itemId, const QString& path);
    // A deleted lesson came back from the Trash: the records that went with it return to the
    // list, each unless one of its identifier is there again (the lesson was queued meanwhile).
    void restoreRecords(const QList<DownloadTask>& records);
    void relocate(const QString& from, const QString& to);
    void wake();
    void transferWentIdle();
    void continuedWasTakenAway();
    void pump();
    void recoverIfStalled();
    // Writes a pending save now (before the process ends).
    void flush();
    // Around a library move: holds the queue and calls `ready` once no fetch runs at all, not even
    // a stopped one still joining (checking every 0.2 s); after the move it points the queue at the
    // new folder and lets it go again.
    static constexpr std::chrono::milliseconds moveCheckEvery{200};
    void holdForMove(std::function<void()> ready);
    void resumeAfterMove(const QString& from, const QString& to, const QString& newRoot);
    // A progress report of the running lesson's current fetch.
    void apply(const SegmentDownloader::Progress& report, const QString& uuid);

signals:
    // The list changed: tasks came, went, or changed state.
    void tasksChanged();
    // Only the task at `index` changed (its progress).
    void taskChanged(int index);
    void bytesPerSecondChanged();
    // The summary was made again (each progress report and change of the queue, and at the end).
    void summaryChanged();
    // A lesson was placed into the library, or a record of one came back: the library is read again.
    void libraryChanged();

private:
    // Marks ready the lessons whose job folder says they were placed, and saves that at once.
    void adoptPlaced();
    DownloadTask* find(const QString& uuid);
    void changed();
    void setSpeedZero();
    void persist();
    void refreshSummary();
    void refreshContinued();
    void renewLessonHold();
    void releaseHolds();
    void holdForMerge();
    void startRunner(const DownloadTask& task);
    // The running lesson's fetch ends: it is stopped (it winds down on its own), and the run, its
    // speed and its holds end.
    void endRun();
    // Stops the lesson if it runs and cancels its transfers, those of earlier processes included.
    void stopLesson(const QString& uuid);
    void removeJobFolder(const QString& uuid);
    void progressed(const QString& uuid, const QUuid& token, const SegmentDownloader::Progress& report);
    void returned(const QString& uuid, const QUuid& token, const LessonRunner::Result& result);
    void finish(const QString& uuid, const QUuid& token, const SegmentDownloader::Outcome& outcome);
    void interrupt(const QString& uuid, const QUuid& token, const std::optional<QString>& reason);
    void stopWaiting(const QString& uuid, qint64 seconds, bool givingUp);
    [[nodiscard]] bool anyQueuedOrDownloading() const;

    QString libraryFolder;
    bool folderResolved = false;
    bool heldForMove = false;
    bool starts = true;
    QStringList priority{QStringLiteral("1080p"), QStringLiteral("720p"), QStringLiteral("4K")};
    Services services;
    QList<DownloadTask> list;
    SpeedMeter speed;
    std::optional<QueueSummary> published;
    const QString ownRoot;
    std::optional<LibraryRoot> adopted;
    LessonRunner runner;
    std::optional<QString> runningLesson;
    DebouncedSave saver;
    QUuid attempt = QUuid::createUuid();
    StallWatchdog watchdog;
    BackgroundHold mergeHold;
    BackgroundHold lessonHold;
    ContinuedRun continuedRun;
};

} // namespace orvelle
