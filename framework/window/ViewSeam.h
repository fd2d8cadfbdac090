// The least of the view shell, the document scenes, the movie control, the
// presentation and the picture registry that the application core and the
// main view stand on. Each piece keeps the names and contracts those parts
// give, and does only what the core needs until the full piece replaces it.
#pragma once

#include "platform/mfc/Document.h"
#include "platform/mfc/Wnd.h"

// A picture with a size (the view's background).
class CSprite {
public:
    CSprite(int width = 0, int height = 0)
        : m_width(width)
        , m_height(height)
    {
    }
    virtual ~CSprite() = default;
    virtual int GetWidth() const { return m_width; }
    virtual int GetHeight() const { return m_height; }

private:
    int m_width;
    int m_height;
};

// The view shell: a view rectangle over a scene, a background, a dirty area.
class CVOWindow : public CView {
    DECLARE_DYNCREATE(CVOWindow)
public:
    CVOWindow() = default;

    // The document replaced this view's background.
    virtual LRESULT OnBackgroundChanged(CSprite* drawable);
    virtual CSprite* GetBackground() { return m_pOwnBackground; }
    virtual void OnViewRectChanged() { }

    void InvalidateAll();
    void SetViewOrigin(POINT origin);
    void SetViewRect(const RECT& rect);
    const RECT& GetViewRect() const { return m_rcView; }
    // The background used while the document holds none for this view (not owned).
    void SetOwnBackground(CSprite* background) { m_pOwnBackground = background; }

    void OnSize(UINT type, int cx, int cy) override;

    BOOL m_bBackgroundFollowsView = FALSE;
    int m_nDirtyCount = 0; // -1: the whole view is dirty
    RECT m_rcView {};
    RECT m_rcDirty {};
    UINT m_nViewId = AFX_IDW_PANE_FIRST;

protected:
    CSprite* m_pOwnBackground = nullptr;
};

// The document that keeps the views' scenes.
class CGameDoc : public CDocument {
    DECLARE_DYNCREATE(CGameDoc)
};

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
// The presentation's screen buffers.
void FreeScreenBuffers();
// Copies the whole back buffer to the real window (black until the
// presentation exists).
void PresentWhole();
