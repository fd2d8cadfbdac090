/*
 * Evens out officers between the facilities of one corps. UpdateFacilityQuotas writes a quota and
 * a troop figure into each working facility's spare word, and GetOfficerSurplus later compares the
 * officers based there with that stored quota. Start sorts facilities into a surplus and a deficit
 * list by that difference, so the quotas must already be written when it runs; it writes them
 * itself only under active hard rules. Each CreateExecutor call then takes one destination off the
 * deficit list, picks a source and wraps the chosen officers in a CIdouPersonGroup, until either
 * list or the tries run out.
 */
#include "ai/IdouPlanner.h"

#include <algorithm>

#include "ai/PlannerExecutors.h"
#include "commands/CommandExec.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/HardRules.h"
#include "world/records/PersonData.h"
#include "world/records/PolicyWord.h"
#include "world/records/UnitData.h"
#include "world/search/ForceFrontier.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kGarrisonStationed = 1;
// A city with this flag bit has a minimum quota of two officers instead of one.
constexpr DWORD kCityMerchantFlag = 0x1;
constexpr int kNoPeerage = 76;

// The cast is unchecked, so pass only records taken from building lists.
CChiikiBuildingData* Facility(CGameData* record)
{
    return static_cast<CChiikiBuildingData*>(record);
}

CPersonData* Person(CGameData* record)
{
    return static_cast<CPersonData*>(record);
}

// Gives a copy of the word: a changed level or troop figure reaches the facility only through
// SetSpareWord.
CPolicyWord PlanningWord(const CChiikiBuildingData* facility)
{
    return CPolicyWord(facility->GetSpareWord());
}

// The facilities of the corps that hold a garrison or are cities: no sites,
// nothing being built, no city facilities.
int ListWorkingFacilities(CChiikiBuildingList& out, const CForceData* corps)
{
    CChiikiBuildingList all;
    corps->GetAllCorpsFacilities(all);
    out.RemoveAll();
    for (CGameDataList::Position pos = all.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = Facility(CGameDataList::GetNext(pos));
        if (IsGameObjectValid(facility) && !facility->IsVacant() && !facility->IsUnderConstruction()
            && !facility->IsCityFacility())
            out.Add(facility);
    }
    return out.GetCount();
}

// The soldiers a facility answers for: half its recruits, its troops and
// its wounded.
long long SoldiersOf(CChiikiBuildingData* facility)
{
    // A negative recruit pool counts as zero. The pool is halved per facility, so a pool of 5 adds
    // 2, and the sum is 64-bit because it is later multiplied by the person count.
    return std::max(0, facility->GetRecruitPoolValue()) / 2 + static_cast<long long>(facility->GetTroops())
        + facility->GetWounded();
}

} // namespace

// A record that is not a person is dropped silently, which can leave the group empty; CreateMove
// checks for that.
void CIdouPersonGroup::AddActor(CGameData* actor)
{
    if (CPersonData* person = DowncastGameObject<CPersonData>(actor))
        persons.Add(person);
}

void CIdouPersonGroup::SetTarget(CGameData* target)
{
    CChiikiBuildingData* facility = DowncastGameObject<CChiikiBuildingData>(target);
    this->target = IsGameObjectValid(facility) ? facility : nullptr;
}

// --- the quotas --------------------------------------------------------------------------

int CIdouPlanner::GetTroopFigureFor(CChiikiBuildingData* facility) const
{
    CForceFrontier frontier;
    // The border test is made for the planner's own actor, so the same facility can give another
    // figure for another corps.
    if (!IsGameObjectValid(facility) || !frontier.IsBorderBuilding(GetActor(), facility))
        return 0;
    switch (facility->GetFacilityType()) {
    case 0:
        return 40000;
    case 1:
        return 3000;
    case 2:
        return 30000;
    case 3:
        return 10000;
    case 5:
    case 6:
        return 15000;
    default:
        return 0;
    }
}

