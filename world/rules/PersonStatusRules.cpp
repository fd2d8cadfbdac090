// A person's changes of status (enlisting, capture, release, becoming free,
// returning to his force, death) and his placement at the start of a game.
// Every change leaves him in exactly one list of one unit that matches his
// new status; dead and standby persons stand in none.
#include <algorithm>
#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/GuidanceNotices.h"
#include "world/records/HardRuleValues.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/records/MapGeometry.h"
#include "world/records/ReferenceLinks.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {
constexpr int kStoryMode = 9;
constexpr int kTutorialMode = 2;
// Tested against the VX option word in TryDieInTactic; with this bit clear, no officer dies
// through that method.
constexpr WORD kOfficersMayDie = 0x10;
// Both ends of the range belong to it: the checks refuse an index below 700 or above 799, so 100
// persons count as registered.
constexpr int kFirstRegistered = 700;
constexpr int kLastRegistered = 799;

bool IsQuietGameMode()
{
    const int mode = GetCurrentGameMode();
    return mode == kTutorialMode || mode == kStoryMode;
}

// A city answers itself and a smaller facility answers the city that owns it. Null passes through,
// so callers can hand in the result of a failed downcast.
CCityData* CityOf(CChiikiBuildingData* facility)
{
    if (!facility)
        return nullptr;
    if (CCityData* city = AsCity(facility))
        return city;
    return facility->GetOwningCity();
}

bool IsUnmarkedOrOwnerless(CCityData* city)
{
    CForceData* force = city->GetForce();
    // The validity test has to come first: a city without a force passes on it, and IsForceMarked
    // is never called on an invalid force.
    return !IsGameObjectValid(force) || !force->IsForceMarked();
}

// Every facility slot around the city, of cities whose force is not marked.
CChiikiBuildingData* RandomFacilityAround(CCityData* city)
{
    std::vector<CChiikiBuildingData*> slots;
    if (IsGameObjectValid(city)) {
        CCityList around;
        city->GetAroundCities(around);
        std::vector<CCityData*> cities;
        for (CGameDataList::Position pos = around.GetHeadPosition(); pos;) {
            CCityData* other = DowncastGameObject<CCityData>(CGameDataList::GetNext(pos));
            if (other && other != city && IsUnmarkedOrOwnerless(other))
                cities.push_back(other);
        }
        // Leaves before the random draw, so a city with no usable neighbour gives null without
        // using up a number.
        if (cities.empty())
            return nullptr;
        // Every slot of those cities, city by city in the order above and by
        // map id within a city: one pass over the slots keeps those of any
        // of the cities, in map-id order, and each city then takes its own.
        CChiikiBuildingData* kept[kMapObjectFirstUnit];
        int count = 0;
        // The loop visits only ids below kMapObjectFirstUnit and keeps each at most once, so kept
        // cannot overflow.
        for (MapObjectId id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id) {
            CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
            if (facility && std::find(cities.begin(), cities.end(), facility->GetOwningCity()) != cities.end())
                kept[count++] = facility;
        }
        // The later draw is over facilities, not over cities: a neighbour with four facilities is
        // four times as likely to be picked as one with a single facility.
        for (CCityData* owner : cities)
            for (int i = 0; i < count; ++i)
                if (kept[i]->GetOwningCity() == owner)
                    slots.push_back(kept[i]);
    }
    // One draw among the slots, as a list's random pick makes it.
    return slots.empty() ? nullptr : slots[rnd(static_cast<int>(slots.size()), 11, 1)];
}
} // namespace

// Makes the person an officer of the given unit and wipes what belonged to his former service. A
// null unit changes nothing, not even his old membership. With removeFirst false the caller must
// already have taken him out of his old list, or he would stand in two.
void CPersonData::EnlistInUnit(CUnitData* unit, bool removeFirst, CForceData* force)
{
    if (!unit)
        return;
    if (removeFirst)
        RemoveFromUnit();
    SetStatus(kPersonOfficer, force);
    MarkServiceStart();
    SetShakui(kNoShakui, true);
    m_tacticCooldown = 0;
    // Drops the corps that BecomeCaptive noted, since he now serves through the new unit.
    m_homeCorps = nullptr;
    SetFlags(kFlagTraining, false);
    unit->AddMember(this, false);
}

