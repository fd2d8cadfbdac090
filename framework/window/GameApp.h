// The framework's application: the start-up order of the framework, the
// main loop that pumps through the window-emulation layer and then idles,
// and the framework's part of shutdown. The game's application derives from
// it and fills the virtual operations below.
#pragma once

#include "framework/window/ViewSeam.h"
#include "platform/mfc/WinApp.h"

// The answer of the blitter library's IsMMXSupported at start-up.
extern BOOL g_bMMXSupported;

class CGameApp : public CWinApp {
    DECLARE_DYNAMIC(CGameApp)
public:
    explicit CGameApp(LPCSTR appName = nullptr);

    BOOL InitInstance() override;
    // Pumps every waiting message, then idles, until WM_QUIT; answers 0, or
    // 128 + the signal's number when a stop signal ended the loop.
    int Run() override;
    // Answers ShutDown's value.
    int ExitInstance() override;

    // Name of the real main window's class; null skips class registration.
    virtual LPCSTR GetWindowClassName() { return nullptr; }
    // Full path of the glyph font file; null skips the font link.
    virtual LPCSTR GetGaijiFontPath() { return nullptr; }
    // Profile name under the registry key; null keeps the application name.
    virtual LPCSTR GetProductKey() { return nullptr; }
    // Stores the close-allowed flag and answers the previous one.
    virtual BOOL EnableClose(BOOL flag);
    virtual void CreateDocTemplate() { }
    // Parses the command line, runs InitGame and then the shell command (a new document).
    virtual BOOL InitDisplayAndDocument();
    virtual BOOL InitGame(CCommandLineInfo& info);
    virtual BOOL InitSystems() { return TRUE; }
    virtual int ShutDown() { return 0; }
    virtual BOOL RegisterMainWindowClass();

    // The first document of the template, or null.
    CGameDoc* GetGameDoc();
    // Switches the end-user-defined-character fonts, retrying up to 10 times.
    BOOL EnableEudcRetry(BOOL enable);
    // Points the glyph-font link ("EUDC\932", "SystemDefaultEUDCFont") at the file.
    void LinkGaijiFont(LPCSTR path);
    void SetRegistryKeys();

    UINT m_nIconId = 0;
    BOOL m_bMovieClassRegistered = FALSE;
    BOOL m_bCloseAllowed = TRUE;
};

// The exit code of a start that failed when ExitInstance answers 0.
constexpr int kStartFailedExitCode = 1;

// The program's start routine around the application object: start-up,
// the loop or (when start-up failed) the clean-up, then the end of the
// window layer. SIGTERM and SIGINT end the loop while it runs (see Run).
// Answers the exit code: Run's, or after a failed start ExitInstance's and
// kStartFailedExitCode when that is 0.
int GameAppMain(CGameApp& app);
