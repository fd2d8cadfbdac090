/*
 * Turns a search of a place into one event and carries out its result. CProgramCommandEvents picks
 * the player's or the computer's group by the actor's corps; the group walks its list of kinds and
 * makes an event for each until one holds. The event's Condition weighs the search, its Run
 * changes persons, items or funds and shows the messages, and AfterStep dissolves the searcher's
 * agent unit. The person and item outcomes compare the same roll from the agent's order with their
 * own chances, while the funds outcome draws afresh. InstallCommandEvents must run before commands
 * can reach these events.
 */
#include "Event/ObjectEvent.h"

#include <iterator>

#include "Event/SearchEncounters.h"
#include "Event/SearchStoryEvents.h"

#include "commands/CommandEvents.h"
#include "commands/TansakuExec.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/AreaData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/HardRuleValues.h"
#include "world/records/HardRules.h"
#include "world/records/ItemData.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"

namespace {

// The order is the priority, as the first kind that holds ends the search. The ordinary outcomes
// 63 to 66 therefore stand last, with 66 as the fallback behind them. Kinds 35, 54 and 62 must
// stay out: CreateEvent makes nothing for them, so the kinds behind them would never be tried.
constexpr int kPlayerSearchKinds[] = {2, 3, 9, 6, 7, 42, 32, 36, 31, 33, 34, 37, 38, 39, 40, 41, 43, 44, 45, 46, 47,
    48, 49, 50, 51, 52, 53, 55, 56, 57, 58, 59, 60, 61, 63, 64, 65, 66, -1};
// Kind 64 is left out, so this list cannot lead to an item.
constexpr int kComputerSearchKinds[] = {63, 65, 66, -1};
// A computer search that may find items as well.
constexpr int kComputerSearchKindsWithItems[] = {63, 64, 65, 66, -1};

// The person number whose recruitment is a story of its own.
constexpr int kRecruitStory = 177;

// The funds a treasury holds at most after a find.
constexpr int kFundsCap = 1000000;

// Null for a null person, a person without a valid unit, or a unit that is not an agent; callers
// need only this one test.
CUnitData* AgentOf(const CPersonData* person)
{
    auto* unit = person ? DowncastGameObject<CUnitData>(person->GetUnit()) : nullptr;
    return IsGameObjectValid(unit) && unit->IsAgent() ? unit : nullptr;
}

// Does not test for null: callers check the actor, or a corps obtained through him, first.
int Politics(const CPersonData* person)
{
    return person->GetAbility(kAbilityPolitics);
}

void SayAs(CPersonData* speaker, const DisplayText& text)
{
    GetDisplayRequests().ShowOfficerMessage(text, speaker, 170, 0, 0);
}

// A story event bound to a place whose script is not written yet: it never
// holds, so the group goes on to the next kind of its list.
class CUnwrittenStoryEvent : public CObjectEvent {
public:
    using CObjectEvent::CObjectEvent;
    // Zero lets the group try the next kind, where a null event would end it.
    int Condition() override { return 0; }
    int Run() override { return 0; }
};

class CProgramCommandEvents : public ICommandEvents {
public:
    CTask* CreateSearchEventGroup(CTask* parent, CPersonData* actor, CChiikiBuildingData* object) override
    {
        // The corps chooses the list, whereas IsPlayers asks the force; the two tests are
        // separate.
        CForceData* corps = IsGameObjectValid(actor) ? actor->GetCorps() : nullptr;
        if (!IsGameObjectValid(corps))
            return nullptr;
        return corps->IsPlayerCorps() ? CreatePlayerSearchEventGroup(parent, actor, object)
                                      : CreateComputerSearchEventGroup(parent, actor, object);
    }
    // The recluse's visits for the search forecast, the defector for the
    // recruitment of person 177.
    CEvent* CreateStoryEvent(CTask* parent, int kind, CPersonData* person, CPersonData* other, CGameData* object) override
    {
        if (kind == kRecruitStory)
            return CreateKantoEvent(parent, person, other);
        // Only kinds 2 and 3 are made by this route; 6, 7 and 9 come from
        // CObjectEventGroup::CreateEvent.
        return kind == 2 || kind == 3 ? CreateSearchStoryEvent(parent, kind, person, object) : nullptr;
    }
};

} // namespace

// --- the event of a place ----------------------------------------------------------

CObjectEvent::CObjectEvent(CTask* parent, int kind, CPersonData* person, CGameData* object)
    : CHistoricalEvent(parent, kind)
    , m_person(person)
    , m_object(object)
    , m_force(person ? person->GetForce() : nullptr)
{
}

