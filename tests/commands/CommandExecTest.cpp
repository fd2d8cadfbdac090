// The executor base: its state machine by execution kind, the refused start,
// the executing persons, the forecast helpers and the accessors; the
// unit-order factory and the program's commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/CommandExec.h"
#include "commands/ComputerProcess.h"
#include "commands/HeihouFactory.h"
#include "commands/ProgramCommands.h"
#include "commands/UnitCommandExec.h"
#include "commands/tactics/HeihouSequence.h"
#include "commands/turn/PlayerTurnTask.h"
#include "tests/commands/CommandWorld.h"
#include "world/records/MapGeometry.h"
#include "world/records/UnitData.h"

namespace {

// An executor that writes every operation it is asked into a log.
class CLoggingExec : public CPlainCommandExec {
public:
    CLoggingExec(CTask* parent, const CPersonList& persons, int kind, std::string& log)
        : CPlainCommandExec(parent, 0, persons, kind)
        , m_log(log)
    {
    }
    // The question is logged before the answer is chosen, so a refused start shows in the log too.
    // Without the refusal the base test decides, and it fails when there are no executing persons.
    int CanRun() override
    {
        m_log += "CanRun ";
        return refuse ? 0 : CPlainCommandExec::CanRun();
    }
    void OnRefused() override { m_log += "OnRefused "; }
    void ApplyEffect() override { m_log += "ApplyEffect "; }
    void ApplyAlternative() override { m_log += "ApplyAlternative "; }
    bool Check() override
    {
        m_log += "Check ";
        return checkHolds;
    }
    void Prepare() override { m_log += "Prepare "; }
    CTask* Show() override
    {
        m_log += "Show ";
        return scene;
    }
    void Run() override { m_log += "Run "; }
    void Perform() override { m_log += "Perform "; }
    bool WaitDone() override
    {
        m_log += "WaitDone ";
        // Counts down to 0: with waits at 2 the first question answers false and the second true,
        // so WaitDone is logged twice.
        return --waits <= 0;
    }
    // This and the forecast seed give fixed values and log nothing, so a test can tell them from
    // the negative codes of the checked calls.
    int GetSuccessChance() override { return 40; }
    int GetForecastSeed() override { return 1234; }
    int Forecast(bool show) override
    {
        m_log += show ? "Forecast(show) " : "Forecast ";
        return 1;
    }

    bool refuse = false;
    bool checkHolds = true;
    int waits = 1;
    // A null scene means that Show has nothing to play and Run can follow in the next step.
    CTask* scene = nullptr;

private:
    std::string& m_log;
};

class CommandExecTest : public CommandWorldTest {
protected:
    // A fresh host for the next executor.
    CProbeTask* NewHost()
    {
        // The former host goes away here, so an executor has to be built after this call, with the
        // new host as its parent, and nothing built on the old one may be stepped any more.
        delete host;
        host = new CProbeTask(journal, "host", nullptr);
        return host;
    }
    // Runs the executor (built under NewHost) as the host's child; the log
    // gets the step number before each step's entries.
    std::string RunLogged(CCommandExec* exec)
    {
        // The host names the executor as its child only once. When control comes back the executor
        // is finished, and naming it again would hand control to a task that is gone.
        host->onStep = [exec, started = false](CProbeTask& self) mutable {
            if (!started) {
                self.SetNext(exec, TRUE);
                started = true;
            }
        };
        // This step only names the executor, so it is not numbered in the log.
        host->RunStep();
        // Step 1 runs in any case; after that the loop goes on while the host has a child. The
        // limit of 12 stops a test whose executor never hands back.
        for (int step = 1; step <= 12 && (step == 1 || host->GetChild()); ++step) {
            log += "|" + std::to_string(step) + " ";
            host->RunStep();
        }
        return log;
    }
    std::string log;
};

} // namespace

