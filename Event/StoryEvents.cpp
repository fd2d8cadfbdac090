// The episodes of the period that the month task waits for: the plot
// against the tyrant (0, then one of 1, 14, 15, 16), the recluse who leaves
// for good (18), the fire attack on the river (5) and the quarterly
// honours, titles and alliances (12, 13, 8, 11, 10). Each fires once a
// game: its condition wants its flag clear and its after-step sets it.
#include "Event/StoryEvents.h"

#include <algorithm>
#include <vector>

#include "Event/EventScript.h"
#include "Event/HistoricalEvent.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/AreaData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

using namespace EventScript;

namespace {

// The valid members of a person list, copied (the scripts change the lists).
std::vector<CPersonData*> PersonsOf(CGameDataList& list)
{
    std::vector<CPersonData*> persons;
    // GetNext returns the current entry and moves pos on, so the loop header needs no step of its
    // own and an entry that fails the validity test cannot stall the walk.
    for (auto pos = list.GetHeadPosition(); pos;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)); IsGameObjectValid(person))
            persons.push_back(person);
    return persons;
}

// Every valid person of the force (serving or not), in table order.
std::vector<CPersonData*> PersonsOfForce(const CForceData* force)
{
    std::vector<CPersonData*> persons;
    // An invalid force gives an empty list, so callers can loop over the result without a check of
    // their own.
    if (!IsValidForce(force))
        return persons;
    for (int i = 0; i < kPersonCount; ++i)
        if (CPersonData* person = GetPersonByIndex(i);
            IsGameObjectValid(person) && person->IsServing() && person->IsInSameForceAs(force))
            persons.push_back(person);
    return persons;
}

// The Run steps use this to leave out the line about new tactics when everyone concerned has
// learned them already.
bool AllLearned(const CPersonData* person, std::initializer_list<int> tactics)
{
    return std::all_of(tactics.begin(), tactics.end(), [person](int t) { return person->HasLearnedHeihou(t); });
}

void Learn(CPersonData* person, std::initializer_list<int> tactics)
{
    for (int tactic : tactics)
        person->SetLearnedHeihou(tactic, true);
}

// The tyrant and the two men who plot against him.
constexpr int kTyrant = 68;
constexpr int kPlotterB = 3;
constexpr int kPlotterC = 171;

// Both plotters serve the tyrant's force.
bool PlottersServe(CForceData* force)
{
    return ServesIn(Person(kPlotterB), force) && ServesIn(Person(kPlotterC), force);
}

// Every city of the area (but the one left out) is held by the force.
bool HoldsArea(const CForceData* force, int areaIndex, int exceptCity = -1)
{
    // The test looks for a counterexample: the first valid city of the area outside the force's
    // hands ends it with false. Invalid cities and cities without a valid area are passed over, so
    // an area with no city left to check counts as held. HoldsArea(force, 10, 21) ignores city 21,
    // whoever owns it.
    for (int i = 0; i < kCityCount; ++i) {
        CCityData* city = GetCityByIndex(i);
        if (!IsGameObjectValid(city) || i == exceptCity)
            continue;
        CAreaData* area = city->GetArea();
        if (IsGameObjectValid(area) && area->GetIndex() == areaIndex && !city->IsOwnedByForce(force))
            return false;
    }
    return true;
}

} // namespace

CStoryEvent::CStoryEvent(CTask* parent, int number, LPCSTR name)
    : CHistoricalEvent(parent, number)
    , m_name(name)
{
}

bool CStoryEvent::Guard()
{
    return PassesCommonGuard();
}

// The events that use this guard stay shut outside historical mode. The second stage of the plot
// and the recluse's departure use Guard instead, so a plot already begun can still be finished or
// closed.
bool CStoryEvent::HistoricalGuard()
{
    return PassesCommonGuard() && IsHistoricalMode();
}