// Moves the person into the captive list of the captor's unit. Both checks on the captor come
// before the first change, so a captor that is invalid or has no unit leaves the person exactly as
// he was.
void CPersonData::BecomeCaptive(CMapObjectData* captor, bool removeFirst)
{
    if (!IsGameObjectValid(captor))
        return;
    CUnitData* unit = DynamicDowncast<CUnitData>(captor->GetUnit());
    if (!unit)
        return;
    if (removeFirst)
        RemoveFromUnit();
    // Noted while his status and m_unit are still the old ones; below, both are overwritten with
    // the captor's side.
    m_homeCorps = GetCorps();
    // IsRuler has to be asked before the status becomes captive. The flag is then the only mark of
    // his rank here, and ReleaseCaptive and ReturnToForce read it to make him ruler again.
    if (IsRuler())
        SetFlags(kFlagCapturedRuler, true);
    SetStatus(kPersonCaptive, nullptr);
    m_tacticCooldown = 0;
    SetShakui(kNoShakui, true);
    SetFlags(kFlagUnitLeader | kFlagBecameFree, false);
    SetFormationPosition(kNoFormationPosition);
    m_unit = unit;
    unit->AddCaptive(this);
    if (unit->IsPlayerForce())
        AddGuidanceNotice(unit, kGuidanceNoticeCaptive);
}

// Changes the status and the captured-ruler flag only; the captive list, m_unit and m_homeCorps
// stay as they are.
void CPersonData::ReleaseCaptive()
{
    if (IsCapturedRuler()) {
        SetStatus(kPersonRuler, nullptr);
        SetFlags(kFlagCapturedRuler, false);
        return;
    }
    SetStatus(kPersonOfficer, nullptr);
}

// Turns the person into a free one at the given facility, or at one found from where he was.
// Answers 1 when he was placed or when he died instead, and 0 when no facility could be found; in
// that last case nothing about him has changed.
int CPersonData::BecomeFree(CChiikiBuildingData* facility, bool removeFirst)
{
    CForceData* force = GetForce();
    // Members of a marked force are not set free: they die, without a report.
    if (IsGameObjectValid(force) && force->IsForceMarked()) {
        Die(removeFirst, false, false);
        return 1;
    }
    if (!IsGameObjectValid(facility)) {
        // Where he was last: the release facility, a moving unit's base, or
        // the city his unit stands in.
        CCityData* city = nullptr;
        if (m_releaseFacility)
            city = CityOf(DynamicDowncast<CChiikiBuildingData>(m_releaseFacility));
        CUnitData* unit = GetUnitData();
        // Reached only when the release facility gave no city. A garrison is left to GetCity
        // below; a moving unit without a base falls back on a random facility's city.
        if (!city && unit && !unit->IsGarrison())
            city = CityOf(unit->GetBase() ? unit->GetBase() : PickRandomFacility());
        if (!city)
            city = GetCity();
        // He is put in a neighbouring city's facility, not in the city just found; that city is
        // only the centre of the search.
        facility = RandomFacilityAround(city);
        // A city without neighbours that will take him (an island, or the
        // map searches missing) keeps him at home rather than losing him.
        if (!facility && city)
            facility = city;
        if (!facility)
            facility = PickRandomFacility();
        if (!facility)
            return 0;
    }
    // Waits until a place is certain, because the search above reads his unit and the failure path
    // must leave him in his list.
    if (removeFirst)
        RemoveFromUnit();
    // Caps his loyalty to the force he leaves: 80 becomes 45, while 30 stays 30. It must run
    // before the status changes to free, as it applies only to a serving person.
    if (IsServing() && IsGameObjectValid(force))
        SetLoyaltyTo(min(GetLoyaltyTo(force), 45), force);
    SetStatus(kPersonFree, nullptr);
    MarkServiceStart();
    SetShakui(kNoShakui, true);
    m_tacticCooldown = 0;
    SetFlags(kFlagUnitLeader, false);
    SetFlags(kFlagBecameFree, true);
    m_homeCorps = nullptr;
    SetFlags(kFlagTraining, false);
    SetFormationPosition(kNoFormationPosition);
    CUnitData& unit = facility->GetGarrison();
    m_unit = &unit;
    unit.AddFreePerson(this);
    // The release facility counts for one release only; left set, it would steer the search the
    // next time he becomes free.
    m_releaseFacility = nullptr;
    return 1;
}

