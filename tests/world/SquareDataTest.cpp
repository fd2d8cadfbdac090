/*
 * Checks that squares, terrains and areas are read correctly from their fixed-size scenario bytes.
 * Bytes pass through a ByteCursor into a record, whose getters are then compared with them. The
 * caller gives the record's index, and the number stored in the form is not used. Tests on
 * positions first set up a ScopedWorldMap, because x and y follow from the index and the map
 * width. Names come from a text service, which is removed again before it goes out of scope.
 */
#include "world/records/SquareData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/WorldFixtures.h"
#include "world/records/AreaData.h"
#include "world/records/ByteCursor.h"
#include "world/records/ChikeiData.h"
#include "world/records/MapGeometry.h"

namespace {

CSquareData ReadSquare(const std::vector<BYTE>& form, int index)
{
    CSquareData square;
    ByteCursor cursor(form.data(), form.size());
    square.LoadFromScenario(&cursor, index);
    return square;
}

// Terrain names are message 704 + index, area names 136 and 137 + 2 * index, so area 2 uses 140
// and 141.
class FakeTexts : public IRecordTextService {
public:
    CString GetMessageText(DWORD number) override
    {
        switch (number) {
        case 704 + 3:
            return CString("草原");
        case 704 + 4:
            return CString("abcdefghij");
        case 704 + 5:
            return CString("abc森林高"); // 3 single bytes, then three characters
        case 136 + 2 * 2:
            return CString("中原");
        case 137 + 2 * 2:
            return CString("中原地方");
        default:
            return CString();
        }
    }
};

} // namespace

TEST(TerrainClass, KindsToClasses)
{
    const int classes[] = {0, 6, 1, 2, 1, 2, 3, 1, 2, 7, 4, 5, 7, 6, 6, 4, 4};
    for (int kind = 0; kind <= 16; ++kind)
        EXPECT_EQ(TerrainKindToClass(kind), classes[kind]) << kind;
    EXPECT_EQ(TerrainKindToClass(-1), kTerrainGrass);
    EXPECT_EQ(TerrainKindToClass(17), kTerrainGrass);
}

TEST(SquareData, FormRoundTripsByteForByte)
{
    // The forms start with 5 to match the index passed below, since the index is what gets
    // written. Byte 12 is never 0xFF here: value C reads 255 as 0, so that byte would come back
    // changed.
    const std::vector<std::vector<BYTE>> forms = {
        {0x05, 0x00, 0xFE, 0x39, 0x31, 0x00, 0x07, 0x90, 0x02, 0x0A, 0x0F, 0x03, 0x04, 0xA5},
        {0x05, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00},
        {0x05, 0x00, 0xFF, 0xFF, 0xF9, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},
    };
    for (const auto& form : forms) {
        CSquareData square = ReadSquare(form, 5);
        std::vector<BYTE> out(CSquareData::kFormSize + 2, 0xEE);
        ByteCursor cursor(out.data(), CSquareData::kFormSize);
        square.WriteToScenario(&cursor);
        EXPECT_FALSE(cursor.Overrun());
        EXPECT_EQ(cursor.Offset(), 14u);
        EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + 14), form);
        EXPECT_EQ(out[14], 0xEE) << "nothing past the form";
    }
}

TEST(SquareData, ReadingFieldsAndTheirNoneValues)
{
    // Words are stored low byte first, so 0xFE, 0x39 gives 0x39FE. What 255 means differs by
    // field: some keep it, some turn it into -1, and value C into 0.
    CSquareData s
        = ReadSquare({0x99, 0x01, 0xFE, 0x39, 0x31, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x21}, 42);
    EXPECT_EQ(s.GetIndex(), 42) << "the stored record number is ignored";
    EXPECT_EQ(s.GetKind(), kGameDataSquare);
    EXPECT_EQ(s.GetFlags(), 0x39FE);
    EXPECT_EQ(s.GetRegionFacilityId(), 0x31);
    EXPECT_EQ(s.GetValueA(), 255) << "value A keeps 255";
    EXPECT_EQ(s.GetConnectionMask(), 255);
    EXPECT_EQ(s.GetHeight(), -1);
    EXPECT_EQ(s.GetTerrainKind(), -1);
    EXPECT_EQ(s.GetTerrainClass(), kTerrainGrass);
    EXPECT_FALSE(s.IsWater());
    EXPECT_EQ(s.GetSlopeMask(), -1);
    EXPECT_EQ(s.GetValueB(), -1);
    EXPECT_EQ(s.GetValueC(), 0) << "value C 255 becomes 0";
    EXPECT_EQ(s.GetMarkByte(), 0x21);

    CSquareData none = ReadSquare({0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 10, 0, 0, 0, 0}, 1);
    EXPECT_EQ(none.GetRegionFacilityId(), -1);
    EXPECT_TRUE(none.IsWater());

    CSquareData untouched;
    // A null cursor makes the load leave the record alone: index 3 is passed, yet the kind stays
    // 0.
    untouched.LoadFromScenario(nullptr, 3);
    EXPECT_EQ(untouched.GetKind(), 0);

    // A truncated body reads zeros and marks the cursor.
    const BYTE shortForm[5] = {1, 0, 2, 0, 3};
    ByteCursor cursor(shortForm, sizeof(shortForm));
    CSquareData truncated;
    truncated.LoadFromScenario(&cursor, 0);
    EXPECT_TRUE(cursor.Overrun());
}

