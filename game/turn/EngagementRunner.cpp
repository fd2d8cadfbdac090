/*
 * Works through one day's clashes in stages: special orders, a renewal of the contact flags,
 * attacks, formation tactics, field works and agent orders. Start fills one list per stage; Step
 * takes entries off the current list, lets a child task carry them out and goes on to the next
 * stage once the list is empty. The contact flags are renewed after the movements, since those can
 * change who stands within reach.
 */
#include "game/turn/ExecutionPhaseTask.h"
#include "game/turn/GameCommands.h"
#include "game/turn/UnitOrderRunner.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/UnitData.h"

namespace {

// The unit of a map object: a unit itself, a facility's garrison.
CUnitData* UnitOf(CGameData* object)
{
    auto* mapObject = DowncastGameObject<CMapObjectData>(object);
    return mapObject ? DynamicDowncast<CUnitData>(mapObject->GetUnit()) : nullptr;
}

// Some unit of the list (each taken as its unit) reaches the unit.
bool AnyReaches(CGameDataList& list, CUnitData* unit)
{
    // Entries are turned into units first because IsWithinReach answers false for an object that
    // is not a unit.
    for (auto pos = list.GetHeadPosition(); pos;) {
        if (IsWithinReach(UnitOf(CGameDataList::GetNext(pos)), unit))
            return true;
    }
    return false;
}

} // namespace

int CEngagementRunner::Start()
{
    if (!CUnitOrderRunner::Start())
        return 0;
    // The stage lists below are filtered from these candidates, except the targets, which come
    // from the orders. Without a single candidate the runner does not start.
    if (m_candidates.FillWhere(CUnitList::IsFreeOrInWorkingFacility) == 0)
        return 0;
    m_movements.FilterFrom(m_candidates, CUnitList::IsSpecialOrder);
    m_targets.FillOrderTargets();
    m_targets.SortByKey(CMapObjectList::KeyMorale, 0);
    m_tactics.FilterFrom(m_candidates, CUnitList::CanUseFormationTactic);
    m_tactics.SortByKey(CUnitList::KeyMorale, 0);
    m_fieldWorks.FilterFrom(m_candidates, CUnitList::IsFieldWorks);
    m_agents.FilterFrom(m_candidates, CUnitList::IsOrder24To32);
    m_agents.SortByKey(CUnitList::KeyAgentAbility, 0);
    QueueMissionProgress();
    return 1;
}

void CEngagementRunner::Step()
{
    switch (m_state) {
    case 0:
    case 1:
    case 2:
        SetNext(GetParent(), FALSE);
        return;
    default:
        m_state = kStateMovements;
        [[fallthrough]];
    case kStateMovements:
        if (RunHeadOf(m_movements))
            return;
        m_state = kStateContacts;
        [[fallthrough]];
    case kStateContacts:
        UpdateContacts();
        m_state = kStateTargets;
        [[fallthrough]];
    case kStateTargets:
        if (m_targets.GetCount() > 0) {
            CGameData* target = m_targets.RemoveHead();
            auto* unit = DynamicDowncast<CUnitData>(target);
            // The list dates from Start, so a target may have gone since. Such a target, or an
            // agent, is dropped, and the next step takes the following entry.
            if (IsGameObjectValid(target) && !(unit && unit->IsAgent())) {
                if (CTask* attack = GetGameCommands().CreateAttackExecutor(this, target))
                    SetNext(attack, TRUE);
            }
            return;
        }
        m_state = kStateTactics;
        [[fallthrough]];
    case kStateTactics:
        if (m_tactics.GetCount() > 0) {
            auto* unit = DowncastGameObject<CUnitData>(m_tactics.RemoveHead());
            if (CTask* tactics = unit ? GetGameCommands().CreateUnitTacticSequence(this, unit) : nullptr)
                SetNext(tactics, TRUE);
            return;
        }
        m_state = kStateFieldWorks;
        [[fallthrough]];
    case kStateFieldWorks:
        if (RunHeadOf(m_fieldWorks))
            return;
        m_state = kStateAgents;
        [[fallthrough]];
    case kStateAgents:
        if (RunHeadOf(m_agents))
            return;
        // State 2 sends any further step straight back to the parent.
        m_state = 2;
        SetNext(GetParent(), FALSE);
        return;
    }
}

int CEngagementRunner::GetResult()
{
    QueueNotify(kNotifyYield);
    return kTaskResultDone;
}

void CEngagementRunner::UpdateContacts()
{
    CUnitList units;
    units.FillAll();
    for (auto pos = units.GetHeadPosition(); pos;) {
        auto* unit = DowncastGameObject<CUnitData>(CUnitList::GetNext(pos));
        if (!unit || !unit->IsAttacking())
            continue;
        CMapObjectData* second = unit->GetOrderSecondUnit();
        if (!IsGameObjectValid(second) || !IsWithinReach(unit, second))
            unit->SetAttacking(FALSE);
    }
    // The attacked flag is judged from the orders of the others, not from their attacking flags,
    // so this loop does not depend on the one above.
    for (auto pos = units.GetHeadPosition(); pos;) {
        auto* unit = DowncastGameObject<CUnitData>(CUnitList::GetNext(pos));
        if (!unit || !unit->IsAttacked())
            continue;
        CMapObjectData* object = unit;
        // A garrison is targeted through its facility, so the search for attackers has to use the
        // building.
        if (unit->IsGarrison())
            object = unit->GetLocalChiikiBuilding();
        CMapObjectList attackers;
        attackers.FillUnitsTargeting(object);
        // One attacker within reach is enough to keep the flag; with no attackers at all it is
        // cleared.
        if (!AnyReaches(attackers, unit))
            unit->SetAttacked(FALSE);
    }
}
