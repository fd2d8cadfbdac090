#include "tools/demodata/Pictures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "framework/draw/PictureArchive.h"
#include "framework/draw/PictureCache.h"
#include "world/store/FileNames.h"
#include "map/display/UnitLayout.h"
#include "map/panel/VornMainDlg.h"
#include "map/panel/VornMainDlgLayout.h"
#include "startup/StartupView.h"
#include "ui/dialog/AlternateLookPictures.h"
#include "tools/demodata/DemoWorld.h"
#include "tools/demodata/Fonts.h"
#include "tools/demodata/InfoPanelPictures.h"
#include "tools/demodata/OrderDialogPictures.h"
#include "tools/demodata/SortieBoardPictures.h"
#include "tools/demodata/PictureArt.h"
#include "tools/demodata/PictureLayout.h"
#include "tools/demodata/SeasonPictures.h"
#include "tools/demodata/SmallMapPictures.h"
#include "tools/demodata/StartupPictures.h"
#include "tools/demodata/GaikouPictures.h"
#include "tools/demodata/IkkiPictures.h"
#include "tools/demodata/ZoomInPictures.h"

namespace demodata {

namespace {

using picarchive::Palette;
using picarchive::Picture;

constexpr double kPi = 3.14159265358979323846;

// Colours of the general palette.
const std::uint8_t kBlack = 1, kDark = 3, kGrey = 8, kLight = 12, kWhite = 15, kGold = 250;
std::uint8_t Colour(int r, int g, int b)
{
    return CubeColour(r, g, b);
}
// The eight force colours of flags and plates.
const int kForceColours[8][3] = {{200, 40, 40}, {40, 80, 200}, {40, 160, 60}, {220, 180, 40}, {150, 60, 170},
    {230, 120, 30}, {40, 170, 170}, {120, 120, 120}};

std::vector<Palette> Palettes(int count, const Palette& palette)
{
    return std::vector<Palette>(static_cast<size_t>(std::max(count, 0)), palette);
}

// --- panels, buttons, plates ------------------------------------------------

void DrawPanel(Canvas& c, int x, int y, int w, int h, unsigned seed)
{
    const int tone = 40 + static_cast<int>(seed % 4) * 30;
    const std::uint8_t top = Colour(tone + 60, tone + 30, tone), bottom = Colour(tone, tone / 2, tone / 4);
    for (int j = 0; j < h; ++j)
        c.FillRect(x, y + j, w, 1, j < h / 2 ? top : bottom);
    c.Bevel(x, y, w, h, kGold, kBlack);
    if (w > 8 && h > 8)
        c.FrameRect(x + 3, y + 3, w - 6, h - 6, Colour(tone + 90, tone + 60, tone + 20));
}

// The panel buttons' captions by sheet, drawn from the outline font.
using Captions = std::map<int, TextImage>;
// The caption of a plate the game writes its own caption on: nothing.
const TextImage kBlankCaption {};

// A caption's pixel size in a button cell of the height.
int CaptionSize(int cellHeight)
{
    return cellHeight >= 36 ? 24 : cellHeight >= 24 ? 16 : 12;
}

// The caption centred in a cell of a button in a state, with a dark shadow
// below right; pressed, it sits a pixel lower and further right.
void DrawCaption(Canvas& c, int x, int cellW, int cellH, int state, const TextImage& caption)
{
    constexpr std::uint8_t kCoverage = 96; // the coverage from which a pixel takes the caption's colour
    const std::uint8_t ink = state == 3 ? kGrey : state == 1 ? Colour(255, 255, 153) : kWhite;
    const int push = state == 2 ? 1 : 0;
    const int left = x + (cellW - caption.width) / 2 + push, top = (cellH - caption.height) / 2 + push;
    for (const int pass : {1, 0})
        for (int j = 0; j < caption.height; ++j)
            for (int i = 0; i < caption.width; ++i)
                if (caption.At(i, j) >= kCoverage && x <= left + i + pass && left + i + pass < x + cellW)
                    c.Set(left + i + pass, top + j + pass, pass ? kBlack : ink);
}

// Control states side by side: normal, lit, pressed, disabled (and more),
// each with the caption, or a dash where there is none.
void DrawStates(Canvas& c, int columns, int cellW, int cellH, unsigned seed, const TextImage* caption = nullptr)
{
    for (int s = 0; s < columns; ++s) {
        const int x = s * cellW;
        const int state = s % 4;
        const int base = state == 1 ? 190 : state == 2 ? 100 : 140;
        const std::uint8_t face = state == 3 ? Colour(120, 120, 120)
                                             : Colour(base, base * 3 / 4, base / 3 + static_cast<int>(seed % 3) * 30);
        c.FillRect(x, 0, cellW, cellH, face);
        if (state == 2)
            c.Bevel(x, 0, cellW, cellH, kBlack, kLight);
        else
            c.Bevel(x, 0, cellW, cellH, kLight, kBlack);
        if (caption)
            DrawCaption(c, x, cellW, cellH, state, *caption);
        else
            c.FillRect(x + cellW / 2 - cellW / 6, cellH / 2 - 1, std::max(1, cellW / 3), 3, state == 3 ? kGrey : kGold);
    }
}

const TextImage* CaptionOf(const Captions& captions, int sheet)
{
    const auto found = captions.find(sheet);
    return found == captions.end() ? nullptr : &found->second;
}

void DrawFlag(Canvas& c, int x, int y, int w, int h, int shape, const int rgb[3])
{
    const std::uint8_t cloth = Colour(rgb[0], rgb[1], rgb[2]), edge = Colour(rgb[0] / 2, rgb[1] / 2, rgb[2] / 2);
    c.FillRect(x + 2, y + 2, 2, h - 4, Colour(120, 80, 40)); // pole
    const int fx = x + 4, fy = y + 4, fw = w - 8, fh = h / 2;
    switch (shape) {
    case 0:
        c.FillRect(fx, fy, fw, fh, cloth);
        break;
    case 1: // swallow-tail
        c.Polygon({fx, fx + fw, fx + fw - fw / 3, fx + fw, fx}, {fy, fy, fy + fh / 2, fy + fh, fy + fh}, cloth);
        break;
    case 2: // pennant
        c.Polygon({fx, fx + fw, fx}, {fy, fy + fh / 2, fy + fh}, cloth);
        break;
    default: // long banner
        c.FillRect(fx, fy, fw / 2, h - 10, cloth);
        break;
    }
    c.Line(fx, fy, fx + fw / 2, fy, edge);
}

// A cell of the map's unit flag: the cloth alone (the pole is a picture of
// its own) seen from a direction (the row: 0..2 flying left of the pole,
// 4..6 right of it, 3 and 7 edge-on) at one step of its waving (the column).
void DrawFlagCloth(Canvas& c, int x, int y, int w, int h, int step, int direction, const int rgb[3])
{
    const std::uint8_t cloth = Colour(rgb[0], rgb[1], rgb[2]), edge = Colour(rgb[0] / 2, rgb[1] / 2, rgb[2] / 2);
    const int wave = (step % 2) * 2, fh = h / 2;
    if (direction == 3 || direction == 7) {
        c.FillRect(x + w / 2 - 2, y + 2 + wave, 4, fh, cloth);
        return;
    }
    const int fw = w - 4 - wave;
    const int fx = direction < 3 ? x + w - fw : x; // left of the pole, or right of it
    c.FillRect(fx, y + 2 + wave / 2, fw, fh, cloth);
    c.Line(fx, y + 2 + wave / 2, fx + fw - 1, y + 2 + wave / 2, edge);
}

void DrawNamePlate(Canvas& c, int x, int y, int w, int h, int column, int row)
{
    const int* rgb = kForceColours[(row + column) % 8];
    c.FillRect(x, y, w, h, Colour(rgb[0] / 2 + 40, rgb[1] / 2 + 40, rgb[2] / 2 + 40));
    c.Bevel(x, y, w, h, kLight, kBlack);
    if (column % 2)
        c.FrameRect(x + 2, y + 2, w - 4, h - 4, kGold);
}

// Formation diagrams: dots for the five groups placed by the index.
void DrawFormation(Canvas& c, int x, int y, int w, int h, unsigned seed)
{
    c.FillRect(x, y, w, h, Colour(60, 50, 30));
    c.FrameRect(x, y, w, h, kGold);
    for (int k = 0; k < 5; ++k) {
        const unsigned m = Mix(seed, static_cast<unsigned>(k));
        c.Disc(x + 4 + static_cast<int>(m % static_cast<unsigned>(std::max(1, w - 8))),
            y + 4 + static_cast<int>((m >> 8) % static_cast<unsigned>(std::max(1, h - 8))), 2,
            k == 0 ? Colour(255, 60, 60) : kWhite);
    }
}

void DrawOverviewPiece(Canvas& c, int x, int y, int w, int h, unsigned seed)
{
    const int kind = static_cast<int>(seed % 5);
    const std::uint8_t fill[5]
        = {Colour(60, 140, 60), Colour(40, 90, 170), Colour(150, 120, 70), Colour(200, 60, 60), Colour(230, 200, 90)};
    if (kind < 3) {
        c.FillRect(x, y, w, h, fill[kind]);
    } else {
        c.Disc(x + w / 2, y + h / 2, std::min(w, h) / 3, fill[kind]);
        c.Disc(x + w / 2, y + h / 2, std::min(w, h) / 6, kWhite);
    }
}

void DrawMarker(Canvas& c, int x, int y, int w, int h, unsigned seed)
{
    const std::uint8_t col = Colour(255, 100 + static_cast<int>(seed % 3) * 60, 40);
    c.Polygon({x + w / 2, x + w - 2, x + w / 2 + 2, x + w / 2 - 2, x + 1},
        {y + 1, y + h / 2, y + h / 2, y + h - 1, y + h / 2}, col);
    c.Line(x + w / 2, y + 1, x + w - 2, y + h / 2, kBlack);
}

// --- faces and stills ----------------------------------------------------------

// A face by its number: head, hair, eyes, brows, mouth and maybe a beard,
// drawn to the canvas size.
Canvas DrawFace(int face, Size size)
{
    const unsigned m = Mix(static_cast<unsigned>(face), 77);
    Canvas c(size.width, size.height);
    const int w = size.width, h = size.height;
    // Background: a soft vertical gradient of the general palette's greys.
    for (int y = 0; y < h; ++y)
        c.FillRect(0, y, w, 1, static_cast<std::uint8_t>(4 + y * 6 / h));
    const int skin[4][3] = {{240, 200, 160}, {220, 170, 130}, {200, 150, 110}, {250, 215, 180}};
    const int* s = skin[m % 4];
    const std::uint8_t skinColour = Colour(s[0], s[1], s[2]), shade = Colour(s[0] - 40, s[1] - 40, s[2] - 40);
    const int hair[4][3] = {{30, 20, 10}, {60, 40, 20}, {10, 10, 10}, {130, 130, 130}};
    const int* hr = hair[(m >> 4) % 4];
    const std::uint8_t hairColour = Colour(hr[0], hr[1], hr[2]);
    const int cx = w / 2, cy = h * 11 / 20, rx = w * (28 + static_cast<int>(m >> 8) % 6) / 100, ry = h * 3 / 10;
    // Shoulders and robe.
    const int* robe = kForceColours[(m >> 12) % 8];
    c.Ellipse(cx, h + h / 8, w * 45 / 100, h * 3 / 10, Colour(robe[0], robe[1], robe[2]));
    c.Ellipse(cx, cy + ry, rx / 2, ry / 3, shade); // neck
    c.Ellipse(cx, cy, rx, ry, skinColour);
    // Hair and topknot.
    c.Ellipse(cx, cy - ry * 2 / 3, rx + 1, ry / 2, hairColour);
    c.Disc(cx, cy - ry - ry / 5, std::max(1, rx / 3), hairColour);
    // Eyes and brows.
    const int ex = rx * 2 / 5, ey = cy - ry / 8;
    for (int side = -1; side <= 1; side += 2) {
        c.Ellipse(cx + side * ex, ey, std::max(1, rx / 7), std::max(1, ry / 12), kWhite);
        c.Disc(cx + side * ex, ey, std::max(1, rx / 14), kBlack);
        c.Line(cx + side * (ex - rx / 6), ey - ry / 5 - ((m >> 16) % 2), cx + side * (ex + rx / 6), ey - ry / 5,
            hairColour);
    }
    // Nose and mouth.
    c.Line(cx, ey + ry / 8, cx - rx / 12, cy + ry / 4, shade);
    c.Line(cx - rx / 4, cy + ry * 9 / 20, cx + rx / 4, cy + ry * 9 / 20, Colour(150, 60, 50));
    // A beard on some faces.
    if ((m >> 20) % 3 == 0)
        c.Polygon({cx - rx * 3 / 5, cx + rx * 3 / 5, cx}, {cy + ry / 2, cy + ry / 2, cy + ry + ry / 3}, hairColour);
    return c;
}

// A still: sky, hills, and a building or a figure by the still's number.
Canvas DrawStill(int still)
{
    const unsigned m = Mix(static_cast<unsigned>(still), 5);
    Canvas c(kStill.width, kStill.height);
    const int w = kStill.width, h = kStill.height;
    const int horizon = h / 2 + static_cast<int>(m % 20);
    for (int y = 0; y < horizon; ++y)
        c.FillRect(0, y, w, 1, Colour(60 + y * 120 / horizon, 110 + y * 100 / horizon, 200));
    c.FillRect(0, horizon, w, h - horizon, Colour(80, 130, 60));
    for (int k = 0; k < 3; ++k) {
        const int hx = static_cast<int>(Mix(m, static_cast<unsigned>(k)) % static_cast<unsigned>(w));
        const int hh = 20 + static_cast<int>(Mix(m, static_cast<unsigned>(k), 1) % 30);
        c.Polygon({hx - 50, hx, hx + 50}, {horizon, horizon - hh, horizon}, Colour(70 + 20 * k, 100, 80));
    }
    if (still % 2 == 0) {
        // A hall with a roof.
        const int bx = w / 3, by = horizon - 30;
        c.FillRect(bx, by, w / 3, 40, Colour(200, 180, 150));
        c.Polygon({bx - 10, bx + w / 3 + 10, bx + w / 3 - 10, bx + 10}, {by, by, by - 18, by - 18}, Colour(90, 40, 30));
        c.FillRect(bx + w / 6 - 6, by + 18, 12, 22, kDark);
    } else {
        // A rider's banner.
        DrawFlag(c, w / 2 - 16, horizon - 60, 32, 60, still % 4, kForceColours[still % 8]);
    }
    c.FrameRect(0, 0, w, h, kBlack);
    return c;
}

// --- the map's terrain ----------------------------------------------------------

// Texture base, variant count and elevation range by terrain kind.
const int kTextureBase[17] = {10331, 10006, 10525, 10198, 10717, 10255, 10523, 10774, 10312, 10315, 10319, 10315, 10315,
    10006, 10006, 10323, 10327};
const int kTextureCount[17] = {3, 3, 3, 3, 3, 3, 2, 3, 3, 4, 4, 1, 1, 3, 3, 4, 4};
const int kMinHeight[17] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1};
const int kMaxHeight[17] = {7, 7, 7, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 7, 7, 1, 1};
bool IsSloped(int kind)
{
    return kind <= 5 || kind == 13 || kind == 14;
}

// The kind, elevation, slope shape and variant a texture sheet stands for.
struct TextureFace {
    int kind = 3, height = 1, shape = 0, variant = 0;
};
TextureFace TextureOf(int sheet)
{
    TextureFace best;
    for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16}) {
        const int base = kTextureBase[k], count = kTextureCount[k];
        const int span = IsSloped(k) ? 9 * count * (kMaxHeight[k] - kMinHeight[k]) + count
                                     : count * (kMaxHeight[k] - kMinHeight[k] + 1);
        if (sheet < base || sheet >= base + span)
            continue;
        TextureFace f;
        f.kind = k;
        int offset = sheet - base;
        if (IsSloped(k)) {
            const int below = 9 * count * (kMaxHeight[k] - kMinHeight[k]);
            if (offset < below) {
                f.height = kMinHeight[k] + offset / (9 * count);
                offset %= 9 * count;
                f.variant = offset / 9;
                f.shape = offset % 9;
            } else {
                f.height = kMaxHeight[k];
                f.variant = offset - below;
            }
        } else {
            f.height = kMinHeight[k] + offset / count;
            f.variant = offset % count;
        }
        return f;
    }
    return best;
}

