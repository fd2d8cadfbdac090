// Texts on plates, the parameter table and the tool-tip box, drawn with the
// test fonts into the back buffer.
#include "tests/ui/KitDrawFixture.h"

#include "ui/dialog/ParamTable.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/ToolTips.h"

namespace {

// Builds plate texts, the parameter table and the tip box from synthetic pictures, draws them into
// the back buffer and reads single pixels back. AddColumns gives each column of a picture its own
// colour, so one pixel tells which part was drawn there and from which column it was cut. The
// bases in a test are spaced so that the colour ranges of different parts do not overlap, except
// where the table tests give the separator parts one base on purpose. Pictures are registered
// before the plate that needs them is created, and text is found with FirstColumn, which gives -1
// when a row lacks the colour.
class PlateTextTest : public KitDrawFixture {
protected:
    static WORD Colour(BYTE index) { return CSyntheticPictures::Colour(index); }
    // A part whose pixel tells its column: base + x.
    void AddColumns(PictureId id, int width, int height, BYTE base)
    {
        // A failed assertion here leaves only this helper, and the calling test runs on. The sum
        // is cut to a byte, so base + width must not pass 256 or the columns lose their distinct
        // colours.
        ASSERT_TRUE(m_pictures.Add(id, width, height, [base](int x, int) { return static_cast<BYTE>(base + x); }));
    }
    // Compares with the ground colour only, so a part drawn in that same colour would also count
    // as untouched.
    bool Untouched(int x, int y) const { return Pixel(x, y) == m_ground; }
};

} // namespace

TEST_F(PlateTextTest, CaptionPlateHasItsEndsWholeAndTheMiddleTiledBetween)
{
    // The first three ids serve style 0 and the next three style 1, each as left end, middle and
    // right end.
    AddColumns(256, 10, 24, 10);
    AddColumns(257, 6, 24, 40);
    AddColumns(258, 10, 24, 60);
    AddColumns(239, 10, 24, 100);
    AddColumns(240, 6, 24, 120);
    AddColumns(241, 10, 24, 140);
    CVornCaptionPlateText caption;
    // The -1 gives no colour of its own, which is why the text is later found in colour 7. Two
    // bytes make a box of 32 pixels and the text is 16 wide, so the margin is (32 - 16) / 2 = 8.
    caption.Create("ab", 100, 24, -1, 0);
    EXPECT_EQ(caption.GetWidth(), 100);
    EXPECT_EQ(caption.GetHeight(), 24);
    EXPECT_EQ(caption.m_marginX, 8) << "centred in a box of 16 pixels a byte";
    EXPECT_EQ(caption.m_marginY, 0);
    ASSERT_NE(caption.GetPlateSprite(), nullptr);
    EXPECT_EQ(caption.GetPlateSprite()->m_blendMode, 64u);
    caption.Draw(100, 200, kAll);
    // Row 222 is 22 down the plate, below the letters, so the plate's own pixels are read.
    EXPECT_EQ(Pixel(100, 222), Colour(10));
    EXPECT_EQ(Pixel(109, 222), Colour(19));
    EXPECT_EQ(Pixel(110, 222), Colour(40));
    // The middle starts at x 110, so x 189 is 79 columns into the tiling. 79 % 6 = 1 gives
    // Colour(41), and the right end cuts this last copy short after two columns.
    EXPECT_EQ(Pixel(189, 222), Colour(40 + (79 % 6)));
    EXPECT_EQ(Pixel(190, 222), Colour(60)) << "the right end at W - its width";
    EXPECT_EQ(Pixel(199, 222), Colour(69));
    // The margin of 8 is followed by one dark column, as a letter of the test font lights its
    // columns from 1 on.
    EXPECT_EQ(FirstColumn(200 + 5, 100, 200, TestFontColours::kYellow), 100 + 8 + 1) << "the text in colour 7";

    // The sprite's identity is compared, not its look, because a rebuilt plate of the same style
    // would have the same pixels.
    const CSprite* plate = caption.GetPlateSprite();
    caption.SetStyle(0);
    EXPECT_EQ(caption.GetPlateSprite(), plate) << "the same style is not rebuilt";
    caption.SetStyle(1);
    caption.Draw(100, 300, kAll);
    EXPECT_EQ(Pixel(100, 322), Colour(100));
    // The new width must rebuild the plate in the style set last: the right end moves to 300 + 50
    // - 10 = 340 and comes from style 1.
    caption.SetWidth(50);
    caption.Draw(300, 300, kAll);
    EXPECT_EQ(Pixel(340, 322), Colour(140));
    caption.SetStyle(2);
    EXPECT_EQ(caption.GetPlateSprite(), nullptr) << "no such style";
}

