// The diplomacy's dialogs as the program's order dialogs run them: each is
// run modally and its result members are copied after 執行.
#include "orders/OrderDialogs.h"
#include "orders/person/DiplomacyDialogs.h"

// The dialog lives only for this call, and choice is written only when DoModal returns
// kOrderDialogConfirmed. On another code choice keeps what the caller put there, so the returned
// code has to be tested before choice is read.
int COrderDialogs::OrderZoutei(const CPersonList& officers, const CForceList& forces, ZouteiChoice& choice)
{
    COrderZouteiDlg dialog(officers, forces);
    const int code = dialog.DoModal();
    if (code == kOrderDialogConfirmed) {
        choice.envoy = dialog.GetResultOfficer();
        choice.target = dialog.GetResultForce();
        choice.gift = dialog.GetResultGift();
    }
    return code;
}

int COrderDialogs::OrderYousei(
    const CPersonList& officers, const CForceList& forces, const CChiikiBuildingList& facilities, YouseiChoice& choice)
{
    // The results are read while the dialog still exists, since it is a local that goes when this
    // function returns.
    COrderYouseiDlg dialog(officers, forces, facilities);
    const int code = dialog.DoModal();
    if (code == kOrderDialogConfirmed) {
        choice.envoy = dialog.GetResultOfficer();
        choice.target = dialog.GetResultForce();
        choice.facility = dialog.GetResultFacility();
    }
    return code;
}

int COrderDialogs::OrderHenkan(
    const CPersonList& officers, const CForceList& holders, const CPersonList& captives, HenkanChoice& choice)
{
    COrderHenkanDlg dialog(officers, holders, captives);
    const int code = dialog.DoModal();
    // The captive is a person of its own beside the envoy, so the two come from separate getters
    // and must not be swapped.
    if (code == kOrderDialogConfirmed) {
        choice.envoy = dialog.GetResultOfficer();
        choice.holder = dialog.GetResultForce();
        choice.captive = dialog.GetResultCaptive();
    }
    return code;
}

int COrderDialogs::OrderKankoku(const CPersonList& officers, const CForceList& forces, KankokuChoice& choice)
{
    COrderKankokuDlg dialog(officers, forces);
    const int code = dialog.DoModal();
    // Only an envoy and a target are handed over here; this order has no third member to fill.
    if (code == kOrderDialogConfirmed) {
        choice.envoy = dialog.GetResultOfficer();
        choice.target = dialog.GetResultForce();
    }
    return code;
}
