// The game's base dialog: placement at the template's rectangle on a
// full-screen window, the control set-up by kind, scroll bars and system
// buttons under the mouse and the wheel, arrow-key focus, right clicks,
// forwarding to a parent dialog, help topics and the periodic refresh.
#include "tests/ui/DialogKitFixture.h"

#include "framework/draw/TextEngine.h"
#include "tests/support/GameFontFixtures.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"
#include "ui/dialog/HelpTopics.h"
#include "ui/font/GameFonts.h"
#include "ui/motion/MotionVO.h"

namespace {

// Single-byte letters are half as wide as the font's square cell: 24 pixels for font 0 give 12.
// The label margins below are worked out from this.
int GetTextHalfWidth(int font)
{
    return GetGameFontGlyphSize(font) / 2;
}

// A 400 x 400 frame centred on the 1024 x 768 screen: (1024 - 400) / 2 = 312 and (768 - 400) / 2 =
// 184.
constexpr RECT kFrame {312, 184, 712, 584};
constexpr DWORD kButton = kCtlPushButton;

// Adds the pictures that scroll bars and system buttons are drawn from. Each picture starts at its
// own colour and counts up by frame, so a pixel read from the screen identifies both.
class VornDlgTest : public DialogKitFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first. The pictures are then added before any test creates a
        // dialog, because controls take their sizes from them.
        DialogKitFixture::SetUp();
        // Scroll-bar parts (style 0): tracks of 2 frames, arrows of 4, the thumb's three pieces of 2.
        ASSERT_TRUE(m_pictures.AddFrames(374, 16, 200, 2, 10));
        ASSERT_TRUE(m_pictures.AddFrames(375, 16, 200, 2, 20));
        ASSERT_TRUE(m_pictures.AddFrames(373, 16, 16, 4, 30));
        ASSERT_TRUE(m_pictures.AddFrames(372, 16, 16, 4, 40));
        ASSERT_TRUE(m_pictures.AddFrames(377, 16, 8, 2, 50));
        ASSERT_TRUE(m_pictures.AddFrames(378, 16, 4, 2, 60));
        ASSERT_TRUE(m_pictures.AddFrames(379, 16, 4, 2, 70));
        // A system button's picture: four frames of 20 x 10.
        ASSERT_TRUE(m_pictures.AddFrames(900, 20, 10, 4, 80));
    }
};

// A button, a scroll bar of 200 pixels, a system button.
std::vector<DialogControl> BarControls()
{
    // Positions are relative to the frame. Tests find the controls by id: 10 is the button, 50 the
    // scroll bar at (100, 20), and 60 the system button at (300, 10) with picture 900.
    return {MakeGameControl(0, kButton, 10, 10, 20, 40, 20), MakeGameControl(kKindScrollBar, 0, 50, 100, 20, 16, 200),
        MakeSystemButtonControl(0, 60, 300, 10, 900)};
}

} // namespace

TEST_F(VornDlgTest, ContentSitsAtTheTemplateRectangleOnAFullScreenWindow)
{
    std::vector<DialogControl> controls {MakeGameControl(0, kButton, 10, 10, 20, 40, 20)};
    DialogTemplate t = MakeTemplate(controls, kFrame, 0x7001);
    CKitDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());

    RECT window {};
    // The window covers the whole screen whatever the template's rectangle is; the rectangle
    // shifts the controls instead.
    ASSERT_TRUE(GetWindowRectInRealClient(dialog.m_hWnd, &window));
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.right, 1024);
    EXPECT_EQ(window.bottom, 768);
    CVisualObject* o = dialog.GetControlObject(10);
    ASSERT_NE(o, nullptr);
    // The frame's corner plus the control's place: 312 + 10 and 184 + 20.
    EXPECT_EQ(o->m_x, 322);
    EXPECT_EQ(o->m_y, 204);
    RECT frame {};
    dialog.GetFrameRect(&frame);
    // The frame is reported by its size, 712 - 312 = 400, not in screen coordinates.
    EXPECT_EQ(frame.right, 400);
    EXPECT_EQ(frame.bottom, 400);
    EXPECT_EQ(dialog.GetTemplateId(), 0x7001);
    // The copy hides the dialog's own background; the template itself is untouched.
    EXPECT_EQ(m_doc.GetBackground(0x7001)->m_blendMode, 1u);
    EXPECT_EQ(t.rect.left, 312);
    EXPECT_EQ(t.backgroundMode, 0);
    EXPECT_EQ(dialog.m_nLockCount, 0) << "the lock taken while the controls were made is released once shown";
}

