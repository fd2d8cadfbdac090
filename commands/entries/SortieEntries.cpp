/*
 * Leads the player through sending a unit out of a facility, normally one stage per call of Step.
 * m_stage holds the stage to run next: each RunStage shows its dialog and writes the following
 * stage, and a number the command does not know makes Step start afresh through Begin. For both
 * commands Begin gathers the officers anew through the command's checks before the first dialog
 * opens. The dialogs fill m_plan, which the last stage passes to an executor through
 * StartExecutor. The war questions and the gathering of candidates are free functions because the
 * orders to units on the map use them too.
 */
#include "commands/entries/SortieEntries.h"

#include "commands/entries/OrderDialogs.h"
#include "game/display/DisplayRequests.h"
#include "ui/message/MessageText.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kConfusedState = 6;
constexpr int kQuestionStyle = 170;
constexpr int kFriendlyQuestion = 6121;
constexpr int kCoalitionQuestion = 6069;
constexpr int kLinkedQuestion = 6070;
// A refusal of the sortie that only its text tells apart.
constexpr int kSortieKnownId = 5888;
// The target dialog's list modes: any map object; facilities in the
// transport order.
constexpr int kListObjects = 0;
constexpr int kListTransport = 2;

// No unit of the list but the one left out.
bool NoneBut(CUnitList& units, CUnitData* leftOut)
{
    // Removes from the caller's own list, so the list is changed afterwards; a null leftOut leaves
    // it as it is.
    if (leftOut)
        units.Remove(leftOut);
    return units.IsEmpty();
}

} // namespace

bool ConfirmWarTarget(CForceData* actor, CMapObjectData* target, CUnitData* leftOut)
{
    // Nothing to ask without a valid target, so a plan that names only a place passes on to the
    // next stage.
    if (!IsGameObjectValid(actor) || !IsGameObjectValid(target) || target->IsCityFacilityObject())
        return true;
    CForceData* force = target->GetForce();
    if (!IsGameObjectValid(force) || actor->IsSameMainForce(force))
        return true;
    CUnitList units;
    units.FillOrder38UnitsOn(actor, force);
    // Example: at grade 3, if the only unit already attacking this force is leftOut, the list
    // becomes empty and the player is asked; with a second attacking unit the question is skipped.
    const int grade = actor->GetFriendshipGrade(force);
    // Above 2: a friendship outside 0..100 (grade 5) asks as well.
    if (grade > 2 && NoneBut(units, leftOut)
        && !GameAskYesNo(GetMessageText(kFriendlyQuestion, 1, force), kQuestionStyle))
        return false;
    // The same list serves all three checks, so what the previous fill left in it must go first.
    units.RemoveAll();
    units.FillOrder38OnCoalition(actor);
    // The unit ordered is left out of the first list only: if it already
    // fights a coalition or linked force, its side is already at war.
    if (actor->IsInCoalition() && force->IsInCoalition() && units.IsEmpty()) {
        // Without a coalition target the ruler is none and its name stays empty.
        CForceData* coalitionTarget = FindCoalitionTarget();
        CPersonData* ruler = IsGameObjectValid(coalitionTarget) ? coalitionTarget->GetRuler() : nullptr;
        if (!GameAskYesNo(GetMessageText(kCoalitionQuestion, 2, ruler, actor), kQuestionStyle))
            return false;
    }
    units.RemoveAll();
    units.FillOrder38OnLinked(actor);
    // The three checks are independent: a force that is both friendly and linked can bring up two
    // questions, and the first no ends the function.
    if (actor->IsLinkedWith(force) && units.IsEmpty()
        && !GameAskYesNo(GetMessageText(kLinkedQuestion, 1, force), kQuestionStyle))
        return false;
    return true;
}

void FillTargetCandidates(ListPredicate predicate, CMapObjectData* reference, CMapObjectList& candidates)
{
    // The facilities, then the units: every map object in id order.
    CListRefTest test(reference);
    CChiikiBuildingList facilities;
    facilities.FillWhereWithArgs(predicate, &test);
    CUnitList units;
    units.FillWhereWithArgs(predicate, &test);
    candidates.AddFrom(facilities);
    candidates.AddFrom(units);
}

// --- what both share ---------------------------------------------------------------------

void CStagedEntry::Step()
{
    switch (m_stage) {
    case 1:
        EnsurePointVisible(FALSE);
        [[fallthrough]];
    case 0:
    case 2:
        SetNext(GetParent(), FALSE);
        return;
    default:
        break;
    }
    // A fresh entry carries stage 1000, which no command here handles, so RunStage returns false
    // and control reaches Begin. A command's own stages must therefore stay clear of 0, 1, 2 and
    // 1000.
    if (RunStage(m_stage))
        return;
    RememberViewCentre();
    Begin();
}

void CStagedEntry::StartExecutor(CTask* executor)
{
    EnsurePointVisible(FALSE);
    SetNext(executor, TRUE);
    // Set now so that the next Step after the executor goes straight to the parent, and GetResult
    // then reports 1.
    m_stage = 0;
}

void CDeployEntry::Begin()
{
    if (!CheckCanRun()) {
        // Stage 1 rather than 0: the view centre was just remembered and has to be restored, and
        // the result must stay 0.
        m_stage = 1;
        return;
    }
    m_stage = kStageMakeUp;
    // Opens the make-up dialog within this same step instead of waiting for the next one.
    RunStage(m_stage);
}

bool CDeployEntry::CheckGarrison()
{
    // This check has to run before CheckOfficers and CheckTroops, which use m_facility without
    // testing it.
    if (!IsGameObjectValid(m_facility))
        return false;
    if (m_facility->HasGarrisonState(kConfusedState)) {
        SetRefusalId(kGarrisonConfused);
        return false;
    }
    return true;
}

