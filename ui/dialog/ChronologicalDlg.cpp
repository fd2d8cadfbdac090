#include "ui/dialog/ChronologicalDlg.h"

#include <algorithm>

#include "framework/draw/MemDIB.h"
#include "platform/win32/FileSystem.h"
#include "ui/dialog/ChronicleText.h"
#include "ui/dialog/DialogPanel.h"
#include "ui/dialog/MessageDlg.h"
#include "ui/dialog/StaticTexts.h"
#include "ui/dialog/YesNoEditDlg.h"
#include "ui/message/BoundedText.h"
#include "ui/message/MessageText.h"
#include "world/records/PersonData.h"
#include "world/records/RuleDialogs.h"
#include "world/store/FileNames.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CChronologicalDlg, CVornDlg)

namespace {

constexpr DWORD kButton = kCtlPushButton;
constexpr RECT kFrame {0, 0, 1024, 768};
constexpr LONG kBackgroundDepth = 0;
constexpr LONG kTitleDepth = 4;
constexpr LONG kExplanationDepth = 4;
constexpr POINT kListFrameAt {92, 116};
constexpr POINT kTitlePlateAt {56, 35};
constexpr POINT kTitleTextAt {112, 52};
constexpr POINT kExplanationAt {0, 736};
constexpr PictureId kTitleParts[3] = {84, 85, 86};
constexpr int kTitleCharWidth = 12;
constexpr int kTitleExtra = 116;
constexpr int kTitlePlateHeight = 48;
constexpr int kTitleTextHeight = 24;
constexpr int kTitleColour = 7;
constexpr int kListFrameWidth = 773;
// The columns of a line's date: year, month, third of the month.
constexpr const char* kThirds[3] = {"上旬", "中旬", "下旬"};

DialogTemplate g_head {CChronologicalDlg::kTemplateId, "", WS_POPUP, 0, 0, 0, nullptr, kFrame};

int MakeControls(DialogControl* out)
{
    int n = 0;
    out[n++] = MakeGameControl(kKindTextButton + 1, kButton, CChronologicalDlg::kClose, 875, 687, 108, 44);
    out[n++] = MakeGameControl(kKindTextButton + 1, kButton, CChronologicalDlg::kExport, 892, 633, 112, 32);
    out[n++] = MakeSystemButtonControl(0, CChronologicalDlg::kHelp, 934, 33, 306);
    out[n++] = MakeSystemButtonControl(0, CChronologicalDlg::kCloseBox, 964, 56, 305);
    n += MakeReportRowControls(out + n, CChronologicalDlg::kRowX);
    out[n++] = MakeGameControl(kKindScrollBar, 0, CChronologicalDlg::kScrollBar, 845, 116, 16, 552);
    return n;
}

// The game's message box: one button ("關閉") or "是" and "否".
constexpr int kBoxOk = 0;
constexpr int kBoxYesNo = 2;
int RunMessageBox(LPCSTR text, int type)
{
    static const LPCSTR kOkButtons[CMessageDlg::kButtonSlots] = {kTextClose, nullptr, nullptr};
    static const LPCSTR kYesNoButtons[CMessageDlg::kButtonSlots] = {kTextYes, kTextNo, nullptr};
    CMessageDlg box(text, type, type == kBoxYesNo ? kYesNoButtons : kOkButtons);
    return box.DoModal();
}

int ThirdOfMonth(int day)
{
    return day <= 10 ? 0 : day <= 20 ? 1 : 2;
}

} // namespace

CChronologicalDlg::CChronologicalDlg(CPersonData* ruler)
    : CVornDlg(&g_head)
    , m_ruler(ruler)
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

CChronologicalDlg::~CChronologicalDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
    m_hiddenWindows.ShowAll();
}

CDIB* CChronologicalDlg::GetControlPicture(int id)
{
    if (CVornText* label = m_rows.GetLabel(id - CReportRows::kFirstRowControl))
        return label;
    switch (id) {
    case kExport:
        return &m_buttons[0];
    case kClose:
        return &m_buttons[1];
    case kHelp:
        return &m_sysButtons[0];
    case kCloseBox:
        return &m_sysButtons[1];
    case kScrollBar:
        return &m_scrollBar;
    default:
        return nullptr;
    }
}

