// What is said at the start of a player's turn: the strategist's opening
// briefing and later advice, the tutorial's scripts and prompt line, and
// the one historical scene.
#include "commands/turn/TurnBriefings.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "commands/turn/PlayerTurnTask.h"
#include "game/turn/MonthTask.h"
#include "map/panel/VornMainDlg.h"
#include "map/view/MainmapView.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/SquarePos.h"
#include "ui/message/MessageText.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"
#include "world/lists/ReferenceLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/MapGeometry.h"
#include "world/records/ChronicleLog.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kSpeechStyle = 170;
constexpr int kNoNarrationStyle = 27;
// Person parameters: the strategist's insight, a person's personality.
constexpr int kInsightParam = 29;
constexpr int kPersonalityParam = 95;
// These numbers are compared directly with a person's parameter 95 in PickByPersonality, so they
// must stay equal to the values stored there.
enum Personality { kReckless = 0, kBold = 1, kCalm = 2, kCautious = 3 };
constexpr int kAttackOrder = 38;
// Set by ReportAttacks once it has dealt with an attacking unit. While it is set the unit is
// dropped from the search, so the same attack is not announced turn after turn.
constexpr DWORD kReportedFlag = 1u << 17;
constexpr DWORD kPlacedFlag = 1u << 3;
// The historical scene: its persons, the map object the force must hold,
// its event flag and chronicle kind.
constexpr int kSceneRuler = 36;
constexpr int kSceneSpeaker = 39;
constexpr int kSceneLeaver = 45;
constexpr int kSceneObject = 138;
constexpr int kSceneFlag = 3;
constexpr int kSceneChronicle = 71;

// The objects fill the message's places by position, so their order belongs to the message and not
// to the code. The lists passed in this file begin with the speaker and the ruler; a changed order
// would put the wrong names into the text.
void Says(DWORD message, CPersonData* speaker, std::initializer_list<CGameData*> objects)
{
    GetDisplayRequests().ShowOfficerMessage(DisplayText(message, objects), speaker, kSpeechStyle, 0, 1);
}

// Like Says, but the text also receives one number, such as the count of forces or cities it
// speaks of.
void SaysWithValue(DWORD message, LONG value, CPersonData* speaker, std::initializer_list<CGameData*> objects)
{
    DisplayText text(message, objects);
    text.WithNumbers({value});
    GetDisplayRequests().ShowOfficerMessage(text, speaker, kSpeechStyle, 0, 1);
}

bool IsGame(int kind)
{
    return GetWorldHeader().scenarioKind == kind;
}

// The main forces other than this one whose friendship toward it lies in low..high.
std::vector<CForceData*> ForcesByFriendship(CForceData* force, int low, int high)
{
    // Both bounds count, and the friendship asked for is the other force's toward this one. The
    // result stays in index order, so a caller that takes the first two gets the lowest indices,
    // not the most extreme friendships.
    std::vector<CForceData*> found;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* other = GetForceByIndex(i);
        if (!IsGameObjectValid(other) || !other->IsMainForce() || other == force->GetMainForce())
            continue;
        const int friendship = other->GetFriendship(force);
        if (friendship >= low && friendship <= high)
            found.push_back(other);
    }
    return found;
}

// Says the message about the first two forces of the list; the places the
// list cannot fill take this force and its ruler.
void SayAboutForces(DWORD message, CPersonData* speaker, CForceData* force, const std::vector<CForceData*>& forces)
{
    // The fallbacks only keep the object list full. The number passed stays the real size of the
    // list: with one force found the second place names this force and its ruler, but the number
    // is still 1.
    CForceData* first = forces.size() > 0 ? forces[0] : force;
    CForceData* second = forces.size() > 1 ? forces[1] : force;
    CPersonData* ruler = force->GetRuler();
    SaysWithValue(message, static_cast<LONG>(forces.size()), speaker,
        {speaker, ruler, first->GetRuler(), second->GetRuler(), first, second});
}

// Takes the test as a member function pointer, so one loop serves both the coalition's target and
// its leader. The first main force in index order wins; null when none passes.
CForceData* FindForce(bool (CForceData::*test)() const)
{
    for (int i = 0; i < kForceCount; ++i)
        if (CForceData* f = GetForceByIndex(i); IsGameObjectValid(f) && f->IsMainForce() && (f->*test)())
            return f;
    return nullptr;
}

// Accepts null so that the result of FindForce can be passed straight in.
CPersonData* RulerOf(CForceData* force)
{
    return force ? force->GetRuler() : nullptr;
}

// A person of the personalities at random among the persons that pass
// the test; null none.
CPersonData* PickByPersonality(
    const std::vector<CPersonData*>& persons, int a, int b, bool (*test)(CPersonData*) = nullptr)
{
    // A caller that wants a single personality passes it as both a and b. The empty check at the
    // end must come before the draw, because the random number is used directly as an index.
    std::vector<CPersonData*> found;
    for (CPersonData* p : persons)
        if (const int kind = p->GetParam(kPersonalityParam); (kind == a || kind == b) && (!test || test(p)))
            found.push_back(p);
    return found.empty() ? nullptr : found[static_cast<size_t>(rnd(static_cast<int>(found.size())))];
}

