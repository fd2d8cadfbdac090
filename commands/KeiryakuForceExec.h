// The strategies aimed at a force: 29 離間 sows discord between an officer of
// another force and his ruler, 32 流言 spreads a rumour that sets a force
// against another one. The agent walks to the officer's base (29) or to
// the base of the first force's ruler (32).
#pragma once

#include "commands/KeiryakuExec.h"

class CForceData;

// The force toward which the person's force is least friendly among the
// unmarked main forces other than his and the actor's (the first of equals
// in table order); the actor's force when there is none.
CForceData* FindRivalForce(CPersonData* target, CForceData* actorForce);

// 29 離間: the target's force cools toward its rival, and the target's
// loyalty wavers.
class CRikanExec : public CTargetedExec<CKeiryakuExec, 29, CPersonData> {
public:
    using CTargetedExec::CTargetedExec;

    // The person test; a serving officer of another force who is not its
    // ruler.
    int CanRun() override;
    int GetSuccessChance() override;

protected:
    void Arrive(CPersonData* actor) override;
    // The target's base; the seed and the order name the person.
    CMapObjectData* GetTargetObject() const override;
    CGameData* GetTargetRecord() const override;
    COrderRecord MakeOrder(int roll) const override;
    int GetAnnouncement() const override { return 5693; }
};

// 32 流言: the first force cools toward the second, and its least loyal
// officer may lose loyalty.
class CRyuugenExec : public CKeiryakuExec {
public:
    CRyuugenExec(CTask* parent, CPersonData* person, CForceData* first, CForceData* second)
        : CKeiryakuExec(parent, 32, person)
        , m_first(first)
        , m_second(second)
    {
    }
    CRyuugenExec(CTask* parent, CUnitData* agent, int kind);

    CForceData* GetFirstForce() const { return m_first; }
    CForceData* GetSecondForce() const { return m_second; }

    // The person test; two different valid main forces, neither the
    // actor's; the actor's and the first force not both in coalitions and
    // not linked; the first force has more than one officer.
    int CanRun() override;
    int GetSuccessChance() override;
    // The seed names both forces and the person.
    int GetForecastSeed() override;

protected:
    void Arrive(CPersonData* actor) override;
    // The base of the first force's ruler.
    CMapObjectData* GetTargetObject() const override;
    CGameData* GetTargetRecord() const override;
    COrderRecord MakeOrder(int roll) const override;
    int GetAnnouncement() const override { return 5687; }

private:
    // The least loyal serving officer of the first force but its ruler.
    CPersonData* LeastLoyalOfficer() const;

    CForceData* m_first = nullptr;
    CForceData* m_second = nullptr;
};
