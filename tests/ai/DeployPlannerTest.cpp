// The deploy planners' base: defence estimates, the troop allocation over
// source facilities, and the unit plan's formations, positions, tactics and
// field policies.
#include <vector>

#include "ai/DeployPlanner.h"
#include "tests/ai/AiWorld.h"
#include "tests/ai/TimeLimit.h"
#include "world/records/BuildingData.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/records/ShakuiData.h"

namespace {

// Exercises a CDeployPlanner owned by force 0, together with the free helpers it works beside, on
// a small hand-shaped map. The fixture rebuilds the two forces, blanks every tactic record and
// makes a new planner for each test, so whatever an officer knows comes from the Officer helper
// alone. Tests then put officers and troops into facilities, fill a CDeployPlan and call one step
// of planning directly. Way marks and reserves are held by the planner between calls, so a test
// has to set or reset them before the step that reads them. Where a step draws at random, scripted
// or fixed rolls replace the generator.
constexpr int kKindPort = 1;
constexpr int kKindFort = 7;
constexpr int kKindPalisade = 10;

// Force 0 holds city 0, force 1 city 1; every tactic is a battle tactic of
// group 0 that nobody has learned.
class DeployPlannerTest : public AiMapWorldTest {
protected:
    void SetUp() override
    {
        // The base world has to stand first, since the forces, the tactic records and the
        // planner's host all come from it.
        AiMapWorldTest::SetUp();
        own = MakeForce(0);
        other = MakeForce(1);
        own->SetFriendshipWith(other, 10);
        for (int i = 0; i < kHeihouCount; ++i) {
            CHeihouData* tactic = GetHeihouByIndex(i);
            // The index is written again after Clear, so each record still answers to its own
            // number in the tests that compare tactic indexes.
            tactic->Clear();
            tactic->SetIndex(i);
            tactic->SetGroup(0);
        }
        planner = new CDeployPlanner(host, 9, own);
    }
    void TearDown() override
    {
        // The planner was built on the base's host and on force 0, so it goes before the base
        // takes its world down.
        delete planner;
        AiMapWorldTest::TearDown();
    }
    // Officer index at the facility with war, knowing the tactics.
    CPersonData* Officer(int index, CChiikiBuildingData* at, int war, std::initializer_list<int> tactics = {})
    {
        // The officer is attached to the facility's own garrison, which is where the planner looks
        // for people to send. Indexes must differ within a test, hence the running counters that
        // start at 300 in the tests with several cases.
        CPersonData* person = NewPerson(index, kPersonOfficer, &at->GetGarrison(), 50, war);
        for (int tactic : tactics)
            person->SetLearnedHeihou(tactic, true);
        return person;
    }

