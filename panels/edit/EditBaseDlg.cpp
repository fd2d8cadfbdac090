#include "panels/edit/EditBaseDlg.h"

#include <algorithm>

#include "framework/draw/VisualObject.h"
#include "ui/dialog/CalcDlg.h"
#include "ui/message/MessageText.h"
#include "world/records/GameData.h"

IMPLEMENT_DYNAMIC(CEditBaseDlg, CRecordBrowseDlg)

namespace {

constexpr LONG kExplanationDepth = 8;
constexpr LONG kTextDepth = 4;
constexpr int kNameWidth = 80;
constexpr int kFont = 1;
constexpr int kRowHeight = 28;
constexpr PictureId kCloseBoxPicture[2] = {1284, 3624};
constexpr PictureId kHelpPicture[2] = {1293, 3623};
// The kinds of the editor's own entries.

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

bool RunEditNumberPad(const EditPadRequest& request, int& value)
{
    return g_pad(request, value);
}

EditNumberPad SetEditNumberPad(EditNumberPad pad)
{
    const EditNumberPad previous = g_pad;
    g_pad = pad ? pad : RunNumberPadDialog;
    return previous;
}

CEditBaseDlg::CEditBaseDlg(int templateId, const RECT& rect, const CGameDataList* list, CGameData* first,
    int explanation, int nameParam, BOOL startup, const DialogControl* kindControls, int kindControlCount)
    : CRecordBrowseDlg(list, first, nameParam, "%-8s", kNameWidth)
    , m_mode(startup ? 1 : 0)
    , m_height(rect.bottom - rect.top)
{
    SetEntryRoom(GetVisibleRowCount());

    DialogTemplate head {static_cast<DWORD>(templateId), "", WS_POPUP, 0, 1, 0, nullptr, rect};
    SetupFromTemplate(&head);
    const int width = static_cast<int>(rect.right - rect.left);
    m_controls.push_back(MakeGameControl(kKindCloseButton, kCtlPushButton, kCloseId, width - 144, m_height - 64, 120, 48, "關閉"));
    m_controls.push_back(MakeGameControl(kKindCloseButton, kCtlPushButton, kRestoreId, width - 272, m_height - 64, 120, 48, "取消"));
    m_controls.push_back(MakeSystemButtonControl(0, kCloseBoxId, width - 56, 16, kCloseBoxPicture[m_mode]));
    m_controls.push_back(MakeSystemButtonControl(0, kHelpId, width - 100, 16, kHelpPicture[m_mode]));
    for (int i = 0; i < GetEntryCount(); ++i)
        m_controls.push_back(EntryControl(i, kKindSideEntry, m_mode ? 788 : width - 232, m_mode ? 24 * i + 120 : 24 * i + 136));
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
    ShowExplanation(GetMessageText(static_cast<DWORD>(explanation)), TRUE);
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
    CRecordBrowseDlg::CreateControls();
    BuildEditLayout();
    SetupScrollBar(GetVisibleRowCount());
    EnableControl(kRestoreId, FALSE);
    FillEntries();
    LoadRecord();
    SetCurrentControl(kCloseId);
    return 1;
}

void CEditBaseDlg::BuildEditLayout()
{
    AddExplanationLine(kExplanationDepth);
    m_nameText.SetText("", 12 * 16 + 4, 24, 7, 0, kAlignTextCentre);
    AddVisualObject(&m_nameText, 110, 50, kTextDepth, 0);
    m_secondText.SetText("", 12 * 10 + 4, 24, 7, 0, kAlignTextCentre);
    AddVisualObject(&m_secondText, 340, 50, kTextDepth, 0);
}

CDIB* CEditBaseDlg::GetOwnControlPicture(int id)
{
    if (id == kRestoreId)
        return &m_restoreButton;
    if (CDIB* own = GetKindControlPicture(id))
        return own;
    return RowButton(id);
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

void CEditBaseDlg::ShowPosition(int i)
{
    if (i < 0 || i >= GetRecordCount())
        return;
    SetShownIndex(i);
    LockUpdate();
    LoadRecord();
    InvalidateAll();
    UnlockUpdate();
}

// Commands and hover -------------------------------------------------------------------------------

BOOL CEditBaseDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id == kRestoreId || RowButton(id)) {
        OnEditCommand(id);
        return TRUE;
    }
    return CRecordBrowseDlg::OnCommand(wParam, lParam);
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
    ShowExplanation(help == -1 ? CString() : CString(GetMessageText(static_cast<DWORD>(help))), TRUE);
}

void CEditBaseDlg::OnHoverObject(CVisualObject* object)
{
    const DialogControl* entry = ControlEntryOf(object);
    ShowHoverHelp(entry ? static_cast<int>(entry->id) : -1);
}
