#include "downloads/SegmentDownloader.h"
#include "catalogue/CatalogService.h"
#include "catalogue/DemoSite.h"
#include "library/LibraryScanner.h"
#include "platform/LoopbackHttpServer.h"
#include "support/Nginx.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

// Handed over wherever a sleep function is wanted, so waits between attempts end at once and the
// tests that count repeated requests stay fast.
void noSleep(std::chrono::milliseconds, std::stop_token) {}

// How a part misbehaves. Silent: no answer until the test ends. Paused: half the body, then the rest
// once the transfer's silence monitor has checked `pauseChecks` more times.
enum class Fault
{
    None,
    // The status still says success but the body has no bytes, so only a check of the received
    // size can catch it.
    Empty,
    // The connection is dropped instead of answered, so the client never gets an HTTP status.
    Reset,
    Silent,
    Paused
};

// A CDN for lesson "L" in rendition 2500 (and others of `renditions`) with `parts` parts, whose
// answers tests can change, and which records every request. Part n of rendition 2500 is
// "part n;", of another rendition q "q part n;".
class FaultCdn
{
public:
    // Guards the fields below once requests are running. Tests set fields directly only before a
    // download or between two of them; while one is in flight they go through the locking methods.
    std::mutex lock;
    // The _any variant is needed because check() waits with a stop token. Waits with different
    // conditions share it, so every change is announced with notify_all and each waiter tests its
    // own condition again.
    std::condition_variable_any changed;
    qint64 parts = 12;
    bool playlist = true;
    qint64 listed = -1;             // parts the playlist lists; -1: all of them
    std::map<qint64, int> statusOf; // part → status to answer
    std::map<qint64, Fault> faultOf;
    int pauseChecks = 0;
    std::set<qint64> renditions{2500};
    qint64 holdProbesFrom = 0; // HEADs of parts from this number on wait while it is set
    int probesWaiting = 0;
    int holding = 0; // requests the CDN is keeping waiting
    int checks = 0;  // silence checks made while it does
    bool ending = false;
    QStringList requests;
    // Releases handlers still waiting in hold() or on a held HEAD before any member is destroyed.
    // The server is declared after the state its handler uses, so it is destroyed first, while the
    // mutex and the condition variable still exist.
    ~FaultCdn()
    {
        {
            std::lock_guard guard(lock);
            ending = true;
        }
        changed.notify_all();
    }
    // The transfer's silence monitor sleeps here: while the CDN keeps a request waiting, each check
    // is five seconds of the injected clock.
    void check(ManualClock& clock, std::chrono::milliseconds interval, std::stop_token stop)
    {
        {
            std::unique_lock guard(lock);
            // The condition is never true, so this is a real pause of 5 ms that only a stop cuts
            // short. It keeps the monitor from spinning, while the injected clock jumps by the
            // much longer interval.
            changed.wait_for(guard, stop, std::chrono::milliseconds(5), [] { return false; });
            // With no request being kept waiting the clock stands still, so time spent on ordinary
            // answers never counts as silence, however slow the machine is.
            if (stop.stop_requested() || holding == 0)
                return;
            // The count and the clock move together under the lock, so a handler that hold()
            // releases after its last check finds the clock already advanced for that check.
            ++checks;
            clock.advance(interval);
        }
        // Wakes a paused handler whose number of checks may just have been reached.
        changed.notify_all();
    }
    // Keeps the calling handler waiting for that many more silence checks, or until the CDN ends
    // when forChecks is 0. It takes the lock itself, so the caller must not hold it.
    void hold(int forChecks)
    {
        std::unique_lock guard(lock);
        // Must come before the wait: check() advances the clock only while this is above zero, and
        // without that the awaited checks would never be counted.
        ++holding;
        // Counted from now, not from the start of the test: with 7 checks already made and
        // forChecks 4, the wait ends at check 11.
        const int until = checks + forChecks;
        changed.wait(guard, [&] { return ending || (forChecks > 0 && checks >= until); });
        --holding;
    }
    // Answers one request with the lock held from its first line, so the record and the chosen
    // answer belong to one consistent state. Unknown paths and renditions get a 404, then
    // playlists, HEADs and GETs of parts are handled in that order.
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request& r) -> LoopbackHttpServer::Reply {
        std::unique_lock guard(lock);
        requests << QString::fromUtf8(r.method) + QLatin1Char(' ') + r.path;
        // Group 1 is the rendition, group 2 a five-digit part number, group 3 the playlist's
        // ending. "/cdn/L/HIDDEN2500-00009.ts" gives 2500 and 00009 with group 3 empty;
        // "/cdn/L/HIDDEN2500.m3u8" fills groups 1 and 3.
        static const QRegularExpression resource(QStringLiteral("^/cdn/L/HIDDEN(\\d+)(?:-(\\d{5})\\.ts|(\\.m3u8))$"));
        const auto match = resource.match(r.path);
        if (!match.hasMatch() || !renditions.count(match.captured(1).toLongLong()))
            return {404, "text/plain", {}, {}, false, false, {}};
        const QByteArray quality = match.captured(1).toLatin1();
        if (!match.captured(3).isEmpty()) {
            if (!playlist)
                return {404, "text/plain", {}, {}, false, false, {}};
            QByteArray text = "#EXTM3U\n";
            // With listed at 0 this is a valid playlist that names no part, which is not the same
            // as a missing one; the probing test uses both.
            for (qint64 n = 1; n <= (listed < 0 ? parts : listed); ++n)
                text += "#EXTINF:10,\nHIDDEN" + quality + "-" + QByteArray::number(n).rightJustified(5, '0') + ".ts\n";
            return {200, "application/vnd.apple.mpegurl", text, {}, false, false, {}};
        }
        const qint64 n = match.captured(2).toLongLong();
        // The 404 just past the last part is what lets probing find where the lesson ends.
        if (n < 1 || n > parts)
            return {404, "text/plain", {}, {}, false, false, {}};
        LoopbackHttpServer::Reply reply{200, "video/mp2t", bytesOf(quality, n), {}, true, false, {}};
        if (r.method != "GET") { // faults are the parts' own; the renditions' probes stay answered
            // A part with a bad status or a fault still answers its HEAD normally, so the lesson
            // is found and counted and the failure shows only when the part is fetched.
            if (holdProbesFrom > 0 && n >= holdProbesFrom) {
                ++probesWaiting;
                // Waiting gives up the lock, so other requests are still served. The limit is read
                // again at each wake: setting it to 0, or to a number above n, lets this probe go
                // on.
                changed.wait(guard, [&] { return ending || holdProbesFrom == 0 || n < holdProbesFrom; });
                --probesWaiting;
                // A probe released only because the CDN is ending is cut off rather than answered.
                reply.hangUp = ending;
            }
            return reply;
        }
        reply.status = statusOf.count(n) ? statusOf[n] : 200;
        switch (faultOf.count(n) ? faultOf[n] : Fault::None) {
        case Fault::None:
            break;
        case Fault::Empty:
            reply.body.clear();
            break;
        case Fault::Reset:
            reply.hangUp = true;
            break;
        case Fault::Silent:
            // hold() locks the same mutex, which is not recursive, so keeping the guard here would
            // deadlock.
            guard.unlock();
            hold(0);
            reply.hangUp = true;
            break;
        case Fault::Paused:
            // Only stored here and run by the server partway through the body, after this handler
            // has returned and its guard is gone, so hold() can take the lock.
            reply.midway = [this] { hold(pauseChecks); };
            break;
        }
        return reply;
    }};
    QString base() const { return server.base() + QStringLiteral("/cdn/"); }
    // The rendition is part of the bytes for all but 2500: part 3 of 1500 is "1500 part 3;". A
    // file joined from two renditions therefore cannot equal either lesson.
    static QByteArray bytesOf(const QByteArray& quality, qint64 n)
    {
        return (quality == "2500" ? QByteArray() : quality + ' ') + "part " + QByteArray::number(n) + ";";
    }
    static QByteArray lessonOf(const QByteArray& quality, qint64 parts)
    {
        QByteArray all;
        for (qint64 n = 1; n <= parts; ++n)
            all += bytesOf(quality, n);
        return all;
    }
    // Changes the limit and wakes the probes already waiting, so they are judged by the new value.
    // Writing the field directly would leave them asleep.
    void setProbesHeldFrom(qint64 n)
    {
        {
            std::lock_guard guard(lock);
            holdProbesFrom = n;
        }
        changed.notify_all();
    }
    // Lets a test wait until a probe has really reached the CDN before it stops the download.
    int waitingProbes()
    {
        std::lock_guard guard(lock);
        return probesWaiting;
    }
    // Entries read "METHOD path". The prefix "GET /cdn/L/HIDDEN2500-" with its dash counts fetched
    // parts only, because the playlist's path goes on with a dot.
    int count(const QString& prefix)
    {
        std::lock_guard guard(lock);
        return int(std::count_if(requests.begin(), requests.end(), [&](const QString& r) { return r.startsWith(prefix); }));
    }
};

