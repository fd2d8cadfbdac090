// Predicates, keys and queries of the regional-building, building and city
// lists.
#include "world/lists/TypedLists.h"

#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

using Facility = CChiikiBuildingData;

// Working means that the slot is filled and construction is over. Many of the predicates below
// start from this test, so a change here shifts them together.
bool IsWorkingFacility(const Facility& f)
{
    return !f.IsVacant() && !f.IsUnderConstruction();
}

} // namespace

// --- regional buildings --------------------------------------------------------

int CChiikiBuildingList::IsWorking(CListBlock* block)
{
    // The block carries both the record under test and the query's arguments. A null element fails
    // the test, as it does in the other predicates here.
    const Facility* f = GetListElement<Facility>(block);
    return f && IsWorkingFacility(*f);
}

int CChiikiBuildingList::IsOccupied(CListBlock* block)
{
    // A site under construction counts as occupied even if its slot still reads as vacant.
    const Facility* f = GetListElement<Facility>(block);
    return f && (!f->IsVacant() || f->IsUnderConstruction());
}

int CChiikiBuildingList::IsUnowned(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    return f && f->IsUnowned();
}

int CChiikiBuildingList::IsGarrisonFacility(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    return f && IsWorkingFacility(*f) && f->IsGarrisonFacility();
}

int CChiikiBuildingList::IsCitySideFacility(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    // The type must lie in the closed range between these two constants, so the result depends on
    // the order in which the facility types are numbered.
    return f && IsWorkingFacility(*f) && f->GetFacilityType() >= kFacilityPalisade
        && f->GetFacilityType() <= kFacilityNoKind;
}

int CChiikiBuildingList::IsFreeSlot(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    // Slots 45 and 184 are never offered as free, even when they are vacant.
    return f && f->IsVacant() && f->GetId() != 45 && f->GetId() != 184;
}

int CChiikiBuildingList::IsTroopsBetween(CListBlock* block)
{
    // The limits are read from the block, so the caller's test object has to carry them.
    Facility* f = GetListElement<Facility>(block);
    return f && IsWithinListBounds(block, f->GetTroops());
}

int CChiikiBuildingList::IsOwnedBy(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    return f && f->IsOwnedByForce(GetListReference<CForceData>(block));
}

int CChiikiBuildingList::IsWorkingOwnedBy(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    // City facilities are left out here, though IsOwnedBy lets them through.
    return f && IsWorkingFacility(*f) && !f->IsCityFacility() && f->IsOwnedByForce(GetListReference<CForceData>(block));
}

int CChiikiBuildingList::IsOfCorps(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    return f && f->BelongsToCorps(GetListReference<CForceData>(block));
}

int CChiikiBuildingList::IsWorkingOfCorps(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    return f && IsWorkingFacility(*f) && !f->IsCityFacility() && f->BelongsToCorps(GetListReference<CForceData>(block));
}

int CChiikiBuildingList::IsStandingOfCorps(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    // Only vacancy is tested, so a filled slot still under construction passes here but fails in
    // IsWorkingOfCorps.
    return f && !f->IsVacant() && !f->IsCityFacility() && f->BelongsToCorps(GetListReference<CForceData>(block));
}

int CChiikiBuildingList::IsWorkingNotOwnedBy(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    // Facilities without an owner pass as well; IsWorkingOfOtherForce is the variant that drops
    // them.
    return f && IsWorkingFacility(*f) && !f->IsOwnedByForce(GetListReference<CForceData>(block));
}

int CChiikiBuildingList::IsWorkingOfOtherForce(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    return f && IsWorkingFacility(*f) && !f->IsOwnedByForce(GetListReference<CForceData>(block)) && !f->IsUnowned();
}

int CChiikiBuildingList::IsOpenToForce(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    if (!f)
        return 0;
    const CForceData* force = GetListReference<CForceData>(block);
    // The force's own facility is open at once, whatever its state and whichever city it belongs
    // to.
    if (f->IsOwnedByForce(force))
        return 1;
    // A filled slot held by another valid force is closed. A vacant slot, or a filled one without
    // a valid force, goes on to be judged by its city.
    if (!f->IsVacant() && IsGameObjectValid(f->GetForce()))
        return 0;
    const CCityData* city = f->GetOwningCity();
    if (!city)
        return 0;
    // The city must be the force's own or have no valid force. A vacant slot in a rival's city is
    // therefore refused.
    return city->IsOwnedByForce(force) || !IsGameObjectValid(city->GetForce());
}

int CChiikiBuildingList::IsHostileGarrisonFacility(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    const CForceData* force = GetListReference<CForceData>(block);
    if (!f || !force || !IsWorkingFacility(*f) || !f->IsGarrisonFacilityObject())
        return 0;
    const CForceData* own = f->GetForce();
    // The reference force is asked about the facility's force only after that one has proved
    // valid, so a facility without a valid force is not hostile.
    return IsGameObjectValid(own) && force->IsHostileTo(own);
}

