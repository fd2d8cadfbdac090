/*
 * Turns text bytes into positioned glyph runs and blends those runs into a 16-bit bitmap. SetText
 * claims a layout, Layout parses the bytes and claims a cache entry for each glyph, and a glyph
 * new to the cache is unpacked from the font into its store cell. RenderTo later expands each cell
 * to one byte per pixel and draws it through a colour ramp, after any shadow or outline. The
 * colour, style, margin and spacing setters edit the existing runs in place, so the text is not
 * parsed again. Font, margins and line spacing must be in place before SetText, as Layout builds
 * positions from them.
 */
#include "framework/draw/TextBase.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/draw/Blitter.h"

IMPLEMENT_DYNAMIC(CTextBase, CSprite)

namespace {

// Intensity of the underline row.
constexpr BYTE kUnderlineIntensity = 14;

// Layout and RenderGlyph must agree on this range: Layout packs two bytes into one code by it, and
// RenderGlyph tells the two kinds of code apart by the same test.
bool IsLeadByte(BYTE b)
{
    return b >= 0xA1 && b <= 0xFA;
}

// Font data keeps the left pixel in the low nibble, while RenderTo reads the store with the left
// pixel in the high one: 0x3A becomes 0xA3.
BYTE SwapNibbles(BYTE b)
{
    return static_cast<BYTE>((b << 4) | (b >> 4));
}

// A colour table of the blitter's 8-bit sources (red, green, blue, opacity)
// made from a ramp (blue, green, red, opacity 0..128). Entries 1..15 that are
// pure black become red 1, so that a black glyph is never a black key.
void CopyRamp(BITMAPINFO256& table, int ramp, int opacityDivisor)
{
    // Entries past the ramp stay at opacity 0.
    std::memset(table.bmiColors, 0, sizeof table.bmiColors);
    // The mask keeps the index within 32 ramps, so an out-of-range colour such as 0xFFFF picks
    // ramp 31.
    const BYTE* entry = GetTextRamps() + static_cast<size_t>(ramp & 0x1F) * kRampEntries * 4;
    for (int i = 0; i < kRampEntries; ++i, entry += 4) {
        BYTE red = entry[2];
        if (i > 0 && entry[0] == 0 && entry[1] == 0 && red == 0)
            red = 1;
        BYTE* out = reinterpret_cast<BYTE*>(&table.bmiColors[i]);
        out[0] = red;
        out[1] = entry[1];
        out[2] = entry[0];
        // The divisor weakens the whole ramp: with 4, an opacity of 128 becomes 32.
        out[3] = static_cast<BYTE>(entry[3] / opacityDivisor);
    }
}

// A square 8-bit source of g x g bytes, rows exactly g bytes long, drawn at
// (x, y) of the target with per-entry opacity, clipped.
void DrawGlyphBitmap(CMemDIB* target, const RECT& clip, int x, int y, int g, BYTE* pixels, BITMAPINFO256& table)
{
    const RECT& area = target->GetArea();
    // The visible part is the overlap of the glyph's square, the clip rectangle and the bitmap's
    // area.
    const RECT d {std::max({static_cast<LONG>(x), clip.left, area.left}),
        std::max({static_cast<LONG>(y), clip.top, area.top}),
        std::min({static_cast<LONG>(x + g), clip.right, area.right}),
        std::min({static_cast<LONG>(y + g), clip.bottom, area.bottom})};
    if (d.left >= d.right || d.top >= d.bottom)
        return;
    // The last two values skip the pixels clipped off at the left and top: a glyph at x = -3 on an
    // area starting at 0 is read from column 3.
    const ZvSurface source {
        &table, g, g, pixels, 1, static_cast<std::int32_t>(d.left - x), static_cast<std::int32_t>(d.top - y)};
    GetBlitter().BitBltRBMPPaletteAlpha(
        target->Descriptor(d.left, d.top), source, d.right - d.left, d.bottom - d.top, 0);
}

// An 8-bit bitmap drawn through its colour table, index 0 transparent, row by
// row (its rows may be padded, which the blitter's 8-bit sources are not).
void DrawPictureBitmap(CMemDIB* target, const RECT& clip, int x, int y, const CMemDIB& picture)
{
    if (picture.GetBitCount() != 8 || !picture.GetPixels())
        return;
    const RECT& from = picture.GetArea();
    const int w = from.right - from.left, h = from.bottom - from.top;
    const RECT& area = target->GetArea();
    const RECT d {std::max({static_cast<LONG>(x), clip.left, area.left}),
        std::max({static_cast<LONG>(y), clip.top, area.top}),
        std::min({static_cast<LONG>(x + w), clip.right, area.right}),
        std::min({static_cast<LONG>(y + h), clip.bottom, area.bottom})};
    for (LONG row = d.top; row < d.bottom; ++row) {
        // Each line is looked up by its own address and passed on as a source one row high, so
        // padding between rows never reaches the blitter.
        BYTE* line = picture.PixelAddress(from.left, from.top + (row - y));
        if (!line || d.left >= d.right)
            continue;
        const ZvSurface source {picture.GetHeader(), w, 1, line, 1, static_cast<std::int32_t>(d.left - x), 0};
        GetBlitter().BitBltRBMPHighColor(target->Descriptor(d.left, row), source, d.right - d.left, 1, 0);
    }
}

} // namespace