// The force is looked up from m_a, so m_a must be declared before m_force in the class: members
// are initialised in the order of declaration, not in the order of this list. Both are fixed at
// construction, and the later steps work on the same person and force.
CPersonStoryEvent::CPersonStoryEvent(CTask* parent, int number, LPCSTR name, int personNumber)
    : CStoryEvent(parent, number, name)
    , m_a(Person(personNumber))
    , m_force(ForceOf(m_a))
{
}

// --- the plot --------------------------------------------------------------------

CEventRenkanNoKei1::CEventRenkanNoKei1(CTask* parent)
    : CStoryEvent(parent, 0, "Event Renkan-No-Kei1")
{
}

int CEventRenkanNoKei1::Condition()
{
    // Flag 1 marks the plot as begun and is this event's own once-only mark. Flag numbers are not
    // event numbers: event 0 sets flag 1, and event 5 uses flag 15.
    if (!HistoricalGuard() || TestFlag(0) || TestFlag(1) || !GetGameProgress().IsTodayOnOrAfter(192, 4, 1))
        return 0;
    CPersonData* tyrant = Person(kTyrant);
    if (!IsRuler(tyrant))
        return 0;
    CForceData* force = ForceOf(tyrant);
    CCityData* emperorCity = GetEmperorCity();
    if (!PlottersServe(force) || !emperorCity || !emperorCity->IsOwnedByForce(force))
        return 0;
    // One plotter with loyalty of 95 or more is enough to hold the plot back, unless the tyrant's
    // prestige is below 1000. Loyalties of 96 and 80 fail at prestige 1200 but pass at 999; with
    // 94 and 94 prestige does not matter.
    const bool loyal = Person(kPlotterB)->GetLoyalty() >= 95 || Person(kPlotterC)->GetLoyalty() >= 95;
    return !loyal || force->GetPrestige() < 1000;
}

int CEventRenkanNoKei1::Run()
{
    Narrate(7520, kOpeningStyle);
    PlayMusic(4);
    return 0;
}

// Setting flag 1 opens the second stage: events 1, 14, 15 and 16 each want flag 1 set and flag 2
// clear.
void CEventRenkanNoKei1::AfterStep()
{
    SetFlag(1);
    if (CPersonData* tyrant = Person(kTyrant))
        AddChronicleEntryToPlayers(69, ForceOf(tyrant));
}

CEventRenkanNoKei2a::CEventRenkanNoKei2a(CTask* parent)
    : CStoryEvent(parent, 1, "Event Renkan-No-Kei2a")
    , m_a(Person(kTyrant))
    , m_b(Person(kPlotterB))
    , m_c(Person(kPlotterC))
    , m_force(ForceOf(m_a))
{
}

// This is the outcome in which the plot succeeds: the tyrant still rules, both plotters still
// serve him and the emperor's city is still his. Flag 2, shared with the three closing events,
// keeps a second outcome from following.
int CEventRenkanNoKei2a::Condition()
{
    if (!Guard() || TestFlag(0) || !TestFlag(1) || TestFlag(2) || !IsRuler(m_a))
        return 0;
    CCityData* emperorCity = GetEmperorCity();
    return ServesIn(m_b, m_force) && ServesIn(m_c, m_force) && emperorCity && emperorCity->IsSameForceAs(m_force);
}

int CEventRenkanNoKei2a::Run()
{
    Narrate(7521, kOpeningStyle);
    PlayMusic(5);
    ShowFaceNarration(m_a->GetFaceNumber(), DisplayText(7192, {m_a}), 4, kPictureStyle);
    Narrate(9348, 2);
    return 0;
}

