// Map square positions and rectangles of squares, and the three operations
// that place one rectangle relative to another (used alike for squares and
// for pixels).
#pragma once

#include "platform/win32/Types.h"

// A map square (x, y) in the layout of the platform's point, x first.
// -1 in either coordinate means that no square is set.
class CSquarePos : public POINT {
public:
    CSquarePos()
        : POINT {0, 0}
    {
    }
    CSquarePos(LONG px, LONG py)
        : POINT {px, py}
    {
    }
    CSquarePos(const POINT& point)
        : POINT(point)
    {
    }

    // True when 0 <= x < the map's width and 0 <= y < the map's height.
    bool IsOnMap() const;
    // A square is set when neither coordinate is negative.
    bool IsSet() const { return x >= 0 && y >= 0; }
    // The position (x - dx, y - dy).
    CSquarePos Minus(LONG dx, LONG dy) const { return CSquarePos(x - dx, y - dy); }
};

// A rectangle of squares (or pixels) in the layout of the platform's rectangle.
class CSquareRect : public RECT {
public:
    // The owner fills the values; they start at 0 so that none is ever read unset.
    CSquareRect()
        : RECT {0, 0, 0, 0}
    {
    }
    CSquareRect(LONG l, LONG t, LONG r, LONG b)
        : RECT {l, t, r, b}
    {
    }
    CSquareRect(const RECT& rect)
        : RECT(rect)
    {
    }
};

// Alignment flags: bits 0..1 choose the horizontal reference, bits 2..3 the
// vertical one; 0 in a pair leaves that direction alone.
enum : UINT {
    kAlignLeft = 1,
    kAlignRight = 2,
    kAlignHCenter = 3,
    kAlignHorzMask = 3,
    kAlignTop = 4,
    kAlignBottom = 8,
    kAlignVCenter = 12,
    kAlignVertMask = 12,
    kAlignCenter = kAlignHCenter | kAlignVCenter,
};

// Moves rect (its size kept) so that the chosen edges or centres of rect and
// other coincide. Centres are matched by ((other sum) - (rect sum)) / 2,
// rounding toward zero.
void AlignRect(RECT& rect, const RECT& other, UINT flags);

// Aligns rect to the rectangle from point to point + (width mod 2, height
// mod 2): a rectangle of odd size centred on a point puts its odd pixel on
// the right or bottom side.
void AlignRectAtPoint(RECT& rect, POINT point, UINT flags);

// Places rect inside other. In each direction whose flags are set, rect is
// aligned by them; otherwise a rect larger than other takes other's extent in
// that direction, and a rect that sticks out on one side is pushed back in.
void FitRectInto(RECT& rect, const RECT& other, UINT flags);

// The map's size in squares is the world's. InstallWorldSquareMapSize puts
// the world map's size here at start; with no source no square is on the
// map.
class ISquareMapSize {
public:
    virtual ~ISquareMapSize() = default;
    virtual int GetMapWidth() const = 0;
    virtual int GetMapHeight() const = 0;
};
void SetSquareMapSize(const ISquareMapSize* source);
const ISquareMapSize* GetSquareMapSize();
// Makes the world map's width and height (the map geometry's) the source.
void InstallWorldSquareMapSize();
