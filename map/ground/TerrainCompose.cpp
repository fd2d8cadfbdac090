// Composing terrain: the land-region records near a rectangle are drawn into
// a 16-bit buffer in record order. An own tile copies its texture through the
// rows of its mask; a blend mixes the texture into what lies below by the
// mask's level, channel by channel. Textures repeat across map pixels, so
// neighbouring tiles of one texture join without seams.
//
// What is derived from a sheet is kept between draws until the sheets are
// loaded again: the span of non-zero pixels of every mask row, the masks'
// levels, each palette's 16-bit colours and the textures' colours as planes
// of 8-bit red, green and blue, which the blitter's row forms mix without a
// look-up per pixel. Palettes can be recoloured in place (a season change):
// once a compose, what came from a palette is kept only if its bytes are
// unchanged.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/draw/MemDIB.h"
#include "framework/draw/Sprite.h"
#include "framework/draw/VisualObject.h"
#include "map/ground/MainmapGround.h"
#include "map/ground/MapGrid.h"
#include "map/ground/TerrainTables.h"
#include "platform/zoravare/Zoravare.h"
#include "ui/motion/MotionVO.h"
#include "world/records/SquareData.h"

// A mask's span of non-zero pixels per row, and its pixels' blend levels (the
// first colour byte of their palette entries) as a plane of the mask's size.
struct CMainmapGround::MaskSpans {
    const BYTE* pixels = nullptr;
    LONG width = 0, height = 0;
    std::vector<short> first, last; // -1 for a row without a mask pixel
    unsigned generation = 0;
    BYTE palette[1024] = {}; // the palette the levels were read from
    std::vector<BYTE> level;
};

// A sheet's palette as 16-bit colours and, for a texture, its pixels'
// colours as three planes of 8-bit red, green and blue, made when first asked
// for. Both are kept while the palette's bytes stay the same.
struct CMainmapGround::Palette8 {
    unsigned generation = 0;
    const BITMAPINFO* header = nullptr;
    BYTE palette[1024] = {};
    WORD colour[256];
    struct Planes {
        const BYTE* pixels = nullptr;
        LONG width = 0, height = 0, columns = 0;
        std::vector<BYTE> bytes; // red rows, green rows, blue rows, `columns` wide
    };
    mutable Planes planes;
    // The planes of the sheet's first `columns` columns (not past its width).
    const Planes& PlanesOf(const CPictureSurface* sheet, int columns) const;
};

CMainmapGround::CMainmapGround() = default;
CMainmapGround::~CMainmapGround() = default;

namespace {

constexpr int kSheetSlots = kTerrainPictureCount;
constexpr size_t kPaletteBytes = 256 * 4;

// Palette slots hold red, green, blue and opacity per entry.
const BYTE* PaletteBytes(const CPictureSurface* sheet)
{
    return reinterpret_cast<const BYTE*>(DibColours(sheet->m_header));
}

CPictureSurface* TerrainSheet(int id)
{
    const CFrameBuffer* registry = GetFrameBuffer();
    if (!registry || id < kTerrainFirstPicture || id >= kTerrainFirstPicture + kSheetSlots)
        return nullptr;
    CPictureSurface* s = registry->GetPictureSurface(static_cast<PictureId>(id));
    return s && s->m_pixels && s->m_header && s->BitCount() == 8 && s->m_width > 0 && s->m_height > 0 ? s : nullptr;
}

} // namespace

int WrapPixel(int value, int period)
{
    const int r = value % period;
    return r < 0 ? r + period : r;
}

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
    const BYTE* palette = PaletteBytes(sheet);
    if (slot && slot->pixels == sheet->m_pixels && slot->width == sheet->m_width && slot->height == sheet->m_height) {
        // The palette can be recoloured in place: looked at once a compose.
        if (slot->generation == m_paletteGeneration || std::memcmp(slot->palette, palette, kPaletteBytes) == 0) {
            slot->generation = m_paletteGeneration;
            return slot.get();
        }
    } else {
        slot = std::make_unique<MaskSpans>();
        slot->pixels = sheet->m_pixels;
        slot->width = sheet->m_width;
        slot->height = sheet->m_height;
        slot->first.assign(static_cast<size_t>(sheet->m_height), -1);
        slot->last.assign(static_cast<size_t>(sheet->m_height), -1);
        for (LONG row = 0; row < sheet->m_height; ++row) {
            const BYTE* p = sheet->PixelAddress(0, row);
            for (LONG i = 0; i < sheet->m_width; ++i)
                if (p[i]) {
                    if (slot->first[row] < 0)
                        slot->first[row] = static_cast<short>(i);
                    slot->last[row] = static_cast<short>(i);
                }
        }
    }
    slot->generation = m_paletteGeneration;
    std::memcpy(slot->palette, palette, kPaletteBytes);
    slot->level.resize(static_cast<size_t>(sheet->m_width) * static_cast<size_t>(sheet->m_height));
    BYTE* level = slot->level.data();
    for (LONG row = 0; row < sheet->m_height; ++row) {
        const BYTE* p = sheet->PixelAddress(0, row);
        for (LONG i = 0; i < sheet->m_width; ++i)
            *level++ = palette[4 * p[i]];
    }
    return slot.get();
}

