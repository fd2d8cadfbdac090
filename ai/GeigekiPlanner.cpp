/*
 * Plans, for one corps, sorties against enemy units and quick relief for places that would be
 * overrun. Start marks enemy orders with the first facility in their way, then sorts the force's
 * facilities into threatened, idle and overrun lists. PrepareTry works through those lists in that
 * order and leaves a source with a target unit or a place to relieve, from which CreateExecutor
 * builds the plan. Tables of arrival days, water paths, attackers and spare troops pass results
 * between the steps. While the hard rules are active, many tests switch to their linked forms. The
 * destructor takes the marks back.
 */
#include "ai/GeigekiPlanner.h"

#include <algorithm>
#include <climits>

#include "ai/ButaiPlanner.h"
#include "ai/ShutsujinPlanner.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"
#include "world/lists/ReferenceLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRules.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/search/UnitMapping.h"
#include "world/store/WorldStore.h"

namespace {

constexpr DWORD kNoId = 0xFFFFFFFFu;
constexpr int kDifficultyAdvanced = 1;
constexpr int kTypeCity = 0;
constexpr int kTypePort = 1;
constexpr int kTypeGate = 2;
constexpr int kTacticTowerShips = 13; // 樓船
constexpr int kLeastSourceTroops = 20000;
constexpr int kLinkedLeastThreatenedSource = 12288;
constexpr int kLeastSourcePersons = 2;
constexpr int kThreatDays = 20;
// Added to a city's deficit so that cities sort ahead of other places: a city short of 1000 ranks
// 501000, a gate short of 30000 ranks 30000.
constexpr int kCityRank = 500000;
constexpr int kNearAssaultDays = 8;
constexpr int kLeastInterception = 8000;
constexpr int kMostInterception = 25000;
constexpr int kMostPersons = 5;
// Serves both as the most troops one relief takes from a city or gate and, in GetSpareTroops, as
// the least such a source keeps.
constexpr int kReinforceCap = 10000;
constexpr int kLeastHelperTroops = 1000;
constexpr int kNoFormationSpeed = 10;

CChiikiBuildingData* Facility(CGameData* record)
{
    return static_cast<CChiikiBuildingData*>(record);
}

CUnitData* Unit(CGameData* record)
{
    return static_cast<CUnitData*>(record);
}

int MapIndex(const CGameData* facility)
{
    return GetDeployFacilityIndex(facility);
}

int UnitIndex(const CUnitData* unit)
{
    const int i = IsGameObjectValid(unit) ? unit->GetIndex() : -1;
    return i >= 0 && i < CGeigekiPlanner::kUnits ? i : -1;
}

bool IsCityOrGate(const CChiikiBuildingData* facility)
{
    const int type = facility->GetFacilityType();
    return type == kTypeCity || type == kTypeGate;
}

// The order's target: its second id when set, else its object id.
DWORD OrderTargetId(const CUnitData* unit)
{
    // The second id may be a mark from MarkRoutes, so an enemy counts against the first facility
    // in its way and not against the one it was sent to.
    const DWORD second = unit->GetOrderSecondId();
    return second != kNoId ? second : unit->GetOrderObjectId();
}

int SpeedOf(const CJinkeiData* formation)
{
    return IsGameObjectValid(formation) ? formation->GetValueD() : kNoFormationSpeed;
}

// The lowest tactic index the force's set holds; -1 for none.
int FirstTacticOf(const CForceData* force)
{
    const CHeihouBitSet& set = force->GetHeihouSet();
    for (int n = 0; n < CHeihouBitSet::kFlagCount; ++n)
        if (set.Test(n))
            return n;
    return -1;
}

// The squares of a search between two squares, the endpoints left out.
void AppendInnerPath(CSquareList& route, CUnitData* unit, CSquareData* from, CSquareData* to)
{
    CUnitSquareAvoidMapping search(unit, nullptr, from, to);
    CSquareList path;
    search.SearchList(path);
    // With fewer than two squares there are no two endpoints to take off, and nothing is added.
    // When a route is joined from two searches, the relay square is an endpoint of both and so
    // does not appear in the result.
    if (path.GetCount() < 2)
        return;
    path.RemoveHead();
    path.RemoveTail();
    route.AddFrom(path);
}

int SumTroops(const std::vector<CUnitData*>& units)
{
    long long sum = 0;
    for (CUnitData* unit : units)
        sum += unit->GetTroops();
    return static_cast<int>(std::min<long long>(sum, INT_MAX));
}

std::vector<CUnitData*> AttackersOf(const CChiikiBuildingData* facility)
{
    std::vector<CUnitData*> out;
    for (int i = 0; i < kUnitCount; ++i)
        if (CUnitData* unit = GetUnitByIndex(i); CGeigekiPlanner::IsAttackerOf(unit, facility))
            out.push_back(unit);
    return out;
}

bool IsLinked()
{
    return GetHardRules().IsActive();
}

std::vector<CUnitData*> AssaultersOf(const CChiikiBuildingData* facility)
{
    // While linked this is the same test as AttackersOf uses. Otherwise it asks for a real attack
    // on the facility through IsAttackingFacility, where AttackersOf goes by the order's target.
    const bool linked = IsLinked();
    std::vector<CUnitData*> out;
    for (int i = 0; i < kUnitCount; ++i)
        if (CUnitData* unit = GetUnitByIndex(i);
            linked ? CGeigekiPlanner::IsLinkedThreat(unit, facility) : IsAttackingFacility(unit, facility))
            out.push_back(unit);
    return out;
}

// The troops of the units of the actor's force, no agents, after the unit.
int PursuingTroops(const CForceData* actor, const CUnitData* quarry)
{
    // Counts the whole main force, while the linked counterpart GetLinkedPursuers counts the
    // actor's corps alone.
    int sum = 0;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && unit->GetForce() == actor->GetMainForce() && !unit->IsAgent()
            && IsTargetingUnit(unit, quarry))
            sum += unit->GetTroops();
    }
    return sum;
}

