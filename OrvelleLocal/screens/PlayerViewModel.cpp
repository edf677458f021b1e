#include "PlayerViewModel.h"

#include "app/OrvelleLocalApp.h"
#include "catalogue/PosterStore.h"
#include "catalogue/RemoteArtStore.h"
#include "CoursePageModel.h"
#include "Format.h"
#include "library/LibraryStore.h"
#include "media/LessonMedia.h"
#include "media/LessonServer.h"
#include "media/TSRemux.h"
#include "planning/PreferencesStore.h"
#include "platform/Clock.h"
#include "platform/OffThread.h"
#include "platform/QtScheduler.h"
#include "platform/SystemVolume.h"
#include "playback/PlayerCoordinator.h"
#include "playback/PlayerMath.h"
#include "playback/ProgressStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QStringList>
#include <QVariantMap>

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
    connect(mpv.get(), &MpvPlayer::audioDevicesChanged, this, [this] {
        applySoundOutput();
        emit outputsChanged();
    });
}

PlayerViewModel::~PlayerViewModel()
{
    // The session, the media controls and the player still exist here; they are members and go
    // only after this body has run.
    shutDown();
    // Undoes what watchWindow() set, so the window keeps its graphics again when hidden. The
    // pointer is null if the window was destroyed first.
    if (watched) {
        watched->setPersistentGraphics(true);
        watched->setPersistentSceneGraph(true);
    }
    // Still set only when the player goes away in full screen; the window then returns to the
    // state it had before.
    if (fullWindow)
        fullWindow->setVisibility(before);
}

// Runs twice when close() is followed by destruction, so a step added here must bear a second
// call. The null checks cover a player that never got its app and so never started.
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
    // Asking for the state that already holds must stop here: a second "on" would otherwise store
    // full screen itself as the state to go back to.
    if (!window || on == fullScreen())
        return;
    if (on) {
        fullWindow = window;
        before = window->visibility(); // a maximised window comes back maximised
        window->showFullScreen();
    } else {
        // Restores the window that was put in full screen, even if the item now sits in another
        // one. It is not null here, as fullScreen() was true to get past the check above.
        fullWindow->setVisibility(before);
        fullWindow.clear();
    }
    emit fullScreenChanged();
}

