// The map's border: what lies outside the map's diamond is filled with a
// tiled cloud picture, and the four outer edges carry decorations placed in
// blocks of a fixed pattern, raised by the ground of the edge beside them and
// lowered behind facilities and units they would cover.
//
// The map's corners lie at (W x 32, 0) top, ((W - H) x 32, H x 16) left,
// (2W x 32, W x 16) right and ((2W - H) x 32, (W + H) x 16) bottom. The edge
// blocks start from those corners, and the right boundary runs down the
// squares (j, 0) while j < W: on a square map these are the plain W x 32,
// H x 16 forms, and on any other they still follow the map's own edges.

#include <algorithm>
#include <vector>

#include "framework/draw/MemDIB.h"
#include "framework/draw/Sprite.h"
#include "framework/draw/VisualObject.h"
#include "map/ground/MainmapGround.h"
#include "map/ground/MapGrid.h"
#include "map/ground/TerrainTables.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"

namespace {

struct Decoration {
    int picture, dx, dy;
};
constexpr Decoration kTopLeft[] = {{10788, -322, -104}, {10790, -536, 0}, {10788, -736, 0}, {10789, -592, 120},
    {10790, -1312, 160}, {10789, -1104, 160}, {10788, -888, 216}, {10789, -1536, 232}, {10789, -1064, 312},
    {10790, -1360, 424}, {10790, -1536, 504}, {10789, -1536, 568}};
constexpr Decoration kTopRight[] = {{10793, 1200, 40}, {10793, 164, 50}, {10792, 288, 120}, {10792, 880, 120},
    {10791, 456, 200}, {10793, 720, 320}, {10791, 1176, 336}, {10793, 936, 424}, {10792, 1096, 496}, {10792, 1208, 568},
    {10792, 1360, 616}, {10791, 1488, 696}};
constexpr Decoration kBottomLeft[] = {{10793, 8, 0}, {10792, 232, 120}, {10791, 400, 208}, {10793, 16, 216},
    {10793, 608, 328}, {10792, 360, 360}, {10792, 792, 376}, {10792, 880, 460}, {10793, 1032, 536}, {10791, 240, 560},
    {10791, 1208, 616}, {10792, 1408, 688}};
constexpr Decoration kBottomRight[] = {{10789, -48, -128}, {10788, -328, -40}, {10790, -464, 56}, {10789, -552, 136},
    {10788, -808, 232}, {10790, -920, 288}, {10788, -1128, 392}, {10789, -1128, 412}, {10790, -912, 424},
    {10788, -416, 440}, {10789, -1264, 504}, {10790, -1464, 552}, {10789, -1096, 632}};

// One side of the map's outline: the boundary points from top to bottom and
// the elevation of the edge square of each 16-pixel row.
struct Side {
    std::vector<POINT> points;
    std::vector<int> elevations;
};

// A corner pixel of a square's box (offset within the box, lift bit of that
// corner), moved down by 10 - 10 x (elevation + 1 when the corner is lifted).
POINT CornerPixel(int x, int y, POINT offset, int liftBit, int* elevation)
{
    const CSquareData* square = GetMapSquare(x, y);
    const int h = square ? square->GetHeight() : 1;
    const int lifted = square && (square->GetSlopeMask() & liftBit) ? 1 : 0;
    if (elevation)
        *elevation = h;
    const POINT box = MapSquareToPixel(x, y);
    return POINT {box.x + offset.x, box.y + offset.y + 10 - 10 * (h + lifted)};
}

// The boundary x of a pixel row on a side; false when the row lies outside
// the side's points.
bool BoundaryAt(const Side& side, int y, int& x)
{
    for (size_t i = 0; i + 1 < side.points.size(); ++i) {
        const POINT a = side.points[i], b = side.points[i + 1];
        const LONG low = std::min(a.y, b.y), high = std::max(a.y, b.y);
        if (a.y == b.y || y < low || y >= high)
            continue;
        x = static_cast<int>(a.x + static_cast<long long>(b.x - a.x) * (y - a.y) / (b.y - a.y));
        return true;
    }
    return false;
}

void FillSpan(CMemDIB* buffer, const CPictureSurface* fill, const WORD* colours, int bufferY, int mapY, int from,
    int to, int left)
{
    if (from >= to)
        return;
    WORD* out = reinterpret_cast<WORD*>(buffer->PixelAddress(from, bufferY));
    if (!out)
        return;
    const int periodX = std::min<int>(384, fill->m_width), periodY = std::min<int>(192, fill->m_height);
    const BYTE* row = fill->PixelAddress(0, WrapPixel(mapY, periodY));
    int col = WrapPixel(left + from, periodX);
    for (int x = from; x < to; ++x, ++out) {
        *out = colours[row[col]];
        if (++col == periodX)
            col = 0;
    }
}

bool CoversMapObject(CVisualObjectList* list, const RECT& r)
{
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(list->GetNext(pos));
        if ((o->m_nKey != 22 && o->m_nKey != 23) || o->m_z > 30000)
            continue;
        RECT other;
        o->GetRect(&other);
        if (other.left < r.right && r.left < other.right && other.top < r.bottom && r.top < other.bottom)
            return true;
    }
    return false;
}

struct EdgePlan {
    bool decorated;
    bool top;
    const Side* side;
    int O, Y;
    POINT origin0; // block 0
    int stepX; // per block along the edge
    int base;
    const Decoration* entries;
    int count;
};

