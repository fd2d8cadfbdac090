// The look that the small modal panels share (the settings, the text entry
// and the reference pages): behind everything a backdrop cut from the panel
// picture and a base plate of the panel's size, a header plate with the
// panel's title near its top-left corner, and the confirm and cancel buttons
// on their plates.
#pragma once

#include <algorithm>
#include <cstddef>

#include "framework/view/Dialog.h"
#include "ui/dialog/BasePlate.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/StaticTexts.h"

class CVornDlg;
class CVornTextBtn;
class CVisualObject;

// A three-part plate whose text keeps its own colour and outline (the plain
// parts plate always draws colour 7 outlined in 0).
class CDialogPlateText : public CVornPartsPlateText {
    DECLARE_DYNAMIC(CDialogPlateText)
public:
    CDialogPlateText() = default;

    // The text centred in width x height in the font on the parts, in the
    // colours given (outline: -1 none).
    void CreateColoured(LPCSTR text, int width, int height, int font, int colour, int outline, PictureId left,
        PictureId middle, PictureId right);
    void Draw(int x, int y, const RECT& clip) override;

private:
    int m_colour = 7;
    int m_outline = -1;
};

class CDialogPanel {
public:
    static constexpr PictureId kBackdropPicture = 116;
    static constexpr PictureId kHeaderLeft = 144;
    static constexpr PictureId kHeaderMiddle = 145;
    static constexpr PictureId kHeaderRight = 146;
    static constexpr int kHeaderTextColour = 14;
    static constexpr int kHeaderOutline = 10;
    static constexpr int kHeaderHeight = 48;
    static constexpr int kHeaderWidth = 184;
    // The header's place from the panel's corner.
    static constexpr POINT kHeaderOffset {13, 12};
    static constexpr LONG kBackDepth = 0;
    static constexpr LONG kHeaderDepth = 3;

    CDialogPanel() = default;
    CDialogPanel(const CDialogPanel&) = delete;
    CDialogPanel& operator=(const CDialogPanel&) = delete;

    // The backdrop and the base plate over the area (screen coordinates),
    // at the back of the dialog.
    void AddBackground(CVornDlg& dialog, const RECT& area);
    // The header plate of width x 48 with the title at (x, y) of the screen.
    CVisualObject* AddHeader(CVornDlg& dialog, LPCSTR title, int width, POINT at);

    CDIB& GetBackdrop() { return m_backdrop; }
    CVornBasePlate& GetPlate() { return m_plate; }
    CDialogPlateText& GetHeader() { return m_header; }

private:
    CDIB m_backdrop;
    CVornBasePlate m_plate;
    CDialogPlateText m_header;
};

// The confirm button ("執行", "是") on plate 117 and the cancel button
// ("中止", "否") on plate 444: their per-state colours, both drawn with each
// colour's own opacity.
constexpr PictureId kConfirmButtonPlate = 117;
constexpr PictureId kCancelButtonPlate = 444;
void SetupConfirmButton(CVornTextBtn& button);
void SetupCancelButton(CVornTextBtn& button);
// Another plate with the confirm button's colours.
void SetupPlateButton(CVornTextBtn& button, PictureId plate);

// The label plate beside a row of options: parts 131..133, font 1, colour 7
// outlined in 10.
void SetupLabelPlate(CDialogPlateText& plate, LPCSTR text, int width, int height);

// Gives a dialog its own copy of its template's control entries (so that
// their run-time states are this dialog's alone), with the shared captions
// bound: at most N entries are copied into `controls` and the head points at them.
template <std::size_t N>
void UseOwnControls(DialogTemplate& head, const DialogControl* source, std::size_t count, DialogControl (&controls)[N])
{
    const std::size_t n = std::min(count, N);
    std::copy(source, source + n, controls);
    head.controls = controls;
    head.controlCount = static_cast<DWORD>(n);
    BindTemplateCaptions(head);
}
