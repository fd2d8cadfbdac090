/*
 * Plays two linked orders by simulated clicks: a construction party sent out from a city, then a
 * march order for the unit that party became. The Poll methods run at each wait of a modal loop
 * and read the next step from the active dialog's own state, so no stage counter is kept. NoteUnit
 * must have found the party's unit on the map before the second order's Start, which takes the
 * unit's id from the first order's result. Once a problem is noted, the dialogs that follow are
 * cancelled. NoteUnit and NoteOrder record what became of the orders afterwards.
 */
#include "tests/road/RoadKensetsu.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "commands/entries/KensetsuEntry.h"
#include "commands/entries/SortieEntries.h"
#include "commands/entries/UnitOrderEntries.h"
#include "commands/turn/CommandMenu.h"
#include "ui/dialog/MenuDlg.h"
#include "map/view/MainmapView.h"
#include "orders/person/OrderKensetsuDlg.h"
#include "orders/unit/OrderKensetsuHoushinKetteiDlg.h"
#include "orders/unit/OrderKousakuDlg.h"
#include "orders/unit/OrderShingunDlg.h"
#include "panels/list/ListKinds.h"
#include "panels/list/VornListDlg.h"
#include "platform/win32/WindowApi.h"
#include "tests/road/ControlClick.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// Every fourth point in each direction is tried, so a scan visits one view point in sixteen;
// something narrower than four points can be missed.
constexpr int kSearchStep = 4;
// Away from the view's edges, where the pointer scrolls the map.
constexpr int kEdgeMargin = 48;
// Clicks made again without an answer before the order is given up.
constexpr int kRepeatsAllowed = 3;
// Keys of the clicks on the map, apart from any control id.
constexpr int kFirstMapClick = -1;
constexpr int kSecondMapClick = -2;
// The works kind the road builds: the 陣.
constexpr int kCampKind = 6;
// With every row in display order, a position in the fetched list is also the row's position on
// the screen.
constexpr int kAllRows = 4;
constexpr int kRowsOnAPage = 15;




// Counts squares with a diagonal step as one: the larger of the two axis differences. From (3, 5)
// to (7, 4) the differences are 4 and 1, so the distance is 4.
int Distance(POINT a, POINT b)
{
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// The command menu's entry of the command on a unit's menu, whose entries
// are commands themselves; false when it has none.
bool ClickUnitMenuCommand(CCommandMenuDlg& menu, int commandId, CHeadlessBackend& backend)
{
    // The control id follows the slot, not the command: an entry in slot 2 is clicked as
    // kFirstItemId + 2. Slots without a record are skipped.
    for (int k = 0; k < CMenuDlg::kMaxItems; ++k) {
        const CMenuDlg::ItemRecord* item = menu.GetItemRecord(k);
        if (item && item->commandId == commandId) {
            ClickControl(backend, menu, CMenuDlg::kFirstItemId + k);
            return true;
        }
    }
    return false;
}

} // namespace

// --- 建設 ---------------------------------------------------------------------------------

CChiikiBuildingData* CRoadKensetsuClicks::ActingFacility(CForceData* force)
{
    // The ruler's base is passed over, so the party leaves from the first other city of the force
    // in index order. A force whose only city is the base gets null.
    CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
    CChiikiBuildingData* home = ruler ? ruler->GetBase() : nullptr;
    for (int i = 0; i < kCityCount; ++i) {
        CCityData* city = GetCityByIndex(i);
        if (IsGameObjectValid(city) && city != home && city->GetCorps() == force)
            return city;
    }
    return nullptr;
}

