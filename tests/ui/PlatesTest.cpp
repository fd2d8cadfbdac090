// Plates built once from picture parts (the nine-part base plate and the
// table separator) and the bevelled plate control, checked by the pixels
// they leave on a back buffer.
#include "tests/ui/DrawableFixture.h"

#include "ui/dialog/BasePlate.h"
#include "ui/dialog/PlateCtrl.h"

namespace {

// A 16 x 16 part whose four 8 x 8 quarters are base, base + 1 (right),
// base + 2 (below) and base + 3: which quarter shows tells where a part was cut.
BYTE Quarters(BYTE base, int x, int y)
{
    return static_cast<BYTE>(base + (x >= 8 ? 1 : 0) + (y >= 8 ? 2 : 0));
}

class BasePlateTest : public DrawableTest {
protected:
    void AddStyle0Parts()
    {
        for (int i = 0; i < 9; ++i) {
            const BYTE base = static_cast<BYTE>(10 * (i + 1));
            ASSERT_TRUE(m_pictures.Add(242 + i, 16, 16, [base](int x, int y) { return Quarters(base, x, y); }));
        }
    }
    // The quarter q of part p (0..8 in reading order) as the screen shows it.
    static WORD Part(int p, int q) { return Colour(static_cast<BYTE>(10 * (p + 1) + q)); }
};

} // namespace

TEST_F(BasePlateTest, Style0CutsTheOuterMarginOfEveryCornerAndEdge)
{
    AddStyle0Parts();
    CVornBasePlate plate;
    plate.CreateStyled(100, 50, 0);
    ASSERT_NE(plate.GetPlate(), nullptr);
    EXPECT_EQ(plate.GetPlate()->m_blendMode, 64u);
    plate.Draw(10, 20, kAll);

    // Corners are 8 x 8: only the quarter that faces the inside is left.
    EXPECT_EQ(At(10, 20), Part(0, 3)) << "top-left shows its inner quarter from its very first pixel";
    EXPECT_EQ(At(17, 27), Part(0, 3));
    EXPECT_EQ(At(10 + 92, 20), Part(2, 2)) << "top-right keeps its left columns";
    EXPECT_EQ(At(10 + 99, 27), Part(2, 2));
    EXPECT_EQ(At(10, 20 + 42), Part(6, 1)) << "bottom-left keeps its top rows";
    EXPECT_EQ(At(10 + 99, 20 + 49), Part(8, 0)) << "bottom-right keeps its top-left quarter";
    // Edges: the top edge from its row 8 on, the bottom edge its first rows,
    // the left edge from its column 8 on, the right edge its first columns.
    EXPECT_EQ(At(10 + 50, 20), Part(1, 2));
    EXPECT_EQ(At(10 + 50, 20 + 49), Part(7, 0));
    EXPECT_EQ(At(10, 20 + 20), Part(3, 1));
    EXPECT_EQ(At(10 + 99, 20 + 20), Part(5, 0));
    // The centre tiles the inside: (40, 24) of the plate is (8, 8) of a tile.
    EXPECT_EQ(At(10 + 40, 20 + 24), Part(4, 3));
    EXPECT_EQ(At(10 + 39, 20 + 23), Part(4, 0));
    // Nothing outside the plate.
    EXPECT_TRUE(Untouched(9, 20));
    EXPECT_TRUE(Untouched(110, 69));
    EXPECT_TRUE(Untouched(10, 70));
}

TEST_F(BasePlateTest, UnregisteredPartsAreSkippedAndTheRestIsBuilt)
{
    ASSERT_TRUE(m_pictures.AddFilled(246, 16, 16, 77)); // the centre alone
    CVornBasePlate plate;
    plate.CreateStyled(40, 30, 0);
    ASSERT_NE(plate.GetPlate(), nullptr);
    plate.Draw(0, 0, kAll);
    EXPECT_EQ(At(0, 0), Colour(77)) << "no corner: the centre shows";
    EXPECT_EQ(At(39, 29), Colour(77));
}

TEST_F(BasePlateTest, SizesBelowOneBuildNothingAndDrawNothing)
{
    AddStyle0Parts();
    for (SIZE size : {SIZE {0, 50}, SIZE {100, 0}, SIZE {-5, 10}}) {
        CVornBasePlate plate;
        plate.CreateStyled(static_cast<int>(size.cx), static_cast<int>(size.cy), 0);
        EXPECT_EQ(plate.GetPlate(), nullptr);
        plate.Draw(0, 0, kAll);
        EXPECT_TRUE(Untouched(0, 0));
    }
}

TEST_F(BasePlateTest, RebuildingReplacesThePlateAndTheClipLimitsTheDraw)
{
    AddStyle0Parts();
    CVornBasePlate plate;
    plate.CreateFromFirst(32, 32, 242);
    EXPECT_EQ(plate.m_marginX, 0) << "the first-part form has no margins";
    EXPECT_EQ(plate.m_parts[8], 250u);
    plate.Draw(0, 0, kAll);
    EXPECT_EQ(At(0, 0), Part(0, 0)) << "no margin: the corner shows whole";
    plate.CreateStyled(32, 32, 0);
    EXPECT_EQ(plate.m_marginX, 8);
    Clear();
    plate.Draw(0, 0, RECT {0, 0, 4, 4});
    EXPECT_EQ(At(0, 0), Part(0, 3));
    EXPECT_TRUE(Untouched(4, 0));
    plate.Draw(100, 100, RECT {0, 0, 50, 50});
    EXPECT_TRUE(Untouched(100, 100)) << "a plate outside the clip draws nothing";
}

