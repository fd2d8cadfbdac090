/*
 * Adds the season to a base chosen by one rank test, so winter (3) gives 6, or 10 for a
 * high-ranked player; a missing rank record counts as not high.
 */
#include "world/store/TurnMusic.h"

#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/KanshakuData.h"
#include "world/store/WorldStore.h"

bool IsPlayerOfHighRank(const CForceData* force)
{
    if (!IsGameObjectValid(force) || !force->IsPlayerForce())
        return false;
    const CKanshakuData* rank = force->GetKanshakuData();
    return rank && rank->GetIndex() >= 0 && rank->GetIndex() <= 2;
}

int GetTurnMusicNumber(const CForceData* force)
{
    const int season = GetGameProgress().GetSeason();
    return season + (IsPlayerOfHighRank(force) ? 7 : 3);
}