int CChronologicalDlg::CreateControls()
{
    // The title first: the force's name, or the ruler's own.
    const int slot = GetChronicleLog().FindSlot(m_ruler);
    FormatForceName(m_forceName, m_ruler, GetChronicleLog().GetStateTitle(slot), FALSE);
    if (m_forceName.IsEmpty() && IsGameObjectValid(m_ruler))
        m_forceName = m_ruler->GetFullName();
    m_title.Format("%s%s%s", static_cast<LPCSTR>(m_forceName), "軍", "年表");

    CVornDlg::CreateControls();
    BuildLines();

    AddVisualObject(&m_background, 0, 0, kBackgroundDepth, 0);
    m_leftPicture.SetPicture(51);
    m_leftPicture.m_blendMode = BLEND_PALETTE_ALPHA;
    AddVisualObject(&m_leftPicture, 0, 0, kBackgroundDepth, 0);
    m_rightPicture.SetPicture(52);
    m_rightPicture.m_blendMode = BLEND_PALETTE_ALPHA;
    AddVisualObject(&m_rightPicture, 960, 154, kBackgroundDepth, 0);
    m_basePlate.CreateStyled(802, 586, 0);
    AddVisualObject(&m_basePlate, 76, 100, kBackgroundDepth, 0);
    m_listFrame = BuildReportListFrame(kListFrameWidth);
    if (m_listFrame)
        AddVisualObject(m_listFrame.get(), kListFrameAt.x, kListFrameAt.y, kBackgroundDepth, 0);
    m_exportPlate.SetPicture(309);
    m_exportPlate.m_blendMode = BLEND_PALETTE_ALPHA;
    AddVisualObject(&m_exportPlate, 888, 629, kBackgroundDepth, 0);

    const int titleWidth = kTitleCharWidth * m_title.GetLength();
    m_titlePlate.Create(
        "", titleWidth + kTitleExtra, kTitlePlateHeight, 0, kTitleParts[0], kTitleParts[1], kTitleParts[2]);
    m_titlePlate.SetPlateBlend(BLEND_PALETTE_ALPHA);
    AddVisualObject(&m_titlePlate, kTitlePlateAt.x, kTitlePlateAt.y, kTitleDepth, 0);
    m_titleText.SetText(m_title, titleWidth + kTitleExtra, kTitleTextHeight, kTitleColour, 0, kAlignTextLeft);
    AddVisualObject(&m_titleText, kTitleTextAt.x, kTitleTextAt.y, kTitleDepth, 0);

    AddVisualObject(&m_explanation, kExplanationAt.x, kExplanationAt.y, kExplanationDepth, 0);
    ShowExplanation(-1);

    SetupPlateButton(m_buttons[0], 304);
    SetupPlateButton(m_buttons[1], 308);
    m_rows.Create(*this, kSwatchX);
    ShowRows();
    return 1;
}

void CChronologicalDlg::BuildLines()
{
    m_count = 0;
    m_scroll = 0;
    CChronicleLog& log = GetChronicleLog();
    const int slot = log.FindSlot(m_ruler);
    const int start = log.GetNext(slot);
    int previousYear = 0, previousMonth = 0, previousThird = -1;
    for (int i = 0; i < kChronicleEntries && m_count < kMaxLines; ++i) {
        ChronicleEntry entry;
        log.GetEntry(entry, slot, (start + i) % kChronicleEntries);
        if (entry.year == 0)
            continue;
        const int third = ThirdOfMonth(entry.day);
        CString year = "     ", month = "    ", thirdText = "    ";
        if (entry.year != previousYear) {
            year.Format("%3d%s", entry.year, "年");
            month.Format("%2d%s", entry.month, "月");
        } else if (entry.month != previousMonth) {
            month.Format("%2d%s", entry.month, "月");
        }
        if (entry.year != previousYear || entry.month != previousMonth || third != previousThird)
            thirdText = kThirds[third];
        previousYear = entry.year;
        previousMonth = entry.month;
        previousThird = third;

        const CString event = BuildChronicleText(entry);
        if (event.IsEmpty())
            continue;
        CString line;
        line.Format("%s%s%s  %s", static_cast<LPCSTR>(year), static_cast<LPCSTR>(month), static_cast<LPCSTR>(thirdText),
            static_cast<LPCSTR>(event));
        Line& slotLine = m_lines[m_count];
        // A longer line is cut at a character boundary.
        CopyBoundedText(slotLine.text, sizeof slotLine.text, line);
        slotLine.colour = entry.color == 0xFF ? -1 : entry.color;
        m_texts[m_count] = slotLine.text;
        m_colours[m_count] = slotLine.colour;
        ++m_count;
    }
    const int rows = CReportRows::kRows;
    m_scrollBar.SetMinimum(0);
    m_scrollBar.SetMaximum(std::max(0, m_count - rows));
    m_scrollBar.SetPage(rows);
    m_scrollBar.SetPosition(0);
    if (m_count <= rows)
        HideControl(kScrollBar);
    else
        ShowControl(kScrollBar);
}

