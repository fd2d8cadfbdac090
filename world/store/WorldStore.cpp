/*
 * Keeps all world records in one block that is built on first access and never freed, and answers
 * lookups with pointers straight into it. Index lookups share one bounds check; map-id lookups
 * first subtract the start of the id's range, and typed-id lookups turn kind and index into a map
 * id. Map lookups can be diverted to an installed source, so they test for one before going
 * directly to the tables. Unit lookups by map id are further shortened by a directory that is
 * filled on first use and dropped whenever the source changes. Clearing and loading work on the
 * records in place.
 */
#include "world/store/WorldStore.h"

#include <cstdint>
#include <cstring>

#include "platform/dovaded/Dovaded.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/ChikeiData.h"
#include "world/records/ChronicleLog.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/KanshakuData.h"
#include "world/records/KokugouData.h"
#include "world/records/MapGeometry.h"
#include "world/records/MapObjectData.h"
#include "world/records/PersonData.h"
#include "world/records/SakuryakuData.h"
#include "world/records/ShakuiData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"

IMPLEMENT_DYNAMIC(WorldStoreHandle, CObject)

namespace {
// Every table of the world, in the order they are built.
struct WorldTables {
    // Persons get their index as soon as the tables are built. Fixed building kinds, cities,
    // buildings and units get theirs in ResetMapRecordTables.
    WorldTables()
    {
        for (int i = 0; i < kPersonCount; ++i)
            persons[i].SetIndex(i);
        // A plain char array has no initial value of its own, so without this an item text read
        // before the first write would be indeterminate.
        std::memset(userItemTexts, 0, sizeof userItemTexts);
    }

    WorldHeader header;
    CGameProgress progress;
    CBuildingData buildings[kBuildingCount];
    CCityData cities[kCityCount];
    CForceData forces[kForceCount];
    CItemData items[kItemCount];
    CPersonData persons[kPersonCount];
    CSquareData squares[kSquareCount];
    CUnitData units[kUnitCount];
    CAreaData areas[kAreaCount];
    CChikeiData terrains[kChikeiCount];
    CFixedBuildingData fixedBuildings[kFixedBuildingCount];
    CSakuryakuData stratagems[kSakuryakuCount];
    CHeihouData tactics[kHeihouCount];
    CKanshakuData ranks[kKanshakuCount];
    CShakuiData officialTitles[kShakuiCount];
    CKokugouData stateTitles[kKokugouCount];
    CJinkeiData formations[kJinkeiCount];
    CPersonData snapshot[kPersonCount];
    CChronicleLog chronicle;
    // One byte beyond each text, so that a text of the full 88 bytes still
    // ends inside its slot.
    char userItemTexts[kUserItemCount][kUserItemTextSize + 1];
};

// Built on first use, so that no global constructed earlier reaches an
// unbuilt table, and kept for the whole run: the records hold lists whose
// storage must not be torn down before them at program end.
WorldTables& Tables()
{
    // No record constructor may call an accessor of this store: it would enter this initialisation
    // again while it is still running, which is undefined behaviour.
    static WorldTables* tables = new WorldTables;
    return *tables;
}

// N is deduced from the array itself, so the bound follows the table's declared size and cannot be
// passed wrongly.
template <class T, int N> T* At(T (&table)[N], int index)
{
    return index >= 0 && index < N ? &table[index] : nullptr;
}

template <class T, int N> void ClearAll(T (&table)[N])
{
    for (T& record : table)
        record.Clear();
}

// A record's own Clear leaves its policy word alone; a world cleared for the
// next game must not keep the last game's policies and marks.
template <class T, int N> void ClearPolicyWords(T (&table)[N])
{
    for (T& record : table)
        record.SetSpareWord(0);
}

// Presents the world's tables through the interface a replacement source implements. It holds no
// state and passes on the null of the index accessors.
class WorldMapRecordTables : public IMapRecordTables {
public:
    CMapObjectData* GetCityRecord(int index) override { return GetCityByIndex(index); }
    CMapObjectData* GetBuildingRecord(int index) override { return GetBuildingByIndex(index); }
    CMapObjectData* GetUnitRecord(int index) override { return GetUnitByIndex(index); }
};

// Null means the world's own tables. Set it through SetMapRecordTables, which also drops the unit
// directory; changing it alone would leave GetMapUnitById answering from the old directory.
IMapRecordTables* g_mapRecords = nullptr;

IMapRecordTables& MapRecords()
{
    return g_mapRecords ? *g_mapRecords : GetWorldMapRecordTables();
}

bool IsUserItem(int n)
{
    return n >= kFirstUserItem && n < kFirstUserItem + kUserItemCount;
}
} // namespace

