#include "Mpris.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace orvelle {

namespace {

// MPRIS carries times as whole microseconds while Mpris works in seconds, so 1.5 s goes out as
// 1500000.
constexpr double microseconds = 1e6;

QDBusConnection bus()
{
    return QDBusConnection::sessionBus();
}

} // namespace

// org.mpris.MediaPlayer2: who the player is.
class MprisRoot : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ uriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ mimeTypes)
public:
    explicit MprisRoot(Mpris* owner) : QDBusAbstractAdaptor(owner), mpris(owner) {}
    [[nodiscard]] bool canQuit() const { return false; }
    [[nodiscard]] bool canRaise() const { return static_cast<bool>(mpris->raise); }
    [[nodiscard]] bool hasTrackList() const { return false; }
    [[nodiscard]] QString identity() const { return QStringLiteral("Orvelle Local"); }
    [[nodiscard]] QString desktopEntry() const { return QStringLiteral("com.quellin.orvellelocal"); }
    [[nodiscard]] QStringList uriSchemes() const { return {QStringLiteral("file")}; }
    [[nodiscard]] QStringList mimeTypes() const
    {
        return {QStringLiteral("video/mp2t"), QStringLiteral("video/mp4"), QStringLiteral("video/quicktime"),
                QStringLiteral("video/x-m4v")};
    }

public slots:
    void Raise()
    {
        // A client may call Raise even when CanRaise is false, and calling an empty std::function
        // would throw.
        if (mpris->raise)
            mpris->raise();
    }
    // Does nothing, in keeping with CanQuit being false; the slot is there because the interface
    // requires the method.
    void Quit() {}

private:
    Mpris* mpris;
};

// org.mpris.MediaPlayer2.Player: the commands and what is playing.
class MprisPlayer : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    using Command = Mpris::Command;
    explicit MprisPlayer(Mpris* owner) : QDBusAbstractAdaptor(owner), mpris(owner) {}
    [[nodiscard]] QString playbackStatus() const { return mpris->playbackStatus(); }
    [[nodiscard]] double rate() const { return mpris->nowPlaying().rate; }
    void setRate(double rate) { mpris->setRate(rate); }
    [[nodiscard]] double minimumRate() const { return Mpris::minimumRate; }
    [[nodiscard]] double maximumRate() const { return Mpris::maximumRate; }
    [[nodiscard]] QVariantMap metadata() const { return mpris->metadata(); }
    [[nodiscard]] double volume() const { return mpris->volume(); }
    void setVolume(double volume) { mpris->setVolume(volume); }
    [[nodiscard]] qlonglong position() const { return std::llround(mpris->position() * microseconds); }
    [[nodiscard]] bool canGoNext() const { return mpris->enabled(Command::Next); }
    [[nodiscard]] bool canGoPrevious() const { return mpris->enabled(Command::Previous); }
    [[nodiscard]] bool canPlay() const { return mpris->enabled(Command::Play); }
    [[nodiscard]] bool canPause() const { return mpris->enabled(Command::Pause); }
    [[nodiscard]] bool canSeek() const { return mpris->enabled(Command::ChangePosition); }
    [[nodiscard]] bool canControl() const { return true; }

public slots:
    void Next() { mpris->invoke(Command::Next); }
    void Previous() { mpris->invoke(Command::Previous); }
    void Pause() { mpris->invoke(Command::Pause); }
    void PlayPause() { mpris->invoke(Command::Toggle); }
    // The player screen stays open at its lesson, paused at its start.
    void Stop() { mpris->invoke(Command::Stop); }
    void Play() { mpris->invoke(Command::Play); }
    void Seek(qlonglong offset) { mpris->seekBy(offset); }
    void SetPosition(const QDBusObjectPath& track, qlonglong position) { mpris->setPosition(track, position); }
    void OpenUri(const QString&) {}

signals:
    // Declared so that it appears in the exported interface; publish() builds and sends the
    // message itself.
    void Seeked(qlonglong position);

private:
    Mpris* mpris;
};

Mpris::Mpris(QObject* parent) : QObject(parent)
{
    // No pointer is kept: as children the adaptors are deleted with this object, and
    // ExportAdaptors finds them there, so they must exist before start() registers it.
    new MprisRoot(this);
    new MprisPlayer(this);
}

Mpris::~Mpris()
{
    stop();
}

Mpris& Mpris::shared()
{
    // The first call should come after the application object exists, because that becomes the
    // parent and deletes the instance at exit. The pointer must not be used after that.
    static auto* const center = new Mpris(QCoreApplication::instance());
    return *center;
}

