// The month task on the full-size world: a year of turns leaves the world
// as consistent as it found it.
#include <gtest/gtest.h>

#include "platform/dovaded/Dovaded.h"
#include "tests/game/MonthWorld.h"
#include "tests/support/FullWorld.h"
#include "tests/support/MapRecordFixtures.h"
#include "tests/support/RulesWorld.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

class MonthFullWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStoreReferenceLinks();
        InstallMapCaches();
        ASSERT_TRUE(fullworld::Load());
        game_srand(20260101);
    }
    void TearDown() override
    {
        ClearWorld();
        ReleaseMapCaches();
        SetReferenceLinks(nullptr);
    }

    FakeRecordTextService texts;
    RecordingDisplay display;
    ScriptedRuleDialogs dialogs;
};

int CountStatus(int status)
{
    int n = 0;
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        n += IsGameObjectValid(person) && person->GetStatus() == status ? 1 : 0;
    }
    return n;
}

} // namespace

TEST_F(MonthFullWorldTest, AYearOfTurnsKeepsTheWorldConsistent)
{
    // From the first day of the second year on, every routine has its work.
    GetGameProgress().SetDayCount(GetGameProgress().GetDayCount() + 360);
    const int standby = CountStatus(kPersonStandby);
    for (int turn = 0; turn < 36; ++turn) {
        CModeProbe root;
        root.Give(new CMonthTask(&root));
        ASSERT_TRUE(root.RunToEnd()) << "turn " << turn;
        ASSERT_TRUE(root.modes.empty()) << "turn " << turn << ": the game ended";
        ASSERT_TRUE(PersonsStandInOneList()) << "turn " << turn;
        ASSERT_TRUE(ForceListsMatchCorps()) << "turn " << turn;
        GetGameProgress().AddDays(10);
    }
    EXPECT_LT(CountStatus(kPersonStandby), standby) << "newcomers came of age";
    EXPECT_GT(CountStatus(kPersonDead), fullworld::kScenarioPersons - fullworld::kFirstDead) << "the old died";
}
