/*
 * Plays a trial stage or a tutorial from the title screen until the program ends, gathering
 * dialogs, slides, prompts and problems in one TrialRoadResult. RunTrialRoad prepares the backend,
 * clock, folders and random seeds, and Play then runs the idle loop. The driver is reached in two
 * ways: Observe after each idle pass, and PollScreens from the clock's sleep hook, because a modal
 * dialog keeps control inside its own loop. Slides are noted from the backend's present hook. A
 * problem is recorded as text in the result, not thrown.
 */
#include "tests/road/TrialRoad.h"

#include <filesystem>
#include <optional>
#include <typeinfo>

#include "app/vornvx/ProgramServices.h"
#include "commands/turn/PlayerTurnTask.h"
#include "framework/draw/FrameBuffer.h"
#include "framework/file/MissingDataFiles.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/WndHook.h"
#include "game/app/VornApp.h"
#include "game/app/VornDoc.h"
#include "game/display/DisplayDialogs.h"
#include "game/display/DisplayRequests.h"
#include "game/task/GameFlowTask.h"
#include "game/task/ModeTask.h"
#include "game/task/OpeningTask.h"
#include "map/anime/SlideShowDlg.h"
#include "map/panel/VornMainDlg.h"
#include "map/view/MainmapView.h"
#include "platform/dovaded/Dovaded.h"
#include "platform/win32/Clock.h"
#include "platform/win32/WindowApi.h"
#include "startup/StartupMainDlg.h"
#include "startup/TitleView.h"
#include "startup/TrialStoryDlg.h"
#include "startup/TutorialDlg.h"
#include "tests/road/ControlClick.h"
#include "tests/road/RoadApp.h"
#include "tests/road/RoadProgramRun.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/ScopedWorkingFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WatchedBackend.h"
#include "ui/message/MissingMessages.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/RuleDialogs.h"
#include "world/store/FileNames.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

namespace {

// Counts passes of the loop in Play; waits inside a modal loop are not counted.
constexpr int kPassLimit = 40000;
// Passes after which a screen or dialog still up is clicked again (another
// may have taken its place), and after which the end of the turn is late.
constexpr int kWaitsBeforeAgain = 500;
// Idle passes the game may take after the end-of-turn click before the click counts as failed.
constexpr int kClickPasses = 60;
constexpr int kFirstStageFile = 0;
constexpr DWORD kPassMilliseconds = 100;

std::string Text(LPCSTR text)
{
    // Building a std::string from a null pointer is undefined, so null becomes an empty text.
    return text ? text : "";
}

// Speech, narration, boxes and questions answered as a player who reads on
// and says yes, each written down.
class CAnsweringDialogs : public IDisplayDialogs, public CChainedRuleDialogs {
public:
    // Takes over as the display dialogs and joins the chain of rule dialogs; the destructor undoes
    // both in reverse order. The list is held by reference and must outlive this object.
    explicit CAnsweringDialogs(std::vector<std::string>& list)
        : m_list(list)
    {
        m_display = SetDisplayDialogs(this);
        Install();
    }
    ~CAnsweringDialogs() override
    {
        Withdraw();
        SetDisplayDialogs(m_display);
    }

    int RunNarration(LPCSTR text, int, int) override { return Note("narration " + Text(text), 0); }
    int RunStillNarration(int picture, int, LPCSTR text, int, int) override
    {
        return Note("still " + std::to_string(picture) + " " + Text(text), 0);
    }
    int RunOfficerMessage(CPersonData* officer, LPCSTR text, int, int, int) override
    {
        // A speech without a valid officer is written down as "speech of -1".
        const int number = IsGameObjectValid(officer) ? officer->GetIndex() : -1;
        return Note("speech of " + std::to_string(number) + " " + Text(text), 0);
    }
    int RunSpeechByName(LPCSTR speaker, int, LPCSTR text, int, int, LPCSTR) override
    {
        return Note("speech of " + Text(speaker) + " " + Text(text), 0);
    }
    int RunMessageBox(LPCSTR text, int kind, const LPCSTR*, int) override
    {
        // Kind 2 is answered with IDYES, every other kind with IDOK.
        return Note("box " + std::to_string(kind) + " " + Text(text), kind == 2 ? IDYES : IDOK);
    }
    int RunBlackBackMessage(LPCSTR text, int, BOOL) override { return Note("black back " + Text(text), 0); }
    bool AskYesNo(const DisplayText& question) override
    {
        // The question is logged by its number, not its wording, and the 1 handed through Note
        // makes the answer yes.
        return Note("question " + std::to_string(question.number) + ", yes", 1) != 0;
    }

private:
    int Note(const std::string& line, int answer)
    {
        m_list.push_back(line);
        return answer;
    }

