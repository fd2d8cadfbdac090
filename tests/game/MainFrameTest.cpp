// The main frame: switching views, the story stage's black back, and the
// mouse wheel brought to the window under the cursor.
#include "game/app/MainFrame.h"
#include "framework/view/VOWindow.h"
#include "game/app/VornDoc.h"
#include "platform/win32/WindowApi.h"
#include "tests/game/AppShellFixture.h"
#include "tests/game/RecordingScenes.h"
#include "ui/message/MessageText.h"
#include "world/store/WorldStore.h"

namespace {

// Global because the frame makes the views itself from their runtime class, so a test has no
// chance to hand them a log of its own.
std::vector<std::string> g_viewLog;

// A scene view that writes down what happens to it and what it finds when
// it gets its initial update.
class CProbeView : public CVOWindow {
    DECLARE_DYNCREATE(CProbeView)
public:
    virtual const char* Name() const { return "probe"; }
    int OnCreate(CREATESTRUCT* cs) override
    {
        // A result of -1 from WM_CREATE makes the creation of the window fail. A refused view
        // writes nothing in the log.
        if (refuseCreation)
            return -1;
        g_viewLog.push_back(std::string(Name()) + ".create");
        return CVOWindow::OnCreate(cs);
    }
    // The line is put together before the base class runs, so it shows the state the frame had
    // prepared. The new view should already be the main and active one, and a leaving view still
    // found in the document would add its own words to the line.
    void OnInitialUpdate() override
    {
        std::string line = std::string(Name()) + ".initial";
        auto* doc = DynamicDowncast<CGameDoc>(GetDocument());
        line += doc && doc->FindView(CGameDoc::kMainViewId) == this ? " main" : " not-main";
        if (auto* frame = GetMainFrame())
            line += frame->GetActiveView() == this ? " active" : " inactive";
        if (doc && doc->FindView(CMainFrame::kLeavingViewId))
            line += " old-in-document";
        CVOWindow::OnInitialUpdate();
        g_viewLog.push_back(line);
    }
    void OnDestroy() override
    {
        // Written before the base class is called, while the window handle and the view id can
        // still be asked.
        g_viewLog.push_back(std::string(Name()) + ".destroy id=" + std::to_string(m_nViewId)
            + (::IsWindowVisible(m_hWnd) ? " shown" : " hidden"));
        CVOWindow::OnDestroy();
    }

    // Static, since it has to be set before the view exists. It is shared by the derived probes
    // and reset for each test.
    static bool refuseCreation;
};
bool CProbeView::refuseCreation = false;
IMPLEMENT_DYNCREATE(CProbeView, CVOWindow)

class CStartupProbeView : public CProbeView {
    // Each probe needs a runtime class of its own, because the frame compares classes to see
    // whether there is anything to switch.
    DECLARE_DYNCREATE(CStartupProbeView)
public:
    const char* Name() const override { return "startup"; }
};
IMPLEMENT_DYNCREATE(CStartupProbeView, CProbeView)

class CMapProbeView : public CProbeView {
    DECLARE_DYNCREATE(CMapProbeView)
public:
    const char* Name() const override { return "map"; }
};
IMPLEMENT_DYNCREATE(CMapProbeView, CProbeView)

WPARAM MakeWheel(int delta)
{
    // The delta sits in the high word. Going through WORD keeps just 16 bits of a negative value:
    // -120 becomes 0xFF88, and the low word with the key flags stays 0.
    return static_cast<WPARAM>(static_cast<WORD>(delta)) << 16;
}

// A window that writes down the wheel messages it gets.
class CWheelProbe : public CWnd {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message != WM_MOUSEWHEEL)
            return CWnd::OnWndMsg(message, wParam, lParam, result);
        // The cast to SHORT gives the delta its sign back, so 0xFF88 reads as -120 again.
        log.push_back(std::to_string(static_cast<SHORT>(HIWORD(wParam))) + "@" + std::to_string(LOWORD(lParam)) + ","
            + std::to_string(HIWORD(lParam)));
        *result = 7;
        // The unusual answer 7 lets a test see that the result of this very window came back
        // through the frame.
        return TRUE;
    }
    std::vector<std::string> log;
};

