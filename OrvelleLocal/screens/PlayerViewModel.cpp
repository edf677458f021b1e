#include "PlayerViewModel.h"

#include "app/OrvelleLocalApp.h"
#include "catalogue/PosterStore.h"
#include "catalogue/RemoteArtStore.h"
#include "CoursePageModel.h"
#include "Format.h"
#include "library/LibraryStore.h"
#include "media/LessonMedia.h"
#include "planning/PreferencesStore.h"
#include "platform/Clock.h"
#include "platform/QtScheduler.h"
#include "platform/SystemVolume.h"
#include "playback/PlayerCoordinator.h"
#include "playback/PlayerMath.h"
#include "playback/ProgressStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QThreadPool>

#include <algorithm>

namespace orvelle {

PlayerViewModel::PlayerViewModel(QObject* parent)
    // ORVELLE_AUDIO_OUTPUT names mpv's audio output ("null" for checks and benchmarks without a
    // sound card); unset, mpv picks the system's.
    : QObject(parent),
      mpv(std::make_unique<MpvPlayer>(MpvPlayer::Options{.video = true, .audio = qEnvironmentVariable("ORVELLE_AUDIO_OUTPUT")}))
{
    QQmlEngine::setObjectOwnership(&queueList, QQmlEngine::CppOwnership);
    // The drawer's list follows the queue row by row.
    connect(this, &PlayerViewModel::queueChanged, this, [this] { queueList.replace(queueRows()); });
    connect(mpv.get(), &MediaPlayer::volumeChanged, this, &PlayerViewModel::volumeChanged);
}

PlayerViewModel::~PlayerViewModel()
{
    shutDown();
    if (watched) {
        watched->setPersistentGraphics(true);
        watched->setPersistentSceneGraph(true);
    }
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

void PlayerViewModel::setPictureInPicture(bool on)
{
    miniByItself = false;
    if (mini == on)
        return;
    mini = on;
    emit pictureInPictureChanged();
}

void PlayerViewModel::watchWindow(QQuickItem* item)
{
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window || window == watched)
        return;
    if (watched)
        disconnect(watched, nullptr, this, nullptr);
    watched = window;
    if (window->visibility() != QWindow::Minimized && window->visibility() != QWindow::Hidden)
        shownAs = window->visibility();
    // A hidden or minimised window lets go of its graphics, the player's picture with them, so
    // the mini player can draw it.
    window->setPersistentGraphics(false);
    window->setPersistentSceneGraph(false);
    connect(window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
        const bool away = visibility == QWindow::Minimized || visibility == QWindow::Hidden;
        if (!away && visibility != QWindow::AutomaticVisibility)
            shownAs = visibility;
        if (away && !mini && playback && playback->playing()) {
            setPictureInPicture(true);
            miniByItself = true;
        } else if (!away && mini && miniByItself) {
            setPictureInPicture(false);
        }
    });
}

void PlayerViewModel::backToApp()
{
    setPictureInPicture(false);
    if (!watched)
        return;
    if (watched->visibility() == QWindow::Minimized || watched->visibility() == QWindow::Hidden)
        watched->setVisibility(shownAs);
    watched->raise();
    watched->requestActivate();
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
    playback = std::make_unique<PlaybackSession>(PlaybackSession::Parts{*shell->player(), *shell->progress(), QtScheduler::main(),
                                                                        SystemClock::shared(), *mpv, &PlayerViewModel::itemFor});
    for (auto signal : {&PlaybackSession::positionChanged, &PlaybackSession::stateChanged, &PlaybackSession::lessonChanged})
        connect(playback.get(), signal, this, &PlayerViewModel::textsChanged);
    connect(playback.get(), &PlaybackSession::nowPlayingChanged, this, &PlayerViewModel::refreshNowPlaying);
    // The app ends (quit, logout): how far the lesson was watched is recorded first.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, playback.get(), [session = playback.get()] {
        if (session->current())
            session->finish();
    });
    gestures = std::make_unique<PlayerStage>(*playback, SystemClock::shared());
    // The picture's fit is the user's preference, kept between lessons and launches.
    mpv->setFill(fill());
    connect(shell->prefs(), &PreferencesStore::videoFitChanged, this, [this] {
        mpv->setFill(fill());
        emit fillChanged();
    });
    for (auto signal : {&PlayerCoordinator::queueChanged, &PlayerCoordinator::lessonChanged})
        connect(shell->player(), signal, this, &PlayerViewModel::queueChanged);
    connect(playback.get(), &PlaybackSession::lessonChanged, this, &PlayerViewModel::queueChanged);
    connect(playback.get(), &PlaybackSession::positionChanged, this, [this] {
        if (playback->duration() != queuedDuration) {
            queuedDuration = playback->duration();
            emit queueChanged();
        }
    });
    connect(shell->progress(), &ProgressStore::entriesChanged, this, &PlayerViewModel::queueChanged);
    connect(playback.get(), &PlaybackSession::lessonChanged, this, &PlayerViewModel::findArtwork);
    // Another lesson asked for while the player is open (a file opened from the file manager).
    connect(shell->player(), &PlayerCoordinator::playRequested, playback.get(), &PlaybackSession::open);
    SystemVolume::attach(mpv.get());
    connectRemote();
    connect(playback.get(), &PlaybackSession::jumped, this, [this](double seconds) {
        if (remote && remote->connected())
            remote->seeked(seconds);
    });
    // A drag or M changes the volume the media controls show.
    connect(mpv.get(), &MediaPlayer::volumeChanged, this, [this] {
        if (remote)
            remote->volumeChanged();
    });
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
    remote->onRate = [session](double rate) { session->chooseRate(rate); };
    remote->onStop = [session] { session->stopAtStart(); };
    remote->livePosition = [session] { return session->position(); };
    remote->connect();
}

