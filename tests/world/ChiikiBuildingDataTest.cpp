/*
 * Exercises the facility records of the map, buildings and cities, through the tables the fixture
 * sets up. A facility keeps its troops, morale, orders and dormancy in a garrison unit of its own,
 * while its kind record supplies type, footprint and maximum durability, so many tests write on
 * one side and read on the other. The first tests cover state, limits, ownership, names and the
 * parameter columns with their hidden or missing values; the later ones cover the scenario form,
 * the save form, copying, and the units and squares tied to a facility.
 */
#include "world/records/ChiikiBuildingData.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "tests/support/MapRecordFixtures.h"
#include "tests/support/PersonFixtures.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/ByteCursor.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/store/MapRecordTables.h"
#include "world/store/WorldStore.h"

namespace {
// A kind with footprint and durability, as the scenario would give it.
CFixedBuildingData* PrepareKind(int index, int width, int height, int maxDurability)
{
    CFixedBuildingData* kind = GetFixedBuildingByIndex(index);
    kind->SetFootprint(width, height);
    // The last value is the kind's own index, so that a test can tell which kind a figure came
    // from: a tower of kind 8 answers 8 for parameter 133.
    kind->SetValues(0, 0, maxDurability, 0, 0, index);
    return kind;
}

// Turns a slot into a standing facility with durability 100 of 3000 on a footprint of two by two
// squares. It gives no corps, city or troops; tests that need them set them afterwards. The kind
// record at kindIndex is rewritten on each call, and buildings of the same kind share it.
CBuildingData* PlaceBuilding(int index, int kindIndex, int x, int y)
{
    CBuildingData* building = GetBuildingByIndex(index);
    building->SetStateWord(100);
    building->MoveToSquareXY(x, y);
    building->SetFixedBuilding(PrepareKind(kindIndex, 2, 2, 3000));
    return building;
}
} // namespace

class ChiikiBuildingDataTest : public MapRecordTest { };

TEST_F(ChiikiBuildingDataTest, ClearedSlotIsVacantWithItsGarrison)
{
    CBuildingData* building = GetBuildingByIndex(4);
    EXPECT_EQ(building->GetKind(), kGameDataBuilding);
    // Valid and vacant are separate questions: the slot is valid because its garrison is in the
    // normal state, and vacant because it has no kind.
    EXPECT_TRUE(building->IsValid());
    EXPECT_TRUE(building->IsVacant());
    EXPECT_EQ(building->GetFacilityType(), kFacilityNoKind);
    CUnitData& garrison = building->GetGarrison();
    EXPECT_TRUE(garrison.IsGarrison());
    EXPECT_EQ(garrison.GetBase(), building);
    EXPECT_EQ(garrison.GetState(), CUnitData::kStateNormal);
    EXPECT_EQ(garrison.GetFormationIndex(), CChiikiBuildingData::kGarrisonFormation);
    EXPECT_EQ(building->GetUnit(), &garrison);
    EXPECT_STREQ(building->GetFacilityTypeName(), "");
    // Without a kind the footprint is one square wide, not zero, though the maximum durability is
    // 0.
    POINT footprint;
    building->GetKindFootprint(footprint);
    EXPECT_EQ(footprint.x, 1);
    EXPECT_EQ(building->GetMaxDurability(), 0);
    EXPECT_EQ(building->GetArea(), nullptr);
    EXPECT_EQ(building->GetAreaIndex(), -1);
    EXPECT_STREQ(building->GetOwningCityName(), "");
}

