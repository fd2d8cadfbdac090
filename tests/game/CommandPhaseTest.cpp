// The command phase, the command base and the supply amounts.
#include <filesystem>
#include <functional>

#include "game/turn/CommandBase.h"
#include "game/turn/CommandPhaseTask.h"
#include "game/turn/ComputerPlayer.h"
#include "game/turn/ForceSelection.h"
#include "game/turn/GameCommands.h"
#include "game/turn/SupplyAmounts.h"
#include "tests/game/TurnWorld.h"
#include "world/lists/ForceList.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/store/FileNames.h"
#include "world/store/WorldStore.h"

namespace {

// The force turns, each a probe that ends at once, written into the journal
// as player<index>, computer<index> and assessment.
class CRecordingTurns : public IGameCommands, public IComputerPlayer {
public:
    explicit CRecordingTurns(TaskJournal& journal)
        : m_journal(journal)
    {
        m_commands = SetGameCommands(this);
        m_player = SetComputerPlayer(this);
    }
    ~CRecordingTurns() override
    {
        SetGameCommands(m_commands);
        SetComputerPlayer(m_player);
    }

    CTask* CreatePlayerTurnTask(CTask* parent, CForceData* force, BOOL resume) override
    {
        resumes.push_back(resume);
        return Make(parent, "player" + std::to_string(force->GetIndex()));
    }
    CTask* CreateUnitExecutor(CTask*, CUnitData*, int) override { return nullptr; }
    CTask* CreateAttackExecutor(CTask*, CGameData*) override { return nullptr; }
    CTask* CreateRecallExecutor(CTask*, CUnitData*, int, BOOL) override { return nullptr; }
    CTask* CreateUnitTacticSequence(CTask*, CUnitData*) override { return nullptr; }
    CTask* CreateForceTask(CTask* parent, CForceData* force) override
    {
        if (duringComputerTurn)
            duringComputerTurn(force);
        return Make(parent, "computer" + std::to_string(force->GetIndex()));
    }
    CTask* CreateAssessmentTask(CTask* parent) override { return Make(parent, "assessment"); }

    std::vector<BOOL> resumes;
    // What a computer force does in its turn, before its task runs.
    std::function<void(CForceData*)> duringComputerTurn;

private:
    CTask* Make(CTask* parent, const std::string& name) { return NewEndingProbe(m_journal, name, parent); }

    TaskJournal& m_journal;
    IGameCommands* m_commands = nullptr;
    IComputerPlayer* m_player = nullptr;
};

// Chooses the listed candidates (by force index) in the order given.
class CScriptedForceSelection : public IForceSelection {
public:
    CScriptedForceSelection() { m_previous = SetForceSelection(this); }
    ~CScriptedForceSelection() override { SetForceSelection(m_previous); }

    int SelectForces(CForceList& candidates, CForceList& chosen, int minCount, int maxCount, DWORD title) override
    {
        offered.clear();
        for (auto pos = candidates.GetHeadPosition(); pos;)
            offered.push_back(CForceList::GetNext(pos)->GetIndex());
        this->minCount = minCount;
        this->maxCount = maxCount;
        this->title = title;
        for (int index : choice)
            chosen.Add(GetForceByIndex(index));
        return chosen.GetCount();
    }

    std::vector<int> choice;
    std::vector<int> offered;
    int minCount = -1;
    int maxCount = -1;
    DWORD title = 0;

private:
    IForceSelection* m_previous = nullptr;
};

class CommandPhaseTest : public TurnWorldTest {
protected:
    // A main force (or a corps of main) led by a new ruler or commander.
    CForceData* Force(int index, int prestige, CForceData* main = nullptr)
    {
        CCityData* city = NewCity(index, nullptr, 2 + index, 2 + index);
        CPersonData* leader = NewPerson(index, main ? kPersonCommander : kPersonRuler, &city->GetGarrison());
        CForceData* force = NewForce(index, leader, main);
        force->AddCity(city);
        if (!main)
            force->SetPrestige(prestige);
        return force;
    }
    // Runs a command phase to its end; the steps it took.
    int RunPhase(CGameDoc* document = nullptr)
    {
        CHostTask root(document);
        root.Give(new CCommandPhaseTask(&root));
        return root.RunToEnd();
    }
    std::vector<std::string> SaveFiles() const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_home.Path(), error))
            if (entry.path().filename().string().rfind("D_Auto", 0) == 0)
                names.push_back(entry.path().filename().string());
        return names;
    }

    TaskJournal journal;
    CRecordingTurns turns {journal};
};

} // namespace

