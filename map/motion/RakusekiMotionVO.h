// Falling rocks: a boulder that a facility rolls down its slope onto a unit.
// It rolls from square to square along the downhill route found when the
// attack was recorded (straight at the unit without one), bounces into
// debris with a crash when it reaches the unit, and fades out.
#pragma once

#include "ui/motion/MotionVO.h"

class CSquareList;
class CVornMapData;

class CMapRakusekiMotionVO : public CMotionVO {
    DECLARE_DYNAMIC(CMapRakusekiMotionVO)
public:
    static constexpr PictureId kRockPicture = 5609;
    static constexpr PictureId kDebrisPicture = 5637;
    static constexpr int kFrames = 4;
    static constexpr int kSpeed = 16;
    static constexpr LONG kDepth = 50000;
    static constexpr DWORD kInterval = 64;
    static constexpr int kImpactSound = 75;
    static constexpr int kFadeStep = 32;
    // The picture's point that rolls along the ground.
    static constexpr POINT kGroundOffset {-13, -23};
    // Squares of a route the rock keeps; a longer route is followed to this
    // square, then straight on (no route the search finds is this long).
    static constexpr int kMaxRouteSquares = 32;

    CMapRakusekiMotionVO()
        : CMotionVO(0, -1)
    {
    }

    // From the source's lifted position at the target's, along the route's
    // squares when the route is not null or empty. False when the picture is
    // not registered or a record is missing.
    BOOL Setup(CVornMapData* source, CVornMapData* target, CSquareList* route);

    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

    // A step of up to speed pixels from the point along the straight line to
    // the target: the line point whose distance from the start lies nearer
    // the speed, never past the target.
    static POINT StepToward(POINT from, POINT to, int speed);

    int RouteSquaresLeft() const { return m_routeLength - m_routeStart; }
    BOOL HasHit() const { return m_impact; }
    POINT GetTarget() const { return m_target; }
    POINT GetFinalPoint() const { return m_final; }

    int m_speed = kSpeed;
    BOOL m_impact = FALSE;
    POINT m_final {0, 0};
    POINT m_target {0, 0};
    POINT m_correction {0, 0};
    POINT m_route[kMaxRouteSquares] = {};
    int m_routeStart = 0;
    int m_routeLength = 0;

private:
    // Takes the route's next square as the target.
    void TakeTargetFromRoute();
    void Impact();
};
static_assert(FitsMotionBlock<CMapRakusekiMotionVO, kMotionPoolBlockSize>());