TEST_F(ChiikiBuildingDataTest, GarrisonCarriesTroopsMoraleMembersAndEngagement)
{
    CBuildingData* fort = PlaceBuilding(8, 7, 6, 6);
    CUnitData& garrison = fort->GetGarrison();
    fort->SetTroops(12000, 0);
    garrison.SetMorale(70);
    EXPECT_EQ(fort->GetTroops(), 12000);
    EXPECT_EQ(garrison.GetTroops(), 12000);
    EXPECT_EQ(fort->GetMorale(), 70);
    fort->AddWounded(500);
    EXPECT_EQ(garrison.GetWounded(), 500);
    EXPECT_EQ(fort->GetTroopsAndWounded(), 12500);

    ScopedForcePersonTables persons;
    CPersonData* memberA = GetPersonByIndex(10);
    CPersonData* memberB = GetPersonByIndex(11);
    // The link has two sides, the person's unit and the garrison's member list, and the test sets
    // both itself.
    for (CPersonData* member : {memberA, memberB}) {
        member->SetStatusValue(kPersonOfficer);
        member->SetUnit(&garrison);
        garrison.GetMemberList().Add(member);
    }
    CGameDataList members;
    EXPECT_EQ(fort->GetMembers(members), 2);
    EXPECT_EQ(members.GetHead(), memberA);
    EXPECT_EQ(fort->GetParam(8), 2);
    // The list holds pointers to persons, so it is emptied before `persons` goes out of scope at
    // the end of the test.
    garrison.GetMemberList().RemoveAll();

    // Engaged and attacking are two marks: setting the first on the facility shows on the garrison
    // as attacked but leaves the second off.
    fort->SetEngaged(TRUE);
    EXPECT_TRUE(garrison.IsAttacked());
    EXPECT_TRUE(fort->IsEngaged());
    EXPECT_FALSE(fort->IsAttacking());
    fort->SetAttacking(TRUE);
    EXPECT_TRUE(garrison.IsAttacking());

    // The garrison's dormancy is the facility's.
    garrison.SetState(0);
    // State 0 of the garrison makes the whole facility dormant and so invalid. State 1 is put back
    // before the checks of square and power that follow.
    EXPECT_TRUE(fort->IsDormant());
    EXPECT_FALSE(fort->IsValid());
    garrison.SetState(1);

    // The square follows the facility's centre, and the garrison answers
    // powers through its facility.
    EXPECT_EQ(fort->GetSquare(), GetSquareAtXY(6, 6));
    EXPECT_EQ(garrison.GetPower(1), fort->GetPower(1));
    EXPECT_EQ(garrison.GetAttackPower(), fort->GetAttackPower());
    EXPECT_EQ(fort->GetStrengthValue(), 0);
    // The power is scaled by the troops per hundred, here 12000 / 100 = 120 times, with 1 as the
    // least answer.
    EXPECT_EQ(fort->GetFightingPower(1), max(1, muldiv(fort->GetPower(1), 12000, 100)));
    fort->SetDurability(250);
    EXPECT_EQ(fort->GetDefencePower(), 100);
}

TEST_F(ChiikiBuildingDataTest, TroopCapacityByType)
{
    CBuildingData* fort = PlaceBuilding(8, 7, 6, 6);
    EXPECT_EQ(fort->GetFacilityType(), kFacilityFort);
    // A second argument of 0 selects the type's own cap, 250000 for a fort and 500000 for a city.
    // AddTroops keeps to the same cap, so one more man at 250000 changes nothing.
    fort->SetTroops(900000, 0);
    EXPECT_EQ(fort->GetTroops(), 250000);
    fort->AddTroops(1);
    EXPECT_EQ(fort->GetTroops(), 250000);
    fort->SetTroops(900000, 1000);
    EXPECT_EQ(fort->GetTroops(), 1000) << "a positive cap is the caller's";
    CCityData* city = GetCityByIndex(1);
    city->SetTroops(900000, 0);
    EXPECT_EQ(city->GetTroops(), 500000);
    EXPECT_EQ(city->GetMaxTroops(), 500000);
}

TEST_F(ChiikiBuildingDataTest, DurabilityAndConstruction)
{
    CBuildingData* empty = GetBuildingByIndex(2);
    EXPECT_EQ(empty->AddDurability(500), 0) << "no kind, no durability";

    CBuildingData* fort = PlaceBuilding(8, 7, 6, 6);
    fort->SetUnderConstruction(true);
    // Durability and the construction mark share the state word; setting one must leave the other,
    // as the check after the subtraction shows again.
    fort->SetDurability(40);
    EXPECT_TRUE(fort->IsUnderConstruction());
    EXPECT_EQ(fort->GetDurability(), 40);
    // The answer is the new durability, not the amount added: 40 + 5000 stops at the kind's 3000.
    // Subtracting stops at 0.
    EXPECT_EQ(fort->AddDurability(5000), 3000);
    EXPECT_EQ(fort->SubDurability(4000), 0);
    EXPECT_TRUE(fort->IsUnderConstruction());
    // SetDurability does not look at the kind's maximum of 3000; it stops at the 15 bits the field
    // has. With the construction bit 0x8000 still set, the state word becomes 0xFFFF.
    fort->SetDurability(99999);
    EXPECT_EQ(fort->GetDurability(), 0x7FFF);
    EXPECT_EQ(fort->GetStateWord(), 0xFFFF);
    // Only the bits named in the first argument change: setting 3 and then clearing 1 leaves 2.
    fort->SetFlags(3, true);
    fort->SetFlags(1, false);
    EXPECT_EQ(fort->GetFlagWord(), 2);
    // The size stops at 40000 instead of running past it.
    fort->AddRegionSquare(50000);
    EXPECT_EQ(fort->GetRegionSize(), 40000);
}