TEST_F(CommandPhaseTest, PlayersThenMainForcesThenCorpsActLowerPrestigeFirstTiesInTableOrder)
{
    CForceData* a = Force(0, 500);
    a->SetPlayerControlled(true);
    CForceData* b = Force(1, 300);
    Force(2, 300);
    Force(3, 0, b);
    Force(4, 0, a)->SetFlagBits(CForceData::kFlagPlayer, true); // a corps the player leads himself
    Force(5, 800);
    Force(6, 0, a); // a corps of the player's force left to the computer
    ASSERT_GT(RunPhase(), 0);
    EXPECT_EQ(journal.Take(),
        "assessment.start assessment.step assessment.del "
        "player0.start player0.step player0.del player4.start player4.step player4.del "
        "computer1.start computer1.step computer1.del computer2.start computer2.step computer2.del "
        "computer5.start computer5.step computer5.del computer3.start computer3.step computer3.del "
        "computer6.start computer6.step computer6.del");
    EXPECT_EQ(turns.resumes, (std::vector<BOOL> {FALSE, FALSE}));
    EXPECT_EQ(GetGameProgress().GetActingForce(), nullptr) << "the order is used up";
}

TEST_F(CommandPhaseTest, ACorpsFormedInAForcesTurnActsNextAndTheForceActsOnce)
{
    CForceData* main = Force(0, 100);
    Force(1, 200);
    CForceData* corps = nullptr;
    turns.duringComputerTurn = [&](CForceData* force) {
        if (force != main || corps)
            return;
        corps = Force(2, 0, main); // delegation forms a corps, which joins the order at its head
        GetGameProgress().AddForceToTurnOrder(corps);
    };
    ASSERT_GT(RunPhase(), 0);
    EXPECT_EQ(journal.Take(),
        "assessment.start assessment.step assessment.del "
        "computer0.start computer0.step computer0.del computer2.start computer2.step computer2.del "
        "computer1.start computer1.step computer1.del");
    EXPECT_TRUE(main->GetFlagWord() & CForceData::kFlagTurnTaken);
    EXPECT_EQ(GetGameProgress().GetActingForce(), nullptr);
}

TEST_F(CommandPhaseTest, ACycleSavesOnceToTheSlotOfItsTenDays)
{
    Force(0, 100)->SetPlayerControlled(true);
    Force(1, 100);
    GetWorldHeader().startDayCount = GetGameProgress().GetDayCount();
    GetGameProgress().SetDayCount(GetWorldHeader().startDayCount + 30);
    RunPhase();
    EXPECT_EQ(SaveFiles(), (std::vector<std::string> {"D_Auto03.R7"}));
    GetWorldHeader().startDayCount = 0;
}

TEST_F(CommandPhaseTest, ALoadedGameGoesOnWithItsActingForceWithoutSaving)
{
    CForceData* a = Force(0, 100);
    a->SetPlayerControlled(true);
    CForceData* b = Force(1, 100);
    CForceList order;
    order.Add(a);
    order.Add(b);
    GetGameProgress().SetForceTurnOrder(order);
    RunPhase();
    EXPECT_EQ(journal.Take(), "player0.start player0.step player0.del computer1.start computer1.step computer1.del");
    EXPECT_EQ(turns.resumes, (std::vector<BOOL> {TRUE})) << "the player's turn goes on from the save";
    EXPECT_TRUE(SaveFiles().empty());
}

