/*
 * Checks the player's pure calculations and its queue without a window or a media file: time
 * texts, scrubber positions, queue labels, pan limits, skip steps and neighbouring lessons. The
 * inputs are literals, and the tap times are counted from one fixed start, so no result depends on
 * how fast the test runs. SkipBurst and PlayerCoordinator keep state between calls, so the order
 * of calls within their tests matters.
 */
#include "playback/PlayerMath.h"
#include "playback/PlayerCoordinator.h"

#include <QStringList>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace orvelle;

TEST(PlayerMath, ClocksAndScrubberTimes)
{
    // Seconds are rounded before they are split, so 59.6 carries into 1:00 while 3599.4 stays
    // below the hour. 359'998 still gets a clock text; 359'999 and above, negative and non-finite
    // input give dashes.
    const struct
    {
        double seconds;
        const char* text;
    } clocks[] = {{0, "0:00"},
                  {59.6, "1:00"},
                  {61, "1:01"},
                  {3599.4, "59:59"},
                  {3600, "1:00:00"},
                  {7384, "2:03:04"},
                  {359'998, "99:59:58"},
                  {359'999, "--:--"},
                  {400'000, "--:--"},
                  {-1, "--:--"},
                  {std::numeric_limits<double>::quiet_NaN(), "--:--"},
                  {std::numeric_limits<double>::infinity(), "--:--"}};
    for (const auto& each : clocks)
        EXPECT_EQ(PlayerMath::clock(each.seconds), QString::fromUtf8(each.text)) << each.seconds;

    // The pointer's share of the width times the duration: 50 / 200 * 120 = 30. The share is held
    // to 0..1, and a zero width or an endless duration gives 0.
    EXPECT_EQ(PlayerMath::seconds(50, 200, 120), 30);
    EXPECT_EQ(PlayerMath::seconds(-10, 200, 120), 0);
    EXPECT_EQ(PlayerMath::seconds(400, 200, 120), 120);
    EXPECT_EQ(PlayerMath::seconds(50, 0, 120), 0);
    EXPECT_EQ(PlayerMath::seconds(50, 200, std::numeric_limits<double>::infinity()), 0);
}

TEST(PlayerQueueSummary, PositionAndDetail)
{
    const QStringList queue{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    EXPECT_EQ(PlayerQueueSummary::position(QStringLiteral("b"), queue), QStringLiteral("2 of 3"));
    EXPECT_FALSE(PlayerQueueSummary::position(QStringLiteral("x"), queue));
    EXPECT_FALSE(PlayerQueueSummary::position(QStringLiteral("a"), {QStringLiteral("a")}));

    // 754 s is 12:34. A share of 0.995 reads as plain Watched, and 0.004, which would round to 0%,
    // is left out.
    EXPECT_EQ(PlayerQueueSummary::detail(754, 0.42), QStringLiteral("Watched 42% \u00b7 12:34"));
    EXPECT_EQ(PlayerQueueSummary::detail(754, 0.995), QStringLiteral("Watched \u00b7 12:34"));
    EXPECT_EQ(PlayerQueueSummary::detail(754, 0.004), QStringLiteral("12:34"));
    EXPECT_EQ(PlayerQueueSummary::detail(754, std::nullopt), QStringLiteral("12:34"));
    EXPECT_EQ(PlayerQueueSummary::detail(0.5, 0.5), QStringLiteral("Watched 50% \u00b7 --:--"));
}

TEST(PlayerZoom, PanStaysWithinThePicture)
{
    const QSizeF size(200, 100);
    // The pan limit is half the spare size, size * (zoom - 1) / 2: at 2x that is 100 by 50, and at
    // 9x, held to 5x, 200 * 4 / 2 = 400.
    EXPECT_EQ(PlayerZoom::clamped({500, -500}, 2, size), QPointF(100, -50));
    EXPECT_EQ(PlayerZoom::clamped({30, 10}, 2, size), QPointF(30, 10));
    EXPECT_EQ(PlayerZoom::clamped({5000, 0}, 9, size), QPointF(400, 0)) << "at most 5x";
    EXPECT_EQ(PlayerZoom::clamped({30, 10}, 1, size), QPointF());
    EXPECT_EQ(PlayerZoom::clamped({30, 10}, std::numeric_limits<double>::quiet_NaN(), size), QPointF());
}

// Three quick taps skip 5, 10 and 15 s; a slow tap or the other direction starts again.
TEST(SkipBurst, TapsAddUpWithinTheirWindow)
{
    SkipBurst burst;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    EXPECT_EQ(burst.tap(false, start), 5);
    EXPECT_EQ(burst.tap(false, start.addMSecs(800)), 10);
    // This is 1600 ms after the first tap but 800 ms after the second: the window runs from the
    // latest tap.
    EXPECT_EQ(burst.tap(false, start.addMSecs(1600)), 15);
    EXPECT_EQ(burst.tap(false, start.addMSecs(2900)), 5) << "more than 1.2 s after the last";
    EXPECT_EQ(burst.tap(true, start.addMSecs(3000)), -5) << "the other way";
    EXPECT_EQ(burst.tap(true, start.addMSecs(3500)), -10);
    // Without the reset the next tap, 100 ms after the last, would give -15.
    burst.reset();
    EXPECT_EQ(burst.tap(true, start.addMSecs(3600)), -5);
}

TEST(PlayerCoordinator, QueueAndNeighbours)
{
    auto lesson = [](const char* id) {
        Lesson l;
        l.id = QString::fromLatin1(id);
        return l;
    };
    PlayerCoordinator coordinator;
    const QList<Lesson> course{lesson("a"), lesson("b"), lesson("c")};
    coordinator.play(course[1], course);
    EXPECT_EQ(coordinator.queue().size(), 3);
    EXPECT_EQ(coordinator.neighbour(course[1], true)->id, QStringLiteral("c"));
    EXPECT_EQ(coordinator.neighbour(course[1], false)->id, QStringLiteral("a"));
    EXPECT_FALSE(coordinator.neighbour(course[2], true)) << "no wrap-around";
    EXPECT_FALSE(coordinator.neighbour(course[0], false));

    // A queue without the lesson: the lesson alone, and no neighbours.
    coordinator.play(lesson("x"), course);
    EXPECT_EQ(coordinator.queue().size(), 1);
    EXPECT_FALSE(coordinator.neighbour(lesson("x"), true));
    EXPECT_FALSE(coordinator.neighbour(lesson("x"), false));
}
