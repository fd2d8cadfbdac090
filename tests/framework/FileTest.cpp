/*
 * Checks how flag bits decide the opening of a file, how a name with a drive is searched for, how
 * words are read in both byte orders, and how a written file takes the place of the old one on
 * closing. It also checks how data and program folder names are joined. The fixture gives each
 * test a temporary folder, and the writing tests judge by the bytes on disk after the file has
 * closed. Where the registry matters, a ScopedConfigHome is created before the first registry
 * call, and ScopedAppFolders sets the installed folders for as long as it lives.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/file/AppFolders.h"
#include "framework/file/GameFile.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"

namespace {

class GameFileTest : public ::testing::Test {
protected:
    std::string Make(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.File(name);
        TempDir::WriteText(path, bytes);
        return path;
    }
    TempDir dir;
};

TEST_F(GameFileTest, OpenFlagsDecideAccessAndCreation)
{
    const std::string path = Make("data.bin", "abcd");
    // The flags are bits that combine: 2 gives writing, 4 creation and 8 the drive search. So 6 is
    // 4 | 2, which starts from an empty file and ends with just "XY", while 2 alone overwrites the
    // first two of four bytes and ends with "XYcd".
    struct Case {
        UINT flags;
        bool opens;
        bool writable;
        std::string afterClose; // the file's bytes once closed after writing "XY" when writable
    } cases[] = {
        {0, true, false, "abcd"}, // read is taken as set
        {1, true, false, "abcd"},
        {2, true, true, "XYcd"}, // read-write keeps the bytes
        {3, true, true, "XYcd"},
        {6, true, true, "XY"}, // create empties an existing file
        {8, true, false, "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The file is put back before each case, since the one before may have left "XYcd" or "XY"
        // in it.
        TempDir::WriteText(path, "abcd");
        CGameFile file;
        ASSERT_EQ(file.Open(path.c_str(), c.flags), c.opens ? TRUE : FALSE);
        if (c.writable) {
            file.Write("XY", 2);
        } else {
            // Writing to a file opened for reading throws and must leave the bytes on disk as they
            // were.
            EXPECT_THROW(file.Write("XY", 2), CFileException);
        }
        file.Close();
        EXPECT_EQ(TempDir::ReadText(path), c.afterClose);
    }
}

TEST_F(GameFileTest, MissingFilesAndNullNamesFail)
{
    CGameFile file;
    EXPECT_EQ(file.Open(nullptr, 1), FALSE);
    EXPECT_EQ(file.Open(dir.File("missing").c_str(), 1), FALSE);
    EXPECT_EQ(file.Open(dir.File("missing").c_str(), 2), FALSE);
    EXPECT_EQ(file.Open(dir.File("missing").c_str(), 8), FALSE);
    // Flag 6 creates a file but not the folder above it.
    EXPECT_EQ(file.Open(dir.File("no-folder/x").c_str(), 6), FALSE);
    EXPECT_FALSE(file.IsOpen());
    file.Close(); // a closed file is left alone

    CGameFile created;
    ASSERT_EQ(created.Open(dir.File("new.bin").c_str(), 6), TRUE);
    // Closing with nothing written still creates the file, with no bytes in it.
    created.Close();
    EXPECT_EQ(TempDir::ReadText(dir.File("new.bin")), "");
}

TEST_F(GameFileTest, DriveSearchOpensTheNameWithoutItsDrive)
{
    const std::string path = Make("Found.BIN", "1234");
    for (const char* drive : {"C:", "Q:", "Z:"}) {
        CGameFile file;
        // The name is a drive put in front of a full path. The same file must be found whatever
        // the letter, and although "found.bin" differs in case from the stored "Found.BIN".
        const std::string name = std::string(drive) + dir.File("found.bin");
        ASSERT_EQ(file.Open(name.c_str(), 8 | 1), TRUE) << name;
        char buffer[4];
        EXPECT_EQ(file.Read(buffer, 4), 4u);
    }
}

TEST_F(GameFileTest, DriveSearchEndsInTheDataFolder)
{
    // This must come before the key is created, so that "InstallInfo" is written to the test's own
    // registry.
    ScopedConfigHome config;
    const std::string data = dir.File("Data");
    ASSERT_TRUE(CreateDirectoryA(data.c_str(), nullptr));
    TempDir::WriteText(data + "/M_Test.r7", "disc");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "software\\RUDA\\Vorn TC\\Install", 0, nullptr,
                  REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // The length of a REG_SZ value counts the terminating null, hence the added 1.
    ASSERT_EQ(RegSetValueExA(key, "InstallInfo", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                  static_cast<DWORD>(data.size() + 1)),
        ERROR_SUCCESS);
    RegCloseKey(key);

    CGameFile file;
    // There is no such path as given, so the search falls back to the folder named by
    // "InstallInfo" and finds M_Test.r7 there, ignoring case.
    EXPECT_EQ(file.Open("D:\\m_test.R7", 8), TRUE);
    EXPECT_EQ(file.Open("D:\\missing.r7", 8), FALSE);
    EXPECT_EQ(file.Open("m_test.r7", 1), FALSE); // without bit 3 there is no search
}

TEST_F(GameFileTest, DriveSearchUsesTheInstalledDataFolderOverTheRegistry)
{
    ScopedConfigHome config; // an empty registry: no "InstallInfo"
    const std::string data = dir.File("Installed");
    ASSERT_TRUE(CreateDirectoryA(data.c_str(), nullptr));
    TempDir::WriteText(data + "/G_Test.r7", "x");
    CGameFile file;
    EXPECT_EQ(file.Open("E:\\G_Test.r7", 8), FALSE) << "nothing installed, nothing in the registry";
    // From here on the folder counts as installed. The same name now opens although the registry
    // is still empty, so the installed folder alone is enough.
    ScopedAppFolders folders(data);
    EXPECT_EQ(file.Open("E:\\G_Test.r7", 8), TRUE);
}

TEST(AppFolders, JoinsNamesWithOneSeparator)
{
    // A separator is added only where the folder lacks one: "C:\Game" gains a backslash,
    // "C:\Game\" keeps the one it has, and the slash ending "/data/" counts as a separator too.
    struct Case {
        const char* folder;
        const char* expected;
    } cases[] = {
        {"C:\\Game", "C:\\Game\\G_Common.r7"},
        {"C:\\Game\\", "C:\\Game\\G_Common.r7"},
        {"/data/", "/data/G_Common.r7"},
        {"", "G_Common.r7"}, // no folder: the bare name
        // A folder ending in a double-byte character whose second byte is 0x5C
        // still needs its separator.
        {"C:\\\xA5\x5C", "C:\\\xA5\x5C\\G_Common.r7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ScopedAppFolders folders(c.folder, c.folder);
        CString data, program;
        EXPECT_STREQ(GetDataPath("G_Common.r7", data), c.expected);
        EXPECT_STREQ(GetProgramPath("G_Common.r7", program), c.expected);
    }
}

TEST(AppFolders, UninstalledAnswersTheRegistryAndTheRunningProgram)
{
    ScopedConfigHome config;
    CString text;
    EXPECT_STREQ(GetDataFolderText(text), "") << "no value";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "software\\RUDA\\Vorn TC\\Install", 0, nullptr,
                  REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const char folder[] = "D:\\Vorn\\";
    // sizeof includes the terminating null, which the registry expects to be counted.
    ASSERT_EQ(RegSetValueExA(key, "InstallInfo", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), sizeof folder),
        ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_STREQ(GetDataPath("G_Flag.r7", text), "D:\\Vorn\\G_Flag.r7");

    // The program folder holds this test program.
    CString program;
    GetProgramFolder(program);
    ASSERT_GT(program.GetLength(), 1);
    EXPECT_EQ(program[program.GetLength() - 1], '/');
    char self[4096] = {};
    ASSERT_GT(GetModuleFileNameA(nullptr, self, sizeof self), 0u);
    // rfind with position 0 can match only at the start, so the result 0 means that the program's
    // full path begins with the folder.
    EXPECT_EQ(std::string(self).rfind(program.GetString(), 0), 0u);
    // Cutting the folder's length off the full path leaves the bare program name. This relies on
    // the folder ending in a slash, as checked above, for otherwise the rest would begin with one.
    EXPECT_NE(GetFileAttributesA(GetProgramPath(std::string(self).substr(program.GetLength()).c_str(), text)),
        INVALID_FILE_ATTRIBUTES);
}

TEST_F(GameFileTest, ReadsWordsInEitherByteOrder)
{
    const std::string path = Make("words.bin", std::string("\x12\x34\x56\x78\x9a", 5));
    CGameFile file;
    ASSERT_TRUE(file.Open(path.c_str(), 1));
    EXPECT_EQ(file.ReadUInt32(1), 0x12345678u);
    EXPECT_EQ(file.ReadUInt32At(0, 0), 0x78563412u);
    // Offset 1 takes the bytes 34 56 78 9A, the last four that can form a whole word.
    EXPECT_EQ(file.ReadUInt32At(1, 1), 0x3456789Au);
    // Fewer than four bytes left is an error, not a made-up value.
    EXPECT_THROW(file.ReadUInt32At(2, 0), CFileException);
    // At offset 4 a single byte is left. The check above covers the exception's type, this one its
    // cause.
    try {
        file.ReadUInt32At(4, 0);
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::endOfFile);
    }
    char buffer[8];
    // Block reads report a shortage by their count and do not throw: from offset 3 of 5 bytes, a
    // request for 8 returns 2.
    EXPECT_EQ(file.ReadAt(3, buffer, 8), 2u);
    EXPECT_EQ(file.ReadAt(5, buffer, 8), 0u);
    EXPECT_EQ(file.Read(buffer, 0), 0u);
    EXPECT_EQ(file.SeekToEnd(), 5u);
    EXPECT_EQ(file.GetLength(), 5u);
    EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);
}

TEST_F(GameFileTest, AWrittenFileReplacesTheOldOneOnlyWhenWhole)
{
    const std::string path = Make("save.bin", "old contents");

    // An exception on its way out leaves the old file.
    try {
        CGameFile file;
        ASSERT_TRUE(file.Open(path.c_str(), 6));
        file.Write("new", 3);
        // Throwing an int keeps the handler from hiding a CFileException raised by Write.
        // Unwinding destroys the file object without a Close, and its destructor must not put the
        // three new bytes in place of the old file.
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(TempDir::ReadText(path), "old contents");

    // A write that cannot be finished is reported and also leaves the old file.
    {
        CGameFile file;
        ASSERT_TRUE(file.Open(path.c_str(), 6));
        file.Write("new contents, longer", 20);
        // The limit is set after Write has succeeded, so the failure has to come out of Close.
        // Four of the twenty bytes are allowed.
        CAtomicFileWriter::SetWriteLimitForTesting(4);
        EXPECT_THROW(file.Close(), CFileException);
        // The limit is static and would also stop the writes that follow, so -1 lifts it again.
        CAtomicFileWriter::SetWriteLimitForTesting(-1);
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(TempDir::ReadText(path), "old contents");

    // The destructor closes a file written to the end.
    {
        CGameFile file;
        ASSERT_TRUE(file.Open(path.c_str(), 6));
        file.Write("new", 3);
        // One byte in the middle is overwritten, turning "new" into "nEw", and the read sees the
        // change before the file is closed.
        file.Seek(1, CFile::begin);
        file.Write("E", 1);
        char back[3];
        file.SeekToBegin();
        EXPECT_EQ(file.Read(back, 3), 3u);
        EXPECT_EQ(std::string(back, 3), "nEw");
    }
    EXPECT_EQ(TempDir::ReadText(path), "nEw");
}

} // namespace
