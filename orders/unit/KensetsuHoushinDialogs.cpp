// The construction's policy as the program's order dialogs answer it.
#include "orders/OrderDialogs.h"
#include "orders/unit/OrderKensetsuHoushinKetteiDlg.h"

int COrderDialogs::RunKensetsuHoushinDialog(CHoushinKetteiData& plan)
{
    COrderKensetsuHoushinKetteiDlg dialog(plan);
    if (dialog.DoModal() != kOrderDialogConfirmed)
        return kOrderDialogCancelled;
    plan.CopyAll(dialog.GetResultPlan());
    return kOrderDialogConfirmed;
}
