/*
 * Decides a force's personnel matters: naming a strategist, handing out titles, rewarding
 * officers, giving an item away and taking one back. In each planner Start checks the gate and the
 * conditions and returns 0 when there is nothing to do; CreateExecutor then builds the command, in
 * most cases from what Start left in the members, so it relies on a Start that returned 1.
 * Candidates are ranked by a computed key, and order 0 puts the highest first. Titles take a
 * longer path: they are matched to persons one by one, and each choice travels to the executor in
 * the person's spare word.
 */
#include "ai/PersonnelPlanners.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "ai/PlannerExecutors.h"
#include "commands/PersonnelExec.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/HardRules.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"
#include "world/search/ForceFrontier.h"
#include "world/store/WorldStore.h"

namespace {

// The cast is unchecked, so the caller must pass records from a list that holds persons only.
CPersonData* AsPerson(CGameData* record)
{
    return static_cast<CPersonData*>(record);
}

// Keeps the persons of the list that pass.
void KeepWhere(CGameDataList& list, const std::function<bool(CPersonData*)>& passes)
{
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
        CGameDataList::Position at = pos;
        if (!passes(AsPerson(CGameDataList::GetNext(pos))))
            list.RemoveAt(at);
    }
}

} // namespace

// --- 軍師 -------------------------------------------------------------------------

namespace {

constexpr int kFewestOfficers = 5;
constexpr int kStrategistLoyalty = 80;
constexpr int kLowestBar = 80;
constexpr int kHighestIntelligence = 115;

} // namespace

// Narrows the force's subordinates in steps, and the order matters: the minimum of five is counted
// over all plain officers, before loyalty and intelligence thin them out. A force with five
// officers of whom one qualifies may still name him.
int CGunshiPlanner::Start()
{
    if (!CanRun())
        return 0;
    CForceData* actor = GetActor();
    m_candidates.FillSubordinatesOf(actor, nullptr, nullptr, false);
    KeepWhere(m_candidates, [](CPersonData* p) { return p->GetStatus() == kPersonOfficer; });
    if (m_candidates.GetCount() < kFewestOfficers)
        return 0;
    KeepWhere(m_candidates, [](CPersonData* p) { return p->GetLoyalty() >= kStrategistLoyalty; });
    // A newcomer must beat the present strategist by at least one point, and never passes below
    // 80. A strategist of 92 sets the bar at 93, one of 70 leaves it at 80, and without a valid
    // strategist it is 80 as well.
    int bar = kLowestBar;
    if (const CPersonData* strategist = actor->GetStrategist(); IsGameObjectValid(strategist))
        bar = std::max(limadd(strategist->GetAbility(kAbilityIntelligence), 1, kHighestIntelligence), kLowestBar);
    KeepWhere(m_candidates, [bar](CPersonData* p) {
        const int intelligence = p->GetAbility(kAbilityIntelligence);
        return intelligence >= bar && intelligence <= kHighestIntelligence;
    });
    return m_candidates.IsEmpty() ? 0 : 1;
}

// Ranks the present strategist together with the candidates, so he keeps his post unless
// somebody's key puts them ahead of him. The bar in Start looks at intelligence alone, while this
// key may order them differently.
CTask* CGunshiPlanner::CreateExecutor()
{
    CPersonData* strategist = GetActor()->GetStrategist();
    if (!IsGameObjectValid(strategist))
        strategist = nullptr;
    CPersonList ranked;
    ranked.CopyFrom(m_candidates);
    if (strategist)
        ranked.Add(strategist);
    SortByWorkValue(ranked, [](CGameData* p) { return GetIntelligenceServiceKey(AsPerson(p)); }, 0);
    CGameData* chosen = ranked.GetHead();
    // With the present strategist on top there is nothing to change, and no command is issued.
    if (!chosen || chosen == strategist)
        return nullptr;
    CPersonList leader;
    leader.Add(GetActorLeader());
    return GetPlannerExecutors().CreateExecutor(this, kCommandType, leader, chosen);
}

// --- 爵位 -------------------------------------------------------------------------

