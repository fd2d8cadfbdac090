// The main panel's overview map of the whole land, its markers, and the
// force ranking with the small map.
#include <algorithm>

#include "framework/draw/ForceColourPalette.h"
#include "framework/draw/VisualObject.h"
#include "map/display/MapDisplayData.h"
#include "map/ground/MapGrid.h"
#include "map/anime/MapScenes.h"
#include "map/view/PanelMapView.h"
#include "map/panel/VornMainDlg.h"
#include "map/panel/VornMainDlgLayout.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/motion/MotionVO.h"
#include "world/lists/ForceList.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

using namespace mainpanel;

// Forest, earth, grass, marsh, water, bridge, rock, shallows; red in the
// low byte. Muted map colours that keep the city marks and the white frame
// of the visible area readable, none of them black (a black pixel is no map).
const DWORD CVornMainDlg::kTerrainClassColours[8]
    = {0x00306828, 0x004878A0, 0x0050A068, 0x00607858, 0x00A07038, 0x00406890, 0x00808080, 0x00B89868};

namespace {

constexpr DWORD kCityMarkFrame = 0x80080808u;
constexpr DWORD kViewFrameColour = 0x80FFFFFFu;
// The highest cell number in kCursorSequence is 4, so the marker pictures need at least these five
// cells.
constexpr int kMarkerCells = 5;
constexpr DWORD kMarkerInterval = 100;
constexpr BlendMode kMarkerBlend = 64;
// Stands in as the colour index for a city whose display slot is absent or not flagged as shown.
constexpr int kNoDisplayColour = 50;
// The cursor marker rests on its first cell, then pulses.
const LONG kCursorSequence[17] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 3, 2, 1};
// The ranking's columns: prestige, cities, officers, soldiers.
constexpr int kRankingParams[4] = {12, 137, 177, 25};
const char* const kRankingTitles[4] = {"信望", "都市", "武將", "士兵"};
constexpr char kRankingTitle[] = "勢力排行榜";
constexpr LONG kRankingLayer = 4;
constexpr LONG kRankingPictureLayer = 3;

// The overview scales the map's own picture, which starts left of x = 0 on a
// map taller than wide and right of it on one wider than tall: map pixels
// are taken from the picture's corner, not from x = 0.
POINT MapPixelToOverviewPixel(POINT pixel)
{
    const RECT map = GetMapPixelRect();
    const LONG w = map.right - map.left, h = map.bottom - map.top;
    // An empty map would divide by zero below; the picture's corner is returned instead.
    if (w <= 0 || h <= 0)
        return POINT {0, 0};
    // The product is taken before the division, so that precision is lost once, at the end. A map
    // pixel halfway across the picture comes out halfway across the overview.
    return POINT {(pixel.x - map.left) * CVornMainDlg::kOverviewWidth / w,
        (pixel.y - map.top) * CVornMainDlg::kOverviewHeight / h};
}

// The inverse of MapPixelToOverviewPixel. Both cut fractions off, so a round trip may end on a
// neighbouring pixel. The divisors here are constants, so an empty map needs no test: it gives the
// picture's corner.
POINT OverviewPixelToMapPixel(LONG x, LONG y)
{
    const RECT map = GetMapPixelRect();
    return POINT {x * (map.right - map.left) / CVornMainDlg::kOverviewWidth + map.left,
        y * (map.bottom - map.top) / CVornMainDlg::kOverviewHeight + map.top};
}

