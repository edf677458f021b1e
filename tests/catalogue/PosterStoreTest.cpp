/*
 * Checks how still images are taken from videos and fetched over HTTP, and how both are kept on
 * disk. The poster tests encode a short red-then-blue video with ffmpeg, so the colour at the
 * centre of a frame tells which half it was taken from. The remote art tests use real files in
 * temporary folders and, where fetching matters, a local nginx whose request count tells a disk
 * hit from a download. A second store opened on the same folder shows what can be found there
 * without the first one's state.
 */
#include "catalogue/PosterStore.h"
#include "catalogue/RemoteArtStore.h"
#include "platform/HttpClient.h"
#include "support/Nginx.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QtConcurrent>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::Nginx;
using orvelle::testing::TempDir;

namespace {

// A 40 s video: red for 20 s, then blue; a key frame every second.
QString makeVideo(const TempDir& dir, const QString& name)
{
    const QString path = dir / name;
    // Both colours are generated at 5 frames a second for 20 s and joined into one stream, so `-g
    // 5` puts at most one second between key frames. ffmpeg picks the container from the extension
    // of `path`, which lets the same call make an .mp4 or a .ts.
    const int status = QProcess::execute(QStringLiteral("ffmpeg"), {QStringLiteral("-v"),
                                                                    QStringLiteral("error"),
                                                                    QStringLiteral("-y"),
                                                                    QStringLiteral("-f"),
                                                                    QStringLiteral("lavfi"),
                                                                    QStringLiteral("-i"),
                                                                    QStringLiteral("color=c=red:s=320x180:r=5:d=20"),
                                                                    QStringLiteral("-f"),
                                                                    QStringLiteral("lavfi"),
                                                                    QStringLiteral("-i"),
                                                                    QStringLiteral("color=c=blue:s=320x180:r=5:d=20"),
                                                                    QStringLiteral("-filter_complex"),
                                                                    QStringLiteral("[0:v][1:v]concat=n=2:v=1[v]"),
                                                                    QStringLiteral("-map"),
                                                                    QStringLiteral("[v]"),
                                                                    QStringLiteral("-g"),
                                                                    QStringLiteral("5"),
                                                                    QStringLiteral("-pix_fmt"),
                                                                    QStringLiteral("yuv420p"),
                                                                    path});
    // Not an ASSERT, because gtest allows those only in functions that return void.
    // QProcess::execute gives -2 when ffmpeg can't be started, so a machine without it fails here
    // first.
    EXPECT_EQ(status, 0);
    return path;
}

// Judges by the centre pixel, with slack on both channels because YUV conversion and lossy coding
// move pure red away from 255, 0, 0. A black or white picture is neither reddish nor bluish.
bool reddish(const QImage& image)
{
    const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    return c.red() > 200 && c.blue() < 60;
}

bool bluish(const QImage& image)
{
    const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    return c.blue() > 200 && c.red() < 60;
}

} // namespace

TEST(PosterStore, FrameSecond)
{
    // The values for 100, 40, 300 and 5 fit 12 % of the duration held between 1 and 20: 40 gives
    // 4.8, 300 would give 36 and is cut to 20, 5 would give 0.6 and is raised to 1. A missing,
    // NaN, very short or hour-long duration is expected to give a flat 3.
    const struct
    {
        std::optional<double> duration;
        double second;
    } cases[] = {{100, 12}, {300, 20}, {5, 1}, {3600, 3}, {std::nullopt, 3}, {1, 3}, {0.5, 3}, {std::nan(""), 3}, {40, 4.8}};
    // The comparison allows for rounding in the last digits. A -1 in a failure message is the case
    // with no duration.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PosterStore::frameSecond(c.duration), c.second) << c.duration.value_or(-1);
}

TEST(PosterStore, FramesComeFromTheTimeAskedFor)
{
    TempDir dir;
    // MPEG-TS has no index of its frames as MP4 does, so finding a time has to work in both
    // containers.
    for (const char* name : {"lesson.mp4", "lesson.ts"}) {
        const QString video = makeVideo(dir, QString::fromLatin1(name));
        // 5 s lies in the red half and 30 s in the blue one, each at least 10 s from the change,
        // so landing on a neighbouring key frame doesn't alter the colour.
        const auto early = PosterStore::frame(video, 200, 5.0);
        const auto late = PosterStore::frame(video, 200, 30.0);
        ASSERT_TRUE(early && late) << name;
        EXPECT_TRUE(reddish(*early)) << name;
        EXPECT_TRUE(bluish(*late)) << name;
        // The 200 asked for comes out as 320, where the lower bound and the video's own width
        // meet.
        EXPECT_EQ(early->width(), 320) << "at least 320 wide, never wider than the video";
        EXPECT_EQ(early->height(), 180);
        // No time left: no frame.
        EXPECT_FALSE(PosterStore::frame(video, 200, 30.0, std::chrono::milliseconds(0)));
    }
}

