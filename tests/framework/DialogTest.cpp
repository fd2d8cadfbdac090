// The in-house dialog on the headless backend: creation from a template,
// looks, mouse, Tab, Enter and Escape, radio and toggle groups, hiding, and
// the modal loop with the windows it disables.
#include "tests/framework/DialogFixture.h"

namespace {

constexpr DWORD kButton = kCtlPushButton;
// Both the radio and the toggle carry the push-button bit as well, so the dialog treats them as
// push buttons too: the creation test finds kKeyPushButton as the key of radio 30.
constexpr DWORD kRadio = kCtlPushButton | kCtlGroupRadio;
constexpr DWORD kToggle = kCtlPushButton | kCtlGroupToggle;

class DialogTest : public DialogFixture { };

// OK, Cancel, a command button, a text field, a picture, a button skipped by
// Tab, a run of three radios, a toggle.
std::vector<DialogControl> StandardControls()
{
    // The order matters twice. Tests address controls by position (0 is OK, 2 is command 20, 6 to
    // 8 are the radios, 9 is the toggle), and the Tab test expects the focus to move in this
    // order. Append new controls at the end, or adjust those indexes and the expected Tab steps.
    return {Control(kButton, 1, 10, 10), Control(kButton, 2, 60, 10), Control(kButton, 20, 110, 10),
        Control(kCtlTextField, 21, 10, 40), Control(0, 22, 200, 200), Control(kButton | kCtlNoTab, 23, 160, 10),
        Control(kRadio, 30, 10, 80), Control(kRadio, 31, 60, 80), Control(kRadio, 32, 110, 80),
        Control(kToggle, 40, 10, 120)};
}

// The result follows the order of the ids passed in, not the order of checking, so callers can
// compare it with a plain vector.
std::vector<int> CheckedAmong(CDialog& dialog, std::initializer_list<int> ids)
{
    std::vector<int> out;
    for (int id : ids)
        if (dialog.IsControlChecked(id))
            out.push_back(id);
    return out;
}

} // namespace

TEST_F(DialogTest, CreationPlacesControlsFromTheTemplate)
{
    auto controls = StandardControls();
    DialogTemplate t = MakeTemplate(controls);
    CTestDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.Create(&t, static_cast<CWnd*>(nullptr), nullptr));

    RECT r {};
    ASSERT_TRUE(GetWindowRectInRealClient(dialog.m_hWnd, &r));
    EXPECT_TRUE(EqualRect(&r, &kDialogRect));
    EXPECT_EQ(m_doc.GetView(0x7001), &dialog);
    // Fatal, because the next two checks dereference the background.
    ASSERT_NE(m_doc.GetBackground(0x7001), nullptr);
    EXPECT_EQ(m_doc.GetBackground(0x7001)->m_blendMode, 1u) << "the template's background mode";
    EXPECT_EQ(m_doc.GetBackground(0x7001)->GetWidth(), 400);

    struct Expect {
        int id;
        LONG key;
        LONG depth;
    };
    // Only the picture 22 differs: it has no control kind, so its key is 0, and it lies at depth 4
    // where the three input controls lie at 3.
    const Expect expected[] = {{1, kKeyPushButton, 3}, {21, kKeyTextField, 3}, {22, 0, 4}, {30, kKeyPushButton, 3}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.id);
        CVisualObject* o = dialog.GetControlObject(e.id);
        ASSERT_NE(o, nullptr);
        // The link runs both ways: the id leads to the visual object, and the object's owner
        // pointer leads back to the control's entry.
        EXPECT_EQ(o->m_pOwner, dialog.FindControlEntry(e.id));
        EXPECT_EQ(o->m_nKey, e.key);
        EXPECT_EQ(o->m_z, e.depth);
        EXPECT_EQ(o->m_x, dialog.FindControlEntry(e.id)->x);
        EXPECT_EQ(o->m_y, dialog.FindControlEntry(e.id)->y);
    }
    // An unknown id gets a quiet answer, null or FALSE, so callers may ask without checking first.
    EXPECT_EQ(dialog.GetControlObject(99), nullptr);
    EXPECT_FALSE(dialog.IsControlEnabled(99));
    EXPECT_EQ(dialog.GetCurrentControlId(), 1) << "the first input control is current";
    EXPECT_EQ(dialog.FindControlEntry(1)->look & kLookCurrent, kLookCurrent);
    // Nobody checked a radio here: creation itself checks the first of the run, so that the run
    // starts with one checked.
    EXPECT_EQ(CheckedAmong(dialog, {30, 31, 32, 40}), std::vector<int> {30});
    // Compared whole rather than masked: radio 30 is down and nothing else, neither current nor
    // disabled nor hovered.
    EXPECT_EQ(dialog.FindControlEntry(30)->look, kLookDown);
    EXPECT_EQ(GetFocus(), dialog.m_hWnd);

    // The window goes but the C++ object stays, which is why its object list can still be asked
    // below and must be empty.
    dialog.DestroyWindow();
    EXPECT_EQ(m_doc.GetView(0x7001), nullptr) << "a destroyed dialog is no view of the document";
    EXPECT_EQ(m_doc.GetBackground(0x7001), nullptr);
    EXPECT_EQ(dialog.GetObjectList()->GetCount(), 0);
}

