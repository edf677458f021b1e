// The libmpv player on real lessons (no picture, no sound card): what the playback session relies
// on — the playhead moves, starts and seeks land where asked, the end and failures are told.
#include "platform/MpvPlayer.h"
#include "media/LessonMedia.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QSignalSpy>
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