namespace {

constexpr int kTitleKind = 16;
constexpr int kAppointableMask = 14; // viceroy, strategist, officer
constexpr DWORD kNoRaiseTroops = 10000;
// The index a person record stores as holding no title.
constexpr int kNoTitleIndex = 76;

// A step, not a scale: loyalty 149 adds nothing, 150 or more adds 5 to the ranking keys of the
// titles.
int LoyaltyBonus(const CPersonData* p)
{
    return p->GetLoyalty() >= 150 ? 5 : 0;
}

int Years(const CPersonData* p)
{
    return p->GetYearsInService();
}

CShakuiData* AsTitle(CGameData* record)
{
    return static_cast<CShakuiData*>(record);
}

// A person without a unit counts as not stationed, as does one whose unit lacks the garrison flag.
// Only stationed persons can become title candidates.
bool IsStationed(const CPersonData* person)
{
    const CUnitData* unit = person->GetUnitData();
    return unit && (unit->GetFlagWord() & CUnitData::kFlagGarrison);
}

// The title goes to the person: its typed id in his word, which the title
// executor reads.
void Assign(CPersonData* person, CShakuiData* title, CPersonList& out)
{
    // The word holds one title at a time, so a second assignment replaces the first, while the
    // list still names the person once.
    person->SetSpareWord(MakeTypedGameDataId(kTitleKind, title->GetIndex()));
    if (!out.Contains(person))
        out.Add(person);
}

} // namespace

// Builds the pool of titles that may be handed out. Without the hard rules, the titles of all
// members are first taken out of it, and TakeCandidates then puts back those held by candidates. A
// title held by a member who is no candidate therefore stays out of reach.
int CShakuiPlanner::Start()
{
    if (!CanRun())
        return 0;
    CForceData* actor = GetActor();
    CPersonList members;
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (IsGameObjectValid(person) && person->IsInSameForceAs(actor))
            members.Add(person);
    }
    if (members.IsEmpty())
        return 0;
    m_pool.FillAvailableToForce(actor, nullptr, false);
    if (GetHardRules().IsActive())
        return StartLinked(members);
    for (CGameDataList::Position pos = members.GetHeadPosition(); pos && !m_pool.IsEmpty();)
        if (CShakuiData* held = AsPerson(CGameDataList::GetNext(pos))->GetShakuiData())
            m_pool.Remove(held);
    return TakeCandidates(members);
}

int CShakuiPlanner::TakeCandidates(const CPersonList& members)
{
    m_candidates.RemoveAll();
    for (CGameDataList::Position pos = members.GetHeadPosition(); pos;) {
        CPersonData* person = AsPerson(CGameDataList::GetNext(pos));
        if (person->MatchStatus(kAppointableMask, 1) && IsStationed(person))
            m_candidates.Add(person);
    }
    // As first written the planner waited for every member of the force to
    // be a candidate, which the ruler never is; one candidate is enough.
    if (m_candidates.IsEmpty())
        return 0;
    // A candidate's own title goes back into the pool, so the grants can reshuffle titles among
    // candidates as well as give out free ones. A pool without free titles is therefore enough
    // when some candidate holds one.
    for (CGameDataList::Position pos = m_candidates.GetHeadPosition(); pos;)
        if (CShakuiData* held = AsPerson(CGameDataList::GetNext(pos))->GetShakuiData(); IsGameObjectValid(held))
            m_pool.Add(held);
    return m_pool.IsEmpty() ? 0 : 1;
}

// Sorts titles into grant classes by blocks of four after the first four. Index 3 is class 0; 4 to
// 7 give g = 0 and class 1; 8 to 11 give g = 1 and class 2; the two then alternate up to index 67,
// where g = 15 is still class 2. From 68 on g is 16 or more, and the class is 1 throughout.
int TitleGrantClass(int index)
{
    if (index < 4)
        return 0;
    const int g = (index - 4) / 4;
    return g < 16 && (g & 1) ? 2 : 1;
}

