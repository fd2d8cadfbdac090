// Text sprites over the generated mini font: layout into runs (escapes,
// picture runs, layout sizes), the shared glyph cache, line helpers, the text
// button's centring, and the pixels a text draws on the headless backend
// (ramp colours, shadow, outline, underline).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PresentFixture.h"
#include "framework/draw/TextBtn.h"
#include "tests/support/MiniFont.h"

namespace {

class TextSprite : public ::testing::Test {
protected:
    // Runs before each test with a fresh font object. The tests that expect exact layout or glyph
    // entry numbers rely on starting with empty pools.
    void SetUp() override { ASSERT_TRUE(m_font.Install()); }

    MiniFont m_font;
};

// Copies the runs up to the kNoGlyph end mark, so the result stays valid when the text is laid out
// again or destroyed. A text without a layout gives an empty list.
std::vector<TextRun> RunsOf(const CTextBase& text)
{
    std::vector<TextRun> out;
    for (const TextRun* r = text.GetRuns(); r && r->glyph != kNoGlyph; ++r)
        out.push_back(*r);
    return out;
}

// The glyph entry is left out, since its number depends on what the cache already holds.
struct WantRun {
    int x;
    int y;
    WORD style;
};

struct LayoutCase {
    const char* name;
    const char* text;
    // Must run before SetText, because the layout writes the colours and effects of the moment
    // into each run's style.
    std::function<void(CTextBase&)> before; // style set before the text
    std::vector<WantRun> runs;
    int width;
    int height;
};

} // namespace

// The expected styles can be read as sums: the low five bits are the text colour, 0x2000 the
// shadow, 0x4000 the outline, and both effects share one colour from bit 8 up. Shadow 5 then
// outline 6 gives 0x4000 + 0x2000 + 0x600 + 7 = 0x6607; switching the outline off leaves 0x2607,
// still with colour 6.
TEST_F(TextSprite, LayoutPlacesRunsAndAppliesEscapes)
{
    const auto none = [](CTextBase&) {};
    // In font 0 a single-byte character advances 12 pixels and a picture run 24; a line is 24
    // high. With spacing 5 the second line starts at 24 + 5 = 29 and the height is 2 * 24 + 5 =
    // 53. The picture case splits its literal because a hex escape would otherwise swallow the A.
    const LayoutCase cases[] = {
        {"two letters side by side", "AB", none, {{0, 0, 7}, {12, 0, 7}}, 24, 24},
        {"a newline starts a second line", "A\nBC", none, {{0, 0, 7}, {0, 24, 7}, {12, 24, 7}}, 24, 48},
        {"line spacing lies between lines", "A\nBC", [](CTextBase& t) { t.m_lineSpacing = 5; },
            {{0, 0, 7}, {0, 29, 7}, {12, 29, 7}}, 24, 53},
        {"ESC[3m: colour 3, shadow and outline off", "A\x1b[3mB", [](CTextBase& t) { t.SetShadowColor(5); },
            {{0, 0, 0x2507}, {12, 0, 0x63}}, 24, 24},
        {"ESC[b: outline off only", "A\x1b[bB",
            [](CTextBase& t) {
                t.SetShadowColor(5);
                t.SetOutlineColor(6);
            },
            {{0, 0, 0x6607}, {12, 0, 0x2607}}, 24, 24},
        {"ESC[12x is invalid: colour 31 after it", "\x1b[12xA", none, {{0, 0, 0x7F}, {12, 0, 0x7F}}, 24, 24},
        {"ESC[5s: shadow in colour 5", "\x1b[5sA", none, {{0, 0, 0x2527}}, 12, 24},
        {"0xFA 0xB5 is picture 5",
            "\xFA\xB5"
            "A",
            none, {{0, 0, kTextPictureRun}, {24, 0, 7}}, 36, 24},
        {"a space advances without a run", "A B", none, {{0, 0, 7}, {24, 0, 7}}, 36, 24},
        {"a lead byte at the end is half a character", "A\xA4", none, {{0, 0, 7}}, 12, 24},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMiniText text;
        // Sets the font and the default colour (-1, which shows as 7 in the styles) without text,
        // so that the case can change the style before the one layout that counts.
        text.Setup(nullptr, -1, 0, 0, 0);
        c.before(text);
        EXPECT_EQ(text.SetText(c.text), 1);
        const std::vector<TextRun> runs = RunsOf(text);
        // Fatal, because the loop below indexes the expected runs by the actual number.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].x, c.runs[i].x) << i;
            EXPECT_EQ(runs[i].y, c.runs[i].y) << i;
            EXPECT_EQ(runs[i].style, c.runs[i].style) << i;
        }
        EXPECT_EQ(text.GetWidth(), c.width);
        EXPECT_EQ(text.GetHeight(), c.height);
    }
}

