/*
 * Moves a rock sprite over the map one step per Advance call and fades it out after the impact.
 * Setup creates the sprite, copies the route's squares into the object and chooses the first
 * target. Advance steps towards that target and, on reaching it, takes the next square, then the
 * final point, where Impact plays the sound and scatters the debris. From then on m_impact turns
 * Advance to fading, until it returns 0. Setup must have succeeded before the first Advance, as
 * the targets and the sprite come from it.
 */
#include "map/motion/RakusekiMotionVO.h"

#include <cmath>
#include <cstdint>

#include "framework/draw/Sprite.h"
#include "map/display/MapDisplayData.h"
#include "map/ground/MapGrid.h"
#include "map/motion/MapMotionVO.h"
#include "map/display/MapSoundOutput.h"
#include "map/motion/MapVOManager.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/dialog/PhasedSprites.h"
#include "world/lists/MapLists.h"
#include "world/records/SquareData.h"

IMPLEMENT_DYNAMIC(CMapRakusekiMotionVO, CMotionVO)

namespace {

constexpr POINT kDebrisOffsets[4] = {{-39, -4}, {-24, -1}, {-9, -4}, {5, -12}};
constexpr BlendMode kDebrisBlend = 0x6002;
constexpr DWORD kDebrisInterval = 100;
// The high byte is the level that Advance fades from, here the full 255.
constexpr BlendMode kOpaqueAlpha = 0xFF02;

POINT Shifted(POINT p)
{
    return POINT {p.x + CMapRakusekiMotionVO::kGroundOffset.x, p.y + CMapRakusekiMotionVO::kGroundOffset.y};
}

// The squares are taken in 64 bits: a gap of 50000 pixels squared is 2.5 billion, more than a LONG
// holds.
std::int64_t DistanceSquared(POINT a, POINT b)
{
    const std::int64_t dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Moves one coordinate without passing the goal: from 10 to 50 at speed 16 gives 26, and from 40
// it gives 50.
LONG Toward(LONG from, LONG to, int speed)
{
    if (to > from)
        return to - from > speed ? from + speed : to;
    return from - to > speed ? from - speed : to;
}

} // namespace

POINT CMapRakusekiMotionVO::StepToward(POINT from, POINT to, int speed)
{
    if (from.x == to.x && from.y == to.y)
        return from;
    // On a level or upright line Toward leaves the equal coordinate alone, so no line walk is
    // needed.
    if (from.x == to.x || from.y == to.y)
        return POINT {Toward(from.x, to.x, speed), Toward(from.y, to.y, speed)};
    // Bresenham's line from the start until the distance reaches the speed.
    const LONG dx = to.x > from.x ? to.x - from.x : from.x - to.x;
    const LONG dy = to.y > from.y ? to.y - from.y : from.y - to.y;
    const LONG sx = to.x > from.x ? 1 : -1, sy = to.y > from.y ? 1 : -1;
    // Distances are compared as squares, so the loop needs no square root for each pixel.
    const std::int64_t wanted = static_cast<std::int64_t>(speed) * speed;
    LONG error = dx - dy;
    POINT previous = from, point = from;
    while (point.x != to.x || point.y != to.y) {
        previous = point;
        const LONG twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            point.x += sx;
        }
        if (twice < dx) {
            error += dx;
            point.y += sy;
        }
        if (DistanceSquared(point, from) >= wanted)
            break;
    }
    // The whole way was shorter than the speed, so the step ends on the target itself.
    if (point.x == to.x && point.y == to.y && DistanceSquared(point, from) < wanted)
        return point;
    // The earlier point is nearer the speed when the speed lies closer to
    // its distance than to the later point's: 2 x speed < d1 + d2.
    const double d1 = std::sqrt(static_cast<double>(DistanceSquared(previous, from)));
    const double d2 = std::sqrt(static_cast<double>(DistanceSquared(point, from)));
    // From (0, 0) to (100, 100) at speed 16 the walk stops at (12, 12), about 16.97 away, after
    // (11, 11), about 15.56 away. As 32 is less than 32.53, the earlier point is returned.
    return 2.0 * speed < d1 + d2 ? previous : point;
}

