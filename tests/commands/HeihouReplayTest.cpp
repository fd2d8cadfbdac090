// Tactic sequences on the full-size world, replayed: from the same world and
// generator state the same 300 sequences (each pair of units fighting both
// ways) leave the same body and show the same records; a body saved after
// the 150th, loaded with the generator's state put back, plays on to the
// same body.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/tactics/HeihouSequence.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/game/TurnWorld.h"
#include "tests/support/FullWorld.h"
#include "tests/support/RecordingDisplay.h"
#include "tests/support/ScopedHome.h"
#include "world/records/ByteCursor.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/UnitData.h"
#include "world/search/MapCaches.h"
#include "world/store/SaveFormat.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kSequences = 300;
constexpr int kSaveAfter = 150;

std::vector<BYTE> Body()
{
    std::vector<BYTE> body(kSaveBodySize);
    EXPECT_TRUE(BuildSaveBody(body.data(), body.size(), "tactics"));
    return body;
}

class HeihouReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStoreReferenceLinks();
        InstallMapCaches();
        m_seed = game_grand();
    }
    void TearDown() override
    {
        game_srand(m_seed);
        ClearWorld();
        ReleaseMapCaches();
        SetReferenceLinks(nullptr);
    }

    // The world with every field unit's officers assigned a combat tactic.
    static void PrepareWorld()
    {
        ASSERT_TRUE(fullworld::Load());
        InvalidateAllMapCaches();
        // The first force is the player's: its fights are shown.
        GetForceByIndex(0)->SetPlayerControlled(true);
        for (int i = 0; i < fullworld::kFieldUnits; ++i) {
            CUnitData* unit = GetUnitByIndex(i);
            int k = 0;
            for (auto pos = unit->GetMemberList().GetHeadPosition(); pos; ++k) {
                if (auto* person = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos)))
                    person->SetAssignedTacticIndex((i + k) % 12);
            }
        }
        game_srand(20261215);
    }
    // Sequences from..to-1: sequence n sets unit n % 100 on another unit,
    // then the other way round; what was shown is written down.
    void Play(int from, int to)
    {
        for (int n = from; n < to; ++n) {
            CUnitData* a = GetUnitByIndex(n % fullworld::kFieldUnits);
            CUnitData* d = GetUnitByIndex((n * 37 + 11) % fullworld::kFieldUnits);
            for (int side = 0; side < 2; ++side) {
                CHostTask root;
                root.SetKey(22000);
                CUnitData* user = side == 0 ? a : d;
                CUnitData* opponent = side == 0 ? d : a;
                if (CTask* sequence = CreateCombatHeihouSequence(&root, user, opponent, 300, 400)) {
                    root.Give(sequence);
                    ASSERT_GT(root.RunToEnd(1000), 0) << "sequence " << n << " ends";
                }
                shown.push_back(std::to_string(root.GetUserValue()));
                for (const DisplayRecord& record : display.records)
                    shown.push_back(record.kind + " " + std::to_string(record.number));
                display.Clear();
            }
        }
    }

    RecordingDisplay display;
    std::vector<std::string> shown;
    ScopedHome m_home;

private:
    int m_seed = 0;
};

TEST_F(HeihouReplayTest, ThreeHundredSequencesTwiceFromTheSameWorldLeaveTheSameBodyAndAResumedSaveCatchesUp)
{
    PrepareWorld();
    Play(0, kSaveAfter);
    const std::vector<BYTE> saved = Body();
    const int state = game_grand();
    Play(kSaveAfter, kSequences);
    const std::vector<BYTE> first = Body();
    const std::vector<std::string> firstShown = shown;
    ASSERT_GT(firstShown.size(), 2u * kSequences) << "tactics were shown";
    EXPECT_GT(std::count(firstShown.begin(), firstShown.end(), "1001"), 0) << "tactics fought exchanges";

    shown.clear();
    PrepareWorld();
    Play(0, kSequences);
    EXPECT_TRUE(Body() == first);
    EXPECT_EQ(shown, firstShown);

    // The save over a freshly loaded world: the tactic and formation
    // records are the scenario's, not the save's.
    ASSERT_TRUE(fullworld::Load());
    ByteCursor cursor(saved.data(), saved.size());
    ASSERT_TRUE(ParseSaveBody(cursor));
    InvalidateAllMapCaches();
    EXPECT_TRUE(Body() == saved) << "the save loads as it was";
    game_srand(state);
    Play(kSaveAfter, kSequences);
    EXPECT_TRUE(Body() == first);
}

} // namespace