TEST_F(CommandExecTest, EachExecutionKindRunsItsOperationsOnePerStep)
{
    // The expected text holds the step numbers, each followed by the operations asked in that
    // step; a bare number is a step in which the executor logged nothing. Kind 7 stands for a kind
    // without operations: it passes its start test and hands back at once.
    struct Case {
        int kind;
        bool checkHolds;
        const char* expected;
    } cases[] = {
        // Start with 1000 -> 1001, check and prepare, show, run, perform, hand
        // back: six steps; the parent steps again in the seventh.
        {kExecSequence, true, "|1 CanRun |2 Check Prepare |3 Show |4 Run |5 Perform |6 |7 "},
        // A failed check hands back on the third step.
        {kExecSequence, false, "|1 CanRun |2 Check |3 |4 "},
        {kExecApplyEffect, true, "|1 CanRun ApplyEffect |2 "},
        {kExecAlternative, true, "|1 CanRun ApplyAlternative |2 "},
        {kExecWait, true, "|1 CanRun Check |2 WaitDone |3 WaitDone |4 |5 "},
        {kExecWait, false, "|1 CanRun Check |2 "},
        {7, true, "|1 CanRun |2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        log.clear();
        auto* exec = new CLoggingExec(NewHost(), ListOf({officers[0]}), c.kind, log);
        exec->checkHolds = c.checkHolds;
        // All the cases get two waits, but only the waiting kind whose check holds ever asks for
        // them.
        exec->waits = 2;
        RunLogged(exec);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(host->GetChild(), nullptr) << "control is back with the parent";
    }
}

TEST_F(CommandExecTest, ASceneFromShowRunsAsAChildBeforeRun)
{
    auto* exec = new CLoggingExec(NewHost(), ListOf({officers[0]}), kExecSequence, log);
    auto* scene = new CProbeTask(journal, "scene", exec);
    scene->onStep = [](CProbeTask& self) { self.End(1); };
    // The scene has the executor as its parent, so control returns to the executor when the scene
    // ends.
    exec->scene = scene;
    RunLogged(exec);
    // Compared with a sequence without a scene, Run moves from step 4 to step 5 and everything
    // after it by one.
    EXPECT_EQ(log, "|1 CanRun |2 Check Prepare |3 Show |4 |5 Run |6 Perform |7 |8 ");
    // The executor writes to the log and not to the journal, so only the host and the scene appear
    // here. The scene is deleted before the host gets its next step.
    EXPECT_EQ(journal.Take(), "host.start host.step scene.start scene.step scene.del host.step");
}

TEST_F(CommandExecTest, ARefusedStartCallsOnRefusedAndRunsNothing)
{
    auto* exec = new CLoggingExec(NewHost(), ListOf({officers[0]}), kExecSequence, log);
    // The executing person is valid, so the refusal comes from the executor's own answer. The
    // second part leaves this off and gives an empty list instead, so there the base test refuses.
    exec->refuse = true;
    RunLogged(exec);
    EXPECT_EQ(log, "|1 CanRun OnRefused ");
    EXPECT_EQ(host->GetChild(), nullptr);

    log.clear();
    RunLogged(new CLoggingExec(NewHost(), CPersonList(), kExecSequence, log));
    EXPECT_EQ(log, "|1 CanRun OnRefused ") << "no executing persons: the base test fails";
}

TEST_F(CommandExecTest, EveryConstructorReplacesTheProgramsExecutingPersons)
{
    // An object on the stack that is never stepped: only what its constructor does to the
    // program's list is of interest, and what it keeps for itself.
    CLoggingExec waiting(NewHost(), ListOf({officers[0], officers[1]}), kExecSequence, log);
    EXPECT_EQ(GetExecutingPersons().GetCount(), 2);
    EXPECT_EQ(GetExecutingPersons().GetHead(), officers[0]);

    // An estimate's executor replaces the program's list ...
    CCityCommandExec estimate(host, 1, officers[2]);
    ASSERT_EQ(GetExecutingPersons().GetCount(), 1);
    EXPECT_EQ(GetExecutingPersons().GetHead(), officers[2]);
    // ... but the waiting executor still acts with its own persons.
    EXPECT_EQ(waiting.GetExecutingPerson(), officers[0]);
    EXPECT_EQ(waiting.GetPersons().GetCount(), 2);

    // From a unit: its members, or nothing at all with kind 3.
    CUnitData* unit = NewFieldUnit(0, forceA, cityA, 3, 3, 1000, 50, {officers[1]});
    CPlainCommandExec fromUnit(host, 38, unit, kExecSequence);
    EXPECT_EQ(fromUnit.GetActingObject(), unit);
    EXPECT_EQ(GetExecutingPersons().GetHead(), officers[1]);
    // The same unit and code as above, with only the kind changed. No acting object and no persons
    // are taken over, so the base start test has nobody to act and answers 0.
    CPlainCommandExec attack(host, 38, unit, kExecWait);
    EXPECT_EQ(attack.GetActingObject(), nullptr);
    EXPECT_TRUE(GetExecutingPersons().IsEmpty());
    EXPECT_EQ(attack.CanRun(), 0);
}

TEST_F(CommandExecTest, TheExecutingPlacesAndLeadersComeFromTheFirstPerson)
{
    CCityCommandExec exec(NewHost(), 0, officers[0]);
    EXPECT_EQ(exec.GetExecutingPerson(), officers[0]);
    // The force and the corps are the same object here, because officers[0] serves directly in
    // forceA's own corps.
    EXPECT_EQ(exec.GetExecutingForce(), forceA);
    EXPECT_EQ(exec.GetExecutingCorps(), forceA);
    EXPECT_EQ(exec.GetExecutingCity(), cityA);
    EXPECT_EQ(exec.GetExecutingBase(), cityA);
    EXPECT_EQ(exec.GetExecutingRuler(), rulerA);
    EXPECT_EQ(exec.GetExecutingCorpsLeader(), rulerA);
    EXPECT_EQ(exec.GetExecutingStrategist(), nullptr);

    // With an empty list there is no first person to start from, so the places answer null and the
    // accuracy 0.
    CCityCommandExec nobody(host, 0, CPersonList());
    EXPECT_EQ(nobody.GetExecutingPerson(), nullptr);
    EXPECT_EQ(nobody.GetExecutingForce(), nullptr);
    EXPECT_EQ(nobody.GetExecutingCity(), nullptr);
    EXPECT_EQ(nobody.GetForecastAccuracy(), 0);
}

TEST_F(CommandExecTest, ForecastAccuracyFollowsTheStrategistsIntelligence)
{
    // Intelligence on the left, accuracy on the right. In these rows the accuracy is ten below the
    // intelligence but not under 60, so 50 gives 60 and not 40; an intelligence of 100 gives the
    // full 100.
    const int table[][2] = {{50, 60}, {70, 60}, {80, 70}, {90, 80}, {100, 100}};
    EXPECT_EQ(CCityCommandExec(NewHost(), 0, officers[0]).GetForecastAccuracy(), 0) << "no strategist";
    // The post is recorded twice, in the force and as the person's own status, and the two are set
    // together.
    forceA->SetStrategist(officers[2]);
    officers[2]->SetStatusValue(kPersonStrategist);
    for (const auto& row : table) {
        SetIntelligence(officers[2], row[0]);
        CCityCommandExec exec(NewHost(), 0, officers[0]);
        EXPECT_EQ(exec.GetForecastAccuracy(), row[1]) << row[0];
    }
}

TEST_F(CommandExecTest, EstimatesAnswerOnlyWhenTheExecutorCanRunAndForecastsNeedAStrategist)
{
    CLoggingExec exec(NewHost(), ListOf({officers[0]}), kExecSequence, log);
    EXPECT_EQ(exec.GetSuccessChanceChecked(), 40);
    EXPECT_EQ(exec.GetForecastSeedChecked(), 1234);
    EXPECT_EQ(exec.GetForecast(), -1) << "no strategist";
    // The calls above have logged their own start tests, so the log is emptied to show what
    // ShowForecast does alone.
    log.clear();
    exec.ShowForecast();
    EXPECT_EQ(log, "CanRun ") << "nothing to say without a strategist";

    forceA->SetStrategist(officers[2]);
    officers[2]->SetStatusValue(kPersonStrategist);
    EXPECT_EQ(exec.GetForecast(), 1);
    log.clear();
    exec.ShowForecast();
    EXPECT_EQ(log, "CanRun Forecast(show) ");

    // The strategist stays in office, so the answers below come from the refusal alone. Chance and
    // seed report it as -2, while the forecast gives the same -1 as it does without a strategist.
    exec.refuse = true;
    EXPECT_EQ(exec.GetSuccessChanceChecked(), -2);
    EXPECT_EQ(exec.GetForecastSeedChecked(), -2);
    EXPECT_EQ(exec.GetForecast(), -1);
}

TEST_F(CommandExecTest, ActedAndLinkHelpersTouchOnlyTheirOwnBits)
{
    // A flag set beforehand shows that marking a person as acted adds its bit and leaves the
    // others standing.
    officers[0]->SetFlags(0x4, true);
    // A word with both high and low bits set: clearing the link must leave 0, not just remove a
    // part of it.
    officers[1]->SetSpareWord(0x100005);
    MarkPersonsActed(ListOf({officers[0], officers[1]}));
    EXPECT_TRUE(officers[0]->TestFlags(0x4));
    EXPECT_TRUE(officers[0]->TestFlags(CPersonData::kFlagActed));
    EXPECT_TRUE(officers[1]->TestFlags(CPersonData::kFlagActed));
    EXPECT_FALSE(officers[2]->TestFlags(CPersonData::kFlagActed));
    ClearPersonsLink(ListOf({officers[1]}));
    EXPECT_EQ(officers[1]->GetSpareWord(), 0u);
}

// --- the unit-order factory and the program's commands ----------------------------

namespace {

// Stands in for the commands that were installed before. It makes nothing and writes down each
// request, so an empty record proves that CProgramCommands did the work itself and passed nothing
// on.
class CRecordingCommands : public IGameCommands {
public:
    CTask* CreatePlayerTurnTask(CTask*, CForceData* force, BOOL) override
    {
        asked += "player ";
        lastForce = force;
        return nullptr;
    }
    CTask* CreateUnitExecutor(CTask*, CUnitData*, int) override
    {
        asked += "unit ";
        return nullptr;
    }
    CTask* CreateAttackExecutor(CTask*, CGameData*) override
    {
        asked += "attack ";
        return nullptr;
    }
    CTask* CreateRecallExecutor(CTask*, CUnitData*, int, BOOL) override
    {
        asked += "recall ";
        return nullptr;
    }
    CTask* CreateUnitTacticSequence(CTask*, CUnitData*) override
    {
        asked += "tactics ";
        return nullptr;
    }
    std::string asked;
    CForceData* lastForce = nullptr;
};

} // namespace

TEST_F(CommandExecTest, TheFactoryMakesNothingForAnInvalidUnitOrAnOrderOutsideTheUnitOrders)
{
    CRecordingCommands previous;
    CProgramCommands commands(previous);
    CUnitData* unit = NewFieldUnit(0, forceA, cityA, 3, 3, 1000, 50, {officers[1]});
    // Codes outside the unit orders have no maker. The same code 53 is then given to a real unit,
    // to show that the factory answers null instead of calling a maker that is not there.
    for (int code : {0, 20, 53, 70})
        EXPECT_EQ(GetUnitExecutorMaker(code), nullptr) << code;
    unit->SetOrderCode(53, TRUE);
    EXPECT_EQ(commands.CreateUnitExecutor(NewHost(), unit, 2), nullptr);
    // An index of -1 makes the unit invalid though the pointer is good; the null pointer is tried
    // after it.
    unit->SetIndex(-1);
    EXPECT_EQ(commands.CreateUnitExecutor(host, unit, 2), nullptr);
    EXPECT_EQ(commands.CreateUnitExecutor(host, nullptr, 2), nullptr);
    EXPECT_EQ(previous.asked, "") << "the unit executors are the commands' own";
}

TEST_F(CommandExecTest, TheProgramsCommandsMakeThePlayersTurnTheCombatAndTheSupportTactics)
{
    CRecordingCommands previous;
    CProgramCommands commands(previous);
    CTask* turn = commands.CreatePlayerTurnTask(NewHost(), forceA, FALSE);
    ASSERT_NE(dynamic_cast<CPlayerTurnTask*>(turn), nullptr);
    EXPECT_EQ(static_cast<CPlayerTurnTask*>(turn)->GetForce(), forceA);
    // The created task was never given to a host, so the test owns it and has to delete it. The
    // later ones are held by unique_ptr for the same reason.
    delete turn;
    // The attack on a target is the commands' own combat process.
    std::unique_ptr<CTask> attack(commands.CreateAttackExecutor(host, cityB));
    auto* process = dynamic_cast<CKougekiExec*>(attack.get());
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->GetExecutionKind(), kExecWait);
    EXPECT_EQ(process->GetKey(), 22000);
    EXPECT_EQ(process->GetUserValue(), 0);
    // A new combat process starts by sorting its attackers, with no command waiting in its user
    // value.
    EXPECT_EQ(process->GetCombatState(), CKougekiExec::kCombatSort);
    EXPECT_EQ(process->GetTarget(), cityB);
    EXPECT_EQ(commands.CreateAttackExecutor(host, nullptr), nullptr);
    // A unit's support tactics are the commands' own sequence.
    EXPECT_EQ(commands.CreateUnitTacticSequence(host, nullptr), nullptr);
    CUnitData* unit = NewFieldUnit(0, forceA, cityA, 3, 3, 1000, 50, {officers[1]});
    std::unique_ptr<CTask> support(commands.CreateUnitTacticSequence(host, unit));
    EXPECT_NE(dynamic_cast<CHeihouSupportSequence*>(support.get()), nullptr);
    EXPECT_EQ(previous.asked, "");

    // Installed over an answer, they stand in its place (installed again,
    // still), and the combat process gets its tactic sequences.
    IGameCommands* before = SetGameCommands(&previous);
    // The maker is taken out before installing, so that finding one afterwards proves that
    // InstallGameCommands set it.
    HeihouSequenceMaker maker = SetHeihouSequenceMaker(nullptr);
    InstallGameCommands();
    InstallGameCommands();
    EXPECT_NE(&GetGameCommands(), &previous);
    // The null unit gets its null answer from the installed commands themselves, also after the
    // second installation: the earlier commands are not asked.
    EXPECT_EQ(GetGameCommands().CreateUnitTacticSequence(host, nullptr), nullptr);
    EXPECT_EQ(previous.asked, "");
    // Puts the old maker back and checks in the same call which one had been installed.
    EXPECT_EQ(SetHeihouSequenceMaker(maker), &CreateCombatHeihouSequence);
    // The earlier commands must be restored before the recording ones, which are local to this
    // test, go out of scope.
    SetGameCommands(before);
}

