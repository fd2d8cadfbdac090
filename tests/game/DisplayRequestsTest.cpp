// Display requests: queued on the main map view while the flag is on and the
// map is the current view, at once otherwise.
#include "framework/view/VOWindow.h"
#include "game/app/MainFrame.h"
#include "game/display/MainMapDisplay.h"
#include "game/ending/OfficerSpeech.h"
#include "game/turn/UnitOrderRunner.h"
#include "tests/game/AppShellFixture.h"
#include "tests/game/RecordingScenes.h"
#include "ui/message/MessageText.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/RuleDialogs.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/FileNames.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// The two probe views add nothing to CVOWindow. They exist so that SwitchView has two different
// runtime classes to choose from, one standing for the main map and one for any other screen.
class CMainMapProbeView : public CVOWindow {
    DECLARE_DYNCREATE(CMainMapProbeView)
};
// Gives the class the runtime information and the default creation that RUNTIME_CLASS and a view
// made by class depend on.
IMPLEMENT_DYNCREATE(CMainMapProbeView, CVOWindow)

class COtherProbeView : public CVOWindow {
    DECLARE_DYNCREATE(COtherProbeView)
};
IMPLEMENT_DYNCREATE(COtherProbeView, CVOWindow)

// The main map view's queue and changes, written down.
class CRecordingMap : public IMainMapDisplay {
public:
    // Installs itself as the main map display and keeps the one it replaced, which the destructor
    // puts back. Two of these alive at once would have to be destroyed in reverse order.
    CRecordingMap() { m_previous = SetMainMapDisplay(this); }
    ~CRecordingMap() override { SetMainMapDisplay(m_previous); }

    // Lines for queued requests begin with "queue"; the direct calls further down are written
    // without it. That prefix is how a test tells which way a request went.
    void QueueNarration(CVOWindow*, LPCSTR text, int sound, int music) override
    {
        Log("queue narration " + std::string(text) + " " + std::to_string(sound) + " " + std::to_string(music));
    }
    // Only the text is written down. The speaker and the three numbers are dropped, so a wrong
    // value there would not show in these tests.
    void QueueOfficerMessage(CVOWindow*, LPCSTR text, CPersonData*, int, int, int) override
    {
        Log("queue speech " + std::string(text));
    }
    void QueueSpeechByName(CVOWindow*, LPCSTR, int, LPCSTR text, int, int, LPCSTR) override
    {
        Log("queue named speech " + std::string(text));
    }
    void QueueStillNarration(CVOWindow*, int picture, int kind, LPCSTR, int, int) override
    {
        Log("queue still " + std::to_string(picture) + " " + std::to_string(kind));
    }
    void QueueMovie(CVOWindow*, int movie, BOOL) override { Log("queue movie " + std::to_string(movie)); }
    void QueueCentre(CVOWindow*, CSquarePos square, BOOL) override
    {
        // Coordinates are written as they arrive, including the -1,-1 that results from a request
        // without a square.
        Log("queue centre " + std::to_string(square.x) + "," + std::to_string(square.y));
    }
    void QueueHideUnit(CVOWindow*, CUnitData*) override { Log("queue hide unit"); }
    void QueueHideBuilding(CVOWindow*, CChiikiBuildingData*) override { Log("queue hide building"); }
    void QueueUnitSnapshot(CVOWindow*, CUnitData*) override { Log("queue unit snapshot"); }
    void QueueBuildingSnapshot(CVOWindow*, CChiikiBuildingData*) override { Log("queue building snapshot"); }
    void QueuePanelMapRebuild(CVOWindow*) override { Log("queue panel map"); }
    void QueueMapPoint(CVOWindow*, CSquarePos) override { Log("queue point"); }
    void QueueSoundSuspension(CVOWindow*, BOOL suspend) override { Log("queue sound " + std::to_string(suspend)); }
    void QueueMapLog(CVOWindow*, LPCSTR text, int level, CGameData*, int colour) override
    {
        Log("queue log " + std::string(text) + " " + std::to_string(level) + " " + std::to_string(colour));
    }
    void QueueMissionList(CVOWindow*, CUnitList& units) override
    {
        // Only the number of units is kept, which is enough to tell an empty list from a filled
        // one.
        Log("queue missions " + std::to_string(units.GetCount()));
    }
    void QueueMapMessage(CVOWindow*, LPCSTR text, CPersonData*, CGameData*, int, int, int) override
    {
        Log("queue bubble " + std::string(text));
    }
    void QueueTacticEffect(CVOWindow*, CGameData*, CVornDataList& targets, int) override
    {
        Log("queue tactic " + std::to_string(targets.GetCount()));
    }
    void QueueUnitEncounter(CVOWindow*, CGameData*, CGameData*) override { Log("queue encounter"); }
    void QueueRulerMarker(CVOWindow*, CPersonData*) override { Log("queue ruler marker"); }
    // From here on come the direct calls, made while requests are not being queued, plus the two
    // capture calls, which have no queued form in this interface.
    void CenterOnSquare(CVOWindow*, CSquarePos, BOOL) override { Log("centre"); }
    void RemoveUnit(CVOWindow*, CUnitData*) override { Log("remove unit"); }
    void RemoveFacility(CVOWindow*, CChiikiBuildingData*) override { Log("remove facility"); }
    void RefreshUnit(CVOWindow*, CUnitData*) override { Log("refresh unit"); }
    void RefreshObject(CVOWindow*, CChiikiBuildingData*) override { Log("refresh facility"); }
    void RebuildOverviewMap(CVOWindow*) override { Log("panel map"); }
    void MarkOverviewPoint(CVOWindow*, CSquarePos) override { Log("point"); }
    void PrepareCityCaptureDisplay(CVOWindow*) override { Log("capture on"); }
    void EndCityCaptureDisplay(CVOWindow*) override { Log("capture off"); }

