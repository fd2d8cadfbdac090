// The progress log: which reports each level lists, in the order they were
// added, their colour swatches, the scroll bar, and the help button.
#include "tests/ui/DialogKitFixture.h"

#include <string>

#include "framework/draw/ForceColourPalette.h"
#include "ui/dialog/HelpTopics.h"
#include "ui/dialog/LogDlg.h"
#include "world/store/GameConfig.h"

namespace {

// Runs the log dialog against a message log of its own. The installed log and the report level are
// shared program state, so both are saved before a test and put back after it.
class LogDlgTest : public DialogKitFixture {
protected:
    void SetUp() override
    {
        DialogKitFixture::SetUp();
        m_previousLog = SetMessageLog(&m_log);
        m_previousLevel = GetGameConfig().GetGameReportDlg();
    }
    // The level and the log are put back before the base fixture is torn down, the reverse of the
    // order in SetUp. m_log is a member, so it must not stay installed once the test object is
    // gone.
    void TearDown() override
    {
        GetGameConfig().SetGameReportDlg(m_previousLevel);
        SetMessageLog(m_previousLog);
        DialogKitFixture::TearDown();
    }
    void Open(CLogDlg& dialog)
    {
        // The document is set before the window is created, so it is in place while the dialog
        // initialises.
        dialog.m_pDoc = &m_doc;
        ASSERT_TRUE(dialog.CreateDefault());
    }
    // The text shown in a visible row, counted from the top of the view and not from the start of
    // the log. A row without a line reads as an empty string.
    static std::string Row(CLogDlg& dialog, int row)
    {
        return std::string(static_cast<LPCSTR>(dialog.GetRows().GetShownText(row)));
    }

    MessageLog m_log;
    MessageLog* m_previousLog = nullptr;
    int m_previousLevel = 2;
};

} // namespace

TEST_F(LogDlgTest, TheSummaryListsLevelOneAndTheDetailEveryReportInOrder)
{
    m_log.Add("first summary", 1, 3);
    m_log.Add("a detail", 2, -1);
    m_log.Add("second summary", 1, -1);
    // The level is set before the dialog opens, since opening picks the checked button and the
    // lines from it.
    GetGameConfig().SetGameReportDlg(1);
    CLogDlg dialog;
    Open(dialog);
    EXPECT_TRUE(dialog.IsControlChecked(CLogDlg::kSummary));
    ASSERT_EQ(dialog.GetLineCount(), 2);
    EXPECT_EQ(Row(dialog, 0), "first summary");
    EXPECT_EQ(Row(dialog, 1), "second summary");
    EXPECT_EQ(Row(dialog, 2), "");

    ::SendMessage(dialog.m_hWnd, WM_COMMAND, CLogDlg::kDetail, 0);
    // The button stores the level in the shared configuration as well as refilling the list, so
    // the choice outlasts the dialog.
    EXPECT_EQ(GetGameConfig().GetGameReportDlg(), 2);
    ASSERT_EQ(dialog.GetLineCount(), 3);
    EXPECT_EQ(Row(dialog, 0), "first summary");
    EXPECT_EQ(Row(dialog, 1), "a detail");
    EXPECT_EQ(Row(dialog, 2), "second summary");

    ::SendMessage(dialog.m_hWnd, WM_COMMAND, CLogDlg::kSummary, 0);
    EXPECT_EQ(GetGameConfig().GetGameReportDlg(), 1);
    EXPECT_EQ(dialog.GetLineCount(), 2);
}

TEST_F(LogDlgTest, AnyLevelButOneShowsTheDetail)
{
    m_log.Add("summary", 1, -1);
    m_log.Add("detail", 2, -1);
    // Level 0 is neither button's value; the dialog treats it as the detail level and lists both
    // reports.
    GetGameConfig().SetGameReportDlg(0);
    CLogDlg dialog;
    Open(dialog);
    EXPECT_TRUE(dialog.IsControlChecked(CLogDlg::kDetail));
    EXPECT_FALSE(dialog.IsControlChecked(CLogDlg::kSummary));
    EXPECT_EQ(dialog.GetLineCount(), 2);
}

TEST_F(LogDlgTest, OnlyAForceColourShowsASwatch)
{
    m_log.Add("red", 1, 0);
    m_log.Add("none", 1, -1);
    // Colours 0 and 49 are both real colours; only -1 means no swatch, so a test for zero would
    // lose the first one.
    m_log.Add("last colour", 1, 49);
    CLogDlg dialog;
    Open(dialog);
    EXPECT_EQ(dialog.GetRows().GetShownColour(0), 0);
    EXPECT_EQ(dialog.GetRows().GetShownColour(1), -1);
    EXPECT_EQ(dialog.GetRows().GetShownColour(2), 49);
    EXPECT_EQ(dialog.GetRows().GetShownColour(3), -1) << "rows past the end";
}

