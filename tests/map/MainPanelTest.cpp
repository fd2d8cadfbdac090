// The main panel on its own: the date and the period gauge, the buttons and
// what they reach, the two layouts and their slides, the log and mission
// lines, the hidden input, and the function menu.
#include "tests/map/MainPanelFixture.h"

#include <cstring>

#include "framework/window/WndHook.h"
#include "map/anime/AnimeStoryData.h"
#include "map/panel/VornMainDlgLayout.h"
#include "ui/dialog/MenuDlg.h"
#include "ui/dialog/PictureParts.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"

namespace {

// Checks the main panel without a real map: each test makes a panel, puts it into a state through
// its setters, and reads back its controls, object positions and texts. The panel starts without a
// force in the execution layout; setting a force brings the command layout and opens the object
// panel, while a log line brings the execution layout back, so many tests set a force or a mode
// first. Input comes either as messages sent to the panel's window or, in the button tests, as
// real mouse events pumped through the window layer. What leaves the panel is read from the
// recorded view, commands and messages, and slides are timed on the test clock.
DWORD PackedDate(int year, int month, int day)
{
    // The year sits above bit 16, the month in bits 8 to 15 and the day in the low byte: 190, 4,
    // 11 gives 0xBE040B. Month and day must each fit in a byte or they spill into the next field.
    return (static_cast<DWORD>(year) << 16) | (static_cast<DWORD>(month) << 8) | static_cast<DWORD>(day);
}

// Builds a mission line in which just the leader and the days vary, the two values the tests tell
// lines apart by. The texts go into fixed arrays, so each copy is bounded by its array's size.
AnimeMissionEntry Mission(const char* leader, int days)
{
    AnimeMissionEntry entry;
    CopyFixedText(entry.leader, leader, sizeof entry.leader);
    CopyFixedText(entry.action, "移動", sizeof entry.action);
    CopyFixedText(entry.order, "臨江", sizeof entry.order);
    entry.colour = 1;
    entry.x = 20;
    entry.y = 35;
    entry.days = days;
    return entry;
}

bool Contains(const CString& text, const char* part)
{
    return std::strstr(text, part) != nullptr;
}

} // namespace

// Adds clicks that pass through the window layer, so that a disabled button or a menu's own
// message loop behaves as it does for a real mouse.
class MainPanelButtonsTest : public MainPanelTest {
protected:
    // A click of the real window's mouse at the control's centre, pumped
    // through the window layer.
    void ScreenClick(int id)
    {
        RECT r {};
        // Without the control the rectangle stays empty and the click goes to (0,0).
        if (CVisualObject* o = m_panel->GetControlObject(id))
            o->GetRect(&r);
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        m_backend.MouseMove(x, y);
        m_backend.MouseDown(0, x, y);
        m_backend.MouseUp(0, x, y);
        MSG msg;
        HookPumpMessages(&msg);
    }
};

TEST_F(MainPanelTest, PeriodFollowsTheDayAndSeasonTheMonth)
{
    CVornMainDlg& panel = MakePanel();
    // The days sit on the period edges: 20 is still the middle period and 21 already the last. The
    // season pictures run from 6039 in steps of one per season, and month 12 shares 6042 with
    // month 10.
    const struct {
        int month, day;
        const char* period;
        PictureId season;
    } cases[] = {{1, 1, "上旬", 6039}, {4, 11, "中旬", 6040}, {7, 30, "下旬", 6041}, {10, 21, "下旬", 6042},
        {12, 20, "中旬", 6042}};
    for (const auto& c : cases) {
        panel.SetDate(PackedDate(190, c.month, c.day), TRUE);
        EXPECT_STREQ(panel.GetShownText(CVornMainDlg::kPeriodLabel), c.period) << c.month << "/" << c.day;
        const CVisualObject* season = panel.FirstOfGroup(kPanelGroupSeason);
        ASSERT_NE(season, nullptr);
        EXPECT_EQ(season->GetSprite()->m_pictureId, c.season) << c.month;
        EXPECT_STREQ(panel.GetShownText(CVornMainDlg::kSeasonLabel),
            GetGameProgress().GetSeasonName(MonthOfYearToSeason(c.month)));
    }
    CString year;
    // The width of three matches how the panel writes the year; 190 needs no padding.
    year.Format("%3d%s", 190, "年");
    EXPECT_STREQ(panel.GetShownText(CVornMainDlg::kYearLabel), year);
}

