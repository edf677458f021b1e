#pragma once

#include "platform/MpvPlayer.h"
#include "playback/PlaybackSession.h"
#include "playback/RemoteControls.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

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
    Q_PROPERTY(QString durationText READ durationText NOTIFY textsChanged)
    Q_PROPERTY(QString rateText READ rateText NOTIFY textsChanged)
    Q_PROPERTY(QString queuePosition READ queuePosition NOTIFY textsChanged)
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY textsChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY textsChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY mutedChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY fullScreenChanged)
public:
    explicit PlayerViewModel(QObject* parent = nullptr);
    ~PlayerViewModel() override;

    [[nodiscard]] OrvelleLocalApp* app() const { return shell; }
    void setApp(OrvelleLocalApp* app);
    [[nodiscard]] PlaybackSession* session() const { return playback.get(); }
    [[nodiscard]] MpvPlayer* player() const { return mpv.get(); }
    [[nodiscard]] QString positionText() const;
    [[nodiscard]] QString durationText() const;
    [[nodiscard]] QString rateText() const;
    [[nodiscard]] QString queuePosition() const;
    [[nodiscard]] bool hasPrevious() const;
    [[nodiscard]] bool hasNext() const;
    // The time under a point of the scrubber.
    Q_INVOKABLE double secondsAt(double x, double width) const;
    // Closes the player: progress is recorded, the library shows again.
    Q_INVOKABLE void close();
    // Silences the lesson, or gives it back the volume it had.
    Q_INVOKABLE void toggleMute();
    [[nodiscard]] bool muted() const { return silencedFrom.has_value(); }
    // The window of `item` in full screen, or back as it was; the player gives it back when it closes.
    Q_INVOKABLE void setFullScreen(QQuickItem* item, bool on);
    [[nodiscard]] bool fullScreen() const { return fullWindow != nullptr; }

    // What the desktop's media controls show, with the lesson's poster once it is found.
    [[nodiscard]] NowPlayingInfo nowPlaying() const;
    [[nodiscard]] const std::optional<Artwork>& artwork() const { return poster; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void appChanged();
    void textsChanged();
    void mutedChanged();
    void fullScreenChanged();
    void artworkChanged();

private:
    void start();
    void connectRemote();
    void refreshNowPlaying();
    void findArtwork();
    void shutDown();

    OrvelleLocalApp* shell = nullptr;
    std::unique_ptr<MpvPlayer> mpv;
    std::unique_ptr<PlaybackSession> playback;
    std::unique_ptr<RemoteControls> remote;
    std::optional<Artwork> poster;
    quint64 posterSearch = 0;
    bool complete = false;
    std::optional<double> silencedFrom;
    QPointer<QQuickWindow> fullWindow;
    QWindow::Visibility before = QWindow::Windowed;
};

} // namespace orvelle
