#pragma once

#include "Renderers.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

typedef struct _GUPnPDeviceProxy GUPnPDeviceProxy;
typedef struct _GUPnPServiceProxy GUPnPServiceProxy;
typedef struct _GCancellable GCancellable;

namespace orvelle {

// A MediaPlayer on a UPnP media renderer: its AVTransport plays, pauses and seeks the address it
// is given, its RenderingControl sets the volume, and its ConnectionManager tells what it plays.
// The playhead and the transport's state are read from the renderer once a second.
class UpnpPlayer : public CastPlayer
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds pollEvery{1000};
    // A renderer that has not started playing an item by then never will.
    static constexpr std::chrono::milliseconds startWait{20000};
    // A stop this near the end is the item's end.
    static constexpr double endMargin = 3.0;

    UpnpPlayer(Renderer renderer, GUPnPDeviceProxy* device, QObject* parent = nullptr);
    ~UpnpPlayer() override;

    void load(const QUrl& item, double seconds) override;
    void play() override;
    void pause() override;
    void setRate(double rate) override;
    [[nodiscard]] double rate() const override { return speed; }
    void seek(double seconds) override;
    // A renderer is too slow to follow a dragged scrubber: only the release seeks.
    void seekNear(double) override {}
    [[nodiscard]] double currentTime() const override { return position; }
    [[nodiscard]] std::optional<double> duration() const override { return length; }
    [[nodiscard]] Status status() const override;
    void setVolume(double volume) override;
    [[nodiscard]] double volume() const override { return loudness; }
    void stop() override;

    [[nodiscard]] const Renderer& renderer() const override { return device; }
    void describe(const CastItem& item) override { described = item; }
    void probe() override;
    [[nodiscard]] QStringList sink() const override { return protocols; }
    [[nodiscard]] QList<double> rates() const override { return speeds; }

    // UPnP's times: "H:MM:SS" with an optional fraction; none for "NOT_IMPLEMENTED" and the like.
    [[nodiscard]] static std::optional<double> parseTime(const QString& text);
    [[nodiscard]] static QString formatTime(double seconds);
    // The DIDL-Lite description of an item at `url`.
    [[nodiscard]] static QString didl(const CastItem& item, const QString& url);
    // The speeds an AVTransport's TransportPlaySpeed allows, besides 1 ("2", "1/2", "1.5").
    [[nodiscard]] static QList<double> speedsFrom(const QStringList& allowed);

    struct Reply
    {
        QHash<QByteArray, QString> values;
        QString error;        // the renderer's refusal, or the network's failure
        bool network = false; // the renderer did not answer
    };

private:
    void call(GUPnPServiceProxy* service, const char* action, const QList<std::pair<const char*, QString>>& in,
              const QList<const char*>& out, std::function<void(const Reply&)> done);
    void poll();
    void sendPlay();
    void follow(const QString& state);
    void announce();
    void fail(const QString& reason);
    void goneAway();
    void maybeProbed();

    Renderer device;
    GUPnPServiceProxy* transport = nullptr;
    GUPnPServiceProxy* rendering = nullptr;
    GUPnPServiceProxy* connections = nullptr;
    GCancellable* cancellable = nullptr;
    QTimer poller;
    CastItem described;
    QStringList protocols;
    QList<double> speeds;
    int probing = 0;
    quint64 generation = 0;
    bool uriSet = false;
    bool wantPlaying = false;
    bool played = false;
    bool stopping = false;
    bool polling = false;
    bool away = false;
    QString state;
    QElapsedTimer loadedFor;
    std::optional<double> pendingStart;
    double position = 0;
    std::optional<double> length;
    double speed = 1.0;
    double loudness = 1.0;
    Status lastStatus = Status::Paused;
};

} // namespace orvelle