TEST_F(ChiikiBuildingDataTest, CorpsOfCityFacilitiesAndVacantSlots)
{
    CForceData* cityCorps = MakeForce(1);
    CForceData* other = MakeForce(2);
    CCityData* city = GetCityByIndex(3);
    city->SetCorps(cityCorps);
    CBuildingData* palisade = PlaceBuilding(10, 10, 4, 4);
    palisade->SetOwningCity(city);
    // The palisade's own corps is set to the other force on purpose, to show that the city's corps
    // wins over it.
    palisade->SetCorps(other);
    EXPECT_EQ(palisade->GetFacilityType(), kFacilityPalisade);
    EXPECT_EQ(palisade->GetCorps(), cityCorps) << "a palisade follows its city";

    CBuildingData* vacant = GetBuildingByIndex(11);
    vacant->SetOwningCity(city);
    vacant->SetCorps(other);
    EXPECT_EQ(vacant->GetCorps(), cityCorps);
    // Without a city the vacant slot has no corps at all, although SetCorps was called on it just
    // before.
    vacant->SetOwningCity(nullptr);
    EXPECT_EQ(vacant->GetCorps(), nullptr);

    CBuildingData* fort = PlaceBuilding(12, 7, 8, 8);
    fort->SetOwningCity(city);
    // A fort answers with its own corps even when its city belongs to another one. Ownership
    // checks on a fort therefore must not go through the city.
    fort->SetCorps(other);
    EXPECT_EQ(fort->GetCorps(), other);
    EXPECT_EQ(fort->GetForce(), other);
    EXPECT_TRUE(fort->IsOwnedByForce(other));
    EXPECT_FALSE(fort->IsOwnedByForce(cityCorps));
    EXPECT_FALSE(fort->IsUnowned());
    fort->SetCorps(nullptr);
    EXPECT_TRUE(fort->IsUnowned());
    EXPECT_FALSE(vacant->IsUnowned()) << "a vacant slot is never unowned";
}

TEST_F(ChiikiBuildingDataTest, NamesWithKind)
{
    // Name ids are turned into text numbers in steps of two: first names start at 166, second
    // names at 167 and city names at 721. Name id 3 reads text 172, second name id 4 reads text
    // 175 and city name id 1 reads text 723.
    m_texts.Set(166 + 2 * 3, "虎牢");
    m_texts.Set(167 + 2 * 4, "東門外");
    m_texts.Set(721 + 2 * 1, "洛陽");
    struct Case {
        int kindIndex;
        const char* name;
    } cases[] = {{1, "虎牢港"}, {2, "虎牢"}, {7, "虎牢砦"}, {16, "虎牢石兵"}};
    CCityData* city = GetCityByIndex(0);
    city->SetNameId(1);
    // The setter stores the id and UpdateName fetches the text for it, so the two are called as a
    // pair wherever a name is given.
    city->UpdateName();
    EXPECT_STREQ(city->GetName(), "洛陽");
    CString cityName;
    city->AppendNameWithKind(cityName);
    EXPECT_EQ(cityName, "洛陽") << "a city is named by its own name";
    // The same slot takes each kind in turn. The kind decides the suffix, and kind 2 adds none;
    // the full name then adds the city in brackets.
    for (const Case& c : cases) {
        CBuildingData* building = PlaceBuilding(5, c.kindIndex, 3, 3);
        building->SetNameId(3);
        building->UpdateName();
        building->SetSecondNameId(4);
        building->UpdateSecondName();
        building->SetOwningCity(city);
        EXPECT_EQ(building->GetNameWithKind(), c.name) << c.kindIndex;
        EXPECT_EQ(building->GetFullName(), CString(c.name) + "〈洛陽〉") << c.kindIndex;
    }
    CBuildingData* building = GetBuildingByIndex(5);
    EXPECT_STREQ(building->GetSecondName(), "東門外");
    // The slot still has kind 16 from the last round, yet the second name gets a space after it
    // and not the suffix that the first name has.
    CString second;
    building->AppendSecondNameWithType(second);
    EXPECT_EQ(second, "東門外 ");
    // Names longer than the field are cut without splitting a character.
    m_texts.Set(166 + 2 * 9, "一二三四五");
    // Each character takes two bytes in code page 950, so ten bytes are cut to six, three whole
    // characters.
    building->SetNameId(9);
    building->UpdateName();
    EXPECT_STREQ(building->GetName(), "一二三");
}

