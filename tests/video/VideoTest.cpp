// The player in a real window (Xvfb, software OpenGL, mpv's null audio output): libmpv draws the
// lesson's frames into the scene, lessons play through the lesson server, the desktop's media
// controls reach the session, and the mini player takes the picture while the window is away.
// Run by CTest under dbus-run-session and xvfb-run.
#include "app/OrvelleLocalApp.h"
#include "platform/Mpris.h"
#include "platform/WaylandSeat.h"
#include "playback/PlayerCoordinator.h"
#include "playback/ProgressStore.h"
#include "PlayerHarness.h"
#include "screens/MpvPlayer.h"
#include "screens/MpvVideoItem.h"
#include "screens/PlayerViewModel.h"
#include "screens/ScreensEngine.h"
#include "support/SessionBus.h"
#include "support/Wait.h"
#include "support/WaylandDisplay.h"
#include "TestLessons.h"

#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

Q_IMPORT_QML_PLUGIN(OrvelleLocal_ScreensPlugin)

using namespace orvelle;
using orvelle::testing::runClient;
using orvelle::testing::SeekListener;
using orvelle::testing::waitUntil;

namespace {

// How many different colours the middle of a picture holds (a lesson's frame has many; an empty
// scene one).
qsizetype coloursIn(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; y += 2) {
        for (int x = image.width() / 4; x < image.width() * 3 / 4; x += 2)
            colours.insert(image.pixel(x, y));
    }
    return colours.size();
}

} // namespace

TEST(MpvVideo, DrawsTheLessonAndStartsOnlyOnceItCanDraw)
{
    QQuickWindow window;
    window.resize(320, 240);
    window.setColor(Qt::black);
    MpvVideoItem video(window.contentItem());
    video.setSize(QSizeF(320, 240));
    MpvPlayer player({.video = true, .audio = QStringLiteral("null")});
    player.load(QUrl::fromLocalFile(QStringLiteral(ORVELLE_FIXTURES "/media/long.ts")), 5);
    player.play();
    QCoreApplication::processEvents();
    EXPECT_FALSE(player.duration()) << "nothing is loaded before a picture can be drawn";

    video.setPlayer(&player);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return video.frames() > 5 && player.currentTime() > 5.3; }, 20000))
        << video.frames() << " frames, at " << player.currentTime();
    EXPECT_EQ(player.status(), MediaPlayer::Status::Playing);
    EXPECT_GT(coloursIn(window.grabWindow()), 8);
}

namespace {

// Test lessons made with ffmpeg once per run: a 300 s lesson and a 20 s one of the same course.
struct Lessons
{
    QTemporaryDir dir;
    Lesson one;
    Lesson two;
    bool made = false;

    Lessons()
    {
        one = make(QStringLiteral("01 - Long One 180p.ts"), 300, QStringLiteral("a"));
        two = make(QStringLiteral("02 - Short Two 180p.ts"), 20, QStringLiteral("b"));
        made = QFile::exists(one.url) && QFile::exists(two.url);
    }
    Lesson make(const QString& name, int seconds, const QString& id) const
    {
        return orvelle::testing::makeLesson(dir.filePath(name), seconds, id);
    }
    static Lessons& shared()
    {
        static Lessons lessons;
        return lessons;
    }
};

// The app's player as the player screen runs it, drawn into a window of its own.
class PlayerEndToEnd : public ::testing::Test, protected orvelle::testing::PlayerHarness
{
protected:
    void SetUp() override
    {
        if (!Lessons::shared().made)
            GTEST_SKIP() << "ffmpeg could not make the test lessons";
        showWindow();
    }
    void TearDown() override { vm.reset(); }

    // Opens the player on `lesson` with the course as its queue.
    PlaybackSession& open(const Lesson& lesson) { return openPlayer(lesson, {one, two}); }
    // Waits until the player plays at `seconds` or a little after it; false when it plays
    // elsewhere or not at all.
    bool playsFrom(double seconds)
    {
        MpvPlayer& player = *vm->player();
        if (!waitUntil([&] { return player.status() == MediaPlayer::Status::Playing && player.currentTime() >= seconds - 0.5; }, 20000))
            return false;
        return player.currentTime() < seconds + 1.5;
    }
    void close()
    {
        vm->close();
        vm.reset();
    }