bool IsPursued(const CForceData* actor, const CUnitData* quarry)
{
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && unit->GetForce() == actor->GetMainForce() && !unit->IsAgent()
            && IsTargetingUnit(unit, quarry))
            return true;
    }
    return false;
}

bool HeldBy(const CDeployPlan& plan, int index)
{
    // CreateExecutor gives out tactics officer by officer, so this sees the choices already made
    // for earlier officers and lets a later one avoid repeating them.
    return plan.decided.HasTactic(GetHeihouByIndex(index));
}

bool HasTactic(const std::vector<CHeihouData*>& tactics, int index)
{
    return std::any_of(tactics.begin(), tactics.end(), [index](const CHeihouData* t) { return t->GetIndex() == index; });
}

bool TakeTactic(std::vector<CHeihouData*>& tactics, int index)
{
    auto it = std::find_if(
        tactics.begin(), tactics.end(), [index](const CHeihouData* t) { return t->GetIndex() == index; });
    if (it == tactics.end())
        return false;
    tactics.erase(it);
    return true;
}

int BestWar(const CGameDataList& persons)
{
    int best = 0;
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            best = std::max(best, person->GetAbility(kAbilityWar));
    return best;
}

} // namespace

CGeigekiPlanner::CGeigekiPlanner(CTask* parent, CForceData* actor)
    : CDeployPlanner(parent, kCommandType, actor)
{
    // An arrival of -1 means not measured in this try; PrepareTry puts the table back to it.
    std::fill(std::begin(m_arrival), std::end(m_arrival), -1);
    ResetSpare();
}

CGeigekiPlanner::~CGeigekiPlanner()
{
    // A mark is cleared only while the unit still carries the id written for it, so a second id
    // set by something else since then is left alone. Units that have become invalid are skipped.
    for (const auto& [unit, id] : m_marks)
        if (IsGameObjectValid(unit) && unit->GetOrderSecondId() == id)
            unit->SetOrderSecondId(kNoId);
}

// --- the tables ------------------------------------------------------------------------

int CGeigekiPlanner::GetArrivalDays(const CUnitData* unit) const
{
    const int i = UnitIndex(unit);
    return i >= 0 ? m_arrival[i] : 0;
}

void CGeigekiPlanner::SetArrival(const CUnitData* unit, int days)
{
    if (const int i = UnitIndex(unit); i >= 0)
        m_arrival[i] = days;
}

bool CGeigekiPlanner::HasWaterPathTo(const CUnitData* unit) const
{
    const int i = UnitIndex(unit);
    return i >= 0 && m_water[i] != 0;
}

void CGeigekiPlanner::SetWater(const CUnitData* unit, bool on)
{
    if (const int i = UnitIndex(unit); i >= 0)
        m_water[i] = on ? 1 : 0;
}

int CGeigekiPlanner::GetAttackerTroops(const CChiikiBuildingData* facility) const
{
    // CollectThreats fills this for the places it ranks for relief, and a relay overwrites it for
    // its city. The figures are not recounted between tries, unlike the defence they are compared
    // with.
    const int i = MapIndex(facility);
    return i >= 0 ? m_attackerTroops[i] : 0;
}

void CGeigekiPlanner::ResetSpare()
{
    std::fill(std::begin(m_spare), std::end(m_spare), -1);
}

int CGeigekiPlanner::GetSpareTroops(CChiikiBuildingData* facility)
{
    const int i = MapIndex(facility);
    // Values below zero mean not computed. A negative spare from the unlinked rule is stored too
    // but is worked out again on the next call, since it looks the same as an empty entry.
    if (i >= 0 && m_spare[i] >= 0)
        return m_spare[i];
    if (IsLinked()) {
        const int spare = GetLinkedSpareTroops(facility);
        if (i >= 0)
            m_spare[i] = spare;
        return spare;
    }
    int assault = SumTroops(AssaultersOf(facility));
    // A city or gate keeps at least 10000: with 18000 troops and 6000 assaulting it has 8000 to
    // spare, where a port with the same numbers has 12000.
    if (IsCityOrGate(facility))
        assault = std::max(assault, kReinforceCap);
    const int spare = facility->GetTroops() - assault;
    if (i >= 0)
        m_spare[i] = spare;
    return spare;
}

// --- the element tests ---------------------------------------------------------------------

bool CGeigekiPlanner::IsInView(const CUnitData* unit)
{
    // At the advanced difficulty all units are in view; otherwise the unit must carry the on-field
    // flag. The linked rules do not ask this.
    return GetGameProgress().GetDifficulty() == kDifficultyAdvanced || (unit->GetFlagWord() & CUnitData::kFlagOnField);
}

bool CGeigekiPlanner::IsAttackerOf(CUnitData* unit, const CChiikiBuildingData* facility)
{
    if (IsLinked())
        return IsLinkedThreat(unit, facility);
    return IsGameObjectValid(unit) && IsGameObjectValid(facility) && !unit->IsAgent()
        && unit->GetForce() != facility->GetForce() && IsInView(unit)
        && OrderTargetId(unit) == facility->GetTypedId();
}

int CGeigekiPlanner::InterceptPriority(CUnitData* unit, int arrivalDays)
{
    // The formation gives a base value and the days are taken off. Formation 8 at 10 days scores
    // 270 and still beats formation 10 at 0 days with 240. The caller may scale the days first,
    // which shifts the balance toward nearer enemies.
    int value = 40;
    switch (unit->GetFormationIndex()) {
    case 2: value = 80; break;
    case 4: value = 160; break;
    case 5: value = 120; break;
    case 8: value = 280; break;
    case 9: value = 200; break;
    case 10: value = 240; break;
    default: break;
    }
    return value - arrivalDays;
}

