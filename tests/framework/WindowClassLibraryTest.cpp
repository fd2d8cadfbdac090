// The class library's window objects on the window-emulation layer.
#include <gtest/gtest.h>

#include <vector>

#include "framework/window/WndHook.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/mfc/Document.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/WindowApi.h"

namespace {

// Messages in order of arrival, shared by all counting windows. It outlives a single test, so
// SetUp clears it.
std::vector<UINT> g_seen;

class CCountingWnd : public CWnd {
public:
    int OnCreate(CREATESTRUCT* cs) override
    {
        g_seen.push_back(WM_CREATE);
        // -1 from WM_CREATE makes the creation fail. The message is logged first, so a refused
        // creation leaves a trace too.
        return refuse ? -1 : CWnd::OnCreate(cs);
    }
    void OnDestroy() override
    {
        g_seen.push_back(WM_DESTROY);
        CWnd::OnDestroy();
    }
    void OnNcDestroy() override
    {
        g_seen.push_back(WM_NCDESTROY);
        CWnd::OnNcDestroy();
    }
    bool refuse = false;
};

class WindowClassLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend must be in place before the hook is set and windows are made; TearDown goes
        // the other way round. Being a member, it is new for each test, so the handles start again
        // from the same number.
        SetWindowBackend(&m_backend);
        ASSERT_TRUE(InitWndHook());
        // Handle 2 stands for the main window, whose notices come from the real
        // window; these tests work below it.
        ASSERT_EQ(::CreateWindowEx(0, "DefaultClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            GetMainWindowHandle());
        g_seen.clear();
    }
    void TearDown() override
    {
        ShutdownWndHook();
        SetWindowBackend(nullptr);
    }
    CHeadlessBackend m_backend;
};

} // namespace

TEST_F(WindowClassLibrary, ObjectsReceiveTheirWindowsMessagesFromCreationOn)
{
    CCountingWnd wnd;
    const RECT rect {0, 0, 10, 10};
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_CHILD, rect, nullptr, 0));
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    // Already there when CreateEx returns, so the object was tied to its window while the window
    // was still being created.
    EXPECT_EQ(g_seen, std::vector<UINT> {WM_CREATE});
    // Kept aside because destruction clears m_hWnd, and the handle is needed to show that the
    // lookup no longer finds the object.
    const HWND h = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(g_seen, (std::vector<UINT> {WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST_F(WindowClassLibrary, ARefusedCreationLeavesTheObjectDetached)
{
    CCountingWnd wnd;
    wnd.refuse = true;
    const RECT rect {0, 0, 10, 10};
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, "", WS_CHILD, rect, nullptr, 0));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // The main window took handle 2, so the refused window would have been 3. It must not be left
    // standing.
    EXPECT_FALSE(IsWindow(HandleFromInt(3)));
}

TEST_F(WindowClassLibrary, CreationKeepsWorkingAfterManyCycles)
{
    // Each creation sets and removes the creation hook; neither the hook
    // table nor the window table may fill with dead entries.
    for (int cycle = 0; cycle < 500; ++cycle) {
        CCountingWnd outer;
        CCountingWnd inner;
        const RECT rect {0, 0, 10, 10};
        ASSERT_TRUE(outer.CreateEx(0, nullptr, "", WS_POPUP, rect, nullptr, 0)) << cycle;
        ASSERT_TRUE(inner.CreateEx(0, nullptr, "", WS_CHILD, rect, &outer, 1)) << cycle;
        // Destroying the outer window also takes the inner one, whose object must be detached
        // before both go out of scope.
        ASSERT_TRUE(outer.DestroyWindow());
        ASSERT_EQ(inner.m_hWnd, nullptr) << "children go with their parent";
    }
}

TEST_F(WindowClassLibrary, ObjectDeletedWithItsWindowStillStandingTakesTheWindowAlong)
{
    auto* wnd = new CCountingWnd;
    const RECT rect {0, 0, 10, 10};
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "", WS_CHILD, rect, nullptr, 0));
    const HWND h = wnd->m_hWnd;
    // The handle was saved above, since the object cannot be asked for it after this.
    delete wnd;
    EXPECT_FALSE(IsWindow(h));
}

