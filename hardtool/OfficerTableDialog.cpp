#include "hardtool/OfficerTableDialog.h"

#include <algorithm>

#include "hardtool/ToolTextFile.h"

namespace {

using tk::ControlKind;

constexpr const char* kRowCaptions[kTacticRows] = { "步兵", "骑兵", "弓骑", "弩兵", "水军", "攻城", "智略", "谋略", "策略" };
constexpr const char* kPositionCaptions[kTacticRows][4] = { { "奋战", "奋斗", "奋迅", "精进" },
    { "突破", "突进", "突击", "精进" }, { "骑射", "奔射", "飞射", "精进" }, { "齐射", "连射", "连弩", "精进" },
    { "艨艟", "楼船", "斗舰", "精进" }, { "井栏", "冲车", "发石", "象兵" }, { "营造", "石兵", "破陷", "教论" },
    { "混乱", "陷阱", "攻心", "幻术" }, { "辱骂", "鼓舞", "治疗", "妖术" } };

tk::DialogTemplate MakeTemplate()
{
    tk::DialogTemplate t { "武将配置", 333, 337, {} };
    auto& c = t.controls;
    c.push_back({ ControlKind::Static, -1, "姓名", 6, 8, 20, 10, 0 });
    c.push_back({ ControlKind::Edit, 1043, "", 28, 6, 60, 12, 0 });
    c.push_back({ ControlKind::Static, -1, "身份", 96, 8, 20, 10, 0 });
    c.push_back({ ControlKind::Edit, 1135, "", 118, 6, 40, 12, 0 });
    const char* abilities[] = { "统率", "武力", "智力", "政治" };
    for (int i = 0; i < 4; ++i) {
        c.push_back({ ControlKind::Static, -1, abilities[i], 6 + 56 * i, 24, 20, 10, 0 });
        c.push_back({ ControlKind::Edit, 1092 + i, "", 28 + 56 * i, 22, 26, 12, 0 });
    }
    c.push_back({ ControlKind::GroupBox, -1, "可习得最高级别兵法", 4, 40, 226, 124, 0 });
    for (int r = 0; r < kTacticRows; ++r) {
        c.push_back({ ControlKind::Static, -1, kRowCaptions[r], 8, 52 + 12 * r, 24, 10, 0 });
        for (int p = 0; p < 4; ++p)
            c.push_back({ ControlKind::RadioButton, IDC_FIRST_LEVEL_RADIO + 4 * r + p, kPositionCaptions[r][p],
                36 + 48 * p, 52 + 12 * r, 46, 10, p == 0 ? tk::WS_GROUP : 0 });
    }
    c.push_back({ ControlKind::GroupBox, -1, "精通 熟练度", 4, 168, 226, 64, 0 });
    for (int r = 0; r < kTacticRows; ++r) {
        const int x = 8 + 74 * (r % 3), y = 180 + 16 * (r / 3);
        c.push_back({ ControlKind::CheckBox, 1096 + r, kRowCaptions[r], x, y + 1, 34, 10, 0 });
        c.push_back({ ControlKind::Static, 1105 + r, "", x + 36, y, 32, 12, tk::SS_SUNKEN });
    }
    c.push_back({ ControlKind::GroupBox, -1, "武将亲密度", 4, 236, 226, 62, 0 });
    c.push_back({ ControlKind::ScrollBar, IDC_PAIR_SCROLL, "", 8, 250, 150, 10, 0 });
    c.push_back({ ControlKind::Static, IDC_PAIR_INDEX, "", 164, 249, 30, 12, tk::SS_SUNKEN });
    c.push_back({ ControlKind::Static, -1, "序号", 8, 270, 20, 10, 0 });
    c.push_back({ ControlKind::Edit, IDC_PAIR_A, "", 30, 268, 30, 12, 0 });
    c.push_back({ ControlKind::Static, -1, "序号", 66, 270, 20, 10, 0 });
    c.push_back({ ControlKind::Edit, IDC_PAIR_B, "", 88, 268, 30, 12, 0 });
    c.push_back({ ControlKind::Static, -1, "亲密度", 126, 270, 30, 10, 0 });
    c.push_back({ ControlKind::Edit, IDC_PAIR_INTIMACY, "", 158, 268, 30, 12, 0 });
    c.push_back({ ControlKind::Static, -1, "“精进”熟练度上限 =", 6, 308, 90, 10, 0 });
    c.push_back({ ControlKind::Edit, IDC_PROFICIENCY_CAP, "", 98, 306, 40, 12, 0 });
    c.push_back({ ControlKind::ListBox, IDC_OFFICER_LIST, "", 236, 6, 92, 296, 0 });
    c.push_back({ ControlKind::PushButton, IDC_SAVE_OFFICERS, "保存配置", 236, 314, 44, 16, 0 });
    c.push_back({ ControlKind::PushButton, IDC_OFFICERS_OK, "确定", 284, 314, 44, 16, 0 });
    return t;
}

CString Number(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

} // namespace

const tk::DialogTemplate& OfficerDialogTemplate()
{
    static const tk::DialogTemplate t = MakeTemplate();
    return t;
}

OfficerTableDialog::OfficerTableDialog(OfficerTable& table)
    : tk::CDialog(OfficerDialogTemplate())
    , m_table(table)
{
}

BOOL OfficerTableDialog::OnInitDialog()
{
    tk::CDialog::OnInitDialog();
    // Unlinked, the list of the game's officers stays empty; the table is
    // still edited, starting with officer 0.
    m_officer = 0;
    ShowOfficer(m_officer);
    m_cap = m_table.proficiencyCap;
    SetDlgItemText(IDC_PROFICIENCY_CAP, Number(m_cap));
    m_pair = 0;
    if (tk::CControl* bar = GetControl(IDC_PAIR_SCROLL)) {
        bar->SetScrollRange(0, kIntimacyPairs - 1);
        bar->SetScrollPos(m_pair);
    }
    ShowPair();
    for (int id : { 1043, 1135 })
        GetControl(id)->SetLimitText(id == 1043 ? 8 : 6);
    return TRUE;
}

void OfficerTableDialog::ShowOfficer(int officer)
{
    for (int r = 0; r < kTacticRows; ++r)
        CheckRadioButton(IDC_FIRST_LEVEL_RADIO + 4 * r, IDC_FIRST_LEVEL_RADIO + 4 * r + 3,
            IDC_FIRST_LEVEL_RADIO + 4 * r + m_table.Level(officer, r));
}

bool OfficerTableDialog::StoreOfficer()
{
    int ability = 0;
    for (int id = 1092; id <= 1095; ++id)
        if (!GetDlgItemText(id).IsEmpty() && !TakeInt(id, 0, 115, false, ability))
            return false;
    DWORD word = 0;
    for (int r = 0; r < kTacticRows; ++r) {
        const int first = IDC_FIRST_LEVEL_RADIO + 4 * r;
        const int checked = GetCheckedRadioButton(first, first + 3);
        word |= static_cast<DWORD>(checked ? checked - first : 0) << (2 * r);
    }
    m_table.words[m_officer] = word;
    return true;
}

bool OfficerTableDialog::StorePair()
{
    int a = 0, b = 0, intimacy = 0;
    if (!TakeInt(IDC_PAIR_A, 0, kTableOfficers - 1, false, a) || !TakeInt(IDC_PAIR_B, 0, kTableOfficers - 1, false, b)
        || !TakeInt(IDC_PAIR_INTIMACY, 0, kMaxIntimacy, false, intimacy))
        return false;
    m_table.pairs[m_pair] = { static_cast<WORD>(a), static_cast<WORD>(b), static_cast<WORD>(intimacy) };
    return true;
}

void OfficerTableDialog::ShowPair()
{
    const IntimacyPair& pair = m_table.pairs[m_pair];
    SetDlgItemText(IDC_PAIR_INDEX, Number(m_pair));
    SetDlgItemText(IDC_PAIR_A, Number(pair.a));
    SetDlgItemText(IDC_PAIR_B, Number(pair.b));
    SetDlgItemText(IDC_PAIR_INTIMACY, Number(pair.intimacy));
}

void OfficerTableDialog::OnScroll(UINT code, int, int id)
{
    if (id != IDC_PAIR_SCROLL)
        return;
    int next = m_pair;
    if (code == tk::SB_LINEUP || code == tk::SB_PAGEUP)
        next = std::max(0, m_pair - 1);
    else if (code == tk::SB_LINEDOWN || code == tk::SB_PAGEDOWN)
        next = std::min(kIntimacyPairs - 1, m_pair + 1);
    else
        return;
    if (!StorePair())
        return;
    m_pair = next;
    GetControl(IDC_PAIR_SCROLL)->SetScrollPos(m_pair);
    GotoDlgCtrl(IDC_PAIR_INTIMACY);
    ShowPair();
}

bool OfficerTableDialog::TakeCap()
{
    return TakeInt(IDC_PROFICIENCY_CAP, kMinProficiencyCap, kMaxProficiencyCap, false, m_cap);
}

bool OfficerTableDialog::AskSaveFileName(CString& name)
{
    return AskTableFileName(kOfficerFileName, name);
}

void OfficerTableDialog::SaveOfficerFile()
{
    if (!StoreOfficer() || !StorePair() || !TakeCap())
        return;
    m_table.proficiencyCap = static_cast<WORD>(m_cap);
    CString name;
    if (!AskSaveFileName(name))
        return;
    const CString message = WriteOfficerFile(name, m_table);
    if (!message.IsEmpty())
        tk::MessageBox(m_hWnd, message);
}

BOOL OfficerTableDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_SAVE_OFFICERS:
        SaveOfficerFile();
        return TRUE;
    case IDC_OFFICERS_OK:
        if (StoreOfficer() && StorePair() && TakeCap()) {
            m_table.proficiencyCap = static_cast<WORD>(m_cap);
            EndDialog(IDOK);
        }
        return TRUE;
    default:
        return tk::CDialog::OnCommand(wParam, lParam);
    }
}
