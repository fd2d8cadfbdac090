// The view shell: the dirty rectangle and its cap, the background fallback and
// follow, scene requests, resizing and the Pause key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentFixture.h"

namespace {

bool Same(const RECT& r, LONG l, LONG t, LONG rr, LONG b)
{
    return r.left == l && r.top == t && r.right == rr && r.bottom == b;
}

// A background that holds a part of its picture and records its scrolls.
class CWindowedBackground : public CSprite {
public:
    // The part of the picture held at the moment. Each test sets m_visible itself, and the scroll
    // distance is worked out against it.
    void GetVisibleRect(RECT* rect) const override { *rect = m_visible; }
    // Reports success but leaves m_visible as it is, so a test sees the distance asked for and not
    // its effect.
    BOOL ScrollBy(int dx, int dy) override
    {
        m_scrolls.push_back({dx, dy});
        return TRUE;
    }
    RECT m_visible {};
    std::vector<POINT> m_scrolls;
};

// A view whose scene hooks are recorded; MakeSceneObjects makes `make` objects.
class CSceneView : public CVOWindow {
public:
    int RefreshScene() override
    {
        m_log.push_back("refresh");
        // An answer no other step gives, which shows that UpdateScene hands on the hook's own
        // result.
        return 7;
    }
    int MakeSceneObjects(CObList& list, LONG key, void* owner, LPARAM) override
    {
        for (int i = 0; i < m_make; ++i) {
            // Made on the heap because the list's side takes the objects over. Key and owner are
            // stamped on each one, since a later remove or replace request names its objects by
            // that same pair.
            auto* o = new CVisualObject;
            o->m_nKey = key;
            o->m_pOwner = owner;
            list.AddTail(o);
        }
        // With m_make at 0 this reports failure, and the add request then answers 0 as well.
        return m_make > 0;
    }
    int m_make = 2;
    std::vector<std::string> m_log;
};

class CRecordingDoc : public CGameDoc {
public:
    // Besides recording the notice, writes into the view's own log. Notice and refresh thus land
    // in one sequence, and their order can be compared.
    void OnViewRectChanged(const RECT& rect, UINT id) override
    {
        m_rects.push_back(rect);
        m_ids.push_back(id);
        if (m_view)
            m_view->m_log.push_back("document");
    }
    std::vector<RECT> m_rects;
    std::vector<UINT> m_ids;
    // Stays null until a test links the view, so notices sent before that are recorded without a
    // log entry.
    CSceneView* m_view = nullptr;
};

} // namespace

TEST(ViewShell, DirtyRectanglesUniteUntilTheCap)
{
    CVOWindow view;
    view.m_rcView = {0, 0, 640, 480};
    // Rectangle i covers i to i + 2, so the last one (i = 127) ends at 129 and the union is 0, 0,
    // 129, 129.
    for (int i = 0; i < CVOWindow::kDirtyRectCap; ++i)
        view.AddDirtyRect(RECT {i, i, i + 2, i + 2});
    EXPECT_EQ(view.m_nDirtyCount, 128);
    EXPECT_TRUE(Same(view.m_rcDirty, 0, 0, 129, 129));
    view.AddDirtyRect(RECT {300, 300, 301, 301});
    EXPECT_EQ(view.m_nDirtyCount, -1) << "the 129th turns the whole view dirty";
    EXPECT_TRUE(Same(view.m_rcDirty, 0, 0, 640, 480));
    // Lies wholly outside the view. A plain union would stretch the area to 800, 800.
    view.AddDirtyRect(RECT {700, 700, 800, 800});
    EXPECT_TRUE(Same(view.m_rcDirty, 0, 0, 640, 480)) << "nothing joins a whole-view dirty area";

    // Two rectangles are united first and counted as one change: left and top take the smaller
    // values (10, 10), right and bottom the larger (60, 40). A null pointer stands for no
    // rectangle.
    struct Case {
        const char* name;
        bool first, second;
        RECT want;
        int count;
    } cases[] = {
        {"both", true, true, {10, 10, 60, 40}, 1},
        {"old only", true, false, {10, 10, 20, 20}, 1},
        {"new only", false, true, {50, 30, 60, 40}, 1},
        {"none", false, false, {0, 0, 0, 0}, 0},
    };
    const RECT a {10, 10, 20, 20}, b {50, 30, 60, 40};
    for (const Case& c : cases) {
        // The part above left the count at -1, where nothing joins any more, so each row has to
        // start from an empty area.
        view.m_nDirtyCount = 0;
        view.m_rcDirty = {0, 0, 0, 0};
        view.InvalidateRects(c.first ? &a : nullptr, c.second ? &b : nullptr);
        EXPECT_TRUE(EqualRect(&view.m_rcDirty, &c.want)) << c.name;
        EXPECT_EQ(view.m_nDirtyCount, c.count) << c.name;
    }
}