// Gives each test a fresh folder, clock, journal and transfer service. Member order matters: the
// journal is built from the folder and the clock, and the transfer from all three, so they must be
// declared first and are destroyed last.
class SegmentDownloaderTest : public ::testing::Test
{
protected:
    orvelle::testing::TempDir dir;
    ManualClock clock;
    BackgroundJournal journal{dir / QStringLiteral("journal.txt"), clock};
    // This sleep ends only on a stop, so the silence monitor never gets to a second check and the
    // fixture's transfers are not timed out. Tests of the silence limits build a transfer of their
    // own.
    BackgroundTransfer transfer{dir / QStringLiteral("service"), journal, clock, [](std::chrono::milliseconds, std::stop_token stop) {
                                    std::mutex m;
                                    std::condition_variable_any cv;
                                    std::unique_lock guard(m);
                                    cv.wait(guard, stop, [] { return false; });
                                }};
    // The lesson FaultCdn serves: 120 s, which is its default 12 parts at the playlist's 10 s
    // each. FileNumber{3, 12} appears in the expected file names as "03 - ".
    DownloadRequest lesson() const
    {
        return {QStringLiteral("L"),
                QStringLiteral("Wave Management"),
                QStringLiteral("video"),
                QStringLiteral("top"),
                QString(),
                QStringLiteral("Wave Control (Top)"),
                120,
                FileNumber{3, 12}};
    }
};

