/*
 * Keeps map pictures still and unseen until their start delay is over, then hands them to the
 * ordinary motion playback, and derives their place from the owner's position. Advance and Draw
 * both ask IsWaiting, so whichever first finds the delay over clears the shared waiting bit. The
 * pulse runs on top of this: a step moves a counter, turns it into a sine level and puts that into
 * the blend mode before frames are played.
 */
#include "map/motion/MapMotionVO.h"

#include "framework/draw/Sprite.h"
#include "map/display/MapDisplayData.h"
#include "map/motion/MapVOManager.h"
#include "ui/dialog/PhasedSprites.h"

IMPLEMENT_DYNAMIC(CMapMotionVO, CMotionVO)
IMPLEMENT_DYNAMIC(CMapAddAlphaMotionVO, CMapMotionVO)

namespace {

// 256 x sin(90 degrees x k / 64), rounded, for k = 0..64.
constexpr int kQuarterSine[65] = {0, 6, 13, 19, 25, 31, 38, 44, 50, 56, 62, 68, 74, 80, 86, 92, 98, 104, 109, 115, 121,
    126, 132, 137, 142, 147, 152, 157, 162, 167, 172, 177, 181, 185, 190, 194, 198, 202, 206, 209, 213, 216, 220, 223,
    226, 229, 231, 234, 237, 239, 241, 243, 245, 247, 248, 250, 251, 252, 253, 254, 255, 255, 256, 256, 256};

} // namespace

int SineOfPhase(int phase)
{
    // One quarter wave serves the full circle by mirroring and negating it: phase 100 reads entry
    // 128 - 100 = 28, which is 162, and phase 228 reads entry 256 - 228 = 28 as -162. The mask
    // also wraps negative phases, so -64 becomes 192 and gives -256.
    const int p = phase & 0xFF;
    if (p <= 64)
        return kQuarterSine[p];
    if (p <= 128)
        return kQuarterSine[128 - p];
    if (p <= 192)
        return -kQuarterSine[p - 128];
    return -kQuarterSine[256 - p];
}

void BindNewSprite(CVisualObject& object, CDIB* sprite)
{
    if (CDIB* old = object.DetachSprite())
        CSprite::Release(old);
    object.SetSprite(sprite);
}

bool IsStartDelayRunning(CWaitTimer& wait, DWORD& flags)
{
    if (wait.IsWaiting())
        return true;
    flags &= ~static_cast<DWORD>(kMapVOWaiting);
    return false;
}

void ScatterPieces(CVisualObjectList* list, PictureId picture, int frames, POINT at, const POINT* offsets, int count,
    LONG depth, DWORD interval, BlendMode blend)
{
    for (int i = 0; list && i < count; ++i) {
        CPhasedSprite* sprite = CreatePhasedSprite(picture, frames);
        if (!sprite)
            return;
        auto* piece = new CMotionVO(0, 1);
        if (!piece) {
            // The sprite has not been handed to a piece yet, so it is released here; pieces
            // already added to the list stay.
            CSprite::Release(sprite);
            return;
        }
        piece->Setup(sprite, 1, frames, at.x + offsets[i].x, at.y + offsets[i].y);
        piece->SetInterval(interval);
        piece->SetBlendMode(blend);
        piece->m_z = depth;
        piece->m_dwFlags = kMapVOFreeEffect;
        list->Add(piece);
    }
}

// --- the map base ------------------------------------------------------------------

CMapMotionVO::CMapMotionVO(LONG startOffset, LONG loops)
    : CMotionVO(startOffset, loops)
{
    StartWait(0);
}

void CMapMotionVO::StartWait(DWORD milliseconds)
{
    m_wait.Start(milliseconds);
    if (milliseconds != 0)
        m_dwFlags |= kMapVOWaiting;
}

bool CMapMotionVO::IsWaiting()
{
    return IsStartDelayRunning(m_wait, m_dwFlags);
}