TEST_F(DialogTest, RefusedControlFailsCreationAndLeavesNoWindow)
{
    auto controls = StandardControls();
    DialogTemplate t = MakeTemplate(controls);
    // Control 1 comes first in the template and 40 last, so creation is stopped once at the very
    // start and once when the other controls have already had their turn.
    for (int refuse : {1, 40}) {
        SCOPED_TRACE(refuse);
        CTestDialog dialog(&t, &m_doc);
        dialog.refusedId = refuse;
        EXPECT_FALSE(dialog.Create(&t, static_cast<CWnd*>(nullptr), nullptr));
        EXPECT_EQ(dialog.m_hWnd, nullptr);
        EXPECT_EQ(m_doc.GetView(0x7001), nullptr);
    }
    // A second way to fail: the control itself is accepted but its picture cannot be had, and that
    // too must fail the whole creation.
    CTestDialog noPicture(&t, &m_doc);
    noPicture.missingPictureId = 22;
    EXPECT_FALSE(noPicture.Create(&t, static_cast<CWnd*>(nullptr), nullptr));
}

TEST_F(DialogTest, TabAndShiftTabMoveThroughTheInputControls)
{
    auto controls = StandardControls();
    DialogTemplate t = MakeTemplate(controls);
    CTestDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.Create(&t, static_cast<CWnd*>(nullptr), nullptr));
    dialog.HideControl(31);

    // Seven Tabs go once round and wrap from 40 to 1. Four Shift+Tabs then wrap the other way,
    // from 1 to 40, and pass over the hidden 31 again. The radios 30 and 32 are separate stops;
    // the group does not count as one.
    struct Step {
        bool shift;
        int expected;
    };
    // Tab stops: 1, 2, 20, 21, 30, (31 hidden), 32, 40; 23 is skipped and 22 is no input.
    const Step steps[] = {{false, 2}, {false, 20}, {false, 21}, {false, 30}, {false, 32}, {false, 40}, {false, 1},
        {true, 40}, {true, 32}, {true, 30}, {true, 21}};
    for (const Step& s : steps) {
        // Shift is pressed and released again before anything is pumped. The dialog therefore
        // meets the Tab when Shift is already up, and passes only if it judges Shift as it was
        // when the Tab was queued.
        if (s.shift)
            m_backend.KeyDown(VK_SHIFT);
        Key(VK_TAB);
        if (s.shift)
            m_backend.KeyUp(VK_SHIFT);
        Pump();
        EXPECT_EQ(dialog.GetCurrentControlId(), s.expected) << (s.shift ? "Shift+Tab" : "Tab");
    }
    // The last Shift+Tab went from 30 to 21, so these two entries show both halves of a move: one
    // gains the current look and the other loses it.
    EXPECT_EQ(dialog.FindControlEntry(21)->look & kLookCurrent, kLookCurrent);
    EXPECT_EQ(dialog.FindControlEntry(30)->look & kLookCurrent, 0) << "the control left behind loses the current look";
}