// The facility is passed through m_releaseFacility rather than as an argument, so BecomeFree
// treats it as the place he was last and looks around its city. A null facility is allowed: the
// search then starts from his unit or his city.
void CPersonData::BecomeFreeAt(CChiikiBuildingData* facility)
{
    m_releaseFacility = facility;
    BecomeFree(nullptr, true);
    BroadcastToOtherMapObjects(-1, this, 0);
}

// Sends the person back to a facility of the given corps, or of his own when null is passed, as a
// one-man agent unit that marches there. He becomes free if the corps is invalid or has no
// facility to go to. Each path answers 1.
int CPersonData::ReturnToForce(CForceData* corps)
{
    if (!corps)
        corps = GetCorps();
    // Unit and square are read before RemoveFromUnit below, since the journey starts from the
    // place he stands at now.
    CUnitData* unit = GetUnitData();
    CSquareData* square = GetSquare();
    CChiikiBuildingData* target = nullptr;
    // A serving person keeps his status, and if he is out with an agent or field unit he heads for
    // that unit's base. Anyone else first leaves his unit and gets back the rank he had, ruler or
    // officer.
    if (IsServing()) {
        if (unit && (unit->IsAgent() || unit->IsOnFieldOrder()))
            target = unit->GetBase();
    } else {
        RemoveFromUnit();
        // Read before the next line clears the flag, because the status set after it depends on
        // it.
        const bool ruler = (m_flags & kFlagCapturedRuler) != 0;
        SetFlags(kFlagCapturedRuler, false);
        SetStatus(ruler ? kPersonRuler : kPersonOfficer, nullptr);
        m_homeCorps = nullptr;
    }
    CChiikiBuildingData* local = square ? square->GetChiikiBuilding() : nullptr;
    if (!IsGameObjectValid(corps)) {
        BecomeFreeAt(local);
        return 1;
    }
    // The base may belong to another corps; then the nearest facility of this corps is looked for
    // instead.
    if (target && !target->BelongsToCorps(corps))
        target = nullptr;
    if (!target)
        target = corps->GetNearestCorpsFacility(square, nullptr);
    if (!target) {
        BecomeFreeAt(local);
        return 1;
    }
    CUnitData* record = FindFreeUnitSlot();
    if (!record) {
        // No unit can carry him: he joins the facility at once.
        RemoveFromUnit();
        target->AddPersonHere(this, false);
        return 1;
    }
    // FormWithPerson takes him out of his present unit itself, so a serving person needs no
    // removal before this. The unit carries no troops.
    record->FormWithPerson(corps, target, this, square, 0);
    m_tacticCooldown = 0;
    record->SetBase(target);
    record->MarchTo(target, false);
    return 1;
}

