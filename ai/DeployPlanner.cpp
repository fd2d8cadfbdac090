/*
 * Turns a source facility, a target and a budget into a marching unit: its officers, troops,
 * tactics, formations and field policies. MarkPathTo comes first, because the tactic and formation
 * choices read the marks it leaves on the source. ChooseUnitOfficers then resets and fills the
 * plan's decision record, AssignHeihou and AssignFormations add to it, and CreateSortieExecutor
 * passes it on. The share held back against attackers is cached per facility until ResetReserves,
 * so units drawn from one source in between see the same figure.
 */
#include "ai/DeployPlanner.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "ai/PlannerExecutors.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/PersonList.h"
#include "world/lists/ReferenceLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/search/UnitMapping.h"
#include "world/store/WorldStore.h"

namespace {

// Bits of m_pathMarks; both can be set for one facility, so they are combined with OR and tested
// singly.
constexpr BYTE kWaterMark = 0x1;
constexpr BYTE kCityFacilityMark = 0x2;
constexpr DWORD kPersonActedThisTurn = 0x1000;
constexpr int kFacilityPort = 1;
constexpr int kFacilityGate = 2;
// Reserve and least unit size add up: a city needs at least 20000 troops before it sends anyone, a
// gate 15000 (10000 kept, 5000 sent), and another facility without attackers 5000.
constexpr int kCityReserve = 10000;
// The least a unit leaves with from a city / from another facility.
constexpr int kCityTake = 10000;
constexpr int kOtherTake = 5000;
constexpr int kMostUnitPersons = 5;

using Tactics = std::vector<CHeihouData*>;

// Guards the per-facility arrays: an invalid object or an id outside 0..kFacilityIds - 1 gives -1,
// and callers must test for that before indexing.
int FacilityIndex(const CGameData* facility)
{
    const int id = IsGameObjectValid(facility) ? facility->GetId() : -1;
    return id >= 0 && id < CDeployPlanner::kFacilityIds ? id : -1;
}

bool IsCityOrGate(const CChiikiBuildingData* facility)
{
    return facility->IsCity() || facility->GetFacilityType() == kFacilityGate;
}

bool IsPort(CGameData* target)
{
    const CChiikiBuildingData* facility = DowncastGameObject<CChiikiBuildingData>(target);
    return facility && facility->GetFacilityType() == kFacilityPort;
}

int Rating(const CHeihouData* tactic)
{
    return tactic->GetValue(0);
}

// The price that is set against the budget; KeepAffordable drops formations with a negative one,
// so it never raises the budget left.
int Cost(const CJinkeiData* formation)
{
    return const_cast<CJinkeiData*>(formation)->GetParam(15);
}

int FormationValue(const CJinkeiData* formation)
{
    return const_cast<CJinkeiData*>(formation)->GetParam(4);
}

// Null for an empty list, which also keeps rnd from being asked for a number out of zero.
CHeihouData* RandomOf(const Tactics& tactics)
{
    return tactics.empty() ? nullptr : tactics[rnd(static_cast<int>(tactics.size()), 11, 1)];
}

// Highest rating first, equal ratings in index order.
void SortByRating(Tactics& tactics)
{
    std::stable_sort(tactics.begin(), tactics.end(),
        [](const CHeihouData* a, const CHeihouData* b) { return Rating(a) > Rating(b); });
}

// Filters the person's usable tactics through IsBattleHeihou, so the choosers below never meet
// index 19, 20 or anything above 30.
Tactics UsableBattleTactics(const CPersonData* person)
{
    CHeihouList usable;
    person->GetUsableHeihouList(usable);
    Tactics out;
    for (CGameDataList::Position pos = usable.GetHeadPosition(); pos;) {
        CHeihouData* tactic = DowncastGameObject<CHeihouData>(CGameDataList::GetNext(pos));
        if (IsBattleHeihou(tactic))
            out.push_back(tactic);
    }
    return out;
}

bool HasIndex(const Tactics& tactics, int index)
{
    return std::any_of(tactics.begin(), tactics.end(), [index](const CHeihouData* t) { return t->GetIndex() == index; });
}

// Takes tactic index out of the list; whether it was there.
bool TakeOut(Tactics& tactics, int index)
{
    auto it = std::find_if(tactics.begin(), tactics.end(), [index](const CHeihouData* t) { return t->GetIndex() == index; });
    if (it == tactics.end())
        return false;
    tactics.erase(it);
    return true;
}

CJinkeiData* Formation(int index)
{
    CJinkeiData* formation = GetJinkeiByIndex(index);
    return IsGameObjectValid(formation) ? formation : nullptr;
}

bool HoldsFormation(const CGameDataList& list, int index)
{
    return list.Contains(Formation(index));
}

// The first of the indexes the list holds; null when it holds none.
CJinkeiData* FirstHeld(const CGameDataList& list, std::initializer_list<int> indexes)
{
    // The order of the indexes is the order of preference: {11, 9, 10} answers 9 only when 11 is
    // not in the list.
    for (int index : indexes)
        if (HoldsFormation(list, index))
            return Formation(index);
    return nullptr;
}

// The formations of the list whose cost lies within 0..budget.
void KeepAffordable(CGameDataList& out, const CGameDataList& formations, int budget)
{
    // The output is emptied before the input is read, so the two must be different lists.
    out.RemoveAll();
    for (CGameDataList::Position pos = formations.GetHeadPosition(); pos;) {
        CJinkeiData* formation = static_cast<CJinkeiData*>(CGameDataList::GetNext(pos));
        const int cost = Cost(formation);
        if (cost >= 0 && cost <= budget)
            out.Add(formation);
    }
}

// Works on a copy, so the unit's own officer list keeps its order; persons of equal war ability
// stay in list order.
std::vector<CPersonData*> ByWar(const CPersonList& persons)
{
    std::vector<CPersonData*> sorted = PersonsOf(persons);
    std::stable_sort(sorted.begin(), sorted.end(), [](const CPersonData* a, const CPersonData* b) {
        return a->GetAbility(kAbilityWar) > b->GetAbility(kAbilityWar);
    });
    return sorted;
}

// The units attacking the facility.
std::vector<CUnitData*> AttackersOf(const CChiikiBuildingData* facility)
{
    // Walks the whole unit table on every call, which is why ComputeReserve stores what it derives
    // from this.
    std::vector<CUnitData*> attackers;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsAttackingFacility(unit, facility))
            attackers.push_back(unit);
    }
    return attackers;
}

} // namespace

