/*
 * Checks how the program asks the platform for background time and how it describes a running
 * download queue. The hold tests renew and release leases against a scripted platform, then
 * compare its counters with the journal's lines. The run tests feed lists of tasks to observe()
 * and read the totals, time left and texts worked out from them. The last test registers the
 * continued task twice and expects one journal line and an idle phase.
 */
#include "background/BackgroundHold.h"
#include "background/ContinuedProcessing.h"
#include "downloads/DownloadTask.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace orvelle;
using namespace std::chrono_literals;

namespace {

// The platform's side: grants or refuses, remembers what is held, and can take time back.
class FakeAssertions final : public BackgroundAssertions
{
public:
    bool refuse = false;
    int begun = 0;
    std::map<Token, std::function<void()>> held;
    QList<Token> ended;
    Token begin(const QString&, std::function<void()> expired) override
    {
        ++begun;
        if (refuse)
            return invalid;
        // begun also counts refused requests, so a token's number is the number of its request and
        // is never given out twice.
        const Token t = Token(begun);
        held[t] = std::move(expired);
        return t;
    }
    void end(Token token) override
    {
        // Noted even when the token is no longer held, so ending one twice shows in the size of
        // this list.
        ended << token;
        held.erase(token);
    }
};

class HoldTest : public ::testing::Test
{
protected:
    orvelle::testing::TempDir dir;
    ManualClock clock;
    BackgroundJournal journal{dir / QStringLiteral("journal.txt"), clock};
    FakeAssertions platform;
    // Declared last: the lambda uses platform, journal and clock, and a lease still held when a
    // test ends can reach them as the hold is destroyed.
    BackgroundHold hold{BackgroundHold::standardRetry, clock, [this](const QString& name, bool journalRefusal) {
                            return BackgroundLease::request(name, platform, journal, clock, journalRefusal);
                        }};
    QStringList lines()
    {
        QStringList out;
        for (const QString& line : journal.recent(240))
            out << line.mid(9); // without the time stamp
        return out;
    }
};

TEST_F(HoldTest, RenewsOnceReleasesOnceAndSwitchesToTheMerge)
{
    hold.renew(QStringLiteral("lesson"));
    hold.renew(QStringLiteral("lesson"));
    EXPECT_EQ(platform.begun, 1);
    EXPECT_TRUE(hold.holdsValidLease());
    BackgroundHold merge(BackgroundHold::standardRetry, clock, [this](const QString& name, bool journalRefusal) {
        return BackgroundLease::request(name, platform, journal, clock, journalRefusal);
    });
    hold.release();
    merge.renew(QStringLiteral("merge"));
    hold.release(); // an empty hold does nothing
    merge.release();
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("lease +lesson"), QStringLiteral("lease -lesson"), QStringLiteral("lease +merge"),
                                    QStringLiteral("lease -merge")}));
    EXPECT_EQ(platform.ended.size(), 2);
    EXPECT_TRUE(platform.held.empty());
}

TEST_F(HoldTest, ARefusalWaitsTenSecondsBeforeAskingAgain)
{
    platform.refuse = true;
    hold.renew(QStringLiteral("lesson"));
    clock.advance(9900ms);
    hold.renew(QStringLiteral("lesson"));
    EXPECT_EQ(platform.begun, 1);
    // 9.9 s + 0.1 s makes exactly 10 s, which is already enough to ask again.
    clock.advance(100ms);
    platform.refuse = false;
    hold.renew(QStringLiteral("lesson"));
    EXPECT_EQ(platform.begun, 2);
    EXPECT_TRUE(hold.holdsValidLease());
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("lease refused lesson"), QStringLiteral("lease +lesson")}));
}

// Where the system refuses every time (no logind), the journal says so once a lesson, not every 10 s.
TEST_F(HoldTest, RepeatedRefusalsAreJournalledOnceUntilReleased)
{
    platform.refuse = true;
    for (int i = 0; i < 6; ++i) {
        // Asks at 0, 10, 20, 30, 40 and 50 s: six requests, yet one line in the journal.
        hold.renew(QStringLiteral("lesson"));
        clock.advance(10s);
    }
    EXPECT_EQ(platform.begun, 6);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("lease refused lesson")});
    // Release also resets the note that the refusal was journalled, though no lease was held, so
    // the next refusal is written again.
    hold.release();
    hold.renew(QStringLiteral("lesson"));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("lease refused lesson"), QStringLiteral("lease refused lesson")}));
}

TEST_F(HoldTest, AnExpiredLeaseIsGivenBackAndTheNextRenewAsksAtOnce)
{
    hold.renew(QStringLiteral("lesson"));
    clock.advance(29700ms);
    // A copy, because end() erases the map entry: called in place, the function would be destroyed
    // while it runs if the lease gives its token back from it.
    const auto expiry = platform.held.begin()->second;
    expiry();
    EXPECT_FALSE(hold.holdsValidLease());
    hold.release();
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("lease +lesson"), QStringLiteral("lease expired lesson after 29.7 s"),
                                    QStringLiteral("lease -lesson")}));
    EXPECT_EQ(platform.ended.size(), 1) << "a token is ended once";
    // The clock has not moved since the expiry: the ten-second pause follows a refusal, not an
    // expiry.
    hold.renew(QStringLiteral("lesson"));
    EXPECT_EQ(platform.begun, 2);
}