TEST_F(CommandPhaseTest, WithoutAnyForceTheGameGoesBackToTheStartUpMenu)
{
    EXPECT_GT(RunPhase(), 0);
    EXPECT_TRUE(IsGameModeRequested());
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_TRUE(SaveFiles().empty());
}

TEST_F(CommandPhaseTest, WithoutAPlayerForceAndNothingArmedTheComputersPlayOn)
{
    Force(0, 100);
    Force(1, 200);
    ScopedMainMapView view(journal);
    RunPhase(&view.document);
    EXPECT_EQ(journal.Take(),
        "assessment.start assessment.step assessment.del computer0.start computer0.step computer0.del "
        "computer1.start computer1.step computer1.del");
    EXPECT_FALSE(IsGameModeRequested());
    EXPECT_EQ(view.map.Take(), "hidden input 0; slides; hidden input 1") << "the panel waits for the player's input";
}

TEST_F(CommandPhaseTest, TheArmedQuitAsksAndYesEndsTheGame)
{
    Force(0, 100);
    ScopedMainMapView view(journal);
    view.map.quit = true;
    dialogs.answers = {true};
    RunPhase(&view.document);
    EXPECT_TRUE(IsGameModeRequested());
    EXPECT_TRUE(dialogs.answers.empty()) << "the question was asked";
    EXPECT_TRUE(journal.lines.empty()) << "no force acted";
}

TEST_F(CommandPhaseTest, ACancelledTakeOverAsksAndNoLetsTheComputersPlayOn)
{
    Force(0, 100)->SetForceMarked(true);
    ScopedMainMapView view(journal);
    view.map.takeOver = true;
    CScriptedForceSelection selection;
    dialogs.answers = {false};
    RunPhase(&view.document);
    EXPECT_TRUE(dialogs.answers.empty());
    EXPECT_FALSE(IsGameModeRequested());
    EXPECT_EQ(
        journal.Take(), "assessment.start assessment.step assessment.del computer0.start computer0.step computer0.del");
}

TEST_F(CommandPhaseTest, TakingOverMakesTheChosenMarkedForcesThePlayers)
{
    Force(0, 100)->SetForceMarked(true);
    Force(1, 900)->SetForceMarked(true);
    Force(2, 500);
    ScopedMainMapView view(journal);
    view.map.takeOver = true;
    CScriptedForceSelection selection;
    selection.choice = {1, 0};
    RunPhase(&view.document);
    EXPECT_EQ(selection.offered, (std::vector<int> {1, 0})) << "marked main forces, by prestige";
    EXPECT_EQ(selection.minCount, 1);
    EXPECT_EQ(selection.maxCount, 2);
    EXPECT_EQ(selection.title, CCommandPhaseTask::kSelectForcesTitle);
    for (auto [index, number] : {std::pair {1, 0}, {0, 1}}) {
        CForceData* force = GetForceByIndex(index);
        EXPECT_TRUE(force->IsPlayerCorps()) << index;
        EXPECT_EQ(force->GetPlayerNumber(), number) << index;
        EXPECT_FALSE(force->IsForceMarked()) << index;
    }
    EXPECT_EQ(journal.Take(),
        "assessment.start assessment.step assessment.del player0.start player0.step player0.del "
        "player1.start player1.step player1.del computer2.start computer2.step computer2.del");
}

