/*
 * Checks how a unit's order is stored and how the readers answer from it, and then disbanding,
 * provisions, formations, reach and the local facility. Most tests take a unit in a known
 * condition from FieldUnit, write an order to it and question it. There are two layers to keep
 * apart: the stored record, and the resolved answers that can stand in for it while the unit is in
 * certain states. Garrisons go through the same calls as field units because they are units too,
 * but they belong to a facility and several answers differ for them.
 */
#include <gtest/gtest.h>

#include "platform/dovaded/Dovaded.h"
#include "tests/support/MapRecordFixtures.h"
#include "world/records/BuildingData.h"
#include "world/records/ByteCursor.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/MapRecordTables.h"
#include "world/store/WorldStore.h"

namespace {
// The unit is a record of the store, so the tests share it by pointer and must not delete it. The
// base may be null for tests in which no base is needed.
CUnitData* FieldUnit(int index, CChiikiBuildingData* base, int x, int y)
{
    CUnitData* unit = GetUnitByIndex(index);
    unit->SetState(CUnitData::kStateNormal);
    unit->SetBase(base);
    unit->MoveToSquareXY(x, y);
    unit->SetTroops(3000, CUnitData::kMaxTroops);
    return unit;
}
} // namespace

class UnitOrdersTest : public MapRecordTest { };

TEST_F(UnitOrdersTest, FalseReportAndRoutResolveToTheBase)
{
    // Name id 4 leads to text 721 + 8 = 729. The text and the name id both have to be in place
    // before UpdateName builds the name.
    m_texts.Set(721 + 2 * 4, "宛");
    CCityData* base = GetCityByIndex(2);
    base->SetNameId(4);
    base->UpdateName();
    base->MoveToSquareXY(10, 10);
    CUnitData* unit = FieldUnit(0, base, 3, 3);
    // Every part of this order is filled in, so the empty answers checked after the rout can only
    // come from the unit's state.
    COrderRecord attack(38, GetBuildingByIndex(4)->GetIdWord(), 0x50001, 7);
    attack.SetValue(300);
    unit->SetOrderRecord(attack);
    struct Case {
        int state;
        int code;
        DWORD object;
    } cases[] = {
        {1, 38, GetBuildingByIndex(4)->GetIdWord()},
        {4, 52, base->GetIdWord()},
        {5, 38, GetBuildingByIndex(4)->GetIdWord()},
        {7, 52, base->GetIdWord()},
        {8, 38, GetBuildingByIndex(4)->GetIdWord()},
    };
    for (const Case& c : cases) {
        unit->SetState(c.state);
        EXPECT_EQ(unit->GetOrderCode(), c.code) << c.state;
        EXPECT_EQ(unit->GetOrderObjectId(), c.object) << c.state;
        COrderRecord raw;
        // FALSE asks for the record as stored, which is still code 38 even in the states that
        // resolve to 52.
        unit->GetOrderRecord(raw, FALSE);
        EXPECT_EQ(raw.GetCode(), 38) << "the stored order stays";
    }
    // The loop ends in state 8, which shows the stored order, so the rout has to be set again
    // here.
    unit->SetState(CUnitData::kStateRouted);
    EXPECT_EQ(unit->GetOrderSecondId(), 0xFFFFFFFFu);
    EXPECT_EQ(unit->GetOrderExtraId(), -1);
    EXPECT_EQ(unit->GetOrderValue(), 0);
    CString text;
    unit->GetOrderTargetName(text);
    EXPECT_EQ(text, "宛");
    unit->GetOrderName(text);
    EXPECT_EQ(text, "撤退");
    // A square is 5 points wide and the target point is its middle: 10 * 5 + 2 = 52.
    EXPECT_EQ(unit->GetOrderTargetPoint().x, 52);
    EXPECT_EQ(unit->GetEffectiveFormationIndex(), CUnitData::kDisorderFormation);
    // GetOrder hands out the stored record, so the value 300 is still there while GetOrderValue
    // answers 0.
    EXPECT_EQ(unit->GetOrder().GetValue(), 300);
}

