#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace orvelle {

// What the playback session needs of a player: one item at a time, play and pause, a rate, exact
// and key-frame seeks, the playhead and the item's duration, whether it plays or waits for data,
// the end of the item, and the output volume. Changes are signalled on the thread the player
// lives on.
class MediaPlayer : public QObject
{
    Q_OBJECT
public:
    enum class Status
    {
        Paused,  // asked to pause, or nothing loaded
        Waiting, // asked to play, but waiting for data (loading, buffering, seeking)
        Playing
    };
    using QObject::QObject;

    // Replaces the item, starting at `seconds`; paused until play().
    virtual void load(const QUrl& item, double seconds) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void setRate(double rate) = 0;
    [[nodiscard]] virtual double rate() const = 0;
    // To the exact frame at `seconds`.
    virtual void seek(double seconds) = 0;
    // To a key frame near `seconds`: a quick picture for a scrubber being dragged, which an exact
    // seek() follows. A later one may replace one still being served.
    virtual void seekNear(double seconds) = 0;
    [[nodiscard]] virtual double currentTime() const = 0;
    // Known once the item is read; absent for streams without an end.
    [[nodiscard]] virtual std::optional<double> duration() const = 0;
    [[nodiscard]] virtual Status status() const = 0;
    // 0 to 1.
    virtual void setVolume(double volume) = 0;
    [[nodiscard]] virtual double volume() const = 0;
    // Stops and drops the item.
    virtual void stop() = 0;

signals:
    void timeChanged();
    void durationChanged();
    void statusChanged();
    void rateChanged();
    void volumeChanged();
    // The item played to its end.
    void ended();
    // The item cannot be played; `reason` is the player's own text.
    void failed(const QString& reason);
};

} // namespace orvelle
