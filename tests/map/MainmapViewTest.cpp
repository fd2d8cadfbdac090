// The main map view over the demo world: where play begins, clicks handed to
// the task, the edge scroll on the tick count, steps that fall off the map,
// bookmarks and the scroll mode, the layers, and the scroll that composes
// only the strips it exposes.
#include "tests/map/MapViewFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "map/display/MapDisplayData.h"
#include "map/motion/LiveMessageVO.h"
#include "map/ground/MapGrid.h"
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
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/store/GameConfig.h"
#include "world/rules/WorldRules.h"

namespace {

// This bit is set while the scroll mode is 0 and cleared in mode 1.
constexpr DWORD kHoverScrollFlag = 0x1000;

// Packs a point as mouse messages carry it, y in the high word and x in the low: (300, 200)
// becomes 0x00C8012C. Neither may be negative, since x is not masked and its sign bits would
// overwrite y.
LPARAM Point(int x, int y)
{
    return static_cast<LPARAM>((static_cast<DWORD>(y) << 16) | static_cast<DWORD>(x));
}

// Drives a real view through window messages and clock ticks, and reads the result from its
// rectangle, its object list and the logs of the recording helpers.
class MainmapViewTest : public MainmapViewFixture {
protected:
    void SetUp() override
    {
        // The flag below is set before a test makes its view, so that each view starts in scroll
        // mode 0.
        MainmapViewFixture::SetUp();
        // Scroll mode 0: the edge scrolls while the pointer rests there.
        GetGameConfig().SetFlagDataBits(kHoverScrollFlag, TRUE);
    }
    // One tick is 100 ms on the test clock, which moves first so that OnTick sees the new time.
    // The 300 ms pause of the edge scroll therefore shows as three ticks without a step.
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
        // Picking can return coordinates outside the map, so the result has to be checked before
        // it counts as a square.
        const CSquarePos s = PickSquareAtMapPixel(c.x, c.y);
        return IsSquareOnMap(s.x, s.y);
    }
    // Counts the objects with one key. The depth is that of the last match and stays untouched
    // when there is none, so a caller sets it beforehand.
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
        // Entry k belongs to key k + 22, from key 22 in entry 0 to key 41 in entry 19; users of
        // the result add 22 to get the key back.
        std::vector<int> counts;
        for (LONG key = 22; key <= 41; ++key)
            counts.push_back(CountKey(view, key));
        return counts;
    }
};

TEST_F(MainmapViewTest, PlayBeginsAtTheWardCityOrCity15OrTheModeForcesRuler)
{
    CMainmapView* view = MakeMainmap();
    CForceData* force = nullptr;
    // The first valid force whose ruler stands on a square will do, because the ruler cases need a
    // place to expect.
    for (int i = 0; i < 50 && !force; ++i)
        if (CForceData* f = GetForceByIndex(i); IsGameObjectValid(f) && f->GetRulerSquare())
            force = f;
    ASSERT_NE(force, nullptr);
    CCityData* ward = GetWardCity();
    ASSERT_TRUE(IsGameObjectValid(ward)) << "the demo scenario has a ward city";
    const POINT ruler = force->GetRulerSquare()->GetPosition();
    const POINT wardSquare = ward->GetSquarePosition();
    const POINT fallback = GetCityByIndex(15)->GetSquarePosition();
    auto same = [](POINT a, POINT b) { return a.x == b.x && a.y == b.y; };
    // If two of the three places were the same, a case could pass although the view had chosen the
    // wrong one.
    ASSERT_FALSE(same(wardSquare, fallback) || same(ruler, wardSquare) || same(ruler, fallback));

    struct Case {
        int mode;
        bool tutorialForce, storyForce, wardAlive;
        POINT square;
    };
    // Mode 2 asks for the tutorial's force and mode 9 for the story's. Without that force, or in
    // mode 0, play begins at the ward city, and at city 15 when the ward is gone.
    const Case cases[] = {
        {0, true, true, true, wardSquare}, // an ordinary game ignores the modes' forces
        {0, false, false, false, fallback},
        {2, true, false, true, ruler},
        {2, false, true, true, wardSquare}, // the tutorial asks its own force only
        {9, false, true, false, ruler},
        {9, false, false, false, fallback},
    };
    // The statuses are kept so that each case can kill or revive these persons; with them dead no
    // ward city is expected. Numbers without a valid person are left out.
    std::vector<std::pair<CPersonData*, int>> wardPersons;
    for (int number : {563, 564, 565})
        if (CPersonData* p = FindPersonByNumber(number); IsGameObjectValid(p))
            wardPersons.emplace_back(p, p->GetStatus());
    for (const Case& c : cases) {
        GetWorldHeader().scenarioKind = c.mode;
        GetGameProgress().SetTutorialForce(c.tutorialForce ? force : nullptr);
        GetGameProgress().SetStoryForce(c.storyForce ? force : nullptr);
        for (auto& [person, status] : wardPersons)
            person->SetStatusValue(c.wardAlive ? status : kPersonDead);
        // These two calls, in this order, make the view choose its starting place again, so one
        // view serves all the cases.
        view->OnLeave(0);
        view->OnLeave(1);
        const POINT expected = MapSquareCenterToPixel(c.square.x, c.square.y);
        EXPECT_EQ(Centre(view).x, expected.x) << "mode " << c.mode << " ward " << c.wardAlive;
        EXPECT_EQ(Centre(view).y, expected.y) << "mode " << c.mode << " ward " << c.wardAlive;
        EXPECT_EQ(view->GetLastCenter().x, expected.x) << "the start is remembered";
    }
    // Persons, header and progress are reached through global getters, so the test puts them back
    // by hand.
    for (auto& [person, status] : wardPersons)
        person->SetStatusValue(status);
    GetWorldHeader().scenarioKind = 0;
    GetGameProgress().SetTutorialForce(nullptr);
    GetGameProgress().SetStoryForce(nullptr);
}

