/*
 * Makes, tints and redraws the small figures on the map. A figure object builds its sprite through
 * the picture table, and the sprite's Draw picks the drawing mode anew on each call from its own
 * mode, its mark bits and the map's current pass. SetMark and SetOverlay change the sprite's bits
 * and ask for a redraw when something changed.
 */
#include "map/motion/UnitMotionVO.h"

#include "framework/draw/FrameBuffer.h"
#include "map/view/VornMapView.h"
#include "ui/dialog/PhasedSprites.h"

IMPLEMENT_DYNCREATE(CUnitSprite, CPhasedSprite)
IMPLEMENT_DYNAMIC(CUnitMotionVO, CMapMotionVO)

namespace {

// Rows are poses, columns figure kinds, and -1 marks a pose the kind lacks. In row 1, kinds 5 to 9
// reuse 5016, the pictures of kind 0.
constexpr int kFigureBases[4][kUnitFigureKinds] = {
    {5000, 5040, 5080, 5120, 5160, 5200, 5232, 5272, 5312, 5336, 5368, 5384, 5408, 5432, 5456, 5480, 5504, 5528, 5552,
        5576},
    {5016, 5056, 5096, 5136, 5176, 5016, 5016, 5016, 5016, 5016, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5024, 5064, 5104, 5144, 5184, 5216, 5248, 5296, 5328, 5352, 5376, 5400, 5416, 5448, 5472, 5488, 5520, 5536, 5568,
        5592},
    {5008, 5048, 5088, 5128, 5168, 5208, 5240, 5280, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

} // namespace

int GetFigurePictureBase(int pose, int kind)
{
    if (pose < 0 || pose > 3 || kind < 0 || kind >= kUnitFigureKinds)
        return -1;
    return kFigureBases[pose][kind];
}

// --- the sprite --------------------------------------------------------------------------

BlendMode CUnitSprite::SilhouetteMode(int level)
{
    // A full tint in the silhouette's colour over what shows through of the
    // ground behind (none at level 255).
    const DWORD r = (kSilhouetteColour >> 16) & 0xFF, g = (kSilhouetteColour >> 8) & 0xFF, b = kSilhouetteColour & 0xFF;
    // Five bits are kept per channel: F8, F8, A0 become 31, 31, 20, packed as 0x7FF4.
    const DWORD colour = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    // The clamped level is inverted and cut to four bits: level 128 gives 127 >> 4 = 7, and levels
    // from 240 up give 0.
    const DWORD showThrough = static_cast<DWORD>(255 - (level < 0 ? 0 : level > 255 ? 255 : level)) >> 4;
    const DWORD word = (0xFu << 20) | (showThrough << 16) | colour;
    return (word << 8) | BLEND_COLOUR_ALPHA;
}

BlendMode CUnitSprite::MarkTint(DWORD marks)
{
    // The lowest set bit wins: marks 0x6 give kMark2Tint.
    if (marks & 0x1)
        return kMark1Tint;
    if (marks & 0x2)
        return kMark2Tint;
    if (marks & 0x4)
        return kMark4Tint;
    return 0;
}

void CUnitSprite::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden())
        return;
    // The mode is swapped for this one drawing only. Without the restore at the end, the next pass
    // would take a tint for the figure's own mode.
    const BlendMode own = m_blendMode;
    if (CVornMapView::IsOverlayPass()) {
        if (m_overlay == 0)
            return;
        int level = 255;
        // An additive mode carries its level above the low byte; a figure without such a level is
        // drawn at 255.
        if ((own & BLEND_ADDITIVE) && (own >> 8) < 256)
            level = static_cast<int>(own >> 8);
        m_blendMode = SilhouetteMode(level);
    } else if (own == 0) {
        m_blendMode = MarkTint(m_mark);
    }
    CPhasedSprite::Draw(x, y, clip);
    m_blendMode = own;
}

// --- the plain figure -----------------------------------------------------------------------

CUnitMotionVO::CUnitMotionVO()
    : CMapMotionVO(0, -1)
{
    SetInterval(kInterval);
}

CUnitSprite* CUnitMotionVO::MakeSprite(int kind, int pose, int facing)
{
    const int base = GetFigurePictureBase(pose, kind);
    if (base < 0 || facing < 0 || facing > 7)
        return nullptr;
    auto* sprite = new CUnitSprite;
    // The sprite isn't counted yet, so a failed load deletes it directly. Kind, pose and facing
    // are stored only after success.
    if (!LoadPhasedSprite(sprite, static_cast<PictureId>(base + facing), 1, kFigureFrames, 0, 0)) {
        delete sprite;
        return nullptr;
    }
    sprite->AddRef();
    m_kind = kind;
    m_pose = pose;
    m_facing = facing;
    return sprite;
}

BOOL CUnitMotionVO::SetupFigure(int kind, int pose, int facing, LONG x, LONG y, LONG depth)
{
    CUnitSprite* sprite = MakeSprite(kind, pose, facing);
    if (!sprite)
        return 0;
    Setup(sprite, 1, kFigureFrames, x, y);
    SetZ(depth);
    return 1;
}

void CUnitMotionVO::ChangeWord(CUnitMotionVO& figure, DWORD CUnitSprite::*word, DWORD bits, BOOL on)
{
    CUnitSprite* sprite = figure.GetUnitSprite();
    if (!sprite)
        return;
    const DWORD changed = on ? sprite->*word | bits : sprite->*word & ~bits;
    // Setting a bit that is already set, or clearing one that is already clear, costs no redraw.
    if (changed == sprite->*word)
        return;
    sprite->*word = changed;
    figure.Invalidate();
}

void CUnitMotionVO::SetOverlay(DWORD bits, BOOL on)
{
    ChangeWord(*this, &CUnitSprite::m_overlay, bits, on);
}

void CUnitMotionVO::SetMark(DWORD bits, BOOL on)
{
    ChangeWord(*this, &CUnitSprite::m_mark, bits, on);
}
