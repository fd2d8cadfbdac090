// Composing terrain: the land-region records near a rectangle are drawn into
// a 16-bit buffer in record order. An own tile copies its texture through the
// rows of its mask; a blend mixes the texture into what lies below by the
// mask's level, channel by channel. Textures repeat across map pixels, so
// neighbouring tiles of one texture join without seams.
//
// What is derived from a sheet is kept between draws: the span of non-zero
// pixels of every mask row (until the sheets are loaded again), and each
// palette's 16-bit colours and channel levels (for one compose at a time,
// since a season change recolours the palettes in place).

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/draw/MemDIB.h"
#include "framework/draw/Sprite.h"
#include "framework/draw/VisualObject.h"
#include "map/MainmapGround.h"
#include "map/MapGrid.h"
#include "map/TerrainTables.h"
#include "ui/motion/MotionVO.h"
#include "world/records/SquareData.h"

// The pixel pointer and the size are the key of a cached entry: when either differs from the
// sheet's, GetMaskSpans builds the spans anew.
struct CMainmapGround::MaskSpans {
    const BYTE* pixels = nullptr;
    LONG width = 0, height = 0;
    std::vector<short> first, last; // -1 for a row without a mask pixel
};

// An entry holds good only for the generation and the DIB header it was read under; GetPalette
// refills it in place when either has changed.
struct CMainmapGround::Palette8 {
    unsigned generation = 0;
    const BITMAPINFO* header = nullptr;
    WORD colour[256];
    // The 8-bit channels spread into lanes of 21 bits (red, green, blue from
    // the top), so that one multiplication weighs all three.
    std::uint64_t lanes[256];
    BYTE level[256]; // the entry's first colour byte: a mask's blend level
};

CMainmapGround::CMainmapGround() = default;
CMainmapGround::~CMainmapGround() = default;

namespace {

constexpr int kSheetSlots = kTerrainPictureCount;

// Answers null for a sheet that is out of range, not loaded, empty or not 8-bit. The range test
// also guards the caches: GetMaskSpans and GetPalette index by id without testing it, so they need
// an id that has passed here.
CPictureSurface* TerrainSheet(int id)
{
    const CFrameBuffer* registry = GetFrameBuffer();
    if (!registry || id < kTerrainFirstPicture || id >= kTerrainFirstPicture + kSheetSlots)
        return nullptr;
    CPictureSurface* s = registry->GetPictureSurface(static_cast<PictureId>(id));
    return s && s->m_pixels && s->m_header && s->BitCount() == 8 && s->m_width > 0 && s->m_height > 0 ? s : nullptr;
}

// Each channel (T x (256 - K) + D x K) / 256 in 8-bit terms (D's 5 bits
// shifted up by 3), stored back as 5 bits. A lane holds at most 255 x 256 +
// 248 x 256 < 2^17, so the three lanes of 21 bits never carry into each other.
inline WORD Mix(std::uint64_t t, WORD d, unsigned k)
{
    // Moves each 5-bit channel to bit 3 of its lane: red from bit 10 to 45 (lane base 42), green
    // from 5 to 24 (base 21), blue from 0 to 3.
    const std::uint64_t below = (static_cast<std::uint64_t>(d & 0x7C00) << 35)
        | (static_cast<std::uint64_t>(d & 0x03E0) << 19) | (static_cast<std::uint64_t>(d & 0x001F) << 3);
    // A higher k keeps more of what lies below. With T = 200, D = 10 (80 in 8-bit terms) and k =
    // 64 the lane holds 200 x 192 + 80 x 64 = 43520, which is 170 after the division by 256 and is
    // stored as 21.
    const std::uint64_t sum = t * (256 - k) + below * k;
    // Each shift joins the division by 256 (8 bits), the return to 5 bits (3 bits) and the move to
    // the channel's place; the masks drop the fractions and the neighbouring lanes.
    return static_cast<WORD>(((sum >> 43) & 0x7C00) | ((sum >> 27) & 0x03E0) | ((sum >> 11) & 0x001F));
}

} // namespace

// The C++ remainder takes the sign of the value, so negative map pixels need the correction: -1
// with period 64 gives 63. The period must be above zero.
int WrapPixel(int value, int period)
{
    const int r = value % period;
    return r < 0 ? r + period : r;
}