bool CRoadKensetsuClicks::Poll()
{
    // The person page must be tried first: TakeFirstTwoRows turns down other lists, while
    // AnswerWorksList checks no page and would treat a person list as the works list.
    return PollOrder(
        PlayerCommandId(CKensetsuEntry::kCommandIndex),
        [this](CVornListDlg& list) { return TakeFirstTwoRows(list, kPersonPageBuild) || AnswerWorksList(list); },
        [this](CWnd* active) {
            // AnswerOpen is also true for a matching dialog that is closing, so the chain ends at
            // the first kind that fits and a closing dialog gets no click.
            return AnswerOpen<COrderKensetsuDlg>(active, [this](COrderKensetsuDlg& d) { AnswerParty(d); })
                || AnswerOpen<COrderKousakuDlg>(active, [this](COrderKousakuDlg& d) { AnswerSite(d); })
                || AnswerOpen<COrderKensetsuHoushinKetteiDlg>(active, [this](COrderKensetsuHoushinKetteiDlg& d) {
                       AnswerPolicy(d, "construction policy, 執行", m_result.given);
                   });
        });
}

bool CRoadKensetsuClicks::AnswerWorksList(CVornListDlg& list)
{
    // An open list whose last click is still pending counts as answered; a closing one does not.
    if (!IsOpen(list) || !IsDue(&list, CGameListDlg::kFirstRow))
        return IsOpen(list);
    CGameDataList rows;
    list.GetRows(rows, kAllRows);
    int i = 0;
    // The search ends after fifteen rows because the list is not scrolled: the click goes to
    // control kFirstRow + i, which must be a row on the screen.
    for (CGameDataList::Position pos = rows.GetHeadPosition(); pos && i < kRowsOnAPage; ++i) {
        auto* kind = DowncastGameObject<CFixedBuildingData>(CGameDataList::GetNext(pos));
        if (kind && kind->GetIndex() == kCampKind) {
            m_dialogs.push_back("works list, row " + std::to_string(i) + " (陣)");
            ClickControl(m_backend, list, CGameListDlg::kFirstRow + i);
            // A list that allows several picks needs its OK button after the row; a single-pick
            // list gets the row click alone.
            if (!list.IsSinglePick())
                ClickControl(m_backend, list, CVornListDlg::kOkButton);
            return true;
        }
    }
    // The problem is noted before the list is cancelled, so that AnswerParty, once the party
    // dialog is active again, cancels that too instead of reopening the list.
    Fail("the works list offers no 陣");
    ClickControl(m_backend, list, CVornListDlg::kCancelButton);
    return true;
}

// Makes at most one click per call. What the party still lacks decides it: officers first, then
// the works kind, then the confirmation, with the lists opened in between answered through Poll.
void CRoadKensetsuClicks::AnswerParty(COrderKensetsuDlg& party)
{
    if (!m_problem.empty()) {
        Click(party, kOrderCancelId);
        return;
    }
    if (GetRepeats() > kRepeatsAllowed)
        Fail("the party took no click");
    // The Fail in this step takes effect at once: the button is picked after it, so the same call
    // already clicks cancel instead of a disabled button.
    if (party.GetChosen().IsEmpty()) {
        if (!party.IsControlEnabled(COrderKensetsuDlg::kOfficersButton))
            Fail("the party has no officers to choose");
        Click(party, m_problem.empty() ? COrderKensetsuDlg::kOfficersButton : kOrderCancelId);
        return;
    }
    // Compares with the wanted kind rather than testing for any choice, so a different kind
    // already set in the dialog also leads to the works list.
    if (party.GetWorksKind() != kCampKind) {
        if (!party.IsControlEnabled(COrderKensetsuDlg::kWorksButton))
            Fail("the party can build nothing");
        Click(party, m_problem.empty() ? COrderKensetsuDlg::kWorksButton : kOrderCancelId);
        return;
    }
    if (!party.IsControlEnabled(kOrderExecuteId)) {
        Fail("the party refused 執行");
        Click(party, kOrderCancelId);
        return;
    }
    // IsDue is asked directly instead of through Click, because the result and the log line must
    // be written just once, together with the click itself.
    if (!IsDue(&party, kOrderExecuteId))
        return;
    // Read while the dialog is still open and holds its choices; the click below may end it.
    m_result.officers = PersonIndices(party.GetChosen());
    m_result.kind = party.GetWorksKind();
    m_result.facility = IsGameObjectValid(m_city) ? m_city->GetId() : -1;
    m_dialogs.push_back("construction party of " + std::to_string(m_result.officers.size()) + ", 執行");
    ClickControl(m_backend, party, kOrderExecuteId);
}

