// A root task for the benchmarks that run the game's tasks: it starts one
// child and steps until control is back with it; and the timing of such a
// task against building the save body of the same world in memory.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchSupport.h"
#include "game/task/Task.h"
#include "world/store/SaveFormat.h"
#include "world/store/WorldIo.h"

namespace bench {

class CBenchRoot : public CTask {
public:
    CBenchRoot()
        : CTask(static_cast<CGameDoc*>(nullptr))
    {
    }
    void Step() override
    {
        if (m_child) {
            SetNext(m_child, TRUE);
            m_child = nullptr;
        } else
            ended = true;
    }
    void Run(CTask* child)
    {
        m_child = child;
        ended = false;
        while (!ended)
            RunStep();
    }
    bool ended = false;

private:
    CTask* m_child = nullptr;
};

// The summed seconds of the task and of the save body over the iterations.
struct TaskAndSaveTimes {
    double task = 0;
    double save = 0;
    int iterations = 0;
};

// Each iteration restores the world outside the timing (restore() false
// ends the run), then builds its save body and runs the task that
// makeTask(root) makes, timing both.
template <class Restore, class MakeTask>
TaskAndSaveTimes TimeTaskAgainstSaveBody(benchmark::State& state, Restore restore, MakeTask makeTask)
{
    std::vector<BYTE> buffer(kSaveBodySize);
    TaskAndSaveTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        if (!restore()) {
            state.SkipWithError("world not restored");
            break;
        }
        state.ResumeTiming();
        const double t0 = Now();
        if (!BuildSaveBody(buffer.data(), buffer.size(), "bench"))
            state.SkipWithError("save body not built");
        const double t1 = Now();
        CBenchRoot root;
        root.Run(makeTask(root));
        const double t2 = Now();
        benchmark::DoNotOptimize(buffer.data());
        times.save += t1 - t0;
        times.task += t2 - t1;
        ++times.iterations;
    }
    return times;
}

} // namespace bench