// Ends the person and settles what hung on him: his force or corps, the unit he led and his items.
// Everything that depends on his old status is read before SetStatus and used after it.
void CPersonData::Die(bool removeFirst, bool report, bool quick)
{
    // A dead person stands in no list: he leaves his even when the caller
    // meant to take him out itself.
    (void)removeFirst;
    RemoveFromUnit();
    // Status, flags and service are copied now because the dead status set below would change the
    // answers.
    const int status = m_status;
    const bool ruler = status == kPersonRuler || IsCapturedRuler();
    const DWORD flags = m_flags;
    const bool serving = IsServing();
    CUnitData* unit = GetUnitData();
    if (report) {
        DisplayText text;
        // The ruler test comes first, so a ruler who dies in captivity gets the ruler's text and
        // not the captive's.
        if (ruler)
            text = DisplayText(7192, {this});
        else if (status == kPersonCaptive)
            text = DisplayText(7415, {this, unit ? unit->GetForce() : nullptr});
        else if (serving) {
            CForceData* corps = GetCorps();
            text = DisplayText(7193, {this, corps ? corps->GetLeader() : nullptr, GetForce(), corps});
        } else
            text = DisplayText(7416, {this, unit ? unit->GetBase() : nullptr});
        ShowFaceNarration(m_faceNumber, text, quick ? 4 : 170, 27);
    }
    // Force, corps, coalition roles and captor must be fetched while he still has his old status;
    // the steps after SetStatus work from these copies.
    CForceData* force = GetForce();
    CForceData* corps = GetCorps();
    const bool coalitionTarget = IsRulerOfCoalitionTarget();
    const bool coalitionLeader = IsRulerOfCoalitionLeader();
    CForceData* captor = status == kPersonCaptive && unit ? unit->GetForce() : nullptr;
    SetStatus(kPersonDead, nullptr);
    bool destroyed = false;
    if (ruler && IsGameObjectValid(force)) {
        if (coalitionTarget || coalitionLeader)
            CheckCoalitionEnd(force);
        // A force left with neither cities nor officers is destroyed, and the flag keeps the item
        // step below from asking it for a ruler. Otherwise a successor is chosen, who also takes
        // over the player's chronicle slot.
        if (force->HasNoCitiesOrOfficers()) {
            force->DestroyForce(nullptr, nullptr);
            destroyed = true;
        } else {
            CPersonData* successor = force->ChooseSuccessor();
            if (successor && force->IsPlayerForce())
                ReplaceChronicleSlotOwner(this, successor);
        }
    } else if (status == kPersonCommander && IsGameObjectValid(corps)) {
        if (corps->IsCorpsSpent())
            corps->CheckSurvival(false, nullptr, nullptr);
        else
            corps->ReplaceMissingLeader();
    }
    const bool ledUnit = (flags & kFlagUnitLeader) != 0;
    if (unit && (ledUnit || (serving && ruler) || status == kPersonCommander)) {
        // An empty unit on a field order goes through CheckDestroyed, which does not spare a unit
        // without members. Other empty units are disbanded here, while an empty garrison stays, as
        // it belongs to its facility. A unit that still has members only picks a new leader.
        if (!unit->HasMembers()) {
            if (unit->IsOnFieldOrder())
                unit->CheckDestroyed(false, nullptr, nullptr, false);
            else if (!unit->IsGarrison() && IsGameObjectValid(unit)) {
                unit->RemoveFromCorps();
                unit->ReleaseCaptives(nullptr, nullptr);
                unit->Disband();
            }
        } else
            unit->ChooseLeader(true);
    }
    // His items go to the heir: a captive's to the ruler holding him, anyone
    // else's to his force's ruler as it stands now (a dead ruler's successor).
    CPersonData* heir = nullptr;
    if (status == kPersonCaptive)
        heir = IsGameObjectValid(captor) ? captor->GetRuler() : nullptr;
    else if (!destroyed && IsGameObjectValid(force))
        heir = force->GetRuler();
    // Items are dropped when there is no living heir, for instance when his force was destroyed
    // just above or a captive's holder has no ruler.
    if (IsGameObjectValid(heir) && heir != this && heir->GetStatus() != kPersonDead)
        heir->TakeItems(this);
    else
        DropItems();
    BroadcastToOtherMapObjects(-1, this, 0);
}

