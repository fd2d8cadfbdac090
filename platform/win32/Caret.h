// The system caret: one per program, owned by a system window (in practice
// the one real window, while a text field takes input). The backend draws it
// over the picture; the caret's life is also the time in which the backend
// delivers typed text, since a caret exists exactly while a field takes input.
#pragma once

#include "platform/win32/Window.h"

// Creates the caret for a live system window, hidden, at (0, 0); a caret that
// already exists is destroyed first. A width or height of 0 or less is 1.
// Text input starts. FALSE for any other window.
BOOL CreateCaret(HWND h, HBITMAP bitmap, int width, int height);
// Hides and destroys the caret; text input stops. FALSE without a caret.
BOOL DestroyCaret();
// In the owner's client coordinates. FALSE without a caret.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
// Hiding nests: the caret shows when every HideCaret was undone by a ShowCaret
// (a new caret starts hidden once). A window other than the owner (null
// means the owner) answers FALSE.
BOOL ShowCaret(HWND h);
BOOL HideCaret(HWND h);
// The time of one blink phase in milliseconds.
UINT GetCaretBlinkTime();

// Not a Windows call: the caret's rectangle in its owner's client area, for
// the input method to place itself by. FALSE without a caret.
BOOL GetCaretRect(RECT* rect);
// Forgets the caret without telling the backend (the system is reset).
void ResetCaret();