// Both plates drop the outer 8 columns of their 16-pixel ends, so each end covers 8 pixels and the
// middle fills W - 16.
TEST_F(PlateTextTest, HeaderAndParameterPlatesCutTheirInsetOffTheOuterSides)
{
    AddColumns(273, 16, 24, 10);
    AddColumns(274, 4, 24, 40);
    AddColumns(275, 16, 24, 60);
    CVornHeaderPlateText header;
    header.CreateHeader("ab", 60, 24);
    EXPECT_EQ(header.m_inset, 8);
    header.Draw(0, 100, kAll);
    // Row 100 is the plate's top row, which the letters do not reach.
    EXPECT_EQ(Pixel(0, 100), Colour(10 + 8)) << "the left end from its column 8";
    EXPECT_EQ(Pixel(7, 100), Colour(10 + 15));
    EXPECT_EQ(Pixel(8, 100), Colour(40)) << "the middle from the left end's end";
    // The middle begins at x 8, so x 51 is its column 43, and 43 % 4 = 3 gives Colour(43).
    EXPECT_EQ(Pixel(51, 100), Colour(40 + 43 % 4));
    EXPECT_EQ(Pixel(52, 100), Colour(60)) << "the right end's first 8 columns at W - 8";
    EXPECT_EQ(Pixel(59, 100), Colour(67));
    EXPECT_TRUE(Untouched(60, 100));

    AddColumns(276, 16, 24, 100);
    AddColumns(277, 4, 24, 130);
    AddColumns(278, 16, 24, 150);
    CVornParamPlateText param;
    param.CreateParamPlate("x", 40, 24);
    param.Draw(0, 200, kAll);
    EXPECT_EQ(Pixel(0, 200), Colour(108));
    // The right end starts at 40 - 8 = 32, so x 39 shows its column 7.
    EXPECT_EQ(Pixel(39, 200), Colour(157));
    param.SetParamText("yz");
    EXPECT_EQ(param.GetWidth(), 40) << "another text keeps the plate's size";
    // The margin follows the new text: two letters of 8 pixels leave (40 - 16) / 2 = 12 on each
    // side.
    EXPECT_EQ(param.m_marginX, (40 - 16) / 2);
}

TEST_F(PlateTextTest, PartsPlateWaitsForAllThreePartsAndASinglePictureIsBoundDirectly)
{
    AddColumns(500, 8, 16, 10);
    AddColumns(501, 8, 16, 20);
    AddColumns(502, 8, 16, 30);
    CVornPartsPlateText text;
    // Without pictures the object is still a usable text, so plate and text must not depend on
    // each other when drawn.
    text.Create("ab", 40, 16, 1, kNoPicture, kNoPicture, kNoPicture);
    EXPECT_EQ(text.GetPlateSprite(), nullptr) << "text alone";
    text.Draw(0, 0, kAll);
    EXPECT_NE(FirstColumn(5, 0, 40, TestFontColours::kYellow), -1) << "the text still draws";
    // Two of three parts are not enough. No half-built plate may appear, and the next call
    // completes the set.
    text.SetParts(500, kNoPicture, 502);
    EXPECT_EQ(text.GetPlateSprite(), nullptr);
    text.SetParts(500, 501, 502);
    ASSERT_NE(text.GetPlateSprite(), nullptr);
    EXPECT_EQ(text.GetPlateSprite()->m_blendMode, 0u);
    // The blend is changed on the sprite that already exists, after it was built with mode 0.
    text.SetPlateBlend(0x8002);
    EXPECT_EQ(text.GetPlateSprite()->m_blendMode, 0x8002u);

    // The same object is used again, so the three part ids from before must be forgotten.
    // Otherwise a later rebuild could bring the old plate back.
    text.CreateSingle("ab", 40, 16, 1, 501);
    ASSERT_NE(text.GetPlateSprite(), nullptr);
    EXPECT_EQ(text.GetPlateSprite()->m_pictureId, 501u);
    EXPECT_EQ(text.m_left, kNoPicture);
    // Creating it again without a picture has to drop the sprite of the call before.
    text.CreateSingle("ab", 40, 16, 1, kNoPicture);
    EXPECT_EQ(text.GetPlateSprite(), nullptr);
}

