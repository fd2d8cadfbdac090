// The dynamic effects (the large animated effects of tactics and disasters)
// as the training dialog plays them. The effect objects and their table live
// with the map, above ui/; the map installs them here. Without them an
// effect has no object and no sound: it ends at once.
#pragma once

#include "framework/draw/FrameBuffer.h"
#include "platform/win32/Types.h"

class CMotionVO;

class IDynamicEffects {
public:
    virtual ~IDynamicEffects() = default;
    // A pooled motion object that plays effect 0..27 with the pictures from
    // the base on, centred on the screen point, with the value; null when it
    // cannot be made. The caller adds it to a view's list and deletes it.
    virtual CMotionVO* CreateDynamicEffect(int effect, PictureId pictureBase, POINT point, int value) = 0;
    // The effect object's animation has ended.
    virtual bool IsDynamicEffectFinished(CMotionVO* effect) = 0;
    // The effect's sound from the effect table; -1 for none.
    virtual int GetDynamicEffectSound(int effect) = 0;
};

// Installs the effects (null: none) and answers the ones replaced.
IDynamicEffects* SetDynamicEffects(IDynamicEffects* effects);
// Null while none is installed.
IDynamicEffects* GetDynamicEffects();
