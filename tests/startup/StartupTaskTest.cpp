// The start-up controller over the real world store and the demo data, its
// screens answered by a script: the state walk, the exit request, the loads
// and the new game's start.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "game/app/MainFrame.h"
#include "game/app/MovieView.h"
#include "game/task/GameFlowTask.h"
#include "game/task/GameScenes.h"
#include "game/task/ModeTask.h"
#include "game/turn/TurnTask.h"
#include "startup/SceneViews.h"
#include "startup/StartupTask.h"
#include "tests/game/AppShellFixture.h"
#include "tests/orders/ToolLinkState.h"
#include "tests/support/ScopedWorkingFolder.h"
#include "tests/support/TempDir.h"
#include "tests/ui/CommonDialogFixture.h"
#include "ui/message/MessageText.h"
#include "world/lists/PersonList.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/store/FileNames.h"
#include "world/store/GameConfig.h"
#include "world/store/SideFiles.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// Each screen answers the next result of its queue (-1 once it is empty) and
// counts its openings.
class CScriptedScreens : public IStartupScreens {
public:
    // Answers are queued under the same names that the Run methods pass to Next. Assigning a new
    // list to a name replaces whatever was left there, so a test can refill one screen without
    // touching the others.
    std::map<std::string, std::vector<int>> results;
    std::map<std::string, int> opened;
    // Runs before the scenario screen's opening is counted and answered, so it sees the
    // controller's values as they stand when the screen opens.
    std::function<void()> onScenario;
    // Handed back through the force menu's reference parameter at each opening, whatever result
    // that opening gives.
    int applyEditsOut = 0;
    // Copied into the controller's five handicaps each time the expert screen runs, even when the
    // queued answer is "back".
    int expertValues[5] = {};
    int expertSixth = 0;
    // The officer editor: the chosen copy of a pass that is neither of the
    // list's own ends, and what the person editor does to the copies.
    std::function<void(CPersonList&)> onEditor;
    // The default of -1 chooses no copy. A test that expects the person editor to open sets an
    // index first.
    int editorChosen = -1;

    // Takes the front answer of the named queue. With {-1, 6} the first opening gives -1, the
    // second 6, and each later one -1 again, so a queued -1 and a missing answer look the same to
    // the controller.
    int Next(const std::string& screen)
    {
        // Counted before the queue is looked at, so an opening without an answer is counted as
        // well.
        ++opened[screen];
        std::vector<int>& queue = results[screen];
        if (queue.empty())
            return -1;
        // Copied out before the erase, which destroys the front element and moves the rest down.
        const int result = queue.front();
        queue.erase(queue.begin());
        return result;
    }
    int RunMainMenu(BOOL) override { return Next("menu"); }
    int RunLoad() override { return Next("load"); }
    int RunTutorial() override { return Next("tutorial"); }
    int RunTrialStories() override { return Next("stories"); }
    int RunTrialStoryStage(int) override { return Next("stage"); }
    int RunGallery() override { return Next("gallery"); }
    int RunMusicRoom() override { return Next("music"); }
    int RunNewOfficerMenu() override { return Next("officers"); }
    int RunFaceChoice(bool) override { return Next("face"); }
    int RunNewOfficerSheet(int, int) override { return Next("sheet"); }
    int RunScenarioChoice() override
    {
        // The hook is optional, and calling an empty std::function would throw.
        if (onScenario)
            onScenario();
        return Next("scenario");
    }
    int RunForceMenu(int& applyEdits) override
    {
        applyEdits = applyEditsOut;
        return Next("forces");
    }
    int RunNewForce() override { return Next("new force"); }
    int RunEnvironment() override { return Next("environment"); }
    // The array parameter is really a pointer, so the loop writes straight into the caller's
    // array, which must have room for five values.
    int RunExpertSettings(int values[5], int& sixth) override
    {
        for (int i = 0; i < 5; ++i)
            values[i] = expertValues[i];
        sixth = expertSixth;
        return Next("expert");
    }
    int RunConfirmation() override { return Next("confirmation"); }
    void ResetOfficerEditorList() override { }
    int RunOfficerEditorList(CPersonList& copies, int, int, int& chosen) override
    {
        chosen = editorChosen;
        // The opening is counted before the hook runs, so inside onEditor the count is the number
        // of the current pass, starting at 1. The result is already drawn by then but reaches the
        // controller only after the hook has changed the copies.
        const int result = Next("editor");
        if (onEditor)
            onEditor(copies);
        return result;
    }
    // Has no queue: it hands back the index it was given, and only its opening count shows a test
    // that it ran.
    int RunPersonEditor(int chosen, CPersonList&) override
    {
        ++opened["person editor"];
        return chosen;
    }
};

