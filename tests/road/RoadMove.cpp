/*
 * Gives one move order by clicks and later notes when it is fulfilled. ActingFacility picks the
 * city to click first. Poll then runs again and again while dialogs wait, and reads from the
 * active or focused window and from the order's target and chosen officers which step comes next.
 * When both are set it records the move and executes it. NoteArrival works from that record, so it
 * does nothing until the order has been given.
 */
#include "tests/road/RoadMove.h"

#include "commands/entries/OfficerActionEntries.h"
#include "commands/turn/CommandMenu.h"
#include "commands/turn/PlayerTurnTask.h"
#include "orders/person/OrderIdouDlg.h"
#include "orders/unit/SelectMapObjectDlg.h"
#include "panels/list/ListKinds.h"
#include "panels/list/VornListDlg.h"
#include "platform/win32/WindowApi.h"
#include "tests/road/ControlClick.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kMoveCommand = CPlayerTurnTask::kFirstCommandId + CIdouEntry::kCommandIndex;
constexpr int kOfficersMoved = 2;
constexpr int kRepeatsAllowed = 20;

} // namespace

CChiikiBuildingData* CRoadMoveClicks::ActingFacility(CForceData* force)
{
    CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
    // The ruler's base is the answer when no facility passes the loop's test; without a valid
    // force the result is null.
    CChiikiBuildingData* best = ruler ? ruler->GetBase() : nullptr;
    int most = -1;
    CChiikiBuildingList facilities;
    if (IsGameObjectValid(force))
        force->GetFacilities(facilities);
    for (auto pos = facilities.GetHeadPosition(); pos;) {
        auto* facility = DowncastGameObject<CChiikiBuildingData>(CChiikiBuildingList::GetNext(pos));
        if (!facility || facility->GetFacilityType() != 0)
            continue;
        CIdouEntry entry(nullptr, force, facility);
        // A city whose move entry cannot run counts as having no officers, so it is still a
        // candidate.
        const int officers = entry.CanRun() ? static_cast<int>(entry.GetOfficers().GetCount()) : 0;
        // On a tie the ruler's city wins wherever it stands in the list: with 3 officers each it
        // replaces an earlier city, and a later city with 3 does not displace it. Starting from -1
        // lets the first city in even with 0 officers.
        if (officers > most || (officers == most && ruler && facility == ruler->GetBase())) {
            most = officers;
            best = facility;
        }
    }
    return best;
}

bool CRoadMoveClicks::Poll()
{
    if (!m_started || m_given)
        return false;
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    if (auto* menu = DynamicDowncast<CCommandMenuDlg>(active))
        return ClickMenuCommand(*menu, kMoveCommand);
    // The map pick is looked for by focus, not by active window, and before the dialogs below.
    if (auto* pick = DynamicDowncast<CSelectMapObjectDlg>(CWnd::FromHandle(::GetFocus()))) {
        if (pick->IsClosing())
            return true;
        Click(*pick, CSelectMapObjectDlg::kListButtonId);
        return true;
    }
    if (auto* list = DynamicDowncast<CVornListDlg>(active)) {
        const ListPage* page = list->GetPage(0);
        const bool persons = page == &kPersonPageMove;
        // Any other list, or one that has left its modal loop, is declined with false so that the
        // caller's next handler can look at it.
        if ((!persons && page != &kFacilityPageMove) || !(list->GetModalFlags() & CDialog::kContinueModal))
            return false;
        // The rows are clicked once for each list, though Poll may meet the same list at several
        // waits.
        if (list != m_lastList) {
            m_lastList = list;
            m_dialogs.push_back("list " + std::string(list->GetTitle() ? list->GetTitle() : "") + " " + page->tabName
                + (persons ? ", the first two rows" : ", the first row"));
            for (int row = 0; row < (persons ? kOfficersMoved : 1); ++row)
                ClickControl(m_backend, *list, CGameListDlg::kFirstRow + row);
        }
        // In a single-pick facility list the row's click is the whole answer; the person list
        // needs the OK button as well.
        if (persons || !list->IsSinglePick())
            Click(*list, CVornListDlg::kOkButton);
        return true;
    }
    auto* move = DynamicDowncast<COrderIdouDlg>(active);
    if (!move)
        return false;
    // Back in the order, the list is done with: the next one may take its
    // place in memory and must get its rows clicked all the same.
    m_lastList = nullptr;
    if (!(move->GetModalFlags() & CDialog::kContinueModal) || move->IsClosing())
        return true;
    if (!move->GetTarget()) {
        Click(*move, COrderIdouDlg::kTargetButton);
        return true;
    }
    if (move->GetChosen().GetCount() < kOfficersMoved) {
        // Fewer officers than the road moves: the order is called off and
        // the run notes it rather than clicking for ever.
        if (GetRepeats() > kRepeatsAllowed) {
            m_dialogs.push_back("move without two officers to choose, 中止");
            // Marking the order as given stops further polling. The list of persons stays empty,
            // which keeps NoteArrival from looking for anyone.
            m_given = true;
            ClickControl(m_backend, *move, kOrderCancelId);
            return true;
        }
        Click(*move, COrderIdouDlg::kOfficersButton);
        return true;
    }
    // The choice is read while the dialog is still open, before the click that executes it.
    // Setting m_given in the same pass keeps the officers from being recorded twice.
    for (CGameDataList::Position pos = move->GetChosen().GetHeadPosition(); pos;)
        m_move.persons.push_back(static_cast<CPersonData*>(CGameDataList::GetNext(pos))->GetIndex());
    m_move.destination = move->GetTarget()->GetId();
    m_move.dayGiven = GetGameProgress().GetDayCount();
    m_dialogs.push_back("move of " + std::to_string(m_move.persons.size()) + " to "
        + static_cast<LPCSTR>(move->GetTarget()->GetFullName()) + ", 執行");
    m_given = true;
    ClickControl(m_backend, *move, kOrderExecuteId);
    return true;
}

void CRoadMoveClicks::NoteArrival()
{
    // A day of 0 or more means the arrival is already noted, so the first day stands.
    if (!m_given || m_move.dayArrived >= 0 || m_move.persons.empty())
        return;
    auto* destination = DowncastGameObject<CChiikiBuildingData>(GetMapRecordById(m_move.destination));
    if (!IsGameObjectValid(destination))
        return;
    for (int index : m_move.persons) {
        CPersonData* person = GetPersonByIndex(index);
        // An officer has arrived when he is based there and also serves in its garrison. One
        // officer short of that leaves the day unset until a later call.
        if (person->GetBase() != destination || person->GetUnitData() != &destination->GetGarrison())
            return;
    }
    m_move.dayArrived = GetGameProgress().GetDayCount();
}