TEST_F(SegmentDownloaderTest, DownloadsADemoLessonIntoTheLibraryLayout)
{
    DemoSite site;
    SegmentDownloader downloader(site.settings().cdnBase, HttpClient::shared(), transfer, journal, noSleep);
    EXPECT_EQ(downloader.availableQualities(QStringLiteral("demo-wave-1")).found,
              (QStringList{QStringLiteral("1080p"), QStringLiteral("720p")}));
    CatalogService service(HttpClient::shared(), clock, noSleep, site.settings().contentLocationUrl(), dir / QStringLiteral("c.json"));
    const RemoteCatalog catalog = std::get<RemoteCatalog>(service.load(true));
    const CatalogIndex index(catalog.items, catalog.generatedAt);
    const DownloadRequest request = DownloadRequest::of(*index.item(QStringLiteral("demo-wave-2")), std::nullopt, index);

    // A half copy an earlier placement left when it was killed goes with the next placement.
    const QString halfCopy =
        dir.write(QStringLiteral("library/Courses/top/Wave Control (Top)/.2 - Freezing Under Tower 720p.ts.1f2e.orvelle-moving"), "half");
    QList<SegmentDownloader::Progress> reports;
    const auto outcome = downloader.download(request, std::nullopt, {QStringLiteral("720p")}, dir / QStringLiteral("scratch"),
                                             dir / QStringLiteral("library"), [&](const auto& p) { reports << p; });
    ASSERT_TRUE(std::holds_alternative<SegmentDownloader::Outcome>(outcome))
        << std::get<SegmentDownloader::Failure>(outcome).description().toStdString();
    const auto& placed = std::get<SegmentDownloader::Outcome>(outcome);
    EXPECT_EQ(placed.path, dir / QStringLiteral("library/Courses/top/Wave Control (Top)/2 - Freezing Under Tower 720p.ts"));
    EXPECT_EQ(placed.qualityLabel, QStringLiteral("720p"));
    EXPECT_EQ(placed.segments, 3);
    QByteArray expected;
    for (int n = 1; n <= 3; ++n) {
        QFile part(QStringLiteral(":/demo/cdn/demo-wave-2/HIDDEN1500-%1.ts").arg(n, 5, 10, QLatin1Char('0')));
        ASSERT_TRUE(part.open(QIODevice::ReadOnly));
        expected += part.readAll();
    }
    QFile file(placed.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
    EXPECT_FALSE(QFile::exists(halfCopy));
    // The job folder keeps only the note of where the lesson went, until the lesson is recorded;
    // a fetch again before that answers from the note, without a request.
    EXPECT_EQ(QDir(dir / QStringLiteral("scratch/demo-wave-2")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("placed")});
    const auto again = downloader.download(request, std::nullopt, {QStringLiteral("720p")}, dir / QStringLiteral("scratch"),
                                           dir / QStringLiteral("library"), {});
    ASSERT_TRUE(std::holds_alternative<SegmentDownloader::Outcome>(again));
    EXPECT_EQ(std::get<SegmentDownloader::Outcome>(again).path, placed.path);
    EXPECT_EQ(std::get<SegmentDownloader::Outcome>(again).bytes, expected.size());
    SegmentDownloader::release(dir / QStringLiteral("scratch"), QStringLiteral("demo-wave-2"));
    EXPECT_FALSE(QFile::exists(dir / QStringLiteral("scratch/demo-wave-2")));
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.last(), (SegmentDownloader::Progress{SegmentDownloader::Progress::Phase::Remuxing, 3, 3, expected.size()}));

    // The library reads it back as the catalogue's lesson.
    const LibraryScan scan = LibraryScanner::scan(dir / QStringLiteral("library"), index);
    ASSERT_EQ(scan.courses.size(), 1);
    EXPECT_EQ(scan.courses.first().lessons.first().itemId, QStringLiteral("demo-wave-2"));
}

