// The main panel's log and mission lines of the execution phase.
#include <algorithm>
#include <cstring>

#include "framework/draw/VisualObject.h"
#include "map/anime/AnimeStoryData.h"
#include "map/panel/VornMainDlg.h"
#include "map/panel/VornMainDlgLayout.h"
#include "ui/dialog/MapObjectMenu.h"
#include "ui/dialog/PictureParts.h"
#include "world/records/MapGeometry.h"

using namespace mainpanel;

namespace {

// Line texts are measured as the 12-pixel font draws them: a character 6
// pixels, a tab 1 pixel.
constexpr int kCharWidth = 6;
constexpr int kLineFont = 2;
constexpr int kLineColour = 7;
constexpr DWORD kLineFill = 0x80101010u;
// The colour and outline tables run in step, one entry for each of the eight button states.
constexpr int kLogStateColours[8] = {7, 6, 6, 6, 15, 0, 15, 0};
constexpr int kLogOutlineColours[8] = {0, 5, 5, 5, 0, 7, 0, 7};
// The mission lines' colour and outline records (A, B, C, C, D, E, D, E).
constexpr int kMissionColourRecord[5] = {7, 6, 6, 15, 15};
constexpr int kMissionOutlineRecord[5] = {0, 5, 5, 0, 0};
// Indents are counted in tabs, thus in pixels, and keep the text clear of the colour swatch at the
// line's left end.
constexpr int kLogIndent = 16;
constexpr int kMissionIndent = 14;
constexpr POINT kSwatchAt {2, 2};
constexpr POINT kDaysFrameAt {166, 3};
constexpr POINT kDaysBarAt {169, 6};
constexpr int kDaysBarHeight = 3;
constexpr int kDaysColumn = 166;
constexpr int kDaysColumnWidth = 74;
constexpr char kNoDays[] = "-------";

// Counts by char, so a two-byte character measures 12 pixels; "AB" and a tab give 13.
int MeasureLine(const CString& text)
{
    int width = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        width += text[i] == '\t' ? 1 : kCharWidth;
    return width;
}

// Fills with one-pixel tabs up to the given column. Text already past it is left uncut, so what
// follows then starts further right.
void PadTo(CString& text, int width)
{
    for (int w = MeasureLine(text); w < width; ++w)
        text += '\t';
}

void AppendTabs(CString& text, int count)
{
    for (int i = 0; i < count; ++i)
        text += '\t';
}

} // namespace

// Reads the place from the log picture itself, since the log area can slide; without a picture it
// falls back to 564 + 8 = 572.
LONG CVornMainDlg::GetLogBaseY()
{
    CVisualObject* first = FirstOfGroup(kPanelGroupLogPictures);
    return (first ? first->m_y : kLogAreaAt.y) + kLogLineOffset;
}

// Shared by log and mission lines. A colour outside 0 to 255 means a line without a swatch; a
// swatch made here is handed to the button as part 0.
void CVornMainDlg::SetupLineButton(CVornTextPartsBtn& button, LPCSTR text, int width, PictureId middle,
    const int (&colours)[8], const int (&outlines)[8], int colour)
{
    button.Setup(text, width, kLogLineSize.cy, kNoPicture, middle, kNoPicture);
    button.SetTextSized(text, width, kLogLineSize.cy, kLineColour, kLineFont, kLineFill);
    button.SetStateColors(colours);
    button.SetOutlineColors(outlines);
    if (colour >= 0 && colour <= 255)
        if (CDIB* swatch = NewForceColourSwatch(colour))
            button.SetPart(0, swatch, kSwatchAt.x, kSwatchAt.y);
    button.OnChanged();
}

// The text is padded to the full 376 pixels: after the indent of 16 there is room for 60
// characters. A null text gives a blank line.
void CVornMainDlg::DrawLogLine(int line, LPCSTR text, int colour)
{
    CString shown;
    AppendTabs(shown, kLogIndent);
    shown += text ? text : "";
    PadTo(shown, kLogLineSize.cx);
    m_logTexts[static_cast<size_t>(line)] = shown;
    SetupLineButton(
        m_logLines[line], shown, kLogLineSize.cx, kLogLinePicture, kLogStateColours, kLogOutlineColours, colour);
}

void CVornMainDlg::AddLogLine(LPCSTR text, POINT square, int colour)
{
    if (!m_hWnd)
        return;
    if (!m_executionMode)
        SetExecutionMode(TRUE, FALSE);
    const int line = m_nextLogLine;
    LockUpdate();
    m_logSquares[static_cast<size_t>(line)] = square;
    DrawLogLine(line, text, colour);
    for (int i = 0; i < kLogLineCount; ++i)
        if (CVisualObject* object = GetControlObject(kFirstLogLine + i))
            object->SetPos(object->m_x, object->m_y - kLogLineStep);
    const int id = kFirstLogLine + line;
    // Placed outright rather than by steps: with the base at 572 the bottom line stands at 572 + 9
    // * 16 = 716.
    MoveControl(id, kLogLineX, GetLogBaseY() + (kLogLineCount - 1) * kLogLineStep);
    ShowControl(id);
    EnableControl(id, TRUE);
    if (CVisualObject* object = GetControlObject(id))
        object->Invalidate();
    UnlockUpdate();
    MarkOverviewPoint(square, 1);
    m_nextLogLine = (line + 1) % kLogLineCount;
}

// Hides the lines and lays them out again in index order. m_nextLogLine stays as it is, which does
// no harm: AddLogLine sets each new line at the bottom whatever its index.
void CVornMainDlg::ClearLog()
{
    if (!m_hWnd)
        return;
    LockUpdate();
    // (-1, -1) stands for a line without a map square.
    m_logSquares.fill(POINT {-1, -1});
    const LONG base = GetLogBaseY();
    for (int i = 0; i < kLogLineCount; ++i) {
        HideControl(kFirstLogLine + i);
        EnableControl(kFirstLogLine + i, FALSE);
        MoveControl(kFirstLogLine + i, kLogLineX, base + i * kLogLineStep);
    }
    UnlockUpdate();
}

