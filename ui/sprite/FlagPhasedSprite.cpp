/*
 * Builds a flag from three pictures: the cloth, which is this sprite's own, an emblem laid over it
 * and a pole. Create chooses the pictures and makes the two part sprites; Draw then takes the
 * direction from m_row and the animation step from m_column. The relay-point marker is simpler,
 * one animated picture drawn at an offset that its index selects.
 */
#include "ui/sprite/FlagPhasedSprite.h"

#include "ui/dialog/PictureParts.h"
#include "world/records/MapObjectData.h"

IMPLEMENT_DYNAMIC(CFlagPhasedSprite, CPhasedSprite)
IMPLEMENT_DYNAMIC(CFlagRelayPointSprite, CPhasedSprite)

namespace {
constexpr SIZE kFlagSize {68, 52};
} // namespace

const POINT CFlagPhasedSprite::kClothOffsets[kDirections]
    = {{1, 3}, {1, 3}, {1, 3}, {16, 0}, {34, 3}, {34, 3}, {34, 3}, {17, 9}};
// Six emblem rows serve eight directions. Directions 3 and 7 show none, so direction 4 uses emblem
// row 3.
const int CFlagPhasedSprite::kEmblemRowOf[kDirections] = {0, 1, 2, -1, 3, 4, 5, -1};

const CFlagRelayPointSprite::Marker CFlagRelayPointSprite::kMarkers[kMarkerCount] = {
    {11069, {-2, -67}},
    {11068, {-38, -67}},
};

bool GetFlagSize(POINT* point, int kind)
{
    if (kind != 0)
        return false;
    if (point)
        *point = {kFlagSize.cx, kFlagSize.cy};
    return true;
}

CFlagPhasedSprite::~CFlagPhasedSprite() = default;

BOOL CFlagPhasedSprite::Create(int kind, int colour, int emblem)
{
    // An unknown colour leaves the flag as it was, picture included.
    const PictureId flag = kFirstFlagPicture + static_cast<PictureId>(colour);
    SIZE cell {};
    if (colour < 0 || !GetPictureSize(flag, &cell) || !SetPicture(flag))
        return FALSE;
    SetRowCount(kDirections);
    SetColumnCount(kSteps);
    // The drawable answers for the flag's whole extent, pole included; the
    // cells keep the picture's own size.
    POINT size {0, 0};
    // For a kind other than 0 the size stays (0, 0), and HitTest then refuses every point.
    GetFlagSize(&size, kind);
    m_width = static_cast<SHORT>(size.x);
    m_height = static_cast<SHORT>(size.y);
    m_kind = kind;
    m_pEmblem.reset();
    m_pPole.reset();
    BOOL complete = TRUE;
    if (kind == 0 && emblem >= 0 && emblem < kEmblemCount) {
        // The colour chooses the emblem set: emblem 10 is picture 553 in the first set and 739 in
        // the variant one.
        const PictureId first = IsEmblemVariantColor(colour) ? kFirstVariantEmblemPicture : kFirstEmblemPicture;
        auto sprite = std::make_unique<CPhasedSprite>();
        if (sprite->SetPicture(first + static_cast<PictureId>(emblem))) {
            sprite->SetRowCount(kEmblemRows);
            sprite->SetColumnCount(kSteps);
            sprite->m_blendMode = kEmblemBlend;
            m_pEmblem = std::move(sprite);
        } else {
            complete = FALSE;
        }
    }
    auto pole = std::make_unique<CSprite>();
    const BOOL poleFound = pole->SetPicture(kPolePicture);
    // The pole sprite is kept even when its picture was not found; the return value reports that.
    m_pPole = std::move(pole);
    return complete && poleFound;
}

void CFlagPhasedSprite::GetRect(RECT* rect) const
{
    if (rect)
        *rect = {0, 0, m_width, m_height};
}

void CFlagPhasedSprite::DrawCloth(int x, int y, int frame, const RECT& clip)
{
    const POINT offset = kClothOffsets[frame];
    CPhasedSprite::Draw(x + offset.x, y + offset.y, clip);
    const int emblemRow = kEmblemRowOf[frame];
    if (!m_pEmblem || emblemRow < 0)
        return;
    // The emblem takes the cloth's column so that both wave in the same step.
    m_pEmblem->SetRow(emblemRow);
    m_pEmblem->SetColumn(m_column);
    m_pEmblem->Draw(x + offset.x, y + offset.y, clip);
}

void CFlagPhasedSprite::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden())
        return;
    // DrawCloth indexes its tables with this row unchecked, so a row outside 0..7 must stop here.
    const int frame = m_row;
    if (frame < 0 || frame >= kDirections)
        return;
    // What is drawn last covers the rest, so directions 2 to 5 draw the pole after the cloth and
    // the others before it.
    if (IsPoleInFront(frame)) {
        DrawCloth(x, y, frame, clip);
        if (m_pPole)
            m_pPole->Draw(x + kPoleOffset.x, y + kPoleOffset.y, clip);
    } else {
        if (m_pPole)
            m_pPole->Draw(x + kPoleOffset.x, y + kPoleOffset.y, clip);
        DrawCloth(x, y, frame, clip);
    }
}

BOOL CFlagPhasedSprite::HitTest(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return FALSE;
    // Each part is tested in its own coordinates: the point (40, 20) is (9, 12) on the pole.
    if (m_pPole && m_pPole->HitTest(x - kPoleOffset.x, y - kPoleOffset.y))
        return TRUE;
    // Unlike Draw, which shows nothing for a row out of range, this falls back to the offset of
    // direction 0.
    const int frame = m_row >= 0 && m_row < kDirections ? m_row : 0;
    return CPhasedSprite::HitTest(x - kClothOffsets[frame].x, y - kClothOffsets[frame].y);
}

// Relay-point marker ------------------------------------------------------------

BOOL CFlagRelayPointSprite::Create(int index)
{
    // The index is stored before it is checked, so after an unknown one Draw shows nothing.
    m_marker = index;
    if (index < 0 || index >= kMarkerCount || !SetPicture(kMarkers[index].picture))
        return FALSE;
    SetRowCount(1);
    SetColumnCount(kSteps);
    return TRUE;
}

void CFlagRelayPointSprite::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || m_marker < 0 || m_marker >= kMarkerCount)
        return;
    const POINT offset = kMarkers[m_marker].offset;
    CPhasedSprite::Draw(x + offset.x, y + offset.y, clip);
}