// The tyrant is removed first, then his killer becomes ruler, then the units and corps are put in
// order, and last the officers' loyalties are settled under the new ruler. m_force was stored at
// construction and remains the handle on the realm after m_a has left it.
void CEventRenkanNoKei2a::AfterStep()
{
    SetFlag(2);
    // The unit is fetched before m_a is taken out of it, because it is needed again below to find
    // a new leader or to be disbanded. The loop runs over a copied member list since the deaths
    // may change the real one, and it skips m_a, whose own end is handled after it.
    CUnitData* unitA = m_a->GetUnitData();
    if (unitA)
        for (CPersonData* member : PersonsOf(unitA->GetMemberList()))
            if (member != m_a && member->IsSameFamily(m_a))
                member->Die(true, true, true);
    m_a->RemoveFromUnit();
    m_a->SetStatusValue(kPersonDead);
    m_a->SetUnit(nullptr);
    m_b->TakeItems(m_a);
    BroadcastToOtherMapObjects(static_cast<int>(m_a->GetIdWord()), m_a, 0);
    if (GetWorldHeader().coalitionCounter > 0 && (m_force->IsCoalitionLeader() || m_force->IsCoalitionTarget()))
        CheckCoalitionEnd(m_force);

    m_b->SetStatusValue(kPersonRuler);
    m_b->SetShakui(CPersonData::kNoShakui);
    // If m_b belongs to a corps, he takes it over, and a living former leader other than himself
    // steps down to officer.
    CForceData* corpsB = m_b->GetCorps();
    if (IsValidForce(corpsB)) {
        CPersonData* previous = corpsB->GetLeader();
        corpsB->SetRuler(m_b);
        if (IsAlive(previous) && previous != m_b)
            previous->SetStatusValue(kPersonOfficer);
    }
    CUnitData* unitB = m_b->GetUnitData();
    if (unitB)
        unitB->ChooseLeader(false);
    // When both men shared one unit, the leader choice just above has settled it. Otherwise a
    // separate corps of m_b is merged into the tyrant's force, and only then is he made ruler of
    // the whole. If his corps is already m_force, SetRuler above has done this.
    if (unitB != unitA) {
        if (IsValidForce(corpsB) && corpsB != m_force) {
            m_force->AbsorbForce(corpsB);
            m_force->SetRuler(m_b);
        }
        // The tyrant's old unit goes on under a new leader if it has troops. Without troops a
        // field unit goes through the destruction check, while an empty garrison is left as it is.
        if (unitA) {
            if (unitA->GetTroops() > 0)
                unitA->ChooseLeader(true);
            else if (!unitA->IsGarrison())
                unitA->CheckDestroyed(true, nullptr, m_a, true);
        }
    }

    static constexpr int kResentful[] = {69, 236, 392, 160, 417, 42, 292};
    // The list is drawn up after the merger, so it reflects the force as it now stands. m_b is
    // left out, being its ruler.
    for (CPersonData* person : PersonsOfForce(m_force)) {
        if (person == m_b)
            continue;
        const int number = person->GetPersonNumber();
        // The tests run from the most specific to the most general, and the first match decides.
        // The fellow plotter and person 266 are lifted to at least 96: 70 becomes 96, 99 stays.
        // The tyrant's family and the listed men are capped at 80: 95 becomes 80, 60 stays. Anyone
        // else loses half the compatibility distance to m_b, so a distance of 40 costs 20.
        if (number == kPlotterC || number == 266)
            person->SetLoyalty(max(person->GetLoyalty(), 96));
        else if (person->IsSameFamily(m_a)
            || std::find(std::begin(kResentful), std::end(kResentful), number) != std::end(kResentful))
            person->SetLoyalty(min(person->GetLoyalty(), 80));
        else
            person->SubLoyalty(person->GetCompatibilityDistance(m_b) / 2);
    }
    if (IsPlayer(ForceOf(m_b)))
        ReplaceChronicleSlotOwner(m_a, m_b);
    AddChronicleEntryToPlayers(70, m_force);
    AddChronicleEntryToPlayers(28, ForceOf(m_b), IndexOf(m_a), IndexOf(m_b));
}

CPlotClosingEvent::CPlotClosingEvent(CTask* parent, int number, LPCSTR name, DWORD message)
    : CStoryEvent(parent, number, name)
    , m_message(message)
{
}

int CPlotClosingEvent::Run()
{
    Narrate(m_message, 2);
    return 0;
}