// --- the plan record -----------------------------------------------------------------

void CDeployPlan::AddActor(CGameData* actor)
{
    if (CChiikiBuildingData* facility = DowncastGameObject<CChiikiBuildingData>(actor))
        sources.Add(facility);
}

void CDeployPlan::SetTarget(CGameData* object)
{
    target = IsGameObjectValid(object) ? DynamicDowncast<CMapObjectData>(object) : nullptr;
}

// The highest title key leads, and the first listed wins a tie. Null when no officers have been
// chosen yet.
CPersonData* CDeployPlan::GetLeader() const
{
    CPersonData* leader = nullptr;
    for (CPersonData* person : PersonsOf(decided.officers))
        if (!leader || person->GetTitleKey() > leader->GetTitleKey())
            leader = person;
    return leader;
}

CChiikiBuildingData* CDeployPlan::GetTargetFacility() const
{
    return target && target->IsFacility() ? DynamicDowncast<CChiikiBuildingData>(target) : nullptr;
}

// --- marks and reserves --------------------------------------------------------------

CDeployPlanner::CDeployPlanner(CTask* parent, int commandType, CForceData* actor)
    : CPlanner(parent, commandType, actor)
{
    ResetReserves();
}

// The base picks nothing. ChooseListedFormation calls this with a list that is not empty, so a
// planner that goes that way without an override leaves its unit without the formation.
CJinkeiData* CDeployPlanner::ChooseFormation(CGameDataList&, bool)
{
    return nullptr;
}

void CDeployPlanner::MarkWaterPath(const CChiikiBuildingData* facility)
{
    if (const int i = FacilityIndex(facility); i >= 0)
        m_pathMarks[i] |= kWaterMark;
}

bool CDeployPlanner::HasWaterPath(const CChiikiBuildingData* facility) const
{
    const int i = FacilityIndex(facility);
    return i >= 0 && (m_pathMarks[i] & kWaterMark);
}

void CDeployPlanner::MarkCityFacilityPath(const CChiikiBuildingData* facility)
{
    if (const int i = FacilityIndex(facility); i >= 0)
        m_pathMarks[i] |= kCityFacilityMark;
}

bool CDeployPlanner::HasCityFacilityPath(const CChiikiBuildingData* facility) const
{
    const int i = FacilityIndex(facility);
    return i >= 0 && (m_pathMarks[i] & kCityFacilityMark);
}

// Walks the squares from source to target, marks the source for water and city facilities met on
// the way, and answers false at the first other hostile facility that is not the target. Marks set
// before that stop stay set, and later calls add to them.
bool CDeployPlanner::MarkPathTo(CChiikiBuildingData* source, CChiikiBuildingData* target, const CForceData* side)
{
    CSquareList path;
    SearchSquarePath(path, source, GetSquareAtPoint(target->GetSquarePosition()));
    for (CGameDataList::Position at = path.GetHeadPosition(); at;) {
        CSquareData* square = static_cast<CSquareData*>(CGameDataList::GetNext(at));
        if (square->IsWater())
            MarkWaterPath(source);
        CChiikiBuildingData* building = square->GetBuildingAt();
        if (!building)
            continue;
        // A city facility is only noted and never blocks the way, whoever owns it; the hostility
        // test is for the other buildings.
        if (building->IsCityFacility())
            MarkCityFacilityPath(source);
        else if (building != target && IsHostileFacility(side, building))
            return false;
    }
    return true;
}

