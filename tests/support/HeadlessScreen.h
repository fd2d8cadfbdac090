// The game's screen for a test on the headless backend.
#pragma once

#include "platform/mfc/Document.h"
#include "platform/mfc/WinApp.h"
#include "platform/win32/Types.h"
#include "platform/win32/Window.h"

// With a backend installed and the window hook up: the class registered
// (with proc as its window procedure, the layer's default when null), a main
// window of it over a real window whose client area lies at (realX, realY),
// shown, and the 1024 x 768 screen at 16 bits with its buffers, not faded.
// The main window; null when a step failed (the buffers are then not made).
HWND OpenHeadlessScreen(const char* className, int realX = 0, int realY = 0, WNDPROC proc = nullptr);

// The application's document while this lives: the application's document
// template holds it, so that the dialogs opened without a document take it.
// Gives the template back to the application empty.
class ScopedAppDocument {
public:
    ScopedAppDocument(CWinApp& app, CDocument& doc);
    ~ScopedAppDocument();
    ScopedAppDocument(const ScopedAppDocument&) = delete;
    ScopedAppDocument& operator=(const ScopedAppDocument&) = delete;

private:
    CWinApp& m_app;
    CDocument& m_doc;
    CSingleDocTemplate m_template;
};
