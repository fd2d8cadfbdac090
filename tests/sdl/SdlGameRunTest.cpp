// The game itself on the SDL backend (run with SDL_VIDEODRIVER=dummy) over a
// copy of the demo data: from start-up into the first scenario's turn loop,
// then the window's close button, answered yes, ends it with exit code 0.
#include <gtest/gtest.h>

#include "game/app/VornApp.h"
#include "game/app/VornDoc.h"
#include "game/task/GameFlowTask.h"
#include "game/task/GameSceneStandIns.h"
#include "game/turn/TurnTask.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/win32/Clock.h"
#include "platform/win32/WindowApi.h"
#include "tests/sdl/DemoGameSetup.h"

namespace {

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
    CManualClock clock;
    CScopedClock scopedClock(&clock);
    DemoGameSetup setup;
    ASSERT_TRUE(setup.Prepare());
    // The shell's stand-in scenes, also after a run of the program has
    // installed the program's own.
    IGameScenes* programScenes = SetGameScenes(nullptr);

    CSdlBackend backend;
    SetWindowBackend(&backend);
    int code = -1;
    bool reached = false;
    {
        CSdlGameApp app(backend);
        testing::internal::CaptureStderr(); // the framework's box asks on standard error
        code = GameAppMain(app);
        testing::internal::GetCapturedStderr();
        reached = app.reachedTurnLoop;
        EXPECT_LT(app.idles, 500) << "the close ended the loop";
    }
    SetWindowBackend(nullptr);
    SetGameScenes(programScenes);
    EXPECT_TRUE(reached) << backend.LastError();
    EXPECT_EQ(code, 0);
    const std::string settings = TempDir::ReadText(setup.config.Dir().File("registry.ini"));
    EXPECT_NE(settings.find("FlagData="), std::string::npos) << "the settings are saved at exit";
}