    std::vector<std::string>& m_list;
    IDisplayDialogs* m_display = nullptr;
};

// Plays the player's part: the start-up screens at the waits of their
// modal loops, the turns after each idle pass.
class CTrialRoadDriver {
public:
    CTrialRoadDriver(const TrialRoadOptions& options, TrialRoadResult& result, CHeadlessBackend& backend,
        CVornApp& app)
        : m_options(options)
        , m_result(result)
        , m_backend(backend)
        , m_app(app)
    {
    }

    bool IsDone() const { return m_done; }

    // Answers the active modal dialog once and then leaves it time to react. Which button is
    // pressed depends on the dialog's class and on whether a player turn has been played yet.
    void PollScreens()
    {
        auto* d = DynamicDowncast<CVornDlg>(CWnd::FromHandle(::GetActiveWindow()));
        if (!d || !(d->GetModalFlags() & CDialog::kContinueModal)) {
            // Forgetting the last dialog lets the next modal one be answered at once, even if it
            // is the same object run again.
            m_answered = nullptr;
            return;
        }
        // After a click the next 499 polls of the same dialog return here and the 500th clicks
        // again. The repeat also covers a new dialog created at the address of the old one.
        if (d == m_answered && ++m_waits < kWaitsBeforeAgain)
            return;
        m_answered = d;
        m_waits = 0;
        const bool trial = m_options.entry == TrialRoadOptions::Entry::TrialStage;
        if (DynamicDowncast<CStartupMainDlg>(d)) {
            // The main menu is met twice; a counted player turn tells the return from the first
            // visit.
            if (m_result.playerTurns > 0) {
                m_result.backAtMainMenu = true;
                Answer(*d, "main menu, quit", CStartupMainDlg::kQuitButton);
            } else {
                Answer(*d, trial ? "main menu, trial stories" : "main menu, tutorial",
                    CStartupMainDlg::kFirstButton + (trial ? 3 : 2));
            }
        } else if (auto* chapters = DynamicDowncast<CSelectTrialStoryDlg>(d)) {
            // Rows are searched by chapter number, not taken by position: if row 2 holds chapter
            // 0, the button kFirstRowButton + 2 is clicked.
            for (int row = 0; row < CSelectTrialStoryDlg::kRowCount; ++row)
                if (chapters->GetRowChapter(row) == 0) {
                    Answer(*d, "chapters, the first", CSelectTrialStoryDlg::kFirstRowButton + row);
                    return;
                }
            m_result.problems.push_back("the chapter screen offers no first chapter");
            m_done = true;
        } else if (DynamicDowncast<CSelectTrialStoryStageDlg>(d)) {
            Answer(*d, "stages, the first", CSelectTrialStoryStageDlg::kFirstStoryButton);
        } else if (DynamicDowncast<CTutorialDlg>(d)) {
            // A finished tutorial comes back to its screen.
            if (m_result.playerTurns > 0)
                Answer(*d, "tutorials, back", CTutorialDlg::kBackButton);
            else
                Answer(*d, "tutorials, the first", CTutorialDlg::kFirstButton);
        } else if (!DynamicDowncast<CSlideShowDlg>(d)) {
            m_result.problems.push_back(std::string("a dialog the script does not answer: ") + typeid(*d).name());
            m_done = true;
        }
    }

