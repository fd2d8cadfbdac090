/*
 * Pairs one officer with one person to recruit. The constructor hands the officers to the base
 * dialog and keeps its own copy of the targets; SetupChoices ranks that copy and presets a pair,
 * and ChooseTarget ranks it again before the player picks. UpdatePreview reads the current target
 * and m_officer and rewrites the texts and cards, which GetControlPicture hands out by control id.
 * MakeAdviceExecutor wraps a pair in a new CTouyouExec.
 */
#include "orders/person/OrderTouyouDlg.h"

#include <iterator>

#include "commands/TouyouExec.h"
#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderTouyouDlg, COfficerTargetDlg)

namespace {

// Politics goes by two numbers here: 30 as a person parameter, given to the base dialog, and 3 as
// an ability, given to FormatAbility.
constexpr int kPoliticsParam = 30;
constexpr int kPoliticsAbility = 3;
constexpr int kLoyaltyParam = 81;
constexpr int kTargetPrompt = 5973;
constexpr int kFirstLabel = 1102;

OrderDialogLayout& Layout()
{
    static DialogControl controls[] = {
        MakeGameControl(kKindOrderTitlePlate, kOrderStillFlags, COfficerTargetDlg::kTitle, 0, 0, 256, 32),
        MakeGameControl(
            kKindOrderValuePlate + 1, kPersonnelPlateFlags, COfficerTargetDlg::kArrivalText, 256, 0, 152, 32),
        MakeGameControl(kKindOrderSeparator, kOrderStillFlags, 2600, 0, 40, 448, COrderDlgSeparator::kHeight),
        MakeGameControl(
            kKindPartsButton, kPersonnelButtonFlags, COfficerTargetDlg::kTargetButton, 0, 48, 104, 40, "對象武將"),
        MakeGameControl(kKindCardItem, kPersonnelPlateFlags, COrderTouyouDlg::kTargetCard, 104, 48, 0, 0),
        MakeGameControl(kKindParamPlateText, kPersonnelPlateFlags, kFirstLabel, 312, 48, 48, 24, "勢力"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, COrderTouyouDlg::kForceText, 368, 48, 72, 24),
        MakeGameControl(kKindParamPlateText, kPersonnelPlateFlags, kFirstLabel + 1, 312, 80, 48, 24, "忠誠"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, COrderTouyouDlg::kLoyaltyText, 368, 80, 40, 24),
        MakeGameControl(
            kKindPartsButton, kPersonnelButtonFlags, COfficerTargetDlg::kOfficerButton, 0, 176, 104, 40, "執行武將"),
        MakeGameControl(kKindCardItem, kPersonnelPlateFlags, COrderTouyouDlg::kOfficerCard, 104, 176, 0, 0),
        MakeGameControl(kKindParamPlateText, kPersonnelPlateFlags, kFirstLabel + 2, 312, 176, 48, 24, "政治"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, COrderTouyouDlg::kPoliticsText, 368, 176, 40, 24),
    };
    // Static like the table it points to, since callers get a reference that outlives the call.
    // The window's edges give 736 - 288 = 448, the separator's width, so change the two together.
    static OrderDialogLayout layout {225, "COrderTouyouDlg", 0x80000000, 0, 0, static_cast<DWORD>(std::size(controls)),
        controls, {288, 236, 736, 532}};
    return layout;
}

} // namespace

int GetRecruitTargetSortKey(CPersonData* person)
{
    if (!person)
        return 0;
    const int status = person->GetStatus();
    // A captive with loyalty 60 gets 1048576 - 60 + 1024 = 1049540, a free person with loyalty 0
    // gets 33792, and anyone else with loyalty 80 gets 944. The 1024 keeps the key above a null
    // person's 0 while loyalty stays below 1024.
    return (status == kPersonCaptive ? 1 << 20 : 0) + (status == kPersonFree ? 1 << 15 : 0)
        - person->GetParam(kLoyaltyParam) + 1024;
}

COrderTouyouDlg::COrderTouyouDlg(const CPersonList& officers, const CPersonList& targets)
    : COfficerTargetDlg(&Layout(), kCommandIndex, kExplanation, officers,
        {8174, 8218, 8038, kOfficerPrompt, kExplanation, kPoliticsParam, &kPersonPageRecruit2})
{
    m_targets.CopyFrom(targets);
}

COrderTouyouDlg::~COrderTouyouDlg()
{
    // Has to happen in the destructor body: the pictures the controls show are members, and they
    // are destroyed once the body ends.
    CloseBeforeMembersGo();
}


CDIB* COrderTouyouDlg::GetControlPicture(int id)
{
    if (id == kTargetCard)
        return &m_targetCard;
    if (id == kOfficerCard)
        return &m_card;
    if (id >= kFirstLabel && id < kFirstLabel + 3)
        return &m_labels[id - kFirstLabel];
    // Ids 1105 to 1107 index m_values 0 to 2, so they must stay consecutive.
    if (id >= kForceText && id <= kPoliticsText)
        return &m_values[id - kForceText];
    return COfficerTargetDlg::GetControlPicture(id);
}

bool COrderTouyouDlg::ChooseTarget(CGameData*& target)
{
    m_targets.SortByKey(RecordSortKey<CPersonData, GetRecruitTargetSortKey>, 0);
    // The present target goes in as the selection. If SelectPerson returns false, target is not
    // written and the old one stays.
    CPersonData* person = DowncastGameObject<CPersonData>(target);
    if (!SelectPerson(person, m_targets, kTargetPrompt, &kPersonPageRecruit1))
        return false;
    target = person;
    return true;
}

CCommandExec* COrderTouyouDlg::MakeAdviceExecutor(CPersonData* officer, CGameData* target)
{
    return new CTouyouExec(nullptr, officer, DowncastGameObject<CPersonData>(target));
}

void COrderTouyouDlg::SetupChoices()
{
    m_targets.SortByKey(RecordSortKey<CPersonData, GetRecruitTargetSortKey>, 0);
    PresetFirstOfEach(m_targets);
}

void COrderTouyouDlg::UpdatePreview(bool)
{
    // An invalid target counts as none: the strings stay empty and overwrite what an earlier
    // target left in the plates, and the card gets null.
    CPersonData* target = IsGameObjectValid(GetTarget()) ? GetTarget() : nullptr;
    ShowArrival(DaysToPlace(target ? target->GetBase() : nullptr, false));
    CString force, loyalty;
    if (target) {
        CForceData* owner = target->GetForce();
        if (IsGameObjectValid(owner))
            force = owner->GetName();
        target->GetParamText(kLoyaltyParam, loyalty);
    }
    SetValueText(kForceText, force);
    SetValueText(kLoyaltyText, loyalty);
    SetValueText(kPoliticsText, FormatAbility(m_officer, kPoliticsAbility));
    m_targetCard.SetGameObject(target);
    ShowPair();
}