// Prepares the pool and the members under the hard rules. Here loyalty decides who stays a member,
// and the funds of the whole main force decide whether free titles are given out at all.
int CShakuiPlanner::StartLinked(CPersonList& members)
{
    constexpr int kKeepsClass1From = 80;
    constexpr int kUntitledStaysFrom = 85;
    CForceData* actor = GetActor();
    // One title, the last, is given up before anything else is weighed, so a pool of a single
    // title is empty from here on.
    if (!m_pool.IsEmpty())
        m_pool.RemoveTail();
    // The sums run over each force under the same main force, and 64 bits leave room for the total
    // and for the tripled pay below.
    std::int64_t funds = 0;
    std::int64_t pay = 0;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force) && actor->IsSameMainForce(force)) {
            funds += force->GetFunds();
            pay += force->GetCorpsSalaryUntilSeasonEnd();
        }
    }
    // Free titles need funds of more than three times the pay owed. With pay of 4,000, funds of
    // 12,000 still empty the pool and 12,001 keep it. After emptying, only titles the candidates
    // already hold come back, through TakeCandidates, and no loyalty test is made.
    if (3 * pay >= funds) {
        m_pool.RemoveAll();
    } else {
        CPersonList kept;
        for (CGameDataList::Position pos = members.GetHeadPosition(); pos;) {
            CPersonData* person = AsPerson(CGameDataList::GetNext(pos));
            const CShakuiData* held = person->GetShakuiData();
            const int index = held ? held->GetIndex() : 0;
            if (index > 0) {
                // A class 1 holder below 80 loyalty loses his title at once, already in Start, and
                // is no longer a member for this run. Holders of class 2 titles stay whatever
                // their loyalty.
                if (TitleGrantClass(index) == 1 && person->GetLoyalty() < kKeepsClass1From) {
                    person->SetShakui(kNoTitleIndex, true);
                    continue;
                }
            } else if (person->GetLoyalty() < kUntitledStaysFrom) {
                continue;
            }
            kept.Add(person);
        }
        members.CopyFrom(kept);
    }
    // A title held by an officer stationed in a facility stays in the pool,
    // and joins it once more as a candidate's title.
    for (CGameDataList::Position pos = members.GetHeadPosition(); pos && !m_pool.IsEmpty();) {
        const CPersonData* person = AsPerson(CGameDataList::GetNext(pos));
        if (CShakuiData* held = person->GetShakuiData(); held && !IsStationed(person))
            m_pool.Remove(held);
    }
    m_setAside.RemoveAll();
    return TakeCandidates(members);
}