// A row of the state walk: in this state the screen answers this result,
// and the controller goes on to the next state.
struct ScreenResult {
    int state;
    const char* screen;
    int result;
    // The state expected after one step. A table may put a marker here instead of a state, as the
    // full state table does with -1 for "stays".
    int next;
};

// The movies asked of the base view, with their skippable flag.
class CRecordingMovies : public IBaseViewMusic {
public:
    // Installs itself for its own lifetime. The destructor clears the registration instead of
    // putting an earlier receiver back, so two of these must not be alive at once.
    CRecordingMovies() { SetBaseViewMusic(this); }
    ~CRecordingMovies() override { SetBaseViewMusic(nullptr); }
    void PlayBaseViewMusic(int piece, BOOL replay) override { played.emplace_back(piece, replay != FALSE); }
    std::vector<std::pair<int, bool>> played;
};

// The game flow's scenes with the start-up controller on scripted screens.
class CScriptedStartupScenes : public IGameScenes {
public:
    // m_others has to be read in the initializer list, before the body installs this object. Read
    // afterwards, it would refer to this object itself and the forwarding methods would call
    // themselves without end.
    explicit CScriptedStartupScenes(IStartupScreens& screens)
        : m_screens(screens)
        , m_others(GetGameScenes())
    {
        m_previous = SetGameScenes(this);
    }
    // Puts back exactly what SetGameScenes returned, so these objects must be destroyed in the
    // reverse order of their construction.
    ~CScriptedStartupScenes() override { SetGameScenes(m_previous); }
    // The one scene that is replaced; the others are forwarded. The plain pointer is kept so that
    // a test can watch the controller, and nothing here deletes it.
    CTask* CreateStartupTask(CTask* parent, BOOL reentry) override
    {
        controller = new CStartupTask(parent, reentry, &m_screens);
        return controller;
    }
    CTask* CreateLogoTask(CTask* parent) override { return Previous().CreateLogoTask(parent); }
    const CRuntimeClass* GetStartupViewClass() override { return Previous().GetStartupViewClass(); }
    const CRuntimeClass* GetMainmapViewClass() override { return Previous().GetMainmapViewClass(); }
    const CRuntimeClass* GetEndingViewClass() override { return Previous().GetEndingViewClass(); }
    void ResetAnimeArena() override { Previous().ResetAnimeArena(); }
    void InitMapUnitPool() override { Previous().InitMapUnitPool(); }

    // Null until the root asks for its start-up task. The pointer is not cleared when the
    // controller ends, so it should not be read once the root has moved on to another child.
    CStartupTask* controller = nullptr;

private:
    IGameScenes& Previous() { return m_others; }

    IStartupScreens& m_screens;
    IGameScenes& m_others; // the installed scenes, or the stand-ins
    IGameScenes* m_previous = nullptr;
};

