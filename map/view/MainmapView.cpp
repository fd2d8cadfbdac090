/*
 * Keeps the play screen's scene up to date and ties it to the in-game panel. Changes of view,
 * season, object or loaded game end in RedrawScene, which brings the terrain back buffer up to
 * date through ComposeTerrain and then adds the layers to the shared object list. Two fields
 * decide how much terrain is composed: m_lastDrawn, the rectangle of the last redraw, and
 * m_fullRedraw, which must be set when the old pixels can no longer be reused. OnTick drives
 * playback, panel refresh and edge scrolling. The panel is optional, so calls meant for it test
 * m_panel first.
 */
#include "map/view/MainmapView.h"

#include <algorithm>
#include <cstring>

#include "framework/draw/MemDIB.h"
#include "framework/draw/Sprite.h"
#include "map/anime/AnimeData.h"
#include "map/view/MainmapPanel.h"
#include "map/ground/MapGrid.h"
#include "map/anime/MapScenes.h"
#include "map/ground/TerrainTables.h"
#include "platform/win32/Clock.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNCREATE(CMainmapView, CVornMapView)

namespace {

// Null until a maker is set. Without one CreateMainPanel does nothing and the view runs with no
// panel.
MainmapPanelMaker g_panelMaker = nullptr;

// How far beyond a rectangle the terrain is composed, so that every tile
// draw reaching into the rectangle is drawn (a draw reaches 160 pixels right
// of its square's centre and 124 up or down).
constexpr LONG kComposeMargin = 192;
// The settings bit of scroll mode 0 (edge scroll on hover).
constexpr DWORD kHoverScrollFlag = 0x1000;
constexpr int kPlayModeTutorial = 2;
constexpr int kPlayModeTrialStory = 9;
// Index of the city the view opens on when there is no valid ward city.
constexpr int kFallbackCity = 15;

// Fills out even when it answers false, so out may be inverted then. Rectangles that only touch do
// not overlap: 0..1024 beside 1024..2048 gives left = right = 1024.
bool Overlaps(const RECT& a, const RECT& b, RECT& out)
{
    out = RECT {
        std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return out.left < out.right && out.top < out.bottom;
}

// The right and bottom edges are outside, so a point on the border of two neighbouring rectangles
// belongs to one of them only.
bool Inside(POINT p, const RECT& r)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

// Hands back the previous maker so that a caller can restore it. A panel that already exists stays
// as it is.
MainmapPanelMaker SetMainmapPanelMaker(MainmapPanelMaker maker)
{
    MainmapPanelMaker previous = g_panelMaker;
    g_panelMaker = maker;
    return previous;
}

MainmapPanelMaker GetMainmapPanelMaker()
{
    return g_panelMaker;
}

// Reads the configuration and the map's size, so both must be available before a view is made. The
// ground, mark, region and limit steps are repeated in OnGameLoaded, because they depend on the
// current map.
CMainmapView::CMainmapView()
{
    m_picker.SetObjectList(&m_objectList);
    m_picker.SetObjectTip(this);
    m_scrollMode = (GetGameConfig().GetFlagData() & kHoverScrollFlag) ? 0 : 1;
    // The array starts as zeros, and 0, 0 could be taken for a real point, so each bookmark gets
    // the -1, -1 that the view's other points use for unset.
    for (POINT& bookmark : m_bookmarks)
        bookmark = POINT {-1, -1};
    m_ground.LoadLandRegions();
    ResetMarkGrid();
    BuildRegionLists();
    SetScrollLimits();
}

CMainmapView::~CMainmapView()
{
    DestroyMainPanel();
    // The list's terrain picture uses m_terrainSprite, so the list is emptied before the view
    // gives up its own reference.
    m_objectList.RemoveAll(TRUE);
    if (m_terrainSprite)
        CSprite::Release(m_terrainSprite);
    m_terrainSprite = nullptr;
    m_terrain = nullptr; // the drawable held the last reference
    delete m_strips;
}

void CMainmapView::OnDestroy()
{
    ClearObjects(TRUE);
    CVornMapView::OnDestroy();
}

// --- pictures -------------------------------------------------------------------------------

bool CMainmapView::RegisterPictures()
{
    // Stops at the first failure: the terrain pictures are not registered when the base view's
    // fail.
    return CVornMapView::RegisterPictures() && m_ground.RegisterTerrainPictures();
}

bool CMainmapView::LoadArchives()
{
    // Unlike in RegisterPictures, the terrain archives are loaded even when the base view's fail;
    // the result is true only if both succeed.
    const bool own = CVornMapView::LoadArchives();
    return m_ground.LoadTerrainArchives() && own;
}

// --- the ground's tables --------------------------------------------------------------------

int CMainmapView::GetSquareRegion(const CSquareData* square)
{
    if (!square || (square->GetFlags() & 0x400))
        return kNoRegion;
    const int region = square->GetRegionFacilityId();
    // Region numbers of 187 and more name no region.
    return region >= 0 && region < kRegionCount ? region : kNoRegion;
}

void CMainmapView::BuildRegionLists()
{
    // Replaces old lists, so the method can run again for another map. The index is the region
    // number, 0 to 186, and squares with no region appear in no list.
    m_regionSquares.assign(kRegionCount, {});
    const int w = GetMapWidth(), h = GetMapHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int region = GetSquareRegion(GetMapSquare(x, y));
            if (region != kNoRegion)
                m_regionSquares[static_cast<size_t>(region)].push_back(CSquarePos(x, y));
        }
}

void CMainmapView::ResetMarkGrid()
{
    // A negative size would turn into a huge number in the cast to size_t, so it is clamped to an
    // empty grid first.
    const int w = std::max(0, GetMapWidth()), h = std::max(0, GetMapHeight());
    m_markGrid.assign(static_cast<size_t>(w) * static_cast<size_t>(h), kUnmarked);
}

void CMainmapView::SetScrollLimits()
{
    const int w = GetMapWidth(), h = GetMapHeight();
    // The margins stand around the map's own picture, whose left corner lies
    // at x = 0 only when the map is square.
    m_mapRect = GetMapPixelRect();
    // A square is drawn 10 pixels higher for each step of height, so the corner squares shift the
    // top and bottom limits. With a first square of height 3 the top is -358 - 30 = -388. A
    // missing square counts as height 0.
    const CSquareData* first = GetMapSquare(0, 0);
    const CSquareData* last = GetMapSquare(w - 1, h - 1);
    m_scrollLimits.left = m_mapRect.left - 480;
    m_scrollLimits.top = -358 - 10 * (first ? first->GetHeight() : 0);
    m_scrollLimits.right = m_mapRect.right + 480;
    m_scrollLimits.bottom = m_mapRect.bottom - 10 * (last ? last->GetHeight() : 0) + 378;
}

// --- entering and leaving play --------------------------------------------------------------

void CMainmapView::OnLeave(int reset)
{
    CVornMapView::OnLeave(reset);
    ClearObjects(TRUE);
    if (!reset) {
        DestroyMainPanel();
        // An empty grid is also the sign by which a later call with reset set knows that it must
        // make the marks anew.
        m_markGrid.clear();
        m_markedSquares.clear();
        m_fullRedraw = TRUE;
        return;
    }
    LockUpdate();
    if (m_markGrid.empty())
        ResetMarkGrid();
    SetScrollLimits();
    // A negative x means no start square has been found yet. The order is the ruler's square of
    // the tutorial or story force, then the ward city, then the fallback city.
    POINT start {-1, -1};
    const int mode = GetWorldHeader().scenarioKind;
    if (mode == kPlayModeTutorial || mode == kPlayModeTrialStory) {
        const CGameProgress& progress = GetGameProgress();
        CForceData* force = mode == kPlayModeTutorial ? progress.GetTutorialForce() : progress.GetStoryForce();
        if (CSquareData* square = IsGameObjectValid(force) ? force->GetRulerSquare() : nullptr)
            start = square->GetPosition();
    }
    if (start.x < 0) {
        CCityData* city = GetWardCity();
        if (!IsGameObjectValid(city))
            city = GetCityByIndex(kFallbackCity);
        if (city)
            start = city->GetSquarePosition();
    }
    // If no start was found, -1, -1 fails this test and the view stays where it is.
    if (IsSquareOnMap(start.x, start.y)) {
        // Set before centring, so that the next redraw composes the whole terrain instead of
        // moving over pixels from before.
        m_fullRedraw = TRUE;
        CenterOnPoint(MapSquareCenterToPixel(start.x, start.y), TRUE, FALSE);
    }
    CreateMainPanel();
    UnlockUpdate();
}

// --- the main panel ------------------------------------------------------------------------------

void CMainmapView::CreateMainPanel()
{
    // Keeps to one panel at a time; a second call leaves the existing panel alone.
    if (m_panel || !g_panelMaker)
        return;
    m_panel = g_panelMaker(*this);
}

void CMainmapView::DestroyMainPanel()
{
    if (!m_panel)
        return;
    // The member is cleared before Destroy runs, so a call that comes back into the view meanwhile
    // finds no panel instead of one half torn down.
    IMainmapPanel* panel = m_panel;
    m_panel = nullptr;
    panel->Destroy();
}

IMapStoryPanel* CMainmapView::GetMainPanel()
{
    return m_panel;
}

void CMainmapView::RefreshMainPanel(BOOL clearFirst)
{
    if (m_panel)
        m_panel->RebuildOverviewMap(clearFirst);
}

void CMainmapView::ShowForceRanking(BOOL on)
{
    if (m_panel)
        m_panel->SetRankingMode(on);
}

void CMainmapView::RedrawAll()
{
    LockUpdate();
    ResetPlayback();
    RedrawScene();
    RefreshMainPanel(FALSE);
    UnlockUpdate();
}

void CMainmapView::UpdateDateDisplay()
{
    if (!m_panel)
        return;
    // Packs the date as year, month and day in one number, with 8 bits each for month and day:
    // year 194, month 4, day 11 becomes 0x00C2040B.
    const CGameProgress& progress = GetGameProgress();
    const DWORD date = (static_cast<DWORD>(progress.GetYear()) << 16) | (static_cast<DWORD>(progress.GetMonth()) << 8)
        | static_cast<DWORD>(progress.GetDay());
    m_panel->SetDate(date, TRUE);
}

void CMainmapView::ChangeSeason(int season, BOOL animate)
{
    // The new palette changes pixels that have not moved, so a strip redraw would mix two seasons
    // in one picture.
    m_fullRedraw = TRUE;
    if (season == 4)
        season = GetGameProgress().GetSeason();
    // On this path the palette is not loaded here; the season is handed to the scene that plays
    // the change.
    if (animate) {
        // Within the first ten days of a scenario there is no change to show.
        if (GetGameProgress().GetDaysSinceStart() >= 10)
            GetMapScenes().RunSeasonChangeScene(*this, season);
        return;
    }
    // The palette goes in before the redraw, because the terrain is composed from it. The lock
    // holds back updates until both are done.
    LockUpdate();
    LoadSeasonPalette(season);
    RedrawScene();
    UnlockUpdate();
}

void CMainmapView::OnMonthStart()
{
    const CGameProgress& progress = GetGameProgress();
    const int month = progress.GetMonth();
    // Day 1 of month 4 starts a season change, while day 1 of month 5 only updates the date. With
    // a day count of 0 the season is left alone even on a quarter's first day.
    if (progress.GetDay() == 1 && (month == 1 || month == 4 || month == 7 || month == 10) && progress.GetDayCount() > 0)
        ChangeSeason(4, TRUE);
    else
        UpdateDateDisplay();
}

void CMainmapView::OnGameLoaded()
{
    m_fullRedraw = TRUE;
    // A loaded game may lie on another map: its ground, regions and marks.
    m_ground.LoadLandRegions();
    BuildRegionLists();
    ResetMarkGrid();
    // The listed squares belong to the old map and its grid, so they go together with the grid,
    // before the redraw draws any marks.
    m_markedSquares.clear();
    SetScrollLimits();
    LoadSeasonPalette(4);
    LockUpdate();
    ResetPlayback();
    ClearObjects(TRUE);
    RedrawScene();
    UnlockUpdate();
    UpdateDateDisplay();
    RefreshMainPanel(FALSE);
}

void CMainmapView::ShowSquareInfo(CSquarePos square)
{
    if (!m_panel)
        return;
    if (IsSquareOnMap(square.x, square.y)) {
        // A square on the map without a region still opens the info box, with a null region; only
        // a square off the map closes it.
        const int region = GetSquareRegion(GetMapSquare(square.x, square.y));
        m_panel->ShowRegion(
            region == kNoRegion ? nullptr : DynamicDowncast<CChiikiBuildingData>(GetMapRecordById(region)));
        m_panel->ShowInfoBox(TRUE);
    } else {
        m_panel->ShowInfoBox(FALSE);
    }
}

BOOL CMainmapView::ShowPointMarker(POINT square, int passes)
{
    return m_panel ? m_panel->MarkOverviewPoint(square, passes) : FALSE;
}

BOOL CMainmapView::HitOverviewMap(POINT point)
{
    return m_panel ? m_panel->HitOverviewMap(point) : FALSE;
}

BOOL CMainmapView::ClickOverviewMap(POINT point)
{
    return m_panel ? m_panel->ClickOverviewMap(point) : FALSE;
}

void CMainmapView::ShowObjectTip(int x, int y, CVornMapData* record, int kind)
{
    if (m_panel)
        m_panel->ShowObjectTip(x, y, record, kind);
}

// A null force ends the selection. The flag and the panel's force are set before the info plates
// are rebuilt, and the tick counters start again from 0.
void CMainmapView::SelectObject(CForceData* force)
{
    m_lastBaseTick = 0;
    m_skippedTicks = 0;
    m_ticksToSkip = 0;
    m_objectSelected = force ? TRUE : FALSE;
    if (m_panel)
        m_panel->SetPanelForce(force);
    m_manager.RebuildInfoPlates();
}

void CMainmapView::RefreshObject(CGameData* object)
{
    if (auto* unit = DynamicDowncast<CUnitData>(object)) {
        RefreshUnit(unit);
        return;
    }
    auto* facility = DynamicDowncast<CChiikiBuildingData>(object);
    CVornMapData* record = GetDisplayRecord(GetMapDisplayTable(), GetAnimeObjectId(facility));
    auto* building = DynamicDowncast<CVornMapBuildingData>(record);
    if (!building)
        return;
    LockUpdate();
    // The old pictures are taken out before their record changes. Then the record is either filled
    // from the new snapshot and given pictures, or cleared when no snapshot can be taken.
    m_manager.RemoveObjects(building, nullptr);
    MapBuildingSnapshot snapshot;
    if (CaptureBuildingSnapshot(facility, snapshot)) {
        building->Apply(snapshot);
        m_manager.CreateObjects(building, TRUE);
    } else {
        building->Clear();
    }
    UnlockUpdate();
}

// At most one record is highlighted through here: the old one is switched off before the new one
// is switched on, and null just switches off.
void CMainmapView::SetHighlighted(CVornMapData* record)
{
    if (record == m_highlighted)
        return;
    if (m_highlighted)
        m_manager.SetHighlight(m_highlighted, FALSE);
    m_highlighted = record;
    if (record)
        m_manager.SetHighlight(record, TRUE);
}

// --- the scene -------------------------------------------------------------------------------------

void CMainmapView::OnViewRectChanged()
{
    m_picker.SetOrigin(POINT {m_rcView.left, m_rcView.top});
    RedrawScene();
    InvalidateAll();
}

void CMainmapView::AddTerrainPicture()
{
    if (!m_terrainSprite)
        return;
    // This reference is for the picture put into the list. The view keeps its own, so the sprite
    // outlives the removal of that picture.
    m_terrainSprite->AddRef();
    AddGroundObject(&m_objectList, m_terrainSprite, m_rcView.left, m_rcView.top, 0, kMapKeyTerrain);
}

// Works on m_terrain, which must exist and, unless full is set, still hold the picture of
// m_lastDrawn at the same size. Only RedrawScene checks this.
void CMainmapView::ComposeTerrain(bool full)
{
    const RECT view = m_rcView;
    const LONG width = view.right - view.left, height = view.bottom - view.top;
    // The scratch picture is made once and reused. It is sized for a whole back buffer plus
    // margins: 1024 + 384 = 1408 by 888 + 384 = 1272.
    if (!m_strips) {
        m_strips = new CMemDIB;
        if (!m_strips->Create(
                16, kViewWidth + 2 * kComposeMargin, kBackBufferHeight + 2 * kComposeMargin, nullptr, true)) {
            delete m_strips;
            m_strips = nullptr;
            return;
        }
    }
    // The pixels of a rectangle of the view, with every tile draw that
    // reaches them: composed with a margin into the scratch picture, then
    // copied over.
    auto compose = [&](const RECT& r) {
        // A scroll along one axis leaves the other strip empty, and it ends here.
        if (r.left >= r.right || r.top >= r.bottom)
            return;
        const RECT grown {
            r.left - kComposeMargin, r.top - kComposeMargin, r.right + kComposeMargin, r.bottom + kComposeMargin};
        // Wipes what the previous rectangle left, since the same scratch picture serves each
        // strip.
        m_strips->Fill(0);
        m_ground.ComposeTerrainRect(nullptr, m_strips, grown, grown);
        // The wanted pixels start 192 in from the scratch picture's left and top. With r.top =
        // 100, grown.top is -92, and the first row is read from 100 + 92 = 192. A pixel takes 2
        // bytes.
        for (LONG y = r.top; y < r.bottom; ++y) {
            BYTE* to = m_terrain->PixelAddress(static_cast<int>(r.left - view.left), static_cast<int>(y - view.top));
            const BYTE* from
                = m_strips->PixelAddress(static_cast<int>(kComposeMargin), static_cast<int>(y - grown.top));
            if (to && from)
                std::memcpy(to, from, static_cast<size_t>(r.right - r.left) * 2);
        }
    };
    auto water = [&](const RECT& r) {
        if (r.left < r.right && r.top < r.bottom)
            ForEachSquareInMapRect(r, [&](int x, int y) { m_ground.AddWaterAnimation(&m_objectList, x, y, r); });
    };
    if (full) {
        compose(view);
        water(view);
        m_ground.DrawBridges(&m_objectList, view);
        return;
    }
    // What stays in view moves over by the scroll distance.
    const LONG dx = view.left - m_lastDrawn.left, dy = view.top - m_lastDrawn.top;
    if (dx != 0 || dy != 0) {
        // Moving right by 160 in a view 1024 wide keeps 864 columns, copied from column 160 to
        // column 0. Moving left copies them from column 0 to column 160.
        const LONG across = width - std::labs(dx);
        // With dy = -160 and height 768, row 767 takes row 607 first and row 160 takes row 0 last,
        // so each source row is read before it is overwritten.
        for (LONG i = 0; i < height - std::labs(dy); ++i) {
            // Rows go in the order that never overwrites a row still to be moved.
            const LONG row = dy > 0 ? i : height - 1 - i;
            BYTE* to = m_terrain->PixelAddress(static_cast<int>(dx > 0 ? 0 : -dx), static_cast<int>(row));
            const BYTE* from = m_terrain->PixelAddress(static_cast<int>(dx > 0 ? dx : 0), static_cast<int>(row + dy));
            // In a purely sideways scroll source and target overlap within one row, which memmove
            // allows and memcpy does not.
            if (to && from && across > 0)
                std::memmove(to, from, static_cast<size_t>(across) * 2);
        }
    }
    // The strips that came into view: the side strip across the whole
    // height, and the top or bottom strip beside it.
    RECT side {0, 0, 0, 0}, edge {0, 0, 0, 0};
    if (dx > 0)
        side = RECT {view.right - dx, view.top, view.right, view.bottom};
    else if (dx < 0)
        side = RECT {view.left, view.top, view.left - dx, view.bottom};
    // The edge strip leaves out the columns of the side strip. For a move of 160 right and down,
    // from a left of 0, the side covers x 1024..1184 and the edge 160..1024, so the corner is
    // composed once and gets its water once.
    const LONG left = dx < 0 ? view.left - dx : view.left, right = dx > 0 ? view.right - dx : view.right;
    if (dy > 0)
        edge = RECT {left, view.bottom - dy, right, view.bottom};
    else if (dy < 0)
        edge = RECT {left, view.top, right, view.top - dy};
    compose(side);
    compose(edge);
    water(side);
    water(edge);
    m_ground.DrawBridges(&m_objectList, view);
}

// The steps depend on their order: old water is sorted out before the objects are rebuilt, the
// terrain is composed before the border is drawn with it, and m_lastDrawn changes only at the end,
// as ComposeTerrain measures the scroll from it.
int CMainmapView::RedrawScene()
{
    const RECT view = m_rcView;
    m_picker.SetOrigin(POINT {view.left, view.top});
    // 1. The back buffer, on first use.
    if (!m_terrain) {
        auto* buffer = new CMemDIB;
        if (!buffer->Create(16, kViewWidth, kBackBufferHeight, nullptr, true)) {
            delete buffer;
            return 1;
        }
        buffer->Fill(0);
        buffer->AddRef();
        m_terrain = buffer;
        m_terrainSprite = new CDIB;
        m_terrainSprite->SetMemDIB(buffer);
        // The view's own reference, held until the destructor releases it.
        m_terrainSprite->AddRef();
    }
    RECT overlap {};
    // Strips need a valid old picture of the same size that shares some area with the new view. A
    // jump of a full view width shares none and is composed in full.
    const bool strips = !m_fullRedraw && Overlaps(view, m_lastDrawn, overlap)
        && view.right - view.left == m_lastDrawn.right - m_lastDrawn.left
        && view.bottom - view.top == m_lastDrawn.bottom - m_lastDrawn.top;
    // 2. Water that stays in view is kept; the rest goes.
    std::vector<CVisualObject*> kept;
    {
        // The matches are gathered in a list of their own, so that removing them from m_objectList
        // does not disturb the walk.
        CObList water;
        m_objectList.SelectByKey(water, kMapKeyWater, nullptr);
        for (POSITION pos = water.GetHeadPosition(); pos;) {
            auto* o = static_cast<CVisualObject*>(water.GetNext(pos));
            RECT r;
            o->GetRect(&r);
            // The centre alone decides, so a water picture lying across the edge of the overlap is
            // either kept or deleted, not split.
            const POINT centre {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            if (strips && Inside(centre, overlap)) {
                // Taken out without being deleted: until step 5 puts it back, kept holds the only
                // pointer to it here, and the rebuild of the objects in between does not meet it.
                m_objectList.Remove(o, FALSE);
                kept.push_back(o);
            } else {
                m_objectList.Remove(o, TRUE);
            }
        }
    }
    // 3. The map pictures of every facility and unit.
    RebuildObjects();
    // 4. The terrain.
    ComposeTerrain(!strips);
    // 5. The kept water and the map's border.
    for (CVisualObject* o : kept)
        m_objectList.Add(o);
    m_ground.DrawMapBorder(&m_objectList, view.left, view.top, view.right, view.bottom, m_terrain);
    // 6. The territory borders.
    {
        CObList segments;
        m_objectList.SelectByFlags(segments, kMapVOSurvivesRebuild, 1);
        for (POSITION pos = segments.GetHeadPosition(); pos;) {
            auto* o = static_cast<CVisualObject*>(segments.GetNext(pos));
            bool gone = !strips;
            if (!gone) {
                // Other surviving objects are judged by a point 32, 16 from their corner, but a
                // border segment by the centre of the square that owns it.
                POINT at {o->m_x + 32, o->m_y + 16};
                if (o->m_nKey == kMapKeyBorder) {
                    const auto* square = static_cast<const CSquareData*>(o->m_pOwner);
                    const POINT s = square ? square->GetPosition() : POINT {-1, -1};
                    at = MapSquareCenterToPixel(s.x, s.y);
                }
                gone = !Inside(at, view);
            }
            if (gone)
                m_objectList.Remove(o, TRUE);
        }
        // Forcing wins over hiding. The clip reaches 64 pixels sideways and 32 up and down beyond
        // the view, so that squares centred just outside still give their border.
        if (!m_bordersHidden || m_bordersForced)
            DrawBorders(RECT {view.left - 64, view.top - 32, view.right + 64, view.bottom + 32});
    }
    // 7. The layers.
    DrawSquareMarks();
    AddTerrainPicture();
    DrawAnimatedMarks();
    DrawRelayPoint();
    DrawRegionHover();
    DrawCandidateMarks();
    DrawPointerPictures();
    DrawSquarePictures();
    // 8.
    m_lastDrawn = view;
    // When the back buffer cannot be made, the early return skips this, and the full redraw stays
    // due.
    m_fullRedraw = FALSE;
    InvalidateAll();
    return 1;
}

// Builds a picture of any rectangle into the caller's list. It composes terrain of its own and
// leaves the back buffer and m_lastDrawn alone, so the next scroll is not affected.
void CMainmapView::BuildObjectPictures(CMotionVOList* list, const RECT& rect)
{
    CVornMapView::BuildObjectPictures(list, rect);
    const POINT centre {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    const int width = static_cast<int>(rect.right - rect.left), height = static_cast<int>(rect.bottom - rect.top);
    CMemDIB* picture = m_ground.ComposeTerrainPicture(list, centre, width, height);
    if (!picture)
        return;
    m_ground.DrawMapBorder(list, rect.left, rect.top, rect.right, rect.bottom, picture);
    auto* drawable = new CDIB;
    drawable->SetMemDIB(picture);
    // This reference goes with the picture in the list; unlike with m_terrainSprite, the view
    // keeps none.
    drawable->AddRef();
    AddGroundObject(list, drawable, rect.left, rect.top, 0, kMapKeyTerrain);
}

// --- the tick ------------------------------------------------------------------------------------

void CMainmapView::OnTick(DWORD lateFrames)
{
    // Switching the map tick off stops playback and the panel's refresh, but edge scrolling below
    // goes on.
    if (m_mapTickOn) {
        CVornMapView::OnTick(lateFrames);
        if (m_panel)
            m_panel->Refresh();
    }
    if (!m_edgeScroll)
        return;
    // The cursor itself holds the scroll direction: 12013 is 12008 + 5, down-right. With a hint
    // cursor or the arrow no direction matches and nothing scrolls.
    for (int direction = 0; direction < 8; ++direction) {
        if (m_cursor != kScrollCursors + direction)
            continue;
        const DWORD now = GetTickCount();
        // Pauses after the first step only. A step at 1000 ms makes the count 1, ticks up to 1300
        // are passed over, and from 1301 each tick may scroll. The unsigned difference stays right
        // when the tick count wraps.
        if (m_repeatCount == 1 && now - m_repeatStart <= kEdgeRepeatDelay)
            continue;
        if (ScrollStep(direction)) {
            if (m_repeatCount == 0)
                m_repeatStart = now;
            ++m_repeatCount;
        } else {
            // The view could not move, so the cursor is worked out again as if the pointer were at
            // 512, 384, the middle of the 1024 by 768 view.
            UpdateEdgeScrollCursor(POINT {512, 384}, kScrollCursors);
        }
    }
}