// Builds the line as columns by pixel: leader from 14, action from 74, order from 104 or 110, days
// from 166. The days are drawn as picture parts over the text, or written as dashes when the
// mission cannot end within the current ten days.
void CVornMainDlg::DrawMissionLine(int line, const AnimeMissionEntry& entry)
{
    CString text;
    AppendTabs(text, kMissionIndent);
    text += entry.leader;
    PadTo(text, 74);
    text += entry.action;
    const int orderLength = static_cast<int>(std::strlen(entry.order));
    // An order of ten or more characters starts 6 pixels earlier to gain room.
    PadTo(text, orderLength >= 10 ? 104 : 110);
    text += entry.order;
    // Fills the order's column up to the days: 8 characters from 110 end at 158, and 8 tabs reach
    // 166. From ten characters on the count is negative and nothing is added.
    AppendTabs(text, 56 - kCharWidth * orderLength);
    // The low byte of the date is the day. Days left run to the next multiple of ten: day 23
    // leaves 7, day 20 leaves none.
    const int day = static_cast<int>(m_date & 0xFF);
    const int daysLeft = day % 10 != 0 ? 10 - day % 10 : 0;
    const bool late = entry.days > daysLeft;
    if (late) {
        // The dashes centred in their column.
        AppendTabs(text, 16);
        // Seven dashes take 42 of the column's 74 pixels, so they start at 166 + 16 = 182.
        const int width = kCharWidth * static_cast<int>(sizeof kNoDays - 1);
        PadTo(text, kDaysColumn + (kDaysColumnWidth - width) / 2);
        text += kNoDays;
    }
    PadTo(text, kMissionLineSize.cx);
    m_missionTexts[static_cast<size_t>(line)] = text;

    CVornTextPartsBtn& button = m_missionLines[line];
    int colours[8], outlines[8];
    // Spreads the five colour records over the eight button states: state 4 uses record 3, colour
    // 15 without an outline.
    const int record[8] = {0, 1, 2, 2, 3, 4, 3, 4};
    for (int i = 0; i < 8; ++i) {
        colours[i] = kMissionColourRecord[record[i]];
        outlines[i] = kMissionOutlineRecord[record[i]];
    }
    SetupLineButton(button, text, kMissionLineSize.cx, kMissionLinePicture, colours, outlines, entry.colour);
    // A late line carries dashes instead of the gauge, and SetupLineButton has already reported
    // its change.
    if (late)
        return;
    // The button gets the frame only if its picture loads; otherwise it is deleted here.
    auto* frame = new CSprite;
    if (frame->SetPicture(kDaysFramePicture))
        button.SetPart(1, frame, kDaysFrameAt.x, kDaysFrameAt.y);
    else
        delete frame;
    SIZE size {};
    if (GetPictureSize(kDaysBarPicture, &size)) {
        // The bar shows days out of ten: 4 days of a picture 60 wide give 24 pixels. Ten or more
        // fill it, and zero or less leave no bar.
        const int width
            = entry.days < 10 ? std::max(0, entry.days) * static_cast<int>(size.cx) / 10 : static_cast<int>(size.cx);
        if (width > 0)
            if (CMemDIB* bitmap = NewPartsBitmap(width, kDaysBarHeight)) {
                DrawPicturePart(bitmap, kDaysBarPicture, 0, 0, width, kDaysBarHeight);
                CopyPicturePalette(kDaysBarPicture, bitmap);
                auto* bar = new CSprite;
                bar->SetMemDIB(bitmap);
                button.SetPart(2, bar, kDaysBarAt.x, kDaysBarAt.y);
            }
    }
    // Reported again, because the frame and bar were added after SetupLineButton's own call.
    button.OnChanged();
}

// Fills the lines from the bottom up to the number of missions and hides those above. Entries
// beyond the last line are dropped, and an empty list clears the area, though the execution layout
// is switched on even then.
void CVornMainDlg::ShowMissions(int count, const AnimeMissionEntry* entries)
{
    if (!m_hWnd)
        return;
    if (!m_executionMode)
        SetExecutionMode(TRUE, FALSE);
    if (count <= 0 || !entries) {
        ClearMissions();
        return;
    }
    const int n = std::min(count, kMissionLineCount);
    LockUpdate();
    for (int line = 0; line < kMissionLineCount; ++line) {
        const int id = kFirstMissionLine + line;
        const int entry = line - (kMissionLineCount - n);
        if (entry < 0) {
            m_missionSquares[static_cast<size_t>(line)] = POINT {-1, -1};
            HideControl(id);
            EnableControl(id, FALSE);
            continue;
        }
        m_missionSquares[static_cast<size_t>(line)] = POINT {entries[entry].x, entries[entry].y};
        DrawMissionLine(line, entries[entry]);
        ShowControl(id);
        EnableControl(id, TRUE);
        if (CVisualObject* object = GetControlObject(id))
            object->Invalidate();
    }
    UnlockUpdate();
}

// Drops the squares along with hiding the lines, so no stale square stays behind a hidden line;
// the texts are kept until redrawn.
void CVornMainDlg::ClearMissions()
{
    if (!m_hWnd)
        return;
    LockUpdate();
    for (int line = 0; line < kMissionLineCount; ++line) {
        m_missionSquares[static_cast<size_t>(line)] = POINT {-1, -1};
        HideControl(kFirstMissionLine + line);
        EnableControl(kFirstMissionLine + line, FALSE);
    }
    UnlockUpdate();
}
