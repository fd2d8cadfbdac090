/*
 * Runs the tries of a computer planner and answers the questions about forces, facilities, units
 * and officers that its choices rest on. The constructor fixes the number of tries, CanRun gates
 * the command, and Step repeats tries until the base step switches to a child task, leaving in
 * m_plannerState whether the next Step goes on or returns to the parent. Target choice passes from
 * TryAssignActorsToAny through TryAssignActors to the derived planner's SelectActors, and the
 * outcome goes into a CPlannerChoice. The free functions keep no state between calls, and those
 * that fill a list clear it first.
 */
#include "ai/Planner.h"

#include <algorithm>

#include "ai/CommandTypeTable.h"
#include "ai/GeigekiPlanner.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/ForceList.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRules.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/PolicyWord.h"
#include "world/records/UnitData.h"
#include "world/search/ForceFrontier.h"
#include "world/search/GameDataAround.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kDifficultyBeginner = 0;
constexpr int kDifficultyAdvanced = 1;
// Bit of the person's flags that makes FilterAvailableOfficers pass an officer over.
constexpr DWORD kPersonActedThisTurn = 0x1000;

// The marks are read from the main force, so a corps gets the same answer as the force it belongs
// to. An unusable force reads as word 0 instead of being dereferenced.
CPolicyWord MainForceWord(const CForceData* force)
{
    return CPolicyWord(IsGameObjectValid(force) ? force->GetMainForce()->GetSpareWord() : 0);
}

} // namespace

int ComputePlannerTries(int b, bool restrained, bool beginner)
{
    int f = restrained ? 2 : 3;
    if (beginner)
        --f;
    // The added 1 rounds to the nearest whole try: b = 5 gives 16 / 3 = 5 with f = 3, 11 / 3 = 3
    // with f = 2 and 6 / 3 = 2 with f = 1.
    int tries = (b * f + 1) / 3;
    if (tries > b)
        tries = b;
    // The floor matters for small bytes: b = 1 with f = 1 gives 2 / 3 = 0 and is raised to 1. A
    // tries byte of 0 also ends as one try, so it does not switch a planner off.
    return tries < 1 ? 1 : tries;
}

// The restrained mark and the difficulty are read once, here; a change of either later does not
// alter the tries this planner was given.
CPlanner::CPlanner(CTask* parent, int commandType, CForceData* actor)
    : CCommandBase(parent, commandType, actor)
{
    const bool restrained = IsRestrainedForce(actor);
    const bool beginner = GetGameProgress().GetDifficulty() == kDifficultyBeginner;
    SetTries(ComputePlannerTries(GetCommandTypeRecord(commandType).tries, restrained, beginner));
}

// The base check has to come first, because the lines after it use the actor without testing it
// again.
int CPlanner::CanRun()
{
    if (!CCommandBase::CanRun())
        return 0;
    CForceData* actor = GetActor();
    if (actor->IsPlayerCorps())
        return 0;
    const CommandTypeRecord& row = GetCommandTypeRecord(GetCommandType());
    int start = row.startDays;
    // Whole-number halving: a start day of 5 becomes 2. The row itself is untouched, and the
    // period is not shortened.
    if (GetGameProgress().GetDifficulty() == kDifficultyAdvanced)
        start /= 2;
    // With the rules active, command 15 is decided by the roll alone and the row's start day and
    // period are not consulted. The roll is drawn only in that case; otherwise the period check
    // decides.
    constexpr int kReward = 15;
    // A linked tool lets rewards come from the first turn on, three turns
    // in four.
    const bool due = GetCommandType() == kReward && GetHardRules().IsActive()
        ? rnd(4, 11, 1) != 0
        : IsCommandPeriodDue(start, row.periodDays, actor->GetIndex());
    if (!due)
        return 0;
    // The row's flags are permissions: a marked force is refused unless kMarkedForce is set, and
    // below, a corps that is not the main force is refused unless kCorps is set.
    if (!(row.flags & CommandTypeRecord::kMarkedForce) && actor->IsForceMarked())
        return 0;
    if (!(row.flags & CommandTypeRecord::kCorps) && !actor->IsMainForce())
        return 0;
    return 1;
}

