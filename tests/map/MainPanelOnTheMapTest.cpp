// The main panel as the main map view makes it when play begins, over the
// demo world: a child of the view's window that drives the view itself and
// goes with the view's play.
#include <memory>

#include "map/ground/MapGrid.h"
#include "map/panel/VornMainDlg.h"
#include "tests/map/MapViewFixture.h"
#include "ui/font/GameFonts.h"
#include "ui/message/MessageManager.h"
#include "ui/message/MessageText.h"
#include "world/records/ForceData.h"

namespace {

// Plays the main map view with the real panel and real mouse input, so that a click travels from
// the backend through the window layer to the panel, and from there to the view or the map. SetUp
// installs the message bank and the display mode query as global state before a panel exists, and
// TearDown takes both back. A test first calls MakeMainmapWithPanel, which fills m_panel, and then
// clicks by control or by screen point. The results are read from the view itself or from the
// journal of the recording task.
class MainPanelOnTheMapTest : public MainmapViewFixture {
protected:
    void SetUp() override
    {
        MainmapViewFixture::SetUp();
        ASSERT_EQ(LoadGameFonts(), 1);
        m_bankPath = m_copy.Path() + "/M_MsgVX.r7";
        m_bank = std::make_unique<CGameMessageManager>(m_bankPath.c_str());
        // A failed assertion here ends SetUp before the bank is installed; the test body is then
        // skipped, but TearDown still runs.
        ASSERT_TRUE(m_bank->Init(0, kMainMessageBankSize, kMessageWorkSize));
        InstallMessageBanks(m_bank.get(), nullptr);
        // A window on the desktop: the real window's mouse reaches the
        // screen's windows at its own client coordinates.
        SetDisplayModeQuery(+[]() -> BOOL { return TRUE; });
    }
    void TearDown() override
    {
        SetDisplayModeQuery(nullptr);
        MainmapViewFixture::TearDown();
        // The bank is uninstalled after the base has torn down its windows and before m_bank is
        // destroyed with the fixture, so the global pointer does not outlive the object.
        InstallMessageBanks(nullptr, nullptr);
    }