void PlaceDecorations(CVisualObjectList* list, const EdgePlan& e, int t, int b)
{
    if (!e.decorated)
        return;
    int k = (e.O - 200 - e.base) / 768;
    if (e.top && t < 0)
        --k;
    const int rows = static_cast<int>(e.side->elevations.size());
    for (;; ++k) {
        const POINT origin {e.origin0.x + e.stepX * k, e.origin0.y + 768 * k};
        if (origin.y >= b)
            break;
        for (int i = 0; i < e.count; ++i) {
            const int px = origin.x + e.entries[i].dx, py = origin.y + e.entries[i].dy;
            if (py < e.O - 200 || py >= e.Y)
                continue;
            const int q = e.top ? (py - t + 400) / 16 : std::max(0, (py - t) / 16);
            const int r = std::min(q + 15, rows - 1);
            const int s = std::max(1, r - q + 1);
            int sum = 0;
            for (int j = std::max(q, 0); j < r && j < rows; ++j)
                sum += e.side->elevations[static_cast<size_t>(j)];
            const int y = py - (sum + s) * 10 / s;
            int picture = e.entries[i].picture;
            auto* sprite = new CSprite;
            if (!sprite->SetPicture(static_cast<PictureId>(picture))) {
                delete sprite;
                continue;
            }
            const RECT area {px, y, px + sprite->GetWidth(), y + sprite->GetHeight()};
            if (CoversMapObject(list, area) && !sprite->SetPicture(static_cast<PictureId>(picture - 11))) {
                delete sprite;
                continue;
            }
            sprite->AddRef();
            AddGroundObject(list, sprite, px, y, kDecorationDepth, kMapKeyDecoration);
        }
    }
}

} // namespace

void CMainmapGround::DrawMapBorder(CVisualObjectList* list, int l, int t, int r, int b, CMemDIB* buffer)
{
    const int w = GetMapWidth(), h = GetMapHeight();
    Side left, right;
    const int j0 = std::max(0, (t - 432) / 16);
    const int j1 = std::min(b / 16 + 4, w + h - 2);
    if (j0 == 0 && j0 <= j1) {
        left.points.push_back(CornerPixel(0, 0, POINT {32, 0}, 1, nullptr));
        right.points.push_back(left.points.back());
    }
    for (int j = j0; j <= j1; ++j) {
        int e = 1;
        left.points.push_back(
            j <= h - 1 ? CornerPixel(0, j, POINT {0, 16}, 4, &e) : CornerPixel(j - h + 1, h - 1, POINT {0, 16}, 4, &e));
        left.elevations.push_back(e);
        right.points.push_back(j <= w - 1 ? CornerPixel(j, 0, POINT {64, 16}, 8, &e)
                                          : CornerPixel(w - 1, j - w + 1, POINT {64, 16}, 8, &e));
        right.elevations.push_back(e);
    }
    if (j1 == w + h - 2 && j0 <= j1) {
        left.points.push_back(CornerPixel(w - 1, h - 1, POINT {32, 32}, 2, nullptr));
        right.points.push_back(left.points.back());
    }

    // The outer fill.
    const CFrameBuffer* registry = GetFrameBuffer();
    const CPictureSurface* fill
        = registry ? registry->GetPictureSurface(static_cast<PictureId>(kBorderFillPicture)) : nullptr;
    if (buffer && buffer->GetBitCount() == 16 && fill && fill->m_pixels && fill->m_header && fill->BitCount() == 8
        && fill->m_width > 0 && fill->m_height > 0) {
        ++m_paletteGeneration;
        const WORD* colours = GetPaletteColours(kBorderFillPicture, fill);
        const RECT& area = buffer->GetArea();
        const int width = std::min<int>(r - l, static_cast<int>(area.right));
        for (int y = t; y < b; ++y) {
            if (y - t < area.top || y - t >= area.bottom)
                continue;
            if (left.points.empty() || y < left.points.front().y || y >= left.points.back().y) {
                FillSpan(buffer, fill, colours, y - t, y, 0, width, l);
                continue;
            }
            int x = 0;
            if (BoundaryAt(left, y, x))
                FillSpan(buffer, fill, colours, y - t, y, 0, std::clamp(x - l, 0, width), l);
            if (BoundaryAt(right, y, x))
                FillSpan(buffer, fill, colours, y - t, y, std::clamp(x - l, 0, width), width, l);
        }
    }

    // The decorations.
    if (!list)
        return;
    const int mapHeight = (w + h) * 16;
    const int topX = w * 32, leftX = (w - h) * 32, rightX = 2 * w * 32, bottomX = (2 * w - h) * 32;
    const int firstLeft = left.points.empty() ? 0 : left.points.front().y;
    const int firstRight = right.points.empty() ? 0 : right.points.front().y;
    const EdgePlan plans[4] = {
        {t <= h * 16 && l <= topX, true, &left, std::max(firstLeft, t), std::min(h * 16, b), POINT {topX, 0}, -1536, 0,
            kTopLeft, 12},
        {t <= w * 16 && r >= topX, true, &right, std::max(firstRight, t), std::min(w * 16, b), POINT {topX, 0}, 1536, 0,
            kTopRight, 12},
        {b >= h * 16 && l <= bottomX, false, &left, std::max(h * 16, t), std::min(mapHeight, b), POINT {leftX, h * 16},
            1536, h * 16, kBottomLeft, 12},
        {b >= w * 16 && r >= bottomX, false, &right, std::max(w * 16, t), std::min(mapHeight, b),
            POINT {rightX, w * 16}, -1536, w * 16, kBottomRight, 13},
    };
    for (const EdgePlan& plan : plans)
        PlaceDecorations(list, plan, t, b);
}
