// The game program's own run (the function main() calls) on the SDL backend
// (SDL_VIDEODRIVER=dummy) over a copy of the demo data, played the way a
// player plays it: real SDL mouse events pushed into SDL's queue. The run
// opens with the opening's movies, the maker's logo first, which reach the
// window before the title; then clicks on
// the title and through the start-up screens start a new game of the demo's
// scenario with its force 0 as the player's; then three
// clicks on the main panel's end-turn button each end a waiting turn of the
// player; then the window's close button, and a click on the yes of the
// confirmation box, show the maker's logo for two seconds and end the
// program with exit code 0 and nothing leaked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/vornvx/GameProgram.h"
#include "framework/window/WndHook.h"
#include "game/app/GameAccessors.h"
#include "game/app/VornApp.h"
#include "game/app/VornDoc.h"
#include "game/task/GameFlowTask.h"
#include "game/task/OpeningTask.h"
#include "game/turn/ForceTurnTask.h"
#include "map/panel/VornMainDlg.h"
#include "platform/reroviro/Reroviro.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/win32/Clock.h"
#include "platform/win32/WindowApi.h"
#include "panels/list/ListKinds.h"
#include "startup/ForceMenuDlg.h"
#include "startup/RudaLogoView.h"
#include "startup/SelectScenarioDlg.h"
#include "startup/StartupMainDlg.h"
#include "startup/StartupSettingsDlg.h"
#include "startup/TitleView.h"
#include "tests/sdl/DemoGameSetup.h"
#include "ui/dialog/MessageDlg.h"
#include "ui/dialog/NarrationDlg.h"
#include "ui/message/MessageText.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kTurnsToPlay = 3;
// The player watches a waiting turn or a box this long before he clicks:
// long enough to see that the turn does not end by itself. The program runs
// on the real clock, as its fades and frames pace themselves by it.
constexpr DWORD kWatchMilliseconds = 400;
// A run still going after this long has hung (a loaded machine plays the
// three turns of a sanitized build in about three minutes).
constexpr DWORD kRunLimitMilliseconds = 600000;

template <class Window> Window* ShownWindowOf()
{
    for (int i = ListVisibleWindows(); i-- > 0;)
        if (const EmuWindow* w = GetWindowSlot(i))
            if (auto* window = DynamicDowncast<Window>(CWnd::FromHandle(w->hwnd)))
                return window;
    return nullptr;
}

// The deepest task of the game flow: the one that steps.
CTask* RunningLeaf()
{
    CVornApp* app = GetGameApp();
    auto* doc = app ? DynamicDowncast<CVornDoc>(app->GetGameDoc()) : nullptr;
    return doc && doc->GetRootTask() ? doc->GetRootTask()->FindLeaf() : nullptr;
}

// The centre of a control of a dialog in the real window's client area,
// which the window shows at its own size.
bool ControlCentre(CDialog& dialog, int id, POINT& centre)
{
    CVisualObject* object = dialog.GetControlObject(id);
    RECT window {};
    if (!object || !GetWindowRectInRealClient(dialog.m_hWnd, &window))
        return false;
    RECT r {};
    object->GetRect(&r);
    centre = {window.left + (r.left + r.right) / 2, window.top + (r.top + r.bottom) / 2};
    return true;
}

// The SDL backend with a player at the mouse: before each look at SDL's
// queue the player looks at the screen and pushes what he does into it.
class CPlayerAtTheWindow : public CSdlBackend {
public:
    void PollEvents(std::vector<BackendEvent>& out) override
    {
        const DWORD now = GetTickCount();
        if (!m_started)
            m_start = now;
        m_started = true;
        if (now - m_start > kRunLimitMilliseconds) {
            if (!timedOut)
                PostQuitMessage(9);
            timedOut = true;
        } else {
            Play(now);
        }
        CSdlBackend::PollEvents(out);
    }
    void Present(const WORD* pixels, int width, int height, int pitch) override
    {
        CSdlBackend::Present(pixels, width, height, pitch);
        NoteOpeningMovie();
        NoteLogo();
    }
    void PresentRect(const WORD* pixels, int width, int height, int pitch, const RECT& rect) override
    {
        CSdlBackend::PresentRect(pixels, width, height, pitch, rect);
        NoteLogo();
    }

