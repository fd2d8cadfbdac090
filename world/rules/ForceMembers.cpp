// Which records of the world belong to a force or to one of its corps:
// cities, units, persons, facilities, and the sums over them.
#include <cstdint>

#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {
// Empties the list and fills it with the valid records of 0..count-1 that
// pass the test and the caller's predicate.
template <class Get, class Test>
int Collect(CGameDataList& list, int count, Get get, Test test, ListPredicate predicate, CListBlock* block)
{
    // Emptied before the walk, so the returned count covers only this call's matches and whatever
    // the caller had in the list is gone.
    list.RemoveAll();
    for (int i = 0; i < count; ++i) {
        auto* record = get(i);
        // Validity comes first because the test takes the record by reference: a null or invalid
        // slot must be dropped before it is dereferenced.
        if (!IsGameObjectValid(record) || !test(*record))
            continue;
        // The caller's predicate runs last, on records that already passed the membership test. A
        // null predicate accepts them all, and the block is only handed through to it.
        if (predicate && !TestListPredicate(predicate, block, record))
            continue;
        list.Add(record);
    }
    return list.GetCount();
}

// Whether a valid record of 0..count-1 passes the test; stops at the first.
template <class Get, class Test> bool AnyOf(int count, Get get, Test test)
{
    // Nothing is stored, so an existence check costs no list and ends at the first match. A count
    // of zero gives false.
    for (int i = 0; i < count; ++i) {
        auto* record = get(i);
        if (IsGameObjectValid(record) && test(*record))
            return true;
    }
    return false;
}

// The tests of the membership lists, shared by the fills and the
// existence checks.
auto CityOfForce(const CForceData* force)
{
    return [force](CCityData& city) { return city.IsOwnedByForce(force); };
}
auto OfficerOfForce(const CForceData* force)
{
    // Stricter than the test in GetPersons: a person of the force who is not serving is listed
    // there but is no officer here.
    return [force](CPersonData& person) { return person.IsServing() && person.IsInSameForceAs(force); };
}
auto CityOfCorps(const CForceData* corps)
{
    // Compares the corps pointer itself, so a city held by another corps of the same force does
    // not match.
    return [corps](CCityData& city) { return city.GetCorps() == corps; };
}
auto OfficerOfCorps(const CForceData* corps)
{
    return [corps](CPersonData& person) { return person.IsServing() && person.IsOfCorps(corps); };
}

// The person and unit tables are arrays that live for the whole run: the
// membership walks read their slots by address rather than looking each one
// up (a call with its own range test per slot).
auto PersonAt()
{
    // The base address is read once, when the lambda is made; slot i is then plain pointer
    // arithmetic. This needs the records to lie side by side and i to stay within
    // 0..kPersonCount-1, which the loops of Collect and AnyOf ensure.
    return [persons = GetPersonByIndex(0)](int i) { return persons + i; };
}
auto UnitAt()
{
    // Same scheme as PersonAt: the index must stay below kUnitCount, as nothing here checks it.
    return [units = GetUnitByIndex(0)](int i) { return units + i; };
}

// Turns the 0-based loop index into a map id, so index 0 is the first city id. The lookup may
// yield no record; the validity check in Collect and AnyOf drops that slot.
CChiikiBuildingData* FacilityAt(int i)
{
    return GetRegionalBuildingByMapId(kMapObjectFirstCity + i);
}

// Covers the ids from the first city up to, but not including, the first unit. City ids are part
// of the range, so lists that must not hold city facilities have to filter them out by test.
constexpr int kFacilityIds = kMapObjectFirstUnit - kMapObjectFirstCity;

// A facility counts as working when it is occupied, finished and not a city facility. All three
// must hold, so a building site fails even though it already has an owner.
bool IsWorking(const CChiikiBuildingData& facility)
{
    return !facility.IsVacant() && !facility.IsUnderConstruction() && !facility.IsCityFacility();
}

// The corps a facility answers when it is neither vacant nor a city
// facility is its garrison's: compared first, it rules out the facilities
// of other corps with one read.
bool GarrisonIsOfCorps(const CChiikiBuildingData& facility, const CForceData* corps)
{
    // Enough only together with the vacancy and city facility tests, which both callers make right
    // after it.
    return facility.GetGarrison().GetCorps() == corps;
}

// Caps the 64-bit sum at the largest int instead of letting the conversion wrap: 3,000,000,000
// comes back as 2,147,483,647.
int ClampSum(std::int64_t sum)
{
    return sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
}
} // namespace