const CMainmapGround::Palette8* CMainmapGround::GetPalette(int sheet, const CPictureSurface* surface)
{
    if (m_palettes.empty())
        m_palettes.resize(kSheetSlots);
    std::unique_ptr<Palette8>& slot = m_palettes[static_cast<size_t>(sheet - kTerrainFirstPicture)];
    if (slot && slot->generation == m_paletteGeneration && slot->header == surface->m_header)
        return slot.get();
    const BYTE* p = PaletteBytes(surface);
    // The palette can be recoloured in place: looked at once a compose.
    if (slot && slot->header == surface->m_header && std::memcmp(slot->palette, p, kPaletteBytes) == 0) {
        slot->generation = m_paletteGeneration;
        return slot.get();
    }
    if (!slot)
        slot = std::make_unique<Palette8>();
    slot->generation = m_paletteGeneration;
    slot->header = surface->m_header;
    std::memcpy(slot->palette, p, kPaletteBytes);
    for (int i = 0; i < 256; ++i, p += 4)
        slot->colour[i] = Rgb555(p[0], p[1], p[2]);
    slot->planes = Palette8::Planes {};
    return slot.get();
}

const CMainmapGround::Palette8::Planes& CMainmapGround::Palette8::PlanesOf(
    const CPictureSurface* sheet, int columns) const
{
    columns = std::min<int>(columns, sheet->m_width);
    if (planes.pixels == sheet->m_pixels && planes.width == sheet->m_width && planes.height == sheet->m_height
        && planes.columns == columns)
        return planes;
    planes.pixels = sheet->m_pixels;
    planes.width = sheet->m_width;
    planes.height = sheet->m_height;
    planes.columns = columns;
    const size_t plane = static_cast<size_t>(columns) * static_cast<size_t>(sheet->m_height);
    planes.bytes.resize(3 * plane);
    BYTE* red = planes.bytes.data();
    for (LONG row = 0; row < sheet->m_height; ++row) {
        const BYTE* p = sheet->PixelAddress(0, row);
        for (int i = 0; i < columns; ++i, ++red) {
            const BYTE* entry = palette + 4 * p[i];
            red[0] = entry[0];
            red[plane] = entry[1];
            red[2 * plane] = entry[2];
        }
    }
    return planes;
}

