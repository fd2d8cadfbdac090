/*
 * Settles which policy a force follows and stores it in the force's spare word. Start queues the
 * acting force if IsPolicyReviewDue says so, and Step passes it to DecidePolicy, which branches on
 * a marked force, a delegated policy or a free choice. The branches end in setters that rewrite
 * the word when the policy differs. The free choice relies on work values that CountNeighbourhood
 * leaves on the force records, so the count has to come before the neighbours are ranked.
 */
#include "ai/HoushinPlanner.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "world/records/AreaData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/PolicyWord.h"
#include "world/search/ForceFrontier.h"
#include "world/store/WorldStore.h"

namespace {

// Percent chance that a policy is reviewed although nothing calls for it, so that a force does not
// hold on to it indefinitely.
constexpr int kReviewAnywayChance = 8;

// The result is a separate object built from the stored bits: changes to it take effect only once
// Store writes them back.
CPolicyWord WordOf(const CForceData* force)
{
    return CPolicyWord(force->GetSpareWord());
}

void Store(CForceData* force, const CPolicyWord& word)
{
    force->SetSpareWord(word.GetWord());
}

// Kind k without target, unless the word already holds kind k.
void SetPlainKind(CForceData* force, int kind)
{
    CPolicyWord word = WordOf(force);
    if (word.GetPolicyKind() == kind)
        return;
    word.SetPolicy(kind, -1);
    Store(force, word);
}

// Sorts the list by the keys (in list order), highest first (mode 0) or
// lowest first (mode 1), keeping each key as the record's work value.
void SortByValues(CGameDataList& list, const std::vector<int>& keys, int mode)
{
    // Keys are matched by position, so there must be at least one for each record. The records'
    // former work values are lost here.
    std::size_t i = 0;
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos; ++i)
        CGameDataList::GetNext(pos)->SetWorkValue(keys[i]);
    list.SortByKey(KeyWorkValue, mode);
}

bool HasForceWithGradeBelow(CForceData* force, int highest)
{
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* other = GetForceByIndex(i);
        if (!IsGameObjectValid(other) || other->IsSameMainForce(force))
            continue;
        // A negative grade is passed over instead of counting as the worst relation.
        const int grade = other->GetFriendshipGrade(force);
        if (grade >= 0 && grade <= highest)
            return true;
    }
    return false;
}

bool OwnsWholeArea(CForceData* force, CAreaData* area)
{
    // The ids below the first unit's cover the places on the map. One facility in the area that
    // the force does not own settles the answer; an area without facilities counts as owned.
    for (int id = 0; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (facility && facility->GetArea() == area && !force->IsOwnerOf(facility))
            return false;
    }
    return true;
}

} // namespace

void CPolicyContext::Load(CForceData* f)
{
    force = f;
    kind = WordOf(f).GetPolicyKind();
    f->CopyCityList(cities);
    leader = f->GetLeader();
    delegationPolicy = f->GetPolicy();
    delegationTarget = static_cast<int>(f->GetTargetId());
    funds = f->GetFunds();
    provisions = f->GetProvisions();
}

CHoushinPlanner::CHoushinPlanner(CTask* parent, CForceData* actor)
    : CPlanner(parent, kCommandType, actor)
{
}

int CHoushinPlanner::Start()
{
    if (!CanRun())
        return 0;
    // Emptied first so that a candidate from an earlier start cannot be decided again.
    m_candidates.RemoveAll();
    if (IsPolicyReviewDue(GetActor()))
        m_candidates.Add(GetActor());
    return m_candidates.IsEmpty() ? 0 : 1;
}

void CHoushinPlanner::Step()
{
    CPolicyContext context;
    while (CForceData* force = static_cast<CForceData*>(m_candidates.RemoveHead()))
        DecidePolicy(context, force);
    SetState(1);
    SetNext(GetParent(), FALSE);
}

