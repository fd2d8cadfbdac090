// A force's cities and facilities, and the nearest of them to a square.
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// Keeps the list's records the predicate accepts.
int Filtered(CGameDataList& list, ListPredicate predicate, CListBlock* block)
{
    // Without a predicate the list stays as gathered and only its count is answered. With one, the
    // list is filtered in place, being both source and target.
    if (predicate) {
        CListBlock bare;
        list.FilterFromWithArgs(list, predicate, block ? block : &bare);
    }
    return list.GetCount();
}

} // namespace

// Replaces the list's contents with this force's cities in index order, then narrows them; the
// answer is the count after filtering.
int CForceData::GetCities(CCityList& list, ListPredicate predicate, CListBlock* block) const
{
    list.RemoveAll();
    for (int i = 0; i < kCityCount; ++i) {
        CCityData* city = GetCityByIndex(i);
        if (IsGameObjectValid(city) && city->IsOwnedByForce(this))
            list.Add(city);
    }
    return Filtered(list, predicate, block);
}

int CForceData::GetCorpsFacilities(CChiikiBuildingList& list, ListPredicate predicate, CListBlock* block) const
{
    list.RemoveAll();
    // The bound is exclusive, so ids 0 to 249 are walked: the city range and the building range,
    // but no units.
    for (MapObjectId id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        // Ownership is tested against this very force object, so facilities of another corps under
        // the same main force are left out.
        if (facility && !facility->IsVacant() && !facility->IsUnderConstruction() && !facility->IsCityFacility()
            && facility->GetCorps() == this)
            list.Add(facility);
    }
    return Filtered(list, predicate, block);
}

CChiikiBuildingData* CForceData::GetNearestInList(const CSquareData* square, const CGameDataList& list)
{
    if (!IsGameObjectValid(square))
        return nullptr;
    CChiikiBuildingData* nearest = nullptr;
    int best = -1;
    // GetNext moves pos on as it reads, so it must run exactly once in each pass.
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
        CChiikiBuildingData* facility = DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos));
        const CSquareData* own = facility ? GetSquareAtPoint(facility->GetSquarePosition()) : nullptr;
        const int distance = square->GetMapDistanceTo(own);
        if (distance == 0)
            return facility;
        // A negative distance is skipped, and a tie keeps the earlier record: distances 7, 4, 4
        // choose the first 4.
        if (distance > 0 && (best < 0 || distance < best)) {
            nearest = facility;
            best = distance;
        }
    }
    return nearest;
}

CChiikiBuildingData* CForceData::GetNearestOwnFacility(
    const CSquareData* square, const CUnitData* unit, bool citiesOnly) const
{
    CChiikiBuildingList list;
    if (citiesOnly) {
        CCityList cities;
        // Cities are taken from the main force, while the other branch looks only at this corps.
        GetMainForce()->GetCities(cities);
        list.AddFrom(cities);
    } else {
        GetCorpsFacilities(list);
    }
    // A garrison's own base is taken out, so the answer is some other place than the one it
    // already holds.
    if (IsGameObjectValid(unit) && unit->IsGarrison())
        list.Remove(unit->GetBase());
    return list.IsEmpty() ? nullptr : GetNearestInList(square, list);
}

CChiikiBuildingData* CForceData::GetNearestCorpsFacility(const CSquareData* square, const CUnitData* unit) const
{
    return GetNearestOwnFacility(square, unit, false);
}
