// Predicates, keys and queries of the person list.
#include "world/lists/TypedLists.h"

#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"
#include "world/store/PersonTable.h"
#include "world/store/WorldStore.h"

namespace {

using Person = CPersonData;

// The cast is unchecked, so predicates using this must be run with a CListTest block. A bare
// CListBlock has no low to read.
int Low(const CListBlock* block)
{
    return static_cast<const CListTest*>(block)->low;
}

// The registered persons are the persons 700..799 of the table.
bool IsRegisteredPerson(const Person& p)
{
    // Both ends are included, and a dormant person is left out even when the index fits.
    return !p.IsDormant() && p.GetPersonIndex() >= 700 && p.GetPersonIndex() <= 799;
}

bool IsNumber650To699(const Person& p)
{
    return p.GetPersonIndex() >= 650 && p.GetPersonIndex() <= 699;
}

// Neither both in the coalition nor linked: the reference may act on f.
bool IsUnallied(const CForceData* reference, const CForceData* f)
{
    // Either tie is enough to rule a force out: two coalition members fail even when not linked,
    // and linked forces fail even outside the coalition.
    return !(reference->IsInCoalition() && f->IsInCoalition()) && !reference->IsLinkedWith(f);
}

int AbilityOrder(CListBlock* block, int ability)
{
    const Person* p = GetListElement<Person>(block);
    if (!p)
        return 0;
    // Ability decides and the index breaks ties: ability 90 and index 120 give 90120. While the
    // index stays below 1000 it cannot outweigh one point of ability. A ruler gets a fixed 200000,
    // above what abilities up to 198 can reach with such an index.
    return p->IsRuler() ? 200000 : p->GetIndex() + 1000 * p->GetAbility(ability);
}

int AbilityOf(CListBlock* block, int ability)
{
    const Person* p = GetListElement<Person>(block);
    return p ? p->GetAbility(ability) : 0;
}

// The facilities owned by the force, appended to the list.
void AddOwnedFacilities(CChiikiBuildingList& facilities, CForceData* force)
{
    CListRefTest test(force);
    // The last argument asks for appending, so calls for several forces add up in one list.
    facilities.FillWhereWithArgs(&CChiikiBuildingList::IsOwnedBy, &test, true);
}

void AddOwnedFacilitiesOfAll(CChiikiBuildingList& facilities, const CGameDataList& forces)
{
    for (CGameDataList::Position pos = forces.GetHeadPosition(); pos;)
        if (CForceData* force = DowncastGameObject<CForceData>(CGameDataList::GetNext(pos)))
            AddOwnedFacilities(facilities, force);
}

// Appends the persons of the list that the predicate accepts.
void AddAccepted(CGameDataList& out, const CGameDataList& persons, ListPredicate predicate, CListBlock* block)
{
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;) {
        CGameData* person = CGameDataList::GetNext(pos);
        // With no predicate everyone is taken and the block is not used, so callers may pass null
        // to mean no filter.
        if (!predicate || TestListPredicate(predicate, block, person))
            out.Add(person);
    }
}

CUnitData* GarrisonOf(CGameData* facility)
{
    CChiikiBuildingData* f = DowncastGameObject<CChiikiBuildingData>(facility);
    // The result points at the garrison inside the facility's own record. It must not be deleted,
    // and it lasts only as long as the facility does.
    return f ? &f->GetGarrison() : nullptr;
}

} // namespace

// --- predicates ----------------------------------------------------------------------

int CPersonList::IsStatusIn(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    const auto* test = static_cast<CListTest*>(block);
    return p && p->MatchStatus(test->low, test->high);
}

int CPersonList::IsRuler(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && p->GetStatus() == kPersonRuler;
}

int CPersonList::IsOfficer(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && p->GetStatus() == kPersonOfficer;
}

int CPersonList::IsCaptive(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && p->GetStatus() == kPersonCaptive;
}

int CPersonList::IsFree(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && p->GetStatus() == kPersonFree;
}

int CPersonList::IsHidden(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && p->GetStatus() == kPersonHidden;
}

int CPersonList::IsStandby(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && p->GetStatus() == kPersonStandby;
}

