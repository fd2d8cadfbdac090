// The fixed tables of the terrain: texture sheets by terrain kind, tile
// classes, the terrain sheets with their palettes, and the archives and
// season palettes they come from.

#include <cstdio>

#include "framework/draw/PictureArchive.h"
#include "map/ground/MainmapGround.h"
#include "map/ground/TerrainTables.h"
#include "world/records/GameProgress.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kKindCount = 17;
constexpr int kTextureBase[kKindCount] = {10331, 10006, 10525, 10198, 10717, 10255, 10523, 10774, 10312, 10315, 10319,
    10315, 10315, 10006, 10006, 10323, 10327};
// The count also sets the stride between elevations: a sloped kind has 9 shape sheets per variant,
// so kind 3 moves on 27 sheets for each elevation. A wrong count shifts every elevation above the
// lowest.
constexpr int kVariantCount[kKindCount] = {3, 3, 3, 3, 3, 3, 2, 3, 3, 4, 4, 1, 1, 3, 3, 4, 4};
constexpr int kTextureGroup[kKindCount] = {12, 14, 7, 9, 8, 11, 5, 6, 10, 4, 3, 4, 4, 15, 13, 2, 1};
// Maps the corner lift bits to one of nine shapes, 0 to 8. Bits 0, 3, 12 and 15 all take shape 0,
// and pairs such as 1 and 13 share one, so the bits cannot be recovered from a shape.
constexpr int kSlopeShape[16] = {0, 5, 8, 0, 7, 2, 4, 7, 6, 1, 3, 6, 0, 5, 8, 0};

bool IsKind(int k)
{
    return k >= 0 && k < kKindCount;
}

bool IsSlopedKind(int k)
{
    return (k >= 0 && k <= 5) || k == 13 || k == 14;
}

void ElevationRange(int k, int& low, int& high)
{
    if (k == 0 || k == 1 || k == 2 || k == 13 || k == 14) {
        low = 0;
        high = 7;
    } else if (k >= 3 && k <= 5) {
        low = 0;
        high = 2;
    } else {
        low = high = 1;
    }
}

int CountLifts(int lift)
{
    return (lift & 1) + ((lift >> 1) & 1) + ((lift >> 2) & 1) + ((lift >> 3) & 1);
}

// Placement offsets by corner lift bits (rows) and direction (own tile, 1..8).
constexpr POINT kPlacement[16][9] = {
    {{32, 48}, {0, 64}, {64, 64}, {0, 32}, {64, 32}, {32, 80}, {0, 48}, {95, 48}, {32, 23}},
    {{32, 36}, {0, 64}, {64, 64}, {4, 15}, {64, 15}, {32, 80}, {0, 48}, {96, 48}, {32, 10}},
    {{32, 47}, {0, 64}, {64, 64}, {0, 32}, {64, 32}, {32, 66}, {0, 48}, {96, 48}, {32, 23}},
    {{32, 36}, {0, 64}, {64, 64}, {4, 15}, {64, 15}, {32, 66}, {0, 48}, {96, 48}, {32, 10}},
    {{32, 48}, {4, 53}, {64, 64}, {0, 30}, {64, 32}, {32, 80}, {0, 38}, {96, 48}, {32, 27}},
    {{32, 37}, {4, 53}, {64, 64}, {0, 22}, {64, 15}, {32, 80}, {0, 38}, {96, 48}, {32, 13}},
    {{32, 38}, {0, 54}, {64, 64}, {0, 30}, {64, 32}, {32, 66}, {0, 38}, {96, 48}, {32, 23}},
    {{32, 37}, {0, 53}, {64, 63}, {0, 21}, {64, 16}, {32, 66}, {0, 37}, {96, 47}, {32, 13}},
    {{32, 48}, {0, 64}, {64, 53}, {0, 32}, {64, 30}, {32, 80}, {0, 48}, {96, 38}, {32, 27}},
    {{32, 37}, {0, 64}, {64, 53}, {4, 15}, {64, 22}, {32, 80}, {0, 48}, {96, 38}, {32, 13}},
    {{32, 38}, {0, 64}, {64, 54}, {0, 32}, {64, 30}, {32, 66}, {0, 48}, {96, 38}, {32, 23}},
    {{32, 37}, {0, 63}, {64, 53}, {4, 16}, {64, 21}, {32, 66}, {0, 47}, {96, 37}, {32, 13}},
    {{32, 45}, {4, 54}, {64, 54}, {0, 29}, {64, 29}, {32, 79}, {0, 37}, {96, 37}, {32, 27}},
    {{32, 37}, {4, 54}, {64, 54}, {0, 21}, {64, 21}, {32, 79}, {0, 37}, {96, 37}, {32, 13}},
    {{32, 56}, {0, 63}, {64, 63}, {0, 39}, {64, 39}, {32, 80}, {0, 47}, {96, 47}, {32, 37}},
    {{32, 38}, {0, 54}, {64, 54}, {0, 22}, {64, 22}, {32, 70}, {0, 38}, {96, 38}, {32, 13}},
};