// Who would lead a sortie against a water attack: skilled in the fourth
// tactic group and master of the third.
bool IsWaterFighter(CPersonData* p)
{
    return p->GetHeihouProficiency(4) > 300 && p->IsHeihouGroupMastered(3);
}

bool IsWalled(CChiikiBuildingData* facility)
{
    // A city counts as walled only through one of the two entries asked for here, whatever its
    // type; the type decides for the other facilities. RemarkOnAttack uses the answer to choose
    // between two messages and to decide whether durability matters.
    const int type = facility->GetFacilityType();
    if (DowncastGameObject<CCityData>(facility))
        return facility->HasHeihou(39) || facility->HasHeihou(40);
    return type == 2 || type == 4 || type == 5 || type == 6;
}

bool IsWorking(const CChiikiBuildingData* facility)
{
    // Validity is tested first because the two other calls go through the pointer.
    return IsGameObjectValid(facility) && !facility->IsVacant() && !facility->IsUnderConstruction();
}

// Whether the force may aim at the facility: a city facility always;
// otherwise one held by a force that is neither its own main force, nor
// with it in the coalition, nor linked with it, and that it is at odds with.
bool MayTarget(CForceData* force, CChiikiBuildingData* facility)
{
    if (!IsWorking(facility))
        return false;
    // Answered before the owner is looked at, so a working city facility passes whoever holds it.
    // PointOutOpportunity therefore applies its own garrison test as well.
    if (facility->IsCityFacility())
        return true;
    CForceData* other = facility->GetForce();
    // The owner's validity has to be settled first, as the remaining tests call into it. A single
    // tie is enough to rule the place out.
    if (!IsGameObjectValid(other) || other->IsSameMainForce(force)
        || (other->IsInCoalition() && force->IsInCoalition()) || force->IsLinkedWith(other))
        return false;
    return force->GetFriendshipGrade(other) <= 1;
}

void SortByTroops(std::vector<CChiikiBuildingData*>& facilities)
{
    // Strongest first, so callers take front() for the strongest and back() for the weakest. The
    // sort is stable: facilities with equal troops keep the order in which they were collected.
    std::stable_sort(facilities.begin(), facilities.end(),
        [](CChiikiBuildingData* a, CChiikiBuildingData* b) { return a->GetTroops() > b->GetTroops(); });
}

// The facilities around one facility, as a vector.
std::vector<CChiikiBuildingData*> Around(CChiikiBuildingData* facility)
{
    CChiikiBuildingList list;
    facility->GetAroundFacilities(list, facility);
    // Entries that are not facilities are dropped here, so callers can use the pointers without a
    // null test.
    std::vector<CChiikiBuildingData*> out;
    for (auto pos = list.GetHeadPosition(); pos;)
        if (auto* f = DowncastGameObject<CChiikiBuildingData>(CChiikiBuildingList::GetNext(pos)))
            out.push_back(f);
    return out;
}

// The strongest facility around the place that the force holds, city
// facilities left out; null none.
CChiikiBuildingData* StrongestOwnAround(CForceData* force, CChiikiBuildingData* place)
{
    std::vector<CChiikiBuildingData*> own;
    for (CChiikiBuildingData* f : Around(place))
        if (IsWorking(f) && !f->IsCityFacility() && f->IsOwnedByForce(force))
            own.push_back(f);
    SortByTroops(own);
    return own.empty() ? nullptr : own.front();
}

bool IsTargetedByOwnUnit(CForceData* force, CChiikiBuildingData* facility)
{
    // One unit under orders against the place is enough. Agents do not count, and the unit's force
    // must be this very force.
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && !unit->IsAgent() && unit->GetForce() == force
            && unit->GetOrderObjectFacility() == facility)
            return true;
    }
    return false;
}

// The keyed roll of the talent and treasure remarks: the same place gives
// the same answer all day.
bool PlaceRollPasses(CGameData* place, int chance)
{
    // A missing place and index 0 both use key 1, so the keyed roll never receives 0 for them.
    const int index = place ? place->GetIndex() : 0;
    const int key = (index == 0 ? 1 : index) % 32767;
    // Both rolls must pass. The first depends on the key and is compared with the chance; the
    // second takes no key and halves what is left. With a chance of 90, a place whose keyed roll
    // is 89 goes on to the second roll and one with 90 is refused.
    return rnd(100, 0, key) < chance && kakuritsu(50);
}

} // namespace

void ShowNarrationById(DWORD message, int picture)
{
    GetDisplayRequests().ShowNarration(DisplayText(message), picture, kNoNarrationStyle);
}