CTextBase::CTextBase() = default;

CTextBase::~CTextBase()
{
    ReleaseLayout();
}

// Gives back the claim that GetGlyph took for each glyph run. Picture runs are passed over because
// their glyph field holds a picture number, not a cache entry. It may be called without a layout,
// and calling it twice releases nothing twice, since m_nLayout is then -1.
void CTextBase::ReleaseLayout()
{
    TextRun* runs = GetRuns();
    if (runs) {
        for (TextRun* r = runs; r->glyph != kNoGlyph; ++r)
            if (!(r->style & kTextPictureRun))
                ReleaseGlyph(r->glyph);
        // A terminator in the first slot leaves the layout reading as empty.
        runs[0].glyph = kNoGlyph;
    }
    m_nLayout = -1;
}

// Each call claims the entry, and ReleaseLayout gives the claim back later. The font data is
// unpacked only when the entry was not already in the cache.
int CTextBase::GetGlyph(WORD code, WORD font)
{
    bool found = false;
    const int entry = ClaimGlyph(code, font, &found);
    if (!found)
        RenderGlyph(entry, code, font);
    return entry;
}

// Clears the result first, then fills it. It can answer false with fields already filled in, so
// callers must go by the answer and not by the pointers.
bool CTextBase::GetFont(WORD font, FontData* out)
{
    *out = FontData {};
    if (!GetFontData(&out->glyphSize, &out->doubleBytes, &out->singleBytes, &out->store, font))
        return false;
    if (!out->store)
        out->store = GetTextGlyphStore();
    // A font whose cells do not fit a store row (or cannot be split into the
    // font data's half-width rows) has no glyphs.
    const int g = out->glyphSize;
    return out->store && g > 0 && g % 4 == 0 && kGlyphStoreColumns * g <= GetTextGlyphStoreWidth();
}

void CTextBase::RenderGlyph(int entry, WORD code, WORD font)
{
    FontData f;
    // An unusable font leaves the cell untouched; RenderTo makes the same check and skips the run.
    if (!GetFont(font, &f))
        return;
    const int g = f.glyphSize;
    const BYTE* doubleBytes = f.doubleBytes;
    const BYTE* singleBytes = f.singleBytes;
    BYTE* store = f.store;
    const int storeWidth = GetTextGlyphStoreWidth();
    // The store packs two pixels into a byte.
    const size_t rowBytes = static_cast<size_t>(storeWidth) / 2;
    // Entries fill the store left to right, then downwards. With g = 16, an entry in column 3
    // begins 3 * 16 / 2 = 24 bytes into its row of cells.
    BYTE* cell = store + static_cast<size_t>(entry / kGlyphStoreColumns) * g * rowBytes
        + static_cast<size_t>(entry % kGlyphStoreColumns) * g / 2;
    const size_t half = static_cast<size_t>(g) / 4; // bytes of a half-width row
    const size_t full = static_cast<size_t>(g) / 2; // bytes of a full-width row
    // Layout puts the first text byte in the low half of the code, so the lead byte is found
    // there.
    const BYTE lead = static_cast<BYTE>(code & 0xFF);
    const BYTE* source = nullptr;
    size_t sourceRow = half;
    if (!IsLeadByte(lead)) {
        if (singleBytes)
            source = singleBytes + static_cast<size_t>(code & 0xFF) * g * half;
    } else {
        // The code table is searched with the lead byte on top: the bytes 0xA4 0x40 arrive as
        // 0x40A4 and are looked up as 0xA440.
        int k = FindGlyphCode(static_cast<WORD>((lead << 8) | (code >> 8)));
        if (k < 0)
            k = kMissingGlyphIndex;
        // A code table too short to have the stand-in glyph leaves the cell empty.
        if (doubleBytes && k < GetTextGlyphCodeCount())
            source = doubleBytes + static_cast<size_t>(k) * g * full;
        sourceRow = full;
    }
    for (int row = 0; row < g; ++row) {
        BYTE* out = cell + static_cast<size_t>(row) * rowBytes;
        // The full width is cleared even for a half-width glyph, which fills only the left half;
        // otherwise pixels of the cell's former glyph would remain on the right.
        std::memset(out, 0, full);
        if (source)
            for (size_t b = 0; b < sourceRow; ++b)
                out[b] = SwapNibbles(source[row * sourceRow + b]);
    }
}

