// The check of the data folder: the files the game fails to open are listed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/PictureArchive.h"
#include "framework/file/MissingDataFiles.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/ScopedAppFolders.h"
#include "ui/message/MessageText.h"
#include "ui/message/MissingMessages.h"
#include "world/store/SideFiles.h"
#include "world/store/WorldIo.h"

namespace {

// What the game opens in its data folder when it starts and loads the
// scenario: both banks, the face points, the common picture archives and
// scenario 0.
void StartAndLoadScenario(const std::string& data)
{
    const std::string mainPath = data + "/M_MsgVX.r7", bioPath = data + "/M_RtdnVX.r7";
    // Both managers are locals, so they live only until this function returns. The bank pointers
    // installed below are replaced by null before that, which keeps the installed pair from
    // outliving the objects.
    CGameMessageManager main(mainPath.c_str()), bio(bioPath.c_str());
    main.Init(0, kMainMessageBankSize, kMessageWorkSize);
    bio.Init(0, kBiographyMessageBankSize, kMessageWorkSize);
    InstallMessageBanks(&main, &bio);
    LoadFacePoints();
    FreeFacePoints();
    CFrameBuffer registry;
    RegisterResidentPictureSheets();
    // The programFolder flag picks the loader, and with it the folder searched; name and bases are
    // passed on alike.
    for (const CommonPictureArchive& a : kCommonPictureArchives)
        a.programFolder ? LoadProgramPictureArchive(a.name, a.paletteBase, a.pictureBase)
                        : LoadPictureArchive(a.name, a.paletteBase, a.pictureBase);
    // The world is emptied before the load and again after it, so a second call starts from the
    // same state as the first.
    ClearWorld();
    LoadScenarioByNumber(0);
    ClearWorld();
    InstallMessageBanks(nullptr, nullptr);
}

std::string Listed(const CMissingDataFiles& missing)
{
    // Each entry begins with its own line break, so an empty list gives an empty string and the
    // result can follow a count directly.
    std::string list;
    for (const std::string& f : missing.Files())
        list += "\n  " + f;
    return list;
}

std::string Listed(const CMissingMessages& missing)
{
    std::string list;
    for (const CMissingMessages::Entry& m : missing.Messages())
        list += "\n  " + m.bank + " " + std::to_string(m.number);
    return list;
}

TEST(DemoDataFolderCheckTest, CompleteFolderMissesNoFileAndNoMessage)
{
    DemoDataCopy copy;
    ASSERT_TRUE(copy.IsReady());
    ScopedAppFolders folders(copy.Path() + "/", DemoDataCopy::ProgramSourceFolder() + "/");
    // Both recorders must exist before the run below, since they are read for what happened during
    // it.
    CMissingDataFiles missing;
    CMissingMessages messages;
    StartAndLoadScenario(copy.Path());
    std::printf("data-folder files that failed to open: %zu%s\n", missing.Files().size(), Listed(missing).c_str());
    std::printf("messages asked for without text: %zu%s\n", messages.Messages().size(), Listed(messages).c_str());
    EXPECT_TRUE(missing.Files().empty()) << Listed(missing);
    EXPECT_TRUE(messages.Messages().empty()) << Listed(messages);
}

TEST(DemoDataFolderCheckTest, RemovedFilesAreListedOnceEach)
{
    DemoDataCopy copy;
    ASSERT_TRUE(copy.IsReady());
    // The files are removed from the private copy, before anything opens them.
    ASSERT_EQ(::unlink(copy.File("G_Flag.r7").c_str()), 0);
    ASSERT_EQ(::unlink(copy.File("D_Sce001.R7").c_str()), 0);
    ScopedAppFolders folders(copy.Path() + "/", DemoDataCopy::ProgramSourceFolder() + "/");
    CMissingDataFiles missing;
    StartAndLoadScenario(copy.Path());
    // The second run meets the same two gaps again. A list of two entries afterwards, not four,
    // shows that a repeated failure is not added.
    StartAndLoadScenario(copy.Path());
    ASSERT_EQ(missing.Files().size(), 2u) << Listed(missing);
    // The positions matter too: G_Flag.r7 is expected first, and the scenario is the last thing
    // StartAndLoadScenario loads.
    EXPECT_NE(missing.Files()[0].find("G_Flag.r7"), std::string::npos) << Listed(missing);
    EXPECT_NE(missing.Files()[1].find("D_Sce001.R7"), std::string::npos) << Listed(missing);
    // A file outside the data folder is not the data folder's concern.
    ReportFileOpenFailure("/somewhere/else/file.r7");
    EXPECT_EQ(missing.Files().size(), 2u);
}

} // namespace