void ShowOfficerMessageById(DWORD message, CPersonData* person, int style)
{
    GetDisplayRequests().ShowOfficerMessage(DisplayText(message), person, style, 0, 1);
}

// --- the opening briefing ----------------------------------------------------------------

CPersonData* CPlayerTurnTask::FindBriefingSpeaker() const
{
    CForceData* force = GetForce();
    CPersonData* strategist = force->GetStrategist();
    // A valid strategist always speaks, however low his insight. The search below serves only a
    // force without one.
    if (IsGameObjectValid(strategist))
        return strategist;
    CPersonData* ruler = force->GetRuler();
    CPersonList persons;
    force->GetPersons(persons);
    if (persons.GetCount() == 1)
        return ruler;
    // The ruler is passed over, and only a strictly higher insight replaces the best so far, so
    // the first of several equals speaks. The result is null when the list holds nobody but him or
    // is empty; GiveOpeningBriefing tests for that.
    CPersonData* best = nullptr;
    for (auto pos = persons.GetHeadPosition(); pos;) {
        auto* p = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos));
        if (p && p != ruler && (!best || p->GetParam(kInsightParam) > best->GetParam(kInsightParam)))
            best = p;
    }
    return best;
}

void CPlayerTurnTask::GiveOpeningBriefing()
{
    CForceData* force = GetForce();
    CPersonData* speaker = FindBriefingSpeaker();
    CPersonData* ruler = force->GetRuler();
    // The ruler goes into every message below, so without him, or without a speaker, the whole
    // briefing is left out.
    if (!IsGameObjectValid(speaker) || !IsGameObjectValid(ruler))
        return;
    Says(6071, speaker, {speaker, ruler});
    // Exactly one of the three messages is said. Membership is asked first, then being the target;
    // only a force that is neither hears about the forces with a friendship of 0 to 40.
    if (force->IsInCoalition()) {
        Says(6072, speaker,
            {speaker, ruler, RulerOf(FindForce(&CForceData::IsCoalitionTarget)),
                RulerOf(FindForce(&CForceData::IsCoalitionLeader))});
    } else if (force->IsCoalitionTarget()) {
        Says(6073, speaker, {speaker, ruler, RulerOf(FindForce(&CForceData::IsCoalitionLeader))});
    } else {
        SayAboutForces(6074, speaker, force, ForcesByFriendship(force, 0, 40));
    }
    // Said in all three cases. Forces with a friendship of 41 to 59 fall between the two ranges
    // and are counted in neither message.
    SayAboutForces(6075, speaker, force, ForcesByFriendship(force, 60, 100));
    Says(6076, speaker, {speaker, ruler});
    // Either shortage brings the one warning, and both together still bring only one. With funds
    // of 5000 and salaries of 5200 the rest is -200 and he warns; a stock that comes out at
    // exactly 0 does not count as short.
    if (force->GetFunds() - force->GetCorpsSalaryUntilSeasonEnd() < 0
        || force->GetProvisions() - force->GetCorpsProvisionsUntilSummerEnd() < 0)
        Says(6077, speaker, {speaker, ruler});
    SaysWithValue(6078, force->CountCities(), speaker, {speaker, ruler, force});
}

// --- the strategist's advice -------------------------------------------------------------

void CPlayerTurnTask::GiveStrategistAdvice()
{
    CForceData* force = GetForce();
    CPersonData* strategist = force->GetStrategist();
    // From here on it is a chain of priorities: the first subject that is spoken of ends the
    // advice, so the later parts run only when the earlier ones stayed silent.
    if (!IsGameObjectValid(strategist))
        return;
    // Attacks come before the chance roll, so they do not depend on the strategist's luck. A
    // reported attack ends the advice for this turn.
    if (ReportAttacks(strategist))
        return;
    const int d = strategist->GetParam(kInsightParam);
    // Insight raises the chance in two steps. At 70 or less it is 10; at 80 it is 10 + 10 = 20; at
    // 95 it is 5 + 25 + 10 = 40; at 100 it is 10 + 30 + 10 = 50.
    if (!kakuritsu(std::max(0, d - 90) + std::max(0, d - 70) + 10))
        return;
    const CGameProgress& progress = GetGameProgress();
    const int month = progress.GetMonth();
    // The first day of a quarter. Opportunities, shortages and ageing officers are raised only
    // then; on other days talent and treasure are the one subject left.
    const bool quarterDay = progress.GetDay() == 1 && (month == 1 || month == 4 || month == 7 || month == 10);
    CPersonData* ruler = force->GetRuler();
    if (quarterDay) {
        if (PointOutOpportunity(strategist))
            return;
        // Provisions are looked at before funds, and the first shortage returns, so a force short
        // of both hears only about provisions. A stock exactly equal to the need is enough.
        if (force->GetProvisions() < force->GetCorpsProvisionsUntilSummerEnd()) {
            Says(7498, strategist, {strategist, ruler});
            return;
        }
        if (force->GetFunds() < force->GetCorpsSalaryUntilSeasonEnd()) {
            Says(7502, strategist, {strategist, ruler});
            return;
        }
    }
    if (PointOutTalentOrTreasure(strategist))
        return;
    if (!quarterDay || GetWorldHeader().scenarioKind == 1)
        return;
    // Ageing officers.
    CPersonList persons;
    force->GetPersons(persons);
    std::vector<CPersonData*> ageing;
    for (auto pos = persons.GetHeadPosition(); pos;)
        if (auto* p = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos)); p && GetOldAgeDeathChance(p) > 0)
            ageing.push_back(p);
    // The roll is made only when somebody qualifies. Half of the time he then says nothing.
    if (ageing.empty() || !kakuritsu(50))
        return;
    CPersonData* person = ageing[static_cast<size_t>(rnd(static_cast<int>(ageing.size())))];
    const int status = person->GetStatus();
    // For status 0 and 2 the message gets no person, only the strategist and the ruler. Every
    // other status passes the person drawn, so that the text can name him.
    if (status == 0)
        Says(7266, strategist, {strategist, ruler});
    else if (status == 2)
        Says(7270, strategist, {strategist, ruler});
    else
        Says(7274, strategist, {strategist, ruler, person});
}