TEST_F(PlateTextTest, ValuePlateDrawsItsLineAlongTheTopAndTheBottom)
{
    // The picture is 6 rows high and the line only 4, so the checks can tell that the two lower
    // rows are cut off.
    AddColumns(189, 10, 6, 10);
    CVornBasePlateText plain;
    plain.Create("", 100, 32, 7, kAlignTextCentre, CVornBasePlateText::kPlainLine);
    ASSERT_NE(plain.GetLine(), nullptr);
    EXPECT_EQ(plain.GetLine()->GetHeight(), 4);
    plain.Draw(0, 100, kAll);
    EXPECT_EQ(Pixel(0, 100), Colour(10));
    EXPECT_EQ(Pixel(87, 103), Colour(17)) << "eight middle copies up to x 89";
    // The last copy lies over the eighth middle copy, which covers x 80 to 89 and would show
    // Colour(18) here. It ends at x 97, so two columns stay free at the right.
    EXPECT_EQ(Pixel(88, 100), Colour(10)) << "the last copy at W - 10 - 2";
    EXPECT_EQ(Pixel(97, 100), Colour(19));
    EXPECT_TRUE(Untouched(98, 100));
    EXPECT_TRUE(Untouched(0, 104)) << "four rows of each part";
    // The lower line starts at the plate's height less its own, 32 - 4 = 28. The row above it,
    // 127, must still be ground.
    EXPECT_EQ(Pixel(0, 100 + 28), Colour(10));
    EXPECT_TRUE(Untouched(0, 127));

    AddColumns(186, 10, 4, 30);
    AddColumns(187, 10, 4, 50);
    AddColumns(188, 6, 4, 70);
    CVornBasePlateText ended;
    ended.Create("", 60, 20, 7, kAlignTextCentre, CVornBasePlateText::kEndedLine);
    ended.Draw(0, 200, kAll);
    EXPECT_EQ(Pixel(0, 200), Colour(30));
    // The four middles cover x 10 to 49, and the right end covers 52 to 57.
    EXPECT_EQ(Pixel(10, 200), Colour(50)) << "(60 - 20) / 10 = 4 middles from x 10";
    EXPECT_EQ(Pixel(49, 200), Colour(59));
    EXPECT_EQ(Pixel(52, 200), Colour(70)) << "the right end at W - 6 - 2";
    EXPECT_TRUE(Untouched(58, 200));

    CVornBasePlateText none;
    none.Create("", 60, 20, 7, kAlignTextCentre, CVornBasePlateText::kNoLine);
    EXPECT_EQ(none.GetLine(), nullptr);
}

TEST_F(PlateTextTest, ValuePlateDrawsItsTextInTheColourGivenToIt)
{
    CVornBasePlateText plate;
    plate.Create("12", 60, 20, -1, kAlignTextCentre, CVornBasePlateText::kPlainLine);
    plate.Draw(0, 100, kAll);
    EXPECT_NE(FirstColumn(100 + 10, 0, 60, TestFontColours::kYellow), -1) << "colour 7 unless given another";
    // As a dialog marks a value: a new colour, then new text, drawn twice.
    plate.SetTextColor(2);
    // The colour was set before the text, so changing the text must keep it. Drawing twice shows
    // that the first draw does not use it up.
    plate.ChangeText("34", kAlignTextCentre);
    plate.Draw(0, 200, kAll);
    plate.Draw(0, 200, kAll);
    EXPECT_NE(FirstColumn(200 + 10, 0, 60, TestFontColours::kRed), -1);
    // A search for the default colour over the same row makes sure that no part of the text kept
    // it.
    EXPECT_EQ(FirstColumn(200 + 10, 0, 60, TestFontColours::kYellow), -1);
}