int CPersonList::IsServing(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && p->IsServing();
}

int CPersonList::HasAssignedTactic(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    const CHeihouData* tactic = p ? GetHeihouByIndex(p->GetAssignedTacticIndex()) : nullptr;
    // A person without a valid tactic record is refused before the comparison, whatever number the
    // caller asks for.
    return IsGameObjectValid(tactic) && tactic->GetIndex() == Low(block);
}

int CPersonList::IsRegistered(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && IsRegisteredPerson(*p);
}

int CPersonList::IsRegisteredNotReserved(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && IsRegisteredPerson(*p) && p->GetPersonNumber() != 664 && p->GetPersonNumber() != 665;
}

int CPersonList::IsRegisteredInService(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && IsRegisteredPerson(*p) && p->GetStatus() != kPersonRuler && p->IsOfServiceAge();
}

int CPersonList::IsRegisteredWaiting(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    // Standby and dead persons both count as waiting, but the service-age test still applies to
    // either.
    return p && IsRegisteredPerson(*p) && (p->GetStatus() == kPersonStandby || p->GetStatus() == kPersonDead)
        && p->IsOfServiceAge();
}

// Together with IsRegisteredWaiting this splits what IsRegisteredInService accepts: standby and
// dead persons go there, the other non-rulers here. A change to the status list of one has to be
// matched in the other.
int CPersonList::IsRegisteredActive(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    if (!p || !IsRegisteredPerson(*p))
        return 0;
    const int s = p->GetStatus();
    return s != kPersonRuler && s != kPersonStandby && s != kPersonDead && p->IsOfServiceAge();
}

int CPersonList::IsHurt(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && !p->IsDormant() && p->GetStatus() != kPersonDead && p->GetHealthGrade() != 0;
}

int CPersonList::IsOfAgeIn(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    // High holds a year and low is not read. A person born in 180 passes from year 194 on, unless
    // the index lies in 650..699.
    return p && static_cast<CListTest*>(block)->high >= p->GetBirthYear() + 14 && !IsNumber650To699(*p);
}

int CPersonList::IsNotNumber650To699(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && !IsNumber650To699(*p);
}

int CPersonList::IsWarBetween(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && IsWithinListBounds(block, p->GetAbility(kAbilityWar));
}

int CPersonList::IsIntelligenceBetween(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && IsWithinListBounds(block, p->GetAbility(kAbilityIntelligence));
}

int CPersonList::IsPoliticsBetween(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && IsWithinListBounds(block, p->GetAbility(kAbilityPolitics));
}

int CPersonList::IsLeadershipBetween(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && IsWithinListBounds(block, p->GetAbility(kAbilityLeadership));
}

int CPersonList::IsLoyaltyBetween(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && IsWithinListBounds(block, p->GetLoyalty());
}

int CPersonList::IsRighteousnessBetween(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && IsWithinListBounds(block, p->GetRighteousness());
}

int CPersonList::IsPersonalityBetween(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && IsWithinListBounds(block, p->GetPersonality());
}

int CPersonList::IsHealthBetween(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && IsWithinListBounds(block, p->GetHealth());
}

int CPersonList::IsInSameForceAs(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && p->IsInSameForceAs(GetListReference<CForceData>(block));
}

int CPersonList::IsOfCorps(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    const CForceData* corps = GetListReference<CForceData>(block);
    // The null test on the corps matters: without it, a missing reference would match persons who
    // have no corps.
    return p && corps && p->GetCorps() == corps;
}

int CPersonList::IsCaptiveOf(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    // Only the home force is compared. The status is not looked at, so run this over persons
    // already known to be captives.
    return p && p->GetHomeForce() == GetListReferenceRecord(block);
}

int CPersonList::IsServingInCity(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    const CChiikiBuildingData* base = p ? p->GetBase() : nullptr;
    // The city is reached through the base, so a person based in an outlying facility counts for
    // the city that owns it.
    return IsGameObjectValid(base) && base->GetOwningCity() == GetListReferenceRecord(block) && p->IsServing();
}

