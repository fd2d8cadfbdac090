// The transport's two order dialogs as the program's order dialogs answer them.
#include "orders/OrderDialogs.h"
#include "orders/person/OrderYusouDlg.h"
#include "orders/unit/OrderYusouHoushinKetteiDlg.h"

int COrderDialogs::RunYusouDialog(
    CChiikiBuildingData* facility, const CGameDataList& candidates, CHoushinKetteiData& plan)
{
    COrderYusouDlg dialog(facility, candidates, plan);
    // Without a confirmation the method leaves before the copy below.
    if (dialog.DoModal() != kOrderDialogConfirmed)
        return kOrderDialogCancelled;
    // GetPlan returns a reference into the local dialog, so the copy must be made before this
    // method returns.
    plan.CopyMain(dialog.GetPlan());
    return kOrderDialogConfirmed;
}

int COrderDialogs::RunYusouHoushinDialog(CHoushinKetteiData& plan)
{
    COrderYusouHoushinKetteiDlg dialog(plan);
    if (dialog.DoModal() != kOrderDialogConfirmed)
        return kOrderDialogCancelled;
    // CopyAll, not CopyMain as above, takes over this stage's result.
    plan.CopyAll(dialog.GetResultPlan());
    return kOrderDialogConfirmed;
}
