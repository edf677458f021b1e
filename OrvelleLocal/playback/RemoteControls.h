#pragma once

#include "platform/Mpris.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace orvelle {

// What the desktop's media controls show of the lesson on screen.
struct NowPlayingInfo
{
    QString id; // the lesson's id: names the track
    QString title;
    QString artist;               // the lesson's role, possibly empty
    std::optional<QString> album; // the lesson's course
    double duration = 0;
    double position = 0;
    double rate = 1;
    bool playing = false;
    bool stopped = false; // at the start after a stop, until it plays

    // The record published on the bus (elapsed 0 unless finite and above 0; the rate 0 while
    // paused is the status; no album when empty; no length unless finite and above 0).
    [[nodiscard]] Mpris::NowPlaying dictionary() const;
    // An object path for the lesson `id`.
    [[nodiscard]] static QString trackId(const QString& id);
};

// The poster published with the lesson: a picture file on disk and the image's size.
struct Artwork
{
    QString file;
    QSize size;
};

// Connects the player screen's session to the desktop's media keys and media controls (MPRIS).
// One per player screen; main thread only. Commands never wait for the player: a command only
// schedules its handler, which is read when it runs.
class RemoteControls : public QObject
{
    Q_OBJECT
public:
    explicit RemoteControls(Mpris& center = Mpris::shared(), QObject* parent = nullptr);
    ~RemoteControls() override;

    std::function<void()> onPlay;
    std::function<void()> onPause;
    std::function<void()> onToggle;
    std::function<void(double)> onSkip;
    std::function<void(double)> onSeek;
    std::function<void()> onNext;
    std::function<void()> onPrevious;
    // A speed a client asks for, within the player's range.
    std::function<void(double)> onRate;
    // Stop: the lesson goes back to its start and waits there (its resume point kept).
    std::function<void()> onStop;
    bool canStepBack = false;
    bool canStepForward = false;
    // The live playhead clients read between publications.
    std::function<double()> livePosition;

    // Skips are always this long, whatever the client asks.
    static constexpr double skipSeconds = 10;

    [[nodiscard]] bool connected() const { return isConnected; }
    // Attaches the commands and puts the player on the bus.
    void connect();
    // Enables the commands that have a handler (next and previous only with a lesson there).
    void refresh();
    void show(const NowPlayingInfo& info, const std::optional<Artwork>& artwork = std::nullopt);
    // The output volume changed on the player's side (a drag, mute).
    void volumeChanged();
    // The playhead jumped to `seconds`.
    void seeked(double seconds);
    // Clears what is shown, reports stopped, takes the player off the bus, empties the handlers.
    void detach();

private:
    void run(Mpris::Command command, double value);

    Mpris& center;
    bool isConnected = false;
};

} // namespace orvelle