TEST_F(MainmapViewTest, ReleasesReachTheTaskAs2001And2003ButNotOverTheOverviewMapOrAnEdgeCursor)
{
    CMainmapView* view = MakeMainmap(true);
    RecordingTask();
    ::SendMessage(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(300, 200));
    // Take() also empties the journal, so each expectation sees only what happened since the one
    // before.
    EXPECT_EQ(m_journal.Take(), "") << "presses post nothing";
    ::SendMessage(view->m_hWnd, WM_LBUTTONUP, 0, Point(300, 200));
    EXPECT_EQ(m_journal.Take(), "task.notify2001@300,200/0");
    ::SendMessage(view->m_hWnd, WM_RBUTTONUP, MK_SHIFT, Point(640, 700));
    // An entry reads as the code, the view point and the key flags; MK_SHIFT is 4, hence the
    // ending.
    EXPECT_EQ(m_journal.Take(), "task.notify2003@640,700/4");

    ::SendMessage(view->m_hWnd, WM_LBUTTONUP, 0, Point(700, 100));
    EXPECT_EQ(m_journal.Take(), "") << "the overview map took the click";
    // The release at (700, 100) lies on the overview map, so it goes to the panel instead of the
    // task.
    EXPECT_EQ(m_panel.log.back(), "ClickOverviewMap");

    ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(2, 400));
    // The pointer has to move to the edge first: the cursor it brings up is what holds back the
    // click that follows.
    ASSERT_TRUE(view->IsEdgeCursorShown());
    ::SendMessage(view->m_hWnd, WM_LBUTTONUP, 0, Point(2, 400));
    EXPECT_EQ(m_journal.Take(), "") << "no click under an edge cursor";

    // Scrolling while the button is held: a release away from the edges is
    // a click, one posted with the command dialogs' key flags is not.
    view->SetScrollMode(1);
    ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(300, 200));
    ::SendMessage(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(300, 200));
    ::SendMessage(view->m_hWnd, WM_LBUTTONUP, 0, Point(300, 200));
    // In mode 1 a press and release at the same inner point still make a click, although the held
    // button is also used for scrolling.
    EXPECT_EQ(m_journal.Take(), "task.notify2001@300,200/0");
    ::SendMessage(view->m_hWnd, WM_LBUTTONUP, CMainmapView::kPostedKeyFlags, Point(300, 200));
    // The point is the same as in the click above, so the key flags alone make the difference.
    EXPECT_EQ(m_journal.Take(), "");
    ::SendMessage(view->m_hWnd, WM_LBUTTONUP, 0, Point(2, 400));
    EXPECT_EQ(m_journal.Take(), "") << "the edge's hint cursor";
}

// A press on a live message dismisses it, and so does a move over one with
// the button held; a plain move leaves it.
TEST_F(MainmapViewTest, APressOrADragOverALiveMessageDismissesIt)
{
    CMainmapView* view = MakeMainmap();
    const POINT c = Centre(view);
    // The list is searched anew on each call, because a dismissed message leaves it and a pointer
    // kept from before could no longer be used.
    auto messages = [&] {
        std::vector<CMapLiveMessageVO*> found;
        CVisualObjectList* list = view->GetObjectList();
        for (POSITION pos = list->GetHeadPosition(); pos;)
            if (auto* m = DynamicDowncast<CMapLiveMessageVO>(static_cast<CObject*>(list->GetNext(pos))))
                found.push_back(m);
        return found;
    };
    // The two messages stand on opposite sides of the centre, so that a point in one is not also
    // in the other.
    ASSERT_TRUE(view->GetVOManager().AddLiveMessage(-1, "a", "first", POINT {c.x - 250, c.y - 150}, 0, 1, 0, nullptr));
    ASSERT_TRUE(view->GetVOManager().AddLiveMessage(-1, "b", "second", POINT {c.x + 250, c.y + 150}, 0, 1, 0, nullptr));
    ASSERT_EQ(messages().size(), 2u);
    // The view point inside a message's text.
    auto over = [&](const CMapLiveMessageVO* m) {
        // The text rectangle is in map pixels; taking away the view's left and top gives a view
        // point, here 2 pixels inside the text.
        const RECT r = m->GetTextRect();
        return Point(r.left + 2 - view->m_rcView.left, r.top + 2 - view->m_rcView.top);
    };
    // Both points are worked out while both messages exist, since after the first dismissal there
    // is no second entry to ask.
    const LPARAM first = over(messages()[0]), second = over(messages()[1]);
    ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, first);
    EXPECT_EQ(messages().size(), 2u) << "a plain move leaves it";
    ::SendMessage(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, first);
    ASSERT_EQ(messages().size(), 1u);
    ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, second);
    // MK_LBUTTON in the message is what makes this move a drag; the earlier move without it
    // removed nothing.
    EXPECT_TRUE(messages().empty());
    ::SendMessage(view->m_hWnd, WM_LBUTTONUP, 0, second);
}