// The terrain sheets as runs of (first, last, palette); the water textures
// cycle through four palettes.
struct SheetRun {
    int first, last, palette;
};
// The runs follow each other from 10000 to 11069 without gap or overlap. RegisterTerrainPictures
// writes one entry per sheet with no bounds test, so kTerrainPictureCount has to grow with any
// longer or added run.
constexpr SheetRun kSheetRuns[] = {
    {10000, 10003, 90},
    {10004, 10005, 89},
    {10006, 10197, 91},
    {10198, 10254, 92},
    {10255, 10311, 93},
    {10312, 10314, 94},
    {10315, 10330, -1},
    {10331, 10522, 99},
    {10523, 10524, 100},
    {10525, 10716, 101},
    {10717, 10773, 102},
    {10774, 10776, 103},
    {10777, 10782, 104},
    {10783, 10783, 105},
    {10784, 10785, 106},
    {10786, 10787, 107},
    {10788, 10793, 108},
    {10794, 10805, 109},
    {10806, 10967, 110},
    {10968, 10971, 113},
    {10972, 11067, 111},
    {11068, 11069, 114},
};

// A -1 marks the part, palette or pictures, for which the entry gives no number.
struct TerrainArchive {
    const char* name;
    int palette, pictures;
};
constexpr TerrainArchive kTerrainArchives[] = {
    {"G_LHashi.r7", -1, 10004},
    {"G_LLand.r7", -1, 10006},
    {"G_LCloud.r7", -1, 10777},
    {"G_LMask.r7", -1, 10000},
    {"G_MapMkr.r7", -1, 10794},
    {"G_MASK.r7", -1, 10806},
    {"G_MESH.r7", -1, 10972},
    {"G_MapCov.r7", -1, 10968},
    {"P_LndAdd.r7", 89, -1},
    {"P_MapEtc.r7", 112, -1},
    {"P_LCloud.r7", 104, -1},
    {"P_MapMkr.r7", 109, -1},
    {"P_MASK.r7", 110, -1},
    {"P_MESH.r7", 111, -1},
    {"G_MpMkVX.r7", 114, 11068},
};

constexpr const char* kSeasonPalettes[4] = {"P_Land_S.r7", "P_Land_N.r7", "P_Land_A.r7", "P_Land_W.r7"};

} // namespace

// Packs a tile class into one number: an elevation spans 272 = 17 x 16 indexes, a group 16 and a
// slope class 4. The slope class is 0 for no or four lifted corners, 1 for one or three, and 2 or
// 3 for two. Kind 0 at h 2 with lift bits 5 and t 1 gives 544 + 192 + 12 + 1 = 749.
int GetTileIndex(int k, int h, int e, int t)
{
    const int group = IsKind(k) ? kTextureGroup[k] : 0;
    int slopeClass = 0;
    if (IsSlopedKind(k)) {
        const int n = CountLifts(e);
        if (n == 1 || n == 3)
            slopeClass = 1;
        else if (n == 2)
            slopeClass = (e == 9 || e == 5) ? 3 : 2;
    }
    int variant = t;
    // For these four kinds variants 0 and 3 change places, and 4 and 5 fold onto 1 and 2. A t
    // outside 0 to 5 passes through unchanged.
    if (k == 9 || k == 10 || k == 15 || k == 16) {
        static constexpr int kSwap[6] = {3, 1, 2, 0, 1, 2};
        if (t >= 0 && t < 6)
            variant = kSwap[t];
    }
    return h * 272 + group * 16 + slopeClass * 4 + variant;
}