// Fills the decision record with a leader, companions and troops. On false the record may already
// hold officers but has no troop count set here, so it must not be sent out.
bool CDeployPlanner::ChooseUnitOfficers(CDeployPlan& plan, CChiikiBuildingData* source,
    const std::function<int(CPersonData* person, CPersonData* leader)>& joinChance)
{
    plan.decided.Reset(true);
    CPersonList available;
    if (ListOfficersByPrecedence(available, source) == 0)
        return false;
    CPersonData* leader = static_cast<CPersonData*>(available.RemoveHead());
    plan.decided.officers.Add(leader);
    // Only the first half of those left after the leader is asked: with 7 available, the leader
    // goes, 6 remain and 3 are looked at. Refusals count as looked at too, so the others stay
    // home.
    const int examined = available.GetCount() / 2;
    int looked = 0;
    for (CGameDataList::Position pos = available.GetHeadPosition(); pos && looked < examined; ++looked) {
        if (plan.decided.officers.GetCount() >= kMostUnitPersons)
            break;
        CPersonData* person = static_cast<CPersonData*>(CGameDataList::GetNext(pos));
        if (Chance(joinChance(person, leader)))
            plan.decided.officers.Add(person);
    }
    // The leader's limit caps the unit, and the companions add nothing to it. A city with 25000
    // troops that keeps 10000 offers 15000; a leader limited to 12000 takes 12000.
    const int troops = std::min(source->GetTroops() - GetKeptTroops(source), leader->GetMaxTroops());
    if (troops < (source->IsCity() ? kCityTake : kOtherTake))
        return false;
    plan.decided.troops = troops;
    return true;
}

// -1 means not computed yet. 0 would not do, since it is the valid result for a facility nobody
// attacks.
void CDeployPlanner::ResetReserves()
{
    std::fill(std::begin(m_reserves), std::end(m_reserves), -1);
}

// Two thirds of the attackers' troops stay behind: attackers with 9000 in all give 6000. The sum
// is 64-bit and capped at INT_MAX. Facilities without an index get the result but no cache entry,
// so theirs is computed again each time.
int CDeployPlanner::ComputeReserve(CChiikiBuildingData* facility)
{
    long long sum = 0;
    for (CUnitData* unit : AttackersOf(facility))
        sum += unit->GetTroops();
    const int reserve = static_cast<int>(std::min<long long>(2 * sum / 3, INT_MAX));
    if (const int i = FacilityIndex(facility); i >= 0)
        m_reserves[i] = reserve;
    return reserve;
}

int CDeployPlanner::GetReserve(const CChiikiBuildingData* facility) const
{
    const int i = FacilityIndex(facility);
    return i >= 0 ? m_reserves[i] : -1;
}

// The largest of three demands, not their sum. A city of a shielded force with an enemy strength
// of 30000 and a reserve of 6000 against attackers keeps max(10000, 15000, 6000) = 15000. A
// facility that is neither city nor gate keeps only the attackers' share.
int CDeployPlanner::GetKeptTroops(CChiikiBuildingData* facility)
{
    int attackers = GetReserve(facility);
    if (attackers < 0)
        attackers = ComputeReserve(facility);
    const bool cityOrGate = IsCityOrGate(facility);
    const int shield = IsShieldedForce(GetActor()) && cityOrGate ? m_enemyStrength / 2 : 0;
    return std::max({cityOrGate ? kCityReserve : 0, shield, attackers});
}

// --- defence and allocation -----------------------------------------------------------

int CDeployPlanner::EstimateDefence(CForceData* actor, CChiikiBuildingData* target) const
{
    if (!IsGameObjectValid(target))
        return 0;
    if (target->IsUnowned() || target->IsVacant()) {
        CChiikiBuildingList foreign;
        // Unowned or vacant alike, the neighbours that count are those the
        // actor does not hold (a vacant site's own corps is its city's).
        ListForeignNeighbours(foreign, target, actor);
        // Stands in for the troops likely to answer from next door. Neighbours averaging 10000
        // make an unowned site count as 4000 and a vacant one as 6000; without such neighbours it
        // is 0.
        const int average = GetAverageTroops(foreign);
        return target->IsUnowned() ? average * 4 / 10 : average * 6 / 10;
    }
    // Durability below 200 takes off a thousandth per missing point: 10000 troops at durability
    // 100 count as 9000, at 0 as 8000. From 200 up they count in full. The product needs 64 bits.
    const long long troops = target->GetTroops();
    return static_cast<int>(troops * (1000 - std::max(200 - target->GetDurability(), 0)) / 1000);
}

// Splits the attack into units, always drawing on the source with the most troops left. The result
// lists a source once for each unit it can send. True means that at least one unit was found, not
// that the need was met.
bool CDeployPlanner::AllocateSources(CGameDataList& result, const CGameDataList& sources, CGameData* target)
{
    result.RemoveAll();
    CChiikiBuildingList work;
    work.CopyFrom(sources);
    for (CGameDataList::Position pos = work.GetHeadPosition(); pos;) {
        CGameData* source = CGameDataList::GetNext(pos);
        // The work value carries the troops still free to give. It lives on the shared record, so
        // nothing in the loop may sort these facilities by another key.
        source->SetWorkValue(static_cast<CChiikiBuildingData*>(source)->GetTroops());
    }
    CChiikiBuildingData* facility = DowncastGameObject<CChiikiBuildingData>(target);
    // Twice the estimated defence is wanted. A target that is not a facility, or one without
    // defence, needs 0, and then the first unit ends the loop because need must fall below zero.
    long long need = 2LL * EstimateDefence(GetActor(), IsGameObjectValid(facility) ? facility : nullptr);
    int taken[kFacilityIds] = {};
    while (!work.IsEmpty()) {
        work.SortByKey(KeyWorkValue, 0);
        CChiikiBuildingData* x = static_cast<CChiikiBuildingData*>(work.GetHead());
        const int index = FacilityIndex(x);
        // Each unit already taken from this source has used up one officer, so the next one is
        // measured by the next officer in title order.
        const int m = GetNthOfficerMaxTroops(x, index >= 0 ? taken[index] : 0);
        if (m > 0) {
            const int take = std::min(x->GetWorkValue() - GetKeptTroops(x), m);
            // A source whose next unit would be too small leaves the list:
            // otherwise it would stay at the head with nothing to give.
            if (take >= (x->IsCity() ? kCityTake : kOtherTake)) {
                x->SetWorkValue(x->GetWorkValue() - take);
                result.Add(x);
                if (index >= 0)
                    ++taken[index];
                need -= take;
                if (need < 0)
                    break;
                continue;
            }
        }
        // No officer or too few troops left: the source is dropped. Every pass thus either takes
        // at least 5000 troops or shortens the list, so the loop ends.
        x->SetWorkValue(0);
        work.RemoveHead();
    }
    return !result.IsEmpty();
}

