// The unit orders: the attack and advance orders given, the daily march on
// scripted searches, and the field works' building.
#include <gtest/gtest.h>

#include <vector>

#include "commands/ProgramCommands.h"
#include "commands/UnitCommandExec.h"
#include "tests/commands/CommandWorld.h"
#include "tests/game/TurnWorld.h"
#include "world/lists/MapLists.h"
#include "world/records/BuildingData.h"
#include "world/records/ChronicleLog.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/GameProgress.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"

namespace {

// Routes of a given length along row y = 2 from the unit's square, and a
// block step that reaches a given rectangle and meets a given object.
class ScriptedSearches : public IMarchSearches {
public:
    // Installs itself as the search in use for as long as it lives and puts the former one back
    // when it goes, so a test leaves nothing behind for the next.
    ScriptedSearches() { m_previous = SetMarchSearches(this); }
    ~ScriptedSearches() override { SetMarchSearches(m_previous); }
    // The goal is noted even when no route is found. Squares run from the unit's own x but always
    // on row 2, so index i lies at x + i wherever the unit stands. A length of 0 leaves the route
    // empty and returns 0, which means no route.
    int SearchRoute(CUnitData* unit, CSquareData* goal, CSquareList& route) override
    {
        goals.push_back(goal);
        route.RemoveAll();
        const POINT start = unit->GetSquarePosition();
        for (int i = 0; i < length; ++i)
            route.Add(GetSquareAtXY(start.x + i, 2));
        return length;
    }
    // Unit and route are ignored: the answer is whatever the test has set, so distances on the map
    // play no part in what is met.
    CMapObjectData* SearchBlock(CUnitData*, const CSquareList&, RECT& out) override
    {
        ++blocks;
        out = reached;
        return met;
    }
    int length = 3;
    RECT reached {0, 0, 0, 0};
    CMapObjectData* met = nullptr;
    // Grows with every route search and is not cleared by a march, so tests that loop and count
    // goals must empty it themselves.
    std::vector<CSquareData*> goals;
    int blocks = 0;

private:
    IMarchSearches* m_previous = nullptr;
};

class UnitOrderTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        host = new CProbeTask(journal, "host", nullptr);
    }
    // The home city follows from the side, and the leader's number from the unit's index, so units
    // with different indexes get different leaders. Tests that give the order themselves pass -1
    // as the code.
    CUnitData* Unit(int index, CForceData* corps, int x, int y, int code = 38)
    {
        CPersonData* leader = NewPerson(20 + index, kPersonOfficer, nullptr, 60, 60);
        return NewFieldUnit(index, corps, corps == forceA ? cityA : cityB, x, y, 3000, 60, {leader}, code);
    }
    // One day of the march. The executor comes from the program's own command table, so the order
    // code stored in the unit decides which class runs.
    void March(CUnitData* unit)
    {
        std::unique_ptr<CTask> exec(CProgramCommands(GetGameCommands()).CreateUnitExecutor(host, unit, 1));
        // Leaves this helper only; the calling test goes on and fails at its own expectations.
        ASSERT_NE(exec, nullptr);
        static_cast<CCommandExec*>(exec.get())->ApplyAlternative();
    }
    // Built before SetUp runs and destroyed with the fixture, so the scripted searches are in
    // force throughout the test.
    ScriptedSearches searches;
};

TEST_F(UnitOrderTest, AttackingAGarrisonAimsAtItsBaseAndTheLeaderTellsANewTargetOnlyOnce)
{
    CUnitData* unit = Unit(0, forceA, 5, 5, -1);
    // The same order is given twice and the messages are counted over both rounds: the new target
    // brings 5839 once, and the repeat brings 5879 once. A leader who told the target each time
    // would make the first count 2.
    for (int round = 0; round < 2; ++round) {
        CKougekiExec exec(host, unit, &cityB->GetGarrison(), MarchPolicies {});
        exec.ApplyEffect();
    }
    EXPECT_EQ(unit->GetOrderCode(), 38);
    // The executor was given the garrison, yet the order stores the city that holds it.
    EXPECT_EQ(unit->GetOrderObjectId(), cityB->GetIdWord());
    EXPECT_EQ(display.Count(5839), 1);
    EXPECT_EQ(display.Count(5879), 1);
    EXPECT_TRUE(unit->TestFlags(CUnitData::kFlagShown70));
}

