/*
 * Builds a small rules world straight in the global record tables and checks that its cross-links
 * agree. SetUp fills the formations and fixed-building kinds first, because the New helpers point
 * units at formation 0 and facilities at a kind. The helpers then fill slots by index and join
 * records to lists through the records' own methods. The two checks compare those lists with the
 * links the records hold themselves and answer the first mismatch they meet. TearDown takes the
 * formations down before it clears the tables and hands over to the base fixture.
 */
#include "tests/support/RulesWorld.h"

#include <string>
#include <vector>

#include "world/records/BuildingData.h"
#include "world/records/ByteCursor.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {
// The unit of map object id n: a facility's garrison, a unit itself.
CUnitData* UnitAt(int id)
{
    // The cast gives null when the object is no unit, which the walk over all ids relies on to
    // skip it.
    return DynamicDowncast<CUnitData>(GetMapObjectById(id));
}

// Four serving statuses share the member list, so two different statuses can answer the same
// pointer. Callers compare the pointers rather than the statuses. A status that names no list
// gives null.
const CPersonList* ListOf(CUnitData& unit, int status)
{
    switch (status) {
    case kPersonRuler:
    case kPersonCommander:
    case kPersonStrategist:
    case kPersonOfficer:
        return &unit.GetMemberList();
    case kPersonCaptive:
        return &unit.GetCaptiveList();
    case kPersonFree:
        return &unit.GetFreeList();
    case kPersonHidden:
        return &unit.GetHiddenList();
    default:
        return nullptr;
    }
}

std::string Describe(const CPersonData* person)
{
    return "person " + std::to_string(person->GetIndex()) + " (status " + std::to_string(person->GetStatus()) + ")";
}

// Undoes the formation part of SetUp, which gave each formation its slot number as index; -1 takes
// that number away again.
void UnloadReferences()
{
    for (int i = 0; i < kJinkeiCount; ++i) {
        GetJinkeiByIndex(i)->Clear();
        GetJinkeiByIndex(i)->SetIndex(-1);
    }
}
} // namespace

::testing::AssertionResult PersonsStandInOneList()
{
    // Where every person stands: one walk over the units' lists.
    std::vector<int> count(kPersonCount, 0);
    // holder and listStatus keep just the last list a person was seen in. They are read after the
    // count is known to be 1, when the last is also the only one.
    std::vector<CUnitData*> holder(kPersonCount, nullptr);
    std::vector<int> listStatus(kPersonCount, -1);
    for (int id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CUnitData* unit = UnitAt(id);
        if (!unit)
            continue;
        // One status stands for each of the four lists. Naming the ruler, commander or strategist
        // as well would walk the member list again and count its persons more than once.
        for (int s : {kPersonOfficer, kPersonCaptive, kPersonFree, kPersonHidden}) {
            const CPersonList* list = ListOf(*unit, s);
            // GetNext moves pos on while it answers the record, so the loop has no step of its
            // own, and an empty list ends it at once.
            for (CGameDataList::Position pos = list->GetHeadPosition(); pos;) {
                const CGameData* record = CGameDataList::GetNext(pos);
                const int index = record ? record->GetIndex() : -1;
                // The index must lead back to the very same record, so a record of another table
                // with a person-like index is caught too. The range is tested first because the
                // index is used for the lookup.
                if (index < 0 || index >= kPersonCount || GetPersonByIndex(index) != record)
                    return ::testing::AssertionFailure() << "unit " << id << " lists a record that is no person";
                ++count[index];
                holder[index] = unit;
                listStatus[index] = s;
            }
        }
    }
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!person->IsValid()) {
            if (count[i] != 0)
                return ::testing::AssertionFailure() << "an empty person slot " << i << " stands in a list";
            continue;
        }
        const int status = person->GetStatus();
        // Statuses outside ruler to hidden have no list, so such a person must have been counted
        // nowhere.
        if (status < kPersonRuler || status > kPersonHidden) {
            if (count[i] != 0)
                return ::testing::AssertionFailure() << Describe(person) << " stands in a list";
            continue;
        }
        // This test has to come before the ones below: with a count of 0 the holder is still null.
        if (count[i] != 1)
            return ::testing::AssertionFailure() << Describe(person) << " stands in " << count[i] << " lists";
        // A commander met in the member list was noted as an officer. Both statuses give the same
        // list, so he passes; a captive found there does not.
        if (ListOf(*holder[i], listStatus[i]) != ListOf(*holder[i], status))
            return ::testing::AssertionFailure() << Describe(person) << " stands in a list of another status";
        if (person->GetUnitData() != holder[i])
            return ::testing::AssertionFailure() << Describe(person) << " names another unit than his list's";
        if (!holder[i]->IsValid())
            return ::testing::AssertionFailure()
                << Describe(person) << " stands in an unused unit " << holder[i]->GetId();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ForceListsMatchCorps()
{
    for (int f = 0; f < kForceCount; ++f) {
        CForceData* force = GetForceByIndex(f);
        if (!force->IsValid())
            continue;
        CCityList cities;
        force->CopyCityList(cities);
        // Walks all city slots and not just the list, so both errors show: a city listed without
        // belonging, and one that belongs without being listed. An unused city counts as not
        // belonging.
        for (int i = 0; i < kCityCount; ++i) {
            CCityData* city = GetCityByIndex(i);
            const bool listed = cities.Contains(city);
            // The corps is compared by identity. A city held by a corps is expected in that corps'
            // list and not in the list of its main force.
            const bool corps = city->IsValid() && city->GetCorps() == force;
            if (listed != corps)
                return ::testing::AssertionFailure()
                    << "force " << f << (listed ? " lists city " : " does not list city ") << i;
        }
        CUnitList units;
        force->CopyUnitList(units);
        for (int i = 0; i < kUnitCount; ++i) {
            CUnitData* unit = GetUnitByIndex(i);
            const bool listed = units.Contains(unit);
            const bool corps = unit->IsValid() && unit->GetCorps() == force;
            if (listed != corps)
                return ::testing::AssertionFailure()
                    << "force " << f << (listed ? " lists unit " : " does not list unit ") << i;
        }
    }
    return ::testing::AssertionSuccess();
}

