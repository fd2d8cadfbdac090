// The tool's program on the SDL backend (SDL_VIDEODRIVER=dummy): its window,
// the main dialog's picture as shown, and the close box's exit code.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/vornvxhard/ToolProgram.h"
#include "hardtool/GameLink.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/win32/Clock.h"
#include "tests/hardtool/ToolFolder.h"
#include "tests/support/ImageDiff.h"
#include "tests/support/TempDir.h"

namespace {

// What the window shows, as 8-bit RGB.
RgbImage Shown(CSdlBackend& backend)
{
    int width = 0, height = 0;
    SDL_RenderGetLogicalSize(backend.Renderer(), &width, &height);
    RgbImage image { width, height, std::vector<BYTE>(static_cast<size_t>(width) * height * 3) };
    std::vector<Uint32> pixels(static_cast<size_t>(width) * height);
    SDL_RenderReadPixels(backend.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Uint32 p = pixels[static_cast<size_t>(y) * width + x];
            BYTE* out = image.At(x, y);
            out[0] = static_cast<BYTE>(p >> 16);
            out[1] = static_cast<BYTE>(p >> 8);
            out[2] = static_cast<BYTE>(p);
        }
    return image;
}

// At its second poll (the status line written by the first) the window is
// looked at and then closed with its close box.
class LookThenClose : public CUnattachedGameLink {
public:
    explicit LookThenClose(CSdlBackend& backend) : m_backend(backend) { }
    CString Tick(int mode, const ToolSettings& settings) override
    {
        if (++polls == 2) {
            title = SDL_GetWindowTitle(m_backend.Window());
            shown = Shown(m_backend);
            m_backend.RequestClose();
        }
        return CUnattachedGameLink::Tick(mode, settings);
    }
    int polls = 0;
    std::string title;
    RgbImage shown;

private:
    CSdlBackend& m_backend;
};

class SteppingClock : public CManualClock {
public:
    ULONGLONG NowMilliseconds() override { return m_now += 5; }
};

TEST(ToolProgramOnSdl, ShowsTheMainDialogAndTheCloseBoxEndsWithZero)
{
    ScopedConfigHome home;
    ToolFolder folder;
    TempDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    SteppingClock clock;
    CScopedClock scoped(&clock);
    CSdlBackend backend;
    backend.SetCodePage(936);
    LookThenClose link(backend);
    EXPECT_EQ(0, RunToolProgram(backend, link));
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(2, link.polls);
    EXPECT_EQ("Quendra><", link.title);
    // The backend widens 5:5:5 its own way: a channel may differ by a little.
    EXPECT_TRUE(ImageDiff().Matches(link.shown, "hardtool_main_dialog", ImageTolerance { 8, 0 }));
}

} // namespace