int CTextBase::Setup(LPCSTR text, int colour, int marginX, int marginY, WORD font)
{
    // Colour, margins and font are set before SetText because Layout reads them.
    SetTextColor(colour < 0 ? kDefaultTextColour : colour);
    m_marginX = marginX;
    m_marginY = marginY;
    m_font = font;
    // Released here as well so that null text also drops the old layout.
    ReleaseLayout();
    return text ? SetText(text) : 0;
}

int CTextBase::SetText(LPCSTR text)
{
    // The old layout is given up first, which makes its slot and glyph claims available to the new
    // text.
    ReleaseLayout();
    const int g = GetGlyphSize(m_font);
    int laidOut = 1;
    if (text && *text) {
        const int layout = AllocLayout(static_cast<int>(std::min<size_t>(std::strlen(text), 1024)));
        if (layout >= 0) {
            m_nLayout = layout;
            Layout(text, GetRuns(), g);
            // Text made only of blanks, line breaks or escapes produces no runs. There is nothing
            // to release then, so the index is simply dropped, while the size Layout computed
            // stays.
            if (GetRuns()[0].glyph == kNoGlyph)
                m_nLayout = -1;
        } else {
            laidOut = 0;
        }
    } else {
        // Empty text measures one line high and no wider than its margins.
        m_width = static_cast<SHORT>(2 * m_marginX);
        m_height = static_cast<SHORT>(g + 2 * m_marginY);
    }
    // The own bitmap only marks the sprite as having a picture; it is never drawn.
    CMemDIB* bitmap = new CMemDIB;
    if (bitmap->Create(8, m_width, m_height, nullptr, true)) {
        bitmap->AddRef();
        SetMemDIB(bitmap);
    } else {
        delete bitmap;
        // Without a bitmap RenderTo draws nothing, even though the runs exist.
        if (m_pMemDIB)
            m_pMemDIB->Release();
        m_pMemDIB = nullptr;
    }
    return laidOut;
}