// The force's prestige, money and food stand on one line: the captions 80
// and 104 pixels apart, each value 40 to the right of its caption.
TEST_F(MainPanelTest, TheForceResourcesStandOnOneLineAtTheirSpacing)
{
    CVornMainDlg& panel = MakePanel();
    panel.SetPanelForce(Force());
    const struct {
        int id;
        // The offsets add up along the line: captions at 0, 80 and 80 + 104 = 184, with the values
        // at 40, 120 and 224.
        LONG dx; // from the prestige caption
    } cases[] = {{1105, 0}, {1106, 40}, {1107, 80}, {1108, 120}, {1109, 184}, {1110, 224}};
    const CVisualObject* first = panel.GetControlObject(1105);
    ASSERT_NE(first, nullptr);
    for (const auto& c : cases) {
        const CVisualObject* label = panel.GetControlObject(c.id);
        ASSERT_NE(label, nullptr) << c.id;
        EXPECT_TRUE(panel.IsControlShown(c.id)) << c.id;
        EXPECT_EQ(label->m_x - first->m_x, c.dx) << c.id;
        EXPECT_EQ(label->m_y, first->m_y) << c.id;
    }
    const CVisualObject* ruler = panel.GetControlObject(CVornMainDlg::kRulerLabel);
    ASSERT_NE(ruler, nullptr);
    // The right edge of the ruler's name may touch the first caption but not pass it.
    EXPECT_LE(ruler->m_x + mainpanel::kRulerSize.cx, first->m_x) << "the ruler's name ends before the line";
}

TEST_F(MainPanelTest, GaugeShowsItsShareAndPauseOnlyBetweenTheEnds)
{
    CVornMainDlg& panel = MakePanel();
    panel.SetExecutionMode(TRUE, FALSE);
    SIZE gauge {};
    ASSERT_TRUE(GetPictureSize(mainpanel::kGaugePicture, &gauge));
    // The drawn width is the picture's width times value over maximum, rounded down: a picture 250
    // wide would show 2 pixels at 1/100 and 247 at 99/100. A value past the maximum is held at the
    // full width, and a maximum of 0 also counts as full. The pause is enabled strictly between
    // the ends, so neither 0 nor 100 allows it.
    const struct {
        int value, maximum;
        bool pause;
        int width;
    } cases[] = {{0, 100, false, 0}, {1, 100, true, static_cast<int>(gauge.cx) / 100}, {50, 100, true, gauge.cx / 2},
        {99, 100, true, static_cast<int>(gauge.cx) * 99 / 100}, {100, 100, false, static_cast<int>(gauge.cx)},
        {150, 100, false, static_cast<int>(gauge.cx)}, {5, 0, false, static_cast<int>(gauge.cx)}};
    for (const auto& c : cases) {
        panel.SetPeriodGauge(c.value, c.maximum);
        EXPECT_EQ(panel.IsControlEnabled(CVornMainDlg::kPauseButton) != FALSE, c.pause) << c.value << "/" << c.maximum;
        const CVisualObject* object = nullptr;
        // The gauge is looked up by its position on the panel; if several objects stood there, the
        // last in the list would be taken.
        for (POSITION pos = panel.GetObjectList()->GetHeadPosition(); pos;) {
            auto* o = static_cast<CVisualObject*>(panel.GetObjectList()->GetNext(pos));
            if (o->m_x == mainpanel::kGaugeAt.x && o->m_y == mainpanel::kGaugeAt.y)
                object = o;
        }
        ASSERT_NE(object, nullptr);
        const CMemDIB* bitmap = object->GetSprite()->m_pMemDIB;
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->GetWidth(), gauge.cx) << "the bitmap keeps the picture's size";
        int drawn = 0;
        // Counts the filled columns along the middle row, taking a pixel as drawn when its first
        // byte is not zero.
        for (int x = 0; x < bitmap->GetWidth(); ++x)
            drawn += *bitmap->PixelAddress(x, bitmap->GetHeight() / 2) != 0;
        EXPECT_EQ(drawn, c.width) << c.value << "/" << c.maximum;
    }
    // In the command layout the pause button is neither shown nor usable.
    panel.SetPanelForce(Force());
    EXPECT_FALSE(panel.IsControlShown(CVornMainDlg::kPauseButton));
    // Half full would enable the pause in the execution layout, so this shows that the layout has
    // its own say.
    panel.SetPeriodGauge(50, 100);
    EXPECT_FALSE(panel.IsControlEnabled(CVornMainDlg::kPauseButton));
}

