/*
 * Checks the demo data builder by comparing whole folder trees, byte for byte. Each test works in
 * a temporary folder, where FoldersIn places the data and program folders, and Tree turns a folder
 * into a map from relative path to file contents. Comparing two maps therefore finds a missing
 * file, an extra file and a changed byte alike. The rebuild and failure tests first plant an
 * earlier folder, then look at what the builder replaced, removed or kept.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "tests/support/DemoDataCopy.h"
#include "tests/support/TempDir.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/SourceFiles.h"

namespace {

// Every file below a folder by its relative path, with its bytes.
void ReadTree(const std::string& root, const std::string& relative, std::map<std::string, std::string>& files)
{
    DIR* dir = ::opendir((root + relative).c_str());
    // A failed ASSERT returns from the function, which is why this helper is void and hands its
    // result back through files.
    ASSERT_NE(dir, nullptr) << root + relative;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // Following these two entries would make the recursion go round without end.
        if (name == "." || name == "..")
            continue;
        // The root call passes an empty relative path, so keys begin with a slash: "" and
        // "D_Sce001.R7" give "/D_Sce001.R7", the form the tests look up.
        const std::string path = relative + "/" + name;
        struct stat info { };
        ASSERT_EQ(::stat((root + path).c_str(), &info), 0);
        if (S_ISDIR(info.st_mode)) {
            ReadTree(root, path, files);
        } else {
            std::string bytes;
            ASSERT_TRUE(demodata::ReadWholeFile(root + path, bytes));
            // Only files get an entry, so an empty subfolder makes no difference to a comparison.
            files[path] = bytes;
        }
    }
    ::closedir(dir);
}

std::map<std::string, std::string> Tree(const std::string& root)
{
    std::map<std::string, std::string> files;
    ReadTree(root, "", files);
    return files;
}

demodata::Folders FoldersIn(const TempDir& dir)
{
    return {dir.File("data"), dir.File("program"), VORN_DEMODATA_SOURCES};
}

// The build made its folder from the same generator and sources: a second run
// gives the same bytes.
TEST(DemoFolderTest, TwoBuildsGiveByteIdenticalFolders)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(demodata::BuildDemoData(FoldersIn(dir), error)) << error;
    const auto fresh = Tree(dir.File("data"));
    // Two empty trees would also compare equal; this lower bound rules that out.
    EXPECT_GE(fresh.size(), 5u);
    EXPECT_TRUE(fresh == Tree(DemoDataCopy::SourceFolder()));
    EXPECT_TRUE(Tree(dir.File("program")) == Tree(DemoDataCopy::ProgramSourceFolder()));
}

// An earlier folder: an old scenario and the caches the game made for its map.
void WriteEarlierFolder(const demodata::Folders& folders)
{
    std::string error;
    ASSERT_TRUE(demodata::MakeFolders(folders.data, error)) << error;
    ASSERT_TRUE(demodata::MakeFolders(folders.program, error)) << error;
    TempDir::WriteText(folders.data + "/D_Sce001.R7", "an earlier scenario");
    TempDir::WriteText(folders.data + "/D_Land00.r7", "made for an earlier map");
    // The two land files differ in the case of their names, so the cleanup has to catch both
    // spellings.
    TempDir::WriteText(folders.data + "/d_land12.R7", "another");
    TempDir::WriteText(folders.program + "/G_Retired.r7", "no longer made");
}

TEST(DemoFolderTest, RebuildLeavesNoLandCacheOrOtherLeftover)
{
    TempDir dir;
    const demodata::Folders folders = FoldersIn(dir);
    WriteEarlierFolder(folders);
    std::string error;
    ASSERT_TRUE(demodata::BuildDemoData(folders, error)) << error;
    const auto files = Tree(folders.data);
    EXPECT_EQ(files.count("/D_Land00.r7"), 0u);
    EXPECT_EQ(files.count("/d_land12.R7"), 0u);
    ASSERT_EQ(files.count("/D_Sce001.R7"), 1u);
    // The scenario exists before and after the rebuild, so only its contents can show that it was
    // written anew.
    EXPECT_NE(files.at("/D_Sce001.R7"), "an earlier scenario");
    EXPECT_EQ(Tree(folders.program).count("/G_Retired.r7"), 0u);
}

TEST(DemoFolderTest, FailedBuildKeepsTheOldFolder)
{
    TempDir dir;
    std::string error;
    demodata::Folders folders = FoldersIn(dir);
    WriteEarlierFolder(folders);
    const auto before = Tree(folders.data);
    // Only the sources path changes, to a name never created in the temporary folder, so the build
    // has nothing to read.
    folders.sources = dir.File("no-such-sources");
    EXPECT_FALSE(demodata::BuildDemoData(folders, error));
    EXPECT_NE(error.find("no-such-sources"), std::string::npos) << error;
    EXPECT_TRUE(Tree(folders.data) == before);
    // access returns 0 for a path that exists; any other result means no ".new" folder was left
    // beside the old one.
    EXPECT_NE(::access((folders.data + ".new").c_str(), F_OK), 0);
}

TEST(DemoFolderTest, TestsGetAPrivateCopyOfTheBuildsFolder)
{
    DemoDataCopy copy;
    ASSERT_TRUE(copy.IsReady()) << DemoDataCopy::SourceFolder();
    const auto original = Tree(DemoDataCopy::SourceFolder());
    EXPECT_TRUE(Tree(copy.Path()) == original);
    // Writing into the copy after the snapshot shows that the two folders share no files.
    TempDir::WriteText(copy.File("D_Land00.r7"), "written by the game");
    EXPECT_TRUE(Tree(DemoDataCopy::SourceFolder()) == original);
}

} // namespace