// --- tactics -------------------------------------------------------------------------

CHeihouData* CDeployPlanner::ChooseHeihou(
    CPersonData* person, CChiikiBuildingData* source, CGameData* target, CDeployPlan& plan)
{
    // Goes down a ladder of preferences and returns at the first rung that yields a tactic. The
    // plan is read only to see which tactics officers before this one already hold.
    Tactics usable = UsableBattleTactics(person);
    if (usable.empty())
        return nullptr;
    Tactics special;
    for (int index : {30, 26, 29})
        if (HasIndex(usable, index))
            special.push_back(GetHeihouByIndex(index));
    if (!special.empty())
        return RandomOf(special);
    // These are pulled out of usable so that the last rung ranks only the plain tactics; some are
    // put back there on purpose.
    bool h[29] = {};
    for (int index : {21, 22, 23, 24, 25, 27, 28})
        h[index] = TakeOut(usable, index);
    Tactics s;
    for (int index : {6, 7, 8, 9, 10, 11})
        if (TakeOut(usable, index))
            s.push_back(GetHeihouByIndex(index));
    auto held = [&](int index) { return plan.decided.HasTactic(GetHeihouByIndex(index)); };
    if (h[21] || h[22] || h[23] || h[24] || h[25] || h[27]) {
        // On the way over water to a port, 21 and 22 go to one officer of the unit each. The rest
        // follow in fixed order and may repeat.
        if (HasWaterPath(source) && IsPort(target)) {
            if (h[21] && !held(21))
                return GetHeihouByIndex(21);
            if (h[22] && !held(22))
                return GetHeihouByIndex(22);
            for (int index : {25, 23, 24, 27})
                if (h[index])
                    return GetHeihouByIndex(index);
        } else if ((h[22] || h[23] || h[25]) && !held(22)) {
            // The lead of intelligence over war, doubled, is the chance: 80 against 60 gives 40,
            // and a lead of 50 gives 100. Without a tactic from 6..11 to fall back on, the pick is
            // made regardless.
            const int lean = (person->GetAbility(kAbilityIntelligence) - person->GetAbility(kAbilityWar)) * 2;
            if (s.empty() || Chance(lean)) {
                Tactics pick;
                for (int index : {23, 25, 22})
                    if (h[index])
                        pick.push_back(GetHeihouByIndex(index));
                return RandomOf(pick);
            }
        }
    }
    if (!s.empty()) {
        SortByRating(s);
        return s.front();
    }
    Tactics l;
    for (int index : {21, 24, 27, 28})
        if (h[index])
            l.push_back(GetHeihouByIndex(index));
    // Only an officer whose intelligence is above his war ability draws from these directly; for
    // the others they compete by rating with the plain tactics below.
    if (person->GetAbility(kAbilityWar) < person->GetAbility(kAbilityIntelligence) && !l.empty())
        return RandomOf(l);
    usable.insert(usable.end(), l.begin(), l.end());
    if (h[22])
        usable.push_back(GetHeihouByIndex(22));
    if (usable.empty())
        return nullptr;
    // After sorting, everything from the first lower rating on is cut, so the draw is among
    // equals: ratings 5, 5, 3 leave two candidates.
    SortByRating(usable);
    const int best = Rating(usable.front());
    usable.erase(std::find_if(usable.begin(), usable.end(), [best](const CHeihouData* t) { return Rating(t) < best; }),
        usable.end());
    return RandomOf(usable);
}

// Officers are served in list order and each choice is stored before the next is made; that is
// what lets ChooseHeihou see the tactics already held. An officer without a usable one gets null.
bool CDeployPlanner::AssignHeihou(CDeployPlan& plan, CChiikiBuildingData* source, CGameData* target)
{
    for (CPersonData* person : PersonsOf(plan.decided.officers))
        plan.decided.SetOfficerTactic(person, ChooseHeihou(person, source, target, plan));
    return true;
}

