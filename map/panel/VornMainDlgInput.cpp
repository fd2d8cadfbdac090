// The main panel's mouse and keys: its own uses (the list's scroll track,
// the overview map, the small map, the button hints, the hidden input) and
// the forwarding of everything else to the main map view.
#include <algorithm>

#include "framework/draw/VisualObject.h"
#include "map/ground/MapGrid.h"
#include "map/anime/MapScenes.h"
#include "map/view/PanelMapView.h"
#include "map/panel/VornMainDlg.h"
#include "map/panel/VornMainDlgLayout.h"
#include "platform/win32/WindowApi.h"
#include "ui/message/MessageText.h"
#include "world/records/ForceData.h"

using namespace mainpanel;

namespace {

// Numbers handed to PlayPanelEffect by the hidden input in OnRButtonUp: this one when the
// take-over is armed, the next when the quit is.
constexpr int kTakeOverEffect = 158;
constexpr int kQuitEffect = 2;

// Numbers the quarters of the 1,024 x 768 screen from 0 at the top left, 1 top right, 2 bottom
// left, 3 bottom right: (600, 400) gives 2 + 1 = 3.
int QuadrantOf(POINT point)
{
    return (point.y >= 384 ? 2 : 0) + (point.x >= 512 ? 1 : 0);
}

} // namespace

// Only an object whose sprite is a CVornTextBtn counts; the panel's plain pictures do not, so a
// press on them can still be forwarded.
BOOL CVornMainDlg::IsOverButton(POINT point)
{
    CVisualObject* object = m_objectList.HitTest(point.x, point.y, nullptr);
    return object && DynamicDowncast<CVornTextBtn>(object->GetSprite()) != nullptr;
}

// Right and bottom edges are outside. The area takes in the list head and the scroll track as well
// as the rows.
BOOL CVornMainDlg::IsInListArea(POINT point) const
{
    return point.x >= kListArea.left && point.x < kListArea.right && point.y >= kListArea.top
        && point.y < kListArea.bottom;
}

BOOL CVornMainDlg::IsInTrack(POINT point) const
{
    return point.x >= kTrackX && point.x < kTrackX + kPlateWidth && point.y >= kTrackTop
        && point.y < kTrackTop + kTrackLength;
}

