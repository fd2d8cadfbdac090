/*
 * Moves troops from facilities in the rear to facilities at the front, one pair for each try.
 * Start computes m_balances, the troops above each facility's need, and splits the facilities into
 * sources and targets. PrepareTry narrows both lists and stores a pair in m_decision;
 * CreateExecutor adds an escort and turns the pair into a task. The order matters: PrepareTry
 * reads the balances, and CreateExecutor returns null without a valid pair. Chosen facilities
 * leave their lists, so HasTriesLeft turns false once either is used up.
 */
#include "ai/YusouPlanner.h"

#include <algorithm>
#include <iterator>

#include "ai/PlannerExecutors.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/PolicyWord.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kOrderTransport = 51;
constexpr int kLeastMorale = 70;
constexpr int kLeastCityBalance = 10000;
constexpr int kEscortPosition = 4;

CChiikiBuildingData* Facility(CGameData* record)
{
    return static_cast<CChiikiBuildingData*>(record);
}

// A negative index means the facility has no slot in m_balances; callers must test for it before
// they use it.
int MapIndex(const CGameData* facility)
{
    return GetDeployFacilityIndex(facility);
}

CChiikiBuildingData* OrderFacility(const CUnitData* unit)
{
    // The second facility of the order takes precedence when it is valid; otherwise the order's
    // object is used.
    CChiikiBuildingData* second = unit->GetOrderSecondFacility();
    return IsGameObjectValid(second) ? second : unit->GetOrderObjectFacility();
}

// The facility's city and that city's fixed neighbours, the city first.
void ListCityAndNeighbours(CCityList& out, CChiikiBuildingData* facility)
{
    // The list is emptied first, so a facility without a valid city yields an empty list and not
    // the caller's old entries.
    out.RemoveAll();
    CCityData* city = facility->GetOwningCity();
    if (!IsGameObjectValid(city))
        return;
    out.Add(city);
    CCityList near;
    city->GetNeighbourCities(near);
    out.AddFrom(near);
}

// Some working facility around is another side's: not vacant, not the
// actor's, and not of a marked force.
bool FacesAnotherSide(CChiikiBuildingData* facility, const CForceData* actor)
{
    CCityList cities;
    ListCityAndNeighbours(cities, facility);
    for (CGameDataList::Position c = cities.GetHeadPosition(); c;) {
        CChiikiBuildingList facilities;
        static_cast<CCityData*>(CGameDataList::GetNext(c))->GetFacilities(facilities);
        for (CGameDataList::Position f = facilities.GetHeadPosition(); f;) {
            CChiikiBuildingData* other = Facility(CGameDataList::GetNext(f));
            CForceData* owner = other->GetForce();
            // Without a valid owner the mark is false, so a facility that is not vacant but has no
            // valid owner still counts as another side's.
            const bool marked = IsGameObjectValid(owner) && owner->IsForceMarked();
            if (!marked && !other->IsVacant() && !other->IsOwnedByForce(actor))
                return true;
        }
    }
    return false;
}

} // namespace

void CYusouDecision::AddActor(CGameData* actor)
{
    auto* facility = DowncastGameObject<CChiikiBuildingData>(actor);
    // An invalid facility is stored as null, which CreateExecutor later takes as no decision.
    source = IsGameObjectValid(facility) ? facility : nullptr;
}

void CYusouDecision::SetTarget(CGameData* object)
{
    auto* facility = DowncastGameObject<CChiikiBuildingData>(object);
    target = IsGameObjectValid(facility) ? facility : nullptr;
}

CYusouPlanner::CYusouPlanner(CTask* parent, CForceData* actor)
    : CDeployPlanner(parent, kCommandType, actor)
{
}

int CYusouPlanner::GetBalance(const CChiikiBuildingData* facility) const
{
    const int i = MapIndex(facility);
    // A facility without a slot reads as 0, the same as one that is exactly balanced.
    return i >= 0 ? m_balances[i] : 0;
}

void CYusouPlanner::AddBalance(const CChiikiBuildingData* facility, int amount)
{
    if (const int i = MapIndex(facility); i >= 0)
        m_balances[i] += amount;
}