TEST_F(MainmapViewTest, TheEdgeScrollStepsAtOnceThenAfter300MsThenEveryTickUntilTheLeftLimit)
{
    CMainmapView* view = MakeMainmap();
    // Starting at the map's left side keeps the way to the left limit short enough for the 40
    // ticks below.
    view->CenterOnSquare(CSquarePos(0, GetMapHeight() / 2), TRUE, FALSE);
    ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(2, 384));
    ASSERT_EQ(view->GetCursor(), CMainmapView::kScrollCursors + 3);
    std::string moves;
    // The loop ends when the arrow returns; the bound of 40 only stops it if that never happens.
    for (int tick = 0; tick < 40 && view->IsEdgeCursorShown(); ++tick) {
        const LONG before = view->m_rcView.left;
        Tick(view);
        moves += view->m_rcView.left != before ? 'M' : '-';
    }
    // The first tick steps, the ticks 100, 200 and 300 ms later rest, and the one at 400 ms steps
    // again.
    EXPECT_EQ(moves.substr(0, 5), "M---M") << moves;
    // After the pause the only resting tick is the last one: it finds the limit reached, brings
    // back the arrow and so ends the loop.
    EXPECT_EQ(moves.find('-', 5), moves.size() - 1) << "then a step every tick until the arrow: " << moves;
    EXPECT_FALSE(view->IsEdgeCursorShown()) << "the arrow comes back";
    EXPECT_LE(view->m_rcView.left, -480);
    // The last step is not cut off at the limit. It may run past -480, but by less than 160
    // pixels.
    EXPECT_GT(view->m_rcView.left, -480 - 160);
    EXPECT_TRUE(CentreOnMap(view));
}

// The scroll limits stand 480 pixels beyond the map's left and right
// corners, 358 above its top and 378 below its bottom, whatever its shape: the
// left corner lies at x = 0 only on a square map.
TEST_F(MainmapViewTest, TheScrollLimitsSurroundTheMapOfAnyShape)
{
    CMainmapView* view = MakeMainmap();
    const int width = GetMapWidth(), height = GetMapHeight();
    struct Case {
        int width, height;
    };
    // One square map, one wider than high and one higher than wide, so that a formula using the
    // wrong side cannot pass all three.
    for (const Case& c : {Case {24, 24}, Case {20, 13}, Case {13, 20}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ASSERT_TRUE(SetMapSize(c.width, c.height));
        // The limits depend on the map's size and corner heights, so they are worked out again
        // after every change of size.
        view->SetScrollLimits();
        const RECT& limits = view->GetScrollLimits();
        // The pixel of a square is the top left of its 64 x 32 box. The left corner can use it as
        // it is, while the right one needs 64 more and the bottom one 32 more.
        const LONG left = MapSquareToPixel(0, c.height - 1).x;
        const LONG right = MapSquareToPixel(c.width - 1, 0).x + 64;
        const LONG bottom = MapSquareToPixel(c.width - 1, c.height - 1).y + 32;
        EXPECT_EQ(limits.left, left - 480);
        EXPECT_EQ(limits.right, right + 480);
        // Raised ground is drawn 10 pixels higher for each unit of height, and the limit follows
        // it: height 2 at square (0, 0) gives -378.
        EXPECT_EQ(limits.top, -358 - 10 * GetMapSquare(0, 0)->GetHeight());
        EXPECT_EQ(limits.bottom, bottom + 378 - 10 * GetMapSquare(c.width - 1, c.height - 1)->GetHeight());
    }
    // The map's old size returns first, so that the limits are then computed for it.
    ASSERT_TRUE(SetMapSize(width, height));
    view->SetScrollLimits();
}

// The pause after the first step comes again whenever the pointer comes
// back to the edge, not only the first time.
TEST_F(MainmapViewTest, TheEdgeScrollPausesAfterItsFirstStepEachTimeThePointerComesBack)
{
    CMainmapView* view = MakeMainmap();
    view->CenterOnSquare(CSquarePos(GetMapWidth() / 2, GetMapHeight() / 2), TRUE, FALSE);
    // One visit of the pointer to an edge: it records which ticks moved the view, then moves to
    // the middle, which ends the scroll so that the next visit starts afresh.
    auto visit = [&](LPARAM edge, int ticks) {
        ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, edge);
        std::string moves;
        for (int tick = 0; tick < ticks; ++tick) {
            const RECT before = view->m_rcView;
            Tick(view);
            // The whole rectangle is compared, because the visits scroll sideways as well as up.
            moves += EqualRect(&before, &view->m_rcView) ? '-' : 'M';
        }
        ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(512, 384));
        return moves;
    };
    EXPECT_EQ(visit(Point(1022, 384), 6), "M---MM");
    EXPECT_EQ(visit(Point(2, 384), 6), "M---MM") << "back the other way";
    EXPECT_EQ(visit(Point(512, 2), 2), "M-");
    // Two ticks are enough here: had the pause been remembered as already served, the second would
    // step as well.
    EXPECT_EQ(visit(Point(512, 2), 2), "M-") << "again at the same edge";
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
            // The view returns to the start before each direction, so that no step depends on the
            // one before.
            view->CenterOnSquare(start, TRUE, FALSE);
            const RECT before = view->m_rcView;
            const BOOL moved = view->ScrollStep(direction);
            // The return value and the rectangle have to agree: a step that reports a move ends on
            // the map, and one that reports none leaves the view exactly as it was.
            if (moved)
                EXPECT_TRUE(CentreOnMap(view)) << start.x << "," << start.y << " dir " << direction;
            else
                EXPECT_TRUE(EqualRect(&before, &view->m_rcView));
        }

    // Beyond a corner in both coordinates: the corner square itself.
    view->CenterOnSquare(CSquarePos(1, 1), TRUE, FALSE);
    EXPECT_TRUE(view->ScrollStep(7));
    // The view is centred on the ground as drawn, so the expected pixel is the square's centre
    // raised by its height.
    const POINT top = RaiseByGround(MapSquareCenterToPixel(0, 0));
    EXPECT_EQ(Centre(view).x, top.x);
    EXPECT_EQ(Centre(view).y, top.y);

    // Far out beside an edge, the way back is longer than 999 steps: no move.
    const POINT edge = MapSquareCenterToPixel(0, h / 2);
    // A move of 32 left and 16 up is one square less in x, so this point lies 200 squares beyond
    // the edge, at about x = -200.
    const POINT far {edge.x - 32 * 200, edge.y - 16 * 200};
    // The view is 1024 x 768, so half of each is taken to either side of the wanted centre.
    view->SetViewRect(RECT {far.x - 512, far.y - 384, far.x + 512, far.y + 384});
    const RECT before = view->m_rcView;
    EXPECT_FALSE(view->ScrollStep(1));
    EXPECT_TRUE(EqualRect(&before, &view->m_rcView));
}

