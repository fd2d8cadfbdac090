/*
 * Flies a missile picture from one point to another and ends it on arrival. A setup call fixes
 * both points and derives the step count from their distance and the speed. Every update then
 * counts one step up, asks ArcPoint for the place and direction frame of that step, and on the
 * last step calls OnHit instead of moving. The map's missile wraps this in a start delay that
 * holds back both movement and drawing, and its stones end with a sound and splinters. GetBowPoint
 * is a separate table lookup for where a facility's shot starts.
 */
#include "map/motion/ArrowMotionVO.h"

#include <cstdint>
#include <cstdlib>

#include "framework/draw/Sprite.h"
#include "map/display/MapDisplayData.h"
#include "map/motion/MapMotionVO.h"
#include "map/display/MapSoundOutput.h"
#include "map/motion/MapVOManager.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/dialog/PhasedSprites.h"

IMPLEMENT_DYNAMIC(CArrowMotionVO, CMotionVO)
IMPLEMENT_DYNAMIC(CMapArrowMotionVO, CArrowMotionVO)

namespace {

// Where an archer of a facility stands, from the facility's pixel position,
// by its small frame (rows: the three city forms, then fixed buildings 1..16)
// and the direction it shoots in (columns, 0..7). The points lie on the
// facility picture's rim, in proportion to the picture's size: cities
// 192 x 144, ports 128 x 96, passes 96 x 96, camps, forts, towers and
// castles 96 x 80, walls 64 x 48 and the stone soldiers 64 x 64.
constexpr POINT kBowPoints[19][8] = {
    {{82, -90}, {158, -39}, {82, -6}, {0, 43}, {-82, -8}, {-157, -37}, {-82, -91}, {0, -113}},
    {{82, -90}, {158, -39}, {82, -6}, {0, 43}, {-82, -8}, {-157, -37}, {-82, -91}, {0, -113}},
    {{82, -90}, {158, -39}, {82, -6}, {0, 43}, {-82, -8}, {-157, -37}, {-82, -91}, {0, -113}},
    {{55, -60}, {105, -26}, {55, -4}, {0, 29}, {-55, -5}, {-105, -25}, {-55, -61}, {0, -75}},
    {{41, -60}, {79, -26}, {41, -4}, {0, 29}, {-41, -5}, {-78, -25}, {-41, -61}, {0, -75}},
    {{41, -60}, {79, -26}, {41, -4}, {0, 29}, {-41, -5}, {-78, -25}, {-41, -61}, {0, -75}},
    {{41, -60}, {79, -26}, {41, -4}, {0, 29}, {-41, -5}, {-78, -25}, {-41, -61}, {0, -75}},
    {{41, -60}, {79, -26}, {41, -4}, {0, 29}, {-41, -5}, {-78, -25}, {-41, -61}, {0, -75}},
    {{41, -50}, {79, -22}, {41, -3}, {0, 24}, {-41, -4}, {-78, -21}, {-41, -51}, {0, -63}},
    {{41, -50}, {79, -22}, {41, -3}, {0, 24}, {-41, -4}, {-78, -21}, {-41, -51}, {0, -63}},
    {{41, -50}, {79, -22}, {41, -3}, {0, 24}, {-41, -4}, {-78, -21}, {-41, -51}, {0, -63}},
    {{41, -50}, {79, -22}, {41, -3}, {0, 24}, {-41, -4}, {-78, -21}, {-41, -51}, {0, -63}},
    {{27, -30}, {53, -13}, {27, -2}, {0, 14}, {-27, -3}, {-52, -12}, {-27, -30}, {0, -38}},
    {{27, -30}, {53, -13}, {27, -2}, {0, 14}, {-27, -3}, {-52, -12}, {-27, -30}, {0, -38}},
    {{27, -30}, {53, -13}, {27, -2}, {0, 14}, {-27, -3}, {-52, -12}, {-27, -30}, {0, -38}},
    {{27, -30}, {53, -13}, {27, -2}, {0, 14}, {-27, -3}, {-52, -12}, {-27, -30}, {0, -38}},
    {{27, -30}, {53, -13}, {27, -2}, {0, 14}, {-27, -3}, {-52, -12}, {-27, -30}, {0, -38}},
    {{27, -30}, {53, -13}, {27, -2}, {0, 14}, {-27, -3}, {-52, -12}, {-27, -30}, {0, -38}},
    {{27, -40}, {53, -17}, {27, -3}, {0, 19}, {-27, -4}, {-52, -16}, {-27, -40}, {0, -50}},
};

// Where a stone's splinters fly, from its position.
constexpr POINT kSplinterOffsets[2] = {{-11, -8}, {-14, -4}};
// The high byte is the opacity level and the low byte the mode, as in kDustBlend: 0x60 gives level
// 96.
constexpr BlendMode kSplinterBlend = 0x6002;
constexpr DWORD kSplinterInterval = 100;

// The direction frame (0..15) of a missile whose path climbs by w over a
// run of u (both in the arc's own units): the steeper, the further from 3
// (flat to the right) or 11 (flat to the left). On the way up a value on a
// boundary takes the flatter frame, on the way down the steeper one.
int DirectionFrame(bool rightward, std::int64_t w, std::int64_t u)
{
    // Slopes are compared by cross-multiplying, so nothing divides by u, which is 0 for a vertical
    // shot. With w = -100 and u = 100, 300 > 400 fails and 400 > 300 holds, so the code is 2 and a
    // rightward missile gets frame 1.
    if (w < 0) {
        const std::int64_t v = -w;
        int code;
        if (v > 4 * u)
            code = 0;
        else if (3 * v > 4 * u)
            code = 1;
        else if (4 * v > 3 * u)
            code = 2;
        else if (4 * v > u)
            code = 3;
        else
            code = 4;
        static constexpr int kRightUp[5] = {15, 0, 1, 2, 3};
        // ArcPoint mirrors the sign of w for leftward flights, so a negative w with rightward
        // false means a falling missile. That is why this row runs from flat 11 to 7, the steepest
        // frame of kRightDown.
        static constexpr int kLeftUp[5] = {7, 8, 9, 10, 11};
        return rightward ? kRightUp[code] : kLeftUp[code];
    }
    int code;
    if (4 * w < u)
        code = 0;
    else if (4 * w < 3 * u)
        code = 1;
    else if (3 * w < 4 * u)
        code = 2;
    else if (w < 4 * u)
        code = 3;
    else
        code = 4;
    static constexpr int kRightDown[5] = {3, 4, 5, 6, 7};
    // Leftward missiles reach this row while rising. A vertical shot counts as leftward with u = 0
    // and takes the last code: straight up gives 15 here, straight down gives 7 from kLeftUp.
    static constexpr int kLeftDown[5] = {11, 12, 13, 14, 15};
    return rightward ? kRightDown[code] : kLeftDown[code];
}

} // namespace

