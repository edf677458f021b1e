#pragma once

#include "platform/MpvPlayer.h"
#include "playback/PlaybackSession.h"

#include <QObject>
#include <QQmlParserStatus>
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

    void classBegin() override {}
    void componentComplete() override;

signals:
    void appChanged();
    void textsChanged();

private:
    void start();

    OrvelleLocalApp* shell = nullptr;
    std::unique_ptr<MpvPlayer> mpv;
    std::unique_ptr<PlaybackSession> playback;
    bool complete = false;
};

} // namespace orvelle
