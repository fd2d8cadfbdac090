/*
 * Turns the orders of a field unit, codes 38 to 52, into movement and into the work done at the
 * end. Giving an order cancels the old one and writes a typed record into the unit; the march
 * orders also set policies and report themselves. A march step reads that record back, plans a
 * route, moves the unit and may give the order a second id, its object. What lasts between steps
 * lives in the unit: order record, step square and stop square. Executors for a running order come
 * from a table whose sequence must match the codes.
 */
#include "commands/UnitCommandExec.h"

#include <algorithm>

#include "platform/dovaded/Dovaded.h"
#include "world/lists/MapLists.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/SquareData.h"
#include "world/records/TrialStoryNotifications.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/search/UnitBlockMapping.h"
#include "world/search/UnitMapping.h"
#include "world/store/WorldStore.h"

namespace {

// All bits set marks an order field without an id; a second id other than this means the order has
// its object.
constexpr DWORD kNoId = 0xFFFFFFFFu;

CPersonData* CorpsLeaderOf(const CUnitData* unit)
{
    CForceData* corps = unit ? unit->GetCorps() : nullptr;
    CPersonData* leader = IsGameObjectValid(corps) ? corps->GetLeader() : nullptr;
    return IsGameObjectValid(leader) ? leader : nullptr;
}

// The map's own searches: the whole-map route, then the block step.
class CMapMarchSearches : public IMarchSearches {
public:
    int SearchRoute(CUnitData* unit, CSquareData* goal, CSquareList& route) override
    {
        CUnitSquareMapping mapping;
        mapping.InitFromMapObject(unit, goal);
        return mapping.SearchList(route);
    }
    CMapObjectData* SearchBlock(CUnitData* unit, const CSquareList& route, RECT& reached) override
    {
        CUnitBlockMapping step(unit, route);
        return step.Advance(reached);
    }
};

CMapMarchSearches g_mapSearches;
// Null means the map's own searches; SetMarchSearches puts a replacement here without owning it.
IMarchSearches* g_searches = nullptr;

IMarchSearches& MarchSearches()
{
    return g_searches ? *g_searches : g_mapSearches;
}

CGameData* ElementAt(const CGameDataList& list, int index)
{
    auto pos = list.GetHeadPosition();
    for (int i = 0; pos && i < index; ++i)
        CGameDataList::GetNext(pos);
    return pos ? CGameDataList::GetNext(pos) : nullptr;
}

// The square the order leads to: its object's (or its site's) square.
CSquareData* OrderGoal(const COrderRecord& order)
{
    // Starts at -1 so that an order naming no square is recognised and the goal is taken from its
    // map point.
    POINT square {-1, -1};
    order.GetTargetSquare(square);
    if (square.x >= 0 && square.y >= 0)
        return GetSquareAtXY(square.x, square.y);
    POINT point {};
    order.GetTargetPos(point);
    MapPointToSquare(point);
    return GetSquareAtPoint(point);
}

// The target the order names by its object id (a unit or a facility).
CMapObjectData* OrderTarget(const COrderRecord& order)
{
    return GetGameObjectByTypedId(order.GetObjectId());
}

// A facility met on the march that the unit takes as its object.
bool TakesMetFacility(CUnitData* unit, CChiikiBuildingData* facility)
{
    if (!facility || facility->IsUnderConstruction())
        return false;
    // A city facility is accepted whoever holds it; the tests of force, coalition and friendship
    // below are for the others.
    if (facility->IsCityFacility() || facility->IsUnowned())
        return true;
    if (facility->IsVacant())
        return false;
    CForceData* theirs = facility->GetForce();
    CForceData* ours = unit->GetForce();
    if (!IsGameObjectValid(theirs) || !IsGameObjectValid(ours) || theirs == ours)
        return false;
    if ((ours->IsInCoalition() && theirs->IsInCoalition()) || ours->IsLinkedWith(theirs))
        return false;
    // From friendship grade 2 up the unit leaves the facility alone.
    return ours->GetFriendshipGrade(theirs) < 2;
}

} // namespace