// The game names its files with the backslashes of its own paths.
std::string HostPathOf(std::string path)
{
    // Works on the by-value copy, so "a\b.R7" comes back as "a/b.R7" and the caller's string keeps
    // its backslashes.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A root for the controller, as the game flow's root is.
class CHostTask : public CTask {
public:
    // The cast selects the constructor that takes a document; the root is given none.
    CHostTask()
        : CTask(static_cast<CGameDoc*>(nullptr))
    {
    }
    // The root has no work of its own, so running it serves only to drive the child that Make
    // attaches.
    void Step() override { }
};

// Each test queues answers in m_screens, calls Make, which already takes the controller's first
// step, and then calls Step once for each further state. The usual checks are the state, the
// opening counts and the posted exit commands.
class StartupTaskTest : public AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        ASSERT_TRUE(m_app.InitInstance());
        // The progress record is reached through a global accessor, and with this bit set a
        // re-entered controller would go to the tutorial before the menu. Clearing it gives each
        // test the same start.
        GetGameProgress().SetTutorialFlag(CStartupTask::kTutorialReturnFlag, FALSE);
    }
    void TearDown() override
    {
        // The task root goes before the application exits, so no task of the test outlives the
        // application it ran in. m_controller must not be used after this.
        m_host.reset();
        m_app.ExitInstance();
        AppShellTest::TearDown();
    }

    // The controller as the root's running child, after its first step
    // (the scheduler steps a new child at once).
    CStartupTask& Make(BOOL reentered)
    {
        // Replaces the root of an earlier call, so a reference returned by that call must no
        // longer be used.
        m_host = std::make_unique<CHostTask>();
        m_controller = new CStartupTask(m_host.get(), reentered, &m_screens);
        // Checked before any step: a fresh controller begins at 1000, a re-entered one directly at
        // the menu.
        EXPECT_EQ(m_controller->GetState(), reentered ? CStartupTask::kStateMainMenu : 1000);
        m_host->SetNext(m_controller, TRUE);
        // This is the controller's first step, and a re-entered controller opens its menu in it.
        // The menu's answer therefore has to be queued before Make is called; otherwise the menu
        // gives -1 and an exit command is posted.
        m_host->RunStep();
        return *m_controller;
    }
    // One step of the controller itself.
    void Step() { m_controller->Step(); }
    // The application-exit commands waiting for the main window.
    static int TakeExitRequests()
    {
        int n = 0;
        MSG msg;
        // The null window takes messages of any window of this thread, and the equal bounds limit
        // the search to WM_COMMAND. Removing what is found makes the next call count from zero;
        // other commands are removed too, but not counted.
        while (::PeekMessage(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            n += LOWORD(msg.wParam) == CMainFrame::kExitCommand ? 1 : 0;
        return n;
    }

    CTracedApp m_app;
    CScriptedScreens m_screens;
    std::unique_ptr<CHostTask> m_host;
    CStartupTask* m_controller = nullptr;
};

} // namespace

TEST_F(StartupTaskTest, AFreshControllerShowsTheTitleOnItsSecondStepAndAReenteredOneTheMenuOnItsFirst)
{
    CStartupTask& fresh = Make(FALSE);
    EXPECT_EQ(fresh.GetState(), CStartupTask::kStateTitle) << "the first step";
    // The state already names the menu after this step, but the menu has not been opened: its
    // count is still 0 because the switch to the title task is pending.
    Step();
    EXPECT_EQ(fresh.GetState(), CStartupTask::kStateMainMenu) << "the title hands on to the menu";
    EXPECT_TRUE(fresh.IsSwitchPending()) << "the title task runs first";
    EXPECT_EQ(m_screens.opened["menu"], 0);

    // Queued before Make, whose own step uses it up: answer 2 leads to the tutorial. The fresh
    // reference is not used from here on.
    m_screens.results["menu"] = {2};
    CStartupTask& reentered = Make(TRUE);
    EXPECT_EQ(m_screens.opened["menu"], 1);
    EXPECT_EQ(reentered.GetState(), CStartupTask::kStateTutorial);
}

TEST_F(StartupTaskTest, EveryClickOnTheTitlePlaysTheClickEffectAndEndsTheTitle)
{
    RecordingDialogSound sound;
    CTitleTask title(nullptr);
    // A neighbouring notification number must neither play the effect nor end the title.
    title.OnNotify(kSceneClickNotification + 1, 0, 0);
    EXPECT_TRUE(sound.log.empty()) << "another notification";
    EXPECT_NE(title.GetState(), 2);
    title.OnNotify(kSceneClickNotification, 0, 0);
    // The second click arrives when the title is already at state 2. It plays the effect again,
    // hence two log entries, and leaves the state alone.
    title.OnNotify(kSceneClickNotification, 0, 0);
    EXPECT_EQ(sound.log, (std::vector<std::string>(2, "PlayEffect 0 157 0")));
    EXPECT_EQ(title.GetState(), 2);
}

TEST_F(StartupTaskTest, WithTheTutorialBitTheTutorialMenuComesFirstAndTheBitIsClearAfter)
{
    // Set after SetUp has cleared it and before Make, whose step reads it.
    GetGameProgress().SetTutorialFlag(CStartupTask::kTutorialReturnFlag, TRUE);
    m_screens.results["tutorial"] = {6};
    CStartupTask& controller = Make(TRUE);
    EXPECT_EQ(controller.GetState(), CStartupTask::kStateTutorial);
    // The step in Make only moved on to the tutorial state; this one opens the tutorial screen.
    // Its answer 6 leads to the menu state, and the menu itself stays unopened.
    Step();
    EXPECT_EQ(m_screens.opened["menu"], 0);
    EXPECT_EQ(m_screens.opened["tutorial"], 1);
    EXPECT_FALSE(GetGameProgress().GetTutorialFlags() & CStartupTask::kTutorialReturnFlag);
    EXPECT_EQ(controller.GetState(), CStartupTask::kStateMainMenu);
}

