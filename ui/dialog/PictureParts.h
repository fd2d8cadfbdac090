// Pictures assembled once from parts of the picture registry: an 8-bit
// memory bitmap filled with 0 into which picture cells are copied (clipped
// to the bitmap), then given the colour table of a picture. The controls and
// plates of the dialog kit build their looks this way and draw the result as
// one sprite.
#pragma once

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/MemDIB.h"

// A new 8-bit bitmap of width x height, every pixel 0, counted once for the
// caller; null for a size below 1 or when memory runs out.
CMemDIB* NewPartsBitmap(int width, int height);

// The size of a registered picture's cell; false (size untouched) when the
// picture is not registered.
bool GetPictureSize(PictureId id, SIZE* size);

// Copies the picture's cell from (sx, sy) on, at most width x height of it
// (-1: all the cell has), into the bitmap at (x, y); what falls outside the
// bitmap or the cell is left out. False when the picture is not registered
// or nothing of it lands in the bitmap.
bool DrawPicturePart(
    CMemDIB* bitmap, PictureId id, int x, int y, int width = -1, int height = -1, int sx = 0, int sy = 0);

// Copies the picture's cell again and again along a length from (x, y) on,
// across (horizontal) or down (vertical), the last copy cut to what remains.
// False when the picture is not registered or has no extent along the length.
bool TilePicturePart(CMemDIB* bitmap, PictureId id, int x, int y, int length, bool horizontal);

// The picture's 256 colours into the bitmap's colour table; false when the
// picture is not registered.
bool CopyPicturePalette(PictureId id, CMemDIB* bitmap);