// A step that leaves the map beside one edge but within the open wedge
// beyond a corner lands on that corner's square, not somewhere along the
// edge.
TEST_F(MainmapViewTest, AStepIntoTheWedgeBeyondACornerLandsOnTheCorner)
{
    CMainmapView* view = MakeMainmap();
    const int w = GetMapWidth(), h = GetMapHeight();
    struct Case {
        CSquarePos corner;
        POINT off; // from the corner's pixel, inside its wedge
    };
    // On flat ground (40, -24) from the centre of (0, 0) is 0.125 square back in x and 1.375 back
    // in y. That is still column 0 but row -1, so only y is off the map.
    const Case cases[] = {
        {CSquarePos(0, 0), {40, -24}},
        {CSquarePos(w - 1, h - 1), {-40, 24}},
        {CSquarePos(0, h - 1), {-50, 20}},
        {CSquarePos(w - 1, 0), {50, -20}},
    };
    for (const Case& c : cases) {
        const POINT corner = RaiseByGround(MapSquareCenterToPixel(c.corner.x, c.corner.y));
        const POINT target {corner.x + c.off.x, corner.y + c.off.y};
        const CSquarePos s = PickSquareAtMapPixel(target.x, target.y);
        const bool xOut = s.x < 0 || s.x >= w, yOut = s.y < 0 || s.y >= h;
        // Exactly one coordinate must be out. With both out the point would be beyond the corner
        // in the plain way, which the test before this one covers.
        ASSERT_NE(xOut, yOut) << "one coordinate off the map: " << c.corner.x << "," << c.corner.y;
        // One step up reaches the target.
        const POINT from {target.x, target.y + CMainmapView::kScrollStepPixels};
        view->SetViewRect(RECT {from.x - 512, from.y - 384, from.x + 512, from.y + 384});
        ASSERT_TRUE(view->ScrollStep(0));
        // The view must land on the corner's own centre and not on the nearest square along the
        // edge.
        EXPECT_EQ(Centre(view).x, corner.x) << c.corner.x << "," << c.corner.y;
        EXPECT_EQ(Centre(view).y, corner.y) << c.corner.x << "," << c.corner.y;
    }
}