void CChronologicalDlg::ShowRows()
{
    LockUpdate();
    m_rows.Show(m_scroll, m_count, m_texts, m_colours);
    UnlockUpdate();
}

void CChronologicalDlg::OnScrollChanged()
{
    const int position = m_scrollBar.GetPosition();
    if (position == m_scroll)
        return;
    m_scroll = position;
    ShowRows();
}

void CChronologicalDlg::ShowExplanation(int control)
{
    if (control == m_hoverControl)
        return;
    m_hoverControl = control;
    const int message = control == kExport ? kExportExplanation
        : control == kClose                ? kCloseExplanation
                                           : kExplanationMessage;
    m_explanationText = GetMessageTextFor(m_forceName, static_cast<DWORD>(message), 1, m_ruler);
    LockUpdate();
    m_explanation.SetText(m_explanationText);
    UnlockUpdate();
}

BOOL CChronologicalDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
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

BOOL CChronologicalDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)))) {
    case kExport:
        Export();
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

// The export.

bool CChronologicalDlg::AskExportName(CString& name)
{
    CYesNoEditDlg entry("輸入年表", m_title, "請輸入檔案的名稱。");
    entry.DoModal();
    if (!entry.IsAccepted())
        return false;
    name = entry.GetText();
    return true;
}

BOOL CChronologicalDlg::Export()
{
    CString name;
    if (!AskExportName(name) || name.IsEmpty())
        return FALSE;
    return ExportToFile(name);
}

CString CChronologicalDlg::BuildExportText() const
{
    CString text = m_title;
    text += "\r\n";
    CString plain;
    for (int i = 0; i < m_count; ++i) {
        StripTextEscapes(plain, m_lines[i].text);
        text += plain;
        text += "\r\n";
    }
    return text;
}

BOOL CChronologicalDlg::ExportToFile(LPCSTR name)
{
    if (!name || !*name)
        return FALSE;
    CString fileName;
    fileName.Format("%s.txt", name);
    char folder[kPathBufferSize];
    char path[kPathBufferSize];
    CString report;
    if (!GetBaseFolder(folder, sizeof folder) || !BuildPathInFolder(folder, fileName, path, sizeof path)) {
        report.Format("無法寫入「%s」。", static_cast<LPCSTR>(fileName));
        RunMessageBox(report, kBoxOk);
        return FALSE;
    }
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
        CString question;
        question.Format("「%s」已經存在。\n要取代它嗎？", static_cast<LPCSTR>(fileName));
        if (RunMessageBox(question, kBoxYesNo) != IDYES)
            return FALSE;
    }
    const CString text = BuildExportText();
    CAtomicFileWriter writer;
    const bool written = writer.Open(MapWindowsPath(path))
        && writer.Write(static_cast<LPCSTR>(text), static_cast<size_t>(text.GetLength())) && writer.Commit();
    if (!written) {
        // The old file, if any, is still there as it was.
        report.Format("無法寫入「%s」。", static_cast<LPCSTR>(fileName));
        RunMessageBox(report, kBoxOk);
        return FALSE;
    }
    return TRUE;
}

// The chronicle in the rules' dialog interface.

namespace {

class CChronicleRuleDialog : public IRuleDialogs {
public:
    void Install()
    {
        if (&GetRuleDialogs() == this)
            return;
        m_others = &GetRuleDialogs();
        SetRuleDialogs(this);
    }
    void Withdraw()
    {
        if (&GetRuleDialogs() == this)
            SetRuleDialogs(m_others);
    }

    CPersonData* SelectPerson(CPersonList& candidates, const DisplayText& prompt) override
    {
        return m_others->SelectPerson(candidates, prompt);
    }
    CKokugouData* RunKokugouListDlg(CKokugouList& titles, DWORD message) override
    {
        return m_others->RunKokugouListDlg(titles, message);
    }
    int RunHoryoShoguuDlg(CPersonData* captive) override { return m_others->RunHoryoShoguuDlg(captive); }
    bool AskYesNo(const DisplayText& question) override { return m_others->AskYesNo(question); }
    int ShowSelectDlg(const DisplayText& text, int count) override { return m_others->ShowSelectDlg(text, count); }
    void RunChronologicalDlg(CPersonData* ruler) override
    {
        CChronologicalDlg chronicle(ruler);
        chronicle.DoModal();
    }

private:
    IRuleDialogs* m_others = nullptr;
};

CChronicleRuleDialog g_chronicleRuleDialog;

} // namespace

void InstallChronicleRuleDialog()
{
    g_chronicleRuleDialog.Install();
}

void WithdrawChronicleRuleDialog()
{
    g_chronicleRuleDialog.Withdraw();
}
