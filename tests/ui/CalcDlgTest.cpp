// The number pad: the value under keys and buttons, the acceleration of held
// keys and buttons on the injected clock, OK and cancel, and a whole modal
// run on the headless screen over the darkened snapshot.
#include "tests/ui/DialogKitFixture.h"

#include "framework/view/ScreenPresent.h"
#include "ui/dialog/CalcDlg.h"

namespace {

// A pad whose modal loop runs a script, one step per pass.
class CScriptedCalc : public CCalcDlg {
public:
    using CCalcDlg::CCalcDlg;
    // Runs the next script step before the base's own idle work. Once the script is used up, a pad
    // that is still open after 2000 passes ends with 99, so a pad that fails to close gives a
    // wrong result and not an endless loop.
    void OnModalIdle() override
    {
        ++passes;
        if (step < script.size())
            script[step++]();
        else if (passes > 2000)
            EndModalLoop(99);
        CCalcDlg::OnModalIdle();
    }
    std::vector<std::function<void()>> script;
    size_t step = 0;
    int passes = 0;
};

// One input for the pad: code is a virtual key for kKey and kHeldKey, and a control id for
// kButton.
struct Action {
    enum Kind { kKey, kHeldKey, kButton } kind;
    UINT code;
};
Action Key(UINT vk)
{
    return {Action::kKey, vk};
}
Action Held(UINT vk)
{
    return {Action::kHeldKey, vk};
}
Action Button(UINT id)
{
    return {Action::kButton, id};
}

// One row of the value table: the actions run in order on a new pad, and then the value and the
// state of OK are compared. minimum and maximum are the range, and initial may lie outside it.
struct PadCase {
    const char* what;
    int minimum, maximum, initial;
    std::vector<Action> actions;
    int expected;
    bool okEnabled;
};

class CalcDlgTest : public DialogKitFixture {
protected:
    void SetUp() override
    {
        DialogKitFixture::SetUp();
        ASSERT_TRUE(m_pictures.AddFrames(22, 24, 24, 4, 30)); // plus
        ASSERT_TRUE(m_pictures.AddFrames(21, 24, 24, 4, 40)); // minus
        ASSERT_TRUE(m_pictures.AddFrames(9 + 1, 64, 48, 4, 50)); // digit 1
        // The bar's width of 120 becomes the slider's track length, which the slider test relies
        // on.
        ASSERT_TRUE(m_pictures.AddFilled(23, 120, 8, 60)); // the slider's bar
        ASSERT_TRUE(m_pictures.AddFilled(4, 10, 10, 61)); // its knob
    }
    // Sends the message straight to the pad's window. SendMessage returns after the pad has
    // handled it, so the value can be checked without pumping.
    static void Press(CCalcDlg& pad, const Action& a)
    {
        switch (a.kind) {
        case Action::kKey:
            ::SendMessage(pad.m_hWnd, WM_KEYDOWN, a.code, 1);
            break;
        // Bit 30 of the parameter says the key was already down, which marks the message as a
        // repeat; the low bits give a repeat count of 1.
        case Action::kHeldKey:
            ::SendMessage(pad.m_hWnd, WM_KEYDOWN, a.code, static_cast<LPARAM>(0x40000001));
            break;
        case Action::kButton:
            ::SendMessage(pad.m_hWnd, WM_COMMAND, a.code, 0);
            break;
        }
    }
};

} // namespace