    const Lesson& one = Lessons::shared().one;
    const Lesson& two = Lessons::shared().two;
};

} // namespace

// A lesson plays through the lesson server: the playhead advances, a seek lands where it was
// asked and the playhead never jumps back, 1.5x plays at one and a half times the clock, and the
// end of a lesson starts the next one of the queue.
TEST_F(PlayerEndToEnd, PlaysSeeksSpeedsAndFollowsTheQueue)
{
    PlaybackSession& session = open(one);
    ASSERT_TRUE(waitUntil([&] { return session.position() > 1; }, 20000)) << session.failure().toStdString();
    EXPECT_TRUE(session.playing());

    session.seek(150);
    QElapsedTimer since;
    since.start();
    double lowest = 1e9;
    std::optional<double> landed; // the player's first time once it plays again
    while (since.elapsed() < 2500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        lowest = std::min(lowest, session.position());
        if (!landed && vm->player()->status() == MediaPlayer::Status::Playing)
            landed = vm->player()->currentTime();
    }
    EXPECT_GE(lowest, 150 - 0.5) << "the playhead never jumped back";
    ASSERT_TRUE(landed);
    EXPECT_NEAR(*landed, 150, 0.5);

    // Dragging the scrubber: the picture follows to a key frame near the finger, the time shown
    // is the finger's, and the release lands on the exact frame.
    session.scrub(180);
    session.scrub(200.7);
    EXPECT_TRUE(waitUntil([&] { return std::abs(vm->player()->currentTime() - 200.7) < 11; }, 5000))
        << "the picture follows the drag: " << vm->player()->currentTime();
    EXPECT_EQ(session.position(), 200.7);
    session.release();
    EXPECT_TRUE(waitUntil(
        [&] { return vm->player()->status() == MediaPlayer::Status::Playing && std::abs(vm->player()->currentTime() - 200.7) < 0.5; },
        5000))
        << vm->player()->currentTime();

    session.cycleRate();
    session.cycleRate();
    ASSERT_EQ(session.rate(), 1.5);
    waitUntil([] { return false; }, 500); // the new speed settles
    const double from = vm->player()->currentTime();
    since.restart();
    waitUntil([] { return false; }, 4000);
    const double rate = (vm->player()->currentTime() - from) / (since.elapsed() / 1000.0);
    EXPECT_NEAR(rate, 1.5, 0.15);

    session.seek(297);
    ASSERT_TRUE(waitUntil([&] { return session.current()->id == two.id; }, 20000)) << "the next lesson starts at the end";
    EXPECT_TRUE(app.progress()->entries().value(one.progressKey()).completed);
    EXPECT_TRUE(waitUntil([&] { return session.playing() && session.position() > 0.5; }));
    EXPECT_EQ(session.rate(), 1.5) << "the speed stays for the next lesson";
}

