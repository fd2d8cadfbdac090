/*
 * Shows a ruler's chronicle as a list of dated lines and writes the same lines to a text file.
 * CreateControls first makes the force name and the title, then BuildLines turns the log's entries
 * into stored lines for the list; the explanations and the export use these results and so need
 * CreateControls to have run. The export asks for a name, asks again before replacing a file and
 * reports a failed write in a message box. At the end, one static object offers the dialog to the
 * rules.
 */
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

IMPLEMENT_DYNAMIC(CChronologicalDlg, CReportListDlg)

namespace {

constexpr DWORD kButton = kCtlPushButton;
constexpr int kPanelWidth = 802;
constexpr int kListFrameWidth = 773;
// The columns of a line's date: year, month, third of the month.
constexpr const char* kThirds[3] = {"上旬", "中旬", "下旬"};

// Template 600's own controls; the captions are the shared texts.
const DialogControl kControls[] = {
    MakeGameControl(kKindTextButton + 1, kButton, CChronologicalDlg::kClose, 875, 687, 108, 44),
    MakeGameControl(kKindTextButton + 1, kButton, CChronologicalDlg::kExport, 892, 633, 112, 32),
};

// The game's message box: one button ("關閉") or "是" and "否".
constexpr int kBoxOk = 0;
constexpr int kBoxYesNo = 2;
// Answers what the box's DoModal returns, which ExportToFile compares with IDYES. Button slots
// that a type does not use are null.
int RunMessageBox(LPCSTR text, int type)
{
    static const LPCSTR kOkButtons[CMessageDlg::kButtonSlots] = {kTextClose, nullptr, nullptr};
    static const LPCSTR kYesNoButtons[CMessageDlg::kButtonSlots] = {kTextYes, kTextNo, nullptr};
    CMessageDlg box(text, type, type == kBoxYesNo ? kYesNoButtons : kOkButtons);
    return box.DoModal();
}

// The thirds end on days 10 and 20: day 10 gives 0, day 11 gives 1, day 21 and later give 2. The
// result therefore always fits kThirds.
int ThirdOfMonth(int day)
{
    return day <= 10 ? 0 : day <= 20 ? 1 : 2;
}

} // namespace

CChronologicalDlg::CChronologicalDlg(CPersonData* ruler)
    : CReportListDlg(
        kTemplateId, kControls, static_cast<int>(std::size(kControls)), {kHelp, kCloseBox, kRowX, kScrollBarX})
    , m_ruler(ruler)
{
}

