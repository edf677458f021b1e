// The media controls as the desktop sees them: a private session bus, and playerctl and
// dbus-send as the clients.
#include "playback/RemoteControls.h"
#include "FakePlayer.h"
#include "platform/SystemVolume.h"
#include "support/SessionBus.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <limits>

using namespace orvelle;
using orvelle::testing::FakePlayer;
using orvelle::testing::runClient;
using orvelle::testing::SeekListener;
using orvelle::testing::waitUntil;

namespace {

// Addresses this player by name, so another player on the bus cannot answer in its place, and
// returns what the client prints.
QString playerctl(const QStringList& arguments)
{
    return runClient(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=OrvelleLocal")} + arguments);
}

// What a client hears of the Player interface's properties.
class Listener : public QObject
{
    Q_OBJECT
public:
    QList<QVariantMap> heard;
public slots:
    void changed(const QString& interface, const QVariantMap& properties, const QStringList&)
    {
        if (interface == QLatin1String("org.mpris.MediaPlayer2.Player"))
            heard << properties;
    }
};

// A property of the Player interface as dbus-send prints it.
QString property(const QString& name)
{
    return runClient(QStringLiteral("dbus-send"),
                     {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=") + Mpris::busName,
                      Mpris::objectPath, QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                      QStringLiteral("string:org.mpris.MediaPlayer2.Player"), QStringLiteral("string:") + name});
}

class RemoteControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!orvelle::testing::privateSessionBus())
            GTEST_SKIP() << "no dbus-daemon here";
        if (QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty())
            GTEST_SKIP() << "no playerctl here";
        remote.emplace(center);
        remote->onPlay = [this] { calls << QStringLiteral("play"); };
        remote->onPause = [this] { calls << QStringLiteral("pause"); };
        remote->onToggle = [this] { calls << QStringLiteral("toggle"); };
        remote->onSkip = [this](double s) { calls << QStringLiteral("skip %1").arg(s); };
        remote->onSeek = [this](double s) { calls << QStringLiteral("seek %1").arg(s); };
        remote->onNext = [this] { calls << QStringLiteral("next"); };
        remote->onPrevious = [this] { calls << QStringLiteral("previous"); };
        remote->onRate = [this](double r) { calls << QStringLiteral("rate %1").arg(r); };
        remote->onStop = [this] { calls << QStringLiteral("stop"); };
    }
    // Waits for the handlers to have been called `count` times in all.
    bool called(qsizetype count)
    {
        return waitUntil([&] { return calls.size() >= count; }, 5000);
    }

    NowPlayingInfo info{.id = QStringLiteral("lesson-1"),
                        .title = QStringLiteral("Forms, part 1"),
                        .artist = QStringLiteral("Forward"),
                        .album = QStringLiteral("1080p"),
                        .duration = 300,
                        .position = 42,
                        .rate = 1.5,
                        .playing = true};
    // Declared before `remote`, which is built from it, so it is destroyed after it.
    Mpris center;
    std::optional<RemoteControls> remote;
    QStringList calls;
};

} // namespace

TEST_F(RemoteControlsTest, PublishesTheLessonToClients)
{
    orvelle::testing::TempDir folder;
    const QString art = folder.path() + QStringLiteral("/poster.jpg");
    remote->connect();
    remote->show(info, Artwork{art, QSize(600, 338)});
    EXPECT_TRUE(runClient(QStringLiteral("playerctl"), {QStringLiteral("--list-all")})
                    .split(QLatin1Char('\n'))
                    .contains(QStringLiteral("OrvelleLocal")));
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("--format"),
                         QStringLiteral("{{title}}|{{artist}}|{{album}}|{{mpris:length}}|{{mpris:artUrl}}")}),
              QStringLiteral("Forms, part 1|Forward|1080p|300000000|file://") + art);
    EXPECT_EQ(playerctl({QStringLiteral("status")}), QStringLiteral("Playing"));
    EXPECT_NEAR(playerctl({QStringLiteral("position")}).toDouble(), 42, 0.001);

    // Edge values: no position below 0 or unknown, no length unless known, no album when empty,
    // an empty role as an empty artist, no 0x0 picture.
    for (double position : {std::numeric_limits<double>::quiet_NaN(), -3.0}) {
        info.position = position;
        info.duration = std::numeric_limits<double>::infinity();
        info.album = QString();
        info.artist = QString();
        info.playing = false;
        remote->show(info, Artwork{art, QSize(0, 0)});
        EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("--format"),
                             QStringLiteral("{{title}}|{{artist}}|{{album}}|{{mpris:length}}|{{mpris:artUrl}}")}),
                  QStringLiteral("Forms, part 1||||"));
        EXPECT_NEAR(playerctl({QStringLiteral("position")}).toDouble(), 0, 0.001);
        EXPECT_EQ(playerctl({QStringLiteral("status")}), QStringLiteral("Paused"));
    }
    EXPECT_TRUE(property(QStringLiteral("Metadata")).contains(QStringLiteral("xesam:artist")));
    EXPECT_FALSE(property(QStringLiteral("Metadata")).contains(QStringLiteral("mpris:length")));

    info.stopped = true; // after a Stop, until it plays
    remote->show(info);
    EXPECT_EQ(playerctl({QStringLiteral("status")}), QStringLiteral("Stopped"));
}

