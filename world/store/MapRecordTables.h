// The fixed global tables of the map records: 850 units (map ids
// 250..1099), 200 buildings (50..249), 50 cities (0..49) and the 17
// fixed-building kinds. Every accessor answers null outside its range.
// InstallMapRecordTables makes them the store's map record source (the
// program does so at start).
#pragma once

#include "world/records/GameData.h"

class CBuildingData;
class CChiikiBuildingData;
class CCityData;
class CFixedBuildingData;
class CUnitData;
class IMapRecordTables;

CUnitData* GetUnitByIndex(int index); // 0..849
CBuildingData* GetBuildingByIndex(int index); // 0..199
CBuildingData* GetBuildingByMapId(MapObjectId id); // 50..249
CCityData* GetCityByIndex(int index); // 0..49
CCityData* GetCityByMapId(MapObjectId id); // 0..49
CFixedBuildingData* GetFixedBuildingByIndex(int index); // 0..16
// The first kind for an index outside the table.
CFixedBuildingData* GetFixedBuildingOrFirst(int index);

// The city or building with that map id (0..249) when it is valid; null
// otherwise.
CChiikiBuildingData* GetRegionalBuildingByMapId(MapObjectId id);
// Kind 5 a city, kind 4 a building, when valid; null otherwise.
CChiikiBuildingData* GetRegionalBuildingByTypedId(TypedGameDataId id);

// The world's own map record source, and its installation in the store.
IMapRecordTables& GetWorldMapRecordTables();
void InstallMapRecordTables();
// Clears every unit, building, city and kind and gives each its index.
void ResetMapRecordTables();
