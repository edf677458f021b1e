// The player's picture in a real window (Xvfb, software OpenGL): libmpv draws the lesson's frames
// into the scene. Run by CTest under xvfb-run.
#include "platform/MpvPlayer.h"
#include "screens/MpvVideoItem.h"
#include "support/Wait.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvelle;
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

int main(int argc, char** argv)
{
    static QTemporaryDir home;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_VIDEOS_DIR"}) {
        const QByteArray value = home.path().toUtf8() + '/' + QByteArray(variable).toLower();
        qputenv(variable, value);
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
