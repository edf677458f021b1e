#include "TSRemux.h"

#include "platform/Mp4Writer.h"
#include "TSStreamProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <cmath>
#include <deque>

namespace orvelle {

namespace {

using Kind = TSRemux::Failure::Kind;

TSRemux::Failure writerFailure(const QString& detail)
{
    return {Kind::Writer, detail};
}

QByteArray descriptorBytes(int tag, const QByteArray& body)
{
    const auto n = std::uint32_t(body.size());
    QByteArray out;
    out += char(tag);
    // The length always takes four bytes of seven bits, the first three flagged with 0x80: a body
    // of 200 bytes is announced as 80 80 81 48.
    out += char(0x80 | ((n >> 21) & 0x7F));
    out += char(0x80 | ((n >> 14) & 0x7F));
    out += char(0x80 | ((n >> 7) & 0x7F));
    out += char(n & 0x7F);
    return out + body;
}

// One writer input with its waiting samples. `fed` counts the samples the writer accepted, which
// lets toMP4 refuse a track that stayed empty.
struct Track
{
    int input = -1;
    bool video = true;
    std::deque<Mp4Writer::Sample> samples;
    qint64 fed = 0;
};

// Feeds queued samples to the writer while it is ready, holding at most a few dozen per track.
class Interleaver
{
public:
    Interleaver(Mp4Writer& writer, std::vector<Track> tracks) : writer(writer), tracks(std::move(tracks)) {}

    // May block while the writer is busy, and throws a Failure if pump gives up. A queue can still
    // exceed queueLimit, as pump returns early when a track has nothing waiting.
    void add(Mp4Writer::Sample sample, std::size_t track)
    {
        tracks[track].samples.push_back(std::move(sample));
        pump(
            [this] {
                return std::all_of(tracks.begin(), tracks.end(),
                                   [](const Track& t) { return t.samples.size() <= std::size_t(TSRemux::queueLimit); });
            },
            true);
    }
    // No more samples are coming, so one empty queue is no reason to leave early: the wait goes on
    // until every queue is empty.
    void finish()
    {
        pump([this] { return std::all_of(tracks.begin(), tracks.end(), [](const Track& t) { return t.samples.empty(); }); }, false);
    }
    [[nodiscard]] QString tally(bool queued) const
    {
        QStringList parts;
        for (const Track& t : tracks)
            parts << QStringLiteral("%1 %2")
                         .arg(t.video ? QStringLiteral("picture") : QStringLiteral("sound"))
                         .arg(queued ? qint64(t.samples.size()) : t.fed);
        return parts.join(QStringLiteral(", "));
    }
    [[nodiscard]] const std::vector<Track>& all() const { return tracks; }

private:
    void pump(const std::function<bool()>& until, bool abandoning)
    {
        // `waited` adds up the sleeps of this call and is not reset by progress, so one call
        // sleeps for about 120 s at most. The pauses double from 2 ms to 4, 8, 16 and 32, then
        // stay at 50 ms.
        double waited = 0;
        double delay = 0.002;
        for (;;) {
            bool fedSomething = false;
            for (Track& t : tracks) {
                while (writer.isReadyForMoreMediaData(t.input) && !t.samples.empty()) {
                    feed(t, t.samples.front());
                    t.samples.pop_front();
                    ++t.fed;
                    fedSomething = true;
                }
            }
            if (until())
                return;
            // If the writer wants samples of the empty track before it takes more of the full one,
            // sleeping here cannot help, because new samples come only from further calls to add.
            // Returning lets the caller read on.
            if (abandoning && !fedSomething && std::any_of(tracks.begin(), tracks.end(), [](const Track& t) { return t.samples.empty(); }))
                return;
            if (writer.error())
                throw writerFailure(QStringLiteral("the writer refused a sample: ") + *writer.error());
            if (writer.status() == Mp4Writer::Status::Writing && waited < 120) {
                QThread::usleep((unsigned long)(delay * 1e6));
                waited += delay;
                delay = std::min(delay * 2, 0.05);
                continue;
            }
            throw writerFailure(QStringLiteral("the writer stopped accepting data for %1s (status %2; %3 written; %4 queued)")
                                    .arg(qint64(std::llround(waited)))
                                    .arg(int(writer.status()))
                                    .arg(tally(false), tally(true)));
        }
    }
    void feed(const Track& t, const Mp4Writer::Sample& sample)
    {
        if (!writer.append(t.input, sample))
            throw writerFailure(writer.error().value_or(QStringLiteral("a sample was refused")));
    }