int CGeigekiPlanner::GetDefenceTotal(CChiikiBuildingData* facility)
{
    if (IsLinked())
        return GetLinkedDefenceTotal(facility);
    long long sum = facility->GetTroops();
    CUnitList here;
    facility->GetFieldUnitsHere(here);
    for (CGameDataList::Position pos = here.GetHeadPosition(); pos;)
        sum += Unit(CGameDataList::GetNext(pos))->GetTroops();
    // Relief already marching here counts as defence, so a place that has been helped drops out of
    // TryReinforce without its attackers changing.
    for (int i = 0; i < kUnitCount; ++i)
        if (CUnitData* unit = GetUnitByIndex(i); IsMarchingToOwnFacility(unit, facility))
            sum += unit->GetTroops();
    return static_cast<int>(std::min<long long>(sum, INT_MAX));
}

// --- start ---------------------------------------------------------------------------------------

int CGeigekiPlanner::Start()
{
    if (!CPlanner::CanRun())
        return 0;
    // The marks must be in place before CollectThreats, because the attacker tests read the second
    // id they set.
    MarkRoutes();
    return CollectThreats() > 0 ? 1 : 0;
}

namespace {

// A unit's route toward its order's destination as the interception marks
// walk it. The route does not depend on the force asking, so every force's
// planner of one command phase shares it while the unit's square, relay,
// destination and force stay the same.
struct KeptRoute {
    bool valid = false;
    CSquareData* from = nullptr;
    CSquareData* relay = nullptr;
    CSquareData* destination = nullptr;
    CForceData* force = nullptr;
    std::vector<CSquareData*> squares;
};

std::vector<KeptRoute>& KeptRoutes()
{
    static std::vector<KeptRoute> routes(kUnitCount);
    return routes;
}

const std::vector<CSquareData*>& RouteOf(int index, CUnitData* unit, CSquareData* from, CSquareData* destination)
{
    KeptRoute& kept = KeptRoutes()[static_cast<size_t>(index)];
    CSquareData* relay = unit->GetStopSquare();
    // A kept route is reused while these four values match. Other changes on the map are not
    // noticed here and need ForgetInterceptionRoutes. The returned reference points into the
    // unit's slot, so a later rebuild for the same unit changes what it shows.
    if (kept.valid && kept.from == from && kept.relay == relay && kept.destination == destination
        && kept.force == unit->GetForce())
        return kept.squares;
    CSquareList route;
    // With a relay the route is two searches joined, each without its endpoints; without one it is
    // a single search to the destination.
    if (relay) {
        AppendInnerPath(route, unit, from, relay);
        AppendInnerPath(route, unit, relay, destination);
    } else {
        SearchSquarePath(route, unit, destination);
    }
    kept.squares.clear();
    for (CGameDataList::Position at = route.GetHeadPosition(); at;)
        kept.squares.push_back(static_cast<CSquareData*>(CGameDataList::GetNext(at)));
    kept.valid = true;
    kept.from = from;
    kept.relay = relay;
    kept.destination = destination;
    kept.force = unit->GetForce();
    return kept.squares;
}

} // namespace

// An order that names a valid unit leads to the square where that unit stands now; otherwise the
// order's own square is used. A unit without a table index, or without either square, gets the
// shared empty route, so the result can be returned by reference in all cases.
const std::vector<CSquareData*>& CGeigekiPlanner::GetInterceptionRoute(CUnitData* unit)
{
    static const std::vector<CSquareData*> none;
    const int i = UnitIndex(unit);
    CMapObjectData* named = i >= 0 ? unit->GetOrderObjectUnit() : nullptr;
    CSquareData* destination = IsGameObjectValid(named) ? named->GetSquare() : i >= 0 ? unit->GetOrderObjectSquare() : nullptr;
    CSquareData* from = i >= 0 ? unit->GetSquare() : nullptr;
    return destination && from ? RouteOf(i, unit, from, destination) : none;
}

int CGeigekiPlanner::InterceptSpeedOf(const CJinkeiData* formation)
{
    return SpeedOf(formation);
}

void ForgetInterceptionRoutes()
{
    // Dropping the flag is enough: RouteOf clears and refills the squares the next time the unit
    // is asked for.
    for (KeptRoute& kept : KeptRoutes())
        kept.valid = false;
}

// Walks the route of each hostile unit that has no second id and writes the first facility that
// would stop it as that id. From then on the unit counts as a threat to that facility, and the
// change to the unit's order lasts until the destructor undoes it.
void CGeigekiPlanner::MarkRoutes()
{
    CForceData* actor = GetActor();
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit) || unit->GetForce() == actor->GetMainForce() || unit->IsAgent()
            || unit->GetOrderSecondId() != kNoId || !IsHostileForce(actor, unit->GetForce()))
            continue;
        CMapObjectData* named = unit->GetOrderObjectUnit();
        CSquareData* destination = IsGameObjectValid(named) ? named->GetSquare() : unit->GetOrderObjectSquare();
        CSquareData* from = unit->GetSquare();
        if (!destination || !from)
            continue;
        CChiikiBuildingData* ordered = unit->GetOrderObjectFacility();
        for (CSquareData* square : RouteOf(i, unit, from, destination)) {
            CChiikiBuildingData* met = square->GetBuildingAt();
            // A city facility stops the walk even when it is the ordered one. Another facility
            // stops it when it is hostile to the unit and is not its goal.
            if (met && (met->IsCityFacility() || (met != ordered && IsHostileFacility(unit->GetForce(), met)))) {
                unit->SetOrderSecondId(met->GetTypedId());
                // Recorded together with the id so that the destructor can tell its own mark from
                // a later value.
                m_marks.emplace_back(unit, met->GetTypedId());
                break;
            }
        }
    }
}