bool GetBowPoint(int smallFrame, int direction, POINT& offset)
{
    // Outside the table the caller's offset stays untouched, so the result must be checked before
    // it is used.
    if (smallFrame < 0 || smallFrame >= 19 || direction < 0 || direction >= 8)
        return false;
    offset = kBowPoints[smallFrame][direction];
    return true;
}

// --- the flight -------------------------------------------------------------------------

int CArrowMotionVO::StepCountFor(POINT start, POINT end, int speed)
{
    // The minimum keeps short shots visible: 640 pixels at speed 32 make 20 steps, while 100
    // pixels would make 3 and are raised to 4. A speed of 0 or less counts as 1, which avoids a
    // division by zero.
    const std::int64_t dx = end.x - start.x, dy = end.y - start.y;
    const int steps = sqr(dx * dx + dy * dy) / (speed > 0 ? speed : 1);
    return steps > 4 ? steps : 4;
}

bool CArrowMotionVO::ArcPoint(POINT start, POINT end, int n, int k, bool straight, POINT& point, int& frame)
{
    if (n <= 0)
        return false;
    const std::int64_t dx = end.x - start.x, dy = end.y - start.y;
    // The vertical distance counts double on the isometric map.
    std::int64_t d = sqr(dx * dx + 4 * dy * dy);
    // A floor on the distance keeps g, and so the divisions below, above zero even when both
    // points coincide.
    if (d < 4)
        d = 4;
    const std::int64_t quarter = (d + 3) / 4;
    if (!straight && quarter == 0)
        return false;
    // Heights are negative because y grows downwards. A straight flight uses -1, which the halving
    // in point.y rounds away to nothing.
    const std::int64_t h = straight ? -1 : -quarter;
    // The arc flutters: its height is drawn anew for every step.
    std::int64_t height = h * (disp_rnd(41) + 80) / 100;
    // Integer division can cut the height to 0, as -1 * 80 / 100 does, and g divides by it.
    if (height == 0)
        height = h;
    // g is chosen so that the parabola is zero at both ends whatever height was drawn, so the
    // flutter never shifts the start or the landing. For dx = 320, dy = 0 and a draw of 100
    // percent, d is 320, height -80 and g 320; at the ends 160 * 160 / 320 cancels the 80, and in
    // the middle the missile is 80 / 2 = 40 pixels up.
    const std::int64_t g = d * d / (-4 * height);
    if (g < 1)
        return false;
    const std::int64_t s = k * d / n;
    const std::int64_t fromMiddle = s - d / 2;
    point.x = static_cast<LONG>(start.x + k * dx / n);
    point.y = static_cast<LONG>(start.y + k * dy / n + (height + fromMiddle * fromMiddle / g) / 2);
    // The factor dx and the switched sign of dy / 2 mirror w for leftward flights. In the example
    // above the first step has w = -320 to the right, giving frame 1, and w = 320 to the left,
    // giving frame 13.
    const std::int64_t w = (2 * s - d) * dx / g + (dx >= 1 ? dy / 2 : -dy / 2);
    frame = DirectionFrame(start.x < end.x, w, dx < 0 ? -dx : dx);
    return true;
}

