/*
 * Lays out the officer dialog and runs it over a table that belongs to the caller. On opening it
 * copies the game's officers into a list of its own for display and search, while edits go into
 * the table: the radio groups into the current officer's word, the three pair fields into the
 * current pair. Moving to another officer or pair first stores the one being left, and a value out
 * of its limits stops the move. The cap waits in the dialog and reaches the table on saving to a
 * file or closing with the OK button.
 */
#include "hardtool/OfficerTableDialog.h"

#include <algorithm>
#include <cstdlib>

#include "hardtool/ConvertGameText.h"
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
        // Row r takes four ids from 1056 + 4r, so the nine rows end at 1091, just before the first
        // ability field at 1092. The first button of a row carries the group style, which marks
        // where one radio group ends and the next begins.
        for (int p = 0; p < 4; ++p)
            c.push_back({ ControlKind::RadioButton, IDC_FIRST_LEVEL_RADIO + 4 * r + p, kPositionCaptions[r][p],
                36 + 48 * p, 52 + 12 * r, 46, 10, p == 0 ? tk::WS_GROUP : 0 });
    }
    c.push_back({ ControlKind::GroupBox, -1, "精通 熟练度", 4, 168, 226, 64, 0 });
    for (int r = 0; r < kTacticRows; ++r) {
        // Three rows stand side by side: row 4 falls in column 1 of the second line, at x = 8 + 74
        // = 82 and y = 180 + 16 = 196.
        const int x = 8 + 74 * (r % 3), y = 180 + 16 * (r / 3);
        // The officer's mastery flags, shown only: a click does not change them.
        c.push_back({ ControlKind::CheckBox, 1096 + r, kRowCaptions[r], x, y + 1, 34, 10, tk::BS_CHECKBOX });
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

constexpr const char* kStatusTexts[] = { "君主", "都督", "军师", "一般", "俘虏", "在野", "未发现", "未登场", "死亡", "NPC", "无效" };
constexpr int kInvalidStatus = 10;
// Lies above kMaxAbility, so it cannot be mistaken for a searched ability, which has passed the
// 0..115 check before it is remembered.
constexpr int kNoSearchValue = 255;
constexpr int kSearchBytes = 4; // two characters
constexpr int kMaxAbility = 115;

// How far an ability may lie from the searched value, by the value.
int SearchTolerance(int target)
{
    // The limits are tested from the top down and the first that holds decides: 95 accepts 93 to
    // 97, 70 accepts 70 alone, and 30, not being above 30, accepts 25 to 35.
    if (target > 90)
        return 2;
    if (target > 80)
        return 1;
    if (target > 60)
        return 0;
    if (target > 50)
        return 1;
    if (target > 30)
        return 2;
    return 5;
}

// The radio button of tactic n (0..30): the positions that are not "精进",
// in row order.
int TacticButton(int tactic)
{
    // The first five rows give three tactics each (0..14) and skip their fourth button; the last
    // four rows give four each (15..30) without a gap. Tactic 4 is row 1, position 1, so button
    // 1056 + 4 + 1 = 1061; tactic 15 is button 1076 and tactic 30 is button 1091.
    constexpr int kRowsWithMastery = 5; // their fourth position is "精进"
    if (tactic < 3 * kRowsWithMastery)
        return IDC_FIRST_LEVEL_RADIO + 4 * (tactic / 3) + tactic % 3;
    return IDC_FIRST_LEVEL_RADIO + 4 * kRowsWithMastery + (tactic - 3 * kRowsWithMastery);
}

} // namespace

const char* OfficerStatusText(int status)
{
    return kStatusTexts[status >= 0 && status <= kInvalidStatus ? status : kInvalidStatus];
}

const tk::DialogTemplate& OfficerDialogTemplate()
{
    // Built at the first call and kept until the program ends, so the reference stays valid for
    // each dialog made from it.
    static const tk::DialogTemplate t = MakeTemplate();
    return t;
}

