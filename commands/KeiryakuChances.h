// The chances of the strategies (percent; below 1 never succeeds), which
// their executors and the planners share, and the strategist's generic
// forecast from a chance. estimate: asked for an estimate, which leaves out
// what only the agent's arrival settles (the target's state or troops);
// false is the chance on arrival.
#pragma once

#include <cstdint>

class CChiikiBuildingData;
class CForceData;
class CItemData;
class CPersonData;
class CPersonList;
class CUnitData;

// 25 偽報: 0 when (on arrival) the unit is not in state 1 or 5 or a member
// holds tactic 22; else min(35, max(0, INT - M + 10) x 3 / 4) / D, M the
// best intelligence among its members, D 2 for formation 7, else 1.
int GetGihouChance(CPersonData* actor, CUnitData* target, bool estimate);
// 26 擾亂: 0 when (on arrival) the unit is not in state 1, its formation is
// 27 or a member holds tactic 22; else min(30, max(0, INT - M + 10) x 3 /
// 4) / D, M the best leadership among its members.
int GetKakuranChance(CPersonData* actor, CUnitData* target, bool estimate);
// 27 激勵: 0 when (on arrival) the unit is in state 8; else 20 when the actor
// has learned tactic 28, plus (INT - 30) / 2.
int GetGekireiChance(CPersonData* actor, CUnitData* target, bool estimate);
// 28 救援: 0 when, on arrival, the unit's troops are at its limit; else
// (LEAD - 30) x 5 / 4 (an estimate does not look at the troops).
int GetKyuuenChance(CPersonData* actor, CUnitData* target, bool estimate);
// 29 離間: min(40, (7 - Q) x 5 - the target's INT + INT), Q the target's
// righteousness.
int GetRikanChance(CPersonData* actor, CPersonData* target);
// 30 燒夷: 0 at durability 100 or less; else min(50, WAR - 2 x LEAD of the
// facility's leading person / 3 - 20).
int GetYakiuchiChance(CPersonData* actor, CChiikiBuildingData* target);
// The same for an actor and a target known to be valid.
int GetYakiuchiChanceOfValid(const CPersonData& actor, CChiikiBuildingData& target);
// The durability a burn takes: min(durability - 10, AbilityToEffect(WAR) /
// 7 + durability / 50 + spread - 3), spread the roll 0..4; never below 0,
// so a weak burner never raises it, and never takes the facility below 10.
int GetYakiuchiDurabilityLoss(CPersonData* actor, CChiikiBuildingData* target, int spread);
// 32 流言: 0 when both forces are the player's; else min(40, INT - (ruler
// INT + S) / 2), ruler the first force's, S its strategist's intelligence
// (60 without one).
int GetRyuugenChance(CPersonData* actor, CForceData* first, CForceData* second);

// 31 奪取's three chances against a facility, each 0 when it has nothing to
// take: the item (only on a 50% draw, which every asking makes), the own
// people held captive there, the funds of the facility's corps.
struct DasshuChances {
    int item = 0;
    int people = 0;
    int funds = 0;
    // The least valuable item carried by a person at the facility (the first
    // of equals in person order) and its holder; null when none.
    CItemData* loot = nullptr;
    CPersonData* holder = nullptr;
    // The largest of the three: the command's chance.
    int Best() const;
};
// A = WAR - 2 x the item's worth - the holder's highest ability; B = n + WAR
// / 20 with n captives of the actor's force there; C = min(25, WAR - troops /
// 1000 - (2 x LEAD of the facility's leading person + 30) / 3).
DasshuChances GetDasshuChances(CPersonData* actor, CChiikiBuildingData* target);
// The command's chance: the largest of the three (one asking, one draw).
int GetDasshuChance(CPersonData* actor, CChiikiBuildingData* target);
// The captives at the facility whose home force is the actor's force's.
int CollectOwnCaptivesAt(CPersonData* actor, CChiikiBuildingData* target, CPersonList& list);

// The generic strategy forecast: 3 (failure foreseen) when exactly one of
// "the roll is below the chance" and "the roll is below the accuracy"
// holds, else 1. The roll is the seeded one the dispatch stores.
int ForecastFromChance(int chance, int accuracy, std::uint32_t seed);