// One call may make several tries. It ends when a try starts a child task, when PrepareTry
// refuses, or when no tries are left.
void CPlanner::Step()
{
    // Reached after a child started by the last try has run: the state was left at 0 then, so
    // control passes to the parent without another try.
    if (IsTaskStateFinished(m_plannerState)) {
        SetNext(GetParent(), FALSE);
        return;
    }
    // Holds only while the loop runs; each way out below replaces it.
    m_plannerState = 1;
    for (;;) {
        // Asked again after every failed try in the same call, so an override may end the planner
        // halfway. SetState(1) is called on this exit only, not when the tries run out.
        if (!PrepareTry()) {
            SetState(1);
            m_plannerState = 0;
            SetNext(GetParent(), FALSE);
            return;
        }
        // Makes one try. The count is not lowered in this function, so the loop relies on the base
        // step or on an override of PrepareTry or HasTriesLeft to come to an end.
        CCommandBase::Step();
        // A switch is already pending, so SetNext is not called here. The state stored now decides
        // what the next Step does: kTaskStateFirst goes on trying, 0 returns to the parent.
        if (IsSwitchPending()) {
            m_plannerState = HasTriesLeft() ? kTaskStateFirst : 0;
            return;
        }
        if (!HasTriesLeft()) {
            m_plannerState = 0;
            SetNext(GetParent(), FALSE);
            return;
        }
    }
}

// The default refuses, so TryAssignActors fails for a planner that does not override this.
bool CPlanner::SelectActors(CGameDataList&, CGameDataList&, CGameData*, DWORD)
{
    return false;
}

int CPlanner::GetReachDays() const
{
    return GetCommandTypeRecord(GetCommandType()).reachDays;
}

bool CPlanner::Chance(int percent)
{
    return kakuritsu(percent, 11, 1) != 0;
}

// On failure the choice is left untouched, so a caller can try another target with the same one.
// Success follows the result of SelectActors, not the number of persons it put in the list.
bool CPlanner::TryAssignActors(CPlannerChoice& choice, CGameDataList& candidates, CGameData* target, DWORD extra, int n)
{
    if (candidates.IsEmpty() || !IsGameObjectValid(target) || n <= 0)
        return false;
    // The list takes the candidates' element class, so it holds the same kind of record.
    CVornDataList chosen(candidates.GetElementClass());
    if (!SelectActors(chosen, candidates, target, extra))
        return false;
    int given = 0;
    // Takes from the head, so the order SelectActors leaves is the order of preference: of five
    // chosen with n = 3, the first three are given.
    for (CGameDataList::Position pos = chosen.GetHeadPosition(); pos && given < n; ++given)
        choice.AddActor(CGameDataList::GetNext(pos));
    choice.SetTarget(target);
    return true;
}

namespace {

// The facility a target stands for: itself, or the base of a person's unit.
const CGameData* TargetPlace(const CGameData* target)
{
    // The cast yields null both for a null target and for one that is not a person; either is then
    // returned unchanged.
    if (const auto* person = dynamic_cast<const CPersonData*>(target))
        return person->GetBase();
    return target;
}

} // namespace

