// The strategies aimed at a unit on the field besides the false report: 26
// 擾亂 disturbance of an enemy unit, 27 激勵 encouragement and 28 救援
// rescue of a unit of the actor's own force.
#pragma once

#include "commands/KeiryakuExec.h"

// 26 擾亂: the enemy unit loses its formation for some days and morale.
class CKakuranExec : public CKeiryakuTargetExec<26, CUnitData> {
public:
    using CKeiryakuTargetExec::CKeiryakuTargetExec;

    // As the false report's, but on arrival only in state 1, and never
    // against formation 27.
    int CanRun() override;
    int GetSuccessChance() override;

protected:
    void Arrive(CPersonData* actor) override;
    int GetAnnouncement() const override { return 5723; }
};

// 27 激勵: an own unit is elated for some days and gains morale.
class CGekireiExec : public CKeiryakuTargetExec<27, CUnitData> {
public:
    using CKeiryakuTargetExec::CKeiryakuTargetExec;

    // An own unit on the field whose morale is below 100 or whose state is
    // not 1; on arrival not yet elated.
    int CanRun() override;
    int GetSuccessChance() override;

protected:
    void Arrive(CPersonData* actor) override;
    int GetAnnouncement() const override { return 5711; }
};

// 28 救援: the agent brings troops to an own unit; a success brings more,
// puts the unit back in order and may teach the actor.
class CKyuuenExec : public CKeiryakuTargetExec<28, CUnitData> {
public:
    using CKeiryakuTargetExec::CKeiryakuTargetExec;

    // The troops a success brings, and the most a unit may hold.
    static constexpr int kRescueTroops = 3000;
    static constexpr int kUnitTroopCap = 60000;

    // An own unit on the field; for a decision the actor's base holds the
    // rescue's troops, on arrival the unit is below its troop limit.
    int CanRun() override;
    int GetSuccessChance() override;

protected:
    void Arrive(CPersonData* actor) override;
    int GetAnnouncement() const override { return 5717; }
    // The order carries the rescue's supply word.
    COrderRecord MakeOrder(int roll) const override;
};
