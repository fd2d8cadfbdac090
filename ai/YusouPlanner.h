// The computer's transport 輸送 (51): troops move, up to 10,000 at a time,
// from facilities with more than their troop figure to front-line
// facilities short of theirs, with the transport executor; a small
// garrison that would leave whole marches out instead.
#pragma once

#include "ai/DeployPlanner.h"

// One transport: where from, where to, and the plan it goes with.
class CYusouDecision : public CPlannerChoice {
public:
    // The source when it is a valid regional building, else none.
    void AddActor(CGameData* actor) override;
    // The target likewise.
    void SetTarget(CGameData* target) override;

    CChiikiBuildingData* source = nullptr;
    CChiikiBuildingData* target = nullptr;
    CHoushinKetteiData decided;
};

class CYusouPlanner : public CDeployPlanner {
public:
    static constexpr int kCommandType = 51;
    static constexpr int kMostTroops = 10000;

    CYusouPlanner(CTask* parent, CForceData* actor);

    // The balances, then sources and targets; true when there are both.
    int Start() override;
    // The next source and the first target it can reach.
    bool PrepareTry() override;
    CTask* CreateExecutor() override;
    bool HasTriesLeft() override;

    // Every facility's troops above (below) its troop figure, counting the
    // units at it by half and those carrying troops to it in full; 0 for
    // a facility that is not the force's.
    void ComputeBalances();
    int GetBalance(const CChiikiBuildingData* facility) const;
    // The way crosses the region of a facility hostile to the source's
    // force or the inside of a city facility.
    static bool IsPathBlocked(CChiikiBuildingData* source, CChiikiBuildingData* target);
    // The weakest available officer of the source escorts up to 10,000.
    bool ChooseEscort(CYusouDecision& decision);

    const CChiikiBuildingList& GetSources() const { return m_sources; }
    const CChiikiBuildingList& GetTargets() const { return m_targets; }
    const CYusouDecision& GetDecision() const { return m_decision; }

private:
    void AddBalance(const CChiikiBuildingData* facility, int amount);

    CChiikiBuildingList m_sources;
    CChiikiBuildingList m_targets;
    int m_balances[kFacilityIds] = {};
    CYusouDecision m_decision;
};