TEST_F(StartupTaskTest, QuitPostsTheExitCommandAndKeepsTheStateSoThatDecliningReopensTheMenu)
{
    // Make uses the -1, which stands for quitting; the 6 waits for the reopened menu and leads to
    // the gallery.
    m_screens.results["menu"] = {-1, 6};
    CStartupTask& controller = Make(TRUE);
    EXPECT_EQ(controller.GetState(), CStartupTask::kStateMainMenu);
    // Reading the count also empties the queue, so the zero at the end of the test speaks for the
    // second menu alone.
    EXPECT_EQ(TakeExitRequests(), 1);
    Step();
    EXPECT_EQ(m_screens.opened["menu"], 2) << "the menu opened again";
    EXPECT_EQ(controller.GetState(), CStartupTask::kStateGallery);
    EXPECT_EQ(TakeExitRequests(), 0);
}

TEST_F(StartupTaskTest, LoadCancelledOrOfAnUnreadableSlotReturnsToTheMenuAndAGoodSlotAsksForModeFive)
{
    // Saving needs a world, so a scenario is started first. Slot 3 then holds a readable save.
    ASSERT_TRUE(NewGameFromScenario(0));
    ASSERT_TRUE(SaveGameToSlot(3, "good"));
    const std::string bad = HostPathOf(SaveFileName(5));
    // The save folder may not exist yet, and opening a file stream does not create folders.
    std::filesystem::create_directories(std::filesystem::path(bad).parent_path());
    { std::ofstream(bad, std::ios::binary) << "not a save"; }
    m_screens.results["menu"] = {1};
    CStartupTask& controller = Make(TRUE);
    CRecordingDialogs dialogs;
    const std::string told = std::string("narration ") + GetMessageText(7563) + " 170 27";
    // 40 is the screen's cancel, 5 holds the unreadable file and 9 was never written. All three
    // lead to the menu, but only the last two are told to the player.
    for (int slot : {40, 5, 9}) {
        SCOPED_TRACE(slot);
        controller.SetState(CStartupTask::kStateLoad);
        m_screens.results["load"] = {slot};
        dialogs.calls.clear();
        Step();
        EXPECT_EQ(controller.GetState(), CStartupTask::kStateMainMenu);
        // A slot that cannot be read is told; cancel is not.
        EXPECT_EQ(dialogs.calls, slot == 40 ? std::vector<std::string> {} : std::vector<std::string> {told});
    }
    EXPECT_FALSE(IsGameModeRequested());
    // The loop left the controller at the menu, so the load state is set again for the readable
    // slot. State 0 afterwards means that the controller has finished.
    controller.SetState(CStartupTask::kStateLoad);
    m_screens.results["load"] = {3};
    Step();
    EXPECT_EQ(controller.GetState(), 0);
    EXPECT_TRUE(IsGameModeRequested()) << "the loaded game's mode";
}

TEST_F(StartupTaskTest, AScenarioOrTutorialFileThatCannotBeReadIsToldLoadsNothingAndItsScreenReopens)
{
    // The demo's scenario cut short after its head (the scenario screen
    // still lists it), a tutorial without its file, and the officer
    // editor's scenario, which the demo does not have.
    ASSERT_TRUE(NewGameFromScenario(0)) << "a world before the failed loads";
    const std::string scenario = m_demo.File("D_Sce001.R7");
    // Half the size keeps the head, so the scenario can still be offered, while the load itself
    // runs out of data.
    std::filesystem::resize_file(scenario, std::filesystem::file_size(scenario) / 2);
    std::filesystem::remove(m_demo.File("D_Ttrl02.R7"));
    ASSERT_FALSE(std::filesystem::exists(m_demo.File("D_Sce020.R7")));
    // The scenario and tutorial screens reopen after the failure; the officer editor has no screen
    // to return to and goes to the menu.
    const ScreenResult cases[] = {
        {CStartupTask::kStateScenario, "scenario", 0, CStartupTask::kStateScenario},
        {CStartupTask::kStateTutorial, "tutorial", 2, CStartupTask::kStateTutorial},
        {CStartupTask::kStateOfficerEditor, "editor", 1, CStartupTask::kStateMainMenu},
    };
    const std::string told = std::string("narration ") + GetMessageText(7565) + " 170 27";
    // Answer 7 moves the controller off the menu in Make's step without an exit request, leaving
    // it free to be placed in any state.
    m_screens.results["menu"] = {7};
    CStartupTask& controller = Make(TRUE);
    TakeExitRequests();
    CRecordingDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        controller.SetState(c.state);
        m_screens.results[c.screen] = {c.result};
        // Cleared for each row so that the editor count below belongs to this row. In the editor
        // row an answer is queued but never drawn, because the load fails first.
        m_screens.opened.clear();
        dialogs.calls.clear();
        Step();
        EXPECT_EQ(dialogs.calls, std::vector<std::string> {told});
        EXPECT_EQ(controller.GetState(), c.next);
        EXPECT_EQ(m_screens.opened["editor"], 0) << "no editor over an empty world";
        // The world started at the top of the test had valid persons, so an invalid first person
        // shows that the failed load emptied it.
        EXPECT_FALSE(GetPersonByIndex(0)->IsValid()) << "no half-read world is left";
        EXPECT_EQ(TakeExitRequests(), 0);
        EXPECT_FALSE(IsGameModeRequested());
    }
}

