// The interception planner's rules while a companion tool is linked: threats
// are seen earlier and more widely, defence is counted from what is really
// on its way, weaker facilities intercept, the reach depends on the enemy
// unit's formation and strength, matched enemies are left alone, and every
// computer corps of the main force may send relief, led by a lesser officer.
#include "ai/GeigekiPlanner.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/dovaded/Dovaded.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/HardRuleValues.h"
#include "world/records/HardRules.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/PolicyWord.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

constexpr DWORD kNoId = 0xFFFFFFFFu;
// Typed ids carry the kind in their high 16 bits and the index in the low 16, so 0x00030005 names
// unit 5. The all-ones id of an unset field gives kind 0xFFFF and does not pass as a unit.
constexpr int kKindUnit = 3;
constexpr int kOrderAttack = 38;
constexpr int kOrderAdvance = 39;
constexpr int kOrderTransport = 51;
constexpr int kOrderRetreat = 52;
constexpr int kStateDormant = 0;
constexpr int kStateGone = 4;
constexpr int kStateRouted = 6;
constexpr int kNoTravel = 100;
constexpr int kMostThreatLevel = 255;

bool IsPlayerUnit(const CUnitData* unit)
{
    const CForceData* corps = unit->GetCorps();
    return IsGameObjectValid(corps) && corps->IsPlayerCorps();
}

bool IsRestrainedCorps(const CForceData* corps)
{
    return IsGameObjectValid(corps) && CPolicyWord(corps->GetSpareWord()).IsRestrained();
}

int TravelDays(CUnitData* unit, CMapObjectData* to)
{
    return unit->GetTroops() <= 0 ? kNoTravel : unit->GetTravelTimeTo(to);
}

// Members whose chosen tactic is one of the ranged 6 to 8.
int CountRangedMembers(CUnitData* unit)
{
    int n = 0;
    for (int tactic = 6; tactic <= 8; ++tactic)
        for (CGameDataList::Position pos = unit->GetMemberList().GetHeadPosition(); pos;)
            if (auto* member = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
                n += member->GetAssignedTacticIndex() == tactic ? 1 : 0;
    return n;
}

// How many days away a player unit near a facility still threatens it; -1
// never.
int NearThreatDays(CUnitData* unit, CChiikiBuildingData* facility)
{
    constexpr int kWeakGarrison = 10000;
    // The garrison is tested before the formation, so a facility under 10000 troops is threatened
    // at up to 12 days even by formation 13, which is otherwise ignored.
    if (facility->GetTroops() < kWeakGarrison)
        return 12;
    const int formation = unit->GetFormationIndex();
    if (formation == 13)
        return -1;
    if (unit->IsOnWater()) {
        const int water = unit->GetWaterFormationIndex();
        return water == 22 ? 13 : water == 23 ? 12 : 10;
    }
    switch (formation) {
    case 8: return 15;
    case 10: return 12;
    case 4:
    case 5: return 10;
    case 2: return 8 + CountRangedMembers(unit);
    default: return 8;
    }
}

// Distance decides first and travel time fills the band between: up to 30 counts at once, 31 to 60
// counts when the days are within NearThreatDays, and beyond 60 does not count. A unit on land at
// 45 with formation 4, facing 10000 troops or more, must be within 10 days.
bool IsNearThreat(CUnitData* unit, CChiikiBuildingData* facility)
{
    constexpr int kAlwaysNear = 30;
    constexpr int kNeverNear = 60;
    CForceData* corps = facility->GetCorps();
    if (!facility->IsGarrisonFacility() || !IsPlayerUnit(unit) || !IsGameObjectValid(corps)
        || !IsHostileForce(corps, unit->GetCorps()))
        return false;
    const int distance = CGeigekiPlanner::CentreDistance(unit, facility);
    if (distance <= kAlwaysNear)
        return true;
    if (distance > kNeverNear)
        return false;
    const int limit = NearThreatDays(unit, facility);
    return limit >= 0 && TravelDays(unit, facility) <= limit;
}

bool NamesUnitOfCorps(DWORD id, const CForceData* corps)
{
    if (static_cast<int>(id >> 16) != kKindUnit)
        return false;
    CUnitData* named = GetUnitByIndex(static_cast<int>(id & 0xFFFF));
    return IsGameObjectValid(named) && named->GetCorps() == corps;
}

// Its order moves it to the facility: advance, transport or retreat there,
// with no second id, and it is still on its way.
bool IsComingTo(CUnitData* unit, const CChiikiBuildingData* facility)
{
    const int order = unit->GetOrderCode();
    const int state = unit->GetState();
    return (order == kOrderAdvance || order == kOrderTransport || order == kOrderRetreat)
        && unit->GetOrderObjectId() == facility->GetTypedId() && unit->GetOrderSecondId() == kNoId
        && state != kStateGone && state != kStateRouted;
}

// Sums are built in 64 bits and cut at INT_MAX here. There is no lower bound, so a caller whose
// sum can fall below zero raises it first, as GetLinkedSpareTroops does.
int ClampTroops(long long sum)
{
    return static_cast<int>(std::min<long long>(sum, INT_MAX));
}

// The block tables the computer's linked rules keep between planners: one
// threat level and one relay mark per regional building, and the relay of
// the current turn. They belong to the game being played: a new or loaded
// game starts with none, whatever the game before it left.
struct LinkedTables {
    unsigned world = 0;
    BYTE threat[CGeigekiPlanner::kFacilityIds] = {};
    BYTE relayMark[CGeigekiPlanner::kFacilityIds] = {};
    // Stays set from the first relay of a turn until AgeRelays, even after the relay is dropped,
    // so one place at most is served. relayFor is that place, relay the city now standing in for
    // it, and relayNeed the troops the place was short of when the relay began.
    bool relayKept = false;
    CChiikiBuildingData* relay = nullptr;
    CChiikiBuildingData* relayFor = nullptr;
    int relayNeed = 0;
};

LinkedTables& Tables()
{
    static LinkedTables tables;
    if (tables.world != GetWorldGeneration()) {
        tables = LinkedTables();
        tables.world = GetWorldGeneration();
    }
    return tables;
}

int FacilitySlot(const CGameData* facility)
{
    const int id = IsGameObjectValid(facility) ? facility->GetId() : -1;
    return id >= 0 && id < CGeigekiPlanner::kFacilityIds ? id : -1;
}

} // namespace

