// The sortie planner on the strip map: whether it may go, which facilities
// send, how it weighs a target, and the plans it hands to the executors.
#include <gtest/gtest.h>

#include "ai/ShutsujinPlanner.h"
#include "commands/DeployExec.h"
#include "tests/ai/RecordingExecutors.h"
#include "tests/ai/StripMapWorld.h"
#include "tests/ai/TimeLimit.h"
#include "tests/commands/CommandWorld.h" // FixedRolls
#include "tests/support/HardRulesScope.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/PolicyWord.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

class ShutsujinPlannerTest : public StripMapWorldTest {
protected:
    void SetUp() override
    {
        StripMapWorldTest::SetUp();
        ASSERT_TRUE(stripmap::Load(stripmap::MakeScenario()));
        own = GetForceByIndex(0);
        other = GetForceByIndex(1);
        home = GetCityByIndex(0);
        target = GetCityByIndex(1);
        fort = GetRegionalBuildingByMapId(stripmap::kFortId);
    }

    CForceData* own = nullptr;
    CForceData* other = nullptr;
    CCityData* home = nullptr;
    CCityData* target = nullptr;
    CChiikiBuildingData* fort = nullptr;
};

TEST_F(ShutsujinPlannerTest, TheStripLinksItsCitiesAndForceZeroReachesForceOne)
{
    CCityList near;
    target->GetNeighbourCities(near);
    EXPECT_TRUE(near.Contains(home));
    EXPECT_TRUE(near.Contains(GetCityByIndex(2)));
    EXPECT_TRUE(IsHostileFacility(own, target));
    EXPECT_TRUE(CShutsujinPlanner::IsReadySource(home));
}

TEST_F(ShutsujinPlannerTest, ItNeedsFiveHundredInFunds)
{
    for (int funds : {499, 500}) {
        own->SetFunds(funds);
        CShutsujinPlanner p(host, own);
        EXPECT_EQ(p.Start() != 0, funds >= 500) << funds;
    }
}

TEST_F(ShutsujinPlannerTest, AFacilityBelowMoraleNinetyIsNeverASource)
{
    for (int morale : {89, 90}) {
        fort->GetGarrison().SetMorale(morale);
        EXPECT_EQ(CShutsujinPlanner::IsReadySource(fort), morale >= 90) << morale;
    }
}

TEST_F(ShutsujinPlannerTest, ACityOfTwentyThousandLessOneSendsNoUnit)
{
    struct Case {
        int troops;
        bool sends;
    };
    for (const Case& c : {Case {19999, false}, Case {20000, true}}) {
        home->SetTroops(c.troops, 0);
        CShutsujinPlanner p(host, own);
        CDeployPlan plan;
        EXPECT_EQ(p.ChooseOfficers(plan, home), c.sends) << c.troops;
        if (c.sends) {
            EXPECT_EQ(plan.decided.troops, 10000);
        }
    }
}

TEST_F(ShutsujinPlannerTest, ATargetWithoutAValidForcePassesTheBalanceCheckWhateverItsTroops)
{
    CShutsujinPlanner p(host, own);
    CChiikiBuildingList sources;
    sources.Add(fort);
    fort->SetTroops(5000, 0);
    int enemy = 0;
    EXPECT_FALSE(p.PassesBalanceCheck(target, sources, enemy));
    target->SetCorps(nullptr);
    ASSERT_TRUE(target->IsUnowned());
    EXPECT_TRUE(p.PassesBalanceCheck(target, sources, enemy));
}

TEST_F(ShutsujinPlannerTest, TheBalanceCheckWeighsByRulerShieldAndRestraint)
{
    struct Case {
        int personNumber;
        bool restrained;
        int sourceTroops; // the fort's
        int targetTroops;
        int roll;
        bool passes;
    };
    const Case cases[] = {
        {10, false, 50000, 40000, 0, false}, // 125 %: 50,000 is not above 50,000
        {10, false, 50001, 40000, 0, true},
        {3, false, 40001, 40000, 99, true}, // even odds for ruler number 3
        {3, false, 40000, 40000, 0, false},
        {10, true, 69999, 60000, 0, false}, // restrained, short of 70,000
        {10, true, 70000, 60000, 9, true}, // ambition 5: a chance of 10 %
        {10, true, 70000, 60000, 10, false},
    };
    CPersonData* ruler = own->GetLeader();
    ruler->SetAmbition(5);
    CChiikiBuildingList sources;
    sources.Add(fort);
    for (const Case& c : cases) {
        ruler->SetPersonNumber(c.personNumber);
        CPolicyWord word(own->GetSpareWord());
        word.SetRestrained(c.restrained);
        own->SetSpareWord(word.GetWord());
        fort->SetTroops(c.sourceTroops, 0);
        target->SetTroops(c.targetTroops, 0);
        FixedRolls rolls(c.roll);
        CShutsujinPlanner p(host, own);
        int enemy = 0;
        EXPECT_EQ(p.PassesBalanceCheck(target, sources, enemy), c.passes)
            << "ruler " << c.personNumber << ", restrained " << c.restrained << ", " << c.sourceTroops;
    }
}