    bool timedOut = false;
    // The opening's movies whose pictures reached the window, in order, and
    // whether each did before any start-up screen was answered.
    std::vector<std::string> openingMovies;
    bool openingBeforeStartup = true;
    // The start-up screens as they were answered, in order.
    std::vector<std::string> startupScreens;
    // The day count of each waiting turn of the player, in order.
    std::vector<int> playerTurnDays;
    // The panel's date ("year month period") when each of those turns was left.
    std::vector<std::string> panelDates;
    int endTurnClicks = 0;
    // Turns of the player that ended without the button.
    int turnsEndedUnclicked = 0;
    bool closePushed = false;
    std::string confirmation;
    // The question that follows each click on the button, answered yes.
    int endTurnQuestions = 0;
    std::vector<std::string> otherBoxes;
    // When a frame of the maker's logo first reached the window.
    bool logoShown = false;
    DWORD logoShownAt = 0;

private:
    void NoteOpeningMovie()
    {
        auto* opening = dynamic_cast<COpeningTask*>(RunningLeaf());
        if (!opening || !MPEGMovieIsPlaying())
            return;
        // The task moves on to its next movie once the one playing has ended.
        const int state = opening->GetState();
        const char* movie = state == COpeningTask::kStateLogoMovie ? "logo"
            : state == COpeningTask::kStateThemeMovie              ? "theme"
            : state == COpeningTask::kStateOpeningMovie            ? "opening"
                                                                   : "other";
        if (openingMovies.empty() || openingMovies.back() != movie) {
            openingMovies.push_back(movie);
            openingBeforeStartup = openingBeforeStartup && startupScreens.empty();
        }
    }

    void NoteLogo()
    {
        CVornApp* app = GetGameApp();
        CGameDoc* doc = app ? app->GetGameDoc() : nullptr;
        if (!logoShown && doc && DynamicDowncast<CRudaLogoView>(doc->FindView(CGameDoc::kMainViewId))) {
            logoShown = true;
            logoShownAt = GetTickCount();
        }
    }

    void Play(DWORD now)
    {
        if (auto* box = ShownWindowOf<CMessageDlg>(); box && box->IsInModalLoop()) {
            AnswerBox(*box, now);
            return;
        }
        m_box = nullptr;
        if (PlayStartup(now))
            return;
        // The turn's narration ends on its own before the turn waits.
        if (ShownWindowOf<CNarrationDlg>())
            return;
        CForceTurnTask* turn = WaitingPlayerTurn();
        auto* panel = ShownWindowOf<CVornMainDlg>();
        if (!turn || !panel)
            return;
        const int day = GetGameProgress().GetDayCount();
        if (playerTurnDays.empty() || playerTurnDays.back() != day) {
            if (!playerTurnDays.empty() && !m_clicked)
                ++turnsEndedUnclicked;
            playerTurnDays.push_back(day);
            m_waitingSince = now;
            m_clicked = false;
        }
        if (now - m_waitingSince < kWatchMilliseconds || m_clicked || closePushed || panel->IsBusy())
            return;
        panelDates.push_back(PanelDate(*panel));
        if (endTurnClicks < kTurnsToPlay) {
            POINT at {};
            if (!panel->IsControlEnabled(CVornMainDlg::kEndTurnButton)
                || !ControlCentre(*panel, CVornMainDlg::kEndTurnButton, at))
                return;
            Click(at);
            m_clicked = true;
            ++endTurnClicks;
            return;
        }
        // The window's close button.
        SDL_Event e {};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = SDL_GetWindowID(Window());
        SDL_PushEvent(&e);
        closePushed = true;
    }