namespace {

class CProbeComputerTask : public CComputerForceTaskBase {
public:
    using CComputerForceTaskBase::CComputerForceTaskBase;
    // Hands control straight back to the parent. The test below never steps the task, since it
    // only asks the start test.
    void Step() override { SetNext(GetParent(), FALSE); }
    CTask* CreatePlanner() override { return nullptr; }
};

} // namespace

TEST_F(CommandExecTest, AComputerTaskRunsOnlyForAValidForce)
{
    CProbeComputerTask task(NewHost(), forceB);
    EXPECT_EQ(task.GetForce(), forceB);
    EXPECT_EQ(task.CanRun(), 1);
    CProbeComputerTask none(host, nullptr);
    EXPECT_EQ(none.CanRun(), 0);
}

TEST_F(CommandExecTest, TravelDaysAreRoundedUpToTensForSearchesAndDiplomacy)
{
    CUnitData* unit = NewFieldUnit(0, forceA, cityA, 3, 3, 1000, 50, {officers[1]});
    const int travel = GetTravelDays(unit->GetMapPosition(), cityB->GetMapPosition());
    // A distance that is already a multiple of ten would pass with or without rounding.
    ASSERT_NE(travel % 10, 0) << "the fixture's distance must show the rounding";
    for (int code : {22, 25, 23, 33, 36}) {
        CPlainCommandExec exec(NewHost(), code, officers[0], kExecApplyEffect);
        exec.SetTravelDays(unit, cityB);
        // Codes 23, 33 and 36 round up, so a journey of 14 days would be stored as 20; codes 22
        // and 25 keep the 14.
        const bool arrival = code == 23 || code >= 33;
        EXPECT_EQ(unit->GetTravelDays(), arrival ? RoundUpToTen(travel) : travel) << code;
    }
}

