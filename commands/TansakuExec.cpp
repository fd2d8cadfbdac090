/*
 * Works out the odds that an officer's search of a facility turns up a hidden person or a loose
 * item, and the odds of winning a person over, then runs the search command on top of them.
 * ApplyEffect draws the roll at dispatch from a seed made of searcher and place, and the agent's
 * order carries it. Forecast draws from the same seed, which ties the strategist's word to that
 * searcher and place. Both search odds rest on the counting helpers, so a place with nothing left
 * to find scores 0.
 */
#include "commands/TansakuExec.h"

#include <cstdint>

#include "commands/CommandEvents.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// The story of the search forecast: person number 36 searching facility
// 138 with strategist number 39.
constexpr int kStorySearcher = 36;
constexpr int kStoryStrategist = 39;
// Compared with the target's id, while the two above are compared with person numbers.
constexpr int kStoryPlace = 138;
// The person whose recruitment may be a story of its own.
constexpr int kStoryRecruit = 177;

int Politics(const CPersonData* person)
{
    return person->GetAbility(kAbilityPolitics);
}

// sqr(100 x n) x AbilityToEffectHigh(politics) x factor / divisor; 0 when n
// is 0 or there is no valid searcher.
int FindChance(const CPersonData* actor, int n, int factor, int divisor)
{
    if (n <= 0 || !IsGameObjectValid(actor))
        return 0;
    // The one division at the end keeps the fraction until then. Persons use 2 / 30 and items 1 /
    // 90, so for the same n a hidden person is six times as likely to be found, before rounding.
    return sqr(100 * static_cast<std::int64_t>(n)) * AbilityToEffectHigh(Politics(actor)) * factor / divisor;
}

// Counting and picking share this filter and its index order, so the n-th visit means the same
// item in both passes.
template <class Visit>
void ForEachItemAt(const CChiikiBuildingData* object, Visit visit)
{
    if (!IsGameObjectValid(object))
        return;
    for (int i = 0; i < kItemCount; ++i) {
        CItemData* item = GetItemByIndex(i);
        if (item && item->GetState() == CItemData::kStateAtPlace && !item->GetHolder()
            && item->GetLocation() == object)
            visit(item);
    }
}

} // namespace

int CollectUndiscoveredPersons(CChiikiBuildingData* object, CPersonList& list)
{
    // Cleared first, so an invalid place leaves an empty list and not the caller's old entries.
    list.RemoveAll();
    if (!IsGameObjectValid(object))
        return 0;
    object->GetGarrison().GetHiddenPersons(list);
    return list.GetCount();
}

int CountItemsAt(const CChiikiBuildingData* object)
{
    int n = 0;
    ForEachItemAt(object, [&n](CItemData*) { ++n; });
    return n;
}

CItemData* PickItemAt(const CChiikiBuildingData* object)
{
    const int n = CountItemsAt(object);
    if (n <= 0)
        return nullptr;
    int pick = rnd(n);
    CItemData* picked = nullptr;
    ForEachItemAt(object, [&](CItemData* item) {
        // The countdown hits 0 at one visit only. With n = 3 and pick = 1 the first item sees 1,
        // the second sees 0 and is taken, the third sees -1.
        if (pick-- == 0)
            picked = item;
    });
    return picked;
}

int GetSearchPersonChance(CPersonData* actor, CChiikiBuildingData* object)
{
    CPersonList hidden;
    return FindChance(actor, CollectUndiscoveredPersons(object, hidden), 2, 30);
}

int GetSearchItemChance(CPersonData* actor, CChiikiBuildingData* object)
{
    return FindChance(actor, CountItemsAt(object), 1, 90);
}