void CTextBase::Layout(LPCSTR text, TextRun* runs, int g)
{
    const int capacity = GetLayoutCapacity(m_nLayout);
    int count = 0;
    // Positions are relative to the sprite's corner and already include the left and top margins.
    LONG x = m_marginX, y = m_marginY, widest = 0;
    int colour = m_mainColour;
    WORD style = m_style;
    auto add = [&](SHORT glyph, WORD runStyle) {
        // One slot is held back for the terminator written at the end.
        if (count + 1 < capacity)
            runs[count++] = {static_cast<SHORT>(x), static_cast<SHORT>(y), glyph, runStyle};
    };
    const auto* p = reinterpret_cast<const BYTE*>(text);
    while (*p) {
        const BYTE c = *p;
        const WORD runStyle = static_cast<WORD>((style & 0xFFF0) | (colour & kTextColourMask));
        if (c == '\t') {
            // A tab advances by a single pixel.
            x += 1;
        } else if (c == '\n') {
            y += g + m_lineSpacing;
            // The finished line's width is noted before x goes back to the margin; the last line
            // is compared after the loop.
            widest = std::max(widest, x);
            x = m_marginX;
        } else if (c == '\r') {
        } else if (c == static_cast<BYTE>(kTextEscape)) {
            // ESC '[' then up to ten characters: digits ended by 'b', 'm', 's' or 'u'.
            const BYTE* q = p + 1;
            bool valid = false, digits = false, off = false;
            long n = 0;
            char letter = 0;
            if (*q == '[') {
                ++q;
                for (int i = 0; i < 10; ++i, ++q) {
                    if (*q >= '0' && *q <= '9') {
                        // The cap keeps a long row of digits from overflowing and still leaves the
                        // number far above the valid colours.
                        n = std::min(n * 10 + (*q - '0'), 100000L);
                        digits = true;
                        continue;
                    }
                    if (IsTextEscapeEnd(static_cast<char>(*q))) {
                        letter = static_cast<char>(*q++);
                        valid = true;
                    }
                    break;
                }
            }
            int part = 0xFFFF; // an invalid sequence's colour: index 31
            if (valid) {
                // A bare "b" or "s" switches off just that effect and keeps the colour and the
                // rest of the style.
                if (!digits && letter == 'b') {
                    style &= static_cast<WORD>(~kTextOutline);
                    part = colour;
                    off = true;
                } else if (!digits && letter == 's') {
                    style &= static_cast<WORD>(~kTextShadow);
                    part = colour;
                    off = true;
                } else if (!digits || letter == 'u' || n >= kTextColourCount) {
                    // "u", a missing number or a colour of 32 and up returns to the main colour
                    // and clears the style, underline included.
                    part = m_mainColour;
                    style = 0;
                } else if (letter == 'm') {
                    part = static_cast<int>(n);
                    style = 0;
                } else {
                    // The number fills the five colour bits, and the bit above them names the
                    // effect: "3s" gives 0x23 before the shift. The assignment replaces the old
                    // style, so the previous effect is gone.
                    style = static_cast<WORD>((n | (letter == 'b' ? 0x40 : 0x20)) << kTextEffectColourShift);
                    part = colour;
                }
            }
            colour = part;
            // The flag marks runs whose colour came from the text, and SetTextColor leaves those
            // alone. Returning to the main colour clears it, so later glyphs follow the sprite's
            // colour again.
            if (colour != m_mainColour)
                style |= kTextEscapeColour;
            else
                style &= static_cast<WORD>(~kTextEscapeColour);
            // Once set, this flag keeps the runs that follow out of ForEachRun's plain branch, and
            // SetEffectColour does not touch their effect.
            if (!off)
                style |= kTextEscapeEffect;
            // An invalid sequence ends before the character that broke it.
            p = q;
            // p already stands after the sequence, so the increment at the end of the loop must be
            // skipped.
            continue;
        } else if (c == ' ') {
            x += g / 2;
        } else if (IsLeadByte(c)) {
            const BYTE trail = p[1];
            // A lead byte that ends the text is half a character: nothing is drawn.
            if (!trail)
                break;
            // For these byte pairs the glyph field carries the picture number: 0xFA 0xB2 is
            // picture 2. No cache entry is claimed.
            if (c == 0xFA && trail >= 0xB0 && trail <= 0xFC)
                add(static_cast<SHORT>(trail - 0xB0), kTextPictureRun);
            else
                add(static_cast<SHORT>(GetGlyph(static_cast<WORD>(c | (trail << 8)), m_font)), runStyle);
            x += g;
            // Steps over the trail byte; the common increment takes the lead byte.
            ++p;
        } else {
            add(static_cast<SHORT>(GetGlyph(c, m_font)), runStyle);
            x += g / 2;
        }
        ++p;
    }
    runs[count].glyph = kNoGlyph;
    // x started at the left margin, so only the right one is added. With margins of 2 and g = 16,
    // "ABC" ends at 2 + 3 * 8 = 26 and is 28 wide; the height is 16 + 2 + 2 = 20.
    m_width = static_cast<SHORT>(std::max(widest, x) + m_marginX);
    m_height = static_cast<SHORT>(g + m_marginY + y);
}

// Callers update m_style first, because plain runs copy it whole.
template <class F> void CTextBase::ForEachRun(F&& escaped)
{
    TextRun* runs = GetRuns();
    for (TextRun* r = runs; r && r->glyph != kNoGlyph; ++r) {
        if (r->style & kTextPictureRun)
            continue;
        if (r->style & (kTextEscapeEffect | kTextEscapeColour))
            escaped(*r);
        else
            r->style = m_style;
    }
}