// A strong enemy facility next to a weak one of ours, or a weak enemy
// facility that none of our units has in its sights next to a strong one
// of ours; true when the strategist said so.
bool CPlayerTurnTask::PointOutOpportunity(CPersonData* strategist)
{
    CForceData* force = GetForce();
    CPersonData* ruler = force->GetRuler();
    CChiikiBuildingList own;
    force->GetCorpsFacilities(own);
    // Holds each hostile or free neighbour once, even when it borders several of our facilities.
    // Both halves of the method work on this one list, sorted from strongest to weakest.
    std::vector<CChiikiBuildingData*> candidates;
    for (auto pos = own.GetHeadPosition(); pos;) {
        auto* facility = DowncastGameObject<CChiikiBuildingData>(CChiikiBuildingList::GetNext(pos));
        if (!facility)
            continue;
        for (CChiikiBuildingData* f : Around(facility))
            if (f->IsGarrisonFacilityObject() && MayTarget(force, f)
                && std::find(candidates.begin(), candidates.end(), f) == candidates.end())
                candidates.push_back(f);
    }
    SortByTroops(candidates);
    if (candidates.empty())
        return false;
    CChiikiBuildingData* strongest = candidates.front();
    // The danger is measured against our strongest facility around the enemy, so a weak one beside
    // a strong one raises no alarm. An enemy of 24000 next to our best of 8000 is reported, as
    // 24000 reaches 3 * 8000; with our best at 8001 it is not. Below 20000 no warning is given at
    // all.
    if (strongest->GetTroops() >= 20000) {
        CChiikiBuildingData* mine = StrongestOwnAround(force, strongest);
        if (mine && strongest->GetTroops() >= 3 * mine->GetTroops()) {
            Says(7490, strategist, {strategist, ruler, mine, strongest, strongest->GetForce()});
            return true;
        }
    }
    // Removed only now, after the danger test, because an enemy place that our units already march
    // on can still threaten us. It just makes no new suggestion for an attack. remove_if keeps the
    // order, so back() is still the weakest.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                         [force](CChiikiBuildingData* f) { return IsTargetedByOwnUnit(force, f); }),
        candidates.end());
    if (candidates.empty())
        return false;
    CChiikiBuildingData* weakest = candidates.back();
    CChiikiBuildingData* mine = StrongestOwnAround(force, weakest);
    // The same ratio the other way round: our 6000 against 2000 is enough. There is no lower limit
    // here, so a place with 0 troops qualifies as soon as we hold any facility beside it.
    if (mine && mine->GetTroops() >= 3 * weakest->GetTroops()) {
        Says(7494, strategist, {strategist, ruler, mine, weakest, weakest->GetForce()});
        return true;
    }
    return false;
}