bool Mpris::start()
{
    if (started())
        return true;
    QDBusConnection connection = bus();
    if (!connection.isConnected())
        return false;
    // The object is exported before a name is claimed, so a client that sees the name appear finds
    // the interfaces already there.
    if (!connection.registerObject(objectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    // A second player of the same app (another user session on the bus, a second instance)
    // takes a name of its own, as MPRIS allows.
    for (const QString& candidate :
         {busName, busName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid())}) {
        if (connection.interface()->isServiceRegistered(candidate))
            continue;
        // The name may be taken between the check above and this call, so the result decides. With
        // process id 4242 the second candidate ends in ".instance4242".
        if (connection.registerService(candidate)) {
            name = candidate;
            return true;
        }
    }
    // Neither name could be had: the export is undone so that a later start() can register the
    // path again.
    connection.unregisterObject(objectPath);
    return false;
}

void Mpris::stop()
{
    if (!started())
        return;
    QDBusConnection connection = bus();
    connection.unregisterService(name);
    connection.unregisterObject(objectPath);
    // Cleared last, since unregistering needs the name; from here started() is false and start()
    // may run again.
    name.clear();
}

void Mpris::setEnabled(Command command, bool on)
{
    // A command that was never set counts as off, so switching it off the first time stores and
    // signals nothing.
    if (enabled(command) == on)
        return;
    commands[command] = on;
    QVariantMap properties;
    switch (command) {
    case Command::Next:
        properties[QStringLiteral("CanGoNext")] = on;
        break;
    case Command::Previous:
        properties[QStringLiteral("CanGoPrevious")] = on;
        break;
    case Command::Play:
        properties[QStringLiteral("CanPlay")] = on;
        break;
    case Command::Pause:
        properties[QStringLiteral("CanPause")] = on;
        break;
    case Command::ChangePosition:
        properties[QStringLiteral("CanSeek")] = on;
        break;
    // Toggle and the two skips have no MPRIS property: their state is stored above, but there is
    // nothing to announce.
    default:
        return;
    }
    changed(QStringLiteral("org.mpris.MediaPlayer2.Player"), properties);
}

bool Mpris::enabled(Command command) const
{
    // Uses find because operator[] would insert an entry and cannot be called on a const map.
    const auto found = commands.find(command);
    return found != commands.end() && found->second;
}

void Mpris::invoke(Command command, double value)
{
    if (enabled(command))
        emit commanded(command, value);
}

// The position is in microseconds. With a length of 60 s, 60000000 is accepted and 60000001
// ignored; a length of 0 means unknown and skips the upper check.
void Mpris::setPosition(const QDBusObjectPath& track, qlonglong position)
{
    // A position meant for another lesson, or outside this one, is ignored.
    if (track.path() != shown.trackId || position < 0 || (shown.length > 0 && position > shown.length * microseconds))
        return;
    invoke(Command::ChangePosition, static_cast<double>(position) / microseconds);
}

void Mpris::seekBy(qlonglong offset)
{
    if (offset == 0)
        return;
    // A player that only skips skips in the offset's direction.
    if (!enabled(Command::ChangePosition)) {
        invoke(offset > 0 ? Command::SkipForward : Command::SkipBackward);
        return;
    }
    // By the offset; before the start is the start, past the end is the next lesson (none: nothing).
    const double target = position() + static_cast<double>(offset) / microseconds;
    if (shown.length > 0 && target >= shown.length)
        invoke(Command::Next);
    else
        invoke(Command::ChangePosition, std::max(0.0, target));
}

double Mpris::position() const
{
    // Without a source the value stands still between calls to publish().
    return positionSource ? positionSource() : shown.position;
}

void Mpris::setVolumeControl(std::function<double()> read, std::function<void(double)> write)
{
    readVolume = std::move(read);
    writeVolume = std::move(write);
}

void Mpris::setVolume(double value)
{
    if (!writeVolume)
        return;
    writeVolume(std::clamp(std::isfinite(value) ? value : 0.0, 0.0, 1.0));
    volumeChanged();
}

void Mpris::volumeChanged()
{
    const double now = volume();
    if (!started() || now == toldVolume)
        return;
    toldVolume = now;
    changed(QStringLiteral("org.mpris.MediaPlayer2.Player"), {{QStringLiteral("Volume"), now}});
}

void Mpris::setRate(double rate)
{
    if (!std::isfinite(rate))
        return;
    if (rate <= 0)
        invoke(Command::Pause); // as MPRIS asks of a rate of 0
    else
        invoke(Command::ChangeRate, std::clamp(rate, minimumRate, maximumRate));
}

QVariantMap Mpris::metadata() const
{
    // An empty path is not a valid D-Bus object path, so without a track the whole map stays
    // empty.
    if (shown.trackId.isEmpty())
        return {};
    QVariantMap data{
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(shown.trackId))},
        {QStringLiteral("xesam:title"), shown.title},
        {QStringLiteral("xesam:artist"), shown.artists},
    };
    if (!shown.album.isEmpty())
        data[QStringLiteral("xesam:album")] = shown.album;
    if (std::isfinite(shown.length) && shown.length > 0)
        data[QStringLiteral("mpris:length")] = static_cast<qlonglong>(std::llround(shown.length * microseconds));
    if (!shown.artUrl.isEmpty())
        data[QStringLiteral("mpris:artUrl")] = shown.artUrl;
    return data;
}

QString Mpris::playbackStatus() const
{
    switch (shown.state) {
    case State::Playing:
        return QStringLiteral("Playing");
    case State::Paused:
        return QStringLiteral("Paused");
    case State::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

// The properties publish() compares. Position is absent because MPRIS does not announce it through
// PropertiesChanged; jumps are told by Seeked instead.
QVariantMap Mpris::playerProperties() const
{
    return {{QStringLiteral("PlaybackStatus"), playbackStatus()},
            {QStringLiteral("Metadata"), metadata()},
            {QStringLiteral("Rate"), shown.rate}};
}

void Mpris::publish(const NowPlaying& now)
{
    const QVariantMap before = playerProperties();
    shown = now;
    QVariantMap properties;
    const QVariantMap after = playerProperties();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            properties.insert(it.key(), it.value());
    if (!properties.isEmpty())
        changed(QStringLiteral("org.mpris.MediaPlayer2.Player"), properties);
}

void Mpris::seeked(double seconds)
{
    if (!started() || !std::isfinite(seconds))
        return;
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Seeked"));
    signal << static_cast<qlonglong>(std::llround(std::max(0.0, seconds) * microseconds));
    bus().send(signal);
}

void Mpris::changed(const QString& interface, const QVariantMap& properties)
{
    if (!started())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The signal's signature needs all three arguments; the last lists properties changed without
    // a value, and is empty because values are sent along.
    signal << interface << properties << QStringList();
    bus().send(signal);
}

} // namespace orvelle

#include "Mpris.moc"

#include "moc_Mpris.cpp"