TEST_F(ChiikiBuildingDataTest, ParameterColumns)
{
    CBuildingData* building = GetBuildingByIndex(0);
    struct Row {
        int id, width, kind;
    } rows[] = {
        {0, 10, 2},
        {10, 3, 1},
        {11, 1, 1},
        {13, 6, 2},
        {14, 9, 0},
        {31, 7, 1},
        {33, 7, 1},
        {34, 3, 1},
        {38, 3, 1},
        {50, 4, 1},
        {56, 4, 1},
        {57, 2, 2},
        {97, 2, 2},
        {99, 40, 0},
        {105, 6, 1},
        {108, 12, 2},
        {114, 12, 2},
        {116, 15, 0},
        {126, 48, 0},
        {128, 60, 0},
        {137, 10, 2},
        {138, 0, 0},
    };
    for (const Row& r : rows) {
        ParamInfo info;
        building->GetParamInfo(r.id, info);
        EXPECT_EQ(info.width, r.width) << r.id;
        EXPECT_EQ(info.displayKind, r.kind) << r.id;
        // A column's label is text 566 plus its id, so column 57 uses text 623. Column 138 has no
        // width and so gets label 0.
        EXPECT_EQ(info.labelMessageId, r.width ? 566u + r.id : 0u) << r.id;
    }
}

TEST_F(ChiikiBuildingDataTest, VacantSlotHidesItsFiguresButKeepsItsCity)
{
    CBuildingData* vacant = GetBuildingByIndex(30);
    vacant->SetOwningCity(GetCityByIndex(6));
    // These columns answer a marker and not 0, so that a slot without a facility cannot be taken
    // for one whose figures are zero.
    for (int id : {2, 3, 4, 5, 8, 9, 29, 30, 34, 35, 44, 45, 55, 56}) {
        EXPECT_EQ(vacant->GetParam(id), kParamNotApplicable) << id;
    }
    // The placeholder depends on the column: plain dashes for 55, full-width ones for 4 and 121.
    CString text;
    vacant->GetParamText(55, text);
    EXPECT_EQ(text, "----");
    vacant->GetParamText(4, text);
    EXPECT_EQ(text, "－－");
    vacant->GetParamText(121, text);
    EXPECT_EQ(text, "－－");
    m_texts.Set(167 + 2 * 2, "北");
    vacant->SetSecondNameId(2);
    vacant->UpdateSecondName();
    vacant->GetParamText(14, text);
    EXPECT_EQ(text, "北") << "the second name is shown though its value is -1";
    EXPECT_EQ(vacant->GetParam(26), 6);
    EXPECT_EQ(vacant->GetParam(27), 44);
    EXPECT_EQ(vacant->GetParam(11), 11);
    EXPECT_EQ(vacant->GetParam(12), 0);
    EXPECT_EQ(vacant->GetParam(31), -1) << "no city figures for a building";
    // The sort value counts down from 0xFFFF by index, so slot 30 gives 0xFFE1 in the low word and
    // slot 29 gives 0xFFE2. A lower index therefore has the larger value, as the last check of
    // this test shows.
    EXPECT_EQ(vacant->GetParam(0), (4 << 16) | (0xFFFF - 30));
    EXPECT_LT(vacant->GetParam(0), GetCityByIndex(49)->GetParam(0)) << "buildings sort after cities";
    EXPECT_GT(GetBuildingByIndex(29)->GetParam(0), vacant->GetParam(0));
}

