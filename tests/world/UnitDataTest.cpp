/*
 * Tests the unit record, which serves both for units in the field and for the garrisons inside
 * cities and buildings. The tests set fields through the record's methods and check what follows
 * from them: ids, the rectangle on the map, the formation in force, flags, orders and power. A
 * second group writes and reads the save and scenario forms, including stored values that lie out
 * of range. The last group covers the numbered columns shown in lists and when they are hidden.
 * PlaceUnit supplies a live unit at a known place, and FillAndSave one with drawn values.
 */
#include "world/records/UnitData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "tests/support/MapRecordFixtures.h"
#include "world/records/BuildingData.h"
#include "world/records/ByteCursor.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/MapGeometry.h"
#include "world/records/SaveStamps.h"
#include "world/records/SquareData.h"
#include "world/store/MapRecordTables.h"
#include "world/store/WorldStore.h"

namespace {
// A field unit standing at the centre of square (x, y).
CUnitData* PlaceUnit(int index, int x, int y, int troops)
{
    // A state is needed before the slot counts as a valid unit. The square's centre is 5 * x + 2
    // in map units, so x = 8 gives 42.
    CUnitData* unit = GetUnitByIndex(index);
    unit->SetState(CUnitData::kStateNormal);
    unit->MoveToSquareXY(x, y);
    unit->SetTroops(troops, CUnitData::kMaxTroops);
    return unit;
}

LONG Width(const RECT& r)
{
    return r.right - r.left;
}
} // namespace

class UnitDataTest : public MapRecordTest { };

// Garrisons use the map id of their facility: 0 to 49 for cities, then the buildings from 50.
// Field units start at 250, so unit 7 has id 257.
TEST_F(UnitDataTest, IdsOfGarrisonsAndFieldUnits)
{
    EXPECT_EQ(GetCityByIndex(7)->GetGarrison().GetId(), 7);
    EXPECT_EQ(GetBuildingByIndex(7)->GetGarrison().GetId(), 57);
    EXPECT_EQ(GetUnitByIndex(7)->GetId(), 257);
    EXPECT_EQ(GetBuildingByIndex(7)->GetGarrison().GetUnit(), &GetBuildingByIndex(7)->GetGarrison());
}

TEST_F(UnitDataTest, ClearGivesTheEmptyRecord)
{
    CUnitData* unit = PlaceUnit(3, 4, 4, 9000);
    // Flags, order and facing are set away from their empty values first, so that the checks after
    // Clear show they were really reset.
    unit->SetFlagWord(0xFFFF);
    unit->SetOrderCode(38, FALSE);
    unit->SetFacing(1);
    unit->Clear();
    EXPECT_EQ(unit->GetKind(), kGameDataUnit);
    EXPECT_EQ(unit->GetIndex(), 3);
    EXPECT_FALSE(unit->IsValid());
    EXPECT_TRUE(unit->IsDormant());
    EXPECT_EQ(unit->GetFacing(), 4);
    EXPECT_EQ(unit->GetOrderCode(), -1);
    EXPECT_EQ(unit->GetFieldOrderCode(), 52);
    EXPECT_EQ(unit->GetOrder().GetObjectId(), 0xFFFFFFFFu);
    EXPECT_EQ(unit->GetTroops(), 0);
    EXPECT_EQ(unit->GetFlagWord(), 0u);
}

// The rectangle's side grows in steps with the troops. 5999 still gives 4 and 6000 gives 5; from
// 50000 on it stays at 10, and without troops it is empty.
TEST_F(UnitDataTest, RectangleFollowsTheTroops)
{
    struct Case {
        int troops;
        LONG size;
    } cases[] = {
        {0, 0}, {1, 4}, {5999, 4}, {6000, 5}, {12000, 6}, {20000, 7}, {30000, 8}, {40000, 9}, {50000, 10}, {60000, 10}};
    for (const Case& c : cases) {
        CUnitData* unit = PlaceUnit(1, 8, 8, c.troops);
        const RECT& r = unit->GetMapRect();
        EXPECT_EQ(Width(r), c.size) << c.troops;
        EXPECT_EQ(r.bottom - r.top, c.size) << c.troops;
        if (c.size) {
            // The position must stay at the square's centre for odd and even sides alike. It is
            // not checked for the empty rectangle.
            EXPECT_EQ(unit->GetMapPosition().x, 42) << c.troops;
        }
    }
}