    std::vector<std::string> calls;

private:
    void Log(const std::string& line) { calls.push_back(line); }
    IMainMapDisplay* m_previous = nullptr;
};

class DisplayRequestsTest : public AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        // Set before InitInstance so that the application already knows the probe as its main map
        // view when it starts; the requests look for that view to decide whether they may queue.
        m_scenes.mainmapView = RUNTIME_CLASS(CMainMapProbeView);
        ASSERT_TRUE(m_app.InitInstance());
        ASSERT_TRUE(NewGameFromScenario(0));
        // Takes the first valid main force of the scenario. The test of the pointer in the loop's
        // condition ends the search at the first hit.
        for (int i = 0; i < kForceCount && !m_force; ++i)
            if (CForceData* force = GetForceByIndex(i); IsGameObjectValid(force) && force->IsMainForce())
                m_force = force;
        ASSERT_NE(m_force, nullptr);
        // The ids of map objects run in ranges, with cities below kMapObjectFirstUnit and units
        // from there to kMapObjectEnd. The search goes on while the downcast yields null, and the
        // asserts below stop the test if the scenario offers no match.
        for (int id = kMapObjectFirstUnit; id < kMapObjectEnd && !m_unit; ++id)
            m_unit = DowncastGameObject<CUnitData>(GetMapRecordById(id));
        for (int id = kMapObjectFirstCity; id < kMapObjectFirstUnit && !m_city; ++id)
            m_city = DowncastGameObject<CChiikiBuildingData>(GetMapRecordById(id));
        ASSERT_NE(m_unit, nullptr);
        ASSERT_NE(m_city, nullptr);
    }
    void TearDown() override
    {
        // The application is closed before the base fixture is taken down, the reverse of the
        // order in SetUp.
        m_app.ExitInstance();
        AppShellTest::TearDown();
    }
    void ShowMap(bool map)
    {
        ASSERT_TRUE(
            GetMainFrame()->SwitchView(map ? RUNTIME_CLASS(CMainMapProbeView) : RUNTIME_CLASS(COtherProbeView)));
    }
    std::vector<std::string> Calls()
    {
        // Joins the two logs, the map's lines first and the dialogs' after them, whatever the real
        // order of the calls was. A speech shown before a queued bubble is therefore listed behind
        // it. Both logs are emptied, so each call returns only what happened since the last one.
        std::vector<std::string> all = m_map.calls;
        all.insert(all.end(), m_dialogs.calls.begin(), m_dialogs.calls.end());
        m_map.calls.clear();
        m_dialogs.calls.clear();
        return all;
    }

    // Declared before m_scenes, which is constructed from it.
    TaskJournal m_journal;
    CRecordingScenes m_scenes {m_journal};
    CRecordingMap m_map;
    CRecordingDialogs m_dialogs;
    CTracedApp m_app;
    CForceData* m_force = nullptr;
    CUnitData* m_unit = nullptr;
    CChiikiBuildingData* m_city = nullptr;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(DisplayRequestsTest, RequestsQueueOnlyWithTheFlagOnWhileTheMainMapIsShown)
{
    ShowMap(false);
    // The flag alone is not enough: with another view on screen there is no map to queue on, so
    // the narration is shown at once.
    SetQueuedDisplay(1);
    ShowNarration("a", 5, 27);
    EXPECT_EQ(Calls(), Lines {"narration a 5 27"}) << "the start-up screens: a modal dialog";

    ShowMap(true);
    EXPECT_NE(FindMainMapView(), nullptr);
    ShowNarration("b", 5, 3);
    ShowStillPictureNarration(4, "c", 0, 27);
    CenterMapOnSquare(CSquarePos(3, 4), TRUE);
    SuspendSound();
    // The still narration arrives with kind 3, and suspending the sound is queued as a 1.
    EXPECT_EQ(Calls(), (Lines {"queue narration b 5 3", "queue still 4 3", "queue centre 3,4", "queue sound 1"}));

    SetQueuedDisplay(0);
    ShowNarration("d", 0, 27);
    // With the flag off, this goes to the dialogs with kind 1, where the still picture narration
    // above had kind 3.
    ShowFaceNarration(9, "e", 0, 27);
    CenterMapOnSquare(CSquarePos(3, 4), TRUE);
    // The centring was requested last but stands first, because Calls() puts the map's lines
    // before those of the dialogs.
    EXPECT_EQ(Calls(), (Lines {"centre", "narration d 0 27", "still 9 1 e"}));
}

