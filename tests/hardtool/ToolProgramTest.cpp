#include "app/vornvxhard/ToolProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "hardtool/CompanionMainDialog.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/win32/Clock.h"
#include "platform/win32/InstanceSignal.h"
#include "platform/win32/Mutex.h"
#include "tests/hardtool/ToolFolder.h"
#include "tests/support/TempDir.h"

namespace {

constexpr char kInstance[] = "VornVXHard";

// The user's runtime folder and settings folder, both fresh.
class ToolProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        m_hadRuntime = previous != nullptr;
        m_previousRuntime = previous ? previous : "";
        setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadRuntime)
            setenv("XDG_RUNTIME_DIR", m_previousRuntime.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    ScopedConfigHome home;
    ToolFolder folder;

private:
    TempDir m_runtime;
    std::string m_previousRuntime;
    bool m_hadRuntime = false;
};

// Time moves on by itself each time it is read, so the window layer's
// timers fall due while the modal loop runs.
class SteppingClock : public CManualClock {
public:
    ULONGLONG NowMilliseconds() override { return m_now += 5; }
};

class RestoringBackend : public CHeadlessBackend {
public:
    void Restore() override { ++restores; }
    int restores = 0;
};

// At its first poll a second copy starts (and asks this one to show
// itself); at the second the user closes the window.
class SecondStartLink : public CUnattachedGameLink {
public:
    explicit SecondStartLink(CHeadlessBackend& backend) : m_backend(backend) { }
    CString Tick(TickMode mode, ToolSettings& settings) override
    {
        mainWindowIsTheDialog = AfxGetApp() && dynamic_cast<CompanionMainDialog*>(AfxGetApp()->m_pMainWnd);
        if (++polls == 1)
            asked = AskFirstInstanceToShow(kInstance);
        else
            m_backend.Close();
        return CUnattachedGameLink::Tick(mode, settings);
    }
    int polls = 0;
    bool asked = false;
    bool mainWindowIsTheDialog = false; // at the last poll

private:
    CHeadlessBackend& m_backend;
};

TEST_F(ToolProgramTest, SecondStartAsksTheFirstToShowAndEndsWithZero)
{
    HANDLE first = CreateMutexA(nullptr, FALSE, kInstance);
    ASSERT_NE(nullptr, first);
    CInstanceListener listener;
    ASSERT_TRUE(listener.Listen(kInstance));
    CHeadlessBackend backend;
    CUnattachedGameLink link;
    EXPECT_EQ(0, RunToolProgram(backend, link));
    EXPECT_EQ(0, backend.m_opened);
    EXPECT_TRUE(listener.TakeShowRequests());
    CloseHandle(first);
}

TEST_F(ToolProgramTest, FirstCopyRestoresItsWindowWhenAskedAndTheCloseBoxEndsItWithZero)
{
    SteppingClock clock;
    CScopedClock scoped(&clock);
    RestoringBackend backend;
    SecondStartLink link(backend);
    EXPECT_EQ(0, RunToolProgram(backend, link));
    EXPECT_EQ(1, backend.m_opened);
    EXPECT_TRUE(link.asked);
    EXPECT_TRUE(link.mainWindowIsTheDialog) << "the application's main window while it runs";
    EXPECT_EQ(nullptr, AfxGetApp()) << "the application ends with the run";
    EXPECT_EQ(1, backend.restores);
    // The lock and the socket went with the run: a new start runs again.
    EXPECT_EQ(nullptr, OpenMutexA(MUTEX_ALL_ACCESS, FALSE, kInstance));
}

} // namespace
