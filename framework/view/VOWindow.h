// The view shell: the base of every view and in-house dialog. A view never
// paints through the platform: its content is a background drawable plus a
// depth-ordered list of visual objects, both kept by the document under the
// view's id. Changes are bracketed by LockUpdate / UnlockUpdate and add
// rectangles to the view's dirty area; the outermost unlock presents the
// dirty areas of all views through the one back buffer.
#pragma once

#include "framework/draw/DIB.h"
#include "framework/draw/VisualObject.h"
#include "platform/mfc/Wnd.h"

class CGameDoc;

class CVOWindow : public CView {
    DECLARE_DYNCREATE(CVOWindow)
public:
    // More rectangles than this since the last present make the whole view dirty.
    static constexpr int kDirtyRectCap = 128;
    // The requests of UpdateScene (and of the document's RequestUpdate).
    enum SceneRequest { kSceneRefresh = 0, kSceneAdd = 1, kSceneRemove = 2, kSceneReplace = 3 };

    CVOWindow() = default;
    ~CVOWindow() override;

    int LockUpdate();
    // The outermost unlock (or one without a lock) presents the screen.
    int UnlockUpdate();
    // A scene rectangle joins the dirty rectangle.
    void AddDirtyRect(const RECT& rect);
    // Both: their union; one: that one; none: nothing.
    void InvalidateRects(const RECT* oldRect, const RECT* newRect);
    void InvalidateAll();
    void SetViewOrigin(POINT origin);
    void SetViewRect(const RECT& rect);
    const RECT& GetViewRect() const { return m_rcView; }
    // The background used while the document holds none for this view; the
    // caller's reference passes to the view (released on replacement and at destruction).
    void SetOwnBackground(CDIB* background);
    // The view's document when it is the framework's document.
    CGameDoc* GetGameDoc() const;

    // Called by the document when the view's background was replaced.
    virtual LRESULT OnBackgroundChanged(CDIB* drawable);
    virtual CDIB* GetBackground();
    virtual CVisualObjectList* GetObjectList();
    virtual BOOL CanActivate() { return TRUE; }
    virtual int UpdateScene(int request, LONG key, void* owner, LPARAM extra);
    virtual int RefreshScene() { return 0; }
    // Hook: fills list with new visual objects for the key and owner.
    virtual int MakeSceneObjects(CObList&, LONG, void*, LPARAM) { return 0; }
    virtual int RemoveSceneObjects(LONG key, void* owner, LPARAM extra);
    virtual int AddSceneObjects(LONG key, void* owner, LPARAM extra);
    virtual int ReplaceSceneObjects(LONG key, void* owner, LPARAM extra);
    virtual int SelectSceneObjects(CObList& list, LONG key, void* owner, LPARAM extra);
    // Draws the view into the back buffer; (x, y) is the view's top-left and
    // clip a rectangle, both in real-client coordinates.
    virtual void DrawRect(int x, int y, const RECT& clip);
    // The objects' part of DrawRect, in list order; area is the clip within
    // the view's window, origin the scroll origin. An exception ends the pass.
    virtual void DrawObjects(int x, int y, const RECT& area, POINT origin);
    virtual void OnViewRectChanged();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

    BOOL m_bDrawingOff = FALSE;
    int m_nLockCount = 0;
    UINT m_nViewId = AFX_IDW_PANE_FIRST; // 0xE900, the main view's id
    int m_nSceneHookMode = 1; // 1: RefreshScene after telling the document, 2: before
    BOOL m_bBackgroundFollowsView = FALSE;
    int m_nDirtyCount = 0; // -1: the whole view is dirty
    RECT m_rcView {}; // the part of the scene shown; its left-top is the scroll origin
    RECT m_rcDirty {}; // scene coordinates
    RECT m_rcHighlight {}; // client coordinates; outlined over the view when not empty
    CVisualObject* m_pOverlay = nullptr; // owned; drawn over everything

protected:
    CDIB* m_pOwnBackground = nullptr;

private:
    // The parent frame (walking up the parents), or null.
    CFrameWnd* GetParentFrame() const;
    LRESULT OnMouseActivate();
};
