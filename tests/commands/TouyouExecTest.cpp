// The recruitment: the forecast from the stored roll, a lone recruit joining
// the agent, a refusal cooling the forces' friendship, and the code 56.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "commands/CommandEvents.h"
#include "game/task/Event.h"

#include "commands/TansakuExec.h"
#include "commands/TouyouExec.h"
#include "tests/commands/CommandWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/GameProgress.h"
#include "world/records/OrderRecord.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// Fixture for the recruitment. An officer of forceB in cityB is the target, with loyalties that
// leave a real chance: 60 to his own side and 90 toward forceA. Arrived prepares the agent, after
// which a test runs an executor built from that agent's unit.
class TouyouExecTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        host = new CProbeTask(journal, "host", nullptr);
        strategist = AppointStrategist(20);
        recruiter = officers[0];
        SetAbility(recruiter, kAbilityPolitics, 80);
        target = NewPerson(21, kPersonOfficer, &cityB->GetGarrison());
        // As a unit's leader he would bring the whole unit over; with the flag cleared the tests
        // start from a lone recruit.
        target->SetFlags(CPersonData::kFlagUnitLeader, false);
        target->SetLoyalty(60);
        target->SetLoyaltyTo(90, forceA);
    }
    // The recruiter's agent at the target, arrived, with the roll stored.
    CUnitData* Arrived(int roll)
    {
        // Goes through the real dispatch with whatever recruiter and target hold at the time, so a
        // test that wants other persons must assign these members first.
        CTouyouExec recruit(host, recruiter, target);
        EXPECT_EQ(recruit.CanRun(), 1);
        recruit.ApplyEffect();
        auto* agent = DowncastGameObject<CUnitData>(recruiter->GetUnit());
        // Replaces the order stored by the dispatch with one whose roll the test picks. As success
        // means a roll below the chance, 0 wins with any positive chance and 99 loses with any
        // chance up to 99.
        agent->SetOrderRecord(CTouyouOrderRecord(target, roll));
        // With no travel days left the agent counts as arrived, so the executor can go on at once.
        agent->SetTravelDays(0);
        return agent;
    }

    CPersonData* strategist = nullptr;
    CPersonData* recruiter = nullptr;
    CPersonData* target = nullptr;
};

} // namespace

TEST_F(TouyouExecTest, OnArrivalATargetWhoseForceBecameLinkedOrARulerIsNoLongerRecruited)
{
    EXPECT_EQ(CTouyouExec(host, recruiter, target).CanRun(), 1);
    forceA->SetLinkedForce(forceB);
    EXPECT_EQ(CTouyouExec(host, recruiter, target).CanRun(), 0) << "a linked force's officer";
    // The link is removed again so that the ruler is refused for being a ruler and not for the
    // linked force.
    forceA->SetLinkedForce(nullptr);
    EXPECT_EQ(CTouyouExec(host, recruiter, rulerB).CanRun(), 0) << "a ruler";
}

TEST_F(TouyouExecTest, TheForecastIsRightExactlyWhenTheStoredRollIsBelowTheAccuracy)
{
    // The chance must lie strictly between 0 and 100, or the outcome would be the same for every
    // roll and the test would prove less.
    ASSERT_GT(GetRecruitChance(recruiter, target), 0);
    ASSERT_LT(GetRecruitChance(recruiter, target), 100);
    for (int intelligence : {60, 100}) {
        SetIntelligence(strategist, intelligence);
        const int accuracy = intelligence == 100 ? 100 : 60;
        for (int day = 1; day <= 30; ++day) {
            GetGameProgress().SetDayCount(day * 7);
            const int roll = GameRnd(100, 0, GetRecruitSeed(recruiter, target));
            const bool succeeds = roll < GetRecruitChance(recruiter, target);
            const int forecast = CTouyouExec(host, recruiter, target).GetForecast();
            // Example with accuracy 60 and a chance of 50: a roll of 55 fails and must be forecast
            // as a failure, while a roll of 70 also fails but must be forecast as 1, a success.
            EXPECT_EQ((forecast == 1) == succeeds, roll < accuracy) << "day " << day * 7 << " roll " << roll;
        }
    }
}

