// What field units decide by themselves once a turn: falling back when
// morale or numbers run low, keeping or dropping a chase, turning on an enemy
// seen approaching; and moving a unit off a facility it overlaps.
#include "platform/dovaded/Dovaded.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/HardRules.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/records/ReferenceLinks.h"
#include "world/rules/WorldRules.h"
#include "world/search/NearestReachedSquare.h"
#include "world/store/WorldStore.h"

namespace {
// The second target id of an order with no second target. CheckAutoRetreat tests for it, and
// CheckPursuit writes it to end a chase.
constexpr int kSearchSquares = 10;
constexpr DWORD kNone = 0xFFFFFFFFu;

// A unit without a leader counts as 0, the lowest value the branches below tell apart.
int TemperamentOf(const CPersonData* leader)
{
    return leader ? leader->GetPersonality() : 0;
}

// The side of a unit's rectangle for its troops on land.
int LandSize(int troops)
{
    if (troops < 1)
        return 0;
    // Each threshold reached adds one to the base of 4. 5999 troops give 4, 25000 pass three
    // thresholds and give 7, and 50000 or more give 10.
    int size = 4;
    for (int threshold : {6000, 12000, 20000, 30000, 40000, 50000})
        if (troops >= threshold)
            ++size;
    return size;
}

// The comparisons are strict, so rectangles that only share an edge do not meet.
bool Meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The rectangle of the given one when an object is centred on the point
// (MoveCenterTo's placing: the size kept; an empty rectangle at the origin
// becomes the point itself).
RECT RectCentredAt(const RECT& rect, POINT point)
{
    if (rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0)
        return RECT {point.x, point.y, point.x, point.y};
    // The width's remainder keeps the numerator even, so the halving is exact for negative shifts
    // too. With left 10, right 15 and point 20 it is (40 + 1 - 25) / 2 = 8, which gives 18 to 23,
    // still 5 wide.
    const LONG dx = (2 * point.x + (rect.right - rect.left) % 2 - rect.left - rect.right) / 2;
    const LONG dy = (2 * point.y + (rect.bottom - rect.top) % 2 - rect.top - rect.bottom) / 2;
    return RECT {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// The unit's own counted strength against it: field units and the
// garrisons of working, owned facilities that are not city facilities.
bool CountsAsStriker(CUnitData* unit)
{
    if (unit->IsAgent())
        return false;
    if (!unit->IsGarrison())
        return true;
    // A garrison whose facility fails these tests adds nothing to the strength, however many
    // troops it holds.
    CChiikiBuildingData* facility = unit->GetBase();
    return facility && !facility->IsVacant() && !facility->IsUnderConstruction() && !facility->IsUnowned()
        && !facility->IsCityFacility();
}
} // namespace

// Weighs morale first, then troops against the foreign strength in reach, and sends the unit back
// to its base when either is too low. Returns 1 if the retreat was ordered, 0 if the unit carries
// on.
int CUnitData::CheckAutoRetreat()
{
    const int code = GetOrderCode();
    if (!IsOnFieldOrder() || code == 52 || (m_state != kStateNormal && m_state != kStateElated))
        return 0;
    // Under these two orders a unit without a second target is left alone.
    if ((code == 39 || code == 51) && GetOrderSecondId() == kNone)
        return 0;
    CPersonData* leader = GetLeader();
    if (!IsGameObjectValid(m_base) || !leader)
        return 0;
    const int m = m_morale;
    const int t = m_troops;
    const int k = TemperamentOf(leader);
    CForceData* force = GetForce();
    // Sums the troops of other forces that this unit could strike from where it stands. The test
    // is this unit's reach, not theirs, and hostility is not asked.
    int strength = 0;
    for (int id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CUnitData* other = DynamicDowncast<CUnitData>(GetMapObjectById(id));
        if (!IsGameObjectValid(other) || other == this || other->GetForce() == force || !CountsAsStriker(other))
            continue;
        if (IsInReach(other))
            strength += other->GetTroops();
    }
    // -1 means no retreat. From 0 to 3 the value also picks the message and log text: even for low
    // morale, odd for low troops.
    int outcome = -1;
    // With the flag set, the limits rise with k. For k = 2 the unit leaves below 33 morale, or
    // below 2600 troops if the strength in reach is greater than its own.
    if (TestFlags(kFlagRetreatAllowed)) {
        if (m < 4 * k + 25)
            outcome = 0;
        else if (t < 300 * k + 2000 && t < strength)
            outcome = 1;
    } else if (k >= 2) {
        // Without the flag only k of 2 or more retreats, counted afresh from 0. k = 2 leaves below
        // 25 morale or 1500 troops, k = 3 below 29 or 2000; the troop limit again needs a stronger
        // opponent.
        const int h = k - 2;
        if (m < 4 * h + 25)
            outcome = 2;
        else if (t < 500 * h + 1500 && t < strength)
            outcome = 3;
    }
    if (outcome < 0)
        return 0;
    static constexpr DWORD kBubbles[] = {10181, 10190, 10199, 10208};
    IDisplayRequests& display = GetDisplayRequests();
    display.QueueMapMessage(DisplayText(kBubbles[outcome], {leader, m_base}), leader, this, 0, 0, 0);
    if (IsPlayerCorps())
        display.AddMapLogIfQueued(DisplayText(10056 + outcome, {leader}), 1, m_square, force);
    // The transfer comes before OrderReturnToBase, while the order being given up is still in
    // place.
    TransferOrderValueToPartner(this);
    OrderReturnToBase();
    return 1;
}

// Decides what a unit under order 38 or 39 does once its second target has turned back: keep after
// it, drop it, or go home itself.
void CUnitData::CheckPursuit()
{
    const int code = GetOrderCode();
    if (TestFlags(kFlagSentOutA | kFlagSentOutB) || (code != 38 && code != 39)
        || (m_state != kStateNormal && m_state != kStateElated))
        return;
    CMapObjectData* a = GetOrderObjectUnit();
    CUnitData* b = DynamicDowncast<CUnitData>(GetOrderSecondUnit());
    if (!IsGameObjectValid(b) || b->GetOrderCode() != 52 || !b->TestFlags(kFlagTurnedBack))
        return;
    // True when the chased unit is also the object of the order. Dropping it would then leave the
    // order without its purpose, so such a chase is handled apart from a chance one.
    const bool main = IsGameObjectValid(a) && a == b;
    CPersonData* leader = GetLeader();
    const int k = TemperamentOf(leader);
    // Clears the second target and the next step, but leaves the order's code and object, so the
    // unit goes on with its original task.
    auto endChase = [this]() {
        m_order.SetSecondId(kNone);
        m_stepSquare = nullptr;
    };
    int outcome;
    // With the flag set, the chase goes on if the target is the order's object or k is 0;
    // otherwise it is dropped.
    if (TestFlags(kFlagPursuitAllowed)) {
        if (!main && k != 0) {
            endChase();
            outcome = 2;
        } else
            outcome = 0;
    } else if (main) {
        outcome = 1;
        // Without the flag, a unit chasing its order's object goes home unless k is 0 and no other
        // enemy is near. The search runs only for k = 0, as the other values have already decided.
        bool others = k != 0;
        if (!others) {
            CUnitList enemies;
            CollectNearEnemies(enemies, kSearchSquares, nullptr);
            // The chased unit may be in the list itself, and must not count as another enemy.
            enemies.Remove(b);
            others = !enemies.IsEmpty();
        }
        if (others) {
            OrderReturnToBase();
            outcome = 3;
        }
    } else {
        endChase();
        outcome = 2;
    }
    static constexpr DWORD kBubbles[] = {10217, 10226, 10235, 10276};
    static constexpr DWORD kLogs[] = {10060, 10061, 10062, 10041};
    IDisplayRequests& display = GetDisplayRequests();
    // Outcome 3 names the base the unit returns to, the others the leader of the chased unit. b
    // was fetched before endChase cleared its id, so it can still be named here.
    const DisplayText bubble = outcome == 3 ? DisplayText(kBubbles[3], {leader, m_base})
                                            : DisplayText(kBubbles[outcome], {leader, b->GetLeader()});
    display.QueueMapMessage(bubble, leader, this, 0, 0, 0);
    if (IsPlayerCorps())
        display.AddMapLogIfQueued(DisplayText(kLogs[outcome], {leader}), 1, m_square, GetForce());
}

namespace {

// A computer unit advancing on a city of the player's keeps its march past
// approaching enemies while a linked tool lets the computer gang up.
bool KeepsMarchOnPlayerCity(const CUnitData& unit)
{
    constexpr int kAttack = 38;
    constexpr int kStateHalted = 3;
    // The caller lets through only orders 38 and 39, so with 38 excluded here this serves order 39
    // alone.
    if (!GetHardRules().Option(hard::kComputerGangsUp) || unit.GetOrderCode() == kAttack
        || unit.GetState() == kStateHalted)
        return false;
    const CForceData* force = unit.GetForce();
    const CChiikiBuildingData* target = unit.GetOrderObjectFacility();
    // Only a city counts as a target; any other facility leaves the owner null and the answer
    // false.
    const CForceData* owner = IsGameObjectValid(target) && target->IsCity() ? target->GetForce() : nullptr;
    return IsGameObjectValid(force) && !force->IsPlayerForce() && IsGameObjectValid(owner) && owner->IsPlayerForce()
        && !owner->IsSameMainForce(force);
}

} // namespace

// Gathers the visible foreign units, picks the strongest one approaching and decides whether to
// turn on it or carry on.
void CUnitData::CheckEnemyApproach()
{
    if (IsAgent())
        return;
    // The mark stands for a check that found nobody approaching. It is set first and taken back
    // below once someone is found, so the old value has to be read before this.
    const bool quietBefore = TestFlags(kFlagApproachMark) != FALSE;
    m_flags |= kFlagApproachMark;
    CForceData* force = GetForce();
    CMapObjectData* objectUnit = GetOrderObjectUnit();
    CMapObjectData* secondUnit = GetOrderSecondUnit();
    CForceData* objectForce = objectUnit ? objectUnit->GetForce() : nullptr;
    CForceData* secondForce = secondUnit ? secondUnit->GetForce() : nullptr;
    CUnitList foreign;
    CUnitList approaching;
    for (int id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CUnitData* other = DynamicDowncast<CUnitData>(GetMapObjectById(id));
        if (!IsGameObjectValid(other) || other == this || other->IsAgent() || !other->TestFlags(kFlagOnField)
            || !CanSee(other) || other->GetForce() == force)
            continue;
        // This list also holds garrisons and units that are not hostile. It serves to tell whether
        // the order's own targets are already in sight.
        foreign.Add(other);
        if (other->IsGarrison())
            continue;
        CForceData* otherForce = other->GetForce();
        // Units of a force this unit is ordered against count even if not hostile. The null test
        // keeps a unit without a force from matching a missing target.
        if ((otherForce && (otherForce == objectForce || otherForce == secondForce)) || IsHostileTo(other))
            approaching.Add(other);
    }
    if (approaching.IsEmpty())
        return;
    m_flags &= ~kFlagApproachMark;
    const int code = GetOrderCode();
    // A unit that already sees one of its own targets is not drawn off to another.
    if (TestFlags(kFlagSentOutA | kFlagSentOutB) || IsEngaged() || (code != 38 && code != 39)
        || (m_state != kStateNormal && m_state != kStateElated)
        || (objectUnit && foreign.Contains(objectUnit)) || (secondUnit && foreign.Contains(secondUnit)))
        return;
    if (KeepsMarchOnPlayerCity(*this))
        return;
    // The strongest approaching unit by power times troops.
    approaching.SortByKey(CUnitList::KeyCombatValue, 0);
    CUnitData* enemy = DynamicDowncast<CUnitData>(approaching.GetHead());
    // Own power as a percentage of the enemy's: 1200 against 1500 gives 80. The lower bound of 1
    // avoids a division by zero.
    const int r = muldiv(GetFightingPower(1), 100, max(1, enemy->GetFightingPower(1)));
    CPersonData* leader = GetLeader();
    const int k = TemperamentOf(leader);
    int outcome;
    // With the flag, k up to 1 engages at any odds, k = 2 above 75 and higher k above 100. Without
    // it, k = 0 needs at least 100, k = 1 at least 125, and higher k never engages.
    if (TestFlags(kFlagAttackOnApproach))
        outcome = (k <= 1 || r + (k == 2 ? 25 : 0) > 100) ? 0 : 1;
    else
        outcome = (k >= 2 || limsub(r, k == 1 ? 25 : 0) < 100) ? 2 : 3;
    // Outcomes 0 and 3 engage. The enemy becomes the second target and the step chosen for the old
    // one is dropped; code and object stay.
    if (outcome == 0 || outcome == 3) {
        TransferOrderValueToPartner(this);
        m_order.SetSecondId(enemy->GetIdWord());
        m_stepSquare = nullptr;
    }
    if (IsPlayerCorps())
        NotifyEncounter(enemy);
    // A unit that does not engage speaks only when the previous check was quiet, so the message is
    // not repeated every turn while enemies stay in sight.
    if ((outcome == 1 || outcome == 2) && !quietBefore)
        return;
    static constexpr DWORD kBubbles[] = {10145, 10154, 10163, 10172};
    IDisplayRequests& display = GetDisplayRequests();
    display.QueueMapMessage(DisplayText(kBubbles[outcome], {leader, enemy->GetLeader()}), leader, this, 0, 0, 0);
    if (IsPlayerCorps())
        display.AddMapLogIfQueued(DisplayText(10052 + outcome, {leader}), 1, m_square, force);
}

// Sight needs a formation other than the disorder one, enough range and a target inside the cone
// the unit faces.
bool CUnitData::CanSee(CUnitData* unit)
{
    if (!unit || (!unit->IsGarrison() && !unit->IsOnFieldOrder()))
        return false;
    CJinkeiData* formation = IsGarrison() ? (m_base ? m_base->GetFormation() : nullptr) : GetFormation();
    if (!IsGameObjectValid(formation) || formation->GetIndex() == kDisorderFormation)
        return false;
    // Garrisons, on either side, are measured from their facility's position rather than their
    // own.
    POINT from = GetMapPosition();
    POINT to = unit->GetMapPosition();
    if (IsGarrison() && m_base)
        from = m_base->GetMapPosition();
    if (unit->IsGarrison() && unit->GetBase())
        to = unit->GetBase()->GetMapPosition();
    // The range is the formation's value in squares turned into map units, plus the size from the
    // troops: 12000 troops add 6.
    if (GetMapDistance(from, to) > LandSize(m_troops) + kMapUnitsPerSquare * formation->GetValueI())
        return false;
    return IsInDirectionCone(from, to, m_facing, formation->GetValueJ());
}

// Puts the unit on the nearest reached square where its rectangle clears the facility. It stays
// put if the facility is on its side and not hostile.
void CUnitData::MoveOutOfFacility(CChiikiBuildingData* facility)
{
    if (!IsGameObjectValid(facility) || facility->IsVacant() || facility->IsUnderConstruction()
        || facility->IsCityFacility())
        return;
    // The squares first: every unit is asked after each change of sides,
    // and few stand on a facility.
    RECT own;
    RECT theirs;
    GetSquareRect(own);
    facility->GetSquareRect(theirs);
    if (!Meets(own, theirs))
        return;
    if (IsSameForceAs(facility) && !IsHostileFacility(facility))
        return;
    const bool wasOnWater = IsOnWater();
    const POINT centre = GetMapPosition();
    CChiikiBuildingData* start = facility;
    // If the facility is the unit's own base, the search starts from the nearest facility of the
    // base's present force instead. Without one the unit stays.
    if (facility == m_base) {
        CForceData* force = facility->GetForce();
        start = force ? force->GetNearestOwnFacility(m_square, this, false) : nullptr;
        if (!start)
            return;
    }
    // The unit stays put while the squares are tried: its rectangle is
    // worked out for each.
    const RECT blocked = facility->GetMapRect();
    const RECT rect = GetMapRect();
    CSquareData* best = FindNearestReachedSquare(
        start, m_square, [&](POINT at) { return !Meets(RectCentredAt(rect, at), blocked); });
    if (!best) {
        MoveCenterTo(centre);
        return;
    }
    MoveCenterTo(best->GetCenterMapPointValue());
    // Crossing between land and water needs the follow-up of a change in troops, which is why the
    // old state was noted before the move.
    if (IsOnWater() != wasOnWater)
        OnTroopsChanged();
    RefreshMapPictures();
}

void CUnitData::MoveOutOfLocalFacility()
{
    MoveOutOfFacility(GetLocalChiikiBuilding());
}
