// The playback session against a player the test drives: resume rules, the queue, speeds, the
// hold-to-2x press, seeks that do not jump back, skip bursts, recording and failures.
#include "playback/PlaybackSession.h"
#include "platform/PlatformWords.h"
#include "SessionTest.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvelle;
using namespace std::chrono_literals;
using orvelle::testing::FakePlayer;

namespace {

Lesson lesson(const QString& id, qint64 seconds = 600)
{
    Lesson made;
    made.id = id;
    // A file that is there: a lesson whose file is gone does not end as watched.
    static QTemporaryDir library;
    made.url = library.filePath(id + QStringLiteral(".mp4"));
    QFile(made.url).open(QIODevice::WriteOnly);
    made.title = QStringLiteral("Lesson ") + id;
    made.seconds = seconds;
    return made;
}

class PlaybackSessionTest : public orvelle::testing::SessionTest
{
protected:
    const QList<Lesson> course{lesson(QStringLiteral("a")), lesson(QStringLiteral("b")), lesson(QStringLiteral("c"))};

    void start(int at = 0)
    {
        coordinator.play(course[at], course);
        session.open();
        player.readDuration(600);
    }
    // The player plays on for `ms`, the session's ticker with it.
    void playFor(std::chrono::milliseconds ms)
    {
        for (auto left = ms; left > 0ms; left -= 250ms) {
            if (!player.paused)
                player.time += 0.25 * player.speed;
            scheduler.advance(250ms);
        }
    }
};

} // namespace

// A lesson stopped at 0:04 starts from the beginning; one stopped 20 s before its end (below 95 %)
// resumes there; one stopped within its last 15 s, or past 95 %, starts again.
TEST_F(PlaybackSessionTest, ResumesWhereTheRulesSay)
{
    const struct
    {
        double stopped;
        double duration;
        double startsAt;
    } cases[] = {{4, 600, 0}, {280, 300, 280}, {300, 600, 300}, {290, 300, 0}, {575, 600, 0}};
    for (const auto& each : cases) {
        progress.record(course[0].url, each.stopped, each.duration);
        start();
        EXPECT_EQ(player.startedAt, each.startsAt) << each.stopped << " of " << each.duration;
        EXPECT_EQ(session.position(), each.startsAt) << "shown at once";
        EXPECT_TRUE(session.playing());
        session.finish();
    }
}

TEST_F(PlaybackSessionTest, TheQueuePlaysOnAndTheLastLessonStaysAtItsEnd)
{
    start(1);
    EXPECT_EQ(player.item, QUrl::fromLocalFile(course[1].url));
    player.time = 600;
    emit player.ended();
    EXPECT_EQ(session.current()->id, QStringLiteral("c"));
    EXPECT_TRUE(progress.entries().value(course[1].url).completed);
    EXPECT_TRUE(session.playing()) << "the next lesson plays without a pause";

    player.time = 600;
    emit player.ended();
    EXPECT_EQ(session.current()->id, QStringLiteral("c")) << "no lesson after the last";
    EXPECT_FALSE(session.playing());
    EXPECT_TRUE(progress.entries().value(course[2].url).completed);

    session.step(false);
    EXPECT_EQ(session.current()->id, QStringLiteral("b"));
    session.step(false);
    session.step(false);
    EXPECT_EQ(session.current()->id, QStringLiteral("a")) << "no wrap-around";
}

TEST_F(PlaybackSessionTest, SpeedsCycleAndStayForTheNextLesson)
{
    start();
    QList<double> seen;
    for (int i = 0; i < 5; ++i) {
        session.cycleRate();
        seen << session.rate();
    }
    EXPECT_EQ(seen, (QList<double>{1.25, 1.5, 2.0, 1.0, 1.25}));
    session.cycleRate(); // 1.5
    EXPECT_EQ(player.speed, 1.5);
    session.step(true);
    EXPECT_EQ(session.rate(), 1.5);
    EXPECT_EQ(player.speed, 1.5);
}

