// The map's own copy of every map object: one display record per city or
// facility (250) and one per unit (850), holding what the map pictures, flags,
// plates and unit figures show. The animation records of the execution phase
// capture a snapshot of a world object, compare it with its display record to
// learn what changed, play the change and then apply the snapshot, so that the
// map shows each change when its animation plays. A unit record also keeps a
// target position towards which its pictures travel during a move phase.
#pragma once

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

class CChiikiBuildingData;
class CGameData;
class CUnitData;

// Display kinds: they extend the record kinds for display records only, and
// are also the keys of the map pictures that belong to the records.
constexpr int kDisplayKindBuilding = 22;
constexpr int kDisplayKindUnit = 23;
constexpr int kDisplayBuildingCount = 250;
constexpr int kDisplayUnitCount = 850;

// Display flag bits.
enum : DWORD {
    kDisplayShown = 0x01, // the record shows an object
    kDisplayBusy = 0x02, // the object is engaged: not moved by the view, state 1 reads 2
    kDisplayCandidate = 0x04, // marked while a target is chosen
    kDisplayDimmed = 0x08,
    kDisplayPlayerForce = 0x10,
};

// Kind 22 with the id below 250, else kind 23 with id - 250.
DWORD GetDisplayTypedId(int mapObjectId);

// (height of the square under the pixel, flat pick, - 1) x 10; 0 off the map.
int GetElevationLift(int px, int py);
// The point moved up by the lift under it.
POINT RaiseByGround(POINT point);
// from for k < 0, to for k >= n, else from + (to - from) x k / n per axis.
POINT InterpolatePoint(POINT from, POINT to, int k, int n);
// Figure kinds 16, 17 -> 0, 18 -> 1, 19 -> 2, else -1: the water variant of
// splash and wave pictures.
int GetDisplayLayer(int value);

// The move phase of the main map view (1..10 while units travel). The view
// installs itself while it exists; without it records stand at their
// positions.
class IMapMovePhase {
public:
    virtual ~IMapMovePhase() = default;
    virtual int GetMovePhase() const = 0;
};
// Answers the one it replaces.
IMapMovePhase* SetMapMovePhase(IMapMovePhase* source);

// The unit tests the figures read that the unit records do not answer
// themselves. Uninstalled, every test is false, the stand mark 0 and the
// emblem -1.
class IUnitDisplayTests {
public:
    virtual ~IUnitDisplayTests() = default;
    virtual bool IsLinkedUnit(CUnitData& unit) = 0;
    // 1 when the unit's linked object is valid and it stands with it.
    virtual int GetStandMark(CUnitData& unit) = 0;
    virtual bool IsShipUnit(CUnitData& unit) = 0;
    virtual bool IsSingleFigure(CUnitData& unit) = 0;
    // The person value the map shows on the unit's flag, -1 for none.
    virtual int GetLeaderMapValue(CUnitData& unit) = 0;
};
IUnitDisplayTests* SetUnitDisplayTests(IUnitDisplayTests* tests);

// --- pictures of facilities ----------------------------------------------------
// Damage level of a fixed-building index at a durability: four levels (below
// 20, 40, 60 % of the kind's maximum) for facility types 0, 2, 4, 6, 8, 9
// and 10, three (below 20, 60 %) for the others.
int GetBuildingDamageLevel(int index, int durability);
// The facility picture frame; -1 outside 0..16.
int GetBuildingFrame(int index, BOOL underConstruction, int durability, int cityValueC);
int GetBuildingSmallFrame(int index, int cityValueC);
// max(a, b): below 301 -> 0, below 601 -> 1, else 2.
int GetSizeClass(int a, int b);

// --- snapshots -------------------------------------------------------------------
struct MapDisplayCommon {
    int object = 0;
    int x = 0, y = 0;
    int troops = 0;
    int percentage = 0;
    int colour = 0;
    int emblem = 0;
    DWORD flags = 0;
    char familyName[5] = {};
    char givenName[7] = {};
    int state = 0;
    int value = 0;
    char label[12] = {};
};

struct MapBuildingSnapshot : MapDisplayCommon {
    WORD durability = 0;
    WORD maxDurability = 0;
    int cityValueA = 0, cityValueB = 0, cityValueC = 0;
    BOOL underConstruction = FALSE;
    int fixedBuilding = -1;
    char facilityName[7] = {};
    int officers = 0;
    RECT rect {0, 0, 0, 0};
};

struct MapUnitSnapshot : MapDisplayCommon {
    int width = 0;
    int facing = 0;
    int formation = 0;
    DWORD unitFlags = 0;
    int groupMarks[5] = {};
    int figureKinds[5] = {};
    char caption[12] = {};
};

// 0 (the snapshot untouched) unless the facility and its kind are valid.
int CaptureBuildingSnapshot(CChiikiBuildingData* facility, MapBuildingSnapshot& snapshot);
// 0 unless the unit is valid and not stationed.
int CaptureUnitSnapshot(CUnitData* unit, MapUnitSnapshot& snapshot);
// The five figure kinds of the unit (-1 for unused groups).
void GetUnitFigureKinds(CUnitData& unit, int kinds[5]);
// Figure kind of a formation index 0..27; 0 outside.
int GetFormationFigureKind(int formation);

// --- display records -------------------------------------------------------------
class CVornMapData : public CObject {
    DECLARE_DYNAMIC(CVornMapData)
public:
    CVornMapData() { CVornMapData::Clear(); }
    ~CVornMapData() override = default;

