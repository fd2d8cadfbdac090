#include "tests/road/RoadSortie.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "commands/entries/SortieEntries.h"
#include "commands/turn/CommandMenu.h"
#include "map/view/MainmapView.h"
#include "orders/person/OrderShutsujinDlg.h"
#include "orders/unit/OrderShingunDlg.h"
#include "orders/unit/OrderShutsujinHoushinKetteiDlg.h"
#include "panels/list/ListKinds.h"
#include "panels/list/VornListDlg.h"
#include "platform/win32/WindowApi.h"
#include "tests/road/ControlClick.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kSearchStep = 4;
// Away from the view's edges, where the pointer scrolls the map.
constexpr int kEdgeMargin = 48;
// Clicks made again without an answer before the order is given up.
constexpr int kRepeatsAllowed = 3;
// Keys of the two clicks on the target, apart from any control id.
constexpr int kFirstTargetClick = -1;
constexpr int kSecondTargetClick = -2;

bool IsOpen(CDialog& dialog)
{
    return (dialog.GetModalFlags() & CDialog::kContinueModal) != 0;
}

std::vector<int> PersonIndices(const CGameDataList& persons)
{
    std::vector<int> indices;
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;)
        if (CGameData* person = CGameDataList::GetNext(pos))
            indices.push_back(person->GetIndex());
    return indices;
}

} // namespace

bool CRoadSortieClicks::Poll()
{
    if (!m_started || m_given)
        return false;
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    if (auto* menu = DynamicDowncast<CCommandMenuDlg>(active))
        return ClickMenuCommand(*menu, PlayerCommandId(CShutsujinEntry::kCommandIndex));
    if (auto* list = DynamicDowncast<CVornListDlg>(active))
        return TakeFirstTwoRows(*list, kPersonPageSortie);
    if (auto* makeUp = DynamicDowncast<COrderShutsujinDlg>(active)) {
        if (IsOpen(*makeUp))
            AnswerMakeUp(*makeUp);
        return true;
    }
    if (auto* pick = DynamicDowncast<COrderShingunDlg>(active)) {
        if (IsOpen(*pick))
            AnswerTarget(*pick);
        return true;
    }
    if (auto* policy = DynamicDowncast<COrderShutsujinHoushinKetteiDlg>(active)) {
        if (!IsOpen(*policy))
            return true;
        if (!m_problem.empty() || !policy->IsControlEnabled(kOrderExecuteId)) {
            Fail("the policy refused 執行");
            Click(*policy, kOrderCancelId);
            return true;
        }
        m_dialogs.push_back("sortie policy, 執行");
        m_given = true;
        m_sortie.given = true;
        ClickControl(m_backend, *policy, kOrderExecuteId);
        return true;
    }
    return false;
}

void CRoadSortieClicks::AnswerMakeUp(COrderShutsujinDlg& makeUp)
{
    if (!m_problem.empty()) {
        Click(makeUp, kOrderCancelId);
        return;
    }
    if (!m_listAnswered && makeUp.IsControlEnabled(COrderShutsujinDlg::kOfficersButton)) {
        if (GetRepeats() > kRepeatsAllowed)
            Fail("the make-up's officers button took no click");
        Click(makeUp, m_problem.empty() ? COrderShutsujinDlg::kOfficersButton : kOrderCancelId);
        return;
    }
    if (makeUp.GetChosen().IsEmpty() || !makeUp.IsControlEnabled(kOrderExecuteId)) {
        Fail("the make-up refused 執行");
        Click(makeUp, kOrderCancelId);
        return;
    }
    if (!IsDue(&makeUp, kOrderExecuteId))
        return;
    m_sortie.officers = PersonIndices(makeUp.GetChosen());
    m_sortie.formation = IsGameObjectValid(makeUp.GetFormation()) ? makeUp.GetFormation()->GetIndex() : -1;
    m_dialogs.push_back("sortie make-up of " + std::to_string(m_sortie.officers.size()) + ", 執行");
    ClickControl(m_backend, makeUp, kOrderExecuteId);
}

void CRoadSortieClicks::AnswerTarget(COrderShingunDlg& pick)
{
    if (m_problem.empty() && GetRepeats() > kRepeatsAllowed)
        Fail("the target on the map took no click");
    if (!m_problem.empty()) {
        Click(pick, kOrderCancelId);
        return;
    }
    // A first click picks the target, a second on it confirms. The view may
    // have scrolled meanwhile: the point is looked up for each click.
    if (!IsDue(&pick, pick.GetTarget() ? kSecondTargetClick : kFirstTargetClick))
        return;
    POINT at {};
    if (!FindTarget(pick, at)) {
        Fail("the view shows no facility of another force to click");
        return;
    }
    ClickAt(at.x, at.y);
}