TEST_F(UnitOrdersTest, QuestionsByCode)
{
    CBuildingData* target = GetBuildingByIndex(4);
    // Away from column 0 the target's x cannot be 0, so the loop can read an x of 0 as a code
    // without a target point.
    target->MoveToSquareXY(5, 5);
    CUnitData* unit = FieldUnit(0, nullptr, 3, 3);
    struct Case {
        int code;
        bool targetIsObject; // the target id is the object id (else the second id)
        bool secondDashes;
        bool positioned;
    } cases[] = {
        {22, true, true, true},
        {23, false, false, true},
        {38, false, true, true},
        {45, false, true, false},
        {60, false, true, false},
        {-1, false, true, false},
    };
    for (const Case& c : cases) {
        COrderRecord order(c.code, target->GetIdWord(), 0x30009, -1);
        unit->SetOrderRecord(order);
        // Of these codes only 22 aims at the object id; the others answer with the second id, even
        // where the code has no target point.
        EXPECT_EQ(unit->GetOrderTargetId(), c.targetIsObject ? target->GetIdWord() : 0x30009u) << c.code;
        CString second;
        unit->GetOrderSecondName(second);
        EXPECT_EQ(second == "－－－－", c.secondDashes) << c.code;
        POINT p = unit->GetOrderTargetPoint();
        EXPECT_EQ(p.x != 0, c.positioned) << c.code;
    }
    // The unit still holds the last case, code -1, whose object id is the target.
    EXPECT_EQ(unit->GetOrderActorId(), target->GetIdWord()) << "outside the codes the plain record answers";
    unit->SetOrderRecord(COrderRecord(22, target->GetIdWord(), 0x30009, -1));
    EXPECT_EQ(unit->GetOrderActorId(), 0xFFFFFFFFu);
    EXPECT_FALSE(unit->IsOrderValid()) << "moving into a vacant slot";
    unit->SetOrderCode(5, FALSE);
    EXPECT_FALSE(unit->IsOrderValid()) << "codes outside 21..52 are never valid";
}

TEST_F(UnitOrdersTest, OrderReaders)
{
    CUnitData* unit = FieldUnit(0, nullptr, 3, 3);
    CBuildingData* fort = GetBuildingByIndex(9);
    // The object is a square and the second id a facility, so each reader can be seen to take its
    // own half of the order.
    unit->SetOrderRecord(COrderRecord(51, MakeTypedGameDataId(kGameDataSquare, 45), fort->GetIdWord(), -1));
    EXPECT_EQ(unit->GetOrderObjectSquare(), GetSquareByIndex(45));
    EXPECT_EQ(unit->GetOrderObjectFacility(), nullptr);
    EXPECT_EQ(unit->GetOrderSecondFacility(), fort);
    // A facility named as the second id also answers as a unit, through its garrison.
    EXPECT_EQ(unit->GetOrderSecondUnit(), &fort->GetGarrison());
    EXPECT_TRUE(unit->IsOrderSecondId(fort->GetIdWord()));
    EXPECT_FALSE(unit->IsOrderSecondId(0xFFFFFFFFu));
    EXPECT_TRUE(unit->IsOrderObjectKind(kGameDataSquare));
    EXPECT_EQ(unit->GetOrderObjectIndex(), 45);
    // The empty id does not match even when it is the one stored, so a caller cannot take two
    // missing targets for the same one.
    unit->SetOrderSecondId(0xFFFFFFFFu);
    EXPECT_FALSE(unit->IsOrderSecondId(0xFFFFFFFFu));

    unit->SetOrderRecord(COrderRecord(39, 0xFFFFFFFFu, fort->GetIdWord(), -1));
    // This is a local copy, so the value reaches the unit only when the record is written back.
    COrderRecord withValue = unit->GetOrder();
    withValue.SetValue(812);
    unit->SetOrderRecord(withValue);
    EXPECT_EQ(unit->GetOrderValueFor(fort), 812);
    // The value belongs to the facility in the second id; for another facility the answer is 0.
    EXPECT_EQ(unit->GetOrderValueFor(GetBuildingByIndex(8)), 0);
    unit->SetOrderCode(22, FALSE);
    EXPECT_EQ(unit->GetOrderValueFor(fort), 0) << "only on a field order";
    EXPECT_FALSE(unit->HasKousakuOrder());
    unit->SetOrderCode(44, FALSE);
    EXPECT_TRUE(unit->HasKousakuOrder());
}

