// The month task's routines that change the number of forces: a free person
// with a following founds a force in a city nobody owns, the discontented
// persons of a facility leave it or rise with their city, and two small
// computer forces beside a large player force may merge into one.
#include "game/app/GameAccessors.h"
#include "game/turn/MonthTask.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/TypedLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kRisingDays = 30;
constexpr int kFollowerDistance = 10;
constexpr int kMinFollowers = 2;
constexpr int kCandidateAmbition = 9; // an ambition above it
// The option bit that permits one merger; MergeSmallForces clears it after use.
constexpr WORD kMergeOption = 0x20;
constexpr int kMergerCityLimit = 4;
constexpr int kMergerTroopBonus = 10000;
constexpr int kMergedMorale = 100;

// The persons the new-ruler choice knows by number, with their keys.
struct RulerKey {
    int number;
    int key;
};
constexpr RulerKey kRulerKeys[] = {
    {3, 487},
    {5, 499},
    {27, 486},
    {32, 500},
    {36, 488},
    {38, 497},
    {60, 498},
    {61, 496},
    {62, 495},
    {63, 494},
    {64, 493},
    {66, 491},
    {68, 490},
    {74, 489},
    {520, 492},
};

const RulerKey* FindRulerKey(const CPersonData& person)
{
    for (const RulerKey& entry : kRulerKeys)
        if (entry.number == person.GetPersonNumber())
            return &entry;
    return nullptr;
}

// The city of the person's base facility (a building's owning city).
CCityData* BaseCityOf(const CPersonData& person)
{
    CChiikiBuildingData* base = person.GetBase();
    if (!base)
        return nullptr;
    if (CCityData* city = AsCity(base))
        return city;
    return base->GetOwningCity();
}

// The test of city keeps a person without a base city from matching a null city.
bool IsFreeAtCity(const CPersonData& person, const CCityData* city)
{
    return person.GetStatus() == kPersonFree && city && BaseCityOf(person) == city;
}

int CountForceRecordsInUse()
{
    int count = 0;
    for (int i = 0; i < kForceCount; ++i)
        if (IsGameObjectValid(GetForceByIndex(i)))
            ++count;
    return count;
}

// A force can still be founded: fewer than 50 records are in use, and a
// free record is there for the founding to take.
bool HasRoomForForce()
{
    return CountForceRecordsInUse() < kForceCount && FindFreeForceSlot();
}

int StateTitleOf(const CForceData* force)
{
    return IsGameObjectValid(force) ? force->GetStateTitleIndex() : -1;
}

// Sort key 0 for a corps and 1 for a main force; AbsorbForce orders the records by it.
int KeyIsMainForce(CListBlock* block)
{
    const CForceData* force = GetListElement<CForceData>(block);
    return force && force->IsMainForce() ? 1 : 0;
}

// Loyalty toward the receiving force of a merger: half the compatibility
// left toward its ruler and the loyalty he had toward the other force.
int LoyaltyAfterMerger(const CPersonData& person, const CPersonData* ruler, const CForceData* other)
{
    // Distance 20 and loyalty 70 give 15 + 70 = 85; distance 75 takes 12 off, giving 58.
    return minmax((50 - person.GetCompatibilityDistance(ruler)) / 2 + person.GetLoyaltyTo(other), 0, 255);
}

} // namespace

// Admits free persons whose base city has no valid owner. A person in the table qualifies whatever
// his ambition, others from ambition 10 on.
int IsNewRulerCandidate(CListBlock* block)
{
    const CPersonData* person = GetListElement<CPersonData>(block);
    if (!person || person->GetStatus() != kPersonFree)
        return 0;
    const CCityData* city = BaseCityOf(*person);
    if (!city || IsGameObjectValid(city->GetForce()))
        return 0;
    return FindRulerKey(*person) || person->GetAmbition() > kCandidateAmbition ? 1 : 0;
}

// Orders the candidates and later each group. The table keys, 486 to 500, stand in for ambition.
int GetNewRulerKey(CListBlock* block)
{
    const CPersonData* person = GetListElement<CPersonData>(block);
    if (!person)
        return 0;
    const RulerKey* entry = FindRulerKey(*person);
    return entry ? entry->key : person->GetAmbition();
}

