/*
 * Turns the acting force's well-manned cities into attack plans that are carried out one unit at a
 * time. Start ranks those cities into a queue; PrepareTry uses up the queue until one city yields
 * a target, a set of sources and an acceptable balance of troops; CreateExecutor then takes one
 * source per call from that set. The target, the chosen sources and the size of the group live in
 * members between calls, so a plan with sources left is continued before another city is looked
 * at. FindFirstHostileOnPath also leaves the regions it walked through in a member, and TryDetour
 * reads them, so that order has to be kept. Rankings use the work value stored on the shared
 * records, so each one overwrites the values of the one before.
 */
#include "ai/ShutsujinPlanner.h"

#include <algorithm>
#include <climits>

#include "ai/GeigekiPlanner.h"
#include "ai/PlannerExecutors.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/PersonList.h"
#include "world/records/AreaData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/HardRuleValues.h"
#include "world/records/HardRules.h"
#include "world/records/MapGeometry.h"
#include "world/records/JinkeiData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/PolicyWord.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/search/UnitMapping.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kReadyMorale = 90;
constexpr int kMostUnits = 5;
constexpr int kFacilityGate = 2;
constexpr int kMarkedTargetTroops = 50000;
constexpr int kAlliedAttackTroops = 10000;
constexpr int kRestrainedTroops = 70000;
constexpr int kEvenOddsRuler = 3;
constexpr WORD kSquareEastWest = 0x1000;
constexpr WORD kSquareNorthSouth = 0x2000;

// An unchecked cast: the caller must know that the record is a facility or a city. A null record
// stays null, which CreateExecutor relies on when it tests the source it took from the list.
CChiikiBuildingData* Facility(CGameData* record)
{
    return static_cast<CChiikiBuildingData*>(record);
}

bool IsCityOrGate(const CChiikiBuildingData* facility)
{
    return facility->IsCity() || facility->GetFacilityType() == kFacilityGate;
}

// Both ends count, so 40 and 50 are field works and 39 and 51 are not. IsWorkingAt demands such an
// order and IsMarchingOn refuses it, so no unit satisfies both.
bool IsFieldWorks(int code)
{
    return code >= 40 && code <= 50;
}

CSquareData* SquareOf(CMapObjectData* object)
{
    return GetSquareAtPoint(object->GetSquarePosition());
}

// The usable units whose force is the force.
std::vector<CUnitData*> UnitsOf(const CForceData* force)
{
    std::vector<CUnitData*> units;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && unit->GetForce() == force->GetForce())
            units.push_back(unit);
    }
    return units;
}

// The working facilities of each of the city's neighbour cities, in their
// fixed order, then every facility slot of the city itself. Each city's
// facilities are gathered apart, as listing them starts a list afresh.
void ListFacilitiesAround(CCityData* city, CChiikiBuildingList& list)
{
    CCityList near;
    city->GetNeighbourCities(near);
    for (CGameDataList::Position pos = near.GetHeadPosition(); pos;) {
        CChiikiBuildingList working;
        static_cast<CCityData*>(CGameDataList::GetNext(pos))->GetFacilities(working);
        list.AddFrom(working);
    }
    CChiikiBuildingList slots;
    city->GetAllFacilitySlots(slots);
    list.AddFrom(slots);
}

// The city of the facilities whose summed strength is lowest.
CChiikiBuildingData* WeakestCity(const CGameDataList& facilities)
{
    return CShutsujinPlanner::FindWeakestCityOf(facilities);
}

} // namespace

CShutsujinPlanner::CShutsujinPlanner(CTask* parent, CForceData* actor)
    : CDeployPlanner(parent, kCommandType, actor)
{
}

// --- start and ranking -----------------------------------------------------------------

int CShutsujinPlanner::Start()
{
    // CanRun is asked first, so the actor is not touched when it refuses. Funds of exactly 500 are
    // enough.
    if (!CPlanner::CanRun() || GetActor()->GetFunds() < kLeastFunds)
        return 0;
    CChiikiBuildingList frontier;
    if (ListFacilitiesNearOwn(frontier, GetActor()) == 0)
        return 0;
    return RankSourceCities(frontier) > 0 ? 1 : 0;
}

bool CShutsujinPlanner::IsReadySource(CChiikiBuildingData* facility)
{
    return IsGameObjectValid(facility) && facility->GetTroops() > 0
        && facility->GetGarrison().GetMemberCount() > 0 && facility->GetMorale() >= kReadyMorale;
}

