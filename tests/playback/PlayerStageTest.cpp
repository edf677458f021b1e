// The hands on the picture: what a drag does, the volume and dimming levels, pinches and pans of
// the zoom, and the indicator's texts.
#include "playback/PlayerStage.h"
#include "platform/SystemVolume.h"
#include "SessionTest.h"

#include <gtest/gtest.h>

using namespace orvelle;
using namespace std::chrono_literals;
using orvelle::testing::FakePlayer;
using Drag = PlayerStage::Drag;

namespace {

class PlayerStageTest : public orvelle::testing::SessionTest
{
protected:
    void SetUp() override
    {
        Lesson lesson;
        lesson.id = QStringLiteral("a");
        lesson.url = QStringLiteral("/library/a.mp4");
        lesson.seconds = 600;
        coordinator.play(lesson, {lesson});
        session.open();
        player.readDuration(600);
        SystemVolume::attach(&player);
    }
    void TearDown() override { SystemVolume::detach(&player); }

    PlayerStage stage{session, clock};
    const QSizeF size{1000, 600};
};

} // namespace

TEST(PlayerHud, SymbolsAndLabels)
{
    using Kind = PlayerHud::Kind;
    const struct
    {
        PlayerHud hud;
        const char* symbol;
        QString label;
    } cases[] = {
        {{Kind::Skip, 15}, "goforward", QStringLiteral("+15s")},      {{Kind::Skip, -15}, "gobackward", QStringLiteral("\u221215s")},
        {{Kind::Skip, 0}, "goforward", QStringLiteral("+0s")},        {{Kind::Brightness, 0.404}, "sun", QStringLiteral("40%")},
        {{Kind::Volume, 1}, "speaker", QStringLiteral("100%")},       {{Kind::Time, 3600}, "timer", QStringLiteral("1:00:00")},
        {{Kind::Speed, 2}, "speedometer", QStringLiteral("2\u00d7")},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.hud.symbol(), QLatin1String(each.symbol));
        EXPECT_EQ(each.hud.label(), each.label);
    }
}

TEST(PlayerStage, TheFirstMoveDecidesTheDrag)
{
    const QSizeF size(1000, 600);
    const struct
    {
        QPointF start;
        QPointF translation;
        double zoom;
        Drag kind;
    } cases[] = {
        {{100, 300}, {40, 10}, 1, Drag::Seek},   {{900, 300}, {-40, 10}, 1, Drag::Seek}, {{100, 300}, {5, -30}, 1, Drag::Brightness},
        {{900, 300}, {5, -30}, 1, Drag::Volume}, {{900, 300}, {40, 10}, 2, Drag::Pan},   {{900, 300}, {40, 10}, 1.01, Drag::Seek},
        {{900, 300}, {0, 0}, 1, Drag::None},
    };
    for (const auto& each : cases)
        EXPECT_EQ(PlayerStage::decide(each.start, each.translation, size, each.zoom), each.kind) << each.start.x() << " " << each.zoom;
}

// A volume drag upward by half the view from 40 % sets 90 %; further up stops at 100 %.
TEST_F(PlayerStageTest, VolumeAndBrightnessDragsFollowTheHeight)
{
    player.level = 0.4;
    ASSERT_TRUE(stage.moveDrag({900, 400}, {0, -1}, size));
    EXPECT_EQ(stage.dragKind(), Drag::Volume);
    stage.moveDrag({900, 400}, {2, -300}, size);
    EXPECT_NEAR(player.level, 0.9, 1e-9);
    EXPECT_EQ(stage.hudLabel(), QStringLiteral("90%"));
    EXPECT_EQ(stage.hudSymbol(), QStringLiteral("speaker"));
    stage.moveDrag({900, 400}, {2, -500}, size);
    EXPECT_EQ(player.level, 1.0);
    stage.endDrag();
    EXPECT_FALSE(stage.dragging());

    // The left half dims the picture from where it is.
    stage.moveDrag({100, 100}, {0, 1}, size);
    stage.moveDrag({100, 100}, {0, 180}, size);
    EXPECT_EQ(stage.dragKind(), Drag::Brightness);
    EXPECT_NEAR(stage.brightness(), 0.7, 1e-9);
    EXPECT_EQ(stage.hudLabel(), QStringLiteral("70%"));
    EXPECT_EQ(player.level, 1.0) << "the volume stays";
}