void CObjectEvent::AfterStep()
{
    // The unit is looked up again after the run, so a person who is no longer in an agent unit is
    // left alone.
    if (CUnitData* agent = AgentOf(m_person))
        agent->ScatterMembers(nullptr);
}

CChiikiBuildingData* CObjectEvent::GetPlace() const
{
    auto* place = DowncastGameObject<CChiikiBuildingData>(m_object);
    return IsGameObjectValid(place) ? place : nullptr;
}

int CObjectEvent::GetRoll() const
{
    // The roll is fixed in the order, so repeated calls do not draw again. With a roll of 30, a
    // person chance of 20 fails and an item chance of 40 passes. The 100 given without an agent
    // fails against any chance up to 100.
    CUnitData* agent = AgentOf(m_person);
    if (!agent)
        return 100;
    COrderRecord order;
    agent->GetOrderRecord(order, TRUE);
    return order.GetRoll();
}

bool CObjectEvent::IsPlayers() const
{
    return IsGameObjectValid(m_force) && m_force->IsPlayerForce();
}

bool CObjectEvent::IsObjectId(int n) const
{
    return IsGameObjectValid(m_object) && m_object->GetId() == n;
}

bool CObjectEvent::IsPersonNumber(int n) const
{
    return IsGameObjectValid(m_person) && m_person->GetPersonNumber() == n;
}

int CObjectEvent::GetAreaBanditKind() const
{
    // Indexed by the area's table index: area 3 gives kind 2, which GetAreaBanditName turns into
    // the third name. Area 14 gives kind 5, which has no name and yields an empty text. A new area
    // needs an entry here, else it counts as -1.
    static constexpr int kBanditOfArea[] = {0, 1, 0, 2, 1, 2, 1, 3, 3, 0, 4, 4, 1, 2, 5};
    CChiikiBuildingData* place = GetPlace();
    CAreaData* area = place ? place->GetArea() : nullptr;
    if (!IsGameObjectValid(area))
        return -1;
    const int index = area->GetIndex();
    return index >= 0 && index < static_cast<int>(std::size(kBanditOfArea)) ? kBanditOfArea[index] : -1;
}

const char* CObjectEvent::GetAreaBanditName() const
{
    static const char* const kNames[] = {"馬賊", "山賊", "海賊", "盜賊", "江賊"};
    const int kind = GetAreaBanditKind();
    return kind >= 0 && kind < static_cast<int>(std::size(kNames)) ? kNames[kind] : "";
}

int CObjectEvent::PickUnlearnedHeihou(int a, int b, int c, int d, int e) const
{
    constexpr int kNoTactic = 41;
    // An invalid searcher gets a at once, so past this loop m_person is known to be valid and is
    // used without a test.
    for (int tactic : {a, b, c, d})
        if (!IsGameObjectValid(m_person) || !m_person->HasLearnedHeihou(tactic))
            return tactic;
    // The fifth tactic is considered only when the first four are known; 41 means there is nothing
    // to teach.
    if (e == kNoTactic || m_person->HasLearnedHeihou(e))
        return kNoTactic;
    return e;
}

int CObjectEvent::RaiseAbility(CPersonData* person, int ability, int amount)
{
    // The cap comes from the rules rather than a constant here. A value already above it is left
    // as it is, not lowered.
    const int kCap = HardSearchAbilityCap();
    if (!IsGameObjectValid(person) || ability < 0 || ability > kAbilityPolitics)
        return 0;
    const int current = person->GetBaseAbility(ability);
    if (current >= kCap || amount <= 0)
        return 0;
    // With a cap of 100, a base of 97 and an amount of 5, the gain is 3; the message and the
    // caller get this clipped value, not the 5.
    const int gain = min(amount, kCap - current);
    person->SetBaseAbility(ability, current + gain);
    // The base value must be set first, since the abilities are worked out anew from it.
    person->RecalcAbilities();
    // Both texts take the same pair in this order: the ability's index, then the gain.
    const std::initializer_list<LONG> values = {ability, gain};
    GetDisplayRequests().ShowLogOrNarration(DisplayText(7233, {person}).WithNumbers(values),
        DisplayText(10001, {person}).WithNumbers(values), 1, person->GetSquare(), person->GetForce(), 5, 27);
    return gain;
}

// --- the group of a place ------------------------------------------------------------

