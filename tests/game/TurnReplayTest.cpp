// A whole turn replayed: from the same save and the same generator state a
// turn leaves byte-identical worlds and shows the same things.
#include <sstream>

#include "game/turn/GameCommands.h"
#include "game/turn/MonthTask.h"
#include "game/turn/TurnTask.h"
#include "tests/game/TurnWorld.h"
#include "tests/support/StillClock.h"
#include "world/records/BuildingData.h"
#include "world/records/ByteCursor.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/SaveStamps.h"
#include "world/records/UnitData.h"
#include "world/store/SaveFormat.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

class TurnReplayTest : public TurnWorldTest {
protected:
    ScopedStillClock m_clock;

    // Two forces at war: armies in the field, one attacking a fort, one
    // starving, one elated, an agent on its way and garrisons at home.
    void BuildWorld()
    {
        CCityData* home = NewCity(0, nullptr, 3, 3, 4000);
        CForceData* player = NewForce(0, NewPerson(0, kPersonRuler, &home->GetGarrison()));
        player->AddCity(home);
        player->SetPlayerControlled(true);
        player->SetProvisions(30);
        player->SetFunds(5000);
        CCityData* other = NewCity(1, nullptr, 16, 11, 6000);
        CForceData* computer = NewForce(1, NewPerson(1, kPersonRuler, &other->GetGarrison()));
        computer->AddCity(other);
        computer->SetProvisions(50000);
        computer->SetFriendshipWith(player, 70);
        CBuildingData* fort = NewBuilding(0, 7, computer, other, 12, 8, 1500);
        NewPerson(2, kPersonOfficer, &fort->GetGarrison());
        fort->GetGarrison().ResetLeaderFlag();

        int next = 10;
        auto army = [&](int index, CForceData* force, CChiikiBuildingData* base, int x, int y, int troops, int code) {
            CPersonData* leader = NewPerson(next++, kPersonOfficer, nullptr);
            leader->SetPersonality(index % 4);
            CPersonData* second = NewPerson(next++, kPersonOfficer, nullptr);
            second->SetPersonality((index + 1) % 4);
            return NewFieldUnit(index, force, base, x, y, troops, 55 + index, {leader, second}, code);
        };
        CUnitData* attacker = army(0, player, home, 11, 8, 6000, 38);
        attacker->SetOrderObjectId(fort->GetIdWord());
        attacker->SetOrderSecondId(fort->GetIdWord());
        attacker->SetAttacking(TRUE);
        attacker->SetFormationIndex(9);
        CUnitData* elated = army(1, player, home, 6, 6, 2500, 39);
        elated->SetState(CUnitData::kStateElated);
        elated->SetStateTimer(4);
        CUnitData* defender = army(2, computer, other, 13, 9, 3000, 38);
        defender->SetOrderSecondId(attacker->GetIdWord());
        defender->SetAttacking(TRUE);
        army(3, computer, other, 15, 13, 1200, 22)->SetMorale(30);
        CUnitData* agent = army(4, player, home, 4, 4, 0, 23);
        agent->SetFlags(FALSE, CUnitData::kFlagOnField);
        agent->SetTravelDays(6);
    }

    // The world as a scenario had it: every table emptied and the fixture
    // built again, the same way each time.
    void RebuildWorld()
    {
        ClearRecordTables();
        ResetMapRecordTables();
        GetGameProgress().Reset();
        GetGameProgress().SetDataVersion(kWrittenSaveStamp);
        GetGameProgress().SetDayCount(DateToDayCount(200, 1, 1));
        for (int i = 0; i < kForceCount; ++i)
            GetForceByIndex(i)->SetIndex(i);
        BuildWorld();
    }

    std::vector<BYTE> SaveBody()
    {
        std::vector<BYTE> body(kSaveBodySize);
        EXPECT_TRUE(BuildSaveBody(body.data(), body.size(), "replay"));
        return body;
    }

    // Loads the save, seeds the generator and runs one whole turn (from the
    // month task to the end of the execution phase); answers what was shown.
    std::string RunTurnFrom(const std::vector<BYTE>& save, int seed)
    {
        // As a loaded game: the scenario's world, the save read over it.
        RebuildWorld();
        ByteCursor cursor(static_cast<const void*>(save.data()), save.size());
        EXPECT_TRUE(ParseSaveBody(cursor));
        game_srand(seed);
        display.Clear();
        CHostTask root;
        auto* turn = new CTurnTask(&root, FALSE);
        root.Give(turn);
        int months = 0;
        CTask* seen = nullptr;
        for (int n = 0; n < 100000 && months < 2; ++n) {
            root.RunStep();
            root.PostCommand(kTaskCommandEndTurn); // the player ends his turn at once
            CTask* child = turn->GetChild();
            if (child && child != seen && dynamic_cast<CMonthTask*>(child))
                ++months;
            seen = child;
        }
        EXPECT_EQ(months, 2) << "the turn came round to its next month";
        std::ostringstream log;
        for (const DisplayRecord& record : display.records) {
            log << record.kind << ' ' << record.number << '/' << record.second;
            for (CGameData* object : record.objects)
                log << ' ' << (object ? static_cast<long>(object->GetIdWord()) : -1L);
            for (LONG value : record.numbers)
                log << ' ' << value;
            log << '\n';
        }
        return log.str();
    }
};

} // namespace

TEST_F(TurnReplayTest, ATurnRunTwiceFromTheSameSaveAndSeedGivesTheSameWorldAndTheSameDisplay)
{
    RebuildWorld();
    const std::vector<BYTE> fixture = SaveBody();
    const int firstDay = GetGameProgress().GetDayCount();

    const std::string firstLog = RunTurnFrom(fixture, 777);
    const std::vector<BYTE> first = SaveBody();
    EXPECT_EQ(GetGameProgress().GetDayCount(), firstDay + 10);
    EXPECT_NE(first, fixture) << "the turn changed the world";
    EXPECT_FALSE(firstLog.empty());

    const std::string secondLog = RunTurnFrom(fixture, 777);
    const std::vector<BYTE> second = SaveBody();
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstLog, secondLog);

    // Another seed is another turn: the replay is not the same by accident.
    EXPECT_NE(RunTurnFrom(fixture, 778), firstLog);
}