TEST_F(UnitOrderTest, TheMarchPoliciesAndTheRelaySquareReachTheUnit)
{
    CUnitData* unit = Unit(0, forceA, 5, 5, -1);
    MarchPolicies policies {GetSquareAtXY(9, 9), TRUE, FALSE, TRUE, TRUE};
    // The executor is gone at the end of this statement, so everything checked below must have
    // been written into the unit.
    CKougekiExec(host, unit, cityB, policies).ApplyEffect();
    EXPECT_EQ(unit->GetStopSquare(), GetSquareAtXY(9, 9));
    EXPECT_TRUE(unit->AttacksOnApproach(1));
    EXPECT_TRUE(unit->IsRetreatAllowed(0));
    EXPECT_TRUE(unit->IsPursuitAllowed(1));
    EXPECT_EQ(unit->GetFieldOrderCode(), 38);
}

TEST_F(UnitOrderTest, AnAdvanceAfterAnAttackOrFieldWorksTurnsTheUnitBack)
{
    const struct {
        int previous;
        bool turned;
    } cases[] = {{38, true}, {40, true}, {50, true}, {39, false}, {51, false}};
    // The two cases that must not turn back come last, so a flag surviving from an earlier unit
    // would make them fail.
    for (const auto& c : cases) {
        CUnitData* unit = Unit(0, forceA, 5, 5, c.previous);
        CShingunExec(host, unit, cityA, MarchPolicies {}).ApplyEffect();
        EXPECT_EQ(unit->GetOrderCode(), 39);
        EXPECT_EQ(unit->TestFlags(CUnitData::kFlagTurnedBack) != FALSE, c.turned) << c.previous;
    }
}

TEST_F(UnitOrderTest, AMarchMovesToTheCentreOfTheBlockRectangle)
{
    CUnitData* unit = Unit(0, forceB, 10, 2);
    unit->SetOrderObjectId(cityA->GetIdWord());
    // The centre is (40 + 50) / 2 = 45 and (5 + 15) / 2 = 10, far enough from the starting place
    // to tell a move from standing still.
    searches.reached = RECT {40, 5, 50, 15};
    March(unit);
    EXPECT_EQ(unit->GetMapPosition().x, 45);
    EXPECT_EQ(unit->GetMapPosition().y, 10);
    // One march makes one route search; the size is asserted first because the goal is then read
    // by index.
    ASSERT_EQ(searches.goals.size(), 1u);
    EXPECT_EQ(searches.goals[0], GetSquareAtPoint(cityA->GetSquarePosition()));
}

TEST_F(UnitOrderTest, TheWaypointIsTakenFarAlongALongRouteAndDroppedOnAShortOne)
{
    const struct {
        int length;
        bool unitObject;
        // Of a 30-square route towards a facility the waypoint is square 25, but towards a unit
        // only square 6. A route of 10 gives its last square, 9, and one of 5 gives none.
        int index; // -1: no waypoint
    } cases[] = {{30, false, 25}, {30, true, 6}, {10, false, 9}, {5, false, -1}};
    for (const auto& c : cases) {
        CUnitData* unit = Unit(0, forceB, 1, 14);
        CUnitData* enemy = Unit(1, forceA, 12, 8);
        unit->SetOrderObjectId(c.unitObject ? enemy->GetIdWord() : cityA->GetIdWord());
        // Each case starts from the opposite of what it expects: an old waypoint where none should
        // remain, and none where one should be set.
        unit->SetStepSquare(c.index < 0 ? GetSquareAtXY(3, 3) : nullptr);
        searches.length = c.length;
        March(unit);
        // The route starts at the unit's x of 1 and runs along row 2, so index 25 is the square at
        // (26, 2).
        CSquareData* expected = c.index < 0 ? nullptr : GetSquareAtXY(1 + c.index, 2);
        EXPECT_EQ(unit->GetStepSquare(), expected) << c.length << " " << c.unitObject;
    }
}