// An agent's slot is taken by the next unit, or by a unit of the next game:
// what it reads and saves of its order must be its own.
TEST_F(UnitOrdersTest, AClearedSlotKeepsNoRollOrValueOfItsOldOrder)
{
    CUnitData* unit = FieldUnit(0, nullptr, 3, 3);
    COrderRecord agent(24, GetBuildingByIndex(9)->GetIdWord(), 0xFFFFFFFFu, 87);
    agent.SetValue(812);
    unit->SetOrderRecord(agent);
    unit->Clear();
    // The value reads as 0 under codes that are not field orders, so a field code is set first.
    // Without it the check would pass even if the old 812 were still stored.
    unit->SetOrderCode(38, FALSE);
    EXPECT_EQ(unit->GetOrderExtraId(), -1);
    EXPECT_EQ(unit->GetOrderValue(), 0);
    EXPECT_EQ(unit->GetOrderObjectId(), 0xFFFFFFFFu);
    EXPECT_EQ(unit->GetOrderSecondId(), 0xFFFFFFFFu);
}

TEST_F(UnitOrdersTest, DisbandingGarrisonsAndFieldUnits)
{
    CForceData* corps = MakeForce(3);
    CCityData* city = GetCityByIndex(1);
    CUnitData* unit = FieldUnit(0, city, 3, 3);
    unit->SetCorps(corps);
    unit->SetFormationIndex(4);
    // Nearly every flag is set, so the 0 expected after disbanding shows that the whole word is
    // reset.
    unit->SetFlagWord(0xFFFE);
    unit->SetOrderCode(38, FALSE);
    unit->Disband();
    EXPECT_FALSE(unit->IsValid());
    EXPECT_EQ(unit->GetBase(), nullptr);
    EXPECT_EQ(unit->GetFormationIndex(), -1);
    EXPECT_EQ(unit->GetFlagWord(), 0u);
    EXPECT_EQ(unit->GetOrderCode(), -1);
    EXPECT_EQ(unit->GetCorps(), nullptr);

    CUnitData& garrison = city->GetGarrison();
    garrison.SetCorps(corps);
    garrison.SetTroops(9000, 500000);
    garrison.SetFlags(TRUE, CUnitData::kFlagAttacked);
    // A garrison cannot go away with its troops as a field unit does: it stays valid for use by
    // its city, with its base, garrison flag and garrison formation, and only loses its men and
    // other flags.
    garrison.Disband();
    EXPECT_EQ(garrison.GetState(), CUnitData::kStateNormal);
    EXPECT_EQ(garrison.GetFlagWord(), CUnitData::kFlagGarrison);
    EXPECT_EQ(garrison.GetBase(), city);
    EXPECT_EQ(garrison.GetFormationIndex(), CChiikiBuildingData::kGarrisonFormation);
    // The city's troops are those of its garrison, so they drop to 0 with it.
    EXPECT_EQ(city->GetTroops(), 0);
    EXPECT_TRUE(city->IsValid());
}