// Returns the replaced pointer so the caller can put it back later; null restores the map's own
// searches. The object stays the caller's and must outlive its use here.
IMarchSearches* SetMarchSearches(IMarchSearches* searches)
{
    IMarchSearches* previous = g_searches;
    g_searches = searches;
    return previous;
}

// Plans in two stages. The route runs to the unit's step square if it has one, otherwise to the
// goal, and the block search then carries the unit along it. False means no route, with reached
// and met left empty.
bool ComputeMarchStep(CUnitData* unit, const COrderRecord& order, CSquareData* goal, RECT& reached, CMapObjectData*& met)
{
    reached = RECT {};
    met = nullptr;
    CSquareList route;
    IMarchSearches& searches = MarchSearches();
    searches.SearchRoute(unit, unit->GetStepSquare() ? unit->GetStepSquare() : goal, route);
    const int length = route.GetCount();
    if (length == 0)
        return false;
    // Fewer than six squares are left: the step square is dropped, so the next call plans toward
    // the goal again.
    if (length < 6) {
        unit->SetStepSquare(nullptr);
    } else if (!unit->GetStepSquare()) {
        const bool unitObject = IsGameObjectValid(GetGameObjectByTypedId(order.GetObjectId()))
            && GetGameObjectByTypedId(order.GetObjectId())->IsUnit();
        // Toward a unit the step square lies at index 6, toward anything else at 25, so a route to
        // a unit, which may move, is planned anew sooner. The clamp covers short routes: 10
        // squares toward a facility give min(25, 9), the last square.
        const int f = unitObject ? 6 : 25;
        unit->SetStepSquare(DowncastGameObject<CSquareData>(ElementAt(route, std::min(f, length - 1))));
    }
    met = searches.SearchBlock(unit, route, reached);
    return true;
}

// Moves the unit one step and updates its order. The caller passes a record of the right type,
// which the unit fills; it is a copy, so a change to it counts only once SetOrderRecord writes it
// back.
void MarchUnit(CProcess* process, CUnitData* unit, COrderRecord& order)
{
    if (!IsGameObjectValid(unit) || unit->GetState() == CUnitData::kStateConfused
        || unit->GetState() == CUnitData::kStateTrapped)
        return;
    unit->GetOrderRecord(order, TRUE);
    CMapObjectData* target = OrderTarget(order);
    CSquareData* goal = OrderGoal(order);
    // Until the order has an object the unit heads for its relay square.
    if (order.GetSecondId() == kNoId && order.GetCode() != 52 && unit->GetStopSquare()) {
        // On reaching the relay square the unit clears it, and the goal stays the order's own. A
        // withdrawal, code 52, does not use the relay at all.
        if (unit->GetStopSquare() == unit->GetSquare())
            unit->SetStopSquare(nullptr);
        else
            goal = unit->GetStopSquare();
    }
    if (!goal)
        return;
    RECT reached {};
    CMapObjectData* met = nullptr;
    if (!ComputeMarchStep(unit, order, goal, reached, met))
        return;

    const POINT old = unit->GetMapPosition();
    POINT next = old;
    // An empty rectangle means no advance, and next stays at the old position.
    if (reached.right > reached.left && reached.bottom > reached.top)
        next = GetRectCenter(reached);
    if (next.x != old.x || next.y != old.y) {
        unit->SetFacing(GetFacing(old, next));
        // Square and water state are read before the move; the notice goes out only when the unit
        // entered another square and crossed between land and water.
        CSquareData* before = unit->GetSquare();
        const bool wasOnWater = unit->IsOnWater();
        unit->MoveCenterTo(next);
        if (unit->GetSquare() != before && unit->IsOnWater() != wasOnWater)
            GetTrialStoryNotifications().NotifyTrialUnitEmbarkChanged(unit, next);
    }

    const bool hasObject = order.GetSecondId() != kNoId;
    // An attack that has its target in reach fixes it as the object, and from then on the relay
    // square is ignored. The step square goes too, since the route it belonged to is over.
    if (order.GetCode() == 38 && !hasObject && IsGameObjectValid(target) && unit->IsObjectInReach(target)) {
        order.SetSecondId(target->GetIdWord());
        unit->SetOrderRecord(order);
        unit->SetStepSquare(nullptr);
    } else if (met && met->IsFacility() && !unit->IsObjectInReachById(order.GetSecondId())) {
        // A facility met on the way becomes the object only while the order's present object is
        // out of reach.
        auto* facility = DynamicDowncast<CChiikiBuildingData>(met);
        if (TakesMetFacility(unit, facility)) {
            order.SetSecondId(facility->GetIdWord());
            unit->SetOrderRecord(order);
            unit->SetStepSquare(nullptr);
        }
    }
    if (process)
        process->QueueMove(next.x, next.y, unit);
}