TEST_F(ChiikiBuildingDataTest, FiguresOfOtherForcesAreHidden)
{
    CForceData* own = MakeForce(1);
    CForceData* other = MakeForce(2);
    CBuildingData* fort = PlaceBuilding(8, 7, 6, 6);
    fort->SetCorps(other);
    fort->SetTroops(5000, 0);
    fort->GetGarrison().SetOrderCode(22, TRUE);
    // The hiding depends on the acting force and not on the fort: the same record shows its
    // figures further down, once its owner is the acting force.
    SetActingForce(own);
    struct Case {
        int id;
        const char* text;
    } cases[] = {{43, "***"}, {47, "＊＊"}, {48, "＊＊＊＊＊"}, {49, "＊＊"}, {102, "******"}, {103, "******"}};
    // GetParam answers the hidden marker and GetParamText the stars for it, half or full width by
    // column.
    for (const Case& c : cases) {
        EXPECT_EQ(fort->GetParam(c.id), kParamHidden) << c.id;
        CString text;
        fort->GetParamText(c.id, text);
        EXPECT_EQ(text, c.text) << c.id;
    }
    SetActingForce(other);
    // The column's value is 71 less the order code, so order 22 gives 49 and a lower code sorts
    // higher.
    EXPECT_EQ(fort->GetParam(47), 71 - 22);
    CString text;
    fort->GetParamText(47, text);
    EXPECT_EQ(text, "移動");
    EXPECT_GE(fort->GetParam(43), 0);
}

TEST_F(ChiikiBuildingDataTest, TacticsAndKindValues)
{
    CBuildingData* tower = PlaceBuilding(8, 8, 6, 6);
    // The tower has this tactic through its kind, with no SetHeihou call; the fort below answers
    // -1 until one is set.
    EXPECT_EQ(tower->GetSpecialTactic(), 40);
    EXPECT_EQ(tower->GetParam(98), 1);
    EXPECT_EQ(tower->GetParam(132), 41 - 10);
    EXPECT_EQ(tower->GetParam(133), 8) << "kind value 9 of the prepared kind";
    CBuildingData* fort = PlaceBuilding(9, 7, 9, 9);
    EXPECT_EQ(fort->GetSpecialTactic(), -1);
    fort->SetHeihou(40, true);
    EXPECT_EQ(fort->GetSpecialTactic(), 40);
    fort->SetHeihou(39, true);
    EXPECT_EQ(fort->GetSpecialTactic(), 39);
    // Parameter 57 + n tells whether tactic n is set, shown as a circle in the text form. Tactic
    // 39 is column 96.
    EXPECT_EQ(fort->GetParam(57 + 39), 1);
    EXPECT_EQ(fort->GetParam(57 + 38), 0);
    CString mark;
    fort->GetParamText(57 + 39, mark);
    EXPECT_EQ(mark, "○");
    fort->SetHeihou(41, true); // outside the table: nothing
    EXPECT_FALSE(fort->HasHeihou(41));
    EXPECT_EQ(fort->GetCityTactic(), -1) << "not a city";
    // Two bytes of the spare word are read apart: the lowest, 0x05, is parameter 134, and the
    // next, 0x12, is multiplied by 2500 for parameter 135, which gives 45000.
    fort->SetSpareWord(0x00001205);
    EXPECT_EQ(fort->GetParam(134), 5);
    EXPECT_EQ(fort->GetParam(135), 0x12 * 2500);
}

TEST_F(ChiikiBuildingDataTest, ShapeAndReach)
{
    CBuildingData* fort = PlaceBuilding(8, 7, 6, 6);
    const RECT& r = fort->GetMapRect();
    // The rectangle is in map units, five to a square, so two squares measure 10 each way.
    EXPECT_EQ(r.right - r.left, 10) << "two squares wide";
    EXPECT_EQ(r.bottom - r.top, 10);
    CUnitData* unit = GetUnitByIndex(0);
    unit->SetState(1);
    // The unit stands three columns from the square the fort was placed on. Reach 0 is too short
    // and 2 is enough; a null unit answers false even with reach 5.
    unit->MoveToSquareXY(9, 6);
    unit->SetTroops(100, 60000);
    EXPECT_FALSE(fort->IsWithinReach(unit, 0));
    EXPECT_TRUE(fort->IsWithinReach(unit, 2));
    EXPECT_FALSE(fort->IsWithinReach(nullptr, 5));
}