    // The view entered into play with the real panel.
    CMainmapView* MakeMainmapWithPanel()
    {
        CMainmapView* view = MakeMainmap(false, false);
        if (!view)
            return nullptr;
        // The panel has to be installed before OnLeave(1), because entering play is what makes it.
        // The cast gives null if the view holds some other panel.
        InstallMainPanel();
        view->OnLeave(1);
        m_panel = dynamic_cast<CVornMainDlg*>(view->GetMainPanelDialog());
        return view;
    }
    // A press and release at a point of the screen, pumped through the window layer.
    void ScreenClick(int x, int y)
    {
        // The three events are queued first and handled together by the one pump at the end.
        m_backend.MouseMove(x, y);
        m_backend.MouseDown(0, x, y);
        m_backend.MouseUp(0, x, y);
        MSG msg;
        HookPumpMessages(&msg);
    }
    void ClickControl(int id)
    {
        // A missing control leaves the rectangle empty, so the click lands on (0,0) instead of
        // going through a null pointer.
        RECT r {};
        if (CVisualObject* o = m_panel->GetControlObject(id))
            o->GetRect(&r);
        ScreenClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // Declared before m_bank and so destroyed after it, which keeps the path's characters valid
    // for the manager's whole life.
    std::string m_bankPath;
    std::unique_ptr<CGameMessageManager> m_bank;
    // Borrowed from the view; it dangles once OnLeave(0) has ended play.
    CVornMainDlg* m_panel = nullptr;
};

} // namespace

TEST_F(MainPanelOnTheMapTest, PlayMakesThePanelOverTheViewAndItsEndDestroysIt)
{
    CMainmapView* view = MakeMainmapWithPanel();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(m_panel, nullptr);
    // The handle is copied now because m_panel can't be asked for it after play ends.
    const HWND window = m_panel->GetPanelWindow();
    ASSERT_TRUE(::IsWindow(window));
    EXPECT_EQ(::GetParent(window), view->m_hWnd);
    EXPECT_NE(m_panel->GetOverviewBitmap(), nullptr);

    // The view frame on the overview stands where the view looks.
    POINT frame {};
    SIZE size {};
    m_panel->GetViewFrameOnOverview(frame, size);
    const SIZE map = GetMapPixelSize();
    // The overview is 320 by 160 pixels with its corner at (643,31): a view whose left edge is
    // halfway across the map puts the frame at 160 + 643 = 803.
    EXPECT_EQ(frame.x, view->GetViewRect().left * 320 / map.cx + 643);
    EXPECT_EQ(frame.y, view->GetViewRect().top * 160 / map.cy + 31);

    view->OnLeave(0);
    EXPECT_EQ(view->GetMainPanelDialog(), nullptr);
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(MainPanelOnTheMapTest, PanelButtonsDriveTheView)
{
    CMainmapView* view = MakeMainmapWithPanel();
    // A null view leaves m_panel null as well, so this check covers both.
    ASSERT_NE(m_panel, nullptr);
    RecordingTask();

    const BOOL hidden = view->IsBordersHidden();
    EXPECT_EQ(m_panel->IsControlChecked(CVornMainDlg::kBordersButton), !hidden) << "pressed while the borders show";
    ClickControl(CVornMainDlg::kBordersButton);
    EXPECT_EQ(view->IsBordersHidden(), !hidden);
    ClickControl(CVornMainDlg::kBordersButton);
    EXPECT_EQ(view->IsBordersHidden(), hidden);

    // The pause button takes clicks in the execution layout with the gauge strictly between its
    // ends, hence 30 of 100.
    m_panel->SetExecutionMode(TRUE, FALSE);
    m_panel->SetPeriodGauge(30, 100);
    ClickControl(CVornMainDlg::kPauseButton);
    EXPECT_TRUE(CVornMapView::GetHoldFlag()) << "the pause holds the view's story and its marching figures";
    ClickControl(CVornMainDlg::kPauseButton);
    EXPECT_FALSE(CVornMapView::GetHoldFlag());

    // A force brings the command layout and its end-turn button; emptying the journal afterwards
    // leaves just what the click records.
    m_panel->SetPanelForce(GetForceByIndex(0));
    m_journal.Take();
    ClickControl(CVornMainDlg::kEndTurnButton);
    EXPECT_EQ(m_journal.Take(), "task.cmd11008");
}

TEST_F(MainPanelOnTheMapTest, PanelClicksOffItsPicturesReachTheMapAndTheOverviewCentresIt)
{
    CMainmapView* view = MakeMainmapWithPanel();
    ASSERT_NE(m_panel, nullptr);
    RecordingTask();
    ScreenClick(300, 400);
    EXPECT_EQ(m_journal.Take(), "task.notify2001@300,400/0") << "an empty point of the panel is the map's";

    const SIZE map = GetMapPixelSize();
    ScreenClick(643 + 200, 31 + 90);
    EXPECT_EQ(m_journal.Take(), "") << "the overview took the click";
    // The click 200 pixels across and 90 down the overview means 5/8 of the map's width and 9/16
    // of its height.
    EXPECT_EQ(view->GetViewCenter().x, 200 * map.cx / 320);
    EXPECT_EQ(view->GetViewCenter().y, 90 * map.cy / 160);
    CObList frames;
    m_panel->GetObjectList()->SelectByKey(frames, CVornMainDlg::kViewFrameKey, nullptr);
    ASSERT_EQ(frames.GetCount(), 1);
    const auto* frame = static_cast<CVisualObject*>(frames.GetHead());
    // The frame is placed from the view's top left corner, not from the clicked point, which is
    // the centre.
    EXPECT_EQ(frame->m_x, view->GetViewRect().left * 320 / map.cx + 643) << "the frame follows the view";
    EXPECT_EQ(frame->m_y, view->GetViewRect().top * 160 / map.cy + 31);
}