    // The title and the start-up screens, each answered once it has been
    // watched a while (and again when it stays up long after); true while
    // one of them is up.
    bool PlayStartup(DWORD now)
    {
        CVornApp* app = GetGameApp();
        CGameDoc* doc = app ? app->GetGameDoc() : nullptr;
        CWnd* title = doc ? DynamicDowncast<CTitleView>(doc->FindView(CGameDoc::kMainViewId)) : nullptr;
        CVornDlg* screen = nullptr;
        int id = 0;
        std::string name;
        if (auto* list = ShownWindowOf<CVornListDlg>(); list && list->GetPage(0) == &kForcePageSelect1) {
            screen = list;
            id = CVornListDlg::kOkButton;
            name = "force list";
            m_forcesChosen = true;
        } else if (auto* menu = ShownWindowOf<CStartupMainDlg>()) {
            screen = menu;
            id = CStartupMainDlg::kFirstButton;
            name = "main menu";
        } else if (auto* scenario = ShownWindowOf<CSelectScenarioDlg>()) {
            screen = scenario;
            id = CSelectScenarioDlg::kFirstButton;
            name = "scenario";
        } else if (auto* forces = ShownWindowOf<CForceMenuDlg>()) {
            screen = forces;
            id = m_forcesChosen ? CForceMenuDlg::kDecide : CForceMenuDlg::kChooseForces;
            name = "force menu";
        } else if (auto* env = ShownWindowOf<CStartupEnvDlg>()) {
            screen = env;
            id = CStartupEnvDlg::kDecide;
            name = "environment";
        } else if (auto* expert = ShownWindowOf<CSetExpertDlg>()) {
            screen = expert;
            id = CSetExpertDlg::kDecide;
            name = "expert settings";
        } else if (auto* confirm = ShownWindowOf<CStartupAllOKDlg>()) {
            screen = confirm;
            id = CStartupAllOKDlg::kDecide;
            name = "confirmation";
        }
        CWnd* shown = screen ? static_cast<CWnd*>(screen) : title;
        if (!shown) {
            m_screen = nullptr;
            return false;
        }
        if (shown != m_screen || id != m_screenId) {
            m_screen = shown;
            m_screenId = id;
            m_screenSince = now;
            m_screenAnswered = false;
        }
        const DWORD watched = now - m_screenSince;
        if (watched < kWatchMilliseconds || (m_screenAnswered && watched < kAnswerAgainMilliseconds))
            return true;
        POINT at {};
        RECT rect {};
        if (screen) {
            if (!screen->IsInModalLoop() || !ControlCentre(*screen, id, at))
                return true;
        } else if (GetWindowRectInRealClient(title->m_hWnd, &rect)) {
            at = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
            name = "title";
        } else {
            return true;
        }
        startupScreens.push_back(name);
        Click(at);
        m_screenAnswered = true;
        m_screenSince = now;
        return true;
    }

    // The turn task of a force of the player that is the running leaf.
    static CForceTurnTask* WaitingPlayerTurn()
    {
        auto* turn = dynamic_cast<CForceTurnTask*>(RunningLeaf());
        return turn && turn->GetForce() && turn->GetForce()->IsPlayerCorps() ? turn : nullptr;
    }

    static std::string PanelDate(CVornMainDlg& panel)
    {
        return std::string(static_cast<LPCSTR>(panel.GetShownText(CVornMainDlg::kYearLabel))) + " "
            + static_cast<LPCSTR>(panel.GetShownText(CVornMainDlg::kMonthLabel)) + " "
            + static_cast<LPCSTR>(panel.GetShownText(CVornMainDlg::kPeriodLabel));
    }

    // The close confirmation is answered yes; any other box with its first button.
    void AnswerBox(CMessageDlg& box, DWORD now)
    {
        if (m_box != &box) {
            m_box = &box;
            m_boxSince = now;
            m_boxAnswered = false;
        }
        if (m_boxAnswered || now - m_boxSince < kWatchMilliseconds)
            return;
        const std::string text = box.GetText() ? box.GetText() : "";
        const bool quitting = closePushed
            && (text == GetMessageText(CVornDoc::kQuitMessage)
                || text == GetMessageText(CVornDoc::kQuitWithChangesMessage));
        int button = 0;
        const bool endingTurn = !closePushed && m_clicked && box.GetType() == CVornApp::kBoxYesNo;
        if (quitting || endingTurn) {
            const CMessageDlg::BoxType& type = CMessageDlg::kTypes[box.GetType()];
            while (button < type.buttonCount && type.results[button] != IDYES)
                ++button;
            if (quitting)
                confirmation = text;
            else
                ++endTurnQuestions;
        } else {
            otherBoxes.push_back(text);
        }
        POINT at {};
        if (ControlCentre(box, CMessageDlg::kFirstButtonId + button, at)) {
            Click(at);
            m_boxAnswered = true;
        }
    }

