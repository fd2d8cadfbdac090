// The world store: every world record lives in a fixed global table for the
// whole run and is reached through the bounds-checked accessors here, by
// table index, by map-object id or by typed id. An index outside a table
// answers null; no accessor fails loudly.
//
// The record families join the store as their records are built: the map
// records (cities, buildings, units) are reached through an installed table
// source until their tables live here.
#pragma once

#include "platform/win32/Types.h"
#include "world/records/GameData.h"

class CAreaData;
class CChikeiData;
class CSquareData;
class CForceData;
class CMapObjectData;
class CGameProgress;

// Table sizes.
constexpr int kAreaCount = 15;
constexpr int kChikeiCount = 17;
constexpr int kFixedBuildingCount = 17;
constexpr int kSakuryakuCount = 7;
constexpr int kHeihouCount = 41;
constexpr int kKanshakuCount = 9;
constexpr int kShakuiCount = 77;
constexpr int kKokugouCount = 20;
constexpr int kJinkeiCount = 28;
constexpr int kBuildingCount = 200;
constexpr int kCityCount = 50;
constexpr int kForceCount = 50;
constexpr int kItemCount = 120;
constexpr int kPersonCount = 850;
constexpr int kSquareCount = 40000;
constexpr int kUnitCount = 850;
constexpr int kRegisteredPersonCount = 100;
constexpr int kTraineeCount = 8;
constexpr int kGeneratedBiographyCount = 50;

// --- accessors by index (null outside the table) ---------------------------
CAreaData* GetAreaByIndex(int index);
CChikeiData* GetChikeiByIndex(int index);
CSquareData* GetSquareByIndex(int index);
CForceData* GetForceByIndex(int index);

// The square with index y x map width + x; x and y are not checked against
// the map's width and height, only the index against the table.
CSquareData* GetSquareAtXY(int x, int y);
CSquareData* GetSquareAtPoint(POINT point);

// --- map records -----------------------------------------------------------
// Until cities, buildings and units have their tables here, a source answers
// their records by table index (null for none).
class IMapRecordTables {
public:
    virtual ~IMapRecordTables() = default;
    virtual CMapObjectData* GetCityRecord(int index) = 0; // 0..49
    virtual CMapObjectData* GetBuildingRecord(int index) = 0; // 0..199
    virtual CMapObjectData* GetUnitRecord(int index) = 0; // 0..849
};
void SetMapRecordTables(IMapRecordTables* tables);

// 0-49 the city, 50-249 the building, 250-1099 the unit; null outside.
CMapObjectData* GetMapRecordById(MapObjectId id);
// The map unit of the object: a unit itself, for a city or building the
// unit that holds its garrison.
CMapObjectData* GetMapObjectById(MapObjectId id);
// Kind 3 the unit, 4 the building, 5 the city, by the id's low 16 bits.
CMapObjectData* GetGameObjectByTypedId(TypedGameDataId id);
CMapObjectData* GetMapObjectByTypedId(TypedGameDataId id);

// --- the world header ------------------------------------------------------
struct WorldHeader {
    DWORD formatStamp = 0;
    int scenarioNumber = 0;
    int scenarioKind = 0; // 0..15
    BYTE headerByte = 0;
    int startDayCount = 0;
    int coalitionCounter = 0; // 0 while no coalition runs
    BYTE forceBytes[kForceCount];
    char name[32];
    char description[416];

    WorldHeader() { Clear(); }
    // Every number 0, the force bytes 255, both texts empty.
    void Clear();
    int GetStartYear() const;
    int GetStartMonth() const;
    void LowerCoalitionCounter(int n);
    // Force byte i with 255 read as -1; -1 outside 0..49.
    int GetForceByte(int i) const;
    // Empties the name and copies at most 31 bytes of the text.
    void SetScenarioName(const char* text);
};

WorldHeader& GetWorldHeader();

// The one progress object of the game.
CGameProgress& GetGameProgress();
