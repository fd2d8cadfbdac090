/*
 * Builds a small block font in memory and serves it to the text engine. The constructor fills the
 * colour ramps and the glyph bitmaps of each size, Install hands the ramps, codes and first glyph
 * store to InitTextEngine, and CMiniText then finds the buffers through g_installed. The MiniFont
 * keeps ownership of those buffers, so pointers handed out by GetFontData last only as long as it
 * does.
 */
#include "tests/support/MiniFont.h"

#include <cctype>

namespace {

MiniFont* g_installed = nullptr;

void SetRamp(std::vector<BYTE>& ramps, int colour, BYTE blue, BYTE green, BYTE red)
{
    // Entry 0 is left out and keeps the zeros the constructor gave it.
    for (int i = 1; i < kRampEntries; ++i) {
        BYTE* e = &ramps[static_cast<size_t>(colour * kRampEntries + i) * 4];
        e[0] = blue;
        e[1] = green;
        e[2] = red;
        e[3] = 128;
    }
}

// Font data rows hold the left pixel in the low nibble.
void Light(std::vector<BYTE>& data, size_t glyphOffset, int rowBytes, int x, int y)
{
    // Two pixels share a byte: x = 5 lights the high nibble of byte 2.
    BYTE& b = data[glyphOffset + static_cast<size_t>(y) * rowBytes + x / 2];
    b |= (x & 1) ? 0xF0 : 0x0F;
}

} // namespace

MiniFont::MiniFont()
    : m_codes {0xA4A4, 0xB35C, 0xB0EA, 0xA440}
    , m_ramps(kRampTableBytes, 0)
{
    for (int c = 0; c < kTextColourCount; ++c)
        SetRamp(m_ramps, c, 128, 128, 128);
    SetRamp(m_ramps, 3, 0, 0, 255);
    // Entry 14 of this otherwise red ramp turns pure green.
    BYTE* green = &m_ramps[static_cast<size_t>(3 * kRampEntries + 14) * 4];
    green[1] = 255;
    green[2] = 0;
    SetRamp(m_ramps, 5, 255, 0, 0);
    SetRamp(m_ramps, 6, 255, 255, 255);
    SetRamp(m_ramps, 7, 0, 255, 255);
    SetRamp(m_ramps, 31, 255, 255, 0);

    for (int f = 0; f < kFontCount; ++f) {
        const int g = kSizes[f];
        // Four bits a pixel: for g = 16, a half-width glyph takes 64 bytes and a full one 128.
        const size_t single = static_cast<size_t>(g) * g / 4, full = static_cast<size_t>(g) * g / 2;
        m_singleBytes[f].assign(256 * single, 0);
        m_doubleBytes[f].assign(m_codes.size() * full, 0);
        m_stores[f].assign(static_cast<size_t>(kStoreWidth) / 2 * kGlyphStoreColumns * g, 0);
        for (int c = 0; c < 256; ++c)
            if (std::isalnum(c))
                for (int y = kTop; y <= g - 3; ++y)
                    for (int x = kLetterLeft; x <= kLetterRight; ++x)
                        Light(m_singleBytes[f], c * single, g / 4, x, y);
        for (size_t k = 0; k < m_codes.size(); ++k)
            for (int y = kTop; y <= g - 3; ++y)
                for (int x = 2; x <= g - 3; ++x)
                    Light(m_doubleBytes[f], k * full, g / 2, x, y);
    }
}

MiniFont::~MiniFont()
{
    // A later Install may have put another font in place, which must stay.
    if (g_installed == this)
        g_installed = nullptr;
}

bool MiniFont::Install(CMemDIB** drawTarget)
{
    if (!InitTextEngine(m_stores[0].data(), kStoreWidth, m_ramps.data(), static_cast<int>(m_codes.size()),
            m_codes.data(), drawTarget))
        return false;
    g_installed = this;
    return true;
}

MiniFont* MiniFont::Installed()
{
    return g_installed;
}

BOOL CMiniText::GetFontData(
    int* glyphSize, const BYTE** doubleByteData, const BYTE** singleByteData, BYTE** glyphStore, WORD font)
{
    MiniFont* f = MiniFont::Installed();
    // On failure the output pointers are left untouched.
    if (!f || font >= MiniFont::kFontCount)
        return FALSE;
    *glyphSize = MiniFont::kSizes[font];
    *doubleByteData = f->m_doubleBytes[font].data();
    *singleByteData = f->m_singleBytes[font].data();
    *glyphStore = f->m_stores[font].data();
    return TRUE;
}

int CMiniText::GetGlyphSize(WORD font)
{
    // An unknown font gets the first size, and no installed font is needed.
    return font < MiniFont::kFontCount ? MiniFont::kSizes[font] : MiniFont::kSizes[0];
}