void CRoadKensetsuClicks::AnswerSite(COrderKousakuDlg& site)
{
    // Three repeats still pass; the order is given up once the count reaches four. The existing
    // problem is tested first so that the cancel clicks' own repeats raise no new one.
    if (m_problem.empty() && GetRepeats() > kRepeatsAllowed)
        Fail("the site on the map took no click");
    if (!m_problem.empty()) {
        Click(site, kOrderCancelId);
        return;
    }
    // A first click picks the site, a second on it confirms.
    if (!IsDue(&site, site.GetSite() ? kSecondMapClick : kFirstMapClick))
        return;
    // The failures from here on return without a click; the next wait finds the problem noted and
    // cancels the dialog.
    CMainmapView* view = site.GetOwnerView();
    RECT client {};
    if (!view || !::GetClientRect(view->m_hWnd, &client)) {
        Fail("the site dialog has no map");
        return;
    }
    // The middle of the points that show the one square the works can take.
    if (!site.GetSite()) {
        long sumX = 0, sumY = 0, count = 0;
        CSquareData* found = nullptr;
        // In a client area of 640 by 480, x runs from 48 to 588 and y from 48 to 428, which makes
        // 136 by 96 points. An area no wider or higher than two margins yields none.
        for (int y = client.top + kEdgeMargin; y < client.bottom - kEdgeMargin; y += kSearchStep)
            for (int x = client.left + kEdgeMargin; x < client.right - kEdgeMargin; x += kSearchStep) {
                // The first square that qualifies in scan order is kept, and points on other
                // squares are left out, since an average over two squares could fall outside both.
                CSquareData* square = view->GetSquareAtViewPoint(POINT {x, y});
                if (!site.CanPlaceWorks(square) || (found && square != found))
                    continue;
                found = square;
                sumX += x;
                sumY += y;
                ++count;
            }
        if (!found) {
            Fail("the view shows no square the works can take");
            return;
        }
        // The average of the matching points lies well inside the square, away from its border.
        // Points (100, 60), (104, 60), (100, 64) and (104, 64) give sums 408 and 248, hence (102,
        // 62). It is kept in a member for the confirming click.
        m_sitePoint = POINT {static_cast<LONG>(sumX / count), static_cast<LONG>(sumY / count)};
        m_result.site = SquareText(found->GetPosition());
        m_dialogs.push_back("construction site, map clicks on square " + m_result.site);
    }
    // With a site already picked the search above is skipped, so the second click lands on exactly
    // the same point as the first.
    ClickAt(m_sitePoint.x, m_sitePoint.y);
}