TEST_F(CalcDlgTest, KeysAndButtonsMakeTheValue)
{
    // Far above a million, so that the limits on typing digits show without the maximum getting in
    // the way.
    constexpr int kBig = 100000000;
    // One press and 31 repeats: the press and the first 29 repeats add 1 each and reach 30, then
    // repeats 30 and 31 add 10 each, which gives 50.
    std::vector<Action> heldRight {Key(VK_RIGHT)};
    for (int i = 0; i < 31; ++i)
        heldRight.push_back(Held(VK_RIGHT));
    // A digit multiplies the value by ten and is added: 1, 12, 123. Typing is not clamped, so 5
    // followed by 9 gives 59 with a maximum of 50 and disables OK. Double zero turns 5 into 500,
    // but 123456 into 1234560, since from 100,000 on it adds a single zero.
    const std::vector<PadCase> cases {
        {"an initial value outside the range starts at the maximum", 10, 500, 0, {}, 500, true},
        {"digits append", 0, kBig, 0, {Key('1'), Key('2'), Key('3')}, 123, true},
        {"numeric-pad digits append", 0, kBig, 0, {Key(VK_NUMPAD0 + 4), Key(VK_NUMPAD0 + 2)}, 42, true},
        {"a zero at zero stays zero", 0, kBig, 0, {Key('0')}, 0, true},
        {"below a million a digit is appended", 0, kBig, 999999, {Key('7')}, 9999997, true},
        {"at a million digits do nothing", 0, kBig, 1000000, {Button(1009), Key('1')}, 1000000, true},
        {"double zero multiplies by a hundred", 0, kBig, 5, {Button(1010)}, 500, true},
        {"double zero from 100,000 on adds one zero", 0, kBig, 123456, {Button(1010)}, 1234560, true},
        {"double zero at a million does nothing", 0, kBig, 1000000, {Button(1010)}, 1000000, true},
        {"space at the maximum gives the minimum", 3, 90, 90, {Key(VK_SPACE)}, 3, true},
        {"space elsewhere gives the maximum", 3, 90, 40, {Key(VK_SPACE)}, 90, true},
        {"back drops the last digit", 0, kBig, 123, {Key(VK_BACK), Button(1015)}, 1, true},
        {"delete clears", 0, kBig, 123, {Key(VK_DELETE)}, 0, true},
        {"the bounds by buttons and keys", 3, 90, 40, {Button(1013), Key(VK_END)}, 90, true},
        {"home and down give the minimum", 3, 90, 40, {Key(VK_UP), Key(VK_HOME)}, 3, true},
        {"right steps up to the maximum", 0, 10, 9, {Key(VK_RIGHT), Key(VK_ADD), Key(VK_RIGHT)}, 10, true},
        {"left steps down to the minimum", 2, 10, 3, {Key(VK_LEFT), Key(VK_SUBTRACT)}, 2, true},
        {"a held key steps by 10 from its 30th repeat once at a multiple of 10", 0, kBig, 0, heldRight, 50, true},
        {"digits may leave the range; OK is disabled then", 0, 50, 5, {Key('9')}, 59, false},
        {"a clear below the minimum disables OK", 10, 500, 200, {Button(1016)}, 0, false},
        {"tab does nothing", 0, 50, 5, {Key(VK_TAB)}, 5, true},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new pad for each row, so neither the value nor a repeat count carries over.
        CCalcDlg pad(c.minimum, c.maximum, c.initial);
        pad.m_pDoc = &m_doc;
        ASSERT_TRUE(pad.CreateDefault());
        for (const Action& a : c.actions)
            Press(pad, a);
        EXPECT_EQ(pad.GetValue(), c.expected);
        EXPECT_EQ(pad.IsControlEnabled(CCalcDlg::kOK), c.okEnabled ? TRUE : FALSE);
        ::SendMessage(pad.m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
        // A null m_hWnd shows that the pad's window is gone.
        EXPECT_EQ(pad.m_hWnd != nullptr, !c.okEnabled) << "Enter closes the pad exactly when OK is enabled";
    }
}

TEST_F(CalcDlgTest, TheHelpAndCloseButtonsShowPicturesOfTheirOwn)
{
    // The alternate list frame's fill and bottom edge, which the pad must
    // not take for its buttons.
    ASSERT_TRUE(m_pictures.AddFilled(3833, 64, 64, 70));
    ASSERT_TRUE(m_pictures.AddFilled(3834, 96, 16, 71));
    ASSERT_TRUE(m_pictures.AddFrames(CCalcDlg::kHelpPicture, 20, 18, 4, 72));
    ASSERT_TRUE(m_pictures.AddFrames(CCalcDlg::kClosePicture, 22, 14, 4, 73));
    CCalcDlg pad(0, 100, 5);
    pad.m_pDoc = &m_doc;
    ASSERT_TRUE(pad.CreateDefault());
    const CDIB* help = pad.GetControlPicture(CCalcDlg::kHelp);
    const CDIB* close = pad.GetControlPicture(CCalcDlg::kClose);
    ASSERT_TRUE(help && close);
    // The four pictures differ in size, so the size alone tells that neither button took one of
    // the list frame's.
    EXPECT_EQ(help->GetWidth(), 20);
    EXPECT_EQ(help->GetHeight(), 18);
    EXPECT_EQ(close->GetWidth(), 22);
    EXPECT_EQ(close->GetHeight(), 14);
}

TEST(CalcRepeatStep, LargerStepsOnlyOnceTheValueIsTheirMultiple)
{
    // The first argument counts the repeats and the second is the value. At 60 repeats 200 steps
    // by 100, but 210 is a multiple of 10 and not of 100, so it falls back to 10. At 179 repeats
    // 3000000 steps by 100000 even though it is a multiple of a million, because the count is
    // still too low.
    EXPECT_EQ(CCalcDlg::GetRepeatStep(29, 0), 1);
    EXPECT_EQ(CCalcDlg::GetRepeatStep(30, 30), 10);
    EXPECT_EQ(CCalcDlg::GetRepeatStep(30, 31), 1);
    EXPECT_EQ(CCalcDlg::GetRepeatStep(60, 200), 100);
    EXPECT_EQ(CCalcDlg::GetRepeatStep(60, 210), 10);
    EXPECT_EQ(CCalcDlg::GetRepeatStep(200, 3000000), 1000000);
    EXPECT_EQ(CCalcDlg::GetRepeatStep(179, 3000000), 100000);
}

TEST_F(CalcDlgTest, AHeldPlusButtonStepsAtOnceThenAfter336ThenEvery48Milliseconds)
{
    CCalcDlg pad(0, 100000, 0);
    pad.m_pDoc = &m_doc;
    ASSERT_TRUE(pad.CreateDefault());
    const POINT plus = At(pad, CCalcDlg::kPlus, 5, 5);
    m_backend.MouseMove(plus.x, plus.y);
    m_backend.MouseDown(0, plus.x, plus.y);
    // Delivers the press before the first frame, so the hold has begun when the clock moves.
    Pump();
    // One frame of the pad's refresh after ms milliseconds.
    auto frame = [&](DWORD ms) {
        m_clock.Advance(ms);
        pad.Refresh();
    };
    frame(17);
    EXPECT_EQ(pad.GetValue(), 1) << "the first frame steps at once";
    // Exactly 336 ms is not enough. The time adds up over frames, so the single millisecond of the
    // next frame triggers the second step.
    frame(336);
    EXPECT_EQ(pad.GetValue(), 1) << "336 ms are not more than the first interval";
    frame(1);
    EXPECT_EQ(pad.GetValue(), 2);
    // The later interval has the same strict limit: 48 ms does nothing and the 49th steps.
    frame(48);
    EXPECT_EQ(pad.GetValue(), 2);
    frame(1);
    EXPECT_EQ(pad.GetValue(), 3) << "then every 48 ms";
    // 49 ms is just over the interval, so each frame makes one step: 3 + 27 = 30.
    for (int i = 0; i < 27; ++i)
        frame(49);
    EXPECT_EQ(pad.GetValue(), 30) << "30 steps of 1";
    frame(49);
    EXPECT_EQ(pad.GetValue(), 40) << "the 31st steps by 10 at a multiple of 10";

    m_backend.MouseUp(0, plus.x, plus.y);
    Pump();
    frame(49);
    EXPECT_EQ(pad.GetValue(), 40) << "released: no more steps";
    const POINT minus = At(pad, CCalcDlg::kMinus, 5, 5);
    m_backend.MouseMove(minus.x, minus.y);
    m_backend.MouseDown(0, minus.x, minus.y);
    Pump();
    frame(49);
    // Had the count of the first hold been kept, 40 as a multiple of 10 would have dropped by 10
    // to 30.
    EXPECT_EQ(pad.GetValue(), 39) << "a new hold starts over at steps of 1";
}

TEST_F(CalcDlgTest, KeysAreIgnoredWhileAMouseButtonIsDown)
{
    CCalcDlg pad(0, 1000, 5);
    pad.m_pDoc = &m_doc;
    ASSERT_TRUE(pad.CreateDefault());
    const POINT plate = At(pad, CCalcDlg::kValueText, 5, 5);
    // The button is held over the value plate, so the press itself changes nothing and what is
    // tested is the key alone.
    m_backend.MouseDown(0, plate.x, plate.y);
    Pump();
    ::SendMessage(pad.m_hWnd, WM_KEYDOWN, '7', 1);
    EXPECT_EQ(pad.GetValue(), 5);
    m_backend.MouseUp(0, plate.x, plate.y);
    Pump();
    ::SendMessage(pad.m_hWnd, WM_KEYDOWN, '7', 1);
    // The same key works once the button is up: 5 * 10 + 7.
    EXPECT_EQ(pad.GetValue(), 57);
}

TEST_F(CalcDlgTest, TheSliderFollowsTheValueAndSetsIt)
{
    // A range of 0 to 120 on a track of 120 pixels makes one pixel one unit, so the press 30
    // pixels along the bar below gives 30.
    CCalcDlg pad(0, 120, 60);
    pad.m_pDoc = &m_doc;
    ASSERT_TRUE(pad.CreateDefault());
    auto* slider = DynamicDowncast<CVornCGSliderCtrl>(pad.GetControlPicture(CCalcDlg::kSlider));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetValue(), 60);
    EXPECT_EQ(slider->GetTrackLength(), 120);
    ::SendMessage(pad.m_hWnd, WM_KEYDOWN, VK_END, 1);
    EXPECT_EQ(slider->GetValue(), 120);
    const POINT at = At(pad, CCalcDlg::kSlider, 30, 4);
    m_backend.MouseMove(at.x, at.y);
    m_backend.MouseDown(0, at.x, at.y);
    Pump();
    EXPECT_EQ(pad.GetValue(), 30) << "a press on the bar sets the value";
    m_backend.MouseUp(0, at.x, at.y);
    Pump();
}

