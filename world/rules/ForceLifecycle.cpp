// How force records come and go: a new force at an unowned facility, a
// breakaway force at a city, a corps formed out of a main force, one record
// absorbed into another, the survival check and the destruction of a force.
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/RuleDialogs.h"
#include "world/records/SquareData.h"
#include "world/records/TrialStoryNotifications.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/TableWalks.h"
#include "world/store/WorldStore.h"

namespace {
constexpr int kFoundingPrestige = 100;
constexpr int kFriendlyStart = 50;
constexpr int kStoryMode = 9;
constexpr int kTutorialMode = 2;
constexpr WORD kGameLost = 0x1;
constexpr WORD kGameWon = 0x2;
// Set together with kGameWon or kGameLost when DestroyForce ends the game.
constexpr WORD kGameOver = 0x4;
constexpr DWORD kNone = 0xFFFFFFFFu;

int StateTitleOf(const CForceData* force)
{
    return IsGameObjectValid(force) ? force->GetStateTitleIndex() : -1;
}

// Replaces whatever treasury the record had. A gold income of 1200 gives funds of 4200, and a food
// income of 5000 gives provisions of 35000; a facility without income still provides 3000 and
// 30000.
void GiveTreasury(CForceData& force, CChiikiBuildingData& facility)
{
    force.SetFunds(facility.GetGoldIncome(180) + 3000);
    force.SetProvisions(facility.GetFoodIncome(720) + 30000);
}

// The facility joins the corps: a city into its city list, any other
// facility through its garrison.
void JoinCorps(CForceData& corps, CChiikiBuildingData& facility)
{
    if (CCityData* city = AsCity(&facility)) {
        // The city leaves its former corps first, so that it does not stand in two city lists.
        city->RemoveFromCorps();
        corps.AddCity(city);
    } else
        facility.SetCorps(&corps);
}

// A distance of 41 costs 20 points and leaves 75 before the random part is added; a distance of 0
// leaves the full 95.
int StartingLoyalty(const CPersonData& person, const CPersonData* founder)
{
    return 95 - person.GetCompatibilityDistance(founder) / 2 + rnd(5);
}
} // namespace

// The checks come before the first change, so a false result means that nothing was touched. The
// founder and his followers are taken out of their units and home corps before they are placed in
// the facility.
bool CForceData::FoundForce(CPersonData* founder, const CGameDataList& followers, CChiikiBuildingData* facility)
{
    if (!IsGameObjectValid(founder) || !IsGameObjectValid(facility) || !facility->IsUnowned())
        return false;
    founder->RemoveFromUnit();
    founder->SetStatus(kPersonRuler, nullptr);
    founder->SetHomeCorps(nullptr);
    // A record that is its own main force is a main force; FormCorps passes another record here,
    // and that makes a corps.
    SetMainForce(this);
    SetRulerIfMain(founder);
    SetBasePrestige(kFoundingPrestige);
    JoinCorps(*this, *facility);
    facility->AddPersonHere(founder, true);
    RecalcPrestige(true);
    GiveTreasury(*this, *facility);
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* other = GetForceByIndex(i);
        // Only main forces get a starting friendship; corps records are passed over.
        if (other != this && IsGameObjectValid(other) && other->IsMainForce())
            SetFriendshipWith(other, kFriendlyStart);
    }
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!IsGameObjectValid(person))
            continue;
        // The founder may be in the list of followers, but he has already been placed and must not
        // be turned into an officer. Serving persons and captives outside the list start at
        // loyalty 50 towards the new force; rulers, whose status lies below the tested range, are
        // left alone.
        if (!followers.IsEmpty() && followers.Contains(person)) {
            if (person == founder)
                continue;
            person->RemoveFromUnit();
            person->SetStatus(kPersonOfficer, nullptr);
            person->SetHomeCorps(nullptr);
            person->SetLoyaltyTo(StartingLoyalty(*person, founder), this);
            person->MarkServiceStart();
            person->SetShakui(CPersonData::kNoShakui, false);
            facility->AddPersonHere(person, false);
        } else if (person->GetStatus() >= kPersonCommander && person->GetStatus() <= kPersonCaptive)
            person->SetLoyaltyTo(kFriendlyStart, this);
    }
    InvalidateFrontierCaches(this);
    return true;
}

