/*
 * Checks that the typed lists are bound to the right tables and take in just the records of their
 * element class. The first test goes through a table of cases, making a list and comparing its
 * elements with those the table's own accessor answers. The second fills lists from the loaded
 * world, where the result depends on which slots are live. Cities, buildings and units share one
 * run of map ids, which explains the sums.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/support/MapRecordFixtures.h"
#include "world/lists/TypedLists.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/KanshakuData.h"
#include "world/records/KokugouData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

class TypedListTest : public MapRecordTest { };

// One row of the table test: how to make the list, and what it must answer. In the rows below the
// capacity is lastIndex + 1, so the two together mark the upper edge of the table.
struct ListCase {
    const char* name;
    // A factory instead of a list, so that a fresh list is made for the row and handled through
    // the base class.
    std::function<std::unique_ptr<CGameDataList>()> make;
    const CRuntimeClass* elementClass;
    int capacity;
    int lastIndex; // answered by the table
    // Fetches the same record straight from the store, as the value GetElement is compared with.
    std::function<CGameData*(int)> expected;
};

TEST_F(TypedListTest, EachListDrawsFromItsOwnTable)
{
    // The sizes fit together: 50 cities and 200 buildings make the 250 regional ids, and 850 field
    // units after them make the 1100 ids of the unit list.
    const ListCase cases[] = {
        {"fixed buildings", [] { return std::make_unique<CFixedBuildingList>(); }, RUNTIME_CLASS(CFixedBuildingData),
            17, 16, [](int i) -> CGameData* { return GetFixedBuildingByIndex(i); }},
        {"regional buildings", [] { return std::make_unique<CChiikiBuildingList>(); },
            RUNTIME_CLASS(CChiikiBuildingData), 250, 249,
            [](int i) -> CGameData* { return GetRegionalBuildingByMapId(i); }},
        {"buildings", [] { return std::make_unique<CBuildingList>(); }, RUNTIME_CLASS(CBuildingData), 200, 199,
            [](int i) -> CGameData* { return GetBuildingByIndex(i); }},
        {"cities", [] { return std::make_unique<CCityList>(); }, RUNTIME_CLASS(CCityData), 50, 49,
            [](int i) -> CGameData* { return GetCityByIndex(i); }},
        {"units", [] { return std::make_unique<CUnitList>(); }, RUNTIME_CLASS(CUnitData), 1100, 1099,
            [](int i) -> CGameData* { return GetMapObjectById(i); }},
        {"tactics", [] { return std::make_unique<CHeihouList>(); }, RUNTIME_CLASS(CHeihouData), 41, 40,
            [](int i) -> CGameData* { return GetHeihouByIndex(i); }},
        {"items", [] { return std::make_unique<CItemList>(); }, RUNTIME_CLASS(CItemData), 120, 119,
            [](int i) -> CGameData* { return GetItemByIndex(i); }},
        {"formations", [] { return std::make_unique<CJinkeiList>(); }, RUNTIME_CLASS(CJinkeiData), 28, 27,
            [](int i) -> CGameData* { return GetJinkeiByIndex(i); }},
        {"ranks", [] { return std::make_unique<CKanshakuList>(); }, RUNTIME_CLASS(CKanshakuData), 9, 8,
            [](int i) -> CGameData* { return GetKanshakuByIndex(i); }},
        {"state titles", [] { return std::make_unique<CKokugouList>(); }, RUNTIME_CLASS(CKokugouData), 20, 19,
            [](int i) -> CGameData* { return GetKokugouByIndex(i); }},
        {"official titles", [] { return std::make_unique<CShakuiList>(); }, RUNTIME_CLASS(CShakuiData), 77, 76,
            [](int i) -> CGameData* { return GetShakuiByIndex(i); }},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CGameDataList> list = c.make();
        EXPECT_EQ(list->GetElementClass(), c.elementClass);
        EXPECT_EQ(list->GetCapacity(), c.capacity);
        EXPECT_EQ(list->GetElement(0), c.expected(0));
        EXPECT_EQ(list->GetElement(c.lastIndex), c.expected(c.lastIndex));
        // The comparison above would also hold if both sides answered null, so the last element is
        // checked to exist.
        EXPECT_NE(list->GetElement(c.lastIndex), nullptr);
        EXPECT_EQ(list->GetElement(c.capacity), nullptr);
        EXPECT_EQ(list->GetElement(-1), nullptr);
    }
}

TEST_F(TypedListTest, FillingKeepsOnlyRecordsOfTheElementClass)
{
    // Giving the slots a state makes them live, so FillAll takes them in. Slot 849 is the last one
    // and has map id 250 + 849 = 1099, the end of the unit list's range.
    GetUnitByIndex(3)->SetState(CUnitData::kStateNormal);
    GetUnitByIndex(849)->SetState(CUnitData::kStateNormal);

    CCityList cities;
    const int cityCount = cities.FillAll();
    CBuildingList buildings;
    const int buildingCount = buildings.FillAll();
    CChiikiBuildingList regional;
    EXPECT_EQ(cityCount, kCityCount);
    EXPECT_EQ(regional.FillAll(), cityCount + buildingCount);
    for (CGameDataList::Position pos = cities.GetHeadPosition(); pos;)
        EXPECT_TRUE(CGameDataList::GetNext(pos)->IsKindOf(RUNTIME_CLASS(CCityData)));
    // A building shares the id space with the cities but is not a city, so the city list must not
    // accept it.
    EXPECT_FALSE(cities.IsElementKind(GetBuildingByIndex(0)));

    // The map-object space answers a facility's garrison for its id, so a
    // unit list holds the garrisons of the live facilities and the units.
    CUnitList units;
    // The 2 stands for units 3 and 849, the field units given a state above.
    EXPECT_EQ(units.FillAll(), cityCount + buildingCount + 2);
    // The list runs in order of map id, so the garrison of city 0 comes first and the last field
    // unit comes last.
    EXPECT_EQ(units.GetHead(), &GetCityByIndex(0)->GetGarrison());
    EXPECT_EQ(units.GetTail(), GetUnitByIndex(849));
    EXPECT_TRUE(units.Contains(GetUnitByIndex(3)));
    EXPECT_FALSE(units.Contains(GetUnitByIndex(4))) << "an empty unit slot";
    EXPECT_FALSE(units.IsElementKind(GetCityByIndex(0)));
}

} // namespace