int CPersonList::IsFreeInCity(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    const CChiikiBuildingData* base = p ? p->GetBase() : nullptr;
    // A valid base can only have come from a non-null person, which is why p is used here without
    // a test of its own.
    return IsGameObjectValid(base) && p->GetStatus() == kPersonFree
        && base->GetOwningCity() == GetListReferenceRecord(block);
}

int CPersonList::IsAtBase(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    const CChiikiBuildingData* base = p ? p->GetBase() : nullptr;
    // The validity test keeps a person without a base from matching a null reference.
    return IsGameObjectValid(base) && base == GetListReferenceRecord(block);
}

int CPersonList::IsSameFamilyAs(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && p->IsSameFamily(GetListReference<Person>(block));
}

int CPersonList::HasLearnedTactic(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && p->HasLearnedHeihou(Low(block));
}

int CPersonList::IsUnitFree(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    if (!p)
        return 0;
    const CUnitData* unit = p->GetUnitData();
    // Having no unit counts as free. With one, either being an agent or being on a field order is
    // enough to refuse.
    return !unit || (!unit->IsAgent() && !unit->IsOnFieldOrder());
}

int CPersonList::IsIdle(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    if (!p)
        return 0;
    const int tactic = p->GetAssignedTacticIndex();
    // All four conditions must hold. A negative tactic index passes, as do 0..41, while 42 and
    // above fail even when the cooldown has run out.
    return p->GetTacticCooldown() <= 0 && p->GetHealth() <= 0 && !(p->GetFlags() & Person::kFlagBecameFree)
        && (tactic < 0 || tactic <= 41);
}

int CPersonList::IsNotFreeMarked(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p && !(p->GetFlags() & Person::kFlagBecameFree);
}

int CPersonList::IsNotFlag14(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    // The mask 0x4000 is 1 << 14.
    return p && !(p->GetFlags() & 0x4000);
}

int CPersonList::IsTransferableTo(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    const CForceData* force = GetListReference<CForceData>(block);
    // A person with no items is refused before the status is looked at.
    if (!p || !force || p->CountItems() <= 0)
        return 0;
    if (p->IsServing())
        return !p->IsRuler() && force->IsForceOf(p);
    // A captive is judged by who owns the place of captivity, not by the captive's own force.
    return p->GetStatus() == kPersonCaptive && force->IsOwnerOf(p->GetBase());
}

int CPersonList::IsRecruitTargetOf(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    const CForceData* reference = GetListReference<CForceData>(block);
    if (!p || !reference)
        return 0;
    const CChiikiBuildingData* base = p->GetBase();
    // The three statuses are judged by different owners: serving persons by their force, free
    // persons by the place they stay in, captives by who holds the base. A status outside these is
    // refused at the end.
    if (p->IsServing()) {
        const CForceData* f = p->GetForce();
        return !p->IsRuler() && IsGameObjectValid(f) && !f->IsForceMarked() && !f->IsSameMainForce(reference)
            && IsUnallied(reference, f);
    }
    if (p->GetStatus() == kPersonFree) {
        if (!IsGameObjectValid(base))
            return 0;
        const CForceData* corps = base->GetCorps();
        // A base already under the reference's main force settles the matter, so the city's owner
        // is not asked.
        if (IsGameObjectValid(corps) && corps->IsSameMainForce(reference))
            return 1;
        // A base that is not vacant and has another valid corps closes the person off. A vacant
        // base, or one without a valid corps, falls through to the city.
        if (!base->IsVacant() && IsGameObjectValid(corps))
            return 0;
        const CCityData* city = base->GetOwningCity();
        // The city must belong to the reference or to no valid force. For example, a free person
        // at a vacant site is open when its city is unowned, and closed when a third force owns
        // that city.
        return city && (city->IsOwnedByForce(reference) || !IsGameObjectValid(city->GetForce()));
    }
    if (p->GetStatus() == kPersonCaptive)
        return IsGameObjectValid(base) && base->IsOwnedByForce(reference);
    return 0;
}

int CPersonList::IsPoachTargetOf(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    const CForceData* reference = GetListReference<CForceData>(block);
    if (!p || !reference || !p->IsServing())
        return 0;
    const CForceData* f = p->GetForce();
    // These are the tests of the serving branch in IsRecruitTargetOf with loyalty above 0 added. A
    // change to who counts as a foreign force belongs in both places.
    return IsGameObjectValid(f) && !f->IsForceMarked() && !f->IsSameMainForce(reference) && !p->IsRuler()
        && p->GetLoyalty() > 0 && IsUnallied(reference, f);
}