bool CHoushinPlanner::IsPolicyReviewDue(CForceData* force)
{
    // A delegated policy is applied at every review, so a new instruction from the player reaches
    // the policy word without waiting for a roll.
    if (force->GetPolicy() != 0)
        return true;
    const CPolicyWord word = WordOf(force);
    switch (word.GetPolicyKind()) {
    case kKindGeneral:
        return true;
    case kKindDomestic:
        // DecideDefaultPolicy chooses this kind below 50 and it ends above 50, so at exactly 50
        // only the roll brings a review. The rebuild kind works the same way.
        return GetCityDevelopment(force) > 50 || Chance(kReviewAnywayChance);
    case kKindRebuild:
        return GetFacilityCondition(force) > 50 || Chance(kReviewAnywayChance);
    case kKindTargetForce: {
        CForceData* target = word.GetTargetForce();
        if (!IsGameObjectValid(target) || !target->IsMainForce() || !IsHostileForce(force, target))
            return true;
        const int grade = target->GetFriendshipGrade(force);
        // Looks for a force on strictly worse terms than the target: with the target at grade 2,
        // another at 0 or 1 makes the review due. Grade 0 cannot be undercut, so the search is
        // skipped.
        if (grade > 0 && HasForceWithGradeBelow(force, limsub(grade, 1)))
            return true;
        if (force->IsInCoalition() && GetCoalitionTarget() != target)
            return true;
        return Chance(kReviewAnywayChance);
    }
    case kKindTargetFacility: {
        CChiikiBuildingData* target = word.GetTargetFacility();
        if (force->IsOwnerOf(target))
            return true;
        // A valid link facility takes precedence over the stored target, and the review will
        // switch the policy to it.
        CChiikiBuildingData* link = force->GetLinkFacility();
        if (IsGameObjectValid(link) && link != target)
            return true;
        return Chance(kReviewAnywayChance);
    }
    case CPolicyWord::kPolicyArea:
        // This kind has no roll: it stands until the whole area is held.
        return OwnsWholeArea(force, word.GetTargetArea());
    case kKindInterior: {
        CChiikiBuildingList border;
        // A force that had no border leaves the interior policy as soon as one of its facilities
        // touches another side.
        return ListBorderFacilitiesOf(border, force) > 0 || Chance(kReviewAnywayChance);
    }
    default:
        return Chance(kReviewAnywayChance);
    }
}

void CHoushinPlanner::DecidePolicy(CPolicyContext& context, CForceData* force)
{
    context.Load(force);
    // Tested before the delegation, so a marked force does not follow a delegated policy.
    if (force->IsForceMarked()) {
        DecideMarkedForcePolicy(force);
        return;
    }
    switch (force->GetPolicy()) {
    case 0:
        DecideGeneralPolicy(force);
        break;
    case 1:
        SetPolicyDomestic(force);
        break;
    case 2:
        SetPolicyTargetForce(force, force->GetTargetForce());
        break;
    case 3:
        SetPolicyTargetFacility(force, force->GetTargetFacility());
        break;
    // Other delegation values leave the word as it stands, though IsPolicyReviewDue reports the
    // force as due each time.
    default:
        break;
    }
}

void CHoushinPlanner::DecideMarkedForcePolicy(CForceData* force)
{
    CChiikiBuildingData* link = force->GetLinkFacility();
    if (IsGameObjectValid(link)) {
        SetPolicyTargetFacility(force, link);
        return;
    }
    CForceList adjacent;
    ListAdjacentCorps(adjacent, force);
    CForceList hostile;
    std::vector<int> friendship;
    for (CGameDataList::Position pos = adjacent.GetHeadPosition(); pos;) {
        CForceData* other = static_cast<CForceData*>(CGameDataList::GetNext(pos));
        if (IsHostileForce(force, other)) {
            hostile.Add(other);
            friendship.push_back(other->GetFriendship(force));
        }
    }
    if (hostile.IsEmpty()) {
        SetPolicyGeneral(force);
        return;
    }
    // Lowest friendship toward this force first, so the head is the neighbour that likes it least.
    // The grade and the chance below are read the other way round, from this force toward the
    // neighbour.
    SortByValues(hostile, friendship, 1);
    CForceData* target = static_cast<CForceData*>(hostile.GetHead());
    // Adding 1 for a computer force makes the player's the readier target: at grade 1 the player's
    // force gives 1 and is targeted outright, while a computer force gives 2 and depends on the
    // roll. That roll is steep: friendship 50 gives (60 - 50) * 5 = 50, and 40 already gives 100.
    const int v = force->GetFriendshipGrade(target) + (target->IsPlayerForce() ? 0 : 1);
    if (v == 0 || v == 1)
        SetPolicyTargetForce(force, target);
    else if (v == 2 && Chance(limsub(60, force->GetFriendship(target)) * 5))
        SetPolicyTargetForce(force, target);
    else
        SetPolicyGeneral(force);
}

