// The computer's recruitment 登庸 (24): officers of fair politics ask free
// persons on the force's land or on nobody's, and captives held in its
// facilities, the ablest first, each with the officer likeliest to win him.
#pragma once

#include "ai/PairPlanner.h"

class CTouyouPlanner : public CPairPlanner {
public:
    static constexpr int kCommandType = 24;

    CTouyouPlanner(CTask* parent, CForceData* actor);

    // A restrained force lets half of its turns pass; the available
    // officers of the own cities with politics 35..115, best first; the
    // persons it may ask, ablest first.
    int Start() override;

    CGameDataList& GetTargets() override { return m_targets; }

    // Whether the force may ask the person: a free one at a facility of its
    // own, or unheld on its land or on nobody's; a captive in its keeping.
    static bool IsRecruitTarget(const CForceData* force, const CPersonData* person);

protected:
    CTouyouPlanner(CTask* parent, int commandType, CForceData* actor);

    // Certain success 100, certain failure 0, else the recruit chance,
    // which is also the key.
    int Estimate(CPersonData* actor, CGameData* target, int& key) override;

    CPersonList m_targets;
};
