// Tactic effects on the map: one pass of an effect picture over a unit or
// facility, with the tactic's sound.
#pragma once

#include "framework/draw/FrameBuffer.h"
#include "ui/motion/MotionVO.h"

class CVornMapData;

struct TacticEffectEntry {
    PictureId picture;
    int frames;
    bool additive;
    int yOffset; // from the record's lifted position to the picture's top
    int sound; // -1 none
};

// Effects 0..16; null outside.
const TacticEffectEntry* GetTacticEffectEntry(int effect);

class CHeihouMotionVO : public CMotionVO {
    DECLARE_DYNAMIC(CHeihouMotionVO)
public:
    static constexpr DWORD kInterval = 100;
    static constexpr BlendMode kAdditiveBlend = 0xB204;

    CHeihouMotionVO()
        : CMotionVO(0, 1)
    {
    }

    // The effect's picture centred across on the record's lifted position,
    // its top at the entry's offset; false for an effect outside 0..16, no
    // record or a missing picture.
    BOOL Setup(int effect, CVornMapData* record);

    CVornMapData* m_record = nullptr;
};
static_assert(FitsMotionBlock<CHeihouMotionVO, kMotionPoolBlockSize>());