TEST_F(CalcDlgTest, PreviewRowsShowTheClampedAmountAndRowsWithoutFunctionAreLeftOut)
{
    // Collects the amounts the preview function is called with; the last entry is the one on
    // display.
    std::vector<int> asked;
    const CalcPreviewRow troops {"ab", 100, [&asked](int amount) {
                                     asked.push_back(amount);
                                     return 100 - amount;
                                 }};
    const CalcPreviewRow noFunction {"cd", 5, nullptr};
    CCalcDlg pad(10, 50, 20, 0, FALSE, "title", &troops, &noFunction, nullptr);
    pad.m_pDoc = &m_doc;
    ASSERT_TRUE(pad.CreateDefault());
    // A row's two controls are three ids apart: 1103 and 1106 for the first row, 1104 and 1107 for
    // the row without a function. 1108 belongs to the third row, passed as null.
    EXPECT_TRUE(pad.IsControlShown(1103));
    EXPECT_TRUE(pad.IsControlShown(1106));
    EXPECT_FALSE(pad.IsControlShown(1104));
    EXPECT_FALSE(pad.IsControlShown(1107));
    EXPECT_FALSE(pad.IsControlShown(1108));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), 20);
    ::SendMessage(pad.m_hWnd, WM_KEYDOWN, '9', 1);
    // 20 * 10 + 9 is kept as typed, while the preview is asked for 50, the maximum. Delete then
    // makes the value 0 and the preview is asked for the minimum, 10.
    EXPECT_EQ(pad.GetValue(), 209);
    EXPECT_EQ(asked.back(), 50) << "the amount passed to a row stays within the range";
    ::SendMessage(pad.m_hWnd, WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(asked.back(), 10);
}

