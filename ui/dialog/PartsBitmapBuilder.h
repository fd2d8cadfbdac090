// Assembles a plate's look once: an 8-bit bitmap filled with 0 (transparent)
// into which cells of registered pictures are copied and tiled, given at the
// end the colour table of the last picture that was used, and wrapped in a
// sprite that draws the whole result in one go. Parts that are not
// registered are skipped; the rest of the picture is still built.
#pragma once

#include <memory>

#include "framework/draw/Sprite.h"

// True when the rectangle of width x height at (x, y) meets the clip.
bool RectMeetsClip(int x, int y, int width, int height, const RECT& clip);

// The size of a registered picture's cell; 0 x 0 when it is not registered.
SIZE PictureSizeOr0(PictureId id);

// Draws a registered picture's cell keyed (index 0 transparent) with the
// blend word at (x, y) of the back buffer, within clip, through a passing
// sprite: how frames are drawn from their elements. Answers the cell's size,
// 0 x 0 (nothing drawn) when the picture is not registered.
SIZE DrawPictureAt(PictureId id, int x, int y, const RECT& clip, BlendMode blend);

class CPartsBitmapBuilder {
public:
    // An empty builder for a size below 1 (every call then does nothing and
    // Finish answers null).
    CPartsBitmapBuilder(int width, int height);
    ~CPartsBitmapBuilder();
    CPartsBitmapBuilder(const CPartsBitmapBuilder&) = delete;
    CPartsBitmapBuilder& operator=(const CPartsBitmapBuilder&) = delete;

    bool IsBuilding() const { return m_bitmap != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The cell from (sx, sy) on, at most width x height of it (-1: all it
    // has; any other negative: nothing), at (x, y).
    void Part(PictureId id, int x, int y, int width = -1, int height = -1, int sx = 0, int sy = 0);
    // Whole copies of the cell's part from (sx, sy) on, side by side along a
    // length from (x, y) (across, or down when not horizontal), the last one
    // cut to what remains; across the length at most `breadth` of it (-1: all).
    void Tile(PictureId id, int x, int y, int length, bool horizontal, int sx = 0, int sy = 0, int breadth = -1);

    // The colours of the last picture used, then a new sprite over the bitmap
    // with the blend word. The caller owns the sprite; null when nothing is
    // being built.
    std::unique_ptr<CSprite> Finish(BlendMode blend);
    // The same into a sprite of the caller's; false when nothing is being built.
    bool FinishInto(CSprite& sprite, BlendMode blend) { return HandOver(sprite, blend); }
    // The same as a phased sprite of rows x columns cells.
    std::unique_ptr<CPhasedSprite> FinishPhased(BlendMode blend, int rows, int columns);

private:
    // Gives the bitmap, with the colours of the last picture used, to the sprite.
    bool HandOver(CSprite& sprite, BlendMode blend);

    CMemDIB* m_bitmap = nullptr; // one reference while building
    int m_width = 0;
    int m_height = 0;
    PictureId m_lastUsed = kNoPicture;
};
