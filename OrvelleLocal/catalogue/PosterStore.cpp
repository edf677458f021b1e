/*
 * Makes a still picture for a video file by decoding one frame through FFmpeg, behind a memory
 * cache and a folder of JPEG files. A request looks in memory first, then joins a job already
 * running for the same key, and otherwise makes the picture itself, trying the disk before opening
 * the video. The two maps are guarded by one mutex, which is released while files are read and
 * frames decoded. The decoding step uses no store members, and small owner structs release the
 * FFmpeg objects on each early return.
 */
#include "PosterStore.h"

#include "platform/AppFolders.h"
#include "platform/Ffmpeg.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <cmath>

namespace orvelle {

namespace {

const Ffmpeg& ff()
{
    return Ffmpeg::api();
}

// Closing a null pointer does nothing, so this also suits a context that was not allocated or that
// a failed open has already freed.
struct FormatContext
{
    AVFormatContext* ptr = nullptr;
    ~FormatContext() { ff().avformat_close_input(&ptr); }
};
struct CodecContext
{
    AVCodecContext* ptr = nullptr;
    ~CodecContext() { ff().avcodec_free_context(&ptr); }
};
struct Packet
{
    AVPacket* ptr = ff().av_packet_alloc();
    ~Packet() { ff().av_packet_free(&ptr); }
};
struct Frame
{
    AVFrame* ptr = ff().av_frame_alloc();
    ~Frame() { ff().av_frame_free(&ptr); }
};
struct Scaler
{
    SwsContext* ptr = nullptr;
    ~Scaler() { ff().sws_freeContext(ptr); }
};

// Ends blocking reads once the deadline has passed.
struct Deadline
{
    std::chrono::steady_clock::time_point at;
    // FFmpeg calls this during blocking input and gives up when it returns 1. Decoding is not
    // covered by that callback, so frame also calls it directly between packets.
    static int passed(void* opaque) { return std::chrono::steady_clock::now() > static_cast<Deadline*>(opaque)->at ? 1 : 0; }
};

QImage toImage(const AVFrame* frame, int width)
{
    if (frame->width <= 0 || frame->height <= 0)
        return {};
    // Never scales up: a request for 200 on a 1920-wide frame gives 320, while a 240-wide frame
    // stays at 240.
    const int targetWidth = std::min(frame->width, std::max(width, 320));
    const double aspect =
        frame->sample_aspect_ratio.num > 0 && frame->sample_aspect_ratio.den > 0 ? av_q2d(frame->sample_aspect_ratio) : 1.0;
    // Corrects for pixels that are not square: a 1440x1080 frame with 4:3 pixels displays 1920
    // wide, so at a target width of 320 the height is 1080 * 320 / 1920 = 180. The floor of 1
    // keeps very flat frames from rounding to no rows.
    const int targetHeight = std::max(1, int(std::lround(double(frame->height) * targetWidth / (frame->width * aspect))));
    QImage image(targetWidth, targetHeight, QImage::Format_RGB32);
    Scaler scaler{ff().sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), targetWidth, targetHeight, AV_PIX_FMT_BGRA,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr)};
    if (!scaler.ptr)
        return {};
    // The scaler writes straight into the image's memory. Format_RGB32 is laid out as B, G, R, A
    // bytes on little-endian machines, which is why the scaler is asked for BGRA.
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (ff().sws_scale(scaler.ptr, frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0)
        return {};
    return image;
}

} // namespace

PosterStore::PosterStore(QString directory) : folder(std::move(directory))
{
    QDir().mkpath(folder);
}

PosterStore& PosterStore::shared()
{
    static PosterStore store(AppFolders::caches() + QStringLiteral("/posters"));
    return store;
}

// The modification time is part of the key, so an edited file gets a new poster and the old JPEG
// stays until forget. A missing file counts as time 0. The width is keyed as requested: 100 and
// 200 make separate entries even though both are raised to 320. Half of the SHA-256 is kept,
// giving 32 hex digits.
QString PosterStore::cacheKey(const QString& file, int width)
{
    const QFileInfo info(file);
    const qint64 modified = info.exists() ? info.lastModified().toSecsSinceEpoch() : 0;
    const QString text = file + QLatin1Char('|') + QString::number(modified) + QLatin1Char('|') + QString::number(width);
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).left(16).toHex());
}

