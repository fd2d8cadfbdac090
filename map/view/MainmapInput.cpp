// The main map's mouse and keys: releases become notifications of the
// current task, the pointer at the edge scrolls, digits recall bookmarks.
#include "game/app/VornDoc.h"
#include "map/view/MainmapView.h"
#include "map/ground/MapGrid.h"
#include "map/display/MapSoundOutput.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"

namespace {

// The number of the sound effect that confirms a stored bookmark.
constexpr int kBookmarkEffect = 2;

// Each half is narrowed to a signed 16-bit value, because a captured mouse can lie left of or
// above the window. For example lParam 0x0005FFF0 gives x = -16 and y = 5; without the SHORT cast
// x would be 65520.
POINT PointOf(LPARAM lParam)
{
    const auto value = static_cast<DWORD>(lParam);
    return POINT {static_cast<SHORT>(value & 0xFFFF), static_cast<SHORT>((value >> 16) & 0xFFFF)};
}

// y << 16 | x, both as 16-bit values.
DWORD PackPoint(POINT point)
{
    // The masks keep a negative x from spilling into y's half: (-16, 5) packs to 0x0005FFF0, which
    // PointOf would read back unchanged.
    return ((static_cast<DWORD>(point.y) & 0xFFFF) << 16) | (static_cast<DWORD>(point.x) & 0xFFFF);
}

} // namespace

BOOL CMainmapView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const UINT flags = static_cast<UINT>(wParam);
    switch (message) {
    case WM_LBUTTONDOWN:
        OnLButtonDown(flags, PointOf(lParam));
        *result = 0;
        return TRUE;
    case WM_LBUTTONUP:
        OnLButtonUp(flags, PointOf(lParam));
        *result = 0;
        return TRUE;
    case WM_RBUTTONUP:
        OnRButtonUp(flags, PointOf(lParam));
        *result = 0;
        return TRUE;
    case WM_MOUSEMOVE:
        OnMouseMove(flags, PointOf(lParam));
        *result = 0;
        return TRUE;
    case WM_KEYUP:
        // The low word of lParam is the repeat count, the high word the key flags. A key that
        // OnKeyUp declines goes on to the base class.
        if (OnKeyUp(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF), static_cast<UINT>(lParam >> 16))) {
            *result = 0;
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CVornMapView::OnWndMsg(message, wParam, lParam, result);
}

// In scroll mode 1 the button must be held to scroll, so the press switches to the scroll cursors.
// Capture keeps the release coming here even if the pointer leaves the window.
void CMainmapView::OnLButtonDown(UINT, POINT point)
{
    m_pointer = point;
    if (m_scrollMode == 1)
        UpdateEdgeScrollCursor(point, kScrollCursors);
    m_repeatCount = 0;
    if (m_hWnd)
        ::SetCapture(m_hWnd);
    // A press dismisses the live messages under it.
    m_manager.RemoveLiveMessagesAt(POINT {point.x + m_rcView.left, point.y + m_rcView.top});
}

void CMainmapView::OnLButtonUp(UINT flags, POINT point)
{
    m_pointer = point;
    if (m_scrollMode == 1) {
        // The button is up again, so mode 1 goes back from scroll cursors to hint cursors.
        UpdateEdgeScrollCursor(point, kHintCursors);
        if (flags == kPostedKeyFlags)
            return;
        m_edgeScroll = TRUE;
    }
    // A click on the panel's overview map centres the map instead.
    if (ClickOverviewMap(point) || IsEdgeCursorShown())
        return;
    // Released only if this window still holds it, so another window's capture is not taken away.
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (auto* doc = DynamicDowncast<CVornDoc>(GetDocument()))
        doc->NotifyTask(CVornDoc::kNotifyLeftClick, PackPoint(point), flags);
}

void CMainmapView::OnRButtonUp(UINT flags, POINT point)
{
    m_pointer = point;
    if (auto* doc = DynamicDowncast<CVornDoc>(GetDocument()))
        doc->NotifyTask(CVornDoc::kNotifyRightClick, PackPoint(point), flags);
}

void CMainmapView::OnMouseMove(UINT flags, POINT point)
{
    m_pointer = point;
    if (m_cursorReset) {
        // The reset request is used up by the first move after it.
        m_cursorReset = FALSE;
        m_edgeScroll = TRUE;
    }
    // Mode 0 scrolls by the pointer alone. A move carrying kPostedKeyFlags updates the cursor and
    // stops there, before edge scrolling is armed or anything below is refreshed.
    if (m_scrollMode == 0) {
        UpdateEdgeScrollCursor(point, kScrollCursors);
        if (flags == kPostedKeyFlags)
            return;
        m_edgeScroll = TRUE;
    }
    const BOOL overOverview = HitOverviewMap(point);
    if (overOverview)
        ResetCursor();
    if (m_scrollMode == 1)
        UpdateEdgeScrollCursor(point, (flags & MK_LBUTTON) ? kScrollCursors : kHintCursors);
    // Objects hidden behind the panel's small map or an edge cursor must not light up.
    if (!IsEdgeCursorShown() && !overOverview)
        UpdateHoverObject(point);
    if (m_pointerPictures)
        DrawPointerPictures();
    UpdateRegionHover(point);
    // Window coordinates plus the view's corner give map pixels, which the square lookup and the
    // messages need.
    const POINT mapPoint {point.x + m_rcView.left, point.y + m_rcView.top};
    ShowSquareInfo(PickSquareAtMapPixel(mapPoint.x, mapPoint.y));
    // Dragging with the button held sweeps the live messages away.
    if (flags & MK_LBUTTON)
        m_manager.RemoveLiveMessagesAt(mapPoint);
}

bool CMainmapView::OnKeyUp(UINT key, UINT repeat, UINT)
{
    if (repeat > 1)
        return false;
    const bool digit = key >= '0' && key <= '9';
    // Control is tested first, so with it held a digit stores and every other key is declined,
    // including the scroll mode key below.
    if (GetKeyState(VK_CONTROL) < 0) {
        if (!digit)
            return false;
        m_bookmarks[key - '0'] = GetViewCenter();
        GetMapSoundOutput().PlayEffectOnSpareChannel(kBookmarkEffect);
        return true;
    }
    if (key == VK_PRIOR || key == VK_NEXT)
        return true;
    if (digit) {
        const POINT bookmark = m_bookmarks[key - '0'];
        // The point (-1, -1) marks an empty slot; its digit is still consumed but moves nothing.
        if (bookmark.x != -1 || bookmark.y != -1) {
            CenterOnPoint(bookmark, TRUE, TRUE);
            // The map has moved under a resting pointer, so no mouse move will refresh the object
            // beneath it.
            UpdateHoverObject(m_pointer);
        }
        return true;
    }
    // This is F8. It falls through to false, so the base class sees the key as well.
    if (key == VK_F1 + 7)
        ToggleScrollMode();
    return false;
}
