// Start-up order, main loop and shutdown of the framework application.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/window/GameApp.h"
#include "framework/window/GameFrame.h"
#include "framework/window/GameView.h"
#include "framework/window/WndHook.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/mfc/Document.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Registry.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"
#include "tests/support/TempDir.h"

namespace {

// Records which of its virtual operations the framework calls, in order.
class CRecordingApp : public CGameApp {
public:
    CRecordingApp()
        : CGameApp("Recorder")
    {
    }

    LPCSTR GetWindowClassName() override
    {
        // The tag shows whether window dispatch was already set when the class name was asked for,
        // so comparing the recorded calls also proves that the window layer starts before class
        // registration.
        calls.push_back(GetWindowDispatch() ? "GetWindowClassName(layer up)" : "GetWindowClassName");
        return className;
    }
    LPCSTR GetGaijiFontPath() override
    {
        calls.push_back("GetGaijiFontPath");
        return fontPath;
    }
    LPCSTR GetProductKey() override
    {
        calls.push_back("GetProductKey");
        return productKey;
    }
    void CreateDocTemplate() override
    {
        calls.push_back("CreateDocTemplate");
        // Without a template there is no document, frame or view to create, which lets the
        // call-order tests run start-up without opening a window.
        if (withDocument)
            AddDocTemplate(new CSingleDocTemplate(
                0, RUNTIME_CLASS(CGameDoc), RUNTIME_CLASS(CGameFrame), RUNTIME_CLASS(CGameView)));
    }
    BOOL InitDisplayAndDocument() override
    {
        calls.push_back("InitDisplayAndDocument");
        // This branch bypasses the base class, so it has to call InitGame itself; otherwise
        // InitGame would be missing from the recorded order.
        if (!withDocument) {
            CCommandLineInfo info;
            return InitGame(info); // no template: no document and no frame to make
        }
        // The mode must be set before the base call creates the frame; the whole start-up test
        // expects a 1024 x 768 window from it.
        SetDisplayMode(FALSE, 0, 0, 1024, 768, 16);
        return CGameApp::InitDisplayAndDocument();
    }
    BOOL InitGame(CCommandLineInfo& info) override
    {
        calls.push_back("InitGame");
        // The base runs first, so its work is done even when the test makes the game refuse.
        return CGameApp::InitGame(info) && initGameResult;
    }
    BOOL InitSystems() override
    {
        calls.push_back("InitSystems");
        return initSystemsResult;
    }
    int ShutDown() override
    {
        calls.push_back("ShutDown");
        return shutDownResult;
    }
    BOOL OnIdle(LONG count) override
    {
        // Counting comes before the comparison, so closeAtIdle = 3 fires during the third pass.
        // The default -1 matches no pass, because the count rises from 0.
        ++idles;
        if (idles == closeAtIdle)
            closeButton();
        if (idles > 1000)
            PostQuitMessage(9); // a runaway loop ends the test instead of hanging it
        return CGameApp::OnIdle(count);
    }
    // Messages are kept for the test instead of being shown. A null text becomes an empty string,
    // since std::string cannot be built from a null pointer.
    int DoMessageBox(LPCSTR text, UINT, UINT) override
    {
        messages.push_back(text ? text : "");
        return IDOK;
    }

    std::vector<std::string> calls;
    std::vector<std::string> messages;
    // Null makes start-up skip class registration.
    LPCSTR className = "RecorderWindow";
    LPCSTR fontPath = nullptr;
    LPCSTR productKey = "Vorn TC";
    bool withDocument = false;
    BOOL initGameResult = TRUE;
    BOOL initSystemsResult = TRUE;
    // Differs from 0 so that a test can tell ShutDown's value from the result of Run.
    int shutDownResult = 7;
    int idles = 0;
    int closeAtIdle = -1;
    // Must be set whenever closeAtIdle can be reached, because calling an empty std::function
    // throws.
    std::function<void()> closeButton;
};

// Installs the headless backend around each test. An app local to the test body is destroyed
// before TearDown runs, while the backend is still in place.
class AppStartup : public ::testing::Test {
protected:
    void SetUp() override { SetWindowBackend(&m_backend); }
    // The backend is detached last, so the screen buffers and the window layer are released while
    // it is still installed.
    void TearDown() override
    {
        FreeScreenBuffers();
        ShutdownWndHook();
        SetWindowBackend(nullptr);
    }

