// The one object that plays a dynamic effect (the large picture overlays of
// the effect table shared by the battle scene, the duel and the training
// dialog): its frames one after another, centred on a point, then the last
// frame fading out. And the program's answer to the dialogs' IDynamicEffects
// with it.
#pragma once

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/Sprite.h"
#include "ui/motion/MotionVO.h"

class CDynamicEffectVO : public CMotionVO {
    DECLARE_DYNAMIC(CDynamicEffectVO)
public:
    // The fade of the last frame: 32 levels every 25 ms.
    static constexpr DWORD kFadeInterval = 25;
    static constexpr int kFadeStep = 32;
    static constexpr BlendMode kFadeStart = 0xFF02;

    CDynamicEffectVO() = default;
    // Effect n's frames into sheets first.. with the palette slot the first
    // sheet was registered with, the first shown centred on the point. An
    // effect without a table entry sets nothing up (the object is then never
    // running); a frame that cannot be read shows nothing.
    BOOL Setup(int effect, PictureId firstSheet, POINT centre, LONG depth);
    // Frames still to show, or the fade not yet over.
    BOOL IsRunning() const;
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

    int GetCurrentFrame() const { return m_current; }
    int GetFrameCount() const { return m_frameCount; }

private:
    // One frame's worth of the animation.
    void StepOnce(POINT& position);
    POINT Centred() const;

    PictureId m_firstSheet = 0;
    POINT m_centre {0, 0};
    CSprite* m_effectSprite = nullptr; // the object's drawable
    int m_frameCount = 0;
    int m_current = 0;
};
static_assert(FitsMotionBlock<CDynamicEffectVO, kMotionPoolBlockSize>());

// The palette slot a sheet was registered with; 0 when it is not registered.
// The sheet number is the low 16 bits of a cell reference.
int GetSheetPalette(DWORD cell);

// Installs the program's dynamic effects for the dialogs below the map.
void InstallDynamicEffects();