BOOL CMapMotionVO::Advance(int& frame, POINT& position, LONG& depth, DWORD frames)
{
    // Answering 1 keeps the object going while frame, position and depth stay untouched.
    if (IsWaiting())
        return 1;
    return CMotionVO::Advance(frame, position, depth, frames);
}

void CMapMotionVO::Draw(int dx, int dy, const RECT& clip, POINT origin)
{
    if (IsWaiting())
        return;
    CMotionVO::Draw(dx, dy, clip, origin);
}

BOOL CMapMotionVO::Reposition(BOOL)
{
    CVornMapData* owner = GetOwnerRecord();
    if (!owner)
        return 0;
    PlaceAtAnchor(owner->GetPixelPos());
    return 1;
}

void CMapMotionVO::SetAnchorOffset(POINT offset, LONG depthOffset)
{
    m_anchorOffset = offset;
    m_depthOffset = depthOffset;
}

void CMapMotionVO::SetPlaceAndDepth(POINT point, LONG depth)
{
    SetPos(point.x, point.y);
    SetZ(depth);
}

void CMapMotionVO::PlaceAtAnchor(POINT point)
{
    // The depth comes from the point's own y, without the anchor offset: point (300, 200) with
    // offset (-10, -40) and depth offset 5 stands at (290, 160) with depth 205.
    SetPlaceAndDepth(POINT {point.x + m_anchorOffset.x, point.y + m_anchorOffset.y}, point.y + m_depthOffset);
}

SIZE CMapMotionVO::GetSpriteSize() const
{
    if (!m_pSprite)
        return SIZE {0, 0};
    return SIZE {m_pSprite->GetWidth(), m_pSprite->GetHeight()};
}

BOOL CMapMotionVO::SetPhasedPicture(PictureId picture, int frames)
{
    CPhasedSprite* sprite = CreatePhasedSprite(picture, frames);
    if (!sprite)
        return 0;
    BindNewSprite(*this, sprite);
    SetSteps(1, frames);
    return 1;
}

POINT CMapMotionVO::GetRectCentre() const
{
    RECT r {};
    GetRect(&r);
    return POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// --- the pulsing level ---------------------------------------------------------------

void CMapAddAlphaMotionVO::StartPulse(LONG period, LONG low, LONG high, LONG counter)
{
    m_pulsePeriod = period;
    m_lowLevel = low;
    m_highLevel = high;
    m_pulseCounter = counter;
    SetForceAdvance(TRUE);
    ApplyPulseLevel();
}

LONG CMapAddAlphaMotionVO::GetPulseLevel() const
{
    if (m_pulsePeriod <= 0)
        return m_lowLevel;
    // Adding the period back brings a negative counter into range: with period 40, -10 becomes
    // place 30. That is phase 192, the low level; place 10 is phase 64, the high one, and place 0
    // lies midway between them.
    const long long place = ((m_pulseCounter % m_pulsePeriod) + m_pulsePeriod) % m_pulsePeriod;
    const int phase = static_cast<int>(place * 256 / m_pulsePeriod) & 0xFF;
    const long long s = SineOfPhase(phase);
    return static_cast<LONG>((m_highLevel * (s + 256) + (256 - s) * m_lowLevel) / 512);
}

void CMapAddAlphaMotionVO::ApplyPulseLevel()
{
    SetBlendMode(static_cast<BlendMode>(GetPulseLevel()) * 256 + BLEND_ADDITIVE);
}

BOOL CMapAddAlphaMotionVO::Advance(int& frame, POINT& position, LONG& depth, DWORD frames)
{
    if (IsWaiting())
        return 1;
    if (m_pulsePeriod > 0) {
        ++m_pulseCounter;
        ApplyPulseLevel();
    }
    // Without frames the base playback is not called, so its answer cannot end the pulse.
    if (m_passLength > 0)
        return CMapMotionVO::Advance(frame, position, depth, frames);
    return 1;
}