void CTextBase::SetTextColor(int colour)
{
    m_mainColour = colour;
    m_style = static_cast<WORD>((m_style & ~kTextColourMask) | (colour & kTextColourMask));
    ForEachRun([&](TextRun& r) {
        // Runs that carry only an effect from an escape still take the new colour, in the colour
        // bits alone.
        if (!(r.style & kTextEscapeColour))
            r.style = static_cast<WORD>((r.style & ~kTextColourMask) | (colour & kTextColourMask));
    });
}

namespace {

// Sets a shadow or outline (bit) in a colour 0..31 into a style word, or
// turns it off for any other colour.
WORD WithEffect(WORD style, int colour, WORD bit)
{
    if (colour < 0 || colour >= kTextColourCount)
        return static_cast<WORD>(style & ~bit);
    // Shadow and outline share one colour field, so turning one on also recolours the other if its
    // bit is set.
    return static_cast<WORD>((style & ~kTextEffectColourMask) | (colour << kTextEffectColourShift) | bit);
}

} // namespace

void CTextBase::SetEffectColour(int colour, WORD bit)
{
    m_style = WithEffect(m_style, colour, bit);
    // Runs whose effect an escape set keep it; the other escaped runs take a
    // valid colour only.
    const bool valid = colour >= 0 && colour < kTextColourCount;
    ForEachRun([&](TextRun& r) {
        if (valid && !(r.style & kTextEscapeEffect))
            r.style = WithEffect(r.style, colour, bit);
    });
}

void CTextBase::SetShadowColor(int colour)
{
    SetEffectColour(colour, kTextShadow);
}

void CTextBase::SetOutlineColor(int colour)
{
    SetEffectColour(colour, kTextOutline);
}

void CTextBase::SetUnderline(BOOL on)
{
    const auto apply
        = [on](WORD style) { return static_cast<WORD>(on ? (style | kTextUnderline) : (style & ~kTextUnderline)); };
    m_style = apply(m_style);
    // Plain runs receive the underline through m_style, escaped ones through the function; picture
    // runs are left out.
    ForEachRun([&](TextRun& r) { r.style = apply(r.style); });
}

WORD CTextBase::SetStyle(WORD style)
{
    const WORD previous = m_style;
    m_style = style;
    // The empty function means that escaped runs keep their style.
    ForEachRun([](TextRun&) {});
    return previous;
}

void CTextBase::SetMargins(int marginX, int marginY)
{
    const int dx = marginX - m_marginX, dy = marginY - m_marginY;
    // Moves the runs by the difference instead of laying out again: going from a margin of 2 to 5
    // shifts each run by 3 and widens the sprite by 6, as both sides grow.
    for (TextRun* r = GetRuns(); r && r->glyph != kNoGlyph; ++r) {
        r->x = static_cast<SHORT>(r->x + dx);
        r->y = static_cast<SHORT>(r->y + dy);
    }
    m_width = static_cast<SHORT>(std::max(0, m_width + 2 * dx));
    m_height = static_cast<SHORT>(std::max(0, m_height + 2 * dy));
    m_marginX = marginX;
    m_marginY = marginY;
}

void CTextBase::SetLineSpacing(int spacing)
{
    if (spacing < 0)
        return;
    const int g = GetGlyphSize(m_font);
    const int old = m_lineSpacing;
    if (g + old <= 0)
        return;
    // Recovers the line count from the height, which has no spacing after the last line. With g =
    // 16, spacing 4 and 3 lines the inner height is 56; 56 / 20 gives 2, and the added 1 makes 3.
    // Without spacing the division is already exact.
    const int lines = (m_height - 2 * m_marginY) / (g + old) + (old > 0 ? 1 : 0);
    if (lines <= 0)
        return;
    // Continuing with those 3 lines and a new spacing of 6, the inner height becomes 3 * 22 - 6 =
    // 60.
    m_height = static_cast<SHORT>(std::max(0, 2 * m_marginY + lines * (g + spacing) - spacing));
    // Each run moves by its own line's index, so that lines after an empty
    // line keep their place too.
    for (TextRun* r = GetRuns(); r && r->glyph != kNoGlyph; ++r) {
        const int line = (r->y - m_marginY) / (g + old);
        r->y = static_cast<SHORT>(r->y + line * (spacing - old));
    }
    m_lineSpacing = spacing;
}