TEST(PosterStore, OneJobPerKeyAFileForEachWidthAndModification)
{
    TempDir dir;
    const QString video = makeVideo(dir, QStringLiteral("lesson.mp4"));
    PosterStore store(dir / QStringLiteral("posters"));

    // Four callers at once share one frame.
    QList<QFuture<std::optional<QImage>>> calls;
    // The calls run on Qt's global thread pool, so with few threads some may start after others
    // have ended. The count of one frame below has to hold either way.
    for (int i = 0; i < 4; ++i)
        calls << QtConcurrent::run([&] { return store.poster(video, 180); });
    for (auto& call : calls) {
        const auto image = call.result();
        ASSERT_TRUE(image);
        EXPECT_TRUE(reddish(*image)); // 40 s: the frame of 4.8 s
    }
    EXPECT_EQ(store.framesMade(), 1);
    // The key depends on the file's modification time, so it is worked out here, before the time
    // is changed below.
    EXPECT_TRUE(QFile::exists(store.fileFor(PosterStore::cacheKey(video, 180))));

    // Another width is another key, so this makes a second frame and a second file beside the
    // first.
    ASSERT_TRUE(store.poster(video, 360));
    EXPECT_EQ(store.framesMade(), 2);
    EXPECT_EQ(QDir(dir / QStringLiteral("posters")).entryList(QDir::Files).size(), 2);

    // A new modification time is a new key; the old poster stays until forget().
    QFile file(video);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Setting a file time needs an open file, and ReadWrite keeps its contents. A full minute
    // ahead makes the time differ even where times are stored coarsely.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    ASSERT_TRUE(store.poster(video, 180));
    EXPECT_EQ(store.framesMade(), 3);
    EXPECT_EQ(QDir(dir / QStringLiteral("posters")).entryList(QDir::Files).size(), 3);

    // A second store finds the poster on disk.
    PosterStore again(dir / QStringLiteral("posters"));
    ASSERT_TRUE(again.poster(video, 180));
    EXPECT_EQ(again.framesMade(), 0);

    // Posters of every key go, including those made for the old modification time, while the
    // folder itself stays.
    store.forget();
    EXPECT_TRUE(QDir(dir / QStringLiteral("posters")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(dir / QStringLiteral("posters")).exists());
}

TEST(PosterStore, BadFilesGetNoPoster)
{
    TempDir dir;
    PosterStore store(dir / QStringLiteral("posters"));
    const QString video = makeVideo(dir, QStringLiteral("whole.mp4"));
    QFile whole(video);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // ffmpeg writes an MP4's index at the end by default, so the first third has frame data but
    // nothing to find it by.
    const QString truncated = dir.write(QStringLiteral("truncated.mp4"), whole.read(whole.size() / 3));
    for (const QString& file : {dir.write(QStringLiteral("text.mp4"), "not a video"), truncated, dir / QStringLiteral("missing.mp4"),
                                dir.write(QStringLiteral("empty.ts"), QByteArray())}) {
        EXPECT_FALSE(store.poster(file, 180)) << file.toStdString();
    }
    // A failure must leave no file behind that a later call could take for a finished poster.
    EXPECT_TRUE(QDir(dir / QStringLiteral("posters")).entryList(QDir::Files).isEmpty());
}

TEST(RemoteArtStore, ImagesAreCachedNotFailures)
{
    TempDir site;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(site / QStringLiteral("art.png")));
    // This file exists under an image name, so the request can succeed and the content must still
    // be turned down.
    site.write(QStringLiteral("page.png"), "<html>not an image</html>");
    Nginx nginx(site.path());
    ASSERT_FALSE(nginx.base().isEmpty()) << nginx.error().toStdString();
    TempDir cache;
    RemoteArtStore store(HttpClient::shared(), cache / QStringLiteral("remote-art"));

    const auto image = store.image(QUrl(nginx.base() + QStringLiteral("/art.png")));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(40, 30));
    EXPECT_FALSE(store.image(QUrl(nginx.base() + QStringLiteral("/missing.png"))));
    EXPECT_FALSE(store.image(QUrl(nginx.base() + QStringLiteral("/page.png"))));
    EXPECT_FALSE(store.image(QUrl(QStringLiteral("file:///etc/hostname"))));
    EXPECT_EQ(QDir(cache / QStringLiteral("remote-art")).entryList(QDir::Files).size(), 1); // the failures are not kept

    // From the disk cache: no request, even for a new store.
    RemoteArtStore again(HttpClient::shared(), cache / QStringLiteral("remote-art"));
    // Counted after the first store's requests, so a request by the new store would show as a
    // rise.
    const qsizetype before = nginx.requests().size();
    ASSERT_TRUE(again.image(QUrl(nginx.base() + QStringLiteral("/art.png"))));
    EXPECT_EQ(nginx.requests().size(), before);
}

TEST(RemoteArtStore, DiskCacheDropsTheOldestFirst)
{
    TempDir cache;
    RemoteArtStore store(HttpClient::shared(), cache.path());
    for (int i = 0; i < 4; ++i) {
        // The times are set by hand, since files written this quickly could share one: f0 becomes
        // 100 s old and f3 97 s.
        const QString path = cache.write(QStringLiteral("f%1").arg(i), QByteArray(1000, 'x'));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-100 + i), QFileDevice::FileModificationTime);
    }
    // The four files hold 4000 bytes. Dropping f0 leaves 3000, still over 2500, and dropping f1
    // leaves 2000, so f2 and f3 stay.
    store.trim(2500);
    EXPECT_EQ(QDir(cache.path()).entryList(QDir::Files), (QStringList{QStringLiteral("f2"), QStringLiteral("f3")}));
}
