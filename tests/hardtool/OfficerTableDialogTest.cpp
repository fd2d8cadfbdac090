#include "hardtool/OfficerTableDialog.h"

#include <gtest/gtest.h>

#include "tests/hardtool/ToolWindowFixture.h"
#include "tests/support/TempDir.h"

namespace {

// The save dialog's answer, as the user gave it.
class NamingOfficerDialog : public OfficerTableDialog {
public:
    using OfficerTableDialog::OfficerTableDialog;
    const char* answer = kOfficerFileName;

protected:
    bool AskSaveFileName(CString& name) override
    {
        name = answer;
        return true;
    }
};

class OfficerDialogTest : public ToolWindowTest {
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        ASSERT_TRUE(dialog.Create());
    }
    void Click(int x, int y)
    {
        backend.MouseDown(0, x, y);
        backend.MouseUp(0, x, y);
        Pump();
    }
    void Click(int id)
    {
        const RECT r = dialog.GetControl(id)->CanvasRect();
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The pair scroll bar's right arrow.
    void StepToNextPair()
    {
        const RECT r = dialog.GetControl(IDC_PAIR_SCROLL)->CanvasRect();
        Click(r.right - 3, (r.top + r.bottom) / 2);
    }
    int Level(int row) const
    {
        const int first = IDC_FIRST_LEVEL_RADIO + 4 * row;
        return dialog.GetCheckedRadioButton(first, first + 3) - first;
    }

    OfficerTable table;
    NamingOfficerDialog dialog { table };
};

TEST_F(OfficerDialogTest, UnlinkedItListsNothingAndShowsOfficerZerosLevels)
{
    EXPECT_EQ(0, dialog.GetControl(IDC_OFFICER_LIST)->GetCount());
    for (int row = 0; row < kTacticRows; ++row)
        EXPECT_EQ(row < 5 ? 2 : 3, Level(row)) << row;
    EXPECT_EQ(CString("1500"), dialog.GetDlgItemText(IDC_PROFICIENCY_CAP));
    EXPECT_EQ(CString("621"), dialog.GetDlgItemText(IDC_PAIR_A));
    EXPECT_EQ(CString("95"), dialog.GetDlgItemText(IDC_PAIR_B));
    EXPECT_EQ(CString("45"), dialog.GetDlgItemText(IDC_PAIR_INTIMACY));
}

TEST_F(OfficerDialogTest, OkStoresTheClickedLevelAndTheCap)
{
    Click(IDC_FIRST_LEVEL_RADIO + 0); // 奋战: row 0, position 0
    EXPECT_EQ(0, Level(0));
    dialog.SetDlgItemText(IDC_PROFICIENCY_CAP, "2000");
    Click(IDC_OFFICERS_OK);
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(kDefaultLearnableLevelWord & ~3u, table.words[0]);
    EXPECT_EQ(2000, table.proficiencyCap);
}

TEST_F(OfficerDialogTest, EnterNeverClosesAndEscDropsTheUnstoredEdits)
{
    Click(IDC_FIRST_LEVEL_RADIO + 0);
    backend.KeyDown(VK_RETURN);
    Pump();
    EXPECT_FALSE(dialog.IsEnded());
    backend.KeyDown(VK_ESCAPE);
    Pump();
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(OfficerTable(), table);
}

TEST_F(OfficerDialogTest, PairStepStoresTheCurrentPairAndShowsTheNext)
{
    dialog.SetDlgItemText(IDC_PAIR_INTIMACY, "50");
    StepToNextPair();
    EXPECT_EQ(1, dialog.CurrentPair());
    EXPECT_EQ(50, table.pairs[0].intimacy);
    EXPECT_EQ(CString("416"), dialog.GetDlgItemText(IDC_PAIR_B));
    EXPECT_EQ(CString("1"), dialog.GetDlgItemText(IDC_PAIR_INDEX));
    EXPECT_EQ(1, dialog.GetControl(IDC_PAIR_SCROLL)->GetScrollPos());
    EXPECT_EQ(IDC_PAIR_INTIMACY, dialog.GetFocusControl());
}

TEST_F(OfficerDialogTest, PairStepWithAnIntimacyOutOfLimitsShowsTheStandardMessageAndKeepsThePair)
{
    dialog.SetDlgItemText(IDC_PAIR_INTIMACY, "61");
    StepToNextPair();
    EXPECT_EQ(std::vector<std::string> { "请输入一个介于 0 和 60 之间的整数。" }, messages);
    EXPECT_EQ(0, dialog.CurrentPair());
    EXPECT_EQ(45, table.pairs[0].intimacy);
}

TEST_F(OfficerDialogTest, SaveWritesTheStoredTableAndReportsAFileThatCannotBeMade)
{
    Click(IDC_FIRST_LEVEL_RADIO + 1);
    Click(IDC_SAVE_OFFICERS);
    EXPECT_TRUE(messages.empty());
    OfficerTable saved;
    ASSERT_EQ(TableReadResult::Complete, ReadOfficerFile(kOfficerFileName, saved).kind);
    EXPECT_EQ((kDefaultLearnableLevelWord & ~3u) | 1u, saved.words[0]);
    dialog.answer = "no-such-folder/x.txt";
    Click(IDC_SAVE_OFFICERS);
    EXPECT_EQ(std::vector<std::string> { "打开武将配置文件失败!" }, messages);
}

} // namespace