TEST_F(DialogTest, HiddenControlKeepsItsStateAndComesBackAsTheSameObject)
{
    auto controls = StandardControls();
    DialogTemplate t = MakeTemplate(controls);
    CTestDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.Create(&t, static_cast<CWnd*>(nullptr), nullptr));
    dialog.CheckControl(40);
    // Control 20 stays visible throughout; its disabled state must not be disturbed when another
    // control is hidden and shown.
    dialog.EnableControl(20, FALSE);
    CVisualObject* toggle = dialog.GetControlObject(40);

    dialog.HideControl(40);
    EXPECT_FALSE(dialog.IsControlShown(40));
    // Two different questions: ControlExists says no for a hidden control, while GetControlObject
    // still finds its object. Do not use one in place of the other.
    EXPECT_FALSE(dialog.ControlExists(40));
    EXPECT_EQ(dialog.GetControlObject(40), toggle) << "found among the hidden ones";
    EXPECT_EQ(dialog.GetObjectList()->Find(toggle), nullptr);
    dialog.ShowControl(40);
    EXPECT_TRUE(dialog.IsControlShown(40));
    // The same pointer as before hiding, so a pointer kept by a caller remains good over a hide
    // and show, and the checked state comes back with it.
    EXPECT_EQ(dialog.GetControlObject(40), toggle);
    EXPECT_TRUE(dialog.IsControlChecked(40));
    EXPECT_FALSE(dialog.IsControlEnabled(20));
    EXPECT_EQ(dialog.FindControlEntry(20)->look & kLookDisabled, kLookDisabled);
    dialog.EnableControl(20, TRUE);
    EXPECT_EQ(dialog.FindControlEntry(20)->look & kLookDisabled, 0);
}

TEST_F(DialogTest, RadioRunKeepsExactlyOneCheckedAndTogglesFlip)
{
    auto controls = StandardControls();
    DialogTemplate t = MakeTemplate(controls);
    CTestDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.Create(&t, static_cast<CWnd*>(nullptr), nullptr));

    struct Action {
        bool click; // else CheckControl
        int id;
        std::vector<int> checked;
    };
    // Traced from radio 30 checked at creation: clicks move the check to 32 and then 31, a second
    // click on 31 changes nothing, and CheckControl moves it to 30. The toggle goes on and off
    // without touching the radio, and CheckControl ends on 32.
    const Action actions[] = {{true, 32, {32}}, {true, 31, {31}}, {true, 31, {31}}, {false, 30, {30}},
        {true, 40, {30, 40}}, {true, 40, {30}}, {false, 32, {32}}};
    for (const Action& a : actions) {
        SCOPED_TRACE(a.id);
        if (a.click) {
            // Turns an id into an index of StandardControls: radio 31 gives 31 - 30 + 6 = 7, and
            // the toggle 40 sits at 9.
            Click(controls[a.id == 40 ? 9 : static_cast<size_t>(a.id - 30 + 6)]);
            Pump();
        } else {
            dialog.CheckControl(a.id);
        }
        EXPECT_EQ(CheckedAmong(dialog, {30, 31, 32, 40}), a.checked);
        // The checked state and the down look must agree for every radio after each action, so a
        // change that updates one without the other is caught here.
        for (int id : {30, 31, 32})
            EXPECT_EQ((dialog.FindControlEntry(id)->look & kLookDown) != 0, dialog.IsControlChecked(id)) << id;
    }
    // A disabled radio cannot be pressed.
    dialog.EnableControl(31, FALSE);
    // Index 7 is radio 31. The last action left 32 checked, so 32 must still be the checked one
    // afterwards.
    Click(controls[7]);
    Pump();
    EXPECT_EQ(CheckedAmong(dialog, {30, 31, 32}), std::vector<int> {32});
    // Commands come from clicks that took effect: 32, 31 and the toggle twice. The two
    // CheckControl calls and the click on the disabled radio add nothing.
    EXPECT_EQ(dialog.commands, (std::vector<int> {32, 31, 40, 40})) << "a radio already down is not pressed again";
}