TEST(SquareData, WallsAndMarks)
{
    CSquareData s;
    s.Clear();
    s.SetIndex(0);
    EXPECT_FALSE(s.HasAnyWall());
    // Wall d sits in flag bit d + 1, so the eight walls are bits 1 to 8, mask 0x1FE.
    s.SetFlags(0x1FE);
    EXPECT_TRUE(s.IsWalledIn());
    s.SetFlags(0x1FC); // direction 0 open
    EXPECT_FALSE(s.IsWalledIn());
    EXPECT_TRUE(s.HasAnyWall());
    EXPECT_FALSE(s.HasWall(0));
    EXPECT_TRUE(s.HasWall(7));
    EXPECT_FALSE(s.HasWall(8));
    EXPECT_FALSE(s.HasWall(-1));
    // The bits are masked and moved down to the mask's lowest bit: 0x1FC & 0x1FE is 0x1FC, and
    // shifted right by 1 that gives 0xFE.
    EXPECT_EQ(s.GetFlagBits(0x1FE), 0xFE);
    s.SetFlags(0x3001);
    EXPECT_TRUE(s.HasMark12());
    EXPECT_TRUE(s.HasMark13());
    EXPECT_FALSE(s.HasAnyWall()) << "bit 0 is not a wall";

    // 0x81 splits into low half 1, which is low mark 0, and high half 8, which is high mark 3.
    // Marks outside 0 to 3 read as not set.
    CSquareData m = ReadSquare({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x81}, 0);
    EXPECT_TRUE(m.HasLowMark(0));
    EXPECT_FALSE(m.HasLowMark(3));
    EXPECT_TRUE(m.HasHighMark(3));
    EXPECT_FALSE(m.HasHighMark(0));
    EXPECT_FALSE(m.HasLowMark(4));
    EXPECT_FALSE(m.HasHighMark(-1));
}

TEST(SquareData, ClearAndValidity)
{
    CSquareData s = ReadSquare({0, 0, 0x10, 0, 7, 0, 9, 9, 9, 9, 9, 9, 9, 9}, 8);
    EXPECT_TRUE(s.IsValid());
    s.Clear();
    EXPECT_EQ(s.GetKind(), kGameDataSquare);
    EXPECT_EQ(s.GetRegionFacilityId(), -1);
    EXPECT_EQ(s.GetTerrainKind(), 0);
    EXPECT_EQ(s.GetFlags(), 0);
    EXPECT_TRUE(s.IsValid()) << "the index stays";
    CSquareData fresh;
    EXPECT_FALSE(fresh.IsValid());
    fresh.Clear();
    EXPECT_FALSE(fresh.IsValid()) << "no index yet";
}

TEST(SquareData, PositionsNeighboursAndDistances)
{
    ScopedWorldMap map(30, 20);
    PrepareAllSquares();
    // With 30 squares to a row the index is 3 * 30 + 4 = 94. A square is 5 map units wide, so its
    // centre is at 4 * 5 + 2 = 22 across.
    CSquareData* s = GetSquareAtXY(4, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetIndex(), 94);
    int x = 0;
    int y = 0;
    s->GetXYValues(x, y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 3);
    POINT centre = s->GetCenterMapPointValue();
    EXPECT_EQ(centre.x, 22);
    EXPECT_EQ(centre.y, 17);
    RECT r;
    s->GetMapRect(r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.bottom, 20);

    EXPECT_EQ(s->GetNeighbour(2, 1), GetSquareAtXY(5, 3));
    EXPECT_EQ(s->GetNeighbour(7, 3), GetSquareAtXY(1, 0));
    EXPECT_EQ(s->GetNeighbour(0, 4), nullptr) << "off the top";
    // Index 29 + 1 would be a real square, (0, 1), so the column has to be checked and not the
    // index alone.
    EXPECT_EQ(GetSquareAtXY(29, 0)->GetNeighbour(2, 1), nullptr) << "no wrap to the next row";
    EXPECT_EQ(s->GetNeighbour(9, 1), nullptr);

    EXPECT_TRUE(s->IsAdjacentTo(GetSquareAtXY(5, 4)));
    EXPECT_FALSE(s->IsAdjacentTo(s));
    EXPECT_FALSE(s->IsAdjacentTo(GetSquareAtXY(6, 3)));
    EXPECT_FALSE(s->IsAdjacentTo(nullptr));

    CSquareData invalid;
    EXPECT_EQ(s->GetDistanceTo(&invalid), -1);
    EXPECT_EQ(s->GetMapDistanceTo(nullptr), -1);
    // 3 across and 4 down make a straight-line distance of 5 squares, or 25 map units.
    EXPECT_EQ(s->GetDistanceTo(GetSquareAtXY(7, 7)), 5);
    EXPECT_EQ(s->GetMapDistanceTo(GetSquareAtXY(7, 7)), 25);
    EXPECT_TRUE(s->IsNotHigherThan(GetSquareAtXY(0, 0)));
    EXPECT_FALSE(s->IsNotHigherThan(&invalid));
}