TEST_F(UnitOrderTest, TheMarchStepIsTheBlockSearchsRectangleAndObjectAndNoneWithoutARoute)
{
    CUnitData* unit = Unit(0, forceB, 10, 2);
    unit->SetOrderObjectId(cityA->GetIdWord());
    COrderRecord order;
    unit->GetOrderRecord(order, TRUE);
    searches.reached = RECT {40, 5, 50, 15};
    searches.met = cityA;
    for (int length : {0, 3}) {
        searches.blocks = 0;
        searches.length = length;
        // Both outputs start with wrong values, so the case without a route proves that they are
        // cleared: left goes from 1 to 0 and the object from cityB to null. With a route of 3 they
        // become 40 and cityA.
        RECT reached {1, 1, 2, 2};
        CMapObjectData* met = cityB;
        EXPECT_EQ(ComputeMarchStep(unit, order, cityA->GetSquare(), reached, met), length > 0) << length;
        // Without a route the block search must not be called at all.
        EXPECT_EQ(searches.blocks, length > 0 ? 1 : 0) << length;
        EXPECT_EQ(reached.left, length > 0 ? 40 : 0) << length;
        EXPECT_EQ(met, length > 0 ? cityA : nullptr) << length;
    }
}

TEST_F(UnitOrderTest, OnlyAnAttackOrAnAdvanceWaitsOutItsDepartureDelay)
{
    const struct {
        int code;
        int firstDay;
    } cases[] = {{38, 4}, {39, 4}, {40, 1}, {50, 1}, {51, 1}, {52, 1}};
    for (const auto& c : cases) {
        CUnitData* unit = Unit(0, forceB, 10, 2, c.code);
        // Codes 40 to 50 are orders for a square and need a record that names it; the others name
        // a facility.
        if (c.code >= 40 && c.code <= 50)
            unit->SetOrderRecord(CShuuiOrderRecord(c.code, GetSquareAtXY(3, 12)));
        else
            unit->SetOrderObjectId(cityA->GetIdWord());
        // The delay is 3 days. An attack finds 3, 2 and 1 left on its first three days and stays;
        // on day 4 nothing is left and it moves. The orders that do not wait move on day 1.
        unit->SetFieldDays(3);
        searches.reached = RECT {40, 5, 50, 15};
        int firstDay = 0;
        // Stops at the first move. A unit that still stands after five days leaves firstDay at 0,
        // which matches no case.
        for (int day = 1; day <= 5 && firstDay == 0; ++day) {
            March(unit);
            if (unit->GetMapPosition().x == 45)
                firstDay = day;
            unit->SubFieldDays(1); // the daily pass
        }
        EXPECT_EQ(firstDay, c.firstDay) << c.code;
    }
}

TEST_F(UnitOrderTest, WithoutAnObjectTheMarchHeadsForTheRelaySquareFirst)
{
    CUnitData* unit = Unit(0, forceB, 10, 2);
    unit->SetOrderObjectId(cityA->GetIdWord());
    // All bits set means that the unit is not engaged with anything; this is the condition under
    // which the relay square comes before the order's target.
    unit->SetOrderSecondId(0xFFFFFFFFu);
    unit->SetStopSquare(GetSquareAtXY(8, 12));
    March(unit);
    ASSERT_EQ(searches.goals.size(), 1u);
    EXPECT_EQ(searches.goals[0], GetSquareAtXY(8, 12));
}

TEST_F(UnitOrderTest, AnAttackWithoutObjectEngagesItsTargetInReach)
{
    CUnitData* unit = Unit(0, forceB, 3, 2);
    unit->SetOrderObjectId(cityA->GetIdWord());
    unit->SetOrderSecondId(0xFFFFFFFFu);
    // Checks the precondition: were the city out of reach, the march would have no reason to
    // engage it and the result would say nothing.
    ASSERT_TRUE(unit->IsObjectInReach(cityA));
    March(unit);
    EXPECT_EQ(unit->GetOrderSecondId(), cityA->GetIdWord());
}

TEST_F(UnitOrderTest, AHostileFacilityMetOnTheWayBecomesTheObject)
{
    CBuildingData* fort = NewBuilding(3, 7, forceA, cityA, 12, 8, 500);
    // Makes the fort's side hostile to the marching one; the fort is met on the way to a different
    // target.
    forceB->ChangeFriendship(forceA, -50, false);
    CUnitData* unit = Unit(0, forceB, 16, 2);
    unit->SetOrderObjectId(cityA->GetIdWord());
    unit->SetOrderSecondId(0xFFFFFFFFu);
    searches.met = fort;
    March(unit);
    // The order's target is still the city; the fort is entered as the second id, which was empty
    // before.
    EXPECT_EQ(unit->GetOrderSecondId(), fort->GetIdWord());
}

