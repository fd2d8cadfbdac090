// A sprite that never takes the mouse: a picture shown through it never
// blocks a click on what lies behind it.
#pragma once

#include "framework/draw/Sprite.h"

class CVornNoHitCtrl : public CSprite {
    DECLARE_DYNAMIC(CVornNoHitCtrl)
public:
    CVornNoHitCtrl() = default;

    BOOL HitTest(int, int) const override { return FALSE; }
};
