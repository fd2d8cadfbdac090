// A long game with every force on the computer: the full-size world played
// turn after turn through the real month task, command phase (every force's
// planners and executors) and execution phase, with the world's invariants
// checked after every turn. VORN_SOAK_TURNS sets the length (1,000 for the
// full soak); without it the run is short enough for every build.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include "tests/whole/WholeWorldRun.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kDefaultTurns = 24;

double Seconds()
{
    timespec now {};
    timespec_get(&now, TIME_UTC);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

int MainForcesLeft()
{
    int left = 0;
    for (int i = 0; i < kForceCount; ++i)
        if (CForceData* force = GetForceByIndex(i); IsGameObjectValid(force) && force->IsMainForce())
            ++left;
    return left;
}

using Soak = WholeWorldRun;

} // namespace

TEST_F(Soak, EveryForceOnTheComputerPlaysItsTurnsAndTheWorldKeepsItsInvariantsAfterEachOne)
{
    for (int i = 0; i < kForceCount; ++i)
        ASSERT_FALSE(GetForceByIndex(i)->IsPlayerCorps()) << "force " << i;
    ASSERT_TRUE(WorldInvariantsHold()) << "before the first turn";
    const int turns = TurnsFromEnvironment("VORN_SOAK_TURNS", kDefaultTurns);
    const int firstDay = GetGameProgress().GetDayCount();
    const double start = Seconds();
    int broken = 0;
    StartTurnLoop();
    const int played = PlayTurns(turns, [&](int turn) {
        const ::testing::AssertionResult held = WorldInvariantsHold();
        EXPECT_TRUE(held) << "after turn " << turn;
        broken += held ? 0 : 1;
        return broken == 0;
    });
    std::printf("soak: %d of %d turns in %.1f s, %d days, %d main forces left, invariants %s\n", played, turns,
        Seconds() - start, GetGameProgress().GetDayCount() - firstDay, MainForcesLeft(),
        broken ? "broken" : "held");
    EXPECT_FALSE(GameEnded()) << "the game ended after " << played << " turns";
    EXPECT_EQ(played, turns);
    EXPECT_EQ(GetGameProgress().GetDayCount() - firstDay, played * 10) << "a turn is ten days";
}