// Each client command reaches its handler; a seek moves by what the client asks (from 42 s of a
// 300 s lesson), past the end to the next lesson; a position applies to the lesson it names.
TEST_F(RemoteControlsTest, CommandsReachTheirHandlers)
{
    remote->canStepBack = true;
    remote->canStepForward = true;
    remote->connect();
    remote->show(info);
    const QList<std::pair<QStringList, QString>> cases{
        {{QStringLiteral("play")}, QStringLiteral("play")},
        {{QStringLiteral("pause")}, QStringLiteral("pause")},
        {{QStringLiteral("play-pause")}, QStringLiteral("toggle")},
        {{QStringLiteral("stop")}, QStringLiteral("stop")},
        {{QStringLiteral("position"), QStringLiteral("15+")}, QStringLiteral("seek 57")},
        {{QStringLiteral("position"), QStringLiteral("60-")}, QStringLiteral("seek 0")},
        {{QStringLiteral("position"), QStringLiteral("258+")}, QStringLiteral("next")},
        {{QStringLiteral("position"), QStringLiteral("30")}, QStringLiteral("seek 30")},
        {{QStringLiteral("next")}, QStringLiteral("next")},
        {{QStringLiteral("previous")}, QStringLiteral("previous")},
    };
    for (const auto& [arguments, handled] : cases) {
        calls.clear();
        playerctl(arguments);
        ASSERT_TRUE(called(1)) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(calls, QStringList{handled}) << arguments.join(QLatin1Char(' ')).toStdString();
    }

    // A position for another track, or past the end, is ignored.
    calls.clear();
    runClient(QStringLiteral("dbus-send"),
              {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=") + Mpris::busName, Mpris::objectPath,
               QStringLiteral("org.mpris.MediaPlayer2.Player.SetPosition"),
               QStringLiteral("objpath:") + NowPlayingInfo::trackId(QStringLiteral("lesson-2")), QStringLiteral("int64:30000000")});
    playerctl({QStringLiteral("position"), QStringLiteral("301")});
    playerctl({QStringLiteral("play")});
    ASSERT_TRUE(called(1));
    EXPECT_EQ(calls, QStringList{QStringLiteral("play")});
}