// Fills three lists that differ in scope. Threatened and idle hold the actor's corps's own
// facilities as sortie sources, while overrun holds places of the whole main force that need
// relief. One facility can be both threatened and overrun, so the returned sum is useful as a test
// for any work, not as a count of places.
int CGeigekiPlanner::CollectThreats()
{
    m_threatened.RemoveAll();
    m_idle.RemoveAll();
    m_overrun.RemoveAll();
    CForceData* actor = GetActor();
    CForceData* main = actor->GetMainForce();
    // Ports are ranked for relief when the lowest tactic the main force holds is this one, or,
    // while linked, when an own city is near.
    const bool towerShips = FirstTacticOf(main) == kTacticTowerShips;
    for (MapObjectId id = 0; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (!IsGameObjectValid(facility) || !facility->IsOwnedByForce(main)
            || !facility->HasGarrisonState(CUnitData::kStateNormal))
            continue;
        const bool ownCorps = facility->GetCorps() == actor;
        const std::vector<CUnitData*> attackers = AttackersOf(facility);
        if (attackers.empty()) {
            // An idle source needs two persons and 20000 troops, the same limits TryInterceptFrom
            // applies again later, when the numbers may have changed.
            if (ownCorps && facility->CountPersonsHere() > 1 && facility->GetTroops() > kLeastSourceTroops - 1)
                m_idle.Add(facility);
            continue;
        }
        if (ownCorps)
            m_threatened.Add(facility);
        const int type = facility->GetFacilityType();
        constexpr int kNearOwnCity = 80;
        if (type != kTypeCity && type != kTypeGate && !(type == kTypePort && towerShips)
            && !(IsLinked() && HasOwnCityWithin(facility, kNearOwnCity)))
            continue;
        std::vector<CUnitData*> arriving;
        // Attackers 20 days or more away do not count toward the deficit, although they have
        // already made the facility threatened above.
        for (CUnitData* unit : attackers)
            if (unit->GetTravelTimeTo(facility) < kThreatDays)
                arriving.push_back(unit);
        if (arriving.empty())
            continue;
        int troops = SumTroops(arriving);
        const int defence = GetDefenceTotal(facility);
        // A thin defence is counted as facing a full army.
        constexpr int kThinDefence = 8000;
        constexpr int kPresumedArmy = 10000;
        // With a defence of 6000 and 2000 arriving, the attackers are raised to 10000 and the
        // place is 4000 short.
        if (IsLinked() && defence < kThinDefence)
            troops = std::max(troops, kPresumedArmy);
        const int i = MapIndex(facility);
        if (i >= 0)
            m_attackerTroops[i] = troops;
        const long long deficit = static_cast<long long>(troops) - defence;
        // The sort below indexes the deficit table by map index without a check, so a facility
        // without an index must not enter the overrun list.
        if (deficit > 0 && i >= 0) {
            m_deficit[i] = static_cast<int>(std::min<long long>(deficit + (type == kTypeCity ? kCityRank : 0), INT_MAX));
            m_overrun.Add(facility);
        }
    }
    SortByWorkValue(m_overrun, [this](CGameData* f) { return m_deficit[MapIndex(f)]; }, 0);
    return m_threatened.GetCount() + m_idle.GetCount() + m_overrun.GetCount();
}

bool CGeigekiPlanner::HasTriesLeft()
{
    return CPlanner::HasTriesLeft() && (!m_threatened.IsEmpty() || !m_idle.IsEmpty() || !m_overrun.IsEmpty());
}

// --- the tries -------------------------------------------------------------------------------------

bool CGeigekiPlanner::PrepareTry()
{
    // CreateExecutor tests the target unit before the reinforcement, so a target left over from
    // the last try would turn a relief into a sortie.
    m_source = nullptr;
    m_targetUnit = nullptr;
    m_reinforcement = nullptr;
    std::fill(std::begin(m_arrival), std::end(m_arrival), -1);
    // The order is a priority: relief is tried once neither threatened nor idle sources yield a
    // target.
    return TryInterceptFromThreatened() || TryInterceptFromIdle() || TryReinforce();
}

bool CGeigekiPlanner::TryInterceptFrom(
    CChiikiBuildingList& list, const std::function<CUnitData*(CChiikiBuildingData*)>& find, int leastTroops)
{
    // A source that fails the limits or finds no target is dropped for the rest of the run. One
    // that finds a target goes back to the head, so the next try starts with it again and it can
    // send several units until it runs out of targets or CreateExecutor removes it.
    while (!list.IsEmpty()) {
        CChiikiBuildingData* source = Facility(list.RemoveHead());
        if (!IsGameObjectValid(source) || source->GetTroops() < leastTroops
            || source->CountPersonsHere() < kLeastSourcePersons)
            continue;
        if (CUnitData* target = find(source)) {
            m_source = source;
            m_targetUnit = target;
            list.AddHead(source);
            return true;
        }
    }
    return false;
}

bool CGeigekiPlanner::TryInterceptFromThreatened()
{
    return TryInterceptFrom(m_threatened, [this](CChiikiBuildingData* source) -> CUnitData* {
        CUnitList attackers;
        // The attackers are listed anew on each call, so units that have gone or changed their
        // orders since CollectThreats are left out.
        for (CUnitData* unit : AttackersOf(source))
            attackers.Add(unit);
        return attackers.IsEmpty() ? nullptr : ChooseInterceptTarget(source, attackers);
    }, IsLinked() ? kLinkedLeastThreatenedSource : kLeastSourceTroops);
}