TEST_F(StartupTaskTest, EveryVisitOfTheScenarioScreenZeroesTheHandicapsTheSixthWordAndTheApplyFlag)
{
    m_screens.applyEditsOut = 1;
    // Gives 100 to 104, all non-zero and all different, so a value left over or put in the wrong
    // place would show.
    for (int i = 0; i < 5; ++i)
        m_screens.expertValues[i] = 100 + i;
    m_screens.expertSixth = 150;
    std::vector<bool> zeroAtOpening;
    // Collects one verdict for each visit instead of checking on the spot, so the length of the
    // list also proves that the screen opened exactly twice.
    m_screens.onScenario = [&] {
        bool zero = m_controller->GetApplyEdits() == 0 && GetGameProgress().GetHandicapPercent() == 0;
        for (int i = 0; i < 5; ++i)
            zero = zero && m_controller->GetHandicaps()[i] == 0;
        zeroAtOpening.push_back(zero);
    };
    // Scenario 0, forces decided, environment, expert values, then back all the way.
    m_screens.results = {{"menu", {0}}, {"scenario", {0, 30}}, {"forces", {5, 6}}, {"environment", {0, 1}},
        {"expert", {0, 1}}, {"confirmation", {1}}};
    CStartupTask& controller = Make(TRUE);
    // Make has used the menu answer. Steps 1 to 4 go through scenario, forces, environment and
    // expert to the confirmation; steps 5 to 8 go back through confirmation, expert, environment
    // and forces; step 9 is the second scenario visit, whose 30 returns to the menu.
    for (int i = 1; i < 10; ++i) {
        Step();
        if (i == 4) {
            EXPECT_EQ(controller.GetState(), CStartupTask::kStateConfirmation);
            EXPECT_EQ(controller.GetHandicaps()[4], 104);
            EXPECT_EQ(GetGameProgress().GetHandicapPercent(), 150) << "the strength bonus is the progress word";
            EXPECT_EQ(controller.GetApplyEdits(), 1);
        }
    }
    EXPECT_EQ(zeroAtOpening, (std::vector<bool> {true, true}));
    EXPECT_EQ(controller.GetState(), CStartupTask::kStateMainMenu) << "the scenario screen's back";
}

