/*
 * Prepares the squares of the whole map as weighted nodes for the search in the base class and
 * picks the node to go on from. Force, source, target and the end points of the straight line have
 * to be set before the search runs, because InitNodes reads the force and the line. InitNodes
 * starts from terrain costs shared between searches, then changes only the search's own nodes for
 * facilities, units and the corridor. PickLowest uses the same line to settle equal costs.
 */
#include "world/search/UnitMapping.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "world/lists/TypedLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CUnitMapping, CGameDataMapping)
IMPLEMENT_DYNAMIC(CUnitSquareMapping, CUnitMapping)
IMPLEMENT_DYNAMIC(CUnitSquareAvoidMapping, CUnitSquareMapping)

namespace {

constexpr BYTE kMaxStep = 250;

// The terrain part of the whole-map costs: walls block, water costs 12,
// other ground 10. Built by the first search on a map of its size.
struct CostTemplate {
    int width = 0;
    int height = 0;
    std::vector<MappingNode> nodes;
};
// Holds terrain only, so one copy serves searches of different forces. Its walls and water are
// those of the moment it was built; a later change shows once it is built again.
CostTemplate g_template;

// A step is one byte: 240 + 50 stored without the cap would wrap to 34 and make a dear square
// cheap.
BYTE RaisedStep(BYTE step, int by)
{
    return static_cast<BYTE>(std::min(step + by, static_cast<int>(kMaxStep)));
}

} // namespace

void FreeUnitSquareCostTemplate()
{
    g_template = CostTemplate {};
}

bool IsUnitSquareOpen(int index)
{
    const int width = GetMapWidth();
    const int height = GetMapHeight();
    if (g_template.width == width && g_template.height == height
        && static_cast<int>(g_template.nodes.size()) == width * height)
        return index >= 0 && index < width * height
            && g_template.nodes[static_cast<size_t>(index)].step != kStepBlocked;
    const CSquareData* square = GetSquareByIndex(index);
    return square && !square->HasAnyWall();
}

// With a = (0, 0), b = (10, 0) and p = (3, 4), dd is 100 and t is 0.3; the foot of the
// perpendicular is (3, 0) and the answer 4. t is not held to 0..1, so the line runs on past both
// ends: p = (20, 4) is also 4 away.
double GetLineDistance(double ax, double ay, double bx, double by, double px, double py)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double dd = dx * dx + dy * dy;
    if (dd == 0.0)
        return 0.0;
    const double vx = px - ax;
    const double vy = py - ay;
    const double t = (dx * vx + dy * vy) / dd;
    return std::hypot(t * dx - vx, t * dy - vy);
}

// --- the base ----------------------------------------------------------------------

bool CUnitMapping::IsPassableFacility(const CChiikiBuildingData* facility) const
{
    if (!IsGameObjectValid(facility) || facility->IsVacant() || facility->IsUnderConstruction())
        return true;
    // Tested before the owner, so a city facility is refused even to its own force.
    if (facility->IsCityFacility())
        return false;
    const CForceData* owner = facility->GetForce();
    if (!IsGameObjectValid(owner))
        return true;
    // A search without a force counts as hostile to nobody here.
    return !IsGameObjectValid(m_force) || !m_force->IsHostileTo(owner);
}

CGameData* CUnitMapping::GetNodeObject(int objectIndex)
{
    return GetSquareByIndex(objectIndex);
}

int CUnitMapping::GetObjectIndex(CGameData* object)
{
    const CSquareData* square = DynamicDowncast<CSquareData>(object);
    return square ? square->GetIndex() : -1;
}

// --- the whole map --------------------------------------------------------------------

CUnitSquareMapping::CUnitSquareMapping()
    : CUnitMapping(GetMapWidth() * GetMapHeight(), nullptr, nullptr, kMappingMaxLimit)
{
}

CUnitSquareMapping::CUnitSquareMapping(CSquareData* source, CSquareData* target)
    : CUnitSquareMapping()
{
    SetSource(source);
    SetTarget(target);
    SetPoints(source, target);
}

