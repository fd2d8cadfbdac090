/*
 * Draws the map's tinted facility parts and its value bars on top of CSprite. SetupBuildingObject
 * makes a part and hands it to a visual object; SetObjectTint later changes the tint bits, and
 * Draw turns them into a drawing mode at each call. A bar needs Setup first, which binds its
 * pictures. SetValue then fixes fill width and state, Advance moves the phase, and Draw picks the
 * alpha levels from state and phase.
 */
#include "map/display/MapSprites.h"

#include <algorithm>

#include "map/display/MapDisplayData.h"
#include "ui/sprite/ClipSprite.h"

IMPLEMENT_DYNCREATE(CBuildingSprite, CSprite)
IMPLEMENT_DYNAMIC(CMapBuildingVO, CVisualObject)
IMPLEMENT_DYNAMIC(CMapInfoBarDIB, CSprite)

namespace {

// Colour-alpha tints of the three tint bits.
constexpr BlendMode kCandidateTint = 0xF3FFFF08u;
constexpr BlendMode kDimmedTint = 0xF7842108u;
constexpr BlendMode kHighlightTint = 0xF5FBDE08u;

// The frame and the three segments of each bar style.
constexpr int kBarFrame[2] = {390, 391};
constexpr int kBarSegments[2][3] = {{392, 395, 394}, {393, 397, 396}};

// Alpha levels by phase: the pulse of state 1, the cross-fade of state 2.
constexpr int kPulse[8] = {0, 0, 55, 200, 255, 255, 200, 55};
// Each pair adds up to 255: phases 0 and 1 show the first segment alone, 4 and 5 the third alone,
// and phase 2 mixes them 200 to 55.
constexpr int kFade[8][2] = {{255, 0}, {255, 0}, {200, 55}, {55, 200}, {0, 255}, {0, 255}, {55, 200}, {200, 55}};

BlendMode AlphaMode(int level)
{
    // A full level needs no blending and gives mode 0; a lower one goes into the bits from 8 up,
    // beside the alpha flag.
    return level >= 255 ? 0 : (static_cast<BlendMode>(level) << 8) | BLEND_ALPHA;
}

} // namespace

// --- facility parts ---------------------------------------------------------------

BlendMode CBuildingSprite::GetTintedMode() const
{
    if (m_tint & kTintCandidate)
        return kCandidateTint;
    if (m_tint & kTintDimmed)
        return kDimmedTint;
    if (m_tint & kTintHighlight)
        return kHighlightTint;
    return m_blendMode;
}

void CBuildingSprite::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden())
        return;
    const RECT rect {x, y, x + GetWidth(), y + GetHeight()};
    if (rect.right <= clip.left || rect.left >= clip.right || rect.bottom <= clip.top || rect.top >= clip.bottom)
        return;
    // The tint's mode stands in for the sprite's own during the base class draw and is then put
    // back, so clearing the tint brings the own mode back.
    const BlendMode own = m_blendMode;
    m_blendMode = GetTintedMode();
    CSprite::Draw(x, y, clip);
    m_blendMode = own;
}

BOOL CBuildingSprite::SetTint(DWORD bits, BOOL on)
{
    const DWORD tint = on ? (m_tint | bits) : (m_tint & ~bits);
    if (tint == m_tint)
        return FALSE;
    m_tint = tint;
    return TRUE;
}

void SetObjectTint(CVisualObject* object, DWORD bits, BOOL on)
{
    auto* sprite = object ? DynamicDowncast<CBuildingSprite>(object->GetSprite()) : nullptr;
    if (sprite && sprite->SetTint(bits, on))
        object->Invalidate();
}

