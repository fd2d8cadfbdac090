/*
 * Copies rectangles of registered pictures into 8-bit memory bitmaps. Lookup resolves a picture
 * number to its surface and cell, and the other functions treat a failed lookup as an unregistered
 * picture. Pixels and colour table travel separately: drawing moves pixels, and CopyPicturePalette
 * sets the bitmap's colours.
 */
#include "ui/dialog/PictureParts.h"

#include <algorithm>

CMemDIB* NewPartsBitmap(int width, int height)
{
    if (width < 1 || height < 1)
        return nullptr;
    auto* bitmap = new CMemDIB;
    if (!bitmap->Create(8, width, height, nullptr, true)) {
        delete bitmap;
        return nullptr;
    }
    bitmap->Fill(0);
    // The caller receives this one reference and gives it up with Release; before this point a
    // failed bitmap is simply deleted.
    bitmap->AddRef();
    return bitmap;
}

namespace {

CPictureSurface* Lookup(PictureId id, RECT* cell)
{
    const CFrameBuffer* registry = GetFrameBuffer();
    if (!registry || id == 0xFFFFFFFFu)
        return nullptr;
    CPictureSurface* surface = registry->LookupPicture(id, cell);
    return surface && surface->m_pixels ? surface : nullptr;
}

} // namespace

bool GetPictureSize(PictureId id, SIZE* size)
{
    RECT cell {};
    if (!Lookup(id, &cell))
        return false;
    if (size)
        *size = {cell.right - cell.left, cell.bottom - cell.top};
    return true;
}

bool DrawPicturePart(CMemDIB* bitmap, PictureId id, int x, int y, int width, int height, int sx, int sy)
{
    RECT cell {};
    CPictureSurface* surface = Lookup(id, &cell);
    if (!surface || !bitmap || !bitmap->GetPixels())
        return false;
    const int cellWidth = static_cast<int>(cell.right - cell.left);
    const int cellHeight = static_cast<int>(cell.bottom - cell.top);
    if (sx < 0 || sy < 0)
        return false;
    // A cell 24 wide with sx 4 has 20 left: a width of 8 takes 8, while 50 or a negative width
    // takes all 20. An offset beyond the cell makes this negative and ends at the emptiness check
    // below.
    int w = cellWidth - sx;
    int h = cellHeight - sy;
    if (width >= 0)
        w = std::min(w, width);
    if (height >= 0)
        h = std::min(h, height);
    // Clip to the bitmap.
    const RECT& area = bitmap->GetArea();
    int left = x, top = y;
    int srcX = static_cast<int>(cell.left) + sx, srcY = static_cast<int>(cell.top) + sy;
    if (left < area.left) {
        // What is cut from the target must also be skipped in the source, or the picture would
        // shift: x = -3 with w = 10 becomes left 0, w 7 and srcX 3 further on.
        const int cut = static_cast<int>(area.left) - left;
        w -= cut;
        srcX += cut;
        left = static_cast<int>(area.left);
    }
    if (top < area.top) {
        const int cut = static_cast<int>(area.top) - top;
        h -= cut;
        srcY += cut;
        top = static_cast<int>(area.top);
    }
    w = std::min(w, static_cast<int>(area.right) - left);
    h = std::min(h, static_cast<int>(area.bottom) - top);
    if (w <= 0 || h <= 0)
        return false;
    // The surface belongs to the registry, so its blend mode is put back after the copy; otherwise
    // 0 would stay for whatever draws from it next.
    const BlendMode saved = surface->m_blendMode;
    surface->m_blendMode = 0;
    const bool drawn = surface->DrawCell(bitmap, left, top, w, h, srcX, srcY);
    surface->m_blendMode = saved;
    return drawn;
}

bool TilePicturePart(CMemDIB* bitmap, PictureId id, int x, int y, int length, bool horizontal)
{
    SIZE size {};
    if (!GetPictureSize(id, &size))
        return false;
    // A cell without extent along the run would keep the loop below from advancing, hence the
    // check on the step.
    const int step = static_cast<int>(horizontal ? size.cx : size.cy);
    if (step <= 0)
        return false;
    for (int done = 0; done < length; done += step) {
        const int piece = std::min(step, length - done);
        if (horizontal)
            DrawPicturePart(bitmap, id, x + done, y, piece, -1);
        else
            DrawPicturePart(bitmap, id, x, y + done, -1, piece);
    }
    return true;
}

bool CopyPicturePalette(PictureId id, CMemDIB* bitmap)
{
    RECT cell {};
    CPictureSurface* surface = Lookup(id, &cell);
    if (!surface || !bitmap)
        return false;
    surface->CopyPaletteTo(bitmap);
    return true;
}
