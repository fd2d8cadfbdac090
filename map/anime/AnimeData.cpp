/*
 * Fills the records of the map's animation queue and finds the display records they speak of. The
 * setters turn game objects into ids, positions and copied snapshots when a record is made, so
 * that it shows the state of that moment even if the world has moved on when it is played. At play
 * time the ids are looked up in the display table, where -1, stored for a missing object, gives
 * null. Records and route arrays come from the queue's allocator, which can run out.
 */
#include "map/anime/AnimeData.h"

#include <cstring>

#include "map/anime/AnimeQueue.h"
#include "map/ground/MapGrid.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/message/BoundedText.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/MapObjectData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CAnimeData, CObject)
IMPLEMENT_DYNAMIC(CAnimeExecuteData, CAnimeData)
IMPLEMENT_DYNAMIC(CAnimeHideBuildingData, CAnimeExecuteData)
IMPLEMENT_DYNAMIC(CAnimeHideUnitData, CAnimeExecuteData)
IMPLEMENT_DYNAMIC(CAnimeUnitEncounter, CAnimeExecuteData)
IMPLEMENT_DYNAMIC(CAnimeKougekiData, CAnimeExecuteData)
IMPLEMENT_DYNAMIC(CAnimeHakaiData, CAnimeExecuteData)
IMPLEMENT_DYNAMIC(CAnimeKousakuData, CAnimeExecuteData)
IMPLEMENT_DYNAMIC(CAnimeMapHeihouEffect, CAnimeExecuteData)
IMPLEMENT_DYNAMIC(CAnimeDynamicEffect, CAnimeExecuteData)
IMPLEMENT_DYNAMIC(CAnimeMeireiDemo, CAnimeExecuteData)
IMPLEMENT_DYNAMIC(CAnimeRakusekiKougekiData, CAnimeExecuteData)
IMPLEMENT_DYNAMIC(CAnimeMapDamageData, CAnimeExecuteData)
IMPLEMENT_DYNAMIC(CAnimeBuildingData, CAnimeData)
IMPLEMENT_DYNAMIC(CAnimeUnitData, CAnimeData)
IMPLEMENT_DYNAMIC(CAnimeIdouData, CAnimeData)
IMPLEMENT_DYNAMIC(CAnimeMapMessageData, CAnimeData)

// --- the base ------------------------------------------------------------------------

void* CAnimeData::operator new(size_t size) noexcept
{
    // Because the operator is noexcept, a null from the allocator makes the whole new expression
    // null without running the constructor, so whoever creates a record must test it.
    return AllocAnimeRecord(size);
}

int CAnimeData::Execute(CVornMapDisplayTable&, CMapVOManager&)
{
    return kAnimeNextRecord;
}

void CAnimeData::Dispose()
{
    // The record is gone after this call; no member may be read any more.
    delete this;
}

CVornMapData* GetDisplayRecord(CVornMapDisplayTable& table, int mapObjectId)
{
    if (mapObjectId < 0 || mapObjectId >= kDisplayBuildingCount + kDisplayUnitCount)
        return nullptr;
    return table.GetSlotByMapId(mapObjectId);
}

CVornMapUnitData* GetUnitDisplayRecord(CVornMapDisplayTable& table, int unitIndex)
{
    if (unitIndex < 0 || unitIndex >= kDisplayUnitCount)
        return nullptr;
    return table.GetUnitSlot(unitIndex);
}

// Objects that are not map objects, and ids from kMapObjectEnd up, become -1, the mark for no
// object.
int GetAnimeObjectId(CGameData* object)
{
    auto* mapObject = DowncastGameObject<CMapObjectData>(object);
    if (!mapObject)
        return -1;
    const int id = mapObject->GetId();
    return id >= 0 && id < kMapObjectEnd ? id : -1;
}

// --- records about map objects ------------------------------------------------------