TEST_F(UnitOrderTest, AUnitWhoseOrderIsRefusedMarchesHomeWithItsOfficersAndTroops)
{
    CUnitData* unit = Unit(0, forceA, 20, 10, 38);
    CPersonData* leader = unit->GetLeader();
    const int troops = unit->GetTroops();
    CJinExec exec(host, unit, kExecSequence);
    // The unit is not dissolved: it keeps its leader and its troops and merely changes to order
    // 52, the march home.
    exec.OnRefused();
    EXPECT_EQ(unit->GetOrderCode(), 52);
    EXPECT_EQ(leader->GetUnit(), unit);
    EXPECT_EQ(unit->GetTroops(), troops);
}

TEST_F(UnitOrderTest, AConfusedUnitStaysWhereItIs)
{
    CUnitData* unit = Unit(0, forceB, 10, 2);
    unit->SetOrderObjectId(cityA->GetIdWord());
    unit->SetState(CUnitData::kStateConfused);
    const POINT before = unit->GetMapPosition();
    // A rectangle away from the unit, so a march that ignored the confusion would show as a
    // changed position.
    searches.reached = RECT {40, 5, 50, 15};
    March(unit);
    EXPECT_EQ(unit->GetMapPosition().x, before.x);
    EXPECT_EQ(searches.blocks, 0);
}

// One vacant building slot of cityA at (8, 8) serves as the site, with builders placed beside it.
class FieldWorksTest : public UnitOrderTest {
protected:
    void SetUp() override
    {
        UnitOrderTest::SetUp();
        slot = GetBuildingByIndex(5);
        slot->SetOwningCity(cityA);
        slot->MoveToSquareXY(8, 8);
        // Ties the square to the slot, so an order naming the square finds its building. Buildings
        // are passed as their index plus 50, here 55, while the withdrawal tests pass a city's
        // index as it is.
        ShapeSquare(8, 8, 1, 3, slot->GetIndex() + 50);
        // The 100 is the maximum durability at which the works count as finished.
        GetFixedBuildingByIndex(6)->SetValues(0, 0, 100, 0, 0, 0);
    }
    // Leadership and troops decide how much is built in a day, so they are left to the caller. The
    // order record is set afterwards because order 40 needs the square of the site.
    CUnitData* Builder(int index, int leadership, int troops)
    {
        CPersonData* leader = NewPerson(30 + index, kPersonOfficer, nullptr, leadership, 50);
        CUnitData* unit = NewFieldUnit(index, forceA, cityA, 8, 7, troops, 60, {leader}, 40);
        unit->SetOrderRecord(CShuuiOrderRecord(40, GetSquareAtXY(8, 8)));
        return unit;
    }
    // One day's work with a fresh executor. Check comes before Perform, as in the withdrawal
    // tests.
    void Build(CUnitData* unit)
    {
        CJinExec exec(host, unit, kExecSequence);
        ASSERT_TRUE(exec.Check());
        exec.Perform();
    }
    CBuildingData* slot = nullptr;
};

TEST_F(FieldWorksTest, ABuildingStartedByOneLeadershipAndAHundredTroopsHasDurabilityOne)
{
    // In whole numbers, (1 / 20 + 5) x (sqr(100) / 30) is 5 x 0 = 0. A started building still gets
    // durability 1, as expected below.
    EXPECT_EQ(CKousakuExec::BuildAmount(1, 100), 0);
    CUnitData* unit = Builder(0, 1, 100);
    Build(unit);
    EXPECT_TRUE(slot->IsUnderConstruction());
    EXPECT_EQ(slot->GetDurability(), 1);
    EXPECT_TRUE(unit->TestFlags(CUnitData::kFlagBuilding));
}