TEST_F(UnitDataTest, UnitAtTheEdgeKeepsItsSizeInsideTheMap)
{
    // Centred on x = 2, a side of 10 would start at -3, and at the lower edge it would end 2 units
    // below the map. The rectangle must be shifted inward, not cut.
    CUnitData* unit = PlaceUnit(1, 0, kMapHeight - 1, 50000);
    const RECT& r = unit->GetMapRect();
    EXPECT_EQ(Width(r), 10);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, kMapHeight * 5);
    EXPECT_EQ(r.bottom - r.top, 10);
}

// On water the formation sets the size and the troops do not. The test turns one square into water
// and then follows which formation the unit uses as its order, state and flags change.
TEST_F(UnitDataTest, WaterSquaresSizeByTheWaterFormation)
{
    GetSquareAtXY(5, 5)->Clear();
    // Terrain kinds are read from the scenario; find one of the water class.
    BYTE form[14] = {};
    for (int kind = 0; kind < 17; ++kind)
        if (TerrainKindToClass(kind) == kTerrainWater) {
            // Byte 9 of the square's scenario form holds the terrain kind.
            form[9] = static_cast<BYTE>(kind);
            break;
        }
    ByteCursor in(form, sizeof(form));
    GetSquareAtXY(5, 5)->LoadFromScenario(&in, 5 * kMapWidth + 5);
    // Also catches the case where no kind of the water class was found, in which byte 9 stays 0.
    ASSERT_TRUE(GetSquareAtXY(5, 5)->IsWater());
    struct Case {
        int formation;
        LONG size;
    } cases[] = {{-1, 4}, {20, 4}, {21, 6}, {22, 8}, {23, 10}, {26, 6}};
    for (const Case& c : cases) {
        CUnitData* unit = GetUnitByIndex(2);
        // The formation is set before the unit is placed, so the rectangle read afterwards
        // reflects it. With 100 troops the size by troops would be 4 in each row.
        unit->SetWaterFormationIndex(c.formation);
        PlaceUnit(2, 5, 5, 100);
        EXPECT_EQ(Width(unit->GetMapRect()), c.size) << c.formation;
    }
    // The water square decides the formation the unit fights in.
    CUnitData* unit = GetUnitByIndex(2);
    unit->SetFormationIndex(3);
    unit->SetWaterFormationIndex(-1);
    EXPECT_EQ(unit->GetEffectiveFormationIndex(), 3) << "not on a field order";
    // Once on a field order the unit uses its water formation. With none chosen, -1, the default
    // takes its place.
    unit->SetOrderCode(38, TRUE);
    EXPECT_EQ(unit->GetEffectiveFormationIndex(), CUnitData::kDefaultWaterFormation);
    unit->SetWaterFormationIndex(22);
    EXPECT_EQ(unit->GetEffectiveFormationIndex(), 22);
    EXPECT_TRUE(unit->IsOnWaterSquare());
    // Disorder outranks the water formation: 22 is still set, yet the effective formation changes.
    unit->SetState(CUnitData::kStateConfused);
    EXPECT_EQ(unit->GetEffectiveFormationIndex(), CUnitData::kDisorderFormation);
    // An agent is not counted as being on water although it stands on the same square.
    unit->SetFlags(TRUE, CUnitData::kFlagAgent);
    EXPECT_FALSE(unit->IsOnWaterSquare());
}

