// The player's command turn: the start of the turn, what follows a
// front-end, leaving the turn, ending it, and which object opens which menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "commands/entries/CommandEntry.h"
#include "commands/turn/PlayerTurnTask.h"
#include "panels/list/VornListDlg.h"
#include "game/app/CompanionLink.h"
#include "game/display/MainMapDisplay.h"
#include "game/task/GameFlowTask.h"
#include "game/task/ModeTask.h"
#include "platform/mfc/WinApp.h"
#include "tests/game/TurnWorld.h"
#include "tests/panels/ListScript.h"
#include "tests/ui/KitWindows.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/ScopedMessageBank.h"
#include "tests/support/CommandFixtureWorld.h"
#include "tests/support/HardRulesScope.h"
#include "ui/dialog/HelpDlg.h"
#include "world/records/ChronicleLog.h"
#include "world/records/ItemData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/ShakuiData.h"
#include "world/records/GameProgress.h"
#include "world/store/GameConfig.h"
#include "world/search/GameDataAround.h"
#include "world/store/WorldStore.h"

namespace {

// The main map view's class as the processes see it in these tests.
class CTurnViewProbe : public CVOWindow {
    // Gives the class the runtime information that SetUp hands to the scenes as the main map's
    // view class. It needs the matching IMPLEMENT_DYNCREATE further down, or the class does not
    // link.
    DECLARE_DYNCREATE(CTurnViewProbe)
};

// The squares the view was centred on; every other request does nothing.
class CRecordingCentres : public IMainMapDisplay {
public:
    // Installs itself as the map display and keeps the one it replaces, which the destructor puts
    // back. Nested instances therefore have to be destroyed in the reverse order of their
    // creation.
    CRecordingCentres() { m_previous = SetMainMapDisplay(this); }
    ~CRecordingCentres() override { SetMainMapDisplay(m_previous); }
    // Keeps the square alone, in order of request, so a test can count the centrings and compare
    // where the first one went.
    void CenterOnSquare(CVOWindow*, CSquarePos square, BOOL) override { centres.push_back(square); }
    std::vector<POINT> centres;

    void QueueNarration(CVOWindow*, LPCSTR, int, int) override { }
    void QueueOfficerMessage(CVOWindow*, LPCSTR, CPersonData*, int, int, int) override { }
    void QueueSpeechByName(CVOWindow*, LPCSTR, int, LPCSTR, int, int, LPCSTR) override { }
    void QueueStillNarration(CVOWindow*, int, int, LPCSTR, int, int) override { }
    void QueueMovie(CVOWindow*, int, BOOL) override { }
    void QueueCentre(CVOWindow*, CSquarePos, BOOL) override { }
    void QueueHideUnit(CVOWindow*, CUnitData*) override { }
    void QueueHideBuilding(CVOWindow*, CChiikiBuildingData*) override { }
    void QueueUnitSnapshot(CVOWindow*, CUnitData*) override { }
    void QueueBuildingSnapshot(CVOWindow*, CChiikiBuildingData*) override { }
    void QueuePanelMapRebuild(CVOWindow*) override { }
    void QueueMapPoint(CVOWindow*, CSquarePos) override { }
    void QueueSoundSuspension(CVOWindow*, BOOL) override { }
    void QueueMapLog(CVOWindow*, LPCSTR, int, CGameData*, int) override { }
    void QueueMissionList(CVOWindow*, CUnitList&) override { }
    void QueueMapMessage(CVOWindow*, LPCSTR, CPersonData*, CGameData*, int, int, int) override { }
    void QueueTacticEffect(CVOWindow*, CGameData*, CVornDataList&, int) override { }
    void QueueUnitEncounter(CVOWindow*, CGameData*, CGameData*) override { }
    void QueueRulerMarker(CVOWindow*, CPersonData*) override { }
    void RemoveUnit(CVOWindow*, CUnitData*) override { }
    void RemoveFacility(CVOWindow*, CChiikiBuildingData*) override { }
    void RefreshUnit(CVOWindow*, CUnitData*) override { }
    void RefreshObject(CVOWindow*, CChiikiBuildingData*) override { }
    void RebuildOverviewMap(CVOWindow*) override { }
    void MarkOverviewPoint(CVOWindow*, CSquarePos) override { }
    void PrepareCityCaptureDisplay(CVOWindow*) override { }
    void EndCityCaptureDisplay(CVOWindow*) override { }

private:
    IMainMapDisplay* m_previous = nullptr;
};

// The message box of the application: every question gets the answer.
class CAnsweringApp : public CWinApp {
public:
    CAnsweringApp()
        : CWinApp("PlayerTurnTest")
    {
    }
    // This is the MFC hook that message boxes pass through, so a question is recorded and answered
    // without a window. A null text is stored as an empty string, because a std::string cannot be
    // built from a null pointer.
    int DoMessageBox(LPCSTR text, UINT, UINT style) override
    {
        styles.push_back(static_cast<int>(style));
        texts.push_back(text ? text : "");
        return answer;
    }
    // Read at the moment of the question, so a test may change it between two commands of the same
    // turn.
    int answer = IDYES;
    std::vector<std::string> texts;
    std::vector<int> styles;
};

// A front-end whose executor ends at once after an action, or none (the
// player cancelled).
class CScriptedEntry : public CCommandEntry {
public:
    CScriptedEntry(CTask* parent, CForceData* actor, TaskJournal& journal, std::function<void()> onExecute)
        : CCommandEntry(parent, 0, actor)
        , m_journal(journal)
        , m_onExecute(std::move(onExecute))
    {
    }
    CTask* CreateExecutor() override
    {
        // No action means the player cancelled: without an executor the turn has nothing to run
        // and goes back to waiting.
        if (!m_onExecute)
            return nullptr;
        auto* executor = new CProbeTask(m_journal, "executor", this);
        // The action is copied into the step, so the executor does not reach back into this entry
        // for it. Ending with 1 is the result the turn takes as a command carried out.
        executor->onStep = [action = m_onExecute](CProbeTask& self) {
            action();
            self.End(1);
        };
        return executor;
    }

private:
    TaskJournal& m_journal;
    std::function<void()> m_onExecute;
};

// The turn whose command 5 is the scripted front-end.
class CTestTurn : public CPlayerTurnTask {
public:
    using CPlayerTurnTask::CPlayerTurnTask;
    CCommandEntry* CreateCommandEntry(int index) override
    {
        // Command 10005 arrives here as index 5. Any other index yields no front-end, and so does
        // 5 while no journal has been set, so a test has to set the journal before it sends the
        // command.
        if (index != 5 || !journal)
            return nullptr;
        return new CScriptedEntry(this, GetForce(), *journal, onExecute);
    }
    TaskJournal* journal = nullptr;
    std::function<void()> onExecute;
};

// The turn whose functions' dialogs answer from scripts and record what
// they were asked.
class CScriptedFunctionsTurn : public CTestTurn {
public:
    using CTestTurn::CTestTurn;
    using CPlayerTurnTask::GiveOpeningBriefing;
    using CPlayerTurnTask::GiveStrategistAdvice;
    using CPlayerTurnTask::RunHistoricalScene;
    using CPlayerTurnTask::ShowTutorialPrompt;
    // Records which menu was asked for and returns the scripted choice. The default of 2 counts as
    // a closed menu, after which the turn stays as it was.
    int RunFunctionMenuDlg(int menu) override
    {
        menus.push_back(menu);
        return menuAnswer;
    }
    int RunObjectMenuDlg(POINT, int menu, CGameData*) override
    {
        menus.push_back(menu);
        return 2;
    }
    // Hands back the scripted slot with a fixed note. The default of 40 is a cancelled screen, so
    // a test has to choose a slot before anything is saved or loaded.
    int RunSaveLoadDlg(int mode, CString& note) override
    {
        screens.push_back(mode);
        note = "note";
        return slotAnswer;
    }
    int RunEndGameChoice(const std::vector<CString>& lines) override
    {
        for (const CString& line : lines)
            choiceLines.push_back(static_cast<LPCSTR>(line));
        return choiceAnswer;
    }
    bool ChooseRecord(int, CGameData*& record, CGameDataList& list, int) override
    {
        // The positions are used up from the front, one for each list that opens. When none are
        // left the list counts as cancelled, which is what ends the browsing in the panel tests.
        if (chosen.empty())
            return false;
        record = list.GetAtIndex(chosen.front());
        chosen.erase(chosen.begin());
        return true;
    }
    InfoPanelResult RunInfoPanel(InfoPanelKind kind, CGameData* record, const CGameDataList& list) override
    {
        // The panel is recorded before it is answered, with the size of its list at that moment.
        // Once the scripted answers are used up a default result is returned, and the turn stops
        // opening panels.
        panels.push_back({kind, record, list.GetCount()});
        InfoPanelResult result;
        if (!panelAnswers.empty()) {
            result = panelAnswers.front();
            panelAnswers.erase(panelAnswers.begin());
        }
        return result;
    }
    void PostExitCommand() override { ++exits; }
    // Replaces the reading of a saved game by a scripted outcome, so that a refused load and one
    // that fails halfway can be produced at will.
    LoadResult LoadSlot(int slot) override
    {
        loads.push_back(slot);
        return loadAnswer;
    }
    // The editor's list picks its first row once, then answers listAnswer;
    // with realEditorLists the real list dialog opens each time.
    int RunEditorList(Editor kind, CGameDataList& list, CGameData*& chosen) override
    {
        if (realEditorLists) {
            ++editorListsShown;
            return CPlayerTurnTask::RunEditorList(kind, list, chosen);
        }
        // The count is raised after the comparison: the first call goes on to pick row 0 and
        // returns the request to edit, the second returns the scripted end. A test that sends
        // several editor commands must reset the count to 0 before each one, or no record is
        // picked.
        if (editorListsShown++ > 0)
            return listAnswer;
        chosen = list.GetAtIndex(0);
        return 7401;
    }
    CGameData* RunEditorDialog(Editor, CGameData* record, CGameDataList& list, const CGameDataList*) override
    {
        // The picked record is noted even when no edit is set; in that case the loop below does
        // not run, as its condition tests the function first.
        edited.push_back(record);
        // Every listed record is edited, so the one a case asks about moves.
        for (int i = 0; edit && i < list.GetCount(); ++i)
            edit(list.GetAtIndex(i));
        return record;
    }
    void RunForceListDlg(int listKind, CGameData*&, CGameDataList& list, int title) override
    {
        // The list is recorded before the callback runs. The callback is called while the turn is
        // still inside the dialog, so it sees state that exists only as long as the list is open.
        forceLists.push_back({listKind, list.GetCount(), title});
        if (onForceList)
            onForceList(list);
    }

