/*
 * Works the settings dialog through simulated input, over a real main dialog. NamingSettingsDialog
 * overrides the calls that would wait for a user, namely the file name, the player force menu and
 * the table dialogs, and records what they were asked for. A test sets the main dialog's settings
 * or the link first, calls Open, then clicks and types and compares Values(), the messages and the
 * focus. One test leaves the input aside and checks the positions in the dialog template.
 */
#include "hardtool/SettingsDialog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hardtool/CompanionMainDialog.h"
#include "platform/toolkit/Canvas.h"
#include "platform/win32/FileSystem.h"
#include "tests/hardtool/ToolWindowFixture.h"
#include "tests/support/ImageDiff.h"
#include "tests/support/TempDir.h"

namespace {

// The save dialog's answer, as the user gave it.
class NamingSettingsDialog : public SettingsDialog {
public:
    using SettingsDialog::SettingsDialog;
    const char* answer = kSettingsFileName; // null: the user cancels
    int asked = 0;
    std::vector<tk::MenuItem> menu; // the last menu shown
    int menus = 0;
    // A menu result of 0 means that nothing was chosen.
    UINT choice = 0;
    std::vector<std::string> tables; // the captions of the table dialogs run

protected:
    // Notes which dialog was asked for and ends it as cancelled without running it, so no modal
    // loop starts.
    INT_PTR RunTableDialog(tk::CDialog& table) override
    {
        tables.push_back(table.Template().caption);
        return IDCANCEL;
    }
    UINT RunPlayerForceMenu(const std::vector<tk::MenuItem>& items, POINT) override
    {
        ++menus;
        menu = items;
        return choice;
    }
    bool AskSaveFileName(CString& name) override
    {
        // Counted before the answer is looked at, so a cancelled naming counts too.
        ++asked;
        if (answer)
            name = answer;
        return answer != nullptr;
    }
};

class SettingsDialogTest : public ToolWindowTest {
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        // The main dialog has to exist first, as the settings dialog is opened over it.
        ASSERT_TRUE(main.Create());
    }
    // The settings dialog over the main dialog, on the main dialog's values.
    SettingsDialog& Open()
    {
        // Takes the main dialog's settings as they are now, so a test changes them before calling
        // Open.
        dialog = std::make_unique<NamingSettingsDialog>(main, main.Settings());
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with
        // a result does not allow.
        EXPECT_TRUE(dialog->Create());
        return *dialog;
    }
    void Click(int id)
    {
        const RECT r = dialog->GetControl(id)->Rect();
        backend.MouseDown(0, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        backend.MouseUp(0, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Pump();
    }
    // Clicks into a field, empties it and types the text.
    void Type(int id, const char* text)
    {
        Click(id);
        // Clears up to six characters, enough for the widest limit, -3000, with five. Longer text
        // would leave a remainder in front of what is typed.
        for (int i = 0; i < 6; ++i)
            backend.KeyDown(VK_BACK);
        for (const char* c = text; *c; ++c)
            backend.Char(static_cast<BYTE>(*c));
        Pump();
    }
    bool Focused(int id) const { return dialog->GetFocusControl() == id; }

    CompanionMainDialog main { link };
    std::unique_ptr<NamingSettingsDialog> dialog;
};

TEST_F(SettingsDialogTest, ShowsTheValuesItWasGiven)
{
    // Option 2 belongs to check box 1033 and number 9 to field 1039; the two other controls show
    // values left at their defaults.
    main.Settings().options[2] = 1;
    main.Settings().numbers[9] = -12;
    SettingsDialog& d = Open();
    EXPECT_EQ(tk::BST_CHECKED, d.IsDlgButtonChecked(1033));
    EXPECT_EQ(tk::BST_UNCHECKED, d.IsDlgButtonChecked(1013));
    EXPECT_EQ(CString("-12"), d.GetDlgItemText(1039));
    EXPECT_EQ(CString("98"), d.GetDlgItemText(1025));
}

TEST_F(SettingsDialogTest, OkTakesWhatTheUserSetAndEnds)
{
    Open();
    Click(1067); // 士兵数减少兵法伤害
    Type(1039, "-5");
    Click(IDOK);
    EXPECT_TRUE(dialog->IsEnded());
    EXPECT_TRUE(messages.empty());
    // OK moves the fields into the dialog's own values: check box 1067 is option 15.
    EXPECT_EQ(1, dialog->Values().options[15]);
    EXPECT_EQ(-5, dialog->Values().numbers[9]);
}

// One set of six split points and the field expected to be refused.
struct SplitEntry {
    std::vector<int> values; // typed into 1020..1025 (funds, then provisions)
    int focus; // 0: accepted
};

class SplitPointEntry : public SettingsDialogTest, public testing::WithParamInterface<SplitEntry> { };

// The two triples are checked apart from each other. Equal neighbours pass, as in 12, 12, 12. In
// 24, 12, 49 the first step falls, so 1020 gets the focus; in 49, 24, 98 it is 1023, the left
// field of the second triple.
TEST_P(SplitPointEntry, DecreasingNeighboursAreRefusedWithTheFocusOnTheLeftField)
{
    Open();
    for (int i = 0; i < 6; ++i)
        Type(1020 + i, std::to_string(GetParam().values[i]).c_str());
    EXPECT_EQ(GetParam().focus == 0, dialog->ValidateSplitPoints());
    if (GetParam().focus == 0) {
        EXPECT_TRUE(messages.empty());
        // An accepted set moves no focus, so there is nothing more to check.
        return;
    }
    EXPECT_EQ(std::vector<std::string> { "分隔点大小关系错误!" }, messages);
    EXPECT_EQ(GetParam().focus, dialog->FocusControl());
    EXPECT_TRUE(Focused(GetParam().focus));
}

INSTANTIATE_TEST_SUITE_P(Triples, SplitPointEntry,
    testing::Values(SplitEntry { { 12, 12, 12, 24, 49, 98 }, 0 }, SplitEntry { { 24, 12, 49, 24, 49, 98 }, 1020 },
        SplitEntry { { 12, 24, 49, 49, 24, 98 }, 1023 }));

struct BadEntry {
    int control;
    const char* text;
    const char* message;
};

class BadFieldEntry : public SettingsDialogTest, public testing::WithParamInterface<BadEntry> { };

TEST_P(BadFieldEntry, GetsTheStandardMessageAndKeepsTheDialog)
{
    Open();
    Type(GetParam().control, GetParam().text);
    Click(IDOK);
    EXPECT_FALSE(dialog->IsEnded());
    EXPECT_EQ(std::vector<std::string> { GetParam().message }, messages);
    EXPECT_TRUE(Focused(GetParam().control));
    // A refused OK takes over none of the fields: the values still equal the defaults the dialog
    // was opened with.
    EXPECT_EQ(ToolSettings(), dialog->Values());
}

// The range cases miss a limit by one. The other three show that the wording depends on the field:
// -1 is refused as no positive integer where no sign is allowed, while an empty signed field asks
// for just an integer.
INSTANTIATE_TEST_SUITE_P(Fields, BadFieldEntry,
    testing::Values(BadEntry { 1144, "51", "请输入一个介于 0 和 50 之间的整数。" }, // 兵力显示误差
        BadEntry { 1045, "4", "请输入一个介于 5 和 10 之间的整数。" }, // 兵法伤害系数
        BadEntry { 1039, "3001", "请输入一个介于 -3000 和 3000 之间的整数。" },
        BadEntry { 1020, "x", "请输入一个正整数。" }, BadEntry { 1137, "-1", "请输入一个正整数。" },
        BadEntry { 1039, "", "请输入一个整数。" }));

TEST_F(SettingsDialogTest, SaveWritesTheValuesShownWithoutTakingThem)
{
    Open();
    Type(1039, "-5");
    Click(IDC_SAVE_SETTINGS);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(dialog->IsEnded());
    ToolSettings saved;
    EXPECT_EQ(TableReadResult::Complete, ReadSettingsFile(kSettingsFileName, saved).kind);
    EXPECT_EQ(-5, saved.GetLineValue(12));
    // The file has the new value while the main dialog keeps 0, because OK was not clicked.
    EXPECT_EQ(0, main.Settings().GetLineValue(12));
}

TEST_F(SettingsDialogTest, SaveWritesNothingWhenTheNameIsCancelledOrAFieldIsWrong)
{
    Open();
    dialog->answer = nullptr;
    Click(IDC_SAVE_SETTINGS);
    // GetFileAttributesA gives -1 for a file that does not exist.
    EXPECT_EQ(-1, static_cast<int>(GetFileAttributesA(kSettingsFileName)));
    dialog->answer = kSettingsFileName;
    Type(1144, "51");
    Click(IDC_SAVE_SETTINGS);
    // The single request is the one cancelled above.
    EXPECT_EQ(1, dialog->asked); // the wrong field stopped it before the name was asked
    EXPECT_EQ(-1, static_cast<int>(GetFileAttributesA(kSettingsFileName)));
}

// One state of the game link; the name becomes part of the test's name.
struct ForceMenuCase {
    const char* name;
    bool attached;
    bool readable;
    bool shown;
};

class PlayerForceMenu : public SettingsDialogTest, public testing::WithParamInterface<ForceMenuCase> { };

TEST_P(PlayerForceMenu, IsShownOnlyWhileAttachedToAReadableGame)
{
    link.attached = GetParam().attached;
    link.readable = GetParam().readable;
    link.forces = { { 0, "\xBC\x42\xB3\xC6", false } };
    Open();
    Click(IDC_PLAYER_FORCE);
    EXPECT_EQ(GetParam().shown ? 1 : 0, dialog->menus);
    // Without a game the forces are not even read. An attached but unreadable game costs one read
    // and then shows no menu.
    EXPECT_EQ(GetParam().attached ? 1 : 0, link.forceReads);
}

INSTANTIATE_TEST_SUITE_P(Games, PlayerForceMenu,
    testing::Values(ForceMenuCase { "NotAttached", false, true, false }, ForceMenuCase { "Unreadable", true, false, false },
        ForceMenuCase { "Attached", true, true, true }),
    [](const testing::TestParamInfo<ForceMenuCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, PlayerForceMenuNamesRulersInSimplifiedWithThePlayersMarkAndChoosingSwitches)
{
    link.attached = true;
    link.forces = { { 0, "\xBC\x42\xB3\xC6", false }, { 3, "\xB1\xE4\xBE\xDE", true } }; // 劉備, 曹操
    Open();
    // Set before the click, because the menu is answered during it. Commands count by force id and
    // not by row: force 3 is the second row here and still has the command base + 3.
    dialog->choice = kFirstForceCommand + 3;
    Click(IDC_PLAYER_FORCE);
    ASSERT_EQ(2u, dialog->menu.size());
    EXPECT_EQ(CString("刘备"), dialog->menu[0].text);
    EXPECT_EQ(kFirstForceCommand, dialog->menu[0].command);
    EXPECT_FALSE(dialog->menu[0].checked);
    EXPECT_EQ(CString("曹操"), dialog->menu[1].text);
    EXPECT_TRUE(dialog->menu[1].checked);
    // The id taken back out of the command, switched once.
    EXPECT_EQ(std::vector<int> { 3 }, link.toggled);
}

TEST_F(SettingsDialogTest, LooksAsStoredAndGrowsTheWindowWhileOpen)
{
    main.Settings().options[0] = main.Settings().options[20] = 1;
    Open();
    tk::RedrawDialogs();
    EXPECT_EQ(tk::DialogX(625), backend.m_width);
    EXPECT_TRUE(ImageDiff().FrameMatches(backend, "hardtool_settings_dialog"));
    // Ended beforehand so that DoModal returns at once instead of waiting; its closing is what
    // brings the window back to the main dialog's width.
    dialog->EndDialog(IDCANCEL);
    dialog->DoModal(); // ends at once and closes
    EXPECT_EQ(tk::DialogX(210), backend.m_width);
}

TEST_F(SettingsDialogTest, TheGroupsStandLeftToRightWithTheNumbersBetweenAndEveryControlFitsWithoutOverlap)
{
    const tk::DialogTemplate& t = SettingsDialogTemplate();
    // Group boxes are kept apart from the other controls, since they surround some of them and
    // would fail the overlap check.
    std::map<std::string, RECT> groups;
    std::vector<const tk::ControlTemplate*> controls;
    for (const tk::ControlTemplate& c : t.controls) {
        EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.cx <= t.cx && c.y + c.cy <= t.cy) << c.id << " " << c.text;
        if (c.kind == tk::ControlKind::GroupBox)
            groups[c.text] = { c.x, c.y, c.x + c.cx, c.y + c.cy };
        else
            controls.push_back(&c);
        // A caption shows whole: a check box's after its box.
        const int room = tk::DialogX(c.cx) - (c.kind == tk::ControlKind::CheckBox ? 15 : 0);
        // Edit fields have no caption to fit.
        if (c.kind != tk::ControlKind::Edit) {
            EXPECT_LE(tk::GetCanvas().TextWidth(c.text), room) << c.id << " " << c.text;
        }
    }
    const auto overlap = [](const RECT& a, const RECT& b) {
        // Edges that merely touch do not overlap: one control may end at x 10 where the next
        // begins.
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t k = i + 1; k < controls.size(); ++k) {
            const tk::ControlTemplate &a = *controls[i], &b = *controls[k];
            EXPECT_FALSE(overlap({ a.x, a.y, a.x + a.cx, a.y + a.cy }, { b.x, b.y, b.x + b.cx, b.y + b.cy }))
                << a.id << " " << a.text << " / " << b.id << " " << b.text;
        }
    // Must hold before the lookups below, since operator[] would quietly add an empty rectangle
    // for a missing caption.
    ASSERT_EQ(3u, groups.size());
    const RECT system = groups["系统选项"], difficulty = groups["难度选项"], fog = groups["大地图迷雾"];
    EXPECT_LT(system.right, difficulty.left);
    EXPECT_LT(difficulty.right, fog.left);
    const auto field = [&](int id) {
        for (const tk::ControlTemplate* c : controls)
            if (c->id == id)
                return RECT { c->x, c->y, c->x + c->cx, c->y + c->cy };
        // An id that is not in the template gives an empty rectangle at 0, which fails the
        // position checks below.
        return RECT {};
    };
    // The numbers outside the fog group stand between the difficulty options and it ...
    for (int i : { kFundsSplit, kFundsSplit + 2, kConscriptsSplit + 2, 9, 15 }) {
        const RECT r = field(kToolNumbers[i].control);
        EXPECT_TRUE(r.left > difficulty.right && r.right < fog.left) << kToolNumbers[i].caption;
    }
    // ... but the unit-officer factors, below it.
    for (int k = 0; k < 5; ++k) {
        const RECT r = field(kToolNumbers[kUnitOfficerFactors + k].control);
        EXPECT_TRUE(r.top > fog.bottom && r.left >= fog.left && r.right <= fog.right) << k;
    }
    // 开启迷雾 and the fog's numbers inside the fog group.
    for (int id : { 1059, 1141, 1143, 1144, 1151 }) {
        const RECT r = field(id);
        EXPECT_TRUE(r.left > fog.left && r.right < fog.right && r.top > fog.top && r.bottom < fog.bottom) << id;
    }
}

TEST_F(SettingsDialogTest, OfficerButtonOpensTheOfficerDialog)
{
    Open();
    Click(IDC_OFFICER_TABLE);
    // The caption is recorded by RunTableDialog, so exactly one entry means one click opened one
    // dialog.
    EXPECT_EQ(std::vector<std::string> { "武将配置" }, dialog->tables);
}

TEST_F(SettingsDialogTest, TheCityTacticAndFormationButtonsOpenTheirDialogs)
{
    Open();
    // The dialogs return at once, so the three clicks can follow each other and the captions come
    // in the order of the clicks.
    for (int id : { IDC_CITY_TABLE, IDC_TACTIC_TABLE, IDC_FORMATION_TABLE })
        Click(id);
    EXPECT_EQ((std::vector<std::string> { "都市配置", "兵法配置", "阵型配置" }), dialog->tables);
}

} // namespace
