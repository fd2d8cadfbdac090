// The turn loop: the order of a turn's phases, a resumed game, and a mode
// request during the execution phase.
#include "game/turn/TurnTask.h"
#include "game/task/GameFlowTask.h"
#include "game/turn/CommandPhaseTask.h"
#include "game/turn/ExecutionPhaseTask.h"
#include "game/turn/GameCommands.h"
#include "game/turn/MonthTask.h"
#include "tests/game/TurnWorld.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

// Steps a real CTurnTask under a root task and checks which child tasks it starts, and when. SetUp
// gives a player's force and a computer's force a ruler and a city each. Follow drives the root
// and collects a name from NameOf for each new child, and Join turns the list into one string to
// compare. The event sets are replaced by probes that end at their first step and write into the
// shared journal, so they appear among the phases without running real events.
class TurnTaskTest : public TurnWorldTest {
protected:
    void SetUp() override
    {
        TurnWorldTest::SetUp();
        CCityData* home = NewCity(0, nullptr, 3, 3);
        CPersonData* ruler = NewPerson(0, kPersonRuler, &home->GetGarrison());
        CForceData* player = NewForce(0, ruler);
        player->AddCity(home);
        player->SetPlayerControlled(true);
        CCityData* other = NewCity(1, nullptr, 15, 10);
        CForceData* computer = NewForce(1, NewPerson(1, kPersonRuler, &other->GetGarrison()));
        computer->AddCity(other);
    }

    // The phase a task stands for: the journal name of a probe, else its kind.
    static std::string NameOf(CTask* task)
    {
        // Probes are asked first because they carry their own name; the real tasks have none here
        // and are told apart by their type.
        if (auto* probe = dynamic_cast<CProbeTask*>(task))
            return probe->GetName();
        if (dynamic_cast<CMonthTask*>(task))
            return "month";
        if (dynamic_cast<CCommandPhaseTask*>(task))
            return "command";
        if (dynamic_cast<CExecutionPhaseTask*>(task))
            return "execution";
        return "other";
    }

    // Steps the root and writes down every child that the turn task starts,
    // until stop says so or the limit is reached. The player ends his turn
    // with the panel's command as soon as it waits for him.
    template <class Stop> std::vector<std::string> Follow(CTask& root, CTask* turn, Stop stop, int limit = 20000)
    {
        std::vector<std::string> phases;
        CTask* seen = nullptr;
        // The stop condition is asked before each step, so one that already holds costs no step.
        // The limit ends the loop when the awaited phase does not come, and the caller then sees a
        // shorter list.
        for (int n = 0; n < limit && !stop(phases); ++n) {
            root.RunStep();
            root.PostCommand(kTaskCommandEndTurn);
            CTask* child = turn->GetChild();
            if (child && child != seen)
                phases.push_back(NameOf(child));
            // Also set when there is no child: a later task may be allocated at the address of an
            // ended one and would otherwise pass for the one already written down.
            seen = child;
        }
        return phases;
    }

    // Must stand before events, which keeps a reference to it: members are built in this order and
    // destroyed in reverse.
    TaskJournal journal;
    CRecordingEvents events {journal};
};

std::string Join(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

} // namespace

TEST_F(TurnTaskTest, ATurnRunsMonthEventSetsCommandAndExecutionInThatOrder)
{
    CHostTask root;
    auto* turn = new CTurnTask(&root, FALSE);
    root.Give(turn);
    const int firstDay = GetGameProgress().GetDayCount();
    // Three turns of five phases make 15 names; the sixteenth is the month of the fourth turn, so
    // the loop stops before a fourth execution phase can add days.
    const auto phases = Follow(root, turn, [](const std::vector<std::string>& p) { return p.size() >= 16; });
    EXPECT_EQ(Join(phases),
        "month tutorial trial command execution month tutorial trial command execution "
        "month tutorial trial command execution month");
    EXPECT_EQ(GetGameProgress().GetDayCount(), firstDay + 30) << "three turns of ten days";
}

