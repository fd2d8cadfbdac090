// The computer's relief 救援 (28): the force's own field units with room for
// 3,000 troops or more and morale left get troops from a city that can
// spare them, the weakest first. A city keeps a reserve against the units
// attacking it (more on the frontier); one that cannot spare it sends
// nobody this turn. Transports are never relieved, marching units only
// while they fight.
#pragma once

#include "ai/KeiryakuPlanner.h"
#include "world/lists/UnitList.h"

class CChiikiBuildingData;

class CKyuuenPlanner : public CKeiryakuPlanner {
public:
    static constexpr int kCommandType = 28;
    static constexpr int kLeastRoom = 3000;
    static constexpr int kLeastMorale = 25;
    static constexpr int kLeastSourceTroops = 6000;
    static constexpr int kFrontierSourceTroops = 13000;
    static constexpr int kSpare = 3000;

    CKyuuenPlanner(CTask* parent, CForceData* actor);

    CGameDataList& GetTargets() override { return m_targets; }
    // Pairs until the actor's base can spare the troops beyond its reserve;
    // a base that cannot loses all its officers from the actor list.
    CTask* CreateExecutor() override;

    // A unit that may be relieved.
    static bool IsReliefTarget(CUnitData* unit);
    // The troops the facility keeps: max(10,000 on a frontier city or gate,
    // 8,000 + 4,000 per attacker up to 20,000).
    int GetReserve(CChiikiBuildingData* facility) const;
    // The field units attacking the facility whose way to it is open: no
    // city facility on it, and no other facility that is hostile to the
    // unit or that a unit more than four days away would have to pass.
    static int CountAttackers(CChiikiBuildingData* facility);

protected:
    bool FillTargets() override;
    // The own cities of 6,000 troops or more with a field unit within reach;
    // a frontier city or gate only from 13,000.
    int GetActorCities(CGameDataList& out) override;

private:
    CUnitList m_targets;
};
