/*
 * Plays a half-transparent dust picture in place, with a variant that also rises and fades by
 * rewriting the sprite's own blend mode.
 */
#include "map/motion/DustMotionVO.h"

#include "platform/dovaded/Dovaded.h"

IMPLEMENT_DYNAMIC(CDustMotionVO, CMotionVO)
IMPLEMENT_DYNAMIC(CFadeoutDustMotionVO, CDustMotionVO)

BOOL CDustMotionVO::Setup(CDIB* sprite, LONG x, LONG y, LONG depth)
{
    if (!sprite)
        return 0;
    sprite->m_blendMode = kDustBlend;
    const int frames = sprite->GetFrameCount();
    CMotionVO::Setup(sprite, 1, frames > 0 ? frames : 1, x, y);
    SetZ(depth);
    SetInterval(kInterval);
    return 1;
}

BOOL CFadeoutDustMotionVO::Advance(int& frame, POINT& position, LONG& depth, DWORD frames)
{
    if (!CDustMotionVO::Advance(frame, position, depth, frames))
        return 0;
    // The level is kept only in the blend mode's high byte. From 128 with a fade of 4, the 32nd
    // step reaches 0 and ends the cloud, unless the base ends it earlier.
    const int level = m_pSprite ? static_cast<int>((m_pSprite->m_blendMode >> 8) & 0xFF) : 0;
    const int faded = limsub(level, m_fadePerStep);
    if (faded == 0)
        return 0;
    SetBlendMode(static_cast<BlendMode>(faded) * 256 + BLEND_ALPHA);
    position.y -= m_risePerStep;
    return 1;
}
