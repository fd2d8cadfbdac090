#include "map/ground/MapGrid.h"

#include <algorithm>

#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

// The flat pick reads the map width where the projection does: the two then
// invert each other on maps of any shape (with the height in its place the
// pick would miss every square of a map whose sides differ).

POINT MapSquareToPixel(int x, int y)
{
    return POINT {(GetMapWidth() + x - y) * 32 - 32, (x + y) * 16};
}

POINT MapSquareCenterToPixel(int x, int y)
{
    const POINT p = MapSquareToPixel(x, y);
    return POINT {p.x + 32, p.y + 16};
}

SIZE GetMapPixelSize()
{
    const LONG sum = GetMapWidth() + GetMapHeight();
    return SIZE {sum * 32, sum * 16};
}

RECT GetMapPixelRect()
{
    const LONG w = GetMapWidth(), h = GetMapHeight();
    return RECT {(w - h) * 32, 0, 2 * w * 32, (w + h) * 16};
}

CSquarePos MapPixelToSquare(int px, int py)
{
    const int width = GetMapWidth();
    int cx = px / 32, cy = py / 16;
    const int rx = px % 32, ry = py % 16;
    if ((cx + cy) % 2 == width % 2) {
        if ((rx + 2 * ry) * 16 > 512) {
            ++cx;
            ++cy;
        }
    } else if ((rx - 2 * ry) * 16 > 0) {
        ++cx;
    } else {
        ++cy;
    }
    const int t = cy >= 0 ? cy - 2 : cy - 1;
    const int u = cx - width;
    return CSquarePos((t + u) / 2, (t - u) / 2);
}

CSquarePos MapRectWalkStart(const RECT& rect)
{
    const int top = rect.top > 0 ? static_cast<int>(rect.top) : 0;
    const int shift = rect.left < 0 ? static_cast<int>((-rect.left + 63) / 64) : 0;
    const CSquarePos s = MapPixelToSquare(static_cast<int>(rect.left) + 64 * shift, top);
    return CSquarePos(s.x - shift - 1, s.y + shift);
}

bool IsSquareOnMap(int x, int y)
{
    return x >= 0 && y >= 0 && x < GetMapWidth() && y < GetMapHeight();
}

CSquareData* GetMapSquare(int x, int y)
{
    return IsSquareOnMap(x, y) ? GetSquareAtXY(x, y) : nullptr;
}

CSquarePos PickSquareAtMapPixel(int px, int py)
{
    const CSquarePos flat = MapPixelToSquare(px, py);
    CSquarePos s = flat;
    bool tested = false;
    for (int pass = 0; pass < 6; ++pass) {
        const POINT corner = MapSquareToPixel(s.x, s.y);
        const int d = px - corner.x;
        const CSquareData* square = GetMapSquare(s.x, s.y);
        if (!square) {
            if (d < 32)
                ++s.y;
            else
                ++s.x;
            continue;
        }
        tested = true;
        const int lift = square->GetSlopeMask();
        const int cornerTop = (lift & 1) ? -10 : 0;
        const int cornerBottom = (lift & 2) ? 22 : 32;
        const int cornerLeft = (lift & 4) ? 6 : 16;
        const int cornerRight = (lift & 8) ? 6 : 16;
        int top, bottom;
        if (d < 32) {
            top = cornerTop + ((cornerLeft - cornerTop) * (32 - d) * 2) / 64;
            bottom = cornerLeft + ((cornerBottom - cornerLeft) * d * 2) / 64;
        } else {
            top = cornerTop + ((cornerRight - cornerTop) * (d - 32) * 2) / 64;
            bottom = cornerRight + ((cornerBottom - cornerRight) * (64 - d) * 2) / 64;
        }
        const int base = corner.y - 10 * square->GetHeight() + 10;
        if (py < top + base) {
            if (d <= 32)
                --s.x;
            if (d >= 32)
                --s.y;
        } else if (py < bottom + base) {
            return s;
        } else {
            if (d >= 32)
                ++s.x;
            if (d <= 32)
                ++s.y;
        }
    }
    return tested ? s : flat;
}

// The flat pick gives square (x, y) the diamond around the pixel
// ((W + x - y) x 32, (x + y + 2) x 16), split into four quadrants whose edges
// follow the pick's own rounding. Where every pixel of the diamond's box is
// at or above zero, each quadrant is a linear test and the pixel of the
// rectangle nearest the centre decides; further up or left the pick's
// truncation bends the diamond, and the box's pixels are picked one by one.
bool SquareMeetsMapRect(int x, int y, const RECT& rect)
{
    const int cx = (GetMapWidth() + x - y) * 32;
    const int cy = (x + y + 2) * 16;
    const RECT box {std::max<LONG>(rect.left, cx - 32), std::max<LONG>(rect.top, cy - 16),
        std::min<LONG>(rect.right, cx + 32), std::min<LONG>(rect.bottom, cy + 16)};
    if (box.left >= box.right || box.top >= box.bottom)
        return false;
    if (cx - 32 < 0 || cy - 16 < 0) {
        for (LONG py = box.top; py < box.bottom; ++py)
            for (LONG px = box.left; px < box.right; ++px) {
                const CSquarePos s = MapPixelToSquare(px, py);
                if (s.x == x && s.y == y)
                    return true;
            }
        return false;
    }
    struct Quadrant {
        LONG left, top, right, bottom;
    };
    const Quadrant quadrants[4] = {
        {cx, cy, box.right, box.bottom}, // right, lower
        {box.left, box.top, cx, cy}, // left, upper
        {box.left, cy, cx, box.bottom}, // left, lower
        {cx, box.top, box.right, cy}, // right, upper
    };
    for (int q = 0; q < 4; ++q) {
        const LONG l = std::max(quadrants[q].left, box.left), t = std::max(quadrants[q].top, box.top);
        const LONG r = std::min(quadrants[q].right, box.right), b = std::min(quadrants[q].bottom, box.bottom);
        if (l >= r || t >= b)
            continue;
        const int dx = static_cast<int>(std::clamp<LONG>(cx, l, r - 1)) - cx;
        const int dy = static_cast<int>(std::clamp<LONG>(cy, t, b - 1)) - cy;
        switch (q) {
        case 0:
            if (dx + 2 * dy <= 32)
                return true;
            break;
        case 1:
            if (dx + 2 * dy > -32)
                return true;
            break;
        case 2:
            if (-dx + 2 * dy < 32)
                return true;
            break;
        default:
            if (dx - 2 * dy <= 32)
                return true;
            break;
        }
    }
    return false;
}