// Closing at 60 s and opening again resumes at 60 s; a lesson stopped at 0:04 starts at 0; a file
// that does not play shows the player's failure and leaves the stored progress alone.
TEST_F(PlayerEndToEnd, ResumesWhereTheLessonWasClosed)
{
    PlaybackSession& first = open(one);
    ASSERT_TRUE(playsFrom(0));
    first.seek(60);
    ASSERT_TRUE(playsFrom(60));
    waitUntil([] { return false; }, 300);
    close();
    EXPECT_NEAR(app.progress()->entries().value(one.progressKey()).position, 60, 1.5);

    PlaybackSession& again = open(one);
    EXPECT_NEAR(again.position(), 60, 1.5) << "shown at once";
    ASSERT_TRUE(waitUntil([&] { return vm->player()->status() == MediaPlayer::Status::Playing; }, 20000));
    EXPECT_NEAR(vm->player()->currentTime(), 60.5, 1.5);
    again.seek(4);
    ASSERT_TRUE(playsFrom(4));
    close();
    PlaybackSession& fresh = open(one);
    EXPECT_EQ(fresh.position(), 0);
    ASSERT_TRUE(playsFrom(0));
    close();

    const auto before = app.progress()->entries().value(one.progressKey());
    Lesson broken = one;
    broken.url = Lessons::shared().dir.filePath(QStringLiteral("broken.ts"));
    QFile file(broken.url);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(50'000, 'x'));
    file.close();
    app.player()->play(broken, {broken});
    vm = std::make_unique<PlayerViewModel>();
    vm->setApp(&app);
    vm->componentComplete();
    video.setPlayer(vm->player());
    ASSERT_TRUE(waitUntil([&] { return !vm->session()->failure().isEmpty(); }, 20000));
    close();
    EXPECT_EQ(app.progress()->entries().value(one.progressKey()), before);
}

// A lesson deleted while it plays ends the session cleanly: the player either plays on from what
// it read or tells its failure, and closing it records a sane position.
TEST_F(PlayerEndToEnd, ALessonDeletedWhilePlayingEndsCleanly)
{
    Lesson doomed = one;
    doomed.id = QStringLiteral("doomed");
    doomed.url = Lessons::shared().dir.filePath(QStringLiteral("doomed.ts"));
    QFile::remove(doomed.url);
    ASSERT_TRUE(QFile::copy(one.url, doomed.url));
    app.player()->play(doomed, {doomed});
    vm = std::make_unique<PlayerViewModel>();
    vm->setApp(&app);
    vm->componentComplete();
    video.setPlayer(vm->player());
    PlaybackSession& session = *vm->session();
    ASSERT_TRUE(waitUntil([&] { return session.position() > 1; }, 20000));
    ASSERT_TRUE(QFile::remove(doomed.url));
    session.seek(250); // past what mpv has read ahead
    EXPECT_TRUE(waitUntil([&] { return !session.failure().isEmpty() || session.position() > 251; }, 20000))
        << "status " << static_cast<int>(vm->player()->status()) << " at " << vm->player()->currentTime();
    if (!session.failure().isEmpty()) {
        EXPECT_EQ(session.failure(), PlaybackSession::goneText());
    }
    close();
    const auto kept = app.progress()->entries().value(doomed.progressKey());
    EXPECT_FALSE(kept.completed) << "a lesson cut short is not watched";
    EXPECT_TRUE(std::isfinite(kept.position) && kept.position >= 0);
}

// The desktop's media controls, through playerctl: it lists the player and reads what plays, and
// its commands act on the session; next is refused on the last lesson.
TEST_F(PlayerEndToEnd, MediaControlsActOnTheSession)
{
    if (QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty())
        GTEST_SKIP() << "no playerctl here";
    PlaybackSession& session = open(one);
    ASSERT_TRUE(waitUntil([&] { return session.position() > 0.5; }, 20000));
    auto playerctl = [](const QStringList& arguments) {
        return runClient(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=OrvelleLocal")} + arguments);
    };
    EXPECT_TRUE(runClient(QStringLiteral("playerctl"), {QStringLiteral("--list-all")}).contains(QStringLiteral("OrvelleLocal")));
    EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("--format"), QStringLiteral("{{title}}|{{artist}}|{{album}}")}),
              QStringLiteral("Long One|Forward|")); // a lesson of no course: no album
    EXPECT_GT(playerctl({QStringLiteral("position")}).toDouble(), 0.4);

    playerctl({QStringLiteral("play-pause")});
    EXPECT_TRUE(waitUntil([&] { return !session.playing(); }, 5000));
    EXPECT_EQ(playerctl({QStringLiteral("status")}), QStringLiteral("Paused"));
    playerctl({QStringLiteral("play-pause")});
    EXPECT_TRUE(waitUntil([&] { return session.playing(); }, 5000));

    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("seek-listener"));
    SeekListener listener;
    ASSERT_TRUE(client.connect(QString(), Mpris::objectPath, QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Seeked"),
                               &listener, SLOT(seeked(qlonglong))));
    playerctl({QStringLiteral("position"), QStringLiteral("30")});
    EXPECT_TRUE(waitUntil([&] { return std::abs(session.position() - 30) < 1; }, 5000)) << session.position();
    EXPECT_TRUE(waitUntil([&] { return listener.heard == QList<qlonglong>{30000000}; }, 5000)) << "clients hear where it went";
    QDBusConnection::disconnectFromBus(QStringLiteral("seek-listener"));

    playerctl({QStringLiteral("next")});
    ASSERT_TRUE(waitUntil([&] { return session.current()->id == two.id; }, 5000));
    EXPECT_TRUE(waitUntil(
        [&] {
            return playerctl({QStringLiteral("metadata"), QStringLiteral("title")}) == QStringLiteral("Short Two");
        },
        5000));
    playerctl({QStringLiteral("next")});
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(session.current()->id, two.id) << "no lesson after the last";
    playerctl({QStringLiteral("previous")});
    EXPECT_TRUE(waitUntil([&] { return session.current()->id == one.id; }, 5000));

    close();
    EXPECT_FALSE(runClient(QStringLiteral("playerctl"), {QStringLiteral("--list-all")}).contains(QStringLiteral("OrvelleLocal")))
        << "the player leaves the bus when it closes";
}