// Works in two passes: units add what they will bring, then facilities add their own troops less
// their need. The second pass must come last, because it also clears what units added to
// facilities that are not the force's.
void CYusouPlanner::ComputeBalances()
{
    std::fill(std::begin(m_balances), std::end(m_balances), 0);
    CForceData* force = GetActor()->GetMainForce();
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        const int code = IsGameObjectValid(unit) ? unit->GetOrderCode() : -1;
        // A garrison's troops are its facility's, counted once below.
        if (!IsGameObjectValid(unit) || unit->GetForce() != force || unit->IsAgent() || unit->IsGarrison()
            || (code >= 40 && code <= 43))
            continue;
        // With 3000 troops and 1000 wounded, a transport adds 4000 to the facility it is bound
        // for, while another unit adds 2000 to the one whose area it stands in.
        const int carried = unit->GetTroops() + unit->GetWounded();
        if (code == kOrderTransport)
            AddBalance(OrderFacility(unit), carried);
        else
            AddBalance(unit->GetLocalChiikiBuilding(), carried / 2);
    }
    for (MapObjectId id = 0; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        const int i = MapIndex(facility);
        if (i < 0)
            continue;
        // Wounded count by half: 12000 troops, 1000 wounded and a need of 8000 add 4500 to what
        // the units gave.
        if (IsOrdinaryFacility(facility) && facility->IsOwnedByForce(force))
            m_balances[i] += facility->GetTroops() + facility->GetWounded() / 2
                - CPolicyWord(facility->GetSpareWord()).GetTroopsNeeded();
        else
            m_balances[i] = 0;
    }
}

int CYusouPlanner::Start()
{
    // A linked tool may keep the player's delegated corps from transporting.
    if (!CPlanner::CanRun() || !MayDelegatedCorpsServe(GetActor()))
        return 0;
    ComputeBalances();
    m_sources.RemoveAll();
    m_targets.RemoveAll();
    CForceData* actor = GetActor();
    for (MapObjectId id = 0; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (!IsGameObjectValid(facility) || GetBalance(facility) <= 0)
            continue;
        // Each facility goes to one list only, so none can be paired with itself. Both conditions
        // must hold for a target; a frontier facility with no other side around it becomes a
        // source.
        if (FacesAnotherSide(facility, actor) && IsFrontierFacilityOf2(actor, facility))
            m_targets.Add(facility);
        else
            m_sources.Add(facility);
    }
    return !m_sources.IsEmpty() && !m_targets.IsEmpty() ? 1 : 0;
}

bool CYusouPlanner::HasTriesLeft()
{
    return CPlanner::HasTriesLeft() && !m_sources.IsEmpty() && !m_targets.IsEmpty();
}

bool CYusouPlanner::IsPathBlocked(CChiikiBuildingData* source, CChiikiBuildingData* target)
{
    CSquareList path;
    SearchSquarePath(path, source, GetSquareAtPoint(target->GetSquarePosition()));
    for (CGameDataList::Position at = path.GetHeadPosition(); at;) {
        CSquareData* square = static_cast<CSquareData*>(CGameDataList::GetNext(at));
        CChiikiBuildingData* region = square->GetChiikiBuilding();
        CChiikiBuildingData* inside = square->GetBuildingAt();
        // Two things block the way: a region held by a hostile facility, whoever owns the building
        // on the square, and a city facility on the square itself, even a friendly one.
        if ((region && IsHostileFacility(source->GetForce(), region)) || (inside && inside->IsCityFacility()))
            return true;
    }
    return false;
}