void MarchPolicies::ApplyTo(CUnitData* unit) const
{
    // chase is the relay square that MarchUnit heads for before the order's own goal.
    unit->SetStopSquare(chase);
    unit->SetAttackOnApproach(attackOnApproach);
    unit->SetRetreatAllowed(retreatAllowed);
    unit->SetPursuitAllowed(pursuitAllowed);
    unit->SetFieldOrderKind(fieldOrderKind);
}

// --- the unit level --------------------------------------------------------------------

int CUnitCommandExec::CanRun()
{
    return CPlainCommandExec::CanRun() && IsGameObjectValid(GetUnit()) ? 1 : 0;
}

void CUnitCommandExec::OnRefused()
{
    if (IsGameObjectValid(GetUnit()))
        GetUnit()->SendHome(false);
}

void CUnitCommandExec::ApplyEffect()
{
    if (IsGameObjectValid(GetUnit()))
        GetUnit()->CancelOrder();
}

void CUnitCommandExec::ReportOrder(bool isNew, const DisplayText& first) const
{
    CUnitData* unit = GetUnit();
    if (!unit || !unit->IsPlayerCorps())
        return;
    CPersonData* leader = unit->GetLeader();
    if (!leader)
        return;
    const DisplayText text = isNew ? first : DisplayText(5879, {leader, CorpsLeaderOf(unit), unit});
    GetDisplayRequests().ShowOfficerMessage(text, leader, 19, 0, 0);
}

void CUnitCommandExec::MarkOrderGiven() const
{
    CUnitData* unit = GetUnit();
    unit->SetFlag(CUnitData::kFlagShown70, TRUE);
    if (!unit->IsAgent())
        unit->RefreshMapPictures();
}

// --- 38 攻擊 --------------------------------------------------------------------------------

CKougekiExec::CKougekiExec(CTask* parent, CUnitData* unit, CMapObjectData* target, const MarchPolicies& policies)
    : CUnitCommandExec(parent, 38, unit, kExecApplyEffect)
    , m_target(target)
    , m_policies(policies)
{
}

CKougekiExec::CKougekiExec(CTask* parent, CUnitData* unit, int kind)
    : CUnitCommandExec(parent, 38, unit, kind)
{
    if (IsGameObjectValid(unit))
        m_target = GetGameObjectByTypedId(unit->GetOrderObjectId());
}

// The combat at a target. It has no unit of its own, gathers the attackers in Check and takes
// commands through its user value, which WaitDone reads and sets back to 0.
CKougekiExec::CKougekiExec(CTask* parent, CMapObjectData* target)
    : CUnitCommandExec(parent, 38, nullptr, kExecWait)
    , m_target(target)
{
    SetKey(kProcessKey);
    SetUserValue(0);
}

int CKougekiExec::CanRun()
{
    // The waiting form is built without a unit, so the unit test would refuse it.
    if (GetExecutionKind() == kExecWait)
        return IsGameObjectValid(m_target) ? 1 : 0;
    return CUnitCommandExec::CanRun() && IsGameObjectValid(m_target) ? 1 : 0;
}

