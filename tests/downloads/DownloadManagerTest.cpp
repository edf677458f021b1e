#include "downloads/DownloadManager.h"
#include "card/DownloadCard.h"
#include "downloads/TransferWatchdog.h"
#include "library/LibraryStore.h"
#include "platform/InProcessActivityService.h"
#include "platform/JSONFile.h"
#include "platform/ManualScheduler.h"
#include "support/LessonCdn.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <condition_variable>

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvelle;
using namespace std::chrono_literals;
using orvelle::testing::LessonCdn;
using orvelle::testing::waitUntil;

namespace {

// Hands out a new token for each request and drops the callback it is given, so background time
// never runs out in these tests.
class GrantingAssertions final : public BackgroundAssertions
{
public:
    Token next = 1;
    Token begin(const QString&, std::function<void()>) override { return next++; }
    void end(Token) override {}
};

// A wait without a time limit: the predicate is always false, so it returns only when stop is
// requested. The transfer gets it as its waiting function, which keeps its timeouts from firing by
// themselves.
void never(std::chrono::milliseconds, std::stop_token stop)
{
    std::mutex m;
    // The plain std::condition_variable has no wait that takes a stop token. The mutex and the
    // condition can be local because nobody else has to notify them.
    std::condition_variable_any cv;
    std::unique_lock guard(m);
    cv.wait(guard, stop, [] { return false; });
}

// Returns at once, so waits the segment downloader asks for cost the tests no real time.
void noSleep(std::chrono::milliseconds, std::stop_token) {}

// Where a fetch is held for a test: every thread that passes waits until the gate opens.
class Gate
{
public:
    // The count goes up before the wait, so passed() == 1 tells a test that a thread has arrived
    // and is being held. Once open, the gate stays open: later threads go straight through but are
    // still counted.
    void pass()
    {
        std::unique_lock guard(lock);
        ++count;
        changed.notify_all();
        changed.wait(guard, [this] { return isOpen; });
    }
    // The flag changes under the lock, so a thread that has just found the gate closed cannot miss
    // the wake-up that follows.
    void open()
    {
        {
            std::lock_guard guard(lock);
            isOpen = true;
        }
        changed.notify_all();
    }
    int passed()
    {
        std::lock_guard guard(lock);
        return count;
    }
    // A failed ASSERT leaves the test early; opening here releases threads that would otherwise
    // stay held.
    ~Gate() { open(); }

private:
    std::mutex lock;
    std::condition_variable changed;
    bool isOpen = false;
    int count = 0;
};

class DownloadManagerTest : public ::testing::Test
{
protected:
    orvelle::testing::TempDir dir;
    LessonCdn cdn;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    BackgroundJournal journal{dir / QStringLiteral("journal.txt"), clock};
    BackgroundTransfer transfer{dir / QStringLiteral("transfers"), journal, clock, never};
    SegmentDownloader downloader{cdn.base(), HttpClient::shared(), transfer, journal, noSleep};
    ContinuedProcessing continued{journal};
    InProcessActivityService activities{clock};
    DownloadCard card{activities, clock, [] { return true; }};
    GrantingAssertions assertions;
    std::unique_ptr<DownloadManager> manager;
    int changes = 0;