// Next is disabled on the last lesson and previous on the first, though both handlers are set.
TEST_F(RemoteControlsTest, StepsFollowTheQueueEnds)
{
    remote->canStepBack = false;
    remote->canStepForward = true;
    remote->connect();
    remote->show(info);
    // dbus-send prints the value at the end of its reply, after a header, so only the ending is
    // compared.
    EXPECT_TRUE(property(QStringLiteral("CanGoNext")).endsWith(QStringLiteral("boolean true")));
    EXPECT_TRUE(property(QStringLiteral("CanGoPrevious")).endsWith(QStringLiteral("boolean false")));
    remote->canStepBack = true;
    remote->canStepForward = false;
    // The flags are plain values; showing the lesson again is what brings their change to the
    // clients.
    remote->show(info);
    EXPECT_TRUE(property(QStringLiteral("CanGoNext")).endsWith(QStringLiteral("boolean false")));
    // Next is disabled by now. The previous sent after it shows that commands still arrive, and
    // processEvents gives a late next the chance to appear in the log.
    playerctl({QStringLiteral("next")});
    playerctl({QStringLiteral("previous")});
    ASSERT_TRUE(called(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, QStringList{QStringLiteral("previous")});
}

// A handler is read when the command runs: one emptied in between is not called.
TEST_F(RemoteControlsTest, EmptiedHandlersAreNotCalled)
{
    remote->connect();
    remote->show(info);
    // invoke does not run the handler at once: onToggle is emptied before events are processed, so
    // the toggle finds nothing to call and only play is logged.
    center.invoke(Mpris::Command::Toggle);
    remote->onToggle = {};
    center.invoke(Mpris::Command::Play);
    ASSERT_TRUE(called(1));
    EXPECT_EQ(calls, QStringList{QStringLiteral("play")});
}

// Closing the player clears what is shown, reports stopped and takes the player off the bus.
TEST_F(RemoteControlsTest, DetachLeavesTheBus)
{
    remote->connect();
    remote->show(info);
    ASSERT_TRUE(QDBusConnection::sessionBus().interface()->isServiceRegistered(Mpris::busName));
    remote->detach();
    EXPECT_EQ(center.playbackStatus(), QStringLiteral("Stopped"));
    EXPECT_TRUE(center.metadata().isEmpty());
    EXPECT_FALSE(remote->onPlay);
    EXPECT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(Mpris::busName));
    EXPECT_FALSE(runClient(QStringLiteral("playerctl"), {QStringLiteral("--list-all")}).contains(QStringLiteral("OrvelleLocal")));
    remote->detach(); // a second detach does nothing
    // A detached object can go back on the bus, but its onPlay was emptied by detach and would
    // have to be set again.
    remote->connect();
    EXPECT_TRUE(QDBusConnection::sessionBus().interface()->isServiceRegistered(Mpris::busName));
}

// A second player on the bus takes a name of its own.
TEST_F(RemoteControlsTest, ASecondPlayerTakesAnInstanceName)
{
    // A bus name belongs to one connection, so a second connection is needed to hold it before the
    // controls ask for it.
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other-player"));
    ASSERT_TRUE(other.registerService(Mpris::busName));
    remote->connect();
    EXPECT_EQ(center.serviceName(), Mpris::busName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid()));
    remote->detach();
    QDBusConnection::disconnectFromBus(QStringLiteral("other-player"));
}

// The output volume is the player's, clamped; with no player nothing happens.
// Rate is writable within its minimum and maximum (0 pauses); a volume changed on the player's
// side is signalled once.
TEST_F(RemoteControlsTest, ClientsSetTheRateAndHearTheVolume)
{
    FakePlayer player;
    SystemVolume::attach(&player);
    remote->connect();
    remote->show(info);
    Listener listener;
    ASSERT_TRUE(QDBusConnection::sessionBus().connect(QString(), Mpris::objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("PropertiesChanged"), &listener,
                                                      SLOT(changed(QString, QVariantMap, QStringList))));
    for (const auto& [asked, handled] : {std::pair{"1.6", "rate 1.6"}, {"5", "rate 2"}, {"0", "pause"}}) {
        calls.clear();
        runClient(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=") + Mpris::busName,
                   Mpris::objectPath, QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                   QStringLiteral("string:org.mpris.MediaPlayer2.Player"), QStringLiteral("string:Rate"),
                   QStringLiteral("variant:double:") + QLatin1String(asked)});
        ASSERT_TRUE(called(1)) << asked;
        EXPECT_EQ(calls, QStringList{QLatin1String(handled)}) << asked;
    }

    player.setVolume(0.3); // a drag or M
    remote->volumeChanged();
    remote->volumeChanged(); // nothing new to tell
    ASSERT_TRUE(waitUntil([&] { return !listener.heard.isEmpty(); }, 5000));
    QCoreApplication::processEvents();
    QList<double> told;
    for (const QVariantMap& properties : std::as_const(listener.heard)) {
        if (properties.contains(QStringLiteral("Volume")))
            told << properties.value(QStringLiteral("Volume")).toDouble();
    }
    EXPECT_EQ(told, QList<double>{0.3});
    EXPECT_TRUE(property(QStringLiteral("Volume")).endsWith(QStringLiteral("double 0.3")));
    SystemVolume::detach(&player);
}