    struct Panel {
        InfoPanelKind kind;
        CGameData* record;
        int listCount;
    };
    std::vector<int> menus;
    // The defaults from here on describe a player who closes or cancels whatever opens, so a test
    // sets just the answers it is about.
    int menuAnswer = 2;
    std::vector<int> screens;
    int slotAnswer = 40;
    std::vector<std::string> choiceLines;
    int choiceAnswer = -1;
    std::vector<int> chosen; // list positions, one per list choice
    std::vector<Panel> panels;
    std::vector<InfoPanelResult> panelAnswers;
    int exits = 0;
    std::vector<int> loads;
    LoadResult loadAnswer = LoadResult::Loaded;
    int editorListsShown = 0;
    bool realEditorLists = false;
    int listAnswer = 1;
    std::function<void(CGameData*)> edit;
    std::vector<CGameData*> edited;
    struct ForceList {
        int kind;
        int count;
        int title;
    };
    std::vector<ForceList> forceLists;
    // Asked while a force's list is open.
    std::function<void(CGameDataList&)> onForceList;
};

// A mode root that only takes the requested mode.
class CModeProbe : public CModeTask {
public:
    CModeProbe()
        : CModeTask(nullptr)
    {
    }
    int RunMode(int mode) override { return mode; }
};

// Reads a requested game mode the way the program would, by letting a mode task take it in one
// step. With no request pending the result is -1, which the tests use for "no change of mode".
int TakeRequestedMode()
{
    CModeProbe probe;
    probe.Step();
    return probe.GetMode();
}

class PlayerTurnTest : public CommandFixtureWorld {
protected:
    void SetUp() override
    {
        CommandFixtureWorld::SetUp();
        // Makes the probe the class by which the main map view is recognised, so the view attached
        // in the next line is the one the turn finds.
        m_scenes.mainmapView = RUNTIME_CLASS(CTurnViewProbe);
        document.AttachView(&view, CGameDoc::kMainViewId);
        // The requested mode, the view anchor and the command facility are globals that outlive a
        // test. They are reset here and again in TearDown, so that no test depends on the one run
        // before it.
        RequestGameMode(-1);
        TurnViewAnchor = kNoTurnViewAnchor;
        CurrentCommandFacility = nullptr;
        // The scenario began today.
        m_startDay = GetWorldHeader().startDayCount;
        GetWorldHeader().startDayCount = GetGameProgress().GetDayCount();
    }
    void TearDown() override
    {
        // The root goes first, since it and the turn below it refer to the document, the view and
        // the force. The view is detached and the world taken down after nothing uses them any
        // more.
        delete root;
        document.DetachView(CGameDoc::kMainViewId);
        RequestGameMode(-1);
        TurnViewAnchor = kNoTurnViewAnchor;
        CurrentCommandFacility = nullptr;
        GetWorldHeader().startDayCount = m_startDay;
        CommandFixtureWorld::TearDown();
    }

    // A turn of the player's force under a fresh root, stepped until it waits.
    CScriptedFunctionsTurn* StartTurn(BOOL resumed = FALSE)
    {
        // The root is replaced without being deleted, so a test that starts a second turn has to
        // delete the old root first. The turn is then given to the new root, which runs its steps.
        root = new CHostTask(&document);
        auto* turn = new CScriptedFunctionsTurn(root, player, resumed);
        root->Give(turn);
        // Stops as soon as the turn waits for the player and after five steps at the latest, so a
        // turn that never gets there fails the check on its state instead of hanging the run.
        for (int n = 0; n < 5 && turn->GetState() != CPlayerTurnTask::kStateWaiting; ++n)
            root->RunStep();
        return turn;
    }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            root->RunStep();
    }

    // Must stay ahead of m_scenes: members are initialised in the order of their declaration, and
    // the scenes are built from the journal.
    TaskJournal journal;
    CRecordingScenes m_scenes {journal};
    CGameDoc document;
    CTurnViewProbe view;
    CRecordingProcessMap map;
    CRecordingCentres centres;
    CHostTask* root = nullptr;
    int m_startDay = 0;
};

} // namespace

IMPLEMENT_DYNCREATE(CTurnViewProbe, CVOWindow)

