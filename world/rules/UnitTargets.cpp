// What a unit does when the target of its order goes away: it drops the
// order, attacks the nearest enemy or goes home, and tells the player why.
#include "platform/dovaded/Dovaded.h"
#include "world/lists/TypedLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {
constexpr DWORD kNone = 0xFFFFFFFFu;
// The reach bounds both units and facilities, while the time limit is applied to units alone.
constexpr int kSearchSquares = 10;
constexpr int kSearchTimeLimit = 8;

bool InRange(int code, int first, int last)
{
    return code >= first && code <= last;
}

// A missing leader counts as 0, which falls in the boldest group of the attack rule.
int TemperamentOf(const CPersonData* leader)
{
    return leader ? leader->GetPersonality() : 0;
}

// The nearest of a list sorted by the search cost kept in the work value.
CMapObjectData* NearestBySearchCost(CVornDataList& list)
{
    list.SortByKey(KeyWorkValue, 1);
    return DynamicDowncast<CMapObjectData>(list.GetHead());
}
} // namespace

// Works in stages: it settles the lost second id, drops a remaining second target that no longer
// qualifies, then branches on the order code. Orders 39 to 52 end in a return home or stay as they
// are, and 38 goes on to the attack rule. A lostId of kNone names no particular loss and just has
// the order checked again.
void CUnitData::OnTargetLost(DWORD lostId, bool detach, CGameData* cause)
{
    EndTimedState();
    IDisplayRequests& display = GetDisplayRequests();
    CPersonData* leader = GetLeader();
    CForceData* force = GetForce();
    // The texts of a case: a bubble over the unit, and for the player's
    // corps the speech or the log line.
    auto tell = [&](const DisplayText& bubble, const DisplayText& speech, const DisplayText& log) {
        display.QueueMapMessage(bubble, leader, this, 0, 0, 0);
        if (IsPlayerCorps())
            display.ShowLogOrSpeech(speech, leader, log, 1, m_square, force, 5, 0, 0);
    };
    auto detachFromTarget = [&]() {
        DetachUnitFromTarget(this);
        m_order.SetSecondId(kNone);
        m_stepSquare = nullptr;
    };

    // Set when the loss concerned the order's second id; orders 39 to 52 then go on with their
    // main object untouched.
    bool handled = false;
    if (lostId != kNone && m_order.GetSecondId() == lostId) {
        m_order.SetValue(0);
        handled = true;
        if (detach) {
            // From here on detach means that the order's main object was lost too. The attack rule
            // reads it that way, so an attack that lost only its second target can still count as
            // valid. The comparison stands before the detaching, while the order is unchanged.
            detach = lostId == m_order.GetObjectId();
            detachFromTarget();
        }
        // With a valid cause, such as the force passed by OnForceGone, the second target is
        // settled and the order itself is left for a separate call.
        if (IsGameObjectValid(cause))
            return;
    }
    // Read afresh, because the block above may just have cleared it.
    const DWORD second = m_order.GetSecondId();
    if (second != kNone) {
        if (CChiikiBuildingData* facility = GetRegionalBuildingByTypedId(second)) {
            // A city stays a target whoever owns it, and an unowned facility stays too; any other
            // facility must be hostile, standing and finished.
            if (facility->IsVacant() || facility->IsUnderConstruction()
                || (!facility->IsCityFacility() && !facility->IsUnowned() && !IsHostileFacility(facility)))
                detachFromTarget();
        } else {
            CMapObjectData* object = GetOrderSecondUnit();
            if (!IsGameObjectValid(object) || !IsHostileTo(object))
                detachFromTarget();
        }
    }

    const int code = GetOrderCode();
    if (handled && InRange(code, 39, 52))
        return;
    CChiikiBuildingData* base = m_base;
    switch (code) {
    case 39:
        if (CChiikiBuildingData* facility = GetOrderObjectFacility()) {
            tell(DisplayText(10295, {leader, facility, base}), DisplayText(7095, {leader, facility}),
                DisplayText(10070, {leader}));
            detachFromTarget();
            OrderReturnToBase();
        }
        return;
    case 51:
        if (CChiikiBuildingData* facility = GetOrderObjectFacility()) {
            tell(DisplayText(10313, {leader, facility, base}), DisplayText(10313, {leader, facility, base}),
                DisplayText(10076, {leader}));
            detachFromTarget();
            OrderReturnToBase();
        }
        return;
    case 52: {
        CChiikiBuildingData* facility = GetOrderObjectFacility();
        if (!facility)
            return;
        // The lost place is the unit's own home, so the nearest other facility of the corps
        // becomes the base. The old base is removed first or it could be picked again; with no
        // other facility m_base stays as it was.
        if (facility == base && IsGameObjectValid(m_corps)) {
            CChiikiBuildingList others;
            m_corps->GetCorpsFacilities(others);
            others.Remove(base);
            if (CChiikiBuildingData* nearest = CForceData::GetNearestInList(m_square, others))
                m_base = nearest;
        }
        // Uses m_base rather than the copy taken earlier, since the base may have changed just
        // above.
        tell(DisplayText(10322, {leader, facility, m_base}), DisplayText(7105, {leader, facility, m_base}),
            DisplayText(10072, {leader}));
        detachFromTarget();
        OrderReturnToBase();
        return;
    }
    case 38:
        break;
    default:
        // Codes 40 to 50 are given up only while their works facility is still under construction;
        // codes outside 38 to 52 leave here with nothing done.
        if (InRange(code, 40, 50)) {
            CChiikiBuildingData* works = GetWorksFacility();
            if (works && works->IsUnderConstruction()) {
                tell(DisplayText(10304, {leader, works, base}), DisplayText(7100, {leader, works}),
                    DisplayText(10071, {leader}));
                detachFromTarget();
                OrderReturnToBase();
            }
        }
        return;
    }

    // The attack rule.
    CKougekiOrderRecord attack;
    GetOrderRecord(attack, TRUE);
    const bool stillValid = !detach && attack.IsValidFor(this);
    if (!stillValid) {
        CChiikiBuildingData* facility = GetOrderObjectFacility();
        // The target now belongs to the unit's own corps, so the attack turns into an advance on
        // it instead of a search for a new enemy.
        if (IsGameObjectValid(facility) && !facility->IsVacant() && !facility->IsUnderConstruction()
            && !facility->IsCityFacility() && IsSameCorpsAs(facility)) {
            detachFromTarget();
            CShingunOrderRecord advance(facility);
            SetOrderRecord(advance);
            m_fieldDays = 0;
            m_stopSquare = nullptr;
            display.QueueMapMessage(DisplayText(10331, {leader, facility}), leader, this, 0, 0, 0);
            if (IsPlayerCorps())
                display.ShowLogOrSpeech(DisplayText(7132, {facility}), leader, DisplayText(10079, {leader, facility}),
                    1, m_square, force, 5, 0, 0);
            return;
        }
    } else {
        CUnitData* target = attack.GetTargetUnit();
        const bool garrison = target && target->IsGarrison();
        CForceData* causeForce = IsGameObjectValid(cause) ? cause->GetForce() : nullptr;
        // A valid cause lets the attack stand only if the target is a garrison whose force is not
        // the cause's.
        const bool causeAllows = !IsGameObjectValid(cause) || (garrison && target->GetForce() != causeForce);
        // A garrison without a valid force still counts as an enemy.
        const bool stillHostile = (garrison && !IsGameObjectValid(target->GetForce())) || IsHostileTo(target);
        if (causeAllows && stillHostile)
            return;
    }

    // Search for the nearest enemy within reach of a day's march.
    CUnitList units;
    // The cause is passed on so that units and facilities of its force are left out of the search.
    CollectNearEnemiesWithin(units, kSearchSquares, kSearchTimeLimit, cause);
    CChiikiBuildingList facilities;
    CollectEnemyFacilities(facilities, kSearchSquares, cause);
    CMapObjectData* nearestUnit = NearestBySearchCost(units);
    CMapObjectData* nearestFacility = NearestBySearchCost(facilities);
    CMapObjectData* target = nearestUnit;
    // The comparison is strict, so at equal route cost the unit is preferred to the facility.
    if (nearestFacility && (!nearestUnit || nearestFacility->GetWorkValue() < nearestUnit->GetWorkValue()))
        target = nearestFacility;
    const bool onFacility = target && target->IsFacility();
    int outcome = 0;
    if (target) {
        // The unit's power as a percentage of the target's: 1200 against 1000 gives 120. The max
        // keeps a powerless target from dividing by zero.
        const int r = muldiv(GetFightingPower(1), 100, max(1, target->GetFightingPower(1)));
        const int k = TemperamentOf(leader);
        // Outcomes 1 and 4 attack, 2 and 3 go home, 0 means no target. With the flag set,
        // temperaments 0 and 1 attack at any ratio, and 2 gets 25 added, so 80 becomes 105 and
        // attacks. Without it only 0 and 1 may attack: 0 needs 100, and 1 needs 125 because 25 is
        // taken off.
        if (TestFlags(kFlagFieldOrderKind))
            outcome = (k <= 1 || r + (k == 2 ? 25 : 0) > 100) ? 1 : 2;
        else
            outcome = (k <= 1 && r - (k == 1 ? 25 : 0) >= 100) ? 4 : 3;
    }
    CPersonData* targetLeader = target ? target->GetLeader() : nullptr;
    switch (outcome) {
    case 0:
        tell(DisplayText(10244, {leader}), DisplayText(6642, {leader}), DisplayText(10039, {leader}));
        break;
    case 1:
        if (onFacility)
            tell(DisplayText(10262, {leader}), DisplayText(6977, {leader, target}), DisplayText(10035, {leader}));
        else
            tell(DisplayText(10253, {leader}), DisplayText(6651, {leader, targetLeader}), DisplayText(10034, {leader}));
        break;
    case 2:
        tell(DisplayText(10271, {leader}), DisplayText(6660, {leader, targetLeader}), DisplayText(10040, {leader}));
        break;
    case 3:
        tell(DisplayText(10276, {leader}), DisplayText(6669, {leader, base}), DisplayText(10041, {leader}));
        break;
    default:
        if (onFacility)
            tell(DisplayText(10290, {leader}), DisplayText(6986, {leader, target}), DisplayText(10043, {leader}));
        else
            tell(DisplayText(10285, {leader}), DisplayText(6678, {leader, targetLeader}), DisplayText(10042, {leader}));
        break;
    }
    if (outcome == 1 || outcome == 4) {
        detachFromTarget();
        // Asked before the new object id is written; afterwards the unit's own order would match
        // and the mark would never be cleared.
        if (onFacility && !HasOrderAgainst(force, 38, target->GetIdWord()))
            m_flags &= ~kFlagExecutorMark;
        SetOrderCode(38, TRUE);
        m_order.SetObjectId(target->GetIdWord());
        m_fieldDays = 0;
        m_stepSquare = nullptr;
        m_flags |= kFlagNewOrder;
        return;
    }
    detachFromTarget();
    OrderReturnToBase();
}

