/*
 * Runs a full-screen list of text lines over a snapshot of the screen. The constructor joins the
 * derived dialog's controls with the shared ones and hides the other windows; AddReportParts then
 * places the pictures, title, explanation and swatches. SetLines stores pointers to the lines and
 * sets the scroll range, and ShowRows copies the visible stretch into the labels and swatches. A
 * scroll change moves m_scroll and shows the rows again, and mouse movement updates the
 * explanation. Drawn objects refer to members of the dialog, so the destructor clears them while
 * those members still exist.
 */
#include "ui/dialog/ReportListDlg.h"

#include <algorithm>
#include <cstring>

#include "framework/draw/MemDIB.h"
#include "ui/dialog/DialogPanel.h"
#include "ui/dialog/MapObjectMenu.h"
#include "ui/dialog/PartsBitmapBuilder.h"

IMPLEMENT_DYNAMIC(CReportListDlg, CVornDlg)

namespace {

// The list frame's pieces: the top row, the middle rows and the bottom row,
// each left, middle, right.
constexpr PictureId kFrameTop[3] = {323, 324, 325};
constexpr PictureId kFrameMiddle[3] = {326, 327, 328};
constexpr PictureId kFrameBottom[3] = {329, 330, 331};
constexpr int kFrameMiddleX = 9;
constexpr int kFrameRightInset = 12;
constexpr int kFrameFirstMiddleY = 25;
constexpr int kFrameRowPitch = 24;
constexpr int kFrameBottomY = 529;

// The middle piece is tiled from x = 9 up to the right piece: in a frame 500 wide, rightX is 488
// and the tiling is 479 pixels long.
void FrameRow(CPartsBitmapBuilder& frame, const PictureId (&pieces)[3], int y, int rightX)
{
    frame.Part(pieces[0], 0, y);
    frame.Tile(pieces[1], kFrameMiddleX, y, rightX - kFrameMiddleX, true);
    frame.Part(pieces[2], rightX, y);
}

} // namespace

std::unique_ptr<CSprite> BuildReportListFrame(int width)
{
    const int rightX = width - kFrameRightInset;
    // Widths up to 21 end here; 22 gives rightX = 10 and a middle one pixel long.
    if (rightX <= kFrameMiddleX)
        return nullptr;
    CPartsBitmapBuilder frame(width, kReportListFrameHeight);
    FrameRow(frame, kFrameTop, 0, rightX);
    // The middle rows run from y = 25 to 505, 21 of them, and the next step lands exactly on the
    // bottom row at 529. The pitch and the two positions have to change together to keep that
    // join.
    for (int y = kFrameFirstMiddleY; y < kFrameBottomY; y += kFrameRowPitch)
        FrameRow(frame, kFrameMiddle, y, rightX);
    FrameRow(frame, kFrameBottom, kFrameBottomY, rightX);
    return frame.Finish(BLEND_PALETTE_ALPHA);
}

CForceColourSwatches::CForceColourSwatches()
{
    for (int i = 0; i < kColours; ++i)
        m_swatches[i] = NewForceColourSwatch(i);
}

// The swatches belong to this object, while the rows' visual objects merely point to them, so
// those objects must be gone or unused by the time this runs.
CForceColourSwatches::~CForceColourSwatches()
{
    for (CDIB* swatch : m_swatches)
        delete swatch;
}

CDIB* CForceColourSwatches::Get(int colour)
{
    return colour >= 0 && colour < kColours ? m_swatches[colour] : nullptr;
}

int MakeReportRowControls(DialogControl* out, int x)
{
    // The caller must provide room for 22 entries. Row 21, for example, becomes control 1121 at y
    // = 133 + 24 * 21 = 637.
    for (int row = 0; row < CReportRows::kRows; ++row)
        out[row] = MakeGameControl(kKindText + CReportRows::kTextFont, 0,
            static_cast<DWORD>(CReportRows::kFirstRowControl + row), x,
            CReportRows::kFirstRowY + CReportRows::kRowPitch * row, CReportRows::kRowSize.cx, CReportRows::kRowSize.cy);
    return CReportRows::kRows;
}

void CReportRows::Create(CVornDlg& dialog, int swatchX)
{
    for (int row = 0; row < kRows; ++row) {
        // A hidden object carries the complement of its depth: ~4 is -5, and a second complement
        // gives 4 again. Swatch 0 merely fills the place until Show picks the real one.
        m_swatchObjects[row]
            = dialog.AddVisualObject(m_swatches.Get(0), swatchX, kFirstRowY + kRowPitch * row, ~kSwatchDepth, 0);
        m_shownColours[row] = -1;
    }
}