TEST_F(PlayerTurnTest, TheTurnOpensWithSelectionAndNarrationAndCentresByTheAnchorRule)
{
    // The ruler stands in this city, so its square is where the view has to go when the turn
    // centres on him.
    const POINT rulerSquare = city->GetSquarePosition();
    struct Case {
        const char* name;
        bool secondPlayer;
        POINT anchorBefore;
        BOOL resumed;
        bool centres;
        POINT anchorAfter;
        bool openingChronicle;
    };
    // A single player's view is centred when no anchor is kept, and his square then becomes the
    // anchor; an anchor of (7, 7) suppresses it. With two players the view is centred regardless
    // and the anchor stays (7, 7). A resumed turn follows the same centring rule but writes no
    // opening chronicle entry.
    const Case cases[] = {
        {"one player, first turn", false, {-1, -1}, FALSE, true, rulerSquare, true},
        {"one player, anchored", false, {7, 7}, FALSE, false, {7, 7}, true},
        {"two players, anchored", true, {7, 7}, FALSE, true, {7, 7}, true},
        {"resumed", false, {-1, -1}, TRUE, true, rulerSquare, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything the opening writes to is emptied before the turn starts, because StartTurn
        // already runs the opening. Clearing afterwards would throw away what the case checks.
        GetChronicleLog().ClearAll();
        enemy->SetPlayerControlled(c.secondPlayer);
        TurnViewAnchor = c.anchorBefore;
        display.Clear();
        map.Take();
        centres.centres.clear();
        delete root;
        CTestTurn* turn = StartTurn(c.resumed);
        EXPECT_EQ(turn->GetState(), CPlayerTurnTask::kStateWaiting);
        EXPECT_EQ(map.Count("select"), 1);
        ASSERT_EQ(display.Count(CPlayerTurnTask::kTurnNarration), 1) << "the turn's narration, resumed or not";
        const DisplayRecord* narration = display.Find(CPlayerTurnTask::kTurnNarration);
        EXPECT_EQ(narration->objects, std::vector<CGameData*> {ruler});
        EXPECT_EQ(narration->sound, 1);
        EXPECT_EQ(narration->music, 27);
        EXPECT_EQ(centres.centres.size(), c.centres ? 1u : 0u);
        if (c.centres && !centres.centres.empty()) {
            EXPECT_EQ(centres.centres[0].x * 100 + centres.centres[0].y, rulerSquare.x * 100 + rulerSquare.y);
        }
        // Packs a square into one number so that a single check covers both coordinates: (7, 7)
        // becomes 707 and the unset anchor (-1, -1) becomes -101.
        EXPECT_EQ(TurnViewAnchor.x * 100 + TurnViewAnchor.y, c.anchorAfter.x * 100 + c.anchorAfter.y);
        EXPECT_EQ(!GetChronicleLog().IsSlotEmpty(ruler), c.openingChronicle) << "the opening chronicle entry";
    }
}

TEST_F(PlayerTurnTest, LeavingForALoadedGameTheTitleOrTheCloseRequestsItsModeAndResetsTheAnchorForTheFirstTwo)
{
    struct Case {
        int state;
        int mode;
        bool anchorReset;
    };
    for (const Case& c : {Case {CPlayerTurnTask::kStateToLoadedGame, CGameFlowTask::kModeLoadedGame, true},
             Case {CPlayerTurnTask::kStateToTitle, CGameFlowTask::kModeStartupMenu, true},
             Case {CPlayerTurnTask::kStateToClosing, CGameFlowTask::kModeLogo, false}}) {
        SCOPED_TRACE(c.state);
        delete root;
        CTestTurn* turn = StartTurn();
        // Set after StartTurn, since the opening may move the anchor itself. The value (4, 4) can
        // be told from a reset, which gives -1.
        TurnViewAnchor = POINT {4, 4};
        turn->SetState(c.state);
        // The state is forced and then carried out by one step of the turn itself, so the root
        // does not yet act on the switch and the pending request can still be seen.
        turn->Step();
        EXPECT_TRUE(turn->IsSwitchPending()) << "control goes to the root";
        EXPECT_EQ(TakeRequestedMode(), c.mode);
        EXPECT_EQ(TurnViewAnchor.x, c.anchorReset ? -1 : 4);
    }
}

TEST_F(PlayerTurnTest, AfterAFrontEndTheTurnWaitsAgainOrEndsWhenItsForceIsNoLongerPlayed)
{
    struct Case {
        const char* name;
        bool carriedOut; // the executor ran (result 1) or the dialog was cancelled
        bool forceLost;
        bool otherPlayer;
        int stateAfter;
        bool modified; // only a force still played is shown again and marks the game
        int mode; // requested, -1 none
    };
    const Case cases[] = {
        {"carried out", true, false, false, CPlayerTurnTask::kStateWaiting, true, -1},
        {"cancelled", false, false, false, CPlayerTurnTask::kStateWaiting, false, -1},
        {"force lost, another player left", true, true, true, 2, false, -1},
        {"force lost, no player left", true, true, false, CPlayerTurnTask::kStateToClosing, false,
            CGameFlowTask::kModeLogo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have taken the force from the player, so control is given back
        // before the new turn is built.
        player->SetPlayerControlled(true);
        enemy->SetPlayerControlled(c.otherPlayer);
        delete root;
        CTestTurn* turn = StartTurn();
        // Opening the turn already shows the force and may mark the game. Both traces are removed
        // here, so what is counted later comes from the command alone.
        document.SetModifiedFlag(FALSE);
        map.Take();
        turn->journal = &journal;
        // The action captures the case by reference, which holds because the executor runs within
        // this round of the loop. Taking the force from the player in here imitates a command that
        // costs him his force while it is being carried out.
        turn->onExecute = c.carriedOut ? std::function<void()>([&] {
            if (c.forceLost)
                player->SetPlayerControlled(false);
        })
                                       : nullptr;
        EXPECT_EQ(turn->OnCommand(10004), 0) << "a command without a front-end changes nothing";
        EXPECT_EQ(turn->GetState(), CPlayerTurnTask::kStateWaiting);
        ASSERT_EQ(turn->OnCommand(10005), 1);
        EXPECT_EQ(turn->GetState(), CPlayerTurnTask::kStateAfterCommand);
        // The front-end, its executor and the return to the turn take several steps. The loop ends
        // as soon as the turn has decided how to go on, with ten steps as the limit.
        for (int n = 0; n < 10 && turn->GetState() == CPlayerTurnTask::kStateAfterCommand; ++n)
            root->RunStep();
        EXPECT_EQ(turn->GetState(), c.stateAfter);
        // The loop stops when the new state is set, before it has acted. This step performs it,
        // and only then is a mode such as the logo requested when no player is left.
        turn->Step(); // carries the state out
        EXPECT_EQ(document.IsModified() != FALSE, c.modified);
        EXPECT_EQ(map.Count("select"), c.carriedOut && !c.forceLost ? 1 : 0) << "the force shown again";
        EXPECT_EQ(TakeRequestedMode(), c.mode);
    }
}

TEST_F(PlayerTurnTest, TheEndTurnQuestionAnsweredYesEndsTheTurnAtItsNextStepAndNoLeavesItWaiting)
{
    CAnsweringApp app;
    CTestTurn* turn = StartTurn();
    // Refusing is tried first and on the same turn, which shows that a refused question leaves the
    // turn usable and the game unmodified.
    app.answer = IDNO;
    EXPECT_EQ(turn->OnCommand(CPlayerTurnTask::kCommandEndTurn), 1);
    Steps(3);
    EXPECT_EQ(turn->GetState(), CPlayerTurnTask::kStateWaiting);
    EXPECT_FALSE(document.IsModified());

    app.answer = IDYES;
    EXPECT_EQ(turn->OnCommand(CPlayerTurnTask::kCommandEndTurn), 1);
    // State 0 is the end of the turn. It is set by the command itself, while control returns to
    // the root only in the steps run below.
    EXPECT_EQ(turn->GetState(), 0);
    EXPECT_TRUE(document.IsModified());
    // Two entries show that the question was asked both times, the refused one included, and with
    // the same buttons and icon.
    EXPECT_EQ(app.styles, (std::vector<int> {170, 170}));
    Steps(2);
    EXPECT_TRUE(root->ended) << "the turn handed control back";
}

TEST_F(PlayerTurnTest, EachObjectOpensItsMenuAndOnlyCitiesFacilitiesOfTypesUpToSixAndPlacedUnitsOpenOne)
{
    struct Case {
        const char* name;
        CGameData* object;
        int menu; // -1: no menu
    };
    // The type of a facility decides: 1 and 2 open menu 1, 3 and 6 open menu 2, and from 7 on
    // there is none. A vacant site, one under construction and a unit off the map are refused
    // although they are real records.
    const Case cases[] = {
        {"city", city, 0},
        {"type 1", facilities[1], 1},
        {"type 2", facilities[2], 1},
        {"type 3", facilities[3], 2},
        {"type 6", facilities[6], 2},
        {"type 7", facilities[7], -1},
        {"type 10", facilities[10], -1},
        {"vacant", vacant, -1},
        {"under construction", building, -1},
        {"unit", fieldUnit, 3},
        {"works unit", worksUnit, 4},
        {"transport unit", transportUnit, 5},
        {"unit off the map", hiddenUnit, -1},
        {"none", nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index is asked for only after the object has passed the test, the order a caller has
        // to keep too; a refused object counts as -1 here.
        const int menu = CPlayerTurnTask::IsCommandMenuObject(c.object) ? CPlayerTurnTask::GetCommandMenuIndex(c.object)
                                                                       : -1;
        EXPECT_EQ(menu, c.menu);
    }
}

TEST_F(PlayerTurnTest, TheObjectMenuFollowsTheObjectAndItsOwnerTestedInTheOrderNoneMarkedFewCorpsMany)
{
    CCityData* ownerless = NewCity(2, nullptr, 30, 3);
    CForceData* marked = NewForce(5, NewPerson(20, kPersonRuler, nullptr));
    // The bit is added to the existing flag word, so whatever other flags the new force has stay
    // set.
    marked->SetFlagWord(marked->GetFlagWord() | CForceData::kFlagMarked);
    CCityData* markedCity = NewCity(3, marked, 30, 8);
    CUnitData* enemyUnit = NewFieldUnit(4, enemy, enemyCity, 18, 11, 500, 60, {NewPerson(21, kPersonOfficer, nullptr)});
    CUnitData* markedUnit = NewFieldUnit(5, marked, markedCity, 31, 9, 500, 60, {NewPerson(22, kPersonOfficer, nullptr)});
    // The rows for forces with one corps and with several rest on these counts. If the fixture
    // world changed, the test would stop here rather than fail on a menu number that no longer
    // fits the case.
    ASSERT_GE(player->CountCorpsRecords(), 2);
    ASSERT_LT(enemy->CountCorpsRecords(), 2);
    struct Case {
        const char* name;
        CGameData* object;
        int kind; // the world's scenario kind
        int menu;
    };
    // For a city the result is 0 without an owner, 3 for a marked force, then 1 or 2 for a force
    // with fewer than two corps records or more. Units follow the same pattern with 10, 11 and 12.
    // Without an object the kind of scenario decides: 13 in a trial story, otherwise 14.
    const Case cases[] = {
        {"city without owner", ownerless, 0, 0},
        {"city of a force with one corps", enemyCity, 0, 1},
        {"city of a force with corps", city, 0, 2},
        {"city of a marked force", markedCity, 0, 3},
        {"facility type 1, two corps", facilities[1], 0, 6},
        {"facility type 6, two corps", facilities[6], 0, 6},
        {"facility type 7", facilities[7], 0, 8},
        {"facility type 10", facilities[10], 0, 8},
        {"unit of a force with corps", fieldUnit, 0, 11},
        {"unit of a force with one corps", enemyUnit, 0, 10},
        {"unit of a marked force", markedUnit, 0, 12},
        {"no object", nullptr, 0, 14},
        {"no object in a trial story", nullptr, WorldHeader::kKindTrialStory, 13},
        {"no object in a tutorial", nullptr, WorldHeader::kKindTutorial, 14},
    };
    // The scenario kind belongs to the shared world header, so it is put back after the loop;
    // inside it every case sets its own.
    const int kind = GetWorldHeader().scenarioKind;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetWorldHeader().scenarioKind = static_cast<BYTE>(c.kind);
        EXPECT_EQ(CPlayerTurnTask::GetObjectMenuIndex(c.object), c.menu);
    }
    GetWorldHeader().scenarioKind = static_cast<BYTE>(kind);
}

TEST_F(PlayerTurnTest, TheMainButtonOpensTheMenuOfTheGameKindAndEditionOptionAndTheOtherButtonsTheirOwn)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    struct Case {
        const char* name;
        int kind;
        bool editor;
        UINT id;
        int menu;
    };
    // For the main button the kind of game is tested before the editor option: tutorial and trial
    // story open menu 5 even with the editor switched on. In an ordinary game the option chooses
    // between menu 1 and menu 6, while the other buttons do not depend on either.
    const Case cases[] = {
        {"tutorial", WorldHeader::kKindTutorial, true, 11000, 5},
        {"trial story", WorldHeader::kKindTrialStory, true, 11000, 5},
        {"with the editor", 0, true, 11000, 1},
        {"without the editor", 0, false, 11000, 6},
        {"list button", 0, false, 11001, 0},
        {"help button", 0, false, 11002, 2},
        {"editor menu", 0, false, 11011, 4},
    };
    const int kind = GetWorldHeader().scenarioKind;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetWorldHeader().scenarioKind = static_cast<BYTE>(c.kind);
        GetGameProgress().SetVXOption(4, c.editor);
        turn->menus.clear();
        EXPECT_EQ(turn->OnCommand(c.id), 1);
        // Comparing the whole list also proves that the command opened one menu and no second one
        // after it.
        EXPECT_EQ(turn->menus, std::vector<int> {c.menu});
        EXPECT_EQ(turn->GetState(), CPlayerTurnTask::kStateWaiting) << "a closed menu changes nothing";
    }
    GetWorldHeader().scenarioKind = static_cast<BYTE>(kind);
}

TEST_F(PlayerTurnTest, SaveClearsTheModifiedFlagAndLoadAsksFirstForAModifiedGameAndLeavesForTheLoadedOne)
{
    CAnsweringApp app;
    CScriptedFunctionsTurn* turn = StartTurn();
    struct Case {
        const char* name;
        UINT id;
        int slot;
        bool modified;
        int answer;
        CPlayerTurnTask::LoadResult load;
        int questions;
        std::vector<int> loads;
        bool modifiedAfter;
        int state;
    };
    constexpr auto kLoaded = CPlayerTurnTask::LoadResult::Loaded;
    constexpr auto kRefused = CPlayerTurnTask::LoadResult::Refused;
    constexpr auto kLost = CPlayerTurnTask::LoadResult::Lost;
    // Slots 40 and -1 both mean that nothing was chosen, so no question is asked and the modified
    // flag stays. A modified game asks once before it loads. The single box of the failed load is
    // a notice, not a question: the old game is already gone, so the turn leaves for the title.
    const Case cases[] = {
        {"save", 11003, 3, true, IDYES, kLoaded, 0, {}, false, CPlayerTurnTask::kStateWaiting},
        {"save cancelled", 11003, 40, true, IDYES, kLoaded, 0, {}, true, CPlayerTurnTask::kStateWaiting},
        {"load, not modified", 11004, 5, false, IDNO, kLoaded, 0, {5}, false, CPlayerTurnTask::kStateToLoadedGame},
        {"load, modified, yes", 11004, 5, true, IDYES, kLoaded, 1, {5}, false, CPlayerTurnTask::kStateToLoadedGame},
        {"load, modified, no", 11004, 5, true, IDNO, kLoaded, 1, {}, true, CPlayerTurnTask::kStateWaiting},
        {"load refused, the game goes on", 11004, 5, false, IDYES, kRefused, 0, {5}, false,
            CPlayerTurnTask::kStateWaiting},
        {"load failed after clearing: told, then the start-up menu", 11004, 5, false, IDYES, kLost, 1, {5}, false,
            CPlayerTurnTask::kStateToTitle},
        {"load closed (-1)", 11004, -1, true, IDYES, kLoaded, 0, {}, true, CPlayerTurnTask::kStateWaiting},
        {"load cancelled (40)", 11004, 40, true, IDYES, kLoaded, 0, {}, true, CPlayerTurnTask::kStateWaiting},
    };
    // The save case writes to disk, as only the loading is scripted, so the files go to a home
    // directory that belongs to this test.
    ScopedHome home;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The turn is reused for all cases, and a successful load leaves it in the state for
        // leaving. It is set back to waiting, as the command would find it in play.
        turn->SetState(CPlayerTurnTask::kStateWaiting);
        turn->slotAnswer = c.slot;
        turn->loadAnswer = c.load;
        turn->loads.clear();
        app.answer = c.answer;
        app.styles.clear();
        document.SetModifiedFlag(c.modified);
        EXPECT_EQ(turn->OnCommand(c.id), 1);
        EXPECT_EQ(static_cast<int>(app.styles.size()), c.questions);
        EXPECT_EQ(turn->loads, c.loads);
        EXPECT_EQ(document.IsModified() != FALSE, c.modifiedAfter);
        EXPECT_EQ(turn->GetState(), c.state);
    }
    // The first case is a save and the last one a load, so the two ends of the record show the
    // mode each command passes to the same screen.
    EXPECT_EQ(turn->screens.front(), 0) << "the save screen in save mode";
    EXPECT_EQ(turn->screens.back(), 1) << "the load screen in load mode";
}

