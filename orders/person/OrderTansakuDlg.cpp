/*
 * Runs the dialog that pairs one officer with one place to search. The constructor copies the
 * places and preselects an officer, SetupChoices then settles whatever leaves no choice, and
 * UpdatePreview redraws the texts from the current target and officer. The base class holds that
 * pair and reaches this class through virtual calls for the place list, the pictures and the
 * advice command.
 */
#include "orders/person/OrderTansakuDlg.h"

#include <iterator>

#include "commands/TansakuExec.h"
#include "orders/unit/SelectMapObjectDlg.h"
#include "panels/list/ListKinds.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderTansakuDlg, COfficerTargetDlg)

namespace {

// Politics has two numbers here: this one is for sorting lists and for the base class, while
// kPoliticsAbility is the index FormatAbility takes. They are not interchangeable.
constexpr int kPoliticsParam = 30;
constexpr int kPoliticsAbility = 3;
constexpr int kPlaceOrderParam = 115;

OrderDialogLayout& Layout()
{
    // Static because the layout keeps a pointer to this array; both outlive each dialog and are
    // shared by its instances.
    static DialogControl controls[] = {
        MakeGameControl(kKindOrderTitlePlate, kOrderStillFlags, COfficerTargetDlg::kTitle, 0, 0, 256, 32),
        MakeGameControl(
            kKindOrderValuePlate + 1, kPersonnelPlateFlags, COfficerTargetDlg::kArrivalText, 256, 0, 152, 32),
        MakeGameControl(kKindOrderSeparator, kOrderStillFlags, 2600, 0, 40, 416, COrderDlgSeparator::kHeight),
        MakeGameControl(
            kKindPartsButton, kPersonnelButtonFlags, COfficerTargetDlg::kTargetButton, 0, 48, 104, 40, "目標地域"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, COrderTansakuDlg::kTargetText, 104, 48, 128, 32),
        MakeGameControl(
            kKindPartsButton, kPersonnelButtonFlags, COfficerTargetDlg::kOfficerButton, 0, 88, 104, 40, "執行武將"),
        MakeGameControl(kKindCardItem, kPersonnelPlateFlags, COfficerTargetDlg::kCardId, 104, 88, 0, 0),
        MakeGameControl(kKindParamPlateText, kPersonnelPlateFlags, 1102, 312, 88, 48, 24, "政治"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, COrderTansakuDlg::kPoliticsText, 368, 88, 40, 24),
    };
    static OrderDialogLayout layout {224, "COrderTansakuDlg", 0x80000000, 0, 0, static_cast<DWORD>(std::size(controls)),
        controls, {304, 280, 720, 488}};
    return layout;
}

} // namespace

COrderTansakuDlg::COrderTansakuDlg(const CPersonList& officers, const CChiikiBuildingList& places)
    : COfficerTargetDlg(&Layout(), kCommandIndex, kExplanation, officers,
        {8178, 8217, kTargetPrompt, kOfficerPrompt, 8217, kPoliticsParam, &kPersonPageSearch})
{
    m_places.CopyFrom(places);
    // The most able politician acts unless the player chooses another; the
    // list keeps its order.
    CPersonList sorted;
    // Sorting works on a copy, so the list handed to the base class is untouched and
    // GetOpeningAdviceOfficer can still take its original head.
    sorted.CopyFrom(officers);
    sorted.SortByParam(kPoliticsParam, 0);
    m_officer = sorted.IsEmpty() ? nullptr : DowncastGameObject<CPersonData>(sorted.GetHead());
}

COrderTansakuDlg::~COrderTansakuDlg()
{
    // Must run in this destructor: once its body ends, the plates and the place list are destroyed
    // and virtual calls no longer reach this class.
    CloseBeforeMembersGo();
}


CDIB* COrderTansakuDlg::GetControlPicture(int id)
{
    switch (id) {
    case 1102:
        return &m_politicsLabel;
    case kPoliticsText:
        return &m_politicsText;
    case kTargetText:
        return &m_targetText;
    default:
        return COfficerTargetDlg::GetControlPicture(id);
    }
}

bool COrderTansakuDlg::ChooseTargetArea(CGameData*& target, CChiikiBuildingList& places)
{
    // Sorts the caller's list in place. Through ChooseTarget that is m_places, whose order matters
    // nowhere else: SetupChoices reads its head only when it has one entry.
    places.SortByParam(kPlaceOrderParam, 1);
    // The area list opens with no row chosen, whatever the current target.
    CMapObjectData* chosen = nullptr;
    // The choice lands in a local first, so a cancelled selection leaves target as it was.
    if (!RunMapObjectSelection(kTargetListAreas, this, chosen, places, kTargetPrompt, &kAreaPageSearch, 0, nullptr))
        return false;
    target = chosen;
    return true;
}

CCommandExec* COrderTansakuDlg::MakeAdviceExecutor(CPersonData* officer, CGameData* target)
{
    return new CTansakuExec(nullptr, officer, DowncastGameObject<CChiikiBuildingData>(target));
}

CPersonData* COrderTansakuDlg::GetOpeningAdviceOfficer() const
{
    return m_officers.IsEmpty() ? nullptr : DowncastGameObject<CPersonData>(m_officers.GetHead());
}

void COrderTansakuDlg::SetupChoices()
{
    SetupTitle();
    const bool officers = !m_officers.IsEmpty();
    EnableControl(kTargetButton, officers);
    EnableControl(kOfficerButton, officers);
    // A single place is taken at once and its button disabled, overriding the state set above;
    // with two or more, the target is left alone.
    if (m_places.GetCount() == 1) {
        m_target = m_places.GetHead();
        EnableControl(kTargetButton, FALSE);
    }
    if (m_officers.GetCount() == 1) {
        m_officer = DowncastGameObject<CPersonData>(m_officers.GetHead());
        EnableControl(kOfficerButton, FALSE);
    }
}

void COrderTansakuDlg::UpdatePreview(bool)
{
    // An invalid target is treated as none: the arrival is worked out for null and the name stays
    // empty. A place without an owning city also shows no name.
    CChiikiBuildingData* target = IsGameObjectValid(GetTarget()) ? GetTarget() : nullptr;
    ShowArrival(DaysToPlace(target, true));
    CString name;
    if (target && target->GetOwningCity())
        name.Format("%s%s%s%s", target->GetName(), "〈", target->GetOwningCityName(), "〉");
    SetValueText(kTargetText, name);
    SetValueText(kPoliticsText, FormatAbility(m_officer, kPoliticsAbility));
    ShowPair();
}