// Adds variant, elevation and shape steps to the kind's first sheet. Kind 3 at h 1 with lift bits
// 5 and t 4 has variant 2 and shape 2, so the result is 10198 + 18 + 27 + 2 = 10245.
int GetTerrainTexture(int k, int h, int e, int t)
{
    if (!IsKind(k))
        return -1;
    const int v = (t == 1 || t == 5) ? 1 : (t == 2 || t == 4) ? 2 : t == 3 ? 3 : 0;
    int low = 0, high = 0;
    ElevationRange(k, low, high);
    int texture = kTextureBase[k];
    // An elevation outside the kind's range gives the kind's first sheet, whatever the variant and
    // lift bits.
    if (h < low || h > high)
        return texture;
    const int count = kVariantCount[k];
    if (IsSlopedKind(k)) {
        // The highest elevation has no slope shapes, just one sheet per variant: kind 3 at h 2
        // with variant 2 gives 10198 + 2 + 54 = 10254, the last sheet of its run.
        if (h < high)
            texture += 9 * v + 9 * count * (h - low) + kSlopeShape[e & 15];
        else
            texture += v + 9 * count * (h - low);
    } else {
        texture += v + count * (h - low);
    }
    return texture;
}

POINT GetTilePlacement(int lift, int column)
{
    // A column outside 0 to 8 takes the own tile's offset, so the lookup stays inside the table.
    return kPlacement[lift & 15][column >= 0 && column <= 8 ? column : 0];
}

int GetTileExtraShift(int lift)
{
    return (lift & 15) == 14 ? 10 : 0;
}

int GetLandMask(int lift, int flags, int direction)
{
    int group = kMaskFirstPicture + 9 * (lift & 15);
    if (direction == kOwnTileDirection)
        return group;
    if ((lift & 15) == 0) {
        // Flag 1 wins when both are set. The flags matter only for blends on flat squares, since
        // the own tile has already returned.
        if (flags & 1)
            group = kMaskFlatTransitionA;
        else if (flags & 2)
            group = kMaskFlatTransitionB;
    }
    return group + direction;
}

CString GetLandRegionCacheName(int mapNumber)
{
    char name[32];
    std::snprintf(name, sizeof name, "D_Land%1d%1d.r7", mapNumber / 10, mapNumber % 10);
    return CString(name);
}

bool CMainmapGround::RegisterTerrainPictures()
{
    // The caches recognise a sheet by the addresses of its pixels and header, which a newly loaded
    // sheet could reuse, so they are dropped first.
    ForgetPictureCaches();
    PictureSheetEntry entries[kTerrainPictureCount];
    int n = 0;
    // A run marked -1 cycles through palettes 95 to 98 from its own start: sheet 10315 takes 95,
    // 10318 takes 98 and 10319 takes 95 again.
    for (const SheetRun& run : kSheetRuns)
        for (int sheet = run.first; sheet <= run.last; ++sheet)
            entries[n++] = PictureSheetEntry {
                static_cast<PictureId>(sheet), run.palette >= 0 ? run.palette : 95 + (sheet - run.first) % 4};
    CFrameBuffer* registry = GetFrameBuffer();
    return registry && registry->RegisterPictureSheets(n, entries, false);
}

bool CMainmapGround::LoadTerrainArchives()
{
    ForgetPictureCaches();
    for (const TerrainArchive& archive : kTerrainArchives)
        if (!LoadPictureArchive(archive.name, archive.palette, archive.pictures))
            return false;
    return LoadSeasonPalette(4);
}

bool CMainmapGround::LoadSeasonPalette(int season)
{
    ForgetPictureCaches();
    // 4 stands for the current season of the game. The range test comes afterwards so that it also
    // covers the value read here.
    if (season == 4)
        season = GetGameProgress().GetSeason();
    if (season < 0 || season > 3)
        return false;
    return LoadPictureArchive(kSeasonPalettes[season], 91, -1);
}
