// The game's end, played by the program on the headless screen over a copy
// of the demo data: a saved game of the demo scenario in which the player's
// force is the one ordinary force left (the three others are marked forces,
// which the end checks do not count) is loaded from the start-up screens;
// the player ends his turn; the turn plays out and the next month task's end
// checks find his win; the pre-ending scene runs on the ending view (its
// four office lists and the reign's choice answered by clicks); the ending
// movie is switched off, the maker's logo and the opening follow, and a
// click on the title brings the main menu back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/vornvx/ProgramServices.h"
#include "commands/turn/PlayerTurnTask.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/WndHook.h"
#include "game/app/VornApp.h"
#include "game/app/VornDoc.h"
#include "game/display/DisplayDialogs.h"
#include "game/display/DisplayRequests.h"
#include "game/ending/OfficerSpeech.h"
#include "game/ending/PreEndingDlg.h"
#include "game/ending/PreEndingTask.h"
#include "game/task/GameFlowTask.h"
#include "game/task/ModeTask.h"
#include "game/task/OpeningTask.h"
#include "game/turn/ForceTurnTask.h"
#include "game/turn/GameCommands.h"
#include "game/turn/MonthTask.h"
#include "map/anime/SlideShowDlg.h"
#include "panels/list/VornListDlg.h"
#include "platform/win32/Clock.h"
#include "platform/win32/WindowApi.h"
#include "startup/EndingView.h"
#include "startup/RudaLogoView.h"
#include "startup/SaveLoadDlg.h"
#include "startup/StartupMainDlg.h"
#include "startup/TitleView.h"
#include "tests/road/ControlClick.h"
#include "tests/road/RoadApp.h"
#include "tests/road/RoadProgramRun.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/RecordingDisplay.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/TempDir.h"
#include "tests/support/WatchedBackend.h"
#include "tools/demodata/DemoWorld.h"
#include "ui/dialog/MessageDlg.h"
#include "ui/dialog/SelectDlg.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kSaveSlot = 7;
constexpr int kPassLimit = 40000;
constexpr DWORD kPassMilliseconds = 100;
// Waits of a modal loop before a dialog still up is answered again.
constexpr int kWaitsBeforeAgain = 500;

// The narrations and speeches, which the scenes would wait on, are written
// down and answered at once; the chronicle is the headless answer's.
class CQuietScenes : public IDisplayDialogs, public IOfficerSpeech {
public:
    CQuietScenes()
        : m_display(SetDisplayDialogs(this))
        , m_speech(SetOfficerSpeech(this))
    {
    }
    ~CQuietScenes() override
    {
        SetOfficerSpeech(m_speech);
        SetDisplayDialogs(m_display);
    }
    int RunNarration(LPCSTR, int, int) override { return Told(); }
    int RunStillNarration(int, int, LPCSTR, int, int) override { return Told(); }
    int RunOfficerMessage(CPersonData*, LPCSTR, int, int, int) override { return Told(); }
    int RunSpeechByName(LPCSTR, int, LPCSTR, int, int, LPCSTR) override { return Told(); }
    int RunMessageBox(LPCSTR, int kind, const LPCSTR*, int) override { return kind == 2 ? IDYES : IDOK; }
    int RunBlackBackMessage(LPCSTR, int, BOOL) override { return Told(); }
    int ShowOfficerMessage(const char*, CPersonData*, int, int, int) override { return Told() + 1; }

    int told = 0;

private:
    int Told()
    {
        ++told;
        return 0;
    }
    IDisplayDialogs* m_display;
    IOfficerSpeech* m_speech;
    ScriptedRuleDialogs m_rules;
};

// What the player meets on the way, in order, and what he did.
struct EndingRun {
    bool loadClicked = false;
    int turnsEnded = 0;
    int dayAtLoad = -1;
    int dayAtEnd = -1;
    bool endingView = false;
    bool preEndingShown = false;
    int officeLists = 0;
    bool reignChosen = false;
    bool logoShown = false;
    int titleClicks = 0;
    bool menuAfterEnding = false;
    std::vector<std::string> other; // dialogs the script did not expect
};

