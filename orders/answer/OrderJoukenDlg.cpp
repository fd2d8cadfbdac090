/*
 * Lets the player compose a condition in answer to another force's demand. The constructor gathers
 * what can be asked for (captives, the ruler's items, the funds); a press of a condition button
 * runs a choice, replaces m_condition as a whole, lets the strategist comment through AfterChoice
 * and redraws through Refresh. Refresh is also what enables the buttons, so it follows each change
 * made while the dialog stays open. The derived dialogs add their subject's rows in the middle of
 * it, and the acceptance rule is one static shared by all these dialogs, to be set before one
 * runs.
 */
#include "orders/answer/OrderJoukenDlg.h"

#include "game/display/DisplayRequests.h"
#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "ui/message/MessageText.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderJoukenDlg, COrderTurnDlg)
IMPLEMENT_DYNAMIC(COrderJoukenHenkanDlg, COrderJoukenDlg)
IMPLEMENT_DYNAMIC(COrderJoukenYouseiDlg, COrderJoukenDlg)

namespace {

constexpr int kCaptivePrompt = 8230;
constexpr int kItemPrompt = 8043;
constexpr int kToAPlayer = 7321;
constexpr int kLikelyAccepted = 7333;
constexpr int kLikelyRefused = 7337;
constexpr int kLinkedQuestion = 6420;
constexpr int kStrategistStyle = 170;

// The function-local static is built at the first call and starts empty; assigning nullptr through
// SetAcceptanceRule empties it again.
COrderJoukenDlg::AcceptanceRule& Rule()
{
    static COrderJoukenDlg::AcceptanceRule rule;
    return rule;
}

// Sort key for the captives: abilities of 80, 70, 60 and 50 give 260. The cast is unchecked, so
// the list sorted with it must hold persons alone.
int AbilitySumKey(CListBlock* block)
{
    auto* p = static_cast<CPersonData*>(block->element);
    return p->GetAbility(kAbilityLeadership) + p->GetAbility(kAbilityWar) + p->GetAbility(kAbilityIntelligence)
        + p->GetAbility(kAbilityPolitics);
}

} // namespace

void COrderJoukenDlg::SetAcceptanceRule(AcceptanceRule rule)
{
    Rule() = std::move(rule);
}

COrderJoukenDlg::COrderJoukenDlg(int commandIndex, int explanation, int acceptHint, int refuseHint,
    CPersonData* asking, CForceData* replying)
    : COrderTurnDlg(commandIndex, explanation, acceptHint, refuseHint, RowLayout::kConditions)
    , m_asking(asking)
    , m_replying(replying)
{
    // With no valid asking force the captive list stays empty, and with no valid replying force
    // all three sources do, which leaves the matching buttons disabled in Refresh.
    CForceData* asker = ForceOf(asking);
    if (IsGameObjectValid(replying)) {
        if (asker)
            m_captives.FillCaptivesHeldBy(replying, asker);
        if (CPersonData* ruler = replying->GetRuler(); IsGameObjectValid(ruler))
            ruler->GetItems(m_items);
        // The funds are read once here; this figure limits the amount the player may enter for as
        // long as the dialog lives.
        m_funds = replying->GetFunds();
    }
}

COrderJoukenDlg::~COrderJoukenDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

bool COrderJoukenDlg::ChooseCaptive(CPersonList& captives, CPersonData*& chosen)
{
    return SelectPerson(chosen, captives, kCaptivePrompt);
}

bool COrderJoukenDlg::ChooseAmount(int funds, int& amount)
{
    NumberRequest request;
    request.minimum = 1;
    request.maximum = funds;
    request.initial = 1;
    // The row shows what would remain: with funds of 500 and 120 entered it reads 380. The lowest
    // entry is 1, so the caller must check that funds are above zero first.
    request.rows[0] = {"資金", funds, [funds](int entered) { return funds - entered; }};
    return AskNumber(request, amount) != 0;
}

