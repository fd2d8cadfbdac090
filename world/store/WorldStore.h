// The world store: every world record lives in a fixed global table for the
// whole run and is reached through the bounds-checked accessors here, by
// table index, by map-object id or by typed id. An index outside a table
// answers null (or the first entry for the "OrFirst" accessors); no accessor
// fails loudly. A free slot is a record whose IsDormant holds or whose kind
// is 0. The finders, the whole-table passes and the invalidation of the map
// caches walk these tables in index order.
#pragma once

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win32/Types.h"
#include "world/records/GameData.h"

class ByteCursor;
class CAreaData;
class CBuildingData;
class CChiikiBuildingData;
class CChikeiData;
class CChronicleLog;
class CCityData;
class CFixedBuildingData;
class CForceData;
class CGameProgress;
class CHeihouData;
class CItemData;
class CJinkeiData;
class CKanshakuData;
class CKokugouData;
class CMapObjectData;
class CPersonData;
class CSakuryakuData;
class CShakuiData;
class CSquareData;
class CUnitData;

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

// Items 100..119 are the user items, each with an 88-byte text.
constexpr int kFirstUserItem = 100;
constexpr int kUserItemCount = 20;
constexpr int kUserItemTextSize = 88;
// Persons 800..849 are the slots for officers made during play; the
// officers born of guidance trainees carry the numbers 900..949.
constexpr int kFirstNewPerson = 800;
constexpr int kFirstNewOfficerNumber = 900;
constexpr int kLastNewOfficerNumber = 949;
// The scenario's own persons whose generic traits a new game may redraw.
constexpr int kScenarioPersonCount = 700;

// --- accessors by index (null outside the table) ---------------------------
CAreaData* GetAreaByIndex(int index); // 0..14
CChikeiData* GetChikeiByIndex(int index); // 0..16
CFixedBuildingData* GetFixedBuildingByIndex(int index); // 0..16
// The first kind for an index outside the table.
CFixedBuildingData* GetFixedBuildingOrFirst(int index);
CSakuryakuData* GetSakuryakuByIndex(int index); // 0..6
CHeihouData* GetHeihouByIndex(int index); // 0..40
CKanshakuData* GetKanshakuByIndex(int index); // 0..8
CShakuiData* GetShakuiByIndex(int index); // 0..76
CKokugouData* GetKokugouByIndex(int index); // 0..19
CJinkeiData* GetJinkeiByIndex(int index); // 0..27
// Formation 0 for an index outside the table.
CJinkeiData* GetJinkeiOrFirst(int index);
CBuildingData* GetBuildingByIndex(int index); // 0..199
CBuildingData* GetBuildingByMapId(MapObjectId id); // 50..249
CCityData* GetCityByIndex(int index); // 0..49
CCityData* GetCityByMapId(MapObjectId id); // 0..49
CForceData* GetForceByIndex(int index); // 0..49
CItemData* GetItemByIndex(int index); // 0..119
CPersonData* GetPersonByIndex(int index); // 0..849
CPersonData* GetSnapshotPersonByIndex(int index); // 0..849
CSquareData* GetSquareByIndex(int index); // 0..39,999
CUnitData* GetUnitByIndex(int index); // 0..849

// The square with index y x map width + x; x and y are not checked against
// the map's width and height, only the index against the table.
CSquareData* GetSquareAtXY(int x, int y);
CSquareData* GetSquareAtPoint(POINT point);

