// The SDL backend speaks the program's code page: 950 for the game, 936 for
// the companion tool, in window titles and typed text alike.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/SdlBackend.h"

namespace {

struct CodePageCase {
    UINT codePage;
    const char* bytes; // 国 (code page 936) or 國 (code page 950)
};

class SdlCodePage : public testing::TestWithParam<CodePageCase> { };

TEST_P(SdlCodePage, TitleAndTypedTextUseTheProgramsCodePage)
{
    CSdlBackend backend;
    backend.SetCodePage(GetParam().codePage);
    ASSERT_TRUE(backend.OpenWindow(GetParam().bytes, 0, 0, 64, 48, false)) << backend.LastError();
    const std::string expected = GetParam().codePage == 936 ? "\xE5\x9B\xBD" : "\xE5\x9C\x8B"; // UTF-8
    EXPECT_EQ(expected, SDL_GetWindowTitle(backend.Window()));

    backend.EnableTextInput(true);
    SDL_Event e {};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(backend.Window());
    std::snprintf(e.text.text, sizeof e.text.text, "%s", expected.c_str());
    SDL_PushEvent(&e);
    std::vector<BackendEvent> events;
    backend.PollEvents(events);
    std::string typed;
    for (const BackendEvent& ev : events)
        if (ev.message == WM_CHAR)
            typed += static_cast<char>(ev.wParam);
    EXPECT_EQ(std::string(GetParam().bytes), typed);
    backend.CloseWindow();
}

INSTANTIATE_TEST_SUITE_P(Programs, SdlCodePage,
    testing::Values(CodePageCase { 936, "\xB9\xFA" }, CodePageCase { 950, "\xB0\xEA" }));

} // namespace
