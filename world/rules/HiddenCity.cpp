/*
 * Puts a dormant city, its harbour and three persons into play as a force of their own. A force
 * slot is chosen first, and the call stops before touching any record if something it needs is
 * absent. The garrisons are then woken, the slot is wiped and the force is founded, with title and
 * harbour assigned only once that has succeeded.
 */
#include "world/rules/HiddenCity.h"

#include "world/lists/PersonList.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {
constexpr int kHiddenCity = 45;
constexpr MapObjectId kHarbourId = 184;
constexpr int kIslandStateTitle = 4;
constexpr int kFoundEventFlag = 6;
constexpr int kIslandRuler = 675;
constexpr int kIslandOfficers[] = {676, 677};

// The slot the island's force had; a dormant one is taken again so that the
// force keeps its title, else any free slot.
CForceData* IslandForceSlot()
{
    CForceData* slot = FindMainForceByStateTitle(kIslandStateTitle, true);
    // A valid record under this title is a force in play and must not be overwritten, so only a
    // dormant one is reused.
    if (slot && !IsGameObjectValid(slot))
        return slot;
    return FindFreeForceSlot();
}
} // namespace

bool RevealHiddenCity()
{
    GetGameProgress().SetEventFlag(kFoundEventFlag);
    CCityData* city = GetCityByIndex(kHiddenCity);
    CPersonData* ruler = FindPersonByNumber(kIslandRuler);
    CForceData* force = IslandForceSlot();
    // A valid city means it is already in play, which keeps a second call from founding the force
    // again.
    if (!city || IsGameObjectValid(city) || !ruler || !force)
        return false;
    city->GetGarrison().SetState(CUnitData::kStateNormal);
    city->GetGarrison().SetCorps(nullptr);
    CBuildingData* harbour = GetBuildingByMapId(kHarbourId);
    if (harbour) {
        harbour->GetGarrison().SetState(CUnitData::kStateNormal);
        harbour->SetCorps(nullptr);
    }
    // Saved across Clear, so that the wiped record still carries the index of its own slot.
    const int index = force->GetIndex();
    force->Clear();
    force->SetIndex(index);
    CPersonList officers;
    for (int number : kIslandOfficers)
        if (CPersonData* officer = FindPersonByNumber(number))
            officers.Add(officer);
    if (!force->FoundForce(ruler, officers, city)) {
        // Founding failed, so the garrisons woken above are put back to empty.
        city->GetGarrison().SetState(CUnitData::kStateEmpty);
        if (harbour)
            harbour->GetGarrison().SetState(CUnitData::kStateEmpty);
        return false;
    }
    force->SetStateTitleIndex(kIslandStateTitle);
    if (harbour)
        harbour->SetCorps(force);
    return true;
}