// --- keys ------------------------------------------------------------------------------

int CPersonList::KeyWar(CListBlock* block)
{
    return AbilityOf(block, kAbilityWar);
}

int CPersonList::KeyIntelligence(CListBlock* block)
{
    return AbilityOf(block, kAbilityIntelligence);
}

int CPersonList::KeyPolitics(CListBlock* block)
{
    return AbilityOf(block, kAbilityPolitics);
}

int CPersonList::KeyLeadership(CListBlock* block)
{
    return AbilityOf(block, kAbilityLeadership);
}

int CPersonList::KeyAbilitySum(CListBlock* block)
{
    // Each term is 0 without a person, so the sum is too.
    return AbilityOf(block, kAbilityLeadership) + AbilityOf(block, kAbilityWar) + AbilityOf(block, kAbilityIntelligence)
        + AbilityOf(block, kAbilityPolitics);
}

int CPersonList::KeyAge(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p ? p->GetAge() : 0;
}

int CPersonList::KeyLoyalty(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p ? p->GetLoyalty() : 0;
}

int CPersonList::KeyTravelDays(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    if (!p)
        return 0;
    POINT place;
    // The position is written into place, so it has to be fetched before the travel time is worked
    // out from the test point.
    p->GetMapPosition(place);
    const auto* test = static_cast<CListPointTest*>(block);
    return GetTravelDays(POINT {test->x, test->y}, place);
}

int CPersonList::KeyCompatibility(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p ? p->GetCompatibilityDistance(GetListReference<Person>(block)) : 0;
}

int CPersonList::KeyTitleGrade(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    if (!p || p->IsRuler())
        return 0;
    CShakuiData* title = p->GetShakuiData();
    // An untitled person gets 1, which stands above the 0 given to a ruler or a missing person.
    return IsGameObjectValid(title) ? title->GetParam(5) : 1;
}

int CPersonList::KeyTitleOrder(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    if (!p)
        return 0;
    int t = 0;
    // The ruler's 78 lies above all titles. Title index 0 gives 77 and index 76 gives 1, so a
    // lower title index ranks higher, and 0 is left for the untitled.
    if (p->IsRuler())
        t = 78;
    else if (IsGameObjectValid(p->GetShakuiData()))
        t = 77 - p->GetShakuiIndex();
    // The title step weighs 1000 and the person index breaks ties, the lower index giving the
    // larger key. Title index 3 with person 120 gives 74000 - 120 + 850 = 74730. The 850 keeps an
    // untitled person's key above 0 for indexes below 850.
    return t * 1000 - p->GetPersonIndex() + 850;
}

// The key packs four fields into one integer, the most important highest: rank from bit 24, troop
// limit in thousands at bits 16-23, title order at bits 8-15, leadership at bits 0-7. This holds
// only while each of the lower three stays within 0..255; a larger value would spill into the
// field above.
int CPersonList::KeyRankOrder(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    if (!p)
        return 0;
    const int s = p->IsRuler() ? 2 : (p->GetStatus() == kPersonCommander ? 1 : 0);
    const CShakuiData* title = p->GetShakuiData();
    const bool titled = IsGameObjectValid(title);
    // No title counts as a limit of 10 thousand. The division drops the remainder, so 12900 gives
    // 12.
    const int c = titled ? static_cast<int>(title->GetMaxTroops() / 1000) : 10;
    const int v = (s * 256 + c) * 256;
    const int leadership = p->GetAbility(kAbilityLeadership);
    // Title order counts only above 10000 troops, so a title of exactly 10000 ranks level with no
    // title. A commander with limit 12000, title index 20 and leadership 80 gives v = (256 + 12) *
    // 256 = 68608, then 68608 | 57 = 68665, and 68665 * 256 + 80 = 17578320.
    if (titled && title->GetMaxTroops() >= 10001)
        return ((77 - p->GetShakuiIndex()) | v) * 256 + leadership;
    // The title byte stays zero here, but the multiplication is still needed to keep rank and
    // limit in the same bits as above.
    return v * 256 + leadership;
}

