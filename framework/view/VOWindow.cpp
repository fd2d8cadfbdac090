/*
 * Shows a rectangle of a scene, m_rcView, in a window, without drawing on paint messages. Changes
 * are collected as dirty rectangles in scene coordinates, and the screen presentation later calls
 * DrawRect to compose background, objects, highlight and overlay in the back buffer. Background
 * and object list are looked up in the document under m_nViewId at each use, so the view keeps no
 * pointer to them. Moving or resizing the view goes through OnViewRectChanged, which scrolls the
 * background along and tells the document.
 */
#include "framework/view/VOWindow.h"

#include <algorithm>

#include "framework/draw/RectMath.h"
#include "framework/draw/Sprite.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/WndHook.h"
#include "platform/win32/WindowApi.h"

IMPLEMENT_DYNCREATE(CVOWindow, CView)

namespace {
constexpr UINT kNcPaint = 0x0085;
// Answers to WM_MOUSEACTIVATE: the first activates the window, the second does not, yet still lets
// the click through.
constexpr LRESULT kActivate = 1;
constexpr LRESULT kNoActivate = 3;
const char kViewClass[] = "VornView";

// One step of the background's follow on one axis (see OnViewRectChanged).
LONG FollowShift(LONG vLow, LONG vHigh, LONG pLow, LONG pHigh, LONG xLow, LONG xHigh, bool crossed, LONG size)
{
    // v is the view clipped to the picture, p the part the background holds and x their overlap.
    // The held part moves until its trailing end meets the view's, leaving the spare room ahead in
    // the direction of travel. With p 100..500 and v 250..550 the shift is 150, giving 250..650.
    // The second bound stops it at the picture's edge: v 50..350 asks for -150 but gets -100,
    // giving 0..400.
    if (!crossed) {
        if (xLow != vLow)
            return std::max(vHigh - pHigh, -pLow);
        if (xHigh != vHigh)
            return std::min(vLow - pLow, size - pHigh);
        return 0;
    }
    // Without an overlap x tells no direction, so the low ends are compared. The held part moves
    // just far enough to cover the view: p 100..500 and v 700..1000 give a shift of 500, so
    // 600..1000.
    if (vLow > pLow)
        return std::max(vHigh - pHigh, -pLow);
    return std::min(vLow - pLow, size - pHigh);
}
} // namespace

CVOWindow::~CVOWindow()
{
    if (m_pOwnBackground)
        CSprite::Release(m_pOwnBackground);
    // Already null if OnDestroy ran; this covers a view whose window was never destroyed through
    // it.
    delete m_pOverlay;
}

int CVOWindow::LockUpdate()
{
    ++m_nLockCount;
    return 1;
}

int CVOWindow::UnlockUpdate()
{
    // An unlock without a lock takes the count to -1; it is set back to 0 and the present still
    // happens. The present covers the dirty areas of all views.
    if (--m_nLockCount <= 0) {
        m_nLockCount = 0;
        PresentDirty();
    }
    return 1;
}

void CVOWindow::AddDirtyRect(const RECT& rect)
{
    // A negative count means the whole view is already dirty, so there is nothing to add.
    if (m_nDirtyCount < 0)
        return;
    // An empty rectangle is replaced, not merged, so that its zero corner cannot stretch the area
    // to the scene's origin.
    m_rcDirty = IsRectEmpty(&m_rcDirty) ? rect : RectUnion(m_rcDirty, rect);
    // Past the cap, single rectangles are given up and the whole view is redrawn.
    if (++m_nDirtyCount > kDirtyRectCap) {
        m_nDirtyCount = -1;
        m_rcDirty = m_rcView;
    }
}

void CVOWindow::InvalidateRects(const RECT* oldRect, const RECT* newRect)
{
    // A move is added as one rectangle, so it counts only once towards the cap.
    if (oldRect && newRect) {
        AddDirtyRect(RectUnion(*oldRect, *newRect));
    } else if (oldRect) {
        AddDirtyRect(*oldRect);
    } else if (newRect) {
        AddDirtyRect(*newRect);
    }
}

