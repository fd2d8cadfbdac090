#include "tests/road/RoadSortie.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "ai/Planner.h"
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
#include "world/records/SquareData.h"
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
constexpr int kRelayClick = -3;
// The relay square lies at most this far from the acting facility.
constexpr int kRelayReach = 3;
// Square flags of a structure: such a square is no open ground.
constexpr WORD kStructureBits = 0x1FE;
// Tactics 0..8: the charges and the shots of a fight.
constexpr int kLastShotTactic = 8;

// Whether the square written "x,y" is the square or one of its eight neighbours.
bool IsBeside(const std::string& square, POINT at)
{
    int x = 0, y = 0;
    return std::sscanf(square.c_str(), "%d,%d", &x, &y) == 2 && std::abs(x - at.x) <= 1 && std::abs(y - at.y) <= 1;
}

// An officer whose own tactic is a charge or a shot.
bool FiresFightTactic(CGameData* record)
{
    auto* person = DowncastGameObject<CPersonData>(record);
    return person && person->GetAssignedTacticIndex() >= 0 && person->GetAssignedTacticIndex() <= kLastShotTactic;
}

} // namespace

bool CRoadSortieClicks::Poll()
{
    return PollOrder(
        PlayerCommandId(CShutsujinEntry::kCommandIndex),
        [this](CVornListDlg& list) {
            // Against a unit in the field, officers who fire a tactic of the
            // fight itself (a charge or a shot), so that its fights play a
            // battle scene.
            return TakeTwoRows(list, kPersonPageSortie, m_fieldUnitTarget ? &FiresFightTactic : nullptr);
        },
        [this](CWnd* active) {
            return AnswerOpen<COrderShutsujinDlg>(active, [this](COrderShutsujinDlg& d) { AnswerMakeUp(d); })
                || AnswerOpen<COrderShingunDlg>(active, [this](COrderShingunDlg& d) { AnswerTarget(d); })
                || AnswerOpen<COrderShutsujinHoushinKetteiDlg>(active, [this](COrderShutsujinHoushinKetteiDlg& d) {
                       AnswerPolicy(d, "sortie policy, 執行", m_sortie.given);
                   });
        });
}

bool CRoadSortieClicks::Start(CMainmapView& view, CForceData* force)
{
    if (CChiikiBuildingData* city = ActingFacility(force); m_fieldUnitTarget && IsGameObjectValid(city)) {
        const POINT square = city->GetSquarePosition();
        view.CenterOnSquare(CSquarePos {square.x, square.y}, FALSE, TRUE);
    }
    return CRoadOrderClicks::Start(view, force);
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
    // A first click picks the target, a click on an empty square sets the
    // relay square, a second click on the target confirms. The view may
    // have scrolled meanwhile: the point is looked up for each click. A
    // unit in the field moves on: the march on it takes no relay square.
    const bool relay = !m_fieldUnitTarget && pick.GetTarget() && !pick.GetRelaySquare();
    if (!IsDue(&pick, relay ? kRelayClick : pick.GetTarget() ? kSecondTargetClick : kFirstTargetClick))
        return;
    POINT at {};
    if (relay) {
        if (!FindRelay(pick, at)) {
            Fail("the view shows no square to pass through");
            return;
        }
        ClickAt(at.x, at.y);
        return;
    }
    if (!FindTarget(pick, at)) {
        m_deferred = m_fieldUnitTarget;
        Fail(m_fieldUnitTarget ? "the view shows no unit of another force in the field to click"
                               : "the view shows no facility of another force to click");
        return;
    }
    ClickAt(at.x, at.y);
}

void CRoadSortieClicks::Reset()
{
    CRoadOrderClicks::Reset();
    m_sortie = {};
    m_deferred = false;
}

bool CRoadSortieClicks::IsOverWithoutMeeting() const
{
    if (!m_fieldUnitTarget || !m_given || m_sortie.unit < 0 || m_sortie.metFieldUnit >= 0 || m_sortie.officers.empty())
        return false;
    auto* unit = DynamicDowncast<CUnitData>(GetMapObjectById(m_sortie.unit));
    CPersonData* first = GetPersonByIndex(m_sortie.officers.front());
    return !IsGameObjectValid(unit) || !first || first->GetUnit() != unit;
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
            if (!IsMapClickTaken(pick, POINT {x, y})
                || view->CollectObjectsAtPoint(found, POINT {x, y}, COrderUnitDlg::kEveryMapObject) != 1)
                continue;
            auto* facility = DowncastGameObject<CMapObjectData>(found.GetHead());
            auto* unit = DowncastGameObject<CUnitData>(facility);
            const bool kind = m_fieldUnitTarget ? unit && !unit->IsGarrison() && !unit->IsAgent() : facility && facility->IsFacility();
            // A unit in the field is the target of a force at odds with his.
            if (!kind || !IsGameObjectValid(facility->GetForce()) || facility->GetForce() == own
                || (m_fieldUnitTarget && !IsHostileForce(own, facility->GetForce()))
                || (m_sortie.target >= 0 && facility->GetId() != m_sortie.target))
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
    m_sortie.targetForce = chosen->GetForce()->GetIndex();
    m_sortie.target = chosen->GetId();
    m_sortie.targetSquare = SquareText(chosen->GetSquarePosition());
    // The backend's pointer moves in the view's own coordinates here, as
    // for the click on the city that opened the menu.
    return true;
}

