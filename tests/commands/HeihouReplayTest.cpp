// Tactic sequences on the full-size world, replayed: from the same world and
// generator state the same 300 sequences (each pair of units fighting both
// ways, officers assigned every tactic) leave the same body and show the
// same records and duel scripts, in this process and in another; a body saved after the 150th, loaded with the generator's
// state put back, plays on to the same body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/tactics/HeihouSequence.h"
#include "platform/dovaded/Dovaded.h"
#include "commands/tactics/HeihouJournal.h"
#include "tests/game/TurnWorld.h"
#include "tests/support/ChildRun.h"
#include "tests/support/FullWorld.h"
#include "tests/support/RecordingDisplay.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/StillClock.h"
#include "tests/support/TempDir.h"
#include "world/records/ByteCursor.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/search/MapCaches.h"
#include "world/store/SaveFormat.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kSequences = 300;
constexpr int kSaveAfter = 150;
// The child process writes its body to the file this variable names, and
// what it showed, one record a line, to the same name with ".shown".
constexpr const char* kChildFileVariable = "VORN_HEIHOU_REPLAY_FILE";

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

    // The world with every field unit's officers in health, assigned every
    // tactic number in turn; officers may die in duels.
    static void PrepareWorld()
    {
        ASSERT_TRUE(fullworld::Load());
        InvalidateAllMapCaches();
        // The first force is the player's: its fights are shown.
        GetForceByIndex(0)->SetPlayerControlled(true);
        GetGameProgress().SetVXOptions(GetGameProgress().GetVXOptions() | 0x10);
        for (int i = 0; i < fullworld::kFieldUnits; ++i) {
            CUnitData* unit = GetUnitByIndex(i);
            int k = 0;
            for (auto pos = unit->GetMemberList().GetHeadPosition(); pos; ++k) {
                if (auto* person = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos))) {
                    person->SetAssignedTacticIndex((i * 7 + k) % 41);
                    person->SetHealth(0, true);
                }
            }
        }
        game_srand(20261215);
    }
    // Sequences from..to-1: sequence n sets unit n % 100 on another unit,
    // then the other way round; what was shown is written down.
    void Play(int from, int to)
    {
        // Duels away from the player's sight write their scripts here.
        HeihouJournal tactics;
        HeihouJournal* previous = SetHeihouJournal(&tactics);
        for (int n = from; n < to; ++n) {
            CUnitData* a = GetUnitByIndex(n % fullworld::kFieldUnits);
            CUnitData* d = GetUnitByIndex((n * 37 + 11) % fullworld::kFieldUnits);
            // Every third pair meets face to face, where duels are fought.
            if (n % 3 == 0 && a != d && a->GetSquare()) {
                int x = 0, y = 0;
                a->GetSquare()->GetXYValues(x, y);
                d->MoveToSquareXY(x + 1 < fullworld::kMapWidth ? x + 1 : x - 1, y);
            }
            for (int side = 0; side < 2; ++side) {
                ScopedMainMapView view(journal);
                CHostTask root(&view.document);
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
                shown.insert(shown.end(), view.map.calls.begin(), view.map.calls.end());
                for (const CIkkiScript* script : view.map.duels) {
                    const std::vector<std::string> lines = DescribeDuelScript(*script);
                    shown.insert(shown.end(), lines.begin(), lines.end());
                }
                for (const std::vector<std::string>& lines : tactics.duelScripts)
                    shown.insert(shown.end(), lines.begin(), lines.end());
                tactics.duelScripts.clear();
            }
        }
        SetHeihouJournal(previous);
    }

    RecordingDisplay display;
    TaskJournal journal;
    std::vector<std::string> shown;
    ScopedHome m_home;
    ScopedStillClock m_clock;

private:
    int m_seed = 0;
};

TEST_F(HeihouReplayTest, ThreeHundredSequencesTwiceFromTheSameWorldLeaveTheSameBodyAndAResumedSaveCatchesUp)
{
    // The same sequences in another process, played meanwhile.
    TempDir dir;
    const std::string childFile = dir.File("child.body");
    const pid_t child = SpawnTestChild("HeihouReplayTest.ChildPlays*", kChildFileVariable, childFile);
    ASSERT_GT(child, 0);

    PrepareWorld();
    Play(0, kSaveAfter);
    const std::vector<BYTE> saved = Body();
    const int state = game_grand();
    Play(kSaveAfter, kSequences);
    const std::vector<BYTE> first = Body();
    const std::vector<std::string> firstShown = shown;
    ASSERT_GT(firstShown.size(), 2u * kSequences) << "tactics were shown";
    EXPECT_GT(std::count(firstShown.begin(), firstShown.end(), "1001"), 0) << "tactics fought exchanges";
    EXPECT_TRUE(std::any_of(firstShown.begin(), firstShown.end(),
        [](const std::string& line) { return line.rfind("header ", 0) == 0; }))
        << "duels were fought and their scripts compared";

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

    ASSERT_EQ(WaitTestChild(child), 0) << "the child played its sequences";
    std::ifstream body(childFile, std::ios::binary);
    EXPECT_TRUE(std::vector<BYTE>(std::istreambuf_iterator<char>(body), {}) == first) << "another process";
    std::ifstream lines(childFile + ".shown");
    std::vector<std::string> childShown;
    for (std::string line; std::getline(lines, line);)
        childShown.push_back(line);
    EXPECT_EQ(childShown, firstShown);
}

// Run only as the child of the test above.
TEST_F(HeihouReplayTest, ChildPlaysTheSequencesAndWritesItsBodyAndWhatItShowed)
{
    const char* path = std::getenv(kChildFileVariable);
    if (!path)
        GTEST_SKIP() << "run by the replay test";
    PrepareWorld();
    Play(0, kSequences);
    const std::vector<BYTE> body = Body();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    std::ofstream lines(std::string(path) + ".shown");
    for (const std::string& line : shown)
        lines << line << '\n';
    EXPECT_TRUE(out.good() && lines.good());
}

} // namespace
