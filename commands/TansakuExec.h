// 23 探索 search: an officer walks to a facility and searches it; what he
// finds is decided by the search's event group (the story events bound to
// the place, then the four outcomes) with the roll fixed at dispatch. Also
// the chances the outcomes and the planners use, and the recruit chance
// that a found person's recruitment shares with 24 登庸.
#pragma once

#include "commands/PersonCommandExec.h"

class CItemData;
class CItemList;

// The persons hidden at the facility, not yet discovered; the count.
int CollectUndiscoveredPersons(CChiikiBuildingData* object, CPersonList& list);
// The items lying at the facility (nobody holds them); the count.
int CountItemsAt(const CChiikiBuildingData* object);
// A random one of them; null when there is none.
CItemData* PickItemAt(const CChiikiBuildingData* object);

// Percent: 0 when the place hides nobody; else (sqr(100 x n) x
// AbilityToEffectHigh(politics) x 2) / 30, n the undiscovered persons.
int GetSearchPersonChance(CPersonData* actor, CChiikiBuildingData* object);
// Percent: 0 without items; else (sqr(100 x n) x AbilityToEffectHigh
// (politics)) / 90, n the items lying there.
int GetSearchItemChance(CPersonData* actor, CChiikiBuildingData* object);
// Percent, not clamped (0 or less never succeeds, 100 or more always): 0
// when the target's loyalty toward the recruiter's force is below 50, or
// when a target who is not a captive is fully loyal to his own force.
int GetRecruitChance(CPersonData* recruiter, CPersonData* target);

// The seed of a search's pre-rolled outcome and of its forecast.
std::uint32_t GetSearchSeed(const CPersonData* actor, const CGameData* target);

class CTansakuExec : public CTargetedExec<CPersonActionExec, 23> {
public:
    using CTargetedExec::CTargetedExec;

    // The person test and a valid target.
    int CanRun() override;
    // The announcement (message 5669), the agent with the pre-rolled value.
    void ApplyEffect() override;
    // The event group of the target; without one the agent goes home.
    CTask* Show() override;
    // 1 when the strategist foresees a find, 3 when he does not.
    int Forecast(bool show) override;
};
