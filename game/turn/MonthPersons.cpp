// The month task's routines that move persons between their states: free
// persons wander and offer their service, captives escape, old persons die,
// the scenario's persons enter the world in their debut year, and the
// player's officers go on tactic-learning trips to nine cities.
#include <iterator>

#include "game/app/GameAccessors.h"
#include "game/display/PersonDialogs.h"
#include "game/turn/MonthTask.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/TypedLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/HardRules.h"
#include "world/records/HeihouData.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/RuleDialogs.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

// Days that must have been played before free persons wander or offer service and before tactic
// trips are proposed. Captive escapes and newcomers do not wait for it.
constexpr int kWanderDays = 30;
constexpr int kOldAgeDays = 360;
constexpr int kAnyAgeMode = 1;
constexpr int kMaxEscapes = 3;
constexpr int kTripDays = 91;
constexpr int kTripOrder = 37;
constexpr int kFirstAgentOrder = 21;
// Equal to kTripOrder, so the inclusive range in IsAgentOrder takes in the units FormTacticTrip
// sends out. If the trip order lay outside the range, HasTacticTripAt and FinishTacticTrips would
// overlook them.
constexpr int kLastAgentOrder = 37;
constexpr DWORD kNone = 0xFFFFFFFFu;

// The cities of the tactic trips and the tactic each teaches, in the order
// they are offered.
struct TacticTrip {
    // Index for GetCityByIndex, also compared with the base city's index when a trip ends.
    int city;
    int tactic;
};
// The order matters twice: OfferTacticTrips asks about the cities in this order, and EndTacticTrip
// falls back on the last entry when a unit's base city is not listed.
constexpr TacticTrip kTacticTrips[] = {
    {3, 0},
    {20, 3},
    {0, 6},
    {42, 9},
    {25, 12},
    {36, 15},
    {14, 19},
    {8, 23},
    {17, 27},
};

bool IsAgentOrder(int code)
{
    return code >= kFirstAgentOrder && code <= kLastAgentOrder;
}

// The traveller of a tactic trip: the unit's first member, on a trip.
CPersonData* TravellerOf(const CUnitData& unit)
{
    // The training flag is what tells a tactic trip from an agent unit on another errand, so such
    // a unit gives nullptr here even though its order code passes IsAgentOrder.
    CPersonData* first = unit.GetFirstMember();
    return IsGameObjectValid(first) && first->TestFlags(CPersonData::kFlagTraining) ? first : nullptr;
}

// The candidates of a trip to the city: its persons who are not away on a
// trip, have not learned the tactic and have half the proficiency it needs.
int CollectTripCandidates(CCityData& city, const CHeihouData& tactic, CPersonList& candidates)
{
    CPersonList here;
    city.GetPersonsHere(here);
    candidates.RemoveAll();
    for (CGameDataList::Position pos = here.GetHeadPosition(); pos;) {
        CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!person || person->TestFlags(CPersonData::kFlagTraining) || person->HasLearnedHeihou(tactic.GetIndex())
            || person->GetHeihouProficiency(tactic.GetGroup()) < tactic.GetRequiredProficiency() / 2)
            continue;
        candidates.Add(person);
    }
    return candidates.GetCount();
}

// Sort key for the family lists in BringInNewPersons; a block without a person counts as age 0.
int KeyAge(CListBlock* block)
{
    const CPersonData* person = GetListElement<CPersonData>(block);
    return person ? person->GetAge() : 0;
}

// A standby person becomes an unknown person at the facility.
void BecomeUnknownAt(CPersonData& person, CChiikiBuildingData* facility)
{
    // Without a valid facility the person keeps his status. BringInNewPersons relies on this: it
    // sees him still on standby, skips his loyalties and tries him again on its next run.
    if (!IsGameObjectValid(facility))
        return;
    person.SetStatus(kPersonHidden, nullptr);
    facility->GetGarrison().AddHiddenPerson(&person);
}

} // namespace