TEST_F(UnitDataTest, ClampedSetters)
{
    CUnitData* unit = PlaceUnit(1, 8, 8, 1000);
    unit->SetMorale(80);
    unit->AddMorale(50);
    EXPECT_EQ(unit->GetMorale(), 100);
    unit->SubMorale(500);
    EXPECT_EQ(unit->GetMorale(), 0);
    unit->AddTroops(70000, CUnitData::kMaxTroops);
    EXPECT_EQ(unit->GetTroops(), 60000);
    unit->SubTroops(70000);
    EXPECT_EQ(unit->GetTroops(), 0);
    // Changing the troops also updates the rectangle, so losing the last of them empties it.
    EXPECT_EQ(Width(unit->GetMapRect()), 0);
    unit->SetWounded(90000, CUnitData::kMaxWounded);
    EXPECT_EQ(unit->GetWounded(), 50000);
    // One below the cap plus 10 would be 50009, so adding has to cap as well as setting.
    unit->SubWounded(1);
    unit->AddWounded(10, CUnitData::kMaxWounded);
    EXPECT_EQ(unit->GetWounded(), 50000);
    unit->SetStateTimer(5);
    unit->SubStateTimer(9);
    EXPECT_EQ(unit->GetStateTimer(), 0);
    unit->SetStateTimer(5);
    unit->SetState(CUnitData::kStateElated);
    EXPECT_EQ(unit->GetStateTimer(), 5);
    unit->SetState(CUnitData::kStateNormal);
    EXPECT_EQ(unit->GetStateTimer(), 0) << "state 1 ends the timer";
    unit->SetTravelDays(3);
    unit->SubTravelDays(5);
    EXPECT_EQ(unit->GetTravelDays(), 0);
}

TEST_F(UnitDataTest, FlagsPoliciesAndEngagement)
{
    CUnitData* unit = PlaceUnit(1, 8, 8, 1000);
    unit->SetRetreatAllowed(TRUE);
    // The argument is the setting asked about, so the call answers whether the stored one equals
    // it. That is why AttacksOnApproach(0) is true while attacking is not set.
    EXPECT_TRUE(unit->IsRetreatAllowed(1));
    EXPECT_FALSE(unit->IsRetreatAllowed(0));
    EXPECT_TRUE(unit->AttacksOnApproach(0));
    unit->SetPolicyByCode(38);
    EXPECT_EQ(unit->GetFieldOrderCode(), 38);
    // Code 40 is no policy that this setter takes, so the 38 from before must remain.
    unit->SetPolicyByCode(40);
    EXPECT_EQ(unit->GetFieldOrderCode(), 38);
    unit->SetPolicyByCode(52);
    EXPECT_EQ(unit->GetFieldOrderCode(), 52);

    unit->SetEngaged(TRUE);
    EXPECT_EQ(unit->GetFlagWord() & 0x400004u, 0x400004u) << "a field unit engages both ways";
    EXPECT_EQ(unit->GetDisplayedState(), CUnitData::kStateEngaged);
    // A field unit counts as engaged when either of its two bits is set, so clearing one does not
    // end the engagement.
    unit->SetAttacking(FALSE);
    EXPECT_TRUE(unit->IsEngaged());

    CUnitData& garrison = GetCityByIndex(2)->GetGarrison();
    // For a garrison SetEngaged sets bit 0x400000 alone, the one for being attacked. Its attacking
    // bit does not count toward being engaged.
    garrison.SetEngaged(TRUE);
    EXPECT_EQ(garrison.GetFlagWord() & 0x400004u, 0x400000u);
    garrison.SetAttacking(TRUE);
    garrison.SetAttacked(FALSE);
    EXPECT_FALSE(garrison.IsEngaged()) << "a garrison is engaged only when attacked";
}

TEST_F(UnitDataTest, OrderCodesAndRecords)
{
    CUnitData* unit = PlaceUnit(1, 8, 8, 1000);
    unit->SetStepSquare(GetSquareByIndex(9));
    COrderRecord order(25, MakeTypedGameDataId(kGameDataUnit, 4), 0xFFFFFFFFu, 42);
    // A whole new record makes the unit an agent, marks the order as new and drops the step
    // square, which belonged to the old order.
    unit->SetOrderRecord(order);
    EXPECT_TRUE(unit->IsAgent());
    EXPECT_TRUE(unit->TestFlags(CUnitData::kFlagNewOrder));
    EXPECT_EQ(unit->GetStepSquare(), nullptr);
    EXPECT_EQ(unit->GetOrder().GetRoll(), 42);

    // The step square is set again because SetOrderRecord has just cleared it; the next check
    // needs one that could be lost.
    unit->SetStepSquare(GetSquareByIndex(9));
    unit->SetOrderCode(38, FALSE);
    EXPECT_EQ(unit->GetOrder().GetObjectId(), MakeTypedGameDataId(kGameDataUnit, 4)) << "no reset";
    EXPECT_NE(unit->GetStepSquare(), nullptr);
    // The highest code taken is 70. With 71 the order is reset even though FALSE asks for no
    // reset.
    unit->SetOrderCode(71, FALSE);
    EXPECT_EQ(unit->GetOrderCode(), -1);
    EXPECT_EQ(unit->GetOrder().GetObjectId(), 0xFFFFFFFFu) << "an unknown code forces the reset";
    EXPECT_EQ(unit->GetOrder().GetValue(), 0);
    EXPECT_EQ(unit->GetStepSquare(), nullptr);
}