// A person of talent in a garrison of our or unowned places, else (none
// there, or his rolls failed) a treasure there; the better the strategist,
// the more he names. True when he spoke.
bool CPlayerTurnTask::PointOutTalentOrTreasure(CPersonData* strategist)
{
    CForceData* force = GetForce();
    CPersonData* ruler = force->GetRuler();
    const int d = strategist->GetParam(kInsightParam);
    // Built like the chance in GiveStrategistAdvice but from a base of 60: insight 70 gives 60,
    // insight 95 gives 5 + 25 + 60 = 90. From 100 on the chance is at least 100, which leaves only
    // the second roll of PlaceRollPasses to stop him.
    const int chance = std::max(0, d - 90) + std::max(0, d - 70) + 60;
    CChiikiBuildingList places;
    places.FillAll();
    // Our own places and the unowned ones. Both searches below, for persons and for treasures,
    // walk this list, so nothing held by another force is ever pointed out.
    CChiikiBuildingList ours;
    for (auto pos = places.GetHeadPosition(); pos;)
        if (auto* f = DowncastGameObject<CChiikiBuildingData>(CChiikiBuildingList::GetNext(pos));
            f && (f->IsOwnedByForce(force) || f->IsUnowned()))
            ours.Add(f);
    CPersonList persons;
    for (auto pos = ours.GetHeadPosition(); pos;)
        if (auto* f = DowncastGameObject<CChiikiBuildingData>(CChiikiBuildingList::GetNext(pos)))
            persons.FillInUnit(&f->GetGarrison(), true);
    // Accepts null, since a person may be without a base and an item without a place.
    const auto cityOf = [](CChiikiBuildingData* place) -> CGameData* {
        return place ? place->GetOwningCity() : nullptr;
    };
    if (persons.GetCount() > 0) {
        // Only one person is drawn. If his roll fails nobody else is tried, and the method goes on
        // to the treasures.
        auto* person = DowncastGameObject<CPersonData>(persons.GetAtIndex(rnd(persons.GetCount())));
        CChiikiBuildingData* base = person ? person->GetBase() : nullptr;
        if (person && PlaceRollPasses(base, chance)) {
            const bool city = DowncastGameObject<CCityData>(base) != nullptr;
            // The message gets less to name as insight falls: from 100 on the person and the
            // place, from 90 to 99 the place, below that only the city. Outside a city the first
            // two also name the city the place belongs to. The treasures follow the same steps.
            if (d >= 100)
                city ? Says(7239, strategist, {strategist, ruler, person, base})
                     : Says(7417, strategist, {strategist, ruler, person, base, cityOf(base)});
            else if (d >= 90)
                city ? Says(7243, strategist, {strategist, ruler, base})
                     : Says(7421, strategist, {strategist, ruler, base, cityOf(base)});
            else
                Says(7247, strategist, {strategist, ruler, cityOf(base)});
            return true;
        }
    }
    // Nobody named: a treasure may be.
    CItemList items;
    for (auto pos = ours.GetHeadPosition(); pos;) {
        // Wraps the place as the argument of IsAtPlace. It is passed by address and lives for one
        // pass of the loop, so the filter must be done with it when the call returns.
        CListRefTest test(CChiikiBuildingList::GetNext(pos));
        items.FillWhereWithArgs(&CItemList::IsAtPlace, &test, true);
    }
    if (items.GetCount() <= 0)
        return false;
    auto* item = DowncastGameObject<CItemData>(items.GetAtIndex(rnd(items.GetCount())));
    CChiikiBuildingData* place = item ? item->GetLocation() : nullptr;
    // The keyed roll depends on the place alone. A treasure lying where the person's keyed roll
    // has just failed therefore fails as well, while one elsewhere has a roll of its own.
    if (!item || !PlaceRollPasses(place, chance))
        return false;
    const bool city = DowncastGameObject<CCityData>(place) != nullptr;
    if (d >= 100)
        city ? Says(7251, strategist, {strategist, ruler, place, item})
             : Says(7425, strategist, {strategist, ruler, place, cityOf(place), item});
    else if (d >= 90)
        city ? Says(7258, strategist, {strategist, ruler, place})
             : Says(7432, strategist, {strategist, ruler, place, cityOf(place)});
    else
        Says(7262, strategist, {strategist, ruler, cityOf(place)});
    return true;
}