TEST(ViewShell, BackgroundComesFromTheDocumentElseTheViewsOwn)
{
    CGameDoc doc;
    auto* view = new CVOWindow;
    auto* own = new CSprite;
    // The reference is taken before the sprite is handed over; the view gives it back when it is
    // deleted.
    own->AddRef();
    view->SetOwnBackground(own);
    EXPECT_EQ(view->GetBackground(), own) << "no document";
    doc.AttachView(view, 0x200);
    EXPECT_EQ(view->GetBackground(), own) << "the document has none for the id";
    EXPECT_EQ(view->GetObjectList(), nullptr);
    // The document's background takes precedence over the view's own from here on, without the
    // view being told to drop its own.
    auto* scene = new CSprite;
    scene->AddRef();
    doc.SetBackground(scene, 0x200);
    EXPECT_EQ(view->GetBackground(), scene);
    EXPECT_EQ(view->m_nDirtyCount, -1) << "a new background makes the whole view dirty";
    delete view; // releases its own background; the document keeps the scene
    // The document outlives the view here and still holds its reference, so the pointer is valid
    // after the delete.
    EXPECT_EQ(doc.GetBackground(0x200), scene);
}

TEST(ViewShell, SceneRequestsDispatchAndNeedAnObjectList)
{
    CGameDoc doc;
    auto* view = new CSceneView;
    doc.AttachView(view, 0x300);
    int owner = 0;
    // The hook itself makes two objects and returns 1; the answer is still 0 because there is
    // nowhere to put them.
    EXPECT_EQ(view->UpdateScene(CVOWindow::kSceneAdd, 5, &owner, 0), 0) << "no object list: made objects deleted";
    CVisualObjectList* list = doc.GetOrCreateObjectList(0x300);
    // A list created after the view was attached is linked to that view at once.
    EXPECT_EQ(list->m_pView, view);
    // The steps share one list, so each count builds on the one before: two adds give 2 and then
    // 4, replace removes those 4 and adds 2, remove leaves 0. The last two requests are unknown
    // and change nothing.
    struct Step {
        int request;
        int answer;
        int count;
    } steps[] = {
        {CVOWindow::kSceneRefresh, 7, 0},
        {CVOWindow::kSceneAdd, 1, 2},
        {CVOWindow::kSceneAdd, 1, 4},
        {CVOWindow::kSceneReplace, 1, 2},
        {CVOWindow::kSceneRemove, 1, 0},
        {CVOWindow::kSceneRemove, 0, 0}, // nothing to remove
        {CVOWindow::kSceneReplace, 0, 0}, // its removal failed
        {4, 0, 0},
        {-1, 0, 0},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(view->UpdateScene(s.request, 5, &owner, 0), s.answer) << s.request;
        EXPECT_EQ(list->GetCount(), s.count) << s.request;
    }
    view->m_make = 0;
    EXPECT_EQ(view->UpdateScene(CVOWindow::kSceneAdd, 5, &owner, 0), 0);
    delete view;
}