TEST_F(SegmentDownloaderTest, ProbesThePartCountWhenThereIsNoUsablePlaylist)
{
    struct Case
    {
        const char* name;
        bool playlist;
        qint64 parts, durationSec;
        QList<const char*> firstHeads;
    };
    // Probes step out from part 1 by doubling distances until one is missing. 300 s at 10 s a part
    // starts with a step of 30: 1, 31, 91, so 61 parts lie between the last two. Without a
    // duration the step starts at 1: 1, 2, 4, 8, and 5 parts lie between 4 and 8.
    const QList<Case> cases = {
        {"no playlist, 300 s", false, 61, 300, {"00001", "00031", "00091"}},
        {"a playlist of 0 parts, 300 s", true, 61, 300, {"00001", "00031", "00091"}},
        {"no playlist, duration 0", false, 5, 0, {"00001", "00002", "00004", "00008"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultCdn cdn;
        cdn.parts = c.parts;
        cdn.playlist = c.playlist;
        // Matters only where a playlist is served; otherwise the handler answers 404 before
        // looking at it.
        cdn.listed = 0;
        SegmentDownloader downloader(cdn.base(), HttpClient::shared(), transfer, journal, noSleep);
        EXPECT_EQ(std::get<qint64>(downloader.segmentCount(QStringLiteral("L"), 2500, c.durationSec)), c.parts);
        QStringList heads;
        for (const QString& r : cdn.requests) {
            // Takes what follows the last dash and drops ".ts": "HEAD /cdn/L/HIDDEN2500-00031.ts"
            // becomes "00031".
            if (r.startsWith(QLatin1String("HEAD")))
                heads << r.section(QLatin1Char('-'), -1).chopped(3);
        }
        QStringList expected;
        for (const char* head : c.firstHeads)
            expected << QString::fromLatin1(head);
        // Only the outward steps are compared; the search that then narrows down the exact count
        // may send its HEADs in another order without failing here.
        EXPECT_EQ(heads.mid(0, expected.size()), expected);
        const int before = cdn.count(QStringLiteral("HEAD"));
        EXPECT_EQ(std::get<qint64>(downloader.segmentCount(QStringLiteral("L"), 2500, c.durationSec)), c.parts);
        EXPECT_EQ(cdn.count(QStringLiteral("HEAD")), before) << "counts are cached";
        // 4500 is not among the CDN's renditions, so its playlist and all its parts are 404. That
        // must be reported as a failure and not as a lesson of 0 parts.
        EXPECT_EQ(std::get<SegmentDownloader::Failure>(downloader.segmentCount(QStringLiteral("L"), 4500, c.durationSec)).description(),
                  QStringLiteral("This lesson is no longer published on the CDN."));
    }
}

TEST_F(SegmentDownloaderTest, ReusesPartsOnDiskAndFailsOnAPartThatIsGone)
{
    FaultCdn cdn;
    SegmentDownloader downloader(cdn.base(), HttpClient::shared(), transfer, journal, noSleep);
    // Names the rendition the part files belong to. It has to match the one being downloaded, here
    // 2500 for 1080p, for the parts to be reused.
    dir.write(QStringLiteral("scratch/L/rendition"), "2500\n");
    for (int n = 1; n <= 10; ++n)
        dir.write(QStringLiteral("scratch/L/%1.ts").arg(n, 5, 10, QLatin1Char('0')), "part " + QByteArray::number(n) + ";");
    QList<SegmentDownloader::Progress> reports;
    const auto outcome = downloader.download(lesson(), std::nullopt, {QStringLiteral("1080p")}, dir / QStringLiteral("scratch"),
                                             dir / QStringLiteral("library"), [&](const auto& p) { reports << p; });
    ASSERT_TRUE(std::holds_alternative<SegmentDownloader::Outcome>(outcome))
        << std::get<SegmentDownloader::Failure>(outcome).description().toStdString();
    // The parts on disk count from the first report on, so progress starts at 10 of 12 instead of
    // 0.
    EXPECT_EQ(reports.first().segmentsDone, 10);
    EXPECT_EQ(cdn.count(QStringLiteral("GET /cdn/L/HIDDEN2500-")), 2) << "only parts 11 and 12 are fetched";
    QFile file(std::get<SegmentDownloader::Outcome>(outcome).path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("part 1;part 2;"));
    EXPECT_TRUE(file.fileName().endsWith(QLatin1String("Courses/top/Wave Control (Top)/03 - Wave Management 1080p.ts")));

    // The playlist still lists part 9, so the download starts normally and meets the bad status
    // only when it fetches that part. Fresh scratch and library folders keep the earlier parts
    // from hiding it.
    FaultCdn broken;
    broken.statusOf[9] = 404;
    SegmentDownloader failing(broken.base(), HttpClient::shared(), transfer, journal, noSleep);
    const auto notFound =
        failing.download(lesson(), std::nullopt, {}, dir / QStringLiteral("scratch2"), dir / QStringLiteral("library2"), {});
    EXPECT_EQ(std::get<SegmentDownloader::Failure>(notFound).description(), QStringLiteral("Part 9 failed (HTTP 404)."));
    EXPECT_EQ(broken.count(QStringLiteral("GET /cdn/L/HIDDEN2500-00009")), 1) << "a 404 is not handed over again";

    FaultCdn busy;
    busy.statusOf[9] = 503;
    SegmentDownloader retrying(busy.base(), HttpClient::shared(), transfer, journal, noSleep);
    const auto unavailable =
        retrying.download(lesson(), std::nullopt, {}, dir / QStringLiteral("scratch3"), dir / QStringLiteral("library3"), {});
    EXPECT_EQ(std::get<SegmentDownloader::Failure>(unavailable).description(), QStringLiteral("Part 9 failed (HTTP 503)."));
    EXPECT_EQ(busy.count(QStringLiteral("GET /cdn/L/HIDDEN2500-00009")), 3) << "a 503 is handed over three times";
}

TEST_F(SegmentDownloaderTest, PlacesAJoinedFileLeftBehindAndRemovesStaleTwins)
{
    FaultCdn cdn;
    SegmentDownloader downloader(cdn.base(), HttpClient::shared(), transfer, journal, noSleep);
    dir.write(QStringLiteral("scratch/L/rendition"), "2500\n");
    // The name carries the part count, 12, which matches the playlist. The text is deliberately
    // not what the parts would give, so finding it in the library proves the file was placed as it
    // was and not joined again.
    dir.write(QStringLiteral("scratch/L/merged-12.ts"), "joined earlier");
    const QString folder = QStringLiteral("library/Courses/top/Wave Control (Top)/");
    // Three neighbours with different fates: the .mp4 of the same lesson and rendition is removed,
    // the .ts is replaced, and the 720p file stays because it is another rendition.
    dir.write(folder + QStringLiteral("03 - Wave Management 1080p.mp4"), "old mp4");
    dir.write(folder + QStringLiteral("03 - Wave Management 1080p.ts"), "old copy");
    dir.write(folder + QStringLiteral("03 - Wave Management 720p.ts"), "other rendition");
    const auto outcome =
        downloader.download(lesson(), std::nullopt, {}, dir / QStringLiteral("scratch"), dir / QStringLiteral("library"), {});
    ASSERT_TRUE(std::holds_alternative<SegmentDownloader::Outcome>(outcome));
    EXPECT_EQ(cdn.count(QStringLiteral("GET /cdn/L/HIDDEN2500-")), 0);
    QFile placed(dir / folder + QStringLiteral("03 - Wave Management 1080p.ts"));
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), QByteArray("joined earlier"));
    EXPECT_FALSE(QFile::exists(dir / folder + QStringLiteral("03 - Wave Management 1080p.mp4")));
    EXPECT_TRUE(QFile::exists(dir / folder + QStringLiteral("03 - Wave Management 720p.ts")));
}