TEST_F(DialogTest, DragOffAndBackShowsTheDownLookOnlyOverTheButton)
{
    auto controls = StandardControls();
    DialogTemplate t = MakeTemplate(controls);
    CTestDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.Create(&t, static_cast<CWnd*>(nullptr), nullptr));
    const DialogControl& command = controls[2];
    const POINT on = At(command);
    // Far enough from the button to leave it in both directions.
    const POINT off {on.x + 300, on.y + 200};

    m_backend.MouseMove(on.x, on.y);
    // Pressed without a release, which leaves the dialog in the middle of a press for the steps
    // that follow.
    m_backend.MouseDown(0, on.x, on.y);
    Pump();
    // The press is reported at button down, whereas a command is reported only once the button is
    // released over the control.
    EXPECT_EQ(dialog.pressed, std::vector<int> {20});
    EXPECT_EQ(dialog.FindControlEntry(20)->look & (kLookDown | kLookCurrent), kLookDown | kLookCurrent);
    // Without the capture, moves and the release outside the dialog's window would go elsewhere
    // and the press could not be followed to its end.
    EXPECT_EQ(GetCapture(), dialog.m_hWnd);
    m_backend.MouseMove(off.x, off.y, MK_LBUTTON);
    Pump();
    EXPECT_EQ(dialog.FindControlEntry(20)->look & kLookDown, 0);
    m_backend.MouseMove(on.x, on.y, MK_LBUTTON);
    Pump();
    EXPECT_EQ(dialog.FindControlEntry(20)->look & kLookDown, kLookDown);
    // Escape is ignored while the button is held.
    Key(VK_ESCAPE);
    Pump();
    // The same key ends a dialog that has no press in progress, so a window still there shows that
    // it was ignored.
    EXPECT_NE(dialog.m_hWnd, nullptr);
    m_backend.MouseMove(off.x, off.y, MK_LBUTTON);
    m_backend.MouseUp(0, off.x, off.y);
    Pump();
    EXPECT_TRUE(dialog.commands.empty()) << "released outside: no activation";
    EXPECT_EQ(dialog.FindControlEntry(20)->look & kLookDown, 0);

    // A complete click after the abandoned press still works, so no pressed state was left behind.
    Click(command);
    Pump();
    EXPECT_EQ(dialog.commands, std::vector<int> {20});
}

TEST_F(DialogTest, EnterAndEscapeEndTheModalLoop)
{
    struct Case {
        const char* name;
        std::vector<DialogControl> controls;
        bool clearCurrent;
        std::vector<UINT> keys;
        int result;
    };
    // IDOK is 1 and IDCANCEL is 2, the ids of the first two standard controls, so Enter returns
    // the id of the current button. With no push button at all Enter means OK. In the last case
    // Enter must do nothing: had it acted as OK, the result would be IDOK, but the Escape after it
    // decides.
    const Case cases[] = {
        {"Enter on the current OK button", StandardControls(), false, {VK_RETURN}, IDOK},
        {"Enter on Cancel after Tab", StandardControls(), false, {VK_TAB, VK_RETURN}, IDCANCEL},
        {"Escape", StandardControls(), false, {VK_ESCAPE}, IDCANCEL},
        {"Enter without any push button", {Control(0, 22, 200, 200)}, false, {VK_RETURN}, IDOK},
        {"Enter with buttons but no current control", StandardControls(), true, {VK_RETURN, VK_ESCAPE}, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto controls = c.controls;
        DialogTemplate t = MakeTemplate(controls);
        CTestDialog dialog(&t, &m_doc);
        // Script steps run inside the modal loop. They are needed because DoModal does not return
        // until the dialog has ended, and keys queued before the call would be thrown away.
        if (c.clearCurrent)
            dialog.script.push_back([&dialog] { dialog.SetCurrentControl(-1); });
        for (UINT key : c.keys)
            dialog.script.push_back([this, key] { Key(key); });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.m_hWnd, nullptr) << "the modal run destroys the dialog";
        EXPECT_EQ(dialog.GetModalFlags(), 0u);
    }
}

