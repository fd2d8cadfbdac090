#include "panels/edit/EditBaseDlg.h"

#include <algorithm>

#include "framework/draw/VisualObject.h"
#include "ui/dialog/CalcDlg.h"
#include "ui/message/MessageText.h"
#include "world/records/GameData.h"

IMPLEMENT_DYNAMIC(CEditBaseDlg, CVornDlg)

namespace {

constexpr LONG kExplanationDepth = 8;
constexpr LONG kTextDepth = 4;
constexpr int kNameWidth = 80;
constexpr int kNameHeight = 16;
constexpr int kNameColour = 7;
constexpr int kFont = 1;
constexpr int kRowHeight = 28;
constexpr PictureId kCloseBoxPicture[2] = {1284, 3624};
constexpr PictureId kHelpPicture[2] = {1293, 3623};
// The kinds of the editor's own entries.
constexpr int kKindNameRow = 0x2C;
constexpr int kKindEditButton = 0x33;

bool RunNumberPadDialog(const EditPadRequest& request, int& value)
{
    const CalcPreviewRow row {request.rowLabel, request.rowCurrent, [](int amount) { return amount; }};
    CCalcDlg pad(request.minimum, request.maximum, request.initial, request.mode, FALSE, request.title,
        request.rowLabel ? &row : nullptr);
    if (pad.DoModal() != 1 || !pad.CanConfirm())
        return false;
    value = pad.GetValue();
    return true;
}

EditNumberPad g_pad = RunNumberPadDialog;

// Parameters 98, 100, ..., 114 are the tactic groups' proficiencies.
bool IsProficiencyParam(int id)
{
    return id >= 98 && id <= 114 && id % 2 == 0;
}

} // namespace

EditNumberPad SetEditNumberPad(EditNumberPad pad)
{
    const EditNumberPad previous = g_pad;
    g_pad = pad ? pad : RunNumberPadDialog;
    return previous;
}

CEditBaseDlg::CEditBaseDlg(int templateId, const RECT& rect, const CGameDataList* list, CGameData* first,
    int explanation, int nameParam, BOOL startup, const DialogControl* kindControls, int kindControlCount)
    : CVornDlg(nullptr)
    , m_nameParam(nameParam)
    , m_mode(startup ? 1 : 0)
    , m_height(rect.bottom - rect.top)
{
    if (list)
        for (CGameDataList::Position pos = list->GetHeadPosition(); pos;)
            m_records.push_back(CGameDataList::GetNext(pos));
    const auto found = std::find(m_records.begin(), m_records.end(), first);
    m_position = found == m_records.end() ? 0 : static_cast<int>(found - m_records.begin());
    m_nameRows = std::min(GetVisibleRowCount(), GetRecordCount());

    DialogTemplate head {static_cast<DWORD>(templateId), "", WS_POPUP, 0, 1, 0, nullptr, rect};
    SetupFromTemplate(&head);
    const int width = static_cast<int>(rect.right - rect.left);
    m_controls.push_back(MakeGameControl(kKindEditButton, kCtlPushButton, kCloseId, width - 144, m_height - 64, 120, 48, "關閉"));
    m_controls.push_back(MakeGameControl(kKindEditButton, kCtlPushButton, kRestoreId, width - 272, m_height - 64, 120, 48, "取消"));
    m_controls.push_back(MakeSystemButtonControl(0, kCloseBoxId, width - 56, 16, kCloseBoxPicture[m_mode]));
    m_controls.push_back(MakeSystemButtonControl(0, kHelpId, width - 100, 16, kHelpPicture[m_mode]));
    for (int i = 0; i < m_nameRows; ++i)
        m_controls.push_back(MakeGameControl(kKindNameRow, kCtlPushButton, static_cast<DWORD>(kFirstName + i),
            m_mode ? 788 : width - 232, m_mode ? 24 * i + 120 : 24 * i + 136, kNameWidth, kNameHeight));
    const int rows = GetVisibleRowCount();
    m_controls.push_back(MakeGameControl(kKindScrollBar, 0, kScrollBarId, m_mode ? 876 : width - 135,
        m_mode ? 116 : 130, CVornScrollBarCtrl::kBarWidth, m_mode ? 24 * rows : 24 * rows + 24));
    for (int i = 0; kindControls && i < std::min(kindControlCount, kMaxOwnControls); ++i) {
        m_controls.push_back(kindControls[i]);
        m_kindButtons.push_back(std::make_unique<CVornTextBtn>());
        m_kindButtonIds.push_back(static_cast<int>(kindControls[i].id));
    }
    m_head.controls = m_controls.data();
    m_head.controlCount = static_cast<DWORD>(m_controls.size());
    m_explanationText = GetMessageText(static_cast<DWORD>(explanation));
}