// A misbehaving CDN, the one part of a lesson at a time, with the silence limits run through an
// injected clock: what the user is told and how often the part was asked for.
// A probe that was stopped (a pause in the first seconds of a lesson) is not an answer: resumed in
// the same process, the lesson gets its rendition and all of its parts.
TEST_F(SegmentDownloaderTest, AStoppedProbeIsNotRemembered)
{
    FaultCdn cdn;
    cdn.playlist = false; // the part count comes from probing
    SegmentDownloader downloader(cdn.base(), HttpClient::shared(), transfer, journal, noSleep);
    // Runs one download on its own thread, since it blocks in the held probe, stops it there and
    // returns what it reported. The downloader is shared by all rounds, so anything it wrongly
    // remembered would show in the later ones.
    auto stoppedWhileProbing = [&](qint64 heldFrom) {
        cdn.setProbesHeldFrom(heldFrom);
        std::stop_source stop;
        // Starts out holding an Outcome, so a run that stored nothing would fail the caller's
        // check for a Failure.
        std::variant<SegmentDownloader::Outcome, SegmentDownloader::Failure> outcome;
        std::thread run([&] {
            outcome = downloader.download(lesson(), std::nullopt, {QStringLiteral("1080p")}, dir / QStringLiteral("scratch"),
                                          dir / QStringLiteral("library"), {}, stop.get_token());
        });
        // The stop must hit a probe in flight; an earlier one could end the download before it
        // asked anything. A timeout here is only recorded, so the thread is still stopped and
        // joined below.
        EXPECT_TRUE(orvelle::testing::waitUntil([&] { return cdn.waitingProbes() > 0; }));
        stop.request_stop();
        // Join before the hold is lifted: otherwise the probe could get a real answer before the
        // stop took effect. It also makes outcome ready to read on this thread.
        run.join();
        cdn.setProbesHeldFrom(0);
        return outcome;
    };
    // Stopped while asking which renditions exist, then while counting the parts.
    for (const qint64 heldFrom : {1, 2}) {
        // Holding from part 1 catches the very first HEAD. Holding from part 2 lets part 1 answer,
        // so the rendition is found and a counting probe is the one caught.
        const auto stopped = stoppedWhileProbing(heldFrom);
        ASSERT_TRUE(std::holds_alternative<SegmentDownloader::Failure>(stopped));
        EXPECT_TRUE(std::get<SegmentDownloader::Failure>(stopped).cancelled())
            << std::get<SegmentDownloader::Failure>(stopped).description().toStdString();
    }
    const auto resumed = downloader.download(lesson(), std::nullopt, {QStringLiteral("1080p")}, dir / QStringLiteral("scratch"),
                                             dir / QStringLiteral("library"), {});
    ASSERT_TRUE(std::holds_alternative<SegmentDownloader::Outcome>(resumed))
        << std::get<SegmentDownloader::Failure>(resumed).description().toStdString();
    const auto& placed = std::get<SegmentDownloader::Outcome>(resumed);
    EXPECT_EQ(placed.qualityLabel, QStringLiteral("1080p"));
    QFile file(placed.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), FaultCdn::lessonOf("2500", 12));
}

