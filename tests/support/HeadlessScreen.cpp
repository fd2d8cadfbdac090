/*
 * Sets up the main window, the real window and the 16-bit screen for a test, and lends an
 * application a document. The windows are handed to the framework before the screen's size, depth
 * and fade are set, and the buffers are made last.
 */
#include "tests/support/HeadlessScreen.h"

#include "framework/view/ScreenPresent.h"
#include "framework/window/WndHook.h"
#include "platform/win32/WindowApi.h"

HWND OpenHeadlessScreen(const char* className, int realX, int realY, WNDPROC proc)
{
    WNDCLASS wc {};
    wc.lpfnWndProc = proc ? proc : DefWindowProc;
    wc.lpszClassName = className;
    if (RegisterClass(&wc) == 0)
        return nullptr;
    HWND main = CreateWindowEx(0, className, "main", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
    SetMainWindowHandle(main);
    HWND real = CreateRealWindow(
        0, className, "VornVX", WS_POPUP, realX, realY, 1024, 768, nullptr, nullptr, nullptr, nullptr);
    if (!main || !real)
        return nullptr;
    SetRealWindow(real);
    // The plus sign turns the lambda into a plain function pointer; it answers TRUE to each query.
    SetDisplayModeQuery(+[]() -> BOOL { return TRUE; });
    ShowWindow(main, SW_SHOW);
    SetScreenRect({0, 0, 1024, 768});
    SetScreenColourDepth(16);
    // The screen of an earlier test may have been left faded out, and a
    // faded screen draws nothing: this one starts bright.
    SetFadeState(kFadeNone);
    return CreateScreenBuffers() ? main : nullptr;
}

ScopedAppDocument::ScopedAppDocument(CWinApp& app, CDocument& doc)
    : m_app(app)
    , m_doc(doc)
    , m_template(0, doc.GetRuntimeClass(), nullptr, nullptr)
{
    m_template.AddDocument(&m_doc);
    m_app.m_pDocTemplate = &m_template;
}

ScopedAppDocument::~ScopedAppDocument()
{
    // The template is a member and dies with this object, so the application has to drop its
    // pointer first.
    m_app.m_pDocTemplate = nullptr;
    m_template.RemoveDocument(&m_doc);
}
