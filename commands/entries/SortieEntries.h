// The front-ends of the two commands that send a new unit out of a facility:
// 出征 (sortie: officers lead soldiers against a target or to a place) and
// 輸送 (transport: an officer leads soldiers to another own facility). Each
// decides in stages, one order dialog a step: the unit's make-up, its
// destination on the map, for a sortie the war confirmation, then its
// policy. The decisions collect in one plan, from which the executor is
// built. Cancelling a stage steps back to the one before; cancelling the
// first ends the command.
#pragma once

#include "commands/DeployExec.h"
#include "commands/entries/CommandEntry.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"

class CChiikiBuildingData;
class CMapObjectData;
class CUnitData;

// Whether the acting corps goes on with an attack on the target: an attack
// on a friendly (grade 3 or 4), coalition or linked force is asked once
// (style 170), and only while no unit of the corps attacks such a force
// already. The unit leftOut (may be null) does not count among the units
// attacking the friendly force; it does count among those attacking a
// coalition or linked force. True: go on; false: the player said no.
bool ConfirmWarTarget(CForceData* actor, CMapObjectData* target, CUnitData* leftOut);

// The destinations the predicate takes with the reference (a garrison or a
// unit): the facilities, then the units, each in id order.
void FillTargetCandidates(ListPredicate predicate, CMapObjectData* reference, CMapObjectList& candidates);

// A front-end that decides in stages, one order dialog a step; the
// decisions collect in one plan, from which the executor is built.
class CStagedEntry : public CCommandEntry {
public:
    static constexpr int kStageFirst = 1000; // remember the view centre

    using CCommandEntry::CCommandEntry;

    // 0 and 2 hand control back; 1 first restores the view centre; any other
    // stage not of the command starts it.
    void Step() override;
    // 1 only after the executor ended.
    int GetResult() override { return m_stage == 0 ? 1 : 0; }

    int GetStage() const { return m_stage; }
    const CHoushinKetteiData& GetPlan() const { return m_plan; }

protected:
    // Runs the stage; false for a stage the command does not have.
    virtual bool RunStage(int stage) = 0;
    // The start, after the view centre was remembered.
    virtual void Begin() = 0;
    // The view goes back, the executor becomes the pending child.
    void StartExecutor(CTask* executor);

    CHoushinKetteiData m_plan;
    int m_stage = kStageFirst;
};

// What both share: the facility, its officers, the plan and the stage.
class CDeployEntry : public CStagedEntry {
public:
    static constexpr int kStageMakeUp = 1001;
    static constexpr int kStageTarget = 1002;
    static constexpr int kNoTroops = 5887;

    CDeployEntry(CTask* parent, int commandType, CForceData* actor, CChiikiBuildingData* facility)
        : CStagedEntry(parent, commandType, actor)
        , m_facility(facility)
    {
    }

    const CPersonList& GetOfficers() const { return m_officers; }
    CChiikiBuildingData* GetFacility() const { return m_facility; }

protected:
    // The facility's officers are gathered anew (the entry that the command
    // menu asked was another one), then the make-up.
    void Begin() override;

    // F1 the facility is valid (no message); F3 its garrison is not confused.
    bool CheckGarrison();
    // F5: the officers there who have not acted this month.
    bool CheckOfficers();
    bool CheckTroops();
    // The target stage: the candidates the predicate takes with the
    // facility's garrison as reference, in the list mode; the plan's target
    // and relay square go in preselected. Confirmed: both taken, next
    // stage; cancelled: both forgotten, back to the make-up.
    void RunTargetStage(ListPredicate predicate, int listMode, int next);

    CPersonList m_officers;
    CChiikiBuildingData* m_facility;
};

class CShutsujinEntry : public CDeployEntry {
public:
    static constexpr int kCommandIndex = 9;
    static constexpr int kExplanation = 6024;
    static constexpr int kStageConfirm = 1003;
    static constexpr int kStagePolicy = 1004;
    static constexpr int kStageExecute = 1005;

    CShutsujinEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* facility)
        : CDeployEntry(parent, kCommandIndex, actor, facility)
    {
    }
    int CanRun() override;
    void FormatRefusal(CString& text, int messageId) override;

protected:
    bool RunStage(int stage) override;
};

class CYusouEntry : public CDeployEntry {
public:
    static constexpr int kCommandIndex = 11;
    static constexpr int kExplanation = 6109;
    static constexpr int kNoOtherFacility = 6059;
    static constexpr int kStagePolicy = 1003;
    static constexpr int kStageExecute = 1004;

    // The facility is kept only when it is a valid record.
    CYusouEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* facility);
    int CanRun() override;
    void FormatRefusal(CString& text, int messageId) override;

    // The working own facilities besides the clicked one.
    const CChiikiBuildingList& GetDestinations() const { return m_destinations; }

protected:
    bool RunStage(int stage) override;

private:
    CChiikiBuildingList m_destinations;
};