void CUnitSquareMapping::SetPoints(const CSquareData* source, const CSquareData* target)
{
    // A missing end stays at -1, off the map, which InitNodes takes as the sign to leave out the
    // corridor.
    m_sourceX = m_sourceY = m_targetX = m_targetY = -1.0;
    if (IsGameObjectValid(source)) {
        const POINT p = source->GetPosition();
        m_sourceX = p.x;
        m_sourceY = p.y;
    }
    if (IsGameObjectValid(target)) {
        const POINT p = target->GetPosition();
        m_targetX = p.x;
        m_targetY = p.y;
    }
}

void CUnitSquareMapping::InitFromMapObject(CMapObjectData* object, CSquareData* target)
{
    SetForce(object ? object->GetForce() : nullptr);
    // The object itself is the source, not its square, so that GetObjectNodes can answer all the
    // squares it covers; only the line starts from the centre square.
    SetSource(object);
    SetTarget(target);
    const CSquareData* centre = object ? GetSquareAtPoint(object->GetSquarePosition()) : nullptr;
    SetPoints(centre, target);
}

double CUnitSquareMapping::GetLineDistanceOf(int x, int y) const
{
    return GetLineDistance(m_sourceX, m_sourceY, m_targetX, m_targetY, x, y);
}

void CUnitSquareMapping::InitNodes(MappingNode* nodes, int count)
{
    const int width = GetMapWidth();
    const int height = GetMapHeight();
    if (g_template.width == width && g_template.height == height
        && static_cast<int>(g_template.nodes.size()) == count) {
        std::memcpy(nodes, g_template.nodes.data(), sizeof(MappingNode) * static_cast<size_t>(count));
    } else {
        CUnitMapping::InitNodes(nodes, count);
        for (int i = 0; i < count; ++i) {
            const CSquareData* square = GetSquareByIndex(i);
            if (!square || square->HasAnyWall()) {
                nodes[i].cost = kMappingBlocked;
                nodes[i].step = kStepBlocked;
            } else {
                nodes[i].cost = kMappingUnreached;
                nodes[i].step = square->IsWater() ? 12 : 10;
            }
            nodes[i].flags = 0;
        }
        // Kept before the surcharges are added: they belong to this search's force and line and
        // would otherwise pass into the next search.
        g_template.width = width;
        g_template.height = height;
        g_template.nodes.assign(nodes, nodes + count);
    }

    // Facilities the force may not cross.
    MappingNodeList covered;
    int first = -1;
    for (MapObjectId id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = DynamicDowncast<CChiikiBuildingData>(GetMapRecordById(id));
        if (!facility || IsPassableFacility(facility))
            continue;
        // Such a facility is made dear rather than closed: ground goes from 10 to 60, water from
        // 12 to 62. The call empties the list first, so nothing is left over from the facility
        // before.
        GetObjectNodes(covered, first, facility);
        for (MappingNode* node : covered)
            if (node->step != kStepBlocked)
                node->step = RaisedStep(node->step, 50);
    }

    // Units on the field: their own side's a little, others much more.
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit) || !unit->TestFlags(CUnitData::kFlagOnField))
            continue;
        const CSquareData* square = unit->GetSquare();
        MappingNode* node = IsGameObjectValid(square) ? GetNode(square->GetIndex()) : GetNode(-1);
        if (IsNoNode(node) || node->step == kStepBlocked)
            continue;
        // Plain ground becomes 15 under a unit of the same force and 50 under another. The
        // marching unit is not left out, so its own square rises too.
        node->step = RaisedStep(node->step, unit->IsSameForceAs(GetForce()) ? 5 : 40);
    }

    // The corridor along the straight line.
    if (m_sourceX < 0 || m_targetX < 0)
        return;
    RECT r {static_cast<LONG>(m_sourceX), static_cast<LONG>(m_sourceY), static_cast<LONG>(m_targetX),
        static_cast<LONG>(m_targetY)};
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    // The clamps keep y * width + x inside the node array. The upper edges are exclusive, which
    // loses nothing beside a vertical or horizontal line, as the fifth square out gets no discount
    // anyway.
    r.left = std::max<LONG>(0, r.left - 5);
    r.top = std::max<LONG>(0, r.top - 5);
    r.right = std::min<LONG>(width, r.right + 5);
    r.bottom = std::min<LONG>(height, r.bottom + 5);
    for (LONG y = r.top; y < r.bottom; ++y) {
        for (LONG x = r.left; x < r.right; ++x) {
            MappingNode& node = nodes[y * width + x];
            // The distance is cut to whole squares: on the line e is 5 and ground drops from 10 to
            // 5, at distance 3.6 e is 2 and it drops to 8, from 5 on nothing changes. When source
            // and target coincide each distance is 0, so the open squares of the whole box get the
            // full 5.
            const int e = 5 - static_cast<int>(GetLineDistanceOf(x, y));
            if (e > 0 && node.step != kStepBlocked && node.step != 0)
                node.step = static_cast<BYTE>(std::max(1, node.step - e));
        }
    }
}