// Grants in three rounds under the hard rules: the four lowest titles if the force has no rank,
// then class 1 to leaders, then class 2 to good minds. Each granted title leaves the pool and each
// receiver leaves the candidates, so later rounds see only what is left. At the end, unchanged
// holders are dropped and displaced ones lose their title.
CTask* CShakuiPlanner::CreateExecutorLinked()
{
    constexpr int kLeaderBar = 60;
    constexpr int kMindBar = 70;
    constexpr int kMindBeyondLeadership = 8;
    // The ranking counts the bonus from items, while the bars below test the bare base ability, so
    // an item can move a person up but cannot carry him over a bar.
    auto base = [](const CPersonData* p, int i) { return p->GetBaseAbility(i) + p->GetItemAbilityBonus(i); };
    auto classKey = [](int grantClass) {
        // Lower indexes come first within the class: index 4 gives 73 and index 12 gives 65, while
        // titles of the other classes give 0 and sink to the end. The first title of another class
        // therefore means the class is used up.
        return [grantClass](CGameData* t) { return TitleGrantClass(t->GetIndex()) == grantClass ? 77 - t->GetIndex() : 0; };
    };
    // Grants pool titles of the class, best first, while the best candidate
    // passes the bar.
    auto grantClass = [&](int grantClass, auto passes, CPersonList& out) {
        SortByWorkValue(m_pool, classKey(grantClass), 0);
        while (!m_pool.IsEmpty() && !m_candidates.IsEmpty()) {
            CShakuiData* title = AsTitle(m_pool.GetHead());
            // The candidate is tested while still in the list, so one who fails stays available
            // for the next round.
            if (TitleGrantClass(title->GetIndex()) != grantClass || !passes(AsPerson(m_candidates.GetHead())))
                break;
            Assign(AsPerson(m_candidates.RemoveHead()), title, out);
            m_pool.RemoveHead();
        }
    };
    CForceData* actor = GetActor();
    CPersonList out;
    CPersonData* ruler = GetActorRuler();
    if (ruler && IsGameObjectValid(ruler->GetForce()) && ruler->GetForce()->GetKanshakuIndex() == 0) {
        SortByWorkValue(m_candidates, [&](CGameData* c) {
            return base(AsPerson(c), kAbilityLeadership) + base(AsPerson(c), kAbilityIntelligence);
        }, 0);
        CShakuiList lowest;
        // The walk runs over a copy because granted titles are removed from the pool on the way.
        lowest.CopyFrom(m_pool);
        for (CGameDataList::Position pos = lowest.GetHeadPosition(); pos && !m_candidates.IsEmpty();) {
            CShakuiData* title = AsTitle(CGameDataList::GetNext(pos));
            if (title->GetIndex() >= 0 && title->GetIndex() <= 3) {
                Assign(AsPerson(m_candidates.RemoveHead()), title, out);
                m_pool.Remove(title);
            }
        }
    }
    if (!m_candidates.IsEmpty()) {
        SortByWorkValue(m_candidates, [&](CGameData* c) {
            const CPersonData* p = AsPerson(c);
            const CPersonData* lord = p->GetForce() ? p->GetForce()->GetRuler() : nullptr;
            const int distance = lord ? p->GetCompatibilityDistance(lord) : 0;
            // Leadership counts double, and distance from the ruler costs half its value:
            // leadership 80, righteousness 10 and distance 30 give 160 + 10 - 15 = 155. A person
            // without a ruler to compare with loses nothing.
            return 2 * base(p, kAbilityLeadership) + p->GetRighteousness() - distance / 2;
        }, 0);
        CPersonList walked;
        walked.CopyFrom(m_candidates);
        for (CGameDataList::Position pos = walked.GetHeadPosition(); pos;) {
            CPersonData* p = AsPerson(CGameDataList::GetNext(pos));
            if (p->GetBaseAbility(kAbilityLeadership) < kLeaderBar)
                break;
            // Officers whose intelligence exceeds their leadership by 8 or more are held back from
            // class 1, for the class 2 round. Leadership 70 with intelligence 78 is set aside;
            // with 77 he stays.
            if (p->GetBaseAbility(kAbilityLeadership) + kMindBeyondLeadership <= p->GetBaseAbility(kAbilityIntelligence)) {
                m_candidates.Remove(p);
                m_setAside.Add(p);
            }
        }
        grantClass(1, [](const CPersonData* p) { return p->GetBaseAbility(kAbilityLeadership) >= kLeaderBar; }, out);
    }
    // With funds below zero the round is skipped and the officers set aside do not return to the
    // candidates, so the last walk cannot take their titles away.
    if (actor->GetFunds() >= 0) {
        m_candidates.AddFrom(m_setAside);
        m_setAside.RemoveAll();
        SortByWorkValue(m_candidates, [&](CGameData* c) {
            return base(AsPerson(c), kAbilityIntelligence) + base(AsPerson(c), kAbilityPolitics);
        }, 0);
        grantClass(2, [](const CPersonData* p) {
            return std::max(p->GetBaseAbility(kAbilityIntelligence), p->GetBaseAbility(kAbilityPolitics)) >= kMindBar;
        }, out);
    }
    m_setAside.RemoveAll();
    CPersonList granted;
    granted.CopyFrom(out);
    for (CGameDataList::Position pos = granted.GetHeadPosition(); pos;) {
        CPersonData* p = AsPerson(CGameDataList::GetNext(pos));
        const CShakuiData* held = p->GetShakuiData();
        // Someone who was given the very title he already holds needs no order. The walk uses a
        // copy since the list shrinks.
        if (held && p->GetSpareWord() == static_cast<DWORD>(MakeTypedGameDataId(kTitleKind, held->GetIndex())))
            out.Remove(p);
    }
    CShakuiData* none = GetShakuiByIndex(kNoTitleIndex);
    for (CGameDataList::Position pos = m_candidates.GetHeadPosition(); pos && none;) {
        CPersonData* p = AsPerson(CGameDataList::GetNext(pos));
        // A candidate left without a grant whose old title is gone from the pool has seen it pass
        // to another, so he is sent the index of no title. If his title is still in the pool he
        // simply keeps it.
        if (CShakuiData* held = p->GetShakuiData(); held && !m_pool.Contains(held))
            Assign(p, none, out);
    }
    if (out.IsEmpty())
        return nullptr;
    return new CShakuiExec(this, GetActorLeader(), out);
}

