/*
 * Builds the ornamented dialog frame and paints it. Create composes the inner picture once, a
 * tiled background with mask pictures cut out of it, and keeps it as the sprite's bitmap. Draw
 * copies that bitmap to the back buffer and then lays the title plate, button strip, edges and
 * corner ornaments around it. The two methods share the client size, which selects the element
 * set, so Create has to succeed before Draw shows anything.
 */
#include "ui/dialog/DialogDIB.h"

#include <algorithm>

#include "ui/SquarePos.h"
#include "ui/dialog/PartsBitmapBuilder.h"

IMPLEMENT_DYNCREATE(CDialogDIB, CSprite)

const CDialogDIB::Elements CDialogDIB::kElements[2] = {
    {209, 210, 211, 231, 232, 233, 234, 225, 224, 223, 226, 183, 184, 201, 202, 203, 204, -144, -74, 148, 168, -160,
        152, -160, {-42, 20}},
    {213, 214, 215, 235, 236, 237, 238, 229, 228, 227, 230, 183, 184, 205, 206, 207, 208, -120, -58, 60, 72, -84, 76,
        -80, {-26, 21}},
};

// One short side is enough for the small frame: 500 x 300 answers 1, while exactly 416 x 312
// answers 0.
int GetDialogFrameSizeClass(int width, int height)
{
    return width < 416 || height < 312 ? 1 : 0;
}

void GetDialogFrameButtonOffset(POINT* point, int sizeClass)
{
    if (point)
        *point = CDialogDIB::kElements[sizeClass == 0 ? 0 : 1].buttonOffset;
}

void CopyRectCentred(RECT* target, const RECT& source)
{
    // The target is overwritten before the source is read again for the alignment, so the two must
    // be different rectangles.
    if (!target)
        return;
    *target = {0, 0, source.right - source.left, source.bottom - source.top};
    AlignRect(*target, source, kAlignCenter);
}

namespace {

// Sets every pixel of the bitmap under a non-zero pixel of the mask picture,
// placed at (x, y), to 0; the mask is cut to the bitmap.
void ClearUnderMaskPicture(CMemDIB* bitmap, PictureId mask, int x, int y)
{
    const CFrameBuffer* registry = GetFrameBuffer();
    RECT cell {};
    CPictureSurface* surface = registry ? registry->LookupPicture(mask, &cell) : nullptr;
    // Without the registry, the picture or its pixels, the bitmap simply stays uncut.
    if (!surface || !surface->m_pixels)
        return;
    const RECT& area = bitmap->GetArea();
    const int w = static_cast<int>(cell.right - cell.left), h = static_cast<int>(cell.bottom - cell.top);
    const int left = std::max<int>(x, area.left), top = std::max<int>(y, area.top);
    const int right = std::min<int>(x + w, area.right), bottom = std::min<int>(y + h, area.bottom);
    if (left >= right || top >= bottom)
        return;
    // The source start moves by as much as was cut off at the left and top. A mask placed at x =
    // -16 on an area starting at 0 gives left = 0 and left - x = 16, so reading begins 16 pixels
    // into the mask's cell.
    surface->ClearUnderMask(bitmap, left, top, right - left, bottom - top, static_cast<int>(cell.left) + left - x,
        static_cast<int>(cell.top) + top - y);
}

// Rounds up, so that repeated pieces cover at least the requested run: 100 in steps of 32 gives
// 131 / 32 = 4. A step of 0, as from a picture without a size, gives no pieces instead of a
// division by zero.
int CeilDiv(int value, int step)
{
    return value <= 0 || step <= 0 ? 0 : (value + step - 1) / step;
}

} // namespace

void CDialogDIB::Create(int width, int height, int titleWidth, int stripWidth, int style)
{
    // The old bitmap goes first, so a failure further down leaves no bitmap and Draw then paints
    // nothing.
    if (m_pMemDIB) {
        m_pMemDIB->Release();
        m_pMemDIB = nullptr;
    }
    // The stored size is 16 bits wide. Draw picks its elements from the stored values and Create
    // from the arguments, so the size has to fit a SHORT for both to agree.
    m_width = static_cast<SHORT>(width);
    m_height = static_cast<SHORT>(height);
    m_titleWidth = titleWidth;
    m_stripWidth = stripWidth;
    const Elements& e = kElements[GetDialogFrameSizeClass(width, height)];
    // A client area of 400 x 300 gives an inner picture of 464 x 428.
    const int dw = width + kInnerExtraWidth, dh = height + kInnerExtraHeight;
    if (dw < 1 || dh < 1)
        return;
    auto* inner = new CMemDIB;
    if (!inner->Create(16, dw, dh, nullptr, true)) {
        delete inner;
        return;
    }
    // The fill with 0 is what remains where no background picture is found.
    inner->Fill(0);
    // This reference is the one given back by the Release at the top of a later Create.
    inner->AddRef();
    const CFrameBuffer* registry = GetFrameBuffer();
    RECT cell {};
    if (CPictureSurface* background
        = registry ? registry->LookupPicture(kBackgroundPicture + static_cast<PictureId>(style), &cell) : nullptr) {
        // The surface comes from the shared registry, so its blend mode is changed for the tiling
        // and put back afterwards.
        const BlendMode saved = background->m_blendMode;
        background->m_blendMode = 0;
        const RECT all {0, 0, dw, dh};
        inner->TilePicture(background, all, all);
        background->m_blendMode = saved;
    }
    // The masks cut the top left, top right and bottom left. As the inner picture is 64 wider and
    // 128 higher than the client area, width - 80 lies 144 pixels before its right end and height
    // - 32 lies 160 above its bottom.
    ClearUnderMaskPicture(inner, e.maskA, 0, 0);
    ClearUnderMaskPicture(inner, e.maskB, width - 80, 0);
    ClearUnderMaskPicture(inner, e.maskC, 0, height - 32);
    // The drawable keeps the client size; the bitmap is the larger inner picture.
    m_pMemDIB = inner;
    m_pictureId = kNoPicture;
    m_pSurface = nullptr;
    m_fillColour = 0xFFFFFFFFu;
    m_rcCell = {0, 0, dw, dh};
    OnChanged();
}