// --- map records by id -----------------------------------------------------
// 0-49 the city, 50-249 the building, 250-1099 the unit; null outside.
CMapObjectData* GetMapRecordById(MapObjectId id);
// The map unit of the object: a unit itself, for a city or building the
// unit that holds its garrison.
CMapObjectData* GetMapObjectById(MapObjectId id);
// The same object as a unit record: null where the source answers none or
// answers a record that is not a unit. The whole-map searches ask for every
// id, so the world's own records answer from a directory read inline.
inline CUnitData* GetMapUnitById(MapObjectId id);
// Kind 3 the unit, 4 the building, 5 the city, by the id's low 16 bits.
CMapObjectData* GetGameObjectByTypedId(TypedGameDataId id);
CMapObjectData* GetMapObjectByTypedId(TypedGameDataId id);
// The city or building with that map id (0..249) when it is valid; null
// otherwise.
CChiikiBuildingData* GetRegionalBuildingByMapId(MapObjectId id);
// Kind 5 a city, kind 4 a building, when valid; null otherwise.
CChiikiBuildingData* GetRegionalBuildingByTypedId(TypedGameDataId id);

// The map records answer from the world's own tables. A test may put a
// source of its own in their place; null puts the world's tables back.
class IMapRecordTables {
public:
    virtual ~IMapRecordTables() = default;
    virtual CMapObjectData* GetCityRecord(int index) = 0; // 0..49
    virtual CMapObjectData* GetBuildingRecord(int index) = 0; // 0..199
    virtual CMapObjectData* GetUnitRecord(int index) = 0; // 0..849
};
void SetMapRecordTables(IMapRecordTables* tables);
IMapRecordTables& GetWorldMapRecordTables();
// Puts the world's own tables back as the map record source.
void InstallMapRecordTables();

namespace worldstore {
// The world's map units by map id (their addresses never change), or null
// until first asked and while a test's source is installed.
extern CUnitData* const* g_mapUnits;
CUnitData* MapUnitFromSource(MapObjectId id);
} // namespace worldstore

inline CUnitData* GetMapUnitById(MapObjectId id)
{
    if (id < kMapObjectFirstCity || id >= kMapObjectEnd)
        return nullptr;
    return worldstore::g_mapUnits ? worldstore::g_mapUnits[id] : worldstore::MapUnitFromSource(id);
}