BOOL CArrowMotionVO::SetupWith(CDIB* sprite, int kind, LONG fromX, LONG fromY, LONG depth, LONG toX, LONG toY)
{
    if (!sprite)
        return 0;
    // Positions are the picture's top left corner, so half its size comes off both points to make
    // its centre follow the path.
    const LONG halfW = sprite->GetWidth() / 2, halfH = sprite->GetHeight() / 2;
    m_start = POINT {fromX - halfW, fromY - halfH};
    m_end = POINT {toX - halfW, toY - halfH};
    m_pictureKind = kind;
    m_step = 0;
    Setup(sprite, 1, kind == 0 ? kDirectionFrames : 1, m_start.x, m_start.y);
    SetZ(depth);
    m_stepCount = StepCountFor(m_start, m_end, m_speed);
    SetInterval(kFlightInterval);
    // The flight moves the picture whatever its frames.
    SetForceAdvance(TRUE);
    return 1;
}

BOOL CArrowMotionVO::SetupPhased(PictureId picture, LONG fromX, LONG fromY, LONG depth, LONG toX, LONG toY)
{
    return SetupWith(CreatePhasedSprite(picture, kDirectionFrames), 0, fromX, fromY, depth, toX, toY);
}

BOOL CArrowMotionVO::SetupSprite(CDIB* sprite, LONG fromX, LONG fromY, LONG depth, LONG toX, LONG toY)
{
    return SetupWith(sprite, 0, fromX, fromY, depth, toX, toY);
}