// No followers are named here, unlike in FoundForce: whoever counts as a member of the new force
// once the facility has joined it comes along. That is why JoinCorps has to run before the walk of
// the persons.
bool CForceData::FoundBreakawayForce(CPersonData* founder, CChiikiBuildingData* facility, CForceData* oldForce)
{
    if (!IsGameObjectValid(founder) || !IsGameObjectValid(facility))
        return false;
    // An invalid old force is treated as none, so the tests below need only look for null.
    if (!IsGameObjectValid(oldForce))
        oldForce = nullptr;
    founder->SetStatus(kPersonRuler, oldForce);
    if (CUnitData* unit = founder->GetUnitData())
        unit->AddMember(founder, true);
    SetMainForce(this);
    SetRuler(founder);
    SetBasePrestige(kFoundingPrestige);
    JoinCorps(*this, *facility);
    RecalcPrestige(true);
    GiveTreasury(*this, *facility);
    if (!oldForce) {
        if (CCityData* city = AsCity(facility)) {
            // Without an old force the city raises its own troops. A recruit pool of 50000 gives
            // 5000 + 10000 = 15000 troops, and only the 5000 are taken from the pool.
            const int e = city->GetRecruitPool() / 10;
            facility->SetTroops(e + 10000, 0);
            city->SubRecruitPool(e);
        }
        facility->GetGarrison().SetMorale(facility->GetPrestigeLevel());
    }
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* other = GetForceByIndex(i);
        if (other == this || !IsGameObjectValid(other) || !other->IsMainForce())
            continue;
        // The force that was left starts at 10 plus a random part, all other main forces at 50.
        SetFriendshipWith(other, other == oldForce ? 10 + rnd(10) : kFriendlyStart);
    }
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!IsGameObjectValid(person))
            continue;
        if (person->IsInSameForceAs(this)) {
            // The founder keeps his ruler status and gets no starting loyalty, but his service
            // start and title are renewed below along with the others.
            if (person != founder) {
                person->SetStatus(kPersonOfficer, oldForce);
                person->SetLoyaltyTo(StartingLoyalty(*person, founder), this);
            }
            person->MarkServiceStart();
            person->SetShakui(CPersonData::kNoShakui, true);
        } else if (person->GetStatus() >= kPersonCommander && person->GetStatus() <= kPersonCaptive
            && !person->IsCapturedRuler())
            person->SetLoyaltyTo(oldForce && person->IsInSameForceAs(oldForce) ? 45 : kFriendlyStart, this);
    }
    InvalidateFrontierCaches(this);
    InvalidateFrontierCaches(oldForce);
    IDisplayRequests& display = GetDisplayRequests();
    display.CenterMapOnSquare(facility->GetSquare(), 1);
    display.MarkMapPoint(facility->GetSquare());
    display.ShowOfficerMessage(DisplayText(7179, {founder, facility}), founder, 170, 0, 0);
    if (oldForce)
        ShowListedPictureNarration(20, DisplayText(7180, {founder, facility, oldForce}), 7, 27);
    else
        ShowListedPictureNarration(20, DisplayText(7181, {founder, facility}), 7, 27);
    // The chronicle entry needs the founder's base, and for a real breakaway also a valid old
    // ruler to name.
    if (CChiikiBuildingData* base = founder->GetBase()) {
        if (oldForce) {
            if (IsGameObjectValid(oldForce->GetRuler()))
                AddChronicleEntryToPlayers(29, this, GetPersonIndexOf(founder), GetPersonIndexOf(oldForce->GetRuler()),
                    base->GetId(), StateTitleOf(oldForce));
        } else
            AddChronicleEntryToPlayers(30, this, GetPersonIndexOf(founder), base->GetId());
    }
    return true;
}