int GetRecruitChance(CPersonData* recruiter, CPersonData* target)
{
    if (!IsGameObjectValid(recruiter) || !IsGameObjectValid(target))
        return 0;
    // Tested before the loyalty rules, so the story overrides even a target who would otherwise
    // score 0.
    if (target->GetPersonNumber() == kStoryRecruit && StoryEventMayRun(kStoryRecruit, recruiter, target, nullptr))
        return 100;
    CForceData* recruiterForce = recruiter->GetForce();
    const int lt = target->GetLoyaltyTo(recruiterForce);
    if (lt < 50)
        return 0;
    CForceData* force = target->GetForce();
    const bool hasForce = IsGameObjectValid(force);
    // A person without a valid force counts as loyalty 70, with prestige 0 and no ruler on his
    // side.
    int loyalty = hasForce ? target->GetLoyalty() : 70;
    CPersonData* ruler = hasForce ? force->GetRuler() : nullptr;
    const int prestige = hasForce ? force->GetPrestige() : 0;
    const bool captive = target->GetStatus() == kPersonCaptive;
    // Tested before the garrison bonus, so a garrison leader at 85 goes on with 105 and is not
    // refused.
    if (!captive && loyalty > 99)
        return 0;
    auto* unit = DowncastGameObject<CUnitData>(target->GetUnit());
    if (target->TestFlags(CPersonData::kFlagUnitLeader) && unit && unit->IsGarrison())
        loyalty += 20;
    // Without a valid ruler the distance is taken as 50, for either side.
    const int d1 = IsGameObjectValid(ruler) ? target->GetCompatibilityDistance(ruler) : 50;
    CPersonData* recruiterRuler = IsGameObjectValid(recruiterForce) ? recruiterForce->GetRuler() : nullptr;
    const int d2 = IsGameObjectValid(recruiterRuler) ? target->GetCompatibilityDistance(recruiterRuler) : 50;
    const int q = target->GetRighteousness();
    const int p2 = IsGameObjectValid(recruiterForce) ? recruiterForce->GetPrestige() : 0;
    const int b = captive ? 30 : 0;
    const int s = recruiter->GetPersonNumber() == kStorySearcher ? limsub(100, recruiter->GetBaseAbility(kAbilityPolitics)) : 0;
    // Both quotients drop their remainder, so a prestige gap of 49 adds nothing. Example: a free
    // target (d1 50) at distance 20 from the new ruler, prestige 500, politics 80, lt 60, q 10,
    // with s and b at 0, gives 6 + 10 + 80 + 60 - 10 - 70 - 37 = 39.
    return (d1 - d2) / 5 + (p2 - prestige) / 50 + s + b + Politics(recruiter) + lt - q - loyalty - 37;
}

std::uint32_t GetSearchSeed(const CPersonData* actor, const CGameData* target)
{
    return CommandRollCode(true, target, actor, nullptr);
}

// --- 23 探索 ---------------------------------------------------------------------

int CTansakuExec::CanRun()
{
    if (!CPersonCommandExec::CanRun() || !IsGameObjectValid(m_target))
        return 0;
    // Only the places the command offers: the searcher's own, or an empty
    // place in a city his side holds or nobody does. A place taken by
    // another side on the way is out of reach.
    const CChiikiBuildingData* base = GetExecutingBase();
    CListRefTest test(base ? base->GetForce() : nullptr);
    return TestListPredicate(&CChiikiBuildingList::IsOpenToForce, &test, m_target) ? 1 : 0;
}

void CTansakuExec::ApplyEffect()
{
    MarkAndSound();
    CPersonData* person = GetExecutingPerson();
    if (!person || !IsGameObjectValid(m_target))
        return;
    Announce(DisplayText(5669, {person, GetExecutingCorpsLeader(), m_target}));
    const int roll = GameRnd(100, 0, GetSearchSeed(person, m_target));
    SendAgent(GetPersons(), CTansakuOrderRecord(m_target, roll), m_target);
}

CTask* CTansakuExec::Show()
{
    CTask* group = GetCommandEvents().CreateSearchEventGroup(this, GetExecutingPerson(), m_target);
    if (!group) {
        // Nothing to find without the events: the searcher goes home.
        if (CUnitData* agent = GetActingObject(); IsGameObjectValid(agent))
            agent->ScatterMembers(nullptr);
    }
    return group;
}

int CTansakuExec::Forecast(bool show)
{
    CPersonData* person = GetExecutingPerson();
    CPersonData* strategist = GetExecutingStrategist();
    CPersonData* leader = GetExecutingCorpsLeader();
    IDisplayRequests& display = GetDisplayRequests();
    // A silent call (show false) returns the same forecast, only without the message.
    auto say = [&](int message) {
        if (show && strategist)
            display.ShowOfficerMessage(DisplayText(message, {strategist, leader, m_target}), strategist, 170, 0, 0);
    };
    if (person && strategist && IsGameObjectValid(m_target) && person->GetPersonNumber() == kStorySearcher
        && strategist->GetPersonNumber() == kStoryStrategist && m_target->GetId() == kStoryPlace) {
        // The first story that may run settles the forecast as a find, without any roll.
        for (const auto& story : {std::pair {2, 7405}, std::pair {3, 7406}}) {
            if (StoryEventMayRun(story.first, person, strategist, m_target)) {
                say(story.second);
                return 1;
            }
        }
    }
    const int pc = GetSearchPersonChance(person, m_target);
    const int ic = GetSearchItemChance(person, m_target);
    const std::uint32_t seed = GetSearchSeed(person, m_target);
    const bool found = RollPercent(pc, 0, seed) || RollPercent(ic, 0, seed);
    const bool right = RollPercent(GetForecastAccuracy(), 0, seed);
    CPersonList hidden;
    const bool hides = CollectUndiscoveredPersons(m_target, hidden) > 0 || CountItemsAt(m_target) > 0;
    // An unsound guess turns the outcome round: found false with right false also foretells a
    // find. The hides test stops that where nothing lies there, so the same pair then gives 3.
    if (hides && found == right) {
        say(7297);
        return 1;
    }
    say(7301);
    return 3;
}