TEST_F(UnitOrdersTest, ProvisionsAndFormationsByOrder)
{
    CUnitData* unit = FieldUnit(0, nullptr, 3, 3);
    unit->SetTroops(1000, 60000);
    unit->SetWounded(0, 50000);
    // The 1333 is the 1000 troops plus the 333 that makes the division round up. The daily need is
    // worked out first and then multiplied by the days.
    EXPECT_EQ(unit->GetProvisionsNeed(30), 30 * muldiv(1333, 3, 1000));
    CUnitData& garrison = GetCityByIndex(0)->GetGarrison();
    garrison.SetTroops(1000, 500000);
    // The same 1000 troops need only 2 a day in a garrison, so 60 for 30 days.
    EXPECT_EQ(garrison.GetProvisionsNeed(30), 30 * 2);

    unit->SetFormationIndex(5);
    unit->SetState(CUnitData::kStateNoFormation);
    EXPECT_EQ(unit->GetCombatFormationIndex(), 5) << "not on a field order";
    EXPECT_EQ(unit->GetWaterFormationOrDefaultIndex(), 5);
    unit->SetOrderCode(38, TRUE);
    // The missing formation shows as 27 only under a field order; the stored 5 is kept and comes
    // back with the normal state.
    EXPECT_EQ(unit->GetCombatFormationIndex(), 27);
    unit->SetState(CUnitData::kStateNormal);
    EXPECT_EQ(unit->GetCombatFormationIndex(), 5);
    // On a field order with no water formation chosen the answer is 20; one that has been set,
    // such as 24 below, takes its place.
    EXPECT_EQ(unit->GetWaterFormationOrDefaultIndex(), 20);
    unit->SetWaterFormationIndex(24);
    EXPECT_EQ(unit->GetWaterFormationOrDefaultIndex(), 24);
    // The parameter counts down from 28, so formation 5 reads as 23.
    EXPECT_EQ(unit->GetParam(42), 28 - 5);
}

TEST_F(UnitOrdersTest, ReachOfGarrisonsIsTheirFacilities)
{
    CBuildingData* fort = GetBuildingByIndex(3);
    fort->SetStateWord(10);
    fort->MoveToSquareXY(10, 10);
    CFixedBuildingData* kind = GetFixedBuildingByIndex(7);
    // Three squares of 5 points around square 10 are squares 9 to 11, which gives the 45..60 used
    // below.
    kind->SetFootprint(3, 3);
    fort->SetFixedBuilding(kind);
    CUnitData* unit = FieldUnit(0, nullptr, 13, 10);
    unit->SetTroops(100, 60000); // 4 x 4 from (65, 50); the fort covers 45..60
    EXPECT_FALSE(unit->IsWithinReach(&fort->GetGarrison(), 0));
    EXPECT_FALSE(unit->IsWithinReach(&fort->GetGarrison(), 1)) << "touching is not meeting";
    // Reach is counted in squares of 5 points. Reach 1 takes the fort's edge from 60 to 65, where
    // the unit begins, and reach 2 takes it to 70, so the two overlap.
    EXPECT_TRUE(unit->IsWithinReach(&fort->GetGarrison(), 2));
    EXPECT_TRUE(fort->GetGarrison().IsWithinReach(unit, 2));
    // A null target is out of reach whatever the distance, so callers may pass one.
    EXPECT_FALSE(unit->IsWithinReach(nullptr, 9));
}

TEST_F(UnitOrdersTest, LocalFacilityOfTheSquare)
{
    BYTE form[14] = {};
    form[4] = 57; // the region of building 7
    ByteCursor in(form, sizeof(form));
    // The second argument is the square's index, counted row by row, and has to name the same
    // square as the one being loaded.
    GetSquareAtXY(3, 3)->LoadFromScenario(&in, 3 * kMapWidth + 3);
    CUnitData* unit = FieldUnit(0, GetCityByIndex(1), 3, 3);
    // The square decides, not the base: the unit is based at city 1 but stands in the region of
    // building 7.
    EXPECT_EQ(unit->GetLocalChiikiBuilding(), GetBuildingByIndex(7));
    CUnitData* elsewhere = FieldUnit(1, GetCityByIndex(1), 5, 5);
    EXPECT_EQ(elsewhere->GetLocalChiikiBuilding(), nullptr) << "a square of no region";
    // A garrison answers with the facility it belongs to.
    EXPECT_EQ(GetCityByIndex(1)->GetGarrison().GetLocalChiikiBuilding(), GetCityByIndex(1));
}
