// The construction planner on the strip map whose fort region is a vacant
// site of force 1's city 1, between force 0's city 0 and force 1's land.
#include <gtest/gtest.h>

#include "ai/KensetsuPlanner.h"
#include "tests/ai/RecordingExecutors.h"
#include "tests/ai/StripMapWorld.h"
#include "tests/commands/CommandWorld.h" // FixedRolls
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PolicyWord.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

namespace {

// Checks what the construction planner demands before it starts and what plan it then hands to its
// executor. SetUp loads the strip map with one building record, takes force 0 as the acting force
// and writes force 1 into its policy word as the target. The tests build a planner on that force
// and call Start first; the source and square lists are read after that, and CreateExecutor takes
// its site from the squares.
class KensetsuPlannerTest : public StripMapWorldTest {
protected:
    void SetUp() override
    {
        StripMapWorldTest::SetUp();
        ScenarioBuilder builder = stripmap::MakeScenario();
        builder.buildings = {{0, 0xFFFF, 0xFFFF, 1, 8, 2, 0, 0}};
        // A failed load returns here with own still null, and GoogleTest then skips the test body.
        ASSERT_TRUE(stripmap::Load(builder));
        own = GetForceByIndex(0);
        CPolicyWord word(own->GetSpareWord());
        word.SetTargetForce(GetForceByIndex(1));
        own->SetSpareWord(word.GetWord());
    }

    CForceData* own = nullptr;
};

TEST_F(KensetsuPlannerTest, ItNeedsThreeThousandInFundsAndAPolicyTargetForce)
{
    ASSERT_TRUE(GetRegionalBuildingByMapId(stripmap::kFortId)->IsVacant());
    for (int funds : {2999, 3000}) {
        own->SetFunds(funds);
        CKensetsuPlanner planner(host, own);
        EXPECT_EQ(planner.Start() != 0, funds >= 3000) << funds;
    }
    // Funds are still 3000 from the last pass, so the missing target alone makes Start fail.
    own->SetSpareWord(0);
    CKensetsuPlanner planner(host, own);
    EXPECT_FALSE(planner.Start()) << "no target force";
}

TEST_F(KensetsuPlannerTest, TheStrongestBorderFacilityBuildsOnTheNearestSquareOfTheSharedSite)
{
    CRecordingExecutors recorded;
    CKensetsuPlanner planner(host, own);
    ASSERT_TRUE(planner.Start());
    EXPECT_EQ(planner.GetSources().GetHead(), GetCityByIndex(0));
    EXPECT_EQ(planner.GetSquares().GetCount(), 4 * 3) << "the site's region";
    // Declared after Start, so the fixed roll covers only the making of the executor.
    FixedRolls rolls(0);
    std::unique_ptr<CTask> made(planner.CreateExecutor());
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(recorded.plans.size(), 1u);
    EXPECT_EQ(recorded.asked[0].command, 10);
    const CHoushinKetteiData& plan = recorded.plans[0];
    EXPECT_EQ(plan.site, GetSquareAtXY(6, 2));
    EXPECT_EQ(plan.buildingKind, 6);
    EXPECT_EQ(plan.troops, 10000);
    EXPECT_EQ(plan.officers.GetCount(), 1) << "rnd(count) + 1 with a roll of 0";
    EXPECT_FALSE(planner.GetSquares().Contains(plan.site)) << "the square is taken";
}

} // namespace
