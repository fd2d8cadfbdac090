// The one shortest-cost search of the program: over nodes that stand for
// objects (map squares, map points), from a source outward, either to every
// node within a cost limit (a range) or to the cheapest route to a target
// (a path). Derived classes decide what a node is, which nodes neighbour
// each other and what stepping onto a node costs.
//
// The cost of a path is the sum of the step costs of the nodes it enters,
// so the first time a node is reached is the cheapest; the open list hands
// nodes out by cost, equal costs in the order they arrived, and the search
// stops as soon as the goal is next to the node being expanded.
#pragma once

#include <vector>

#include "platform/mfc/Object.h"
#include "platform/win32/Types.h"

class CGameData;
class CGameDataList;

struct MappingNode {
    int nodeIndex = -1; // position in the array
    int objectIndex = -1; // for squares the square index y x W + x
    WORD cost = 60001; // best cost found
    BYTE step = 255; // cost of stepping onto the node
    BYTE flags = 0;
};

constexpr WORD kMappingUnreached = 60001;
constexpr WORD kMappingBlocked = 60002;
constexpr BYTE kStepBlocked = 255; // never entered
constexpr BYTE kStepOpened = 251; // a blocked node of the source or target opened for the search
constexpr BYTE kNodeGoal = 1;
constexpr BYTE kNodeStart = 2;
constexpr int kMappingMaxLimit = 60000;

using MappingNodeList = std::vector<MappingNode*>;

class CGameDataMapping : public CObject {
    DECLARE_DYNAMIC(CGameDataMapping)
public:
    // A limit outside 1..60000 is held to it.
    CGameDataMapping(int nodeCount, CGameData* source, CGameData* target, int limit);
    ~CGameDataMapping() override;
    CGameDataMapping(const CGameDataMapping&) = delete;
    CGameDataMapping& operator=(const CGameDataMapping&) = delete;

    // Empties the list, searches, then fills it: with a target the path's
    // objects from the source on, without one every object within the limit
    // in node order. Answers the count.
    int SearchList(CGameDataList& list);
    // Runs the search; the nodes keep their costs afterwards, and a second
    // search on the same object starts from them.
    void Search();
    int ResultWithinLimit(CGameDataList& list);
    int ResultPath(CGameDataList& list);
    bool IsWithinLimit(int cost) const { return cost <= GetLimit(); }

    int GetLimit() const;
    // The limit as given, before it is held to 1..60000.
    int GetGivenLimit() const { return m_limit; }
    int GetNodeCount() const { return m_count; }
    CGameData* GetSource() const { return m_source; }
    CGameData* GetTarget() const { return m_target; }

    // Lookups; anything outside the array gives a shared node that stands
    // for none and is never changed.
    MappingNode* GetNode(int index);
    MappingNode* GetNodeOfObject(CGameData* object);
    MappingNode* GetObjectNode(CGameData* object);
    static bool IsNoNode(const MappingNode* node);

    // The path from the source's first node along the cheapest neighbours
    // to the start node (or until it meets itself or a dead end).
    int TracePath(MappingNodeList& path);

protected:
    // Sets each node's own index and object index; costs and step costs
    // are left as they are.
    virtual void InitNodes(MappingNode* nodes, int count);
    // The nodes of the object, its first node's index in firstNode (-1).
    virtual int GetObjectNodes(MappingNodeList& nodes, int& firstNode, CGameData* object);
    virtual int GetNeighbours(MappingNodeList& nodes, MappingNode* node) = 0;
    // The first node of strictly lowest cost; null for none.
    virtual MappingNode* PickLowest(const MappingNodeList& nodes);
    virtual CGameData* GetNodeObject(int objectIndex) = 0;
    virtual int GetObjectIndex(CGameData* object) = 0;
    virtual int NodeToObjectIndex(int nodeIndex) { return nodeIndex; }
    virtual int ObjectIndexToNode(int objectIndex) { return objectIndex; }

    void SetSource(CGameData* source) { m_source = source; }
    void SetTarget(CGameData* target) { m_target = target; }
    void SetLimit(int limit) { m_limit = limit; }
    // Sets the node count; the array is made on the next search.
    void SetNodeCount(int count);
    MappingNode* Nodes() { return m_nodes.empty() ? nullptr : m_nodes.data(); }

    // The nodes right of, below, left of and above the node in a grid of
    // the given width (rows of the node count), in that order, each only
    // when it may be entered.
    int GetGridNeighbours(MappingNodeList& nodes, const MappingNode* node, int width);

    // Makes and initialises the nodes and marks the source and target;
    // answers the node the search starts from.
    MappingNode* Prepare();

private:
    void MarkObject(CGameData* object, BYTE flag);
    int CollectWithinLimit(MappingNodeList& nodes);
    // Appends the object of each node; answers the list's count.
    int AddNodeObjects(CGameDataList& list, const MappingNodeList& nodes);

    std::vector<MappingNode> m_nodes;
    int m_count = 0;
    CGameData* m_source = nullptr;
    CGameData* m_target = nullptr;
    int m_limit = 0;
};
