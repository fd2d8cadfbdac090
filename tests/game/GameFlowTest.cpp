// The game flow: the modes of the root task, the opening movies and the
// stand-ins of the scenes still to come.
#include <gtest/gtest.h>

#include "game/ending/PreEndingTask.h"
#include "game/task/GameFlowTask.h"
#include "game/task/GameSceneStandIns.h"
#include "game/task/OpeningTask.h"
#include "game/turn/TurnTask.h"
#include "tests/game/RecordingScenes.h"
#include "world/store/GameConfig.h"

namespace {

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RequestGameMode(-1);
        GetGameConfig().SetPlayMovie(0);
        GetGameConfig().SetFlagDataBits(COpeningTask::kThemeSeenFlag, FALSE);
    }
    void TearDown() override { RequestGameMode(-1); }

    // Steps the root until the journal shows a scene starting; answers the
    // scheduler steps taken (at most limit).
    int StepUntilScene(CTask& root, int limit = 20)
    {
        for (int n = 1; n <= limit; ++n) {
            root.RunStep();
            if (!journal.lines.empty())
                return n;
        }
        return -1;
    }
    // The running scene, a direct child of the root.
    static CTask* Scene(CTask& root) { return root.GetChild(); }

    TaskJournal journal;
    CRecordingScenes scenes {journal};
};

} // namespace

TEST_F(GameFlowTest, WithMoviesOffTheOpeningPassesStraightThroughToTheTitle)
{
    CGameFlowTask root(static_cast<CGameDoc*>(nullptr));
    root.RunStep(); // the root names the opening
    root.RunStep(); // the opening starts
    auto* opening = dynamic_cast<COpeningTask*>(Scene(root));
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->GetState(), COpeningTask::kStateLogoMovie);
    // One state per step (logo, theme, opening, wait, end), then the opening
    // ends and the root names the title, which starts at the next step.
    EXPECT_EQ(StepUntilScene(root), 7);
    EXPECT_EQ(journal.Take(), "title.start title.step");
    EXPECT_TRUE(GetGameConfig().GetFlagData() & COpeningTask::kThemeSeenFlag)
        << "the theme can be skipped from the next start on";
    EXPECT_EQ(root.GetMode(), CGameFlowTask::kModeNewGame);
}

TEST_F(GameFlowTest, ModesStartTheirScenesAndFollowTheTable)
{
    struct Case {
        int mode;
        const char* scene; // the child's kind, or the probe's name
        int next;
    } cases[] = {
        {8, "opening", CGameFlowTask::kModeTitle},
        {-5, "opening", CGameFlowTask::kModeTitle},
        {1, "opening", CGameFlowTask::kModeTitle},
        {0, "skipped opening", CGameFlowTask::kModeTitle},
        {2, "title", CGameFlowTask::kModeNewGame},
        {3, "menu", CGameFlowTask::kModeNewGame},
        {4, "new game", -1},
        {5, "loaded game", -1},
        {6, "pre-ending", -1},
        {7, "logo", -1},
    };
    scenes.endStartup = false;
    for (const Case& c : cases) {
        journal.Take();
        CGameFlowTask root(static_cast<CGameDoc*>(nullptr));
        RequestGameMode(c.mode);
        root.RunStep(); // the root takes the request and names the scene
        EXPECT_EQ(root.GetMode(), c.next) << c.mode;
        root.RunStep(); // the scene starts
        CTask* scene = Scene(root);
        ASSERT_NE(scene, nullptr) << c.mode;
        std::string kind
            = journal.lines.empty() ? "" : journal.lines.front().substr(0, journal.lines.front().find('.'));
        if (auto* opening = dynamic_cast<COpeningTask*>(scene))
            kind = opening->GetState() == COpeningTask::kStateEnd ? "skipped opening" : "opening";
        else if (auto* turn = dynamic_cast<CTurnTask*>(scene))
            kind = turn->GetState() == CTurnTask::kStateExecutionPhase ? "loaded game" : "new game";
        else if (dynamic_cast<CPreEndingTask*>(scene))
            kind = "pre-ending";
        EXPECT_EQ(kind, c.scene) << c.mode;
        journal.Take();
    }
}

TEST_F(GameFlowTest, AfterTheLogoTheFlowStartsOverWithTheOpening)
{
    for (int mode : {CGameFlowTask::kModeLogo}) {
        CGameFlowTask root(static_cast<CGameDoc*>(nullptr));
        RequestGameMode(mode);
        int steps = 0;
        while (steps < 6 && !dynamic_cast<COpeningTask*>(Scene(root))) {
            root.RunStep();
            ++steps;
        }
        auto* opening = dynamic_cast<COpeningTask*>(Scene(root));
        ASSERT_NE(opening, nullptr) << mode;
        EXPECT_EQ(steps, 4) << "name the scene, run it, end it and name the opening, start the opening";
        EXPECT_NE(opening->GetState(), COpeningTask::kStateEnd) << "the opening is not skipped";
        journal.Take();
    }
}

TEST_F(GameFlowTest, TheThemeMovieIsSkippableOnlyFromTheSecondStartOn)
{
    // Without an application no movie plays; the flag is what tells the
    // player's second start from the first.
    EXPECT_FALSE(GetGameConfig().GetFlagData() & COpeningTask::kThemeSeenFlag);
    CGameFlowTask root(static_cast<CGameDoc*>(nullptr));
    RequestGameMode(CGameFlowTask::kModeOpening);
    for (int i = 0; i < 4; ++i)
        root.RunStep();
    EXPECT_TRUE(GetGameConfig().GetFlagData() & COpeningTask::kThemeSeenFlag);
}