// --- helpers ---------------------------------------------------------------------

int GetOldAgeDeathChance(const CPersonData* person)
{
    // The chance in percent, from 0 to 100. Each year of age adds 3 points and each point of
    // lifespan puts the rise off by six years. With lifespan 5 the chance is 0 up to age 65, 15 at
    // 70 (210 - 90 - 105) and 45 at 80.
    if (!person)
        return 0;
    const int age = person->GetAge();
    // Death is certain from 100 on, whatever the formula says: with lifespan 8 it gives only 48 at
    // age 99.
    if (age >= 100)
        return 100;
    return min(100, max(0, 3 * age - 18 * person->GetLifespan() - 105));
}

// Keeps a city to one tactic trip at a time, as OfferTacticTrips passes over a city for which this
// is true. The trip is found by scanning the units for an agent order, a flagged traveller and
// this base city, so it stops counting once EndTacticTrip clears the flag.
bool HasTacticTripAt(const CCityData* city)
{
    if (!city)
        return false;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && IsAgentOrder(unit->GetOrderCode()) && TravellerOf(*unit)
            && unit->GetBaseCity() == city)
            return true;
    }
    return false;
}

// Loyalty toward the person's own force depends on how close he is to its ruler: distance 10 gives
// 75 + 40 / 2 = 95, distance 50 gives 75 and distance 80 gives 60. Toward any other force it is a
// flat 50, which is just enough to pass the first test in OfferServiceAt.
void SetLoyaltyForForce(CPersonData* person, CForceData* force)
{
    if (!IsGameObjectValid(person) || !IsGameObjectValid(force))
        return;
    const int loyalty
        = person->IsInSameForceAs(force) ? 75 + (50 - person->GetCompatibilityDistance(force->GetRuler())) / 2 : 50;
    person->SetLoyaltyTo(loyalty, force);
}

// The person must already be placed, since SetLoyaltyForForce asks whether he belongs to each
// force.
void SetLoyaltiesForAllForces(CPersonData* person)
{
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force))
            SetLoyaltyForForce(person, force);
    }
}

// --- every turn ------------------------------------------------------------------

void CMonthTask::MoveFreePersons()
{
    // Each free person has an even chance of being moved on. No facility is named in the call,
    // unlike after a refused offer, where OfferServiceAt picks a neighbouring one.
    if (IsScriptedPlayMode() || GetDaysPlayed() < kWanderDays)
        return;
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (IsGameObjectValid(person) && person->GetStatus() == kPersonFree && kakuritsu(50))
            person->BecomeFree(nullptr, true);
    }
}

void CMonthTask::CheckFreePersonOffers()
{
    if (IsScriptedPlayMode() || GetDaysPlayed() < kWanderDays)
        return;
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!IsGameObjectValid(person) || person->GetStatus() != kPersonFree)
            continue;
        // An offer needs a free person who stays in the garrison of a finished garrison facility;
        // the force that may take him is the one his garrison unit belongs to.
        CUnitData* unit = person->GetUnitData();
        CChiikiBuildingData* base = unit ? unit->GetBase() : nullptr;
        if (!unit || !unit->IsGarrison() || !IsGameObjectValid(base) || !base->IsGarrisonFacility()
            || base->IsUnderConstruction())
            continue;
        CForceData* force = unit->GetForce();
        if (IsGameObjectValid(force) && !force->IsForceMarked())
            OfferServiceAt(person, unit, force);
    }
}