TEST_F(PlateTextTest, InsetTextKeepsItsBoxAndStands14PixelsIn)
{
    CVornText text;
    // The font 1 and colour 7 found below are not among the values given here, so SetInsetText
    // must set them itself while it leaves the box of 120 x 40 alone.
    text.SetText("abc", 120, 40, 2, 0, kAlignTextLeft);
    text.SetInsetText("a");
    EXPECT_EQ(text.GetWidth(), 120);
    EXPECT_EQ(text.GetHeight(), 40);
    EXPECT_EQ(text.m_marginX, 14);
    EXPECT_EQ(text.m_marginY, 14);
    EXPECT_EQ(text.m_font, 1);
    text.Draw(0, 0, kAll);
    EXPECT_EQ(FirstColumn(14 + 5, 0, 120, TestFontColours::kYellow), 14 + 1) << "colour 7";
}

// Parameter table --------------------------------------------------------------------

TEST_F(PlateTextTest, OneColumnSpansTheTableAndHasNoSeparator)
{
    // The three separator parts share base 10. The separator shows its parts from column 3 on, so
    // it would be Colour(13) at whatever height it is read.
    AddColumns(279, 8, 16, 10);
    AddColumns(280, 8, 4, 10);
    AddColumns(281, 8, 16, 10);
    CVornParamTable table;
    table.SetSize(200, 100);
    // The row count comes first, then the column count: two rows in one column.
    table.SetLayout(2, 1);
    EXPECT_EQ(table.ColumnWidth(0), 200);
    table.SetHeader(0, "ab");
    ASSERT_NE(table.GetHeader(0), nullptr);
    // A header plate is 16 pixels narrower than its column when the text fits.
    EXPECT_EQ(table.GetHeader(0)->GetWidth(), 200 - 16);
    EXPECT_EQ(table.GetHeader(0)->GetHeight(), 24);
    table.Draw(0, 0, kAll);
    for (int x = 0; x < 200; ++x)
        ASSERT_NE(Pixel(x, 50), Colour(13)) << "no separator at " << x;
}

TEST_F(PlateTextTest, AHeaderLongerThanItsColumnWidensItsPlate)
{
    CVornParamTable table;
    table.SetSize(300, 100);
    table.SetLayout(1, 3);
    // A boundary is the right edge of its column, measured from the table's left. Column 1 is
    // therefore 140 - 100 = 40 wide and the last column 300 - 140 = 160.
    table.SetColumnBoundary(0, 100);
    table.SetColumnBoundary(1, 140);
    EXPECT_EQ(table.ColumnWidth(0), 100);
    EXPECT_EQ(table.ColumnWidth(1), 40);
    EXPECT_EQ(table.ColumnWidth(2), 160) << "the last column reaches the table's width";
    table.SetHeader(1, "abcdefgh");
    // The text needs 64 + 16 = 80, more than the 40 - 16 = 24 that the column offers, so the text
    // decides. For "ab" it is the other way round: 32 against 84.
    EXPECT_EQ(table.GetHeader(1)->GetWidth(), 8 * 8 + 16);
    table.SetHeader(0, "ab");
    EXPECT_EQ(table.GetHeader(0)->GetWidth(), 100 - 16);
    // Three columns are numbered 0 to 2 and the one row is 0, so this call and the next must be
    // ignored.
    table.SetHeader(3, "no such column");
    table.SetCell(0, 1, "no such row");
    EXPECT_EQ(table.GetCell(0, 1), nullptr);
}

