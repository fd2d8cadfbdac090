// The player's command turn: the start of the turn, what follows a
// front-end, leaving the turn, ending it, and which object opens which menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/entries/CommandEntry.h"
#include "commands/turn/PlayerTurnTask.h"
#include "game/app/CompanionLink.h"
#include "game/display/MainMapDisplay.h"
#include "game/task/GameFlowTask.h"
#include "game/task/ModeTask.h"
#include "platform/mfc/WinApp.h"
#include "tests/game/TurnWorld.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/ScopedMessageBank.h"
#include "tests/support/CommandFixtureWorld.h"
#include "world/records/ChronicleLog.h"
#include "world/records/GameProgress.h"
#include "world/store/WorldStore.h"

namespace {

// The main map view's class as the processes see it in these tests.
class CTurnViewProbe : public CVOWindow {
    DECLARE_DYNCREATE(CTurnViewProbe)
};

// The squares the view was centred on; every other request does nothing.
class CRecordingCentres : public IMainMapDisplay {
public:
    CRecordingCentres() { m_previous = SetMainMapDisplay(this); }
    ~CRecordingCentres() override { SetMainMapDisplay(m_previous); }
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
    int DoMessageBox(LPCSTR text, UINT, UINT style) override
    {
        styles.push_back(static_cast<int>(style));
        texts.push_back(text ? text : "");
        return answer;
    }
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
        if (!m_onExecute)
            return nullptr;
        auto* executor = new CProbeTask(m_journal, "executor", this);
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
        if (chosen.empty())
            return false;
        record = list.GetAtIndex(chosen.front());
        chosen.erase(chosen.begin());
        return true;
    }
    InfoPanelResult RunInfoPanel(InfoPanelKind kind, CGameData* record, const CGameDataList& list) override
    {
        panels.push_back({kind, record, list.GetCount()});
        InfoPanelResult result;
        if (!panelAnswers.empty()) {
            result = panelAnswers.front();
            panelAnswers.erase(panelAnswers.begin());
        }
        return result;
    }
    void PostExitCommand() override { ++exits; }
    bool LoadSlot(int slot) override
    {
        loads.push_back(slot);
        return loadAnswer;
    }

    struct Panel {
        InfoPanelKind kind;
        CGameData* record;
        int listCount;
    };
    std::vector<int> menus;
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
    bool loadAnswer = true;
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
        m_scenes.mainmapView = RUNTIME_CLASS(CTurnViewProbe);
        document.AttachView(&view, CGameDoc::kMainViewId);
        RequestGameMode(-1);
        ResetTurnViewAnchor();
        SetCurrentCommandFacility(nullptr);
        // The scenario began today.
        m_startDay = GetWorldHeader().startDayCount;
        GetWorldHeader().startDayCount = GetGameProgress().GetDayCount();
    }
    void TearDown() override
    {
        delete root;
        document.DetachView(CGameDoc::kMainViewId);
        RequestGameMode(-1);
        ResetTurnViewAnchor();
        SetCurrentCommandFacility(nullptr);
        GetWorldHeader().startDayCount = m_startDay;
        CommandFixtureWorld::TearDown();
    }

    // A turn of the player's force under a fresh root, stepped until it waits.
    CScriptedFunctionsTurn* StartTurn(BOOL resumed = FALSE)
    {
        root = new CHostTask(&document);
        auto* turn = new CScriptedFunctionsTurn(root, player, resumed);
        root->Give(turn);
        for (int n = 0; n < 5 && turn->GetState() != CPlayerTurnTask::kStateWaiting; ++n)
            root->RunStep();
        return turn;
    }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            root->RunStep();
    }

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
    const Case cases[] = {
        {"one player, first turn", false, {-1, -1}, FALSE, true, rulerSquare, true},
        {"one player, anchored", false, {7, 7}, FALSE, false, {7, 7}, true},
        {"two players, anchored", true, {7, 7}, FALSE, true, {7, 7}, true},
        {"resumed", false, {-1, -1}, TRUE, true, rulerSquare, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetChronicleLog().ClearAll();
        enemy->SetPlayerControlled(c.secondPlayer);
        SetTurnViewAnchor(c.anchorBefore);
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
        EXPECT_EQ(GetTurnViewAnchor().x * 100 + GetTurnViewAnchor().y, c.anchorAfter.x * 100 + c.anchorAfter.y);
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
        SetTurnViewAnchor(POINT {4, 4});
        turn->SetState(c.state);
        turn->Step();
        EXPECT_TRUE(turn->IsSwitchPending()) << "control goes to the root";
        EXPECT_EQ(TakeRequestedMode(), c.mode);
        EXPECT_EQ(GetTurnViewAnchor().x, c.anchorReset ? -1 : 4);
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
        player->SetPlayerControlled(true);
        enemy->SetPlayerControlled(c.otherPlayer);
        delete root;
        CTestTurn* turn = StartTurn();
        document.SetModifiedFlag(FALSE);
        map.Take();
        turn->journal = &journal;
        turn->onExecute = c.carriedOut ? std::function<void()>([&] {
            if (c.forceLost)
                player->SetPlayerControlled(false);
        })
                                       : nullptr;
        EXPECT_EQ(turn->OnCommand(10004), 0) << "a command without a front-end changes nothing";
        EXPECT_EQ(turn->GetState(), CPlayerTurnTask::kStateWaiting);
        ASSERT_EQ(turn->OnCommand(10005), 1);
        EXPECT_EQ(turn->GetState(), CPlayerTurnTask::kStateAfterCommand);
        for (int n = 0; n < 10 && turn->GetState() == CPlayerTurnTask::kStateAfterCommand; ++n)
            root->RunStep();
        EXPECT_EQ(turn->GetState(), c.stateAfter);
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
    app.answer = IDNO;
    EXPECT_EQ(turn->OnCommand(CPlayerTurnTask::kCommandEndTurn), 1);
    Steps(3);
    EXPECT_EQ(turn->GetState(), CPlayerTurnTask::kStateWaiting);
    EXPECT_FALSE(document.IsModified());

    app.answer = IDYES;
    EXPECT_EQ(turn->OnCommand(CPlayerTurnTask::kCommandEndTurn), 1);
    EXPECT_EQ(turn->GetState(), 0);
    EXPECT_TRUE(document.IsModified());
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
        const int menu = CPlayerTurnTask::IsCommandMenuObject(c.object) ? CPlayerTurnTask::GetCommandMenuIndex(c.object)
                                                                       : -1;
        EXPECT_EQ(menu, c.menu);
    }
}

