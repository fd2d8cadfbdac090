/*
 * Lays out the settings dialog from the shared tables of options and numbers and runs it on its
 * own copy of the settings. OK and saving take the same path: the controls are read, each number
 * is checked against its limits, then the order of the split points is checked, and after that the
 * dialog closes or the file is written. The officer dialog edits the main dialog's own table and
 * the player force menu acts on the game link, so Cancel here does not take back what they did.
 */
#include "hardtool/SettingsDialog.h"

#include <cstdlib>

#include "hardtool/CompanionMainDialog.h"
#include "hardtool/ConvertGameText.h"
#include "hardtool/ObjectTableDialogs.h"
#include "hardtool/OfficerTableDialog.h"
#include "platform/win32/WindowApi.h"

namespace {

using tk::ControlKind;
using tk::ControlTemplate;

constexpr int kRow = 11; // dialog units between check boxes
// Left to right: the system options in two columns, the difficulty options,
// the column of numbers, and the map-fog group with the unit-officer factors,
// the buttons and OK and Cancel below it. Each caption fits its control.
constexpr int kNumberX = 441; // the column of numbers
constexpr int kRightX = 533; // the map-fog group and what stands below it
constexpr int kRightWidth = 88;

// Group boxes, check boxes, the numbers' captions and fields, and the buttons.
std::vector<ControlTemplate> SettingsControls()
{
    std::vector<ControlTemplate> c;
    c.push_back({ ControlKind::GroupBox, -1, "系统选项", 4, 4, 268, 300, 0 });
    c.push_back({ ControlKind::GroupBox, -1, "难度选项", 276, 4, 162, 300, 0 });
    c.push_back({ ControlKind::GroupBox, -1, "大地图迷雾", kRightX, 4, kRightWidth, 86, 0 });
    int system = 0, difficulty = 0;
    for (const ToolOption& o : kToolOptions) {
        if (o.control == 1059) // 开启迷雾 heads its own group
            c.push_back({ ControlKind::CheckBox, o.control, o.caption, kRightX + 6, 16, 77, 10, 0 });
        else if (o.line == kOptionMaskLine2) {
            // Thirteen boxes fill a column. The box counted as 14 from 0 gets column 1, row 1, at
            // x = 148 and y = 16 + 11 = 27. There are two x positions, so a 27th box would land on
            // the first one of the second column.
            const int column = system / 13, row = system % 13;
            c.push_back({ ControlKind::CheckBox, o.control, o.caption, column ? 148 : 8, 16 + kRow * row,
                column ? 122 : 138, 10, 0 });
            ++system;
        } else {
            c.push_back({ ControlKind::CheckBox, o.control, o.caption, 280, 16 + kRow * difficulty, 154, 10, 0 });
            ++difficulty;
        }
    }
    // The numbers: a caption above a row of fields, or left of a single
    // field that ends at the block's right edge.
    struct Block {
        int first, count, x, y, right, fieldWidth;
        bool captionAbove;
    };
    constexpr int kNumberRight = kNumberX + 88, kFogX = kRightX + 6, kFogRight = kRightX + kRightWidth - 5;
    // The first value of a block is an index into kToolNumbers, partly as a plain number, so
    // inserting or moving an entry there means adjusting these rows.
    static const Block blocks[] = {
        { kFundsSplit, 3, kNumberX, 6, kNumberRight, 24, true },
        { kProvisionsSplit, 3, kNumberX, 31, kNumberRight, 24, true },
        { kConscriptsSplit, 3, kNumberX, 56, kNumberRight, 24, true },
        { 9, 1, kNumberX, 82, kNumberRight, 30, false },
        { 10, 1, kNumberX, 96, kNumberRight, 30, false },
        { 11, 1, kNumberX, 110, kNumberRight, 30, false },
        { 12, 1, kNumberX, 124, kNumberRight, 30, false },
        { 13, 1, kNumberX, 138, kNumberRight, 30, false },
        { 14, 1, kNumberX, 152, kNumberRight, 30, false },
        { 15, 1, kNumberX, 166, kNumberRight, 30, false },
        { 21, 3, kFogX, 29, kFogRight, 24, true },
        { 24, 1, kFogX, 56, kFogRight, 26, false },
        { 25, 1, kFogX, 71, kFogRight, 26, false },
        { kUnitOfficerFactors, 5, kRightX, 94, kRightX + kRightWidth, 16, true },
    };
    for (const Block& b : blocks) {
        // A block shows the caption of its first number; captions of the others in it are not used
        // here.
        const ToolNumber& first = kToolNumbers[b.first];
        const int fieldY = b.captionAbove ? b.y + 11 : b.y;
        // A single field is set back from the right edge: with right = 529 and width 30 it starts
        // at 499, leaving the caption 499 - 2 - 441 = 56 units.
        const int fieldX = b.captionAbove ? b.x : b.right - b.fieldWidth;
        const int captionWidth = b.captionAbove ? b.right - b.x : fieldX - 2 - b.x;
        c.push_back({ ControlKind::Static, -1, first.caption, b.x, b.y + 1, captionWidth, 10, 0 });
        // Fields are 2 units apart. The five factors need 5 * 16 + 4 * 2 = 88 units, exactly the
        // width of the right block, so a wider field or a sixth one would not fit.
        for (int k = 0; k < b.count; ++k)
            c.push_back({ ControlKind::Edit, kToolNumbers[b.first + k].control, "", fieldX + k * (b.fieldWidth + 2),
                fieldY, b.fieldWidth, 12, 0 });
    }
    // Two columns of buttons below the factors, in this order by rows.
    static const struct {
        int id;
        const char* caption;
    } buttons[] = { { IDC_OFFICER_TABLE, "武将配置" }, { IDC_CITY_TABLE, "都市配置" }, { IDC_FORMATION_TABLE, "阵型配置" },
        { IDC_TACTIC_TABLE, "兵法配置" }, { IDC_PLAYER_FORCE, "玩家势力" }, { IDC_SAVE_SETTINGS, "保存设置" } };
    constexpr int kButtonWidth = (kRightWidth - 2) / 2;
    // Each button is (88 - 2) / 2 = 43 units wide. Button 3 stands in the second column of the
    // second row, at x = 533 + 45 = 578 and y = 126 + 22 = 148.
    for (int i = 0; i < 6; ++i)
        c.push_back({ ControlKind::PushButton, buttons[i].id, buttons[i].caption,
            kRightX + (i % 2) * (kButtonWidth + 2), 126 + (i / 2) * 22, kButtonWidth, 18, 0 });
    c.push_back({ ControlKind::PushButton, IDOK, "确认", kRightX, 285, kButtonWidth, 18, 0 });
    c.push_back({ ControlKind::PushButton, IDCANCEL, "取消", kRightX + kButtonWidth + 2, 285, kButtonWidth, 18, 0 });
    return c;
}

} // namespace

