/*
 * Owns the fixed arrays of map records and finds a record by index, by map id or by typed id,
 * giving null for a number outside its table. Tables() builds the storage on first use, and the
 * lookups by index all pass through At. InstallMapRecordTables offers the city, building and unit
 * tables to other code through an interface, and ResetMapRecordTables empties the records in
 * place, so pointers to them stay valid.
 */
#include "world/store/MapRecordTables.h"

#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {
struct MapTables {
    CFixedBuildingData kinds[kFixedBuildingCount];
    CCityData cities[kCityCount];
    CBuildingData buildings[kBuildingCount];
    CUnitData units[kUnitCount];
};

// Made on first use, so that no global constructed earlier reaches an
// unbuilt table.
MapTables& Tables()
{
    // Never deleted, so destructors of other globals can still reach the records at exit.
    static MapTables* tables = new MapTables; // lives for the whole run
    return *tables;
}

// N is deduced from the array itself, so the bound cannot drift from the table's real size.
template <class T, int N> T* At(T (&table)[N], int index)
{
    return index >= 0 && index < N ? &table[index] : nullptr;
}

class WorldMapRecordTables : public IMapRecordTables {
public:
    CMapObjectData* GetCityRecord(int index) override { return GetCityByIndex(index); }
    CMapObjectData* GetBuildingRecord(int index) override { return GetBuildingByIndex(index); }
    CMapObjectData* GetUnitRecord(int index) override { return GetUnitByIndex(index); }
};
} // namespace

CUnitData* GetUnitByIndex(int index)
{
    return At(Tables().units, index);
}
CBuildingData* GetBuildingByIndex(int index)
{
    return At(Tables().buildings, index);
}
CBuildingData* GetBuildingByMapId(MapObjectId id)
{
    // Building ids end where unit ids begin; the first building id gives index 0.
    return id >= kMapObjectFirstBuilding && id < kMapObjectFirstUnit ? GetBuildingByIndex(id - kMapObjectFirstBuilding)
                                                                     : nullptr;
}
CCityData* GetCityByIndex(int index)
{
    return At(Tables().cities, index);
}
CCityData* GetCityByMapId(MapObjectId id)
{
    // The id serves directly as the city index, with no base taken off.
    return GetCityByIndex(id);
}
CFixedBuildingData* GetFixedBuildingByIndex(int index)
{
    return At(Tables().kinds, index);
}
CFixedBuildingData* GetFixedBuildingOrFirst(int index)
{
    CFixedBuildingData* kind = GetFixedBuildingByIndex(index);
    // Never null: an index such as -1 gives kind 0.
    return kind ? kind : &Tables().kinds[0];
}

CChiikiBuildingData* GetRegionalBuildingByMapId(MapObjectId id)
{
    // One range test covers both cities and buildings, while unit ids are refused.
    if (id < kMapObjectFirstCity || id >= kMapObjectFirstUnit)
        return nullptr;
    return DowncastGameObject<CChiikiBuildingData>(GetMapRecordById(id));
}

CChiikiBuildingData* GetRegionalBuildingByTypedId(TypedGameDataId id)
{
    const int index = GetTypedIdIndex(id);
    switch (GetTypedIdKind(id)) {
    case kGameDataCity:
        // The index is checked before the base is added; otherwise one too large could turn into
        // the map id of another kind of object.
        return index >= 0 && index < kCityCount ? GetRegionalBuildingByMapId(kMapObjectFirstCity + index) : nullptr;
    case kGameDataBuilding:
        return index >= 0 && index < kBuildingCount ? GetRegionalBuildingByMapId(kMapObjectFirstBuilding + index)
                                                    : nullptr;
    default:
        return nullptr;
    }
}

IMapRecordTables& GetWorldMapRecordTables()
{
    static WorldMapRecordTables source;
    return source;
}

void InstallMapRecordTables()
{
    SetMapRecordTables(&GetWorldMapRecordTables());
}

void ResetMapRecordTables()
{
    MapTables& t = Tables();
    for (int i = 0; i < kFixedBuildingCount; ++i) {
        // Clear comes before SetIndex, so each record ends up with its own slot number whatever
        // Clear does to it.
        t.kinds[i].Clear();
        t.kinds[i].SetIndex(i);
    }
    for (int i = 0; i < kCityCount; ++i) {
        t.cities[i].Clear();
        t.cities[i].SetIndex(i);
        // The garrison inside a city or building carries the same index as its owner and is
        // numbered separately.
        t.cities[i].GetGarrison().SetIndex(i);
    }
    for (int i = 0; i < kBuildingCount; ++i) {
        t.buildings[i].Clear();
        t.buildings[i].SetIndex(i);
        t.buildings[i].GetGarrison().SetIndex(i);
    }
    for (int i = 0; i < kUnitCount; ++i) {
        t.units[i].Clear();
        t.units[i].SetIndex(i);
    }
}