class CEndingPlayer {
public:
    CEndingPlayer(CHeadlessBackend& backend, CVornApp& app, EndingRun& run)
        : m_backend(backend)
        , m_app(app)
        , m_run(run)
    {
    }

    // The scene views as they come up (the ending view shows while the
    // pre-ending's modal loop runs, within one idle pass).
    void NoteViews()
    {
        CGameDoc* doc = m_app.GetGameDoc();
        CWnd* view = doc ? doc->FindView(CGameDoc::kMainViewId) : nullptr;
        m_run.endingView = m_run.endingView || DynamicDowncast<CEndingView>(view);
        m_run.logoShown = m_run.logoShown || (m_run.endingView && DynamicDowncast<CRudaLogoView>(view));
    }

    // After every idle pass: the views and the player's turn.
    void Observe()
    {
        NoteViews();
        CVornDoc* doc = DynamicDowncast<CVornDoc>(m_app.GetGameDoc());
        if (!doc)
            return;
        CWnd* view = doc->FindView(CGameDoc::kMainViewId);
        if (DynamicDowncast<CTitleView>(view) && view != m_title) {
            m_title = view;
            ++m_run.titleClicks;
            m_backend.MouseMove(512, 384);
            m_backend.MouseDown(0, 512, 384);
            m_backend.MouseUp(0, 512, 384);
        } else if (!DynamicDowncast<CTitleView>(view)) {
            m_title = nullptr;
        }
        CTask* leaf = doc->GetRootTask() ? doc->GetRootTask()->FindLeaf() : nullptr;
        auto* turn = dynamic_cast<CForceTurnTask*>(leaf);
        if (turn && turn->GetForce() && turn->GetForce()->IsPlayerCorps() && turn != m_endedTurn) {
            if (m_run.dayAtLoad < 0)
                m_run.dayAtLoad = GetGameProgress().GetDayCount();
            m_endedTurn = turn;
            ++m_run.turnsEnded;
            doc->SendTaskCommand(kTaskCommandEndTurn);
        }
    }

    // At every wait of a modal loop: the screen up is answered once, and
    // again when it stays up long after.
    void Poll()
    {
        NoteViews();
        CWnd* active = CWnd::FromHandle(::GetActiveWindow());
        auto* d = DynamicDowncast<CVornDlg>(active);
        if (!d || !(d->GetModalFlags() & CDialog::kContinueModal)) {
            m_answered = nullptr;
            return;
        }
        if (d == m_answered && ++m_waits < kWaitsBeforeAgain)
            return;
        const bool again = d == m_answered;
        m_answered = d;
        m_waits = 0;
        if (DynamicDowncast<CStartupMainDlg>(d)) {
            if (m_run.endingView) {
                m_run.menuAfterEnding = true;
                PostQuitMessage(0);
            } else {
                m_run.loadClicked = true;
                ClickControl(m_backend, *d, CStartupMainDlg::kLoadButton);
            }
        } else if (DynamicDowncast<CSaveLoadDlg>(d)) {
            ClickControl(m_backend, *d, CSaveLoadDlg::kFirstPageButton + kSaveSlot / CSaveLoadDlg::kSlotsPerPage);
            ClickControl(m_backend, *d, CSaveLoadDlg::kFirstSlotButton + kSaveSlot % CSaveLoadDlg::kSlotsPerPage);
        } else if (auto* list = DynamicDowncast<CVornListDlg>(d)) {
            m_run.officeLists += again ? 0 : 1;
            ClickControl(m_backend, *list, CGameListDlg::kFirstRow);
            if (list->GetModalFlags() & CDialog::kContinueModal)
                ClickControl(m_backend, *list, CVornListDlg::kOkButton);
        } else if (DynamicDowncast<CSelectDlg>(d)) {
            m_run.reignChosen = true;
            ClickControl(m_backend, *d, CSelectDlg::kFirstButtonId);
        } else if (DynamicDowncast<CPreEndingDlg>(d)) {
            m_run.preEndingShown = true;
            m_run.dayAtEnd = GetGameProgress().GetDayCount();
            m_backend.MouseMove(512, 384);
            m_backend.MouseDown(0, 512, 384);
            m_backend.MouseUp(0, 512, 384);
            m_answered = nullptr; // its pages are clicked on at every wait
        } else if (DynamicDowncast<CSlideShowDlg>(d)) {
            // The map's slide shows (a change of season among them) play by themselves.
        } else if (auto* box = DynamicDowncast<CMessageDlg>(d)) {
            m_run.other.push_back(box->GetText() ? box->GetText() : "box");
            ClickControl(m_backend, *box, CMessageDlg::kFirstButtonId);
        } else if (!again) {
            m_run.other.push_back(d->GetRuntimeClass()->m_lpszClassName);
        }
    }

private:
    CHeadlessBackend& m_backend;
    CVornApp& m_app;
    EndingRun& m_run;
    const CVornDlg* m_answered = nullptr;
    int m_waits = 0;
    CWnd* m_title = nullptr;
    CForceTurnTask* m_endedTurn = nullptr;
};

