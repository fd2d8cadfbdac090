#include "tests/support/FullWorld.h"

#include <cstring>
#include <vector>

#include "world/records/ByteCursor.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace fullworld {

namespace {

constexpr int kNone = 0xFFFF;
constexpr int kColumns = kMapWidth / kCellWidth; // 10 x 5 cells, one city each
constexpr int kRows = kMapHeight / kCellHeight;

// The grown world keeps the same cells, each stretched over its share of the
// larger map.
bool g_grown = false;

int MapWidth()
{
    return g_grown ? kGrownMapSize : kMapWidth;
}

int MapHeight()
{
    return g_grown ? kGrownMapSize : kMapHeight;
}

int CellWidth()
{
    return MapWidth() / kColumns;
}

int CellHeight()
{
    return MapHeight() / kRows;
}
constexpr int kPersonsPerRecord = 11; // persons 0..549 serve
constexpr int kGrass = 3;
// Building i stands in the cell of city i % 50 as its building i / 50: a
// camp, a pass, then a fort or a palisade (a city facility) by turns.
constexpr int kSlotsPerCity = 3;

int BuildingIndex(int city, int slot)
{
    const int index = slot * kCityCount + city;
    return index < kLiveBuildings ? index : -1;
}

int BuildingKind(int index)
{
    const int slot = index / kCityCount;
    return slot == 0 ? 6 : slot == 1 ? 2 : index % 2 ? 7 : 10;
}

// The map id of a building of the city that holds a garrison; the city's
// own id when it has none there.
int GarrisonPlace(int city, int slot)
{
    const int index = BuildingIndex(city, slot);
    if (index < 0 || BuildingKind(index) == 10)
        return city;
    return kMapObjectFirstBuilding + index;
}

int CellX(int city)
{
    return city % kColumns * CellWidth();
}

int CellY(int city)
{
    return city / kColumns * CellHeight();
}

// A building's square: a row near the bottom of its city's cell.
int BuildingX(int city, int slot)
{
    return CellX(city) + 1 + 4 * slot;
}

int BuildingY(int city)
{
    return CellY(city) + 12;
}

// The grown world's units of a record: units 100.., four a record.
constexpr int kGrownUnitsPerRecord = 4;

int GrownUnit(int record, int j)
{
    return kFieldUnits + kGrownUnitsPerRecord * record + j;
}

int MainOf(int force)
{
    return force < kMainForces ? force : force - kMainForces;
}

// The main force a captive was taken from: never the one holding him.
int HomeOfCaptive(int p)
{
    const int i = p - kFirstCaptive;
    const int holder = (i * 3 + 1) % kForceCount;
    return (MainOf(holder) + 5 + i % 7) % kMainForces;
}

int StoredBirthYear(int age)
{
    return kStartYear - age + 1 - 130;
}

std::vector<ScenarioSquare> MakeSquares()
{
    std::vector<ScenarioSquare> squares(static_cast<size_t>(MapWidth() * MapHeight()));
    for (int y = 0; y < MapHeight(); ++y)
        for (int x = 0; x < MapWidth(); ++x) {
            ScenarioSquare& q = squares[static_cast<size_t>(y * MapWidth() + x)];
            q.terrain = kGrass;
            q.height = 1;
            q.variant = (x * 7 + y * 3) % 3;
            const int city = y / CellHeight() * kColumns + x / CellWidth();
            q.region = city;
            // The bottom band of a cell is split among the city's buildings.
            const int building = BuildingIndex(city, (x - CellX(city)) / 4);
            if (y - CellY(city) >= 11 && building >= 0)
                q.region = kMapObjectFirstBuilding + building;
        }
    return squares;
}

void AddReferenceTables(ScenarioBuilder& b)
{
    for (int i = 0; i < 15; ++i)
        b.areas.push_back({i, i % 5});
    for (int i = 0; i < 17; ++i)
        b.terrains.push_back({1 + i % 6, (i % 4) * 5});
    for (int i = 0; i < 17; ++i) {
        ScenarioFixedKind k {};
        k.nameNumber = i;
        k.value2 = 10 * i;
        k.requiredLevel = i % 5;
        k.maxDurability = i == 0 ? 3000 : 600 + 100 * i;
        k.value5 = 5;
        k.width = i == 0 ? 3 : i < 10 ? 2 : 1;
        k.height = k.width;
        k.value8 = 1;
        k.value9 = i == 0 ? 4 : i < 10 ? 1 + i % 3 : 0; // the wounded returned, in hundreds
        k.tactic = kNone;
        b.fixedKinds.push_back(k);
    }
    for (int i = 0; i < 41; ++i) {
        ScenarioTactic t {};
        t.valueA = 10 + i % 7;
        t.valueB = 1 + i % 3;
        t.valueC = i % 4;
        t.group = i < 36 ? i / 4 : 8;
        t.requiredProficiency = 100 + 50 * (i % 8);
        t.targetKind = i % 4;
        t.valueD = 5 + i % 6;
        for (int v = 0; v < 8; ++v)
            t.valuesEToL[v] = (i + v) % 9 + 1;
        t.flagValue = i < 31 ? 1 : 0;
        t.formationFlags = 0x0FFFFFFFu;
        b.tactics.push_back(t);
    }
    for (int i = 0; i < 9; ++i)
        b.ranks.push_back({static_cast<DWORD>(60000 - 5000 * i), i, 0, 9 - i, 8 - i});
    for (int i = 0; i < 77; ++i) {
        ScenarioTitle t {};
        t.maxTroops = static_cast<DWORD>(20000 - 150 * i);
        t.firstWord = i;
        t.requiredRank = i / 10;
        t.grade = 2 + (76 - i) / 4; // the pay
        t.bonusAbilities = 1 << (i % 4);
        t.bonusAmount = 1 + i % 3;
        b.titles.push_back(t);
    }
    for (int i = 0; i < 7; ++i)
        b.stratagems.push_back({{30 + 5 * i, 2 + i % 3, 1, 10 * i}});
    for (int i = 0; i < 20; ++i)
        b.stateTitles.push_back({i, 0, kNone, i % 15, (i + 7) % 15});
    for (int i = 0; i < 28; ++i) {
        ScenarioFormation f {};
        f.valueA = 90 + i % 20;
        f.valueB = 90 + (i * 3) % 20;
        f.valueC = 90 + (i * 7) % 20;
        for (int v = 0; v < 8; ++v)
            f.valuesEFGHDIJK[v] = (i + 3 * v) % 10 + 1;
        f.effect = i % 5;
        for (int m = 0; m < 5; ++m)
            f.members[m] = static_cast<BYTE>((i + m) % 9);
        b.formations.push_back(f);
    }
}

// The traits every person gets from his index.
ScenarioPerson MakePerson(int p, int status, int place, int age)
{
    ScenarioPerson person {p, p, 100 + p % 600, status, place, 30 + (p * 37) % 70, 30 + (p * 53) % 70,
        30 + (p * 29) % 70, 30 + (p * 41) % 70, StoredBirthYear(age), p % 40};
    person.nameId = p;
    person.compatibility = (p * 37) % 150;
    person.righteousness = p % 16;
    person.ambition = (p * 7) % 16;
    person.personality = p % 4;
    person.lifespan = 3 + p % 5;
    person.health = p % 9 == 0 ? 2 : 0;
    person.otherLoyalty = 50;
    person.serviceYear = person.birthYear + 18;
    person.proficiency = 100 + (p * 13) % 400;
    person.flags = p % 5 == 0 ? 0x1u : 0u;
    return person;
}

// A field unit of the record in the middle row of its cell, on its way back
// to the record's city.
ScenarioUnit FieldUnit(int index, int record, int troops, int morale, int x, int wounded)
{
    ScenarioUnit unit {index, record, troops, morale, 1, index % 20, x, CellY(record) + 7};
    unit.base = record;
    unit.flags = CUnitData::kFlagOnField;
    unit.orderCode = 39;
    unit.orderObject = MakeTypedGameDataId(kGameDataCity, record);
    unit.wounded = wounded;
    return unit;
}

void AddForcesAndPlaces(ScenarioBuilder& b)
{
    for (int f = 0; f < kForceCount; ++f) {
        const int main = MainOf(f);
        b.forces.push_back({f, main, f * kPersonsPerRecord, 20000 + (f * 7919) % 60000, 50000 + (f * 4801) % 150000, 0,
            kNone, 100 + (f * 37) % 600, 1 + f % 7, f});
        // The city of each force record: cities 0..37 of the main forces,
        // 38..49 of the corps.
        ScenarioCity city {f, f, f % 15, f, CellX(f) + 4, CellY(f) + 4, 40000 + (f * 7717) % 200000,
            5000 + (f * 1237) % 40000, 8000 + (f * 911) % 20000, 300 + (f * 53) % 600, 200 + (f * 31) % 600, 900,
            250 + (f * 43) % 600, 900, 3000};
        city.secondNameId = f;
        b.cities.push_back(city);
        for (int slot = 0; slot < kSlotsPerCity; ++slot) {
            const int index = BuildingIndex(f, slot);
            if (index < 0)
                continue;
            const int kind = BuildingKind(index);
            ScenarioBuilding building {index, kind, f, f, BuildingX(f, slot), BuildingY(f),
                kind == 10 ? 500 : 1500 + (index * 331) % 6000, 600 + 100 * kind};
            building.nameId = index;
            building.secondNameId = index;
            b.buildings.push_back(building);
        }
    }
    // The two field units of each record, on the east and the west edge of
    // its cell.
    for (int f = 0; f < kForceCount; ++f)
        for (int j = 0; j < 2; ++j) {
            const int index = 2 * f + j;
            b.units.push_back(FieldUnit(index, f, 3000 + (index * 977) % 12000, 50 + index % 50,
                j == 0 ? CellX(f) + CellWidth() - 1 : CellX(f), (index * 131) % 2000));
        }
    if (!g_grown)
        return;
    // The grown world's four more units of each record stand in a row in
    // the middle of its cell, each led by one of the record's officers.
    for (int f = 0; f < kForceCount; ++f)
        for (int j = 0; j < kGrownUnitsPerRecord; ++j) {
            const int index = GrownUnit(f, j);
            b.units.push_back(FieldUnit(
                index, f, 2000 + (index * 613) % 9000, 40 + index % 60, CellX(f) + 2 + 3 * j, (index * 71) % 1500));
        }
}

void AddServingPersons(ScenarioBuilder& b)
{
    for (int f = 0; f < kForceCount; ++f)
        for (int k = 0; k < kPersonsPerRecord; ++k) {
            const int p = f * kPersonsPerRecord + k;
            int status = kPersonOfficer;
            if (k == 0)
                status = f < kMainForces ? kPersonRuler : kPersonCommander;
            else if (k == 1 && f < kMainForces)
                status = kPersonStrategist;
            // The city's garrison; three of its buildings; the two field units.
            int place = f;
            if (k >= 5 && k <= 7)
                place = GarrisonPlace(f, k - 5);
            else if (k >= 8)
                place = kMapObjectFirstUnit + 2 * f + (k == 10 ? 1 : 0);
            // The grown world's units take three of the city's officers and
            // one of the first unit's.
            if (g_grown && k >= 2 && k <= 4)
                place = kMapObjectFirstUnit + GrownUnit(f, k - 2);
            else if (g_grown && k == 9)
                place = kMapObjectFirstUnit + GrownUnit(f, 3);
            ScenarioPerson person = MakePerson(p, status, place, k == 0 ? 35 + f % 30 : 16 + (p * 23) % 50);
            person.loyaltyForce = MainOf(f);
            person.loyalty = k == 0 ? 100 : 75 + (p * 13) % 26;
            person.title = k == 0 ? kNone : (p * 5) % 76;
            // The three first of each record are a family.
            if (k <= 2)
                person.familyId = f;
            if (k == 2 && f < kMainForces)
                person.parent = f * kPersonsPerRecord;
            b.persons.push_back(person);
        }
}

void AddOtherPersons(ScenarioBuilder& b)
{
    for (int p = kFirstCaptive; p < kFirstFree; ++p) {
        if (p == kWardPerson) {
            // The ward, a person of no force, kept in a city.
            b.persons.push_back(MakePerson(p, kPersonNpc, kWardCity, 30));
            continue;
        }
        const int i = p - kFirstCaptive;
        const int holder = (i * 3 + 1) % kForceCount;
        ScenarioPerson person = MakePerson(p, kPersonCaptive, holder, 20 + (p * 23) % 60);
        person.loyaltyForce = HomeOfCaptive(p);
        person.loyalty = 50 + (p * 11) % 41;
        b.persons.push_back(person);
    }
    for (int p = kFirstFree; p < kFirstStandby; ++p) {
        const int i = p - kFirstFree;
        // Free persons stay in cities and in facilities with a garrison.
        const int place = GarrisonPlace((i * 29 + 3) % kCityCount, i % 4);
        ScenarioPerson person = MakePerson(p, kPersonFree, place, 18 + (p * 17) % 60);
        person.otherLoyalty = 30 + (i * 17) % 50;
        b.persons.push_back(person);
    }
    for (int p = kFirstStandby; p < kFirstHidden; ++p) {
        const int i = p - kFirstStandby;
        ScenarioPerson person = MakePerson(p, kPersonStandby, (i * 7) % kCityCount, 12 + i % 4);
        // Debut from the year before the start to two years after it.
        person.appearanceYear = kStartYear - 130 - 1 + i % 4;
        if (i % 3 == 0)
            person.parent = (i * 11) % (kForceCount * kPersonsPerRecord); // a serving parent
        else if (i % 3 == 1) {
            person.parent = kFirstDead + i % 10; // a parent who has died, and his family
            person.familyId = (i * 3) % kForceCount;
        }
        b.persons.push_back(person);
    }
    for (int p = kFirstHidden; p < kFirstDead; ++p)
        b.persons.push_back(MakePerson(p, kPersonHidden, ((p - kFirstHidden) * 11) % kCityCount, 20 + p % 40));
    for (int p = kFirstDead; p < kScenarioPersons; ++p)
        b.persons.push_back(MakePerson(p, kPersonDead, kNone, 60));
}

// A person of the slots made during play (800..849), enlisted as an officer
// in the city of force record i.
void AddPlayPerson(int i)
{
    const int index = kFirstNewPerson + i;
    CPersonData* person = GetPersonByIndex(index);
    CCityData* city = GetCityByIndex(i);
    if (!person || !IsGameObjectValid(city))
        return;
    person->Clear();
    person->SetKind(kGameDataPerson);
    person->SetIndex(index);
    person->SetPersonNumber(kFirstNewOfficerNumber + i);
    person->SetFaceNumber(100 + i);
    person->SetBirthYear(kStartYear - 20 - i % 30);
    person->SetAppearanceYear(person->GetBirthYear() + 16);
    for (int a = 0; a < 4; ++a)
        person->SetBaseAbility(a, 30 + (index * (a + 3)) % 60);
    person->SetCompatibility((index * 37) % 150);
    person->SetRighteousness(i % 16);
    person->SetAmbition((i * 5) % 16);
    person->SetLifespan(i % 8);
    person->SetFamilyId(-1);
    person->SetParentIndex(-1);
    for (int f = 0; f < kForceCount; ++f)
        person->SetLoyaltyByIndex(f, 50);
    for (int g = 0; g < CPersonData::kTacticGroups; ++g)
        person->SetHeihouProficiency(g, 100 + (index * 7 + g * 31) % 300);
    person->SetStatusValue(kPersonFree);
    person->EnlistInUnit(&city->GetGarrison(), false, nullptr);
    person->SetLoyaltyTo(60 + i % 40, city->GetForce());
    person->RecalcAbilities();
}

} // namespace

