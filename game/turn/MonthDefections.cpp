// The month task's defections: a garrison whose region is cut off by enemy
// cities, and a unit that stands beside two enemy units with none of its own
// force near, may go over to the enemy; an empty garrison in a region owned
// by another force passes to that owner without a roll.
#include <cstdlib>
#include <vector>

#include "game/app/GameAccessors.h"
#include "game/turn/MonthTask.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/TypedLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kDefectionDays = 30;
constexpr int kSteadfast = 15; // fidelity (or a ruler's ambition) that never defects
constexpr int kRulerLoyalty = 255;
// The least divisor for the strength ratio, so that a tiny or empty side neither divides by zero
// nor yields a huge score.
constexpr int kMinWeight = 1000;
constexpr int kEnclosingDistance = 1;
constexpr int kOwnSideDistance = 10;
constexpr int kNearBox = 2;
constexpr int kDefectionPicture = 26;

// Gives null both for an id without a map object and for an object whose GetUnit answers no
// CUnitData. Callers still test validity.
CUnitData* UnitAtId(int id)
{
    CMapObjectData* object = GetMapObjectById(id);
    return object ? DynamicDowncast<CUnitData>(object->GetUnit()) : nullptr;
}

bool IsRegionCounted(const CUnitData& unit)
{
    return !unit.TestFlags(CUnitData::kFlagAgent);
}

// The city of the region the unit stands in.
CCityData* RegionCityOf(CUnitData& unit)
{
    CSquareData* square = unit.GetSquare();
    return square ? square->GetRegionCity() : nullptr;
}

// The city of the facility the unit is at.
CCityData* LocalCityOf(const CUnitData& unit)
{
    // Goes by the facility, while RegionCityOf goes by the square. RegionUnits uses this one, so a
    // unit at no facility counts in no region.
    CChiikiBuildingData* local = unit.GetLocalChiikiBuilding();
    if (!local)
        return nullptr;
    if (CCityData* city = AsCity(local))
        return city;
    return local->GetOwningCity();
}

// The units of the region of the city, that count there.
std::vector<CUnitData*> RegionUnits(const CCityData* city)
{
    std::vector<CUnitData*> units;
    for (int id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CUnitData* unit = UnitAtId(id);
        if (IsGameObjectValid(unit) && IsRegionCounted(*unit) && LocalCityOf(*unit) == city)
            units.push_back(unit);
    }
    return units;
}

// Another unit of the force, anywhere, that counts.
bool HasOtherUnit(const CForceData* force, const CUnitData* self)
{
    for (int id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CUnitData* unit = UnitAtId(id);
        if (unit != self && IsGameObjectValid(unit) && IsRegionCounted(*unit) && unit->GetForce() == force)
            return true;
    }
    return false;
}

// The force with the highest prestige, the first of equals.
CForceData* MostPrestigious(const CForceList& forces)
{
    CForceData* best = nullptr;
    for (CGameDataList::Position pos = forces.GetHeadPosition(); pos;) {
        CForceData* force = DowncastGameObject<CForceData>(CGameDataList::GetNext(pos));
        if (force && (!best || force->GetPrestige() > best->GetPrestige()))
            best = force;
    }
    return best;
}

// The person whose mind decides a defection: the ruler in person (who never
// gives up a player's force, nor while his force has other units), or the
// commander.
struct Decider {
    int x = 0; // fidelity, or the ruler's ambition
    int own = 0; // loyalty toward his force
    int target = 0; // loyalty toward the target
};

// Fills decider and answers whether a defection is possible at all; the fields are to be used only
// when it is. In both cases an x of 15 or more refuses outright.
bool FindDecider(bool rulerCase, CPersonData* ruler, CPersonData* commander, CForceData* force, CForceData* target,
    const CUnitData* unit, Decider& decider)
{
    // The ruler's own loyalty counts as 255 and his loyalty to the target as 0, so the score
    // starts at -127 and only a large lead in prestige or strength can lift it above zero.
    if (rulerCase) {
        decider.x = ruler->GetAmbition();
        decider.own = kRulerLoyalty;
        decider.target = 0;
        return !force->IsPlayerForce() && decider.x < kSteadfast && !HasOtherUnit(force, unit);
    }
    if (!IsGameObjectValid(commander))
        return false;
    decider.own = commander->GetLoyalty();
    decider.target = commander->GetLoyaltyTo(target);
    decider.x = commander->GetRighteousness();
    return decider.x < kSteadfast;
}