TEST_F(CalcDlgTest, CancelAnswers2AndTheLargestValue)
{
    // Escape goes through the backend's key input, the two buttons as commands to the window; all
    // three must end alike.
    for (const Action& how : {Key(VK_ESCAPE), Button(CCalcDlg::kCancel), Button(CCalcDlg::kClose)}) {
        CScriptedCalc pad(0, 100, 40);
        pad.m_pDoc = &m_doc;
        pad.script.push_back([&] {
            if (how.kind == Action::kKey) {
                m_backend.KeyDown(how.code);
                m_backend.KeyUp(how.code);
            } else {
                ::SendMessage(pad.m_hWnd, WM_COMMAND, how.code, 0);
            }
        });
        EXPECT_EQ(pad.DoModal(), IDCANCEL);
        // After a cancel GetValue gives the largest int and no longer the 40 the pad stood at.
        EXPECT_EQ(pad.GetValue(), 2147483647);
    }
}

TEST_F(CalcDlgTest, ALockedCancelIgnoresEscapeCancelAndClose)
{
    CScriptedCalc pad(0, 100, 40, 0, TRUE);
    pad.m_pDoc = &m_doc;
    // Each attempt has a pass of its own, so one that did close the pad would end the run before
    // the last step. That step calls OnOK, since nothing before it may end the loop.
    pad.script = {
        [&] {
            EXPECT_FALSE(pad.IsControlEnabled(CCalcDlg::kCancel));
            m_backend.KeyDown(VK_ESCAPE);
            m_backend.KeyUp(VK_ESCAPE);
        },
        [&] { ::SendMessage(pad.m_hWnd, WM_COMMAND, CCalcDlg::kCancel, 0); },
        [&] { ::SendMessage(pad.m_hWnd, WM_COMMAND, CCalcDlg::kClose, 0); },
        [&] { ::SendMessage(pad.m_hWnd, WM_RBUTTONUP, 0, 0); },
        [&] {
            EXPECT_NE(pad.m_hWnd, nullptr) << "still up";
            pad.OnOK();
        },
    };
    EXPECT_EQ(pad.DoModal(), IDOK);
    EXPECT_EQ(pad.GetValue(), 40);
}

