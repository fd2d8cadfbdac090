// The computer's burning 燒夷 (30): the ordinary facilities of the force the
// policy aims at, unless that force is marked, that still stand at
// durability 50 or more, and whose commander is no great leader, are set on
// fire by a strong officer who lives next to them; the sturdiest first.
#pragma once

#include "ai/KeiryakuPlanner.h"
#include "world/lists/MapLists.h"

class CYakiuchiPlanner : public CKeiryakuPlanner {
public:
    static constexpr int kCommandType = 30;
    static constexpr int kLeastDurability = 50;

    CYakiuchiPlanner(CTask* parent, CForceData* actor);

    CGameDataList& GetTargets() override { return m_targets; }

protected:
    bool FillTargets() override;
    // Near the target and, besides, in its city or in a city around whose
    // neighbours the target's city lies.
    bool MayAct(CPersonData* actor, CGameData* target) override;

private:
    CChiikiBuildingList m_targets;
};

// A facility whose garrison commander a stratagem can still outwit: none,
// or of leadership 90 or less.
bool HasBeatableCommander(CChiikiBuildingData* facility);
