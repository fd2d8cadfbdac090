// Times one frame of the main map against memcpy of one 1024 x 768 16-bit
// frame, interleaved in the same iterations; the counter "x_memcpy" is the
// ratio (frame time / memcpy time).
//   MarchingFigures: 300 unit figures of twelve units (with their flags and
//     information plates) march over the demo map's terrain, composed once into a 16-bit
//     background of the view: each frame the units move on, the object
//     manager's tick places the figures again (the leaders jump, the others
//     walk their trails, marching figures bob and raise dust), the view's
//     motion list advances every object on the clock, and the view redraws
//     its dirty area and presents it. "update_share" is the part of the
//     frame spent before the redraw (tick and motion update).
// The figures (in the foot kinds' 17 x 28 picture cells), the dust, the
// flags and the plates' bars are synthetic pictures of the demo data's
// sizes; the terrain and the fonts of the plates' texts are the demo data's
// own.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/MapFrame.h"

namespace {

using bench::kScreenHeight;
using bench::kScreenWidth;
using bench::MapFrame;
using bench::Now;

void MarchingFigures(benchmark::State& state)
{
    MapFrame frame;
    std::vector<WORD> a(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0x1234), b(a.size());
    const size_t bytes = a.size() * sizeof(WORD);
    double frameSeconds = 0, updateSeconds = 0, copySeconds = 0;
    int n = 0;
    for (auto _ : state) {
        const double t0 = Now();
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::ClobberMemory();
        const double t1 = Now();
        frame.view->LockUpdate();
        frame.Update(n++);
        const double t2 = Now();
        frame.view->UnlockUpdate();
        benchmark::ClobberMemory();
        const double t3 = Now();
        copySeconds += t1 - t0;
        updateSeconds += t2 - t1;
        frameSeconds += t3 - t1;
        state.SetIterationTime(t3 - t1);
    }
    state.counters["x_memcpy"] = copySeconds > 0 ? frameSeconds / copySeconds : 0;
    state.counters["update_share"] = frameSeconds > 0 ? updateSeconds / frameSeconds : 0;
    state.counters["figures"] = static_cast<double>(frame.figures);
    state.counters["objects"] = static_cast<double>(frame.view->objects.GetCount());
    state.counters["plates"] = static_cast<double>(frame.plates);
}
BENCHMARK(MarchingFigures)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
