/*
 * Pairs officers from the force's manned cities with its manned facilities, where they search.
 * Start fills m_targets and m_actors and returns 0 as soon as one side turns out empty. Estimate
 * then scores a single pair, with the officer's politics as its key.
 */
#include "ai/TansakuPlanner.h"

#include "world/records/ChiikiBuildingData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kWindowLowest = 20;

bool IsManned(CGameData* record)
{
    auto* facility = DowncastGameObject<CChiikiBuildingData>(record);
    return facility && facility->GetGarrison().GetMemberCount() > 0;
}

void KeepManned(CGameDataList& facilities)
{
    // GetNext moves pos on before the entry kept in at is removed, so the walk never steps from a
    // deleted entry.
    for (CGameDataList::Position pos = facilities.GetHeadPosition(); pos;) {
        CGameDataList::Position at = pos;
        if (!IsManned(CGameDataList::GetNext(pos)))
            facilities.RemoveAt(at);
    }
}

bool AnyoneHidden()
{
    CPersonList persons;
    return persons.ExistsWhere(CPersonList::IsHidden);
}

int Politics(CGameData* person)
{
    return static_cast<CPersonData*>(person)->GetAbility(kAbilityPolitics);
}

} // namespace

CTansakuPlanner::CTansakuPlanner(CTask* parent, CForceData* actor)
    : CPairPlanner(parent, kCommandType, actor, kWindowLowest)
{
}

int CTansakuPlanner::Start()
{
    if (!CanRun() || !AnyoneHidden())
        return 0;
    GetOwnFacilities(m_targets);
    KeepManned(m_targets);
    if (m_targets.IsEmpty())
        return 0;
    // A city lies within its own reach, so every manned city may send.
    CChiikiBuildingList cities;
    GetOwnCities(cities);
    KeepManned(cities);
    if (cities.IsEmpty())
        return 0;
    GetAvailableOfficersIn(m_actors, cities);
    KeepAbilityWithin(m_actors, kAbilityPolitics, kLowestPolitics, INT_MAX);
    SortByWorkValue(m_actors, Politics, 0);
    return m_actors.IsEmpty() ? 0 : 1;
}

int CTansakuPlanner::Estimate(CPersonData* actor, CGameData* target, int& key)
{
    key = Politics(actor);
    // An uncertain preview counts as the full 100 here, so only a foreseen failure holds a pair
    // back and politics decides between the others.
    return EstimateByPreview(actor, target, 100);
}