// The table is held by reference and the link by pointer, so both must outlive the dialog.
OfficerTableDialog::OfficerTableDialog(OfficerTable& table, IGameLink* link)
    : tk::CDialog(OfficerDialogTemplate())
    , m_table(table)
    , m_link(link)
{
}

// Refills m_listed from the game. Without an attached link, or when the records cannot be read, it
// stays empty; when a row cannot be added, the officers listed before it remain. The dialog works
// in each of these cases, because ShowOfficer checks an officer's number against Listed().
void OfficerTableDialog::ListGameOfficers()
{
    m_listed.clear();
    std::vector<gamelink::PersonSnapshot> persons;
    if (!m_link || !m_link->IsAttached())
        return;
    if (!ReadGameRecords(*m_link, gamelink::SnapshotTable::Persons, persons)) {
        tk::MessageBox(m_hWnd, "读游戏武将信息失败!");
        return;
    }
    tk::CControl* list = GetControl(IDC_OFFICER_LIST);
    for (const gamelink::PersonSnapshot& p : persons) {
        ListedOfficer o;
        // The record is const and the conversion works in place, so it is given a copy of the
        // name.
        char name[sizeof p.name];
        std::copy(std::begin(p.name), std::end(p.name), name);
        ConvertGameText(name);
        o.name = name;
        o.status = p.status >= 0 && p.status <= kInvalidStatus ? p.status : kInvalidStatus;
        for (int a = 0; a < 4; ++a)
            o.abilities[a] = p.abilities[a];
        for (int r = 0; r < kTacticRows; ++r)
            o.proficiency[r] = p.proficiency[r];
        o.mastered = p.mastered;
        o.learned = p.learned;
        CString row;
        // The officer is not yet in m_listed, so Listed() is the number he is about to get; the
        // first row starts with 000.
        row.Format("%03d %s", Listed(), name);
        if (!list || list->AddString(row) < 0) {
            tk::MessageBox(m_hWnd, "写武将列表错误!");
            return;
        }
        // Added after the list box has accepted the row, which keeps row numbers and m_listed
        // indexes equal. ShowOfficer and the selection handler use one number for both.
        m_listed.push_back(std::move(o));
    }
}

BOOL OfficerTableDialog::OnInitDialog()
{
    tk::CDialog::OnInitDialog();
    // Unlinked, the list of the game's officers stays empty; the table is
    // still edited, starting with officer 0. An officer not listed shows
    // the abilities the fields already hold, at first 0.
    for (int a = 0; a < 4; ++a)
        SetDlgItemText(IDC_FIRST_ABILITY + a, "0");
    // Must come before ShowOfficer, which takes the game's values from m_listed.
    ListGameOfficers();
    m_officer = 0;
    ShowOfficer(m_officer);
    // The cap is edited through this copy, so leaving the dialog without OK or a save does not
    // touch the table's cap.
    m_cap = m_table.proficiencyCap;
    SetDlgItemText(IDC_PROFICIENCY_CAP, Number(m_cap));
    m_pair = 0;
    if (tk::CControl* bar = GetControl(IDC_PAIR_SCROLL)) {
        bar->SetScrollRange(0, kIntimacyPairs - 1);
        bar->SetScrollPos(m_pair);
    }
    ShowPair();
    for (int id : { IDC_OFFICER_NAME, IDC_OFFICER_STATUS })
        GetControl(id)->SetLimitText(id == IDC_OFFICER_NAME ? 8 : 6);
    // Names are easier to read, and typed, larger than the dialog's text.
    GetControl(IDC_OFFICER_NAME)->SetFontPixels(kNameFontPixels);
    m_searchName.Empty();
    std::fill(std::begin(m_searchAbility), std::end(m_searchAbility), kNoSearchValue);
    return TRUE;
}

// Other ids pass without effect, so the handler for changed fields can hand over whatever id it
// gets. The status field has no remembered search to forget.
void OfficerTableDialog::ForgetSearch(int id)
{
    if (id == IDC_OFFICER_NAME)
        m_searchName.Empty();
    else if (id >= IDC_FIRST_ABILITY && id < IDC_FIRST_ABILITY + 4)
        m_searchAbility[id - IDC_FIRST_ABILITY] = kNoSearchValue;
}