int CPersonList::KeyWarOrder(CListBlock* block)
{
    return AbilityOrder(block, kAbilityWar);
}

int CPersonList::KeyIntelligenceOrder(CListBlock* block)
{
    return AbilityOrder(block, kAbilityIntelligence);
}

int CPersonList::KeyPoliticsOrder(CListBlock* block)
{
    return AbilityOrder(block, kAbilityPolitics);
}

int CPersonList::KeyLeadershipOrder(CListBlock* block)
{
    return AbilityOrder(block, kAbilityLeadership);
}

int CPersonList::KeyServiceLoyalty(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    if (!p)
        return 0;
    // Serving outweighs loyalty, loyalty outweighs the title, and a lower title index gives a
    // larger key. A serving person with loyalty 90 and title index 7 gives 1000000 + 90000 - 7 +
    // 77 = 1090070.
    return (p->IsServing() ? 1000000 : 0) + 1000 * p->GetLoyalty() - p->GetShakuiIndex() + 77;
}

int CPersonList::KeyFormationRow(CListBlock* block)
{
    const Person* p = GetListElement<Person>(block);
    return p ? p->GetFormationRow() : 3;
}

// --- queries ---------------------------------------------------------------------------

int CPersonList::FillAtLocation(CGameData* place, bool append)
{
    if (!append)
        RemoveAll();
    // The whole person table is walked, so the persons are added in index order whatever the place
    // holds in its own lists.
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* p = GetPersonByIndex(i);
        // The two comparisons take the statuses from ruler to free as one run of the enumeration,
        // so reordering it would change who is found.
        if (IsGameObjectValid(p) && p->GetStatus() >= kPersonRuler && p->GetStatus() <= kPersonFree
            && p->GetBase() == place)
            Add(p);
    }
    return GetCount();
}

int CPersonList::FillInUnit(CMapObjectData* unit, bool append)
{
    if (!append)
        RemoveAll();
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* p = GetPersonByIndex(i);
        // The status run is the same as in FillAtLocation. Only the unit is compared, by identity.
        if (IsGameObjectValid(p) && p->GetStatus() >= kPersonRuler && p->GetStatus() <= kPersonFree
            && p->GetUnit() == unit)
            Add(p);
    }
    return GetCount();
}

int CPersonList::FillFromFacilities(
    const CGameDataList& facilities, ListPredicate predicate, CListBlock* block, bool append)
{
    if (!append)
        RemoveAll();
    for (Position pos = facilities.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = DowncastGameObject<CChiikiBuildingData>(GetNext(pos));
        if (!facility)
            continue;
        // Each facility fills a list of its own, which is then filtered into this one, so the
        // predicate never runs again on persons kept from earlier facilities or from before the
        // call.
        CPersonList persons;
        facility->GetPersonsHere(persons);
        AddAccepted(*this, persons, predicate, block);
    }
    return GetCount();
}

int CPersonList::FillFromBuilding(CGameData* facility, ListPredicate predicate, bool append)
{
    CChiikiBuildingList facilities;
    // A null facility leaves the list empty. The fill then adds nothing, but it still empties this
    // list unless append is set.
    if (facility)
        facilities.Add(facility);
    // The bare block carries no arguments, so the predicate must be one that reads only the
    // element. The other overloads without a block parameter share this limit.
    CListBlock block;
    return FillFromFacilities(facilities, predicate, &block, append);
}

int CPersonList::FillFromCities(const CGameDataList& cities, ListPredicate predicate, bool append)
{
    CListBlock block;
    // The cities serve directly as the facilities, so only persons at the cities themselves are
    // found, not those at other buildings of the same city.
    return FillFromFacilities(cities, predicate, &block, append);
}

int CPersonList::FillFromForceFacilities(const CGameDataList& forces, ListPredicate predicate, bool append)
{
    CChiikiBuildingList facilities;
    // All the facilities are gathered before the fill starts, so the append flag is applied once
    // for the whole set and not once for each force.
    AddOwnedFacilitiesOfAll(facilities, forces);
    CListBlock block;
    return FillFromFacilities(facilities, predicate, &block, append);
}