// The factor (19 - x) / 5 is 3 for x from 0 to 4, 2 for 5 to 9 and 1 for 10 to 14, so a low x
// makes prestige count more. Example: 500 more prestige at x 3 gives 30, loyalty 60 against 80
// gives -10, and 12000 troops against 3000 give 4: a chance of 24.
int DefectionScore(const CForceData* force, const CForceData* target, const Decider& decider, int weight, int base)
{
    return (target->GetPrestige() - force->GetPrestige()) * ((19 - decider.x) / 5) / 50
        + (decider.target - decider.own) / 2 + weight / max(kMinWeight, base);
}

int StateTitleOf(const CForceData* force)
{
    return IsGameObjectValid(force) ? force->GetStateTitleIndex() : -1;
}

} // namespace

// Call it before the transfer: it reads the losing force's ruler and title, which may be gone once
// DefectUnit has reviewed the old corps. An invalid party, or a losing force without a valid
// ruler, leaves nothing recorded.
void RecordPlaceTransfer(CForceData* from, CForceData* to, CChiikiBuildingData* place)
{
    if (!IsGameObjectValid(from) || !IsGameObjectValid(to) || !IsGameObjectValid(place)
        || !IsGameObjectValid(from->GetRuler()))
        return;
    const bool city = place->IsCity();
    const int ruler = GetPersonIndexOf(from->GetRuler());
    // Cities take the codes 5 and 6, other places 7 and 8; the first entry is made for the
    // receiver, the second, only when a player loses the place, for the loser.
    AddChronicleEntryIfPlayer(city ? 5 : 7, to, to, ruler, place->GetId(), StateTitleOf(from), StateTitleOf(to));
    if (from->IsPlayerForce())
        AddChronicleEntryIfPlayer(city ? 6 : 8, to, from, ruler, place->GetId(), StateTitleOf(from), StateTitleOf(to));
}

// Takes one snapshot of the placed units, then tests unit after unit: garrisons outside city
// facilities first for being cut off, and whoever is not done by that for being surrounded.
void CMonthTask::CheckUnitDefections()
{
    if (IsScriptedPlayMode() || GetDaysPlayed() < kDefectionDays)
        return;
    // The units on the map; no unit moves while the defections are tested.
    std::vector<PlacedUnit> placed;
    for (int id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CUnitData* unit = UnitAtId(id);
        if (IsGameObjectValid(unit) && IsGameObjectValid(unit->GetSquare()))
            placed.push_back({unit, unit->GetSquare()->GetPosition()});
    }
    for (int id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CUnitData* unit = UnitAtId(id);
        if (!IsGameObjectValid(unit) || !unit->TestFlags(CUnitData::kFlagGarrison | CUnitData::kFlagOnField))
            continue;
        CChiikiBuildingData* base = unit->GetBase();
        // From here on a garrison has a base; the test below and TryCutOffGarrison use it
        // unchecked.
        if (unit->IsGarrison() && (!base || base->IsVacant() || base->IsUnderConstruction()))
            continue;
        CForceData* force = unit->GetForce();
        if (!IsGameObjectValid(force) || force->IsForceMarked())
            continue;
        if (unit->IsGarrison() && !unit->TestFlags(CUnitData::kFlagOnField) && !base->IsCityFacility()) {
            // False means the garrison held out against the first test and is given the second.
            if (TryCutOffGarrison(unit, force))
                continue;
        }
        TrySurroundedUnit(unit, force, placed);
    }
}

