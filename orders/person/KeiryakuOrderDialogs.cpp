// The stratagems' dialogs as the program's order dialogs run them: each is
// run modally and its result members are copied after 執行.
#include "orders/OrderDialogs.h"
#include "orders/person/KeiryakuForceDialogs.h"
#include "orders/person/KeiryakuMapDialogs.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/UnitData.h"

namespace {

// A template lets the four unit dialogs share one routine although each is a class of its own. The
// caller's choice is written only after 執行; with any other code it keeps its former contents, so
// the returned code must be checked first.
template <class Dialog> int RunUnitOrder(Dialog& dialog, UnitTargetChoice& choice)
{
    const int code = dialog.DoModal();
    if (code == kOrderDialogConfirmed) {
        choice.officer = dialog.GetResultOfficer();
        // The dialog holds its target as a general map object; the cast gives the unit type that
        // the choice stores.
        choice.target = DowncastGameObject<CUnitData>(dialog.GetResultTarget());
        // The list is copied because it belongs to the dialog, a local of the calling function
        // that is gone once the order returns.
        choice.chosenOfficers.CopyFrom(dialog.GetResultOfficers());
    }
    return code;
}

} // namespace

int COrderDialogs::OrderGihou(const CPersonList& officers, const CUnitList& targets, UnitTargetChoice& choice)
{
    COrderGihouDlg dialog(officers, targets);
    return RunUnitOrder(dialog, choice);
}

int COrderDialogs::OrderKakuran(const CPersonList& officers, const CUnitList& targets, UnitTargetChoice& choice)
{
    COrderKakuranDlg dialog(officers, targets);
    return RunUnitOrder(dialog, choice);
}

int COrderDialogs::OrderGekirei(const CPersonList& officers, const CUnitList& targets, UnitTargetChoice& choice)
{
    COrderGekireiDlg dialog(officers, targets);
    return RunUnitOrder(dialog, choice);
}

int COrderDialogs::OrderKyuuen(const CPersonList& officers, const CUnitList& targets, UnitTargetChoice& choice)
{
    COrderKyuuenDlg dialog(officers, targets);
    return RunUnitOrder(dialog, choice);
}

// Does not use RunUnitOrder because the target is an officer, which the dialog already returns
// with the right type, so no cast is needed.
int COrderDialogs::OrderRikan(const CPersonList& officers, const CPersonList& targets, PersonTargetChoice& choice)
{
    COrderRikanDlg dialog(officers, targets);
    const int code = dialog.DoModal();
    if (code == kOrderDialogConfirmed) {
        choice.officer = dialog.GetResultOfficer();
        choice.target = dialog.GetResultTarget();
        choice.chosenOfficers.CopyFrom(dialog.GetResultOfficers());
    }
    return code;
}

int COrderDialogs::OrderDasshu(
    const CPersonList& officers, const CChiikiBuildingList& targets, FacilityTargetChoice& choice)
{
    COrderDasshuDlg dialog(officers, targets);
    const int code = dialog.DoModal();
    if (code == kOrderDialogConfirmed) {
        choice.officer = dialog.GetResultOfficer();
        // Same pattern as for units, but the general map object is narrowed to a facility.
        choice.target = DowncastGameObject<CChiikiBuildingData>(dialog.GetResultTarget());
        choice.chosenOfficers.CopyFrom(dialog.GetResultOfficers());
    }
    return code;
}

// The result is two forces and one acting officer: target is where the rumour is spread, second
// the force it is about. Both are copied together, so a cancelled dialog cannot leave a mixed
// pair.
int COrderDialogs::OrderRyuugen(const CPersonList& officers, const CForceList& forces, RyuugenChoice& choice)
{
    COrderRyuugenDlg dialog(officers, forces);
    const int code = dialog.DoModal();
    if (code == kOrderDialogConfirmed) {
        choice.officer = dialog.GetResultOfficer();
        choice.target = dialog.GetResultTarget();
        choice.second = dialog.GetResultSecond();
    }
    return code;
}