TEST_F(CommandExecTest, ATacticHolderIsAMemberWithThatPersonalTactic)
{
    CUnitData* unit = NewFieldUnit(0, forceA, cityA, 3, 3, 1000, 50, {officers[1], officers[2]});
    // The tactic goes to the second member, not to the leader, so the search has to cover the
    // whole unit.
    officers[2]->SetAssignedTacticIndex(12);
    EXPECT_TRUE(UnitHasTacticHolder(unit, 12));
    EXPECT_FALSE(UnitHasTacticHolder(unit, 11));
    EXPECT_FALSE(UnitHasTacticHolder(unit, -1));
    EXPECT_FALSE(UnitHasTacticHolder(nullptr, 12));
}

TEST_F(CommandExecTest, ResettingMembersClearsOnlyTheirTacticWait)
{
    CUnitData* unit = NewFieldUnit(0, forceA, cityA, 3, 3, 1000, 50, {officers[1]});
    officers[1]->SetTacticCooldown(4);
    officers[2]->SetTacticCooldown(4);
    ResetMembersValue(unit);
    // Parameter 179 reads back the wait that SetTacticCooldown wrote: it is 0 for the member, and
    // still 4 for the officer outside the unit.
    EXPECT_EQ(officers[1]->GetParam(179), 0);
    EXPECT_EQ(officers[2]->GetParam(179), 4) << "not a member";
    // Nothing is compared after this call; the test passes if a null unit is simply ignored.
    ResetMembersValue(nullptr);
}