TEST_F(ChiikiBuildingDataTest, ScenarioFormOfABuilding)
{
    // The form below names corps 3 and kind 7, so both records are filled in before the building
    // is loaded.
    MakeForce(3);
    // Numbers are little-endian: 10 27 is 0x2710, 10000 troops. The state F4 81 is 0x81F4, the
    // construction bit 0x8000 plus durability 500. The tactics take one bit each from the lowest
    // up: 0x02 in the first byte is tactic 1 and 0x01 in the sixth is tactic 5 * 8 = 40.
    const BYTE form[CChiikiBuildingData::kScenarioFormSize] = {
        0x10, 0x27, 0, 0, // troops 10000
        0x33, 0x33, // ignored
        7, 0, // kind 7 (fort)
        3, 0, 4, 0, // name ids
        3, 0, // corps 3
        6, 0, // owning city 6
        0xF4, 0x81, // state: 500, under construction
        5, 0, 9, 0, // square (5, 9)
        0x02, 0, 0, 0, 0, 0x01, // tactics 1 and 40
    };
    PrepareKind(7, 2, 2, 3000);
    CBuildingData* building = GetBuildingByIndex(40);
    ByteCursor in(form, sizeof(form));
    building->LoadFromStream(&in, 40);
    EXPECT_FALSE(in.Overrun());
    EXPECT_EQ(in.Offset(), sizeof(form));
    EXPECT_EQ(building->GetTroops(), 10000);
    EXPECT_EQ(building->GetGarrison().GetIndex(), 40);
    EXPECT_EQ(building->GetFixedBuilding(), GetFixedBuildingByIndex(7));
    // The two names come from texts 166 + 2 * 3 and 167 + 2 * 4.
    EXPECT_STREQ(building->GetName(), "M172");
    EXPECT_STREQ(building->GetSecondName(), "M175");
    EXPECT_EQ(building->GetCorps(), GetForceByIndex(3));
    EXPECT_EQ(building->GetOwningCity(), GetCityByIndex(6));
    EXPECT_EQ(building->GetDurability(), 500);
    EXPECT_TRUE(building->IsUnderConstruction());
    EXPECT_EQ(building->GetSquarePosition().x, 5);
    EXPECT_EQ(building->GetSquarePosition().y, 9);
    EXPECT_EQ(building->GetMapRect().right - building->GetMapRect().left, 10);
    EXPECT_TRUE(building->HasHeihou(1));
    EXPECT_TRUE(building->HasHeihou(40));
    EXPECT_TRUE(building->IsValid());

    BYTE out[CChiikiBuildingData::kScenarioFormSize] = {};
    ByteCursor writer(out, sizeof(out));
    building->WriteToStream(&writer);
    BYTE expected[sizeof(form)];
    std::copy(form, form + sizeof(form), expected);
    // The two bytes that reading ignores are written as the slot's index, 40. The rest must come
    // back just as it was read.
    expected[4] = 40;
    expected[5] = 0;
    EXPECT_TRUE(SameBytes(out, expected));

    // Slots above 136 are read as dormant.
    CBuildingData* late = GetBuildingByIndex(137);
    // The same bytes gave a valid facility in slot 40, so the dormancy here comes from the slot's
    // index and not from the data.
    ByteCursor again(form, sizeof(form));
    late->LoadFromStream(&again, 137);
    EXPECT_TRUE(late->IsDormant());
    EXPECT_FALSE(late->IsValid());
}

namespace {
// Gives a building random contents and returns its save form, after checking that the form is
// filled exactly. Callers seed the game's random numbers first so that a run can be repeated, and
// SetFixedBuilding takes one of 17 kinds.
std::vector<BYTE> FillAndSave(CBuildingData* building)
{
    building->SetSpareWord(static_cast<DWORD>(rnd(0x7FFFFFFF)));
    building->SetStateWord(static_cast<WORD>(1 + rnd(0xFFFF)));
    building->MoveCenterToXY(10 + rnd(60), 10 + rnd(50));
    building->SetFlags(static_cast<WORD>(rnd(0x10000)), true);
    building->SetNameId(rnd(256));
    building->SetSecondNameId(rnd(256));
    building->SetOwningCity(GetCityByIndex(rnd(50)));
    building->SetFixedBuilding(GetFixedBuildingByIndex(rnd(17)));
    CUnitData& garrison = building->GetGarrison();
    // Setting the flag word replaces it whole, so the garrison mark is added to the random bits;
    // without it the unit would lose its mark as a facility's garrison.
    garrison.SetFlagWord(CUnitData::kFlagGarrison | static_cast<DWORD>(rnd(0x1000000)));
    building->SetTroops(rnd(250001), 0);
    building->SetWounded(rnd(250001), 0);
    garrison.SetOrderRecord(COrderRecord(
        rnd(71), MakeTypedGameDataId(kGameDataUnit, rnd(850)), MakeTypedGameDataId(kGameDataCity, rnd(50)), -1));
    // Set once more after the troops and the order, so that changes those setters made to the
    // flags do not decide what is saved.
    garrison.SetFlagWord(CUnitData::kFlagGarrison | static_cast<DWORD>(rnd(0x1000000)));
    garrison.SetState(1 + rnd(8));
    garrison.SetStateTimer(rnd(9));
    garrison.SetMorale(rnd(101));
    garrison.SetCorps(GetForceByIndex(rnd(50)));
    for (int n = 0; n < kTacticCount; ++n)
        building->SetHeihou(n, rnd(2) != 0);
    std::vector<BYTE> form(CChiikiBuildingData::kSaveFormSize);
    ByteCursor out(form.data(), form.size());
    building->SaveState(out);
    EXPECT_EQ(out.Offset(), form.size());
    EXPECT_FALSE(out.Overrun());
    return form;
}
} // namespace

