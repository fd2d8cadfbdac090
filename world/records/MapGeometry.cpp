/*
 * Turns squares, map units and picture pixels into one another and builds directions, distances
 * and travel times on top of them. The map size set by SetMapSize is shared state: index
 * arithmetic, picture positions and bounds tests read it, so it has to be set before their results
 * mean anything. Route times come from the installed search, which fills a path; the ends and the
 * squares inside the destination are taken out, and GetRouteTravelTime turns what is left into
 * time. Without an installed search the path stays empty and the route time is 0.
 */
#include "world/records/MapGeometry.h"

#include <cstdint>
#include <cstdlib>

#include "platform/dovaded/Dovaded.h"
#include "world/lists/TypedLists.h"
#include "world/records/MapObjectData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {
// Borrowed, not owned: nothing here deletes it, so the search has to stay alive for as long as it
// is installed.
IUnitRouteSearch* g_routeSearch = nullptr;

// Rounds up for a value of 0 or more and a divisor of at least 1; callers clamp speeds to 1 first.
// 60 by 7 gives 66 / 7 = 9.
int DivUp(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

// The common part of two rectangles; false (and an empty result) when they
// do not meet.
bool IntersectRect(RECT& out, const RECT& a, const RECT& b)
{
    out.left = a.left > b.left ? a.left : b.left;
    out.top = a.top > b.top ? a.top : b.top;
    out.right = a.right < b.right ? a.right : b.right;
    out.bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    if (IsMapRectEmpty(out)) {
        out = RECT {};
        return false;
    }
    return true;
}

bool EqualRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A search path includes both its start and its goal, and neither counts as travelled: start, A,
// B, goal leaves A and B.
void RemoveRouteEnds(CSquareList& path)
{
    path.RemoveHead();
    path.RemoveTail();
}

// The index of the square holding the map point.
int SquareIndexAt(POINT mapPoint)
{
    // The point is a by-value copy, so converting it in place does not touch the caller's point.
    MapPointToSquare(mapPoint);
    return mapPoint.y * GetMapWidth() + mapPoint.x;
}
} // namespace

bool IsMapRectEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

