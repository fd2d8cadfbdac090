/*
 * Writes an archive of six grey palettes and 68 pictures, in which only the first two and the last
 * four are drawn.
 */
#include "tests/support/LocationPictures.h"

#include <vector>

#include "tools/archive/PictureArchiveWriter.h"

bool WriteLocationPictureArchive(const std::string& path)
{
    using namespace picarchive;
    constexpr int kPictures = 68;
    constexpr int kPalettes = 6;
    std::vector<Picture> pictures;
    for (int i = 0; i < kPictures; ++i) {
        const bool drawn = i < 2 || i >= 64;
        // The fill runs from 1 to 7 and is never 0, so the checkerboard shows against index 0;
        // picture 64 gets 2.
        const int fill = 1 + i % 7;
        pictures.push_back(drawn ? MakePicture8(16, 12, [fill](int x, int y) { return (x + y) % 2 ? fill : 0; })
                                 : MakePicture8(1, 1, [](int, int) { return 0; }));
    }
    return ArchiveWriter()
        .AddPaletteBlock(std::vector<Palette>(kPalettes, GreyPalette()))
        .AddPictureBlock(pictures)
        .WriteFile(path);
}
