// A scenario body read as a new game begins it, with every force handed to
// the computer (a player's turn would wait for him), for runs that let the
// computer play the whole world without a screen.
#pragma once

#include <vector>

#include "world/records/ByteCursor.h"
#include "world/records/ForceData.h"
#include "world/search/MapCaches.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

// Clears the world first; false when the body was refused. The map caches
// are marked stale.
inline bool LoadScenarioOnTheComputer(const std::vector<BYTE>& body)
{
    ClearWorld();
    ByteCursor cursor(static_cast<const void*>(body.data()), body.size());
    if (!ParseScenarioBody(cursor))
        return false;
    PostLoadPasses(true);
    for (int i = 0; i < kForceCount; ++i)
        if (CForceData* force = GetForceByIndex(i); IsGameObjectValid(force))
            force->SetPlayerControlled(false);
    InvalidateAllMapCaches();
    return true;
}
