/*
 * Runs BackgroundTransfer against a loopback server and checks where each part ends up: placed in
 * the job folder as a numbered .ts file, dropped, or reported as a failure. A test starts
 * transfers for one lesson, then waits on the handles it got back, or watches callbacks where
 * nobody waits. Held requests fix the order of starting, cancelling and landing. Time comes from a
 * manual clock and a sleeper passed in, so 30 s limits pass without real waiting.
 */
#include "background/BackgroundTransfer.h"
#include "platform/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

using namespace orvelle;
using namespace std::chrono_literals;

namespace {

// A CDN on loopback: /part-N answers at once, /empty with nothing, /held only once released.
class Cdn
{
public:
    // Guards open, which the handler reads and release() writes. These three are declared before
    // the server so that they exist before its handler can run and outlive it on destruction.
    std::mutex lock;
    std::condition_variable released;
    bool open = false;
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request& r) -> LoopbackHttpServer::Reply {
        if (r.path == QLatin1String("/held")) {
            std::unique_lock guard(lock);
            // Blocks this request until release(). open is never set back, so requests for /held
            // that come after the release are answered at once.
            released.wait(guard, [this] { return open; });
            return {200, "video/mp2t", "late part", {}, false, false, {}};
        }
        if (r.path == QLatin1String("/empty"))
            return {200, "video/mp2t", {}, {}, false, false, {}};
        // The body repeats the path, so a test can tell which request filled a file. /part-3 gives
        // 11 + 7 = 18 bytes.
        if (r.path.startsWith(QLatin1String("/part-")) || r.path.contains(QLatin1String("/HIDDEN")))
            return {200, "video/mp2t", "part bytes " + r.path.toUtf8(), {}, false, false, {}};
        return {404, "text/plain", "missing", {}, false, false, {}};
    }};
    QString url(const char* path) const { return server.base() + QLatin1String(path); }
    void release()
    {
        {
            // open changes under the mutex so that a handler between its check and its sleep
            // cannot miss the wake-up.
            std::lock_guard guard(lock);
            open = true;
        }
        released.notify_all();
    }
    // Frees a handler still blocked on /held before the members go, for tests that end without
    // releasing.
    ~Cdn() { release(); }
};

// A sleeper that never wakes by itself: the silence monitor stays quiet.
void never(std::chrono::milliseconds, std::stop_token stop)
{
    std::mutex m;
    std::condition_variable_any cv;
    std::unique_lock guard(m);
    // The predicate is always false, so only a stop request ends this wait; without the token the
    // thread running it could not be ended.
    cv.wait(guard, stop, [] { return false; });
}

// Each test gets its own server, folder, clock and journal. The order of the members matters: the
// journal is built from dir and clock, and a transfer made inside a test is destroyed before them.
class BackgroundTransferTest : public ::testing::Test
{
protected:
    Cdn cdn;
    orvelle::testing::TempDir dir;
    ManualClock clock;
    BackgroundJournal journal{dir / QStringLiteral("journal.txt"), clock};
    BackgroundSegment part(qint64 index) const { return {QStringLiteral("lesson"), dir / QStringLiteral("job"), index}; }
    void SetUp() override { dir.mkdir(QStringLiteral("job")); } // the runner makes it before it asks for parts
};

TEST_F(BackgroundTransferTest, PlacesPartsAndReportsFailures)
{
    BackgroundTransfer transfer(dir / QStringLiteral("service"), journal, clock, never);
    const auto ok = transfer.start(cdn.url("/part-3"), part(3));
    const auto missing = transfer.start(cdn.url("/gone"), part(4));
    const auto empty = transfer.start(cdn.url("/empty"), part(5));
    ASSERT_TRUE(ok && missing && empty);

    const auto bytes = transfer.wait(*ok, 30);
    ASSERT_EQ(bytes.kind, BackgroundTransfer::Outcome::Kind::Bytes);
    QFile placed(dir / QStringLiteral("job/00003.ts"));
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), QByteArray("part bytes /part-3"));
    EXPECT_EQ(bytes.bytes, 18);

    const auto notFound = transfer.wait(*missing, 30);
    ASSERT_EQ(notFound.kind, BackgroundTransfer::Outcome::Kind::Download);
    EXPECT_EQ(notFound.error.description(), QStringLiteral("Part 4 failed (HTTP 404)."));
    EXPECT_FALSE(QFile::exists(dir / QStringLiteral("job/00004.ts")));
    EXPECT_EQ(transfer.wait(*empty, 30).error.description(), QStringLiteral("Part 5 came back empty."));

    std::stop_source stopped;
    // A stop requested beforehand makes start() return no handle at all, rather than one whose
    // wait reports Cancelled.
    stopped.request_stop();
    EXPECT_FALSE(transfer.start(cdn.url("/part-6"), part(6), stopped.get_token()));
}