TEST_F(MainmapViewTest, CtrlDigitStoresABookmarkTheDigitRecallsItAndAnEmptyOneDoesNothing)
{
    CMainmapView* view = MakeMainmap();
    view->CenterOnSquare(CSquarePos(5, 9), TRUE, FALSE);
    const POINT stored = Centre(view);
    // The key message carries only the digit; Ctrl is held down in the backend, and Pump() lets it
    // take effect before the digit arrives.
    m_backend.KeyDown(VK_CONTROL);
    Pump();
    ::SendMessage(view->m_hWnd, WM_KEYUP, '5', 1);
    m_backend.KeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ(view->GetBookmark(5).x, stored.x);
    // Storing a bookmark is confirmed by a sound of its own.
    EXPECT_EQ(m_sound.log.back(), "PlaySpare 2");

    // The view goes elsewhere first, otherwise a recall that did nothing would look the same as
    // one that worked.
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
    // VK_F1 + 7 is F8. The mode, the saved setting and the sound are all checked, since one key
    // press changes them together.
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
    // The layers are built around the middle of the view, so that their objects are in sight when
    // they are counted.
    const CSquarePos middle = PickSquareAtMapPixel(centre.x, centre.y);
    CSquareList squares;
    for (int d = 0; d < 3; ++d)
        squares.Add(GetMapSquare(middle.x + d, middle.y));
    CMapObjectList candidates;
    for (int id = 0; id < 50; ++id)
        if (CMapObjectData* city = GetMapRecordById(id); IsGameObjectValid(city))
            candidates.Add(city);
    ASSERT_FALSE(candidates.IsEmpty());

    // One row per layer: the key its objects carry, the depth expected of them, and the calls that
    // show and remove it.
    struct Layer {
        LONG key;
        LONG depth;
        std::function<void()> set;
        std::function<void()> clear;
    };
    // The relay point and the square pictures need a facility in view, so the search tests each
    // one's raised centre against the view's rectangle.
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
        {kMapKeyRelayPoint, kRelayPointDepth, [&] { view->SetRelayPoint(nearby->GetSquarePosition()); },
            [&] { view->ClearRelayPoint(); }},
        {kMapKeyRegionHover, kSquareMarkDepth,
            [&] {
                // Enabling the hover is not enough to mark a region; a pointer move has to follow
                // to say which one.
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
                // The borders must be hidden before the forcing ends, so that nothing is left to
                // keep them on the map.
                view->SetBordersHidden(TRUE);
                view->UnforceBorders();
            }},
    };
    // Hidden borders make sure that the border objects counted below come from ForceBorders()
    // alone.
    view->SetBordersHidden(TRUE);
    for (const Layer& layer : layers) {
        const std::vector<int> before = KeyCounts(view);
        layer.set();
        LONG depth = 0;
        EXPECT_GT(CountKey(view, layer.key, &depth), 0) << "key " << layer.key;
        if (layer.key == kMapKeyRelayPoint) {
            // The relay point's depth grows with its place on the map, so only the lower bound can
            // be checked and not a fixed value.
            EXPECT_GT(depth, kRelayPointDepth) << "the relay point stands at its y + 30,000";
        } else {
            EXPECT_EQ(depth, layer.depth) << "key " << layer.key;
        }
        const std::vector<int> during = KeyCounts(view);
        for (size_t k = 0; k < before.size(); ++k) {
            // Every other key must keep its count. Water is left out of the comparison, both here
            // and after the clearing.
            if (static_cast<LONG>(k) + 22 != layer.key && static_cast<LONG>(k) + 22 != kMapKeyWater) {
                EXPECT_EQ(during[k], before[k]) << "setting key " << layer.key << " touched key " << k + 22;
            }
        }
        layer.clear();
        EXPECT_EQ(CountKey(view, layer.key), 0) << "key " << layer.key;
        const std::vector<int> after = KeyCounts(view);
        for (size_t k = 0; k < before.size(); ++k) {
            if (static_cast<LONG>(k) + 22 != layer.key && static_cast<LONG>(k) + 22 != kMapKeyWater) {
                // The counts are compared with those taken while the layer was shown, so a clear
                // that removes another layer's objects is caught.
                EXPECT_EQ(after[k], during[k]) << "clearing key " << layer.key << " touched key " << k + 22;
            }
        }
    }
}