TEST(ViewShell, BackgroundFollowsTheViewRectangle)
{
    // The expected scroll is the gap between edges. With an overlap it equals the distance of the
    // right edges, 1024 - 2000 = -976. Without one it equals the distance of the left edges, 0 -
    // 1500 = -1500, although the right edges would again give -976.
    struct Case {
        const char* name;
        RECT visible;
        RECT view;
        std::vector<POINT> scrolls;
    } cases[] = {
        {"inside the held part", {0, 0, 1024, 768}, {0, 0, 1024, 768}, {}},
        {"past the right edge", {0, 0, 1024, 768}, {100, 0, 1124, 768}, {{100, 0}}},
        {"before the left edge", {1000, 0, 2000, 768}, {0, 0, 1024, 768}, {{-976, 0}}},
        {"no overlap", {1500, 0, 2000, 768}, {0, 0, 1024, 768}, {{-1500, 0}}},
        {"down", {0, 0, 1024, 768}, {0, 100, 1024, 868}, {{0, 100}}},
    };
    for (const Case& c : cases) {
        CRecordingDoc doc;
        auto* view = new CSceneView;
        doc.AttachView(view, 0x400);
        doc.m_view = view;
        auto* background = new CWindowedBackground;
        background->SetBlank(2000, 1000, 0);
        background->m_visible = c.visible;
        background->AddRef();
        doc.SetBackground(background, 0x400);
        // Setting the background has already made the whole view dirty. Without this reset the
        // check for -1 below would pass even if SetViewRect reported nothing.
        view->m_nDirtyCount = 0;
        view->m_log.clear();
        // A rectangle that equals none of the rows, so every row is a real change of the view.
        view->m_rcView = {-1, -1, -1, -1};
        view->SetViewRect(c.view);
        // Stops the test on a mismatch, since the loop below indexes both vectors by the expected
        // size.
        ASSERT_EQ(background->m_scrolls.size(), c.scrolls.size()) << c.name;
        for (size_t i = 0; i < c.scrolls.size(); ++i) {
            EXPECT_EQ(background->m_scrolls[i].x, c.scrolls[i].x) << c.name;
            EXPECT_EQ(background->m_scrolls[i].y, c.scrolls[i].y) << c.name;
        }
        // Without a hook mode set, the document hears of the new rectangle before the scene is
        // refreshed; mode 2 below turns this order round.
        EXPECT_EQ(view->m_log, (std::vector<std::string> {"document", "refresh"})) << c.name;
        EXPECT_EQ(view->m_nDirtyCount, -1) << c.name;
        ASSERT_EQ(doc.m_ids.size(), 1u);
        EXPECT_EQ(doc.m_ids[0], 0x400u);
        delete view;
    }

    // Following itself: no scroll and no whole-view redraw; mode 2 refreshes first.
    CRecordingDoc doc;
    auto* view = new CSceneView;
    doc.AttachView(view, 0x400);
    doc.m_view = view;
    auto* background = new CWindowedBackground;
    background->SetBlank(2000, 1000, 0);
    background->AddRef();
    doc.SetBackground(background, 0x400);
    view->m_bBackgroundFollowsView = TRUE;
    view->m_nSceneHookMode = 2;
    view->m_nDirtyCount = 0;
    view->m_log.clear();
    view->SetViewOrigin(POINT {50, 60});
    EXPECT_TRUE(background->m_scrolls.empty());
    EXPECT_EQ(view->m_nDirtyCount, 0);
    EXPECT_EQ(view->m_log, (std::vector<std::string> {"refresh", "document"}));
    delete view;
}

class ViewShellWindow : public ScreenFixture { };