// An agent's members are sent home whatever was lost. For other units the order is touched only if
// a cancel may move them, and the attack rule and its search are reached only with a valid base.
void CUnitData::CancelOrder(DWORD lostId, bool detach, CGameData* cause)
{
    if (IsAgent()) {
        SendMembersHome(true);
        return;
    }
    if (!IsMovedByCancel())
        return;
    // A force-marked unit that loses a regional building goes straight home, without looking for
    // another enemy.
    if (IsForceMarked() && GetRegionalBuildingByTypedId(lostId)) {
        OrderReturnToBase();
        return;
    }
    if (IsGameObjectValid(m_base))
        OnTargetLost(lostId, detach, cause);
}

BOOL CUnitData::GetOrderRelation(const CGameData* object, bool check) const
{
    CForceData* force = object ? object->GetForce() : nullptr;
    const int code = GetOrderCode();
    if (!force || !(InRange(code, 24, 26) || InRange(code, 29, 36) || code == 38))
        return FALSE;
    // With check set, an order 24 aimed at a captive person does not count as concerning the
    // force.
    if (check && code == 24) {
        const DWORD id = GetOrderObjectId();
        if (GetTypedIdKind(id) == kGameDataPerson) {
            const CPersonData* person = GetPersonByIndex(GetTypedIdIndex(id));
            if (person && person->GetStatus() == kPersonCaptive)
                return FALSE;
        }
    }
    return GetTypedOrder()->Concerns(force);
}

