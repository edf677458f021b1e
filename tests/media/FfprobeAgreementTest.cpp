/*
 * Runs ffprobe and the application's own probe command on the same fixture and checks that both
 * list the same packets. One parser turns either output into a common record; the records are then
 * split by stream kind and compared index by index, so both listings have to keep the same order
 * within a stream. Each fixture name becomes a test case of its own.
 */
#include "support/Cli.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct Packet
{
    QString kind;
    qint64 pts;
    qint64 dts;
    bool key;
};

// Expects kind, pts, dts and key marker in that order. Lines with fewer than four fields or
// another kind are dropped, which also takes care of the empty piece after the last newline. A
// timestamp that is not a number becomes 0 through toLongLong.
QList<Packet> parse(const QByteArray& text, QChar separator, bool ffprobe)
{
    QList<Packet> packets;
    for (const QByteArray& raw : text.split('\n')) {
        const QStringList f = QString::fromUtf8(raw).split(separator);
        if (f.size() < 4 || (f[0] != QLatin1String("video") && f[0] != QLatin1String("audio")))
            continue;
        // ffprobe writes flags such as K__, so its first letter decides; the other listing must
        // hold exactly 1.
        packets.append(
            {f[0], f[1].toLongLong(), f[2].toLongLong(), ffprobe ? f[3].startsWith(QLatin1Char('K')) : f[3] == QLatin1String("1")});
    }
    return packets;
}

QList<Packet> only(const QList<Packet>& all, const char* kind)
{
    QList<Packet> out;
    for (const Packet& p : all) {
        if (p.kind == QLatin1String(kind))
            out.append(p);
    }
    return out;
}

class FfprobeAgreement : public ::testing::TestWithParam<const char*>
{
};

// The demuxer sees the same access units as FFmpeg: counts per stream, timestamps and key frames.
TEST_P(FfprobeAgreement, SamplesMatchFfprobePackets)
{
    const QString file = QStringLiteral(ORVELLE_FIXTURES "/media/") + QLatin1String(GetParam());
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_packets"), QStringLiteral("-show_entries"),
                   QStringLiteral("packet=codec_type,pts,dts,flags"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    // Also false when the program could not be started, hence the hint in the message.
    ASSERT_TRUE(ffprobe.waitForFinished(60000)) << "ffprobe is needed (scripts/setup installs it)";
    ASSERT_EQ(ffprobe.exitCode(), 0);
    const QList<Packet> expected = parse(ffprobe.readAllStandardOutput(), QLatin1Char(','), true);

    const auto ours = orvelle::testing::runCli({QStringLiteral("probe"), QStringLiteral("--samples"), file});
    ASSERT_EQ(ours.status, 0) << ours.err.toStdString();
    const QList<Packet> actual = parse(ours.out, QLatin1Char(' '), false);

    for (const char* kind : {"video", "audio"}) {
        const QList<Packet> e = only(expected, kind), a = only(actual, kind);
        // Has to stop the test on a mismatch, since the loop below indexes both lists up to the
        // size of one.
        ASSERT_EQ(a.size(), e.size()) << kind;
        for (qsizetype i = 0; i < e.size(); ++i) {
            // FFmpeg's parser places later ADTS frames of a PES by its own rounding: allow one tick.
            const qint64 slack = QLatin1String(kind) == QLatin1String("audio") ? 1 : 0;
            EXPECT_LE(std::llabs(a[i].pts - e[i].pts), slack) << kind << " #" << i;
            EXPECT_LE(std::llabs(a[i].dts - e[i].dts), slack) << kind << " #" << i;
            EXPECT_EQ(a[i].key, e[i].key) << kind << " #" << i;
        }
    }
    // Two listings without video would agree in the loop above, so agreement alone proves nothing.
    EXPECT_FALSE(only(actual, "video").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FfprobeAgreement,
                         ::testing::Values("h264-aac.ts", "video-only.ts", "late-audio.ts", "bframes.ts", "start-code-4.ts"),
                         [](const auto& info) {
                             // GoogleTest takes letters, digits and underscores in these names:
                             // h264-aac.ts becomes h264_aac_ts.
                             std::string name = info.param;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