// The season palettes: one ramp per texture palette slot 91..103.
struct Rgb {
    int r, g, b;
};
const Rgb kSlotColours[13] = {
    {130, 115, 100}, // 91 rock
    {90, 160, 70}, // 92 grass
    {140, 185, 90}, // 93 pasture
    {120, 170, 80}, // 94 meadow
    {50, 100, 170}, // 95..98 water
    {55, 105, 175}, {45, 95, 165}, {60, 110, 180}, {40, 100, 50}, // 99 forest
    {90, 110, 80}, // 100 marsh
    {190, 160, 90}, // 101 yellow earth
    {170, 90, 60}, // 102 red soil
    {215, 200, 150}, // 103 sand
};
Palette SeasonPalette(int slot, int season)
{
    Rgb c = kSlotColours[slot - 91];
    // Spring fresh, summer deep, autumn golden, winter pale.
    switch (season) {
    case 0:
        c = {c.r + 10, c.g + 15, c.b};
        break;
    case 2:
        c = {c.r + 40, c.g, c.b - 20};
        break;
    case 3:
        c = {(c.r + 220) / 2, (c.g + 225) / 2, (c.b + 235) / 2};
        break;
    default:
        break;
    }
    return RampPalette(std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255));
}

// A value noise that repeats every period pixels in both directions.
int TileNoise(int x, int y, int periodX, int periodY, unsigned seed, int cell)
{
    auto corner = [&](int i, int j) {
        const int ci = ((i % (periodX / cell)) + periodX / cell) % (periodX / cell);
        const int cj = ((j % (periodY / cell)) + periodY / cell) % (periodY / cell);
        return static_cast<int>(Mix(static_cast<unsigned>(ci), static_cast<unsigned>(cj), seed) % 256);
    };
    const int i = x / cell, j = y / cell, fx = x % cell, fy = y % cell;
    const int top = corner(i, j) * (cell - fx) + corner(i + 1, j) * fx;
    const int bottom = corner(i, j + 1) * (cell - fx) + corner(i + 1, j + 1) * fx;
    return (top * (cell - fy) + bottom * fy) / (cell * cell);
}