void CKougekiExec::ApplyEffect()
{
    CUnitData* unit = GetUnit();
    if (!IsGameObjectValid(unit) || !IsGameObjectValid(m_target))
        return;
    // A garrison is attacked through its facility.
    CMapObjectData* target = m_target;
    auto* targetUnit = DynamicDowncast<CUnitData>(target);
    const bool garrison = targetUnit && targetUnit->IsGarrison() && targetUnit->GetBase();
    // From here on target and m_target differ; the order, the comparison and the message use the
    // facility.
    if (garrison)
        target = targetUnit->GetBase();
    // Compared before CancelOrder drops the old order; repeating the same attack is not new.
    const bool isNew = !(unit->GetOrderCode() == 38 && unit->GetOrderObjectId() == target->GetIdWord());
    unit->CancelOrder();
    unit->SetOrderRecord(CKougekiOrderRecord(target));
    m_policies.ApplyTo(unit);
    if (garrison) {
        // The mark stays while another attacker aims at the same side.
        CForceData* side = target->GetForce();
        bool shared = false;
        for (int i = 0; i < kUnitCount && !shared; ++i) {
            CUnitData* other = GetUnitByIndex(i);
            if (other == unit || !IsGameObjectValid(other) || other->IsGarrison() || other->IsAgent()
                || other->GetOrderCode() != 38)
                continue;
            CMapObjectData* aim = GetGameObjectByTypedId(other->GetOrderObjectId());
            // Sides are compared by force, so an attack on another object of that force keeps the
            // mark as well.
            shared = aim && side && aim->GetForce() == side;
        }
        if (!shared)
            unit->SetFlag(CUnitData::kFlagExecutorMark, FALSE);
    }
    CPersonData* leader = unit->GetLeader();
    ReportOrder(isNew, DisplayText(5839, {leader, CorpsLeaderOf(unit), target}));
    MarkOrderGiven();
}

void CKougekiExec::ApplyAlternative()
{
    CUnitData* unit = GetUnit();
    if (!IsGameObjectValid(unit) || unit->GetFieldDays() > 0)
        return;
    CKougekiOrderRecord order;
    MarchUnit(this, unit, order);
}

bool CKougekiExec::Check()
{
    if (GetExecutionKind() != kExecWait)
        return false;
    // The attackers are gathered afresh at each check. When nobody aims at the target any more,
    // its engagement is ended if free and there is nothing to wait for.
    if (m_attackers.FillUnitsTargeting(m_target) > 0)
        return true;
    m_target->EndEngagementIfFree();
    return false;
}

bool CKougekiExec::WaitDone()
{
    const int command = GetUserValue();
    // Cleared at once so that a command acts one time only; a value other than the three below
    // leaves m_combat as it was.
    SetUserValue(0);
    if (command == kCommandSkipToRout)
        m_combat = kCombatRout;
    else if (command == kCommandNextAttacker)
        m_combat = kCombatNext;
    else if (command == kCommandEnd)
        m_combat = 2;
    return StepCombat();
}

// --- 39 進軍 ----------------------------------------------------------------------------------

CShingunExec::CShingunExec(CTask* parent, CUnitData* unit, CChiikiBuildingData* target, const MarchPolicies& policies)
    : CUnitCommandExec(parent, 39, unit, kExecApplyEffect)
    , m_target(target)
    , m_policies(policies)
{
}

CShingunExec::CShingunExec(CTask* parent, CUnitData* unit, int kind)
    : CShingunExec(parent, 39, unit, kind,
          IsGameObjectValid(unit) ? GetRegionalBuildingByTypedId(unit->GetOrderObjectId()) : nullptr)
{
}

// Transport and withdrawal come through here with their own command number, on which
// ApplyAlternative bases the delay and the record it makes.
CShingunExec::CShingunExec(CTask* parent, int command, CUnitData* unit, int kind, CChiikiBuildingData* target)
    : CUnitCommandExec(parent, command, unit, kind)
    , m_target(target)
{
}