bool CGeigekiPlanner::TryInterceptFromIdle()
{
    return TryInterceptFrom(
        m_idle, [this](CChiikiBuildingData* source) { return FindWorkingEnemy(source); }, kLeastSourceTroops);
}

// Keeps the hostile units that can be reached in time over a clear path, and prefers those nobody
// is pursuing yet. As a side effect it records the arrival days, and through IsPathClear the water
// mark, which the officer, tactic and formation choices read later.
CUnitData* CGeigekiPlanner::ChooseInterceptTarget(CChiikiBuildingData* source, const CGameDataList& candidates)
{
    const bool linked = IsLinked();
    const int reach = GetReachDays();
    CUnitList kept;
    CUnitList free;
    for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos;) {
        CUnitData* unit = Unit(CGameDataList::GetNext(pos));
        if (!IsGameObjectValid(unit) || !IsHostileForce(GetActor(), unit->GetForce()) || (!linked && !IsInView(unit)))
            continue;
        const int days = (linked ? GetLinkedTravelDays(source, unit) : unit->GetTravelTimeTo(source)) + unit->GetTravelDays();
        // The linked limit is inclusive and depends on the enemy unit, the other is exclusive and
        // the same for all. The 100 days returned for no route fail the linked limit in ordinary
        // cases. IsPathClear comes last, so the path search is spared for units out of reach.
        const bool inReach = linked ? days <= GetLinkedReach(unit) : days < reach;
        if (days < 0 || !inReach || !IsPathClear(source, unit))
            continue;
        bool pursued = false;
        if (linked) {
            // An enemy that the corps' pursuers already match is left to them.
            CUnitList pursuers;
            if (GetLinkedPursuers(unit, &pursuers) >= unit->GetTroops())
                continue;
            pursued = !pursuers.IsEmpty();
        } else {
            pursued = IsPursued(GetActor(), unit);
        }
        SetArrival(unit, days);
        kept.Add(unit);
        if (!pursued)
            free.Add(unit);
    }
    if (kept.IsEmpty())
        return nullptr;
    if (!free.IsEmpty()) {
        // Linked, a day weighs 25: formation 8 at 10 days scores 280 - 250 = 30 and loses to
        // formation 10 at 5 days with 240 - 125 = 115. With a weight of 1 the formation 8 unit
        // would win, 270 to 235.
        const int dayWeight = linked ? 25 : 1;
        SortByWorkValue(free, [this, dayWeight](CGameData* u) { return InterceptPriority(Unit(u), dayWeight * GetArrivalDays(Unit(u))); }, 0);
        return Unit(free.GetHead());
    }
    // When all are already pursued, the formation no longer matters and the one nearest by travel
    // time is taken.
    SortByWorkValue(kept, [source](CGameData* u) { return ArrivalDaysTo(Unit(u), source); }, 1);
    return Unit(kept.GetHead());
}

bool CGeigekiPlanner::IsPathClear(CChiikiBuildingData* source, CUnitData* unit)
{
    // The mark is reset first because it would otherwise carry over from an earlier check of the
    // same unit.
    SetWater(unit, false);
    CSquareData* square = unit->GetSquare();
    if (!square)
        return false;
    CChiikiBuildingData* standing = square->GetBuildingAt();
    CSquareList path;
    SearchSquarePath(path, source, square);
    for (CGameDataList::Position at = path.GetHeadPosition(); at;) {
        CSquareData* step = static_cast<CSquareData*>(CGameDataList::GetNext(at));
        if (step->IsWater())
            SetWater(unit, true);
        CChiikiBuildingData* met = step->GetBuildingAt();
        // The facility the enemy stands in does not block the way to it, unless it is a city
        // facility; those block in all cases.
        if (met && (met->IsCityFacility() || (met != standing && IsHostileFacility(GetActor(), met))))
            return false;
    }
    return true;
}

bool CGeigekiPlanner::IsWorkingEnemyNear(
    CUnitData* unit, CChiikiBuildingData* source, const CChiikiBuildingList& around)
{
    CForceData* side = source->GetForce();
    if (!IsGameObjectValid(unit) || !unit->HasKousakuOrder() || unit->GetForce() == side
        || !IsHostileForce(side, unit->GetForce()) || (!IsLinked() && !IsInView(unit)))
        return false;
    // What counts is where the enemy's work is aimed, not where the unit stands: the order's
    // square must belong to the source or to a facility adjacent to it.
    CSquareData* square = unit->GetOrderObjectSquare();
    return square && around.Contains(square->GetChiikiBuilding());
}

int CGeigekiPlanner::ArrivalDaysTo(CUnitData* unit, CChiikiBuildingData* source)
{
    return unit->GetTravelTimeTo(source);
}

