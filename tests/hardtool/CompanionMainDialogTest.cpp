/*
 * Runs the tool's main dialog against a headless window backend, a manual clock and a link that
 * records its calls. A test creates the dialog, then moves the clock and calls Pump so that due
 * timers fire, or feeds keys and mouse clicks to the backend. Results are read from the link's
 * recorded tick modes, restores and answers, from the recorded messages, and from the pixels of
 * the last frame. Create has to come before any of this, since it reads the settings file and sets
 * the timers.
 */
#include "hardtool/CompanionMainDialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "framework/window/WndHook.h"
#include "hardtool/SettingsDialog.h"
#include "platform/gamelink/LinkFrame.h"
#include "platform/toolkit/Canvas.h"
#include "platform/win32/Icon.h"
#include "tests/hardtool/ToolWindowFixture.h"
#include "tests/support/ImageDiff.h"
#include "tests/support/TempDir.h"

namespace {

using MainDialogStart = ToolWindowTest;

TEST_F(MainDialogStart, EmptyFolderGivesTheDefaultsSilently)
{
    CompanionMainDialog dialog(link);
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ToolSettings(), dialog.Settings());
    EXPECT_EQ(kPollTimer, dialog.TimerId());
}

TEST_F(MainDialogStart, ShortSettingsFileIsReportedAndItsLinesKept)
{
    std::string text;
    for (int line = 1; line <= 27; ++line)
        text += (line == 1 ? "3" : line == 2 ? "4" : line == 3 ? "5" : std::to_string(ToolSettings().GetLineValue(line)))
            + "\r\n";
    TempDir::WriteText(kSettingsFileName, text);
    CompanionMainDialog dialog(link);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(std::vector<std::string> { "设置参数不完整!" }, messages);
    EXPECT_EQ(5, dialog.Settings().GetLineValue(3));
}

TEST_F(MainDialogStart, UnreadableSettingsFileIsReportedWithItsCause)
{
    // The link can be opened, but reading at offset 0 fails because no memory is mapped there.
    // That gives a read error rather than a missing file, which would be passed over silently.
    ASSERT_EQ(0, symlink("/proc/self/mem", kSettingsFileName));
    CompanionMainDialog dialog(link);
    ASSERT_TRUE(dialog.Create());
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(0u, messages[0].find("读设置参数文件失败!("));
    EXPECT_NE(std::string::npos, messages[0].find(", 5)")); // EIO
    // A failed read leaves the defaults in place.
    EXPECT_EQ(ToolSettings(), dialog.Settings());
}

TEST_F(MainDialogStart, TimerThatCannotBeSetIsReportedAndNeverTicks)
{
    // The window layer's timers are all taken.
    for (UINT_PTR id = 100; id < 100 + kEmuTimerCount; ++id)
        ASSERT_NE(0u, SetTimer(GetMainWindowHandle(), id, 5000, nullptr));
    CompanionMainDialog dialog(link);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(std::vector<std::string> { "创建定时器失败!!!" }, messages);
    // An id of 0 stands for no timer.
    EXPECT_EQ(0u, dialog.TimerId());
    // A full poll period passes. The timers that fill the table run every 5000 ms, so they don't
    // fire in it.
    clock.Advance(1000);
    Pump();
    // Even a timer message with the right id, delivered directly, must not reach the link when the
    // dialog has no timer of its own.
    dialog.OnTimer(kPollTimer);
    EXPECT_TRUE(link.modes.empty());
}

TEST_F(MainDialogStart, TheToolsIconIsLoadedAtConstructionAndBecomesTheWindowsBigAndSmallIcon)
{
    CompanionMainDialog dialog(link);
    IconPicture picture;
    ASSERT_TRUE(GetIconPicture(dialog.Icon(), picture));
    // The icon already exists, but there is no window to give it to before Create.
    EXPECT_EQ(0, backend.m_iconsSet);
    ASSERT_TRUE(dialog.Create());
    const LRESULT icon = reinterpret_cast<LRESULT>(dialog.Icon());
    EXPECT_EQ(icon, SendMessage(dialog.m_hWnd, WM_GETICON, ICON_BIG, 0));
    EXPECT_EQ(icon, SendMessage(dialog.m_hWnd, WM_GETICON, ICON_SMALL, 0));
    EXPECT_EQ(picture.width, backend.m_iconWidth);
    // The pixels are compared as one run of width times height values, row after row.
    EXPECT_EQ(std::vector<DWORD>(picture.argb, picture.argb + picture.width * picture.height), backend.m_icon)
        << "the real window shows it";
    EXPECT_EQ(icon, SendMessage(dialog.m_hWnd, WM_QUERYDRAGICON, 0, 0)) << "dragged minimised, the same icon";
}

using MainDialogRun = ToolWindowTest;

