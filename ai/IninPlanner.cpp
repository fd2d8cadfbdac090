/*
 * Decides when a main force dissolves its corps and founds new ones. Start collects the existing
 * corps, and for a large enough force PlanCorps fills a table that names a leader for each owned
 * city. CreateExecutor first empties the corps list with one end order per call, and only then
 * reads the table, one leader's cities at a time through TakeNextCityGroup. Existing corps are
 * therefore ended and founded again along with the added ones, and the number of tries must cover
 * both phases.
 */
#include "ai/IninPlanner.h"

#include <algorithm>

#include "commands/PersonnelExec.h"
#include "world/records/AreaData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/HardRules.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kCitiesPerCorps = 7;
constexpr int kMostCorps = 7;

int CountOwnedCities(const CForceData* actor)
{
    int n = 0;
    for (int i = 0; i < kCityCount; ++i) {
        CCityData* city = GetCityByIndex(i);
        if (IsGameObjectValid(city) && city->IsOwnedByForce(actor))
            ++n;
    }
    return n;
}

// Leads his unit while it is stationed in a city.
bool IsGovernor(const CPersonData* person)
{
    const CUnitData* unit = person->GetUnitData();
    // The unit pointer is tested before its flag word is read, since a person may have no unit.
    return (person->GetFlags() & CPersonData::kFlagUnitLeader) && DowncastGameObject<CCityData>(person->GetBase())
        && unit && (unit->GetFlagWord() & CUnitData::kFlagGarrison);
}

// Rulers first, then the higher titles, then the lower person numbers.
int GovernorKey(const CPersonData* person)
{
    // The rank is scaled by 1000 so that a title outweighs person numbers below 1000. Title index
    // 10 with number 200 gives 67,000 - 200 + 850 = 67,650, ahead of index 11 with number 5 at
    // 66,845. A ruler's 78 stands just above the 77 of title index 0.
    int rank = 0;
    if (person->IsRuler())
        rank = 78;
    else if (person->GetShakuiIndex() >= 0)
        rank = 77 - person->GetShakuiIndex();
    return rank * 1000 - person->GetPersonNumber() + 850;
}

template <class T> void AddOnce(std::vector<T>& list, T value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

} // namespace

int CIninPlanner::GetWantedCorps(int cities)
{
    // 7 cities give 2 corps, 20 give 3, and 42 reach the limit of 7.
    return std::min(cities / kCitiesPerCorps + 1, kMostCorps);
}

int CIninPlanner::Start()
{
    if (GetHardRules().Option(hard::kNoComputerCorps) || !CanRun())
        return 0;
    CForceData* actor = GetActor();
    m_corps.RemoveAll();
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force) && !force->IsMainForce() && force->IsSameMainForce(actor))
            m_corps.Add(force);
    }
    const int k = m_corps.GetCount();
    const int n = CountOwnedCities(actor);
    // Below seven cities the tries equal the existing corps, so CreateExecutor only ends corps and
    // does not get as far as the city table.
    if (n < kCitiesPerCorps) {
        if (k == 0)
            return 0;
        SetTries(k);
        return 1;
    }
    const int c = GetWantedCorps(n);
    if (k >= c)
        return 0;
    // The plan's answer includes the k corps that exist already. With 20 cities, one corps and two
    // suitable frontier areas, c is 3 and d is 3, so there are 4 tries: one ending and three
    // foundings.
    const int d = PlanCorps(k, c);
    if (k == 0 && d == 0)
        return 0;
    SetTries(k + d);
    return 1;
}

// Walks persons rather than cities, so an owned city enters its area only if a serving person is
// based in it or in a facility it owns.
void CIninPlanner::GatherAreaStats(IninAreaStats (&areas)[kAreas]) const
{
    CForceData* actor = GetActor();
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!IsGameObjectValid(person) || !person->IsServing())
            continue;
        CChiikiBuildingData* base = person->GetBase();
        CCityData* city = IsGameObjectValid(base) ? base->GetOwningCity() : nullptr;
        if (!IsGameObjectValid(city))
            continue;
        const int area = city->GetAreaIndex();
        // The range check has to come before the area number is used as an index into the array.
        if (area < 0 || area >= kAreas || !city->IsOwnedByForce(actor))
            continue;
        IninAreaStats& stats = areas[area];
        AddOnce(stats.cities, city->GetIndex());
        // Counted per person, not per city: three officers in one frontier city add 3.
        if (IsFrontierFacilityOf(actor, city))
            ++stats.frontier;
        if (IsGovernor(person))
            AddOnce(stats.governors, person);
        if (person->MatchStatus(3, 1))
            ++stats.rulersAndViceroys;
    }
}

