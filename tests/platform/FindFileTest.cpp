/*
 * Checks file searching through the Win32-style calls against real folders made in a temporary
 * directory. MatchFileNamePattern is tried by itself on pairs of name and pattern; then
 * FindFirstFileA, FindNextFileA and FindClose are driven as a caller would: the first call yields
 * a match and a handle, further calls refill the same data until they answer false, and the handle
 * is closed. FindAll wraps that cycle and sorts the names, so no expectation depends on the order
 * in which a folder lists its entries.
 */
#include "platform/win32/FindFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

// Every name a search of the path finds, sorted; the search is closed.
std::vector<std::string> FindAll(const std::string& path)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data {};
    HANDLE search = FindFirstFileA(path.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileA has already filled in the first match, so its name is taken before the next
    // one is asked for; a plain while loop would drop it.
    do
        names.push_back(data.cFileName);
    while (FindNextFileA(search, &data));
    EXPECT_TRUE(FindClose(search));
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(FindFile, PatternsMatchStarsAndQuestionMarksWithoutCaseAndEverythingElseAsWritten)
{
    const struct {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"D_Sav001.R7", "d_sav*.r7", true},
        {"D_Sav001.R7", "D_Sav???.R7", true},
        {"D_Sav01.R7", "D_Sav???.R7", false},
        {"D_Sav001.R7x", "D_Sav*.R7", false},
        {"a.b.c", "*.c", true},
        {"abc", "*", true},
        {"abc", "", false},
        {"abc", "*.*", true}, // a name without an extension matches "x.*"
        {"abc", "abc.*", true},
        {"abd", "abc.*", false},
        {"a1.R7P", "a[1].R7P", false}, // brackets are no set
        {"a[1].R7P", "a[1].R7P", true},
        {"\xB3\x5C.txt", "?.txt", true}, // one double-byte character for one '?'
        {"\xB3\x5C.txt", "??.txt", false},
        {"\xA4\x41", "\xA4\x61", false}, // a second byte is never folded
        {"\xA4\x61x", "\xA4\x61X", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchFileNamePattern(c.name, c.pattern), c.matches) << c.name << " / " << c.pattern;
    EXPECT_FALSE(MatchFileNamePattern(nullptr, "*"));
    EXPECT_FALSE(MatchFileNamePattern("a", nullptr));
}

TEST(FindFile, ASearchFindsTheMatchingFilesOfTheFolderOneByOne)
{
    TempDir dir;
    ::mkdir(dir.File("Savedata").c_str(), 0755);
    // D_Auto01.R7 shares its first two characters and its ending with the saves, so the search for
    // D_Sav*.R7 has to leave it out by the middle of its name.
    for (const char* name : {"D_Sav000.R7", "D_Sav017.R7", "D_Auto01.R7", "notes.txt"})
        TempDir::WriteText(dir.File(std::string("Savedata/") + name), "x");
    // The folder is found without case, through the game's separators.
    const std::string folder = dir.Path() + "\\SAVEDATA\\";
    EXPECT_EQ(FindAll(folder + "D_Sav*.R7"), (std::vector<std::string> {"D_Sav000.R7", "D_Sav017.R7"}));
    EXPECT_EQ(FindAll(folder + "*.txt"), (std::vector<std::string> {"notes.txt"}));
    EXPECT_EQ(FindAll(folder + "*").size(), 6u) << "the four files, \".\" and \"..\"";

    WIN32_FIND_DATAA data {};
    HANDLE search = FindFirstFileA((folder + "notes.txt").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // FindFirstFileA used up the single match. Running out does not close the search, so FindClose
    // still succeeds after it.
    EXPECT_FALSE(FindNextFileA(search, &data));
    EXPECT_TRUE(FindClose(search));
    EXPECT_FALSE(FindClose(search)) << "a closed search is no search";

    search = FindFirstFileA((dir.Path() + "\\savedata").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(search);
}

TEST(FindFile, NothingFoundNoFolderNoNameOrABadHandleAnswerFailure)
{
    TempDir dir;
    TempDir::WriteText(dir.File("a.R7"), "x");
    WIN32_FIND_DATAA data {};
    // In turn: a folder with no match, a missing folder, a path that ends in its separator and so
    // has no name, and an empty path.
    for (const std::string& path : {dir.Path() + "/*.sav", dir.Path() + "/none/*", dir.Path() + "/", std::string()})
        EXPECT_EQ(FindFirstFileA(path.c_str(), &data), INVALID_HANDLE_VALUE) << path;
    EXPECT_EQ(FindFirstFileA(nullptr, &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA((dir.Path() + "/*").c_str(), nullptr), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &data));
    EXPECT_FALSE(FindNextFileA(nullptr, &data));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(FindClose(&data));
}

TEST(FindFile, WildcardsInTheFolderPartNameThatVeryFolder)
{
    TempDir dir;
    ::mkdir(dir.File("my*saves[1]?").c_str(), 0755);
    ::mkdir(dir.File("my-saves1x").c_str(), 0755);
    TempDir::WriteText(dir.File("my*saves[1]?/D_Sav003.R7"), "x");
    // my-saves1x would fit my*saves[1]? if the folder part were read as a pattern with sets (* as
    // -, [1] as 1, ? as x), so finding D_Sav003.R7 alone shows that the folder is taken literally.
    TempDir::WriteText(dir.File("my-saves1x/D_Sav004.R7"), "x");
    EXPECT_EQ(FindAll(dir.Path() + "\\my*saves[1]?\\D_Sav*.R7"), (std::vector<std::string> {"D_Sav003.R7"}));
    EXPECT_TRUE(FindAll(dir.Path() + "\\my*\\D_Sav*.R7").empty());
}
