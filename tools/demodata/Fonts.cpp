/*
 * Turns an outline font into the two files the game draws its text with: a colour table and a file
 * of 4-bit glyph cells. FreeTypeFace supplies the outlines and Cp950Decoder maps the game's
 * two-byte codes to the characters looked up in the font. BuildGlyphFile picks the codes, lays out
 * the tables and has DrawGlyph fill each cell, while WriteGameFonts stores the results.
 * DrawTextImage takes a separate path and draws one line of text into an 8-bit image. A pixel size
 * must be set on the face before Baseline or a glyph load, as both use the current size.
 */
#include "tools/demodata/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tools/demodata/SourceFiles.h"
#include "ui/font/GameFontFiles.h"

namespace demodata {

const char* const kOutlineFontPath = "/usr/share/fonts/truetype/arphic/uming.ttc";

namespace {

// Stores the low byte first; the caller makes sure that at + 1 lies inside out.
void PutLe16(std::vector<BYTE>& out, size_t at, unsigned v)
{
    out[at] = static_cast<BYTE>(v);
    out[at + 1] = static_cast<BYTE>(v >> 8);
}

// Blue, green, red of the 32 text colours. 7 is the default text colour;
// 1 names persons and 4 forces in the game's texts.
constexpr BYTE kTextColours[gamefont::kRampCount][3] = {
    {16, 16, 16},
    {90, 220, 255},
    {70, 80, 240},
    {110, 220, 110},
    {60, 170, 255},
    {240, 210, 100},
    {200, 140, 240},
    {245, 250, 250},
    {160, 160, 160},
    {90, 90, 90},
    {255, 130, 90},
    {180, 250, 255},
    {60, 110, 170},
    {230, 120, 180},
    {150, 240, 180},
    {255, 210, 170},
    {40, 40, 120},
    {40, 100, 40},
    {120, 60, 20},
    {30, 120, 160},
    {100, 40, 100},
    {200, 200, 200},
    {80, 160, 220},
    {140, 200, 80},
    {220, 170, 200},
    {60, 200, 230},
    {200, 90, 60},
    {120, 120, 220},
    {220, 220, 120},
    {50, 160, 250},
    {170, 230, 250},
    {255, 255, 255},
};

// Owns the library and the face for one drawing job. Both handles start null, so the destructor
// also cleans up after an Open that failed halfway.
class FreeTypeFace {
public:
    ~FreeTypeFace()
    {
        // The face belongs to the library, so it has to go first.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
    // Call it once per object: a second call would overwrite the handles without releasing them.
    bool Open(const std::string& path, std::string& error)
    {
        if (FT_Init_FreeType(&library) != 0) {
            error = "FreeType does not start";
            return false;
        }
        // Index 0 takes the first face when the file is a collection.
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
            error = "cannot read the outline font " + path + " (Debian package fonts-arphic-uming)";
            return false;
        }
        return true;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// The character of a code page 950 code, 0 when it has none.
class Cp950Decoder {
public:
    // UTF-32LE names its byte order, so no byte order mark comes before the character and the
    // output is four bytes per character.
    Cp950Decoder()
        : m_cd(iconv_open("UTF-32LE", "CP950"))
    {
    }
    ~Cp950Decoder()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Cp950Decoder(const Cp950Decoder&) = delete;
    Cp950Decoder& operator=(const Cp950Decoder&) = delete;
    bool Ready() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // Gives the Unicode number, or 0 when the conversion fails. For example 0xA440 goes in as the
    // bytes A4 40, comes out as 00 4E 00 00 and is put together as 0x4E00.
    unsigned Decode(WORD code)
    {
        // The lead byte is the high half of the code and has to come first.
        char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        unsigned char out[8] = {};
        char* src = in;
        char* dst = reinterpret_cast<char*>(out);
        size_t srcLeft = 2, dstLeft = sizeof out;
        // Returns the converter to its initial state, so that a failed code leaves nothing behind
        // for the next one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Exactly one character must come out: four of the eight output bytes used and four left.
        if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || dstLeft != 4)
            return 0;
        return out[0] | out[1] << 8 | out[2] << 16 | static_cast<unsigned>(out[3]) << 24;
    }

private:
    iconv_t m_cd;
};

// The baseline of a line of pixel size g, as the glyphs of the font files sit.
int Baseline(FT_Face face, int g)
{
    // FreeType gives the descender as a negative number below the baseline; it is negated here to
    // make it a height. The font's whole line is then scaled to g rows and rounded: with ascender
    // 896, descender -128 and g 16 the baseline is (14336 + 512) / 1024 = 14.
    const long ascender = face->size->metrics.ascender;
    const long descender = -face->size->metrics.descender;
    return static_cast<int>((ascender * g + (ascender + descender) / 2) / (ascender + descender));
}

// Draws one character into a cell of width x g, 4-bit intensities, the left
// pixel of each byte in the low nibble. The glyph sits on the font's baseline
// and is centred in the cell's width.
void DrawGlyph(FT_Face face, unsigned character, int g, int width, BYTE* cell)
{
    // The cell is cleared first, so a character that is missing or cannot be rendered leaves a
    // blank cell and no error. The width must be even, because a row takes width / 2 bytes.
    std::memset(cell, 0, static_cast<size_t>(g) * width / 2);
    const FT_UInt index = FT_Get_Char_Index(face, character);
    // The outlines, not the font's one-bit bitmaps: the game draws 16 levels.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0)
        return;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.num_grays != 256)
        return;
    const int baseline = Baseline(face, g);
    // Advances come in 1/64 pixel, hence the shift by 6.
    const int advance = static_cast<int>(slot->advance.x >> 6);
    // Half the spare width goes to the left: an advance of 12 in a cell of 24 moves the glyph 6
    // pixels right. An advance wider than the cell gives a negative shift, and the checks below
    // clip what falls outside.
    const int left = slot->bitmap_left + (width - std::max(advance, 1)) / 2;
    const int top = baseline - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = top + static_cast<int>(row);
        if (y < 0 || y >= g)
            continue;
        // The pitch, not the width, separates the rows, as rows may be padded.
        const BYTE* src = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const int x = left + static_cast<int>(col);
            if (x < 0 || x >= width)
                continue;
            // Rounds 0..255 to the nearest of 0..15: 8 gives 0, 9 gives 1, 128 gives 8 and 255
            // gives 15.
            const int level = (src[col] * 15 + 127) / 255;
            BYTE& b = cell[y * (width / 2) + x / 2];
            // Two pixels share a byte, so the neighbour's nibble is kept. Pixel 5 goes into the
            // high nibble of byte 2 of its row.
            b = static_cast<BYTE>(x % 2 == 0 ? (b & 0xF0) | level : (b & 0x0F) | level << 4);
        }
    }
}

} // namespace

