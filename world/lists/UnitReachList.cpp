// The unit-list predicates and queries that ask the units' reach and sides.
#include "world/lists/MapLists.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {
bool IsStrikingState(int state)
{
    return state == CUnitData::kStateNormal || state == CUnitData::kStateNoFormation
        || state == CUnitData::kStateElated;
}

// The unit of a map object: a facility's garrison, a unit itself.
CUnitData* UnitOf(CGameData* object)
{
    CMapObjectData* record = DynamicDowncast<CMapObjectData>(object);
    return record ? DynamicDowncast<CUnitData>(record->GetUnit()) : nullptr;
}
} // namespace

int CUnitList::CanReach(CListBlock* block)
{
    CUnitData* unit = GetListElement<CUnitData>(block);
    CMapObjectData* reference = GetListReference<CMapObjectData>(block);
    if (!unit || !reference)
        return 0;
    if (!unit->IsGarrison())
        return unit->IsObjectInReach(reference);
    CChiikiBuildingData* facility = unit->GetLocalChiikiBuilding();
    CUnitData* target = UnitOf(reference);
    return facility && target && facility->IsUnitInRange(target);
}

int CUnitList::IsEngageableBy(CListBlock* block)
{
    CUnitData* unit = GetListElement<CUnitData>(block);
    CUnitData* reference = GetListReference<CUnitData>(block);
    if (!unit || !reference || unit->IsAgent() || !unit->TestFlags(CUnitData::kFlagOnField))
        return 0;
    // The reference may engage a hostile unit it reaches.
    return reference->IsHostileTo(unit) && reference->IsInReach(unit);
}

int CUnitList::IsAllyOfTargetsOf(CListBlock* block)
{
    CUnitData* unit = GetListElement<CUnitData>(block);
    CUnitData* reference = GetListReference<CUnitData>(block);
    if (!unit || !reference || unit->IsGarrison())
        return 0;
    CMapObjectData* object = reference->GetOrderObjectUnit();
    CMapObjectData* second = reference->GetOrderSecondUnit();
    return (object && unit->IsSameForceAs(object)) || (second && unit->IsSameForceAs(second))
        || reference->IsHostileTo(unit);
}

int CUnitList::IsEnemyInReach(CListBlock* block)
{
    CUnitData* unit = GetListElement<CUnitData>(block);
    CMapObjectData* reference = GetListReference<CMapObjectData>(block);
    if (!unit || !reference)
        return 0;
    if (unit->IsGarrison()) {
        CChiikiBuildingData* base = unit->GetBase();
        if (!base || base->IsVacant() || base->IsUnderConstruction() || base->IsUnowned() || base->IsCityFacility())
            return 0;
    }
    return !unit->IsSameForceAs(reference) && unit->IsInReach(reference);
}

int CUnitList::IsThreatTo(CListBlock* block)
{
    CUnitData* unit = GetListElement<CUnitData>(block);
    CChiikiBuildingData* facility = GetListReference<CChiikiBuildingData>(block);
    return unit && facility && unit->IsOnFieldOrder() && facility->IsHostileTo(unit->GetForce())
        && facility->IsUnitInRange(unit);
}

int CUnitList::FillStrikersAt(CMapObjectData* target)
{
    RemoveAll();
    if (!target)
        return 0;
    CListRefTest test(target);
    for (int id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CGameData* record = GetMapObjectById(id);
        if (TestListPredicate(IsAimingAt, &test, record) && TestListPredicate(CanReach, &test, record))
            Add(record);
    }
    return GetCount();
}

int CMapObjectList::FillUnitsTargeting(CMapObjectData* target)
{
    RemoveAll();
    if (!target)
        return 0;
    CChiikiBuildingData* facility = nullptr;
    CUnitData* targetUnit = nullptr;
    if (target->IsUnit())
        targetUnit = DynamicDowncast<CUnitData>(target);
    else if (target->IsFacility()) {
        facility = DynamicDowncast<CChiikiBuildingData>(target);
        targetUnit = facility ? &facility->GetGarrison() : nullptr;
    }
    if (!IsGameObjectValid(targetUnit))
        return 0;
    const bool anySide = facility && facility->IsCityFacility();
    const DWORD unitId = targetUnit->GetIdWord();
    const DWORD facilityId = facility ? facility->GetIdWord() : 0xFFFFFFFFu;
    // Every map object is looked at on every call, so the tests run cheapest
    // first: the stored target word (read inline; the order's own reading can
    // only answer it or none) before the order, the record's validity and
    // the sides.
    for (int id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CUnitData* u = GetMapUnitById(id);
        if (!u || u == targetUnit)
            continue;
        const DWORD stored = u->GetOrder().GetSecondId();
        if (stored == 0xFFFFFFFFu || (stored != unitId && stored != facilityId))
            continue;
        const DWORD second = u->GetOrderSecondId();
        if (second == 0xFFFFFFFFu || (second != unitId && second != facilityId) || !IsGameObjectValid(u))
            continue;
        if (!anySide && u->IsSameForceAs(targetUnit))
            continue;
        if (u->GetTroops() <= 0 || !u->TestFlags(CUnitData::kFlagGarrison | CUnitData::kFlagOnField)
            || !IsStrikingState(u->GetState()) || !u->IsInReach(targetUnit))
            continue;
        if (u->IsOnFieldOrder())
            Add(u);
        else if (CChiikiBuildingData* local = u->GetLocalChiikiBuilding(); local && local->IsGarrisonFacility())
            Add(local);
    }
    return GetCount();
}

int CUnitList::FillUnitsInReach(CUnitData* unit)
{
    RemoveAll();
    if (!IsGameObjectValid(unit))
        return 0;
    for (MapObjectId id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        auto* other = DynamicDowncast<CUnitData>(GetMapObjectById(id));
        if (!IsGameObjectValid(other) || other == unit || other->GetTroops() <= 0
            || !IsStrikingState(other->GetState()))
            continue;
        if (unit->IsInReach(other) && other->IsInReach(unit))
            Add(other);
    }
    return GetCount();
}
