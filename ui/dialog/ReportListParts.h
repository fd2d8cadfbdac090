// What the chronicle and the progress log share: the framed list they show
// their lines in, a small colour swatch per force colour beside a line, the
// rows of the list with their swatches, and the colour of each force colour
// index.
#pragma once

#include <memory>

#include "framework/draw/Sprite.h"
#include "framework/view/Dialog.h"
#include "platform/mfc/String.h"
#include "ui/font/VornText.h"

class CVornDlg;
class CVisualObject;

constexpr int kForceColourCount = 50;
// The colour of force colour index 0..49 (0x00BBGGRR); any other index (50:
// no force) is grey.
DWORD GetForceColourValue(int colour);

// The list frame: an 8-bit picture width x 557 tiled from the pictures
// 323..331 (a top row, middle rows every 24 pixels, a bottom row; each row a
// left piece, a middle piece repeated and a right piece 12 pixels from the
// right edge), drawn with each colour's own opacity. Null for a width below
// the two end pieces.
std::unique_ptr<CSprite> BuildReportListFrame(int width);
constexpr int kReportListFrameHeight = 557;

// A 12 x 12 swatch per force colour: a frame filled with 0x80080808 around
// the colour.
class CForceColourSwatches {
public:
    static constexpr int kSize = 12;
    static constexpr DWORD kFrameColour = 0x080808u;

    CForceColourSwatches();
    CForceColourSwatches(const CForceColourSwatches&) = delete;
    CForceColourSwatches& operator=(const CForceColourSwatches&) = delete;

    // The swatch of a colour 0..49; null for any other value.
    CDIB* Get(int colour);

private:
    CDIB m_swatches[kForceColourCount];
};

// The 22 rows of a report list: a text label per row (the dialogs' controls
// 1100..1121 show these) and a swatch object beside each, shown for a line
// with a colour.
class CReportRows {
public:
    static constexpr int kRows = 22;
    static constexpr int kFirstRowControl = 1100;
    static constexpr int kRowPitch = 24;
    static constexpr int kFirstRowY = 133;
    static constexpr SIZE kRowSize {480, 16};
    static constexpr int kTextColour = 7;
    static constexpr int kTextFont = 1;
    static constexpr LONG kSwatchDepth = 4;

    CReportRows() = default;
    CReportRows(const CReportRows&) = delete;
    CReportRows& operator=(const CReportRows&) = delete;

    // The label of row 0..21; null outside.
    CVornText* GetLabel(int row) { return row >= 0 && row < kRows ? &m_labels[row] : nullptr; }
    // The swatch objects at x of the screen (hidden until a line is shown).
    void Create(CVornDlg& dialog, int swatchX);
    // Row r shows line first + r of the lines (texts, and colours: 0..49 a
    // swatch, anything else none), or nothing past the end.
    void Show(int first, int count, const char* const* texts, const int* colours);
    // The colour row r's swatch shows; -1 for none.
    int GetShownColour(int row) const { return row >= 0 && row < kRows ? m_shownColours[row] : -1; }
    // The text row r shows.
    const CString& GetShownText(int row) const;

private:
    CVornText m_labels[kRows];
    CForceColourSwatches m_swatches;
    CVisualObject* m_swatchObjects[kRows] = {};
    int m_shownColours[kRows] = {};
    CString m_shownTexts[kRows];
};

// The 22 row entries of a report dialog's template (labels at x, 133 +
// 24 r) written to out; answers their number.
int MakeReportRowControls(DialogControl* out, int x);