int CAnimeExecuteData::SetObjects(CGameData* subject, CGameData* second)
{
    m_subject = GetAnimeObjectId(subject);
    m_second = GetAnimeObjectId(second);
    // Answers 1 even if both ids came out as -1.
    return 1;
}

int CAnimeExecuteData::SetObjectsAndValue(CGameData* subject, CGameData* second, int value)
{
    m_value = value;
    return SetObjects(subject, second);
}

int CAnimeExecuteData::SetObjectsAndEffect(CGameData* subject, CGameData* second, int effect)
{
    SetObjects(subject, second);
    m_value = effect;
    // The record is filled in either case; 0 tells the caller that there is no effect to play.
    return effect != -1;
}

CVornMapData* CAnimeExecuteData::GetObjectDisplay(CVornMapDisplayTable& table, int n) const
{
    // 0 asks for the subject; other numbers all mean the second object.
    return GetDisplayRecord(table, n == 0 ? m_subject : m_second);
}

int CAnimeMapHeihouEffect::SetTactic(CGameData* subject, CGameData* second, int tactic)
{
    SetObjects(subject, second);
    // Tactic 23 stores effect 9 and answers 1; tactic 24 has no effect, stores -1 and answers 0.
    m_value = HeihouEffectForTactic(tactic);
    return m_value != -1;
}

int CAnimeMeireiDemo::SetDemo(CGameData* subject, int demonstration)
{
    m_value = demonstration;
    return SetObjects(subject, nullptr);
}

// Keeps the squares between facility and target as indexes, in the list's order. The answer is 1
// with or without a route, so m_route may still be null afterwards.
int CAnimeRakusekiKougekiData::SetRoute(CGameData* facility, CGameData* target)
{
    m_routeLength = 0;
    m_route = nullptr;
    if (!SetObjects(facility, target))
        return 0;
    CChiikiBuildingData* source = m_subject >= 0 ? GetRegionalBuildingByMapId(m_subject) : nullptr;
    auto* targetObject = DowncastGameObject<CMapObjectData>(target);
    CSquareData* square = targetObject ? GetSquareAtPoint(targetObject->GetSquarePosition()) : nullptr;
    if (!source || !IsGameObjectValid(square))
        return 1;
    CSquareList route;
    m_routeLength = source->GetClearRoute(route, square);
    if (m_routeLength <= 0)
        return 1;
    m_route = static_cast<int*>(AllocAnimeRecord(sizeof(int) * static_cast<size_t>(m_routeLength)));
    if (!m_route)
        return 1;
    // A list shorter than the announced length leaves its tail at -1: length 5 with three squares
    // ends in two of them.
    for (int i = 0; i < m_routeLength; ++i)
        m_route[i] = -1;
    int i = 0;
    for (CGameDataList::Position pos = route.GetHeadPosition(); pos && i < m_routeLength;) {
        CGameData* step = CGameDataList::GetNext(pos);
        m_route[i++] = step ? step->GetIndex() : -1;
    }
    return 1;
}

int CAnimeMapDamageData::SetValues(CGameData* subject, CGameData* second, const int values[6])
{
    // A null array stands for six zeros.
    for (int i = 0; i < 6; ++i)
        m_values[i] = values ? values[i] : 0;
    return SetObjects(subject, second);
}

// --- snapshots --------------------------------------------------------------------

int CAnimeBuildingData::Capture(CGameData* facility, int refresh)
{
    m_refresh = refresh;
    // The flag tells whether the snapshot was filled; a facility of another class leaves it false.
    m_captured = CaptureBuildingSnapshot(DynamicDowncast<CChiikiBuildingData>(facility), m_snapshot) != 0;
    return m_captured ? 1 : 0;
}

int CAnimeUnitData::Capture(CUnitData* unit)
{
    m_captured = CaptureUnitSnapshot(unit, m_snapshot) != 0;
    return m_captured ? 1 : 0;
}