// The list is used untested, so the caller checks it first, as DrawBridges does.
CVisualObject* AddGroundObject(CVisualObjectList* list, CDIB* sprite, LONG x, LONG y, LONG depth, LONG key)
{
    auto* object = new CVisualObject;
    object->SetSprite(sprite);
    object->m_x = x;
    object->m_y = y;
    object->m_z = depth;
    object->m_nKey = key;
    list->Add(object);
    return object;
}

// Needed whenever the sheets are loaded again: a new sheet of the same size at the same address
// would pass the test in GetMaskSpans and be drawn with the old spans.
void CMainmapGround::ForgetPictureCaches()
{
    m_maskSpans.clear();
    m_palettes.clear();
}

const CMainmapGround::MaskSpans* CMainmapGround::GetMaskSpans(int mask, const CPictureSurface* sheet)
{
    if (m_maskSpans.empty())
        m_maskSpans.resize(kSheetSlots);
    std::unique_ptr<MaskSpans>& slot = m_maskSpans[static_cast<size_t>(mask - kTerrainFirstPicture)];
    if (slot && slot->pixels == sheet->m_pixels && slot->width == sheet->m_width && slot->height == sheet->m_height)
        return slot.get();
    slot = std::make_unique<MaskSpans>();
    slot->pixels = sheet->m_pixels;
    slot->width = sheet->m_width;
    slot->height = sheet->m_height;
    slot->first.assign(static_cast<size_t>(sheet->m_height), -1);
    slot->last.assign(static_cast<size_t>(sheet->m_height), -1);
    // For a row 0 0 5 0 7 0 the span is 2 to 4. The zero inside it is included: an own tile draws
    // over it, while a blend skips it pixel by pixel.
    for (LONG row = 0; row < sheet->m_height; ++row) {
        const BYTE* p = sheet->PixelAddress(0, row);
        for (LONG i = 0; i < sheet->m_width; ++i)
            if (p[i]) {
                if (slot->first[row] < 0)
                    slot->first[row] = static_cast<short>(i);
                slot->last[row] = static_cast<short>(i);
            }
    }
    return slot.get();
}

// The answer points into the cache. It stays valid until the caches are forgotten, but its
// contents are rewritten when the palette is next read under a new generation.
const CMainmapGround::Palette8* CMainmapGround::GetPalette(int sheet, const CPictureSurface* surface)
{
    if (m_palettes.empty())
        m_palettes.resize(kSheetSlots);
    std::unique_ptr<Palette8>& slot = m_palettes[static_cast<size_t>(sheet - kTerrainFirstPicture)];
    if (slot && slot->generation == m_paletteGeneration && slot->header == surface->m_header)
        return slot.get();
    if (!slot)
        slot = std::make_unique<Palette8>();
    slot->generation = m_paletteGeneration;
    slot->header = surface->m_header;
    // Palette slots hold red, green, blue and opacity per entry.
    const BYTE* p = reinterpret_cast<const BYTE*>(DibColours(surface->m_header));
    // Reads 256 entries of four bytes, so the header must be followed by a full 8-bit palette.
    for (int i = 0; i < 256; ++i, p += 4) {
        slot->lanes[i] = (static_cast<std::uint64_t>(p[0]) << 42) | (static_cast<std::uint64_t>(p[1]) << 21) | p[2];
        slot->level[i] = p[0];
        slot->colour[i] = Rgb555(p[0], p[1], p[2]);
    }
    return slot.get();
}

const WORD* CMainmapGround::GetPaletteColours(int sheet, const CPictureSurface* surface)
{
    return GetPalette(sheet, surface)->colour;
}

// Keeps the order of m_order, which decides which tile covers which. The test is on the record's
// centre, so the margins must cover how far a tile reaches from it; the bottom one is the widest
// because height draws tiles upwards. For a rectangle from y 0 to 100, centres from -64 to 307 are
// taken.
int CMainmapGround::CollectRecords(const RECT& r, std::vector<const LandRegionRecord*>& table) const
{
    table.clear();
    const LONG left = r.left - 128, right = r.right + 128, top = r.top - 64, bottom = r.bottom + 208;
    for (const LandRegionRecord* record : m_order) {
        const POINT c = record->centre;
        if (c.x >= left && c.x < right && c.y >= top && c.y < bottom)
            table.push_back(record);
    }
    return static_cast<int>(table.size());
}