// Handles the second target first and the order as a whole after it. The first cancel may rewrite
// the order, and the relation test then judges the new one.
void CUnitData::OnForceGone(CForceData* force)
{
    if (!force)
        return;
    const DWORD second = m_order.GetSecondId();
    if (!IsAgent() && second != kNone && IsOrderTargetOf(second, force))
        CancelOrder(second, true, force);
    // Passing kNone skips the second id stage, so the order is judged by its main object.
    if (GetOrderRelation(force, true))
        CancelOrder(kNone, false, force);
}

void CUnitData::OnObjectGone(DWORD id, bool detach)
{
    if (id == kNone) {
        // The order is checked only where a cancel would move the unit (the
        // check changes nothing).
        if (IsMovedByCancel() && !IsOrderValid())
            CancelOrder(id, detach, nullptr);
        return;
    }
    bool concerned;
    // Order 23 keeps its aim and goal in the typed record, so the raw id words are not compared
    // for it.
    if (GetOrderCode() == 23) {
        std::unique_ptr<COrderRecord> order = GetTypedOrder();
        concerned = order->GetAimId() == id || order->GetGoalId() == id;
    } else
        concerned = m_order.GetObjectId() == id || m_order.GetSecondId() == id;
    if (concerned)
        CancelOrder(id, detach, nullptr);
}

void CUnitData::OnPersonsGone(const CGameDataList& persons)
{
    // Both ids are copied before the loop starts. The first match ends the walk, since the cancel
    // may have given the unit a different order.
    for (const DWORD id : {m_order.GetObjectId(), m_order.GetSecondId()}) {
        if (id == kNone || GetTypedIdKind(id) != kGameDataPerson)
            continue;
        const CPersonData* person = GetPersonByIndex(GetTypedIdIndex(id));
        if (person && persons.Contains(person)) {
            CancelOrder(id, false, nullptr);
            return;
        }
    }
}