bool CRoadSortieClicks::FindTarget(COrderShingunDlg& pick, POINT& point)
{
    CMainmapView* view = pick.GetOwnerView();
    RECT client {};
    if (!view || !IsGameObjectValid(m_city) || !::GetClientRect(view->m_hWnd, &client))
        return false;
    CForceData* own = m_city->GetForce();
    const POINT from = m_city->GetSquarePosition();
    // The least friendly force first, then the fewest troops, then the
    // nearest: the odds of the march follow what the map shows.
    std::tuple<int, int, int> best {INT_MAX, INT_MAX, INT_MAX};
    CMapObjectData* chosen = nullptr;
    for (int y = client.top + kEdgeMargin; y < client.bottom - kEdgeMargin; y += kSearchStep)
        for (int x = client.left + kEdgeMargin; x < client.right - kEdgeMargin; x += kSearchStep) {
            CVornDataList found;
            if (view->CollectObjectsAtPoint(found, POINT {x, y}, COrderUnitDlg::kEveryMapObject) != 1)
                continue;
            auto* facility = DowncastGameObject<CMapObjectData>(found.GetHead());
            if (!facility || !facility->IsFacility() || !IsGameObjectValid(facility->GetForce())
                || facility->GetForce() == own || (m_sortie.target >= 0 && facility->GetId() != m_sortie.target))
                continue;
            const POINT at = facility->GetSquarePosition();
            const std::tuple<int, int, int> key {own->GetFriendship(facility->GetForce()), facility->GetTroops(),
                std::max(std::abs(at.x - from.x), std::abs(at.y - from.y))};
            if (key >= best)
                continue;
            best = key;
            chosen = facility;
            point = POINT {x, y};
        }
    if (!chosen)
        return false;
    if (m_sortie.target < 0)
        m_dialogs.push_back("sortie target, map clicks on map object " + std::to_string(chosen->GetId()));
    m_sortie.target = chosen->GetId();
    // The backend's pointer moves in the view's own coordinates here, as
    // for the click on the city that opened the menu.
    return true;
}

void CRoadSortieClicks::Fail(const std::string& problem)
{
    if (m_problem.empty())
        m_problem = problem;
}

void CRoadSortieClicks::NoteUnit()
{
    if (!m_given)
        return;
    if (m_sortie.unit < 0) {
        CPersonData* first = m_sortie.officers.empty() ? nullptr : GetPersonByIndex(m_sortie.officers.front());
        auto* unit = first ? DynamicDowncast<CUnitData>(first->GetUnit()) : nullptr;
        if (!IsGameObjectValid(unit) || !m_sortie.squares.empty())
            return;
        m_sortie.unit = unit->GetId();
        CGameDataList members;
        unit->GetMembers(members);
        m_sortie.members = PersonIndices(members);
        m_sortie.unitFormation = IsGameObjectValid(unit->GetFormation()) ? unit->GetFormation()->GetIndex() : -1;
        m_sortie.order = unit->GetOrderCode();
        CChiikiBuildingData* object = unit->GetOrderObjectFacility();
        m_sortie.orderTarget = IsGameObjectValid(object) ? object->GetId() : -1;
    }
    // The record may serve another unit once this one is gone.
    auto* unit = DynamicDowncast<CUnitData>(GetMapObjectById(m_sortie.unit));
    CPersonData* first = GetPersonByIndex(m_sortie.officers.front());
    if (!IsGameObjectValid(unit) || !first || first->GetUnit() != unit) {
        CChiikiBuildingData* base = first ? first->GetBase() : nullptr;
        // Where its leader serves later on tells nothing more.
        if (m_sortie.tookTarget || m_sortie.lostInTheField || m_sortie.squares.empty())
            return;
        if (IsGameObjectValid(base) && base->GetId() == m_sortie.target && IsGameObjectValid(m_city)
            && base->GetForce() == m_city->GetForce())
            m_sortie.tookTarget = true;
        else if (!IsGameObjectValid(unit) || unit->GetTroops() == 0)
            m_sortie.lostInTheField = true;
        return;
    }
    if (m_sortie.squares.empty())
        m_sortie.troopsFormed = unit->GetTroops();
    const POINT at = unit->GetSquarePosition();
    m_sortie.squares.push_back(std::to_string(at.x) + "," + std::to_string(at.y));
}

void CRoadSortieClicks::NoteMarch()
{
    if (!m_given || m_sortie.unit < 0 || m_sortie.officers.empty())
        return;
    auto* unit = DynamicDowncast<CUnitData>(GetMapObjectById(m_sortie.unit));
    CPersonData* first = GetPersonByIndex(m_sortie.officers.front());
    if (!IsGameObjectValid(unit) || !first || first->GetUnit() != unit)
        return;
    const POINT at = unit->GetSquarePosition();
    const std::string square = std::to_string(at.x) + "," + std::to_string(at.y);
    if (m_sortie.marched.empty() || m_sortie.marched.back() != square)
        m_sortie.marched.push_back(square);
}