namespace {
class CTestDoc : public CDocument {
    // Lets the template create the object from its runtime class, without knowing the type.
    DECLARE_DYNCREATE(CTestDoc)
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnInitialUpdate() override { ++initialUpdates; }
    // Static because the template creates the view itself and the test has no object to ask
    // beforehand. Tests that read it must set it to 0 first.
    static int initialUpdates;
};
int CTestView::initialUpdates = 0;
IMPLEMENT_DYNCREATE(CTestView, CView)

class CNotAView : public CObject {
    // Can be created by its runtime class, but is neither a view nor a document, so it serves as
    // the wrong kind for both.
    DECLARE_DYNCREATE(CNotAView)
};
IMPLEMENT_DYNCREATE(CNotAView, CObject)
} // namespace

TEST_F(WindowClassLibrary, TemplateMakesDocumentFrameAndViewAndClosesThem)
{
    CWinApp app("Templates");
    CTestView::initialUpdates = 0;
    app.AddDocTemplate(
        new CSingleDocTemplate(0, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CTestView)));
    // A null name opens a new, empty document. The template creates document, frame and view and
    // makes the frame the application's main window.
    CDocument* doc = app.m_pDocTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(app.m_pMainWnd, nullptr);
    auto* frame = DynamicDowncast<CFrameWnd>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetActiveView(), nullptr);
    EXPECT_TRUE(frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(CTestView)));
    EXPECT_EQ(frame->GetActiveView()->GetDocument(), doc);
    EXPECT_EQ(CTestView::initialUpdates, 1);
    EXPECT_TRUE(frame->IsWindowVisible());

    // Closing the documents also destroys the frame, so the frame pointer above must not be used
    // after this.
    app.m_pDocTemplate->CloseAllDocuments(TRUE);
    POSITION pos = app.m_pDocTemplate->GetFirstDocPosition();
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(app.m_pMainWnd, nullptr) << "the frame went with its document";
    delete app.m_pDocTemplate;
    // The application object is still alive and must not keep a pointer to the deleted template.
    app.m_pDocTemplate = nullptr;
}

TEST_F(WindowClassLibrary, ADestroyedActiveViewHandsTheFrameBackToItsPaneView)
{
    CWinApp app("Templates");
    app.AddDocTemplate(
        new CSingleDocTemplate(0, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CTestView)));
    CDocument* doc = app.m_pDocTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    auto* frame = DynamicDowncast<CFrameWnd>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    // The view made by the template is the frame's active one at first, and the one it has to
    // return to.
    CView* pane = frame->GetActiveView();
    ASSERT_NE(pane, nullptr);

    // A second view of the frame (a box over the pane) that took the activation.
    auto* box = new CTestView;
    const RECT rect {0, 0, 10, 10};
    ASSERT_TRUE(box->CreateEx(0, nullptr, "", WS_CHILD, rect, frame, 1234));
    frame->SetActiveView(box);
    // The frame's active view goes away here. Keeping it would leave the frame with a dead
    // pointer, so it falls back to the pane, and through it to the document.
    box->DestroyWindow();
    EXPECT_EQ(frame->GetActiveView(), pane);
    EXPECT_EQ(frame->GetActiveDocument(), doc);

    app.m_pDocTemplate->CloseAllDocuments(TRUE);
    delete app.m_pDocTemplate;
    app.m_pDocTemplate = nullptr;
}

TEST_F(WindowClassLibrary, TemplateRefusesClassesOfTheWrongKind)
{
    CWinApp app("Templates");
    // The document class is right and just the view is wrong, so this fails later than a wrong
    // document would. The empty document list shows that nothing half made stays behind.
    CSingleDocTemplate wrongView(0, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CNotAView));
    EXPECT_EQ(wrongView.OpenDocumentFile(nullptr), nullptr);
    EXPECT_EQ(wrongView.GetFirstDocPosition(), nullptr);
    CSingleDocTemplate wrongDoc(0, RUNTIME_CLASS(CNotAView), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CTestView));
    EXPECT_EQ(wrongDoc.OpenDocumentFile(nullptr), nullptr);
    // Neither failed attempt may leave a frame as the main window.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}
