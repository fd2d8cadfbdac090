#include "platform/toolkit/FileDialog.h"

#include <gtest/gtest.h>

#include "tests/hardtool/ToolWindowFixture.h"
#include "tests/support/TempDir.h"

namespace {

class FileDialogTest : public ToolWindowTest {
protected:
    tk::CFileDialog dialog { FALSE, "txt", "VornVXHardPara.txt", tk::OFN_HIDEREADONLY | tk::OFN_OVERWRITEPROMPT,
        "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||" };
    int answer = IDYES;

    void SetUp() override
    {
        ToolWindowTest::SetUp();
        tk::SetMessageBoxSink([this](LPCSTR text, LPCSTR, UINT type) {
            messages.push_back(text);
            return (type & 0xF) == MB_YESNO ? answer : IDOK;
        });
        ASSERT_TRUE(dialog.Create());
    }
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
