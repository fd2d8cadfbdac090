/*
 * Works out how far a unit gets along the first squares of a route, searching over single map
 * points instead of squares. The constructor picks a target a few squares ahead and boxes in the
 * points around the way there. InitNodes raises the step costs around facilities and units so that
 * the path tends to bend away from them. Advance runs the search, follows the path point by point
 * and ends at a blocking object or when the budget is spent; the unit itself is not moved, the
 * caller gets the rectangle.
 */
#include "world/search/UnitBlockMapping.h"

#include <algorithm>
#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CUnitBlockMapping, CUnitMapping)

namespace {

// Lies below kStepOpened (251) and kStepBlocked (255), so a raised step cannot be taken for either
// mark.
constexpr int kMaxStep = 250;

RECT UnionOf(const RECT& a, const RECT& b)
{
    if (IsMapRectEmpty(a))
        return b;
    if (IsMapRectEmpty(b))
        return a;
    return RECT {
        std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

int Width(const RECT& r)
{
    return r.right - r.left;
}

} // namespace

// Takes five times s, halves it for an engaged unit and rounds up to a multiple of ten, the amount
// Advance spends per point. For s 30 that is 150, or 80 when engaged (151 / 2 is 75, rounded up).
// A positive odd s first has a draw from rnd added, so two calls can differ.
int GetMoveBudget(CUnitData* unit, int s)
{
    int b = s % 2;
    if (b > 0)
        b = rnd(2, 11, 1);
    int a = (s + b) * 5;
    if (unit && unit->IsEngaged())
        a = (a + 1) / 2;
    return ((a + 9) / 10) * 10;
}

CUnitBlockMapping::CUnitBlockMapping(CUnitData* unit, const CGameDataList& route)
    : CUnitMapping(0, unit, nullptr, kMappingMaxLimit)
    , m_unit(unit)
{
    SetForce(unit ? unit->GetForce() : nullptr);
    // This and the later early returns leave the node count at 0, on which Advance answers a valid
    // unit's present rectangle.
    if (!IsGameObjectValid(unit) || route.IsEmpty())
        return;
    const int s = unit->GetFormationBaseValue(unit->GetFormation());
    // Kept as the search limit and read back through GetGivenLimit, both for the cost of blocking
    // objects and for the move budget.
    SetLimit(s);
    const RECT& r = unit->GetMapRect();
    const int w = Width(r);
    // The sum is divided by five, rounding up, with at least three squares: w 20 and s 30 give 54
    // / 5, so 10 squares.
    const int k = std::max(3, (w + s + 4) / 5);
    std::vector<CSquareData*> taken;
    for (CGameDataList::Position pos = route.GetHeadPosition(); pos && static_cast<int>(taken.size()) < k;)
        if (CSquareData* square = DynamicDowncast<CSquareData>(CGameDataList::GetNext(pos)))
            taken.push_back(square);
    if (taken.empty())
        return;
    CSquareData* target = taken.back();
    SetTarget(target);
    int unused = -1;
    RECT box = GetObjectRect(target, unused);
    // The last square is left out because the box already starts from its rectangle, or from that
    // of the facility on it.
    for (size_t i = 0; i + 1 < taken.size(); ++i) {
        RECT squareRect;
        taken[i]->GetMapRect(squareRect);
        box = UnionOf(box, squareRect);
    }
    // Leaves room for the unit's body beside the path: a width of 20 grows the box by 12.
    box = GrowMapRect(box, (w + 1) / 2 + 2);
    box.left = std::max<LONG>(0, box.left);
    box.top = std::max<LONG>(0, box.top);
    box.right = std::min<LONG>(GetMapWidth() * kMapUnitsPerSquare, box.right);
    box.bottom = std::min<LONG>(GetMapHeight() * kMapUnitsPerSquare, box.bottom);
    if (IsMapRectEmpty(box))
        return;
    m_box = box;
    SetNodeCount(Width(box) * (box.bottom - box.top));
}

int CUnitBlockMapping::PointToNode(int x, int y) const
{
    if (x < m_box.left || x >= m_box.right || y < m_box.top || y >= m_box.bottom)
        return -1;
    return (x - m_box.left) + Width(m_box) * (y - m_box.top);
}

// Many nodes share one square index, so this is no inverse of ObjectIndexToNode, which answers a
// single point of the square, two units in from its left and top.
int CUnitBlockMapping::NodeToObjectIndex(int i)
{
    const int w = Width(m_box);
    if (i < 0 || i >= GetNodeCount() || w <= 0)
        return -1;
    const int x = m_box.left + i % w;
    const int y = m_box.top + i / w;
    return (y / kMapUnitsPerSquare) * GetMapWidth() + x / kMapUnitsPerSquare;
}

int CUnitBlockMapping::ObjectIndexToNode(int s)
{
    if (s < 0)
        return -1;
    const int x = s % GetMapWidth();
    const int y = s / GetMapWidth();
    return PointToNode(x * kMapUnitsPerSquare + 2, y * kMapUnitsPerSquare + 2);
}

// A square with a facility gives the facility's whole rectangle, but firstNode is still the
// square's own centre. Anything that is neither a square nor a map object gives an empty rectangle
// and -1.
RECT CUnitBlockMapping::GetObjectRect(CGameData* object, int& firstNode)
{
    firstNode = -1;
    if (CSquareData* square = DowncastGameObject<CSquareData>(object)) {
        RECT r;
        square->GetMapRect(r);
        if (const CChiikiBuildingData* facility = square->GetBuildingAt())
            r = facility->GetMapRect();
        const POINT c = square->GetCenterMapPointValue();
        firstNode = PointToNode(c.x, c.y);
        return r;
    }
    if (CMapObjectData* mapObject = DowncastGameObject<CMapObjectData>(object)) {
        const POINT c = mapObject->GetMapPosition();
        firstNode = PointToNode(c.x, c.y);
        return mapObject->GetMapRect();
    }
    return RECT {0, 0, 0, 0};
}

int CUnitBlockMapping::GetObjectNodes(MappingNodeList& nodes, int& firstNode, CGameData* object)
{
    nodes.clear();
    RECT r = GetObjectRect(object, firstNode);
    // Clipping to the box first means that PointToNode finds a node for each point of the loops; a
    // rectangle wholly outside the box adds none.
    r.left = std::max(r.left, m_box.left);
    r.top = std::max(r.top, m_box.top);
    r.right = std::min(r.right, m_box.right);
    r.bottom = std::min(r.bottom, m_box.bottom);
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x)
            nodes.push_back(GetNode(PointToNode(x, y)));
    return static_cast<int>(nodes.size());
}

int CUnitBlockMapping::GetNeighbours(MappingNodeList& nodes, MappingNode* node)
{
    return GetGridNeighbours(nodes, node, Width(m_box));
}

// On equal costs a kakuritsu call decides whether the later node replaces the one held, so the
// answer need not be the first of the cheapest as in the base class.
MappingNode* CUnitBlockMapping::PickLowest(const MappingNodeList& nodes)
{
    MappingNode* best = nullptr;
    for (MappingNode* node : nodes) {
        if (!best || node->cost < best->cost)
            best = node;
        else if (node->cost == best->cost && kakuritsu(50, 11, 1))
            best = node;
    }
    return best;
}

// The order matters: city facilities block even a unit of their own force, other objects of the
// same force do not. Foreign facilities block as well, foreign units only when this unit attacks
// on approach.
bool CUnitBlockMapping::IsBlockingFor(CMapObjectData* object) const
{
    if (object->IsCityFacilityObject())
        return true;
    if (m_unit->IsSameForceAs(object))
        return false;
    if (object->IsFacility())
        return true;
    return m_unit->AttacksOnApproach(1) != FALSE;
}

// Works from the outer ring inwards, adding d per ring up to 250: a 25 and d 10 give 25, 35, 45.
// Steps are only raised, so where objects overlap the higher cost stays, and blocked points remain
// blocked.
void CUnitBlockMapping::RaiseRings(RECT r, int a, int d)
{
    // A step cost is a byte and never above 250.
    a = std::min(a, kMaxStep);
    // Captures a by reference, so the increase after each ring reaches the next one.
    auto raise = [this, &a](LONG x, LONG y) {
        MappingNode* node = GetNode(PointToNode(x, y));
        if (!IsNoNode(node) && node->step != kStepBlocked && a > node->step)
            node->step = static_cast<BYTE>(a);
    };
    while (!IsMapRectEmpty(r)) {
        for (LONG x = r.left; x < r.right; ++x) {
            raise(x, r.top);
            raise(x, r.bottom);
        }
        ++r.top;
        --r.bottom;
        for (LONG y = r.top; y < r.bottom; ++y) {
            raise(r.left, y);
            raise(r.right, y);
        }
        ++r.left;
        --r.right;
        a = std::min(a + d, kMaxStep);
    }
}

void CUnitBlockMapping::InitNodes(MappingNode* nodes, int count)
{
    CUnitMapping::InitNodes(nodes, count);
    std::vector<CMapObjectData*> collected;
    const CChiikiBuildingData* last = nullptr;
    for (int i = 0; i < count; ++i) {
        const CSquareData* square = GetSquareByIndex(nodes[i].objectIndex);
        if (!square || square->HasAnyWall()) {
            nodes[i].cost = kMappingBlocked;
            nodes[i].step = kStepBlocked;
            continue;
        }
        // The cost of plain ground, in place of what the base call set; the rings below are raised
        // above it.
        nodes[i].step = 5;
        CChiikiBuildingData* facility = square->GetBuildingAt();
        // Neighbouring points often lie on the same facility, so comparing with the last one saves
        // most searches of the list.
        if (facility && facility != last && !IsPassableFacility(facility)
            && std::find(collected.begin(), collected.end(), facility) == collected.end())
            collected.push_back(facility);
        last = facility;
    }
    // Rebuilt whenever the nodes are initialised; FindBlockerAt relies on it, so a search has to
    // come first.
    m_blocking.RemoveAll();
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && unit->TestFlags(CUnitData::kFlagOnField))
            collected.push_back(unit);
    }
    const int w = Width(m_unit->GetMapRect());
    for (CMapObjectData* object : collected) {
        const RECT& r = object->GetMapRect();
        if (object == m_unit || IsMapRectEmpty(r) || !DoMapRectsMeet(r, m_box))
            continue;
        if (IsBlockingFor(object)) {
            m_blocking.Add(object);
            // The points stay open but dear: with a limit of 30 the edge costs 105 and each ring
            // inwards 5 more. A path can still lead through, and Advance then stops at the object.
            RaiseRings(r, GetGivenLimit() + 75, 5);
        } else {
            // Path points stand for the unit's centre, so the rectangle is grown by half the
            // unit's width plus 1 to make room for its body; a width of 20 adds 11.
            RaiseRings(GrowMapRect(r, w / 2 + 1), 25, 10);
        }
    }
}