Canvas DrawTexture(int sheet)
{
    const TextureFace f = TextureOf(sheet);
    Canvas c(kTexture.width, kTexture.height);
    const int period = kTexture.width - 64;
    // Light falls from the upper left: shapes facing it are lighter.
    const int shapeLight[9] = {0, 14, -14, 8, -8, 20, -20, 10, -10};
    const int lift = (f.height - 1) * 4 + (IsSloped(f.kind) ? shapeLight[f.shape] : 0);
    const bool water = f.kind == 9 || f.kind == 10 || f.kind == 15 || f.kind == 16;
    for (int y = 0; y < kTexture.height; ++y)
        for (int x = 0; x < kTexture.width; ++x) {
            const int tx = x % period;
            int v = 128 + lift
                + (TileNoise(tx, y, period, kTexture.height, static_cast<unsigned>(f.kind * 8 + f.variant), 16) - 128)
                    / 4
                + (TileNoise(tx, y, period, kTexture.height, static_cast<unsigned>(f.variant + 99), 4) - 128) / 8;
            if (water)
                v += static_cast<int>(12 * std::sin((tx + 2 * y + f.variant * 11) * 2 * kPi / 32));
            if (f.kind == 0 && TileNoise(tx, y, period, kTexture.height, 7u + f.variant, 8) > 170)
                v -= 50; // tree crowns
            if ((f.kind == 1 || f.kind == 13 || f.kind == 14)
                && TileNoise(tx, y, period, kTexture.height, 3u + f.variant, 8) > 180)
                v += 40; // bare stone
            c.Set(x, y, static_cast<std::uint8_t>(std::clamp(v, 1, 255)));
        }
    return c;
}

// Placement of a land draw: offsets by corner lift bits (rows) and draw
// direction (own tile, then 1..8), the game's placement table.
const int kPlaceDx[16][9] = {{32, 0, 64, 0, 64, 32, 0, 95, 32}, {32, 0, 64, 4, 64, 32, 0, 96, 32},
    {32, 0, 64, 0, 64, 32, 0, 96, 32}, {32, 0, 64, 4, 64, 32, 0, 96, 32}, {32, 4, 64, 0, 64, 32, 0, 96, 32},
    {32, 4, 64, 0, 64, 32, 0, 96, 32}, {32, 0, 64, 0, 64, 32, 0, 96, 32}, {32, 0, 64, 0, 64, 32, 0, 96, 32},
    {32, 0, 64, 0, 64, 32, 0, 96, 32}, {32, 0, 64, 4, 64, 32, 0, 96, 32}, {32, 0, 64, 0, 64, 32, 0, 96, 32},
    {32, 0, 64, 4, 64, 32, 0, 96, 32}, {32, 4, 64, 0, 64, 32, 0, 96, 32}, {32, 4, 64, 0, 64, 32, 0, 96, 32},
    {32, 0, 64, 0, 64, 32, 0, 96, 32}, {32, 0, 64, 0, 64, 32, 0, 96, 32}};
const int kPlaceDy[16][9] = {{48, 64, 64, 32, 32, 80, 48, 48, 23}, {36, 64, 64, 15, 15, 80, 48, 48, 10},
    {47, 64, 64, 32, 32, 66, 48, 48, 23}, {36, 64, 64, 15, 15, 66, 48, 48, 10}, {48, 53, 64, 30, 32, 80, 38, 48, 27},
    {37, 53, 64, 22, 15, 80, 38, 48, 13}, {38, 54, 64, 30, 32, 66, 38, 48, 23}, {37, 53, 63, 21, 16, 66, 37, 47, 13},
    {48, 64, 53, 32, 30, 80, 48, 38, 27}, {37, 64, 53, 15, 22, 80, 48, 38, 13}, {38, 64, 54, 32, 30, 66, 48, 38, 23},
    {37, 63, 53, 16, 21, 66, 47, 37, 13}, {45, 54, 54, 29, 29, 79, 37, 37, 27}, {37, 54, 54, 21, 21, 79, 37, 37, 13},
    {56, 63, 63, 39, 39, 80, 47, 47, 37}, {38, 54, 54, 22, 22, 70, 38, 38, 13}};
// The originating square of a blend, from the record's square, by direction 1..8.
const int kBlendFromX[9] = {0, 0, 1, -1, 0, 1, -1, 1, -1};
const int kBlendFromY[9] = {0, 1, 0, 0, -1, 1, 1, -1, -1};