// The companion tool's end of the game as the load command sees it.
class LoadReportLink : public ICompanionLink {
public:
    bool Open() override { return true; }
    void Close() override {}
    void Poll() override {}
    void ApplyPending() override {}
    // The one call of the link that is kept; the others are there to satisfy the interface.
    void ReportLoadResult(int result) override { results.push_back(result); }
    void ReportStartupMode(int) override {}
    std::vector<int> results;
};

TEST_F(PlayerTurnTest, AnInGameLoadReportsItsResultToTheCompanionLink)
{
    CAnsweringApp app;
    CScriptedFunctionsTurn* turn = StartTurn();
    LoadReportLink link;
    // The link is a local object and the program keeps a pointer to it, so it must be taken out
    // again before the test returns.
    SetCompanionLink(&link);
    ScopedHome home;
    struct Case {
        int slot;
        CPlayerTurnTask::LoadResult load;
    };
    constexpr auto kLoaded = CPlayerTurnTask::LoadResult::Loaded;
    constexpr auto kRefused = CPlayerTurnTask::LoadResult::Refused;
    // A completed load is reported as 1 and a refused one as 0. Slot 40 is a cancelled screen and
    // adds nothing, which leaves two results for three commands.
    for (const Case& c : {Case {5, kLoaded}, Case {6, kRefused}, Case {40, kLoaded}}) {
        turn->SetState(CPlayerTurnTask::kStateWaiting);
        turn->slotAnswer = c.slot;
        turn->loadAnswer = c.load;
        // An unmodified game loads without the question, so the answer of the application plays no
        // part in these cases.
        document.SetModifiedFlag(FALSE);
        turn->OnCommand(11004);
    }
    SetCompanionLink(nullptr);
    EXPECT_EQ(link.results, (std::vector<int> {1, 0})) << "a cancelled load reports nothing";
}

TEST_F(PlayerTurnTest, ReturningToTheTitleAsksOnlyAfterChangesAndYesLeavesForTheStartupScreens)
{
    // The two questions get short texts of their own, so the test can tell from the recorded text
    // which message number was used.
    CScopedMessageBank bank("8298 plain\n8024 changed\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    CAnsweringApp app;
    CScriptedFunctionsTurn* turn = StartTurn();
    struct Case {
        int kind;
        bool modified;
        int answer;
        const char* question;
        int state;
    };
    // Both questions lead to the same place and differ in their text: "changed" appears only for a
    // modified ordinary game. A tutorial asks the plain one even when it is modified, and a
    // refusal leaves the turn waiting.
    const Case cases[] = {
        {0, false, IDYES, "plain", CPlayerTurnTask::kStateToTitle},
        {0, true, IDYES, "changed", CPlayerTurnTask::kStateToTitle},
        {WorldHeader::kKindTutorial, true, IDYES, "plain", CPlayerTurnTask::kStateToTitle},
        {0, true, IDNO, "changed", CPlayerTurnTask::kStateWaiting},
    };
    const int kind = GetWorldHeader().scenarioKind;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.question) + " " + std::to_string(c.kind));
        GetWorldHeader().scenarioKind = static_cast<BYTE>(c.kind);
        turn->SetState(CPlayerTurnTask::kStateWaiting);
        document.SetModifiedFlag(c.modified);
        app.answer = c.answer;
        app.texts.clear();
        turn->OnCommand(11006);
        EXPECT_EQ(app.texts, std::vector<std::string> {c.question});
        EXPECT_EQ(turn->GetState(), c.state);
    }
    GetWorldHeader().scenarioKind = static_cast<BYTE>(kind);
}

TEST_F(PlayerTurnTest, EndingTheGameQuitsOrHandsForcesToTheComputerAndAScriptedGameQuitsAtOnce)
{
    CAnsweringApp app;
    struct Case {
        const char* name;
        int kind;
        bool otherPlayer;
        int choice;
        int answer;
        size_t lines;
        int exits;
        bool playerKept;
        bool otherKept;
        int state;
    };
    // A lone player gets three lines, two players get four, the choice between handing over this
    // force and all of them needing one more. Choices 1 and 2 are confirmed by a question, and
    // IDNO keeps the force. The tutorial shows no lines at all: it exits at once, whatever choice
    // is scripted.
    const Case cases[] = {
        {"quit", 0, false, 0, IDYES, 3, 1, true, false, CPlayerTurnTask::kStateWaiting},
        {"hand over this force", 0, true, 1, IDYES, 4, 0, false, true, 0},
        {"hand over refused", 0, true, 1, IDNO, 4, 0, true, true, CPlayerTurnTask::kStateWaiting},
        {"hand over all", 0, true, 2, IDYES, 4, 0, false, false, 0},
        {"cancel", 0, true, 3, IDYES, 4, 0, true, true, CPlayerTurnTask::kStateWaiting},
        {"no choice", 0, false, -1, IDYES, 3, 0, true, false, CPlayerTurnTask::kStateWaiting},
        {"tutorial", WorldHeader::kKindTutorial, true, 1, IDYES, 0, 1, true, true, CPlayerTurnTask::kStateWaiting},
    };
    const int kind = GetWorldHeader().scenarioKind;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetWorldHeader().scenarioKind = static_cast<BYTE>(c.kind);
        // A case that hands forces over changes their control and the player number, so both are
        // restored before the next turn starts.
        player->SetPlayerControlled(true);
        player->SetPlayerNumber(0);
        enemy->SetPlayerControlled(c.otherPlayer);
        delete root;
        CScriptedFunctionsTurn* turn = StartTurn();
        turn->choiceAnswer = c.choice;
        app.answer = c.answer;
        turn->OnCommand(11007);
        EXPECT_EQ(turn->choiceLines.size(), c.lines);
        EXPECT_EQ(turn->exits, c.exits);
        EXPECT_EQ(player->IsPlayerCorps(), c.playerKept);
        EXPECT_EQ(enemy->IsPlayerCorps(), c.otherKept);
        if (!c.playerKept) {
            // A force handed to the computer loses its player number; 15 marks that it has none.
            EXPECT_EQ(player->GetPlayerNumber(), 15);
        }
        EXPECT_EQ(turn->GetState(), c.state);
    }
    GetWorldHeader().scenarioKind = static_cast<BYTE>(kind);
}

TEST_F(PlayerTurnTest, ASubListOpenedAfterPagingInAPanelIsThatOfTheRecordShownLast)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    // All cities; the player pages from the first to the enemy's city and
    // asks for its persons (the city panel's third related list), and
    // chooses the first of them.
    turn->chosen = {0, 0};
    InfoPanelResult paged;
    // The button asks for a related list, counted from 1000, and lastRecord tells the turn which
    // record was on show when it was pressed. The list has to be built from that record, not from
    // the one the panel opened with.
    paged.button = 1002;
    paged.lastRecord = enemyCity;
    turn->panelAnswers = {paged};
    turn->OnCommand(11022);
    // The size is asserted because the checks below index into the list: the city panel, the
    // person chosen from the sub-list, and the city panel once more.
    ASSERT_EQ(turn->panels.size(), 3u);
    EXPECT_EQ(turn->panels[0].record, city);
    EXPECT_EQ(turn->panels[1].kind, InfoPanelKind::Person);
    EXPECT_EQ(turn->panels[1].record, GetPersonByIndex(1)) << "the ruler in the enemy's city";
    EXPECT_EQ(turn->panels[2].kind, InfoPanelKind::City) << "then the panel again";
    EXPECT_EQ(turn->panels[2].record, enemyCity);
}

TEST_F(PlayerTurnTest, TheForcePanelsCorpsAreBrowsedInRecordOrderNotByTheirLeadersNames)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    // The second corps' leader's name comes first.
    GetPersonByIndex(0)->SetFamilyName("B");
    // Sorted by leader name, "A" would put the second corps at the head of the list. Position 0
    // therefore gives the main force only if the order of the records is kept.
    GetPersonByIndex(4)->SetFamilyName("A");
    turn->SetSelectedObject(city);
    InfoPanelResult corpsButton;
    corpsButton.button = 1000;
    turn->panelAnswers = {corpsButton};
    turn->chosen = {0};
    turn->OnCommand(11046);
    ASSERT_GE(turn->panels.size(), 2u);
    EXPECT_EQ(turn->panels[1].kind, InfoPanelKind::Corps);
    EXPECT_EQ(turn->panels[1].listCount, 2);
    EXPECT_EQ(turn->panels[1].record, player) << "the first corps of the list is the first record";
}

