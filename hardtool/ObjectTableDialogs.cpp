/*
 * Lets the user edit the city, tactic and formation tables one object at a time, through a shared
 * dialog driven by a list of fields. Opening it lists the game's objects by name and, when the
 * table holds no values yet, copies the game's in. From then on values travel as a vector of ints
 * in field order: GetEntry unpacks an entry for PutValues to show, and StoreObject reads the
 * controls for SetEntry to pack. A dialog's field list, GetEntry, SetEntry and starting values
 * must therefore agree in order. Choosing another row, saving and confirming first store the
 * current object, and go no further if an edit is refused.
 */
#include "hardtool/ObjectTableDialogs.h"

#include <algorithm>

#include "hardtool/CompanionMainDialog.h"
#include "hardtool/ConvertGameText.h"

using namespace gamelink;
using tk::ControlKind;

namespace {

// The position of a name is the number kept in the low four bits of a city's tactic byte, so the
// order must not change. The entry at kNoCityTactic stands for no tactic.
constexpr const char* kCityTacticNames[kNoCityTactic + 1]
    = { "齐射", "连射", "连弩", "混乱", "陷阱", "攻心", "幻术", "辱骂", "鼓舞", "治疗", "妖术", "无" };

// The city entry's values in field order: tactic, rocks, platform, merchant,
// soldiers, durability, public order, commerce, agriculture, the eight
// relations, the attack days.
constexpr int kCityValues = 18;
// Nine values come first: the tactic, three check boxes and five bytes. With eight relations they
// fill 9 to 16, which leaves 17, kCityValues - 1, for the attack days.
constexpr int kFirstRelationValue = 9;

std::vector<TableField> CityFields()
{
    std::vector<TableField> f = { { TableField::DropDown, IDC_CITY_TACTIC, 0, kNoCityTactic },
        { TableField::Check, 1123, 0, 1 }, { TableField::Check, 1124, 0, 1 }, { TableField::Check, 1130, 0, 1 } };
    // The ids follow the order of the values, not of the numbers: public order, edit 1129, comes
    // before commerce and agriculture, 1127 and 1128. kCityRowLimits has the same order, so k
    // indexes both.
    const int byteControls[] = { 1125, 1126, 1129, 1127, 1128 };
    for (int k = 0; k < 5; ++k)
        f.push_back({ TableField::Edit, byteControls[k], kCityRowLimits[k].minValue, kCityRowLimits[k].maxValue });
    // The upper limit is kNoCity itself, so that a relation can be left without a city.
    for (int k = 0; k < kHardRelations; ++k)
        f.push_back({ TableField::Edit, 1134 + k, 0, kNoCity });
    f.push_back({ TableField::Edit, 1142, kAttackDayLimits.minValue, kAttackDayLimits.maxValue });
    return f;
}

std::vector<TableField> TacticFields()
{
    return { { TableField::Edit, 1139, 0, kMaxTacticPower }, { TableField::Edit, 1140, 0, kMaxTacticInterval },
        { TableField::Edit, 1141, 0, kMaxTacticProficiency } };
}

// Against units, garrisons, walls, defence, mobility, then range, sight
// distance, sight angle, cost.
constexpr int kFormationStrengthControls[5] = { 1143, 1144, 1145, 1146, 1147 };
// The range, 1152, comes first because GetEntry unpacks it from the lowest four bits, followed by
// the sight distance and the sight angle.
constexpr int kFormationSightControls[3] = { 1152, 1150, 1151 };

std::vector<TableField> FormationFields()
{
    std::vector<TableField> f;
    for (int k = 0; k < 5; ++k)
        f.push_back({ TableField::Edit, kFormationStrengthControls[k], kFormationStrengthLimits[k].minValue,
            kFormationStrengthLimits[k].maxValue });
    for (int k = 0; k < 3; ++k)
        f.push_back({ TableField::Edit, kFormationSightControls[k], kFormationSightLimits[k].minValue,
            kFormationSightLimits[k].maxValue });
    // The cost is the ninth value, index 8, which ListGameObjects and SetEntry use by number.
    f.push_back({ TableField::Edit, 1148, 0, kMaxFormationCost });
    return f;
}

// A caption, an edit and its unit on one row.
void AddEditRow(tk::DialogTemplate& t, const char* caption, int id, const char* unit, int x, int y)
{
    // Captions and units get the id -1 because the dialog never looks them up; the edit alone
    // carries an id that a field refers to.
    t.controls.push_back({ ControlKind::Static, -1, caption, x, y + 2, 52, 10, 0 });
    t.controls.push_back({ ControlKind::Edit, id, "", x + 54, y, 30, 12, 0 });
    if (unit)
        t.controls.push_back({ ControlKind::Static, -1, unit, x + 86, y + 2, 12, 10, 0 });
}

tk::DialogTemplate MakeCityTemplate()
{
    tk::DialogTemplate t { "都市配置", 300, 214, {} };
    auto& c = t.controls;
    c.push_back({ ControlKind::GroupBox, -1, "战力", 4, 4, 176, 66, 0 });
    c.push_back({ ControlKind::Static, -1, "兵法", 10, 18, 24, 10, 0 });
    c.push_back({ ControlKind::DropDownList, IDC_CITY_TACTIC, "", 36, 16, 50, 12, 0 });
    c.push_back({ ControlKind::CheckBox, 1123, "落石", 94, 17, 36, 10, 0 });
    c.push_back({ ControlKind::CheckBox, 1124, "射台", 134, 17, 36, 10, 0 });
    AddEditRow(t, "最大士兵数", 1125, "万", 10, 34);
    AddEditRow(t, "最大耐久", 1126, "百", 10, 50);
    c.push_back({ ControlKind::GroupBox, -1, "内政", 4, 74, 176, 66, 0 });
    AddEditRow(t, "最大收益", 1127, "百", 10, 86);
    AddEditRow(t, "最大收获", 1128, "百", 10, 102);
    AddEditRow(t, "最大民心", 1129, "百", 10, 118);
    c.push_back({ ControlKind::CheckBox, 1130, "商人常驻", 112, 87, 60, 10, 0 });
    c.push_back({ ControlKind::GroupBox, -1, "攻防关系", 4, 144, 176, 44, 0 });
    // The ids must match those CityFields computes: for eight relations 1134 to 1141, just below
    // the attack days' 1142. The last edit starts at 10 + 21 * 7 = 157 and ends at 176, inside the
    // group box, which ends at 180.
    for (int k = 0; k < kHardRelations; ++k)
        c.push_back({ ControlKind::Edit, 1134 + k, "", 10 + 21 * k, 156, 19, 12, 0 });
    c.push_back({ ControlKind::Static, -1, "进攻最大到达天数", 10, 174, 80, 10, 0 });
    c.push_back({ ControlKind::Edit, 1142, "", 92, 172, 30, 12, 0 });
    c.push_back({ ControlKind::CheckBox, IDC_CITY_SYNC, "自动同步配置信息", 6, 194, 100, 10, 0 });
    c.push_back({ ControlKind::ListBox, IDC_CITY_LIST, "", 186, 6, 108, 176, 0 });
    c.push_back({ ControlKind::PushButton, IDC_SAVE_CITIES, "保存配置", 112, 190, 44, 16, 0 });
    c.push_back({ ControlKind::PushButton, IDC_LOAD_CITIES, "读取配置", 160, 190, 44, 16, 0 });
    c.push_back({ ControlKind::PushButton, IDOK, "确定", 250, 190, 44, 16, 0 });
    return t;
}

tk::DialogTemplate MakeTacticTemplate()
{
    tk::DialogTemplate t { "兵法配置", 220, 150, {} };
    t.controls.push_back({ ControlKind::ListBox, IDC_TACTIC_LIST, "", 6, 6, 100, 136, 0 });
    AddEditRow(t, "兵法威力", 1139, nullptr, 114, 10);
    AddEditRow(t, "兵法间隔", 1140, nullptr, 114, 28);
    AddEditRow(t, "习得熟练度", 1141, nullptr, 114, 46);
    t.controls.push_back({ ControlKind::PushButton, IDC_SAVE_TACTICS, "保存配置", 120, 126, 44, 16, 0 });
    t.controls.push_back({ ControlKind::PushButton, IDOK, "确定", 170, 126, 44, 16, 0 });
    return t;
}

tk::DialogTemplate MakeFormationTemplate()
{
    tk::DialogTemplate t { "阵型配置", 230, 186, {} };
    const char* captions[] = { "对部队", "对守兵", "对城壁", "守备力", "机动力" };
    // The rows lie 16 units apart, from 8 to 72, so the range's row at 88 continues the column.
    for (int k = 0; k < 5; ++k)
        AddEditRow(t, captions[k], kFormationStrengthControls[k], nullptr, 6, 8 + 16 * k);
    AddEditRow(t, "射程", 1152, nullptr, 6, 88);
    AddEditRow(t, "视距", 1150, nullptr, 6, 104);
    AddEditRow(t, "视角", 1151, nullptr, 6, 120);
    AddEditRow(t, "费用", 1148, nullptr, 6, 136);
    t.controls.push_back({ ControlKind::ListBox, IDC_FORMATION_LIST, "", 124, 6, 100, 152, 0 });
    t.controls.push_back({ ControlKind::PushButton, IDC_SAVE_FORMATIONS, "保存配置", 132, 164, 44, 16, 0 });
    t.controls.push_back({ ControlKind::PushButton, IDOK, "确定", 180, 164, 44, 16, 0 });
    return t;
}

uint8_t ClampByte(int value, const NumberLimit& limit)
{
    // The value is limited while still an int. Narrowed first, 300 would wrap to 44 and pass a
    // limit of 100 as a wrong but valid number.
    return static_cast<uint8_t>(std::clamp(value, limit.minValue, limit.maxValue));
}

} // namespace

