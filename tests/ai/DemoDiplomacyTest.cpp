// The computer's diplomacy on the demo scenario, with the real planner,
// executor and turn runners: a computer force sends a gift to another, its
// envoy walks there in the execution phases, meets silently, and the goods
// change hands.
#include <gtest/gtest.h>

#include "ai/ZouteiPlanner.h"
#include "commands/PersonCommandExec.h"
#include "commands/ProgramCommands.h"
#include "game/turn/ExecutionPhaseTask.h"
#include "tests/ai/DemoScenarioWorld.h"
#include "tests/game/TurnWorld.h"
#include "world/lists/PersonList.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/PolicyWord.h"
#include "world/records/UnitData.h"

namespace {

constexpr int kGiftOrder = 33;

class DemoDiplomacyTest : public DemoScenarioTest {
protected:
    void SetUp() override
    {
        DemoScenarioTest::SetUp();
        m_previous = SetGameCommands(&m_commands);
    }
    void TearDown() override
    {
        SetGameCommands(m_previous);
        DemoScenarioTest::TearDown();
    }

    static void RankPoints(CForceData* force, int points)
    {
        CPolicyWord word(force->GetSpareWord());
        word.SetRankingPoints(points);
        force->SetSpareWord(word.GetWord());
    }
    // The force's envoy on a gift, null none.
    static CUnitData* GiftEnvoy(CForceData* force)
    {
        for (int i = 0; i < kUnitCount; ++i)
            if (CUnitData* unit = GetUnitByIndex(i); IsGameObjectValid(unit) && unit->GetForce() == force
                && unit->IsAgent() && unit->GetOrderCode() == kGiftOrder)
                return unit;
        return nullptr;
    }

private:
    CProgramCommands m_commands {GetGameCommands()};
    IGameCommands* m_previous = nullptr;
};

} // namespace

TEST_F(DemoDiplomacyTest, AComputersGiftTravelsWithTheTurnsRunnersAndReachesTheOtherComputerForce)
{
    CForceData* giver = GetForceByIndex(1);
    CForceData* receiver = GetForceByIndex(2);
    ASSERT_FALSE(giver->IsPlayerCorps());
    ASSERT_FALSE(receiver->IsPlayerCorps());
    // The receiver ranks above the giver and is neutral toward it, so the
    // planner courts it; the giver has funds to spare, esteems the receiver
    // and has only skilled talkers to send, so the receiver's own rule all
    // but surely takes the gift.
    // Half a year in, when a force first considers gifts.
    GetGameProgress().SetDayCount(GetWorldHeader().startDayCount + 180);
    RankPoints(giver, 50);
    RankPoints(receiver, 60);
    receiver->SetFriendshipByIndex(giver->GetIndex(), 50);
    giver->SetFriendshipByIndex(receiver->GetIndex(), 100);
    giver->SetFunds(giver->GetCorpsSalaryUntilSeasonEnd() + 40000);
    CPersonList persons;
    giver->GetPersons(persons);
    for (auto pos = persons.GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos));
        person->SetBaseAbility(kAbilityPolitics, 100);
        person->RecalcAbilities();
    }

    {
        CHostTask root;
        root.Give(new CZouteiPlanner(&root, giver));
        ASSERT_GT(root.RunToEnd(), 0);
    }
    CUnitData* agent = GiftEnvoy(giver);
    ASSERT_NE(agent, nullptr) << "the planner sent no envoy";
    const COrderRecord order = StandingOrderOf(agent);
    ASSERT_EQ(order.GetSupplyKind(), kSupplyFunds);
    const int gift = order.GetSupplyAmount();
    ASSERT_GE(gift, 1000);
    CPersonData* envoy = agent->GetLeader();
    ASSERT_NE(envoy, nullptr);

    int turns = 0;
    int before = 0;
    for (; turns < 6 && GiftEnvoy(giver); ++turns) {
        before = receiver->GetFunds();
        CHostTask root;
        root.Give(new CExecutionPhaseTask(&root));
        ASSERT_GT(root.RunToEnd(), 0);
    }
    ASSERT_EQ(GiftEnvoy(giver), nullptr) << "the envoy never met the receiver within six turns";
    EXPECT_GE(turns, 1);
    EXPECT_EQ(receiver->GetFunds(), before + gift) << "the gift was not received";
    EXPECT_EQ(giver->GetFriendship(receiver), 100);
    EXPECT_FALSE(IsGameObjectValid(agent)) << "the emptied agent stays on the map";
    CUnitData* home = envoy->GetUnitData();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetOrderCode(), 37) << "the envoy is not on his way home";
}