// Starts the whole application for each test and keeps its frame and document at hand.
class MainFrameTest : public AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        // Both the log and the refusal flag are global and may hold what the previous test left,
        // so they are reset before the application starts and makes its first view.
        g_viewLog.clear();
        CProbeView::refuseCreation = false;
        ASSERT_TRUE(m_app.InitInstance());
        m_frame = GetMainFrame();
        ASSERT_NE(m_frame, nullptr);
        m_doc = DynamicDowncast<CVornDoc>(m_app.GetGameDoc());
        ASSERT_NE(m_doc, nullptr);
    }
    void TearDown() override
    {
        // The world header outlives the test, so a story set up by one test mustn't reach the
        // next.
        GetWorldHeader().scenarioKind = 0;
        m_app.ExitInstance();
        AppShellTest::TearDown();
    }

    CTracedApp m_app;
    // Only borrowed: the frame and the document belong to the application and aren't to be used
    // after ExitInstance.
    CMainFrame* m_frame = nullptr;
    CVornDoc* m_doc = nullptr;
};

} // namespace

TEST_F(MainFrameTest, SwitchingViewsReplacesTheViewInOrder)
{
    // The view the application opened with. It isn't a probe, so its removal leaves no trace in
    // the log.
    CView* first = m_doc->FindView(CGameDoc::kMainViewId);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(m_frame->SwitchView(RUNTIME_CLASS(CStartupProbeView)));
    ASSERT_TRUE(m_frame->SwitchView(RUNTIME_CLASS(CMapProbeView)));
    // The new view is made and initialised before the old one is destroyed, so the frame has a
    // view to fall back on. No initial line says that the old view was still in the document, and
    // the old one is already hidden when it goes.
    const std::vector<std::string> expected {"startup.create", "startup.initial main active", "map.create",
        "map.initial main active", "startup.destroy id=59649 hidden"};
    EXPECT_EQ(g_viewLog, expected);
    CVOWindow* now = m_doc->FindView(CGameDoc::kMainViewId);
    EXPECT_TRUE(now && now->IsKindOf(RUNTIME_CLASS(CMapProbeView)));
    EXPECT_EQ(m_frame->GetActiveView(), now);
    EXPECT_TRUE(::IsWindowVisible(now->m_hWnd));
    // Counts the document's list, since a leftover view there wouldn't show in a lookup by id.
    int views = 0;
    for (POSITION pos = m_doc->GetFirstViewPosition(); pos; m_doc->GetNextView(pos))
        ++views;
    EXPECT_EQ(views, 1) << "exactly one view at a time";
}

TEST_F(MainFrameTest, SwitchingToTheCurrentClassDoesNothing)
{
    ASSERT_TRUE(m_frame->SwitchView(RUNTIME_CLASS(CMapProbeView)));
    g_viewLog.clear();
    CView* current = m_doc->FindView(CGameDoc::kMainViewId);
    // Counts as a success although nothing is made or destroyed.
    EXPECT_TRUE(m_frame->SwitchView(RUNTIME_CLASS(CMapProbeView)));
    EXPECT_TRUE(g_viewLog.empty());
    EXPECT_EQ(m_doc->FindView(CGameDoc::kMainViewId), current);
}

TEST_F(MainFrameTest, AViewThatCannotBeMadeKeepsTheOldOne)
{
    ASSERT_TRUE(m_frame->SwitchView(RUNTIME_CLASS(CStartupProbeView)));
    CView* old = m_doc->FindView(CGameDoc::kMainViewId);
    // From here on creating any probe fails, while the start-up view, already made, isn't
    // affected.
    CProbeView::refuseCreation = true;
    EXPECT_FALSE(m_frame->SwitchView(RUNTIME_CLASS(CMapProbeView)));
    EXPECT_EQ(m_doc->FindView(CGameDoc::kMainViewId), old);
    EXPECT_EQ(m_frame->GetActiveView(), old);
    // A missing class is refused like a failed creation.
    EXPECT_FALSE(m_frame->SwitchView(nullptr));
}

