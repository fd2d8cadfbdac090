// The framework's main frame: it becomes the window layer's main window and
// has the real window created for it, at the size that SetDisplayMode
// stored; it owns the choice between full screen and a window and repaints
// the whole screen.
#pragma once

#include "platform/mfc/Wnd.h"

// Stores the display mode and registers the frame's windowed-mode query.
void SetDisplayMode(BOOL fullScreen, int x, int y, int width, int height, int depth);
BOOL IsFullScreenMode();

class CGameFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CGameFrame)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) override;
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
        HWND parent, HMENU idOrMenu, LPVOID param = nullptr) override;
    using CWnd::CreateEx;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    // In full screen the display mode follows the application's activation:
    // active, the frame lies topmost in the game's mode; inactive, the desktop
    // gets its own mode back and the frame is minimised.
    virtual void OnActivateApp(bool active);
    // The movie library's notification goes to the main view's movie child.
    virtual LRESULT OnMovieNotify(WPARAM wParam, LPARAM lParam);
};