// The land's columns [from, to) on an overview row: the map's diamond, two
// pixels in from its edges. The edges rise and fall two columns a row from
// the top corner, which lies H / (W + H) of the way across; on a square map
// the rows are centred and row 80 is 316 pixels wide.
void OverviewLandColumns(int y, int& from, int& to)
{
    // The edges are worked out multiplied by W + H, which keeps the top corner's fraction exact
    // until the final division; 64 bits leave room for the products.
    const long long sum = static_cast<long long>(GetMapWidth()) + GetMapHeight();
    // An empty range makes BuildOverviewMap skip the row.
    if (sum <= 0) {
        from = to = 0;
        return;
    }
    const long long top = static_cast<long long>(CVornMainDlg::kOverviewWidth) * GetMapHeight(); // x (W + H)
    const long long down = 2LL * y * sum;
    // The left edge moves left until it reaches column 0 and then turns back, which is the
    // absolute value of top - down.
    const long long left = top > down ? top - down : down - top;
    // The right edge grows until it meets the overview's right side and is mirrored there; the
    // smaller of the two lines is the edge.
    const long long right = std::min(top + down, 2LL * CVornMainDlg::kOverviewWidth * sum - top - down);
    // With a 320 pixel overview and a square map, row 0 has both edges at 160 and gives from 162,
    // to 158, an empty range. Row 2 has its edges at 156 and 164 and gives 158 to 162, four
    // pixels.
    from = static_cast<int>(left / sum) + 2;
    to = static_cast<int>(right / sum) - 2;
}

} // namespace

// Gives panel coordinates, for objects placed on the panel. RefreshCity draws into the bitmap
// itself and therefore leaves the offset of kOverviewRect out.
POINT CVornMainDlg::SquareToOverview(POINT square)
{
    const POINT at = MapPixelToOverviewPixel(MapSquareCenterToPixel(square.x, square.y));
    return POINT {at.x + kOverviewRect.left, at.y + kOverviewRect.top};
}