// --- accessors by index ----------------------------------------------------

CAreaData* GetAreaByIndex(int index)
{
    return At(Tables().areas, index);
}
CChikeiData* GetChikeiByIndex(int index)
{
    return At(Tables().terrains, index);
}
CFixedBuildingData* GetFixedBuildingByIndex(int index)
{
    return At(Tables().fixedBuildings, index);
}
CFixedBuildingData* GetFixedBuildingOrFirst(int index)
{
    // The fallback makes the result non-null for any index, so callers may dereference it without
    // a test. It may still be a cleared record.
    CFixedBuildingData* kind = GetFixedBuildingByIndex(index);
    return kind ? kind : &Tables().fixedBuildings[0];
}
CSakuryakuData* GetSakuryakuByIndex(int index)
{
    return At(Tables().stratagems, index);
}
CHeihouData* GetHeihouByIndex(int index)
{
    return At(Tables().tactics, index);
}
CKanshakuData* GetKanshakuByIndex(int index)
{
    return At(Tables().ranks, index);
}
CShakuiData* GetShakuiByIndex(int index)
{
    return At(Tables().officialTitles, index);
}
CKokugouData* GetKokugouByIndex(int index)
{
    return At(Tables().stateTitles, index);
}
CJinkeiData* GetJinkeiByIndex(int index)
{
    return At(Tables().formations, index);
}
CJinkeiData* GetJinkeiOrFirst(int index)
{
    CJinkeiData* formation = GetJinkeiByIndex(index);
    return formation ? formation : &Tables().formations[0];
}
CBuildingData* GetBuildingByIndex(int index)
{
    return At(Tables().buildings, index);
}
CBuildingData* GetBuildingByMapId(MapObjectId id)
{
    // Both ends must be tested before the subtraction: id 60 becomes building 10, while id 250
    // already belongs to unit 0 and gives null.
    return id >= kMapObjectFirstBuilding && id < kMapObjectFirstUnit ? GetBuildingByIndex(id - kMapObjectFirstBuilding)
                                                                     : nullptr;
}
CCityData* GetCityByIndex(int index)
{
    return At(Tables().cities, index);
}
CCityData* GetCityByMapId(MapObjectId id)
{
    // City ids start at 0, so the id is the table index, and the bounds check refuses 50 and
    // above.
    return GetCityByIndex(id);
}
CForceData* GetForceByIndex(int index)
{
    return At(Tables().forces, index);
}
CItemData* GetItemByIndex(int index)
{
    return At(Tables().items, index);
}
CPersonData* GetPersonByIndex(int index)
{
    return At(Tables().persons, index);
}
CPersonData* GetSnapshotPersonByIndex(int index)
{
    return At(Tables().snapshot, index);
}
CSquareData* GetSquareByIndex(int index)
{
    return At(Tables().squares, index);
}
CUnitData* GetUnitByIndex(int index)
{
    return At(Tables().units, index);
}