// Without the hard rules, abilities count with their full values, and years in service and high
// loyalty add to each ranking.
CTask* CShakuiPlanner::CreateExecutor()
{
    if (GetHardRules().IsActive())
        return CreateExecutorLinked();
    CForceData* actor = GetActor();
    CPersonList out;
    // Phase 1: a force without a rank gives its lowest titles to its best.
    CPersonData* ruler = GetActorRuler();
    if (ruler && IsGameObjectValid(ruler->GetForce()) && ruler->GetForce()->GetKanshakuIndex() == 0) {
        // For example, leadership 75, intelligence 70, 6 years and loyalty 150 give 75 + 70 + 6 +
        // 5 = 156.
        SortByWorkValue(m_candidates, [](CGameData* c) {
            const CPersonData* p = AsPerson(c);
            return p->GetAbility(kAbilityLeadership) + p->GetAbility(kAbilityIntelligence) + Years(p) + LoyaltyBonus(p);
        }, 0);
        for (CGameDataList::Position pos = m_pool.GetHeadPosition(); pos && !m_candidates.IsEmpty();) {
            CShakuiData* title = AsTitle(CGameDataList::GetNext(pos));
            if (title->GetIndex() >= 0 && title->GetIndex() <= 3)
                Assign(AsPerson(m_candidates.RemoveHead()), title, out);
        }
    }
    // Phase 2: titles without an ability bonus to good leaders.
    if (!m_candidates.IsEmpty()) {
        SortByWorkValue(m_candidates, [](CGameData* c) {
            const CPersonData* p = AsPerson(c);
            return p->GetAbility(kAbilityLeadership) + Years(p) + LoyaltyBonus(p);
        }, 0);
        // Titles with a bonus get 0 and go to the end, so the first one met in the loop ends the
        // phase. Among the rest the lowest index leads: 10 gives 67, 20 gives 57.
        SortByWorkValue(m_pool, [](CGameData* t) {
            return AsTitle(t)->GetBonusAmount() > 0 ? 0 : 77 - t->GetIndex();
        }, 0);
        while (!m_pool.IsEmpty() && !m_candidates.IsEmpty()) {
            CShakuiData* title = AsTitle(m_pool.GetHead());
            if (title->GetBonusAmount() > 0)
                break;
            // The best candidate is taken before his leadership is weighed:
            // one who falls short is out of the civil titles as well.
            CPersonData* best = AsPerson(m_candidates.RemoveHead());
            if (best->GetAbility(kAbilityLeadership) < 60)
                break;
            Assign(best, title, out);
            m_pool.RemoveHead();
        }
    }
    // Phase 3: plain titles to good minds, while the funds cover the pay.
    if (actor->GetFunds() > actor->GetCorpsSalaryUntilSeasonEnd()) {
        SortByWorkValue(m_candidates, [](CGameData* c) {
            const CPersonData* p = AsPerson(c);
            return p->GetAbility(kAbilityIntelligence) + p->GetAbility(kAbilityPolitics) + Years(p) + LoyaltyBonus(p);
        }, 0);
        // Titles of exactly 10,000 troops lead, lowest index first; the others all get 0.
        SortByWorkValue(m_pool, [](CGameData* t) {
            return AsTitle(t)->GetMaxTroops() == kNoRaiseTroops ? 77 - t->GetIndex() : 0;
        }, 0);
        while (!m_pool.IsEmpty() && !m_candidates.IsEmpty()) {
            CShakuiData* title = AsTitle(m_pool.GetHead());
            const CPersonData* best = AsPerson(m_candidates.GetHead());
            // Either ability may reach the 70, so intelligence 50 with politics 72 passes. The
            // candidate is judged before he is taken, and one who falls short ends the phase for
            // those behind him too.
            if (title->GetMaxTroops() > kNoRaiseTroops
                || std::max(best->GetAbility(kAbilityIntelligence), best->GetAbility(kAbilityPolitics)) < 70)
                break;
            Assign(AsPerson(m_candidates.RemoveHead()), title, out);
            m_pool.RemoveHead();
        }
    }
    if (out.IsEmpty())
        return nullptr;
    return new CShakuiExec(this, GetActorLeader(), out);
}