// The relay flag stands on any square: an empty one in the middle of the
// view, and the square of a facility in view, each at its lifted centre.
TEST_F(MainmapViewTest, TheRelayFlagStandsAtTheCentreOfAnEmptySquareOrAFacilitysSquare)
{
    CMainmapView* view = MakeMainmap();
    auto inView = [&](CSquarePos s) {
        const POINT p = RaiseByGround(MapSquareCenterToPixel(s.x, s.y));
        return p.x >= view->m_rcView.left && p.x < view->m_rcView.right && p.y >= view->m_rcView.top
            && p.y < view->m_rcView.bottom;
    };
    const POINT centre = Centre(view);
    CSquarePos empty = PickSquareAtMapPixel(centre.x, centre.y);
    // Walks along the row until a square has no building on it; it also stops where the row leaves
    // the map, as there is no square there.
    while (GetMapSquare(empty.x, empty.y) && GetMapSquare(empty.x, empty.y)->GetBuildingAt())
        ++empty.x;
    CSquarePos facility {-1, -1};
    // The validity check comes before inView(), because the cast gives null for records of another
    // type.
    for (int id = 0; id < 250 && facility.x < 0; ++id)
        if (auto* f = DynamicDowncast<CChiikiBuildingData>(GetMapRecordById(id));
            IsGameObjectValid(f) && inView(f->GetSquarePosition()))
            facility = f->GetSquarePosition();
    // The walk along the row may have gone past the edge of the view, so the square is checked
    // again.
    ASSERT_TRUE(inView(empty));
    ASSERT_GE(facility.x, 0);
    for (const CSquarePos square : {empty, facility}) {
        CVisualObject* flag = view->SetRelayPoint(square);
        ASSERT_NE(flag, nullptr) << square.x << "," << square.y;
        const POINT at = RaiseByGround(MapSquareCenterToPixel(square.x, square.y));
        EXPECT_EQ(flag->m_x, at.x);
        EXPECT_EQ(flag->m_y, at.y);
        // The second round sets a new point without clearing the first, so a count of one shows
        // that the old flag was replaced.
        EXPECT_EQ(CountKey(view, kMapKeyRelayPoint), 1) << "one flag at a time";
        EXPECT_EQ(view->GetRelayPoint().x, square.x);
        EXPECT_EQ(view->GetRelayPoint().y, square.y);
    }
    view->ClearRelayPoint();
    EXPECT_EQ(CountKey(view, kMapKeyRelayPoint), 0);
}

// The terrain back buffer as it is, row by row.
std::vector<WORD> BufferPixels(const CMemDIB* buffer)
{
    // Each row is looked up by its own address, so the copy does not depend on how rows are laid
    // out or padded. It is a copy because the buffer is drawn over later.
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
    // Without water in view the survival check further down would have nothing to count.
    view->GetObjectList()->SelectByKey(water, kMapKeyWater, nullptr);
    ASSERT_FALSE(water.IsEmpty()) << "the demo map shows water around its middle";
    // Scrolls of every kind: steps, the edge, keys, centrings.
    view->ScrollStep(1);
    // Ctrl and 3 store this place, so that the same digit can jump back to it later as one more
    // kind of scroll.
    m_backend.KeyDown(VK_CONTROL);
    Pump();
    ::SendMessage(view->m_hWnd, WM_KEYUP, '3', 1);
    m_backend.KeyUp(VK_CONTROL);
    Pump();
    view->ScrollStep(5);
    ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(1022, 2));
    // The pointer is in the top right corner, so these two ticks are a diagonal step and a resting
    // one.
    Tick(view);
    Tick(view);
    ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(512, 384));
    view->CenterOnPoint(POINT {Centre(view).x - 100, Centre(view).y + 37}, TRUE, FALSE);
    view->ScrollStep(6);
    ::SendMessage(view->m_hWnd, WM_KEYUP, '3', 1);
    view->ScrollStep(3);
    CObList keptBefore;
    view->GetObjectList()->SelectByKey(keptBefore, kMapKeyWater, nullptr);
    const POINT c = Centre(view);
    // The last scroll is small, so most of the picture is moved and only narrow strips are new;
    // water well inside the view has to stay.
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

    // The view has not moved since the copy was taken, so a picture composed from nothing must
    // match it pixel for pixel.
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
    // The flags and figures start their frames by the display generator; the
    // plates write their numbers in the game's fonts.
    disp_srand(1);
    ASSERT_EQ(LoadGameFonts(), 1);
    // The view is made only after the generator is seeded and the fonts are loaded, because its
    // objects choose their first frames and draw their numbers with them.
    CMainmapView* view = MakeMainmap();
    // Updates stay locked until every layer is in place, so that the picture compared is one
    // complete draw.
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
    // One of the four marked squares gets a different mark, so both kinds are in the picture.
    view->SetSquareMark(CSquarePos(middle.x + 3, middle.y + 3), 5);
    view->AddAnimatedMarks(animated);
    view->EnableRegionHover();
    ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(300, 500));
    CMapObjectList cities;
    for (int id = 0; id < 50; ++id)
        if (CMapObjectData* city = GetMapRecordById(id); IsGameObjectValid(city))
            cities.Add(city);
    // All valid cities are offered as candidates, in view or not; the stored picture shows those
    // in view.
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
    // Ten days after the start is the first day on which the scene may run.
    progress.SetDayCount(start + 10);
    view->ChangeSeason(4, TRUE);
    ASSERT_EQ(scenes.log.size(), 1u);
    // The scene is given the season of the game's own date, so the expected text is built from the
    // progress and not from the number passed above.
    EXPECT_EQ(scenes.log[0], StoryLine("RunSeasonChangeScene %d", progress.GetSeason()));

    // Without a scene installed the stand-in still shows the date.
    SetMapScenes(nullptr);
    m_panel.log.clear();
    view->ChangeSeason(2, TRUE);
    // Finding the text at position 0 means that the entry starts with it; the date itself is not
    // checked.
    EXPECT_EQ(m_panel.log.front().rfind("SetDate ", 0), 0u);
    m_panel.log.clear();
    view->ChangeSeason(3, FALSE);
    EXPECT_TRUE(m_panel.log.empty()) << "without animation only the palette and the map";
    progress.SetDayCount(start);
}

