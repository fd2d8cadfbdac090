/*
 * Turns points of the view into map pixels by adding the stored origin, then asks the map grid for
 * a square or the object list for pictures. Both object queries share one small probe rectangle:
 * collecting resolves every hit to its game object and sorts it by ownership, while hovering looks
 * at the first hit alone. The origin has to follow the scroll position, or each answer is shifted
 * by the difference.
 */
#include "map/ground/MainmapPicker.h"

#include "framework/draw/VisualObject.h"
#include "map/display/MapDisplayData.h"
#include "map/ground/MapGrid.h"
#include "world/lists/GameDataList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

CSquareData* CMainmapPicker::GetSquareAtViewPoint(POINT point) const
{
    const CSquarePos s = PickSquareAtMapPixel(point.x + m_origin.x, point.y + m_origin.y);
    return GetMapSquare(s.x, s.y);
}

void CMainmapPicker::SelectObjectsAt(POINT point, CObList& result) const
{
    if (!m_list)
        return;
    const LONG x = point.x + m_origin.x, y = point.y + m_origin.y;
    // The right and bottom edges are exclusive, so the probe is five pixels square: map pixel
    // (740, 370) gives 738..742 by 368..372.
    const RECT probe {x - 2, y - 2, x + 3, y + 3};
    m_list->SelectInRectPrecise(result, probe, nullptr, kMapHitTestFlag);
}

int CMainmapPicker::CollectObjectsAtPoint(CVornDataList& list, POINT point, int filter) const
{
    const CForceData* acting = GetGameProgress().GetActingForce();
    if (!acting)
        return list.GetCount();
    CObList objects;
    SelectObjectsAt(point, objects);
    for (POSITION pos = objects.GetHeadPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(objects.GetNext(pos));
        CChiikiBuildingData* facility = nullptr;
        CUnitData* unit = nullptr;
        if (o->m_nKey == kDisplayKindBuilding || o->m_nKey == kDisplayKindUnit) {
            auto* record = static_cast<CVornMapData*>(o->m_pOwner);
            CGameData* object = record ? record->GetWorldObject() : nullptr;
            if (o->m_nKey == kDisplayKindBuilding)
                facility = DynamicDowncast<CChiikiBuildingData>(object);
            else
                unit = DynamicDowncast<CUnitData>(object);
        } else if (o->m_nKey == kMapKeyCandidateMark) {
            // A mark's owner is cast straight to an object, without the display record used above,
            // so its type is found by trying both casts.
            auto* owner = static_cast<CObject*>(o->m_pOwner);
            facility = DynamicDowncast<CChiikiBuildingData>(owner);
            if (facility && !facility->IsValid())
                facility = nullptr;
            if (!facility)
                unit = DynamicDowncast<CUnitData>(owner);
        }
        CGameData* object = facility ? static_cast<CGameData*>(facility) : unit;
        // One object can be hit through both its picture and its mark; this also keeps entries the
        // caller already had from being doubled.
        if (!object || list.Contains(object))
            continue;
        const bool ownForce = object->GetForce() == acting;
        const bool ownHoldings = ownForce && object->GetCorps() == acting;
        int bit;
        if (facility)
            bit = ownHoldings ? kPickOwnFacilities : ownForce ? kPickCorpsFacilities : kPickOtherFacilities;
        else
            bit = ownHoldings ? kPickOwnUnits : ownForce ? kPickCorpsUnits : kPickOtherUnits;
        // Exactly one bit is set per object: a facility of the acting force under another corps
        // gives 0x04, which filter 0x03 rejects.
        if (!(filter & bit))
            continue;
        // Adding at the head reverses facilities: hits F1, U1, F2 end as F2, F1, U1.
        if (facility)
            list.AddHead(object);
        else
            list.Add(object);
    }
    return list.GetCount();
}

void CMainmapPicker::UpdateHoverObject(POINT point) const
{
    if (!m_tip)
        return;
    CObList objects;
    SelectObjectsAt(point, objects);
    CVornMapData* record = nullptr;
    int kind = kNoObjectTipKind;
    if (!objects.IsEmpty()) {
        // A candidate mark in front hides the object beneath it from the tip, leaving the null
        // record and kind 24.
        auto* o = static_cast<CVisualObject*>(objects.GetHead());
        if (o->m_nKey == kDisplayKindBuilding || o->m_nKey == kDisplayKindUnit) {
            record = static_cast<CVornMapData*>(o->m_pOwner);
            kind = static_cast<int>(o->m_nKey);
        }
    }
    m_tip->ShowObjectTip(point.x, point.y, record, kind);
}
