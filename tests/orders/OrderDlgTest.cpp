#include <gtest/gtest.h>

#include <cstring>

#include "orders/OrderDialogs.h"
#include "tests/support/OrderLeafDlg.h"
#include "tests/ui/CommonDialogFixture.h"
#include "ui/dialog/HelpTopics.h"
#include "world/records/EnumTexts.h"

namespace {

using ScriptedLeaf = Scripted<COrderLeafDlg>;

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
        if (pass != 2)
            return;
        if (c.command)
            dialog.OnCommand(static_cast<WPARAM>(c.command), 0);
        else {
            ::SendMessage(dialog.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            ::SendMessage(dialog.m_hWnd, WM_KEYUP, VK_ESCAPE, 0);
        }
    };
    EXPECT_EQ(dialog.DoModal(), c.endCode);
    EXPECT_TRUE(dialog.IsClosing());
}

INSTANTIATE_TEST_SUITE_P(Buttons, OrderDlgEndCode,
    ::testing::Values(EndCase {"Execute", kOrderExecuteId, 1}, EndCase {"Cancel", kOrderCancelId, 2},
        EndCase {"Close", kOrderCloseId, 2}, EndCase {"Escape", 0, 2}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(OrderDlgTest, HelpOpensTheDialogNumbersTopicAndTheDialogStaysOpen)
{
    ScriptedLeaf dialog;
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
    int ticksAtExecute = -1;
    dialog.script = [&](int pass) {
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
    ASSERT_EQ(dialog.previews.size(), 1u);
    EXPECT_FALSE(dialog.previews[0].redraw) << "the first preview, before the dialog is shown";
    for (int id : {COrderLeafDlg::kChoice, static_cast<int>(kOrderHelpId), 4321}) {
        SCOPED_TRACE(id);
        dialog.previews.clear();
        const int lockBefore = dialog.m_nLockCount;
        dialog.OnCommand(static_cast<WPARAM>(id), 0);
        ASSERT_EQ(dialog.previews.size(), 1u);
        EXPECT_TRUE(dialog.previews[0].redraw);
        EXPECT_EQ(dialog.previews[0].lockCount, lockBefore + 1);
        EXPECT_EQ(dialog.previews[0].dirtyCount, -1) << "the whole dialog is redrawn";
        EXPECT_EQ(dialog.m_nLockCount, lockBefore);
    }
    EXPECT_EQ(dialog.choices, 1);
}

TEST_F(OrderDlgTest, WithoutAnExplanationTheLineNamesTheCommand)
{
    COrderLeafDlg dialog(3, 0);
    const CString text = dialog.GetDefaultExplanationText();
    const char* name = GetCommandName(3);
    ASSERT_GT(std::strlen(name), 0u);
    EXPECT_EQ(std::strncmp(text, name, std::strlen(name)), 0);
    EXPECT_GT(std::strlen(text), std::strlen(name));
}

TEST_F(OrderDlgTest, TheStandardControlsAreAddedAfterTheLayoutsOwn)
{
    COrderLeafDlg dialog(3, 0);
    const int expected[] = {COrderLeafDlg::kChoice, 3000, 3001, 3002, 3004, 3003, 3005};
    ASSERT_EQ(dialog.GetControlCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(static_cast<int>(dialog.GetControlEntry(i)->id), expected[i]) << i;
}

TEST_F(OrderDlgTest, ANumberRequestsDefaultsOpenThePadAtItsMaximum)
{
    const NumberRequest request;
    CCalcDlg pad(request.minimum, request.maximum, request.initial, request.style, request.noCancel, request.title);
    EXPECT_EQ(pad.GetMinimum(), 0);
    EXPECT_EQ(pad.GetMaximum(), 9999999);
    EXPECT_EQ(pad.GetValue(), 9999999);
}

TEST(OrderDialogsInstall, TheProgramsOrderDialogsAnswerTheFrontEnds)
{
    IOrderDialogs* previous = SetOrderDialogs(nullptr);
    InstallOrderDialogs();
    EXPECT_NE(dynamic_cast<COrderDialogs*>(&GetOrderDialogs()), nullptr);
    SetOrderDialogs(previous);
}

} // namespace