    CHeadlessBackend m_backend;
    CManualClock m_clock;
    // Takes the address of m_clock, so it must be declared after it; destruction in reverse order
    // then ends the scope before the clock goes.
    CScopedClock m_scopedClock {&m_clock};
    ScopedConfigHome m_config;
};

} // namespace

TEST_F(AppStartup, InitInstanceCallsTheOperationsInOrder)
{
    CRecordingApp app;
    ASSERT_TRUE(app.InitInstance());
    const std::vector<std::string> expected {"GetProductKey", "GetWindowClassName(layer up)", "CreateDocTemplate",
        "GetGaijiFontPath", "InitDisplayAndDocument", "InitGame", "InitSystems"};
    EXPECT_EQ(app.calls, expected);
    EXPECT_STREQ(app.m_pszRegistryKey, "RUDA");
    // The product key has replaced the name "Recorder" that was given to the constructor.
    EXPECT_STREQ(app.m_pszProfileName, "Vorn TC");
    EXPECT_TRUE(app.m_bMovieClassRegistered);
    EXPECT_TRUE(g_bMMXSupported);
    WNDCLASS wc {};
    ASSERT_TRUE(GetClassInfo(nullptr, "RecorderWindow", &wc));
    EXPECT_EQ(wc.style, 0x100Bu);
    EXPECT_EQ(wc.lpfnWndProc, AfxWndProc);
    EXPECT_TRUE(GetClassInfo(nullptr, "MovieCtrl", &wc));
    // Run is not used here, so the test calls ExitInstance directly to see the movie class
    // unregistered.
    app.ExitInstance();
    EXPECT_FALSE(GetClassInfo(nullptr, "MovieCtrl", &wc)) << "unregistered at exit";
    EXPECT_FALSE(app.m_bMovieClassRegistered);
}

// Each row makes one step refuse and checks that the last recorded call is that step. When the
// game refuses, InitSystems must not appear after InitGame.
TEST_F(AppStartup, StartUpEndsWhereAStepFails)
{
    struct Case {
        const char* name;
        BOOL initGame;
        BOOL initSystems;
        BOOL expected;
        const char* lastCall;
    } cases[] = {
        {"game refuses", FALSE, TRUE, FALSE, "InitGame"},
        {"systems refuse", TRUE, FALSE, FALSE, "InitSystems"},
        {"all well", TRUE, TRUE, TRUE, "InitSystems"},
    };
    for (const Case& c : cases) {
        CRecordingApp app;
        app.initGameResult = c.initGame;
        app.initSystemsResult = c.initSystems;
        EXPECT_EQ(app.InitInstance(), c.expected) << c.name;
        // Read before ExitInstance, so that nothing recorded during shutdown can hide the step
        // that ended start-up.
        EXPECT_EQ(app.calls.back(), c.lastCall) << c.name;
        EXPECT_TRUE(app.messages.empty()) << c.name << ": these failures are silent";
        app.ExitInstance();
        // Ends the window layer so that the next row's application starts from the same state as
        // the first.
        ShutdownWndHook();
    }
}