int CForceData::GetCities(CCityList& list, ListPredicate predicate, CListBlock* block) const
{
    return Collect(list, kCityCount, GetCityByIndex, CityOfForce(this), predicate, block);
}

int CForceData::GetUnits(CUnitList& list, ListPredicate predicate, CListBlock* block) const
{
    // Units are compared with the main force, so a call on a corps record lists the units of the
    // whole force. GetCorpsUnits is the one that stays within the corps.
    const CForceData* main = GetMainForce();
    return Collect(
        list, kUnitCount, UnitAt(), [main](CUnitData& unit) { return unit.GetForce() == main; }, predicate,
        block);
}

int CForceData::GetPersons(CPersonList& list, ListPredicate predicate, CListBlock* block) const
{
    // No IsServing here, unlike CollectOfficers: everyone who counts as in the same force is
    // listed, whatever his standing.
    return Collect(
        list, kPersonCount, PersonAt(), [this](CPersonData& person) { return person.IsInSameForceAs(this); },
        predicate, block);
}

int CForceData::CollectOfficers(CPersonList& list, ListPredicate predicate, CListBlock* block) const
{
    return Collect(list, kPersonCount, PersonAt(), OfficerOfForce(this), predicate, block);
}

bool CForceData::HasAnyCity() const
{
    return AnyOf(kCityCount, GetCityByIndex, CityOfForce(this));
}

bool CForceData::HasAnyOfficer() const
{
    return AnyOf(kPersonCount, PersonAt(), OfficerOfForce(this));
}

int CForceData::GetFacilities(CChiikiBuildingList& list, ListPredicate predicate, CListBlock* block) const
{
    return Collect(
        list, kFacilityIds, FacilityAt,
        [this](CChiikiBuildingData& facility) { return IsWorking(facility) && facility.IsOwnedByForce(this); },
        predicate, block);
}

int CForceData::GetAllOwnedFacilities(CChiikiBuildingList& list) const
{
    // Ownership alone decides, so vacancy and building sites are not filtered as they are in
    // GetFacilities.
    return Collect(
        list, kFacilityIds, FacilityAt, [this](CChiikiBuildingData& facility) { return facility.IsOwnedByForce(this); },
        nullptr, nullptr);
}

int CForceData::GetCorpsCities(CCityList& list, ListPredicate predicate, CListBlock* block) const
{
    return Collect(list, kCityCount, GetCityByIndex, CityOfCorps(this), predicate, block);
}

int CForceData::GetCorpsUnits(CUnitList& list, ListPredicate predicate, CListBlock* block) const
{
    return Collect(
        list, kUnitCount, UnitAt(), [this](CUnitData& unit) { return unit.GetCorps() == this; }, predicate,
        block);
}

int CForceData::GetCorpsPersons(CPersonList& list, ListPredicate predicate, CListBlock* block) const
{
    return Collect(
        list, kPersonCount, PersonAt(), [this](CPersonData& person) { return person.IsOfCorps(this); }, predicate,
        block);
}

int CForceData::GetCorpsOfficers(CPersonList& list, ListPredicate predicate, CListBlock* block) const
{
    return Collect(list, kPersonCount, PersonAt(), OfficerOfCorps(this), predicate, block);
}

bool CForceData::HasAnyCorpsCity() const
{
    return AnyOf(kCityCount, GetCityByIndex, CityOfCorps(this));
}

bool CForceData::HasAnyCorpsOfficer() const
{
    return AnyOf(kPersonCount, PersonAt(), OfficerOfCorps(this));
}

int CForceData::GetCorpsFacilities(CChiikiBuildingList& list, ListPredicate predicate, CListBlock* block) const
{
    // The cheap garrison comparison stands first, and the state tests run only for facilities that
    // pass it.
    return Collect(
        list, kFacilityIds, FacilityAt,
        [this](CChiikiBuildingData& facility) { return GarrisonIsOfCorps(facility, this) && IsWorking(facility); },
        predicate, block);
}

int CForceData::GetCorpsFacilitiesWithSites(CChiikiBuildingList& list) const
{
    return Collect(
        list, kFacilityIds, FacilityAt,
        [this](CChiikiBuildingData& facility) {
            // IsUnderConstruction is left out on purpose of the list: sites still being built are
            // kept, while vacant places and city facilities are dropped as in GetCorpsFacilities.
            return GarrisonIsOfCorps(facility, this) && !facility.IsVacant() && !facility.IsCityFacility();
        },
        nullptr, nullptr);
}

