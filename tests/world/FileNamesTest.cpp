/*
 * Checks the file names and folders the game builds, written with backslashes in the Windows
 * manner. The fixture supplies a home, whose Documents folder is the root of the expected paths,
 * and a fake shell rooted at /data, which is expected in front of the data files. A table covers
 * the numbered names, and single tests cover side files, buffer sizes, name cleaning, a missing
 * Documents folder and free space. The day count is global game state, so the test that moves it
 * puts the old value back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/FileSystem.h"
#include "tests/support/ScopedHome.h"
#include "tests/world/StoreFakes.h"
#include "world/records/GameProgress.h"
#include "world/store/FileNames.h"
#include "world/store/RiffFile.h"
#include "world/store/WorldStore.h"

namespace {

// "/a/b" as the game writes it before a file name: "\a\b\".
std::string Backslashed(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
    // The closing backslash lets callers append a subfolder or file name directly.
    return path + "\\";
}

// Members are built in declaration order, so the home is in place before the shell, and they are
// torn down in reverse after each test.
class FileNamesTest : public ::testing::Test {
protected:
    std::string Base() const { return Backslashed(home.Documents() + "/Ruda/Vorn TC"); }
    std::string Edition() const { return Backslashed(home.Documents() + "/Ruda/VornVX Tc"); }

    ScopedHome home;
    FakeStoreShell shell {"/data"};
};

struct NameCase {
    const char* what;
    const char* (*name)(int);
    int n;
    const char* folder; // "base:Sub", "edition:Sub", "data" or "" (bare)
    const char* file;
};

class FileNameTable : public FileNamesTest, public ::testing::WithParamInterface<NameCase> { };

TEST_P(FileNameTable, NameAndFolder)
{
    const NameCase& c = GetParam();
    const std::string folder = c.folder;
    std::string expected;
    // Searching from position 0 backwards can match only at the start, so this is a prefix test; 5
    // and 8 are the prefix lengths. "base:Savedata" leaves "Savedata" to follow Base(). An empty
    // folder takes no branch and the bare file name is compared.
    if (folder.rfind("base:", 0) == 0)
        expected = Base() + folder.substr(5) + "\\";
    else if (folder.rfind("edition:", 0) == 0)
        expected = Edition() + folder.substr(8) + "\\";
    else if (folder == "data")
        expected = "/data\\";
    EXPECT_EQ(std::string(c.name(c.n)), expected + c.file);
}

// The rows sit on both sides of each change of folder: scenario 19 is still D_Sce020 in the data
// folder, while 20 starts again as D_AdS01 in Scedata. The what texts become test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Patterns, FileNameTable,
    ::testing::Values(NameCase {"Save7", SaveFileName, 7, "base:Savedata", "D_Sav007.R7"},
        NameCase {"Scenario0", ScenarioFileName, 0, "data", "D_Sce001.R7"},
        NameCase {"Scenario19", ScenarioFileName, 19, "data", "D_Sce020.R7"},
        NameCase {"Scenario20", ScenarioFileName, 20, "base:Scedata", "D_AdS01.R7"},
        NameCase {"Tutorial0", TutorialFileName, 0, "data", "D_Ttrl00.R7"},
        NameCase {"Story27", StoryFileName, 27, "", "D_Trst28.R7"},
        NameCase {"Story28", StoryFileName, 28, "edition:Scedata", "D_Trst29.R7"},
        NameCase {"Story31", StoryFileName, 31, "edition:Scedata", "D_Trst32.R7"},
        NameCase {"Story32", StoryFileName, 32, "", "D_Trst33.R7"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.what); });

TEST_F(FileNamesTest, SideFilePathsAndFoldersAreMadeOnTheWay)
{
    // These calls must come before the directory loop below, which checks the folders they leave
    // behind.
    EXPECT_EQ(std::string(BuiltPath(GetRegisteredPersonsPath)), Base() + "TPrsn\\D_TPrsn.R7");
    EXPECT_EQ(std::string(BuiltPath(GetUserItemsPath)), Base() + "TItem\\D_TItem.r7");
    EXPECT_EQ(std::string(BuiltPath(GetFacePointPath)), Base() + "Face\\D_FacPnt.r7");
    EXPECT_EQ(std::string(BuiltPath(GetVXFacePointPath)), Base() + "Face\\D_FcPtVX.r7");
    EXPECT_EQ(std::string(BuiltPath(GetPersonEditPath)), Edition() + "Edit\\D_Person.r7");
    char support[kPathBufferSize];
    ASSERT_TRUE(GetSupportPath("report.txt", support, sizeof(support)));
    EXPECT_EQ(std::string(support), Base() + "Support\\report.txt");
    for (const char* folder : {"Vorn TC/TPrsn", "Vorn TC/TItem", "Vorn TC/Face", "Vorn TC/Support", "VornVX Tc/Edit"})
        EXPECT_TRUE(std::filesystem::is_directory(home.Documents() + "/Ruda/" + folder)) << folder;

    char folder[kPathBufferSize];
    ASSERT_TRUE(GetBaseSubfolder("Savedata", folder, sizeof(folder)));
    // This folder comes back with forward slashes and no closing separator, so it can go straight
    // to std::filesystem.
    EXPECT_EQ(std::string(folder), home.Documents() + "/Ruda/Vorn TC/Savedata");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::string(FacePointFileName()), "D_FacPnt.r7");
    EXPECT_EQ(std::string(VXFacePointFileName()), "D_FcPtVX.r7");
}

TEST_F(FileNamesTest, ABufferTooSmallForThePathStaysEmptyAndIsNotOverrun)
{
    // The real path sets the sizes: its length plus one just holds the terminator, its length
    // alone is one byte short.
    const std::string full {BuiltPath(GetRegisteredPersonsPath)};
    ASSERT_FALSE(full.empty());
    // Heap buffers of the exact size let the address checker see any byte
    // written past them.
    std::vector<char> exact(full.size() + 1, 'x');
    EXPECT_TRUE(GetRegisteredPersonsPath(exact.data(), exact.size()));
    EXPECT_EQ(std::string(exact.data()), full);

    std::vector<char> small(full.size(), 'x');
    EXPECT_FALSE(GetRegisteredPersonsPath(small.data(), small.size()));
    EXPECT_EQ(small[0], '\0');
    // The vector is longer than 8 bytes, so the failure must come from the size passed in.
    EXPECT_FALSE(GetSavePath("D_Sav001.R7", small.data(), 8));
    EXPECT_EQ(small[0], '\0');
    std::vector<char> tiny(4, 'x');
    EXPECT_FALSE(GetBaseFolder(tiny.data(), tiny.size()));
    EXPECT_FALSE(GetDocumentsFolder(tiny.data(), tiny.size()));
    EXPECT_FALSE(GetDataFilePath("D_Sce001.R7", tiny.data(), tiny.size()));
    EXPECT_EQ(tiny[0], '\0');
    EXPECT_FALSE(GetRegisteredPersonsPath(tiny.data(), 0)) << "a buffer of no bytes is left alone";
}

TEST_F(FileNamesTest, AutoSaveUsesFiveFilesTenDaysEach)
{
    CGameProgress& progress = GetGameProgress();
    const int savedDay = progress.GetDayCount();
    const int start = GetWorldHeader().startDayCount;
    // The slot is whole tens of days since the start, modulo 5: day 50 gives 5 and wraps to 0, day
    // 123 gives 12 and so 2.
    for (auto [days, slot] : {std::pair {0, 0}, {9, 0}, {10, 1}, {49, 4}, {50, 0}, {123, 2}}) {
        progress.SetDayCount(start + days);
        char expected[32];
        std::snprintf(expected, sizeof(expected), "D_Auto%02d.R7", slot);
        EXPECT_EQ(std::string(AutoSaveFileName()), Base() + "Savedata\\" + expected) << days;
    }
    progress.SetDayCount(savedDay);
}

TEST_F(FileNamesTest, NamesCannotLeaveTheirFolder)
{
    // A name that is nothing but dots is replaced whole, while dots followed by other text stay,
    // since they no longer name a parent folder once the separator is gone.
    struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"..\\x", ".._x"},
        {"a/b", "a_b"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"..", "__"},
        {".", "_"},
        {"C:x", "C_x"},
        {"\xA4\x5C"
         "x",
            "\xA4\x5C"
            "x"}, // a Big5 character whose second byte is '\' stays whole
        {"\xA4/x", "__x"}, // no double-byte character ends in '/'
        {"ab\xA4", "ab_"}, // a lead byte with nothing behind it
        {"tab\there", "tab_here"},
    };
    char folder[kPathBufferSize];
    ASSERT_TRUE(GetSaveFolder(folder, sizeof(folder)));
    for (const auto& c : cases) {
        char safe[kPathBufferSize];
        ASSERT_TRUE(MakeSafeFileName(c.name, safe, sizeof(safe))) << c.name;
        EXPECT_EQ(std::string(safe), c.safe) << c.name;

        // The same cleaning must happen inside GetSavePath. The path is mapped to a host path
        // first, so that parent_path and filename can split it.
        char path[kPathBufferSize];
        ASSERT_TRUE(GetSavePath(c.name, path, sizeof(path)));
        const std::filesystem::path mapped(MapWindowsPath(path));
        EXPECT_EQ(mapped.parent_path().string(), std::string(folder)) << c.name;
        EXPECT_EQ(mapped.filename().string(), std::string(c.safe)) << c.name;
    }
    char out[8];
    EXPECT_FALSE(MakeSafeFileName("", out, sizeof(out)));
    // Eight characters need nine bytes with the terminator; the name is refused, not cut.
    EXPECT_FALSE(MakeSafeFileName("12345678", out, sizeof(out))) << "does not fit";
    EXPECT_STREQ(out, "");
}

TEST_F(FileNamesTest, APathThatDoesNotFitIsEmptyAndOpensNothing)
{
    char path[kPathBufferSize];
    const std::string longName(250, 'n');
    EXPECT_FALSE(GetSavePath(longName.c_str(), path, sizeof(path)));
    EXPECT_STREQ(path, "");
    CSaveDataFile file;
    // A caller that ignores the failed path call still opens nothing, because the path was left
    // empty.
    EXPECT_FALSE(file.Open(path, MMIO_READ));
}

TEST(FileNamesWithoutDocuments, NoDocumentsFolderGivesEmptyPaths)
{
    ScopedHome home(false);
    ::setenv("HOME", (home.Path() + "/missing").c_str(), 1);
    char path[kPathBufferSize];
    EXPECT_FALSE(GetBaseFolder(path, sizeof(path)));
    EXPECT_STREQ(path, "");
    EXPECT_STREQ(SaveFileName(1), "");
    EXPECT_STREQ(BuiltPath(GetRegisteredPersonsPath), "");
    // Joining "Ruda" to an empty Documents path would give a relative path, and the folder would
    // land in the working directory.
    EXPECT_FALSE(std::filesystem::exists("Ruda")) << "nothing made in the current folder";
}

TEST_F(FileNamesTest, FreeSpaceIsMeasuredWhereTheFileWillBe)
{
    const std::string save = SaveFileName(1);
    EXPECT_GT(GetPathFreeSpace(save.c_str()), 0u) << "the file need not exist";
    EXPECT_GT(GetPathFreeSpace((Base() + "NotMadeYet\\x.R7").c_str()), 0u) << "nor its folder";
    EXPECT_EQ(GetPathFreeSpace(""), 0u);
    EXPECT_EQ(GetPathFreeSpace(nullptr), 0u);
    EXPECT_GT(GetDriveFreeSpace('C'), 0u);
    EXPECT_EQ(GetDriveFreeSpace('1'), 0u);
    {
        // The low 32 bits of 1LL << 40 are all 0, so without the cap a huge disk would read as
        // full.
        ScopedFreeSpace huge(1LL << 40);
        EXPECT_EQ(GetPathFreeSpace(save.c_str()), 0xFFFFFFFFu) << "capped";
    }
}

} // namespace
