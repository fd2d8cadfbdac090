// The demo data's trial stages open as the start-up screens open them: by
// their bare names in the folder the game runs in.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ScopedWorkingFolder.h"
#include "tests/support/TempDir.h"
#include "Event/TrialStory.h"
#include "tests/support/TrialStageBuilder.h"
#include "tools/demodata/DemoWorld.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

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
        const int leader = stage < 8 ? 60 : 64;
        CPersonData* ruler = FindPersonByNumber(leader);
        ASSERT_NE(ruler, nullptr);
        EXPECT_TRUE(ruler->IsRuler());
        EXPECT_TRUE(ruler->GetForce()->IsPlayerForce()) << "the player leads the stage's leader";
    }
    EXPECT_FALSE(NewGameFromStory(kTrialStageCount)) << "no file beyond the last stage";
    ClearWorld();
}