// A horizontal drag moves the playhead by its share of the width, shows the time, and seeks when
// let go; it ends a 2x press first.
TEST_F(PlayerStageTest, ASeekDragSeeksWhenLetGo)
{
    session.seek(100);
    player.time = 100;
    stage.beginHold();
    EXPECT_EQ(stage.hudLabel(), QStringLiteral("2\u00d7"));
    EXPECT_EQ(player.speed, 2);
    stage.moveDrag({500, 300}, {10, 0}, size);
    EXPECT_FALSE(session.holding());
    EXPECT_EQ(player.speed, 1);
    stage.moveDrag({500, 300}, {100, 3}, size);
    EXPECT_EQ(session.position(), 160);
    EXPECT_EQ(stage.hudLabel(), QStringLiteral("2:40"));
    EXPECT_EQ(player.seeks, QList<double>{100}) << "nothing sought while dragging";
    stage.moveDrag({500, 300}, {-900, 3}, size);
    EXPECT_EQ(session.position(), 0) << "not before the start";
    stage.moveDrag({500, 300}, {250, 3}, size);
    stage.endDrag();
    EXPECT_EQ(player.seeks, (QList<double>{100, 250}));
}

// A pinch to 1.01x springs back to 1x with no offset; at 2x a horizontal drag pans instead of
// seeking, within what the zoom can show; drags right after a pinch are ignored.
TEST_F(PlayerStageTest, PinchesZoomAndPansStayInsideThePicture)
{
    stage.pinch(1.01, {800, 100}, size);
    stage.endPinch();
    EXPECT_EQ(stage.zoom(), 1);
    EXPECT_EQ(stage.offset(), QPointF());

    stage.pinch(1.5, {1000, 0}, size);
    stage.pinch(2, {1000, 0}, size);
    EXPECT_EQ(stage.zoom(), 2);
    // The corner under the fingers stays put: offset = (1 - 2) * (500, -300).
    EXPECT_EQ(stage.offset(), QPointF(-500, 300));
    EXPECT_FALSE(stage.moveDrag({500, 300}, {50, 0}, size)) << "a drag during a pinch is ignored";
    stage.endPinch();
    clock.advance(100ms);
    EXPECT_FALSE(stage.moveDrag({500, 300}, {50, 0}, size)) << "and just after it";
    clock.advance(100ms);
    ASSERT_TRUE(stage.moveDrag({500, 300}, {50, 0}, size));
    EXPECT_EQ(stage.dragKind(), Drag::Pan);
    stage.moveDrag({500, 300}, {2000, -2000}, size);
    EXPECT_EQ(stage.offset(), QPointF(500, -300)) << "clamped to half the spare size";
    stage.endDrag();
    EXPECT_EQ(player.seeks, QList<double>{}) << "a pan does not seek";

    stage.pinch(9, {500, 300}, size);
    EXPECT_EQ(stage.zoom(), PlayerStage::maximumZoom);
    stage.endPinch();
    stage.wheelZoom(-40, {500, 300}, size);
    EXPECT_EQ(stage.zoom(), 1) << "turned all the way back";
    EXPECT_EQ(stage.offset(), QPointF());
}

// Three quick double clicks on the right half show the burst's total, and a new lesson starts
// with no zoom or indicator left over.
TEST_F(PlayerStageTest, BurstsShowTheirTotal)
{
    session.seek(100);
    for (const char* label : {"+5s", "+10s", "+15s"}) {
        stage.burst(false);
        EXPECT_EQ(stage.hudLabel(), QLatin1String(label));
        clock.advance(500ms);
    }
    stage.pinch(3, {500, 300}, size);
    stage.endPinch();
    Lesson next = *session.current();
    next.id = QStringLiteral("b");
    session.load(next);
    EXPECT_EQ(stage.zoom(), 1);
    EXPECT_FALSE(stage.hudShown());
}

// Skips by key or button show their total while they come less than a second apart in one
// direction; a turn or a pause starts a new total.
TEST_F(PlayerStageTest, KeySkipsAddUpWhileTheyFollowEachOther)
{
    session.seek(100);
    const std::pair<double, const char*> steps[] = {{10, "+10s"}, {10, "+20s"}, {-10, "\u221210s"}, {-10, "\u221220s"}};
    for (const auto& [seconds, label] : steps) {
        stage.skipBy(seconds);
        EXPECT_EQ(stage.hudLabel(), QString::fromUtf8(label));
        clock.advance(900ms);
    }
    EXPECT_NEAR(session.position(), 100, 0.01);
    clock.advance(200ms);
    stage.skipBy(-10);
    EXPECT_EQ(stage.hudLabel(), QStringLiteral("\u221210s")) << "a second apart: a new total";
}
