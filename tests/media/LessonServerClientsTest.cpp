#include "media/LessonServer.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QUrl>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

// Failure is returned as text, not raised: a timeout after 120 seconds, a program that cannot
// start and a non-zero exit all give "failed: " and the error output. Callers notice because the
// text does not match what they expect, or by testing for that prefix.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return "failed: " + process.readAllStandardError();
    return process.readAllStandardOutput();
}

struct Packet
{
    qint64 pts = 0, dts = 0, duration = 0, size = 0;
    QByteArray flags;
};

// Packets per stream type, in stream order.
QMap<QByteArray, QList<Packet>> packets(const QString& input)
{
    // This format writes name=value pairs separated by bars, so fields are looked up by name and
    // their order does not matter.
    const QByteArray out =
        run(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_packets"),
                                        QStringLiteral("-show_entries"), QStringLiteral("packet=codec_type,pts,dts,duration,size,flags"),
                                        QStringLiteral("-of"), QStringLiteral("compact=p=0:nk=0"), input});
    QMap<QByteArray, QList<Packet>> streams;
    for (const QByteArray& line : out.split('\n')) {
        QMap<QByteArray, QByteArray> f;
        for (const QByteArray& pair : line.split('|')) {
            const qsizetype eq = pair.indexOf('=');
            // Skips pieces without a name before the equals sign, such as the empty one from a
            // blank line.
            if (eq > 0)
                f.insert(pair.left(eq), pair.mid(eq + 1));
        }
        // Lines without a stream type add nothing, so output with no packets gives an empty map.
        if (f.contains("codec_type"))
            streams[f["codec_type"]].append(
                {f["pts"].toLongLong(), f["dts"].toLongLong(), f["duration"].toLongLong(), f["size"].toLongLong(), f["flags"]});
    }
    return streams;
}

// FFmpeg places the later AAC frames of a PES by its own rounding, which can differ by a tick
// between two reads of the same bytes; everything else must be identical.
void expectSamePackets(const QMap<QByteArray, QList<Packet>>& actual, const QMap<QByteArray, QList<Packet>>& expected, const char* name)
{
    // QMap keeps its keys sorted, so this compares which stream types exist, whatever order they
    // appeared in. A failed ASSERT leaves this helper but not the calling test, which goes on to
    // its next fixture.
    ASSERT_EQ(actual.keys(), expected.keys()) << name;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QList<Packet>& a = actual[it.key()];
        const QList<Packet>& e = it.value();
        ASSERT_EQ(a.size(), e.size()) << name << ' ' << it.key().toStdString();
        const qint64 slack = it.key() == "audio" ? 1 : 0;
        for (qsizetype i = 0; i < e.size(); ++i) {
            EXPECT_LE(std::llabs(a[i].pts - e[i].pts), slack) << name << ' ' << it.key().toStdString() << " #" << i;
            EXPECT_LE(std::llabs(a[i].dts - e[i].dts), slack) << name << ' ' << it.key().toStdString() << " #" << i;
            EXPECT_EQ(a[i].size, e[i].size) << name << ' ' << it.key().toStdString() << " #" << i;
            EXPECT_EQ(a[i].flags, e[i].flags) << name << ' ' << it.key().toStdString() << " #" << i;
        }
    }
}

const QString longLesson = QStringLiteral(ORVELLE_FIXTURES "/media/long.ts");

// From the first video frame's presentation to the end of the last, as ffprobe reads them.
double videoSeconds(const QString& file)
{
    qint64 first = std::numeric_limits<qint64>::max(), end = 0;
    for (const Packet& p : packets(file).value("video")) {
        first = std::min(first, p.pts);
        end = std::max(end, p.pts + p.duration);
    }
    return double(end - first) / 90000.0;
}

TEST(LessonServerClients, FfprobeReadsTheSamePacketsThroughThePlaylist)
{
    LessonServer server;
    for (const char* name : {"long.ts", "h264-aac.ts", "bframes.ts"}) {
        const QString file = QStringLiteral(ORVELLE_FIXTURES "/media/") + QLatin1String(name);
        // The length is passed as 0, meaning unknown. std::get throws if the server returned a
        // failure instead of a URL.
        const QString url = std::get<QString>(server.url(file, 0));
        const auto direct = packets(file);
        // If ffprobe failed on both inputs, the two empty maps would compare as equal.
        ASSERT_FALSE(direct.value("video").isEmpty()) << name;
        expectSamePackets(packets(url), direct, name);
    }
}

