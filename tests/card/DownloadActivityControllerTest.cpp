/*
 * Feeds queue summaries to a download card controller and checks what reaches the activity
 * service, which runs in the same process. Time comes from a hand-moved clock and the foreground
 * state from a flag, so a test sets both exactly. Results are read back from the service's
 * records, whose encoded contents are decoded into states again. Contents pile up per card and ids
 * count up from 1 within a test, so the later checks depend on the calls made before them.
 */
#include "card/DownloadActivityController.h"
#include "platform/InProcessActivityService.h"

#include <gtest/gtest.h>

using namespace orvelle;
using namespace std::chrono_literals;
using State = DownloadActivityAttributes::ContentState;

namespace {

// The leading 2 and the time left are fixed, so two summaries differ only by the arguments given
// here.
QueueSummary summary(qint64 done, qint64 total, const char* title = "Wave Management", bool paused = false, qint64 bytes = 1000)
{
    return {2, done, total, bytes, QString::fromUtf8(title), QStringLiteral("Wave Control"), paused, QStringLiteral("~4 min left")};
}

class CardTest : public ::testing::Test
{
protected:
    // The order of these members matters: the service takes the clock, and the card takes the
    // service, the clock and a lambda that reads the flag. The lambda looks at the flag when it is
    // called, so a test can change it after the card is built.
    ManualClock clock;
    InProcessActivityService service{clock};
    bool foreground = true;
    DownloadActivityController card{service, clock, [this] { return foreground; }};
    // Returns the states of one card, oldest first. The contents must decode, because the optional
    // is dereferenced directly. The default id 1 is the first card requested in a test.
    QList<State> sent(ActivityService::Id id = 1)
    {
        QList<State> out;
        for (const auto& content : service.records().at(id).contents)
            out << *State::decode(content.state);
        return out;
    }
};

TEST(ContentState, KeysInOrderAndOptionalsLeftOut)
{
    const State full{3, 10, 40, 123456789012, QStringLiteral("Wave"), QStringLiteral("Roaming"), true, QStringLiteral("~4 min left")};
    // Comparing bytes rather than fields pins the key order. The byte count is larger than 32 bits
    // can hold, so a narrower integer would show up here.
    EXPECT_EQ(full.encode(), QByteArray(R"({"lessonsLeft":3,"segmentsDone":10,"segmentsTotal":40,"bytesDone":123456789012,)"
                                        R"("currentTitle":"Wave","currentCourse":"Roaming","paused":true,"timeLeft":"~4 min left"})"));
    EXPECT_EQ(State::decode(full.encode()), full);
    const State bare{1, 0, 0, 0, QStringLiteral("Wave"), std::nullopt, false, std::nullopt};
    EXPECT_EQ(bare.encode(),
              QByteArray(R"({"lessonsLeft":1,"segmentsDone":0,"segmentsTotal":0,"bytesDone":0,"currentTitle":"Wave","paused":false})"));
    EXPECT_EQ(State::decode(bare.encode()), bare);
    EXPECT_EQ(State::decode(R"({"lessonsLeft":"1"})"), std::nullopt);
    // More parts done than the total is held at 1.0 (130 of 120), and a total of zero gives 0.0
    // instead of a division by zero.
    EXPECT_DOUBLE_EQ((State{1, 130, 120, 0, {}, {}, false, {}}).fraction(), 1.0);
    EXPECT_DOUBLE_EQ((State{1, 3, 0, 0, {}, {}, false, {}}).fraction(), 0.0);
}

TEST_F(CardTest, ProgressIsSentAtMostEveryTwoSecondsAndOnlyWhenItMoved)
{
    card.show(summary(10, 100));
    clock.advance(1s);
    card.show(summary(12, 100));
    EXPECT_EQ(sent().size(), 1) << "within 2 s";
    clock.advance(1s);
    // Exactly 2 s after the first update counts as due, so the value held back at 1 s goes out
    // now.
    card.show(summary(12, 100));
    ASSERT_EQ(sent().size(), 2);
    EXPECT_EQ(sent().last().segmentsDone, 12);
    // With 5 s gone the interval can't be what holds the next summary back; only the unchanged
    // part count can.
    clock.advance(5s);
    card.show(summary(12, 100, "Wave Management", false, 999999));
    EXPECT_EQ(sent().size(), 2) << "bytes alone never update the card";
    card.show(summary(12, 100, "Wave Management", true));
    EXPECT_EQ(sent().size(), 3) << "a pause is sent at once";
    // No time has passed since the pause was sent, so this update goes out in spite of the
    // two-second interval.
    card.show(summary(0, 0, "Freezing Under Tower", true));
    EXPECT_EQ(sent().size(), 4) << "so is a new lesson";
    EXPECT_EQ(service.records().at(1).contents.last().staleDate, clock.now().addSecs(90));
    EXPECT_EQ(card.trouble(), std::nullopt);
}

TEST_F(CardTest, FinishShowsTheLastLessonCompleteForSixSeconds)
{
    card.show(summary(100, 120));
    // The last summary had 100 of 120 parts and 2 lessons left; the final state raises the parts
    // to the total and sets the lessons to 0.
    card.finish();
    const auto& record = service.records().at(1);
    ASSERT_TRUE(record.ended);
    EXPECT_EQ(record.dismissAt, clock.now().addSecs(6));
    const State last = sent().last();
    EXPECT_EQ(last.lessonsLeft, 0);
    EXPECT_EQ(last.segmentsDone, 120);
    EXPECT_EQ(last.segmentsTotal, 120);
    EXPECT_FALSE(last.paused);
    EXPECT_EQ(service.state(1), ActivityService::State::Ended);
    // The dismissal time itself already counts as dismissed: 6 s after the end is enough.
    clock.advance(6s);
    EXPECT_EQ(service.state(1), ActivityService::State::Dismissed);

    // A lesson that finished between two updates: the card's last state still knew no parts, the
    // final one shows the lesson the queue last reported, complete.
    clock.advance(10s);
    // Card 1 is dismissed by now, so this starts card 2.
    card.show(summary(0, 0, "Short Trades"));
    card.show(summary(5, 6, "Short Trades"));
    EXPECT_EQ(sent(2).last().segmentsTotal, 0) << "the second state was not due";
    card.finish();
    EXPECT_EQ(sent(2).last().currentTitle, QStringLiteral("Short Trades"));
    EXPECT_EQ(sent(2).last().segmentsDone, 6);
    EXPECT_EQ(sent(2).last().segmentsTotal, 6);
    EXPECT_EQ(sent(2).last().lessonsLeft, 0);

    // Nothing was sent by this controller: the card left from an earlier run says so.
    ASSERT_TRUE(std::holds_alternative<ActivityService::Id>(service.request("{}", {State{}.encode(), std::nullopt, 0})));
    // The title checked below also shows that the previous finish() forgot its summary, or "Short
    // Trades" would appear again on card 3.
    card.finish();
    EXPECT_EQ(sent(3).last().currentTitle, QStringLiteral("Downloads finished"));
    EXPECT_EQ(sent(3).last().segmentsTotal, 0);
}

TEST_F(CardTest, AdoptsTheFirstRunningCardAndClearsEndedOnes)
{
    const State any{1, 0, 0, 0, QStringLiteral("x"), std::nullopt, false, std::nullopt};
    auto requestCard = [&] { return std::get<ActivityService::Id>(service.request("{}", {any.encode(), std::nullopt, 0})); };
    const auto ended = requestCard();
    // Dismissal is set 60 s ahead and the clock stands still, so the card can become dismissed
    // below only because the controller removes it.
    service.end(ended, std::nullopt, {clock.now().addSecs(60)});
    const auto first = requestCard();
    const auto second = requestCard();
    card.show(summary(1, 10));
    // One content came with the request and the other from show().
    EXPECT_EQ(service.records().at(first).contents.size(), 2) << "the first running card is adopted";
    EXPECT_EQ(service.records().at(second).contents.size(), 1) << "the second is left alone";
    EXPECT_EQ(service.state(ended), ActivityService::State::Dismissed) << "an ended card is removed at once";
    EXPECT_EQ(service.records().size(), 3u) << "no new card was requested";
}

TEST_F(CardTest, TroubleTextsAndTheRetryOnComingBack)
{
    service.enabled = false;
    card.show(summary(1, 10));
    EXPECT_EQ(card.trouble(), DownloadActivityController::offText());
    EXPECT_TRUE(service.records().empty());

    service.enabled = true;
    service.refusal = QStringLiteral("Too many cards.");
    // The refusal replaces the earlier text about cards being switched off.
    card.show(summary(1, 10));
    EXPECT_EQ(card.trouble(), QStringLiteral("The download card could not start: Too many cards."));

    service.refusal.reset();
    foreground = false;
    card.show(summary(2, 10));
    EXPECT_TRUE(service.records().empty()) << "no card starts in the background";
    EXPECT_EQ(card.trouble(), QStringLiteral("The download card could not start: Too many cards.")) << "left as it was";
    foreground = true;
    // This call carries no summary, so the 2 parts checked below must come from the one the
    // controller kept while in the background.
    card.appBecameActive();
    ASSERT_EQ(service.records().size(), 1u);
    EXPECT_EQ(sent().first().segmentsDone, 2);
    EXPECT_EQ(card.trouble(), std::nullopt);

    // The clock has not moved since card 1 started, yet the next summary opens card 2 at once: a
    // replacement doesn't wait for the interval.
    service.dismissByUser(1);
    card.show(summary(3, 10));
    EXPECT_EQ(service.records().size(), 2u) << "a card the user ended is replaced";

    // A service that keeps the card without drawing it (the card host would not start).
    service.drawingTrouble = QStringLiteral("the card host did not answer");
    // Moves past the two-second interval, so the next summary is due and reaches the kept card.
    clock.advance(3s);
    card.show(summary(4, 10));
    EXPECT_EQ(card.trouble(), QStringLiteral("The download card could not start: the card host did not answer"));
    EXPECT_EQ(sent(2).last().segmentsDone, 4) << "the card is kept all the same";
    service.drawingTrouble.reset();
    // The same summary again brings no progress to send, but the trouble is still looked up anew
    // and clears.
    card.show(summary(4, 10));
    EXPECT_EQ(card.trouble(), std::nullopt);
}

} // namespace