int CGeigekiPlanner::CentreDistance(CMapObjectData* a, CMapObjectData* b)
{
    // Half the differences of the edge sums of the square rectangles, each
    // halved by an arithmetic shift (rounding toward minus infinity, so the
    // measure is not quite symmetric).
    RECT ra;
    RECT rb;
    a->GetSquareRect(ra);
    b->GetSquareRect(rb);
    // Edge sums of 22 and 11 differ by 11, which halves to 5; with the arguments swapped, -11
    // halves to -6.
    const std::int64_t dx = (static_cast<std::int64_t>(ra.left) + ra.right - rb.left - rb.right) >> 1;
    const std::int64_t dy = (static_cast<std::int64_t>(ra.top) + ra.bottom - rb.top - rb.bottom) >> 1;
    return sqr(dx * dx + dy * dy);
}

// Without a second id, a unit aiming at the facility counts when it attacks, and a unit aiming
// elsewhere counts by nearness. With one, the unit counts when that id is the facility, or when it
// aims at the facility while the second id names a unit of the facility's corps and the distance
// is 39 or less. MarkRoutes writes second ids, so its marks change the answer.
bool CGeigekiPlanner::IsLinkedThreat(CUnitData* unit, const CChiikiBuildingData* facility)
{
    constexpr int kNearCorpsFight = 39;
    if (!IsGameObjectValid(unit) || !IsGameObjectValid(facility) || unit->GetState() == kStateDormant
        || (unit->GetFlagWord() & (CUnitData::kFlagGarrison | CUnitData::kFlagAgent)))
        return false;
    auto* place = const_cast<CChiikiBuildingData*>(facility);
    const DWORD id = facility->GetTypedId();
    const DWORD second = unit->GetOrderSecondId();
    const bool aimsHere = unit->GetOrderObjectId() == id;
    if (second == kNoId)
        return aimsHere ? unit->GetOrderCode() == kOrderAttack : IsNearThreat(unit, place);
    return second == id
        || (aimsHere && NamesUnitOfCorps(second, facility->GetCorps()) && CentreDistance(unit, place) <= kNearCorpsFight);
}