namespace {

// What an editor does to a record in these tests: one value moved.
void EditLoyalty(CGameData* r)
{
    auto* p = static_cast<CPersonData*>(r);
    // Switches between two valid values, so the loyalty is sure to change: 50 becomes 51, anything
    // else becomes 50.
    p->SetLoyalty(p->GetLoyalty() == 50 ? 51 : 50);
}
void EditDurability(CGameData* r)
{
    auto* b = static_cast<CBuildingData*>(r);
    // Moves downwards where there is room and upwards otherwise: 11 becomes 4 and 10 becomes 17.
    // The value changes either way and never falls below zero.
    b->SetDurability(b->GetDurability() > 10 ? b->GetDurability() - 7 : b->GetDurability() + 7);
}
void EditCommerce(CGameData* r)
{
    auto* c = static_cast<CCityData*>(r);
    c->SetCommerce(c->GetCommerce() + 3);
}
void EditFunds(CGameData* r)
{
    auto* f = static_cast<CForceData*>(r);
    f->SetFunds(f->GetFunds() + 11);
}

} // namespace

TEST_F(PlayerTurnTest, EditsOnCopiesReachTheWorldOnlyOnConfirmAndEditsInPlaceAreRevertedOnCancel)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    CBuildingData* fort = facilities[2];
    CBuildingData* obstacle = facilities[7];
    using Value = std::function<int()>;
    using Edit = std::function<void(CGameData*)>;
    // These read the live records of the world, not what the editor was given. An edit made on a
    // copy stays invisible to them until it is confirmed.
    const Value loyalty = [this] { return officer->GetLoyalty(); };
    const Value fortDurability = [fort] { return fort->GetDurability(); };
    const Value obstacleDurability = [obstacle] { return obstacle->GetDurability(); };
    const Value commerce = [this] { return city->GetCommerce(); };
    const Value funds = [this] { return player->GetFunds(); };
    const Edit editPerson = EditLoyalty;
    const Edit editBuilding = EditDurability;
    const Edit editCity = EditCommerce;
    const Edit editForce = EditFunds;
    struct Case {
        const char* name;
        UINT id;
        int answer; // the list's end: 1 confirmed, 2 cancelled
        const Value& value; // the live value the edit moves
        const Edit& edit;
        bool kept;
    };
    // The ids fix the kind of record, and facilities and obstacles have separate commands although
    // both edit the same sort of value. Each kind is run with both endings, because an edit on a
    // copy and one in place can only be told apart by what must happen on confirm or cancel.
    const Case cases[] = {
        {"person confirmed", 11060, 1, loyalty, editPerson, true},
        {"person cancelled", 11060, 2, loyalty, editPerson, false},
        {"facility confirmed", 11063, 1, fortDurability, editBuilding, true},
        {"facility cancelled", 11063, 2, fortDurability, editBuilding, false},
        {"obstacle confirmed", 11064, 1, obstacleDurability, editBuilding, true},
        {"obstacle cancelled", 11064, 2, obstacleDurability, editBuilding, false},
        {"city confirmed", 11061, 1, commerce, editCity, true},
        {"city cancelled", 11061, 2, commerce, editCity, false},
        {"corps confirmed", 11062, 1, funds, editForce, true},
        {"corps cancelled", 11062, 2, funds, editForce, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        turn->editorListsShown = 0;
        turn->listAnswer = c.answer;
        turn->edited.clear();
        turn->edit = c.edit;
        // Taken anew for each case, as the confirmed edits stay in the world and the cancelled run
        // of the same kind starts from them.
        const int before = c.value();
        turn->OnCommand(c.id);
        ASSERT_EQ(turn->edited.size(), 1u) << "one record picked, one editor";
        EXPECT_EQ(turn->editorListsShown, 2) << "the list comes back after the editor";
        // Compares "has changed" with "should be kept", so the test does not depend on the size of
        // the step an edit makes; the message prints both values.
        EXPECT_EQ(c.value() != before, c.kept) << before << " -> " << c.value();
    }
}

namespace {

// The turn's editors over the real list dialogs, on the dialog kit's
// windows and a screen of 1024 x 768.
class PlayerTurnEditorListsTest : public PlayerTurnTest {
protected:
    void SetUp() override
    {
        // The world and the document come first, then the windows. The screen's size and colour
        // depth must be known before its buffers are made, and without buffers the dialogs could
        // not draw, hence the assertion.
        PlayerTurnTest::SetUp();
        windows.Start();
        SetScreenRect({0, 0, 1024, 768});
        SetScreenColourDepth(16);
        ASSERT_TRUE(CreateScreenBuffers());
    }
    void TearDown() override
    {
        // The windows are stopped before the base removes the root and the world they were opened
        // over.
        windows.Stop();
        PlayerTurnTest::TearDown();
    }

    CKitWindows windows;
};

} // namespace

// Each editor's list as the player meets it: the row of a record (after the
// list button where the list opens on its map) opens its editor, and the
// list comes back with that record marked; a second record picked then
// opens its own editor, and 決定 or 取消 keeps or drops its edit by the
// editor's style.
TEST_F(PlayerTurnEditorListsTest, EachEditorsRealListOpensThePickedRecordAndItsButtonsKeepOrDropTheEdit)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    // Passes the lists on to the program's own dialog, while the record editor behind them remains
    // scripted. The script below plays the user in those lists.
    turn->realEditorLists = true;
    CBuildingData* fort = facilities[2];
    CBuildingData* obstacle = facilities[7];
    using Value = std::function<int()>;
    using Edit = void (*)(CGameData*);
    struct Case {
        const char* name;
        UINT id;
        CGameData* record; // the live record whose row is picked second
        int button; // 決定 or 取消 on the list's last return
        Value value; // the live value the edit moves
        Edit edit;
        bool kept;
    };
    const Case cases[] = {
        {"persons, 取消", 11060, officer, CVornListDlg::kCancelButton, [this] { return officer->GetLoyalty(); },
            EditLoyalty, false},
        {"cities, 取消", 11061, city, CVornListDlg::kCancelButton, [this] { return city->GetCommerce(); },
            EditCommerce, false},
        {"corps, 決定", 11062, player, CVornListDlg::kOkButton, [this] { return player->GetFunds(); }, EditFunds,
            true},
        {"facilities, 決定", 11063, fort, CVornListDlg::kOkButton, [fort] { return fort->GetDurability(); },
            EditDurability, true},
        {"obstacles, 取消", 11064, obstacle, CVornListDlg::kCancelButton,
            [obstacle] { return obstacle->GetDurability(); }, EditDurability, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = c.value();
        CGameData* other = nullptr;
        CGameData* picked = nullptr;
        std::vector<CGameData*> markedOnReturn;
        turn->editorListsShown = 0;
        turn->edited.clear();
        // Only the editor opened on the case's record changes it.
        turn->edit = [&](CGameData* r) {
            // The scripted editor offers each listed record to this function, for both openings.
            // While the first editor is open no second record has been picked yet, so nothing
            // changes; later the test on the last edited record lets through just the one whose
            // value is checked.
            if (r == picked && turn->edited.back() == picked)
                c.edit(r);
        };
        CListScript script;
        const auto showRows = [](CVornListDlg& d) {
            // Rows can be clicked only in the list view, so a list that opens on its map is
            // switched over first; the others are left as they are.
            if (d.IsMapViewShown())
                CListScript::Command(d, CVornListDlg::kListButton);
        };
        // Clicks the first row whose record passes the test; 取消 when none.
        const auto pickRow = [](CVornListDlg& d, const std::function<bool(CGameData*)>& wanted) -> CGameData* {
            for (int row = 0; row < d.GetTable().Count(); ++row)
                if (CGameData* r = d.GetTable().GetRecord(row); r && wanted(r)) {
                    CListScript::Command(d, CGameListDlg::kFirstRow + row);
                    return r;
                }
            // When no row fits, the list is closed anyway. Otherwise its modal loop would wait for
            // ever, and the assertions after the command could not report the missing row.
            CListScript::Command(d, CVornListDlg::kCancelButton);
            return nullptr;
        };
        const auto noteMarked = [&](CVornListDlg& d) {
            CGameDataList marked;
            // Collects the marked rows. Any number other than one is recorded as null, so a list
            // returning with no mark or with several fails the comparison at the end.
            d.GetRows(marked, 1);
            markedOnReturn.push_back(marked.GetCount() == 1 ? marked.GetHead() : nullptr);
        };
        // The steps come in pairs, one pair for each opening of the list: show the rows, then act.
        // The first opening picks another record, the second checks its mark and picks the record
        // of the case, the third checks that mark and presses the final button.
        script.Add(showRows);
        script.Add([&](CVornListDlg& d) {
            // Records are compared by index, because the list may show copies whose addresses
            // differ from the live record.
            other = pickRow(d, [&](CGameData* r) { return r->GetIndex() != c.record->GetIndex(); });
        });
        script.Add(showRows);
        script.Add([&](CVornListDlg& d) {
            noteMarked(d);
            picked = pickRow(d, [&](CGameData* r) { return r->GetIndex() == c.record->GetIndex(); });
        });
        script.Add(showRows);
        script.Add([&](CVornListDlg& d) {
            noteMarked(d);
            CListScript::Command(d, c.button);
        });
        turn->OnCommand(c.id);
        ASSERT_NE(other, nullptr) << "no other record has a row";
        ASSERT_NE(picked, nullptr) << "the record has no row";
        // The order matters as well as the contents: first the other record, then the one of the
        // case. An editor opened on a stale selection would show up here as a repeated entry.
        EXPECT_EQ(turn->edited, (std::vector<CGameData*> {other, picked})) << "an editor opened on another record";
        EXPECT_EQ(markedOnReturn, (std::vector<CGameData*> {other, picked}))
            << "the list came back without the record edited last marked";
        EXPECT_EQ(script.opened, 3);
        EXPECT_EQ(c.value() != before, c.kept) << before << " -> " << c.value();
    }
}

namespace {

// The turn's help functions over the real help dialogs.
class PlayerTurnHelpTest : public PlayerTurnEditorListsTest { };

} // namespace

