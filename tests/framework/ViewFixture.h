// Helpers of the drawing and view tests: a picture registry with 8-bit grey
// sheets (palette 0 maps index i to grey i), a small back buffer, and a
// drawable that counts its deletions.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "framework/draw/DIB.h"
#include "framework/draw/FrameBuffer.h"
#include "framework/draw/Sprite.h"

// The 5:5:5 value of grey index i under palette 0.
constexpr WORD GreyPixel(int index)
{
    return static_cast<WORD>((index >> 3) * 0x421);
}

// Registers an 8-bit sheet whose pixel (x, y) is pattern(x, y).
template <class Pattern>
CFrmBufElement* AddGreySheet(CFrameBuffer& registry, PictureId id, int width, int height, Pattern pattern)
{
    CFrmBufElement* e = registry.RegisterPictureSheet(PictureSheetEntry {id, 0}, false);
    if (!e || !e->m_surface.Init(registry.GetPicturePalette(id), width, height, nullptr, true))
        return nullptr;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            e->m_surface.m_pixels[y * e->m_surface.m_stride + x] = static_cast<BYTE>(pattern(x, y));
    return e;
}

// A back buffer of its own for one test, installed while it lives.
class ScopedBackBuffer {
public:
    ScopedBackBuffer(int width, int height, DWORD colour = 0)
    {
        m_buffer.Create(16, width, height, nullptr, true);
        m_buffer.Fill(colour);
        m_previous = GetBackBuffer();
        SetBackBuffer(&m_buffer);
    }
    ~ScopedBackBuffer() { SetBackBuffer(m_previous); }
    WORD At(int x, int y) const
    {
        const BYTE* p = m_buffer.PixelAddress(x, y);
        return p ? static_cast<WORD>(p[0] | (p[1] << 8)) : 0xFFFF;
    }
    CMemDIB& Buffer() { return m_buffer; }

private:
    CMemDIB m_buffer;
    CMemDIB* m_previous = nullptr;
};

// A sprite that counts how often it was deleted.
class CCountedSprite : public CSprite {
public:
    explicit CCountedSprite(int* deletions)
        : m_deletions(deletions)
    {
    }
    ~CCountedSprite() override { ++*m_deletions; }

private:
    int* m_deletions;
};