// Turns this record into a corps of main. The record is wiped first, so whatever it held is gone,
// and the arguments are checked before that. The main force may be given through one of its corps,
// since GetMainForce finds the real one.
bool CForceData::FormCorps(CForceData* main, CPersonData* commander, const CGameDataList& facilities, int policy,
    TypedGameDataId target, int funds, int provisions)
{
    if (!IsGameObjectValid(main) || !IsGameObjectValid(commander) || facilities.IsEmpty())
        return false;
    main = main->GetMainForce();
    Reset();
    commander->SetStatus(kPersonCommander, main);
    if (CUnitData* unit = commander->GetUnitData())
        unit->AddMember(commander, true);
    SetMainForce(main);
    SetRuler(commander);
    SetPolicy(policy);
    SetTargetId(target);
    for (CGameDataList::Position pos = facilities.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos));
        if (!facility)
            continue;
        // The units based here are listed before the facility changes corps, while they are still
        // found under their former one. Garrisons are not transferred one by one, because they go
        // with the facility.
        CUnitList based;
        facility->GetAgentOrFieldUnitsHere(based);
        JoinCorps(*this, *facility);
        for (CGameDataList::Position at = based.GetHeadPosition(); at;) {
            CUnitData* unit = DowncastGameObject<CUnitData>(CGameDataList::GetNext(at));
            if (unit && !unit->IsGarrison())
                unit->TransferToCorps(this, true, nullptr);
        }
    }
    // The amounts are set as given; this method does not itself take them out of the main force's
    // treasury.
    SetFunds(funds);
    SetProvisions(provisions);
    InvalidateFrontierCaches(main);
    InvalidateFrontierCaches(this);
    return true;
}

// Moves persons, units, cities, facilities and treasury from other into this record but does not
// clear other; AbsorbForce does that. False means that other was invalid or was this very record,
// and nothing has moved.
bool CForceData::TakeOverForce(CForceData* other)
{
    if (!IsGameObjectValid(other) || other == this)
        return false;
    if (other->IsPlayerForce())
        GetDisplayRequests().ShowLogOrNarration(DisplayText(7182, {GetMainForce()}),
            DisplayText(9991, {GetMainForce()}), 1, GetRulerSquare(), GetMainForce(), 170, 27);
    // Runs before the units move, since it finds the persons by their corps still being other. A
    // ruler among them becomes the leader here, and commanders step down so that this record does
    // not end up with several.
    ForEachValidPerson([&](CPersonData& person) {
        if (!person.IsServing() || person.GetCorps() != other)
            return;
        if (person.GetStatus() == kPersonRuler)
            m_leader = &person;
        else if (person.GetStatus() == kPersonCommander)
            person.SetStatus(kPersonOfficer, other);
    });
    CUnitList units;
    // The list is copied before the original is emptied, because the units are added from the
    // copy. The cities below go the same way.
    other->CopyUnitList(units);
    other->m_units.RemoveAll();
    AddUnitsOf(units);
    CCityList cities;
    other->CopyCityList(cities);
    other->m_cities.RemoveAll();
    AddCitiesOf(cities);
    CChiikiBuildingList facilities;
    other->GetCorpsFacilitiesWithSites(facilities);
    for (CGameDataList::Position pos = facilities.GetHeadPosition(); pos;)
        if (CChiikiBuildingData* facility = DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos)))
            facility->SetCorps(this);
    // References to the old record are redirected or cleared now; after the reset they would point
    // at an empty record or at a later force in the same slot.
    ReplaceCaptorCorps(other, this);
    // What exceeds kTreasuryCap is not carried over.
    AddFunds(other->GetFunds(), kTreasuryCap);
    AddProvisions(other->GetProvisions(), kTreasuryCap);
    ClearForceReferencesInTasks(other);
    InvalidateFrontierCaches(this);
    return true;
}

// The early return matters: if a record were asked to absorb itself, the reset would wipe it.
void CForceData::AbsorbForce(CForceData* other)
{
    if (!TakeOverForce(other))
        return;
    other->Reset();
    InvalidateFrontierCaches(this);
}

// On a corps this merges the corps into its main force and leaves this record reset. On a main
// force it draws in the other records instead, skipping itself, since the list may contain the
// main record too.
void CForceData::DissolveCorps(int /*flags*/)
{
    if (!IsValid())
        return;
    if (!IsMainForce()) {
        GetMainForce()->AbsorbForce(this);
        return;
    }
    CForceList corps;
    GetCorpsList(corps);
    for (CGameDataList::Position pos = corps.GetHeadPosition(); pos;)
        if (CForceData* record = DowncastGameObject<CForceData>(CGameDataList::GetNext(pos)); record && record != this)
            AbsorbForce(record);
}