int CChiikiBuildingList::IsOfCity(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    // Records are compared by address, so the reference must be the stored city record itself, not
    // a copy of it.
    return f && f->GetOwningCity() == GetListReferenceRecord(block);
}

int CChiikiBuildingList::IsWorkingOfCity(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    return f && IsWorkingFacility(*f) && !f->IsCityFacility() && f->GetOwningCity() == GetListReferenceRecord(block);
}

int CChiikiBuildingList::IsInArea(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    const CAreaData* area = GetListReference<CAreaData>(block);
    if (!f || !area || !f->GetOwningCity())
        return 0;
    // The area is reached through the owning city, which is why a facility without a city was
    // refused above.
    return f->GetOwningCity()->GetArea() == area;
}

int CChiikiBuildingList::IsWorkingNearRect(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    const CMapObjectData* object = GetListReference<CMapObjectData>(block);
    if (!f || !object || !IsWorkingFacility(*f) || f->IsCityFacility())
        return 0;
    // Here high is not an upper limit but the distance by which the object's rectangle is grown
    // before the two are compared.
    return DoMapRectsMeet(f->GetMapRect(), GrowMapRect(object->GetMapRect(), static_cast<CListTest*>(block)->high));
}

int CChiikiBuildingList::IsHostileNear(CListBlock* block)
{
    const Facility* f = GetListElement<Facility>(block);
    Facility* reference = GetListReference<Facility>(block);
    if (!f || !reference || !IsWorkingFacility(*f) || f->IsCityFacility())
        return 0;
    const CForceData* force = f->GetForce();
    // Facilities without a valid force, of a marked force or of the reference's own force drop out
    // before the city lookup, which has to build a list.
    if (!IsGameObjectValid(force) || force->IsForceMarked() || f->IsSameForceAs(reference))
        return 0;
    CCityData* city = reference->GetOwningCity();
    if (!city)
        return 0;
    // A facility in the reference's own city is near at once; the surrounding cities are fetched
    // only when the two cities differ.
    if (f->GetOwningCity() != city) {
        CCityList around;
        city->GetAroundCities(around);
        if (!around.Contains(f->GetOwningCity()))
            return 0;
    }
    const CForceData* g = reference->GetForce();
    // Without a valid force the reference has no coalition or link that could spare the facility,
    // so it counts as hostile.
    if (!IsGameObjectValid(g))
        return 1;
    // Two coalition members spare each other, and so do linked forces. If only one of the two is
    // in a coalition, the link alone decides.
    return !(force->IsInCoalition() && g->IsInCoalition()) && !g->IsLinkedWith(force);
}

int CChiikiBuildingList::IsHostileNearFunded(CListBlock* block)
{
    if (!IsHostileNear(block))
        return 0;
    // IsHostileNear has already refused a null element, so it is used unchecked here. The order of
    // the two steps must stay.
    const CForceData* corps = GetListElement<Facility>(block)->GetCorps();
    return IsGameObjectValid(corps) && corps->GetFunds() > 0;
}

int CChiikiBuildingList::KeyDurability(CListBlock* block)
{
    Facility* f = GetListElement<Facility>(block);
    // A null element gives key 0, the same as a facility whose durability is 0; the other keys
    // follow this rule.
    return f ? f->GetDurability() : 0;
}

int CChiikiBuildingList::KeyMaxDurability(CListBlock* block)
{
    Facility* f = GetListElement<Facility>(block);
    return f ? f->GetMaxDurability() : 0;
}

int CChiikiBuildingList::KeyTroops(CListBlock* block)
{
    Facility* f = GetListElement<Facility>(block);
    return f ? f->GetTroops() : 0;
}

int CChiikiBuildingList::KeyMorale(CListBlock* block)
{
    Facility* f = GetListElement<Facility>(block);
    return f ? f->GetMorale() : 0;
}

// Collects, city by city, the facilities owned by that city's own force, leaving out the one where
// the force's ruler is based.
int CChiikiBuildingList::FillForceFacilitiesOfCities(const CGameDataList& cities)
{
    // The old content is dropped before cities is read, so this list must not be passed as its own
    // argument.
    RemoveAll();
    for (Position pos = cities.GetHeadPosition(); pos;) {
        CCityData* city = DowncastGameObject<CCityData>(GetNext(pos));
        if (!city)
            continue;
        CForceData* force = city->GetForce();
        CChiikiBuildingList facilities;
        CListRefTest owner(force);
        city->GetFacilities(facilities, &CChiikiBuildingList::IsOwnedBy, &owner);
        // The city may have no valid force, so the force is checked before it is asked for its
        // ruler, and the ruler before the base is read.
        const CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
        if (IsGameObjectValid(ruler))
            facilities.Remove(ruler->GetBase());
        AddFrom(facilities);
    }
    return GetCount();
}