TEST_F(CalcDlgTest, ALockedPadWithAnEmptyRangeHoldsItsMaximumAndEnterTakesIt)
{
    std::vector<int> asked;
    const CalcPreviewRow funds {"ab", 300, [&asked](int amount) {
                                    asked.push_back(amount);
                                    return 300 - amount;
                                }};
    // The minimum of 100 is above the maximum of 60, so no value is in range and the initial 100
    // becomes the maximum.
    CScriptedCalc pad(100, 60, 100, 0, TRUE, nullptr, &funds);
    pad.m_pDoc = &m_doc;
    pad.script = {
        [&] {
            EXPECT_EQ(pad.GetValue(), 60);
            EXPECT_TRUE(pad.IsControlEnabled(CCalcDlg::kOK)) << "the only way out";
            m_backend.KeyDown(VK_ESCAPE);
            m_backend.KeyUp(VK_ESCAPE);
        },
        [&] {
            // On a pad with a usable range the 7 would make 607, Delete 0, and Space at the
            // maximum would jump to the minimum, here 100. With the cancel locked and the range
            // empty the value must not move, or OK would return an amount above the maximum.
            for (const Action& a : {Key('7'), Key(VK_DELETE), Key(VK_HOME), Key(VK_SPACE), Button(CCalcDlg::kMinimum),
                     Key(VK_LEFT)})
                Press(pad, a);
            EXPECT_EQ(pad.GetValue(), 60) << "the value stays at the maximum";
            ASSERT_FALSE(asked.empty());
            EXPECT_EQ(asked.back(), 60) << "the preview shows the amount OK takes";
        },
        [&] {
            m_backend.KeyDown(VK_RETURN);
            m_backend.KeyUp(VK_RETURN);
        },
    };
    EXPECT_EQ(pad.DoModal(), IDOK) << "Escape did nothing, Enter confirmed";
    EXPECT_EQ(pad.GetValue(), 60);
    // One pass for each step: the Escape of the first did not end the run and the Enter of the
    // third did.
    EXPECT_EQ(pad.passes, 3);

    // With the cancel free the empty range is left by cancelling, as before.
    CScriptedCalc open(100, 60, 100);
    open.m_pDoc = &m_doc;
    open.script = {
        [&] {
            // The same empty range without the lock: no value can satisfy it, so OK stays disabled
            // and Escape is the way out.
            EXPECT_FALSE(open.IsControlEnabled(CCalcDlg::kOK));
            m_backend.KeyDown(VK_RETURN);
            m_backend.KeyUp(VK_RETURN);
        },
        [&] {
            m_backend.KeyDown(VK_ESCAPE);
            m_backend.KeyUp(VK_ESCAPE);
        },
    };
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_EQ(open.passes, 2) << "Enter did nothing";
}