const tk::DialogTemplate& CityDialogTemplate()
{
    // Built on first use and kept to the end of the run, so the reference outlives the dialogs
    // made from it.
    static const tk::DialogTemplate t = MakeCityTemplate();
    return t;
}

const tk::DialogTemplate& TacticDialogTemplate()
{
    static const tk::DialogTemplate t = MakeTacticTemplate();
    return t;
}

const tk::DialogTemplate& FormationDialogTemplate()
{
    static const tk::DialogTemplate t = MakeFormationTemplate();
    return t;
}

// --- the shared dialog -------------------------------------------------------

ObjectTableDialog::ObjectTableDialog(const tk::DialogTemplate& t, IGameLink& link, int listId, int saveId,
    LPCSTR fileName, std::vector<TableField> fields)
    : tk::CDialog(t)
    , m_link(link)
    , m_listId(listId)
    , m_saveId(saveId)
    , m_fileName(fileName)
    , m_fields(std::move(fields))
{
}

BOOL ObjectTableDialog::OnInitDialog()
{
    tk::CDialog::OnInitDialog();
    // While the list is being filled the count is 0, so OnCommand's range test drops a selection
    // notice that arrives early.
    m_listed = 0;
    // This must come before ShowObject, because the listing may also take the game's values into
    // the table. If nothing was listed, object 0 is out of range and the starting values appear
    // instead.
    m_listed = ListGameObjects();
    m_current = 0;
    ShowObject(m_current);
    return TRUE;
}