QUrl PlayerViewModel::itemFor(const Lesson& lesson, double)
{
    // The lesson server is told the lesson's length (where it starts is the player's business).
    return LessonMedia::item(lesson.url, lesson.seconds);
}

NowPlayingInfo PlayerViewModel::namesOf(const Lesson& lesson, const std::optional<LibraryScan>& scan)
{
    NowPlayingInfo info;
    info.id = lesson.id;
    info.title = lesson.title;
    info.artist = lesson.role.isEmpty() ? QString() : Format::roleLabel(lesson.role);
    for (const Course& course : scan ? scan->courses : QList<Course>()) {
        if (std::any_of(course.lessons.begin(), course.lessons.end(), [&](const Lesson& l) { return l.id == lesson.id; })) {
            info.album = course.title;
            break;
        }
    }
    return info;
}

NowPlayingInfo PlayerViewModel::nowPlaying() const
{
    if (!playback || !playback->current())
        return {};
    NowPlayingInfo info = namesOf(*playback->current(), shell ? shell->store()->scan() : std::nullopt);
    info.duration = playback->duration();
    info.position = playback->position();
    info.rate = playback->shownRate();
    info.playing = playback->playing();
    info.stopped = playback->stopped();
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
            self->refreshNowPlaying();
        });
    });
}

QString PlayerViewModel::positionText() const
{
    return playback ? PlayerMath::clock(playback->position()) : QString();
}

QString PlayerViewModel::remainingText() const
{
    if (!playback || !(playback->duration() > 0))
        return QStringLiteral("--:--");
    return QStringLiteral("\u2212") + PlayerMath::clock(std::max(0.0, playback->duration() - playback->position()));
}

QString PlayerViewModel::rateText() const
{
    return playback ? QString::asprintf("%g", playback->rate()) + QStringLiteral("\u00d7") : QString();
}

QString PlayerViewModel::rateLabel() const
{
    if (!playback || playback->rate() == 1.0)
        return QStringLiteral("Playback speed, normal");
    return QStringLiteral("Playback speed, %1 times").arg(QString::asprintf("%g", playback->rate()));
}

QString PlayerViewModel::quality() const
{
    return playback && playback->current() ? playback->current()->quality.value_or(QString()) : QString();
}

bool PlayerViewModel::fill() const
{
    return shell && shell->prefs()->videoFit() == PreferencesStore::VideoFit::Fill;
}

void PlayerViewModel::toggleFit()
{
    if (!shell)
        return;
    shell->prefs()->setVideoFit(fill() ? PreferencesStore::VideoFit::Fit : PreferencesStore::VideoFit::Fill);
}

QList<QueueRow> PlayerViewModel::queueRows() const
{
    QList<QueueRow> rows;
    if (!shell || !playback)
        return rows;
    const QString current = playback->current() ? playback->current()->id : QString();
    for (const Lesson& lesson : shell->player()->queue()) {
        const auto watched = shell->progress()->fraction(lesson.progressKey());
        const bool playing = lesson.id == current;
        // The player knows the current lesson's length once it is read, a file outside the
        // library included.
        const double seconds = playing && playback->duration() > 0 ? playback->duration() : static_cast<double>(lesson.seconds);
        const auto remote = WebLink::url(lesson.thumb);
        rows << QueueRow{lesson.id,
                         lesson.title,
                         PlayerQueueSummary::detail(seconds, watched),
                         watched.value_or(-1),
                         QUrl::fromLocalFile(lesson.url).toString(),
                         remote ? remote->toString() : QString(),
                         playing};
    }
    return rows;
}

void PlayerViewModel::choose(const QString& id)
{
    if (const Lesson* lesson = queued(id); lesson && playback)
        playback->choose(*lesson);
}

const Lesson* PlayerViewModel::queued(const QString& id) const
{
    if (!shell)
        return nullptr;
    const QList<Lesson>& queue = shell->player()->queue();
    const auto found = std::find_if(queue.begin(), queue.end(), [&](const Lesson& each) { return each.id == id; });
    return found != queue.end() ? &*found : nullptr;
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

QString PlayerViewModel::timeAt(double x, double width) const
{
    return PlayerMath::clock(secondsAt(x, width));
}

bool PlayerViewModel::isWatched(const QString& id) const
{
    const Lesson* lesson = queued(id);
    return lesson && shell->progress()->watched(*lesson);
}

void PlayerViewModel::markWatched(const QString& id, bool watched)
{
    if (const Lesson* lesson = queued(id))
        shell->progress()->setWatched(*lesson, watched);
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
    if (gestures)
        gestures->show(silencedFrom ? PlayerHud{PlayerHud::Kind::Mute, 0} : PlayerHud{PlayerHud::Kind::Volume, mpv->volume()});
}

double PlayerViewModel::volume() const
{
    return mpv->volume();
}

void PlayerViewModel::setVolume(double level)
{
    const double chosen = std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 0.0;
    if (silencedFrom) {
        silencedFrom.reset();
        emit mutedChanged();
    }
    mpv->setVolume(chosen);
    if (gestures)
        gestures->show({PlayerHud::Kind::Volume, chosen});
}

void PlayerViewModel::stepVolume(double steps)
{
    setVolume(silencedFrom.value_or(mpv->volume()) + steps * volumeStep);
}

void PlayerViewModel::close()
{
    shutDown();
    if (shell)
        shell->player()->close();
}

} // namespace orvelle
