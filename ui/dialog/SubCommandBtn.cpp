/*
 * Shows a dialog button whose picture is put together once and then only switched between states.
 * Create stores the label, size and colours and builds one bitmap with a cell for each state; Draw
 * picks the cell by the eight-way state and centres the label across it.
 */
#include "ui/dialog/SubCommandBtn.h"

#include "ui/dialog/PartsBitmapBuilder.h"

IMPLEMENT_DYNAMIC(CSubCommandBtn, CVornTextBtn)

namespace {
constexpr BlendMode kPartBlend = BLEND_PALETTE_ALPHA;
} // namespace

CSubCommandBtn::~CSubCommandBtn() = default;

void CSubCommandBtn::Create(LPCSTR text, int width, int height, int font)
{
    static constexpr int kColours[kStateCount] = {13, 7, 7, 7, 15, 0, 15, 0};
    static constexpr int kOutlines[kStateCount] = {0, 9, 9, 9, 0, 7, 0, 7};
    // Colour -1 leaves the text colours alone, so the table set next decides them. BuildPicture
    // has to come last because it reads the size stored here.
    SetTextSized(text, width, height, -1, font, kFill);
    SetStateColors(kColours);
    SetOutlineColors(kOutlines);
    BuildPicture();
}

void CSubCommandBtn::BuildPicture()
{
    m_pPicture.reset();
    const int w = m_width, h = m_height;
    if (w <= 0 || h <= 0)
        return;
    constexpr int n = kStateCount;
    CPartsBitmapBuilder picture(n * w, h);
    if (!picture.IsBuilding())
        return;
    for (int i = 0; i < n; ++i) {
        // Column i of each sheet is the part of state i.
        const auto cell
            = [i](PictureId sheet) { return PictureCellId(static_cast<WORD>(sheet), static_cast<BYTE>(i + 1), 0); };
        const int left = static_cast<int>(PictureSizeOr0(cell(kLeftEnds)).cx);
        const int right = static_cast<int>(PictureSizeOr0(cell(kRightEnds)).cx);
        picture.Part(cell(kLeftEnds), i * w, 0);
        picture.Part(cell(kRightEnds), (i + 1) * w - right, 0);
        // The middle fills what the ends leave: with w 100 and ends 10 wide, state 2 has its left
        // end at 200, its middle from 210 for 80 pixels and its right end at 290.
        picture.Tile(cell(kMiddles), i * w + left, 0, w - left - right, true);
    }
    m_pPicture = picture.FinishPhased(kPartBlend, 1, n);
}

void CSubCommandBtn::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || !RectMeetsClip(x, y, m_width, m_height, clip))
        return;
    if (m_pPicture) {
        m_pPicture->SetColumn(GetEightWayState());
        m_pPicture->Draw(x, y, clip);
    }
    if (m_pTextSprite)
        DrawLabel(m_pTextSprite, x + (m_width - m_pTextSprite->GetWidth()) / 2, y + kLabelTop, clip);
}
