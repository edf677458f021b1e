// A lesson cast to a real media renderer on the network (gmediarender with clocked fake sinks,
// found by SSDP) and taken back: the renderer plays it from where it was, the player and the
// desktop's media controls drive it, the progress is recorded, the next lesson follows on the
// renderer, and "This computer" resumes here at the renderer's second. The lesson server serves
// the renderer's range requests and nothing else. Run by CTest in a private network
// (support/with-network.sh) under dbus-run-session and xvfb-run.
#include "app/OrvelleLocalApp.h"
#include "playback/CastControl.h"
#include "playback/PlayerCoordinator.h"
#include "playback/ProgressStore.h"
#include "PlayerHarness.h"
#include "screens/MpvPlayer.h"
#include "screens/MpvVideoItem.h"
#include "screens/PlayerViewModel.h"
#include "support/MediaRenderer.h"
#include "support/SessionBus.h"
#include "support/Wait.h"
#include "TestLessons.h"

#include <QCoreApplication>
#include <QMutex>
#include <QProcess>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>

using namespace orvelle;
using orvelle::testing::MediaRenderer;
using orvelle::testing::runClient;
using orvelle::testing::waitUntil;

namespace {

// What the lesson server said of the cast's requests.
QMutex heardLock;
QStringList heard;
QtMessageHandler previous = nullptr;

void listen(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("lesson server: cast"))) {
        QMutexLocker locker(&heardLock);
        heard << message;
    }
    if (previous)
        previous(type, context, message);
}

QStringList castLog()
{
    QMutexLocker locker(&heardLock);
    return heard;
}

// The status a plain HTTP client gets for `url`.
QString statusOf(const QString& url)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-w"),
                                        QStringLiteral("%{http_code}"), QStringLiteral("--max-time"), QStringLiteral("5"), url});
    curl.waitForFinished(10000);
    return QString::fromUtf8(curl.readAllStandardOutput());
}

class Cast : public ::testing::Test, protected orvelle::testing::PlayerHarness
{
protected:
    void SetUp() override
    {
        one = orvelle::testing::makeLesson(dir.filePath(QStringLiteral("01 - Cast One 180p.ts")), 60, QStringLiteral("c1"));
        two = orvelle::testing::makeLesson(dir.filePath(QStringLiteral("02 - Cast Two 180p.ts")), 20, QStringLiteral("c2"));
        if (!QFileInfo::exists(one.url) || !QFileInfo::exists(two.url))
            GTEST_SKIP() << "ffmpeg could not make the lessons";
        previous = qInstallMessageHandler(listen);
        showWindow();
    }
    void TearDown() override
    {
        vm.reset();
        qInstallMessageHandler(previous);
    }
    PlaybackSession& open(const Lesson& lesson) { return openPlayer(lesson, {one, two}); }
    // The renderer's row in the output menu, once it answered.
    QString rendererId(const QString& name)
    {
        for (const QVariant& row : vm->renderers()) {
            if (row.toMap().value(QStringLiteral("name")).toString() == name)
                return row.toMap().value(QStringLiteral("id")).toString();
        }
        return {};
    }
    // Starts `tv` as "{label} {pid}" and opens the player on the first lesson, playing; why not
    // where it cannot run here.
    QString begin(MediaRenderer& tv, const QString& label, const QStringList& extra = {})
    {
        if (const QString why = tv.start(QStringLiteral("%1 %2").arg(label).arg(QCoreApplication::applicationPid()), extra); !why.isEmpty())
            return why;
        PlaybackSession& session = open(one);
        if (!waitUntil([&] { return session.position() > 1; }, 20000))
            return QStringLiteral("the lesson did not play here: ") + session.failure();
        return {};
    }
    // Opens the output menu and picks `tv` once it answered.
    bool castTo(const MediaRenderer& tv)
    {
        vm->openOutputs();
        if (!waitUntil([&] { return !rendererId(tv.name).isEmpty(); }, 15000))
            return false;
        vm->castTo(rendererId(tv.name));
        return true;
    }
    QString playerctl(const QStringList& arguments)
    {
        return runClient(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=OrvelleLocal")} + arguments);
    }

    QTemporaryDir dir;
    Lesson one, two;
};

} // namespace