// A mask: the own tile is the lifted diamond; a blend covers the
// originating square and fades from the edge it shares with the record's
// square. Pixel m draws with weight K = m - 1 of the mask palette (0 the
// texture alone, 254 nearly all of what lies below).
Canvas DrawMask(int sheet)
{
    Canvas c(kMask.width, kMask.height);
    int group = sheet - 10806, lifts = 0, fade = 20;
    if (sheet >= 10950) {
        fade = sheet >= 10959 ? 12 : 30; // from water softly, onto low forest and pasture sharply
        group = (sheet - 10950) % 9;
    } else {
        lifts = group / 9;
        group %= 9;
    }
    const int direction = group;
    const int extra = lifts == 14 ? 10 : 0;
    // Mask origin relative to the record square's centre, raised by its elevation.
    const int ox = kPlaceDx[lifts][direction] - 64, oy = kPlaceDy[lifts][direction] - extra - 54;
    if (direction == 0) {
        auto lifted = [&](int bit) { return (lifts & bit) ? 10 : 0; };
        c.Polygon({0 - ox, 32 - ox, 0 - ox, -32 - ox},
            {-6 - lifted(1) - oy, 10 - lifted(8) - oy, 26 - lifted(2) - oy, 10 - lifted(4) - oy}, 1);
        return c;
    }
    // The originating square's diamond, at the record square's elevation.
    const int gx = kBlendFromX[direction], gy = kBlendFromY[direction];
    const int sx = 32 * (gx - gy), sy = 16 * (gx + gy);
    const double topX = sx, topY = sy - 6, midY = sy + 10;
    for (int y = 0; y < kMask.height; ++y)
        for (int x = 0; x < kMask.width; ++x) {
            const double px = x + ox + 0.5, py = y + oy + 0.5;
            // Inside the originating diamond?
            if (std::abs(px - topX) / 32.0 + std::abs(py - midY) / 16.0 > 1.0)
                continue;
            (void)topY;
            // Distance to the record square's diamond (centre (0, 10)).
            const double d = std::abs(px) / 32.0 + std::abs(py - 10) / 16.0 - 1.0; // in diamond units
            const double pixels = std::max(0.0, d) * 16.0;
            const int k = static_cast<int>(pixels * 255 / fade);
            if (k < 255)
                c.Set(x, y, static_cast<std::uint8_t>(k + 1));
        }
    return c;
}

Palette MaskPalette()
{
    Palette p;
    p.bitCount = 8;
    for (int m = 0; m < 256; ++m) {
        const std::uint8_t k = static_cast<std::uint8_t>(m == 0 ? 0 : m - 1);
        p.colours[static_cast<size_t>(m)] = {k, k, k, 128};
    }
    return p;
}

Canvas DrawWaterFrames(int sheet)
{
    Canvas c(kWaterFrames.width, kWaterFrames.height);
    for (int f = 0; f < 6; ++f)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                if (std::abs(x - 32) / 32.0 + std::abs(y - 16) / 16.0 > 1.0)
                    continue;
                const double wave = std::sin((x + 2 * y + f * 6 + (sheet % 4) * 9) * 2 * kPi / 24);
                if (wave > 0.85)
                    c.Set(f * 64 + x, y, static_cast<std::uint8_t>(200 + 40 * wave));
            }
    return c;
}

Canvas DrawBridge(int type)
{
    Canvas c(kBridge.width, kBridge.height);
    // The square's diamond lies at x 64..128, y 0..32 of the picture; the
    // deck crosses it along the map's x axis (type 0) or y axis (type 1).
    const std::uint8_t plank = Colour(150, 100, 50), rail = Colour(90, 60, 30);
    for (int t = -8; t <= 8; ++t) {
        if (type == 0)
            c.Line(64 + 0 + t, 16 + t / 2 - 16 + 8, 128 + t, 40 + t / 2 - 8, plank); // down to the right
        else
            c.Line(128 + t - 8, 8 + t / 2, 64 + t - 8, 40 + t / 2, plank); // down to the left
    }
    for (int side : {-9, 9}) {
        if (type == 0)
            c.Line(64 + side, 8 + side / 2, 128 + side, 32 + side / 2, rail);
        else
            c.Line(120 + side, 8 + side / 2, 56 + side, 40 + side / 2, rail);
    }
    return c;
}

Canvas DrawOuterFill()
{
    Canvas c(kOuterFill.width, kOuterFill.height);
    for (int y = 0; y < kOuterFill.height; ++y)
        for (int x = 0; x < kOuterFill.width; ++x)
            c.Set(x, y,
                static_cast<std::uint8_t>(std::clamp(
                    100 + (TileNoise(x, y, kOuterFill.width, kOuterFill.height, 41, 24) - 128) / 3, 1, 255)));
    return c;
}

Canvas DrawDecoration(int sheet, Size size)
{
    Canvas c(size.width, size.height);
    const unsigned m = Mix(static_cast<unsigned>(sheet));
    if (sheet % 2) {
        // Trees.
        for (int k = 0; k < 4; ++k) {
            const int x
                = 12 + static_cast<int>(Mix(m, static_cast<unsigned>(k)) % static_cast<unsigned>(size.width - 24));
            const int y = size.height - 8 - static_cast<int>(Mix(m, static_cast<unsigned>(k), 2) % 16);
            c.FillRect(x - 1, y - 6, 3, 8, 60);
            c.Ellipse(x, y - 14, 9, 11, static_cast<std::uint8_t>(90 + k * 20));
        }
    } else {
        // Rocks.
        for (int k = 0; k < 3; ++k) {
            const int x
                = 16 + static_cast<int>(Mix(m, static_cast<unsigned>(k)) % static_cast<unsigned>(size.width - 32));
            c.Ellipse(x, size.height - 14, 14, 10, static_cast<std::uint8_t>(150 + k * 20));
        }
    }
    return c;
}

// Territory border segments: edges 1 and 3 rise to the right, 0 and 2 fall;
// +1 the first corner raised, +2 the second; the second kind in red.
Canvas DrawBorderLine(int sheet)
{
    Canvas c(32, 26);
    const int k = sheet - 10794;
    const bool rising = k / 3 == 0 || k / 3 == 2;
    const int variant = k % 3;
    const std::uint8_t colour = k >= 6 ? 200 : 250;
    const int y0 = variant == 2 ? 10 : 0, y1 = 16 + (variant == 1 ? 10 : 0);
    for (int t = 0; t < 2; ++t) {
        if (rising)
            c.Line(31, y0 + t, 0, y1 + t, colour);
        else
            c.Line(0, y0 + t, 31, y1 + t, colour);
    }
    return c;
}

Canvas DrawMapMark(int sheet)
{
    Canvas c(64, 32);
    const unsigned m = Mix(static_cast<unsigned>(sheet));
    const std::uint8_t colour = static_cast<std::uint8_t>(60 + m % 180);
    if (sheet % 3 == 0)
        c.Polygon({32, 64, 32, 0}, {0, 16, 32, 16}, colour);
    for (int t = 0; t < 2; ++t) {
        c.Line(32, t, 63 - t, 16, 250);
        c.Line(63 - t, 16, 32, 31 - t, 250);
        c.Line(32, 31 - t, t, 16, 250);
        c.Line(t, 16, 32, t, 250);
    }
    return c;
}

// --- the map views' figures, effects and facilities -------------------------------

