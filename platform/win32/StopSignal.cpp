#include "platform/win32/StopSignal.h"

#include <csignal>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT};

volatile std::sig_atomic_t g_stopSignal = 0;
int g_installs = 0;
struct sigaction g_previous[2];

extern "C" void NoteStopSignal(int signal)
{
    g_stopSignal = signal;
}

} // namespace

void InstallStopSignalHandlers()
{
    if (g_installs++ > 0)
        return;
    g_stopSignal = 0;
    struct sigaction action { };
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    // A read or write under way when the signal comes goes on: the program
    // ends at its next look at the messages, with its files whole.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        sigaction(kStopSignals[i], &action, &g_previous[i]);
}

void RestoreStopSignalHandlers()
{
    if (g_installs == 0 || --g_installs > 0)
        return;
    for (int i = 0; i < 2; ++i)
        sigaction(kStopSignals[i], &g_previous[i], nullptr);
    g_stopSignal = 0;
}

int GetStopSignal()
{
    return g_stopSignal;
}

int GetStopSignalExitCode()
{
    const int signal = g_stopSignal;
    return signal ? 128 + signal : 0;
}
