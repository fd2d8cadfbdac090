// The sortie's two order dialogs as the program's order dialogs answer them.
#include "orders/OrderDialogs.h"
#include "orders/person/OrderShutsujinDlg.h"
#include "orders/unit/OrderShutsujinHoushinKetteiDlg.h"

int COrderDialogs::RunShutsujinDialog(
    CChiikiBuildingData* facility, const CGameDataList& candidates, CHoushinKetteiData& plan)
{
    COrderShutsujinDlg dialog(facility, candidates, plan);
    // Every code except kOrderDialogConfirmed becomes kOrderDialogCancelled, so the caller gets
    // just two answers.
    if (dialog.DoModal() != kOrderDialogConfirmed)
        return kOrderDialogCancelled;
    // The plan was the dialog's starting point and is written here only after confirmation.
    plan.CopyMain(dialog.GetPlan());
    return kOrderDialogConfirmed;
}

int COrderDialogs::RunShutsujinHoushinDialog(CHoushinKetteiData& plan)
{
    COrderShutsujinHoushinKetteiDlg dialog(plan);
    if (dialog.DoModal() != kOrderDialogConfirmed)
        return kOrderDialogCancelled;
    // This stage writes back with CopyAll, where the stage above uses CopyMain.
    plan.CopyAll(dialog.GetResultPlan());
    return kOrderDialogConfirmed;
}
