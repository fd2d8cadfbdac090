/*
 * Carries the program from start to exit code. GameAppMain runs the start-up and then either the
 * loop in Run or, after a failed start, the clean-up. Run calls ExitInstance itself, so both paths
 * pass through it once. InitInstance builds the window layer, window classes, document template,
 * font link and document in an order where later steps lean on earlier ones, and ExitInstance
 * takes down what this class holds.
 */
#include "framework/window/GameApp.h"

#include <cstdlib>
#include <cstring>

#include "framework/window/WndHook.h"
#include "platform/mfc/Document.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Registry.h"
#include "platform/win32/StopSignal.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"

IMPLEMENT_DYNAMIC(CGameApp, CWinApp)

BOOL g_bMMXSupported = FALSE;

CGameApp::CGameApp(LPCSTR appName)
    : CWinApp(appName)
{
}

BOOL CGameApp::InitInstance()
{
    g_bMMXSupported = BlitterIsMMXSupported();
    SetRegistryKeys();
    // Has to come before LinkGaijiFont, whose retries pump messages through this layer.
    InitWndHook();
    if (!RegisterMainWindowClass())
        return FALSE;
    RegisterMovieCtrlClass();
    m_bMovieClassRegistered = TRUE;
    CreateDocTemplate();
    LinkGaijiFont(GetGaijiFontPath());
    StartPictureRegistry();
    if (!InitDisplayAndDocument())
        return FALSE;
    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
        ::ShowWindow(m_pMainWnd->m_hWnd, SW_SHOW);
        ::UpdateWindow(m_pMainWnd->m_hWnd);
    }
    return InitSystems();
}

int CGameApp::Run()
{
    for (;;) {
        // ExitInstance's value is dropped here, so a loop ended by SIGTERM (number 15) yields 143
        // whatever ShutDown answered.
        if (!HookPumpMessages(&m_msgCur)) {
            ExitInstance();
            return GetStopSignalExitCode();
        }
        OnIdle(0);
    }
}

int CGameApp::ExitInstance()
{
    // Comes first, while the document template and its documents have not been torn down yet, so a
    // derived class can still use them.
    const int result = ShutDown();
    // Records of messages posted to windows that are about to go would
    // otherwise be dropped with the real window's queue.
    FreeQueuedPostedRecords();
    // Documents close before the template that lists them is deleted. The cleared pointer and flag
    // make a second call skip both blocks.
    if (m_pDocTemplate) {
        m_pDocTemplate->CloseAllDocuments(TRUE);
        delete m_pDocTemplate;
        m_pDocTemplate = nullptr;
    }
    if (m_bMovieClassRegistered) {
        UnregisterMovieCtrlClass();
        m_bMovieClassRegistered = FALSE;
    }
    FreeScreenBuffers();
    CWinApp::ExitInstance();
    return result;
}

BOOL CGameApp::EnableClose(BOOL flag)
{
    const BOOL previous = m_bCloseAllowed;
    m_bCloseAllowed = flag;
    return previous;
}

BOOL CGameApp::InitDisplayAndDocument()
{
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (!InitGame(info))
        return FALSE;
    return ProcessShellCommand(info);
}

BOOL CGameApp::InitGame(CCommandLineInfo&)
{
    return TRUE;
}

BOOL CGameApp::RegisterMainWindowClass()
{
    LPCSTR name = GetWindowClassName();
    if (!name)
        return TRUE;
    WNDCLASS wc {};
    wc.style = CS_BYTEALIGNCLIENT | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = m_hInstance;
    // There are no icon resources; the system draws the window's own icon.
    wc.hIcon = nullptr;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<LONG_PTR>(BLACK_BRUSH + 1));
    wc.lpszClassName = name;
    if (!::RegisterClass(&wc)) {
        AfxMessageBox("Failed to Init Application.");
        return FALSE;
    }
    return TRUE;
}

CGameDoc* CGameApp::GetGameDoc()
{
    if (!m_pDocTemplate)
        return nullptr;
    POSITION pos = m_pDocTemplate->GetFirstDocPosition();
    if (!pos)
        return nullptr;
    return DynamicDowncast<CGameDoc>(m_pDocTemplate->GetNextDoc(pos));
}

BOOL CGameApp::EnableEudcRetry(BOOL enable)
{
    // At worst ten tries with a wait of about 1 ms after each; waiting messages are pumped between
    // tries.
    for (int round = 0; round < 10; ++round) {
        if (sys::EnableEUDC(enable))
            return TRUE;
        SleepEx(1, TRUE);
        HookPumpMessages(&m_msgCur);
    }
    return FALSE;
}

void CGameApp::LinkGaijiFont(LPCSTR path)
{
    if (!path)
        return;
    // The value is written only after the fonts were switched off. Switching them on again is
    // tried in either case, so a failed step here does not skip it.
    if (EnableEudcRetry(FALSE)) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(
                HKEY_CURRENT_USER, "EUDC\\932", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr)
            == ERROR_SUCCESS) {
            RegSetValueExA(key, "SystemDefaultEUDCFont", 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                static_cast<DWORD>(std::strlen(path)));
            RegCloseKey(key);
        }
    }
    EnableEudcRetry(TRUE);
}

void CGameApp::SetRegistryKeys()
{
    // Both names are released with free, so they must be heap copies; that is why even the literal
    // is duplicated.
    std::free(m_pszRegistryKey);
    m_pszRegistryKey = AfxStrDup("RUDA");
    std::free(m_pszProfileName);
    m_pszProfileName = nullptr;
    LPCSTR product = GetProductKey();
    m_pszProfileName = AfxStrDup(product ? product : m_pszAppName);
}

int GameAppMain(CGameApp& app)
{
    InstallStopSignalHandlers();
    int code;
    // A failed InitApplication skips InitInstance, yet ExitInstance still runs, so the clean-up
    // must cope with a start that stopped at any step.
    if (!app.InitApplication() || !app.InitInstance()) {
        if (app.m_pMainWnd) {
            FreeQueuedPostedRecords();
            app.m_pMainWnd->DestroyWindow();
        }
        // The clean-up's answer is the code, but a start that failed is no
        // success even when the clean-up went well.
        code = app.ExitInstance();
        if (code == 0)
            code = kStartFailedExitCode;
    } else {
        code = app.Run();
    }
    ShutdownWndHook();
    RestoreStopSignalHandlers();
    return code;
}