BOOL SetupBuildingObject(CVisualObject* object, CVornMapData* record, PictureId picture, POINT position, LONG depth,
    DWORD tint, BlendMode mode, DWORD flags)
{
    if (!object)
        return FALSE;
    auto* sprite = new CBuildingSprite;
    // The picture is bound before the object is touched, so a failure only has the new sprite to
    // delete.
    if (!sprite->SetPicture(picture)) {
        delete sprite;
        return FALSE;
    }
    sprite->m_tint = tint;
    sprite->m_blendMode = mode;
    sprite->AddRef();
    object->SetSprite(sprite);
    object->m_x = position.x;
    object->m_y = position.y;
    object->m_z = depth;
    object->m_nKey = record ? record->GetKind() : 0;
    object->m_pOwner = record;
    object->m_dwFlags = flags;
    return TRUE;
}

// --- the value bar --------------------------------------------------------------------

CMapInfoBarDIB::~CMapInfoBarDIB()
{
    for (CClipSprite*& segment : m_segments) {
        delete segment;
        segment = nullptr;
    }
}

BOOL CMapInfoBarDIB::Setup(int value, int maximum, int style, DWORD phaseSeed)
{
    style = style == 1 ? 1 : 0;
    if (!SetPicture(static_cast<PictureId>(kBarFrame[style])))
        return FALSE;
    for (int i = 0; i < 3; ++i) {
        delete m_segments[i];
        m_segments[i] = new CClipSprite;
        // A segment whose picture fails stays null, and SetValue and DrawSegment skip it; Setup
        // still succeeds with the frame alone.
        if (!m_segments[i]->SetPicture(static_cast<PictureId>(kBarSegments[style][i]))) {
            delete m_segments[i];
            m_segments[i] = nullptr;
        }
    }
    SetValue(value, maximum, TRUE);
    // The seed must follow SetValue, which has just reset the phase to 0. Seed 3 gives 33, which
    // Draw reads as phase 1 of 8.
    m_phase = static_cast<int>(phaseSeed * 11u & 0x7FFFFFFFu);
    return TRUE;
}

void CMapInfoBarDIB::SetValue(int value, int maximum, BOOL resetPhase)
{
    // In 64 bits: a record's values may be as large as an int holds.
    const long long v = value, m = maximum;
    // Rounded so that a small value still shows: of a maximum of 100, value 1 gives (68 + 32) /
    // 100 = 1 pixel, 50 gives 34, and 0 gives none. A maximum below 1 leaves the bar empty.
    m_fillWidth = m < 1 ? 0 : static_cast<int>(std::clamp((v * kBarWidth + m - kBarWidth) / m, 0LL, 0LL + kBarWidth));
    for (CClipSprite* segment : m_segments)
        if (segment)
            segment->SetClipSize(std::min(m_fillWidth, segment->GetPictureWidth()), segment->GetPictureHeight());
    if (resetPhase)
        m_phase = 0;
    // The limits are cut to whole numbers: for a maximum of 100, values below 20 give state 2 and
    // 20 to 39 give state 1.
    if (v < m * 20 / 100)
        m_state = 2;
    else if (v < m * 40 / 100)
        m_state = 1;
    else
        m_state = 0;
}

void CMapInfoBarDIB::Advance(int frames)
{
    // The mask clears the sign bit, so that the remainder by 8 in Draw stays a valid index into
    // the level tables.
    m_phase = (m_phase + frames) & 0x7FFFFFFF;
}

void CMapInfoBarDIB::DrawSegment(int segment, int x, int y, const RECT& clip, int level)
{
    CClipSprite* sprite = m_segments[segment];
    if (!sprite || level <= 0)
        return;
    sprite->m_blendMode = AlphaMode(level);
    sprite->Draw(x, y, clip);
}

void CMapInfoBarDIB::Draw(int x, int y, const RECT& clip)
{
    CSprite::Draw(x, y, clip);
    const int sx = x + 3, sy = y + 3;
    const int phase = m_phase % 8;
    switch (m_state) {
    case 0:
        DrawSegment(0, sx, sy, clip, 255);
        break;
    case 1:
        DrawSegment(0, sx, sy, clip, 255);
        DrawSegment(1, sx, sy, clip, kPulse[phase]);
        break;
    default:
        DrawSegment(0, sx, sy, clip, kFade[phase][0]);
        DrawSegment(2, sx, sy, clip, kFade[phase][1]);
        break;
    }
}
