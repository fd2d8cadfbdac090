// The searches over the squares of a box around a facility: the squares
// within eight steps of it (the range its forces strike), and the downhill
// route of up to ten steps from it to a square (the rocks it rolls).
#pragma once

#include "world/search/GameDataMapping.h"

class CSquareData;
class CSquareList;

class CSquareMapping : public CGameDataMapping {
    DECLARE_DYNAMIC(CSquareMapping)
public:
    // The box is the source's square rectangle grown by the radius and
    // clipped to the map; empty while the source is not valid (or is a
    // vacant slot, which has no rectangle of its own).
    CSquareMapping(CGameData* source, CGameData* target, int radius);

    const RECT& GetBox() const { return m_box; }

protected:
    // The step cost of a node standing for a square (null off the table).
    virtual void SetStepCost(MappingNode& node, const CSquareData* square) = 0;

    void InitNodes(MappingNode* nodes, int count) override;
    int GetObjectNodes(MappingNodeList& nodes, int& firstNode, CGameData* object) override;
    int GetNeighbours(MappingNodeList& nodes, MappingNode* node) override;
    CGameData* GetNodeObject(int objectIndex) override;
    int GetObjectIndex(CGameData* object) override;
    int NodeToObjectIndex(int nodeIndex) override;
    int ObjectIndexToNode(int objectIndex) override;

    static void Block(MappingNode& node);
    // A facility that is neither vacant nor under construction stands on
    // the square.
    static bool HasWorkingFacility(const CSquareData& square);

private:
    RECT m_box {-1, -1, -1, -1};
};

// The squares within eight steps of a facility; walled-in squares and the
// squares of working facilities are not entered.
class CNekketsuRangeMapping : public CSquareMapping {
    DECLARE_DYNAMIC(CNekketsuRangeMapping)
public:
    explicit CNekketsuRangeMapping(CGameData* facility);

protected:
    void SetStepCost(MappingNode& node, const CSquareData* square) override;
};

// A route of up to ten steps from a facility down to a square: never onto a
// square higher than the facility's own (lower squares cost more).
class CRakusekiRouteMapping : public CSquareMapping {
    DECLARE_DYNAMIC(CRakusekiRouteMapping)
public:
    CRakusekiRouteMapping(CGameData* facility, CGameData* square);

    // The route's squares without the facility's own, and only when no unit
    // on the field and no working facility stands on any of them; else the
    // list is left empty. Answers the count.
    int GetClearRoute(CSquareList& list);

protected:
    void SetStepCost(MappingNode& node, const CSquareData* square) override;

private:
    int m_sourceHeight = -1;
};