void OfficerTableDialog::ShowField(int id, const CString& text)
{
    // When two officers in turn show the same ability, that field is not written and its
    // remembered search stays.
    if (GetDlgItemText(id) == text)
        return;
    SetDlgItemText(id, text);
    ForgetSearch(id);
}

// For an officer beyond the list only the radio groups change; the fields, mastery boxes and
// selected row stay as they were. The groups are overwritten from the table, so edits to the
// previous officer must be stored before this is called.
void OfficerTableDialog::ShowOfficer(int officer)
{
    if (officer >= 0 && officer < Listed()) {
        const ListedOfficer& o = m_listed[officer];
        ShowField(IDC_OFFICER_NAME, o.name.c_str());
        ShowField(IDC_OFFICER_STATUS, OfficerStatusText(o.status));
        for (int a = 0; a < 4; ++a)
            ShowField(IDC_FIRST_ABILITY + a, Number(o.abilities[a]));
        for (int r = 0; r < kTacticRows; ++r) {
            CheckDlgButton(IDC_FIRST_MASTERY + r, (o.mastered >> r & 1) ? tk::BST_CHECKED : tk::BST_UNCHECKED);
            SetDlgItemText(IDC_FIRST_PROFICIENCY + r, Number(o.proficiency[r]));
        }
        // A learned tactic's button is drawn flat.
        for (int n = 0; n < 31; ++n)
            if (tk::CControl* button = GetControl(TacticButton(n))) {
                // The flag is cleared as well as set, because the button still has the style given
                // for the officer shown before.
                const DWORD style = (o.learned >> n & 1) ? button->GetStyle() | tk::BS_FLAT
                                                         : button->GetStyle() & ~tk::BS_FLAT;
                button->SetStyle(style);
            }
        GetControl(IDC_OFFICER_LIST)->SetCurSel(officer);
    }
    // The word's two bits for the row pick the button: level 2 in row 1 checks 1056 + 4 + 2 =
    // 1062.
    for (int r = 0; r < kTacticRows; ++r)
        CheckRadioButton(IDC_FIRST_LEVEL_RADIO + 4 * r, IDC_FIRST_LEVEL_RADIO + 4 * r + 3,
            IDC_FIRST_LEVEL_RADIO + 4 * r + m_table.Level(officer, r));
}

bool OfficerTableDialog::StoreOfficer()
{
    // Every field with limits is taken, and nothing changes unless all are
    // within them. A faulty pair field gets the focus, which must not start
    // another store of the officer.
    m_storing = true;
    int ability = 0, a = 0, b = 0, intimacy = 0, cap = 0;
    bool taken = true;
    // The abilities are the game's values and have no place in the table. They are checked for
    // their limits and then dropped, which is why one variable serves all four.
    for (int id = IDC_FIRST_ABILITY; taken && id < IDC_FIRST_ABILITY + 4; ++id)
        taken = TakeInt(id, 0, kMaxAbility, false, ability);
    // The pair is likewise only checked here; StorePair writes it.
    taken = taken && TakePair(a, b, intimacy)
        && TakeInt(IDC_PROFICIENCY_CAP, kMinProficiencyCap, kMaxProficiencyCap, false, cap);
    // Reset before the early return. Left set, it would keep the pair number fields from switching
    // the officer for the rest of the dialog.
    m_storing = false;
    if (!taken)
        return false;
    m_cap = cap;
    LearnableLevelWord word = 0;
    for (int r = 0; r < kTacticRows; ++r) {
        const int first = IDC_FIRST_LEVEL_RADIO + 4 * r;
        // The answer is 0 when no button of the row is checked, and the row is then stored as
        // position 0. Position 3 in row 2 adds 3 << 4 = 48 to the word.
        const int checked = GetCheckedRadioButton(first, first + 3);
        word |= static_cast<LearnableLevelWord>(checked ? checked - first : 0) << (2 * r);
    }
    m_table.words[m_officer] = word;
    return true;
}

