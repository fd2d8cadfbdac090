// A city's neighbourhood: the cities whose regions border its own (the
// adjacency search), the six-city neighbour table, and the frontier of its
// facility slots.
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/HardRuleValues.h"
#include "world/records/HardRules.h"
#include "world/search/ForceFrontier.h"
#include "world/search/GameDataAround.h"
#include "world/search/NeighbourCities.h"
#include "world/store/WorldStore.h"

namespace {

// Keeps the list's cities that the predicate accepts, the city's force as
// reference unless a block is given.
int FilterCities(CCityList& list, CCityData& city, ListPredicate predicate, CListBlock* block)
{
    // Without a predicate the list is left whole, and a block passed alongside is ignored.
    if (!predicate)
        return list.GetCount();
    CListRefTest test(city.GetForce());
    // The list is both source and target, so it is filtered in place. The fallback test lives on
    // this stack frame and serves only for the duration of the call.
    list.FilterFromWithArgs(list, predicate, block ? block : &test);
    return list.GetCount();
}

} // namespace

int CCityData::GetAroundCities(CCityList& list, ListPredicate predicate, CListBlock* block)
{
    CCityAround around;
    around.GetAround(list, GetIndex());
    return FilterCities(list, *this, predicate, block);
}

int CCityData::GetNeighbourCities(CCityList& list, ListPredicate predicate, CListBlock* block)
{
    list.RemoveAll();
    int row[kNeighbourCitiesPerCity];
    GetNeighbourCityIndexes(GetIndex(), row);
    list.FillFromIntIds(row, kNeighbourCitiesPerCity);
    // A linked tool's attack relations join the cities the map makes
    // neighbours.
    for (int k = 0; k < gamelink::kHardRelations; ++k) {
        CCityData* related = GetCityByIndex(HardAttackRelation(GetIndex(), k));
        // A related city may already stand in the list, from the table or from an earlier
        // relation; the Contains test keeps it from being entered twice.
        if (IsGameObjectValid(related) && !list.Contains(related))
            list.Add(related);
    }
    // Filtering comes last so that the related cities added above must pass the predicate as well.
    return FilterCities(list, *this, predicate, block);
}

int CCityData::GetCitiesAroundFacilities(CChiikiBuildingList& list, ListPredicate predicate)
{
    list.RemoveAll();
    CCityList cities;
    // Called without a predicate: the one given here is meant for facilities, not for cities.
    GetNeighbourCities(cities);
    for (CGameDataList::Position pos = cities.GetHeadPosition(); pos;) {
        CChiikiBuildingList facilities;
        static_cast<CCityData*>(CGameDataList::GetNext(pos))->GetFacilities(facilities);
        list.AddFrom(facilities);
    }
    if (predicate) {
        // Unlike the city searches, the predicate gets a default block here, so this city's force
        // is not handed to it as reference.
        CListBlock block;
        list.FilterFromWithArgs(list, predicate, &block);
    }
    return list.GetCount();
}

bool CCityData::IsAroundCity(const CGameData* city)
{
    CCityList list;
    GetAroundCities(list);
    // The search has already run when the null test is made; a null city simply answers false.
    return city && list.Contains(city);
}

int CCityData::CountAroundCities()
{
    CCityList list;
    return GetAroundCities(list);
}

void CCityData::AppendAroundCityNames(CString& text)
{
    CCityList list;
    GetAroundCities(list);
    bool first = true;
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
        const CCityData* city = static_cast<const CCityData*>(CGameDataList::GetNext(pos));
        // The separator goes before each name except the first. Text already in the string is
        // kept, and nothing separates it from the first name.
        if (!first)
            text += "‧";
        text += city->GetName();
        first = false;
    }
}

int CCityData::GetAroundCityIndex(int n)
{
    const CCityData* city = GetAroundCityAt(n);
    return city ? city->GetIndex() : -1;
}

// Each call repeats the whole search, so a caller walking n from 0 upwards pays for one search per
// step. The result points at the record itself and is used after the local list is gone.
CCityData* CCityData::GetAroundCityAt(int n)
{
    CCityList list;
    GetAroundCities(list);
    return static_cast<CCityData*>(list.GetAtIndex(n));
}

bool CCityData::HasFrontierSlot(ListPredicate predicate)
{
    CForceData* force = GetForce();
    CChiikiBuildingList slots;
    GetAllFacilitySlots(slots);
    if (predicate) {
        // The city's force is the reference for the predicate, as in FilterCities, and is also the
        // force whose border is tested below.
        CListRefTest test(force);
        slots.FilterFromWithArgs(slots, predicate, &test);
    }
    CForceFrontier frontier;
    // The walk stops at the first border slot; a city whose slots were all filtered out answers
    // false.
    for (CGameDataList::Position pos = slots.GetHeadPosition(); pos;)
        if (frontier.IsBorderBuilding(force, CGameDataList::GetNext(pos)))
            return true;
    return false;
}
