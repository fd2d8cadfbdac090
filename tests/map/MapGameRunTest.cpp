// The game on the headless backend with the main map view as the program
// installs it: the turn loop switches to the map, and the execution phase's
// records play through the view's tick until the next turn.
#include "tests/game/AppShellFixture.h"

#include "game/app/VornDoc.h"
#include "game/turn/GameCommands.h"
#include "game/turn/TurnTask.h"
#include "map/view/MainmapDisplay.h"
#include "map/view/MainmapView.h"
#include "tests/support/NewGameStandIn.h"
#include "tests/support/WaitingPlayerTurn.h"
#include "ui/dialog/VornView.h"
#include "ui/motion/MotionVO.h"
#include "world/records/GameProgress.h"

namespace {

// The scenes the program installs, with the map's view class, over a new
// game started without the start-up screens.
class CMapScenes : public CNewGameStandInScenes {
public:
    const CRuntimeClass* GetMainmapViewClass() override { return RUNTIME_CLASS(CMainmapView); }
    void ResetAnimeArena() override { ::ResetAnimeArena(); }
};

class MapGameRunTest : public AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        m_previousScenes = SetGameScenes(&m_scenes);
        InstallMainViewPictures();
        InstallMainmapDisplay();
    }
    void TearDown() override
    {
        WithdrawMainmapDisplay();
        SetMainViewPictures(nullptr);
        SetGameScenes(m_previousScenes);
        AppShellTest::TearDown();
    }

    CMapScenes m_scenes;
    IGameScenes* m_previousScenes = nullptr;
    ScopedWaitingPlayerTurns m_waitingTurns;
};

TEST_F(MapGameRunTest, TheTurnLoopShowsTheMainMapAndItsTickPlaysTheExecutionPhase)
{
    CTracedApp app;
    ASSERT_TRUE(app.InitInstance());
    CVornDoc* doc = DynamicDowncast<CVornDoc>(app.GetGameDoc());
    ASSERT_NE(doc, nullptr);
    CMainmapView* view = nullptr;
    for (int i = 0; i < 200 && !view; ++i) {
        ASSERT_TRUE(Pass(app));
        view = DynamicDowncast<CMainmapView>(doc->FindView(CGameDoc::kMainViewId));
    }
    ASSERT_NE(view, nullptr) << "the turn loop switched to the main map view";
    EXPECT_EQ(GetMainMapView(), static_cast<IMainMapView*>(view)) << "entered, the view answers the sound";
    EXPECT_NE(view->GetLastCenter().x, -1) << "play began centred on a start square";

    // Through a whole turn: the ten days are recorded, then played by the
    // view's tick, and the next turn begins.
    const int start = GetGameProgress().GetDayCount();
    bool played = false;
    for (int i = 0; i < 20000 && GetGameProgress().GetDayCount() < start + 10; ++i) {
        m_clock.m_now += 20;
        ASSERT_TRUE(Pass(app));
        doc->SendTaskCommand(kTaskCommandEndTurn); // the player ends his turn as soon as it waits
        played = played || view->IsPlaying();
    }
    for (int i = 0; i < 20000 && view->IsPlaying(); ++i) {
        m_clock.m_now += 20;
        ASSERT_TRUE(Pass(app));
    }
    EXPECT_GE(GetGameProgress().GetDayCount(), start + 10);
    EXPECT_TRUE(played) << "the execution phase started the view's playback";
    EXPECT_TRUE(view->IsIdle());
    EXPECT_EQ(GetAnimeArenaUsed(), 0u) << "the played-out queue gave the arena back";
    app.ExitInstance();
}

} // namespace