// Flag 2 ends the second stage for good, which also shuts out event 1 and the other closings.
void CPlotClosingEvent::AfterStep()
{
    SetFlag(2);
}

// The plot is open while flag 1 is set and flag 2 clear. With courtMatters, flag 0 must be clear
// as well; event 16 passes false and so can close the plot even after flag 0 is set.
bool CPlotClosingEvent::PlotOpen(bool courtMatters)
{
    return Guard() && (!courtMatters || !TestFlag(0)) && TestFlag(1) && !TestFlag(2);
}

CEventRenkanNoKei2b::CEventRenkanNoKei2b(CTask* parent)
    : CPlotClosingEvent(parent, 14, "Event Renkan-No-Kei2b", 9349)
{
}

int CEventRenkanNoKei2b::Condition()
{
    // The plot lapses because its target no longer rules.
    return PlotOpen(true) && !IsRuler(Person(kTyrant));
}

CEventRenkanNoKei2c::CEventRenkanNoKei2c(CTask* parent)
    : CPlotClosingEvent(parent, 15, "Event Renkan-No-Kei2c", 9350)
{
}

int CEventRenkanNoKei2c::Condition()
{
    CPersonData* tyrant = Person(kTyrant);
    // The tyrant still rules, but at least one of the two plotters no longer serves his force.
    return PlotOpen(true) && IsRuler(tyrant) && !PlottersServe(ForceOf(tyrant));
}

CEventRenkanNoKei2d::CEventRenkanNoKei2d(CTask* parent)
    : CPlotClosingEvent(parent, 16, "Event Renkan-No-Kei2d", 9351)
{
}

int CEventRenkanNoKei2d::Condition()
{
    // No reason is tested here, so this condition also holds whenever that of event 1, 14 or 15
    // does. The order in which the events are tried therefore decides which ending is told.
    return PlotOpen(false);
}

int CEventRenkanNoKei2d::Run()
{
    // The message needs the emperor as its argument, so without one nothing is shown. The
    // inherited after-step sets flag 2 either way.
    if (CPersonData* emperor = GetEmperor())
        Narrate(Message(), 2, {emperor});
    return 0;
}

// --- the recluse -------------------------------------------------------------------

CEventSankoNoRei2b::CEventSankoNoRei2b(CTask* parent)
    : CStoryEvent(parent, 18, "Event Sanko-No-Rei2b")
    , m_a(Person(36))
    , m_b(Person(45))
{
}

int CEventSankoNoRei2b::Condition()
{
    // Flag 3 must have been set beforehand, and the year around the marked day must be over. m_b
    // is checked for null before his status is read.
    return Guard() && TestFlag(3) && !TestFlag(5) && !GetGameProgress().IsWithinYearOfMarkedDay() && m_b
        && m_b->GetStatus() == kPersonNpc;
}

int CEventSankoNoRei2b::Run()
{
    // The spoken farewell appears only when m_a rules a player's force; the narration after it is
    // shown in any case.
    if (IsRuler(m_a) && IsPlayer(ForceOf(m_a)))
        Speak(9354, m_a, kOpeningStyle);
    Narrate(9355, 2);
    return 0;
}

void CEventSankoNoRei2b::AfterStep()
{
    // Flag 5 is the one this event's condition tests. The new status shuts the condition too,
    // since it asks for kPersonNpc.
    SetFlag(4);
    SetFlag(5);
    m_b->SetStatusValue(kPersonHidden);
}

// --- the fire attack on the river ------------------------------------------------------