// Builds the ramps in plain order first and then copies them to their file positions; a second
// buffer keeps the exchange from overwriting entries not yet moved.
std::vector<BYTE> BuildColourFile()
{
    std::vector<BYTE> table(gamefont::kColourFileBytes);
    for (int ramp = 0; ramp < gamefont::kRampCount; ++ramp) {
        for (int i = 0; i < gamefont::kRampEntries; ++i) {
            // An entry is four bytes: blue, green, red and opacity. The colour factor (8 + i) / 23
            // takes a channel of 255 to 88 at i = 0 and reaches the full 255 at i = 15.
            BYTE* e = &table[(static_cast<size_t>(ramp) * gamefont::kRampEntries + i) * 4];
            // Faint intensities lean towards black, so anti-aliased edges stay
            // readable over light backgrounds.
            for (int c = 0; c < 3; ++c)
                e[c] = static_cast<BYTE>(kTextColours[ramp][c] * (8 + i) / 23);
            // Opacity rises evenly from 0 at the first entry to kOpaque at the last.
            e[3] = static_cast<BYTE>(i * gamefont::kOpaque / (gamefont::kRampEntries - 1));
        }
    }
    // The file keeps positions 8-15 and 16-23 of each group exchanged.
    std::vector<BYTE> file(gamefont::kColourFileBytes);
    // The order table is indexed by the plain position and gives the position in the file.
    for (int group = 0; group < gamefont::kColourGroups; ++group)
        for (int t = 0; t < gamefont::kColoursPerGroup; ++t)
            std::memcpy(&file[(group * gamefont::kColoursPerGroup + gamefont::kColourFileOrder[t]) * 4],
                &table[(group * gamefont::kColoursPerGroup + t) * 4], 4);
    return file;
}

