// Predicates, keys and queries of the map-object and fixed-building-kind
// lists.
#include "world/lists/TypedLists.h"

#include "world/records/ChiikiBuildingData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// Stage shared by the move, attack and own-facility tests below. Both flags must be clear. The
// facility comes by reference, so each caller rules out a null pointer before calling.
bool IsWorkingFacility(const CChiikiBuildingData& f)
{
    return !f.IsVacant() && !f.IsUnderConstruction();
}

// The force of the reference unit's corps; null without one.
CForceData* ReferenceCorpsForce(CListBlock* block)
{
    CGameData* reference = GetListReference<CGameData>(block);
    CForceData* corps = reference ? reference->GetCorps() : nullptr;
    // A corps record can be present yet not valid, so it is checked before its force is asked for.
    // The null answer goes straight on to IsOwnedByForce in the callers.
    return IsGameObjectValid(corps) ? corps->GetForce() : nullptr;
}

// A unit on the field this turn that is not of the force of the reference
// unit's corps.
bool IsForeignFieldUnit(CMapObjectData* object, CListBlock* block)
{
    // The downcast gives null for an object that is not a unit, so the caller can hand over
    // whatever is left once facilities are dealt with.
    CUnitData* unit = DowncastGameObject<CUnitData>(object);
    if (!unit || !unit->TestFlags(CUnitData::kFlagOnField))
        return false;
    CGameData* reference = GetListReference<CGameData>(block);
    return !unit->IsSameForceAs(reference ? reference->GetCorps() : nullptr);
}

} // namespace

// --- map objects -------------------------------------------------------------------

int CMapObjectList::IsInRect(CListBlock* block)
{
    const CMapObjectData* object = GetListElement<CMapObjectData>(block);
    // The empty rectangle only gives the reference something to bind to when there is no object.
    // The language keeps that temporary alive to the end of the function, and the test on object
    // below stops it from being used.
    const RECT& r = object ? object->GetMapRect() : RECT {};
    return object && !IsMapRectEmpty(r) && DoMapRectsMeet(r, static_cast<CListRectTest*>(block)->rect);
}

// Both bounds are inclusive: with low 2 and high 5, an object 5 days away passes and one 6 days
// away fails.
int CMapObjectList::IsTravelDaysBetween(CListBlock* block)
{
    const CMapObjectData* object = GetListElement<CMapObjectData>(block);
    if (!object)
        return 0;
    const auto* test = static_cast<CListPointTest*>(block);
    const int days = GetTravelDays(POINT {test->x, test->y}, object->GetMapPosition());
    return test->low <= days && days <= test->high;
}

int CMapObjectList::IsOwnFacilityNotHeldBy(CListBlock* block)
{
    CMapObjectData* object = GetListElement<CMapObjectData>(block);
    CChiikiBuildingData* facility
        = object && object->IsFacility() ? DynamicDowncast<CChiikiBuildingData>(object) : nullptr;
    if (!facility || !IsWorkingFacility(*facility) || facility->IsCityFacility())
        return 0;
    // Ownership alone is not enough. A facility whose unit is the reference record itself is
    // refused, so the unit is not offered the place it already holds.
    return facility->IsOwnedByForce(ReferenceCorpsForce(block)) && facility->GetUnit() != GetListReferenceRecord(block);
}

int CMapObjectList::IsMoveTargetFor(CListBlock* block)
{
    CMapObjectData* object = GetListElement<CMapObjectData>(block);
    if (!object)
        return 0;
    if (object->IsFacility()) {
        CChiikiBuildingData* facility = DynamicDowncast<CChiikiBuildingData>(object);
        // There are three ways in: a city facility, a facility the force does not own, or an owned
        // one whose unit is not the reference. Only an owned non-city facility held by the
        // reference itself is turned away.
        return facility && IsWorkingFacility(*facility)
            && (facility->IsCityFacility() || !facility->IsOwnedByForce(ReferenceCorpsForce(block))
                || facility->GetUnit() != GetListReferenceRecord(block));
    }
    return IsForeignFieldUnit(object, block);
}

int CMapObjectList::IsAttackTargetFor(CListBlock* block)
{
    CMapObjectData* object = GetListElement<CMapObjectData>(block);
    if (!object)
        return 0;
    if (object->IsFacility()) {
        CChiikiBuildingData* facility = DynamicDowncast<CChiikiBuildingData>(object);
        // The move test without its garrison clause, so every owned non-city facility is refused
        // here, whichever unit is in it.
        return facility && IsWorkingFacility(*facility)
            && (facility->IsCityFacility() || !facility->IsOwnedByForce(ReferenceCorpsForce(block)));
    }
    return IsForeignFieldUnit(object, block);
}