// A marked force looks at the facilities next to its city and its own
// city's: a player's by friendship ((89 - f)^2 / 100 %), another's only from
// 50,000 troops and at 40 %; the most troops of those accepted.
TEST_F(ShutsujinPlannerTest, AMarkedForceTargetsAPlayerByFriendshipAndOthersFromFiftyThousandTroops)
{
    struct Case {
        bool player;
        int troops; // city 1's
        int friendship;
        int roll;
        bool chosen;
    };
    const Case cases[] = {
        {false, 50000, 10, 39, true},
        {false, 50000, 10, 40, false},
        {false, 49999, 10, 0, false},
        {true, 1000, 59, 8, true}, // (89 - 59)^2 / 100 = 9 %
        {true, 1000, 59, 9, false},
        {true, 1000, 89, 0, false},
    };
    own->SetForceMarked(true);
    home->SetTroops(40000, 0); // its own city stays below 50,000
    for (const Case& c : cases) {
        other->SetPlayerControlled(c.player);
        own->SetFriendshipWith(other, c.friendship);
        target->SetTroops(c.troops, 0);
        FixedRolls rolls(c.roll);
        CShutsujinPlanner p(host, own);
        EXPECT_EQ(p.ChooseTargetForMarkedForce(home), c.chosen ? target : nullptr)
            << "player " << c.player << ", " << c.troops << " troops, friendship " << c.friendship << ", roll "
            << c.roll;
    }
}

// Force 1's city 1 has two neighbour cities, city 2 first and city 0 last;
// city 2 goes over to force 0 with the most troops of all, so the
// strongest facility next to city 1 lies in a neighbour city that is not
// the last one.
class ShutsujinPlannerTwoNeighboursTest : public ShutsujinPlannerTest {
protected:
    void SetUp() override
    {
        ShutsujinPlannerTest::SetUp();
        far = GetCityByIndex(2);
        CCityList near;
        target->GetNeighbourCities(near);
        ASSERT_EQ(near.GetCount(), 2);
        ASSERT_EQ(near.GetHead(), far);
        far->SetCorps(own);
        far->SetTroops(80000, 0);
        home->SetTroops(60000, 0);
        target->SetTroops(40000, 0);
    }

    CCityData* far = nullptr;
};

TEST_F(ShutsujinPlannerTwoNeighboursTest, AMarkedForceWeighsTheFacilitiesOfEveryNeighbourCity)
{
    other->SetForceMarked(true);
    FixedRolls rolls(0);
    CShutsujinPlanner p(host, other);
    EXPECT_EQ(p.ChooseTargetForMarkedForce(target), far);
}

TEST_F(ShutsujinPlannerTwoNeighboursTest, AShieldedForceHoldsBackHalfTheStrongestEnemyAmongAllNeighbourCities)
{
    CPolicyWord word(other->GetSpareWord());
    word.SetForceFlag(true);
    other->SetSpareWord(word.GetWord());
    fort->SetTroops(1000, 0);
    CChiikiBuildingList sources;
    sources.Add(target);
    CShutsujinPlanner p(host, other);
    int enemy = 0;
    // City 1's 40,000 all stay at home against city 2's 80,000, so not
    // even the fort's 1,000 can be outweighed.
    EXPECT_FALSE(p.PassesBalanceCheck(fort, sources, enemy));
    EXPECT_EQ(enemy, 80000);
}

