// How the game program ends when it is not closed from its window: a start
// that fails (the real program binary, started without a data folder) and a
// stop signal while the game runs on the SDL backend.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/vornvx/GameProgram.h"
#include "game/app/VornApp.h"
#include "game/app/VornDoc.h"
#include "game/task/GameFlowTask.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/win32/Clock.h"
#include "platform/win32/StopSignal.h"
#include "platform/win32/WindowApi.h"
#include "startup/StartupTask.h"
#include "tests/sdl/DemoGameSetup.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

struct ProgramRun {
    bool started = false;
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the program binary with the environment's variables replaced by
// those given ("NAME=value"), standard output and error kept in files of
// folder, and waits for it to end.
ProgramRun RunProgram(const std::vector<std::string>& replaced, const TempDir& folder)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(replaced.begin(), replaced.end(), [&](const std::string& r) { return r.starts_with(name); }))
            environment.push_back(entry);
    }
    environment.insert(environment.end(), replaced.begin(), replaced.end());
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = VORN_PROGRAM_FILE;
    char* argv[] = {program.data(), nullptr};

    const std::string outFile = folder.File("out.txt");
    const std::string errFile = folder.File("err.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ProgramRun run;
    pid_t pid = 0;
    run.started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!run.started)
        return run;
    while (waitpid(pid, &run.status, 0) < 0 && errno == EINTR) { }
    run.out = TempDir::ReadText(outFile);
    run.err = TempDir::ReadText(errFile);
    return run;
}

// The SDL backend that raises a signal once the game's start-up controller
// waits on its screens (the program now opens on them), as a terminal's
// Ctrl+C or the system's shutdown would.
class CSignalledWindow : public CSdlBackend {
public:
    explicit CSignalledWindow(int signal)
        : m_signal(signal)
    {
    }
    void PollEvents(std::vector<BackendEvent>& out) override
    {
        if (++polls > 100000 && !timedOut) {
            timedOut = true;
            PostQuitMessage(9);
        }
        CVornApp* app = GetGameApp();
        auto* doc = app ? DynamicDowncast<CVornDoc>(app->GetGameDoc()) : nullptr;
        if (!raised && doc && dynamic_cast<CStartupTask*>(doc->GetRootTask()->GetChild())) {
            raised = true;
            std::raise(m_signal);
        }
        CSdlBackend::PollEvents(out);
    }

    int polls = 0;
    bool raised = false;
    bool timedOut = false;

private:
    int m_signal;
};

} // namespace

TEST(ProgramEnd, StartedWithoutADataFolderTheProgramSaysWhyOnStandardErrorAndFails)
{
    TempDir config; // empty: no data folder is named
    TempDir home;
    TempDir output;
    const ProgramRun run = RunProgram(
        {"VORNVX_CONFIG_HOME=" + config.Path(), "HOME=" + home.Path(), "XDG_CONFIG_HOME=" + home.Path() + "/.config",
            "XDG_RUNTIME_DIR=" + home.Path(),
            "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
        output);
    ASSERT_TRUE(run.started) << VORN_PROGRAM_FILE;
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by itself, not by a signal";
    EXPECT_NE(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("VornVX: no data folder is named in ", 0), 0u) << run.err;
}

TEST(ProgramEnd, AStopSignalEndsTheRunningGameAtOnceWithItsExitCodeAndNothingLeaked)
{
    for (int signal : {SIGINT, SIGTERM}) {
        CYieldingClock clock;
        CScopedClock scopedClock(&clock);
        DemoGameSetup setup;
        ASSERT_TRUE(setup.Prepare());

        CSignalledWindow window(signal);
        testing::internal::CaptureStderr();
        const int code = RunGameProgram(window);
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(window.raised) << signal << ": the game reached its start-up screens";
        EXPECT_FALSE(window.timedOut) << signal;
        EXPECT_EQ(code, 128 + signal);
        EXPECT_EQ(said, "") << signal << ": nothing asked on standard error";
        EXPECT_EQ(GetStopSignal(), 0) << "the signals are given back";
        EXPECT_TRUE(window.LastError().empty()) << window.LastError();
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << signal << ": nothing is leaked";
#endif
    }
}