CEventSekihekiNoTatakai::CEventSekihekiNoTatakai(CTask* parent)
    : CStoryEvent(parent, 5, "Event Sekiheki-No-Tatakai")
    , m_p(Person(91))
    , m_unit(m_p ? m_p->GetUnitData() : nullptr)
    , m_a(ForceOf(m_p))
{
    // The opposing force is whichever one holds city 29 at this moment, so it is not tied to a
    // particular ruler.
    if (CCityData* city = GetCityByIndex(29); IsGameObjectValid(city))
        m_b = city->GetForce();
    // The regions must be gathered before the unit loop, because InRiverRegion searches this list.
    // Ids without a regional building are left out.
    for (int id : {143, 32, 134, 139, 142, 31, 149, 130})
        if (CChiikiBuildingData* region = GetRegionalBuildingByMapId(id))
            m_regions.push_back(region);
    // Units in the river regions are sorted into two sides. m_a's side counts units on the water
    // that are not garrisons; m_b's side counts garrisons as well as units on the water, and adds
    // up their troops. A garrison of 12000 and a fleet of 18000 give m_strength 30000, just enough
    // for the condition. Field units on land count for neither.
    for (CUnitData* unit : MapUnits()) {
        CForceData* force = unit->GetForce();
        if (!IsValidForce(force) || !InRiverRegion(unit))
            continue;
        if (m_a && force == m_a->GetMainForce() && !unit->IsGarrison() && unit->IsOnWater())
            m_fleet.push_back(unit);
        else if (m_b && force == m_b->GetMainForce() && (unit->IsGarrison() || unit->IsOnWater())) {
            m_strength += unit->GetTroops();
            m_host.push_back(unit);
        }
    }
}

bool CEventSekihekiNoTatakai::InRiverRegion(const CUnitData* unit) const
{
    // A unit outside any regional building has no local one and is therefore not in the river
    // region.
    CChiikiBuildingData* local = unit->GetLocalChiikiBuilding();
    return local && std::find(m_regions.begin(), m_regions.end(), local) != m_regions.end();
}

int CEventSekihekiNoTatakai::Condition()
{
    if (!HistoricalGuard() || TestFlag(15) || !ServesIn(m_p, m_a) || !IsPlayer(m_a) || !IsValidForce(m_b))
        return 0;
    // Main forces are compared so that two corps of one realm do not count as enemies. Any
    // friendship grade other than 0 also rules the battle out.
    if (m_b->GetMainForce() == m_a->GetMainForce() || m_b->GetFriendshipGrade(m_a) != 0)
        return 0;
    CPersonData* rulerB = m_b->GetRuler();
    // The battle does not take place against a force ruled by person 36.
    if (!IsGameObjectValid(rulerB) || rulerB->GetPersonNumber() == 36)
        return 0;
    CChiikiBuildingData* local = m_unit ? m_unit->GetLocalChiikiBuilding() : nullptr;
    // m_p's own unit must stand in region 134, while the fleet and the host may be spread over all
    // the listed regions. The numbers were gathered in the constructor and are only read here.
    return local && local->GetId() == 134 && !m_fleet.empty() && m_strength >= 30000;
}

int CEventSekihekiNoTatakai::Run()
{
    Narrate(7525, kOpeningStyle);
    PlayMusic(9);
    Narrate(9384, 2, {m_a, m_b});
    Narrate(9385, 8, {m_b});
    Narrate(9387, 5, {m_a});
    Narrate(9388, 5, {m_b});
    if (m_a->CountOfficers() > 1)
        Narrate(9389, 5, {m_a});
    return 0;
}

void CEventSekihekiNoTatakai::AfterStep()
{
    SetFlag(15);
    m_a->AddBasePrestige(50);
    m_b->SubBasePrestige(15);
    // The host is the list built at construction, so the units that are routed are the same ones
    // whose troops met the 30000 limit.
    RoutHost(m_host);
    RaiseOfficersLoyalty(m_a, 15);
    const int rulerB = IndexOf(m_b->GetRuler());
    // Each side has its own entry, 84 for m_a and 85 for m_b, so a game with players on both sides
    // records both. The title index is m_b's in either case.
    if (IsPlayer(m_a))
        AddChronicleEntryIfPlayer(84, m_a, m_a, IndexOf(m_a->GetRuler()), rulerB, m_b->GetStateTitleIndex());
    if (IsPlayer(m_b))
        AddChronicleEntryIfPlayer(85, m_b, m_b, IndexOf(m_b->GetRuler()), rulerB, m_b->GetStateTitleIndex());
}

