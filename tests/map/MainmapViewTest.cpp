// The main map view over the demo world: where play begins, clicks handed to
// the task, the edge scroll on the tick count, steps that fall off the map,
// bookmarks and the scroll mode, the layers, and the scroll that composes
// only the strips it exposes.
#include "tests/map/MapViewFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "map/MapGrid.h"
#include "platform/dovaded/Dovaded.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"
#include "tests/support/ImageDiff.h"
#include "tests/support/MapSquareFixtures.h"
#include "ui/font/GameFonts.h"
#include "world/lists/MapLists.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldRules.h"

namespace {

constexpr DWORD kHoverScrollFlag = 0x1000;

LPARAM Point(int x, int y)
{
    return static_cast<LPARAM>((static_cast<DWORD>(y) << 16) | static_cast<DWORD>(x));
}

class MainmapViewTest : public MainmapViewFixture {
protected:
    void SetUp() override
    {
        MainmapViewFixture::SetUp();
        // Scroll mode 0: the edge scrolls while the pointer rests there.
        GetGameConfig().SetFlagDataBits(kHoverScrollFlag, TRUE);
    }
    void Tick(CMainmapView* view)
    {
        m_clock.Advance(100);
        view->LockUpdate();
        view->OnTick(0);
        view->UnlockUpdate();
    }
    static POINT Centre(const CMainmapView* view) { return view->GetViewCenter(); }
    static bool CentreOnMap(const CMainmapView* view)
    {
        const POINT c = view->GetViewCenter();
        const CSquarePos s = PickSquareAtMapPixel(c.x, c.y);
        return IsSquareOnMap(s.x, s.y);
    }
    static int CountKey(CMainmapView* view, LONG key, LONG* depth = nullptr)
    {
        int n = 0;
        CVisualObjectList* list = view->GetObjectList();
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* o = static_cast<CVisualObject*>(list->GetNext(pos));
            if (o->m_nKey == key) {
                ++n;
                if (depth)
                    *depth = o->m_z;
            }
        }
        return n;
    }
    // The number of objects of each key 24..41 of the view.
    static std::vector<int> KeyCounts(CMainmapView* view)
    {
        std::vector<int> counts;
        for (LONG key = 22; key <= 41; ++key)
            counts.push_back(CountKey(view, key));
        return counts;
    }
};

TEST_F(MainmapViewTest, PlayBeginsAtTheWardCityOrCity15OrTheModeForcesRuler)
{
    CCityData* ward = GetWardCity();
    CCityData* city = IsGameObjectValid(ward) ? ward : GetCityByIndex(15);
    ASSERT_NE(city, nullptr);
    CMainmapView* view = MakeMainmap();
    const POINT square = city->GetSquarePosition();
    const POINT expected = MapSquareCenterToPixel(square.x, square.y);
    EXPECT_EQ(Centre(view).x, expected.x);
    EXPECT_EQ(Centre(view).y, expected.y);
    EXPECT_EQ(view->GetLastCenter().x, expected.x) << "the start is remembered";

    // The tutorial starts at its force's ruler.
    CForceData* force = nullptr;
    for (int i = 0; i < 50 && !force; ++i)
        if (CForceData* f = GetForceByIndex(i); IsGameObjectValid(f) && f->GetRulerSquare())
            force = f;
    ASSERT_NE(force, nullptr);
    GetGameProgress().SetTutorialForce(force);
    GetWorldHeader().scenarioKind = 2;
    view->OnLeave(0);
    view->OnLeave(1);
    const POINT ruler = force->GetRulerSquare()->GetPosition();
    const POINT at = MapSquareCenterToPixel(ruler.x, ruler.y);
    EXPECT_EQ(Centre(view).x, at.x);
    EXPECT_EQ(Centre(view).y, at.y);
    GetWorldHeader().scenarioKind = 0;
    GetGameProgress().SetTutorialForce(nullptr);
}