// Adds up the troops of the ready facilities per city and queues each city once. A city whose
// ready facilities hold 20,000 and 15,000 ranks with 35,000; a further facility with morale 89
// adds nothing, and a city without a ready facility is left out.
int CShutsujinPlanner::RankSourceCities(const CGameDataList& frontier)
{
    CChiikiBuildingList own;
    GetOwnFacilities(own, &frontier);
    m_sourceCities.RemoveAll();
    // The work value still holds whatever an earlier ranking put there, so each city has to be
    // cleared before the summing starts. Clearing inside the second loop would wipe the sum of a
    // city that owns several facilities.
    for (CGameDataList::Position pos = own.GetHeadPosition(); pos;)
        if (CCityData* city = Facility(CGameDataList::GetNext(pos))->GetOwningCity())
            city->SetWorkValue(0);
    for (CGameDataList::Position pos = own.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = Facility(CGameDataList::GetNext(pos));
        CCityData* city = facility->GetOwningCity();
        if (!IsReadySource(facility) || !IsGameObjectValid(city))
            continue;
        city->SetWorkValue(city->GetWorkValue() + facility->GetTroops());
        if (!m_sourceCities.Contains(city))
            m_sourceCities.Add(city);
    }
    // Order 0 puts the highest work value at the head, and order 1, used by the searches for the
    // weakest, puts the lowest there. PrepareTry takes cities from the head, so the one with the
    // most troops comes first.
    m_sourceCities.SortByKey(KeyWorkValue, 0);
    return m_sourceCities.GetCount();
}

// --- targets ------------------------------------------------------------------------------

bool CShutsujinPlanner::IsFieldUnitBasedAt(CUnitData* unit, const CChiikiBuildingData* facility)
{
    const DWORD away = CUnitData::kFlagGarrison | CUnitData::kFlagAgent | CUnitData::kFlagOnField;
    return unit->GetBase() == facility && !unit->IsDormant() && !(unit->GetFlagWord() & away);
}

// A facility with 30,000 troops and two home units of 5,000 counts as 40,000. The sum runs in 64
// bits and is capped at INT_MAX, so a large total cannot turn negative in the int result. Each
// call scans the whole unit table.
int CShutsujinPlanner::GetFacilityStrength(CChiikiBuildingData* facility)
{
    long long strength = facility->GetTroops();
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && IsFieldUnitBasedAt(unit, facility))
            strength += unit->GetTroops();
    }
    return static_cast<int>(std::min<long long>(strength, INT_MAX));
}

// The sum covers just the facilities passed in, not all that the city has, so the caller's filter
// decides what weighs. A city listed with 10,000 and 25,000 counts 35,000 and loses to one listed
// with a single facility of 30,000. The result is the city itself, even if it was not in the list;
// with no valid city it is null.
CChiikiBuildingData* CShutsujinPlanner::FindWeakestCityOf(const CGameDataList& facilities)
{
    for (CGameDataList::Position pos = facilities.GetHeadPosition(); pos;)
        if (CCityData* city = Facility(CGameDataList::GetNext(pos))->GetOwningCity())
            city->SetWorkValue(0);
    CCityList cities;
    for (CGameDataList::Position pos = facilities.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = Facility(CGameDataList::GetNext(pos));
        CCityData* city = facility->GetOwningCity();
        if (!IsGameObjectValid(city))
            continue;
        city->SetWorkValue(city->GetWorkValue() + GetFacilityStrength(facility));
        if (!cities.Contains(city))
            cities.Add(city);
    }
    cities.SortByKey(KeyWorkValue, 1);
    return cities.IsEmpty() ? nullptr : Facility(cities.GetHead());
}

namespace {

// While a linked tool lets the computer gang up, a force without a policy
// target goes for the first near city of the player's that it may attack,
// that no large army threatens yet, and that borders its own facilities.
CChiikiBuildingData* ChooseGangUpTarget(CForceData* actor, const CCityList& cities)
{
    constexpr int kCrowdedThreat = 9;
    if (!GetHardRules().Option(hard::kComputerGangsUp) || CPolicyWord(actor->GetSpareWord()).GetPolicyKind() >= 2
        || actor->IsPlayerForce())
        return nullptr;
    // The first match wins, so the list's order decides between several cities: ChooseTarget puts
    // the neighbours first and the source city last.
    for (CGameDataList::Position pos = cities.GetHeadPosition(); pos;) {
        auto* city = static_cast<CCityData*>(CGameDataList::GetNext(pos));
        CForceData* owner = city->GetForce();
        if (IsGameObjectValid(owner) && owner->IsPlayerForce() && IsHostileForce(actor, owner)
            && CGeigekiPlanner::GetThreatLevel(city) < kCrowdedThreat && IsNextToForce(city, actor))
            return city;
    }
    return nullptr;
}

} // namespace

// Each search is a fallback for the one before it, and the first that finds something ends the
// choice. The source city is added to its own neighbours because facilities in its region can be
// in other hands.
CChiikiBuildingData* CShutsujinPlanner::ChooseTarget(CCityData* city)
{
    CCityList near;
    city->GetNeighbourCities(near);
    near.Add(city);
    if (CChiikiBuildingData* target = ChooseGangUpTarget(GetActor(), near))
        return target;
    if (CChiikiBuildingData* target = ChoosePolicyTarget(near))
        return target;
    if (CChiikiBuildingData* target = FindWeakestHostileCity(near))
        return target;
    if (CChiikiBuildingData* target = FindUnownedCity(near))
        return target;
    return FindWeakestFacility(near);
}

