// A facility's neighbourhood: the facilities whose regions border its own,
// its place on its force's frontier, and the searches around it.
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/search/ForceFrontier.h"
#include "world/search/GameDataAround.h"
#include "world/search/SquareMapping.h"
#include "world/search/UnitMapping.h"
#include "world/store/WorldStore.h"

// Fills the list with the bordering facilities, looked up by this facility's id, then filters it
// in place if a predicate is given. The reference and the argument reach the predicate through the
// test object and have no effect without one.
int CChiikiBuildingData::GetAroundFacilities(
    CChiikiBuildingList& list, CGameData* reference, ListPredicate predicate, int argument)
{
    CChiikiBuildingAround around;
    around.GetAround(list, GetId());
    if (predicate) {
        CListRefTest test(reference, 0, argument);
        list.FilterFromWithArgs(list, predicate, &test);
    }
    return list.GetCount();
}

int CChiikiBuildingData::GetAroundFacilitiesOfForce(CChiikiBuildingList& list, ListPredicate predicate, int argument)
{
    return GetAroundFacilities(list, GetForce(), predicate, argument);
}

int CChiikiBuildingData::CountAroundFacilities()
{
    CChiikiBuildingList list;
    return GetAroundFacilities(list, nullptr);
}

// Adds to whatever the text already holds. The separator goes before each name but the first, so
// none is left at the end.
void CChiikiBuildingData::AppendAroundNames(CString& text)
{
    CChiikiBuildingList list;
    GetAroundFacilities(list, nullptr);
    bool first = true;
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
        const auto* facility = static_cast<const CChiikiBuildingData*>(CGameDataList::GetNext(pos));
        if (!first)
            text += "‧";
        facility->AppendNameWithKind(text);
        first = false;
    }
}

bool CChiikiBuildingData::IsBorderBuilding()
{
    CForceFrontier frontier;
    return frontier.IsBorderBuilding(GetForce(), this);
}

// Puts the search's square count from bit 12 up and the map distance below it, so keys compare by
// path first and by distance on ties, as long as the distance stays under 4096. 3 squares at
// distance 5 give 3 * 4096 + 5 = 12293. An invalid object gives 0.
int CChiikiBuildingData::GetDistanceKey(CMapObjectData* object)
{
    if (!IsGameObjectValid(object))
        return 0;
    CSquareData* goal = GetSquareAtPoint(object->GetSquarePosition());
    CUnitSquareMapping search;
    search.InitFromMapObject(this, goal);
    CSquareList path;
    const int squares = search.SearchList(path);
    return (squares << 12) | GetMapDistance(GetSquarePosition(), object->GetSquarePosition());
}

void CChiikiBuildingData::StoreDistanceKey(CMapObjectData* object)
{
    m_garrison.SetOrderValue(GetDistanceKey(object));
}

// The list is emptied first, so a null square or one outside the influence area leaves it empty.
int CChiikiBuildingData::GetClearRoute(CSquareList& list, CSquareData* square)
{
    list.RemoveAll();
    if (!square || !m_influence.Contains(square))
        return 0;
    CRakusekiRouteMapping route(this, square);
    return route.GetClearRoute(list);
}

// Bit 0x8000 is added to the flags a square already has; nothing here takes it off again.
void CChiikiBuildingData::MarkRangeSquares()
{
    CNekketsuRangeMapping range(this);
    range.SearchList(m_range);
    for (CGameDataList::Position pos = m_range.GetHeadPosition(); pos;) {
        CSquareData* square = static_cast<CSquareData*>(CGameDataList::GetNext(pos));
        square->SetFlags(square->GetFlags() | 0x8000);
    }
}