TEST_F(StartupTaskTest, EveryRowOfTheStateTableGoesWhereItsResultSays)
{
    constexpr int kStay = -1; // exit request: the state stays
    // Rows are independent because the loop sets the state before each one. Stage rows show how a
    // story number depends on its state: 7 asks for the exit in 1014 because it belongs to the
    // range of 1013, while 32 is the way back to 1012.
    const ScreenResult cases[] = {
        {1003, "menu", 0, 1020}, {1003, "menu", 1, 1004}, {1003, "menu", 2, 1005}, {1003, "menu", 3, 1012},
        {1003, "menu", 4, 1009}, {1003, "menu", 5, 1011}, {1003, "menu", 6, 1006}, {1003, "menu", 7, 1007},
        {1003, "menu", 8, kStay}, {1004, "load", 40, 1003}, {1004, "load", 41, kStay}, {1005, "tutorial", 6, 1003},
        {1005, "tutorial", 7, kStay}, {1006, "gallery", 8, 1003}, {1006, "gallery", 23, kStay},
        {1007, "music", 23, 1003}, {1007, "music", 8, kStay}, {1010, "officers", 7, 1003}, {1010, "officers", 0, 1019},
        {1010, "officers", 6, 1003}, {1012, "stories", 0, 1013}, {1012, "stories", 4, 1017},
        {1012, "stories", 5, 1003}, {1012, "stories", 6, kStay}, {1013, "stage", 32, 1012},
        {1013, "stage", 8, kStay}, {1014, "stage", 7, kStay}, {1015, "stage", 24, kStay}, {1016, "stage", 28, kStay},
        {1017, "stage", 27, kStay}, {1017, "stage", 32, 1012}, {1018, "face", 100, 1019}, {1018, "face", 101, kStay},
        {1019, "sheet", 0, 1010}, {1019, "sheet", 1, 1010}, {1019, "sheet", 2, 1018}, {1019, "sheet", 3, kStay},
        {1020, "scenario", 30, 1003}, {1020, "scenario", 31, kStay}, {1021, "forces", 1, 1022},
        {1021, "forces", 5, 1024}, {1021, "forces", 6, 1020}, {1021, "forces", 2, kStay},
        {1022, "new force", 24, 1021}, {1022, "new force", 25, 1021}, {1022, "new force", 26, kStay},
        {1024, "environment", 0, 1025}, {1024, "environment", 1, 1021}, {1024, "environment", 2, kStay},
        {1025, "expert", 0, 1026}, {1025, "expert", 1, 1024}, {1025, "expert", -1, kStay},
        {1026, "confirmation", 1, 1025}, {1026, "confirmation", -1, kStay}};
    CStartupTask& controller = Make(TRUE);
    TakeExitRequests(); // the menu of the first step, without an answer
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " " + c.screen + " " + std::to_string(c.result));
        controller.SetState(c.state);
        m_screens.results[c.screen] = {c.result};
        Step();
        // The marker is translated here: a staying row must show its own starting state, together
        // with exactly one exit command.
        EXPECT_EQ(controller.GetState(), c.next == kStay ? c.state : c.next);
        EXPECT_EQ(TakeExitRequests(), c.next == kStay ? 1 : 0);
    }
}

TEST_F(StartupTaskTest, UnlistedStatesAndStateTenTwentyThreeGoToTheTitle)
{
    m_screens.results["menu"] = {7};
    CStartupTask& controller = Make(TRUE);
    // Covers gaps between the known states, numbers far below them, a negative one, and 1027, just
    // past the confirmation's 1026. No screen has an answer queued, as none is needed to reach the
    // title.
    for (int state : {1023, 1008, 1001, 999, 3, -5, 1027}) {
        SCOPED_TRACE(state);
        controller.SetState(state);
        Step();
        EXPECT_EQ(controller.GetState(), CStartupTask::kStateTitle);
    }
}

TEST_F(StartupTaskTest, TheConfirmationStartsTheNewGameWithTheBonusesAndEndsTheController)
{
    // The funds of the player's force 0 and the computer's force 1 after a
    // new game started with the funds bonus.
    const auto start = [&](int funds) {
        m_screens.expertValues[0] = funds;
        m_screens.results = {{"menu", {0}}, {"scenario", {0}}, {"forces", {5}}, {"environment", {0}},
            {"expert", {0}}, {"confirmation", {0}}};
        CStartupTask& controller = Make(TRUE);
        // Five steps: scenario, forces, environment, expert and confirmation. The menu's answer
        // was used in Make.
        for (int i = 1; i < 6; ++i)
            Step();
        EXPECT_EQ(controller.GetState(), 0);
        return std::pair(GetForceByIndex(0)->GetFunds(), GetForceByIndex(1)->GetFunds());
    };
    // A run without a bonus gives the base, so the checks compare two runs and do not depend on
    // the funds the scenario sets.
    const auto plain = start(0);
    const auto bonus = start(5000);
    EXPECT_EQ(bonus.second, plain.second + 5000) << "the computer's force got the bonus";
    EXPECT_EQ(bonus.first, plain.first) << "the player's did not";
}