// Of several blocking objects that meet the rectangle the one with the largest area wins, and of
// equal areas the first in the list.
CMapObjectData* CUnitBlockMapping::FindBlockerAt(const RECT& r) const
{
    CMapObjectData* best = nullptr;
    long bestArea = -1;
    for (CGameDataList::Position pos = m_blocking.GetHeadPosition(); pos;) {
        CMapObjectData* object = static_cast<CMapObjectData*>(CGameDataList::GetNext(pos));
        const RECT& o = object->GetMapRect();
        if (IsMapRectEmpty(o) || !DoMapRectsMeet(o, r))
            continue;
        const long area = static_cast<long>(Width(o)) * (o.bottom - o.top);
        if (area > bestArea) {
            best = object;
            bestArea = area;
        }
    }
    return best;
}

CMapObjectData* CUnitBlockMapping::Advance(RECT& out)
{
    if (!IsGameObjectValid(m_unit))
        return nullptr;
    const RECT unitRect = m_unit->GetMapRect();
    // Set before any further return, so a valid unit that cannot advance reports where it stands.
    out = unitRect;
    if (GetNodeCount() == 0 || !GetTarget())
        return nullptr;
    // Has to run before TracePath, which follows the costs it leaves, and before FindBlockerAt,
    // whose list it fills.
    Search();
    MappingNodeList path;
    TracePath(path);
    int n = GetMoveBudget(m_unit, GetGivenLimit());
    const int w = Width(unitRect);
    const int h = unitRect.bottom - unitRect.top;
    const int bw = Width(m_box);
    for (MappingNode* node : path) {
        const int x = m_box.left + node->nodeIndex % bw;
        const int y = m_box.top + node->nodeIndex / bw;
        // Adding the full width to the left edge keeps the size for odd widths: 21 gives x - 10 to
        // x + 11.
        const RECT c {x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h};
        // Tested before out is changed, so on a block out keeps the last free position.
        if (CMapObjectData* blocker = FindBlockerAt(c))
            return blocker;
        // The path begins at the unit's own point, which also costs 10, and the loop ends only
        // below zero. A budget of 150 thus covers sixteen points, or fifteen steps away from the
        // start.
        n -= 10;
        out = c;
        if (n < 0)
            break;
    }
    return nullptr;
}