// The threat test comes first and covers burning and discord too, so those two must pass it as
// well as their own rule below.
bool IsLinkedToolTargetAllowed(int commandType, const CGameData* target)
{
    constexpr int kSearch = 23;
    constexpr int kRecruit = 24;
    constexpr int kDiscord = 29;
    constexpr int kBurn = 30;
    constexpr int kSeize = 31;
    constexpr int kDangerousThreat = 10;
    const CHardRules& rules = GetHardRules();
    if (!rules.IsActive())
        return true;
    // Agents are not sent where an army is about to fall on the place.
    if ((commandType == kSearch || commandType == kRecruit || (commandType >= kDiscord && commandType <= kSeize))
        && CGeigekiPlanner::GetThreatLevel(TargetPlace(target)) >= kDangerousThreat)
        return false;
    if (commandType == kBurn)
        return !rules.Option(hard::kNoComputerBurn);
    // From here on only discord is left; the other commands have nothing more to pass.
    if (commandType != kDiscord)
        return true;
    if (rules.Option(hard::kNoComputerDiscord))
        return false;
    // Only an officer who stands out in something is worth turning.
    const auto* person = dynamic_cast<const CPersonData*>(target);
    // A target that is not a person has no abilities to judge and is let through.
    return !person || StandsOutInSomething(person);
}

// Each limit is inclusive and enough by itself: war 60 passes with everything else low, while war
// 59, intelligence 64, politics 59 and leadership 64 fail together.
bool StandsOutInSomething(const CPersonData* person)
{
    return person->GetAbility(kAbilityWar) >= 60 || person->GetAbility(kAbilityIntelligence) >= 65
        || person->GetAbility(kAbilityPolitics) >= 60 || person->GetAbility(kAbilityLeadership) >= 65;
}

bool MayDelegatedCorpsServe(const CForceData* corps)
{
    // The validity test stands before the main force is asked for. An unusable corps therefore
    // yields true, so this answer does not tell a caller that the corps is usable.
    if (!GetHardRules().IsActive() || !IsGameObjectValid(corps) || !corps->GetMainForce()->IsPlayerCorps())
        return true;
    return !GetHardRules().Option(hard::kNoDelegatedTransport) && GetGameProgress().GetTurnOrder().Contains(corps);
}

// The first target that fits wins, so the list should come sorted by preference. The linked tool's
// target rule is applied here and not in TryAssignActors; a direct caller of that one has to ask
// it separately.
bool CPlanner::TryAssignActorsToAny(
    CPlannerChoice& choice, CGameDataList& targets, CGameDataList& candidates, DWORD extra, int n)
{
    for (CGameDataList::Position pos = targets.GetHeadPosition(); pos;) {
        CGameData* target = CGameDataList::GetNext(pos);
        if (IsLinkedToolTargetAllowed(GetCommandType(), target)
            && TryAssignActors(choice, candidates, target, extra, n))
            return true;
    }
    return false;
}

namespace {

constexpr int kGarrisonStationed = 1;

// The actor corps' facilities among the map ids first..last-1, or of the
// list, whose garrison is stationed.
int CollectOwn(CGameDataList& out, const CForceData* actor, const CGameDataList* within, int last)
{
    // Cleared before the source list is read, so out and within must be different lists; the same
    // list passed twice would come back empty.
    out.RemoveAll();
    auto take = [&](CGameData* record) {
        // Records that are not facilities come out null and are skipped, so the source list may be
        // mixed.
        CChiikiBuildingData* facility = DowncastGameObject<CChiikiBuildingData>(record);
        if (facility && facility->GetId() < last && facility->BelongsToCorps(actor)
            && facility->HasGarrisonEffectiveState(kGarrisonStationed))
            out.Add(facility);
    };
    if (within) {
        for (CGameDataList::Position pos = within->GetHeadPosition(); pos;)
            take(CGameDataList::GetNext(pos));
    } else {
        // Walks the ids upward, so the result is in map id order here, but in the order of the
        // given list above.
        for (int id = 0; id < last; ++id)
            take(GetRegionalBuildingByMapId(id));
    }
    return out.GetCount();
}

} // namespace

int CPlanner::GetOwnCities(CGameDataList& out, const CGameDataList* within) const
{
    // City ids come before the other map ids, so this bound alone keeps the buildings out, also
    // when a list is given.
    return CollectOwn(out, GetActor(), within, kCityCount);
}