TEST_F(PlayerTurnTest, TheObjectMenuFollowsTheObjectAndItsOwnerTestedInTheOrderNoneMarkedFewCorpsMany)
{
    CCityData* ownerless = NewCity(2, nullptr, 30, 3);
    CForceData* marked = NewForce(5, NewPerson(20, kPersonRuler, nullptr));
    marked->SetFlagWord(marked->GetFlagWord() | CForceData::kFlagMarked);
    CCityData* markedCity = NewCity(3, marked, 30, 8);
    CUnitData* enemyUnit = NewFieldUnit(4, enemy, enemyCity, 18, 11, 500, 60, {NewPerson(21, kPersonOfficer, nullptr)});
    CUnitData* markedUnit = NewFieldUnit(5, marked, markedCity, 31, 9, 500, 60, {NewPerson(22, kPersonOfficer, nullptr)});
    ASSERT_GE(player->CountCorpsRecords(), 2);
    ASSERT_LT(enemy->CountCorpsRecords(), 2);
    struct Case {
        const char* name;
        CGameData* object;
        int kind; // the world's scenario kind
        int menu;
    };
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
        bool loadGoes; // the load itself succeeds
        int questions;
        std::vector<int> loads;
        bool modifiedAfter;
        int state;
    };
    const Case cases[] = {
        {"save", 11003, 3, true, IDYES, true, 0, {}, false, CPlayerTurnTask::kStateWaiting},
        {"save cancelled", 11003, 40, true, IDYES, true, 0, {}, true, CPlayerTurnTask::kStateWaiting},
        {"load, not modified", 11004, 5, false, IDNO, true, 0, {5}, false, CPlayerTurnTask::kStateToLoadedGame},
        {"load, modified, yes", 11004, 5, true, IDYES, true, 1, {5}, false, CPlayerTurnTask::kStateToLoadedGame},
        {"load, modified, no", 11004, 5, true, IDNO, true, 1, {}, true, CPlayerTurnTask::kStateWaiting},
        {"load refused, the game goes on", 11004, 5, false, IDYES, false, 0, {5}, false,
            CPlayerTurnTask::kStateWaiting},
        {"load closed (-1)", 11004, -1, true, IDYES, true, 0, {}, true, CPlayerTurnTask::kStateWaiting},
        {"load cancelled (40)", 11004, 40, true, IDYES, true, 0, {}, true, CPlayerTurnTask::kStateWaiting},
    };
    ScopedHome home;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        turn->SetState(CPlayerTurnTask::kStateWaiting);
        turn->slotAnswer = c.slot;
        turn->loadAnswer = c.loadGoes;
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
    void ReportLoadResult(int result) override { results.push_back(result); }
    void ReportStartupMode(int) override {}
    std::vector<int> results;
};

TEST_F(PlayerTurnTest, AnInGameLoadReportsItsResultToTheCompanionLink)
{
    CAnsweringApp app;
    CScriptedFunctionsTurn* turn = StartTurn();
    LoadReportLink link;
    SetCompanionLink(&link);
    ScopedHome home;
    struct Case {
        int slot;
        bool loadGoes;
    };
    for (const Case& c : {Case {5, true}, Case {6, false}, Case {40, true}}) {
        turn->SetState(CPlayerTurnTask::kStateWaiting);
        turn->slotAnswer = c.slot;
        turn->loadAnswer = c.loadGoes;
        document.SetModifiedFlag(FALSE);
        turn->OnCommand(11004);
    }
    SetCompanionLink(nullptr);
    EXPECT_EQ(link.results, (std::vector<int> {1, 0})) << "a cancelled load reports nothing";
}

