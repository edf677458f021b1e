// The libmpv player on real lessons (no picture, no sound card): what the playback session relies
// on — the playhead moves, starts and seeks land where asked, the end and failures are told.
#include "screens/MpvPlayer.h"
#include "media/LessonMedia.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::TempDir;
using orvelle::testing::waitUntil;

namespace {

const QString longLesson = QStringLiteral(ORVELLE_FIXTURES "/media/long.ts"); // 32 s, H.264 + AAC

MpvPlayer::Options checks()
{
    return {.video = false, .audio = QStringLiteral("null")};
}

} // namespace

TEST(MpvPlayer, PlaysFromWhereItIsToldAndReportsItsDuration)
{
    MpvPlayer player(checks());
    EXPECT_EQ(player.status(), MediaPlayer::Status::Paused);
    player.load(QUrl::fromLocalFile(longLesson), 10);
    ASSERT_TRUE(waitUntil([&] { return player.duration().has_value(); }, 10000));
    EXPECT_NEAR(*player.duration(), 32.0, 0.5);
    EXPECT_NEAR(player.currentTime(), 10.0, 0.5) << "the start is exact";
    EXPECT_EQ(player.status(), MediaPlayer::Status::Paused);

    player.play();
    EXPECT_NE(player.status(), MediaPlayer::Status::Paused);
    ASSERT_TRUE(waitUntil([&] { return player.status() == MediaPlayer::Status::Playing && player.currentTime() > 10.3; }, 10000));
    player.pause();
    EXPECT_EQ(player.status(), MediaPlayer::Status::Paused);

    player.setRate(1.5);
    EXPECT_EQ(player.rate(), 1.5);
    player.setVolume(0.5);
    EXPECT_EQ(player.volume(), 0.5);
}

// Through the lesson server's playlist, as the app plays transport streams: an exact seek lands
// within half a second of its target, and the playhead does not go back once there.
TEST(MpvPlayer, SeeksExactlyThroughTheLessonServer)
{
    const auto playlist = LessonMedia::stream(longLesson, 0);
    ASSERT_TRUE(playlist);
    MpvPlayer player(checks());
    player.load(QUrl(*playlist), 0);
    ASSERT_TRUE(waitUntil([&] { return player.duration().has_value(); }, 10000));
    player.seek(20);
    player.play();
    QList<double> seen;
    QObject::connect(&player, &MediaPlayer::timeChanged, [&] { seen << player.currentTime(); });
    ASSERT_TRUE(waitUntil([&] { return player.status() == MediaPlayer::Status::Playing && player.currentTime() > 20.2; }, 10000));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_GE(seen.first(), 20.0 - 0.01);
    EXPECT_LE(seen.first(), 20.5);
    for (qsizetype i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]) << "the playhead went back at " << i;
}

// A seek asked for while the lesson is still opening (a step to the next lesson, then a key at
// once) lands where asked once the file is open: it is neither lost nor undone by the start.
TEST(MpvPlayer, ASeekWhileOpeningLandsOnceTheFileIsOpen)
{
    for (const int afterMs : {0, 20, 60}) {
        MpvPlayer player(checks());
        player.load(QUrl::fromLocalFile(longLesson), 4);
        player.play();
        QElapsedTimer since;
        since.start();
        waitUntil([&] { return since.elapsed() >= afterMs; }, afterMs + 1000);
        player.seek(20);
        ASSERT_TRUE(waitUntil([&] { return player.status() == MediaPlayer::Status::Playing && player.currentTime() > 20.2; }, 10000))
            << "after " << afterMs << " ms the playhead is at " << player.currentTime();
        EXPECT_LT(player.currentTime(), 22) << afterMs;
    }
}

TEST(MpvPlayer, TellsTheEndOnceAndPlaysAgainFromTheStart)
{
    MpvPlayer player(checks());
    QSignalSpy ended(&player, &MediaPlayer::ended);
    player.load(QUrl::fromLocalFile(longLesson), 31);
    player.play();
    ASSERT_TRUE(waitUntil([&] { return ended.size() > 0; }, 10000));
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(player.status(), MediaPlayer::Status::Paused) << "the last frame stays";

    player.play();
    ASSERT_TRUE(waitUntil([&] { return player.status() == MediaPlayer::Status::Playing; }, 10000));
    EXPECT_LT(player.currentTime(), 5.0);
    EXPECT_EQ(ended.size(), 1);
}

