// The officer action dialogs as the program's order dialogs run them: each
// is run modally and its result is copied after 執行.
#include "orders/OrderDialogs.h"
#include "orders/person/OrderIdouDlg.h"
#include "orders/person/OrderTansakuDlg.h"
#include "orders/person/OrderTouyouDlg.h"
#include "orders/person/OrderYakiuchiDlg.h"

namespace {

// Runs the pair dialog; after 執行 the choice takes the acting officer, the
// target and the officers chosen together.
template <class Dialog, class Choice, class Target> int RunPair(Dialog& dialog, Choice& choice, Target*& target)
{
    const int code = dialog.DoModal();
    if (code == kOrderDialogConfirmed) {
        choice.officer = dialog.GetResultOfficer();
        target = dialog.GetResultTarget();
        choice.chosenOfficers.CopyFrom(dialog.GetResultOfficers());
    }
    return code;
}

} // namespace

int COrderDialogs::OrderIdou(const CChiikiBuildingList& destinations, const CPersonList& officers, IdouChoice& choice)
{
    COrderIdouDlg dialog(destinations, officers);
    const int code = dialog.DoModal();
    if (code == kOrderDialogConfirmed) {
        choice.destination = dialog.GetResultTarget();
        choice.officers.CopyFrom(dialog.GetResult());
    }
    return code;
}

int COrderDialogs::OrderTansaku(const CPersonList& officers, const CChiikiBuildingList& places, TansakuChoice& choice)
{
    COrderTansakuDlg dialog(officers, places);
    return RunPair(dialog, choice, choice.place);
}

int COrderDialogs::OrderTouyou(const CPersonList& officers, const CPersonList& targets, PersonTargetChoice& choice)
{
    COrderTouyouDlg dialog(officers, targets);
    return RunPair(dialog, choice, choice.target);
}

int COrderDialogs::OrderYakiuchi(
    const CPersonList& officers, const CChiikiBuildingList& targets, FacilityTargetChoice& choice)
{
    COrderYakiuchiDlg dialog(officers, targets);
    return RunPair(dialog, choice, choice.target);
}