// --- a new force from the free persons -----------------------------------------

void CMonthTask::RaiseForceFromFreePersons()
{
    if (IsScriptedPlayMode() || GetDaysPlayed() < kRisingDays || !HasRoomForForce())
        return;
    CPersonList candidates;
    candidates.FillWhere(&IsNewRulerCandidate);
    // The order decides who is tried first, and the first candidate with enough followers ends the
    // search.
    candidates.SortByKey(&GetNewRulerKey, 0);
    for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos;) {
        CPersonData* candidate = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        CCityData* city = candidate ? BaseCityOf(*candidate) : nullptr;
        if (!city)
            continue;
        // The free persons of the city, then those of the cities around it.
        CCityList cities;
        // The candidate's own city has no owner, but the cities around it may have one; their free
        // persons can join all the same.
        cities.Add(city);
        CCityList around;
        city->GetAroundCities(around);
        cities.AddFrom(around);
        CPersonList group;
        group.Add(candidate);
        for (CGameDataList::Position at = cities.GetHeadPosition(); at;) {
            const CCityData* place = DowncastGameObject<CCityData>(CGameDataList::GetNext(at));
            for (int i = 0; i < kPersonCount; ++i) {
                CPersonData* person = GetPersonByIndex(i);
                // The candidate is already in the group; without this test he would count as his
                // own follower.
                if (IsGameObjectValid(person) && person != candidate && IsFreeAtCity(*person, place)
                    && person->GetCompatibilityDistance(candidate) <= kFollowerDistance)
                    group.Add(person);
            }
        }
        // The group holds the candidate too, so at least three persons are needed.
        if (group.GetCount() - 1 < kMinFollowers)
            continue;
        group.SortByKey(&GetNewRulerKey, 0);
        // The person at the head after sorting rules, who may be a follower rather than the
        // candidate; the force is still founded in the candidate's city.
        CPersonData* ruler = DowncastGameObject<CPersonData>(group.GetHead());
        CPersonList followers;
        for (CGameDataList::Position at = group.GetHeadPosition(); at;) {
            CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(at));
            person->RemoveFromUnit();
            if (person != ruler)
                followers.Add(person);
        }
        FoundForceWithFollowers(ruler, city, followers);
        for (CGameDataList::Position at = group.GetHeadPosition(); at;)
            BroadcastToOtherMapObjects(-1, CGameDataList::GetNext(at), 0);
        // One new force a month.
        return;
    }
}

// --- risings in the facilities ---------------------------------------------------