// Lays the mask at its map position, clips it to the buffer's area, and for each row left fills
// the mask's span from the texture row that belongs to the same map pixels. A missing sheet or a
// buffer that is not 16-bit draws nothing.
void CMainmapGround::DrawLandRecord(const LandRegionRecord& rec, CMemDIB* buffer, POINT destination)
{
    if (!buffer || !buffer->GetPixels() || buffer->GetBitCount() != 16)
        return;
    const int lift = rec.lift & 15;
    const bool own = rec.direction == kOwnTileDirection;
    const CPictureSurface* mask = TerrainSheet(GetLandMask(lift, rec.flags, rec.direction));
    const int textureId = GetTerrainTexture(rec.terrain, rec.elevation, lift, rec.variant);
    const CPictureSurface* texture = TerrainSheet(textureId);
    if (!mask || !texture)
        return;
    const CSquareData* square = GetMapSquare(rec.x, rec.y);
    // The square's present height places the tile; the record's own elevation stands in where
    // there is no square, and still picks the texture in both cases.
    const int height = square ? square->GetHeight() : rec.elevation;
    const POINT place = GetTilePlacement(lift, own ? 0 : rec.direction);
    // Buffer position of the mask's top-left, and its map pixel.
    const int mapX = rec.centre.x + place.x - 64;
    // Each step of height lifts the tile by 10 pixels: centre y 400, height 3 and no other shift
    // give 400 - 30 - 54 = 316.
    const int mapY = rec.centre.y + place.y - GetTileExtraShift(lift) - 10 * height - 54;
    // destination is the map pixel shown at the buffer's origin, so map x 500 with destination x
    // 372 falls on column 128.
    const int x0 = mapX - destination.x, y0 = mapY - destination.y;

    const RECT& area = buffer->GetArea();
    // Mask rows and columns that land inside the buffer: with the area's top at 0 and y0 = -20 the
    // first row is 20. rowTo is one past the end, colTo is the last column itself.
    const int rowFrom = std::max<int>(0, static_cast<int>(area.top) - y0);
    const int rowTo = std::min<int>(mask->m_height, static_cast<int>(area.bottom) - y0);
    const int colFrom = std::max<int>(0, static_cast<int>(area.left) - x0);
    const int colTo = std::min<int>(mask->m_width, static_cast<int>(area.right) - x0) - 1;
    if (rowFrom >= rowTo || colFrom > colTo)
        return;

    const Palette8* tex = GetPalette(textureId, texture);
    // A texture wider than 64 repeats after its width less 64: one of 320 pixels repeats every
    // 256, and its last 64 columns are not read.
    const int period = texture->m_width > 64 ? texture->m_width - 64 : texture->m_width;
    const MaskSpans* spans = GetMaskSpans(GetLandMask(lift, rec.flags, rec.direction), mask);
    const Palette8* levels = own ? nullptr : GetPalette(GetLandMask(lift, rec.flags, rec.direction), mask);

    // The texture row and column of the mask's first row and column; both
    // move on by whole steps from there (divisions only once per draw).
    const int colBase = WrapPixel(mapX, period);
    int texY = WrapPixel(mapY + rowFrom, texture->m_height);
    // The texture row moves on in the loop header, so that rows skipped by continue keep the
    // texture in step with the map.
    for (int row = rowFrom; row < rowTo; ++row, texY = texY + 1 == texture->m_height ? 0 : texY + 1) {
        const int first = std::max<int>(spans->first[row], colFrom);
        const int last = std::min<int>(spans->last[row], colTo);
        if (spans->first[row] < 0 || first > last)
            continue;
        WORD* out = reinterpret_cast<WORD*>(buffer->PixelAddress(x0 + first, y0 + row));
        const BYTE* texRow = texture->m_pixels + static_cast<long>(texY) * texture->m_stride;
        // The mask column may add more than one period: colBase 60, first 90 and period 64 give
        // 150, brought down to 22.
        int col = colBase + first;
        while (col >= period)
            col -= period;
        // Runs up to the end of the texture's period, then from its start.
        if (own) {
            // With 90 pixels to draw, period 256 and col 200, the first run takes 56 and the
            // second takes 34 from column 0.
            for (int i = first; i <= last;) {
                const int run = std::min(last - i + 1, period - col);
                const BYTE* t = texRow + col;
                for (int n = 0; n < run; ++n)
                    out[n] = tex->colour[t[n]];
                out += run;
                i += run;
                col = 0;
            }
        } else {
            const BYTE* m = mask->PixelAddress(first, row);
            for (int i = first; i <= last;) {
                const int run = std::min(last - i + 1, period - col);
                const BYTE* t = texRow + col;
                // A zero mask pixel leaves the buffer as it is; others look up their blend level
                // in the mask's own palette, not the texture's.
                for (int n = 0; n < run; ++n)
                    if (m[n])
                        out[n] = Mix(tex->lanes[t[n]], out[n], levels->level[m[n]]);
                out += run;
                m += run;
                i += run;
                col = 0;
            }
        }
    }
}