int CShingunExec::CanRun()
{
    return CUnitCommandExec::CanRun() && IsGameObjectValid(m_target) ? 1 : 0;
}

void CShingunExec::ApplyEffect()
{
    CUnitData* unit = GetUnit();
    if (!IsGameObjectValid(unit) || !IsGameObjectValid(m_target))
        return;
    const int previous = unit->GetOrderCode();
    const bool isNew = !(previous == 39 && unit->GetOrderObjectId() == m_target->GetIdWord());
    unit->CancelOrder();
    unit->SetOrderRecord(CShingunOrderRecord(m_target));
    m_policies.ApplyTo(unit);
    // Breaking off an attack or a field work (38, 40 to 50) for an advance marks the unit as
    // turned back; coming from 39, 51 or 52 does not.
    if (previous == 38 || (previous >= 40 && previous <= 50))
        unit->SetFlag(CUnitData::kFlagTurnedBack, TRUE);
    CPersonData* leader = unit->GetLeader();
    const DWORD first = unit->IsEngaged() ? 5851 : 5845;
    ReportOrder(isNew, DisplayText(first, {leader, CorpsLeaderOf(unit), m_target}));
    MarkOrderGiven();
}

void CShingunExec::ApplyAlternative()
{
    CUnitData* unit = GetUnit();
    // Only an advance waits out its departure delay; a transport or a
    // withdrawal marches at once.
    if (!IsGameObjectValid(unit) || (GetCommand() == 39 && unit->GetFieldDays() > 0))
        return;
    // Starts without ids; MarchUnit fills it from the unit's own order. Making it by code lets one
    // method serve advance, transport and withdrawal.
    std::unique_ptr<COrderRecord> order = MakeOrderRecordOfCode(COrderRecord(GetCommand(), kNoId, kNoId, -1));
    MarchUnit(this, unit, *order);
}

bool CShingunExec::Check()
{
    CUnitData* unit = GetUnit();
    if (!IsGameObjectValid(unit) || !IsGameObjectValid(m_target))
        return false;
    CSquareData* square = unit->GetSquare();
    CChiikiBuildingData* here = square ? square->GetChiikiBuilding() : nullptr;
    if (here != m_target)
        return false;
    const POINT centre = unit->GetMapPosition();
    const RECT& rect = m_target->GetMapRect();
    // Standing on the building's square is not enough: the unit's centre must be inside the map
    // rectangle too. Right and bottom are outside, so with left 100 and right 140 an x of 139 has
    // arrived and 140 has not.
    return centre.x >= rect.left && centre.x < rect.right && centre.y >= rect.top && centre.y < rect.bottom;
}

void CShingunExec::Perform()
{
    CUnitData* unit = GetUnit();
    // Unit and target are used untested here, so this must follow a Check that returned true.
    QueueHideUnit(unit, m_target);
    m_target->ReceiveUnit(unit, true);
}

// --- 51 輸送 and 52 撤退 ------------------------------------------------------------------------

namespace {

CChiikiBuildingData* TransportDestination(CUnitData* unit)
{
    if (!IsGameObjectValid(unit))
        return nullptr;
    // The second id, which MarchUnit may have set to a facility met on the way, takes precedence
    // over the order's object id.
    if (CChiikiBuildingData* second = GetRegionalBuildingByTypedId(unit->GetOrderSecondId()))
        return second;
    return GetRegionalBuildingByTypedId(unit->GetOrderObjectId());
}

} // namespace

CYusouOrderExec::CYusouOrderExec(
    CTask* parent, CUnitData* unit, CChiikiBuildingData* destination, BOOL retreatAllowed, CSquareData* chase)
    : CShingunExec(parent, 51, unit, kExecApplyEffect, destination)
{
    m_policies.retreatAllowed = retreatAllowed;
    m_policies.chase = chase;
}