int CUnitSquareMapping::GetObjectNodes(MappingNodeList& nodes, int& firstNode, CGameData* object)
{
    nodes.clear();
    firstNode = -1;
    CSquareList squares;
    if (CSquareData* square = DowncastGameObject<CSquareData>(object)) {
        firstNode = square->GetIndex();
        // A square under a building stands for the whole building, while firstNode stays the
        // square asked for.
        if (CChiikiBuildingData* facility = square->GetBuildingAt())
            facility->GetCoveredSquares(squares);
        else
            squares.Add(square);
    } else if (CMapObjectData* mapObject = DowncastGameObject<CMapObjectData>(object)) {
        mapObject->GetCoveredSquares(squares);
        const CSquareData* centre = GetSquareAtPoint(mapObject->GetSquarePosition());
        firstNode = centre ? centre->GetIndex() : -1;
    }
    if (IsNoNode(GetNode(firstNode)))
        firstNode = -1;
    for (CGameDataList::Position pos = squares.GetHeadPosition(); pos;) {
        MappingNode* node = GetNode(CGameDataList::GetNext(pos)->GetIndex());
        if (!IsNoNode(node))
            nodes.push_back(node);
    }
    return static_cast<int>(nodes.size());
}

int CUnitSquareMapping::GetNeighbours(MappingNodeList& nodes, MappingNode* node)
{
    return GetGridNeighbours(nodes, node, GetMapWidth());
}

MappingNode* CUnitSquareMapping::PickLowest(const MappingNodeList& nodes)
{
    if (nodes.empty())
        return nullptr;
    const int width = GetMapWidth();
    MappingNode* best = nodes.front();
    // A start value beyond the distances on a real map, so the first later node of equal cost
    // replaces the front one even if it lies farther out. With equal costs and distances 1, 2 and
    // 3 the second node wins. A lower cost wins whatever its distance.
    double bestDistance = static_cast<double>(width) * GetMapHeight();
    for (size_t n = 1; n < nodes.size(); ++n) {
        MappingNode* node = nodes[n];
        if (node->cost > best->cost)
            continue;
        const double distance = GetLineDistanceOf(node->objectIndex % width, node->objectIndex / width);
        if (node->cost < best->cost || distance < bestDistance) {
            best = node;
            bestDistance = distance;
        }
    }
    return best;
}

// --- avoiding a facility ---------------------------------------------------------------

CUnitSquareAvoidMapping::CUnitSquareAvoidMapping(
    CMapObjectData* unit, CChiikiBuildingData* avoided, CSquareData* source, CSquareData* target)
    : CUnitSquareMapping(source, target)
    , m_avoided(avoided)
{
    SetForce(unit ? unit->GetForce() : nullptr);
}

void CUnitSquareAvoidMapping::InitNodes(MappingNode* nodes, int count)
{
    // Closing comes after the base has saved the shared template, so other searches still find
    // these squares open, and it overrides the surcharges and discounts.
    CUnitSquareMapping::InitNodes(nodes, count);
    if (!m_avoided)
        return;
    for (int i = 0; i < count; ++i) {
        const CSquareData* square = GetSquareByIndex(i);
        if (square && square->GetBuildingAt() == m_avoided) {
            nodes[i].cost = kMappingBlocked;
            nodes[i].step = kStepBlocked;
        }
    }
}
