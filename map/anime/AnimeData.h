// Animation records: one step each of the story the main map tells while
// its queue plays (AnimeQueue.h). Game logic fills a record when it decides
// the matter; the record applies it to the map's display copy when its turn
// comes, starts its effects through the map's object manager, plays its
// sounds, updates the main panel or opens a scene. Records never change
// world records and keep ids, snapshots and copied texts only, because they
// play after the world has moved on.
//
// Records live in the animation arena: their operator new takes arena
// memory and their operator delete gives nothing back, so disposing of a
// record runs its destructor only.
//
// This file holds the family's base and the records that act on the map;
// AnimeStoryData.h the records that tell the story in words or hand it to a
// scene.
#pragma once

#include <cstddef>

#include "map/display/MapDisplayData.h"
#include "platform/mfc/Object.h"
#include "platform/win32/Types.h"

class CGameData;
class CMapVOManager;
class CVornMapDisplayTable;

// Kinds, stored by each record's constructor; the battle scene shows the
// records of kind 0 of its sub-list.
enum AnimeKind : int {
    kAnimeKindMessage = 0,
    kAnimeKindIdou = 1,
    kAnimeKindIkki = 2,
    kAnimeKindKougeki = 3,
    kAnimeKindKousaku = 4,
    kAnimeKindHakai = 5,
    kAnimeKindZoomIn = 6,
    kAnimeKindBuilding = 7,
    kAnimeKindUnit = 8,
    kAnimeKindHideUnit = 9,
    kAnimeKindNotify = 10,
    kAnimeKindLog = 12,
    kAnimeKindMapMessage = 13,
    kAnimeKindMission = 14,
    kAnimeKindPoint = 15,
    kAnimeKindMapHeihouEffect = 16,
    kAnimeKindMapDamage = 17,
    kAnimeKindMeireiDemo = 17, // shares the number
    kAnimeKindUnitEncounter = 19,
    kAnimeKindDynamicEffect = 20,
    kAnimeKindHideBuilding = 21,
    kAnimeKindRakusekiKougeki = 22,
};

// Sound effects the records play.
constexpr int kEffectFacilityDamagedLarge = 25; // facility kind value 10 or more
constexpr int kEffectFacilityDamaged = 24;
constexpr int kEffectWorkDone = 23;
constexpr int kEffectStoneThrow = 70;
constexpr int kEffectSiegeMissile = 72;
constexpr int kEffectFirstHit = 64; // 64..66
constexpr int kMapEffectFade = 6;

class CAnimeData : public CObject {
    DECLARE_DYNAMIC(CAnimeData)
public:
    // Arena memory (AllocAnimeRecord): null when the arena is full, and the
    // record is then not made.
    static void* operator new(size_t size) noexcept;
    // Arena memory comes back only with the arena's reset.
    static void operator delete(void*) noexcept { }

    ~CAnimeData() override = default;
    CAnimeData(const CAnimeData&) = delete;
    CAnimeData& operator=(const CAnimeData&) = delete;

    // Plays the record on the map display; answers an AnimeResult. The base
    // does nothing.
    virtual int Execute(CVornMapDisplayTable& table, CMapVOManager& manager);
    // Runs the record's destructor: its own resources go, its arena memory
    // stays until the reset.
    virtual void Dispose();

    int GetKind() const { return m_kind; }

protected:
    explicit CAnimeData(int kind)
        : m_kind(kind)
    {
    }

    int m_kind;
};

// The display record of a map object id, null outside 0..1099.
CVornMapData* GetDisplayRecord(CVornMapDisplayTable& table, int mapObjectId);
// The unit display record of a unit index, null outside 0..849.
CVornMapUnitData* GetUnitDisplayRecord(CVornMapDisplayTable& table, int unitIndex);
// The map object id of a valid map object (city, facility or unit), else -1.
int GetAnimeObjectId(CGameData* object);

// A record about one or two map objects.
class CAnimeExecuteData : public CAnimeData {
    DECLARE_DYNAMIC(CAnimeExecuteData)
public:
    // Each object stored as its map object id when it is a valid map object,
    // else -1; answers 1.
    int SetObjects(CGameData* subject, CGameData* second);
    // The value, then the objects.
    int SetObjectsAndValue(CGameData* subject, CGameData* second, int value);
    // The objects, then the effect number; false when it is -1.
    int SetObjectsAndEffect(CGameData* subject, CGameData* second, int effect);
    // The display record of object 0 (the subject) or 1 (the second).
    CVornMapData* GetObjectDisplay(CVornMapDisplayTable& table, int n) const;