// Kind 3 names one facility and gives it back directly if it is hostile and lies in one of the
// cities. Kind 2 (a force) and kind 4 (an area) gather the hostile facilities that fit, and the
// weakest city among them is the answer. A missing force or area gathers nothing, so the result is
// null and ChooseTarget moves on to its next search.
CChiikiBuildingData* CShutsujinPlanner::ChoosePolicyTarget(const CCityList& cities)
{
    const CPolicyWord word(GetActor()->GetSpareWord());
    const int kind = word.GetPolicyKind();
    if (kind != 2 && kind != 3 && kind != 4)
        return nullptr;
    CForceData* force = kind == 2 ? word.GetTargetForce() : nullptr;
    CChiikiBuildingData* building = kind == 3 ? word.GetTargetFacility() : nullptr;
    CAreaData* area = kind == 4 ? word.GetTargetArea() : nullptr;
    CChiikiBuildingList collected;
    for (CGameDataList::Position pos = cities.GetHeadPosition(); pos;) {
        CCityData* city = static_cast<CCityData*>(CGameDataList::GetNext(pos));
        if (kind == 4 && (!area || city->GetArea() != area))
            continue;
        CChiikiBuildingList slots;
        city->GetAllFacilitySlots(slots);
        for (CGameDataList::Position at = slots.GetHeadPosition(); at;) {
            CChiikiBuildingData* slot = Facility(CGameDataList::GetNext(at));
            if (!IsHostileFacility(GetActor(), slot))
                continue;
            if (kind == 3 && slot == building)
                return slot;
            if ((kind == 2 && force && slot->GetForce() == force->GetForce()) || kind == 4)
                collected.Add(slot);
        }
    }
    return kind == 3 ? nullptr : WeakestCity(collected);
}

bool KeepsAsMeleeCandidate(const CForceData* actor, const CCityData* city)
{
    const CHardRules& rules = GetHardRules();
    const CForceData* owner = city->GetForce();
    if (!rules.IsActive() || !owner || owner->IsPlayerForce() || owner->IsSameMainForce(actor))
        return true;
    // At a friendship of 60 or more the city is dropped without a roll. Below that x grows as
    // friendship falls: a friendship of 40 gives 20.
    const int x = 60 - actor->GetFriendshipByIndex(owner->GetMainForceIndex());
    if (x <= 0)
        return false;
    const int v = rules.Number(hard::kMeleeChance, 0);
    // With x at 20, a coefficient of 5 gives 320 >> 5 = 10 and one of 6 gives 320 >> 4 = 20, so
    // each step up doubles the chance. The shift relies on a coefficient of at most 10. With the
    // coefficient at 0 the number of cities counts instead: an actor with eight cities gets 10 + 7
    // * 3 = 31.
    const int chance = v > 0 ? (x * 16) >> (10 - v) : x / 2 + 7 * std::max(actor->CountCities() - 5, 0);
    return kakuritsu(chance, 11, 1) != 0;
}

// The roll is made once per city, before its facilities are listed, so they stay or drop out
// together. An unowned city is skipped whole, along with any hostile facility in its region.
CChiikiBuildingData* CShutsujinPlanner::FindWeakestHostileCity(const CCityList& cities)
{
    CChiikiBuildingList collected;
    for (CGameDataList::Position pos = cities.GetHeadPosition(); pos;) {
        CCityData* city = static_cast<CCityData*>(CGameDataList::GetNext(pos));
        if (city->IsUnowned() || !KeepsAsMeleeCandidate(GetActor(), city))
            continue;
        CChiikiBuildingList slots;
        city->GetAllFacilitySlots(slots);
        for (CGameDataList::Position at = slots.GetHeadPosition(); at;)
            if (CChiikiBuildingData* slot = Facility(CGameDataList::GetNext(at)); IsHostileFacility(GetActor(), slot))
                collected.Add(slot);
    }
    return WeakestCity(collected);
}

CChiikiBuildingData* CShutsujinPlanner::FindUnownedCity(const CCityList& cities)
{
    for (CGameDataList::Position pos = cities.GetHeadPosition(); pos;)
        if (CChiikiBuildingData* city = Facility(CGameDataList::GetNext(pos)); city->IsUnowned())
            return city;
    return nullptr;
}

// Ranks every facility by itself and can return something other than a city, unlike the searches
// before it. Unowned facilities compete here with hostile ones.
CChiikiBuildingData* CShutsujinPlanner::FindWeakestFacility(const CCityList& cities)
{
    CChiikiBuildingList collected;
    for (CGameDataList::Position pos = cities.GetHeadPosition(); pos;) {
        CChiikiBuildingList working;
        static_cast<CCityData*>(CGameDataList::GetNext(pos))->GetFacilities(working);
        for (CGameDataList::Position at = working.GetHeadPosition(); at;) {
            CChiikiBuildingData* facility = Facility(CGameDataList::GetNext(at));
            if (IsHostileFacility(GetActor(), facility) || facility->IsUnowned()) {
                facility->SetWorkValue(GetFacilityStrength(facility));
                collected.Add(facility);
            }
        }
    }
    collected.SortByKey(KeyWorkValue, 1);
    return collected.IsEmpty() ? nullptr : Facility(collected.GetHead());
}

