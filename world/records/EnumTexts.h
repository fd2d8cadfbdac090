// The one place that turns enumeration values of the world into their
// display texts. Every accessor answers the shared empty text for an index
// outside its range; the texts are constant and never freed.
#pragma once

const char* GetMarkName(int index); // 0-2
const char* GetDoneName(int index); // 0-1
const char* GetRelationName(int index); // 0-4, friendship grades
const char* GetDelegationPolicyName(int index); // 0-3
const char* GetPersonStatusName(int index); // 0-9
const char* GetAbilityName(int index); // 0-3
const char* GetSexName(int index); // 0-1
const char* GetPersonalityName(int index); // 0-3
const char* GetHealthStateName(int index); // 0-2
const char* GetFormationPositionName(int index); // 0-2
const char* GetFacilityTypeName(int index); // 0-10
const char* GetGarrisonStateName(int index); // 0-2
const char* GetTroopKindName(int index); // 0-8
const char* GetTargetKindName(int index); // 0-3
const char* GetFormationEffectText(int index); // 0-14
const char* GetItemTypeName(int index); // 0-12
const char* GetItemEffectText(int index); // 0-1
const char* GetUnitStateName(int index); // 0-8
const char* GetCommandName(int index); // 0-70
const char* GetSeasonName(int index); // 0-3
const char* GetOrientationName(int index); // 0-1
// One blank for facility types 1 and 3-10; empty for every other index.
const char* GetFacilityNameSuffix(int index);
const char* GetTerrainName(int index); // 0-7, terrain classes
const char* GetPolicyKindName(int index); // 0-6
// The name of the state title of that number; empty when there is no valid
// one.
const char* GetStateTitleName(int number);

// The state titles join the world with their records; they install the
// lookup of a title's name by number here (null: none).
using StateTitleNameLookup = const char* (*)(int number);
void SetStateTitleNameLookup(StateTitleNameLookup lookup);
