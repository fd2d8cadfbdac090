/*
 * Decides whether a luring attempt is made and fills the two lists for it: the officers to court
 * in m_targets and the own officers who may court them in m_actors. Start returns 1 only when both
 * have someone in them.
 */
#include "ai/EnranPlanner.h"

#include "world/lists/MapLists.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

constexpr int kLowestPolitics = 45;
constexpr int kHighestAbility = 115;
constexpr int kMostLoyalty = 90;
constexpr int kSubordinates = (1 << kPersonCommander) | (1 << kPersonStrategist) | (1 << kPersonOfficer);

} // namespace

CEnranPlanner::CEnranPlanner(CTask* parent, CForceData* actor)
    : CTouyouPlanner(parent, kCommandType, actor)
{
}

int CEnranPlanner::Start()
{
    if (!CanRun() || (IsRestrainedForce(GetActor()) && Chance(50)))
        return 0;
    CForceData* target = GetPolicyTargetForce();
    // A restrained force facing a shielded target needs both draws to go its way: a quarter of a
    // half, about one turn in eight.
    if (!target || (IsShieldedForce(target) && Chance(75)))
        return 0;
    m_targets.FillSubordinatesOf(target, nullptr, nullptr, false);
    for (CGameDataList::Position pos = m_targets.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the test, so the entry can be removed through this copy
        // without losing the walk.
        CGameDataList::Position at = pos;
        const auto* person = static_cast<CPersonData*>(CGameDataList::GetNext(pos));
        if (!person->MatchStatus(kSubordinates, 1) || person->GetLoyalty() < 0 || person->GetLoyalty() > kMostLoyalty)
            m_targets.RemoveAt(at);
    }
    if (m_targets.IsEmpty())
        return 0;
    SortByWorkValue(
        m_targets, [](CGameData* p) { return static_cast<CPersonData*>(p)->GetLoyalty(); }, 1);
    CChiikiBuildingList cities;
    GetOwnCities(cities);
    GetAvailableOfficersIn(m_actors, cities);
    KeepAbilityWithin(m_actors, kAbilityPolitics, kLowestPolitics, kHighestAbility);
    return m_actors.IsEmpty() ? 0 : 1;
}
