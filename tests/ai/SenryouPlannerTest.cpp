// The occupation planner: when it plans, which facilities send, and which
// unowned facility it takes.
#include <memory>

#include "ai/SenryouPlanner.h"
#include "tests/ai/AiWorld.h"
#include "tests/ai/RecordingExecutors.h"
#include "world/records/BuildingData.h"

namespace {

constexpr int kKindFort = 7;

// Force 0's city 0 (50,000 troops, its ruler and three officers, morale
// 90) with its own fort to the east; two unowned forts to the south, the
// sturdier one first.
class SenryouPlannerTest : public AiMapWorldTest {
protected:
    void SetUp() override
    {
        AiMapWorldTest::SetUp();
        own = MakeForce(0);
        home = GetCityByIndex(0);
        home->SetTroops(50000, 0);
        home->GetGarrison().SetMorale(90);
        // With the ruler these make four members, one above the three that a source must exceed.
        for (int i = 0; i < 3; ++i)
            NewPerson(200 + i, kPersonOfficer, &home->GetGarrison());
        ruler = own->GetLeader();
        // At ambition 45 Start succeeds on any roll, so tests that leave this value alone need no
        // FixedRolls.
        ruler->SetAmbition(45);
        NewBuilding(0, kKindFort, own, home, 6, 1, 3000);
        sturdy = NewBuilding(1, kKindFort, nullptr, home, 1, 4, 3000);
        weak = NewBuilding(2, kKindFort, nullptr, home, 6, 4, 1000);
        sturdy->SetDurability(400);
        weak->SetDurability(100);
        // Regions are placed to match the buildings: each unowned fort's coordinates are one more
        // on both axes than its region's, 1, 4 against 0, 3 and 6, 4 against 5, 3.
        ShapeRegion(0, 0, 0);
        ShapeRegion(50, 5, 0);
        ShapeRegion(sturdy->GetId(), 0, 3);
        ShapeRegion(weak->GetId(), 5, 3);
    }

    CForceData* own = nullptr;
    CCityData* home = nullptr;
    CPersonData* ruler = nullptr;
    CBuildingData* sturdy = nullptr;
    CBuildingData* weak = nullptr;
};

TEST_F(SenryouPlannerTest, TheRulersAmbitionGivesTheChanceToPlanFromTenPercentAndCertaintyAtFortyFive)
{
    // A roll passes when it is below the chance: at ambition 0, 9 passes and 10 fails, which pins
    // 10 %. At 45 even 99 passes, while at 44 a roll of 98 already fails.
    const struct {
        int ambition;
        int roll;
        bool plans;
    } cases[] = {{0, 9, true}, {0, 10, false}, {45, 99, true}, {44, 98, false}};
    for (const auto& c : cases) {
        ruler->SetAmbition(c.ambition);
        FixedRolls rolls(c.roll);
        CSenryouPlanner p(host, own);
        EXPECT_EQ(p.Start() != 0, c.plans) << "ambition " << c.ambition << ", roll " << c.roll;
    }
}

TEST_F(SenryouPlannerTest, ASourceNeedsFortyThousandTroopsMoreThanThreeInItsGarrisonAndMoraleNinety)
{
    // The first case sits exactly on all three limits; each later one lowers a single value by
    // one, so a failure points to one condition.
    const struct {
        int troops;
        int officers; // besides the ruler
        int morale;
        bool strong;
    } cases[] = {{40000, 3, 90, true}, {39999, 3, 90, false}, {40000, 2, 90, false}, {40000, 3, 89, false}};
    for (const auto& c : cases) {
        home->SetTroops(c.troops, 0);
        home->GetGarrison().SetMorale(c.morale);
        CPersonData* third = GetPersonByIndex(202);
        if (c.officers < 3)
            home->GetGarrison().RemoveMember(third);
        // EXPECT does not leave the test on failure, so the officer taken out above is still put
        // back for the next case.
        EXPECT_EQ(CSenryouPlanner::IsStrongSource(home), c.strong) << c.troops << ", " << c.officers << ", " << c.morale;
        if (c.officers < 3)
            home->GetGarrison().AddMember(third, false);
    }
}

// The sturdier fort comes first; the city sends one unit of 10,000 to it,
// and with 30,000 left it sends no more.
TEST_F(SenryouPlannerTest, AFortyThousandSourceSendsTenThousandAndThenNoLongerQualifies)
{
    home->SetTroops(40000, 0);
    CRecordingExecutors recorded;
    CSenryouPlanner p(host, own);
    ASSERT_TRUE(p.Start());
    ASSERT_TRUE(p.PrepareTry());
    EXPECT_EQ(p.GetPlan().target, sturdy);
    // The test owns the executor, since it is not handed to the host to run.
    std::unique_ptr<CTask> made(p.CreateExecutor());
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(recorded.plans.size(), 1u);
    EXPECT_EQ(recorded.plans[0].troops, 10000);
    EXPECT_EQ(recorded.plans[0].target, sturdy);
    EXPECT_EQ(recorded.plans[0].formation, GetJinkeiByIndex(6));
    // 40,000 less the 10,000 sent is below the limit for a source, so the next try fails although
    // the other fort is still unowned.
    home->SetTroops(30000, 0); // what the unit left behind
    EXPECT_FALSE(p.PrepareTry());
}

TEST_F(SenryouPlannerTest, ATargetWhoseHalfStrengthExceedsAllSourcesIsSkipped)
{
    NewPerson(210, kPersonOfficer, &sturdy->GetGarrison(), 100, 100);
    sturdy->GetGarrison().ChooseLeader(false);
    sturdy->GetGarrison().SetMorale(100);
    sturdy->SetTroops(250000, 0);
    // Guards the setup: unless half the fort's strength exceeds the city's, the planner would have
    // no reason to pass it over.
    ASSERT_GT(GetCombatStrength(sturdy) / 2, GetCombatStrength(home));
    CSenryouPlanner p(host, own);
    ASSERT_TRUE(p.Start());
    ASSERT_TRUE(p.PrepareTry());
    // The sturdier fort normally comes first, so getting the weaker one shows that the planner
    // goes on to the next target instead of giving up.
    EXPECT_EQ(p.GetPlan().target, weak);
}

} // namespace
