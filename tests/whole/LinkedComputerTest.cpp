// The computer player under the rules of a linked VornVXHard, played through
// the program's turn loop with every force on the computer. The tool (this
// test program run again as a child, on its own link) links with its own
// settings and the options a test names. Every executor a planner starts is
// written down, so the discords (離間) the computer starts can be counted.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "tests/ai/LoggingExecutors.h"
#include "tests/support/ComputerScenario.h"
#include "tests/support/FullWorld.h"
#include "tests/whole/LinkedWorldRun.h"
#include "tools/demodata/DemoWorld.h"
#include "world/records/HardRules.h"

namespace {

constexpr int kDiscord = 29;
constexpr int kSeed = 20261216;
// The seeds the demo is tried with, in turn, and the most turns it is played
// with each, linked with fog of war but without the ban, for the computer's
// first discord. With four seeds in five the first comes within sixteen
// months, at a turn that any change to the demo's draws moves: the check
// finds that turn as it runs.
constexpr int kFirstDemoSeed = 1;
constexpr int kDemoSeedsTried = 4;
constexpr int kDemoTurnLimit = 48;
// Three turns a month; VORN_YEAR_TURNS plays another count instead.
constexpr int kYearTurns = 36;

// The demo scenario as a new game begins it, the player's force on the
// computer too.
bool LoadDemoScenario()
{
    static const std::vector<BYTE> scenario = demodata::MakeDemoScenario().Body();
    return LoadScenarioOnTheComputer(scenario);
}

bool LoadFullWorld() { return fullworld::Load(); }

struct PlayedTurns {
    int turns = 0;
    std::vector<BYTE> body;
    std::vector<std::string> started; // the executors the planners started, a line each
    int discords = 0;
    int firstDiscordTurn = 0; // 0: none
};

class LinkedComputer : public LinkedWorldRun {
protected:
    // The world `load` gives, the generator seeded, `turns` turns played
    // (or until the first discord when `untilDiscord`): linked to the tool
    // with `options` on, or unlinked when `linked` is false.
    PlayedTurns Play(const std::function<bool()>& load, int turns, bool linked,
        std::initializer_list<int> options = {}, bool untilDiscord = false)
    {
        PlayedTurns played;
        if (!load()) {
            ADD_FAILURE() << "the world did not load";
            return played;
        }
        TempDir dir;
        pid_t tool = 0;
        if (linked) {
            tool = LinkTool(dir, options);
            if (tool <= 0) {
                ADD_FAILURE() << "the tool did not link";
                return played;
            }
        }
        const auto optionsHold = [&](const char* when) {
            for (int option : options)
                EXPECT_EQ(GetHardRules().Option(option), linked) << "option " << option << " " << when;
        };
        optionsHold("before the turns");
        executors.lines.clear();
        game_srand(seed);
        StartTurnLoop();
        played.turns = PlayTurns(turns, [&](int turn) {
            if (played.firstDiscordTurn == 0 && executors.Count(kDiscord) > 0)
                played.firstDiscordTurn = turn;
            return !untilDiscord || played.firstDiscordTurn == 0;
        });
        optionsHold("after the turns");
        played.body = SaveBody();
        played.started = executors.lines;
        played.discords = executors.Count(kDiscord);
        if (linked) {
            EXPECT_TRUE(UnlinkTool(dir, tool)) << "the tool gone, the game's own rules";
        }
        return played;
    }

    CLoggingExecutors executors;
    int seed = kSeed;
};

} // namespace

TEST_F(LinkedComputer, DemoTurnsLinkedWithFogAndNoDiscordReplayTheSameAndStartNoDiscordWhereWithoutTheBanOneStarts)
{
    // Linked with fog of war alone, each seed played until the computer
    // starts its first discord; the first seed with which one starts is kept.
    PlayedTurns fogAlone;
    for (int tried = 0; tried < kDemoSeedsTried && fogAlone.discords == 0; ++tried) {
        seed = kFirstDemoSeed + tried;
        fogAlone = Play(LoadDemoScenario, kDemoTurnLimit, true, {hard::kFogOfWar}, true);
    }
    ASSERT_GT(fogAlone.discords, 0) << "without the ban the computer starts no discord within " << kDemoTurnLimit
                                    << " turns with any of " << kDemoSeedsTried << " seeds";

    // With the ban, the same seed and the same turns, up to the one in
    // which that discord started, twice.
    const int turns = fogAlone.firstDiscordTurn;
    const auto options = {static_cast<int>(hard::kFogOfWar), static_cast<int>(hard::kNoComputerDiscord)};
    const PlayedTurns first = Play(LoadDemoScenario, turns, true, options);
    ASSERT_EQ(first.turns, turns);
    ASSERT_GT(first.started.size(), 0u) << "the planners started executors";
    const PlayedTurns second = Play(LoadDemoScenario, turns, true, options);
    EXPECT_EQ(second.turns, turns);
    EXPECT_EQ(second.started, first.started);
    EXPECT_TRUE(second.body == first.body) << "the same world after the same turns";
    EXPECT_EQ(first.discords, 0);
    std::printf("demo, seed %d, %d turns: %d discords with the ban, %d with fog of war alone (first in turn %d); %zu "
                "and %zu executors started\n",
        seed, turns, first.discords, fogAlone.discords, fogAlone.firstDiscordTurn, first.started.size(),
        fogAlone.started.size());
}

TEST_F(LinkedComputer, AYearOfTheFullSizeWorldLinkedWithNoDiscordStartsNoDiscordThoughUnlinkedItDoes)
{
    const int turns = TurnsFromEnvironment("VORN_YEAR_TURNS", kYearTurns);
    const PlayedTurns linked = Play(LoadFullWorld, turns, true, {hard::kNoComputerDiscord});
    EXPECT_EQ(linked.turns, turns);
    EXPECT_EQ(linked.discords, 0);
    EXPECT_TRUE(WorldInvariantsHold());

    // Unlinked, the same year sees discord: played until the first.
    const PlayedTurns unlinked = Play(LoadFullWorld, turns, false, {}, true);
    EXPECT_GT(unlinked.discords, 0) << "the world where the ban is tried sees discord without it";
    std::printf("full-size world, %d turns linked: %d discords, %zu executors started; unlinked: %d discords by turn "
                "%d\n",
        turns, linked.discords, linked.started.size(), unlinked.discords, unlinked.firstDiscordTurn);
}