    int GetSubject() const { return m_subject; }
    int GetSecond() const { return m_second; }
    int GetValue() const { return m_value; }

protected:
    CAnimeExecuteData(int kind, int value)
        : CAnimeData(kind)
        , m_value(value)
    {
    }

    int m_subject = -1;
    int m_second = -1;
    // The one number of the records that carry one: attack or work kind,
    // effect or demonstration number.
    int m_value;
};

class CAnimeHideBuildingData : public CAnimeExecuteData {
    DECLARE_DYNAMIC(CAnimeHideBuildingData)
public:
    CAnimeHideBuildingData()
        : CAnimeExecuteData(kAnimeKindHideBuilding, 0)
    {
    }
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;
};

class CAnimeHideUnitData : public CAnimeExecuteData {
    DECLARE_DYNAMIC(CAnimeHideUnitData)
public:
    CAnimeHideUnitData()
        : CAnimeExecuteData(kAnimeKindHideUnit, 0)
    {
    }
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;
};

// Only keeps its place in the queue.
class CAnimeUnitEncounter : public CAnimeExecuteData {
    DECLARE_DYNAMIC(CAnimeUnitEncounter)
public:
    CAnimeUnitEncounter()
        : CAnimeExecuteData(kAnimeKindUnitEncounter, 0)
    {
    }
};

// An attack of the subject on the second object; the value is the attack kind.
class CAnimeKougekiData : public CAnimeExecuteData {
    DECLARE_DYNAMIC(CAnimeKougekiData)
public:
    CAnimeKougekiData()
        : CAnimeExecuteData(kAnimeKindKougeki, -1)
    {
    }
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;
};

// An attack that destroys; played as an attack.
class CAnimeHakaiData : public CAnimeExecuteData {
    DECLARE_DYNAMIC(CAnimeHakaiData)
public:
    CAnimeHakaiData()
        : CAnimeExecuteData(kAnimeKindHakai, -1)
    {
    }
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;
};

// Construction (work kind 0) or other work of the subject on the second object.
class CAnimeKousakuData : public CAnimeExecuteData {
    DECLARE_DYNAMIC(CAnimeKousakuData)
public:
    CAnimeKousakuData()
        : CAnimeExecuteData(kAnimeKindKousaku, 1)
    {
    }
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;
};

// A tactic effect: effect 16 shows on the subject, any other on the second object.
class CAnimeMapHeihouEffect : public CAnimeExecuteData {
    DECLARE_DYNAMIC(CAnimeMapHeihouEffect)
public:
    static constexpr int kSubjectEffect = 16;

    CAnimeMapHeihouEffect()
        : CAnimeExecuteData(kAnimeKindMapHeihouEffect, -1)
    {
    }
    // The objects, and the effect of the tactic number; false when the
    // tactic has none.
    int SetTactic(CGameData* subject, CGameData* second, int tactic);
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;
};

class CAnimeDynamicEffect : public CAnimeExecuteData {
    DECLARE_DYNAMIC(CAnimeDynamicEffect)
public:
    CAnimeDynamicEffect()
        : CAnimeExecuteData(kAnimeKindDynamicEffect, -1)
    {
    }
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;
};

// A facility's command demonstration (30 or 31).
class CAnimeMeireiDemo : public CAnimeExecuteData {
    DECLARE_DYNAMIC(CAnimeMeireiDemo)
public:
    CAnimeMeireiDemo()
        : CAnimeExecuteData(kAnimeKindMeireiDemo, -1)
    {
    }
    int SetDemo(CGameData* subject, int demonstration);
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;
};

// Falling rocks from a facility on a unit, along the downhill route taken
// when the record was made.
class CAnimeRakusekiKougekiData : public CAnimeExecuteData {
    DECLARE_DYNAMIC(CAnimeRakusekiKougekiData)
public:
    CAnimeRakusekiKougekiData()
        : CAnimeExecuteData(kAnimeKindRakusekiKougeki, 0)
    {
    }
    // The objects and the route; the route's square indexes live in the
    // arena (none when it is full: the rocks then fall without a route).
    int SetRoute(CGameData* facility, CGameData* target);
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;

    int GetRouteLength() const { return m_routeLength; }
    const int* GetRoute() const { return m_route; }

private:
    int m_routeLength = 0;
    int* m_route = nullptr; // arena memory
};

// Rising and sinking numbers over the two objects: three values each.
class CAnimeMapDamageData : public CAnimeExecuteData {
    DECLARE_DYNAMIC(CAnimeMapDamageData)
public:
    CAnimeMapDamageData()
        : CAnimeExecuteData(kAnimeKindMapDamage, 0)
    {
    }
    int SetValues(CGameData* subject, CGameData* second, const int values[6]);
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;

