#include "catalogue/CatalogService.h"
#include "catalogue/DemoSite.h"
#include "downloads/SegmentDownloader.h"
#include "library/LibraryScanner.h"
#include "platform/LoopbackHttpServer.h"
#include "support/TempDir.h"

#include <QFile>

#include <atomic>
#include <mutex>

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

void noSleep(std::chrono::milliseconds, std::stop_token) {}

// A CDN for lesson "L" in rendition 2500 with `parts` parts, whose answers tests can change, and
// which records every request.
class FaultCdn
{
public:
    std::mutex lock;
    qint64 parts = 12;
    bool playlist = true;
    std::map<qint64, int> statusOf; // part → status to answer
    QStringList requests;
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request& r) -> LoopbackHttpServer::Reply {
        std::lock_guard guard(lock);
        requests << QString::fromUtf8(r.method) + QLatin1Char(' ') + r.path;
        if (r.path == QLatin1String("/cdn/L/HIDDEN2500.m3u8") && playlist) {
            QByteArray text = "#EXTM3U\n";
            for (qint64 n = 1; n <= parts; ++n)
                text += "#EXTINF:10,\nHIDDEN2500-" + QByteArray::number(n).rightJustified(5, '0') + ".ts\n";
            return {200, "application/vnd.apple.mpegurl", text, {}, false, false};
        }
        const QString prefix = QStringLiteral("/cdn/L/HIDDEN2500-");
        if (r.path.startsWith(prefix) && r.path.endsWith(QLatin1String(".ts"))) {
            const qint64 n = r.path.mid(prefix.size(), r.path.size() - prefix.size() - 3).toLongLong();
            if (n >= 1 && n <= parts) {
                const int status = statusOf.count(n) ? statusOf[n] : 200;
                return {status, "video/mp2t", "part " + QByteArray::number(n) + ";", {}, true, false};
            }
        }
        return {404, "text/plain", {}, {}, false, false};
    }};
    QString base() const { return server.base() + QStringLiteral("/cdn/"); }
    int count(const QString& prefix)
    {
        std::lock_guard guard(lock);
        return int(std::count_if(requests.begin(), requests.end(), [&](const QString& r) { return r.startsWith(prefix); }));
    }
};

class SegmentDownloaderTest : public ::testing::Test
{
protected:
    orvelle::testing::TempDir dir;
    ManualClock clock;
    BackgroundJournal journal{dir / QStringLiteral("journal.txt"), clock};
    BackgroundTransfer transfer{dir / QStringLiteral("service"), journal, clock, [](std::chrono::milliseconds, std::stop_token stop) {
                                    std::mutex m;
                                    std::condition_variable_any cv;
                                    std::unique_lock guard(m);
                                    cv.wait(guard, stop, [] { return false; });
                                }};
    DownloadRequest lesson() const
    {
        return {QStringLiteral("L"), QStringLiteral("Wave Management"), QStringLiteral("video"), QStringLiteral("top"), QString(),
                QStringLiteral("Wave Control (Top)"), 120, FileNumber{3, 12}};
    }
};

TEST_F(SegmentDownloaderTest, DownloadsADemoLessonIntoTheLibraryLayout)
{
    DemoSite site;
    SegmentDownloader downloader(site.settings().cdnBase, HttpClient::shared(), transfer, journal, noSleep);
    EXPECT_EQ(downloader.availableQualities(QStringLiteral("demo-wave-1")), (QStringList{QStringLiteral("1080p"), QStringLiteral("720p")}));
    CatalogService service(HttpClient::shared(), clock, noSleep, site.settings().contentLocationUrl(), dir / QStringLiteral("c.json"));
    const RemoteCatalog catalog = std::get<RemoteCatalog>(service.load(true));
    const CatalogIndex index(catalog.items, catalog.generatedAt);
    const DownloadRequest request = DownloadRequest::of(*index.item(QStringLiteral("demo-wave-2")), std::nullopt, index);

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
    EXPECT_FALSE(QFile::exists(dir / QStringLiteral("scratch/demo-wave-2")));
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.last(), (SegmentDownloader::Progress{SegmentDownloader::Progress::Phase::Remuxing, 3, 3, expected.size()}));

    // The library reads it back as the catalogue's lesson.
    const LibraryScan scan = LibraryScanner::scan(dir / QStringLiteral("library"), index);
    ASSERT_EQ(scan.courses.size(), 1);
    EXPECT_EQ(scan.courses.first().lessons.first().itemId, QStringLiteral("demo-wave-2"));
}

