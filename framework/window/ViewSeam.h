// What the application core and the main view use of the view shell, the
// document scenes, the presentation and the movie control. The movie control
// keeps only what the core needs until the movie playback replaces it.
#pragma once

#include "framework/draw/Sprite.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/view/VOWindow.h"
#include "platform/mfc/Wnd.h"

// The movie child window of the main view.
class CMovieCtrl : public CWnd {
    DECLARE_DYNCREATE(CMovieCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    DWORD SetPlayOptions(DWORD options, const RECT* rect, int speed);
    // No playback path yet: opening a movie fails and the caller cleans up.
    BOOL Open(LPCSTR file);
    int Close();

    DWORD m_dwStyleBits = 0;
    DWORD m_dwOptions = 1;
    RECT m_rcDest {};
    int m_nSpeed = 1000;
};

BOOL RegisterMovieCtrlClass();
void UnregisterMovieCtrlClass();

// Asks the blitter library IsMMXSupported.
BOOL BlitterIsMMXSupported();
// The picture registry's start hook (it does nothing at present).
void StartPictureRegistry();
