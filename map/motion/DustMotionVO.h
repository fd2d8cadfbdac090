// Dust clouds: a half-transparent picture that plays its frames where it was
// put (CDustMotionVO), or that also rises and fades out step by step
// (CFadeoutDustMotionVO).
#pragma once

#include "ui/motion/MotionVO.h"

class CDustMotionVO : public CMotionVO {
    DECLARE_DYNAMIC(CDustMotionVO)
public:
    static constexpr BlendMode kDustBlend = 0x8002; // alpha 128
    static constexpr DWORD kInterval = 100;

    explicit CDustMotionVO(LONG startOffset = 0, LONG loops = -1)
        : CMotionVO(startOffset, loops)
    {
    }

    // Binds the drawable (counted once by the caller) at alpha 128, a pass
    // over all its frames, at the point and depth. False without a drawable.
    BOOL Setup(CDIB* sprite, LONG x, LONG y, LONG depth);
};
static_assert(FitsMotionBlock<CDustMotionVO, kMotionPoolBlockSize>());

class CFadeoutDustMotionVO : public CDustMotionVO {
    DECLARE_DYNAMIC(CFadeoutDustMotionVO)
public:
    explicit CFadeoutDustMotionVO(LONG startOffset = 0, LONG loops = -1)
        : CDustMotionVO(startOffset, loops)
    {
    }

    // The level lost on every step.
    void SetFade(int step) { m_fadePerStep = step; }
    // The frames, then a step fainter and higher; gone at level 0.
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

    int m_risePerStep = 2;
    int m_fadePerStep = 4;
};
static_assert(FitsMotionBlock<CFadeoutDustMotionVO, kMotionPoolBlockSize>());
