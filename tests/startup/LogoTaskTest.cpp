// The closing scene: the maker's logo over the blank screen for two seconds,
// on its own and when the player closes the game.
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "game/app/VornDoc.h"
#include "tests/support/NewGameStandIn.h"
#include "startup/LogoTask.h"
#include "startup/RudaLogoView.h"
#include "tests/game/AppShellFixture.h"
#include "tests/ui/CommonDialogFixture.h"

namespace {

// The manual clock on which a yield (a sleep of no length) takes a
// millisecond, so that the view switch's fades come to their end.
class CYieldingClock : public CManualClock {
public:
    void SleepMilliseconds(DWORD ms) override { CManualClock::SleepMilliseconds(ms ? ms : 1); }
};

// The scenes with the logo task as the close path's logo, over a new game
// started without the start-up screens.
class CLogoScenes : public CNewGameStandInScenes {
public:
    CLogoScenes() { m_previous = SetGameScenes(this); }
    ~CLogoScenes() override { SetGameScenes(m_previous); }
    CTask* CreateLogoTask(CTask* parent) override { return new CLogoTask(parent); }

private:
    IGameScenes* m_previous = nullptr;
};

class LogoTaskTest : public AppShellTest {
protected:
    // The shown view's sheets and archive come with every view switch, as
    // the program installs them.
    static void InstallViewPictures() { InstallMainViewPictures(); }
    void TearDown() override
    {
        SetMainViewPictures(nullptr);
        AppShellTest::TearDown();
    }

    // The view shown under the main view id, when it is the logo's.
    static CRudaLogoView* ShownLogoView(CVornApp& app)
    {
        CGameDoc* doc = app.GetGameDoc();
        return doc ? DynamicDowncast<CRudaLogoView>(doc->FindView(CGameDoc::kMainViewId)) : nullptr;
    }
};

} // namespace

TEST_F(LogoTaskTest, TheFirstStepShowsTheLogoAndTheTaskEndsNoEarlierThanTwoSecondsLater)
{
    CTracedApp app;
    ASSERT_TRUE(app.InitInstance());
    InstallViewPictures();
    CYieldingClock clock;
    CScopedClock scoped(&clock);
    clock.m_now = 0xFFFFF000u; // the stopwatch reads across the tick counter's wrap

    auto logo = std::make_unique<CLogoTask>(nullptr);
    EXPECT_EQ(logo->GetState(), CLogoTask::kStateShow);
    ASSERT_EQ(logo->RunStep(), 1);
    EXPECT_EQ(logo->GetState(), CLogoTask::kStateShown);
    CRudaLogoView* view = ShownLogoView(app);
    ASSERT_NE(view, nullptr) << "the first step switched to the logo view";
    ASSERT_EQ(view->GetObjectList()->GetCount(), 1);
    auto* shown = static_cast<CVisualObject*>(view->GetObjectList()->GetHead());
    EXPECT_EQ(shown->GetSprite(), &view->GetLogo());
    EXPECT_EQ(view->GetLogo().m_pictureId, static_cast<PictureId>(CRudaLogoView::kLogoSheet));
    EXPECT_EQ(shown->m_x, 0);
    EXPECT_EQ(shown->m_y, 0);

    // Each step tests the time as it begins: the wait ends exactly at the
    // first step that finds two seconds gone.
    const DWORD start = logo->GetStartTick();
    int steps = 1;
    while (logo->GetState() == CLogoTask::kStateShown && steps < 1000) {
        const DWORD elapsed = GetTickCount() - start;
        logo->RunStep();
        ++steps;
        if (logo->GetState() == CLogoTask::kStateShown)
            EXPECT_LT(elapsed, CLogoTask::kShowMilliseconds);
        else
            EXPECT_GE(elapsed, CLogoTask::kShowMilliseconds);
    }
    EXPECT_EQ(logo->GetState(), CLogoTask::kStateTimeUp);
    EXPECT_LT(GetTickCount() - start, CLogoTask::kShowMilliseconds + CVornView::kFrameInterval) << "it rested, no more";
    EXPECT_GT(steps, 2) << "it rested in steps, not in one sleep";
    logo->RunSteps();
    EXPECT_EQ(logo->GetState(), 2) << "then it hands back to its (absent) parent";
    logo.reset();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(LogoTaskTest, ConstructionStopsEveryEffectAndFadesTheMusicOut)
{
    RecordingDialogSound sound;
    CLogoTask logo(nullptr);
    EXPECT_EQ(sound.log, (std::vector<std::string> {"StopEffects", "StopMusic 30 0"}));
}

TEST_F(LogoTaskTest, WithoutTheGamesFrameTheTaskStillWaitsItsTwoSeconds)
{
    CYieldingClock clock;
    CScopedClock scoped(&clock);
    auto logo = std::make_unique<CLogoTask>(nullptr);
    logo->RunSteps();
    EXPECT_EQ(logo->GetState(), 2);
    EXPECT_GE(GetTickCount() - logo->GetStartTick(), CLogoTask::kShowMilliseconds);
}

TEST_F(LogoTaskTest, ClosingTheGameAnsweredYesShowsTheLogoForTwoSecondsThenEnds)
{
    CRecordingDialogs dialogs;
    dialogs.boxAnswer = IDYES;
    CLogoScenes scenes;
    CTracedApp app;
    ASSERT_TRUE(app.InitInstance());
    LoadDemoCommonPictures();
    InstallViewPictures();
    bool logoSeen = false;
    DWORD logoShownAt = 0;
    m_backend.onPresent = [&] {
        if (!logoSeen && ShownLogoView(app)) {
            logoSeen = true;
            logoShownAt = GetTickCount();
        }
    };
    m_backend.Close();
    int passes = 0;
    while (passes < 5 && Pass(app))
        ++passes;
    const DWORD closedAt = GetTickCount();
    m_backend.onPresent = nullptr;
    EXPECT_LT(passes, 5) << "the quit message came";
    EXPECT_EQ(dialogs.calls.size(), 1u) << "asked once";
    ASSERT_TRUE(logoSeen) << "the logo view reached the screen";
    EXPECT_GE(closedAt - logoShownAt, CLogoTask::kShowMilliseconds);
    EXPECT_EQ(app.ExitInstance(), 0);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "no message posted to a window is left behind";
#endif
}