void RulesWorldTest::SetUp()
{
    MapRecordTest::SetUp();
    // Every formation alive: speed 4, rates 10, sight 4 squares all round.
    for (int i = 0; i < kJinkeiCount; ++i) {
        CJinkeiData* formation = GetJinkeiByIndex(i);
        formation->Clear();
        formation->SetIndex(i);
        const int values[11] = {0, 0, 0, 4, 10, 10, 10, 10, 4, 8, 0};
        formation->SetValues(values);
    }
    // A 1 x 1 footprint keeps a facility on the one square it is placed at, so tests can set
    // facilities side by side.
    for (int i = 0; i < kFixedBuildingCount; ++i) {
        CFixedBuildingData* kind = GetFixedBuildingByIndex(i);
        kind->SetValues(0, 0, 100, 0, 0, 0);
        kind->SetFootprint(1, 1);
    }
    // NewPerson gives the birth year 170, so persons are 30 years from their birth year on this
    // date.
    GetGameProgress().SetDayCount(DateToDayCount(200, 1, 1));
}

void RulesWorldTest::TearDown()
{
    UnloadReferences();
    ClearRecordTables();
    MapRecordTest::TearDown();
}

// A force without a main force given becomes its own. Just the force's link to the leader is set
// here; his status and unit come from NewPerson.
CForceData* RulesWorldTest::NewForce(int index, CPersonData* leader, CForceData* main)
{
    CForceData* force = GetForceByIndex(index);
    force->Clear();
    force->SetIndex(index);
    force->SetMainForce(main ? main : force);
    force->SetRuler(leader);
    force->SetBasePrestige(100);
    return force;
}

// The slot is not cleared first, so a field not set here keeps what the table held. The city is
// its own owning city, and its fixed-building kind is 0.
CCityData* RulesWorldTest::NewCity(int index, CForceData* corps, int x, int y, int troops)
{
    CCityData* city = GetCityByIndex(index);
    city->SetFixedBuilding(GetFixedBuildingByIndex(0));
    city->SetOwningCity(city);
    city->SetMaxDurability(400);
    city->SetDurability(400);
    city->GetGarrison().SetState(CUnitData::kStateNormal);
    city->MoveToSquareXY(x, y);
    city->SetRecruitPool(10000);
    city->SetCivilianPopulation(50000);
    if (corps)
        corps->AddCity(city);
    // Troops and morale are set after the city has joined its corps; without a corps the joining
    // is skipped and the garrison is still filled.
    city->SetTroops(troops, 0);
    city->GetGarrison().SetMorale(60);
    return city;
}

