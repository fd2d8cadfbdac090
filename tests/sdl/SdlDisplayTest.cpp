// Display modes and dialog input on the SDL backend (run with
// SDL_VIDEODRIVER=dummy): the frame opens in a window or full screen, the
// 1024 x 768 picture stays whole and keeps its aspect in any window size, and
// pushed SDL mouse events reach a dialog's button as Windows messages.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/draw/Sprite.h"
#include "framework/view/Dialog.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/GameFrame.h"
#include "framework/window/WndHook.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/win32/Clock.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"
#include "tests/support/SdlEvents.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Every test gets a fresh backend and hook. The backend and the screen buffers are reached through
// global functions, so what SetUp and MakeFrame install there has to be taken out again in
// TearDown.
class SdlDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetWindowBackend(&m_backend);
        ASSERT_TRUE(InitWndHook());
    }
    void TearDown() override
    {
        // The window goes first, while the hook and the backend it was created with are still
        // installed. A test that never called MakeFrame leaves m_frame null and skips this.
        if (m_frame && IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        FreeScreenBuffers();
        ShutdownWndHook();
        // m_backend dies with the fixture, so the global pointer to it must not outlive the test.
        SetWindowBackend(nullptr);
        SetDisplayMode(TRUE, 0, 0, 0, 0, 16);
    }

    void MakeFrame(BOOL fullScreen)
    {
        // The mode has to be set before LoadFrame, which is given no size of its own.
        SetDisplayMode(fullScreen, 0, 0, kWidth, kHeight, 16);
        m_frame = new CGameFrame;
        ASSERT_TRUE(m_frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, nullptr)) << m_backend.LastError();
        ShowWindow(m_frame->m_hWnd, SW_SHOW);
        ASSERT_NE(m_backend.Window(), nullptr);
    }

    bool IsFullScreen() const
    {
        // SDL_WINDOW_FULLSCREEN_DESKTOP includes the bit of plain SDL_WINDOW_FULLSCREEN, so the
        // whole mask is compared; a test for non-zero would also accept exclusive full screen.
        return (SDL_GetWindowFlags(m_backend.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP)
            == SDL_WINDOW_FULLSCREEN_DESKTOP;
    }

    // Presents a black picture with a red block at its top-left corner and a
    // blue one at its bottom-right corner, then reads the colours shown where
    // the picture's corners land.
    void PresentAndReadCorners(Uint32* topLeft, Uint32* bottomRight)
    {
        std::vector<WORD> frame(static_cast<size_t>(kWidth) * kHeight, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Pixels are 5-5-5: 0x7C00 is full red, 0x001F full blue. The second index mirrors
                // the first, so (0, 0) pairs with (1023, 767) and (7, 7) with (1016, 760).
                frame[static_cast<size_t>(y) * kWidth + x] = 0x7C00;
                frame[static_cast<size_t>(kHeight - 1 - y) * kWidth + (kWidth - 1 - x)] = 0x001F;
            }
        m_backend.Present(frame.data(), kWidth, kHeight, kWidth * 2);
        SDL_Renderer* r = m_backend.Renderer();
        SDL_Rect viewport;
        // SDL reports the viewport in logical units, so the bar beside the picture is included
        // before scaling. In an 800 x 700 window the scale is 0.78125 and the 50-pixel top bar
        // reads as y = 64: row 2 lands at (64 + 2) * 0.78125, output row 51, and row 765 at output
        // row 647. Both are inside the picture's rows 50 to 649.
        SDL_RenderGetViewport(r, &viewport);
        float sx = 0, sy = 0;
        SDL_RenderGetScale(r, &sx, &sy);
        // Output pixels of the picture's corners (inside the marker blocks).
        const SDL_Rect a {static_cast<int>((viewport.x + 2) * sx), static_cast<int>((viewport.y + 2) * sy), 1, 1};
        const SDL_Rect b {
            static_cast<int>((viewport.x + kWidth - 3) * sx), static_cast<int>((viewport.y + kHeight - 3) * sy), 1, 1};
        // Reads are in logical coordinates: undo the scale for the raw output.
        SDL_RenderSetScale(r, 1.0f, 1.0f);
        SDL_RenderSetViewport(r, nullptr);
        SDL_RenderReadPixels(r, &a, SDL_PIXELFORMAT_ARGB8888, topLeft, 4);
        SDL_RenderReadPixels(r, &b, SDL_PIXELFORMAT_ARGB8888, bottomRight, 4);
        // Setting the logical size again makes SDL recompute the scale and viewport that were
        // reset for the reads; without it the next picture would be drawn unscaled.
        SDL_RenderSetLogicalSize(r, kWidth, kHeight);
    }

    // Checks the geometry first, then the pixels: equal scales rule out stretching, the scaled
    // size must fit the output, and the two corner markers must be visible. It presents its own
    // picture, replacing what was shown.
    void ExpectWholePicture()
    {
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(m_backend.Renderer(), &lw, &lh);
        EXPECT_EQ(lw, kWidth);
        EXPECT_EQ(lh, kHeight);
        float sx = 0, sy = 0;
        SDL_RenderGetScale(m_backend.Renderer(), &sx, &sy);
        EXPECT_FLOAT_EQ(sx, sy) << "aspect kept";
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(m_backend.Renderer(), &ow, &oh);
        // The half pixel allows for rounding in the float scale.
        EXPECT_LE(kWidth * sx, ow + 0.5f);
        EXPECT_LE(kHeight * sy, oh + 0.5f);
        Uint32 topLeft = 0, bottomRight = 0;
        PresentAndReadCorners(&topLeft, &bottomRight);
        // The mask drops the alpha byte, which says nothing about the picture.
        EXPECT_EQ(topLeft & 0xFFFFFF, 0xFF0000u) << std::hex << topLeft;
        EXPECT_EQ(bottomRight & 0xFFFFFF, 0x0000FFu) << std::hex << bottomRight;
    }

    // The colour shown at a picture point (0x00RRGGBB).
    Uint32 ShownAt(int x, int y)
    {
        SDL_Renderer* r = m_backend.Renderer();
        SDL_Rect viewport;
        SDL_RenderGetViewport(r, &viewport);
        float sx = 0, sy = 0;
        SDL_RenderGetScale(r, &sx, &sy);
        const SDL_Rect at {static_cast<int>((viewport.x + x) * sx), static_cast<int>((viewport.y + y) * sy), 1, 1};
        SDL_RenderSetScale(r, 1.0f, 1.0f);
        SDL_RenderSetViewport(r, nullptr);
        Uint32 pixel = 0;
        SDL_RenderReadPixels(r, &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        SDL_RenderSetLogicalSize(r, kWidth, kHeight);
        return pixel & 0xFFFFFF;
    }

    CSdlBackend m_backend;
    CGameFrame* m_frame = nullptr;
};

// Real milliseconds that a call takes.
template <class Call> Uint64 MillisecondsOf(Call call)
{
    // SDL's ticks are real time even while a CScopedClock has replaced the program's clock, which
    // the second wait measured below depends on.
    const Uint64 start = SDL_GetTicks64();
    call();
    return SDL_GetTicks64() - start;
}

} // namespace