TEST_F(TouyouExecTest, ALoneRecruitJoinsTheAgentAndGoesHomeWithIt)
{
    const int friendship = forceA->GetFriendship(forceB);
    Arrived(0);
    // Built from the agent's unit instead of a target: target and roll then come from the order
    // that Arrived stored there.
    auto* exec = new CTouyouExec(host, recruiter->GetUnitData(), kExecSequence);
    RunAsChild(exec);
    EXPECT_EQ(target->GetForce(), forceA);
    EXPECT_EQ(target->GetUnit(), recruiter->GetUnit());
    EXPECT_EQ(recruiter->GetUnitData()->GetOrderCode(), 37) << "on the way home";
    const int d = target->GetCompatibilityDistance(rulerA);
    // The closer the recruit is to his new ruler, the higher the new loyalty, which replaces the
    // 90 he had: a distance of 0 gives 100, 20 gives 90 and 50 gives 75.
    EXPECT_EQ(target->GetLoyaltyTo(forceA), (50 - d) / 2 + 75);
    EXPECT_LT(forceA->GetFriendship(forceB), friendship);
    EXPECT_TRUE(display.Has(6302));
    EXPECT_TRUE(display.Has(9918));
    EXPECT_TRUE(PersonsStandInOneList());
}

// The friendship drop is drawn for every lone recruit; only a recruit who
// leaves a force cools the friendship with it.
TEST_F(TouyouExecTest, ALoneRecruitDrawsTheFriendshipDropWhetherOrNotHeLeavesAForce)
{
    CPersonData* free = NewPerson(22, kPersonFree, &cityA->GetGarrison());
    free->SetLoyaltyTo(90, forceA);
    SetAbility(officers[1], kAbilityPolitics, 80);
    std::vector<int> draws;
    // The list copies both pointers before the loop begins, so assigning target inside it does not
    // disturb the second round.
    for (CPersonData* recruit : {target, free}) {
        // The size of draws serves as the round number: officers[0] goes first, then officers[1],
        // since the first is already out with his agent.
        recruiter = officers[draws.size()];
        target = recruit;
        Arrived(0);
        // Set up after Arrived, so that only the draws of the execution are counted and not those
        // of the dispatch.
        ScriptedRolls rolls({}, 99);
        RunAsChild(new CTouyouExec(host, recruiter->GetUnitData(), kExecSequence));
        ASSERT_EQ(target->GetForce(), forceA);
        draws.push_back(rolls.count);
    }
    // If the drop were drawn only for a recruit who leaves a force, the free recruit would use
    // fewer draws and every later random result would shift.
    EXPECT_EQ(draws[1], draws[0]) << "the free recruit's draws";
}

TEST_F(TouyouExecTest, ARefusalLowersTheFriendshipAndSendsTheAgentHomeAlone)
{
    const int friendship = forceA->GetFriendship(forceB);
    // A roll of 99 is not below the chance, so the target declines.
    Arrived(99);
    RunAsChild(new CTouyouExec(host, recruiter->GetUnitData(), kExecSequence));
    EXPECT_EQ(target->GetForce(), forceB);
    EXPECT_LT(forceA->GetFriendship(forceB), friendship);
    EXPECT_TRUE(display.Has(6318));
    EXPECT_TRUE(display.Has(9920));
    EXPECT_EQ(recruiter->GetUnitData()->GetOrderCode(), 37);
}

// Without an explicit code the command is 24; a code passed in must come back unchanged.
TEST_F(TouyouExecTest, TheSameWorkUnderCode56KeepsItsOwnCode)
{
    EXPECT_EQ(CTouyouExec(host, recruiter, target).GetCommand(), 24);
    EXPECT_EQ(CTouyouExec(host, recruiter, target, 56).GetCommand(), 56);
}

TEST_F(TouyouExecTest, ALeadingRecruitBringsHisUnitOver)
{
    CPersonData* follower = NewPerson(22, kPersonOfficer, nullptr);
    // The target is listed first and becomes the leader, which the next check confirms. That is
    // the condition for the whole unit changing sides.
    CUnitData* unit = NewFieldUnit(0, forceB, cityB, 14, 12, 2000, 60, {target, follower});
    ASSERT_TRUE(target->TestFlags(CPersonData::kFlagUnitLeader));
    // Full loyalty is what keeps the follower from going over with his leader.
    follower->SetLoyalty(100);
    Arrived(0);
    RunAsChild(new CTouyouExec(host, recruiter->GetUnitData(), kExecSequence));
    EXPECT_EQ(unit->GetCorps(), forceA);
    EXPECT_EQ(target->GetUnit(), unit);
    EXPECT_EQ(target->GetForce(), forceA);
    EXPECT_NE(follower->GetUnit(), unit) << "a fully loyal member never defects";
    // The loyalty toward the force he left ends up below fifty, where the search tests expect no
    // recruit chance at all.
    EXPECT_EQ(target->GetLoyaltyTo(forceB), 45);
    EXPECT_TRUE(display.Has(10048)) << "a unit on a field order";
    EXPECT_TRUE(PersonsStandInOneList());
    EXPECT_TRUE(ForceListsMatchCorps());
}

