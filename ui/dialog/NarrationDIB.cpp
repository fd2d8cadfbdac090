#include "ui/dialog/NarrationDIB.h"

#include "ui/dialog/PartsBitmapBuilder.h"
#include "ui/dialog/PictureParts.h"

IMPLEMENT_DYNCREATE(CNarrationDIB, CSprite)

namespace {

// The number of steps that cover an inside length; none for a length of 0 or less.
int StepsOver(int length)
{
    return length <= 0 ? 0 : (length - 1) / CNarrationDIB::kStep + 1;
}

// count copies of the picture from (x, y), each its own width (or height) further on.
void Repeat(PictureId id, int x, int y, int count, bool across, const RECT& clip)
{
    for (int i = 0; i < count; ++i) {
        const SIZE size = DrawPictureAt(id, x, y, clip, CNarrationDIB::kElementBlend);
        if (size.cx <= 0 || size.cy <= 0)
            return;
        (across ? x : y) += static_cast<int>(across ? size.cx : size.cy);
    }
}

} // namespace

int CNarrationDIB::RoundUpToStep(int length)
{
    if (length <= 0)
        return 0;
    return (length + kStep - 1) / kStep * kStep;
}

void CNarrationDIB::Create(int width, int height)
{
    const int total = RoundUpToStep(width) + kExtraWidth;
    const int totalHeight = RoundUpToStep(height) + kExtraHeight;
    if (m_pMemDIB) {
        m_pMemDIB->Release();
        m_pMemDIB = nullptr;
    }
    CMemDIB* marker = NewPartsBitmap(total, totalHeight);
    if (!marker)
        return;
    SetMemDIB(marker);
}

void CNarrationDIB::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || !m_pMemDIB)
        return;
    const int tw = m_width, th = m_height;
    const int n = StepsOver(tw - kExtraWidth), m = StepsOver(th - kExtraHeight);
    const int right = x + tw - kCornerWidth, bottom = y + th - kCornerHeight;
    DrawPictureAt(kFirstPicture + 0, x, y, clip, kElementBlend);
    Repeat(kFirstPicture + 1, x + kCornerWidth, y, n, true, clip);
    DrawPictureAt(kFirstPicture + 2, right, y, clip, kElementBlend);
    Repeat(kFirstPicture + 3, x, y + kCornerHeight, m, false, clip);
    // The centre row by row, each row as high as the centre picture.
    const int rowHeight = static_cast<int>(PictureSizeOr0(kFirstPicture + 4).cy);
    for (int row = 0; row < m && rowHeight > 0; ++row)
        Repeat(kFirstPicture + 4, x + kCornerWidth, y + kCornerHeight + row * rowHeight, n, true, clip);
    Repeat(kFirstPicture + 5, right, y + kCornerHeight, m, false, clip);
    DrawPictureAt(kFirstPicture + 6, x, bottom, clip, kElementBlend);
    Repeat(kFirstPicture + 7, x + kCornerWidth, bottom, n, true, clip);
    DrawPictureAt(kFirstPicture + 8, right, bottom, clip, kElementBlend);
}