TEST(SupplyAmounts, SumsAreCappedDifferencesFlooredAndTheItemStays)
{
    CSupplyAmounts a;
    CSupplyAmounts b;
    a.Set(900000, 10, 50000, nullptr);
    b.Set(200000, 20, 20000, nullptr);
    a.Add(b);
    EXPECT_EQ(a.GetFunds(), 1000000);
    EXPECT_EQ(a.GetProvisions(), 30);
    EXPECT_EQ(a.GetTroops(), 60000);
    b.Subtract(a);
    EXPECT_EQ(b.GetFunds(), 0);
    EXPECT_EQ(b.GetTroops(), 0);
    EXPECT_TRUE(b.IsEmpty());
    CSupplyAmounts none;
    none.Clear();
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(CommandPhaseTest, ACommandIsDueInTheFirstTurnOfEachPeriodOnceItsFirstDaysHavePassed)
{
    GetWorldHeader().startDayCount = 100;
    struct Case {
        int today;
        int minimumDays;
        int period;
        bool due;
    } cases[] = {
        {120, 0, 30, true},
        {129, 0, 30, true},
        {130, 0, 30, false},
        {149, 0, 30, false},
        {150, 0, 30, true},
        {159, 0, 30, true},
        {155, 0, 10, true},
        {155, 60, 30, false},
        {180, 60, 30, true},
    };
    for (const Case& c : cases) {
        GetGameProgress().SetDayCount(c.today);
        EXPECT_EQ(IsCommandPeriodDue(c.minimumDays, c.period, 0), c.due) << c.today << " " << c.minimumDays;
    }
    GetWorldHeader().startDayCount = 0;
}

namespace {

// A command whose executors are probes; refuse makes their start test fail.
class CProbeCommand : public CCommandBase {
public:
    CProbeCommand(CTask* parent, CForceData* actor, TaskJournal& journal)
        : CCommandBase(parent, 38, actor)
        , m_journal(journal)
    {
    }
    CTask* CreateExecutor() override
    {
        if (!make)
            return nullptr;
        auto* executor = new CProbeExecutor(m_journal, this);
        executor->refuse = refuse;
        return executor;
    }

    bool make = true;
    bool refuse = false;

private:
    class CProbeExecutor : public CProbeTask {
    public:
        CProbeExecutor(TaskJournal& journal, CTask* parent)
            : CProbeTask(journal, "executor", parent)
        {
            onStep = [](CProbeTask& self) { self.End(1); };
        }
        int CanRun() override { return refuse ? 0 : 1; }
        bool refuse = false;
    };
    TaskJournal& m_journal;
};

} // namespace

TEST_F(CommandPhaseTest, ACommandRunsOneExecutorPerTryAndAnswersWhetherOneRan)
{
    CForceData* actor = Force(0, 100);
    struct Case {
        bool make;
        bool refuse;
        int tries;
        const char* journal;
        int result;
    } cases[] = {
        {true, false, 1, "executor.start executor.step executor.del", 1},
        {true, false, 2, "executor.start executor.step executor.del executor.start executor.step executor.del", 1},
        {true, true, 2, "executor.del executor.del", 0},
        {false, false, 3, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.journal);
        journal.Take();
        TaskJournal results;
        auto* host = new CProbeTask(results, "host", nullptr);
        auto* command = new CProbeCommand(host, actor, journal);
        command->make = c.make;
        command->refuse = c.refuse;
        command->SetTries(c.tries);
        host->onStep = [command, started = false](CProbeTask& self) mutable {
            if (!started) {
                self.SetNext(command, TRUE);
                started = true;
            }
        };
        for (int i = 0; i < 20; ++i)
            host->RunStep();
        EXPECT_EQ(journal.Take(), c.journal);
        EXPECT_EQ(host->GetLastChildResult(), c.result);
        delete host;
    }
}

TEST_F(CommandPhaseTest, ACommandOfAnInvalidActorRefusesWithItsLiteralReason)
{
    CProbeCommand command(nullptr, nullptr, journal);
    EXPECT_FALSE(command.CheckCanRun());
    CString reason;
    EXPECT_TRUE(command.GetRefusalText(reason));
    EXPECT_EQ(
        std::string(reason.GetString()), "\x81\xA6\x90\xA8\x97\xCD\x83\x66\x81\x5B\x83\x5E\x82\xAA\x96\xB3\x8C\xF8");
    CProbeCommand valid(nullptr, Force(0, 100), journal);
    EXPECT_TRUE(valid.CheckCanRun());
    EXPECT_EQ(valid.GetActorId(), 0);
    EXPECT_EQ(command.GetActorId(), -1);
    EXPECT_EQ(command.GetActorRuler(), nullptr);
}