double PosterStore::frameSecond(std::optional<double> duration)
{
    if (!duration || !std::isfinite(*duration) || *duration <= 1 || *duration == 3600)
        return 3;
    // 100 s gives 12 s, 5 s is raised from 0.6 to 1 s, and 600 s is cut from 72 to 20 s.
    return std::clamp(*duration * 0.12, 1.0, 20.0);
}

std::optional<QImage> PosterStore::poster(const QString& file, int width)
{
    const QString key = cacheKey(file, width);
    std::promise<std::optional<QImage>> promise;
    std::shared_future<std::optional<QImage>> job;
    {
        // The lookups and the insertion into `running` share one lock; otherwise two threads could
        // both find nothing and both decode.
        std::lock_guard guard(lock);
        if (const auto found = memory.constFind(key); found != memory.constEnd())
            return *found;
        if (const auto pending = running.constFind(key); pending != running.constEnd()) {
            job = *pending;
        } else {
            running.insert(key, promise.get_future().share());
            // An invalid future marks this thread as the one that has to do the work.
            job = {};
        }
    }
    // Waits without the mutex, which the working thread needs in order to publish its result.
    if (job.valid())
        return job.get(); // one job per key, however many ask at once
    const std::optional<QImage> result = make(file, width, key);
    {
        std::lock_guard guard(lock);
        // The job leaves `running` under the same lock that puts its picture in `memory`, so a
        // newcomer finds one or the other. A failure is not remembered, and the next request tries
        // again.
        running.remove(key);
        if (result) {
            // Checked before inserting, so the map can reach 401 pictures before it is emptied.
            if (memory.size() > memoryLimit)
                memory.clear();
            memory.insert(key, *result);
        } else {
            memory.remove(key);
        }
    }
    promise.set_value(result);
    return result;
}

std::optional<QImage> PosterStore::make(const QString& file, int width, const QString& key)
{
    const QString path = fileFor(key);
    if (QFileInfo::exists(path)) {
        QImage cached(path);
        // A cached file that does not decode is treated as absent and gets replaced below.
        if (!cached.isNull())
            return cached;
    }
    ++made;
    std::optional<QImage> image = frame(file, width);
    if (!image)
        return std::nullopt;
    // QSaveFile replaces the target on commit, so another thread can't read a half-written JPEG.
    // If saving fails, the picture is still returned.
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        QImageWriter writer(&out, "jpeg");
        writer.setQuality(jpegQuality);
        if (writer.write(*image))
            out.commit();
        else
            out.cancelWriting();
    }
    return image;
}