TEST(SquareData, ParametersAndTexts)
{
    // The width of 200 turns index 1207 into column 7, row 6, because 6 * 200 + 7 = 1207.
    ScopedWorldMap map(200, 200);
    CSquareData s = ReadSquare({0, 0, 0x06, 0x10, 0x31, 0x00, 0x07, 0x90, 0x02, 0x0A, 0x0F, 0x03, 0x04, 0}, 1207);
    EXPECT_EQ(s.GetParam(0), 1207);
    EXPECT_EQ(s.GetParam(1), 10);
    EXPECT_EQ(s.GetParam(2), kTerrainWater);
    EXPECT_EQ(s.GetParam(10), 3);
    EXPECT_EQ(s.GetParam(11), 1);
    EXPECT_EQ(s.GetParam(12), 0x1006);
    EXPECT_EQ(s.GetParam(13), 0);
    struct Text {
        int id;
        const char* text;
    } texts[] = {
        {0, "007,006"},
        {1, "0x0000000a"},
        {2, "水域"},
        {7, "0x00000031"},
        {11, "○"},
        {13, ""},
        {-1, ""},
    };
    for (const Text& t : texts) {
        // The text starts as junk so that an id without a text must empty it, not just leave it
        // alone.
        CString text("junk");
        const int length = s.GetParamText(t.id, text);
        EXPECT_STREQ(text, t.text) << t.id;
        EXPECT_EQ(length, static_cast<int>(std::strlen(t.text)));
    }
    CSquareData open = ReadSquare({0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, 0);
    CString text;
    open.GetParamText(11, text);
    EXPECT_STREQ(text, "×");
    open.GetParamText(7, text);
    EXPECT_STREQ(text, "0xffffffff");
}

TEST(TerrainAndArea, FormsNamesAndClear)
{
    FakeTexts texts;
    SetRecordTextService(&texts);
    const BYTE form[6] = {0x63, 0x00, 0x34, 0x12, 0x78, 0x56};
    struct Case {
        // Terrain names are cut to seven bytes: "abc" and two characters of two bytes each are 3 +
        // 4 = 7, so the third character is dropped whole.
        int index;
        const char* name;
    } names[] = {{3, "草原"}, {4, "abcdefg"}, {5, "abc森林"}, {6, ""}};
    for (const Case& c : names) {
        CChikeiData terrain;
        ByteCursor cursor(form, sizeof(form));
        terrain.LoadFromScenario(&cursor, c.index);
        EXPECT_STREQ(terrain.GetName(), c.name) << c.index;
        EXPECT_EQ(terrain.GetFirstValue(), 0x1234);
        EXPECT_EQ(terrain.GetSecondValue(), 0x5678);
        EXPECT_TRUE(terrain.IsValid());
        terrain.Clear();
        EXPECT_EQ(terrain.GetFirstValue(), 0);
        EXPECT_STREQ(terrain.GetName(), c.name) << "clearing keeps the terrain's name";
    }

    CAreaData area;
    ByteCursor cursor(form, sizeof(form));
    area.LoadFromScenario(&cursor, 2);
    EXPECT_STREQ(area.GetFirstName(), "中原");
    EXPECT_STREQ(area.GetSecondName(), "中原地") << "cut to six bytes";
    EXPECT_EQ(area.GetFirstValue(), 0x1234);
    EXPECT_EQ(area.GetStateTitle(), nullptr);
    BYTE out[6] = {};
    ByteCursor writer(out, sizeof(out));
    area.WriteToScenario(&writer);
    // The index 2 is written and not the 0x63 that was read, so the comparison below starts after
    // the number.
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(0, std::memcmp(out + 2, form + 2, 4));
    // Unlike a terrain, an area loses its name when cleared.
    area.Clear();
    EXPECT_STREQ(area.GetFirstName(), "");
    EXPECT_EQ(area.GetKind(), kGameDataArea);

    CAreaData wrongKind;
    EXPECT_STREQ(wrongKind.GetFirstName(), "") << "no name unless the record is an area";
    CChikeiData emptyTerrain;
    EXPECT_FALSE(emptyTerrain.IsValid());
    SetRecordTextService(nullptr);
}