void CMonthTask::OfferServiceAt(CPersonData* person, CUnitData* unit, CForceData* force)
{
    // A loyalty under 50 rules out an offer. A refusal below sets it to 45, so the same person
    // does not ask this force again until something raises it.
    const int loyalty = person->GetLoyaltyTo(force);
    if (loyalty < 50)
        return;
    CChiikiBuildingData* base = unit->GetBase();
    CPersonData* ruler = force->GetRuler();
    const int distance = person->GetCompatibilityDistance(ruler);
    // Prestige and loyalty speak for an offer, distance from the ruler counts double against it.
    // With prestige 1000, loyalty 50 and distance 10 the chance is 40 + 50 - 40 = 50; with
    // prestige 500 and distance 25 it is 20 + 50 - 70 = 0.
    if (!kakuritsu(force->GetPrestige() / 25 + loyalty - (2 * distance + 20)))
        return;
    IDisplayRequests& display = GetDisplayRequests();
    const bool player = force->IsPlayerForce() != FALSE;
    bool accepted;
    // The player decides in a dialog, and any result other than kPersonDialogChosen counts as a
    // refusal.
    if (player) {
        TurnMapTo(base);
        display.ShowStillNarration(person->GetFaceNumber(), 0, DisplayText(6137, {person, ruler}), 2, 27);
        display.ShowOfficerMessage(DisplayText(6188, {person, ruler, force}), person, 170, 0, 1);
        accepted = GetPersonDialogs().RunOrderShikanShoguuDlg(person) == kPersonDialogChosen;
    } else
        accepted = kakuritsu(100 - sqr(distance)) != 0;
    if (accepted) {
        if (player) {
            display.ShowOfficerMessage(DisplayText(6200, {ruler, person}), ruler, 170, 0, 1);
            display.ShowOfficerMessage(DisplayText(6148, {person, ruler, force}), person, 170, 0, 1);
            display.ShowNarration(DisplayText(6174, {person, force}), 5, 27);
        }
        person->EnlistInUnit(unit, true, nullptr);
        // The same scale as in SetLoyaltyForForce, but never below 75: distance 10 gives 95,
        // distance 60 still gives 75.
        person->SetLoyaltyTo(max(0, 50 - distance) / 2 + 75, force);
        // The leader is chosen only after the person has enlisted, so that he can be considered
        // too.
        unit->ChooseLeader(true);
        BroadcastToOtherMapObjects(-1, person, 0);
        return;
    }
    if (player) {
        display.ShowOfficerMessage(DisplayText(6211, {ruler, person}), ruler, 170, 0, 1);
        display.ShowOfficerMessage(DisplayText(6160, {person, ruler, force}), person, 170, 0, 1);
    }
    // Below the 50 that OfferServiceAt asks for, which keeps the refused person from repeating his
    // offer here.
    person->SetLoyaltyTo(45, force);
    CChiikiBuildingList near;
    // The refused person goes to a random facility around this one; if there is none, he stays
    // where he is.
    if (base->GetAroundFacilities(near, nullptr) > 0)
        person->BecomeFree(DynamicDowncast<CChiikiBuildingData>(near.GetRandom()), true);
}

void CMonthTask::CheckCaptiveEscapes()
{
    if (IsScriptedPlayMode())
        return;
    CPersonList captives;
    // The captives are gathered before any of them escapes, so the changes of state below do not
    // disturb the walk.
    captives.FillWhere(&CPersonList::IsCaptive);
    captives.SortByKey(&CPersonList::KeyWar, 0);
    // Only successful escapes use up the limit. The sorted order therefore matters: once three
    // have got away, those further down the list are not tried at all.
    int escapesLeft = kMaxEscapes;
    IDisplayRequests& display = GetDisplayRequests();
    for (CGameDataList::Position pos = captives.GetHeadPosition(); pos && escapesLeft > 0;) {
        CPersonData* captive = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        CUnitData* unit = captive ? captive->GetUnitData() : nullptr;
        CChiikiBuildingData* base = unit ? unit->GetBase() : nullptr;
        if (!unit || !unit->IsGarrison() || !IsGameObjectValid(base))
            continue;
        // The 2 gives even the weakest captive a small chance; a war effect of 100 makes it 100 /
        // 20 + 2 = 7 percent.
        if (!kakuritsu(AbilityToEffect(captive->GetAbility(kAbilityWar)) / 20 + 2))
            continue;
        CForceData* home = captive->GetHomeForce();
        const bool homePlayer = IsGameObjectValid(home) && home->IsPlayerForce();
        const bool holderPlayer = base->IsPlayerForce() != FALSE;
        // The escape is shown if the player has lost a prisoner or gets an officer back. It comes
        // before the change of state, while the captive is still at this base.
        if (homePlayer || holderPlayer) {
            TurnMapTo(base);
            display.ShowOfficerMessage(DisplayText(6179, {captive}), captive, 2, 0, 1);
            display.ShowNarration(DisplayText(6225, {captive, base}), 170, 27);
        }
        // A captive whose home force no longer exists has nowhere to return to and becomes a free
        // person.
        if (IsGameObjectValid(home))
            captive->ReturnToForce(home);
        else
            captive->BecomeFree(nullptr, true);
        BroadcastToOtherMapObjects(-1, captive, 0);
        --escapesLeft;
    }
}