void CMonthTask::RaiseForcesInFacilities()
{
    if (IsScriptedPlayMode() || GetDaysPlayed() < kRisingDays)
        return;
    // After every facility with persons the old corps is reviewed and every
    // force's ruler and every leader chosen again. Those passes settle the
    // world: run again while nothing has changed since, they change nothing,
    // and a corps reviewed since then is reviewed alike. So they run when
    // someone left or rose, or when a corps not reviewed since would act. A
    // departure or a rising changes only its own force: the other forces'
    // records stay reviewed.
    bool settled = false;
    // The corps whose review is still good; it lets later facilities of the same corps skip the
    // passes.
    CForceList reviewed;
    // Drops each record of the corps's main force. With an invalid corps there is nothing to
    // compare with, so the list is emptied; records that have become invalid go too.
    auto forget = [&reviewed](const CForceData* corps) {
        for (CGameDataList::Position pos = reviewed.GetHeadPosition(); pos;) {
            CGameDataList::Position at = pos;
            const CForceData* record = static_cast<const CForceData*>(CGameDataList::GetNext(pos));
            if (!IsGameObjectValid(record) || !IsGameObjectValid(corps) || record->IsSameMainForce(corps))
                reviewed.RemoveAt(at);
        }
    };
    for (int id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (!facility || facility->IsCityFacility())
            continue;
        CForceData* force = facility->GetForce();
        if (IsGameObjectValid(force) && force->IsForceMarked())
            continue;
        // Read before RaiseFacility, after which the place may belong to a new force.
        CForceData* corps = facility->GetCorps();
        const RisingOutcome outcome = RaiseFacility(facility);
        if (outcome == kNobodyThere)
            continue;
        if (outcome == kRose) {
            // RaiseFacility has reviewed the old corps and the rulers itself, but not all
            // commanders, so the next facility with persons that does not rise runs the full
            // passes.
            settled = false;
            forget(corps);
            continue;
        }
        const bool valid = IsGameObjectValid(corps);
        // Skips when nobody left, the world is settled, and the corps has been reviewed or the
        // facility has no valid one.
        if (outcome == kNobodyLeft && settled && (!valid || reviewed.Contains(corps)))
            continue;
        // Foretells whether CheckSurvival would have anything to do: no cities or officers left,
        // or a corps spent.
        const bool acts = valid && (corps->HasNoCitiesOrOfficers() || corps->IsCorpsSpent());
        if (outcome == kNobodyLeft && settled && !acts) {
            reviewed.Add(corps);
            continue;
        }
        if (valid)
            corps->CheckSurvival(false, nullptr, nullptr);
        UpdateAllForceRulers();
        UpdateAllCommanders(true);
        settled = true;
        // The corps may have ended in CheckSurvival, hence the second validity test. In that case
        // forget empties the list; otherwise its whole force is dropped and just this corps is put
        // back.
        forget(corps);
        if (IsGameObjectValid(corps))
            reviewed.Add(corps);
    }
    // The work value served as the mark in RaiseFacility and is left at 0 for its next user.
    for (int i = 0; i < kPersonCount; ++i)
        if (CPersonData* person = GetPersonByIndex(i))
            person->SetWorkValue(0);
}

// First marks the discontented, then takes one of two ways: a city with a marked unit leader and
// room for a force rises under him, otherwise the marked persons leave one by one. The answer
// tells the caller which passes are due.
CMonthTask::RisingOutcome CMonthTask::RaiseFacility(CChiikiBuildingData* facility)
{
    const bool room = HasRoomForForce();
    CCityData* city = AsCity(facility);
    CPersonList persons;
    if (persons.FillFromBuilding(facility, nullptr, false) == 0)
        return kNobodyThere;
    // Each discontented person is marked; a marked unit leader leads.
    CPersonData* leader = nullptr;
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;) {
        CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!person || person->IsRuler())
            continue;
        person->SetWorkValue(0);
        // Ambition 12, righteousness 3 and loyalty 80 give 18 - 80 + 69 = 7; at loyalty 100 the
        // result is -13. Each point of ambition or righteousness weighs as much as two of loyalty.
        const int chance = (person->GetAmbition() - person->GetRighteousness()) * 2 - person->GetLoyalty() + 69;
        if (!kakuritsu(chance))
            continue;
        person->SetWorkValue(1);
        // Being a unit's leader is not enough, he must have been marked; of several the last one
        // found leads.
        if (person->TestFlags(CPersonData::kFlagUnitLeader))
            leader = person;
    }
    CForceData* oldCorps = facility->GetCorps();
    CForceData* oldForce = facility->GetForce();
    if (city && leader && room) {
        // Captives are released and the unmarked return to their old force before the founding, so
        // that they are not in the garrison when the city changes hands.
        city->GetGarrison().ReleaseCaptives(nullptr, nullptr);
        for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;) {
            CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
            if (person && person->GetWorkValue() == 0)
                person->ReturnToForce(nullptr);
        }
        FoundForceAtUnitBase(leader);
        // The old corps has lost a city, perhaps its last; it is reviewed before rulers and the
        // garrison's leader are chosen anew.
        if (IsGameObjectValid(oldCorps))
            oldCorps->CheckSurvival(false, nullptr, nullptr);
        UpdateAllForceRulers();
        city->GetGarrison().ChooseLeader(true);
        CChiikiBuildingList places;
        places.Add(city);
        CancelCorpsTasksOnPlaces(places, true);
        RehomeStrayUnits();
        BroadcastToOtherMapObjects(-1, city, 0);
        BroadcastToOtherMapObjects(-1, leader, 0);
        EndLinksInvolving(city->GetTypedId(), 7393);
        return kRose;
    }
    const bool player = IsGameObjectValid(oldForce) && oldForce->IsPlayerForce();
    RisingOutcome outcome = kNobodyLeft;
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;) {
        CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!person || person->GetWorkValue() != 1)
            continue;
        if (player) {
            // Shown before the departure, as the map turns to the base he still has.
            TurnMapTo(person->GetBase());
            GetDisplayRequests().ShowNarration(DisplayText(6140, {person, oldForce}), 6, 27);
        }
        person->BecomeFree(nullptr, true);
        BroadcastToOtherMapObjects(-1, person, 0);
        outcome = kSomeoneLeft;
    }
    return outcome;
}

