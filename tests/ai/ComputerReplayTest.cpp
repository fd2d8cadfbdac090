// A command phase of the computer player on the full-size world, played
// twice from the same world and generator state: the same planners are asked
// for in the same order and the worlds come out byte-identical.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ai/ComputerForceTask.h"
#include "ai/ForceAssessmentTask.h"
#include "game/turn/CommandPhaseTask.h"
#include "game/turn/ComputerPlayer.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/ai/LoggingExecutors.h"
#include "tests/game/TurnWorld.h"
#include "tests/support/ChildRun.h"
#include "tests/support/FullWorld.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/StillClock.h"
#include "tests/support/TempDir.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/records/ReferenceLinks.h"
#include "world/search/MapCaches.h"
#include "world/store/SaveFormat.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// The computer player with every planner its force tasks ask for written
// down (force index, command type), made by the real factory.
class CRecordingComputerPlayer : public IComputerPlayer {
public:
    class CForceTask : public CComputerForceTask {
    public:
        CForceTask(CTask* parent, CForceData* force, std::vector<int>& asked)
            : CComputerForceTask(parent, force)
            , m_asked(asked)
        {
        }
        using CComputerForceTask::CreatePlanner;
        CTask* CreatePlanner(int commandType) override
        {
            m_asked.push_back(GetForce()->GetIndex() * 100 + commandType);
            return CComputerForceTask::CreatePlanner(commandType);
        }

    private:
        std::vector<int>& m_asked;
    };

    CTask* CreateForceTask(CTask* parent, CForceData* force) override { return new CForceTask(parent, force, asked); }
    CTask* CreateAssessmentTask(CTask* parent) override { return new CForceAssessmentTask(parent); }

    std::vector<int> asked;
};

// The child process writes its body to the file this variable names, and
// its executor log, one line an executor, to the same name with ".log".
constexpr const char* kChildFileVariable = "VORN_COMPUTER_REPLAY_FILE";

class ComputerReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStoreReferenceLinks();
        InstallMapCaches();
        m_previous = SetComputerPlayer(&player);
        m_seed = game_grand();
    }
    void TearDown() override
    {
        SetComputerPlayer(m_previous);
        game_srand(m_seed);
        ClearWorld();
        ReleaseMapCaches();
        SetReferenceLinks(nullptr);
    }

    // The full-size world and the generator as they were at the start;
    // one command phase; the body it leaves.
    std::vector<BYTE> PlayPhase()
    {
        EXPECT_TRUE(fullworld::Load());
        game_srand(20261215);
        InvalidateAllMapCaches();
        CHostTask root;
        root.Give(new CCommandPhaseTask(&root));
        EXPECT_GT(root.RunToEnd(), 0);
        std::vector<BYTE> body(kSaveBodySize);
        EXPECT_TRUE(BuildSaveBody(body.data(), body.size(), "replay"));
        return body;
    }

    CRecordingComputerPlayer player;
    CLoggingExecutors executors;
    ScopedHome m_home;
    ScopedStillClock m_clock;

private:
    IComputerPlayer* m_previous = nullptr;
    int m_seed = 0;
};

TEST_F(ComputerReplayTest, OneCommandPhaseTwiceFromTheSameWorldAsksTheSamePlannersAndLeavesTheSameBody)
{
    // The same phase in another process, played meanwhile.
    TempDir dir;
    const std::string childFile = dir.File("child.body");
    const pid_t child = SpawnTestChild("ComputerReplayTest.ChildPlays*", kChildFileVariable, childFile);
    ASSERT_GT(child, 0);

    const std::vector<BYTE> first = PlayPhase();
    const std::vector<int> firstAsked = player.asked;
    const std::vector<std::string> firstLog = executors.lines;
    ASSERT_GT(firstAsked.size(), 50u * 3) << "every force walked its lists";
    EXPECT_GT(firstLog.size(), 0u) << "the planners started executors";
    std::map<int, int> byCommand;
    for (const std::string& line : firstLog)
        ++byCommand[std::atoi(line.c_str())];
    std::string started;
    for (const auto& [command, count] : byCommand)
        started += " " + std::to_string(command) + " x" + std::to_string(count);
    std::printf("executors started by command:%s\n", started.c_str());
    player.asked.clear();
    executors.lines.clear();
    const std::vector<BYTE> second = PlayPhase();
    EXPECT_EQ(player.asked, firstAsked);
    EXPECT_EQ(executors.lines, firstLog);
    EXPECT_TRUE(first == second);

    ASSERT_EQ(WaitTestChild(child), 0) << "the child played its phase";
    std::ifstream body(childFile, std::ios::binary);
    EXPECT_TRUE(std::vector<BYTE>(std::istreambuf_iterator<char>(body), {}) == first) << "another process";
    std::ifstream log(childFile + ".log");
    std::vector<std::string> childLog;
    for (std::string line; std::getline(log, line);)
        childLog.push_back(line);
    EXPECT_EQ(childLog, firstLog);
    int kinds[7] = {};
    for (int i = 0; i < kForceCount; ++i) {
        const int kind = static_cast<int>((GetForceByIndex(i)->GetSpareWord() >> 12) & 0xF);
        if (kind < 7)
            ++kinds[kind];
    }
    EXPECT_EQ(kinds[0] + kinds[1] + kinds[2] + kinds[3] + kinds[5] + kinds[6], kForceCount)
        << "every force got a policy it can walk";
}

// Run only as the child of the test above.
TEST_F(ComputerReplayTest, ChildPlaysThePhaseAndWritesItsBodyAndExecutorLog)
{
    const char* path = std::getenv(kChildFileVariable);
    if (!path)
        GTEST_SKIP() << "run by the replay test";
    const std::vector<BYTE> body = PlayPhase();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    std::ofstream log(std::string(path) + ".log");
    for (const std::string& line : executors.lines)
        log << line << '\n';
    EXPECT_TRUE(out.good() && log.good());
}

} // namespace