CSquareData* GetSquareAtXY(int x, int y)
{
    // The product is formed in 64 bits so that a wild y cannot overflow int before the range test.
    // An x beyond the row lands in a neighbouring one: on a map 200 wide, (200, 3) gives index
    // 800, the same square as (0, 4).
    const std::int64_t index = static_cast<std::int64_t>(y) * GetMapWidth() + x;
    return index >= 0 && index < kSquareCount ? &Tables().squares[index] : nullptr;
}

CSquareData* GetSquareAtPoint(POINT point)
{
    return GetSquareAtXY(point.x, point.y);
}

// --- map records by id -----------------------------------------------------

IMapRecordTables& GetWorldMapRecordTables()
{
    static WorldMapRecordTables source;
    return source;
}

void SetMapRecordTables(IMapRecordTables* tables)
{
    g_mapRecords = tables;
    // GetMapUnitById uses the directory whenever this pointer is set, so leaving it would bypass
    // the new source. With null, the next request goes through MapUnitFromSource again.
    worldstore::g_mapUnits = nullptr;
}

CUnitData* const* worldstore::g_mapUnits = nullptr;

// The slow path of GetMapUnitById. The id must already lie within the map-id range, as the inline
// caller ensures, because it indexes the directory unchecked.
CUnitData* worldstore::MapUnitFromSource(MapObjectId id)
{
    // With a source installed nothing is cached, so each request reaches the source.
    // GetMapObjectById takes its own source branch in this state and therefore does not call back
    // into here.
    if (g_mapRecords)
        return DynamicDowncast<CUnitData>(GetMapObjectById(id));
    // Static, because its address is published below and read long after this call returns.
    static CUnitData* directory[kMapObjectEnd];
    WorldTables& tables = Tables();
    // Cities and buildings are entered by their garrison unit, so every entry is a unit: id 10
    // leads to the garrison of city 10, id 60 to that of building 10, id 260 to unit 10.
    for (int i = 0; i < kCityCount; ++i)
        directory[kMapObjectFirstCity + i] = &tables.cities[i].GetGarrison();
    for (int i = 0; i < kBuildingCount; ++i)
        directory[kMapObjectFirstBuilding + i] = &tables.buildings[i].GetGarrison();
    for (int i = 0; i < kUnitCount; ++i)
        directory[kMapObjectFirstUnit + i] = &tables.units[i];
    // Published once all three ranges are filled; from then on the inline function answers without
    // coming here.
    g_mapUnits = directory;
    return directory[id];
}

void InstallMapRecordTables()
{
    SetMapRecordTables(nullptr);
}

CMapObjectData* GetMapRecordById(MapObjectId id)
{
    // This one test covers both paths below, so each subtraction stays within its own table.
    if (id < kMapObjectFirstCity || id >= kMapObjectEnd)
        return nullptr;
    // The whole-map searches ask here once for every map object: without a
    // test's own source the world's tables answer at once.
    if (!g_mapRecords) {
        WorldTables& tables = Tables();
        if (id < kMapObjectFirstBuilding)
            return At(tables.cities, id);
        if (id < kMapObjectFirstUnit)
            return At(tables.buildings, id - kMapObjectFirstBuilding);
        return At(tables.units, id - kMapObjectFirstUnit);
    }
    // A source is asked by table index, not by map id: id 250 arrives as GetUnitRecord(0).
    if (id < kMapObjectFirstBuilding)
        return MapRecords().GetCityRecord(id);
    if (id < kMapObjectFirstUnit)
        return MapRecords().GetBuildingRecord(id - kMapObjectFirstBuilding);
    return MapRecords().GetUnitRecord(id - kMapObjectFirstUnit);
}

// Differs from GetMapRecordById for cities and buildings: that one gives the facility itself, this
// one the unit holding its garrison.
CMapObjectData* GetMapObjectById(MapObjectId id)
{
    // The world's own map units all come from the one directory.
    if (!g_mapRecords)
        return GetMapUnitById(id);
    // The range check for this path happens inside this call, and a source may also answer null
    // for an id in range.
    CMapObjectData* record = GetMapRecordById(id);
    if (!record)
        return nullptr;
    return id < kMapObjectFirstUnit ? record->GetUnit() : record;
}

