// The searches by which units march. The whole-map search finds a unit's
// route over the squares, with costs for terrain, walls, hostile facilities,
// other units and a pull towards the straight line between start and goal;
// the block search then moves the unit for one step of play in map units
// around the next squares of that route.
#pragma once

#include "world/search/GameDataMapping.h"

class CChiikiBuildingData;
class CForceData;
class CMapObjectData;
class CSquareData;

// The base of both: it remembers the searching force.
class CUnitMapping : public CGameDataMapping {
    DECLARE_DYNAMIC(CUnitMapping)
public:
    CForceData* GetForce() const { return m_force; }
    // A facility the force may cross: not valid, vacant or under
    // construction; never a city facility (types 7..10); one without owner;
    // else one whose force the searching force is not hostile to.
    bool IsPassableFacility(const CChiikiBuildingData* facility) const;

protected:
    CUnitMapping(int nodeCount, CGameData* source, CGameData* target, int limit)
        : CGameDataMapping(nodeCount, source, target, limit)
    {
    }
    void SetForce(CForceData* force) { m_force = force; }
    CGameData* GetNodeObject(int objectIndex) override;
    int GetObjectIndex(CGameData* object) override;

private:
    CForceData* m_force = nullptr;
};

// The route over every square of the map; node i is square i.
class CUnitSquareMapping : public CUnitMapping {
    DECLARE_DYNAMIC(CUnitSquareMapping)
public:
    // No source or target yet (InitFromMapObject sets them).
    CUnitSquareMapping();
    // From one square to another, for no force.
    CUnitSquareMapping(CSquareData* source, CSquareData* target);

    // From a map object's centre square to the square, for the object's
    // force.
    void InitFromMapObject(CMapObjectData* object, CSquareData* target);

    // The distance of square (x, y) from the line through the source and
    // target points; 0 when the two coincide.
    double GetLineDistanceOf(int x, int y) const;

protected:
    void InitNodes(MappingNode* nodes, int count) override;
    int GetObjectNodes(MappingNodeList& nodes, int& firstNode, CGameData* object) override;
    int GetNeighbours(MappingNodeList& nodes, MappingNode* node) override;
    // The lowest cost; of equal costs the node nearer the line, the first
    // node counting as farthest.
    MappingNode* PickLowest(const MappingNodeList& nodes) override;

    void SetPoints(const CSquareData* source, const CSquareData* target);

private:
    double m_sourceX = -1.0;
    double m_sourceY = -1.0;
    double m_targetX = -1.0;
    double m_targetY = -1.0;
};

// The same route with one facility's squares closed.
class CUnitSquareAvoidMapping : public CUnitSquareMapping {
    DECLARE_DYNAMIC(CUnitSquareAvoidMapping)
public:
    CUnitSquareAvoidMapping(
        CMapObjectData* unit, CChiikiBuildingData* avoided, CSquareData* source, CSquareData* target);

protected:
    void InitNodes(MappingNode* nodes, int count) override;

private:
    CChiikiBuildingData* m_avoided;
};

// The distance of point p from the line through a and b, in double
// precision: |t d - v| with d = b - a, v = p - a and t = (d . v) / (d . d);
// 0 when a and b coincide.
double GetLineDistance(double ax, double ay, double bx, double by, double px, double py);

// Whether the whole-map search may step onto the square of that index for
// its terrain (it has no wall); read from the cached terrain costs while
// they are kept, as the search reads them.
bool IsUnitSquareOpen(int index);

// Frees the cached terrain costs of the whole map; the next whole-map
// search builds them again. Also freed when the map size changes.
void FreeUnitSquareCostTemplate();