void CReportRows::Show(int first, int count, const char* const* texts, const int* colours)
{
    for (int row = 0; row < kRows; ++row) {
        const int line = first + row;
        const bool shown = line >= 0 && line < count;
        m_shownTexts[row] = shown && texts[line] ? texts[line] : "";
        m_labels[row].SetText(m_shownTexts[row], kRowSize.cx, kRowSize.cy, kTextColour, kTextFont, kAlignTextLeft);
        const int colour = shown ? colours[line] : -1;
        CDIB* swatch = m_swatches.Get(colour);
        m_shownColours[row] = swatch ? colour : -1;
        CVisualObject* object = m_swatchObjects[row];
        // Without an object, before Create or after ForgetObjects, the label, text and colour of
        // the row have still been updated above.
        if (!object)
            continue;
        // The sign of m_z is checked before it is complemented. Without that check, showing a
        // visible swatch a second time would hide it.
        if (swatch) {
            object->ReplaceSprite(swatch);
            if (object->m_z < 0)
                object->SetZ(~object->m_z);
        } else if (object->m_z >= 0) {
            object->SetZ(~object->m_z);
        }
        object->Invalidate();
    }
}

void CReportRows::ForgetObjects()
{
    for (CVisualObject*& object : m_swatchObjects)
        object = nullptr;
}

const CString& CReportRows::GetShownText(int row) const
{
    // The empty string is static because a reference is returned, and a local one would be gone by
    // then.
    static const CString empty;
    return row >= 0 && row < kRows ? m_shownTexts[row] : empty;
}

// The dialog.

namespace {
constexpr LONG kBackDepth = 0;
constexpr LONG kTitleDepth = 4;
constexpr LONG kExplanationDepth = 4;
constexpr POINT kPanelAt {76, 100};
constexpr int kPanelHeight = 586;
constexpr POINT kListFrameAt {92, 116};
constexpr POINT kTitlePlateAt {56, 35};
constexpr POINT kTitleTextAt {112, 52};
constexpr POINT kExplanationAt {0, 736};
constexpr POINT kRightPictureAt {960, 154};
constexpr PictureId kLeftPicture = 51;
constexpr PictureId kRightPicture = 52;
constexpr PictureId kTitleParts[3] = {84, 85, 86};
constexpr int kTitleCharWidth = 12;
constexpr int kTitleExtra = 116;
constexpr int kTitlePlateHeight = 48;
constexpr int kTitleTextHeight = 24;
constexpr int kTitleColour = 7;
} // namespace

CReportListDlg::CReportListDlg(int templateId, const DialogControl* controls, int count, const SharedControls& shared)
    : CVornDlg(nullptr)
    , m_shared(shared)
{
    DialogTemplate head {static_cast<DWORD>(templateId), "", WS_POPUP, 0, 0, 0, nullptr, RECT {0, 0, 1024, 768}};
    SetupFromTemplate(&head);
    DialogControl all[kMaxControls];
    int n = 0;
    // Keeps 25 places free for the help button, the close box, the 22 rows and the scroll bar.
    // That leaves 7 for the derived dialog's controls; further ones are dropped without notice.
    for (int i = 0; i < count && n < kMaxControls - CReportRows::kRows - 3; ++i)
        all[n++] = controls[i];
    all[n++] = MakeSystemButtonControl(0, static_cast<DWORD>(shared.helpId), 934, 33, kHelpPicture);
    all[n++] = MakeSystemButtonControl(0, static_cast<DWORD>(shared.closeBoxId), 964, 56, kCloseBoxPicture);
    n += MakeReportRowControls(all + n, shared.rowX);
    all[n++] = MakeGameControl(
        kKindScrollBar, 0, kScrollBar, shared.scrollX, kScrollBarTop, kScrollBarSize.cx, kScrollBarSize.cy);
    UseOwnControls(m_head, all, static_cast<size_t>(n), m_controls);
    // The snapshot has to come before the hiding, or the other windows would be missing from the
    // picture behind the dialog.
    SetScreenSnapshot(m_background);
    m_hiddenWindows.HideAll();
}

CReportListDlg::~CReportListDlg()
{
    // The window goes first, while m_rows and the other members that OnDestroy and the drawn
    // objects use still exist. The object list is emptied next, and the hidden windows come back
    // last.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
    m_hiddenWindows.ShowAll();
}

CDIB* CReportListDlg::GetControlPicture(int id)
{
    // Ids outside 1100 to 1121 give a row outside 0 to 21, for which GetLabel answers null, so the
    // scroll bar's id falls through to the line below.
    if (CVornText* label = m_rows.GetLabel(id - CReportRows::kFirstRowControl))
        return label;
    return id == kScrollBar ? &m_scrollBar : nullptr;
}

