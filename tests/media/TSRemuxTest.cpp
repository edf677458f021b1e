/*
 * Turns transport streams into MP4 files with TSRemux and judges the results from outside, by
 * running ffprobe and ffmpeg on them. The fixture suite compares each source with its MP4 through
 * facts(), while the timing tests assemble their own streams from stream(), accessUnit() and PES
 * packets and pass them to remux(). The remaining tests cover refusal, cancelling and the bytes of
 * the audio descriptor. Both command-line tools must be found by name for the media checks to
 * work.
 */
#include "media/TSRemux.h"
#include "media/TSStreamProbe.h"
#include "support/TempDir.h"
#include "TSBuilder.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

// Blocks for up to two minutes. A program that cannot be started gives empty output here rather
// than a failure, so it shows up in the caller's checks.
QByteArray run(const QString& program, const QStringList& arguments, QByteArray* err = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (err)
        *err = process.readAllStandardError();
    return process.readAllStandardOutput();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Per stream type: codec, picture size, packet count and (video) presentation span in seconds.
struct StreamFacts
{
    QByteArray codec;
    int width = 0, height = 0;
    qint64 packets = 0;
    double span = 0;
};

// Asks ffprobe twice, first for the streams and then for the packets, and joins the two answers by
// codec type. The keys are therefore "video" and "audio", not stream numbers.
QMap<QByteArray, StreamFacts> facts(const QString& file)
{
    QMap<QByteArray, StreamFacts> out;
    const QByteArray streams =
        run(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("stream=codec_type,codec_name,width,height"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    for (const QByteArray& line : streams.split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(',');
        // The codec name comes before the type in the output, although the request lists them the
        // other way round. Size fields are absent or not numeric for audio and become 0. A type
        // that is listed again keeps its first entry.
        if (f.size() >= 2 && !out.contains(f[1]))
            out[f[1]] = StreamFacts{f[0], f.size() > 2 ? f[2].toInt() : 0, f.size() > 3 ? f[3].toInt() : 0, 0, 0};
    }
    const QByteArray packets =
        run(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("packet=codec_type,pts_time,duration_time"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    QMap<QByteArray, std::pair<double, double>> range;
    for (const QByteArray& line : packets.split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(',');
        // Drops the blank piece after the last newline as well as packets of types that the first
        // query did not list.
        if (f.size() < 3 || !out.contains(f[0]))
            continue;
        ++out[f[0]].packets;
        const double start = f[1].toDouble(), end = start + f[2].toDouble();
        auto& r = range[f[0]];
        // The first packet sets the range. Starting from the default {0, 0} would pull the minimum
        // down to zero and count the stream's start offset as length.
        if (out[f[0]].packets == 1)
            r = {start, end};
        // Minimum and maximum are needed because packets come in decode order, so with B-frames
        // the last one listed need not be the last one shown. Packets covering 1.40 to 1.44 and
        // 1.44 to 1.48 give a span of 0.08.
        r = {std::min(r.first, start), std::max(r.second, end)};
    }
    for (auto it = range.cbegin(); it != range.cend(); ++it)
        out[it.key()].span = it.value().second - it.value().first;
    return out;
}

class RemuxFixture : public ::testing::TestWithParam<const char*>
{
};

// Every MP4 made from a fixture holds the same streams, frames and length, and decodes cleanly.
TEST_P(RemuxFixture, MakesAValidMp4)
{
    orvelle::testing::TempDir dir;
    const QString source = QStringLiteral(ORVELLE_FIXTURES "/media/") + QLatin1String(GetParam());
    const QString mp4 = dir / QStringLiteral("out.mp4");
    QList<double> reported;
    const auto outcome = TSRemux::toMP4(
        source, mp4, [&](double f) { reported << f; }, [] { return false; });
    // The streamed message is evaluated only when the assertion fails, so the std::get for the
    // error does not throw after a success.
    ASSERT_TRUE(std::holds_alternative<double>(outcome)) << std::get<TSRemux::Error>(outcome).message().toStdString();
    EXPECT_EQ(reported.last(), 1.0);

    const auto before = facts(source), after = facts(mp4);
    // Fatal on a difference, since the loop below looks up every source stream in the result.
    ASSERT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const StreamFacts& a = after[it.key()];
        EXPECT_EQ(a.codec, it->codec) << it.key().toStdString();
        EXPECT_EQ(a.width, it->width);
        EXPECT_EQ(a.height, it->height);
        EXPECT_EQ(a.packets, it->packets) << it.key().toStdString();
    }
    EXPECT_NEAR(after["video"].span, before["video"].span, 0.04) << "within one frame";
    // The reported length is that of the longer track. value() gives a span of 0 for a source
    // without audio, which leaves the video span to decide.
    EXPECT_NEAR(std::get<double>(outcome), std::max(before["video"].span, before.value("audio").span), 0.1);

    QByteArray errors;
    run(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), mp4, QStringLiteral("-f"), QStringLiteral("null"),
         QStringLiteral("-")},
        &errors);
    // At this log level ffmpeg prints nothing for a file it decodes without errors, so any output
    // counts as a failure.
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    const QByteArray bytes = readAll(mp4);
    EXPECT_LT(bytes.indexOf("moov"), bytes.indexOf("mdat")) << "the index comes first, so the file plays as it arrives";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RemuxFixture,
                         ::testing::Values("h264-aac.ts", "video-only.ts", "late-audio.ts", "bframes.ts", "start-code-4.ts", "long.ts"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "h264-aac.ts" becomes "h264_aac_ts". The cast matters because
                             // isalnum is undefined for negative char values.
                             std::string name = info.param;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

constexpr int pmtPid = 0x100, videoPid = 0x101, audioPid = 0x102;

// Real parameter sets, so the writer can describe the picture; the slices are stand-ins.
QByteArray accessUnit(bool withParameterSets, const char* slice = "65888400")
{
    // Static, so the fixture is probed once and its parameter sets serve all later calls.
    static const auto probe = std::get<TSStreamProbe::Result>(TSStreamProbe::run(QStringLiteral(ORVELLE_FIXTURES "/media/video-only.ts")));
    QByteArray au;
    if (withParameterSets)
        au += QByteArray::fromHex("00000001") + probe.video->sps + QByteArray::fromHex("00000001") + probe.video->pps;
    // The start code and the default slice take four bytes each, so chopped(8) on a default unit
    // with parameter sets removes exactly the slice and leaves SPS and PPS alone.
    return au + QByteArray::fromHex("00000001") + QByteArray::fromHex(slice);
}

// Supplies just the tables; callers append the PES packets. With audio false the audio PID is not
// declared at all.
QByteArray stream(bool audio)
{
    return tsb::pat(pmtPid) + tsb::pmt(pmtPid, audio ? QList<std::pair<int, int>>{{0x1B, videoPid}, {0x0F, audioPid}}
                                                     : QList<std::pair<int, int>>{{0x1B, videoPid}});
}

// After a success seconds and facts are filled and error is empty; after a failure only error is
// set.
struct Remuxed
{
    std::optional<double> seconds;
    QString error;
    QMap<QByteArray, StreamFacts> facts;
};

// Uses the same two file names on every call, so facts are read before returning. The MP4 stays in
// dir, where a test can inspect it further. No progress callback is passed, which toMP4 has to
// accept.
Remuxed remux(
    orvelle::testing::TempDir& dir, const QByteArray& ts, std::function<bool()> cancelled = [] { return false; })
{
    const QString source = dir.write(QStringLiteral("in.ts"), ts);
    const QString mp4 = dir / QStringLiteral("out.mp4");
    const auto outcome = TSRemux::toMP4(source, mp4, {}, std::move(cancelled));
    if (const auto* error = std::get_if<TSRemux::Error>(&outcome))
        return {std::nullopt, error->message(), {}};
    return {std::get<double>(outcome), {}, facts(mp4)};
}

TEST(TSRemux, RefusesWhatItCannotRepackageAndLeavesTheDestination)
{
    orvelle::testing::TempDir dir;
    const QString mp4 = dir.write(QStringLiteral("out.mp4"), "earlier");
    // The tables declare a video stream here, but no video packet follows, so a declaration alone
    // is not enough to be accepted.
    const QString audioOnly =
        dir.write(QStringLiteral("audio.ts"),
                  stream(true) + tsb::pes(audioPid, tsb::pesHeader(9000, std::nullopt, 0xC0), tsb::adts(50) + tsb::adts(50)));
    struct Case
    {
        QString source;
        const char* message;
    };
    for (const Case& c : {Case{audioOnly, "That file does not hold a video track this app can read."},
                          Case{dir / QStringLiteral("missing.ts"), "That file could not be read."}}) {
        const auto outcome = TSRemux::toMP4(c.source, mp4, {}, [] { return false; });
        ASSERT_TRUE(std::holds_alternative<TSRemux::Error>(outcome));
        EXPECT_EQ(std::get<TSRemux::Error>(outcome).message(), QString::fromUtf8(c.message));
        EXPECT_EQ(readAll(mp4), QByteArray("earlier"));
    }
}

TEST(TSRemux, TimesVideoFromTheNextDecodeTime)
{
    orvelle::testing::TempDir dir;
    // One frame alone lasts 3000 ticks. (A PES of parameter sets follows it, so the probe, which
    // never flushes, sees the frame's PES end; it adds no sample.)
    const Remuxed single = remux(dir, stream(false) + tsb::pes(videoPid, tsb::pesHeader(90000), accessUnit(true)) +
                                          tsb::pes(videoPid, tsb::pesHeader(93600), accessUnit(true).chopped(8)));
    ASSERT_TRUE(single.seconds) << single.error.toStdString();
    // 3000 ticks are one thirtieth of a second, used when there is no later frame to measure
    // against.
    EXPECT_NEAR(*single.seconds, 3000.0 / 90000, 1e-9);
    EXPECT_EQ(single.facts["video"].packets, 1);

    // A frame presented before the first decode time is dropped; the last frame lasts as long as
    // the one before it.
    QByteArray ts = stream(false);
    // The first decode time, 3600, becomes the base. The three frames that remain decode at 0,
    // 3600 and 7200 and are shown at 7200, 10800 and 14400 after rebasing. The one with pts 1000
    // would land at -2600 and is left out.
    ts += tsb::pes(videoPid, tsb::pesHeader(3600 + 7200, 3600), accessUnit(true));
    ts += tsb::pes(videoPid, tsb::pesHeader(1000, 7200), accessUnit(false, "01aa")); // pts before the base
    ts += tsb::pes(videoPid, tsb::pesHeader(7200 + 7200, 7200), accessUnit(false, "41bb"));
    ts += tsb::pes(videoPid, tsb::pesHeader(10800 + 7200, 10800), accessUnit(false, "41cc"));
    const Remuxed timed = remux(dir, ts);
    ASSERT_TRUE(timed.seconds) << timed.error.toStdString();
    EXPECT_EQ(timed.facts["video"].packets, 3);
    // Last pts (rebased 14400) plus the last duration (3600).
    EXPECT_NEAR(*timed.seconds, (14400.0 + 3600.0) / 90000, 1e-9);
}

TEST(TSRemux, EqualDecodeTimesGiveTheFirstFrameOneTick)
{
    orvelle::testing::TempDir dir;
    QByteArray ts = stream(false);
    ts += tsb::pes(videoPid, tsb::pesHeader(0, 0), accessUnit(true));
    ts += tsb::pes(videoPid, tsb::pesHeader(3600, 0), accessUnit(false, "41aa"));
    ts += tsb::pes(videoPid, tsb::pesHeader(7200, 7200), accessUnit(false, "41bb"));
    ts += tsb::pes(videoPid, tsb::pesHeader(10800, 10800), accessUnit(true).chopped(8));
    ASSERT_TRUE(remux(dir, ts).seconds);
    // The file's decode times (its sample table) show the first frame lasting one tick.
    const QList<QByteArray> dts =
        run(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("quiet"), QStringLiteral("-show_entries"), QStringLiteral("packet=dts"),
             QStringLiteral("-of"), QStringLiteral("csv=p=0"), dir / QStringLiteral("out.mp4")})
            .trimmed()
            .split('\n');
    // The output is trimmed before the split, so its final newline does not count as a fourth
    // entry. The closing PES holds parameter sets without a slice and adds no packet.
    ASSERT_EQ(dts.size(), 3);
    // Both frames carry decode time 0, so the plain difference would be a duration of 0; it is
    // raised to 1 to keep the decode times increasing.
    EXPECT_EQ(dts[1].trimmed().toLongLong() - dts[0].trimmed().toLongLong(), 1);
}

TEST(TSRemux, StopsAtAChunkBoundaryAndLeavesNoFile)
{
    orvelle::testing::TempDir dir;
    const QString mp4 = dir / QStringLiteral("out.mp4");
    int asked = 0;
    // The callback says yes the first time it is asked, so the export ends at its first check.
    const auto outcome = TSRemux::toMP4(QStringLiteral(ORVELLE_FIXTURES "/media/h264-aac.ts"), mp4, {}, [&asked] { return ++asked > 0; });
    ASSERT_TRUE(std::holds_alternative<TSRemux::Error>(outcome));
    EXPECT_TRUE(std::get<TSRemux::Error>(outcome).isCancelled());
    EXPECT_EQ(std::get<TSRemux::Error>(outcome).message(), QStringLiteral("The export was stopped."));
    EXPECT_FALSE(QFile::exists(mp4));
}

// Tag, four-byte length and body for each descriptor: 5 + 3 + (5 + 13 + (5 + 2)) + (5 + 1) bytes.
TEST(TSRemux, EsdsCookieWrapsTheAudioSpecificConfig)
{
    const QByteArray cookie = TSRemux::esdsCookie(TSAudioConfig{2, 4, 2});
    // The length bytes use 7 bits each with 0x80 as the continuation flag, so 80 80 80 22 means
    // 34: 3 bytes of the outer body, 25 for the decoder configuration and 6 for the last
    // descriptor. The 1210 near the end is the magic cookie of the same configuration.
    EXPECT_EQ(cookie.size(), 39);
    EXPECT_EQ(cookie.toHex(), QByteArray("038080802200000004808080144015000000000000000000000005808080021210068080800102"));
}

} // namespace