CYusouOrderExec::CYusouOrderExec(CTask* parent, CUnitData* unit, int kind)
    : CShingunExec(parent, 51, unit, kind, TransportDestination(unit))
{
}

void CYusouOrderExec::ApplyEffect()
{
    CUnitData* unit = GetUnit();
    if (!IsGameObjectValid(unit) || !IsGameObjectValid(m_target))
        return;
    // Judged by the effective destination, so an order whose second id names this place counts as
    // a repeat.
    const bool isNew = !(unit->GetOrderCode() == 51 && TransportDestination(unit) == m_target);
    unit->CancelOrder();
    unit->SetOrderRecord(CYusouOrderRecord(m_target));
    // A transport keeps its other policies.
    unit->SetRetreatAllowed(m_policies.retreatAllowed);
    unit->SetStopSquare(m_policies.chase);
    ReportOrder(isNew, DisplayText(5833, {unit->GetLeader(), CorpsLeaderOf(unit), m_target}));
    MarkOrderGiven();
}

CTettaiOrderExec::CTettaiOrderExec(
    CTask* parent, CUnitData* unit, CChiikiBuildingData* destination, const MarchPolicies& policies)
    : CShingunExec(parent, 52, unit, kExecApplyEffect, destination)
{
    m_policies = policies;
}

CTettaiOrderExec::CTettaiOrderExec(CTask* parent, CUnitData* unit, int kind)
    : CShingunExec(parent, 52, unit, kind,
          IsGameObjectValid(unit) ? GetRegionalBuildingByTypedId(unit->GetOrderObjectId()) : nullptr)
{
}

void CTettaiOrderExec::ApplyEffect()
{
    CUnitData* unit = GetUnit();
    if (!IsGameObjectValid(unit) || !IsGameObjectValid(m_target))
        return;
    const bool isNew = !(unit->GetOrderCode() == 52 && unit->GetOrderObjectId() == m_target->GetIdWord());
    unit->CancelOrder();
    unit->SetOrderRecord(CTettaiOrderRecord(m_target));
    // A withdrawal heads straight for its destination: the relay square stays as it was.
    MarchPolicies policies = m_policies;
    // ApplyTo writes the stop square along with the rest, so the unit's present one is put into
    // the copy and written back.
    policies.chase = unit->GetStopSquare();
    policies.ApplyTo(unit);
    ReportOrder(isNew, DisplayText(5851, {unit->GetLeader(), CorpsLeaderOf(unit), m_target}));
    MarkOrderGiven();
}

// --- 40..50 the field works ------------------------------------------------------------

namespace {

CSquareData* SiteOf(CUnitData* unit)
{
    if (!IsGameObjectValid(unit))
        return nullptr;
    CShuuiOrderRecord order;
    unit->GetOrderRecord(order, TRUE);
    POINT square {-1, -1};
    order.GetTargetSquare(square);
    return square.x >= 0 && square.y >= 0 ? GetSquareAtXY(square.x, square.y) : nullptr;
}

} // namespace

CKousakuExec::CKousakuExec(CTask* parent, int command, CUnitData* unit, int kind)
    : CUnitCommandExec(parent, command, unit, kind)
    , m_site(SiteOf(unit))
{
}

int CKousakuExec::CanRun()
{
    return CUnitCommandExec::CanRun() && m_site ? 1 : 0;
}

void CKousakuExec::ApplyEffect()
{
    CUnitData* unit = GetUnit();
    if (!IsGameObjectValid(unit) || !m_site)
        return;
    unit->CancelOrder();
    unit->SetOrderRecord(CShuuiOrderRecord(GetCommand(), m_site));
}

void CKousakuExec::ApplyAlternative()
{
    CUnitData* unit = GetUnit();
    if (!IsGameObjectValid(unit))
        return;
    CChiikiBuildingData* slot = m_site ? m_site->GetChiikiBuilding() : nullptr;
    // Once work at the site has begun the unit no longer marches; building goes on through Check
    // and Perform.
    if (slot && slot->IsUnderConstruction())
        return;
    CShuuiOrderRecord order;
    MarchUnit(this, unit, order);
}