TEST_F(MainmapViewTest, ReleasesReachTheTaskAs2001And2003ButNotOverTheOverviewMapOrAnEdgeCursor)
{
    CMainmapView* view = MakeMainmap(true);
    RecordingTask();
    ::SendMessage(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(300, 200));
    EXPECT_EQ(m_journal.Take(), "") << "presses post nothing";
    ::SendMessage(view->m_hWnd, WM_LBUTTONUP, 0, Point(300, 200));
    EXPECT_EQ(m_journal.Take(), "task.notify2001@300,200/0");
    ::SendMessage(view->m_hWnd, WM_RBUTTONUP, MK_SHIFT, Point(640, 700));
    EXPECT_EQ(m_journal.Take(), "task.notify2003@640,700/4");

    ::SendMessage(view->m_hWnd, WM_LBUTTONUP, 0, Point(700, 100));
    EXPECT_EQ(m_journal.Take(), "") << "the overview map took the click";
    EXPECT_EQ(m_panel.log.back(), "ClickOverviewMap");

    ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(2, 400));
    ASSERT_TRUE(view->IsEdgeCursorShown());
    ::SendMessage(view->m_hWnd, WM_LBUTTONUP, 0, Point(2, 400));
    EXPECT_EQ(m_journal.Take(), "") << "no click under an edge cursor";
}

TEST_F(MainmapViewTest, TheEdgeScrollStepsAtOnceThenAfter300MsThenEveryTickUntilTheLeftLimit)
{
    CMainmapView* view = MakeMainmap();
    view->CenterOnSquare(CSquarePos(0, GetMapHeight() / 2), TRUE, FALSE);
    ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(2, 384));
    ASSERT_EQ(view->GetCursor(), CMainmapView::kScrollCursors + 3);
    std::string moves;
    for (int tick = 0; tick < 40 && view->IsEdgeCursorShown(); ++tick) {
        const LONG before = view->m_rcView.left;
        Tick(view);
        moves += view->m_rcView.left != before ? 'M' : '-';
    }
    EXPECT_EQ(moves.substr(0, 5), "M---M") << moves;
    EXPECT_EQ(moves.find('-', 5), moves.size() - 1) << "then a step every tick until the arrow: " << moves;
    EXPECT_FALSE(view->IsEdgeCursorShown()) << "the arrow comes back";
    EXPECT_LE(view->m_rcView.left, -480);
    EXPECT_GT(view->m_rcView.left, -480 - 160);
    EXPECT_TRUE(CentreOnMap(view));
}

TEST_F(MainmapViewTest, OffMapStepsComeBackOntoTheDiamondOrDoNotMove)
{
    CMainmapView* view = MakeMainmap();
    const int w = GetMapWidth(), h = GetMapHeight();
    // The corners and the middles of the edges, every way.
    const CSquarePos starts[] = {CSquarePos(0, 0), CSquarePos(w - 1, 0), CSquarePos(0, h - 1), CSquarePos(w - 1, h - 1),
        CSquarePos(0, h / 2), CSquarePos(w / 2, 0), CSquarePos(w - 1, h / 2), CSquarePos(w / 2, h - 1)};
    for (const CSquarePos start : starts)
        for (int direction = 0; direction < 8; ++direction) {
            view->CenterOnSquare(start, TRUE, FALSE);
            const RECT before = view->m_rcView;
            const BOOL moved = view->ScrollStep(direction);
            if (moved)
                EXPECT_TRUE(CentreOnMap(view)) << start.x << "," << start.y << " dir " << direction;
            else
                EXPECT_TRUE(EqualRect(&before, &view->m_rcView));
        }

    // Beyond a corner in both coordinates: the corner square itself.
    view->CenterOnSquare(CSquarePos(1, 1), TRUE, FALSE);
    EXPECT_TRUE(view->ScrollStep(7));
    const POINT top = RaiseByGround(MapSquareCenterToPixel(0, 0));
    EXPECT_EQ(Centre(view).x, top.x);
    EXPECT_EQ(Centre(view).y, top.y);

    // Far out beside an edge, the way back is longer than 999 steps: no move.
    const POINT edge = MapSquareCenterToPixel(0, h / 2);
    const POINT far {edge.x - 32 * 200, edge.y - 16 * 200};
    view->SetViewRect(RECT {far.x - 512, far.y - 384, far.x + 512, far.y + 384});
    const RECT before = view->m_rcView;
    EXPECT_FALSE(view->ScrollStep(1));
    EXPECT_TRUE(EqualRect(&before, &view->m_rcView));
}

