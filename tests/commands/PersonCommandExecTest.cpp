// The person commands that move officers: the person test, the dispatch of
// summons and moves, the agent's daily walk, its arrival and the recall.
#include <gtest/gtest.h>

#include <memory>

#include "commands/PersonCommandExec.h"
#include "commands/ProgramCommands.h"
#include "game/turn/UnitOrderRunner.h"
#include "tests/commands/CommandWorld.h"
#include "tests/support/RecordingSoundManager.h"
#include "world/lists/UnitList.h"
#include "world/records/BuildingData.h"
#include "world/records/MapGeometry.h"
#include "world/records/OrderRecord.h"
#include "world/records/UnitData.h"

namespace {

// Adds two helpers to the shared command world: one lists the agents on the map, the other sends
// persons off on a move and returns the agent that carries them.
class PersonCommandExecTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        // Replaces the host after the shared setup has run. The executors and runners of these
        // tests are created with this probe task as their host.
        host = new CProbeTask(journal, "host", nullptr);
    }
    // The agents of the corps, in table order.
    std::vector<CUnitData*> AgentsOf(CForceData* corps)
    {
        // Collects from the full unit list and filters afterwards: a unit must be an agent and, if
        // a corps is given, belong to it. A null corps gives the agents of every corps.
        CUnitList units;
        units.FillAll();
        std::vector<CUnitData*> agents;
        for (auto pos = units.GetHeadPosition(); pos;) {
            auto* unit = DowncastGameObject<CUnitData>(CUnitList::GetNext(pos));
            if (unit && unit->IsAgent() && (!corps || unit->GetCorps() == corps))
                agents.push_back(unit);
        }
        return agents;
    }
    // An agent of the persons on a move order to the target, dispatched.
    CUnitData* MovedAgent(std::initializer_list<CPersonData*> persons, CChiikiBuildingData* target)
    {
        // Applies the effect directly instead of running the task, so the agent has been formed
        // but has not walked yet. It is found through the first person, who now stands in it. The
        // list must therefore not be empty, and persons from several bases would end up in
        // different agents.
        CIdouExec move(host, ListOf(persons), target);
        EXPECT_EQ(move.CanRun(), 1);
        move.ApplyEffect();
        return (*persons.begin())->GetUnitData();
    }
};

} // namespace

TEST_F(PersonCommandExecTest, EachCommandSoundsItsOwnEffect)
{
    // Codes 34 and 35 are left out of the table, so nothing is said about their sound. Code 22,
    // the order a dispatched agent carries, maps to effect 17, which the next test finds in the
    // sound log.
    const struct {
        int command, effect;
    } cases[] = {{21, 17}, {22, 17}, {23, 17}, {24, 17}, {25, 16}, {26, 16}, {27, 17}, {28, 19}, {29, 16},
        {30, 16}, {31, 16}, {32, 16}, {33, 17}, {36, 17}, {37, 17}};
    for (const auto& c : cases)
        EXPECT_EQ(GetPersonCommandEffect(c.command), c.effect) << c.command;
}

TEST_F(PersonCommandExecTest, TheDispatchSoundsItsEffectForThePlayersCorpsOnly)
{
    // Has to be in place before the first dispatch. The silent dispatch of force B comes first, so
    // the final comparison with a single entry proves that the sound came from the second one.
    RecordingSoundManager sound;
    CPersonData* computerOfficer = NewPerson(10, kPersonOfficer, &cityB->GetGarrison());
    ASSERT_NE(MovedAgent({computerOfficer}, NewBuilding(1, 1, forceB, cityB, 14, 11)), nullptr);
    EXPECT_TRUE(sound.log.empty()) << "a computer force's dispatch is silent";
    ASSERT_NE(MovedAgent({officers[0]}, NewBuilding(0, 1, forceA, cityA, 12, 9)), nullptr);
    EXPECT_EQ(sound.log, std::vector<std::string> {"effect 0 17"});
}