bool CKousakuExec::Check()
{
    CUnitData* unit = GetUnit();
    if (!IsGameObjectValid(unit) || !m_site || unit->IsEngaged())
        return false;
    if (unit->GetState() != CUnitData::kStateNormal && unit->GetState() != CUnitData::kStateElated)
        return false;
    CSquareList footprint;
    // The command number selects the building kind: 40 gives 6, 50 gives 16. Perform uses the same
    // offset, so the two must agree.
    footprint.FillFootprint(GetCommand() - 34, m_site, false);
    CSquareData* here = unit->GetSquare();
    if (!here)
        return false;
    // -1 means no square measured yet. The nearest footprint square counts, so distances 7, 5 and
    // 6 pass with 5, and an empty footprint fails.
    int nearest = -1;
    for (auto pos = footprint.GetHeadPosition(); pos;) {
        auto* square = DowncastGameObject<CSquareData>(CSquareList::GetNext(pos));
        const int d = square ? here->GetDistanceTo(square) : -1;
        if (d >= 0 && (nearest < 0 || d < nearest))
            nearest = d;
    }
    return nearest >= 0 && nearest <= 5;
}

// Both divisions drop their remainder before the product. Leadership below 40 gives the factor 6
// and 95 gives 4 + 5 = 9; if sqr(troops) is 70, that makes 9 x 2 = 18, not 21.
int CKousakuExec::BuildAmount(int leadership, int troops)
{
    return (std::max(1, leadership / 20) + 5) * (sqr(troops) / 30);
}

// One round of work, in one of two forms: a vacant slot is founded, a slot under construction
// grows until it reaches its maximum. A finished building is left alone.
void CKousakuExec::Perform()
{
    CUnitData* unit = GetUnit();
    CChiikiBuildingData* slot = m_site ? m_site->GetChiikiBuilding() : nullptr;
    if (!slot)
        return;
    CPersonData* leader = unit->GetLeader();
    const int amount = BuildAmount(unit->GetLeaderLeadership(), unit->GetTroopCount());
    IDisplayRequests& display = GetDisplayRequests();
    CForceData* corps = unit->GetCorps();
    if (slot->IsVacant()) {
        CFixedBuildingData* kind = GetFixedBuildingByIndex(GetCommand() - 34);
        if (!kind || !slot->StartConstruction(unit))
            return;
        slot->SetFixedBuilding(kind);
        slot->SetUnderConstruction(true);
        const int most = slot->GetMaxDurability();
        // Kept at 1 or more and otherwise below the maximum, so founding alone does not complete a
        // larger building: with a maximum of 500 an amount of 600 gives 499.
        slot->SetDurability(std::max(1, std::min(most - 1, amount)));
        unit->SetFlag(CUnitData::kFlagBuilding, TRUE);
        QueueBuildingRefresh(slot);
        // Work kind 1: the builders set to work; kind 0 ends it.
        QueueWork(unit, slot, 1);
        CChiikiBuildingData* area = unit->GetLocalChiikiBuilding();
        if ((corps && corps->IsPlayerCorps()) || (area && area->IsPlayerCorps()))
            display.AddMapLog(DisplayText(9984, {corps, slot}), 1, m_site, corps);
        if (leader)
            display.QueueMapMessage(DisplayText(10528, {leader, slot}), leader, unit, 0, 0, 0);
        RewardUnitMembers(unit, slot->GetFacilityType(), 0, 6);
        // Other units with orders to build at this slot are called back, since it is now taken.
        for (int i = 0; i < kUnitCount; ++i) {
            CUnitData* other = GetUnitByIndex(i);
            if (other != unit && IsGameObjectValid(other) && other->HasKousakuOrder() && SiteOf(other)
                && SiteOf(other)->GetChiikiBuilding() == slot)
                other->OrderReturnToBase();
        }
        InvalidateFrontierCaches(unit->GetForce());
        return;
    }
    if (!slot->IsUnderConstruction())
        return;
    slot->SetCorps(corps);
    const int most = slot->GetMaxDurability();
    // At least 1 and otherwise no more than what is missing: 480 of 500 with an amount of 50 rises
    // by 20. The floor of 1 lets the work progress even when the amount comes to 0.
    const int rise = std::max(1, std::min(amount, most - slot->GetDurability()));
    slot->AddDurability(rise);
    if (slot->GetDurability() < most) {
        unit->AddMembersHeihouProficiency(6, 1);
        QueueBuildingState(slot);
        return;
    }
    slot->SetUnderConstruction(false);
    unit->SetFlag(CUnitData::kFlagBuilding, FALSE);
    QueueWork(unit, slot, 0);
    QueueBuildingRefresh(slot);
    if (corps && corps->IsPlayerCorps()) {
        display.AddMapLog(DisplayText(9911, {slot}), 1, m_site, corps);
        // The line reads the facility and its type from the first two values.
        AddChronicleEntryIfPlayer(19, corps, corps, slot->GetId(), slot->GetFacilityType());
    }
    if (leader)
        display.QueueMapMessage(DisplayText(10537, {leader, slot}), leader, unit, 0, 0, 0);
    RewardUnitMembers(unit, slot->GetFacilityType(), 0, 6);
    // The builders enter the new facility unless its city is hostile to them.
    if (unit->IsHostileFacility(slot->GetOwningCity())) {
        unit->SendHome(true);
    } else {
        QueueHideUnit(unit, slot);
        slot->ReceiveUnit(unit, true);
    }
    // Territory is refreshed only for a building with an influence area, and the square cost
    // template is dropped after it.
    if (slot->HasInfluenceArea()) {
        RefreshAllTerritorySquares();
        FreeUnitSquareCostTemplate();
    }
}