void PlayerViewModel::setPictureInPicture(bool on)
{
    // Cleared before the early return, so an explicit call takes over a mini player that started
    // by itself. Asking for "on" while it is already on then keeps it open when the window comes
    // back.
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
        // A lesson on a TV needs no picture here.
        if (away && !mini && playback && playback->playing() && !casting()) {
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
    casts = std::make_unique<CastControl>(CastControl::Parts{
        *playback, *shell->renderers(), LessonServer::shared(), QtScheduler::main(), *mpv, &PlayerViewModel::itemFor,
        [this](const Lesson& lesson) { return namesOf(lesson, shell->store()->scan()).album.value_or(QString()); },
        [this](const Lesson& lesson) {
            if (poster && playback->current() && playback->current()->id == lesson.id)
                return poster->file;
            const QString made = PosterStore::shared().fileFor(PosterStore::cacheKey(lesson.url, posterWidth));
            return QFileInfo::exists(made) ? made : QString();
        },
        [](const QString& ts, std::function<void(const QString&)> done) {
            // A remux reads and writes the whole lesson: the folder pool's work.
            runOn(WorkPool::Folders, [ts, done = std::move(done)] {
                prioritise(WorkPool::Folders);
                const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/cast");
                const QString mp4 = folder + QLatin1Char('/') + LessonServer::token(ts) + QStringLiteral(".mp4");
                const QFileInfo made(mp4);
                bool ok = made.exists() && made.size() > 0 && made.lastModified() >= QFileInfo(ts).lastModified();
                if (!ok && QDir().mkpath(folder))
                    ok = std::holds_alternative<double>(TSRemux::toMP4(ts, mp4, {}, [] { return false; }));
                QMetaObject::invokeMethod(QCoreApplication::instance(), [done, mp4, ok] { done(ok ? mp4 : QString()); });
            });
        }});
    connect(casts.get(), &CastControl::changed, this, [this] {
        followOutput();
        emit outputsChanged();
        emit textsChanged();
    });
    followOutput();
    // A remembered output is played on only while the system lists it.
    if (!shell->prefs()->audioOutput().isEmpty())
        mpv->watchAudioDevices();
    applySoundOutput();
    connect(shell->prefs(), &PreferencesStore::audioOutputChanged, this, &PlayerViewModel::applySoundOutput);
    emit appChanged();
    playback->open();
}

MediaPlayer& PlayerViewModel::output() const
{
    return playback ? playback->output() : *mpv;
}

// The volume shown is the one of the player the lesson plays on.
void PlayerViewModel::followOutput()
{
    MediaPlayer& now = output();
    if (mpv.get() != &now)
        disconnect(mpv.get(), &MediaPlayer::volumeChanged, this, &PlayerViewModel::volumeChanged);
    connect(&now, &MediaPlayer::volumeChanged, this, &PlayerViewModel::volumeChanged, Qt::UniqueConnection);
    emit volumeChanged();
}

// The remembered output while the system lists it; the system's choice while it does not (a
// headset unplugged must not leave the lesson silent).
void PlayerViewModel::applySoundOutput()
{
    if (!shell)
        return;
    const QString wanted = shell->prefs()->audioOutput();
    const bool listed = std::any_of(mpv->audioDevices().begin(), mpv->audioDevices().end(),
                                    [&](const MpvPlayer::AudioDevice& d) { return d.name == wanted; });
    const QString device = !wanted.isEmpty() && listed ? wanted : QStringLiteral("auto");
    if (mpv->audioDevice() != device && !(mpv->audioDevices().isEmpty() && device == QLatin1String("auto")))
        mpv->setAudioDevice(device);
}

QList<MpvPlayer::AudioDevice> PlayerViewModel::offeredOutputs(const QList<MpvPlayer::AudioDevice>& listed)
{
    QList<MpvPlayer::AudioDevice> server, cards;
    for (const MpvPlayer::AudioDevice& d : listed) {
        if (d.name.startsWith(QLatin1String("pulse/")) || d.name.startsWith(QLatin1String("pipewire/")))
            server << d;
        else if (d.name.startsWith(QLatin1String("alsa/")) && d.name.contains(QLatin1String("CARD=")))
            cards << d;
    }
    return QList<MpvPlayer::AudioDevice>{{QStringLiteral("auto"), tr("System default")}} + (server.isEmpty() ? cards : server);
}

void PlayerViewModel::openOutputs()
{
    mpv->watchAudioDevices();
    if (casts)
        casts->search();
}

QVariantList PlayerViewModel::soundOutputs() const
{
    QVariantList rows;
    const QString current = mpv->audioDevice().isEmpty() ? QStringLiteral("auto") : mpv->audioDevice();
    for (const MpvPlayer::AudioDevice& d : offeredOutputs(mpv->audioDevices())) {
        rows << QVariantMap{{QStringLiteral("name"), d.name},
                            {QStringLiteral("label"), d.description.isEmpty() ? d.name : d.description},
                            {QStringLiteral("chosen"), !casting() && d.name == current}};
    }
    return rows;
}

QVariantList PlayerViewModel::renderers() const
{
    QVariantList rows;
    if (!casts)
        return rows;
    for (const Renderer& r : casts->renderers())
        rows << QVariantMap{
            {QStringLiteral("id"), r.id}, {QStringLiteral("name"), r.name}, {QStringLiteral("chosen"), casts->castId() == r.id}};
    return rows;
}

QString PlayerViewModel::lookingText() const
{
    switch (casts ? casts->looking() : CastControl::Looking::Idle) {
    case CastControl::Looking::Searching:
        return tr("Looking for TVs\u2026");
    case CastControl::Looking::Silent:
        return tr("No TV or media player answered");
    default:
        return {};
    }
}

void PlayerViewModel::chooseSoundOutput(const QString& name)
{
    if (casts)
        casts->backToComputer();
    if (shell)
        shell->prefs()->setAudioOutput(name == QLatin1String("auto") ? QString() : name);
    mpv->setAudioDevice(name);
}

void PlayerViewModel::castTo(const QString& id)
{
    if (casts)
        casts->castTo(id);
}

QString PlayerViewModel::castText() const
{
    if (!casting())
        return {};
    return casts->connecting() ? tr("Connecting to %1\u2026").arg(casts->castName()) : CastControl::playingOnText(casts->castName());
}

QString PlayerViewModel::still() const
{
    return playback && playback->current() ? QUrl::fromLocalFile(playback->current()->url).toString() : QString();
}

QString PlayerViewModel::remoteArt() const
{
    const auto web = playback && playback->current() ? WebLink::url(playback->current()->thumb) : std::nullopt;
    return web ? web->toString() : QString();
}

void PlayerViewModel::makeCastCopy()
{
    if (casts)
        casts->makeCopy();
}

void PlayerViewModel::dismissCastNotice()
{
    if (casts)
        casts->dismissNotice();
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
    remote->onRate = [this, session](double rate) {
        if (canChangeRate())
            session->chooseRate(rate);
    };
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
    // The session needs no check of its own: the controls are made only after it, in start().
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
    posterSearch.forget();
    if (!playback->current())
        return;
    const Lesson lesson = *playback->current();
    offThread(
        WorkPool::Art, this, &PlayerViewModel::posterSearch,
        [lesson] {
            std::optional<Artwork> found;
            if (const auto web = WebLink::url(lesson.thumb)) {
                if (const auto image = RemoteArtStore::shared().image(*web))
                    found = Artwork{RemoteArtStore::shared().fileFor(*web), image->size()};
            }
            if (!found) {
                if (const auto image = PosterStore::shared().poster(lesson.url, posterWidth))
                    found = Artwork{PosterStore::shared().fileFor(PosterStore::cacheKey(lesson.url, posterWidth)), image->size()};
            }
            if (found && !QFileInfo::exists(found->file))
                found.reset();
            return found;
        },
        [id = lesson.id](PlayerViewModel& self, std::optional<Artwork> found) {
            if (!self.playback->current() || self.playback->current()->id != id || !found)
                return;
            self.poster = found;
            self.refreshNowPlaying();
        });
}

QString PlayerViewModel::positionText() const
{
    return playback ? PlayerMath::clock(playback->position()) : QString();
}

QString PlayerViewModel::remainingText() const
{
    // Written as "not above 0" so that a NaN duration also gives the placeholder.
    if (!playback || !(playback->duration() > 0))
        return QStringLiteral("--:--");
    // Held at 0 when the position runs past the reported duration: 60.4 of 60 seconds leaves 0,
    // not a negative time.
    return QStringLiteral("\u2212") + PlayerMath::clock(std::max(0.0, playback->duration() - playback->position()));
}

QString PlayerViewModel::rateText() const
{
    // The %g format drops trailing zeros, so 1.0 reads "1" and 1.50 reads "1.5".
    return playback ? QString::asprintf("%g", playback->rate()) + QStringLiteral("\u00d7") : QString();
}

QString PlayerViewModel::rateLabel() const
{
    if (!playback || playback->rate() == 1.0)
        return tr("Playback speed, normal");
    return tr("Playback speed, %1 times").arg(QString::asprintf("%g", playback->rate()));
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
    // Only the preference is written. Its change signal, connected in start(), then updates the
    // player and QML, so a change made elsewhere takes the same path.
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
    MediaPlayer& out = output();
    if (silencedFrom) {
        out.setVolume(*silencedFrom);
        silencedFrom.reset();
    } else {
        silencedFrom = out.volume();
        out.setVolume(0);
    }
    emit mutedChanged();
    if (gestures)
        gestures->show(silencedFrom ? PlayerHud{PlayerHud::Kind::Mute, 0} : PlayerHud{PlayerHud::Kind::Volume, out.volume()});
}

double PlayerViewModel::volume() const
{
    return output().volume();
}

void PlayerViewModel::setVolume(double level)
{
    const double chosen = std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 0.0;
    if (silencedFrom) {
        silencedFrom.reset();
        emit mutedChanged();
    }
    output().setVolume(chosen);
    if (gestures)
        gestures->show({PlayerHud::Kind::Volume, chosen});
}

void PlayerViewModel::stepVolume(double steps)
{
    setVolume(silencedFrom.value_or(output().volume()) + steps * volumeStep);
}

void PlayerViewModel::close()
{
    // The session finishes before the coordinator is told to close the player.
    shutDown();
    if (shell)
        shell->player()->close();
}

} // namespace orvelle