    Mp4Writer& writer;
    std::vector<Track> tracks;
};

} // namespace

QString TSRemux::Failure::message() const
{
    switch (kind) {
    case Kind::Writer:
        return QCoreApplication::translate("orvelle::TSRemux", "The MP4 could not be written: %1").arg(detail);
    case Kind::NoVideo:
        return QCoreApplication::translate("orvelle::TSRemux", "That file does not hold a video track this app can read.");
    case Kind::UnusableVideo:
        return QCoreApplication::translate("orvelle::TSRemux", "The lesson's video cannot be repackaged.");
    case Kind::UnusableAudio:
        return QCoreApplication::translate("orvelle::TSRemux", "The lesson's sound cannot be repackaged.");
    case Kind::Cancelled:
        return QCoreApplication::translate("orvelle::TSRemux", "The export was stopped.");
    }
    return {};
}

QString TSRemux::Error::message() const
{
    if (const auto* f = std::get_if<Failure>(&cause))
        return f->message();
    if (const auto* d = std::get_if<TSDemuxer::Failure>(&cause))
        return TSDemuxer::message(*d);
    return std::get<QString>(cause);
}

bool TSRemux::Error::isCancelled() const
{
    // Lets a caller tell a requested stop from a real failure without comparing texts.
    const auto* f = std::get_if<Failure>(&cause);
    return f && f->kind == Kind::Cancelled;
}

QByteArray TSRemux::esdsCookie(const TSAudioConfig& config)
{
    // Built from the inside out, because each descriptor's length covers those nested in it. The
    // two-byte cookie becomes seven bytes: tag, four length bytes and body.
    const QByteArray specific = descriptorBytes(0x05, config.magicCookie());
    const QByteArray decoderConfig = descriptorBytes(0x04, QByteArray::fromHex("40150000000000000000000000") + specific);
    const QByteArray sl = descriptorBytes(0x06, QByteArray::fromHex("02"));
    return descriptorBytes(0x03, QByteArray::fromHex("000000") + decoderConfig + sl);
}

// Runs to the end on the calling thread and returns the length in seconds or the reason it failed.
// Both callbacks may be empty; `cancelled` is asked once before each chunk is read.
std::variant<double, TSRemux::Error> TSRemux::toMP4(const QString& source, const QString& destination,
                                                    const std::function<void(double)>& progress, const std::function<bool()>& cancelled)
{
    // 1. Set-up: everything before the writer exists leaves the destination as it was.
    const auto probed = TSStreamProbe::run(source);
    if (const auto* unreadable = std::get_if<TSDemuxer::Failure>(&probed))
        return Error{*unreadable};
    const auto& probe = std::get<TSStreamProbe::Result>(probed);
    if (!probe.video || !probe.video->isComplete())
        return Error{Failure{Kind::NoVideo, {}}};
    const auto videoFormat = Mp4Writer::videoFormat(probe.video->sps, probe.video->pps);
    if (!videoFormat)
        return Error{Failure{Kind::UnusableVideo, {}}};
    std::optional<Mp4Writer::AudioFormat> audioFormat;
    qint64 rate = 1;
    if (probe.audio) {
        rate = probe.audio->sampleRate();
        audioFormat = Mp4Writer::audioFormat(int(rate), probe.audio->channels >= 2 ? probe.audio->channels : 1, esdsCookie(*probe.audio));
        if (!audioFormat)
            return Error{Failure{Kind::UnusableAudio, {}}};
    }
    // An earlier file at the destination is lost from here on, even if the export fails. The
    // source must be a different file, as it is opened again below.
    QFile::remove(destination);

    auto created = Mp4Writer::create(destination);
    if (const auto* reason = std::get_if<QString>(&created))
        return Error{writerFailure(QStringLiteral("the file could not be started: ") + *reason)};
    Mp4Writer& writer = *std::get<std::unique_ptr<Mp4Writer>>(created);
    QFile input(source);
    // Cancels the writer before deleting its file. Failures from here until the input is closed
    // must go through this, or a partial MP4 would stay behind.
    auto failed = [&](Error error) -> std::variant<double, Error> {
        writer.cancelWriting();
        QFile::remove(destination);
        input.close();
        return error;
    };

    std::vector<Track> tracks;
    const int videoInput = writer.addInput(*videoFormat);
    if (videoInput < 0)
        return failed(Error{writerFailure(QStringLiteral("the video track was refused"))});
    // The order is fixed: onSample uses 0 for the picture track and 1 for the sound track.
    tracks.push_back(Track{videoInput, true, {}, 0});
    if (audioFormat) {
        const int audioInput = writer.addInput(*audioFormat);
        if (audioInput < 0)
            return failed(Error{writerFailure(QStringLiteral("the sound track was refused"))});
        tracks.push_back(Track{audioInput, false, {}, 0});
    }
    if (!writer.startWriting())
        return failed(Error{writerFailure(writer.error().value_or(QStringLiteral("the writer did not start")))});

    Interleaver interleaver(writer, std::move(tracks));
    const bool hasAudio = audioFormat.has_value();
    const qint64 base = probe.base;
    struct Pending
    {
        QByteArray payload;
        qint64 pts, dts;
        bool sync;
    };
    // Demuxed pictures carry no duration, so one is held back until the next arrives: decode times
    // 3000 and 6600 give the first 3600 ticks, or 40 ms.
    std::optional<Pending> pending;
    // 3000 ticks, 1/30 s, serves a file with a single picture; otherwise the last measured
    // duration is reused for the final picture.
    qint64 lastVideoDuration = 3000;
    qint64 endTime = 0;
    std::optional<Failure> errorSlot;

    TSDemuxer demuxer;
    demuxer.onSample = [&](TSSample&& sample) {
        if (errorSlot)
            return;
        const qint64 pts = sample.pts - base, dts = sample.dts - base;
        if (pts < 0 || dts < 0)
            return;
        try {
            if (sample.kind == TSSample::Kind::Audio) {
                if (!hasAudio)
                    return;
                // An AAC frame covers 1024 samples, so its duration is counted in the sound's own
                // rate and stays exact.
                interleaver.add({std::move(sample.payload), {pts, 90000}, {pts, 90000}, {1024, rate}, true}, 1);
            } else {
                if (pending) {
                    // At least one tick, even when decode times repeat or run backwards.
                    const qint64 duration = std::max<qint64>(1, dts - pending->dts);
                    lastVideoDuration = duration;
                    interleaver.add(
                        {std::move(pending->payload), {pending->pts, 90000}, {pending->dts, 90000}, {duration, 90000}, pending->sync}, 0);
                }
                pending = Pending{std::move(sample.payload), pts, dts, sample.isSync};
            }
            endTime = std::max(endTime, pts);
        } catch (const Failure& f) {
            // Stored rather than rethrown, so the exception does not unwind through the demuxer;
            // later samples of the chunk are then ignored.
            errorSlot = f;
        }
    };

    if (!input.open(QIODevice::ReadOnly))
        return failed(Error{input.errorString()});
    const double size = double(QFileInfo(source).size());
    double readSoFar = 0;
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    try {
        // 6. The main loop.
        for (;;) {
            if (cancelled && cancelled())
                return failed(Error{Failure{Kind::Cancelled, {}}});
            const qint64 n = input.read(chunk.data(), chunkSize);
            if (n < 0)
                return failed(Error{input.errorString()});
            if (n == 0)
                break;
            demuxer.consume(QByteArrayView(chunk.constData(), n));
            if (errorSlot)
                return failed(Error{*errorSlot});
            readSoFar += double(n);
            if (progress)
                progress(std::min(1.0, readSoFar / (size <= 1 ? 1.0 : size)));
        }
        // Must come before the pending picture is written: flush can deliver one more picture,
        // which gives the pending one its duration and takes its place.
        demuxer.flush();
        if (errorSlot)
            return failed(Error{*errorSlot});
        if (pending) {
            interleaver.add(
                {std::move(pending->payload), {pending->pts, 90000}, {pending->dts, 90000}, {lastVideoDuration, 90000}, pending->sync}, 0);
            endTime = std::max(endTime, pending->pts + lastVideoDuration);
        }
        interleaver.finish();
        for (const Track& t : interleaver.all()) {
            if (t.fed == 0)
                return failed(Error{
                    writerFailure(QStringLiteral("the %1 track was given no samples (%2)")
                                      .arg(t.video ? QStringLiteral("picture") : QStringLiteral("sound"), interleaver.tally(false)))});
        }
    } catch (const Failure& f) {
        return failed(Error{f});
    }
    input.close();
    for (const Track& t : interleaver.all())
        writer.markAsFinished(t.input);
    if (!writer.finishWriting() || writer.status() != Mp4Writer::Status::Completed) {
        QFile::remove(destination);
        return Error{writerFailure(writer.error().value_or(QStringLiteral("the writer did not finish")))};
    }
    if (progress)
        progress(1.0);
    // endTime is in 90 kHz ticks: 5400000 gives 60 seconds.
    return double(endTime) / 90000.0;
}

} // namespace orvelle