int CPlanner::GetOwnFacilities(CGameDataList& out, const CGameDataList* within) const
{
    return CollectOwn(out, GetActor(), within, kMapObjectFirstUnit);
}

CForceData* CPlanner::GetPolicyTargetForce() const
{
    CForceData* actor = GetActor();
    if (!IsGameObjectValid(actor))
        return nullptr;
    // The policy is read from the actor's own word, so a corps follows its own aim, unlike the
    // marks that MainForceWord takes from the main force.
    const CPolicyWord word(actor->GetSpareWord());
    CForceData* target = word.GetTargetForce();
    // The facility is looked at only when the word names no force. Its owner may be unusable,
    // which the check below catches.
    if (!target)
        if (CChiikiBuildingData* facility = word.GetTargetFacility())
            target = facility->GetForce();
    if (!IsGameObjectValid(target))
        return nullptr;
    // Raised to the main force before the hostility test, so callers get a main force and not one
    // of its corps.
    target = target->GetMainForce();
    return IsHostileForce(actor, target) ? target : nullptr;
}

// Asks the other force about the actor. IsHostileForce asks the opposite way, the first force
// about the second, so the two should not be swapped without care.
int CPlanner::GetFriendship(const CForceData* other) const
{
    return IsGameObjectValid(other) && IsGameObjectValid(GetActor()) ? other->GetFriendship(GetActor()) : 50;
}

int CPlanner::GetFriendshipGrade(const CForceData* other) const
{
    return IsGameObjectValid(other) && IsGameObjectValid(GetActor()) ? other->GetFriendshipGrade(GetActor()) : 2;
}

bool CPlanner::IsFrontierFacility(const CChiikiBuildingData* facility) const
{
    return IsFrontierFacilityOf(GetActor(), facility);
}

bool CPlanner::IsFrontierFacility2(const CChiikiBuildingData* facility) const
{
    return IsFrontierFacilityOf2(GetActor(), facility);
}

int PercentOf(int value, int total)
{
    if (total <= 0)
        return 100;
    // Widened before multiplying, since value x 100 would overflow an int above 21,474,836. The
    // result is cut, not rounded (2 of 3 gives 66), and may exceed 100 (300 of 200 gives 150).
    return static_cast<int>(static_cast<long long>(value) * 100 / total);
}

bool IsShieldedForce(const CForceData* force)
{
    return MainForceWord(force).IsShielded();
}

bool IsRestrainedForce(const CForceData* force)
{
    return MainForceWord(force).IsRestrained();
}

int GetForceRankPoints(const CForceData* force)
{
    return MainForceWord(force).GetRankingPoints();
}

// The order of the arguments matters: the coalition membership and the friendship grade tested are
// those of a, so swapping them can change the answer.
bool IsHostileForce(const CForceData* a, const CForceData* b)
{
    // A linked tool leaves no force out for its mark.
    if (!IsGameObjectValid(a) || !IsGameObjectValid(b) || a->IsSameMainForce(b)
        || (b->IsForceMarked() && !GetHardRules().IsActive()))
        return false;
    // Comes before the link and friendship tests, so a coalition member treats the common target
    // as hostile even on good terms with it, and spares a fellow member even on bad terms. When a
    // is in no coalition, neither rule applies.
    if (a->IsInCoalition()) {
        if (b->IsCoalitionTarget())
            return true;
        if (b->IsInCoalition())
            return false;
    }
    if (a->IsLinkedWith(b))
        return false;
    return a->GetFriendshipGrade(b) < 3;
}

bool IsOrdinaryFacility(const CChiikiBuildingData* facility)
{
    return IsGameObjectValid(facility) && !facility->IsVacant() && !facility->IsUnderConstruction()
        && !facility->IsCityFacility();
}