// The table is working space: it is emptied first, and holds this rectangle's records afterwards.
void CMainmapGround::ComposeRecords(
    const RECT& rect, CMemDIB* buffer, POINT destination, std::vector<const LandRegionRecord*>& table)
{
    CollectRecords(rect, table);
    for (const LandRegionRecord* record : table)
        DrawLandRecord(*record, buffer, destination);
}

void CMainmapGround::WalkTerrainObjects(CVisualObjectList* list, const RECT& rect)
{
    if (!list)
        return;
    ForEachSquareInMapRect(rect, [&](int x, int y) { AddWaterAnimation(list, x, y, rect); });
}

void CMainmapGround::ComposeTerrainRect(CVisualObjectList* list, CMemDIB* buffer, const RECT& rect, const RECT& d)
{
    if (rect.left >= rect.right || rect.top >= rect.bottom || !buffer)
        return;
    // Must come before the first draw: the new generation makes each palette used be read again,
    // so that colours changed in place are seen. Of d only the left and top are used, as the map
    // pixel at the buffer's origin.
    ++m_paletteGeneration;
    ComposeRecords(rect, buffer, POINT {d.left, d.top}, m_inView[0]);
    WalkTerrainObjects(list, rect);
    DrawBridges(list, rect);
}

// Composes two strips into one buffer under a single palette generation; an empty strip is passed
// over. Water is added strip by strip, but bridges once over the whole of d, so that a bridge
// reaching into both strips is not added twice.
void CMainmapGround::ComposeTerrainRects(
    CVisualObjectList* list, CMemDIB* buffer, const RECT& first, const RECT& second, const RECT& d)
{
    if (!buffer)
        return;
    ++m_paletteGeneration;
    const RECT* rects[2] = {&first, &second};
    for (int i = 0; i < 2; ++i)
        if (rects[i]->left < rects[i]->right && rects[i]->top < rects[i]->bottom)
            ComposeRecords(*rects[i], buffer, POINT {d.left, d.top}, m_inView[i]);
    for (const RECT* r : rects)
        if (r->left < r->right && r->top < r->bottom)
            WalkTerrainObjects(list, *r);
    DrawBridges(list, d);
}

void CMainmapGround::AddWaterAnimation(CVisualObjectList* list, int x, int y, const RECT& rect)
{
    const CSquareData* square = GetMapSquare(x, y);
    if (!list || !square)
        return;
    const int kind = square->GetTerrainKind();
    bool water = kind == 9 || kind == 10 || kind == 15 || kind == 16;
    // A square of kind 12 gets water only if one of these four squares is of kind 11 with flag
    // 0x200, the same pair that DrawBridges asks for.
    if (kind == 12) {
        static constexpr POINT kBridgeSides[4] = {{1, -1}, {-3, -1}, {-1, 1}, {-1, -3}};
        for (const POINT& side : kBridgeSides) {
            const CSquareData* other = GetMapSquare(x + side.x, y + side.y);
            if (other && (other->GetFlags() & 0x200) && other->GetTerrainKind() == 11)
                water = true;
        }
    }
    // The centre decides, with right and bottom edges left out, so two rectangles side by side do
    // not both add water for one square.
    const POINT centre = MapSquareCenterToPixel(x, y);
    if (!water || centre.x < rect.left || centre.x >= rect.right || centre.y < rect.top || centre.y >= rect.bottom)
        return;
    // The parities of x and y choose one of four pictures: square (5, 3) takes 1 + 2 x 1 = 3 past
    // the first.
    AddWaterObject(list, static_cast<PictureId>(kWaterPicture + (x % 2) + 2 * (y % 2)), x, y);
}