void CHoushinPlanner::DecideGeneralPolicy(CForceData* force)
{
    // The order of these tests is the order of precedence: the coalition's target, then the link
    // facility, then the lack of any border, and only then the state of the neighbourhood.
    if (force->IsCoalitionMember() || force->IsCoalitionLeader()) {
        SetPolicyTargetForce(force, GetCoalitionTarget());
        return;
    }
    CChiikiBuildingData* link = force->GetLinkFacility();
    if (IsGameObjectValid(link)) {
        SetPolicyTargetFacility(force, link);
        return;
    }
    CChiikiBuildingList border;
    if (ListBorderFacilitiesOf(border, force) == 0) {
        SetPolicyInterior(force);
        return;
    }
    CForceList mainForces;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* other = GetForceByIndex(i);
        if (IsGameObjectValid(other) && other->IsMainForce() && !other->IsForceMarked())
            mainForces.Add(other);
    }
    // The list takes in the actor's own main force as well, so two entries normally mean a single
    // remaining rival. The actor's may stand at the head, in which case the tail is the rival.
    if (mainForces.GetCount() == 2) {
        CForceData* other = static_cast<CForceData*>(mainForces.GetHead());
        if (other == GetActorMainForce())
            other = static_cast<CForceData*>(mainForces.GetTail());
        const int grade = GetHostilityGrade(other);
        if (grade >= 0 && grade <= 2)
            SetPolicyTargetForce(force, other);
        else
            DecideDefaultPolicy(force);
        return;
    }
    CForceList forces;
    CAreaList areas;
    CChiikiBuildingList unowned;
    // Besides filling the lists, this sets each main force's work value to its number of nearby
    // facilities, which GetHostileNeighbourKey reads below.
    CountNeighbourhood(force, mainForces, forces, areas, unowned);
    if (forces.IsEmpty() || areas.IsEmpty()) {
        DecideDefaultPolicy(force);
        return;
    }
    CForceList adjacent;
    ListAdjacentCorps(adjacent, force);
    CForceList hostile;
    for (CGameDataList::Position pos = adjacent.GetHeadPosition(); pos;) {
        CForceData* other = static_cast<CForceData*>(CGameDataList::GetNext(pos));
        if (IsHostileForce(force, other))
            hostile.Add(other);
    }
    if (hostile.IsEmpty()) {
        DecideDefaultPolicy(force);
        return;
    }
    if (hostile.GetCount() > 1) {
        std::vector<int> keys;
        // All keys are worked out before the sort, because SortByValues overwrites the work values
        // they are made from.
        for (CGameDataList::Position pos = hostile.GetHeadPosition(); pos;)
            keys.push_back(GetHostileNeighbourKey(static_cast<CForceData*>(CGameDataList::GetNext(pos)), force));
        SortByValues(hostile, keys, 0);
    }
    CForceData* target = static_cast<CForceData*>(hostile.GetHead());
    // The grade contains a roll, so it is taken once and kept; a second call could answer
    // differently.
    const int grade = GetHostilityGrade(target);
    if (grade == 0 || grade == 1)
        SetPolicyTargetForce(force, target);
    else if (hostile.GetCount() == 1 || grade == 2 || grade == 3)
        DecideDefaultPolicy(force);
    // Several neighbours and a grade of 4 or more: the policy stays.
}

void CHoushinPlanner::DecideDefaultPolicy(CForceData* force)
{
    // Cities come before facilities: rebuilding is considered only once development has reached
    // 50.
    if (GetCityDevelopment(force) < 50)
        SetPolicyDomestic(force);
    else if (GetFacilityCondition(force) < 50)
        SetPolicyRebuild(force);
    else
        SetPolicyGeneral(force);
}

int CHoushinPlanner::GetHostilityGrade(CForceData* other)
{
    CForceData* actor = GetActor();
    if (!IsHostileForce(actor, other)) {
        // A force that is no enemy never grades below 3, so it is not picked as a target on this
        // grade. An invalid one starts at 2 and is raised to 3 as well.
        const int grade = IsGameObjectValid(other) ? other->GetFriendshipGrade(actor) : 2;
        return std::max(grade, 3);
    }
    CPersonData* leader = GetActorLeader();
    const int ambition = leader ? leader->GetAmbition() : 0;
    // The larger x, the lower the friendship that gets graded, so an ambitious leader turns on a
    // neighbour sooner. The extra 10 makes the player's force a likelier target.
    int x = ambition + rnd(ambition, 11, 1);
    if (other->IsPlayerForce())
        x += 10;
    return CForceData::GetFriendshipGradeOf(limsub(other->GetFriendship(actor), x));
}

