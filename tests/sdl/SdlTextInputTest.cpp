// Text input end to end on the SDL backend (run with SDL_VIDEODRIVER=dummy):
// pushed SDL text and composition events reach a dialog's text field as code
// page 950 bytes and composition messages, text input runs only while the
// field takes input, its rectangle follows the picture's scale, and the
// caret blinks over the picture on the program's clock.
#include <SDL.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>

#include "framework/draw/Sprite.h"
#include "framework/view/Dialog.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/EditCtrl.h"
#include "framework/window/GameFrame.h"
#include "framework/window/WndHook.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/win32/Caret.h"
#include "platform/win32/Clock.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"

namespace {

// Each test runs a real frame and dialog on the SDL backend and feeds it by queueing SDL events;
// nothing reaches the dialog's field until Pump runs the program's message loop. The results are
// then read from three sides: the field's text and composition state, the backend's text input and
// caret state, and pixels read back from the renderer. The fixture builds backend, frame, screen
// buffers and dialog in that order and takes them down in reverse. Time comes from a manual clock,
// so it moves when a test advances it.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr RECT kDialogRect {200, 100, 600, 400};
constexpr int kFieldId = 21;

// The tests are compiled for code page 950: SDL's text is written as UTF-8 literals.
const char* Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// Gives the expected bytes independently of the field's own conversion. The buffer starts at 64
// bytes and is cut by what iconv left unused: 國a takes 2 + 1 bytes, so 61 are left over and the
// string becomes 3 long.
std::string ToCodePage950(const char* utf8)
{
    iconv_t cd = iconv_open("CP950", "UTF-8");
    std::string out(64, '\0');
    char* in = const_cast<char*>(utf8);
    size_t inLeft = std::strlen(utf8);
    char* o = out.data();
    size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// A dialog with a text field and one plain button, both held as members. The field's text position
// is worked out in screen coordinates from the dialog's corner, (200 + 10, 100 + 40), and matches
// the offsets 10 and 40 in the fixture's control table.
class CFieldDialog : public CDialog {
public:
    CFieldDialog(DialogTemplate* t, CGameDoc* doc)
        : CDialog(t)
    {
        m_pDoc = doc;
        m_button.SetBlank(40, 20, 0x00808080);
        m_field.SetBlank(160, 20, 0x00FFFFFF);
        m_field.SetInputLimits(16, -1, 1);
        m_field.m_nTextX = kDialogRect.left + 10;
        m_field.m_nTextY = kDialogRect.top + 40;
    }
    ~CFieldDialog() override
    {
        // The window has to go while the field, button and list still exist: they are destroyed
        // before the base class destructor runs.
        if (m_hWnd)
            DestroyWindow();
    }
    CVisualObjectList* GetObjectList() override { return &m_list; }
    CDIB* GetControlPicture(int id) override
    {
        if (id == kFieldId) {
            // The field learns its input window here, when the dialog asks for the picture,
            // because no window exists yet in the constructor.
            m_field.m_hInputWnd = GetRealWindow();
            return &m_field;
        }
        return &m_button;
    }
    BOOL PrepareControl(CDIB*, DialogControl*) override { return TRUE; }

    CEditCtrl m_field;

private:
    CButtonSprite m_button;
    CVisualObjectList m_list;
};

class SdlTextInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend must be in place before the hook and the frame, since the windows are made
        // through it.
        SetWindowBackend(&m_backend);
        ASSERT_TRUE(InitWndHook());
        SetDisplayMode(FALSE, 0, 0, kWidth, kHeight, 16);
        m_frame = new CGameFrame;
        ASSERT_TRUE(m_frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, nullptr)) << m_backend.LastError();
        ShowWindow(m_frame->m_hWnd, SW_SHOW);
        EXPECT_FALSE(SDL_IsTextInputActive()) << "no field takes input yet";
        SetScreenRect({0, 0, kWidth, kHeight});
        SetScreenColourDepth(16);
        ASSERT_TRUE(CreateScreenBuffers());
        m_dialog = new CFieldDialog(&m_template, &m_doc);
        ASSERT_TRUE(m_dialog->Create(&m_template, static_cast<CWnd*>(nullptr), nullptr));
        // The tests type without clicking first, so the field has to be the current control from
        // the start.
        ASSERT_EQ(m_dialog->GetCurrentControlId(), kFieldId);
    }
    void TearDown() override
    {
        // The dialog goes before its frame. Both pointers may still be null when an assertion
        // ended SetUp early, which delete and the test below allow for.
        delete m_dialog;
        if (m_frame && IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        FreeScreenBuffers();
        ShutdownWndHook();
        SetWindowBackend(nullptr);
        SetDisplayMode(TRUE, 0, 0, 0, 0, 16);
    }

    void PushText(const char* utf8)
    {
        SDL_Event e {};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(m_backend.Window());
        // The event was zeroed, so copying at most one byte less than the buffer keeps a
        // terminating zero.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    // The cursor counts characters, not UTF-8 bytes: 1 in 中國 lies after 中, although 中 takes three
    // bytes.
    void PushEditing(const char* utf8, int cursor)
    {
        SDL_Event e {};
        e.type = SDL_TEXTEDITING;
        e.edit.windowID = SDL_GetWindowID(m_backend.Window());
        std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
        e.edit.start = cursor;
        SDL_PushEvent(&e);
    }
    void PushKey(SDL_Keycode key, SDL_Scancode scancode)
    {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e {};
            e.type = type;
            e.key.windowID = SDL_GetWindowID(m_backend.Window());
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = key;
            e.key.keysym.scancode = scancode;
            SDL_PushEvent(&e);
        }
    }
    void Pump()
    {
        MSG msg;
        HookPumpMessages(&msg);
    }
    // The colour shown at a picture point (0x00RRGGBB).
    Uint32 ShownAt(int x, int y)
    {
        SDL_Renderer* r = m_backend.Renderer();
        SDL_Rect viewport;
        SDL_RenderGetViewport(r, &viewport);
        float sx = 0, sy = 0;
        SDL_RenderGetScale(r, &sx, &sy);
        // Picture points become output pixels through the renderer's current offset and scale; at
        // scale 0.5 with no offset, x = 210 reads column 105.
        const SDL_Rect at {static_cast<int>((viewport.x + x) * sx), static_cast<int>((viewport.y + y) * sy), 1, 1};
        // Scale and viewport are neutral while reading, because the point is already in output
        // pixels. Setting the logical size again afterwards restores both for the next present.
        SDL_RenderSetScale(r, 1.0f, 1.0f);
        SDL_RenderSetViewport(r, nullptr);
        Uint32 pixel = 0;
        SDL_RenderReadPixels(r, &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        SDL_RenderSetLogicalSize(r, kWidth, kHeight);
        return pixel & 0xFFFFFF;
    }

    // Member order matters: the clock is built before the scope that installs it and outlives it,
    // and the backend is made and destroyed while the manual clock is installed.
    CManualClock m_clock;
    CScopedClock m_scopedClock {&m_clock};
    CSdlBackend m_backend;
    CGameFrame* m_frame = nullptr;
    CGameDoc m_doc;
    DialogControl m_controls[2] {
        {kCtlTextField, kFieldId, 10, 40, 0, 0, 0, -1, 0}, {kCtlPushButton, 1, 10, 10, 0, 0, 0, -1, 0}};
    DialogTemplate m_template {0x7003, "", WS_POPUP, 0, 1, 2, m_controls, kDialogRect};
    CFieldDialog* m_dialog = nullptr;
};

} // namespace

