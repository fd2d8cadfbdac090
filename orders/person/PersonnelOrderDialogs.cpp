// The personnel dialogs as the program's order dialogs run them: each is
// run modally and its result members are copied after 執行.
#include "orders/OrderDialogs.h"
#include "orders/person/OrderBosshuuDlg.h"
#include "orders/person/OrderGunshiDlg.h"
#include "orders/person/OrderHoubiDlg.h"
#include "orders/person/OrderIninDlg.h"
#include "orders/person/OrderJuyoDlg.h"
#include "orders/person/OrderShakuiDlg.h"
#include "orders/person/OrderShodanDlg.h"
#include "orders/person/OrderTsuihouDlg.h"
#include "orders/person/OrderYobiyoseDlg.h"

namespace {

// Runs the dialog; after 執行 the choice takes its result members.
template <class Dialog, class Copy> int RunOrder(Dialog& dialog, Copy copy)
{
    // DoModal returns once the dialog has closed. Its code goes back to the caller unchanged,
    // whatever it is.
    const int code = dialog.DoModal();
    // The copy has to run here, while the caller's local dialog still exists. With another code
    // the choice keeps the values it came in with.
    if (code == kOrderDialogConfirmed)
        copy(dialog);
    return code;
}

} // namespace

int COrderDialogs::OrderGunshi(const CPersonList& candidates, GunshiChoice& choice)
{
    COrderGunshiDlg dialog(candidates);
    // The lambda holds choice by reference. That is sound because RunOrder calls it before
    // returning and does not keep it.
    return RunOrder(dialog, [&](COrderGunshiDlg& d) { choice.strategist = d.GetResult(); });
}

int COrderDialogs::OrderHoubi(const CPersonList& candidates, HoubiChoice& choice)
{
    COrderHoubiDlg dialog(candidates);
    // The officers are copied into the caller's own list, since the dialog is destroyed when this
    // method returns.
    return RunOrder(dialog, [&](COrderHoubiDlg& d) { choice.officers.CopyFrom(d.GetResult()); });
}

int COrderDialogs::OrderJuyo(const CPersonList& candidates, JuyoChoice& choice)
{
    COrderJuyoDlg dialog(candidates);
    // Receiver and item are taken in the same step, so a cancelled dialog cannot leave a new
    // receiver beside an old item.
    return RunOrder(dialog, [&](COrderJuyoDlg& d) {
        choice.receiver = d.GetResultReceiver();
        choice.item = d.GetResultItem();
    });
}

int COrderDialogs::OrderBosshuu(const CItemList& candidates, BosshuuChoice& choice)
{
    COrderBosshuuDlg dialog(candidates);
    return RunOrder(dialog, [&](COrderBosshuuDlg& d) { choice.item = d.GetResult(); });
}

int COrderDialogs::OrderShodan(const CPersonList& candidates, CForceData* actor, ShodanChoice& choice)
{
    // The actor is input for the dialog only; the captive is the one thing written to the choice.
    COrderShodanDlg dialog(candidates, actor);
    return RunOrder(dialog, [&](COrderShodanDlg& d) { choice.captive = d.GetResult(); });
}

int COrderDialogs::OrderTsuihou(const CPersonList& candidates, CForceData* actor, TsuihouChoice& choice)
{
    COrderTsuihouDlg dialog(candidates, actor);
    return RunOrder(dialog, [&](COrderTsuihouDlg& d) { choice.persons.CopyFrom(d.GetResult()); });
}

int COrderDialogs::OrderYobiyose(
    const CPersonList& candidates, CChiikiBuildingData* destination, YobiyoseChoice& choice)
{
    // The destination is passed in but not written back, so the caller has to keep it together
    // with the chosen persons.
    COrderYobiyoseDlg dialog(candidates, destination);
    return RunOrder(dialog, [&](COrderYobiyoseDlg& d) { choice.persons.CopyFrom(d.GetResult()); });
}

int COrderDialogs::OrderShakui(const CPersonList& candidates, const CShakuiList& titles, ShakuiChoice& choice)
{
    COrderShakuiDlg dialog(candidates, titles);
    return RunOrder(dialog, [&](COrderShakuiDlg& d) { choice.persons.CopyFrom(d.GetResult()); });
}

int COrderDialogs::OrderInin(const CForceList& corps, const CCityList& cities, const CPersonList& persons,
    const CForceList& targetForces, const CChiikiBuildingList& targetFacilities, CIninData& decision)
{
    COrderIninDlg dialog(corps, cities, persons, targetForces, targetFacilities);
    // The decision is assigned as a whole instead of member by member, and only after a
    // confirmation.
    return RunOrder(dialog, [&](COrderIninDlg& d) { decision = d.GetDecision(); });
}
