#include "tests/road/RoadReward.h"

#include "commands/turn/CommandMenu.h"
#include "commands/turn/PlayerTurnTask.h"
#include "map/view/MainmapView.h"
#include "orders/person/OrderHoubiDlg.h"
#include "panels/list/ListKinds.h"
#include "panels/list/VornListDlg.h"
#include "platform/win32/WindowApi.h"
#include "tests/road/ControlClick.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

// Waits of a modal loop before the same click is made again.
constexpr int kWaitsBeforeAgain = 200;
// The part of the screen searched for the city, away from the panels.
constexpr RECT kSearched {96, 96, 928, 600};
constexpr int kSearchStep = 4;
constexpr int kRewardCommand = CPlayerTurnTask::kFirstCommandId + 15;

} // namespace

bool ClickRulersCity(
    CHeadlessBackend& backend, CMainmapView& view, CForceData* force, std::vector<std::string>& dialogs)
{
    CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
    CChiikiBuildingData* city = ruler ? ruler->GetBase() : nullptr;
    if (!IsGameObjectValid(city))
        return false;
    for (int y = kSearched.top; y < kSearched.bottom; y += kSearchStep)
        for (int x = kSearched.left; x < kSearched.right; x += kSearchStep) {
            CVornDataList objects;
            if (view.CollectObjectsAtPoint(objects, POINT {x, y}, kPickOwnFacilities) != 1
                || objects.GetHead() != city)
                continue;
            dialogs.push_back("map click on " + std::string(static_cast<LPCSTR>(city->GetFullName())));
            backend.MouseMove(x, y);
            backend.MouseDown(0, x, y);
            backend.MouseUp(0, x, y);
            return true;
        }
    return false;
}

bool ClickMenuCommand(CCommandMenuDlg& menu, int commandId, const std::function<void(int id)>& click)
{
    for (int k = 0; k < CMenuDlg::kMaxItems; ++k) {
        const CMenuDlg::ItemRecord* item = menu.GetItemRecord(k);
        for (int j = 0; item && j < item->subItemCount; ++j) {
            if (item->subItems[j].commandId != commandId)
                continue;
            click(menu.GetShownSubItems() != k ? CMenuDlg::kFirstItemId + k : CMenuDlg::kFirstSubItemId + j);
            return true;
        }
    }
    return false;
}

bool CRoadClicks::Start(CMainmapView& view, CForceData* force)
{
    m_started = ClickRulersCity(m_backend, view, force, m_dialogs);
    return m_started;
}

bool CRoadRewardClicks::Poll()
{
    if (!m_started || m_given)
        return false;
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    if (auto* menu = DynamicDowncast<CCommandMenuDlg>(active))
        return ClickMenuCommand(*menu, kRewardCommand, [&](int id) { Click(*menu, id); });
    if (auto* list = DynamicDowncast<CVornListDlg>(active)) {
        if (list->GetPage(0) != &kPersonPageReward || !(list->GetModalFlags() & CDialog::kContinueModal))
            return false;
        m_listAnswered = true;
        if (list != GetLastClicked()) {
            m_dialogs.push_back("list " + std::string(list->GetTitle() ? list->GetTitle() : "") + " "
                + kPersonPageReward.tabName + ", the first two rows");
            ClickControl(m_backend, *list, CGameListDlg::kFirstRow);
            ClickControl(m_backend, *list, CGameListDlg::kFirstRow + 1);
        }
        Click(*list, CVornListDlg::kOkButton);
        return true;
    }
    if (auto* reward = DynamicDowncast<COrderHoubiDlg>(active)) {
        if (!(reward->GetModalFlags() & CDialog::kContinueModal))
            return true;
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
    if (!m_given || m_notedAfter)
        return;
    m_notedAfter = true;
    for (RoadReward& reward : m_rewards)
        reward.loyaltyAfter = GetPersonByIndex(reward.person)->GetLoyalty();
}

void CRoadClicks::Click(CVornDlg& window, int id)
{
    if (&window == m_lastDialog && id == m_lastId && ++m_waits < kWaitsBeforeAgain)
        return;
    m_lastDialog = &window;
    m_lastId = id;
    m_waits = 0;
    ClickControl(m_backend, window, id);
}
