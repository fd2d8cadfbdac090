/*
 * Gives one reward order by clicks and measures its effect on loyalty. Poll opens the person list
 * from the reward dialog, takes its rows, then stores each chosen officer's loyalty just before
 * executing. NoteLoyaltyAfter fills in the second value and must run after the order has taken
 * effect.
 */
#include "tests/road/RoadReward.h"

#include "commands/turn/CommandMenu.h"
#include "commands/turn/PlayerTurnTask.h"
#include "orders/person/OrderHoubiDlg.h"
#include "panels/list/ListKinds.h"
#include "panels/list/VornListDlg.h"
#include "platform/win32/WindowApi.h"
#include "tests/road/ControlClick.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kRewardCommand = CPlayerTurnTask::kFirstCommandId + 15;

} // namespace

bool CRoadRewardClicks::Poll()
{
    if (!m_started || m_given)
        return false;
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    if (auto* menu = DynamicDowncast<CCommandMenuDlg>(active))
        return ClickMenuCommand(*menu, kRewardCommand);
    if (auto* list = DynamicDowncast<CVornListDlg>(active))
        return TakeFirstTwoRows(*list, kPersonPageReward);
    if (auto* reward = DynamicDowncast<COrderHoubiDlg>(active)) {
        if (!(reward->GetModalFlags() & CDialog::kContinueModal))
            return true;
        // This flag tells a list not yet shown from one that closed with nobody chosen; the empty
        // choice below looks the same in both cases.
        if (!m_listAnswered) {
            Click(*reward, COrderHoubiDlg::kChooseButton);
            return true;
        }
        if (reward->GetChosen().IsEmpty()) {
            // Nobody taken: the order is called off and the run notes it.
            Click(*reward, kOrderCancelId);
            return true;
        }
        for (CGameDataList::Position pos = reward->GetChosen().GetHeadPosition(); pos;) {
            auto* person = static_cast<CPersonData*>(CGameDataList::GetNext(pos));
            // Loyalty is read before the execute click; -1 holds the place of the later value.
            m_rewards.push_back({person->GetIndex(), person->GetLoyalty(), -1});
        }
        m_dialogs.push_back("reward of " + std::to_string(m_rewards.size()) + ", 執行");
        m_given = true;
        ClickControl(m_backend, *reward, kOrderExecuteId);
        return true;
    }
    return false;
}

void CRoadRewardClicks::NoteLoyaltyAfter()
{
    // Calls before the order do nothing, and after the first noting later calls leave the values
    // alone, so later changes of loyalty do not blur the result.
    if (!m_given || m_notedAfter)
        return;
    m_notedAfter = true;
    for (RoadReward& reward : m_rewards)
        reward.loyaltyAfter = GetPersonByIndex(reward.person)->GetLoyalty();
}
