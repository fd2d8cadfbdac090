/*
 * Moves and resizes plain rectangles relative to each other and tests squares against the map's
 * size. AlignRect does the moving: each direction's two flag bits pick a 64-bit shift that is
 * applied to both edges, and the other two placement functions go through it. The map size comes
 * from one shared source pointer, so a source has to be set before IsOnMap can answer true.
 */
#include "SquarePos.h"

#include <cstdint>

#include "world/records/MapGeometry.h"

namespace {

const ISquareMapSize* g_mapSize = nullptr;

// Sums and differences of coordinates are taken in 64 bits so that extreme
// rectangles cannot overflow; the result wraps back to 32 bits.
LONG ToLong(std::int64_t value)
{
    return static_cast<LONG>(static_cast<std::uint32_t>(value));
}

std::int64_t Offset(LONG a1, LONG a2, LONG b1, LONG b2, UINT which)
{
    switch (which) {
    case 1:
        return std::int64_t {b1} - a1;
    case 2:
        return std::int64_t {b2} - a2;
    // A 5-wide rect at 0..5 against 0..2 gives (2 - 5) / 2 = -1, not -2.
    case 3:
        // Integer division in C++ rounds toward zero, as the centring wants.
        return ((std::int64_t {b1} + b2) - (std::int64_t {a1} + a2)) / 2;
    default:
        return 0;
    }
}

void Shift(LONG& a1, LONG& a2, std::int64_t by)
{
    a1 = ToLong(a1 + by);
    a2 = ToLong(a2 + by);
}

} // namespace

bool CSquarePos::IsOnMap() const
{
    if (!g_mapSize)
        return false;
    return x >= 0 && y >= 0 && x < g_mapSize->GetMapWidth() && y < g_mapSize->GetMapHeight();
}

void SetSquareMapSize(const ISquareMapSize* source)
{
    // Only the pointer is kept, so the source has to outlive its use here.
    g_mapSize = source;
}

const ISquareMapSize* GetSquareMapSize()
{
    return g_mapSize;
}

void InstallWorldSquareMapSize()
{
    struct WorldMapSize : ISquareMapSize {
        // The leading :: reaches the global function; without it the member would call itself
        // without end.
        int GetMapWidth() const override { return ::GetMapWidth(); }
        int GetMapHeight() const override { return ::GetMapHeight(); }
    };
    // Static, because the pointer stored by SetSquareMapSize is used after this function returns.
    static const WorldMapSize size;
    SetSquareMapSize(&size);
}

void AlignRect(RECT& rect, const RECT& other, UINT flags)
{
    const std::int64_t dx = Offset(rect.left, rect.right, other.left, other.right, flags & kAlignHorzMask);
    // The vertical bits are shifted down by 2 so that both directions share Offset's cases 1..3.
    const std::int64_t dy = Offset(rect.top, rect.bottom, other.top, other.bottom, (flags & kAlignVertMask) >> 2);
    Shift(rect.left, rect.right, dx);
    Shift(rect.top, rect.bottom, dy);
}

void AlignRectAtPoint(RECT& rect, POINT point, UINT flags)
{
    const std::int64_t width = std::int64_t {rect.right} - rect.left;
    const std::int64_t height = std::int64_t {rect.bottom} - rect.top;
    // The extra unit gives both sums the same parity, so centring divides exactly: width 5 from 0
    // at x = 100 uses 100..101, shifts by (201 - 5) / 2 = 98 and ends at 98..103.
    const RECT at {point.x, point.y, ToLong(point.x + width % 2), ToLong(point.y + height % 2)};
    AlignRect(rect, at, flags);
}

void FitRectInto(RECT& rect, const RECT& other, UINT flags)
{
    if (flags & kAlignHorzMask) {
        AlignRect(rect, other, flags & kAlignHorzMask);
    } else if (std::int64_t {rect.right} - rect.left > std::int64_t {other.right} - other.left) {
        rect.left = other.left;
        rect.right = other.right;
    } else if (rect.left < other.left) {
        // The rect is no wider than other here, so aligning one edge cannot push the opposite one
        // out: -3..7 in 0..20 becomes 0..10.
        AlignRect(rect, other, kAlignLeft);
    } else if (rect.right > other.right) {
        AlignRect(rect, other, kAlignRight);
    }

    if (flags & kAlignVertMask) {
        AlignRect(rect, other, flags & kAlignVertMask);
    } else if (std::int64_t {rect.bottom} - rect.top > std::int64_t {other.bottom} - other.top) {
        rect.top = other.top;
        rect.bottom = other.bottom;
    } else if (rect.top < other.top) {
        AlignRect(rect, other, kAlignTop);
    } else if (rect.bottom > other.bottom) {
        AlignRect(rect, other, kAlignBottom);
    }
}