// Looks for an enemy working on the source or its surroundings whose strength is not yet matched
// by pursuers. The days recorded for it cover the route to the work square, measured from the
// source, or from the worker itself while linked.
CUnitData* CGeigekiPlanner::FindWorkingEnemy(CChiikiBuildingData* source)
{
    CChiikiBuildingList around;
    ListAdjacentFacilities(around, source);
    // The adjacent list is extended by the source itself, so work against the source also
    // qualifies.
    around.AddHead(source);
    const bool linked = IsLinked();
    CUnitList candidates;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsWorkingEnemyNear(unit, source, around))
            continue;
        CSquareData* square = unit->GetOrderObjectSquare();
        CSquareList path;
        // Linked, the days are the worker's own way to its work.
        SearchSquarePath(path, linked ? static_cast<CMapObjectData*>(unit) : source, square);
        // The two endpoints are taken off, so the days cover the squares between; a path with no
        // inner squares costs the unit's own travel days and the time of an empty route.
        if (path.GetCount() >= 2) {
            path.RemoveHead();
            path.RemoveTail();
        } else {
            path.RemoveAll();
        }
        const int days = GetRouteTravelTime(path, SpeedOf(unit->GetCombatFormation()),
                             SpeedOf(unit->GetWaterFormationOrDefault()))
            + unit->GetTravelDays();
        SetArrival(unit, days);
        candidates.Add(unit);
    }
    if (candidates.IsEmpty())
        return nullptr;
    SortByWorkValue(candidates, [this](CGameData* u) { return GetArrivalDays(Unit(u)); }, 1);
    const int first = GetArrivalDays(Unit(candidates.GetHead()));
    constexpr int kLinkedWorkDays = 25;
    for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos;) {
        CUnitData* unit = Unit(CGameDataList::GetNext(pos));
        const int days = GetArrivalDays(unit);
        // The list is sorted by days, so breaking at the first larger value leaves just the
        // enemies tied for the shortest time. A later one is not considered even when all the tied
        // ones are matched.
        if (days >= (linked ? kLinkedWorkDays : kThreatDays) || days > first)
            break;
        if (linked) {
            CUnitList pursuers;
            const int pursuing = GetLinkedPursuers(unit, &pursuers);
            if (GetLinkedWorkingStrength(source, unit, pursuers) > pursuing)
                return unit;
        } else if (unit->GetTroops() > PursuingTroops(GetActor(), unit)) {
            return unit;
        }
    }
    return nullptr;
}

bool CGeigekiPlanner::CanSendRelief(const CForceData* corps) const
{
    CForceData* actor = GetActor();
    if (!IsLinked())
        return corps == actor;
    // Every computer corps of the main force may send relief; a corps the
    // player delegated only while the tool allows it.
    return IsGameObjectValid(corps) && !corps->IsPlayerCorps() && corps->IsSameMainForce(actor)
        && MayDelegatedCorpsServe(corps);
}

// Takes the most pressing place, gathers helpers from its home city and the neighbouring ones, and
// picks the one with the shortest path. A place with no home city or no helper leaves the list;
// while linked, a relay city may be added in its stead and is handled by the same loop.
bool CGeigekiPlanner::TryReinforce()
{
    CForceData* actor = GetActor();
    while (!m_overrun.IsEmpty()) {
        CChiikiBuildingData* place = Facility(m_overrun.RemoveHead());
        if (!IsGameObjectValid(place))
            continue;
        // The attackers are the stored figure and the defence is counted now, so relief sent by
        // earlier tries closes the gap. Once it is closed, the kept spare figures are dropped and
        // the next place starts from the current garrisons.
        if (GetAttackerTroops(place) - GetDefenceTotal(place) <= 0) {
            ResetSpare();
            if (IsLinked())
                ForgetRelayIfRelieved(place);
            continue;
        }
        CCityData* home = place->GetOwningCity();
        if (!IsGameObjectValid(home))
            continue;
        CCityList cities;
        home->GetNeighbourCities(cities);
        cities.Add(home);
        CSquareData* square = GetSquareAtPoint(place->GetSquarePosition());
        CChiikiBuildingList helpers;
        for (CGameDataList::Position c = cities.GetHeadPosition(); c;) {
            CChiikiBuildingList facilities;
            static_cast<CCityData*>(CGameDataList::GetNext(c))->GetFacilities(facilities);
            for (CGameDataList::Position f = facilities.GetHeadPosition(); f;) {
                CChiikiBuildingData* helper = Facility(CGameDataList::GetNext(f));
                if (helper == place || !CanSendRelief(helper->GetCorps()) || helper->GetTroops() <= kLeastHelperTroops)
                    continue;
                CPersonList available;
                int count = 0;
                int length = 0;
                // A helper must have troops to spare and an available officer, and must hold more
                // than the troops assaulting it. The path search runs last because it is needed
                // only for helpers that pass the rest, and it supplies the length used for
                // sorting.
                if (GetSpareTroops(helper) <= 0 || GetAvailableOfficersAt(available, count, helper) == 0
                    || SumTroops(AssaultersOf(helper)) >= helper->GetTroops()
                    || !IsSquarePathOpen(helper, square, actor, nullptr, &length))
                    continue;
                helper->SetWorkValue(length);
                helpers.Add(helper);
            }
        }
        if (helpers.IsEmpty()) {
            if (IsLinked())
                TryStartRelay(place);
            continue;
        }
        helpers.SortByKey(KeyWorkValue, 1);
        m_source = Facility(helpers.GetHead());
        m_reinforcement = place;
        // The place stays at the head, so the next try measures it again and may add a second
        // relief from another helper. The lowered spare figures in ChooseReinforceOfficers keep
        // the same troops from being promised again.
        m_overrun.AddHead(place);
        return true;
    }
    return false;
}

// --- the unit --------------------------------------------------------------------------------------

CTask* CGeigekiPlanner::CreateExecutor()
{
    CDeployPlan plan;
    if (IsGameObjectValid(m_source) && IsGameObjectValid(m_targetUnit)) {
        // PrepareTry empties the threatened list before it turns to the idle one, so a list that
        // still holds something means the source came from it.
        if (!ChooseInterceptOfficers(plan, m_source, m_targetUnit, !m_threatened.IsEmpty())) {
            // A source that cannot form a unit was put back at the head of its list; without this
            // removal the next try would pick it again.
            m_threatened.Remove(m_source);
            m_idle.Remove(m_source);
            return nullptr;
        }
        for (CGameDataList::Position pos = plan.decided.officers.GetHeadPosition(); pos;) {
            // Tactics are set one officer at a time because ChooseInterceptTactic looks at those
            // already given. The formations follow, since they are chosen by counting the tactics.
            auto* person = static_cast<CPersonData*>(CGameDataList::GetNext(pos));
            plan.decided.SetOfficerTactic(person, ChooseInterceptTactic(person, m_targetUnit, plan));
        }
        AssignInterceptFormations(plan, GetActor()->GetFunds(), m_targetUnit);
        CShutsujinPlanner::SetFieldPolicies(plan);
        plan.SetTarget(m_targetUnit);
        plan.decided.target = plan.target;
        return CreateSortieExecutor(plan);
    }
    if (IsGameObjectValid(m_source) && IsGameObjectValid(m_reinforcement)) {
        if (!ChooseReinforceOfficers(plan, m_source))
            return nullptr;
        plan.SetTarget(m_reinforcement);
        plan.decided.target = plan.target;
        return CreateQuickReinforcement(plan.decided);
    }
    return nullptr;
}