int CIninPlanner::PlanCorps(int k, int c)
{
    IninAreaStats areas[kAreas];
    GatherAreaStats(areas);
    std::vector<int> frontierAreas;
    std::vector<int> quietAreas;
    for (int a = 0; a < kAreas; ++a) {
        const IninAreaStats& stats = areas[a];
        // An area qualifies with at least two counted cities, a governor to lead it, and no person
        // who matches the ruler or viceroy status.
        if (stats.cities.size() < 2 || stats.rulersAndViceroys > 0 || stats.governors.empty())
            continue;
        (stats.frontier >= 1 ? frontierAreas : quietAreas).push_back(a);
    }
    // Orders areas by frontier persons plus cities, so 6 + 3 goes before 2 + 5. The stable sort
    // leaves equal areas in ascending area number.
    auto frontierKey = [&areas](int a) { return areas[a].frontier + static_cast<int>(areas[a].cities.size()); };
    std::stable_sort(frontierAreas.begin(), frontierAreas.end(),
        [&frontierKey](int x, int y) { return frontierKey(x) > frontierKey(y); });

    CForceData* actor = GetActor();
    for (int i = 0; i < kCityEntries; ++i) {
        CCityData* city = GetCityByIndex(i);
        // Resetting each entry also clears the taken marks of an earlier plan. Cities the actor
        // does not own stay unassigned and are skipped later.
        m_cities[i] = IninCityEntry {};
        if (actor->IsOwnerOf(city))
            m_cities[i] = IninCityEntry {IninCityEntry::kAssigned, city->GetCorpsLeader()};
    }
    auto assign = [this](const IninAreaStats& stats, CPersonData* leader) {
        for (int index : stats.cities)
            m_cities[index] = IninCityEntry {IninCityEntry::kAssigned, leader};
    };
    // Quiet areas passed the filter but have no person in a frontier city. Handing them to the
    // ruler keeps them out of any new corps, because TakeNextCityGroup skips the ruler's entries.
    // Areas that failed the filter keep the leaders set above.
    for (int a : quietAreas)
        assign(areas[a], actor->GetRuler());
    int corps = k;
    for (int a : frontierAreas) {
        // Once c is reached, the remaining frontier areas keep their present leaders.
        if (corps >= c)
            break;
        std::vector<CPersonData*> governors = areas[a].governors;
        std::stable_sort(governors.begin(), governors.end(),
            [](const CPersonData* x, const CPersonData* y) { return GovernorKey(x) > GovernorKey(y); });
        // The filter above admitted only areas with a governor, so the sorted list has a front
        // element.
        assign(areas[a], governors.front());
        ++corps;
    }
    return corps;
}

// The first free entry fixes the leader for the whole pass. Entries of other leaders are left
// unmarked for a later call and only set the answer to true.
bool CIninPlanner::TakeNextCityGroup(CCityList& group)
{
    group.RemoveAll();
    CPersonData* leader = nullptr;
    bool more = false;
    for (int i = 0; i < kCityEntries; ++i) {
        IninCityEntry& entry = m_cities[i];
        if (!(entry.flags & IninCityEntry::kAssigned) || (entry.flags & IninCityEntry::kTaken) || !entry.leader
            || entry.leader->IsRuler())
            continue;
        if (!leader)
            leader = entry.leader;
        if (entry.leader != leader) {
            more = true;
            continue;
        }
        if (CCityData* city = GetCityByIndex(i); IsGameObjectValid(city))
            group.Add(city);
        // Marked even when the city record is invalid, so a pass can return an empty group but
        // cannot meet the same entry again.
        entry.flags |= IninCityEntry::kTaken;
    }
    return more;
}

void CIninPlanner::ComputeCorpsSupplies(CIninData& decision) const
{
    const CForceData* actor = GetActor();
    int persons = 0;
    int soldiers = 0;
    int funds = 0;
    int provisions = 0;
    decision.cities.SumTerritoryTotals(persons, soldiers, funds, provisions);
    // Shares are worked out in floating point and cut toward zero, so a
    // large treasury never overflows the product.
    const int officers = actor->CountOfficers();
    // A corps taking 5 of 20 officers gets a quarter of the funds: 2,500 of 10,000. With no
    // officers the decision keeps the funds it came with.
    if (officers > 0)
        decision.funds = static_cast<int>(static_cast<double>(actor->GetFunds()) * persons / officers);
    // Widened before the addition, so troops and wounded together cannot overflow an int.
    const long long men = static_cast<long long>(actor->GetTotalTroops()) + actor->GetTotalWounded();
    if (men > 0) {
        decision.provisions = static_cast<int>(static_cast<double>(actor->GetProvisions()) * soldiers / men);
    } else {
        const int cities = actor->CountCities();
        if (cities > 0)
            decision.provisions
                = static_cast<int>(static_cast<double>(actor->GetProvisions()) * decision.cities.GetCount() / cities);
    }
}

CTask* CIninPlanner::CreateExecutor()
{
    CIninData decision;
    // The corps leaves the list as its end order is made, so each one is ended once.
    if (CForceData* corps = static_cast<CForceData*>(m_corps.RemoveHead())) {
        decision.mode = CIninData::kEnd;
        decision.corps = corps;
        decision.policy = -1;
        return new CIninExec(this, GetActorLeader(), decision);
    }
    bool more = true;
    // Passes over groups whose cities are all invalid, and stops when no other leader's entries
    // remain.
    while (decision.cities.IsEmpty() && more)
        more = TakeNextCityGroup(decision.cities);
    if (decision.cities.IsEmpty())
        return nullptr;
    decision.mode = CIninData::kCreate;
    decision.policy = 0;
    decision.value = -1;
    // The shares use the actor's holdings at the moment this task is made, so a later founding
    // divides what the force has then.
    ComputeCorpsSupplies(decision);
    return new CIninExec(this, GetActorLeader(), decision);
}