// What the CDN did answer is remembered, but not for ever: a part count (or a rendition that was
// missing) is asked again after ten minutes, so a hiccup is not kept for the life of the app.
TEST_F(SegmentDownloaderTest, AnswersAreKeptForTenMinutes)
{
    FaultCdn cdn;
    cdn.renditions = {1500};
    // The clock is passed in so that the age of remembered answers follows the test's time.
    SegmentDownloader downloader(cdn.base(), HttpClient::shared(), transfer, journal, noSleep, clock);
    EXPECT_EQ(downloader.availableQualities(QStringLiteral("L")).found, QStringList{QStringLiteral("720p")});
    ASSERT_EQ(std::get<qint64>(downloader.segmentCount(QStringLiteral("L"), 1500, 120)), 12);
    // From here a fresh question gives a different answer than a remembered one: 1080p now exists
    // and there are 14 parts.
    cdn.renditions = {1500, 2500};
    cdn.parts = 14;
    clock.advance(std::chrono::minutes(9));
    EXPECT_EQ(downloader.availableQualities(QStringLiteral("L")).found, QStringList{QStringLiteral("720p")});
    EXPECT_EQ(std::get<qint64>(downloader.segmentCount(QStringLiteral("L"), 1500, 120)), 12);
    // The total is now exactly ten minutes, which already counts as too old. The reads at nine
    // minutes did not extend the answers' life.
    clock.advance(std::chrono::minutes(1));
    EXPECT_EQ(downloader.availableQualities(QStringLiteral("L")).found, (QStringList{QStringLiteral("1080p"), QStringLiteral("720p")}));
    EXPECT_EQ(std::get<qint64>(downloader.segmentCount(QStringLiteral("L"), 1500, 120)), 14);
}

// Parts fetched at one rendition are never joined with parts of another: 2500's parts on disk, the
// lesson resumed at 1500 gives 1500's lesson byte for byte.
TEST_F(SegmentDownloaderTest, PartsOfOneRenditionOnly)
{
    FaultCdn cdn;
    cdn.renditions = {1500, 2500};
    SegmentDownloader downloader(cdn.base(), HttpClient::shared(), transfer, journal, noSleep);
    // What a fetch at 2500 paused after six parts leaves.
    dir.write(QStringLiteral("scratch/L/rendition"), "2500\n");
    // These parts are complete and correctly numbered; only the rendition file tells that they are
    // not 1500's. If they were kept, the result would begin "part 1;" instead of "1500 part 1;".
    for (int n = 1; n <= 6; ++n)
        dir.write(QStringLiteral("scratch/L/%1.ts").arg(n, 5, 10, QLatin1Char('0')), FaultCdn::bytesOf("2500", n));
    const auto lower =
        downloader.download(lesson(), QStringLiteral("720p"), {}, dir / QStringLiteral("scratch"), dir / QStringLiteral("library"), {});
    ASSERT_TRUE(std::holds_alternative<SegmentDownloader::Outcome>(lower))
        << std::get<SegmentDownloader::Failure>(lower).description().toStdString();
    QFile file(std::get<SegmentDownloader::Outcome>(lower).path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), FaultCdn::lessonOf("1500", 12));
}