CEditBaseDlg::~CEditBaseDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

int CEditBaseDlg::GetVisibleRowCount() const
{
    if (m_mode == 1)
        return 21;
    if (m_height < 596)
        return 13;
    return m_height <= 740 ? 14 : 20;
}

CGameData* CEditBaseDlg::GetCurrentRecord() const
{
    return m_position >= 0 && m_position < GetRecordCount() ? m_records[static_cast<size_t>(m_position)] : nullptr;
}

CString CEditBaseDlg::GetNameRowText(int i) const
{
    if (i < 0 || i >= m_nameRows)
        return {};
    CGameData* record = m_records[static_cast<size_t>(m_scroll + i)];
    CString name, text;
    if (IsGameObjectValid(record))
        record->GetParamText(m_nameParam, name);
    text.Format("%-8s", static_cast<LPCSTR>(name));
    return text;
}

const CString& CEditBaseDlg::GetRowValueText(int row) const
{
    static const CString kEmpty;
    return row >= 0 && row < static_cast<int>(m_rowShown.size()) ? m_rowShown[static_cast<size_t>(row)] : kEmpty;
}

CVornTextBtn* CEditBaseDlg::RowButton(int id)
{
    const auto it = std::find(m_kindButtonIds.begin(), m_kindButtonIds.end(), id);
    return it == m_kindButtonIds.end() ? nullptr : m_kindButtons[static_cast<size_t>(it - m_kindButtonIds.begin())].get();
}

int CEditBaseDlg::MakeRowControls(const EditRowDesc* rows, int count, DialogControl* out)
{
    for (int i = 0; i < count; ++i)
        out[i] = MakeGameControl(kKindTextButton + 1, rows[i].flags | kCtlPushButton, static_cast<DWORD>(kFirstRow + i),
            rows[i].x, rows[i].y, rows[i].labelWidth, kRowHeight);
    return count;
}

// Opening ------------------------------------------------------------------------------------------

int CEditBaseDlg::CreateControls()
{
    CVornDlg::CreateControls();
    BuildEditLayout();
    const int range = std::max(0, GetRecordCount() - GetVisibleRowCount());
    m_scroll = std::min(m_position, range);
    m_scrollBar.SetMinimum(0);
    m_scrollBar.SetMaximum(range);
    m_scrollBar.SetPage(GetVisibleRowCount());
    m_scrollBar.SetPosition(m_scroll);
    if (GetRecordCount() <= GetVisibleRowCount())
        HideControl(kScrollBarId);
    EnableControl(kRestoreId, FALSE);
    FillNames();
    LoadRecord();
    SetCurrentControl(kCloseId);
    return 1;
}

void CEditBaseDlg::BuildEditLayout()
{
    AddVisualObject(&m_explanation, 0, 736, kExplanationDepth, 0);
    m_explanation.SetText(m_explanationText);
    m_nameText.SetText("", 12 * 16 + 4, 24, 7, 0, kAlignTextCentre);
    AddVisualObject(&m_nameText, 110, 50, kTextDepth, 0);
    m_secondText.SetText("", 12 * 10 + 4, 24, 7, 0, kAlignTextCentre);
    AddVisualObject(&m_secondText, 340, 50, kTextDepth, 0);
}

