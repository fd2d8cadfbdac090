/*
 * Gives new orders to a unit on the map, with a shared base for the checks, the plan and the
 * target dialog, and one class per order for the sequence of stages. Begin copies the unit's
 * present order into m_plan, so the dialogs open on what the unit is already doing. RunStage then
 * moves m_stage from target to policy to execution, with a war confirmation in between for an
 * attack. The last stage turns the plan into policies and a target and passes them to an executor.
 * Nothing is written to the unit by the code here before that point.
 */
#include "commands/entries/UnitOrderEntries.h"

#include "commands/entries/OrderDialogs.h"
#include "ui/message/MessageText.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/JinkeiData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// The unit states that refuse every order, with their refusals.
constexpr struct {
    int state;
    int refusal;
} kRefusingStates[] = {
    {CUnitData::kStateRouted, 6117},
    {CUnitData::kStateConfused, 6118},
    {CUnitData::kStateNoFormation, 6119},
    {CUnitData::kStateFalseReport, 6120},
};

constexpr int kListObjects = 0;

// Both kinds are looked up in the same way, through GetRegionalBuildingByTypedId.
bool IsFacilityKind(int kind)
{
    return kind == kGameDataCity || kind == kGameDataBuilding;
}

} // namespace

// --- what the orders share -------------------------------------------------------------

int CUnitOrderEntry::CanRun()
{
    if (!CCommandEntry::CanRun() || !IsGameObjectValid(m_unit))
        return 0;
    // The states are tested before the monthly flag, so a routed unit that was also ordered this
    // month is refused with 6117 and not with 6113.
    for (const auto& refusing : kRefusingStates)
        if (m_unit->GetState() == refusing.state) {
            SetRefusalId(refusing.refusal);
            return 0;
        }
    if (m_unit->TestFlags(CUnitData::kFlagShown70)) {
        SetRefusalId(kOrderedThisMonth);
        return 0;
    }
    // The id slot carries the explanation on success; m_success differs from order to order, which
    // is why FormatRefusal compares with the member and not with a constant.
    SetRefusalId(m_success);
    return 1;
}

void CUnitOrderEntry::FormatRefusal(CString& text, int messageId)
{
    // Collects the ids this class can set itself. A state added to kRefusingStates is covered here
    // without further change; other ids go to the base class.
    bool own = messageId == kOrderedThisMonth || messageId == m_success;
    for (const auto& refusing : kRefusingStates)
        own = own || messageId == refusing.refusal;
    if (own)
        text = GetMessageText(static_cast<DWORD>(messageId));
    else
        CCommandEntry::FormatRefusal(text, messageId);
}

void CUnitOrderEntry::Begin()
{
    // Starts from an empty plan, so fields that the unit's order does not fill hold no leftovers.
    m_plan = CHoushinKetteiData();
    // No dialog opens here, unlike in the deploy entries; the target stage runs on the next Step.
    m_stage = kStageTarget;
    if (!IsGameObjectValid(m_unit))
        return;
    m_plan.unit = m_unit;
    m_plan.formation = GetJinkeiByIndex(m_unit->GetEffectiveFormationIndex());
    m_plan.secondFormation = GetJinkeiByIndex(m_unit->GetWaterFormationIndex());
    m_plan.troops = m_unit->GetTroops();
    m_unit->GetMembers(m_plan.officers);
    m_plan.attackOnApproach = m_unit->TestFlags(CUnitData::kFlagAttackOnApproach);
    m_plan.retreatAllowed = m_unit->TestFlags(CUnitData::kFlagRetreatAllowed);
    m_plan.pursuitAllowed = m_unit->TestFlags(CUnitData::kFlagPursuitAllowed);
    m_plan.fieldOrderKind = m_unit->TestFlags(CUnitData::kFlagFieldOrderKind);
    const TypedGameDataId id = m_unit->GetOrderObjectId();
    const int kind = m_unit->GetOrderObjectKind();
    // Only an id of the command's other kind names a unit or a square: any
    // other id stored with the order is no target.
    const bool other = !IsNoTypedGameDataId(id) && kind == OtherTargetKind();
    // A city or building counts for every order, whatever OtherTargetKind says. Example: an order
    // aimed at a square gives a works unit its site, while an attack entry, whose other kind is a
    // unit, leaves both target and site empty.
    if (IsFacilityKind(kind))
        m_plan.target = GetRegionalBuildingByTypedId(id);
    else if (other && kind == kGameDataUnit)
        m_plan.target = GetUnitByIndex(m_unit->GetOrderObjectIndex());
    else if (other && kind == kGameDataSquare)
        m_plan.site = GetSquareByIndex(m_unit->GetOrderObjectIndex());
    // Taken even when the order gave no target, so the dialog can still show the relay square.
    m_plan.relay = m_unit->GetStopSquare();
}

void CUnitOrderEntry::RunTargetStage(ListPredicate predicate, int next)
{
    CMapObjectList candidates;
    FillTargetCandidates(predicate, m_unit, candidates);
    // A copy again: when the dialog is cancelled the plan stays untouched, and stage 1 restores
    // the view and ends the command.
    ShingunChoice choice {m_plan.target, m_plan.relay};
    if (RunTargetDialog(candidates, choice) != kOrderDialogConfirmed) {
        m_stage = 1;
        return;
    }
    m_plan.target = choice.target;
    m_plan.relay = choice.relay;
    m_stage = next;
}

int CUnitOrderEntry::RunTargetDialog(const CGameDataList& candidates, ShingunChoice& choice)
{
    return GetOrderDialogs().RunShingunDialog(m_unit, candidates, kListObjects, choice);
}

