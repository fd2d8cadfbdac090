#include "tests/support/ChildRun.h"

#include <csignal>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kParentVariable = "VORN_TEST_PARENT";

// A child whose parent is killed (a hung test stopped by hand or by a time
// limit) would otherwise play on alone at full speed: it goes with it.
const bool g_diesWithParent = [] {
    const char* parent = std::getenv(kParentVariable);
    if (!parent)
        return false;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have gone before the line above took effect.
    if (getppid() != static_cast<pid_t>(std::atol(parent)))
        _exit(1);
    return true;
}();

} // namespace

pid_t SpawnTestChild(const std::string& filter, const std::string& variable, const std::string& value)
{
    std::vector<std::string> environment;
    const std::string parentPrefix = std::string(kParentVariable) + "=";
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind(parentPrefix, 0) != 0)
            environment.emplace_back(*e);
    environment.push_back(variable + "=" + value);
    environment.push_back(std::string(kParentVariable) + "=" + std::to_string(getpid()));
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filterArgument = "--gtest_filter=" + filter;
    char* argv[] = {program.data(), filterArgument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

int WaitTestChild(pid_t pid)
{
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
