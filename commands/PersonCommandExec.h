// The person commands (codes 21..37): officers leave their base as one agent
// unit that carries the command's order record and walks a straight line to
// the target; on arrival the command's effect happens there. This file holds
// the two levels every person command shares (the person test, the dispatch,
// the daily advance, the arrival check, the refused arrival) and the
// commands that only move officers: 21 召來 summon, 22 移動 move and 37 撤回
// recall.
#pragma once

#include "commands/CommandExec.h"

class COrderRecord;
struct DisplayText;

// The sound a person command's dispatch plays for the player's corps: 19
// for 28, 16 for 25, 26 and 29..32, 17 for the others.
int GetPersonCommandEffect(int command);

// One day of an agent's walk toward its order's target position: a day's
// length along the straight line, or onto the target when it is nearer.
// Answers the distance that was left before the step (0 when the agent
// stands on the target or is not a valid unit).
int AdvanceAgent(CUnitData* agent);

class CPersonCommandExec : public CPlainCommandExec {
public:
    // From a decision (kind 0).
    CPersonCommandExec(CTask* parent, int command, const CPersonList& persons)
        : CPlainCommandExec(parent, command, persons, kExecApplyEffect)
    {
    }
    CPersonCommandExec(CTask* parent, int command, CPersonData* person)
        : CPlainCommandExec(parent, command, person, kExecApplyEffect)
    {
    }
    // From an agent's standing order.
    CPersonCommandExec(CTask* parent, int command, CUnitData* agent, int kind)
        : CPlainCommandExec(parent, command, agent, kind)
    {
    }

    // The person test: a serving executing person; for a decision his base
    // is of his corps, a garrison facility in its working state, and he has
    // not acted this turn; on arrival the agent still carries this command.
    int CanRun() override;
    // An arrived agent whose command cannot run goes home.
    void OnRefused() override;
    // The agent's remaining days are over.
    bool Check() override;
    void ApplyAlternative() override { AdvanceAgent(GetActingObject()); }

protected:
    // The person test above; answers the executing person when it passes,
    // so that a command's own test need not look him up again. corps, when
    // given, receives his corps when the test has found it valid (for a
    // decision); it is left as it was otherwise.
    CPersonData* PersonTest(CForceData** corps = nullptr);
    // The dispatch sound for the player's corps, then every executing
    // person has acted this turn.
    void MarkAndSound();
    // The executing person speaks the announcement (style 170) when his corps
    // is the player's.
    void Announce(const DisplayText& text) const;
    // Forms the agent of the persons, gives it the order and the days to the
    // target (measured to the given object, the target when null), and
    // lets the garrison left behind choose its leader again. Null when no
    // agent could be formed.
    CUnitData* SendAgent(const CGameDataList& persons, const COrderRecord& order, CMapObjectData* target,
        CMapObjectData* measuredTo = nullptr);
    // The command's target facility, from a decision or from the agent's
    // standing order (null when the order names none).
    CChiikiBuildingData* TargetFacilityOfOrder() const;
};

// The person actions (21..24, 37): their dispatch marks and sounds.
class CPersonActionExec : public CPersonCommandExec {
public:
    using CPersonCommandExec::CPersonCommandExec;
    void ApplyEffect() override { MarkAndSound(); }

protected:
    // The person test, a valid target of durability 0 or more, and every
    // executing person serving and, for a decision, not yet acted.
    int ActionTest(CChiikiBuildingData* target);
};

// The agent's standing order (an empty record for an invalid unit).
COrderRecord StandingOrderOf(CUnitData* agent);

// The target an agent's standing order names, when it is of the kind asked
// (a facility: a city or a regional facility); null else.
CChiikiBuildingData* OrderTargetOf(CUnitData* agent, const CChiikiBuildingData*);
CUnitData* OrderTargetOf(CUnitData* agent, const CUnitData*);
CPersonData* OrderTargetOf(CUnitData* agent, const CPersonData*);

// A command of the level aimed at one target, from a decision (one person
// and the target) or from an agent's standing order.
template <class Level, int Code, class Target = CChiikiBuildingData>
class CTargetedExec : public Level {
public:
    CTargetedExec(CTask* parent, CPersonData* person, Target* target)
        : Level(parent, Code, person)
        , m_target(target)
    {
    }
    CTargetedExec(CTask* parent, CUnitData* agent, int kind)
        : Level(parent, Code, agent, kind)
        , m_target(OrderTargetOf(agent, static_cast<const Target*>(nullptr)))
    {
    }
    Target* GetTarget() const { return m_target; }

protected:
    Target* m_target;
};

// The commands that bring officers to a facility of their force (21, 22, 37)
// share the target and the arrival: the agent enters the target.
class CFacilityMoveExec : public CPersonActionExec {
public:
    CFacilityMoveExec(CTask* parent, int command, const CPersonList& persons, CChiikiBuildingData* target)
        : CPersonActionExec(parent, command, persons)
        , m_target(target)
    {
    }
    CFacilityMoveExec(CTask* parent, int command, CUnitData* agent, int kind)
        : CPersonActionExec(parent, command, agent, kind)
    {
        m_target = TargetFacilityOfOrder();
    }
    CChiikiBuildingData* GetTarget() const { return m_target; }
    void Perform() override;

protected:
    // Whether the agent entering the target is told.
    virtual bool ReportsArrival() const { return true; }

    CChiikiBuildingData* m_target = nullptr;
};

// The code's executor from a decision (the persons and the target) or from
// an agent's standing order.
template <int Code>
class CFacilityMoveExecOf : public CFacilityMoveExec {
public:
    CFacilityMoveExecOf(CTask* parent, const CPersonList& persons, CChiikiBuildingData* target)
        : CFacilityMoveExec(parent, Code, persons, target)
    {
    }
    CFacilityMoveExecOf(CTask* parent, CUnitData* agent, int kind)
        : CFacilityMoveExec(parent, Code, agent, kind)
    {
    }
};

// 21 召來: officers of several bases are called to the target; each base's
// officers walk as one agent on a move order (22).
class CYobiyoseExec : public CFacilityMoveExecOf<21> {
public:
    using CFacilityMoveExecOf::CFacilityMoveExecOf;
    int CanRun() override;
    void ApplyEffect() override;
};

// 22 移動: the officers move to the target; a ruler moving into another
// corps's facility takes it and its units into his corps.
class CIdouExec : public CFacilityMoveExecOf<22> {
public:
    using CFacilityMoveExecOf::CFacilityMoveExecOf;
    int CanRun() override { return ActionTest(m_target); }
    void ApplyEffect() override;
};

// 37 撤回: an agent going home enters its base; with the keep flag the
// entry is not told (the agent runner tells the recalls of a day at once).
class CTekkaiExec : public CFacilityMoveExec {
public:
    CTekkaiExec(CTask* parent, CUnitData* agent, int kind, int keep)
        : CFacilityMoveExec(parent, 37, agent, kind)
        , m_keep(keep ? 1 : 0)
    {
    }
    int CanRun() override { return ActionTest(m_target); }
    int GetKeepFlag() const { return m_keep; }

protected:
    bool ReportsArrival() const override { return m_keep == 0; }

private:
    int m_keep;
};

// The makers of the person commands' executors from an agent's standing
// order (codes 21..37); null for a code whose executor is not built.
using PersonExecutorMaker = CCommandExec* (*)(CTask* runner, CUnitData* agent, int kind);
PersonExecutorMaker GetPersonExecutorMaker(int orderCode);