// Finds the two groups with the highest proficiency and draws between them in proportion. Groups
// at 0 are passed over, equal values favour the lower group number, and -1 means the person has no
// proficiency at all. Repeated calls can differ.
int ChooseHeihouGroup(const CPersonData* person)
{
    int best = -1;
    int second = -1;
    for (int group = 0; group < 9; ++group) {
        const int value = person->GetHeihouProficiency(group);
        if (value <= 0)
            continue;
        if (best < 0 || value > person->GetHeihouProficiency(best)) {
            second = best;
            best = group;
        } else if (second < 0 || value > person->GetHeihouProficiency(second)) {
            second = group;
        }
    }
    const int b = best < 0 ? 0 : person->GetHeihouProficiency(best);
    const int s = second < 0 ? 0 : person->GetHeihouProficiency(second);
    if (b + s <= 0)
        return -1;
    // Proficiencies 3 and 2 give the better group a chance of 3 * 100 / 5 = 60. With a single
    // group there is nothing to fall back to, so it is returned whatever the draw says.
    return CPlanner::Chance(b * 100 / (b + s)) || second < 0 ? best : second;
}

// Prefers a tactic of the group drawn by ChooseHeihouGroup. The fallback is the person's assigned
// tactic if it is usable, otherwise a random one; null only when no battle tactic is usable.
CHeihouData* ChooseHeihouByGroup(CPersonData* person)
{
    const Tactics usable = UsableBattleTactics(person);
    if (usable.empty())
        return nullptr;
    CHeihouData* result = nullptr;
    const int assigned = person->GetAssignedTacticIndex();
    result = HasIndex(usable, assigned) ? GetHeihouByIndex(assigned) : RandomOf(usable);
    const int group = ChooseHeihouGroup(person);
    Tactics ofGroup;
    for (CHeihouData* tactic : usable)
        if (tactic->GetGroup() == group)
            ofGroup.push_back(tactic);
    // Also the way out for groups 4 and 5 and for -1, since no battle tactic belongs to them.
    if (ofGroup.empty())
        return result;
    if (group >= 6) {
        return RandomOf(ofGroup);
    }
    SortByRating(ofGroup);
    // Now and then the runner-up by rating is taken, so that officers with the same tactics do not
    // all fight alike.
    if (ofGroup.size() > 1 && CPlanner::Chance(15))
        return ofGroup[1];
    return ofGroup.front();
}

// Lists the formations that suit a person, starting from a freshly drawn group, so two calls for
// the same leader may give different lists. Empty when there is no group and neither extra below
// applies.
int ListLeaderFormations(CGameDataList& out, const CPersonData* person)
{
    out.RemoveAll();
    // One row for each group 0..8, holding formation indexes; a new group needs a row here, as the
    // drawn group indexes the table directly.
    static const std::vector<int> kByGroup[9] = {{0, 1}, {2, 3}, {2, 8}, {4, 5, 8}, {2, 5, 1}, {8, 9, 10, 11},
        {2, 5, 1}, {2, 5, 1}, {2, 5, 1}};
    const int group = ChooseHeihouGroup(person);
    if (group >= 0)
        for (int index : kByGroup[group])
            if (CJinkeiData* formation = Formation(index))
                out.Add(formation);
    auto append = [&out](int index) {
        if (CJinkeiData* formation = Formation(index); formation && !out.Contains(formation))
            out.Add(formation);
    };
    if (person->GetAbility(kAbilityWar) > 85)
        append(3);
    if (person->HasLearnedHeihou(11))
        append(11);
    return out.GetCount();
}

// The gate for all tactic choices here: index up to 30 without 19 and 20, and a group of 0..3 or
// 6..8. Groups 4 and 5 never pass.
bool IsBattleHeihou(const CHeihouData* tactic)
{
    if (!IsGameObjectValid(tactic))
        return false;
    const int index = tactic->GetIndex();
    const int group = tactic->GetGroup();
    return index <= 30 && index != 19 && index != 20 && ((group >= 0 && group <= 3) || (group >= 6 && group <= 8));
}

// Highest title key first, the same key GetLeader compares, so the head of this list is the person
// who will lead the unit.
int ListOfficersByPrecedence(CGameDataList& out, CChiikiBuildingData* facility)
{
    int count = 0;
    GetAvailableOfficersAt(out, count, facility);
    SortByWorkValue(out, [](CGameData* p) { return static_cast<int>(static_cast<CPersonData*>(p)->GetTitleKey()); }, 0);
    return out.GetCount();
}

int GetDeployFacilityIndex(const CGameData* facility)
{
    return FacilityIndex(facility);
}

std::vector<CHeihouData*> GetUsableBattleHeihou(const CPersonData* person)
{
    return UsableBattleTactics(person);
}

CHeihouData* PickRandomHeihou(const std::vector<CHeihouData*>& tactics)
{
    return RandomOf(tactics);
}

CJinkeiData* GetValidJinkei(int index)
{
    return Formation(index);
}

int GetJinkeiCost(const CJinkeiData* formation)
{
    return Cost(formation);
}

int GetHeihouIndexKey(const CHeihouData* tactic)
{
    return tactic->GetIndex();
}

// --- formations and positions ------------------------------------------------------