MarchPolicies CUnitOrderEntry::PlanPolicies() const
{
    MarchPolicies policies;
    policies.chase = m_plan.relay;
    policies.attackOnApproach = m_plan.attackOnApproach;
    policies.retreatAllowed = m_plan.retreatAllowed;
    policies.pursuitAllowed = m_plan.pursuitAllowed;
    policies.fieldOrderKind = m_plan.fieldOrderKind;
    return policies;
}

CChiikiBuildingData* CUnitOrderEntry::PlanFacility() const
{
    // The kind is tested before the downcast because the target can also be a unit; such a target,
    // or none, gives null.
    return IsGameObjectValid(m_plan.target) && m_plan.target->IsFacility()
        ? DowncastGameObject<CChiikiBuildingData>(m_plan.target)
        : nullptr;
}

// --- 攻擊 ---------------------------------------------------------------------------------

bool CKougekiEntry::RunStage(int stage)
{
    switch (stage) {
    case kStageTarget:
        RunTargetStage(&CMapObjectList::IsAttackTargetFor, kStageConfirm);
        return true;
    case kStageConfirm:
        // The unit itself is left out, so its present attack on a friendly force does not silence
        // the question about that force.
        m_stage = ConfirmWarTarget(GetActor(), m_plan.target, m_unit) ? kStagePolicy : kStageTarget;
        return true;
    case kStagePolicy:
        m_stage = GetOrderDialogs().RunShutsujinHoushinDialog(m_plan) == kOrderDialogConfirmed ? kStageExecute
                                                                                                : kStageTarget;
        return true;
    case kStageExecute: {
        // A facility is attacked through its garrison.
        CMapObjectData* target = IsGameObjectValid(m_plan.target) ? m_plan.target->GetUnit() : nullptr;
        // The executor gets the garrison or unit to fight, or null when the plan has no valid
        // target; the relay square travels in the policies as the chase square.
        StartExecutor(new CKougekiExec(this, m_unit, target, PlanPolicies()));
        return true;
    }
    default:
        return false;
    }
}

// --- 進軍 ---------------------------------------------------------------------------------

bool CShingunEntry::RunStage(int stage)
{
    switch (stage) {
    case kStageTarget:
        // The candidates are own facilities, so no war confirmation stands between target and
        // policy.
        RunTargetStage(&CMapObjectList::IsOwnFacilityNotHeldBy, kStagePolicy);
        return true;
    case kStagePolicy:
        m_stage = GetOrderDialogs().RunShutsujinHoushinDialog(m_plan) == kOrderDialogConfirmed ? kStageExecute
                                                                                                : kStageTarget;
        return true;
    case kStageExecute:
        // PlanFacility filters the target once more, so anything other than a facility reaches the
        // executor as null.
        StartExecutor(new CShingunExec(this, m_unit, PlanFacility(), PlanPolicies()));
        return true;
    default:
        return false;
    }
}

// --- 輸送 by a transport unit ---------------------------------------------------------------

bool CUnitYusouEntry::RunStage(int stage)
{
    switch (stage) {
    case kStageTarget:
        RunTargetStage(&CMapObjectList::IsOwnFacilityNotHeldBy, kStagePolicy);
        return true;
    case kStagePolicy:
        m_stage = GetOrderDialogs().RunYusouHoushinDialog(m_plan) == kOrderDialogConfirmed ? kStageExecute
                                                                                            : kStageTarget;
        return true;
    case kStageExecute:
        // Only the retreat setting and the relay square are passed on; the plan's other policies
        // have no part in a transport order.
        StartExecutor(new CYusouOrderExec(this, m_unit, PlanFacility(), m_plan.retreatAllowed, m_plan.relay));
        return true;
    default:
        return false;
    }
}

// --- 進軍 of a works unit -----------------------------------------------------------------------

bool CKousakuShingunEntry::RunStage(int stage)
{
    switch (stage) {
    case kStageTarget:
        RunTargetStage(&CMapObjectList::IsOwnFacilityNotHeldBy, kStagePolicy);
        return true;
    case kStagePolicy:
        // Must come before the dialog, which receives the plan. Without a valid target the site
        // stays the square that Begin read from the unit's order.
        if (IsGameObjectValid(m_plan.target))
            m_plan.site = m_plan.target->GetSquare();
        m_stage = GetOrderDialogs().RunKensetsuHoushinDialog(m_plan) == kOrderDialogConfirmed ? kStageExecute
                                                                                                : kStageTarget;
        return true;
    case kStageExecute: {
        // The unit keeps its own policies but the voluntary retreat.
        MarchPolicies policies = PlanPolicies();
        // PlanPolicies supplies the relay square and the retreat setting. The other three are read
        // from the unit again, so a change to them in the plan has no effect on the order.
        policies.attackOnApproach = m_unit->TestFlags(CUnitData::kFlagAttackOnApproach);
        policies.pursuitAllowed = m_unit->TestFlags(CUnitData::kFlagPursuitAllowed);
        policies.fieldOrderKind = m_unit->TestFlags(CUnitData::kFlagFieldOrderKind);
        StartExecutor(new CShingunExec(this, m_unit, PlanFacility(), policies));
        return true;
    }
    default:
        return false;
    }
}

int CKousakuShingunEntry::RunTargetDialog(const CGameDataList& candidates, ShingunChoice& choice)
{
    // Tests the plan and not the choice. The choice was copied from the plan just before, so on
    // opening both hold the same target.
    if (IsGameObjectValid(m_plan.target))
        return CUnitOrderEntry::RunTargetDialog(candidates, choice);
    return GetOrderDialogs().RunShingunRetreatDialog(m_unit, candidates, m_plan.site, choice);
}