// A soldier of figure kind k in a pose, facing one of eight screen
// directions, in 8 frames: foot, horse, bow, crossbow, boat, siege and others.
// Each frame is the kind's picture cell of the layout tables, the soldier
// drawn to its height and standing at the middle of its bottom edge.
Canvas DrawUnitSheet(int kind, int pose, int facing)
{
    const SIZE cell = GetUnitCellSize(kind);
    const int fw = static_cast<int>(cell.cx), fh = static_cast<int>(cell.cy);
    // Lengths of a soldier 48 pixels tall, scaled to the cell.
    const auto L = [fh](double length) { return static_cast<int>(std::lround(length * fh / 48.0)); };
    Canvas c(8 * fw, fh);
    const double angle = facing * kPi / 4; // 0 screen right, clockwise
    const int dx = static_cast<int>(std::lround(std::cos(angle) * L(10))),
              dy = static_cast<int>(std::lround(std::sin(angle) * L(5)));
    const std::uint8_t body = Colour(160 + (kind % 4) * 20, 140, 100 + (kind % 3) * 40);
    const std::uint8_t armour = Colour(90, 90, 110 + (kind % 5) * 25);
    for (int f = 0; f < 8; ++f) {
        const int ox = f * fw, cx = ox + fw / 2, base = fh - L(6);
        const double step = std::sin(f * 2 * kPi / 8);
        const int swing = static_cast<int>(std::lround(step * L(pose == 0 ? 4 : 2)));
        c.Ellipse(cx, base + L(2), std::min(L(10), fw / 2 - 1), std::max(1, L(3)), kDark); // shadow
        const bool mounted = kind == 1 || kind == 2 || kind == 7;
        if (mounted) {
            c.Ellipse(cx - dx / 2, base - L(10), std::min(L(13), fw / 2 - 1), L(7), Colour(120, 80, 50)); // horse
            c.FillRect(cx - L(9), base - L(6), std::max(1, L(3)), L(7) + swing, Colour(100, 70, 40));
            c.FillRect(cx + L(6), base - L(6), std::max(1, L(3)), L(7) - swing, Colour(100, 70, 40));
            c.Disc(cx + dx, base - L(14) + dy / 2, L(4), Colour(120, 80, 50));
        } else if (kind == 4 || kind == 9) {
            const int half = std::min(L(16), fw / 2 - 1);
            c.Polygon({cx - half, cx + half, cx + half * 5 / 8, cx - half * 5 / 8},
                {base - L(10), base - L(10), base, base}, Colour(110, 70, 40)); // boat
        } else {
            c.FillRect(cx - L(4), base - L(10), std::max(1, L(3)), L(10) + swing, armour);
            c.FillRect(cx + L(1), base - L(10), std::max(1, L(3)), L(10) - swing, armour);
        }
        const int torsoY = mounted ? base - L(26) : base - L(22);
        c.FillRect(cx - L(5), torsoY, L(10), L(12), body);
        c.Disc(cx, torsoY - L(5), L(4), Colour(230, 190, 150));
        c.FillRect(cx - L(4), torsoY - L(10), L(8), std::max(1, L(3)), armour);
        // The weapon by kind and pose: raised while attacking.
        const int reach = pose == 2 ? 16 : 10;
        const int wx = cx + dx * reach / 10, wy = torsoY + L(2) + dy - (pose == 2 ? static_cast<int>(L(6) * step) : 0);
        if (kind == 2 || kind == 3) {
            c.Ellipse(wx, wy, std::max(1, L(3)), L(8), Colour(150, 110, 60)); // bow
        } else {
            c.Line(cx, torsoY + L(4), wx + dx, wy - L(12), kLight); // spear
        }
        if (pose == 3)
            c.Line(ox + 1, 1 + f % fh, ox + fw - 2, 1 + f % fh, kGold); // a cheer
    }
    return c;
}

Canvas DrawEffect(int sheet, const SheetPlan& plan)
{
    Canvas c(plan.size.width, plan.size.height);
    const int frames = std::max(1, plan.slot.columns);
    const int fw = plan.size.width / frames, fh = plan.size.height;
    for (int f = 0; f < frames; ++f) {
        const int cx = f * fw + fw / 2, cy = fh / 2;
        const int r = std::max(1, (f + 1) * std::min(fw, fh) / (2 * frames + 2));
        const std::uint8_t colour = static_cast<std::uint8_t>(sheet % 2 ? 8 + f : Colour(255, 150 - f * 12, 40));
        c.Disc(cx, cy, r, colour);
        if (r > 3)
            c.Disc(cx - r / 3, cy - r / 3, r / 3, kLight);
    }
    return c;
}

// The number glyphs of the map: twelve cells of 12 x 20 per row (the digits,
// then "+" and "-") drawn as segments, rows in pairs per colour variant
// (a number written with "+" in the first, the others in the second).
Canvas DrawNumberGlyphs(Size size)
{
    Canvas c(size.width, size.height);
    // Segments a..g of a seven-segment digit, as bits 0..6.
    static constexpr int kDigits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    for (int row = 0; row * 20 < size.height; ++row) {
        const int variant = row / 2;
        const std::uint8_t ink = row % 2 == 0 ? Colour(120 + 60 * variant, 255, 120) : Colour(255, 90 + 60 * variant, 60);
        const int top = row * 20;
        for (int glyph = 0; glyph < 12; ++glyph) {
            const int x = glyph * 12;
            if (glyph >= 10) {
                c.FillRect(x + 2, top + 9, 8, 2, ink);
                if (glyph == 10)
                    c.FillRect(x + 5, top + 6, 2, 8, ink);
                continue;
            }
            const int bits = kDigits[glyph];
            const int seg[7][4] = {{3, 2, 6, 2}, {9, 3, 2, 6}, {9, 11, 2, 6}, {3, 16, 6, 2}, {1, 11, 2, 6},
                {1, 3, 2, 6}, {3, 9, 6, 2}};
            for (int k = 0; k < 7; ++k)
                if (bits & (1 << k))
                    c.FillRect(x + seg[k][0], top + seg[k][1], seg[k][2], seg[k][3], ink);
        }
    }
    return c;
}

// A facility: walls, gate and roofs, sized by its run of sheets.
Canvas DrawBuilding(int sheet, Size size, int floors)
{
    Canvas c(size.width, size.height);
    const int w = size.width, h = size.height;
    const unsigned m = Mix(static_cast<unsigned>(sheet));
    const std::uint8_t wall = Colour(190, 170, 140), wallShade = Colour(140, 120, 100),
                       roof = Colour(80 + m % 3 * 40, 40, 30);
    // The footprint: a diamond on the ground, walls raised along its lower edges.
    const int wallH = h / 4;
    c.Polygon({w / 2, w, w / 2, 0}, {h / 2 - h / 4, h / 2, h - 2, h / 2}, Colour(150, 140, 110));
    c.Polygon({0, w / 2, w / 2, 0}, {h / 2, h - 2, h - 2 - wallH, h / 2 - wallH}, wall);
    c.Polygon({w / 2, w, w, w / 2}, {h - 2, h / 2, h / 2 - wallH, h - 2 - wallH}, wallShade);
    c.FillRect(w / 2 - w / 16, h - 2 - wallH / 2 - 2, std::max(2, w / 8), wallH / 2, kDark); // gate
    for (int f = 0; f < floors; ++f) {
        const int fw = w / 2 - f * w / 8, top = h / 2 - wallH - f * h / 6;
        c.FillRect(w / 2 - fw / 2, top - h / 8, fw, h / 8, f % 2 ? wallShade : wall);
        c.Polygon({w / 2 - fw / 2 - 6, w / 2 + fw / 2 + 6, w / 2 + fw / 4, w / 2 - fw / 4},
            {top - h / 8, top - h / 8, top - h / 8 - h / 10, top - h / 8 - h / 10}, roof);
    }
    return c;
}