TEST_F(SdlTextInput, TypedTextArrivesAsCodePage950AndBackspaceTakesACharacterWhole)
{
    EXPECT_TRUE(SDL_IsTextInputActive()) << "the field takes input";
    PushText(Utf8(u8"國"));
    PushText(Utf8(u8"a"));
    PushText(Utf8(u8"あ")); // code page 950 lacks it
    Pump();
    // The third character adds no byte and no substitute.
    EXPECT_EQ(m_dialog->m_field.GetText().str(), ToCodePage950(Utf8(u8"國a")));
    EXPECT_EQ(m_dialog->m_field.GetText(), "國a");

    // Two presses empty three bytes: the first takes a, the second both bytes of 國.
    PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    Pump();
    EXPECT_EQ(m_dialog->m_field.GetText(), "") << "國 went whole";
}

TEST_F(SdlTextInput, CompositionIsShownUntilCommittedAndKeepsEnter)
{
    PushText(Utf8(u8"a"));
    PushEditing(Utf8(u8"中國"), 1);
    Pump();
    EXPECT_TRUE(m_dialog->m_field.IsComposing());
    EXPECT_EQ(m_dialog->m_field.GetShownText().str(), ToCodePage950(Utf8(u8"a中國")));
    // The committed text excludes the composition, which shows in GetShownText alone.
    EXPECT_EQ(m_dialog->m_field.GetText(), "a");
    POINT caret {};
    ASSERT_TRUE(GetCaretPos(&caret));
    // Three cells of 8 pixels: one for a and two for 中, so x is 210 + 24 = 234.
    EXPECT_EQ(caret.x, m_dialog->m_field.m_nTextX + 3 * 8) << "at the composition's cursor, after 中";

    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    Pump();
    EXPECT_EQ(m_dialog->GetCurrentControlId(), kFieldId) << "Enter stays with the composition";

    // The committed text replaces the composition rather than following it, so 中國 appears once.
    PushText(Utf8(u8"中國"));
    Pump();
    EXPECT_FALSE(m_dialog->m_field.IsComposing());
    EXPECT_EQ(m_dialog->m_field.GetText().str(), ToCodePage950(Utf8(u8"a中國")));

    PushKey(SDLK_TAB, SDL_SCANCODE_TAB);
    Pump();
    EXPECT_EQ(m_dialog->GetCurrentControlId(), 1);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "leaving the field stops text input";
}