DownloadTask task(const char* uuid, DownloadState state, qint64 done, qint64 total, qint64 bytes, int createdSecond)
{
    DownloadTask t;
    t.uuid = QString::fromLatin1(uuid);
    t.title = QStringLiteral("Lesson ") + t.uuid;
    t.courseTitle = QStringLiteral("Wave Control");
    t.state = state;
    t.segmentsDone = done;
    t.segmentsTotal = total;
    t.bytes = bytes;
    t.durationSec = 95;
    t.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + createdSecond, Qt::UTC);
    return t;
}

TEST(ContinuedRun, FoldsTheQueueIntoPlannedDoneAndLanded)
{
    ContinuedRun run;
    run.observe(
        DownloadTask::forContinuedRun({task("a", DownloadState::Downloading, 10, 40, 1'000'000, 1),
                                       task("b", DownloadState::Queued, 0, 0, 0, 2), task("old", DownloadState::Ready, 5, 5, 10, 0)}),
        1'000'000);
    EXPECT_EQ(run.planned.value(QStringLiteral("a")), 40);
    EXPECT_EQ(run.planned.value(QStringLiteral("b")), 11) << "95 s at 9 s a part, rounded up";
    EXPECT_FALSE(run.planned.contains(QStringLiteral("old"))) << "finished before the run began";
    // b has no part count yet, so it is estimated: 95 / 9 = 10.6, hence 11, and 40 + 11 = 51. The
    // size of a part comes from a: 1,000,000 bytes / 10 parts = 100,000. The 41 parts left then
    // take 4.1 s at 1,000,000 bytes a second.
    EXPECT_EQ(run.total(), 51);
    EXPECT_EQ(run.completed(), 10);
    EXPECT_EQ(run.bytesPerPart, 100'000);
    ASSERT_TRUE(run.secondsLeft());
    EXPECT_DOUBLE_EQ(*run.secondsLeft(), 41 * 100'000 / 1'000'000.0);
    EXPECT_EQ(run.title(), QStringLiteral("Downloading Lesson a"));
    EXPECT_EQ(run.subtitle(), QStringLiteral("2 lessons left \u00b7 under a minute left \u00b7 Wave Control"));

    // a lands with a count fixed at first sight; b is cancelled and leaves the run.
    run.observe(DownloadTask::forContinuedRun({task("a", DownloadState::Ready, 44, 44, 4'400'000, 1)}), 0);
    EXPECT_EQ(run.planned.value(QStringLiteral("a")), 40);
    // a reports 44 parts done, but a lesson counts for no more than its planned 40, so completed()
    // cannot pass total() here.
    EXPECT_EQ(run.completed(), 40);
    EXPECT_FALSE(run.planned.contains(QStringLiteral("b")));
    EXPECT_EQ(run.whatIsLeft(), QStringLiteral("Nothing left"));
    EXPECT_EQ(run.title(), QStringLiteral("Downloading lessons"));
    EXPECT_FALSE(run.secondsLeft());
}

TEST(ContinuedRun, Durations)
{
    // From 45 s up the time is rounded to whole minutes before hours are split off: 719 s is
    // 11.98, so 12, and 3570 s is 59.5, so 60, shown as ~1 hr and not ~60 min. NaN takes the
    // shortest text.
    const QList<std::pair<double, const char*>> cases = {{44.9, "under a minute"}, {std::nan(""), "under a minute"},
                                                         {45, "~1 min"},           {719, "~12 min"},
                                                         {3570, "~1 hr"},          {3600, "~1 hr"},
                                                         {3900, "~1 hr 5 min"},    {7200, "~2 hr"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ContinuedRun::duration(seconds), QString::fromUtf8(text)) << seconds;
    ContinuedRun run;
    run.planned[QStringLiteral("x")] = 1;
    EXPECT_EQ(run.whatIsLeft(), QStringLiteral("Last lesson"));
}

TEST(ContinuedProcessing, RegistersOnceAndStaysIdle)
{
    orvelle::testing::TempDir dir;
    ManualClock clock;
    BackgroundJournal journal(dir / QStringLiteral("journal.txt"), clock);
    ContinuedProcessing processing(journal);
    processing.registerTask();
    processing.registerTask();
    processing.keepAlive(ContinuedRun{});
    EXPECT_EQ(processing.phase(), ContinuedProcessing::Phase::Idle);
    const QStringList lines = journal.recent(10);
    // One line for two calls; the test stops here before first() could be called on an empty list.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("continued: no ")));
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral(" 26 \u2014 the assertion stays in charge"))) << lines.first().toStdString();
    EXPECT_FALSE(lines.first().contains(QStringLiteral("iOS")));
}

} // namespace
