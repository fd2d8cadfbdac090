// The tool and the game as two processes: the game is this test program run
// again as a child that does nothing but keep its channel's endpoint and
// step, writing after each step the value a rule reads (the tactic damage
// factor, the game's own 10 while unlinked).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "game/link/CompanionEndpoint.h"
#include "hardtool/ChannelGameLink.h"
#include "hardtool/CompanionMainDialog.h"
#include "tests/support/ChildRun.h"
#include "tests/support/TempDir.h"
#include "world/records/HardRules.h"

namespace {

constexpr char kChildVariable[] = "VORN_LINKED_GAME_FOLDER";
constexpr int kTacticDamage = 10; // the number the rule reads
constexpr int kGameTacticDamage = 10; // the game's own value
constexpr int kToolTacticDamage = 7;

std::string ReadRule(const std::string& folder)
{
    std::ifstream in(folder + "/rule");
    std::string value;
    in >> value;
    return value;
}

// Polls (10 ms apart, up to 10 s) until the game's rule reads `value`.
bool RuleBecomes(const std::string& folder, int value)
{
    for (int i = 0; i < 1000; ++i) {
        if (ReadRule(folder) == std::to_string(value))
            return true;
        usleep(10000);
    }
    return false;
}

bool Eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 1000; ++i) {
        if (condition())
            return true;
        usleep(10000);
    }
    return false;
}

class LinkedProcesses : public testing::Test {
protected:
    pid_t StartGame()
    {
        ::unlink((folder.Path() + "/stop").c_str());
        ::unlink((folder.Path() + "/rule").c_str());
        const pid_t pid = SpawnTestChild("LinkedGameChild.*", kChildVariable, folder.Path());
        EXPECT_GT(pid, 0);
        EXPECT_TRUE(RuleBecomes(folder.Path(), kGameTacticDamage)) << "the game came up";
        return pid;
    }
    void QuitGame(pid_t pid)
    {
        TempDir::WriteText(folder.Path() + "/stop", "");
        EXPECT_EQ(WaitTestChild(pid), 0);
    }
    // Ticks until the link has attached (at most the six ticks of a new sighting).
    bool AttachTool(CChannelGameLink& link)
    {
        for (int i = 0; i < 12 && !link.IsAttached(); ++i)
            link.Tick(TickPoll, settings);
        return link.IsAttached();
    }

    TempDir folder;
    ScopedEnv runtime { "XDG_RUNTIME_DIR", folder.Path() };
    ToolSettings settings;
};

} // namespace

// The game's side, run only as the child of the test below.
TEST(LinkedGameChild, KeepsItsEndpointAndStepsUntilToldToStop)
{
    const char* folder = std::getenv(kChildVariable);
    if (!folder)
        GTEST_SKIP() << "runs only as the game of LinkedProcesses";
    CCompanionEndpoint endpoint;
    ASSERT_TRUE(endpoint.Open());
    const std::string stop = std::string(folder) + "/stop";
    for (int step = 0; step < 3000 && ::access(stop.c_str(), F_OK) != 0; ++step) {
        endpoint.Poll();
        endpoint.ApplyPending();
        TempDir::WriteText(std::string(folder) + "/rule.new",
            std::to_string(GetHardRules().Number(kTacticDamage, kGameTacticDamage)));
        ::rename((std::string(folder) + "/rule.new").c_str(), (std::string(folder) + "/rule").c_str());
        usleep(10000);
    }
    endpoint.Close();
}

TEST_F(LinkedProcesses, TheToolsValuesHoldWhileLinkedAndTheGamesOwnReturnWhenTheToolGoes)
{
    settings.numbers[kTacticDamage] = kToolTacticDamage;
    const pid_t game = StartGame();
    {
        CChannelGameLink tool;
        CompanionMainDialog owner(tool);
        ASSERT_TRUE(AttachTool(tool));
        EXPECT_TRUE(RuleBecomes(folder.Path(), kToolTacticDamage));
        tool.RestoreGame(); // the tool closes
        EXPECT_TRUE(RuleBecomes(folder.Path(), kGameTacticDamage));
    }
    {
        CChannelGameLink tool;
        CompanionMainDialog owner(tool);
        ASSERT_TRUE(AttachTool(tool));
        EXPECT_TRUE(RuleBecomes(folder.Path(), kToolTacticDamage));
    } // the tool killed: its socket closes without a word
    EXPECT_TRUE(RuleBecomes(folder.Path(), kGameTacticDamage));

    CChannelGameLink tool;
    CompanionMainDialog owner(tool);
    ASSERT_TRUE(AttachTool(tool));
    QuitGame(game);
    EXPECT_EQ(tool.Tick(TickPoll, settings), "找不到游戏窗口!");
    EXPECT_FALSE(tool.IsAttached());
}

TEST_F(LinkedProcesses, AGameKilledAndStartedAgainOpensItsEndpointAgain)
{
    settings.numbers[kTacticDamage] = kToolTacticDamage;
    const pid_t first = StartGame();
    CChannelGameLink tool;
    CompanionMainDialog owner(tool);
    ASSERT_TRUE(AttachTool(tool));
    ::kill(first, SIGKILL);
    WaitTestChild(first);
    // The killed game's socket stays behind; nobody answers it.
    EXPECT_TRUE(Eventually([&] {
        tool.Tick(TickPoll, settings);
        return !tool.IsAttached();
    }));
    const pid_t second = StartGame();
    ASSERT_TRUE(AttachTool(tool));
    EXPECT_TRUE(RuleBecomes(folder.Path(), kToolTacticDamage));
    QuitGame(second);
}