// Each candidate has to pass its own roll before the ranking, so the result is the one with the
// most troops among those that passed, not the strongest around. A facility of another computer
// force is considered from 50,000 troops and rolls with 40; the player's facilities have no such
// minimum.
CChiikiBuildingData* CShutsujinPlanner::ChooseTargetForMarkedForce(CCityData* city)
{
    CChiikiBuildingList candidates;
    ListFacilitiesAround(city, candidates);
    CChiikiBuildingList accepted;
    CForceData* main = GetActor()->GetMainForce();
    for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = Facility(CGameDataList::GetNext(pos));
        if (!IsOrdinaryFacility(facility) || facility->IsUnowned())
            continue;
        CForceData* owner = facility->GetForce();
        const bool player = owner && owner->IsPlayerForce();
        if (!player && facility->GetTroops() < kMarkedTargetTroops)
            continue;
        int chance = 40;
        if (player) {
            // The chance falls with the square of the friendship: 39 leaves 50 and gives 2500 /
            // 100 = 25, while 69 leaves 20 and gives 4. From 80 on the division rounds down to 0.
            // The lower bound of 0 matters because squaring a negative remainder would raise the
            // chance again.
            const int spare = std::max(0, 89 - main->GetFriendship(owner));
            chance = spare * spare / 100;
        }
        if (Chance(chance)) {
            facility->SetWorkValue(facility->GetTroops());
            accepted.Add(facility);
        }
    }
    accepted.SortByKey(KeyWorkValue, 0);
    return accepted.IsEmpty() ? nullptr : Facility(accepted.GetHead());
}

// --- the way to the target -------------------------------------------------------------

bool CShutsujinPlanner::IsWorkingAt(CUnitData* unit, const CChiikiBuildingData* facility)
{
    if (!IsFieldWorks(unit->GetOrderCode()))
        return false;
    if (unit->GetOrderObjectFacility() == facility)
        return true;
    CSquareData* square = unit->GetOrderObjectSquare();
    return square && square->GetChiikiBuilding() == facility;
}

bool CShutsujinPlanner::IsMarchingOn(CUnitData* unit, const CChiikiBuildingData* facility)
{
    if (IsFieldWorks(unit->GetOrderCode())
        || (unit->GetFlagWord() & (CUnitData::kFlagGarrison | CUnitData::kFlagAgent)))
        return false;
    return unit->GetOrderObjectFacility() == facility || unit->GetOrderSecondFacility() == facility;
}

// Walks the path square by square and can return a facility nearer than the one asked for.
// Buildings that are city facilities or belong to the launch facility's force do not stop the
// walk.
CChiikiBuildingData* CShutsujinPlanner::FindFirstHostileOnPath(CChiikiBuildingData* launch, CChiikiBuildingData* target)
{
    m_pathRegions.RemoveAll();
    if (!IsGameObjectValid(launch) || !IsGameObjectValid(target))
        return nullptr;
    // Gathered once before the walk, so the unit table is not scanned again for each building on
    // the way.
    const std::vector<CUnitData*> units = UnitsOf(GetActor());
    CSquareList path;
    SearchSquarePath(path, launch, SquareOf(target));
    for (CGameDataList::Position pos = path.GetHeadPosition(); pos;) {
        CSquareData* square = static_cast<CSquareData*>(CGameDataList::GetNext(pos));
        // The region is noted before the building is tested, so the square that ends the walk has
        // its region in the list too. Regions are kept once each in the order they are entered,
        // which lets TryDetour read the head as the start and the tail as the goal.
        if (CChiikiBuildingData* region = square->GetChiikiBuilding(); region && !m_pathRegions.Contains(region))
            m_pathRegions.Add(region);
        CChiikiBuildingData* building = square->GetBuildingAt();
        if (!building || building->IsCityFacility() || building->GetForce() == launch->GetForce())
            continue;
        // This comes before the hostility test: where an own unit is already at work, null makes
        // PrepareTry give up this source city rather than send an attack through the place.
        for (CUnitData* unit : units)
            if (IsWorkingAt(unit, building))
                return nullptr;
        if (IsHostileFacility(GetActor(), building))
            return building;
    }
    return target;
}

