/*
 * Turns H.264 parameter sets and an AAC descriptor into stream descriptions, then muxes encoded
 * samples into an MP4 through libavformat. Callers build formats, create a writer, add inputs,
 * call startWriting(), append samples and end with finishWriting() or cancelWriting(). `state`
 * gates these steps: adding or appending out of order is refused and changes nothing, while a
 * libavformat error during writing moves the writer to Failed and stores its text. The index of an
 * input is its libavformat stream index and its position in `lastDts` and `finished`.
 */
#include "Mp4Writer.h"

#include "Ffmpeg.h"

#include <cstring>
#include <limits>

namespace orvelle {

namespace {

const Ffmpeg& ff()
{
    return Ffmpeg::api();
}

QString describe(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff().av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Reads the bits of an SPS (emulation-prevention bytes removed) for the picture size.
class Bits
{
public:
    explicit Bits(const QByteArray& nal)
    {
        int zeros = 0;
        for (qsizetype i = 1; i < nal.size(); ++i) { // after the NAL header byte
            const auto byte = static_cast<unsigned char>(nal[i]);
            // 00 00 03 01 in the NAL stands for 00 00 01. The count restarts after the dropped
            // byte, so 00 00 03 00 00 03 loses both threes.
            if (zeros >= 2 && byte == 3) { // emulation prevention
                zeros = 0;
                continue;
            }
            zeros = byte == 0 ? zeros + 1 : 0;
            rbsp.push_back(byte);
        }
    }
    bool ok() const { return !overrun; }
    // Reads from the highest bit down. Past the end it returns 0 and sets `overrun` for good, so a
    // parser can read on and check ok() once at the end.
    unsigned bit()
    {
        if (at >= rbsp.size() * 8) {
            overrun = true;
            return 0;
        }
        const unsigned b = (rbsp[at / 8] >> (7 - at % 8)) & 1;
        ++at;
        return b;
    }
    unsigned bits(int n)
    {
        unsigned v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 1 | bit();
        return v;
    }
    // Exp-Golomb: n zeros, a one, then n more bits. For 00101 the loop counts 2 zeros and takes
    // the one; the result is 3 + 1 = 4.
    unsigned ue()
    {
        int zeros = 0;
        while (bit() == 0 && !overrun && zeros < 32)
            ++zeros;
        // A shift by 32 would be undefined, so such a run counts as damaged data.
        if (zeros >= 32) {
            overrun = true;
            return 0;
        }
        return ((1u << zeros) - 1) + bits(zeros);
    }
    // Maps 1, 2, 3, 4 to 1, -1, 2, -2.
    int se()
    {
        const unsigned v = ue();
        return v & 1 ? int((v + 1) / 2) : -int(v / 2);
    }

private:
    std::vector<unsigned char> rbsp;
    std::size_t at = 0;
    bool overrun = false;
};

// The fields before the size have variable lengths, so each must be read in order even where its
// value is dropped; one missed bit would shift everything after it.
std::optional<std::pair<int, int>> pictureSize(const QByteArray& sps)
{
    if (sps.size() < 4 || (sps[0] & 0x1F) != 7)
        return std::nullopt;
    Bits b(sps);
    const unsigned profile = b.bits(8);
    b.bits(16); // constraint flags, level
    b.ue();     // seq_parameter_set_id
    // Profiles outside the list below carry no chroma format and mean 4:2:0, which is 1.
    unsigned chroma = 1;
    if (profile == 100 || profile == 110 || profile == 122 || profile == 244 || profile == 44 || profile == 83 || profile == 86 ||
        profile == 118 || profile == 128 || profile == 138 || profile == 139 || profile == 134 || profile == 135) {
        chroma = b.ue();
        if (chroma == 3)
            b.bit();
        b.ue(); // bit depth luma
        b.ue(); // bit depth chroma
        b.bit();
        if (b.bit()) { // scaling matrices
            // The first six lists have 16 entries and the others 64; 4:4:4 has four lists more.
            for (int i = 0; i < (chroma != 3 ? 8 : 12); ++i) {
                if (!b.bit())
                    continue;
                int last = 8, next = 8;
                for (int j = 0; j < (i < 6 ? 16 : 64) && next != 0; ++j) {
                    // Entries are coded as differences, and a zero ends the coded part early: from
                    // 8, a difference of -8 gives 0 and the loop stops. Only the bits consumed
                    // matter here.
                    next = (last + b.se() + 256) % 256;
                    last = next == 0 ? last : next;
                }
            }
        }
    }
    b.ue(); // log2_max_frame_num
    const unsigned pocType = b.ue();
    if (pocType == 0) {
        b.ue();
    } else if (pocType == 1) {
        b.bit();
        b.se();
        b.se();
        const unsigned cycle = b.ue();
        // The ok() test stops a huge count read from damaged data soon after the bits run out.
        for (unsigned i = 0; i < cycle && b.ok(); ++i)
            b.se();
    }
    b.ue(); // max_num_ref_frames
    b.bit();
    const unsigned widthMbs = b.ue() + 1;
    const unsigned heightMapUnits = b.ue() + 1;
    const unsigned frameMbsOnly = b.bit();
    if (!frameMbsOnly)
        b.bit();
    b.bit(); // direct_8x8_inference
    unsigned cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0;
    if (b.bit()) {
        cropLeft = b.ue();
        cropRight = b.ue();
        cropTop = b.ue();
        cropBottom = b.ue();
    }
    if (!b.ok())
        return std::nullopt;
    // Crop values count chroma samples, and field coding doubles the vertical unit. For 4:2:0
    // frames with 120 by 68 macroblocks and a bottom crop of 4, the size is 1920 by 1088 - 4 * 2 =
    // 1080.
    const unsigned cropX = chroma == 1 || chroma == 2 ? 2 : 1;
    const unsigned cropY = (chroma == 1 ? 2 : 1) * (2 - frameMbsOnly);
    const long width = long(widthMbs) * 16 - long(cropLeft + cropRight) * cropX;
    const long height = long(heightMapUnits) * 16 * (2 - frameMbsOnly) - long(cropTop + cropBottom) * cropY;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return std::nullopt;
    return std::pair{int(width), int(height)};
}

// Finds the body of the descriptor with `tag` inside an ES descriptor, descending into 0x03 and 0x04.
std::optional<QByteArray> descriptor(QByteArrayView data, int tag)
{
    qsizetype i = 0;
    while (i + 2 <= data.size()) {
        const int t = static_cast<unsigned char>(data[i++]);
        qsizetype length = 0;
        // Lengths hold seven bits per byte, and a set high bit means another follows: 0x81 0x00 is
        // 128. At most four bytes are read.
        for (int k = 0; k < 4 && i < data.size(); ++k) {
            const auto b = static_cast<unsigned char>(data[i++]);
            length = length << 7 | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        // A body that claims to run past the data makes the search fail rather than read beyond
        // the end.
        if (length > data.size() - i)
            return std::nullopt;
        QByteArrayView body = data.sliced(i, length);
        if (t == tag)
            return body.toByteArray();
        // Nested descriptors start after the fixed fields: 3 bytes in 0x03 and 13 in 0x04. The
        // nested result is final; siblings after the container are not searched.
        if (t == 0x03 && body.size() >= 3)
            return descriptor(body.sliced(3), tag);
        if (t == 0x04 && body.size() >= 13)
            return descriptor(body.sliced(13), tag);
        i += length;
    }
    return std::nullopt;
}

void setExtradata(AVCodecParameters* par, const QByteArray& bytes)
{
    // libavformat frees this with the stream, so it must come from its own allocator. The zeroed
    // padding is required because parsers may read past the end.
    par->extradata = static_cast<uint8_t*>(ff().av_mallocz(std::size_t(bytes.size()) + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(par->extradata, bytes.constData(), std::size_t(bytes.size()));
    par->extradata_size = int(bytes.size());
}

} // namespace

std::optional<Mp4Writer::VideoFormat> Mp4Writer::videoFormat(const QByteArray& sps, const QByteArray& pps)
{
    // The avcC record stores both lengths in 16 bits, hence the upper limit; NAL type 8 is a PPS.
    if (pps.isEmpty() || (pps[0] & 0x1F) != 8 || sps.size() > 0xFFFF || pps.size() > 0xFFFF)
        return std::nullopt;
    const auto size = pictureSize(sps);
    if (!size)
        return std::nullopt;
    return VideoFormat{sps, pps, size->first, size->second};
}

std::optional<Mp4Writer::AudioFormat> Mp4Writer::audioFormat(int sampleRate, int channels, const QByteArray& esdsCookie)
{
    // Tag 0x05 holds the AudioSpecificConfig, which takes at least two bytes.
    const auto config = descriptor(esdsCookie, 0x05);
    if (!config || config->size() < 2 || sampleRate <= 0)
        return std::nullopt;
    return AudioFormat{sampleRate, std::max(channels, 1), *config};
}

std::variant<std::unique_ptr<Mp4Writer>, QString> Mp4Writer::create(const QString& path)
{
    QString missing;
    if (!Ffmpeg::load(&missing))
        return missing;
    // libavformat's notes ("moving the moov atom…") are not for the user; its errors come back here.
    static const bool quiet = [] {
        // Set once per process, after the libraries are loaded; the level applies to every user of
        // libavutil in it.
        ff().av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    AVFormatContext* context = nullptr;
    const QByteArray native = path.toUtf8();
    int code = ff().avformat_alloc_output_context2(&context, nullptr, "mp4", native.constData());
    if (code < 0 || !context)
        return describe(code);
    code = ff().avio_open(&context->pb, native.constData(), AVIO_FLAG_WRITE);
    if (code < 0) {
        ff().avformat_free_context(context);
        return describe(code);
    }
    // From here the writer owns the context and its open file.
    return std::unique_ptr<Mp4Writer>(new Mp4Writer(context));
}

Mp4Writer::Mp4Writer(AVFormatContext* context) : context(context) {}

Mp4Writer::~Mp4Writer()
{
    // avio_closep accepts a file already closed by finishWriting() or cancelWriting(), since both
    // leave `pb` null.
    if (context) {
        ff().avio_closep(&context->pb);
        ff().avformat_free_context(context);
    }
}

AVStream* Mp4Writer::newStream(int timescale)
{
    // Streams must exist before the header is written.
    if (state != Status::Unknown)
        return nullptr;
    AVStream* stream = ff().avformat_new_stream(context, nullptr);
    if (!stream)
        return nullptr;
    stream->time_base = AVRational{1, timescale};
    // The minimum marks a track with no sample yet.
    lastDts.push_back(std::numeric_limits<qint64>::min());
    finished.push_back(false);
    return stream;
}

int Mp4Writer::addInput(const VideoFormat& format)
{
    AVStream* stream = newStream(90000);
    if (!stream)
        return -1;
    AVCodecParameters* par = stream->codecpar;
    par->codec_type = AVMEDIA_TYPE_VIDEO;
    par->codec_id = AV_CODEC_ID_H264;
    par->width = format.width;
    par->height = format.height;
    // avcC: version, profile, compatibility, level, 4-byte lengths, one SPS, one PPS.
    QByteArray avcc;
    avcc += char(1);
    // Bytes 1 to 3 of the SPS are the profile, compatibility flags and level.
    avcc += format.sps.mid(1, 3);
    // Six reserved bits and a 3, meaning 4-byte NAL lengths. Payloads are written as given, so
    // they must use that framing.
    avcc += char(0xFF);
    avcc += char(0xE1);
    // High byte first: a size of 300 is written as 0x01 0x2C.
    avcc += char(format.sps.size() >> 8);
    avcc += char(format.sps.size() & 0xFF);
    avcc += format.sps;
    avcc += char(1);
    avcc += char(format.pps.size() >> 8);
    avcc += char(format.pps.size() & 0xFF);
    avcc += format.pps;
    setExtradata(par, avcc);
    return stream->index;
}

int Mp4Writer::addInput(const AudioFormat& format)
{
    // With one tick per audio sample, an AAC frame of 1024 samples lasts exactly 1024 ticks.
    AVStream* stream = newStream(format.sampleRate);
    if (!stream)
        return -1;
    AVCodecParameters* par = stream->codecpar;
    par->codec_type = AVMEDIA_TYPE_AUDIO;
    par->codec_id = AV_CODEC_ID_AAC;
    par->sample_rate = format.sampleRate;
    ff().av_channel_layout_default(&par->ch_layout, format.channels);
    par->frame_size = 1024;
    setExtradata(par, format.audioSpecificConfig);
    return stream->index;
}

void Mp4Writer::fail(const QString& reason)
{
    failure = reason;
    state = Status::Failed;
}

bool Mp4Writer::startWriting()
{
    if (state != Status::Unknown)
        return false;
    AVDictionary* options = nullptr;
    // moov first: a shared file plays from its first bytes in browsers and on phones.
    ff().av_dict_set(&options, "movflags", "+faststart", 0);
    const int code = ff().avformat_write_header(context, &options);
    // avformat_write_header leaves options it did not use in the dictionary, so it is freed on
    // success and failure alike.
    ff().av_dict_free(&options);
    if (code < 0) {
        fail(describe(code));
        return false;
    }
    state = Status::Writing;
    return true;
}

bool Mp4Writer::isReadyForMoreMediaData(int input) const
{
    return state == Status::Writing && input >= 0 && input < int(finished.size()) && !finished[std::size_t(input)];
}

bool Mp4Writer::append(int input, const Sample& sample)
{
    // A refusal here leaves the status and error as they were.
    if (!isReadyForMoreMediaData(input))
        return false;
    AVStream* stream = context->streams[input];
    AVPacket* packet = ff().av_packet_alloc();
    if (!packet || ff().av_new_packet(packet, int(sample.payload.size())) < 0) {
        ff().av_packet_free(&packet);
        fail(QStringLiteral("out of memory"));
        return false;
    }
    std::memcpy(packet->data, sample.payload.constData(), std::size_t(sample.payload.size()));
    // Uses the stream's current time base, since writing the header may have changed it. A time of
    // 1001/30000 is 3003 ticks at 90000 per second.
    auto rescale = [stream](const Time& t) { return ff().av_rescale_q(t.value, AVRational{1, int(t.timescale)}, stream->time_base); };
    qint64 dts = rescale(sample.dts);
    qint64 pts = rescale(sample.pts);
    // MP4 needs strictly increasing decode times per track; equal ones move on by one tick.
    qint64& last = lastDts[std::size_t(input)];
    // Decode times 100, 100, 101 become 100, 101, 102: a shifted sample can push the next one too.
    if (last != std::numeric_limits<qint64>::min() && dts <= last)
        dts = last + 1;
    last = dts;
    packet->dts = dts;
    // A sample can't be shown before it is decoded, so a decode time moved forward takes the
    // presentation time with it.
    packet->pts = std::max(pts, dts);
    packet->duration = std::max<qint64>(1, rescale(sample.duration));
    packet->stream_index = input;
    if (sample.sync)
        packet->flags |= AV_PKT_FLAG_KEY;
    // libavformat takes over the payload and may hold it back to interleave the tracks; freeing
    // the packet afterwards releases just the emptied shell.
    const int code = ff().av_interleaved_write_frame(context, packet);
    ff().av_packet_free(&packet);
    if (code < 0) {
        fail(describe(code));
        return false;
    }
    return true;
}

// Closes one input to further samples; the others stay open, and the file is completed in
// finishWriting().
void Mp4Writer::markAsFinished(int input)
{
    if (input >= 0 && input < int(finished.size()))
        finished[std::size_t(input)] = true;
}

bool Mp4Writer::finishWriting()
{
    if (state != Status::Writing)
        return false;
    int code = ff().av_write_trailer(context);
    // Closed even when the trailer failed, whose error then takes precedence. Closing flushes
    // buffered data, so its own error also means an incomplete file.
    const int closed = ff().avio_closep(&context->pb);
    if (code >= 0)
        code = closed;
    if (code < 0) {
        fail(describe(code));
        return false;
    }
    state = Status::Completed;
    return true;
}

// Closes the file but does not delete it, so a partial file stays at the path for the caller to
// remove. A completed one is left alone.
void Mp4Writer::cancelWriting()
{
    if (state == Status::Completed)
        return;
    ff().avio_closep(&context->pb);
    state = Status::Cancelled;
}

} // namespace orvelle
