/*
 * Runs three dialogs in which chosen officers carry out a command for an amount: two exchange
 * provisions for funds and one turns population into troops. The shared base holds the chosen
 * officers and m_amount, and OnCommand changes them through the officer picker or the number pad.
 * UpdatePreview then prints three rows from the virtual GetRows, while GetMaximum in the concrete
 * dialogs sets the limit. OnOK copies officers and amount into the result fields, which the caller
 * reads afterwards; the projections shown are only calculated here.
 */
#include "orders/person/OrderBaibaiDlg.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "commands/NaiseiExec.h"
#include "panels/list/ListKinds.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/EnumTexts.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(COrderAmountDlg, COrderOfficersDlg)
IMPLEMENT_DYNAMIC(COrderBaibaiDlg, COrderAmountDlg)
IMPLEMENT_DYNAMIC(COrderKounyuuDlg, COrderBaibaiDlg)
IMPLEMENT_DYNAMIC(COrderBaikyakuDlg, COrderBaibaiDlg)
IMPLEMENT_DYNAMIC(COrderChouheiDlg, COrderAmountDlg)

namespace {

// The order matches the caption plates 1101 to 1103, and so the rows that GetRows fills.
constexpr LPCSTR kTradeLabels[3] = {"兵糧", "資金", "市價"};
constexpr LPCSTR kConscriptLabels[3] = {"士兵", "兵役人口", "資金"};
constexpr int kHoverChoose = 8168;
constexpr int kHoverCancel = 8172;
constexpr int kTradeExplanation = 5912;

// The thirteen entries the three share; the labels and the amount button's
// caption are each dialog's.
template <DWORD Number>
OrderDialogLayout& AmountLayout(LPCSTR name, const LPCSTR (&labels)[3], LPCSTR amountCaption)
{
    // The layout keeps a pointer to this array, so both are static. Each Number gets its own pair,
    // built from the arguments of the first call; later calls with the same Number return that
    // same layout whatever they pass.
    static DialogControl controls[] = {
        MakeGameControl(kKindOrderTitlePlate, kOrderStillFlags, 1100, 0, 8, 96, 32),
        MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1101, 0, 240, 96, 32, labels[0]),
        MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1102, 0, 280, 96, 32, labels[1]),
        MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1103, 0, 320, 96, 32, labels[2]),
        MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1104, 104, 200, 64, 32),
        MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1105, 104, 240, 136, 32),
        MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1106, 104, 280, 136, 32),
        MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1107, 104, 320, 136, 32),
        MakeGameControl(kKindPartsButton, kOrderButtonFlags, 1000, 0, 48, 104, 40, "執行武將"),
        MakeGameControl(kKindPartsButton, kOrderButtonFlags, 1001, 0, 200, 104, 40, amountCaption),
        MakeGameControl(kKindOrderSeparator, kOrderStillFlags, 2600, 0, 40, 464, COrderDlgSeparator::kHeight),
        MakeGameControl(kKindParamTable, kOrderStillFlags, 2560, 104, 48, 360, 144),
        MakeGameControl(kKindCardItem, kOrderStillFlags, 2200, 256, 56, 0, 0),
    };
    static OrderDialogLayout layout {
        Number, name, 0x80000000, 0, 0, static_cast<DWORD>(std::size(controls)), controls, {280, 208, 744, 560}};
    return layout;
}

// clang-format off
const AmountDlgSpec kBuy {6, kTradeExplanation, {30, kAbilityPolitics, "政治", &kPersonPageBuy,
    CPersonList::KeyPoliticsOrder}, 8184, 8390, 8158, "   "};
// The dialogs keep a reference to their spec, not a copy, so these objects must live as long as
// the program.
const AmountDlgSpec kSell {7, kTradeExplanation, {30, kAbilityPolitics, "政治", &kPersonPageSell,
    CPersonList::KeyPoliticsOrder}, 8184, 8391, 8158, "   "};
