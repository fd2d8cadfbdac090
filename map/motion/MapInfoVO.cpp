/*
 * Shows an information plate for a map record. The constructor ties the object to its record,
 * RebuildPlate makes the kind of plate that suits it, Reposition moves it and rebuilds on request,
 * and Advance animates it. The raised state affects both depth and highlight, so placing and
 * rebuilding each apply it again.
 */
#include "map/motion/MapInfoVO.h"

#include "framework/draw/Sprite.h"
#include "map/display/FacilityPictureSets.h"
#include "map/display/MapDisplayData.h"
#include "map/display/MapInfoPictures.h"
#include "map/display/MapStartupTables.h"

IMPLEMENT_DYNAMIC(CMapInfoVO, CMapMotionVO)

namespace {

// Barriers (walls) carry the smaller plate.
constexpr int kFirstBarrierIndex = 10;

} // namespace

CMapInfoVO::CMapInfoVO(CVornMapData* record)
    : CMapMotionVO(0, -1)
{
    SetOwnerRecord(record, record ? record->GetKind() : 0);
    SetForceAdvance(TRUE);
    SetInterval(kInterval);
}

CMapInfoDIB* CMapInfoVO::GetPlate() const
{
    return DynamicDowncast<CMapInfoDIB>(m_pSprite);
}

POINT CMapInfoVO::PlatePoint(CVornMapData& record)
{
    if (record.IsMovable()) {
        const POINT pole = record.GetPolePoint();
        // A unit's plate stands at the map's information panel anchor above its flag pole.
        return POINT {pole.x + kInfoPanelAnchor.x, pole.y + kInfoPanelAnchor.y};
    }
    POINT at = record.GetPixelPos();
    if (const auto* building = DynamicDowncast<CVornMapBuildingData>(&record)) {
        const POINT offset = GetFacilityInfoOffset(building->m_fixedBuilding);
        at.x += offset.x;
        at.y += offset.y;
    }
    return at;
}

BOOL CMapInfoVO::RebuildPlate()
{
    // The old plate goes first, so a failure further down leaves no plate instead of an outdated
    // one.
    BindNewSprite(*this, nullptr);
    CVornMapData* record = GetOwnerRecord();
    CMapInfoDIB* plate = nullptr;
    if (m_nKey == kDisplayKindUnit) {
        plate = new CMapUnitInfoDIB;
    } else if (m_nKey == kDisplayKindBuilding) {
        const auto* building = DynamicDowncast<CVornMapBuildingData>(record);
        if (building && building->m_fixedBuilding >= kFirstBarrierIndex)
            plate = new CMapBarrierInfoDIB;
        else
            plate = new CMapBuildingInfoDIB;
    }
    if (!plate)
        return 0;
    // Counted before Update, so that the Release on failure has a count to give back.
    plate->AddRef();
    if (!record || !plate->Update(record)) {
        CSprite::Release(plate);
        return 0;
    }
    // A new plate knows nothing of the raised state and has to be told.
    plate->SetHighlight(m_raised);
    BindNewSprite(*this, plate);
    return 1;
}

BOOL CMapInfoVO::Advance(int&, POINT&, LONG&, DWORD)
{
    if (CMapInfoDIB* plate = GetPlate()) {
        // Moves on by one step however many frames are due.
        plate->Advance(1);
        Invalidate();
    }
    return 1;
}

BOOL CMapInfoVO::Reposition(BOOL rebuild)
{
    CVornMapData* record = GetOwnerRecord();
    if (record && record->IsMovable()) {
        const POINT at = PlatePoint(*record);
        // A raised plate stays raised where it goes.
        SetPlaceAndDepth(at, record->GetPixelPos().y + kDepthOffset + (m_raised ? kRaise : 0));
    } else if (!CMapMotionVO::Reposition(FALSE)) {
        return 0;
    } else if (m_raised) {
        // Relies on the base class having just set the depth afresh; otherwise the raise would add
        // up with each call.
        SetZ(m_z + kRaise);
    }
    return rebuild ? RebuildPlate() : 1;
}

void CMapInfoVO::SetRaised(BOOL on)
{
    // Reduced to TRUE or FALSE so the comparison below holds for any nonzero value; without it, a
    // repeated call could add kRaise twice.
    on = on ? TRUE : FALSE;
    if (on == m_raised)
        return;
    m_raised = on;
    if (CMapInfoDIB* plate = GetPlate())
        plate->SetHighlight(on);
    SetZ(on ? m_z + kRaise : m_z - kRaise);
}