int CForceData::GetAllCorpsFacilities(CChiikiBuildingList& list) const
{
    // Asks the facility for its corps rather than its garrison, and adds no state test, so
    // whatever answers this corps is listed.
    return Collect(
        list, kFacilityIds, FacilityAt, [this](CChiikiBuildingData& facility) { return facility.GetCorps() == this; },
        nullptr, nullptr);
}

// Adds up everyone under this record: recruits, civilians, troops and wounded of its cities, then
// troops and wounded of its buildings and of its units in the field.
int CForceData::GetStrengthTotal() const
{
    // The sum is 64 bits wide and the first addend of each line is cast too, so the additions
    // within a line are also done in 64 bits and cannot overflow an int.
    std::int64_t sum = 0;
    for (CGameDataList::Position pos = m_cities.GetHeadPosition(); pos;)
        if (CCityData* city = DowncastGameObject<CCityData>(CGameDataList::GetNext(pos)))
            sum += static_cast<std::int64_t>(city->GetRecruitPool()) + city->GetCivilianPopulation() + city->GetTroops()
                + city->GetWounded();
    // Starts at the first building id, not at the first city id as the facility lists do, because
    // the cities were already summed above and would count twice.
    for (int i = 0; i < kBuildingCount; ++i) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(kMapObjectFirstBuilding + i);
        if (facility && facility->GetCorps() == this)
            sum += static_cast<std::int64_t>(facility->GetTroops()) + facility->GetWounded();
    }
    for (CGameDataList::Position pos = m_units.GetHeadPosition(); pos;)
        if (CUnitData* unit = DowncastGameObject<CUnitData>(CGameDataList::GetNext(pos)))
            sum += static_cast<std::int64_t>(unit->GetTroops()) + unit->GetWounded();
    return ClampSum(sum);
}

CChiikiBuildingData* CForceData::GetRulerBase() const
{
    CPersonData* ruler = GetRuler();
    return IsGameObjectValid(ruler) ? ruler->GetBase() : nullptr;
}

CSquareData* CForceData::GetRulerSquare() const
{
    CChiikiBuildingData* base = GetRulerBase();
    return base ? base->GetSquare() : nullptr;
}

// One pass over the list keeps the closest facility so far. Null comes back for an invalid square,
// an empty list or when no entry has a usable distance.
CChiikiBuildingData* CForceData::GetNearestInList(CSquareData* square, const CGameDataList& list)
{
    if (!IsGameObjectValid(square))
        return nullptr;
    CChiikiBuildingData* best = nullptr;
    int bestDistance = 0;
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos));
        if (!facility)
            continue;
        const int distance = square->GetMapDistanceTo(facility->GetSquare());
        // Nothing can be nearer than the square itself, so the walk ends here.
        if (distance == 0)
            return facility;
        // A negative distance never becomes the best. The strict comparison lets the earlier entry
        // win a tie: with distances 5, 3 and 3 the second entry is returned.
        if (distance > 0 && (!best || distance < bestDistance)) {
            best = facility;
            bestDistance = distance;
        }
    }
    return best;
}

// With citiesOnly the search spans the cities of the whole main force; without it, only the
// working facilities of this corps, which leaves city facilities out.
CChiikiBuildingData* CForceData::GetNearestOwnFacility(CSquareData* square, CUnitData* unit, bool citiesOnly) const
{
    CChiikiBuildingList list;
    if (citiesOnly) {
        CCityList cities;
        GetMainForce()->GetCities(cities);
        list.AddFrom(cities);
    } else
        GetCorpsFacilities(list);
    // A garrison must not be sent to the place it already holds: left in the list, its own base
    // would win at distance 0 when the search starts there.
    if (IsGameObjectValid(unit) && unit->IsGarrison())
        list.Remove(unit->GetBase());
    return list.IsEmpty() ? nullptr : GetNearestInList(square, list);
}

// Gives the same result as GetNearestOwnFacility with citiesOnly false, including the removal of a
// garrison's own base.
CChiikiBuildingData* CForceData::GetNearestCorpsFacility(CSquareData* square, CUnitData* unit) const
{
    CChiikiBuildingList list;
    GetCorpsFacilities(list);
    if (IsGameObjectValid(unit) && unit->IsGarrison())
        list.Remove(unit->GetBase());
    return list.IsEmpty() ? nullptr : GetNearestInList(square, list);
}