CJinkeiData* CDeployPlanner::ChooseFormationFor(
    CDeployPlan& plan, int budget, CChiikiBuildingData* source, CGameData* target, bool land)
{
    CJinkeiList usable;
    CGameDataList affordable;
    // The water formation. The better ones are tried only for a port reached over water; any other
    // march gets 20 without a look at the budget.
    if (!land) {
        usable.FillUsableSecondGroup(plan.decided.officers);
        KeepAffordable(affordable, usable, budget);
        if (IsPort(target) && HasWaterPath(source))
            if (CJinkeiData* formation = FirstHeld(affordable, {23, 22, 21}))
                return formation;
        return Formation(20);
    }
    usable.FillUsableFirstGroup(plan.decided.officers);
    KeepAffordable(affordable, usable, budget);
    // A port reached over water with no city facility on the way gets 6 at once, before
    // affordability or tactics matter. The marks must already have been set by MarkPathTo.
    if (HasWaterPath(source) && !HasCityFacilityPath(source) && IsPort(target))
        return Formation(6);
    // These are taken at once when a city facility lies on the way. Otherwise the units already
    // attacking the target must tip the choice.
    if (CJinkeiData* siege = FirstHeld(affordable, {11, 9, 10})) {
        if (HasCityFacilityPath(source))
            return siege;
        CChiikiBuildingData* facility = DowncastGameObject<CChiikiBuildingData>(target);
        bool drawn = false;
        if (facility)
            for (CUnitData* unit : AttackersOf(facility)) {
                const int formation = unit->GetFormation() ? unit->GetFormation()->GetIndex() : -1;
                // The lower the durability, the likelier: 400 gives (500 - 400) / 5 = 20, 100
                // gives 80, and 500 or more gives none.
                if (formation == 11 || formation == 9)
                    drawn = Chance((500 - facility->GetDurability()) / 5);
            }
        if (drawn)
            return siege;
    }
    // The formation follows the tactics already stored in the record, so they have to be assigned
    // before this runs. Group 3 goes before group 2 when the unit holds both.
    const int k2 = plan.decided.CountTacticsOfGroup(2);
    const int k3 = plan.decided.CountTacticsOfGroup(3);
    if (k3 > 0) {
        if (CJinkeiData* formation = FirstHeld(affordable, {8, 10, 5}))
            return formation;
    } else if (k2 > 0) {
        if (CJinkeiData* formation = FirstHeld(affordable, {8, 10, 2}))
            return formation;
    }
    if (usable.IsEmpty())
        return Formation(5);
    SortByWorkValue(usable, [](CGameData* f) { return FormationValue(static_cast<CJinkeiData*>(f)); }, 0);
    return static_cast<CJinkeiData*>(usable.GetHead());
}

// Hands out member slots from the strongest in war downwards and returns those who got a position.
// Expects at most five persons, the limit ChooseUnitOfficers keeps. Empty without officers or a
// formation.
std::vector<CPersonData*> PlaceMembersByLeaderWar(CHoushinKetteiData& decided)
{
    std::vector<CPersonData*> placed;
    const std::vector<CPersonData*> persons = ByWar(decided.officers);
    if (persons.empty() || !decided.formation)
        return placed;
    const int w = persons.front()->GetAbility(kAbilityWar);
    const int c = static_cast<int>(persons.size());
    // A weaker strongest member starts further back, as long as all still fit. War 45 gives 40 /
    // 20 = 2: two persons take slots 2 and 3, but four are held to 5 - 4 = 1 and take 1 to 4. From
    // war 66 up the start is 0.
    int slot = std::min(std::max(85 - w, 0) / 20, 5 - c);
    for (CPersonData* person : persons) {
        if (slot > 4)
            break;
        if (decided.SetOfficerPosition(person, decided.formation->GetMemberPosition(slot++)) >= 0)
            placed.push_back(person);
    }
    return placed;
}

// Marked forces and construction units have formations of their own; the others choose by path,
// target and tactics. Only the construction branch assigns tactics as well, replacing earlier
// ones.
bool CDeployPlanner::AssignFormations(CDeployPlan& plan, int budget, CChiikiBuildingData* source, CGameData* target)
{
    if (GetActor()->IsForceMarked()) {
        SetMarkedForceFormations(plan);
        if (plan.decided.formation) {
            int slot = 0;
            for (CPersonData* person : ByWar(plan.decided.officers))
                if (slot < kJinkeiMemberSlots)
                    plan.decided.SetOfficerPosition(person, plan.decided.formation->GetMemberPosition(slot++));
            return true;
        }
        // A marked force without a state title of its own marches in the
        // ordinary formations: no unit leaves without a land formation.
    } else if (plan.kind == CDeployPlan::kConstruction) {
        AssignKindFormations(plan, budget);
        return true;
    }
    CJinkeiData* landFormation = ChooseFormationFor(plan, budget, source, target, true);
    // Land is paid for first and water gets what is left: a budget of 50 less a cost of 30 leaves
    // 20. An overdrawn budget counts as 0.
    const int left = std::max(budget - (landFormation ? Cost(landFormation) : 0), 0);
    plan.decided.formation = landFormation;
    plan.decided.secondFormation = ChooseFormationFor(plan, left, source, target, false);
    PlaceMembersByLeaderWar(plan.decided);
    return true;
}

// Maps state titles 4..8 to land formations 15..19; title 6 gives 17. For any other title the plan
// is left untouched, so callers test plan.decided.formation to learn whether it applied.
void CDeployPlanner::SetMarkedForceFormations(CDeployPlan& plan)
{
    const int title = GetActor()->GetStateTitleIndex();
    if (title < 4 || title > 8)
        return;
    plan.decided.formation = Formation(15 + title - 4);
    plan.decided.secondFormation = Formation(26);
}