    DownloadManager::Services services()
    {
        return {clock,
                scheduler,
                journal,
                transfer,
                downloader,
                continued,
                assertions,
                dir / QStringLiteral("data/downloads.json"),
                dir / QStringLiteral("scratch"),
                dir / QStringLiteral("defaults.ini")};
    }
    void make(bool resolved = true)
    {
        manager = std::make_unique<DownloadManager>(dir / QStringLiteral("library"), resolved, services());
        card.follow(manager.get());
        QObject::connect(manager.get(), &DownloadManager::libraryChanged, [this] { ++changes; });
    }
    static DownloadRequest lesson(const char* uuid, int number = 1)
    {
        return {QString::fromLatin1(uuid),
                QStringLiteral("Lesson ") + QString::fromLatin1(uuid),
                QStringLiteral("video"),
                QStringLiteral("top"),
                QString(),
                QStringLiteral("Wave Control (Top)"),
                30,
                FileNumber{number, 3}};
    }
    // Enqueues one at a time, a second apart, so their creation times order them.
    void enqueue(std::initializer_list<const char*> uuids)
    {
        for (const char* uuid : uuids) {
            manager->enqueue({lesson(uuid, int(manager->tasks().size()) + 1)});
            clock.advance(1s);
        }
    }
    DownloadState stateOf(const char* uuid) { return manager->task(QString::fromLatin1(uuid)).value_or(DownloadTask{}).state; }
    bool settled(const char* uuid)
    {
        const auto s = stateOf(uuid);
        return s == DownloadState::Ready || s == DownloadState::Failed;
    }
    // A library store in `root` whose moves the manager (made here) holds the queue for, as the app wires them.
    QSettings defaults{dir / QStringLiteral("defaults.ini"), QSettings::IniFormat};
    std::unique_ptr<LibraryStore> libraryWithTheQueue(const QString& root)
    {
        QDir().mkpath(root + QStringLiteral("/Courses"));
        auto store = std::make_unique<LibraryStore>(defaults, root);
        if (!waitUntil([&] { return !store->scanning() && store->scan(); }))
            return nullptr;
        make();
        store->setMoveGuard([this](std::function<void()> ready) { manager->holdForMove(std::move(ready)); });
        QObject::connect(store.get(), &LibraryStore::libraryMoved, [this, s = store.get()](const QString& from, const QString& to) {
            manager->resumeAfterMove(from, to, s->libraryRoot());
        });
        return store;
    }
    QStringList lines(const QString& containing)
    {
        QStringList out;
        for (const QString& line : journal.recent(240)) {
            if (line.contains(containing))
                out << line.mid(9);
        }
        return out;
    }
};

TEST_F(DownloadManagerTest, LessonsStartOneAfterAnotherOldestFirst)
{
    for (const char* uuid : {"A", "B", "C", "D"})
        cdn.parts[QString::fromLatin1(uuid)] = 3;
    cdn.hold(QStringLiteral("A"));
    make();
    enqueue({"A", "B", "C"});
    EXPECT_EQ(manager->running(), QStringLiteral("A"));
    EXPECT_EQ(stateOf("B"), DownloadState::Queued) << "one lesson at a time";
    enqueue({"D"});
    cdn.hold(QStringLiteral("A"), false);
    ASSERT_TRUE(waitUntil([&] { return settled("D"); }));
    EXPECT_EQ(lines(QStringLiteral("pump: start")),
              (QStringList{QStringLiteral("pump: start Lesson A"), QStringLiteral("pump: start Lesson B"),
                           QStringLiteral("pump: start Lesson C"), QStringLiteral("pump: start Lesson D")}));
    for (const DownloadTask& t : manager->tasks()) {
        ASSERT_EQ(t.state, DownloadState::Ready) << t.uuid.toStdString();
        QFile placed(*t.path);
        ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
        EXPECT_EQ(placed.readAll(), LessonCdn::bytesOf(t.uuid, 3));
        EXPECT_EQ(t.actualQuality, QStringLiteral("1080p"));
        EXPECT_EQ(t.segmentsDone, 3);
    }
    EXPECT_EQ(changes, 4) << "the library rescans after every placed lesson";
    EXPECT_EQ(manager->running(), std::nullopt);
    EXPECT_EQ(manager->bytesPerSecond(), 0);

    // A placed lesson's ready state is written at once (it must outlive a kill); the queue file
    // reads back as it is.
    EXPECT_EQ(DownloadTask::readQueue(dir / QStringLiteral("data/downloads.json")), manager->tasks());
    scheduler.advance(300ms);
    EXPECT_EQ(DownloadTask::readQueue(dir / QStringLiteral("data/downloads.json")), manager->tasks());

    // The leases: fetching under "lesson", joining under "merge", nothing held after.
    const QStringList leases = lines(QStringLiteral("lease"));
    ASSERT_GE(leases.size(), 3);
    EXPECT_EQ(leases.mid(0, 3),
              (QStringList{QStringLiteral("lease +lesson"), QStringLiteral("lease -lesson"), QStringLiteral("lease +merge")}));
    EXPECT_EQ(leases.last(), QStringLiteral("lease -merge"));
    EXPECT_EQ(leases.count(QStringLiteral("lease +lesson")) + leases.count(QStringLiteral("lease +merge")),
              leases.count(QStringLiteral("lease -lesson")) + leases.count(QStringLiteral("lease -merge")));
}

TEST_F(DownloadManagerTest, AQueueReadAtStartRunsWhatWasRunning)
{
    cdn.parts[QStringLiteral("A")] = 2;
    DownloadTask running;
    running.uuid = QStringLiteral("A");
    running.title = QStringLiteral("Wave Management");
    running.kind = QStringLiteral("video");
    running.role = QStringLiteral("top");
    running.state = DownloadState::Downloading;
    running.segmentsDone = 1;
    running.createdAt = clock.now();
    DownloadTask gone = running;
    gone.uuid = QStringLiteral("B");
    gone.state = DownloadState::Ready;
    gone.path = dir / QStringLiteral("library/missing.ts");
    ASSERT_TRUE(JSONFile::save(DownloadTask::encode({running, gone}), dir / QStringLiteral("data/downloads.json")));
    make(false);
    ASSERT_EQ(manager->tasks().size(), 1) << "a finished lesson whose file is gone is dropped";
    EXPECT_EQ(stateOf("A"), DownloadState::Queued);
    manager->pump();
    EXPECT_EQ(lines(QStringLiteral("pump")), (QStringList{QStringLiteral("pump: library not resolved")}));
    manager->setHeld(true);
    manager->setLibrary(manager->library(), true);
    EXPECT_EQ(manager->running(), std::nullopt);
    manager->setHeld(false);
    ASSERT_TRUE(waitUntil([&] { return settled("A"); }));
    EXPECT_EQ(stateOf("A"), DownloadState::Ready);
    EXPECT_EQ(lines(QStringLiteral("pump")),
              (QStringList{QStringLiteral("pump: library not resolved"), QStringLiteral("pump: held for the library move"),
                           QStringLiteral("pump: start Wave Management")}));
    EXPECT_TRUE(lines(QStringLiteral("repair")).isEmpty());
}

TEST_F(DownloadManagerTest, PausingTheRunningLessonStartsTheNextAndResumeKeepsItsPlace)
{
    cdn.parts[QStringLiteral("A")] = 4;
    cdn.parts[QStringLiteral("B")] = 2;
    cdn.parts[QStringLiteral("C")] = 2;
    cdn.hold(QStringLiteral("A"));
    cdn.hold(QStringLiteral("C"));
    make();
    enqueue({"A", "B"});
    // Waits until a request is held at the server, so that the pause stops a fetch that is really
    // in flight.
    ASSERT_TRUE(waitUntil([&] { return cdn.waiting() > 0; }));
    manager->pause(QStringLiteral("A"));
    EXPECT_EQ(stateOf("A"), DownloadState::Paused);
    // B starts once A's fetch has wound down: never two fetches at once.
    ASSERT_TRUE(waitUntil([&] { return manager->running() == QStringLiteral("B"); }));
    ASSERT_TRUE(waitUntil([&] { return settled("B"); }));

    // A is paused and B finished, so C starts at once even though A is older: a paused lesson does
    // not block the queue.
    enqueue({"C"});
    EXPECT_EQ(manager->running(), QStringLiteral("C"));
    manager->resume(QStringLiteral("A"));
    EXPECT_EQ(stateOf("A"), DownloadState::Queued);
    cdn.hold(QStringLiteral("A"), false);
    cdn.hold(QStringLiteral("C"), false);
    ASSERT_TRUE(waitUntil([&] { return settled("A") && settled("C"); }));
    const QStringList starts = lines(QStringLiteral("pump: start"));
    // The first two starts, A and B, are skipped. Resuming A does not interrupt C, but A keeps its
    // creation time and so goes ahead of anything younger.
    EXPECT_EQ(starts.mid(2), (QStringList{QStringLiteral("pump: start Lesson C"), QStringLiteral("pump: start Lesson A")}))
        << "C was running when A resumed; A, the older, comes next";

    // Pausing a finished lesson changes nothing, yet saves.
    const auto before = manager->tasks();
    manager->pause(QStringLiteral("B"));
    EXPECT_EQ(manager->tasks(), before);
}

TEST_F(DownloadManagerTest, FailuresRetryResumeCancelRemoveAndClear)
{
    cdn.parts[QStringLiteral("A")] = 3;
    cdn.parts[QStringLiteral("B")] = 2;
    cdn.statusOf[QStringLiteral("A:2")] = 404;
    make();
    enqueue({"A"});
    ASSERT_TRUE(waitUntil([&] { return settled("A"); }));
    auto a = *manager->task(QStringLiteral("A"));
    EXPECT_EQ(a.state, DownloadState::Failed);
    EXPECT_EQ(a.error, QStringLiteral("Part 2 failed (HTTP 404)."));
    EXPECT_EQ(manager->failed().size(), 1);
    EXPECT_EQ(lines(QStringLiteral("stopped")).last(), QStringLiteral("stopped Lesson A: Part 2 failed (HTTP 404)."));
    EXPECT_TRUE(QDir(dir / QStringLiteral("scratch/A")).exists()) << "the parts that landed are kept for a retry";

    cdn.statusOf.clear();
    EXPECT_TRUE(manager->perform(QueueAction::Retry, QStringLiteral("A")).done);
    a = *manager->task(QStringLiteral("A"));
    EXPECT_EQ(a.error, std::nullopt);
    EXPECT_EQ(a.bytes, 0) << "retry zeroes the counters";
    ASSERT_TRUE(waitUntil([&] { return settled("A"); }));
    EXPECT_EQ(stateOf("A"), DownloadState::Ready);
    const QString placed = *manager->task(QStringLiteral("A"))->path;
    // What the state does not allow is refused: a placed lesson is not fetched again.
    EXPECT_FALSE(manager->perform(QueueAction::Retry, QStringLiteral("A")).done);
    EXPECT_FALSE(manager->perform(QueueAction::Pause, QStringLiteral("A")).done);
    EXPECT_EQ(stateOf("A"), DownloadState::Ready);
    EXPECT_FALSE(manager->perform(QueueAction::Pause, QStringLiteral("nope")).done);

    // Cancelling a queued lesson drops it and its job folder; cancelling a finished one keeps the file.
    cdn.hold(QStringLiteral("B"));
    enqueue({"B"});
    ASSERT_TRUE(waitUntil([&] { return QDir(dir / QStringLiteral("scratch/B")).exists(); }));
    EXPECT_FALSE(manager->perform(QueueAction::Resume, QStringLiteral("B")).done) << "it runs";
    EXPECT_TRUE(manager->perform(QueueAction::Cancel, QStringLiteral("B")).done);
    EXPECT_EQ(manager->task(QStringLiteral("B")), std::nullopt);
    EXPECT_FALSE(QDir(dir / QStringLiteral("scratch/B")).exists());
    EXPECT_EQ(manager->running(), std::nullopt);

    const int before = changes;
    manager->clearFinished();
    EXPECT_TRUE(manager->tasks().isEmpty());
    EXPECT_TRUE(QFile::exists(placed)) << "clearing removes records, not files";
    EXPECT_EQ(changes, before);

    cdn.hold(QStringLiteral("B"), false);
    enqueue({"B"});
    ASSERT_TRUE(waitUntil([&] { return settled("B"); }));
    const QString file = *manager->task(QStringLiteral("B"))->path;
    const auto removed = manager->perform(QueueAction::Remove, QStringLiteral("B"));
    EXPECT_TRUE(removed.done);
    EXPECT_TRUE(removed.trashed && QFile::exists(*removed.trashed)) << "in the Trash";
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(manager->task(QStringLiteral("B")), std::nullopt);
    EXPECT_EQ(changes, before + 2);

    // Enqueuing a lesson that failed queues it again; one already queued or finished is left alone.
    cdn.statusOf[QStringLiteral("B:1")] = 404;
    enqueue({"B"});
    ASSERT_TRUE(waitUntil([&] { return settled("B"); }));
    manager->resume(QStringLiteral("B"));
    ASSERT_TRUE(waitUntil([&] { return settled("B"); }));
    EXPECT_EQ(stateOf("B"), DownloadState::Failed);
    EXPECT_EQ(lines(QStringLiteral("pump: start Lesson B")).size(), 4);
}

TEST_F(DownloadManagerTest, SpeedIsSmoothedOverHalfSecondSamples)
{
    cdn.parts[QStringLiteral("A")] = 3;
    cdn.hold(QStringLiteral("A"));
    make();
    enqueue({"A", "B"}); // A runs, B waits
    using Phase = SegmentDownloader::Progress::Phase;
    // Progress changes the running row alone: the list is not rebuilt for it.
    QSignalSpy listChanged(manager.get(), &DownloadManager::tasksChanged);
    QSignalSpy rowChanged(manager.get(), &DownloadManager::taskChanged);
    // The first report only sets the starting point for the speed. The next comes 1 s and
    // 2,000,000 bytes later, which gives 2,000,000 bytes per second.
    manager->apply({Phase::Downloading, 1, 3, 1'000'000}, QStringLiteral("A"));
    EXPECT_EQ(listChanged.size(), 0);
    ASSERT_EQ(rowChanged.size(), 1);
    // The signal carries the row of the task, which must lead back to A in tasks().
    EXPECT_EQ(manager->tasks().at(rowChanged.first().first().toInt()).uuid, QStringLiteral("A"));
    clock.advance(1s);
    manager->apply({Phase::Downloading, 2, 3, 3'000'000}, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(manager->bytesPerSecond(), 2'000'000);
    clock.advance(300ms);
    manager->apply({Phase::Downloading, 3, 3, 9'000'000}, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(manager->bytesPerSecond(), 2'000'000) << "under half a second: the sample is kept";
    clock.advance(700ms);
    manager->apply({Phase::Downloading, 3, 3, 5'000'000}, QStringLiteral("A"));
    // The last sample was taken 1.0 s ago at 3,000,000 bytes, because the report at 0.3 s was not
    // used as one. (5,000,000 - 3,000,000) / 1.0 is the new speed, and it is mixed as 0.4 of the
    // old and 0.6 of the new.
    EXPECT_DOUBLE_EQ(manager->bytesPerSecond(), 0.4 * 2'000'000 + 0.6 * 2'000'000);
    manager->apply({Phase::Downloading, 3, 3, 1}, QStringLiteral("other"));
    EXPECT_EQ(manager->task(QStringLiteral("A"))->bytes, 5'000'000) << "reports of another lesson are ignored";

    // Paused, nothing runs: no speed (and so no time left) is shown.
    manager->pause(QStringLiteral("A"));
    EXPECT_EQ(manager->bytesPerSecond(), 0);
}

// Only what the move carried is followed: a lesson it left behind (its name clashed with another
// file in the new folder) keeps its record, and so does one with nothing at its new place.
TEST_F(DownloadManagerTest, RelocateFollowsOnlyLessonsTheMoveCarried)
{
    make();
    DownloadTask inside;
    inside.uuid = QStringLiteral("in");
    inside.state = DownloadState::Ready;
    inside.bytes = 6;
    inside.path = dir / QStringLiteral("a/Lib/Courses/X/01 - Y 1080p.ts");
    DownloadTask missing = inside;
    missing.uuid = QStringLiteral("missing");
    missing.path = dir / QStringLiteral("a/Lib/Courses/X/02 - Z 1080p.ts");
    DownloadTask clashed = inside;
    clashed.uuid = QStringLiteral("clashed");
    clashed.path = dir / QStringLiteral("a/Lib/Courses/X/03 - W 1080p.ts");
    DownloadTask outside = inside;
    outside.uuid = QStringLiteral("outside");
    outside.path = dir / QStringLiteral("a/Library/01 - Y 1080p.ts");
    for (const DownloadTask* t : {&inside, &missing, &clashed, &outside})
        dir.write(t->path->mid(dir.path().size() + 1), "lesson");
    ASSERT_TRUE(JSONFile::save(DownloadTask::encode({inside, missing, clashed, outside}), dir / QStringLiteral("data/downloads.json")));
    make();
    // The move: the first lesson went over, the third stayed beside the user's file of its name.
    ASSERT_TRUE(QDir().mkpath(dir / QStringLiteral("b/Lib/Courses/X")));
    ASSERT_TRUE(QFile::rename(*inside.path, dir / QStringLiteral("b/Lib/Courses/X/01 - Y 1080p.ts")));
    dir.write(QStringLiteral("b/Lib/Courses/X/03 - W 1080p.ts"), "the user's");
    dir.write(QStringLiteral("b/Library/01 - Y 1080p.ts"));
    manager->relocate(dir / QStringLiteral("a/Lib"), dir / QStringLiteral("b/Lib"));
    EXPECT_EQ(manager->task(QStringLiteral("in"))->path, dir / QStringLiteral("b/Lib/Courses/X/01 - Y 1080p.ts"));
    EXPECT_EQ(manager->task(QStringLiteral("missing"))->path, missing.path);
    EXPECT_EQ(manager->task(QStringLiteral("clashed"))->path, clashed.path);
    EXPECT_EQ(manager->task(QStringLiteral("outside"))->path, outside.path);
}

// A library lesson the user deleted: the records that led to its file go; what is asked for again
// stays. Undone, the records come back, saved, and none twice.
TEST_F(DownloadManagerTest, ForgettingADeletedLessonKeepsWhatIsQueuedAndAnUndoBringsItsRecordsBack)
{
    make();
    DownloadTask placed;
    placed.uuid = QStringLiteral("placed");
    placed.state = DownloadState::Ready;
    placed.path = dir / QStringLiteral("lib/Courses/X/01 - Y 1080p.ts");
    DownloadTask failed = placed;
    failed.uuid = QStringLiteral("item");
    failed.state = DownloadState::Failed;
    failed.path.reset();
    DownloadTask again = failed;
    again.uuid = QStringLiteral("again");
    again.state = DownloadState::Queued;
    DownloadTask other = placed;
    other.uuid = QStringLiteral("other");
    other.path = dir / QStringLiteral("lib/Courses/X/02 - Z 1080p.ts");
    dir.write(QStringLiteral("lib/Courses/X/01 - Y 1080p.ts")); // a finished record whose file is gone is dropped at start
    dir.write(QStringLiteral("lib/Courses/X/02 - Z 1080p.ts"));
    ASSERT_TRUE(JSONFile::save(DownloadTask::encode({placed, failed, again, other}), dir / QStringLiteral("data/downloads.json")));
    make();
    ASSERT_EQ(manager->tasks().size(), 4);
    const QList<DownloadTask> forgotten =
        manager->forgetLesson(QStringLiteral("item"), dir / QStringLiteral("lib/Courses/X/./01 - Y 1080p.ts"));
    EXPECT_TRUE(manager->forgetLesson(QStringLiteral("again"), dir / QStringLiteral("lib/elsewhere.ts")).isEmpty());
    auto uuids = [](const QList<DownloadTask>& tasks) {
        QStringList out;
        for (const DownloadTask& t : tasks)
            out << t.uuid;
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(uuids(manager->tasks()), (QStringList{QStringLiteral("again"), QStringLiteral("other")}));
    EXPECT_EQ(uuids(forgotten), (QStringList{QStringLiteral("item"), QStringLiteral("placed")}));

    QSignalSpy changes(manager.get(), &DownloadManager::libraryChanged);
    manager->restoreRecords(forgotten + QList<DownloadTask>{again});
    EXPECT_EQ(uuids(manager->tasks()),
              (QStringList{QStringLiteral("again"), QStringLiteral("item"), QStringLiteral("other"), QStringLiteral("placed")}));
    EXPECT_EQ(changes.count(), 1) << "the library is told";
    EXPECT_EQ(manager->task(QStringLiteral("placed"))->path, placed.path);
    make(); // saved
    EXPECT_EQ(uuids(manager->tasks()).size(), 4);
}

TEST_F(DownloadManagerTest, AStalledLessonIsRestartedTwiceThenFails)
{
    cdn.parts[QStringLiteral("A")] = 3;
    cdn.hold(QStringLiteral("A"));
    make();
    enqueue({"A"});
    // Progress every minute keeps it alive, however slow.
    using Phase = SegmentDownloader::Progress::Phase;
    // Six minutes exceed the 240 s limit in total, but no single gap does.
    for (int minute = 1; minute <= 6; ++minute) {
        scheduler.advance(60s);
        manager->apply({Phase::Downloading, 0, 3, minute}, QStringLiteral("A"));
    }
    EXPECT_TRUE(lines(QStringLiteral("stall")).isEmpty());

    // Silent past 240 s: the next 20-second check restarts it (the checks run a second behind the
    // progress here, so it finds 259 s).
    scheduler.advance(240s);
    // The last progress was at 361 s: 1 s from enqueue() and six minutes. The check at 600 s
    // therefore finds 239 s of silence, still within the limit, and the one at 620 s finds 259 s.
    EXPECT_TRUE(lines(QStringLiteral("stall")).isEmpty());
    scheduler.advance(20s);
    ASSERT_EQ(lines(QStringLiteral("stall")).size(), 1);
    EXPECT_EQ(lines(QStringLiteral("stall")).last(), QStringLiteral("stall Lesson A: no progress for 259 s \u2014 starting it again"));
    ASSERT_TRUE(waitUntil([&] { return manager->running() == QStringLiteral("A"); }))
        << "requeued as the oldest, it starts again once the stopped fetch has returned";

    // While joining, 600 s of silence is allowed, 901 s is not.
    manager->apply({Phase::Remuxing, 3, 3, 9}, QStringLiteral("A"));
    clock.advance(600s);
    // wake() makes the same check at once, so moving the clock alone is enough from here on.
    manager->wake();
    EXPECT_EQ(lines(QStringLiteral("stall")).size(), 1);
    clock.advance(301s);
    manager->wake();
    ASSERT_EQ(lines(QStringLiteral("stall")).size(), 2);
    EXPECT_EQ(lines(QStringLiteral("stall")).last(), QStringLiteral("stall Lesson A: no progress for 901 s \u2014 starting it again"));
    ASSERT_TRUE(waitUntil([&] { return manager->running() == QStringLiteral("A"); }));

    // The restarted lesson is fetching again, so the shorter limit applies and 300 s is too long.
    // Two restarts are used up, so this time the lesson fails.
    clock.advance(300s);
    manager->wake();
    ASSERT_EQ(lines(QStringLiteral("stall")).size(), 3);
    EXPECT_EQ(lines(QStringLiteral("stall")).last(), QStringLiteral("stall Lesson A: no progress for 300 s \u2014 given up on"));
    EXPECT_EQ(stateOf("A"), DownloadState::Failed);
    EXPECT_EQ(manager->task(QStringLiteral("A"))->error, QStringLiteral("Stopped responding \u2014 no progress for 300 s."));
    EXPECT_EQ(manager->running(), std::nullopt);
    // The first start and the two restarts.
    EXPECT_EQ(lines(QStringLiteral("pump: start")).size(), 3);

    // The check loop ends once nothing runs.
    scheduler.advance(40s);
    // A check that kept scheduling itself would leave an entry here and wake the program for
    // nothing.
    EXPECT_EQ(scheduler.pending(), 0u);
}

// Waking is frequent (the window shown or hidden); the journal hears of it only when it started or
// restarted a lesson.
TEST_F(DownloadManagerTest, WakeIsJournalledOnlyWhenItDidSomething)
{
    cdn.parts[QStringLiteral("A")] = 2;
    cdn.hold(QStringLiteral("A"));
    make(false);
    manager->wake(); // resolves the own folder: nothing queued
    manager->wake();
    EXPECT_TRUE(lines(QStringLiteral("wake:")).isEmpty());
    manager->setLibrary(manager->library(), false);
    enqueue({"A"});
    EXPECT_EQ(manager->running(), std::nullopt);
    manager->wake();
    EXPECT_EQ(manager->running(), QStringLiteral("A"));
    manager->wake();
    EXPECT_EQ(lines(QStringLiteral("wake:")), QStringList{QStringLiteral("wake: library known")});
}

// The stall watchdog counts on the monotonic clock: setting the wall clock an hour forward neither
// restarts a lesson nor gives its silence an hour.
TEST_F(DownloadManagerTest, AWallClockCorrectionIsNotAStall)
{
    cdn.parts[QStringLiteral("A")] = 3;
    cdn.hold(QStringLiteral("A"));
    make();
    enqueue({"A"});
    // The wall clock is now an hour ahead, yet neither wake() nor the next check may see silence
    // in that.
    clock.setWallBy(1h);
    manager->wake();
    scheduler.advance(20s);
    EXPECT_TRUE(lines(QStringLiteral("stall")).isEmpty());
    clock.setWallBy(-2h);
    // The second jump leaves the wall clock an hour behind, but the silence still counts. The
    // check at 240 s is exactly at the limit and lets it pass, and the one at 260 s reports it.
    scheduler.advance(240s);
    ASSERT_EQ(lines(QStringLiteral("stall")).size(), 1);
    EXPECT_TRUE(lines(QStringLiteral("stall")).first().contains(QStringLiteral("no progress for 260 s")))
        << lines(QStringLiteral("stall")).first().toStdString();
}

TEST_F(DownloadManagerTest, TheCardFollowsTheQueue)
{
    cdn.parts[QStringLiteral("A")] = 2;
    cdn.hold(QStringLiteral("A"));
    make();
    manager->wake();
    EXPECT_TRUE(activities.records().empty()) << "no active task, no card";
    enqueue({"A"});
    ASSERT_EQ(activities.records().size(), 1u);
    const auto first = DownloadActivityAttributes::ContentState::decode(activities.records().at(1).contents.first().state);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->currentTitle, QStringLiteral("Lesson A"));
    EXPECT_EQ(first->lessonsLeft, 1);
    cdn.hold(QStringLiteral("A"), false);
    ASSERT_TRUE(waitUntil([&] { return settled("A"); }));
    const auto& record = activities.records().at(1);
    EXPECT_TRUE(record.ended);
    const auto last = DownloadActivityAttributes::ContentState::decode(record.contents.last().state);
    EXPECT_EQ(last->lessonsLeft, 0);
    EXPECT_EQ(last->segmentsDone, last->segmentsTotal);
    EXPECT_EQ(card.trouble(), std::nullopt);
    EXPECT_EQ(manager->summary(), std::nullopt) << "the card heard the end from the summary";

    activities.enabled = false;
    QSignalSpy told(&card, &DownloadCard::troubleChanged);
    card.startNow();
    EXPECT_EQ(card.trouble(), DownloadActivityController::offText());
    EXPECT_EQ(told.count(), 1);
}

// One fetch of a lesson at a time. Paused and resumed while it is being finished (every part
// joined, the flush to come), the lesson waits for the stopped fetch to return before it starts
// again: the stopped one places nothing, the next one places the whole lesson from what is on disk.
TEST_F(DownloadManagerTest, PauseAndResumeDuringTheJoinRunOneFetchAtATime)
{
    cdn.parts[QStringLiteral("A")] = 3;
    Gate gate;
    // The hook runs on the fetch's own thread after the parts are joined. It must be in place
    // before the lesson starts, and holding it there leaves the lesson in the middle of its
    // finish.
    downloader.hooks.flushing = [&] { gate.pass(); };
    make();
    enqueue({"A"});
    ASSERT_TRUE(waitUntil([&] { return gate.passed() == 1; }));
    manager->pause(QStringLiteral("A"));
    manager->resume(QStringLiteral("A"));
    EXPECT_EQ(manager->running(), std::nullopt) << "the resumed lesson waits for the stopped fetch";
    EXPECT_EQ(stateOf("A"), DownloadState::Queued);
    gate.open();
    // The stopped fetch has to return first, then the queued lesson starts by itself, without
    // another call from the test.
    ASSERT_TRUE(waitUntil([&] { return settled("A"); }));
    const DownloadTask a = *manager->task(QStringLiteral("A"));
    ASSERT_EQ(a.state, DownloadState::Ready) << a.error.value_or(QString()).toStdString();
    QFile placed(*a.path);
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), LessonCdn::bytesOf(QStringLiteral("A"), 3));
    EXPECT_EQ(gate.passed(), 2) << "finished twice, one after the other";
    // Three requests for three parts over both runs: the second one reads the parts already on
    // disk.
    EXPECT_EQ(cdn.count(QStringLiteral("GET /cdn/A/HIDDEN2500-")), 3) << "no part fetched again";
    EXPECT_FALSE(QFileInfo::exists(dir / QStringLiteral("scratch/A"))) << "nothing is left of either join";
}

// A stall restart while the join hangs: the new fetch starts only once the old one returned, and
// what the old one reports meanwhile neither marks the task nor quiets the stall clock.
TEST_F(DownloadManagerTest, AStallRestartDuringAJoinWaitsForIt)
{
    cdn.parts[QStringLiteral("A")] = 3;
    Gate gate;
    downloader.hooks.flushing = [&] {
        // Only the first join is held. The restarted fetch finds the count at 1 and goes straight
        // through.
        if (gate.passed() == 0)
            gate.pass();
    };
    make();
    enqueue({"A"});
    ASSERT_TRUE(waitUntil([&] { return gate.passed() == 1 && stateOf("A") == DownloadState::Remuxing; }));
    // One check interval beyond the limit makes sure that a check falls after the limit has
    // passed.
    scheduler.advance(StallWatchdog::joinSilenceLimit + StallWatchdog::checkEvery);
    ASSERT_EQ(lines(QStringLiteral("stall")).size(), 1);
    // The task is back in the queue but not running, because the hung fetch has not returned yet.
    EXPECT_EQ(manager->running(), std::nullopt);
    EXPECT_EQ(stateOf("A"), DownloadState::Queued);
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return settled("A"); }));
    EXPECT_EQ(stateOf("A"), DownloadState::Ready);
    EXPECT_TRUE(lines(QStringLiteral("stopped")).isEmpty()) << "the replaced fetch's end is not the task's";
    QFile placed(*manager->task(QStringLiteral("A"))->path);
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), LessonCdn::bytesOf(QStringLiteral("A"), 3));
}