TEST_F(TouyouExecTest, ARecruitTakenOutOfAnAgentLeavesHisCompanionsInAUnitThatStillStands)
{
    CPersonData* companion = NewPerson(22, kPersonOfficer, &cityB->GetGarrison());
    CUnitData* walker = FindFreeUnitSlot();
    ASSERT_NE(walker, nullptr);
    CPersonList walkers;
    // The companion is added first so that he leads. The target must be a mere member here, or the
    // unit would come over with him.
    walkers.Add(companion);
    walkers.Add(target);
    // Both leave the city's garrison before the agent is formed, so that neither stands in two
    // lists at once.
    target->RemoveFromUnit();
    companion->RemoveFromUnit();
    walker->FormAgent(forceB, cityB, walkers, cityB->GetSquare(), 0);
    ASSERT_TRUE(walker->IsAgent());
    ASSERT_FALSE(target->TestFlags(CPersonData::kFlagUnitLeader)) << "the companion leads";
    ASSERT_TRUE(PersonsStandInOneList());
    Arrived(0);
    RunAsChild(new CTouyouExec(host, recruiter->GetUnitData(), kExecSequence));
    EXPECT_EQ(target->GetForce(), forceA);
    EXPECT_EQ(companion->GetForce(), forceB);
    // Taking one member out must not dissolve the unit while another is still in it.
    EXPECT_TRUE(IsGameObjectValid(companion->GetUnitData())) << "the companion's unit stands";
    EXPECT_TRUE(PersonsStandInOneList());
    EXPECT_TRUE(ForceListsMatchCorps());
}

TEST_F(TouyouExecTest, AGarrisonsLeaderBringsHisBaseOverAndTheMembersWhoStayGoToAnotherPlaceOfTheirForce)
{
    constexpr int kFortKind = 7;
    CBuildingData* fort = NewBuilding(3, kFortKind, forceB, cityB, 14, 12, 3000);
    CPersonData* keeper = NewPerson(23, kPersonOfficer, &fort->GetGarrison());
    CPersonData* follower = NewPerson(24, kPersonOfficer, &fort->GetGarrison());
    fort->GetGarrison().ChooseLeader(false);
    ASSERT_TRUE(keeper->TestFlags(CPersonData::kFlagUnitLeader));
    keeper->SetLoyalty(60);
    keeper->SetLoyaltyTo(90, forceA);
    follower->SetLoyalty(100);
    // Arrived and the order it stores use the target member, so the keeper must take the fixture
    // officer's place before the call.
    target = keeper;
    Arrived(0);
    RunAsChild(new CTouyouExec(host, recruiter->GetUnitData(), kExecSequence));
    // An ASSERT, because where the follower ends up means something only once the fort has really
    // changed hands.
    ASSERT_EQ(fort->GetCorps(), forceA) << "the base came over";
    EXPECT_EQ(keeper->GetForce(), forceA);
    EXPECT_EQ(follower->GetForce(), forceB) << "a fully loyal member stays with his force";
    CUnitData* unit = follower->GetUnitData();
    ASSERT_TRUE(IsGameObjectValid(unit));
    // The fort was his base but now belongs to forceA, so he must be based in cityB, which his own
    // force still holds.
    EXPECT_EQ(unit->GetBase(), cityB) << "he goes to his force's other place, not to the base that left it";
    EXPECT_TRUE(PersonsStandInOneList());
    EXPECT_TRUE(ForceListsMatchCorps());
}

