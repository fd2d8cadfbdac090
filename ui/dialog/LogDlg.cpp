#include "ui/dialog/LogDlg.h"

#include <algorithm>

#include "framework/draw/MemDIB.h"
#include "ui/dialog/DialogPanel.h"
#include "ui/message/MessageText.h"
#include "world/store/GameConfig.h"

IMPLEMENT_DYNAMIC(CLogDlg, CVornDlg)

namespace {

constexpr DWORD kButton = kCtlPushButton;
constexpr DWORD kRadio = kCtlPushButton | kCtlGroupRadio;
constexpr RECT kFrame {0, 0, 1024, 768};
constexpr LONG kBackgroundDepth = 0;
constexpr LONG kTitleDepth = 4;
constexpr LONG kExplanationDepth = 4;
constexpr POINT kListFrameAt {92, 116};
constexpr int kListFrameWidth = 597;
constexpr PictureId kTitleParts[3] = {84, 85, 86};
constexpr char kTitle[] = "進行記錄";
constexpr int kTitleWidth = 12 * (sizeof kTitle - 1) + 116;
constexpr int kTitleColour = 7;
constexpr int kSummaryLevel = 1;
constexpr int kDetailLevel = 2;

DialogTemplate g_head {CLogDlg::kTemplateId, "", WS_POPUP, 0, 0, 0, nullptr, kFrame};

int MakeControls(DialogControl* out)
{
    int n = 0;
    out[n++] = MakeGameControl(kKindTextButton + 1, kButton, CLogDlg::kClose, 875, 687, 108, 44);
    // The two levels are one radio group: nothing else between them.
    out[n++] = MakeGameControl(kKindTextButton + 1, kRadio, CLogDlg::kSummary, 892, 589, 112, 32);
    out[n++] = MakeGameControl(kKindTextButton + 1, kRadio, CLogDlg::kDetail, 892, 633, 112, 32);
    out[n++] = MakeSystemButtonControl(0, CLogDlg::kHelp, 934, 33, 306);
    out[n++] = MakeSystemButtonControl(0, CLogDlg::kCloseBox, 964, 56, 305);
    n += MakeReportRowControls(out + n, CLogDlg::kRowX);
    out[n++] = MakeGameControl(kKindScrollBar, 0, CLogDlg::kScrollBar, 669, 116, 16, 552);
    return n;
}

} // namespace

CLogDlg::CLogDlg()
    : CVornDlg(&g_head)
{
    DialogControl controls[kMaxControls];
    const int count = MakeControls(controls);
    UseOwnControls(m_head, controls, static_cast<size_t>(count), m_controls);
    auto* snapshot = new CMemDIB;
    if (SnapshotScreen(snapshot)) {
        snapshot->AddRef();
        m_background.SetMemDIB(snapshot);
    } else {
        delete snapshot;
    }
    m_hiddenWindows.HideAll();
}

CLogDlg::~CLogDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
    m_hiddenWindows.ShowAll();
}

CDIB* CLogDlg::GetControlPicture(int id)
{
    if (CVornText* label = m_rows.GetLabel(id - CReportRows::kFirstRowControl))
        return label;
    switch (id) {
    case kSummary:
    case kDetail:
    case kClose:
        return &m_buttons[id - kSummary];
    case kHelp:
    case kCloseBox:
        return &m_sysButtons[id - kHelp];
    case kScrollBar:
        return &m_scrollBar;
    default:
        return nullptr;
    }
}