// --- 褒獎 -------------------------------------------------------------------------

namespace {

constexpr int kRewardReserve = 2000;
constexpr int kRewardCost = 100;
constexpr int kMostRewards = 20;

} // namespace

// Works out how many rewards the funds allow above a reserve of 2,000, at 100 each. Funds of 2,750
// give 7, 2,099 give none, and from 4,000 on the cap of 20 holds.
int CHoubiPlanner::Start()
{
    if (!CanRun())
        return 0;
    const int n = (GetActor()->GetFunds() - kRewardReserve) / kRewardCost;
    if (n <= 0)
        return 0;
    m_count = std::min(n, kMostRewards);
    return 1;
}

CTask* CHoubiPlanner::CreateExecutor()
{
    CPersonList candidates;
    candidates.FillSubordinatesOf(GetActor(), nullptr, nullptr, false);
    // Those already rewarded are skipped, as are persons at loyalty 100 or more.
    KeepWhere(candidates, [](CPersonData* p) {
        return !(p->GetFlags() & CPersonData::kFlagRewarded) && p->GetLoyalty() >= 0 && p->GetLoyalty() <= 99;
    });
    if (candidates.IsEmpty())
        return nullptr;
    SortByWorkValue(candidates, [](CGameData* c) {
        const CPersonData* p = AsPerson(c);
        // Loyalty dominates and the gain only settles ties, as long as it stays below 255. Loyalty
        // 90 with a gain of 5 gives 22,955, ahead of loyalty 89 with a gain of 10 at 22,705.
        return p->GetLoyalty() * 255 + RewardGain(p);
    }, 0);
    // The count comes from the funds seen in Start; when fewer candidates exist, all of them are
    // rewarded.
    candidates.TruncateTo(m_count);
    return new CHoubiExec(this, GetActorLeader(), candidates);
}

// --- 授與 -------------------------------------------------------------------------

namespace {

constexpr int kMostItemsHeld = 5;
constexpr int kFewestItemsToGive = 3;

} // namespace

// Picks both the receiver and the item, so CreateExecutor has nothing left to decide. Only a main
// force with a ruler gives items.
int CJuyoPlanner::Start()
{
    if (!CanRun())
        return 0;
    CForceData* actor = GetActor();
    CPersonData* ruler = GetActorRuler();
    if (!actor->IsMainForce() || !ruler)
        return 0;
    // Both conditions must hold: a ruler low in righteousness still gives when his ambition is 10
    // or less.
    if (ruler->GetRighteousness() <= 5 && ruler->GetAmbition() >= 11)
        return 0;
    CPersonList loyal;
    loyal.FillSubordinatesOf(actor, nullptr, nullptr, false);
    KeepWhere(loyal, [](CPersonData* p) { return p->GetLoyalty() >= 70 && p->GetLoyalty() <= 100; });
    // Order 1 turns the ranking round, so the least loyal person within 70 to 100 comes first.
    SortByWorkValue(loyal, [](CGameData* c) { return AsPerson(c)->GetLoyalty(); }, 1);
    CPersonData* first = AsPerson(loyal.GetHead());
    // Only this first person is considered. If he already holds five items the planner stops,
    // without moving on to the next.
    m_receiver = first && first->CountItems() < kMostItemsHeld ? first : nullptr;
    if (!m_receiver)
        return 0;
    // Cleared so that an item from an earlier run cannot slip through when the ruler holds fewer
    // than three; the check at the end then returns 0.
    m_item = nullptr;
    if (ruler->CountItems() >= kFewestItemsToGive) {
        CItemList held;
        ruler->GetItems(held);
        CItemList spare;
        SelectItemsToHandOver(spare, held, ruler, m_receiver);
        m_item = static_cast<CItemData*>(spare.GetRandom());
    }
    return IsGameObjectValid(m_item) ? 1 : 0;
}