TEST_F(ViewShellWindow, ResizeKeepsTheViewWithinItsBackground)
{
    CVOWindow* view = MakeView(RECT {0, 0, 200, 100}, 0x500);
    ASSERT_NE(view, nullptr);
    auto* background = new CSprite;
    background->SetBlank(1000, 500, 0);
    background->AddRef();
    m_doc->SetBackground(background, 0x500);
    // The view sits in the bottom right corner of the 1000 x 500 background. Grown to 200 x 150
    // from there it would reach 1100, 550, so it moves 100 left and 50 up, to 800, 350.
    view->m_rcView = {900, 400, 1000, 500};
    ::MoveWindow(view->m_hWnd, 0, 0, 200, 150, TRUE);
    EXPECT_TRUE(Same(view->m_rcView, 800, 350, 1000, 500)) << "shifted back inside the background";
    // At a width of 1200 no shift could fit the view into 1000 pixels, so the origin stays and the
    // rectangle grows past the edge.
    view->m_rcView = {0, 0, 200, 150};
    ::MoveWindow(view->m_hWnd, 0, 0, 1200, 150, TRUE);
    EXPECT_TRUE(Same(view->m_rcView, 0, 0, 1200, 150)) << "a background too small is not followed";
}

TEST_F(ViewShellWindow, PauseSavesAScreenshotAndPaintsAreSwallowed)
{
    CVOWindow* view = MakeView(RECT {0, 0, 200, 100}, 0x600);
    ASSERT_NE(view, nullptr);
    // Static, so the handler can reach it without a capture. It is set to 0 on the next line
    // because it keeps its value when the test is run again in one process.
    static int shots = 0;
    shots = 0;
    // The handler is shared by the whole program. The previous one goes back after the count is
    // checked, and the EXPECT in between does not leave the test early.
    const ScreenshotHandler previous = SetScreenshotHandler([] { ++shots; });
    ::SendMessage(view->m_hWnd, WM_KEYUP, VK_PAUSE, 0);
    ::SendMessage(view->m_hWnd, WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_EQ(shots, 1);
    SetScreenshotHandler(previous);
    // A nonzero answer tells the system that the background needs no erasing.
    EXPECT_EQ(::SendMessage(view->m_hWnd, WM_ERASEBKGND, 0, 0), 1);
    // 3 is MA_NOACTIVATE; the activating answer further down, 1, is MA_ACTIVATE.
    EXPECT_EQ(::SendMessage(view->m_hWnd, WM_MOUSEACTIVATE, 0, 0), 3) << "no frame: no activation";
}

namespace {
// Refuses activation, so neither a mouse click nor the focus may make it the frame's active view.
class CPassiveView : public CVOWindow {
public:
    BOOL CanActivate() override { return FALSE; }
};
} // namespace

TEST_F(ViewShellWindow, MouseActivationAndFocusMakeTheViewTheFramesActiveOne)
{
    CVOWindow* view = MakeView(RECT {0, 0, 200, 100}, 0x700);
    auto* passive = MakeView<CPassiveView>(RECT {0, 200, 200, 300}, 0x701);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(passive, nullptr);
    CFrameWnd frame; // the main window's object from here on
    ASSERT_TRUE(frame.Attach(m_main));
    EXPECT_EQ(::SendMessage(passive->m_hWnd, WM_MOUSEACTIVATE, 0, 0), 3);
    EXPECT_EQ(frame.GetActiveView(), nullptr);
    EXPECT_EQ(::SendMessage(view->m_hWnd, WM_MOUSEACTIVATE, 0, 0), 1);
    EXPECT_EQ(frame.GetActiveView(), view);
    // Clears the view set by the mouse, so that the focus checks start from no active view and
    // prove something of their own.
    frame.SetActiveView(nullptr);
    ::SendMessage(passive->m_hWnd, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(frame.GetActiveView(), nullptr);
    ::SendMessage(view->m_hWnd, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(frame.GetActiveView(), view);
    frame.SetActiveView(nullptr, FALSE);
    // The window belongs to the fixture. Without the detach, the frame object would go out of
    // scope still holding it.
    frame.Detach();
}
