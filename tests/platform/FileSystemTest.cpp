#include "platform/win32/FileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/win32/Clock.h"
#include "tests/support/TempDir.h"

TEST(FileSystem, MapsBackslashPathsKeepingDoubleByteCharacters)
{
    // "許" is 0xB3 0x5C in code page 950: its second byte is not a separator.
    EXPECT_EQ(MapWindowsPath("save\\\xB3\x5C\\a.sav"), "save/\xB3\x5C/a.sav");
    EXPECT_EQ(MapWindowsPath("C:\\data\\G_Still.r7"), "/data/G_Still.r7");
    EXPECT_EQ(MapWindowsPath("/tmp/x\\y"), "/tmp/x/y");
    EXPECT_EQ(MapWindowsPath(""), "");
    EXPECT_EQ(MapWindowsPath(nullptr), "");
    // A lone lead byte at the end must not swallow anything past the text.
    EXPECT_EQ(MapWindowsPath("a\\\xB3"), "a/\xB3");
    // A lead byte followed by a separator is no character: the separator stays one.
    EXPECT_EQ(MapWindowsPath("\xA4/x"), "\xA4/x");
}

TEST(FileSystem, FindsNamesWithoutCase)
{
    TempDir dir;
    ::mkdir(dir.File("BGM").c_str(), 0755);
    TempDir::WriteText(dir.File("BGM/Bgm_00.wma"), "x");
    const std::string game = dir.Path() + "\\bgm\\BGM_00.WMA";
    EXPECT_EQ(MapWindowsPath(game.c_str()), dir.File("BGM/Bgm_00.wma"));
    // A file about to be made maps below the folder that exists.
    const std::string fresh = dir.Path() + "\\bgm\\New.sav";
    EXPECT_EQ(MapWindowsPath(fresh.c_str()), dir.File("BGM/New.sav"));
    EXPECT_NE(GetFileAttributesA(game.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA((dir.Path() + "\\bgm").c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA((dir.Path() + "\\none").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(FileSystem, FreeSpaceComesFromTheFileSystem)
{
    TempDir dir;
    ULARGE_INTEGER available{}, total{}, totalFree{};
    ASSERT_TRUE(GetDiskFreeSpaceExA(dir.Path().c_str(), &available, &total, &totalFree));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(available.QuadPart, total.QuadPart);
    EXPECT_FALSE(GetDiskFreeSpaceExA("/no/such/folder/at/all", &available, nullptr, nullptr));
}

TEST(FileSystem, AtomicWriteNeverLosesTheOldFile)
{
    TempDir dir;
    const std::string target = dir.File("save.sav");
    ASSERT_TRUE(WriteFileAtomically(target, "old", 3));
    EXPECT_EQ(TempDir::ReadText(target), "old");

    // A write that fails half-way leaves the old file and no temporary behind.
    CAtomicFileWriter::SetWriteLimitForTesting(4);
    {
        CAtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(target));
        EXPECT_TRUE(writer.Write("new", 3));
        EXPECT_FALSE(writer.Write("more", 4));
        EXPECT_FALSE(writer.Commit());
    }
    CAtomicFileWriter::SetWriteLimitForTesting(-1);
    EXPECT_EQ(TempDir::ReadText(target), "old");

    // An abandoned writer leaves the old file too.
    {
        CAtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(target));
        writer.Write("partial", 7);
    }
    EXPECT_EQ(TempDir::ReadText(target), "old");

    ASSERT_TRUE(WriteFileAtomically(target, "newer", 5));
    EXPECT_EQ(TempDir::ReadText(target), "newer");
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "no temporary files are left";
    EXPECT_FALSE(WriteFileAtomically(dir.File("missing/folder/x"), "x", 1));
}

TEST(Clock, ManualClockDrivesTimeAndSleeps)
{
    CManualClock clock;
    clock.m_now = 0xFFFFFFF0ull;
    CScopedClock scope(&clock);
    const DWORD start = GetTickCount();
    Sleep(40);
    EXPECT_EQ(static_cast<DWORD>(timeGetTime() - start), 40u) << "differences survive the 32-bit wrap";
    EXPECT_EQ(SleepEx(5, TRUE), 0u);
    EXPECT_EQ(clock.m_slept, 45u);
    SYSTEMTIME st{};
    GetLocalTime(&st);
    EXPECT_EQ(st.wYear, 2026);
}