// A window of the player screen alone, on `app` (null when it did not load).
static QQuickWindow* playerWindow(QQmlApplicationEngine& engine, OrvelleLocalApp& app)
{
    ScreensEngine::prepare(engine);
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app)}});
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Window
        import OrvelleLocal.Screens
        Window {
            id: root
            required property OrvelleLocalApp app
            width: 480; height: 320; visible: true
            PlayerPage { anchors.fill: parent; app: root.app }
        })");
    return engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
}

// The mini player's window while it is on screen, else null.
static QQuickWindow* shownMiniPlayer()
{
    for (QWindow* each : QGuiApplication::topLevelWindows())
        if (each->objectName() == QLatin1String("miniPlayer") && each->isExposed())
            return qobject_cast<QQuickWindow*>(each);
    return nullptr;
}

// The player screen in the app's window: hiding the window while a lesson plays starts the mini
// player, which draws the lesson as it plays on; the window's return ends it.
TEST(PlayerScreen, TheMiniPlayerTakesThePictureWhileTheWindowIsAway)
{
    if (!Lessons::shared().made)
        GTEST_SKIP() << "ffmpeg could not make the test lessons";
    OrvelleLocalApp app;
    QQmlApplicationEngine engine;
    QQuickWindow* window = playerWindow(engine, app);
    ASSERT_TRUE(window);
    const Lesson& one = Lessons::shared().one;
    app.player()->play(one, {one});
    auto* vm = window->findChild<PlayerViewModel*>();
    ASSERT_TRUE(vm);
    ASSERT_TRUE(waitUntil([&] { return vm->session() && vm->session()->position() > 1; }, 20000));

    window->hide();
    ASSERT_TRUE(waitUntil([&] { return vm->pictureInPicture(); }, 5000));
    QQuickWindow* mini = nullptr;
    MpvVideoItem* miniVideo = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            mini = shownMiniPlayer();
            miniVideo = mini ? mini->findChild<MpvVideoItem*>() : nullptr;
            return miniVideo && miniVideo->frames() > 10;
        },
        20000))
        << "mini " << (mini != nullptr) << " video " << (miniVideo != nullptr) << " frames " << (miniVideo ? miniVideo->frames() : -1);
    const double at = vm->session()->position();
    EXPECT_TRUE(waitUntil([&] { return vm->session()->position() > at + 1; }, 10000)) << "the lesson plays on";
    EXPECT_GT(coloursIn(mini->grabWindow()), 8) << "the mini player shows the lesson";
    EXPECT_TRUE(vm->session()->failure().isEmpty());

    window->show();
    EXPECT_TRUE(waitUntil([&] { return !vm->pictureInPicture(); }, 5000));
    auto* video = window->findChild<MpvVideoItem*>(QStringLiteral("video"));
    ASSERT_TRUE(video);
    const int drawn = video->frames();
    // The mini player's window goes as in the app's event loop (deleteLater), its picture with it.
    EXPECT_TRUE(waitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return video->frames() > drawn + 10;
        },
        20000))
        << "the window draws the lesson again";
    EXPECT_TRUE(vm->session()->failure().isEmpty());
    app.player()->close();
}

