// The strategy level and the burn: the roll stored at dispatch decides on
// arrival, every outcome practises the agent's members and sends them home,
// and the tutorial's burn of facility 27 marks its arrival and its success.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "commands/KeiryakuChances.h"
#include "commands/KeiryakuExec.h"
#include "commands/ProgramCommands.h"
#include "tests/commands/CommandWorld.h"
#include "world/records/GameProgress.h"
#include "world/records/OrderRecord.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

class KeiryakuExecTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        host = new CProbeTask(journal, "host", nullptr);
        actor = officers[0];
        SetAbility(actor, kAbilityWar, 100);
        cityB->SetDurability(300);
        BorderCities();
    }
    void TearDown() override
    {
        GetWorldHeader().scenarioKind = 0;
        CommandWorldTest::TearDown();
    }
    // The actor's agent at the facility, arrived, with the roll stored.
    CUnitData* Arrived(CChiikiBuildingData* target, int roll)
    {
        CYakiuchiExec burn(host, actor, target);
        EXPECT_EQ(burn.CanRun(), 1);
        burn.ApplyEffect();
        CUnitData* agent = actor->GetUnitData();
        agent->SetOrderRecord(CYakiuchiOrderRecord(target, roll));
        agent->SetTravelDays(0);
        return agent;
    }

    CPersonData* actor = nullptr;
};

} // namespace

TEST_F(KeiryakuExecTest, ABurnBelowTheChanceTakesDurabilityAndTheAgentGoesHomePractised)
{
    const int chance = GetYakiuchiChance(actor, cityB);
    ASSERT_GT(chance, 0);
    const int before = cityB->GetDurability();
    const int proficiency = actor->GetHeihouProficiency(7);
    CUnitData* agent = Arrived(cityB, chance - 1);
    RunAsChild(new CYakiuchiExec(host, agent, kExecSequence));
    EXPECT_LT(cityB->GetDurability(), before);
    EXPECT_GE(cityB->GetDurability(), 10);
    EXPECT_EQ(actor->GetHeihouProficiency(7), proficiency + 2);
    EXPECT_TRUE(display.Has(10633));
    EXPECT_TRUE(display.Has(10642));
    EXPECT_TRUE(display.Has(9944));
    EXPECT_TRUE(IsGoingHome(actor, agent));
}

TEST_F(KeiryakuExecTest, ThePlayersBurnTellsTheProvisionsAComputersStoreLost)
{
    forceA->SetPlayerControlled(true);
    forceB->SetPlayerControlled(false);
    forceB->SetProvisions(50000);
    CUnitData* agent = Arrived(cityB, 0);
    const FixedRolls rolls(0); // the 3% provisions draw holds
    RunAsChild(new CYakiuchiExec(host, agent, kExecSequence));
    ASSERT_LT(forceB->GetProvisions(), 50000);
    const DisplayRecord* told = display.Find(7172);
    ASSERT_NE(told, nullptr) << "the player's own deed";
    EXPECT_EQ(told->second, 9985u);
}

TEST_F(KeiryakuExecTest, AFailedBurnInjuresTheActorAndCoolsTheFriendship)
{
    const int chance = GetYakiuchiChance(actor, cityB);
    const int before = cityB->GetDurability();
    const int friendship = forceA->GetFriendship(forceB);
    CUnitData* agent = Arrived(cityB, chance + 40);
    RunAsChild(new CYakiuchiExec(host, agent, kExecSequence));
    EXPECT_EQ(cityB->GetDurability(), before);
    EXPECT_GT(actor->GetHealth(), 0);
    EXPECT_LT(forceA->GetFriendship(forceB), friendship);
    EXPECT_TRUE(display.Has(10651));
    EXPECT_TRUE(display.Has(9948));
    EXPECT_TRUE(IsGoingHome(actor, agent));
}

TEST_F(KeiryakuExecTest, TheTutorialBurnOfFacility27MarksArrivalThenSuccess)
{
    GetWorldHeader().scenarioKind = 2;
    CCityData* target = NewCity(27, forceB, 15, 11);
    target->SetDurability(300);
    BorderCities(target);
    const int chance = GetYakiuchiChance(actor, target);
    for (bool succeeds : {false, true}) {
        SCOPED_TRACE(succeeds);
        GetGameProgress().SetTutorialFlag(0xC000, FALSE);
        actor->SetFlags(CPersonData::kFlagActed, false);
        CUnitData* agent = Arrived(target, succeeds ? 0 : chance + 10);
        RunAsChild(new CYakiuchiExec(host, agent, kExecSequence));
        EXPECT_TRUE(GetGameProgress().GetTutorialFlags() & 0x4000);
        EXPECT_EQ((GetGameProgress().GetTutorialFlags() & 0x8000) != 0, succeeds);
    }
}

TEST_F(KeiryakuExecTest, TheStrategistForecastsFromTheRollTheDispatchWillStore)
{
    CPersonData* strategist = AppointStrategist(20);
    const int chance = GetYakiuchiChance(actor, cityB);
    for (int intelligence : {60, 100}) {
        SetIntelligence(strategist, intelligence);
        for (int day = 1; day <= 30; ++day) {
            GetGameProgress().SetDayCount(day * 7);
            CYakiuchiExec burn(host, actor, cityB);
            const int roll = GameRnd(100, 0, static_cast<std::uint32_t>(burn.GetForecastSeed()));
            const bool right = (burn.GetForecast() == 1) == (roll < chance);
            EXPECT_EQ(right, roll < (intelligence == 100 ? 100 : 60)) << "day " << day * 7;
        }
    }
    CYakiuchiExec burn(host, actor, cityB);
    burn.ShowForecast();
    EXPECT_TRUE(display.Has(7313) || display.Has(7317));
}