void CTextBase::Draw(int x, int y, const RECT& clip)
{
    RenderTo(x, y, clip, GetTextDrawTarget());
}

void CTextBase::RenderPictureRun(CMemDIB* bitmap, int, WORD font)
{
    const int g = GetGlyphSize(font);
    // The square holds only index 0, which is transparent, so the base class shows a gap of one
    // glyph width where a picture run stands.
    if (bitmap && g > 0)
        bitmap->Create(8, g, g, nullptr, true);
}

void CTextBase::RenderTo(int x, int y, const RECT& clip, CMemDIB* bitmap)
{
    const TextRun* runs = GetRuns();
    if (IsHidden() || !m_pMemDIB || !runs || !bitmap || bitmap->GetBitCount() != 16 || !GetTextRamps())
        return;
    // One buffer serves all texts and keeps its memory between calls, so two calls must not run at
    // the same time.
    static std::vector<BYTE> pixels;
    BITMAPINFO256 table {};
    table.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    table.bmiHeader.biPlanes = 1;
    table.bmiHeader.biBitCount = 8;
    for (const TextRun* r = runs; r->glyph != kNoGlyph; ++r) {
        const int dx = x + r->x, dy = y + r->y;
        if (r->style & kTextPictureRun) {
            CMemDIB picture;
            RenderPictureRun(&picture, r->glyph, m_font);
            DrawPictureBitmap(bitmap, clip, dx, dy, picture);
            continue;
        }
        const GlyphEntry* entry = GetGlyphEntry(r->glyph);
        FontData f;
        // The font comes from the cache entry, not from m_font, since the cell was rendered with
        // that font's size and store.
        if (!entry || entry->code == 0xFFFF || !GetFont(entry->font, &f))
            continue;
        const int g = f.glyphSize;
        const BYTE* store = f.store;
        const int storeWidth = GetTextGlyphStoreWidth();
        // The glyph's cell, one byte per pixel.
        pixels.resize(static_cast<size_t>(g) * g);
        const size_t rowBytes = static_cast<size_t>(storeWidth) / 2;
        // The same cell arithmetic as in RenderGlyph, in pixels instead of bytes.
        const int cellX = (r->glyph % kGlyphStoreColumns) * g, cellY = (r->glyph / kGlyphStoreColumns) * g;
        for (int row = 0; row < g; ++row) {
            const BYTE* in = store + static_cast<size_t>(cellY + row) * rowBytes;
            BYTE* out = &pixels[static_cast<size_t>(row) * g];
            for (int column = 0; column < g; ++column) {
                const BYTE b = in[(cellX + column) / 2];
                // The values 0 to 15 become indexes into the ramp copied by CopyRamp.
                out[column] = ((cellX + column) & 1) ? (b & 0x0F) : (b >> 4);
            }
        }
        // The underline goes into the pixels before any pass is drawn, so a shadow or outline
        // includes it.
        if (r->style & kTextUnderline)
            std::memset(&pixels[static_cast<size_t>(g - 1) * g], kUnderlineIntensity, g);
        const int effect = (r->style & kTextEffectColourMask) >> kTextEffectColourShift;
        // The shadow wins when both effect bits are set. It is drawn one pixel right and down,
        // ahead of the glyph that partly covers it.
        if (r->style & kTextShadow) {
            CopyRamp(table, effect, 1);
            DrawGlyphBitmap(bitmap, clip, dx + 1, dy + 1, g, pixels.data(), table);
        } else if (r->style & kTextOutline) {
            // The outline is eight copies of the glyph, one towards each neighbouring pixel, each
            // at a quarter of the ramp's opacity.
            CopyRamp(table, effect, 4);
            static constexpr POINT kAround[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
            for (const POINT& o : kAround)
                DrawGlyphBitmap(bitmap, clip, dx + o.x, dy + o.y, g, pixels.data(), table);
        }
        // The glyph itself comes last so that it lies on top of its effect.
        CopyRamp(table, r->style & kTextColourMask, 1);
        DrawGlyphBitmap(bitmap, clip, dx, dy, g, pixels.data(), table);
    }
}