// Lists, in ascending order, the codes that both decode and have a glyph in the font. codes is
// left untouched when the font or the converter cannot be opened.
bool DrawableCodes(const std::string& outlineFont, std::vector<WORD>& codes, std::string& error)
{
    FreeTypeFace ft;
    if (!ft.Open(outlineFont, error))
        return false;
    Cp950Decoder decoder;
    if (!decoder.Ready()) {
        error = "the system has no CP950 converter";
        return false;
    }
    codes.clear();
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            // Trail bytes run from 0x40 to 0x7E and from 0xA1 to 0xFE; the gap between them is
            // skipped.
            if (trail > 0x7E && trail < 0xA1)
                continue;
            const WORD code = static_cast<WORD>(lead << 8 | trail);
            const unsigned character = decoder.Decode(code);
            // FreeType answers 0 for a character the font lacks.
            if (character != 0 && FT_Get_Char_Index(ft.face, character) != 0)
                codes.push_back(code);
        }
    }
    return true;
}

// With codes null, every drawable code goes in; otherwise the caller's list is used in its own
// order. The position of a code in the list is also the position of its glyph in each font's
// double-byte table, so the two must stay in step.
bool BuildGlyphFile(
    const std::string& outlineFont, const std::vector<WORD>* codes, std::vector<BYTE>& file, std::string& error)
{
    FreeTypeFace ft;
    if (!ft.Open(outlineFont, error))
        return false;
    Cp950Decoder decoder;
    if (!decoder.Ready()) {
        error = "the system has no CP950 converter";
        return false;
    }
    std::vector<WORD> chosen;
    if (codes)
        chosen = *codes;
    else if (!DrawableCodes(outlineFont, chosen, error))
        return false;
    std::vector<unsigned> characters;
    for (WORD code : chosen)
        characters.push_back(decoder.Decode(code));
    // Checked before anything is laid out, because more codes would run past the room kept for the
    // code list.
    if (chosen.size() > gamefont::MaxCodeCount()) {
        error = std::to_string(chosen.size()) + " glyphs do not fit the glyph file";
        return false;
    }

    const gamefont::FontTables& last = gamefont::kFonts[gamefont::kFontCount - 1];
    // The last font's double-byte table ends the file, so its offset and length give the total
    // size. The zero fill leaves unwritten cells blank.
    file.assign(gamefont::kGlyphDataOffset + last.doubleByteData
            + chosen.size() * gamefont::DoubleByteGlyphBytes(last.glyphSize),
        0);
    // The count is stored as four bytes, low byte first: 13000 becomes C8 32 00 00.
    const DWORD count = static_cast<DWORD>(chosen.size());
    for (int i = 0; i < 4; ++i)
        file[gamefont::kCodeCountOffset + i] = static_cast<BYTE>(count >> (8 * i));
    for (size_t k = 0; k < chosen.size(); ++k)
        PutLe16(file, gamefont::kGlyphDataOffset + 2 * k, chosen[k]);

    for (const gamefont::FontTables& font : gamefont::kFonts) {
        const int g = font.glyphSize;
        // A width of 0 means the same as the height. A failure here leaves file partly filled.
        if (FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(g)) != 0) {
            error = "the outline font has no size " + std::to_string(g);
            return false;
        }
        BYTE* single = &file[gamefont::kGlyphDataOffset + font.singleByteData];
        // Cells are indexed by the character code itself, so 'A' sits at cell 65 and the cells
        // below 0x20 stay blank. Single-byte cells are half as wide as they are high.
        for (unsigned c = 0x20; c < 0x7F; ++c)
            DrawGlyph(ft.face, c, g, g / 2, single + c * gamefont::SingleByteGlyphBytes(g));
        BYTE* dbcs = &file[gamefont::kGlyphDataOffset + font.doubleByteData];
        for (size_t k = 0; k < characters.size(); ++k)
            DrawGlyph(ft.face, characters[k], g, g, dbcs + k * gamefont::DoubleByteGlyphBytes(g));
    }
    return true;
}