TEST_F(FieldWorksTest, ProgressStopsAtTheMaximumAndCompletionGarrisonsTheBuilder)
{
    CUnitData* unit = Builder(0, 100, 40000);
    Build(unit);
    ASSERT_TRUE(slot->IsUnderConstruction());
    // (100 / 20 + 5) x (sqr(40000) / 30) = 60 a day, then the 40 left.
    EXPECT_EQ(slot->GetDurability(), 60);
    // A second full day would make 120; the maximum holds it at 100, which also ends the
    // construction.
    Build(unit);
    EXPECT_EQ(slot->GetDurability(), 100);
    EXPECT_FALSE(slot->IsUnderConstruction());
    // Whether the record is emptied or just taken off its order, the unit must no longer be at
    // work in the field; the order is asked for only if the unit is still valid.
    EXPECT_FALSE(unit->IsValid() && unit->IsOnFieldOrder()) << "the builder entered the new works";
}

TEST_F(FieldWorksTest, TheBuildersSetToWorkAtTheStartAndStopAtTheEnd)
{
    ScopedMainMapView view(journal);
    CHostTask root(&view.document);
    CUnitData* unit = Builder(0, 100, 40000);
    // Works like Build, but under a root that belongs to the map view, since the work signals are
    // looked for in that view.
    const auto build = [&] {
        CJinExec exec(&root, unit, kExecSequence);
        ASSERT_TRUE(exec.Check());
        exec.Perform();
    };
    build();
    EXPECT_EQ(view.map.Count("work 1"), 1) << "work kind 1 starts the figures and the work sound";
    EXPECT_EQ(view.map.Count("work 0"), 0);
    build();
    ASSERT_FALSE(slot->IsUnderConstruction());
    EXPECT_EQ(view.map.Count("work 0"), 1) << "work kind 0 stops them";
    // The counts cover both days, so this shows that the second day did not start the figures
    // again.
    EXPECT_EQ(view.map.Count("work 1"), 1);
}

TEST_F(FieldWorksTest, AWorksOrderHoldsWhileItsSlotIsEmptyOrBuiltByItsSideAndNotOnceItStandsFinishedNorWithoutASlot)
{
    // The record is tested apart from the units' own orders, since starting the works changes the
    // order of the slot's other builders to 52.
    const CShuuiOrderRecord works(40, GetSquareAtXY(8, 8));
    CUnitData* builder = Builder(0, 100, 40000);
    CUnitData* ally = Builder(1, 50, 1000);
    CUnitData* enemy = NewFieldUnit(2, forceB, cityB, 9, 9, 1000, 60, {NewPerson(40, kPersonOfficer, nullptr)});
    EXPECT_TRUE(works.IsValidFor(builder)) << "an empty slot";
    EXPECT_TRUE(works.IsValidFor(enemy));
    Build(builder);
    ASSERT_TRUE(slot->IsUnderConstruction());
    EXPECT_TRUE(works.IsValidFor(ally)) << "being built by its side";
    EXPECT_FALSE(works.IsValidFor(enemy)) << "being built by another side";
    // The second day adds the missing 40 and finishes the works, so the same order that held a
    // moment ago no longer does.
    Build(builder);
    ASSERT_FALSE(slot->IsUnderConstruction());
    EXPECT_FALSE(works.IsValidFor(ally)) << "a finished works leaves nothing to build";
    EXPECT_FALSE(CShuuiOrderRecord(40, GetSquareAtXY(14, 3)).IsValidFor(ally)) << "a square of no slot has no site";
}

TEST_F(FieldWorksTest, StartingTheWorksSendsTheSlotsOtherBuildersHome)
{
    // So weak a builder brings the slot to durability 1 only, which keeps the works unfinished and
    // the starter on its order.
    CUnitData* starter = Builder(0, 1, 100);
    CUnitData* sameSlot = Builder(1, 50, 1000);
    CUnitData* elsewhere = Builder(2, 50, 1000);
    // Replaces the common site with another square, so this builder shares the order code but not
    // the slot.
    elsewhere->SetOrderRecord(CShuuiOrderRecord(40, GetSquareAtXY(14, 3)));
    Build(starter);
    EXPECT_EQ(slot->GetDurability(), 1);
    EXPECT_EQ(starter->GetOrderCode(), 40);
    EXPECT_EQ(sameSlot->GetOrderCode(), 52) << "a second builder of the slot goes home";
    EXPECT_EQ(sameSlot->GetOrderObjectId(), cityA->GetIdWord());
    EXPECT_EQ(elsewhere->GetOrderCode(), 40) << "a builder of another site keeps on";
}