bool OfficerTableDialog::ChangeOfficer(int officer)
{
    // The range is tested first, so a number outside 0..799 stores nothing. The limit is the
    // table's size, not the list's: an officer the game did not supply can still be edited.
    // m_officer moves after the store, since StoreOfficer writes to the word it points at.
    if (officer < 0 || officer >= kTableOfficers || !StoreOfficer())
        return false;
    m_officer = officer;
    ShowOfficer(m_officer);
    return true;
}

// The officer must be below Listed(). Name and status match when the text occurs anywhere in them;
// an ability matches by distance, so a target of 85 finds 84 to 86.
bool OfficerTableDialog::Matches(int officer, int field, const CString& text, int target) const
{
    const ListedOfficer& o = m_listed[officer];
    if (field == IDC_OFFICER_NAME)
        return o.name.find(static_cast<LPCSTR>(text)) != std::string::npos;
    if (field == IDC_OFFICER_STATUS)
        return std::string(OfficerStatusText(o.status)).find(static_cast<LPCSTR>(text)) != std::string::npos;
    const int ability = o.abilities[field - IDC_FIRST_ABILITY];
    return std::abs(ability - target) <= SearchTolerance(target);
}

void OfficerTableDialog::Search()
{
    const int field = GetFocusControl();
    const bool ability = field >= IDC_FIRST_ABILITY && field < IDC_FIRST_ABILITY + 4;
    // Enter stores the officer's edits wherever the focus is; only the
    // search fields then search.
    if (!StoreOfficer())
        return;
    if (field != IDC_OFFICER_NAME && field != IDC_OFFICER_STATUS && !ability)
        return;
    CString text;
    int target = 0;
    // A remembered search goes before the field's text, because after a match the field shows the
    // found officer's own value. A search for 84 may stop at an officer with 85, and the next
    // Enter still looks for 84. The status is not remembered: its field is read anew each time and
    // cut to the first four bytes.
    if (field == IDC_OFFICER_NAME && !m_searchName.IsEmpty())
        text = m_searchName;
    else if (!ability)
        text = GetDlgItemText(field).Left(kSearchBytes);
    else if (m_searchAbility[field - IDC_FIRST_ABILITY] != kNoSearchValue)
        target = m_searchAbility[field - IDC_FIRST_ABILITY];
    else
        target = std::atoi(GetDlgItemText(field));
    // An empty text occurs in every name and would match the very next officer.
    if (!ability && text.IsEmpty())
        return;
    const int count = Listed();
    // Starting at 1 and ending before count leaves the current officer out when he is listed. With
    // 700 listed, officer 699 is followed by (699 + 1) % 700 = 0. An empty list skips the loop, so
    // there is no division by 0.
    for (int step = 1; step < count; ++step) {
        const int candidate = (m_officer + step) % count;
        if (!Matches(candidate, field, text, target))
            continue;
        // Set directly rather than through ChangeOfficer, as the edits were stored above.
        m_officer = candidate;
        ShowOfficer(m_officer);
        // Remembered after ShowOfficer, because writing the found officer's values into the fields
        // forgets the search.
        if (ability)
            m_searchAbility[field - IDC_FIRST_ABILITY] = target;
        else if (field == IDC_OFFICER_NAME)
            m_searchName = text;
        return;
    }
}

bool OfficerTableDialog::TakePair(int& a, int& b, int& intimacy)
{
    // The first refused field ends the check, so the three outputs belong together only when the
    // answer is true.
    return TakeInt(IDC_PAIR_A, 0, kTableOfficers - 1, false, a) && TakeInt(IDC_PAIR_B, 0, kTableOfficers - 1, false, b)
        && TakeInt(IDC_PAIR_INTIMACY, 0, kMaxIntimacy, false, intimacy);
}

bool OfficerTableDialog::StorePair()
{
    int a = 0, b = 0, intimacy = 0;
    if (!TakePair(a, b, intimacy))
        return false;
    // The limits just checked, 799 and kMaxIntimacy, fit a WORD, so the casts lose nothing.
    // OnScroll keeps m_pair within 0..115.
    m_table.pairs[m_pair] = { static_cast<WORD>(a), static_cast<WORD>(b), static_cast<WORD>(intimacy) };
    return true;
}