    // Looks at the game after an idle pass: clicks the title once, and ends each player turn as
    // soon as the game waits for the player. It acts only on the change into waiting, so one turn
    // is counted and clicked once.
    void Observe()
    {
        auto* doc = DynamicDowncast<CVornDoc>(m_app.GetGameDoc());
        if (!doc)
            return;
        if (!m_titleClicked && DynamicDowncast<CTitleView>(doc->FindView(CGameDoc::kMainViewId))) {
            m_titleClicked = true;
            m_result.dialogs.push_back("title, clicked");
            Click(512, 384);
        }
        auto* view = DynamicDowncast<CMainmapView>(doc->FindView(CGameDoc::kMainViewId));
        auto* panel = view ? dynamic_cast<CVornMainDlg*>(view->GetMainPanelDialog()) : nullptr;
        auto* turn = dynamic_cast<CPlayerTurnTask*>(doc->GetRootTask()->FindLeaf());
        // All of these must hold: the map's main panel is there, the deepest running task is a
        // player turn in its waiting state, and the force on turn is valid and the player's.
        const bool waiting = panel && turn && turn->GetState() == CPlayerTurnTask::kStateWaiting
            && IsGameObjectValid(turn->GetForce()) && turn->GetForce()->IsPlayerCorps();
        if (!waiting) {
            // Leaving the waiting state arms the next turn; without this a second turn would be
            // taken for the first still going on.
            m_waiting = false;
            return;
        }
        if (m_waiting) {
            // Passes 1 to 60 after the click are allowed; the 61st still waiting reports the
            // problem and stops the run.
            if (++m_passesSinceClick > kClickPasses) {
                m_result.problems.push_back("the end-of-turn click did not end the turn");
                m_done = true;
            }
            return;
        }
        m_waiting = true;
        m_passesSinceClick = 0;
        const int turnNumber = ++m_result.playerTurns;
        // With a limit of 3 the fourth wait ends the run, so playerTurns is then 4 while modes and
        // prompts hold 3 entries each.
        if (turnNumber > m_options.turnLimit) {
            m_result.problems.push_back("the game was not over after " + std::to_string(m_options.turnLimit) + " turns");
            m_done = true;
            return;
        }
        m_result.modes.push_back(GetCurrentGameMode());
        m_result.prompts.push_back(Text(panel->GetPromptText()));
        // Called before the end-of-turn click, so the caller sees the game while the player could
        // still act.
        if (m_options.atPlayerWait)
            m_options.atPlayerWait(turnNumber);
        CVisualObject* button = panel->GetControlObject(CVornMainDlg::kEndTurnButton);
        if (!button) {
            m_result.problems.push_back("the panel has no end-of-turn button");
            m_done = true;
            return;
        }
        RECT rect;
        button->GetRect(&rect);
        // The click goes to the middle of the button: edges at 900 and 960 give x = 930.
        Click(static_cast<int>((rect.left + rect.right) / 2), static_cast<int>((rect.top + rect.bottom) / 2));
    }

private:
    void Answer(CVornDlg& d, const std::string& line, int id)
    {
        // Logged before the click, so the line stands ahead of whatever the click brings about.
        m_result.dialogs.push_back(line);
        ClickControl(m_backend, d, id);
    }
    void Click(int x, int y)
    {
        m_backend.MouseMove(x, y);
        m_backend.MouseDown(0, x, y);
        m_backend.MouseUp(0, x, y);
    }

    const TrialRoadOptions& m_options;
    TrialRoadResult& m_result;
    CHeadlessBackend& m_backend;
    CVornApp& m_app;
    bool m_done = false;
    bool m_titleClicked = false;
    bool m_waiting = false;
    int m_passesSinceClick = 0;
    // Only compared with the active dialog and never dereferenced, as the dialog may be gone by
    // the next poll.
    const CVornDlg* m_answered = nullptr;
    int m_waits = 0;
};

// Each slide show as the screen presents it, slide by slide.
void NoteSlide(TrialRoadResult& result, const CSlideShowDlg*& shown, int& index)
{
    // Runs at every present, so the same slide is seen many times; shown and index live in Play
    // and carry the state from call to call.
    auto* show = DynamicDowncast<CSlideShowDlg>(CWnd::FromHandle(::GetActiveWindow()));
    if (!show) {
        shown = nullptr;
        return;
    }
    if (show != shown) {
        shown = show;
        // With -1 the first slide, index 0, counts as a change and is recorded.
        index = -1;
        result.slideShows.emplace_back();
    }
    if (show->GetIndex() == index)
        return;
    index = show->GetIndex();
    TrialRoadSlide slide;
    slide.picture = GetSlideOf(show->GetList(), index).picture;
    CFrameBuffer* sheets = GetFrameBuffer();
    const CFrmBufElement* sheet = sheets ? sheets->GetPictureElement(static_cast<PictureId>(slide.picture)) : nullptr;
    // Without a loaded sheet the slide is still recorded, with its pixels field left as
    // constructed.
    if (sheet)
        slide.pixels = PicturePixelsDigest(sheet->m_surface);
    result.slideShows.back().push_back(slide);
}

// Starts the application, connects the hooks and runs passes until the driver is done, the message
// pump ends or the limit is reached.
void Play(const TrialRoadOptions& options, TrialRoadResult& result, CWatchedBackend& backend, CYieldingClock& clock)
{
    CRoadApp app(clock, kPassMilliseconds);
    if (!app.InitInstance()) {
        result.problems.push_back("the application did not start");
        return;
    }
    result.started = true;
    CAnsweringDialogs dialogs(result.dialogs);
    CTrialRoadDriver driver(options, result, backend, app);
    const CSlideShowDlg* shown = nullptr;
    int slide = -1;
    // Both hooks capture locals of this function by reference, so they must be cleared before it
    // returns.
    backend.onPresent = [&] { NoteSlide(result, shown, slide); };
    clock.onSleep = [&] { driver.PollScreens(); };
    int passes = 0;
    while (!driver.IsDone() && passes < kPassLimit) {
        // A false return from the pump is the regular end of the program and the one place where
        // ended is set.
        if (!HookPumpMessages(&app.m_msgCur)) {
            result.ended = true;
            break;
        }
        app.OnIdle(0);
        ++passes;
        driver.Observe();
    }
    if (passes >= kPassLimit)
        result.problems.push_back("the run did not end within its passes");
    // Cleared before ExitInstance, so nothing presented or slept through during shutdown is
    // recorded or clicked.
    backend.onPresent = nullptr;
    clock.onSleep = nullptr;
    app.ExitInstance();
}

} // namespace