TEST_F(MainDialogRun, MinimisedItPaintsItsIconCentredAndRestoredItsControls)
{
    CompanionMainDialog dialog(link);
    ASSERT_TRUE(dialog.Create());
    IconPicture picture;
    ASSERT_TRUE(GetIconPicture(dialog.Icon(), picture));
    const SIZE size = dialog.PixelSize();
    // Centres the icon, rounding an odd remainder up: a width of 101 with an icon of 32 gives (101
    // - 32 + 1) / 2 = 35, not 34.
    const int left = (size.cx - picture.width + 1) / 2, top = (size.cy - picture.height + 1) / 2;
    // The status line's sunken edge, away from the icon.
    const POINT edge { tk::DialogX(14), tk::DialogY(135) };
    // Looks into the backend's frame at each call, so the same lambda reads the minimised picture
    // first and the restored one later.
    const auto at = [&](int x, int y) { return backend.m_frame[static_cast<size_t>(y * backend.m_frameWidth + x)]; };

    ShowWindow(GetMainWindowHandle(), SW_MINIMIZE);
    ASSERT_TRUE(dialog.IsIconic());
    SendMessage(dialog.m_hWnd, WM_PAINT, 0, 0);
    // Checked before any pixel is read, because the index is computed from the frame's width.
    ASSERT_EQ(size.cx, backend.m_frameWidth);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const DWORD c = picture.argb[y * picture.width + x];
            // An opaque pixel shows the icon's own colour and a fully transparent one the dialog's
            // face. Partly transparent pixels would be a blend of the two, so the condition below
            // leaves them out.
            const WORD wanted = (c >> 24) == 0xFF ? tk::Rgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF) : tk::kFace;
            if ((c >> 24) == 0xFF || (c >> 24) == 0) {
                ASSERT_EQ(wanted, at(left + x, top + y)) << x << ", " << y;
            }
        }
    EXPECT_EQ(tk::kFace, at(edge.x, edge.y)) << "no controls while minimised";

    ShowWindow(GetMainWindowHandle(), SW_RESTORE);
    EXPECT_FALSE(dialog.IsIconic());
    tk::RedrawDialogs();
    EXPECT_EQ(tk::kShadow, at(edge.x, edge.y));
}

TEST_F(MainDialogRun, TimerPollsOnceASecondAndShowsTheStatus)
{
    CompanionMainDialog dialog(link);
    ASSERT_TRUE(dialog.Create());
    // One millisecond short of the period nothing may have been polled; the next millisecond
    // completes the 1000.
    clock.Advance(999);
    Pump();
    EXPECT_TRUE(link.modes.empty());
    clock.Advance(1);
    Pump();
    EXPECT_EQ(std::vector<int> { TickPoll }, link.modes);
    // The text the link returned from its tick is what the status line shows.
    EXPECT_EQ(CString("找不到游戏窗口!"), dialog.StatusText());
}

TEST_F(MainDialogRun, AReportOfTheGameIsHandledAndAnsweredWithoutWaitingForThePoll)
{
    CompanionMainDialog dialog(link);
    ASSERT_TRUE(dialog.Create());
    link.attached = true;
    link.reports = { { gamelink::kLoadResultFrame, 1 } };
    // Less than a poll period passes, so the list below holds the reload and no TickPoll: the
    // report was picked up by its own, quicker check.
    clock.Advance(kGameReportPeriodMs);
    Pump();
    EXPECT_EQ(std::vector<int> { TickReload }, link.modes);
    EXPECT_EQ(std::vector<uint16_t> { gamelink::kLoadResultFrame }, link.answered);
}

// The settings dialog's end, as the user chose it.
class ScriptedMainDialog : public CompanionMainDialog {
public:
    using CompanionMainDialog::CompanionMainDialog;
    INT_PTR answer = IDOK;
    int newFunds = 0;

protected:
    // Takes the place of the modal run. It checks that the dialog opened with the current
    // settings, then changes them whatever the answer is, so the Cancel test also has edits that
    // must be thrown away.
    INT_PTR RunSettingsDialog(SettingsDialog& dialog) override
    {
        EXPECT_EQ(Settings(), dialog.Values());
        dialog.Values().numbers[kFundsSplit] = newFunds;
        dialog.Values().options[3] = 1;
        return answer;
    }
};

TEST_F(MainDialogRun, SettingsOkTakesTheValuesAndWritesThem)
{
    ScriptedMainDialog dialog(link);
    ASSERT_TRUE(dialog.Create());
    dialog.newFunds = 7;
    dialog.OnSettings();
    EXPECT_EQ(7, dialog.Settings().numbers[kFundsSplit]);
    EXPECT_EQ(1, dialog.Settings().options[3]);
    EXPECT_EQ(std::vector<int> { TickApplySettings }, link.modes);
    // The link received the new values, not those from before the dialog.
    EXPECT_EQ(dialog.Settings(), link.lastSettings);
}

TEST_F(MainDialogRun, SettingsCancelKeepsTheValuesAndDropsValuesTakenFromTheGame)
{
    ScriptedMainDialog dialog(link);
    ASSERT_TRUE(dialog.Create());
    dialog.answer = IDCANCEL;
    dialog.newFunds = 7;
    // Both tables start with a lasting mark and a taken mark. Cancel removes only the taken one,
    // so tables already in use stay in use.
    dialog.Cities().synchronised = dialog.Cities().taken = true;
    dialog.Tactics().state = dialog.Formations().state = kTableFromFile | kTableTaken;
    dialog.OnSettings();
    EXPECT_EQ(ToolSettings(), dialog.Settings());
    // Cancel writes nothing to the game.
    EXPECT_TRUE(link.modes.empty());
    EXPECT_TRUE(dialog.Cities().synchronised);
    EXPECT_FALSE(dialog.Cities().taken);
    EXPECT_EQ(kTableFromFile, dialog.Tactics().state);
    EXPECT_EQ(kTableFromFile, dialog.Formations().state);
}