TEST(LessonServerClients, KeyFrameSegmentsTileTheFileAndAddUpToItsLength)
{
    LessonServer server;
    const QString url = std::get<QString>(server.url(longLesson, 0));
    const QByteArray playlist = run(QStringLiteral("curl"), {QStringLiteral("-sf"), url});
    ASSERT_TRUE(playlist.startsWith("#EXTM3U\n#EXT-X-VERSION:4\n")) << playlist.toStdString();

    QFile file(longLesson);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    qint64 next = 0;
    double total = 0, longest = 0;
    int segments = 0;
    for (const QByteArray& line : playlist.split('\n')) {
        if (line.startsWith("#EXTINF:")) {
            const double d = line.mid(8).chopped(1).toDouble();
            total += d;
            longest = std::max(longest, d);
        } else if (line.startsWith("#EXT-X-BYTERANGE:")) {
            const QList<QByteArray> parts = line.mid(17).split('@');
            const qint64 length = parts[0].toLongLong(), offset = parts[1].toLongLong();
            EXPECT_EQ(offset, next) << "segments tile the file";
            EXPECT_EQ(bytes[offset], '\x47') << "every segment starts at a packet";
            next = offset + length;
            ++segments;
        }
    }
    EXPECT_EQ(next, bytes.size());
    EXPECT_GE(segments, 3);
    EXPECT_TRUE(playlist.contains("#EXT-X-TARGETDURATION:" + QByteArray::number(qint64(std::ceil(longest))) + '\n'));
    const double video = videoSeconds(longLesson);
    EXPECT_NEAR(total, video, 0.05);
}

// A lesson joined from two (its timestamps start again halfway): the playlist cuts at the join and
// marks it, so the second half is timed and can be sought into; ffprobe reads every packet of both.
TEST(LessonServerClients, APlaylistCutsWhereTheTimestampsStartAgain)
{
    orvelle::testing::TempDir dir;
    QFile single(longLesson);
    ASSERT_TRUE(single.open(QIODevice::ReadOnly));
    const QByteArray half = single.readAll();
    const QString joined = dir.write(QStringLiteral("double.ts"), half + half);

    LessonServer server;
    const QString url = std::get<QString>(server.url(joined, 0));
    const QByteArray playlist = run(QStringLiteral("curl"), {QStringLiteral("-sf"), url});
    double total = 0, before = 0;
    bool marked = false, markedAtJoin = false;
    for (const QByteArray& line : playlist.split('\n')) {
        if (line == "#EXT-X-DISCONTINUITY") {
            EXPECT_FALSE(marked) << "one join, one mark";
            marked = true;
            before = total;
        } else if (line.startsWith("#EXTINF:")) {
            total += line.mid(8).chopped(1).toDouble();
        } else if (line.startsWith("#EXT-X-BYTERANGE:") && marked && !markedAtJoin) {
            // At the second copy's program tables (its first packets may be other tables).
            const qint64 offset = line.mid(17).split('@').value(1).toLongLong();
            markedAtJoin = offset >= half.size() && offset < half.size() + 4 * 188;
        }
    }
    ASSERT_TRUE(marked) << playlist.toStdString();
    EXPECT_TRUE(markedAtJoin) << "the marked segment starts where the second copy begins: " << playlist.toStdString();
    const double video = videoSeconds(longLesson);
    EXPECT_NEAR(before, video, 0.05);
    EXPECT_NEAR(total, 2 * video, 0.1);
    EXPECT_EQ(packets(url).value("video").size(), 2 * packets(longLesson).value("video").size());
}

TEST(LessonServerClients, CurlSeesRangesAndHead)
{
    LessonServer server;
    // Playlist and segment share one folder, so swapping the last part of the URL is enough.
    const QString segment =
        std::get<QString>(server.url(longLesson, 32)).replace(QStringLiteral("index.m3u8"), QStringLiteral("segment.ts"));
    QFile file(longLesson);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Both ends of an HTTP range are inclusive: 1000-1999 is 1000 bytes.
    EXPECT_EQ(run(QStringLiteral("curl"), {QStringLiteral("-sf"), QStringLiteral("-r"), QStringLiteral("1000-1999"), segment}),
              bytes.mid(1000, 1000));
    EXPECT_EQ(run(QStringLiteral("curl"), {QStringLiteral("-sf"), segment}), bytes);
    // With -I curl sends HEAD and prints the headers, which must give the length of the whole
    // file.
    const QByteArray head = run(QStringLiteral("curl"), {QStringLiteral("-sfI"), segment});
    EXPECT_TRUE(head.contains("Content-Length: " + QByteArray::number(bytes.size()))) << head.toStdString();
    EXPECT_TRUE(head.contains("Accept-Ranges: bytes"));
    // ffmpeg seeks into the last segment and decodes from there.
    EXPECT_FALSE(run(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-ss"), QStringLiteral("25"), QStringLiteral("-i"),
                      QString(segment).replace(QStringLiteral("segment.ts"), QStringLiteral("index.m3u8")), QStringLiteral("-frames:v"),
                      QStringLiteral("3"), QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")})
                     .startsWith("failed"));
}

} // namespace
