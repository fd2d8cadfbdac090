// The interception planner's world: the defence world with city 0 holding
// 40,000 troops, its ruler having acted and two titled officers free, and the
// tactic records blank. Routes and linked tables kept from another test's
// world are not this one's.
#pragma once

#include "ai/GeigekiPlanner.h"
#include "tests/ai/DefenceWorld.h"
#include "world/records/HeihouData.h"
#include "world/records/ShakuiData.h"

class InterceptionWorldTest : public DefenceWorldTest {
protected:
    static constexpr int kTitle = 10; // leads up to 30,000

    void SetUp() override
    {
        DefenceWorldTest::SetUp();
        ForgetInterceptionRoutes();
        CGeigekiPlanner::ForgetLinkedTables();
        home->SetTroops(40000, 0);
        CShakuiData* title = GetShakuiByIndex(kTitle);
        title->Clear();
        title->SetIndex(kTitle);
        title->SetValues(30000, 0, 0, CForceData::kNoRank, 10, 0, 0);
        own->GetLeader()->SetFlags(0x1000, true);
        for (int i = 0; i < 2; ++i)
            NewPerson(200 + i, kPersonOfficer, &home->GetGarrison(), 80, 80)->SetShakui(kTitle);
        for (int i = 0; i < kHeihouCount; ++i) {
            CHeihouData* tactic = GetHeihouByIndex(i);
            tactic->Clear();
            tactic->SetIndex(i);
        }
    }
    void TearDown() override
    {
        CGeigekiPlanner::ForgetLinkedTables();
        DefenceWorldTest::TearDown();
    }
    // A unit of the enemy at (x, y) attacking the object.
    CUnitData* Attacker(int index, int x, int y, int troops, CMapObjectData* target)
    {
        return UnitOf(enemy, index, x, y, troops, target);
    }
};
