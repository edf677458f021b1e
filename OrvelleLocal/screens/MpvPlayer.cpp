#include "MpvPlayer.h"

#include "platform/Logging.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <mpv/client.h>
#include <mutex>
#include <QMetaObject>
#include <sched.h>
#include <utility>

namespace orvelle {

namespace {

int decodingThreads()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) != 0)
        return 0; // FFmpeg decides
    return std::clamp(CPU_COUNT(&cores), 1, 16);
}

} // namespace

// mpv calls its wakeup callback on its own threads; the callback only posts a drain to the
// player, through a target the player clears before it goes.
struct MpvPlayer::Wakeup
{
    std::mutex lock;
    MpvPlayer* target = nullptr;
};

MpvPlayer::MpvPlayer(Options chosen, QObject* parent) : MediaPlayer(parent), options(std::move(chosen))
{
    // libmpv refuses to start under a numeric locale other than C (Qt sets the user's).
    std::setlocale(LC_NUMERIC, "C");
    handle = std::shared_ptr<mpv_handle>(mpv_create(), [](mpv_handle* core) {
        if (core)
            mpv_terminate_destroy(core);
    });
    if (!handle) {
        qCWarning(lcMedia) << "mpv could not be created";
        return;
    }
    auto option = [this](const char* name, const QByteArray& value) { mpv_set_option_string(handle.get(), name, value.constData()); };
    option("vo", options.video ? "libmpv" : "null");
    if (!options.audio.isEmpty())
        option("ao", options.audio.toUtf8());
    // No sound device to be had (none, or held by another program): the lesson plays on silent
    // rather than failing with "audio output initialization failed".
    option("audio-fallback-to-null", "yes");
    option("idle", "yes");      // no item is not an error
    option("keep-open", "yes"); // the end of an item stays on its last frame, reported as eof-reached
    option("hr-seek", "yes");   // seeks land on the exact frame
    // One decoding thread per core the process may run on: FFmpeg's own choice is one more, and
    // each frame thread adds a frame of delay to the first frame after every seek, and a frame of
    // memory (bench/player.sh).
    option("vd-lavc-threads", QByteArray::number(decodingThreads()));
    option("cache", "yes"); // exact seeks in transport streams read ahead of the key frame
    // A lesson is on this computer: a quarter of a minute ahead (at 8 Mbit/s) and a few seconds
    // behind are plenty, where mpv's defaults keep 150 MiB ahead and 50 MiB behind in memory.
    option("demuxer-max-bytes", "16MiB");
    option("demuxer-max-back-bytes", "4MiB");
    option("input-default-bindings", "no");
    option("input-vo-keyboard", "no");
    option("osc", "no");
    option("video-latency-hacks", "yes"); // the first frame after a load or a seek is shown a frame or two sooner
    option("load-scripts", "no");         // mpv's own Lua scripts (stats, console, web video) have no use here
    option("ytdl", "no");
    option("terminal", "no");
    option("msg-level", "all=no");
    option("pause", "yes");
    if (mpv_initialize(handle.get()) < 0) {
        qCWarning(lcMedia) << "mpv could not be started";
        handle.reset();
        return;
    }
    mpv_observe_property(handle.get(), 0, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle.get(), 0, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle.get(), 0, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(handle.get(), 0, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_observe_property(handle.get(), 0, "core-idle", MPV_FORMAT_FLAG);
    mpv_observe_property(handle.get(), 0, "seeking", MPV_FORMAT_FLAG);
    mpv_observe_property(handle.get(), 0, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(handle.get(), 0, "speed", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle.get(), 0, "audio-device", MPV_FORMAT_STRING);
    wakeup = std::make_shared<Wakeup>();
    wakeup->target = this;
    mpv_set_wakeup_callback(
        handle.get(),
        [](void* context) {
            auto* shared = static_cast<Wakeup*>(context);
            std::lock_guard guard(shared->lock);
            if (shared->target)
                QMetaObject::invokeMethod(shared->target, &MpvPlayer::drain, Qt::QueuedConnection);
        },
        wakeup.get());
}

MpvPlayer::~MpvPlayer()
{
    if (wakeup) {
        std::lock_guard guard(wakeup->lock);
        wakeup->target = nullptr;
    }
    if (handle)
        mpv_set_wakeup_callback(handle.get(), nullptr, nullptr);
}

void MpvPlayer::command(std::initializer_list<QByteArray> arguments)
{
    if (!handle)
        return;
    std::vector<const char*> words;
    for (const QByteArray& argument : arguments)
        words.push_back(argument.constData());
    words.push_back(nullptr);
    mpv_command_async(handle.get(), 0, words.data());
}

void MpvPlayer::watchAudioDevices()
{
    if (handle && !std::exchange(watchingDevices, true))
        mpv_observe_property(handle.get(), 0, "audio-device-list", MPV_FORMAT_NODE);
}

void MpvPlayer::setAudioDevice(const QString& name)
{
    if (!handle)
        return;
    const QByteArray value = name.isEmpty() ? QByteArray("auto") : name.toUtf8();
    const char* text = value.constData();
    mpv_set_property_async(handle.get(), 0, "audio-device", MPV_FORMAT_STRING, &text);
}

void MpvPlayer::setFlag(const char* name, bool value)
{
    if (!handle)
        return;
    int flag = value ? 1 : 0;
    mpv_set_property_async(handle.get(), 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::setDouble(const char* name, double value)
{
    if (handle)
        mpv_set_property_async(handle.get(), 0, name, MPV_FORMAT_DOUBLE, &value);
}

void MpvPlayer::load(const QUrl& item, double seconds)
{
    pendingLoad = std::pair(item, std::max(0.0, seconds));
    loaded = false;
    opening = false;
    pendingSeek.reset();
    atEnd = false;
    position = pendingLoad->second;
    if (length) {
        length.reset();
        emit durationChanged();
    }
    emit timeChanged();
    if (!handle) {
        pendingLoad.reset();
        emit failed(tr("the player could not be started"));
        return;
    }
    if (!options.video || rendering)
        startLoad();
}

void MpvPlayer::startLoad()
{
    if (!pendingLoad)
        return;
    const auto [item, seconds] = *pendingLoad;
    pendingLoad.reset();
    opening = true;
    const QByteArray target = item.isLocalFile() ? item.toLocalFile().toUtf8() : item.toString(QUrl::FullyEncoded).toUtf8();
    command({"loadfile", target, "replace", "start=" + QByteArray::number(seconds, 'f', 3)});
}

void MpvPlayer::renderReady()
{
    if (handle) {
        // A context that went without word (its window's scene was torn down first) left the
        // video chain without an output: switching the track off and on again starts it afresh.
        const char* off = "no";
        const char* on = "auto";
        if (videoOn)
            mpv_set_property_async(handle.get(), 0, "vid", MPV_FORMAT_STRING, &off);
        mpv_set_property_async(handle.get(), 0, "vid", MPV_FORMAT_STRING, &on);
    }
    videoOn = true;
    rendering = true;
    startLoad();
}

void MpvPlayer::renderGone()
{
    // Waits for the track to be off: the render context is freed after this returns.
    if (handle)
        mpv_set_property_string(handle.get(), "vid", "no");
    videoOn = false;
}

void MpvPlayer::play()
{
    paused = false; // at once: the session reads the status right after asking
    setFlag("pause", false);
    if (atEnd)
        seek(0);
    announceStatus();
}

void MpvPlayer::pause()
{
    paused = true;
    setFlag("pause", true);
    announceStatus();
}

void MpvPlayer::setRate(double rate)
{
    if (rate <= 0)
        return;
    speed = rate;
    setDouble("speed", rate);
    emit rateChanged();
}

void MpvPlayer::seek(double seconds)
{
    seconds = std::max(0.0, seconds);
    if (pendingLoad) {
        pendingLoad->second = seconds;
        return;
    }
    atEnd = false;
    position = seconds;
    emit timeChanged();
    if (opening) {
        pendingSeek = seconds;
        return;
    }
    command({"seek", QByteArray::number(seconds, 'f', 3), "absolute+exact"});
}

void MpvPlayer::seekNear(double seconds)
{
    // Only for a lesson playing: before it opens, the exact seek on release is what counts.
    if (pendingLoad || opening)
        return;
    // mpv folds a seek asked for while one is served into the next, so a drag sends no backlog.
    command({"seek", QByteArray::number(std::max(0.0, seconds), 'f', 3), "absolute+keyframes"});
}

void MpvPlayer::setFill(bool fill)
{
    filling = fill;
    setDouble("panscan", fill ? 1.0 : 0.0);
}

void MpvPlayer::setZoom(double zoom, QPointF offset, QSizeF size)
{
    if (!handle || !(zoom > 0))
        return;
    setDouble("video-zoom", std::log2(zoom));
    // mpv pans in parts of the picture as it is shown (fitted or filling the view, then zoomed).
    QSizeF shown = size;
    int64_t width = 0;
    int64_t height = 0;
    if (mpv_get_property(handle.get(), "dwidth", MPV_FORMAT_INT64, &width) >= 0 &&
        mpv_get_property(handle.get(), "dheight", MPV_FORMAT_INT64, &height) >= 0 && width > 0 && height > 0 && !size.isEmpty()) {
        const double across = size.width() / width;
        const double down = size.height() / height;
        const double scale = filling ? std::max(across, down) : std::min(across, down);
        shown = QSizeF(width * scale, height * scale);
    }
    if (shown.isEmpty())
        return;
    setDouble("video-pan-x", offset.x() / (shown.width() * zoom));
    setDouble("video-pan-y", offset.y() / (shown.height() * zoom));
}

void MpvPlayer::setVolume(double volume)
{
    loudness = std::clamp(volume, 0.0, 1.0);
    setDouble("volume", loudness * 100);
    emit volumeChanged();
}

void MpvPlayer::stop()
{
    pendingLoad.reset();
    loaded = false;
    opening = false;
    pendingSeek.reset();
    command({"stop"});
}

void MpvPlayer::announceStatus()
{
    if (const Status now = status(); now != lastStatus) {
        lastStatus = now;
        emit statusChanged();
    }
}

MediaPlayer::Status MpvPlayer::status() const
{
    if (paused || atEnd) // at the end mpv holds the last frame
        return Status::Paused;
    if (!loaded || buffering || seeking || idle)
        return Status::Waiting;
    return Status::Playing;
}

void MpvPlayer::drain()
{
    if (!handle)
        return;
    bool timeMoved = false;
    bool endedNow = false;
    for (;;) {
        mpv_event* event = mpv_wait_event(handle.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        switch (event->event_id) {
        case MPV_EVENT_FILE_LOADED:
            loaded = true;
            opening = false;
            if (const auto target = std::exchange(pendingSeek, std::nullopt)) {
                position = *target;
                timeMoved = true;
                command({"seek", QByteArray::number(*target, 'f', 3), "absolute+exact"});
            }
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            emit restarted();
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<mpv_event_end_file*>(event->data);
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                loaded = false;
                opening = false;
                pendingSeek.reset();
                emit failed(QString::fromUtf8(mpv_error_string(end->error)));
            }
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* change = static_cast<mpv_event_property*>(event->data);
            const QByteArray name(change->name);
            const bool has = change->format != MPV_FORMAT_NONE && change->data;
            auto flag = [&] { return has && *static_cast<int*>(change->data) != 0; };
            auto number = [&]() -> std::optional<double> {
                if (!has)
                    return std::nullopt;
                return *static_cast<double*>(change->data);
            };
            if (name == "time-pos") {
                // Not the start's position while a seek asked for during the opening waits.
                if (const auto value = number(); value && !seeking && !pendingSeek) {
                    position = *value;
                    timeMoved = true;
                }
            } else if (name == "duration") {
                const auto value = number();
                const std::optional<double> next = value && *value > 0 ? value : std::nullopt;
                if (next != length) {
                    length = next;
                    emit durationChanged();
                }
            } else if (name == "pause") {
                paused = flag();
            } else if (name == "paused-for-cache") {
                buffering = flag();
            } else if (name == "core-idle") {
                idle = flag();
            } else if (name == "seeking") {
                seeking = flag();
            } else if (name == "eof-reached") {
                const bool end = flag();
                endedNow = end && !atEnd && loaded;
                atEnd = end;
            } else if (name == "audio-device-list") {
                QList<AudioDevice> listed;
                if (has && change->format == MPV_FORMAT_NODE) {
                    const auto* list = static_cast<mpv_node*>(change->data);
                    for (int i = 0; list->format == MPV_FORMAT_NODE_ARRAY && i < list->u.list->num; ++i) {
                        const mpv_node& entry = list->u.list->values[i];
                        if (entry.format != MPV_FORMAT_NODE_MAP)
                            continue;
                        AudioDevice d;
                        for (int k = 0; k < entry.u.list->num; ++k) {
                            const mpv_node& v = entry.u.list->values[k];
                            if (v.format != MPV_FORMAT_STRING)
                                continue;
                            if (qstrcmp(entry.u.list->keys[k], "name") == 0)
                                d.name = QString::fromUtf8(v.u.string);
                            else if (qstrcmp(entry.u.list->keys[k], "description") == 0)
                                d.description = QString::fromUtf8(v.u.string);
                        }
                        if (!d.name.isEmpty())
                            listed << d;
                    }
                }
                if (listed != devices) {
                    devices = listed;
                    emit audioDevicesChanged();
                }
            } else if (name == "audio-device") {
                const QString now = has ? QString::fromUtf8(*static_cast<char**>(change->data)) : QString();
                if (now != device) {
                    device = now;
                    emit audioDevicesChanged();
                }
            } else if (name == "speed") {
                if (const auto value = number(); value && *value != speed) {
                    speed = *value;
                    emit rateChanged();
                }
            }
            break;
        }
        default:
            break;
        }
    }
    if (timeMoved)
        emit timeChanged();
    announceStatus();
    if (endedNow)
        emit ended();
}

} // namespace orvelle

#include "moc_MpvPlayer.cpp"