// The ground a facility stands on: a trodden diamond with a rim.
Canvas DrawFacilityGround(int sheet, Size size)
{
    Canvas c(size.width, size.height);
    const int w = size.width, h = size.height;
    const unsigned m = Mix(static_cast<unsigned>(sheet));
    c.Polygon({w / 2, w - 1, w / 2, 0}, {0, h / 2, h - 1, h / 2}, Colour(120 + m % 4 * 10, 105, 80));
    c.Polygon({w / 2, w - 4, w / 2, 3}, {3, h / 2, h - 4, h / 2}, Colour(160, 145 + m % 3 * 10, 110));
    return c;
}

// Smoke, fire and banners drawn over a facility.
Canvas DrawFacilityOverlay(int sheet, Size size)
{
    Canvas c(size.width, size.height);
    const unsigned m = Mix(static_cast<unsigned>(sheet));
    const int r = std::max(3, std::min(size.width, size.height) / 4);
    c.Disc(size.width / 2, size.height / 2, r, m % 2 ? Colour(230, 120, 40) : Colour(110, 110, 110));
    c.Disc(size.width / 2 - r / 2, size.height / 2 - r / 2, std::max(1, r / 2), kLight);
    return c;
}

// A part of the message boxes' frame (0..8 in reading order). Each pixel
// follows from its distance to the frame's outer edges alone, so the parts
// join without seams however often the edges repeat: a gold rim, a band of
// dark wood closed by a gold line, and the box's ground up to the text and
// buttons and under them.
void DrawNarrationFramePart(Canvas& c, int part)
{
    constexpr int kFar = 1 << 20; // a middle part lies far from that side
    constexpr int kRim = 3, kLine = 2;
    const int column = part % 3, row = part / 3;
    const std::uint8_t wood = Colour(102, 51, 0), ground = Colour(0, 0, 51);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const int dx = column == 0 ? x : column == 2 ? c.Width() - 1 - x : kFar;
            const int dy = row == 0 ? y : row == 2 ? c.Height() - 1 - y : kFar;
            const int bx = kNarrationFrameBand.width, by = kNarrationFrameBand.height;
            std::uint8_t colour = ground;
            if (dx < kRim || dy < kRim)
                colour = kGold;
            else if (dx < bx - kLine || dy < by - kLine)
                colour = wood;
            else if (dx < bx || dy < by)
                colour = kGold;
            c.Set(x, y, colour);
        }
}

// --- the archives -------------------------------------------------------------------

PictureArchiveFile File(const std::string& name, bool program = false)
{
    PictureArchiveFile f;
    f.name = name;
    f.programFolder = program;
    return f;
}

// A list dialog's picture in its own size: state frames side by side, or
// one panel (the formation stills as diagrams).
Canvas DrawListDialogSheet(int sheet)
{
    Size size {};
    int frames = 1;
    ListDialogSheet(sheet, &size, &frames);
    Canvas c(size.width, size.height);
    const unsigned seed = static_cast<unsigned>(sheet);
    if (sheet >= 983)
        DrawFormation(c, 0, 0, size.width, size.height, seed);
    else if (frames > 1)
        DrawStates(c, frames, size.width / frames, size.height, seed, &kBlankCaption);
    else
        DrawPanel(c, 0, 0, size.width, size.height, seed);
    return c;
}

Canvas DrawResidentSheet(int sheet, const PictureSheetEntry& entry, const Captions& captions)
{
    if (std::optional<Canvas> smallMap = DrawSmallMapSheet(sheet))
        return *smallMap;
    if (Size whole {}; ListDialogSheet(sheet, &whole, nullptr))
        return DrawListDialogSheet(sheet);
    if (Canvas own(1, 1); DrawOrderDialogSheet(sheet, &own) || DrawInfoPanelSheet(sheet, &own)
        || DrawSortieBoardSheet(sheet, &own))
        return own;
    const int columns = (entry.id & kPictureGrid) ? static_cast<int>((entry.id >> 16) & 0xFF) : 0;
    const int rows = (entry.id & kPictureGrid) ? static_cast<int>((entry.id >> 24) & 0x7F) : 0;
    const Size cell = ResidentCellSize(sheet);
    const int cx = std::max(columns, 1), cy = std::max(rows, 1);
    Canvas c(cell.width * cx, cell.height * cy);
    const unsigned seed = static_cast<unsigned>(sheet);
    for (int row = 0; row < cy; ++row)
        for (int col = 0; col < cx; ++col) {
            const int x = col * cell.width, y = row * cell.height;
            if (sheet >= kNarrationFrameFirst && sheet < kNarrationFrameFirst + 9)
                DrawNarrationFramePart(c, sheet - kNarrationFrameFirst);
            else if (sheet == 491)
                c.FillRect(x, y, cell.width, cell.height, Colour(120, 80, 40)); // the pole
            else if (sheet >= 492 && sheet <= 542)
                DrawFlagCloth(c, x, y, cell.width, cell.height, col, row, kForceColours[(sheet - 492) % 8]);
            else if (sheet == kPadSliderBar) {
                c.FillRect(0, 0, c.Width(), c.Height(), Colour(200, 160, 60));
                col = cx; // one bar across the cells
            } else if (sheet >= 392 && sheet <= 397) {
                // The bar segments: full, low and short of what they measure.
                const int level = sheet <= 393 ? 0 : sheet >= 396 || sheet == 394 ? 2 : 1;
                const std::uint8_t fill[3] = {Colour(60, 200, 60), Colour(230, 200, 40), Colour(220, 50, 40)};
                c.FillRect(x, y, cell.width, cell.height, fill[level]);
            } else if (sheet >= 543 && sheet <= 914)
                DrawNamePlate(c, x, y, cell.width, cell.height, col, row + sheet);
            else if (sheet >= 915 && sheet <= 998)
                DrawFormation(c, x, y, cell.width, cell.height, Mix(seed, static_cast<unsigned>(row * cx + col)));
            else if (sheet >= 1157 && sheet <= 1159) {
                // The small map's layer buttons.
                DrawStates(c, 4, cell.width / 4, cell.height, seed, CaptionOf(captions, sheet));
                col = cx;
            } else if (sheet == 1156 || sheet == 1160) {
                DrawPanel(c, x, y, cell.width, cell.height, seed); // the ranking's plates
                if (sheet == 1156) {
                    // The small map shows through the ranking's background.
                    const POINT at = CVornMainDlg::kSmallMapAt;
                    const POINT plate = mainpanel::kRankingAt;
                    const SIZE map = CVornMainDlg::kSmallMapSize;
                    c.FillRect(at.x - plate.x, at.y - plate.y, map.cx, map.cy, 0);
                }
            }
            else if (sheet >= 999 && sheet <= 1219)
                DrawOverviewPiece(c, x, y, cell.width, cell.height, Mix(seed, static_cast<unsigned>(col)));
            else if (sheet >= kFirstStatusIcon && sheet <= kLastStatusIcon)
                DrawStatusIconFrame(c, x, y, cell.width, cell.height, sheet - kFirstStatusIcon, col);
            else if (sheet >= 1220 && sheet <= 1253)
                DrawMarker(c, x, y, cell.width, cell.height, seed + static_cast<unsigned>(col));
            else if (columns > 1 && rows == 1) {
                Canvas states(cell.width * columns, cell.height);
                const bool plate = sheet == kMessagePlateFirst || sheet == kMessagePlateSecond;
                DrawStates(states, columns, cell.width, cell.height, seed, plate ? &kBlankCaption : nullptr);
                c.Blit(states, 0, y);
                col = cx; // the whole row is drawn
            } else
                DrawPanel(c, x, y, cell.width, cell.height, seed);
        }
    return c;
}