// Looks at the order record's object id, not at the second id that GetOrderTargetId prefers, so
// the two may name different objects for one unit.
CGameData* GetUnitOrderFacility(const CUnitData* unit)
{
    if (!IsGameObjectValid(unit))
        return nullptr;
    COrderRecord order;
    unit->GetOrderRecord(order, TRUE);
    const DWORD id = order.GetObjectId();
    // The high 16 bits of a typed id are the kind and the low 16 the number: 0x00030007 is kind 3,
    // a unit, number 7. An id of 0xFFFFFFFF gives kind 65535 and is refused below.
    const int kind = static_cast<int>(id >> 16);
    if (kind != 3 && kind != 4 && kind != 5)
        return nullptr;
    CGameData* object = GetGameObjectByTypedId(id);
    return IsGameObjectValid(object) ? object : nullptr;
}

bool IsHostileFacility(const CForceData* force, const CChiikiBuildingData* facility)
{
    // The ordinary test guards the call after it, so GetForce is asked only of a usable, occupied
    // facility.
    return IsOrdinaryFacility(facility) && IsHostileForce(force, facility->GetForce());
}

bool IsFrontierFacilityOf(const CForceData* force, const CChiikiBuildingData* facility)
{
    if (!IsOrdinaryFacility(facility))
        return false;
    // The border bit alone also marks another side's facility next to an own
    // one: a frontier facility of the force is its own as well.
    CForceFrontier frontier;
    const DWORD both = kFrontierOwn | kFrontierBorder;
    return (frontier.GetBuildingFlags(force, facility) & both) == both;
}

bool IsFrontierFacilityOf2(const CForceData* force, const CChiikiBuildingData* facility)
{
    if (!IsOrdinaryFacility(facility))
        return false;
    CForceFrontier frontier;
    return (frontier.GetBuildingFlags(force, facility) & kFrontierMark) != 0;
}

bool HasFrontierFacilityInCity(const CForceData* force, CCityData* city)
{
    if (!IsGameObjectValid(city))
        return false;
    CChiikiBuildingList slots;
    city->GetAllFacilitySlots(slots);
    // The slots may include vacant ones or ones still being built; IsFrontierFacilityOf turns
    // those down, so no filter is needed here.
    for (CGameDataList::Position pos = slots.GetHeadPosition(); pos;)
        if (IsFrontierFacilityOf(force, static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos))))
            return true;
    return false;
}

int ListAdjacentFacilities(CGameDataList& out, const CChiikiBuildingData* facility)
{
    // Cleared before the check, so an unusable facility leaves an empty list and not the caller's
    // old entries. The other adjacency helpers below keep the same rule.
    out.RemoveAll();
    if (!IsGameObjectValid(facility))
        return 0;
    CChiikiBuildingAround around;
    return around.GetAround(out, facility->GetId());
}

int ListAdjacentCities(CGameDataList& out, const CCityData* city)
{
    out.RemoveAll();
    if (!IsGameObjectValid(city))
        return 0;
    CCityAround around;
    return around.GetAround(out, city->GetIndex());
}

bool IsPersonNearCity(const CPersonData* person, const CCityData* city)
{
    const CCityData* home = IsGameObjectValid(person) ? person->GetCity() : nullptr;
    if (!home || !IsGameObjectValid(city))
        return false;
    // Settles the person's own city directly, so the answer does not depend on whether the
    // adjacency table lists a city beside itself.
    if (home == city)
        return true;
    CCityList around;
    ListAdjacentCities(around, city);
    return around.Contains(home);
}

int ListAdjacentForces(CGameDataList& out, const CForceData* force)
{
    out.RemoveAll();
    if (!IsGameObjectValid(force))
        return 0;
    CForceAround around;
    return around.GetAround(out, force->GetIndex());
}

int ListAdjacentCorps(CGameDataList& out, const CForceData* force)
{
    out.RemoveAll();
    if (!IsGameObjectValid(force))
        return 0;
    CCorpsAround around;
    return around.GetAround(out, force->GetIndex());
}

