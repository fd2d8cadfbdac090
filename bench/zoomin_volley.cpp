// Times one tick of the battle scene's volley of tactic kind 10 against
// memcpy of one 1024 x 768 16-bit frame, interleaved in the same iterations;
// the counter "x_memcpy" is the ratio (tick time / memcpy time). Goal: at
// most 8.
//   VolleyTick: the attackers of kind 10's table rows (36 shooters) and the
//     defenders' three rows of fifteen stand over a full-screen backdrop;
//     every shooter shoots at three defenders, so that each tick has every
//     figure stepping and every arrow in flight (shooters whose arrows are
//     all gone shoot again). A tick advances the clock by a figure's frame
//     interval (125 ms: every figure and arrow steps), steps the
//     motion list, redraws the dirty area and presents it.
// The pictures are synthetic, of the demo data's sizes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/BenchScreen.h"
#include "bench/BenchSupport.h"
#include "framework/draw/FrameBuffer.h"
#include "framework/draw/MemDIB.h"
#include "map/zoomin/ZoomInMotionVO.h"
#include "platform/win32/Clock.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/motion/MotionVOList.h"

namespace {

using bench::kScreenHeight;
using bench::kScreenWidth;
using bench::Now;

using VolleyView = bench::MotionView;

// The scene's side the objects use: the view's list and shared pictures.
class VolleyStage : public IZoomInStage {
public:
    explicit VolleyStage(VolleyView& view)
        : m_view(view)
    {
    }
    CPhasedSprite* CopyPicture(PictureId id, int frames) override { return CreatePhasedSprite(id, frames); }
    void AddObject(CMotionVO* object) override { m_view.objects.Add(object); }
    BOOL IsFastForward() override { return FALSE; }
    BOOL IsNumberStopped() override { return TRUE; }
    void SetNumberStopped(BOOL) override { }
    int NextCryChannel() override { return 4; }

private:
    VolleyView& m_view;
};

using bench::Sheet;

// A figure in a cell of w x h: a body and a head on a clear cell.
BYTE FigurePixel(int x, int y, int w, int h)
{
    const int cx = x % w - w / 2;
    if (y > h / 4 && y < h - 2 && cx > -w / 5 && cx < w / 5)
        return static_cast<BYTE>(60 + x / w);
    return cx * cx + (y - h / 8) * (y - h / 8) < w ? 200 : 0;
}

struct VolleyTick {
    CFrameBuffer registry;
    CManualClock clock;
    CScopedClock scopedClock {&clock};
    VolleyView* view = new VolleyView;
    bench::BenchScreen screen {view};
    VolleyStage stage {*view};
    std::vector<CZoomInUnitMotionVO*> shooters;
    std::vector<CZoomInUnitMotionVO*> defenders;

    VolleyTick()
    {
        CMotionVO::InitPool();
        for (int id = 30014; id <= 30022; ++id)
            Sheet(registry, id, 8 * 56, 88, [](int x, int y) { return FigurePixel(x, y, 56, 88); });
        Sheet(registry, 30023, 16 * 24, 24, [](int x, int y) { return static_cast<BYTE>(x % 24 == y ? 220 : 0); });
        Sheet(registry, 30024, 4 * 48, 48, [](int x, int y) {
            const int cx = x % 48 - 24, cy = y - 24;
            return static_cast<BYTE>(cx * cx + cy * cy < 300 ? 90 : 0);
        });
        auto* backdrop = new CMemDIB;
        backdrop->Create(16, kScreenWidth, kScreenHeight, nullptr, true);
        backdrop->AddRef();
        auto* background = new CDIB;
        background->SetMemDIB(backdrop);
        background->AddRef();
        view->SetOwnBackground(background);
        // Kind 10's table rows of the attacker, the defenders' grid.
        static constexpr POINT kRows[3] = {{276, 278}, {328, 360}, {492, 386}};
        LONG z = 204;
        for (int r = 0; r < 3; ++r)
            for (int g = 0; g < 2; ++g)
                for (int k = 0; k < 6; ++k)
                    shooters.push_back(CZoomInUnitMotionVO::Create(
                        stage, 11, 10, r, kRows[r].x - 28 * g + 24 * k, kRows[r].y + 14 * g + 12 * k, z++));
        z = 87;
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 15; ++k)
                defenders.push_back(
                    CZoomInUnitMotionVO::Create(stage, 17, 10, r, 464 + 24 * k + 28 * r, 184 + 12 * k - 14 * r, z++));
            z -= 30;
        }
        view->InvalidateAll();
        view->UnlockUpdate();
    }
    ~VolleyTick() { view->objects.RemoveAll(TRUE); }

    // Shooters whose arrows are all gone shoot again at three defenders.
    void Reload(int n)
    {
        for (size_t i = 0; i < shooters.size(); ++i) {
            CZoomInUnitMotionVO* shooter = shooters[i];
            if (!shooter || shooter->m_action == kZoomInShoot)
                continue;
            shooter->SetAction(kZoomInShoot);
            for (int t = 0; t < 3; ++t)
                shooter->SetTarget(t, defenders[(i * 3 + t + static_cast<size_t>(n)) % defenders.size()]);
        }
    }
    void Update(int n)
    {
        clock.Advance(125);
        Reload(n);
        view->objects.Update(FALSE);
    }
};

void VolleyTickVsMemcpy(benchmark::State& state)
{
    VolleyTick tick;
    // Warm the volley up until arrows fly.
    for (int n = 0; n < 200; ++n) {
        tick.view->LockUpdate();
        tick.Update(n);
        tick.view->UnlockUpdate();
    }
    std::vector<WORD> a(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0x1234), b(a.size());
    const size_t bytes = a.size() * sizeof(WORD);
    double tickTime = 0, copyTime = 0;
    int n = 200;
    for (auto _ : state) {
        const double t0 = Now();
        tick.view->LockUpdate();
        tick.Update(n++);
        tick.view->UnlockUpdate();
        const double t1 = Now();
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        const double t2 = Now();
        tickTime += t1 - t0;
        copyTime += t2 - t1;
    }
    state.counters["x_memcpy"] = copyTime > 0 ? tickTime / copyTime : 0;
    state.counters["objects"] = tick.view->objects.GetMotionCount();
}
BENCHMARK(VolleyTickVsMemcpy)->Unit(benchmark::kMicrosecond);

} // namespace