void AddCommonArchives(std::vector<PictureArchiveFile>& files, const Captions& captions)
{
    const PictureSheetEntry* table = GetResidentPictureSheets();
    std::vector<CommonPictureArchive> order(
        kCommonPictureArchives, kCommonPictureArchives + kCommonPictureArchiveCount);
    for (const CommonPictureArchive& a : order) {
        PictureArchiveFile f = File(a.name, a.programFolder);
        if (a.pictureBase < 0) {
            // The face palettes: sets 0 and 1 of the face cache.
            f.writer.AddPaletteBlock(Palettes(2, GeneralPalette()));
            files.push_back(std::move(f));
            continue;
        }
        // The archive fills its sheets up to the next archive's first sheet,
        // the last one up to the face cache.
        int end = 1369;
        for (const CommonPictureArchive& other : order)
            if (other.pictureBase > a.pictureBase && other.pictureBase < end)
                end = other.pictureBase;
        int lastPalette = a.paletteBase;
        std::vector<Picture> pictures;
        for (int s = a.pictureBase; s < end; ++s) {
            lastPalette = std::max(lastPalette, static_cast<int>(table[s].palette));
            pictures.push_back(DrawResidentSheet(s, table[s], captions).ToPicture());
        }
        f.writer.AddPaletteBlock(Palettes(lastPalette - a.paletteBase + 1, GeneralPalette()));
        f.writer.AddPictureBlock(pictures);
        files.push_back(std::move(f));
    }
}

// "G_Start2.r7", the start-up screens' second archive: the tutorial and
// story screens' pictures first; its sheets from 3808 on are the alternate
// look of the number pad, the scroll bar and the list dialogs, each drawn in
// the size and cells of its normal sheet; the others are plain plates.
void AddStart2Archive(std::vector<PictureArchiveFile>& files, const Captions& captions)
{
    const PictureSheetEntry* table = GetResidentPictureSheets();
    PictureArchiveFile f = File("G_Start2.r7");
    std::vector<Picture> pictures;
    for (int sheet = kStart2FirstSheet; sheet <= kStart2LastSheet; ++sheet) {
        if (sheet >= CStartupView::kStart2FirstSheet && sheet <= CStartupView::kStart2LastSheet) {
            pictures.push_back(DrawStart2Sheet(sheet));
            continue;
        }
        const int normal = GetNormalLookSheet(sheet);
        if (normal >= 0) {
            pictures.push_back(DrawResidentSheet(normal, table[normal], captions).ToPicture());
            continue;
        }
        Canvas plate(64, 64);
        DrawPanel(plate, 0, 0, 64, 64, static_cast<unsigned>(sheet));
        pictures.push_back(plate.ToPicture());
    }
    f.writer.AddPaletteBlock({GeneralPalette()});
    f.writer.AddPictureBlock(pictures);
    files.push_back(std::move(f));
}

void AddFacesAndStills(std::vector<PictureArchiveFile>& files)
{
    const struct {
        const char* data;
        const char* program;
        Size size;
    } sizes[] = {{"G_FaceL.r7", "G_FacLVX.r7", kLargeFace}, {"G_FaceS.r7", "G_FacSVX.r7", kSmallFace},
        {"G_FaceT.r7", "G_FacTVX.r7", kTinyFace}};
    // The data archives run up to the new officers' faces. The faces between
    // are not drawn: each stands in as face 0, which the game shows for a face
    // it cannot read (the small archive's records must all be of one size);
    // a large face no demo person wears is a single pixel.
    std::set<int> worn;
    for (const ScenarioPerson& p : MakeDemoScenario().persons)
        worn.insert(p.faceNumber);
    for (const auto& s : sizes) {
        for (bool program : {false, true}) {
            PictureArchiveFile f = File(program ? s.program : s.data, program);
            std::vector<Picture> faces;
            const int count = program ? kProgramFaceCount : kFirstEditionFace;
            for (int n = 0; n < count; ++n) {
                const bool drawn = program || n < kDataFaceCount || n >= kFirstNewOfficerFace;
                if (drawn)
                    faces.push_back(DrawFace(program ? 786 + n : n, s.size).ToPicture());
                else if (s.size.width == kLargeFace.width && !worn.count(n))
                    faces.push_back(Canvas(1, 1).ToPicture());
                else
                    faces.push_back(DrawFace(0, s.size).ToPicture());
            }
            f.writer.AddPictureBlock(faces);
            files.push_back(std::move(f));
        }
    }
    for (bool program : {false, true}) {
        PictureArchiveFile f = File(program ? "G_StilVX.r7" : "G_Still.r7", program);
        const int count = program ? kProgramStillCount : kDataStillCount;
        std::vector<Picture> stills;
        for (int n = 0; n < count; ++n)
            stills.push_back(DrawStill(program ? 283 + n : n).ToPicture());
        f.writer.AddPaletteBlock(Palettes(count, GeneralPalette()));
        f.writer.AddPictureBlock(stills);
        files.push_back(std::move(f));
    }
}

Canvas DrawTerrainSheet(const SheetPlan& plan)
{
    const int s = plan.slot.sheet;
    switch (plan.art) {
    case Art::Water:
        return DrawWaterFrames(s);
    case Art::Bridge:
        return DrawBridge(s - 10004);
    case Art::Terrain:
        return DrawTexture(s);
    case Art::Mask:
        return DrawMask(s);
    case Art::MapFill:
        return DrawOuterFill();
    case Art::Decoration:
        return DrawDecoration(s, plan.size);
    case Art::BorderLine:
        return DrawBorderLine(s);
    default:
        if (s >= kFirstMapCover && s < kFirstMapCover + 4)
            return DrawMapCover(s - kFirstMapCover);
        return DrawMapMark(s);
    }
}

// The pictures of the plans' sheets first..last, in sheet order.
std::vector<Picture> DrawSheets(
    const std::vector<SheetPlan>& plans, int first, int last, const std::function<Canvas(const SheetPlan&)>& draw)
{
    std::vector<Picture> out;
    for (const SheetPlan& plan : plans)
        if (plan.slot.sheet >= first && plan.slot.sheet <= last)
            out.push_back(draw(plan).ToPicture());
    return out;
}

void AddTerrainArchives(std::vector<PictureArchiveFile>& files)
{
    const std::vector<SheetPlan> plans = TerrainSheets();
    auto pictures = [&](int first, int last) { return DrawSheets(plans, first, last, DrawTerrainSheet); };
    const struct {
        const char* name;
        int first, last;
    } pictureArchives[] = {{"G_LHashi.r7", 10004, 10005}, {"G_LLand.r7", 10006, 10776}, {"G_LCloud.r7", 10777, 10793},
        {"G_LMask.r7", 10000, 10003}, {"G_MapMkr.r7", 10794, 10805}, {"G_MASK.r7", 10806, 10967},
        {"G_MESH.r7", 10972, 11067}, {"G_MapCov.r7", 10968, 10971}};
    for (const auto& a : pictureArchives) {
        PictureArchiveFile f = File(a.name);
        f.writer.AddPictureBlock(pictures(a.first, a.last));
        files.push_back(std::move(f));
    }
    const Palette general = GeneralPalette();
    const struct {
        const char* name;
        std::vector<Palette> palettes;
    } paletteArchives[] = {
        {"P_LndAdd.r7", {general, RampPalette(60, 120, 200)}}, // 89 bridges, 90 water frames
        {"P_MapEtc.r7", {general, general}}, // 112, 113 map cover
        {"P_LCloud.r7",
            {RampPalette(90, 130, 70), RampPalette(80, 140, 90), // 104 .. 108 the map's surroundings
                RampPalette(100, 120, 80), RampPalette(110, 110, 100), RampPalette(70, 120, 60)}},
        {"P_MapMkr.r7", {general}}, // 109 border segments
        {"P_MASK.r7", {MaskPalette()}}, // 110
        {"P_MESH.r7", {general}}, // 111 square marks
    };
    for (const auto& a : paletteArchives) {
        PictureArchiveFile f = File(a.name);
        f.writer.AddPaletteBlock(a.palettes);
        files.push_back(std::move(f));
    }
    const char* seasons[4] = {"P_Land_S.r7", "P_Land_N.r7", "P_Land_A.r7", "P_Land_W.r7"};
    for (int season = 0; season < 4; ++season) {
        PictureArchiveFile f = File(seasons[season]);
        std::vector<Palette> palettes;
        for (int slot = 91; slot <= 103; ++slot)
            palettes.push_back(SeasonPalette(slot, season));
        f.writer.AddPaletteBlock(palettes);
        files.push_back(std::move(f));
    }
    PictureArchiveFile marks = File("G_MpMkVX.r7");
    marks.writer.AddPaletteBlock({general});
    marks.writer.AddPictureBlock(pictures(11068, 11069));
    files.push_back(std::move(marks));
}

