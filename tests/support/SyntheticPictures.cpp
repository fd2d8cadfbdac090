/*
 * Fills one palette slot and registers picture sheets whose pixels come from a function. Entry is
 * the one source of the colours: the constructor writes them to the palette and Colour works out
 * the expected screen value from them, so the two cannot drift apart.
 */
#include "tests/support/SyntheticPictures.h"

#include <vector>

namespace {

void Entry(BYTE index, BYTE* out)
{
    out[0] = index;
    // Index 40 gives red 40, green 215, blue 24 (280 & 0xFF) and opacity 0x80.
    out[1] = static_cast<BYTE>(255 - index);
    out[2] = static_cast<BYTE>((index * 7) & 0xFF);
    out[3] = index == 0 ? 0 : 0x80;
}

} // namespace

CSyntheticPictures::CSyntheticPictures()
{
    BITMAPINFO256* palette = CFrameBuffer::GetPaletteSlot(kPalette);
    BYTE* p = reinterpret_cast<BYTE*>(palette->bmiColors);
    for (int i = 0; i < 256; ++i, p += 4)
        Entry(static_cast<BYTE>(i), p);
}

WORD CSyntheticPictures::Colour(BYTE index)
{
    BYTE e[4];
    Entry(index, e);
    return Rgb555(e[0], e[1], e[2]);
}

bool CSyntheticPictures::Add(PictureId id, int width, int height, const std::function<BYTE(int x, int y)>& pixel)
{
    // The sheet has to be registered before its surface can be initialised with the pixels.
    CFrmBufElement* element = m_registry.RegisterPictureSheet(PictureSheetEntry {id, kPalette}, false);
    if (!element)
        return false;
    std::vector<BYTE> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = pixel(x, y);
    return element->m_surface.Init(m_registry.GetPicturePalette(id), width, height, pixels.data(), true);
}

bool CSyntheticPictures::AddFilled(PictureId id, int width, int height, BYTE value)
{
    return Add(id, width, height, [value](int, int) { return value; });
}

bool CSyntheticPictures::AddFrames(PictureId id, int frameWidth, int height, int frames, BYTE value)
{
    // With value 5 and frames 16 wide, column 40 lies in frame 2 and gets 7.
    return Add(id, frameWidth * frames, height,
        [frameWidth, value](int x, int) { return static_cast<BYTE>(value + x / frameWidth); });
}