bool COrderJoukenDlg::ChooseItem(CItemList& items, CItemData*& chosen)
{
    return SelectItem(chosen, items, kItemPrompt);
}

void COrderJoukenDlg::StrategistSays(CPersonData* strategist, int message)
{
    CPersonData* ruler = IsGameObjectValid(m_replying) ? m_replying->GetRuler() : nullptr;
    GameShowOfficerMessage(strategist, GetMessageText(static_cast<DWORD>(message), 2, strategist, ruler),
        kStrategistStyle, 0, 0);
}

BOOL COrderJoukenDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    switch (id) {
    case kCaptiveButton: {
        m_captives.SortByKey(AbilitySumKey, 0);
        // The choice starts from the present officer, null when the condition is of another kind.
        // It works on a local copy, so a cancelled choice leaves the condition as it was.
        CPersonData* chosen = m_condition.officer;
        if (ChooseCaptive(m_captives, chosen) && IsGameObjectValid(chosen)) {
            // All four fields are given anew, so an amount or item from an earlier choice cannot
            // linger beside the officer.
            m_condition = {AnswerCondition::kOfficer, chosen, -1, nullptr};
            AfterChoice();
        }
        Refresh();
        return TRUE;
    }
    case kFundsButton: {
        int amount = 1;
        if (m_funds > 0 && ChooseAmount(m_funds, amount)) {
            m_condition = {AnswerCondition::kFunds, nullptr, amount, nullptr};
            AfterChoice();
        }
        Refresh();
        return TRUE;
    }
    case kItemButton: {
        m_items.SortByKey(ItemListSortKey, 0);
        CItemData* chosen = m_condition.item;
        if (ChooseItem(m_items, chosen) && IsGameObjectValid(chosen)) {
            m_condition = {AnswerCondition::kItem, nullptr, -1, chosen};
            AfterChoice();
        }
        Refresh();
        return TRUE;
    }
    case kNoneButton:
        // The strategist is not asked here: choosing no condition goes straight to the redraw.
        m_condition = {AnswerCondition::kNone, nullptr, -1, nullptr};
        Refresh();
        return TRUE;
    default:
        return COrderTurnDlg::OnCommand(wParam, lParam);
    }
}

// The replying force's own strategist comments; without a valid one the choice passes in silence.
// A player's force as asker gets a fixed message, because the rule is not asked to predict a
// player.
void COrderJoukenDlg::AfterChoice()
{
    CPersonData* strategist = IsGameObjectValid(m_replying) ? m_replying->GetStrategist() : nullptr;
    if (!IsGameObjectValid(strategist))
        return;
    CForceData* asker = ForceOf(m_asking);
    int message = kToAPlayer;
    // The rule is tested before it is called, since calling an empty std::function throws; with
    // none set the forecast is a refusal.
    if (!asker || !asker->IsPlayerForce())
        message = Rule() && Rule()(m_asking, m_replying, m_condition) ? kLikelyAccepted : kLikelyRefused;
    StrategistSays(strategist, message);
}

void COrderJoukenDlg::OnCancel()
{
    // The condition is read after the dialog whatever its end code, so a refusal has to wipe the
    // earlier choice before the dialog ends.
    m_condition = AnswerCondition();
    COrderTurnDlg::OnCancel();
}

int COrderJoukenDlg::CreateControls()
{
    // The controls must exist before Refresh shows, hides and enables them.
    COrderTurnDlg::CreateControls();
    Refresh();
    return 1;
}