// The first day of a quarter brings the season's change; any other day
// only the new date.
TEST_F(MainmapViewTest, AMonthStartChangesTheSeasonOnTheFirstDayOfAQuarterAndElseShowsTheDate)
{
    RecordingMapScenes scenes;
    CMainmapView* view = MakeMainmap(true);
    CGameProgress& progress = GetGameProgress();
    const int start = progress.GetDayCount();
    // The first quarter's first day at least ten days after the start.
    const int quarter = (start + 10 + 89) / 90 * 90;
    struct Case {
        int dayCount;
        bool scene;
    };
    // Thirty and sixty days on are the first days of a month, yet not of a quarter, so they bring
    // only a new date.
    const Case cases[] = {{quarter, true}, {quarter + 1, false}, {quarter + 30, false}, {quarter + 60, false},
        {quarter + 90, true}, {quarter + 95, false}};
    for (const Case& c : cases) {
        progress.SetDayCount(c.dayCount);
        scenes.log.clear();
        m_panel.log.clear();
        view->OnMonthStart();
        // Both logs are emptied for each case, so a scene from an earlier day cannot be counted
        // again.
        EXPECT_EQ(scenes.log.size(), c.scene ? 1u : 0u) << c.dayCount;
        if (!c.scene) {
            ASSERT_FALSE(m_panel.log.empty()) << c.dayCount;
            EXPECT_EQ(m_panel.log.front(),
                StoryLine("SetDate %d/%d/%d", progress.GetYear(), progress.GetMonth(), progress.GetDay()))
                << c.dayCount;
        }
    }
    progress.SetDayCount(start);
}

// A map point is in map units, five to a square: it is projected as a point
// of its square (not as a square of its own) and then lifted by the ground
// and 20 pixels more.
TEST_F(MainmapViewTest, AMapPointIsProjectedFiveUnitsToASquareThenLifted)
{
    CMainmapView* view = MakeMainmap();
    ASSERT_EQ(GetMapWidth(), 24);
    POINT p {};
    // Each square spans five units, 0 to 4, so (2, 2) is the middle of the first one. On this
    // 24-wide map its centre is at (768, 16), and 20 pixels up gives -4.
    view->MapPointToLiftedPixel(p, POINT {2, 2});
    EXPECT_EQ(p.x, 768);
    EXPECT_EQ(p.y, -4) << "the centre of square (0, 0), flat ground, 20 pixels up";

    const POINT centre = MapSquareCenterToPixel(11, 6);
    // 57 is 11 * 5 + 2 and 32 is 6 * 5 + 2, which is the middle of square (11, 6).
    view->MapPointToLiftedPixel(p, POINT {57, 32});
    EXPECT_EQ(p.x, centre.x);
    EXPECT_EQ(p.y, centre.y - GetElevationLift(centre.x, centre.y) - 20);
    // Undoing the lift and the 20 pixels must lead back to the same square.
    const CSquarePos flat = MapPixelToSquare(p.x, p.y + GetElevationLift(centre.x, centre.y) + 20);
    EXPECT_EQ(flat.x, 11);
    EXPECT_EQ(flat.y, 6);
}

// A rectangle around a map object: across its shown picture, down from it
// while half the height is at most 64 pixels, else ending 64 below it; an
// object not shown takes the lifted pixel of its square.
TEST_F(MainmapViewTest, AnObjectsRectangleStandsOnItsShownPictureOrItsLiftedSquare)
{
    CMainmapView* view = MakeMainmap();
    CMapObjectData* city = nullptr;
    for (int id = 0; id < 50 && !city; ++id)
        if (CMapObjectData* c = GetMapRecordById(id); IsGameObjectValid(c))
            city = c;
    ASSERT_NE(city, nullptr);
    CVornMapData* record = GetDisplayRecord(GetMapDisplayTable(), GetAnimeObjectId(city));
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->TestFlags(kDisplayShown));
    const POINT at = record->GetPixelPos();
    POINT lifted {};
    view->MapPointToLiftedPixel(lifted, city->GetMapPosition());
    const POINT square = city->GetSquarePosition();
    // The last case below relies on this: the lifted pixel is used in place of the picture's
    // position.
    ASSERT_EQ(lifted.x, MapSquareCenterToPixel(square.x, square.y).x) << "a city stands at its square's centre";
    struct Case {
        bool shown;
        SIZE size;
        RECT expected;
    };
    // An odd width of 41 puts 20 pixels to the left and 21 to the right. A height of 128 is still
    // split evenly, while 130 has a half of 65, so the bottom stays at 64 and the top goes up 66.
    // The limit does not apply to the object that is not shown.
    const Case cases[] = {
        {true, {40, 100}, {at.x - 20, at.y - 50, at.x + 20, at.y + 50}},
        {true, {41, 128}, {at.x - 20, at.y - 64, at.x + 21, at.y + 64}},
        {true, {40, 130}, {at.x - 20, at.y + 64 - 130, at.x + 20, at.y + 64}},
        {false, {40, 130}, {lifted.x - 20, lifted.y - 65, lifted.x + 20, lifted.y + 65}},
    };
    for (const Case& c : cases) {
        record->SetFlags(kDisplayShown, c.shown);
        RECT r {};
        view->GetObjectRect(r, city, c.size);
        EXPECT_TRUE(EqualRect(&r, &c.expected)) << c.shown << " " << c.size.cx << "x" << c.size.cy << ": " << r.left
                                                << "," << r.top << "," << r.right << "," << r.bottom;
    }
    // The table is shared, so the city is marked as shown again.
    record->SetFlags(kDisplayShown, TRUE);
}