// --- every quarter -------------------------------------------------------------

void CMonthTask::OfferTacticTrips()
{
    if (IsScriptedPlayMode() || GetDaysPlayed() < kWanderDays)
        return;
    IRuleDialogs& dialogs = GetRuleDialogs();
    for (const TacticTrip& trip : kTacticTrips) {
        CCityData* city = GetCityByIndex(trip.city);
        CHeihouData* tactic = GetHeihouByIndex(trip.tactic);
        // A trip is offered only in a player's city that has persons present and no trip under
        // way.
        if (!IsGameObjectValid(city) || !tactic || city->CountPersonsHere() <= 0 || HasTacticTripAt(city)
            || !city->IsPlayerForce())
            continue;
        CPersonList candidates;
        if (CollectTripCandidates(*city, *tactic, candidates) == 0)
            continue;
        TurnMapTo(city);
        if (!dialogs.AskYesNo(DisplayText(6227, {city, city->GetForceRuler(), tactic})))
            continue;
        // Repeats until a person is picked or the player confirms that he gives the trip up.
        // Answering no to that question opens the list again, as does a choice that yields no
        // valid person.
        for (;;) {
            CPersonList chosen;
            if (GetPersonDialogs().RunPersonListDlg(candidates, 1, 8038, chosen) == kPersonDialogChosen) {
                if (CPersonData* person = DowncastGameObject<CPersonData>(chosen.GetHead())) {
                    // The offer for this city ends here even when FormTacticTrip finds no free
                    // unit record.
                    FormTacticTrip(city, person, trip.tactic);
                    break;
                }
                continue;
            }
            if (dialogs.AskYesNo(DisplayText(6229, {city})))
                break;
        }
    }
}

void CMonthTask::FormTacticTrip(CCityData* city, CPersonData* person, int tactic)
{
    // Without a free unit record no one can travel: the trip is not made.
    CUnitData* unit = FindFreeUnitSlot();
    if (!unit)
        return;
    GetDisplayRequests().ShowOfficerMessage(
        DisplayText(6230, {person, city->GetForceRuler(), city, GetHeihouByIndex(tactic)}), person, 17, 0, 1);
    CPersonList members;
    members.Add(person);
    unit->FormAgent(city->GetCorps(), city, members, city->GetSquare(), 0);
    // Order code, travel days and training flag belong together: HasTacticTripAt and
    // FinishTacticTrips need the code and the flag to recognise the trip, and the latter ends it
    // by the days.
    unit->SetOrderCode(kTripOrder, TRUE);
    unit->SetTravelDays(kTripDays);
    person->SetFlags(CPersonData::kFlagTraining | CPersonData::kFlagBecameFree, true);
    unit->SetOrderRecord(COrderRecord(kTripOrder, city->GetIdWord(), kNone, -1));
    // The traveller now belongs to the new unit, so the city's garrison has to settle its leader
    // again.
    city->GetGarrison().ChooseLeader(true);
}