// Under a window manager: minimising the maximised window during playback opens the mini player
// as a window of its own (not the app window's transient, which a window manager may hide with
// it), and "Back to the app" brings the window back maximised.
TEST(WindowManager, TheMiniPlayerStandsAloneAndTheWindowComesBackMaximised)
{
    if (!Lessons::shared().made)
        GTEST_SKIP() << "ffmpeg could not make the test lessons";
    OrvelleLocalApp app;
    QQmlApplicationEngine engine;
    QQuickWindow* window = playerWindow(engine, app);
    ASSERT_TRUE(window);
    window->showMaximized();
    if (!waitUntil([&] { return window->visibility() == QWindow::Maximized && window->width() > 480; }, 3000))
        GTEST_SKIP() << "no window manager maximises windows here (the test runs under openbox in ctest's video-wm)";

    const Lesson& one = Lessons::shared().one;
    app.player()->play(one, {one});
    auto* vm = window->findChild<PlayerViewModel*>();
    ASSERT_TRUE(vm);
    ASSERT_TRUE(waitUntil([&] { return vm->session() && vm->session()->position() > 0.5; }, 20000));
    window->showMinimized();
    ASSERT_TRUE(waitUntil([&] { return vm->pictureInPicture(); }, 5000)) << "visibility " << int(window->visibility());
    QQuickWindow* mini = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (mini = shownMiniPlayer()) != nullptr; }, 10000))
        << "the mini player is on screen while the app's window is minimised";
    EXPECT_EQ(mini->transientParent(), nullptr);

    vm->backToApp();
    EXPECT_TRUE(waitUntil([&] { return window->visibility() == QWindow::Maximized; }, 5000)) << "visibility " << int(window->visibility());
    EXPECT_TRUE(waitUntil([&] { return !vm->pictureInPicture(); }, 5000));
    app.player()->close();
}

// The next lesson starts while the mini player shows the picture, with no sound device to be had
// (an audio output with no device behind it): it plays on in the mini player, silent. A next lesson
// that does not play says why in the window, not covered by the mini player's note.
TEST(PlayerScreen, TheNextLessonInTheMiniPlayerPlaysSilentOrSaysWhyNot)
{
    if (!Lessons::shared().made)
        GTEST_SKIP() << "ffmpeg could not make the test lessons";
    qputenv("ORVELLE_AUDIO_OUTPUT", "oss");
    OrvelleLocalApp app;
    QQmlApplicationEngine engine;
    QQuickWindow* window = playerWindow(engine, app);
    qputenv("ORVELLE_AUDIO_OUTPUT", "null");
    ASSERT_TRUE(window);
    const Lessons& lessons = Lessons::shared();
    app.player()->play(lessons.one, {lessons.one, lessons.two});
    auto* vm = window->findChild<PlayerViewModel*>();
    ASSERT_TRUE(vm);
    ASSERT_TRUE(waitUntil([&] { return vm->session() && vm->session()->position() > 1; }, 20000));
    window->hide();
    ASSERT_TRUE(waitUntil([&] { return vm->pictureInPicture(); }, 5000));
    vm->session()->step(true);
    EXPECT_TRUE(waitUntil([&] { return vm->session()->position() > 1 || !vm->session()->failure().isEmpty(); }, 20000));
    EXPECT_TRUE(vm->session()->failure().isEmpty()) << vm->session()->failure().toStdString();
    EXPECT_GT(vm->session()->position(), 1);

    // A next lesson that does not play: the window says why, not that the mini player plays it.
    QTemporaryDir junk;
    Lesson broken = lessons.two;
    broken.id = QStringLiteral("broken");
    broken.url = junk.filePath(QStringLiteral("broken.ts"));
    QFile file(broken.url);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    app.player()->play(lessons.one, {lessons.one, broken});
    ASSERT_TRUE(waitUntil([&] { return vm->session() && vm->session()->position() > 1; }, 20000));
    ASSERT_TRUE(vm->pictureInPicture());
    vm->session()->step(true);
    ASSERT_TRUE(waitUntil([&] { return !vm->session()->failure().isEmpty(); }, 20000));
    auto* note = window->findChild<QQuickItem*>(QStringLiteral("miniPlaceholder"));
    auto* failure = window->findChild<QQuickItem*>(QStringLiteral("playerFailure"));
    ASSERT_TRUE(note && failure);
    EXPECT_FALSE(note->isVisible()) << "the mini player's note covered the failure";
    EXPECT_TRUE(failure->isVisible());
    app.player()->close();
}

int main(int argc, char** argv)
{
    static QTemporaryDir home;
    orvelle::testing::keepWaylandDisplay();
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_VIDEOS_DIR", "XDG_RUNTIME_DIR"}) {
        const QByteArray value = home.path().toUtf8() + '/' + QByteArray(variable).toLower();
        qputenv(variable, value);
    }
    qputenv("ORVELLE_AUDIO_OUTPUT", "null");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    (void)orvelle::WaylandSeat::guardTextInput(); // as the app does, for the Wayland run
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
