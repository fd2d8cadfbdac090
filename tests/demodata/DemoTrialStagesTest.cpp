// The demo data's trial stages open as the start-up screens open them: by
// their bare names in the folder the game runs in.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ScopedWorkingFolder.h"
#include "tests/support/TempDir.h"
#include "Event/TrialStory.h"
#include "tests/support/TrialStageBuilder.h"
#include "tests/support/TrialStageTable.h"
#include "tools/demodata/DemoWorld.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// The ruler of the player's force: the first person of the row's first place
// where a group keeps its rows apart.
int RulerOf(int stage)
{
    for (auto row : {&trialstages::ThirdGroupStage, &trialstages::FourthGroupStage})
        if (const trialstages::Stage* s = row(stage))
            return s->forces[0][0].persons[0];
    return stage < 8 ? 60 : 64;
}

} // namespace

TEST(DemoTrialStagesTest, EveryBuiltStageOpensByItsBareNameAsATrialGameOfItsStage)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(demodata::WriteDemoTrialStages(dir.Path(), error)) << error;
    ScopedWorkingFolder folder(dir.Path());
    ASSERT_TRUE(folder.Entered());
    for (int stage = 0; stage < kTrialStageCount; ++stage) {
        SCOPED_TRACE(stage);
        if (!IsTrialStageBuilt(stage))
            continue;
        ASSERT_TRUE(NewGameFromStory(stage));
        EXPECT_EQ(GetWorldHeader().scenarioKind, 9);
        EXPECT_EQ(GetWorldHeader().scenarioNumber, stage);
        CPersonData* ruler = FindPersonByNumber(RulerOf(stage));
        ASSERT_NE(ruler, nullptr);
        EXPECT_TRUE(ruler->IsRuler());
        EXPECT_TRUE(ruler->GetForce()->IsPlayerForce()) << "the player leads the stage's leader";
    }
    EXPECT_FALSE(NewGameFromStory(kTrialStageCount)) << "no file beyond the last stage";
    ClearWorld();
}