// Sends synchronously, so the view has dealt with the message before this returns. The point goes
// out in the screen coordinates OnWndMsg made, cut to 16 bits each.
void CVornMainDlg::ForwardToView(UINT message, UINT flags, POINT point)
{
    if (!m_view)
        return;
    if (HWND window = m_view->GetViewWindow())
        ::SendMessage(window, message, flags, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

// Looks for the first shown button under the point and touches the hint only when that button
// changes, as this runs on every mouse move. A disabled button gets its hint too, drawn by its
// state.
void CVornMainDlg::UpdateButtonHint(POINT point)
{
    int over = -1;
    for (int i = 0; i < kButtonCount && over < 0; ++i) {
        const int id = kListButton + i;
        if (!IsControlShown(id))
            continue;
        if (CVisualObject* object = GetControlObject(id); object && object->HitTest(point.x, point.y))
            over = i;
    }
    if (over == m_hintButton)
        return;
    m_hintButton = over;
    if (over >= 0)
        ShowButtonHint(GetMessageText(static_cast<DWORD>(kButtonHints[over])), IsControlEnabled(kListButton + over));
    else
        ShowButtonHint(nullptr, TRUE);
}

void CVornMainDlg::OnLButtonDown(UINT flags, POINT point)
{
    // Each press starts afresh, so OnLButtonUp judges its release by this press alone.
    m_trackPressed = FALSE;
    if (m_objectPanelOpen && IsInTrack(point)) {
        m_trackPressed = TRUE;
        if (m_view)
            m_view->ResetCursor();
        // Without a plate to move, the press still counts as the track's and stays away from the
        // map.
        if (!m_plateObject || m_plateObject->m_z < 0)
            return;
        // A press on the plate starts a drag and keeps the grip's distance from the plate's top:
        // plate at y 300, press at 310, origin 10. A press above or below the plate pages the list
        // by one screenful instead.
        if (point.y >= m_plateObject->m_y && point.y < m_plateObject->m_y + m_plateHeight)
            m_dragOrigin = point.y - m_plateObject->m_y;
        else
            SetTopRow(GetTopRow() + (point.y < m_plateObject->m_y ? -kListRowCount : kListRowCount));
        return;
    }
    if (!IsOverButton(point) && !m_rankingMode && !m_busy)
        ForwardToView(WM_LBUTTONDOWN, flags, point);
}

void CVornMainDlg::OnLButtonUp(UINT flags, POINT point)
{
    // The caller cleared the hidden input's quadrants and ran the base first.
    if (m_dragOrigin >= 0) {
        // Minus one means no drag; zero is a valid grip at the plate's top edge. A drag ends here
        // wherever the button is released, before the maps can take the release for a click.
        m_dragOrigin = -1;
        m_trackPressed = FALSE;
        DrawList();
        return;
    }
    if (ClickOverviewMap(point))
        return;
    if (m_rankingMode && m_smallMap && m_smallMap->HitTest(point)) {
        // The offset is checked against the small map's size so that the scaled point below stays
        // within the map picture.
        const LONG dx = point.x - kSmallMapAt.x, dy = point.y - kSmallMapAt.y;
        if (dx >= 0 && dx < kSmallMapSize.cx && dy >= 0 && dy < kSmallMapSize.cy) {
            // As on the overview, its points count from the map picture's left corner.
            const RECT map = GetMapPixelRect();
            // Scales the offset to the map picture, multiplying before dividing to keep precision:
            // a click half way across the small map centres the view half way across the map.
            if (m_view)
                m_view->CenterOnPoint(POINT {dx * (map.right - map.left) / kSmallMapSize.cx + map.left,
                                          dy * (map.bottom - map.top) / kSmallMapSize.cy + map.top},
                    TRUE, TRUE);
            FollowViewCentre();
            return;
        }
    }
    // The release of a press on the scroll track is no click of the map's:
    // the map would take it for a command.
    if (!IsOverButton(point) && !m_busy && !m_trackPressed)
        ForwardToView(WM_LBUTTONUP, flags, point);
    m_trackPressed = FALSE;
}

void CVornMainDlg::OnRButtonDown(UINT flags, POINT point)
{
    if (!m_rankingMode && !m_busy)
        ForwardToView(WM_RBUTTONDOWN, flags, point);
}

// While the hidden input is on, the first right release arms the quit. Later ones with Shift held
// record screen quarters for the take-over sequence, and one without Shift wipes the record.
// Whatever happens there, the release still goes on to the view outside the ranking and busy
// states.
void CVornMainDlg::OnRButtonUp(UINT flags, POINT point)
{
    if (m_hiddenInput) {
        if (!m_quitArmed) {
            PlayPanelEffect(kQuitEffect);
            m_quitArmed = TRUE;
            UpdateHiddenInputHint();
        } else if (flags & MK_SHIFT) {
            // Drops the oldest quarter and puts the newest last: {-1, 0, 2, 1} followed by a
            // release in quarter 3 becomes {0, 2, 1, 3}.
            std::rotate(std::begin(m_quadrants), std::begin(m_quadrants) + 1, std::end(m_quadrants));
            m_quadrants[3] = QuadrantOf(point);
            if (std::equal(std::begin(m_quadrants), std::end(m_quadrants), std::begin(kTakeOverSequence))) {
                m_takeOverArmed = TRUE;
                PlayPanelEffect(kTakeOverEffect);
                // Wiped after a match, so the whole sequence must be entered again to match once
                // more.
                std::fill(std::begin(m_quadrants), std::end(m_quadrants), -1);
                UpdateHiddenInputHint();
            }
        } else {
            std::fill(std::begin(m_quadrants), std::end(m_quadrants), -1);
        }
    }
    if (!m_rankingMode && !m_busy)
        ForwardToView(WM_RBUTTONUP, flags, point);
}

// Offers the move in turn to the button hint, the plate drag, the list, the buttons and the other
// panel objects; the view gets it only when none of them lies under the point and the ranking is
// closed.
void CVornMainDlg::OnMouseMove(UINT flags, POINT point)
{
    UpdateButtonHint(point);
    if (IsGameObjectValid(m_force)) {
        if (m_dragOrigin >= 0) {
            // The plate's top can move only over what the plate leaves free of the track. The
            // maximum with 0 below keeps the clamp's bounds in order should the plate be longer
            // than the track.
            const int travel = kTrackLength - m_plateHeight;
            const LONG y = std::clamp(point.y - m_dragOrigin, static_cast<LONG>(kTrackTop),
                static_cast<LONG>(kTrackTop + std::max(travel, 0)));
            if (m_plateObject) {
                LockUpdate();
                m_plateObject->SetPos(kTrackX, y);
                UnlockUpdate();
            }
            const int largest = GetLargestTopRow();
            // The row follows the plate in proportion: with 20 as the largest top row and a travel
            // of 100, a plate 50 below the track's top gives row 10. A travel under 1 would divide
            // by zero, so it gives row 0.
            const int row
                = travel < 1 ? 0 : std::clamp(static_cast<int>(largest * (y - kTrackTop) / travel), 0, largest);
            SetTopRow(row);
            return;
        }
        if (IsInListArea(point)) {
            if (m_view)
                m_view->ResetCursor();
            return;
        }
    }
    if (IsOverButton(point)) {
        if (m_view)
            m_view->ResetCursor();
        return;
    }
    const bool onPanel = m_objectList.HitTest(point.x, point.y, nullptr) != nullptr;
    if (onPanel)
        ShowObjectTip(point.x, point.y, nullptr, 24);
    // The ranking keeps moves from the view; its small map gets them with the left button's state.
    if (m_rankingMode) {
        if (m_smallMap)
            m_smallMap->OnMouseMove(point, (flags & MK_LBUTTON) != 0);
        return;
    }
    if (!onPanel)
        ForwardToView(WM_MOUSEMOVE, flags, point);
}

// Puts the two halves that OnWndMsg took apart back together, so the view receives the key's
// original parameter.
void CVornMainDlg::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    if (!m_view)
        return;
    if (HWND window = m_view->GetViewWindow())
        ::SendMessage(window, WM_KEYUP, key, static_cast<LPARAM>(repeat | (flags << 16)));
}

BOOL CVornMainDlg::OnMouseWheel(UINT keys, int delta, int x, int y)
{
    // One row for each wheel message, whatever the size of delta; a negative delta moves down the
    // list. The base still gets the message.
    if (IsInListArea(POINT {x, y}) && delta != 0)
        SetTopRow(GetTopRow() + (delta < 0 ? 1 : -1));
    return CVornDlg::OnMouseWheel(keys, delta, x, y);
}

BOOL CVornMainDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Mouse messages count from the window's corner, while the panel's places are screen ones,
    // hence the shift by the view rectangle.
    const POINT point {GET_X_LPARAM(lParam) + m_rcView.left, GET_Y_LPARAM(lParam) + m_rcView.top};
    const UINT flags = static_cast<UINT>(wParam);
    // The base may run a button's command that deletes the panel. This local copy can still be
    // read afterwards, and must be tested before m_hWnd, which is a member and gone with the
    // panel.
    const auto alive = m_alive;
    switch (message) {
    case WM_LBUTTONDOWN: {
        const BOOL handled = CVornDlg::OnWndMsg(message, wParam, lParam, result);
        if (*alive && m_hWnd)
            OnLButtonDown(flags, point);
        return handled;
    }
    case WM_LBUTTONUP: {
        // A left release breaks off a half-entered quarter sequence until the take-over is armed.
        if (m_hiddenInput && !m_takeOverArmed)
            std::fill(std::begin(m_quadrants), std::end(m_quadrants), -1);
        // Asked before the base runs, because a button's command may change what lies under the
        // point.
        const BOOL overButton = IsOverButton(point);
        const BOOL handled = CVornDlg::OnWndMsg(message, wParam, lParam, result);
        if (!*alive || !m_hWnd)
            return handled;
        // A release over a button belongs to that button, except during a plate drag, which must
        // end in OnLButtonUp.
        if (overButton && m_dragOrigin < 0)
            return handled;
        OnLButtonUp(flags, point);
        return handled;
    }
    // Right-button messages skip the base and are reported as handled.
    case WM_RBUTTONDOWN:
        OnRButtonDown(flags, point);
        *result = 0;
        return TRUE;
    case WM_RBUTTONUP:
        OnRButtonUp(flags, point);
        *result = 0;
        return TRUE;
    case WM_MOUSEMOVE: {
        const BOOL handled = CVornDlg::OnWndMsg(message, wParam, lParam, result);
        if (*alive && m_hWnd)
            OnMouseMove(flags, point);
        return handled;
    }
    case WM_KEYUP: {
        const BOOL handled = CVornDlg::OnWndMsg(message, wParam, lParam, result);
        if (*alive && m_hWnd)
            OnKeyUp(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
        return handled;
    }
    default:
        return CVornDlg::OnWndMsg(message, wParam, lParam, result);
    }
}
