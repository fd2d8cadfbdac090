/*
 * Gives one order of the player through real mouse input: a click on his ruler's city on the map,
 * then the command menu, the lists and the dialog's own buttons. Start finds a point on the map
 * and makes the first click; after it PollOrder, called again and again, looks at the active
 * window and does the next step for it, handing lists and other windows to the caller's functions.
 * The steps share the order's state, and IsDue spaces out repeated clicks on one control. Reset
 * must come between two orders, as a started or given one leaves its flags set.
 */
#include "tests/road/RoadClicks.h"

#include <vector>

#include "commands/turn/CommandMenu.h"
#include "commands/turn/PlayerTurnTask.h"
#include "map/panel/VornMainDlg.h"
#include "map/view/MainmapView.h"
#include "orders/base/OrderUnitDlg.h"
#include "orders/base/OrderLayout.h"
#include "panels/list/ListKinds.h"
#include "panels/list/VornListDlg.h"
#include "platform/win32/WindowApi.h"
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
// The search tries every fourth pixel both ways, at most 208 by 126 points, so an object whose
// clickable part is narrower than that can be missed.
constexpr int kSearchStep = 4;
constexpr int kEveryPick = kPickOwnFacilities | kPickOwnUnits | kPickCorpsFacilities | kPickCorpsUnits
    | kPickOtherFacilities | kPickOtherUnits;
// The rows of the menu that asks which object was meant.
constexpr int kChooserRows = 8;

// The objects a click at the point offers the command menu, in the order
// the menu that asks which lists them: a unit on the field standing by a
// city counts, a vacant works slot does not.
void CollectCommandMenuObjects(CMainmapView& view, POINT point, CVornDataList& kept)
{
    CVornDataList objects;
    view.CollectObjectsAtPoint(objects, point, kEveryPick);
    for (auto pos = objects.GetHeadPosition(); pos;)
        if (CGameData* object = CVornDataList::GetNext(pos); CPlayerTurnTask::IsCommandMenuObject(object))
            kept.Add(object);
}

} // namespace

// The city an order starts from is the base of the force's ruler. The result is null for an
// invalid force or one without a ruler, and Start checks its validity again.
CChiikiBuildingData* CRoadOrderClicks::ActingFacility(CForceData* force)
{
    CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
    return ruler ? ruler->GetBase() : nullptr;
}

// True when a click here can mean nothing but the object, so that no menu asking which was meant
// comes between the click and the command menu.
bool CRoadOrderClicks::OffersOnly(CMainmapView& view, POINT point, const void* object)
{
    CVornDataList objects;
    CollectCommandMenuObjects(view, point, objects);
    return objects.GetCount() == 1 && objects.GetHead() == object;
}

// True when the point belongs to the map itself: inside the searched part, and not on the panel's
// overview map, its object list or one of the pick dialog's two buttons.
bool CRoadOrderClicks::IsMapClickTaken(COrderUnitDlg& pick, POINT point)
{
    if (!::PtInRect(&kSearched, point))
        return false;
    // The panel's window covers the screen: only its pictures are the panel.
    CMainmapView* view = pick.GetOwnerView();
    auto* panel = view ? dynamic_cast<CVornMainDlg*>(view->GetMainPanelDialog()) : nullptr;
    if (panel && (panel->HitOverviewMap(point) || panel->GetObjectList()->HitTest(point.x, point.y, nullptr)))
        return false;
    for (int id : {COrderUnitDlg::kListButtonId, static_cast<int>(kOrderCancelId)}) {
        RECT button {};
        CVisualObject* object = pick.GetControlObject(id);
        // The comma fills the rectangle before the point is tested against it; a button with a
        // negative m_z does not block the point.
        if (object && object->m_z >= 0 && (object->GetRect(&button), ::PtInRect(&button, point)))
            return false;
    }
    return true;
}

// Scans row by row from the top left and takes the first fitting point; the caller's point stays
// untouched when there is none.
bool CRoadOrderClicks::FindAlone(CMainmapView& view, const void* object, POINT& at)
{
    for (int y = kSearched.top; y < kSearched.bottom; y += kSearchStep)
        for (int x = kSearched.left; x < kSearched.right; x += kSearchStep) {
            if (!OffersOnly(view, POINT {x, y}, object))
                continue;
            at = POINT {x, y};
            return true;
        }
    return false;
}