TEST_F(MainFrameTest, TheStageTextShowsTwiceOnlyFromTheStartUpToTheMainMapInAStory)
{
    TaskJournal journal;
    CRecordingScenes scenes {journal};
    // Tells the frame which classes stand for the start-up and the main map; the stage text
    // depends on moving from the one to the other.
    scenes.startupView = RUNTIME_CLASS(CStartupProbeView);
    scenes.mainmapView = RUNTIME_CLASS(CMapProbeView);
    CRecordingDialogs dialogs;
    CString stageText;
    // Asked for with the same number 2 that the header gets below, so the expected text needn't be
    // spelled out here.
    GetTrialStageSecondText(stageText, 2);

    GetWorldHeader().scenarioKind = 9;
    GetWorldHeader().scenarioNumber = 2;
    ASSERT_TRUE(m_frame->SwitchView(RUNTIME_CLASS(CStartupProbeView)));
    EXPECT_TRUE(dialogs.calls.empty()) << "not from the first view";
    ASSERT_TRUE(m_frame->SwitchView(RUNTIME_CLASS(CMapProbeView)));
    // Two calls with the same text, which differ only in their last number, 0 and then 1.
    const std::vector<std::string> expected {
        "black back " + std::string(stageText) + " 7 0", "black back " + std::string(stageText) + " 7 1"};
    EXPECT_EQ(dialogs.calls, expected);

    dialogs.calls.clear();
    // Two switches share the one check below: the way back to the start-up while the story still
    // runs, and then the right way but with the story switched off.
    ASSERT_TRUE(m_frame->SwitchView(RUNTIME_CLASS(CStartupProbeView)));
    GetWorldHeader().scenarioKind = 0;
    ASSERT_TRUE(m_frame->SwitchView(RUNTIME_CLASS(CMapProbeView)));
    EXPECT_TRUE(dialogs.calls.empty()) << "back to the start-up, or outside a story: no stage text";
}

TEST_F(MainFrameTest, TheWheelGoesToTheWindowUnderTheCursorOrTheCapture)
{
    CWheelProbe probe;
    // The probe covers 100 to 300 in both directions inside the frame, so (150, 150) lies on it
    // and (500, 500) doesn't.
    ASSERT_TRUE(probe.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT {100, 100, 300, 300}, m_frame, 77));
    HWND main = m_frame->m_hWnd;
    // WM_MOUSEWHEEL carries a screen point, unlike the other mouse messages, so the frame's client
    // origin has to be added to each point.
    POINT origin {0, 0};
    ::ClientToScreen(main, &origin);
    auto at
        = [&](int x, int y) { return MAKELPARAM(static_cast<WORD>(origin.x + x), static_cast<WORD>(origin.y + y)); };

    EXPECT_EQ(::SendMessage(main, WM_MOUSEWHEEL, MakeWheel(120), at(150, 150)), 7);
    ASSERT_EQ(probe.log.size(), 1u);
    EXPECT_EQ(probe.log[0], "120@" + std::to_string(origin.x + 150) + "," + std::to_string(origin.y + 150))
        << "the point stays a screen point";

    ::SendMessage(main, WM_MOUSEWHEEL, MakeWheel(120), at(500, 500));
    EXPECT_EQ(probe.log.size(), 1u) << "not under the cursor";

    // With the capture held, the same outside point that was ignored before must now reach the
    // probe.
    probe.SetCapture();
    ::SendMessage(main, WM_MOUSEWHEEL, MakeWheel(-120), at(500, 500));
    ::ReleaseCapture();
    EXPECT_EQ(probe.log.size(), 2u) << "the capture takes the wheel wherever the cursor is";

    // The point is the one that worked at first, so only the disabled state can keep the message
    // away.
    probe.EnableWindow(FALSE);
    ::SendMessage(main, WM_MOUSEWHEEL, MakeWheel(120), at(150, 150));
    EXPECT_EQ(probe.log.size(), 2u) << "a disabled window under the cursor leaves it to the frame";
    // Destroyed while the object still exists, since the window would otherwise outlive its local
    // C++ object.
    probe.DestroyWindow();
}