CTask* CObjectEventGroup::CreateEvent(int kind)
{
    switch (kind) {
    case 2:
    case 3:
    case 6:
    case 7:
    case 9:
        return CreateSearchStoryEvent(this, kind, m_person, m_object);
    case 30:
        return new CSearchEmptyEvent(this, m_person, m_object);
    case 63:
        return new CTansakuPersonEvent(this, m_person, m_object);
    case 64:
        return new CTansakuItemEvent(this, m_person, m_object);
    case 65:
        return new CTansakuFundsEvent(this, m_person, m_object);
    case 66:
        return new CTansakuNothingEvent(this, m_person, m_object);
    case 35:
    case 54:
    case 62:
        // Taken, but a group that reaches them ends there.
        return nullptr;
    default:
        // Encounters with a script come first; what remains within Accept's range becomes an event
        // that never holds, so the group goes on. A kind outside the range yields null.
        if (CTask* encounter = CreateSearchEncounter(this, kind, m_person, m_object))
            return encounter;
        return Accept(kind) ? new CUnwrittenStoryEvent(this, kind, m_person, m_object) : nullptr;
    }
}

int CObjectEventGroup::Accept(int kind)
{
    return kind == 2 || kind == 3 || kind == 6 || kind == 7 || kind == 9 || (kind >= 30 && kind <= 66);
}

CPlayerSearchEventGroup::CPlayerSearchEventGroup(CTask* parent, CPersonData* person, CGameData* object)
    : CObjectEventGroup(parent, kPlayerSearchKinds, static_cast<int>(std::size(kPlayerSearchKinds)), person, object)
{
}

// List and length are chosen by the same option and must stay paired, or the set would read past
// the shorter list or stop short in the longer one.
CComputerSearchEventGroup::CComputerSearchEventGroup(CTask* parent, CPersonData* person, CGameData* object)
    : CObjectEventGroup(parent,
        GetHardRules().Option(hard::kComputerFindsItems) ? kComputerSearchKindsWithItems : kComputerSearchKinds,
        GetHardRules().Option(hard::kComputerFindsItems) ? static_cast<int>(std::size(kComputerSearchKindsWithItems))
                                                          : static_cast<int>(std::size(kComputerSearchKinds)),
        person, object)
{
}

CObjectEventGroup* CreatePlayerSearchEventGroup(CTask* parent, CPersonData* person, CGameData* object)
{
    return new CPlayerSearchEventGroup(parent, person, object);
}

CObjectEventGroup* CreateComputerSearchEventGroup(CTask* parent, CPersonData* person, CGameData* object)
{
    return new CComputerSearchEventGroup(parent, person, object);
}

// --- 63 a person found ----------------------------------------------------------------

int CTansakuPersonEvent::Condition()
{
    CPersonList hidden;
    // Both must hold: a good roll is worth nothing where nobody is hidden, and the event then
    // gives way to the next kind.
    return IsGameObjectValid(GetActor()) && GetRoll() < GetSearchPersonChance(GetActor(), GetPlace())
        && CollectUndiscoveredPersons(GetPlace(), hidden) > 0;
}

int CTansakuPersonEvent::Run()
{
    CPersonData* actor = GetActor();
    CChiikiBuildingData* place = GetPlace();
    CForceData* force = GetActorForce();
    // Collected again, because Condition kept its list to itself.
    CPersonList hidden;
    if (!IsGameObjectValid(actor) || !place || !IsGameObjectValid(force)
        || CollectUndiscoveredPersons(place, hidden) == 0)
        return 0;
    auto* found = DowncastGameObject<CPersonData>(hidden.GetRandom());
    if (!found)
        return 0;
    CPersonData* ruler = force->GetRuler();
    const bool player = IsPlayers();
    IDisplayRequests& display = GetDisplayRequests();
    if (player)
        display.ShowStillNarration(found->GetFaceNumber(), 0, DisplayText(6340, {place, actor, found, force}), 8, 27);
    // Without a valid ruler a middling distance of 50 stands in, which makes both loyalty terms in
    // d zero.
    const int d = IsGameObjectValid(ruler) ? found->GetCompatibilityDistance(ruler) : 50;
    // A distance of 0 adds 20 and one of 50 adds 10. This happens before the player is asked, so
    // it also applies when he declines.
    found->AddLoyaltyTo((50 - d) / 5 + 10, force);

    // A computer force always tries to recruit; the player is asked, and only the answer 1 counts
    // as yes.
    const bool willing = !player || GetCommandAnswers().AskRecruitFoundPerson(actor, found) == 1;
    if (willing && player)
        SayAs(actor, DisplayText(6261, {actor, found, ruler}));
    // Stays at 49 when the recruitment is tried and fails.
    int loyalty = 49;
    if (willing && kakuritsu(GetRecruitChance(actor, found), 11, 1)) {
        if (player) {
            SayAs(found, DisplayText(6302, {found, actor, ruler, force}));
            display.ShowNarration(DisplayText(6341, {found, force}), 5, 27);
        }
        // The recruit joins the searcher's own unit, so he is with the agent when AfterStep
        // dissolves it.
        found->EnlistInUnit(DowncastGameObject<CUnitData>(actor->GetUnit()), true, nullptr);
        // Distance 0 gives 100, 20 gives 90 and 50 gives 75.
        loyalty = (50 - d) / 2 + 75;
    } else {
        found->BecomeFree(place, true);
        // Nobody was asked to join, so there is no refusal to show and no loyalty to set; the
        // searcher still gets his chance to improve.
        if (!willing) {
            actor->TryRaiseAbility(kAbilityPolitics, false);
            return 0;
        }
        if (player) {
            SayAs(found, DisplayText(6318, {found, actor, ruler, force}));
            display.ShowNarration(DisplayText(6342, {found, force}), 6, 27);
        }
    }
    // Set last, after the person has joined or become free, for both results of an attempt.
    found->SetLoyaltyTo(loyalty, force);
    actor->TryRaiseAbility(kAbilityPolitics, false);
    return 0;
}