CDIB* CEditBaseDlg::GetControlPicture(int id)
{
    switch (id) {
    case kCloseId:
        return &m_closeButton;
    case kRestoreId:
        return &m_restoreButton;
    case kCloseBoxId:
        return &m_closeBox;
    case kHelpId:
        return &m_helpButton;
    case kScrollBarId:
        return &m_scrollBar;
    default:
        if (id >= kFirstName && id < kFirstName + m_nameRows)
            return &m_names[id - kFirstName];
        if (CDIB* own = GetKindControlPicture(id))
            return own;
        return RowButton(id);
    }
}

BOOL CEditBaseDlg::PrepareControl(CDIB* drawable, DialogControl* entry)
{
    if (!entry)
        return CVornDlg::PrepareControl(drawable, entry);
    switch (GetControlKind(*entry)) {
    case kKindNameRow:
        if (auto* button = DynamicDowncast<CVornTextBtn>(drawable))
            button->SetTextSized("", kNameWidth, kNameHeight, kNameColour, kFont, 0);
        return TRUE;
    case kKindEditButton:
        if (auto* button = DynamicDowncast<CListDlgButton>(drawable))
            button->SetButton(entry->caption, -1, 0);
        return TRUE;
    default:
        return CVornDlg::PrepareControl(drawable, entry);
    }
}

// Rows ---------------------------------------------------------------------------------------------

void CEditBaseDlg::AddParamRows(const EditRowDesc* rows, int count)
{
    m_rows = rows;
    m_rowCount = count;
    m_rowValues.resize(static_cast<size_t>(count));
    m_rowShown.assign(static_cast<size_t>(count), CString());
    CGameData* record = GetCurrentRecord();
    for (int i = 0; i < count; ++i) {
        const EditRowDesc& row = rows[i];
        CString label;
        if (IsProficiencyParam(row.paramId))
            label = "熟練";
        else if (row.paramId >= 0 && IsGameObjectValid(record))
            record->GetParamLabel(row.paramId, label);
        if (CVornTextBtn* button = RowButton(kFirstRow + i))
            button->SetTextSized(label, row.labelWidth, kRowHeight, -1, kFont, 0);
        if (row.valueWidth <= 0)
            continue;
        auto value = std::make_unique<CVornText>();
        value->SetText("", row.valueWidth, 24, 7, kFont, row.alignment == 2 ? kAlignTextCentre : kAlignTextRight);
        const int x = m_mode ? row.x + row.labelWidth / 4 + row.gap : row.x + row.labelWidth + row.gap;
        AddVisualObject(value.get(), GetFrameOrigin().left + x, GetFrameOrigin().top + row.y + (m_mode ? 2 : 0),
            kTextDepth, 0);
        m_rowValues[static_cast<size_t>(i)] = std::move(value);
    }
}

void CEditBaseDlg::SetParamValueText(int row, LPCSTR text, int alignment)
{
    if (row < 0 || row >= m_rowCount)
        return;
    m_rowShown[static_cast<size_t>(row)] = text ? text : "";
    if (CVornText* value = m_rowValues[static_cast<size_t>(row)].get()) {
        const int own = m_rows[row].alignment == 2 ? kAlignTextCentre : kAlignTextRight;
        value->ChangeText(text, alignment == 2 ? own : alignment);
    }
}

void CEditBaseDlg::RefreshParamValues()
{
    CGameData* record = GetCurrentRecord();
    if (!IsGameObjectValid(record))
        return;
    for (int i = 0; i < m_rowCount; ++i)
        if (m_rows[i].paramId >= 0) {
            CString text;
            record->GetParamText(m_rows[i].paramId, text);
            SetParamValueText(i, text);
        }
}

void CEditBaseDlg::SetNameText(LPCSTR text)
{
    m_nameText.ChangeText(text, kAlignTextCentre);
}

void CEditBaseDlg::SetSecondText(LPCSTR text)
{
    m_secondText.ChangeText(text, kAlignTextCentre);
}