int CPersonList::FillFromForceFacilities(CForceData* force, ListPredicate predicate, bool append)
{
    CForceList forces;
    if (force)
        forces.Add(force);
    // The single force goes through the list overload, so both forms follow the same path.
    return FillFromForceFacilities(forces, predicate, append);
}

int CPersonList::FillHiddenAt(const CGameDataList& facilities, ListPredicate predicate, bool append)
{
    if (!append)
        RemoveAll();
    CListBlock block;
    for (Position pos = facilities.GetHeadPosition(); pos;)
        if (CUnitData* garrison = GarrisonOf(GetNext(pos)))
            AddAccepted(*this, garrison->GetHiddenList(), predicate, &block);
    return GetCount();
}

int CPersonList::FillCaptivesAt(
    const CGameDataList& facilities, ListPredicate predicate, CListBlock* block, bool append)
{
    if (!append)
        RemoveAll();
    for (Position pos = facilities.GetHeadPosition(); pos;)
        if (CUnitData* garrison = GarrisonOf(GetNext(pos)))
            AddAccepted(*this, garrison->GetCaptiveList(), predicate, block);
    return GetCount();
}

int CPersonList::FillCaptivesAt(CGameData* facility, ListPredicate predicate, CListBlock* block, bool append)
{
    CChiikiBuildingList facilities;
    if (facility)
        facilities.Add(facility);
    return FillCaptivesAt(facilities, predicate, block, append);
}

int CPersonList::FillCaptivesInForce(const CGameDataList& forces, ListPredicate predicate, bool append)
{
    CChiikiBuildingList facilities;
    AddOwnedFacilitiesOfAll(facilities, forces);
    CListBlock block;
    // The order follows the forces, then their facilities, then each garrison's captive list.
    return FillCaptivesAt(facilities, predicate, &block, append);
}

int CPersonList::FillCaptivesInForce(CForceData* force, ListPredicate predicate, bool append)
{
    CForceList forces;
    if (force)
        forces.Add(force);
    return FillCaptivesInForce(forces, predicate, append);
}

// Narrows in three steps: the whole table to the force, the force to the wanted statuses, those to
// the predicate. The first two work in local lists, so this list changes only in the last step,
// where append applies.
int CPersonList::FillSubordinatesOf(CForceData* force, ListPredicate predicate, CListBlock* block, bool append)
{
    CPersonList inForce;
    CListRefTest sameForce(force);
    inForce.FillWhereWithArgs(&CPersonList::IsInSameForceAs, &sameForce);
    CPersonList serving;
    CListTest status(14, 1);
    serving.FilterFromWithArgs(inForce, &CPersonList::IsStatusIn, &status);
    CListBlock bare;
    // Callers may leave the block out. The predicate still needs one to receive its element, so a
    // bare one stands in.
    return FilterFromWithArgs(serving, predicate, block ? block : &bare, append);
}

// The list is not emptied first, so calls for several holders add up and the count includes what
// was there before.
int CPersonList::FillCaptivesHeldBy(CForceData* holder, CForceData* owner)
{
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* p = GetPersonByIndex(i);
        if (!IsGameObjectValid(p) || p->GetStatus() != kPersonCaptive)
            continue;
        // The force of the unit the captive is in is taken as the holder, and the home force as
        // the owner. Both must be valid, or the captive is left out.
        const CMapObjectData* unit = p->GetUnit();
        const CForceData* unitForce = unit ? unit->GetForce() : nullptr;
        const CForceData* home = p->GetHomeForce();
        // Both sides are compared by main force, so a captive held by one corps of the holder is
        // found from another corps of the same force.
        if (IsGameObjectValid(unitForce) && unitForce->IsSameMainForce(holder) && IsGameObjectValid(home)
            && home->IsSameMainForce(owner))
            Add(p);
    }
    return GetCount();
}

