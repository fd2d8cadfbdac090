// The strategies (codes 25..32): one officer walks to the target as an
// agent, and on arrival the roll fixed at dispatch decides; whatever the
// outcome, the agent's members learn from it and go home. Built so far: the
// strategy level, 25 偽報 false report and 30 燒夷 burn.
#pragma once

#include "commands/PersonCommandExec.h"

class CKeiryakuExec : public CPersonCommandExec {
public:
    using CPersonCommandExec::CPersonCommandExec;
    // The dispatch: the announcement (officer message, style 170, for the
    // player's corps), then the agent on the command's order with the
    // pre-rolled value of the forecast's seed.
    void ApplyEffect() override;
    // The seed of the forecast and of the dispatch's roll: the target and
    // the acting person.
    int GetForecastSeed() override;
    // The generic strategy forecast: the command's chance against the
    // strategist's accuracy on that seed.
    int Forecast(bool show) override;

protected:
    // The target the agent walks to; null when it is not valid.
    virtual CMapObjectData* GetTargetObject() const = 0;
    // The announcement's message (the person, his corps leader, the target).
    virtual int GetAnnouncement() const = 0;
    // The pre-rolled value of the agent's order (100 without an agent).
    int StoredRoll() const;
    // Every outcome ends with tactic groups 7 and 8 practised and the agent
    // on its way home.
    void Conclude();
};

// 30 燒夷: the facility's durability burns, and sometimes its provisions.
class CYakiuchiExec : public CTargetedExec<CKeiryakuExec, 30> {
public:
    using CTargetedExec::CTargetedExec;

    // The person test and a valid facility of another force.
    int CanRun() override;
    void Perform() override;
    int GetSuccessChance() override;

protected:
    CMapObjectData* GetTargetObject() const override;
    int GetAnnouncement() const override { return 5705; }
};

// 25 偽報: a false report sends an enemy unit back for some days.
class CGihouExec : public CTargetedExec<CKeiryakuExec, 25, CUnitData> {
public:
    using CTargetedExec::CTargetedExec;

    // The person test; an enemy unit on the field (on arrival in state 1 or
    // 5) whose force is not tied to the actor's by coalitions or a link.
    int CanRun() override;
    int GetSuccessChance() override;
    void Perform() override;

protected:
    CMapObjectData* GetTargetObject() const override;
    int GetAnnouncement() const override { return 5681; }
};
