#include "tests/road/RoadClicks.h"

#include "commands/turn/CommandMenu.h"
#include "commands/turn/PlayerTurnTask.h"
#include "map/view/MainmapView.h"
#include "panels/list/ListKinds.h"
#include "panels/list/VornListDlg.h"
#include "tests/road/ControlClick.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

// Waits of a modal loop before the same click is made again.
constexpr int kWaitsBeforeAgain = 200;
// The part of the screen searched for the city, away from the panels.
constexpr RECT kSearched {96, 96, 928, 600};
constexpr int kSearchStep = 4;
constexpr int kAnyPickKind = kPickOwnFacilities | kPickOwnUnits | kPickCorpsFacilities | kPickCorpsUnits
    | kPickOtherFacilities | kPickOtherUnits;

// No other object a command menu opens on (a unit on the field standing by
// the city) lies under the point, so the click opens no chooser first.
bool IsOnlyMenuObjectAt(CMainmapView& view, POINT point)
{
    CVornDataList objects;
    view.CollectObjectsAtPoint(objects, point, kAnyPickKind);
    int menuObjects = 0;
    for (auto pos = objects.GetHeadPosition(); pos;)
        menuObjects += CPlayerTurnTask::IsCommandMenuObject(CVornDataList::GetNext(pos)) ? 1 : 0;
    return menuObjects == 1;
}

} // namespace

bool CRoadOrderClicks::Start(CMainmapView& view, CForceData* force)
{
    CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
    return StartAt(view, ruler ? ruler->GetBase() : nullptr);
}

bool CRoadOrderClicks::StartAt(CMainmapView& view, CChiikiBuildingData* city)
{
    if (!IsGameObjectValid(city))
        return false;
    for (int y = kSearched.top; y < kSearched.bottom; y += kSearchStep)
        for (int x = kSearched.left; x < kSearched.right; x += kSearchStep) {
            CVornDataList objects;
            if (view.CollectObjectsAtPoint(objects, POINT {x, y}, kPickOwnFacilities) != 1
                || objects.GetHead() != city || !IsOnlyMenuObjectAt(view, POINT {x, y}))
                continue;
            m_started = true;
            m_city = city;
            m_dialogs.push_back("map click on " + std::string(static_cast<LPCSTR>(city->GetFullName())));
            ClickAt(x, y);
            return true;
        }
    return false;
}

bool CRoadOrderClicks::ClickMenuCommand(CCommandMenuDlg& menu, int commandId)
{
    for (int k = 0; k < CMenuDlg::kMaxItems; ++k) {
        const CMenuDlg::ItemRecord* item = menu.GetItemRecord(k);
        for (int j = 0; item && j < item->subItemCount; ++j) {
            if (item->subItems[j].commandId != commandId)
                continue;
            Click(menu, menu.GetShownSubItems() != k ? CMenuDlg::kFirstItemId + k : CMenuDlg::kFirstSubItemId + j);
            return true;
        }
    }
    return false;
}

bool CRoadOrderClicks::TakeFirstTwoRows(CVornListDlg& list, const ListPage& page)
{
    if (list.GetPage(0) != &page || !(list.GetModalFlags() & CDialog::kContinueModal))
        return false;
    m_listAnswered = true;
    if (&list != m_listNoted) {
        m_listNoted = &list;
        m_dialogs.push_back("list " + std::string(list.GetTitle() ? list.GetTitle() : "") + " "
            + (page.tabName ? page.tabName : "") + ", the first two rows");
        ClickControl(m_backend, list, CGameListDlg::kFirstRow);
        ClickControl(m_backend, list, CGameListDlg::kFirstRow + 1);
    }
    Click(list, CVornListDlg::kOkButton);
    return true;
}

bool CRoadOrderClicks::IsDue(const void* dialog, int key)
{
    const bool same = dialog == m_lastDialog && key == m_lastKey;
    if (same && ++m_waits < kWaitsBeforeAgain)
        return false;
    m_repeats = same ? m_repeats + 1 : 0;
    m_lastDialog = dialog;
    m_lastKey = key;
    m_waits = 0;
    return true;
}

void CRoadOrderClicks::Click(CVornDlg& window, int id)
{
    if (IsDue(&window, id))
        ClickControl(m_backend, window, id);
}

void CRoadOrderClicks::ClickAt(int x, int y)
{
    m_backend.MouseMove(x, y);
    m_backend.MouseDown(0, x, y);
    m_backend.MouseUp(0, x, y);
}