namespace {

constexpr int kOrderAttack = 38;
constexpr int kOrderAdvance = 39;
constexpr int kKindUnit = 3;

bool OrderTargets(const CUnitData* unit, const CChiikiBuildingData* facility)
{
    // The validity test keeps an unusable facility from matching whatever a failed lookup returns.
    // The comparison is by record address, not by id.
    return IsGameObjectValid(facility) && GetRegionalBuildingByTypedId(GetOrderTargetId(unit)) == facility;
}

// Gives 0 for an unusable unit and for one without members, so callers cannot tell these apart.
int MaxMemberAbility(CUnitData* unit, int ability)
{
    if (!IsGameObjectValid(unit))
        return 0;
    int best = 0;
    const CPersonList& members = unit->GetMemberList();
    for (CGameDataList::Position pos = members.GetHeadPosition(); pos;)
        if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            best = std::max(best, person->GetAbility(ability));
    return best;
}

} // namespace

DWORD GetOrderTargetId(const CUnitData* unit)
{
    // The unit is used unchecked, so callers test it first. With a second id of 0x00040002 and an
    // object id of 0x00030005, the result is 0x00040002.
    const DWORD second = unit->GetOrderSecondId();
    return second != 0xFFFFFFFFu ? second : unit->GetOrderObjectId();
}

bool IsAttackingFacility(CUnitData* unit, const CChiikiBuildingData* facility)
{
    if (!IsGameObjectValid(unit))
        return false;
    const DWORD flags = unit->GetFlagWord();
    return (flags & CUnitData::kFlagOnField) && !(flags & CUnitData::kFlagAgent) && unit->GetOrderCode() == kOrderAttack
        && OrderTargets(unit, facility);
}

bool IsMarchingToOwnFacility(CUnitData* unit, const CChiikiBuildingData* facility)
{
    if (!IsGameObjectValid(unit) || (unit->GetFlagWord() & CUnitData::kFlagGarrison))
        return false;
    // Ownership is tested at the moment of the call: a unit still advancing on a facility that its
    // force has since lost no longer counts.
    return IsGameObjectValid(facility) && facility->IsOwnedByForce(unit->GetForce())
        && unit->GetOrderCode() == kOrderAdvance && OrderTargets(unit, facility);
}

bool IsTargetingUnit(CUnitData* unit, const CUnitData* reference)
{
    if (!IsGameObjectValid(unit) || (unit->GetFlagWord() & CUnitData::kFlagGarrison) || unit == reference)
        return false;
    const DWORD target = GetOrderTargetId(unit);
    // The kind must be tested before the low 16 bits are used as a unit index, since another kind
    // numbers different objects: 0x0003000C is unit 12, 0x0004000C is not a unit.
    if (static_cast<int>(target >> 16) != kKindUnit)
        return false;
    CUnitData* named = GetUnitByIndex(static_cast<int>(target & 0xFFFF));
    // A unit whose named target is gone counts for whatever reference is asked about, so the same
    // unit can be reported for several references.
    return named == reference || !IsGameObjectValid(named);
}

bool IsNextToForce(const CChiikiBuildingData* facility, const CForceData* force)
{
    if (!IsGameObjectValid(force))
        return false;
    CChiikiBuildingList around;
    ListAdjacentFacilities(around, facility);
    for (CGameDataList::Position pos = around.GetHeadPosition(); pos;) {
        CChiikiBuildingData* other = static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos));
        if (IsOrdinaryFacility(other) && other->IsOwnedByForce(force))
            return true;
    }
    return false;
}

int GetMaxMemberLeadership(CUnitData* unit)
{
    return MaxMemberAbility(unit, kAbilityLeadership);
}

int GetMaxMemberIntelligence(CUnitData* unit)
{
    return MaxMemberAbility(unit, kAbilityIntelligence);
}

