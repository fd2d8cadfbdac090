/*
 * Pairs one officer with one facility to set on fire. The constructor copies the targets;
 * SetupChoices and ChooseTarget both rank that copy by the commander's leadership, the first to
 * preset a pair and the second to let the player pick. UpdatePreview turns the pair into texts,
 * and MakeAdviceExecutor turns a pair into a new CYakiuchiExec. OnOK adds a tutorial report before
 * the base dialog's own handling.
 */
#include "orders/person/OrderYakiuchiDlg.h"

#include <iterator>

#include "commands/KeiryakuExec.h"
#include "game/turn/MonthTask.h"
#include "orders/unit/SelectMapObjectDlg.h"
#include "panels/list/ListKinds.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(COrderYakiuchiDlg, COfficerTargetDlg)

namespace {

constexpr int kWarParam = 28;
constexpr int kLeadershipAbility = 0;
constexpr int kWarAbility = 1;
constexpr int kTargetPrompt = 6044;
constexpr int kFirstLabel = 1102;

OrderDialogLayout& Layout()
{
    static DialogControl controls[] = {
        MakeGameControl(kKindOrderTitlePlate, kOrderStillFlags, COfficerTargetDlg::kTitle, 0, 0, 256, 32),
        MakeGameControl(
            kKindOrderValuePlate + 1, kPersonnelPlateFlags, COfficerTargetDlg::kArrivalText, 256, 0, 152, 32),
        MakeGameControl(kKindOrderSeparator, kOrderStillFlags, 2600, 0, 40, 496, COrderDlgSeparator::kHeight),
        MakeGameControl(
            kKindPartsButton, kPersonnelButtonFlags, COfficerTargetDlg::kTargetButton, 0, 48, 104, 40, "目標設施"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, COrderYakiuchiDlg::kTargetText, 104, 48, 200, 32),
        MakeGameControl(
            kKindPartsButton, kPersonnelButtonFlags, COfficerTargetDlg::kOfficerButton, 0, 88, 104, 40, "執行武將"),
        MakeGameControl(kKindCardItem, kPersonnelPlateFlags, COfficerTargetDlg::kCardId, 104, 88, 0, 0),
        MakeGameControl(kKindParamPlateText, kPersonnelPlateFlags, kFirstLabel, 312, 88, 96, 24, "勢力"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, COrderYakiuchiDlg::kForceText, 416, 88, 72, 24),
        MakeGameControl(kKindParamPlateText, kPersonnelPlateFlags, kFirstLabel + 1, 312, 120, 96, 24, "大將統率"),
        MakeGameControl(
            kKindOrderValuePlate, kPersonnelPlateFlags, COrderYakiuchiDlg::kLeadershipText, 416, 120, 40, 24),
        MakeGameControl(kKindParamPlateText, kPersonnelPlateFlags, kFirstLabel + 2, 312, 152, 96, 24, "武力"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, COrderYakiuchiDlg::kWarText, 416, 152, 40, 24),
    };
    // The window's edges give 760 - 264 = 496, the width of the separator in the table above. The
    // control count is taken from the array, so a new entry needs no second change.
    static OrderDialogLayout layout {230, "COrderYakiuchiDlg", 0x80000000, 0, 0,
        static_cast<DWORD>(std::size(controls)), controls, {264, 264, 760, 504}};
    return layout;
}

// The leadership of the commander of the facility's garrison, 0 without one.
int CommanderLeadership(CChiikiBuildingData* facility)
{
    // The facility is checked before its leader is asked for, and the leader before his ability is
    // read, so a null or invalid record at either step ends in 0.
    const CPersonData* leader = IsGameObjectValid(facility) ? facility->GetLeader() : nullptr;
    return IsGameObjectValid(leader) ? leader->GetAbility(kLeadershipAbility) : 0;
}

} // namespace

int GetYakiuchiTargetSortKey(CChiikiBuildingData* facility)
{
    return CommanderLeadership(facility);
}

