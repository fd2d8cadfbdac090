#include "world/store/WorldStore.h"

#include <cstdint>
#include <cstring>

#include "platform/dovaded/Dovaded.h"
#include "world/records/AreaData.h"
#include "world/records/ChikeiData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/MapGeometry.h"
#include "world/records/MapObjectData.h"
#include "world/records/SquareData.h"

namespace {
// The tables exist for the whole run; each is made on first use so that the
// order of construction of globals cannot reach an unbuilt table.
struct WorldTables {
    WorldHeader header;
    CGameProgress progress;
    CForceData forces[kForceCount];
    CSquareData squares[kSquareCount];
    CAreaData areas[kAreaCount];
    CChikeiData terrains[kChikeiCount];
};

WorldTables& Tables()
{
    static WorldTables tables;
    return tables;
}

IMapRecordTables* g_mapRecords = nullptr;

template <class T, int N> T* At(T (&table)[N], int index)
{
    return index >= 0 && index < N ? &table[index] : nullptr;
}
} // namespace

CAreaData* GetAreaByIndex(int index)
{
    return At(Tables().areas, index);
}
CChikeiData* GetChikeiByIndex(int index)
{
    return At(Tables().terrains, index);
}
CSquareData* GetSquareByIndex(int index)
{
    return At(Tables().squares, index);
}
CForceData* GetForceByIndex(int index)
{
    return At(Tables().forces, index);
}

CSquareData* GetSquareAtXY(int x, int y)
{
    const std::int64_t index = static_cast<std::int64_t>(y) * GetMapWidth() + x;
    if (index < 0 || index >= kSquareCount)
        return nullptr;
    return GetSquareByIndex(static_cast<int>(index));
}

CSquareData* GetSquareAtPoint(POINT point)
{
    return GetSquareAtXY(point.x, point.y);
}

void SetMapRecordTables(IMapRecordTables* tables)
{
    g_mapRecords = tables;
}

CMapObjectData* GetMapRecordById(MapObjectId id)
{
    if (!g_mapRecords || id < kMapObjectFirstCity || id >= kMapObjectEnd)
        return nullptr;
    if (id < kMapObjectFirstBuilding)
        return g_mapRecords->GetCityRecord(id);
    if (id < kMapObjectFirstUnit)
        return g_mapRecords->GetBuildingRecord(id - kMapObjectFirstBuilding);
    return g_mapRecords->GetUnitRecord(id - kMapObjectFirstUnit);
}

CMapObjectData* GetMapObjectById(MapObjectId id)
{
    CMapObjectData* record = GetMapRecordById(id);
    if (!record)
        return nullptr;
    return id < kMapObjectFirstUnit ? record->GetUnit() : record;
}

CMapObjectData* GetGameObjectByTypedId(TypedGameDataId id)
{
    const int index = GetTypedIdIndex(id);
    switch (GetTypedIdKind(id)) {
    case kGameDataUnit:
        return index >= 0 && index < kUnitCount ? GetMapRecordById(kMapObjectFirstUnit + index) : nullptr;
    case kGameDataBuilding:
        return index >= 0 && index < kBuildingCount ? GetMapRecordById(kMapObjectFirstBuilding + index) : nullptr;
    case kGameDataCity:
        return index >= 0 && index < kCityCount ? GetMapRecordById(kMapObjectFirstCity + index) : nullptr;
    default:
        return nullptr;
    }
}

CMapObjectData* GetMapObjectByTypedId(TypedGameDataId id)
{
    CMapObjectData* record = GetGameObjectByTypedId(id);
    if (!record)
        return nullptr;
    return GetTypedIdKind(id) == kGameDataUnit ? record : record->GetUnit();
}

void WorldHeader::Clear()
{
    formatStamp = 0;
    scenarioNumber = 0;
    scenarioKind = 0;
    headerByte = 0;
    startDayCount = 0;
    coalitionCounter = 0;
    std::memset(forceBytes, 255, sizeof(forceBytes));
    std::memset(name, 0, sizeof(name));
    std::memset(description, 0, sizeof(description));
}

int WorldHeader::GetStartYear() const
{
    return startDayCount / 360 + 130;
}

int WorldHeader::GetStartMonth() const
{
    return (startDayCount % 360) / 30 + 1;
}

void WorldHeader::LowerCoalitionCounter(int n)
{
    coalitionCounter = limsub(coalitionCounter, n);
}

int WorldHeader::GetForceByte(int i) const
{
    if (i < 0 || i >= kForceCount)
        return -1;
    return forceBytes[i] == 255 ? -1 : forceBytes[i];
}

void WorldHeader::SetScenarioName(const char* text)
{
    std::memset(name, 0, sizeof(name));
    if (text)
        std::strncpy(name, text, sizeof(name) - 1);
}

WorldHeader& GetWorldHeader()
{
    return Tables().header;
}

CGameProgress& GetGameProgress()
{
    return Tables().progress;
}
