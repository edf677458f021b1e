#pragma once

#include "FakePlayer.h"
#include "platform/ManualScheduler.h"
#include "playback/PlaybackSession.h"
#include "playback/PlayerCoordinator.h"
#include "playback/ProgressStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace orvelle::testing {

// A playback session on a player the test moves, on a manual clock and scheduler, with its
// progress kept in a temporary folder.
class SessionTest : public ::testing::Test
{
protected:
    TempDir dir;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    ProgressStore progress{dir / QStringLiteral("progress.json"), clock, scheduler};
    PlayerCoordinator coordinator;
    FakePlayer player;
    PlaybackSession session{
        {coordinator, progress, scheduler, clock, player, [](const Lesson& l, double) { return QUrl::fromLocalFile(l.url); }}};
};

} // namespace orvelle::testing