TEST_F(SegmentDownloaderTest, ProbesThePartCountWhenThereIsNoPlaylist)
{
    FaultCdn cdn;
    cdn.parts = 61;
    cdn.playlist = false;
    SegmentDownloader downloader(cdn.base(), HttpClient::shared(), transfer, journal, noSleep);
    EXPECT_EQ(std::get<qint64>(downloader.segmentCount(QStringLiteral("L"), 2500, 300)), 61);
    QStringList heads;
    for (const QString& r : cdn.requests) {
        if (r.startsWith(QLatin1String("HEAD")))
            heads << r.section(QLatin1Char('-'), -1).chopped(3);
    }
    EXPECT_EQ(heads.mid(0, 3), (QStringList{QStringLiteral("00001"), QStringLiteral("00031"), QStringLiteral("00091")}));
    const int before = cdn.count(QStringLiteral("HEAD"));
    EXPECT_EQ(std::get<qint64>(downloader.segmentCount(QStringLiteral("L"), 2500, 300)), 61);
    EXPECT_EQ(cdn.count(QStringLiteral("HEAD")), before) << "counts are cached";
    EXPECT_EQ(std::get<SegmentDownloader::Failure>(downloader.segmentCount(QStringLiteral("L"), 4500, 300)).description(),
              QStringLiteral("This lesson is no longer published on the CDN."));
}

TEST_F(SegmentDownloaderTest, ReusesPartsOnDiskAndFailsOnAPartThatIsGone)
{
    FaultCdn cdn;
    SegmentDownloader downloader(cdn.base(), HttpClient::shared(), transfer, journal, noSleep);
    for (int n = 1; n <= 10; ++n)
        dir.write(QStringLiteral("scratch/L/%1.ts").arg(n, 5, 10, QLatin1Char('0')), "part " + QByteArray::number(n) + ";");
    QList<SegmentDownloader::Progress> reports;
    const auto outcome = downloader.download(lesson(), std::nullopt, {QStringLiteral("1080p")}, dir / QStringLiteral("scratch"),
                                             dir / QStringLiteral("library"), [&](const auto& p) { reports << p; });
    ASSERT_TRUE(std::holds_alternative<SegmentDownloader::Outcome>(outcome))
        << std::get<SegmentDownloader::Failure>(outcome).description().toStdString();
    EXPECT_EQ(reports.first().segmentsDone, 10);
    EXPECT_EQ(cdn.count(QStringLiteral("GET /cdn/L/HIDDEN2500-")), 2) << "only parts 11 and 12 are fetched";
    QFile file(std::get<SegmentDownloader::Outcome>(outcome).path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("part 1;part 2;"));
    EXPECT_TRUE(file.fileName().endsWith(QLatin1String("Courses/top/Wave Control (Top)/03 - Wave Management 1080p.ts")));

    FaultCdn broken;
    broken.statusOf[9] = 404;
    SegmentDownloader failing(broken.base(), HttpClient::shared(), transfer, journal, noSleep);
    const auto notFound = failing.download(lesson(), std::nullopt, {}, dir / QStringLiteral("scratch2"), dir / QStringLiteral("library2"), {});
    EXPECT_EQ(std::get<SegmentDownloader::Failure>(notFound).description(), QStringLiteral("Part 9 failed (HTTP 404)."));
    EXPECT_EQ(broken.count(QStringLiteral("GET /cdn/L/HIDDEN2500-00009")), 1) << "a 404 is not handed over again";

    FaultCdn busy;
    busy.statusOf[9] = 503;
    SegmentDownloader retrying(busy.base(), HttpClient::shared(), transfer, journal, noSleep);
    const auto unavailable = retrying.download(lesson(), std::nullopt, {}, dir / QStringLiteral("scratch3"), dir / QStringLiteral("library3"), {});
    EXPECT_EQ(std::get<SegmentDownloader::Failure>(unavailable).description(), QStringLiteral("Part 9 failed (HTTP 503)."));
    EXPECT_EQ(busy.count(QStringLiteral("GET /cdn/L/HIDDEN2500-00009")), 3) << "a 503 is handed over three times";
}

TEST_F(SegmentDownloaderTest, PlacesAJoinedFileLeftBehindAndRemovesStaleTwins)
{
    FaultCdn cdn;
    SegmentDownloader downloader(cdn.base(), HttpClient::shared(), transfer, journal, noSleep);
    dir.write(QStringLiteral("scratch/L/merged-12.ts"), "joined earlier");
    const QString folder = QStringLiteral("library/Courses/top/Wave Control (Top)/");
    dir.write(folder + QStringLiteral("03 - Wave Management 1080p.mp4"), "old mp4");
    dir.write(folder + QStringLiteral("03 - Wave Management 1080p.ts"), "old copy");
    dir.write(folder + QStringLiteral("03 - Wave Management 720p.ts"), "other rendition");
    const auto outcome = downloader.download(lesson(), std::nullopt, {}, dir / QStringLiteral("scratch"), dir / QStringLiteral("library"), {});
    ASSERT_TRUE(std::holds_alternative<SegmentDownloader::Outcome>(outcome));
    EXPECT_EQ(cdn.count(QStringLiteral("GET /cdn/L/HIDDEN2500-")), 0);
    QFile placed(dir / folder + QStringLiteral("03 - Wave Management 1080p.ts"));
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), QByteArray("joined earlier"));
    EXPECT_FALSE(QFile::exists(dir / folder + QStringLiteral("03 - Wave Management 1080p.mp4")));
    EXPECT_TRUE(QFile::exists(dir / folder + QStringLiteral("03 - Wave Management 720p.ts")));
}

} // namespace