TEST_F(MainPanelButtonsTest, TaskButtonsReachTheDocument)
{
    CVornMainDlg& panel = MakePanel();
    panel.SetPanelForce(Force());
    // The button ids and the commands don't run in parallel: 1000 sends 11001 and 1001 sends
    // 11000, and 1007 sends 11008. The clicks are compared in the order made.
    for (int id : {1000, 1001, 1002, 1006, 1005, 1007})
        ScreenClick(id);
    EXPECT_EQ(m_commands, (std::vector<UINT> {11001, 11000, 11002, 11010, 11009, 11008}));
    EXPECT_TRUE(ToView(WM_LBUTTONUP).empty()) << "a click on a button is not the map's";
}

TEST_F(MainPanelButtonsTest, PauseHoldsAndReleasesTheQueue)
{
    CVornMainDlg& panel = MakePanel();
    panel.SetExecutionMode(TRUE, FALSE);
    ScreenClick(CVornMainDlg::kPauseButton);
    EXPECT_TRUE(m_view.Lines({"SetQueueHold"}).empty()) << "before the first unit step the pause is disabled";
    // A gauge between its ends enables the button, so the same click that did nothing above now
    // holds the queue.
    panel.SetPeriodGauge(30, 100);
    ScreenClick(CVornMainDlg::kPauseButton);
    EXPECT_TRUE(m_view.hold);
    EXPECT_TRUE(panel.IsControlChecked(CVornMainDlg::kPauseButton));
    ScreenClick(CVornMainDlg::kPauseButton);
    EXPECT_FALSE(m_view.hold);
    // Exactly two calls: the first click, on the disabled button, left no trace.
    EXPECT_EQ(m_view.Lines({"SetQueueHold"}), (std::vector<std::string> {"SetQueueHold 1", "SetQueueHold 0"}));
}

TEST_F(MainPanelButtonsTest, BordersButtonFlipsTheHiddenFlag)
{
    CVornMainDlg& panel = MakePanel();
    EXPECT_TRUE(panel.IsControlChecked(CVornMainDlg::kBordersButton)) << "pressed while the borders show";
    ScreenClick(CVornMainDlg::kBordersButton);
    ScreenClick(CVornMainDlg::kBordersButton);
    // Just 0 and 1 are swapped by the click. Another value is handed back as it was, so 7 gives
    // SetBordersHidden 7.
    m_view.bordersHidden = 7;
    ScreenClick(CVornMainDlg::kBordersButton);
    EXPECT_EQ(m_view.Lines({"SetBordersHidden"}),
        (std::vector<std::string> {"SetBordersHidden 1", "SetBordersHidden 0", "SetBordersHidden 7"}));

    // The old panel goes first, since the button takes its state from the flag when a panel is
    // made.
    m_panel.reset();
    m_view.bordersHidden = 1;
    EXPECT_FALSE(MakePanel().IsControlChecked(CVornMainDlg::kBordersButton));
}