// --- mergers ---------------------------------------------------------------------

void CMonthTask::MergeSmallForces()
{
    CGameProgress& progress = GetGameProgress();
    if (!(progress.GetVXOptions() & kMergeOption) || IsScriptedPlayMode())
        return;
    CForceList players;
    CForceList computers;
    // A player's force with one city brings about no merger; a computer force takes part with up
    // to 4 cities, unmarked and with no tie to a coalition.
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force) || force->IsDormant())
            continue;
        if (force->IsPlayerForce()) {
            if (force->CountCities() >= 2)
                players.Add(force);
        } else if (force->CountCities() <= kMergerCityLimit && !force->IsForceMarked() && !force->IsCoalitionMember()
            && !force->IsCoalitionLeader() && !force->IsCoalitionTarget())
            computers.Add(force);
    }
    if (players.IsEmpty() || computers.GetCount() < 2)
        return;
    // Read again at each loop test: once a merger has cleared the bit, all three loops stop before
    // they go further through the lists, which still hold the absorbed force.
    auto allowed = [&progress] { return (progress.GetVXOptions() & kMergeOption) != 0; };
    for (CGameDataList::Position p = players.GetHeadPosition(); p && allowed();) {
        CForceData* player = DowncastGameObject<CForceData>(CGameDataList::GetNext(p));
        // With 60000 player troops each partner must have fewer than 30000.
        const int half = player->GetTotalTroops() / 2;
        for (CGameDataList::Position a = computers.GetHeadPosition(); a && allowed();) {
            CForceData* first = DowncastGameObject<CForceData>(CGameDataList::GetNext(a));
            if (!first || first->GetTotalTroops() >= half || !first->IsNeighbourOf(player))
                continue;
            for (CGameDataList::Position b = computers.GetHeadPosition(); b && allowed();) {
                CForceData* second = DowncastGameObject<CForceData>(CGameDataList::GetNext(b));
                // The main-force test also drops the pairing of a force with itself. Two notable
                // rulers are never merged, as each would have to receive.
                if (!second || second->IsSameMainForce(first) || (first->IsRulerSpecial() && second->IsRulerSpecial())
                    || second->GetTotalTroops() >= half || !second->IsNeighbourOf(first))
                    continue;
                CPersonData* firstRuler = first->GetRuler();
                CPersonData* secondRuler = second->GetRuler();
                if (!IsGameObjectValid(firstRuler) || !IsGameObjectValid(secondRuler))
                    continue;
                // Friendship 80 at distance 20 gives 64 - 20 = 44, friendship 50 gives 25 - 20 =
                // 5. When both forces border the player, the pair comes up in both orders and so
                // can get two rolls.
                const int friendship = first->GetFriendship(second);
                if (!kakuritsu(friendship * friendship / 100 - firstRuler->GetCompatibilityDistance(secondRuler)))
                    continue;
                // A notable ruler always receives; else the stronger force,
                // the second on equal troops.
                CForceData* receiver = first->IsRulerSpecial()           ? first
                    : second->IsRulerSpecial()                           ? second
                    : first->GetTotalTroops() > second->GetTotalTroops() ? first
                                                                         : second;
                AbsorbForce(receiver, receiver == first ? second : first);
                // Uses up the option: one merger, and none after it until something sets the bit
                // again.
                progress.SetVXOption(kMergeOption, FALSE);
            }
        }
    }
}