TEST_F(PlayerTurnHelpTest, TheTutorialAndTheGlossaryOpenAtTheirListOfCategories)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    for (UINT id : {11035u, 11036u}) {
        SCOPED_TRACE(id);
        int opened = 0;
        // A value that no check expects, so a dialog that never reported its category cannot pass
        // for one that opened at -1.
        int category = 99;
        CHookedClock clock;
        // The help dialog runs its own modal loop, so the command does not return until it is
        // closed. The clock's sleep is the point inside that loop where the test can look at the
        // dialog and end it.
        clock.onSleep = [&](ULONGLONG) {
            auto* help = DynamicDowncast<CHelpListDlg>(CWnd::FromHandle(::GetActiveWindow()));
            // The hook may be called before the dialog is active or its loop has begun. It does
            // nothing then and waits for a later sleep.
            if (!help || !(help->GetModalFlags() & CDialog::kContinueModal))
                return;
            ++opened;
            if (auto* tutorial = DynamicDowncast<CHelpTutorialDlg>(help))
                category = tutorial->GetCategory();
            else if (auto* glossary = DynamicDowncast<CHelpWordDlg>(help))
                category = glossary->GetCategory();
            help->EndModalLoop(IDCANCEL);
        };
        CScopedClock scoped(&clock);
        turn->OnCommand(id);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(category, -1);
    }
}

TEST_F(PlayerTurnTest, TheForcesTitleTacticFormationAndShipEntriesOpenTheirListsOverTheClickedObjectsForce)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    // One tactic is given to the force, so the tactic list has something to show; a list that is
    // empty is not opened.
    player->SetHeihou(3, true);
    turn->SetSelectedObject(city);
    for (UINT id : {11050u, 11051u, 11052u, 11053u})
        turn->OnCommand(id);
    // A list with nothing to show opens nothing.
    for (const auto& list : turn->forceLists)
        EXPECT_GT(list.count, 0) << list.kind;
    ASSERT_FALSE(turn->forceLists.empty());
    const auto tactics = std::find_if(turn->forceLists.begin(), turn->forceLists.end(),
        [](const auto& l) { return l.title == 8436; });
    ASSERT_NE(tactics, turn->forceLists.end());
    // The expected count is taken from the force itself, so tactics that the fixture already gave
    // it are included.
    EXPECT_EQ(tactics->count, [this] {
        int n = 0;
        for (int t = 0; t < kHeihouCount; ++t)
            n += player->HasHeihou(t) ? 1 : 0;
        return n;
    }());
    turn->forceLists.clear();
    // With no object selected there is no owner to take the force from, and the command has to end
    // without a list, even though the turn has a force of its own.
    turn->SetSelectedObject(nullptr);
    turn->OnCommand(11051);
    EXPECT_TRUE(turn->forceLists.empty()) << "no object, no force: nothing opens";
}

TEST_F(PlayerTurnTest, TheTitleListOfAnotherForceNamesThatForcesHoldersOnlyWhileItIsOpen)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    GetGameProgress().AddForceToTurnOrder(player);
    // A title open to forces without rank, held in both forces: by the
    // player's officer and by the enemy's ruler.
    constexpr int kTitle = 0;
    CShakuiData* title = GetShakuiByIndex(kTitle);
    title->Clear();
    title->SetIndex(kTitle);
    // The fourth value admits forces without rank, and both forces are set to that rank below. The
    // title is thus in the list of either of them, and the name of the holder is all that differs.
    title->SetValues(10000, 0, 0, CForceData::kNoRank, 10, 0, 0);
    player->SetKanshakuIndex(CForceData::kNoRank);
    enemy->SetKanshakuIndex(CForceData::kNoRank);
    CPersonData* enemyRuler = enemy->GetRuler();
    officer->SetFamilyName("Own");
    enemyRuler->SetFamilyName("Other");
    officer->SetShakui(kTitle);
    enemyRuler->SetShakui(kTitle);
    IReferenceLinks& links = GetReferenceLinks();
    // If both holders had the same name, a list naming the wrong one would still pass.
    ASSERT_NE(links.GetPersonFullName(enemyRuler), links.GetPersonFullName(officer));
    std::vector<std::string> holders;
    // The holder's name depends on the force whose list is open, so the text is read from inside
    // the callback. After the command returns the subject is gone and the same text would be made
    // without it.
    turn->onForceList = [&](CGameDataList& list) {
        CString text;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetAtIndex(i)->GetIndex() == kTitle && list.GetAtIndex(i)->GetParamText(9, text))
                holders.push_back(static_cast<LPCSTR>(text));
    };
    const struct {
        CCityData* clicked;
        CPersonData* holder;
    } cases[] = {{enemyCity, enemyRuler}, {city, officer}};
    for (const auto& c : cases) {
        holders.clear();
        turn->SetSelectedObject(c.clicked);
        turn->OnCommand(11050);
        EXPECT_EQ(holders, std::vector<std::string> {links.GetPersonFullName(c.holder).GetString()});
        EXPECT_EQ(GetGameProgress().GetListSubject(), nullptr) << "the subject goes when the list closes";
    }
    GetGameProgress().ClearForceTurnOrder();
}

namespace {

// Rolls answered from a script (the value of each rnd), recorded with their range.
class CScriptedRolls : public IRandomScript {
public:
    // Takes over the random source for the life of the object and puts the former one back
    // afterwards. The tests create it inside the loop, so each case starts with an empty record of
    // draws.
    CScriptedRolls() { m_previous = SetRandomScript(this); }
    ~CScriptedRolls() override { SetRandomScript(m_previous); }
    int Draw(int n, int kind, int code) override
    {
        ranges.push_back(n);
        draws.push_back({n, kind, code});
        // Draws beyond the script give 0, the lowest value, with which a roll that must stay under
        // a chance succeeds. A test therefore scripts the values that have to fail.
        if (values.empty())
            return 0;
        const int v = values.front();
        values.erase(values.begin());
        return v;
    }
    std::vector<int> values;
    std::vector<int> ranges;
    struct Drawn {
        int n, kind, code;
    };
    std::vector<Drawn> draws;

private:
    IRandomScript* m_previous = nullptr;
};

// The officer speeches recorded, as (message, speaker).
std::vector<std::pair<DWORD, CGameData*>> Speeches(const RecordingDisplay& display)
{
    std::vector<std::pair<DWORD, CGameData*>> out;
    // Requests of other kinds are passed over. A speech without any object gets a null speaker, so
    // it is still listed and fails a comparison with a person.
    for (const DisplayRecord& r : display.records)
        if (r.kind == "speech")
            out.emplace_back(r.number, r.objects.empty() ? nullptr : r.objects[0]);
    return out;
}

} // namespace

TEST_F(PlayerTurnTest, TheHistoricalSceneFindsItsPersonsByTheirNumbersNotTheirRecords)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    // Nobody stands at the record index of his number.
    GetPersonByIndex(1)->SetPersonNumber(901);
    GetPersonByIndex(2)->SetPersonNumber(902);
    // The numbers looked for are given to records at other positions, and the records at 1 and 2
    // get numbers far from their index. A search that took the number for an index would end at
    // the wrong person.
    ruler->SetPersonNumber(36);
    CPersonData* speaker = NewPerson(50, kPersonOfficer, &city->GetGarrison());
    speaker->SetPersonNumber(39);
    speaker->SetLoyalty(100);
    NewPerson(51, kPersonOfficer, &city->GetGarrison())->SetPersonNumber(1);
    NewPerson(52, kPersonOfficer, &city->GetGarrison())->SetPersonNumber(2);
    CPersonData* leaver = NewPerson(53, kPersonHidden, &city->GetGarrison());
    leaver->SetPersonNumber(45);
    NewBuilding(88, kKindOfType[1], player, city, 9, 9); // map object 138
    display.Clear();
    turn->RunHistoricalScene();
    const DisplayRecord* said = display.Find(9352);
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->speaker, speaker);
    // The hidden person starts in another status and has changed to 9 once the scene is over,
    // which shows that he was found by number as well.
    EXPECT_EQ(leaver->GetStatus(), 9);
}

TEST_F(PlayerTurnTest, TheOpeningBriefingIsGivenByTheStrategistElseByTheRulerOfAForceOfOne)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    // The enemy's force holds its ruler alone; every other force is neutral toward both.
    for (int i = 0; i < kForceCount; ++i)
        if (CForceData* f = GetForceByIndex(i); IsGameObjectValid(f) && f->IsMainForce()) {
            f->SetFriendshipWith(player, 50);
            f->SetFriendshipWith(enemy, 50);
        }
    // A second turn for the enemy's force, never handed to the root: only its briefing is called,
    // and it is gone before the root is deleted. The cast chooses the constructor that takes a map
    // object, as the other one used here takes a BOOL.
    CScriptedFunctionsTurn alone(root, enemy, static_cast<CMapObjectData*>(nullptr));
    display.Clear();
    alone.GiveOpeningBriefing();
    CPersonData* enemyRuler = enemy->GetRuler();
    auto speeches = Speeches(display);
    ASSERT_FALSE(speeches.empty());
    // With no strategist and nobody but the ruler in the force, he is the one speaker possible, so
    // this is checked for the whole briefing and not just its first message.
    for (const auto& [message, speaker] : speeches)
        EXPECT_EQ(speaker, enemyRuler) << message;
    // No hostile force: 6074 counts none and names this force and its ruler twice.
    const DisplayRecord* hostile = display.Find(6074);
    ASSERT_NE(hostile, nullptr);
    EXPECT_EQ(hostile->numbers.at(0), 0);
    EXPECT_EQ(hostile->objects,
        (std::vector<CGameData*> {enemyRuler, enemyRuler, enemyRuler, enemyRuler, enemy, enemy}));
    EXPECT_EQ(display.Count(6071), 1);
    EXPECT_EQ(display.Count(6078), 1);

    // With a strategist he speaks.
    player->SetStrategist(officer);
    display.Clear();
    turn->GiveOpeningBriefing();
    // Only the opening message is compared here; it is the same 6071 that the ruler gave above,
    // now spoken by the strategist.
    EXPECT_EQ(Speeches(display).front(), std::make_pair(DWORD {6071}, static_cast<CGameData*>(officer)));
}

