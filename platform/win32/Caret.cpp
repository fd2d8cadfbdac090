/*
 * Keeps a single caret record and mirrors it to the window backend. Creating, destroying, moving,
 * showing and hiding each change the record and then push visibility and rectangle through
 * TellBackend. The calls that move, show, hide or read the caret first check that its window still
 * exists, and forget the record if it does not.
 */
#include "platform/win32/Caret.h"

#include "platform/win32/Backend.h"
#include "platform/win32/System.h"

namespace {

struct Caret {
    bool exists = false;
    HWND owner = nullptr;
    int width = 0;
    int height = 0;
    POINT pos {0, 0};
    int hideLevel = 0; // shown at 0
};

Caret g_caret;

// A caret whose window is gone is gone with it.
bool Alive()
{
    if (g_caret.exists && !sys::IsWindow(g_caret.owner))
        g_caret = Caret {};
    return g_caret.exists;
}

// Right and bottom lie one past the last pixel: a 2 by 16 caret at (3, 4) gives {3, 4, 5, 20}.
RECT CaretRect()
{
    return {g_caret.pos.x, g_caret.pos.y, g_caret.pos.x + g_caret.width, g_caret.pos.y + g_caret.height};
}

void TellBackend()
{
    GetWindowBackend().SetCaret(g_caret.exists && g_caret.hideLevel == 0, CaretRect());
}

bool OwnedBy(HWND h)
{
    return Alive() && (!h || h == g_caret.owner);
}

} // namespace

BOOL CreateCaret(HWND h, HBITMAP, int width, int height)
{
    if (!sys::IsWindow(h))
        return FALSE;
    if (Alive())
        DestroyCaret();
    g_caret = Caret {true, h, width > 0 ? width : 1, height > 0 ? height : 1, {0, 0}, 1};
    GetWindowBackend().EnableTextInput(true);
    TellBackend();
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!g_caret.exists)
        return FALSE;
    // Cleared before TellBackend, so the backend is told to hide the caret; the full reset waits
    // until after that.
    g_caret.exists = false;
    TellBackend();
    GetWindowBackend().EnableTextInput(false);
    g_caret = Caret {};
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    if (!Alive())
        return FALSE;
    g_caret.pos = {x, y};
    TellBackend();
    return TRUE;
}

BOOL GetCaretPos(POINT* point)
{
    if (!point || !Alive())
        return FALSE;
    *point = g_caret.pos;
    return TRUE;
}

BOOL ShowCaret(HWND h)
{
    if (!OwnedBy(h))
        return FALSE;
    // Stops at 0, so surplus ShowCaret calls are not saved up against a later HideCaret.
    if (g_caret.hideLevel > 0)
        --g_caret.hideLevel;
    TellBackend();
    return TRUE;
}

BOOL HideCaret(HWND h)
{
    if (!OwnedBy(h))
        return FALSE;
    ++g_caret.hideLevel;
    TellBackend();
    return TRUE;
}

UINT GetCaretBlinkTime()
{
    return 530;
}

BOOL GetCaretRect(RECT* rect)
{
    if (!rect || !Alive())
        return FALSE;
    *rect = CaretRect();
    return TRUE;
}

void ResetCaret()
{
    g_caret = Caret {};
}
