// The processor time the game spends while it waits at the map for the
// player, as a share of one core; the counter "core_share" is that share.
//   WaitAtTheMap: the game program's own run (RunGameProgram, what main()
//     calls) on the SDL backend over a copy of the demo data, under the dummy
//     video and audio drivers unless SDL_VIDEODRIVER and SDL_AUDIODRIVER name
//     others. Once the player's first turn waits at the main map (the panel
//     shown and at rest) and a second has passed, the process's processor
//     time (every thread: the game's and the audio device's) is read over
//     10 s of wall time in which nothing happens; then the program is ended.
//     Goal: at most 0.05 (5% of one core).

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/vornvx/GameProgram.h"
#include "framework/window/WndHook.h"
#include "game/app/GameAccessors.h"
#include "game/app/VornApp.h"
#include "game/app/VornDoc.h"
#include "game/task/GameFlowTask.h"
#include "game/turn/ForceTurnTask.h"
#include "map/panel/VornMainDlg.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/win32/WindowApi.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/TempDir.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/store/GameConfig.h"

namespace {

constexpr double kSettleSeconds = 1.0;
constexpr double kMeasureSeconds = 10.0;
// A run that has not reached the map by then has gone wrong.
constexpr double kRunLimitSeconds = 300.0;
constexpr double kGoal = 0.05;

double Seconds(clockid_t clock)
{
    timespec t {};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The turn task of a force of the player that is the running leaf.
CForceTurnTask* WaitingPlayerTurn()
{
    CVornApp* app = GetGameApp();
    auto* doc = app ? DynamicDowncast<CVornDoc>(app->GetGameDoc()) : nullptr;
    CTask* leaf = doc && doc->GetRootTask() ? doc->GetRootTask()->FindLeaf() : nullptr;
    auto* turn = dynamic_cast<CForceTurnTask*>(leaf);
    return turn && turn->GetForce() && turn->GetForce()->IsPlayerCorps() ? turn : nullptr;
}

CVornMainDlg* ShownMainPanel()
{
    for (int i = ListVisibleWindows(); i-- > 0;)
        if (const EmuWindow* w = GetWindowSlot(i))
            if (auto* panel = DynamicDowncast<CVornMainDlg>(CWnd::FromHandle(w->hwnd)))
                return panel;
    return nullptr;
}

// The SDL backend with an observer who looks each time the program polls
// for input: he waits for the map, then only watches the clock, so that
// his looking costs next to nothing while the time is measured.
class CMapWatcher : public CSdlBackend {
public:
    void PollEvents(std::vector<BackendEvent>& out) override
    {
        Watch(Seconds(CLOCK_MONOTONIC));
        CSdlBackend::PollEvents(out);
    }

    bool measured = false;
    bool leftTheMap = false;
    double wallSeconds = 0;
    double processorSeconds = 0;

private:
    void Watch(double now)
    {
        if (m_ended)
            return;
        if (m_start < 0)
            m_start = now;
        if (m_measureFrom < 0) {
            if (WaitingPlayerTurn() && ShownMainPanel() && !ShownMainPanel()->IsBusy()) {
                m_day = GetGameProgress().GetDayCount();
                m_measureFrom = now + kSettleSeconds;
            } else if (now - m_start > kRunLimitSeconds) {
                End(9);
            }
            return;
        }
        if (now < m_measureFrom)
            return;
        if (m_wall0 < 0) {
            m_wall0 = now;
            m_cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            return;
        }
        if (now - m_wall0 < kMeasureSeconds)
            return;
        processorSeconds = Seconds(CLOCK_PROCESS_CPUTIME_ID) - m_cpu0;
        wallSeconds = now - m_wall0;
        measured = true;
        leftTheMap = !WaitingPlayerTurn() || GetGameProgress().GetDayCount() != m_day;
        End(0);
    }

    void End(int code)
    {
        m_ended = true;
        PostQuitMessage(code);
    }

    bool m_ended = false;
    double m_start = -1;
    double m_measureFrom = -1;
    double m_wall0 = -1;
    double m_cpu0 = 0;
    int m_day = 0;
};

void WaitAtTheMap(benchmark::State& state)
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        ScopedHome home;
        ScopedConfigHome config;
        DemoDataCopy demo;
        if (!demo.IsReady() || !demo.RegisterAsDataFolder()) {
            state.SkipWithError("the demo data folder could not be copied");
            return;
        }
        // As a player starts the demo: no movies, in a window.
        GetGameConfig().SetPlayMovie(0);
        GetGameConfig().SetFullScreen(0);
        CMapWatcher watcher;
        const int code = RunGameProgram(watcher);
        if (!watcher.measured || code != 0) {
            state.SkipWithError(("the game did not wait at the map: " + watcher.LastError()).c_str());
            return;
        }
        if (watcher.leftTheMap) {
            state.SkipWithError("the game left the player's turn while it was measured");
            return;
        }
        state.SetIterationTime(watcher.wallSeconds);
        state.counters["core_share"] = watcher.processorSeconds / watcher.wallSeconds;
        state.counters["goal"] = kGoal;
    }
    state.SetLabel("goal: core_share <= 0.05");
}
BENCHMARK(WaitAtTheMap)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