    const int* GetValues() const { return m_values; }

private:
    int m_values[6] = {};
};

// A facility's or city's state, applied to its display record when it plays.
class CAnimeBuildingData : public CAnimeData {
    DECLARE_DYNAMIC(CAnimeBuildingData)
public:
    CAnimeBuildingData()
        : CAnimeData(kAnimeKindBuilding)
    {
    }
    // The snapshot of the facility; refresh marks a refresh of the map's
    // pictures rather than a change of state. 0 when it could not be taken:
    // the record then plays nothing.
    int Capture(CGameData* facility, int refresh);
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;

    const MapBuildingSnapshot& GetSnapshot() const { return m_snapshot; }
    int GetRefresh() const { return m_refresh; }
    bool IsCaptured() const { return m_captured; }

private:
    MapBuildingSnapshot m_snapshot;
    int m_refresh = 0;
    bool m_captured = false;
};

// A unit's state, applied to its display record when it plays.
class CAnimeUnitData : public CAnimeData {
    DECLARE_DYNAMIC(CAnimeUnitData)
public:
    // A unit display record that moved this far or more jumps instead of walking.
    static constexpr int kJumpDistance = 288;

    CAnimeUnitData()
        : CAnimeData(kAnimeKindUnit)
    {
    }
    // 0 when the snapshot could not be taken: the record then plays nothing.
    int Capture(CUnitData* unit);
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;

    const MapUnitSnapshot& GetSnapshot() const { return m_snapshot; }
    bool IsCaptured() const { return m_captured; }

private:
    MapUnitSnapshot m_snapshot;
    bool m_captured = false;
};

// A march step: the unit turns toward its target, which the next unit step
// phase walks it to.
class CAnimeIdouData : public CAnimeData {
    DECLARE_DYNAMIC(CAnimeIdouData)
public:
    CAnimeIdouData()
        : CAnimeData(kAnimeKindIdou)
    {
    }
    int SetMove(POINT target, CUnitData* unit);
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;

    int GetUnit() const { return m_unit; }
    POINT GetTarget() const { return m_target; }

private:
    int m_unit = -1;
    POINT m_target {-1, -1};
    int m_figureKinds[5] = {};
    int m_width = 0;
};

// A speech bubble beside a map object.
class CAnimeMapMessageData : public CAnimeData {
    DECLARE_DYNAMIC(CAnimeMapMessageData)
public:
    static constexpr size_t kTextSize = 201;
    static constexpr size_t kNameSize = 9;

    CAnimeMapMessageData()
        : CAnimeData(kAnimeKindMapMessage)
    {
    }
    int SetText(
        int speaker, LPCSTR text, LPCSTR name, int face, int colour, int style, POINT anchor, int anchorId, int delay);
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;

    LPCSTR GetText() const { return m_text; }
    LPCSTR GetName() const { return m_name; }
    int GetColour() const { return m_colour; }
    POINT GetAnchor() const { return m_anchor; }
    int GetAnchorId() const { return m_anchorId; }

private:
    int m_speaker = 0; // kept, never shown
    int m_face = -1;
    int m_style = 0; // kept, not shown
    char m_text[kTextSize] = {};
    char m_name[kNameSize] = {};
    int m_colour = -1;
    POINT m_anchor {-1, -1};
    int m_anchorId = -1;
    int m_delay = 0;
};

// --- helpers shared by the records ----------------------------------------------

// Copies the text (empty for null) into a field of n bytes: never more than
// n - 1 bytes, never half a double-byte character, always terminated, the
// rest of the field zero.
void CopyFixedText(char* field, LPCSTR text, size_t n);

// Attack actions by figure kind (0..19) and table (0 or 1): one of the
// row's actions at random, -1 when the row has none or the kind or table
// lies outside.
int GetAttackAction(int figureKind, int table);
// The map tactic effect of a tactic number, -1 for none.
int HeihouEffectForTactic(int tactic);

// One attack of an attacker display record on a target record.
void PlayAttack(CMapVOManager& manager, CVornMapData* attacker, CVornMapData* target, int kind);
// A unit attacker whose first figure kind is below 16 turns toward the target.
void FaceAttackTarget(CMapVOManager& manager, CVornMapData* attacker, CVornMapData* target);
void PlayUnitAttack(CMapVOManager& manager, CVornMapUnitData* attacker, CVornMapData* target, int kind);
void PlayFacilityAttack(CMapVOManager& manager, CVornMapData* attacker, CVornMapData* target, int kind);
