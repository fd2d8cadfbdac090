/*
 * Assembles framed panels and separator lines from picture parts into one sprite each, so that
 * drawing later copies a single finished picture. The three create calls of the plate differ only
 * in where the parts and margins come from; all set the size first and end in Build, except for an
 * unknown style. Until a create call succeeds, drawing does nothing.
 */
#include "ui/dialog/BasePlate.h"

#include <algorithm>

#include "ui/dialog/PartsBitmapBuilder.h"

IMPLEMENT_DYNAMIC(CVornBasePlate, CSprite)
IMPLEMENT_DYNAMIC(CVornBasePlateSeparator, CSprite)

const CVornBasePlate::Style CVornBasePlate::kStyles[kStyleCount] = {
    {242, 8, 8},
    {6007, 0, 0},
};

CVornBasePlate::CVornBasePlate()
{
    m_parts.fill(kNoPicture);
}

void CVornBasePlate::SetSize(int width, int height)
{
    // Sizes are stored as 16-bit values, and Build reads them back from there, so they have to
    // stay within 32767.
    m_width = static_cast<SHORT>(width);
    m_height = static_cast<SHORT>(height);
}

void CVornBasePlate::Create(int width, int height, const PictureId* parts)
{
    SetSize(width, height);
    m_marginX = 0;
    m_marginY = 0;
    // A null list counts as nine missing parts.
    for (int i = 0; i < kPartCount; ++i)
        m_parts[static_cast<size_t>(i)] = parts ? parts[i] : kNoPicture;
    Build();
}

void CVornBasePlate::CreateStyled(int width, int height, int style)
{
    SetSize(width, height);
    // The size is still taken, but any earlier plate is dropped so that the old panel does not
    // stay on show.
    if (style < 0 || style >= kStyleCount) {
        m_parts.fill(kNoPicture);
        m_pPlate.reset();
        return;
    }
    const Style& row = kStyles[style];
    m_marginX = row.marginX;
    m_marginY = row.marginY;
    for (int i = 0; i < kPartCount; ++i)
        m_parts[static_cast<size_t>(i)] = row.first + static_cast<PictureId>(i);
    Build();
}

void CVornBasePlate::CreateFromFirst(int width, int height, PictureId first)
{
    SetSize(width, height);
    m_marginX = 0;
    m_marginY = 0;
    for (int i = 0; i < kPartCount; ++i)
        m_parts[static_cast<size_t>(i)] = first + static_cast<PictureId>(i);
    Build();
}

void CVornBasePlate::Build()
{
    // The old plate goes first, so a failed build leaves none. The parts are laid from the centre
    // outwards; the edges run the full length and the corners come last, over their ends.
    m_pPlate.reset();
    const int w = m_width, h = m_height;
    CPartsBitmapBuilder plate(w, h);
    if (!plate.IsBuilding())
        return;
    const int mx = m_marginX, my = m_marginY;
    auto part = [this](Part p) { return m_parts[static_cast<size_t>(p)]; };
    auto size = [&part](Part p) { return PictureSizeOr0(part(p)); };

    // A missing centre has height 0, which would keep the loop from advancing. The last row is cut
    // to fit: with h = 100 and ch = 48, rows start at 0, 48 and 96, the last 4 high.
    if (const int ch = static_cast<int>(size(kCentre).cy); ch > 0)
        for (int y = 0; y < h; y += ch)
            plate.Tile(part(kCentre), 0, y, w, true, 0, 0, std::min(ch, h - y));

    // The margin is the outer strip of a picture that is left out. With margin 8, a 24-high top
    // edge gives 16 rows read from row 8; the bottom edge gives its first 16 rows, placed at h -
    // 16, because its outer strip is at its end.
    const int topHeight = static_cast<int>(size(kTopEdge).cy) - my;
    plate.Tile(part(kTopEdge), 0, 0, w, true, 0, my, topHeight);
    const int bottomHeight = static_cast<int>(size(kBottomEdge).cy) - my;
    plate.Tile(part(kBottomEdge), 0, h - bottomHeight, w, true, 0, 0, bottomHeight);
    const int leftWidth = static_cast<int>(size(kLeftEdge).cx) - mx;
    plate.Tile(part(kLeftEdge), 0, 0, h, false, mx, 0, leftWidth);
    const int rightWidth = static_cast<int>(size(kRightEdge).cx) - mx;
    plate.Tile(part(kRightEdge), w - rightWidth, 0, h, false, 0, 0, rightWidth);

    auto corner = [&](Part p, bool right, bool bottom) {
        const SIZE s = size(p);
        const int cw = static_cast<int>(s.cx) - mx, ch = static_cast<int>(s.cy) - my;
        // A missing corner has size 0, which less the margin is never positive, so it is skipped.
        if (cw <= 0 || ch <= 0)
            return;
        plate.Part(part(p), right ? w - cw : 0, bottom ? h - ch : 0, cw, ch, right ? 0 : mx, bottom ? 0 : my);
    };
    corner(kTopLeft, false, false);
    corner(kTopRight, true, false);
    corner(kBottomLeft, false, true);
    corner(kBottomRight, true, true);
    // Later changes to m_parts or the margins show only after another create call.
    m_pPlate = plate.Finish(kPlateBlend);
}

void CVornBasePlate::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || !m_pPlate || !RectMeetsClip(x, y, m_width, m_height, clip))
        return;
    m_pPlate->Draw(x, y, clip);
}

// Separator ---------------------------------------------------------------------

void CVornBasePlateSeparator::Create(int height)
{
    m_pLine.reset();
    m_width = kWidth;
    m_height = static_cast<SHORT>(height);
    CPartsBitmapBuilder line(kWidth, height);
    if (!line.IsBuilding())
        return;
    // Three columns of each side of the pictures and eight rows at the ends
    // lie outside the line.
    constexpr int kSide = 3, kEnd = 8;
    const SIZE top = PictureSizeOr0(kTopPicture), middle = PictureSizeOr0(kMiddlePicture);
    const SIZE bottom = PictureSizeOr0(kBottomPicture);
    // Both sides are cut, so an 8-wide picture leaves 8 - 6 = 2 columns, the line's width.
    line.Part(kTopPicture, 0, 0, static_cast<int>(top.cx) - 2 * kSide, static_cast<int>(top.cy) - kEnd, kSide, kEnd);
    const int bottomHeight = static_cast<int>(bottom.cy) - kEnd;
    line.Part(
        kBottomPicture, 0, height - bottomHeight, static_cast<int>(bottom.cx) - 2 * kSide, bottomHeight, kSide, 0);
    // The middle fills what the ends leave: with height 200 and ends 24 high, each end takes 16
    // rows and the middle runs from 16 for 168 rows.
    const int from = static_cast<int>(top.cy) - kEnd;
    line.Tile(kMiddlePicture, 0, from, height - bottomHeight - from, false, kSide, 0,
        static_cast<int>(middle.cx) - 2 * kSide);
    m_pLine = line.Finish(0);
}

void CVornBasePlateSeparator::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || !m_pLine || !RectMeetsClip(x, y, m_width, m_height, clip))
        return;
    m_pLine->Draw(x, y, clip);
}
