// The target dialog as the program's order dialogs answer it: on the main
// map view, when the program has one.
#include "game/display/DisplayRequests.h"
#include "map/view/MainmapView.h"
#include "orders/OrderDialogs.h"
#include "orders/unit/OrderShingunDlg.h"

namespace {

// The choice is written only when the dialog is confirmed, so after a cancel the caller still has
// its earlier target and relay square.
int RunTargetDialog(COrderShingunDlg& dialog, ShingunChoice& choice)
{
    if (dialog.DoModal() != kOrderDialogConfirmed)
        return kOrderDialogCancelled;
    choice.target = dialog.GetTarget();
    choice.relay = dialog.GetRelaySquare();
    return kOrderDialogConfirmed;
}

CMainmapView* MainMapView()
{
    // Null when the program's view is missing or of another class.
    return DynamicDowncast<CMainmapView>(FindMainMapView());
}

} // namespace

int COrderDialogs::RunShingunDialog(
    CMapObjectData* actor, const CGameDataList& candidates, int listMode, ShingunChoice& choice)
{
    // The current choice goes in as the starting target and relay, and comes back changed only on
    // a confirmation.
    COrderShingunDlg dialog(MainMapView(), actor, candidates, choice.target, choice.relay, listMode);
    return RunTargetDialog(dialog, choice);
}

int COrderDialogs::RunShingunRetreatDialog(
    CMapObjectData* actor, const CGameDataList& candidates, CSquareData* defaultDestination, ShingunChoice& choice)
{
    // The default destination takes the place of the current target, and no list mode is passed.
    COrderShingunDlg dialog(MainMapView(), actor, candidates, defaultDestination, choice.relay);
    return RunTargetDialog(dialog, choice);
}