void CVOWindow::InvalidateAll()
{
    m_nDirtyCount = -1;
    m_rcDirty = m_rcView;
}

void CVOWindow::SetViewOrigin(POINT origin)
{
    // The size is kept. Unlike SetViewRect, this runs OnViewRectChanged even when the origin is
    // unchanged.
    const LONG width = m_rcView.right - m_rcView.left;
    const LONG height = m_rcView.bottom - m_rcView.top;
    m_rcView = {origin.x, origin.y, origin.x + width, origin.y + height};
    OnViewRectChanged();
}

void CVOWindow::SetViewRect(const RECT& rect)
{
    if (EqualRect(&rect, &m_rcView))
        return;
    m_rcView = rect;
    OnViewRectChanged();
}

void CVOWindow::SetOwnBackground(CDIB* background)
{
    // The caller's reference passes to the view. Setting the same drawable again must not release
    // it, since the view goes on using it.
    if (background == m_pOwnBackground)
        return;
    if (m_pOwnBackground)
        CSprite::Release(m_pOwnBackground);
    m_pOwnBackground = background;
}

CGameDoc* CVOWindow::GetGameDoc() const
{
    return DynamicDowncast<CGameDoc>(GetDocument());
}

LRESULT CVOWindow::OnBackgroundChanged(CDIB*)
{
    InvalidateAll();
    return 1;
}

CDIB* CVOWindow::GetBackground()
{
    // The document's background wins; the view's own one shows only when the document has none for
    // this id.
    if (CGameDoc* doc = GetGameDoc())
        if (CDIB* background = doc->GetBackground(m_nViewId))
            return background;
    return m_pOwnBackground;
}

CVisualObjectList* CVOWindow::GetObjectList()
{
    CGameDoc* doc = GetGameDoc();
    return doc ? doc->GetObjectList(m_nViewId) : nullptr;
}

int CVOWindow::UpdateScene(int request, LONG key, void* owner, LPARAM extra)
{
    switch (request) {
    case kSceneRefresh:
        return RefreshScene();
    case kSceneAdd:
        return AddSceneObjects(key, owner, extra);
    case kSceneRemove:
        return RemoveSceneObjects(key, owner, extra);
    case kSceneReplace:
        return ReplaceSceneObjects(key, owner, extra);
    default:
        return 0;
    }
}

int CVOWindow::RemoveSceneObjects(LONG key, void* owner, LPARAM extra)
{
    CObList selected;
    if (!SelectSceneObjects(selected, key, owner, extra))
        return 0;
    CVisualObjectList* list = GetObjectList();
    if (!list)
        return 0;
    list->RemoveObjectsOf(selected, TRUE);
    return 1;
}

int CVOWindow::AddSceneObjects(LONG key, void* owner, LPARAM extra)
{
    CObList made;
    if (!MakeSceneObjects(made, key, owner, extra))
        return 0;
    CVisualObjectList* list = GetObjectList();
    // The temporary list does not own its objects, so each one either passes to the scene's list
    // or is deleted here.
    for (POSITION pos = made.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(made.GetNext(pos));
        if (list)
            list->Add(object);
        else
            delete object;
    }
    return list ? 1 : 0;
}

int CVOWindow::ReplaceSceneObjects(LONG key, void* owner, LPARAM extra)
{
    // When nothing is selected for removal, nothing is added either.
    if (!RemoveSceneObjects(key, owner, extra))
        return 0;
    return AddSceneObjects(key, owner, extra);
}

int CVOWindow::SelectSceneObjects(CObList& list, LONG key, void* owner, LPARAM)
{
    CVisualObjectList* objects = GetObjectList();
    return objects ? objects->SelectByKey(list, key, owner) : 0;
}