int ObjectTableDialog::AddListRow(LPCSTR row)
{
    tk::CControl* list = GetControl(m_listId);
    // A missing list box answers -1, which ListGameRecords treats like a row the list refused.
    return list ? list->AddString(row) : -1;
}

template <class Record>
int ObjectTableDialog::ListGameRecords(
    SnapshotTable table, std::vector<Record>& records, LPCSTR readFailed, LPCSTR refusedMessage, bool stopAtRefusal)
{
    // Being unattached is an ordinary case and gives an empty list without a message; a failed
    // read on an attached link is reported.
    if (!m_link.IsAttached())
        return 0;
    if (!ReadGameRecords(m_link, table, records)) {
        tk::MessageBox(m_hWnd, readFailed);
        return 0;
    }
    int listed = 0;
    for (const Record& record : records) {
        // The name is converted in a copy because ConvertGameText works in place and the caller
        // still reads values from the records.
        char name[sizeof record.name];
        std::copy(std::begin(record.name), std::end(record.name), name);
        ConvertGameText(name);
        CString row;
        row.Format("%02d %s", listed, name);
        // Stopping leaves the refused row uncounted: if the fifth row is refused, 4 is returned.
        // The callers compare the result with the full number of objects and so do not mark such a
        // table as taken.
        if (AddListRow(row) < 0 && stopAtRefusal) {
            tk::MessageBox(m_hWnd, refusedMessage);
            break;
        }
        // A row passed over still counts, so every object keeps its index.
        ++listed;
    }
    return listed;
}