// --- the world header ------------------------------------------------------
struct WorldHeader {
    // The scenario kinds with rules of their own (the play mode): a tutorial,
    // whose scenario number is the tutorial's, and a trial-story stage, whose
    // scenario number is the stage's.
    static constexpr int kKindTutorial = 2;
    static constexpr int kKindTrialStory = 9;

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
// The one chronicle log of the player rulers.
CChronicleLog& GetChronicleLog();
// The facility on which the player last opened the command menu; the travel
// columns of forces, facilities, persons and units measure from it. The
// player's command turn sets it; null until then.
extern CChiikiBuildingData* CurrentCommandFacility;

// The document's handle on the store; it holds no state.
class WorldStoreHandle : public CObject {
    DECLARE_DYNAMIC(WorldStoreHandle)
};

// --- clearing --------------------------------------------------------------
// Calls Clear on every record of the tables the world clear empties, each
// table in index order: areas, buildings, terrains, cities, fixed building
// kinds, forces, tactics, items, ranks, persons, official titles, squares,
// units, state titles. Stratagems, formations and the person snapshot are
// left for the next scenario or save to overwrite. The policy words of the
// forces, cities and buildings go back to 0 (a scenario carries none).
void ClearRecordTables();
// Clears every element of the reference tables (tactics, formations, items,
// ranks, official titles, state titles, stratagems) and the user item texts.
void ClearReferenceTables();
// Clears every unit, building, city and kind and gives each its index.
void ResetMapRecordTables();

// --- user items ------------------------------------------------------------
// The 88-byte text of user item n (100..119); empty for any other n.
CString GetUserItemText(int n);
// Fills the text of user item n (100..119 only) with zeros and copies at most
// 88 bytes of text. A text of exactly 88 bytes keeps all of them: the store
// holds a terminator beyond them.
void SetUserItemText(int n, const char* text);
void ClearUserItemTexts();
// Reads the user-item blocks of items 100..119 in order.
void ReadUserItems(ByteCursor& cursor);

// --- person snapshot -------------------------------------------------------
// Copies every person into the snapshot entry of the same index.
void SnapshotPersons();
// The first valid snapshot person whose index is n; null when none.
CPersonData* FindSnapshotPersonByIndex(int n);

// --- finders and counters --------------------------------------------------
// The first dormant unit slot; null when none.
CUnitData* FindFreeUnitSlot();
// The first index 800..849 whose person is not valid; 850 when all are.
int FindFreeNewPersonIndex();
// Persons 800..849 that are not dormant.
int CountUsedNewPersonSlots();
// Valid persons 800..849 of that force.
int CountNewPersonsOfForce(const CForceData* force);
// The first valid person carrying person number n; null when none.
CPersonData* FindPersonByNumber(int n);
// The first of the numbers 900..949 no valid person carries; 949 when all
// are taken.
int FindFreeNewOfficerNumber();
// The first valid force holding state title n; null when none.
CForceData* FindForceByStateTitle(int n);
// True for the titles 4..8, which are never free, else whether a valid force
// holds title n.
bool IsStateTitleTaken(int n);
// The first dormant force slot without a state title; null when none.
CForceData* FindFreeForceSlot();
// The first main force holding state title n, among the valid forces, or
// among all slots when any is set; null when none.
CForceData* FindMainForceByStateTitle(int n, bool any);

// --- whole-table passes ----------------------------------------------------
// Each visits its table in index order, skips records that are not valid and
// runs the record's own rule.
// Every force replaces a missing ruler or commander.
void UpdateAllForceRulers();
// Every main force's friendship toward all 50 slots becomes 50.
void ResetAllFriendships();
// Every person not on standby, dead or an NPC keeps loyalty 0 for the force.
void ResetPersonsForceValue(const CForceData* force);
// Persons 0..699 redraw their generic traits.
void RandomizeScenarioPersons();
// Each unit joins its corps' unit list when the corps is valid, then chooses
// its leader without announcement.
void RebuildCorpsUnitLists();
// Every map object whose unit has members chooses its leader.
void UpdateAllCommanders(bool announce);
// Every unit whose base no longer belongs to its corps takes another one.
void RehomeStrayUnits();
// Every unit moves off a foreign facility it overlaps.
void RepositionAllUnits();
// The enemy-approach, retreat and pursuit passes of the execution phase.
void RunUnitPassA();
void RunUnitPassB();
void RunUnitPassC();
// When the record is valid, every map object drops its orders on it (a
// force: on anything of that force).
void NotifyAllMapObjects(CGameData* record);
// Every map object except the given record drops its orders on the typed id
// value (detaching from it when flag is set); a value of -1 makes each check
// that its order still holds.
void BroadcastToOtherMapObjects(int value, CGameData* record, int flag);
// Clears the facility mark of every square, then every valid regional
// building rebuilds its influence squares.
void RefreshAllTerritorySquares();

// --- map caches ------------------------------------------------------------
// The shared adjacency tables and the per-force frontier caches, installed
// by the map searches, and the computer player's region shares.
class IMapCaches {
public:
    virtual ~IMapCaches() = default;
    // The force and corps adjacency tables only.
    virtual void MarkForceAdjacencyStale() = 0;
    virtual void MarkAllAdjacencyStale() = 0;
    virtual void MarkAllFrontiersDirty() = 0;
    // The frontier of the force's main force.
    virtual void MarkForceFrontierDirty(const CForceData* force) = 0;
};
void SetMapCaches(IMapCaches* caches);
using RegionShareUpdater = void (*)();
void SetRegionShareUpdater(RegionShareUpdater updater);

// Marks the force and corps adjacency tables stale, then the frontier cache
// of the force dirty, or every frontier cache when the force is not valid.
void InvalidateFrontierCaches(const CForceData* force);
// Marks every adjacency table stale and every frontier cache dirty, then has
// the computer player recompute the region shares.
void InvalidateAllMapCaches();