// Assigns formations, positions and tactics together. The budget is a reference, so the land
// choice lowers what the water choice after it may spend; the fixed formations cost nothing.
void CDeployPlanner::AssignKindFormations(CDeployPlan& plan, int& budget)
{
    if (GetActor()->IsForceMarked()) {
        SetMarkedForceFormations(plan);
        if (plan.decided.formation) {
            AssignPositionsAndHeihou(plan);
            return;
        }
    }
    if (plan.kind == CDeployPlan::kConstruction) {
        plan.decided.formation = Formation(13);
        plan.decided.secondFormation = Formation(24);
        AssignPositionsAndHeihou(plan);
        return;
    }
    ChooseListedFormation(plan, budget, true);
    ChooseListedFormation(plan, budget, false);
}

void CDeployPlanner::AssignPositionsAndHeihou(CDeployPlan& plan)
{
    // Sorts the record's own list, so afterwards the officers stand in war order and slot 0 goes
    // to the strongest.
    SortByWorkValue(
        plan.decided.officers, [](CGameData* p) { return static_cast<CPersonData*>(p)->GetAbility(kAbilityWar); }, 0);
    int slot = 0;
    for (CPersonData* person : PersonsOf(plan.decided.officers)) {
        if (plan.decided.formation)
            plan.decided.SetOfficerPosition(person, plan.decided.formation->GetMemberPosition(slot++));
        plan.decided.SetOfficerTactic(person, ChooseHeihouByGroup(person));
    }
}

// Narrows by budget first, then for land by what suits the leader, and leaves the pick to
// ChooseFormation. Only the land pass places members and draws tactics, so these are not drawn
// twice.
void CDeployPlanner::ChooseListedFormation(CDeployPlan& plan, int& budget, bool land)
{
    CJinkeiList usable;
    if (land)
        usable.FillUsableFirstGroup(plan.decided.officers);
    else
        usable.FillUsableSecondGroup(plan.decided.officers);
    CJinkeiList affordable;
    KeepAffordable(affordable, usable, budget);
    CJinkeiList candidates;
    if (land) {
        CJinkeiList suited;
        if (CPersonData* leader = plan.GetLeader())
            ListLeaderFormations(suited, leader);
        for (CGameDataList::Position pos = affordable.GetHeadPosition(); pos;)
            if (CGameData* formation = CGameDataList::GetNext(pos); suited.Contains(formation))
                candidates.Add(formation);
    }
    // If nothing affordable suits the leader, or this is the water pass, every affordable
    // formation is a candidate.
    if (candidates.IsEmpty())
        candidates.CopyFrom(affordable);
    CJinkeiData* formation = candidates.IsEmpty() ? Formation(5) : ChooseFormation(candidates, land);
    (land ? plan.decided.formation : plan.decided.secondFormation) = formation;
    // The fallback formation is not checked against the budget, so the remainder is held at 0
    // instead of going negative.
    budget = std::max(budget - (formation ? Cost(formation) : 0), 0);
    if (!land)
        return;
    // Each member draws his tactic as he takes his position, the strongest
    // first, so the draws follow war order rather than the list's.
    for (CPersonData* person : PlaceMembersByLeaderWar(plan.decided))
        plan.decided.SetOfficerTactic(person, ChooseHeihouByGroup(person));
}

// --- field policies and executors ------------------------------------------------------

void CDeployPlanner::SetRandomFieldPolicies(CDeployPlan& plan)
{
    // Needs the officers in place, because the policies come from the leader; without one the plan
    // keeps what it has.
    CPersonData* leader = plan.GetLeader();
    if (!leader)
        return;
    CHoushinKetteiData& d = plan.decided;
    if (leader->GetForce() && leader->GetForce()->IsForceMarked()) {
        d.attackOnApproach = TRUE;
        d.retreatAllowed = FALSE;
        d.pursuitAllowed = TRUE;
        d.fieldOrderKind = TRUE;
        return;
    }
    // The chance grows with the square of the boldness. Personality 1 and leadership 80 give 3 * 3
    // * 80 / 16 - 10 = 35, personality 0 gives 70, and 4 or more gives 0.
    const int boldness = std::max(4 - leader->GetPersonality(), 0);
    const int chance = std::max(boldness * boldness * leader->GetAbility(kAbilityLeadership) / 16 - 10, 0);
    // Four separate draws, so the policies can mix. Retreat is negated: the bolder the leader, the
    // rarer it is allowed.
    d.attackOnApproach = Chance(chance);
    d.retreatAllowed = !Chance(chance);
    d.pursuitAllowed = Chance(chance);
    d.fieldOrderKind = Chance(chance);
}