TEST_F(VornDlgTest, TranslucentDialogBlendsItsBackgroundAtHalf)
{
    std::vector<DialogControl> controls {MakeGameControl(0, kButton, 10, 10, 20, 40, 20)};
    DialogTemplate t = MakeTemplate(controls, kFrame);
    // The third argument asks for translucency. The background then gets the half blend instead of
    // the mode 1 an ordinary dialog sets.
    CKitDialog dialog(&t, &m_doc, TRUE);
    ASSERT_TRUE(dialog.CreateDefault());
    EXPECT_EQ(m_doc.GetBackground(0x7001)->m_blendMode, CVornDlg::kTranslucentBlend);
}

// Every kind is accepted; kinds without a set-up keep their object as given.
TEST_F(VornDlgTest, EveryKindIsAcceptedAndTheKitsOwnKindsAreSetUp)
{
    // One control of each kind with id 100 + kind, so a kind can be found again from its id.
    // System buttons need their own maker because they take a picture number instead of a size and
    // text.
    std::vector<DialogControl> controls;
    for (int kind = 0; kind <= 46; ++kind)
        controls.push_back(kind == kKindSystemButton ? MakeSystemButtonControl(0, 100 + kind, 0, 0, 900)
                                                     : MakeGameControl(kind, 0, 100 + kind, 10, 20, 100, 40, "AB"));
    DialogTemplate t = MakeTemplate(controls, kFrame);
    CKitDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());
    // The font each kind's text is laid out in (-1: no text of the kit).
    const int font[47] = {0, 1, 2, 0, 1, 2, -1, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, -1, -1, -1, -1, -1, -1, -1, 1, 0, 0,
        0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 0, 1, 0, -1};
    for (int kind = 0; kind <= 46; ++kind) {
        SCOPED_TRACE(kind);
        const int id = 100 + kind;
        ASSERT_NE(dialog.GetControlObject(id), nullptr);
        // The set-up is called directly so that its return value can be checked for each kind. The
        // checks below see the control as it stands after this call.
        EXPECT_TRUE(dialog.PrepareControl(dialog.GetControlPicture(id), dialog.FindControlEntry(id)));
        CDIB* drawable = dialog.GetControlPicture(id);
        // The first cast that matches takes the control, so the order matters wherever one kit
        // class derives from another.
        if (auto* parts = DynamicDowncast<CVornTextPartsBtn>(drawable)) {
            // The kinds of parts buttons are not one unbroken run, so the table row is found in
            // two ways: kind 29 gives row 3, kind 44 gives row 13.
            const int row = kind >= 44 ? kind - 31 : kind - 26;
            EXPECT_EQ(parts->m_pTextSprite->m_font, font[kind]);
            EXPECT_EQ(parts->m_textX, kPartsButtonStyles[row].textX);
            EXPECT_EQ(parts->m_reserved, kPartsButtonStyles[row].reserved);
            EXPECT_EQ(parts->m_parts[0], kPartsButtonStyles[row].left);
        } else if (auto* button = DynamicDowncast<CVornTextBtn>(drawable)) {
            EXPECT_EQ(button->m_pTextSprite->m_font, font[kind]);
            EXPECT_EQ(button->GetWidth(), 100);
            EXPECT_EQ(button->m_baseColour, 0x80101010u);
        } else if (auto* label = DynamicDowncast<CVornText>(drawable)) {
            EXPECT_EQ(label->m_font, font[kind]);
            // The text is "AB", two half-width letters. In font 0 that is 24 pixels, which leaves
            // a margin of (100 - 24) / 2 = 38.
            EXPECT_EQ(label->m_marginX, (100 - 2 * (GetTextHalfWidth(font[kind]))) / 2) << "centred";
            // Labels of kinds 10 to 12 have style 2, those from 13 up style 3, and those below 10
            // keep -1.
            EXPECT_EQ(label->GetStyle(), kind >= 13 ? 3 : kind >= 10 ? 2 : -1);
        } else if (auto* field = DynamicDowncast<CVornEditCtrl>(drawable)) {
            ASSERT_NE(field->GetLabel(), nullptr);
            EXPECT_EQ(field->GetLabel()->m_font, font[kind]);
            // Unlike a label's margin, the edit field's text position is absolute: frame 312,
            // control 10 and an inset of 4 make 326.
            EXPECT_EQ(field->m_nTextX, 312 + 10 + 4) << "the text area lies on the screen";
            EXPECT_EQ(field->GetWidth(), 108);
        } else if (auto* link = DynamicDowncast<CVornStaticLink>(drawable)) {
            EXPECT_EQ(link->m_label.m_font, font[kind]);
            EXPECT_TRUE(link->m_label.m_style & kTextUnderline);
            EXPECT_STREQ(link->m_strLink, "AB");
        } else {
            // Whatever matched no class must be marked -1 in the table, so a kind that loses its
            // text set-up fails here instead of passing unnoticed.
            EXPECT_EQ(font[kind], -1);
        }
    }
    CVornScrollBarCtrl* bar = dialog.Bar(100 + kKindScrollBar);
    // The width is that of the bar's 16-pixel pictures, not the control's 100; the height does
    // come from the control.
    EXPECT_EQ(bar->GetWidth(), 16);
    EXPECT_EQ(bar->GetHeight(), 40);
    EXPECT_EQ(bar->GetOwner(), &dialog);
    // One frame of picture 900 sets the width, although the control was given no size.
    EXPECT_EQ(dialog.SysButton(100 + kKindSystemButton)->GetWidth(), 20);
    CDIB* blank = dialog.GetControlPicture(100 + kKindBlank);
    EXPECT_EQ(blank->m_fillColour, 0x80101010u);
    EXPECT_EQ(blank->GetWidth(), 100);
    EXPECT_EQ(dialog.GetControlObject(100 + kKindParamTable)->m_z, 2) << "a parameter table lies at depth 2";
    // System buttons are also found by index. Index 0 is the one in this template, and an index
    // that no control has gives null.
    EXPECT_EQ(dialog.GetSystemButtonObject(0), dialog.GetControlObject(100 + kKindSystemButton));
    EXPECT_EQ(dialog.GetSystemButtonObject(1), nullptr);
    // These kinds have no set-up, so their fill colour must still be the one they were created
    // with, unlike the blank control above.
    for (int kind : {6, 19, 23, 24}) {
        const CDIB* untouched = dialog.GetControlPicture(100 + kind);
        EXPECT_EQ(untouched->m_fillColour, 0x00808080u) << kind;
    }
}

