// Scrolling the main map: centring on a point, the steps of the edge scroll
// and the keys, and bringing a centre that fell off the map back onto its
// diamond.
#include <cstdlib>

#include "framework/window/GameFrame.h"
#include "game/app/GameAccessors.h"
#include "game/app/VornApp.h"
#include "map/view/MainmapView.h"
#include "map/ground/MapGrid.h"
#include "map/display/MapSoundOutput.h"
#include "ui/message/MessageText.h"
#include "world/records/MapGeometry.h"
#include "world/store/GameConfig.h"

namespace {

constexpr DWORD kHoverScrollFlag = 0x1000;
constexpr int kMaxStepsBack = 999;

bool PickOnMap(POINT p)
{
    const CSquarePos s = PickSquareAtMapPixel(p.x, p.y);
    return IsSquareOnMap(s.x, s.y);
}

// The centre pixel of a square moved up by the ground's lift there.
POINT LiftedCentre(int x, int y)
{
    return RaiseByGround(MapSquareCenterToPixel(x, y));
}

// The steps (dx, dy) of the eight directions, before the limits.
constexpr POINT kSteps[8] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

} // namespace

POINT CMainmapView::GetViewCenter() const
{
    return POINT {(m_rcView.left + m_rcView.right) / 2, (m_rcView.top + m_rcView.bottom) / 2};
}

BOOL CMainmapView::CenterOnPoint(POINT point, BOOL remember, BOOL refresh)
{
    CSquarePos s = PickSquareAtMapPixel(point.x, point.y);
    if (!IsSquareOnMap(s.x, s.y)) {
        const int w = GetMapWidth(), h = GetMapHeight();
        s.x = s.x < 0 ? 0 : s.x >= w ? w - 1 : s.x;
        s.y = s.y < 0 ? 0 : s.y >= h ? h - 1 : s.y;
        point = LiftedCentre(s.x, s.y);
    }
    SetViewRect(RECT {
        point.x - kViewWidth / 2, point.y - kViewHeight / 2, point.x + kViewWidth / 2, point.y + kViewHeight / 2});
    if (refresh) {
        LockUpdate();
        RefreshMainPanel(FALSE);
        const POINT pointer = m_pointer;
        const CSquarePos under = PickSquareAtMapPixel(pointer.x + m_rcView.left, pointer.y + m_rcView.top);
        ShowSquareInfo(under);
        UpdateHoverObject(pointer);
        UnlockUpdate();
    }
    if (remember)
        m_lastCenter = point;
    return remember;
}

BOOL CMainmapView::CenterOnSquare(CSquarePos square, BOOL remember, BOOL refresh)
{
    return CenterOnPoint(MapSquareCenterToPixel(square.x, square.y), remember, refresh);
}

void CMainmapView::RestoreLastCenter()
{
    CenterOnPoint(m_lastCenter, FALSE, TRUE);
}

void CMainmapView::CenterOnSecondPoint()
{
    CenterOnPoint(m_secondPoint, TRUE, TRUE);
}

bool CMainmapView::MayScroll(int direction) const
{
    const POINT step = kSteps[direction];
    return (step.x < 0 && m_rcView.left > m_scrollLimits.left) || (step.x > 0 && m_rcView.right < m_scrollLimits.right)
        || (step.y < 0 && m_rcView.top > m_scrollLimits.top) || (step.y > 0 && m_rcView.bottom < m_scrollLimits.bottom);
}

