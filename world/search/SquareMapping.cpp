/*
 * Lays a grid of nodes over a box of map squares around a source and gives the search its node
 * numbering, neighbours and step costs. The constructor fixes the box and with it the node count;
 * when the nodes are initialised, SetStepCost of the derived class blocks each one or sets its
 * step. One derived class uses flat steps for a range, the other goes by height and afterwards
 * checks the finished route for units and facilities.
 */
#include "world/search/SquareMapping.h"

#include <algorithm>

#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CSquareMapping, CGameDataMapping)
IMPLEMENT_DYNAMIC(CNekketsuRangeMapping, CSquareMapping)
IMPLEMENT_DYNAMIC(CRakusekiRouteMapping, CSquareMapping)

namespace {

// The right and bottom edges are exclusive. An object over columns 10 to 12 (left 10, right 13)
// with radius 8 gives columns 2 to 20, so the box is 19 wide. Four times -1 stands for no box.
RECT SquareBoxOf(CGameData* source, int radius)
{
    const CMapObjectData* object = DowncastGameObject<CMapObjectData>(source);
    const CChiikiBuildingData* facility = DynamicDowncast<CChiikiBuildingData>(object);
    if (!object || (facility && facility->IsVacant()))
        return RECT {-1, -1, -1, -1};
    RECT box;
    object->GetSquareRect(box);
    box.left = std::max(0, box.left - radius);
    box.top = std::max(0, box.top - radius);
    box.right = std::min(GetMapWidth(), box.right + radius);
    box.bottom = std::min(GetMapHeight(), box.bottom + radius);
    if (box.right <= box.left || box.bottom <= box.top)
        return RECT {-1, -1, -1, -1};
    return box;
}

int AreaOf(const RECT& box)
{
    // Clipping keeps the left edge of a real box at 0 or above, so a negative one can only be the
    // mark for no box.
    return box.left < 0 ? 0 : (box.right - box.left) * (box.bottom - box.top);
}

// The facility's own square: the one its garrison stands on, else the
// square at its centre.
CSquareData* FacilitySquare(CGameData* facility)
{
    CMapObjectData* object = DowncastGameObject<CMapObjectData>(facility);
    if (!object)
        return nullptr;
    if (CSquareData* square = object->GetSquare())
        return square;
    return GetSquareAtPoint(object->GetSquarePosition());
}

} // namespace

// --- the box of squares -------------------------------------------------------------

CSquareMapping::CSquareMapping(CGameData* source, CGameData* target, int radius)
    : CGameDataMapping(0, source, target, radius)
    , m_box(SquareBoxOf(source, radius))
{
    // The base starts with 0 nodes because the box is worked out after it; the real count has to
    // be set before the first search makes the array.
    SetNodeCount(AreaOf(m_box));
}

// The cost 60002 lies above the largest limit, 60000, so the node fails the limit test as long as
// it keeps that cost. The step 255 bars entry, though the search may open blocked nodes of the
// source or target.
void CSquareMapping::Block(MappingNode& node)
{
    node.cost = kMappingBlocked;
    node.step = kStepBlocked;
}

bool CSquareMapping::HasWorkingFacility(const CSquareData& square)
{
    const CChiikiBuildingData* facility = square.GetBuildingAt();
    return facility && !facility->IsUnderConstruction();
}

// Nodes are numbered row by row within the box. With left 2, top 5, a width of 19 and a map 200
// wide, node 20 is row 6, column 3, which is square 1203; ObjectIndexToNode turns 1203 back into
// 20.
int CSquareMapping::NodeToObjectIndex(int i)
{
    const int w = m_box.right - m_box.left;
    if (i < 0 || i >= GetNodeCount() || w <= 0)
        return -1;
    return (m_box.top + i / w) * GetMapWidth() + m_box.left + i % w;
}

int CSquareMapping::ObjectIndexToNode(int s)
{
    if (s < 0)
        return -1;
    const int x = s % GetMapWidth();
    const int y = s / GetMapWidth();
    // Column and row are tested separately, since a square just right of the box would otherwise
    // get the number of the first node in the next row.
    if (x < m_box.left || x >= m_box.right || y < m_box.top || y >= m_box.bottom)
        return -1;
    return (x - m_box.left) + (m_box.right - m_box.left) * (y - m_box.top);
}

CGameData* CSquareMapping::GetNodeObject(int objectIndex)
{
    return GetSquareByIndex(objectIndex);
}

int CSquareMapping::GetObjectIndex(CGameData* object)
{
    const CSquareData* square = DynamicDowncast<CSquareData>(object);
    return square ? square->GetIndex() : -1;
}