TEST_F(TurnTaskTest, ThePlayersTurnShowsHisForceAndWaitsForTheEndTurnCommandIgnoringEveryOther)
{
    ScopedMainMapView main(journal);
    CHostTask root(&main.document);
    auto* turn = new CTurnTask(&root, FALSE);
    root.Give(turn);
    // Follow posts the end-turn command after every step, so from here the test steps by hand to
    // see the player's turn wait.
    Follow(root, turn, [](const std::vector<std::string>& p) { return !p.empty() && p.back() == "command"; });
    auto* phase = dynamic_cast<CCommandPhaseTask*>(turn->GetChild());
    ASSERT_NE(phase, nullptr);
    // Up to the player's turn: the computer's assessment and the player
    // force, the first of the turn order, ending nothing on their own.
    CTask* playerTurn = nullptr;
    for (int n = 0; n < 10 && !playerTurn; ++n) {
        root.RunStep();
        // The player's turn is the phase's child once the map was told to select a force and that
        // child has none of its own, which also makes it the leaf of the task tree.
        if (phase->GetChild() && phase->GetChild()->GetChild() == nullptr && main.map.Count("select") > 0)
            playerTurn = phase->GetChild();
    }
    ASSERT_NE(playerTurn, nullptr) << main.map.Take();
    EXPECT_EQ(root.FindLeaf(), playerTurn);
    const int day = GetGameProgress().GetDayCount();

    for (UINT command = 11000; command <= 11010; ++command) {
        if (command == kTaskCommandEndTurn)
            continue;
        SCOPED_TRACE(command);
        EXPECT_EQ(root.PostCommand(command), 0) << "left to others";
        for (int n = 0; n < 5; ++n)
            root.RunStep();
        EXPECT_EQ(root.FindLeaf(), playerTurn) << "still the player's turn";
    }
    EXPECT_EQ(main.map.Count("select"), 1) << "the force was shown once";
    EXPECT_EQ(GetGameProgress().GetDayCount(), day);

    EXPECT_EQ(root.PostCommand(kTaskCommandEndTurn), 1);
    root.RunStep();
    EXPECT_NE(root.FindLeaf(), playerTurn) << "the turn ended";
    // Follow starts with nothing seen, so the command phase that is still running is named once
    // more before the execution phase.
    const auto phases
        = Follow(root, turn, [](const std::vector<std::string>& p) { return !p.empty() && p.back() == "execution"; });
    EXPECT_EQ(Join(phases), "command execution") << "the computer's turn ended at once";
}

TEST_F(TurnTaskTest, AResumedGameStartsWithTheCommandPhase)
{
    CHostTask root;
    auto* turn = new CTurnTask(&root, TRUE);
    root.Give(turn);
    const auto phases = Follow(root, turn, [](const std::vector<std::string>& p) { return p.size() >= 3; });
    EXPECT_EQ(Join(phases), "command execution month");
}

TEST_F(TurnTaskTest, ATrialStoryShowsItsStagePicturesWhenTheTurnLoopStarts)
{
    GetWorldHeader().scenarioKind = WorldHeader::kKindTrialStory;
    CHostTask root;
    root.Give(new CTurnTask(&root, TRUE));
    // The first step only names the turn loop as the root's next task; the second starts it.
    root.RunStep();
    root.RunStep();
    EXPECT_EQ(journal.Take(), "stage pictures");
    GetWorldHeader().scenarioKind = 0;
}

TEST_F(TurnTaskTest, AModeRequestInTheExecutionPhaseEndsThePhaseThenTheTurnAndTheRootTakesIt)
{
    CRecordingScenes scenes(journal);
    scenes.endStartup = false;
    CGameFlowTask root(static_cast<CGameDoc*>(nullptr));
    RequestGameMode(CGameFlowTask::kModeNewGame);
    root.RunStep(); // the root names the turn loop
    root.RunStep(); // the turn loop starts
    auto* turn = dynamic_cast<CTurnTask*>(root.GetChild());
    ASSERT_NE(turn, nullptr);
    Follow(root, turn, [](const std::vector<std::string>& p) { return !p.empty() && p.back() == "execution"; });
    auto* phase = dynamic_cast<CExecutionPhaseTask*>(turn->GetChild());
    ASSERT_NE(phase, nullptr);

    RequestGameMode(CGameFlowTask::kModeStartupMenu);
    // Drops what was written up to here, so the check for an empty journal covers only the steps
    // after the request.
    journal.Take();
    int steps = 0;
    while (root.GetChild() == turn && steps < 20000) {
        root.RunStep();
        ++steps;
    }
    // A turn begun on the 1st ends on the 11th, and 11 % 10 is 1; a phase broken off on the 5th
    // would leave 5.
    EXPECT_EQ(GetGameProgress().GetDay() % 10, 1) << "the phase ran its ten days to the end";
    EXPECT_EQ(root.GetChild(), nullptr) << "the turn task ended and the root named the menu";
    EXPECT_TRUE(journal.lines.empty()) << "no event set or scene started meanwhile";
    root.RunStep(); // the menu starts
    EXPECT_EQ(journal.Take(), "menu.start menu.step");
    EXPECT_FALSE(IsGameModeRequested());
}