// The fallback for an object that shares its points with others. The row is its place in the
// offered order: the third object gives row 2, which PollOrder later clicks as kFirstItemId + 2.
// An object past the eighth row is passed over at that point and the search goes on.
bool CRoadOrderClicks::FindAmongOthers(CMainmapView& view, const void* object, POINT& at, int& row)
{
    for (int y = kSearched.top; y < kSearched.bottom; y += kSearchStep)
        for (int x = kSearched.left; x < kSearched.right; x += kSearchStep) {
            CVornDataList objects;
            CollectCommandMenuObjects(view, POINT {x, y}, objects);
            if (objects.GetCount() < 2)
                continue;
            int i = 0;
            for (CVornDataList::Position pos = objects.GetHeadPosition(); pos && i < kChooserRows; ++i)
                if (CVornDataList::GetNext(pos) == object) {
                    at = POINT {x, y};
                    row = i;
                    return true;
                }
        }
    return false;
}

// Returns false with the order not started when the city is invalid or can't be found even after
// scrolling, so PollOrder stays idle. The chooser row is set only when the city has to be picked
// among others, and otherwise keeps the -1 from Reset.
bool CRoadOrderClicks::Start(CMainmapView& view, CForceData* force)
{
    CChiikiBuildingData* city = ActingFacility(force);
    if (!IsGameObjectValid(city))
        return false;
    POINT at {};
    if (!FindAlone(view, city, at)) {
        // The player scrolls the map to it; where a unit stands by it, he
        // picks it in the menu that asks which object he meant.
        const POINT square = city->GetSquarePosition();
        view.CenterOnSquare(CSquarePos {square.x, square.y}, FALSE, TRUE);
        if (!FindAlone(view, city, at) && !FindAmongOthers(view, city, at, m_startChooserRow))
            return false;
    }
    m_started = true;
    m_city = city;
    m_dialogs.push_back("map click on " + std::string(static_cast<LPCSTR>(city->GetFullName())));
    ClickAt(at.x, at.y);
    return true;
}

// Returns true in each case, as the menu has used up this poll. An enabled command takes two
// polls: with the command at entry 1 of item 3, the first clicks item 3 to show its entries, and
// once GetShownSubItems gives 3, a later one clicks entry 1. A disabled or absent command notes
// the problem and closes the menu.
bool CRoadOrderClicks::ClickMenuCommand(CCommandMenuDlg& menu, int commandId)
{
    for (int k = 0; k < CMenuDlg::kMaxItems; ++k) {
        const CMenuDlg::ItemRecord* item = menu.GetItemRecord(k);
        for (int j = 0; item && j < item->subItemCount; ++j) {
            if (item->subItems[j]->commandId != commandId)
                continue;
            if (!item->subItems[j]->enabled) {
                Fail("the command menu's entry " + std::to_string(commandId)
                    + " is disabled: " + item->subItems[j]->explanation);
                CloseMenu(menu);
                return true;
            }
            Click(menu, menu.GetShownSubItems() != k ? CMenuDlg::kFirstItemId + k : CMenuDlg::kFirstSubItemId + j);
            return true;
        }
    }
    Fail("the command menu has no entry " + std::to_string(commandId));
    CloseMenu(menu);
    return true;
}

// The key is negative to keep this click apart from the control ids that IsDue also remembers. The
// click falls 20 pixels left of the menu, or right of it when the menu starts at 40 or less and
// leaves too little room.
void CRoadOrderClicks::CloseMenu(CMenuDlg& menu)
{
    // A right click beside the menu closes it.
    constexpr int kCloseKey = -100;
    RECT rect {};
    if (!IsDue(&menu, kCloseKey) || !::GetWindowRect(menu.m_hWnd, &rect))
        return;
    const int x = static_cast<int>(rect.left > 40 ? rect.left - 20 : rect.right + 20);
    const int y = static_cast<int>(rect.top + 10);
    m_backend.MouseMove(x, y);
    m_backend.MouseDown(1, x, y);
    m_backend.MouseUp(1, x, y);
}

// True means the active window was dealt with or is being waited for. The command menu must be
// tested before the plain menu, since it is a CMenuDlg too and would otherwise be taken for the
// object chooser.
bool CRoadOrderClicks::PollOrder(int commandId, const std::function<bool(CVornListDlg&)>& answerList,
    const std::function<bool(CWnd*)>& answerStages)
{
    if (!m_started || m_given || m_abandoned)
        return false;
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    if (auto* menu = DynamicDowncast<CCommandMenuDlg>(active))
        return ClickMenuCommand(*menu, commandId);
    if (auto* chooser = DynamicDowncast<CMenuDlg>(active); chooser && m_startChooserRow >= 0) {
        if (IsOpen(*chooser) && IsDue(chooser, CMenuDlg::kFirstItemId + m_startChooserRow)) {
            m_dialogs.push_back("object chooser, row " + std::to_string(m_startChooserRow));
            ClickControl(m_backend, *chooser, CMenuDlg::kFirstItemId + m_startChooserRow);
        }
        return true;
    }
    if (auto* list = DynamicDowncast<CVornListDlg>(active))
        return answerList(*list);
    // Back in another dialog, the list is done with: a list opened later may
    // take its place in memory and must get its rows clicked all the same.
    m_listNoted = nullptr;
    return answerStages(active);
}