// The fort's site between city 0 and city 1 lies vacant: the planner may
// build there first, at 25 % per region between start and target.
TEST_F(ShutsujinPlannerTest, AVacantSiteJustBeforeTheTargetIsProposedAsADetourByChance)
{
    fort->SetFixedBuilding(nullptr);
    fort->SetStateWord(0);
    fort->SetCorps(nullptr);
    ASSERT_TRUE(fort->IsVacant());
    struct Case {
        const char* what;
        int homeTroops;
        bool underConstruction;
        bool fromFort; // the way starts at the site itself: two regions only
        int roll;
        bool proposed;
    };
    const Case cases[] = {
        {"one region between, roll 24", 60000, false, false, 24, true},
        {"one region between, roll 25", 60000, false, false, 25, false},
        {"half the start's troops match the target's", 100000, false, false, 0, false},
        {"the site is being built on", 60000, true, false, 0, false},
        {"no region between", 60000, false, true, 0, false},
    };
    for (const Case& c : cases) {
        home->SetTroops(c.homeTroops, 0);
        fort->SetUnderConstruction(c.underConstruction);
        CShutsujinPlanner p(host, own);
        ASSERT_EQ(p.FindFirstHostileOnPath(c.fromFort ? fort : static_cast<CChiikiBuildingData*>(home), target), target)
            << c.what;
        FixedRolls rolls(c.roll);
        EXPECT_EQ(p.TryDetour(), c.proposed ? fort : nullptr) << c.what;
    }
}

TEST_F(ShutsujinPlannerTest, AnOwnUnitWorkingAtAFacilityOnTheWayDropsThatCity)
{
    ScenarioBuilder builder = stripmap::MakeScenario();
    builder.units = {{0, 0, 3000, 80, 1, 0, 5, 2, 0, 0x8}};
    ASSERT_TRUE(stripmap::Load(builder));
    CShutsujinPlanner p(host, own);
    EXPECT_EQ(p.FindFirstHostileOnPath(home, target), target);
    CUnitData* worker = GetUnitByIndex(0);
    worker->SetOrderRecord(CShuuiOrderRecord(41, GetSquareAtXY(16, 2)));
    ASSERT_TRUE(CShutsujinPlanner::IsWorkingAt(worker, target));
    EXPECT_EQ(p.FindFirstHostileOnPath(home, target), nullptr);
}

// A unit based at a facility adds its troops to the facility's strength
// only while it is in use and neither the garrison, an agent nor in the
// field.
TEST_F(ShutsujinPlannerTest, OnlyAnIdleFieldUnitBasedThereAddsToAFacilitysStrength)
{
    const struct {
        int state;
        DWORD flags;
        bool counts;
    } cases[] = {{1, 0, true}, {0, 0, false}, {1, CUnitData::kFlagGarrison, false},
        {1, CUnitData::kFlagAgent, false}, {1, CUnitData::kFlagOnField, false}};
    ScenarioBuilder builder = stripmap::MakeScenario();
    builder.units = {{0, 0, 3000, 80, 1, 0, 5, 2}};
    ASSERT_TRUE(stripmap::Load(builder));
    fort = GetRegionalBuildingByMapId(stripmap::kFortId);
    CUnitData* unit = GetUnitByIndex(0);
    unit->SetBase(fort);
    for (const auto& c : cases) {
        unit->SetState(c.state);
        unit->SetFlagWord(c.flags);
        EXPECT_EQ(CShutsujinPlanner::IsFieldUnitBasedAt(unit, fort), c.counts) << c.state << " " << c.flags;
        EXPECT_EQ(CShutsujinPlanner::GetFacilityStrength(fort), fort->GetTroops() + (c.counts ? 3000 : 0))
            << c.state << " " << c.flags;
    }
}

TEST_F(ShutsujinPlannerTest, AVacantTargetGetsExactlyOneConstructionUnitOnTheSquareOfTheHighestKey)
{
    // Force 1's palisade gone: its site is vacant, with two squares to build
    // on; the nearer to both the source and the site wins.
    CChiikiBuildingData* site = GetRegionalBuildingByMapId(stripmap::kPalisadeId);
    site->SetFixedBuilding(nullptr);
    site->SetStateWord(0);
    site->AddRegionMarkSquare(GetSquareAtXY(16, 2));
    site->AddRegionMarkSquare(GetSquareAtXY(12, 2));
    ASSERT_TRUE(site->IsVacant());
    CRecordingExecutors recorded;
    CShutsujinPlanner p(host, own);
    CChiikiBuildingList sources;
    sources.Add(home);
    sources.Add(fort);
    p.SetPlanTarget(site, sources);
    FixedRolls rolls(0);
    std::unique_ptr<CTask> made(p.CreateExecutor());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(p.GetChosenSources().IsEmpty()) << "the second source stays at home";
    EXPECT_FALSE(p.HasTriesLeft());
    ASSERT_EQ(recorded.plans.size(), 1u);
    EXPECT_EQ(recorded.asked[0].command, 10);
    const CHoushinKetteiData& plan = recorded.plans[0];
    EXPECT_EQ(plan.site, GetSquareAtXY(12, 2));
    ASSERT_GE(plan.buildingKind, 6);
    ASSERT_LE(plan.buildingKind, 9);
    CKensetsuExec exec(nullptr, static_cast<CPersonData*>(plan.officers.GetHead()), plan);
    EXPECT_EQ(exec.GetCommand(), plan.buildingKind + 34);
}