// A library move started while a paused lesson is still joining waits for that join: nothing is
// placed in the old folder once the move has begun.
TEST_F(DownloadManagerTest, AMoveWaitsForAPausedLessonStillJoining)
{
    cdn.parts[QStringLiteral("A")] = 3;
    Gate gate;
    // Set before the store and the manager are made, so the lesson's join cannot slip past the
    // gate.
    downloader.hooks.flushing = [&] { gate.pass(); };
    const QString oldRoot = dir / QStringLiteral("library");
    const auto owned = libraryWithTheQueue(oldRoot);
    ASSERT_TRUE(owned);
    LibraryStore& store = *owned;
    enqueue({"A"});
    ASSERT_TRUE(waitUntil([&] { return gate.passed() == 1; }));
    // Paused, the lesson no longer counts as running, but its fetch is still held at the gate. The
    // move has to wait for that fetch, not for the task state.
    manager->pause(QStringLiteral("A"));

    const QString newRoot = dir / QStringLiteral("moved/Library");
    QDir().mkpath(newRoot);
    ASSERT_TRUE(store.choose(newRoot));
    // The move gets as far as waiting for the join (its first steps run on a worker thread), and
    // stays there while the join is held.
    ASSERT_TRUE(waitUntil([&] {
        // The wait for the queue is checked again on the manual scheduler, so time has to be
        // advanced inside the condition or the move would not get on.
        scheduler.advance(200ms);
        return store.movingProgress() && store.movingProgress()->waiting;
    }));
    for (int i = 0; i < 5; ++i) {
        // Five more rounds give the move every chance to go ahead too early.
        scheduler.advance(200ms);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(store.movingProgress() && store.movingProgress()->waiting);
    gate.open();
    ASSERT_TRUE(waitUntil([&] {
        scheduler.advance(200ms);
        return !store.isMoving();
    }));
    int inOld = 0;
    for (QDirIterator it(oldRoot, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++inOld;
    EXPECT_EQ(inOld, 0) << "the stopped join placed nothing in the old folder";
    // Moving the library does not resume a lesson the user paused.
    EXPECT_EQ(stateOf("A"), DownloadState::Paused);
}

// A lesson placed while the process ends is marked ready in the queue file, so the next process
// does not download it again.
TEST_F(DownloadManagerTest, ALessonPlacedAsTheProcessEndsIsRecorded)
{
    cdn.parts[QStringLiteral("A")] = 3;
    Gate gate;
    // This hook runs once the file is in the library, so the gate holds the fetch between placing
    // the lesson and reporting it.
    downloader.hooks.placed = [&](const QString&) { gate.pass(); };
    make();
    enqueue({"A"});
    ASSERT_TRUE(waitUntil([&] { return gate.passed() == 1; }));
    gate.open();
    // The scheduler was not advanced, so no delayed save has run: the result and the queue file
    // have to be taken care of while the manager is destroyed.
    manager.reset(); // the result is still on its way to the main thread
    make();
    EXPECT_EQ(stateOf("A"), DownloadState::Ready);
    ASSERT_TRUE(manager->task(QStringLiteral("A"))->path);
    EXPECT_TRUE(QFile::exists(*manager->task(QStringLiteral("A"))->path));
    manager->pump();
    // The count covers both managers, since they write to the same journal: the one line is the
    // first start.
    EXPECT_EQ(lines(QStringLiteral("pump: start")).size(), 1) << "not downloaded again";
}

// A process killed between placing a lesson and saving its queue: the next one finds the job
// folder's note of where the lesson went and marks it ready at start, saved at once, never fetched
// again. A note whose lesson is no longer whole counts for nothing.
TEST_F(DownloadManagerTest, ALessonPlacedByAKilledProcessIsReadyAtStart)
{
    cdn.parts[QStringLiteral("B")] = 2;
    DownloadTask placed;
    placed.uuid = QStringLiteral("A");
    placed.title = QStringLiteral("Wave Management");
    placed.kind = QStringLiteral("video");
    placed.role = QStringLiteral("top");
    placed.state = DownloadState::Downloading;
    placed.createdAt = clock.now();
    DownloadTask changed = placed;
    changed.uuid = QStringLiteral("B");
    ASSERT_TRUE(JSONFile::save(DownloadTask::encode({placed, changed}), dir / QStringLiteral("data/downloads.json")));
    const QString lessonA = dir.write(QStringLiteral("library/Videos/top/A 1080p.ts"), "whole lesson");
    const QString lessonB = dir.write(QStringLiteral("library/Videos/top/B 1080p.ts"), "cut");
    auto note = [](const QString& path, qint64 bytes) {
        return QStringLiteral(R"({"path":"%1","quality":"1080p","bytes":%2,"segments":2})").arg(path).arg(bytes).toUtf8();
    };
    dir.write(QStringLiteral("scratch/A/placed"), note(lessonA, 12));
    dir.write(QStringLiteral("scratch/B/placed"), note(lessonB, 12));
    make();
    EXPECT_EQ(stateOf("A"), DownloadState::Ready);
    EXPECT_EQ(manager->task(QStringLiteral("A"))->path, lessonA);
    EXPECT_EQ(manager->task(QStringLiteral("A"))->bytes, 12);
    EXPECT_EQ(manager->task(QStringLiteral("A"))->actualQuality, QStringLiteral("1080p"));
    EXPECT_FALSE(QFile::exists(dir / QStringLiteral("scratch/A"))) << "the note goes once the queue says ready";
    const auto saved = DownloadTask::readQueue(dir / QStringLiteral("data/downloads.json"));
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].state, DownloadState::Ready) << "saved at once";
    EXPECT_EQ(stateOf("B"), DownloadState::Queued) << "its lesson is not of the size it was placed with";
    manager->pump();
    ASSERT_TRUE(waitUntil([&] { return settled("B"); }));
    EXPECT_EQ(lines(QStringLiteral("pump: start")), QStringList{QStringLiteral("pump: start Wave Management")});
    EXPECT_EQ(stateOf("B"), DownloadState::Ready);
}

// A cancelled lesson and a removed unfinished one leave nothing in the caches, even with parts in
// flight when it happened and after a restart: no job folder comes back, no transfer file stays.
TEST_F(DownloadManagerTest, CancelledAndRemovedLessonsLeaveNothingInTheCaches)
{
    cdn.parts[QStringLiteral("A")] = 12;
    cdn.parts[QStringLiteral("B")] = 12;
    cdn.hold(QStringLiteral("A"));
    cdn.hold(QStringLiteral("B"));
    make();
    enqueue({"A"});
    // At least eight of twelve parts have been asked for and are held at the server, so several
    // transfers are open when the lesson is cancelled.
    ASSERT_TRUE(waitUntil([&] { return cdn.count(QStringLiteral("GET /cdn/A/HIDDEN2500-")) >= 8; }));
    manager->cancel(QStringLiteral("A"));
    enqueue({"B"});
    ASSERT_TRUE(waitUntil([&] { return cdn.count(QStringLiteral("GET /cdn/B/HIDDEN2500-")) >= 8; }));
    manager->removeFile(QStringLiteral("B"));
    EXPECT_TRUE(manager->tasks().isEmpty());
    // Planted to look like the rest of an earlier process. The running transfer must leave it
    // alone, and the next start has to clear it.
    dir.write(QStringLiteral("transfers/transfer-999.part"), "left by a process that died");
    // The parts that were asked for land now, after their lessons went.
    cdn.hold(QStringLiteral("A"), false);
    cdn.hold(QStringLiteral("B"), false);
    // The late parts have landed and been cleaned up once the planted file is the only one left.
    ASSERT_TRUE(waitUntil([&] {
        return QDir(dir / QStringLiteral("transfers")).entryList({QStringLiteral("*.part")}, QDir::Files) ==
               QStringList{QStringLiteral("transfer-999.part")};
    }));
    // The old manager goes first, so nothing of it can write while the next start cleans up.
    manager.reset();
    BackgroundTransfer later(dir / QStringLiteral("transfers"), journal, clock, never); // the next start
    make();
    // Delivers results still queued for the main thread, which could otherwise bring a job folder
    // back after the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(dir / QStringLiteral("scratch/A")));
    EXPECT_FALSE(QFileInfo::exists(dir / QStringLiteral("scratch/B")));
    EXPECT_TRUE(QDir(dir / QStringLiteral("transfers")).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty())
        << QDir(dir / QStringLiteral("transfers")).entryList().join(QLatin1Char(' ')).toStdString();
}

TEST(TransferWatchdog, OnlyASilentPartIsLost)
{
    using Kind = BackgroundTransfer::Outcome::Kind;
    // Each outcome with whether it counts as lost. Only the timeout does: an HTTP error, a broken
    // connection, a cancel and arriving bytes are all answers of some kind.
    const QList<std::pair<BackgroundTransfer::Outcome, bool>> cases = {
        {{Kind::TimedOut, 0, {}, QStringLiteral("The request timed out.")}, true},
        {{Kind::Cancelled, 0, {}, {}}, false},
        {{Kind::Download, 0, {DownloadError::Kind::Segment, 3, 503}, {}}, false},
        {{Kind::Failed, 0, {}, QStringLiteral("Connection reset by peer.")}, false},
        {{Kind::Bytes, 10, {}, {}}, false},
    };
    for (const auto& [outcome, lost] : cases)
        EXPECT_EQ(TransferWatchdog::isLost(outcome), lost) << int(outcome.kind);
    // The flag chooses the ending: true when the lesson is started again, false when it is given
    // up.
    EXPECT_EQ(LessonStall::sentence(241, true), QStringLiteral("no progress for 241 s \u2014 starting it again"));
    EXPECT_EQ(LessonStall::sentence(300, false), QStringLiteral("no progress for 300 s \u2014 given up on"));
}

// A library move started while a lesson downloads waits for that lesson, then carries it; the next
// lesson goes into the new folder and nothing is written into the old one after the files moved.
TEST_F(DownloadManagerTest, AMoveWaitsForTheRunningLessonAndTheQueueFollows)
{
    cdn.parts[QStringLiteral("A")] = 3;
    cdn.parts[QStringLiteral("B")] = 3;
    cdn.hold(QStringLiteral("A"));
    const QString oldRoot = dir / QStringLiteral("library");
    const auto owned = libraryWithTheQueue(oldRoot);
    ASSERT_TRUE(owned);
    LibraryStore& store = *owned;
    QStringList labels;
    // Keeps each label once as long as it does not change, so the list shows the stages of the
    // move and not every progress report. A move without progress yet adds an empty label.
    QObject::connect(&store, &LibraryStore::movingChanged, [&] {
        if (store.isMoving() &&
            (labels.isEmpty() || labels.last() != (store.movingProgress() ? store.movingProgress()->label() : QString())))
            labels << (store.movingProgress() ? store.movingProgress()->label() : QString());
    });
    // A is held at the server and B waits behind it, so the move meets both a running and a queued
    // lesson.
    enqueue({"A", "B"});
    ASSERT_TRUE(waitUntil([&] { return cdn.waiting() > 0; }));

    const QString newRoot = dir / QStringLiteral("moved/Library");
    QDir().mkpath(newRoot);
    ASSERT_TRUE(store.choose(newRoot));
    // choose() only begins the move; the steps after it run while the test waits.
    ASSERT_TRUE(waitUntil([&] { return store.isMoving(); }));
    for (int i = 0; i < 5; ++i) {
        scheduler.advance(200ms); // the hold checks while A still runs
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(store.movingProgress() && store.movingProgress()->waiting);
    // Now A can finish. It is still placed in the old folder and then carried over with the rest.
    cdn.hold(QStringLiteral("A"), false);
    ASSERT_TRUE(waitUntil([&] { return settled("A"); }));
    EXPECT_EQ(stateOf("B"), DownloadState::Queued) << "held: B waits for the move";
    ASSERT_TRUE(waitUntil([&] {
        scheduler.advance(200ms);
        // The hold notices that A is done only when the scheduler advances. After the move B
        // starts by itself, so both are awaited together.
        return !store.isMoving() && settled("B");
    }));
    EXPECT_EQ(labels.first(), QStringLiteral("Waiting for the current download\u2026"));
    // A is the only file in the library when the move runs, since B has not been fetched yet.
    EXPECT_TRUE(labels.contains(QStringLiteral("Moving 1 of 1\u2026"))) << labels.join(QLatin1Char('|')).toStdString();
    for (const char* uuid : {"A", "B"}) {
        const auto t = *manager->task(QString::fromLatin1(uuid));
        EXPECT_EQ(t.state, DownloadState::Ready);
        // A's recorded path was rewritten by the move, while B was placed here directly. The added
        // slash rules out a sibling folder whose name merely begins the same way.
        EXPECT_TRUE(t.path->startsWith(newRoot + QLatin1Char('/'))) << t.path->toStdString();
        EXPECT_TRUE(QFile::exists(*t.path));
    }
    int left = 0;
    for (QDirIterator it(oldRoot, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++left;
    EXPECT_EQ(left, 0) << "nothing stays in, or is written into, the old folder";
}

} // namespace