// Files that do not play: the player says so, with its reason, and never plays.
TEST(MpvPlayer, AFileThatDoesNotPlayFails)
{
    TempDir dir;
    const QString notVideo = dir.write(QStringLiteral("notes.ts"), QByteArray(4096, 'x'));
    for (const QString& file : {notVideo, dir / QStringLiteral("missing.mp4")}) {
        MpvPlayer player(checks());
        QSignalSpy failed(&player, &MediaPlayer::failed);
        player.load(QUrl::fromLocalFile(file), 0);
        player.play();
        ASSERT_TRUE(waitUntil([&] { return failed.size() > 0; }, 10000)) << file.toStdString();
        EXPECT_FALSE(failed.first().first().toString().isEmpty());
        EXPECT_NE(player.status(), MediaPlayer::Status::Playing);
    }
}

namespace {

// A sound server of the test's own with two outputs that play into nothing.
struct SoundServer
{
    TempDir dir;
    QProcess server;
    QString socket = dir / QStringLiteral("pulse.sock");

    bool start()
    {
        const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (pulseaudio.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("HOME"), dir.path());
        server.setProcessEnvironment(env);
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(pulseaudio, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                                  QStringLiteral("--disallow-exit"), QStringLiteral("--log-level=error"),
                                  QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket,
                                  QStringLiteral("--load=module-null-sink sink_name=desk sink_properties=device.description=Desk-Speakers"),
                                  QStringLiteral("--load=module-null-sink sink_name=headset sink_properties=device.description=Headset")});
        return server.waitForStarted() && waitUntil([&] { return QFileInfo::exists(socket); }, 10000);
    }
    // The output each stream plays on, by name.
    QStringList streamsOn() const
    {
        QProcess pactl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
        pactl.setProcessEnvironment(env);
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
        pactl.waitForFinished();
        QStringList sinks;
        for (const QString& line : QString::fromUtf8(pactl.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            sinks << line.section(QLatin1Char('\t'), 1, 1); // the output's index
        return sinks;
    }
    ~SoundServer()
    {
        server.terminate();
        server.waitForFinished(5000);
    }
};

} // namespace

// The sound outputs the system offers are listed, and the one chosen takes the lesson's sound.
TEST(MpvPlayer, ListsTheSoundOutputsAndPlaysOnTheChosenOne)
{
    SoundServer sound;
    if (!sound.start())
        GTEST_SKIP() << "no PulseAudio server here";
    // mpv's sound outputs read the server's address whenever they list or open outputs.
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + sound.socket).toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("PULSE_SERVER"); });
    MpvPlayer player(MpvPlayer::Options{.video = false, .audio = QStringLiteral("pulse")});
    player.watchAudioDevices();
    const MpvPlayer::AudioDevice headset{QStringLiteral("pulse/headset"), QStringLiteral("Headset")};
    ASSERT_TRUE(waitUntil([&] { return player.audioDevices().contains(headset); }, 10000)) << [&] {
        std::string listed;
        for (const auto& d : player.audioDevices())
            listed += d.name.toStdString() + " (" + d.description.toStdString() + ") ";
        return listed;
    }();
    EXPECT_EQ(player.audioDevices().first().name, QStringLiteral("auto"));
    EXPECT_TRUE(player.audioDevices().contains(MpvPlayer::AudioDevice{QStringLiteral("pulse/desk"), QStringLiteral("Desk-Speakers")}));

    player.load(QUrl::fromLocalFile(longLesson), 0);
    player.play();
    // The system's choice first: the first output (index 0).
    ASSERT_TRUE(waitUntil([&] { return sound.streamsOn() == QStringList{QStringLiteral("0")}; }, 10000))
        << sound.streamsOn().join(u',').toStdString();
    QSignalSpy told(&player, &MpvPlayer::audioDevicesChanged);
    player.setAudioDevice(headset.name);
    EXPECT_TRUE(waitUntil([&] { return player.audioDevice() == headset.name; }, 5000));
    EXPECT_TRUE(waitUntil([&] { return sound.streamsOn() == QStringList{QStringLiteral("1")}; }, 10000))
        << sound.streamsOn().join(u',').toStdString();
    EXPECT_GE(told.count(), 1);
}