void CMonthTask::FinishTacticTrips()
{
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit) || !IsAgentOrder(unit->GetOrderCode()) || unit->GetTravelDays() <= 0)
            continue;
        // The trip ends when exactly one day is left. The count is not lowered here, so this
        // routine has to run while it stands at 1.
        if (CPersonData* traveller = TravellerOf(*unit); traveller && unit->GetTravelDays() == 1)
            EndTacticTrip(unit, traveller);
    }
}

void CMonthTask::EndTacticTrip(CUnitData* unit, CPersonData* traveller)
{
    CChiikiBuildingData* base = unit->GetBase();
    // Only a player's traveller gains the tactic; for other forces the trip just ends and the unit
    // goes home.
    if (unit->IsPlayerForce()) {
        // The trip of the base's city; the last one when none matches.
        const TacticTrip* trip = &kTacticTrips[std::size(kTacticTrips) - 1];
        CCityData* baseCity = unit->GetBaseCity();
        for (const TacticTrip& each : kTacticTrips)
            if (baseCity && baseCity->GetIndex() == each.city) {
                trip = &each;
                break;
            }
        TurnMapTo(GetCityByIndex(trip->city));
        GetDisplayRequests().ShowOfficerMessage(
            DisplayText(
                6236, {traveller, base ? base->GetForceRuler() : nullptr, base, GetHeihouByIndex(trip->tactic)}),
            traveller, 5, 0, 1);
        // From now on CollectTripCandidates leaves this person out for this tactic.
        traveller->SetLearnedHeihou(trip->tactic, true);
    }
    // Cleared for every force and even without a valid base, since a person who keeps the flag
    // could not be picked for another trip.
    traveller->SetFlags(CPersonData::kFlagTraining, false);
    if (IsGameObjectValid(base))
        base->ReceiveUnit(unit, true);
}

void CMonthTask::CheckOldAgeDeaths()
{
    const int mode = GetPlayMode();
    if (mode == kAnyAgeMode || IsScriptedPlayMode() || GetDaysPlayed() < kOldAgeDays
        || GetHardRules().Option(hard::kOfficersNeverAge))
        return;
    // The player's rulers are tried last, so that a ruler's death cannot
    // change the lot of the others.
    CPersonList persons;
    CPersonList playerRulers;
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!IsGameObjectValid(person) || person->GetStatus() == kPersonDead || person->GetStatus() == kPersonNpc)
            continue;
        CForceData* force = person->GetForce();
        if (person->IsRuler() && IsGameObjectValid(force) && force->IsPlayerForce())
            playerRulers.Add(person);
        else
            persons.Add(person);
    }
    // Appended behind all the others, which is what makes the walk below reach the player's rulers
    // last.
    persons.AddFrom(playerRulers);
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;) {
        CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        // One who died meanwhile (his force fell with an earlier death)
        // cannot die again.
        if (!person || person->GetStatus() == kPersonDead)
            continue;
        // Read again rather than kept from the first loop, because an earlier death in this walk
        // may have changed the person's force.
        CForceData* force = person->GetForce();
        if ((IsGameObjectValid(force) && force->IsForceMarked()) || !kakuritsu(GetOldAgeDeathChance(person)))
            continue;
        // Recorded before Die, while the person's force and rank can still be read.
        if (IsGameObjectValid(force)) {
            if (person->IsRuler())
                AddChronicleEntryToPlayers(10, force, person->GetIndex());
            else
                AddChronicleEntryIfPlayer(10, force, force, GetPersonIndexOf(force->GetRuler()), person->GetIndex());
        }
        person->Die(true, true, true);
    }
}

// --- every year ----------------------------------------------------------------