// While a force is selected on the map its objects move on every tick,
// however slow the last draw was; without one the idle thinning is back.
TEST_F(MainmapViewTest, ASelectedForceKeepsEveryBaseTick)
{
    CMainmapView* view = MakeMainmap(true);
    int frames = 0;
    view->GetMotionList()->Add(new CCountingMotion(&frames));
    // The object makes each draw cost 120 on the test clock, more than the 100 of one tick, which
    // is what brings on the thinning.
    view->GetMotionList()->Add(new CSlowObject(m_clock, 120));
    // Writes R for a tick in which the counting motion ran and s for one it skipped. The whole
    // view is redrawn each time, so there is always a slow draw to measure.
    auto pattern = [&](int ticks) {
        std::string runs;
        for (int i = 0; i < ticks; ++i) {
            const int before = frames;
            Tick(view);
            view->LockUpdate();
            view->InvalidateAll();
            view->UnlockUpdate();
            runs += frames > before ? 'R' : 's';
        }
        return runs;
    };
    pattern(4); // a draw measured, then thinning set in
    // Thinned out, the motions run on one tick in three.
    EXPECT_EQ(pattern(6), "RssRss");
    CForceData* force = nullptr;
    for (int i = 0; i < 50 && !force; ++i)
        if (CForceData* f = GetForceByIndex(i); IsGameObjectValid(f))
            force = f;
    ASSERT_NE(force, nullptr);
    view->SelectObject(force);
    EXPECT_EQ(m_panel.log.back(), "PanelForce");
    EXPECT_EQ(pattern(6), "RRRRRR");
    view->SelectObject(nullptr);
    EXPECT_EQ(m_panel.log.back(), "PanelForce none");
    // The thinning returns on the very next tick, with no new settling time.
    EXPECT_EQ(pattern(6), "RssRss");
}

TEST_F(MainmapViewTest, ASnapshotDimsOtherForcesAndKeepsItsOwnBright)
{
    CMainmapView* view = MakeMainmap();
    const POINT centre = view->GetViewCenter();
    const RECT rect {centre.x - 200, centre.y - 100, centre.x + 200, centre.y + 100};
    // With -1 no force is singled out, so this picture is the undimmed one to compare with.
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
            // A pixel holds three colours of 5 bits each. Their sums are subtracted over 800
            // sample points, so single pixels may differ either way as long as the total is
            // darker.
            brighter += (a & 0x1F) + ((a >> 5) & 0x1F) + ((a >> 10) & 0x1F) - (b & 0x1F) - ((b >> 5) & 0x1F)
                - ((b >> 10) & 0x1F);
        }
    EXPECT_GT(brighter, 0);
    // The caller owns the returned pictures and has to release them.
    all->Release();
    dimmed->Release();
    // A rectangle without width gives no picture at all, not an empty one.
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
    // The square's terrain, height, slope and connections are carried over, so that writing it
    // back changes only the region and the same view point still picks it.
    SquareFields fields;
    fields.terrain = square->GetTerrainKind();
    fields.height = square->GetHeight();
    fields.slope = square->GetSlopeMask();
    fields.connection = square->GetConnectionMask();
    // 186 is the last number that names a region and 187 the first that does not; 249 stands for
    // the rest above.
    for (const int region : {186, 187, 249}) {
        fields.region = region;
        SetSquareFields(s.x, s.y, fields);
        EXPECT_EQ(CMainmapView::GetSquareRegion(square), region < 187 ? region : CMainmapView::kNoRegion);
        view->EnableRegionHover();
        m_panel.log.clear();
        ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(512, 384));
        EXPECT_EQ(view->GetHoveredRegion(), region < 187 ? region : CMainmapView::kNoRegion) << region;
        // The panel must be told in both cases: about the region, or that there is none.
        EXPECT_NE(std::find(m_panel.log.begin(), m_panel.log.end(), region < 187 ? "Region" : "Region none"),
            m_panel.log.end())
            << region;
        ::SendMessage(view->m_hWnd, WM_MOUSEMOVE, 0, Point(100, 100));
    }
    // Region 5 would be valid by its number, so only the flag 0x400 can make this square one
    // without a region.
    fields.region = 5;
    fields.flags = 0x400;
    SetSquareFields(s.x, s.y, fields);
    EXPECT_EQ(CMainmapView::GetSquareRegion(square), CMainmapView::kNoRegion) << "the no-region bit";
}

} // namespace