// The order matters: the merger is announced while both forces stand, treasury and captives are
// settled, units and officers pass, links and tasks end, and the other force's records are reset
// only after everything that asks for them.
void CMonthTask::AbsorbForce(CForceData* receiver, CForceData* other)
{
    if (!IsGameObjectValid(receiver) || !IsGameObjectValid(other))
        return;
    CPersonData* ruler = receiver->GetRuler();
    CPersonData* otherRuler = other->GetRuler();
    if (!IsGameObjectValid(ruler) || !IsGameObjectValid(otherRuler))
        return;
    // Kept for the sum at the end, when the other force's records have been reset.
    const int otherPrestige = other->GetBasePrestige();
    IDisplayRequests& display = GetDisplayRequests();

    // The announcement.
    CChiikiBuildingData* base = ruler->GetBase();
    TurnMapTo(base);
    display.ShowNarration(DisplayText(6245, {base}), 170, 27);
    display.ShowOfficerMessage(DisplayText(6246, {ruler, otherRuler}), ruler, 170, 0, 1);
    display.ShowOfficerMessage(DisplayText(6253, {otherRuler, ruler}), otherRuler, 170, 0, 1);
    ShowListedPictureNarration(
        27, DisplayText(6242, {receiver, other}).WithNumbers({GetCurrentYear(), GetCurrentMonth()}), 165, 27);
    AddChronicleEntryToPlayers(86, receiver, GetPersonIndexOf(ruler), GetPersonIndexOf(otherRuler),
        StateTitleOf(receiver), StateTitleOf(other));

    // The treasury of all the other force's records, corps first.
    CForceList records;
    // The list serves twice: for emptying the treasuries here and for resetting the same records
    // below.
    other->GetCorpsList(records);
    records.SortByKey(&KeyIsMainForce, 1);
    int funds = 0;
    int provisions = 0;
    for (CGameDataList::Position pos = records.GetHeadPosition(); pos;)
        if (CForceData* record = DowncastGameObject<CForceData>(CGameDataList::GetNext(pos))) {
            // Saturates at the cap rather than overflowing; what is above it is lost.
            funds = limadd(funds, record->GetFunds(), CForceData::kTreasuryCap);
            provisions = limadd(provisions, record->GetProvisions(), CForceData::kTreasuryCap);
            record->SubFunds(record->GetFunds());
            record->SubProvisions(record->GetProvisions());
        }
    CChiikiBuildingList facilities;
    // Taken before the units pass, while the places still count as the other force's; tasks and
    // links on them are ended later.
    other->GetFacilities(facilities);
    receiver->AddFunds(funds, CForceData::kTreasuryCap);
    receiver->AddProvisions(provisions, CForceData::kTreasuryCap);

    // The other force's persons held by others: by the receiver they serve
    // it, by a third force they become the receiver's captives.
    CPersonList abroad;
    abroad.FillCaptivesAbroad(other);
    for (CGameDataList::Position pos = abroad.GetHeadPosition(); pos;) {
        CPersonData* captive = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        CUnitData* unit = captive ? captive->GetUnitData() : nullptr;
        if (!unit)
            continue;
        const int loyalty = LoyaltyAfterMerger(*captive, ruler, other);
        if (receiver->IsSameMainForce(unit->GetForce())) {
            // Held in a garrison he becomes its member; a field unit lets its captives go instead.
            if (unit->IsGarrison()) {
                captive->SetLoyaltyTo(loyalty, receiver);
                captive->EnlistInUnit(unit, true, other);
            } else
                unit->ReleaseCaptives(nullptr, other);
        } else {
            // He stays a captive where he is; his home corps and loyalty are what change.
            captive->SetHomeCorps(receiver);
            captive->SetLoyaltyTo(loyalty, receiver);
            captive->MarkServiceStart();
        }
    }
    // The receiver's persons held by the other force are free again.
    CPersonList freed;
    CPersonList held;
    held.FillCaptivesHeldBy(other, receiver);
    for (CGameDataList::Position pos = held.GetHeadPosition(); pos;) {
        CPersonData* captive = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        CUnitData* unit = captive ? captive->GetUnitData() : nullptr;
        if (!unit)
            continue;
        if (!unit->IsGarrison()) {
            unit->ReleaseCaptives(nullptr, nullptr);
            continue;
        }
        // Captivity is undone by hand: he is made an officer of the other force and a member of
        // the unit, so that he passes to the receiver with it when the units are transferred.
        unit->RemoveCaptive(captive);
        captive->SetStatus(kPersonOfficer, other);
        captive->SetShakui(CPersonData::kNoShakui, true);
        captive->SetTacticCooldown(0);
        captive->SetHomeCorps(nullptr);
        captive->SetFlags(CPersonData::kFlagTraining, false);
        unit->AddMember(captive, false);
        // Remembered so that the officers' loop below does not overwrite his loyalty.
        freed.Add(captive);
    }

    // The other force's units and places pass to the receiver.
    NotifyAllMapObjects(other);
    CPersonList officers;
    // Collected before the transfer, while they still belong to the other force.
    other->CollectOfficers(officers);
    CancelCorpsTasksOnPlaces(facilities, true);
    CUnitList units;
    units.FillForceUnits(other->GetMainForce(), nullptr, nullptr, false);
    for (CGameDataList::Position pos = units.GetHeadPosition(); pos;)
        if (CUnitData* unit = DowncastGameObject<CUnitData>(CGameDataList::GetNext(pos)))
            unit->TransferToCorps(receiver, true, other);
    for (CGameDataList::Position pos = officers.GetHeadPosition(); pos;) {
        CPersonData* officer = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!officer || freed.Contains(officer))
            continue;
        // The former ruler gets a flat 100, everyone else the value worked out from compatibility
        // and old loyalty.
        officer->SetLoyaltyTo(officer == otherRuler ? 100 : LoyaltyAfterMerger(*officer, ruler, other), receiver);
        officer->EnlistInUnit(officer->GetUnitData(), true, nullptr);
    }
    EndLinksOnPlaces(facilities, 7393);
    UpdateAllCommanders(true);
    // These need the other force's id, so they come before the reset.
    EndLinksInvolving(other->GetTypedId(), 7394);
    CancelCorpsTasksOnTarget(other->GetTypedId(), true);
    ResetPersonsForceValue(other);
    // After this just the receiver and the prestige noted at the start are used.
    for (CGameDataList::Position pos = records.GetHeadPosition(); pos;)
        if (CForceData* record = DowncastGameObject<CForceData>(CGameDataList::GetNext(pos)))
            record->Reset();
    RefreshMainPanel();

    // The merged force grows in prestige, troops and morale.
    display.ShowNarration(DisplayText(9324, {receiver}), 5, 27);
    const int prestige = receiver->GetBasePrestige();
    // The new prestige is the higher value plus half the lower plus 10; the receiver's own is
    // taken off because the call adds. 200 receiving 300 ends at 300 + 100 + 10 = 410, so 210 are
    // added.
    receiver->AddBasePrestige(max(prestige, otherPrestige) + min(prestige, otherPrestige) / 2 + 10 - prestige);
    display.ShowNarration(DisplayText(6243, {receiver}), 5, 27);
    CCityList cities;
    receiver->GetCities(cities);
    for (CGameDataList::Position pos = cities.GetHeadPosition(); pos;)
        if (CCityData* city = DowncastGameObject<CCityData>(CGameDataList::GetNext(pos)))
            city->AddTroops(kMergerTroopBonus);
    display.ShowNarration(DisplayText(6244, {receiver}), 5, 27);
    CUnitList receiverUnits;
    receiverUnits.FillForceUnits(receiver->GetMainForce(), nullptr, nullptr, false);
    for (CGameDataList::Position pos = receiverUnits.GetHeadPosition(); pos;)
        if (CUnitData* unit = DowncastGameObject<CUnitData>(CGameDataList::GetNext(pos)))
            unit->SetMorale(kMergedMorale);
}
