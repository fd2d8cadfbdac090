/*
 * Draws a rectangle from one of three sources: a registered picture's surface, a memory bitmap or
 * a plain fill colour. The setters choose the source and record its size and cell. Draw clips that
 * size against the caller's clip and the back buffer, shifts the source point to match, and lets
 * DrawSource try the surface first and the bitmap second; the fill is used only when neither
 * exists. The back buffer is shared by all drawables and must be set before Draw can show
 * anything. DrawToDC goes to a device context instead and does not use it.
 */
#include "framework/draw/DIB.h"

#include <algorithm>

#include "platform/win32/Window.h"

IMPLEMENT_DYNCREATE(CDIB, CObject)

namespace {
CMemDIB* g_backBuffer = nullptr;
} // namespace

CMemDIB* GetBackBuffer()
{
    return g_backBuffer;
}

// Only the pointer is stored and no reference is taken, so the caller must keep the buffer alive
// while it is set.
void SetBackBuffer(CMemDIB* buffer)
{
    g_backBuffer = buffer;
}

CDIB::~CDIB()
{
    if (m_pictureId == kNoPicture && m_pMemDIB)
        m_pMemDIB->Release();
}

void CDIB::GetRect(RECT* rect) const
{
    if (rect)
        *rect = {0, 0, GetWidth(), GetHeight()};
}

void CDIB::GetVisibleRect(RECT* rect) const
{
    if (rect)
        *rect = {0, 0, GetWidth(), GetHeight()};
}

BOOL CDIB::GetPictureRect(RECT* rect) const
{
    if (m_pictureId == kNoPicture || !rect)
        return FALSE;
    const CFrameBuffer* registry = GetFrameBuffer();
    // An empty cell counts as a failure too, although rect has been written by then.
    if (!registry || !registry->GetPictureCellRect(m_pictureId, rect))
        return FALSE;
    return !IsRectEmpty(rect);
}

