// The works site as the program's order dialogs answer it: on the main map
// view, when the program has one.
#include "game/display/DisplayRequests.h"
#include "map/view/MainmapView.h"
#include "orders/OrderDialogs.h"
#include "orders/unit/OrderKousakuDlg.h"
#include "world/records/ChiikiBuildingData.h"

int COrderDialogs::RunKousakuDialog(
    CChiikiBuildingData* facility, const CChiikiBuildingList& sites, int kind, KousakuChoice& choice)
{
    std::unique_ptr<COrderKousakuDlg> dialog = CreateKousakuDlg(kind,
        DynamicDowncast<CMainmapView>(FindMainMapView()), facility, sites, choice.site, choice.relay);
    if (!dialog || dialog->DoModal() != kOrderDialogConfirmed || !dialog->GetSite())
        return kOrderDialogCancelled;
    choice.site = dialog->GetSite();
    choice.relay = dialog->GetRelaySquare();
    return kOrderDialogConfirmed;
}