// Either lack is enough, and the whole force is looked at even when a corps is asked: five
// officers without a city still give true.
bool CForceData::HasNoCitiesOrOfficers() const
{
    return !GetMainForce()->HasAnyCity() || !GetMainForce()->HasAnyOfficer();
}

// A corps without officers is spent. One with officers but no city is spent only if the force has
// another record to take them in.
bool CForceData::IsCorpsSpent() const
{
    if (!HasAnyCorpsOfficer())
        return true;
    if (HasAnyCorpsCity())
        return false;
    return GetMainForce()->CountCorpsRecords() > 1;
}

// The fall of the whole force is tested first, since merging corps could not save it. With forced
// set, the merge happens even if this record is not spent.
void CForceData::CheckSurvival(bool forced, CForceData* destroyer, CGameData* place)
{
    if (!IsValid())
        return;
    if (HasNoCitiesOrOfficers()) {
        DestroyForce(destroyer, place);
        return;
    }
    if (!forced && !IsCorpsSpent())
        return;
    if (!IsMainForce()) {
        GetMainForce()->AbsorbForce(this);
        return;
    }
    CForceList corps;
    GetCorpsList(corps);
    // The main record cannot merge into a corps, so it takes in the first other record found and
    // stops there. A main force without other records stays as it is.
    for (CGameDataList::Position pos = corps.GetHeadPosition(); pos;) {
        CForceData* record = DowncastGameObject<CForceData>(CGameDataList::GetNext(pos));
        if (record && record != this) {
            AbsorbForce(record);
            return;
        }
    }
}

