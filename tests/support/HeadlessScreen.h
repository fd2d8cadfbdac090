// The game's screen for a test on the headless backend.
#pragma once

#include "platform/win32/Types.h"

// With a backend installed and the window hook up: the class registered, a
// main window of it over a real window whose client area lies at (realX,
// realY), shown, and the 1024 x 768 screen at 16 bits with its buffers. The
// main window; null when a step failed (the buffers are then not made).
HWND OpenHeadlessScreen(const char* className, int realX = 0, int realY = 0);
