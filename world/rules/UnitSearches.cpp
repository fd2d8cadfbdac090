// The searches the unit rules use: the enemies and enemy facilities near a
// unit, ordered by the cost of the unit's route to them, and the squares the
// unit's route search reaches from an object.
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/search/UnitMapping.h"
#include "world/store/WorldStore.h"

namespace {
bool IsOfCauseForce(const CMapObjectData* object, const CGameData* cause)
{
    const CForceData* force = IsGameObjectValid(cause) ? cause->GetForce() : nullptr;
    return force && object->GetForce() == force;
}
} // namespace

void CUnitData::SetSearchCost(CMapObjectData* object)
{
    if (!object)
        return;
    // The search runs from the target back to the unit: the cost of the
    // route is that of its first step off the unit's squares, the target's
    // own squares (which may be closed to others) not counted.
    CSquareData* target = GetSquareAtPoint(object->GetSquarePosition());
    CUnitSquareMapping mapping;
    mapping.InitFromMapObject(this, target);
    mapping.Search();
    MappingNodeList path;
    mapping.TracePath(path);
    int cost = kMappingUnreached;
    if (path.size() >= 2 && (path.back()->flags & kNodeStart))
        cost = path[1]->cost;
    object->SetWorkValue(cost);
}

int CUnitData::CollectNearEnemies(CUnitList& list, int n, CGameData* cause)
{
    list.RemoveAll();
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit) || unit == this || !unit->TestFlags(kFlagOnField) || !IsHostileTo(unit)
            || IsOfCauseForce(unit, cause) || !IsWithinReach(unit, n))
            continue;
        SetSearchCost(unit);
        list.Add(unit);
    }
    list.SortByKey(KeyWorkValue, 1);
    return list.GetCount();
}

int CUnitData::CollectNearEnemiesWithin(CUnitList& list, int n, int limit, CGameData* cause)
{
    CUnitList near;
    CollectNearEnemies(near, n, cause);
    list.RemoveAll();
    for (CGameDataList::Position pos = near.GetHeadPosition(); pos;) {
        CUnitData* unit = DynamicDowncast<CUnitData>(CGameDataList::GetNext(pos));
        if (unit && GetTravelTimeTo(unit) <= limit)
            list.Add(unit);
    }
    return list.GetCount();
}

int CUnitData::CollectEnemyFacilities(CChiikiBuildingList& list, int n, CGameData* cause)
{
    list.RemoveAll();
    for (int id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (!facility || facility->IsVacant() || !IsWithinReach(facility, n))
            continue;
        if (!facility->IsUnowned() && (!IsHostileFacility(facility) || IsOfCauseForce(facility, cause)))
            continue;
        SetSearchCost(facility);
        list.Add(facility);
    }
    list.SortByKey(KeyWorkValue, 1);
    return list.GetCount();
}

int CUnitData::SearchSquaresFrom(CSquareList& list, CMapObjectData* object)
{
    list.RemoveAll();
    if (!IsGameObjectValid(object))
        return 0;
    CUnitSquareMapping mapping;
    mapping.InitFromMapObject(object, nullptr);
    return mapping.SearchList(list);
}