CTask* CJuyoPlanner::CreateExecutor()
{
    return new CJuyoExec(this, GetActorLeader(), m_receiver, m_item);
}

// --- 沒收 -------------------------------------------------------------------------

namespace {

constexpr int kDisloyal = 50;
constexpr int kCaptiveLoyalty = 60;
constexpr int kFewestItemsHeld = 2;

} // namespace

// Collects persons with at least two items, outside the ruler's family, from two groups: disloyal
// members of the force and captives it holds. The key is stored in each person's work value for
// the sort at the end.
int CBosshuuPlanner::Start()
{
    if (!CanRun())
        return 0;
    CForceData* actor = GetActor();
    const CPersonData* ruler = GetActorRuler();
    m_holders.RemoveAll();
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!IsGameObjectValid(person) || person->CountItems() < kFewestItemsHeld
            || (ruler && person->IsSameFamily(ruler)))
            continue;
        int key = 0;
        if (person->IsInSameForceAs(actor) && person->GetLoyalty() <= kDisloyal) {
            // The less loyal, the earlier: loyalty 50 gives 205, loyalty 10 gives 245.
            key = 255 - person->GetLoyalty();
        } else if (person->GetStatus() == kPersonCaptive) {
            CChiikiBuildingData* base = person->GetBase();
            CForceData* home = person->GetHomeForce();
            // A captive whose home force is no longer valid counts as unfriendly, as does one
            // whose home has friendship grade 0.
            const bool unfriendly = !IsGameObjectValid(home) || actor->GetFriendshipGrade(home) == 0;
            if (!IsGameObjectValid(base) || !base->IsOwnedByForce(actor) || !unfriendly
                || person->GetLoyaltyTo(actor) > kCaptiveLoyalty)
                continue;
            // Here higher loyalty comes earlier, and adding it to 255 ranks captives ahead of the
            // force's own disloyal members: loyalty 70 gives 325.
            key = 255 + person->GetLoyalty();
        } else {
            continue;
        }
        person->SetWorkValue(key);
        m_holders.Add(person);
    }
    m_holders.SortByKey(KeyWorkValue, 0);
    return m_holders.IsEmpty() ? 0 : 1;
}

CTask* CBosshuuPlanner::CreateExecutor()
{
    // The holder leaves the list before his items are looked at, so one with nothing to take uses
    // up the try and is not met again.
    CPersonData* holder = AsPerson(m_holders.RemoveHead());
    if (!holder)
        return nullptr;
    CItemList held;
    holder->GetItems(held);
    CItemList untied;
    for (CGameDataList::Position pos = held.GetHeadPosition(); pos;) {
        CItemData* item = static_cast<CItemData*>(CGameDataList::GetNext(pos));
        // Items tied to the holder cannot be taken, so a person listed for two items may end up
        // with one or none here.
        if (IsGameObjectValid(item) && !IsItemTiedToPerson(item, holder))
            untied.Add(item);
    }
    if (untied.IsEmpty())
        return nullptr;
    // A single item is taken as it is: no roll is drawn for it.
    if (untied.GetCount() == 1)
        return new CBosshuuExec(this, GetActorLeader(), static_cast<CItemData*>(untied.GetHead()));
    // The holder keeps his most valuable item.
    SortByWorkValue(untied, [](CGameData* i) { return static_cast<CItemData*>(i)->GetWorthInGold(); }, 0);
    // With items worth 300, 200 and 100, the one worth 300 stays and the draw is between the other
    // two.
    untied.RemoveHead();
    return new CBosshuuExec(this, GetActorLeader(), static_cast<CItemData*>(untied.GetRandom()));
}

bool CBosshuuPlanner::HasTriesLeft()
{
    // Each call of CreateExecutor uses up one holder, so the planner also ends when the list runs
    // out before the tries do.
    return CPlanner::HasTriesLeft() && !m_holders.IsEmpty();
}
