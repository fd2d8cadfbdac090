// The diplomacy scene's archives: "G_Gaikou.r7" (indexed records 0..50: the
// figures of the hall in ten frames each (the emperor, rulers and envoys of
// either sex, strategists, guards), the hall's pieces and decorations, the
// figures' shadows (record + 24), the floors, the torches in eight frames and
// the title plate's three pieces) with its palettes "P_Gaikou.r7" (records
// 0..2: figures, shadows and torches, the title plate).
#include "tools/demodata/GaikouPictures.h"

#include "tools/demodata/PictureArt.h"
#include "tools/demodata/ZoomInPictures.h"

namespace demodata {

namespace {

using picarchive::Palette;
using picarchive::Picture;

constexpr int kGaikouPictureCount = 51;
constexpr int kGaikouPaletteCount = 3;
constexpr int kFigureFrames = 10;
constexpr int kTorchFrames = 8;

// Ten frames of a standing figure; the frame bows it a little.
Canvas Figure(std::uint8_t robe, bool female)
{
    constexpr int w = 64, h = 128;
    Canvas c(w * kFigureFrames, h);
    const std::uint8_t skin = CubeColour(230, 190, 150), hair = 1;
    for (int f = 0; f < kFigureFrames; ++f) {
        const int x = f * w, bow = f < 5 ? f : kFigureFrames - f, cx = x + w / 2 + bow;
        c.Disc(cx, 16 + bow, 10, skin);
        c.Disc(cx, 8 + bow, female ? 9 : 6, hair);
        c.Polygon({cx - 18, cx + 18, cx + 24, cx - 24}, {30 + bow, 30 + bow, h - 2, h - 2}, robe);
    }
    return c;
}

Canvas Shadow(int frames)
{
    constexpr int w = 64, h = 24;
    Canvas c(w * frames, h);
    for (int f = 0; f < frames; ++f)
        c.Ellipse(f * w + w / 2, h / 2, w / 2 - 4, h / 2 - 2, 1);
    return c;
}

Canvas Piece(int w, int h, int r, int g, int b)
{
    Canvas c(w, h);
    c.FillRect(0, 0, w, h, CubeColour(r, g, b));
    c.FrameRect(0, 0, w, h, CubeColour(r / 2, g / 2, b / 2));
    return c;
}

std::uint8_t RobeOf(int record)
{
    if (record == 0)
        return CubeColour(230, 200, 60); // the emperor
    if (record <= 4)
        return CubeColour(170, 40, 40); // a ruler
    if (record == 5 || record == 6 || record == 17 || record == 18)
        return CubeColour(110, 110, 120); // guards
    if (record <= 8)
        return CubeColour(60, 90, 60); // strategists
    if (record <= 12)
        return CubeColour(140, 30, 90); // the host ruler
    return CubeColour(50, 70, 150); // envoys
}

Canvas GaikouPicture(int record)
{
    if (record <= 18)
        return Figure(RobeOf(record), record == 3 || record == 4 || record == 8 || record == 11 || record == 12
                || record == 15 || record == 16);
    if (record == 20 || record == 24)
        return Figure(CubeColour(200, 160, 60), false);
    if (record >= 19 && record <= 23)
        return Piece(160, 120, 150, 60, 40);
    if (record <= 42)
        return Shadow(kFigureFrames);
    if (record <= 44)
        return Piece(680, 300, 120, 90, 60);
    if (record <= 47)
        return EffectStrip(kTorchFrames, 32, 255, 180, 60);
    return Piece(record == 49 ? 12 : 24, 96, 90, 50, 20);
}

} // namespace

void AddGaikouArchives(std::vector<PictureArchiveFile>& files)
{
    PictureArchiveFile pictures;
    pictures.name = "G_Gaikou.r7";
    std::vector<Picture> list;
    for (int r = 0; r < kGaikouPictureCount; ++r)
        list.push_back(GaikouPicture(r).ToPicture());
    pictures.writer.AddIndexedBlock(list);
    files.push_back(std::move(pictures));

    PictureArchiveFile palettes;
    palettes.name = "P_Gaikou.r7";
    palettes.writer.AddPaletteBlock(std::vector<Palette>(kGaikouPaletteCount, ClearZeroPalette()));
    files.push_back(std::move(palettes));
}

} // namespace demodata
