/*
 * Checks how world records are found by index, map position, flat map id and typed id, and how the
 * typed lists fill themselves from the same tables. The map-id tests read either the world's own
 * records or, while a FakeMapRecordTables object is alive, the records put into its slots. The
 * list test writes into the world's own records, so it sets up the state it relies on before each
 * fill.
 */
#include "world/store/WorldStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/WorldFixtures.h"
#include "world/lists/TypedLists.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/ChikeiData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/records/CityData.h"

namespace {

// A map record whose kind, index and unit the test chooses. It does not derive from CUnitData even
// when its kind says unit, and it only points at the garrison, which must outlive it.
class CTestMapRecord : public CMapObjectData {
public:
    CTestMapRecord(int kind, int index, CUnitData* garrison = nullptr)
        : m_garrison(garrison)
    {
        SetKind(kind);
        SetIndex(index);
    }
    CUnitData* GetUnit() override { return m_garrison; }

private:
    CUnitData* m_garrison;
};

// A valid unit record standing as a test facility's garrison.
class CTestGarrison : public CUnitData {
public:
    explicit CTestGarrison(int index)
    {
        SetKind(kGameDataUnit);
        SetIndex(index);
        SetState(kStateNormal);
    }
};

} // namespace

TEST(WorldStore, AccessorsByIndexAreBoundsChecked)
{
    // The lambdas capture nothing, so they convert to plain function pointers, and returning void*
    // lets four record types share one loop.
    struct Case {
        const char* name;
        void* (*at)(int);
        int count;
    } tables[] = {
        {"areas", [](int i) -> void* { return GetAreaByIndex(i); }, kAreaCount},
        {"terrains", [](int i) -> void* { return GetChikeiByIndex(i); }, kChikeiCount},
        {"squares", [](int i) -> void* { return GetSquareByIndex(i); }, kSquareCount},
        {"forces", [](int i) -> void* { return GetForceByIndex(i); }, kForceCount},
    };
    for (const Case& t : tables) {
        EXPECT_NE(t.at(0), nullptr) << t.name;
        EXPECT_NE(t.at(t.count - 1), nullptr) << t.name;
        EXPECT_EQ(t.at(t.count), nullptr) << t.name;
        EXPECT_EQ(t.at(-1), nullptr) << t.name;
        // Catches an accessor that ignores its index and answers one record for everything.
        EXPECT_NE(t.at(0), t.at(1)) << t.name;
    }
}

TEST(WorldStore, SquaresByPosition)
{
    ScopedWorldMap map(200, 200);
    // Squares are stored row by row, so the index is y * width + x: 2 * 200 + 3 = 403, and 199 *
    // 200 + 199 = 39999.
    EXPECT_EQ(GetSquareAtXY(3, 2), GetSquareByIndex(403));
    EXPECT_EQ(GetSquareAtPoint(POINT {3, 2}), GetSquareByIndex(403));
    EXPECT_EQ(GetSquareAtXY(199, 199), GetSquareByIndex(39999));
    EXPECT_EQ(GetSquareAtXY(0, 200), nullptr);
    EXPECT_EQ(GetSquareAtXY(-1, 0), nullptr);
    // This row times the width does not fit an int, so the lookup must not rely on a 32-bit
    // product to reject it.
    EXPECT_EQ(GetSquareAtXY(0, 0x7fffffff), nullptr) << "no overflow";
    // Only the resulting index is checked, so x = 250 in row 0 runs on into row 1 and names the
    // same square as (50, 1).
    EXPECT_EQ(GetSquareAtXY(250, 0), GetSquareByIndex(250)) << "x is not checked against the width";
}

