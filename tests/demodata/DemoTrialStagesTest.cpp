// The demo data's trial stages open as the start-up screens open them: by
// their bare names in the folder the game runs in, the edition's own from
// the edition's scenario folder once registering installed them there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ScopedHome.h"
#include "tests/support/ScopedWorkingFolder.h"
#include "tests/support/TempDir.h"
#include "Event/TrialStory.h"
#include "tests/support/TrialStageBuilder.h"
#include "tests/support/TrialStageTable.h"
#include "tools/demodata/DemoWorld.h"
#include "world/records/ForceData.h"
#include "platform/win32/FileSystem.h"
#include "world/records/PersonData.h"
#include "world/store/FileNames.h"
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

// The stages written into the program folder and the edition's installed
// under the documents folder, as building and registering leave them.
void WriteAndInstall(const std::string& programFolder)
{
    std::string error;
    ASSERT_TRUE(demodata::WriteDemoTrialStages(programFolder, error)) << error;
    ASSERT_TRUE(demodata::InstallEditionTrialStages(programFolder, error)) << error;
}

} // namespace

TEST(DemoTrialStagesTest, EveryBuiltStageOpensWhereTheGameOpensItAsATrialGameOfItsStage)
{
    ScopedHome home;
    TempDir dir;
    WriteAndInstall(dir.Path());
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

TEST(DemoTrialStagesTest, ADamagedEditionStageIsRefusedAndItsInstalledNeighboursStayReadable)
{
    ScopedHome home;
    TempDir dir;
    WriteAndInstall(dir.Path());
    const std::string damaged = MapWindowsPath(StoryFileName(30));
    std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) / 2);
    EXPECT_FALSE(NewGameFromStory(30));
    EXPECT_EQ(FindPersonByNumber(4), nullptr) << "nothing of it is left in the world";
    EXPECT_TRUE(NewGameFromStory(31));
    ClearWorld();
}