TEST_F(Cast, ALessonPlaysOnARendererAndComesBackWhereItWas)
{
    MediaRenderer tv;
    if (const QString why = begin(tv, QStringLiteral("Orvelle Test TV")); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString& name = tv.name;
    PlaybackSession& session = *vm->session();
    session.seek(12);
    ASSERT_TRUE(waitUntil([&] { return std::abs(session.position() - 12) < 1 && vm->player()->currentTime() > 12; }, 10000));

    // The menu looks, says so, and lists the renderer as it answers.
    vm->openOutputs();
    EXPECT_EQ(vm->lookingText(), QStringLiteral("Looking for TVs\u2026"));
    ASSERT_TRUE(waitUntil([&] { return !rendererId(name).isEmpty(); }, 15000)) << "the renderer never answered";
    EXPECT_TRUE(vm->lookingText().isEmpty());
    EXPECT_FALSE(vm->soundOutputs().isEmpty());

    // Cast: the renderer plays from where the lesson was, and the player here lets go of it.
    const double before = session.position();
    vm->castTo(rendererId(name));
    ASSERT_TRUE(waitUntil([&] { return vm->castText() == CastControl::playingOnText(name); }, 10000))
        << vm->castText().toStdString() << " / " << vm->castNotice().toStdString();
    ASSERT_TRUE(waitUntil([&] { return tv.state() == QLatin1String("PLAYING"); }, 15000)) << tv.state().toStdString();
    // It starts from 0, and the seek to the lesson's second follows (to the key frame before it).
    EXPECT_TRUE(waitUntil([&] { return std::abs(tv.position().value_or(0) - before) < 3; }, 10000)) << "it starts where the lesson was";
    EXPECT_EQ(vm->player()->status(), MediaPlayer::Status::Paused);
    EXPECT_FALSE(vm->canChangeRate()) << "gmediarender plays at 1x only";
    const QString uri = tv.uri();
    EXPECT_TRUE(uri.startsWith(QStringLiteral("http://%1:").arg(tv.address))) << uri.toStdString();
    const QString described = tv.metadata();
    EXPECT_TRUE(described.contains(QLatin1String("<dc:title>Cast One</dc:title>"))) << described.toStdString();
    // Its poster, a frame of the lesson, is served to it as well.
    const QRegularExpression art(QStringLiteral("<upnp:albumArtURI[^>]*>([^<]+)</upnp:albumArtURI>"));
    ASSERT_TRUE(art.match(described).hasMatch()) << described.toStdString();
    EXPECT_EQ(statusOf(art.match(described).captured(1)), QStringLiteral("200"));

    // Its playhead advances in real time, and the session shows it (once the seek has settled).
    waitUntil([] { return false; }, 1500);
    const double a = tv.position().value_or(-1);
    waitUntil([] { return false; }, 2000);
    const double b = tv.position().value_or(-1);
    EXPECT_GE(b - a, 1.0);
    EXPECT_LE(b - a, 3.5);
    EXPECT_TRUE(waitUntil([&] { return std::abs(session.position() - tv.position().value_or(-9)) < 1.6; }, 5000));

    // The lesson server answers the renderer's ranges, and no one without the secret or for
    // another file.
    EXPECT_TRUE(castLog().join(u'\n').contains(QRegularExpression(QStringLiteral("cast GET \\w+ bytes \\d+-"))))
        << castLog().join(u'\n').toStdString();
    const QString secret = QUrl(uri).path().section(QLatin1Char('/'), 1, 1);
    EXPECT_EQ(statusOf(QString(uri).replace(secret, QString(secret.size(), QLatin1Char('0')))), QStringLiteral("404"));
    EXPECT_EQ(statusOf(QString(uri).replace(QUrl(uri).path().section(QLatin1Char('/'), 3, 3), QStringLiteral("0123456789abcdef"))),
              QStringLiteral("404"));
    EXPECT_EQ(statusOf(uri), QStringLiteral("200"));

    // Pause and play from the player, then from the media controls.
    session.togglePlay();
    EXPECT_TRUE(waitUntil([&] { return tv.state() == QLatin1String("PAUSED_PLAYBACK"); }, 5000)) << tv.state().toStdString();
    if (!QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty()) {
        EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("title")}), QStringLiteral("Cast One"));
        playerctl({QStringLiteral("play-pause")});
        EXPECT_TRUE(waitUntil([&] { return tv.state() == QLatin1String("PLAYING"); }, 5000)) << tv.state().toStdString();
        playerctl({QStringLiteral("position"), QStringLiteral("40")});
    } else {
        session.togglePlay();
        session.seek(40);
    }
    EXPECT_TRUE(waitUntil([&] { return std::abs(tv.position().value_or(0) - 41) < 2; }, 8000)) << tv.position().value_or(-1);

    // The volume goes to the TV.
    vm->setVolume(0.4);
    EXPECT_TRUE(waitUntil([&] { return tv.volume() == 40; }, 5000)) << tv.volume().value_or(-1);

    // What it plays there is recorded as it would be here.
    EXPECT_TRUE(waitUntil([&] { return app.progress()->entries().value(one.progressKey()).position > 38; }, 8000));

    // The end of the lesson on the renderer starts the next one there.
    session.seek(57);
    ASSERT_TRUE(waitUntil([&] { return session.current() && session.current()->id == two.id; }, 15000));
    EXPECT_TRUE(
        waitUntil([&] { return tv.metadata().contains(QLatin1String("Cast Two")) && tv.state() == QLatin1String("PLAYING"); }, 10000));
    EXPECT_GT(app.progress()->entries().value(one.progressKey()).position, 55) << "the first lesson counts as watched";
    EXPECT_TRUE(waitUntil([&] { return tv.position().value_or(0) > 3; }, 10000));

    // "This computer": the lesson comes back at the renderer's second and plays on here.
    const double there = tv.position().value_or(0);
    vm->chooseSoundOutput(QStringLiteral("auto"));
    EXPECT_FALSE(vm->casting());
    MpvPlayer& here = *vm->player();
    ASSERT_TRUE(waitUntil([&] { return here.status() == MediaPlayer::Status::Playing && here.currentTime() >= there - 0.5; }, 15000));
    EXPECT_LT(here.currentTime(), there + 3);
    EXPECT_TRUE(waitUntil([&] { return tv.state() == QLatin1String("STOPPED"); }, 5000)) << tv.state().toStdString();
    EXPECT_EQ(statusOf(uri), QStringLiteral("000")) << "nothing listens on the network once the cast ends";
}