// Held at 1.25: 2x while pressed, 1.25 again on release; cycling during the hold changes the
// chosen speed, not the 2x. A hold that began paused ends paused.
TEST_F(PlaybackSessionTest, HoldToSpeedReturnsToWhatWasPlaying)
{
    start();
    session.cycleRate(); // 1.25
    session.beginHold();
    EXPECT_EQ(player.speed, 2.0);
    session.cycleRate(); // chosen 1.5
    EXPECT_EQ(player.speed, 2.0);
    session.endHold();
    EXPECT_EQ(player.speed, 1.25);
    EXPECT_EQ(session.rate(), 1.5);

    session.togglePlay();
    EXPECT_FALSE(session.playing());
    session.beginHold();
    EXPECT_TRUE(session.playing());
    EXPECT_FALSE(player.paused);
    session.endHold();
    EXPECT_FALSE(session.playing());
    EXPECT_TRUE(player.paused);
}

// A player that plays at one speed only is not held: nothing says 2x while it plays on at 1x.
TEST_F(PlaybackSessionTest, APlayerWithOneSpeedIsNotHeld)
{
    start();
    player.onlyRate = 1.0;
    session.togglePlay();
    session.beginHold();
    EXPECT_FALSE(session.holding());
    EXPECT_EQ(session.shownRate(), 1.0);
    EXPECT_EQ(player.speed, 1.0);
    EXPECT_FALSE(session.playing()) << "a refused hold does not start the lesson";
    session.endHold();
    EXPECT_EQ(player.speed, 1.0);
}

// A seek shows its target at once; a player that reports the old time for up to 2 s does not make
// the playhead jump back; then the player's time counts again.
TEST_F(PlaybackSessionTest, SeeksLandWithoutThePlayheadJumpingBack)
{
    start();
    player.time = 100;
    playFor(500ms);
    EXPECT_NEAR(session.position(), 100.5, 0.01);
    session.skip(-30);
    EXPECT_EQ(player.seeks.last(), 70.5);
    EXPECT_EQ(session.position(), 70.5);
    for (int i = 0; i < 7; ++i) { // the player still says ~100 for 1.75 s
        scheduler.advance(250ms);
        EXPECT_EQ(session.position(), 70.5);
    }
    player.time = 70.7; // landed
    scheduler.advance(250ms);
    EXPECT_EQ(session.position(), 70.7);

    // A seek the player never confirms is let go after 2 s.
    session.seek(300);
    player.time = 250;
    scheduler.advance(1750ms);
    EXPECT_EQ(session.position(), 300);
    scheduler.advance(250ms);
    EXPECT_EQ(session.position(), 250);
    session.seek(-5);
    EXPECT_EQ(player.seeks.last(), 0);
    session.seek(9000);
    EXPECT_EQ(player.seeks.last(), 600);
}

TEST_F(PlaybackSessionTest, DoubleTapsAddUpAndTheScrubberShowsKeyFramesThenLandsExactly)
{
    start();
    player.time = 100;
    playFor(250ms);
    session.burst(false);
    session.burst(false);
    session.burst(false);
    EXPECT_EQ(player.seeks, (QList<double>{105.25, 115.25, 130.25})) << "5, 10 and 15 s: 30 s in all";

    session.scrub(380);
    session.scrub(400);
    EXPECT_EQ(player.nearSeeks, (QList<double>{380, 400})) << "the picture follows the drag by key frames";
    EXPECT_EQ(player.seeks.size(), 3) << "no exact seek until the release";
    player.time = 131;
    scheduler.advance(250ms);
    EXPECT_EQ(session.position(), 400) << "the finger wins while dragging";
    player.time = 396; // the key frame before
    scheduler.advance(250ms);
    EXPECT_EQ(session.position(), 400);
    session.release();
    EXPECT_EQ(player.seeks.last(), 400) << "the release lands on the exact frame";
}