TEST_F(VornDlgTest, WheelMovesShownScrollBarsByTheScrollLinesWithinTheirRange)
{
    auto controls = BarControls();
    DialogTemplate t = MakeTemplate(controls, kFrame);
    CKitDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());
    CVornScrollBarCtrl* bar = dialog.Bar(50);
    bar->SetMaximum(20);
    // The expected positions below assume three lines to a wheel notch, so the test stops here if
    // that differs.
    ASSERT_EQ(GetWheelScrollLines(), 3);

    struct Case {
        int from;
        int delta;
        int to;
    };
    // A notch is 120 and a positive delta scrolls up: 240 from 10 gives 10 - 2 * 3 = 4. From 19,
    // three notches down would reach 28 and stop at 20. Half a notch moves nothing.
    const Case cases[] = {{10, 240, 4}, {10, -120, 13}, {1, 240, 0}, {19, -360, 20}, {10, 60, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        bar->SetPosition(c.from);
        const int changes = dialog.scrollChanges;
        EXPECT_TRUE(dialog.OnMouseWheel(0, c.delta, 0, 0));
        EXPECT_EQ(bar->GetPosition(), c.to);
        // Each wheel call reports one scroll change, however many lines it moves and even when the
        // position stays the same.
        EXPECT_EQ(dialog.scrollChanges, changes + 1);
    }
    // With its only bar hidden the dialog leaves the wheel unhandled and returns FALSE.
    dialog.HideControl(50);
    bar->SetPosition(10);
    EXPECT_FALSE(dialog.OnMouseWheel(0, 240, 0, 0)) << "a hidden bar is not scrolled";
    EXPECT_EQ(bar->GetPosition(), 10);
}