// The cut-off garrison: true when the unit is done, false when it goes on
// to the test of a surrounded unit.
bool CMonthTask::TryCutOffGarrison(CUnitData* unit, CForceData* force)
{
    CChiikiBuildingData* base = unit->GetBase();
    CPersonData* commander = base->GetLeader();
    CCityData* region = RegionCityOf(*unit);
    if (!IsGameObjectValid(region))
        return true;

    // An empty garrison passes to the region's owner.
    if (!IsGameObjectValid(commander) && !unit->HasMembers()) {
        // The owner is the corps that holds the region's city, hence the comparison by main force:
        // a place does not pass this way within one force.
        CForceData* owner = region->GetCorps();
        if (base->GetTroops() > 0 || base->GetFacilityType() == kFacilityCity || !IsGameObjectValid(owner)
            || owner->IsForceMarked() || owner->IsSameMainForce(force))
            return true;
        bool ownUnitThere = false;
        // One other counted unit of the force at a facility of the region is enough to keep the
        // empty place.
        for (CUnitData* other : RegionUnits(region))
            ownUnitThere = ownUnitThere || (other != unit && other->GetForce() == force);
        if (!ownUnitThere) {
            RecordPlaceTransfer(force, owner, base);
            DefectUnit(unit, owner);
        }
        return true;
    }
    // Not cut off while one city around the region is not the enemy's.
    CCityList around;
    // One city around that is not hostile ends the whole test with true, so such a garrison is not
    // tested for being surrounded either.
    region->GetAroundCities(around);
    for (CGameDataList::Position pos = around.GetHeadPosition(); pos;) {
        CCityData* city = DowncastGameObject<CCityData>(CGameDataList::GetNext(pos));
        if (city && !force->IsHostileFacility(city))
            return true;
    }
    // The enemies holding facilities of the region; the most prestigious
    // is the one the garrison may go over to.
    CChiikiBuildingList facilities;
    region->GetFacilities(facilities);
    CForceList enemies;
    for (CGameDataList::Position pos = facilities.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos));
        CForceData* owner = facility ? facility->GetForce() : nullptr;
        if (IsGameObjectValid(owner) && force->IsHostileTo(owner) && !enemies.Contains(owner))
            enemies.Add(owner);
    }
    CForceData* target = MostPrestigious(enemies);
    // When the most prestigious enemy is marked, the next one is not tried.
    if (!target || target->IsForceMarked())
        return true;

    Decider decider;
    // With neither ruler nor commander nobody can decide and the unit is done; a ruler or
    // commander who refuses still goes on to the second test.
    if (!FindDecider(base->IsRulerHere(), force->GetRuler(), commander, force, target, unit, decider))
        return !base->IsRulerHere() && !IsGameObjectValid(commander);
    // The recruit pool counts for whichever of the two sides owns the region, on top of troops and
    // wounded. With 3000 recruits and 9000 men the enemy has 12000; against 2000 that adds 6 to
    // the score.
    int own = region->IsOwnedByForce(force) ? region->GetRecruitPool() : 0;
    int enemy = region->IsOwnedByForce(target) ? region->GetRecruitPool() : 0;
    for (CUnitData* other : RegionUnits(region)) {
        const int strength = other->GetTroops() + other->GetWounded();
        if (other->GetForce() == force)
            own += strength;
        else if (other->GetForce() == target)
            enemy += strength;
    }
    if (!kakuritsu(DefectionScore(force, target, decider, enemy, own)))
        return false;
    RecordPlaceTransfer(force, target, base);
    DefectUnit(unit, target);
    return true;
}

