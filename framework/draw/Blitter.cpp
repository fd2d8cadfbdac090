/*
 * Gives drawing code one replaceable object through which the pixel routines of the library are
 * reached. Callers fetch the current blitter with GetBlitter and call it; by default each call
 * passes unchanged to the library function of the same name, and its result is returned as it is.
 * SetBlitter swaps in another implementation for all later GetBlitter calls.
 */
#include "Blitter.h"

namespace {

// Hands every call to the library.
class CLibraryBlitter final : public IBlitter {
public:
    int BitBlt256Color(ZvSurface dst, ZvSurface src, int width, int height, int key) override
    {
        // The leading :: is essential in these methods: without it the name would find the method
        // itself, and the call would recurse without end.
        return ::BitBlt256Color(dst, src, width, height, key);
    }
    int BitBltHighColor(ZvSurface dst, ZvSurface src, int width, int height, int key) override
    {
        return ::BitBltHighColor(dst, src, width, height, key);
    }
    int BitBltRBMPHighColor(ZvSurface dst, ZvSurface src, int width, int height, int key) override
    {
        return ::BitBltRBMPHighColor(dst, src, width, height, key);
    }
    int BitBltAlphablend(ZvSurface dst, ZvSurface src, int width, int height, int level, int key) override
    {
        return ::BitBltAlphablend(dst, src, width, height, level, key);
    }
    int BitBltRBMPAlphablend(ZvSurface dst, ZvSurface src, int width, int height, int level, int key) override
    {
        return ::BitBltRBMPAlphablend(dst, src, width, height, level, key);
    }
    // The additive calls take the key before the level, while the alpha calls above take the level
    // first. Both are plain integers, so the compiler won't notice a swap.
    int BitBltAddblendAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key, int level) override
    {
        return ::BitBltAddblendAlpha(dst, src, width, height, key, level);
    }
    int BitBltRBMPAddblendAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key, int level) override
    {
        return ::BitBltRBMPAddblendAlpha(dst, src, width, height, key, level);
    }
    int BitBltColorAlphablend(
        ZvSurface dst, ZvSurface src, int width, int height, std::uint32_t colour, int s1, int s2, int key) override
    {
        return ::BitBltColorAlphablend(dst, src, width, height, colour, s1, s2, key);
    }
    int BitBltRBMPColorAlphablend(
        ZvSurface dst, ZvSurface src, int width, int height, std::uint32_t colour, int s1, int s2, int key) override
    {
        return ::BitBltRBMPColorAlphablend(dst, src, width, height, colour, s1, s2, key);
    }
    int BitBltScreenblend(ZvSurface dst, ZvSurface src, int width, int height, int key) override
    {
        return ::BitBltScreenblend(dst, src, width, height, key);
    }
    int BitBltRBMPScreenblend(ZvSurface dst, ZvSurface src, int width, int height, int key) override
    {
        return ::BitBltRBMPScreenblend(dst, src, width, height, key);
    }
    int BitBltGrayScale(ZvSurface dst, ZvSurface src, int width, int height, int p1, int p2, int key) override
    {
        return ::BitBltGrayScale(dst, src, width, height, p1, p2, key);
    }
    int BitBltRBMPGrayScale(ZvSurface dst, ZvSurface src, int width, int height, int p1, int p2, int key) override
    {
        return ::BitBltRBMPGrayScale(dst, src, width, height, p1, p2, key);
    }
    int BitBltRBMPPaletteAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key) override
    {
        return ::BitBltRBMPPaletteAlpha(dst, src, width, height, key);
    }
    int FrameBlt2(ZvSurface dst, ZvSurface src, int width, int height, int level, int key, std::uint32_t colour,
        int reserved) override
    {
        return ::FrameBlt2(dst, src, width, height, level, key, colour, reserved);
    }
    int RBMPFrameBlt2(ZvSurface dst, ZvSurface src, int width, int height, int level, int key, std::uint32_t colour,
        int reserved) override
    {
        return ::RBMPFrameBlt2(dst, src, width, height, level, key, colour, reserved);
    }
};

CLibraryBlitter g_library;
// Starts at the library object and is never set to null, which lets GetBlitter dereference it
// without a test.
IBlitter* g_blitter = &g_library;

} // namespace

IBlitter& GetBlitter()
{
    return *g_blitter;
}

// Null selects the library again. The answer is null if the library was in use, so a caller can
// restore the earlier state by passing the returned pointer back. Only the pointer is kept and
// nothing is deleted here, so a replacement must live as long as it is installed.
IBlitter* SetBlitter(IBlitter* blitter)
{
    IBlitter* previous = g_blitter == &g_library ? nullptr : g_blitter;
    g_blitter = blitter ? blitter : &g_library;
    return previous;
}