void CMonthTask::BringInNewPersons()
{
    if (IsScriptedPlayMode())
        return;
    // Persons whose year has already passed are taken as well, so one who found no place earlier
    // gets another try. A living parent decides where the newcomer goes; only without one is the
    // wider family searched.
    const int year = GetCurrentYear();
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!IsGameObjectValid(person) || person->GetStatus() != kPersonStandby || person->GetAppearanceYear() > year)
            continue;
        CPersonData* parent = person->GetParent();
        if (IsGameObjectValid(parent) && parent->GetStatus() != kPersonDead) {
            CForceData* home = parent->GetHomeForce();
            // A serving parent brings the child in as an officer at his own base. A captive's
            // child joins the home force at its facility nearest to the parent. In the other cases
            // the child starts hidden, at a free parent's base or else at his own.
            if (parent->IsServing())
                AdmitNewPerson(person, parent->GetBase(), parent);
            else if (parent->GetStatus() == kPersonCaptive && IsGameObjectValid(parent->GetHomeCorps()))
                AdmitNewPerson(person, home->GetNearestOwnFacility(parent->GetSquare(), nullptr), parent);
            else
                BecomeUnknownAt(*person, parent->GetStatus() == kPersonFree ? parent->GetBase() : person->GetBase());
        } else {
            // The family of the newcomer: its serving and free members.
            CPersonList relatives;
            CPersonList rulers;
            for (int r = 0; r < kPersonCount; ++r) {
                CPersonData* relative = GetPersonByIndex(r);
                if (!IsGameObjectValid(relative) || !relative->IsSameFamily(person)
                    || !(relative->IsServing() || relative->GetStatus() == kPersonFree))
                    continue;
                relatives.Add(relative);
                if (relative->IsRuler())
                    rulers.Add(relative);
            }
            rulers.SortByKey(&KeyAge, 0);
            relatives.SortByKey(&KeyAge, 0);
            // A ruler in the family takes the newcomer in as an officer, ahead of any other
            // relative. Without a ruler he is only hidden where the first relative in the sorted
            // list is, and without relatives at his own base.
            if (CPersonData* ruler = DowncastGameObject<CPersonData>(rulers.GetHead()))
                AdmitNewPerson(person, ruler->GetBase(), ruler);
            else if (CPersonData* eldest = DowncastGameObject<CPersonData>(relatives.GetHead()))
                BecomeUnknownAt(*person, eldest->GetBase());
            else
                BecomeUnknownAt(*person, person->GetBase());
        }
        // A newcomer no facility could take stays on standby.
        if (person->GetStatus() == kPersonStandby)
            continue;
        // Must follow the placement, as the result depends on the force joined: a new officer at
        // distance 20 from his ruler gets 90 toward that force and 50 toward the others.
        SetLoyaltiesForAllForces(person);
        if (CUnitData* unit = person->GetUnitData())
            unit->ChooseLeader(true);
    }
}

void CMonthTask::AdmitNewPerson(CPersonData* person, CChiikiBuildingData* facility, CPersonData* elder)
{
    // With no facility to serve at, for instance when a captive's home force has none to offer,
    // the newcomer starts hidden at his own base instead of as an officer.
    if (!IsGameObjectValid(facility)) {
        BecomeUnknownAt(*person, person->GetBase());
        return;
    }
    person->SetStatus(kPersonOfficer, nullptr);
    facility->GetGarrison().AddMember(person, false);
    person->MarkServiceStart();
    // The announcements go by the elder's force; for any force but a player's the newcomer joins
    // silently.
    CForceData* force = elder->GetForce();
    if (!IsGameObjectValid(force) || !force->IsPlayerForce())
        return;
    CPersonData* ruler = force->GetRuler();
    IDisplayRequests& display = GetDisplayRequests();
    TurnMapTo(facility);
    display.ShowStillNarration(person->GetFaceNumber(), 0, DisplayText(6224, {person, ruler}), 170, 27);
    display.ShowOfficerMessage(DisplayText(6141, {person}), person, 170, 0, 1);
    display.ShowNarration(DisplayText(6146, {person, ruler, elder}), 2, 27);
}