// Candidates come from three places: the facilities of the target's city, the neighbouring cities
// themselves, and the facilities next to the target that belong to one of those neighbours. The
// same facility can turn up more than once, so the loop below refuses one that is already chosen.
// The target needs a valid city, or there are no sources.
int CShutsujinPlanner::CollectSources(CChiikiBuildingData* target)
{
    m_chosen.RemoveAll();
    CCityData* home = target->GetOwningCity();
    if (!IsGameObjectValid(home))
        return 0;
    CCityList near;
    home->GetNeighbourCities(near);
    CChiikiBuildingList candidates;
    for (int id = 0; id < kFacilityIds; ++id)
        if (CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id); facility && facility->GetOwningCity() == home)
            candidates.Add(facility);
    candidates.AddFrom(near);
    CChiikiBuildingList around;
    ListAdjacentFacilities(around, target);
    for (CGameDataList::Position pos = around.GetHeadPosition(); pos;)
        if (CChiikiBuildingData* facility = Facility(CGameDataList::GetNext(pos)); near.Contains(facility->GetOwningCity()))
            candidates.Add(facility);
    for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos;) {
        CChiikiBuildingData* source = Facility(CGameDataList::GetNext(pos));
        if (!source->BelongsToCorps(GetActor()) || !IsReadySource(source) || m_chosen.Contains(source))
            continue;
        // A source without a valid city is passed on with the index -1, so a missing city is not
        // dereferenced.
        CCityData* sourceCity = source->IsCity() ? static_cast<CCityData*>(source) : source->GetOwningCity();
        if (!HardSourceWithinAttackDays(IsGameObjectValid(sourceCity) ? sourceCity->GetIndex() : -1, source->GetTroops(),
                GetTravelDays(source->GetMapPosition(), target->GetMapPosition())))
            continue;
        if (MarkPathTo(source, target, GetActor()))
            m_chosen.Add(source);
    }
    return m_chosen.GetCount();
}

// A true result lets PrepareTry skip PassesBalanceCheck. One unit attacking the launch facility is
// enough for false, even if friends are at the target, and the troops must then pass that check.
// Friendly units below 10,000 troops are ignored. Attackers of the actor's own main force count as
// well as those of partners.
bool CShutsujinPlanner::IsAlliedAttackUnderway(CChiikiBuildingData* target, CChiikiBuildingData* launch)
{
    std::vector<CUnitData*> onTarget;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsAttackingFacility(unit, launch))
            return false;
        if (IsAttackingFacility(unit, target))
            onTarget.push_back(unit);
    }
    CForceData* actor = GetActor();
    for (CUnitData* unit : onTarget) {
        CForceData* corps = unit->GetCorps();
        if (unit->GetTroops() < kAlliedAttackTroops || !IsGameObjectValid(corps))
            continue;
        const bool coalition = actor->IsInCoalition() && corps->IsInCoalition();
        const bool linked = IsGameObjectValid(corps->GetLinkedForce())
            && corps->GetLinkTargetId() == target->GetGarrison().GetTypedId();
        // Ganging up: any other side's attack on the player's city is a friend's.
        const bool gangingUp = GetHardRules().Option(hard::kComputerGangsUp) && target->IsCity()
            && IsGameObjectValid(target->GetForce()) && target->GetForce()->IsPlayerForce();
        if (coalition || linked || gangingUp || corps->GetMainForce() == actor->GetMainForce())
            return true;
    }
    return false;
}

// A target without a valid corps passes at once. Otherwise the troops left after each source's
// reserve must exceed the defence times a factor that depends on the actor. The comparison is
// strict: with 60,000 in the sources and 20,000 held back, 40,000 are available, and a defence of
// 32,000 at 125 percent comes to exactly 40,000 and fails.
bool CShutsujinPlanner::PassesBalanceCheck(CChiikiBuildingData* target, const CGameDataList& sources, int& enemyStrength)
{
    if (!IsGameObjectValid(target->GetCorps()))
        return true;
    CForceData* actor = GetActor();
    const bool shielded = IsShieldedForce(actor);
    long long sum = 0;
    long long reserves = 0;
    for (CGameDataList::Position pos = sources.GetHeadPosition(); pos;) {
        CChiikiBuildingData* source = Facility(CGameDataList::GetNext(pos));
        sum += source->GetTroops();
        long long attackers = 0;
        for (int i = 0; i < kUnitCount; ++i)
            if (CUnitData* unit = GetUnitByIndex(i); IsAttackingFacility(unit, source))
                attackers += unit->GetTroops();
        // A city keeps at least 10,000, and any source keeps two thirds of the troops attacking
        // it: against 21,000 attackers a city holds back 14,000, against 9,000 it still holds back
        // 10,000.
        long long reserve = std::max<long long>(source->IsCity() ? 10000 : 0, 2 * attackers / 3);
        if (shielded && IsCityOrGate(source)) {
            CChiikiBuildingList nearby;
            if (CCityData* home = source->GetOwningCity())
                ListFacilitiesAround(home, nearby);
            int strongest = 0;
            for (CGameDataList::Position at = nearby.GetHeadPosition(); at;) {
                CChiikiBuildingData* other = Facility(CGameDataList::GetNext(at));
                // The target is left out because it is the one being attacked; the reserve is
                // meant for the other hostile facilities nearby. Half of the strongest one's
                // troops is kept: next to 50,000 a shielded actor's city holds back 25,000.
                if (other != target && IsHostileFacility(actor, other))
                    strongest = std::max(strongest, other->GetTroops());
            }
            enemyStrength = strongest;
            reserve = std::max<long long>(reserve, strongest / 2);
        }
        reserves += reserve;
    }
    const long long available = sum - reserves;
    const long long defence = GetFacilityStrength(target);
    CPersonData* ruler = GetActorRuler();
    CForceData* main = actor->GetMainForce();
    // The order of these cases matters, as the first that fits decides. Against a defence of
    // 32,000 a coalition partner whose link names the target needs more than 24,000, the ruler
    // numbered 3 more than 32,000, a shielded actor more than 48,000 and the rest more than
    // 40,000.
    if (main->IsInCoalition() && main->GetLinkTargetId() == target->GetTypedId())
        return defence * 75 / 100 < available;
    if (ruler && ruler->GetPersonNumber() == kEvenOddsRuler)
        return defence * 100 / 100 < available;
    if (shielded)
        return defence * 150 / 100 < available;
    if (defence * 125 / 100 < available)
        return true;
    // A last roll for restrained forces that failed the usual test. It looks at the full sum
    // without the reserves, so 70,000 in the sources is enough to roll; a ruler with ambition 60
    // rolls with 65.
    return IsRestrainedForce(actor) && sum >= kRestrainedTroops && ruler && Chance(ruler->GetAmbition() + 5);
}

