/*
 * Draws pictures and cells of pictures into the back buffer, and answers hit tests by comparing a
 * source pixel with the colour key. Both paths start from the current frame: a phased sprite turns
 * the frame number into a row and column of one sheet, while the multi-picture kind swaps the
 * surface it draws from. Row and column counts must be set after the picture's size is known,
 * because the cell size is divided out of it. The factories at the end hand out drawables with a
 * count of 1, which a single CSprite::Release brings to 0.
 */
#include "framework/draw/Sprite.h"

IMPLEMENT_DYNCREATE(CSprite, CDIB)
IMPLEMENT_DYNCREATE(CPhasedSprite, CSprite)
IMPLEMENT_DYNCREATE(CPhasedSprite2, CSprite)
IMPLEMENT_DYNAMIC(CButtonSprite, CSprite)
IMPLEMENT_DYNAMIC(CStaticLink, CButtonSprite)

namespace {

// A pixel in the colour key's form: indexes and 16-bit values whole, 24-bit
// pixels as 0x80000000 | first byte << 16 | second << 8 | third, 4-bit the
// low nibble for odd x. Other depths read as -1.
DWORD PixelValue(const BYTE* row, int x, int bits)
{
    switch (bits) {
    case 4: {
        const BYTE b = row[x / 2];
        return (x & 1) ? (b & 0x0Fu) : (b >> 4);
    }
    case 8:
        return row[x];
    case 16:
        return static_cast<DWORD>(row[2 * x] | (row[2 * x + 1] << 8));
    case 24: {
        const BYTE* p = row + 3 * x;
        // Bytes 0x10, 0x20, 0x30 read as 0x80102030, so a 24-bit key must carry the top bit as
        // well or it matches no pixel.
        return 0x80000000u | (static_cast<DWORD>(p[0]) << 16) | (static_cast<DWORD>(p[1]) << 8) | p[2];
    }
    default:
        return 0xFFFFFFFFu;
    }
}

} // namespace

LONG CSprite::Release(CDIB* drawable)
{
    if (!drawable)
        return -1;
    if (drawable->m_refCount <= 0)
        return drawable->m_refCount - 1;
    const LONG count = --drawable->m_refCount;
    if (count == 0)
        delete drawable;
    return count;
}

void CSprite::Draw(int x, int y, const RECT& clip)
{
    CMemDIB* target = GetBackBuffer();
    RECT dest;
    if (IsHidden() || !Destination(x, y, m_width, m_height, clip, target, &dest))
        return;
    // The source start moves by whatever clipping cut off: with x = -5 and dest.left = 0 the copy
    // begins 5 columns into the cell.
    DrawSource(target, dest, m_rcCell.left + dest.left - x, m_rcCell.top + dest.top - y, true, m_colourKey);
}

bool CSprite::ReadPixel(int x, int y, DWORD* value) const
{
    if (x < 0 || y < 0)
        return false;
    // The sheet takes precedence; the own bitmap is read only when no surface is bound.
    if (m_pSurface) {
        const CPictureSurface& s = *m_pSurface;
        if (!s.m_pixels || x >= s.m_width || y >= s.m_height)
            return false;
        const int bits = s.BitCount();
        *value = PixelValue(s.m_pixels + static_cast<long>(y) * s.m_stride, x, bits);
        return true;
    }
    if (m_pMemDIB) {
        const BYTE* row = m_pMemDIB->PixelAddress(m_pMemDIB->GetArea().left, y);
        if (!row || x >= m_pMemDIB->GetArea().right - m_pMemDIB->GetArea().left)
            return false;
        *value = PixelValue(row, x, m_pMemDIB->GetBitCount());
        return true;
    }
    return false;
}

BOOL CSprite::PixelHitTest(int x, int y) const
{
    RECT r;
    // The virtual GetPictureRect narrows the test to the current cell in phased sprites, so x and
    // y stay relative to what is shown.
    if (IsHidden() || !GetPictureRect(&r))
        return FALSE;
    if (x < 0 || x > r.right - r.left - 1 || y < 0 || y > r.bottom - r.top - 1)
        return FALSE;
    if (m_bRectHit)
        return TRUE;
    DWORD pixel = 0;
    if (!ReadPixel(r.left + x, r.top + y, &pixel))
        return FALSE;
    return pixel != m_colourKey;
}

BOOL CSprite::HitTest(int x, int y) const
{
    return PixelHitTest(x, y);
}

// Phased sprite ---------------------------------------------------------------

BOOL CPhasedSprite::SetRowCount(int rows)
{
    // More rows than pixel lines would give a cell height of 0, so such a count is refused and the
    // old division stays.
    if (rows <= 0 || m_height / rows <= 0)
        return FALSE;
    m_rows = static_cast<SHORT>(rows);
    // The division rounds down: a height of 100 in 3 rows gives cells of 33 lines and leaves the
    // last line unused.
    m_cellHeight = static_cast<SHORT>(m_height / rows);
    // Going back to the first row keeps m_row below the new count.
    m_row = 0;
    return TRUE;
}

BOOL CPhasedSprite::SetColumnCount(int columns)
{
    if (columns <= 0 || m_width / columns <= 0)
        return FALSE;
    m_columns = static_cast<SHORT>(columns);
    m_cellWidth = static_cast<SHORT>(m_width / columns);
    m_column = 0;
    return TRUE;
}