// Checks the formula by itself and then through a unit. A factor of 6 instead of 10 takes 206 down
// to 123, morale 50 instead of 100 takes it to 154, and mode 0 gives nothing.
TEST_F(UnitDataTest, PowerFormula)
{
    struct Case {
        int leadership, troops, factor, morale, mode, power;
    } cases[] = {
        {0, 10000, 10, 100, 1, 30},
        {80, 10000, 10, 100, 1, 206},
        {80, 10000, 10, 50, 1, 154},
        {80, 10000, 6, 100, 1, 123},
        {80, 10000, 10, 100, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcUnitPower(c.leadership, c.troops, c.factor, c.morale, c.mode), c.power) << c.leadership;

    // On a field order the unit reaches 30, the figure of the first row with leadership 0. Without
    // one its power is 0, while the fighting power still answers 1.
    CUnitData* unit = PlaceUnit(1, 8, 8, 10000);
    unit->SetMorale(100);
    EXPECT_EQ(unit->GetPower(1), 0) << "not on a field order";
    EXPECT_EQ(unit->GetFightingPower(1), 1);
    unit->SetOrderCode(38, TRUE);
    EXPECT_EQ(unit->GetPower(1), 30);
    EXPECT_EQ(unit->GetFightingPower(1), 3000);
    unit->SetState(CUnitData::kStateConfused);
    EXPECT_EQ(unit->GetPower(1), 24);
}

// --- serialised forms ---------------------------------------------------------------

namespace {
struct FilledUnit {
    int index;
    std::vector<BYTE> form;
};

// Fills a unit with drawn values (every field in range) and answers its save form.
std::vector<BYTE> FillAndSave(CUnitData* unit)
{
    // The garrison flag is masked out because the unit is a field unit; a drawn value could
    // otherwise contain it.
    unit->SetFlagWord(static_cast<DWORD>(rnd(0x2000000)) & ~CUnitData::kFlagGarrison);
    // Gives states 1 to 8. State 0 is left out as it would make the slot empty, and 9 is not a
    // known state.
    unit->SetState(1 + rnd(8));
    unit->MoveToSquareXY(3 + rnd(10), 3 + rnd(8));
    unit->SetTroops(rnd(60001), CUnitData::kMaxTroops);
    unit->SetWounded(rnd(50001), CUnitData::kMaxWounded);
    COrderRecord order(
        rnd(71), MakeTypedGameDataId(kGameDataCity, rnd(50)), MakeTypedGameDataId(kGameDataUnit, rnd(850)), rnd(100));
    order.SetValue(rnd(65536));
    unit->SetOrderRecord(order);
    // This must come after SetOrderRecord, which clears the step square.
    unit->SetStepSquare(GetSquareByIndex(rnd(320)));
    unit->SetStopSquare(GetSquareByIndex(rnd(320)));
    unit->SetDestination(GetMapRecordById(rnd(1100)));
    // The timer is set after the state, because entering state 1 would put it back to 0.
    unit->SetStateTimer(rnd(9));
    unit->SetMorale(rnd(101));
    unit->SetTravelDays(rnd(256));
    unit->SetFormationIndex(rnd(28));
    // Draws from the water formations 20 to 26.
    unit->SetWaterFormationIndex(20 + rnd(7));
    unit->SetBase(GetRegionalBuildingByMapId(rnd(250)));
    unit->SetCorps(GetForceByIndex(rnd(50)));
    unit->SetFacing(rnd(8));
    unit->SetFieldDays(rnd(256));
    std::vector<BYTE> form(CUnitData::kSaveFormSize);
    ByteCursor out(form.data(), form.size());
    unit->SaveState(out);
    EXPECT_FALSE(out.Overrun());
    EXPECT_EQ(out.Offset(), form.size());
    return form;
}
} // namespace

// Saves a unit with drawn values, loads the form into another slot and saves it again. Both forms
// must be equal although the slots differ, so the form cannot contain the slot number. The fixed
// seed makes the 20 rounds repeatable.
TEST_F(UnitDataTest, SaveFormRoundTripsByteForByte)
{
    game_srand(20261214);
    for (int round = 0; round < 20; ++round) {
        const std::vector<BYTE> form = FillAndSave(GetUnitByIndex(10));
        CUnitData* copy = GetUnitByIndex(11);
        copy->Clear();
        ByteCursor in(form.data(), form.size());
        copy->LoadState(in, 11);
        EXPECT_FALSE(in.Overrun());
        EXPECT_EQ(in.Offset(), form.size());
        std::vector<BYTE> again(CUnitData::kSaveFormSize);
        ByteCursor out(again.data(), again.size());
        copy->SaveState(out);
        EXPECT_EQ(again, form) << "round " << round;
        // The index comes from the argument of LoadState: 250 + 11 = 261.
        EXPECT_EQ(copy->GetId(), 261);
    }
}

// Builds the shorter form by cutting the two bytes of the stop square out of a full one, then
// reads both. The data version decides which form LoadState expects, so it has to be set before
// the read.
TEST_F(UnitDataTest, OlderSaveHasNoStopSquare)
{
    game_srand(7);
    std::vector<BYTE> form = FillAndSave(GetUnitByIndex(10));
    CUnitData* original = GetUnitByIndex(10);
    std::vector<BYTE> old(form);
    old.erase(old.begin() + 26, old.begin() + 28);
    ASSERT_EQ(old.size(), static_cast<size_t>(CUnitData::kOldSaveFormSize));

    // This version value selects the form without the stop square and the numerically smaller one
    // below selects the full form, so size alone is no guide to which is newer.
    GetGameProgress().SetDataVersion(0x20030200);
    CUnitData* copy = GetUnitByIndex(12);
    ByteCursor in(old.data(), old.size());
    copy->LoadState(in, 12);
    EXPECT_FALSE(in.Overrun());
    EXPECT_EQ(in.Offset(), old.size());
    EXPECT_EQ(copy->GetStopSquare(), nullptr);
    // Fields stored behind the gap would be read two bytes off if the reader did not allow for it.
    EXPECT_EQ(copy->GetStepSquare(), original->GetStepSquare());
    EXPECT_EQ(copy->GetFacing(), original->GetFacing());
    EXPECT_EQ(copy->GetWaterFormationIndex(), original->GetWaterFormationIndex());
    EXPECT_EQ(copy->GetOrder().GetValue(), original->GetOrder().GetValue());

    GetGameProgress().SetDataVersion(0x20029800);
    ByteCursor newer(form.data(), form.size());
    copy->LoadState(newer, 12);
    EXPECT_EQ(newer.Offset(), form.size());
    EXPECT_EQ(copy->GetStopSquare(), original->GetStopSquare());
}

// Fills a save form with values at or past the edge of their ranges. Caps hold the amounts,
// references without a target become null, and codes without a meaning become -1 or the default.
// None of this may disturb the reading position.
TEST_F(UnitDataTest, ValuesOutsideTheirRangeReadAsNoneOrCapped)
{
    BYTE form[CUnitData::kSaveFormSize] = {};
    auto set16 = [&](int at, int v) {
        form[at] = static_cast<BYTE>(v);
        form[at + 1] = static_cast<BYTE>(v >> 8);
    };
    // Troops and wounded beyond their caps, all ids pointing nowhere.
    std::fill(form + 4, form + 12, 0xFF);
    // The values from byte 20 on are the map position x and y, the step square, the stop square
    // and the destination. The destination 1100 is one past the last map id.
    set16(20, 0xFFFF);
    set16(22, 9000);
    set16(24, 0xFFFF);
    set16(26, 40000);
    set16(28, 1100);
    form[32] = 1;
    // Several bytes are one past their last valid value: formation 28, base 250 and corps 50. The
    // last byte, 27, is a water formation that is kept as it is.
    const BYTE tail[] = {3, 200, 7, 0x47, 0xFF, 28, 250, 50, 9, 4, 27};
    std::copy(std::begin(tail), std::end(tail), form + 33);
    CUnitData* unit = GetUnitByIndex(0);
    ByteCursor in(form, sizeof(form));
    unit->LoadState(in, 0);
    EXPECT_FALSE(in.Overrun());
    EXPECT_EQ(unit->GetTroops(), 60000);
    EXPECT_EQ(unit->GetWounded(), 50000);
    EXPECT_EQ(unit->GetMapPosition().x, -1);
    EXPECT_EQ(unit->GetMapPosition().y, -1);
    EXPECT_EQ(unit->GetStepSquare(), nullptr);
    EXPECT_EQ(unit->GetStopSquare(), nullptr);
    EXPECT_EQ(unit->GetDestination(), nullptr);
    EXPECT_EQ(unit->GetOrderCode(), -1) << "0x47 is no command";
    EXPECT_EQ(unit->GetOrder().GetRoll(), -1);
    EXPECT_EQ(unit->GetFormationIndex(), -1);
    EXPECT_EQ(unit->GetBase(), nullptr);
    EXPECT_EQ(unit->GetCorps(), nullptr);
    EXPECT_EQ(unit->GetFacing(), 4);
    EXPECT_EQ(unit->GetWaterFormationIndex(), 27);
    EXPECT_EQ(unit->GetMorale(), CUnitData::kMaxMorale) << "a stored 200 is capped";

    // Byte 36 holds the order code. 0x46, which is 70, is the last one accepted, and 0 is a valid
    // code and not a sign for none.
    const struct {
        BYTE code;
        int read;
    } codes[] = {{0xFF, -1}, {0x47, -1}, {0x46, 70}, {38, 38}, {0, 0}};
    for (auto c : codes) {
        form[36] = c.code;
        ByteCursor again(form, sizeof(form));
        unit->LoadState(again, 0);
        EXPECT_EQ(unit->GetOrderCode(), c.read) << int(c.code);
    }
    // State 9 is the first value after the known states 1 to 8.
    form[32] = 9;
    ByteCursor unknownState(form, sizeof(form));
    unit->LoadState(unknownState, 0);
    EXPECT_FALSE(unit->IsValid()) << "an unknown state leaves the slot empty";

    // 30 bytes end before the state at byte 32, so the cursor has to report the overrun.
    ByteCursor truncated(form, 30);
    unit->LoadState(truncated, 0);
    EXPECT_TRUE(truncated.Overrun());
}

// Reads the scenario form of a unit field by field and writes it back. The bytes must match apart
// from the two places where loading changes a value: the id and the wounded.
TEST_F(UnitDataTest, ScenarioForm)
{
    // The force is made before loading, so that corps 4 leads to a force in use.
    MakeForce(4);
    BYTE form[CUnitData::kScenarioFormSize] = {};
    auto set16 = [&](int at, int v) {
        form[at] = static_cast<BYTE>(v);
        form[at + 1] = static_cast<BYTE>(v >> 8);
    };
    auto set32 = [&](int at, DWORD v) {
        for (int i = 0; i < 4; ++i)
            form[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    set32(0, 7000);
    set32(4, 60000);
    set32(8, MakeTypedGameDataId(kGameDataCity, 5));
    set32(12, CUnitData::kFlagOnField | CUnitData::kFlagRetreatAllowed);
    set16(16, 999);
    set16(18, 1);
    set16(20, 2);
    set16(22, 77);
    set16(24, 38);
    // The base is stored as a map id. 55 lies past the 50 cities and so means building 5.
    set16(30, 55);
    set16(32, 4);
    set16(34, 6);
    set16(36, 9);
    set16(38, 3);
    CUnitData* unit = GetUnitByIndex(20);
    ByteCursor in(form, sizeof(form));
    unit->LoadFromScenario(&in, 20);
    EXPECT_FALSE(in.Overrun());
    EXPECT_EQ(in.Offset(), sizeof(form));
    EXPECT_EQ(unit->GetIndex(), 20) << "the stored id is ignored";
    EXPECT_TRUE(unit->IsValid());
    EXPECT_EQ(unit->GetTroops(), 7000);
    EXPECT_EQ(unit->GetWounded(), 50000);
    EXPECT_EQ(unit->GetOrder().GetObjectId(), MakeTypedGameDataId(kGameDataCity, 5));
    EXPECT_TRUE(unit->IsRetreatAllowed(1));
    EXPECT_EQ(unit->GetStateTimer(), 2);
    EXPECT_EQ(unit->GetMorale(), 77);
    EXPECT_EQ(unit->GetOrderCode(), 38);
    EXPECT_EQ(unit->GetBase(), GetBuildingByIndex(5));
    EXPECT_EQ(unit->GetCorps(), GetForceByIndex(4));
    EXPECT_EQ(unit->GetForce(), GetForceByIndex(4));
    EXPECT_EQ(unit->GetFormationIndex(), 6);
    EXPECT_EQ(unit->GetSquarePosition().x, 9);
    EXPECT_EQ(unit->GetSquarePosition().y, 3);
    EXPECT_EQ(unit->GetSquare(), GetSquareAtXY(9, 3));
    EXPECT_EQ(Width(unit->GetMapRect()), 5);

    BYTE out[CUnitData::kScenarioFormSize] = {};
    ByteCursor writer(out, sizeof(out));
    unit->WriteToScenario(&writer);
    // The written form has the unit's own index 20 where 999 was stored, so the expected bytes are
    // adjusted before comparing.
    set16(16, 20);
    set32(4, 50000); // wounded are held to their cap
    EXPECT_TRUE(SameBytes(out, form));
}

// --- parameters -----------------------------------------------------------------------

TEST_F(UnitDataTest, ParameterColumns)
{
    CUnitData* unit = GetUnitByIndex(0);
    struct Row {
        int id, width, kind;
    } rows[] = {
        {0, 10, 2},
        {1, 8, 2},
        {4, 4, 2},
        {10, 3, 1},
        {17, 1, 1},
        {19, 2, 1},
        {20, 4, 2},
        {27, 10, 2},
        {47, 16, 2},
        {49, 5, 1},
        {51, 12, 2},
        {55, 2, 2},
        {58, 10, 0},
        {59, 10, 2},
        {60, 3, 1},
        {69, 3, 1},
        {70, 2, 2},
        {72, 10, 2},
        {79, 2, 1},
        {80, 3, 1},
        {81, 0, 0},
        {-1, 0, 0},
    };
    for (const Row& r : rows) {
        ParamInfo info;
        unit->GetParamInfo(r.id, info);
        EXPECT_EQ(info.width, r.width) << r.id;
        EXPECT_EQ(info.displayKind, r.kind) << r.id;
        // Labels are numbered along with the columns, so column 10 has message 5244. A width of 0
        // marks an id without a column, such as 81 or -1, and it has no label.
        EXPECT_EQ(info.labelMessageId, r.width ? 5234u + r.id : 0u) << r.id;
    }
    // Columns 10 and 11 are both redirected to 58; an id without a redirection comes back
    // unchanged.
    EXPECT_EQ(unit->MapParamId(10), 58);
    EXPECT_EQ(unit->MapParamId(11), 58);
    EXPECT_EQ(unit->MapParamId(12), 12);
}

TEST_F(UnitDataTest, ParameterValuesAndTexts)
{
    CForceData* force = MakeForce(2);
    // The unit's corps is the acting force itself, so its order columns are not hidden here.
    SetActingForce(force);
    CUnitData* unit = PlaceUnit(5, 8, 8, 1200);
    unit->SetCorps(force);
    unit->SetMorale(60);
    unit->SetWounded(30, CUnitData::kMaxWounded);
    unit->SetBase(GetBuildingByIndex(3));
    unit->SetOrderCode(38, TRUE);
    unit->SetFieldOrderKind(TRUE);
    unit->SetFlags(TRUE, CUnitData::kFlagOnField | CUnitData::kFlagTurnedBack);
    unit->SetWaterFormationIndex(13);
    struct Case {
        int id;
        int value;
        const char* text;
    } cases[] = {
        {0, (3 << 16) | (5 ^ 0xFFFF), nullptr},
        {2, 1200, "1200"},
        {4, 8, "一般"},
        {5, 60, "60"},
        {6, 48, nullptr},
        {7, kParamNotApplicable, nullptr},
        {10, 5, nullptr},
        {11, 845, nullptr},
        {14, 1230, "1230"},
        {17, 0, ""},
        {19, 38, "攻擊"},
        {20, 33, "攻擊"},
        {25, 53, nullptr},
        {26, 197, nullptr},
        {28, 8 - kTerrainForest, "森"},
        {31, 2, "2"},
        {41, kParamNotApplicable, "－－"},
        {43, 0, "無視"},
        {44, 0, "不許可"},
        {46, 1, "攻擊"},
        {58, kParamNotApplicable, nullptr},
        {59, 845, nullptr},
        {75, 1, "○"},
        {76, 0, ""},
        {77, 1, "○"},
        {80, 0, "0"},
        {200, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unit->GetParam(c.id), c.value) << c.id;
        EXPECT_EQ(unit->GetSortValue(c.id), c.value) << c.id;
        if (c.text) {
            CString text;
            // GetParamText answers the length of the text it wrote, which is 0 for an empty one.
            EXPECT_EQ(unit->GetParamText(c.id, text), CString(c.text).GetLength()) << c.id;
            EXPECT_EQ(text, c.text) << c.id;
        }
    }
    EXPECT_FALSE(unit->HasSortValue(2));
    // No troops: morale does not apply and shows dashes to the width.
    unit->SetTroops(0, CUnitData::kMaxTroops);
    CString text;
    unit->GetParamText(5, text);
    EXPECT_EQ(unit->GetParam(5), kParamNotApplicable);
    EXPECT_EQ(text, "---");
    // A name that does not apply shows wide dashes to half the width.
    unit->SetCorps(nullptr);
    // A wide dash takes two places, so four of them fill a width of 8 and the six below fill one
    // of 12.
    unit->GetParamText(6, text);
    EXPECT_EQ(text, "－－－－");
    unit->SetBase(nullptr);
    unit->GetParamText(53, text);
    EXPECT_EQ(text, "－－－－－－");
}

// Orders and policies of a unit under another force read as kParamNoForce and show two wide stars.
// The test then lifts this in two ways: through the option, and by moving the unit to a corps
// under the acting force.
TEST_F(UnitDataTest, OrdersOfOtherForcesAreHidden)
{
    CForceData* own = MakeForce(2);
    CForceData* other = MakeForce(3);
    CUnitData* unit = PlaceUnit(5, 8, 8, 1200);
    unit->SetCorps(other);
    unit->SetOrderCode(38, TRUE);
    // Set so that column 43 answers 1 once it is visible, which cannot be mistaken for an empty 0.
    unit->SetAttackOnApproach(TRUE);
    SetActingForce(own);
    for (int id : {19, 20, 23, 24, 43, 44, 45, 46}) {
        EXPECT_EQ(unit->GetParam(id), kParamNoForce) << id;
        CString text;
        unit->GetParamText(id, text);
        EXPECT_EQ(text, "＊＊") << id;
    }
    EXPECT_EQ(unit->GetParam(2), 1200) << "troops are shown to everyone";
    // The edition option shows everything.
    GetGameProgress().SetVXOptions(1);
    EXPECT_EQ(unit->GetParam(43), 1);
    // A corps of the acting force is not hidden.
    GetGameProgress().SetVXOptions(0);
    unit->SetCorps(MakeForce(9, own));
    EXPECT_EQ(unit->GetParam(19), 38);
}

// A copy takes over the id word, troops, order, base and squares, but not the two formations or
// the destination. FillAndSave draws formations of 0 and above, so the -1 in the copy shows that
// they were left out.
TEST_F(UnitDataTest, CopyLeavesFormationsAndDestination)
{
    game_srand(99);
    FillAndSave(GetUnitByIndex(10));
    CUnitData* source = GetUnitByIndex(10);
    CUnitData copy;
    copy.CopyFrom(*source);
    EXPECT_EQ(copy.GetIdWord(), source->GetIdWord());
    EXPECT_EQ(copy.GetTroops(), source->GetTroops());
    EXPECT_EQ(copy.GetOrder().GetValue(), source->GetOrder().GetValue());
    EXPECT_EQ(copy.GetBase(), source->GetBase());
    EXPECT_EQ(copy.GetStopSquare(), source->GetStopSquare());
    EXPECT_EQ(copy.GetMapRect().left, source->GetMapRect().left);
    EXPECT_EQ(copy.GetFormationIndex(), -1);
    EXPECT_EQ(copy.GetWaterFormationIndex(), -1);
    EXPECT_EQ(copy.GetDestination(), nullptr);
}
