// The tool's program on the SDL backend (SDL_VIDEODRIVER=dummy): its window,
// the main dialog's picture as shown, and the close box's exit code.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/vornvxhard/ToolProgram.h"
#include "hardtool/CompanionMainDialog.h"
#include "hardtool/GameLink.h"
#include "hardtool/ObjectTableDialogs.h"
#include "hardtool/OfficerTableDialog.h"
#include "platform/toolkit/Dialog.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/win32/Clock.h"
#include "tests/hardtool/GameSnapshots.h"
#include "tests/hardtool/ToolFolder.h"
#include "tests/hardtool/ToolWindowFixture.h"
#include "tests/support/ImageDiff.h"
#include "tests/support/SdlEvents.h"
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

// The user at the tool's polls: first a click on 设置; at the next poll
// (the timer runs on under the settings dialog) the window is looked at and
// the close box ends the settings dialog; at the third the main dialog is
// looked at and closed.
class UserAtPolls : public CUnattachedGameLink {
public:
    explicit UserAtPolls(CSdlBackend& backend) : m_backend(backend) { }
    CString Tick(TickMode mode, ToolSettings& settings) override
    {
        switch (++polls) {
        case 1:
            PushClick(m_backend.Window(), tk::DialogX(164 + 16), tk::DialogY(134 + 9));
            break;
        case 2:
            settingsShown = Shown(m_backend);
            m_backend.RequestClose();
            break;
        default:
            title = SDL_GetWindowTitle(m_backend.Window());
            mainShown = Shown(m_backend);
            m_backend.RequestClose();
            break;
        }
        return CUnattachedGameLink::Tick(mode, settings);
    }
    int polls = 0;
    std::string title;
    RgbImage settingsShown;
    RgbImage mainShown;

private:
    CSdlBackend& m_backend;
};

class SteppingClock : public CManualClock {
public:
    ULONGLONG NowMilliseconds() override { return m_now += 5; }
};

TEST(ToolProgramOnSdl, ShowsItsDialogsAsStoredAndTheCloseBoxEndsWithZero)
{
    ScopedConfigHome home;
    ToolFolder folder;
    TempDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    SteppingClock clock;
    CScopedClock scoped(&clock);
    // Two options on, as in the stored picture of the settings dialog.
    std::string lines;
    for (int line = 1; line <= kSettingsFileLines; ++line)
        lines += std::to_string(line == 10 ? 1 : line == 11 ? 1 << 5 : ToolSettings().GetLineValue(line)) + "\r\n";
    TempDir::WriteText(kSettingsFileName, lines);
    CSdlBackend backend;
    backend.SetCodePage(936);
    UserAtPolls link(backend);
    EXPECT_EQ(0, RunToolProgram(backend, link));
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(3, link.polls);
    EXPECT_EQ("Quendra><", link.title);
    // The backend widens 5:5:5 its own way: a channel may differ by a little.
    EXPECT_TRUE(ImageDiff().Matches(link.settingsShown, "hardtool_settings_dialog", ImageTolerance { 8, 0 }));
    EXPECT_TRUE(ImageDiff().Matches(link.mainShown, "hardtool_main_dialog", ImageTolerance { 8, 0 }));
}

// The officer and city dialogs over the same game as their headless tests,
// shown through the SDL backend.
TEST(ToolDialogsOnSdl, TheOfficerAndCityDialogsLookAsStored)
{
    ToolFolder folder;
    CManualClock clock;
    CScopedClock scoped(&clock);
    CSdlBackend backend;
    backend.SetCodePage(936);
    SetWindowBackend(&backend);
    ASSERT_NE(nullptr, OpenToolWindow(kMainDialogCaption, 315, 260));
    RecordingGameLink link;
    link.attached = true;
    link.snapshots[gamelink::SnapshotTable::Persons] = gamelink::EncodeSnapshot(toolgame::Persons());
    link.snapshots[gamelink::SnapshotTable::Cities] = gamelink::EncodeSnapshot(toolgame::Cities());
    {
        OfficerTable table;
        OfficerTableDialog officers(table, &link);
        ASSERT_TRUE(officers.Create());
        tk::RedrawDialogs();
        EXPECT_TRUE(ImageDiff().Matches(Shown(backend), "hardtool_officer_dialog", ImageTolerance { 8, 0 }));
    }
    {
        CompanionMainDialog main(link);
        ASSERT_TRUE(main.Create());
        CityTableDialog cities(main);
        ASSERT_TRUE(cities.Create());
        tk::RedrawDialogs();
        EXPECT_TRUE(ImageDiff().Matches(Shown(backend), "hardtool_city_dialog", ImageTolerance { 8, 0 }));
    }
    CloseToolWindow();
    SetWindowBackend(nullptr);
}

} // namespace