const tk::DialogTemplate& SettingsDialogTemplate()
{
    static const tk::DialogTemplate t { "设置", 625, 310, SettingsControls() };
    return t;
}

// The settings are copied, so the caller's own stay unchanged while the dialog is edited.
SettingsDialog::SettingsDialog(CompanionMainDialog& main, const ToolSettings& values)
    : tk::CDialog(SettingsDialogTemplate())
    , m_main(main)
    , m_values(values)
{
}

BOOL SettingsDialog::OnInitDialog()
{
    tk::CDialog::OnInitDialog();
    for (int i = 0; i < kToolOptionCount; ++i)
        CheckDlgButton(kToolOptions[i].control, m_values.options[i] ? tk::BST_CHECKED : tk::BST_UNCHECKED);
    for (int i = 0; i < kToolNumberCount; ++i) {
        CString text;
        text.Format("%d", m_values.numbers[i]);
        SetDlgItemText(kToolNumbers[i].control, text);
        // An unsigned field takes three characters, so an option in kToolNumbers with an unsigned
        // limit above 999 would need a larger limit here.
        if (tk::CControl* field = GetControl(kToolNumbers[i].control))
            field->SetLimitText(kToolNumbers[i].isSigned ? 5 : 3);
    }
    return TRUE;
}

bool SettingsDialog::TakeValues()
{
    // Read into a copy, so a refused number leaves m_values as it was, without half of the new
    // values. m_focus then names the field that was refused.
    ToolSettings taken = m_values;
    for (int i = 0; i < kToolOptionCount; ++i)
        taken.options[i] = IsDlgButtonChecked(kToolOptions[i].control) == tk::BST_CHECKED;
    for (int i = 0; i < kToolNumberCount; ++i) {
        const ToolNumber& n = kToolNumbers[i];
        if (!TakeInt(n.control, n.minValue, n.maxValue, n.isSigned, taken.numbers[i])) {
            m_focus = n.control;
            return false;
        }
    }
    m_values = taken;
    return true;
}