int CGeigekiPlanner::GetLinkedDefenceTotal(CChiikiBuildingData* facility)
{
    long long sum = facility->GetTroops();
    CUnitList here;
    facility->GetUnitsHere(here);
    for (CGameDataList::Position pos = here.GetHeadPosition(); pos;) {
        auto* unit = static_cast<CUnitData*>(CGameDataList::GetNext(pos));
        // Units standing here count when they attack another unit, while those on their way carry
        // an advance, transport or retreat order. The orders differ, so no unit is added by both
        // loops.
        if (unit->GetOrderCode() == kOrderAttack && unit->GetOrderObjectKind() == kKindUnit)
            sum += unit->GetTroops();
    }
    for (int i = 0; i < kUnitCount; ++i)
        if (CUnitData* unit = GetUnitByIndex(i); IsGameObjectValid(unit) && IsComingTo(unit, facility))
            sum += unit->GetTroops();
    return ClampTroops(sum);
}

int CGeigekiPlanner::GetLinkedReach(CUnitData* unit)
{
    constexpr int kFullStrength = 8192;
    constexpr int kFewWounded = 4096;
    const int formation = unit->GetFormationIndex();
    if (!unit->IsOnWater()) {
        switch (formation) {
        case 0:
        case 1:
        case 3:
        case 6: return 8;
        case 10: return 17;
        default: break;
        }
    }
    const int reach = !unit->IsOnWater() && formation == 2 ? 8 + 2 * CountRangedMembers(unit) : 17;
    // A weak unit's reach shrinks with its troops: formation 2 on land with one ranged member has
    // 8 + 2 = 10 days, and at 4096 troops 10 * 4096 / 8192 = 5. With 4096 or more wounded the full
    // reach stays. The land formations returned above are not scaled.
    if (unit->GetTroops() < kFullStrength && unit->GetWounded() < kFewWounded)
        return static_cast<int>(static_cast<long long>(reach) * std::max(0, unit->GetTroops()) / kFullStrength);
    return reach;
}

// For a player unit with no second id, the days run to the point where its own route first comes
// within two squares of the source, not to the source itself. Other units, and sources of a
// restrained corps, use the plain travel time. ChooseInterceptTarget compares the result with
// GetLinkedReach.
int CGeigekiPlanner::GetLinkedTravelDays(CChiikiBuildingData* source, CUnitData* unit)
{
    constexpr int kMargin = 2;
    constexpr int kLookedAt = 32;
    if (!IsPlayerUnit(unit) || unit->GetOrderSecondId() != kNoId || IsRestrainedCorps(source->GetCorps()))
        return TravelDays(unit, source);
    const std::vector<CSquareData*>& route = GetInterceptionRoute(unit);
    if (route.empty())
        return kNoTravel;
    RECT near;
    source->GetSquareRect(near);
    near.left -= kMargin;
    near.top -= kMargin;
    near.right += kMargin;
    near.bottom += kMargin;
    CSquareList cut;
    int looked = 0;
    for (CSquareData* square : route) {
        if (square == unit->GetSquare())
            continue;
        if (++looked > kLookedAt)
            break;
        // The square is added before the test, so the time covers the route up to and including
        // the first square near the source. After 32 squares without a match the route counts as
        // not passing it.
        cut.Add(square);
        const POINT at = square->GetPosition();
        if (at.x >= near.left && at.x < near.right && at.y >= near.top && at.y < near.bottom)
            return GetRouteTravelTime(cut, InterceptSpeedOf(unit->GetCombatFormation()),
                InterceptSpeedOf(unit->GetWaterFormationOrDefault()));
    }
    return kNoTravel;
}

