// The battle tactics' test world: two small field units of two forces, the
// tactic records of every group; its rolls come from ScriptedRolls
// (tests/support/FixedRolls.h).
#pragma once

#include "commands/tactics/HeihouSequence.h"
#include "commands/tactics/HeihouTactics.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/commands/CommandWorld.h"
#include "tests/game/TurnWorld.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/store/GameConfig.h"

namespace {

// SetUp builds on the command world: five officers and one foe, then an attacker at (8,8) led by
// own[0] and a defender beside it at (9,8). The tests may reshape squares, replace the units
// through MakeUnits or enlarge the attacker through AddMembers. Context reads the current unit
// pointers, so it has to be called after such a replacement.
class HeihouTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        host = new CProbeTask(journal, "host", nullptr);
        GetGameProgress().SetHandicapPercent(0);
        GetGameProgress().SetHistoryMode(0);
        GetGameProgress().SetVXOptions(0);
        GetGameConfig().SetEditionFlag(16, FALSE);
        for (int i = 0; i < 41; ++i) {
            CHeihouData* tactic = GetHeihouByIndex(i);
            tactic->Clear();
            tactic->SetIndex(i);
            // The groups by index: 0-5 are 0, 6-11 are 3, 12-22 and 31-34 are 4, 23-30 are 7,
            // 35-40 are 8.
            tactic->SetGroup(i <= 5 ? 0 : i <= 11 ? 3 : i <= 22 ? 4 : i <= 30 ? 7 : i <= 34 ? 4 : 8);
            tactic->SetRequiredProficiency(5000); // nobody learns by watching
            tactic->SetValue(0, 10); // power
            tactic->SetValue(CHeihouData::kCooldownValue, 6);
        }
        for (int i = 0; i < 5; ++i) {
            own[i] = NewPerson(10 + i, kPersonOfficer, nullptr, 60, 60);
            // Positions 0, 1, 5, 6 and 8: two officers in front, one in the middle row, two in the
            // rear.
            own[i]->SetFormationPosition(i < 2 ? i : i < 4 ? 3 + i : 8);
        }
        foe = NewPerson(20, kPersonOfficer, nullptr, 60, 60);
        attacker = NewFieldUnit(0, forceA, cityA, 8, 8, 5000, 60, {own[0]});
        defender = NewFieldUnit(1, forceB, cityB, 9, 8, 5000, 60, {foe});
    }
    // Both units made anew for the sides, with their members.
    void MakeUnits(CForceData* attackerSide, CForceData* defenderSide)
    {
        // Just the two leaders are renewed; own[1] to own[4] keep their state.
        own[0] = NewPerson(10, kPersonOfficer, nullptr, 60, 60);
        foe = NewPerson(20, kPersonOfficer, nullptr, 60, 60);
        attacker = NewFieldUnit(0, attackerSide, cityA, 8, 8, 5000, 60, {own[0]});
        defender = NewFieldUnit(1, defenderSide, cityB, 9, 8, 5000, 60, {foe});
    }
    HeihouContext Context(int attackerLoss = 100, int defenderLoss = 200) const
    {
        return HeihouContext {attacker, defender, attackerLoss, defenderLoss};
    }
    void AddMembers(int n)
    {
        // own[0] already leads the unit, so n is the total size, five at most.
        for (int i = 1; i < n; ++i) {
            own[i]->SetUnit(attacker);
            attacker->AddMember(own[i], false);
        }
    }

    CPersonData* own[5] = {};
    CPersonData* foe = nullptr;
    CUnitData* attacker = nullptr;
    CUnitData* defender = nullptr;
};

} // namespace