TEST_F(PlayerTurnTest, ReturningToTheTitleAsksOnlyAfterChangesAndYesLeavesForTheStartupScreens)
{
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
        if (!c.playerKept)
            EXPECT_EQ(player->GetPlayerNumber(), 15);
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
    paged.button = 1002;
    paged.lastRecord = enemyCity;
    turn->panelAnswers = {paged};
    turn->OnCommand(11022);
    ASSERT_EQ(turn->panels.size(), 3u);
    EXPECT_EQ(turn->panels[0].record, city);
    EXPECT_EQ(turn->panels[1].kind, InfoPanelKind::Person);
    EXPECT_EQ(turn->panels[1].record, GetPersonByIndex(1)) << "the ruler in the enemy's city";
    EXPECT_EQ(turn->panels[2].kind, InfoPanelKind::City) << "then the panel again";
    EXPECT_EQ(turn->panels[2].record, enemyCity);
}

namespace {

// Rolls answered from a script (the value of each rnd), recorded with their range.
class CScriptedRolls : public IRandomScript {
public:
    CScriptedRolls() { m_previous = SetRandomScript(this); }
    ~CScriptedRolls() override { SetRandomScript(m_previous); }
    int Draw(int n, int, int) override
    {
        ranges.push_back(n);
        if (values.empty())
            return 0;
        const int v = values.front();
        values.erase(values.begin());
        return v;
    }
    std::vector<int> values;
    std::vector<int> ranges;

private:
    IRandomScript* m_previous = nullptr;
};

// The officer speeches recorded, as (message, speaker).
std::vector<std::pair<DWORD, CGameData*>> Speeches(const RecordingDisplay& display)
{
    std::vector<std::pair<DWORD, CGameData*>> out;
    for (const DisplayRecord& r : display.records)
        if (r.kind == "speech")
            out.emplace_back(r.number, r.objects.empty() ? nullptr : r.objects[0]);
    return out;
}

} // namespace

TEST_F(PlayerTurnTest, TheOpeningBriefingIsGivenByTheStrategistElseByTheRulerOfAForceOfOne)
{
    CScriptedFunctionsTurn* turn = StartTurn();
    // The enemy's force holds its ruler alone; every other force is neutral toward both.
    for (int i = 0; i < kForceCount; ++i)
        if (CForceData* f = GetForceByIndex(i); IsGameObjectValid(f) && f->IsMainForce()) {
            f->SetFriendshipWith(player, 50);
            f->SetFriendshipWith(enemy, 50);
        }
    CScriptedFunctionsTurn alone(root, enemy, static_cast<CMapObjectData*>(nullptr));
    display.Clear();
    alone.GiveOpeningBriefing();
    CPersonData* enemyRuler = enemy->GetRuler();
    auto speeches = Speeches(display);
    ASSERT_FALSE(speeches.empty());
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
    const Case cases[] = {{70, 9, true}, {70, 10, false}, {40, 9, true}, {100, 49, true}, {100, 50, false}};
    // The first of a quarter, with provisions short: the supply remark follows a good roll.
    const int day = GetGameProgress().GetDayCount();
    GetGameProgress().SetDayCount(DateToDayCount(GetGameProgress().GetYear(), 4, 1));
    player->SetFunds(0);
    player->SetProvisions(-1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.insight) + " " + std::to_string(c.roll));
        officer->SetAbility(2, c.insight);
        ASSERT_EQ(officer->GetParam(29), c.insight);
        CScriptedRolls rolls;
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
        unit->SetOrderCode(38, TRUE);
        unit->SetOrderObjectId(fort->GetIdWord());
    }
    ASSERT_EQ(first->GetOrderObjectFacility(), fort);
    CScriptedRolls rolls;
    display.Clear();
    turn->GiveStrategistAdvice();
    EXPECT_EQ(display.Count(7293) + display.Count(7436), 1) << "one report";
    EXPECT_EQ(display.Count(7450), 1) << "one remark";
    EXPECT_TRUE(first->TestFlags(1u << 17));
    EXPECT_TRUE(second->TestFlags(1u << 17));
    EXPECT_EQ(display.Count(7498) + display.Count(7502), 0) << "the advice ends after a report";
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
        GetGameProgress().SetTutorialFlag(1, TRUE);
        turn->ShowTutorialPrompt();
        EXPECT_EQ(GetGameProgress().GetTutorialStep(), c.stepAfter);
        EXPECT_EQ(GetGameProgress().GetTutorialFlags() == 0, c.tutorial == 0);
    }
}
