// VornVXHard's run: the application object with the one-instance rule and
// the main dialog's modal run, on the window layer over the given backend
// with one real window the size of the main dialog. Shared by main() and
// the tests that run the tool.
#pragma once

#include "platform/mfc/WinApp.h"
#include "platform/win32/Backend.h"

class IGameLink;
class CompanionMainDialog;

// The window layer and the tool's real window, shown, with its client area
// of width x height; answers the layer's main window, null when either
// cannot be made.
HWND OpenToolWindow(const char* title, int width, int height);
void CloseToolWindow();

// Runs the main dialog modally on an open tool window until it ends; a copy
// started later asks this one, and it restores and raises its window.
void RunMainDialog(CompanionMainDialog& dialog);

// The tool's application object. Besides the base it keeps only the link to
// the game, which the main dialog is made with.
class CompanionApp : public CWinApp {
public:
    explicit CompanionApp(IGameLink& link);

    // One copy per user: a second start asks the first to show itself and
    // ends. Otherwise the main dialog, the application's main window while
    // it runs, runs modally on the tool's window. FALSE in every case, so
    // the program ends when the main dialog ends; the exit code is 1 when
    // no window could be made, else 0.
    BOOL InitInstance() override;

private:
    IGameLink& m_link;
};

// The whole program on a backend: the application's start and end; answers the exit code.
int RunToolProgram(IWindowBackend& backend, IGameLink& link);