void ObjectTableDialog::PutValues(const std::vector<int>& values)
{
    // Ends at the shorter of the two lists, so controls without a value keep what they show.
    for (size_t k = 0; k < m_fields.size() && k < values.size(); ++k) {
        const TableField& f = m_fields[k];
        if (f.kind == TableField::Check) {
            CheckDlgButton(f.control, values[k] ? tk::BST_CHECKED : tk::BST_UNCHECKED);
        } else if (f.kind == TableField::DropDown) {
            if (tk::CControl* drop = GetControl(f.control))
                drop->SetCurSel(values[k]);
        } else {
            CString text;
            text.Format("%d", values[k]);
            SetDlgItemText(f.control, text);
        }
    }
}

void ObjectTableDialog::ShowObject(int index)
{
    // An index with no listed object behind it, such as 0 in an empty list, shows the starting
    // values and leaves the selection alone.
    if (index < 0 || index >= m_listed) {
        PutValues(StartingValues());
        return;
    }
    std::vector<int> values;
    GetEntry(index, values);
    PutValues(values);
    // Needed when the change did not come from a click in the list, as after loading a city file.
    if (tk::CControl* list = GetControl(m_listId))
        list->SetCurSel(index);
}

void ObjectTableDialog::MakeCurrent(int index)
{
    // Does not store the object being left. OnCommand does that before calling; LoadCityFile must
    // not, since the values on screen would overwrite those just read.
    m_current = index;
    ShowObject(m_current);
}

bool ObjectTableDialog::StoreObject()
{
    // The values are gathered here first and reach the table after the last field has passed, so a
    // refused edit leaves the whole entry as it was.
    std::vector<int> values(m_fields.size());
    for (size_t k = 0; k < m_fields.size(); ++k) {
        const TableField& f = m_fields[k];
        if (f.kind == TableField::Check) {
            values[k] = IsDlgButtonChecked(f.control) == tk::BST_CHECKED;
        } else if (f.kind == TableField::DropDown) {
            const tk::CControl* drop = GetControl(f.control);
            // A missing control counts as 0, and a selection outside the field's range is brought
            // within it, so a drop-down cannot stop the store as an edit can.
            values[k] = std::clamp(drop ? drop->GetCurSel() : 0, f.minValue, f.maxValue);
        } else if (!TakeInt(f.control, f.minValue, f.maxValue, false, values[k])) {
            return false;
        }
    }
    // With nothing listed, 0 is not below 0: the controls are still checked, but the starting
    // values on screen are written to no entry.
    if (m_current < m_listed)
        SetEntry(m_current, values);
    return true;
}

bool ObjectTableDialog::AskSaveFileName(CString& name)
{
    return AskTableFileName(m_fileName, name);
}

void ObjectTableDialog::SaveTableFile()
{
    CString name;
    // Storing comes first so that the file includes the edits on screen; if one is refused, no
    // file name is asked for.
    if (!StoreObject() || !AskSaveFileName(name))
        return;
    const CString message = WriteTable(name);
    if (!message.IsEmpty())
        tk::MessageBox(m_hWnd, message);
}

