// The about box and its web links: the address reaches the desktop's opener
// as its one argument, and each link button opens its own address.
#include "tests/ui/CommonDialogFixture.h"

#include "platform/win32/ProgramLauncher.h"
#include "ui/dialog/AboutDlg.h"
#include "ui/dialog/StaticTexts.h"

namespace {

// Stands in for the program launcher while it lives: the constructor installs it and keeps the one
// that was set, and the destructor puts that one back.
class RecordingLauncher : public IProgramLauncher {
public:
    RecordingLauncher() { m_previous = SetProgramLauncher(this); }
    ~RecordingLauncher() override { SetProgramLauncher(m_previous); }
    bool Launch(const std::vector<std::string>& arguments) override
    {
        // Recorded before the answer is given, so refused launches count too.
        launched.push_back(arguments);
        return answer;
    }
    std::vector<std::vector<std::string>> launched;
    bool answer = true;

private:
    IProgramLauncher* m_previous = nullptr;
};

using AboutDlgTest = CommonDialogFixture;

} // namespace

TEST(OpenWebLink, HandsTheOpenerExactlyTheAddress)
{
    RecordingLauncher launcher;
    // A shell would split or expand the spaces, quotes, semicolon and command substitutions; the
    // launcher must receive each address unchanged as one argument.
    const char* addresses[] = {"https://www.example.org/vornvx/", "https://example.org/a b/\"q\"/'s'",
        "https://example.org/;rm -rf x", "https://example.org/$(reboot)`id`"};
    for (const char* address : addresses)
        OpenWebLink(address);
    ASSERT_EQ(launcher.launched.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(launcher.launched[i], (std::vector<std::string> {"xdg-open", addresses[i]}));
    // A null or empty address launches nothing, so the count stays at 4.
    OpenWebLink(nullptr);
    OpenWebLink("");
    EXPECT_EQ(launcher.launched.size(), 4u);
    // No opener: nothing happens, silently.
    launcher.answer = false;
    // The refusal comes from the launcher itself, so the attempt is still recorded and the count
    // goes to 5.
    OpenWebLink(kTextFirstWebAddress);
    EXPECT_EQ(launcher.launched.size(), 5u);
}

TEST_F(AboutDlgTest, EachLinkButtonOpensItsAddressAndOkEndsIt)
{
    // Declared before the dialog, so it is still installed when the dialog is destroyed.
    RecordingLauncher launcher;
    ASSERT_TRUE(m_pictures.AddFrames(290, 8, 16, 4, 80));
    ASSERT_TRUE(m_pictures.AddFrames(291, 8, 16, 4, 80));
    ASSERT_TRUE(m_pictures.AddFrames(292, 8, 16, 4, 80));
    Scripted<CAboutDlg> about;
    about.script = [&](int pass) {
        // Both links are clicked in pass 1 and OK in pass 2, which keeps the dialog up while the
        // links are handled.
        if (pass == 1) {
            EXPECT_EQ(about.GetCurrentControlId(), IDOK) << "the OK button has the keyboard";
            EXPECT_EQ(about.GetControlObject(1400)->m_x, 228 + 261);
            EXPECT_EQ(about.GetControlObject(1400)->m_y, 212 + 176);
            const POINT first = CentreOf(about, 1400);
            Click(about.m_hWnd, first.x, first.y);
            const POINT second = CentreOf(about, 1401);
            Click(about.m_hWnd, second.x, second.y);
        }
        if (pass == 2) {
            const POINT ok = CentreOf(about, IDOK);
            Click(about.m_hWnd, ok.x, ok.y);
        }
    };
    EXPECT_EQ(about.DoModal(), IDOK);
    ASSERT_EQ(launcher.launched.size(), 2u);
    EXPECT_EQ(launcher.launched[0], (std::vector<std::string> {"xdg-open", kTextFirstWebAddress}));
    EXPECT_EQ(launcher.launched[1], (std::vector<std::string> {"xdg-open", kTextSecondWebAddress}));
}
