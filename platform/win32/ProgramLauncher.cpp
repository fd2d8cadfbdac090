#include "platform/win32/ProgramLauncher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace {

class CSystemLauncher : public IProgramLauncher {
public:
    bool Launch(const std::vector<std::string>& arguments) override
    {
        if (arguments.empty() || arguments.front().empty())
            return false;
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);

        // The program starts with no signal blocked and the default handling
        // of every signal, whatever the game's threads have set for themselves.
        posix_spawnattr_t attributes;
        if (posix_spawnattr_init(&attributes) != 0)
            return false;
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        pid_t child = 0;
        const int failed = posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        if (failed != 0)
            return false;
        // Nobody waits for the program: a thread of its own collects it when
        // it ends, so that it leaves nothing behind.
        std::thread([child] {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
        }).detach();
        return true;
    }
};

CSystemLauncher g_system;
IProgramLauncher* g_launcher = nullptr;

} // namespace

IProgramLauncher* SetProgramLauncher(IProgramLauncher* launcher)
{
    IProgramLauncher* previous = g_launcher;
    g_launcher = launcher;
    return previous;
}

IProgramLauncher& GetProgramLauncher()
{
    return g_launcher ? *g_launcher : g_system;
}