int CChiikiBuildingList::FillOpenToForce(CGameData* object)
{
    // A null object gives a null reference force; the fill still runs, and IsOpenToForce decides
    // with that.
    CListRefTest test(object ? object->GetForce() : nullptr);
    return FillWhereWithArgs(&CChiikiBuildingList::IsOpenToForce, &test);
}

// --- buildings -------------------------------------------------------------------

int CBuildingList::IsOfForce(CListBlock* block)
{
    const CBuildingData* b = GetListElement<CBuildingData>(block);
    // Compares the force record directly, where the city and facility lists ask IsOwnedByForce.
    return b && b->GetForce() == GetListReferenceRecord(block);
}

int CBuildingList::IsWorkingOfCity(CListBlock* block)
{
    const CBuildingData* b = GetListElement<CBuildingData>(block);
    // The building is tested by the same helper as the regional facilities, so working means the
    // same in both lists.
    return b && IsWorkingFacility(*b) && !b->IsCityFacility() && b->GetOwningCity() == GetListReferenceRecord(block);
}

// --- cities ------------------------------------------------------------------------

int CCityList::IsOwnedBy(CListBlock* block)
{
    const CCityData* c = GetListElement<CCityData>(block);
    return c && c->IsOwnedByForce(GetListReference<CForceData>(block));
}

int CCityList::IsOfCorps(CListBlock* block)
{
    const CCityData* c = GetListElement<CCityData>(block);
    return c && c->BelongsToCorps(GetListReference<CForceData>(block));
}

int CCityList::IsInArea(CListBlock* block)
{
    CCityData* c = GetListElement<CCityData>(block);
    return c && c->GetArea() == GetListReferenceRecord(block);
}

int CCityList::HasNoForce(CListBlock* block)
{
    const CCityData* c = GetListElement<CCityData>(block);
    // A city whose force record is present but not valid also counts as having no force.
    return c && !IsGameObjectValid(c->GetForce());
}

int CCityList::IsIndexBelow45(CListBlock* block)
{
    const CCityData* c = GetListElement<CCityData>(block);
    // Index 44 passes and 45 does not.
    return c && c->GetIndex() < 45;
}

int CCityList::IsNotMarked(CListBlock* block)
{
    const CCityData* c = GetListElement<CCityData>(block);
    // A city without a valid force counts as not marked. Validity is tested first so that the mark
    // is read from a valid force only.
    return c && (!IsGameObjectValid(c->GetForce()) || !c->GetForce()->IsForceMarked());
}

int CCityList::KeyFundsIncome(CListBlock* block)
{
    CCityData* c = GetListElement<CCityData>(block);
    // Here low is no limit but the argument handed to the income calculation, so this key needs a
    // CListTest block even though it filters nothing.
    return c ? c->GetGoldIncome(static_cast<CListTest*>(block)->low) : 0;
}

int CCityList::KeyProvisionsIncome(CListBlock* block)
{
    CCityData* c = GetListElement<CCityData>(block);
    // As with the funds key, low is passed on as the calculation's argument.
    return c ? c->GetFoodIncome(static_cast<CListTest*>(block)->low) : 0;
}

int CCityList::KeyPopularSupport(CListBlock* block)
{
    const CCityData* c = GetListElement<CCityData>(block);
    return c ? c->GetPopularSupport() : 0;
}

int CCityList::KeyCommerce(CListBlock* block)
{
    const CCityData* c = GetListElement<CCityData>(block);
    return c ? c->GetCommerce() : 0;
}

int CCityList::KeyMaxCommerce(CListBlock* block)
{
    const CCityData* c = GetListElement<CCityData>(block);
    return c ? c->GetCommerceCap() : 0;
}

int CCityList::KeyAgriculture(CListBlock* block)
{
    const CCityData* c = GetListElement<CCityData>(block);
    return c ? c->GetAgriculture() : 0;
}

int CCityList::KeyMaxAgriculture(CListBlock* block)
{
    const CCityData* c = GetListElement<CCityData>(block);
    return c ? c->GetMaxAgriculture() : 0;
}

void CCityList::SumTerritoryTotals(int& a, int& b, int& c, int& d) const
{
    // Cleared first, so an empty list gives four zeros. The caller must pass four different
    // variables, or the sums would run together.
    a = b = c = d = 0;
    for (Position pos = GetHeadPosition(); pos;) {
        CCityData* city = DynamicDowncast<CCityData>(GetNext(pos));
        if (!city)
            continue;
        // Each city gets a fresh set of zeros, so the sums come out right whether GetCityTotals
        // assigns its results or adds to them.
        int ca = 0;
        int cb = 0;
        int cc = 0;
        int cd = 0;
        city->GetCityTotals(ca, cb, cc, cd);
        a += ca;
        b += cb;
        c += cc;
        d += cd;
    }
}
