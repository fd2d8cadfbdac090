// The framework's start-up on the SDL backend (run with SDL_VIDEODRIVER=dummy):
// the real window opens at 1024 x 768 and its close button ends the program.
#include <gtest/gtest.h>

#include "framework/window/GameApp.h"
#include "framework/window/GameFrame.h"
#include "framework/window/GameView.h"
#include "framework/window/WndHook.h"
#include "platform/mfc/Document.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"

namespace {

// Measures the window on the first idle call, while it is certainly up, and then asks for the
// close; the results stay in public members because the window is gone when GameAppMain returns.
class CSdlApp : public CGameApp {
public:
    explicit CSdlApp(CSdlBackend& backend)
        : CGameApp("VornVX")
        , m_backend(backend)
    {
    }

    LPCSTR GetWindowClassName() override { return "RUDA_VORNWINDOW"; }
    void CreateDocTemplate() override
    {
        AddDocTemplate(
            new CSingleDocTemplate(0, RUNTIME_CLASS(CGameDoc), RUNTIME_CLASS(CGameFrame), RUNTIME_CLASS(CGameView)));
    }
    BOOL InitDisplayAndDocument() override
    {
        // The mode must be set before the base class opens the display with it.
        SetDisplayMode(FALSE, 0, 0, 1024, 768, 16);
        return CGameApp::InitDisplayAndDocument();
    }
    BOOL OnIdle(LONG) override
    {
        ++idles;
        if (idles == 1) {
            wasOpen = m_backend.IsOpen();
            RECT client {};
            ::GetClientRect(GetMainWindowHandle(), &client);
            // A client rectangle starts at (0, 0), so right and bottom are its width and height.
            clientWidth = client.right;
            clientHeight = client.bottom;
            m_backend.RequestClose();
        }
        // If the close is lost, exit code 1 and a count above 1000 fail the test instead of
        // leaving it running.
        if (idles > 1000)
            PostQuitMessage(1);
        return FALSE;
    }

    int idles = 0;
    bool wasOpen = false;
    LONG clientWidth = 0;
    LONG clientHeight = 0;

private:
    // Held by reference, so the backend has to outlive the app; the test declares it outside the
    // app's block.
    CSdlBackend& m_backend;
};

} // namespace

TEST(SdlStartup, OpensTheRealWindowAndClosesOnTheCloseButton)
{
    CSdlBackend backend;
    SetWindowBackend(&backend);
    {
        CSdlApp app(backend);
        EXPECT_EQ(GameAppMain(app), 0) << backend.LastError();
        EXPECT_TRUE(app.wasOpen);
        EXPECT_EQ(app.clientWidth, 1024);
        EXPECT_EQ(app.clientHeight, 768);
        EXPECT_LT(app.idles, 1000) << "the close button ended the loop";
    }
    // Checked after the app's destructor has run, while the backend is still installed.
    EXPECT_FALSE(backend.IsOpen());
    SetWindowBackend(nullptr);
}