// Counts the actor's own corps, not the whole main force, and leaves agents out. The list is added
// to without being cleared, so the caller passes an empty one; null asks for the sum alone.
int CGeigekiPlanner::GetLinkedPursuers(const CUnitData* quarry, CUnitList* pursuers) const
{
    long long sum = 0;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && unit->GetCorps() == GetActor() && !unit->IsAgent()
            && IsTargetingUnit(unit, quarry)) {
            sum += unit->GetTroops();
            if (pursuers)
                pursuers->Add(unit);
        }
    }
    return ClampTroops(sum);
}

int CGeigekiPlanner::GetLinkedWorkingStrength(CChiikiBuildingData* source, CUnitData* candidate, const CUnitList& pursuers)
{
    constexpr int kBandDistance = 40;
    constexpr int kLastFieldFormation = 7;
    constexpr DWORD kFlagJoinsBand = 0x1000;
    constexpr DWORD kFlagAlone = 0x80000;
    if (!IsPlayerUnit(candidate) || IsRestrainedCorps(source->GetCorps()))
        return candidate->GetTroops();
    auto namesPursuer = [&pursuers](DWORD id) {
        return static_cast<int>(id >> 16) == kKindUnit
            && pursuers.Contains(GetUnitByIndex(static_cast<int>(id & 0xFFFF)));
    };
    long long sum = candidate->GetTroops();
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit) || unit == candidate || unit->GetCorps() != candidate->GetCorps() || unit->IsAgent()
            || unit->GetFormationIndex() > kLastFieldFormation || CentreDistance(unit, candidate) > kBandDistance)
            continue;
        // A candidate without kFlagAlone brings in all the neighbours that pass the tests above.
        // With that flag, a neighbour counts by its own kFlagJoinsBand or by an order naming one
        // of the pursuers, which is why the list is needed besides its sum.
        if ((unit->GetFlagWord() & kFlagJoinsBand) || !(candidate->GetFlagWord() & kFlagAlone)
            || namesPursuer(unit->GetOrderObjectId()) || namesPursuer(unit->GetOrderSecondId()))
            sum += unit->GetTroops();
    }
    return ClampTroops(sum);
}

int CGeigekiPlanner::GetLinkedSpareTroops(CChiikiBuildingData* facility)
{
    constexpr int kCityKeeps = 10000;
    constexpr int kIncomingDistance = 30;
    constexpr int kIncomingDays = 9;
    constexpr int kGateKeeps = 10000;
    constexpr int kGateType = 2;
    constexpr int kNearCityKeeps = 4999;
    constexpr int kNearCityDistance = 80;
    const int troops = facility->GetTroops();
    if (facility->IsCity()) {
        long long incoming = 0;
        for (int i = 0; i < kUnitCount; ++i) {
            CUnitData* unit = GetUnitByIndex(i);
            if (IsGameObjectValid(unit) && IsComingTo(unit, facility)
                && (CentreDistance(unit, facility) <= kIncomingDistance || TravelDays(unit, facility) <= kIncomingDays))
                incoming += unit->GetTroops();
        }
        // The first bound lets incoming troops stand in for the 10000 that must stay; the second
        // sets the garrison alone against the attackers. With 15000 troops, 3000 coming and 12000
        // attacking, the bounds are 8000 and 2999, so 2999 are spare.
        const long long spare = std::min<long long>(troops + incoming - kCityKeeps,
            static_cast<long long>(troops) - 1 - GetAttackerTroops(facility));
        return ClampTroops(std::max<long long>(0, spare));
    }
    // Outside cities the garrison keeps enough to match the threatening troops, raised to 10000
    // for a gate and to 4999 near an own city, and 1 when nothing else applies. A fort that is no
    // gate, with 6000 troops near a city and 2000 threatening, has 1001 to spare.
    long long keep = 0;
    for (int i = 0; i < kUnitCount; ++i)
        if (CUnitData* unit = GetUnitByIndex(i); IsLinkedThreat(unit, facility))
            keep += unit->GetTroops();
    if (facility->GetFacilityType() == kGateType)
        keep = std::max<long long>(keep, kGateKeeps);
    if (keep < kNearCityKeeps && HasOwnCityWithin(facility, kNearCityDistance))
        keep = kNearCityKeeps;
    if (keep == 0)
        keep = 1;
    return ClampTroops(std::max<long long>(0, troops - keep));
}

