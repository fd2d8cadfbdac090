// The process-wide text engine under the text sprites: the font tables the
// game's font loader hands over once, the shared glyph cache (1,024 glyphs,
// each rendered once into its cell of a 4-bit glyph store and counted by the
// texts that use it) and the table of 624 layouts into which texts are laid
// out as glyph runs.
#pragma once

#include "framework/draw/MemDIB.h"
#include "platform/win32/Types.h"

// One glyph of a laid-out text. A layout ends at the first run whose glyph is
// kNoGlyph; a layout whose first run ends it is free.
struct TextRun {
    SHORT x;
    SHORT y;
    SHORT glyph; // glyph-cache entry, or the picture number of a picture run
    WORD style; // kText* bits
};
static_assert(sizeof(TextRun) == 8);

constexpr SHORT kNoGlyph = -1;

// The style word of a text and of each run.
constexpr WORD kTextColourMask = 0x001F; // colour index 0..31
constexpr WORD kTextEscapeEffect = 0x0020; // the run's shadow or outline was set by an escape
constexpr WORD kTextEscapeColour = 0x0040; // the run's colour differs from the text's main colour
constexpr WORD kTextUnderline = 0x0080;
constexpr WORD kTextEffectColourMask = 0x1F00; // shadow or outline colour index
constexpr int kTextEffectColourShift = 8;
constexpr WORD kTextShadow = 0x2000;
constexpr WORD kTextOutline = 0x4000;
constexpr WORD kTextPictureRun = 0x8000; // the run's glyph word is a picture number

constexpr int kGlyphCacheSize = 1024;
constexpr int kLayoutCount = 624;
// Glyph cells per row of a glyph store.
constexpr int kGlyphStoreColumns = 32;
// The colour ramps: 32 ramps of 16 entries of blue, green, red, opacity 0..128.
constexpr int kTextColourCount = 32;
constexpr int kRampEntries = 16;
constexpr int kRampTableBytes = kTextColourCount * kRampEntries * 4;
// The colour a text takes when it names none.
constexpr int kDefaultTextColour = 7;
// The double-byte glyph drawn for a code the code table lacks.
constexpr int kMissingGlyphIndex = 216;

// The escape byte of an inline style sequence (ESC '[' digits letter), and
// the letters that end one.
constexpr char kTextEscape = 0x1B;
inline bool IsTextEscapeEnd(char c)
{
    return c == 'm' || c == 'b' || c == 's' || c == 'u';
}

// A glyph-cache entry: entry n owns glyph cell n.
struct GlyphEntry {
    WORD code; // 0xFFFF free; a single byte 0..255, else lead | trail << 8
    WORD font;
    WORD count; // texts holding it
};

// Stores the font tables (the caller keeps them alive), marks every layout and
// glyph entry free and answers true; false, changing nothing, when the glyph
// store, the ramps or the code table is null. The glyph store is `storeWidth`
// 4-bit pixels wide (left pixel in the high nibble), 32 cells to a row; the
// code table holds `codeCount` codes lead << 8 | trail, the k-th naming the
// k-th double-byte glyph of the font data. Texts are drawn into *drawTarget,
// or into the program's back buffer when drawTarget is null.
bool InitTextEngine(
    BYTE* glyphStore, int storeWidth, const BYTE* ramps, int codeCount, const WORD* codeTable, CMemDIB** drawTarget);

BYTE* GetTextGlyphStore();
int GetTextGlyphStoreWidth();
// The 2,048-byte ramp table, null before the engine starts.
const BYTE* GetTextRamps();
// The index of a code (lead << 8 | trail) in the code table, -1 when absent.
int FindGlyphCode(WORD code);
int GetTextGlyphCodeCount();
// The bitmap texts are drawn into.
CMemDIB* GetTextDrawTarget();

// The entry (null outside 0..1023).
const GlyphEntry* GetGlyphEntry(int entry);
// Finds the entry holding (code, font) and counts it once more: answers it
// with found true. Otherwise claims the first free entry (entry 0 when none is
// free, its old glyph given up and its count kept), stores (code, font), counts
// it and answers it with found false: the caller renders the glyph.
int ClaimGlyph(WORD code, WORD font, bool* found);
// Count - 1; below 1 the entry becomes free.
void ReleaseGlyph(int entry);

// The first free layout at or after the start of the size class of a text of
// `length` bytes (below 16 from layout 0, up to 127 from 512, up to 511 from
// 608, up to 1,023 from 616); -1 at 1,024 bytes or more or when none is free.
int AllocLayout(int length);
// The runs of a layout (null outside 0..623) and how many it holds.
TextRun* GetLayoutRuns(int layout);
int GetLayoutCapacity(int layout);

// The greatest number of bytes on one line (lines split at newline bytes);
// with skipEscapes, escape sequences (the escape byte up to and with the
// first of 'm', 'b', 's', 'u') are not counted. 0 for a null or empty text.
int TextMaxLineWidth(LPCSTR text, BOOL skipEscapes);
// 1 + the number of newline bytes (1 for null).
int TextLineCount(LPCSTR text);
