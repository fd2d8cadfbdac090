// Until the list family lands: the record members it adds, as it adds them.
// PENDING-LISTS: this file goes when the list family is merged.
#include <algorithm>
#include <cstdlib>

#include "world/lists/TypedLists.h"
#include "world/records/MapGeometry.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

// Scans the list once and keeps the smallest positive distance. Negative distances are passed
// over, and a tie keeps the earlier entry: for 5, -1, 3, 3 the answer is the first 3. An invalid
// square or a list without a usable facility gives null.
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
        // Nothing can be nearer than 0, so the search ends here.
        if (distance == 0)
            return facility;
        // The test on best is needed because bestDistance starts at 0, which no positive distance
        // could beat.
        if (distance > 0 && (!best || distance < bestDistance)) {
            best = facility;
            bestDistance = distance;
        }
    }
    return best;
}

// With citiesOnly the candidates are the cities of the main force; otherwise they are the
// facilities GetCorpsFacilities collects for this force.
CChiikiBuildingData* CForceData::GetNearestOwnFacility(CSquareData* square, CUnitData* unit, bool citiesOnly) const
{
    CChiikiBuildingList list;
    if (citiesOnly) {
        CCityList cities;
        GetMainForce()->GetCities(cities);
        list.AddFrom(cities);
    } else
        GetCorpsFacilities(list);
    // A garrison's own base is taken out before the search, so that it cannot be the answer. If it
    // was the sole candidate, the result is null.
    if (IsGameObjectValid(unit) && unit->IsGarrison())
        list.Remove(unit->GetBase());
    return list.IsEmpty() ? nullptr : GetNearestInList(square, list);
}

CChiikiBuildingData* CForceData::GetNearestCorpsFacility(CSquareData* square, CUnitData* unit) const
{
    CChiikiBuildingList list;
    GetCorpsFacilities(list);
    if (IsGameObjectValid(unit) && unit->IsGarrison())
        list.Remove(unit->GetBase());
    return list.IsEmpty() ? nullptr : GetNearestInList(square, list);
}

// The unit searches by route cost wait for the cost search; until then the
// straight distance between centres stands in for the cost.
namespace {
int BridgeDistance(CUnitData* from, CMapObjectData* to)
{
    return GetMapDistance(from->GetMapPosition(), to->GetMapPosition());
}
bool IsOfCauseForce(CMapObjectData* object, CGameData* cause)
{
    // The test for a null force matters: without it an object with no force would equal a cause
    // with no force. An invalid or null cause matches nothing.
    return IsGameObjectValid(cause) && cause->GetForce() && object->GetForce() == cause->GetForce();
}
} // namespace

// Leaves the distance in the object's work value, where the sorts below pick it up. The value
// belongs to the object and not to the list, so a later search from another unit overwrites it.
void CUnitData::SetSearchCost(CMapObjectData* object)
{
    if (object)
        object->SetWorkValue(BridgeDistance(this, object));
}

int CUnitData::CollectNearEnemies(CUnitList& list, int n, CGameData* cause)
{
    list.RemoveAll();
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        // Validity comes first, since the later tests use the unit. Units of the cause's force are
        // left out even when hostile.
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
    CollectNearEnemies(list, n, cause);
    CUnitList kept;
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
        CUnitData* unit = DynamicDowncast<CUnitData>(CGameDataList::GetNext(pos));
        // The limit is inclusive and applies to travel time, not to the distance stored for
        // sorting. Collecting into a second list keeps the sorted order and avoids removing
        // entries while walking the list.
        if (unit && GetTravelTimeTo(unit) <= limit)
            kept.Add(unit);
    }
    list.CopyFrom(kept);
    return list.GetCount();
}

int CUnitData::CollectEnemyFacilities(CChiikiBuildingList& list, int n, CGameData* cause)
{
    list.RemoveAll();
    // The upper bound is exclusive, so the scan stops before the unit ids.
    for (int id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (!facility || !IsWithinReach(facility, n))
            continue;
        // Unowned facilities pass whatever the cause is; owned ones must be hostile and not belong
        // to the cause's force.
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
    if (!object)
        return 0;
    const POINT centre = object->GetSquarePosition();
    // Squares are listed ring by ring outwards, so the list is ordered by nearness without a sort;
    // ring 0 is the centre itself. Away from the map edge, 10 rings cover 21 x 21 = 441 squares.
    for (int ring = 0; ring <= 10; ++ring)
        for (int y = centre.y - ring; y <= centre.y + ring; ++y)
            for (int x = centre.x - ring; x <= centre.x + ring; ++x) {
                // The larger of the two offsets must equal the ring, which keeps just its border
                // and prevents duplicates. In ring 2 the offset (2, 1) is kept, while (1, 1) was
                // already listed in ring 1.
                if (std::max(std::abs(x - centre.x), std::abs(y - centre.y)) != ring || x < 0 || y < 0
                    || x >= GetMapWidth() || y >= GetMapHeight())
                    continue;
                if (CSquareData* square = GetSquareAtXY(x, y))
                    list.Add(square);
            }
    return list.GetCount();
}