// The corps is set on the building directly and no force list is touched, which is why
// ForceListsMatchCorps looks at cities and units alone.
CBuildingData* RulesWorldTest::NewBuilding(
    int index, int kind, CForceData* corps, CCityData* owner, int x, int y, int troops)
{
    CBuildingData* building = GetBuildingByIndex(index);
    building->SetFixedBuilding(GetFixedBuildingByIndex(kind));
    building->SetOwningCity(owner);
    building->SetDurability(100);
    building->GetGarrison().SetState(CUnitData::kStateNormal);
    building->MoveToSquareXY(x, y);
    building->SetCorps(corps);
    building->SetTroops(troops, 0);
    building->GetGarrison().SetMorale(60);
    return building;
}

// The unit link and the list entry are two separate steps, and PersonsStandInOneList wants both to
// agree.
CPersonData* RulesWorldTest::NewPerson(int index, int status, CUnitData* unit, int leadership, int war)
{
    CPersonData* person = GetPersonByIndex(index);
    person->Clear();
    person->SetIndex(index);
    person->SetPersonNumber(index);
    person->SetStatusValue(status);
    person->SetBirthYear(170);
    // Keeps the value within 0 to 149: person 149 gets 149, person 150 gets 0.
    person->SetCompatibility(index % 150);
    for (int a = 0; a < 4; ++a)
        person->SetBaseAbility(a, 50);
    person->SetBaseAbility(kAbilityLeadership, leadership);
    person->SetBaseAbility(kAbilityWar, war);
    // Runs after the base values are in, since it works the abilities out anew from them.
    person->RecalcAbilities();
    // Such a person stands in no list yet. With a status from ruler to hidden he fails
    // PersonsStandInOneList until something places him, as NewFieldUnit does for its members.
    if (!unit)
        return person;
    person->SetUnit(unit);
    switch (status) {
    case kPersonCaptive:
        unit->AddCaptive(person);
        break;
    case kPersonFree:
        unit->AddFreePerson(person);
        break;
    case kPersonHidden:
        unit->AddHiddenPerson(person);
        break;
    default:
        // A person who is not serving keeps the unit link but joins no list.
        if (person->IsServing())
            unit->AddMember(person, false);
        break;
    }
    return person;
}

CUnitData* RulesWorldTest::NewFieldUnit(int index, CForceData* corps, CChiikiBuildingData* base, int x, int y,
    int troops, int morale, std::initializer_list<CPersonData*> members, int code)
{
    CUnitData* unit = GetUnitByIndex(index);
    unit->Clear();
    unit->SetIndex(index);
    unit->SetState(CUnitData::kStateNormal);
    unit->SetBase(base);
    unit->SetFormationIndex(0);
    if (corps)
        corps->AddUnit(unit);
    unit->SetOrderCode(code, TRUE);
    unit->MoveToSquareXY(x, y);
    unit->SetTroops(troops, CUnitData::kMaxTroops);
    unit->SetMorale(morale);
    unit->SetFlags(TRUE, CUnitData::kFlagOnField);
    // Leaving comes before SetUnit, while the person's link still names the old unit. Without it,
    // a person made in a city would stand in two lists.
    for (CPersonData* person : members) {
        person->RemoveFromUnit();
        person->SetUnit(unit);
        unit->AddMember(person, false);
    }
    // Comes last, when the whole member list is in place.
    unit->ResetLeaderFlag();
    return unit;
}

// Writes the square out in its scenario form, patches the bytes of the values given and loads it
// back, so the fields not named here survive. The flags are replaced as a whole, not merged with
// the old ones.
void RulesWorldTest::ShapeSquare(int x, int y, int height, int terrain, int region, WORD flags)
{
    CSquareData* square = GetSquareAtXY(x, y);
    BYTE form[CSquareData::kFormSize] = {};
    ByteCursor writer(form, sizeof form);
    square->WriteToScenario(&writer);
    // Two-byte fields have their low byte first: flags 0x200 give the bytes 0 and 2. A region of
    // -1 becomes 0xFF twice, which is 0xFFFF, none.
    form[2] = static_cast<BYTE>(flags & 0xFF);
    form[3] = static_cast<BYTE>(flags >> 8);
    form[4] = static_cast<BYTE>(region & 0xFF);
    form[5] = static_cast<BYTE>((region >> 8) & 0xFF);
    form[8] = static_cast<BYTE>(height);
    form[9] = static_cast<BYTE>(terrain);
    ByteCursor reader(static_cast<const void*>(form), sizeof form);
    square->LoadFromScenario(&reader, square->GetIndex());
}