TEST_F(DialogTest, InputQueuedBeforeTheDialogAppearsIsDiscarded)
{
    auto controls = StandardControls();
    DialogTemplate t = MakeTemplate(controls);
    CTestDialog dialog(&t, &m_doc);
    Click(controls[0]); // would end the dialog with OK
    Key(VK_RETURN);
    // Ends the loop in any case. Had the early click or Enter got through, the result would be
    // IDOK, so IDCANCEL proves that both were dropped.
    dialog.script.push_back([this] { Key(VK_ESCAPE); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, ClickOnCommandAndOkButtons)
{
    auto controls = StandardControls();
    DialogTemplate t = MakeTemplate(controls);
    CTestDialog dialog(&t, &m_doc);
    dialog.script.push_back([&] { Click(controls[2]); });
    dialog.script.push_back([&] { Click(controls[0]); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Button 20 is reported and leaves the dialog running; OK ends the run and does not appear
    // among the commands.
    EXPECT_EQ(dialog.commands, std::vector<int> {20});
}

TEST_F(DialogTest, ModalRunReenablesExactlyTheWindowsItDisabled)
{
    // The dialog's owner is the top popup; the one destroyed meanwhile lies below it.
    HWND destroyedPopup = Make(WS_POPUP | WS_VISIBLE, 120, 0, 50, 50, m_main);
    HWND disabledPopup = Make(WS_POPUP | WS_VISIBLE, 60, 0, 50, 50, m_main);
    HWND enabledPopup = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, m_main);
    HWND hiddenPopup = Make(WS_POPUP, 180, 0, 50, 50, m_main);
    // Two windows are disabled beforehand, one visible and one hidden, so that a run which simply
    // enabled everything at its end would be caught.
    EnableWindow(disabledPopup, FALSE);
    EnableWindow(hiddenPopup, FALSE);
    ASSERT_TRUE(IsWindowEnabled(m_main));

    auto controls = StandardControls();
    DialogTemplate t = MakeTemplate(controls);
    CTestDialog dialog(&t, &m_doc);
    // Shows that the script really ran, since its expectations would otherwise be skipped without
    // a word. For the same reason closeDuring starts as TRUE, the value the test rejects.
    bool duringChecked = false;
    BOOL closeDuring = TRUE;
    dialog.script.push_back([&] {
        EXPECT_FALSE(IsWindowEnabled(m_main));
        EXPECT_FALSE(IsWindowEnabled(enabledPopup));
        EXPECT_FALSE(IsWindowEnabled(disabledPopup));
        EXPECT_TRUE(IsWindowEnabled(dialog.m_hWnd));
        closeDuring = m_app.m_bCloseAllowed;
        // Destroying a window also destroys the windows it owns, so the dialog must not belong to
        // the popup that is about to go.
        EXPECT_NE(GetParent(dialog.m_hWnd), destroyedPopup);
        // The dialog's own code may change windows meanwhile.
        DestroyWindow(destroyedPopup);
        duringChecked = true;
        // Queued from within the script, as nothing else here would end the loop.
        Key(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_TRUE(duringChecked);
    EXPECT_FALSE(closeDuring) << "Close is greyed while the dialog runs";
    EXPECT_TRUE(m_app.m_bCloseAllowed);
    EXPECT_TRUE(IsWindowEnabled(m_main));
    EXPECT_TRUE(IsWindowEnabled(enabledPopup));
    EXPECT_FALSE(IsWindowEnabled(disabledPopup)) << "it was disabled before";
    EXPECT_FALSE(IsWindowEnabled(hiddenPopup)) << "not visible: left alone";
    // This popup was visible and enabled when the run began and was gone when it ended, so
    // restoring the windows must cope with a handle that has died meanwhile.
    EXPECT_FALSE(IsWindow(destroyedPopup));
}

TEST_F(DialogTest, FailedCreationAnswersAtOnceWithoutTheLoop)
{
    auto controls = StandardControls();
    DialogTemplate t = MakeTemplate(controls);
    CTestDialog dialog(&t, &m_doc);
    dialog.refusedId = 30;
    EXPECT_EQ(dialog.DoModal(), CDialog::kCreateFailed);
    // No idle turn was counted, so the modal loop was never entered.
    EXPECT_EQ(dialog.idles, 0);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    // A failed run must leave the main window usable and Close allowed, just as a finished one
    // does.
    EXPECT_TRUE(IsWindowEnabled(m_main));
    EXPECT_TRUE(m_app.m_bCloseAllowed);
}

TEST_F(DialogTest, QuitEndsTheLoopWithMinusOneAndIsNotPostedAgain)
{
    auto controls = StandardControls();
    DialogTemplate t = MakeTemplate(controls);
    CTestDialog dialog(&t, &m_doc);
    dialog.script.push_back([] { PostQuitMessage(3); });
    // The exit code 3 is not passed on; the caller learns of the quit from -1.
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    MSG msg;
    // The queue holds no further WM_QUIT, so a caller must act on the -1 and not wait for the
    // message to come round again.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_TRUE(IsWindowEnabled(m_main));
}

TEST_F(DialogTest, DeactivatedFrameCancelsAPressInProgress)
{
    auto controls = StandardControls();
    DialogTemplate t = MakeTemplate(controls);
    CTestDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.Create(&t, static_cast<CWnd*>(nullptr), nullptr));
    const POINT on = At(controls[2]);
    m_backend.MouseMove(on.x, on.y);
    m_backend.MouseDown(0, on.x, on.y);
    Pump();
    // Makes sure that there is a press to cancel; otherwise the null checks below would pass for
    // no reason.
    ASSERT_NE(dialog.m_pMousePressed, nullptr);
    // Sent, not posted, so the handler has finished before the next line and no Pump is needed.
    SendMessage(dialog.m_hWnd, WM_ACTIVATETOPLEVEL, 0, 0);
    EXPECT_EQ(dialog.m_pMousePressed, nullptr);
    EXPECT_EQ(dialog.m_pArmed, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    // The pointer is still over the button, so this release would complete a click if the press
    // had been remembered.
    m_backend.MouseUp(0, on.x, on.y);
    Pump();
    EXPECT_TRUE(dialog.commands.empty());
}

TEST_F(DialogTest, TextFieldTakesKeysAndEnterMovesOn)
{
    // The text field comes first and so becomes the current control at creation, which is what
    // calls "begin" on it once.
    std::vector<DialogControl> controls {Control(kCtlTextField, 21, 10, 40), Control(kButton, 1, 10, 10)};
    DialogTemplate t = MakeTemplate(controls);
    CTestDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.Create(&t, static_cast<CWnd*>(nullptr), nullptr));
    EXPECT_EQ(dialog.GetCurrentControlId(), 21);
    EXPECT_EQ(dialog.field.calls, std::vector<std::string> {"begin"});

    m_backend.KeyDown('A');
    m_backend.Char('a');
    m_backend.KeyUp('A');
    // Leaves "x" as a composition in progress: it is shown after the typed "a" but is not yet part
    // of the text, hence "a" against "ax" below.
    m_backend.Compose("x", 1);
    Key(VK_RETURN);
    Pump();
    EXPECT_EQ(dialog.field.GetText(), "a");
    EXPECT_EQ(dialog.field.GetShownText(), "ax");
    EXPECT_EQ(dialog.GetCurrentControlId(), 21) << "Enter belongs to the composition";

    m_backend.EndComposition();
    // With the composition over, the same key now leaves the field for button 1, and the field is
    // told "end". It neither presses the button nor closes the dialog.
    Key(VK_RETURN);
    Pump();
    EXPECT_EQ(dialog.GetCurrentControlId(), 1);
    EXPECT_EQ(dialog.field.calls.back(), "end");
}

TEST_F(DialogTest, HoverAndSliderPosition)
{
    std::vector<DialogControl> controls {Control(kButton, 20, 10, 10), Control(kCtlSlider, 50, 100, 10)};
    DialogTemplate t = MakeTemplate(controls);
    CTestDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.Create(&t, static_cast<CWnd*>(nullptr), nullptr));
    const POINT on = At(controls[0]);
    m_backend.MouseMove(on.x, on.y);
    Pump();
    EXPECT_EQ(dialog.FindControlEntry(20)->look & kLookHover, kLookHover);
    EXPECT_EQ(dialog.m_nHoverId, 20);
    EXPECT_EQ(GetCapture(), dialog.m_hWnd) << "to see the pointer leave";
    // Straight down and off the button: the hover look, the remembered id and the capture must go
    // together, or the dialog would keep the mouse for nothing.
    m_backend.MouseMove(on.x, on.y + 100);
    Pump();
    EXPECT_EQ(dialog.FindControlEntry(20)->look & kLookHover, 0);
    EXPECT_EQ(dialog.m_nHoverId, -1);
    EXPECT_EQ(GetCapture(), nullptr);

    // A point 12 pixels into the slider; the reports count from the slider's left edge, not from
    // the dialog's.
    const POINT slider = At(controls[1], 12, 5);
    m_backend.MouseMove(slider.x, slider.y);
    m_backend.MouseDown(0, slider.x, slider.y);
    m_backend.MouseMove(slider.x + 100, slider.y, MK_LBUTTON); // off the slider: no report
    m_backend.MouseMove(slider.x - 2, slider.y, MK_LBUTTON);
    Pump();
    // A report holds the position in the high word, kSliderTrack in the low word and the control
    // id as the second parameter. The press gives 12, the move outside gives none, and the move
    // back to 12 - 2 gives 10.
    const std::vector<std::pair<WPARAM, LPARAM>> expected {
        {(12u << 16) | kSliderTrack, 50}, {(10u << 16) | kSliderTrack, 50}};
    EXPECT_EQ(dialog.sliderReports, expected);
}