// Ranks by leadership where the trades rank by politics.
const AmountDlgSpec kConscript {4, 5908, {27, kAbilityLeadership, "統率", &kPersonPageConscript,
    CPersonList::KeyLeadershipOrder}, 8169, 8212, 8157, "    "};
// clang-format on

int MarketRate()
{
    // Printed by the trade dialogs as the provisions that one unit of funds is worth.
    return GetGameProgress().GetMonthlyDivisor();
}

int FundsOf(const CForceData* corps)
{
    return corps ? corps->GetFunds() : 0;
}

int ProvisionsOf(const CForceData* corps)
{
    // A missing corps counts as 0, so the rows can still be printed.
    return corps ? corps->GetProvisions() : 0;
}

} // namespace

// --- what the three share ---------------------------------------------------------------

COrderAmountDlg::COrderAmountDlg(OrderDialogLayout* layout, const AmountDlgSpec& spec, const CPersonList& candidates)
    : COrderOfficersDlg(layout, spec.commandIndex, spec.explanation, spec.ranking, candidates)
    , m_spec(spec)
{
}

COrderAmountDlg::~COrderAmountDlg()
{
    // The plates are this class's members: the window goes first.
    CloseBeforeMembersGo();
}

CChiikiBuildingData* COrderAmountDlg::BaseOf(const CGameDataList& list)
{
    // Only the first person is asked, so the result holds for the whole list only if all its
    // people share one base. A base that is no longer valid also gives null.
    CPersonData* first = First(list);
    CChiikiBuildingData* base = first ? first->GetBase() : nullptr;
    return IsGameObjectValid(base) ? base : nullptr;
}

BOOL COrderAmountDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    if (id != kChooseButton && id != kAmountButton) {
        RefreshPreview();
        return COrderDlg::OnCommand(wParam, lParam);
    }
    // Stays in scope across both branches, so it covers the pad as well as the officer picker.
    PreviewRefresher refresh(this);
    if (id == kAmountButton) {
        EnterAmount();
        return TRUE;
    }
    // ChooseOfficers changes m_chosen in place, so the old list has to be copied first for
    // KeepsAmountFor to compare with.
    CPersonList before;
    before.CopyFrom(m_chosen);
    // A cancelled choice leaves the amount alone. If 300 was typed and the same officers are
    // confirmed again, a trade keeps 300; with different officers the amount becomes their
    // maximum. Conscription takes the maximum either way.
    if (ChooseOfficers(nullptr) && !KeepsAmountFor(before))
        m_amount = GetMaximum(m_chosen);
    return TRUE;
}

void COrderAmountDlg::OnOK()
{
    // The results are separate from the working fields and are written only here, so without a
    // confirmation they stay empty and 0.
    m_resultOfficers.RemoveAll();
    m_resultOfficers.AddFrom(m_chosen);
    m_resultAmount = m_amount;
    COrderDlg::OnOK();
}

CDIB* COrderAmountDlg::GetControlPicture(int id)
{
    // Plate ids map to array positions by subtraction: 1102 gives m_captions[2] and 1106 gives
    // m_values[2]. The ids in the layout must stay consecutive for this to hold.
    if (id >= kTitleCaption && id < kAmountText)
        return &m_captions[id - kTitleCaption];
    if (id >= kAmountText && id < kFirstRow + 3)
        return &m_values[id - kAmountText];
    return id == kAmountButton ? &m_amountButton : COrderOfficersDlg::GetControlPicture(id);
}

void COrderAmountDlg::SetupChoices()
{
    SetupOfficers(m_captions[0]);
    // When the setup has already chosen officers, the dialog opens with the most they can move,
    // ready to execute.
    if (!m_chosen.IsEmpty())
        m_amount = GetMaximum(m_chosen);
}

