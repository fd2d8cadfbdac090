// Map pixels: the one coordinate space of the whole map picture that map
// drawing, scrolling and clicking share. Every square is a diamond in a box
// 64 pixels wide and 32 high; +1 in x moves it 32 right and 16 down, +1 in y
// 32 left and 16 down, and square (0, 0) is the top corner of the map.
//
// The conversions read the world's map size (world/records/MapGeometry.h).
// All divisions truncate toward zero.
#pragma once

#include "platform/win32/Types.h"
#include "ui/SquarePos.h"

class CSquareData;

// The top-left of the square's box: ((W + x - y) x 32 - 32, (x + y) x 16).
POINT MapSquareToPixel(int x, int y);
// The centre of the square's box: ((W + x - y) x 32, (x + y) x 16 + 16).
POINT MapSquareCenterToPixel(int x, int y);

// The size of the whole map picture: (W + H) x 32 by (W + H) x 16.
SIZE GetMapPixelSize();
// Where that picture lies: from the left corner's box, (W - H) x 32 (left of
// 0 on a map taller than wide), to the right corner's, 2 x W x 32, and from
// 0 to (W + H) x 16 down. Only a square map starts at x = 0.
RECT GetMapPixelRect();

// The square under a map pixel, the map taken flat; may lie off the map.
CSquarePos MapPixelToSquare(int px, int py);
// The square whose raised diamond (elevation and corner lifts) shows the
// pixel; may lie off the map.
CSquarePos PickSquareAtMapPixel(int px, int py);

// The square position (x, y).
inline CSquarePos SquarePosFromXY(int x, int y)
{
    return CSquarePos(x, y);
}

// 0 <= x < W and 0 <= y < H of the world's map.
bool IsSquareOnMap(int x, int y);
// The world's square at (x, y), null off the map.
CSquareData* GetMapSquare(int x, int y);

// Whether some pixel of the rectangle (right and bottom exclusive) picks the
// square on the flat map.
bool SquareMeetsMapRect(int x, int y, const RECT& rect);

// Calls visit(x, y) for every on-map square that some pixel of the map-pixel
// rectangle picks on the flat map, each once: row by row from the top, each
// row from left to right in a zigzag.
// The first square of the walk: the flat pick of the rectangle's top-left,
// taken at or below row 0 (no square lies higher) and, left of column 0,
// shifted right by whole squares so that the pick's truncation toward zero
// cannot move it past the corner.
CSquarePos MapRectWalkStart(const RECT& rect);

template <class Visit> void ForEachSquareInMapRect(const RECT& rect, Visit visit)
{
    const LONG top = rect.top > 0 ? rect.top : 0;
    const LONG across = (rect.right - rect.left) / 64;
    if (rect.bottom <= top || across < -1)
        return;
    const CSquarePos start = MapRectWalkStart(rect);
    const LONG rows = (rect.bottom - top) / 32 + 2;
    for (LONG i = 0; i <= rows; ++i) {
        int x = start.x + i;
        int y = start.y + i;
        for (LONG n = 0; n < across + 3; ++n) {
            if (IsSquareOnMap(x, y) && SquareMeetsMapRect(x, y, rect))
                visit(x, y);
            ++x;
            if (IsSquareOnMap(x, y) && SquareMeetsMapRect(x, y, rect))
                visit(x, y);
            --y;
        }
    }
}
