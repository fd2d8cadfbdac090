/*
 * Builds what a framed report list is made of: the frame bitmap, a swatch for each force colour,
 * and the rows that pair a text label with a swatch object. A colour index becomes an RGB value
 * through an HSV conversion, and the swatches are painted once, at construction.
 * CReportRows.Create has to place the swatch objects before Show can move them in or out of view.
 * Show then refills every row from the caller's arrays, and the getters answer from the copies it
 * keeps.
 */
#include "ui/dialog/ReportListParts.h"

#include "framework/draw/MemDIB.h"
#include "ui/dialog/PartsBitmapBuilder.h"
#include "ui/dialog/VornDlg.h"

namespace {

constexpr DWORD kNoForceColour = 0x808080u;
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

// Hue 0..359, saturation and value 0..100: 0x00BBGGRR.
DWORD HsvColour(int hue, int saturation, int value)
{
    // v is the strongest channel and low the weakest; the third lies between them, rising or
    // falling across a 60-degree sector. Hue 36, saturation 85, value 95 gives v 242, low 36 and
    // rising 159, hence red 242, green 159, blue 36.
    const int v = value * 255 / 100;
    const int low = v * (100 - saturation) / 100;
    const int sector = hue / 60, within = hue % 60;
    const int falling = v - (v - low) * within / 60;
    const int rising = low + (v - low) * within / 60;
    int r = 0, g = 0, b = 0;
    switch (sector) {
    case 0:
        r = v, g = rising, b = low;
        break;
    case 1:
        r = falling, g = v, b = low;
        break;
    case 2:
        r = low, g = v, b = rising;
        break;
    case 3:
        r = low, g = falling, b = v;
        break;
    case 4:
        r = rising, g = low, b = v;
        break;
    // Sector 5, hues 300 to 359.
    default:
        r = v, g = low, b = falling;
        break;
    }
    return static_cast<DWORD>(r) | static_cast<DWORD>(g) << 8 | static_cast<DWORD>(b) << 16;
}

void FrameRow(CPartsBitmapBuilder& frame, const PictureId (&pieces)[3], int y, int rightX)
{
    // All three pieces share one y; the middle stretch ends exactly where the right piece begins.
    frame.Part(pieces[0], 0, y);
    frame.Tile(pieces[1], kFrameMiddleX, y, rightX - kFrameMiddleX, true);
    frame.Part(pieces[2], rightX, y);
}

} // namespace

DWORD GetForceColourValue(int colour)
{
    // Index 50 would read past the five shade rows below, so it has to leave here.
    if (colour < 0 || colour >= kForceColourCount)
        return kNoForceColour;
    // Ten hues in five shades: neighbouring indexes differ in hue, every
    // tenth one in shade.
    static constexpr int kShades[5][2] = {{85, 95}, {60, 80}, {90, 60}, {40, 95}, {70, 45}};
    // Index 23 takes shade 2 (90, 60) and hue 3 * 36 = 108; the largest hue is 324.
    const int* shade = kShades[colour / 10];
    return HsvColour((colour % 10) * 36, shade[0], shade[1]);
}

std::unique_ptr<CSprite> BuildReportListFrame(int width)
{
    const int rightX = width - kFrameRightInset;
    // Widths up to 21 leave no room for a middle piece; 22 leaves one pixel.
    if (rightX <= kFrameMiddleX)
        return nullptr;
    CPartsBitmapBuilder frame(width, kReportListFrameHeight);
    FrameRow(frame, kFrameTop, 0, rightX);
    // The rows start at 25, 49 and so on to 505, whose 24 pixels end at the bottom row's 529. The
    // three position constants must keep fitting together like this.
    for (int y = kFrameFirstMiddleY; y < kFrameBottomY; y += kFrameRowPitch)
        FrameRow(frame, kFrameMiddle, y, rightX);
    FrameRow(frame, kFrameBottom, kFrameBottomY, rightX);
    return frame.Finish(BLEND_PALETTE_ALPHA);
}

CForceColourSwatches::CForceColourSwatches()
{
    for (int i = 0; i < kForceColourCount; ++i) {
        auto* bitmap = new CMemDIB;
        // No reference is held yet, so a failed bitmap is deleted directly. Its slot stays without
        // a picture, yet Get still returns that slot's address.
        if (!bitmap->Create(16, kSize, kSize, nullptr, true)) {
            delete bitmap;
            continue;
        }
        // The whole square is filled first; the inner 10 x 10 then covers all but a one-pixel
        // border.
        bitmap->Fill(kFrameColour);
        bitmap->FillRect16(1, 1, kSize - 2, kSize - 2, GetForceColourValue(i));
        bitmap->AddRef();
        m_swatches[i].SetMemDIB(bitmap);
    }
}

CDIB* CForceColourSwatches::Get(int colour)
{
    return colour >= 0 && colour < kForceColourCount ? &m_swatches[colour] : nullptr;
}

int MakeReportRowControls(DialogControl* out, int x)
{
    // The caller's array needs room for 22 entries. Row 21 gets control 1121 at y 637.
    for (int row = 0; row < CReportRows::kRows; ++row)
        out[row] = MakeGameControl(kKindText + CReportRows::kTextFont, 0,
            static_cast<DWORD>(CReportRows::kFirstRowControl + row), x,
            CReportRows::kFirstRowY + CReportRows::kRowPitch * row, CReportRows::kRowSize.cx, CReportRows::kRowSize.cy);
    return CReportRows::kRows;
}

void CReportRows::Create(CVornDlg& dialog, int swatchX)
{
    for (int row = 0; row < kRows; ++row) {
        // A negative depth marks a hidden object: ~4 is -5, and applying ~ again gives 4. Swatch 0
        // is just a placeholder until Show picks one.
        m_swatchObjects[row]
            = dialog.AddVisualObject(m_swatches.Get(0), swatchX, kFirstRowY + kRowPitch * row, ~kSwatchDepth, 0);
        m_shownColours[row] = -1;
    }
}

void CReportRows::Show(int first, int count, const char* const* texts, const int* colours)
{
    for (int row = 0; row < kRows; ++row) {
        const int line = first + row;
        // Both arrays are read for shown lines alone, so a negative first or a short list gives
        // blank rows.
        const bool shown = line >= 0 && line < count;
        m_shownTexts[row] = shown && texts[line] ? texts[line] : "";
        m_labels[row].SetText(m_shownTexts[row], kRowSize.cx, kRowSize.cy, kTextColour, kTextFont, kAlignTextLeft);
        const int colour = shown ? colours[line] : -1;
        CDIB* swatch = m_swatches.Get(colour);
        m_shownColours[row] = swatch ? colour : -1;
        CVisualObject* object = m_swatchObjects[row];
        // Without an object the row's text and colour are still recorded.
        if (!object)
            continue;
        if (swatch) {
            // The sign is tested before each flip, because a second ~ would undo the first when a
            // row keeps its state between calls.
            object->ReplaceSprite(swatch);
            if (object->m_z < 0)
                object->SetZ(~object->m_z);
        } else if (object->m_z >= 0) {
            object->SetZ(~object->m_z);
        }
        object->Invalidate();
    }
}

const CString& CReportRows::GetShownText(int row) const
{
    // A static string gives out-of-range rows something that outlives the call to refer to.
    static const CString empty;
    return row >= 0 && row < kRows ? m_shownTexts[row] : empty;
}