TEST_F(MainmapViewTest, CtrlDigitStoresABookmarkTheDigitRecallsItAndAnEmptyOneDoesNothing)
{
    CMainmapView* view = MakeMainmap();
    view->CenterOnSquare(CSquarePos(5, 9), TRUE, FALSE);
    const POINT stored = Centre(view);
    m_backend.KeyDown(VK_CONTROL);
    Pump();
    ::SendMessage(view->m_hWnd, WM_KEYUP, '5', 1);
    m_backend.KeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ(view->GetBookmark(5).x, stored.x);
    EXPECT_EQ(m_sound.log.back(), "PlaySpare 2");

    view->CenterOnSquare(CSquarePos(18, 3), TRUE, FALSE);
    const RECT elsewhere = view->m_rcView;
    ::SendMessage(view->m_hWnd, WM_KEYUP, '4', 1);
    EXPECT_TRUE(EqualRect(&elsewhere, &view->m_rcView)) << "bookmark 4 is empty";
    ::SendMessage(view->m_hWnd, WM_KEYUP, '5', 1);
    EXPECT_EQ(Centre(view).x, stored.x);
    EXPECT_EQ(Centre(view).y, stored.y);
    EXPECT_EQ(view->GetLastCenter().x, stored.x) << "the recalled centre is remembered";
}

TEST_F(MainmapViewTest, F8FlipsTheScrollModeAndItsSetting)
{
    CMainmapView* view = MakeMainmap();
    ASSERT_EQ(view->GetScrollMode(), 0);
    ::SendMessage(view->m_hWnd, WM_KEYUP, VK_F1 + 7, 1);
    EXPECT_EQ(view->GetScrollMode(), 1);
    EXPECT_EQ(GetGameConfig().GetFlagData() & kHoverScrollFlag, 0u);
    EXPECT_EQ(m_sound.log.back(), "PlaySpare 5");
    ::SendMessage(view->m_hWnd, WM_KEYUP, VK_F1 + 7, 1);
    EXPECT_EQ(view->GetScrollMode(), 0);
    EXPECT_EQ(GetGameConfig().GetFlagData() & kHoverScrollFlag, kHoverScrollFlag);
    EXPECT_EQ(m_sound.log.back(), "PlaySpare 8");
}

