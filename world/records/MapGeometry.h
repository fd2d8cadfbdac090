// The map grid: squares (x, y), map units (five to a square along each axis;
// map objects keep positions and rectangles in them) and map picture pixels
// (a square is a 64 x 32 diamond). Conversions between the three, direction
// and step arithmetic, distances and travel-time estimates.
//
// All divisions truncate toward zero.
#pragma once

#include "platform/win32/Types.h"

class CMapObjectData;
class CSquareData;
class CSquareList;

constexpr int kMapUnitsPerSquare = 5;
constexpr int kMaxMapSquares = 40000;

// --- the map size ----------------------------------------------------------
// Stores the width and height in squares and answers the width. A width or
// height below 1, or more than 40,000 squares in all, is refused: the size
// stays as it was and the answer is 0. The size starts as 1 x 1, so the
// width is never 0 when an index is split into x and y.
int SetMapSize(int width, int height);
// Read inline: every position conversion asks for the size.
namespace map_size_detail {
inline int g_width = 1;
inline int g_height = 1;
} // namespace map_size_detail
inline int GetMapWidth()
{
    return map_size_detail::g_width;
}
inline int GetMapHeight()
{
    return map_size_detail::g_height;
}

// --- conversions (in place) ------------------------------------------------
// The small ones are inline: positions are converted for every map object a
// load, a march or a search touches.
inline void SquareToMapPoint(POINT& point) // (5x+2, 5y+2), the square's centre
{
    point.x = point.x * kMapUnitsPerSquare + 2;
    point.y = point.y * kMapUnitsPerSquare + 2;
}
inline void SquareToMapCorner(POINT& point) // (5x, 5y)
{
    point.x *= kMapUnitsPerSquare;
    point.y *= kMapUnitsPerSquare;
}
void SquareRectToMapRect(RECT& rect); // every side x 5
inline void MapPointToSquare(POINT& point) // (x/5, y/5)
{
    point.x /= kMapUnitsPerSquare;
    point.y /= kMapUnitsPerSquare;
}
void MapRectToSquareRect(RECT& rect); // (l/5, t/5, (r+4)/5, (b+4)/5)
void SquareToMapPicture(POINT& point); // the centre pixel of the square's diamond
void MapPointToMapPicture(POINT& point); // the pixel of a map point

// A centre coordinate of a map object read back from a save: 0xFFFF (none)
// and values at or past the limit (off the map) are -1.
inline int StoredCentreCoordinate(int value, int limit)
{
    return value == 0xFFFF || value >= limit ? -1 : value;
}

// Rectangles keep right and bottom outside: one is empty when it has no
// width or no height; two meet when they share a point; one is grown by n
// on every side.
bool IsMapRectEmpty(const RECT& r);
bool DoMapRectsMeet(const RECT& a, const RECT& b);
RECT GrowMapRect(RECT r, int n);

RECT RectAroundPoint(int x, int y, int width, int height);
RECT RectAroundPoint(POINT centre, SIZE size);
inline POINT GetRectCenter(const RECT& rect)
{
    return POINT {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// --- directions ------------------------------------------------------------
// Directions 0..7: 0 is y-1, then clockwise (1 x+1,y-1; 2 x+1; 3 x+1,y+1;
// 4 y+1; 5 x-1,y+1; 6 x-1; 7 x-1,y-1). Sixteen sectors refine them.
int GetDirection16(POINT from, POINT to);
// 8 for a value outside 0..15.
int Direction16To8(int sector);
int GetDirection8(POINT from, POINT to);
bool IsInDirectionCone(POINT from, POINT to, int direction, int width);
// Moves the point n steps; a direction outside 0..7 leaves it and answers false.
bool StepInDirection(POINT& point, int direction, int n);
// As StepInDirection, then true only when the point is on the map (it stays
// moved either way).
bool StepInsideMap(POINT& point, int direction, int n);
// Screen facings 0..7: 0 right, then clockwise on the screen.
int GetVectorFacing(int x, int y);
int GetFacing(POINT from, POINT to);

// --- distances and travel --------------------------------------------------
int GetMapDistance(POINT a, POINT b);
int GetTravelDays(POINT a, POINT b);
int GetArrivalDays(POINT a, POINT b);
int GetTravelTime(POINT a, POINT b, int speed);
int GetTravelTimeBetweenObjects(const CMapObjectData* a, const CMapObjectData* b, int speed);
// Ten time units per square, land and water parts each rounded up on their
// own. A speed below 1 counts as 1.
int GetRouteTravelTime(const CSquareList& squares, int landSpeed, int waterSpeed);
int GetRouteTravelTimeBetweenPoints(POINT a, POINT b, int landSpeed, int waterSpeed);
// The same through the relay square when there is one: the start square and
// the relay come out of the first path, the end square out of the second.
int GetRouteTravelTimeThrough(POINT a, CSquareData* relay, POINT b, int landSpeed, int waterSpeed);
int GetRouteTravelTimeBetweenObjects(CMapObjectData* a, CMapObjectData* b, int landSpeed, int waterSpeed);
// Walks the path back from its end and takes out each square whose 5 x 5
// rectangle lies wholly inside the destination city's or facility's
// rectangle, up to the first square that does not meet it.
void RemoveSquaresInsideFacility(CSquareList& path, const CMapObjectData* destination);

// The unit route search lives with the map searches; it installs itself
// here. Each search fills the path with the squares from the start to the
// goal, both included; when the goal cannot be reached the path ends where
// its trace along the cheapest squares stops.
class IUnitRouteSearch {
public:
    virtual ~IUnitRouteSearch() = default;
    // The whole-map search between two square indexes.
    virtual void FindSquareRoute(int fromSquare, int toSquare, CSquareList& path) = 0;
    // The search that starts from a map object towards a square index.
    virtual void FindObjectRoute(CMapObjectData* from, int toSquare, CSquareList& path) = 0;
};
void SetUnitRouteSearch(IUnitRouteSearch* search);
IUnitRouteSearch* GetUnitRouteSearch();