// Overwrites the three fields from the table, so whatever was typed there has to be stored first,
// as OnScroll does.
void OfficerTableDialog::ShowPair()
{
    const IntimacyPair& pair = m_table.pairs[m_pair];
    SetDlgItemText(IDC_PAIR_INDEX, Number(m_pair));
    SetDlgItemText(IDC_PAIR_A, Number(pair.a));
    SetDlgItemText(IDC_PAIR_B, Number(pair.b));
    SetDlgItemText(IDC_PAIR_INTIMACY, Number(pair.intimacy));
}

void OfficerTableDialog::OnScroll(UINT code, int pos, int id)
{
    if (id != IDC_PAIR_SCROLL)
        return;
    int next = m_pair;
    if (code == tk::SB_LINEUP || code == tk::SB_PAGEUP)
        next = std::max(0, m_pair - 1);
    else if (code == tk::SB_LINEDOWN || code == tk::SB_PAGEDOWN)
        next = std::min(kIntimacyPairs - 1, m_pair + 1);
    else if (code == tk::SB_THUMBTRACK)
        next = std::clamp(pos, 0, kIntimacyPairs - 1); // the dragged thumb is followed as it moves
    else
        return;
    // The fields belong to the old pair until ShowPair runs, so they are stored while m_pair still
    // points at it. On a refusal the pair and its fields stay as they are. At pair 115 a further
    // step gives min(115, 116) = 115, and the same pair is stored and shown again.
    if (!StorePair())
        return;
    m_pair = next;
    GetControl(IDC_PAIR_SCROLL)->SetScrollPos(m_pair);
    // The intimacy field can take the focus without side effects; either officer number field
    // would switch the current officer.
    GotoDlgCtrl(IDC_PAIR_INTIMACY);
    ShowPair();
}

bool OfficerTableDialog::AskSaveFileName(CString& name)
{
    return AskTableFileName(kOfficerFileName, name);
}

void OfficerTableDialog::SaveOfficerFile()
{
    // Both stores come before the file name is asked for, so cancelling that question leaves the
    // edits and the cap in the table.
    if (!StoreOfficer() || !StorePair())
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
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_OFFICER_LIST && code == tk::LBN_SELCHANGE) {
        // A refused store keeps the current officer selected.
        const int chosen = GetControl(IDC_OFFICER_LIST)->GetCurSel();
        if (chosen != m_officer && !ChangeOfficer(chosen))
            GetControl(IDC_OFFICER_LIST)->SetCurSel(m_officer);
        return TRUE;
    }
    // Entering a pair's number field makes the officer of that number current: with 95 in it,
    // officer 95 is shown. Text that is no number counts as 0, and a number above 799 is refused
    // by ChangeOfficer. While StoreOfficer runs, the focus may come from its own refusal of the
    // field, and switching then would start the store again.
    if ((id == IDC_PAIR_A || id == IDC_PAIR_B) && code == tk::EN_SETFOCUS) {
        if (!m_storing)
            ChangeOfficer(std::atoi(GetDlgItemText(id)));
        return TRUE;
    }
    // A new text in a search field replaces the remembered search, so the next Enter goes by what
    // was typed.
    if (code == tk::EN_CHANGE) {
        ForgetSearch(id);
        return TRUE;
    }
    if (code != tk::BN_CLICKED)
        return tk::CDialog::OnCommand(wParam, lParam);
    switch (id) {
    case IDC_SAVE_OFFICERS:
        SaveOfficerFile();
        return TRUE;
    case IDC_OFFICERS_OK:
        // Any refusal keeps the dialog open, and the cap is written once both stores have
        // succeeded.
        if (StoreOfficer() && StorePair()) {
            m_table.proficiencyCap = static_cast<WORD>(m_cap);
            EndDialog(IDOK);
        }
        return TRUE;
    default:
        return tk::CDialog::OnCommand(wParam, lParam);
    }
}