void ObjectTableDialog::OnConfirm()
{
    if (StoreObject())
        EndDialog(IDOK);
}

BOOL ObjectTableDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == m_listId && code == tk::LBN_SELCHANGE) {
        tk::CControl* list = GetControl(m_listId);
        const int chosen = list ? list->GetCurSel() : -1;
        // Choosing the current row again stores nothing. A missing list gives -1 and also ends
        // here, so list can be used below without a test.
        if (chosen == m_current || chosen < 0 || chosen >= m_listed)
            return TRUE;
        if (!StoreObject()) {
            // The list has already moved its highlight to the clicked row. It is put back to match
            // m_current, whose refused values are still in the controls.
            list->SetCurSel(m_current);
            return TRUE;
        }
        MakeCurrent(chosen);
        return TRUE;
    }
    // Other notices, such as those of an edit being typed in, leave here, so that saving and
    // confirming react to clicks alone.
    if (code != tk::BN_CLICKED)
        return tk::CDialog::OnCommand(wParam, lParam);
    if (id == m_saveId) {
        SaveTableFile();
        return TRUE;
    }
    if (id == IDOK) {
        OnConfirm();
        return TRUE;
    }
    return tk::CDialog::OnCommand(wParam, lParam);
}

// --- cities ------------------------------------------------------------------

CityTableDialog::CityTableDialog(CompanionMainDialog& main)
    : ObjectTableDialog(CityDialogTemplate(), main.Link(), IDC_CITY_LIST, IDC_SAVE_CITIES, kCityFileName, CityFields())
    , m_main(main)
    , m_table(main.Cities())
{
}

BOOL CityTableDialog::OnInitDialog()
{
    // The names must be in the drop-down before the base class runs, because it shows the first
    // object and PutValues selects a row by index.
    if (tk::CControl* drop = GetControl(IDC_CITY_TACTIC))
        for (const char* name : kCityTacticNames)
            drop->AddString(name);
    CheckDlgButton(IDC_CITY_SYNC, m_table.synchronised ? tk::BST_CHECKED : tk::BST_UNCHECKED);
    return ObjectTableDialog::OnInitDialog();
}

int CityTableDialog::ListGameObjects()
{
    std::vector<CitySnapshot> cities;
    // The names are listed even if the table is in use; in that case its own values stand and the
    // game's are ignored.
    const int listed = ListGameRecords(SnapshotTable::Cities, cities, "读游戏都市信息失败!", "写都市列表错误!", true);
    if (!m_table.InUse())
        for (int i = 0; i < listed; ++i) {
            // kCityRowLimits begins with the soldiers and has no place for the tactic byte, so the
            // limit for byte k is at k - 1. Soldiers and public order stay as TakeCityValues left
            // them.
            uint8_t* entry = m_table.entries[i];
            TakeCityValues(cities[i], m_table.entries[i]);
            // A game value beyond what the dialog accepts is brought within it.
            for (int k = kCityDurability; k <= kCityAgriculture; ++k)
                if (k != kCityOrder)
                    entry[k] = ClampByte(entry[k], kCityRowLimits[k - 1]);
        }
    // Marked even when nothing was taken: edits made while synchronisation
    // is on still reach the game after it is turned off.
    if (listed == kHardCities)
        m_table.taken = true;
    return listed;
}

void CityTableDialog::GetEntry(int index, std::vector<int>& values) const
{
    // The tactic byte becomes four values: the tactic number from its low four bits and three
    // flags, each reduced to the 0 or 1 of a check box. Tactic 3 with rocks alone gives 3, 1, 0,
    // 0.
    const uint8_t* entry = m_table.entries[index];
    values = { entry[kCityTacticByte] & 0x0F, (entry[kCityTacticByte] & kCityRocks) != 0,
        (entry[kCityTacticByte] & kCityPlatform) != 0, (entry[kCityTacticByte] & kCityMerchant) != 0,
        entry[kCitySoldiers], entry[kCityDurability], entry[kCityOrder], entry[kCityCommerce], entry[kCityAgriculture] };
    for (int k = 0; k < kHardRelations; ++k)
        values.push_back(m_table.relations[index][k]);
    values.push_back(m_table.attackDays[index]);
}

