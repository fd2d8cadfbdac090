/*
 * Lets the player pick one item to take from its holder and previews what the holder loses and the
 * ruler gains. SetupChoices finds the ruler and takes a lone candidate at once; otherwise
 * OnCommand opens the item list and sets m_item and m_holder together. UpdatePreview works out the
 * loyalty and ability texts from those two and m_ruler. OnOK keeps the item as the result.
 */
#include "orders/person/OrderBosshuuDlg.h"

#include <algorithm>

#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderBosshuuDlg, COrderItemDlg)

namespace {

constexpr int kPrompt = 8043;
constexpr int kHolderCaption = 1100;
constexpr int kFullLoyalty = 100;

OrderDialogLayout& Layout()
{
    static DialogControl controls[20];
    // The lambda runs once, on the first call, and fills the static array before the layout that
    // points to it is returned. The count 20 must match the array's size.
    static OrderDialogLayout layout = [] {
        MakeOrderItemControls(COrderBosshuuDlg::kIds,
            MakeGameControl(kKindOrderCaptionPlate, kPersonnelPlateFlags, kHolderCaption, 0, 184, 96, 32, "對象武將"),
            controls);
        return OrderDialogLayout {219, "COrderBosshuuDlg", 0x80000000, 0, 0, 20, controls, {292, 168, 732, 600}};
    }();
    return layout;
}

} // namespace

COrderBosshuuDlg::COrderBosshuuDlg(const CItemList& candidates)
    : COrderItemDlg(&Layout(), kCommandIndex, kExplanation, kIds.name)
{
    // The dialog sorts its own list, so the caller's order is left as it was.
    m_candidates.CopyFrom(candidates);
}

COrderBosshuuDlg::~COrderBosshuuDlg()
{
    // The caption plate is a member that the window draws from, so the window has to close while
    // it still exists.
    CloseBeforeMembersGo();
}

BOOL COrderBosshuuDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    PreviewRefresher refresh(this);
    if (static_cast<int>(LOWORD(wParam)) != kItemButton)
        return COrderDlg::OnCommand(wParam, lParam);
    // By type in the type table's order, then the largest bonus.
    m_candidates.SortByKey(ItemListSortKey, 0);
    // The holder follows the item only after a confirmed pick, so a cancelled list leaves the
    // earlier pair standing.
    if (SelectItem(m_item, m_candidates, kPrompt) && IsGameObjectValid(m_item))
        m_holder = m_item->GetHolder();
    return TRUE;
}

void COrderBosshuuDlg::OnOK()
{
    m_result = m_item;
    COrderDlg::OnOK();
}

CDIB* COrderBosshuuDlg::GetControlPicture(int id)
{
    return id == kHolderCaption ? &m_holderCaption : COrderItemDlg::GetControlPicture(id);
}

void COrderBosshuuDlg::SetupChoices()
{
    auto* first = m_candidates.IsEmpty() ? nullptr : DowncastGameObject<CItemData>(m_candidates.GetHead());
    CPersonData* holder = first ? first->GetHolder() : nullptr;
    if (IsGameObjectValid(holder)) {
        // A lone candidate needs no picking, which is also why the item button is enabled only for
        // two or more.
        if (m_candidates.GetCount() == 1) {
            m_item = first;
            m_holder = holder;
        }
        CChiikiBuildingData* base = holder->GetBase();
        CForceData* force = IsGameObjectValid(base) ? base->GetForce() : nullptr;
        // The ruler comes from the first candidate's holder and serves every candidate, so all
        // holders must belong to one force. Each step is checked for validity, and a break in the
        // chain leaves m_ruler null and his ability text empty.
        CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
        m_ruler = IsGameObjectValid(ruler) ? ruler : nullptr;
    }
    EnableControl(kItemButton, m_candidates.GetCount() > 1);
}

void COrderBosshuuDlg::UpdatePreview(bool)
{
    CItemData* item = IsGameObjectValid(m_item) ? m_item : nullptr;
    CPersonData* holder = IsGameObjectValid(m_holder) ? m_holder : nullptr;
    ShowItem(item ? item->GetItemSpecialText() : "");
    CString loyalty;
    // A captive gets no loyalty figure; the plate stays empty.
    if (item && holder && holder->GetStatus() != kPersonCaptive) {
        const int now = holder->GetLoyalty();
        // Integer division rounds down: a worth of 5 costs 7 loyalty.
        const int loss = item->GetWorth() * 3 / 2;
        // Loyalty can exceed 100, but the plate counts from 100 at most. With a loss of 30, 80
        // reads "80-30", 20 reads "20-20" and 110 reads "100-20", since the first 10 points are
        // hidden. A value still at 100 or more after the loss reads just "100".
        if (now <= kFullLoyalty)
            loyalty.Format("%d-%d", now, std::min(loss, now));
        else if (now - loss >= kFullLoyalty)
            loyalty.Format("%d", kFullLoyalty);
        else
            loyalty.Format("%d-%d", kFullLoyalty, loss + kFullLoyalty - now);
    }
    SetValueText(m_ids.Loyalty(), loyalty);
    CString holderText, rulerText;
    const int itemClass = item ? item->GetItemClass() : -1;
    if (itemClass >= 0 && holder) {
        // He loses the bonus only when none of his other items of the class is as good.
        const int bonus = BestBonusOfClass(holder, itemClass, item) >= item->GetBonus() ? 0 : item->GetBonus();
        const int value = holder->GetAbility(itemClass);
        if (bonus <= 0 || value <= 0)
            holderText.Format("%d", value);
        else
            holderText.Format("%d-%d", value, std::min(value, bonus));
    }
    if (itemClass >= 0 && m_ruler) {
        // Nothing is left out of the ruler's own items here. An equal or better one means no gain;
        // otherwise the item's whole bonus is shown, not the difference.
        const int bonus = BestBonusOfClass(m_ruler, itemClass, nullptr) >= item->GetBonus() ? 0 : item->GetBonus();
        const int value = m_ruler->GetAbility(itemClass);
        if (bonus <= 0)
            rulerText.Format("%d", value);
        else
            rulerText.Format("%d+%d", value, bonus);
    }
    SetValueTextShown(m_ids.OfficerAbility(), holderText);
    SetValueTextShown(m_ids.RulerAbility(), rulerText);
    ShowPersons(holder);
    EnableControl(kOrderExecuteId, item && holder);
}

void COrderBosshuuDlg::OnTick()
{
    SetButtonExplanations(kItemButton, 8173, kExplanation);
    SetButtonExplanations(kOrderExecuteId, 8204, IsGameObjectValid(m_item) ? kExplanation : kPrompt);
    SetButtonExplanations(kOrderCancelId, 8172, kExplanation);
}