TEST_F(SdlTextInput, TextInputRectangleFollowsThePictureScale)
{
    const LONG x = m_dialog->m_field.m_nTextX, y = m_dialog->m_field.m_nTextY;
    // At full size the picture and the window share coordinates, so the rectangle starts at the
    // field's text position, one 16-pixel line high.
    RECT r = m_backend.TextInputRectInWindow();
    EXPECT_EQ(r.left, x);
    EXPECT_EQ(r.top, y);
    EXPECT_EQ(r.bottom - r.top, 16);

    SDL_SetWindowSize(m_backend.Window(), kWidth / 2, kHeight / 2);
    SDL_PumpEvents();
    r = m_backend.TextInputRectInWindow();
    // At half size (210, 140) becomes (105, 70) and the height 8; the tolerance of one pixel
    // allows for rounding.
    EXPECT_NEAR(r.left, x / 2, 1);
    EXPECT_NEAR(r.top, y / 2, 1);
    EXPECT_NEAR(r.bottom - r.top, 8, 1);
}

TEST_F(SdlTextInput, CaretBlinksOverThePictureOnTheProgramsClock)
{
    // The caret shows the inverse of the picture under it.
    ASSERT_TRUE(PresentWhole());
    const int x = m_dialog->m_field.m_nTextX, y = m_dialog->m_field.m_nTextY + 4;
    // The colour one pixel right of the caret stands for the picture beneath it, so the field must
    // be of one colour there.
    const Uint32 under = ShownAt(x + 1, y);
    EXPECT_TRUE(m_backend.IsCaretDrawn());
    // White is 0xF8 a channel, five bits shifted up by three; over white the caret therefore reads
    // 0, and over black 0xF8F8F8.
    EXPECT_EQ(ShownAt(x, y), 0xF8F8F8u - under);
    EXPECT_EQ(ShownAt(x, y + 16), under) << "one cell high";

    // One blink time turns the caret off and a second turns it on again; the pump after each
    // advance lets the program notice the time.
    m_clock.Advance(GetCaretBlinkTime());
    Pump();
    EXPECT_FALSE(m_backend.IsCaretDrawn());
    EXPECT_EQ(ShownAt(x, y), under);

    m_clock.Advance(GetCaretBlinkTime());
    Pump();
    EXPECT_TRUE(m_backend.IsCaretDrawn());
}
