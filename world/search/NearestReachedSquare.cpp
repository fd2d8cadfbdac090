#include "world/search/NearestReachedSquare.h"

#include <algorithm>
#include <vector>

#include "world/records/MapGeometry.h"
#include "world/records/MapObjectData.h"
#include "world/records/SquareData.h"
#include "world/search/UnitMapping.h"
#include "world/store/WorldStore.h"

namespace {

// The squares this far each way of the origin are looked at before the
// whole search runs.
constexpr int kNearRadius = 12;
// No step of the whole-map search costs more than 250, so a square this many
// steps from the start is reached within the limit whatever the costs are.
constexpr int kSureSteps = kMappingMaxLimit / 250;
// The short walk gives up after this many squares.
constexpr int kWalkLimit = 4096;

struct Offset {
    int dx;
    int dy;
    int distance;
};

// Every offset within the radius whose distance no offset outside it can
// match, nearest first, of equal distances in square order.
const std::vector<Offset>& NearOffsets()
{
    static const std::vector<Offset> offsets = [] {
        std::vector<Offset> list;
        const int beyond = kMapUnitsPerSquare * (kNearRadius + 1);
        for (int dy = -kNearRadius; dy <= kNearRadius; ++dy)
            for (int dx = -kNearRadius; dx <= kNearRadius; ++dx) {
                const int distance
                    = GetMapDistance(POINT {0, 0}, POINT {dx * kMapUnitsPerSquare, dy * kMapUnitsPerSquare});
                if (distance < beyond)
                    list.push_back({dx, dy, distance});
            }
        std::sort(list.begin(), list.end(), [](const Offset& a, const Offset& b) {
            if (a.distance != b.distance)
                return a.distance < b.distance;
            return a.dy != b.dy ? a.dy < b.dy : a.dx < b.dx;
        });
        return list;
    }();
    return offsets;
}

// True when the whole-map search from the object surely reaches the square
// of that index: it starts on the object's centre square and may enter any
// square without walls and every square the object covers, and a square
// within kSureSteps steps of the start is within its limit. False when the
// walk could not show it.
bool IsSurelyReached(CMapObjectData* from, int target, int width, int count)
{
    const CSquareData* centre = GetSquareAtPoint(from->GetSquarePosition());
    const int start = centre ? centre->GetIndex() : -1;
    if (start < 0 || start >= count)
        return false;
    if (start == target)
        return true;
    RECT covered;
    from->GetSquareRect(covered);
    auto isCovered = [&](int index) {
        for (int y = covered.top; y < covered.bottom; ++y)
            for (int x = covered.left; x < covered.right; ++x)
                if (static_cast<long long>(y) * width + x == index)
                    return true;
        return false;
    };
    static std::vector<unsigned> seen;
    static unsigned stamp = 0;
    static std::vector<int> frontier;
    static std::vector<int> next;
    if (static_cast<int>(seen.size()) != count) {
        seen.assign(static_cast<size_t>(count), 0);
        stamp = 0;
    }
    if (++stamp == 0) {
        std::fill(seen.begin(), seen.end(), 0);
        stamp = 1;
    }
    seen[static_cast<size_t>(start)] = stamp;
    frontier.assign(1, start);
    int walked = 1;
    for (int steps = 1; steps <= kSureSteps && !frontier.empty(); ++steps) {
        next.clear();
        for (int i : frontier) {
            const int x = i % width;
            const int around[4] = {x + 1 < width ? i + 1 : -1, i + width < count ? i + width : -1,
                x > 0 ? i - 1 : -1, i - width >= 0 ? i - width : -1};
            for (int n : around) {
                if (n < 0 || seen[static_cast<size_t>(n)] == stamp)
                    continue;
                seen[static_cast<size_t>(n)] = stamp;
                if (!IsUnitSquareOpen(n) && !isCovered(n))
                    continue;
                if (n == target)
                    return true;
                if (++walked > kWalkLimit)
                    return false;
                next.push_back(n);
            }
        }
        frontier.swap(next);
    }
    return false;
}

CSquareData* SearchWholeMap(
    CMapObjectData* from, CSquareData* origin, const std::function<bool(POINT centre)>& accepts)
{
    CUnitSquareMapping mapping;
    mapping.InitFromMapObject(from, nullptr);
    mapping.Search();
    const bool originValid = IsGameObjectValid(origin);
    const POINT originCentre = originValid ? origin->GetCenterMapPointValue() : POINT {};
    CSquareData* best = nullptr;
    int bestDistance = 0;
    const int count = mapping.GetNodeCount();
    for (int i = 0; i < count; ++i) {
        if (!mapping.IsWithinLimit(mapping.GetNode(i)->cost))
            continue;
        CSquareData* square = GetSquareByIndex(mapping.GetNode(i)->objectIndex);
        if (!square || square->HasAnyWall())
            continue;
        const POINT centre = square->GetCenterMapPointValue();
        const int distance = originValid ? GetMapDistance(centre, originCentre) : -1;
        if (best && distance >= bestDistance)
            continue;
        if (accepts(centre)) {
            best = square;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

CSquareData* FindNearestReachedSquare(
    CMapObjectData* from, CSquareData* origin, const std::function<bool(POINT centre)>& accepts)
{
    if (!IsGameObjectValid(from) || !IsGameObjectValid(origin))
        return SearchWholeMap(from, origin, accepts);
    const int width = GetMapWidth();
    const int height = GetMapHeight();
    const POINT at = origin->GetPosition();
    for (const Offset& offset : NearOffsets()) {
        const int x = at.x + offset.dx;
        const int y = at.y + offset.dy;
        if (x < 0 || x >= width || y < 0 || y >= height)
            continue;
        const int index = y * width + x;
        CSquareData* square = GetSquareByIndex(index);
        if (!square || square->HasAnyWall() || !accepts(square->GetCenterMapPointValue()))
            continue;
        // The nearest square that suits: the answer when the search reaches it.
        if (IsSurelyReached(from, index, width, width * height))
            return square;
        break;
    }
    return SearchWholeMap(from, origin, accepts);
}
