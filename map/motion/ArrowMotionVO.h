// Missiles in flight: an arrow (a picture of sixteen directions) or a stone
// (one plain picture) that flies from a start to an end point along an arc,
// one step per frame, and calls its hit hook when it lands. The map's own
// missiles first wait out a start delay, so that a volley leaves one shot
// after another; a landing stone scatters splinters.
#pragma once

#include "framework/draw/FrameBuffer.h"
#include "ui/motion/MotionClock.h"
#include "ui/motion/MotionVO.h"

class CVornMapData;

class CArrowMotionVO : public CMotionVO {
    DECLARE_DYNAMIC(CArrowMotionVO)
public:
    static constexpr int kDefaultSpeed = 32;
    static constexpr DWORD kFlightInterval = 64;
    static constexpr int kDirectionFrames = 16;

    explicit CArrowMotionVO(LONG startOffset = 0, LONG loops = -1)
        : CMotionVO(startOffset, loops)
    {
    }

    // The picture as one row of sixteen directions (picture kind 0). The
    // points are where the picture's centre starts and lands. False (nothing
    // changed) when the picture is not registered.
    BOOL SetupPhased(PictureId picture, LONG fromX, LONG fromY, LONG depth, LONG toX, LONG toY);
    // The same with a drawable of sixteen frames the caller counted once.
    BOOL SetupSprite(CDIB* sprite, LONG fromX, LONG fromY, LONG depth, LONG toX, LONG toY);
    // One plain picture (picture kind 1), not turned in flight.
    BOOL SetupPlain(PictureId picture, LONG fromX, LONG fromY, LONG depth, LONG toX, LONG toY);
    // Pixels per step; the step count follows.
    void SetSpeed(int speed);
    // The flight is a straight line (an arc of height -1).
    void SetStraight(BOOL straight) { m_straight = straight; }

    // One step of the flight per update; after the last, the hit hook and the end.
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;
    // What a landing missile does; nothing for a plain arrow.
    virtual void OnHit() { }

    // The point and direction frame of step k of n between two points; false
    // when the arc cannot be formed (the point and frame are then left). The
    // arc's height is drawn anew for every step.
    static bool ArcPoint(POINT start, POINT end, int n, int k, bool straight, POINT& point, int& frame);
    // max(4, length / speed).
    static int StepCountFor(POINT start, POINT end, int speed);

    int m_speed = kDefaultSpeed;
    int m_stepCount = 4;
    int m_step = 0;
    BOOL m_straight = FALSE;
    POINT m_start {0, 0};
    POINT m_end {0, 0};
    int m_pictureKind = 0; // 0 sixteen directions, 1 plain

private:
    BOOL SetupWith(CDIB* sprite, int kind, LONG fromX, LONG fromY, LONG depth, LONG toX, LONG toY);
};
static_assert(FitsMotionBlock<CArrowMotionVO, kMotionPoolBlockSize>());

// The map's missiles: shot at a unit record after a delay, with the waiting
// flag while the delay runs.
class CMapArrowMotionVO : public CArrowMotionVO {
    DECLARE_DYNAMIC(CMapArrowMotionVO)
public:
    static constexpr PictureId kArrowPicture = 5610;
    static constexpr PictureId kStonePicture = 5608;
    static constexpr PictureId kSplinterPicture = 5636;
    static constexpr LONG kDepth = 50000;
    static constexpr int kStoneHitSound = 71;

    CMapArrowMotionVO() = default;

    // An arrow from the point at the unit's position, scattered by up to 32
    // pixels each way, after delay ms. False when it cannot be made.
    BOOL ShootAt(POINT from, CVornMapData* target, int delay);
    // A stone the same way.
    BOOL ThrowAt(POINT from, CVornMapData* target, int delay);

    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;
    void Draw(int dx, int dy, const RECT& clip, POINT origin) override;
    // A stone sounds and scatters two splinters where it lands.
    void OnHit() override;

    bool IsWaiting();

    CWaitTimer m_wait;

private:
    BOOL Launch(PictureId picture, bool plain, POINT from, CVornMapData* target, int delay);
};
static_assert(FitsMotionBlock<CMapArrowMotionVO, kMotionPoolBlockSize>());

// The point a facility's archer stands at, from its pixel position, by the
// facility's small frame (0..18) and the direction (0..7) it shoots in;
// false outside the table.
bool GetBowPoint(int smallFrame, int direction, POINT& offset);