BOOL CArrowMotionVO::SetupPlain(PictureId picture, LONG fromX, LONG fromY, LONG depth, LONG toX, LONG toY)
{
    CDIB* sprite
        = GetFrameBuffer() && GetFrameBuffer()->GetPictureSurface(picture) ? NewPictureDrawable(picture) : nullptr;
    return SetupWith(sprite, 1, fromX, fromY, depth, toX, toY);
}

void CArrowMotionVO::SetSpeed(int speed)
{
    // The step already reached is kept, so a change in mid-flight makes the missile jump to that
    // step of the new count. Before the flight, the order of this call and the setup does not
    // matter, as both compute the count from m_speed.
    m_speed = speed;
    m_stepCount = StepCountFor(m_start, m_end, m_speed);
}

BOOL CArrowMotionVO::Advance(int& frame, POINT& position, LONG&, DWORD)
{
    // Counting comes first, so a flight of 4 steps moves on steps 1 to 3 and hits on the 4th. The
    // end point itself is never written to position.
    ++m_step;
    if (m_step >= m_stepCount) {
        OnHit();
        return 0;
    }
    POINT point {};
    int direction = 0;
    // When no arc can be formed, the missile stays where it is for this step but still counts
    // towards the hit.
    if (ArcPoint(m_start, m_end, m_stepCount, m_step, m_straight != FALSE, point, direction)) {
        position = point;
        if (m_pictureKind == 0)
            frame = direction;
    }
    return 1;
}

// --- the map's missiles -------------------------------------------------------------------

bool CMapArrowMotionVO::IsWaiting()
{
    return IsStartDelayRunning(m_wait, m_dwFlags);
}

BOOL CMapArrowMotionVO::Launch(PictureId picture, bool plain, POINT from, CVornMapData* target, int delay)
{
    if (!target)
        return 0;
    // The aim is a copy taken at launch, so the missile does not follow a target that moves later.
    // Each axis is shifted by -32 to 32 pixels.
    POINT to = target->GetPixelPos();
    to.x += disp_rnd(65) - 32;
    to.y += disp_rnd(65) - 32;
    const BOOL made = plain ? SetupPlain(picture, from.x, from.y, kDepth, to.x, to.y)
                            : SetupPhased(picture, from.x, from.y, kDepth, to.x, to.y);
    if (!made)
        return 0;
    SetForceAdvance(TRUE);
    SetInterval(kFlightInterval);
    // A negative delay counts as none.
    m_wait.Start(delay > 0 ? static_cast<DWORD>(delay) : 0);
    return 1;
}

BOOL CMapArrowMotionVO::ShootAt(POINT from, CVornMapData* target, int delay)
{
    return Launch(kArrowPicture, false, from, target, delay);
}

BOOL CMapArrowMotionVO::ThrowAt(POINT from, CVornMapData* target, int delay)
{
    return Launch(kStonePicture, true, from, target, delay);
}

BOOL CMapArrowMotionVO::Advance(int& frame, POINT& position, LONG& depth, DWORD frames)
{
    // The base is not called while waiting, so m_step stands still and the whole flight is still
    // ahead when the delay ends. Returning 1 keeps the missile alive.
    if (IsWaiting())
        return 1;
    return CArrowMotionVO::Advance(frame, position, depth, frames);
}

void CMapArrowMotionVO::Draw(int dx, int dy, const RECT& clip, POINT origin)
{
    if (IsWaiting())
        return;
    CArrowMotionVO::Draw(dx, dy, clip, origin);
}

void CMapArrowMotionVO::OnHit()
{
    if (m_pictureKind != 1)
        return;
    // The sound is placed at the middle of the picture's rectangle, while the splinters start from
    // the position m_x, m_y.
    RECT r {};
    GetRect(&r);
    GetMapSoundOutput().PlayEffectAt(kStoneHitSound, POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, -1, FALSE);
    ScatterPieces(
        m_pList, kSplinterPicture, 4, POINT {m_x, m_y}, kSplinterOffsets, 2, m_z, kSplinterInterval, kSplinterBlend);
}
