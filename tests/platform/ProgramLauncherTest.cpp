// The system's program launcher: each argument reaches the program as it
// was given, whatever it holds, and a program that does not exist is not
// started.
#include "platform/win32/ProgramLauncher.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/TempDir.h"

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Waits (a real wait: the program runs on its own) until the file exists.
bool AppearsWithin(const std::string& path, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (Exists(path))
            return true;
        ::usleep(10000);
    }
    return Exists(path);
}

} // namespace

TEST(ProgramLauncher, EveryArgumentArrivesAsGivenAndNoShellReadsIt)
{
    TempDir dir;
    const std::string name = dir.File("a b;'c\"$(touch x)`y`");
    ASSERT_TRUE(GetProgramLauncher().Launch({"touch", name}));
    EXPECT_TRUE(AppearsWithin(name, 5000));
    EXPECT_FALSE(Exists(dir.File("x")));
    EXPECT_FALSE(Exists("x"));
}

TEST(ProgramLauncher, NoSuchProgramOrNoArgumentsStartsNothing)
{
    EXPECT_FALSE(GetProgramLauncher().Launch({"vornvx-no-such-program-at-all", "https://example.org/"}));
    EXPECT_FALSE(GetProgramLauncher().Launch({}));
    EXPECT_FALSE(GetProgramLauncher().Launch({""}));
}

TEST(ProgramLauncher, AnInstalledLauncherStandsInUntilWithdrawn)
{
    struct Refusing : IProgramLauncher {
        bool Launch(const std::vector<std::string>&) override { return false; }
    } refusing;
    EXPECT_EQ(SetProgramLauncher(&refusing), nullptr);
    EXPECT_FALSE(GetProgramLauncher().Launch({"true"}));
    EXPECT_EQ(SetProgramLauncher(nullptr), &refusing);
    EXPECT_TRUE(GetProgramLauncher().Launch({"true"}));
}
