// The executor of one decided command: a task with a fixed state machine
// that changes the world records, shows the command's messages and queues its
// animations. A front-end or a planner builds one from its executing persons
// and runs it as a child; the execution phase's runners build one from a
// unit's standing order; order dialogs and planners build one only to ask it
// for its start test, success chance or forecast.
//
// Execution kinds: 0 apply the decision (ApplyEffect once), 1 one
// alternative step (ApplyAlternative once), 2 the full sequence Check,
// Prepare, Show, Run, Perform (one per step), 3 Check, then wait until
// WaitDone.
//
// The executing persons. The program keeps one list of them, which every
// constructor empties and refills and which survives the executor (the
// persons of the most recently built executor). Each executor also keeps its
// own copy and acts on that one, so an executor built for an estimate while
// another one waits to run never changes whom the waiting one acts with.
#pragma once

#include <memory>
#include <vector>

#include "game/turn/Process.h"
#include "world/lists/PersonList.h"
#include "world/records/PersonData.h"

class CChiikiBuildingData;
class CCityData;
class CForceData;
class CGameData;
class CMapObjectData;
class CSquareData;
class CPersonData;
class CUnitData;

// The program-wide list of the executing persons of the most recently built
// executor.
CPersonList& GetExecutingPersons();

// Execution kinds.
enum : int {
    kExecApplyEffect = 0,
    kExecAlternative = 1,
    kExecSequence = 2,
    kExecWait = 3,
};

class CCommandExec : public CProcess {
public:
    // The steps of the state machine.
    enum State {
        kStateCheck = 1001,
        kStateShow = 1002,
        kStateRun = 1003,
        kStatePerform = 1004,
        kStateWait = 1005,
    };

    CCommandExec(CTask* parent, int command, const CPersonList& persons, int kind);
    CCommandExec(CTask* parent, int command, CPersonData* person, int kind);
    // With kind 3 the executor has no acting object and no persons.
    CCommandExec(CTask* parent, int command, CUnitData* unit, int kind);

    // --- the task
    // Asks CanRun; a refusal calls OnRefused and the executor is not run.
    int Start() override;
    void Step() override;
    int GetResult() override { return kTaskResultDone; }
    // True while the executor has executing persons.
    int CanRun() override { return m_persons.IsEmpty() ? 0 : 1; }

    // --- the command's operations
    virtual void OnRefused() { }
    virtual void ApplyEffect() { }
    // The officers the player chose together for this order while the
    // companion tool was linked, this executor's officer first. The choice
    // belongs to this executor alone: another order's choice never reaches
    // it, and it goes with the executor when the order is refused.
    void SetChosenOfficers(const CPersonList& chosen);
    const CPersonList& GetChosenOfficers() const;
    // ApplyEffect, or with a choice of several officers headed by this
    // executor's officer, ApplyEffect once for each officer that may act,
    // each alone among the executing persons. The choice is used up either
    // way.
    void ApplyEffectForEachChosen();
    virtual void Perform() { }
    virtual bool Check() { return false; }
    // A task returned here runs as a child before Run.
    virtual CTask* Show() { return nullptr; }
    virtual void Prepare() { }
    virtual void Run() { }
    virtual void ApplyAlternative() { }
    virtual bool WaitDone() { return true; }
    // Percent; -1 no estimate.
    virtual int GetSuccessChance() { return -1; }
    // The seed of the forecast's rolls; -1 none.
    virtual int GetForecastSeed() { return -1; }
    // 1 the strategist forecasts success, 3 failure, -1 no forecast; with
    // show the strategist says so.
    virtual int Forecast(bool show);

    // --- estimates on a freshly built executor, each after the start test
    // -2 when the executor cannot run. A command whose chance would ask
    // again what its start test has just established answers both in one
    // pass.
    virtual int GetSuccessChanceChecked();
    int GetForecastSeedChecked();
    // -1 when it cannot run or the executing force has no valid strategist.
    int GetForecast();
    // The strategist says his forecast; nothing when it cannot run or there
    // is none.
    void ShowForecast();
    // The outcome slot, shown to no one: 1 certain success, 3 certain
    // failure, other codes open; -1 when the executor cannot run or its
    // acting person is not valid.
    int PreviewOutcome();

    // --- what the executor acts on
    int GetCommand() const { return m_command; }
    int GetExecutionKind() const { return m_kind; }
    int GetState() const { return m_state; }
    CUnitData* GetActingObject() const { return m_actingObject; }
    const CPersonList& GetPersons() const { return m_persons; }
    CPersonList& GetPersons() { return m_persons; }