// Reads the regions left by the latest FindFirstHostileOnPath. For the regions A, B, C, D the
// start is A, the goal is D and the site is C, while B and C stay in the list. At least three
// regions are needed, or nothing lies between start and goal.
CChiikiBuildingData* CShutsujinPlanner::TryDetour()
{
    if (m_pathRegions.GetCount() <= 2)
        return nullptr;
    CChiikiBuildingList rest;
    rest.CopyFrom(m_pathRegions);
    CChiikiBuildingData* start = Facility(rest.RemoveHead());
    CChiikiBuildingData* target = Facility(rest.RemoveTail());
    CChiikiBuildingData* site = Facility(rest.GetTail());
    if (!start->IsCity() || !site->IsVacant() || site->IsUnderConstruction())
        return nullptr;
    CForceData* actor = GetActor();
    for (CUnitData* unit : UnitsOf(actor))
        if (IsMarchingOn(unit, target))
            return nullptr;
    // Units of every force are looked at here, unlike in the loop above, so field works by anybody
    // on the site rule it out.
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit) || !IsFieldWorks(unit->GetOrderCode()))
            continue;
        CSquareData* square = unit->GetOrderObjectSquare();
        if (square && square->GetChiikiBuilding() == site)
            return nullptr;
    }
    // An own garrison or building work anywhere between the two ends already gives a foothold on
    // the way, so no second one is started.
    for (CGameDataList::Position pos = rest.GetHeadPosition(); pos;) {
        CChiikiBuildingData* region = Facility(CGameDataList::GetNext(pos));
        if (region->IsOwnedByForce(actor) && (region->IsGarrisonFacility() || region->IsUnderConstruction()))
            return nullptr;
    }
    // With at least twice the goal's troops the attack goes ahead directly: 60,000 against 30,000
    // needs no building first, 50,000 against 30,000 may still get one.
    if (start->GetTroops() / 2 >= target->GetTroops())
        return nullptr;
    // The longer the way, the likelier the detour: one region in between gives 25, two give 50,
    // and four or more reach 100.
    return Chance(25 * rest.GetCount()) ? site : nullptr;
}

// --- one try -------------------------------------------------------------------------------