BOOL CDIB::HitTest(int x, int y) const
{
    if (IsHidden())
        return FALSE;
    RECT r;
    GetRect(&r);
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

BOOL CDIB::SetPicture(PictureId id)
{
    m_fillColour = 0xFFFFFFFFu;
    const CFrameBuffer* registry = GetFrameBuffer();
    RECT cell {0, 0, 0, 0};
    // When the lookup fails, the surface is already cleared and the fill colour reset, while the
    // size, cell and id keep their earlier values.
    m_pSurface = registry && id != kNoPicture ? registry->LookupPicture(id, &cell) : nullptr;
    if (!m_pSurface)
        return FALSE;
    m_rcCell = cell;
    m_width = static_cast<SHORT>(cell.right - cell.left);
    m_height = static_cast<SHORT>(cell.bottom - cell.top);
    m_pictureId = id;
    OnChanged();
    m_pSurface->m_blendMode = 0;
    return TRUE;
}

CPictureSurface* CDIB::AttachPicture(PictureId id)
{
    if (id == kNoPicture)
        return nullptr;
    // SetPicture resets the fill colour, so it is saved here and put back whether or not the
    // picture was found.
    const DWORD fill = m_fillColour;
    SetPicture(id);
    m_fillColour = fill;
    return m_pSurface;
}

// Takes over the caller's reference: none is added here, and the bitmap is released when another
// replaces it. Passing the bitmap already held does not release it. Null leaves a drawable of size
// 0 x 0.
BOOL CDIB::SetMemDIB(CMemDIB* bitmap)
{
    m_width = static_cast<SHORT>(bitmap ? bitmap->GetWidth() : 0);
    m_height = static_cast<SHORT>(bitmap ? bitmap->GetHeight() : 0);
    m_fillColour = 0xFFFFFFFFu;
    m_pictureId = kNoPicture;
    if (m_pMemDIB && m_pMemDIB != bitmap)
        m_pMemDIB->Release();
    m_pMemDIB = bitmap;
    m_rcCell = {0, 0, m_width, m_height};
    m_pSurface = nullptr;
    OnChanged();
    return TRUE;
}

BOOL CDIB::SetBlank(int width, int height, DWORD colour)
{
    m_width = static_cast<SHORT>(width);
    m_height = static_cast<SHORT>(height);
    m_fillColour = colour;
    m_pictureId = kNoPicture;
    OnChanged();
    return TRUE;
}

// Intersects the drawable with the clip and the target's area. At x = -10 with width 50 and a clip
// from 0 to 640, the result runs from 0 to 40. False means nothing is visible; out may hold an
// empty rectangle then.
bool CDIB::Destination(int x, int y, int width, int height, const RECT& clip, CMemDIB* target, RECT* out)
{
    if (!target || width <= 0 || height <= 0)
        return false;
    const RECT& area = target->GetArea();
    out->left = std::max({static_cast<LONG>(x), clip.left, area.left});
    out->top = std::max({static_cast<LONG>(y), clip.top, area.top});
    out->right = std::min({static_cast<LONG>(x + width), clip.right, area.right});
    out->bottom = std::min({static_cast<LONG>(y + height), clip.bottom, area.bottom});
    return out->left < out->right && out->top < out->bottom;
}

bool CDIB::DrawSource(CMemDIB* target, const RECT& dest, int sx, int sy, bool keyed, DWORD key)
{
    const int w = dest.right - dest.left, h = dest.bottom - dest.top;
    if (m_pSurface) {
        // The surface keeps whatever mode was set last, so this drawable's mode is set before each
        // draw.
        m_pSurface->m_blendMode = m_blendMode;
        if (keyed)
            m_pSurface->DrawCellKeyed(target, dest.left, dest.top, w, h, sx, sy);
        else
            m_pSurface->DrawCell(target, dest.left, dest.top, w, h, sx, sy);
        return true;
    }
    if (m_pMemDIB) {
        // The source rectangle must lie within the bitmap; a cell larger than
        // its bitmap draws only the part the bitmap has.
        const RECT& area = m_pMemDIB->GetArea();
        // With a bitmap 100 wide, a source start of 80 and a width of 50, only 20 columns are
        // drawn.
        const int cw = std::min<LONG>(w, area.right - sx), ch = std::min<LONG>(h, area.bottom - sy);
        if (sx >= area.left && sy >= area.top && cw > 0 && ch > 0) {
            m_pMemDIB->SetBlendMode(m_blendMode);
            m_pMemDIB->Transfer(target, dest.left, dest.top, cw, ch, sx, sy, keyed ? static_cast<int>(key) : -1);
        }
        // True means a source exists, even if no pixel was drawn, so that Draw does not paint the
        // fill colour in its place.
        return true;
    }
    return false;
}

void CDIB::Draw(int x, int y, const RECT& clip)
{
    CMemDIB* target = GetBackBuffer();
    RECT dest;
    if (IsHidden() || !Destination(x, y, m_width, m_height, clip, target, &dest))
        return;
    // What was cut off at the left or top is skipped in the source as well: drawn at x = -10 and
    // clipped to 0, the picture starts at its column 10.
    const int sx = m_rcCell.left + dest.left - x, sy = m_rcCell.top + dest.top - y;
    if (DrawSource(target, dest, sx, sy, false, 0))
        return;
    const int w = dest.right - dest.left, h = dest.bottom - dest.top;
    // All bits set is the value the picture and bitmap setters leave behind; it is painted as
    // white.
    const DWORD colour = m_fillColour == 0xFFFFFFFFu ? 0x00FFFFFFu : m_fillColour;
    const DecodedBlend mode = DecodeBlendMode(m_blendMode & ~BLEND_HIDDEN);
    // Without flags, or with alpha at level 255, the fill is opaque. Lower alpha levels blend,
    // higher ones draw the mesh, and other flags paint nothing.
    if (mode.flags == 0 || (mode.flags == BLEND_ALPHA && mode.level == 255))
        target->FillRect16(dest.left, dest.top, w, h, colour);
    else if (mode.flags == BLEND_ALPHA && mode.level < 255)
        target->BlendFillRect(dest.left, dest.top, w, h, colour, mode.level);
    else if (mode.flags == BLEND_ALPHA)
        target->MeshFillRect16(dest.left, dest.top, w, h, colour);
}

void CDIB::DrawToDC(HDC dc, int x, int y)
{
    if (m_pictureId == kNoPicture) {
        if (m_pMemDIB) {
            m_pMemDIB->DrawToDC(dc, x, y);
            return;
        }
        // A solid fill through a device context: a bitmap of the fill colour.
        CMemDIB fill;
        // An empty size or a failed allocation draws nothing.
        if (m_width > 0 && m_height > 0 && fill.Create(16, m_width, m_height, nullptr, true)) {
            fill.Fill(m_fillColour == 0xFFFFFFFFu ? 0x00FFFFFFu : m_fillColour);
            fill.DrawToDC(dc, x, y);
        }
        return;
    }
    CFrameBuffer* registry = GetFrameBuffer();
    // The picture is first copied into a temporary bitmap, because the bitmap class is what can
    // draw to a device context.
    CMemDIB sheet;
    if (registry && registry->CopyPictureToMemDIB(m_pictureId, &sheet, 0, 0, 0, 0))
        sheet.DrawToDC(dc, x, y);
}