bool DoMapRectsMeet(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT GrowMapRect(RECT r, int n)
{
    r.left -= n;
    r.top -= n;
    r.right += n;
    r.bottom += n;
    return r;
}

int SetMapSize(int width, int height)
{
    // The product is taken in 64 bits, so two huge sides cannot overflow int and slip under the
    // limit.
    if (width < 1 || height < 1 || static_cast<std::int64_t>(width) * height > kMaxMapSquares)
        return 0;
    map_size_detail::g_width = width;
    map_size_detail::g_height = height;
    return width;
}

void SquareRectToMapRect(RECT& r)
{
    r.left *= 5;
    r.top *= 5;
    r.right *= 5;
    r.bottom *= 5;
}

// Rounds outward, so a square that is merely touched is included. For coordinates of 0 or more,
// left 7 and right 13 become 1 and 3, which covers squares 1 and 2.
void MapRectToSquareRect(RECT& r)
{
    r.left /= 5;
    r.top /= 5;
    r.right = (r.right + 4) / 5;
    r.bottom = (r.bottom + 4) / 5;
}

void SquareToMapPicture(POINT& p)
{
    // Both coordinates are read before p.x is overwritten, because each result needs the two of
    // them. On a map 100 wide, square (3, 1) gives (32 * 102, 16 * 5) = (3264, 80).
    const LONG x = p.x;
    const LONG y = p.y;
    p.x = 32 * (GetMapWidth() + x - y);
    p.y = 16 * (x + y + 1);
}

void MapPointToMapPicture(POINT& p)
{
    const LONG x = p.x;
    const LONG y = p.y;
    // Multiplying before dividing keeps positions finer than a square. Map point (17, 7), the
    // centre of square (3, 1), gives 64 + 3200 = 3264 and 80 on a map 100 wide, the same pixel as
    // SquareToMapPicture.
    p.x = 32 * (x - y) / 5 + 32 * GetMapWidth();
    p.y = 16 * (x + y + 1) / 5;
}

RECT RectAroundPoint(int x, int y, int width, int height)
{
    RECT r;
    // The far side is derived from the near one, so an odd size survives the halving: x 12 with
    // width 5 gives 10..15, exactly the extent of square 2.
    r.left = x - width / 2;
    r.right = r.left + width;
    r.top = y - height / 2;
    r.bottom = r.top + height;
    return r;
}

RECT RectAroundPoint(POINT centre, SIZE size)
{
    return RectAroundPoint(centre.x, centre.y, size.cx, size.cy);
}

// Finds the sector by comparing the two differences at ratios 1:2, 1:1 and 2:1, one quadrant at a
// time, without trigonometry. Straight up, right, down and left are 0, 4, 8 and 12. A vector
// exactly on a border belongs to the next sector clockwise, which is why some tests use > and
// others >=. Equal points answer 0, the same as straight up.
int GetDirection16(POINT from, POINT to)
{
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    if (dx == 0 && dy == 0)
        return 0;
    if (dy <= 0 && dx >= 0) {
        if (dy == 0)
            return 4;
        if (dx >= 2 * ay)
            return 3;
        if (dx >= ay)
            return 2;
        if (2 * dx >= ay)
            return 1;
        return 0;
    }
    if (dy <= 0) {
        if (ax > 2 * ay)
            return 12;
        if (ax > ay)
            return 13;
        if (2 * ax <= ay)
            return 15;
        return 14;
    }
    if (dx > 0) {
        if (dx > 2 * dy)
            return 4;
        if (dx > dy)
            return 5;
        if (2 * dx <= dy)
            return 7;
        return 6;
    }
    if (ax >= 2 * dy)
        return 11;
    if (ax >= dy)
        return 10;
    if (2 * ax >= dy)
        return 9;
    return 8;
}

int Direction16To8(int sector)
{
    if (sector == 15 || sector == 0)
        return 0;
    // Two sectors meet on each direction's axis: 1 and 2 give 1, 13 and 14 give 7, and direction 0
    // takes the pair 15 and 0 across the wrap.
    if (sector >= 1 && sector <= 14)
        return (sector + 1) / 2;
    return 8;
}

int GetDirection8(POINT from, POINT to)
{
    return Direction16To8(GetDirection16(from, to));
}

bool IsInDirectionCone(POINT from, POINT to, int direction, int width)
{
    if (width == 8)
        return true;
    if (width < 1 || width > 7)
        return false;
    // Turns the circle so that the sector starting at the direction's axis becomes 0. Direction 2
    // and sector 4 give (4 + 12) % 16 = 0. Width 1 then accepts 15, 0 and 1, and width 7 leaves
    // out just sector 8, directly behind.
    int r = (GetDirection16(from, to) + 2 * (8 - direction)) % 16;
    if (r < 0)
        r += 16;
    return r <= width || r >= 16 - width;
}

bool StepInDirection(POINT& p, int direction, int n)
{
    static const int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    if (direction < 0 || direction > 7)
        return false;
    p.x += kDx[direction] * n;
    p.y += kDy[direction] * n;
    return true;
}

bool StepInsideMap(POINT& p, int direction, int n)
{
    if (!StepInDirection(p, direction, n))
        return false;
    // Tests the end point alone; with n above 1 the squares stepped over are not looked at.
    return p.x >= 0 && p.x < GetMapWidth() && p.y >= 0 && p.y < GetMapHeight();
}

// Four lines through the origin cut the map plane into the eight screen facings, since the picture
// turns the map axes into diagonals. Vector (1, -1) is right on the screen and gives 0, (1, 1) is
// down and gives 2. The zero vector falls through to 1.
int GetVectorFacing(int x, int y)
{
    if (3 * x - 2 * y >= 0) {
        if (x - 6 * y < 0)
            return 2;
        if (x + 6 * y >= 0)
            return 1;
        if (3 * x + 2 * y >= 0)
            return 0;
        return 7;
    }
    if (3 * x + 2 * y > 0)
        return 3;
    if (x + 6 * y > 0)
        return 4;
    if (x - 6 * y > 0)
        return 6;
    return 5;
}

int GetFacing(POINT from, POINT to)
{
    return GetVectorFacing(to.x - from.x, to.y - from.y);
}

int GetMapDistance(POINT a, POINT b)
{
    // Widened before subtracting: a map of 40,000 x 1 squares spans 200,000 units, and the square
    // of that does not fit an int.
    const std::int64_t dx = static_cast<std::int64_t>(a.x) - b.x;
    const std::int64_t dy = static_cast<std::int64_t>(a.y) - b.y;
    return sqr(dx * dx + dy * dy);
}

int GetTravelDays(POINT a, POINT b)
{
    // Thirty map units to a day, a started day counting whole: 30 gives 1, 31 gives 2, and 0 stays
    // 0.
    return (GetMapDistance(a, b) + 29) / 30;
}

int GetArrivalDays(POINT a, POINT b)
{
    return RoundUpToTen(GetTravelDays(a, b));
}

int GetTravelTime(POINT a, POINT b, int speed)
{
    const int s = max(1, speed);
    // Averages the stepwise and the straight distance. For differences 30 and 40 with a
    // GetMapDistance of 50 this is (70 + 50) / 2 = 60.
    const int m = (std::abs(a.x - b.x) + std::abs(a.y - b.y) + GetMapDistance(a, b)) / 2;
    return DivUp(m, s);
}

int GetTravelTimeBetweenObjects(const CMapObjectData* a, const CMapObjectData* b, int speed)
{
    if (!a || !b)
        return 0;
    return GetTravelTime(GetRectCenter(a->GetMapRect()), GetRectCenter(b->GetMapRect()), speed);
}

int GetRouteTravelTime(const CSquareList& squares, int landSpeed, int waterSpeed)
{
    int land = 0;
    int water = 0;
    for (CGameDataList::Position pos = squares.GetHeadPosition(); pos;) {
        const auto* square = static_cast<const CSquareData*>(CGameDataList::GetNext(pos));
        if (square && square->IsWater())
            ++water;
        else if (square)
            ++land;
    }
    // Three land squares at speed 4 and two water squares at speed 3 take 8 + 7 = 15. Null entries
    // were skipped above, and an empty list gives 0.
    return DivUp(10 * land, max(1, landSpeed)) + DivUp(10 * water, max(1, waterSpeed));
}

int GetRouteTravelTimeBetweenPoints(POINT a, POINT b, int landSpeed, int waterSpeed)
{
    CSquareList path;
    if (g_routeSearch) {
        g_routeSearch->FindSquareRoute(SquareIndexAt(a), SquareIndexAt(b), path);
        RemoveRouteEnds(path);
    }
    return GetRouteTravelTime(path, landSpeed, waterSpeed);
}

int GetRouteTravelTimeThrough(POINT a, CSquareData* relay, POINT b, int landSpeed, int waterSpeed)
{
    if (!relay)
        return GetRouteTravelTimeBetweenPoints(a, b, landSpeed, waterSpeed);
    CSquareList path;
    if (g_routeSearch) {
        const int start = SquareIndexAt(a);
        const int end = SquareIndexAt(b);
        const int waypoint = SquareIndexAt(relay->GetCenterMapPointValue());
        CSquareList onward;
        g_routeSearch->FindSquareRoute(start, waypoint, path);
        g_routeSearch->FindSquareRoute(waypoint, end, onward);
        // The start and the relay are removed as squares, not by their place in the list, since a
        // path that stops short does not end at the relay. The second path still begins with the
        // relay, so it counts once: S, 1, R and R, 2, E become 1, R, 2.
        path.Remove(GetSquareByIndex(start));
        path.Remove(relay);
        onward.Remove(GetSquareByIndex(end));
        path.AddFrom(onward);
    }
    return GetRouteTravelTime(path, landSpeed, waterSpeed);
}

int GetRouteTravelTimeBetweenObjects(CMapObjectData* a, CMapObjectData* b, int landSpeed, int waterSpeed)
{
    CSquareList path;
    if (g_routeSearch && a && b) {
        const POINT goal = b->GetSquarePosition();
        g_routeSearch->FindObjectRoute(a, goal.y * GetMapWidth() + goal.x, path);
        RemoveRouteEnds(path);
        RemoveSquaresInsideFacility(path, b);
    }
    return GetRouteTravelTime(path, landSpeed, waterSpeed);
}

void RemoveSquaresInsideFacility(CSquareList& path, const CMapObjectData* destination)
{
    if (!destination || !destination->IsFacility())
        return;
    const RECT facility = destination->GetMapRect();
    if (IsMapRectEmpty(facility))
        return;
    // Squares that lie wholly inside the facility are not walked.
    for (CGameDataList::Position pos = path.GetTailPosition(); pos;) {
        // GetPrev moves pos on before the removal, so taking out the current entry does not
        // disturb the walk.
        CGameDataList::Position at = pos;
        const auto* square = static_cast<const CSquareData*>(CGameDataList::GetPrev(pos));
        if (!square)
            continue;
        const RECT area = RectAroundPoint(square->GetCenterMapPointValue(), SIZE {5, 5});
        RECT common;
        if (!IntersectRect(common, area, facility))
            break;
        // A square that overlaps the facility just in part stays in the path, but the walk goes on
        // past it.
        if (EqualRect(common, area))
            path.RemoveAt(at);
    }
}

void SetUnitRouteSearch(IUnitRouteSearch* search)
{
    g_routeSearch = search;
}
IUnitRouteSearch* GetUnitRouteSearch()
{
    return g_routeSearch;
}