CChronologicalDlg::~CChronologicalDlg()
{
    // Both steps run here because this class's buttons, plate and line texts still exist at this
    // point; they are gone by the time the base's destructor runs.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CChronologicalDlg::GetControlPicture(int id)
{
    // The places in m_buttons match the plates that CreateControls sets up: 0 is the export
    // button, 1 the close button.
    switch (id) {
    case kExport:
        return &m_buttons[0];
    case kClose:
        return &m_buttons[1];
    case kHelp:
        return &m_sysButtons[0];
    case kCloseBox:
        return &m_sysButtons[1];
    default:
        return CReportListDlg::GetControlPicture(id);
    }
}

int CChronologicalDlg::CreateControls()
{
    // The title first: the force's name, or the ruler's own.
    const int slot = GetChronicleLog().FindSlot(m_ruler);
    // The log's state title serves as the name index: 0 gives "魏" and so the title "魏軍年表", while
    // -1 gives the person's own name. The name is made without highlight because the title goes
    // into the exported file as it is, without StripTextEscapes.
    FormatForceName(m_forceName, m_ruler, GetChronicleLog().GetStateTitle(slot), FALSE);
    if (m_forceName.IsEmpty() && IsGameObjectValid(m_ruler))
        m_forceName = m_ruler->GetFullName();
    m_title.Format("%s%s%s", static_cast<LPCSTR>(m_forceName), "軍", "年表");

    CVornDlg::CreateControls();
    BuildLines();
    AddReportParts(m_title, kPanelWidth, kListFrameWidth, kSwatchX);
    m_exportPlate.SetPicture(309);
    m_exportPlate.m_blendMode = BLEND_PALETTE_ALPHA;
    AddVisualObject(&m_exportPlate, 888, 629, 0, 0);
    SetupPlateButton(m_buttons[0], 304);
    SetupPlateButton(m_buttons[1], 308);
    ShowRows();
    return 1;
}

void CChronologicalDlg::BuildLines()
{
    m_count = 0;
    CChronicleLog& log = GetChronicleLog();
    const int slot = log.FindSlot(m_ruler);
    // The log is read as a ring: the walk begins at the next position and wraps at
    // kChronicleEntries, so no entry is read twice. It stops early once kMaxLines lines are
    // stored.
    const int start = log.GetNext(slot);
    // Starting values that match no entry, since year 0 is passed over and a third is 0 to 2; the
    // first entry thus gets its full date.
    int previousYear = 0, previousMonth = 0, previousThird = -1;
    for (int i = 0; i < kChronicleEntries && m_count < kMaxLines; ++i) {
        ChronicleEntry entry;
        log.GetEntry(entry, slot, (start + i) % kChronicleEntries);
        if (entry.year == 0)
            continue;
        const int third = ThirdOfMonth(entry.day);
        // The blanks are as wide as the parts they stand for, counting a double-byte character as
        // two: five for "208年", four each for month and third. If day 5 and day 15 of one month
        // follow each other, the second shows just "中旬". A new year brings month and third back
        // even when they are the same.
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
        // The text is kept in the dialog's own array because m_texts holds only pointers to it.
        // The export reads the same array, so a cut line is cut in the file too.
        Line& slotLine = m_lines[m_count];
        // A longer line is cut at a character boundary.
        CopyBoundedText(slotLine.text, sizeof slotLine.text, line);
        // 0xFF in the entry becomes -1 for the list; other colours pass unchanged.
        slotLine.colour = entry.color == 0xFF ? -1 : entry.color;
        m_texts[m_count] = slotLine.text;
        m_colours[m_count] = slotLine.colour;
        ++m_count;
    }
    SetLines(m_count, m_texts, m_colours);
}

CString CChronologicalDlg::GetExplanationText(int control)
{
    const int message = control == kExport ? kExportExplanation
        : control == kClose                ? kCloseExplanation
                                           : kExplanationMessage;
    // The force name goes in as the leading text and the ruler as the message's one object. A
    // control other than the two buttons gets the dialog's general explanation.
    return CString(GetMessageTextFor(m_forceName, static_cast<DWORD>(message), 1, m_ruler));
}

BOOL CChronologicalDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)))) {
    case kExport:
        Export();
        return TRUE;
    case kClose:
        OnCancel();
        return TRUE;
    default:
        return CReportListDlg::OnCommand(wParam, lParam);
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
    // A cancelled entry and an empty name both end the export without a message.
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
        // The stored lines carry highlight escapes for the screen, which have no place in a text
        // file.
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
    // Asked before the text is built or a file opened, so an answer other than yes leaves the
    // existing file untouched.
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
        CString question;
        question.Format("「%s」已經存在。\n要取代它嗎？", static_cast<LPCSTR>(fileName));
        if (RunMessageBox(question, kBoxYesNo) != IDYES)
            return FALSE;
    }
    const CString text = BuildExportText();
    CAtomicFileWriter writer;
    // The chain stops at the first failure, so Commit is reached only after the whole text has
    // been written.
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

// Opens the chronicle on behalf of the rules. The dialog lives on the stack and is modal, so the
// call returns once it is closed.
class CChronicleRuleDialog : public CChainedRuleDialogs {
public:
    void RunChronologicalDlg(CPersonData* ruler) override
    {
        CChronologicalDlg chronicle(ruler);
        chronicle.DoModal();
    }
};

// Static, so that the object stays in existence between Install and Withdraw, which both act on
// it.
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