const WORD* CMainmapGround::GetPaletteColours(int sheet, const CPictureSurface* surface)
{
    return GetPalette(sheet, surface)->colour;
}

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
    const int height = square ? square->GetHeight() : rec.elevation;
    const POINT place = GetTilePlacement(lift, own ? 0 : rec.direction);
    // Buffer position of the mask's top-left, and its map pixel.
    const int mapX = rec.centre.x + place.x - 64;
    const int mapY = rec.centre.y + place.y - GetTileExtraShift(lift) - 10 * height - 54;
    const int x0 = mapX - destination.x, y0 = mapY - destination.y;

    const RECT& area = buffer->GetArea();
    const int rowFrom = std::max<int>(0, static_cast<int>(area.top) - y0);
    const int rowTo = std::min<int>(mask->m_height, static_cast<int>(area.bottom) - y0);
    const int colFrom = std::max<int>(0, static_cast<int>(area.left) - x0);
    const int colTo = std::min<int>(mask->m_width, static_cast<int>(area.right) - x0) - 1;
    if (rowFrom >= rowTo || colFrom > colTo)
        return;

    const int period = texture->m_width > 64 ? texture->m_width - 64 : texture->m_width;
    const Palette8::Planes& planes = GetPalette(textureId, texture)->PlanesOf(texture, period);
    const size_t plane = static_cast<size_t>(planes.columns) * static_cast<size_t>(planes.height);
    const MaskSpans* spans = GetMaskSpans(GetLandMask(lift, rec.flags, rec.direction), mask);

    // The texture row and column of the mask's first row and column; both
    // move on by whole steps from there (divisions only once per draw), and
    // the buffer's rows by its row step.
    const int colBase = WrapPixel(mapX, period);
    int texY = WrapPixel(mapY + rowFrom, texture->m_height);
    long step = 0;
    BYTE* outRow = buffer->RowPointer(x0 + colFrom, y0 + rowFrom, rowTo - rowFrom, &step);
    if (!outRow)
        return;
    for (int row = rowFrom; row < rowTo; ++row, outRow += step, texY = texY + 1 == texture->m_height ? 0 : texY + 1) {
        const int first = std::max<int>(spans->first[row], colFrom);
        const int last = std::min<int>(spans->last[row], colTo);
        if (spans->first[row] < 0 || first > last)
            continue;
        WORD* out = reinterpret_cast<WORD*>(outRow) + (first - colFrom);
        const BYTE* red = planes.bytes.data() + static_cast<size_t>(texY) * static_cast<size_t>(planes.columns);
        int col = colBase + first;
        while (col >= period)
            col -= period;
        const size_t maskAt
            = static_cast<size_t>(row) * static_cast<size_t>(mask->m_width) + static_cast<size_t>(first);
        const BYTE* m = mask->m_pixels + static_cast<long>(row) * mask->m_stride + first;
        const BYTE* level = spans->level.data() + maskAt;
        // Runs up to the end of the texture's period, then from its start.
        for (int i = first; i <= last;) {
            const int run = std::min(last - i + 1, period - col);
            const BYTE* t = red + col;
            if (own)
                ZvPlanesRow(out, t, t + plane, t + 2 * plane, run);
            else
                ZvPlanesMixRow(out, t, t + plane, t + 2 * plane, level, m, run);
            out += run;
            m += run;
            level += run;
            i += run;
            col = 0;
        }
    }
}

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
    ++m_paletteGeneration;
    ComposeRecords(rect, buffer, POINT {d.left, d.top}, m_inView[0]);
    WalkTerrainObjects(list, rect);
    DrawBridges(list, rect);
}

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
    if (kind == 12) {
        static constexpr POINT kBridgeSides[4] = {{1, -1}, {-3, -1}, {-1, 1}, {-1, -3}};
        for (const POINT& side : kBridgeSides) {
            const CSquareData* other = GetMapSquare(x + side.x, y + side.y);
            if (other && (other->GetFlags() & 0x200) && other->GetTerrainKind() == 11)
                water = true;
        }
    }
    const POINT centre = MapSquareCenterToPixel(x, y);
    if (!water || centre.x < rect.left || centre.x >= rect.right || centre.y < rect.top || centre.y >= rect.bottom)
        return;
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
    sprite->AddRef();
    const POINT box = MapSquareToPixel(x, y);
    motion->Setup(sprite, 6, 1, box.x + (64 - sprite->GetWidth()) / 2, box.y + (32 - sprite->GetHeight()) / 2);
    motion->SetInterval(200);
    motion->m_z = kWaterDepth;
    motion->m_nKey = kMapKeyWater;
    motion->m_wFrame = 0;
    list->Add(motion);
}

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
    width = (width + 3) & ~3;
    if (width <= 0 || height <= 0)
        return nullptr;
    auto* work = new CMemDIB;
    auto* picture = new CMemDIB;
    if (!work->Create(16, width + 256, height + 128, nullptr, true)
        || !picture->Create(16, width, height, nullptr, true)) {
        delete work;
        delete picture;
        return nullptr;
    }
    const RECT rect {
        centre.x - width / 2, centre.y - height / 2, centre.x - width / 2 + width, centre.y - height / 2 + height};
    const RECT destination {rect.left - 128, rect.top - 64, rect.right + 128, rect.bottom + 64};
    ComposeTerrainRect(list, work, rect, destination);
    for (int row = 0; row < height; ++row)
        std::memcpy(picture->PixelAddress(0, row), work->PixelAddress(128, 64 + row), static_cast<size_t>(width) * 2);
    delete work;
    picture->AddRef();
    return picture;
}
