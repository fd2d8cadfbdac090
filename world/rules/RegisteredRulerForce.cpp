/*
 * Undoes a founding by finding the main force the person rules, stripping its cities and their
 * garrisons of their corps, putting the ruler on standby and resetting the force slot last.
 */
#include "world/rules/RegisteredRulerForce.h"

#include "world/lists/MapLists.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

bool DissolveRegisteredRulerForce(CPersonData* ruler)
{
    if (!IsGameObjectValid(ruler))
        return false;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force) || !force->IsMainForce() || force->GetRuler() != ruler)
            continue;
        // The cities are gathered first, because RemoveFromCorps takes them from the force while
        // the loop runs.
        CCityList cities;
        force->GetCities(cities);
        for (CGameDataList::Position pos = cities.GetHeadPosition(); pos;)
            if (auto* city = DowncastGameObject<CCityData>(CGameDataList::GetNext(pos))) {
                city->RemoveFromCorps();
                // Its garrison too, so that a force founded later in the same slot does not own it.
                city->SetCorps(nullptr);
            }
        ruler->RemoveFromUnit();
        ruler->SetStatus(kPersonStandby, nullptr);
        // Done before Reset, while the force still holds its data.
        InvalidateFrontierCaches(force);
        force->Reset();
        return true;
    }
    return false;
}
