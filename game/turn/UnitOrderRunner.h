// The three runners of the execution phase. Each takes units (or targeted
// objects) one by one from the lists it builds when it starts and runs, as
// its child, the executor that the commands make for them:
//   - the field-order runner: the retreat and pursuit passes, then every unit
//     on a field order, the most mobile formations first, then the agents on
//     person commands, which take their daily step toward the target;
//   - the engagement runner: movements, contact bookkeeping, attacks on the
//     targeted objects, tactic sequences, field works and agent missions;
//   - the agent runner, after the playback: the diplomatic missions and
//     searches, then the recalls with their report.
// A unit that is no longer valid when its turn comes, or whose order makes
// no executor, is dropped.
#pragma once

#include "game/turn/Process.h"
#include "world/lists/MapLists.h"
#include "world/lists/UnitList.h"

class CUnitData;

class CUnitOrderRunner : public CProcess {
public:
    CUnitOrderRunner(CTask* parent, int kind)
        : CProcess(parent)
        , m_kind(kind)
    {
    }
    // The executor of the unit's standing order (codes 21..52), made with
    // this runner's execution kind; null for other codes.
    CTask* CreateExecutor(CUnitData* unit);
    int GetExecutionKind() const { return m_kind; }
    // Shows the progress of the player's missions on the main map: his
    // agents still on their way, the fewest days left first, at most five.
    static void QueueMissionProgress();

protected:
    // Takes the head of the list; starts its executor when the unit is
    // valid and has one. False when the list was empty.
    bool RunHeadOf(CUnitList& list);

private:
    int m_kind;
};

class CFieldOrderRunner : public CUnitOrderRunner {
public:
    enum State {
        kStatePursuit = 1002,
        kStateSort = 1003,
        kStateUnits = 1004,
    };
    explicit CFieldOrderRunner(CTask* parent)
        : CUnitOrderRunner(parent, 1)
    {
    }
    int Start() override;
    void Step() override;
    // Queues the unit step (the view advances the unit pictures).
    int GetResult() override;

    // For a unit on a field order: limsub(255, its formation's value D) x
    // 256 + its order code; else 0 (so the walking agents come last).
    static int OrderKey(CUnitData* unit);
    // A unit on a field order (38..52), or an agent on a person command
    // (21..37).
    static bool TakesDailyStep(const CUnitData* unit);
    static constexpr int kFirstPersonOrder = 21;
    static constexpr int kLastPersonOrder = 37;

private:
    int m_state = kTaskStateFirst;
    CUnitList m_units;
};

class CEngagementRunner : public CUnitOrderRunner {
public:
    enum State {
        kStateMovements = 1001,
        kStateContacts = 1002,
        kStateTargets = 1003,
        kStateTactics = 1004,
        kStateFieldWorks = 1005,
        kStateAgents = 1006,
    };
    explicit CEngagementRunner(CTask* parent)
        : CUnitOrderRunner(parent, 2)
    {
    }
    // Refuses when no unit can take part.
    int Start() override;
    void Step() override;
    int GetResult() override;

    // The engaging flag stays only while the unit reaches its second unit;
    // the under-attack flag only while some unit targeting it reaches it.
    static void UpdateContacts();

private:
    CUnitList m_candidates;
    CUnitList m_movements;
    CMapObjectList m_targets;
    CUnitList m_tactics;
    CUnitList m_fieldWorks;
    CUnitList m_agents;
    int m_state = kTaskStateFirst;
};

class CAgentOrderRunner : public CUnitOrderRunner {
public:
    enum State {
        kStateMissions = 1001,
        kStateRecallReport = 1003,
        kStateRecalls = 1004,
    };
    // The message of the recall report.
    static constexpr DWORD kRecallReport = 7404;

    explicit CAgentOrderRunner(CTask* parent)
        : CUnitOrderRunner(parent, 2)
    {
    }
    int Start() override;
    void Step() override;

    // The diplomatic missions (codes 33..36) and searches (23) of units in
    // the field or in working facilities.
    int FillList(CUnitList& list);
    // The best politics among the members, + 1000 unless a search.
    static int OrderKey(CUnitData* unit);
    // Captives in transfer reach the corps that receives them.
    void SettleCaptives();
    // The persons home from a recall are told to the player, per facility.
    void ReportRecalls();

private:
    int m_state = kTaskStateFirst;
    CUnitList m_agents;
    CUnitList m_recalls;
};