COrderYakiuchiDlg::COrderYakiuchiDlg(const CPersonList& officers, const CChiikiBuildingList& targets)
    : COfficerTargetDlg(&Layout(), kCommandIndex, kExplanation, officers,
        {8177, 8224, 8180, kOfficerPrompt, kExplanation, kWarParam, &kPersonPageBurn})
{
    m_targets.CopyFrom(targets);
}

COrderYakiuchiDlg::~COrderYakiuchiDlg()
{
    // The derived part closes the window here because m_targetText, m_labels and m_values are gone
    // by the time the base destructor runs.
    CloseBeforeMembersGo();
}


void COrderYakiuchiDlg::OnOK()
{
    CChiikiBuildingData* target = GetTarget();
    // Three things must hold: game mode 2, a valid target, and target id 27. The validity test
    // stands before GetId so that no id is read from a missing record.
    if (GetPlayMode() == kTutorialMode && IsGameObjectValid(target) && target->GetId() == kTutorialTarget)
        GetGameProgress().SetTutorialFlag(kTutorialBurnOrdered, TRUE);
    COfficerTargetDlg::OnOK();
}

CDIB* COrderYakiuchiDlg::GetControlPicture(int id)
{
    if (id == kTargetText)
        return &m_targetText;
    if (id >= kFirstLabel && id < kFirstLabel + 3)
        return &m_labels[id - kFirstLabel];
    // Ids 1106 to 1108 index m_values 0 to 2. The target's own plate, 1105, is a separate member
    // and is matched above; the officer's card is left to the base dialog.
    if (id >= kForceText && id <= kWarText)
        return &m_values[id - kForceText];
    return COfficerTargetDlg::GetControlPicture(id);
}

bool COrderYakiuchiDlg::ChooseTarget(CGameData*& target)
{
    // Ascending: commanders with leadership 85 and 60 and a facility without a commander come out
    // as 0, 60, 85, so an uncommanded facility leads the list.
    m_targets.SortByKey(RecordSortKey<CChiikiBuildingData, GetYakiuchiTargetSortKey>, 1);
    // SelectFacilityTarget works on the wider map object type, so the choice goes through a local
    // of that type and reaches target only on success.
    CMapObjectData* chosen = DowncastGameObject<CMapObjectData>(target);
    if (!SelectFacilityTarget(this, chosen, m_targets, kTargetPrompt, &kFacilityPageBurn, 0, nullptr))
        return false;
    target = chosen;
    return true;
}

CCommandExec* COrderYakiuchiDlg::MakeAdviceExecutor(CPersonData* officer, CGameData* target)
{
    return new CYakiuchiExec(nullptr, officer, DowncastGameObject<CChiikiBuildingData>(target));
}

void COrderYakiuchiDlg::SetupChoices()
{
    m_targets.SortByKey(RecordSortKey<CChiikiBuildingData, GetYakiuchiTargetSortKey>, 1);
    // Comes after the sort, so the head of the list handed over is the facility with the lowest
    // leadership.
    PresetFirstOfEach(m_targets);
}

void COrderYakiuchiDlg::UpdatePreview(bool)
{
    CChiikiBuildingData* target = IsGameObjectValid(GetTarget()) ? GetTarget() : nullptr;
    ShowArrival(DaysToPlace(target, false));
    CString name, force, leadership;
    if (target) {
        name = target->GetFullName();
        if (IsGameObjectValid(target->GetForce()))
            force = target->GetForce()->GetName();
        // Padded to three places, so 85 becomes " 85". A target without a commander shows 0, while
        // no target at all leaves the plate empty.
        leadership.Format("%3d", CommanderLeadership(target));
    }
    SetValueText(kTargetText, name);
    SetValueText(kForceText, force);
    SetValueText(kLeadershipText, leadership);
    SetValueText(kWarText, FormatAbility(m_officer, kWarAbility));
    ShowPair();
}