void RewardUnitMembers(CUnitData* unit, int placeType, int ability, int group)
{
    if (!IsGameObjectValid(unit))
        return;
    // One random member may gain the ability; the loop below gives proficiency and a chance at the
    // tactic to all members.
    if (CPersonData* member = unit->GetRandomMember())
        member->TryRaiseAbility(ability, false);
    const int tactic = placeType == kFacilityStoneMen ? 20 : 19;
    for (auto pos = unit->GetMemberList().GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos));
        if (!person)
            continue;
        person->GainHeihouProficiency(group, 3);
        person->TryLearnHeihou(GetHeihouByIndex(tactic));
    }
}

// --- the makers -------------------------------------------------------------------------

namespace {

template <class Exec>
CCommandExec* Make(CTask* runner, CUnitData* unit, int kind)
{
    return new Exec(runner, unit, kind);
}

// Indexed by order code minus 38, so the sequence is fixed: an inserted entry shifts every code
// after it. Entry 0 is 38 and entry 14 is 52.
const UnitOrderExecutorMaker kMakers[] = {
    Make<CKougekiExec>,
    Make<CShingunExec>,
    Make<CJinExec>,
    Make<CTorideExec>,
    Make<CYaguraExec>,
    Make<CJousaiExec>,
    Make<CSakuAExec>,
    Make<CSakuBExec>,
    Make<CDoshaAExec>,
    Make<CDoshaBExec>,
    Make<CDoruiAExec>,
    Make<CDoruiBExec>,
    Make<CSekiheiExec>,
    Make<CYusouOrderExec>,
    Make<CTettaiOrderExec>,
};

} // namespace

UnitOrderExecutorMaker GetUnitOrderExecutorMaker(int orderCode)
{
    const int i = orderCode - 38;
    // A code outside 38 to 52 gives null, which the caller must expect; 51 gives index 13, the
    // transport.
    if (i < 0 || i >= static_cast<int>(std::size(kMakers)))
        return nullptr;
    return kMakers[i];
}
