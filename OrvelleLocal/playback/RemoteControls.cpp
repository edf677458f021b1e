#include "RemoteControls.h"

#include "platform/SystemVolume.h"

#include <QCryptographicHash>
#include <QUrl>

#include <cmath>

namespace orvelle {

using Command = Mpris::Command;

// D-Bus object paths allow only letters, digits and underscores in an element, so the id is hashed
// rather than inserted. The hex digest fits for any id, and the same lesson gets the same path
// each time; 24 of its 40 digits are kept.
QString NowPlayingInfo::trackId(const QString& id)
{
    return QStringLiteral("/com/quellin/OrvelleLocal/Lesson/") +
           QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex().left(24));
}

Mpris::NowPlaying NowPlayingInfo::dictionary() const
{
    Mpris::NowPlaying now;
    now.trackId = trackId(id);
    now.title = title;
    now.artists = {artist};
    if (album && !album->isEmpty())
        now.album = *album;
    now.length = std::isfinite(duration) && duration > 0 ? duration : 0;
    now.position = std::isfinite(position) && position > 0 ? position : 0;
    now.rate = rate;
    now.state = playing ? Mpris::State::Playing : stopped ? Mpris::State::Stopped : Mpris::State::Paused;
    return now;
}

RemoteControls::RemoteControls(Mpris& given, QObject* parent) : QObject(parent), center(given) {}

RemoteControls::~RemoteControls()
{
    // The bus object is held by reference and not owned, so its callbacks into this object have to
    // be removed before this object goes.
    detach();
}

void RemoteControls::connect()
{
    if (isConnected)
        return;
    isConnected = true;
    center.start();
    // Passing this as the receiver lets detach() remove the connection, and Qt drops a queued call
    // whose receiver has been destroyed.
    QObject::connect(&center, &Mpris::commanded, this, [this](Command command, double value) {
        // The client is answered at once; the player acts on its next turn.
        QMetaObject::invokeMethod(
            this, [this, command, value] { run(command, value); }, Qt::QueuedConnection);
    });
    // livePosition is looked up at each read, so it may be assigned or replaced after connect();
    // without it, clients get the last published position.
    center.setPositionSource([this]() -> double { return livePosition ? livePosition() : center.nowPlaying().position; });
    center.setVolumeControl(&SystemVolume::level, &SystemVolume::set);
    refresh();
}

void RemoteControls::run(Command command, double value)
{
    switch (command) {
    case Command::Play:
        if (onPlay)
            onPlay();
        break;
    case Command::Pause:
        if (onPause)
            onPause();
        break;
    case Command::Toggle:
        if (onToggle)
            onToggle();
        break;
    case Command::SkipForward:
        if (onSkip)
            onSkip(skipSeconds);
        break;
    case Command::SkipBackward:
        if (onSkip)
            onSkip(-skipSeconds);
        break;
    case Command::ChangePosition:
        if (onSeek)
            onSeek(value);
        break;
    case Command::Next:
        if (onNext)
            onNext();
        break;
    case Command::Previous:
        if (onPrevious)
            onPrevious();
        break;
    case Command::ChangeRate:
        if (onRate)
            onRate(value);
        break;
    case Command::Stop:
        if (onStop)
            onStop();
        break;
    }
}

void RemoteControls::refresh()
{
    if (!isConnected)
        return;
    center.setEnabled(Command::Play, static_cast<bool>(onPlay));
    center.setEnabled(Command::Pause, static_cast<bool>(onPause));
    center.setEnabled(Command::Toggle, static_cast<bool>(onToggle));
    center.setEnabled(Command::SkipForward, static_cast<bool>(onSkip));
    center.setEnabled(Command::SkipBackward, static_cast<bool>(onSkip));
    center.setEnabled(Command::ChangePosition, static_cast<bool>(onSeek));
    center.setEnabled(Command::Next, canStepForward && onNext);
    center.setEnabled(Command::Previous, canStepBack && onPrevious);
    center.setEnabled(Command::ChangeRate, static_cast<bool>(onRate));
    center.setEnabled(Command::Stop, static_cast<bool>(onStop));
}

void RemoteControls::volumeChanged()
{
    if (isConnected)
        center.volumeChanged();
}

void RemoteControls::seeked(double seconds)
{
    if (isConnected)
        center.seeked(seconds);
}

void RemoteControls::show(const NowPlayingInfo& info, const std::optional<Artwork>& artwork)
{
    Mpris::NowPlaying now = info.dictionary();
    // A picture without a positive width and height is left out, and the lesson is published
    // without art.
    if (artwork && artwork->size.width() > 0 && artwork->size.height() > 0)
        now.artUrl = QUrl::fromLocalFile(artwork->file).toString();
    center.publish(now);
    refresh();
}

void RemoteControls::detach()
{
    if (!isConnected)
        return;
    isConnected = false;
    QObject::disconnect(&center, nullptr, this, nullptr);
    for (Command command : {Command::Play, Command::Pause, Command::Toggle, Command::SkipForward, Command::SkipBackward,
                            Command::ChangePosition, Command::Next, Command::Previous, Command::ChangeRate, Command::Stop})
        center.setEnabled(command, false);
    center.publish({});
    center.setPositionSource({});
    center.setVolumeControl({}, {});
    center.stop();
    onPlay = onPause = onToggle = onNext = onPrevious = onStop = {};
    onSkip = onSeek = onRate = {};
    livePosition = {};
}

} // namespace orvelle

#include "moc_RemoteControls.cpp"
