// The computer's defence on the demo scenario, with the real executors: the
// player's field unit marches on force 2's city 5, and within two turns the
// city sends a unit to meet it or calls one of its units back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ComputerForceTask.h"
#include "tests/ai/DemoScenarioWorld.h"
#include "tests/game/TurnWorld.h"
#include "tools/demodata/DemoWorld.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PolicyWord.h"
#include "world/records/UnitData.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

using DemoDefenceTest = DemoScenarioTest;

// What force 2 did about the unit: one of its units sent after it, or one
// of its units ordered back to the city.
bool Answered(CForceData* defender, CUnitData* raider, CCityData* city)
{
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit) || unit->GetForce() != defender || unit->IsGarrison())
            continue;
        if (unit->GetOrderObjectId() == raider->GetIdWord())
            return true;
        if (unit->GetOrderCode() == 39 && unit->GetOrderObjectId() == city->GetIdWord()
            && (unit->GetFlagWord() & CUnitData::kFlagTurnedBack))
            return true;
    }
    return false;
}

TEST_F(DemoDefenceTest, AComputerCityApproachedByAPlayerUnitInterceptsOrRecallsWithinTwoTurns)
{
    CCityData* city = GetCityByIndex(demodata::kDemoSortieCity);
    CForceData* defender = city->GetForce();
    CForceData* player = GetForceByIndex(0);
    ASSERT_TRUE(player->IsPlayerCorps());
    ASSERT_FALSE(defender->IsPlayerCorps());
    CUnitData* raider = nullptr;
    for (int i = 0; i < kUnitCount && !raider; ++i)
        if (CUnitData* unit = GetUnitByIndex(i);
            IsGameObjectValid(unit) && unit->GetForce() == player && !unit->IsGarrison() && !unit->IsAgent())
            raider = unit;
    ASSERT_NE(raider, nullptr);
    // Three squares west of the city, on the attack: the two sides are
    // enemies now.
    raider->MoveToSquareXY(16, 14);
    raider->SetOrderCode(38, TRUE);
    raider->SetOrderObjectId(city->GetIdWord());
    raider->SetFlags(TRUE, CUnitData::kFlagOnField);
    defender->SetFriendshipWith(player, 5);
    player->SetFriendshipWith(defender, 5);
    bool answered = false;
    for (int turn = 0; turn < 2 && !answered; ++turn) {
        CHostTask root;
        root.Give(new CComputerForceTask(&root, defender));
        ASSERT_GT(root.RunToEnd(), 0);
        answered = Answered(defender, raider, city);
        GetGameProgress().SetDayCount(GetGameProgress().GetDayCount() + 10);
    }
    EXPECT_TRUE(answered) << "force " << defender->GetIndex() << " let the unit come";
}

// The turn's start pass writes every facility's officer quota and troop
// figure into its planning word; a game saved after it and loaded again
// plans with the same figures.
TEST_F(DemoDefenceTest, QuotasAndTroopFiguresSurviveSaveAndLoad)
{
    CForceData* defender = GetCityByIndex(demodata::kDemoSortieCity)->GetForce();
    // Past the day the move command opens, so the pass runs.
    GetGameProgress().SetDayCount(GetWorldHeader().startDayCount + 200);
    {
        CHostTask root;
        root.Give(new CComputerForceTask(&root, defender));
        ASSERT_GT(root.RunToEnd(), 0);
    }
    constexpr MapObjectId kMapIds = 250; // cities 0..49, buildings 50..249
    struct Planned {
        MapObjectId map;
        int quota;
        int figure;
    };
    // One facility with the largest values the word holds, besides what the
    // pass wrote.
    CChiikiBuildingData* full = GetCityByIndex(demodata::kDemoSortieCity);
    CPolicyWord fullWord(full->GetSpareWord());
    fullWord.SetLevel(255);
    fullWord.SetTroopsNeeded(CPolicyWord::kTroopsNeededLimit);
    full->SetSpareWord(fullWord.GetWord());
    std::vector<Planned> planned;
    int quotas = 0;
    for (MapObjectId map = 0; map < kMapIds; ++map) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(map);
        if (!IsGameObjectValid(facility))
            continue;
        const CPolicyWord word(facility->GetSpareWord());
        planned.push_back({map, word.GetLevel(), word.GetTroopsNeeded()});
        quotas += facility != full && word.GetLevel() > 0 ? 1 : 0;
    }
    ASSERT_GT(quotas, 0) << "the start pass planned some facility";
    const std::string path = dir.File("quotas.R7");
    ASSERT_TRUE(SaveGameFile(path.c_str(), "quotas"));
    ClearWorld();
    ASSERT_TRUE(LoadSaveFile(path.c_str()));
    for (const Planned& p : planned) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(p.map);
        ASSERT_TRUE(IsGameObjectValid(facility)) << p.map;
        const CPolicyWord word(facility->GetSpareWord());
        EXPECT_EQ(word.GetLevel(), p.quota) << "facility " << p.map;
        EXPECT_EQ(word.GetTroopsNeeded(), p.figure) << "facility " << p.map;
    }
}

} // namespace