TEST_F(MainmapViewTest, EveryLayerSetterMakesItsKeysAndDepthsAndEachClearRemovesOnlyItsKey)
{
    CMainmapView* view = MakeMainmap();
    const POINT centre = Centre(view);
    const CSquarePos middle = PickSquareAtMapPixel(centre.x, centre.y);
    CSquareList squares;
    for (int d = 0; d < 3; ++d)
        squares.Add(GetMapSquare(middle.x + d, middle.y));
    CMapObjectList candidates;
    for (int id = 0; id < 50; ++id)
        if (CMapObjectData* city = GetMapRecordById(id); IsGameObjectValid(city))
            candidates.Add(city);
    ASSERT_FALSE(candidates.IsEmpty());

    struct Layer {
        LONG key;
        LONG depth;
        std::function<void()> set;
        std::function<void()> clear;
    };
    CChiikiBuildingData* nearby = nullptr;
    for (int id = 0; id < 250 && !nearby; ++id) {
        auto* f = DynamicDowncast<CChiikiBuildingData>(GetMapRecordById(id));
        if (IsGameObjectValid(f)) {
            const POINT s = f->GetSquarePosition();
            const POINT p = RaiseByGround(MapSquareCenterToPixel(s.x, s.y));
            if (p.x >= view->m_rcView.left && p.x < view->m_rcView.right && p.y >= view->m_rcView.top
                && p.y < view->m_rcView.bottom)
                nearby = f;
        }
    }
    ASSERT_NE(nearby, nullptr);
    const Layer layers[] = {
        {kMapKeySquareMarks, kSquareMarkDepth, [&] { view->SetSquareMarks(squares, 0); },
            [&] { view->ClearSquareMarks(); }},
        {kMapKeyAnimatedMarks, kAnimatedMarkDepth, [&] { view->AddAnimatedMarks(squares); },
            [&] { view->ClearAnimatedMarks(); }},
        {kMapKeyRelayPoint, kRelayPointDepth, [&] { view->SetRelayPoint(nearby); }, [&] { view->ClearRelayPoint(); }},
        {kMapKeyRegionHover, kSquareMarkDepth,
            [&] {
                view->EnableRegionHover();
                ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(512, 384));
            },
            [&] { view->DisableRegionHover(); }},
        {kMapKeyPointerPictures, kPointerPictureDepth, [&] { view->SetPictureSet(0); },
            [&] { view->HidePointerPictures(); }},
        {kMapKeySquarePictures, kPointerPictureDepth, [&] { view->SetPictureSquare(nearby); },
            [&] { view->ClearSquarePictures(); }},
        {kMapKeyCandidateMark, kCandidateMarkDepth, [&] { view->MarkCandidates(candidates, FALSE, FALSE); },
            [&] { view->ClearTargetMarks(); }},
        {kMapKeyBorder, kBorderDepth, [&] { view->ForceBorders(); },
            [&] {
                view->SetBordersHidden(TRUE);
                view->UnforceBorders();
            }},
    };
    view->SetBordersHidden(TRUE);
    for (const Layer& layer : layers) {
        const std::vector<int> before = KeyCounts(view);
        layer.set();
        LONG depth = 0;
        EXPECT_GT(CountKey(view, layer.key, &depth), 0) << "key " << layer.key;
        if (layer.key == kMapKeyRelayPoint) {
            EXPECT_GT(depth, kRelayPointDepth) << "the relay point stands at its y + 30,000";
        } else {
            EXPECT_EQ(depth, layer.depth) << "key " << layer.key;
        }
        const std::vector<int> during = KeyCounts(view);
        for (size_t k = 0; k < before.size(); ++k) {
            if (static_cast<LONG>(k) + 22 != layer.key && static_cast<LONG>(k) + 22 != kMapKeyWater) {
                EXPECT_EQ(during[k], before[k]) << "setting key " << layer.key << " touched key " << k + 22;
            }
        }
        layer.clear();
        EXPECT_EQ(CountKey(view, layer.key), 0) << "key " << layer.key;
        const std::vector<int> after = KeyCounts(view);
        for (size_t k = 0; k < before.size(); ++k) {
            if (static_cast<LONG>(k) + 22 != layer.key && static_cast<LONG>(k) + 22 != kMapKeyWater) {
                EXPECT_EQ(after[k], during[k]) << "clearing key " << layer.key << " touched key " << k + 22;
            }
        }
    }
}

// The terrain back buffer as it is, row by row.
std::vector<WORD> BufferPixels(const CMemDIB* buffer)
{
    std::vector<WORD> pixels;
    for (int y = 0; y < CMainmapView::kViewHeight; ++y) {
        const auto* row = reinterpret_cast<const WORD*>(buffer->PixelAddress(0, y));
        pixels.insert(pixels.end(), row, row + CMainmapView::kViewWidth);
    }
    return pixels;
}

