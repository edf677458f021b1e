/*
 * Inspects one transport-stream file in either of two ways. With --samples the whole file is
 * pushed through a demuxer that prints a line per sample, and --json has no effect. Otherwise a
 * probe finds the decoder configurations and the base time, the duration is worked out separately,
 * and both are printed as JSON or as text. A missing video or audio track is reported as such and
 * is not an error; a failed probe is.
 */
#include "Command.h"

#include "media/TransportStream.h"
#include "media/TSDemuxer.h"
#include "media/TSStreamProbe.h"
#include "platform/JsonWriter.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace orvelle::cli {

namespace {

constexpr qint64 chunkSize = 4 * 1024 * 1024;

// The file is read in chunks of 4 MiB into one reused buffer, so memory for reading stays the same
// however long the file is. Samples come back through onSample, which has to be set before the
// first consume().
int printSamples(Invocation& call, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(call, TSDemuxer::message(TSDemuxer::Failure::Unreadable) + QStringLiteral(" (") + path + QLatin1Char(')'));
    // Lines go straight to stdout: a long file has millions of them.
    std::string line;
    TSDemuxer demuxer;
    demuxer.onSample = [&line](TSSample&& s) {
        // The string is cleared rather than rebuilt for each sample, so it can reuse its storage.
        // A sync video sample of 1200 bytes with PTS 3000 and DTS 0 gives 'video 3000 0 1 1200'.
        line.clear();
        line += s.kind == TSSample::Kind::Video ? "video " : "audio ";
        line += std::to_string(s.pts) + ' ' + std::to_string(s.dts) + ' ' + (s.isSync ? '1' : '0') + ' ' +
                std::to_string(s.payload.size()) + '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
    };
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunkSize);
        // A negative count is a read error and 0 is the end of the file. Lines printed before an
        // error stay printed.
        if (n < 0)
            return fail(call, TSDemuxer::message(TSDemuxer::Failure::Unreadable));
        if (n == 0)
            break;
        // Only the n bytes just read are passed on, since a short read leaves older data in the
        // rest of the buffer.
        demuxer.consume(QByteArrayView(chunk.constData(), n));
    }
    // The end of the input is signalled to the demuxer here, before stdout is flushed, so that
    // samples it gives out now are printed too.
    demuxer.flush();
    std::fflush(stdout);
    return Success;
}

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

int runProbe(Invocation& call)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reads a transport-stream lesson: its decoder configurations, the "
                                                    "earliest decode time and the estimated duration."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A .ts file."));
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print the result as JSON."));
    const QCommandLineOption samplesOption(
        QStringLiteral("samples"), QStringLiteral("Demux the whole file and print one line per sample: video|audio PTS DTS SYNC BYTES."));
    parser.addOption(jsonOption);
    parser.addOption(samplesOption);
    if (const auto status = parse(parser, call))
        return *status;
    if (parser.positionalArguments().size() != 1)
        return fail(call, QStringLiteral("probe takes one file (see 'orvelle probe --help')"), Usage);
    const QString path = parser.positionalArguments().first();
    if (parser.isSet(samplesOption))
        return printSamples(call, path);

    const auto outcome = TSStreamProbe::run(path);
    // The outcome holds either a failure or a result, so std::get below cannot throw once this
    // check has passed.
    if (const auto* failure = std::get_if<TSDemuxer::Failure>(&outcome))
        return fail(call, TSDemuxer::message(*failure) + QStringLiteral(" (") + path + QLatin1Char(')'));
    const auto& result = std::get<TSStreamProbe::Result>(outcome);
    // This may be empty even when the probe succeeded; the text output then says 'unknown'.
    const auto seconds = TransportStream::seconds(path);

    if (parser.isSet(jsonOption)) {
        JsonWriter json(stdout);
        json.beginObject();
        // The video and audio objects are left out when the track was not found, so a reader of
        // the JSON must test for the key.
        if (result.video)
            json.key("video").beginObject().field("sps", hex(result.video->sps)).field("pps", hex(result.video->pps)).endObject();
        if (result.audio)
            json.key("audio")
                .beginObject()
                .field("objectType", result.audio->objectType)
                .field("rateIndex", result.audio->rateIndex)
                .field("channels", result.audio->channels)
                .field("sampleRate", result.audio->sampleRate())
                .field("magicCookie", hex(result.audio->magicCookie()))
                .endObject();
        json.field("base", result.base).optionalField("seconds", seconds).endObject();
        json.flush();
        std::fputc('\n', stdout);
        return Success;
    }
    if (result.video)
        call.out << "video: H.264, SPS " << result.video->sps.size() << " bytes, PPS " << result.video->pps.size() << " bytes\n";
    else
        call.out << "video: none found\n";
    if (result.audio)
        call.out << "audio: AAC object type " << result.audio->objectType << ", " << result.audio->sampleRate() << " Hz, "
                 << result.audio->channels << " channels (config " << hex(result.audio->magicCookie()) << ")\n";
    else
        call.out << "audio: none found\n";
    // Timestamps run at 90000 ticks a second, so a base of 126000 is shown as 1.400 s.
    call.out << "base: " << result.base << " (" << QString::number(double(result.base) / 90000.0, 'f', 3) << " s)\n";
    call.out << "duration: " << (seconds ? QStringLiteral("%1 s").arg(*seconds) : QStringLiteral("unknown")) << '\n';
    return Success;
}

} // namespace orvelle::cli