bool CShutsujinPlanner::PrepareTry()
{
    // Sources are left from the last plan, so it goes on unchanged and CreateExecutor sends the
    // next one. Choosing again here would drop units that were already counted in the balance.
    if (!m_chosen.IsEmpty() && IsGameObjectValid(m_target))
        return true;
    m_chosen.RemoveAll();
    m_target = nullptr;
    while (!m_sourceCities.IsEmpty()) {
        // The city leaves the queue before it is judged, so each is tried once whatever the
        // outcome, and the loop must end.
        CCityData* city = static_cast<CCityData*>(m_sourceCities.RemoveHead());
        CChiikiBuildingData* candidate
            = city->IsForceMarked() ? ChooseTargetForMarkedForce(city) : ChooseTarget(city);
        if (!candidate)
            continue;
        // The launch facility is the actor's strongest in this city; on equal troops the lower map
        // id stays. It serves as the start of the path and need not be ready to send, as
        // CollectSources picks the sending facilities separately.
        CChiikiBuildingData* launch = nullptr;
        for (int id = 0; id < kFacilityIds; ++id) {
            CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
            if (facility && facility->GetOwningCity() == city && facility->BelongsToCorps(GetActor())
                && (!launch || facility->GetTroops() > launch->GetTroops()))
                launch = facility;
        }
        if (!launch)
            continue;
        m_target = FindFirstHostileOnPath(launch, candidate);
        if (!m_target || m_target == city || CollectSources(m_target) == 0)
            continue;
        int enemy = 0;
        // If an allied attack is under way the balance is not computed, and the enemy strength
        // recorded below stays 0.
        if (!IsAlliedAttackUnderway(m_target, launch) && !PassesBalanceCheck(m_target, m_chosen, enemy))
            continue;
        SetEnemyStrength(enemy);
        // The detour replaces the target and all collected sources: the launch facility alone goes
        // to the site. The balance was weighed for the hostile target, so this must come after it.
        if (CChiikiBuildingData* site = TryDetour()) {
            m_chosen.RemoveAll();
            m_chosen.Add(launch);
            m_target = site;
        }
        CDeployPlan plan;
        ResetReserves();
        if (TryAssignActors(plan, m_chosen, m_target, 0, kMostUnits)) {
            // The sources that the assignment settled on replace the collected ones. The count is
            // stored apart because CreateExecutor shortens the list with each unit, while
            // TakeBarbarianFormation needs the size of the whole group.
            m_chosen.CopyFrom(plan.sources);
            m_groupSize = m_chosen.GetCount();
            return true;
        }
    }
    // A rejected city can leave a target and sources behind. Both are cleared so that HasTriesLeft
    // does not take them for a pending plan.
    m_chosen.RemoveAll();
    m_target = nullptr;
    return false;
}

bool CShutsujinPlanner::SelectActors(CGameDataList& out, CGameDataList& candidates, CGameData* target, DWORD)
{
    return AllocateSources(out, candidates, target);
}

// Needs the formation that AssignFormations has set, so it has to run after it. If the new index
// is the old one or has no valid record, the plan stays as it was.
void CShutsujinPlanner::TakeBarbarianFormation(CDeployPlan& plan)
{
    const CForceData* facing = m_target->GetForce();
    if (m_groupSize < 2 || !plan.decided.formation || !IsGameObjectValid(facing) || !facing->IsPlayerForce())
        return;
    const int before = plan.decided.formation->GetIndex();
    // Which of the two barbarian formations a unit takes is a fixed bit of
    // the unit, pseudo-random across units but the same on every run and
    // after a load: the parity of its leader's record index (the unit
    // record itself is only taken when the executor forms it).
    const CPersonData* leader = plan.GetLeader();
    const bool alternate = leader && (leader->GetIndex() & 1) != 0;
    const int after = HardBarbarianFormation(before, alternate);
    if (after == before || !IsGameObjectValid(GetJinkeiByIndex(after)))
        return;
    plan.decided.formation = GetJinkeiByIndex(after);
    // The members were placed for the former formation, so they are placed again once it changes.
    PlaceMembersByLeaderWar(plan.decided);
}

// The source is taken off the list before anything can fail, so one that cannot form a unit is not
// tried again. The officers come first, since the field policies and the choice of a building read
// them from the plan.
CTask* CShutsujinPlanner::CreateExecutor()
{
    CDeployPlan plan;
    CChiikiBuildingData* source = Facility(m_chosen.RemoveHead());
    if (!source || !IsGameObjectValid(m_target))
        return nullptr;
    if (m_target->IsVacant()) {
        plan.kind = CDeployPlan::kConstruction;
        // One unit builds; the other sources stay at home.
        m_chosen.RemoveAll();
    } else {
        plan.kind = m_target->IsUnowned() ? CDeployPlan::kOccupation : CDeployPlan::kSortie;
    }
    if (!ChooseOfficers(plan, source))
        return nullptr;
    AssignHeihou(plan, source, m_target);
    AssignFormations(plan, GetActor()->GetFunds(), source, m_target);
    TakeBarbarianFormation(plan);
    SetFieldPolicies(plan);
    plan.SetTarget(m_target);
    // Copies what SetTarget has just stored, so the two lines cannot change places. The
    // construction executor is handed the decided part alone.
    plan.decided.target = plan.target;
    if (plan.kind != CDeployPlan::kConstruction)
        return CreateSortieExecutor(plan);
    // A local copy of the funds: ChooseBuildingKind lowers it by the cost, and the force's own
    // funds are not changed here.
    int budget = GetActor()->GetFunds();
    if (!ChooseBuildSquare(plan, source, m_target) || !ChooseBuildingKind(plan, budget, plan.decided.site))
        return nullptr;
    return CreateConstructionExecutor(plan);
}

// Puts a ready plan in place from outside. With a valid target and at least one source, PrepareTry
// accepts it as pending and skips its own search. The group size is set too, as the formation
// choice depends on it.
void CShutsujinPlanner::SetPlanTarget(CChiikiBuildingData* target, const CGameDataList& sources)
{
    m_target = target;
    m_chosen.CopyFrom(sources);
    m_groupSize = m_chosen.GetCount();
}

