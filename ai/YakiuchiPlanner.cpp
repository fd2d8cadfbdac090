/*
 * Picks facilities of the policy's target force to burn and decides which officers may go.
 * FillTargets drops the facilities that are too damaged or too well led and sorts the rest by
 * durability. MayAct adds a limit on the officer's home city to the base planner's own test.
 */
#include "ai/YakiuchiPlanner.h"

#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

namespace {

constexpr int kMostCommanderLeadership = 90;

constexpr CKeiryakuPlanner::Rule kRule {
    kAbilityWar, 20, CKeiryakuPlanner::Reach::kAnyFacility, CKeiryakuPlanner::Order::kFound, true};

} // namespace

bool HasBeatableCommander(CChiikiBuildingData* facility)
{
    const CPersonData* commander = facility->GetGarrison().GetLeader();
    return !IsGameObjectValid(commander) || commander->GetAbility(kAbilityLeadership) <= kMostCommanderLeadership;
}

CYakiuchiPlanner::CYakiuchiPlanner(CTask* parent, CForceData* actor)
    : CKeiryakuPlanner(parent, kCommandType, actor, kRule)
{
}

bool CYakiuchiPlanner::FillTargets()
{
    CForceData* target = ChooseTargetForce();
    // Without a target force, or with a marked one, the list is left as it was and the planner has
    // nothing to do.
    if (!target || target->IsForceMarked())
        return false;
    ListOrdinaryFacilitiesOf(m_targets, target);
    for (CGameDataList::Position pos = m_targets.GetHeadPosition(); pos;) {
        CGameDataList::Position at = pos;
        auto* facility = static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos));
        // Durability 50 stays and 49 goes; leadership 90 still passes and 91 does not.
        if (facility->GetDurability() < kLeastDurability || !HasBeatableCommander(facility))
            m_targets.RemoveAt(at);
    }
    SortByWorkValue(
        m_targets, [](CGameData* f) { return static_cast<CChiikiBuildingData*>(f)->GetDurability(); }, 0);
    return !m_targets.IsEmpty();
}

bool CYakiuchiPlanner::MayAct(CPersonData* actor, CGameData* target)
{
    if (!CKeiryakuPlanner::MayAct(actor, target))
        return false;
    CCityData* city = GetTargetCity(target);
    CCityData* home = actor->GetCity();
    // The home city is compared by itself, so the result does not depend on whether the list of
    // cities around it includes it.
    if (home == city)
        return true;
    CCityList around;
    home->GetAroundCities(around);
    return around.Contains(city);
}
