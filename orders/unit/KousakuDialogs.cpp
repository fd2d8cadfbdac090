// The works site as the program's order dialogs answer it: on the main map
// view, when the program has one.
#include "commands/DeployExec.h"
#include "game/display/DisplayRequests.h"
#include "map/view/MainmapView.h"
#include "orders/OrderDialogs.h"
#include "orders/unit/OrderKousakuDlg.h"
#include "world/records/ChiikiBuildingData.h"

int COrderDialogs::RunKousakuDialog(
    CChiikiBuildingData* facility, const CChiikiBuildingList& sites, CHoushinKetteiData& plan)
{
    std::unique_ptr<COrderKousakuDlg> dialog = CreateKousakuDlg(
        plan.buildingKind, DynamicDowncast<CMainmapView>(FindMainMapView()), facility, sites, plan);
    if (!dialog || dialog->DoModal() != kOrderDialogConfirmed || !dialog->GetSite())
        return kOrderDialogCancelled;
    plan.site = dialog->GetSite();
    plan.relay = dialog->GetRelaySquare();
    return kOrderDialogConfirmed;
}