// A whole run over the strip: city 1 is the target; city 0 and the fort send
// up to five units, each with a full plan, and the allocation ends even
// though city 0 keeps troops it cannot send.
TEST_F(ShutsujinPlannerTest, AFullSortieSendsUpToFiveUnitsWithFullPlansOnOneTarget)
{
    for (int i = 0; i < 10; ++i)
        GetPersonByIndex(i)->SetLearnedHeihou(i % 6, true);
    CRecordingExecutors recorded;
    RunWithinSeconds(20, "the sortie", [&] {
        host->Give(new CShutsujinPlanner(host, own));
        EXPECT_GT(host->RunToEnd(), 0);
    });
    ASSERT_FALSE(recorded.plans.empty());
    ASSERT_EQ(recorded.plans.size(), 5u) << "three units of city 0, two of the fort";
    for (size_t i = 0; i < recorded.plans.size(); ++i) {
        const CHoushinKetteiData& plan = recorded.plans[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(recorded.asked[i].command, 9);
        EXPECT_EQ(plan.target, target);
        ASSERT_GE(plan.officers.GetCount(), 1);
        EXPECT_LE(plan.officers.GetCount(), 5);
        auto* leader = static_cast<CPersonData*>(plan.officers.GetHead());
        for (CPersonData* person : PersonsOf(plan.officers))
            EXPECT_LE(person->GetRankKey(), leader->GetRankKey()) << "the leader first";
        EXPECT_GE(plan.troops, 5000);
        EXPECT_NE(plan.formation, nullptr);
        EXPECT_NE(plan.secondFormation, nullptr);
        for (int k = 0; k < plan.officers.GetCount() && k < 5; ++k)
            EXPECT_NE(plan.tactics[k], nullptr) << "person " << k;
        EXPECT_TRUE(plan.fieldOrderKind);
        EXPECT_TRUE(plan.retreatAllowed);
        EXPECT_FALSE(plan.attackOnApproach);
        EXPECT_FALSE(plan.pursuitAllowed);
    }
}

} // namespace

namespace {

// With the commands' own executors: the planner's first plan forms a unit at
// city 0 that marches on city 1.
TEST_F(ShutsujinPlannerTest, WithTheCommandsExecutorsASortieFormsAUnitMarchingOnTheTarget)
{
    for (int i = 0; i < 10; ++i)
        GetPersonByIndex(i)->SetLearnedHeihou(i % 6, true);
    RunWithinSeconds(20, "the sortie", [&] {
        host->Give(new CShutsujinPlanner(host, own));
        EXPECT_GT(host->RunToEnd(), 0);
    });
    int marching = 0;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit) || unit->GetCorps() != own)
            continue;
        ++marching;
        EXPECT_EQ(unit->GetOrderCode(), 38) << "an attack";
        EXPECT_EQ(unit->GetOrderObjectFacility(), target);
        EXPECT_GE(unit->GetTroops(), 5000);
    }
    EXPECT_GE(marching, 1);
    EXPECT_LE(marching, 5);
}

// Ganging up: a computer force without a policy target goes for the
// player's city next to its own facilities before the weakest hostile city,
// only with the tool's option.
TEST_F(ShutsujinPlannerTest, AForceGangingUpTargetsThePlayersCityNextToItBeforeTheWeakest)
{
    CCityData* weakest = GetCityByIndex(2);
    ASSERT_LT(weakest->GetTroops(), target->GetTroops());
    const struct {
        bool linked, option, player;
        CChiikiBuildingData* chosen;
    } cases[] = {
        {false, false, true, weakest},
        {true, false, true, weakest},
        {true, true, true, target},
        {true, true, false, weakest},
    };
    for (const auto& c : cases) {
        auto rules = HardRulesScope::While(c.linked);
        if (rules)
            rules->Option(hard::kComputerGangsUp, c.option);
        other->SetPlayerControlled(c.player);
        CShutsujinPlanner p(host, own);
        EXPECT_EQ(p.ChooseTarget(target), c.chosen) << c.linked << c.option << c.player;
    }
}

} // namespace
