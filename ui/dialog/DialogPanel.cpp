/*
 * Supplies the shared look of the small modal panels: plates with coloured text, the backdrop with
 * its base plate, and the button colour sets. CDialogPanel hands its own members to the dialog by
 * address, so the panel must stay alive as long as the dialog uses them.
 */
#include "ui/dialog/DialogPanel.h"

#include "ui/dialog/PartsBitmapBuilder.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"

IMPLEMENT_DYNAMIC(CDialogPlateText, CVornPartsPlateText)

namespace {
constexpr int kHeaderFont = 0;
constexpr int kLabelFont = 1;
constexpr int kLabelColour = 7;
constexpr int kLabelOutline = 10;
// Text colours of the two buttons in states 0..7, and their outlines.
constexpr int kButtonTextColours[CVornTextBtn::kStateCount] = {13, 7, 7, 7, 15, 0, 15, 0};
// The outline tables are indexed by state like the text colours, and differ from each other in
// states 1 to 3 alone.
constexpr int kConfirmOutlines[CVornTextBtn::kStateCount] = {0, 12, 12, 12, 0, 7, 0, 7};
constexpr int kCancelOutlines[CVornTextBtn::kStateCount] = {0, 21, 21, 21, 0, 7, 0, 7};

// The array reference fixes the table length at compile time. OnChanged follows once plate, blend
// and colours are all set.
void SetupPanelButton(CVornTextBtn& button, PictureId plate, const int (&outlines)[CVornTextBtn::kStateCount])
{
    button.SetPicture(plate);
    button.m_blendMode = BLEND_PALETTE_ALPHA;
    button.SetStateColors(kButtonTextColours);
    button.SetOutlineColors(outlines);
    button.OnChanged();
}
} // namespace

void CDialogPlateText::CreateColoured(LPCSTR text, int width, int height, int font, int colour, int outline,
    PictureId left, PictureId middle, PictureId right)
{
    m_colour = colour;
    m_outline = outline;
    Create(text, width, height, font, left, middle, right);
    SetPlateBlend(BLEND_PALETTE_ALPHA);
}

void CDialogPlateText::Draw(int x, int y, const RECT& clip)
{
    if (!RectMeetsClip(x, y, GetWidth(), GetHeight(), clip))
        return;
    if (m_pPlate)
        m_pPlate->Draw(x, y, clip);
    // The stored colours are applied again at each draw, and the text is drawn through CVornText
    // directly, which bypasses the parts plate's own fixed colours. The plate has to be painted
    // first, under the text.
    SetTextColor(m_colour);
    SetShadowColor(-1);
    SetOutlineColor(m_outline);
    CVornText::Draw(x, y, clip);
}

void CDialogPanel::AddBackground(CVornDlg& dialog, const RECT& area)
{
    const int width = static_cast<int>(area.right - area.left);
    const int height = static_cast<int>(area.bottom - area.top);
    // If the backdrop cannot be made, m_backdrop gets no new bitmap, but both objects are still
    // added, at the same depth and the backdrop first.
    if (CMemDIB* backdrop = CreateCentredPictureDIB(width, height, kBackdropPicture))
        m_backdrop.SetMemDIB(backdrop);
    dialog.AddVisualObject(&m_backdrop, area.left, area.top, kBackDepth, 0);
    m_plate.CreateStyled(width, height, 0);
    dialog.AddVisualObject(&m_plate, area.left, area.top, kBackDepth, 0);
}

CVisualObject* CDialogPanel::AddHeader(CVornDlg& dialog, LPCSTR title, int width, POINT at)
{
    m_header.CreateColoured(title, width, kHeaderHeight, kHeaderFont, kHeaderTextColour, kHeaderOutline, kHeaderLeft,
        kHeaderMiddle, kHeaderRight);
    return dialog.AddVisualObject(&m_header, at.x, at.y, kHeaderDepth, 0);
}

void SetupLabelPlate(CDialogPlateText& plate, LPCSTR text, int width, int height)
{
    plate.CreateColoured(text, width, height, kLabelFont, kLabelColour, kLabelOutline, 131, 132, 133);
}

void SetupConfirmButton(CVornTextBtn& button)
{
    SetupPanelButton(button, kConfirmButtonPlate, kConfirmOutlines);
}

void SetupPlateButton(CVornTextBtn& button, PictureId plate)
{
    SetupPanelButton(button, plate, kConfirmOutlines);
}

void SetupCancelButton(CVornTextBtn& button)
{
    SetupPanelButton(button, kCancelButtonPlate, kCancelOutlines);
}
