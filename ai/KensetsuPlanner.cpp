/*
 * Decides on a building site, the facility that supplies it and the officers who go, and hands the
 * finished plan to the executor factory. Start walks the map's buildings once and fills two lists,
 * sources sorted by troops and squares of usable sites. CreateExecutor works from the head of the
 * sources and takes a square off the other list for each plan it completes. HasTriesLeft ends the
 * planner once either list is empty.
 */
#include "ai/KensetsuPlanner.h"

#include <algorithm>

#include "ai/PlannerExecutors.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/search/ForceFrontier.h"
#include "world/search/UnitMapping.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kSourceTroops = 10000;
constexpr int kSourceMorale = 80;
constexpr int kBuilderTroops = 10000;
constexpr int kMostBuilders = 5;
constexpr int kBuildFormation = 12;
constexpr int kBuilderSkill = 19;

CChiikiBuildingData* Facility(CGameData* record)
{
    return static_cast<CChiikiBuildingData*>(record);
}

// A vacant site, not being built on, that borders both forces: a building
// there stands between them. Only an empty slot will do, since the works
// executor builds on nothing else.
bool IsSharedBorderSite(CForceFrontier& frontier, const CForceData* actor, const CForceData* target,
    const CChiikiBuildingData* site)
{
    return IsGameObjectValid(site) && site->IsVacant() && !site->IsUnderConstruction()
        && frontier.IsBorderBuilding(actor, site) && frontier.IsBorderBuilding(target, site);
}

// Answers what SearchList returns for the route; the squares of the route themselves are dropped.
int PathLength(CMapObjectData* from, CSquareData* to)
{
    CUnitSquareMapping search;
    search.InitFromMapObject(from, to);
    CSquareList path;
    return search.SearchList(path);
}

} // namespace

CKensetsuPlanner::CKensetsuPlanner(CTask* parent, CForceData* actor)
    : CDeployPlanner(parent, kCommandType, actor)
{
}

int CKensetsuPlanner::Start()
{
    // The qualified call runs CPlanner's own gate directly, without virtual dispatch.
    if (!CPlanner::CanRun() || GetActor()->GetFunds() < kLeastFunds)
        return 0;
    CForceData* target = GetPolicyTargetForce();
    if (!target)
        return 0;
    CForceData* actor = GetActor();
    m_sources.RemoveAll();
    m_squares.RemoveAll();
    CForceFrontier frontier;
    for (int id = 0; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (!facility)
            continue;
        // A facility with a single garrison member does not qualify as a source, however many
        // troops it has.
        if (facility->BelongsToCorps(actor) && IsFrontierFacilityOf(actor, facility)
            && facility->GetTroops() >= kSourceTroops && facility->GetMorale() >= kSourceMorale
            && facility->GetGarrison().GetMemberCount() > 1)
            m_sources.Add(facility);
        // The scan over the squares runs only for a site that passed the border test. It adds each
        // square that belongs to the site, so one site can give several candidates.
        if (IsSharedBorderSite(frontier, actor, target, facility))
            for (int i = 0; i < kSquareCount; ++i)
                if (CSquareData* square = GetSquareByIndex(i); square->GetChiikiBuilding() == facility)
                    m_squares.Add(square);
    }
    // CreateExecutor reads only the head of this list, so the order decides which facility sends.
    SortByWorkValue(m_sources, [](CGameData* f) { return Facility(f)->GetTroops(); }, 0);
    return !m_sources.IsEmpty() && !m_squares.IsEmpty() ? 1 : 0;
}

bool CKensetsuPlanner::HasTriesLeft()
{
    return CPlanner::HasTriesLeft() && !m_sources.IsEmpty() && !m_squares.IsEmpty();
}

CTask* CKensetsuPlanner::CreateExecutor()
{
    CDeployPlan plan;
    plan.kind = CDeployPlan::kConstruction;
    CChiikiBuildingData* source = Facility(m_sources.GetHead());
    if (!source)
        return nullptr;
    plan.AddActor(source);
    // The squares within the command's reach, the nearest by path first.
    CSquareList near;
    for (CGameDataList::Position pos = m_squares.GetHeadPosition(); pos;) {
        CSquareData* square = static_cast<CSquareData*>(CGameDataList::GetNext(pos));
        const int days = GetTravelDays(source->GetSquarePosition(), square->GetPosition());
        if (days >= 0 && days <= GetReachDays()) {
            // Subtracting the length turns a descending sort into shortest first: a length of 12
            // gives 39988 and comes before a length of 30 with 39970. The day limit is tested
            // first, so the path search runs only for squares within reach.
            square->SetWorkValue(40000 - PathLength(source, square));
            near.Add(square);
        }
    }
    near.SortByKey(KeyWorkValue, 0);
    CSquareData* site = static_cast<CSquareData*>(near.GetHead());
    if (!site)
        return nullptr;
    plan.decided.site = site;
    CPersonList officers;
    int count = 0;
    GetAvailableOfficersAt(officers, count, source);
    // The skill bonus outweighs ordinary differences in ability: 80 + 70 with the skill makes 380,
    // ahead of 95 + 95 without it, which makes 190.
    SortByWorkValue(officers, [](CGameData* p) {
        const CPersonData* person = static_cast<CPersonData*>(p);
        return person->GetAbility(kAbilityLeadership) + person->GetAbility(kAbilityWar)
            + (person->HasLearnedHeihou(kBuilderSkill) ? 230 : 0);
    }, 0);
    // The source keeps kSourceTroops and the rest is cut to kBuilderTroops. A facility with 15,000
    // could give 5,000, which is too few and ends the try; one with 20,000 gives the full 10,000.
    const int troops = std::min(std::max(source->GetTroops() - kSourceTroops, 0), kBuilderTroops);
    if (troops < kBuilderTroops || officers.IsEmpty())
        return nullptr;
    plan.decided.troops = troops;
    // At least the draw plus one, but no more than five: a draw of 7 makes 8 and is cut to 5.
    const int taken = std::min(rnd(officers.GetCount(), 11, 1) + 1, kMostBuilders);
    plan.decided.officers.AddFrom(officers, taken);
    CJinkeiData* formation = GetJinkeiByIndex(kBuildFormation);
    plan.decided.formation = formation;
    // Positions are handed out in list order, the first officer getting the formation's position
    // 0, the next position 1.
    int slot = 0;
    for (CPersonData* person : PersonsOf(plan.decided.officers))
        plan.decided.SetOfficerPosition(person, formation->GetMemberPosition(slot++));
    // Only the count is used: the try ends when these officers and the force's funds allow no
    // building.
    CFixedBuildingList buildable;
    if (buildable.FillBuildable(&plan.decided.officers, GetActor()->GetFunds()) == 0)
        return nullptr;
    plan.decided.buildingKind = Chance(50) ? 6 : 7;
    // Taken off only once the plan is complete, so that the next try does not choose the same
    // square. The earlier exits leave it in the list.
    m_squares.Remove(site);
    return GetPlannerExecutors().CreatePlanExecutor(this, kCommandType, GetActorRuler(), plan.decided);
}