// --- the quarterly honours ------------------------------------------------------------

CEventNikyou::CEventNikyou(CTask* parent)
    : CPersonStoryEvent(parent, 12, "Event Nikyou", 63)
    , m_b(Person(91))
{
}

int CEventNikyou::Condition()
{
    // Two dates bound this event: the game must have started by the end of 199, and today must not
    // be past the end of 209. City 21 is exempt, so the force needs the rest of area 10 but may
    // lack that one.
    return HistoricalGuard() && !TestFlag(12) && IsStartDateOnOrBefore(199, 12, 30) && IsTodayOnOrBefore(209, 12, 30)
        && IsRuler(m_a) && IsPlayer(m_force) && ServesIn(m_b, m_force) && IsAlive(Person(567)) && IsAlive(Person(568))
        && HoldsArea(m_force, 10, 21);
}

int CEventNikyou::Run()
{
    Narrate(7532, kOpeningStyle);
    PlayMusic(16);
    Narrate(9371, 2);
    Narrate(9324, 5, {m_force});
    if (IsRuler(Person(60)))
        Narrate(9373, 6);
    return 0;
}

void CEventNikyou::AfterStep()
{
    SetFlag(12);
    m_a->AddLifespan(3);
    m_b->AddLifespan(3);
    m_force->AddBasePrestige(20);
    // The loss of friendship depends on the same test as message 9373 in Run, so the text and the
    // effect appear together.
    if (CPersonData* rival = Person(60); IsRuler(rival))
        m_force->SubFriendshipWith(ForceOf(rival), 25);
    if (IsPlayer(m_force))
        AddChronicleEntryIfPlayer(80, m_force, m_force, IndexOf(m_force->GetRuler()));
}

CEventSonShoukou::CEventSonShoukou(CTask* parent)
    : CStoryEvent(parent, 13, "Event SonShoukou")
    , m_a(Person(36))
    , m_b(Person(538))
    , m_force(ForceOf(m_a))
{
    // One pass does two jobs: it counts the valid forces and takes as m_g the first one, in table
    // order, whose ruler is of the same family as person 62. If that person is missing, the count
    // still runs but m_g is not set here.
    CPersonData* clan = Person(62);
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsValidForce(force))
            continue;
        ++m_forces;
        if (!m_g && clan && IsGameObjectValid(force->GetRuler()) && force->GetRuler()->IsSameFamily(clan))
            m_g = force;
    }
}

int CEventSonShoukou::Condition()
{
    // More than two valid forces are wanted, so at least three must remain. Friendship must be
    // above 70: 71 passes, 70 does not.
    return HistoricalGuard() && !TestFlag(13) && IsTodayOnOrBefore(209, 12, 30) && IsRuler(m_a) && IsValidForce(m_force)
        && IsValidForce(m_g) && m_forces > 2 && ServesIn(m_b, m_g) && !m_b->IsRuler()
        && m_force->GetFriendship(m_g) > 70;
}

int CEventSonShoukou::Run()
{
    const bool player = IsPlayer(m_force);
    if (player) {
        Narrate(7533, kOpeningStyle);
        PlayMusic(17);
    }
    Narrate(9374, 2);
    Narrate(9375, 2, {m_g});
    if (player && !(AllLearned(m_a, {13, 1}) && AllLearned(m_b, {13, 1})))
        Narrate(9376, 5);
    return 0;
}

