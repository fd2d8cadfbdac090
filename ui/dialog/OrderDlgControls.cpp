#include "ui/dialog/OrderDlgControls.h"

#include "ui/dialog/PartsBitmapBuilder.h"

IMPLEMENT_DYNAMIC(COrderDlgSeparator, CSprite)
IMPLEMENT_DYNAMIC(COrderDlgCGButton, CButtonSprite)
IMPLEMENT_DYNAMIC(COrderDlgToggleButton, CButtonSprite)

namespace {

constexpr BlendMode kPictureBlend = 64;

// The caps and the middle of each toggle phase.
struct TogglePhaseParts {
    PictureId left, middle, right;
};
constexpr TogglePhaseParts kTogglePhases[COrderDlgToggleButton::kPhases] = {
    {193, 194, 195}, // on
    {190, 191, 192}, // off, at rest
    {196, 197, 198}, // off, under the pointer or pressed
};

// The caption's look by (on, state not 0): colour and outline; never a shadow.
struct CaptionLook {
    int colour, outline;
};
constexpr CaptionLook kCaptionLooks[2][2] = {
    {{15, 0}, {13, 5}},
    {{13, 5}, {7, 5}},
};

} // namespace

// Separator.

COrderDlgSeparator::~COrderDlgSeparator() = default;

void COrderDlgSeparator::SetWidth(int width)
{
    m_pLine.reset();
    m_width = static_cast<SHORT>(width);
    m_height = kHeight;
    if (width < 0)
        return;
    CPartsBitmapBuilder line(width, kHeight);
    const int step = static_cast<int>(PictureSizeOr0(kPicture).cx);
    // Whole copies only: a remainder narrower than the picture stays blank.
    for (int x = 0; step > 0 && x + step <= width; x += step)
        line.Part(kPicture, x, 0, step, kHeight);
    m_pLine = line.Finish(kPictureBlend);
}

void COrderDlgSeparator::Draw(int x, int y, const RECT& clip)
{
    if (m_pLine && RectMeetsClip(x, y, m_width, m_height, clip))
        m_pLine->Draw(x, y, clip);
}

// Picture button.

COrderDlgCGButton::~COrderDlgCGButton() = default;

void COrderDlgCGButton::SetButtonPicture(PictureId picture)
{
    m_pStates.reset();
    m_pictureId = picture;
    const SIZE size = PictureSizeOr0(picture);
    CPartsBitmapBuilder sheet(static_cast<int>(size.cx), static_cast<int>(size.cy));
    sheet.Part(picture, 0, 0);
    // A quarter of the sheet although it holds five states: the button's
    // rectangle is a little wider than its picture.
    m_width = static_cast<SHORT>(size.cx / 4);
    m_height = static_cast<SHORT>(size.cy);
    m_pStates = sheet.FinishPhased(kPictureBlend, 1, kColumns);
}

int COrderDlgCGButton::GetStateColumn() const
{
    if (m_state & kDisabled)
        return (m_state & kHover) ? 4 : 3;
    if (m_state & kPressed)
        return 2;
    return (m_state & kHover) ? 1 : 0;
}

void COrderDlgCGButton::Draw(int x, int y, const RECT& clip)
{
    if (!m_pStates || !RectMeetsClip(x, y, m_width, m_height, clip))
        return;
    m_pStates->SetColumn(GetStateColumn());
    m_pStates->Draw(x, y, clip);
}

// Toggle button.

COrderDlgToggleButton::~COrderDlgToggleButton() = default;

void COrderDlgToggleButton::Build()
{
    m_pPhases.reset();
    CPartsBitmapBuilder phases(kPhases * kWidth, kHeight);
    for (int phase = 0; phase < kPhases; ++phase) {
        const TogglePhaseParts& parts = kTogglePhases[phase];
        const int left = phase * kWidth;
        phases.Part(parts.left, left, 0, kCapWidth);
        phases.Part(parts.right, left + kWidth - kCapWidth, 0, kCapWidth);
        phases.Tile(parts.middle, left + kCapWidth, 0, kWidth - 2 * kCapWidth, true);
    }
    m_width = kWidth;
    m_height = kHeight;
    m_pPhases = phases.FinishPhased(kPictureBlend, 1, kPhases);
}

void COrderDlgToggleButton::SetCaption(LPCSTR text)
{
    m_caption.Setup(text, -1, 0, 0, kCaptionFont);
}

int COrderDlgToggleButton::GetPhase() const
{
    if (m_on)
        return 0;
    return m_state == 0 ? 1 : 2;
}

void COrderDlgToggleButton::Draw(int x, int y, const RECT& clip)
{
    if (!m_pPhases || !RectMeetsClip(x, y, m_width, m_height, clip))
        return;
    m_pPhases->SetColumn(GetPhase());
    m_pPhases->Draw(x, y, clip);
    const CaptionLook& look = kCaptionLooks[m_on ? 1 : 0][m_state != 0 ? 1 : 0];
    m_caption.SetTextColor(look.colour);
    m_caption.SetShadowColor(-1);
    m_caption.SetOutlineColor(look.outline);
    // An on toggle's caption sits 2 pixels lower and to the right: pressed in.
    const int pressed = m_on ? 2 : 0;
    m_caption.Draw(
        x + (kWidth - m_caption.GetWidth()) / 2 + pressed, y + (kHeight - m_caption.GetHeight()) / 2 + pressed, clip);
}