TEST_F(AppStartup, NullClassNameSkipsRegistrationAndABadOneFailsWithAMessage)
{
    CRecordingApp quiet;
    quiet.className = nullptr;
    quiet.productKey = nullptr;
    ASSERT_TRUE(quiet.InitInstance());
    EXPECT_STREQ(quiet.m_pszProfileName, "Recorder") << "no product key keeps the application name";
    WNDCLASS wc {};
    EXPECT_FALSE(GetClassInfo(nullptr, "RecorderWindow", &wc));
    quiet.ExitInstance();
    // The second application needs a fresh layer, so that its failure comes from its own class
    // name and not from what the first one left.
    ShutdownWndHook();

    CRecordingApp failing;
    failing.className = "AClassNameFarTooLongForTheWindowLayerToKeepInItsTableOfClassRecords";
    EXPECT_FALSE(failing.InitInstance());
    // Unlike a refusal by the game or the systems, a failed registration is reported, and exactly
    // once.
    EXPECT_EQ(failing.messages, std::vector<std::string> {"Failed to Init Application."});
    EXPECT_EQ(failing.calls.back(), "GetWindowClassName(layer up)") << "nothing after the failed registration";
    failing.ExitInstance();
}

// The null path has to be tried first: once the second application has written the key, its
// absence could no longer be observed.
TEST_F(AppStartup, GlyphFontLinkWritesOnlyWithAPath)
{
    CRecordingApp none;
    ASSERT_TRUE(none.InitInstance());
    none.ExitInstance();
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "EUDC\\932", 0, KEY_READ, &key), ERROR_SUCCESS)
        << "a null path touches nothing";
    ShutdownWndHook();

    CRecordingApp linked;
    linked.fontPath = "/opt/vornvx/R7Gaiji.tte";
    ASSERT_TRUE(linked.InitInstance());
    linked.ExitInstance();
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "EUDC\\932", 0, KEY_READ, &key), ERROR_SUCCESS);
    char value[MAX_PATH] = {};
    // Passes the buffer's capacity in and receives the stored byte count. The buffer starts
    // zeroed, and the later strlen stops at the terminator whether or not that count includes it.
    DWORD size = sizeof value;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExA(key, "SystemDefaultEUDCFont", nullptr, &type, reinterpret_cast<BYTE*>(value), &size),
        ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::string(value, std::strlen(value)), "/opt/vornvx/R7Gaiji.tte");
    EXPECT_TRUE(linked.EnableEudcRetry(TRUE));
}

TEST_F(AppStartup, ExitInstanceAnswersShutDownWhileRunAnswersZero)
{
    CRecordingApp app;
    ASSERT_TRUE(app.InitInstance());
    // Posted before the loop starts, so Run finds it at once. The code 5 must not come back from
    // Run, which answers 0, and ShutDown's 7 comes from ExitInstance.
    PostQuitMessage(5);
    app.calls.clear();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.calls, std::vector<std::string> {"ShutDown"});
    EXPECT_EQ(app.idles, 0) << "WM_QUIT came before any idle";
    EXPECT_EQ(app.ExitInstance(), 7);
}

TEST_F(AppStartup, RunIdlesAfterEveryPumpUntilQuit)
{
    CRecordingApp app;
    ASSERT_TRUE(app.InitInstance());
    app.closeAtIdle = 3;
    // Quits from inside the third idle pass; a count of exactly 3 shows that Run does not idle
    // again once the quit message is posted.
    app.closeButton = [] { PostQuitMessage(0); };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.idles, 3);
}