// What another client reads and hears, each with the type MPRIS2 clients expect (dbus-send
// prints each value with its D-Bus type): every property of both interfaces, the metadata's
// entries, and Seeked with the playhead in microseconds after a jump.
TEST_F(RemoteControlsTest, ClientsReadEveryPropertyByItsType)
{
    orvelle::testing::TempDir folder;
    remote->connect();
    remote->show(info, Artwork{folder.path() + QStringLiteral("/poster.jpg"), QSize(600, 338)});
    auto all = [](const QString& interface) {
        return runClient(QStringLiteral("dbus-send"),
                         {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=") + Mpris::busName,
                          Mpris::objectPath, QStringLiteral("org.freedesktop.DBus.Properties.GetAll"),
                          QStringLiteral("string:") + interface})
            .simplified();
    };
    const QString player = all(QStringLiteral("org.mpris.MediaPlayer2.Player"));
    const QString root = all(QStringLiteral("org.mpris.MediaPlayer2"));
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("PlaybackStatus"), QStringLiteral("string \"Playing\"")},
        {QStringLiteral("Rate"), QStringLiteral("double 1.5")},
        {QStringLiteral("MinimumRate"), QStringLiteral("double ")},
        {QStringLiteral("MaximumRate"), QStringLiteral("double ")},
        {QStringLiteral("Volume"), QStringLiteral("double ")},
        {QStringLiteral("Position"), QStringLiteral("int64 42000000")},
        {QStringLiteral("mpris:trackid"), QStringLiteral("object path \"") + NowPlayingInfo::trackId(info.id) + QLatin1Char('"')},
        {QStringLiteral("mpris:length"), QStringLiteral("int64 300000000")},
        {QStringLiteral("mpris:artUrl"), QStringLiteral("string \"file://")},
        {QStringLiteral("xesam:title"), QStringLiteral("string \"Forms, part 1\"")},
        {QStringLiteral("xesam:artist"), QStringLiteral("array [ string \"Forward\" ]")},
        {QStringLiteral("xesam:album"), QStringLiteral("string \"1080p\"")},
        {QStringLiteral("CanGoNext"), QStringLiteral("boolean ")},
        {QStringLiteral("CanGoPrevious"), QStringLiteral("boolean ")},
        {QStringLiteral("CanPlay"), QStringLiteral("boolean true")},
        {QStringLiteral("CanPause"), QStringLiteral("boolean true")},
        {QStringLiteral("CanSeek"), QStringLiteral("boolean true")},
        {QStringLiteral("CanControl"), QStringLiteral("boolean true")},
        {QStringLiteral("Identity"), QStringLiteral("string \"")},
        {QStringLiteral("DesktopEntry"), QStringLiteral("string \"")},
        {QStringLiteral("CanQuit"), QStringLiteral("boolean ")},
        {QStringLiteral("CanRaise"), QStringLiteral("boolean ")},
        {QStringLiteral("HasTrackList"), QStringLiteral("boolean false")},
        {QStringLiteral("SupportedUriSchemes"), QStringLiteral("array [")},
        {QStringLiteral("SupportedMimeTypes"), QStringLiteral("array [")},
    };
    for (const auto& [name, typed] : cases) {
        const QString entry = QStringLiteral("string \"") + name + QStringLiteral("\" variant ") + typed;
        EXPECT_TRUE(player.contains(entry) || root.contains(entry)) << name.toStdString() << " is not " << typed.toStdString();
    }

    // Seeked, heard on a connection of its own.
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("seek-listener"));
    SeekListener listener;
    ASSERT_TRUE(client.connect(QString(), Mpris::objectPath, QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Seeked"),
                               &listener, SLOT(seeked(qlonglong))));
    remote->seeked(57.25);
    remote->seeked(0);
    EXPECT_TRUE(waitUntil([&] { return listener.heard.size() >= 2; }, 5000));
    EXPECT_EQ(listener.heard, (QList<qlonglong>{57250000, 0}));
    QDBusConnection::disconnectFromBus(QStringLiteral("seek-listener"));
}

TEST(SystemVolume, SetsThePlayersVolumeClamped)
{
    FakePlayer player;
    player.level = 0.5;
    SystemVolume::set(0.3);
    EXPECT_EQ(player.level, 0.5);
    SystemVolume::attach(&player);
    for (const auto& [asked, set] : {std::pair{1.7, 1.0}, {-0.2, 0.0}, {0.4, 0.4}}) {
        SystemVolume::set(asked);
        EXPECT_EQ(player.level, set) << asked;
        EXPECT_EQ(SystemVolume::level(), set);
    }
    SystemVolume::detach(&player);
    SystemVolume::set(0.9);
    EXPECT_EQ(player.level, 0.4);
}

#include "RemoteControlsTest.moc"