TEST_F(CommandExecTest, AnAgentUnitTakesTheExecutingPersonsAtTheirBase)
{
    CPlainCommandExec exec(NewHost(), 23, ListOf({officers[0], officers[1]}), kExecApplyEffect);
    CUnitData* unit = exec.FormAgentUnit();
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->IsAgent());
    EXPECT_EQ(unit->GetBase(), cityA);
    EXPECT_EQ(unit->GetCorps(), forceA);
    // An agent unit carries persons only and takes no troops from the base.
    EXPECT_EQ(unit->GetTroops(), 0);
    EXPECT_EQ(officers[0]->GetUnitData(), unit);
    EXPECT_EQ(officers[1]->GetUnitData(), unit);
    // Joining the unit has to take the persons out of the list they stood in before, or they would
    // be counted in two places.
    EXPECT_TRUE(PersonsStandInOneList());
    EXPECT_EQ(exec.FormAgentUnitFor(CPersonList()), nullptr);
}

TEST_F(CommandExecTest, AFieldUnitTakesItsTroopsFromTheBaseAndCarriesItsFlags)
{
    CPlainCommandExec exec(NewHost(), 9, officers[0], kExecSequence);
    // Read before the unit is formed, because forming it moves troops: the 1000 the unit gets are
    // the 1000 the city loses.
    const int before = cityA->GetTroops();
    CUnitData* unit = exec.FormFieldUnit(
        nullptr, cityA, ListOf({officers[0]}), cityA->GetSquare(), 1, 1000, true, false);
    ASSERT_NE(unit, nullptr);
    EXPECT_FALSE(unit->IsAgent());
    EXPECT_EQ(unit->GetTroops(), 1000);
    EXPECT_EQ(cityA->GetTroops(), before - 1000);
    // The last two arguments become the two flags in the same order: true sets the first, false
    // leaves the second clear.
    EXPECT_TRUE(unit->GetFlagWord() & CUnitData::kFlagSentOutA);
    EXPECT_FALSE(unit->GetFlagWord() & CUnitData::kFlagSentOutB);
    EXPECT_TRUE(PersonsStandInOneList());
    // Without a base there is nowhere to take troops from, so no unit is formed.
    EXPECT_EQ(exec.FormFieldUnit(nullptr, nullptr, ListOf({officers[1]}), nullptr, 1, 10, false, false), nullptr);
}