// Meant to be called repeatedly: the unit's identity and order are recorded once, its position on
// each call while it is still on the works order.
void CRoadKensetsuClicks::NoteUnit()
{
    if (!m_given || m_result.officers.empty())
        return;
    CPersonData* first = GetPersonByIndex(m_result.officers.front());
    if (m_result.unit < 0) {
        // The party is traced through its first officer. While he is in no valid unit, or only in
        // a garrison, nothing is recorded and a later call tries again.
        auto* unit = first ? DynamicDowncast<CUnitData>(first->GetUnit()) : nullptr;
        if (!IsGameObjectValid(unit) || unit->IsGarrison())
            return;
        m_result.unit = unit->GetId();
        CGameDataList members;
        unit->GetMembers(members);
        m_result.members = PersonIndices(members);
        m_result.worksUnit = unit->TestFlags(CUnitData::kFlagSentOutA);
        m_result.order = unit->GetOrderCode();
        CShuuiOrderRecord order;
        unit->GetOrderRecord(order, TRUE);
        // Starts off the map, so a target that is never filled in shows as -1, -1 rather than as a
        // real square.
        POINT at {-1, -1};
        order.GetTargetSquare(at);
        m_result.orderSite = SquareText(at);
    }
    // Looked up by id on each call, since the unit may be gone by now. The officer must still
    // belong to it and the works order must still stand; otherwise the track ends here.
    auto* unit = DynamicDowncast<CUnitData>(GetMapObjectById(m_result.unit));
    if (!IsGameObjectValid(unit) || !first || first->GetUnit() != unit || !unit->HasKousakuOrder())
        return;
    CShuuiOrderRecord order;
    unit->GetOrderRecord(order, TRUE);
    POINT site {-1, -1};
    order.GetTargetSquare(site);
    const POINT at = unit->GetSquarePosition();
    // Squares and distances are appended together, so equal indices in the two lists describe the
    // same call.
    m_result.squares.push_back(SquareText(at));
    m_result.distances.push_back(Distance(at, site));
}

// --- 進軍 of the works unit -----------------------------------------------------------------

bool CRoadKousakuShingunClicks::Start(CMainmapView& view, CForceData*)
{
    // Depends on the first order's NoteUnit having stored the unit's id; without a valid unit on a
    // works order, this order fails before any click.
    const RoadConstruction& construction = m_construction.GetResult();
    m_unit = DynamicDowncast<CUnitData>(GetMapObjectById(construction.unit));
    if (!IsGameObjectValid(m_unit) || !m_unit->HasKousakuOrder()) {
        Fail("no works unit to order");
        return false;
    }
    POINT at {};
    // A point showing the unit alone is preferred, as no chooser menu opens there. Only the
    // fallback is handed m_chooserRow, the row Poll clicks later.
    const auto find = [&] { return FindAlone(view, m_unit, at) || FindAmongOthers(view, m_unit, at, m_chooserRow); };
    if (!find()) {
        // Scrolls only when the present view offers no point, then searches anew, because points
        // found before a scroll would no longer fit.
        view.CenterOnSquare(CSquarePos {m_unit->GetSquarePosition()}, FALSE, TRUE);
        if (!find()) {
            Fail("the view does not show the works unit");
            return false;
        }
    }
    m_started = true;
    m_result.unit = m_unit->GetId();
    // Taken before the first click, so that NoteOrder's later reading can be compared with it.
    m_result.orderBefore = m_unit->GetOrderCode();
    m_dialogs.push_back("map click on the works unit " + std::to_string(m_result.unit));
    ClickAt(at.x, at.y);
    return true;
}

bool CRoadKousakuShingunClicks::Poll()
{
    if (!m_started || m_given)
        return false;
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    // Tested ahead of the plain menu, so a command menu never reaches the chooser branch below. A
    // pending click reports true; a due click on a menu without the entry reports false.
    if (auto* menu = DynamicDowncast<CCommandMenuDlg>(active)) {
        const int command = PlayerCommandId(CKousakuShingunEntry::kCommandIndex);
        return !IsDue(menu, command) || ClickUnitMenuCommand(*menu, command, m_backend);
    }
    // The menu that asks which of the objects under the click was meant.
    if (auto* chooser = DynamicDowncast<CMenuDlg>(active); chooser && m_chooserRow >= 0) {
        // The row is clicked only when due, but the chooser counts as handled even while it waits
        // or closes.
        if (IsOpen(*chooser) && IsDue(chooser, CMenuDlg::kFirstItemId + m_chooserRow)) {
            m_dialogs.push_back("object chooser, row " + std::to_string(m_chooserRow));
            ClickControl(m_backend, *chooser, CMenuDlg::kFirstItemId + m_chooserRow);
        }
        return true;
    }
    if (auto* pick = DynamicDowncast<COrderShingunDlg>(active)) {
        if (IsOpen(*pick))
            AnswerTarget(*pick);
        return true;
    }
    if (auto* policy = DynamicDowncast<COrderKensetsuHoushinKetteiDlg>(active)) {
        AnswerPolicy(*policy, "works unit's advance policy, 執行", m_result.given);
        return true;
    }
    return false;
}

