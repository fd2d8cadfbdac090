// The duel scene's archives: "G_Ikki.r7" (indexed records 0..79: the nine
// backdrops by terrain and season, the two stamina bars, both sides'
// balloon pieces and panel frames, the soldiers' poses by row, the impact,
// cheering and dismay effects, and the duellists' ten poses for each side
// and sex) with its palettes "P_Ikki.r7" (records 0..18: one a backdrop,
// then the scene's palette slots 116..125).
#include "tools/demodata/IkkiPictures.h"

#include <algorithm>

#include "tools/demodata/PictureArt.h"
#include "tools/demodata/ZoomInPictures.h"

namespace demodata {

namespace {

using picarchive::Palette;
using picarchive::Picture;

constexpr int kIkkiPictureCount = 80;
constexpr int kIkkiPaletteCount = 19;
constexpr int kFrames = 8;

// Spring and summer, autumn, winter of open land and of the hills; forest,
// water and the castle town look the same all year.
Canvas Backdrop(int record)
{
    static const int kTones[9][3] = {{100, 160, 70}, {170, 140, 70}, {220, 225, 235}, {50, 110, 50},
        {150, 140, 100}, {160, 110, 60}, {200, 200, 210}, {60, 110, 190}, {150, 140, 130}};
    constexpr int kWidth = 640, kHeight = 400;
    Canvas c(kWidth, kHeight);
    const int* tone = kTones[record];
    c.Polygon({0, kWidth / 2, kWidth, kWidth / 2}, {kHeight / 2, 0, kHeight / 2, kHeight},
        CubeColour(tone[0], tone[1], tone[2]));
    const std::uint8_t spot = CubeColour(tone[0] * 3 / 4, tone[1] * 3 / 4, tone[2] * 3 / 4);
    for (int i = 0; i < 40; ++i) {
        const unsigned m = Mix(static_cast<unsigned>(record), static_cast<unsigned>(i), 71u);
        c.Disc(kWidth / 4 + static_cast<int>(m % (kWidth / 2)), kHeight / 4 + static_cast<int>((m >> 8) % (kHeight / 2)),
            4 + static_cast<int>(m % 6), spot);
    }
    return c;
}

Canvas Bar(int side)
{
    Canvas c(200, 12);
    c.FillRect(0, 0, 200, 12, side == 0 ? CubeColour(240, 60, 40) : CubeColour(40, 120, 240));
    c.FillRect(0, 2, 200, 3, side == 0 ? CubeColour(250, 200, 60) : CubeColour(120, 220, 250));
    return c;
}

// Left end, middle piece (two bytes of text) and right end of a balloon.
Canvas BalloonPiece(int piece)
{
    const int width = piece == 1 ? 16 : 24;
    Canvas c(width, 112);
    const std::uint8_t paper = CubeColour(250, 245, 225), ink = 1;
    c.FillRect(0, 8, width, 96, paper);
    c.FillRect(0, 8, width, 2, ink);
    c.FillRect(0, 102, width, 2, ink);
    if (piece == 0)
        c.FillRect(0, 8, 2, 96, ink);
    if (piece == 2)
        c.FillRect(width - 2, 8, 2, 96, ink);
    return c;
}

Canvas PanelFrame(int side)
{
    const int width = side == 0 ? 500 : 540, height = side == 0 ? 250 : 240;
    Canvas c(width, height);
    const std::uint8_t wood = CubeColour(110, 60, 20);
    c.FrameRect(0, 0, width, height, wood);
    c.FrameRect(2, 2, width - 4, height - 4, CubeColour(240, 200, 90));
    return c;
}

// Eight frames of a figure; the pose tints it and the frame moves a limb.
Canvas FigureStrip(int w, int h, int pose, std::uint8_t cloth)
{
    Canvas c(w * kFrames, h);
    const std::uint8_t skin = CubeColour(230, 190, 150), steel = CubeColour(200, 200, 210), dark = 1;
    for (int f = 0; f < kFrames; ++f) {
        const int x = f * w, cx = x + w / 2 + (pose >= 4 && pose <= 6 ? f - 4 : 0), top = h / 8;
        if (pose == 9 && f >= 4) { // knocked down
            c.FillRect(x + w / 6, h * 3 / 4, w * 2 / 3, h / 8, cloth);
            continue;
        }
        c.Disc(cx, top + h / 10, std::max(2, h / 10), skin);
        c.FillRect(cx - w / 5, top + h / 5, w * 2 / 5, h * 2 / 5, cloth);
        const int step = (f % 4) - 2;
        c.Line(cx - w / 10, top + h * 3 / 5, cx - w / 10 - step, h - 2, dark);
        c.Line(cx + w / 10, top + h * 3 / 5, cx + w / 10 + step, h - 2, dark);
        c.Line(cx + w / 5, top + h / 4, cx + w / 2 - 2, top + (f + pose) * h / 16 % (h / 2), steel);
    }
    return c;
}

Canvas IkkiPicture(int record)
{
    if (record < 9)
        return Backdrop(record);
    if (record < 11)
        return Bar(record - 9);
    if (record < 17)
        return BalloonPiece((record - 11) % 3);
    if (record < 19)
        return PanelFrame(record - 17);
    if (record < 37) { // soldiers: row (record - 19) / 3, pose (record - 19) % 3
        const int row = (record - 19) / 3;
        return FigureStrip(32, 48, (record - 19) % 3, row < 3 ? CubeColour(200, 60, 50) : CubeColour(60, 90, 200));
    }
    if (record == 37)
        return EffectStrip(kFrames, 64, 255, 240, 200);
    if (record == 38)
        return EffectStrip(kFrames, 64, 255, 210, 60);
    if (record == 39)
        return EffectStrip(kFrames, 64, 120, 120, 160);
    // Duellists: side 0 male 40..49, side 1 male 50..59, then the women.
    const int set = (record - 40) / 10, pose = (record - 40) % 10;
    const bool female = set >= 2, side1 = set % 2 == 1;
    const std::uint8_t cloth = female ? (side1 ? CubeColour(170, 80, 200) : CubeColour(240, 120, 160))
                                      : (side1 ? CubeColour(40, 70, 180) : CubeColour(180, 40, 30));
    return FigureStrip(64, 96, pose, cloth);
}

} // namespace

void AddIkkiArchives(std::vector<PictureArchiveFile>& files)
{
    PictureArchiveFile pictures;
    pictures.name = "G_Ikki.r7";
    std::vector<Picture> list;
    for (int r = 0; r < kIkkiPictureCount; ++r)
        list.push_back(IkkiPicture(r).ToPicture());
    pictures.writer.AddIndexedBlock(list);
    files.push_back(std::move(pictures));

    PictureArchiveFile palettes;
    palettes.name = "P_Ikki.r7";
    palettes.writer.AddPaletteBlock(std::vector<Palette>(kIkkiPaletteCount, ClearZeroPalette()));
    files.push_back(std::move(palettes));
}

} // namespace demodata
