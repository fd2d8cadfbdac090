// The name entry and the biography editor: what the caller reads after each
// button, and the biography kept in lines of at most 36 columns.
#include "tests/ui/DialogKitFixture.h"

#include <string>

#include "ui/dialog/RetsudenDlg.h"
#include "ui/dialog/YesNoEditDlg.h"

namespace {

// Runs the dialogs without a modal loop: a test opens one, changes its field, presses a button by
// message and then reads the result from the dialog object, which outlives its window.
class TextEntryDlgTest : public DialogKitFixture {
protected:
    // The document is set before the window is made. A failed ASSERT_TRUE leaves this helper
    // alone, not the test that called it.
    template <class Dialog> void Open(Dialog& dialog)
    {
        dialog.m_pDoc = &m_doc;
        ASSERT_TRUE(dialog.CreateDefault());
    }
    // SendMessage returns after the dialog has handled the command, so the result can be read on
    // the next line without pumping messages.
    static void Press(CVornDlg& dialog, int id) { ::SendMessage(dialog.m_hWnd, WM_COMMAND, id, 0); }
};

// The width of each line in half-width columns, and whether a double-byte
// character was cut (a lead byte at a line's end).
std::vector<int> LineWidths(const std::string& text, bool* split)
{
    // There is one line from the start, so an empty text gives a single width of 0 and a final
    // newline adds an empty line.
    std::vector<int> widths(1, 0);
    *split = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and
        // miss the lead-byte range.
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\n') {
            widths.push_back(0);
        } else if (b >= 0x81 && b <= 0xFE) {
            // A lead byte needs its second byte on the same line. That second byte is skipped
            // below, since it may itself fall in the lead range and would be counted as another
            // character.
            if (i + 1 >= text.size() || text[i + 1] == '\n')
                *split = true;
            widths.back() += 2;
            ++i;
        } else {
            ++widths.back();
        }
    }
    return widths;
}

} // namespace

TEST_F(TextEntryDlgTest, NoKeepsTheDefaultTextAndLeavesTheFlag)
{
    for (int button : {CYesNoEditDlg::kNo, CYesNoEditDlg::kCloseBox}) {
        CYesNoEditDlg entry("命名", "張遼", "輸入名字");
        Open(entry);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(entry.GetField().GetText())), "張遼") << "the field starts there";
        // The field is changed before the button is pressed, so a dialog that stored it on the way
        // out would return this name instead of the default.
        entry.GetField().SetText("呂布");
        Press(entry, button);
        EXPECT_EQ(entry.m_hWnd, nullptr) << "the dialog has ended";
        EXPECT_FALSE(entry.IsAccepted());
        EXPECT_EQ(std::string(entry.GetText()), "張遼");
    }
}

TEST_F(TextEntryDlgTest, YesStoresTheFieldEvenWhenItIsEmpty)
{
    CYesNoEditDlg entry("命名", "張遼", nullptr);
    Open(entry);
    // An empty field is a valid answer: the default must not come back in its place.
    entry.GetField().SetText("");
    Press(entry, CYesNoEditDlg::kYes);
    EXPECT_TRUE(entry.IsAccepted());
    EXPECT_EQ(std::string(entry.GetText()), "");

    // Null is accepted for all three texts, and the dialog still takes a name.
    CYesNoEditDlg named(nullptr, nullptr, nullptr);
    Open(named);
    named.GetField().SetText("關羽");
    Press(named, CYesNoEditDlg::kYes);
    EXPECT_EQ(std::string(named.GetText()), "關羽");
}

TEST_F(TextEntryDlgTest, TheNameFieldTakesThirtySixBytesOnOneLine)
{
    CYesNoEditDlg entry("命名", "", "");
    Open(entry);
    EXPECT_EQ(entry.GetField().m_nCapacity, CYesNoEditDlg::kFieldCapacity);
    EXPECT_EQ(entry.GetField().m_nLines, 1);
    EXPECT_TRUE(entry.GetField().m_bNativeInput);
}

TEST_F(TextEntryDlgTest, ALongBiographyIsKeptInLinesOfThirtySixColumns)
{
    // 25 double-byte characters, then single-byte ones: the 18th character
    // ends the first line exactly, and an odd column would split the 19th.
    std::string line = "a";
    // The leading single-byte letter puts every pair on an odd column. After 17 characters the
    // line is 35 wide and the next would end at 37, so a plain cut at 36 would split it.
    for (int i = 0; i < 25; ++i)
        line += "許";
    line += "bcdefghij";
    CRetsudenDlg editor("列傳", "", 0);
    Open(editor);
    EXPECT_EQ(editor.GetField().m_nLines, CRetsudenDlg::kLines);
    editor.GetField().SetText(line.c_str());
    Press(editor, CRetsudenDlg::kExecute);
    ASSERT_TRUE(editor.IsAccepted());
    const std::string kept = editor.GetText();
    bool split = false;
    const std::vector<int> widths = LineWidths(kept, &split);
    EXPECT_FALSE(split);
    // The text is 1 + 50 + 9 = 60 columns wide, so one line cannot hold it. Without this check, a
    // failure to break would show only as one wide line.
    EXPECT_GT(widths.size(), 1u);
    for (int width : widths)
        EXPECT_LE(width, CRetsudenDlg::kColumns);
    // With the line breaks taken out the text must equal the input, so breaking may insert
    // newlines but not drop or replace a character.
    std::string joined;
    for (char c : kept)
        if (c != '\n')
            joined += c;
    EXPECT_EQ(joined, line) << "nothing is lost";
}

TEST_F(TextEntryDlgTest, CancellingTheBiographyKeepsTheStartingText)
{
    CRetsudenDlg editor("列傳", "舊的列傳", 0);
    Open(editor);
    // The edit must be discarded on cancel; the starting text is held apart from the field.
    editor.GetField().SetText("新的");
    Press(editor, CRetsudenDlg::kCancel);
    EXPECT_FALSE(editor.IsAccepted());
    EXPECT_EQ(std::string(editor.GetText()), "舊的列傳");
}