TEST_F(VornDlgTest, WheelMessageReachesTheDialog)
{
    auto controls = BarControls();
    DialogTemplate t = MakeTemplate(controls, kFrame);
    CKitDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());
    dialog.Bar(50)->SetMaximum(20);
    dialog.Bar(50)->SetPosition(10);
    ::SendMessage(dialog.m_hWnd, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<DWORD>(-120) << 16), 0);
    // The delta travels in the high word of the message's first parameter; -120 is one notch down,
    // so 10 becomes 13.
    EXPECT_EQ(dialog.Bar(50)->GetPosition(), 13);
}

TEST_F(VornDlgTest, ArrowRepeatsAfter200MsOnTheOwnersTimerAndAReleaseOverItClicks)
{
    auto controls = BarControls();
    DialogTemplate t = MakeTemplate(controls, kFrame);
    CKitDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());
    CVornScrollBarCtrl* bar = dialog.Bar(50);
    bar->SetMaximum(10);
    bar->SetPage(5);
    bar->SetPosition(0);

    // The bar is 200 high and its arrows 16, so 4 pixels from the bottom falls inside the down
    // arrow.
    const POINT down = At(dialog, 50, 4, 200 - 4); // the down arrow
    m_backend.MouseMove(down.x, down.y);
    m_backend.MouseDown(0, down.x, down.y);
    Pump();
    EXPECT_EQ(bar->GetPosition(), 1) << "the press steps once";
    EXPECT_EQ(bar->GetState(), CVornScrollBarCtrl::kPressed);
    EXPECT_EQ(dialog.scrollChanges, 1);

    m_clock.Advance(256); // the first tick turns the press into repeating (200 ms passed)
    Pump();
    EXPECT_EQ(bar->GetState(), CVornScrollBarCtrl::kRepeating);
    // The tick that starts the repeat does not step. Only the later ticks do, which takes the
    // position from 1 to 3 in the next two.
    EXPECT_EQ(bar->GetPosition(), 1);
    m_clock.Advance(256);
    Pump();
    m_clock.Advance(256);
    Pump();
    EXPECT_EQ(bar->GetPosition(), 3);
    EXPECT_EQ(dialog.scrollChanges, 3);

    // The release sends the command at once, but the bar leaves the repeating state only when the
    // timer next ticks.
    m_backend.MouseUp(0, down.x, down.y);
    Pump();
    EXPECT_EQ(dialog.commands, std::vector<int> {50}) << "the release over an arrow is a click of the bar";
    m_clock.Advance(256);
    Pump();
    EXPECT_EQ(bar->GetState(), CVornScrollBarCtrl::kIdle) << "the next tick ends the repeat";
    // Long enough for several more ticks: once idle, the bar must not step again.
    m_clock.Advance(1024);
    Pump();
    EXPECT_EQ(bar->GetPosition(), 3);
}

TEST_F(VornDlgTest, ShortPressDoesNotRepeatBefore200Ms)
{
    auto controls = BarControls();
    DialogTemplate t = MakeTemplate(controls, kFrame);
    CKitDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());
    CVornScrollBarCtrl* bar = dialog.Bar(50);
    bar->SetMaximum(10);
    bar->SetPosition(5);
    // Four pixels from the top lies in the up arrow, so the press takes the position from 5 to 4.
    const POINT up = At(dialog, 50, 4, 4);
    m_backend.MouseDown(0, up.x, up.y);
    Pump();
    EXPECT_EQ(bar->GetPosition(), 4);
    // A timer message before the delay changes nothing.
    m_clock.Advance(150);
    // The timer's id is the template id. Calling the handler directly, with the clock at 150 ms,
    // tests the 200 ms delay without waiting for a tick of the real timer.
    dialog.OnTimer(static_cast<UINT_PTR>(dialog.GetTemplateId()));
    EXPECT_EQ(bar->GetState(), CVornScrollBarCtrl::kPressed);
}