BOOL CMapRakusekiMotionVO::Setup(CVornMapData* source, CVornMapData* target, CSquareList* route)
{
    if (!source || !target)
        return 0;
    // Created before any member changes, so a missing picture leaves the object as it was.
    CPhasedSprite* sprite = CreatePhasedSprite(kRockPicture, kFrames);
    if (!sprite)
        return 0;
    const POINT start = Shifted(source->GetPixelPos());
    m_final = target->GetPixelPos();
    m_routeStart = 0;
    m_routeLength = 0;
    if (route) {
        // The positions are copied, so the rock does not need the route list after Setup. Null
        // entries take no place in the array.
        for (CGameDataList::Position pos = route->GetHeadPosition(); pos && m_routeLength < kMaxRouteSquares;) {
            const auto* square = static_cast<CSquareData*>(CGameDataList::GetNext(pos));
            if (square)
                m_route[m_routeLength++] = square->GetPosition();
        }
    }
    if (m_routeLength > 0) {
        const POINT first = RaiseByGround(MapSquareCenterToPixel(m_route[0].x, m_route[0].y));
        // Taken while m_final is still unshifted, like first. TakeTargetFromRoute adds the ground
        // offset itself, so shifting earlier would count it twice.
        m_correction = POINT {m_final.x - first.x, m_final.y - first.y};
        m_final = Shifted(m_final);
        TakeTargetFromRoute();
    } else {
        m_final = Shifted(m_final);
        m_target = m_final;
    }
    CMotionVO::Setup(sprite, 1, kFrames, start.x, start.y);
    SetZ(kDepth);
    SetInterval(kInterval);
    SetBlendMode(kOpaqueAlpha);
    m_impact = FALSE;
    return 1;
}

void CMapRakusekiMotionVO::TakeTargetFromRoute()
{
    // Needs a square left, which both callers check first. That also keeps n above zero for the
    // division below.
    const POINT square = m_route[m_routeStart++];
    const int n = m_routeLength;
    const int k = m_routeStart; // n - the squares left
    const POINT lifted = RaiseByGround(MapSquareCenterToPixel(square.x, square.y));
    // The correction grows evenly along the route. With (12, -8) and four squares the shares are
    // (3, -2), (6, -4), (9, -6) and (12, -8).
    m_target = Shifted(POINT {lifted.x + m_correction.x * k / n, lifted.y + m_correction.y * k / n});
}

// Works from the object's stored position and rectangle, so Advance has to call SetPos with the
// landing point first.
void CMapRakusekiMotionVO::Impact()
{
    m_impact = TRUE;
    GetMapSoundOutput().PlayEffectAt(kImpactSound, POINT {m_x, m_y}, -1, FALSE);
    RECT r {};
    GetRect(&r);
    const POINT centre {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScatterPieces(m_pList, kDebrisPicture, 4, centre, kDebrisOffsets, 4, m_z, kDebrisInterval, kDebrisBlend);
}

BOOL CMapRakusekiMotionVO::Advance(int& frame, POINT& position, LONG& depth, DWORD frames)
{
    if (m_impact) {
        const int level = m_pSprite ? static_cast<int>((m_pSprite->m_blendMode >> 8) & 0xFF) : 0;
        // From 255 the levels go 223, 191 and so on down to 31. The next step is larger than what
        // is left, and a level of 0 ends the rock.
        const int faded = limsub(level, kFadeStep);
        if (faded == 0)
            return 0;
        SetBlendMode(static_cast<BlendMode>(faded) * 256 + BLEND_ALPHA);
    } else {
        // One step per call, whatever frames says. A step that reaches its target ends there, and
        // the unused distance is not carried over to the next square.
        position = StepToward(position, m_target, m_speed);
        if (position.x == m_target.x && position.y == m_target.y) {
            if (RouteSquaresLeft() > 0) {
                TakeTargetFromRoute();
            } else if (m_target.x == m_final.x && m_target.y == m_final.y) {
                // The debris bursts from where the rock lands.
                SetPos(position.x, position.y);
                Impact();
            } else {
                // The last square's target need not be the final point, so the rock rolls on to it
                // before the impact.
                m_target = m_final;
            }
        }
    }
    return CMotionVO::Advance(frame, position, depth, frames);
}