// One way of closing the dialog. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct CloseCase {
    const char* how;
    // A plain function pointer, so the lambdas given below can't capture anything and get the
    // backend as an argument.
    void (*act)(CHeadlessBackend&);
};

class MainDialogClose : public ToolWindowTest, public testing::WithParamInterface<CloseCase> { };

// Enter takes the close box's way: the game is restored and the timer stops.
TEST_P(MainDialogClose, RestoresTheGameThenStopsTheTimer)
{
    CompanionMainDialog dialog(link);
    ASSERT_TRUE(dialog.Create());
    // The input is given before DoModal, which runs its own loop and returns only when the dialog
    // ends.
    GetParam().act(backend);
    dialog.DoModal();
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(1, link.restores);
    EXPECT_EQ(0u, dialog.TimerId());
    // Time for five polls; a timer still running would leave its modes in the list.
    clock.Advance(5000);
    Pump();
    EXPECT_TRUE(link.modes.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, MainDialogClose,
    testing::Values(CloseCase { "CloseBox", [](CHeadlessBackend& b) { b.Close(); } },
        CloseCase { "Escape", [](CHeadlessBackend& b) { b.KeyDown(VK_ESCAPE); } },
        CloseCase { "Enter", [](CHeadlessBackend& b) { b.KeyDown(VK_RETURN); } }),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.how); });

TEST_F(MainDialogRun, SettingsButtonOpensTheSettingsDialog)
{
    struct Counting : CompanionMainDialog {
        using CompanionMainDialog::CompanionMainDialog;
        int opened = 0;
        // Counts the call and returns at once, so no modal loop holds up the test.
        INT_PTR RunSettingsDialog(SettingsDialog&) override
        {
            ++opened;
            return IDCANCEL;
        }
    } dialog(link);
    ASSERT_TRUE(dialog.Create());
    tk::CControl* button = dialog.GetControl(IDC_SETTINGS);
    ASSERT_NE(nullptr, button);
    const RECT r = button->Rect();
    // Press and release both fall in the middle of the button, which makes a full click.
    backend.MouseDown(0, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    backend.MouseUp(0, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Pump();
    EXPECT_EQ(1, dialog.opened);
}

// Presses Enter at each poll.
class EnterAtPoll : public RecordingGameLink {
public:
    explicit EnterAtPoll(CHeadlessBackend& backend) : m_backend(backend) { }
    // The key is pressed before the recorded tick returns, so the box open at that moment receives
    // it.
    CString Tick(TickMode mode, ToolSettings& s) override
    {
        m_backend.KeyDown(VK_RETURN);
        return RecordingGameLink::Tick(mode, s);
    }

private:
    CHeadlessBackend& m_backend;
};

// Without a recorder a message is a modal box over the dialog; the timer
// goes on under it (its poll presses Enter, which ends the box).
TEST_F(MainDialogRun, MessageBoxIsModalOverTheDialogAndTheTimerRunsUnderIt)
{
    EnterAtPoll polling(backend);
    CompanionMainDialog dialog(polling);
    ASSERT_TRUE(dialog.Create());
    // Takes the recorder away and keeps it for later. With it in place the message would be
    // recorded and no box would open.
    const tk::MessageBoxSink recorder = tk::SetMessageBoxSink(nullptr);
    // Nobody can advance the clock while the box runs its loop, so each reading moves it by 50 ms.
    // Twenty readings make up the 1000 ms of one poll.
    struct Stepping : CManualClock {
        ULONGLONG NowMilliseconds() override { return m_now += 50; }
    } stepping;
    CScopedClock scoped(&stepping);
    const int frames = backend.m_framesPresented;
    EXPECT_EQ(IDOK, tk::MessageBox(dialog.m_hWnd, "设置参数不完整!"));
    tk::SetMessageBoxSink(recorder);
    // Exactly one poll: its Enter ended the box before a second came due.
    EXPECT_EQ(std::vector<int> { TickPoll }, polling.modes);
    EXPECT_GT(backend.m_framesPresented, frames);
    // Enter would also close the main dialog, so this shows that the key went to the box and not
    // to the dialog beneath.
    EXPECT_FALSE(dialog.IsEnded());
}

TEST_F(MainDialogRun, LooksAsStored)
{
    CompanionMainDialog dialog(link);
    ASSERT_TRUE(dialog.Create());
    // Called directly rather than through the timer, so the status line has its text before the
    // frame is compared with the stored picture.
    dialog.Tick(TickPoll);
    tk::RedrawDialogs();
    EXPECT_TRUE(ImageDiff().FrameMatches(backend, "hardtool_main_dialog"));
}

} // namespace