// The second byte less 0xB0 is the picture number: 0xB0 gives 0 and 0xFC gives 76. It is stored in
// the run's glyph field, so that field is no cache entry when the style is kTextPictureRun.
TEST_F(TextSprite, PictureRunCarriesThePictureNumber)
{
    CMiniText text;
    text.Setup("\xFA\xB0\xFA\xFC", -1, 0, 0, 0);
    const std::vector<TextRun> runs = RunsOf(text);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].glyph, 0);
    EXPECT_EQ(runs[1].glyph, 76);
    EXPECT_EQ(runs[1].style, kTextPictureRun);
}

TEST_F(TextSprite, LineSpacingMovesLaterLinesEvenAfterAnEmptyLine)
{
    CMiniText text;
    // The two middle arguments are the margins, 2 across and 3 down. Four lines give 4 * 24 + 2 *
    // 3 = 102.
    text.Setup("A\nB\n\nC", -1, 2, 3, 0);
    EXPECT_EQ(text.GetHeight(), 4 * 24 + 6);
    // Acts on the finished layout without a new SetText. Three gaps add 15 to the height, and C on
    // the fourth line moves to 3 + 3 * 29 = 90, though the empty line before it has no run to
    // move.
    text.SetLineSpacing(5);
    EXPECT_EQ(text.GetHeight(), 4 * 24 + 3 * 5 + 6);
    const std::vector<TextRun> runs = RunsOf(text);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].y, 3);
    EXPECT_EQ(runs[1].y, 3 + 29);
    EXPECT_EQ(runs[2].y, 3 + 3 * 29) << "the empty line counts";
    text.SetLineSpacing(0);
    EXPECT_EQ(RunsOf(text)[2].y, 3 + 3 * 24);
    EXPECT_EQ(text.GetHeight(), 4 * 24 + 6);
}

TEST_F(TextSprite, MarginsMoveTheRunsAndGrowTheSprite)
{
    CMiniText text;
    text.Setup("AB", -1, 0, 0, 0);
    // The margin counts on both sides for the size, 24 + 2 * 4 = 32, but once for a run: B moves
    // from 12 to 16.
    text.SetMargins(4, 2);
    EXPECT_EQ(text.GetWidth(), 32);
    EXPECT_EQ(text.GetHeight(), 28);
    EXPECT_EQ(RunsOf(text)[1].x, 16);
    EXPECT_EQ(RunsOf(text)[1].y, 2);
}