int CMapObjectList::KeyDistanceToUnitSquare(CListBlock* block)
{
    CMapObjectData* object = GetListElement<CMapObjectData>(block);
    CMapObjectData* reference = GetListReference<CMapObjectData>(block);
    CUnitData* unit = object ? DowncastGameObject<CUnitData>(object->GetUnit()) : nullptr;
    if (!unit || !reference)
        return -1;
    const CSquareData* square = unit->GetSquare();
    // The unit may have no valid square. Answering -1 keeps that case apart from 0, which is a
    // real distance.
    if (!IsGameObjectValid(square))
        return -1;
    return GetMapDistance(reference->GetSquarePosition(), square->GetPosition());
}

int CMapObjectList::KeyArea(CListBlock* block)
{
    const CMapObjectData* object = GetListElement<CMapObjectData>(block);
    if (!object)
        return 0;
    const RECT& r = object->GetMapRect();
    // Right and bottom are taken as exclusive: left 2, right 5, top 1, bottom 4 gives 3 * 3 = 9.
    return (r.bottom - r.top) * (r.right - r.left);
}

int CMapObjectList::KeyMorale(CListBlock* block)
{
    CMapObjectData* object = GetListElement<CMapObjectData>(block);
    return object ? object->GetMorale() : 0;
}

// Field units come first in index order, then garrisons in map-id order, so a target named by both
// stands where the first order put it.
int CMapObjectList::FillOrderTargets()
{
    RemoveAll();
    auto addTargetOf = [this](const CUnitData& unit) {
        const TypedGameDataId id = unit.GetOrderObjectId();
        CMapObjectData* target = nullptr;
        // Units and regional buildings are looked up through different tables. An id of another
        // kind leaves the target null, which the validity test below drops.
        switch (GetTypedIdKind(id)) {
        case kGameDataUnit:
            target = GetGameObjectByTypedId(id);
            break;
        case kGameDataBuilding:
        case kGameDataCity:
            target = GetRegionalBuildingByTypedId(id);
            break;
        default:
            break;
        }
        // Several orders can name the same target, so Contains is what keeps each object single.
        if (IsGameObjectValid(target) && !Contains(target))
            Add(target);
    };
    for (int i = 0; i < kUnitCount; ++i) {
        const CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && unit->TestFlags(CUnitData::kFlagOnField))
            addTargetOf(*unit);
    }
    for (MapObjectId id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        // The predicate reads its element from a block, so even a test without arguments needs
        // one.
        CListBlock test;
        if (facility && TestListPredicate(&CChiikiBuildingList::IsGarrisonFacility, &test, facility))
            addTargetOf(facility->GetGarrison());
    }
    return GetCount();
}

// --- fixed-building kinds ------------------------------------------------------------

int CFixedBuildingList::IsBuildable(CListBlock* block)
{
    const CFixedBuildingData* kind = GetListElement<CFixedBuildingData>(block);
    if (!kind)
        return 0;
    const auto* test = static_cast<CListTest*>(block);
    const int index = kind->GetIndex();
    // With level 3, kind 8 passes if it requires 3 or less. Kind 16 also needs low to be nonzero,
    // and kind 5 fails at any level.
    return index >= 6 && index <= 16 && kind->GetRequiredLevel() <= test->high && (index != 16 || test->low != 0);
}

int CFixedBuildingList::IsKind6To9(CListBlock* block)
{
    const CFixedBuildingData* kind = GetListElement<CFixedBuildingData>(block);
    return kind && kind->IsKind6To9();
}

int CFixedBuildingList::IsOddWallKind(CListBlock* block)
{
    const CFixedBuildingData* kind = GetListElement<CFixedBuildingData>(block);
    // The -1 for a missing kind matches none of the indexes. Index 16 is accepted here and in the
    // even test alike.
    const int index = kind ? kind->GetIndex() : -1;
    return index == 11 || index == 13 || index == 15 || index == 16;
}

int CFixedBuildingList::IsEvenWallKind(CListBlock* block)
{
    const CFixedBuildingData* kind = GetListElement<CFixedBuildingData>(block);
    const int index = kind ? kind->GetIndex() : -1;
    return index == 10 || index == 12 || index == 14 || index == 16;
}

int CFixedBuildingList::KeyRequiredLevel(CListBlock* block)
{
    const CFixedBuildingData* kind = GetListElement<CFixedBuildingData>(block);
    return kind ? kind->GetRequiredLevel() : 0;
}

int CFixedBuildingList::FillBuildable(const CGameDataList* persons, int level)
{
    int special = 0;
    if (persons) {
        // The walk ends at the first person who has the tactic, as one is enough to set the flag.
        for (Position pos = persons->GetHeadPosition(); pos && !special;) {
            const CPersonData* person = DowncastGameObject<CPersonData>(GetNext(pos));
            special = person && person->HasLearnedHeihou(20) ? 1 : 0;
        }
    }
    // The two fields are not a range here: low carries the flag and high the level, as IsBuildable
    // reads them.
    CListTest test(special, level);
    return FillWhereWithArgs(&CFixedBuildingList::IsBuildable, &test);
}
