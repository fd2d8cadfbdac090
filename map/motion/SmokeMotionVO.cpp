/*
 * Plays animated smoke on the map and says where on a facility it may rise. Setup loads the
 * picture of a type and sets its place, depth, interval and drawing mode; the free functions turn
 * a fixed-building index into points of the constant tables. A SmokePoints result only refers to
 * such a table and owns nothing, so it stays valid for the whole run. An index or type without
 * smoke gives an empty result, a false return or kNoPicture.
 */
#include "map/motion/SmokeMotionVO.h"

#include "platform/dovaded/Dovaded.h"

IMPLEMENT_DYNAMIC(CMapSmokeMotionVO, CMapMotionVO)

namespace {

// Indexed by smoke type. The numbers don't run in type order (type 0 is 5613, type 1 is 5611), so
// a picture can't be computed from the type.
constexpr PictureId kSmokePictures[CMapSmokeMotionVO::kTypeCount] = {5613, 5611, 5612, 5614, 5615};
constexpr BlendMode kDemonstrationBlend = 0x8004; // additive, level 128
constexpr BlendMode kSmokeBlend = BLEND_PALETTE_ALPHA;

// Facilities cover 3 x 3 squares (a diamond 192 x 96 around the position),
// the large passes 3 x 5 and the walls 3 squares in a row; +1 in x runs
// (32, 16) across the map pixels, +1 in y (-32, 16). Each table spreads its
// points over that ground: rings around the courtyard, rows along a wall.
// Stand smoke; the tables with extra points end with five points on the
// back half of a smaller ring, where the smoke rises behind the roofs.
constexpr POINT kStandCity[20] = {{52, -52}, {45, -39}, {31, -28}, {10, -20}, {-14, -15}, {-40, -14}, {-66, -18},
    {-88, -25}, {-105, -35}, {-114, -47}, {-116, -60}, {-109, -73}, {-95, -84}, {-74, -92}, {-50, -97}, {-24, -98},
    {2, -94}, {24, -87}, {41, -77}, {50, -65}};
// The first 11 points are the ring and the last 5 the extra points. GetStandSmokePoints splits the
// table at 11, so both must change together.
constexpr POINT kStandPort[16] = {{23, -50}, {8, -36}, {-19, -29}, {-51, -30}, {-76, -39}, {-88, -54}, {-82, -69},
    {-60, -80}, {-29, -84}, {1, -79}, {20, -66}, {-70, -78}, {-56, -88}, {-32, -92}, {-8, -88}, {6, -78}};
constexpr POINT kStandGate0[8]
    = {{14, -47}, {-10, -29}, {-46, -27}, {-74, -42}, {-78, -65}, {-54, -83}, {-18, -85}, {10, -70}};
constexpr POINT kStandGate1[8]
    = {{5, -37}, {-28, -26}, {-63, -33}, {-80, -53}, {-69, -75}, {-36, -86}, {-1, -79}, {16, -59}};
constexpr POINT kStandPassY[13] = {{-104, -25}, {-94, -42}, {-70, -62}, {-37, -80}, {-3, -93}, {25, -98}, {39, -93},
    {37, -79}, {20, -60}, {-10, -41}, {-44, -24}, {-76, -15}, {-98, -16}};
constexpr POINT kStandPassX[13] = {{36, -17}, {17, -15}, {-14, -22}, {-48, -37}, {-79, -57}, {-99, -76}, {-104, -91},
    {-92, -98}, {-66, -95}, {-33, -83}, {1, -65}, {27, -45}, {40, -28}};
// Split at 13 in GetStandSmokePoints; the five extra points equal those of kStandPort.
constexpr POINT kStandCamp[18]
    = {{20, -45}, {4, -34}, {-21, -29}, {-47, -29}, {-71, -36}, {-85, -47}, {-87, -60}, {-77, -73}, {-56, -81},
        {-30, -84}, {-4, -80}, {15, -71}, {24, -58}, {-70, -78}, {-56, -88}, {-32, -92}, {-8, -88}, {6, -78}};
constexpr POINT kStandFort[13] = {{20, -53}, {11, -42}, {-7, -33}, {-31, -30}, {-55, -33}, {-74, -41}, {-83, -52},
    {-81, -65}, {-67, -75}, {-45, -81}, {-21, -81}, {2, -76}, {16, -66}};
// Split at 11, like kStandPort, but with its own five extra points.
constexpr POINT kStandTower[16] = {{6, -50}, {-6, -41}, {-27, -36}, {-49, -38}, {-66, -45}, {-72, -56}, {-65, -67},
    {-48, -74}, {-26, -76}, {-5, -71}, {7, -61}, {-59, -84}, {-48, -91}, {-32, -94}, {-16, -91}, {-5, -84}};
// The row follows the y direction. With the foot offset (32, 56) added, {-72, -36} stands at (-40,
// 20) and {8, -76} at (40, -20), so the row is centred on the position.
constexpr POINT kStandWallY[8]
    = {{-72, -36}, {-61, -42}, {-49, -47}, {-38, -53}, {-26, -59}, {-15, -65}, {-3, -70}, {8, -76}};
constexpr POINT kStandWallX[8]
    = {{-72, -76}, {-61, -70}, {-49, -65}, {-38, -59}, {-26, -53}, {-15, -47}, {-3, -42}, {8, -36}};
constexpr POINT kStandRampartY[9]
    = {{-76, -34}, {-65, -40}, {-54, -45}, {-43, -50}, {-32, -56}, {-21, -62}, {-10, -67}, {1, -72}, {12, -78}};
constexpr POINT kStandRampartX[9]
    = {{-76, -78}, {-65, -72}, {-54, -67}, {-43, -62}, {-32, -56}, {-21, -50}, {-10, -45}, {1, -40}, {12, -34}};
// Damage smoke of types 1 and 2.
constexpr POINT kDamageCity1[4] = {{21, -42}, {-61, -30}, {-85, -70}, {-3, -82}};
constexpr POINT kDamageCity2[2] = {{-18, -37}, {-46, -75}};
constexpr POINT kDamage1[2] = {{-2, -46}, {-62, -66}};
constexpr POINT kDamage2[2] = {{-50, -40}, {-14, -72}};
constexpr POINT kDamagePass2[3] = {{-10, -39}, {-72, -55}, {-14, -74}};
constexpr POINT kDamageWallY1[2] = {{-60, -42}, {-4, -70}};
// One smoke in the middle: -32 + 32 and -56 + 56 put the foot exactly on the position. Along y,
// type 1 has two places and type 2 one; along x it is the reverse.
constexpr POINT kDamageWallY2[1] = {{-32, -56}};
constexpr POINT kDamageWallX1[1] = {{-32, -56}};
constexpr POINT kDamageWallX2[2] = {{-60, -70}, {-4, -42}};
// Burst demonstrations.
constexpr POINT kBurstCity[7] = {{35, -46}, {-6, -23}, {-67, -26}, {-101, -51}, {-83, -80}, {-27, -91}, {26, -76}};
constexpr POINT kBurst5[5] = {{10, -49}, {-31, -34}, {-74, -49}, {-58, -74}, {-7, -74}};
constexpr POINT kBurstGate0[2] = {{-62, -41}, {-2, -71}};
constexpr POINT kBurstGate1[2] = {{-62, -71}, {-2, -41}};
constexpr POINT kBurstPassY[3] = {{-88, -28}, {-32, -56}, {24, -84}};
constexpr POINT kBurstPassX[3] = {{-88, -84}, {-32, -56}, {24, -28}};
// Puff demonstrations, by group: the city; ports, passes and camps; the
// large passes; forts; towers; castles.
constexpr POINT kPuffPoints[6] = {{-32, -110}, {-32, -80}, {-32, -90}, {-32, -76}, {-32, -96}, {-32, -84}};

template <size_t N> SmokePoints Points(const POINT (&table)[N])
{
    // N comes from the array itself, so the count can't drift from the table when points are
    // added.
    return SmokePoints {table, static_cast<int>(N)};
}

// The first n points of a table.
template <size_t N> SmokePoints First(const POINT (&table)[N], int n)
{
    // n isn't compared with N, so the caller must keep it within the table.
    return SmokePoints {table, n};
}

} // namespace