TEST_F(VornDlgTest, ThumbDragFollowsThePointerAndAReleaseOnItClicks)
{
    auto controls = BarControls();
    DialogTemplate t = MakeTemplate(controls, kFrame);
    CKitDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());
    CVornScrollBarCtrl* bar = dialog.Bar(50);
    bar->SetMaximum(10);
    bar->SetPage(5);
    bar->SetPosition(0);
    // Between the two arrows lie 200 - 2 * 16 = 168 pixels. A page of 5 against a maximum of 10
    // gives the thumb 168 * 5 / 15 = 56 of them.
    ASSERT_EQ(bar->GetThumbLength(), 56);
    // At position 0 the thumb covers 16 to 72 of the bar, so 20 is on it.
    const POINT thumb = At(dialog, 50, 4, 20);
    m_backend.MouseDown(0, thumb.x, thumb.y);
    Pump();
    ASSERT_EQ(bar->GetPressedPart(), CVornScrollBarCtrl::kPartThumb);
    // 112 pixels of travel for 10 steps: 56 pixels down is half way.
    m_backend.MouseMove(thumb.x, thumb.y + 56, MK_LBUTTON);
    Pump();
    EXPECT_EQ(bar->GetPosition(), 5);
    // The pointer is now far below the bar, yet the drag still follows it; only the position is
    // limited.
    m_backend.MouseMove(thumb.x, thumb.y + 500, MK_LBUTTON);
    Pump();
    EXPECT_EQ(bar->GetPosition(), 10) << "limited to the maximum";
    // At the maximum the thumb has moved down by its 112 pixels of travel and covers 128 to 184,
    // so this point is on it and the release counts as a click.
    const POINT on = At(dialog, 50, 4, 130);
    m_backend.MouseUp(0, on.x, on.y);
    Pump();
    EXPECT_EQ(dialog.commands, std::vector<int> {50});
    EXPECT_EQ(bar->GetState(), CVornScrollBarCtrl::kReleased);
}

TEST_F(VornDlgTest, SystemButtonClicksOnlyWhenReleasedOverIt)
{
    auto controls = BarControls();
    DialogTemplate t = MakeTemplate(controls, kFrame);
    CKitDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());
    CVornSysBtn* button = dialog.SysButton(60);
    const POINT in = At(dialog, 60, 5, 5);

    m_backend.MouseMove(in.x, in.y);
    Pump();
    EXPECT_EQ(button->GetState(), CVornSysBtn::kHighlighted);
    m_backend.MouseDown(0, in.x, in.y);
    Pump();
    EXPECT_EQ(button->GetState(), CVornSysBtn::kPressed);
    EXPECT_EQ(CVornSysBtn::GetPressed(), button);
    // Moving off while the mouse button is held shows the normal picture. The release out there
    // sends no command and also clears the shared pressed pointer.
    m_backend.MouseMove(in.x + 200, in.y, MK_LBUTTON);
    Pump();
    EXPECT_EQ(button->GetState(), CVornSysBtn::kNormal);
    m_backend.MouseUp(0, in.x + 200, in.y);
    Pump();
    EXPECT_TRUE(dialog.commands.empty());
    EXPECT_EQ(CVornSysBtn::GetPressed(), nullptr);

    // Press and release arrive in the same pump and must still make a click.
    m_backend.MouseDown(0, in.x, in.y);
    m_backend.MouseUp(0, in.x, in.y);
    Pump();
    EXPECT_EQ(dialog.commands, std::vector<int> {60});
    button->Enable(FALSE);
    m_backend.MouseDown(0, in.x, in.y);
    m_backend.MouseUp(0, in.x, in.y);
    Pump();
    // The list still holds the 60 of the earlier click; a click on the disabled button would add a
    // second one.
    EXPECT_EQ(dialog.commands, std::vector<int> {60}) << "a disabled button takes no click";
}

TEST_F(VornDlgTest, SystemButtonDrawsTheFrameOfItsState)
{
    auto controls = BarControls();
    DialogTemplate t = MakeTemplate(controls, kFrame);
    CKitDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());
    const POINT in = At(dialog, 60, 5, 5);
    // The picture's frames are coloured 80 to 83: normal is frame 0, pressed frame 2 and disabled
    // frame 3.
    EXPECT_EQ(Shown(in.x, in.y), CSyntheticPictures::Colour(80));
    m_backend.MouseMove(in.x, in.y);
    m_backend.MouseDown(0, in.x, in.y);
    Pump();
    EXPECT_EQ(Shown(in.x, in.y), CSyntheticPictures::Colour(82));
    // The mouse button is still held here, so the disabled frame has to win over the pressed one.
    dialog.SysButton(60)->Enable(FALSE);
    // No Pump follows, so the invalidated button must be on the screen by the time the lock is
    // released.
    dialog.LockUpdate();
    dialog.GetControlObject(60)->Invalidate();
    dialog.UnlockUpdate();
    EXPECT_EQ(Shown(in.x, in.y), CSyntheticPictures::Colour(83));
}