bool CGeigekiPlanner::HasOwnCityWithin(CChiikiBuildingData* facility, int distance)
{
    CChiikiBuildingList around;
    ListAdjacentFacilities(around, facility);
    for (CGameDataList::Position pos = around.GetHeadPosition(); pos;) {
        auto* other = static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos));
        if (other->IsCity() && facility->IsSameForceAs(other) && CentreDistance(other, facility) <= distance)
            return true;
    }
    return false;
}

// Reads the caller's order of precedence from opposite ends: a list of under five from the head,
// for an officer below the capable thresholds, a longer one from the tail, for intelligence of 64
// or more. An empty list gives null, so ChooseReinforceOfficers tests for one first.
CPersonData* CGeigekiPlanner::ChooseLinkedReinforceLeader(CPersonList& available)
{
    constexpr int kFewOfficers = 5;
    constexpr int kWiseEnough = 64;
    auto ability = [](CGameData* p, int which) { return static_cast<CPersonData*>(p)->GetAbility(which); };
    auto capable = [&](CGameData* p) {
        return ability(p, kAbilityWar) >= 60 || ability(p, kAbilityIntelligence) >= 65
            || ability(p, kAbilityPolitics) >= 60 || ability(p, kAbilityLeadership) >= 65;
    };
    auto best = [&](CGameData* p) {
        return std::max({ability(p, kAbilityWar), ability(p, kAbilityIntelligence), ability(p, kAbilityLeadership)});
    };
    CGameData* chosen = nullptr;
    if (available.GetCount() < kFewOfficers) {
        for (CGameDataList::Position pos = available.GetHeadPosition(); pos;) {
            CGameData* p = CGameDataList::GetNext(pos);
            if (!capable(p))
                return static_cast<CPersonData*>(p);
            // Among capable officers the one whose best ability is lowest is kept, the earlier on
            // a tie: bests of 88, 71 and 79 give the second. Politics can make an officer capable
            // but is not part of this comparison.
            if (!chosen || best(p) < best(chosen))
                chosen = p;
        }
        return static_cast<CPersonData*>(chosen);
    }
    int wisest = -1;
    for (CGameDataList::Position pos = available.GetTailPosition(); pos;) {
        CGameData* p = CGameDataList::GetPrev(pos);
        if (ability(p, kAbilityIntelligence) >= kWiseEnough)
            return static_cast<CPersonData*>(p);
        if (ability(p, kAbilityIntelligence) > wisest) {
            wisest = ability(p, kAbilityIntelligence);
            chosen = p;
        }
    }
    return static_cast<CPersonData*>(chosen);
}

// --- the threat table and the relay ---------------------------------------------------------------

void CGeigekiPlanner::MeasureThreatLevels()
{
    for (MapObjectId id = 0; id < kFacilityIds; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        long long troops = 0;
        if (IsGameObjectValid(facility) && facility->IsGarrisonFacility())
            for (int i = 0; i < kUnitCount; ++i)
                if (CUnitData* unit = GetUnitByIndex(i); IsLinkedThreat(unit, facility))
                    troops += unit->GetTroops();
        // One level stands for 1024 troops: 5000 gives 4, and 300000 gives 292, which is cut to
        // 255 to fit the byte. An invalid or non-garrison facility writes 0, clearing its old
        // level.
        Tables().threat[id] = static_cast<BYTE>(std::min<long long>(troops / 1024, kMostThreatLevel));
    }
}

int CGeigekiPlanner::GetThreatLevel(const CGameData* facility)
{
    const int slot = FacilitySlot(facility);
    return slot >= 0 ? Tables().threat[slot] : 0;
}

// Frees the one relay of the turn and wears the marks down by one per call, stopping at 0 so that
// a byte does not wrap to 255.
void CGeigekiPlanner::AgeRelays()
{
    LinkedTables& tables = Tables();
    tables.relayKept = false;
    tables.relay = nullptr;
    tables.relayFor = nullptr;
    for (BYTE& mark : tables.relayMark)
        if (mark > 0)
            --mark;
}

