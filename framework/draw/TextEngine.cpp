/*
 * Keeps the font tables, the glyph cache and the pool of glyph runs in one static object that the
 * free functions share. InitTextEngine must succeed before the tables can be read. To lay out a
 * text, a caller takes a layout from AllocLayout, fills the runs that GetLayoutRuns answers and
 * claims a cache entry per glyph, giving each claim back through ReleaseGlyph. The two text
 * measures at the end use no engine state.
 */
#include "framework/draw/TextEngine.h"

#include <iterator>

#include "framework/draw/DIB.h"

namespace {

// Layout numbers by size class: 512 of 16 runs, 96 of 128, 8 of 512, 8 of 1,024.
struct LayoutClass {
    int first; // first layout number of the class
    int runs; // runs of each layout
};
constexpr LayoutClass kClasses[] = {{0, 16}, {512, 128}, {608, 512}, {616, 1024}};
constexpr int kTotalRuns = 512 * 16 + 96 * 128 + 8 * 512 + 8 * 1024;

struct TextEngine {
    TextEngine()
    {
        for (GlyphEntry& g : glyphs)
            g = {0xFFFF, 0, 0};
        for (TextRun& r : runs)
            r = {0, 0, kNoGlyph, 0};
    }

    BYTE* glyphStore = nullptr;
    int storeWidth = 0;
    const BYTE* ramps = nullptr;
    int codeCount = 0;
    const WORD* codeTable = nullptr;
    CMemDIB** drawTarget = nullptr;
    GlyphEntry glyphs[kGlyphCacheSize];
    TextRun runs[kTotalRuns];
};

TextEngine& Engine()
{
    static TextEngine engine;
    return engine;
}

// Index of the layout's first run in the shared pool. Layout 513 skips the whole first class and
// one layout of the second: 512 * 16 + 1 * 128 = 8,320. The caller has checked that the number is
// not negative.
int LayoutOffset(int layout)
{
    int offset = 0;
    for (size_t c = 0; c < std::size(kClasses); ++c) {
        const int last = c + 1 < std::size(kClasses) ? kClasses[c + 1].first : kLayoutCount;
        if (layout < last)
            return offset + (layout - kClasses[c].first) * kClasses[c].runs;
        offset += (last - kClasses[c].first) * kClasses[c].runs;
    }
    return -1;
}

} // namespace

bool InitTextEngine(
    BYTE* glyphStore, int storeWidth, const BYTE* ramps, int codeCount, const WORD* codeTable, CMemDIB** drawTarget)
{
    if (!glyphStore || !ramps || !codeTable)
        return false;
    TextEngine& e = Engine();
    e.glyphStore = glyphStore;
    e.storeWidth = storeWidth;
    e.ramps = ramps;
    e.codeCount = codeCount > 0 ? codeCount : 0;
    e.codeTable = codeTable;
    e.drawTarget = drawTarget;
    for (GlyphEntry& g : e.glyphs)
        g = {0xFFFF, 0, 0};
    // Ending the first run is enough to free a layout. Layout numbers and glyph entries handed out
    // before this call are void after it.
    for (int layout = 0; layout < kLayoutCount; ++layout)
        GetLayoutRuns(layout)[0].glyph = kNoGlyph;
    return true;
}

BYTE* GetTextGlyphStore()
{
    return Engine().glyphStore;
}

int GetTextGlyphStoreWidth()
{
    return Engine().storeWidth;
}

const BYTE* GetTextRamps()
{
    return Engine().ramps;
}

int FindGlyphCode(WORD code)
{
    const TextEngine& e = Engine();
    for (int k = 0; k < e.codeCount; ++k)
        if (e.codeTable[k] == code)
            return k;
    return -1;
}

int GetTextGlyphCodeCount()
{
    return Engine().codeCount;
}

CMemDIB* GetTextDrawTarget()
{
    // The pointer is followed on each call, so the owner can switch bitmaps without starting the
    // engine again.
    CMemDIB** target = Engine().drawTarget;
    return target ? *target : GetBackBuffer();
}

const GlyphEntry* GetGlyphEntry(int entry)
{
    return entry >= 0 && entry < kGlyphCacheSize ? &Engine().glyphs[entry] : nullptr;
}

int ClaimGlyph(WORD code, WORD font, bool* found)
{
    GlyphEntry* glyphs = Engine().glyphs;
    int firstFree = -1;
    // The scan goes on past a free entry, because the wanted glyph may sit behind a gap left by a
    // release; stopping there would store it twice.
    for (int n = 0; n < kGlyphCacheSize; ++n) {
        GlyphEntry& g = glyphs[n];
        if (g.code == 0xFFFF) {
            if (firstFree < 0)
                firstFree = n;
        } else if (g.code == code && g.font == font) {
            ++g.count;
            *found = true;
            return n;
        }
    }
    // With every entry in use, entry 0 is given over to the new glyph.
    const int n = firstFree >= 0 ? firstFree : 0;
    glyphs[n].code = code;
    glyphs[n].font = font;
    // A free entry goes from 0 to 1. A taken-over entry 0 keeps its old holders in the count, so
    // their later releases do not free it under the new one.
    ++glyphs[n].count;
    *found = false;
    return n;
}

void ReleaseGlyph(int entry)
{
    if (entry < 0 || entry >= kGlyphCacheSize)
        return;
    GlyphEntry& g = Engine().glyphs[entry];
    if (g.count <= 1)
        g = {0xFFFF, 0, 0};
    else
        --g.count;
}

// Finds a layout but does not reserve it: it stays free until the caller writes a glyph into its
// first run. The class limits leave room for the ending run, so 15 bytes fit 16 runs and 16 bytes
// start at layout 512. When a class is full the search runs on into the larger ones.
int AllocLayout(int length)
{
    if (length < 0 || length >= 1024)
        return -1;
    const int start = length < 16 ? 0 : length < 128 ? 512 : length < 512 ? 608 : 616;
    for (int layout = start; layout < kLayoutCount; ++layout)
        if (GetLayoutRuns(layout)[0].glyph == kNoGlyph)
            return layout;
    return -1;
}

TextRun* GetLayoutRuns(int layout)
{
    if (layout < 0 || layout >= kLayoutCount)
        return nullptr;
    return &Engine().runs[LayoutOffset(layout)];
}

int GetLayoutCapacity(int layout)
{
    if (layout < 0 || layout >= kLayoutCount)
        return 0;
    for (size_t c = std::size(kClasses); c-- > 0;)
        if (layout >= kClasses[c].first)
            return kClasses[c].runs;
    return 0;
}

int TextMaxLineWidth(LPCSTR text, BOOL skipEscapes)
{
    if (!text)
        return 0;
    int widest = 0, line = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            line = 0;
            continue;
        }
        // The sequence is stepped over up to its end letter, while a newline is left for the outer
        // loop to reset the count. ESC [ 1 m followed by abc counts 3.
        if (skipEscapes && *p == 0x1B) {
            // An unended sequence runs to the end of its line.
            while (p[1] && p[1] != '\n' && !IsTextEscapeEnd(p[1]))
                ++p;
            if (p[1] && p[1] != '\n')
                ++p;
            continue;
        }
        if (++line > widest)
            widest = line;
    }
    return widest;
}

int TextLineCount(LPCSTR text)
{
    int lines = 1;
    for (const char* p = text; p && *p; ++p)
        if (*p == '\n')
            ++lines;
    return lines;
}
