/*
 * Measures and draws a window cut out of a sprite's picture cell. The setters refuse a window that
 * breaks their limits, but the clip fields are public and SetClipSize does not look at the origin,
 * so GetPictureRect and Draw check the whole window again through WindowInsidePicture. The origin
 * is checked against the current size, so set the size first.
 */
#include "ui/sprite/ClipSprite.h"

IMPLEMENT_DYNAMIC(CClipSprite, CSprite)

BOOL CClipSprite::SetClipSize(int width, int height)
{
    if (width < 0 || height < 0 || width > GetPictureWidth() || height > GetPictureHeight())
        return FALSE;
    m_clipWidth = width;
    m_clipHeight = height;
    return TRUE;
}

BOOL CClipSprite::SetClipOrigin(int x, int y)
{
    // The sums are made in 64 bits so that a huge x or y cannot overflow. With a picture 100 wide
    // and a window 40 wide, x may be 0 to 60.
    if (x < 0 || y < 0 || static_cast<long long>(x) + m_clipWidth > GetPictureWidth()
        || static_cast<long long>(y) + m_clipHeight > GetPictureHeight())
        return FALSE;
    m_clipX = x;
    m_clipY = y;
    return TRUE;
}

bool CClipSprite::WindowInsidePicture() const
{
    return m_clipX >= 0 && m_clipY >= 0 && m_clipWidth >= 0 && m_clipHeight >= 0
        && static_cast<long long>(m_clipX) + m_clipWidth <= GetPictureWidth()
        && static_cast<long long>(m_clipY) + m_clipHeight <= GetPictureHeight();
}

void CClipSprite::GetRect(RECT* rect) const
{
    if (rect)
        *rect = {0, 0, m_clipWidth, m_clipHeight};
}

BOOL CClipSprite::GetPictureRect(RECT* rect) const
{
    if (!rect || !WindowInsidePicture())
        return FALSE;
    rect->left = m_rcCell.left + m_clipX;
    rect->top = m_rcCell.top + m_clipY;
    rect->right = rect->left + m_clipWidth;
    rect->bottom = rect->top + m_clipHeight;
    return TRUE;
}

void CClipSprite::Draw(int x, int y, const RECT& clip)
{
    CMemDIB* target = GetBackBuffer();
    RECT dest;
    if (IsHidden() || !WindowInsidePicture() || !Destination(x, y, m_clipWidth, m_clipHeight, clip, target, &dest))
        return;
    // What clipping cut off at the left or top must be skipped in the source too. With a cell left
    // of 10, m_clipX 5, x 100 and dest.left 103, sx is 18.
    const int sx = m_rcCell.left + m_clipX + dest.left - x, sy = m_rcCell.top + m_clipY + dest.top - y;
    const int w = dest.right - dest.left, h = dest.bottom - dest.top;
    if (m_pSurface) {
        // A plain copy of the window, whatever the drawable's blend word.
        const BlendMode saved = m_pSurface->m_blendMode;
        m_pSurface->m_blendMode = 0;
        m_pSurface->DrawCell(target, dest.left, dest.top, w, h, sx, sy);
        // Put back so that later draws of this surface blend as before.
        m_pSurface->m_blendMode = saved;
    } else if (m_pMemDIB) {
        m_pMemDIB->SetBlendMode(m_blendMode);
        m_pMemDIB->Transfer(target, dest.left, dest.top, w, h, sx, sy, static_cast<int>(m_colourKey));
    }
}
