// The blitter library: copies and blends rectangles between two surfaces.
//
// Surfaces
// --------
// Every entry point takes two seven-word surface descriptors, destination first:
// the BITMAPINFO header (the library reads only the bit count, the 16-bit word at
// byte 14, and the colour table that starts at byte 40), width, height, pixels,
// top-down flag, and the x, y corner of the rectangle in that surface. Rows of a
// surface are top row first when the flag is non-zero, bottom row first otherwise.
//
// Row lengths: an 8-bit SOURCE is a picture sheet, whose rows are exactly `width`
// bytes long (no padding), with a palette of 256 entries stored red, green, blue,
// opacity (0..128, 128 opaque). Every other surface (16-bit sources, all
// destinations) has device-independent rows padded to a multiple of four bytes:
// ((width x bit count + 31) / 32) x 4 bytes.
//
// 16-bit pixels are 5:5:5 (red bits 10-14, green 5-9, blue 0-4); results always
// have bit 15 clear. An 8-bit palette colour (r, g, b) becomes (r >> 3, g >> 3, b >> 3).
//
// Every entry point checks its arguments before touching a pixel: both headers
// and pixel blocks present, the depths the entry point takes, and the rectangle
// (width x height at x, y) lying inside both surfaces. Anything else is refused
// with 0 and nothing is written. An empty rectangle draws nothing and answers 1.
// The caller clips; the checks are the last line of defence, not a clipper.
//
// Keys: `key` is the source value that is not drawn (the palette index for 8-bit
// sources, the 16-bit value for 16-bit sources); -1 means every pixel is drawn.
//
// Arithmetic (per 5-bit component; s = source, d = destination, both 0..31)
// ----------
// Alphablend (and the picture of FrameBlt2) at level L: L >= 255 copies the source;
// below, c = max(1, (s x L + d x (255 - L)) / 255), the blend of the program's own
// row converters with their floor (8 in 8-bit components), so that a rectangle
// blended here and one blended row by row come out the same. Negative levels act as 0.
// The other blends widen their 0..255 levels to a = level + (level >> 7), 0..256,
// so that 0 keeps the destination and 255 gives the source fully.
//   AddblendAlpha       c = min(31, d + ((s x a) >> 8))
//   ColorAlphablend     colour = 0x80RRGGBB (8-bit components; bit 31 clear: no tint),
//                       tint t = (s x (256 - s1) + k x s1) >> 8 with k = the colour's
//                       component >> 3 and s1 the tint strength 0..255;
//                       c = (t x (256 - s2) + d x s2) >> 8, s2 the share of the
//                       destination that shows through (0 opaque).
//   Screenblend         c = s + d - (s x d) / 31   (31 - (31 - s)(31 - d) / 31)
//   GrayScale(p1, p2)   grey y = (77 r + 151 g + 28 b) >> 8 of the source;
//                       u = (s x (256 - g1) + y x g1) >> 8 with g1 = p1 widened (p1 = 255: all grey);
//                       c = (u x (256 - g2)) >> 8 with g2 = p2 widened (p2 darkens; 0 keeps).
//   RBMPPaletteAlpha    per palette entry opacity o = min(entry's fourth byte, 128), in
//                       8-bit components S = palette component, D = (d << 3):
//                       c = ((S x o + D x (128 - o)) / 128) >> 3.
//   FrameBlt2           source pixels other than the key are alpha-blended at `level`;
//                       when the colour has bit 31 set, every key pixel with a non-key
//                       4-neighbour inside the rectangle becomes the colour (its 8-bit
//                       components >> 3): a one-pixel outline around the picture.
//   The RBMP forms convert the 8-bit source through its palette first and then
//   apply the same formula as the 16-bit form.
#pragma once

#include <cstdint>

struct ZvSurface {
    const void* header; // BITMAPINFO: bit count at byte 14, colour table at byte 40
    std::int32_t width;
    std::int32_t height;
    void* pixels;
    std::int32_t topDown;
    std::int32_t x;
    std::int32_t y;
};

// 1 when the vector paths of this build are in use (always on x86-64). On
// x86-64 processors with AVX2 the row loops run in 256-bit vectors, chosen once
// at run time, and with AVX-512BW the 8-bit sheets' palettes are looked up in
// 512-bit registers; the results are the same either way.
int IsMMXSupported();
// Test hook: true keeps to the loops for the processor the build targets.
void ZvUseBaseKernelsForTesting(bool base);
// Test hook: true makes the wide loops look palette colours up in memory even
// where the processor could hold the palette in its vector registers.
void ZvUseMemoryLookUpForTesting(bool memory);

// Same-depth copies: 8-bit sheet into an 8-bit surface; 16-bit into 16-bit.
int BitBlt256Color(ZvSurface dst, ZvSurface src, int width, int height, int key);
int BitBltHighColor(ZvSurface dst, ZvSurface src, int width, int height, int key);
// 8-bit sheet through its palette into a 16-bit surface.
int BitBltRBMPHighColor(ZvSurface dst, ZvSurface src, int width, int height, int key);

int BitBltAlphablend(ZvSurface dst, ZvSurface src, int width, int height, int level, int key);
int BitBltRBMPAlphablend(ZvSurface dst, ZvSurface src, int width, int height, int level, int key);
int BitBltAddblendAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key, int level);
int BitBltRBMPAddblendAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key, int level);
int BitBltColorAlphablend(
    ZvSurface dst, ZvSurface src, int width, int height, std::uint32_t colour, int s1, int s2, int key);
int BitBltRBMPColorAlphablend(
    ZvSurface dst, ZvSurface src, int width, int height, std::uint32_t colour, int s1, int s2, int key);
int BitBltScreenblend(ZvSurface dst, ZvSurface src, int width, int height, int key);
int BitBltRBMPScreenblend(ZvSurface dst, ZvSurface src, int width, int height, int key);
int BitBltGrayScale(ZvSurface dst, ZvSurface src, int width, int height, int p1, int p2, int key);
int BitBltRBMPGrayScale(ZvSurface dst, ZvSurface src, int width, int height, int p1, int p2, int key);
int BitBltRBMPPaletteAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key);

// One row of 8-bit palette indices as pixels: out[i] = colours[index[i]], the
// 256-entry colour table held in vector registers where the processor allows.
void ZvPaletteRow(std::uint16_t* out, const std::uint8_t* index, const std::uint16_t* colours, int n);

// Row forms over 8-bit colour planes (one byte of red, of green and of blue
// per pixel, each in a row of its own), for callers that keep their sheets'
// colours that way (the map's terrain). They check only for null pointers;
// `out` must not overlap the other rows.
//   ZvPlanesRow      out[i] = (red[i] >> 3, green[i] >> 3, blue[i] >> 3).
//   ZvPlanesMixRow   where mask[i] is not 0, each component d of out[i]
//                    becomes (T x (256 - k) + (d << 3) x k) >> 11, with T the
//                    plane's byte and k = level[i]; where mask[i] is 0, out[i]
//                    stays as it is.
void ZvPlanesRow(
    std::uint16_t* out, const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue, int n);
void ZvPlanesMixRow(std::uint16_t* out, const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue,
    const std::uint8_t* level, const std::uint8_t* mask, int n);

// Picture with outline; `reserved` is not used (callers pass 0).
int FrameBlt2(
    ZvSurface dst, ZvSurface src, int width, int height, int level, int key, std::uint32_t colour, int reserved);
int RBMPFrameBlt2(
    ZvSurface dst, ZvSurface src, int width, int height, int level, int key, std::uint32_t colour, int reserved);
