// The unit-command dialog base over the live main map: what goes on to the
// map and what is the dialog's own click, the panel put aside and back, the
// map's tick while the dialog runs, and the route through a relay square.
// The fixture comes first, so that it keeps compiling on its own.
#include "tests/orders/MapPickFixture.h"

#include <algorithm>

#include "map/ground/MapGrid.h"
#include "orders/base/OrderUnitDlg.h"
#include "world/records/MapObjectData.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

namespace {

// The dialog base made concrete with as little as possible: it only notes the points that the base
// hands on as map clicks, so picks tells which releases counted.
class PickLeaf : public COrderUnitDlg {
public:
    explicit PickLeaf(CMainmapView* view)
        : COrderUnitDlg(&Layout(), 0, 39, 0, view)
    {
    }
    std::vector<POINT> picks;

protected:
    void OnMapClick(POINT point) override { picks.push_back(point); }

private:
    // Static, because the base constructor takes the address before any member of PickLeaf exists.
    // The one layout is built on first use, shared by all dialogs here and outlives each of them.
    static OrderDialogLayout& Layout()
    {
        static OrderDialogLayout layout {0, "PickLeaf", 0x80000000, 0, 0, 0, nullptr, {0, 0, 1024, 768}};
        return layout;
    }
};

// A null object leaves the rectangle at zero and gives the point 0,0. Otherwise the middle is
// rounded to whole pixels: left 10 and right 50 give 30.
POINT CentreOf(CVisualObject* object)
{
    RECT r {};
    if (object)
        object->GetRect(&r);
    return POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class UnitDlgOnTheMapTest : public MapPickFixture {
protected:
    // A mouse message to the dialog, then what it posted reaches the map.
    void Send(PickLeaf& dialog, UINT message, WPARAM keys, POINT at)
    {
        ::SendMessage(dialog.m_hWnd, message, keys, MAKELPARAM(at.x, at.y));
        // The dialog posts to the map instead of calling it, so the queue must be emptied before a
        // test looks at what the map heard.
        Pump();
    }
};

TEST_F(UnitDlgOnTheMapTest, PressMoveAndReleaseGoOnToTheMapTheReleaseWithThePostedKeyFlags)
{
    CRecordingMainmapView* view = MakePickingMap();
    ASSERT_NE(view, nullptr);
    PickLeaf dialog(view);
    ASSERT_TRUE(dialog.CreateDefault());
    Pump();
    // Opening the dialog may already have sent the map mouse messages; only the three below are to
    // be compared.
    view->mouse.clear();
    Send(dialog, WM_LBUTTONDOWN, MK_LBUTTON, {300, 300});
    Send(dialog, WM_MOUSEMOVE, 0, {310, 305});
    Send(dialog, WM_LBUTTONUP, 0, {310, 305});
    // The press keeps its key flag, MK_LBUTTON being 1, while the release arrives with 12345
    // instead of the 0 that was sent. Only the release makes a pick, hence one pick for three
    // messages.
    const std::vector<std::string> expected {"down 1 300,300", "move 0 310,305", "up 12345 310,305"};
    EXPECT_EQ(view->mouse, expected);
    EXPECT_FALSE(dialog.IsClickConsumed());
    ASSERT_EQ(dialog.picks.size(), 1u);
    EXPECT_EQ(dialog.picks[0].x, 310);
}

// The panel's window covers the screen: only its pictures, its overview
// map, the bar's buttons and the map's edge cursors keep a release from
// being a pick.
TEST_F(UnitDlgOnTheMapTest, AReleaseOnThePanelTheOverviewMapEitherButtonOrUnderAnEdgeCursorIsNoPick)
{
    CRecordingMainmapView* view = MakePickingMap();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(m_mainPanel, nullptr);
    PickLeaf dialog(view);
    ASSERT_TRUE(dialog.CreateDefault());
    Pump();
    struct Case {
        const char* what;
        POINT at;
    };
    // The centres are taken after the window is made and the queue emptied, when the controls have
    // their places.
    const Case cases[] = {
        {"一覽", CentreOf(dialog.GetControlObject(COrderUnitDlg::kListButtonId))},
        {"中止", CentreOf(dialog.GetControlObject(kOrderCancelId))},
        {"the overview map", {700, 100}},
        {"a panel button", CentreOf(m_mainPanel->GetControlObject(1004))},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count of 1 below stands for this release alone.
        view->mouse.clear();
        Send(dialog, WM_LBUTTONUP, 0, c.at);
        EXPECT_TRUE(dialog.IsClickConsumed()) << c.what;
        EXPECT_EQ(view->mouse.size(), 1u) << c.what << ": the map hears every release";
    }
    // The edge cursor appears on a move, not on the release, so the pointer is first brought to
    // the left edge at x = 2. The assertion makes sure that the cursor is really up before the
    // release.
    Send(dialog, WM_MOUSEMOVE, 0, {2, 400});
    ASSERT_TRUE(view->IsEdgeCursorShown());
    Send(dialog, WM_LBUTTONUP, 0, {2, 400});
    EXPECT_TRUE(dialog.IsClickConsumed()) << "under an edge cursor";
    EXPECT_TRUE(dialog.picks.empty());
    // Moving inwards takes the edge cursor away again. The release that follows must count, which
    // shows that the consumed mark is set anew for each release and does not stick from the
    // earlier ones.
    Send(dialog, WM_MOUSEMOVE, 0, {400, 400});
    Send(dialog, WM_LBUTTONUP, 0, {400, 400});
    EXPECT_FALSE(dialog.IsClickConsumed()) << "the map's own place";
    EXPECT_EQ(dialog.picks.size(), 1u);
}

TEST_F(UnitDlgOnTheMapTest, TheObjectPanelSlidesBackAndThePanelFaceShowsWhenTheDialogGoes)
{
    CRecordingMainmapView* view = MakePickingMap();
    ASSERT_NE(m_mainPanel, nullptr);
    m_mainPanel->SetPanelForce(GetForceByIndex(0));
    m_mainPanel->SlideObjectPanel(TRUE, FALSE);
    // Open and enabled is the needed starting state: without it the checks after the dialog would
    // hold even if nothing had been put aside and brought back.
    ASSERT_TRUE(m_mainPanel->IsObjectPanelOpen());
    ASSERT_TRUE(m_mainPanel->IsControlEnabled(1004));
    {
        // The dialog lives only in this block. Its destruction at the closing brace is what brings
        // the object panel and the buttons back, so the checks for that stand after it.
        PickLeaf dialog(view);
        ASSERT_TRUE(dialog.CreateDefault());
        EXPECT_FALSE(m_mainPanel->IsObjectPanelOpen());
        EXPECT_FALSE(m_mainPanel->IsControlEnabled(1004)) << "the panel picks nothing while the dialog runs";
    }
    EXPECT_TRUE(m_mainPanel->IsObjectPanelOpen());
    EXPECT_TRUE(m_mainPanel->IsControlEnabled(1004));
}

TEST_F(UnitDlgOnTheMapTest, TheMapTicksOnTheSixteenMillisecondRefreshWhileTheDialogRuns)
{
    CRecordingMainmapView* view = MakePickingMap();
    Scripted<PickLeaf> dialog(view);
    // The script moves the clock by 4 ms on each pass and cancels at pass 250, so about 1000 ms go
    // by, enough for ten frames of 100 ms. The cancel gives the end code 2.
    dialog.script = [&](int pass) {
        m_clock.Advance(4);
        if (pass == 250)
            dialog.OnCommand(kOrderCancelId, 0);
    };
    view->ticks = 0;
    const ULONGLONG start = m_clock.m_now;
    EXPECT_EQ(dialog.DoModal(), 2);
    // A frame of the map every 100 ms of the clock, give or take the edges.
    const int frames = static_cast<int>((m_clock.m_now - start) / CVornView::kFrameInterval);
    EXPECT_GE(frames, 10);
    // One frame of tolerance either way, since the start and the end can fall anywhere within a
    // frame interval.
    EXPECT_GE(view->ticks, frames - 1);
    EXPECT_LE(view->ticks, frames + 1);
}

TEST_F(UnitDlgOnTheMapTest, TheRouteRunsThroughAnOpenRelaySquareAndAStructureChangesNothing)
{
    CRecordingMainmapView* view = MakePickingMap();
    PickLeaf dialog(view);
    ASSERT_TRUE(dialog.CreateDefault());
    CMapObjectData* actor = nullptr;
    CMapObjectData* goal = nullptr;
    // The first valid record becomes the actor and the second the goal: the conditional picks
    // which pointer is assigned. The search ends as soon as the goal is found.
    for (int id = 0; id < 50 && !goal; ++id)
        if (CMapObjectData* city = GetMapRecordById(id); IsGameObjectValid(city))
            (actor ? goal : actor) = city;
    ASSERT_NE(goal, nullptr);
    const POINT a = actor->GetSquarePosition(), b = goal->GetSquarePosition();
    CSquareData* relay = GetMapSquare((a.x + b.x) / 2, (a.y + b.y) / 2);
    // From the midpoint the search walks east, one square at a time, until it finds an open square
    // without a building. Running out of squares ends the loop with null and fails the assertion
    // below.
    while (relay && (relay->GetBuildingAt() || !relay->IsOpenSquare())) {
        const POINT p = relay->GetPosition();
        relay = GetMapSquare(p.x + 1, p.y);
    }
    ASSERT_NE(relay, nullptr);
    CSquareData* target = GetMapSquare(b.x, b.y);
    const WORD flags = relay->GetFlags();

    // The closed relay square is tried before the open one, while no route has been drawn yet, so
    // empty layers prove that the call did nothing. The saved flags are then put back for the
    // second call.
    relay->SetFlags(static_cast<WORD>(flags | 0x10));
    dialog.ShowRouteViaRelay(actor, relay, target);
    EXPECT_EQ(view->Layers(), CRecordingMainmapView::NoLayers()) << "a walled relay square";
    relay->SetFlags(flags);

    dialog.ShowRouteViaRelay(actor, relay, target);
    const POINT r = relay->GetPosition();
    EXPECT_EQ(view->GetRelayPoint().x, r.x);
    EXPECT_EQ(view->GetRelayPoint().y, r.y);
    const std::vector<CSquarePos>& route = view->Route();
    ASSERT_FALSE(route.empty());
    EXPECT_EQ(route.front().x, a.x);
    EXPECT_EQ(route.front().y, a.y);
    EXPECT_EQ(route.back().x, b.x);
    EXPECT_EQ(route.back().y, b.y);
    // Both legs of the route contain the relay square, as the end of the first and the start of
    // the second; joined into one route it must not appear twice.
    EXPECT_EQ(std::count_if(route.begin(), route.end(), [&](CSquarePos s) { return s.x == r.x && s.y == r.y; }), 1)
        << "the relay square once";
}

} // namespace
