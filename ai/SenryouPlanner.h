// The computer's occupation 占領 (60): a force whose ruler's ambition wins
// the roll and that aims at no force takes the unowned facilities on its
// border, the sturdiest first, each with units of 10,000 troops from its
// strong facilities next to them (40,000 troops or more, more than three in
// the garrison, morale 90), as many as the target's strength asks for.
#pragma once

#include "ai/DeployPlanner.h"

class CSenryouPlanner : public CDeployPlanner {
public:
    static constexpr int kCommandType = 60;
    static constexpr int kSourceTroops = 40000;
    static constexpr int kUnitTroops = 10000;

    CSenryouPlanner(CTask* parent, CForceData* actor);

    int Start() override;
    // The next target that the sources are strong enough for.
    bool PrepareTry() override;
    // One unit from the plan's next source.
    CTask* CreateExecutor() override;
    bool HasTriesLeft() override;
    // Sources in order until half the target's combat strength is met;
    // false when all of them together fall short.
    bool SelectActors(CGameDataList& out, CGameDataList& candidates, CGameData* target, DWORD extra) override;
    // Land: formation 6; water: the candidate of the highest value 7.
    CJinkeiData* ChooseFormation(CGameDataList& candidates, bool land) override;

    // 40,000 troops or more, more than three in the garrison, morale 90.
    static bool IsStrongSource(CChiikiBuildingData* facility);
    // A random number (one to five) of the facility's available officers
    // with 10,000 troops; false when it has no officer or cannot spare them.
    bool ChooseOfficers(CDeployPlan& plan, CChiikiBuildingData* source);

    const CChiikiBuildingList& GetSources() const { return m_sources; }
    const CChiikiBuildingList& GetTargets() const { return m_targets; }
    const CDeployPlan& GetPlan() const { return m_plan; }

private:
    CChiikiBuildingList m_sources;
    CChiikiBuildingList m_targets;
    CDeployPlan m_plan;
};
