/*
 * Gives the world store one object through which it can mark the shared map tables stale or dirty,
 * and keeps references on the counted ones from installation to release. The mark calls only
 * forward to the caches' own functions, so no map data is held here.
 */
#include "world/search/MapCaches.h"

#include "world/search/ForceFrontier.h"
#include "world/search/GameDataAround.h"
#include "world/search/NeighbourCities.h"
#include "world/search/UnitMapping.h"
#include "world/store/WorldStore.h"

namespace {

class CMapCaches : public IMapCaches {
public:
    void MarkForceAdjacencyStale() override
    {
        CCorpsAround::MarkStale();
        CForceAround::MarkStale();
    }
    void MarkAllAdjacencyStale() override
    {
        CChiikiBuildingAround::MarkStale();
        CCityAround::MarkStale();
        MarkForceAdjacencyStale();
        MarkNeighbourCitiesStale();
        // The whole-map route's terrain costs belong to the map just read.
        FreeUnitSquareCostTemplate();
    }
    void MarkAllFrontiersDirty() override { CForceFrontier::MarkAllFrontiersDirty(); }
    void MarkForceFrontierDirty(const CForceData* force) override { CForceFrontier::MarkForceFrontierDirty(force); }
};

CMapCaches g_caches;
bool g_installed = false;

void TakeReferences(int n)
{
    CChiikiBuildingAround::AddReferences(n);
    CCityAround::AddReferences(n);
    CCorpsAround::AddReferences(n);
    CForceAround::AddReferences(n);
    CForceFrontier::AddReferences(n);
}

} // namespace

void InstallMapCaches()
{
    // A repeated install sets the pointer again but takes no second set of references, which
    // matches the single drop in ReleaseMapCaches.
    if (!g_installed)
        TakeReferences(1);
    g_installed = true;
    SetMapCaches(&g_caches);
}

void ReleaseMapCaches()
{
    // The store loses the pointer before the references go; when nothing was installed, no
    // reference is dropped.
    SetMapCaches(nullptr);
    if (!g_installed)
        return;
    g_installed = false;
    CChiikiBuildingAround::DropReferences(1);
    CCityAround::DropReferences(1);
    CCorpsAround::DropReferences(1);
    CForceAround::DropReferences(1);
    CForceFrontier::DropReferences(1);
}