TEST_F(CalcDlgTest, ModeOneMovesThePadRightAndUpAndKeepsAnAreaBright)
{
    CCalcDlg pad(0, 100, 40, 1);
    pad.m_pDoc = &m_doc;
    ASSERT_TRUE(pad.CreateDefault());
    const CVisualObject* value = pad.GetControlObject(CCalcDlg::kValueText);
    // Mode 1 stands 292 to the right of and 8 above the mode 0 place, 308 + 157 and 108 + 147.
    EXPECT_EQ(value->m_x, 308 + 157 + 292);
    EXPECT_EQ(value->m_y, 108 + 147 - 8);
    EXPECT_EQ(pad.GetBackgroundObject()->m_x, 0) << "the snapshot stays";
    EXPECT_FALSE(pad.IsControlShown(CCalcDlg::kFirstRowText + 2));
    // The third row is hidden since no rows were given, yet its control has the same shift of 292.
    EXPECT_EQ(pad.GetControlObject(CCalcDlg::kFirstRowText + 2)->m_x, 308 + 76 + 292) << "hidden rows move too";
}

TEST_F(CalcDlgTest, ModeTwoTakesModeOnesPicturesWhereModeZeroStands)
{
    // 77 wide against the 120 of the mode 0 bar, so the track length shows which of the two was
    // taken. The value text has no shift of 292.
    ASSERT_TRUE(m_pictures.AddFilled(3832, 77, 8, 62)); // mode 1's slider bar
    CCalcDlg pad(0, 100, 40, 2);
    pad.m_pDoc = &m_doc;
    ASSERT_TRUE(pad.CreateDefault());
    EXPECT_EQ(pad.GetControlObject(CCalcDlg::kValueText)->m_x, 308 + 157);
    auto* slider = DynamicDowncast<CVornCGSliderCtrl>(pad.GetControlPicture(CCalcDlg::kSlider));
    EXPECT_EQ(slider->GetTrackLength(), 77);
}

// A whole run -------------------------------------------------------------------------