bool CPlayerTurnTask::ReportAttacks(CPersonData* strategist)
{
    CForceData* force = GetForce();
    CPersonData* ruler = force->GetRuler();
    // Gathered once and shared by all facilities below. The list shrinks as units are dealt with,
    // so later facilities look at fewer of them.
    std::vector<CUnitData*> attackers;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && unit->GetOrderCode() == kAttackOrder
            && unit->GetForce() != force->GetMainForce() && unit->GetForce() != force)
            attackers.push_back(unit);
    }
    // Strongest first, because only the first suitable unit of each enemy force is reported at a
    // facility. The remark that follows is then measured against that unit's troops alone.
    std::stable_sort(attackers.begin(), attackers.end(),
        [](CUnitData* a, CUnitData* b) { return a->GetTroops() > b->GetTroops(); });
    CChiikiBuildingList facilities;
    force->GetFacilities(facilities);
    bool reported = false;
    for (auto pos = facilities.GetHeadPosition(); pos;) {
        auto* facility = DowncastGameObject<CChiikiBuildingData>(CChiikiBuildingList::GetNext(pos));
        if (!facility)
            continue;
        std::vector<CForceData*> reportedForces;
        // The loop header has no increment: erasing from a vector invalidates the iterator, so
        // each branch either takes the one erase returns or steps on itself.
        for (auto it = attackers.begin(); it != attackers.end();) {
            CUnitData* unit = *it;
            CChiikiBuildingData* target = unit->GetOrderObjectFacility();
            // These units cannot be reported at any of our facilities this turn, so they leave the
            // shared list for good.
            if (unit->TestFlags(kReportedFlag) || !unit->TestFlags(kPlacedFlag) || !IsGameObjectValid(target)
                || !target->IsOwnedByForce(force)) {
                it = attackers.erase(it);
                continue;
            }
            // Kept for a later facility, or because the player does not see the unit. An unseen
            // attacker is not flagged either, so it can still be reported on a later turn.
            if (target != facility || !HardIsSeenByPlayer(unit)) {
                ++it;
                continue;
            }
            // Set before the two tests below on purpose of order: a unit the strategist fails to
            // report, or a second one of the same force, counts as dealt with and is not brought
            // up later.
            unit->SetFlag(kReportedFlag, TRUE);
            // Under the fog a strategist may only note the attacker as seen.
            if (!HardStrategistReports(strategist->GetAbility(kAbilityIntelligence))) {
                it = attackers.erase(it);
                continue;
            }
            CForceData* attacker = unit->GetForce();
            // If one force sends units of 5000 and 3000 against the same city, the 5000 is
            // reported and the 3000 only flagged. A unit of a second force there still gets its
            // own report.
            if (std::find(reportedForces.begin(), reportedForces.end(), attacker) != reportedForces.end()) {
                it = attackers.erase(it);
                continue;
            }
            reportedForces.push_back(attacker);
            // Set only when something is really said. If every attacker was merely noted, the
            // answer stays false and GiveStrategistAdvice goes on to its other subjects.
            reported = true;
            auto* city = DowncastGameObject<CCityData>(facility);
            if (city)
                Says(7293, strategist, {strategist, ruler, attacker, facility});
            else
                Says(7436, strategist, {strategist, ruler, attacker, facility, facility->GetOwningCity()});
            RemarkOnAttack(facility, unit, strategist);
            // The unit may stay in the list: it carries the reported flag now, so the next
            // facility's pass drops it at the first test.
            ++it;
        }
    }
    return reported;
}

// One of the facility's own persons remarks on the attack, by the first
// rule that finds a speaker.
void CPlayerTurnTask::RemarkOnAttack(CChiikiBuildingData* facility, CUnitData* unit, CPersonData* strategist)
{
    // Only the garrison speaks: not its captives, nor the free persons
    // staying there, nor the officers of its units out in the field.
    CPersonList here;
    facility->GetPersonsHere(here);
    // The strategist is left out, as he has just given the report himself. If nobody else is
    // there, the attack goes without a remark.
    std::vector<CPersonData*> persons;
    for (auto pos = here.GetHeadPosition(); pos;)
        if (auto* p = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos)); p && p != strategist)
            persons.push_back(p);
    if (persons.empty())
        return;
    CPersonData* ruler = GetForce()->GetRuler();
    // The garrison's troops; the attacking unit's follow below. The rules are tried in order, and
    // one that fits the numbers but finds no person of the right personality falls through to the
    // next.
    const int w = facility->GetTroops();
    const int a = unit->GetTroops();
    if (w <= 1000 && w <= a) {
        if (CPersonData* p = PickByPersonality(persons, kCautious, kCautious)) {
            Says(7450, p, {p, ruler, facility});
            return;
        }
    }
    const int formation = unit->GetEffectiveFormationIndex();
    // The garrison can hold its own: at least 3000 troops and an attacker no more than three times
    // as strong. With 4000 inside, 12000 outside still fits and 12001 does not.
    const bool stands = w >= 3000 && 3 * w >= a;
    if (stands && facility->GetFacilityType() == 1 && formation >= 20 && formation <= 26) {
        // Besides the personality the speaker must pass IsWaterFighter. Without such a person the
        // later rules still get their turn.
        if (CPersonData* p = PickByPersonality(persons, kReckless, kBold, IsWaterFighter)) {
            Says(7455, p, {p, ruler});
            return;
        }
    }
    if (stands && formation >= 8 && formation <= 11) {
        if (CPersonData* p = PickByPersonality(persons, kReckless, kBold)) {
            Says(7474, p, {p, ruler});
            return;
        }
    }
    // Walls add a condition to the next rule: durability must be above a fifth of the maximum. Of
    // 1000, 201 passes and 200 does not. Multiplying by 5 avoids the rounding of an integer
    // division. At exactly three times the garrison's strength this rule and the last one can both
    // fit; this one goes first.
    const bool walled = IsWalled(facility);
    if (a >= 3 * w && a >= 5000
        && (!walled || facility->GetDurability() * 5 > facility->GetMaxDurability())) {
        if (CPersonData* p = PickByPersonality(persons, kCalm, kCautious)) {
            Says(walled ? 7463 : 7470, p, {p, ruler, facility});
            return;
        }
    }
    // The general case for a garrison that holds its own, reached when no earlier rule found a
    // speaker. If this one finds none either, nothing is said.
    if (stands) {
        if (CPersonData* p = PickByPersonality(persons, kReckless, kBold))
            Says(7482, p, {p, ruler, facility});
    }
}