TEST_F(MainmapViewTest, StripsComposedAfterScrollsEqualAFullRedrawAndKeptWaterSurvives)
{
    CMainmapView* view = MakeMainmap();
    view->SetBordersHidden(FALSE);
    view->CenterOnSquare(CSquarePos(12, 12), TRUE, FALSE);
    // Some water in view that a small scroll keeps.
    CObList water;
    view->GetObjectList()->SelectByKey(water, kMapKeyWater, nullptr);
    ASSERT_FALSE(water.IsEmpty()) << "the demo map shows water around its middle";
    // Scrolls of every kind: steps, keys, centrings.
    view->ScrollStep(1);
    view->ScrollStep(5);
    ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(1022, 2));
    Tick(view);
    Tick(view);
    ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(512, 384));
    view->CenterOnPoint(POINT {Centre(view).x - 100, Centre(view).y + 37}, TRUE, FALSE);
    view->ScrollStep(6);
    view->ScrollStep(3);
    const RECT shown = view->m_rcView;
    CObList keptBefore;
    view->GetObjectList()->SelectByKey(keptBefore, kMapKeyWater, nullptr);
    const POINT c = Centre(view);
    view->CenterOnPoint(POINT {c.x + 24, c.y - 8}, TRUE, FALSE);
    const std::vector<WORD> scrolled = BufferPixels(view->GetTerrainBuffer());
    const std::vector<int> scrolledKeys = KeyCounts(view);
    CObList keptAfter;
    view->GetObjectList()->SelectByKey(keptAfter, kMapKeyWater, nullptr);
    int survivors = 0;
    for (POSITION pos = keptBefore.GetHeadPosition(); pos;)
        if (keptAfter.Find(keptBefore.GetNext(pos)))
            ++survivors;
    EXPECT_GT(survivors, 0) << "water that stays in view is the same object";
    (void)shown;

    view->SetFullRedraw();
    view->RedrawScene();
    const std::vector<WORD> full = BufferPixels(view->GetTerrainBuffer());
    ASSERT_EQ(scrolled.size(), full.size());
    size_t differing = 0;
    for (size_t i = 0; i < full.size(); ++i)
        if (scrolled[i] != full[i])
            ++differing;
    EXPECT_EQ(differing, 0u) << "the strips and the moved picture make the full picture";
    EXPECT_EQ(KeyCounts(view), scrolledKeys) << "the same objects by key";
}

} // namespace

namespace {

// The demo scenario's main map as play begins, with the territory borders
// and a few layers: terrain, water and bridges, the map's border, the
// facilities with their parts, flags, plates and garrisons, the units'
// figures, flags and plates, marks on squares, the hovered region, the
// candidates and the relay point.
TEST_F(MainmapViewTest, TheDemoScenariosMainMapMatchesItsStoredPicture)
{
    // The flags and figures start their frames by the generator; the plates
    // write their numbers in the game's fonts.
    game_srand(1);
    ASSERT_EQ(LoadGameFonts(), 1);
    CMainmapView* view = MakeMainmap();
    view->LockUpdate();
    view->SetBordersHidden(FALSE);
    const POINT centre = view->GetViewCenter();
    const CSquarePos middle = PickSquareAtMapPixel(centre.x, centre.y);
    CSquareList marked, animated;
    for (int d = 0; d < 4; ++d) {
        marked.Add(GetMapSquare(middle.x + d, middle.y + 3));
        animated.Add(GetMapSquare(middle.x - 3, middle.y - d));
    }
    view->SetSquareMarks(marked, 0);
    view->SetSquareMark(CSquarePos(middle.x + 3, middle.y + 3), 5);
    view->AddAnimatedMarks(animated);
    view->EnableRegionHover();
    ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(300, 500));
    CMapObjectList cities;
    for (int id = 0; id < 50; ++id)
        if (CMapObjectData* city = GetMapRecordById(id); IsGameObjectValid(city))
            cities.Add(city);
    view->MarkCandidates(cities, FALSE, FALSE);
    view->InvalidateAll();
    view->UnlockUpdate();
    EXPECT_TRUE(ImageDiff().FrameMatches(m_backend, "main_map_demo"));
}

