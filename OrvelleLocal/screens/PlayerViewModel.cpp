#include "PlayerViewModel.h"

#include "app/OrvelleLocalApp.h"
#include "catalogue/PosterStore.h"
#include "catalogue/RemoteArtStore.h"
#include "CoursePageModel.h"
#include "media/LessonMedia.h"
#include "platform/Clock.h"
#include "platform/QtScheduler.h"
#include "platform/SystemVolume.h"
#include "playback/PlayerCoordinator.h"
#include "playback/PlayerMath.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>

namespace orvelle {

PlayerViewModel::PlayerViewModel(QObject* parent)
    : QObject(parent), mpv(std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = true, .audio = {}}))
{
}

PlayerViewModel::~PlayerViewModel()
{
    shutDown();
    if (fullWindow)
        fullWindow->setVisibility(before);
}

void PlayerViewModel::shutDown()
{
    if (playback)
        playback->finish();
    if (remote)
        remote->detach();
    SystemVolume::detach(mpv.get());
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
    connect(playback.get(), &PlaybackSession::nowPlayingChanged, this, &PlayerViewModel::refreshNowPlaying);
    connect(playback.get(), &PlaybackSession::lessonChanged, this, &PlayerViewModel::findArtwork);
    // Another lesson asked for while the player is open (a file opened from the file manager).
    connect(shell->player(), &PlayerCoordinator::playRequested, playback.get(), &PlaybackSession::open);
    SystemVolume::attach(mpv.get());
    connectRemote();
    emit appChanged();
    playback->open();
}

void PlayerViewModel::connectRemote()
{
    remote = std::make_unique<RemoteControls>();
    PlaybackSession* session = playback.get();
    remote->onPlay = [session] {
        if (!session->playing())
            session->togglePlay();
    };
    remote->onPause = [session] {
        if (session->playing())
            session->togglePlay();
    };
    remote->onToggle = [session] { session->togglePlay(); };
    remote->onSkip = [session](double seconds) { session->skip(seconds); };
    remote->onSeek = [session](double seconds) { session->seek(seconds); };
    remote->onNext = [session] { session->step(true); };
    remote->onPrevious = [session] { session->step(false); };
    remote->livePosition = [session] { return session->position(); };
    remote->connect();
}

NowPlayingInfo PlayerViewModel::nowPlaying() const
{
    NowPlayingInfo info;
    if (!playback || !playback->current())
        return info;
    const Lesson& lesson = *playback->current();
    info.id = lesson.id;
    info.title = lesson.title;
    info.artist = lesson.role;
    info.album = lesson.quality;
    info.duration = playback->duration();
    info.position = playback->position();
    info.rate = playback->shownRate();
    info.playing = playback->playing();
    return info;
}

void PlayerViewModel::refreshNowPlaying()
{
    if (!remote || !remote->connected() || !playback->current())
        return;
    remote->canStepBack = hasPrevious();
    remote->canStepForward = hasNext();
    remote->show(nowPlaying(), poster);
}

// The lesson's picture for the media controls: the catalogue's image when it has a web address,
// else a poster frame of the file. Found off the main thread; a later lesson supersedes it.
void PlayerViewModel::findArtwork()
{
    poster.reset();
    const quint64 search = ++posterSearch;
    if (!playback->current())
        return;
    const Lesson lesson = *playback->current();
    QPointer<PlayerViewModel> self(this);
    QThreadPool::globalInstance()->start([self, lesson, search] {
        std::optional<Artwork> found;
        if (const auto web = WebLink::url(lesson.thumb)) {
            if (const auto image = RemoteArtStore::shared().image(*web))
                found = Artwork{RemoteArtStore::shared().fileFor(*web), image->size()};
        }
        if (!found) {
            constexpr int width = 600;
            if (const auto image = PosterStore::shared().poster(lesson.url, width))
                found = Artwork{PosterStore::shared().fileFor(PosterStore::cacheKey(lesson.url, width)), image->size()};
        }
        if (found && !QFileInfo::exists(found->file))
            found.reset();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, found, search, id = lesson.id] {
            if (!self || self->posterSearch != search || !self->playback->current() || self->playback->current()->id != id || !found)
                return;
            self->poster = found;
            emit self->artworkChanged();
            self->refreshNowPlaying();
        });
    });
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
    shutDown();
    if (shell)
        shell->player()->close();
}

} // namespace orvelle