// The value p is squared for the roll, so 3 gives 9 and 7 gives 49. Unit leaders, members of a
// marked force, persons at or above the exempt ability and games without the option are left out
// before the roll.
void CPersonData::TryDieInTactic(int p)
{
    CForceData* force = GetForce();
    if (TestFlags(kFlagUnitLeader) || (IsGameObjectValid(force) && force->IsForceMarked())
        || GetHighestBaseAbility() >= HardDeathExemptAbility() || !(GetGameProgress().GetVXOptions() & kOfficersMayDie))
        return;
    if (!kakuritsu(p * p) || IsQuietGameMode())
        return;
    // The map log needs a place on the map, so it is written only if he has a unit; the chronicle
    // and the narration do not depend on one.
    if (GetUnitData())
        GetDisplayRequests().AddMapLog(DisplayText(10142, {this}), 1, GetSquare(), force);
    AddChronicleEntryIfPlayer(
        88, force, force, IsGameObjectValid(force) ? GetPersonIndexOf(force->GetRuler()) : -1, GetIndex());
    GetDisplayRequests().ShowNarration(DisplayText(10142, {this}), 169, 27);
    Die(true, true, true);
}

// Called by CheckDestroyed for each member of a beaten unit. Neither the option bit nor the game
// mode is tested here; CheckDestroyed tests the scenario kind before it calls.
void CPersonData::TryDieWithUnit()
{
    CForceData* force = GetForce();
    if (IsRuler() || (IsGameObjectValid(force) && force->IsForceMarked()) || TestFlags(kFlagUnitLeader)
        || GetHighestBaseAbility() >= HardDeathExemptAbility())
        return;
    const int row = GetFormationRow();
    // Row 1 lowers the chance by 15 and row 2 by 30. With war ability 40, row 1 gives 80 - 40 - 15
    // = 25; with war 20 and no row bonus, 60 is cut to 30.
    const int b = row == 1 ? 15 : (row == 2 ? 30 : 0);
    if (!kakuritsu(min(30, 80 - GetAbility(kAbilityWar) - b)))
        return;
    if (GetUnitData())
        GetDisplayRequests().AddMapLog(DisplayText(10143, {this}), 1, GetSquare(), force);
    AddChronicleEntryIfPlayer(
        89, force, force, IsGameObjectValid(force) ? GetPersonIndexOf(force->GetRuler()) : -1, GetIndex());
    GetDisplayRequests().ShowNarration(DisplayText(10143, {this}), 169, 27);
    Die(true, true, true);
}

// --- placement at game start ------------------------------------------------

void CPersonData::PlaceInCity(CCityData* city, int status)
{
    // Sets only the status and the unit pointer; he is not entered in any list of the garrison
    // here.
    SetStatus(status, nullptr);
    SetUnit(IsGameObjectValid(city) ? &city->GetGarrison() : nullptr);
}

// Gives a registered person a status and a unit pointer but no list entry;
// ResolveRegisteredPlacement enters him in a list from these. Answers 0, with nothing changed, for
// other persons, an invalid object or a status that cannot be placed.
int CPersonData::PlaceAt(CMapObjectData* object, int status)
{
    if (GetIndex() < kFirstRegistered || GetIndex() > kLastRegistered || !IsGameObjectValid(object))
        return 0;
    // Outside mode 1 a person who has not appeared becomes standby whatever was asked, and the
    // switch below turns that into hidden. A requested standby ends as hidden too.
    if (!HasAppeared() && GetCurrentGameMode() != 1)
        status = kPersonStandby;
    else if (status == kPersonStandby)
        status = kPersonHidden;
    else if (status > kPersonStandby)
        return 0;
    switch (status) {
    case kPersonRuler:
    case kPersonOfficer:
    case kPersonFree:
        break;
    case kPersonHidden:
    case kPersonStandby:
        status = kPersonHidden;
        break;
    default:
        return 0;
    }
    SetStatus(status, nullptr);
    m_unit = object->GetUnit();
    return 1;
}