void CEditBaseDlg::SetRestoreHelpIds(int enabled, int disabled)
{
    m_restoreEnabledHelp = enabled;
    m_restoreDisabledHelp = disabled;
    m_restoreHelp = enabled;
}

void CEditBaseDlg::EnableRestore(BOOL enable)
{
    EnableControl(kRestoreId, enable);
    m_restoreHelp = enable ? m_restoreEnabledHelp : m_restoreDisabledHelp;
}

bool CEditBaseDlg::AskNumber(const EditPadRequest& request, int& value) const
{
    return g_pad && g_pad(request, value);
}

// Names --------------------------------------------------------------------------------------------

void CEditBaseDlg::FillNames()
{
    for (int i = 0; i < m_nameRows; ++i)
        m_names[i].SetTextSized(GetNameRowText(i), kNameWidth, kNameHeight, kNameColour, kFont, 0);
}

void CEditBaseDlg::OnScrollChanged()
{
    const int position = std::clamp(m_scrollBar.GetPosition(), 0, std::max(0, GetRecordCount() - m_nameRows));
    if (position == m_scroll)
        return;
    m_scroll = position;
    LockUpdate();
    FillNames();
    InvalidateAll();
    UnlockUpdate();
}

void CEditBaseDlg::ShowPosition(int i)
{
    if (i < 0 || i >= GetRecordCount())
        return;
    m_position = i;
    LockUpdate();
    LoadRecord();
    InvalidateAll();
    UnlockUpdate();
}

// Commands and hover -------------------------------------------------------------------------------

BOOL CEditBaseDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id >= kFirstName && id < kFirstName + kMaxNames) {
        if (id - kFirstName < m_nameRows)
            ShowPosition(m_scroll + id - kFirstName);
        return TRUE;
    }
    switch (id) {
    case kCloseId:
    case kCloseBoxId:
        OnCancel();
        return TRUE;
    case kHelpId:
        ShowHelp();
        return TRUE;
    case kScrollBarId:
        return TRUE;
    default:
        if (id == kRestoreId || RowButton(id)) {
            OnEditCommand(id);
            return TRUE;
        }
        return CVornDlg::OnCommand(wParam, lParam);
    }
}

int CEditBaseDlg::GetControlHelpId(int id)
{
    if (id == kCloseId)
        return kCloseHelp;
    if (id == kRestoreId)
        return m_restoreHelp;
    return GetFieldHelpId(id);
}

void CEditBaseDlg::ShowHoverHelp(int id)
{
    const int help = id >= 0 && IsControlEnabled(id) ? GetControlHelpId(id) : -1;
    m_explanationText = help == -1 ? CString() : CString(GetMessageText(static_cast<DWORD>(help)));
    LockUpdate();
    m_explanation.ShowHint(m_explanationText, TRUE);
    UnlockUpdate();
}

void CEditBaseDlg::HoverAt(int x, int y)
{
    CVisualObject* object = m_objectList.HitTest(x, y, nullptr);
    if (m_hoverKnown && object == m_hovered)
        return;
    m_hoverKnown = true;
    m_hovered = object;
    const DialogControl* entry = ControlEntryOf(object);
    ShowHoverHelp(entry ? static_cast<int>(entry->id) : -1);
}

BOOL CEditBaseDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_MOUSEMOVE)
        return CVornDlg::OnWndMsg(message, wParam, lParam, result);
    const auto alive = m_alive;
    const BOOL handled = CVornDlg::OnWndMsg(message, wParam, lParam, result);
    if (*alive && m_hWnd && !(wParam & MK_LBUTTON))
        HoverAt(GET_X_LPARAM(lParam) + m_rcView.left, GET_Y_LPARAM(lParam) + m_rcView.top);
    return handled;
}

void CEditBaseDlg::OnDestroy()
{
    CVornDlg::OnDestroy();
    m_hovered = nullptr;
    m_hoverKnown = false;
}