bool CRoadSortieClicks::FindRelay(COrderShingunDlg& pick, POINT& point)
{
    CMainmapView* view = pick.GetOwnerView();
    RECT client {};
    if (!view || !IsGameObjectValid(m_city) || !pick.GetTarget() || !::GetClientRect(view->m_hWnd, &client))
        return false;
    const POINT from = m_city->GetSquarePosition();
    const POINT target = pick.GetTarget()->GetSquarePosition();
    const auto steps = [](POINT a, POINT b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); };
    // Beside the way: no farther from the target than the city, so that the
    // march bends without turning back; as far from the city and then from
    // the target as that allows, so that the bend is one.
    const auto bend = [&](POINT at) { return std::pair {steps(at, from), steps(at, target)}; };
    std::pair<int, int> best {-1, -1};
    CSquareData* chosen = nullptr;
    for (int y = client.top + kEdgeMargin; y < client.bottom - kEdgeMargin; y += kSearchStep)
        for (int x = client.left + kEdgeMargin; x < client.right - kEdgeMargin; x += kSearchStep) {
            CSquareData* square = view->GetSquareAtViewPoint(POINT {x, y});
            CVornDataList found;
            if (!square || square == chosen || !IsMapClickTaken(pick, POINT {x, y}) || (square->GetFlags() & kStructureBits)
                || !IsGameObjectValid(square->GetChiikiBuilding()) || !pick.AcceptsRelaySquare(square)
                || view->CollectObjectsAtPoint(found, POINT {x, y}, COrderUnitDlg::kEveryMapObject) != 0)
                continue;
            const POINT at = square->GetPosition();
            if (steps(at, from) > kRelayReach || steps(at, target) > steps(from, target) || bend(at) <= best)
                continue;
            best = bend(at);
            chosen = square;
            point = POINT {x, y};
        }
    if (!chosen)
        return false;
    m_sortie.relay = SquareText(chosen->GetPosition());
    m_dialogs.push_back("sortie relay square, map click on square " + m_sortie.relay);
    return true;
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
        if (CSquareData* chase = unit->GetStopSquare())
            m_sortie.chase = SquareText(chase->GetPosition());
    }
    // The record may serve another unit once this one is gone.
    auto* unit = DynamicDowncast<CUnitData>(GetMapObjectById(m_sortie.unit));
    CPersonData* first = GetPersonByIndex(m_sortie.officers.front());
    if (!IsGameObjectValid(unit) || !first || first->GetUnit() != unit) {
        CChiikiBuildingData* base = first ? first->GetBase() : nullptr;
        // Where its leader serves later on tells nothing more.
        if (m_sortie.tookTarget || m_sortie.cameHome || m_sortie.lostInTheField || m_sortie.squares.empty()
            || m_sortie.marched.empty())
            return;
        if (IsGameObjectValid(base) && base->GetId() == m_sortie.target && IsGameObjectValid(m_city)
            && base->GetForce() == m_city->GetForce())
            m_sortie.tookTarget = true;
        else if (base == m_city && IsBeside(m_sortie.marched.back(), m_city->GetSquarePosition()))
            m_sortie.cameHome = true; // it marched back and its officers are home again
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
    // A unit of another force in the field beside it.
    for (int i = 0; i < kUnitCount && m_sortie.metFieldUnit < 0; ++i) {
        CUnitData* other = GetUnitByIndex(i);
        if (!IsGameObjectValid(other) || other->IsGarrison() || other->IsAgent() || other->GetForce() == unit->GetForce()
            || !IsGameObjectValid(other->GetForce()))
            continue;
        const POINT there = other->GetSquarePosition();
        if (std::max(std::abs(there.x - at.x), std::abs(there.y - at.y)) <= 1)
            m_sortie.metFieldUnit = other->GetId();
    }
}
