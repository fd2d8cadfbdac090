/*
 * Composes one bitmap from pieces of registered pictures and passes it to a sprite. Part and Tile
 * copy the pixels and note the last picture found; the finishing calls go through HandOver, which
 * applies that picture's colours and gives the bitmap away. A builder therefore finishes once, and
 * later calls find no bitmap and do nothing.
 */
#include "ui/dialog/PartsBitmapBuilder.h"

#include <algorithm>

#include "ui/dialog/PictureParts.h"

bool RectMeetsClip(int x, int y, int width, int height, const RECT& clip)
{
    // Rectangles that only touch at an edge do not meet: x + width equal to clip.left is outside.
    return width > 0 && height > 0 && x < clip.right && y < clip.bottom && x + width > clip.left
        && y + height > clip.top;
}

SIZE PictureSizeOr0(PictureId id)
{
    SIZE size {0, 0};
    if (id == kNoPicture || !GetPictureSize(id, &size))
        return {0, 0};
    return size;
}

SIZE DrawPictureAt(PictureId id, int x, int y, const RECT& clip, BlendMode blend)
{
    CSprite element;
    if (id == kNoPicture || !element.SetPicture(id))
        return {0, 0};
    element.m_blendMode = blend;
    element.Draw(x, y, clip);
    return {element.GetWidth(), element.GetHeight()};
}

CPartsBitmapBuilder::CPartsBitmapBuilder(int width, int height)
    : m_bitmap(NewPartsBitmap(width, height))
    , m_width(width)
    , m_height(height)
{
}

CPartsBitmapBuilder::~CPartsBitmapBuilder()
{
    if (m_bitmap)
        m_bitmap->Release();
}

void CPartsBitmapBuilder::Part(PictureId id, int x, int y, int width, int height, int sx, int sy)
{
    if (!m_bitmap || id == kNoPicture || width == 0 || height == 0 || width < -1 || height < -1)
        return;
    SIZE size {};
    if (!GetPictureSize(id, &size))
        return;
    // Noted before the copy and whatever its result, so a registered picture clipped away entirely
    // still decides the final colours.
    m_lastUsed = id;
    DrawPicturePart(m_bitmap, id, x, y, width, height, sx, sy);
}

void CPartsBitmapBuilder::Tile(PictureId id, int x, int y, int length, bool horizontal, int sx, int sy, int breadth)
{
    if (!m_bitmap || id == kNoPicture)
        return;
    const SIZE size = PictureSizeOr0(id);
    // The step is what remains of the cell after the offset: a cell 24 wide with sx 4 steps by 20,
    // so a length of 50 takes pieces of 20, 20 and 10.
    const int step = static_cast<int>(horizontal ? size.cx - sx : size.cy - sy);
    if (step <= 0)
        return;
    for (int done = 0; done < length; done += step) {
        const int piece = std::min(step, length - done);
        if (horizontal)
            Part(id, x + done, y, piece, breadth, sx, sy);
        else
            Part(id, x, y + done, breadth, piece, sx, sy);
    }
}

bool CPartsBitmapBuilder::HandOver(CSprite& sprite, BlendMode blend)
{
    if (!m_bitmap)
        return false;
    // The colours must go in while m_bitmap is still set, as it is cleared below to keep the
    // destructor from releasing the sprite's reference.
    if (m_lastUsed != kNoPicture)
        CopyPicturePalette(m_lastUsed, m_bitmap);
    sprite.SetMemDIB(m_bitmap); // takes the builder's reference
    m_bitmap = nullptr;
    sprite.m_blendMode = blend;
    return true;
}

std::unique_ptr<CSprite> CPartsBitmapBuilder::Finish(BlendMode blend)
{
    auto sprite = std::make_unique<CSprite>();
    return HandOver(*sprite, blend) ? std::move(sprite) : nullptr;
}

std::unique_ptr<CPhasedSprite> CPartsBitmapBuilder::FinishPhased(BlendMode blend, int rows, int columns)
{
    auto phased = std::make_unique<CPhasedSprite>();
    if (!HandOver(*phased, blend))
        return nullptr;
    phased->SetRowCount(rows);
    phased->SetColumnCount(columns);
    return phased;
}
