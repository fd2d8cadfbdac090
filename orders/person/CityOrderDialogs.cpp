// The city commands' dialogs as the program's order dialogs run them: each
// is run modally and its result is copied after 執行.
#include "orders/OrderDialogs.h"
#include "orders/person/OrderBaibaiDlg.h"
#include "orders/person/OrderDevelopmentDlg.h"

namespace {

// Dialog must be constructible from the candidates and offer DoModal and GetResult. On any code
// other than kOrderDialogConfirmed the choice keeps what the caller had in it, so the caller has
// to look at the returned code before reading the officers.
template <class Dialog> int RunOfficers(const CPersonList& candidates, OfficersChoice& choice)
{
    Dialog dialog(candidates);
    const int code = dialog.DoModal();
    // The copy is needed because the dialog, with the result it holds, ends with this function.
    if (code == kOrderDialogConfirmed)
        choice.officers.CopyFrom(dialog.GetResult());
    return code;
}

// Works like RunOfficers with an amount added. Both parts are written in the same branch, so a new
// amount does not end up beside old officers.
template <class Dialog> int RunAmount(const CPersonList& candidates, OfficersAmountChoice& choice)
{
    Dialog dialog(candidates);
    const int code = dialog.DoModal();
    if (code == kOrderDialogConfirmed) {
        choice.officers.CopyFrom(dialog.GetResultOfficers());
        choice.amount = dialog.GetResultAmount();
    }
    return code;
}

} // namespace

int COrderDialogs::OrderJunsatsu(const CPersonList& candidates, OfficersChoice& choice)
{
    // The template argument picks the dialog; running it and copying the result are the same for
    // the five orders without an amount.
    return RunOfficers<COrderJunsatsuDlg>(candidates, choice);
}

int COrderDialogs::OrderShougyou(const CPersonList& candidates, OfficersChoice& choice)
{
    return RunOfficers<COrderShougyouDlg>(candidates, choice);
}

int COrderDialogs::OrderKaikon(const CPersonList& candidates, OfficersChoice& choice)
{
    return RunOfficers<COrderKaikonDlg>(candidates, choice);
}

int COrderDialogs::OrderKaishuu(const CPersonList& candidates, OfficersChoice& choice)
{
    return RunOfficers<COrderKaishuuDlg>(candidates, choice);
}

int COrderDialogs::OrderKunren(const CPersonList& candidates, OfficersChoice& choice)
{
    return RunOfficers<COrderKunrenDlg>(candidates, choice);
}

int COrderDialogs::OrderChouhei(const CPersonList& candidates, OfficersAmountChoice& choice)
{
    return RunAmount<COrderChouheiDlg>(candidates, choice);
}

int COrderDialogs::OrderKounyuu(const CPersonList& candidates, OfficersAmountChoice& choice)
{
    return RunAmount<COrderKounyuuDlg>(candidates, choice);
}

int COrderDialogs::OrderBaikyaku(const CPersonList& candidates, OfficersAmountChoice& choice)
{
    return RunAmount<COrderBaikyakuDlg>(candidates, choice);
}