TEST_F(StartupTaskTest, TheOfficerEditorWritesTheCopiesOnAcceptRestoresTheEditFlagsOnCancelAndResetRefillsTheCopies)
{
    // The editor's scenario: the demo's, under number 19.
    std::filesystem::copy_file(m_demo.File("D_Sce001.R7"), m_demo.File("D_Sce020.R7"),
        std::filesystem::copy_options::overwrite_existing);
    // Keeps Make's step away from the quit path; the editor state is then set by hand.
    m_screens.results["menu"] = {7};
    CStartupTask& controller = Make(TRUE);
    // Cancel: a person editor pass marks an edit flag, cancel puts it back.
    m_screens.editorChosen = 0;
    // On the first pass it marks the person's edit flag and changes the copy, as a real edit
    // would. It does nothing on the second pass, where the list is cancelled.
    m_screens.onEditor = [&](CPersonList& copies) {
        if (m_screens.opened["editor"] == 1) {
            SetPersonEditFlag(0, 1);
            static_cast<CPersonData*>(copies.GetAtIndex(0))->SetFaceNumber(700);
        }
    };
    // 0 is none of the list's own ends, so the person editor opens and the list comes back; 2 then
    // cancels. Both passes happen within one controller step.
    m_screens.results["editor"] = {0, 2};
    controller.SetState(CStartupTask::kStateOfficerEditor);
    Step();
    EXPECT_EQ(controller.GetState(), CStartupTask::kStateMainMenu);
    EXPECT_EQ(m_screens.opened["person editor"], 1);
    EXPECT_EQ(GetPersonEditFlag(0), 0) << "cancel restored the flag";

    // Reset, then accept: the reset copies reach the persons, the changed face does not.
    m_screens.opened.clear();
    // Declared outside the hook because the first pass stores values that the third pass and the
    // final check need.
    int face = -1;
    int copyIndex = -1;
    m_screens.onEditor = [&](CPersonList& copies) {
        auto* copy = static_cast<CPersonData*>(copies.GetAtIndex(0));
        if (m_screens.opened["editor"] == 1) {
            // The position in the list need not be the person's index, so the index is remembered
            // to find the same person in the world later.
            copyIndex = copy->GetPersonIndex();
            face = copy->GetFaceNumber();
            copy->SetFaceNumber(face + 1);
            EXPECT_NE(GetPersonByIndex(copyIndex)->GetFaceNumber(), face + 1) << "only the copy changed";
        }
        if (m_screens.opened["editor"] == 3) {
            EXPECT_EQ(copy->GetFaceNumber(), face) << "the reset of the second pass refilled the copy";
            copy->SetFaceNumber(face + 2);
        }
    };
    // Pass 1 changes the copy to face + 1, pass 2 answers 7515 and resets, and pass 3 finds the
    // original face, sets face + 2 and accepts with 1.
    m_screens.results["editor"] = {0, 7515, 1};
    controller.SetState(CStartupTask::kStateOfficerEditor);
    Step();
    // Guards the lookup below: if the hook never ran, the index would still be -1.
    ASSERT_GE(copyIndex, 0);
    EXPECT_EQ(GetPersonByIndex(copyIndex)->GetFaceNumber(), face + 2) << "accept wrote the copies";
}

TEST_F(StartupTaskTest, TheNewGameSwitchesToItsSkippableScenarioMovieTellsTheToolItFinishedAndTheRootStartsModeFour)
{
    // The scenario number as the confirmation leaves it, and the movie it opens with.
    const struct {
        int scenario;
        int movie; // -1: none
    } cases[] = {{0, 18}, {19, 37}, {20, -1}};
    // The recorders, screens and scenes are declared before the root, so at the end of each row
    // the root is destroyed first, while everything it calls is still there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        CRecordingMovies movies;
        ToolLinkState tool;
        CScriptedScreens screens;
        screens.results = {{"menu", {0}}, {"scenario", {0}}, {"forces", {5}}, {"environment", {0}}, {"expert", {0}},
            {"confirmation", {0}}};
        CScriptedStartupScenes scenes(screens);
        CGameFlowTask root(static_cast<CGameDoc*>(nullptr));
        // The request has to be waiting before the root's step, which then creates the controller
        // through the scripted scenes.
        RequestGameMode(CGameFlowTask::kModeStartupMenu);
        root.RunStep(); // the root names the controller
        ASSERT_NE(scenes.controller, nullptr);
        EXPECT_EQ(root.GetMode(), CGameFlowTask::kModeNewGame) << "the mode that follows the start-up screens";
        // The limit of 8 ends the loop if the controller gets stuck, and the assertion after it
        // then reports the state.
        for (int i = 0; i < 8 && scenes.controller->GetState() != CStartupTask::kStateConfirmation; ++i)
            root.RunStep(); // scenario, forces, environment, expert
        ASSERT_EQ(scenes.controller->GetState(), CStartupTask::kStateConfirmation);
        EXPECT_TRUE(movies.played.empty());
        // Written after the scenario has been loaded and just before the confirmation, so the real
        // scenario data is played under the number whose movie is wanted.
        GetWorldHeader().scenarioNumber = c.scenario;
        root.RunStep(); // the confirmation starts the game
        EXPECT_EQ(scenes.controller->GetState(), 0) << "the controller has finished";
        EXPECT_NE(DynamicDowncast<CMovieView>(GetMainFrame()->GetActiveView()), nullptr) << "the movie view shows";
        if (c.movie < 0)
            EXPECT_TRUE(movies.played.empty());
        else
            EXPECT_EQ(movies.played, (std::vector<std::pair<int, bool>> {{c.movie, true}})) << "a click skips it";
        root.RunStep(); // the controller hands back to the root
        // Handing back and starting the next mode take separate steps, so the turn task can only
        // be expected after this one.
        root.RunStep(); // the root starts its pending mode
        auto* turns = dynamic_cast<CTurnTask*>(root.GetChild());
        ASSERT_NE(turns, nullptr) << "the turn loop runs";
        EXPECT_NE(turns->GetState(), CTurnTask::kStateExecutionPhase) << "as a new game, not a loaded one";
        EXPECT_FALSE(IsGameModeRequested());
        // The finished mode too, though the controller takes no step after it.
        EXPECT_EQ(tool.startupModes, (std::vector<int> {1003, 1020, 1021, 1024, 1025, 1026, 0}));
    }
}