bool CGeigekiPlanner::ChooseInterceptOfficers(
    CDeployPlan& plan, CChiikiBuildingData* source, CUnitData* target, bool fromThreatened)
{
    plan.decided.Reset(true);
    CPersonList available;
    if (ListOfficersByPrecedence(available, source) == 0)
        return false;
    plan.decided.departureDelay = fromThreatened
        ? std::max(0, target->GetTravelDays() + GetArrivalDays(target) - 10)
        : target->GetTravelDays();
    // At most half the officers go, and no more than five: seven available give three, and a
    // single one gives none, so the sortie fails.
    const int c = std::min(kMostPersons, available.GetCount() / 2);
    if (c == 0)
        return false;
    // The leader is taken off the list before the sort, so the c - 1 companions, those closest to
    // him in compatibility, cannot include him.
    auto* leader = static_cast<CPersonData*>(available.RemoveHead());
    SortByWorkValue(available, [leader](CGameData* p) { return static_cast<CPersonData*>(p)->GetCompatibilityDistance(leader); }, 1);
    plan.decided.officers.Add(leader);
    plan.decided.officers.AddFrom(available, c - 1);
    int near = 0;
    for (CUnitData* unit : AssaultersOf(source))
        if (unit->GetTravelTimeTo(source) < kNearAssaultDays)
            ++near;
    // Enemies under 8 days away raise what stays behind by 4000 each, up to 20000. A source of
    // 30000 with two of them keeps 16000 and has 14000 to send, cut further to 25000 or the
    // leader's maximum if lower. Under 8000 no sortie is made.
    const int kept = kLeastInterception + std::min(20000, 4000 * near);
    const int troops = std::min(limsub(source->GetTroops(), kept), std::min(kMostInterception, leader->GetMaxTroops()));
    if (troops < kLeastInterception)
        return false;
    plan.decided.troops = troops;
    return true;
}

bool CGeigekiPlanner::ChooseReinforceOfficers(CDeployPlan& plan, CChiikiBuildingData* source)
{
    plan.decided.Reset(true);
    CPersonList available;
    if (ListOfficersByPrecedence(available, source) == 0)
        return false;
    const bool linked = IsLinked();
    auto* leader = linked ? ChooseLinkedReinforceLeader(available) : static_cast<CPersonData*>(available.GetHead());
    plan.decided.officers.Add(leader);
    plan.decided.departureDelay = 0;
    // A city or gate sends at most 10000 at a time; other facilities are bounded by what the
    // leader can command.
    const int cap = IsCityOrGate(source) ? kReinforceCap : leader->GetMaxTroops();
    const int spare = GetSpareTroops(source);
    constexpr int kLeastRelief = 3000;
    if (linked && spare < kLeastRelief) {
        // Too little to matter: the source is not tried again this run.
        if (const int i = MapIndex(source); i >= 0)
            m_spare[i] = 0;
        return false;
    }
    const int troops = std::min(spare, cap);
    if (troops <= 0)
        return false;
    plan.decided.troops = troops;
    // Spends the kept figure: a spare of 14000 with 10000 sent leaves 4000 for later tries, until
    // ResetSpare has it counted anew.
    if (const int i = MapIndex(source); i >= 0)
        m_spare[i] = limsub(spare, troops);
    return true;
}

CHeihouData* CGeigekiPlanner::ChooseInterceptTactic(CPersonData* person, CUnitData* target, CDeployPlan& plan)
{
    std::vector<CHeihouData*> usable = GetUsableBattleHeihou(person);
    if (usable.empty())
        return nullptr;
    std::vector<CHeihouData*> special;
    // Any of these three settles the choice at once, by a random pick among those the officer can
    // use.
    for (int index : {30, 26, 29})
        if (HasTactic(usable, index))
            special.push_back(GetHeihouByIndex(index));
    if (!special.empty())
        return PickRandomHeihou(special);
    bool had[29] = {};
    // The listed tactics are taken out of usable, so from here an empty usable means the officer
    // has nothing but them. The array of 29 just holds the highest index, 28.
    for (int index : {21, 22, 23, 24, 25, 27, 28})
        had[index] = TakeTactic(usable, index);
    // An officer with intelligence 80 and war 70 gets 20, or 80 while linked. With war above
    // intelligence the value is negative.
    const int k = (IsLinked() ? 8 : 2) * (person->GetAbility(kAbilityIntelligence) - person->GetAbility(kAbilityWar));
    const bool water = HasWaterPathTo(target);
    auto uses = [target](int index) { return target->AnyMemberHoldsHeihou(index); };
    // Chance comes last in these two tests, so a water path or an empty usable decides without a
    // draw, while the test after them draws before it looks at water. Reordering the terms would
    // change the sequence of random numbers.
    if (had[21] && uses(24) && !HeldBy(plan, 21) && (water || usable.empty() || Chance(k)))
        return GetHeihouByIndex(21);
    if (had[22] && !HeldBy(plan, 22) && (uses(23) || uses(25) || uses(26) || uses(24))
        && (water || usable.empty() || Chance(k)))
        return GetHeihouByIndex(22);
    if ((had[23] || had[24] || had[25] || had[27]) && (usable.empty() || Chance(k) || water))
        for (int index : {24, 25, 23, 27})
            if (had[index])
                return GetHeihouByIndex(index);
    // Among the ordinary tactics the highest parameter 8 wins, then the officer's proficiency in
    // the tactic's group, then the earlier entry.
    if (!usable.empty()) {
        int best = usable.front()->GetParam(8);
        for (CHeihouData* tactic : usable)
            best = std::max(best, tactic->GetParam(8));
        CHeihouData* chosen = nullptr;
        int proficiency = -1;
        for (CHeihouData* tactic : usable) {
            if (tactic->GetParam(8) != best)
                continue;
            const int p = person->GetHeihouProficiency(tactic->GetGroup());
            if (!chosen || p > proficiency) {
                chosen = tactic;
                proficiency = p;
            }
        }
        return chosen;
    }
    // Reached when the officer held nothing but the tactics taken out above. Any of 23, 24, 25 and
    // 27 would have returned by then, so at least one of these three is there to pick from.
    std::vector<CHeihouData*> rest;
    for (int index : {28, 22, 21})
        if (had[index])
            rest.push_back(GetHeihouByIndex(index));
    return PickRandomHeihou(rest);
}