CMapObjectData* GetGameObjectByTypedId(TypedGameDataId id)
{
    const int index = GetTypedIdIndex(id);
    // The index is checked against its own kind before the range start is added. Otherwise a city
    // index of 60 would become map id 60 and silently name building 10, and unit index -1 would
    // become 249, the last building.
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
    // The kind decides here because the map id is no longer at hand; a unit is its own map unit,
    // while a facility hands over its garrison.
    return GetTypedIdKind(id) == kGameDataUnit ? record : record->GetUnit();
}

CChiikiBuildingData* GetRegionalBuildingByMapId(MapObjectId id)
{
    // Unit ids stop here, so past this test the id is either a city index or a building index plus
    // 50, and the tables can be indexed directly.
    if (id < kMapObjectFirstCity || id >= kMapObjectFirstUnit)
        return nullptr;
    if (!g_mapRecords) {
        // The world's own cities and buildings need no class test, and each
        // table's validity test is called on its own class, without a
        // virtual call.
        WorldTables& tables = Tables();
        if (id < kMapObjectFirstBuilding) {
            CCityData& city = tables.cities[id];
            return city.IsValid() ? &city : nullptr;
        }
        CBuildingData& building = tables.buildings[id - kMapObjectFirstBuilding];
        return building.IsValid() ? &building : nullptr;
    }
    // A source may hand back any kind of record, so its class has to be tested here.
    return DowncastGameObject<CChiikiBuildingData>(GetMapRecordById(id));
}

CChiikiBuildingData* GetRegionalBuildingByTypedId(TypedGameDataId id)
{
    // Any other kind, units included, gives null, and so does an index outside its own table,
    // which must not spill into the next id range.
    const int index = GetTypedIdIndex(id);
    switch (GetTypedIdKind(id)) {
    case kGameDataCity:
        return index >= 0 && index < kCityCount ? GetRegionalBuildingByMapId(kMapObjectFirstCity + index) : nullptr;
    case kGameDataBuilding:
        return index >= 0 && index < kBuildingCount ? GetRegionalBuildingByMapId(kMapObjectFirstBuilding + index)
                                                    : nullptr;
    default:
        return nullptr;
    }
}

// --- the world header and the single objects --------------------------------

void WorldHeader::Clear()
{
    // The constructor calls this too, since the force bytes and both texts have no initial values
    // of their own.
    formatStamp = 0;
    scenarioNumber = 0;
    scenarioKind = 0;
    headerByte = 0;
    startDayCount = 0;
    coalitionCounter = 0;
    // 255 marks a force byte as unset, which GetForceByte reports as -1; zero would read as a real
    // value.
    std::memset(forceBytes, 255, sizeof(forceBytes));
    std::memset(name, 0, sizeof(name));
    std::memset(description, 0, sizeof(description));
}

int WorldHeader::GetStartYear() const
{
    // The calendar has 360-day years counted from year 130. Day count 21,690 holds 60 whole years,
    // giving 190.
    return startDayCount / 360 + 130;
}

int WorldHeader::GetStartMonth() const
{
    // Months have 30 days and count from 1: day count 21,690 leaves 90 days after its whole years,
    // so the month is 4.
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
    // An unset byte and an index outside the table both come back as -1, so a caller cannot tell
    // them apart.
    return forceBytes[i] == 255 ? -1 : forceBytes[i];
}

