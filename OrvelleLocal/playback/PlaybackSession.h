#pragma once

#include "library/Lesson.h"
#include "platform/MediaPlayer.h"
#include "platform/Scheduler.h"
#include "PlayerMath.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

namespace orvelle {

class Clock;
class PlayerCoordinator;
class ProgressStore;

// What the player screen runs while it is open: loading a lesson and resuming it, the transport
// controls, speeds, skip bursts, the hold-to-2x press, following the queue, recording progress,
// and tearing down. One MediaPlayer serves the whole session; each lesson is a new item in it.
class PlaybackSession : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY lessonChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY stateChanged)
    Q_PROPERTY(bool stalled READ stalled NOTIFY stateChanged)
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY positionChanged)
    Q_PROPERTY(double rate READ rate NOTIFY stateChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY stateChanged)
public:
    using ItemFor = std::function<QUrl(const Lesson&, double seconds)>;
    struct Parts
    {
        PlayerCoordinator& coordinator;
        ProgressStore& progress;
        Scheduler& scheduler;
        const Clock& clock;
        MediaPlayer& player;
        // The item for a lesson's file, to be started at `seconds` (transport streams go through
        // the lesson server).
        ItemFor itemFor;
    };
    explicit PlaybackSession(Parts parts, QObject* parent = nullptr);
    ~PlaybackSession() override;

    static constexpr std::chrono::milliseconds tickEvery{250};
    static constexpr std::chrono::milliseconds recordEvery{5000};
    static constexpr std::chrono::milliseconds landingHold{2000};
    static constexpr double landingMargin = 0.5;
    [[nodiscard]] static QString goneText() { return tr("The lesson's file is no longer there."); }
    // What a lesson the player cannot play says: a sentence first, the player's own words below.
    [[nodiscard]] static QString unplayableText(const QString& reason)
    {
        return tr("This file is not a video the player can read.") +
               (reason.isEmpty() ? QString() : QStringLiteral("\nmpv: %1").arg(reason));
    }

    [[nodiscard]] const std::optional<Lesson>& current() const { return lesson; }
    // The player the lesson plays on now.
    [[nodiscard]] MediaPlayer& output() const { return *out; }
    // The lesson moves to `player` (a TV on the network, or back to this computer) at the second
    // it is at, playing if it played; `items` gives that player's item for each lesson from now on.
    void handOver(MediaPlayer& player, ItemFor items);
    [[nodiscard]] QString title() const { return lesson ? lesson->title : QString(); }
    [[nodiscard]] bool playing() const { return isPlaying; }
    // Stopped by the media controls: at the start, paused, until it plays again.
    [[nodiscard]] bool stopped() const { return isStopped; }
    [[nodiscard]] bool stalled() const { return isStalled; }
    [[nodiscard]] double position() const { return shown; }
    [[nodiscard]] double duration() const { return length; }
    [[nodiscard]] double rate() const { return chosenRate; }
    [[nodiscard]] QString failure() const { return failed.value_or(QString()); }
    // A press-and-hold plays at 2x.
    [[nodiscard]] bool holding() const { return resumeRate.has_value(); }
    // The speed the desktop's media controls show: 2x while held, else the chosen one.
    [[nodiscard]] double shownRate() const { return holding() ? 2.0 : chosenRate; }

    // The player appears, or a lesson is asked for: the coordinator's lesson starts, once for each
    // request (a player made as the request is set hears of it twice).
    Q_INVOKABLE void open();
    void load(const Lesson& lesson);
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void skip(double seconds);
    Q_INVOKABLE void seek(double seconds);
    // A double tap on one half of the picture; returns the burst's total.
    Q_INVOKABLE double burst(bool backward);
    Q_INVOKABLE void step(bool forward);
    Q_INVOKABLE void cycleRate();
    // Records where the lesson is, then pauses it at its start (a media control's Stop).
    void stopAtStart();
    // The next offered speed up or down, staying at the ends ([ and ]).
    Q_INVOKABLE void stepRate(bool faster);
    // The offered speed nearest to `rate` (the media controls ask for any within 1–2x).
    void chooseRate(double rate);
    Q_INVOKABLE void beginHold();
    Q_INVOKABLE void endHold();
    void choose(const Lesson& lesson);
    // The scrubber is dragged (`position` follows it) or let go (the seek is made).
    Q_INVOKABLE void scrub(double seconds);
    Q_INVOKABLE void release();
    // The player disappears: progress is recorded and everything stops.
    Q_INVOKABLE void finish();

signals:
    void lessonChanged();
    void stateChanged();
    void positionChanged();
    // What the desktop's media controls show has changed (attached, played, paused, sped,
    // held, sought, ended).
    void nowPlayingChanged();
    // The playhead was moved to `seconds` (a seek, a skip, a replay from the end).
    void jumped(double seconds);

private:
    void applyRate(double rate);
    // Loads the lesson at `at`, else where its progress resumes.
    void attach(std::optional<double> at = std::nullopt, bool play = true);
    void follow(MediaPlayer& player);
    void tearDown();
    void tick();
    void record();
    void completed();
    void followTime(double time);
    void setPlaying(bool playingNow, bool stalledNow);
    void setShown(double seconds);
    [[nodiscard]] QString key() const;
    [[nodiscard]] bool waiting() const;
    // The player's status and duration as the session shows them.
    void followStatus();
    void takeDuration();
    void recordNow();
    void cancelLanding();

    Parts parts;
    MediaPlayer* out;
    ItemFor itemFor;
    std::optional<Lesson> lesson;
    std::optional<quint64> openedRequest;
    bool attached = false;
    bool isPlaying = false;
    bool isStopped = false;
    // The last lesson of the queue stands at its end: playing replays it from the start.
    bool atEnd = false;
    bool isStalled = false;
    double shown = 0;
    double length = 0;
    double chosenRate = 1.0;
    std::optional<QString> failed;
    PlayheadHold playhead;
    SkipBurst bursts;
    std::optional<double> resumeRate;
    // Where the last record of this lesson put it: a record waits until the playhead has moved.
    std::optional<double> recordedAt;
    std::optional<Scheduler::TaskId> ticker;
    std::optional<Scheduler::TaskId> recorder;
    std::optional<Scheduler::TaskId> landingRelease;
};

} // namespace orvelle
