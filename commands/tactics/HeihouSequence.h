// The tactic sequences. In a fight the combat process runs one
// CHeihouSequence for a side: it decides which officers try their tactics
// and in which order, makes one tactic task per try through its factories,
// runs it as its child and chains a follow-up after a tactic that left the
// enemy disordered. In the execution phase a CHeihouSupportSequence lets up
// to five officers of a unit fire the support tactics (28, 29).
#pragma once

#include <vector>

#include "commands/tactics/HeihouExec.h"

class CMapObjectData;

class CHeihouSequence : public CProcess {
public:
    enum : int {
        kStateChoose = 1000,
        kStateFacility = 1001,
        kStateFormation = 1002,
        kStateDuel = 1003,
        kStateOfficers = 1004,
        kStateFollowUp = 1005,
        kStateSecondTactic = 1006,
    };

    CHeihouSequence(CTask* parent, CUnitData* attacker, CUnitData* defender, int attackerLoss, int defenderLoss);

    int CanRun() override;
    void Step() override;

    // The factories: a new tactic task for the person (owned by the caller)
    // or null. Person: his assigned tactic; facility: the garrison's
    // facility's tactics; formation: the unit's special formation.
    CHeihouExec* CreatePersonHeihou(CPersonData* person);
    CHeihouExec* CreateFacilityHeihou(CPersonData* person);
    CHeihouExec* CreateFormationHeihou(CPersonData* person);

    int GetState() const { return m_state; }
    CPersonList& GetQueue() { return m_queue; }
    CPersonData* GetDuelChallenger() const { return m_challenger; }
    CPersonData* GetLastActor() const { return m_lastActor; }
    int GetFollowUpFlag() const { return m_followUp; }
    // The tactics still waiting as the last actor's second tactics, in the
    // order they will be tried.
    const std::vector<int>& GetSecondTactics() const { return m_secondTactics; }
    const HeihouContext& GetContext() const { return m_context; }

    // Reads what the last tactic reported under the sequence's key (a
    // follow-up, or the end of the exchange) and clears it.
    void TakeChildResult();

private:
    void ChooseStep();
    void ChooseFollowUp();
    // The last actor's other tactics, queued after he fired one that earns
    // the tool's second tactics.
    void QueueSecondTactics(int fired);
    // Tries the queued tactics in turn, each on its own chance: the first
    // taken runs as the unit's tactic; false when none was.
    bool RunSecondTactic();
    // Runs the tactic as the child; false for none.
    bool RunTactic(CHeihouExec* tactic);

    CPersonData* m_challenger = nullptr;
    CPersonList m_queue;
    CPersonData* m_lastActor = nullptr;
    int m_followUp = 0;
    int m_formationTurnTaken = 0;
    int m_lastTactic = -1; // the last actor's tactic that earns second tactics, until it reports
    std::vector<int> m_secondTactics;
    int m_secondTried = 0;
    HeihouContext m_context;
    int m_state = kStateChoose;
    bool m_counted = false; // the journal has this sequence
};

class CHeihouSupportSequence : public CProcess {
public:
    CHeihouSupportSequence(CTask* parent, CUnitData* unit);

    int CanRun() override;
    void Step() override;
    // Tactic 28 or 29 of the person; null for any other.
    CHeihouExec* CreateSupportHeihou(CPersonData* person);

    int GetState() const { return m_state; }
    CPersonList& GetQueue() { return m_queue; }

private:
    CPersonList m_queue;
    HeihouContext m_context;
    int m_state = kTaskStateFirst;
};

// Person-list predicates of the sequence. Rested and healthy: rest counter
// and health both 0 or less. A follow-up after a tactic that disordered the
// enemy needs a rested, healthy officer with an assigned tactic of 6 to 11
// (far) or of 0 to 11 (near, within reach 1 of a field defender).
int IsRestedAndHealthy(CListBlock* block);
int CanFollowUpFar(CListBlock* block);
int CanFollowUpNear(CListBlock* block);

// The combat process's maker of a side's sequence (the units of both map
// objects); null when the acting side has no unit.
CTask* CreateCombatHeihouSequence(
    CTask* process, CMapObjectData* user, CMapObjectData* opponent, int userLoss, int opponentLoss);