int CLogDlg::CreateControls()
{
    CVornDlg::CreateControls();
    Load();
    AddVisualObject(&m_background, 0, 0, kBackgroundDepth, 0);
    m_leftPicture.SetPicture(51);
    m_leftPicture.m_blendMode = BLEND_PALETTE_ALPHA;
    AddVisualObject(&m_leftPicture, 0, 0, kBackgroundDepth, 0);
    m_rightPicture.SetPicture(52);
    m_rightPicture.m_blendMode = BLEND_PALETTE_ALPHA;
    AddVisualObject(&m_rightPicture, 960, 154, kBackgroundDepth, 0);
    m_panel.CreateStyled(626, 586, 0);
    AddVisualObject(&m_panel, 76, 100, kBackgroundDepth, 0);
    m_listFrame = BuildReportListFrame(kListFrameWidth);
    if (m_listFrame)
        AddVisualObject(m_listFrame.get(), kListFrameAt.x, kListFrameAt.y, kBackgroundDepth, 0);
    const POINT plates[2] = {{888, 585}, {888, 629}};
    for (int i = 0; i < 2; ++i) {
        m_buttonPlates[i].SetPicture(309);
        m_buttonPlates[i].m_blendMode = BLEND_PALETTE_ALPHA;
        AddVisualObject(&m_buttonPlates[i], plates[i].x, plates[i].y, kBackgroundDepth, 0);
    }
    m_titlePlate.Create("", kTitleWidth, 48, 0, kTitleParts[0], kTitleParts[1], kTitleParts[2]);
    m_titlePlate.SetPlateBlend(BLEND_PALETTE_ALPHA);
    AddVisualObject(&m_titlePlate, 56, 35, kTitleDepth, 0);
    m_titleText.SetText(kTitle, kTitleWidth, 24, kTitleColour, 0, kAlignTextLeft);
    AddVisualObject(&m_titleText, 112, 52, kTitleDepth, 0);
    AddVisualObject(&m_explanation, 0, 736, kExplanationDepth, 0);
    ShowExplanation(-1);
    SetupPlateButton(m_buttons[0], 303);
    SetupPlateButton(m_buttons[1], 303);
    SetupPlateButton(m_buttons[2], 308);
    m_rows.Create(*this, kSwatchX);
    ShowRows();
    CheckControl(GetGameConfig().GetGameReportDlg() == kSummaryLevel ? kSummary : kDetail);
    return 1;
}

void CLogDlg::Load()
{
    m_scroll = 0;
    const int level = GetGameConfig().GetGameReportDlg() == kSummaryLevel ? kSummaryLevel : kDetailLevel;
    m_records.clear();
    if (const MessageLog* log = GetMessageLog())
        log->Collect(m_records, level);
    m_texts.clear();
    m_colours.clear();
    for (const MessageLogRecord* record : m_records) {
        m_texts.push_back(record->text);
        m_colours.push_back(record->colour);
    }
    const int count = GetLineCount();
    m_scrollBar.SetMinimum(0);
    m_scrollBar.SetMaximum(std::max(0, count - CReportRows::kRows));
    m_scrollBar.SetPage(CReportRows::kRows);
    m_scrollBar.SetPosition(0);
    if (count <= CReportRows::kRows)
        HideControl(kScrollBar);
    else
        ShowControl(kScrollBar);
}

void CLogDlg::ShowRows()
{
    LockUpdate();
    m_rows.Show(m_scroll, GetLineCount(), m_texts.data(), m_colours.data());
    UnlockUpdate();
}

void CLogDlg::OnScrollChanged()
{
    const int position = m_scrollBar.GetPosition();
    if (position == m_scroll)
        return;
    m_scroll = position;
    LockUpdate();
    AddDirtyRect(kScrollBarArea);
    ShowRows();
    UnlockUpdate();
}

void CLogDlg::SwitchDetail(int level)
{
    LockUpdate();
    GetGameConfig().SetGameReportDlg(level);
    Load();
    ShowRows();
    if (CVisualObject* bar = GetControlObject(kScrollBar))
        bar->Invalidate();
    UnlockUpdate();
}

void CLogDlg::ShowExplanation(int control)
{
    if (control == m_hoverControl)
        return;
    m_hoverControl = control;
    const int message = control == kSummary ? kSummaryExplanation
        : control == kDetail                ? kDetailExplanation
        : control == kClose                 ? kCloseExplanation
                                            : kExplanationMessage;
    m_explanationText = GetMessageText(static_cast<DWORD>(message));
    LockUpdate();
    m_explanation.SetText(m_explanationText);
    UnlockUpdate();
}

BOOL CLogDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_MOUSEMOVE)
        return CVornDlg::OnWndMsg(message, wParam, lParam, result);
    const auto alive = m_alive;
    const BOOL handled = CVornDlg::OnWndMsg(message, wParam, lParam, result);
    if (*alive && m_hWnd) {
        const int x = GET_X_LPARAM(lParam) + m_rcView.left, y = GET_Y_LPARAM(lParam) + m_rcView.top;
        const DialogControl* entry = ControlEntryOf(m_objectList.HitTest(x, y, nullptr));
        ShowExplanation(entry ? static_cast<int>(entry->id) : -1);
    }
    return handled;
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
    case kCloseBox:
        OnCancel();
        return TRUE;
    case kHelp:
        ShowHelp();
        return TRUE;
    case kScrollBar:
        return TRUE;
    default:
        return CVornDlg::OnCommand(wParam, lParam);
    }
}