PictureId CMapSmokeMotionVO::GetPicture(int type)
{
    return type >= 0 && type < kTypeCount ? kSmokePictures[type] : kNoPicture;
}

BOOL CMapSmokeMotionVO::Setup(int type, LONG x, LONG y, LONG depth)
{
    // The range test comes first because the same expression indexes the picture table. On failure
    // the position, depth and the settings below are left untouched.
    if (type < 0 || type >= kTypeCount || !SetPhasedPicture(kSmokePictures[type], kFrames))
        return FALSE;
    SetPos(x, y);
    SetZ(depth);
    // A random start frame keeps several smokes on one facility from moving in step.
    SetFrame(disp_rnd(kFrames));
    // Types 3 and 4 are the demonstrations; they get the longer interval and additive drawing
    // instead of palette alpha.
    const bool demonstration = type >= 3;
    SetInterval(demonstration ? 125 : 100);
    SetBlendMode(demonstration ? kDemonstrationBlend : kSmokeBlend);
    return TRUE;
}

void GetStandSmokePoints(int fixedBuilding, SmokePoints& main, SmokePoints& extra)
{
    // Both results are emptied first, so an unknown index leaves no points, and a facility without
    // extra places returns count 0 in extra.
    main = SmokePoints {};
    extra = SmokePoints {};
    switch (fixedBuilding) {
    case 0:
        main = Points(kStandCity);
        break;
    case 1:
    case 16:
        main = First(kStandPort, 11);
        extra = SmokePoints {kStandPort + 11, 5};
        break;
    case 2:
        main = Points(kStandGate0);
        break;
    case 3:
        main = Points(kStandGate1);
        break;
    case 4:
        main = Points(kStandPassY);
        break;
    case 5:
        main = Points(kStandPassX);
        break;
    case 6:
        main = First(kStandCamp, 13);
        extra = SmokePoints {kStandCamp + 13, 5};
        break;
    case 7:
    case 9:
        main = Points(kStandFort);
        break;
    case 8:
        main = First(kStandTower, 11);
        extra = SmokePoints {kStandTower + 11, 5};
        break;
    case 10:
        main = Points(kStandWallY);
        break;
    case 11:
        main = Points(kStandWallX);
        break;
    case 12:
    case 14:
        main = Points(kStandRampartY);
        break;
    case 13:
    case 15:
        main = Points(kStandRampartX);
        break;
    default:
        break;
    }
}

