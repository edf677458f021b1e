#include "playback/ProgressStore.h"
#include "platform/ManualScheduler.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

#include <gtest/gtest.h>

using namespace orvelle;
using namespace std::chrono_literals;

namespace {

class ProgressStoreTest : public ::testing::Test
{
protected:
    orvelle::testing::TempDir dir;
    QString path = dir / QStringLiteral("progress.json");
    ManualClock clock;
    ManualScheduler scheduler{clock};
};

TEST_F(ProgressStoreTest, RecordsPositionsWithTheCompletionRules)
{
    ProgressStore store(path, clock, scheduler);
    const QString k = QStringLiteral("k");
    store.record(k, 0, 100);
    store.record(k, std::nan(""), 100);
    store.record(QString(), 50, 100);
    EXPECT_TRUE(store.entries().isEmpty());

    store.record(k, 50, 1000);
    EXPECT_FALSE(store.entries()[k].completed);
    store.record(k, 990, 1000);
    EXPECT_TRUE(store.entries()[k].completed);
    // A finished lesson stays finished when played again from the start.
    store.record(k, 10, 1000);
    EXPECT_TRUE(store.entries()[k].completed);
    EXPECT_EQ(store.entries()[k].position, 10);

    store.record(QStringLiteral("ninety"), 90, 100);
    EXPECT_TRUE(store.entries()[QStringLiteral("ninety")].completed);
    store.record(QStringLiteral("d"), 100, 1800);
    store.record(QStringLiteral("d"), 120, 0);
    EXPECT_EQ(store.entries()[QStringLiteral("d")].duration, 1800);

    store.markCompleted(QStringLiteral("new"), 0);
    EXPECT_EQ(store.entries()[QStringLiteral("new")], (WatchProgress{0, 0, clock.now(), true}));
    EXPECT_EQ(store.fraction(QStringLiteral("new")), 1.0) << "marked as watched, its length unknown";
    EXPECT_EQ(store.fraction(QStringLiteral("d")), 120.0 / 1800);
    EXPECT_EQ(store.fraction(QStringLiteral("absent")), std::nullopt);
}

TEST_F(ProgressStoreTest, RecentKeysSkipFinishedAndBarelyStarted)
{
    ProgressStore store(path, clock, scheduler);
    for (int i = 0; i < 12; ++i) {
        store.record(QStringLiteral("lesson%1").arg(i), 30, 1000);
        clock.advance(1s);
    }
    // This entry and the next are newer than lesson11 and would head the list if they were not
    // filtered out; the limit of 10 then leaves lesson11 down to lesson2.
    store.record(QStringLiteral("short"), 4.9, 1000);
    store.markCompleted(QStringLiteral("done"), 1000);
    const QStringList recent = store.recentKeys(10);
    ASSERT_EQ(recent.size(), 10);
    EXPECT_EQ(recent.first(), QStringLiteral("lesson11"));
    EXPECT_EQ(recent.last(), QStringLiteral("lesson2"));
}

TEST_F(ProgressStoreTest, SavesOnceAfterABurstAndReadsBack)
{
    {
        ProgressStore store(path, clock, scheduler);
        // Each record restarts a 400 ms wait: the last one comes at 1900 ms, the loop adds 100 ms
        // after it, and 299 + 1 ms complete the wait.
        for (int i = 1; i <= 20; ++i) {
            store.record(QStringLiteral("k"), i, 1800.25);
            scheduler.advance(100ms);
        }
        EXPECT_FALSE(QFileInfo::exists(path)) << "a burst of changes writes nothing until it settles";
        scheduler.advance(299ms);
        EXPECT_FALSE(QFileInfo::exists(path));
        scheduler.advance(1ms);
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(scheduler.pending(), 0u);
    }
    ProgressStore reread(path, clock, scheduler);
    ASSERT_TRUE(reread.entries().contains(QStringLiteral("k")));
    EXPECT_EQ(reread.entries()[QStringLiteral("k")].position, 20);
    EXPECT_EQ(reread.entries()[QStringLiteral("k")].duration, 1800.25);
}

// A store that goes (the app ends) with a save still waiting writes it; its task no longer runs.
TEST_F(ProgressStoreTest, AWaitingSaveIsWrittenWhenTheStoreGoes)
{
    {
        ProgressStore store(path, clock, scheduler);
        store.record(QStringLiteral("k"), 42, 600);
        ASSERT_EQ(scheduler.pending(), 1u);
    }
    EXPECT_EQ(scheduler.pending(), 0u);
    ProgressStore reread(path, clock, scheduler);
    EXPECT_EQ(reread.entries().value(QStringLiteral("k")).position, 42);
}

TEST_F(ProgressStoreTest, OneMalformedEntryDiscardsTheFile)
{
    // Entry b lacks its duration, time and completion flag, and the well-formed entry a is dropped
    // along with it.
    dir.write(QStringLiteral("progress.json"),
              R"({"a":{"position":1,"duration":2,"updatedAt":1700000000.5,"completed":false},"b":{"position":1}})");
    EXPECT_TRUE(ProgressStore(path, clock, scheduler).entries().isEmpty());
    const auto good = ProgressStore::decode(R"({"a":{"position":1,"duration":2,"updatedAt":1700000000.5,"completed":true}})");
    ASSERT_TRUE(good);
    EXPECT_EQ((*good)[QStringLiteral("a")].updatedAt.toMSecsSinceEpoch(), 1700000000500);
}

// "Mark as watched" finishes a lesson (of its known length, or of none), "Mark as unwatched" leaves
// no trace of it; a cloud placeholder, not on this computer, is left alone.
TEST_F(ProgressStoreTest, MarkingWatchedAndUnwatched)
{
    ProgressStore store(path, clock, scheduler);
    Lesson lesson;
    lesson.url = dir / QStringLiteral("a.ts");
    lesson.seconds = 600;
    store.record(lesson.progressKey(), 120, 600);
    EXPECT_FALSE(store.watched(lesson));
    store.setWatched(lesson, true);
    EXPECT_TRUE(store.watched(lesson));
    EXPECT_EQ(store.fraction(lesson.progressKey()), 1.0);
    EXPECT_TRUE(store.recentKeys(10).isEmpty()) << "no longer to be continued";
    store.setWatched(lesson, false);
    EXPECT_FALSE(store.watched(lesson));
    EXPECT_EQ(store.fraction(lesson.progressKey()), std::nullopt);

    Lesson unknown = lesson;
    unknown.url = dir / QStringLiteral("b.ts");
    unknown.seconds = 0;
    store.setWatched(unknown, true);
    EXPECT_EQ(store.fraction(unknown.progressKey()), 1.0);

    Lesson cloud = lesson;
    cloud.url = dir / QStringLiteral("c.ts");
    cloud.needsDownload = true;
    store.setWatched(cloud, true);
    EXPECT_FALSE(store.entries().contains(cloud.progressKey()));
}

TEST(WatchProgressMath, ShouldResume)
{
    struct Case
    {
        double position, duration;
        bool resume;
    };
    // 4.9 s is too early to resume; 85 of 100 leaves just 15 s while 84 leaves 16; 950 of 1000
    // leaves 50 s but is 95 %. An unknown duration, given as 0, does not prevent resuming.
    for (const Case& c : {Case{4.9, 100, false}, Case{30, 0, true}, Case{84, 100, true}, Case{85, 100, false}, Case{95, 1000, true},
                          Case{950, 1000, false}})
        EXPECT_EQ(WatchProgressMath::shouldResume(c.position, c.duration), c.resume) << c.position << "/" << c.duration;
}

} // namespace