TEST_F(PersonCommandExecTest, SummonFromThreeBasesFormsThreeAgentsOnMoveOrders)
{
    CBuildingData* north = NewBuilding(0, 1, forceA, cityA, 6, 2);
    CBuildingData* east = NewBuilding(1, 1, forceA, cityA, 9, 5);
    CPersonData* fromNorth = NewPerson(10, kPersonOfficer, &north->GetGarrison());
    CPersonData* fromEast = NewPerson(11, kPersonOfficer, &east->GetGarrison());
    CChiikiBuildingData* target = NewBuilding(2, 1, forceA, cityA, 12, 9);

    // The two officers from city A are deliberately not neighbours in the list. They must still
    // share one agent, so the grouping has to go by base and not by runs of equal bases: four
    // persons from three bases give three agents.
    CYobiyoseExec summon(host, ListOf({fromNorth, officers[0], fromEast, officers[1]}), target);
    ASSERT_EQ(summon.CanRun(), 1);
    summon.ApplyEffect();

    const std::vector<CUnitData*> agents = AgentsOf(forceA);
    ASSERT_EQ(agents.size(), 3u);
    for (CUnitData* agent : agents) {
        // A summon leaves its agents on order code 22, the same as a move, so from here on both
        // are carried out alike.
        EXPECT_EQ(agent->GetOrderCode(), 22);
        EXPECT_EQ(agent->GetOrderObjectId(), target->GetIdWord());
        EXPECT_EQ(agent->GetDestination(), target);
        // The travel days are counted from where the agent stands to the target, so agents from
        // different bases can arrive on different days.
        EXPECT_EQ(agent->GetTravelDays(), GetTravelDays(agent->GetMapPosition(), target->GetMapPosition()));
    }
    EXPECT_EQ(officers[0]->GetUnitData(), officers[1]->GetUnitData()) << "one agent per base";
    EXPECT_NE(fromNorth->GetUnitData(), fromEast->GetUnitData());
    for (CPersonData* person : {fromNorth, fromEast, officers[0], officers[1]})
        EXPECT_TRUE(person->TestFlags(CPersonData::kFlagActed));
    EXPECT_TRUE(display.Has(5658)) << "the target is the player's";
    // The dispatch takes persons out of their garrisons and puts them into agents. Each must be in
    // exactly one member list afterwards.
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(PersonCommandExecTest, ASummonCallsRulersAndViceroysOnlyWithinTheirCorps)
{
    CForceData* corps = NewForce(2, NewPerson(12, kPersonCommander, nullptr), forceA);
    CChiikiBuildingData* target = NewBuilding(0, 1, corps, cityA, 12, 9);
    // An ordinary officer may be called into another corps of the force. Adding the ruler to the
    // same list turns the answer to 0, which shows that one unfit person refuses the whole order.
    EXPECT_EQ(CYobiyoseExec(host, ListOf({officers[0]}), target).CanRun(), 1);
    EXPECT_EQ(CYobiyoseExec(host, ListOf({officers[0], rulerA}), target).CanRun(), 0);
    officers[1]->SetFlags(CPersonData::kFlagActed, true);
    EXPECT_EQ(CYobiyoseExec(host, ListOf({officers[0], officers[1]}), target).CanRun(), 0) << "acted";
}

TEST_F(PersonCommandExecTest, ARulersMoveHandsTheOtherCorpsFacilityAndItsUnitsToHisCorps)
{
    CForceData* corps = NewForce(2, NewPerson(12, kPersonCommander, nullptr), forceA);
    CChiikiBuildingData* target = NewCity(2, corps, 12, 9);
    ASSERT_EQ(target->GetCorps(), corps);
    // A unit in the field based at the target. It shows whether a change of corps at the facility
    // also reaches the units that belong to it.
    CUnitData* based = NewFieldUnit(0, corps, target, 13, 9, 1000, 50, {NewPerson(13, kPersonOfficer, nullptr)});

    CUnitData* agent = MovedAgent({rulerA}, target);
    ASSERT_NE(agent, nullptr);
    // The facility belonged to the other corps before the move, as asserted above, so the change
    // comes from the dispatch itself and not from the ruler's arrival.
    EXPECT_EQ(target->GetCorps(), forceA);
    EXPECT_EQ(based->GetCorps(), forceA);
    EXPECT_EQ(agent->GetCorps(), forceA);
    EXPECT_TRUE(ForceListsMatchCorps());
}

TEST_F(PersonCommandExecTest, AnOfficersMoveIntoAnotherCorpsMovesOnlyTheAgent)
{
    CForceData* corps = NewForce(2, NewPerson(12, kPersonCommander, nullptr), forceA);
    CChiikiBuildingData* target = NewCity(2, corps, 12, 9);
    ASSERT_EQ(target->GetCorps(), corps);
    CUnitData* based = NewFieldUnit(0, corps, target, 13, 9, 1000, 50, {NewPerson(13, kPersonOfficer, nullptr)});

    CUnitData* agent = MovedAgent({officers[0], officers[1]}, target);
    ASSERT_NE(agent, nullptr);
    // The agent joins the corps of its target at once, on departure. This is the reverse of the
    // ruler's move, where the facility and its units change corps and the agent stays with the
    // ruler's.
    EXPECT_EQ(agent->GetCorps(), corps);
    EXPECT_EQ(target->GetCorps(), corps);
    EXPECT_EQ(based->GetCorps(), corps);
    EXPECT_EQ(agent->GetOrderCode(), 22);
    EXPECT_TRUE(ForceListsMatchCorps());
}

TEST_F(PersonCommandExecTest, TheGarrisonLeftBehindChoosesANewLeader)
{
    CChiikiBuildingData* target = NewBuilding(0, 1, forceA, cityA, 12, 9);
    // Makes the ruler the leader for certain, so that his departure really leaves the garrison
    // without one.
    cityA->GetGarrison().ChooseLeader(false);
    ASSERT_EQ(cityA->GetGarrison().GetLeader(), rulerA);
    MovedAgent({rulerA}, target);
    CPersonData* leader = cityA->GetGarrison().GetLeader();
    ASSERT_NE(leader, nullptr);
    EXPECT_NE(leader, rulerA);
    EXPECT_TRUE(cityA->GetGarrison().HasMember(leader));
}

TEST_F(PersonCommandExecTest, ThePersonTestRefusesActedOrFreePersonsAndMissingTargets)
{
    CChiikiBuildingData* target = NewBuilding(0, 1, forceA, cityA, 12, 9);
    // The same officer is accepted first. The refusal two lines on can then only come from the
    // acted flag set in between.
    EXPECT_EQ(CIdouExec(host, ListOf({officers[0]}), target).CanRun(), 1);
    officers[0]->SetFlags(CPersonData::kFlagActed, true);
    EXPECT_EQ(CIdouExec(host, ListOf({officers[0]}), target).CanRun(), 0) << "acted this turn";
    EXPECT_EQ(CIdouExec(host, ListOf({officers[1]}), nullptr).CanRun(), 0) << "no target";
    rulerB->SetStatus(kPersonFree, nullptr);
    EXPECT_EQ(CIdouExec(host, ListOf({rulerB}), target).CanRun(), 0) << "not serving";
}

TEST_F(PersonCommandExecTest, TheAgentWalksADayAlongTheLineAndLandsOnTheTarget)
{
    CChiikiBuildingData* target = NewBuilding(0, 1, forceA, cityA, 15, 11);
    CUnitData* agent = MovedAgent({officers[0]}, target);
    ASSERT_NE(agent, nullptr);
    const POINT start = agent->GetMapPosition();
    const POINT goal = target->GetMapPosition();
    const int days = agent->GetTravelDays();
    // With more than two days to go, the first step cannot be the arrival, and the position
    // halfway can be checked.
    ASSERT_GT(days, 2);

    // This constructor takes an agent already on its way instead of a list of persons. Each
    // ApplyAlternative then moves it by one day.
    CIdouExec walk(host, agent, kExecAlternative);
    walk.ApplyAlternative();
    const POINT first = agent->GetMapPosition();
    const int total = GetMapDistance(start, goal);
    // A day covers 30 units of the straight distance, shared out over both axes. With 100 to go in
    // x and a total of 120, the step is 100 * 30 / 120 = 25. Multiplying first matters: in whole
    // numbers 30 / 120 would already be 0.
    EXPECT_EQ(first.x, start.x + (goal.x - start.x) * 30 / total);
    EXPECT_EQ(first.y, start.y + (goal.y - start.y) * 30 / total);
    // Counts from 1 because the first day has been walked above: with 5 travel days, 4 more steps
    // follow. The last one must land exactly on the target in spite of the rounding on the way.
    for (int day = 1; day < days; ++day)
        walk.ApplyAlternative();
    EXPECT_EQ(agent->GetMapPosition().x, goal.x);
    EXPECT_EQ(agent->GetMapPosition().y, goal.y);
    EXPECT_EQ(AdvanceAgent(agent), 0) << "standing on the target";
    EXPECT_EQ(AdvanceAgent(nullptr), 0);
}

TEST_F(PersonCommandExecTest, TheFieldOrderRunnerWalksTheAgentADayThroughTheCommands)
{
    CChiikiBuildingData* target = NewBuilding(0, 1, forceA, cityA, 15, 11);
    CUnitData* agent = MovedAgent({officers[0]}, target);
    ASSERT_NE(agent, nullptr);
    const POINT start = agent->GetMapPosition();
    const int total = GetMapDistance(start, target->GetMapPosition());
    // Wraps the commands installed so far and takes their place during the run. The former ones go
    // back right afterwards, since this object ends with the test.
    CProgramCommands commands(GetGameCommands());
    IGameCommands* previous = SetGameCommands(&commands);
    RunAsChild(new CFieldOrderRunner(host));
    SetGameCommands(previous);
    // Each coordinate is cut to a whole number, so the distance left can be off slightly from the
    // total less 30. Hence the tolerance of 1.
    EXPECT_NEAR(GetMapDistance(agent->GetMapPosition(), target->GetMapPosition()), total - 30, 1);
    EXPECT_EQ(officers[0]->GetUnitData(), agent) << "still on the way";
}

TEST_F(PersonCommandExecTest, TheAgentEntersTheTargetOnlyWhenItsDaysAreOver)
{
    CChiikiBuildingData* target = NewBuilding(0, 1, forceA, cityA, 15, 11);
    CUnitData* agent = MovedAgent({officers[0], officers[1]}, target);
    ASSERT_NE(agent, nullptr);

    RunAsChild(new CIdouExec(host, agent, kExecSequence));
    EXPECT_EQ(officers[0]->GetUnitData(), agent) << "still on the way";

    // Ends the journey without walking it. The same sequence that left the officers in the agent
    // before now has to put them into the garrison.
    agent->SetTravelDays(0);
    RunAsChild(new CIdouExec(host, agent, kExecSequence));
    EXPECT_EQ(officers[0]->GetUnitData(), &target->GetGarrison());
    EXPECT_EQ(officers[1]->GetUnitData(), &target->GetGarrison());
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(PersonCommandExecTest, ARefusedArrivalSendsTheAgentHome)
{
    CChiikiBuildingData* target = NewBuilding(0, 1, forceA, cityA, 15, 11);
    CUnitData* agent = MovedAgent({officers[0]}, target);
    ASSERT_NE(agent, nullptr);
    agent->SetTravelDays(0);
    // The order record is read into a local copy, given an object id that names no facility, and
    // written back. Without the write the agent would keep its valid target and simply arrive.
    COrderRecord gone;
    agent->GetOrderRecord(gone, TRUE);
    gone.SetObjectId(0xFFFFFFFFu);
    agent->SetOrderRecord(gone);

    RunAsChild(new CIdouExec(host, agent, kExecSequence));
    // Read again through the officer, since the arrival may have changed the unit he stands in.
    // That unit now carries order 37 with city A, where he set out, as its object.
    CUnitData* home = officers[0]->GetUnitData();
    ASSERT_NE(home, nullptr);
    EXPECT_NE(home, &target->GetGarrison());
    EXPECT_EQ(home->GetOrderCode(), 37) << "on its way home";
    EXPECT_EQ(home->GetOrderObjectId(), cityA->GetIdWord());
}

TEST_F(PersonCommandExecTest, TheRecallEntersTheBaseAndTellsItOnlyWithoutTheKeepFlag)
{
    for (int keep : {0, 1}) {
        SCOPED_TRACE(keep);
        // Each round uses its own city and officer: city 2 at row 11, then city 3 at row 11 - 4 =
        // 7. The first officer has already acted, so he could not be sent a second time.
        CChiikiBuildingData* target = NewCity(2 + keep, forceA, 15, 11 - 4 * keep);
        CPersonData* officer = officers[keep];
        CUnitData* agent = MovedAgent({officer}, target);
        ASSERT_NE(agent, nullptr);
        agent->SetOrderRecord(CTekkaiOrderRecord(target));
        agent->SetTravelDays(0);
        // Drops the messages shown so far, so that an arrival notice found below belongs to this
        // recall and not to the round before.
        display.records.clear();
        RunAsChild(new CTekkaiExec(host, agent, kExecSequence, keep));
        EXPECT_EQ(officer->GetUnitData(), &target->GetGarrison());
        EXPECT_EQ(display.Has(7404), keep == 0) << "the arrival notice";
    }
}

TEST_F(PersonCommandExecTest, TheCommandsMakeTheMovesAndTheRecallWithItsKeepFlag)
{
    for (int code : {21, 22, 37})
        EXPECT_NE(GetUnitExecutorMaker(code), nullptr) << code;
    CChiikiBuildingData* target = NewBuilding(0, 1, forceA, cityA, 15, 11);
    CUnitData* agent = MovedAgent({officers[0]}, target);
    ASSERT_NE(agent, nullptr);

    CProgramCommands commands(GetGameCommands());
    // The factory chooses the executor by the order the agent carries. It is on a move here, and
    // once its order record is replaced by a recall below, the same call yields the recall
    // executor.
    std::unique_ptr<CTask> move(commands.CreateUnitExecutor(host, agent, kExecSequence));
    auto* idou = dynamic_cast<CIdouExec*>(move.get());
    ASSERT_NE(idou, nullptr);
    EXPECT_EQ(idou->GetTarget(), target);

    agent->SetOrderRecord(CTekkaiOrderRecord(target));
    for (BOOL flag : {FALSE, TRUE}) {
        std::unique_ptr<CTask> recall(commands.CreateRecallExecutor(host, agent, kExecSequence, flag));
        auto* tekkai = dynamic_cast<CTekkaiExec*>(recall.get());
        ASSERT_NE(tekkai, nullptr);
        EXPECT_EQ(tekkai->GetKeepFlag(), flag ? 1 : 0);
        EXPECT_EQ(tekkai->GetTarget(), target);
    }
    // The general factory has no parameter for the keep flag, and the recall it makes has the flag
    // at 0. A recall that keeps quiet on arrival has to be made through CreateRecallExecutor.
    std::unique_ptr<CTask> made(commands.CreateUnitExecutor(host, agent, kExecSequence));
    auto* fromFactory = dynamic_cast<CTekkaiExec*>(made.get());
    ASSERT_NE(fromFactory, nullptr);
    EXPECT_EQ(fromFactory->GetKeepFlag(), 0);
    // Without an agent there is no order to read, and the answer is null instead of a task.
    EXPECT_EQ(commands.CreateRecallExecutor(host, nullptr, kExecSequence, TRUE), nullptr);
}