// The friendship bonus applies to computer-led forces too, but the tactics are taught only when
// the force is a player's, matching the extra line in Run.
void CEventSonShoukou::AfterStep()
{
    SetFlag(13);
    m_force->AddFriendshipWith(m_g, 20);
    if (IsPlayer(m_force)) {
        Learn(m_a, {13, 1});
        Learn(m_b, {13, 1});
    }
    // She moves to him: out of her unit into his garrison (or his base's).
    const bool viceroy = m_b->GetStatus() == kPersonCommander;
    CForceData* ledCorps = m_b->GetCorps();
    CUnitData* oldUnit = m_b->GetUnitData();
    CChiikiBuildingData* oldBase = m_b->GetBase();
    m_b->RemoveFromUnit();
    m_b->SetStatus(kPersonOfficer, nullptr);
    m_b->SetFlags(CPersonData::kFlagUnitLeader, false);
    // The unit she left is checked for destruction, with its former base passed along, if it has
    // no troops; otherwise it picks a new leader.
    if (oldUnit) {
        if (oldUnit->GetTroops() <= 0)
            oldUnit->CheckDestroyed(true, oldBase, nullptr, true);
        else
            oldUnit->ChooseLeader(true);
    }
    CUnitData* home = m_a->GetUnitData();
    // If he is in the field and his unit has a base, she joins that base's garrison. Without a
    // base, home stays his field unit and she joins him there.
    if (home && !home->IsGarrison() && home->GetBase())
        home = &home->GetBase()->GetGarrison();
    if (home)
        m_b->EnlistInUnit(home, true, m_a->GetCorps());
    // A corps she commanded is dissolved only once she has been moved out of it, and never if it
    // is the main force. The rulers are updated after that.
    if (viceroy && IsValidForce(ledCorps) && !ledCorps->IsMainForce()) {
        ledCorps->DissolveCorps(0);
        UpdateAllForceRulers();
    }
    m_b->SetLoyalty(150);
    if (IsPlayer(m_force))
        AddChronicleEntryIfPlayer(81, m_force, m_force, IndexOf(m_force->GetRuler()));
}

CEventKanchuuOu::CEventKanchuuOu(CTask* parent)
    : CPersonStoryEvent(parent, 8, "Event KanchuuOu", 36)
{
}

int CEventKanchuuOu::Condition()
{
    // The rank index must be neither 0 nor 1. The after-step sets it to 1, so the condition fails
    // afterwards on the rank as well as on flag 8. Prestige of exactly 600 is enough.
    return HistoricalGuard() && !TestFlag(0) && !TestFlag(8) && GetGameProgress().GetDaysSinceStart() >= 30
        && IsRuler(m_a) && IsValidForce(m_force) && m_force->GetPrestige() >= 600 && m_force->GetKanshakuIndex() != 0
        && m_force->GetKanshakuIndex() != 1 && HoldsCity(m_force, 38);
}

int CEventKanchuuOu::Run()
{
    if (IsPlayer(m_force)) {
        Narrate(7528, kOpeningStyle);
        PlayMusic(12);
    }
    Narrate(9359, 2);
    TellTheLand(m_force, 1);
    return 0;
}

void CEventKanchuuOu::AfterStep()
{
    SetFlag(8);
    m_force->AddBasePrestige(20);
    m_force->SetKanshakuIndex(1);
    m_force->GrantRankLoyalty();
}

CEventGokoShougun::CEventGokoShougun(CTask* parent)
    : CStoryEvent(parent, 11, "Event GokoShougun")
    , m_force(ForceOf(Person(2)))
{
    // The force comes from person 2, who is also on the list, so the condition asks that the other
    // four serve where he does.
    for (int number : {2, 1, 9, 4, 23})
        m_generals.push_back(Person(number));
}

int CEventGokoShougun::Condition()
{
    if (!HistoricalGuard() || TestFlag(11) || GetGameProgress().GetDaysSinceStart() < 30 || !IsPlayer(m_force))
        return 0;
    // One general who serves elsewhere, or who is himself a ruler, is enough to stop the event.
    return std::all_of(
        m_generals.begin(), m_generals.end(), [this](CPersonData* p) { return ServesIn(p, m_force) && !p->IsRuler(); });
}

