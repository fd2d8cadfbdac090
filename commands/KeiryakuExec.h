// The strategies (codes 25..32): one officer walks to the target as an
// agent, and on arrival the roll fixed at dispatch decides; whatever the
// outcome, the agent's members learn from it and go home. Built so far: the
// strategy level and 30 燒夷 burn.
#pragma once

#include "commands/PersonCommandExec.h"

class CKeiryakuExec : public CPersonCommandExec {
public:
    using CPersonCommandExec::CPersonCommandExec;
    void ApplyEffect() override { MarkAndSound(); }
    // The generic strategy forecast: the command's chance against the
    // strategist's accuracy on the seed of its dispatch.
    int Forecast(bool show) override;

protected:
    // The announcement, then the agent with the pre-rolled value of the
    // forecast's seed.
    void Dispatch(const DisplayText& announcement, COrderRecord& order, CMapObjectData* target);
    // The pre-rolled value of the agent's order (100 without an agent).
    int StoredRoll() const;
    // Every outcome ends with tactic groups 7 and 8 practised and the agent
    // on its way home.
    void Conclude();
};

// 30 燒夷: the facility's durability burns, and sometimes its provisions.
class CYakiuchiExec : public CFacilityTargetExec<CKeiryakuExec, 30> {
public:
    using CFacilityTargetExec::CFacilityTargetExec;

    // The person test and a valid facility of another force.
    int CanRun() override;
    void ApplyEffect() override;
    void Perform() override;
    int GetSuccessChance() override;
    int GetForecastSeed() override;
};
