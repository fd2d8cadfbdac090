// The deploy executors: the sortie's order by target, its formation cost,
// the construction cost and its tactic-20 rule, the officers' positions and
// tactics, the transport's policies and the plan's last two words.
#include <gtest/gtest.h>

#include "commands/DeployExec.h"
#include "tests/commands/CommandWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"

namespace {

// Each test starts from one filled-in sortie plan against the enemy city and changes only the
// fields it is about.
class DeployExecTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        // The officers and cities used below exist only after the base has made them.
        CommandWorldTest::SetUp();
        // The base fixture's TearDown deletes the host.
        host = new CProbeTask(journal, "host", nullptr);
        plan.officers.Add(officers[0]);
        plan.officers.Add(officers[1]);
        plan.formation = GetJinkeiByIndex(1);
        plan.secondFormation = GetJinkeiByIndex(20);
        plan.troops = 1000;
        plan.target = cityB;
    }
    // The unit the executor formed (the executing person leads or serves in it).
    CUnitData* Formed() const { return DynamicDowncast<CUnitData>(officers[0]->GetUnit()); }

    CHoushinKetteiData plan;
};

TEST_F(DeployExecTest, ASortieAdvancesToAnOwnGarrisonFacilityAndAttacksEverythingElse)
{
    // Being the player's own is not enough. All the buildings belong to force A, yet kinds 10 and
    // 16 get the attack order 38 like the enemy city, while 0, 1, 6 and 9 get the advance order
    // 39.
    const struct {
        int kind; // -1: the enemy city
        int code;
    } cases[] = {{0, 39}, {1, 39}, {6, 39}, {9, 39}, {10, 38}, {16, 38}, {-1, 38}};
    // Enough for all the cases, since each of the seven sorties takes the plan's 1000 out of the
    // same city.
    cityA->SetTroops(100000, 0);
    // Persons and buildings take their record numbers from this counter, so no case reuses a
    // record. The first leader is person 43 and the first facility building 3.
    int index = 3;
    for (const auto& c : cases) {
        // The leader of the case before has already marched out, so each case needs a new one in
        // the garrison.
        CPersonData* leader = NewPerson(40 + index, kPersonOfficer, &cityA->GetGarrison());
        plan.officers.RemoveAll();
        plan.officers.Add(leader);
        CMapObjectData* target = cityB;
        if (c.kind >= 0)
            target = NewBuilding(index, c.kind, forceA, cityA, 6, 6);
        ++index;
        plan.target = target;
        CShutsujinExec exec(host, leader, plan);
        ASSERT_EQ(exec.CanRun(), 1) << c.kind;
        exec.Perform();
        auto* unit = DynamicDowncast<CUnitData>(leader->GetUnit());
        ASSERT_NE(unit, nullptr);
        // The garrison is a unit too, so a non-null unit alone would not show that the leader has
        // left the city.
        ASSERT_NE(unit, &cityA->GetGarrison());
        EXPECT_EQ(unit->GetOrderCode(), c.code) << c.kind;
        EXPECT_EQ(unit->GetOrderObjectId(), target->GetIdWord());
    }
}

TEST_F(DeployExecTest, ASortiePaysItsFormationsAndHandsOverTheDelayAndTheRelaySquare)
{
    plan.departureDelay = 3;
    plan.relay = GetSquareAtXY(9, 9);
    plan.attackOnApproach = TRUE;
    // Read before Perform, which takes the money.
    const int funds = forceA->GetFunds();
    CShutsujinExec exec(host, officers[0], plan);
    exec.Perform();
    ASSERT_NE(Formed(), nullptr);
    // Both formations are paid for, the second one as well as the first.
    EXPECT_EQ(forceA->GetFunds(), funds - SumJinkeiValues(plan.formation, plan.secondFormation));
    // The delay of the plan is carried by the unit as its field days, and the relay square as its
    // stop square.
    EXPECT_EQ(Formed()->GetFieldDays(), 3);
    EXPECT_EQ(Formed()->GetStopSquare(), GetSquareAtXY(9, 9));
    EXPECT_TRUE(Formed()->AttacksOnApproach(1));
}