SmokePoints GetDamageSmokePoints(int fixedBuilding, int type)
{
    // The range must be tested here, since the default branch below hands points to whatever
    // reaches it: 1, 2, 3, 6 to 9 and 16.
    if (fixedBuilding < 0 || fixedBuilding > 16 || (type != 1 && type != 2))
        return SmokePoints {};
    const bool first = type == 1;
    switch (fixedBuilding) {
    case 0:
        return first ? Points(kDamageCity1) : Points(kDamageCity2);
    case 4:
    case 5:
        // The passes share the type 1 places of the default group but have three places of their
        // own for type 2.
        return first ? Points(kDamage1) : Points(kDamagePass2);
    case 10:
    case 12:
    case 14:
        return first ? Points(kDamageWallY1) : Points(kDamageWallY2);
    case 11:
    case 13:
    case 15:
        return first ? Points(kDamageWallX1) : Points(kDamageWallX2);
    default:
        return first ? Points(kDamage1) : Points(kDamage2);
    }
}

SmokePoints GetBurstPoints(int fixedBuilding)
{
    switch (fixedBuilding) {
    case 0:
        return Points(kBurstCity);
    case 1:
    case 6:
    case 7:
    case 8:
    case 9:
        return Points(kBurst5);
    case 2:
        return Points(kBurstGate0);
    case 3:
        return Points(kBurstGate1);
    case 4:
        return Points(kBurstPassY);
    case 5:
        return Points(kBurstPassX);
    // Indices 10 to 16 end here too: they have no burst places.
    default:
        return SmokePoints {};
    }
}

// Picks a group by index and then the group's single point. On false the caller's point is left as
// it was.
bool GetPuffPoint(int fixedBuilding, POINT& point)
{
    int group;
    switch (fixedBuilding) {
    case 0:
        group = 0;
        break;
    case 1:
    case 2:
    case 3:
    case 6:
        group = 1;
        break;
    case 4:
    case 5:
        group = 2;
        break;
    case 7:
        group = 3;
        break;
    case 8:
        group = 4;
        break;
    case 9:
        group = 5;
        break;
    default:
        return false;
    }
    // The x of -32 centres the 64 pixel wide picture on the position, so the groups differ only in
    // height. Group 0 puts the foot at -110 + 56 = -54, which is 54 pixels above the position.
    point = kPuffPoints[group];
    return true;
}
