// The computer's luring 延攬 (56): officers of good politics court the least
// loyal officers of the force the policy aims at, with the recruitment's
// estimate and executor under their own command.
#pragma once

#include "ai/TouyouPlanner.h"

class CEnranPlanner : public CTouyouPlanner {
public:
    static constexpr int kCommandType = 56;

    CEnranPlanner(CTask* parent, CForceData* actor);

    // A restrained force lets half of its turns pass, a shielded target
    // three quarters of the rest; the target's viceroys, strategists and
    // officers of loyalty 90 or less, least loyal first; the available
    // officers of the own cities with politics 45..115.
    int Start() override;
};