BOOL CMainmapView::ScrollStep(int direction)
{
    if (direction < 0 || direction > 7)
        return FALSE;
    const POINT step = kSteps[direction];
    LONG dx = 0, dy = 0;
    if ((step.x < 0 && m_rcView.left > m_scrollLimits.left) || (step.x > 0 && m_rcView.right < m_scrollLimits.right))
        dx = step.x * kScrollStepPixels;
    if ((step.y < 0 && m_rcView.top > m_scrollLimits.top) || (step.y > 0 && m_rcView.bottom < m_scrollLimits.bottom))
        dy = step.y * kScrollStepPixels;
    if (dx == 0 && dy == 0)
        return FALSE;
    POINT centre {m_rcView.left + dx + kViewWidth / 2, m_rcView.top + dy + kViewHeight / 2};
    if (!PickOnMap(centre)) {
        const int w = GetMapWidth(), h = GetMapHeight();
        const CSquarePos s = PickSquareAtMapPixel(centre.x, centre.y);
        const bool xOut = s.x < 0 || s.x >= w, yOut = s.y < 0 || s.y >= h;
        if (xOut && yOut) {
            // Beyond a corner: the corner square itself.
            centre = LiftedCentre(s.x < 0 ? 0 : w - 1, s.y < 0 ? 0 : h - 1);
        } else {
            // The way back onto the map: the direction in which the
            // coordinate that ran out grows back into range.
            POINT back {0, 0};
            if (s.x < 0)
                back = POINT {4, 2};
            else if (s.x >= w)
                back = POINT {-4, -2};
            else if (s.y < 0)
                back = POINT {-4, 2};
            else
                back = POINT {4, -2};
            const POINT top = LiftedCentre(0, 0), bottom = LiftedCentre(w - 1, h - 1);
            const POINT left = LiftedCentre(0, h - 1), right = LiftedCentre(w - 1, 0);
            // Beyond a corner as the two edges that meet there leave it open.
            if (top.y - centre.y >= std::labs(centre.x - top.x) / 2)
                centre = top;
            else if (centre.y - bottom.y >= std::labs(centre.x - bottom.x) / 2)
                centre = bottom;
            else if (left.x - centre.x >= 2 * std::labs(centre.y - left.y))
                centre = left;
            else if (centre.x - right.x >= 2 * std::labs(centre.y - right.y))
                centre = right;
            else {
                int n = 0;
                while (!PickOnMap(centre)) {
                    if (++n > kMaxStepsBack)
                        return FALSE;
                    centre.x += back.x;
                    centre.y += back.y;
                }
            }
        }
        // A corner pixel of a raised corner square may itself pick another
        // square: the view then stays where it is.
        if (!PickOnMap(centre))
            return FALSE;
    }
    CenterOnPoint(centre, TRUE, TRUE);
    return TRUE;
}

// --- the scroll mode and the edge cursors -----------------------------------------------------

void CMainmapView::SetScrollMode(int mode)
{
    m_scrollMode = mode ? 1 : 0;
    GetGameConfig().SetFlagDataBits(kHoverScrollFlag, m_scrollMode == 0);
    GetMapSoundOutput().PlayEffectOnSpareChannel(m_scrollMode == 0 ? 8 : 5);
    if (CVornApp* app = GetGameApp())
        app->DoMessageBox(GetMessageText(m_scrollMode == 0 ? 8427 : 8428), MB_OK, 0);
    UpdateEdgeScrollCursor(m_pointer, m_scrollMode == 0 ? kScrollCursors : kHintCursors);
}

void CMainmapView::ToggleScrollMode()
{
    SetScrollMode(m_scrollMode == 0 ? 1 : 0);
}

BOOL CMainmapView::SetEdgeScrollEnabled(BOOL on)
{
    const BOOL previous = m_edgeScroll;
    m_edgeScroll = on ? TRUE : FALSE;
    return previous;
}

void CMainmapView::ResetCursor()
{
    m_cursor = kArrowCursor;
    m_repeatCount = 0;
    m_edgeScroll = FALSE;
    m_cursorReset = TRUE;
}

int CMainmapView::GetEdgeScrollCursor(POINT point, int set) const
{
    if (!m_edgeScroll)
        return kArrowCursor;
    const LONG margin = m_scrollMode == 0 && IsFullScreenMode() ? 4 : 32;
    const LONG width = m_rcView.right - m_rcView.left, height = m_rcView.bottom - m_rcView.top;
    const bool left = point.x < margin && MayScroll(3);
    const bool right = margin >= width - point.x && MayScroll(1);
    const bool top = point.y < margin && MayScroll(0);
    const bool bottom = margin >= height - point.y && MayScroll(2);
    int direction = -1;
    if (top && left)
        direction = 7;
    else if (top && right)
        direction = 4;
    else if (bottom && left)
        direction = 6;
    else if (bottom && right)
        direction = 5;
    else if (top)
        direction = 0;
    else if (right)
        direction = 1;
    else if (bottom)
        direction = 2;
    else if (left)
        direction = 3;
    return direction < 0 ? kArrowCursor : set + direction;
}

BOOL CMainmapView::UpdateEdgeScrollCursor(POINT point, int set)
{
    if (!m_edgeScroll)
        return FALSE;
    const int cursor = GetEdgeScrollCursor(point, set);
    if (cursor == m_cursor)
        return FALSE;
    // The edge cursors are kept as the view's state; the platform shows its
    // own pointer throughout.
    m_cursor = cursor;
    // Once the scrolling stops, the next scroll waits again after its
    // first step, as it does after a press.
    if (cursor < kScrollCursors || cursor >= kScrollCursors + 8)
        m_repeatCount = 0;
    return TRUE;
}
