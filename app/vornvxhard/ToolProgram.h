// VornVXHard's run: the window layer over the given backend, one real
// window the size of the main dialog, the one-instance rule and the main
// dialog's modal run. Shared by main() and the tests that run the tool.
#pragma once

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
// Answers the program's exit code.
int RunMainDialog(CompanionMainDialog& dialog);

// The whole program on a backend: 0 also when another copy runs (which is
// then asked to show itself), 1 when no window can be made.
int RunToolProgram(IWindowBackend& backend, IGameLink& link);