TEST_F(PlateTextTest, CellsStandByTheirColumnsAlignmentBelowTheHeaderOrAtTheTop)
{
    AddColumns(279, 8, 16, 10);
    AddColumns(280, 8, 4, 10);
    AddColumns(281, 8, 16, 10);
    CVornParamTable table;
    table.SetSize(200, 100);
    table.SetLayout(2, 2);
    table.SetColumnBoundary(0, 100);
    table.SetColumnAlign(0, CVornParamTable::kLeft);
    table.SetColumnAlign(1, CVornParamTable::kRight);
    // Hiding the header moves only this column's cells up: they start 8 down instead of 40.
    table.SetHeaderShown(1, FALSE);
    table.SetCell(0, 0, "a");
    table.SetCell(1, 0, "a");
    table.SetCell(1, 1, "a");
    // A cell is as wide as its text, not its column. The alignment works on this width.
    EXPECT_EQ(table.GetCell(1, 1)->GetWidth(), 8);
    table.Draw(300, 400, kAll);
    // In the default colour; the test font lights columns 1..6 and rows 2..13 of a letter of font 1.
    EXPECT_EQ(FirstColumn(400 + 40 + 5, 300, 400, TestFontColours::kYellow), 300 + 8 + 1) << "left: 8 in";
    // The search starts at x 400, where the second column begins, so a letter of the first column
    // cannot be found by mistake.
    EXPECT_EQ(FirstColumn(400 + 8 + 5, 400, 500, TestFontColours::kYellow), 400 + 100 - 8 - 8 + 1)
        << "right: 8 in from the right, at the top without a header";
    EXPECT_EQ(FirstColumn(400 + 28 + 5, 400, 500, TestFontColours::kYellow), 400 + 84 + 1) << "a row 20 lower";
    EXPECT_EQ(Pixel(300 + 100, 400 + 8), Colour(13)) << "the separator at the boundary, 8 down";

    table.SetColumnAlign(0, CVornParamTable::kCentred);
    // 7 is none of the named alignments. Such a value puts the cell at the column's edge, without
    // the 8 pixels that kLeft keeps.
    table.SetColumnAlign(1, 7);
    table.SetHeaderShown(1, TRUE);
    // Row 0 is not filled again, so a cell found there later would be one that survived the
    // clearing.
    table.ClearCells();
    table.SetCell(0, 1, "a");
    table.SetCell(1, 1, "a");
    // New buffers remove the first drawing. Its letters at 40 down would otherwise be found by the
    // last search.
    FreeScreenBuffers();
    ASSERT_TRUE(CreateScreenBuffers());
    table.Draw(300, 400, kAll);
    // Row 1 stands at 40 + 20 = 60 below the header, and centring gives (100 - 8) / 2 = 46.
    EXPECT_EQ(FirstColumn(400 + 60 + 5, 300, 400, TestFontColours::kYellow), 300 + 46 + 1) << "centred";
    EXPECT_EQ(FirstColumn(400 + 60 + 5, 400, 500, TestFontColours::kYellow), 400 + 1) << "other: at the left edge";
    EXPECT_EQ(FirstColumn(400 + 40 + 5, 300, 500, TestFontColours::kYellow), -1) << "cleared";
}

// Tool tips ---------------------------------------------------------------------------

TEST_F(PlateTextTest, AnEmptyTipIsNoBoxAndATextGetsABorderedBox)
{
    CVornToolTips tip;
    // An empty text must give a size of 0, not a box made of its border alone.
    tip.SetText("");
    EXPECT_EQ(tip.GetWidth(), 0);
    EXPECT_EQ(tip.GetHeight(), 0);
    tip.Draw(10, 10, kAll);
    EXPECT_TRUE(Untouched(10, 10));

    tip.SetText("ab");
    // Two letters of 8 pixels plus one pixel of border on each side make 18, so the box drawn at
    // 10 ends at 27.
    EXPECT_EQ(tip.GetWidth(), 16 + 2);
    EXPECT_EQ(tip.GetHeight(), 16 + 2);
    tip.Draw(10, 10, kAll);
    EXPECT_EQ(Pixel(10, 10), 0) << "black border";
    EXPECT_EQ(Pixel(27, 27), 0);
    EXPECT_EQ(Pixel(11, 11), Rgb555(0xF5, 0xE1, 0x80));
    // The text starts inside the border at (11, 11). A letter's first lit pixel is column 1, row
    // 2, which gives (12, 13).
    EXPECT_EQ(Pixel(12, 13), TestFontColours::kGrey) << "the text in colour 0";
    EXPECT_TRUE(Untouched(28, 10));
    // A null text counts as empty and must also drop the box of the text before.
    tip.SetText(nullptr);
    EXPECT_EQ(tip.GetWidth(), 0);
}