// A renderer that does not play transport streams is offered an MP4 copy made without
// re-encoding, and plays that.
TEST_F(Cast, ATvWithoutTransportStreamsPlaysAnMp4Copy)
{
    MediaRenderer tv;
    if (const QString why = begin(tv, QStringLiteral("Orvelle MP4 TV"), {QStringLiteral("--mime-filter"), QStringLiteral("-video/mpegts")});
        !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString& name = tv.name;
    ASSERT_TRUE(castTo(tv));
    ASSERT_TRUE(waitUntil([&] { return vm->copyOffered(); }, 10000)) << vm->castNotice().toStdString();
    EXPECT_EQ(vm->castNotice(), CastControl::needsMp4Text(name));
    vm->makeCastCopy();
    ASSERT_TRUE(waitUntil([&] { return vm->castText() == CastControl::playingOnText(name); }, 30000)) << vm->castNotice().toStdString();
    EXPECT_TRUE(waitUntil([&] { return tv.state() == QLatin1String("PLAYING"); }, 15000)) << tv.state().toStdString();
    EXPECT_TRUE(tv.uri().endsWith(QLatin1String("/lesson.mp4"))) << tv.uri().toStdString();
    EXPECT_TRUE(waitUntil([&] { return tv.position().value_or(0) > 1; }, 10000));
    vm->chooseSoundOutput(QStringLiteral("auto"));
    EXPECT_FALSE(vm->casting());
}

// A TV switched off mid-lesson: the lesson comes back here at the second it was at, with the
// sentence that says so.
TEST_F(Cast, ATvThatGoesAwayHandsTheLessonBack)
{
    MediaRenderer tv;
    if (const QString why = begin(tv, QStringLiteral("Orvelle Gone TV")); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    PlaybackSession& session = *vm->session();
    ASSERT_TRUE(castTo(tv));
    ASSERT_TRUE(waitUntil([&] { return tv.state() == QLatin1String("PLAYING") && tv.position().value_or(0) > 3; }, 15000));
    tv.kill();
    ASSERT_TRUE(waitUntil([&] { return !vm->casting(); }, 10000)) << "the cast never noticed";
    const double at = session.position();
    EXPECT_GE(at, 3) << "where the TV was";
    EXPECT_EQ(vm->castNotice(), CastControl::goneText(tv.name));
    MpvPlayer& here = *vm->player();
    EXPECT_TRUE(waitUntil([&] { return here.status() == MediaPlayer::Status::Playing && std::abs(here.currentTime() - at) < 2.5; }, 15000))
        << here.currentTime() << " against " << at;
}
