/*
 * Runs the save and open file dialogs by keyboard and checks the name they return, the messages
 * they show and whether they end. Each fixture creates its dialog after the base set-up; a test
 * queues keys, pumps them and reads the dialog. Files written during a test decide whether a name
 * counts as existing.
 */
#include "platform/toolkit/FileDialog.h"

#include <gtest/gtest.h>

#include "tests/hardtool/ToolWindowFixture.h"
#include "tests/support/TempDir.h"

namespace {

class FileDialogTest : public ToolWindowTest {
protected:
    tk::CFileDialog dialog { FALSE, "txt", "VornVXHardPara.txt", tk::OFN_HIDEREADONLY | tk::OFN_OVERWRITEPROMPT,
        "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||" };
    // Read when the question comes up, so a test can change it between two presses of Enter.
    int answer = IDYES;

    void SetUp() override
    {
        ToolWindowTest::SetUp();
        // Set after the base set-up so that this sink is the one in force. The low four bits of
        // the type hold the button set; masking them keeps an icon flag from hiding a yes/no
        // question.
        tk::SetMessageBoxSink([this](LPCSTR text, LPCSTR, UINT type) {
            messages.push_back(text);
            return (type & 0xF) == MB_YESNO ? answer : IDOK;
        });
        ASSERT_TRUE(dialog.Create());
    }
    // Needs the focus in the name field, where the dialog starts. Forty backspaces are more than
    // the 18 characters of the default name, and the surplus finds an empty field.
    void TypeName(const char* name)
    {
        for (int i = 0; i < 40; ++i)
            backend.KeyDown(VK_BACK);
        for (const char* c = name; *c; ++c)
            backend.Char(static_cast<BYTE>(*c));
        Pump();
    }
};

TEST_F(FileDialogTest, OffersTheDefaultNameAndTheFirstFileType)
{
    EXPECT_EQ(CString("VornVXHardPara.txt"), dialog.GetDlgItemText(tk::IDC_FILE_NAME));
    EXPECT_EQ(tk::IDC_FILE_NAME, dialog.GetFocusControl());
    EXPECT_EQ(CString("Text Files (*.txt)"), dialog.GetDlgItemText(1153));
    backend.KeyDown(VK_RETURN);
    Pump();
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(CString("VornVXHardPara.txt"), dialog.GetPathName());
    EXPECT_TRUE(messages.empty()); // nothing to replace
}

TEST_F(FileDialogTest, TypedNameGetsTheDefaultExtension)
{
    TypeName("mine");
    backend.KeyDown(VK_RETURN);
    Pump();
    EXPECT_EQ(CString("mine.txt"), dialog.GetPathName());
}

TEST_F(FileDialogTest, ReplacingAFileIsAskedAndNoKeepsTheDialog)
{
    TempDir::WriteText("VornVXHardPara.txt", "1\r\n");
    answer = IDNO;
    backend.KeyDown(VK_RETURN);
    Pump();
    ASSERT_EQ(1u, messages.size());
    // Position 0 means that the message begins with the file's name.
    EXPECT_EQ(0u, messages[0].find("VornVXHardPara.txt 已存在。"));
    EXPECT_FALSE(dialog.IsEnded());
    answer = IDYES;
    backend.KeyDown(VK_RETURN);
    Pump();
    EXPECT_TRUE(dialog.IsEnded());
}

TEST_F(FileDialogTest, EmptyNameKeepsTheDialog)
{
    TypeName("");
    backend.KeyDown(VK_RETURN);
    Pump();
    EXPECT_FALSE(dialog.IsEnded());
}

} // namespace

namespace {

class OpenFileDialogTest : public ToolWindowTest {
protected:
    // Without the overwrite flag; here the file has to exist instead.
    tk::CFileDialog dialog { TRUE, "txt", "VornVXHardPerson.txt", tk::OFN_HIDEREADONLY,
        "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||" };

    void SetUp() override
    {
        ToolWindowTest::SetUp();
        ASSERT_TRUE(dialog.Create());
    }
};

TEST_F(OpenFileDialogTest, OffersEveryFileTypeOfTheFilterWithTheFirstChosen)
{
    const tk::CControl* types = dialog.GetControl(1153);
    ASSERT_NE(nullptr, types);
    // The filter holds pairs of label and pattern, closed by a double bar, so its four parts give
    // two types.
    ASSERT_EQ(2, types->GetCount());
    EXPECT_EQ(CString("All Files (*.*)"), types->GetItemText(1));
    EXPECT_EQ(CString("Text Files (*.txt)"), dialog.GetDlgItemText(1153));
}

TEST_F(OpenFileDialogTest, MissingFileIsReportedAndKeepsTheDialog)
{
    backend.KeyDown(VK_RETURN);
    Pump();
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find("找不到文件"));
    EXPECT_FALSE(dialog.IsEnded());
    // The same dialog accepts the name once the file is there, so existence is checked anew at
    // each confirmation.
    TempDir::WriteText("VornVXHardPerson.txt", "1\r\n");
    backend.KeyDown(VK_RETURN);
    Pump();
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(CString("VornVXHardPerson.txt"), dialog.GetPathName());
}

} // namespace
