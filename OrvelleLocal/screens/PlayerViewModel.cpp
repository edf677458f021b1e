#include "PlayerViewModel.h"

#include "app/OrvelleLocalApp.h"
#include "media/LessonMedia.h"
#include "platform/Clock.h"
#include "platform/QtScheduler.h"
#include "playback/PlayerCoordinator.h"
#include "playback/PlayerMath.h"

#include <QStringList>

namespace orvelle {

PlayerViewModel::PlayerViewModel(QObject* parent)
    : QObject(parent), mpv(std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = true, .audio = {}}))
{
}

PlayerViewModel::~PlayerViewModel()
{
    if (playback)
        playback->finish();
    if (fullWindow)
        fullWindow->setVisibility(before);
}

void PlayerViewModel::setFullScreen(QQuickItem* item, bool on)
{
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window || on == fullScreen())
        return;
    if (on) {
        fullWindow = window;
        before = window->visibility(); // a maximised window comes back maximised
        window->showFullScreen();
    } else {
        fullWindow->setVisibility(before);
        fullWindow.clear();
    }
    emit fullScreenChanged();
}

void PlayerViewModel::setApp(OrvelleLocalApp* app)
{
    if (shell == app)
        return;
    shell = app;
    start();
}

void PlayerViewModel::componentComplete()
{
    complete = true;
    start();
}

void PlayerViewModel::start()
{
    if (!complete || !shell || playback)
        return;
    playback = std::make_unique<PlaybackSession>(PlaybackSession::Parts{
        *shell->player(), *shell->progress(), QtScheduler::main(), SystemClock::shared(), *mpv, [](const Lesson& lesson, double seconds) {
            if (const auto playlist = LessonMedia::stream(lesson.url, static_cast<qint64>(seconds)))
                return QUrl(*playlist);
            return QUrl::fromLocalFile(lesson.url);
        }});
    for (auto signal : {&PlaybackSession::positionChanged, &PlaybackSession::stateChanged, &PlaybackSession::lessonChanged})
        connect(playback.get(), signal, this, &PlayerViewModel::textsChanged);
    emit appChanged();
    playback->open();
}

QString PlayerViewModel::positionText() const
{
    return playback ? PlayerMath::clock(playback->position()) : QString();
}

QString PlayerViewModel::durationText() const
{
    return playback && playback->duration() > 0 ? PlayerMath::clock(playback->duration()) : QStringLiteral("--:--");
}

QString PlayerViewModel::rateText() const
{
    return playback ? QString::number(playback->rate()) + QStringLiteral("\u00d7") : QString();
}

QString PlayerViewModel::queuePosition() const
{
    if (!playback || !playback->current() || !shell)
        return {};
    QStringList ids;
    for (const Lesson& lesson : shell->player()->queue())
        ids << lesson.id;
    return PlayerQueueSummary::position(playback->current()->id, ids).value_or(QString());
}

bool PlayerViewModel::hasPrevious() const
{
    return playback && playback->current() && shell && shell->player()->neighbour(*playback->current(), false);
}

bool PlayerViewModel::hasNext() const
{
    return playback && playback->current() && shell && shell->player()->neighbour(*playback->current(), true);
}

double PlayerViewModel::secondsAt(double x, double width) const
{
    return playback ? PlayerMath::seconds(x, width, playback->duration()) : 0;
}

void PlayerViewModel::toggleMute()
{
    if (silencedFrom) {
        mpv->setVolume(*silencedFrom);
        silencedFrom.reset();
    } else {
        silencedFrom = mpv->volume();
        mpv->setVolume(0);
    }
    emit mutedChanged();
}

void PlayerViewModel::close()
{
    if (playback)
        playback->finish();
    if (shell)
        shell->player()->close();
}

} // namespace orvelle