bool CDeployEntry::CheckOfficers()
{
    // The list is a member that the make-up dialog reads later, and the check can run more than
    // once on the same entry, so it starts empty each time.
    m_officers.RemoveAll();
    if (m_facility->GetPersonsHere(m_officers, CPersonList::IsNotFreeMarked) != 0)
        return true;
    SetRefusalId(kNoOfficersLeft);
    return false;
}

bool CDeployEntry::CheckTroops()
{
    if (m_facility->GetTroops() > 0)
        return true;
    SetRefusalId(kNoTroops);
    return false;
}

void CDeployEntry::RunTargetStage(ListPredicate predicate, int listMode, int next)
{
    CMapObjectList candidates;
    FillTargetCandidates(predicate, m_facility->GetUnit(), candidates);
    // The dialog works on a copy; the plan takes the choice over only when it is confirmed.
    ShingunChoice choice {m_plan.target, m_plan.relay};
    if (GetOrderDialogs().RunShingunDialog(m_facility, candidates, listMode, choice) == kOrderDialogConfirmed) {
        m_plan.target = choice.target;
        m_plan.relay = choice.relay;
        m_stage = next;
        return;
    }
    // After this the target dialog opens with nothing preselected. Coming back from a later stage
    // is different: there the plan still holds the last choice.
    m_plan.target = nullptr;
    m_plan.relay = nullptr;
    m_stage = kStageMakeUp;
}

// --- 出征 -----------------------------------------------------------------------------------

int CShutsujinEntry::CanRun()
{
    if (!CCommandEntry::CanRun() || !CheckGarrison() || !CheckOfficers() || !CheckTroops())
        return 0;
    // The refusal id doubles as the id of the explanation, so a successful check sets it too and
    // FormatRefusal has to know it.
    SetRefusalId(kExplanation);
    return 1;
}

void CShutsujinEntry::FormatRefusal(CString& text, int messageId)
{
    if (messageId == kNoTroops || messageId == kSortieKnownId || messageId == kExplanation)
        text = GetMessageText(static_cast<DWORD>(messageId));
    else
        CCommandEntry::FormatRefusal(text, messageId);
}

bool CShutsujinEntry::RunStage(int stage)
{
    IOrderDialogs& dialogs = GetOrderDialogs();
    switch (stage) {
    case kStageMakeUp:
        // Cancelling the first dialog gives stage 1, which restores the view and returns to the
        // parent.
        m_stage
            = dialogs.RunShutsujinDialog(m_facility, m_officers, m_plan) == kOrderDialogConfirmed ? kStageTarget : 1;
        return true;
    case kStageTarget:
        RunTargetStage(&CMapObjectList::IsMoveTargetFor, kListObjects, kStageConfirm);
        return true;
    case kStageConfirm:
        // No unit is left out here, since the one being sent does not exist on the map yet. A no
        // returns to the target dialog with the choice kept.
        m_stage = ConfirmWarTarget(GetActor(), m_plan.target, nullptr) ? kStagePolicy : kStageTarget;
        return true;
    case kStagePolicy:
        m_stage = dialogs.RunShutsujinHoushinDialog(m_plan) == kOrderDialogConfirmed ? kStageExecute : kStageTarget;
        return true;
    case kStageExecute:
        StartExecutor(new CShutsujinExec(this, GetActorLeader(), m_plan));
        return true;
    default:
        return false;
    }
}

// --- 輸送 -----------------------------------------------------------------------------------

CYusouEntry::CYusouEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* facility)
    : CDeployEntry(parent, kCommandIndex, actor, IsGameObjectValid(facility) ? facility : nullptr)
{
}

int CYusouEntry::CanRun()
{
    if (!CCommandEntry::CanRun() || !CheckGarrison())
        return 0;
    m_destinations.RemoveAll();
    CListRefTest force(GetActor()->GetForce());
    m_destinations.FillWhereWithArgs(&CChiikiBuildingList::IsWorkingOwnedBy, &force);
    // The facility itself satisfies the owner test as well. A force whose only working facility is
    // this one ends with an empty list and gets kNoOtherFacility, before officers or troops are
    // looked at.
    m_destinations.Remove(m_facility);
    if (m_destinations.IsEmpty()) {
        SetRefusalId(kNoOtherFacility);
        return 0;
    }
    if (!CheckOfficers() || !CheckTroops())
        return 0;
    SetRefusalId(kExplanation);
    return 1;
}

void CYusouEntry::FormatRefusal(CString& text, int messageId)
{
    if (messageId == kNoTroops || messageId == kNoOtherFacility || messageId == kExplanation)
        text = GetMessageText(static_cast<DWORD>(messageId));
    else
        CCommandEntry::FormatRefusal(text, messageId);
}

bool CYusouEntry::RunStage(int stage)
{
    IOrderDialogs& dialogs = GetOrderDialogs();
    switch (stage) {
    case kStageMakeUp:
        m_stage = dialogs.RunYusouDialog(m_facility, m_officers, m_plan) == kOrderDialogConfirmed ? kStageTarget : 1;
        return true;
    case kStageTarget:
        // Goes straight to the policy without a war question, as the candidates are own
        // facilities. Stage 1003 is the policy here but the confirmation in a sortie, so stage
        // numbers mean something only within their own class.
        RunTargetStage(&CMapObjectList::IsOwnFacilityNotHeldBy, kListTransport, kStagePolicy);
        return true;
    case kStagePolicy:
        m_stage = dialogs.RunYusouHoushinDialog(m_plan) == kOrderDialogConfirmed ? kStageExecute : kStageTarget;
        return true;
    case kStageExecute:
        StartExecutor(new CYusouExec(this, GetActorLeader(), m_plan));
        return true;
    default:
        return false;
    }
}