TEST_F(PlayerTurnTest, TheAdviceAfterNoAttackSpeaksAtTheStrategistsChanceTenPercentUpToSeventyAndFiftyAtAHundred)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    player->SetStrategist(officer);
    struct Case {
        int insight;
        int roll; // the chance roll's draw
        bool speaks;
    };
    // The advice is given when the draw is below the chance. At 70 the chance is 10, so 9 speaks
    // and 10 does not; 40 has the same 10; at 100 it is 50, so 49 speaks and 50 does not.
    const Case cases[] = {{70, 9, true}, {70, 10, false}, {40, 9, true}, {100, 49, true}, {100, 50, false}};
    // The first of a quarter, with provisions short: the supply remark follows a good roll.
    const int day = GetGameProgress().GetDayCount();
    GetGameProgress().SetDayCount(DateToDayCount(GetGameProgress().GetYear(), 4, 1));
    player->SetFunds(0);
    player->SetProvisions(-1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.insight) + " " + std::to_string(c.roll));
        officer->SetAbility(2, c.insight);
        // Insight is read through a numbered parameter, so this confirms that the ability set in
        // the line before is the value the chance is computed from.
        ASSERT_EQ(officer->GetParam(29), c.insight);
        CScriptedRolls rolls;
        // Only the first draw is scripted. Later ones return 0 and let the remark through, so its
        // absence can be put down to the chance roll.
        rolls.values = {c.roll};
        display.Clear();
        turn->GiveStrategistAdvice();
        ASSERT_FALSE(rolls.ranges.empty());
        EXPECT_EQ(rolls.ranges.front(), 100);
        EXPECT_EQ(display.Count(7498), c.speaks ? 1 : 0);
    }
    GetGameProgress().SetDayCount(day);
}

TEST_F(PlayerTurnTest, TwoUnitsOfOneForceAttackingOneFacilityGiveOneReportAndOneRemarkAndAreMarkedReported)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    player->SetStrategist(officer);
    CChiikiBuildingData* fort = facilities[3];
    // A cautious defender at the facility, which holds few troops.
    CPersonData* defender = NewPerson(30, kPersonOfficer, &fort->GetGarrison());
    defender->SetPersonality(3);
    ASSERT_LE(fort->GetTroops(), 1000);
    CUnitData* first = NewFieldUnit(6, enemy, enemyCity, 15, 5, 3000, 60, {NewPerson(31, kPersonOfficer, nullptr)});
    CUnitData* second = NewFieldUnit(7, enemy, enemyCity, 16, 5, 2000, 60, {NewPerson(32, kPersonOfficer, nullptr)});
    for (CUnitData* unit : {first, second}) {
        // Both units carry the same order against the same facility, and the assertion after the
        // loop confirms that the target was accepted. Without a target there would be no attack to
        // report and the counts below would say nothing.
        unit->SetOrderCode(38, TRUE);
        unit->SetOrderObjectId(fort->GetIdWord());
    }
    ASSERT_EQ(first->GetOrderObjectFacility(), fort);
    CScriptedRolls rolls;
    display.Clear();
    turn->GiveStrategistAdvice();
    // The report has two possible messages, so their sum is compared: one of them, and not one for
    // each unit.
    EXPECT_EQ(display.Count(7293) + display.Count(7436), 1) << "one report";
    EXPECT_EQ(display.Count(7450), 1) << "one remark";
    // The second unit is marked too, although it was not reported by itself. Otherwise the next
    // call would announce the same attack again on its account.
    EXPECT_TRUE(first->TestFlags(1u << 17));
    EXPECT_TRUE(second->TestFlags(1u << 17));
    EXPECT_EQ(display.Count(7498) + display.Count(7502), 0) << "the advice ends after a report";
}

TEST_F(PlayerTurnTest, OnlyTheFacilitysGarrisonRemarksOnAnAttackNotItsCaptivesFreePersonsOrOfficersAwayInTheField)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    player->SetStrategist(officer);
    CChiikiBuildingData* fort = facilities[3];
    ASSERT_LE(fort->GetTroops(), 1000);
    struct Case {
        const char* name;
        int status;
        bool inTheField; // an officer of a field unit based at the facility
        int remarks;
    };
    const Case cases[] = {
        {"a captive", kPersonCaptive, false, 0},
        {"a free person", kPersonFree, false, 0},
        {"an officer away in the field", kPersonOfficer, true, 0},
        {"a member of the garrison", kPersonOfficer, false, 1},
    };
    // Shared by persons and units and raised at every use, so no case meets a record that an
    // earlier one has left behind.
    int index = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A person away in the field is in no garrison list: he gets none here and is put into a
        // unit that is based at the facility. That is what tells him apart from a member of the
        // garrison with the same status.
        CPersonData* cautious = NewPerson(index++, c.status, c.inTheField ? nullptr : &fort->GetGarrison());
        CUnitData* away = nullptr;
        if (c.inTheField)
            away = NewFieldUnit(index++, player, fort, 12, 2, 1000, 60, {cautious}, 39);
        cautious->SetPersonality(3);
        CUnitData* attacker
            = NewFieldUnit(index++, enemy, enemyCity, 15, 5, 3000, 60, {NewPerson(index++, kPersonOfficer, nullptr)});
        attacker->SetOrderObjectId(fort->GetIdWord());
        CScriptedRolls rolls;
        display.Clear();
        turn->GiveStrategistAdvice();
        // Asserted first, because a missing remark means something only if the attack itself was
        // noticed.
        ASSERT_EQ(display.Count(7293) + display.Count(7436), 1) << "the attack is reported";
        EXPECT_EQ(display.Count(7450), c.remarks);
        // The next case starts without this person, his unit and the attacker.
        cautious->RemoveFromUnit();
        cautious->SetStatus(kPersonDead, nullptr);
        if (away)
            away->SetOrderCode(0, TRUE);
        // Without its order the attacker no longer threatens the facility, so the next case sees
        // one attack again and not two.
        attacker->SetOrderCode(0, TRUE);
    }
}

// Under a linked tool's fog an attacker that nothing of the player sees is
// neither reported nor noted; one seen is reported on the strategist's
// report roll, else only noted as seen.
TEST_F(PlayerTurnTest, UnderTheFogAnAttackerIsReportedOnlyWhenSeenAndOnTheStrategistsRoll)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    player->SetStrategist(officer);
    officer->SetAbility(2, 80);
    CChiikiBuildingData* fort = facilities[3];
    CUnitData* attacker = NewFieldUnit(6, enemy, enemyCity, 15, 5, 3000, 60, {NewPerson(31, kPersonOfficer, nullptr)});
    attacker->SetOrderCode(38, TRUE);
    attacker->SetOrderObjectId(fort->GetIdWord());
    const struct {
        bool fog;
        int cityTroops; // the only player object that may see
        int roll;
        bool reported;
        bool noted;
    } cases[] = {
        {false, 5000, 99, true, true},
        {true, 5000, 0, true, true},
        {true, 5000, 99, false, true},
        {true, 1000, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fog) + " " + std::to_string(c.cityTroops) + " " + std::to_string(c.roll));
        // When the case has no fog this gives nothing to configure and the ordinary rules stay in
        // force. Otherwise the rules last until the end of this round, so the cases do not affect
        // one another.
        auto rules = HardRulesScope::While(c.fog);
        if (rules)
            rules->Number(hard::kCitySight, 30).Number(hard::kReportChance, 5).Option(hard::kFogOfWar);
        // The city's troops decide how far it sees under these rules: with 5000 the attacker is in
        // view, with 1000 it is not. In the last case a winning roll of 0 therefore changes
        // nothing.
        city->SetTroops(c.cityTroops, 500000);
        // The mark of an earlier case would make the attacker count as already reported, so it is
        // taken off before each call.
        attacker->SetFlag(1u << 17, FALSE);
        CScriptedRolls rolls;
        // The report chance is 5 plus what the strategist adds: 0 wins and 99 loses. Without the
        // fog no such roll stands in the way, and the first case is reported in spite of 99.
        rolls.values = {c.roll};
        display.Clear();
        turn->GiveStrategistAdvice();
        EXPECT_EQ(display.Count(7436), c.reported ? 1 : 0);
        EXPECT_EQ(attacker->TestFlags(1u << 17) != 0, c.noted);
    }
}

TEST_F(PlayerTurnTest, TheTutorialPromptFollowsTutorialAndStepAndTutorialZeroMovesOn)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    struct Case {
        int tutorial;
        int step;
        int stepAfter;
    };
    for (const Case& c : {Case {0, 1, 2}, Case {0, 7, 8}, Case {3, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.tutorial) + " " + std::to_string(c.step));
        GetWorldHeader().scenarioNumber = static_cast<WORD>(c.tutorial);
        GetGameProgress().SetTutorialStep(c.step);
        // One flag is set beforehand so that the effect on the flags can be seen: tutorial 0
        // clears them as it goes from step 1 to 2 or 7 to 8, while tutorial 3 keeps both its step
        // and the flag.
        GetGameProgress().SetTutorialFlag(1, TRUE);
        turn->ShowTutorialPrompt();
        EXPECT_EQ(GetGameProgress().GetTutorialStep(), c.stepAfter);
        EXPECT_EQ(GetGameProgress().GetTutorialFlags() == 0, c.tutorial == 0);
    }
}

namespace {

// The day in the current year.
void SetDate(int month, int day)
{
    // Changes the shared game date and does not put it back, so a caller has to keep the day count
    // and restore it.
    GetGameProgress().SetDayCount(DateToDayCount(GetGameProgress().GetYear(), month, day));
}

} // namespace

