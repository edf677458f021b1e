#pragma once

#include "library/LibraryScan.h"
#include "MpvPlayer.h"
#include "platform/OffThread.h"
#include "playback/CastControl.h"
#include "playback/PlaybackSession.h"
#include "playback/PlayerStage.h"
#include "playback/RemoteControls.h"
#include "QueueRowsModel.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

#include <memory>

namespace orvelle {

class OrvelleLocalApp;

// The player screen's state: the libmpv player with its picture, the playback session on the
// app's coordinator and progress store, and the texts the controls show.
class PlayerViewModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(orvelle::OrvelleLocalApp* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(orvelle::PlaybackSession* session READ session NOTIFY appChanged)
    Q_PROPERTY(orvelle::MpvPlayer* player READ player CONSTANT)
    Q_PROPERTY(QString positionText READ positionText NOTIFY textsChanged)
    Q_PROPERTY(orvelle::PlayerStage* stage READ stage NOTIFY appChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY textsChanged)
    Q_PROPERTY(QString rateText READ rateText NOTIFY textsChanged)
    Q_PROPERTY(QString rateLabel READ rateLabel NOTIFY textsChanged)
    Q_PROPERTY(QString quality READ quality NOTIFY textsChanged)
    Q_PROPERTY(bool fill READ fill NOTIFY fillChanged)
    Q_PROPERTY(orvelle::QueueRowsModel* queueRows READ queueModel CONSTANT)
    Q_PROPERTY(bool pictureInPicture READ pictureInPicture NOTIFY pictureInPictureChanged)
    Q_PROPERTY(QString queuePosition READ queuePosition NOTIFY textsChanged)
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY textsChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY textsChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY mutedChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY fullScreenChanged)
    Q_PROPERTY(QVariantList soundOutputs READ soundOutputs NOTIFY outputsChanged)
    Q_PROPERTY(QVariantList renderers READ renderers NOTIFY outputsChanged)
    Q_PROPERTY(QString lookingText READ lookingText NOTIFY outputsChanged)
    Q_PROPERTY(bool casting READ casting NOTIFY outputsChanged)
    Q_PROPERTY(QString castText READ castText NOTIFY outputsChanged)
    Q_PROPERTY(QString castNotice READ castNotice NOTIFY outputsChanged)
    Q_PROPERTY(bool copyOffered READ copyOffered NOTIFY outputsChanged)
    Q_PROPERTY(bool copying READ copying NOTIFY outputsChanged)
    Q_PROPERTY(bool canChangeRate READ canChangeRate NOTIFY outputsChanged)
    Q_PROPERTY(QString still READ still NOTIFY textsChanged)
    Q_PROPERTY(QString remoteArt READ remoteArt NOTIFY textsChanged)
public:
    explicit PlayerViewModel(QObject* parent = nullptr);
    ~PlayerViewModel() override;

    [[nodiscard]] OrvelleLocalApp* app() const { return shell; }
    void setApp(OrvelleLocalApp* app);
    [[nodiscard]] PlaybackSession* session() const { return playback.get(); }
    [[nodiscard]] MpvPlayer* player() const { return mpv.get(); }
    [[nodiscard]] QString positionText() const;
    [[nodiscard]] PlayerStage* stage() const { return gestures.get(); }
    // "−m:ss" left, or "--:--" until the duration is known.
    [[nodiscard]] QString remainingText() const;
    // "1×", "1.25×"; and what a screen reader says of it.
    [[nodiscard]] QString rateText() const;
    [[nodiscard]] QString rateLabel() const;
    [[nodiscard]] QString quality() const;
    // The picture fills the window (cropped) rather than fitting in it.
    [[nodiscard]] bool fill() const;
    Q_INVOKABLE void toggleFit();
    // The queue drawer's rows, in the queue's order (QML reads them as `queueRows`).
    [[nodiscard]] QList<QueueRow> queueRows() const;
    [[nodiscard]] QueueRowsModel* queueModel() { return &queueList; }
    // A lesson picked in the queue drawer.
    Q_INVOKABLE void choose(const QString& id);
    // "Mark as watched" / "Mark as unwatched" on a queue row's menu.
    Q_INVOKABLE bool isWatched(const QString& id) const;
    Q_INVOKABLE void markWatched(const QString& id, bool watched);
    // The mini player: a small window on top of the others that keeps the lesson in view while
    // the app's window is minimised or hidden. It starts by itself when the window is minimised
    // during playback, and stops when the window comes back.
    [[nodiscard]] bool pictureInPicture() const { return mini; }
    Q_INVOKABLE void setPictureInPicture(bool on);
    // Follows the window of `item` for the automatic start.
    Q_INVOKABLE void watchWindow(QQuickItem* item);
    // The mini player's "back to the app": the app's window comes back with the player in it.
    Q_INVOKABLE void backToApp();
    [[nodiscard]] QString queuePosition() const;
    [[nodiscard]] bool hasPrevious() const;
    [[nodiscard]] bool hasNext() const;
    // The time under a point of the scrubber, and as the clock shows it.
    Q_INVOKABLE double secondsAt(double x, double width) const;
    Q_INVOKABLE QString timeAt(double x, double width) const;
    // Closes the player: progress is recorded, the library shows again.
    Q_INVOKABLE void close();
    // Silences the lesson, or gives it back the volume it had; the indicator says which.
    Q_INVOKABLE void toggleMute();
    [[nodiscard]] bool muted() const { return silencedFrom.has_value(); }
    // The output volume (0 while muted). A volume chosen while muted ends the silence; a step
    // (a wheel notch, an arrow key) is 5 %, from the volume the silence keeps. Both show the
    // indicator.
    [[nodiscard]] double volume() const;
    Q_INVOKABLE void setVolume(double level);
    Q_INVOKABLE void stepVolume(double steps);
    static constexpr double volumeStep = 0.05;
    // The window of `item` in full screen, or back as it was; the player gives it back when it closes.
    Q_INVOKABLE void setFullScreen(QQuickItem* item, bool on);
    [[nodiscard]] bool fullScreen() const { return fullWindow != nullptr; }

