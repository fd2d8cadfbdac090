// The computer's unit command 部隊 (57): it recalls the force's own field
// units to a threatened own city or gate, ordering them to advance back to
// it, while the troops so gathered fall short of what the threat needs.
#pragma once

#include "ai/Planner.h"
#include "platform/mfc/String.h"
#include "world/lists/UnitList.h"

class CMapObjectData;
class CSquareData;
struct MarchPolicies;

// The square path from the object to the square passes no city facility and
// no facility hostile to the side other than the one excepted; its length in
// squares into length when asked.
bool IsSquarePathOpen(CMapObjectData* from, CSquareData* to, const CForceData* side,
    const CChiikiBuildingData* except, int* length = nullptr);

// One unit's new order: the unit, the object it goes for, the order code and
// the four field policies it marches with.
class CUnitOrderDecision : public CPlannerChoice {
public:
    // The object when it is a valid unit, else none.
    void AddActor(CGameData* actor) override;
    // The object when it is a valid map object, else none.
    void SetTarget(CGameData* target) override;
    MarchPolicies GetPolicies() const;

    CUnitData* unit = nullptr;
    CMapObjectData* target = nullptr;
    int order = -1;
    BOOL attackOnApproach = FALSE;
    BOOL retreatAllowed = TRUE;
    BOOL pursuitAllowed = TRUE;
    BOOL fieldOrderKind = FALSE;
    CString text;
};

class CButaiPlanner : public CPlanner {
public:
    static constexpr int kCommandType = 57;

    CButaiPlanner(CTask* parent, CForceData* actor);

    // Something of another side on the map, and own cities or gates.
    int Start() override;
    // The next threatened place while the current one's lists are spent.
    bool PrepareTry() override;
    // The next unit to call back and its advance order.
    CTask* CreateExecutor() override;
    bool HasTriesLeft() override;

    // Fills the place's lists: the own units near enough to help while the
    // place is short of troops, those based there and free to return, and
    // those based there chasing an enemy far away. The total.
    int AssessThreat(CChiikiBuildingData* place);
    // 6,000 and 4,000 for each assaulting unit within 5 days whose way is
    // open, at most 26,000.
    int GetRequiredTroops(CChiikiBuildingData* place, const CGameDataList& assaulting);
    // A marked force calls back its attackers of a weak non-player city and
    // those whose quarry is gone.
    int SelectRecallsForMarkedForce(CChiikiBuildingData* place);
    // The executor of the decision's order; null for a code without one.
    CTask* CreateUnitOrderExecutor(const CUnitOrderDecision& decision);

    CChiikiBuildingData* GetPlace() const { return m_place; }
    const CUnitList& GetHomeUnits() const { return m_home; }
    const CUnitList& GetNearUnits() const { return m_near; }
    const CUnitList& GetFarChasers() const { return m_far; }
    int GetNeeded() const { return m_needed; }
    int GetAssaultTroops() const { return m_assault; }

private:
    // Own field units: of the actor's corps, on the field, state 1, neither
    // stationed nor agents.
    int ListOwnFieldUnits(CGameDataList& out) const;
    CUnitData* TakeTallied(CUnitList& list, int& tally, int limit);

    CChiikiBuildingList m_places;
    CUnitList m_home;
    CUnitList m_near;
    CUnitList m_far;
    CMapObjectList m_others;
    CChiikiBuildingData* m_place = nullptr;
    int m_homeTally = 0;
    int m_nearTally = 0;
    int m_needed = 0;
    int m_assault = 0;
};