TEST_F(CalcDlgTest, AModalRunTypesTheValueOverTheDarkenedScreenAndGivesTheWindowsBack)
{
    // The screen as it stood: one colour, and a window of the game's that the pad hides.
    constexpr DWORD kScreen = 0x00C0A080; // red 0x80, green 0xA0, blue 0xC0
    GetBackBuffer()->Fill(kScreen);
    // Made before the pad, because the pad hides the windows as soon as it is constructed.
    HWND other = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, m_main);
    ASSERT_TRUE(IsWindowVisible(other));

    // The same darkening over one pixel of the screen's colour.
    CMemDIB dark, expected;
    ASSERT_TRUE(dark.Create(16, 4, 1, nullptr, true));
    ASSERT_TRUE(expected.Create(16, 4, 1, nullptr, true));
    // The expected colour is worked out with the pad's own dark colour and blend mode, so the test
    // holds no fixed result and follows a change of either.
    dark.Fill(CCalcDlg::kDarkColour);
    expected.Fill(kScreen);
    dark.SetBlendMode(CCalcDlg::kDarkBlend);
    dark.Transfer(&expected, 0, 0, 4, 1, 0, 0, 0);
    const BYTE* e = expected.PixelAddress(0, 0);
    const WORD darkened = static_cast<WORD>(e[0] | (e[1] << 8));
    // If the darkening left the colour as it was, the comparison after the run could not tell a
    // darkened screen from an untouched one.
    ASSERT_NE(darkened, ColourTo555(kScreen));

    WORD shown = 0;
    bool hiddenMeanwhile = false;
    {
        // The inner block ends the pad's life before the last checks, which need its destructor to
        // have run.
        CScriptedCalc pad(0, 1000, 0);
        pad.m_pDoc = &m_doc;
        EXPECT_FALSE(IsWindowVisible(other)) << "hidden from construction on";
        pad.script = {
            [&] {
                // Kept in variables, since the screen and the window must be looked at while the
                // modal loop is running.
                shown = Shown(5, 5);
                hiddenMeanwhile = !IsWindowVisible(other);
                m_backend.KeyDown('1');
                m_backend.KeyUp('1');
            },
            [&] {
                m_backend.KeyDown('2');
                m_backend.KeyUp('2');
            },
            [&] {
                m_backend.KeyDown('3');
                m_backend.KeyUp('3');
            },
            [&] {
                m_backend.KeyDown(VK_RETURN);
                m_backend.KeyUp(VK_RETURN);
            },
        };
        EXPECT_EQ(pad.DoModal(), IDOK);
        EXPECT_EQ(pad.GetValue(), 123);
        ASSERT_NE(pad.GetSnapshot(), nullptr);
    }
    EXPECT_EQ(shown, darkened) << "the frozen screen shows darkened behind the pad";
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(IsWindowVisible(other)) << "given back when the pad goes";
}

TEST_F(CalcDlgTest, InModeOneAChangeRepaintsTheValueWhereThePadNowStands)
{
    CCalcDlg pad(0, 100, 40, 1);
    pad.m_pDoc = &m_doc;
    ASSERT_TRUE(pad.CreateDefault());
    // Finishes the first paint before the marks are set; otherwise it would wipe both and prove
    // nothing about the change.
    Pump();
    ASSERT_FALSE(m_backend.m_frame.empty());
    // Marks on the shown frame: the value text (moved) and a place the change leaves alone.
    const POINT value {308 + 157 + 292 + 10, 108 + 147 - 8 + 10};
    const POINT away {5, 700};
    for (POINT p : {value, away})
        m_backend.m_frame[static_cast<size_t>(p.y) * 1024 + p.x] = 0x1234;
    ::SendMessage(pad.m_hWnd, WM_KEYDOWN, '1', 1);
    Pump();
    // The key turns 40 into 401. It is out of range, but the text still changes and must be
    // redrawn at the shifted place.
    EXPECT_NE(Shown(value.x, value.y), 0x1234) << "the value is repainted in the pad's place";
    EXPECT_EQ(Shown(away.x, away.y), 0x1234);
}