// Needs two hostile units at a distance of 0 to 1, no reachable unit of its own force within 10,
// and a decider who is willing; only then is the roll made.
void CMonthTask::TrySurroundedUnit(CUnitData* unit, CForceData* force, const std::vector<PlacedUnit>& placed)
{
    CSquareData* square = unit->GetSquare();
    if (!IsGameObjectValid(square))
        return;
    // The enclosing units stand on a square next to the unit: without two
    // hostile units near it, the units in reach need not be sought. (The
    // box is wider than the distance, which decides below.)
    const POINT at = square->GetPosition();
    int hostileNear = 0;
    for (const PlacedUnit& other : placed) {
        // A defection earlier in the same pass can end a unit or change its force, so validity,
        // troops and hostility are read afresh; just the position comes from the snapshot.
        if (other.unit == unit || std::abs(other.square.x - at.x) > kNearBox
            || std::abs(other.square.y - at.y) > kNearBox || !IsGameObjectValid(other.unit)
            || other.unit->GetTroops() <= 0)
            continue;
        if (force->IsHostileTo(other.unit->GetForce()))
            ++hostileNear;
    }
    if (hostileNear < 2)
        return;
    CUnitList inReach;
    inReach.FillUnitsInReach(unit);
    CUnitList near;
    CListRefTest enclosing(square, 0, kEnclosingDistance);
    near.FilterFromWithArgs(inReach, &CUnitList::IsSquareDistanceBetween, &enclosing);
    CUnitList enemyUnits;
    CForceList enemies;
    for (CGameDataList::Position pos = near.GetHeadPosition(); pos;) {
        CUnitData* other = DowncastGameObject<CUnitData>(CGameDataList::GetNext(pos));
        CForceData* owner = other ? other->GetForce() : nullptr;
        if (!IsGameObjectValid(owner) || !force->IsHostileTo(owner))
            continue;
        enemyUnits.Add(other);
        // The two enemy units may belong to different forces: the count below is of units, while
        // the target is chosen among their owners.
        if (!enemies.Contains(owner))
            enemies.Add(owner);
    }
    if (enemyUnits.GetCount() < 2)
        return;
    CForceData* target = MostPrestigious(enemies);
    if (!target || target->IsForceMarked())
        return;
    // A unit of its own force within ten squares keeps it.
    CListRefTest ownSide(square, 0, kOwnSideDistance);
    CUnitList closeBy;
    closeBy.FilterFromWithArgs(inReach, &CUnitList::IsSquareDistanceBetween, &ownSide);
    for (CGameDataList::Position pos = closeBy.GetHeadPosition(); pos;) {
        CUnitData* other = DowncastGameObject<CUnitData>(CGameDataList::GetNext(pos));
        if (other && other->GetForce() == force)
            return;
    }

    CPersonData* ruler = force->GetRuler();
    bool rulerCase;
    CPersonData* commander;
    // A garrison is led by whoever leads its place; for a field unit the ruler's case needs its
    // leader to be the force's ruler in person.
    if (unit->IsGarrison()) {
        CChiikiBuildingData* base = unit->GetBase();
        rulerCase = base->IsRulerHere();
        commander = base->GetLeader();
    } else {
        commander = unit->GetLeader();
        rulerCase = IsGameObjectValid(commander) && commander == ruler && commander->IsRuler();
    }
    Decider decider;
    if (!FindDecider(rulerCase, ruler, commander, force, target, unit, decider))
        return;
    // Only the target's units count here, without their wounded and without the other enemies:
    // 4000 and 5000 troops against 3000 add 3.
    int enemy = 0;
    for (CGameDataList::Position pos = enemyUnits.GetHeadPosition(); pos;) {
        CUnitData* other = DowncastGameObject<CUnitData>(CGameDataList::GetNext(pos));
        if (other && other->GetForce() == target)
            enemy += other->GetTroops();
    }
    if (!kakuritsu(DefectionScore(force, target, decider, enemy, unit->GetTroops())))
        return;
    RecordPlaceTransfer(force, target, unit->GetBase());
    DefectUnit(unit, target);
}

