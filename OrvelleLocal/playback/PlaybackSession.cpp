#include "PlaybackSession.h"

#include "platform/Clock.h"
#include "platform/PlatformWords.h"
#include "PlayerCoordinator.h"
#include "ProgressStore.h"
#include "WatchProgress.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>

namespace orvelle {

namespace {

constexpr std::array<double, 4> rates{1.0, 1.25, 1.5, 2.0};

} // namespace

PlaybackSession::PlaybackSession(Parts given, QObject* parent)
    : QObject(parent), parts(std::move(given)), out(&parts.player), itemFor(parts.itemFor)
{
    follow(*out);
}

void PlaybackSession::follow(MediaPlayer& player)
{
    connect(&player, &MediaPlayer::statusChanged, this, [this] {
        if (attached)
            followStatus();
    });
    connect(&player, &MediaPlayer::durationChanged, this, [this] {
        if (attached)
            takeDuration();
    });
    connect(&player, &MediaPlayer::ended, this, [this] {
        if (attached)
            completed();
    });
    connect(&player, &MediaPlayer::failed, this, [this](const QString& reason) {
        if (!attached)
            return;
        // Nothing is recorded for an item that does not play.
        tearDown();
        failed = unplayableText(reason);
        emit stateChanged();
        emit nowPlayingChanged(); // the media controls no longer say it plays
    });
}

PlaybackSession::~PlaybackSession()
{
    tearDown();
    cancelLanding();
}

QString PlaybackSession::key() const
{
    return lesson ? lesson->progressKey() : QString();
}

bool PlaybackSession::waiting() const
{
    return out->status() == MediaPlayer::Status::Waiting;
}

void PlaybackSession::followStatus()
{
    setPlaying(out->status() != MediaPlayer::Status::Paused, waiting());
}

void PlaybackSession::takeDuration()
{
    if (const auto d = out->duration(); d && std::isfinite(*d) && *d > 0 && *d != length) {
        length = *d;
        emit positionChanged();
        emit nowPlayingChanged(); // the media controls publish the length once it is known
    }
}

void PlaybackSession::recordNow()
{
    const auto d = out->duration();
    recordedAt = out->currentTime();
    parts.progress.record(key(), *recordedAt, d && std::isfinite(*d) ? *d : 0);
}

void PlaybackSession::cancelLanding()
{
    if (landingRelease)
        parts.scheduler.cancel(*landingRelease);
    landingRelease.reset();
}

void PlaybackSession::open()
{
    if (!parts.coordinator.lesson() || openedRequest == parts.coordinator.request())
        return;
    openedRequest = parts.coordinator.request();
    load(*parts.coordinator.lesson());
}

void PlaybackSession::load(const Lesson& next)
{
    tearDown();
    cancelLanding();
    lesson = next;
    recordedAt.reset();
    isStopped = false;
    atEnd = false;
    failed.reset();
    shown = 0;
    playhead = {};
    length = std::max<double>(next.seconds, 0);
    bursts.reset();
    resumeRate.reset();
    emit lessonChanged();
    emit positionChanged();
    emit stateChanged();
    if (next.needsDownload) {
        // Nothing on this computer brings a phone's cloud placeholder: waiting would never end.
        failed = PlatformWords::cloudLessonMissing();
        emit stateChanged();
        return;
    }
    attach();
}

void PlaybackSession::handOver(MediaPlayer& player, ItemFor items)
{
    const bool wasAttached = attached;
    const bool wasPlaying = isPlaying || holding();
    const double at = shown;
    if (attached)
        recordNow();
    tearDown();
    cancelLanding();
    resumeRate.reset();
    disconnect(out, nullptr, this, nullptr);
    out = &player;
    itemFor = std::move(items);
    follow(player);
    if (wasAttached && lesson)
        attach(at, wasPlaying);
}

void PlaybackSession::attach(std::optional<double> at, bool play)
{
    double start = 0;
    const auto& entries = parts.progress.entries();
    if (at) {
        start = *at;
    } else if (const auto found = entries.constFind(key());
               found != entries.cend() && WatchProgressMath::shouldResume(found->position, found->duration)) {
        start = found->position;
    }
    if (start > 0) {
        playhead.landing = start;
        shown = start;
    }
    out->load(itemFor(*lesson, start), start);
    out->setRate(chosenRate);
    if (play)
        out->play();
    attached = true;
    ticker = parts.scheduler.schedule(tickEvery, [this] { tick(); });
    recorder = parts.scheduler.schedule(recordEvery, [this] { record(); });
    setPlaying(play, play && waiting());
    emit positionChanged();
    emit nowPlayingChanged();
}

void PlaybackSession::tearDown()
{
    for (auto* task : {&ticker, &recorder}) {
        if (*task)
            parts.scheduler.cancel(**task);
        task->reset();
    }
    if (attached) {
        out->pause();
        out->stop();
        attached = false;
    }
    setPlaying(false, false);
}

void PlaybackSession::tick()
{
    ticker = parts.scheduler.schedule(tickEvery, [this] { tick(); });
    takeDuration();
    if (!playhead.choosing)
        followTime(out->currentTime());
    followStatus();
}

void PlaybackSession::record()
{
    recorder = parts.scheduler.schedule(recordEvery, [this] { record(); });
    // Paused, or stalled: the store (its list, its file, the screens that follow it) hears of the
    // lesson again only once it moved.
    if (!recordedAt || std::abs(out->currentTime() - *recordedAt) >= 0.5)
        recordNow();
}

// The player's time becomes the playhead unless a seek has not landed yet: a player that still
// reports the old time must not make the playhead jump back.
void PlaybackSession::followTime(double time)
{
    if (!std::isfinite(time))
        return;
    if (playhead.landing) {
        if (std::abs(*playhead.landing - time) > landingMargin)
            return;
        playhead.landing.reset();
    }
    setShown(time);
}

void PlaybackSession::setShown(double seconds)
{
    if (seconds == shown)
        return;
    shown = seconds;
    emit positionChanged();
}

void PlaybackSession::setPlaying(bool playingNow, bool stalledNow)
{
    if (playingNow)
        isStopped = false;
    if (playingNow == isPlaying && stalledNow == isStalled)
        return;
    isPlaying = playingNow;
    isStalled = stalledNow;
    emit stateChanged();
}

void PlaybackSession::togglePlay()
{
    if (!attached)
        return;
    if (isPlaying) {
        out->pause();
        setPlaying(false, false);
    } else {
        if (atEnd)
            seek(0);
        out->setRate(chosenRate);
        out->play();
        setPlaying(true, waiting());
    }
    emit nowPlayingChanged();
}

void PlaybackSession::stopAtStart()
{
    if (!attached || isStopped)
        return;
    recordNow(); // the resume point stays where the lesson was (a position of 0 is never recorded)
    if (isPlaying)
        togglePlay();
    seek(0);
    isStopped = true;
    emit stateChanged();
    emit nowPlayingChanged();
}

void PlaybackSession::skip(double seconds)
{
    // Counts from the shown position, so quick repeated skips add up before the player has caught
    // up. With length 100, a skip of 10 from 95 stops at 100, and one of -10 from 5 at 0.
    if (length > 0)
        seek(std::min(length, std::max(0.0, shown + seconds)));
}

void PlaybackSession::seek(double seconds)
{
    if (!attached || !(length > 0))
        return;
    const double target = std::min(length, std::max(0.0, seconds));
    isStopped = false;
    atEnd = false;
    playhead.landing = target;
    out->seek(target);
    setShown(target);
    cancelLanding();
    landingRelease = parts.scheduler.schedule(landingHold, [this, target] {
        landingRelease.reset();
        if (playhead.landing == target)
            playhead.landing.reset();
        if (!playhead.choosing)
            followTime(out->currentTime());
    });
    emit nowPlayingChanged();
    emit jumped(target);
}

double PlaybackSession::burst(bool backward)
{
    const double total = bursts.tap(backward, parts.clock.now());
    skip(total);
    return total;
}

void PlaybackSession::step(bool forward)
{
    if (!lesson)
        return;
    if (const auto next = parts.coordinator.neighbour(*lesson, forward)) {
        bursts.reset();
        load(*next);
    }
}

void PlaybackSession::cycleRate()
{
    const auto at = std::find(rates.begin(), rates.end(), chosenRate);
    applyRate(at == rates.end() ? 1.25 : (at + 1 == rates.end() ? rates.front() : *(at + 1)));
}

void PlaybackSession::stepRate(bool faster)
{
    // The chosen rate is always one of the offered ones.
    const auto at = std::find(rates.begin(), rates.end(), chosenRate) - rates.begin();
    applyRate(rates[std::size_t(std::clamp<std::ptrdiff_t>(at + (faster ? 1 : -1), 0, std::ssize(rates) - 1))]);
}

void PlaybackSession::chooseRate(double rate)
{
    if (std::isfinite(rate))
        applyRate(
            *std::min_element(rates.begin(), rates.end(), [rate](double a, double b) { return std::abs(a - rate) < std::abs(b - rate); }));
}

void PlaybackSession::applyRate(double rate)
{
    chosenRate = rate;
    if (attached && isPlaying && !resumeRate)
        out->setRate(chosenRate);
    emit stateChanged();
    emit nowPlayingChanged();
}

void PlaybackSession::beginHold()
{
    if (!attached || playhead.choosing)
        return;
    const double before = out->rate();
    out->setRate(2.0);
    // A player with one speed (a TV that offers no others) is not held: only the 2x shown would change.
    if (out->rate() != 2.0) {
        out->setRate(before);
        return;
    }
    if (!resumeRate)
        resumeRate = isPlaying ? before : 0.0;
    out->play();
    setPlaying(true, waiting());
    emit nowPlayingChanged();
}

void PlaybackSession::endHold()
{
    if (!resumeRate)
        return;
    const double back = *resumeRate;
    resumeRate.reset();
    if (back > 0) {
        out->setRate(back);
        out->play();
    } else {
        out->pause();
        out->setRate(chosenRate);
    }
    setPlaying(back > 0, back > 0 && waiting());
    emit nowPlayingChanged();
}

void PlaybackSession::choose(const Lesson& chosen)
{
    // Choosing the lesson already open lets it play on instead of reloading it.
    if (lesson && lesson->id == chosen.id)
        return;
    bursts.reset();
    load(chosen);
}

void PlaybackSession::scrub(double seconds)
{
    playhead.choosing = true;
    setShown(std::min(std::max(0.0, seconds), length));
    // The picture follows the drag from key frame to key frame; the release lands exactly.
    if (attached && length > 0)
        out->seekNear(shown);
}

void PlaybackSession::release()
{
    if (!playhead.choosing)
        return;
    // Cleared before the seek, so that its later release can follow the player's time again.
    playhead.choosing = false;
    seek(shown);
}

void PlaybackSession::completed()
{
    // A file deleted while it played ends where the player could read no further: that is no
    // lesson watched to its end.
    if (lesson && !QFileInfo::exists(lesson->url)) {
        tearDown();
        failed = PlaybackSession::goneText();
        emit stateChanged();
        emit nowPlayingChanged();
        return;
    }
    parts.progress.markCompleted(key(), length > 0 ? length : 0);
    if (const auto next = lesson ? parts.coordinator.neighbour(*lesson, true) : std::nullopt) {
        load(*next);
        return;
    }
    // The last lesson stays on screen at its end.
    atEnd = true;
    setPlaying(false, false);
    emit nowPlayingChanged();
}

void PlaybackSession::finish()
{
    // Stores the time since the last periodic record, before the player is stopped.
    if (attached)
        recordNow();
    tearDown();
    cancelLanding();
}

} // namespace orvelle

#include "moc_PlaybackSession.cpp"