// Progress is recorded every 5 s and when the player closes; a lesson that fails records nothing.
TEST_F(PlaybackSessionTest, RecordsWhilePlayingAndNotForAFailure)
{
    start();
    player.time = 0;
    playFor(5000ms);
    EXPECT_NEAR(progress.entries().value(course[0].url).position, 5, 0.01);
    playFor(1000ms);
    session.finish();
    EXPECT_NEAR(progress.entries().value(course[0].url).position, 6, 0.01);
    EXPECT_TRUE(player.paused);
    EXPECT_GE(player.stops, 1);
    player.time = 50;
    scheduler.advance(10s);
    EXPECT_NEAR(progress.entries().value(course[0].url).position, 6, 0.01) << "no recorder left";

    const WatchProgress before = progress.entries().value(course[1].url);
    coordinator.play(course[1], course);
    session.open();
    player.time = 42;
    emit player.failed(QStringLiteral("no video"));
    EXPECT_EQ(session.failure(), QStringLiteral("This file is not a video the player can read.\nmpv: no video"));
    EXPECT_FALSE(session.playing());
    playFor(6000ms);
    session.finish();
    EXPECT_EQ(progress.entries().value(course[1].url), before);
}

// A cloud placeholder cannot be brought here: the player says so at once and opens nothing.
TEST_F(PlaybackSessionTest, ACloudPlaceholderFailsAtOnce)
{
    Lesson placeholder = course[0];
    placeholder.needsDownload = true;
    coordinator.play(placeholder, {placeholder});
    session.open();
    EXPECT_EQ(session.failure(), PlatformWords::cloudLessonMissing());
    EXPECT_TRUE(player.item.isEmpty());
    EXPECT_FALSE(session.playing());
    session.finish();
    EXPECT_TRUE(progress.entries().isEmpty());
}

// The end of a lesson whose file is gone is no end: it is told, and the lesson is not completed.
TEST_F(PlaybackSessionTest, AnEndWithTheFileGoneIsAFailure)
{
    Lesson real = course[0];
    real.url = dir / QStringLiteral("a.mp4");
    QFile(real.url).open(QIODevice::WriteOnly);
    coordinator.play(real, {real, course[1]});
    session.open();
    player.readDuration(600);
    player.time = 100;
    QFile::remove(real.url);
    emit player.ended();
    EXPECT_EQ(session.failure(), PlaybackSession::goneText());
    EXPECT_FALSE(progress.entries().value(real.url).completed);
    EXPECT_EQ(session.current()->id, real.id) << "the queue does not play on";
    EXPECT_FALSE(session.playing());
}

// A lesson whose length the catalogue does not know: the file tells it after it opened, and the
// media controls hear of it then (once).
TEST_F(PlaybackSessionTest, TheMediaControlsHearTheLengthWhenTheFileTellsIt)
{
    const Lesson loose = lesson(QStringLiteral("loose"), 0);
    coordinator.play(loose, {loose});
    session.open();
    QSignalSpy told(&session, &PlaybackSession::nowPlayingChanged);
    player.readDuration(612);
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(session.duration(), 612);
    player.readDuration(612);
    EXPECT_EQ(told.count(), 1);
}

// A speed the media controls ask for becomes the offered speed nearest to it, and plays.
TEST_F(PlaybackSessionTest, AnAskedSpeedIsTheNearestOffered)
{
    start();
    for (const auto& [asked, chosen] : {std::pair{1.6, 1.5}, {1.9, 2.0}, {1.1, 1.0}, {1.2, 1.25}}) {
        session.chooseRate(asked);
        EXPECT_EQ(session.rate(), chosen) << asked;
        EXPECT_EQ(player.speed, chosen) << asked;
    }
}

