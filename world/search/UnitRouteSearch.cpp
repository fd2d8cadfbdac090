/*
 * Answers route requests with the whole-map search: each call builds its own CUnitSquareMapping
 * and fills the caller's path, so the one static object keeps no state between calls.
 */
#include "world/search/UnitRouteSearch.h"

#include "world/lists/TypedLists.h"
#include "world/records/MapGeometry.h"
#include "world/records/MapObjectData.h"
#include "world/search/UnitMapping.h"
#include "world/store/WorldStore.h"

namespace {

class CUnitRouteSearch : public IUnitRouteSearch {
public:
    void FindSquareRoute(int fromSquare, int toSquare, CSquareList& path) override
    {
        CUnitSquareMapping search(GetSquareByIndex(fromSquare), GetSquareByIndex(toSquare));
        search.SearchList(path);
    }
    void FindObjectRoute(CMapObjectData* from, int toSquare, CSquareList& path) override
    {
        CUnitSquareMapping search;
        search.InitFromMapObject(from, GetSquareByIndex(toSquare));
        search.SearchList(path);
    }
};

CUnitRouteSearch g_search;

} // namespace

void InstallUnitRouteSearch()
{
    SetUnitRouteSearch(&g_search);
}

// Detached before the costs are freed; the other way round, a request in between could build them
// again.
void ReleaseUnitRouteSearch()
{
    SetUnitRouteSearch(nullptr);
    FreeUnitSquareCostTemplate();
}