int CAnimeIdouData::SetMove(POINT target, CUnitData* unit)
{
    m_unit = unit ? unit->GetIndex() : -1;
    m_target = target;
    // A unit that is not valid leaves the figures and the width untouched, and the move is still
    // accepted.
    if (IsGameObjectValid(unit)) {
        // The same figures and width as the unit's display record gets.
        MapUnitSnapshot snapshot;
        if (CaptureUnitSnapshot(unit, snapshot)) {
            std::memcpy(m_figureKinds, snapshot.figureKinds, sizeof m_figureKinds);
            m_width = snapshot.width;
        } else {
            // Without a snapshot only the figure kinds can be had; the width keeps its former
            // value.
            GetUnitFigureKinds(*unit, m_figureKinds);
        }
    }
    return 1;
}

// Both texts are copied into the record's own fields, so the caller's buffers need not outlast the
// call.
int CAnimeMapMessageData::SetText(
    int speaker, LPCSTR text, LPCSTR name, int face, int colour, int style, POINT anchor, int anchorId, int delay)
{
    m_speaker = speaker;
    CopyFixedText(m_text, text, kTextSize);
    CopyFixedText(m_name, name, kNameSize);
    m_face = face;
    m_colour = colour;
    m_style = style;
    m_anchor = anchor;
    m_anchorId = anchorId;
    m_delay = delay;
    return 1;
}

// --- helpers -------------------------------------------------------------------------

void CopyFixedText(char* field, LPCSTR text, size_t n)
{
    if (!field || n == 0)
        return;
    // Clears the whole field first, so nothing of a longer earlier text is left behind a shorter
    // one.
    std::memset(field, 0, n);
    CopyBoundedText(field, n, text);
}

namespace {

// count tells how many of the actions are in use; the rest are zero filling, not actions.
struct AttackRow {
    int count;
    int actions[3];
};

// Rows by figure kind 0..19; table 0 and table 1.
constexpr AttackRow kAttackActions[2][20] = {
    {
        {1, {5}}, {1, {5}}, {1, {5}}, {1, {5}}, {1, {5}}, // 0-4
        {0, {}}, {1, {5}}, {1, {5}}, {1, {5}}, {1, {5}}, // 5-9
        {0, {}}, {1, {5}}, {0, {}}, {1, {7}}, {1, {5}}, // 10-14
        {0, {}}, {1, {5}}, {0, {}}, {1, {5}}, {1, {5}}, // 15-19
    },
    {
        {1, {3}}, {1, {3}}, {1, {3}}, {1, {3}}, {1, {3}}, // 0-4
        {2, {3, 4}}, {2, {3, 4}}, {3, {3, 4, 5}}, {1, {5}}, {1, {5}}, // 5-9
        {1, {6}}, {1, {5}}, {1, {4}}, {1, {7}}, {1, {5}}, // 10-14
        {1, {4}}, {1, {5}}, {1, {4}}, {1, {5}}, {2, {5, 4}}, // 15-19
    },
};

} // namespace

// Draws one of the row's actions at random: kind 7 in table 1 gives 3, 4 or 5, while kind 5 in
// table 0 has none and gives -1.
int GetAttackAction(int figureKind, int table)
{
    if (figureKind < 0 || figureKind >= 20 || table < 0 || table > 1)
        return -1;
    const AttackRow& row = kAttackActions[table][figureKind];
    // Tested before the draw, so that disp_rnd is not asked to choose among none.
    if (row.count == 0)
        return -1;
    return row.actions[disp_rnd(row.count)];
}

// Effect 0 is a real answer (tactic 36), so callers must compare with -1, not with zero.
int HeihouEffectForTactic(int tactic)
{
    switch (tactic) {
    case 23:
        return 9;
    case 25:
        return 12;
    case 26:
        return 4;
    case 27:
        return 11;
    case 28:
        return 14;
    case 29:
        return 6;
    case 30:
        return 5;
    case 35:
        return 2;
    case 36:
        return 0;
    case 37:
        return 1;
    case 38:
        return 3;
    default:
        return -1;
    }
}
