/*
 * Gives one 贈與 order by clicks and then follows the funds it moves. Poll handles the active dialog
 * with one small step per call and reads how far the order has come from the dialogs themselves,
 * so a target or amount not yet set is simply asked for again on a later call. NoteMeeting depends
 * on the envoy and target that Poll leaves in m_result when the order is executed.
 */
#include "tests/road/RoadZoutei.h"

#include "commands/GaikouExec.h"
#include "commands/turn/CommandMenu.h"
#include "commands/turn/PlayerTurnTask.h"
#include "orders/person/DiplomacyDialogs.h"
#include "panels/list/ListKinds.h"
#include "panels/list/VornListDlg.h"
#include "platform/win32/WindowApi.h"
#include "tests/road/ControlClick.h"
#include "ui/dialog/CalcDlg.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kGiftCommand = CPlayerTurnTask::kFirstCommandId + COrderZouteiDlg::kCommandIndex;

// A force that none of the giver's units attacks.
bool IsUnattacked(CForceData* giver, CGameData* record)
{
    // A record that is not a force yields false, so the caller's row loop skips it.
    auto* force = DowncastGameObject<CForceData>(record);
    CUnitList attackers;
    return force && attackers.FillOrder38UnitsOn(giver, force) == 0;
}

} // namespace

bool CRoadZouteiClicks::Poll()
{
    // m_given also becomes true when the order is called off; only m_result.given tells that a
    // gift was really sent.
    if (!m_started || m_given)
        return false;
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    if (auto* menu = DynamicDowncast<CCommandMenuDlg>(active))
        return ClickMenuCommand(*menu, kGiftCommand);
    CForceData* giver = m_city ? m_city->GetForce() : nullptr;
    if (auto* list = DynamicDowncast<CVornListDlg>(active)) {
        // Other lists share this dialog class, so the first page tells the gift list apart.
        if (list->GetPage(0) != &kForcePageGift || !(list->GetModalFlags() & CDialog::kContinueModal))
            return false;
        if (!IsDue(list, 0))
            return true;
        // The force list opens on its map, where no row takes a click: its
        // list button shows the rows first.
        if (list->IsControlShown(CVornListDlg::kListButton)) {
            m_dialogs.push_back("list of the forces to receive a gift, its list view");
            ClickControl(m_backend, *list, CVornListDlg::kListButton);
            return true;
        }
        // The friendliest of the forces none of his units attacks.
        int chosen = -1;
        // The strict comparison keeps the earlier row on a tie: friendships 40, 70, 70 in rows 0
        // to 2, none of them attacked, choose row 1.
        for (int row = 0; row < list->GetTable().Count(); ++row) {
            CGameData* record = list->GetTable().GetRecord(row);
            if (IsUnattacked(giver, record)
                && (chosen < 0 || giver->GetFriendship(record) > giver->GetFriendship(list->GetTable().GetRecord(chosen))))
                chosen = row;
        }
        if (chosen >= 0) {
            m_dialogs.push_back("list of the forces to receive a gift, row " + std::to_string(chosen));
            ClickControl(m_backend, *list, CGameListDlg::kFirstRow + chosen);
        }
        // Pressed even when no row qualified; the gift dialog's target check below then counts the
        // repeats.
        ClickControl(m_backend, *list, CVornListDlg::kOkButton);
        return true;
    }
    // Takes two polls: the first raises the value to the maximum, the next finds them equal and
    // confirms.
    if (auto* pad = DynamicDowncast<CCalcDlg>(active)) {
        if (!(pad->GetModalFlags() & CDialog::kContinueModal))
            return false;
        // The most the pad allows, then 執行.
        Click(*pad, pad->GetValue() != pad->GetMaximum() ? CCalcDlg::kMaximum : CCalcDlg::kOK);
        return true;
    }
    auto* dialog = DynamicDowncast<COrderZouteiDlg>(active);
    if (!dialog || !(dialog->GetModalFlags() & CDialog::kContinueModal))
        return false;
    CForceData* target = dialog->GetTargetForce();
    // A target already in the dialog must pass the same test as a row of the list.
    if (!target || !IsUnattacked(giver, target)) {
        Click(*dialog, CKeiryakuDlg::kTargetButton);
        if (GetRepeats() > 2) {
            // No force to receive a gift in peace: the order is called off.
            m_dialogs.push_back("gift without a force to receive it, 中止");
            m_given = true;
            ClickControl(m_backend, *dialog, kOrderCancelId);
        }
        return true;
    }
    if (dialog->GetGift().GetFunds() <= 0) {
        Click(*dialog, COrderZouteiDlg::kFundsButton);
        return true;
    }
    // Everything is read from the dialog before the click that executes the order, since that
    // click may close it.
    m_result.given = m_given = true;
    m_result.target = target->GetIndex();
    // An envoy of -1 makes NoteMeeting return at once.
    m_result.envoy = dialog->GetOfficer() ? dialog->GetOfficer()->GetIndex() : -1;
    m_result.funds = dialog->GetGift().GetFunds();
    m_result.chance = GetZouteiChance(dialog->GetOfficer(), target, dialog->GetGift());
    m_dialogs.push_back("gift of " + std::to_string(m_result.funds) + " funds to force "
        + std::to_string(m_result.target) + " (chance " + std::to_string(m_result.chance) + "), 執行");
    ClickControl(m_backend, *dialog, kOrderExecuteId);
    return true;
}

void CRoadZouteiClicks::NoteMeeting()
{
    // A fundsAfter of 0 or more means the meeting is already noted, so later changes of the funds
    // do not overwrite it.
    if (!m_result.given || m_result.envoy < 0 || m_result.fundsAfter >= 0)
        return;
    CPersonData* envoy = GetPersonByIndex(m_result.envoy);
    CForceData* target = GetForceByIndex(m_result.target);
    if (!IsGameObjectValid(envoy) || !IsGameObjectValid(target))
        return;
    CUnitData* walking = envoy->GetUnitData();
    if (walking && walking->IsAgent() && walking->GetOrderCode() == COrderZouteiDlg::kCommandIndex) {
        m_result.dispatched = true;
        // Overwritten on each pass while the envoy carries the order, so the value that stays is
        // the last one before the meeting.
        m_result.fundsBefore = target->GetFunds();
        return;
    }
    // Without dispatched, an envoy who has not yet set out would look like one whose meeting is
    // over.
    if (m_result.dispatched)
        m_result.fundsAfter = target->GetFunds();
}
