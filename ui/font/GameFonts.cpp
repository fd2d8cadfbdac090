/*
 * Reads the colour file and the glyph file into buffers that last for the whole program and starts
 * the text engine on them. The glyph file's length and code count are checked before its contents
 * replace the buffer, because the engine and the text sprites read the tables in place.
 * GetGameFontData hands out pointers into the same buffers once the engine has accepted them. The
 * small lookups turn a font number into an index, a glyph size or an indent and work without
 * loaded files.
 */
#include "ui/font/GameFonts.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "framework/draw/TextEngine.h"
#include "framework/file/AppFolders.h"
#include "platform/mfc/File.h"

namespace {

DWORD g_colours[kFontColourCount] = {};
// The glyph file, read once and kept for the program's life: the text
// engine draws from it directly.
std::unique_ptr<BYTE[]> g_glyphFile;
// One block holds the stores of all fonts, kGlyphStoreBytes apart, and starts zeroed.
std::unique_ptr<BYTE[]> g_glyphStores;
bool g_loaded = false;

// Putting the value together byte by byte works at any alignment.
DWORD ReadLe32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16)
        | (static_cast<DWORD>(p[3]) << 24);
}

// The bytes a glyph file with this many codes needs: the code table, then
// every font's single- and double-byte tables.
std::size_t RequiredLength(std::size_t codes)
{
    // The tables lie at fixed offsets, so the need is the furthest end of any table, not a sum.
    // With 0 codes it is the end of font 2's single-byte table: 4 + 9683984 + 256 * 36 = 9693204.
    std::size_t need = gamefont::kGlyphDataOffset + 2 * codes;
    for (const gamefont::FontTables& f : gamefont::kFonts) {
        const std::size_t single
            = f.singleByteData + gamefont::kSingleByteGlyphs * gamefont::SingleByteGlyphBytes(f.glyphSize);
        const std::size_t full = f.doubleByteData + codes * gamefont::DoubleByteGlyphBytes(f.glyphSize);
        need = std::max({need, gamefont::kGlyphDataOffset + single, gamefont::kGlyphDataOffset + full});
    }
    return need;
}

} // namespace

int GetGameFontIndex(int font)
{
    // The number is cut to 16 bits first: 65537 becomes font 1, while -1 becomes 65535 and so font
    // 0.
    const int f = static_cast<WORD>(font);
    return f < kGameFontCount ? f : 0;
}

int GetGameFontGlyphSize(int font)
{
    return gamefont::kFonts[GetGameFontIndex(font)].glyphSize;
}

int GetTextIndent(int font)
{
    // Unlike GetGameFontIndex this tests the whole number, so 65537 has the glyph size of font 1
    // but no indent.
    return font >= 0 && font < kGameFontCount ? 4 : 0;
}

const DWORD* GetGameFontColours()
{
    return g_colours;
}

void LoadFontColours(LPCSTR fileName, DWORD* target, int byteCount)
{
    if (!fileName || !target || byteCount <= 0)
        return;
    const int count = byteCount / 4;
    // The values are gathered apart from the target, so a failed read changes nothing and the
    // reordering reads unchanged input.
    std::vector<DWORD> source(static_cast<std::size_t>(count));
    try {
        CFile file;
        if (!file.Open(fileName, CFile::modeRead | CFile::typeBinary))
            return;
        std::vector<BYTE> bytes(static_cast<std::size_t>(count) * 4);
        if (file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
            return; // a short file leaves the colours as they were
        for (int i = 0; i < count; ++i)
            source[static_cast<std::size_t>(i)] = ReadLe32(&bytes[static_cast<std::size_t>(i) * 4]);
    } catch (const CFileException&) {
        return;
    }
    constexpr int group = gamefont::kColoursPerGroup;
    for (int i = 0; i < count; ++i) {
        // For i = 40 the group starts at 32 and position 8 takes the file's position 16, so the
        // value comes from 48.
        const int from = (i / group) * group + gamefont::kColourFileOrder[i % group];
        // A last group cut short keeps the places it cannot fill.
        if (from < count)
            target[i] = source[static_cast<std::size_t>(from)];
    }
}

BOOL LoadGameFonts()
{
    CString path;
    // A colour file that fails to load does not stop the fonts: the table keeps its values and
    // loading goes on.
    LoadFontColours(GetDataPath(gamefont::kColourFileName, path), g_colours, kFontColourCount * 4);

    if (!g_glyphFile) {
        g_glyphFile.reset(new (std::nothrow) BYTE[gamefont::kGlyphFileBufferSize]);
        g_glyphStores.reset(new (std::nothrow) BYTE[kGlyphStoreBytes * kGameFontCount]());
        if (!g_glyphFile || !g_glyphStores) {
            // Both buffers are kept or neither, so testing g_glyphFile alone is enough on a later
            // call.
            g_glyphFile.reset();
            g_glyphStores.reset();
            return 0;
        }
    }
    try {
        CFile file;
        if (!file.Open(GetDataPath(gamefont::kGlyphFileName, path), CFile::modeRead | CFile::typeBinary))
            return 0;
        const ULONGLONG length = file.GetLength();
        if (length < gamefont::kGlyphDataOffset || length > gamefont::kGlyphFileBufferSize)
            return 0;
        BYTE head[4];
        if (file.Read(head, sizeof head) != sizeof head)
            return 0;
        const DWORD codes = ReadLe32(head);
        // The count is held to the maximum before RequiredLength multiplies it, which keeps that
        // sum from overflowing. The maximum also keeps each table from running into the next one.
        if (codes > gamefont::MaxCodeCount() || length < RequiredLength(codes))
            return 0;
        // Once checked, the file replaces what the buffer held.
        file.SeekToBegin();
        if (file.Read(g_glyphFile.get(), static_cast<UINT>(length)) != length)
            return 0;
    } catch (const CFileException&) {
        return 0;
    }
    const DWORD codes = ReadLe32(g_glyphFile.get());
    // The codes are used in place as native words, which relies on a little-endian machine.
    const auto* table = reinterpret_cast<const WORD*>(g_glyphFile.get() + gamefont::kGlyphDataOffset);
    g_loaded = InitTextEngine(g_glyphStores.get(), kGlyphStoreWidth, reinterpret_cast<const BYTE*>(g_colours),
        static_cast<int>(codes), table, nullptr);
    return g_loaded ? 1 : 0;
}

bool GetGameFontData(int font, GameFontData* out)
{
    if (!g_loaded || !out)
        return false;
    const int f = GetGameFontIndex(font);
    const gamefont::FontTables& tables = gamefont::kFonts[f];
    // Table offsets count from behind the 4-byte code count, not from the start of the file.
    const BYTE* data = g_glyphFile.get() + gamefont::kGlyphDataOffset;
    *out = GameFontData {tables.glyphSize, data + tables.doubleByteData, data + tables.singleByteData,
        g_glyphStores.get() + kGlyphStoreBytes * static_cast<std::size_t>(f)};
    return true;
}
