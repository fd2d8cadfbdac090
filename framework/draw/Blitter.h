// The one door through which drawing reaches the blitter library. The game
// draws through the library itself; tests install a blitter of their own to
// see which entry point a drawing mode reaches and with which arguments.
#pragma once

#include <cstdint>

#include "platform/zoravare/Zoravare.h"

class IBlitter {
public:
    virtual ~IBlitter() = default;
    virtual int BitBlt256Color(ZvSurface dst, ZvSurface src, int width, int height, int key) = 0;
    virtual int BitBltHighColor(ZvSurface dst, ZvSurface src, int width, int height, int key) = 0;
    virtual int BitBltRBMPHighColor(ZvSurface dst, ZvSurface src, int width, int height, int key) = 0;
    virtual int BitBltAlphablend(ZvSurface dst, ZvSurface src, int width, int height, int level, int key) = 0;
    virtual int BitBltRBMPAlphablend(ZvSurface dst, ZvSurface src, int width, int height, int level, int key) = 0;
    virtual int BitBltAddblendAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key, int level) = 0;
    virtual int BitBltRBMPAddblendAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key, int level) = 0;
    virtual int BitBltColorAlphablend(
        ZvSurface dst, ZvSurface src, int width, int height, std::uint32_t colour, int s1, int s2, int key)
        = 0;
    virtual int BitBltRBMPColorAlphablend(
        ZvSurface dst, ZvSurface src, int width, int height, std::uint32_t colour, int s1, int s2, int key)
        = 0;
    virtual int BitBltScreenblend(ZvSurface dst, ZvSurface src, int width, int height, int key) = 0;
    virtual int BitBltRBMPScreenblend(ZvSurface dst, ZvSurface src, int width, int height, int key) = 0;
    virtual int BitBltGrayScale(ZvSurface dst, ZvSurface src, int width, int height, int p1, int p2, int key) = 0;
    virtual int BitBltRBMPGrayScale(ZvSurface dst, ZvSurface src, int width, int height, int p1, int p2, int key) = 0;
    virtual int BitBltRBMPPaletteAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key) = 0;
    virtual int FrameBlt2(
        ZvSurface dst, ZvSurface src, int width, int height, int level, int key, std::uint32_t colour, int reserved)
        = 0;
    virtual int RBMPFrameBlt2(
        ZvSurface dst, ZvSurface src, int width, int height, int level, int key, std::uint32_t colour, int reserved)
        = 0;
};

// The blitter in use: the library unless another was installed.
IBlitter& GetBlitter();
// Installs a blitter (null: the library again); answers the one it replaces.
IBlitter* SetBlitter(IBlitter* blitter);