TEST_F(VornDlgTest, ArrowKeysMoveTheFocusUnlessAnEditFieldHoldsIt)
{
    std::vector<DialogControl> controls {MakeGameControl(0, kButton, 10, 10, 10, 40, 20),
        MakeGameControl(0, kButton, 11, 60, 10, 40, 20), MakeGameControl(16, kCtlTextField, 12, 110, 10, 40, 20)};
    DialogTemplate t = MakeTemplate(controls, kFrame);
    CKitDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());
    // The first control is current as soon as the dialog has been created.
    ASSERT_EQ(dialog.GetCurrentControlId(), 10);
    ::SendMessage(dialog.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(dialog.GetCurrentControlId(), 11);
    ::SendMessage(dialog.m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    // All three controls are on one row, so Down going from 11 to 12 shows that the arrows follow
    // the order of the controls and not their places.
    EXPECT_EQ(dialog.GetCurrentControlId(), 12);
    ::SendMessage(dialog.m_hWnd, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(dialog.GetCurrentControlId(), 12) << "the edit field keeps the arrow keys";
    // The field does not give up the focus to an arrow key, so the test moves it by hand before
    // trying Up.
    dialog.SetCurrentControl(11);
    ::SendMessage(dialog.m_hWnd, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(dialog.GetCurrentControlId(), 10);
}

TEST_F(VornDlgTest, PointerOverAButtonMakesItCurrent)
{
    std::vector<DialogControl> controls {
        MakeGameControl(0, kButton, 10, 10, 10, 40, 20), MakeGameControl(0, kButton, 11, 60, 10, 40, 20)};
    DialogTemplate t = MakeTemplate(controls, kFrame);
    CKitDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());
    const POINT p = At(dialog, 11);
    // No button is pressed: moving the pointer over the control is enough to take the focus from
    // control 10.
    m_backend.MouseMove(p.x, p.y);
    Pump();
    EXPECT_EQ(dialog.GetCurrentControlId(), 11);
}

TEST_F(VornDlgTest, RightClickOnAChildReachesItsParentInTheParentsCoordinates)
{
    std::vector<DialogControl> controls {MakeGameControl(0, kButton, 10, 10, 10, 40, 20)};
    // Style 0 makes the parent neither a child nor a pop-up, so a right click reaches it without
    // closing it.
    DialogTemplate parentTemplate = MakeTemplate(controls, kFrame, 0x7001, 0);
    CKitDialog parent(&parentTemplate, &m_doc);
    ASSERT_TRUE(parent.CreateDefault());
    std::vector<DialogControl> childControls {MakeGameControl(0, kButton, 20, 10, 10, 40, 20)};
    DialogTemplate childTemplate = MakeTemplate(childControls, {0, 0, 200, 200}, 0x7002, WS_CHILD);
    CKitDialog child(&childTemplate, &m_doc);
    ASSERT_TRUE(child.Create(child.m_pTemplate, &parent, nullptr));
    // Moves the child's corner to (100, 50) in the parent. The click at (5, 6) must therefore
    // arrive there as (105, 56).
    child.MoveWindow(100, 50, 1024, 768);

    ::SendMessage(child.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
    Pump();
    ASSERT_EQ(parent.rightClicks.size(), 1u);
    EXPECT_EQ(parent.rightClicks[0].x, 105);
    EXPECT_EQ(parent.rightClicks[0].y, 56);
    EXPECT_NE(parent.m_hWnd, nullptr) << "a dialog neither child nor pop-up is not cancelled";
    EXPECT_NE(child.m_hWnd, nullptr);
}

TEST_F(VornDlgTest, RightClickCancelsAPopup)
{
    std::vector<DialogControl> controls {MakeGameControl(0, kButton, 10, 10, 10, 40, 20)};
    DialogTemplate t = MakeTemplate(controls, kFrame);
    CKitDialog dialog(&t, &m_doc);
    // DoModal does not return until the dialog ends, so the click is put in the script, which runs
    // while the dialog is modal. The point is well away from the button.
    dialog.script = {[&] { ::SendMessage(dialog.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(500, 500)); }};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(VornDlgTest, ChildDialogHandsOkAndCancelToAParentDialogOnly)
{
    std::vector<DialogControl> controls {MakeGameControl(0, kButton, 10, 10, 10, 40, 20)};
    DialogTemplate parentTemplate = MakeTemplate(controls, kFrame, 0x7001);
    CKitDialog parent(&parentTemplate, &m_doc);
    std::vector<DialogControl> childControls {MakeGameControl(0, kButton, 20, 10, 10, 40, 20)};
    DialogTemplate childTemplate = MakeTemplate(childControls, {0, 0, 200, 200}, 0x7002, WS_CHILD);
    CKitDialog child(&childTemplate, &m_doc);
    // The child can be made only once the parent has a window, so both steps run inside the
    // parent's modal loop. Cancelling the child must then end the parent's DoModal with IDCANCEL.
    parent.script
        = {[&] { ASSERT_TRUE(child.Create(child.m_pTemplate, &parent, nullptr)); }, [&] { child.OnCancel(); }};
    EXPECT_EQ(parent.DoModal(), IDCANCEL);

    // A child of a window that is no dialog ends itself.
    CKitDialog lone(&childTemplate, &m_doc);
    // The same child template, run without a parent dialog: OnOK has nobody to hand the result to
    // and ends this dialog itself.
    lone.script = {[&] { lone.OnOK(); }};
    EXPECT_EQ(lone.DoModal(), IDOK);
}

TEST(HelpTopics, DialogIdsMapToTheirTopics)
{
    // Several ids may share a topic, as 263 and 264 do, and an id without a topic gives -1.
    const int pairs[][2] = {
        {210, 0}, {560, 18}, {263, 44}, {264, 44}, {570, 52}, {468, 45}, {754, 77}, {324, 85}, {101, -1}, {0xFFFF, -1}};
    for (const auto& p : pairs)
        EXPECT_EQ(FindHelpTopic(p[0]), p[1]) << p[0];
    // Checks the whole table, so a new entry with a topic outside 0 to kHelpTopicCount - 1 fails
    // here.
    for (const HelpTopicPair& pair : kHelpTopicPairs) {
        EXPECT_GE(pair.topic, 0);
        EXPECT_LT(pair.topic, kHelpTopicCount);
    }
}

TEST_F(VornDlgTest, HelpOpensTheTopicOfTheTemplateIdOnly)
{
    // Static, because the runner below is a lambda without captures and could not use an ordinary
    // local. It is cleared first since it keeps its contents if the test runs again in the same
    // process.
    static std::vector<int> opened;
    opened.clear();
    const HelpDialogRunner previous = SetHelpDialogRunner([](int topic) { opened.push_back(topic); });
    std::vector<DialogControl> controls {MakeGameControl(0, kButton, 10, 10, 10, 40, 20)};
    DialogTemplate pad = MakeTemplate(controls, kFrame, 560);
    CKitDialog withTopic(&pad, &m_doc);
    withTopic.ShowHelp();
    DialogTemplate other = MakeTemplate(controls, kFrame, 561);
    CKitDialog without(&other, &m_doc);
    without.ShowHelp();
    // The runner is shared by the whole program, so the earlier one is put back before the check.
    SetHelpDialogRunner(previous);
    // Id 560 opens topic 18. Its neighbour 561 has no topic, so the runner must not be called for
    // it at all.
    EXPECT_EQ(opened, std::vector<int> {18});
}

TEST_F(VornDlgTest, ModalPassRefreshesTheObjectListOnceMoreThanTheIntervalPassed)
{
    std::vector<DialogControl> controls {MakeGameControl(0, kButton, 10, 10, 10, 40, 20)};
    DialogTemplate t = MakeTemplate(controls, kFrame);
    CKitDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());
    // The pool is set up before the first motion object is asked for.
    CMotionVO::InitPool();
    auto* sprite = new CSprite;
    sprite->SetBlank(4, 4, 0x00FFFFFF);
    sprite->AddRef();
    CMotionVO* motion = dialog.AddMotionObject(sprite, 4, 1, 10, 10, 5, 0, 10);
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(dialog.GetMotionList()->GetMotionCount(), 1);
    EXPECT_EQ(motion->m_x, 10);
    EXPECT_EQ(motion->m_z, 5);

    dialog.OnModalIdle();
    EXPECT_EQ(dialog.refreshes, 0) << "no interval, no refresh";
    // An interval of 0 must not mean a refresh on every pass, even after a full second.
    dialog.SetRefreshInterval(0);
    m_clock.Advance(1000);
    dialog.OnModalIdle();
    EXPECT_EQ(dialog.refreshes, 0) << "an interval of 0 sets nothing";
    dialog.SetRefreshInterval(50);
    m_clock.Advance(50);
    dialog.OnModalIdle();
    EXPECT_EQ(dialog.refreshes, 0) << "exactly the interval is not more than it";
    m_clock.Advance(1);
    dialog.OnModalIdle();
    // The second pass comes at the same clock time. As the first one has moved the refresh time to
    // now, nothing more is due.
    dialog.OnModalIdle();
    EXPECT_EQ(dialog.refreshes, 1) << "the refresh time moves to now";
    dialog.StopRefresh();
    // Ten times the interval passes, so a refresh would be due here if stopping had not taken
    // effect.
    m_clock.Advance(500);
    dialog.OnModalIdle();
    EXPECT_EQ(dialog.refreshes, 1);
}

TEST_F(VornDlgTest, LabelOfALoadedFontShowsOnTheScreen)
{
    TempDir fonts;
    WriteTestGameFonts(fonts.Path(), {0xA4A4});
    // Declared after the temporary folder and so undone before it, which keeps the application's
    // folders from pointing at a directory already removed.
    ScopedAppFolders folders(fonts.Path());
    // The font is loaded before the dialog is made, so its glyphs are there when the label is
    // first drawn.
    ASSERT_EQ(LoadGameFonts(), 1);
    // A label in font 0 holding "A" centred in 100 x 40 at (10, 20) of the frame.
    std::vector<DialogControl> controls {MakeGameControl(kKindText, 0, 70, 10, 20, 100, 40, "A")};
    DialogTemplate t = MakeTemplate(controls, kFrame);
    CKitDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());
    // x = (100 - 12) / 2 = 44, y = (40 - 24) / 2 = 8; the glyph is lit from column 1 and row 2.
    const int left = 312 + 10 + 44, top = 184 + 20 + 8;
    // The letter lights columns 1 to 10 of its 12-pixel cell. Checking 0 and 11 as well catches a
    // label that is off by a single pixel.
    EXPECT_EQ(Shown(left + 1, top + 5), TestFontColours::kYellow);
    EXPECT_EQ(Shown(left + 10, top + 5), TestFontColours::kYellow);
    EXPECT_NE(Shown(left, top + 5), TestFontColours::kYellow);
    EXPECT_NE(Shown(left + 11, top + 5), TestFontColours::kYellow);
}

// The dialog's timer drives every bar: a second bar repeats like the first.
TEST_F(VornDlgTest, SecondScrollBarOfADialogRepeatsToo)
{
    std::vector<DialogControl> controls {MakeGameControl(kKindScrollBar, 0, 50, 100, 20, 16, 200),
        MakeGameControl(kKindScrollBar, 0, 51, 200, 20, 16, 200)};
    DialogTemplate t = MakeTemplate(controls, kFrame);
    CKitDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());
    CVornScrollBarCtrl* second = dialog.Bar(51);
    second->SetMaximum(10);
    const POINT down = At(dialog, 51, 4, 200 - 4);
    m_backend.MouseDown(0, down.x, down.y);
    Pump();
    // The first tick only starts the repeat and the other two step, so the press and three ticks
    // make 1 + 2 = 3.
    for (int tick = 0; tick < 3; ++tick) {
        m_clock.Advance(256);
        Pump();
    }
    EXPECT_EQ(second->GetPosition(), 3) << "the press, then two repeats";
    // The timer serves both bars, but the one that was not pressed must stay where it was.
    EXPECT_EQ(dialog.Bar(50)->GetPosition(), 0);
}
