// One step of a marching unit: a search in map units (five to a square)
// inside a box around the next squares of its route, the unit's movement
// budget, and the object that stops it.
#pragma once

#include <memory>

#include "world/lists/TypedLists.h"
#include "world/search/UnitMapping.h"

class CUnitData;

class CUnitBlockMapping : public CUnitMapping {
    DECLARE_DYNAMIC(CUnitBlockMapping)
public:
    // The unit's mobility (its formation's value D) is the limit; the
    // first max(3, (w + mobility + 4) / 5) squares of the route make the
    // box (w the unit's width), the last of them is the target.
    CUnitBlockMapping(CUnitData* unit, const CGameDataList& route);

    // Moves the unit's rectangle along the path by its budget: out is where
    // it ends. Answers the largest blocking object the next position would
    // touch (the unit then stays in front of it), or null.
    CMapObjectData* Advance(RECT& out);

    const RECT& GetBox() const { return m_box; }
    const CMapObjectList& GetBlockingObjects() const { return m_blocking; }

protected:
    void InitNodes(MappingNode* nodes, int count) override;
    int GetObjectNodes(MappingNodeList& nodes, int& firstNode, CGameData* object) override;
    int GetNeighbours(MappingNodeList& nodes, MappingNode* node) override;
    // The lowest cost; a later node of equal cost wins a 50 percent roll.
    MappingNode* PickLowest(const MappingNodeList& nodes) override;
    int NodeToObjectIndex(int nodeIndex) override;
    int ObjectIndexToNode(int objectIndex) override;

private:
    // The rectangle of the object (map units) and the node of its centre.
    RECT GetObjectRect(CGameData* object, int& firstNode);
    int PointToNode(int x, int y) const;
    void RaiseRings(RECT r, int a, int d);
    bool IsBlockingFor(CMapObjectData* object) const;
    CMapObjectData* FindBlockerAt(const RECT& r) const;

    RECT m_box {0, 0, 0, 0};
    CUnitData* m_unit = nullptr;
    CMapObjectList m_blocking;
};

// The map units a unit may move this step for a movement value s: five a
// point, an odd value adding half a point at random, halved when engaged,
// rounded up to tens.
int GetMoveBudget(CUnitData* unit, int s);
