// The ground of the main map: its terrain is not a stored picture but is
// composed, for every rectangle that comes into view, from textured tiles:
// each square's own tile (its terrain texture cut to its diamond by a mask)
// and soft transitions where a neighbour's texture blends into it. The list of
// tile draws for the whole map (the land-region records) is built once per map
// from the squares and cached in a file of the data folder. Over the tiles come
// animated water, bridges, and a filled, decorated border around the map's
// diamond. Seasons change the terrain only through its palettes.
//
// The main map view embeds one of these; everything here works on the object
// list and back buffer it is given, so it needs no window.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/draw/FrameBuffer.h"
#include "platform/dovaded/Dovaded.h"
#include "platform/mfc/String.h"
#include "platform/win32/Types.h"
#include "world/lists/TileDrawList.h"

class ByteCursor;
class CMemDIB;
class CPictureSurface;
class CVisualObject;
class CVisualObjectList;

// --- terrain picture numbers ----------------------------------------------------
constexpr int kTerrainFirstPicture = 10000;
constexpr int kTerrainPictureCount = 1070;
constexpr int kWaterPicture = 10000; // + (x mod 2) + 2 (y mod 2), 6 frames across
constexpr int kBridgePicture = 10004; // + bridge type
constexpr int kTextureFirstPicture = 10006;
constexpr int kBorderFillPicture = 10783;
constexpr int kMaskFirstPicture = 10806;
constexpr int kMaskFlatTransitionA = 10950; // flag 1 on a square without lifts
constexpr int kMaskFlatTransitionB = 10959; // flag 2 on a square without lifts

// Land-region record directions.
constexpr int kOwnTileDirection = 9;
// Object keys and depths of the ground's objects on the map.
constexpr LONG kMapKeyDecoration = 29;
constexpr LONG kMapKeyBridge = 31;
constexpr LONG kMapKeyWater = 40;
constexpr LONG kDecorationDepth = 70000;
constexpr LONG kBridgeDepth = 1000;
constexpr LONG kWaterDepth = 500;

// h x 272 + group(k) x 16 + slope class x 4 + variant'.
int GetTileIndex(int terrain, int elevation, int lift, int variant);
// The texture sheet of a terrain kind at an elevation, slope and variant.
int GetTerrainTexture(int terrain, int elevation, int lift, int variant);
// "D_Land%1d%1d.r7" with the map number's tens (in full) and units.
CString GetLandRegionCacheName(int mapNumber);

// One tile draw. The draw key is the sort key ((tile index x H) + y) x W + x.
struct LandRegionRecord : TileDrawRecord {
    int x = 0, y = 0;
    int elevation = 0;
    int tileIndex = 0;
    int direction = 0; // 9 own tile; 1..8 a blend towards a neighbour
    int terrain = 0;
    int lift = 0;
    int variant = 0;
    int flags = 0; // 1 from a water kind; 2 onto low plain or marsh
    POINT centre {0, 0};

    void SetPosition(int column, int row)
    {
        x = column;
        y = row;
    }
    // Sets the bits of the mask.
    void SetFlag(int mask) { set_bit_data(&flags, static_cast<std::uint32_t>(mask), 1u); }
    // The cache form: the tile index (32 bits), then x, y, elevation,
    // direction, terrain, lift, variant and the flags' low byte, one byte
    // each, and a closing 255. Nothing without a cursor. Read takes every
    // byte as 0..255 and skips the closing byte; the caller places the
    // record on the map.
    static constexpr int GetFileSize() { return 13; }
    void Write(ByteCursor* cursor) const;
    void Read(ByteCursor* cursor);
};

class CMainmapGround {
public:
    // A map holds at most this many records (the sorted list's limit).
    static constexpr int kMaxRecords = CTileDrawList::kMaxRecords;
    static constexpr int kCacheRecordSize = LandRegionRecord::GetFileSize();

    CMainmapGround();
    virtual ~CMainmapGround();
    CMainmapGround(const CMainmapGround&) = delete;
    CMainmapGround& operator=(const CMainmapGround&) = delete;