int CHoushinPlanner::GetHostileNeighbourKey(CForceData* other, CForceData* reference) const
{
    // Doubling leaves room for the player's extra point between two grades: grade 1 gives 8, or 9
    // for a player's force, and grade 0 gives 10. For example, d = 8 with 3 facilities and 20 rank
    // points gives (8 * 250 + 3) * 50 + 30 = 100180. One more facility adds 50, one more step of d
    // adds 12500.
    int d = limsub(5, other->GetFriendshipGrade(reference)) * 2;
    if (other->IsPlayerForce())
        ++d;
    // A corps the neighbourhood count did not reach still holds another
    // planner's work value (a troop or strength sum): the key is reckoned
    // wide and held to the int range, so such a value sorts high instead of
    // wrapping round.
    const std::int64_t key
        = (static_cast<std::int64_t>(d) * 250 + other->GetWorkValue()) * 50 + limsub(50, GetForceRankPoints(other));
    return static_cast<int>(std::clamp<std::int64_t>(
        key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void CHoushinPlanner::CountNeighbourhood(CForceData* force, const CGameDataList& mainForces, CGameDataList& forces,
    CGameDataList& areas, CGameDataList& unowned)
{
    forces.RemoveAll();
    areas.RemoveAll();
    unowned.RemoveAll();
    CForceFrontier frontier;
    CChiikiBuildingList near;
    frontier.ListBuildings(near, force, kFrontierMark, 0);
    CCityList cities;
    CChiikiBuildingList work;
    auto addCity = [&](CCityData* city) {
        // A city enters once, and its facility slots with it, so a city reached from several
        // neighbours is not counted twice.
        if (!city || cities.Contains(city))
            return;
        cities.Add(city);
        CChiikiBuildingList slots;
        city->GetAllFacilitySlots(slots);
        work.AddFrom(slots);
    };
    for (CGameDataList::Position pos = near.GetHeadPosition(); pos;)
        addCity(static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos))->GetOwningCity());
    // Each city's successor is taken before the city is expanded: the walk
    // goes on into the cities appended meanwhile and stops after the city
    // that was last when its turn came.
    for (CGameDataList::Position pos = cities.GetHeadPosition(); pos;) {
        CCityData* city = static_cast<CCityData*>(CGameDataList::GetNext(pos));
        // Read before the neighbours are appended. Starting from A and B, if A adds C, then B is
        // no longer last and C is expanded too; if C adds D, the walk still stops after C, and D's
        // facilities count without D being expanded.
        const bool wasLast = pos == nullptr;
        CCityList neighbours;
        city->GetNeighbourCities(neighbours);
        for (CGameDataList::Position n = neighbours.GetHeadPosition(); n;)
            addCity(static_cast<CCityData*>(CGameDataList::GetNext(n)));
        if (wasLast)
            break;
    }
    int forceCounts[kForceCount] = {};
    int areaCounts[kAreaCount] = {};
    for (CGameDataList::Position pos = work.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos));
        if (facility->IsUnowned()) {
            // An unowned facility belongs to no force's count but still adds to its area below.
            unowned.Add(facility);
        } else if (force->IsOwnerOf(facility)) {
            // Skips the area count too, so an area where the force owns everything nearby stays at
            // 0 and is not listed.
            continue;
        } else if (CForceData* corps = facility->GetCorps()) {
            const int index = corps->GetMainForceIndex();
            // The index goes straight into a fixed array, so values outside it are dropped.
            if (index >= 0 && index < kForceCount)
                ++forceCounts[index];
        }
        const int area = facility->GetAreaIndex();
        if (area >= 0 && area < kAreaCount)
            ++areaCounts[area];
    }
    for (CGameDataList::Position pos = mainForces.GetHeadPosition(); pos;) {
        CGameData* other = CGameDataList::GetNext(pos);
        const int count = forceCounts[other->GetIndex()];
        // Written even when the count is 0, so that a main force does not keep a value from an
        // earlier sort. Forces outside mainForces are not touched.
        other->SetWorkValue(count);
        if (count > 0)
            forces.Add(other);
    }
    for (int i = 0; i < kAreaCount; ++i)
        if (CAreaData* area = GetAreaByIndex(i)) {
            area->SetWorkValue(areaCounts[i]);
            if (areaCounts[i] > 0)
                areas.Add(area);
        }
}