void COrderAmountDlg::UpdatePreview(bool)
{
    ShowChosen();
    CString text;
    // At 0 the text stays empty, which clears the amount plate instead of showing a zero.
    if (m_amount != 0)
        text.Format("%d", m_amount);
    SetValueText(kAmountText, text);
    Row rows[3] {};
    GetRows(m_amount, rows);
    for (int i = 0; i < 3; ++i) {
        // The trades' third row is the market rate, set once.
        if (rows[i].current == kNoRow)
            continue;
        // With no amount there is nothing to project, so blanks follow the arrow. Troops of 3000
        // read "3000→3500" for an amount of 500, and "3000→" plus the pending text for 0.
        if (m_amount == 0)
            text.Format("%d%s%s", rows[i].current, "→", m_spec.pending);
        else
            text.Format("%d%s%d", rows[i].current, "→", rows[i].projected);
        SetValueText(kFirstRow + i, text);
    }
    EnableControl(kAmountButton, !m_chosen.IsEmpty());
    // Officers alone are not enough: their maximum can be 0, and then there is nothing to carry
    // out.
    EnableControl(kOrderExecuteId, !m_chosen.IsEmpty() && m_amount != 0);
}

void COrderAmountDlg::OnTick()
{
    SetButtonExplanations(kChooseButton, kHoverChoose, kHoverChoose);
    SetButtonExplanations(kAmountButton, m_spec.amountHover, kPrompt);
    // The disabled button has two reasons to tell apart: officers without an amount get the
    // zero-amount text, and no officers get the general prompt.
    SetButtonExplanations(
        kOrderExecuteId, m_spec.executeHover, !m_chosen.IsEmpty() && m_amount == 0 ? m_spec.zeroAmountHover : kPrompt);
    SetButtonExplanations(kOrderCancelId, kHoverCancel, kHoverCancel);
}

// --- the trades -------------------------------------------------------------------------

void COrderBaibaiDlg::SetupChoices()
{
    // The base settles officers and amount first; the rate then goes to plate 1107, which
    // UpdatePreview skips because GetRows marks that row with kNoRow.
    COrderAmountDlg::SetupChoices();
    CString rate;
    rate.Format("資金1可換兵糧%2d ", MarketRate());
    SetValueText(kFirstRow + 2, rate);
}

void COrderBaibaiDlg::GetRows(int amount, Row rows[3]) const
{
    // Read from the candidates, not the chosen, so the stocks show before anyone is picked.
    const CForceData* corps = CorpsOf(m_candidates);
    const int provisions = ProvisionsOf(corps);
    const int funds = FundsOf(corps);
    rows[0] = {provisions, provisions + GetProvisionsChange(amount)};
    rows[1] = {funds, funds + GetFundsChange(amount)};
    // kNoRow is the smallest int, a value no stock is expected to reach.
    rows[2] = {kNoRow, 0};
}

void COrderBaibaiDlg::EnterAmount()
{
    // Without officers there is no limit to offer, so the pad stays shut.
    if (!m_chosen.IsEmpty())
        AskNumber(MakeAmountRequest(), m_amount);
}

NumberRequest COrderBaibaiDlg::MakeAmountRequest()
{
    const CForceData* corps = CorpsOf(m_chosen);
    const int provisions = ProvisionsOf(corps);
    const int funds = FundsOf(corps);
    NumberRequest request;
    request.minimum = 1;
    request.maximum = GetMaximum(m_chosen);
    // Below the minimum: the pad opens at the maximum.
    request.initial = 0;
    request.title = GetCommandName(GetCommandIndex());
    // The stock is captured by value but the change is asked through this, so the dialog must
    // outlive the request. Entries of 0 or less show the stock unchanged, which covers the initial
    // 0.
    request.rows[0] = {"兵糧", provisions,
        [this, provisions](int n) { return n <= 0 ? provisions : provisions + GetProvisionsChange(n); }};
    request.rows[1] = {"資金", funds, [this, funds](int n) { return n <= 0 ? funds : funds + GetFundsChange(n); }};
    return request;
}

COrderKounyuuDlg::COrderKounyuuDlg(const CPersonList& candidates)
    : COrderBaibaiDlg(&AmountLayout<207>("COrderKounyuuDlg", kTradeLabels, "買進"), kBuy, candidates)
{
}