// --- the tutorial and the historical scene -----------------------------------------------

void CPlayerTurnTask::ShowTutorialPrompt()
{
    CGameProgress& progress = GetGameProgress();
    const int tutorial = GetWorldHeader().scenarioNumber;
    const int step = progress.GetTutorialStep();
    DWORD message = 0;
    switch (tutorial) {
    case 0: {
        // Step 0 has no prompt in this tutorial; the leading 0 only keeps the index equal to the
        // step. As in the other cases, the range test guards the table, so a new entry needs its
        // upper bound raised too.
        static constexpr DWORD kSteps[] = {0, 9562, 9577, 9595};
        message = step >= 1 && step <= 3 ? kSteps[step] : 0;
        break;
    }
    case 1: {
        static constexpr DWORD kSteps[] = {9430, 9439, 9451, 9478};
        message = step >= 0 && step <= 3 ? kSteps[step] : 0;
        break;
    }
    case 2: {
        static constexpr DWORD kSteps[] = {9466, 9489, 9800, 9659};
        message = step >= 0 && step <= 3 ? kSteps[step] : 0;
        break;
    }
    case 3: {
        // Steps 0 and 1 share one prompt, so this table has five entries and its range runs to 4.
        static constexpr DWORD kSteps[] = {9498, 9498, 9517, 9526, 9538};
        message = step >= 0 && step <= 4 ? kSteps[step] : 0;
        break;
    }
    case 4: {
        static constexpr DWORD kSteps[] = {9668, 9678, 9687, 9687};
        message = step >= 0 && step <= 3 ? kSteps[step] : 0;
        break;
    }
    case 5:
        message = 9705;
        break;
    default:
        break;
    }
    // Message 0 means no prompt for this step, and the panel then keeps the text it has.
    if (message)
        if (CVornMainDlg* panel = GetPanel())
            panel->SetPromptText(GetMessageText(message));
    // Moves on only after the prompt was chosen, so the text belongs to the step just left.
    // RunTutorialOpening reads the same counter: for the script and the prompt of one step to
    // match, it has to run before this method.
    if (tutorial == 0) {
        progress.NextTutorialStep();
        progress.SetTutorialFlag(0xFFFF, FALSE);
    }
}

// The first tutorial's scripts: what is shown, in order.
namespace {

// Centre takes a map object id and CentreCity a city index. These are separate numberings, so a
// value cannot be moved from one kind to the other. Only Say uses the person.
enum class ScriptStep { Narrate, Say, Centre, CentreCity, MapMode, Ranking };
struct ScriptLine {
    ScriptStep step;
    int value; // the message, the map object, the mode or shown
    int person; // who speaks
};

constexpr int kTutorialGuide = 36;
constexpr int kTutorialCity = 28;
using S = ScriptStep;
// The lines are played strictly in order: a Centre line has to stand before the words about that
// place. The ranking switched on near the end needs its matching line with 0, or it would stay on
// the screen.
constexpr ScriptLine kOpeningScript[] = {
    {S::Narrate, 9576, 0}, {S::Narrate, 9578, 0}, {S::Centre, 138, 0}, {S::Say, 9587, kTutorialGuide},
    {S::Narrate, 9579, 0}, {S::Say, 9588, kTutorialGuide}, {S::Centre, 99, 0}, {S::Say, 9589, kTutorialGuide},
    {S::Narrate, 9580, 0}, {S::CentreCity, kTutorialCity, 0}, {S::Narrate, 9581, 0},
    {S::Say, 9590, kTutorialGuide}, {S::Centre, 8, 0}, {S::Say, 9591, kTutorialGuide},
    {S::Say, 9592, kTutorialGuide}, {S::Centre, 43, 0}, {S::Say, 9593, kTutorialGuide}, {S::Narrate, 9582, 0},
    {S::CentreCity, kTutorialCity, 0}, {S::Narrate, 9583, 0}, {S::MapMode, 0, 0}, {S::Narrate, 9584, 0},
    {S::MapMode, 1, 0}, {S::Ranking, 1, 0}, {S::Narrate, 9585, 0}, {S::Ranking, 0, 0}, {S::Narrate, 9586, 0},
};
constexpr ScriptLine kClosingScript[] = {
    {S::Narrate, 9594, 0}, {S::Narrate, 9596, 0}, {S::Say, 9601, kTutorialGuide}, {S::Say, 9602, 2},
    {S::Say, 9603, 1}, {S::Say, 9604, 1}, {S::Narrate, 9597, 0}, {S::Say, 9605, kTutorialGuide},
    {S::Narrate, 9598, 0}, {S::Narrate, 9599, 0}, {S::Say, 9606, kTutorialGuide}, {S::Narrate, 9607, 0},
    {S::Say, 9608, kTutorialGuide},
};

} // namespace