// The library on a disk of its own: the joined lesson is copied there under a hidden name, flushed
// and renamed into place; when the disk is full the earlier copy of the lesson stays as it was.
TEST_F(SegmentDownloaderTest, PlacesOnAnotherDiskWholeOrNotAtAll)
{
    orvelle::testing::SmallDisk disk(256 * 1024);
    if (disk.path().isEmpty())
        GTEST_SKIP() << disk.why().toStdString();
    FaultCdn cdn;
    cdn.parts = 3;
    SegmentDownloader downloader(cdn.base(), HttpClient::shared(), transfer, journal, noSleep);
    const QString folder = disk.path() + QStringLiteral("/Courses/top/Wave Control (Top)");
    QDir().mkpath(folder);
    const QString lessonFile = folder + QStringLiteral("/03 - Wave Management 1080p.ts");
    QFile earlier(lessonFile);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the earlier copy");
    earlier.close();
    // Fill the disk: the new copy cannot be written beside the earlier one.
    QFile filler(disk.path() + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    filler.close();

    const auto full =
        downloader.download(lesson(), std::nullopt, {QStringLiteral("1080p")}, dir / QStringLiteral("scratch"), disk.path(), {});
    ASSERT_TRUE(std::holds_alternative<SegmentDownloader::Failure>(full));
    EXPECT_EQ(std::get<SegmentDownloader::Failure>(full).description(), QStringLiteral("Not enough space to save this lesson."));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("the earlier copy"));
    earlier.close();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no half copy is left";
    QFile::remove(filler.fileName());
    const auto placed =
        downloader.download(lesson(), std::nullopt, {QStringLiteral("1080p")}, dir / QStringLiteral("scratch"), disk.path(), {});
    ASSERT_TRUE(std::holds_alternative<SegmentDownloader::Outcome>(placed))
        << std::get<SegmentDownloader::Failure>(placed).description().toStdString();
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), FaultCdn::lessonOf("2500", 3));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("03 - Wave Management 1080p.ts")})
        << "no temporary copy is left behind";
    EXPECT_EQ(QDir(dir / QStringLiteral("scratch/L")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("placed")})
        << "the job folder keeps only the note of where the lesson went";
}