    // A left click as SDL reports it: the pointer moves there, the button
    // goes down and comes up.
    void Click(POINT at)
    {
        const Uint32 window = SDL_GetWindowID(Window());
        SDL_Event move {};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = window;
        move.motion.x = at.x;
        move.motion.y = at.y;
        SDL_PushEvent(&move);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e {};
            e.type = type;
            e.button.windowID = window;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = at.x;
            e.button.y = at.y;
            SDL_PushEvent(&e);
        }
    }

    static constexpr DWORD kAnswerAgainMilliseconds = 3000;
    bool m_started = false;
    DWORD m_start = 0;
    CWnd* m_screen = nullptr;
    int m_screenId = 0;
    DWORD m_screenSince = 0;
    bool m_screenAnswered = false;
    bool m_forcesChosen = false;
    DWORD m_waitingSince = 0;
    bool m_clicked = false;
    CMessageDlg* m_box = nullptr;
    DWORD m_boxSince = 0;
    bool m_boxAnswered = false;
};

} // namespace

TEST(SdlGamePlay, FromTheOpeningLogoThreeEndTurnClicksPlayThreeTurnsAndTheCloseButtonAnsweredYesShowsTheLogoAndEnds)
{
    DemoGameSetup setup;
    ASSERT_TRUE(setup.Prepare());
    // The opening plays as a player's first start shows it. The player has
    // chosen the fast message speed: the officers' speech on the map waits
    // half as long before it goes on by itself.
    GetGameConfig().SetPlayMovie(1);
    GetGameConfig().SetMessageSpeed(0);

    CPlayerAtTheWindow player;
    const int code = RunGameProgram(player);
    const DWORD endedAt = GetTickCount();

    EXPECT_EQ(code, 0);
    EXPECT_FALSE(player.timedOut);
    const std::vector<std::string> movies {"logo", "theme", "opening"};
    EXPECT_EQ(player.openingMovies, movies) << "the run starts at the maker's logo";
    EXPECT_TRUE(player.openingBeforeStartup);
    const std::vector<std::string> screens {"title", "main menu", "scenario", "force menu", "force list", "force menu",
        "environment", "expert settings", "confirmation"};
    EXPECT_EQ(player.startupScreens, screens);
    EXPECT_EQ(player.endTurnClicks, kTurnsToPlay);
    EXPECT_EQ(player.endTurnQuestions, kTurnsToPlay) << "each click asks whether to end the turn";
    EXPECT_EQ(player.turnsEndedUnclicked, 0) << "the player's turn waits for the button";
    ASSERT_EQ(player.playerTurnDays.size(), static_cast<size_t>(kTurnsToPlay + 1));
    for (size_t i = 1; i < player.playerTurnDays.size(); ++i)
        EXPECT_EQ(player.playerTurnDays[i] - player.playerTurnDays[i - 1], 10) << "a turn covers ten days";
    ASSERT_EQ(player.panelDates.size(), static_cast<size_t>(kTurnsToPlay + 1));
    for (size_t i = 1; i < player.panelDates.size(); ++i)
        EXPECT_NE(player.panelDates[i], player.panelDates[i - 1]) << "the panel shows each turn's date";
    EXPECT_TRUE(player.closePushed);
    EXPECT_FALSE(player.confirmation.empty()) << "the close button asks first";
    EXPECT_TRUE(player.logoShown) << "the maker's logo reached the window";
    EXPECT_GE(endedAt - player.logoShownAt, 2000u) << "and stayed two seconds";
    EXPECT_TRUE(player.otherBoxes.empty()) << player.otherBoxes.front();
    EXPECT_TRUE(player.LastError().empty()) << player.LastError();
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "nothing is leaked";
#endif
}