void CityTableDialog::SetEntry(int index, const std::vector<int>& v)
{
    // Reverses GetEntry. The tactic number must fit in four bits or it would run into the flags,
    // and the narrowing casts rely on StoreObject having kept the values within the field limits.
    uint8_t* entry = m_table.entries[index];
    entry[kCityTacticByte]
        = static_cast<uint8_t>(v[0] | (v[1] ? kCityRocks : 0) | (v[2] ? kCityPlatform : 0) | (v[3] ? kCityMerchant : 0));
    // These bytes take v[4] to v[8], in the order CityFields gives their edits.
    const int bytes[] = { kCitySoldiers, kCityDurability, kCityOrder, kCityCommerce, kCityAgriculture };
    for (int k = 0; k < 5; ++k)
        entry[bytes[k]] = static_cast<uint8_t>(v[4 + k]);
    for (int k = 0; k < kHardRelations; ++k)
        m_table.relations[index][k] = static_cast<uint8_t>(v[kFirstRelationValue + k]);
    m_table.attackDays[index] = static_cast<uint8_t>(v[kCityValues - 1]);
}

std::vector<int> CityTableDialog::StartingValues() const
{
    // Nine values, then the relations set to no city, then 50 attack days, matching the field
    // order. They are shown when no city is listed and are not written to the table.
    std::vector<int> values = { 0, 0, 0, 0, 50, 7, 10, 7, 7 };
    values.insert(values.end(), kHardRelations, kNoCity);
    values.push_back(50);
    return values;
}

CString CityTableDialog::WriteTable(LPCSTR name) const
{
    return WriteCityFile(name, m_table);
}

void CityTableDialog::OnConfirm()
{
    if (!StoreObject())
        return;
    // This switch belongs to the whole table, so it is no field and StoreObject passes it by. It
    // is taken over after the store has succeeded, so a refused edit leaves it unchanged.
    m_table.synchronised = IsDlgButtonChecked(IDC_CITY_SYNC) == tk::BST_CHECKED;
    EndDialog(IDOK);
}

void CityTableDialog::LoadCityFile()
{
    // The main dialog reads into the same table that m_table refers to, so the box and the object
    // on screen are refreshed from it afterwards.
    m_main.LoadCityTable(true);
    CheckDlgButton(IDC_CITY_SYNC, m_table.synchronised ? tk::BST_CHECKED : tk::BST_UNCHECKED);
    MakeCurrent(0);
}

BOOL CityTableDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_LOAD_CITIES && HIWORD(wParam) == tk::BN_CLICKED) {
        LoadCityFile();
        return TRUE;
    }
    return ObjectTableDialog::OnCommand(wParam, lParam);
}

// --- tactics -----------------------------------------------------------------

TacticTableDialog::TacticTableDialog(IGameLink& link, TacticTable& table)
    : ObjectTableDialog(TacticDialogTemplate(), link, IDC_TACTIC_LIST, IDC_SAVE_TACTICS, kTacticFileName, TacticFields())
    , m_table(table)
{
}

int TacticTableDialog::ListGameObjects()
{
    std::vector<TacticSnapshot> tactics;
    // A row the list refuses stops the listing only while values are taken;
    // otherwise it is passed over.
    const bool take = (m_table.state & (kTableFromFile | kTableTaken)) == 0;
    const int listed = ListGameRecords(SnapshotTable::Tactics, tactics, "读游戏兵法信息失败!", "写兵法列表错误!", take);
    // The lower limit of these fields is 0, so just the upper one is applied, before the values
    // are narrowed to the row's types.
    for (int i = 0; take && i < listed; ++i)
        m_table.rows[i] = { static_cast<uint8_t>(std::min<int>(tactics[i].power, kMaxTacticPower)),
            static_cast<uint8_t>(std::min<int>(tactics[i].interval, kMaxTacticInterval)),
            static_cast<uint16_t>(std::min<int>(tactics[i].proficiency, kMaxTacticProficiency)) };
    // A partial listing leaves the mark off, and the next opening takes the values again.
    if (take && listed == kHardTactics)
        m_table.state |= kTableTaken;
    return listed;
}