bool CShutsujinPlanner::HasTriesLeft()
{
    // The second half mirrors the test at the top of PrepareTry: a plan with sources left counts
    // even when the queue of cities is empty.
    return CPlanner::HasTriesLeft()
        && (!m_sourceCities.IsEmpty() || (!m_chosen.IsEmpty() && IsGameObjectValid(m_target)));
}

CJinkeiData* CShutsujinPlanner::ChooseFormation(CGameDataList& candidates, bool)
{
    return GetHighestValueFormation(candidates);
}

// --- the unit --------------------------------------------------------------------------------

bool CShutsujinPlanner::ChooseOfficers(CDeployPlan& plan, CChiikiBuildingData* source)
{
    // Scores an officer by closeness to the leader: a distance of 0 gives 100, a distance of 30
    // gives 70.
    return ChooseUnitOfficers(
        plan, source, [](CPersonData* person, CPersonData* leader) { return 100 - person->GetCompatibilityDistance(leader); });
}

// A leader of a marked force attacks on approach, pursues and may not retreat; with any other
// leader, or none, all three are the other way round. The leader must have been chosen before.
void CShutsujinPlanner::SetFieldPolicies(CDeployPlan& plan)
{
    CPersonData* leader = plan.GetLeader();
    const bool marked = leader && leader->GetForce() && leader->GetForce()->IsForceMarked();
    plan.decided.attackOnApproach = marked ? TRUE : FALSE;
    plan.decided.retreatAllowed = marked ? FALSE : TRUE;
    plan.decided.pursuitAllowed = marked ? TRUE : FALSE;
    plan.decided.fieldOrderKind = TRUE;
}

// Picks the square with the smallest summed path from the source and from the site: 300 + 500
// gives the key 39,200 and beats 400 + 700 with 38,900. On equal keys the earlier square stays.
// False means that the site has no marked squares.
bool CShutsujinPlanner::ChooseBuildSquare(CDeployPlan& plan, CChiikiBuildingData* source, CChiikiBuildingData* target)
{
    CSquareList& site = target->GetRegionMarkSquares();
    CSquareData* best = nullptr;
    int bestKey = 0;
    for (CGameDataList::Position pos = site.GetHeadPosition(); pos;) {
        CSquareData* square = static_cast<CSquareData*>(CGameDataList::GetNext(pos));
        CSquareList fromSource;
        CSquareList fromTarget;
        const int a = SearchSquarePath(fromSource, source, square);
        const int b = SearchSquarePath(fromTarget, target, square);
        const int key = std::max(40000 - (a + b), 0);
        // The test for no square yet lets the first one in even with a key of 0, which sums of
        // 40,000 and more get.
        if (!best || key > bestKey) {
            best = square;
            bestKey = key;
        }
    }
    plan.decided.site = best;
    return best != nullptr;
}

bool CShutsujinPlanner::ChooseBuildingKind(CDeployPlan& plan, int& budget, CSquareData* square)
{
    CFixedBuildingList buildable;
    if (buildable.FillBuildable(&plan.decided.officers, budget) == 0)
        return false;
    CFixedBuildingList candidates;
    auto keep = [&](std::initializer_list<int> kinds) {
        for (int kind : kinds)
            if (CFixedBuildingData* record = GetFixedBuildingByIndex(kind); buildable.Contains(record))
                candidates.Add(record);
    };
    // The directional kinds are a chance for restrained forces on a marked square. A square with
    // both marks takes the east-west set, as that is tested first. If none of the set can be
    // built, the list stays empty and the ordinary kinds below step in.
    if (IsRestrainedForce(GetActor()) && Chance(33) && square) {
        if (square->GetFlags() & kSquareEastWest)
            keep({11, 13, 15, 16});
        else if (square->GetFlags() & kSquareNorthSouth)
            keep({10, 12, 14, 16});
    }
    if (candidates.IsEmpty())
        keep({6, 7, 8, 9});
    if (candidates.IsEmpty())
        return false;
    const CGameDataList& officers = plan.decided.officers;
    // The sort direction turns at a budget of 5,000, and it decides which kinds survive the cut to
    // three. With all four ordinary kinds available one drops out, and the pick among the rest is
    // random.
    SortByWorkValue(
        candidates, [&officers](CGameData* k) { return GetConstructionCost(officers, k->GetIndex()); },
        budget <= 5000 ? 1 : 0);
    candidates.TruncateTo(3);
    CGameData* kind = candidates.GetRandom();
    plan.decided.buildingKind = kind->GetIndex();
    // Lowers the caller's budget by the cost of the chosen kind and stops at 0.
    budget = std::max(budget - GetConstructionCost(officers, kind->GetIndex()), 0);
    return true;
}

CTask* CShutsujinPlanner::CreateConstructionExecutor(CDeployPlan& plan)
{
    return GetPlannerExecutors().CreatePlanExecutor(this, 10, GetActorLeader(), plan.decided);
}
