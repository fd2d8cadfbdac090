// Named mutexes as lock files in the settings folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/win32/Mutex.h"
#include "tests/support/TempDir.h"

TEST(Mutex, HeldUntilItsCreatorClosesIt)
{
    ScopedConfigHome config;
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Vorn Mutex"), nullptr) << "nothing holds it yet";

    HANDLE first = CreateMutexA(nullptr, FALSE, "Vorn Mutex");
    ASSERT_NE(first, nullptr);
    // CreateMutexA gives a handle whether or not the name was taken, so the last error is what
    // tells a fresh mutex (0) from one already held.
    EXPECT_EQ(GetLastError(), 0u);
    char path[512];
    EXPECT_EQ(std::string(GetMutexFilePath("Vorn Mutex", path, sizeof path)), config.Dir().Path() + "/Vorn Mutex.lock");
    EXPECT_TRUE(std::filesystem::exists(path)) << "the lock file lies in the settings folder";

    HANDLE seen = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Vorn Mutex");
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(CloseHandle(seen));

    HANDLE second = CreateMutexA(nullptr, FALSE, "Vorn Mutex");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(CloseHandle(second));
    seen = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Vorn Mutex");
    EXPECT_NE(seen, nullptr) << "closing a handle that did not hold it lets nothing go";
    CloseHandle(seen);

    EXPECT_TRUE(CloseHandle(first));
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Vorn Mutex"), nullptr);
    HANDLE again = CreateMutexA(nullptr, FALSE, "Vorn Mutex");
    EXPECT_EQ(GetLastError(), 0u) << "a start after the first ended takes it";
    CloseHandle(again);
}

TEST(Mutex, AnotherProcessSeesItHeldAndItGoesWithTheProcess)
{
    ScopedConfigHome config;
    // One pipe for each direction: the child reports that it holds the mutex before the parent
    // looks, and waits for the parent's word before it ends.
    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    // The fork comes after the settings folder is set, so both processes look for the lock file in
    // the same place.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HANDLE held = CreateMutexA(nullptr, FALSE, "Vorn Mutex");
        const char ready = held && GetLastError() == 0 ? 'y' : 'n';
        (void)!write(fromChild[1], &ready, 1);
        char go;
        (void)!read(toChild[0], &go, 1); // holds the mutex until told to end
        // _exit ends the child without running destructors or the rest of the tests, and without
        // closing the mutex, so its release has to come from the process ending.
        _exit(0);
    }
    char ready = 0;
    ASSERT_EQ(read(fromChild[0], &ready, 1), 1);
    ASSERT_EQ(ready, 'y');
    HANDLE seen = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Vorn Mutex");
    EXPECT_NE(seen, nullptr);
    CloseHandle(seen);
    HANDLE mine = CreateMutexA(nullptr, FALSE, "Vorn Mutex");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(mine);

    (void)!write(toChild[1], "x", 1);
    int status = 0;
    // The child must be gone before the next open, or its lock could still be seen.
    waitpid(child, &status, 0);
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Vorn Mutex"), nullptr) << "the lock went with the process";
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
        close(fd);
}
