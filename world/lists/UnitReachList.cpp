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

namespace {
// What a unit must aim at to count as engaged with a target: the target
// unit, or for a facility its garrison or the facility itself.
class TargetingTest {
public:
    explicit TargetingTest(CMapObjectData* target)
    {
        if (!target)
            return;
        if (target->IsUnit())
            m_unit = DynamicDowncast<CUnitData>(target);
        else if (target->IsFacility()) {
            m_facility = DynamicDowncast<CChiikiBuildingData>(target);
            m_unit = m_facility ? &m_facility->GetGarrison() : nullptr;
        }
        if (!IsGameObjectValid(m_unit)) {
            m_unit = nullptr;
            return;
        }
        m_anySide = m_facility && m_facility->IsCityFacility();
        m_unitId = m_unit->GetIdWord();
        m_facilityId = m_facility ? m_facility->GetIdWord() : 0xFFFFFFFFu;
    }

    bool IsUsable() const { return m_unit != nullptr; }

    // The cheap first test on a unit's stored target word; the order's own
    // reading can only answer it or none.
    bool MayAim(const CUnitData* u, DWORD stored) const
    {
        return u != m_unit && stored != 0xFFFFFFFFu && Names(stored);
    }

    // Whether the stored target word is one of this target's ids (a part
    // of MayAim).
    bool Names(DWORD stored) const { return stored == m_unitId || stored == m_facilityId; }

    // The object that stands for u in the list (u itself on the field, the
    // facility it garrisons), or null when u is not engaged with the target.
    CMapObjectData* Engaged(CUnitData* u) const
    {
        const DWORD second = u->GetOrderSecondId();
        if (second == 0xFFFFFFFFu || (second != m_unitId && second != m_facilityId) || !IsGameObjectValid(u))
            return nullptr;
        if (!m_anySide && u->IsSameForceAs(m_unit))
            return nullptr;
        if (u->GetTroops() <= 0 || !u->TestFlags(CUnitData::kFlagGarrison | CUnitData::kFlagOnField)
            || !IsStrikingState(u->GetState()) || !u->IsInReach(m_unit))
            return nullptr;
        if (u->IsOnFieldOrder())
            return u;
        if (CChiikiBuildingData* local = u->GetLocalChiikiBuilding(); local && local->IsGarrisonFacility())
            return local;
        return nullptr;
    }

private:
    CUnitData* m_unit = nullptr;
    CChiikiBuildingData* m_facility = nullptr;
    bool m_anySide = false;
    DWORD m_unitId = 0xFFFFFFFFu;
    DWORD m_facilityId = 0xFFFFFFFFu;
};
} // namespace

int CMapObjectList::FillUnitsTargeting(CMapObjectData* target)
{
    RemoveAll();
    const TargetingTest test(target);
    if (!test.IsUsable())
        return 0;
    // Every map object is looked at on every call, so the tests run cheapest
    // first: the stored target word before the order, the record's validity
    // and the sides.
    for (int id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CUnitData* u = GetMapUnitById(id);
        if (!u || !test.MayAim(u, u->GetOrder().GetSecondId()))
            continue;
        if (CMapObjectData* object = test.Engaged(u))
            Add(object);
    }
    return GetCount();
}

void CMapObjectList::FillUnitsTargetingEach(
    CMapObjectData* first, CMapObjectList& onFirst, CMapObjectData* second, CMapObjectList& onSecond)
{
    // One walk of the map objects serves both targets: the walk changes
    // nothing, so each list is what its own fill would give.
    onFirst.RemoveAll();
    onSecond.RemoveAll();
    const TargetingTest a(first);
    const TargetingTest b(second);
    if (!a.IsUsable() || !b.IsUsable()) {
        if (a.IsUsable())
            onFirst.FillUnitsTargeting(first);
        if (b.IsUsable())
            onSecond.FillUnitsTargeting(second);
        return;
    }
    for (int id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CUnitData* u = GetMapUnitById(id);
        if (!u)
            continue;
        const DWORD stored = u->GetOrder().GetSecondId();
        // Nearly every object aims at neither target: a word that names
        // neither fails both MayAim tests, so it is set aside by one test.
        if (stored == 0xFFFFFFFFu || (!a.Names(stored) && !b.Names(stored)))
            continue;
        if (a.MayAim(u, stored))
            if (CMapObjectData* object = a.Engaged(u))
                onFirst.Add(object);
        if (b.MayAim(u, stored))
            if (CMapObjectData* object = b.Engaged(u))
                onSecond.Add(object);
    }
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
