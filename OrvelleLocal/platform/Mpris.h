#pragma once

#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <map>

namespace orvelle {

// The desktop's remote command centre and now-playing centre: an MPRIS2 player on the session
// bus (org.mpris.MediaPlayer2.OrvelleLocal, or .instance<pid> when that name is taken), which
// media keys, the desktop shell's media controls and playerctl talk to. Main thread only.
class Mpris : public QObject
{
    Q_OBJECT
public:
    enum class Command
    {
        Play,
        Pause,
        Toggle,
        SkipForward,
        SkipBackward,
        ChangePosition,
        Next,
        Previous,
        ChangeRate,
        Stop
    };
    enum class State
    {
        Playing,
        Paused,
        Stopped
    };
    // What the player publishes: the lesson, where it is and how fast it goes.
    struct NowPlaying
    {
        QString trackId; // an object path naming the lesson
        QString title;
        QStringList artists;
        QString album;     // left out when empty
        double length = 0; // seconds; left out unless above 0
        QString artUrl;    // left out when empty
        double position = 0;
        double rate = 1;
        State state = State::Stopped;
    };

    explicit Mpris(QObject* parent = nullptr);
    ~Mpris() override;
    static Mpris& shared();

    static inline const QString busName = QStringLiteral("org.mpris.MediaPlayer2.OrvelleLocal");
    static inline const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");

    // Puts the player on the bus; false without a session bus.
    bool start();
    // Takes it off the bus.
    void stop();
    [[nodiscard]] bool started() const { return !name.isEmpty(); }
    // The name the player holds on the bus (empty when stopped).
    [[nodiscard]] QString serviceName() const { return name; }

    void setEnabled(Command command, bool on);
    [[nodiscard]] bool enabled(Command command) const;
    void publish(const NowPlaying& now);
    // The playhead jumped to `seconds` (a seek, a replay from the end): clients hear Seeked, as they
    // do not read the position again until told.
    void seeked(double seconds);
    [[nodiscard]] const NowPlaying& nowPlaying() const { return shown; }
    // The playhead as clients read it; without a source, the last published position.
    void setPositionSource(std::function<double()> source) { positionSource = std::move(source); }
    [[nodiscard]] double position() const;
    // The output volume clients read and set (0 to 1).
    void setVolumeControl(std::function<double()> read, std::function<void(double)> write);
    [[nodiscard]] double volume() const { return readVolume ? readVolume() : 1.0; }
    void setVolume(double volume);
    // The volume changed on the player's side (a drag, mute): clients are told.
    void volumeChanged();
    // A rate a client asks for, within the minimum and maximum (0 pauses).
    void setRate(double rate);
    static constexpr double minimumRate = 1.0;
    static constexpr double maximumRate = 2.0;

    [[nodiscard]] QVariantMap metadata() const;
    [[nodiscard]] QString playbackStatus() const;
    // Raise: the app's window comes to the front.
    std::function<void()> raise;

    // A client's command, when it is enabled; `value` is the seconds of ChangePosition, the rate
    // of ChangeRate.
    void invoke(Command command, double value = 0);
    // SetPosition applies only to the track it names.
    void setPosition(const QDBusObjectPath& track, qlonglong microseconds);
    // Seek: moves the playhead by the offset (past the end: the next lesson).
    void seekBy(qlonglong microseconds);

signals:
    void commanded(orvelle::Mpris::Command command, double value);

private:
    void changed(const QString& interface, const QVariantMap& properties);
    [[nodiscard]] QVariantMap playerProperties() const;

    QString name;
    std::map<Command, bool> commands;
    NowPlaying shown;
    std::function<double()> positionSource;
    std::function<double()> readVolume;
    std::function<void(double)> writeVolume;
    double toldVolume = -1;
};

} // namespace orvelle