    // --- pictures
    // The 1,070 terrain sheets, not resident, each with its palette.
    bool RegisterTerrainPictures();
    // The terrain archives in order, stopping at the first that fails, then
    // the season palette; the result is the palette's.
    bool LoadTerrainArchives();
    // Season 0..3, or 4 for the current one: the season's land palettes into
    // the slots from 91 on.
    bool LoadSeasonPalette(int season);

    // --- the land-region records
    // Reads the cache of the world's map number, or builds the records from
    // the squares and writes the cache. The records in draw order with their
    // centre pixels either way.
    void LoadLandRegions();
    // Builds the records from the squares (no file).
    void BuildLandRegions();
    // The number of records the current squares give (capped at the limit).
    static int CountLandRegions();
    const std::vector<LandRegionRecord*>& GetDrawOrder() const { return m_order; }
    // Whether the last LoadLandRegions read the cache (true) or built it.
    bool WasCacheRead() const { return m_cacheRead; }

    // --- composing
    // Terrain of a map-pixel rectangle into the buffer, whose pixel (0, 0) is
    // the destination's top-left; then water animations and bridges of the
    // rectangle as objects of the list.
    void ComposeTerrainRect(CVisualObjectList* list, CMemDIB* buffer, const RECT& rect, const RECT& destination);
    void ComposeTerrainRects(
        CVisualObjectList* list, CMemDIB* buffer, const RECT& first, const RECT& second, const RECT& destination);
    void DrawBridges(CVisualObjectList* list, const RECT& rect);
    // Fills what lies outside the map's diamond in the buffer (whose pixel
    // (0, 0) is (left, top)) and places the edge decorations as objects.
    void DrawMapBorder(CVisualObjectList* list, int left, int top, int right, int bottom, CMemDIB* buffer);
    // A new memory bitmap of the terrain around a centre (width rounded up to
    // a multiple of 4); null when it cannot be made.
    CMemDIB* ComposeTerrainPicture(CVisualObjectList* list, POINT centre, int width, int height);

    // The parts of a compose, for measuring them apart.
    int CollectRecords(const RECT& rect, std::vector<const LandRegionRecord*>& table) const;
    void DrawLandRecord(const LandRegionRecord& record, CMemDIB* buffer, POINT destination);
    void AddWaterAnimation(CVisualObjectList* list, int x, int y, const RECT& rect);

    // Forgets what was derived from the terrain sheets (spans, colour tables);
    // loading or registering the sheets does it too.
    void ForgetPictureCaches();

private:
    // Puts the water picture of a square on the map as a motion object
    // playing its six frames every 200 ms without end.
    void AddWaterObject(CVisualObjectList* list, PictureId picture, int x, int y);
    struct MaskSpans;
    struct Palette8;
    const MaskSpans* GetMaskSpans(int mask, const CPictureSurface* sheet);
    const Palette8* GetPalette(int sheet, const CPictureSurface* surface);
    // The 16-bit colours of a terrain sheet's palette.
    const WORD* GetPaletteColours(int sheet, const CPictureSurface* surface);
    bool ReadLandRegionCache(const char* path);
    bool WriteLandRegionCache(const char* path) const;
    void TakeRecords(std::vector<LandRegionRecord> records);
    void ComposeRecords(
        const RECT& rect, CMemDIB* buffer, POINT destination, std::vector<const LandRegionRecord*>& table);
    void WalkTerrainObjects(CVisualObjectList* list, const RECT& rect);

    std::vector<LandRegionRecord> m_records;
    CTileDrawList m_list;
    std::vector<LandRegionRecord*> m_order;
    // The two tables of records in view.
    std::vector<const LandRegionRecord*> m_inView[2];
    bool m_cacheRead = false;

    std::vector<std::unique_ptr<MaskSpans>> m_maskSpans;
    std::vector<std::unique_ptr<Palette8>> m_palettes;
    unsigned m_paletteGeneration = 1;
};