TEST_F(DisplayRequestsTest, TheFlagTakesOnlyZeroAndOneAndAScopeRestoresIt)
{
    // The setter returns the value that was in force before the call: 0 at first, then 1 for each
    // later call, including those whose argument is refused.
    EXPECT_EQ(SetQueuedDisplay(1), 0);
    EXPECT_EQ(SetQueuedDisplay(2), 1);
    EXPECT_EQ(GetQueuedDisplay(), 1) << "2 changes nothing";
    EXPECT_EQ(SetQueuedDisplay(-1), 1);
    EXPECT_EQ(GetQueuedDisplay(), 1);
    {
        // The scope remembers the 1 it found and sets 0. Restore() brings the 1 back early; the 0
        // set afterwards must survive the end of the block, which shows that the destructor does
        // not restore a second time.
        CQueuedDisplayScope scope(0);
        EXPECT_EQ(GetQueuedDisplay(), 0);
        scope.Restore();
        EXPECT_EQ(GetQueuedDisplay(), 1);
        SetQueuedDisplay(0);
    }
    EXPECT_EQ(GetQueuedDisplay(), 0) << "restored once only";
}

TEST_F(DisplayRequestsTest, TheMapLogQueuesWithTheFlagOffAndTakesAPlayerForcesColour)
{
    // Only a player's force lends its colour to a log line. The 7 set here shows up in the
    // expected text, while a computer force or no force gives -1.
    m_force->SetPlayerControlled(true);
    m_force->SetColor(7);
    CForceData* other = nullptr;
    for (int i = 0; i < kForceCount && !other; ++i)
        if (CForceData* force = GetForceByIndex(i); IsGameObjectValid(force) && force != m_force)
            other = force;
    ASSERT_NE(other, nullptr);

    EXPECT_EQ(AddMapLog("no map", 1, m_city, m_force), 0) << "without a main map view nothing is logged";
    ShowMap(true);
    // The log entries below are meant to be queued with the flag off, unlike narrations and
    // speeches, so the test makes sure that it really is off.
    ASSERT_EQ(GetQueuedDisplay(), 0);
    EXPECT_EQ(AddMapLog("player", 1, m_city, m_force), 1);
    EXPECT_EQ(AddMapLog("other", 2, m_city, other), 1);
    // An entry without an object on the map is refused with 0, even though the map is shown and
    // the force is valid.
    EXPECT_EQ(AddMapLog("nowhere", 1, nullptr, m_force), 0);
    // This variant does obey the flag: it is refused here and accepted two lines further on, where
    // the missing force is no obstacle.
    EXPECT_EQ(AddMapLogIfQueued("off", 1, m_city, m_force), 0);
    SetQueuedDisplay(1);
    EXPECT_EQ(AddMapLogIfQueued("on", 2, m_city, nullptr), 1);
    EXPECT_EQ(Calls(), (Lines {"queue log player 1 7", "queue log other 2 -1", "queue log on 2 -1"}));

    // One request carries two texts and the flag picks between them: the log text is queued while
    // it is on, and the narration is shown as a dialog when it is off.
    ShowLogOrNarration("narration", "log", 1, m_city, nullptr, 0, 27);
    SetQueuedDisplay(0);
    ShowLogOrNarration("narration", "log", 1, m_city, nullptr, 0, 27);
    EXPECT_EQ(Calls(), (Lines {"queue log log 1 -1", "narration narration 0 27"}));
}