// ] and [ step through the offered speeds and stay at their ends.
TEST_F(PlaybackSessionTest, SpeedStepsStayAtTheEnds)
{
    start();
    QList<double> seen;
    for (const bool faster : {true, true, true, true, false, false, false, false}) {
        session.stepRate(faster);
        seen << session.rate();
    }
    EXPECT_EQ(seen, (QList<double>{1.25, 1.5, 2, 2, 1.5, 1.25, 1, 1}));
    EXPECT_EQ(player.speed, 1);
}

// A paused lesson is not recorded again every 5 s: the store and whoever follows it hear of it
// only when the playhead has moved.
TEST_F(PlaybackSessionTest, NothingIsRecordedWhileThePlayheadStands)
{
    start();
    player.time = 0;
    playFor(5000ms);
    QSignalSpy recorded(&progress, &ProgressStore::entriesChanged);
    session.togglePlay();
    ASSERT_TRUE(player.paused);
    playFor(20000ms);
    EXPECT_EQ(recorded.count(), 0);
    session.togglePlay();
    playFor(5000ms);
    EXPECT_EQ(recorded.count(), 1);
    EXPECT_NEAR(progress.entries().value(course[0].url).position, 10, 0.3);
}

// Stop (a media control's): the lesson waits paused at its start, its resume point where it was;
// playing again plays from the start.
TEST_F(PlaybackSessionTest, StopWaitsAtTheStartAndKeepsTheResumePoint)
{
    start();
    player.time = 0;
    playFor(7000ms);
    session.stopAtStart();
    EXPECT_TRUE(session.stopped());
    EXPECT_FALSE(session.playing());
    EXPECT_TRUE(player.paused);
    EXPECT_EQ(player.seeks.last(), 0);
    EXPECT_NEAR(progress.entries().value(course[0].url).position, 7, 0.3);
    player.time = 0;
    playFor(10000ms);
    session.finish();
    EXPECT_NEAR(progress.entries().value(course[0].url).position, 7, 0.3) << "the start is never recorded";

    start();
    session.stopAtStart();
    session.togglePlay();
    EXPECT_FALSE(session.stopped());
    EXPECT_TRUE(session.playing());
}

// The player screen is made as the lesson is set, inside the request, and opens it; the request
// then reaches the open player as well: the lesson is opened once. Asking again opens it again.
TEST_F(PlaybackSessionTest, ALessonAskedForOpensOnce)
{
    QObject::connect(&coordinator, &PlayerCoordinator::lessonChanged, &session, &PlaybackSession::open);
    QObject::connect(&coordinator, &PlayerCoordinator::playRequested, &session, &PlaybackSession::open);
    coordinator.play(course[0], course);
    EXPECT_EQ(player.loads, 1);
    coordinator.play(course[0], course);
    EXPECT_EQ(player.loads, 2);
    coordinator.play(course[1], course);
    EXPECT_EQ(player.loads, 3);
    EXPECT_EQ(session.current()->id, course[1].id);
}

// Every move of the playhead is told to the media controls (they do not read the position again
// until told): a seek, a skip, a stop, and playing the last lesson again from its end. A lesson
// that plays on is no jump.
TEST_F(PlaybackSessionTest, TheMediaControlsHearEveryJump)
{
    start(2);
    QSignalSpy jumps(&session, &PlaybackSession::jumped);
    session.seek(30);
    session.skip(10);
    session.skip(-0.5);
    playFor(3000ms);
    session.stopAtStart();
    session.togglePlay();
    player.time = 600;
    emit player.ended();
    EXPECT_FALSE(session.playing());
    session.togglePlay();
    EXPECT_TRUE(session.playing());
    QList<double> told;
    for (const QList<QVariant>& jump : std::as_const(jumps))
        told << jump.at(0).toDouble();
    EXPECT_EQ(told, (QList<double>{30, 40, 39.5, 0, 0}));
    EXPECT_EQ(player.seeks.last(), 0) << "the replay starts at the start";
}
