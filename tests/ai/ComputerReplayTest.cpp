// A command phase of the computer player on the full-size world, played
// twice from the same world and generator state: the same planners are asked
// for in the same order and the worlds come out byte-identical.
#include <gtest/gtest.h>

#include <vector>

#include "ai/ComputerForceTask.h"
#include "ai/ForceAssessmentTask.h"
#include "game/turn/CommandPhaseTask.h"
#include "game/turn/ComputerPlayer.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/game/TurnWorld.h"
#include "tests/support/FullWorld.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/StillClock.h"
#include "world/records/ForceData.h"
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
    ScopedHome m_home;
    ScopedStillClock m_clock;

private:
    IComputerPlayer* m_previous = nullptr;
    int m_seed = 0;
};

TEST_F(ComputerReplayTest, OneCommandPhaseTwiceFromTheSameWorldAsksTheSamePlannersAndLeavesTheSameBody)
{
    const std::vector<BYTE> first = PlayPhase();
    const std::vector<int> firstAsked = player.asked;
    ASSERT_GT(firstAsked.size(), 50u * 3) << "every force walked its lists";
    player.asked.clear();
    const std::vector<BYTE> second = PlayPhase();
    EXPECT_EQ(player.asked, firstAsked);
    EXPECT_TRUE(first == second);
    int kinds[7] = {};
    for (int i = 0; i < kForceCount; ++i) {
        const int kind = static_cast<int>((GetForceByIndex(i)->GetSpareWord() >> 12) & 0xF);
        if (kind < 7)
            ++kinds[kind];
    }
    EXPECT_EQ(kinds[0] + kinds[1] + kinds[2] + kinds[3] + kinds[5] + kinds[6], kForceCount)
        << "every force got a policy it can walk";
}

} // namespace
