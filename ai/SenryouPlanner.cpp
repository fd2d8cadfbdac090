/*
 * Plans sorties from strong facilities against unowned ones on the force's border. Start gathers
 * and sorts both lists; PrepareTry checks the sources again and fills m_plan with one target and
 * the sources to use against it. CreateExecutor then takes one source out of m_plan at each call,
 * so PrepareTry must come first and one plan can feed several sorties.
 */
#include "ai/SenryouPlanner.h"

#include <algorithm>

#include "platform/dovaded/Dovaded.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/search/ForceFrontier.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kSourceMorale = 90;
constexpr int kMostMembers = 3; // a source has more
constexpr int kMostUnits = 5;
constexpr int kMostPersons = 5;
constexpr int kLandFormation = 6;
constexpr int kWaterValueParam = 7;

CChiikiBuildingData* Facility(CGameData* record)
{
    return static_cast<CChiikiBuildingData*>(record);
}

} // namespace

CSenryouPlanner::CSenryouPlanner(CTask* parent, CForceData* actor)
    : CDeployPlanner(parent, kCommandType, actor)
{
}

bool CSenryouPlanner::IsStrongSource(CChiikiBuildingData* facility)
{
    // The member count must exceed three, so a garrison of exactly three fails and four passes.
    return IsGameObjectValid(facility) && facility->GetTroops() >= kSourceTroops
        && facility->GetGarrison().GetMemberCount() > kMostMembers && facility->GetMorale() >= kSourceMorale;
}

int CSenryouPlanner::Start()
{
    if (!CPlanner::CanRun())
        return 0;
    CPersonData* ruler = GetActorRuler();
    // Ambition 30 gives a chance of 70, and from 45 upwards the value is 100 or more.
    if (!ruler || !Chance(2 * ruler->GetAmbition() + 10))
        return 0;
    // A force whose policy already aims at another force does not occupy empty land.
    if (GetPolicyTargetForce())
        return 0;
    CForceData* actor = GetActor();
    CForceFrontier frontier;
    m_targets.RemoveAll();
    for (int id = 0; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        // An unowned facility is on the force's border when it lies next to
        // one of the force's own.
        if (IsOrdinaryFacility(facility) && facility->IsUnowned() && !facility->IsOwnedByForce(actor)
            && frontier.IsBorderBuilding(actor, facility))
            m_targets.Add(facility);
    }
    if (m_targets.IsEmpty())
        return 0;
    SortByWorkValue(m_targets, [](CGameData* f) { return Facility(f)->GetMaxDurability(); }, 0);
    CChiikiBuildingList own;
    GetOwnFacilities(own);
    m_sources.RemoveAll();
    for (CGameDataList::Position pos = own.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = Facility(CGameDataList::GetNext(pos));
        if (IsStrongSource(facility) && IsNextToForce(facility, actor))
            m_sources.Add(facility);
    }
    SortByWorkValue(m_sources, [](CGameData* f) { return Facility(f)->GetTroops(); }, 0);
    return m_sources.IsEmpty() ? 0 : 1;
}

bool CSenryouPlanner::PrepareTry()
{
    CChiikiBuildingList strong;
    // Troops, morale or garrison may have dropped since Start, so each source is tested again.
    for (CGameDataList::Position pos = m_sources.GetHeadPosition(); pos;)
        if (CChiikiBuildingData* facility = Facility(CGameDataList::GetNext(pos)); IsStrongSource(facility))
            strong.Add(facility);
    if (strong.IsEmpty())
        return false;
    if (!TryAssignActorsToAny(m_plan, m_targets, strong, 0, kMostUnits))
        return false;
    // Reached only after a successful assignment, so a failed try leaves both lists as they were.
    // The chosen target is dropped and will not be planned twice.
    m_sources.CopyFrom(strong);
    m_targets.Remove(m_plan.target);
    return true;
}

bool CSenryouPlanner::SelectActors(CGameDataList& out, CGameDataList& candidates, CGameData* target, DWORD)
{
    // Half the target's strength is enough. For a strength of 200 the goal is 100, and candidates
    // that together fall short of it are refused before any is taken.
    long long wanted = GetCombatStrength(DowncastGameObject<CMapObjectData>(target)) / 2;
    if (SumCombatStrength(candidates) < wanted)
        return false;
    // Zero still continues the loop, so an exact match takes one source more: with 100 wanted and
    // sources of 60, 40 and 50, all three go. It also means a target without strength still gets a
    // source.
    for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos && wanted >= 0;) {
        CGameData* source = CGameDataList::GetNext(pos);
        out.Add(source);
        wanted -= GetCombatStrength(Facility(source));
    }
    return true;
}

bool CSenryouPlanner::ChooseOfficers(CDeployPlan& plan, CChiikiBuildingData* source)
{
    // The same plan serves one source after another, so the previous source's decision is cleared
    // first.
    plan.decided.Reset(true);
    CPersonList available;
    int count = 0;
    if (GetAvailableOfficersAt(available, count, source) == 0)
        return false;
    // One unit's troops are held back before the rest is counted, and a full unit must remain.
    // What marches is therefore always exactly kUnitTroops.
    const int troops = std::min(limsub(source->GetTroops(), kUnitTroops), kUnitTroops);
    if (troops < kUnitTroops)
        return false;
    // The draw is capped at five persons, and the loop also stops at the end of the list.
    const int taken = std::min(rnd(available.GetCount(), 11, 1) + 1, kMostPersons);
    int n = 0;
    for (CGameDataList::Position pos = available.GetHeadPosition(); pos && n < taken; ++n)
        plan.decided.officers.Add(CGameDataList::GetNext(pos));
    plan.decided.troops = troops;
    return true;
}

CTask* CSenryouPlanner::CreateExecutor()
{
    // The source leaves the plan even if the checks below fail, so the next call moves on to
    // another.
    CChiikiBuildingData* source = Facility(m_plan.sources.IsEmpty() ? nullptr : m_plan.sources.RemoveHead());
    if (!IsGameObjectValid(source) || !m_plan.target || !ChooseOfficers(m_plan, source))
        return nullptr;
    // A local number: spending it on formations does not by itself lower the force's funds.
    int budget = GetActor()->GetFunds();
    AssignKindFormations(m_plan, budget);
    SetRandomFieldPolicies(m_plan);
    // Set after ChooseOfficers, which resets the decided part of the plan.
    m_plan.decided.target = m_plan.target;
    return CreateSortieExecutor(m_plan);
}

bool CSenryouPlanner::HasTriesLeft()
{
    return CPlanner::HasTriesLeft() && !m_sources.IsEmpty() && !m_targets.IsEmpty();
}

CJinkeiData* CSenryouPlanner::ChooseFormation(CGameDataList& candidates, bool land)
{
    // On land the formation is fixed and the candidates are not looked at; only on water are they
    // sorted, by one parameter, and the head taken.
    if (land)
        return GetJinkeiByIndex(kLandFormation);
    SortByWorkValue(
        candidates, [](CGameData* f) { return static_cast<CJinkeiData*>(f)->GetParam(kWaterValueParam); }, 0);
    CJinkeiData* formation = static_cast<CJinkeiData*>(candidates.GetHead());
    return IsGameObjectValid(formation) ? formation : nullptr;
}