TEST_F(MainPanelButtonsTest, PageButtonsStoreTheirSetting)
{
    GetGameConfig().SetJumpList(1);
    CVornMainDlg& panel = MakePanel();
    panel.SetPanelForce(Force());
    EXPECT_EQ(panel.GetListPage(), CVornMainDlg::kPageOfficers);
    EXPECT_TRUE(panel.IsControlChecked(CVornMainDlg::kOfficerPageButton));
    // The page is the button's id less 1000 and the stored setting is the page less 8: button 1010
    // opens page 10 and stores 2.
    const struct {
        int button, page, setting;
    } cases[] = {{1010, 10, 2}, {1008, 8, 0}, {1009, 9, 1}};
    for (const auto& c : cases) {
        ScreenClick(c.button);
        EXPECT_EQ(panel.GetListPage(), c.page);
        EXPECT_EQ(GetGameConfig().GetJumpList(), c.setting);
    }

    m_panel.reset();
    // 5 is outside the settings 0 to 2 that the buttons store; the panel then opens on the
    // facilities page with none of the three buttons pressed.
    GetGameConfig().SetJumpList(5);
    CVornMainDlg& other = MakePanel();
    EXPECT_EQ(other.GetListPage(), CVornMainDlg::kPageFacilities);
    for (int id = 1008; id <= 1010; ++id)
        EXPECT_FALSE(other.IsControlChecked(id)) << id;
}

TEST_F(MainPanelButtonsTest, LayerButtonsShowWithTheRankingAndStoreTheirBits)
{
    // Buttons 1011, 1012 and 1013 stand for the bits 0x200, 0x400 and 0x800. Starting from
    // different states lets the clicks both set and clear a bit.
    GetGameConfig().SetFlagDataBits(0x200 | 0x800, TRUE);
    GetGameConfig().SetFlagDataBits(0x400, FALSE);
    CVornMainDlg& panel = MakePanel();
    for (int id = 1011; id <= 1013; ++id)
        EXPECT_FALSE(panel.IsControlShown(id)) << id;
    panel.SetPanelForce(Force());
    panel.SetRankingMode(TRUE);
    EXPECT_TRUE(panel.IsControlChecked(1011));
    EXPECT_FALSE(panel.IsControlChecked(1012));
    EXPECT_TRUE(panel.IsControlChecked(1013));
    // From 0xA00 the first click clears 0x200, leaving 0x800, and the second sets 0x400, giving
    // 0xC00. The click on 1013 then clears 0x800 and leaves 0x400.
    ScreenClick(1011);
    ScreenClick(1012);
    EXPECT_EQ(GetGameConfig().GetFlagData() & 0xE00, 0xC00u);
    ScreenClick(1013);
    EXPECT_EQ(GetGameConfig().GetFlagData() & 0xE00, 0x400u);
    panel.SetRankingMode(FALSE);
    for (int id = 1011; id <= 1013; ++id) {
        EXPECT_FALSE(panel.IsControlShown(id)) << id;
        EXPECT_FALSE(panel.IsControlEnabled(id)) << id;
    }
}