TEST_F(DisplayRequestsTest, QueuedOnlyRequestsNeedTheirObjects)
{
    ShowMap(true);
    SetQueuedDisplay(1);
    CUnitList empty;
    // An empty target list and, in the next line, a missing second object both drop the request.
    // Neither leaves a line in the expected calls.
    QueueTacticEffect(m_unit, empty, 3);
    QueueUnitEncounter(m_unit, nullptr);
    CUnitList one;
    one.Add(m_unit);
    QueueTacticEffect(m_unit, one, 3);
    QueueUnitEncounter(m_unit, m_city);
    // A bubble needs the object it hangs on but no speaker; null is accepted for the person.
    QueueMapMessage("bubble", nullptr, m_city, 0, 0, 0);
    EXPECT_EQ(Calls(), (Lines {"queue tactic 1", "queue encounter", "queue bubble bubble"}));

    SetQueuedDisplay(0);
    QueueMapMessage("bubble", nullptr, m_city, 0, 0, 0);
    QueueTacticEffect(m_unit, one, 3);
    EXPECT_TRUE(Calls().empty()) << "queued only: nothing at once";
}

TEST_F(DisplayRequestsTest, TheMissionProgressListsThePlayersAgentsStillOnTheirWay)
{
    ShowMap(true);
    // The force is taken from the unit itself, as the unit found in SetUp need not belong to
    // m_force.
    CForceData* force = m_unit->GetForce();
    ASSERT_TRUE(IsGameObjectValid(force));
    force->SetPlayerControlled(true);
    m_unit->SetFlags(TRUE, CUnitData::kFlagAgent);
    // With 0 days left the agent has arrived and is not counted, but the list is queued all the
    // same, as "queue missions 0".
    for (int days : {0, 3}) {
        m_unit->SetTravelDays(days);
        CUnitOrderRunner::QueueMissionProgress();
        EXPECT_EQ(Calls(), Lines {"queue missions " + std::to_string(days > 0 ? 1 : 0)}) << days << " days left";
    }
}

TEST_F(DisplayRequestsTest, ObjectDisplayBranchesOnTheRecordKindAndSkipsInvalidObjects)
{
    ShowMap(true);
    HideObjectDisplay(m_unit);
    HideObjectDisplay(m_city);
    RefreshObjectDisplay(m_unit);
    RefreshObjectDisplay(m_city);
    // Null and a force, which is no object on the map, are both passed over without a call, so the
    // expected list has no line for them.
    HideObjectDisplay(nullptr);
    HideObjectDisplay(m_force);
    // With the flag on, hiding becomes a queued hide, while refreshing becomes a queued snapshot
    // of the object.
    SetQueuedDisplay(1);
    HideObjectDisplay(m_unit);
    RefreshObjectDisplay(m_city);
    EXPECT_EQ(Calls(),
        (Lines {"remove unit", "remove facility", "refresh unit", "refresh facility", "queue hide unit",
            "queue building snapshot"}));
}