TEST(WorldStore, MapRecordsAndTheirUnits)
{
    EXPECT_EQ(GetMapRecordById(0), GetCityByIndex(0)) << "the world's own tables answer by default";
    FakeMapRecordTables tables;
    CTestGarrison garrison(3);
    CTestMapRecord city(kGameDataCity, 49, &garrison);
    CTestMapRecord building(kGameDataBuilding, 0, &garrison);
    CTestMapRecord unit(kGameDataUnit, 849);
    tables.cities[49] = &city;
    tables.buildings[0] = &building;
    tables.units[849] = &unit;

    // Flat ids run through three tables in turn: 0 to 49 are cities, 50 to 249 buildings and 250
    // to 1099 units. Building 0 therefore answers to 50, and unit 849 to 250 + 849 = 1099.
    EXPECT_EQ(GetMapRecordById(49), &city);
    EXPECT_EQ(GetMapObjectById(49), &garrison) << "a city answers its garrison unit";
    EXPECT_EQ(GetMapRecordById(50), &building);
    EXPECT_EQ(GetMapObjectById(50), &garrison);
    EXPECT_EQ(GetMapRecordById(1099), &unit);
    // This record has a null garrison and still comes back itself, so a record of kind unit is not
    // asked for its unit.
    EXPECT_EQ(GetMapObjectById(1099), &unit);
    for (int id : {-1, 1100, 100000}) {
        EXPECT_EQ(GetMapRecordById(id), nullptr) << id;
        EXPECT_EQ(GetMapObjectById(id), nullptr) << id;
    }
    EXPECT_EQ(GetGameObjectByTypedId(MakeTypedGameDataId(kGameDataCity, 49)), &city);
    EXPECT_EQ(GetMapObjectByTypedId(MakeTypedGameDataId(kGameDataCity, 49)), &garrison);
    EXPECT_EQ(GetGameObjectByTypedId(MakeTypedGameDataId(kGameDataBuilding, 0)), &building);
    EXPECT_EQ(GetMapObjectByTypedId(MakeTypedGameDataId(kGameDataUnit, 849)), &unit);
    // A typed id carries the kind beside an index within that kind, so city 50 is out of range and
    // must not spill over into building 0 as flat id 50 does.
    EXPECT_EQ(GetGameObjectByTypedId(MakeTypedGameDataId(kGameDataCity, 50)), nullptr);
    EXPECT_EQ(GetGameObjectByTypedId(MakeTypedGameDataId(kGameDataBuilding, 200)), nullptr);
    // Forces are records of the world but have no place on the map.
    EXPECT_EQ(GetMapObjectByTypedId(MakeTypedGameDataId(kGameDataForce, 0)), nullptr);
    EXPECT_EQ(GetMapObjectByTypedId(0xFFFFFFFFu), nullptr);
}

TEST(WorldStore, WithoutATestSourceEveryMapIdAnswersTheWorldsRecordAndItsUnit)
{
    struct Case {
        MapObjectId id;
        CMapObjectData* record;
        CMapObjectData* unit;
    };
    // The rows sit on both ends of each id range and just outside the whole. The last column holds
    // the garrison for cities and buildings, but the record itself for units.
    const Case cases[] = {
        {0, GetCityByIndex(0), &GetCityByIndex(0)->GetGarrison()},
        {49, GetCityByIndex(49), &GetCityByIndex(49)->GetGarrison()},
        {50, GetBuildingByIndex(0), &GetBuildingByIndex(0)->GetGarrison()},
        {249, GetBuildingByIndex(199), &GetBuildingByIndex(199)->GetGarrison()},
        {250, GetUnitByIndex(0), GetUnitByIndex(0)},
        {1099, GetUnitByIndex(849), GetUnitByIndex(849)},
        {-1, nullptr, nullptr},
        {1100, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetMapRecordById(c.id), c.record) << c.id;
        EXPECT_EQ(GetMapObjectById(c.id), c.unit) << c.id;
        EXPECT_EQ(GetMapUnitById(c.id), c.unit) << c.id;
    }
}

TEST(WorldStore, MapUnitsComeFromTheSourceInstalledAtTheTimeAndOnlyAsUnitRecords)
{
    EXPECT_EQ(GetMapUnitById(250), GetUnitByIndex(0));
    {
        // The inner scope limits the life of the fake source; the checks after it show that its
        // end brings the world's tables back.
        FakeMapRecordTables tables;
        CUnitData garrison;
        CUnitData unit;
        CTestMapRecord city(kGameDataCity, 2, &garrison);
        // The kind says unit but the class is not CUnitData. Id 255 (250 + 5) must answer null,
        // while the plain CUnitData in slot 6 is accepted without a kind being set here, so the
        // class decides.
        CTestMapRecord notAUnit(kGameDataUnit, 5);
        tables.cities[2] = &city;
        tables.units[5] = &notAUnit;
        tables.units[6] = &unit;
        EXPECT_EQ(GetMapUnitById(2), &garrison) << "a city answers its garrison";
        EXPECT_EQ(GetMapUnitById(255), nullptr) << "a record of another class is no unit";
        EXPECT_EQ(GetMapUnitById(256), &unit);
        // Slot 0 of the fake units was left unfilled, and an unfilled slot answers null instead of
        // falling back to the world's table.
        EXPECT_EQ(GetMapUnitById(250), nullptr) << "the world's units stay out while a source is installed";
    }
    EXPECT_EQ(GetMapUnitById(250), GetUnitByIndex(0)) << "the world's units again once the source is gone";
    EXPECT_EQ(GetMapUnitById(2), &GetCityByIndex(2)->GetGarrison());
}