void CMainmapGround::AddWaterObject(CVisualObjectList* list, PictureId picture, int x, int y)
{
    auto* sprite = new CPhasedSprite;
    if (!sprite->SetPicture(picture) || !sprite->SetRowCount(1) || !sprite->SetColumnCount(6)) {
        delete sprite;
        return;
    }
    // A full motion pool shows no water here.
    auto* motion = new CMotionVO(0, -1);
    if (!motion) {
        delete sprite;
        return;
    }
    sprite->m_blendMode = 45828;
    // The reference is taken only after the last early exit; up to there the sprite is simply
    // deleted.
    sprite->AddRef();
    const POINT box = MapSquareToPixel(x, y);
    // Centres the frame on the square's 64 x 32 box; a frame 96 wide starts 16 pixels to the left
    // of it.
    motion->Setup(sprite, 6, 1, box.x + (64 - sprite->GetWidth()) / 2, box.y + (32 - sprite->GetHeight()) / 2);
    motion->SetInterval(200);
    motion->m_z = kWaterDepth;
    motion->m_nKey = kMapKeyWater;
    motion->m_wFrame = 0;
    list->Add(motion);
}

// Adds a picture for each square of kind 11 that also has flag 0x200; the square's value C is the
// offset from the first bridge picture. A picture that cannot be set leaves that square without
// one.
void CMainmapGround::DrawBridges(CVisualObjectList* list, const RECT& rect)
{
    if (!list)
        return;
    ForEachSquareInMapRect(rect, [&](int x, int y) {
        const CSquareData* square = GetMapSquare(x, y);
        if (!square || square->GetTerrainKind() != 11 || !(square->GetFlags() & 0x200))
            return;
        const POINT box = MapSquareToPixel(x, y);
        auto* sprite = new CSprite;
        if (!sprite->SetPicture(static_cast<PictureId>(kBridgePicture + square->GetValueC()))) {
            delete sprite;
            return;
        }
        sprite->AddRef();
        AddGroundObject(list, sprite, box.x - 64, box.y, kBridgeDepth, kMapKeyBridge);
    });
}

CMemDIB* CMainmapGround::ComposeTerrainPicture(CVisualObjectList* list, POINT centre, int width, int height)
{
    // Rounds the width up to a multiple of 4: 61 becomes 64, and 64 stays.
    width = (width + 3) & ~3;
    if (width <= 0 || height <= 0)
        return nullptr;
    auto* work = new CMemDIB;
    auto* picture = new CMemDIB;
    // The working buffer has 128 pixels more on the left and right and 64 more above and below;
    // only its middle is copied out.
    if (!work->Create(16, width + 256, height + 128, nullptr, true)
        || !picture->Create(16, width, height, nullptr, true)) {
        delete work;
        delete picture;
        return nullptr;
    }
    // Adding the full size to the first edge keeps odd sizes exact: height 33 gives 16 rows above
    // the centre and 17 from it on.
    const RECT rect {
        centre.x - width / 2, centre.y - height / 2, centre.x - width / 2 + width, centre.y - height / 2 + height};
    const RECT destination {rect.left - 128, rect.top - 64, rect.right + 128, rect.bottom + 64};
    ComposeTerrainRect(list, work, rect, destination);
    // Work pixel (128, 64) is the rectangle's corner, because destination begins that far before
    // it. Two bytes per pixel.
    for (int row = 0; row < height; ++row)
        std::memcpy(picture->PixelAddress(0, row), work->PixelAddress(128, 64 + row), static_cast<size_t>(width) * 2);
    delete work;
    // The picture is handed over with one reference already taken for the caller.
    picture->AddRef();
    return picture;
}