void WorldHeader::SetScenarioName(const char* text)
{
    // Zeroing first supplies the terminator, because strncpy adds none when the text fills all 31
    // bytes. The text must not point into name itself, which is wiped before the copy.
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

CChiikiBuildingData* CurrentCommandFacility = nullptr;

CChronicleLog& GetChronicleLog()
{
    return Tables().chronicle;
}

// --- clearing --------------------------------------------------------------

void ClearRecordTables()
{
    WorldTables& t = Tables();
    // The records are emptied in place, so pointers to them remain usable but now see cleared
    // records. No index is assigned here.
    ClearAll(t.areas);
    ClearAll(t.buildings);
    ClearAll(t.terrains);
    ClearAll(t.cities);
    ClearAll(t.fixedBuildings);
    ClearAll(t.forces);
    ClearAll(t.tactics);
    ClearAll(t.items);
    ClearAll(t.ranks);
    ClearAll(t.persons);
    ClearAll(t.officialTitles);
    ClearAll(t.squares);
    ClearAll(t.units);
    ClearAll(t.stateTitles);
    ClearPolicyWords(t.forces);
    ClearPolicyWords(t.cities);
    ClearPolicyWords(t.buildings);
}

void ClearReferenceTables()
{
    WorldTables& t = Tables();
    ClearAll(t.tactics);
    ClearAll(t.formations);
    ClearAll(t.items);
    ClearAll(t.ranks);
    ClearAll(t.officialTitles);
    ClearAll(t.stateTitles);
    ClearAll(t.stratagems);
    ClearUserItemTexts();
}

void ResetMapRecordTables()
{
    WorldTables& t = Tables();
    for (int i = 0; i < kFixedBuildingCount; ++i) {
        t.fixedBuildings[i].Clear();
        // Set after Clear, so the record ends up with its table position whatever Clear does to
        // the index.
        t.fixedBuildings[i].SetIndex(i);
    }
    for (int i = 0; i < kCityCount; ++i) {
        t.cities[i].Clear();
        t.cities[i].SetIndex(i);
        // The garrison unit gets the facility's table index, not a map id. City 3, building 3 and
        // unit 3 therefore all carry index 3, and the index alone does not tell which one a unit
        // record stands for.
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

// --- user items ------------------------------------------------------------

CString GetUserItemText(int n)
{
    if (!IsUserItem(n))
        return CString();
    // Item 105 reads row 5. The string is read up to its terminator, which the spare byte of the
    // row guarantees even for a full-length text.
    return CString(Tables().userItemTexts[n - kFirstUserItem]);
}

void SetUserItemText(int n, const char* text)
{
    if (!IsUserItem(n))
        return;
    char* slot = Tables().userItemTexts[n - kFirstUserItem];
    // The whole row is zeroed, spare byte included, so a shorter text leaves no tail of the old
    // one. A null text thus empties the slot.
    std::memset(slot, 0, kUserItemTextSize + 1);
    // The length is capped before copying, so the text needs no terminator within its first 88
    // bytes, and the copy never reaches the spare byte.
    if (text)
        std::memcpy(slot, text, strnlen(text, kUserItemTextSize));
}

void ClearUserItemTexts()
{
    std::memset(Tables().userItemTexts, 0, sizeof Tables().userItemTexts);
}

void ReadUserItems(ByteCursor& cursor)
{
    // All blocks come from the one cursor, so the ascending order is the stored order and must not
    // change. Items 100 to 119 are the last entries of the item table, which lets n index it
    // directly.
    for (int n = kFirstUserItem; n < kFirstUserItem + kUserItemCount; ++n)
        Tables().items[n].ReadUserItemBlock(cursor, n);
}

// --- person snapshot -------------------------------------------------------

void SnapshotPersons()
{
    // Every slot is copied, valid or not, so a person who has since become invalid does not
    // survive from an earlier snapshot.
    WorldTables& t = Tables();
    for (int i = 0; i < kPersonCount; ++i)
        t.snapshot[i].CopyFrom(t.persons[i]);
}

CPersonData* FindSnapshotPersonByIndex(int n)
{
    // Compares the index each record carries, not its position, and skips invalid entries.
    // GetSnapshotPersonByIndex goes by position and does not test validity.
    for (CPersonData& person : Tables().snapshot)
        if (person.IsValid() && person.GetIndex() == n)
            return &person;
    return nullptr;
}
