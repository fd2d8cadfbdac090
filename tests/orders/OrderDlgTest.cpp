/*
 * Drives order dialogs through a scripted modal loop or through direct messages and checks end
 * codes, help, preview redraws, control order, looks and the explanation line. The modal tests
 * give a scripted leaf a callback that receives the pass number, plus a pass limit, and read what
 * DoModal returns; the others inspect a dialog they construct or create without running its loop.
 * OrderDlgTest swaps the help runner for one that records topics in a shared static list and puts
 * the former runner back afterwards. The hover tests add a leaf that counts repaints reaching the
 * explanation line.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "orders/OrderDialogs.h"
#include "tests/support/ControlCentre.h"
#include "tests/support/OrderLeafDlg.h"
#include "tests/ui/CommonDialogFixture.h"
#include "ui/dialog/ExplanationLine.h"
#include "ui/dialog/HelpTopics.h"
#include "ui/dialog/PlateText.h"
#include "world/records/EnumTexts.h"

namespace {

using ScriptedLeaf = Scripted<COrderLeafDlg>;

// A function-local static, so the help runner, a lambda without captures, can reach the list. It
// outlives each test, which is why SetUp empties it.
std::vector<int>& OpenedTopics()
{
    static std::vector<int> topics;
    return topics;
}

class OrderDlgTest : public CommonDialogFixture {
protected:
    void SetUp() override
    {
        CommonDialogFixture::SetUp();
        OpenedTopics().clear();
        // The former runner is kept and put back in TearDown before the base fixture goes down;
        // otherwise later tests would still record topics here.
        m_previousHelp = SetHelpDialogRunner([](int topic) { OpenedTopics().push_back(topic); });
    }
    void TearDown() override
    {
        SetHelpDialogRunner(m_previousHelp);
        CommonDialogFixture::TearDown();
    }

    HelpDialogRunner m_previousHelp = nullptr;
};

struct EndCase {
    const char* name;
    int command; // 0: the Escape key
    int endCode;
};

class OrderDlgEndCode : public OrderDlgTest, public ::testing::WithParamInterface<EndCase> { };

TEST_P(OrderDlgEndCode, ExecuteConfirmsAndCancelCloseAndEscapeCancel)
{
    const EndCase& c = GetParam();
    ScriptedLeaf dialog;
    dialog.limit = 10;
    dialog.script = [&](int pass) {
        // Acts on pass 2 only: the loop has already completed one pass, and later passes do not
        // repeat the command.
        if (pass != 2)
            return;
        // The three buttons go straight to OnCommand, while Escape is sent to the window as a key
        // press and release, so that row also covers the way from the key to the cancel code 2.
        if (c.command)
            dialog.OnCommand(static_cast<WPARAM>(c.command), 0);
        else {
            ::SendMessage(dialog.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            ::SendMessage(dialog.m_hWnd, WM_KEYUP, VK_ESCAPE, 0);
        }
    };
    // Had the command not ended the loop, the result would be the pass limit's code 99 and not 1
    // or 2.
    EXPECT_EQ(dialog.DoModal(), c.endCode);
    EXPECT_TRUE(dialog.IsClosing());
}

// The lambda turns each row's name into the test's suffix, so names must be unique and hold only
// characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(Buttons, OrderDlgEndCode,
    ::testing::Values(EndCase {"Execute", kOrderExecuteId, 1}, EndCase {"Cancel", kOrderCancelId, 2},
        EndCase {"Close", kOrderCloseId, 2}, EndCase {"Escape", 0, 2}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(OrderDlgTest, HelpOpensTheDialogNumbersTopicAndTheDialogStaysOpen)
{
    ScriptedLeaf dialog;
    // Help does not end the dialog, so this limit is what stops the loop, and DoModal then answers
    // 99.
    dialog.limit = 5;
    dialog.script = [&](int pass) {
        if (pass == 2)
            dialog.OnCommand(kOrderHelpId, 0);
    };
    EXPECT_EQ(dialog.DoModal(), 99) << "still open at the pass limit";
    EXPECT_EQ(OpenedTopics(), std::vector<int> {COrderLeafDlg::kHelpTopic});
    EXPECT_FALSE(dialog.IsClosing());
}

TEST_F(OrderDlgTest, NoTickRunsOnceExecuteWasChosen)
{
    ScriptedLeaf dialog;
    dialog.limit = 10;
    // Starts at -1 so that a script that never reached pass 3 cannot look like a count of ticks.
    int ticksAtExecute = -1;
    dialog.script = [&](int pass) {
        // The script runs before the tick of its pass: passes 1 and 2 have ticked, so pass 3 reads
        // 2. The count must still be 2 at the end, which shows that pass 3 skipped its own tick
        // once the command was given.
        if (pass == 3) {
            ticksAtExecute = dialog.ticks;
            dialog.OnCommand(kOrderExecuteId, 0);
        }
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(ticksAtExecute, 2) << "one tick on each pass before";
    EXPECT_EQ(dialog.ticks, 2);
}

TEST_F(OrderDlgTest, EveryCommandEndsWithOneRedrawnPreviewInsideOneLock)
{
    COrderLeafDlg dialog;
    ASSERT_TRUE(dialog.CreateDefault());
    // Creation itself draws one preview without a redraw, so the list is cleared before each
    // command to leave just that command's entry.
    ASSERT_EQ(dialog.previews.size(), 1u);
    EXPECT_FALSE(dialog.previews[0].redraw) << "the first preview, before the dialog is shown";
    for (int id : {COrderLeafDlg::kChoice, static_cast<int>(kOrderHelpId), 4321}) {
        SCOPED_TRACE(id);
        dialog.previews.clear();
        const int lockBefore = dialog.m_nLockCount;
        dialog.OnCommand(static_cast<WPARAM>(id), 0);
        ASSERT_EQ(dialog.previews.size(), 1u);
        EXPECT_TRUE(dialog.previews[0].redraw);
        // The preview has to be drawn one lock deeper than the caller's level, and the count must
        // be back at that level afterwards; a lock left over would show in the last check of the
        // loop.
        EXPECT_EQ(dialog.previews[0].lockCount, lockBefore + 1);
        EXPECT_EQ(dialog.previews[0].dirtyCount, -1) << "the whole dialog is redrawn";
        EXPECT_EQ(dialog.m_nLockCount, lockBefore);
    }
    // Of the three commands sent, one counts as a choice; the help command and 4321 refresh the
    // preview without adding to it.
    EXPECT_EQ(dialog.choices, 1);
}

TEST_F(OrderDlgTest, WithoutAnExplanationTheLineNamesTheCommand)
{
    COrderLeafDlg dialog(3, 0);
    const CString text = dialog.GetDefaultExplanationText();
    const char* name = GetCommandName(3);
    // An empty name would make the prefix comparison below pass for whatever text the dialog
    // gives.
    ASSERT_GT(std::strlen(name), 0u);
    EXPECT_EQ(std::strncmp(text, name, std::strlen(name)), 0);
    // The text must be longer than the name, so the name is its beginning and not the whole line.
    EXPECT_GT(std::strlen(text), std::strlen(name));
}

TEST_F(OrderDlgTest, TheStandardControlsAreAddedAfterTheLayoutsOwn)
{
    COrderLeafDlg dialog(3, 0);
    // The leaf's two controls come first. The standard ones are not in numeric order: 3004 stands
    // before 3003. The entries can be read without creating the window.
    const int expected[] = {COrderLeafDlg::kChoice, COrderLeafDlg::kToggle, 3000, 3001, 3002, 3004, 3003, 3005};
    ASSERT_EQ(dialog.GetControlCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<int>(dialog.GetControlEntry(i)->id), expected[i]) << i;
}

TEST_F(OrderDlgTest, ANumberRequestsDefaultsOpenThePadAtItsMaximum)
{
    const NumberRequest request;
    // The pad is only constructed, so these are the values its constructor takes from an untouched
    // request: the range starts at 0 and the initial value is already the upper end.
    CCalcDlg pad(request.minimum, request.maximum, request.initial, request.style, request.noCancel, request.title);
    EXPECT_EQ(pad.GetMinimum(), 0);
    EXPECT_EQ(pad.GetMaximum(), 9999999);
    EXPECT_EQ(pad.GetValue(), 9999999);
}

TEST_F(OrderDlgTest, TheTitleAndTheConfirmButtonsTakeTheirLooks)
{
    COrderLeafDlg dialog(3, 0);
    ASSERT_TRUE(dialog.CreateDefault());
    EXPECT_EQ(dialog.Title().m_mainColour, 6);
    EXPECT_EQ(dialog.Title().GetStyle(), 2);
    // Both buttons share blending and text colours; of the values checked here, the outline colour
    // at index 1 tells them apart, 12 against 21.
    for (CVornTextPartsBtn* button : {&dialog.ExecuteButton(), &dialog.CancelButton()}) {
        EXPECT_EQ(button->m_blendMode, 64u);
        EXPECT_EQ(button->m_textColours[0], 13);
        EXPECT_EQ(button->m_textColours[1], 7);
    }
    EXPECT_EQ(dialog.ExecuteButton().m_outlineColours[1], 12);
    EXPECT_EQ(dialog.CancelButton().m_outlineColours[1], 21);
}

// An order dialog with one control of each kind the order dialogs prepare themselves.
class KindsLeaf : public COrderPersonDlg {
public:
    KindsLeaf()
        : COrderPersonDlg(&Layout(), 0, 3, 0)
    {
    }
    // The picture members are destroyed before the base class part, so the window is destroyed and
    // the object list emptied while they still exist.
    ~KindsLeaf() override
    {
        if (m_hWnd)
            DestroyWindow();
        m_objectList.RemoveAll(TRUE);
    }
    CDIB* GetControlPicture(int id) override
    {
        // The position in this array is the id less 1100, so 1103 gives own[3], which is
        // values[0]. The order must match the rows in Layout, and a new row needs an entry here
        // and a wider range check. Other ids go to COrderDlg.
        CDIB* own[] = {&blank, &captions[0], &captions[1], &values[0], &values[1], &separator, &buttons[0], &buttons[1]};
        return id >= 1100 && id < 1108 ? own[id - 1100] : COrderDlg::GetControlPicture(id);
    }

    CDIB blank;
    CVornCaptionPlateText captions[2];
    CVornBasePlateText values[2];
    COrderDlgSeparator separator;
    COrderDlgCGButton buttons[2];

private:
    // Static, because the base constructor takes the layout's address before the members of this
    // object are constructed, and the layout in turn points at the controls array.
    static OrderDialogLayout& Layout()
    {
        static DialogControl controls[] = {
            MakeGameControl(20, kOrderControlFlag, 1100, 0, 0, 30, 20),
            MakeGameControl(64, kOrderControlFlag, 1101, 0, 20, 100, 24, "甲"),
            MakeGameControl(65, kOrderControlFlag, 1102, 0, 50, 100, 24, "乙"),
            MakeGameControl(68, kOrderControlFlag, 1103, 0, 80, 100, 24, "丙"),
            MakeGameControl(69, kOrderControlFlag, 1104, 0, 110, 100, 24, "丁"),
            MakeGameControl(70, kOrderControlFlag, 1105, 0, 140, 120, 5),
            MakeGameControl(71, kOrderControlFlag, 1106, 0, 150, 10, 10),
            MakeGameControl(72, kOrderControlFlag, 1107, 0, 170, 10, 10),
        };
        static OrderDialogLayout layout {471, "KindsLeaf", 0x80000000, 0, 0, 8, controls, COrderLeafDlg::kRect};
        return layout;
    }
};

TEST_F(OrderDlgTest, TheOrderDialogsOwnKindsArePreparedFromTheirEntries)
{
    KindsLeaf dialog;
    ASSERT_TRUE(dialog.CreateDefault());
    // Sizes come from the layout rows: id 1100 is 30 by 20, and the separator, id 1105, is 120 by
    // 5.
    EXPECT_EQ(dialog.blank.GetWidth(), 30);
    EXPECT_EQ(dialog.blank.GetHeight(), 20);
    EXPECT_EQ(dialog.blank.m_fillColour, 0x80808000u);
    EXPECT_EQ(dialog.captions[0].GetCaptionStyle(), 0);
    EXPECT_EQ(dialog.captions[1].GetCaptionStyle(), 1);
    EXPECT_EQ(dialog.captions[1].GetWidth(), 100);
    EXPECT_EQ(dialog.values[0].GetLineStyle(), CVornBasePlateText::kPlainLine);
    EXPECT_EQ(dialog.values[1].GetLineStyle(), CVornBasePlateText::kEndedLine);
    EXPECT_EQ(dialog.values[0].m_mainColour, 7);
    EXPECT_EQ(dialog.separator.GetWidth(), 120);
    EXPECT_EQ(dialog.separator.GetHeight(), 5);
    EXPECT_EQ(dialog.buttons[0].m_pictureId, 181u);
    EXPECT_EQ(dialog.buttons[1].m_pictureId, 182u);
}

// Hover explanation ---------------------------------------------------------------

// The test leaf that counts the redraws of its explanation line.
class HoverLeaf : public COrderLeafDlg {
public:
    using COrderLeafDlg::COrderLeafDlg;
    void DrawRect(int x, int y, const RECT& clip) override
    {
        // A clip that ends exactly at the line's top does not reach it and is not counted. A
        // redraw of the whole dialog does count.
        if (clip.bottom > kExplanationLineTop)
            ++lineRedraws;
        COrderLeafDlg::DrawRect(x, y, clip);
    }
    LPARAM CentreOf(int id) { return ControlCentre(*this, id); }
    void MoveTo(LPARAM at) { ::SendMessage(m_hWnd, WM_MOUSEMOVE, 0, at); }
    int LineColour() const { return static_cast<int>(GetExplanationLine().m_mainColour); }

    int lineRedraws = 0;
};

class OrderDlgHover : public OrderDlgTest {
protected:
    static constexpr int kDefault = 4001;
    static constexpr int kShared = 4002; // the choice's and 執行's
    static constexpr int kDisabled = 4003;
    static constexpr int kHint = 4004;
    // A point the tests use as lying on no control, so moving there brings back the default
    // explanation.
    static constexpr LPARAM kNowhere = MAKELPARAM(2, 2);

    void SetUp() override
    {
        OrderDlgTest::SetUp();
        m_dialog = std::make_unique<HoverLeaf>(3, kDefault);
        ASSERT_TRUE(m_dialog->CreateDefault());
        m_dialog->m_choice.SetExplanationId(kShared, TRUE);
        m_dialog->ExecuteButton().SetExplanationId(kShared, TRUE);
        // The flag selects the button's state: the TRUE id is shown while the button is enabled,
        // the FALSE id while it is disabled. The toggle has one hint for both states.
        m_dialog->ExecuteButton().SetExplanationId(kDisabled, FALSE);
        m_dialog->m_toggle.SetHintMessage(kHint);
    }
    void TearDown() override
    {
        // The dialog's window has to go before the base fixture takes down what it was created in.
        m_dialog.reset();
        OrderDlgTest::TearDown();
    }

    std::unique_ptr<HoverLeaf> m_dialog;
};

TEST_F(OrderDlgHover, MovingBetweenButtonsWithTheSameExplanationRedrawsNothing)
{
    HoverLeaf& dialog = *m_dialog;
    dialog.MoveTo(dialog.CentreOf(COrderLeafDlg::kChoice));
    EXPECT_EQ(dialog.GetShownExplanation(), kShared);
    const int redraws = dialog.lineRedraws;
    EXPECT_GT(redraws, 0);
    dialog.MoveTo(dialog.CentreOf(kOrderExecuteId));
    // The choice and the execute button both explain 4002, so the shown id stays the same and the
    // line is not drawn again.
    EXPECT_EQ(dialog.lineRedraws, redraws);
    dialog.MoveTo(kNowhere);
    EXPECT_EQ(dialog.GetShownExplanation(), kDefault);
    EXPECT_GT(dialog.lineRedraws, redraws);
    EXPECT_EQ(dialog.LineColour(), 7) << "the default, highlighted";
}

TEST_F(OrderDlgHover, ADisabledButtonsExplanationIsDimAndAToggleCountsAsEnabled)
{
    HoverLeaf& dialog = *m_dialog;
    // As a leaf's preview does it: inside an update, so the button shows its new state.
    dialog.LockUpdate();
    dialog.EnableControl(kOrderExecuteId, FALSE);
    // The toggle is disabled too, yet its hint keeps colour 7, where the disabled button's
    // explanation gets colour 2.
    dialog.EnableControl(COrderLeafDlg::kToggle, FALSE);
    dialog.UnlockUpdate();
    dialog.MoveTo(dialog.CentreOf(kOrderExecuteId));
    EXPECT_EQ(dialog.GetShownExplanation(), kDisabled);
    EXPECT_EQ(dialog.LineColour(), 2);
    dialog.MoveTo(dialog.CentreOf(COrderLeafDlg::kToggle));
    EXPECT_EQ(dialog.GetShownExplanation(), kHint);
    EXPECT_EQ(dialog.LineColour(), 7);
}

TEST_F(OrderDlgHover, AToggleWithoutAHintLeavesTheDefault)
{
    HoverLeaf& dialog = *m_dialog;
    dialog.m_toggle.SetHintMessage(-1);
    // Resting on the choice first puts 4002 on the line, so finding the default afterwards proves
    // that the toggle replaced it.
    dialog.MoveTo(dialog.CentreOf(COrderLeafDlg::kChoice));
    dialog.MoveTo(dialog.CentreOf(COrderLeafDlg::kToggle));
    EXPECT_EQ(dialog.GetShownExplanation(), kDefault);
}

TEST_F(OrderDlgTest, WithoutAnExplanationTheLineShowsTheCommandsName)
{
    HoverLeaf dialog(3, 0);
    ASSERT_TRUE(dialog.CreateDefault());
    dialog.m_choice.SetExplanationId(4002, TRUE);
    // The line must first show something else; the move away then has to bring the fallback back.
    // With a default of 0 the shown id is 0 and the text comes from GetDefaultExplanationText.
    dialog.MoveTo(dialog.CentreOf(COrderLeafDlg::kChoice));
    ASSERT_EQ(dialog.GetShownExplanation(), 4002);
    dialog.MoveTo(MAKELPARAM(2, 2));
    EXPECT_EQ(dialog.GetShownExplanation(), 0);
    EXPECT_STREQ(dialog.GetExplanationLine().GetShownHint(), dialog.GetDefaultExplanationText());
}

TEST(OrderDialogsInstall, TheProgramsOrderDialogsAnswerTheFrontEnds)
{
    // Clearing the installed dialogs first ensures that the object found below was put there by
    // InstallOrderDialogs. The check is an EXPECT, so the former dialogs are restored even when it
    // fails.
    IOrderDialogs* previous = SetOrderDialogs(nullptr);
    InstallOrderDialogs();
    EXPECT_NE(dynamic_cast<COrderDialogs*>(&GetOrderDialogs()), nullptr);
    SetOrderDialogs(previous);
}

} // namespace