// The end mark takes a slot as well. Fifteen letters just fill a layout of 16, sixteen need 17
// slots and go to the 128 class, and 1023 fill the largest, so 1024 letters cannot be laid out.
TEST_F(TextSprite, LayoutSizeFollowsTheTextLength)
{
    CMiniText fifteen, sixteen, longest, tooLong;
    fifteen.Setup(std::string(15, 'A').c_str(), -1, 0, 0, 0);
    sixteen.Setup(std::string(16, 'A').c_str(), -1, 0, 0, 0);
    longest.Setup(std::string(1023, 'A').c_str(), -1, 0, 0, 0);
    EXPECT_LT(fifteen.m_nLayout, 512);
    EXPECT_EQ(GetLayoutCapacity(fifteen.m_nLayout), 16);
    EXPECT_GE(sixteen.m_nLayout, 512);
    EXPECT_EQ(GetLayoutCapacity(sixteen.m_nLayout), 128);
    EXPECT_EQ(GetLayoutCapacity(longest.m_nLayout), 1024);
    EXPECT_EQ(RunsOf(longest).size(), 1023u);

    // A good text comes first, so there is a size to keep when the next one fails and its layout
    // is given up.
    tooLong.Setup("AB", -1, 0, 0, 0);
    EXPECT_EQ(tooLong.SetText(std::string(1024, 'A').c_str()), 0);
    EXPECT_EQ(tooLong.m_nLayout, -1) << "nothing to draw";
    EXPECT_EQ(tooLong.GetWidth(), 24) << "the size is kept";
    EXPECT_EQ(tooLong.GetHeight(), 24);
}

// The smallest class has the numbers 0 to 511, handed out lowest first. Once it is full, even a
// one-letter text takes 512, a larger layout; a freed small one is preferred again.
TEST_F(TextSprite, LayoutsOfAClassRunOutIntoTheNextClass)
{
    std::vector<std::unique_ptr<CMiniText>> texts;
    for (int i = 0; i < 512; ++i) {
        texts.push_back(std::make_unique<CMiniText>());
        texts.back()->Setup("A", -1, 0, 0, 0);
    }
    EXPECT_EQ(texts.back()->m_nLayout, 511);
    CMiniText next;
    next.Setup("B", -1, 0, 0, 0);
    EXPECT_EQ(next.m_nLayout, 512);
    texts[7].reset();
    CMiniText again;
    again.Setup("C", -1, 0, 0, 0);
    EXPECT_EQ(again.m_nLayout, 7) << "a layout given back is taken again";
}

TEST_F(TextSprite, LineHelpers)
{
    // Widths are counted in characters, not pixels. TRUE leaves escapes out: the four bytes of
    // ESC[3m count in the 6 but not in the 2.
    EXPECT_EQ(TextMaxLineWidth("AB\nCDE", FALSE), 3);
    EXPECT_EQ(TextLineCount("AB\nCDE"), 2);
    EXPECT_EQ(TextMaxLineWidth("\x1b[3mAB\nC", TRUE), 2);
    EXPECT_EQ(TextMaxLineWidth("\x1b[3mAB\nC", FALSE), 6);
    EXPECT_EQ(TextMaxLineWidth(nullptr, TRUE), 0);
    // No text still counts as one line, although its width is 0.
    EXPECT_EQ(TextLineCount(nullptr), 1);
}

TEST_F(TextSprite, CharactersShareGlyphEntries)
{
    // Declared outside the block so that the entry can be looked up after the last text using it
    // is gone.
    int entry = -1;
    {
        auto a = std::make_unique<CMiniText>();
        auto b = std::make_unique<CMiniText>();
        // The literal has to arrive as the two Big5 bytes A4 A4, as the code check below requires;
        // in another execution character set it would be other characters.
        a->Setup("中", -1, 0, 0, 0);
        b->Setup("中", -1, 0, 0, 0);
        entry = RunsOf(*a)[0].glyph;
        EXPECT_EQ(RunsOf(*b)[0].glyph, entry);
        EXPECT_EQ(GetGlyphEntry(entry)->count, 2);
        EXPECT_EQ(GetGlyphEntry(entry)->code, 0xA4A4);

        CMiniText small;
        small.Setup("中", -1, 0, 0, 1);
        EXPECT_NE(RunsOf(small)[0].glyph, entry) << "another font, another glyph";
        // Destroying a text gives back its counts. The small text is still alive here but holds an
        // entry of its own, so one count is left.
        a.reset();
        EXPECT_EQ(GetGlyphEntry(entry)->count, 1);
    }
    EXPECT_EQ(GetGlyphEntry(entry)->code, 0xFFFF) << "freed with its last text";
    EXPECT_EQ(GetGlyphEntry(entry)->count, 0);
}