// Puts a registered person into the garrison list that fits his status. Answers 0 when done, 1
// when his parent has no unit yet, and 3 when he is not eligible or no garrison was found, which
// in the latter case makes him dead.
int CPersonData::ResolveRegisteredPlacement(bool storyMode)
{
    if (GetIndex() < kFirstRegistered || GetIndex() > kLastRegistered || m_status == kPersonDead || !IsValid())
        return 3;
    CUnitData* unit = GetUnitData();
    if (!unit) {
        // In story mode these two persons have fixed homes: 664 goes to city 17 and 665 to city
        // 28, both as officers.
        if (storyMode && (m_personNumber == 664 || m_personNumber == 665)) {
            CCityData* city = GetCityByIndex(m_personNumber == 664 ? 17 : 28);
            unit = city ? &city->GetGarrison() : nullptr;
            SetStatus(kPersonOfficer, nullptr);
        } else if (CPersonData* parent = GetParent(); IsGameObjectValid(parent) && parent->GetStatus() != kPersonDead) {
            unit = parent->GetUnitData();
            // Leaves him untouched, so the call can be repeated once the parent has a unit.
            if (!unit)
                return 1;
        } else if (CChiikiBuildingData* place = PickRandomFacility())
            unit = &place->GetGarrison();
    }
    // Only garrisons take persons here, so a moving unit is replaced by the garrison of its base.
    if (unit && !unit->IsGarrison())
        unit = unit->GetBase() ? &unit->GetBase()->GetGarrison() : nullptr;
    if (!unit || !unit->IsGarrison()) {
        RemoveFromUnit();
        SetStatus(kPersonDead, nullptr);
        return 3;
    }
    CChiikiBuildingData* base = unit->GetBase();
    // A facility without an owner has no force to serve, so an officer or ruler placed there
    // becomes free.
    if (IsServing() && base && base->IsUnowned())
        SetStatus(kPersonFree, nullptr);
    if (m_status == kPersonStandby && HasAppeared())
        SetStatus(kPersonHidden, nullptr);
    // Clears any list entry he already has, so that the additions below cannot enter him twice.
    RemoveFromUnit();
    switch (m_status) {
    case kPersonOfficer: {
        m_unit = unit;
        unit->AddMember(this, false);
        CForceData* force = unit->GetForce();
        // Half the compatibility distance to the ruler comes off: a distance of 30 gives 95 - 15 =
        // 80, plus the small random part.
        if (IsGameObjectValid(force))
            SetLoyaltyTo(rnd(5) + 95 - GetCompatibilityDistance(force->GetRuler()) / 2, force);
        break;
    }
    case kPersonRuler:
        m_unit = unit;
        unit->AddMember(this, false);
        break;
    case kPersonFree:
        unit->AddFreePerson(this);
        break;
    case kPersonHidden:
        unit->AddHiddenPerson(this);
        break;
    case kPersonStandby:
        m_unit = unit;
        break;
    default:
        SetStatus(kPersonDead, nullptr);
        break;
    }
    return 0;
}

// Clears the force of a registered ruler, empties his city's garrison and puts him back on standby
// with no unit. Other persons, and a ruler without a valid force, are left alone.
void CPersonData::RemoveRegisteredRuler()
{
    if (GetIndex() < kFirstRegistered || GetIndex() > kLastRegistered || m_status != kPersonRuler)
        return;
    CForceData* force = GetForce();
    if (!IsGameObjectValid(force))
        return;
    // Fetched before the force is cleared, because the garrison is still needed afterwards.
    CCityData* city = GetCity();
    force->Clear();
    if (city) {
        city->GetGarrison().SetCorps(nullptr);
        city->GetGarrison().ClearMembers();
    }
    SetStatus(kPersonStandby, nullptr);
    m_unit = nullptr;
}