// Does the whole change of sides in a fixed order: announce, sort members into followers and
// stayers, seize supplies and free captives, transfer, enlist the followers, then review the old
// corps and tell the other map objects.
void CMonthTask::DefectUnit(CUnitData* unit, CForceData* target)
{
    if (!IsGameObjectValid(unit) || !IsGameObjectValid(target) || target->IsForceMarked())
        return;
    const bool garrison = unit->IsGarrison();
    CChiikiBuildingData* base = unit->GetBase();
    CMapObjectData* announced = garrison && base ? static_cast<CMapObjectData*>(base) : unit;
    TurnMapTo(announced);
    // Owner, leader and members are taken down now, since the transfer and the departures below
    // change them in the unit.
    CForceData* force = unit->GetForce();
    CForceData* corps = unit->GetCorps();
    CPersonData* leader = unit->GetLeader();
    CChiikiBuildingData* local = unit->GetLocalChiikiBuilding();
    CPersonList members;
    members.CopyFrom(unit->GetMemberList());
    // Without a leader the first member speaks for the unit; with no members either, leader stays
    // null and the unit passes with nobody going over.
    if (!IsGameObjectValid(leader))
        leader = DowncastGameObject<CPersonData>(members.GetHead());
    IDisplayRequests& display = GetDisplayRequests();
    const bool concernsPlayer = (IsGameObjectValid(force) && force->IsPlayerForce()) || target->IsPlayerForce();

    CPersonList defectors;
    if (leader) {
        const bool rulerLeads = leader->IsRuler();
        if (concernsPlayer)
            display.ShowOfficerMessage(DisplayText(6127, {leader, target}), leader, 170, 0, 1);
        // A ruler going over is always narrated, other defections just when a player's force loses
        // or gains by them.
        if (rulerLeads || concernsPlayer) {
            if (garrison)
                ShowListedPictureNarration(kDefectionPicture, DisplayText(6136, {leader, target}), 12, 27);
            else
                display.ShowNarration(DisplayText(6175, {leader, target}), 6, 27);
        }
        defectors.Add(leader);
        for (CGameDataList::Position pos = members.GetHeadPosition(); pos;) {
            CPersonData* member = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
            if (!member || member == leader)
                continue;
            // Under a ruler, loyalty is the chance to follow him; otherwise it is the member's
            // chance to defect to the target. The leader himself makes no roll. Those who fail
            // leave before the transfer: as free persons when the ruler has gone over, else back
            // to their force.
            const int chance = rulerLeads ? member->GetLoyalty() : member->GetDefectionChance(target);
            if (kakuritsu(chance)) {
                if (concernsPlayer)
                    display.ShowNarration(DisplayText(6176, {member, target}), 6, 27);
                defectors.Add(member);
            } else if (rulerLeads)
                member->BecomeFree(nullptr, true);
            else
                member->ReturnToForce(nullptr);
        }
    } else if (concernsPlayer)
        ShowListedPictureNarration(kDefectionPicture, DisplayText(6177, {local, target}), 12, 27);

    if (IsGameObjectValid(force)) {
        CGameData* place = garrison && base ? static_cast<CGameData*>(base->GetSquare()) : unit->GetSquare();
        // Must come before the transfer, while the unit still belongs to the old force.
        SeizeSupplies(unit, target, true, place);
        unit->ReleaseCaptives(nullptr, nullptr);
    }
    if (garrison && base) {
        base->TransferToCorps(target, true);
        CChiikiBuildingList places;
        places.Add(local);
        CancelCorpsTasksOnPlaces(places, true);
    } else
        unit->TransferToCorps(target, true, nullptr);
    for (CGameDataList::Position pos = defectors.GetHeadPosition(); pos;) {
        CPersonData* defector = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!defector)
            continue;
        // Distance 0 gives 100, 50 gives 75, and 75 gives 63 (-25 / 2 is -12).
        defector->SetLoyaltyTo(
            minmax((50 - defector->GetCompatibilityDistance(target->GetRuler())) / 2 + 75, 0, 255), target);
        defector->EnlistInUnit(defector->GetUnitData(), true, force);
    }
    if (IsGameObjectValid(corps)) {
        // The corps noted at the start is reviewed, as the unit now has a new one. Rulers and the
        // unit's leader are chosen after that, when its fate is known.
        corps->CheckSurvival(false, nullptr, nullptr);
        UpdateAllForceRulers();
        unit->ChooseLeader(true);
        RehomeStrayUnits();
    }
    BroadcastToOtherMapObjects(-1, announced, 0);
    if (leader) {
        // Puts the leader at the head, so he is the first person announced; members who stayed
        // behind are announced too.
        members.Remove(leader);
        members.AddHead(leader);
    }
    for (CGameDataList::Position pos = members.GetHeadPosition(); pos;)
        BroadcastToOtherMapObjects(-1, CGameDataList::GetNext(pos), 0);
    if (garrison && IsGameObjectValid(base)) {
        base->RefreshMapPictures();
        EndLinksInvolving(base->GetTypedId(), 7393);
    }
}