TEST_F(PlayerTurnTest, OnAQuartersFirstDayTheStrategistPointsAtAStrongEnemyBesideAWeakPostOrAWeakOneNoUnitAimsAt)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    player->SetStrategist(officer);
    player->SetFriendshipWith(enemy, 10);
    // Ample funds and provisions keep the remark about short supplies out of the way, which would
    // otherwise be due on the same day.
    player->SetFunds(1000000);
    player->SetProvisions(1000000);
    // Our post and an enemy fort whose regions touch, away from the rest.
    CBuildingData* post = facilities[2];
    CBuildingData* fort = NewBuilding(20, kKindOfType[2], enemy, enemyCity, 15, 12);
    // Two neighbouring squares are given to the two facilities, which makes their regions touch.
    // What is known about neighbours was worked out before this change, so it is marked stale
    // afterwards to be built again.
    ShapeSquare(10, 12, 0, 0, post->GetId());
    ShapeSquare(11, 12, 0, 0, fort->GetId());
    CChiikiBuildingAround::MarkStale(true);
    const int day = GetGameProgress().GetDayCount();
    struct Case {
        const char* name;
        int month, day;
        int enemyTroops, ownTroops;
        bool aimedAt; // a unit of ours has the fort as its target
        DWORD said; // 0 neither remark
    };
    // At 30000 against 5000 the post is in danger and 7490 is said; with 12000 in the post it is
    // not. At 1000 against 5000 the fort is a target for 7494, unless a unit already has it as its
    // aim or the day is the second of the month.
    const Case cases[] = {
        {"strong enemy, weak post", 4, 1, 30000, 5000, false, 7490},
        {"strong enemy, post not weak enough", 4, 1, 30000, 12000, false, 0},
        {"weak enemy, strong post", 7, 1, 1000, 5000, false, 7494},
        {"weak enemy already aimed at", 7, 1, 1000, 5000, true, 0},
        {"not the quarter's first day", 7, 2, 1000, 5000, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDate(c.month, c.day);
        fort->SetTroops(c.enemyTroops, 1000000);
        post->SetTroops(c.ownTroops, 1000000);
        fieldUnit->SetOrderObjectId(c.aimedAt ? fort->GetIdWord() : 0);
        CScriptedRolls rolls;
        rolls.values = {0, 99, 99}; // the advice's chance; then the talent's rolls fail
        display.Clear();
        turn->GiveStrategistAdvice();
        EXPECT_EQ(display.Count(7490), c.said == 7490 ? 1 : 0);
        EXPECT_EQ(display.Count(7494), c.said == 7494 ? 1 : 0);
        if (const DisplayRecord* r = c.said ? display.Find(c.said) : nullptr) {
            // The order of the objects is part of the check, since the message text refers to them
            // by position: speaker, ruler, own post, enemy fort and the force that owns it.
            EXPECT_EQ(r->objects,
                (std::vector<CGameData*> {officer, player->GetRuler(), post, fort, fort->GetForce()}));
        }
    }
    fieldUnit->SetOrderObjectId(0);
    GetGameProgress().SetDayCount(day);
}

TEST_F(PlayerTurnTest, TheTalentRemarkFollowsAKeyedRollOnThePersonsBaseAndWhenItFailsATreasureAtOurPlacesIsNamed)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    player->SetStrategist(officer);
    const int day = GetGameProgress().GetDayCount();
    // A day that does not begin a quarter, so the remarks tied to that day cannot come before the
    // talent and the treasure.
    SetDate(5, 12);
    // A treasure lying at a facility of the player's city.
    CChiikiBuildingData* place = facilities[3];
    CItemData* item = GetItemByIndex(3);
    item->Clear();
    item->SetIndex(3);
    item->SetState(CItemData::kStateAtPlace);
    item->SetLocation(place->GetId());
    struct Case {
        int insight;
        // The chance, the person, the keyed roll against 60 + the insight
        // above 70 and above 90, the half (drawn only after a good keyed
        // roll); then the item, its keyed roll and its half.
        std::vector<int> rolls;
        DWORD said;
    };
    // The limit is 60 + 30 + 10 = 100 for insight 100, 60 + 25 + 5 = 90 for 95 and 60 + 10 = 70
    // for 80. So 89 passes and 90 fails at 95, and 69 passes and 70 fails at 80. For the half, 49
    // passes and 50 fails, which moves on to the treasure.
    const Case cases[] = {
        {100, {0, 0, 99, 0}, 7239},
        {95, {0, 0, 89, 49}, 7243},
        {80, {0, 0, 69, 0}, 7247},
        {80, {0, 0, 70, 0, 69, 0}, 7262},
        {100, {0, 0, 0, 50, 0, 99, 49}, 7425},
        {95, {0, 0, 90, 0, 89, 0}, 7432},
        {95, {0, 0, 90, 0, 90}, 0},
        {80, {0, 0, 0, 50, 0, 0, 50}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.insight) + " " + std::to_string(c.rolls[2]) + " " + std::to_string(c.said));
        officer->SetAbility(2, c.insight);
        CScriptedRolls rolls;
        rolls.values = c.rolls;
        display.Clear();
        turn->GiveStrategistAdvice();
        for (DWORD m : {7239u, 7243u, 7247u, 7417u, 7421u, 7251u, 7258u, 7262u, 7425u, 7432u})
            EXPECT_EQ(display.Count(m), m == c.said ? 1 : 0) << m;
        // The number of draws is compared as well as the message. A branch that rolled once more
        // or once less would shift the later values, and the checks by position below would look
        // at the wrong draw.
        ASSERT_EQ(rolls.draws.size(), c.rolls.size()) << "each roll in its turn, none more";
        // Someone of the city's garrison: the key is the city's index, 1 for index 0.
        EXPECT_EQ(rolls.draws[2].n, 100);
        EXPECT_EQ(rolls.draws[2].kind, 0);
        EXPECT_EQ(rolls.draws[2].code, city->GetIndex() == 0 ? 1 : city->GetIndex());
        // The treasure's roll is keyed on the place it lies at.
        if (c.rolls.size() > 4) {
            // Searches from the end, so it finds the last keyed draw. The third element from the
            // far end is the person's own draw at index 2; finding that one would mean the
            // treasure had no keyed roll.
            const auto keyed = std::find_if(rolls.draws.rbegin(), rolls.draws.rend(),
                [](const CScriptedRolls::Drawn& d) { return d.n == 100 && d.kind == 0; });
            ASSERT_NE(keyed, rolls.draws.rend() - 3) << "a keyed roll after the person's";
            EXPECT_EQ(keyed->code, place->GetIndex() == 0 ? 1 : place->GetIndex());
        }
    }
    GetGameProgress().SetDayCount(day);
}

TEST_F(PlayerTurnTest, AttackRemarksOnFormationsNeedABoldSpeakerAndForAWaterAttackOnAPortASkilledOne)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    player->SetStrategist(officer);
    struct Case {
        const char* name;
        int type; // of the attacked facility
        int formation;
        int proficiency; // the defender's in the fourth tactic group
        DWORD said;
    };
    // For a water formation against a port the skill must be above 300: 301 gives the skilled
    // remark, 300 falls back to the general 7482. Away from a port formation 9 has a remark of its
    // own, while formation 12 gets the general one.
    const Case cases[] = {
        {"water formation on a port, skilled", 1, 21, 301, 7455},
        {"water formation on a port, not skilled enough", 1, 21, 300, 7482},
        {"formation 9", 2, 9, 0, 7474},
        {"formation 12", 2, 12, 0, 7482},
    };
    int index = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBuildingData* target = facilities[c.type];
        target->SetTroops(3000, 1000000);
        CPersonData* defender = NewPerson(index++, kPersonOfficer, &target->GetGarrison());
        // This personality makes the defender bold enough to speak about formations; the cautious
        // one used in the attack tests above leads to another remark.
        defender->SetPersonality(0);
        defender->SetHeihouProficiency(4, c.proficiency);
        defender->SetHeihouGroupMastered(3, true);
        CUnitData* attacker
            = NewFieldUnit(index++, enemy, enemyCity, 15, 5, 6000, 60, {NewPerson(index++, kPersonOfficer, nullptr)});
        attacker->SetOrderObjectId(target->GetIdWord());
        attacker->SetFormationIndex(c.formation);
        CScriptedRolls rolls;
        display.Clear();
        turn->GiveStrategistAdvice();
        EXPECT_EQ(display.Count(c.said), 1);
        // Together with the line before, this shows that the expected remark was the single one
        // made, not one of several.
        EXPECT_EQ(display.Count(7455) + display.Count(7474) + display.Count(7482), 1) << "one remark";
        // The next case starts from a garrison without this defender and no attacker.
        defender->RemoveFromUnit();
        defender->SetStatus(kPersonDead, nullptr);
        attacker->SetOrderCode(0, TRUE);
    }
}

TEST_F(PlayerTurnTest, TheFirstTutorialsSecondTurnPlaysItsOpeningAndTheThirdItsClosingThenLeavesWithTheSettingsReadBack)
{
    ScopedHome home;
    CAnsweringApp app;
    app.SetRegistryKey("PlayerTurnTest"); // the settings' profile, in the scoped home
    WorldHeader& header = GetWorldHeader();
    const int kind = header.scenarioKind;
    header.scenarioKind = WorldHeader::kKindTutorial;
    header.scenarioNumber = 0;
    struct Case {
        int step;
        DWORD first, last; // the script's first and last texts, 0 none
        bool leaves;
    };
    // Step 2 plays the opening texts and then waits for the player; step 3 plays the closing ones
    // and leaves for the title; step 1 plays neither. The script is identified by its first and
    // last message, which also shows that it ran to its end.
    for (const Case& c : {Case {2, 9576, 9586, false}, Case {3, 9594, 9608, true}, Case {1, 0, 0, false}}) {
        SCOPED_TRACE(c.step);
        // A setting changed in play but not saved: the closing script reads the saved one back.
        GetGameConfig().SetMessageSpeed(1);
        GetGameConfig().Save(); // the application profile; no edition profile here
        // The saved speed is 1 and the one in memory is 2, so the value at the end tells whether
        // the settings were read back: 1 after the closing script, still 2 in the other cases.
        GetGameConfig().SetMessageSpeed(2);
        GetGameProgress().SetTutorialStep(c.step);
        RequestGameMode(-1);
        display.Clear();
        delete root;
        root = new CHostTask(&document);
        auto* turn = new CScriptedFunctionsTurn(root, player, FALSE);
        root->Give(turn);
        // StartTurn would go on stepping a turn that never waits, so the loop is written out here
        // and stops at the state for the title too, before that state has been carried out.
        for (int n = 0; n < 5 && turn->GetState() != CPlayerTurnTask::kStateWaiting
             && turn->GetState() != CPlayerTurnTask::kStateToTitle;
             ++n)
            root->RunStep();
        EXPECT_EQ(turn->GetState(), c.leaves ? CPlayerTurnTask::kStateToTitle : CPlayerTurnTask::kStateWaiting);
        // Carries out the state reached above. For the closing script this is the step that
        // requests the start-up menu, which the check on the mode then finds.
        turn->Step();
        std::vector<DWORD> script;
        for (const DisplayRecord& r : display.records)
            if ((r.kind == "speech" || r.kind == "narration") && r.number >= 9576 && r.number <= 9608)
                script.push_back(r.number);
        EXPECT_EQ(script.empty() ? 0 : script.front(), c.first);
        EXPECT_EQ(script.empty() ? 0 : script.back(), c.last);
        EXPECT_EQ(TakeRequestedMode(), c.leaves ? CGameFlowTask::kModeStartupMenu : -1);
        EXPECT_EQ(GetGameConfig().GetMessageSpeed(), c.leaves ? 1 : 2);
    }
    header.scenarioKind = static_cast<BYTE>(kind);
}