// Condenses a picture into one number, so that slides can be compared without keeping their
// pixels. It is an FNV-1a hash over the rows at their full stride, any padding bytes included. A
// surface without pixels gives 0.
unsigned PicturePixelsDigest(const CPictureSurface& surface)
{
    if (!surface.m_pixels)
        return 0;
    unsigned digest = 2166136261u;
    const size_t size = static_cast<size_t>(surface.m_stride) * static_cast<size_t>(surface.m_height);
    for (size_t i = 0; i < size; ++i)
        digest = (digest ^ surface.m_pixels[i]) * 16777619u;
    // Mixing in the size separates pictures with equal bytes but different shapes: 640 by 480 adds
    // 640 * 65536 + 480 = 41943520.
    return digest ^ static_cast<unsigned>(surface.m_width << 16 | surface.m_height);
}

TrialRoadResult RunTrialRoad(const TrialRoadOptions& options)
{
    TrialRoadResult result;
    // Made first: when no folder can be made, nothing global is installed yet.
    TempDir runFolder;
    // The backend and clock are declared outside the inner block, so they are still alive when
    // EndProgramRun is called.
    CWatchedBackend backend;
    SetWindowBackend(&backend);
    CYieldingClock clock;
    CScopedClock scopedClock(&clock);
    {
        ScopedHome home;
        ScopedConfigHome config;
        DemoDataCopy demo;
        // The game opens its stage files by bare name, in the folder it
        // runs in.
        const std::string stageFile = StoryFileName(kFirstStageFile);
        // With an error code the copy reports a file system failure here instead of throwing, and
        // the run ends as a recorded problem.
        std::error_code error;
        std::filesystem::copy_file(
            DemoDataCopy::ProgramSourceFolder() + "/" + stageFile, runFolder.File(stageFile), error);
        // Optional because the folder is entered only after a successful copy; it is left again
        // before runFolder, declared earlier, is destroyed.
        std::optional<ScopedWorkingFolder> folder;
        if (!error)
            folder.emplace(runFolder.Path());
        // The order matters: error is tested before folder is dereferenced, since folder is empty
        // when the copy failed.
        if (!demo.IsReady() || !demo.RegisterAsDataFolder() || error || !folder->Entered()) {
            result.problems.push_back("the demo data or the stage file could not be put in place");
        } else {
            CGameConfig& settings = StartQuietProgramRun();
            // The theme was seen: the run starts at the title.
            settings.SetFlagDataBits(COpeningTask::kThemeSeenFlag, TRUE);
            InstallProgramServices();
            // Fixed seeds make both random sequences start the same in each run.
            game_srand(1);
            disp_srand(1);
            // Both collectors must exist before Play so that they cover the whole run; their
            // findings are moved into the result afterwards.
            CMissingDataFiles missingFiles;
            CMissingMessages missingMessages;
            Play(options, result, backend, clock);
            CollectMissing(missingFiles, missingMessages, result.missingFiles, result.missingMessages);
        }
    }
    // Reached on the failure path too, after the scoped folders of the block above have been
    // released.
    EndProgramRun();
    return result;
}