void COrderJoukenDlg::Refresh()
{
    // Rows are rebuilt from the first slot each time: clear, add in display order, then EndRows to
    // hide the unused ones. The request dialog adds two subject rows more than the four or so the
    // others need, which makes six, the number this layout holds.
    ClearRows();
    SetHeader("回覆勢力　%s", m_replying);
    CForceData* asker = ForceOf(m_asking);
    AddRow("執行勢力", ForceName(asker));
    AddRow("友好", Friendship(asker, m_replying));
    AddSubjectRows();
    AddRow("條件", ConditionText(m_condition));
    EndRows();
    EnableControl(kCaptiveButton, !m_captives.IsEmpty());
    EnableControl(kFundsButton, m_funds > 0);
    EnableControl(kItemButton, !m_items.IsEmpty());
    const int kind = m_condition.kind;
    // Choosing none is offered only while there is a condition to drop, so the button is off at
    // the start and again after it was pressed.
    EnableControl(kNoneButton,
        kind == AnswerCondition::kOfficer || kind == AnswerCondition::kFunds || kind == AnswerCondition::kItem);
}

CDIB* COrderJoukenDlg::GetControlPicture(int id)
{
    // The four ids are consecutive and index the array directly: 1002 gives m_buttons[2]. The
    // order must match the button constants.
    if (id >= kCaptiveButton && id <= kNoneButton)
        return &m_buttons[id - kCaptiveButton];
    return COrderTurnDlg::GetControlPicture(id);
}

void COrderJoukenDlg::OnTick()
{
    COrderTurnDlg::OnTick();
    // One pair for each button in id order, the first number set for TRUE and the second for
    // FALSE; the last button uses the same hint for both.
    const int hints[4][2] = {{8297, 8326}, {8183, 8343}, {8173, 8325}, {8303, 8303}};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i].SetExplanationId(hints[i][0], TRUE);
        m_buttons[i].SetExplanationId(hints[i][1], FALSE);
    }
}

// --- 回覆交還 ---------------------------------------------------------------------------------

COrderJoukenHenkanDlg::COrderJoukenHenkanDlg(CPersonData* asking, CForceData* replying, CPersonData* captive)
    : COrderJoukenDlg(67, 6100, 8339, 8340, asking, replying)
    , m_captive(captive)
{
}

void COrderJoukenHenkanDlg::AddSubjectRows()
{
    const bool valid = IsGameObjectValid(m_captive);
    AddRow("俘虜武將", valid ? m_captive->GetFullName() : "");
    // The card follows the same validity test as the row, so an invalid captive clears both.
    m_card.SetGameObject(valid ? m_captive : nullptr);
}

// --- 回覆請求 ---------------------------------------------------------------------------------

COrderJoukenYouseiDlg::COrderJoukenYouseiDlg(CPersonData* asking, CForceData* replying, CChiikiBuildingData* target)
    : COrderJoukenDlg(69, 6099, 8337, 8344, asking, replying)
    , m_target(target)
{
}

void COrderJoukenYouseiDlg::AddSubjectRows()
{
    const bool valid = IsGameObjectValid(m_target);
    AddRow("目標設施", valid ? m_target->GetFullName() : CString());
    CForceData* targetForce = valid ? m_target->GetForce() : nullptr;
    AddRow("目標勢力", ForceName(targetForce));
    // This is the second row with this caption, here for the target's force and the replying one.
    // GetRowText finds a row by its caption and stops at the first, so it returns the asker's
    // friendship.
    AddRow("友好", Friendship(targetForce, m_replying));
}

void COrderJoukenYouseiDlg::OnOK()
{
    // ForceOf gives null for an invalid force, so a plain null test is enough below. In that case
    // the linked-force question is skipped, and ConfirmAcceptance lets the answer through without
    // asking.
    CForceData* asker = ForceOf(m_asking);
    auto ask = [this](int message, LPCSTR text) { return AskQuestion(message, text); };
    if (IsGameObjectValid(m_replying) && asker) {
        CForceData* linked = m_replying->GetLinkedForce();
        if (IsGameObjectValid(linked) && !linked->IsSameMainForce(asker)
            && !ask(kLinkedQuestion, GetMessageText(kLinkedQuestion, 1, linked)))
            return;
    }
    if (!ConfirmAcceptance(m_replying, asker, ask))
        return;
    COrderJoukenDlg::OnOK();
}