    // The first executing person while he is valid, and what is taken from
    // him; each null when the person or the record between is not valid.
    // Estimates ask this several times per executor: the known head is
    // answered here, only a new head is looked at out of line.
    CPersonData* GetExecutingPerson() const
    {
        CPersonData* head = GetHeadPerson();
        return IsGameObjectValid(head) ? head : nullptr;
    }
    CPersonData* GetExecutingRuler() const;
    CPersonData* GetExecutingCorpsLeader() const;
    CForceData* GetExecutingForce() const;
    // Funds and provisions belong to the corps.
    CForceData* GetExecutingCorps() const;
    CCityData* GetExecutingCity() const;
    CChiikiBuildingData* GetExecutingBase() const;
    // The strategist of the executing force's main force.
    CPersonData* GetExecutingStrategist() const;
    // 0 without a valid strategist; else 60 + max(0, int - 70) + max(0,
    // int - 90) of his intelligence.
    int GetForecastAccuracy() const;

    // The unit's remaining days to the target: the travel days between their
    // map positions, or for searches and diplomacy (codes 23, 33..36) the
    // arrival days (rounded up to tens, at least 10).
    void SetTravelDays(CUnitData* unit, CMapObjectData* target) const;
    // Every force record of the executing force's main force runs its force
    // update (not forced).
    void UpdateMainForceRecords() const;

    // A new agent unit of the executing persons (of the persons given) at
    // the executing base (the first person's base), in the corps of that
    // person, without troops; null when no unit record is free.
    CUnitData* FormAgentUnit();
    CUnitData* FormAgentUnitFor(const CGameDataList& persons);
    // Forms the unit (the first free unit record when none is given) as a
    // field unit of the base's corps with the members at the square; its
    // troops leave the base's garrison; flag A sets unit flag 0x100000, flag
    // B 0x200000. A player's new unit is put on the main map and the base's
    // pictures are refreshed. Null when no unit was formed.
    CUnitData* FormFieldUnit(CUnitData* unit, CChiikiBuildingData* base, const CGameDataList& members,
        CSquareData* square, int formation, int troops, bool flagA, bool flagB);

protected:
    void SetState(int state) { m_state = state; }
    // The head of the executing persons as a person, valid or not (null when
    // it is none): for callees that test the person's validity themselves.
    CPersonData* GetHeadPerson() const
    {
        if (m_persons.GetHead() != m_headSeen)
            LookAtHead();
        return m_headPerson;
    }

private:
    void Finish() { SetNext(GetParent(), FALSE); }
    // Notes the list's head and that record as a person.
    void LookAtHead() const;

    int m_state = kTaskStateFirst;
    int m_command;
    CUnitData* m_actingObject = nullptr;
    int m_kind;
    CPersonList m_persons;
    // Made only when a choice is given: most executors are built for an
    // estimate and never hold one.
    std::unique_ptr<CPersonList> m_chosenOfficers;
    // The head of the list when last asked, and that record as a person
    // (null when it is none): a record's class never changes, so only a new
    // head is looked at again. Its validity is tested on every call.
    mutable const CGameData* m_headSeen = nullptr;
    mutable CPersonData* m_headPerson = nullptr;
};

// Gives a new executor its order's choice of several officers; answers it.
template <class Exec> Exec* WithChosenOfficers(Exec* exec, const CPersonList& chosen)
{
    exec->SetChosenOfficers(chosen);
    return exec;
}

// An executor built with the kind its caller gives; the base of the person
// and unit commands. Its start test is the base one.
class CPlainCommandExec : public CCommandExec {
public:
    using CCommandExec::CCommandExec;
};

// A command given in a city by its executing persons: always the full
// sequence (kind 2), its check always holds.
class CCityCommandExec : public CCommandExec {
public:
    CCityCommandExec(CTask* parent, int command, const CPersonList& persons)
        : CCommandExec(parent, command, persons, kExecSequence)
    {
    }
    CCityCommandExec(CTask* parent, int command, CPersonData* person)
        : CCommandExec(parent, command, person, kExecSequence)
    {
    }
    bool Check() override { return true; }
};

// --- helpers of the concrete executors ---------------------------------------

// The persons of the list, in its order.
std::vector<CPersonData*> PersonsOf(const CGameDataList& list);

// Person flag 0x1000 (acted this turn) on every person of the list.
void MarkPersonsActed(const CGameDataList& persons);
// The link word of every person of the list back to 0.
void ClearPersonsLink(const CGameDataList& persons);
// A member of the unit has the tactic (0..40) as his personal tactic.
bool UnitHasTacticHolder(CUnitData* unit, int tactic);
// Every member of the unit may use his tactic again at once (his tactic
// wait, person parameter 179, becomes 0).
void ResetMembersValue(CUnitData* unit);
