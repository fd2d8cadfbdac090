/*
 * Lets the player pair one of a ruler's items with a receiving officer and previews what the gift
 * changes. SetupChoices derives the ruler and his items from the candidates and fills in any
 * choice that has a single possibility; OnCommand lets the player change the rest. UpdatePreview
 * recomputes the shown values from m_item, m_receiver and m_ruler and enables the execute button
 * once both choices are valid. OnOK copies the pair into the result fields, which are what remains
 * for the caller to read.
 */
#include "orders/person/OrderJuyoDlg.h"

#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderJuyoDlg, COrderItemDlg)

namespace {

constexpr int kItemPrompt = 8043;
constexpr int kReceiverPrompt = 8038;
constexpr int kLoyaltyParam = 81;
constexpr int kFullLoyalty = 100;

OrderDialogLayout& Layout()
{
    // Both objects are static because the layout keeps a pointer to the array. The array is filled
    // while the layout is initialised, which happens once, on the first call.
    static DialogControl controls[20];
    static OrderDialogLayout layout = [] {
        MakeOrderItemControls(COrderJuyoDlg::kIds,
            MakeGameControl(
                kKindPartsButton, kPersonnelButtonFlags, COrderJuyoDlg::kReceiverButton, 0, 184, 104, 40, "對象武將"),
            controls);
        return OrderDialogLayout {218, "COrderJuyoDlg", 0x80000000, 0, 0, 20, controls, {292, 168, 732, 600}};
    }();
    return layout;
}

// The ruler of the force whose facility the person serves in.
CPersonData* RulerAtBaseOf(CGameData* record)
{
    // Every link from person to base to force to ruler is checked before it is followed, so a
    // break anywhere in the chain gives null instead of a stale object.
    auto* person = DowncastGameObject<CPersonData>(record);
    CChiikiBuildingData* base = person ? person->GetBase() : nullptr;
    CForceData* force = IsGameObjectValid(base) ? base->GetForce() : nullptr;
    CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
    return IsGameObjectValid(ruler) ? ruler : nullptr;
}

} // namespace

COrderJuyoDlg::COrderJuyoDlg(const CPersonList& candidates)
    : COrderItemDlg(&Layout(), kCommandIndex, kExplanation, kIds.name)
{
    m_candidates.CopyFrom(candidates);
}

COrderJuyoDlg::~COrderJuyoDlg()
{
    // Repeated here although the base destructor does the same: this class's own members, such as
    // m_receiverButton, are already gone when the base destructor runs.
    CloseBeforeMembersGo();
}

BOOL COrderJuyoDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(LOWORD(wParam))) {
    case kItemButton: {
        PreviewRefresher refresh(this);
        m_items.SortByKey(ItemListSortKey, 0);
        SelectItem(m_item, m_items, kItemPrompt);
        return TRUE;
    }
    case kReceiverButton: {
        PreviewRefresher refresh(this);
        m_candidates.SortByParam(kLoyaltyParam, 1);
        SelectPerson(m_receiver, m_candidates, kReceiverPrompt, &kPersonPageBestow);
        return TRUE;
    }
    default:
        return COrderDlg::OnCommand(wParam, lParam);
    }
}

void COrderJuyoDlg::OnOK()
{
    // Written only on this path, so both results stay null when the dialog ends in another way.
    // They are stored before the base call so that they are complete when it ends the dialog.
    m_resultReceiver = m_receiver;
    m_resultItem = m_item;
    COrderDlg::OnOK();
}

CDIB* COrderJuyoDlg::GetControlPicture(int id)
{
    return id == kReceiverButton ? &m_receiverButton : COrderItemDlg::GetControlPicture(id);
}

void COrderJuyoDlg::SetupChoices()
{
    // Only the first candidate is asked for the ruler, so the candidates must all serve under the
    // same one.
    m_ruler = m_candidates.IsEmpty() ? nullptr : RulerAtBaseOf(m_candidates.GetHead());
    m_items.RemoveAll();
    if (m_ruler)
        m_ruler->GetItems(m_items);
    if (m_items.GetCount() == 1)
        m_item = DowncastGameObject<CItemData>(m_items.GetHead());
    // A button is of use only with two or more possibilities: a single one is already chosen here,
    // and with none there is nothing to pick.
    EnableControl(kItemButton, m_items.GetCount() > 1);
    EnableControl(kReceiverButton, m_candidates.GetCount() > 1);
    if (m_candidates.GetCount() == 1)
        m_receiver = DowncastGameObject<CPersonData>(m_candidates.GetHead());
}

void COrderJuyoDlg::UpdatePreview(bool)
{
    CItemData* item = IsGameObjectValid(m_item) ? m_item : nullptr;
    CPersonData* receiver = IsGameObjectValid(m_receiver) ? m_receiver : nullptr;
    ShowItem(item ? item->GetSecondText() : "");
    CString loyalty;
    if (item && receiver) {
        const int now = receiver->GetLoyalty();
        const int gain = item->GetWorth();
        // The gain is cut so that the sum never passes 100. With loyalty 95 and a worth of 10 the
        // text is "95+5"; with 80 and 10 it is "80+10"; at 100 or above it is plainly "100".
        if (now >= kFullLoyalty)
            loyalty.Format("%d", kFullLoyalty);
        else
            loyalty.Format("%d+%d", now, now + gain <= kFullLoyalty ? gain : kFullLoyalty - now);
    }
    SetValueText(m_ids.Loyalty(), loyalty);
    CString gained, lost;
    // The class stays -1 without an item, so the item pointer may be used freely inside the block
    // below. Otherwise both texts stay empty.
    const int itemClass = item ? item->GetItemClass() : -1;
    if (itemClass >= 0) {
        const int bonus = item->GetBonus();
        if (receiver) {
            const int value = receiver->GetAbility(itemClass);
            // The bonus counts only when none of his own items of the class is as good.
            if (BestBonusOfClass(receiver, itemClass, nullptr) < bonus)
                gained.Format("%d+%d", value, bonus);
            else
                gained.Format("%d", value);
        }
        if (m_ruler) {
            const int value = m_ruler->GetAbility(itemClass);
            // The item being given is left out because it is still among the ruler's items and
            // would otherwise tie with itself. If his next best bonus is 5 and this one is 8, an
            // ability of 80 shows as "80-8".
            if (BestBonusOfClass(m_ruler, itemClass, item) < bonus)
                lost.Format("%d-%d", value, bonus);
            else
                lost.Format("%d", value);
        }
    }
    SetValueTextShown(m_ids.OfficerAbility(), gained);
    SetValueTextShown(m_ids.RulerAbility(), lost);
    ShowPersons(receiver);
    EnableControl(kOrderExecuteId, item && receiver);
}

void COrderJuyoDlg::OnTick()
{
    const bool item = IsGameObjectValid(m_item);
    const bool receiver = IsGameObjectValid(m_receiver);
    SetButtonExplanations(kItemButton, 8173, kExplanation);
    SetButtonExplanations(kReceiverButton, 8174, kExplanation);
    // A missing item is reported before a missing receiver, so the player gets one prompt at a
    // time.
    SetButtonExplanations(kOrderExecuteId, 8203, !item ? kItemPrompt : !receiver ? kReceiverPrompt : kExplanation);
    SetButtonExplanations(kOrderCancelId, 8172, kExplanation);
}