TEST_F(FieldWorksTest, CompletionGarrisonsTheBuilderButSendsItHomeInHostileTerritory)
{
    const struct {
        const char* name;
        bool hostile;
    } cases[] = {{"hostile territory", true}, {"own territory", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The slot vacant again.
        slot->SetFixedBuilding(nullptr);
        slot->SetDurability(0);
        slot->GetGarrison().ClearMembers();
        // The owner of the slot decides whose territory it is. The hostile case comes first and
        // its bad relations remain, so the second case depends on the slot belonging to the
        // builder's own city.
        slot->SetOwningCity(c.hostile ? cityB : cityA);
        if (c.hostile)
            forceB->ChangeFriendship(forceA, -50, false);
        // Empties the chronicle so that the entry read below can only come from this case.
        GetChronicleLog().ClearAll();
        CUnitData* unit = Builder(0, 100, 40000);
        CPersonData* leader = unit->GetLeader();
        Build(unit);
        // The first day brings 60 of 100 and the second the remaining 40, so the works are
        // completed here.
        Build(unit);
        ASSERT_FALSE(slot->IsUnderConstruction());
        EXPECT_EQ(slot->HasPersonHere(leader), !c.hostile) << "the builder garrisons the works";
        // In hostile territory the leader's base stays cityA. The cast gives both branches of the
        // choice a common pointer type.
        EXPECT_EQ(leader->GetBase(), c.hostile ? static_cast<CChiikiBuildingData*>(cityA) : slot);
        if (c.hostile) {
            EXPECT_EQ(unit->GetOrderCode(), 52) << "the unit itself goes home";
            EXPECT_EQ(leader->GetUnit(), unit) << "with its officers";
            EXPECT_EQ(unit->GetTroops(), 40000) << "and its troops";
        }
        // Fatal, because the entry is read through the ruler's slot, which must exist first.
        ASSERT_FALSE(GetChronicleLog().IsSlotEmpty(forceA->GetRuler())) << "the player's chronicle notes the works";
        ChronicleEntry entry;
        GetChronicleLog().GetEntry(entry, GetChronicleLog().FindSlot(forceA->GetRuler()), 0);
        EXPECT_EQ(entry.kind, 19);
        EXPECT_EQ(entry.values[0], slot->GetId()) << "the line's facility";
        EXPECT_EQ(entry.values[1], slot->GetFacilityType()) << "the line's facility type";
    }
}

} // namespace

