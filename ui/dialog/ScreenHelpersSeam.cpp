/*
 * Copies the freshly redrawn back buffer into a bitmap, and hides the visible windows other than
 * the root and main ones, keeping each handle with its earlier state until ShowAll.
 */
#include "ui/dialog/ScreenHelpersSeam.h"

#include "framework/draw/DIB.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/WndHook.h"
#include "platform/win32/WindowApi.h"

int SnapshotScreen(CMemDIB* dib)
{
    if (!dib)
        return 0;
    dib->Free();
    SetScreenDirtyRect(GetScreenRect());
    RedrawAll();
    CMemDIB* back = GetBackBuffer();
    return back && dib->CopyFrom(*back) ? 1 : 0;
}

void CHiddenWindowList::HideAll()
{
    if (!m_windows.empty())
        ShowAll();
    const HWND root = GetRootWindow(), main = GetMainWindowHandle();
    for (int i = 0; i < GetWindowCount(); ++i) {
        const EmuWindow* w = GetWindowSlot(i);
        if (!w || !w->hwnd || w->hwnd == root || w->hwnd == main || !w->visible)
            continue;
        // ShowWindow hides the window and returns its previous visibility, so one call both acts
        // and supplies the state to remember.
        m_windows.emplace_back(w->hwnd, ::ShowWindow(w->hwnd, SW_HIDE));
    }
}

void CHiddenWindowList::ShowAll()
{
    for (const auto& [window, shown] : m_windows)
        ::ShowWindow(window, shown ? SW_SHOW : SW_HIDE);
    m_windows.clear();
}