// Builds a cautious unit from ready-made officers, troops and target without any budget or path
// marks. Only the first officer gets a position and a tactic. Null when the list has no person at
// its head.
CTask* CDeployPlanner::CreateQuickReinforcement(const CHoushinKetteiData& decided)
{
    CDeployPlan plan;
    plan.decided.officers.CopyFrom(decided.officers);
    plan.decided.troops = decided.troops;
    plan.decided.target = decided.target;
    auto* person = DowncastGameObject<CPersonData>(plan.decided.officers.GetHead());
    if (!person)
        return nullptr;
    plan.decided.SetOfficerPosition(person, 4);
    plan.decided.attackOnApproach = FALSE;
    plan.decided.retreatAllowed = TRUE;
    plan.decided.pursuitAllowed = FALSE;
    plan.decided.fieldOrderKind = FALSE;
    plan.decided.formation = Formation(6);
    plan.decided.secondFormation = Formation(20);
    CHeihouData* tactic = nullptr;
    if (person->HasLearnedHeihou(28)) {
        tactic = GetHeihouByIndex(28);
    } else {
        const Tactics usable = UsableBattleTactics(person);
        // Starting at -1 lets a group with proficiency 0 still count. Within a group the highest
        // index wins, and between groups the highest proficiency, the lower number on a tie.
        int best = -1;
        for (int group = 0; group < 9; ++group) {
            if (group == 4 || group == 5 || group == 6)
                continue;
            CHeihouData* highest = nullptr;
            for (CHeihouData* t : usable)
                if (t->GetGroup() == group && (!highest || GetHeihouIndexKey(t) > GetHeihouIndexKey(highest)))
                    highest = t;
            if (highest && person->GetHeihouProficiency(group) > best) {
                best = person->GetHeihouProficiency(group);
                tactic = highest;
            }
        }
        // Reached when all usable tactics belong to group 6, which the loop skips, or when there
        // are none; then the result stays null.
        if (!tactic)
            tactic = RandomOf(usable);
    }
    plan.decided.SetOfficerTactic(person, tactic);
    return CreateSortieExecutor(plan);
}

CTask* CDeployPlanner::CreateSortieExecutor(CDeployPlan& plan)
{
    return GetPlannerExecutors().CreatePlanExecutor(this, 9, GetActorLeader(), plan.decided);
}

// --- free helpers --------------------------------------------------------------------

int ListForeignNeighbours(CGameDataList& out, const CChiikiBuildingData* facility, const CForceData* force)
{
    CChiikiBuildingList around;
    ListAdjacentFacilities(around, facility);
    out.RemoveAll();
    // Without a force, the facility's own owner is the one whose holdings are left out.
    const CForceData* owner = force ? force : (facility ? facility->GetForce() : nullptr);
    for (CGameDataList::Position pos = around.GetHeadPosition(); pos;) {
        CChiikiBuildingData* other = static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos));
        if (!other->IsOwnedByForce(owner))
            out.Add(other);
    }
    return out.GetCount();
}

// An empty list gives 0 and so never divides by zero. The sum is 64-bit and the average is rounded
// down.
int GetAverageTroops(const CGameDataList& facilities)
{
    if (facilities.IsEmpty())
        return 0;
    long long sum = 0;
    for (CGameDataList::Position pos = facilities.GetHeadPosition(); pos;)
        sum += static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos))->GetTroops();
    return static_cast<int>(sum / facilities.GetCount());
}

// Sorts the caller's list as a side effect, so its former order is lost. Null when the list has no
// valid formation at its head.
CJinkeiData* GetHighestValueFormation(CGameDataList& candidates)
{
    SortByWorkValue(candidates, [](CGameData* f) { return static_cast<CJinkeiData*>(f)->GetParam(4); }, 0);
    CJinkeiData* first = DowncastGameObject<CJinkeiData>(candidates.GetHead());
    return IsGameObjectValid(first) ? first : nullptr;
}

// The path is written into the caller's list; the return value is the search's own result, which
// MarkPathTo does not use.
int SearchSquarePath(CSquareList& path, CMapObjectData* from, CSquareData* to)
{
    CUnitSquareMapping search;
    search.InitFromMapObject(from, to);
    return search.SearchList(path);
}

// An invalid object counts as 0, so SumCombatStrength can add up a list without testing its
// entries.
int GetCombatStrength(CMapObjectData* object)
{
    return IsGameObjectValid(object) ? object->GetFightingPower(1) : 0;
}

long long SumCombatStrength(const CGameDataList& objects)
{
    long long sum = 0;
    for (CGameDataList::Position pos = objects.GetHeadPosition(); pos;)
        sum += GetCombatStrength(static_cast<CMapObjectData*>(CGameDataList::GetNext(pos)));
    return sum;
}

// The troop limit of the n-th officer present, counted from 0 in title order, who has not acted
// this turn. AllocateSources raises n by one for each unit, which gives every unit a different
// leader.
int GetNthOfficerMaxTroops(CChiikiBuildingData* facility, int n)
{
    if (!IsGameObjectValid(facility))
        return 0;
    CPersonList here;
    facility->GetPersonsHere(here);
    std::vector<CPersonData*> fresh;
    for (CPersonData* person : PersonsOf(here))
        if (!(person->GetFlags() & kPersonActedThisTurn))
            fresh.push_back(person);
    std::stable_sort(fresh.begin(), fresh.end(),
        [](const CPersonData* a, const CPersonData* b) { return a->GetTitleKey() > b->GetTitleKey(); });
    // The last fresh officer never counts, so one stays behind: three of them allow n = 0 and 1,
    // and a single one already gives 0. An empty facility is caught here too, as 0 >= -1.
    if (n >= static_cast<int>(fresh.size()) - 1)
        return 0;
    return fresh[n]->GetMaxTroops();
}