namespace {

class WithdrawalTest : public UnitOrderTest { };

TEST_F(WithdrawalTest, AReissuedTransportOrWithdrawalToTheSameFacilityIsToldAsAPlainOrder)
{
    const struct {
        int code;
        DWORD first;
    } cases[] = {{51, 5833}, {52, 5851}};
    for (const auto& c : cases) {
        // Both orders use 5879 for the repeat, so without clearing the second case would count 2.
        display.Clear();
        CUnitData* unit = Unit(0, forceA, 6, 6, -1);
        // The first round names the facility with the order's own message; the second finds the
        // same order already in place and gives 5879.
        for (int round = 0; round < 2; ++round) {
            if (c.code == 51)
                CYusouOrderExec(host, unit, cityA, FALSE, nullptr).ApplyEffect();
            else
                CTettaiOrderExec(host, unit, cityA, MarchPolicies {}).ApplyEffect();
        }
        EXPECT_EQ(unit->GetOrderCode(), c.code);
        EXPECT_EQ(display.Count(c.first), 1) << c.code;
        EXPECT_EQ(display.Count(5879), 1) << c.code;
    }
}

TEST_F(WithdrawalTest, TransportAndWithdrawalMarchDailyAndOnlyATransportHeadsForItsRelaySquareFirst)
{
    const struct {
        int code;
        bool relay;
        // A transport with a relay square goes there first. A withdrawal with the same relay
        // square set ignores it and heads straight for the city.
        bool toRelay;
    } cases[] = {{51, true, true}, {51, false, false}, {52, true, false}, {52, false, false}};
    for (const auto& c : cases) {
        CUnitData* unit = Unit(0, forceA, 10, 2, c.code);
        unit->SetOrderObjectId(cityA->GetIdWord());
        unit->SetOrderSecondId(0xFFFFFFFFu);
        unit->SetStopSquare(c.relay ? GetSquareAtXY(8, 12) : nullptr);
        // Goals pile up over the cases, and the size is expected to be 1 after each single march.
        searches.goals.clear();
        searches.reached = RECT {40, 5, 50, 15};
        March(unit);
        ASSERT_EQ(searches.goals.size(), 1u) << c.code;
        EXPECT_EQ(searches.goals[0], c.toRelay ? GetSquareAtXY(8, 12) : GetSquareAtPoint(cityA->GetSquarePosition()))
            << c.code << " relay " << c.relay;
        EXPECT_EQ(unit->GetMapPosition().x, 45) << "one day's step";
    }
}

TEST_F(WithdrawalTest, ATransportsDestinationIsItsOrdersSecondIdWhenValidElseItsObject)
{
    CBuildingData* depot = NewBuilding(3, 6, forceA, cityA, 12, 8);
    const struct {
        DWORD second;
        CChiikiBuildingData* destination;
    } cases[] = {{depot->GetIdWord(), depot}, {0xFFFFFFFFu, cityA}};
    for (const auto& c : cases) {
        CUnitData* unit = Unit(0, forceA, 10, 2, 51);
        unit->SetOrderObjectId(cityA->GetIdWord());
        unit->SetOrderSecondId(c.second);
        // Built without a target, the executor must work it out from the unit's order: the depot
        // when the second id names it, the city when that id is empty.
        EXPECT_EQ(CYusouOrderExec(host, unit, kExecSequence).GetTarget(), c.destination);
    }
}

TEST_F(WithdrawalTest, ATransportKeepsItsOtherPoliciesAndTakesTheRelaySquare)
{
    CUnitData* unit = Unit(0, forceA, 6, 6, -1);
    // Set before the order because a transport is given just the retreat policy and the relay
    // square; these two must come through unchanged.
    unit->SetAttackOnApproach(TRUE);
    unit->SetPursuitAllowed(TRUE);
    CYusouOrderExec(host, unit, cityA, TRUE, GetSquareAtXY(4, 4)).ApplyEffect();
    EXPECT_EQ(unit->GetOrderCode(), 51);
    EXPECT_TRUE(unit->AttacksOnApproach(1));
    EXPECT_TRUE(unit->IsPursuitAllowed(1));
    EXPECT_TRUE(unit->IsRetreatAllowed(1));
    EXPECT_EQ(unit->GetStopSquare(), GetSquareAtXY(4, 4));
    EXPECT_EQ(display.Count(5833), 1);
}

TEST_F(WithdrawalTest, OnlyAUnitInsideTheDestinationsRectangleIsTakenIn)
{
    ShapeSquare(2, 2, 1, 3, cityA->GetIndex());
    // Both squares belong to the city, but (3, 3) lies outside its rectangle, so belonging to the
    // facility is not enough to be taken in.
    ShapeSquare(3, 3, 1, 3, cityA->GetIndex());
    const struct {
        int x, y;
        bool inside;
    } cases[] = {{2, 2, true}, {3, 3, false}};
    for (const auto& c : cases) {
        CUnitData* unit = Unit(0, forceA, c.x, c.y, 52);
        unit->SetOrderObjectId(cityA->GetIdWord());
        CTettaiOrderExec exec(host, unit, kExecSequence);
        EXPECT_EQ(exec.Check(), c.inside) << c.x;
    }
}

TEST_F(WithdrawalTest, APlayersWithdrawalIntoItsBaseSetsTheTutorialFlag)
{
    ShapeSquare(2, 2, 1, 3, cityA->GetIndex());
    CUnitData* unit = Unit(0, forceA, 2, 2, 52);
    unit->SetOrderObjectId(cityA->GetIdWord());
    CTettaiOrderExec exec(host, unit, kExecSequence);
    // Perform takes the unit in, so the test first makes sure that the unit counts as having
    // arrived.
    ASSERT_TRUE(exec.Check());
    exec.Perform();
    // Only this one bit is looked at; other tutorial flags may have any value.
    EXPECT_TRUE(GetGameProgress().GetTutorialFlags() & 0x800);
    EXPECT_FALSE(unit->IsValid() && unit->IsOnFieldOrder());
}

} // namespace