std::optional<QImage> PosterStore::frame(const QString& file, int width, std::optional<double> second, std::chrono::milliseconds limit)
{
    if (!Ffmpeg::load())
        return std::nullopt;
    // A lesson that cannot be read gets the placeholder; the decoder's complaints are noise here.
    static std::once_flag quiet;
    std::call_once(quiet, [] { ff().av_log_set_level(AV_LOG_FATAL); });
    // One time limit covers opening, probing and both attempts at a frame. It is declared before
    // `input`, which holds a pointer to it, and so outlives it.
    Deadline deadline{std::chrono::steady_clock::now() + limit};
    FormatContext input;
    input.ptr = ff().avformat_alloc_context();
    if (!input.ptr)
        return std::nullopt;
    // Has to be set before avformat_open_input, which already reads from the file; that is why the
    // context is allocated by hand.
    input.ptr->interrupt_callback = {&Deadline::passed, &deadline};
    // One picture needs the streams' kinds and the video's decoder settings, which the first
    // half second of a lesson holds: reading the default 5 MB costs more than the frame itself.
    AVDictionary* options = nullptr;
    ff().av_dict_set(&options, "probesize", "1000000", 0);
    ff().av_dict_set(&options, "analyzeduration", "500000", 0);
    const int opened = ff().avformat_open_input(&input.ptr, QFile::encodeName(file).constData(), nullptr, &options);
    // Opening leaves the options it did not use in the dictionary, so it is freed whether or not
    // the open succeeded.
    ff().av_dict_free(&options);
    if (opened < 0)
        return std::nullopt;
    if (ff().avformat_find_stream_info(input.ptr, nullptr) < 0)
        return std::nullopt;
    const AVCodec* decoder = nullptr;
    const int stream = ff().av_find_best_stream(input.ptr, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder)
        return std::nullopt;
    AVStream* video = input.ptr->streams[stream];
    CodecContext codec{ff().avcodec_alloc_context3(decoder)};
    if (!codec.ptr || ff().avcodec_parameters_to_context(codec.ptr, video->codecpar) < 0)
        return std::nullopt;
    codec.ptr->thread_count = 1;
    if (ff().avcodec_open2(codec.ptr, decoder, nullptr) < 0)
        return std::nullopt;

    std::optional<double> duration;
    // An unknown duration is a negative marker value, so this test leaves the optional empty and
    // frameSecond picks 3 s.
    if (input.ptr->duration > 0)
        duration = double(input.ptr->duration) / AV_TIME_BASE;
    const double at = second.value_or(frameSecond(duration));

    // Decodes from the key frame at or before `seconds` to the first picture at or after it.
    auto grab = [&](double seconds) -> std::optional<QImage> {
        // Timestamps need not begin at 0: in a file that starts at 1.4 s, second 12 lies at
        // 13,400,000 in AV_TIME_BASE units.
        const int64_t target = int64_t(seconds * AV_TIME_BASE) + (input.ptr->start_time != AV_NOPTS_VALUE ? input.ptr->start_time : 0);
        // A failed seek to 0 is tolerated, and reading goes on from the current position.
        if (ff().av_seek_frame(input.ptr, -1, target, AVSEEK_FLAG_BACKWARD) < 0 && seconds > 0)
            return std::nullopt;
        // Clears pictures from before the seek and ends the draining state a previous attempt may
        // have left, in which the decoder takes no more packets.
        ff().avcodec_flush_buffers(codec.ptr);
        const int64_t wanted = ff().av_rescale_q(target, AVRational{1, AV_TIME_BASE}, video->time_base);
        Packet packet;
        Frame picture;
        std::optional<QImage> last;
        // A frame may be taken up to 2 s after the time asked for: a picture past it ends the search.
        const int64_t tolerance = ff().av_rescale_q(2 * AV_TIME_BASE, AVRational{1, AV_TIME_BASE}, video->time_base);
        int decoded = 0;
        while (ff().av_read_frame(input.ptr, packet.ptr) >= 0) {
            if (packet.ptr->stream_index == stream && ff().avcodec_send_packet(codec.ptr, packet.ptr) >= 0) {
                while (ff().avcodec_receive_frame(codec.ptr, picture.ptr) >= 0) {
                    ++decoded;
                    const int64_t pts = picture.ptr->best_effort_timestamp;
                    // Takes the first picture no earlier than 2 s before the target: for 12 s with
                    // a key frame at 9 s, that is the one at about 10 s. A picture without a
                    // timestamp is taken at once, and the 301st decoded is taken whatever its
                    // time, which bounds the work when key frames are far apart.
                    if (pts == AV_NOPTS_VALUE || pts >= wanted - tolerance || decoded > 300) {
                        QImage image = toImage(picture.ptr, width);
                        ff().av_frame_unref(picture.ptr);
                        ff().av_packet_unref(packet.ptr);
                        if (image.isNull())
                            return std::nullopt;
                        return image;
                    }
                    ff().av_frame_unref(picture.ptr);
                }
            }
            ff().av_packet_unref(packet.ptr);
            if (Deadline::passed(&deadline))
                return std::nullopt;
        }
        // The end of the file: whatever the decoder still holds.
        ff().avcodec_send_packet(codec.ptr, nullptr);
        if (ff().avcodec_receive_frame(codec.ptr, picture.ptr) >= 0) {
            QImage image = toImage(picture.ptr, width);
            if (!image.isNull())
                last = image;
        }
        return last;
    };
    if (auto image = grab(at))
        return image;
    // A second try from the start, on the same open file, helps when the chosen moment can't be
    // reached or decoded.
    if (at > 0 && !Deadline::passed(&deadline))
        return grab(0);
    return std::nullopt;
}

void PosterStore::forget()
{
    // Jobs in `running` are left alone, so one that finishes later can still add its poster. The
    // folder is recreated because QSaveFile does not make missing directories.
    std::lock_guard guard(lock);
    memory.clear();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

} // namespace orvelle