// A part is kept only while its lesson still wants it: not once the job folder is gone (the lesson
// was placed or cancelled), and not when the job folder now fetches another rendition.
TEST_F(BackgroundTransferTest, APartItsLessonNoLongerWantsIsDropped)
{
    BackgroundTransfer transfer(dir / QStringLiteral("service"), journal, clock, never);
    // The job folder notes the rendition it fetches. With 1500 here, HIDDEN2500-00001.ts is
    // refused and HIDDEN1500-00002.ts is kept. The first test writes no such file, and its parts
    // are placed all the same.
    dir.write(QStringLiteral("job/rendition"), "1500\n");
    const auto other = transfer.start(cdn.url("/lesson/HIDDEN2500-00001.ts"), part(1));
    const auto same = transfer.start(cdn.url("/lesson/HIDDEN1500-00002.ts"), part(2));
    EXPECT_EQ(transfer.wait(*other, 30).kind, BackgroundTransfer::Outcome::Kind::Failed);
    EXPECT_FALSE(QFile::exists(dir / QStringLiteral("job/00001.ts")));
    EXPECT_EQ(transfer.wait(*same, 30).kind, BackgroundTransfer::Outcome::Kind::Bytes);
    EXPECT_TRUE(QFile::exists(dir / QStringLiteral("job/00002.ts")));

    QDir(dir / QStringLiteral("job")).removeRecursively();
    const auto late = transfer.start(cdn.url("/part-3"), part(3));
    EXPECT_EQ(transfer.wait(*late, 30).kind, BackgroundTransfer::Outcome::Kind::Failed);
    EXPECT_FALSE(QFileInfo::exists(dir / QStringLiteral("job"))) << "a late part never brings the job folder back";
    EXPECT_TRUE(QDir(dir / QStringLiteral("service")).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
}

TEST_F(BackgroundTransferTest, APartThatLandedFirstIsDeliveredToTheLaterWait)
{
    BackgroundTransfer transfer(dir / QStringLiteral("service"), journal, clock, never);
    std::atomic<int> idle{0};
    transfer.setOnWentIdle([&idle] { ++idle; });
    // Both are held until both were started, so the second cannot start after the first ended.
    const auto a = transfer.start(cdn.url("/held"), part(1));
    const auto b = transfer.start(cdn.url("/held"), part(2));
    cdn.release();
    // Waits for both files and the idle report, so that both waits below come after the parts
    // landed.
    ASSERT_TRUE(orvelle::testing::waitUntil([&] {
        return QFile::exists(dir / QStringLiteral("job/00001.ts")) && QFile::exists(dir / QStringLiteral("job/00002.ts")) && idle > 0;
    }));
    EXPECT_EQ(transfer.wait(*a, 30).kind, BackgroundTransfer::Outcome::Kind::Bytes);
    // The 9 bytes are the body "late part"; the outcome was kept until somebody asked.
    EXPECT_EQ(transfer.wait(*b, 30).bytes, 9);
    EXPECT_EQ(idle, 1) << "the last tracked transfer ending goes idle once";
}

TEST_F(BackgroundTransferTest, AWaitCancelledBeforeItRegistersCancelsTheTransfer)
{
    BackgroundTransfer transfer(dir / QStringLiteral("service"), journal, clock, never);
    const auto held = transfer.start(cdn.url("/held"), part(7));
    std::stop_source stop;
    // Stopped before wait() is called, so wait() meets a stop that has already happened and must
    // still cancel the transfer.
    stop.request_stop();
    EXPECT_EQ(transfer.wait(*held, 30, stop.get_token()).kind, BackgroundTransfer::Outcome::Kind::Cancelled);
    // Lets the server answer after the cancel, so a transfer still running would have its chance
    // to place the part.
    cdn.release();
    // The cancelled transfer never places its part.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(QFile::exists(dir / QStringLiteral("job/00007.ts")));
}

TEST_F(BackgroundTransferTest, ASilentTransferIsHandedOverAfterItsLimit)
{
    // Each check advances the clock by its interval, so the monitor runs through 35 s at once.
    BackgroundTransfer transfer(dir / QStringLiteral("service"), journal, clock,
                                [this](std::chrono::milliseconds d, std::stop_token) { clock.advance(d); });
    const auto held = transfer.start(cdn.url("/held"), part(4));
    const QDateTime began = clock.now();
    const auto outcome = transfer.wait(*held, 30);
    EXPECT_EQ(outcome.kind, BackgroundTransfer::Outcome::Kind::TimedOut);
    // The first check comes one interval in and starts the count; 30 s of silence after that end
    // at 35 s.
    EXPECT_EQ(began.secsTo(clock.now()), 35);
    ASSERT_FALSE(journal.recent(1).isEmpty());
    EXPECT_TRUE(
        journal.recent(1).first().endsWith(QStringLiteral("part 4 received no bytes for 30 s (0 bytes) \u2014 handing it over again")))
        << journal.recent(1).first().toStdString();
}

// Silence is measured on the monotonic clock: the wall clock set an hour forward mid-wait does not
// make a transfer silent.
TEST_F(BackgroundTransferTest, AWallClockCorrectionIsNotSilence)
{
    int checks = 0;
    BackgroundTransfer transfer(dir / QStringLiteral("service"), journal, clock, [&](std::chrono::milliseconds d, std::stop_token) {
        if (++checks <= 2)
            clock.setWallBy(1h); // only the wall clock moves
        else
            clock.advance(d);
    });
    const auto held = transfer.start(cdn.url("/held"), part(4));
    const auto began = clock.monotonic();
    EXPECT_EQ(transfer.wait(*held, 30).kind, BackgroundTransfer::Outcome::Kind::TimedOut);
    // The first checks hear the transfer at monotonic 0 (only the wall clock moved): its 30 s of
    // silence count from there, not from an hour ahead.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(clock.monotonic() - began).count(), 30);
}

TEST_F(BackgroundTransferTest, APartOfAnEarlierProcessLandsUnattended)
{
    // Both objects share this folder, as two runs of the program would. Leaving the scope below
    // ends the earlier one while its part is still held by the server.
    const QString service = dir / QStringLiteral("service");
    {
        BackgroundTransfer earlier(service, journal, clock, never);
        ASSERT_TRUE(earlier.start(cdn.url("/held"), part(9)));
    }
    BackgroundTransfer later(service, journal, clock, never);
    std::atomic<int> unattended{0}, idle{0};
    later.setOnUnattendedPart([&unattended] { ++unattended; });
    later.setOnWentIdle([&idle] { ++idle; });
    cdn.release();
    ASSERT_TRUE(orvelle::testing::waitUntil([&] { return unattended > 0; }));
    QFile placed(dir / QStringLiteral("job/00009.ts"));
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), QByteArray("late part"));
    EXPECT_EQ(idle, 0) << "an untracked transfer never makes this process go idle";
}

TEST_F(BackgroundTransferTest, CancelLessonReachesTransfersOfEarlierProcesses)
{
    const QString service = dir / QStringLiteral("service");
    {
        BackgroundTransfer earlier(service, journal, clock, never);
        ASSERT_TRUE(earlier.start(cdn.url("/held"), part(2)));
    }
    BackgroundTransfer later(service, journal, clock, never);
    std::atomic<int> unattended{0};
    later.setOnUnattendedPart([&unattended] { ++unattended; });
    // Goes by the lesson's name alone, since this object has no handle for the part. It comes
    // before the release, or the part could land first.
    later.cancelLesson(QStringLiteral("lesson"));
    cdn.release();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(unattended, 0);
    EXPECT_FALSE(QFile::exists(dir / QStringLiteral("job/00002.ts")));
}

} // namespace