TEST_F(TextSprite, HighSingleBytesHaveGlyphsOfTheirOwn)
{
    // 0xFF must not read as the free mark, nor index past the single-byte table.
    CMiniText text;
    // Neither byte pairs with the other, so there are two runs. Widening a signed char directly
    // would turn 0xFF into 0xFFFF, the code of a free entry, instead of 0x00FF.
    text.Setup("\xFF\x80", -1, 0, 0, 0);
    const std::vector<TextRun> runs = RunsOf(text);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(GetGlyphEntry(runs[0].glyph)->code, 0x00FF);
    EXPECT_EQ(GetGlyphEntry(runs[0].glyph)->count, 1);
    EXPECT_EQ(GetGlyphEntry(runs[1].glyph)->code, 0x0080);
}

TEST_F(TextSprite, FullGlyphCacheGivesEntryZeroOver)
{
    CMiniText text;
    // Distinct codes, so no request finds an existing entry and the cache fills in order from 0.
    for (int i = 0; i < kGlyphCacheSize; ++i)
        EXPECT_EQ(text.GetGlyph(static_cast<WORD>(0x4000 + i), 0), i);
    // With no entry free, the new code replaces the one in entry 0. The earlier count of 1 stays
    // and this request adds its own, which makes 2.
    EXPECT_EQ(text.GetGlyph(0x41, 0), 0);
    EXPECT_EQ(GetGlyphEntry(0)->code, 0x41);
    EXPECT_EQ(GetGlyphEntry(0)->count, 2) << "its count is kept";
}

// Each call leaves out one of the three tables that the other two calls supply, so each pointer is
// checked in turn.
TEST_F(TextSprite, EngineRefusesMissingTables)
{
    BYTE store[16] {};
    BYTE ramps[kRampTableBytes] {};
    WORD codes[1] {0xA4A4};
    EXPECT_FALSE(InitTextEngine(nullptr, 768, ramps, 1, codes, nullptr));
    EXPECT_FALSE(InitTextEngine(store, 768, nullptr, 1, codes, nullptr));
    EXPECT_FALSE(InitTextEngine(store, 768, ramps, 1, nullptr, nullptr));
}

TEST_F(TextSprite, TextButtonCentresItsText)
{
    class CButton : public CTextBtn {
    public:
        // Returns a new text without adding a count, and ignores the two int arguments; the mini
        // font's colour and size are used instead.
        CTextBase* CreateTextSprite(LPCSTR text, int, int) override
        {
            auto* t = new CMiniText;
            t->Setup(text, -1, 0, 0, 0);
            return t;
        }
    };
    CButton button;
    // The size to centre in. Four letters are 48 wide and 24 high: (100 - 48) / 2 = 26 and (40 -
    // 24) / 2 = 8.
    button.SetBlank(100, 40, 0);
    button.SetText("ABCD", 0, 0, 0x00123456);
    EXPECT_EQ(button.m_nTextX, 26);
    EXPECT_EQ(button.m_nTextY, 8);
    // The longest visible line is two letters, so (100 - 24) / 2 = 38. Two lines are 48 high, more
    // than the button's 40, and the negative offset is raised to 0.
    button.SetText("\x1b[3mAB\nCD", 0, 0, 0);
    EXPECT_EQ(button.m_nTextX, 38) << "escapes take no room";
    EXPECT_EQ(button.m_nTextY, 0) << "never above the button";
    button.SetText(nullptr, 0, 0, 0);
    EXPECT_EQ(button.m_pTextSprite, nullptr);
}

// Pixels ----------------------------------------------------------------------