Canvas DrawMapViewSheet(const SheetPlan& plan, const Captions& captions)
{
    const int s = plan.slot.sheet;
    int kind = 0, pose = 0, facing = 0;
    if (plan.art == Art::UnitFigure && UnitSheetFigure(s, &kind, &pose, &facing))
        return DrawUnitSheet(kind, pose, facing);
    if (plan.art == Art::Building) {
        int floors = 1;
        for (const FacilityPictureRun& run : FacilityPictureRuns())
            if (s >= run.first && s <= run.last)
                floors = run.floors;
        switch (FacilitySheetArt(s)) {
        case FacilityArt::Ground:
            return DrawFacilityGround(s, plan.size);
        case FacilityArt::Overlay:
            return DrawFacilityOverlay(s, plan.size);
        default:
            return DrawBuilding(s, plan.size, floors);
        }
    }
    if (s == 5662)
        return DrawNumberGlyphs(plan.size);
    if (s >= kFirstSeasonBadge && s < kFirstSeasonBadge + 4)
        return DrawSeasonBadge(s - kFirstSeasonBadge);
    if (plan.art == Art::Effect || plan.art == Art::UnitFigure)
        return DrawEffect(s, plan);
    Canvas c(plan.size.width, plan.size.height);
    const int cells = std::max({plan.slot.columns, plan.cells, 1});
    if (plan.art == Art::Button) {
        DrawStates(c, cells, plan.size.width / cells, plan.size.height, static_cast<unsigned>(s), CaptionOf(captions, s));
    } else if (plan.art == Art::LineTile) {
        // Normal, lit, pressed, disabled: dark bands that tile without seams.
        const std::uint8_t bands[4] = {Colour(40, 32, 24), Colour(90, 70, 40), Colour(120, 90, 50), Colour(60, 60, 60)};
        const int w = plan.size.width / cells;
        for (int k = 0; k < cells; ++k)
            c.FillRect(k * w, 0, w, plan.size.height, bands[k % 4]);
    } else if (plan.art == Art::Marker) {
        const int n = cells, w = plan.size.width / n;
        for (int k = 0; k < n; ++k)
            DrawMarker(c, k * w, 0, w, plan.size.height, static_cast<unsigned>(s + k));
    } else {
        DrawPanel(c, 0, 0, plan.size.width, plan.size.height, static_cast<unsigned>(s));
    }
    return c;
}

void AddMapViewArchives(std::vector<PictureArchiveFile>& files, const Captions& captions)
{
    const std::vector<SheetPlan> plans = MapViewSheets();
    auto draw = [&captions](const SheetPlan& plan) { return DrawMapViewSheet(plan, captions); };
    auto pictures = [&](int first, int last) { return DrawSheets(plans, first, last, draw); };
    const Palette general = GeneralPalette();
    const struct {
        const char* name;
        int paletteCount; // from the archive's palette slot on; 0 for none
        int first, last; // sheets; first -1 for none
    } archives[] = {
        {"G_UnitS.r7", 21, 5000, 5610},
        {"G_Effect.r7", 20, 5611, 5662},
        {"G_LBuild.r7", 0, 5663, 5946},
        {"G_LBAdd.r7", 0, 5947, 5974},
        {"G_Main.r7", 21, 5975, 6072},
        {"G_LocalM.r7", 8, 6073, 6144},
        {"P_LBuild.r7", 12, -1, -1},
        {"P_BAdd.r7", 7, -1, -1},
    };
    for (const auto& a : archives) {
        PictureArchiveFile f = File(a.name);
        if (a.paletteCount > 0)
            f.writer.AddPaletteBlock(Palettes(a.paletteCount, general));
        if (a.first >= 0)
            f.writer.AddPictureBlock(pictures(a.first, a.last));
        files.push_back(std::move(f));
    }
    // The trial stages' location pictures in the program folder: two
    // pictures a stage, then the ending and the time-up pictures, drawn as
    // the sheets they are shown in; two palettes for each pair.
    PictureArchiveFile locations = File("G_LocMVX.r7", true);
    locations.writer.AddPaletteBlock(Palettes(6, general));
    locations.writer.AddPictureBlock(pictures(6077, 6144));
    files.push_back(std::move(locations));
}

// Every caption of the panel's buttons at the size of its sheet's cells.
bool DrawCaptions(Captions& captions, std::string& error)
{
    std::vector<std::pair<int, int>> sheets; // sheet, cell height
    for (const PanelSheet& panel : MainPanelSheets())
        if (panel.caption)
            sheets.emplace_back(panel.sheet, panel.size.height);
    for (int sheet = 1157; sheet <= 1159; ++sheet)
        sheets.emplace_back(sheet, ResidentCellSize(sheet).height);
    for (const auto& [sheet, height] : sheets) {
        TextImage image;
        if (!DrawTextImage(kOutlineFontPath, MainPanelCaption(sheet), CaptionSize(height), image, error)) {
            error = "sheet " + std::to_string(sheet) + ": " + error;
            return false;
        }
        captions.emplace(sheet, std::move(image));
    }
    return true;
}

} // namespace

bool BuildPictureArchives(std::vector<PictureArchiveFile>& files, std::string& error)
{
    Captions captions;
    if (!DrawCaptions(captions, error))
        return false;
    files.clear();
    AddCommonArchives(files, captions);
    AddStart2Archive(files, captions);
    AddFacesAndStills(files);
    AddTerrainArchives(files);
    AddMapViewArchives(files, captions);
    AddStartupArchives(files);
    AddZoomInArchives(files);
    AddIkkiArchives(files);
    AddGaikouArchives(files);
    return true;
}

bool WriteFacePoints(const std::string& dataFolder, std::string& error)
{
    // The faces are drawn in the middle of the large picture: the portrait
    // box (160 x 180) cut from it starts at (40, 30) for every face.
    const struct {
        const char* name;
        int count;
    } files[] = {{FacePointFileName(), kFirstEditionFace}, {VXFacePointFileName(), kProgramFaceCount}};
    for (const auto& f : files) {
        const std::string path = dataFolder + "/" + f.name;
        std::ofstream out(path, std::ios::binary);
        for (int n = 0; n < f.count; ++n)
            out.put(static_cast<char>(40)).put(static_cast<char>(30));
        if (!out.good()) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

bool WritePictureArchives(const std::string& dataFolder, const std::string& programFolder, std::string& error)
{
    if (!WriteFacePoints(dataFolder, error))
        return false;
    std::vector<PictureArchiveFile> files;
    if (!BuildPictureArchives(files, error))
        return false;
    for (const PictureArchiveFile& f : files) {
        const std::string path = (f.programFolder ? programFolder : dataFolder) + "/" + f.name;
        if (!f.writer.WriteFile(path)) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

} // namespace demodata