// Works in two passes, because a facility's share can only be computed once the soldiers of the
// whole corps are known.
void CIdouPlanner::UpdateFacilityQuotas()
{
    if (!CanRun())
        return;
    CForceData* actor = GetActor();
    const long long persons = actor->CountCorpsPersons();
    CChiikiBuildingList facilities;
    ListWorkingFacilities(facilities, actor);
    // The soldiers of the whole corps: half its cities' recruits, and the
    // troops and wounded of its field units and of its garrisons (a
    // garrison is the facility's own unit).
    // The recruits are summed before they are halved, so that odd pools do
    // not each lose their half recruit.
    long long recruits = 0;
    long long soldiers = 0;
    for (CGameDataList::Position pos = facilities.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = Facility(CGameDataList::GetNext(pos));
        recruits += std::max(0, facility->GetRecruitPoolValue());
        soldiers += static_cast<long long>(facility->GetTroops()) + facility->GetWounded();
    }
    soldiers += recruits / 2;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && unit->BelongsToCorps(actor))
            soldiers += static_cast<long long>(unit->GetTroops()) + unit->GetWounded();
    }
    // Keeps the division below from dividing by zero when the corps has no soldiers at all.
    soldiers = std::max(1LL, soldiers);
    for (CGameDataList::Position pos = facilities.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = Facility(CGameDataList::GetNext(pos));
        // The weight is a minimum quota: 1 or 2 for a city, 1 for a manned garrison facility away
        // from the frontier, and 0 for the rest, whose quota comes from soldiers alone.
        int weight = 0;
        if (facility->IsCity())
            weight = static_cast<CCityData*>(facility)->GetCityFlags() & kCityMerchantFlag ? 2 : 1;
        else if (facility->IsGarrisonFacility() && facility->GetTroops() > 0)
            weight = IsFrontierFacilityOf2(actor, facility) ? 0 : 1;
        // With 20 persons and 40,000 soldiers in the corps, a facility holding 10,000 gets 10,000
        // * 20 / 40,000 = 5. The division cuts fractions, so a small holding may come to 0 and
        // fall back on its weight.
        const long long share = SoldiersOf(facility) * persons / soldiers;
        // Starts from the facility's current word and replaces two fields, rather than building
        // the word from nothing.
        CPolicyWord word = PlanningWord(facility);
        word.SetLevel(static_cast<int>(std::max<long long>(weight, share)));
        word.SetTroopsNeeded(GetTroopFigureFor(facility));
        facility->SetSpareWord(word.GetWord());
    }
}

// Positive means officers to spare, negative means officers missing. The head count is taken at
// each call while the quota is the stored one, so the result can change between tries.
int CIdouPlanner::GetOfficerSurplus(CChiikiBuildingData* facility)
{
    if (!IsGameObjectValid(facility) || facility->IsVacant() || facility->IsUnderConstruction())
        return 0;
    return facility->CountServingPersonsAtBase() - PlanningWord(facility).GetLevel();
}

// --- the moves ---------------------------------------------------------------------------

int CIdouPlanner::Start()
{
    // With a linked tool the quotas are measured as the planner starts, not
    // at the start of the force's turn.
    if (GetHardRules().IsActive())
        UpdateFacilityQuotas();
    if (!CPlanner::CanRun())
        return 0;
    // Both lists are rebuilt from scratch, so nothing from an earlier start carries over.
    m_surplus.RemoveAll();
    m_deficit.RemoveAll();
    CChiikiBuildingList facilities;
    GetActor()->GetAllCorpsFacilities(facilities);
    for (CGameDataList::Position pos = facilities.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = Facility(CGameDataList::GetNext(pos));
        if (!IsGameObjectValid(facility))
            continue;
        const int surplus = GetOfficerSurplus(facility);
        // Only giving officers away requires the stationed garrison state; a facility below its
        // quota is listed without it. One exactly on its quota enters neither list.
        if (surplus > 0 && facility->HasGarrisonEffectiveState(kGarrisonStationed))
            m_surplus.Add(facility);
        else if (surplus < 0)
            m_deficit.Add(facility);
    }
    return !m_surplus.IsEmpty() && !m_deficit.IsEmpty() ? 1 : 0;
}

// CreateExecutor shortens both lists as it works, so planning can end before the allotted tries
// are used.
bool CIdouPlanner::HasTriesLeft()
{
    return CPlanner::HasTriesLeft() && !m_surplus.IsEmpty() && !m_deficit.IsEmpty();
}

// Higher keys mean more warlike or more capable officers; the caller's sort direction decides
// which end is sent. For a marked place that is no city, war 90 and politics 40 give 90 - 40 + 115
// = 165. An unmarked city adds the officer's troop limit to the same sum, and the two remaining
// cases use the troop limit with the highest ability key.
int CIdouPlanner::GetMoveKey(const CPersonData* person, CChiikiBuildingData* destination)
{
    CForceFrontier frontier;
    const bool marked = (frontier.GetBuildingFlags(destination->GetCorps(), destination) & kFrontierMark) != 0;
    const int war = person->GetAbility(kAbilityWar);
    const int politics = person->GetAbility(kAbilityPolitics);
    if (marked && !destination->IsCity())
        return war - politics + 115;
    if (!marked && destination->IsCity())
        return person->GetMaxTroops() + war - politics + 115;
    return person->GetMaxTroops() + GetHighestAbilityKey(person);
}