void CGeigekiPlanner::ForgetLinkedTables()
{
    Tables() = LinkedTables();
}

int CGeigekiPlanner::GetRelayMark(const CGameData* facility)
{
    const int slot = FacilitySlot(facility);
    return slot >= 0 ? Tables().relayMark[slot] : 0;
}

CChiikiBuildingData* CGeigekiPlanner::GetRelay()
{
    return Tables().relay;
}

bool CGeigekiPlanner::ForgetRelayIfRelieved(CChiikiBuildingData* place)
{
    LinkedTables& tables = Tables();
    if (!tables.relayKept || place != tables.relay)
        return false;
    // The place the relay served is marked, so TryStartRelay refuses it until AgeRelays has run
    // twice. relayKept stays set, and no other place can start a relay before the next AgeRelays.
    if (const int slot = FacilitySlot(tables.relayFor); slot >= 0)
        tables.relayMark[slot] = 2;
    tables.relay = nullptr;
    return true;
}

// Called when no helper can relieve a place. It picks a city of the main force and makes it look
// overrun, so that TryReinforce sends troops there. When that city finds no helper either, it
// comes back here as the place, and the search goes on to the next city for the same relayFor.
void CGeigekiPlanner::TryStartRelay(CChiikiBuildingData* place)
{
    constexpr int kLeastRelayDefence = 20000;
    constexpr int kRelayTroops = 10000;
    constexpr int kRelayMargin = 5000;
    LinkedTables& tables = Tables();
    if (!GetHardRules().Option(hard::kComputerRelay))
        return;
    CChiikiBuildingData* after = nullptr;
    if (tables.relayKept && place == tables.relay && tables.relay) {
        after = tables.relay;
        place = tables.relayFor;
    } else {
        const int defence = GetLinkedDefenceTotal(place);
        const int need = GetAttackerTroops(place) - defence;
        // The shortfall may be at most 11/16 of the defence, which is taken as at least 20000:
        // with a defence of 12000 the limit is 13750. Multiplying both sides in 64 bits avoids a
        // rounding division.
        if (tables.relayKept || GetRelayMark(place) != 0
            || static_cast<long long>(need) * 16 > static_cast<long long>(std::max(defence, kLeastRelayDefence)) * 11)
            return;
        // Set before a city is found, so a search that ends empty also uses up the turn's relay.
        tables.relayKept = true;
        tables.relayFor = place;
        tables.relayNeed = need;
    }
    tables.relay = nullptr;
    CCityData* home = IsGameObjectValid(place) ? place->GetOwningCity() : nullptr;
    if (!IsGameObjectValid(home))
        return;
    // A continued search passes over the cities up to and including the previous relay, so it
    // moves forward through the relation order and comes to an end.
    bool walking = after == nullptr;
    for (int k = 0; k < gamelink::kHardRelations; ++k) {
        CCityData* city = GetCityByIndex(HardAttackRelation(home->GetIndex(), k));
        if (!IsGameObjectValid(city))
            continue;
        if (!walking) {
            walking = city == after;
            continue;
        }
        CForceData* corps = city->GetCorps();
        if (!IsGameObjectValid(corps) || !corps->IsSameMainForce(GetActor()) || city->CountPersonsHere() < 1
            || GetSpareTroops(city) > 0 || GetAttackerTroops(city) > GetLinkedDefenceTotal(city))
            continue;
        // The stored attackers exceed the city's defence by at least the need plus 5000: defence
        // 12000 and need 6000 give 23000, a shortfall of 11000.
        const long long troops
            = static_cast<long long>(std::max(GetLinkedDefenceTotal(city), kRelayTroops)) + tables.relayNeed + kRelayMargin;
        if (const int slot = FacilitySlot(city); slot >= 0)
            SetAttackerTroops(slot, ClampTroops(troops));
        // TryReinforce is still looping over this list, so the city is handled in the same try.
        m_overrun.Add(city);
        tables.relay = city;
        return;
    }
}
