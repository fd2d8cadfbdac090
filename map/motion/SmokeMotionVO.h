// Smoke over facilities: a map motion object of one of five smoke pictures
// (type 0 the cooking fires of a standing garrison, 1 and 2 the smoke of
// damage, 3 a burst and 4 a puff of a facility's command demonstration),
// endless or for one pass. The places where smoke may rise are tables by
// fixed-building index, fitted to the facility pictures: each point is the
// top-left of a 64 x 64 smoke picture whose foot (32, 56) stands on the
// facility, from the facility's lifted pixel position.
#pragma once

#include "map/motion/MapMotionVO.h"
#include "ui/motion/MotionVO.h"

struct SmokePoints {
    const POINT* points = nullptr;
    int count = 0;
};

class CMapSmokeMotionVO : public CMapMotionVO {
    DECLARE_DYNAMIC(CMapSmokeMotionVO)
public:
    static constexpr int kTypeCount = 5;
    static constexpr int kFrames = 8;

    // loops 1: one pass; -1: until removed.
    explicit CMapSmokeMotionVO(LONG loops = -1)
        : CMapMotionVO(0, loops)
    {
    }

    // The type's picture from a random frame, at the point and depth; false
    // for a type outside 0..4 or a missing picture.
    BOOL Setup(int type, LONG x, LONG y, LONG depth);

    static PictureId GetPicture(int type);
};
static_assert(FitsMotionBlock<CMapSmokeMotionVO, kMotionPoolBlockSize>());

// The cooking-fire places of a standing facility: the main points (drawn
// in front of the facility's parts) and the extra ones (behind them).
void GetStandSmokePoints(int fixedBuilding, SmokePoints& main, SmokePoints& extra);
// The places of damage smoke of type 1 or 2.
SmokePoints GetDamageSmokePoints(int fixedBuilding, int type);
// The places of a burst demonstration.
SmokePoints GetBurstPoints(int fixedBuilding);
// The place of a puff demonstration; false for an index without one.
bool GetPuffPoint(int fixedBuilding, POINT& point);
