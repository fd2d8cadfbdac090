/*
 * Gives the terrain palettes and the registered terrain sheets contents that follow simple
 * formulas. FillSyntheticTerrainSheets writes the palettes first, because Fill hands a sheet's
 * palette to its surface, and then goes through the sheets range by range. SyntheticTexturePixel
 * is used for the texture fill and is also open to tests, which can thus work out the expected
 * pixel.
 */
#include "tests/support/TerrainFixtures.h"

#include "framework/draw/FrameBuffer.h"

namespace {

void Colour(BITMAPINFO256* palette, int i, int r, int g, int b)
{
    // Palette slots hold red, green, blue and opacity per entry.
    BYTE* p = reinterpret_cast<BYTE*>(&palette->bmiColors[i]);
    p[0] = static_cast<BYTE>(r);
    p[1] = static_cast<BYTE>(g);
    p[2] = static_cast<BYTE>(b);
    p[3] = 0;
}

template <class Pattern> void Fill(int sheet, int width, int height, Pattern pattern)
{
    // Without a registry, or for a sheet that was not registered, nothing is drawn and no error is
    // raised.
    CFrameBuffer* registry = GetFrameBuffer();
    CFrmBufElement* e = registry ? registry->GetPictureElement(static_cast<PictureId>(sheet)) : nullptr;
    // The surface is initialised without pixels; the loop below writes each one.
    if (!e
        || !e->m_surface.Init(registry->GetPicturePalette(static_cast<PictureId>(sheet)), width, height, nullptr, true))
        return;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *e->m_surface.PixelAddress(x, y) = pattern(x, y);
}

bool InDiamond(int x, int y, int cx, int cy, int rx, int ry)
{
    const int dx = x - cx < 0 ? cx - x : x - cx, dy = y - cy < 0 ? cy - y : y - cy;
    // The comparison is strict, so the tips stay outside: with centre (32, 16) and radii 32 and
    // 16, (0, 16) gives 512 < 512 and fails, while (1, 16) gives 496 and passes.
    return dx * ry + dy * rx < rx * ry;
}

} // namespace

BYTE SyntheticTexturePixel(int sheet, int x, int y)
{
    // Sheet 10006 at (3, 2) gives 70042 + 3 + 4 = 70049, and & 255 leaves 161.
    return static_cast<BYTE>((sheet * 7 + x + 2 * y) & 255);
}

void FillSyntheticTerrainSheets()
{
    for (int slot = 89; slot <= 114; ++slot) {
        BITMAPINFO256* palette = CFrameBuffer::GetPaletteSlot(slot);
        if (!palette)
            continue;
        palette->bmiHeader.biSize = 40;
        palette->bmiHeader.biBitCount = 8;
        for (int i = 0; i < 256; ++i) {
            // Slot 110 is a grey ramp in which entry i is the level i. In the others the slot
            // number shifts the colours: slot 89 has (139, 208, 78) at entry 10.
            if (slot == 110)
                Colour(palette, i, i, i, i);
            else
                Colour(palette, i, (i * 5 + slot) & 255, (i * 3 + 2 * slot) & 255, (255 - i + slot) & 255);
        }
    }
    // Each strip holds six frames of 64 columns; the diamond in frame n has value n + 1, so the
    // last one shows 6.
    for (int sheet = 10000; sheet <= 10003; ++sheet)
        Fill(sheet, 384, 32,
            [](int x, int y) { return static_cast<BYTE>(InDiamond(x % 64, y, 32, 16, 32, 16) ? 1 + x / 64 : 0); });
    for (int sheet = 10004; sheet <= 10005; ++sheet)
        Fill(sheet, 128, 64, [](int x, int y) { return static_cast<BYTE>(1 + (x + y) % 9); });
    for (int sheet = 10006; sheet <= 10776; ++sheet)
        Fill(sheet, kSyntheticTextureWidth, kSyntheticTextureHeight,
            [sheet](int x, int y) { return SyntheticTexturePixel(sheet, x, y); });
    for (int sheet = 10777; sheet <= 10793; ++sheet)
        Fill(sheet, 96, 64, [sheet](int x, int y) { return static_cast<BYTE>(1 + (sheet + x + y) % 17); });
    // Has to follow the loop above, whose range takes in 10783, so that the larger picture is the
    // one that stays.
    Fill(10783, 384, 192, [](int x, int y) { return static_cast<BYTE>((x / 8 + y / 8) & 255); });
    for (int sheet = 10794; sheet <= 10805; ++sheet)
        Fill(sheet, 16, 16, [](int, int) { return BYTE {1}; });
    for (int sheet = 10806; sheet <= 10967; ++sheet) {
        // Own masks are each ninth sheet for 16 steps: 10806, 10815 and so on up to 10941.
        if ((sheet - 10806) % 9 == 0 && sheet < 10806 + 9 * 16)
            Fill(sheet, 64, 32, [](int x, int y) {
                if (y == 16 && x >= 30 && x < 34)
                    return BYTE {0};
                return static_cast<BYTE>(InDiamond(x, y, 32, 16, 32, 16) ? 1 : 0);
            });
        else {
            // An edge neighbour (directions 1..4) blends over a quarter of
            // the diamond, a corner neighbour (5..8) over a small corner.
            const int direction = (sheet - 10806) % 9;
            Fill(sheet, 128, 64, [direction](int x, int y) {
                if (direction >= 1 && direction <= 4) {
                    // Direction 1 is the upper left quarter, 2 the upper right, 3 the lower left
                    // and 4 the lower right.
                    const bool right = direction % 2 == 0, lower = direction > 2;
                    if (!InDiamond(x, y, 64, 32, 32, 16) || (x >= 64) != right || (y >= 32) != lower)
                        return BYTE {0};
                } else if (!InDiamond(x, y, 32 + 64 * (direction % 2), 16 + 32 * (direction > 6), 16, 8)) {
                    return BYTE {0};
                }
                // The added 1 keeps pixels inside the shape apart from the zeros outside it.
                return static_cast<BYTE>(1 + (x + y) % 200);
            });
        }
    }
    for (int sheet = 10968; sheet <= 11069; ++sheet)
        Fill(sheet, 16, 16, [](int, int) { return BYTE {1}; });
}