    // The output menu: this computer's sound outputs, and the TVs and media players on the
    // network ("Looking for TVs…" while none answered yet).
    Q_INVOKABLE void openOutputs();
    // Each row: name, label, chosen.
    [[nodiscard]] QVariantList soundOutputs() const;
    // Each row: id, name, chosen.
    [[nodiscard]] QVariantList renderers() const;
    [[nodiscard]] QString lookingText() const;
    // A sound output of this computer: the lesson comes back here if it played on a TV.
    Q_INVOKABLE void chooseSoundOutput(const QString& name);
    Q_INVOKABLE void castTo(const QString& id);
    [[nodiscard]] bool casting() const { return casts && casts->casting(); }
    // "Playing on {name}" ("Connecting to {name}…" until it plays there).
    [[nodiscard]] QString castText() const;
    [[nodiscard]] QString castNotice() const { return casts ? casts->notice() : QString(); }
    [[nodiscard]] bool copyOffered() const { return casts && casts->copyOffered(); }
    [[nodiscard]] bool copying() const { return casts && casts->copying(); }
    Q_INVOKABLE void makeCastCopy();
    Q_INVOKABLE void dismissCastNotice();
    // A renderer with one speed keeps the lesson at 1x.
    [[nodiscard]] bool canChangeRate() const { return !casting() || !casts->castRates().isEmpty(); }
    [[nodiscard]] CastControl* castControl() const { return casts.get(); }
    // The lesson's picture, as the posters take it: its file, and the catalogue's image.
    [[nodiscard]] QString still() const;
    [[nodiscard]] QString remoteArt() const;
    // The outputs a menu offers of those mpv lists: the system's choice first, then the sound
    // server's outputs, or without one the sound cards (not ALSA's plug-ins).
    [[nodiscard]] static QList<MpvPlayer::AudioDevice> offeredOutputs(const QList<MpvPlayer::AudioDevice>& listed);

    // What the desktop's media controls show, with the lesson's poster once it is found.
    [[nodiscard]] NowPlayingInfo nowPlaying() const;
    // The width the lesson's poster frame is made at for the media controls and a TV.
    static constexpr int posterWidth = 600;
    // What the player opens for a lesson that starts at `start`.
    [[nodiscard]] static QUrl itemFor(const Lesson& lesson, double start);
    // The names the media controls give a lesson: its title, its role as the screens name it and,
    // as the album, the title of the library course that holds it.
    [[nodiscard]] static NowPlayingInfo namesOf(const Lesson& lesson, const std::optional<LibraryScan>& scan);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void appChanged();
    void textsChanged();
    void mutedChanged();
    void volumeChanged();
    void fullScreenChanged();
    void fillChanged();
    void queueChanged();
    void pictureInPictureChanged();
    void outputsChanged();

private:
    // The lesson of the queue with this id, or none.
    [[nodiscard]] const Lesson* queued(const QString& id) const;
    void start();
    void connectRemote();
    void refreshNowPlaying();
    void findArtwork();
    void shutDown();
    void followOutput();
    void applySoundOutput();
    [[nodiscard]] MediaPlayer& output() const;

    OrvelleLocalApp* shell = nullptr;
    std::unique_ptr<MpvPlayer> mpv;
    std::unique_ptr<PlaybackSession> playback;
    std::unique_ptr<CastControl> casts;
    std::unique_ptr<RemoteControls> remote;
    std::unique_ptr<PlayerStage> gestures;
    std::optional<Artwork> poster;
    Latest posterSearch;
    bool complete = false;
    bool mini = false;
    QueueRowsModel queueList;
    double queuedDuration = 0;
    bool miniByItself = false;
    QPointer<QQuickWindow> watched;
    // How the watched window was last shown (a maximised one comes back maximised).
    QWindow::Visibility shownAs = QWindow::Windowed;
    std::optional<double> silencedFrom;
    QPointer<QQuickWindow> fullWindow;
    QWindow::Visibility before = QWindow::Windowed;
};

} // namespace orvelle
