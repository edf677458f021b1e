/*
 * Builds small MPEG transport streams in memory with the tsb helpers, or loads fixture files, and
 * checks what the demuxer, the audio configuration, the stream probe and the duration estimate
 * make of them. In the demuxer cases header() or its two table calls come first, PES packets are
 * appended where samples matter, and demux() feeds the bytes through consume() and, unless told
 * otherwise, flush(), gathering samples from the callback. Time stamps are in 90 kHz ticks. The
 * probe and duration tests take paths instead, so their streams are written to a temporary folder
 * or read straight from a fixture.
 */
#include "media/TSDemuxer.h"
#include "media/TransportStream.h"
#include "media/TSStreamProbe.h"
#include "support/TempDir.h"
#include "TSBuilder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

constexpr int pmtPid = 0x100, videoPid = 0x101, audioPid = 0x102;

// The tables have to come before the PES packets, since they tell the demuxer which PID carries
// H.264 (type 0x1B) and which carries ADTS audio (type 0x0F).
QByteArray header()
{
    return tsb::pat(pmtPid) + tsb::pmt(pmtPid, {{0x1B, videoPid}, {0x0F, audioPid}});
}

QByteArray nal(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// The cuts are ascending byte offsets into the stream, not chunk lengths: cuts {3, 10} on 20 bytes
// give chunks of 3, 7 and 10. The tail after the last cut is consumed as well, so an empty list
// means one chunk. The callback is bound to this call's list, so a demuxer passed through out is
// for querying afterwards, not for feeding again.
QList<TSSample> demux(const QByteArray& stream, QList<qsizetype> cuts = {}, bool flush = true, TSDemuxer* out = nullptr)
{
    TSDemuxer local;
    TSDemuxer& d = out ? *out : local;
    QList<TSSample> samples;
    d.onSample = [&samples](TSSample&& s) { samples.append(std::move(s)); };
    qsizetype at = 0;
    for (qsizetype cut : cuts) {
        d.consume(QByteArrayView(stream).sliced(at, cut - at));
        at = cut;
    }
    d.consume(QByteArrayView(stream).sliced(at));
    if (flush)
        d.flush();
    return samples;
}

// A fixture that cannot be opened is a non-fatal failure and yields empty bytes, so the calling
// test carries on and may fail again further down.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(ORVELLE_FIXTURES "/media/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

TEST(TSDemuxer, SplitsAnAccessUnitAndLiftsOutParameterSets)
{
    // 4-byte start code AUD, then SPS, PPS, SEI, IDR (whose own last bytes are zero).
    const QByteArray au = nal("0000000109f0") + nal("00000167640016acd9") + nal("0000000168ebe3cb") + nal("000001060504") +
                          nal("0000016588840000") + nal("000000");
    TSDemuxer d;
    const auto samples = demux(header() + tsb::pes(videoPid, tsb::pesHeader(9000), au), {}, true, &d);
    ASSERT_EQ(samples.size(), 1);
    EXPECT_TRUE(samples[0].isSync);
    EXPECT_EQ(samples[0].pts, 9000);
    EXPECT_EQ(samples[0].dts, 9000);
    // Four-byte lengths replace the start codes: 2 for the AUD, 3 for the SEI and 3 for the IDR
    // slice, whose five trailing zero bytes are cut. The parameter sets are missing here because
    // they move to video(). fromHex skips the space in the last literal.
    EXPECT_EQ(samples[0].payload, QByteArray::fromHex("0000000209f0"
                                                      "00000003060504"
                                                      "000000036588 84"));
    ASSERT_TRUE(d.video());
    EXPECT_EQ(d.video()->sps, nal("67640016acd9"));
    EXPECT_EQ(d.video()->pps, nal("68ebe3cb"));
    EXPECT_EQ(d.videoPid(), videoPid);
    EXPECT_EQ(d.audioPid(), audioPid);
}

TEST(TSDemuxer, SamplesAppearWhenTheNextUnitStartsOrAtFlush)
{
    const QByteArray stream = header() + tsb::pes(videoPid, tsb::pesHeader(3600, 0), nal("0000016588")) +
                              tsb::pes(videoPid, tsb::pesHeader(7200, 3600), nal("0000014199"));
    // Without the flush the second unit is held back, as nothing has marked its end yet. Its slice
    // begins with 0x41, NAL type 1, so it is no sync sample; 0x65 is type 5, an IDR slice.
    const auto before = demux(stream, {}, false);
    ASSERT_EQ(before.size(), 1);
    EXPECT_EQ(before[0].dts, 0);
    const auto after = demux(stream);
    ASSERT_EQ(after.size(), 2);
    EXPECT_FALSE(after[1].isSync);
    EXPECT_EQ(after[1].pts, 7200);
    EXPECT_EQ(after[1].dts, 3600);
}

TEST(TSDemuxer, AnyChunkingGivesTheSameSamples)
{
    const QByteArray stream = fixture("h264-aac.ts");
    const auto whole = demux(stream);
    ASSERT_GT(whole.size(), 100);
    // A packet has 188 bytes, so 188 keeps the cuts aligned, while 187 and 189 let them drift by
    // one byte per packet and fall inside headers as well as payloads.
    for (qsizetype step : {1, 7, 187, 188, 189, 4096}) {
        QList<qsizetype> cuts;
        for (qsizetype at = step; at < std::min<qsizetype>(stream.size(), 20000); at += step)
            cuts << at;
        // Beyond the first 20000 bytes the rest comes as one large chunk, except for the final
        // byte, which arrives alone.
        cuts << stream.size() - 1;
        EXPECT_EQ(demux(stream, cuts), whole) << "chunks of " << step;
    }
}

TEST(TSDemuxer, SkipsGarbageAndDamagedPackets)
{
    const QByteArray idr = tsb::pes(videoPid, tsb::pesHeader(100), nal("0000016588"));
    // Garbage before the stream and between packets is skipped byte by byte.
    const QByteArray noisy = QByteArray("garbage") + header() + QByteArray(3, 'x') + idr + QByteArray(1, '\x47');
    // None of the filler letters is a sync byte: 'g' is 0x67 and 'x' is 0x78, while the sync byte
    // is 0x47. The single 0x47 at the end opens a packet that never fills up, so it adds no
    // sample.
    const auto samples = demux(noisy);
    ASSERT_EQ(samples.size(), 1);
    EXPECT_EQ(samples[0].pts, 100);
    // A lone sync byte in the garbage is taken for a packet start and swallows what follows.
    EXPECT_TRUE(demux(header() + QByteArray(1, '\x47') + idr).isEmpty());

    // A transport error on the unit start: the PES never starts.
    QByteArray damaged = idr;
    // Bit 0x80 of the second packet byte is the transport error indicator.
    damaged[1] = char(damaged[1] | 0x80);
    EXPECT_TRUE(demux(header() + damaged).isEmpty());
    // A PES header announcing a PTS that does not fit in its first packet.
    QByteArray cramped = tsb::packet(videoPid, true, QByteArray(170, 0));
    cramped.replace(188 - 12, 12, QByteArray::fromHex("000001e000008080050000"));
    cramped[3] = 0x30;
    EXPECT_TRUE(demux(header() + cramped + tsb::packet(videoPid, false, nal("0000016588"))).isEmpty());
    // A PES without PTS is dropped.
    EXPECT_TRUE(demux(header() + tsb::pes(videoPid, tsb::pesHeader(std::nullopt), nal("0000016588"))).isEmpty());
}

TEST(TSDemuxer, PmtChoosesTheLastVideoAndTheFirstAudioStream)
{
    TSDemuxer d;
    demux(tsb::pat(pmtPid) + tsb::pmt(pmtPid, {{0x1B, 0x200}, {0x0F, 0x300}, {0x1B, 0x201}, {0x0F, 0x301}, {0x06, 0x400}}), {}, true, &d);
    EXPECT_EQ(d.pmtPid(), pmtPid);
    EXPECT_EQ(d.videoPid(), 0x201);
    EXPECT_EQ(d.audioPid(), 0x300);
}

TEST(TSDemuxer, TimesAdtsFramesFromThePesAndStopsAtACutFrame)
{
    struct Case
    {
        int rateIndex;
        qint64 step;
    };
    // An AAC frame holds 1024 samples, so it lasts 1024 * 90000 / rate ticks: 2089.8, rounded to
    // 2090, at 44100 Hz (index 4) and 1920 at 48000 Hz (index 3). Index 13 is reserved and is
    // timed like 44100 Hz, yet stays 13 in the configuration. The third frame is cut to 50 bytes
    // and must give no sample.
    for (const Case& c : {Case{4, 2090}, Case{3, 1920}, Case{13, 2090}}) {
        QByteArray frames = tsb::adts(100, c.rateIndex) + tsb::adts(100, c.rateIndex) + tsb::adts(100, c.rateIndex).left(50);
        TSDemuxer d;
        const auto samples = demux(header() + tsb::pes(audioPid, tsb::pesHeader(90000, std::nullopt, 0xC0), frames), {}, true, &d);
        ASSERT_EQ(samples.size(), 2) << c.rateIndex;
        EXPECT_EQ(samples[0].pts, 90000);
        EXPECT_EQ(samples[1].pts, 90000 + c.step) << c.rateIndex;
        EXPECT_EQ(samples[1].dts, samples[1].pts);
        EXPECT_TRUE(samples[1].isSync);
        EXPECT_EQ(samples[0].payload.size(), 100);
        EXPECT_EQ(d.audio()->rateIndex, c.rateIndex);
    }
}

TEST(TSAudioConfig, MagicCookie)
{
    // The two bytes pack 5 bits of object type, 4 of rate index, 4 of channels and 3 zero bits.
    // {2, 4, 2} is 00010 0100 0010 000, which reads as 0x1210.
    EXPECT_EQ((TSAudioConfig{2, 4, 2}.magicCookie()), QByteArray::fromHex("1210"));
    EXPECT_EQ((TSAudioConfig{2, 3, 1}.magicCookie()), QByteArray::fromHex("1188"));
    EXPECT_EQ((TSAudioConfig{5, 11, 6}.magicCookie()), QByteArray::fromHex("2db0"));
}

TEST(TSStreamProbe, ReportsConfigurationsAndTheEarliestDecodeTime)
{
    orvelle::testing::TempDir dir;
    // B-frames: the first decode time is earlier than the first presentation time.
    const auto result = std::get<TSStreamProbe::Result>(TSStreamProbe::run(QStringLiteral(ORVELLE_FIXTURES "/media/bframes.ts")));
    EXPECT_TRUE(result.video && result.video->isComplete());
    EXPECT_TRUE(result.audio);
    EXPECT_EQ(result.base, 126000);

    // A window holding no whole PES: configurations may be known, but the base is 0.
    const QString small = dir.write(QStringLiteral("head.ts"), fixture("h264-aac.ts").left(188 * 4));
    EXPECT_EQ(std::get<TSStreamProbe::Result>(TSStreamProbe::run(small)).base, 0);
    const QString empty = dir.write(QStringLiteral("empty.ts"), QByteArray());
    // Empty and missing files are failures, whereas the short head above still gives a result.
    EXPECT_TRUE(std::holds_alternative<TSDemuxer::Failure>(TSStreamProbe::run(empty)));
    EXPECT_TRUE(std::holds_alternative<TSDemuxer::Failure>(TSStreamProbe::run(dir / QStringLiteral("missing.ts"))));
}

TEST(TransportStream, EstimatesDurationFromHeadAndTail)
{
    orvelle::testing::TempDir dir;
    auto file = [&](const char* name, qint64 first, qint64 last) {
        QByteArray s = header();
        s += tsb::pes(videoPid, tsb::pesHeader(first), nal("0000016588"));
        s += QByteArray(188 * 3, 0).replace(0, 1, "\x47");
        s += tsb::pes(videoPid, tsb::pesHeader(last), nal("0000014199"));
        return dir.write(QString::fromLatin1(name), s);
    };
    EXPECT_EQ(TransportStream::seconds(file("plain.ts", 90000, 90000 + 754 * 90000)), 754);
    // PES time stamps have 33 bits and wrap to zero. Here the first lies 900000 ticks before the
    // wrap and the last 1800000 after it, so the distance is 2700000 ticks, or 30 seconds,
    // although the last value is the smaller one.
    const qint64 wrap = qint64(1) << 33;
    EXPECT_EQ(TransportStream::seconds(file("wrap.ts", wrap - 90000 * 10, 90000 * 20)), 30);
    // Half a second is too short for an estimate, and exactly twelve hours is already too long.
    EXPECT_EQ(TransportStream::seconds(file("short.ts", 0, 45000)), std::nullopt);
    EXPECT_EQ(TransportStream::seconds(file("long.ts", 0, qint64(43200) * 90000)), std::nullopt);
    EXPECT_EQ(TransportStream::seconds(dir.write(QStringLiteral("tiny.ts"), header().left(188 * 3))), std::nullopt);
    EXPECT_EQ(TransportStream::seconds(QStringLiteral(ORVELLE_FIXTURES "/media/video-only.ts")), 2);
}

} // namespace