// Returns false for a list that shows another page or is already ending, so the caller can try
// something else. The rows are clicked once per list, while the OK button is tried at each poll
// until the list ends.
bool CRoadOrderClicks::TakeTwoRows(
    CVornListDlg& list, const ListPage& page, const std::function<bool(CGameData*)>& preferred)
{
    if (list.GetPage(0) != &page || !(list.GetModalFlags() & CDialog::kContinueModal))
        return false;
    m_listAnswered = true;
    if (&list != m_listNoted) {
        m_listNoted = &list;
        std::vector<int> rows;
        // The first two shown rows that fit are taken: fits at 3, 5 and 7 give rows 3 and 5. A
        // single fit is taken alone, and with none the first two rows serve.
        if (preferred) {
            CGameDataList shown;
            list.GetRows(shown, 4);
            int row = 0;
            for (auto pos = shown.GetHeadPosition(); pos && row < CGameListDlg::kRows && rows.size() < 2; ++row)
                if (preferred(CGameDataList::GetNext(pos)))
                    rows.push_back(row);
        }
        if (rows.empty())
            rows = {0, 1};
        std::string taken;
        for (int row : rows)
            taken += (taken.empty() ? " " : " and ") + std::to_string(row);
        m_dialogs.push_back("list " + std::string(list.GetTitle() ? list.GetTitle() : "") + " "
            + (page.tabName ? page.tabName : "") + ", row" + (rows.size() > 1 ? "s" : "") + taken);
        for (int row : rows)
            ClickControl(m_backend, list, CGameListDlg::kFirstRow + row);
    }
    Click(list, CVornListDlg::kOkButton);
    return true;
}

// Ends the order on its policy dialog. Setting m_given stops PollOrder from acting further, so the
// line is noted and the execute button clicked once.
void CRoadOrderClicks::AnswerPolicy(CVornDlg& policy, const std::string& line, bool& given)
{
    if (!IsOpen(policy))
        return;
    // A problem noted at an earlier step also cancels here, even if the button is enabled; Fail
    // then keeps the earlier text.
    if (!m_problem.empty() || !policy.IsControlEnabled(kOrderExecuteId)) {
        Fail("the policy refused 執行");
        Click(policy, kOrderCancelId);
        return;
    }
    m_dialogs.push_back(line);
    m_given = given = true;
    ClickControl(m_backend, policy, kOrderExecuteId);
}

// Clears what belongs to one order. The noted dialogs in m_dialogs stay, so they run on over
// several orders. Forgetting the last dialog lets the next order's first click through without a
// wait.
void CRoadOrderClicks::Reset()
{
    m_city = nullptr;
    m_started = m_given = m_listAnswered = m_abandoned = false;
    m_startChooserRow = -1;
    m_problem.clear();
    m_listNoted = m_lastDialog = nullptr;
    m_lastKey = m_waits = m_repeats = 0;
}

// Keeps the first problem, since polls repeat and later failures usually follow from it. It
// doesn't stop the order by itself.
void CRoadOrderClicks::Fail(const std::string& problem)
{
    if (m_problem.empty())
        m_problem = problem;
}

bool CRoadOrderClicks::IsOpen(CDialog& dialog)
{
    return (dialog.GetModalFlags() & CDialog::kContinueModal) != 0;
}

// Null entries are skipped, so the result can be shorter than the list.
std::vector<int> CRoadOrderClicks::PersonIndices(const CGameDataList& persons)
{
    std::vector<int> indices;
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;)
        if (CGameData* person = CGameDataList::GetNext(pos))
            indices.push_back(person->GetIndex());
    return indices;
}

std::string CRoadOrderClicks::SquareText(POINT at)
{
    return std::to_string(at.x) + "," + std::to_string(at.y);
}

// A new dialog or key is due at once. The same pair is then refused 199 times and due again on the
// 200th call, which gives the window time to react yet repeats a click that was lost. A true
// answer already records the click as made, so the caller has to make it.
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

// Does nothing while the same click is still waiting, so it can be called at every poll.
void CRoadOrderClicks::Click(CVornDlg& window, int id)
{
    if (IsDue(&window, id))
        ClickControl(m_backend, window, id);
}

// The pointer is moved first, then the left button goes down and up at the same point, making a
// click and not a drag.
void CRoadOrderClicks::ClickAt(int x, int y)
{
    m_backend.MouseMove(x, y);
    m_backend.MouseDown(0, x, y);
    m_backend.MouseUp(0, x, y);
}
