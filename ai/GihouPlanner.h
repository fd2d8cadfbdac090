// The computer's false report 偽報 (25): enemy units of 5,000 troops or more
// that march on the corps' places or units, and that none of the corps'
// units is already dealing with, get a false report from an officer of good
// intelligence nearby; the dullest commanders first.
#pragma once

#include "ai/KeiryakuPlanner.h"
#include "world/lists/UnitList.h"

class CGihouPlanner : public CKeiryakuPlanner {
public:
    static constexpr int kCommandType = 25;

    CGihouPlanner(CTask* parent, CForceData* actor);

    CGameDataList& GetTargets() override { return m_targets; }

    // A unit that stratagems against units may aim at: another force's,
    // 5,000 troops or more, not already deceived, in disarray, routed or
    // elated.
    static bool IsStratagemTarget(const CForceData* actor, CUnitData* unit);

protected:
    bool FillTargets() override;

private:
    CUnitList m_targets;
};