TEST_F(BasePlateTest, SeparatorCutsThreeColumnsOffBothSidesAndEightRowsOffItsEnds)
{
    // Each part's pixel tells its column and whether it lies in the first eight rows.
    auto part
        = [](BYTE base) { return [base](int x, int y) { return static_cast<BYTE>(base + x + (y >= 8 ? 8 : 0)); }; };
    ASSERT_TRUE(m_pictures.Add(279, 8, 16, part(10)));
    ASSERT_TRUE(m_pictures.Add(280, 8, 4, part(40)));
    ASSERT_TRUE(m_pictures.Add(281, 8, 16, part(70)));
    CVornBasePlateSeparator separator;
    separator.Create(40);
    ASSERT_NE(separator.GetLine(), nullptr);
    EXPECT_EQ(separator.GetWidth(), 2);
    separator.Draw(0, 0, kAll);
    EXPECT_EQ(At(0, 0), Colour(10 + 3 + 8)) << "top end from its column 3 and row 8";
    EXPECT_EQ(At(1, 7), Colour(10 + 4 + 8));
    EXPECT_EQ(At(0, 8), Colour(40 + 3)) << "the middle from the top end's end on";
    EXPECT_EQ(At(0, 31), Colour(40 + 3));
    EXPECT_EQ(At(0, 32), Colour(70 + 3)) << "bottom end's first rows at 40 - 8";
    EXPECT_EQ(At(1, 39), Colour(70 + 4));
    EXPECT_TRUE(Untouched(2, 0));

    CVornBasePlateSeparator empty;
    empty.Create(0);
    EXPECT_EQ(empty.GetLine(), nullptr);
    Clear();
    empty.Draw(0, 0, kAll);
    EXPECT_TRUE(Untouched(0, 0));
}

// Plate control -------------------------------------------------------------------

namespace {

WORD Grey(int level)
{
    return Rgb555(static_cast<BYTE>(level), static_cast<BYTE>(level), static_cast<BYTE>(level));
}

struct BevelCase {
    int kind;
    POINT point; // relative to the plate's corner, 20 x 10
    int grey; // -1: the fill
};

class PlateCtrlTest : public DrawableTest, public ::testing::WithParamInterface<BevelCase> { };

} // namespace

TEST(PlateCtrlShades, LightIsCappedAt255AndDarkIsSevenTenths)
{
    EXPECT_EQ(CVornPlateCtrl::LightShade(0x80C8C8C8u), 0x80FFFFFFu);
    EXPECT_EQ(CVornPlateCtrl::DarkShade(0x80C8C8C8u), 0x808C8C8Cu);
    EXPECT_EQ(CVornPlateCtrl::LightShade(0x80000A64u), 0x80000E8Cu);
}

TEST_P(PlateCtrlTest, BevelLinesLieWhereTheKindPutsThem)
{
    const BevelCase c = GetParam();
    CVornPlateCtrl plate;
    plate.Set(20, 10, c.kind, 0x80C8C8C8u, kNoPicture);
    plate.Draw(30, 40, kAll);
    EXPECT_EQ(At(30 + c.point.x, 40 + c.point.y), Grey(c.grey < 0 ? 200 : c.grey));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlateCtrlTest,
    ::testing::Values(BevelCase {0, {0, 0}, 255}, BevelCase {0, {0, 8}, 255}, BevelCase {0, {18, 0}, 255},
        BevelCase {0, {1, 8}, 140}, BevelCase {0, {18, 1}, 140}, BevelCase {0, {0, 9}, 16}, BevelCase {0, {19, 0}, 16},
        BevelCase {0, {5, 5}, -1}, BevelCase {1, {0, 9}, 255}, BevelCase {1, {19, 8}, 255}, BevelCase {1, {0, 0}, 16},
        BevelCase {1, {1, 1}, 140}, BevelCase {1, {5, 1}, 140}, BevelCase {1, {1, 5}, 140}, BevelCase {1, {0, 5}, 16},
        BevelCase {1, {5, 5}, -1}, BevelCase {2, {0, 0}, -1}, BevelCase {2, {19, 9}, -1}, BevelCase {7, {0, 9}, -1}));

TEST_F(DrawableTest, PlateCtrlOfKind3DrawsOnlyItsPictureCentredAndNothingWithout)
{
    CVornPlateCtrl plate;
    plate.Set(20, 10, CVornPlateCtrl::kPicture, 0x80C8C8C8u, kNoPicture);
    plate.Draw(30, 40, kAll);
    for (POINT p : {POINT {30, 40}, POINT {40, 45}, POINT {49, 49}})
        EXPECT_TRUE(Untouched(p.x, p.y)) << "not even the fill";

    ASSERT_TRUE(m_pictures.AddFilled(900, 5, 4, 33));
    plate.Set(20, 10, CVornPlateCtrl::kPicture, 0x80C8C8C8u, 900);
    plate.Draw(30, 40, kAll);
    // (20 - 5) / 2 = 7 and (10 - 4) / 2 = 3.
    EXPECT_EQ(At(37, 43), Colour(33));
    EXPECT_EQ(At(41, 46), Colour(33));
    EXPECT_TRUE(Untouched(36, 43));
    EXPECT_TRUE(Untouched(42, 43));
    EXPECT_TRUE(Untouched(37, 47));
}