// The demo scenario's new game with force 0 the player's and the three
// other forces marked, saved into the slot the player loads.
bool SaveOneTurnFromAWin()
{
    if (!NewGameFromScenario(0))
        return false;
    GetForceByIndex(0)->SetPlayerControlled(true);
    for (int i = 1; i < demodata::kDemoForceCount; ++i)
        GetForceByIndex(i)->SetForceMarked(true);
    const bool saved = FindWinningForce() == GetForceByIndex(0) && SaveGameToSlot(kSaveSlot, "ending");
    ClearWorld();
    return saved;
}

} // namespace

TEST(Ending, AWinningTurnPlaysTheEndChecksThePreEndingSceneAndTheEndingViewBackToTheMainMenu)
{
    CWatchedBackend backend;
    SetWindowBackend(&backend);
    CYieldingClock clock;
    CScopedClock scopedClock(&clock);
    EndingRun run;
    int exitCode = -1;
    {
        ScopedHome home;
        ScopedConfigHome config;
        DemoDataCopy demo;
        ASSERT_TRUE(demo.IsReady() && demo.RegisterAsDataFolder());
        CGameConfig& settings = StartQuietProgramRun();
        TurnViewAnchor = kNoTurnViewAnchor;
        settings.SetFlagDataBits(CPreEndingTask::kCompletedFlag, FALSE);
        InstallProgramServices();
        ASSERT_TRUE(SaveOneTurnFromAWin());

        CQuietScenes scenes;
        CRoadApp app(clock, kPassMilliseconds);
        ASSERT_TRUE(app.InitInstance());
        CEndingPlayer player(backend, app, run);
        clock.onSleep = [&] { player.Poll(); };
        backend.onPresent = [&] { player.NoteViews(); };
        for (int passes = 0; passes < kPassLimit && HookPumpMessages(&app.m_msgCur); ++passes) {
            app.OnIdle(0);
            player.Observe();
        }
        clock.onSleep = nullptr;
        backend.onPresent = nullptr;
        EXPECT_TRUE(GetGameConfig().GetFlagData() & CPreEndingTask::kCompletedFlag) << "the game counts as completed";
        exitCode = app.ExitInstance();
        EXPECT_GT(scenes.told, 0) << "the victory was narrated";
    }
    EndProgramRun();

    EXPECT_TRUE(run.loadClicked);
    EXPECT_EQ(run.turnsEnded, 1) << "one turn from the win";
    EXPECT_EQ(run.dayAtEnd - run.dayAtLoad, 10) << "the turn was played before the end checks found the win";
    EXPECT_TRUE(run.endingView);
    EXPECT_TRUE(run.preEndingShown);
    EXPECT_EQ(run.officeLists, CPreEndingDlg::kOfficeCount);
    EXPECT_TRUE(run.reignChosen);
    EXPECT_TRUE(run.logoShown) << "the maker's logo after the ending";
    EXPECT_EQ(run.titleClicks, 2) << "the title before the load and after the ending";
    EXPECT_TRUE(run.menuAfterEnding);
    EXPECT_TRUE(run.other.empty()) << run.other.front();
    EXPECT_EQ(exitCode, 0);
}
