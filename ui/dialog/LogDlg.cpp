/*
 * Shows the progress log as a scrolling list at one of two levels of detail. The level lives in
 * the game settings and not in the dialog: SwitchDetail writes it there, and Load reads it back to
 * collect the records and hand their texts and colours to the list base class. Load therefore has
 * to run before ShowRows, both at creation and after a switch.
 */
#include "ui/dialog/LogDlg.h"

#include "ui/dialog/DialogPanel.h"
#include "ui/message/MessageText.h"
#include "world/store/GameConfig.h"

IMPLEMENT_DYNAMIC(CLogDlg, CReportListDlg)

namespace {

constexpr DWORD kButton = kCtlPushButton;
constexpr DWORD kRadio = kCtlPushButton | kCtlGroupRadio;
constexpr int kPanelWidth = 626;
constexpr int kListFrameWidth = 597;
constexpr int kSummaryLevel = 1;
constexpr int kDetailLevel = 2;

// Template 570's own controls; the captions are the shared texts. The two
// levels are one radio group: nothing else stands between them.
const DialogControl kControls[] = {
    MakeGameControl(kKindTextButton + 1, kButton, CLogDlg::kClose, 875, 687, 108, 44),
    MakeGameControl(kKindTextButton + 1, kRadio, CLogDlg::kSummary, 892, 589, 112, 32),
    MakeGameControl(kKindTextButton + 1, kRadio, CLogDlg::kDetail, 892, 633, 112, 32),
};

} // namespace

CLogDlg::CLogDlg()
    : CReportListDlg(
        kTemplateId, kControls, static_cast<int>(std::size(kControls)), {kHelp, kCloseBox, kRowX, kScrollBarX})
{
}

CLogDlg::~CLogDlg()
{
    if (m_hWnd)
        DestroyWindow();
    // The list holds buttons and plates that are members of this object, so it is emptied before
    // they are destroyed.
    m_objectList.RemoveAll(TRUE);
}

CDIB* CLogDlg::GetControlPicture(int id)
{
    switch (id) {
    case kSummary:
    case kDetail:
    case kClose:
        // The ids run on in the order of the arrays: 1000 to 1002 give buttons 0 to 2, and 1003
        // and 1004 give system buttons 0 and 1. Renumbering the ids would break both indexes.
        return &m_buttons[id - kSummary];
    case kHelp:
    case kCloseBox:
        return &m_sysButtons[id - kHelp];
    default:
        return CReportListDlg::GetControlPicture(id);
    }
}

int CLogDlg::CreateControls()
{
    // Calls CVornDlg directly, not the immediate base class; the list parts are added by
    // AddReportParts below, once the lines are loaded.
    CVornDlg::CreateControls();
    Load();
    AddReportParts("進行記錄", kPanelWidth, kListFrameWidth, kSwatchX);
    const POINT plates[2] = {{888, 585}, {888, 629}};
    for (int i = 0; i < 2; ++i) {
        m_buttonPlates[i].SetPicture(309);
        m_buttonPlates[i].m_blendMode = BLEND_PALETTE_ALPHA;
        AddVisualObject(&m_buttonPlates[i], plates[i].x, plates[i].y, 0, 0);
    }
    SetupPlateButton(m_buttons[0], 303);
    SetupPlateButton(m_buttons[1], 303);
    SetupPlateButton(m_buttons[2], 308);
    ShowRows();
    // Uses the same rule as Load, where a setting other than 1 means detail, so the checked button
    // agrees with the list.
    CheckControl(GetGameConfig().GetGameReportDlg() == kSummaryLevel ? kSummary : kDetail);
    return 1;
}

void CLogDlg::Load()
{
    const int level = GetGameConfig().GetGameReportDlg() == kSummaryLevel ? kSummaryLevel : kDetailLevel;
    m_records.clear();
    // Without a log the records stay empty and the list gets 0 lines.
    if (const MessageLog* log = GetMessageLog())
        log->Collect(m_records, level);
    m_texts.clear();
    m_colours.clear();
    for (const MessageLogRecord* record : m_records) {
        m_texts.push_back(record->text);
        m_colours.push_back(record->colour);
    }
    // Handed over only when both arrays are full, because push_back can move their storage. Entry
    // i of each belongs to record i. The records are pointers into the log, not copies.
    SetLines(static_cast<int>(m_records.size()), m_texts.data(), m_colours.data());
}

void CLogDlg::SwitchDetail(int level)
{
    LockUpdate();
    // The setting goes first, since Load takes the level from it. The lock covers the whole
    // change, so that the rows and the scroll bar are updated together.
    GetGameConfig().SetGameReportDlg(level);
    Load();
    ShowRows();
    if (CVisualObject* bar = GetControlObject(kScrollBar))
        bar->Invalidate();
    UnlockUpdate();
}

CString CLogDlg::GetExplanationText(int control)
{
    const int message = control == kSummary ? kSummaryExplanation
        : control == kDetail                ? kDetailExplanation
        : control == kClose                 ? kCloseExplanation
                                            : kExplanationMessage;
    return CString(GetMessageText(static_cast<DWORD>(message)));
}

BOOL CLogDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)))) {
    case kSummary:
        SwitchDetail(kSummaryLevel);
        return TRUE;
    case kDetail:
        SwitchDetail(kDetailLevel);
        return TRUE;
    case kClose:
        OnCancel();
        return TRUE;
    default:
        return CReportListDlg::OnCommand(wParam, lParam);
    }
}
