#pragma once

#include "platform/MediaPlayer.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <memory>

struct mpv_handle;

namespace orvelle {

// MediaPlayer on libmpv. Without video it decodes no picture (checks, audio only); with video it
// waits for a video item to give it a render context before it loads anything, as libmpv cannot
// start an item without one.
class MpvPlayer : public MediaPlayer
{
    Q_OBJECT
public:
    struct Options
    {
        bool video = false;
        // mpv's audio output ("null" for checks without a sound card; empty: mpv's choice).
        QString audio;
    };
    explicit MpvPlayer(Options options, QObject* parent = nullptr);
    explicit MpvPlayer(QObject* parent = nullptr) : MpvPlayer(Options{}, parent) {}
    ~MpvPlayer() override;

    void load(const QUrl& item, double seconds) override;
    void play() override;
    void pause() override;
    void setRate(double rate) override;
    [[nodiscard]] double rate() const override { return speed; }
    void seek(double seconds) override;
    void seekNear(double seconds) override;
    [[nodiscard]] double currentTime() const override { return position; }
    [[nodiscard]] std::optional<double> duration() const override { return length; }
    [[nodiscard]] Status status() const override;
    void setVolume(double volume) override;
    [[nodiscard]] double volume() const override { return loudness; }
    void stop() override;
    // The whole picture letterboxed, or the window filled with the picture cropped.
    void setFill(bool fill);
    // The picture scaled by `zoom` about the middle of a view of `size` and moved by `offset`
    // (in the view's units).
    Q_INVOKABLE void setZoom(double zoom, QPointF offset, QSizeF size);

    // A sound output mpv can play on: its name ("pulse/…", "auto") and what the system calls it.
    struct AudioDevice
    {
        QString name;
        QString description;
        friend bool operator==(const AudioDevice&, const AudioDevice&) = default;
    };
    // Lists the outputs from now on: asking wakes every sound system mpv knows (ALSA's plug-ins
    // print their complaints), so it waits until someone wants the list.
    void watchAudioDevices();
    // As mpv lists them now ("auto", the system's choice, first), once watched.
    [[nodiscard]] const QList<AudioDevice>& audioDevices() const { return devices; }
    [[nodiscard]] QString audioDevice() const { return device; }
    // Plays on `name` from now on (empty: the system's choice).
    void setAudioDevice(const QString& name);

    // The mpv core, shared with the video item that renders it (the core outlives its renderer).
    [[nodiscard]] std::shared_ptr<mpv_handle> core() const { return handle; }
    // Called on this object's thread by the video item once its render context exists: the video
    // track goes on, and a load asked for before then starts now.
    void renderReady();
    // Called on this object's thread by the video item before its render context goes: the video
    // track goes off (a context freed under a playing video ends the file).
    void renderGone();

signals:
    // The first frame after a load or a seek is ready to be drawn.
    void restarted();
    void audioDevicesChanged();

private:
    struct Wakeup;
    void drain();
    void command(std::initializer_list<QByteArray> arguments);
    void setFlag(const char* name, bool value);
    void setDouble(const char* name, double value);
    void startLoad();
    void announceStatus();

    Options options;
    std::shared_ptr<mpv_handle> handle;
    std::shared_ptr<Wakeup> wakeup;
    bool rendering = false;
    // A render context has the video track on.
    bool videoOn = false;
    std::optional<std::pair<QUrl, double>> pendingLoad;
    bool loaded = false;
    // The file was asked for and mpv has not opened it yet: a seek now would be dropped by mpv, so
    // it waits here and is made once the file is open.
    bool opening = false;
    std::optional<double> pendingSeek;
    bool paused = true;
    bool buffering = false;
    bool idle = true;
    bool seeking = false;
    bool atEnd = false;
    double position = 0;
    std::optional<double> length;
    double speed = 1.0;
    double loudness = 1.0;
    bool filling = false;
    QList<AudioDevice> devices;
    bool watchingDevices = false;
    QString device = QStringLiteral("auto");
    Status lastStatus = Status::Paused;
};

} // namespace orvelle