TEST_F(MainmapViewTest, TheSeasonChangesWithASceneAfterTheFirstTenDaysAndAtOnceWithout)
{
    RecordingMapScenes scenes;
    CMainmapView* view = MakeMainmap(true);
    CGameProgress& progress = GetGameProgress();
    const int start = progress.GetDayCount();
    // Day 1 of month 4, within the scenario's first ten days: no scene.
    view->ChangeSeason(1, TRUE);
    EXPECT_TRUE(scenes.log.empty()) << progress.GetDaysSinceStart();
    progress.SetDayCount(start + 10);
    view->ChangeSeason(4, TRUE);
    ASSERT_EQ(scenes.log.size(), 1u);
    EXPECT_EQ(scenes.log[0], StoryLine("RunSeasonChangeScene %d", progress.GetSeason()));

    // Without a scene installed the stand-in still shows the date.
    SetMapScenes(nullptr);
    m_panel.log.clear();
    view->ChangeSeason(2, TRUE);
    EXPECT_EQ(m_panel.log.front().rfind("SetDate ", 0), 0u);
    m_panel.log.clear();
    view->ChangeSeason(3, FALSE);
    EXPECT_TRUE(m_panel.log.empty()) << "without animation only the palette and the map";
    progress.SetDayCount(start);
}

TEST_F(MainmapViewTest, ASnapshotDimsOtherForcesAndKeepsItsOwnBright)
{
    CMainmapView* view = MakeMainmap();
    const POINT centre = view->GetViewCenter();
    const RECT rect {centre.x - 200, centre.y - 100, centre.x + 200, centre.y + 100};
    CMemDIB* all = RenderMapSnapshot(view, rect, -1);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->GetWidth(), 400);
    EXPECT_EQ(all->GetHeight(), 200);
    CMemDIB* dimmed = RenderMapSnapshot(view, rect, 49);
    ASSERT_NE(dimmed, nullptr);
    // The terrain is drawn in both, darker in the force's snapshot.
    long brighter = 0;
    for (int y = 0; y < 200; y += 10)
        for (int x = 0; x < 400; x += 10) {
            const WORD a = *reinterpret_cast<const WORD*>(all->PixelAddress(x, y));
            const WORD b = *reinterpret_cast<const WORD*>(dimmed->PixelAddress(x, y));
            brighter += (a & 0x1F) + ((a >> 5) & 0x1F) + ((a >> 10) & 0x1F) - (b & 0x1F) - ((b >> 5) & 0x1F)
                - ((b >> 10) & 0x1F);
        }
    EXPECT_GT(brighter, 0);
    all->Release();
    dimmed->Release();
    EXPECT_EQ(RenderMapSnapshot(view, RECT {0, 0, 0, 10}, -1), nullptr);
}

} // namespace

namespace {

// A region number of 187 or more names no region: such a square has no
// region list, no hover and no region in the panel.
TEST_F(MainmapViewTest, ARegionNumberOf187OrMoreIsNoRegion)
{
    CMainmapView* view = MakeMainmap(true);
    const POINT centre = view->GetViewCenter();
    const CSquarePos s = PickSquareAtMapPixel(centre.x, centre.y);
    ASSERT_TRUE(IsSquareOnMap(s.x, s.y));
    const CSquareData* square = GetMapSquare(s.x, s.y);
    SquareFields fields;
    fields.terrain = square->GetTerrainKind();
    fields.height = square->GetHeight();
    fields.slope = square->GetSlopeMask();
    fields.connection = square->GetConnectionMask();
    for (const int region : {186, 187, 249}) {
        fields.region = region;
        SetSquareFields(s.x, s.y, fields);
        EXPECT_EQ(CMainmapView::GetSquareRegion(square), region < 187 ? region : CMainmapView::kNoRegion);
        view->EnableRegionHover();
        m_panel.log.clear();
        ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(512, 384));
        EXPECT_EQ(view->GetHoveredRegion(), region < 187 ? region : CMainmapView::kNoRegion) << region;
        EXPECT_NE(std::find(m_panel.log.begin(), m_panel.log.end(), region < 187 ? "Region" : "Region none"),
            m_panel.log.end())
            << region;
        ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(100, 100));
    }
    fields.region = 5;
    fields.flags = 0x400;
    SetSquareFields(s.x, s.y, fields);
    EXPECT_EQ(CMainmapView::GetSquareRegion(square), CMainmapView::kNoRegion) << "the no-region bit";
}

} // namespace