// Paints the terrain pixel by pixel into a new bitmap, then has RebuildOverviewMap add the city
// marks and puts the result on the panel. It works together with RebuildOverviewMap, which calls
// it when there is no bitmap.
void CVornMainDlg::BuildOverviewMap()
{
    WORD colours[8];
    for (int i = 0; i < 8; ++i)
        colours[i] = ColourTo555(kTerrainClassColours[i]);
    auto* bitmap = new CMemDIB;
    // On failure m_overview stays null, and the other overview methods test for that. No reference
    // has been taken yet, so the bitmap is deleted directly.
    if (!bitmap->Create(16, kOverviewWidth, kOverviewHeight, nullptr, true)) {
        delete bitmap;
        return;
    }
    // This reference belongs to m_overview and is given back by RebuildOverviewMap when it clears
    // the map.
    bitmap->AddRef();
    // Zero marks a pixel outside the land; HitOverviewMap relies on it.
    bitmap->Fill(0);
    for (int y = 0; y < kOverviewHeight; ++y) {
        int from = 0, to = 0;
        OverviewLandColumns(y, from, to);
        from = std::max(0, from);
        to = std::min(to, kOverviewWidth);
        if (to <= from)
            continue;
        // The address is fetched anew for each row and stepped along x alone, so the loop needs no
        // knowledge of how rows are laid out in memory.
        auto* row = reinterpret_cast<WORD*>(bitmap->PixelAddress(from, y));
        for (int x = from; x < to; ++x, ++row) {
            // The flat pick of a point on the land's very edge may fall just
            // off the map: the nearest square of the edge stands for it, so
            // that the diamond is whole.
            const POINT pixel = OverviewPixelToMapPixel(x, y);
            const CSquarePos square = MapPixelToSquare(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
            const int sx = std::clamp(static_cast<int>(square.x), 0, GetMapWidth() - 1);
            const int sy = std::clamp(static_cast<int>(square.y), 0, GetMapHeight() - 1);
            if (const CSquareData* data = GetMapSquare(sx, sy)) {
                const int terrain = data->GetTerrainClass();
                // A class outside the colour table leaves the pixel zero, so that point does not
                // answer to clicks either.
                if (terrain >= 0 && terrain < 8)
                    *row = colours[terrain];
            }
        }
    }
    // Must be set before the next call: RebuildOverviewMap calls back into this method while
    // m_overview is null, and the two would call each other without end.
    m_overview = bitmap;
    RebuildOverviewMap(FALSE);
    PlaceOverviewObject();
    DrawViewFrame();
}

void CVornMainDlg::PlaceOverviewObject()
{
    if (!m_overview)
        return;
    // A reference for the visual object, besides the one m_overview holds, as the object and the
    // member give up the bitmap separately.
    m_overview->AddRef();
    LockUpdate();
    m_overviewObject = AddBitmap(m_overview, kOverviewRect.left, kOverviewRect.top, 3, 0);
    if (m_overviewObject)
        m_overviewObject->m_nKey = kOverviewKey;
    UnlockUpdate();
}

// With clearFirst the placed object and the bitmap are dropped and the terrain is painted again.
// Without it the terrain stays, and the city marks and the view frame are drawn anew over it.
void CVornMainDlg::RebuildOverviewMap(BOOL clearFirst)
{
    // If no object is placed, clearFirst has no effect and an existing bitmap is kept.
    if (clearFirst && m_overviewObject) {
        LockUpdate();
        // The object goes before the bitmap it shows is released.
        m_objectList.Remove(m_overviewObject, TRUE);
        m_overviewObject = nullptr;
        UnlockUpdate();
        if (m_overview)
            m_overview->Release();
        m_overview = nullptr;
    }
    if (!m_overview) {
        BuildOverviewMap();
        return;
    }
    // RefreshCity and DrawViewFrame take their own lock inside this one, so the pairs nest; each
    // LockUpdate needs its UnlockUpdate.
    LockUpdate();
    for (int city = 0; city < kCityCount; ++city)
        RefreshCity(city);
    DrawViewFrame();
    if (m_overviewObject)
        m_overviewObject->Invalidate();
    UnlockUpdate();
}

// Paints one city's mark into the overview bitmap. The same index picks the world record, which
// gives the place, and the display slot, which gives the colour.
void CVornMainDlg::RefreshCity(int city)
{
    if (!m_overview || city < 0 || city >= kCityCount)
        return;
    CCityData* record = GetCityByIndex(city);
    if (!IsGameObjectValid(record) || record->GetFacilityType() != 0)
        return;
    const POINT square = record->GetSquarePosition();
    const POINT at = MapPixelToOverviewPixel(MapSquareCenterToPixel(square.x, square.y));
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    const CVornMapBuildingData* display = GetMapDisplayTable().GetBuildingSlot(city);
    const int colour = display && display->TestFlags(kDisplayShown) ? display->m_colour : kNoDisplayColour;
    // An 8 by 8 square with a 6 by 6 one inside leaves a border one pixel wide. For a city at
    // (100, 50) the frame covers x 96 to 103 and y 46 to 53, the colour x 97 to 102 and y 47 to
    // 52.
    m_overview->FillRect16(x - 4, y - 4, 8, 8, kCityMarkFrame);
    m_overview->FillRect16(x - 3, y - 3, 6, 6, 0x80000000u | GetForceColour(colour));
    if (m_overviewObject) {
        LockUpdate();
        m_overviewObject->Invalidate();
        UnlockUpdate();
    }
}

// Gives the frame's place in panel coordinates and its size in overview pixels.
void CVornMainDlg::GetViewFrameOnOverview(POINT& position, SIZE& size) const
{
    const SIZE map = GetMapPixelSize();
    // Without a view the frame stands for a screen at the map's origin.
    const RECT view = m_view ? m_view->GetViewRect() : RECT {0, 0, kScreenWidth, kScreenHeight};
    // The size follows from the map's size alone, not from the view rectangle: a picture 4096 by
    // 2048 pixels gives a frame of 80 by 60. A side without extent gives 0, and DrawViewFrame then
    // draws nothing.
    size = SIZE {map.cx > 0 ? 327680 / map.cx : 0, map.cy > 0 ? 122880 / map.cy : 0};
    const POINT at = MapPixelToOverviewPixel(POINT {view.left, view.top});
    position = POINT {at.x + kOverviewRect.left, at.y + kOverviewRect.top};
}

// Replaces the frame with a new one at the view's present place. The frame is an object of its
// own, so moving it leaves the overview bitmap untouched.
void CVornMainDlg::DrawViewFrame()
{
    if (!m_hWnd)
        return;
    LockUpdate();
    // The old frames are collected into a separate list first, so that removing them does not
    // disturb the list being searched.
    CObList old;
    m_objectList.SelectByKey(old, kViewFrameKey, nullptr);
    for (POSITION pos = old.GetHeadPosition(); pos;)
        m_objectList.Remove(static_cast<CVisualObject*>(old.GetNext(pos)), TRUE);
    POINT position {};
    SIZE size {};
    GetViewFrameOnOverview(position, size);
    // The bitmap's width is rounded up to a multiple of four, while the frame is drawn at its true
    // width: 81 gives a bitmap 84 wide whose last three columns stay zero.
    const int width = (static_cast<int>(size.cx) + 3) & ~3;
    auto* bitmap = new CMemDIB;
    if (size.cx > 0 && size.cy > 0 && bitmap->Create(16, width, static_cast<int>(size.cy), nullptr, true)) {
        bitmap->AddRef();
        bitmap->Fill(0);
        bitmap->FrameRect16(0, 0, static_cast<int>(size.cx), static_cast<int>(size.cy), kViewFrameColour);
        if (CVisualObject* object = AddBitmap(bitmap, position.x, position.y, kViewFrameDepth, 0)) {
            object->m_nKey = kViewFrameKey;
            object->m_bHitTest = 0;
        }
    } else {
        // Reached for an empty size as well as for a failed Create; in both cases no reference has
        // been taken.
        delete bitmap;
    }
    UnlockUpdate();
    // The small map's focus is brought along whenever the frame is redrawn.
    FollowViewCentre();
}

// Tells whether a panel point lies on the land. The rectangle's right and bottom edges are
// outside, so the bitmap is not read past its end.
BOOL CVornMainDlg::HitOverviewMap(POINT point)
{
    if (!m_overview || point.x < kOverviewRect.left || point.x >= kOverviewRect.right || point.y < kOverviewRect.top
        || point.y >= kOverviewRect.bottom)
        return FALSE;
    const BYTE* pixel = m_overview->PixelAddress(point.x - kOverviewRect.left, point.y - kOverviewRect.top);
    // Both bytes of the 16-bit pixel are tested, because a colour may have one byte zero: pure red
    // in 555 is 0x7C00, with a low byte of 0.
    return pixel && (pixel[0] | pixel[1]) != 0;
}

// Moves the view to the clicked place. TRUE means that the point was on the land, even if there is
// no view to move.
BOOL CVornMainDlg::ClickOverviewMap(POINT point)
{
    if (!m_overviewObject || !HitOverviewMap(point))
        return FALSE;
    if (m_view)
        m_view->CenterOnPoint(
            OverviewPixelToMapPixel(point.x - kOverviewRect.left, point.y - kOverviewRect.top), TRUE, TRUE);
    if (m_rankingMode)
        FollowViewCentre();
    return TRUE;
}

void CVornMainDlg::FollowViewCentre()
{
    // 512, 384 is the middle of a view of 1024 by 768. If no square lies there, the small map
    // keeps its former focus.
    if (m_smallMap && m_view)
        if (CSquareData* square = m_view->GetSquareAtViewPoint(POINT {512, 384}))
            m_smallMap->SetFocusSquare(square);
}

// Plays a marker centred on a square for the given number of passes. It is added under group 0, so
// hiding the cursor marker does not remove it.
BOOL CVornMainDlg::MarkOverviewPoint(POINT square, int passes)
{
    if (!m_hWnd)
        return FALSE;
    CPhasedSprite* sprite = CreatePhasedSprite(kPointMarkerPicture, kMarkerCells);
    if (!sprite)
        return FALSE;
    sprite->m_blendMode = kMarkerBlend;
    const POINT at = SquareToOverview(square);
    LockUpdate();
    CMotionVO* marker = AddMotionObject(sprite, kMarkerCells, 1, at.x - sprite->GetWidth() / 2,
        at.y - sprite->GetHeight() / 2, kMarkerDepth, 0, kMarkerInterval);
    if (marker)
        marker->m_loopsLeft = passes;
    UnlockUpdate();
    if (!marker) {
        // No motion object has taken the sprite over, so it is released here.
        CSprite::Release(sprite);
        return FALSE;
    }
    PlayPanelEffect(2);
    return TRUE;
}

// Shows the pulsing cursor marker at a square, or removes its whole group. The square is not used
// for hiding.
void CVornMainDlg::ShowCursorMarker(BOOL show, POINT square)
{
    if (!m_hWnd)
        return;
    LockUpdate();
    if (show) {
        if (CPhasedSprite* sprite = CreatePhasedSprite(kCursorMarkerPicture, kMarkerCells)) {
            sprite->m_blendMode = kMarkerBlend;
            const POINT at = SquareToOverview(square);
            CMotionVO* marker = AddMotionObject(sprite, kMarkerCells, 1, at.x - sprite->GetWidth() / 2,
                at.y - 1 - sprite->GetHeight() / 2, kMarkerDepth, kPanelGroupCursorMarker, kMarkerInterval);
            if (marker)
                marker->SetSequence(kCursorSequence, 17);
            else
                CSprite::Release(sprite);
        }
    } else {
        RemoveGroup(kPanelGroupCursorMarker);
    }
    UnlockUpdate();
}

// --- the force ranking -------------------------------------------------------------------------

CVisualObject* CVornMainDlg::AddText(LPCSTR text, LONG x, LONG y, int width, int height, int colour, int font,
    int alignment, LONG layer, DWORD group, int outline)
{
    auto* label = new CVornText;
    label->SetText(text, width, height, colour, font, alignment);
    // A negative outline leaves the label without a call to set one; 0 is a valid outline colour,
    // as the column titles use it.
    if (outline >= 0)
        label->SetOutlineColor(outline);
    label->AddRef();
    return AddVisualObject(label, x, y, layer, group);
}

// Switches the panel between the info box and the ranking with the small map. The two branches
// mirror each other: what one shows or enables the other hides or disables, so a control added to
// one needs its counterpart in the other.
void CVornMainDlg::SetRankingMode(BOOL on)
{
    // Both values are reduced to bool, so a BOOL other than 1 still counts as on and a repeated
    // call does not add the ranking twice.
    if (!m_smallMap || static_cast<bool>(on) == static_cast<bool>(m_rankingMode) || !m_hWnd)
        return;
    m_rankingMode = on ? TRUE : FALSE;
    LockUpdate();
    CheckControl(m_rankingMode ? kRankingOnButton : kRankingOffButton);
    if (m_rankingMode) {
        ShowInfoBox(FALSE);
        EnableControl(kBordersButton, FALSE);
        AddPicture(kRankingPicture, kRankingAt.x, kRankingAt.y, kRankingPictureLayer, kPanelGroupRanking);
        AddPicture(kRankingTitlePicture, kRankingTitleAt.x, kRankingTitleAt.y, kRankingLayer, kPanelGroupRanking);
        // The width counts bytes, 12 pixels each. In a double-byte character set the five
        // characters take 10 bytes, or 120 pixels; an encoding with three bytes a character would
        // make it 180.
        const int titleWidth = 12 * static_cast<int>(sizeof kRankingTitle - 1);
        AddText(kRankingTitle, kRankingTitleAt.x + (kRankingTitleSize.cx - titleWidth) / 2,
            kRankingTitleAt.y + (kRankingTitleSize.cy - 24) / 2, titleWidth, 24, 6, 0, kAlignTextCentre,
            kRankingLayer + 1, kPanelGroupRanking, 5);
        for (int layer = 0; layer < 3; ++layer) {
            ShowControl(kSmallMapLayerButton + layer);
            EnableControl(kSmallMapLayerButton + layer, TRUE);
        }
        CForceList forces;
        for (int i = 0; i < kForceCount; ++i) {
            CForceData* force = GetForceByIndex(i);
            // A marked force is left out unless it is a player's.
            if (IsGameObjectValid(force) && force->IsMainForce() && (!force->IsForceMarked() || force->IsPlayerForce()))
                forces.Add(force);
        }
        for (int column = 0; column < 4; ++column) {
            const LONG x = kFirstRankingColumnX + column * kRankingColumnStep;
            // Two double-byte characters are four bytes of 8 pixels each. The title is centred in
            // a column of 160, so it starts 64 pixels in.
            const int width = 8 * 4;
            AddText(kRankingTitles[column], x + (160 - width) / 2, kRankingColumnTitleY, width, 16, 14, 1,
                kAlignTextCentre, kRankingLayer, kPanelGroupRanking, 0);
            // The list is shared by the four columns and sorted again for each, so the order left
            // by the column before does not matter.
            DrawRankingBlock(POINT {x, kRankingRowsY}, forces, kRankingParams[column]);
        }
        // The focus is set before the small map is shown, so that it appears at the right place.
        FollowViewCentre();
        m_smallMap->SetShown(TRUE);
    } else {
        m_smallMap->SetShown(FALSE);
        for (int layer = 0; layer < 3; ++layer) {
            HideControl(kSmallMapLayerButton + layer);
            EnableControl(kSmallMapLayerButton + layer, FALSE);
        }
        // The pictures and texts of the ranking were added under this one group, so a single call
        // takes them away.
        RemoveGroup(kPanelGroupRanking);
        ShowInfoBox(TRUE);
        EnableControl(kBordersButton, TRUE);
    }
    UnlockUpdate();
}

// Draws the first three forces by one parameter, and the panel's own force in a separate row below
// if it is not among them. The list is left sorted by that parameter.
void CVornMainDlg::DrawRankingBlock(POINT origin, CForceList& forces, int param)
{
    forces.SortByParam(param, 0);
    int position = 0, place = 0;
    int lastValue = 0;
    bool ownAmongFirst = false;
    for (CGameDataList::Position pos = forces.GetHeadPosition(); pos;) {
        auto* force = DynamicDowncast<CForceData>(CGameDataList::GetNext(pos));
        if (!force)
            continue;
        ++position;
        const int value = force->GetParam(param);
        // Equal values share a place and the next value skips on: 90, 80, 80, 70 get places 1, 2,
        // 2, 4. The first entry is tested by position, because its value may be 0 like the initial
        // lastValue.
        if (position == 1 || value != lastValue)
            place = position;
        lastValue = value;
        if (position <= 3) {
            DrawRankingRow(POINT {origin.x, origin.y + (position - 1) * kRankingRowStep}, place, force, param);
            ownAmongFirst = ownAmongFirst || force == m_force;
            continue;
        }
        // The own force is already drawn, so the rest of the list has nothing to add.
        if (ownAmongFirst)
            return;
        if (force == m_force) {
            DrawRankingRow(POINT {origin.x, origin.y + kRankingOwnRowOffset}, place, force, param);
            return;
        }
    }
    // The own force was not in the list, for instance because SetRankingMode left it out; its row
    // then shows place 0.
    if (!ownAmongFirst)
        DrawRankingRow(POINT {origin.x, origin.y + kRankingOwnRowOffset}, 0, m_force, param);
}

void CVornMainDlg::DrawRankingRow(POINT origin, int place, CForceData* force, int param)
{
    // Also covers the panel having no valid force, as DrawRankingBlock passes m_force on without a
    // test.
    if (!IsGameObjectValid(force))
        return;
    CString text;
    text.Format("%2d", place);
    AddText(text, origin.x, origin.y, 16, 16, 7, 1, kAlignTextRight, kRankingLayer, kPanelGroupRanking);
    // The flag pictures are numbered in the order of the force colours, starting at
    // kFirstRankingFlag.
    AddPicture(kFirstRankingFlag + static_cast<PictureId>(force->GetColor()), origin.x + 20, origin.y, kRankingLayer,
        kPanelGroupRanking);
    AddText(force->GetName(), origin.x + 40, origin.y, 64, 16, 7, 1, kAlignTextLeft, kRankingLayer, kPanelGroupRanking);
    CString value;
    force->GetParamText(param, value);
    const int width = force->GetParamWidth(param);
    // Spaces are put in front until the text has the parameter's width, so that the figures line
    // up on the right.
    while (value.GetLength() < width)
        value = " " + value;
    // Eight pixels a character: a width of 5 gives 40 pixels. A longer value widens the label.
    AddText(value, origin.x + 112, origin.y, 8 * std::max(width, value.GetLength()), 16, 7, 1, kAlignTextRight,
        kRankingLayer, kPanelGroupRanking);
}
