/*
 * Copies the visible part of a bitmap into the back buffer, limiting it to both the clip and the
 * bitmap's own area.
 */
#include "ui/dialog/BackgroundDIB.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CBackgroundDIB, CDIB)

void CBackgroundDIB::Draw(int x, int y, const RECT& clip)
{
    CMemDIB* target = GetBackBuffer();
    RECT dest;
    if (IsHidden() || !m_pMemDIB || !Destination(x, y, m_width, m_height, clip, target, &dest))
        return;
    // A drawable larger than its bitmap shows only what the bitmap has.
    const RECT& area = m_pMemDIB->GetArea();
    // Clipping moves the source as well: drawn at x = 100 with dest.left 130, copying starts 30
    // columns into the area.
    const int sx = static_cast<int>(area.left) + dest.left - x, sy = static_cast<int>(area.top) + dest.top - y;
    const int w = std::min<int>(dest.right - dest.left, area.right - sx);
    const int h = std::min<int>(dest.bottom - dest.top, area.bottom - sy);
    if (w <= 0 || h <= 0)
        return;
    m_pMemDIB->SetBlendMode(m_blendMode);
    m_pMemDIB->Transfer(target, dest.left, dest.top, w, h, sx, sy, m_transferParam);
}