TEST_F(DeployExecTest, OnlyTheFirstFiveOfficersTakeTheirPositionsAndTactics)
{
    plan.officers.RemoveAll();
    CPersonData* persons[6];
    for (int i = 0; i < 6; ++i) {
        GetHeihouByIndex(i)->SetIndex(i);
        persons[i] = NewPerson(10 + i, kPersonOfficer, &cityA->GetGarrison());
        // Neither 8 nor 30 is among the values 0 to 5 given below, so an officer the executor left
        // alone can be told by them.
        persons[i]->SetFormationPosition(8);
        persons[i]->SetAssignedTacticIndex(30);
        plan.officers.Add(persons[i]);
        plan.SetOfficerPosition(persons[i], i);
        plan.SetOfficerTactic(persons[i], GetHeihouByIndex(i));
    }
    // Position 2 already belongs to persons[2]. The request gives -1, and the loop below shows
    // that persons[2] still gets his 2.
    EXPECT_EQ(plan.SetOfficerPosition(persons[5], 2), -1);
    CShutsujinExec exec(host, persons[0], plan);
    exec.Perform();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(persons[i]->GetFormationPosition(), i) << i;
        EXPECT_EQ(persons[i]->GetAssignedTacticIndex(), i) << i;
    }
    // The sixth officer is in the plan with a position and a tactic, but keeps what he had before.
    EXPECT_EQ(persons[5]->GetFormationPosition(), 8);
    EXPECT_EQ(persons[5]->GetAssignedTacticIndex(), 30);
    // The tactic records are reached by index and not owned by the test, so the numbers given
    // above are taken back.
    for (int i = 0; i < 6; ++i)
        GetHeihouByIndex(i)->SetIndex(-1);
}

TEST_F(DeployExecTest, TwoOfficersWithTactic19HalveTheConstructionCost)
{
    GetFixedBuildingByIndex(7)->SetValues(0, 120, 100, 0, 0, 0);
    EXPECT_EQ(GetConstructionCost(plan.officers, 7), 120);
    officers[0]->SetLearnedHeihou(19, true);
    // One officer brings 120 down to two thirds, 80. The second brings it to half, 60, so he saves
    // 20 where the first saved 40.
    EXPECT_EQ(GetConstructionCost(plan.officers, 7), 80);
    officers[1]->SetLearnedHeihou(19, true);
    EXPECT_EQ(GetConstructionCost(plan.officers, 7), 60);
}

TEST_F(DeployExecTest, StoneMenNeedAnOfficerWhoHasLearnedTactic20)
{
    CBuildingData* site = GetBuildingByIndex(6);
    site->SetOwningCity(cityA);
    site->MoveToSquareXY(7, 7);
    // The square names the building on it by its index plus 50, here 6 + 50 = 56. The site is thus
    // tied both ways, from the building to the square and back.
    ShapeSquare(7, 7, 1, 3, site->GetIndex() + 50);
    plan.site = GetSquareAtXY(7, 7);
    plan.buildingKind = 16;
    // Neither officer has tactic 20 yet, so kind 16 is refused while the rest of the plan is
    // already complete.
    EXPECT_EQ(CKensetsuExec(host, officers[0], plan).CanRun(), 0);
    // The tactic goes to the second officer, not to the one who carries out the command: it is
    // enough that somebody in the plan knows it.
    officers[1]->SetLearnedHeihou(20, true);
    CKensetsuExec exec(host, officers[0], plan);
    EXPECT_EQ(exec.GetCommand(), 50);
    EXPECT_EQ(exec.CanRun(), 1);
}

TEST_F(DeployExecTest, ATransportIsATransportUnitThatNeverAttacksOnApproachNorPursues)
{
    plan.target = cityA;
    // All three policies are asked for, so those found off below were turned off by the executor.
    // Only the retreat is kept.
    plan.attackOnApproach = TRUE;
    plan.pursuitAllowed = TRUE;
    plan.retreatAllowed = TRUE;
    CYusouExec exec(host, officers[0], plan);
    exec.Perform();
    ASSERT_NE(Formed(), nullptr);
    EXPECT_EQ(Formed()->GetOrderCode(), 51);
    // The argument is the setting asked about, so true for 0 means that the unit does not attack
    // on approach. The sortie test asks the same with 1.
    EXPECT_TRUE(Formed()->AttacksOnApproach(0));
    EXPECT_TRUE(Formed()->IsPursuitAllowed(0));
    EXPECT_TRUE(Formed()->IsRetreatAllowed(1));
    // A transport unit, not a works unit: the unit menus and the map tell the two apart by these bits.
    constexpr DWORD kBoth = CUnitData::kFlagSentOutA | CUnitData::kFlagSentOutB;
    // Both bits are masked and compared with one, because testing that bit alone would also pass a
    // unit that has the two set.
    EXPECT_EQ(Formed()->GetFlagWord() & kBoth, CUnitData::kFlagSentOutB);
}

} // namespace
