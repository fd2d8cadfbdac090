// What the chronicle and the progress log share: a full-screen dialog over a
// frozen picture of the screen (every other window hidden) that lists lines
// of text 22 at a time with a scroll bar, each with a small swatch of its
// force's colour, under a title plate and above an explanation line that
// explains the control under the pointer. And its parts: the framed list,
// the swatches and the rows.
#pragma once

#include <memory>

#include "framework/draw/Sprite.h"
#include "framework/view/Dialog.h"
#include "platform/mfc/String.h"
#include "ui/dialog/BasePlate.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/ScreenHelpers.h"
#include "ui/dialog/ScrollBarCtrl.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"

class CVisualObject;

// The list frame: an 8-bit picture width x 557 tiled from the pictures
// 323..331 (a top row, middle rows every 24 pixels, a bottom row; each row a
// left piece, a middle piece repeated and a right piece 12 pixels from the
// right edge), drawn with each colour's own opacity. Null for a width below
// the two end pieces.
std::unique_ptr<CSprite> BuildReportListFrame(int width);
constexpr int kReportListFrameHeight = 557;

// The swatch of each force colour 0..49 (NewForceColourSwatch), made once
// for a dialog's rows to show.
class CForceColourSwatches {
public:
    static constexpr int kColours = 50;

    CForceColourSwatches();
    ~CForceColourSwatches();
    CForceColourSwatches(const CForceColourSwatches&) = delete;
    CForceColourSwatches& operator=(const CForceColourSwatches&) = delete;

    // The swatch of a colour 0..49; null for any other value.
    CDIB* Get(int colour);

private:
    CDIB* m_swatches[kColours] = {};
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
    // The dialog's objects are gone (with its window).
    void ForgetObjects();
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

class CReportListDlg : public CVornDlg {
    DECLARE_DYNAMIC(CReportListDlg)
public:
    static constexpr int kScrollBar = 7509;
    static constexpr int kScrollBarTop = 116;
    static constexpr SIZE kScrollBarSize {16, 552};
    static constexpr PictureId kHelpPicture = 306;
    static constexpr PictureId kCloseBoxPicture = 305;

    // Gives the shown rows and the explanation back the hidden windows.
    ~CReportListDlg() override;

    CDIB* GetControlPicture(int id) override;
    // The help button opens the dialog's help topic, the close box cancels,
    // the scroll bar's own clicks are taken.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Every change of the scroll position shows the rows again.
    void OnScrollChanged() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;

    int GetLineCount() const { return m_lineCount; }
    int GetScrollPosition() const { return m_scroll; }
    CVornScrollBarCtrl& GetScrollBar() { return m_scrollBar; }
    const CReportRows& GetRows() const { return m_rows; }
    const CString& GetExplanation() const { return m_explanationText; }

protected:
    // Where a report dialog's shared controls stand: the help and close
    // system buttons, the 22 rows at rowX and the scroll bar at scrollX.
    struct SharedControls {
        int helpId;
        int closeBoxId;
        int rowX;
        int scrollX;
    };
    // The dialog over the whole screen with its own controls and the shared
    // ones (copied: their states are this dialog's); takes the snapshot of
    // the screen and hides the other windows.
    CReportListDlg(int templateId, const DialogControl* controls, int count, const SharedControls& shared);

    // The parts behind and around the list: the snapshot, the side
    // pictures, a panel panelWidth wide, the list frame frameWidth wide, the
    // title on its plate, the explanation line and the rows' swatches at
    // swatchX; the explanation of no control is shown.
    void AddReportParts(LPCSTR title, int panelWidth, int frameWidth, int swatchX);
    // The lines to list (kept, not copied): the scroll position goes to the
    // top and the scroll bar takes the range, shown for more than 22 lines.
    void SetLines(int count, const char* const* texts, const int* colours);
    void ShowRows();
    // The explanation of the control under the pointer (-1: none).
    virtual CString GetExplanationText(int control) = 0;
    void ShowExplanation(int control);

    SharedControls m_shared;
    // The most entries a report dialog's template has.
    static constexpr int kMaxControls = 32;
    CVornScrollBarCtrl m_scrollBar;
    CReportRows m_rows;

private:
    int m_lineCount = 0;
    const char* const* m_lineTexts = nullptr;
    const int* m_lineColours = nullptr;
    int m_scroll = 0;
    int m_hoverControl = -2;
    CString m_explanationText;
    CDIB m_background;
    CHiddenWindowList m_hiddenWindows;
    CSprite m_leftPicture;
    CSprite m_rightPicture;
    CVornBasePlate m_panel;
    std::unique_ptr<CSprite> m_listFrame;
    CVornPartsPlateText m_titlePlate;
    CVornText m_titleText;
    CVornExplanationItem m_explanation;
    DialogControl m_controls[kMaxControls] = {};
};