void CDialogDIB::Draw(int x, int y, const RECT& clip)
{
    CMemDIB* target = GetBackBuffer();
    if (IsHidden() || !m_pMemDIB || !target)
        return;
    const Elements& e = kElements[GetSizeClass()];
    const int dw = m_width + kInnerExtraWidth, dh = m_height + kInnerExtraHeight;
    const int innerX = x - kInnerLeft, innerY = y - kInnerTop;
    RECT dest;
    // If clipping leaves nothing of the inner picture, the ornaments are still tried, because they
    // reach beyond it.
    if (Destination(innerX, innerY, dw, dh, clip, target, &dest))
        DrawSource(target, dest, dest.left - innerX, dest.top - innerY, true, m_colourKey);

    auto draw = [&clip](PictureId id, int px, int py) { return DrawPictureAt(id, px, py, clip, kElementBlend); };
    auto size = [](PictureId id) { return PictureSizeOr0(id); };

    // The title plate and the top edge after it.
    const int titleY = y - 72;
    int tx = x - 24;
    // Pieces are chained by the width that the draw answers, so the title run ends on a whole
    // middle piece and may be wider than m_titleWidth.
    tx += static_cast<int>(draw(e.titleLeft, tx, titleY).cx);
    const int middleWidth = static_cast<int>(size(e.titleMiddle).cx);
    for (int i = CeilDiv(m_titleWidth, middleWidth); i > 0; --i)
        tx += static_cast<int>(draw(e.titleMiddle, tx, titleY).cx);
    tx += static_cast<int>(draw(e.titleRight, tx, titleY).cx);
    const int topEdgeWidth = static_cast<int>(size(e.topEdge).cx);
    // In the large frame this limit equals x + dw - 176, where the top right corner ornament
    // starts; that ornament is painted later, over the overrun. The width test prevents an endless
    // loop.
    for (; topEdgeWidth > 0 && tx < innerX + dw + e.topEdgeEnd; tx += topEdgeWidth)
        draw(e.topEdge, tx, titleY);

    // The button strip from its right end leftward, then the bottom edge.
    const int yb = innerY + dh - 48;
    const int stripX = innerX + dw + e.stripRightX;
    draw(e.stripRight, stripX, yb);
    int sx = stripX;
    const int stripMiddleWidth = static_cast<int>(size(e.stripMiddle).cx);
    // Positions are left ends, so going leftward the width is subtracted before drawing.
    for (int i = CeilDiv(m_stripWidth, stripMiddleWidth); i > 0; --i) {
        sx -= stripMiddleWidth;
        draw(e.stripMiddle, sx, yb);
    }
    sx -= static_cast<int>(size(e.stripLeft).cx);
    draw(e.stripLeft, sx, yb);
    const int bottomEdgeWidth = static_cast<int>(size(e.bottomEdge).cx);
    // A wider strip moves sx left and so shortens the bottom edge.
    for (int bx = sx - 8; bottomEdgeWidth > 0 && bx > innerX + e.bottomEdgeLimit; bx -= bottomEdgeWidth)
        draw(e.bottomEdge, bx, yb + 40);

    // The side edges.
    const int leftEdgeHeight = static_cast<int>(size(e.leftEdge).cy);
    // For a large frame 400 high, dh is 528, so pieces start from 148 up to, but not including,
    // 368 below the inner top.
    for (int ly = innerY + e.leftEdgeStart; leftEdgeHeight > 0 && ly < innerY + dh + e.leftEdgeEnd;
         ly += leftEdgeHeight)
        draw(e.leftEdge, x - 36, ly);
    const int rightEdgeHeight = static_cast<int>(size(e.rightEdge).cy);
    for (int ry = innerY + e.rightEdgeStart; rightEdgeHeight > 0 && ry < innerY + dh + e.rightEdgeEnd;
         ry += rightEdgeHeight)
        draw(e.rightEdge, x - 39 + dw, ry);

    // The corners come last so that they lie over the ends of the edge runs.
    draw(e.cornerTopLeft, x - 62, y - 79);
    draw(e.cornerTopRight, x + dw - 176, y - 80);
    draw(e.cornerBottomLeft, x - 64, y + dh - 224);
    draw(e.cornerBottomRight, x + dw - 88, y + dh - 224);
}