void TacticTableDialog::GetEntry(int index, std::vector<int>& values) const
{
    const HardTacticRow& row = m_table.rows[index];
    values = { row.power, row.interval, row.proficiency };
}

void TacticTableDialog::SetEntry(int index, const std::vector<int>& v)
{
    m_table.rows[index] = { static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint16_t>(v[2]) };
}

// --- formations --------------------------------------------------------------

FormationTableDialog::FormationTableDialog(IGameLink& link, FormationTable& table)
    : ObjectTableDialog(FormationDialogTemplate(), link, IDC_FORMATION_LIST, IDC_SAVE_FORMATIONS, kFormationFileName,
          FormationFields())
    , m_table(table)
{
}

int FormationTableDialog::ListGameObjects()
{
    std::vector<FormationSnapshot> formations;
    // Unlike with tactics, a refused row ends this listing whether or not values are being taken.
    const int listed
        = ListGameRecords(SnapshotTable::Formations, formations, "读游戏阵型信息失败!", "写阵型列表错误!", true);
    const bool take = (m_table.state & (kTableFromFile | kTableTaken)) == 0;
    for (int i = 0; take && i < listed; ++i) {
        const FormationSnapshot& f = formations[i];
        std::vector<int> values;
        GetEntry(i, values); // keeps the range, the tool's own
        for (int k = 0; k < 5; ++k)
            values[k] = std::clamp<int>(f.strengths[k], kFormationStrengthLimits[k].minValue,
                kFormationStrengthLimits[k].maxValue);
        // Index 5, the range, is skipped because the snapshot gives no value for it here; 6 and 7
        // are the sight distance and angle, whose limits are at 1 and 2.
        values[6] = std::clamp<int>(f.sightDistance, kFormationSightLimits[1].minValue, kFormationSightLimits[1].maxValue);
        values[7] = std::clamp<int>(f.sightAngle, kFormationSightLimits[2].minValue, kFormationSightLimits[2].maxValue);
        values[8] = std::min<int>(f.cost, kMaxFormationCost);
        // Packing through SetEntry keeps the bit layout in one pair of methods.
        SetEntry(i, values);
    }
    if (take && listed == kHardFormations)
        m_table.state |= kTableTaken;
    return listed;
}

void FormationTableDialog::GetEntry(int index, std::vector<int>& values) const
{
    // The strengths take six bits each from the lowest up, 30 bits in all, so the third is read
    // after a shift of 12. Range, sight distance and sight angle take four bits each in the same
    // way.
    const HardFormationRow& row = m_table.rows[index];
    values.clear();
    for (int k = 0; k < 5; ++k)
        values.push_back(static_cast<int>(row.strengths >> (6 * k) & 0x3F));
    for (int k = 0; k < 3; ++k)
        values.push_back(row.rangeAndSight >> (4 * k) & 0xF);
    values.push_back(row.cost);
}

void FormationTableDialog::SetEntry(int index, const std::vector<int>& v)
{
    HardFormationRow& row = m_table.rows[index];
    // Cleared first because the loop only adds bits. Strengths of 10 and 20 in the first two
    // places give 10 + 20 * 64 = 1290.
    row.strengths = 0;
    for (int k = 0; k < 5; ++k)
        row.strengths |= static_cast<uint32_t>(v[k]) << (6 * k);
    // Each value must stay below 16 or it would spill into its neighbour. Range 3, distance 5 and
    // angle 2 give 3 + 80 + 512 = 595.
    row.rangeAndSight = static_cast<uint16_t>(v[5] | v[6] << 4 | v[7] << 8);
    row.cost = static_cast<uint16_t>(v[8]);
}
