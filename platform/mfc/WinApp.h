// The class library's application object: names, the registry profile,
// the document template, the main window and the message loop.
#pragma once

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win32/Window.h"

class CWnd;
class CDocTemplate;

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FileNothing = -1 };
    int m_nShellCommand = FileNew;
    CString m_strFileName;
};

class CWinApp : public CObject {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitApplication() { return TRUE; }
    virtual BOOL InitInstance() { return TRUE; }
    // GetMessage and dispatch until WM_QUIT, idling while the queue is empty;
    // answers ExitInstance's value.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG*) { return FALSE; }
    virtual BOOL OnIdle(LONG count);
    // Answers the WM_QUIT exit code.
    virtual int ExitInstance();
    virtual int DoMessageBox(LPCSTR text, UINT type, UINT helpId);

    void AddDocTemplate(CDocTemplate* docTemplate);
    void OnFileNew();
    void ParseCommandLine(CCommandLineInfo& info);
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    // The key becomes "Software\<key>\<profile name>"; the profile name
    // starts as the application name.
    void SetRegistryKey(LPCSTR key);
    // Integers under "HKEY_CURRENT_USER\Software\<key>\<profile>\<section>";
    // the default (FALSE for writes) when no registry key is set.
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);

    // Names kept as owned copies (free/strdup), null when none.
    char* m_pszAppName = nullptr;
    char* m_pszRegistryKey = nullptr;
    char* m_pszProfileName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
    MSG m_msgCur {};
    // The one document template of the application.
    CDocTemplate* m_pDocTemplate = nullptr;
};

CWinApp* AfxGetApp();
int AfxMessageBox(LPCSTR text, UINT type = 0, UINT helpId = 0);
// A heap copy the application frees with free(); null for null.
char* AfxStrDup(LPCSTR text);
