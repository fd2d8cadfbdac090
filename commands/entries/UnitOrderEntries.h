// The orders the player gives to a unit already on the map: 攻擊 (attack),
// 進軍 (advance), 輸送 (transport by a transport unit) and the advance of a
// works unit. Each takes the
// unit's make-up, policies, order target and relay square into a plan, lets
// the player pick a new destination on the map and fix the unit's conduct,
// and gives the unit its new order through the executor. Cancelling the
// target ends the command; a no at the war confirmation or a cancelled
// policy goes back to the target, which opens with the current choice.
#pragma once

#include "commands/DeployExec.h"
#include "commands/UnitCommandExec.h"
#include "commands/entries/SortieEntries.h"
#include "world/lists/MapLists.h"

class CUnitData;
struct ShingunChoice;

class CUnitOrderEntry : public CStagedEntry {
public:
    static constexpr int kStageTarget = 1001;
    static constexpr int kOrderedThisMonth = 6113;

    // success: the explanation shown when the order may be given.
    CUnitOrderEntry(CTask* parent, int commandType, int success, CForceData* actor, CUnitData* unit)
        : CStagedEntry(parent, commandType, actor)
        , m_unit(unit)
        , m_success(success)
    {
    }

    // The unit is valid, not routed, confused, without formation or misled,
    // and has not been ordered this month.
    int CanRun() override;
    void FormatRefusal(CString& text, int messageId) override;

    CUnitData* GetUnit() const { return m_unit; }

protected:
    // The plan from the unit (make-up, policies, order target and relay
    // square), then the target.
    void Begin() override;
    // The kind of order target besides a city or facility that the plan
    // takes: a unit as target, a square as site; -1 none.
    virtual int OtherTargetKind() const { return kGameDataUnit; }

    // The target dialog on the candidates the predicate takes with the unit
    // as reference; confirmed: target and relay square taken, next stage;
    // cancelled: the command ends.
    void RunTargetStage(ListPredicate predicate, int next);
    // The target dialog itself, opened with the plan's target and relay
    // square.
    virtual int RunTargetDialog(const CGameDataList& candidates, ShingunChoice& choice);
    // The plan's policies, the relay square as the chase square.
    MarchPolicies PlanPolicies() const;
    // The plan's target when it is a city or facility, else none.
    CChiikiBuildingData* PlanFacility() const;

    CUnitData* m_unit;

private:
    int m_success;
};

class CKougekiEntry : public CUnitOrderEntry {
public:
    static constexpr int kCommandIndex = 38;
    static constexpr int kExplanation = 6116;
    static constexpr int kStageConfirm = 1002;
    static constexpr int kStagePolicy = 1003;
    static constexpr int kStageExecute = 1004;

    CKougekiEntry(CTask* parent, CForceData* actor, CUnitData* unit)
        : CUnitOrderEntry(parent, kCommandIndex, kExplanation, actor, unit)
    {
    }

protected:
    bool RunStage(int stage) override;
};

class CShingunEntry : public CUnitOrderEntry {
public:
    static constexpr int kCommandIndex = 39;
    static constexpr int kExplanation = 6115;
    static constexpr int kStagePolicy = 1002;
    static constexpr int kStageExecute = 1003;

    CShingunEntry(CTask* parent, CForceData* actor, CUnitData* unit)
        : CUnitOrderEntry(parent, kCommandIndex, kExplanation, actor, unit)
    {
    }

protected:
    bool RunStage(int stage) override;
};

class CUnitYusouEntry : public CUnitOrderEntry {
public:
    static constexpr int kCommandIndex = 51;
    static constexpr int kExplanation = 6114;
    static constexpr int kStagePolicy = 1002;
    static constexpr int kStageExecute = 1003;

    CUnitYusouEntry(CTask* parent, CForceData* actor, CUnitData* unit)
        : CUnitOrderEntry(parent, kCommandIndex, kExplanation, actor, unit)
    {
    }

protected:
    bool RunStage(int stage) override;
    int OtherTargetKind() const override { return -1; }
};

// The advance of a works unit (the menu's 進軍 on a works unit): to an own
// facility or on to its site; only the voluntary retreat is decided anew,
// the unit keeps its other policies.
class CKousakuShingunEntry : public CUnitOrderEntry {
public:
    static constexpr int kCommandIndex = 52;
    static constexpr int kStagePolicy = 1002;
    static constexpr int kStageExecute = 1003;

    CKousakuShingunEntry(CTask* parent, CForceData* actor, CUnitData* unit)
        : CUnitOrderEntry(parent, CShingunEntry::kCommandIndex, CShingunEntry::kExplanation, actor, unit)
    {
    }

protected:
    bool RunStage(int stage) override;
    int OtherTargetKind() const override { return kGameDataSquare; }
    // Without a target yet, the square the unit's order aims at is the
    // default destination.
    int RunTargetDialog(const CGameDataList& candidates, ShingunChoice& choice) override;
};