int COrderKounyuuDlg::GetMaximum(const CPersonList& officers) const
{
    return GetMaxProvisionsToBuy(officers);
}

int COrderKounyuuDlg::GetFundsChange(int amount) const
{
    // The cost is held at 0 or more before the sign is turned, so buying can't add funds: a cost
    // of 12 gives -12, and a negative result gives 0.
    return -std::max(GetFundsForProvisions(amount), 0);
}

COrderBaikyakuDlg::COrderBaikyakuDlg(const CPersonList& candidates)
    : COrderBaibaiDlg(&AmountLayout<208>("COrderBaikyakuDlg", kTradeLabels, "賣出"), kSell, candidates)
{
}

int COrderBaikyakuDlg::GetMaximum(const CPersonList& officers) const
{
    return GetMaxProvisionsToSell(officers);
}

int COrderBaikyakuDlg::GetFundsChange(int amount) const
{
    // Proceeds below 0 count as 0, so a sale doesn't lower the projected funds.
    return std::max(GetFundsFromProvisions(amount), 0);
}

// --- conscription -----------------------------------------------------------------------

COrderChouheiDlg::COrderChouheiDlg(const CPersonList& candidates)
    : COrderAmountDlg(
        &AmountLayout<205>("COrderChouheiDlg", kConscriptLabels, "徵兵"), kConscript, candidates)
{
}

void COrderChouheiDlg::EnterAmount()
{
    CPersonData* first = First(m_chosen);
    // Conscription needs a city, so officers whose first member has no valid one get no pad.
    if (first && IsGameObjectValid(first->GetCity()))
        AskNumber(MakeAmountRequest(), m_amount);
}

int COrderChouheiDlg::GetMaximum(const CPersonList& officers) const
{
    CPersonData* first = First(officers);
    CCityData* city = first ? first->GetCity() : nullptr;
    // Outside a city the limit is 0, which makes m_amount 0 and keeps the execute button disabled.
    return IsGameObjectValid(city) ? GetMaxConscripts(city, officers) : 0;
}

void COrderChouheiDlg::GetRows(int amount, Row rows[3]) const
{
    CChiikiBuildingData* base = BaseOf(m_candidates);
    const int troops = base ? base->GetTroops() : 0;
    const int draftable = base ? base->GetRecruitPoolValue() : 0;
    const int funds = FundsOf(CorpsOf(m_candidates));
    // Troops gain exactly what the draftable population loses: with 2000 troops, 5000 draftable
    // and an amount of 800, the rows project 2800 and 4200.
    rows[0] = {troops, troops + amount};
    rows[1] = {draftable, draftable - amount};
    rows[2] = {funds, funds - GetConscriptCost(amount)};
}

NumberRequest COrderChouheiDlg::MakeAmountRequest()
{
    CPersonData* first = First(m_chosen);
    CCityData* city = first ? first->GetCity() : nullptr;
    CChiikiBuildingData* base = BaseOf(m_chosen);
    const int troops = base ? base->GetTroops() : 0;
    const int draftable = base ? base->GetRecruitPoolValue() : 0;
    // Funds come from the corps of the first officer's city here, while GetRows takes them from
    // the candidates' corps.
    const int funds = IsGameObjectValid(city) ? FundsOf(city->GetCorps()) : 0;
    NumberRequest request;
    request.minimum = 1;
    request.maximum = GetMaximum(m_chosen);
    // Opens at the current amount, or at 1 when that is 0, so the start is not below the minimum.
    // The trades instead pass 0 to open at their maximum.
    request.initial = m_amount > 0 ? m_amount : 1;
    request.rows[0] = {"士兵", troops, [troops](int n) { return troops + n; }};
    // The pad's projections stop at 0 for population and funds: 300 draftable and an entry of 500
    // show 0, not -200.
    request.rows[1] = {"兵役人口", draftable, [draftable](int n) { return std::max(draftable - n, 0); }};
    request.rows[2] = {"資金", funds, [funds](int n) { return std::max(funds - GetConscriptCost(n), 0); }};
    return request;
}
