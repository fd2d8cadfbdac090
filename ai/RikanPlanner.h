// The computer's discord 離間 (29): the loyal officers of the force the
// policy aims at, of intelligence 90 or less, are set against their ruler by
// the force's shrewdest available minds from anywhere; the least
// intelligent envoy who still promises goes first.
#pragma once

#include "ai/KeiryakuPlanner.h"
#include "world/lists/PersonList.h"

class CRikanPlanner : public CKeiryakuPlanner {
public:
    static constexpr int kCommandType = 29;
    static constexpr int kLeastLoyalty = 70;
    static constexpr int kMostIntelligence = 90;

    CRikanPlanner(CTask* parent, CForceData* actor);

    CGameDataList& GetTargets() override { return m_targets; }

protected:
    bool FillTargets() override;

private:
    CPersonList m_targets;
};