// Called on a corps, this destroys the whole force, because the work below is done on the main
// record. The ruler is looked up at the start, before persons are freed and records reset, as the
// chronicle and the last notification still need him.
void CForceData::DestroyForce(CForceData* destroyer, CGameData* place)
{
    if (!IsValid())
        return;
    CForceData* main = GetMainForce();
    CPersonData* ruler = main->GetRuler();
    IDisplayRequests& display = GetDisplayRequests();
    CGameProgress& progress = GetGameProgress();
    ShowListedPictureNarration(
        19, DisplayText(7194, {main}).WithNumbers({progress.GetYear(), progress.GetMonth()}), 170, 25);
    // Without a given place the log entry points to the ruler's base; a map object is replaced by
    // the square it stands on.
    if (!place)
        place = main->GetRulerBase();
    CGameData* at = place;
    if (CMapObjectData* object = DynamicDowncast<CMapObjectData>(place))
        at = object->GetSquare();
    display.AddMapLog(DisplayText(10112, {main}), 1, at, main);

    // Nothing has been reset yet, so the falling force is counted too unless it is marked.
    int remaining = 0;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force) && !force->IsForceMarked())
            ++remaining;
    }
    const int mode = GetCurrentGameMode();
    const bool player = main->IsPlayerForce();
    if (remaining == 1) {
        display.ShowNarration(DisplayText(7195, {main}), 170, 27);
        if (mode != kTutorialMode && mode != kStoryMode) {
            AddChronicleEntryToPlayers(33, main, GetPersonIndexOf(ruler));
            if (player)
                GetRuleDialogs().RunChronologicalDlg(ruler);
        }
        display.ShowNarration(DisplayText(7236, {main}).WithNumbers({progress.GetYear()}), 170, 27);
        progress.SetMonthFlag(kGameWon | kGameOver, TRUE);
        main->Reset();
        return;
    }
    AddChronicleEntryToPlayers(32, main, GetPersonIndexOf(ruler), StateTitleOf(main));
    if (player)
        display.QueueRulerMarkerRecord(ruler);
    // The falling force is still in place, so a count of 1 means that it was the last player
    // force. With two player forces the game goes on after the first one falls.
    if (mode != kTutorialMode && player && CountPlayerForces() <= 1)
        progress.SetMonthFlag(kGameLost | kGameOver, TRUE);
    ResetPersonsForceValue(main);
    NotifyAllMapObjects(main);

    const bool marked = main->IsForceMarked();
    CPersonList persons;
    main->GetPersons(persons);
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;) {
        CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!person)
            continue;
        // Captives are not freed here. They lose their tie to the fallen force and their mark as a
        // captured ruler, and remain captives.
        if (person->GetStatus() == kPersonCaptive) {
            person->SetHomeCorps(nullptr);
            person->SetFlags(CPersonData::kFlagCapturedRuler, false);
            person->SetServiceStartYear(130);
            continue;
        }
        // Fetched before the person leaves, because afterwards he no longer leads to his unit.
        CUnitData* unit = person->GetUnitData();
        if (marked) {
            person->RemoveFromUnit();
            person->SetStatus(kPersonDead, nullptr);
            person->DropItems();
        } else
            person->BecomeFree(nullptr, true);
        // A unit goes when its last member has left: with three members it is passed over twice
        // and disbanded on the third. Garrisons wait for the walk of the facilities below.
        if (!IsGameObjectValid(unit) || unit->IsGarrison() || unit->GetMemberCount() != 0)
            continue;
        if (CChiikiBuildingData* works = unit->GetFacilityUnderConstruction())
            works->AbandonConstruction();
        unit->RemoveMapPictures();
        unit->RemoveFromCorps();
        unit->ReleaseCaptives(nullptr, nullptr);
        // The soldiers return to the city of the region, wounded included: 3000 troops and 500
        // wounded add 3500 recruits. This has to happen before Disband, while the numbers can
        // still be read.
        if (!unit->IsAgent()) {
            CSquareData* square = unit->GetSquare();
            if (CCityData* city = square ? square->GetRegionCity() : nullptr)
                city->AddRecruitPool(unit->GetTroops() + unit->GetWounded());
        }
        unit->Disband();
    }

    // Units left without persons, and sites being built, go with the force:
    // a record of it would otherwise lend them to the next force founded in
    // its slot.
    CUnitList units;
    main->GetUnits(units);
    for (CGameDataList::Position pos = units.GetHeadPosition(); pos;) {
        CUnitData* unit = DowncastGameObject<CUnitData>(CGameDataList::GetNext(pos));
        if (!unit || unit->HasMembers())
            continue;
        unit->RemoveMapPictures();
        unit->RemoveFromCorps();
        unit->ReleaseCaptives(nullptr, nullptr);
        unit->Disband();
    }
    // Every building number is tried, and a site is recognised by its force, so this must run
    // while main is still intact.
    for (int id = kMapObjectFirstBuilding; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* site = GetRegionalBuildingByMapId(id);
        if (site && site->IsUnderConstruction() && site->GetForce() == main)
            site->AbandonConstruction();
    }

    CChiikiBuildingList facilities;
    main->GetFacilities(facilities);
    EndLinksOnPlaces(facilities, 7393);
    CancelCorpsTasksOnPlaces(facilities, true);
    for (CGameDataList::Position pos = facilities.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos));
        if (!facility)
            continue;
        // Captives are released and the soldiers credited to the owning city before the garrison
        // that holds them is disbanded.
        facility->ReleaseAllCaptives();
        if (CCityData* owner = facility->GetOwningCity())
            owner->AddRecruitPool(facility->GetTroops() + facility->GetWounded());
        facility->DisbandGarrison();
    }

    // Links, coalition and tasks are settled while main still has its id and membership; after the
    // reset there would be nothing left to find them by.
    EndLinksInvolving(main->GetTypedId(), 7394);
    CoalitionTakesTarget(destroyer, main);
    if (main->IsCoalitionMember())
        CoalitionMemberFalls(main, FindCoalitionTarget());
    CheckCoalitionEnd(main);
    CancelCorpsTasksOnTarget(main->GetTypedId(), true);
    ClearForceReferencesInTasks(main);
    // Every record of the force goes: its corps cannot outlive it.
    CForceList records;
    // The main record is needed to list its corps, so the corps are reset first and the main
    // record last.
    main->GetCorpsList(records);
    for (CGameDataList::Position pos = records.GetHeadPosition(); pos;)
        if (CForceData* record = DynamicDowncast<CForceData>(CGameDataList::GetNext(pos)); record && record != main)
            record->Reset();
    main->Reset();
    // The ruler's pointer is still good here: he has been freed or marked dead, but the person
    // table lives for the whole run.
    GetTrialStoryNotifications().NotifyTrialForceDestroyed(0, ruler, destroyer);
}
