/*
 * Gives cities, facilities and units their common behaviour on the map: kind tests, covered
 * squares, moves and picture updates. Moves end in MoveCenterTo, which sets the rectangle and then
 * lets the object sync its square. Picture updates and unit events go through the view set by
 * SetMapObjectView and do nothing while none is set.
 */
#include "world/records/MapObjectData.h"

#include "world/lists/TypedLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CMapObjectData, CGameData)

namespace {
// Not owned; the installed view has to outlive its use here.
IMapObjectView* g_view = nullptr;
}

void SetMapObjectView(IMapObjectView* view)
{
    g_view = view;
}

bool CMapObjectData::IsGarrisonFacilityObject() const
{
    // Another kind yields a null pointer here, and the validity test comes before the facility is
    // asked about its type.
    const auto* facility = IsFacility() ? DynamicDowncast<CChiikiBuildingData>(this) : nullptr;
    return IsGameObjectValid(facility) && facility->IsGarrisonFacility();
}

bool CMapObjectData::IsCityFacilityObject() const
{
    const auto* facility = IsFacility() ? DynamicDowncast<CChiikiBuildingData>(this) : nullptr;
    return IsGameObjectValid(facility) && facility->IsCityFacility();
}

BOOL CMapObjectData::IsValid() const
{
    const int kind = GetKind();
    const bool mapKind = kind == kGameDataUnit || kind == kGameDataBuilding || kind == kGameDataCity;
    return mapKind && GetIndex() != -1 && !IsDormant() ? TRUE : FALSE;
}

void CMapObjectData::Clear()
{
    CGameData::Clear();
    // An all-zero rectangle also tells PlaceCenterAt that there is no size to keep, so the next
    // placement makes a zero-size rectangle at the point.
    m_rect = RECT {};
}

CForceData* CMapObjectData::GetForce() const
{
    return ForceOfCorps(GetCorps());
}

int CMapObjectData::GetKindName(CString& text)
{
    text.Empty();
    return 0;
}

void CMapObjectData::RefreshMapPictures()
{
    if (g_view)
        g_view->RefreshObjectPictures(this, IsUnit());
}

void CMapObjectData::RemoveMapPictures()
{
    if (g_view)
        g_view->RemoveObjectPictures(this, IsUnit());
}

void CMapObjectData::PostUnitEvent(CMapObjectData* object, int code)
{
    if (!g_view)
        return;
    // The list lives on the stack, so the view can use it during the call but must not keep a
    // reference to it.
    CMapObjectList units;
    units.Add(this);
    g_view->NotifyUnitList(object, units, code);
}

void CMapObjectData::GetSquareRect(RECT& rect) const
{
    rect = m_rect;
    // Rounds outward: a rectangle from 10 to 22 covers squares 2 to 4, with 5 as the exclusive
    // end.
    MapRectToSquareRect(rect);
}

int CMapObjectData::GetCoveredSquares(CSquareList& squares) const
{
    squares.RemoveAll();
    RECT r;
    GetSquareRect(r);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (CSquareData* square = GetSquareAtXY(x, y))
                squares.Add(square);
    return squares.GetCount();
}

void CMapObjectData::MoveCenterTo(POINT point)
{
    PlaceCenterAt(point);
    // Has to follow the placement, because an override that looks up the square needs the new
    // rectangle.
    SyncSquare();
}

void CMapObjectData::MoveToSquareXY(int x, int y)
{
    POINT p {x, y};
    // Aims at the middle of the square: (3, 1) becomes map point (17, 7).
    SquareToMapPoint(p);
    MoveCenterTo(p);
}

void CMapObjectData::MoveToSquare(const CSquareData* square)
{
    if (!IsGameObjectValid(square))
        return;
    MoveToSquarePos(square->GetPosition());
}

bool IsEmblemVariantColor(int colorIndex)
{
    switch (colorIndex) {
    case 3:
    case 6:
    case 7:
    case 8:
    case 11:
    case 16:
    case 18:
    case 21:
    case 22:
    case 23:
    case 24:
    case 26:
    case 27:
    case 29:
    case 31:
    case 33:
    case 38:
    case 39:
    case 40:
    case 46:
    case 49:
    case 50:
        return true;
    default:
        return false;
    }
}
