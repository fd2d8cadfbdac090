/*
 * Drives the application object from registration in g_app through the message loop to its removal
 * in the destructor. Start-up passes from ParseCommandLine through ProcessShellCommand and
 * OnFileNew to the document template. The profile calls work only after SetRegistryKey, which sets
 * the key and profile names that SectionKey joins into a path.
 */
#include "platform/mfc/WinApp.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/mfc/Document.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/Registry.h"
#include "platform/win32/WindowApi.h"

IMPLEMENT_DYNAMIC(CWinApp, CObject)

namespace {
CWinApp* g_app = nullptr;

// Key "A", profile "B" and section "C" give "Software\A\B\C"; without a section the path ends at
// the profile. The registry key must not be null, which both callers check first.
std::string SectionKey(const CWinApp& app, LPCSTR section)
{
    std::string key = "Software\\";
    key += app.m_pszRegistryKey;
    key += "\\";
    key += app.m_pszProfileName ? app.m_pszProfileName : "";
    if (section && *section) {
        key += "\\";
        key += section;
    }
    return key;
}
} // namespace

char* AfxStrDup(LPCSTR text)
{
    if (!text)
        return nullptr;
    const size_t n = std::strlen(text) + 1;
    // Allocated with malloc to match the free calls in this class; the result is also null when
    // memory runs out.
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId)
{
    // With an application object the box goes through its virtual DoMessageBox; without one it has
    // no owner window.
    if (g_app)
        return g_app->DoMessageBox(text, type, helpId);
    return ::MessageBox(nullptr, text, nullptr, type);
}

CWinApp::CWinApp(LPCSTR appName)
    : m_pszAppName(AfxStrDup(appName))
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    std::free(m_pszAppName);
    std::free(m_pszRegistryKey);
    std::free(m_pszProfileName);
    // If another application object has registered since, it stays registered.
    if (g_app == this)
        g_app = nullptr;
}

int CWinApp::Run()
{
    LONG idle = 0;
    for (;;) {
        if (!::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_REMOVE)) {
            // While the queue is empty OnIdle gets 0, 1, 2 and so on for as long as it answers
            // TRUE; after FALSE the loop sleeps in GetMessage.
            if (OnIdle(idle++))
                continue;
            idle = 0;
            if (!::GetMessage(&m_msgCur, nullptr, 0, 0))
                return ExitInstance();
        }
        // PeekMessage hands out WM_QUIT like any other message, so it needs its own test;
        // GetMessage signals it by answering 0.
        if (m_msgCur.message == WM_QUIT)
            return ExitInstance();
        idle = 0;
        if (!PreTranslateMessage(&m_msgCur)) {
            ::TranslateMessage(&m_msgCur);
            ::DispatchMessage(&m_msgCur);
        }
    }
}

BOOL CWinApp::OnIdle(LONG)
{
    return FALSE;
}

int CWinApp::ExitInstance()
{
    // On leaving Run, m_msgCur is still the quit message, whose wParam carries the exit code.
    return static_cast<int>(m_msgCur.wParam);
}

int CWinApp::DoMessageBox(LPCSTR text, UINT type, UINT)
{
    HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    return ::MessageBox(owner, text, m_pszAppName, type);
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    // One template: a second one replaces the first and the first is deleted.
    if (m_pDocTemplate && m_pDocTemplate != docTemplate)
        delete m_pDocTemplate;
    // The application owns the template from here on; adding the one already held does not delete
    // it.
    m_pDocTemplate = docTemplate;
}

void CWinApp::OnFileNew()
{
    if (m_pDocTemplate)
        m_pDocTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    // Command-line arguments are ignored: the program always starts a new document.
    info.m_nShellCommand = CCommandLineInfo::FileNew;
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    if (info.m_nShellCommand == CCommandLineInfo::FileNew)
        OnFileNew();
    // Success is judged by whether a main window exists by now.
    return m_pMainWnd != nullptr;
}

void CWinApp::SetRegistryKey(LPCSTR key)
{
    std::free(m_pszRegistryKey);
    m_pszRegistryKey = AfxStrDup(key);
    std::free(m_pszProfileName);
    // Starts over from the application name, so a profile name set earlier is lost.
    m_pszProfileName = AfxStrDup(m_pszAppName);
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    if (!m_pszRegistryKey || !entry)
        return static_cast<UINT>(defaultValue);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionKey(*this, section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return static_cast<UINT>(defaultValue);
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    const LONG rc = RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A value of another type or size counts as absent. Negative numbers pass through as unsigned:
    // a stored -1 returns as 4294967295.
    if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(defaultValue);
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value)
{
    if (!m_pszRegistryKey || !entry)
        return FALSE;
    HKEY key = nullptr;
    // Opens the key or creates it when missing, so the first write needs no preparation.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SectionKey(*this, section).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
            KEY_WRITE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return FALSE;
    const DWORD v = static_cast<DWORD>(value);
    const LONG rc = RegSetValueExA(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}
