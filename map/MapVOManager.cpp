/*
 * Tests map records and motion objects against the view rectangle, widened by a margin, and passes
 * objects that qualify on to the object list. Records are tested by their pixel position alone,
 * objects by their whole rectangle. The two add operations take over the object they get: one out
 * of view, or without a list to go to, is deleted, so the caller must not use it after FALSE.
 * Rebuild compares a record's visibility before and after a change to choose between leaving,
 * making and removing its pictures.
 */
#include "map/MapVOManager.h"

#include "map/MapDisplayData.h"
#include "ui/motion/MotionVOList.h"

namespace {

// Left and top edges count as inside, right and bottom ones do not, so a point on the border
// shared by two rectangles belongs to one of them.
bool PointInRect(POINT p, const RECT& r)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Rectangles that only touch do not meet: a.right = 64 with b.left = 64 answers false.
bool RectsMeet(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT Widened(RECT r, int dx, int dy)
{
    r.left -= dx;
    r.right += dx;
    r.top -= dy;
    r.bottom += dy;
    return r;
}

} // namespace

int CMapVOManager::IsRecordInView(CVornMapData* record, BOOL check)
{
    if (!record || !record->TestFlags(kDisplayShown))
        return 0;
    // Without the check the shown flag alone decides, wherever the record stands.
    if (!check)
        return 1;
    RECT view {};
    GetViewRect(view);
    const bool unit = record->GetKind() == kDisplayKindUnit;
    view
        = Widened(view, unit ? kUnitViewMarginX : kBuildingViewMarginX, unit ? kUnitViewMarginY : kBuildingViewMarginY);
    // Only the position is tested, not the picture's extent; a record just outside the view still
    // counts while it lies within the margin for its kind.
    return PointInRect(record->GetPixelPos(), view) ? 1 : 0;
}

BOOL CMapVOManager::AddIfInView(CVisualObject* object, DWORD flags)
{
    if (!object)
        return FALSE;
    RECT view {};
    GetViewRect(view);
    RECT rect {};
    object->GetRect(&rect);
    if (!RectsMeet(rect, Widened(view, kObjectViewMarginX, kObjectViewMarginY))) {
        delete object;
        return FALSE;
    }
    return AddObject(object, flags);
}

BOOL CMapVOManager::AddObject(CVisualObject* object, DWORD flags)
{
    if (!object)
        return FALSE;
    CMotionVOList* list = GetObjectList();
    if (!list) {
        delete object;
        return FALSE;
    }
    // Replaces whatever flags the object had; they are not combined.
    object->m_dwFlags = flags;
    return list->Add(object);
}

int CMapVOManager::CreateObjects(CVornMapData* record, BOOL check)
{
    if (auto* unit = DynamicDowncast<CVornMapUnitData>(record))
        return CreateUnitObjects(unit, check);
    if (auto* building = DynamicDowncast<CVornMapBuildingData>(record))
        return CreateBuildingObjects(building, check);
    return 0;
}

// The picture-making operations below make nothing yet: the map's motion
// objects give them their bodies.

int CMapVOManager::CreateUnitObjects(CVornMapUnitData*, BOOL)
{
    return 0;
}

int CMapVOManager::CreateBuildingObjects(CVornMapBuildingData*, BOOL)
{
    return 0;
}

int CMapVOManager::CreateUnitFigures(CVornMapUnitData*)
{
    return 0;
}

int CMapVOManager::CreateUnitEffect(CVornMapUnitData*, int)
{
    return 0;
}

int CMapVOManager::CreateBuildingBody(CVornMapBuildingData*)
{
    return 0;
}

int CMapVOManager::CreateBuildingEffect(CVornMapBuildingData*, int)
{
    return 0;
}

void CMapVOManager::RemoveObjects(CVornMapData*, CVornMapData*)
{
}

int CMapVOManager::Rebuild(CVornMapData* record, BOOL wasInView, BOOL nowInView)
{
    if (!record)
        return 0;
    if (nowInView) {
        // In view before and after: the pictures stay, and 0 tells that nothing was redone.
        if (wasInView)
            return 0;
        // The removal is asked for before the creation, since afterwards it would be aimed at the
        // new objects too. FALSE is passed because nowInView has already settled the view test.
        RemoveObjects(record, nullptr);
        CreateObjects(record, FALSE);
        return 1;
    }
    // Out of view now: removal is asked for whether or not the record was in view before, and the
    // answer is 1 in both cases.
    RemoveObjects(record, nullptr);
    return 1;
}

int CMapVOManager::ApplyUnitChange(CVornMapUnitData*, DWORD, BOOL)
{
    return 0;
}

int CMapVOManager::ApplyBuildingChange(CVornMapBuildingData*, DWORD)
{
    return 0;
}

void CMapVOManager::UpdateCovers(CVornMapData*)
{
}

void CMapVOManager::Tick()
{
}

void CMapVOManager::EndMove()
{
}

void CMapVOManager::ClearAll()
{
}

void CMapVOManager::RebuildInfoPlates()
{
}

void CMapVOManager::SetHighlight(CVornMapData*, BOOL)
{
}

void CMapVOManager::ShakeUnit(CVornMapUnitData*)
{
}

void CMapVOManager::StopActionLoopsAt(CVornMapData*)
{
}

BOOL CMapVOManager::GetFigurePos(CVornMapData*, int, int, POINT&)
{
    return FALSE;
}

BOOL CMapVOManager::ForEachFigure(CVornMapData*, FigureFunction, void*)
{
    return FALSE;
}

BOOL CMapVOManager::SetFiguresFacing(CVornMapData*, int)
{
    return FALSE;
}

BOOL CMapVOManager::SetGroupPose(CVornMapData*, int, int)
{
    return FALSE;
}

BOOL CMapVOManager::StartGroupActionLoop(CVornMapData*, int, CVornMapData*, int, int, int, int, int)
{
    return FALSE;
}

BOOL CMapVOManager::SetFigurePoses(CVornMapData*, const int[5][3])
{
    return FALSE;
}

void CMapVOManager::CloseLiveMessagesWithKey(int, CVisualObject*)
{
}

DWORD CMapVOManager::GetLiveMessageArea(const RECT&)
{
    return 0;
}

void CMapVOManager::CloseOverlappingLiveMessages(const RECT&, CVisualObject*)
{
}

void CMapVOManager::RemoveLiveMessagesAt(POINT)
{
}

BOOL CMapVOManager::AddLiveMessage(int, LPCSTR, LPCSTR, POINT, int, int, int, CVornMapData*)
{
    return FALSE;
}

BOOL CMapVOManager::FireArrowAt(POINT, CVornMapData*, int)
{
    return FALSE;
}

BOOL CMapVOManager::ThrowStoneAt(CVornMapData*, CVornMapData*, int)
{
    return FALSE;
}

BOOL CMapVOManager::FireArrowFromFacility(CVornMapData*, CVornMapData*, int, int)
{
    return FALSE;
}

BOOL CMapVOManager::StartRockfall(CVornMapData*, CVornMapData*, CSquareList*)
{
    return FALSE;
}

BOOL CMapVOManager::PlayTacticEffect(int, CVornMapData*)
{
    return FALSE;
}

void CMapVOManager::PlayDynamicEffect(int)
{
}

void CMapVOManager::SpawnFacilityBurst(CVornMapData*)
{
}

void CMapVOManager::SpawnFacilityPuff(CVornMapData*)
{
}