TEST_F(TouyouExecTest, ABaseThatComesOverIsNoLongerAttackedByTheRecruitersOwnUnits)
{
    constexpr int kFortKind = 7;
    CBuildingData* fort = NewBuilding(3, kFortKind, forceB, cityB, 14, 12, 3000);
    CPersonData* keeper = NewPerson(23, kPersonOfficer, &fort->GetGarrison());
    fort->GetGarrison().ChooseLeader(false);
    keeper->SetLoyalty(60);
    keeper->SetLoyaltyTo(90, forceA);
    target = keeper;
    CUnitData* besieger = NewFieldUnit(1, forceA, cityA, 12, 12, 2000, 60, {NewPerson(25, kPersonOfficer, nullptr)});
    CKougekiOrderRecord order(fort);
    order.SetSecondId(fort->GetIdWord());
    besieger->SetOrderRecord(order);
    // Shows that the order stood before the recruitment, so its disappearance afterwards is due to
    // the fort changing sides.
    ASSERT_TRUE(besieger->IsOrderValid());
    Arrived(0);
    RunAsChild(new CTouyouExec(host, recruiter->GetUnitData(), kExecSequence));
    ASSERT_EQ(fort->GetCorps(), forceA);
    EXPECT_NE(besieger->GetOrderCode(), 38) << "the attack on a place of its own side is called off";
}

namespace {

// The recruitment story of person 177 may run.
class CStoryRuns : public ICommandEvents {
public:
    // Installs itself when built and puts the former handler back when destroyed, so the story is
    // available exactly as long as the object lives.
    CStoryRuns()
        : m_previous(SetCommandEvents(this))
    {
    }
    ~CStoryRuns() override { SetCommandEvents(m_previous); }
    CTask* CreateSearchEventGroup(CTask*, CPersonData*, CChiikiBuildingData*) override { return nullptr; }
    CEvent* CreateStoryEvent(CTask* parent, int kind, CPersonData*, CPersonData*, CGameData*) override
    {
        // Only kind 177 yields an event; for any other kind the null result means there is no
        // story.
        return kind == 177 ? new CStoryRecruit(parent) : nullptr;
    }

private:
    class CStoryRecruit : public CEvent {
    public:
        explicit CStoryRecruit(CTask* parent)
            : CEvent(parent, 177)
        {
        }
        int Run() override { return 0; }
    };
    ICommandEvents* m_previous;
};

} // namespace

TEST_F(TouyouExecTest, TheStepsGoThroughTheRollOrStraightToTheResultsAfterAStory)
{
    for (bool story : {false, true}) {
        SCOPED_TRACE(story);
        // Empty in the first round, so no story handler is installed. In the second the object
        // lasts until the round ends and then restores the former handler.
        std::unique_ptr<CStoryRuns> stories(story ? new CStoryRuns : nullptr);
        // The first round leaves the recruiter marked as having acted; the mark is cleared so that
        // he can be sent out again.
        recruiter->SetFlags(CPersonData::kFlagActed, false);
        Arrived(99);
        auto* exec = new CTouyouExec(host, recruiter->GetUnitData(), kExecSequence);
        ASSERT_EQ(exec->GetStep(), CTouyouExec::kStepStart);
        std::vector<int> steps;
        // The started flag lives inside the lambda and lets the executor be hooked in only once,
        // however often the host steps.
        host->onStep = [exec, &steps, started = false](CProbeTask& self) mutable {
            if (!started) {
                self.SetNext(exec, TRUE);
                started = true;
            }
        };
        host->RunStep();
        // Each step seen once, while the executor (or its story) runs.
        for (int i = 0; i < 12 && (i == 0 || host->GetChild()); ++i) {
            // A step that lasts several turns is noted once, and nothing is noted while the host's
            // child is another task.
            if (host->GetChild() == exec && (steps.empty() || steps.back() != exec->GetStep()))
                steps.push_back(exec->GetStep());
            host->RunStep();
        }
        // The first step (from 1000, taken with the start) finds the agent arrived.
        const std::vector<int> expected
            = story ? std::vector<int> {1001, 1003, 2} : std::vector<int> {1001, 1002, 1003, 2};
        EXPECT_EQ(steps, expected);
        // The stored roll of 99 would lose him, so he joins only in the story round, where step
        // 1002 is left out.
        EXPECT_EQ(target->GetForce() == forceA, story) << "the story wins him over whatever the roll";
        // Makes him an officer of forceB again, so a round does not depend on how the one before
        // ended.
        target->SetStatus(kPersonOfficer, forceB);
    }
}