TEST_F(ChiikiBuildingDataTest, SaveFormRoundTripsByteForByte)
{
    // FillAndSave picks among these 17 kinds. They differ in footprint, one to three squares wide
    // and one or two high, and in durability.
    for (int i = 0; i < 17; ++i)
        PrepareKind(i, 1 + i % 3, 1 + i % 2, 1000 + i);
    game_srand(4242);
    for (int round = 0; round < 20; ++round) {
        const std::vector<BYTE> form = FillAndSave(GetBuildingByIndex(20));
        CBuildingData* copy = GetBuildingByIndex(21);
        // The slot still holds the previous round's data, and clearing it keeps a field that
        // loading failed to set from passing by chance.
        copy->Clear();
        ByteCursor in(form.data(), form.size());
        copy->LoadState(in, 21);
        EXPECT_EQ(in.Offset(), form.size());
        EXPECT_FALSE(in.Overrun());
        std::vector<BYTE> again(CChiikiBuildingData::kSaveFormSize);
        ByteCursor out(again.data(), again.size());
        copy->SaveState(out);
        // The forms from slots 20 and 21 are equal, so the form holds nothing that depends on its
        // slot; the index comes from the argument of LoadState.
        EXPECT_EQ(again, form) << "round " << round;
        // Building ids follow those of the 50 cities: 50 + 21.
        EXPECT_EQ(copy->GetId(), 71);
        EXPECT_EQ(copy->GetGarrison().GetBase(), copy);
    }
}

TEST_F(ChiikiBuildingDataTest, SaveValuesOutsideTheirRangeReadAsNone)
{
    BYTE form[CChiikiBuildingData::kSaveFormSize] = {};
    std::fill(form + 8, form + 16, 0xFF); // troops and wounded beyond any cap
    form[26] = 0xFF; // centre x 0xFFFF
    form[27] = 0xFF;
    form[28] = 0x10; // centre y beyond the map
    form[29] = 0x27;
    const BYTE tail[] = {1, 2, 0xFF, 0xFF, 1, 0, 200, 0xFF, 0, 77};
    std::copy(std::begin(tail), std::end(tail), form + 32);
    CBuildingData* building = GetBuildingByIndex(60);
    ByteCursor in(form, sizeof(form));
    building->LoadState(in, 60);
    EXPECT_FALSE(in.Overrun());
    // Amounts beyond a cap are cut to it, as with troops and morale, while positions and links
    // that name nothing read as -1 or null.
    EXPECT_EQ(building->GetTroops(), 250000);
    EXPECT_EQ(building->GetWounded(), 250000);
    EXPECT_EQ(building->GetMapPosition().x, -1);
    EXPECT_EQ(building->GetMapPosition().y, -1);
    EXPECT_EQ(building->GetOwningCity(), nullptr);
    EXPECT_EQ(building->GetFixedBuilding(), nullptr);
    EXPECT_EQ(building->GetMorale(), 100);
    EXPECT_EQ(building->GetGarrison().GetOrderCode(), -1);
    EXPECT_EQ(building->GetGarrison().GetCorps(), nullptr);
    EXPECT_FALSE(building->GetGarrison().TestFlags(CUnitData::kFlagNewOrder)) << "reading gives no new order";

    // The body ends in the middle of the form. The cursor's overrun mark tells the caller so,
    // which is why it has to be looked at after a load.
    ByteCursor shortBody(form, 20);
    building->LoadState(shortBody, 60);
    EXPECT_TRUE(shortBody.Overrun());
}