TEST(WorldStore, HeaderRules)
{
    WorldHeader header;
    // An unset force byte reads as -1, although Clear stores it as 255; the indexes 50 and -1
    // below get the same answer.
    EXPECT_EQ(header.GetForceByte(0), -1);
    header.forceBytes[3] = 7;
    EXPECT_EQ(header.GetForceByte(3), 7);
    EXPECT_EQ(header.GetForceByte(50), -1);
    EXPECT_EQ(header.GetForceByte(-1), -1);
    header.startDayCount = DateToDayCount(184, 7, 1);
    // Only the day count was set, so year and month are worked out from it.
    EXPECT_EQ(header.GetStartYear(), 184);
    EXPECT_EQ(header.GetStartMonth(), 7);
    header.coalitionCounter = 5;
    header.LowerCoalitionCounter(3);
    EXPECT_EQ(header.coalitionCounter, 2);
    // Taking 3 from the remaining 2 stops at 0 and does not go negative.
    header.LowerCoalitionCounter(3);
    EXPECT_EQ(header.coalitionCounter, 0);
    header.SetScenarioName("a name longer than thirty-one bytes in all");
    // The 42-byte name is cut to 31 bytes, followed by its terminator.
    EXPECT_EQ(std::strlen(header.name), 31u);
    header.SetScenarioName(nullptr);
    EXPECT_STREQ(header.name, "");
    header.Clear();
    EXPECT_EQ(header.startDayCount, 0);
    EXPECT_EQ(header.forceBytes[3], 255);
}

TEST(TypedLists, FillFromTheWorldTables)
{
    ScopedWorldMap map(10, 10);
    PrepareAllSquares();
    CSquareList squares;
    EXPECT_EQ(squares.FillAll(), kSquareCount) << "every prepared square is valid";
    // Square 7 becomes invalid. Its index of -1 would pass the filter below, so the count of 9
    // rather than 10 shows that invalid squares are skipped whatever the filter says.
    GetSquareByIndex(7)->SetIndex(-1);
    EXPECT_EQ(
        squares.FillWhere([](CListBlock* b) { return static_cast<CSquareData*>(b->element)->GetIndex() < 10 ? 1 : 0; }),
        9);
    EXPECT_EQ(squares.GetElement(40000), nullptr);

    // Every force gets an index, but only 4 and 9 also get a kind and a ruler here; the count of 2
    // shows that an index alone does not make a force valid.
    for (int i = 0; i < kForceCount; ++i)
        GetForceByIndex(i)->SetIndex(i);
    GetForceByIndex(4)->SetKind(kGameDataForce);
    GetForceByIndex(9)->SetKind(kGameDataForce);
    GetForceByIndex(4)->SetRuler(GetPersonByIndex(0));
    GetForceByIndex(9)->SetRuler(GetPersonByIndex(0));
    CForceList forces;
    EXPECT_EQ(forces.FillAll(), 2);
    EXPECT_EQ(forces.GetAtIndex(1), GetForceByIndex(9));
    // The list keeps the order of the ids, so 9 becomes the head, whereas FillAll went in table
    // order and put it second. Id 255 adds nothing.
    const BYTE ids[] = {9, 1, 4, 255};
    EXPECT_EQ(forces.FillFromByteIds(ids, 4), 2) << "force 1 is empty";
    EXPECT_EQ(forces.GetHead(), GetForceByIndex(9));
    // These two forces belong to the world's tables and outlive the test, so what was set on them
    // is cleared.
    GetForceByIndex(4)->Clear();
    GetForceByIndex(9)->Clear();

    CAreaList areas;
    // With index -1 no area counts as valid, so the single hit below can only be area 14.
    for (int i = 0; i < kAreaCount; ++i) {
        GetAreaByIndex(i)->Clear();
        GetAreaByIndex(i)->SetIndex(-1);
    }
    EXPECT_EQ(areas.GetCapacity(), 15);
    GetAreaByIndex(14)->Clear();
    GetAreaByIndex(14)->SetIndex(14);
    EXPECT_EQ(areas.FillAll(), 1);
    EXPECT_TRUE(areas.IsElementKind(GetAreaByIndex(14)));
    EXPECT_FALSE(areas.IsElementKind(GetSquareByIndex(0)));

    FakeMapRecordTables tables;
    CTestGarrison garrison(0);
    CTestMapRecord city(kGameDataCity, 2, &garrison);
    CTestMapRecord unit(kGameDataUnit, 5);
    tables.cities[2] = &city;
    tables.units[5] = &unit;
    CMapObjectList objects;
    // Cities are walked before units, which makes the garrison the head and the unit record the
    // tail.
    EXPECT_EQ(objects.FillAll(), 2);
    EXPECT_EQ(objects.GetHead(), &garrison) << "map objects are answered as their units";
    EXPECT_EQ(objects.GetTail(), &unit);
}