void CVOWindow::DrawRect(int x, int y, const RECT& clip)
{
    CMemDIB* target = GetBackBuffer();
    RECT own;
    if (!target || m_bDrawingOff || !m_hWnd || !GetWindowRectInRealClient(m_hWnd, &own))
        return;
    const RECT area = RectIntersect(own, clip);
    if (IsRectEmpty(&area))
        return;
    // x and y are the window's top-left in real-client coordinates. For a plain picture, x 10 and
    // a view starting at 300 give 10 + 0 - 300 = -290, which puts picture column 300 at the
    // window's left edge.
    if (CDIB* background = GetBackground()) {
        // A background that follows the view handles the scroll origin itself.
        // Any other draws the part of its picture it holds where that part lies
        // in the scene: a plain drawable holds its whole picture, so the scroll
        // origin shifts it; a buffered one holds its window, which follows the
        // view and so lands at the view's top-left.
        RECT held;
        background->GetVisibleRect(&held);
        if (m_bBackgroundFollowsView)
            background->Draw(x, y, area);
        else
            background->Draw(x + held.left - m_rcView.left, y + held.top - m_rcView.top, area);
    }
    const POINT origin {m_rcView.left, m_rcView.top};
    try {
        DrawObjects(x, y, area, origin);
    } catch (...) {
        return; // the rest of this view waits for the next pass
    }
    // The highlight is relative to the window, so it stays in place when the scene scrolls. It is
    // drawn after the objects and so lies above them.
    if (!IsRectEmpty(&m_rcHighlight)) {
        // The frame's four edges, each clipped: a cut frame shows no edge at the cut.
        const RECT h = RectOffset(m_rcHighlight, own.left, own.top);
        const RECT edges[] = {{h.left, h.top, h.right, h.top + 1}, {h.left, h.bottom - 1, h.right, h.bottom},
            {h.left, h.top, h.left + 1, h.bottom}, {h.right - 1, h.top, h.right, h.bottom}};
        for (const RECT& edge : edges) {
            const RECT e = RectIntersect(edge, area);
            if (!IsRectEmpty(&e))
                target->FillRect16(e.left, e.top, e.right - e.left, e.bottom - e.top, 0x80FFFFFFu);
        }
    }
    if (m_pOverlay)
        m_pOverlay->Draw(x, y, area, origin);
}

void CVOWindow::DrawObjects(int x, int y, const RECT& area, POINT origin)
{
    // Drawn from head to tail, so later objects cover earlier ones.
    if (CVisualObjectList* list = GetObjectList())
        for (POSITION pos = list->GetHeadPosition(); pos;)
            static_cast<CVisualObject*>(list->GetNext(pos))->Draw(x, y, area, origin);
}

void CVOWindow::OnViewRectChanged()
{
    CDIB* background = GetBackground();
    CGameDoc* doc = GetGameDoc();
    // Without a background or a document the method ends here: no hook, no refresh and no dirty
    // mark.
    if (!background || !doc)
        return;
    if (m_bBackgroundFollowsView) {
        // Mode 2 refreshes the scene before the document hears of the change, mode 1 afterwards.
        if (m_nSceneHookMode == 2)
            RefreshScene();
        doc->OnViewRectChanged(m_rcView, m_nViewId);
        if (m_nSceneHookMode == 1)
            RefreshScene();
        return;
    }
    const LONG width = background->GetWidth(), height = background->GetHeight();
    const RECT whole {0, 0, width, height};
    // Clipped to the picture, so that a view reaching past its edge does not ask for pixels that
    // do not exist.
    const RECT v = RectIntersect(m_rcView, whole);
    RECT p;
    background->GetVisibleRect(&p);
    const RECT x = RectIntersect(v, p);
    const bool crossed = IsRectEmpty(&x);
    // When the overlap equals the clipped view, the held part already covers it and no scroll is
    // needed. In that case mode 2 does not refresh, while mode 1 below does so every time.
    if (crossed || !EqualRect(&x, &v)) {
        const LONG dx = FollowShift(v.left, v.right, p.left, p.right, x.left, x.right, crossed, width);
        const LONG dy = FollowShift(v.top, v.bottom, p.top, p.bottom, x.top, x.bottom, crossed, height);
        background->ScrollBy(dx, dy);
        if (m_nSceneHookMode == 2)
            RefreshScene();
    }
    doc->OnViewRectChanged(m_rcView, m_nViewId);
    if (m_nSceneHookMode == 1)
        RefreshScene();
    // Every scene point now lies elsewhere in the window, so collecting single rectangles would
    // not do.
    InvalidateAll();
}