int CEventGokoShougun::Run()
{
    Narrate(7531, kOpeningStyle);
    PlayMusic(15);
    Narrate(9368, 2, {m_force});
    Narrate(9324, 5, {m_force});
    Narrate(9369, 5, {m_force});
    // The line about tactics is told if at least one general lacks either of the two. It has to be
    // decided here, because the after-step teaches them to all five.
    if (!std::all_of(m_generals.begin(), m_generals.end(), [](CPersonData* p) { return AllLearned(p, {21, 28}); }))
        Narrate(9370, 5);
    return 0;
}

void CEventGokoShougun::AfterStep()
{
    SetFlag(11);
    m_force->AddBasePrestige(15);
    for (CPersonData* general : m_generals) {
        general->AddLoyalty(200);
        Learn(general, {21, 28});
    }
    AddChronicleEntryIfPlayer(79, m_force, m_force, IndexOf(m_force->GetRuler()));
}

CEventSuishiNoHyou::CEventSuishiNoHyou(CTask* parent)
    : CPersonStoryEvent(parent, 10, "Event Suishi-No-Hyou", 45)
{
}

int CEventSuishiNoHyou::Condition()
{
    // There is no player test, so a computer-led force can have this event too; Run then leaves
    // out the opening, the music and the tactics line.
    if (!HistoricalGuard() || TestFlag(10) || !IsValidForce(m_force) || m_force->GetStateTitleIndex() != 1)
        return 0;
    CCityData* city = GetCityByIndex(15);
    // City 15 must be in the hands of another realm. Main forces are compared, so a corps of
    // m_force holding the city does not count as an enemy.
    CForceData* holder = IsGameObjectValid(city) ? city->GetForce() : nullptr;
    return ServesIn(m_a, m_force) && !m_a->IsRuler() && IsValidForce(holder)
        && holder->GetMainForce() != m_force->GetMainForce() && HoldsArea(m_force, 12);
}

int CEventSuishiNoHyou::Run()
{
    const bool player = IsPlayer(m_force);
    if (player) {
        Narrate(7530, kOpeningStyle);
        PlayMusic(14);
    }
    Narrate(9366, 2);
    TellTheLand(m_force, 1);
    if (player) {
        const std::vector<CPersonData*> persons = PersonsOfForce(m_force);
        if (!std::all_of(persons.begin(), persons.end(), [](CPersonData* p) { return AllLearned(p, {11, 15}); }))
            Narrate(9367, 5);
    }
    return 0;
}

void CEventSuishiNoHyou::AfterStep()
{
    SetFlag(10);
    m_force->AddBasePrestige(10);
    RaiseOfficersLoyalty(m_force, 15);
    // Every person in the list learns both tactics, but only in a player's force; the prestige and
    // the officers' loyalty rise for a computer-led one as well.
    if (IsPlayer(m_force))
        for (CPersonData* person : PersonsOfForce(m_force))
            Learn(person, {11, 15});
    AddChronicleEntryIfPlayer(78, m_force, m_force, IndexOf(m_force->GetRuler()));
}

// The constructors already look up persons and forces, and event 5 also counts units and troops. A
// task thus reflects the world at its creation and should be made shortly before its condition is
// asked. A number without an event, such as 2, gives nullptr, which the caller must check.
CTask* CreateStoryEvent(CTask* parent, int number)
{
    switch (number) {
    case 0:
        return new CEventRenkanNoKei1(parent);
    case 1:
        return new CEventRenkanNoKei2a(parent);
    case 5:
        return new CEventSekihekiNoTatakai(parent);
    case 8:
        return new CEventKanchuuOu(parent);
    case 10:
        return new CEventSuishiNoHyou(parent);
    case 11:
        return new CEventGokoShougun(parent);
    case 12:
        return new CEventNikyou(parent);
    case 13:
        return new CEventSonShoukou(parent);
    case 14:
        return new CEventRenkanNoKei2b(parent);
    case 15:
        return new CEventRenkanNoKei2c(parent);
    case 16:
        return new CEventRenkanNoKei2d(parent);
    case 18:
        return new CEventSankoNoRei2b(parent);
    default:
        return nullptr;
    }
}