CJinkeiData* CGeigekiPlanner::ChooseInterceptFormation(CDeployPlan& plan, int budget, CUnitData* target, bool first)
{
    if (first) {
        const int e = plan.decided.CountTacticsOfGroup(0);
        const int d = plan.decided.CountTacticsOfGroup(1);
        const int c = plan.decided.CountTacticsOfGroup(2);
        const int b = plan.decided.CountTacticsOfGroup(3);
        // The two sums share group 2. With counts e 1, d 1, c 1 and b 0, f is 2 and g is 1, so f
        // leads and formation 2 is chosen.
        const int f = d + c;
        const int g = c + b;
        if (e == 0 && d == 0 && c == 0 && b == 0)
            return GetValidJinkei(7);
        const bool linked = IsLinked();
        // Since f is d + c, this holds only when no tactic of group 2 was given. Formation 3 is
        // then taken if the target has no member in positions 0 to 2, or if its best war is below
        // that of the plan's officers.
        if (d >= e && d >= f && d >= g) {
            bool front = false;
            const CPersonList& members = target->GetMemberList();
            for (CGameDataList::Position pos = members.GetHeadPosition(); pos;)
                if (auto* member = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
                    front = front || (member->GetFormationPosition() >= 0 && member->GetFormationPosition() <= 2);
            if (!front || BestWar(members) < BestWar(plan.decided.officers))
                return GetValidJinkei(3);
            if (linked)
                return GetValidJinkei(2);
        }
        if (linked) {
            // The linked order tests e first, so a tie goes to formation 0 or 1; the other order
            // below tests g first and leaves e for last.
            if (e >= d && e >= f && e >= g)
                return GetValidJinkei(rnd(2, 11, 1) != 0 ? 1 : 0);
            return GetValidJinkei(f >= e && f >= d && f >= g ? 2 : 5);
        }
        if (g >= e && g >= d && g >= f)
            return GetValidJinkei(5);
        if (f >= e && f >= d && f >= g)
            return GetValidJinkei(2);
        // d cannot exceed f, so the largest value is e, f or g and one of the three tests returns.
        // A first formation therefore does not reach the part below.
        if (d <= e && f <= e && g <= e)
            return GetValidJinkei(rnd(2, 11, 1) != 0 ? 1 : 0);
    }
    CJinkeiList usable;
    usable.FillUsableSecondGroup(plan.decided.officers);
    auto fits = [&](int index) {
        CJinkeiData* formation = GetValidJinkei(index);
        // A missing formation is given cost -1 and rejected by the range check, so it is not asked
        // for its cost.
        const int cost = formation ? GetJinkeiCost(formation) : -1;
        return formation && usable.Contains(formation) && cost >= 0 && cost <= budget;
    };
    // Water formations are tried in this order when the way to the target crosses water, and must
    // be usable by the officers and within the budget. Formation 20 is the fallback and is not
    // tested for either.
    if (HasWaterPathTo(target))
        for (int index : {23, 22, 21})
            if (fits(index))
                return GetValidJinkei(index);
    return GetValidJinkei(20);
}

void CGeigekiPlanner::AssignInterceptFormations(CDeployPlan& plan, int budget, CUnitData* target)
{
    // A marked force gets its formations from SetMarkedForceFormations, with the officers placed
    // from the highest war down into that formation's member positions. If it sets none, the
    // ordinary choice below takes over.
    if (GetActor()->IsForceMarked()) {
        SetMarkedForceFormations(plan);
        if (plan.decided.formation) {
            CPersonList byWar;
            byWar.CopyFrom(plan.decided.officers);
            SortByWorkValue(byWar, [](CGameData* p) { return static_cast<CPersonData*>(p)->GetAbility(kAbilityWar); }, 0);
            int slot = 0;
            for (CGameDataList::Position pos = byWar.GetHeadPosition(); pos && slot < CHoushinKetteiData::kPlacedOfficers;)
                plan.decided.SetOfficerPosition(static_cast<CPersonData*>(CGameDataList::GetNext(pos)),
                    plan.decided.formation->GetMemberPosition(slot++));
            return;
        }
    }
    CJinkeiData* first = ChooseInterceptFormation(plan, budget, target, true);
    // The second formation may cost only what the first leaves of the funds, so the first must be
    // chosen before it.
    const int left = limsub(budget, first ? GetJinkeiCost(first) : 0);
    plan.decided.formation = first;
    plan.decided.secondFormation = ChooseInterceptFormation(plan, left, target, false);
    // Runs last because it places the officers within the formations just chosen.
    PlaceMembersByLeaderWar(plan.decided);
}