TEST_F(SegmentDownloaderTest, CdnFaults)
{
    struct Case
    {
        const char* name;
        Fault fault;
        int status;
        int pauseChecks;
        const char* failure; // empty: the lesson is placed
        int requests;
        // Lines the journal must contain. When empty, the test also requires that no silence was
        // recorded at all.
        QStringList journalHas;
    };
    // A reset and a silent part give the user the same text, so the journal tells them apart. The
    // silence limit doubles with each hand-over, 30, 60 and 120 s, which at 5 s a check takes at
    // least 6, 12 and 24 checks. An empty part is not asked for again.
    const QList<Case> cases = {
        {"0 bytes", Fault::Empty, 200, 0, "Part 1 came back empty.", 1, {}},
        {"connection reset", Fault::Reset, 200, 0, "Part 1 failed (HTTP -1).", 3, {}},
        {"forbidden, handed over", Fault::None, 403, 0, "Part 1 failed (HTTP 403).", 3, {}},
        {"silence",
         Fault::Silent,
         200,
         0,
         "Part 1 failed (HTTP -1).",
         3,
         {QStringLiteral("part 1 received no bytes for 30 s"), QStringLiteral("part 1 received no bytes for 60 s"),
          QStringLiteral("part 1 received no bytes for 120 s"), QStringLiteral("part 1 hand-over 3 of 3 went unanswered")}},
        // 20 s without a byte mid-part stays under the 30 s limit: slow, not silent.
        {"slow bytes", Fault::Paused, 200, 4, "", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, so no part file or journal line from an earlier case can
        // satisfy or spoil a later one.
        orvelle::testing::TempDir root;
        FaultCdn cdn;
        cdn.parts = 1;
        cdn.faultOf[1] = c.fault;
        cdn.statusOf[1] = c.status;
        cdn.pauseChecks = c.pauseChecks;
        ManualClock faultClock;
        BackgroundJournal faultJournal(root / QStringLiteral("journal.txt"), faultClock);
        // The sleep function refers to the CDN and the clock, so both are declared before the
        // transfer and outlive its monitor.
        BackgroundTransfer faultTransfer(root / QStringLiteral("service"), faultJournal, faultClock,
                                         [&](std::chrono::milliseconds d, std::stop_token stop) { cdn.check(faultClock, d, stop); });
        SegmentDownloader downloader(cdn.base(), HttpClient::shared(), faultTransfer, faultJournal, noSleep);
        const auto outcome =
            downloader.download(lesson(), std::nullopt, {}, root / QStringLiteral("scratch"), root / QStringLiteral("library"), {});
        if (*c.failure) {
            ASSERT_TRUE(std::holds_alternative<SegmentDownloader::Failure>(outcome));
            EXPECT_EQ(std::get<SegmentDownloader::Failure>(outcome).description(), QString::fromUtf8(c.failure));
            EXPECT_TRUE(QDir(root / QStringLiteral("library")).isEmpty()) << "nothing is placed";
        } else {
            ASSERT_TRUE(std::holds_alternative<SegmentDownloader::Outcome>(outcome))
                << std::get<SegmentDownloader::Failure>(outcome).description().toStdString();
            QFile placed(std::get<SegmentDownloader::Outcome>(outcome).path);
            ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
            EXPECT_EQ(placed.readAll(), QByteArray("part 1;"));
        }
        EXPECT_EQ(cdn.count(QStringLiteral("GET /cdn/L/HIDDEN2500-00001")), c.requests);
        const QString journalText = faultJournal.recent(240).join(QLatin1Char('\n'));
        for (const QString& line : c.journalHas)
            EXPECT_TRUE(journalText.contains(line)) << journalText.toStdString();
        // For the slow case this shows that 20 s of waiting did not trip the 30 s limit; for the
        // others, that their failures did not come from silence.
        if (c.journalHas.isEmpty()) {
            EXPECT_FALSE(journalText.contains(QLatin1String("received no bytes"))) << journalText.toStdString();
        }
    }
}

// A static CDN folder behind nginx: the rendition with a playlist, and one whose part count is
// found with HEAD requests against a real server's answers.
TEST_F(SegmentDownloaderTest, DownloadsFromNginx)
{
    orvelle::testing::TempDir cdnRoot;
    QByteArray full, low;
    QByteArray playlist = "#EXTM3U\r\n#EXT-X-TARGETDURATION:10\r\n";
    for (int n = 1; n <= 40; ++n) {
        QByteArray part(20000 + 997 * n, char('a' + n % 26));
        part.prepend(QByteArray::number(n));
        cdnRoot.write(QStringLiteral("cdn/L/HIDDEN2500-%1.ts").arg(n, 5, 10, QLatin1Char('0')), part);
        full += part;
        playlist += "#EXTINF:10.0,\r\nHIDDEN2500-" + QByteArray::number(n).rightJustified(5, '0') + ".ts\r\n";
    }
    cdnRoot.write(QStringLiteral("cdn/L/HIDDEN2500.m3u8"), playlist + "#EXT-X-ENDLIST\r\n");
    for (int n = 1; n <= 13; ++n) {
        const QByteArray part = "low " + QByteArray::number(n) + ";";
        cdnRoot.write(QStringLiteral("cdn/L/HIDDEN1500-%1.ts").arg(n, 5, 10, QLatin1Char('0')), part);
        low += part;
    }
    orvelle::testing::Nginx nginx(cdnRoot.path());
    ASSERT_FALSE(nginx.base().isEmpty()) << nginx.error().toStdString();
    SegmentDownloader downloader(nginx.base() + QStringLiteral("/cdn/"), HttpClient::shared(), transfer, journal, noSleep);

    EXPECT_EQ(downloader.availableQualities(QStringLiteral("L")).found, (QStringList{QStringLiteral("1080p"), QStringLiteral("720p")}));
    const auto best = downloader.download(lesson(), std::nullopt, {}, dir / QStringLiteral("scratch"), dir / QStringLiteral("library"), {});
    ASSERT_TRUE(std::holds_alternative<SegmentDownloader::Outcome>(best))
        << std::get<SegmentDownloader::Failure>(best).description().toStdString();
    QFile placed(std::get<SegmentDownloader::Outcome>(best).path);
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), full);
    EXPECT_EQ(std::get<SegmentDownloader::Outcome>(best).segments, 40);
    SegmentDownloader::release(dir / QStringLiteral("scratch"), QStringLiteral("L"));

    // 720p has no playlist: 13 parts are found by probing from the lesson's length.
    const auto lower =
        downloader.download(lesson(), QStringLiteral("720p"), {}, dir / QStringLiteral("scratch"), dir / QStringLiteral("library"), {});
    ASSERT_TRUE(std::holds_alternative<SegmentDownloader::Outcome>(lower))
        << std::get<SegmentDownloader::Failure>(lower).description().toStdString();
    QFile placedLow(std::get<SegmentDownloader::Outcome>(lower).path);
    ASSERT_TRUE(placedLow.open(QIODevice::ReadOnly));
    EXPECT_EQ(placedLow.readAll(), low);
    EXPECT_TRUE(placedLow.fileName().endsWith(QLatin1String("03 - Wave Management 720p.ts"))) << placedLow.fileName().toStdString();
    EXPECT_TRUE(QFile::exists(placed.fileName())) << "another rendition is not a stale twin";
    const QStringList requests = nginx.requests();
    EXPECT_EQ(requests.filter(QRegularExpression(QStringLiteral("^GET /cdn/L/HIDDEN2500-\\d+\\.ts 200$"))).size(), 40);
    EXPECT_EQ(requests.filter(QRegularExpression(QStringLiteral("^GET /cdn/L/HIDDEN1500-\\d+\\.ts 200$"))).size(), 13);
}

} // namespace