TEST_F(ChiikiBuildingDataTest, CopiesOfFacilities)
{
    game_srand(5);
    CBuildingData* source = GetBuildingByIndex(20);
    // Only the filling is wanted here; the returned form is dropped.
    FillAndSave(source);
    source->AddRegionSquare(12);
    source->GetRangeSquares().Add(GetSquareByIndex(3));

    // The type of the reference matters: through CChiikiBuildingData, CopyFrom also takes flags,
    // region size and range squares. The same call on a CBuildingData, further down, leaves those
    // three as Clear set them but still copies state, name and garrison troops.
    CChiikiBuildingData& whole = *GetBuildingByIndex(22);
    whole.CopyFrom(*source);
    EXPECT_EQ(whole.GetIdWord(), source->GetIdWord());
    EXPECT_EQ(whole.GetFlagWord(), source->GetFlagWord());
    EXPECT_EQ(whole.GetRegionSize(), 12);
    EXPECT_TRUE(whole.IsRangeSquare(GetSquareByIndex(3)));
    EXPECT_EQ(whole.GetTroops(), source->GetTroops());
    EXPECT_EQ(whole.GetGarrison().GetBase(), &whole) << "the copied garrison stays the copy's own";

    CBuildingData narrow;
    narrow.Clear();
    narrow.CopyFrom(*source);
    EXPECT_EQ(narrow.GetStateWord(), source->GetStateWord());
    EXPECT_STREQ(narrow.GetName(), source->GetName());
    EXPECT_EQ(narrow.GetFlagWord(), 0);
    EXPECT_EQ(narrow.GetRegionSize(), 0);
    EXPECT_FALSE(narrow.IsRangeSquare(GetSquareByIndex(3)));
    EXPECT_EQ(narrow.GetGarrison().GetTroops(), source->GetTroops());
}

TEST_F(ChiikiBuildingDataTest, UnitsBasedHereAndInfluence)
{
    // Five units cover the cases: order 38 makes a field unit, order 23 an agent, one has no
    // order, one is based in another city and one is dormant. GetUnitsHere counts the first three,
    // and the narrower calls leave out the one without an order.
    CCityData* city = GetCityByIndex(4);
    CUnitData* field = GetUnitByIndex(0);
    field->SetState(1);
    field->SetBase(city);
    field->SetOrderCode(38, TRUE);
    CUnitData* agent = GetUnitByIndex(1);
    agent->SetState(1);
    agent->SetBase(city);
    agent->SetOrderRecord(COrderRecord(23, 0x50001, 0xFFFFFFFF, 3));
    CUnitData* idle = GetUnitByIndex(2);
    idle->SetState(1);
    idle->SetBase(city);
    CUnitData* elsewhere = GetUnitByIndex(3);
    elsewhere->SetState(1);
    elsewhere->SetBase(GetCityByIndex(5));
    CUnitData* empty = GetUnitByIndex(4);
    empty->SetBase(city); // dormant: not counted

    CUnitList units;
    EXPECT_EQ(city->GetUnitsHere(units), 3);
    EXPECT_EQ(city->GetFieldUnitsHere(units), 1);
    EXPECT_EQ(units.GetHead(), field);
    EXPECT_EQ(city->GetAgentOrFieldUnitsHere(units), 2);
    EXPECT_TRUE(units.Contains(agent));
    // The caller's own test decides here: a unit counts when the callback answers non-zero for its
    // list block.
    EXPECT_EQ(
        city->GetUnitsHere(units, [](CListBlock* block) { return block->element == GetUnitByIndex(2) ? 1 : 0; }), 1);

    CSquareData* square = GetSquareByIndex(21);
    // Being in the list is not enough; the square must bear the facility mark as well. Both are
    // needed for a true answer.
    city->GetInfluenceSquares().Add(square);
    EXPECT_FALSE(city->IsInInfluenceList(square)) << "the square lacks the facility mark";
    square->SetFlags(CSquareData::kFlagFacilityMark);
    EXPECT_TRUE(city->IsInInfluenceList(square));
    EXPECT_FALSE(city->IsInInfluenceList(GetSquareByIndex(22)));

    // The troops are set on the garrison and read back through the city, as the two share one
    // figure.
    city->GetGarrison().SetTroops(100, 0);
    city->DisbandGarrison();
    EXPECT_EQ(city->GetTroops(), 0);
    EXPECT_STREQ(city->GetGarrisonStateName(), "一般");
}
