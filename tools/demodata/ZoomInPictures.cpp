// The battle scene's archives: "G_ZoomIn.r7" (indexed: backdrops by terrain,
// middle strips, forts and walls, the soldiers' action strips, arrows, dust,
// waves, flashes, sparks, impacts, bursts, the name plates and the digit
// strips) with its palettes "P_ZoomIn.r7", and the dynamic effects'
// overlays "G_DynEff.r7" (four frames an entry) with "P_DynEff.r7".
#include "tools/demodata/ZoomInPictures.h"

#include <algorithm>
#include <cmath>

#include "map/zoomin/ZoomInTables.h"
#include "tools/demodata/PictureArt.h"

namespace demodata {

namespace {

using picarchive::Palette;
using picarchive::Picture;

constexpr int kZoomInPictureCount = 145;
constexpr int kZoomInPaletteCount = 102;

// Seven segments (top, upper right, lower right, bottom, lower left, upper
// left, middle) of each digit.
constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void DrawDigit(Canvas& c, int x, int y, int w, int h, int digit, std::uint8_t ink)
{
    const int t = std::max(2, w / 6), mid = y + h / 2;
    const unsigned s = kSegments[digit];
    if (s & 0x01)
        c.FillRect(x, y, w, t, ink);
    if (s & 0x02)
        c.FillRect(x + w - t, y, t, h / 2, ink);
    if (s & 0x04)
        c.FillRect(x + w - t, mid, t, h / 2, ink);
    if (s & 0x08)
        c.FillRect(x, y + h - t, w, t, ink);
    if (s & 0x10)
        c.FillRect(x, mid, t, h / 2, ink);
    if (s & 0x20)
        c.FillRect(x, y, t, h / 2, ink);
    if (s & 0x40)
        c.FillRect(x, mid - t / 2, w, t, ink);
}

// A strip of digits 0..9 top to bottom, cells of w x h, with 0 again below
// 9 so that a rolling window never leaves the picture.
Canvas DigitStrip(int w, int h)
{
    Canvas c(w, h * 11);
    for (int d = 0; d < 11; ++d)
        DrawDigit(c, w / 6, d * h + h / 8, w * 2 / 3, h * 3 / 4, d % 10, CubeColour(255, 230, 120));
    return c;
}

// The terrain class a backdrop record shows (the middle strips 34..43 join
// land and water, 46..49 are water).
int TerrainOfRecord(int record)
{
    if (record < 6)
        return 2;
    if (record < 10)
        return 1;
    if (record < 22)
        return 0;
    if (record < 26)
        return 3;
    if (record < 30)
        return 4;
    if (record < 34)
        return 5;
    if (record >= 44 && record <= 45)
        return 0;
    return 4;
}

// A band of ground running up to the right, in its terrain's colour.
Canvas Backdrop(int record, int width, int height)
{
    static const int kTones[6][3] = {
        {90, 150, 70}, {50, 110, 50}, {170, 150, 100}, {130, 110, 80}, {60, 110, 190}, {40, 70, 160}};
    const int* tone = kTones[TerrainOfRecord(record)];
    Canvas c(width, height);
    const std::uint8_t ground = CubeColour(tone[0], tone[1], tone[2]);
    const std::uint8_t spot = CubeColour(tone[0] * 3 / 4, tone[1] * 3 / 4, tone[2] * 3 / 4);
    c.Polygon({0, width / 2, width, width / 2}, {height / 2, 0, height / 2, height}, ground);
    for (int i = 0; i < 24; ++i) {
        const unsigned m = Mix(static_cast<unsigned>(record), static_cast<unsigned>(i));
        c.Disc(width / 4 + static_cast<int>(m % static_cast<unsigned>(width / 2)),
            height / 4 + static_cast<int>((m >> 8) % static_cast<unsigned>(height / 2)), 4 + static_cast<int>(m % 5),
            spot);
    }
    return c;
}

Canvas Fort(int width, int height, int floors)
{
    Canvas c(width, height);
    const std::uint8_t wall = CubeColour(150, 140, 120), roof = CubeColour(120, 50, 40);
    for (int f = 0; f < floors; ++f) {
        const int w = width * (floors - f) / (floors + 1), x = (width - w) / 2, y = height - (f + 1) * height / (floors + 1);
        c.FillRect(x, y, w, height / (floors + 1) - 4, wall);
        c.FillRect(x - 4, y - 6, w + 8, 6, roof);
    }
    return c;
}

// A soldier (or a vessel) in each of eight frames side by side; the frame
// moves a limb or the oars so that the strip visibly plays.
Canvas FigureStrip(int figureKind, int action)
{
    const SIZE body = GetZoomInBodyCentre(figureKind);
    const int w = std::max<int>(body.cx * 2, 8), h = std::max<int>(body.cy * 2, 8);
    Canvas c(w * kZoomInFigureFrames, h);
    const bool vessel = (figureKind >= 13 && figureKind <= 16) || figureKind >= 19;
    const bool defender = figureKind >= 17;
    const std::uint8_t cloth = defender ? CubeColour(60, 90, 200) : CubeColour(200, 60, 50);
    const std::uint8_t skin = CubeColour(230, 190, 150), wood = CubeColour(130, 90, 50), dark = 1;
    for (int f = 0; f < kZoomInFigureFrames; ++f) {
        const int x = f * w, lean = action == 4 ? f - 4 : 0; // a strike swings
        if (action == 2 && f >= 4) { // falling: lying down
            c.FillRect(x + w / 6, h * 3 / 4, w * 2 / 3, h / 8, cloth);
            continue;
        }
        if (vessel) {
            c.Polygon({x + 2, x + w - 2, x + w * 5 / 6, x + w / 6}, {h / 2, h / 2, h - 4, h - 4}, wood);
            c.FillRect(x + w / 2 - 2, h / 8, 4, h * 3 / 8, wood);
            c.Polygon({x + w / 2 + 2, x + w * 5 / 6, x + w / 2 + 2}, {h / 8, h / 4 + (f % 2) * 4, h * 3 / 8}, cloth);
            c.Line(x + w / 4, h * 3 / 4, x + w / 4 - 6 + f, h - 1, dark);
            continue;
        }
        const int cx = x + w / 2 + lean, top = h / 8;
        c.Disc(cx, top + h / 10, std::max(2, h / 10), skin);
        c.FillRect(cx - w / 5, top + h / 5, w * 2 / 5, h * 2 / 5, cloth);
        const int step = (f % 4) - 2;
        c.Line(cx - w / 10, top + h * 3 / 5, cx - w / 10 - step, h - 2, dark);
        c.Line(cx + w / 10, top + h * 3 / 5, cx + w / 10 + step, h - 2, dark);
        c.Line(cx + w / 5, top + h / 4, cx + w / 2 - 2, top + (f * h / 16) % (h / 2), CubeColour(200, 200, 210));
    }
    return c;
}

// Sixteen directions of an arrow, clockwise from straight up.
Canvas ArrowStrip()
{
    constexpr int kSize = 24;
    Canvas c(kSize * 16, kSize);
    const double kStep = 3.14159265358979323846 / 8;
    for (int f = 0; f < 16; ++f) {
        const double a = f * kStep;
        const int dx = static_cast<int>(10 * std::sin(a)), dy = static_cast<int>(-10 * std::cos(a));
        c.Line(f * kSize + kSize / 2 - dx, kSize / 2 - dy, f * kSize + kSize / 2 + dx, kSize / 2 + dy,
            CubeColour(220, 200, 160));
    }
    return c;
}

Canvas Plate(int width, int height)
{
    Canvas c(width, height);
    c.FillRect(0, 0, width, height, CubeColour(110, 60, 20));
    c.Bevel(0, 0, width, height, CubeColour(240, 200, 90), 1);
    return c;
}

// Which figure kind and action a picture record draws; false for other records.
bool FigureOfRecord(int record, int& figureKind, int& action)
{
    for (int k = 0; k < kZoomInFigureKindCount; ++k)
        for (int a = 0; a < kZoomInActionCount; ++a) {
            PictureId sheet = 0;
            int r = 0;
            if (GetZoomInFigurePicture(k, a, sheet, r) && r == record) {
                figureKind = k;
                action = a;
                return true;
            }
        }
    return false;
}

Canvas ZoomInPicture(int record)
{
    int kind = 0, action = 0;
    if (record >= 58 && record <= 119 && FigureOfRecord(record, kind, action))
        return FigureStrip(kind, action);
    if (record < 34)
        return Backdrop(record, 512, 320);
    if (record < 50)
        return Backdrop(record, 512, 160);
    switch (record) {
    case 50:
    case 52:
        return Fort(280, 180, 3);
    case 51:
    case 53:
    case 54:
    case 55:
        return Fort(200, 150, 2);
    case 56:
    case 57:
        return Fort(120, 90, 1);
    case 120:
    case 121:
        return ArrowStrip();
    case 122:
    case 123:
        return EffectStrip(4, 48, 170, 150, 120);
    case 124:
    case 125:
    case 126:
    case 127:
    case 128:
        return EffectStrip(4, 64, 180, 160, 130);
    case 129:
        return EffectStrip(8, 96, 200, 220, 250);
    case 130:
        return EffectStrip(8, 144, 200, 220, 250);
    case 131:
        return EffectStrip(8, 192, 200, 220, 250);
    case 132:
    case 133:
    case 134:
        return EffectStrip(8, 96, 220, 230, 255);
    case 135:
    case 136:
        return EffectStrip(8, 64, 255, 255, 200);
    case 137:
        return EffectStrip(8, 48, 255, 220, 80);
    case 138:
        return EffectStrip(8, 64, 255, 160, 60);
    case 139:
    case 140:
        return EffectStrip(8, 96, 255, 120, 40);
    case 141:
    case 142:
        return Plate(344, 136);
    case 143:
        return DigitStrip(48, 96);
    case 144:
        return DigitStrip(20, 28);
    default:
        // A figure record no kind draws: a small placeholder strip.
        return FigureStrip(2, 0);
    }
}

// Frame f of dynamic effect k: a ring that widens over the four frames.
Canvas DynamicEffectFrame(int effect, int frame)
{
    constexpr int kWidth = 240, kHeight = 180;
    Canvas c(kWidth, kHeight);
    const unsigned m = Mix(static_cast<unsigned>(effect));
    const std::uint8_t ink = CubeColour(120 + static_cast<int>(m % 136), 80 + static_cast<int>((m >> 8) % 176),
        60 + static_cast<int>((m >> 16) % 196));
    const int r = 20 + frame * 20;
    c.Disc(kWidth / 2, kHeight / 2, r, ink);
    c.Disc(kWidth / 2, kHeight / 2, std::max(0, r - 12), 0);
    return c;
}

PictureArchiveFile Archive(const char* name)
{
    PictureArchiveFile f;
    f.name = name;
    return f;
}

} // namespace

// Eight (or four, or sixteen) frames of a round effect that grows and fades.
Canvas EffectStrip(int frames, int size, int r, int g, int b)
{
    Canvas c(size * frames, size);
    for (int f = 0; f < frames; ++f) {
        const int radius = std::max(2, size / 2 * (f + 2) / (frames + 2));
        const int fade = 255 - 150 * f / frames;
        c.Disc(f * size + size / 2, size / 2, radius, CubeColour(r * fade / 255, g * fade / 255, b * fade / 255));
    }
    return c;
}

// The general colours with colour 0 clear: the scene draws its pictures
// through each colour's own opacity.
Palette ClearZeroPalette()
{
    Palette palette = GeneralPalette();
    palette.colours[0][3] = 0;
    return palette;
}

void AddZoomInArchives(std::vector<PictureArchiveFile>& files)
{
    PictureArchiveFile pictures = Archive("G_ZoomIn.r7");
    std::vector<Picture> list;
    for (int r = 0; r < kZoomInPictureCount; ++r)
        list.push_back(ZoomInPicture(r).ToPicture());
    pictures.writer.AddIndexedBlock(list);
    files.push_back(std::move(pictures));

    PictureArchiveFile palettes = Archive("P_ZoomIn.r7");
    palettes.writer.AddPaletteBlock(std::vector<Palette>(kZoomInPaletteCount, ClearZeroPalette()));
    files.push_back(std::move(palettes));

    PictureArchiveFile effects = Archive("G_DynEff.r7");
    std::vector<Picture> frames;
    for (int k = 0; k < kDynamicEffectCount; ++k)
        for (int f = 0; f < GetDynamicEffectEntry(k)->frames; ++f)
            frames.push_back(DynamicEffectFrame(k, f).ToPicture());
    effects.writer.AddIndexedBlock(frames);
    files.push_back(std::move(effects));

    PictureArchiveFile effectPalettes = Archive("P_DynEff.r7");
    effectPalettes.writer.AddPaletteBlock(std::vector<Palette>(kDynamicEffectCount, ClearZeroPalette()));
    files.push_back(std::move(effectPalettes));
}

} // namespace demodata