ScenarioBuilder MakeScenario(bool grown)
{
    g_grown = grown;
    ScenarioBuilder b;
    b.formatStamp = 0x20030401;
    std::memset(b.eventFlags, 0, sizeof b.eventFlags);
    b.scenarioNumber = 1;
    b.headerByte = 0;
    b.kind = 0;
    b.startDayCount = DateToDayCount(kStartYear, 1, 1);
    b.coalitionCounter = 0;
    b.mapWidth = MapWidth();
    b.mapHeight = MapHeight();
    std::memset(b.forceBytes, 0xFF, sizeof b.forceBytes);
    for (int f = 0; f < kMainForces; ++f)
        b.forceBytes[f] = static_cast<BYTE>(f);
    b.squares = MakeSquares();
    AddReferenceTables(b);
    b.forces.clear();
    b.cities.clear();
    b.buildings.clear();
    b.units.clear();
    b.items.clear();
    b.persons.clear();
    AddForcesAndPlaces(b);
    AddServingPersons(b);
    AddOtherPersons(b);
    return b;
}

bool Load(bool grown)
{
    ClearWorld();
    const std::vector<BYTE> body = MakeScenario(grown).Body();
    ByteCursor cursor(static_cast<const void*>(body.data()), body.size());
    if (!ParseScenarioBody(cursor))
        return false;
    PostLoadPasses(true);

    // The forces the captives were taken from.
    for (int p = kFirstCaptive; p < kFirstFree; ++p) {
        CPersonData* captive = GetPersonByIndex(p);
        if (captive->GetStatus() == kPersonCaptive)
            captive->SetHomeCorps(GetForceByIndex(HomeOfCaptive(p)));
    }
    // Wounded in every garrison.
    for (int id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id)
        if (CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id))
            facility->SetWounded(facility->GetTroops() / 8 + id * 7 % 500, 0);
    // Friendships from 20 to 80: some forces are enemies, some friends.
    for (int a = 0; a < kMainForces; ++a)
        for (int b = a + 1; b < kMainForces; ++b)
            GetForceByIndex(a)->SetFriendshipWith(GetForceByIndex(b), 20 + (a * 7 + b * 13) % 61);
    for (int i = 0; i < kForceCount; ++i)
        AddPlayPerson(i);
    InvalidateAllMapCaches();
    return true;
}

} // namespace fullworld