CTask* CIdouPlanner::CreateMove(CIdouPersonGroup& group)
{
    // A target refused by SetTarget is null here, so an invalid destination yields no task instead
    // of an order without a goal.
    if (group.persons.IsEmpty() || !group.target)
        return nullptr;
    return GetPlannerExecutors().CreateExecutor(this, kCommandType, group.persons, group.target);
}

CTask* CIdouPlanner::SendOneTo(CChiikiBuildingData* city)
{
    CChiikiBuildingData* source = nullptr;
    int most = 0;
    for (CGameDataList::Position pos = m_surplus.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = Facility(CGameDataList::GetNext(pos));
        CPersonList available;
        int count = 0;
        // Only a facility with an available officer can become the source. The strict comparison
        // keeps the first one found when two are equally crowded.
        if (GetAvailableOfficersAt(available, count, facility) > 0 && facility->CountPersonsHere() > most) {
            most = facility->CountPersonsHere();
            source = facility;
        }
    }
    if (!source)
        return nullptr;
    CPersonList officers;
    int count = 0;
    // Fetched again for the chosen source, because the lists filled in the loop above do not
    // outlive their pass.
    GetAvailableOfficersAt(officers, count, source);
    SortByWorkValue(
        officers,
        [](CGameData* record) {
            const CPersonData* person = Person(record);
            // An officer without a peerage counts as index 76. With politics 80 and war 30 he
            // scores 160 + 76 - 30 = 206, while the same man at index 10 scores 140; the highest
            // score goes.
            const int peerage = person->GetShakuiIndex() < 0 ? kNoPeerage : person->GetShakuiIndex();
            return 2 * person->GetAbility(kAbilityPolitics) + peerage - person->GetAbility(kAbilityWar);
        },
        0);
    CIdouPersonGroup group;
    group.AddActor(officers.GetHead());
    group.SetTarget(city);
    return CreateMove(group);
}

CTask* CIdouPlanner::CreateExecutor()
{
    SortByWorkValue(m_deficit, [](CGameData* record) { return GetOfficerSurplus(Facility(record)); }, 1);
    // The destination leaves the list whether or not a move results, so it is served at most once
    // per start. The ascending sort just before puts the largest shortage at the head.
    CChiikiBuildingData* destination = Facility(m_deficit.RemoveHead());
    CChiikiBuildingList candidates;
    for (CGameDataList::Position pos = m_surplus.GetHeadPosition(); pos;) {
        CGameData* facility = CGameDataList::GetNext(pos);
        if (facility != destination)
            candidates.Add(facility);
    }
    // Without a source only this destination leaves the list; the next try
    // takes the next one.
    if (candidates.IsEmpty())
        return destination->IsCity() && destination->CountPersonsHere() == 0 ? SendOneTo(destination) : nullptr;

    SortByWorkValue(candidates, [](CGameData* record) { return GetOfficerSurplus(Facility(record)); }, 0);
    CChiikiBuildingData* source = Facility(candidates.GetHead());
    CForceData* actor = GetActor();
    CPersonList officers;
    int count = 0;
    // A source whose surplus officers are all unavailable is dropped, so that later tries do not
    // choose it again. This try ends without a move.
    if (GetAvailableOfficersAt(officers, count, source) == 0) {
        m_surplus.Remove(source);
        return nullptr;
    }
    // A frontier source offers its weakest officers first and keeps the strong ones; elsewhere the
    // strongest come first. The move key sort below reorders the same list, so this order can
    // matter only between officers with equal keys.
    SortByWorkValue(
        officers, [](CGameData* record) { return Person(record)->GetAbilitySum(); },
        IsFrontierFacilityOf2(actor, source) ? 1 : 0);
    // A frontier destination gets the officers with the highest keys, any other the lowest.
    SortByWorkValue(
        officers, [destination](CGameData* record) { return GetMoveKey(Person(record), destination); },
        IsFrontierFacilityOf2(actor, destination) ? 0 : 1);
    const int surplus = GetOfficerSurplus(source);
    // The smallest of three limits: a source 6 over and a destination 4 short move 4, and the
    // source stays listed. If the source is 3 over and the destination 8 short, 3 move and the
    // source is removed below.
    const int moving = std::min({surplus, -GetOfficerSurplus(destination), kMostOfficers});
    if (moving <= 0)
        return nullptr;
    CIdouPersonGroup group;
    int n = 0;
    // Fewer officers may be available than the surplus suggests, so the loop also stops at the end
    // of the list.
    for (CGameDataList::Position pos = officers.GetHeadPosition(); pos && n < moving; ++n)
        group.AddActor(CGameDataList::GetNext(pos));
    group.SetTarget(destination);
    if (moving >= surplus)
        m_surplus.Remove(source);
    return CreateMove(group);
}