void CSquareMapping::InitNodes(MappingNode* nodes, int count)
{
    // The base call comes first because the loop reads the object indexes it sets.
    CGameDataMapping::InitNodes(nodes, count);
    for (int i = 0; i < count; ++i) {
        const CSquareData* square = GetSquareByIndex(nodes[i].objectIndex);
        SetStepCost(nodes[i], IsGameObjectValid(square) ? square : nullptr);
    }
}

// A square with a facility on it stands for all the squares of that facility, while firstNode
// still names the square itself. firstNode stays -1 when its square lies outside the box.
int CSquareMapping::GetObjectNodes(MappingNodeList& nodes, int& firstNode, CGameData* object)
{
    nodes.clear();
    firstNode = -1;
    CSquareList squares;
    CSquareData* first = nullptr;
    if (CSquareData* square = DowncastGameObject<CSquareData>(object)) {
        first = square;
        CChiikiBuildingData* facility = square->GetBuildingAt();
        if (facility)
            facility->GetCoveredSquares(squares);
        else
            squares.Add(square);
    } else if (CMapObjectData* mapObject = DowncastGameObject<CMapObjectData>(object)) {
        mapObject->GetCoveredSquares(squares);
        first = GetSquareAtPoint(mapObject->GetSquarePosition());
    }
    if (first)
        firstNode = ObjectIndexToNode(first->GetIndex());
    for (CGameDataList::Position pos = squares.GetHeadPosition(); pos;) {
        const CGameData* square = CGameDataList::GetNext(pos);
        // A covered square outside the box yields the shared no-node and is dropped.
        MappingNode* node = GetNode(ObjectIndexToNode(square->GetIndex()));
        if (!IsNoNode(node))
            nodes.push_back(node);
    }
    return static_cast<int>(nodes.size());
}

int CSquareMapping::GetNeighbours(MappingNodeList& nodes, MappingNode* node)
{
    // The width is that of the box, not of the map, as the nodes are numbered by box rows.
    return GetGridNeighbours(nodes, node, m_box.right - m_box.left);
}

// --- the range around a facility ------------------------------------------------------

CNekketsuRangeMapping::CNekketsuRangeMapping(CGameData* facility)
    : CSquareMapping(facility, nullptr, 8)
{
}

// The radius of 8 is also the cost limit, so with steps of 1 the limit counts squares walked,
// detours around blocked squares included.
void CNekketsuRangeMapping::SetStepCost(MappingNode& node, const CSquareData* square)
{
    if (!square || square->IsWalledIn() || HasWorkingFacility(*square))
        Block(node);
    else
        node.step = 1;
}

// --- the downhill route ------------------------------------------------------------------

CRakusekiRouteMapping::CRakusekiRouteMapping(CGameData* facility, CGameData* square)
    : CSquareMapping(facility, square, 10)
{
    // Read by SetStepCost only once a search initialises the nodes, so setting it after the base
    // constructor is early enough. At -1 every square of height 0 or more is blocked.
    const CSquareData* own = FacilitySquare(facility);
    m_sourceHeight = IsGameObjectValid(own) ? own->GetHeight() : -1;
}

void CRakusekiRouteMapping::SetStepCost(MappingNode& node, const CSquareData* square)
{
    if (!square || square->GetHeight() > m_sourceHeight || square->IsWalledIn() || HasWorkingFacility(*square))
        Block(node);
    else
        node.step = static_cast<BYTE>(limsub(10, square->GetHeight()) & 0xFF);
}

int CRakusekiRouteMapping::GetClearRoute(CSquareList& list)
{
    // Emptied at once and filled only at the end, so each early return leaves the caller an empty
    // list.
    list.RemoveAll();
    CSquareList route;
    if (SearchList(route) == 0)
        return 0;
    MappingNodeList own;
    int first = -1;
    // Needs the nodes made by SearchList above. The facility's own squares come off before the
    // checks below, or a working facility would refuse its own route.
    GetObjectNodes(own, first, GetSource());
    for (MappingNode* node : own)
        route.Remove(GetNodeObject(node->objectIndex));
    if (route.IsEmpty())
        return 0;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && unit->TestFlags(CUnitData::kFlagOnField) && route.Contains(unit->GetSquare()))
            return 0;
    }
    // The search blocks the squares of working facilities but may open those of the target, so the
    // end of the route has to be tested again.
    for (CGameDataList::Position pos = route.GetHeadPosition(); pos;) {
        const CSquareData* square = static_cast<const CSquareData*>(CGameDataList::GetNext(pos));
        if (HasWorkingFacility(*square))
            return 0;
    }
    list.CopyFrom(route);
    return list.GetCount();
}