TEST_F(LogDlgTest, AnEmptyLogShowsNoLinesAndNoScrollBar)
{
    CLogDlg dialog;
    Open(dialog);
    EXPECT_EQ(dialog.GetLineCount(), 0);
    EXPECT_EQ(Row(dialog, 0), "");
    EXPECT_FALSE(dialog.IsControlShown(CLogDlg::kScrollBar));

    // SetMessageLog returns the log it replaces. It is put back at the end of the test, as the
    // fixture expects its own log to be installed.
    const MessageLog* installed = SetMessageLog(nullptr);
    CLogDlg withoutLog;
    Open(withoutLog);
    EXPECT_EQ(withoutLog.GetLineCount(), 0) << "no log installed reads as an empty one";
    SetMessageLog(const_cast<MessageLog*>(installed));
}

TEST_F(LogDlgTest, TwentyThreeReportsScrollByOne)
{
    GetGameConfig().SetGameReportDlg(2);
    // Even numbers get level 1 and odd ones level 2: of 0 to 22 that is 12 summary and 11 detail
    // reports.
    for (int i = 0; i < 23; ++i)
        m_log.Add(std::to_string(i).c_str(), 1 + i % 2, -1);
    CLogDlg dialog;
    Open(dialog);
    EXPECT_TRUE(dialog.IsControlShown(CLogDlg::kScrollBar));
    // 22 rows are visible, so 23 lines leave a single step of scrolling.
    EXPECT_EQ(dialog.GetScrollBar().GetMaximum(), 1);
    // Setting the position by code is followed by a direct call of the handler, which moves the
    // rows. Row 0 then shows report 1 and row 21 the last, 22.
    dialog.GetScrollBar().SetPosition(1);
    dialog.OnScrollChanged();
    EXPECT_EQ(Row(dialog, 0), "1");
    EXPECT_EQ(Row(dialog, 21), "22");

    ::SendMessage(dialog.m_hWnd, WM_COMMAND, CLogDlg::kSummary, 0);
    EXPECT_EQ(dialog.GetScrollPosition(), 0) << "another level starts at the top";
    EXPECT_FALSE(dialog.IsControlShown(CLogDlg::kScrollBar)) << "12 summary lines fit";
}

TEST_F(LogDlgTest, TheHelpButtonOpensTopic52)
{
    // The vector is static because the runner is given as a lambda without captures, which can't
    // reach a local variable. It is cleared since a static keeps its content if the test is
    // repeated.
    static std::vector<int> opened;
    opened.clear();
    const HelpDialogRunner previous = SetHelpDialogRunner([](int topic) { opened.push_back(topic); });
    CLogDlg dialog;
    Open(dialog);
    ::SendMessage(dialog.m_hWnd, WM_COMMAND, CLogDlg::kHelp, 0);
    SetHelpDialogRunner(previous);
    EXPECT_EQ(opened, std::vector<int> {52});
}

TEST_F(LogDlgTest, CloseAndTheCloseBoxEndTheDialog)
{
    // Each button gets a dialog of its own, because the first click already destroys the window.
    for (int button : {CLogDlg::kClose, CLogDlg::kCloseBox}) {
        CLogDlg dialog;
        Open(dialog);
        ::SendMessage(dialog.m_hWnd, WM_COMMAND, button, 0);
        EXPECT_EQ(dialog.m_hWnd, nullptr);
    }
}

TEST_F(LogDlgTest, TheSwatchShowsTheForceColourBesideItsLine)
{
    m_log.Add("coloured", 1, 5);
    m_log.Add("plain", 1, -1);
    CLogDlg dialog;
    Open(dialog);
    // Both sample rows lie six pixels below the top of their line, and y1 is exactly one line
    // further down. Six pixels in from the swatch's left edge is its fill, while the edge column
    // itself is the frame.
    const int y0 = CReportRows::kFirstRowY + 6, y1 = y0 + CReportRows::kRowPitch;
    const int x = CLogDlg::kSwatchX + 6;
    EXPECT_EQ(Shown(x, y0), ColourTo555(GetForceColour(5)));
    EXPECT_EQ(Shown(CLogDlg::kSwatchX, y0), ColourTo555(0x080808)) << "the frame";
    EXPECT_NE(Shown(x, y1), ColourTo555(GetForceColour(5))) << "no swatch beside the plain line";
}