void CVOWindow::OnSize(UINT, int cx, int cy)
{
    RECT next {m_rcView.left, m_rcView.top, m_rcView.left + cx, m_rcView.top + cy};
    if (EqualRect(&next, &m_rcView))
        return;
    if (cx > 0 && cy > 0)
        if (CDIB* background = GetBackground()) {
            const LONG width = background->GetWidth(), height = background->GetHeight();
            // A view growing past the picture's edge slides back instead of showing empty space.
            // With height 1000, top 700 and cy 400, the range 700..1100 becomes 600..1000. The
            // second condition keeps top from going negative when the view is taller than the
            // picture.
            if (next.bottom > height && height >= cy) {
                next.top = height - cy;
                next.bottom = height;
            }
            if (next.right > width && width >= cx) {
                next.left = width - cx;
                next.right = width;
            }
        }
    SetViewRect(next);
}

void CVOWindow::OnDestroy()
{
    // Taken while the window still has a position. The area is handed to the global dirty
    // rectangle because this view will not be there to redraw it.
    RECT gone;
    if (GetWindowRectInRealClient(m_hWnd, &gone))
        AddScreenDirtyRect(gone);
    delete m_pOverlay;
    // Set to null so that the destructor does not delete it again.
    m_pOverlay = nullptr;
    if (CGameDoc* doc = GetGameDoc())
        doc->ReleaseScene(m_nViewId);
    CView::OnDestroy();
}

CFrameWnd* CVOWindow::GetParentFrame() const
{
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (auto* frame = DynamicDowncast<CFrameWnd>(w))
            return frame;
    return nullptr;
}

LRESULT CVOWindow::OnMouseActivate()
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame || !CanActivate())
        return kNoActivate;
    if (frame->GetActiveView() != this)
        frame->SetActiveView(this);
    // Asked again after SetActiveView, so the answer reflects which view the frame really has
    // active now.
    return frame->GetActiveView() == this ? kActivate : kNoActivate;
}

BOOL CVOWindow::PreCreateWindow(CREATESTRUCT& cs)
{
    WNDCLASS existing {};
    // The class is registered by the first view created and found by the later ones.
    if (!GetClassInfo(nullptr, kViewClass, &existing)) {
        WNDCLASS wc {};
        wc.style = CS_DBLCLKS | 0x0800; // 0x0800: the class saves what lies under its windows
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<LONG_PTR>(6));
        wc.lpszClassName = kViewClass;
        RegisterClass(&wc);
    }
    if (!cs.lpszClass)
        cs.lpszClass = kViewClass;
    return CView::PreCreateWindow(cs);
}

BOOL CVOWindow::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    // Answered without drawing: the picture reaches the window through the back buffer.
    case WM_PAINT:
    case kNcPaint:
        *result = 0;
        return TRUE;
    // Reports the background as erased, so that nothing is filled in over the picture.
    case WM_ERASEBKGND:
        *result = 1;
        return TRUE;
    case WM_KEYUP:
        // Taken on release, so holding the key down does not repeat the shot.
        if (wParam == VK_PAUSE)
            SaveScreenshotOfBackBuffer();
        *result = DefWindowProc(message, wParam, lParam);
        return TRUE;
    case WM_SETFOCUS:
        // Keeps the frame's active view in step with the focus; a view that is already active is
        // not activated again.
        if (CanActivate())
            if (CFrameWnd* frame = GetParentFrame())
                if (frame->GetActiveView() != this)
                    frame->SetActiveView(this);
        *result = DefWindowProc(message, wParam, lParam);
        return TRUE;
    case WM_MOUSEACTIVATE:
        *result = OnMouseActivate();
        return TRUE;
    default:
        return CView::OnWndMsg(message, wParam, lParam, result);
    }
}