    CForceData* own = nullptr;
    CForceData* other = nullptr;
    CDeployPlanner* planner = nullptr;
};

// The same plan is asked three times and only the marks on the way change, so a different
// formation can only come from the marks. The first call shows that 6 is not simply what this
// officer would get anyway.
TEST_F(DeployPlannerTest, ASourceWhoseWayToAPortCrossesOnlyWaterMarchesInFormationSix)
{
    CCityData* source = GetCityByIndex(0);
    CBuildingData* port = NewBuilding(0, kKindPort, other, GetCityByIndex(1), 12, 8);
    CDeployPlan plan;
    plan.decided.officers.Add(Officer(300, source, 90, {15, 16, 17, 18}));
    EXPECT_NE(planner->ChooseFormationFor(plan, 100000, source, port, true)->GetIndex(), 6) << "no water on the way";
    planner->MarkWaterPath(source);
    EXPECT_EQ(planner->ChooseFormationFor(plan, 100000, source, port, true)->GetIndex(), 6);
    // The water mark is not taken back here, so the expected 11 also shows that a city facility on
    // the way outweighs the water.
    planner->MarkCityFacilityPath(source);
    EXPECT_EQ(planner->ChooseFormationFor(plan, 100000, source, port, true)->GetIndex(), 11)
        << "a city facility on the way calls for siege formations";
}

// Slot s is given position 8 - s, so a position tells which slot was used. Three persons under war
// 60 start at slot 1: the leader stands at 7 and the next at 6. Five persons under the same war
// start at slot 0, as the formation has just five slots and all are needed. A lone leader of war
// 20 starts at slot 3, position 5.
TEST_F(DeployPlannerTest, MembersStartAtTheSlotTheLeadersWarAllows)
{
    struct Case {
        int persons;
        int leaderWar;
        int firstSlot;
    };
    CJinkeiData* formation = GetJinkeiByIndex(2);
    for (int slot = 0; slot < 5; ++slot)
        formation->SetMemberPosition(slot, 8 - slot);
    int next = 300;
    for (const Case& c : {Case {5, 85, 0}, Case {3, 60, 1}, Case {5, 60, 0}, Case {1, 20, 3}}) {
        CHoushinKetteiData decided;
        decided.formation = formation;
        // The leader is added last and the others get war 10, 11, 12 and so on, so list order is
        // the reverse of war order and the person just before the leader is the next in war.
        for (int i = 0; i < c.persons; ++i)
            decided.officers.Add(Officer(next++, GetCityByIndex(0), i == c.persons - 1 ? c.leaderWar : 10 + i));
        PlaceMembersByLeaderWar(decided);
        EXPECT_EQ(decided.positions[c.persons - 1], 8 - c.firstSlot)
            << c.persons << " persons under war " << c.leaderWar;
        if (c.persons > 1) {
            EXPECT_EQ(decided.positions[c.persons - 2], 8 - c.firstSlot - 1) << "the next in war takes the next slot";
        }
    }
}

// Durability scales the share of the garrison that counts: of 10,000 troops, 8,000 count at
// durability 0 and 9,500 at 150. A site without an owner has no such garrison to count and is
// judged by the facilities around it.
TEST_F(DeployPlannerTest, DefenceCountsTroopsByDurabilityAndNeighboursForEmptyTargets)
{
    CCityData* home = GetCityByIndex(0);
    CBuildingData* fort = NewBuilding(0, kKindFort, other, GetCityByIndex(1), 7, 4, 10000);
    fort->SetDurability(150);
    EXPECT_EQ(planner->EstimateDefence(own, fort), 9500);
    fort->SetDurability(0);
    EXPECT_EQ(planner->EstimateDefence(own, fort), 8000);

    // Unowned and vacant sites next to the actor's city only.
    CBuildingData* unowned = NewBuilding(1, kKindFort, nullptr, home, 5, 0, 3000);
    CBuildingData* vacant = GetBuildingByIndex(2);
    vacant->SetOwningCity(home);
    ShapeRegion(0, 0, 3);
    ShapeRegion(unowned->GetId(), 0, 0);
    ShapeRegion(vacant->GetId(), 0, 6);
    ASSERT_TRUE(vacant->IsVacant());
    ASSERT_TRUE(unowned->IsUnowned());
    // The fort's own 3,000 troops do not count while it is unowned, and its neighbour is the
    // actor's city, which is no threat to the actor, so the estimate is 0.
    EXPECT_EQ(planner->EstimateDefence(own, unowned), 0);
    EXPECT_EQ(planner->EstimateDefence(own, vacant), 0);

    // With a foreign city of 10,000 next to them: 40 % and 60 % of it.
    CCityData* theirs = GetCityByIndex(1);
    theirs->SetTroops(10000, 0);
    NewCity(3, other, 6, 7, 10000);
    // Each foreign city now touches one of the two sites. The unowned fort takes 40 % of 10,000,
    // which is 4,000, and the vacant site 60 %, which is 6,000.
    ShapeRegion(1, 5, 0);
    ShapeRegion(3, 5, 6);
    EXPECT_EQ(planner->EstimateDefence(own, unowned), 4000);
    EXPECT_EQ(planner->EstimateDefence(own, vacant), 6000);

    // A vacant site in the other force's city: still the neighbours that
    // are not the actor's, not those that are not the city's.
    vacant->SetOwningCity(GetCityByIndex(3));
    InvalidateAllMapCaches();
    // The home city's troops must differ from 10,000, or an estimate taken from the wrong
    // neighbour would also come to 6,000 and the check below would prove nothing.
    ASSERT_NE(home->GetTroops(), 10000);
    EXPECT_EQ(planner->EstimateDefence(own, vacant), 6000);
}

// Strength is the fighting power against one engaged enemy. A null facility and an empty list both
// count as 0, so callers can sum without checking first.
TEST_F(DeployPlannerTest, CombatStrengthIsTheFightingPowerAnAttackMeetsAndSumsOverAList)
{
    CCityData* home = GetCityByIndex(0);
    home->SetTroops(20000, 0);
    CBuildingData* fort = NewBuilding(0, kKindFort, own, home, 5, 0, 10000);
    EXPECT_EQ(GetCombatStrength(fort), fort->GetFightingPower(1));
    EXPECT_NE(GetCombatStrength(fort), fort->GetFightingPower(2)) << "with one engaged enemy, not two";
    EXPECT_GT(GetCombatStrength(home), GetCombatStrength(fort)) << "more troops, more strength";
    EXPECT_EQ(GetCombatStrength(nullptr), 0);
    CChiikiBuildingList both;
    EXPECT_EQ(SumCombatStrength(both), 0);
    both.Add(home);
    both.Add(fort);
    EXPECT_EQ(SumCombatStrength(both), GetCombatStrength(home) + GetCombatStrength(fort));
}

// The first officer knows only 21 and the second knows 21 and 22. A tactic already taken by one
// member is passed over for the next, so the second gets 22 although he could also use 21.
TEST_F(DeployPlannerTest, TwoKnowersOfTwentyOneAgainstAPortOverWaterGetTwentyOneThenTwentyTwo)
{
    CCityData* source = GetCityByIndex(0);
    CBuildingData* port = NewBuilding(0, kKindPort, other, GetCityByIndex(1), 12, 8);
    planner->MarkWaterPath(source);
    CDeployPlan plan;
    plan.decided.officers.Add(Officer(300, source, 70, {21}));
    plan.decided.officers.Add(Officer(301, source, 70, {21, 22}));
    ASSERT_TRUE(planner->AssignHeihou(plan, source, port));
    ASSERT_NE(plan.decided.tactics[0], nullptr);
    ASSERT_NE(plan.decided.tactics[1], nullptr);
    EXPECT_EQ(plan.decided.tactics[0]->GetIndex(), 21);
    EXPECT_EQ(plan.decided.tactics[1]->GetIndex(), 22);
}

// Without proficiency each member draws one of his two tactics at random;
// the stronger one, second in the list, takes his position first and so
// draws first.
TEST_F(DeployPlannerTest, ListedFormationMembersDrawTheirTacticsInWarOrder)
{
    CCityData* source = GetCityByIndex(0);
    CDeployPlan plan;
    CPersonData* weaker = Officer(300, source, 40, {1, 2});
    CPersonData* stronger = Officer(301, source, 90, {1, 2});
    plan.decided.officers.Add(weaker);
    plan.decided.officers.Add(stronger);
    // A planner that marches in the first formation it may choose.
    struct FirstFormation : CDeployPlanner {
        using CDeployPlanner::CDeployPlanner;
        // Taking the head of the candidates keeps the formation choice from using up a roll, which
        // leaves the script to the tactic draws. The list must not be empty.
        CJinkeiData* ChooseFormation(CGameDataList& candidates, bool) override
        {
            return static_cast<CJinkeiData*>(candidates.GetHead());
        }
    } first(host, 9, own);
    int budget = 100000;
    // A roll picks a place in the officer's list of two tactics: the stronger draws 0 and gets
    // tactic 1, the weaker draws 1 and gets tactic 2. Results are stored by place in the officer
    // list, so the stronger's is tactics[1]. Were the draws made in list order, the two would be
    // swapped.
    ScriptedRolls rolls({0, 1});
    first.ChooseListedFormation(plan, budget, true);
    ASSERT_NE(plan.decided.formation, nullptr);
    ASSERT_NE(plan.decided.tactics[0], nullptr);
    ASSERT_NE(plan.decided.tactics[1], nullptr);
    EXPECT_EQ(plan.decided.tactics[1]->GetIndex(), 1) << "the stronger draws first";
    EXPECT_EQ(plan.decided.tactics[0]->GetIndex(), 2);
}

// War 85 is not enough for formation 3 and 86 is, while formation 11 depends on knowing tactic 11
// whatever the war. When both apply, 3 is listed before 11, and the comparison checks that order
// too.
TEST_F(DeployPlannerTest, WithoutProficiencyThereIsNoGroupAndOnlyFormationsThreeAndElevenByTheirConditions)
{
    struct Case {
        int war;
        bool knowsEleven;
        std::vector<int> formations;
    };
    int next = 300;
    for (const Case& c : {Case {85, false, {}}, Case {86, false, {3}}, Case {50, true, {11}}, Case {90, true, {3, 11}}}) {
        CPersonData* person = Officer(next++, GetCityByIndex(0), c.war, c.knowsEleven ? std::initializer_list<int> {11}
                                                                                       : std::initializer_list<int> {});
        EXPECT_EQ(ChooseHeihouGroup(person), -1);
        CJinkeiList listed;
        ListLeaderFormations(listed, person);
        std::vector<int> indexes;
        for (CGameDataList::Position pos = listed.GetHeadPosition(); pos;)
            indexes.push_back(CGameDataList::GetNext(pos)->GetIndex());
        EXPECT_EQ(indexes, c.formations) << "war " << c.war;
    }
}

// The allocation's worked example: a city of 30,000 whose officers may each
// lead 15,000 sends 15,000 once; the next 5,000 would be too few, and the
// city leaves the list (else the allocation would never end).
TEST_F(DeployPlannerTest, AnUntitledOfficerRanksWithTheTenThousandTitlesAboveALesserTitleByLeadership)
{
    // This title leads 5,000, less than the 10,000 an untitled officer is counted with, so the
    // untitled one must come first.
    CShakuiData* title = GetShakuiByIndex(40);
    title->Clear();
    title->SetIndex(40);
    title->SetValues(5000, 0, 0, CForceData::kNoRank, 10, 0, 0);
    CCityData* city = GetCityByIndex(0);
    CPersonData* titled = Officer(300, city, 50);
    titled->SetShakui(40);
    CPersonData* untitled = Officer(301, city, 50);
    untitled->SetBaseAbility(kAbilityLeadership, 80);
    untitled->RecalcAbilities();
    CPersonList ranked;
    ListOfficersByPrecedence(ranked, city);
    std::vector<CGameData*> order;
    // The city may hold other officers, so only these two are kept and their relative order is
    // compared.
    for (CGameDataList::Position pos = ranked.GetHeadPosition(); pos;)
        if (CGameData* person = CGameDataList::GetNext(pos); person == titled || person == untitled)
            order.push_back(person);
    EXPECT_EQ(order, (std::vector<CGameData*> {untitled, titled})) << "no title counts as ten thousand troops";
    CDeployPlan plan;
    // The titled officer is added first, so GetLeader cannot pass by returning the head of the
    // list.
    plan.decided.officers.Add(titled);
    plan.decided.officers.Add(untitled);
    EXPECT_EQ(plan.GetLeader(), untitled);
}

TEST_F(DeployPlannerTest, ACitySourceWhoseNextTakeIsTooSmallLeavesAndTheAllocationEnds)
{
    CShakuiData* title = GetShakuiByIndex(10);
    title->Clear();
    title->SetIndex(10);
    title->SetValues(15000, 0, 0, CForceData::kNoRank, 10, 0, 0);
    CCityData* source = GetCityByIndex(0);
    source->SetTroops(30000, 0);
    source->GetGarrison().SetMorale(100);
    // Three officers are at hand, so the single unit expected at the end is not due to a lack of
    // leaders.
    for (int i = 0; i < 3; ++i)
        Officer(300 + i, source, 50)->SetShakui(10);
    own->GetLeader()->SetFlags(0x1000, true); // the ruler has acted this turn
    CBuildingData* fort = NewBuilding(0, kKindFort, other, GetCityByIndex(1), 7, 4, 10000);
    fort->SetDurability(200);
    CChiikiBuildingList sources;
    sources.Add(source);
    CChiikiBuildingList result;
    bool allocated = false;
    // The time limit turns an allocation that never ends into a failed test instead of a hung run.
    RunWithinSeconds(20, "the allocation", [&] { allocated = planner->AllocateSources(result, sources, fort); });
    ASSERT_TRUE(allocated);
    EXPECT_EQ(result.GetCount(), 1);
}

// Both sides of each limit are tried. A gate with 15,000 keeps 10,000 and can send 5,000, while
// 14,999 leaves only 4,999 to send. A port keeps nothing, so 5,000 is enough and 4,999 is not.
TEST_F(DeployPlannerTest, AGateKeepsTenThousandAndAPortNoneBeforeSendingFiveThousand)
{
    struct Case {
        int kind;
        int troops;
        int units;
    };
    CBuildingData* fort = NewBuilding(0, kKindFort, other, GetCityByIndex(1), 7, 4, 40000);
    int next = 300;
    int index = 1;
    for (const Case& c : {Case {2, 14999, 0}, Case {2, 15000, 1}, Case {kKindPort, 4999, 0}, Case {kKindPort, 5000, 1}}) {
        CBuildingData* source = NewBuilding(index++, c.kind, own, GetCityByIndex(0), 1, 1, c.troops);
        Officer(next++, source, 50);
        Officer(next++, source, 50);
        CChiikiBuildingList sources;
        sources.Add(source);
        CChiikiBuildingList result;
        // Reserves left from the previous case would alter what the next source may give, so they
        // are reset before each allocation.
        planner->ResetReserves();
        planner->AllocateSources(result, sources, fort);
        EXPECT_EQ(result.GetCount(), c.units) << "kind " << c.kind << " with " << c.troops;
    }
}

// The roll must fall below the chance: with 70, a roll of 69 is bold and 70 is not. Personality 3
// stays cautious even on a roll of 0 with leadership 100, so its chance is zero.
TEST_F(DeployPlannerTest, ARecklessLeaderDrawsFieldPoliciesAtSeventyPercentACautiousOneNever)
{
    struct Case {
        int personality;
        int leadership;
        int roll;
        bool bold;
    };
    int next = 300;
    for (const Case& c : {Case {0, 80, 69, true}, Case {0, 80, 70, false}, Case {3, 100, 0, false}}) {
        CDeployPlan plan;
        CPersonData* leader = Officer(next++, GetCityByIndex(0), 50);
        leader->SetPersonality(c.personality);
        leader->SetBaseAbility(kAbilityLeadership, c.leadership);
        leader->RecalcAbilities();
        plan.decided.officers.Add(leader);
        FixedRolls rolls(c.roll);
        planner->SetRandomFieldPolicies(plan);
        EXPECT_EQ(plan.decided.attackOnApproach, c.bold ? TRUE : FALSE) << c.personality << "/" << c.roll;
        // Retreat runs opposite to the other three policies: a bold leader attacks and pursues but
        // may not retreat.
        EXPECT_EQ(plan.decided.retreatAllowed, c.bold ? FALSE : TRUE);
        EXPECT_EQ(plan.decided.pursuitAllowed, c.bold ? TRUE : FALSE);
        EXPECT_EQ(plan.decided.fieldOrderKind, c.bold ? TRUE : FALSE);
    }
}

// No water is marked on the way, so a land formation is wanted, and the plan needs both a first
// and a second one before it can be used.
TEST_F(DeployPlannerTest, AMarkedForceWithoutStateTitleStillGetsALandFormation)
{
    own->SetForceMarked(true);
    CCityData* source = GetCityByIndex(0);
    CBuildingData* fort = NewBuilding(0, kKindFort, other, GetCityByIndex(1), 7, 4, 10000);
    CDeployPlan plan;
    plan.kind = CDeployPlan::kSortie;
    plan.decided.officers.Add(Officer(300, source, 70));
    ASSERT_TRUE(planner->AssignFormations(plan, 10000, source, fort));
    EXPECT_NE(plan.decided.formation, nullptr);
    EXPECT_NE(plan.decided.secondFormation, nullptr);
}

} // namespace