bool CYusouPlanner::PrepareTry()
{
    auto balance = [this](CGameData* f) { return GetBalance(Facility(f)); };
    CChiikiBuildingList targets;
    for (CGameDataList::Position pos = m_targets.GetHeadPosition(); pos;) {
        CChiikiBuildingData* target = Facility(CGameDataList::GetNext(pos));
        // A city may receive troops without a garrison; other facilities need members there.
        if (IsOrdinaryFacility(target) && (target->IsCity() || target->GetGarrison().HasMembers()))
            targets.Add(target);
    }
    // Targets run from the lowest balance up and sources from the highest down, so the greatest
    // surplus is offered first to the place with the least.
    SortByWorkValue(targets, balance, 1);
    if (targets.IsEmpty())
        return false;
    CChiikiBuildingList own;
    GetOwnFacilities(own, &m_sources);
    CChiikiBuildingList sources;
    for (CGameDataList::Position pos = own.GetHeadPosition(); pos;) {
        CChiikiBuildingData* source = Facility(CGameDataList::GetNext(pos));
        const int left = GetBalance(source);
        // A city must have 10000 to spare, so 9999 keeps it out, while another facility may send
        // from a surplus of 1.
        if (source->GetGarrison().HasMembers() && source->GetMorale() >= kLeastMorale
            && left >= (source->IsCity() ? kLeastCityBalance : 1))
            sources.Add(source);
    }
    SortByWorkValue(sources, balance, 0);
    if (sources.IsEmpty())
        return false;
    // The narrowed lists replace the members for good: a facility dropped here is not looked at
    // again until Start rebuilds the lists.
    m_targets.CopyFrom(targets);
    m_sources.CopyFrom(sources);
    // The old pair is cleared first, so a failed search leaves no source or target behind for
    // CreateExecutor.
    m_decision = CYusouDecision();
    for (CGameDataList::Position pos = m_sources.GetHeadPosition(); pos;) {
        CChiikiBuildingData* source = Facility(CGameDataList::GetNext(pos));
        CCityList near;
        ListCityAndNeighbours(near, source);
        // A source tries the targets in its own and neighbouring cities first, then all of them,
        // before the next source gets its turn. A near target thus wins over a needier one far
        // away.
        for (bool nearOnly : {true, false}) {
            for (CGameDataList::Position t = m_targets.GetHeadPosition(); t;) {
                CChiikiBuildingData* target = Facility(CGameDataList::GetNext(t));
                if ((nearOnly && !near.Contains(target->GetOwningCity())) || IsPathBlocked(source, target))
                    continue;
                // Removing entries during the walk is harmless because the function returns before
                // either position is used again.
                m_sources.Remove(source);
                m_targets.Remove(target);
                m_decision.AddActor(source);
                m_decision.SetTarget(target);
                return true;
            }
        }
    }
    return false;
}

bool CYusouPlanner::ChooseEscort(CYusouDecision& decision)
{
    decision.decided.Reset(true);
    CPersonList available;
    int count = 0;
    GetAvailableOfficersAt(available, count, decision.source);
    if (available.IsEmpty())
        return false;
    // Ascending order puts the lowest ability sum at the head, so the abler officers stay at the
    // source.
    SortByWorkValue(available, [](CGameData* p) { return static_cast<CPersonData*>(p)->GetAbilitySum(); }, 1);
    // A source with 14000 troops sends 10000 and one with 6000 sends them all. The limit is its
    // troops, not its balance.
    const int troops = std::min(kMostTroops, decision.source->GetTroops());
    if (troops <= 0)
        return false;
    auto* escort = static_cast<CPersonData*>(available.GetHead());
    decision.decided.officers.Add(escort);
    decision.decided.SetOfficerPosition(escort, kEscortPosition);
    decision.decided.troops = troops;
    return true;
}

CTask* CYusouPlanner::CreateExecutor()
{
    CChiikiBuildingData* source = m_decision.source;
    CChiikiBuildingData* target = m_decision.target;
    if (!IsGameObjectValid(source) || !IsGameObjectValid(target))
        return nullptr;
    if (!ChooseEscort(m_decision)) {
        m_sources.Remove(source);
        return nullptr;
    }
    CHoushinKetteiData& decided = m_decision.decided;
    // Set only now, because ChooseEscort resets the whole plan before filling it.
    decided.target = target;
    // The balances shift when the order is given, not when the troops arrive: sending 10000 turns
    // 15000 and 2000 into 5000 and 12000.
    AddBalance(source, -decided.troops);
    AddBalance(target, decided.troops);
    // Equality means nobody stays behind, which the cap allows only up to 10000 troops. A city
    // takes the transport executor even then.
    if (!source->IsCity() && decided.troops == source->GetTroops())
        return CreateQuickReinforcement(decided);
    return GetPlannerExecutors().CreatePlanExecutor(this, kCommandType, GetActorLeader(), decided);
}