TEST_F(StartupTaskTest, StoryStagesAcceptOnlyTheirOwnRange)
{
    // A number of the stage's own range starts that story (here without its
    // file the player is told and the stage reopens, no exit asked); one of
    // another range is an unexpected result: the exit request.
    const int ranges[5][2] = {{0, 7}, {8, 15}, {16, 23}, {24, 27}, {28, 31}};
    CRecordingDialogs dialogs;
    const std::string told = std::string("narration ") + GetMessageText(7565) + " 170 27";
    m_screens.results["menu"] = {7};
    CStartupTask& controller = Make(TRUE);
    TakeExitRequests();
    // The stages 0-27 are opened by bare name: an empty working folder has
    // none of them.
    TempDir empty;
    // The optional lets the test leave the folder midway with reset. It is declared after the
    // temporary folder, so it is also destroyed before it on an early return.
    std::optional<ScopedWorkingFolder> folder(std::in_place, empty.Path());
    ASSERT_TRUE(folder->Entered());
    for (int chapter = 0; chapter < 5; ++chapter) {
        const int state = CStartupTask::kStateFirstStoryStage + chapter;
        // Tries both ends and their outer neighbours. For the second stage these are 7, 8, 15 and
        // 16: 8 and 15 are its own and report the missing file, 7 and 16 ask for the exit. The
        // first stage's -1 is also what an unanswered screen gives.
        for (int story : {ranges[chapter][0] - 1, ranges[chapter][0], ranges[chapter][1], ranges[chapter][1] + 1}) {
            if (story == 32)
                continue; // the back result
            SCOPED_TRACE(std::to_string(state) + " story " + std::to_string(story));
            const bool own = story >= ranges[chapter][0] && story <= ranges[chapter][1];
            controller.SetState(state);
            m_screens.results["stage"] = {story};
            dialogs.calls.clear();
            Step();
            EXPECT_EQ(controller.GetState(), state);
            EXPECT_EQ(TakeExitRequests(), own ? 0 : 1);
            EXPECT_EQ(dialogs.calls, own ? std::vector<std::string> {told} : std::vector<std::string> {});
        }
    }
    // The remaining part needs files that exist, so the stay in the empty folder ends here.
    folder.reset();
    // With its file, a story of the last stage's range starts and ends the controller.
    char story[kPathBufferSize];
    ASSERT_TRUE(GetEditionScedataPath("D_Trst29.R7", story, sizeof(story)));
    // The path comes back in the game's own form, so its backslashes are turned before the file
    // system functions use it.
    const std::string path = HostPathOf(story);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The demo scenario's contents serve as the story's file, as the load only needs a readable
    // one under that name.
    std::filesystem::copy_file(m_demo.File("D_Sce001.R7"), path, std::filesystem::copy_options::overwrite_existing);
    controller.SetState(CStartupTask::kStateLastStoryStage);
    // Story numbers count from 0 and the file names from 1, so 28 opens the file numbered 29.
    m_screens.results["stage"] = {28};
    Step();
    EXPECT_EQ(controller.GetState(), 0);
    EXPECT_EQ(TakeExitRequests(), 0);
}
