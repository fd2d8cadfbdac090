// The computer's reinforcement 援軍 (59): a force linked with another in a
// joint operation sends up to two units from its facilities around the
// operation's target facility to attack it, unless one of its units already
// marches on it.
#pragma once

#include "ai/DeployPlanner.h"

class CEngunPlanner : public CDeployPlanner {
public:
    static constexpr int kCommandType = 59;
    static constexpr int kMostUnits = 2;

    CEngunPlanner(CTask* parent, CForceData* actor);

    // A linked force and a link facility that is no one's or hostile.
    int Start() override;
    // The sources for the target when none are pending.
    bool PrepareTry() override;
    // The plan for the next source and its sortie executor.
    CTask* CreateExecutor() override;
    bool HasTriesLeft() override;
    // The allocation of the deploy base.
    bool SelectActors(CGameDataList& out, CGameDataList& candidates, CGameData* target, DWORD extra) override;
    // The candidate of the highest value.
    CJinkeiData* ChooseFormation(CGameDataList& candidates, bool land) override;

    // The stationed facilities near the target (its city and the cities
    // next to it) with 10,000 troops, a garrison and morale 70 whose way
    // to it is open, most troops first; none while a unit of the
    // facility's force already marches on the target.
    int CollectSources(CGameDataList& out);
    // The leader and companions by their leadership and war, troops less
    // what the facility keeps.
    bool ChooseOfficers(CDeployPlan& plan, CChiikiBuildingData* source);

    CChiikiBuildingData* GetTarget() const { return m_target; }
    const CChiikiBuildingList& GetChosenSources() const { return m_chosen; }

private:
    CChiikiBuildingList m_chosen;
    CChiikiBuildingData* m_target = nullptr;
};