void CPlayerTurnTask::CenterOnObject(CGameData* object)
{
    auto* mapObject = DowncastGameObject<CMapObjectData>(object);
    // Anything that is not a valid map object leaves the view where it is.
    if (!IsGameObjectValid(mapObject))
        return;
    const POINT at = mapObject->GetSquarePosition();
    // On a map 200 wide, x = 1 becomes 4 and x = 198 stays. The inner max keeps the upper limit
    // from falling below 4 on a very small map, since std::clamp requires its limits in order.
    const int x = std::clamp(static_cast<int>(at.x), 4, std::max(4, GetMapWidth() - 1));
    const int y = std::clamp(static_cast<int>(at.y), 4, std::max(4, GetMapHeight() - 1));
    CenterOnSquare(CSquarePos(x, y), TRUE);
}

bool CPlayerTurnTask::RunTutorialOpening()
{
    // Only the scenario's number is looked at, not its kind, so the caller has to know that a
    // tutorial is being played.
    if (GetWorldHeader().scenarioNumber != 0)
        return false;
    const int step = GetGameProgress().GetTutorialStep();
    if (step != 2 && step != 3)
        return false;
    // Plays one table from start to end. A ranking line is skipped when there is no map view; the
    // rest goes on.
    const auto play = [this](const ScriptLine* lines, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const ScriptLine& line = lines[i];
            switch (line.step) {
            case S::Narrate:
                ShowNarrationById(static_cast<DWORD>(line.value), kSpeechStyle);
                break;
            case S::Say:
                ShowOfficerMessageById(static_cast<DWORD>(line.value), FindPersonByNumber(line.person), kSpeechStyle);
                break;
            case S::Centre:
                CenterOnObject(GetMapObjectById(static_cast<MapObjectId>(line.value)));
                break;
            case S::CentreCity:
                CenterOnObject(GetCityByIndex(line.value));
                break;
            case S::MapMode:
                break; // the map has one display mode here
            case S::Ranking:
                if (CMainmapView* view = GetMapView())
                    view->ShowForceRanking(line.value != 0);
                break;
            }
        }
    };
    // Step 2 plays the opening and lets the turn go on. Step 3 plays the closing, reloads the
    // settings and answers true, which tells the caller to leave the turn.
    if (step == 2) {
        play(kOpeningScript, std::size(kOpeningScript));
        return false;
    }
    play(kClosingScript, std::size(kClosingScript));
    GetGameConfig().ReloadSettings();
    return true;
}

bool CPlayerTurnTask::IsHistoricalSceneDue() const
{
    CForceData* force = GetForce();
    const CGameProgress& progress = GetGameProgress();
    // The event flag is set by RunHistoricalScene, so the scene comes at most once while that flag
    // is kept.
    if (!IsGameObjectValid(force) || IsGame(WorldHeader::kKindTutorial) || IsGame(WorldHeader::kKindTrialStory)
        || progress.GetHistoryMode() != 0 || progress.TestEventFlag(kSceneFlag))
        return false;
    CPersonData* ruler = force->GetRuler();
    if (!IsGameObjectValid(ruler) || ruler != FindPersonByNumber(kSceneRuler) || !force->IsPlayerForce())
        return false;
    CPersonData* leaver = FindPersonByNumber(kSceneLeaver);
    CPersonData* speaker = FindPersonByNumber(kSceneSpeaker);
    CPersonData* first = FindPersonByNumber(1);
    CPersonData* second = FindPersonByNumber(2);
    // Serving is not enough: the person must belong to the main force of the force whose turn it
    // is.
    const auto serves = [force](CPersonData* p) {
        return IsGameObjectValid(p) && p->IsServing() && p->GetForce() == force->GetMainForce();
    };
    CMapObjectData* place = GetMapObjectById(kSceneObject);
    // All of these must hold together. A loyalty of 96 is just enough; 95 puts the scene off until
    // it rises.
    return IsGameObjectValid(leaver) && leaver->GetStatus() == 6 && serves(speaker)
        && speaker->GetLoyalty() >= 96 && serves(first) && serves(second) && IsGameObjectValid(place)
        && place->GetForce() == force->GetMainForce();
}

void CPlayerTurnTask::RunHistoricalScene()
{
    // Tests its own conditions, so it can be called each turn without a check beforehand.
    if (!IsHistoricalSceneDue())
        return;
    CPersonData* ruler = FindPersonByNumber(kSceneRuler);
    ShowOfficerMessageById(9352, FindPersonByNumber(kSceneSpeaker), kSpeechStyle);
    AddChronicleEntryIfPlayer(kSceneChronicle, ruler->GetForce(), ruler->GetForce(), GetPersonIndexOf(ruler));
    GetGameProgress().SetEventFlag(kSceneFlag);
    CPersonData* leaver = FindPersonByNumber(kSceneLeaver);
    // He leaves his unit before his status changes, so no unit is left holding him under the new
    // one. His own force is passed along with the status.
    leaver->RemoveFromUnit();
    leaver->SetStatus(9, leaver->GetForce());
    GetGameProgress().MarkToday();
}