TEST_F(DisplayRequestsTest, SpeechesChooseTheirFormAndThePreEndingSpeechReachesThem)
{
    ShowMap(true);
    // The flag is still off, so the plain speech with the first text is shown; the same call after
    // the flag is set uses the bubble's text instead.
    ShowMapMessageOrSpeech("speech", nullptr, "bubble", m_city, 1, 2, 3, 4, 5);
    SetQueuedDisplay(1);
    ShowMapMessageOrSpeech("speech", nullptr, "bubble", m_city, 1, 2, 3, 4, 5);
    ShowLogOrSpeech("speech", nullptr, "log", 2, m_city, nullptr, 0, 0, 0);
    ASSERT_NE(GetOfficerSpeech(), nullptr) << "the application installs the officer speech";
    // The ending's speech goes through the interface that the application installed and obeys the
    // same flag, hence "queue speech" and not a dialog.
    GetOfficerSpeech()->ShowOfficerMessage("ending", nullptr, 170, 0, 1);
    // The plain speech came first in time but is listed last, since it is the only line from the
    // dialogs.
    EXPECT_EQ(Calls(), (Lines {"queue bubble bubble", "queue log log 2 -1", "queue speech ending", "speech speech"}));
}

TEST_F(DisplayRequestsTest, AskYesNoIsTrueOnlyOnYes)
{
    LoadCommonPictures();
    // The recorded dialog answers each box with boxAnswer, so it has to be set before the question
    // is asked.
    m_dialogs.boxAnswer = IDNO;
    EXPECT_FALSE(AskYesNo("q"));
    EXPECT_FALSE(GameAskYesNo("q", 170));
    m_dialogs.boxAnswer = IDYES;
    EXPECT_TRUE(AskYesNo("q"));
    m_dialogs.boxAnswer = IDOK;
    // A plain message box hands back the dialog's answer unchanged and has a single button, where
    // the questions have two.
    EXPECT_EQ(ShowMessageBox("i"), IDOK);
    EXPECT_EQ(Calls(), (Lines {"box 2 q [是] [否]", "box 2 q [是] [否]", "box 2 q [是] [否]", "box 0 i [關閉]"}));
}

TEST_F(DisplayRequestsTest, TheWorldsRequestsAreComposedByTheMessageEngine)
{
    CString quit;
    quit = GetMessageText(8032);
    // An empty text would make the expected lines below match without proving that the message was
    // looked up.
    ASSERT_FALSE(quit.IsEmpty());
    GetDisplayRequests().ShowNarration(DisplayText(8032), 5, 27);
    // The caller passes only the 170; the 27 in the expected line is supplied by
    // ShowStoreNarration itself.
    ShowStoreNarration(8032, 170);
    GetDisplayRequests().ShowStillNarration(12, 2, DisplayText(8032), 0, 27);
    EXPECT_EQ(Calls(),
        (Lines {"narration " + std::string(quit) + " 5 27", "narration " + std::string(quit) + " 170 27",
            "still 12 2 " + std::string(quit)}));

    ShowMap(true);
    SetQueuedDisplay(1);
    // The second text, 8032, is the log's, and it is the one expected because the flag is on.
    GetDisplayRequests().ShowLogOrNarration(DisplayText(8031), DisplayText(8032), 2, m_city, nullptr, 0, 27);
    // Without an object this entry is dropped, as with the plain AddMapLog, so the expected list
    // goes straight on to the centring.
    GetDisplayRequests().AddMapLog(DisplayText(8032), 1, nullptr, nullptr);
    // A missing square is not dropped but passed on as -1,-1.
    GetDisplayRequests().CenterMapOnSquare(nullptr, 1);
    // The capture display is switched on and off directly, even with the flag on, while the ruler
    // marker between the two calls is queued.
    GetDisplayRequests().PrepareCityCaptureDisplay();
    GetDisplayRequests().QueueRulerMarkerRecord(nullptr);
    GetDisplayRequests().EndCityCaptureDisplay();
    // Queued music travels through the movie queue, so the map sees it as movie 8.
    GetDisplayRequests().PlayMusicQueued(8);
    EXPECT_EQ(Calls(),
        (Lines {"queue log " + std::string(quit) + " 2 -1", "queue centre -1,-1", "capture on", "queue ruler marker",
            "capture off", "queue movie 8"}));

    LoadCommonPictures();
    m_dialogs.boxAnswer = IDNO;
    EXPECT_FALSE(GetRuleDialogs().AskYesNo(DisplayText(8032)));
    EXPECT_EQ(Calls(), (Lines {"box 2 " + std::string(quit) + " [是] [否]"}));
    EXPECT_EQ(GetRuleDialogs().ShowSelectDlg(DisplayText(8032), 3), 0) << "the other rule dialogs stay as they were";
}