// The glyphs are built before the first write, so a font that cannot be used leaves both files as
// they were. A failed second write still leaves the new colour file.
bool WriteGameFonts(const std::string& dataFolder, const std::string& outlineFont, std::string& error)
{
    std::vector<BYTE> glyphs;
    if (!BuildGlyphFile(outlineFont, nullptr, glyphs, error))
        return false;
    return WriteWholeFile(dataFolder + "/" + gamefont::kColourFileName, BuildColourFile(), error)
        && WriteWholeFile(dataFolder + "/" + gamefont::kGlyphFileName, glyphs, error);
}

// Draws code page 950 text on one line, with levels of 0..255. Unlike the glyph file, a character
// the font lacks is an error here. Empty text succeeds with an image of width 0.
bool DrawTextImage(
    const std::string& outlineFont, const std::string& text, int pixelSize, TextImage& image, std::string& error)
{
    image = TextImage {};
    FreeTypeFace ft;
    if (!ft.Open(outlineFont, error))
        return false;
    // The sign is tested before the cast, which would turn a negative size into a huge one.
    if (pixelSize <= 0 || FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        error = "the outline font has no size " + std::to_string(pixelSize);
        return false;
    }
    Cp950Decoder decoder;
    if (!decoder.Ready()) {
        error = "the system has no CP950 converter";
        return false;
    }
    std::vector<unsigned> characters;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            characters.push_back(lead);
            continue;
        }
        // A lead byte at the very end of the text has no partner and counts as undecodable.
        const unsigned character = i + 1 < text.size()
            ? decoder.Decode(static_cast<WORD>(lead << 8 | static_cast<unsigned char>(text[i + 1])))
            : 0;
        if (character == 0) {
            error = "the caption is not code page 950 text";
            return false;
        }
        characters.push_back(character);
        // Steps over the trail byte; the loop itself steps over the lead.
        ++i;
    }
    // The glyphs' pictures and places, then the box they make.
    struct Placed {
        int x, y;
        unsigned width, rows;
        std::vector<BYTE> pixels;
    };
    std::vector<Placed> glyphs;
    const int baseline = Baseline(ft.face, pixelSize);
    int pen = 0;
    for (unsigned character : characters) {
        const FT_UInt index = FT_Get_Char_Index(ft.face, character);
        if (index == 0 || FT_Load_Glyph(ft.face, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0
            || ft.face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", character);
            error = std::string("the outline font cannot draw the caption's character ") + code;
            return false;
        }
        const FT_GlyphSlot slot = ft.face->glyph;
        Placed placed {
            pen + slot->bitmap_left, baseline - slot->bitmap_top, slot->bitmap.width, slot->bitmap.rows, {}};
        // The next glyph load reuses the slot's bitmap, so the pixels are copied now, row by row
        // and without the padding.
        for (unsigned row = 0; row < slot->bitmap.rows; ++row)
            placed.pixels.insert(placed.pixels.end(), slot->bitmap.buffer + static_cast<long>(row) * slot->bitmap.pitch,
                slot->bitmap.buffer + static_cast<long>(row) * slot->bitmap.pitch + slot->bitmap.width);
        glyphs.push_back(std::move(placed));
        pen += static_cast<int>(slot->advance.x >> 6);
    }
    // The width is the sum of the advances, not the extent of the ink, so parts of a glyph that
    // reach outside the box are cut off below.
    image.width = pen;
    image.height = pixelSize;
    image.levels.assign(static_cast<size_t>(image.width) * image.height, 0);
    for (const Placed& g : glyphs)
        for (unsigned row = 0; row < g.rows; ++row)
            for (unsigned col = 0; col < g.width; ++col) {
                const int x = g.x + static_cast<int>(col), y = g.y + static_cast<int>(row);
                if (x >= 0 && y >= 0 && x < image.width && y < image.height) {
                    BYTE& level = image.levels[static_cast<size_t>(y) * image.width + x];
                    // Where neighbouring glyphs overlap, the stronger level wins, so a faint edge
                    // cannot erase a stroke.
                    level = std::max(level, g.pixels[row * g.width + col]);
                }
            }
    return true;
}

} // namespace demodata