bool SettingsDialog::ValidateSplitPoints()
{
    if (!TakeValues())
        return false;
    // The answer is 0 or the id of the field at fault, which is why it can be given to
    // GotoDlgCtrl. The values have already been taken by now, so after a false answer m_values may
    // hold split points out of order, and callers must go by the answer.
    const int fault = FindSplitPointFault(m_values);
    if (fault == 0)
        return true;
    m_focus = fault;
    GotoDlgCtrl(fault);
    tk::MessageBox(m_hWnd, kSplitPointOrderMessage);
    return false;
}

void SettingsDialog::OnOK()
{
    if (ValidateSplitPoints())
        EndDialog(IDOK);
}

bool SettingsDialog::AskSaveFileName(CString& name)
{
    return AskTableFileName(kSettingsFileName, name);
}

void SettingsDialog::SaveSettingsFile()
{
    CString name;
    // The name is asked for once the values have passed. Cancelling it writes no file but keeps
    // the values taken.
    if (!ValidateSplitPoints() || !AskSaveFileName(name))
        return;
    const CString message = WriteSettingsFile(name, m_values);
    if (!message.IsEmpty())
        tk::MessageBox(m_hWnd, message);
}

INT_PTR SettingsDialog::RunTableDialog(tk::CDialog& dialog)
{
    return dialog.DoModal();
}

UINT SettingsDialog::RunPlayerForceMenu(const std::vector<tk::MenuItem>& items, POINT topLeft)
{
    return tk::TrackPopupMenu(items, topLeft);
}

void SettingsDialog::ShowPlayerForceMenu()
{
    IGameLink& link = m_main.Link();
    std::vector<GameForce> forces;
    // With no attached game, or when the forces cannot be read, no menu appears and no message is
    // shown.
    if (!link.IsAttached() || !link.ReadPlayerForces(forces))
        return;
    std::vector<tk::MenuItem> items;
    for (const GameForce& f : forces) {
        // An index beyond the command range would give an id that OnCommand does not take for a
        // force, so such a force is left out.
        if (f.index < 0 || f.index > static_cast<int>(kLastForceCommand - kFirstForceCommand))
            continue;
        // The conversion works in place, so it gets a copy and the force's own name stays as read.
        std::string name = f.rulerName;
        ConvertGameText(name.data());
        items.push_back({ CString(name.c_str()), kFirstForceCommand + f.index, f.playerControlled });
    }
    const tk::CControl* button = GetControl(IDC_PLAYER_FORCE);
    const RECT r = button ? button->CanvasRect() : RECT {};
    const UINT chosen = RunPlayerForceMenu(items, { r.left, r.top });
    // 0 means that nothing was chosen. A choice comes back through OnCommand as an ordinary
    // command, where the id less kFirstForceCommand is the force's index again: the entry
    // kFirstForceCommand + 5 switches force 5.
    if (chosen != 0)
        ::SendMessage(m_hWnd, WM_COMMAND, chosen, 0);
}

BOOL SettingsDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == IDC_SAVE_SETTINGS) {
        SaveSettingsFile();
        return TRUE;
    }
    if (id == IDC_OFFICER_TABLE) {
        // The dialog gets the main dialog's table by reference, so what it stores is in place as
        // soon as it is stored, whichever way the settings dialog is closed.
        OfficerTableDialog dialog(m_main.Officers(), &m_main.Link());
        RunTableDialog(dialog);
        return TRUE;
    }
    if (id == IDC_CITY_TABLE) {
        CityTableDialog dialog(m_main);
        RunTableDialog(dialog);
        return TRUE;
    }
    if (id == IDC_TACTIC_TABLE) {
        TacticTableDialog dialog(m_main.Link(), m_main.Tactics());
        RunTableDialog(dialog);
        return TRUE;
    }
    if (id == IDC_FORMATION_TABLE) {
        FormationTableDialog dialog(m_main.Link(), m_main.Formations());
        RunTableDialog(dialog);
        return TRUE;
    }
    if (id == IDC_PLAYER_FORCE) {
        ShowPlayerForceMenu();
        return TRUE;
    }
    // These ids come from the player force menu, whose entries were held to this range when it was
    // built.
    if (id >= kFirstForceCommand && id <= kLastForceCommand) {
        // A refused switch changes nothing.
        m_main.Link().TogglePlayerForce(static_cast<int>(id - kFirstForceCommand));
        return TRUE;
    }
    // Whatever is not handled above, OK and Cancel included, goes to the base class.
    return tk::CDialog::OnCommand(wParam, lParam);
}
