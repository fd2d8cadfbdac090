// The target dialog as the program's order dialogs answer it: on the main
// map view, when the program has one.
#include "game/display/DisplayRequests.h"
#include "map/view/MainmapView.h"
#include "orders/OrderDialogs.h"
#include "orders/unit/OrderShingunDlg.h"

int COrderDialogs::RunShingunDialog(
    CMapObjectData* actor, const CGameDataList& candidates, int listMode, ShingunChoice& choice)
{
    COrderShingunDlg dialog(
        DynamicDowncast<CMainmapView>(FindMainMapView()), actor, candidates, choice.target, choice.relay, listMode);
    if (dialog.DoModal() != kOrderDialogConfirmed)
        return kOrderDialogCancelled;
    choice.target = dialog.GetTarget();
    choice.relay = dialog.GetRelaySquare();
    return kOrderDialogConfirmed;
}