BOOL CPhasedSprite::SetRow(int row)
{
    if (row < 0 || row >= m_rows)
        return FALSE;
    m_row = static_cast<SHORT>(row);
    return TRUE;
}

BOOL CPhasedSprite::SetColumn(int column)
{
    if (column < 0 || column >= m_columns)
        return FALSE;
    m_column = static_cast<SHORT>(column);
    return TRUE;
}

void CPhasedSprite::GetRect(RECT* rect) const
{
    if (rect)
        *rect = {0, 0, m_cellWidth, m_cellHeight};
}

int CPhasedSprite::SetFrame(int n)
{
    // -1 steps to the next frame and wraps from the last to 0.
    if (n == -1) {
        n = GetFrame() + 1;
        if (n >= GetFrameCount())
            n = 0;
    }
    if (m_columns <= 0 || n < 0)
        return kNoFrame;
    // With 3 rows of 4 columns, frame 6 is row 1, column 2. Frame 12 gives row 3, which SetRow
    // refuses before anything has changed. A single column needs no SetColumn, since
    // SetColumnCount has already put m_column at 0.
    if (SetRow(n / m_columns) && (m_columns == 1 || SetColumn(n % m_columns)))
        return n;
    return kNoFrame;
}

BOOL CPhasedSprite::GetPictureRect(RECT* rect) const
{
    if (!CSprite::GetPictureRect(rect))
        return FALSE;
    // The base answers the whole picture's rectangle; it is moved to the current cell and cut to
    // the cell's size.
    rect->left += m_column * m_cellWidth;
    rect->top += m_row * m_cellHeight;
    rect->right = rect->left + m_cellWidth;
    rect->bottom = rect->top + m_cellHeight;
    return TRUE;
}

void CPhasedSprite::Draw(int x, int y, const RECT& clip)
{
    CMemDIB* target = GetBackBuffer();
    RECT dest;
    if (IsHidden() || !Destination(x, y, m_cellWidth, m_cellHeight, clip, target, &dest))
        return;
    const int sx = m_column * m_cellWidth + m_rcCell.left + dest.left - x;
    const int sy = m_row * m_cellHeight + m_rcCell.top + dest.top - y;
    DrawSource(target, dest, sx, sy, true, m_colourKey);
}

// Phased sprite over several pictures ------------------------------------------

BOOL CPhasedSprite2::SetFrames(int count, const PictureId* ids)
{
    // The first picture is bound before any frame data changes, so a failure leaves the old frame
    // list in place.
    if (count <= 0 || !ids || !SetPicture(ids[0]))
        return FALSE;
    m_frameCount = static_cast<SHORT>(count);
    m_frameIds.assign(ids, ids + count);
    m_frame = 0;
    return TRUE;
}

int CPhasedSprite2::SetFrame(int n)
{
    if (n == -1) {
        n = m_frame + 1;
        if (n >= m_frameCount)
            n = 0;
    } else if (n < 0 || n >= m_frameCount) {
        return kNoFrame;
    }
    m_frame = static_cast<SHORT>(n);
    // Without an id list, as before SetFrames, only the frame number changes. Otherwise the
    // surface is replaced directly rather than through SetPicture, so m_width and m_height remain
    // those of the first picture.
    if (static_cast<size_t>(n) < m_frameIds.size()) {
        m_pictureId = m_frameIds[static_cast<size_t>(n)];
        const CFrameBuffer* registry = GetFrameBuffer();
        m_pSurface = m_pictureId == kNoPicture || !registry ? nullptr : registry->GetPictureSurface(m_pictureId);
    }
    return m_frame;
}

// Button sprite -------------------------------------------------------------

int CButtonSprite::SetState(int state)
{
    const int previous = m_state;
    m_state = state;
    return previous;
}

int CButtonSprite::SetFrame(int n)
{
    // -1 moves on from the current state, and 15 wraps to 0.
    if (n == -1) {
        n = m_state + 1;
        if (n >= 16)
            n = 0;
    }
    // Going through the virtual SetState lets a derived button act on the change; the answer is
    // whatever m_state holds afterwards.
    SetState(n);
    return m_state;
}

BOOL CButtonSprite::HitTest(int x, int y) const
{
    RECT r;
    GetRect(&r);
    // No pixel is read here, and the right and bottom edges count as inside.
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

void CStaticLink::Setup(LPCSTR text, int width, int height)
{
    m_width = static_cast<SHORT>(width);
    m_height = static_cast<SHORT>(height);
    // Null text keeps the previous link while the size still changes.
    if (text)
        m_strLink = text;
}

// Factories -----------------------------------------------------------------

CDIB* NewPictureDrawable(PictureId id)
{
    CDIB* drawable = new CDIB;
    drawable->SetPicture(id);
    drawable->m_refCount = 1;
    return drawable;
}

CDIB* NewPictureCopyDrawable(PictureId id)
{
    CFrameBuffer* registry = GetFrameBuffer();
    if (!registry)
        return nullptr;
    CMemDIB* copy = new CMemDIB;
    // Nobody has taken a reference yet, so a failed copy is deleted directly.
    if (!registry->CopyPictureToMemDIB(id, copy, 0, 0, 0, 0) || !copy->GetPixels()) {
        delete copy;
        return nullptr;
    }
    // The bitmap is counted before the drawable receives it, the same order as in
    // CTextBase::SetText.
    copy->AddRef();
    CDIB* drawable = new CDIB;
    drawable->SetMemDIB(copy);
    drawable->m_refCount = 1;
    return drawable;
}