void CHoushinPlanner::SetPolicyGeneral(CForceData* force)
{
    SetPlainKind(force, kKindGeneral);
}

void CHoushinPlanner::SetPolicyDomestic(CForceData* force)
{
    SetPlainKind(force, kKindDomestic);
}

void CHoushinPlanner::SetPolicyInterior(CForceData* force)
{
    SetPlainKind(force, kKindInterior);
}

void CHoushinPlanner::SetPolicyRebuild(CForceData* force)
{
    SetPlainKind(force, kKindRebuild);
}

void CHoushinPlanner::SetPolicyTargetForce(CForceData* force, CForceData* target)
{
    CPolicyWord word = WordOf(force);
    CForceData* current = word.GetTargetForce();
    // The comparison uses the target's main force, so naming a corps of the force already aimed at
    // leaves the word unchanged. Validity is tested first because target is dereferenced.
    if (word.GetPolicyKind() == kKindTargetForce && IsGameObjectValid(current) && IsGameObjectValid(target)
        && current == target->GetMainForce())
        return;
    word.SetTargetForce(target);
    Store(force, word);
}

void CHoushinPlanner::SetPolicyTargetFacility(CForceData* force, CChiikiBuildingData* target)
{
    CPolicyWord word = WordOf(force);
    CChiikiBuildingData* current = word.GetTargetFacility();
    // The validity test keeps a missing stored target from matching a missing new one.
    if (word.GetPolicyKind() == kKindTargetFacility && IsGameObjectValid(current) && current == target)
        return;
    word.SetTargetFacility(target);
    Store(force, word);
}

int GetCityDevelopment(CForceData* force)
{
    CCityList cities;
    force->GetCorpsCities(cities);
    long long agriculture = 0, agricultureCaps = 0, commerce = 0, commerceCaps = 0, order = 0;
    for (CGameDataList::Position pos = cities.GetHeadPosition(); pos;) {
        CCityData* city = static_cast<CCityData*>(CGameDataList::GetNext(pos));
        agriculture += city->GetAgriculture();
        agricultureCaps += city->GetMaxAgriculture();
        commerce += city->GetCommerce();
        commerceCaps += city->GetCommerceCap();
        order += city->GetPopularSupport();
    }
    auto percent = [](long long value, long long total) {
        // A total of 0 counts as fully developed and avoids dividing by zero. A corps without
        // cities therefore gets (100 + 100 + 0) / 3 = 66 and is not sent into domestic work.
        return total <= 0 ? 100 : static_cast<int>(value * 100 / total);
    };
    // With agriculture at 40 percent, commerce at 60 and a single city of order 500, the result is
    // (40 + 60 + 50) / 3 = 50.
    return (percent(agriculture, agricultureCaps) + percent(commerce, commerceCaps) + percent(order, 1000)) / 3;
}

int GetFacilityCondition(CForceData* force)
{
    CChiikiBuildingList facilities;
    force->GetAllCorpsFacilities(facilities);
    int durability = 0, maxDurability = 0, morale = 0;
    for (CGameDataList::Position pos = facilities.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos));
        durability += facility->GetDurability();
        maxDurability += facility->GetMaxDurability();
        morale += facility->GetMorale();
    }
    // Morale is summed, not averaged: durability at 60 percent and two facilities with morale 30
    // and 40 give (60 + 70) / 2 = 65.
    return (PercentOf(durability, maxDurability) + PercentOf(morale, 100)) / 2;
}

int ListBorderFacilitiesOf(CGameDataList& out, CForceData* force)
{
    // The caller's list is replaced, not extended, so the returned count is that of the border
    // facilities alone.
    out.RemoveAll();
    CChiikiBuildingList facilities;
    force->GetAllCorpsFacilities(facilities);
    CForceFrontier frontier;
    for (CGameDataList::Position pos = facilities.GetHeadPosition(); pos;) {
        CGameData* facility = CGameDataList::GetNext(pos);
        if (frontier.IsBorderBuilding(force, facility))
            out.Add(facility);
    }
    return out.GetCount();
}

CForceData* GetCoalitionTarget()
{
    // The lowest index wins if several qualify. With none the result is null, which differs from
    // any valid target and so makes IsPolicyReviewDue call for a review of a coalition member's
    // target force.
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force) && force->IsMainForce() && force->IsCoalitionTarget())
            return force;
    }
    return nullptr;
}
