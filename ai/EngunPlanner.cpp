/*
 * Picks which facilities of a linked force send units against the link facility, then builds one
 * sortie per source. Start fixes the target in m_target. PrepareTry gathers possible sources, lets
 * the shared allocation choose among them and keeps the result in m_chosen; each CreateExecutor
 * call then takes one source off that list and plans its unit afresh. Start has to succeed first,
 * since CollectSources uses the target without checking it.
 */
#include "ai/EngunPlanner.h"

#include "ai/ShutsujinPlanner.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kSourceTroops = 10000;
constexpr int kSourceMorale = 70;

CChiikiBuildingData* Facility(CGameData* record)
{
    return static_cast<CChiikiBuildingData*>(record);
}

// A unit of the force, neither an agent nor dormant, whose order names the
// facility (its second id when set, else its object id).
bool IsForceMarchingOn(const CForceData* force, const CChiikiBuildingData* target)
{
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        // The comparison is with the main force, so it makes no difference which facility of that
        // force the unit set out from.
        if (!IsGameObjectValid(unit) || (unit->GetFlagWord() & CUnitData::kFlagAgent)
            || unit->GetForce() != force->GetMainForce())
            continue;
        const DWORD second = unit->GetOrderSecondId();
        const DWORD named = IsNoTypedGameDataId(second) ? unit->GetOrderObjectId() : second;
        if (GetRegionalBuildingByTypedId(named) == target)
            return true;
    }
    return false;
}

} // namespace

CEngunPlanner::CEngunPlanner(CTask* parent, CForceData* actor)
    : CDeployPlanner(parent, kCommandType, actor)
{
}

int CEngunPlanner::Start()
{
    if (!CPlanner::CanRun())
        return 0;
    CForceData* main = GetActor()->GetMainForce();
    if (!IsGameObjectValid(main->GetLinkedForce()))
        return 0;
    CChiikiBuildingData* target = main->GetLinkFacility();
    if (!IsGameObjectValid(target))
        return 0;
    CForceData* owner = target->GetForce();
    if (IsGameObjectValid(owner) && !IsHostileForce(GetActor(), owner))
        return 0;
    m_target = target;
    return 1;
}

int CEngunPlanner::CollectSources(CGameDataList& out)
{
    // Cleared before anything else, so an early return of 0 leaves the caller an empty list; finds
    // are gathered apart and copied over only at the end.
    out.RemoveAll();
    CCityData* home = m_target->GetOwningCity();
    if (!IsGameObjectValid(home))
        return 0;
    CCityList near;
    home->GetNeighbourCities(near);
    CChiikiBuildingList own;
    GetOwnFacilities(own);
    CChiikiBuildingList collected;
    for (CGameDataList::Position pos = own.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = Facility(CGameDataList::GetNext(pos));
        CCityData* city = facility->GetOwningCity();
        if (facility->GetTroops() < kSourceTroops || facility->GetGarrison().GetMemberCount() < 1
            || facility->GetMorale() < kSourceMorale || (city != home && !near.Contains(city)))
            continue;
        // Someone of the force is on the way already: no more this turn. A
        // city target is tested by the unit's force as a building is.
        if (IsForceMarchingOn(facility->GetForce(), m_target))
            return 0;
        // The walk has a side effect too: it marks water and city facilities on the source's way
        // in the tables of the deploy base.
        if (MarkPathTo(facility, m_target, facility->GetCorps()))
            collected.Add(facility);
    }
    SortByWorkValue(collected, [](CGameData* f) { return Facility(f)->GetTroops(); }, 0);
    out.CopyFrom(collected);
    return out.GetCount();
}

bool CEngunPlanner::PrepareTry()
{
    // Sources left over from an earlier try are used up before a new search is made.
    if (!m_chosen.IsEmpty() && IsGameObjectValid(m_target))
        return true;
    if (!IsGameObjectValid(m_target))
        return false;
    CChiikiBuildingList sources;
    if (CollectSources(sources) == 0)
        return false;
    CDeployPlan plan;
    // A reserve counts as unknown only at -1, while the table starts out filled with zeros, so the
    // reset has to come before the allocation asks what a facility keeps back.
    ResetReserves();
    if (!TryAssignActors(plan, sources, m_target, 0, kMostUnits))
        return false;
    // Only the sources outlive this plan; officers, tactics and formations are chosen in
    // CreateExecutor, one source at a time.
    m_chosen.CopyFrom(plan.sources);
    return true;
}

bool CEngunPlanner::SelectActors(CGameDataList& out, CGameDataList& candidates, CGameData* target, DWORD)
{
    return AllocateSources(out, candidates, target);
}

CJinkeiData* CEngunPlanner::ChooseFormation(CGameDataList& candidates, bool)
{
    return GetHighestValueFormation(candidates);
}

bool CEngunPlanner::ChooseOfficers(CDeployPlan& plan, CChiikiBuildingData* source)
{
    // The sum is used as a percentage: leadership 30 and war 25 give a companion a 55 percent
    // chance to join. The leader's own values play no part in it.
    return ChooseUnitOfficers(plan, source, [](CPersonData* person, CPersonData*) {
        return person->GetAbility(kAbilityLeadership) + person->GetAbility(kAbilityWar);
    });
}

CTask* CEngunPlanner::CreateExecutor()
{
    // The source leaves the list before any check, so one that proves invalid or cannot raise a
    // unit uses up its place and is not tried again from this list.
    CChiikiBuildingData* source = Facility(m_chosen.IsEmpty() ? nullptr : m_chosen.RemoveHead());
    if (!IsGameObjectValid(source) || !IsGameObjectValid(m_target))
        return nullptr;
    CDeployPlan plan;
    if (!ChooseOfficers(plan, source))
        return nullptr;
    AssignHeihou(plan, source, m_target);
    AssignFormations(plan, GetActor()->GetFunds(), source, m_target);
    CShutsujinPlanner::SetFieldPolicies(plan);
    // SetTarget keeps the object only when it is a valid map object, so the decided target is
    // copied from the plan afterwards and not taken from m_target.
    plan.SetTarget(m_target);
    plan.decided.target = plan.target;
    return CreateSortieExecutor(plan);
}

bool CEngunPlanner::HasTriesLeft()
{
    return CPlanner::HasTriesLeft() && !m_chosen.IsEmpty() && IsGameObjectValid(m_target);
}