void CReportListDlg::AddReportParts(LPCSTR title, int panelWidth, int frameWidth, int swatchX)
{
    AddVisualObject(&m_background, 0, 0, kBackDepth, 0);
    m_leftPicture.SetPicture(kLeftPicture);
    m_leftPicture.m_blendMode = BLEND_PALETTE_ALPHA;
    AddVisualObject(&m_leftPicture, 0, 0, kBackDepth, 0);
    m_rightPicture.SetPicture(kRightPicture);
    m_rightPicture.m_blendMode = BLEND_PALETTE_ALPHA;
    AddVisualObject(&m_rightPicture, kRightPictureAt.x, kRightPictureAt.y, kBackDepth, 0);
    m_panel.CreateStyled(panelWidth, kPanelHeight, 0);
    AddVisualObject(&m_panel, kPanelAt.x, kPanelAt.y, kBackDepth, 0);
    m_listFrame = BuildReportListFrame(frameWidth);
    if (m_listFrame)
        AddVisualObject(m_listFrame.get(), kListFrameAt.x, kListFrameAt.y, kBackDepth, 0);

    // The plate grows by 12 pixels per byte of the title: 10 bytes give 120 + 116 = 236.
    const int titleWidth = kTitleCharWidth * static_cast<int>(title ? std::strlen(title) : 0) + kTitleExtra;
    // The plate carries an empty text because the title is an object of its own, placed at its own
    // offset. The blend follows Create, which makes a new sprite.
    m_titlePlate.Create("", titleWidth, kTitlePlateHeight, 0, kTitleParts[0], kTitleParts[1], kTitleParts[2]);
    m_titlePlate.SetPlateBlend(BLEND_PALETTE_ALPHA);
    AddVisualObject(&m_titlePlate, kTitlePlateAt.x, kTitlePlateAt.y, kTitleDepth, 0);
    m_titleText.SetText(title, titleWidth, kTitleTextHeight, kTitleColour, 0, kAlignTextLeft);
    AddVisualObject(&m_titleText, kTitleTextAt.x, kTitleTextAt.y, kTitleDepth, 0);

    AddVisualObject(&m_explanation, kExplanationAt.x, kExplanationAt.y, kExplanationDepth, 0);
    // m_hoverControl starts at -2, so this first -1 counts as a change and the text is set. It
    // calls the pure virtual GetExplanationText, so AddReportParts must not run from this class's
    // constructor.
    ShowExplanation(-1);
    m_rows.Create(*this, swatchX);
}

void CReportListDlg::SetLines(int count, const char* const* texts, const int* colours)
{
    m_lineCount = count;
    // Both arrays must hold count entries and outlive their use here, since ShowRows reads them
    // again at each scroll. The rows themselves are not refreshed by this method.
    m_lineTexts = texts;
    m_lineColours = colours;
    m_scroll = 0;
    const int rows = CReportRows::kRows;
    m_scrollBar.SetMinimum(0);
    m_scrollBar.SetMaximum(std::max(0, count - rows));
    m_scrollBar.SetPage(rows);
    m_scrollBar.SetPosition(0);
    if (count <= rows)
        HideControl(kScrollBar);
    else
        ShowControl(kScrollBar);
}

void CReportListDlg::ShowRows()
{
    LockUpdate();
    m_rows.Show(m_scroll, m_lineCount, m_lineTexts, m_lineColours);
    UnlockUpdate();
}

BOOL CReportListDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word of wParam holds the control's id; the high word may carry a notification code.
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id == m_shared.helpId) {
        ShowHelp();
        return TRUE;
    }
    if (id == m_shared.closeBoxId) {
        OnCancel();
        return TRUE;
    }
    if (id == kScrollBar)
        return TRUE;
    return CVornDlg::OnCommand(wParam, lParam);
}

void CReportListDlg::OnScrollChanged()
{
    const int position = m_scrollBar.GetPosition();
    if (position == m_scroll)
        return;
    m_scroll = position;
    // This lock spans both the bar's area and the rows, so the two are marked within one update;
    // ShowRows takes a further lock inside it.
    LockUpdate();
    if (CVisualObject* bar = GetControlObject(kScrollBar)) {
        RECT area {};
        bar->GetRect(&area);
        AddDirtyRect(area);
    }
    ShowRows();
    UnlockUpdate();
}

void CReportListDlg::OnDestroy()
{
    CVornDlg::OnDestroy();
    // The pointers are dropped once the base class has handled the destruction, so a later Show
    // skips the objects instead of touching dead ones.
    m_rows.ForgetObjects();
}

void CReportListDlg::ShowExplanation(int control)
{
    // Moving the pointer within one control comes here again and again; the text is fetched and
    // laid out only when the control changes.
    if (control == m_hoverControl)
        return;
    m_hoverControl = control;
    m_explanationText = GetExplanationText(control);
    LockUpdate();
    m_explanation.SetText(m_explanationText);
    UnlockUpdate();
}

BOOL CReportListDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_MOUSEMOVE)
        return CVornDlg::OnWndMsg(message, wParam, lParam, result);
    // The base handler may end the life of this dialog, so the flag is copied to a local first.
    // Afterwards it is tested ahead of m_hWnd, because reading a member of a deleted dialog would
    // be invalid.
    const auto alive = m_alive;
    const BOOL handled = CVornDlg::OnWndMsg(message, wParam, lParam, result);
    if (*alive && m_hWnd) {
        // The message gives client coordinates, and the view's origin is added for the hit test:
        // client x 10 with m_rcView.left at 5 is tested at 15. A point over no control ends as -1.
        const int x = GET_X_LPARAM(lParam) + m_rcView.left, y = GET_Y_LPARAM(lParam) + m_rcView.top;
        const DialogControl* entry = ControlEntryOf(m_objectList.HitTest(x, y, nullptr));
        ShowExplanation(entry ? static_cast<int>(entry->id) : -1);
    }
    return handled;
}
