// The game itself on the SDL backend (run with SDL_VIDEODRIVER=dummy) over a
// copy of the demo data: from start-up into the first scenario's turn loop,
// then the window's close button, answered yes in the game's box, ends it
// with exit code 0.
#include <gtest/gtest.h>

#include "framework/draw/PictureArchive.h"
#include "framework/window/WndHook.h"
#include "game/app/VornApp.h"
#include "game/app/VornDoc.h"
#include "game/task/GameFlowTask.h"
#include "game/turn/TurnTask.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/win32/Clock.h"
#include "platform/win32/WindowApi.h"
#include "tests/sdl/DemoGameSetup.h"
#include "tests/support/NewGameStandIn.h"
#include "ui/dialog/MessageDlg.h"

namespace {

// The SDL backend with a player who answers the game's box yes.
class CAnsweringBackend : public CSdlBackend {
public:
    void PollEvents(std::vector<BackendEvent>& out) override
    {
        for (int i = ListVisibleWindows(); i-- > 0;)
            if (const EmuWindow* w = GetWindowSlot(i))
                if (auto* box = DynamicDowncast<CMessageDlg>(CWnd::FromHandle(w->hwnd)); box && box->IsInModalLoop()) {
                    box->EndModalLoop(IDYES);
                    boxAnswered = true;
                }
        CSdlBackend::PollEvents(out);
    }

    bool boxAnswered = false;
};

class CSdlGameApp : public CVornApp {
public:
    explicit CSdlGameApp(CSdlBackend& backend)
        : m_backend(backend)
    {
    }
    BOOL OnIdle(LONG count) override
    {
        ++idles;
        auto* doc = DynamicDowncast<CVornDoc>(GetGameDoc());
        CTask* scene = doc ? doc->GetRootTask()->GetChild() : nullptr;
        if (!reachedTurnLoop && dynamic_cast<CTurnTask*>(scene)) {
            reachedTurnLoop = true;
            m_backend.RequestClose();
        }
        if (idles > 500)
            PostQuitMessage(9);
        return CVornApp::OnIdle(count);
    }

    int idles = 0;
    bool reachedTurnLoop = false;

private:
    CSdlBackend& m_backend;
};

} // namespace

TEST(SdlGameRun, TheGameReachesTheTurnLoopAndClosesWithItsSettingsSaved)
{
    CYieldingClock clock;
    CScopedClock scopedClock(&clock);
    DemoGameSetup setup;
    ASSERT_TRUE(setup.Prepare());
    // The shell's stand-in scenes over a new game started without the
    // start-up screens and no main-view picture hooks, also after a run of
    // the program has installed the program's own (its hooks ask the shown
    // main view, which the stand-in scenes' movie view refuses).
    CNewGameStandInScenes newGame;
    IGameScenes* programScenes = SetGameScenes(&newGame);
    IMainViewPictures* programPictures = SetMainViewPictures(nullptr);

    CAnsweringBackend backend;
    SetWindowBackend(&backend);
    int code = -1;
    bool reached = false;
    {
        CSdlGameApp app(backend);
        testing::internal::CaptureStderr(); // a box the game cannot show asks there
        code = GameAppMain(app);
        testing::internal::GetCapturedStderr();
        reached = app.reachedTurnLoop;
        EXPECT_LT(app.idles, 500) << "the close ended the loop";
    }
    SetWindowBackend(nullptr);
    SetGameScenes(programScenes);
    SetMainViewPictures(programPictures);
    EXPECT_TRUE(reached) << backend.LastError();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(backend.boxAnswered) << "the close asked first";
    const std::string settings = TempDir::ReadText(setup.config.Dir().File("registry.ini"));
    EXPECT_NE(settings.find("FlagData="), std::string::npos) << "the settings are saved at exit";
}