TEST_F(SdlDisplay, APartialPresentShowsOnlyItsRectangleWithEachChannelWidenedToEightBits)
{
    MakeFrame(FALSE);
    std::vector<WORD> frame(static_cast<size_t>(kWidth) * kHeight, 0);
    // A black picture first, so that whatever the partial present leaves alone has a known colour.
    m_backend.Present(frame.data(), kWidth, kHeight, kWidth * 2);
    frame[static_cast<size_t>(100) * kWidth + 200] = 0x4210; // 16 of 31 in each channel
    frame[static_cast<size_t>(101) * kWidth + 201] = 0x7FFF;
    frame[static_cast<size_t>(300) * kWidth + 300] = 0x7C00; // outside the rectangle
    // The right and bottom edges are exclusive: columns 200 and 201 and rows 100 and 101 are
    // shown, which takes in both changed pixels but not (300, 300).
    m_backend.PresentRect(frame.data(), kWidth, kHeight, kWidth * 2, RECT {200, 100, 202, 102});
    // Widening repeats the top bits: 16 becomes 16 * 8 + 16 / 4 = 132, or 0x84. A bare shift would
    // give 0x80, and 0xF8 instead of 0xFF for a full channel.
    EXPECT_EQ(ShownAt(200, 100), 0x848484u) << std::hex << ShownAt(200, 100);
    EXPECT_EQ(ShownAt(201, 101), 0xFFFFFFu) << "full stays full";
    EXPECT_EQ(ShownAt(300, 300), 0u) << "the rest of the picture is as it was presented";
    m_backend.Present(frame.data(), kWidth, kHeight, kWidth * 2);
    EXPECT_EQ(ShownAt(300, 300), 0xFF0000u);
}

TEST_F(SdlDisplay, TheEventWaitEndsAtOnceForAQueuedEventAndNeverWaitsForATestsClock)
{
    MakeFrame(FALSE);
    std::vector<BackendEvent> events;
    // Drains what opening the window queued, so the close request is the one event counted later.
    m_backend.PollEvents(events);
    m_backend.RequestClose();
    // The wait must leave the event in the queue, as the poll below still expects it. The limit of
    // a minute against a bound of one second tells an early return from a timeout.
    EXPECT_LT(MillisecondsOf([&] { m_backend.WaitEvents(60000); }), 1000u) << "an event is queued";
    events.clear();
    m_backend.PollEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, static_cast<UINT>(WM_CLOSE));
    CManualClock clock;
    // The queue is empty again by now, so only the manual clock can make this second wait return
    // early.
    CScopedClock scoped(&clock);
    EXPECT_LT(MillisecondsOf([&] { m_backend.WaitEvents(60000); }), 1000u)
        << "a time on the manual clock means nothing in real time";
}