TEST_F(AppStartup, WholeStartUpOpensTheRealWindowAndTheCloseButtonEndsTheProgram)
{
    CRecordingApp app;
    app.withDocument = true;
    app.closeAtIdle = 2;
    // Closes through the backend, as a user would, so the whole path from the real window to the
    // end of the loop is exercised.
    app.closeButton = [this] { m_backend.Close(); };
    // The back buffer exists before the frame's first paint (ExitInstance frees it).
    ASSERT_TRUE(CreateScreenBuffers());
    ASSERT_TRUE(app.InitInstance());

    EXPECT_TRUE(m_backend.m_open);
    EXPECT_TRUE(m_backend.m_visible);
    EXPECT_EQ(m_backend.m_width, 1024);
    EXPECT_EQ(m_backend.m_height, 768);
    EXPECT_EQ(GetMainWindowHandle(), HandleFromInt(2));
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.m_pMainWnd->m_hWnd, HandleFromInt(2));
    EXPECT_GE(m_backend.m_framesPresented, 1) << "the frame's paint presented the screen";

    CGameDoc* doc = app.GetGameDoc();
    ASSERT_NE(doc, nullptr);
    // The view is reached through the document, which proves that start-up linked the two and did
    // not merely create both.
    POSITION pos = doc->GetFirstViewPosition();
    ASSERT_NE(pos, nullptr);
    auto* view = DynamicDowncast<CGameView>(doc->GetNextView(pos));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(::GetParent(view->m_hWnd), HandleFromInt(2));
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    RECT client;
    view->GetClientRect(&client);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);

    // Drops the start-up calls, so the later comparison covers just the loop and the shutdown.
    app.calls.clear();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.idles, 2);
    EXPECT_FALSE(m_backend.m_open) << "the close button closed the real window";
    EXPECT_EQ(GetRealWindow(), nullptr);
    EXPECT_EQ(app.calls, std::vector<std::string> {"ShutDown"});
    EXPECT_EQ(app.GetGameDoc(), nullptr) << "the template and its document are gone";
    EXPECT_EQ(app.m_pDocTemplate, nullptr);
}

// The first block closes the window in a normal run and gets 0, although ShutDown answers 7. The
// second fails at InitSystems, after the window was made, so the clean-up has a window to destroy.
TEST_F(AppStartup, GameAppMainRunsTheLoopOrCleansUpAFailedStart)
{
    {
        CRecordingApp app;
        app.withDocument = true;
        app.closeAtIdle = 1;
        app.closeButton = [this] { m_backend.Close(); };
        EXPECT_EQ(GameAppMain(app), 0);
        EXPECT_EQ(GetWindowDispatch(), nullptr) << "the layer ended with the program";
    }
    {
        CRecordingApp app;
        app.withDocument = true;
        app.initSystemsResult = FALSE;
        // A value other than the default 7 shows that the result really comes from this
        // application's ShutDown.
        app.shutDownResult = 4;
        EXPECT_EQ(GameAppMain(app), 4) << "a failed start answers ShutDown's value";
        EXPECT_FALSE(m_backend.m_open) << "the main window was destroyed";
    }
}

TEST_F(AppStartup, NoRealWindowEndsStartUpWithoutLeavingTheFrameBehind)
{
    m_backend.m_refuseOpen = true;
    CRecordingApp app;
    app.withDocument = true;
    EXPECT_EQ(GameAppMain(app), 7);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.calls.back(), "ShutDown");
    // The sanitizer's leak check shows that frame, view and document were deleted.
}

TEST_F(AppStartup, GetGameDocNeedsATemplateAndADocument)
{
    CRecordingApp app;
    EXPECT_EQ(app.GetGameDoc(), nullptr);
    // The frame and view classes may be null here because the test creates just a document from
    // the template.
    app.AddDocTemplate(new CSingleDocTemplate(0, RUNTIME_CLASS(CGameDoc), nullptr, nullptr));
    EXPECT_EQ(app.GetGameDoc(), nullptr);
    CDocument* doc = app.m_pDocTemplate->CreateNewDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(app.GetGameDoc(), doc);
    app.m_pDocTemplate->CloseAllDocuments(TRUE);
    EXPECT_EQ(app.GetGameDoc(), nullptr);
    // This test does not go through ExitInstance, so it deletes the template itself and clears the
    // pointer to leave none dangling in the application.
    delete app.m_pDocTemplate;
    app.m_pDocTemplate = nullptr;
}

TEST_F(AppStartup, EnableCloseAnswersThePreviousFlag)
{
    CRecordingApp app;
    EXPECT_TRUE(app.m_bCloseAllowed);
    EXPECT_TRUE(app.EnableClose(FALSE));
    // Answers the FALSE stored by the call before. The 3 is then kept as given, not normalised to
    // TRUE.
    EXPECT_FALSE(app.EnableClose(3));
    EXPECT_EQ(app.m_bCloseAllowed, 3);
}