// Needs two clicks on the map, told apart by whether the dialog already has a target; the
// differing keys keep the confirming click from being held back as a repeat.
void CRoadKousakuShingunClicks::AnswerTarget(COrderShingunDlg& pick)
{
    if (m_problem.empty() && GetRepeats() > kRepeatsAllowed)
        Fail("the target on the map took no click");
    if (!m_problem.empty()) {
        Click(pick, kOrderCancelId);
        return;
    }
    if (!IsDue(&pick, pick.GetTarget() ? kSecondMapClick : kFirstMapClick))
        return;
    CMainmapView* view = pick.GetOwnerView();
    RECT client {};
    if (!view || !IsGameObjectValid(m_unit) || !::GetClientRect(view->m_hWnd, &client)) {
        Fail("the target dialog has no map");
        return;
    }
    // The facility among the order's own destinations nearest to the unit,
    // where the view shows it alone away from the panels (whose pictures
    // take a click there); the same one for the second click.
    CMapObjectList candidates;
    // Limits the choice to own facilities that pass the list's test for this unit; whatever else
    // the view shows is ignored.
    FillTargetCandidates(&CMapObjectList::IsOwnFacilityNotHeldBy, m_unit, candidates);
    const POINT from = m_unit->GetSquarePosition();
    int nearest = INT_MAX;
    POINT point {};
    for (int y = client.top + kEdgeMargin; y < client.bottom - kEdgeMargin; y += kSearchStep)
        for (int x = client.left + kEdgeMargin; x < client.right - kEdgeMargin; x += kSearchStep) {
            // Points where the pick would not take the click are dropped before objects are
            // collected. Exactly one object must remain, so that the click cannot mean another.
            CVornDataList found;
            if (!IsMapClickTaken(pick, POINT {x, y})
                || view->CollectObjectsAtPoint(found, POINT {x, y}, COrderUnitDlg::kEveryMapObject) != 1)
                continue;
            auto* facility = DynamicDowncast<CChiikiBuildingData>(DowncastGameObject<CMapObjectData>(found.GetHead()));
            if (!facility || !candidates.Contains(facility)
                || (m_result.target >= 0 && facility->GetId() != m_result.target))
                continue;
            const int distance = Distance(facility->GetSquarePosition(), from);
            if (distance >= nearest)
                continue;
            nearest = distance;
            point = POINT {x, y};
            // Logged only while no target id is stored, so the scan for the confirming click adds
            // no second line.
            if (m_result.target < 0)
                m_dialogs.push_back("works unit's target, map clicks on map object " + std::to_string(facility->GetId()));
            m_result.target = facility->GetId();
        }
    // Still INT_MAX only if no point qualified, as each accepted point lowers it to a real
    // distance.
    if (nearest == INT_MAX) {
        Fail("the view shows no own facility to click");
        return;
    }
    ClickAt(point.x, point.y);
}

void CRoadKousakuShingunClicks::NoteOrder()
{
    // A recorded order code of zero or more ends the recording, so later calls keep the first
    // reading even if the unit's order changes again.
    if (!m_given || !IsGameObjectValid(m_unit) || m_result.orderAfter >= 0)
        return;
    m_result.orderAfter = m_unit->GetOrderCode();
    CChiikiBuildingData* object = m_unit->GetOrderObjectFacility();
    // An order without a valid facility as its object is recorded as -1.
    m_result.orderTargetAfter = IsGameObjectValid(object) ? object->GetId() : -1;
}
