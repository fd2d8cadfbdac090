// The construction's first order dialog as the program's order dialogs answer it.
#include "orders/OrderDialogs.h"
#include "orders/person/OrderKensetsuDlg.h"

int COrderDialogs::RunKensetsuDialog(
    CChiikiBuildingData* facility, const CGameDataList& candidates, CHoushinKetteiData& plan)
{
    COrderKensetsuDlg dialog(facility, candidates, plan);
    if (dialog.DoModal() != kOrderDialogConfirmed)
        return kOrderDialogCancelled;
    plan.CopyMain(dialog.GetPlan());
    return kOrderDialogConfirmed;
}