namespace {

// Far enough from the screen's edges that probes just outside the glyph still land on the screen.
constexpr int kTextX = 100;
constexpr int kTextY = 100;

class TextPixels : public ScreenFixture {
protected:
    void SetUp() override
    {
        // The override hides the base version, so the screen has to be set up by this explicit
        // call before a view can be made.
        ScreenFixture::SetUp();
        ASSERT_TRUE(m_font.Install());
        m_view = MakeView(RECT {0, 0, 1024, 768});
        ASSERT_NE(m_view, nullptr);
        // A black background over the whole view makes 0 mean that the text drew nothing at that
        // pixel.
        auto* black = new CDIB;
        black->SetBlank(1024, 768, 0);
        black->AddRef();
        m_doc->SetBackground(black, CGameDoc::kMainViewId);
        m_list = m_doc->GetOrCreateObjectList(CGameDoc::kMainViewId);
    }

    // Shows the text (counted for the object) at (kTextX, kTextY).
    void Show(CTextBase* text)
    {
        // Counted before the object gets it, since the object holds the text from here on. The
        // tests therefore create texts with new and never delete them.
        text->AddRef();
        auto* o = new CVisualObject;
        o->SetSprite(text);
        o->m_x = kTextX;
        o->m_y = kTextY;
        m_list->Add(o);
        // The object must be in the list and the view marked for redrawing before UnlockUpdate,
        // because the tests read the shown frame straight afterwards.
        m_view->InvalidateAll();
        m_view->UnlockUpdate();
    }
    // A pixel of the shown frame, relative to the text's corner.
    WORD At(int x, int y) const { return Shown(kTextX + x, kTextY + y); }

    MiniFont m_font;
    CVOWindow* m_view = nullptr;
    CVisualObjectList* m_list = nullptr;
};

} // namespace

TEST_F(TextPixels, RampColourDrawsTheGlyphInItsPlace)
{
    auto* text = new CMiniText;
    text->Setup("A", 3, 0, 0, 0);
    Show(text);
    EXPECT_EQ(At(MiniFont::kLetterLeft, MiniFont::kTop), MiniFont::kRed) << "pure red in the ramp is 5:5:5 red";
    // Row 21 is the last row of the letter in the 24-pixel font.
    EXPECT_EQ(At(MiniFont::kLetterRight, 21), MiniFont::kRed);
    EXPECT_EQ(At(MiniFont::kLetterLeft - 1, MiniFont::kTop), 0) << "the left pixel of a pair stays the left";
    EXPECT_EQ(At(MiniFont::kLetterRight + 1, MiniFont::kTop), 0);
    EXPECT_EQ(At(MiniFont::kLetterLeft, MiniFont::kTop - 1), 0);
    EXPECT_FALSE(text->HitTest(5, 5)) << "a text sprite is never hit";
}

TEST_F(TextPixels, ShadowFallsOnePixelDownAndRight)
{
    auto* text = new CMiniText;
    text->Setup(nullptr, 3, 0, 0, 0);
    // Set between an empty Setup and SetText, as the style goes into the runs when the text is
    // laid out.
    text->SetShadowColor(5);
    text->SetText("A");
    Show(text);
    EXPECT_EQ(At(MiniFont::kLetterRight + 1, MiniFont::kTop + 1), MiniFont::kBlue);
    // Row 22 is one below the letter's last row, so only the shadow can reach it; it starts one
    // pixel right of the letter's left edge, which leaves the next pixel checked black.
    EXPECT_EQ(At(MiniFont::kLetterLeft + 1, 22), MiniFont::kBlue);
    EXPECT_EQ(At(MiniFont::kLetterLeft, 22), 0);
    EXPECT_EQ(At(MiniFont::kLetterLeft, MiniFont::kTop), MiniFont::kRed) << "the glyph lies over its shadow";
    EXPECT_EQ(At(MiniFont::kLetterLeft - 1, MiniFont::kTop), 0);
}