TEST_F(SdlDisplay, FrameOpensInAWindowOfThePicturesSize)
{
    MakeFrame(FALSE);
    EXPECT_FALSE(IsFullScreen());
    int w = 0, h = 0;
    SDL_GetWindowSize(m_backend.Window(), &w, &h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    ExpectWholePicture();
}

TEST_F(SdlDisplay, FrameOpensFullScreenAndSwitchingKeepsThePictureWhole)
{
    MakeFrame(TRUE);
    EXPECT_TRUE(IsFullScreen());
    ExpectWholePicture();

    // Leaving full screen has to bring back the 1024 x 768 window, although this frame never had
    // one before.
    m_backend.SetFullScreen(false);
    EXPECT_FALSE(IsFullScreen());
    int w = 0, h = 0;
    SDL_GetWindowSize(m_backend.Window(), &w, &h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    ExpectWholePicture();

    m_backend.SetFullScreen(true);
    EXPECT_TRUE(IsFullScreen());
    ExpectWholePicture();
}

TEST_F(SdlDisplay, PictureFitsAWindowOfAnotherShape)
{
    MakeFrame(FALSE);
    // 800 x 700 is narrower than 4:3, so the width decides: 800 / 1024 = 0.78125, against 700 /
    // 768 = 0.91 for the height. The picture is 600 rows tall and 100 rows stay as bars.
    SDL_SetWindowSize(m_backend.Window(), 800, 700);
    ExpectWholePicture();
    float sx = 0, sy = 0;
    SDL_RenderGetScale(m_backend.Renderer(), &sx, &sy);
    EXPECT_NEAR(sx, 800.0f / kWidth, 0.01f);
}

namespace {

// A dialog that needs no game data: one blank picture serves for any control, and mouse button
// messages are recorded before CDialog handles them.
class CClickDialog : public CDialog {
public:
    explicit CClickDialog(DialogTemplate* t, CGameDoc* doc)
        : CDialog(t)
    {
        m_pDoc = doc;
        m_picture.SetBlank(40, 20, 0x00808080);
    }
    ~CClickDialog() override
    {
        // Done here because m_picture and m_list are destroyed before the base destructor runs.
        if (m_hWnd)
            DestroyWindow();
    }
    CVisualObjectList* GetObjectList() override { return &m_list; }
    CDIB* GetControlPicture(int) override { return &m_picture; }
    BOOL PrepareControl(CDIB*, DialogControl*) override { return TRUE; }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
            received.push_back({message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
    void OnModalIdle() override
    {
        // The click is pushed once, from inside the modal loop, so that the loop itself has to
        // fetch and dispatch it.
        if (++idles == 2 && push)
            push();
        // A click that never arrives ends the loop with 99, so the test fails on the result
        // instead of hanging.
        if (idles > 500)
            EndModalLoop(99);
    }

    struct Received {
        UINT message;
        int x;
        int y;
    };
    std::vector<Received> received;
    std::function<void()> push;
    int idles = 0;

private:
    CButtonSprite m_picture;
    CVisualObjectList m_list;
};

} // namespace

TEST_F(SdlDisplay, ClickOnADialogButtonEndsTheDialog)
{
    MakeFrame(FALSE);
    SetScreenRect({0, 0, kWidth, kHeight});
    SetScreenColourDepth(16);
    // TearDown frees these buffers.
    ASSERT_TRUE(CreateScreenBuffers());
    CGameDoc doc;
    // The button's number 1 equals IDOK, the result expected from DoModal.
    DialogControl ok {kCtlPushButton, 1, 30, 40, 0, 0, 0, -1, 0};
    DialogTemplate t {0x7002, "", WS_POPUP, 0, 1, 1, &ok, {200, 100, 600, 400}};
    CClickDialog dialog(&t, &doc);
    dialog.push = [&] {
        // With the dialog's corner at (200, 100), this point is (35, 45) in the dialog. The 40 x
        // 20 button at (30, 40) reaches to (70, 60), so the click hits it.
        PushClick(m_backend.Window(), 235, 145);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.received.size(), 2u);
    EXPECT_EQ(dialog.received[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(dialog.received[1].message, WM_LBUTTONUP);
    for (const auto& m : dialog.received) {
        EXPECT_EQ(m.x, 35) << "dialog client coordinates";
        EXPECT_EQ(m.y, 45);
    }
}
