// The player's command turn: the start of the turn, what follows a
// front-end, leaving the turn, ending it, and which object opens which menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/entries/CommandEntry.h"
#include "commands/turn/PlayerTurnTask.h"
#include "game/display/MainMapDisplay.h"
#include "game/task/GameFlowTask.h"
#include "game/task/ModeTask.h"
#include "platform/mfc/WinApp.h"
#include "tests/game/TurnWorld.h"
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
    int DoMessageBox(LPCSTR, UINT, UINT style) override
    {
        styles.push_back(static_cast<int>(style));
        return answer;
    }
    int answer = IDYES;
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
    CTestTurn* StartTurn(BOOL resumed = FALSE)
    {
        root = new CHostTask(&document);
        auto* turn = new CTestTurn(root, player, resumed);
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