TEST_F(TextPixels, OutlineSurroundsTheGlyphAtAQuarterOfItsOpacity)
{
    auto* text = new CMiniText;
    text->Setup(nullptr, 3, 0, 0, 0);
    text->SetOutlineColor(6);
    text->SetText("A");
    Show(text);
    // Each corner just outside the glyph is reached by one of the eight offsets only.
    EXPECT_EQ(At(MiniFont::kLetterLeft - 1, MiniFont::kTop - 1), MiniFont::kQuarterWhite);
    EXPECT_EQ(At(MiniFont::kLetterRight + 1, MiniFont::kTop - 1), MiniFont::kQuarterWhite);
    EXPECT_EQ(At(MiniFont::kLetterLeft - 1, 22), MiniFont::kQuarterWhite);
    EXPECT_EQ(At(MiniFont::kLetterRight + 1, 22), MiniFont::kQuarterWhite);
    EXPECT_EQ(At(MiniFont::kLetterLeft - 2, MiniFont::kTop), 0) << "one pixel wide";
    EXPECT_EQ(At(MiniFont::kLetterLeft, MiniFont::kTop), MiniFont::kRed);
}

TEST_F(TextPixels, UnderlineRowIsIntensityFourteen)
{
    auto* text = new CMiniText;
    text->Setup(nullptr, 3, 0, 0, 0);
    text->SetUnderline(TRUE);
    text->SetText("A");
    Show(text);
    EXPECT_EQ(At(0, 23), MiniFont::kGreen) << "entry 14 of ramp 3";
    // The line spans a 24-pixel cell, beyond the 12 pixels that the letter advances, in the last
    // row of the font's height.
    EXPECT_EQ(At(23, 23), MiniFont::kGreen);
    EXPECT_EQ(At(MiniFont::kLetterLeft, 21), MiniFont::kRed);
    EXPECT_EQ(At(0, 22), 0);
}

TEST_F(TextPixels, EscapedColourAndFontsOfOtherSizes)
{
    auto* text = new CMiniText;
    // Font 1 is 16 pixels high and its letters advance 8, so the second letter starts at x = 8.
    // The escape recolours what follows it, and the first letter keeps the default.
    text->Setup("A\x1b[31mA", -1, 0, 0, 1);
    Show(text);
    EXPECT_EQ(text->GetWidth(), 16);
    EXPECT_EQ(text->GetHeight(), 16);
    EXPECT_EQ(At(MiniFont::kLetterLeft, MiniFont::kTop), MiniFont::kYellow) << "the default colour";
    // The letter ends three rows above the cell's bottom here too: 16 - 3 = 13, as 24 - 3 = 21 in
    // the larger font.
    EXPECT_EQ(At(8 + MiniFont::kLetterLeft, 13), MiniFont::kCyan);
    EXPECT_EQ(At(8 + MiniFont::kLetterLeft, 14), 0) << "a 16-pixel glyph";
}

TEST_F(TextPixels, RenderToDrawsIntoAnyBitmapWithinTheClip)
{
    auto text = std::make_unique<CMiniText>();
    text->Setup("中A", 6, 0, 0, 0);
    CMemDIB target;
    ASSERT_TRUE(target.Create(16, 64, 32, nullptr, true));
    // Puts the 16-bit pixel together from its bytes, low byte first.
    const auto pixel = [&](int x, int y) {
        const BYTE* p = target.PixelAddress(x, y);
        return static_cast<WORD>(p[0] | (p[1] << 8));
    };
    // The clip ends at x = 20, inside the 24-pixel first character: column 19 is drawn, 21 is not,
    // and the A starting at 24 is cut off altogether.
    text->RenderTo(0, 0, RECT {0, 0, 20, 32}, &target);
    EXPECT_EQ(pixel(2, 2), MiniFont::kWhite);
    EXPECT_EQ(pixel(19, 2), MiniFont::kWhite);
    EXPECT_EQ(pixel(21, 2), 0) << "clipped";
    EXPECT_EQ(pixel(24 + MiniFont::kLetterLeft, 2), 0);

    text->SetText("\xA4\xA1"); // a code the mini font lacks, and too few codes for the stand-in glyph
    // Drawn at x = 30, where the clipped first call left the bitmap black, so anything found there
    // would come from this call.
    text->RenderTo(30, 0, RECT {0, 0, 64, 32}, &target);
    EXPECT_EQ(pixel(34, 4), 0);
}
