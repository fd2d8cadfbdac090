// Times the retained drawing path against a plain copy of the pixels it
// presents, interleaved in the same iterations; the counter "x_memcpy" is the
// ratio (path time / copy time).
//   FullScreenCompose: the whole view is dirty; its 8-bit background sheet and
//     200 keyed 64 x 64 sprites are drawn into the back buffer and presented.
//     The reference is memcpy of one 1024 x 768 16-bit frame.
//   OneSpriteMove: one sprite moves by a few pixels under a lock; the unlock
//     redraws and presents the union of its old and new rectangles. The
//     reference is a row-by-row copy of the same rectangles between two
//     16-bit frames.
// The real window's backend is a stand-in that copies the presented rows
// into a frame of its own, as a texture upload would.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include "bench/BenchScreen.h"
#include "bench/BenchSupport.h"
#include "framework/draw/FrameBuffer.h"
#include "framework/draw/Sprite.h"
#include "framework/draw/VisualObject.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/view/VOWindow.h"
#include "framework/window/WndHook.h"
#include "platform/win32/Backend.h"
#include "platform/win32/WindowApi.h"

namespace {

using bench::Now;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 200;

// Copies the rectangles of one frame into another, row by row.
void CopyRects(const std::vector<RECT>& rects, const std::vector<WORD>& from, std::vector<WORD>& to)
{
    for (const RECT& r : rects)
        for (LONG y = r.top; y < r.bottom; ++y)
            std::memcpy(&to[static_cast<size_t>(y) * kWidth + r.left], &from[static_cast<size_t>(y) * kWidth + r.left],
                static_cast<size_t>(r.right - r.left) * sizeof(WORD));
}

// The registry, the screen with one full-screen view, its background and sprites.
struct Screen {
    CFrameBuffer registry;
    CVOWindow* view = new CVOWindow;
    bench::BenchScreen screen {view};
    bench::CopyingBackend& backend = screen.backend;
    CGameDoc* doc = screen.doc;
    std::vector<CVisualObject*> sprites;

    Screen()
    {
        Sheet(1, kWidth, kHeight, [](int x, int y) { return static_cast<BYTE>(x ^ y); });
        Sheet(2, 64, 64, [](int x, int y) {
            return static_cast<BYTE>((x - 32) * (x - 32) + (y - 32) * (y - 32) < 900 ? 1 + x : 0);
        });
        doc->SetBackground(NewPictureDrawable(1), 0xE900);
        CVisualObjectList* list = doc->GetOrCreateObjectList(0xE900);
        std::uint32_t seed = 99;
        for (int i = 0; i < kSprites; ++i) {
            auto* sprite = new CSprite;
            sprite->SetPicture(2);
            sprite->AddRef();
            auto* o = new CVisualObject;
            o->SetSprite(sprite);
            seed = seed * 1664525u + 1013904223u;
            o->m_x = static_cast<LONG>((seed >> 8) % (kWidth - 64));
            seed = seed * 1664525u + 1013904223u;
            o->m_y = static_cast<LONG>((seed >> 8) % (kHeight - 64));
            o->m_z = i;
            list->Add(o);
            sprites.push_back(o);
        }
        view->InvalidateAll();
        view->UnlockUpdate();
    }
    template <class Pattern> void Sheet(WORD number, int width, int height, Pattern pattern)
    {
        CFrmBufElement* e = registry.RegisterPictureSheet(PictureSheetEntry {number, 0}, false);
        e->m_surface.Init(registry.GetPicturePalette(number), width, height, nullptr, true);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                e->m_surface.m_pixels[y * e->m_surface.m_stride + x] = pattern(x, y);
    }
};

// wholeFrame: the reference copies a whole frame; else the rectangles the
// step presented.
template <class Step> void Run(benchmark::State& state, bool wholeFrame, Step step)
{
    Screen screen;
    std::vector<WORD> a(static_cast<size_t>(kWidth) * kHeight, 0x1234), b(a.size());
    const size_t bytes = a.size() * sizeof(WORD);
    double pathSeconds = 0, copySeconds = 0;
    int n = 0;
    for (auto _ : state) {
        screen.backend.m_presented.clear();
        const double t0 = Now();
        if (wholeFrame)
            std::memcpy(b.data(), a.data(), bytes);
        benchmark::ClobberMemory();
        const double t1 = Now();
        step(screen, n++);
        benchmark::ClobberMemory();
        const double t2 = Now();
        if (!wholeFrame)
            CopyRects(screen.backend.m_presented, a, b);
        benchmark::ClobberMemory();
        const double t3 = Now();
        pathSeconds += t2 - t1;
        copySeconds += (t1 - t0) + (t3 - t2);
        state.SetIterationTime(t2 - t1);
    }
    state.counters["x_memcpy"] = copySeconds > 0 ? pathSeconds / copySeconds : 0;
    state.counters["rects"] = n > 0 ? static_cast<double>(screen.backend.m_presented.size()) : 0;
}

void FullScreenCompose(benchmark::State& state)
{
    Run(state, true, [](Screen& s, int) {
        s.view->InvalidateAll();
        s.view->LockUpdate();
        s.view->UnlockUpdate();
    });
}
BENCHMARK(FullScreenCompose)->UseManualTime()->Unit(benchmark::kMicrosecond);

void OneSpriteMove(benchmark::State& state)
{
    Run(state, false, [](Screen& s, int n) {
        CVisualObject* o = s.sprites[kSprites / 2];
        s.view->LockUpdate();
        o->SetPos(o->m_x + ((n & 1) ? -3 : 3), o->m_y + ((n & 1) ? -2 : 2));
        s.view->UnlockUpdate();
    });
}
BENCHMARK(OneSpriteMove)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
