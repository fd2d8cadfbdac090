/*
 * Matches the force's officers with persons it may recruit. Start lists the officers by politics
 * and scans all persons through IsRecruitTarget, then may narrow the result by compatibility with
 * the ruler. Estimate rates one pair by its recruit chance. Start returns 1 only if both lists
 * still hold somebody at the end.
 */
#include "ai/TouyouPlanner.h"

#include "commands/TansakuExec.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/HardRules.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kWindowLowest = 20;
constexpr int kLowestPolitics = 35;
constexpr int kHighestAbility = 115;
// One bit for each status number, so that MatchStatus can test for both in one call.
constexpr int kCaptiveOrFree = (1 << kPersonCaptive) | (1 << kPersonFree);

bool IsOwned(const CGameData* record)
{
    // A null record counts as unowned; IsRecruitTarget relies on this when a base has no owning
    // city.
    return record && IsGameObjectValid(record->GetForce());
}

} // namespace

CTouyouPlanner::CTouyouPlanner(CTask* parent, CForceData* actor)
    : CTouyouPlanner(parent, kCommandType, actor)
{
}

// A derived planner passes its own command type here and keeps the same score window.
CTouyouPlanner::CTouyouPlanner(CTask* parent, int commandType, CForceData* actor)
    : CPairPlanner(parent, commandType, actor, kWindowLowest)
{
}

bool CTouyouPlanner::IsRecruitTarget(const CForceData* force, const CPersonData* person)
{
    CChiikiBuildingData* base = person->GetBase();
    if (!IsGameObjectValid(base))
        return false;
    if (person->GetStatus() == kPersonCaptive)
        return base->IsOwnedByForce(force);
    if (person->GetStatus() != kPersonFree)
        return false;
    if (base->IsOwnedByForce(force))
        return true;
    // A vacant facility does not shield the person even if it names a force; the owner of the city
    // then decides.
    if (!base->IsVacant() && IsOwned(base))
        return false;
    const CCityData* city = base->GetOwningCity();
    if (city && city->IsOwnedByForce(force))
        return true;
    // Another force's city rules the person out, while an unowned city or none at all leaves him
    // open to everybody.
    return !IsOwned(city);
}

int CTouyouPlanner::Start()
{
    // The chance is rolled only for a restrained force; the others go on without a roll.
    if (!CanRun() || (IsRestrainedForce(GetActor()) && Chance(50)))
        return 0;
    CChiikiBuildingList cities;
    if (GetOwnCities(cities) == 0)
        return 0;
    GetAvailableOfficersIn(m_actors, cities);
    KeepAbilityWithin(m_actors, kAbilityPolitics, kLowestPolitics, kHighestAbility);
    SortByWorkValue(
        m_actors, [](CGameData* p) { return static_cast<CPersonData*>(p)->GetAbility(kAbilityPolitics); }, 0);
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (IsGameObjectValid(person) && person->MatchStatus(kCaptiveOrFree, 1) && IsRecruitTarget(GetActor(), person))
            m_targets.Add(person);
    }
    SortByWorkValue(
        m_targets, [](CGameData* p) { return GetHighestAbilityKey(static_cast<CPersonData*>(p)); }, 0);
    // A linked tool that leaves compatibility to the recruiter's choice asks
    // for a free officer (no captive) who stands out and gets on with the
    // ruler.
    CPersonData* ruler = GetActor()->GetRuler();
    if (GetHardRules().IsActive() && !GetHardRules().Option(hard::kCompatibilityMatters) && IsGameObjectValid(ruler)) {
        constexpr int kFarFromRuler = 20;
        CPersonList suited;
        for (CGameDataList::Position pos = m_targets.GetHeadPosition(); pos;) {
            auto* person = static_cast<CPersonData*>(CGameDataList::GetNext(pos));
            if (person->GetStatus() == kPersonFree && StandsOutInSomething(person)
                && person->GetCompatibilityDistance(ruler) < kFarFromRuler)
                suited.Add(person);
        }
        // The ablest-first order carries over, because suited was filled in list order. A distance
        // of 19 passes and 20 does not, and if nobody passes, Start returns 0 below.
        m_targets.CopyFrom(suited);
    }
    return !m_actors.IsEmpty() && !m_targets.IsEmpty() ? 1 : 0;
}

int CTouyouPlanner::Estimate(CPersonData* actor, CGameData* target, int& key)
{
    key = GetRecruitChance(actor, static_cast<CPersonData*>(target));
    return EstimateByPreview(actor, target, key);
}