    virtual void Clear();
    virtual int GetKind() const { return 0; }
    virtual POINT GetPos() const;
    virtual POINT GetPixelPos() const;
    virtual CGameData* GetWorldObject() const { return nullptr; }
    virtual void GetNameText(CString& text) const;
    // The base: the lifted pixel position and depth 0; answers 1.
    virtual int GetAnchor(POINT& point, int& depth, int argument) const;
    virtual int IsMovable() const { return 0; }

    DWORD GetTypedId() const;
    void Set(int object, int x, int y, int troops, int percentage, int colour, int emblem, DWORD flags,
        const char* familyName, const char* givenName, int state, int value, const char* label);
    DWORD TestFlags(DWORD mask) const { return m_flags & mask; }
    // Sets (on) or clears the bits; answers the new word.
    DWORD SetFlags(DWORD bits, BOOL on);
    int GetEffectiveState() const;
    // States -1..8 give -1, -1, -1, -1, 0, 1, 2, 3, 4, 0; others -1.
    int GetStatePicture() const;
    int GetPhase() const;
    POINT GetAnchorPoint(int argument) const;
    POINT GetPolePoint() const;
    POINT GetFlagCentre() const;

    int m_object;
    int m_x, m_y;
    int m_troops;
    int m_percentage;
    int m_colour;
    int m_emblem;
    DWORD m_flags;
    char m_familyName[5];
    char m_givenName[7];
    int m_state;
    int m_value;
    char m_label[12];

protected:
    void ApplyCommon(const MapDisplayCommon& snapshot);
};

class CVornMapBuildingData : public CVornMapData {
    DECLARE_DYNAMIC(CVornMapBuildingData)
public:
    CVornMapBuildingData() { CVornMapBuildingData::Clear(); }

    void Clear() override;
    int GetKind() const override { return kDisplayKindBuilding; }
    CGameData* GetWorldObject() const override;
    void GetNameText(CString& text) const override;

    void Update(CChiikiBuildingData* facility);
    void Apply(const MapBuildingSnapshot& snapshot);
    DWORD Compare(const MapBuildingSnapshot& snapshot) const;

    int GetFrame() const;
    // The largest and smallest depth offset among the parts of the frame's
    // facility picture set, and 0.
    int GetMaxPartDepth() const;
    int GetMinPartDepth() const;
    int GetDamageLevel() const;
    int GetSizeClass() const;
    void GetKindText(CString& text) const;
    // 22 for fixed-building indexes 10..16, else 21.
    int GetEffectKind() const;
    BOOL IsWardCity() const;
    BOOL IsMerchantCity() const;
    int GetTrainingKind() const;

    DWORD m_buildingFlags; // bit 0 under construction
    int m_durability;
    int m_maxDurability;
    int m_cityValueA, m_cityValueB;
    int m_cityValueC;
    int m_fixedBuilding;
    char m_facilityName[7];
    RECT m_rect;
    int m_officers;
};

class CVornMapUnitData : public CVornMapData {
    DECLARE_DYNAMIC(CVornMapUnitData)
public:
    CVornMapUnitData() { CVornMapUnitData::Clear(); }

    void Clear() override;
    int GetKind() const override { return kDisplayKindUnit; }
    POINT GetPos() const override;
    POINT GetPixelPos() const override;
    CGameData* GetWorldObject() const override;
    void GetNameText(CString& text) const override;
    int GetAnchor(POINT& point, int& depth, int argument) const override;
    int IsMovable() const override { return 1; }

    void Update(CUnitData* unit);
    void Apply(const MapUnitSnapshot& snapshot);
    DWORD Compare(const MapUnitSnapshot& snapshot) const;
    int SetFigureGroups(const int kinds[5], int width);
    int FaceToward(POINT point);
    int GetLoopingEffect() const;
    void SetGroupMark(int value, int group);
    POINT GetTargetPixelPos() const;
    // Shown, not busy, and the position differs from the target.
    bool IsMoving() const;

    DWORD m_unitFlags;
    int m_width;
    int m_facing;
    int m_formation;
    int m_groupMarks[5];
    int m_figureKinds[5];
    char m_caption[12];
    int m_targetX, m_targetY;
};

// What the display records read of the map sprites' layout tables, which the
// map sprites install: the flag anchor of a unit figure kind and direction
// (adds the anchor to x, y and depth; false for a kind outside 0..19 or a
// direction outside 0..7), and the depth range of the parts of a facility
// picture set (false for a set without parts or outside 0..90).
class IMapLayoutTables {
public:
    virtual ~IMapLayoutTables() = default;
    virtual bool GetUnitFlagAnchor(int& x, int& y, int& depth, int kind, int direction, int alternate) = 0;
    virtual bool GetFacilityPartDepths(int set, int& smallest, int& largest) = 0;
};
IMapLayoutTables* SetMapLayoutTables(IMapLayoutTables* tables);

class CVornMapDisplayTable {
public:
    CVornMapDisplayTable() = default;
    virtual ~CVornMapDisplayTable() = default;
    CVornMapDisplayTable(const CVornMapDisplayTable&) = delete;
    CVornMapDisplayTable& operator=(const CVornMapDisplayTable&) = delete;

    CVornMapBuildingData* GetBuildingSlot(int mapObjectId) { return &m_buildings[mapObjectId]; }
    CVornMapUnitData* GetUnitSlot(int unitIndex) { return &m_units[unitIndex]; }
    CVornMapData* GetSlotByMapId(int mapObjectId);

    void RefreshAll();
    void CommitUnitMoves();
    void ClearMoveFlags();

private:
    CVornMapBuildingData m_buildings[kDisplayBuildingCount];
    CVornMapUnitData m_units[kDisplayUnitCount];
};

// The one table of the program.
CVornMapDisplayTable& GetMapDisplayTable();