TEST_F(MainPanelButtonsTest, MainButtonWithoutAForceOpensTheMenuThatEndsTheGame)
{
    CVornMainDlg& panel = MakePanel();
    ASSERT_TRUE(panel.IsExecutionMode());
    ASSERT_TRUE(panel.IsControlEnabled(CVornMainDlg::kMainButton));
    BOOL heldWhileOpen = FALSE;
    // The menu runs its own loop inside the click on the main button, so the test can act on it
    // just from this callback. Acting on the second pass alone keeps the item from being clicked
    // more than once.
    MenuPassWatcher passes([&](CMenuDlg& menu, int pass) {
        if (pass != 2)
            return;
        // Copied while the menu is open, because the hold has been released by the time
        // ScreenClick returns.
        heldWhileOpen = m_view.hold;
        RECT r {};
        if (CVisualObject* o = menu.GetControlObject(CMenuDlg::kFirstItemId))
            o->GetRect(&r);
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        ::SendMessage(menu.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        ::SendMessage(menu.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessage(menu.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    });
    ScreenClick(CVornMainDlg::kMainButton);
    EXPECT_GE(passes.passes, 2);
    EXPECT_TRUE(heldWhileOpen) << "the queue stands while the menu is open";
    EXPECT_FALSE(m_view.hold) << "afterwards the pause button's state";
    // The exit command goes to the main window as WM_COMMAND and not to the document, whose
    // commands stay empty.
    EXPECT_TRUE(m_commands.empty());
    const std::vector<RecordedMessage> commands = Received(m_main, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, static_cast<WPARAM>(CVornMainDlg::kFrameExitCommand));
}

TEST_F(MainPanelButtonsTest, ClosedFunctionMenuLeavesTheFrameAlone)
{
    MakePanel();
    // A right release closes the menu without choosing an item, so nothing is sent to the frame,
    // yet the queue is still held once and released once.
    MenuPassWatcher passes([](CMenuDlg& menu, int pass) {
        if (pass == 2)
            ::SendMessage(menu.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    });
    ScreenClick(CVornMainDlg::kMainButton);
    EXPECT_GE(passes.passes, 2);
    EXPECT_TRUE(Received(m_main, WM_COMMAND).empty());
    EXPECT_EQ(m_view.Lines({"SetQueueHold"}), (std::vector<std::string> {"SetQueueHold 1", "SetQueueHold 0"}));
}

TEST_F(MainPanelTest, LayoutSwitchesRestTheLogArea)
{
    CVornMainDlg& panel = MakePanel();
    // Looks the picture up at every call, so it reads the position as it is after each switch.
    auto logY = [&] { return panel.FirstOfGroup(kPanelGroupLogPictures)->m_y; };
    EXPECT_EQ(logY(), 564) << "the panel starts in the execution layout";
    EXPECT_TRUE(panel.SetExecutionMode(FALSE, FALSE));
    EXPECT_EQ(logY(), 778);
    EXPECT_EQ(panel.FirstOfGroup(kPanelGroupLogArea)->m_y, 778) << "the area and its pictures move together";

    // The clock is read just before the animated switch, so the unanimated one above doesn't count
    // towards the time.
    const ULONGLONG before = m_clock.m_now;
    EXPECT_FALSE(panel.SetExecutionMode(TRUE, TRUE));
    EXPECT_EQ(logY(), 564);
    EXPECT_GE(m_clock.m_now - before, 500u) << "214 pixels at 214 per 500 ms, in steps 100 ms apart";
    EXPECT_FALSE(panel.IsBusy());
    panel.SetExecutionMode(FALSE, TRUE);
    EXPECT_EQ(logY(), 778);
}

TEST_F(MainPanelTest, LogPicturesStayHiddenWithoutReports)
{
    GetGameConfig().SetGameReport(0);
    CVornMainDlg& panel = MakePanel();
    panel.SetExecutionMode(FALSE, FALSE);
    panel.SetExecutionMode(TRUE, TRUE);
    ASSERT_NE(panel.FirstOfGroup(kPanelGroupLogPictures), nullptr);
    // A negative depth hides an object, so the slide runs but leaves the pictures unseen while the
    // report setting is 0.
    EXPECT_LT(panel.FirstOfGroup(kPanelGroupLogPictures)->m_z, 0);
    GetGameConfig().SetGameReport(2);
    // The panel is already in the execution layout; setting it again is enough to apply the new
    // report setting.
    panel.SetExecutionMode(TRUE, FALSE);
    EXPECT_GE(panel.FirstOfGroup(kPanelGroupLogPictures)->m_z, 0);
}

TEST_F(MainPanelTest, ObjectPanelSlidesOpenWithAForceAndShutWithout)
{
    CVornMainDlg& panel = MakePanel();
    auto panelX = [&] { return panel.FirstOfGroup(kPanelGroupObjectPanel)->m_x; };
    // Shut, the panel rests 198 pixels to the right of its open place, at 1034.
    EXPECT_EQ(panelX(), 836 + 198);
    EXPECT_FALSE(panel.SlideObjectPanel(TRUE, FALSE)) << "no force: it cannot open";
    const ULONGLONG before = m_clock.m_now;
    // Setting the force opens the panel with a slide that is over when the call returns, so its
    // final place can be read at once.
    panel.SetPanelForce(Force());
    EXPECT_TRUE(panel.IsObjectPanelOpen());
    EXPECT_EQ(panelX(), 836);
    EXPECT_GE(m_clock.m_now - before, 100u);
    EXPECT_EQ(panel.GetControlObject(CVornMainDlg::kEndTurnButton)->m_x, 842) << "its buttons travel with it";
    EXPECT_TRUE(panel.IsControlEnabled(CVornMainDlg::kListButton));
    EXPECT_FALSE(panel.IsExecutionMode()) << "a force brings the command layout";

    // The new date closes the panel and disables its buttons together, so they can't be used from
    // where it rests shut.
    panel.SetDate(PackedDate(190, 2, 1), TRUE);
    EXPECT_FALSE(panel.IsObjectPanelOpen());
    EXPECT_EQ(panelX(), 836 + 198);
    EXPECT_FALSE(panel.IsControlEnabled(CVornMainDlg::kListButton));
    EXPECT_FALSE(panel.IsControlEnabled(CVornMainDlg::kEndTurnButton));
}

TEST_F(MainPanelTest, EleventhLogLineTakesTheFirstOnesPlace)
{
    CVornMainDlg& panel = MakePanel();
    panel.SetPanelForce(Force());
    ASSERT_FALSE(panel.IsExecutionMode());
    panel.AddLogLine("first", POINT {2, 3}, 0);
    EXPECT_TRUE(panel.IsExecutionMode()) << "a log line brings the execution layout";
    // Read after the first line, once the log stands in its execution place; the lines are then 16
    // pixels apart.
    const LONG base = panel.GetLogBaseY();
    for (int i = 1; i < 10; ++i)
        panel.AddLogLine("more", POINT {i, i}, i);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(panel.GetControlObject(2000 + i)->m_y, base + 16 * i) << i;
    // Ten labels, 2000 to 2009, are used in turn. The eleventh line takes over 2000, which moves
    // to the bottom at 9 * 16 = 144, while each of the others rises one place.
    panel.AddLogLine("eleventh", POINT {9, 9}, 3);
    EXPECT_EQ(panel.GetControlObject(2000)->m_y, base + 144);
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(panel.GetControlObject(2000 + i)->m_y, base + 16 * (i - 1)) << i;
    EXPECT_TRUE(Contains(panel.GetShownText(2000), "eleventh"));
    EXPECT_TRUE(panel.IsControlShown(2000));
    EXPECT_TRUE(panel.IsControlEnabled(2000));

    // A line centres the map on its square.
    ::SendMessage(panel.m_hWnd, WM_COMMAND, 2000, 0);
    // Label 2000 now carries the square of the eleventh line, (9,9), and not the (2,3) it was
    // first given.
    EXPECT_TRUE(m_view.Logged("CenterOnSquare (9,9) 1 1"));
}

TEST_F(MainPanelTest, LogLinesArePaddedToTheirWidth)
{
    CVornMainDlg& panel = MakePanel();
    panel.AddLogLine("ab", POINT {1, 1}, -1);
    const CString& text = panel.GetShownText(2000);
    int width = 0, tabs = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        // A tab counts as one pixel and any other byte as six, so sixteen tabs and "ab" take 28
        // pixels and the padding fills the other 348.
        width += text[i] == '\t' ? 1 : 6;
        tabs += text[i] == '\t';
    }
    EXPECT_EQ(width, 376);
    // 18 characters are compared: the sixteen tabs of the indent and the two letters.
    EXPECT_EQ(std::strncmp(text, "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tab", 18), 0);
}

TEST_F(MainPanelTest, MissionsFillTheLastLines)
{
    CVornMainDlg& panel = MakePanel();
    const AnimeMissionEntry seven[7] = {Mission("甲", 1), Mission("乙", 1), Mission("丙", 1), Mission("丁", 1),
        Mission("戊", 1), Mission("己", 1), Mission("庚", 1)};
    // Missions are set against the bottom line: two of them take 2028 and 2029. With seven, the
    // first five fill all the lines and the rest are left out; with none, all five lines are
    // hidden.
    panel.ShowMissions(2, seven);
    for (int id = 2025; id <= 2027; ++id)
        EXPECT_FALSE(panel.IsControlShown(id)) << id;
    EXPECT_TRUE(Contains(panel.GetShownText(2028), "甲"));
    EXPECT_TRUE(Contains(panel.GetShownText(2029), "乙"));
    panel.ShowMissions(7, seven);
    const char* first[5] = {"甲", "乙", "丙", "丁", "戊"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(panel.IsControlShown(2025 + i)) << i;
        EXPECT_TRUE(Contains(panel.GetShownText(2025 + i), first[i])) << i;
    }
    panel.ShowMissions(0, seven);
    for (int id = 2025; id <= 2029; ++id)
        EXPECT_FALSE(panel.IsControlShown(id)) << id;
}

TEST_F(MainPanelTest, MissionNeedingMoreDaysThanRemainShowsDashes)
{
    CVornMainDlg& panel = MakePanel();
    // Dashes appear when the day plus the days needed passes the end of the period, which is 10,
    // 20 or 30. Day 3 with 7 days ends on 10 and fits, while 8 days do not. On day 10 a mission of
    // 0 days still fits, and 29 + 2 = 31 is too late.
    const struct {
        int day, days;
        bool dashes;
    } cases[] = {{3, 7, false}, {3, 8, true}, {10, 1, true}, {10, 0, false}, {20, 1, true}, {30, 1, true},
        {21, 9, false}, {29, 2, true}};
    for (const auto& c : cases) {
        panel.SetDate(PackedDate(190, 3, c.day), FALSE);
        const AnimeMissionEntry entry = Mission("甲", c.days);
        panel.ShowMissions(1, &entry);
        EXPECT_EQ(Contains(panel.GetShownText(2029), "-------"), c.dashes) << "day " << c.day << ", " << c.days;
    }
}

TEST_F(MainPanelTest, ShiftedQuadrantSequenceArmsTheTakeOver)
{
    CVornMainDlg& panel = MakePanel();
    panel.SetHiddenInput(TRUE);
    EXPECT_STREQ(panel.GetExplanationLine()->GetExplanationText(), GetMessageText(8420));
    // One point in each quarter of the screen, indexed top left, top right, bottom left, bottom
    // right; kTakeOverSequence holds indices into this table.
    const POINT quadrant[4] = {{100, 100}, {900, 100}, {100, 700}, {900, 700}};
    // The first right release, without shift, arms the quit and changes the explanation line; the
    // shifted sequence is entered after that.
    RightClick(500, 500);
    EXPECT_TRUE(panel.IsQuitArmed());
    EXPECT_TRUE(m_sound.Logged("PlaySpare 2"));
    EXPECT_STREQ(panel.GetExplanationLine()->GetExplanationText(), GetMessageText(8421));
    for (int i = 0; i < 4; ++i) {
        // Checked before each release, so the take-over must not be armed until the fourth one is
        // in.
        EXPECT_FALSE(panel.IsTakeOverArmed()) << i;
        const POINT p = quadrant[CVornMainDlg::kTakeOverSequence[i]];
        RightClick(p.x, p.y, MK_SHIFT);
    }
    EXPECT_TRUE(panel.IsTakeOverArmed());
    EXPECT_TRUE(m_sound.Logged("PlaySpare 158"));
    EXPECT_STREQ(panel.GetExplanationLine()->GetExplanationText(), GetMessageText(8422));
    // One release for the quit and four for the sequence: watching them does not use them up.
    EXPECT_EQ(ToView(WM_RBUTTONUP).size(), 5u) << "the right clicks still reach the map";
    bool quit = false, takeOver = false;
    panel.GetArmedFlags(quit, takeOver);
    EXPECT_TRUE(quit && takeOver) << "what the command phase reads";

    // Switching the hidden input off drops both armed states at once.
    panel.SetHiddenInput(FALSE);
    EXPECT_FALSE(panel.IsQuitArmed());
    EXPECT_FALSE(panel.IsTakeOverArmed());
}

TEST_F(MainPanelTest, UnshiftedReleaseForgetsTheQuadrants)
{
    CVornMainDlg& panel = MakePanel();
    panel.SetHiddenInput(TRUE);
    const POINT quadrant[4] = {{100, 100}, {900, 100}, {100, 700}, {900, 700}};
    // Makes the sequence's step i as a shifted right release in the quarter it asks for.
    auto shifted = [&](int i) {
        const POINT p = quadrant[CVornMainDlg::kTakeOverSequence[i]];
        RightClick(p.x, p.y, MK_SHIFT);
    };
    RightClick(500, 500); // arms the quit
    shifted(0);
    shifted(1);
    RightClick(500, 500); // no shift: both forgotten
    // All four steps have now been made in order, but the unshifted release between them split
    // them into two halves, and neither is enough.
    shifted(2);
    shifted(3);
    EXPECT_FALSE(panel.IsTakeOverArmed());
    // A left release forgets them too.
    shifted(0);
    shifted(1);
    shifted(2);
    Click(500, 500);
    // The last step alone does not complete the three made before the left click.
    shifted(3);
    EXPECT_FALSE(panel.IsTakeOverArmed());
    // The stray step just above does not get in the way: four unbroken steps after it still arm
    // the take-over.
    for (int i = 0; i < 4; ++i)
        shifted(i);
    EXPECT_TRUE(panel.IsTakeOverArmed());
}

TEST_F(MainPanelTest, ButtonHintsStandInForTheStandingHint)
{
    CVornMainDlg& panel = MakePanel();
    panel.SetPanelForce(Force());
    panel.SetStandingHint("standing");
    // Four pixels inside the button's corner is enough to be over it; the second move, to
    // (300,400), is off the button and brings the standing hint back.
    RECT r {};
    panel.GetControlObject(CVornMainDlg::kEndTurnButton)->GetRect(&r);
    ::SendMessage(panel.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(r.left + 4, r.top + 4));
    EXPECT_STREQ(panel.GetExplanationLine()->GetExplanationText(), GetMessageText(8253));
    ::SendMessage(panel.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(300, 400));
    EXPECT_STREQ(panel.GetExplanationLine()->GetExplanationText(), "standing");
}

TEST_F(MainPanelTest, UnusedMouseInputGoesToTheMap)
{
    CVornMainDlg& panel = MakePanel();
    Click(300, 400);
    RightClick(310, 410);
    ::SendMessage(panel.m_hWnd, WM_KEYUP, VK_F9, 1);
    ASSERT_EQ(ToView(WM_LBUTTONUP).size(), 1u);
    // The point arrives unchanged, in the same coordinates the panel received.
    EXPECT_EQ(ToView(WM_LBUTTONUP)[0].lParam, MAKELPARAM(300, 400));
    EXPECT_EQ(ToView(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(ToView(WM_RBUTTONUP).size(), 1u);
    EXPECT_EQ(ToView(WM_KEYUP).size(), 1u);
    EXPECT_FALSE(ToView(WM_MOUSEMOVE).empty());

    // On the panel's own pictures the pointer stays with the panel.
    Recorded().clear();
    ::SendMessage(panel.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(100, 20));
    // The record was cleared just before, so the moves passed on earlier don't count here.
    EXPECT_TRUE(ToView(WM_MOUSEMOVE).empty());
}