// --- 64 an item found ------------------------------------------------------------------

int CTansakuItemEvent::Condition()
{
    // Uses the same roll that kind 63 was measured against, so the two outcomes are not
    // independent draws.
    return IsGameObjectValid(GetActor()) && GetRoll() < GetSearchItemChance(GetActor(), GetPlace())
        && CountItemsAt(GetPlace()) > 0;
}

int CTansakuItemEvent::Run()
{
    CPersonData* actor = GetActor();
    CForceData* force = GetActorForce();
    CItemData* item = PickItemAt(GetPlace());
    if (!IsGameObjectValid(actor) || !IsGameObjectValid(force) || !item)
        return 0;
    // With the option on, a computer force's find is shown to the player as well.
    if (IsPlayers() || GetHardRules().Option(hard::kComputerFindsItems))
        GetDisplayRequests().ShowStillNarration(
            item->GetItemKind(), 3, DisplayText(6343, {GetPlace(), actor, item}), 8, 27);
    // The item goes to the ruler, not the finder; without a valid ruler it is not handed over,
    // though the find has been shown.
    if (CPersonData* ruler = force->GetRuler(); IsGameObjectValid(ruler))
        item->GiveTo(ruler, TRUE);
    actor->TryRaiseAbility(kAbilityPolitics, false);
    return 0;
}

// --- 65 funds found ---------------------------------------------------------------------

int CTansakuFundsEvent::Condition()
{
    CPersonData* actor = GetActor();
    // The floor of 1 keeps a small effect from losing the chance altogether: an effect of 1 halves
    // to 0 and is raised to 1, while 30 gives 15.
    return IsGameObjectValid(actor) && kakuritsu(max(1, AbilityToEffectHigh(Politics(actor)) / 2), 11, 1);
}

int CTansakuFundsEvent::Run()
{
    CPersonData* actor = GetActor();
    CForceData* corps = actor ? actor->GetCorps() : nullptr;
    if (!IsGameObjectValid(corps))
        return 0;
    const int effect = AbilityToEffectHigh(Politics(actor));
    // Two draws in a fixed order: the multiple first, then the odd amount.
    const int multiple = rnd(3, 11, 1) + 1;
    // With a multiple of 2, an effect of 20 and an odd amount of 4, the find is 44.
    const int amount = multiple * effect + rnd(10, 11, 1);
    if (corps->IsPlayerCorps())
        GetDisplayRequests().ShowNarration(DisplayText(6344, {GetPlace(), actor}).WithNumbers({amount}), 5, 27);
    // Goes to the searcher's corps, not to the force as a whole, and is bounded by the cap.
    corps->AddFunds(amount, kFundsCap);
    return 0;
}

// --- 66 nothing found ---------------------------------------------------------------------

int CTansakuNothingEvent::Run()
{
    CPersonData* actor = GetActor();
    CForceData* corps = actor ? actor->GetCorps() : nullptr;
    // Only the player's corps hears of an empty search; for others the event ends silently.
    if (IsGameObjectValid(corps) && corps->IsPlayerCorps()) {
        CForceData* force = GetActorForce();
        SayAs(actor, DisplayText(6345, {actor, force ? force->GetRuler() : nullptr, GetPlace(), actor->GetBase()}));
        GetDisplayRequests().ShowNarration(DisplayText(6350, {GetPlace(), actor, corps}), 6, 27);
    }
    return 0;
}

void InstallCommandEvents()
{
    // Static, since the installed pointer is used long after this function returns.
    static CProgramCommandEvents events;
    SetCommandEvents(&events);
}