int GetGarrisonLeadershipKey(CChiikiBuildingData* facility)
{
    if (!IsOrdinaryFacility(facility))
        return 0;
    CPersonData* leader = facility->GetGarrison().GetLeader();
    // A garrison without a leader gets 0, the same key as a facility that is not ordinary.
    return leader ? leader->GetAbility(kAbilityLeadership) : 0;
}

// The output is cleared before the persons are read, so the two lists must differ; the two helpers
// below gather into a list of their own for this.
int FilterAvailableOfficers(CGameDataList& out, const CGameDataList& persons)
{
    out.RemoveAll();
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;) {
        CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        // Mask 15 has bits 0 to 3 set, one for each accepted status.
        if (person && person->MatchStatus(15, 1) && !(person->GetFlags() & kPersonActedThisTurn))
            out.Add(person);
    }
    return out.GetCount();
}

int GetAvailableOfficersIn(CGameDataList& out, const CGameDataList& cities)
{
    CPersonList persons;
    persons.FillFromCities(cities, nullptr, false);
    return FilterAvailableOfficers(out, persons);
}

int GetAvailableOfficersAt(CGameDataList& out, int& count, CChiikiBuildingData* facility)
{
    CPersonList persons;
    // For an unusable facility count is 0 and the list stays empty, so out ends up empty too.
    count = IsGameObjectValid(facility) ? persons.FillFromBuilding(facility, nullptr, false) : 0;
    return FilterAvailableOfficers(out, persons);
}

int ListFacilitiesNearOwn(CGameDataList& out, const CForceData* force)
{
    out.RemoveAll();
    if (!IsGameObjectValid(force))
        return 0;
    CChiikiBuildingList facilities;
    force->GetAllCorpsFacilities(facilities);
    CForceFrontier frontier;
    for (CGameDataList::Position pos = facilities.GetHeadPosition(); pos;) {
        CGameData* facility = CGameDataList::GetNext(pos);
        if (frontier.HasFrontierMark(force, facility))
            out.Add(facility);
    }
    return out.GetCount();
}

int GetHighestAbilityKey(const CPersonData* person)
{
    int best = 0;
    for (int i = 0; i < 4; ++i)
        best = std::max(best, person->GetAbility(i));
    return best;
}

int GetAbilityRankKey(const CPersonData* person)
{
    // The highest ability decides as long as the sums differ by less than 460: a best of 90 with
    // sum 200 gives 41,600 and beats a best of 89 with sum 350, which gives 41,290.
    return 460 * GetHighestAbilityKey(person) + person->GetAbilitySum();
}

int GetAptitudeKey(const CPersonData* person, int ability)
{
    // The deduction is one point per full 46 of the ability sum, reaching its limit of 10 at 460.
    // An ability of 80 with sum 300 gives 80 - 6 = 74 and loses to 78 with sum 150, which gives 78
    // - 3 = 75.
    return person->GetAbility(ability) - std::min(person->GetAbilitySum() / 46, 10);
}

int GetLeadershipAptitudeKey(const CPersonData* person)
{
    return GetAptitudeKey(person, kAbilityLeadership);
}

int GetWarAptitudeKey(const CPersonData* person)
{
    return GetAptitudeKey(person, kAbilityWar);
}

int GetIntelligenceAptitudeKey(const CPersonData* person)
{
    return GetAptitudeKey(person, kAbilityIntelligence);
}

int GetPoliticsAptitudeKey(const CPersonData* person)
{
    return GetAptitudeKey(person, kAbilityPolitics);
}

int GetIntelligenceServiceKey(const CPersonData* person)
{
    // Intelligence 85 with 15 years gives 85 + 10 = 95 and beats 90 with 2 years, which gives 92;
    // a lead of more than 10 points cannot be made up by service.
    return person->GetAbility(kAbilityIntelligence) + std::min(person->GetYearsInService(), 10);
}