TEST_F(KeiryakuExecTest, TheCheckedBurnChanceIsTheChanceWhenTheStartTestPassesElseMinusTwo)
{
    // Each case changes the world, then the checked chance of a fresh
    // executor must answer what its start test and its chance answer apart.
    struct Case {
        const char* name;
        std::function<CYakiuchiExec*()> make;
        int expected; // -1: the chance of the pair
    };
    CUnitData* agent = nullptr;
    const Case cases[] = {
        {"an enemy city", [&] { return new CYakiuchiExec(host, actor, cityB); }, -1},
        {"the actor's own city", [&] { return new CYakiuchiExec(host, actor, cityA); }, -2},
        {"no target", [&] { return new CYakiuchiExec(host, actor, nullptr); }, -2},
        {"durability at the floor", [&] {
             cityB->SetDurability(100);
             return new CYakiuchiExec(host, actor, cityB);
         },
            0},
        {"an actor who has acted", [&] {
             cityB->SetDurability(300);
             actor->SetFlags(CPersonData::kFlagActed, true);
             return new CYakiuchiExec(host, actor, cityB);
         },
            -2},
        {"an arrived agent", [&] {
             actor->SetFlags(CPersonData::kFlagActed, false);
             agent = Arrived(cityB, 0);
             return new CYakiuchiExec(host, agent, kExecSequence);
         },
            -1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CYakiuchiExec> exec(c.make());
        const int apart = exec->CanRun() ? exec->GetSuccessChance() : -2;
        const int expected = c.expected == -1 ? GetYakiuchiChance(actor, cityB) : c.expected;
        EXPECT_EQ(apart, expected) << c.name;
        EXPECT_EQ(exec->GetSuccessChanceChecked(), expected) << c.name;
    }
    EXPECT_GT(GetYakiuchiChance(actor, cityB), 0);
}

TEST_F(KeiryakuExecTest, TheCommandsMakeTheBurnFromItsStandingOrder)
{
    CUnitData* agent = Arrived(cityB, 0);
    EXPECT_NE(GetUnitExecutorMaker(30), nullptr);
    CProgramCommands commands(GetGameCommands());
    std::unique_ptr<CTask> made(commands.CreateUnitExecutor(host, agent, kExecSequence));
    auto* burn = dynamic_cast<CYakiuchiExec*>(made.get());
    ASSERT_NE(burn, nullptr);
    EXPECT_EQ(burn->GetTarget(), cityB);
}

namespace {

class GihouExecTest : public KeiryakuExecTest {
protected:
    void SetUp() override
    {
        KeiryakuExecTest::SetUp();
        SetIntelligence(actor, 100);
        CPersonData* leader = NewPerson(30, kPersonOfficer, nullptr);
        SetIntelligence(leader, 40);
        enemy = NewFieldUnit(0, forceB, cityB, 14, 12, 2000, 60, {leader});
        enemy->SetFlags(TRUE, CUnitData::kFlagOnField);
        enemy->SetFormationIndex(1);
    }
    CUnitData* ArrivedAt(int roll)
    {
        actor->SetFlags(CPersonData::kFlagActed, false);
        CGihouExec report(host, actor, enemy);
        EXPECT_EQ(report.CanRun(), 1);
        report.ApplyEffect();
        CUnitData* agent = actor->GetUnitData();
        agent->SetOrderRecord(CGihouOrderRecord(enemy, roll));
        agent->SetTravelDays(0);
        return agent;
    }

    CUnitData* enemy = nullptr;
};

} // namespace

TEST_F(GihouExecTest, AFalseReportBelowTheChanceSendsTheUnitBackForFiveToSevenDays)
{
    CUnitData* agent = ArrivedAt(0);
    RunAsChild(new CGihouExec(host, agent, kExecSequence));
    EXPECT_EQ(enemy->GetState(), CUnitData::kStateFalseReport);
    EXPECT_TRUE(display.Has(10555));
    EXPECT_TRUE(IsGoingHome(actor, agent));
}

TEST_F(GihouExecTest, AFailedReportSaysWhyInItsBubble)
{
    const struct {
        int formation, tactic, bubble;
    } cases[] = {{1, -1, 10564}, {7, -1, 10573}, {1, 22, 10754}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bubble);
        enemy->SetState(1);
        enemy->SetFormationIndex(c.formation);
        enemy->GetLeader()->SetAssignedTacticIndex(c.tactic);
        display.records.clear();
        CUnitData* agent = ArrivedAt(99);
        RunAsChild(new CGihouExec(host, agent, kExecSequence));
        EXPECT_EQ(enemy->GetState(), 1);
        EXPECT_TRUE(display.Has(c.bubble));
        EXPECT_TRUE(display.Has(9926));
        EXPECT_TRUE(IsGoingHome(actor, agent));
    }
}

TEST_F(GihouExecTest, AReportIsRefusedAgainstAnOwnOrNonFieldUnitOrOnArrivalInAnotherState)
{
    EXPECT_EQ(CGihouExec(host, actor, enemy).CanRun(), 1);
    CUnitData* agent = ArrivedAt(0);
    enemy->SetState(2);
    EXPECT_EQ(CGihouExec(host, agent, kExecSequence).CanRun(), 0) << "state 2 on arrival";
    enemy->SetState(1);
    enemy->SetFlags(FALSE, CUnitData::kFlagOnField);
    EXPECT_EQ(CGihouExec(host, officers[1], enemy).CanRun(), 0) << "not on the field";
    CUnitData* own = NewFieldUnit(1, forceA, cityA, 3, 3, 1000, 50, {officers[2]});
    own->SetFlags(TRUE, CUnitData::kFlagOnField);
    EXPECT_EQ(CGihouExec(host, officers[1], own).CanRun(), 0) << "the actor's own force";
}