int CPersonList::FillCaptivesAbroad(CForceData* force)
{
    RemoveAll();
    // The force's held officers in one pass over the persons, then listed by
    // the main force holding them, in force order (as FillCaptivesHeldBy
    // would list them force by force).
    std::vector<CPersonData*> held;
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* p = GetPersonByIndex(i);
        if (!IsGameObjectValid(p) || p->GetStatus() != kPersonCaptive)
            continue;
        const CMapObjectData* unit = p->GetUnit();
        const CForceData* home = p->GetHomeForce();
        // The unit and its force are checked here because the second pass uses both without
        // testing them again.
        if (unit && IsGameObjectValid(unit->GetForce()) && IsGameObjectValid(home) && home->IsSameMainForce(force))
            held.push_back(p);
    }
    // The list never shrinks, so the test on held only skips the force walk when nobody was found.
    for (int i = 0; i < kForceCount && !held.empty(); ++i) {
        CForceData* g = GetForceByIndex(i);
        // Main forces other than the given one are taken, so its people held by its own side are
        // not listed and no corps is walked as a holder of its own.
        if (!IsGameObjectValid(g) || !g->IsMainForce() || g->IsSameMainForce(force))
            continue;
        // Within one holder the persons keep their table order, as held was filled in that order.
        for (CPersonData* p : held)
            if (p->GetUnit()->GetForce()->IsSameMainForce(g))
                Add(p);
    }
    return GetCount();
}

CGameData* CPersonList::FindBestByParam(int* value, int paramId, bool highest) const
{
    // The qualified name reaches the base class search; without it the method would call itself
    // without end. The downcast turns a result that is not a person into null.
    return DowncastGameObject<CPersonData>(CVornDataList::FindBestByParam(value, paramId, highest));
}

CGameData* CPersonList::FindBestByAbility(int* value, int n, bool highest) const
{
    // The four abilities are parameters 27..30, so n = 2 asks for 29. Any other n answers null and
    // leaves value untouched.
    return n >= 0 && n <= 3 ? FindBestByParam(value, 27 + n, highest) : nullptr;
}

CGameData* CPersonList::FindBestByProficiency(int* value, int n, bool highest) const
{
    // The parameters lie two apart: n = 0 gives 98, n = 3 gives 104 and n = 8 gives 114.
    return n >= 0 && n <= 8 ? FindBestByParam(value, 98 + 2 * n, highest) : nullptr;
}

int CPersonList::CountByAssignedTacticClass(int n) const
{
    if (n < 0 || n > 3)
        return 0;
    int count = 0;
    for (Position pos = GetHeadPosition(); pos;) {
        const CPersonData* p = DowncastGameObject<CPersonData>(GetNext(pos));
        count += p && p->GetAssignedTacticClass() == n ? 1 : 0;
    }
    return count;
}

int CPersonList::FillByChanceWithArgs(
    const CGameDataList& source, ListPredicate predicate, CListBlock* block, bool append, int examineLimit, int wanted)
{
    if (!append)
        RemoveAll();
    if (source.IsEmpty() || wanted < 1)
        return 0;
    // Without a predicate the whole source is added, and neither wanted nor examineLimit cuts it
    // short.
    if (!predicate) {
        AddFrom(source);
        return GetCount();
    }
    // A limit of zero or less examines nobody, so the count is just what append kept.
    if (examineLimit <= 0)
        return GetCount();
    int examined = 0;
    for (Position pos = source.GetHeadPosition(); pos;) {
        CPersonData* p = DowncastGameObject<CPersonData>(GetNext(pos));
        // The predicate's answer is used as a chance here, not as yes or no, so predicates meant
        // for this fill may return graded values.
        const int chance = CallListPredicate(predicate, block, p);
        // The call to kakuritsu stands before the test on p, so it is made for an element that is
        // not a person too. Such an element is never added but still counts as examined.
        if (kakuritsu(chance, 11, 1) && p)
            Add(p);
        // The count includes persons kept by append: with 2 already there and wanted 3, the walk
        // ends after one more is added. With examineLimit 5 it ends after the fifth element even
        // if nobody was taken.
        if (GetCount() >= wanted || ++examined >= examineLimit)
            break;
    }
    return GetCount();
}

int CPersonList::FillByChance(
    const CGameDataList& source, ListPredicate predicate, bool append, int examineLimit, int wanted)
{
    CListBlock block;
    return FillByChanceWithArgs(source, predicate, &block, append, examineLimit, wanted);
}
