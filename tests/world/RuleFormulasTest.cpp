// The rule formulas beside the unit's: formation sums with their stand-ins,
// rounding, the square cap and the command roll codes.
#include <gtest/gtest.h>

#include "platform/dovaded/Dovaded.h"
#include "tests/support/MapRecordFixtures.h"
#include "world/records/GameProgress.h"
#include "world/records/JinkeiData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

class RuleFormulasTest : public MapRecordTest {
protected:
    // Takes the formation out of the shared table, wipes it and makes it valid again by setting
    // its index. Of its eleven values only the last is not 0, so a sum over other values would
    // show.
    CJinkeiData* Formation(int index, int valueK)
    {
        CJinkeiData* f = GetJinkeiByIndex(index);
        f->Clear();
        f->SetIndex(index);
        const int values[11] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, valueK};
        f->SetValues(values);
        return f;
    }
};

} // namespace

// Formation 27 stands in for a missing first one and formation 20 for a missing second. Their
// values differ in size so that each sum tells which were used: 100 + 11 = 111, and 7 + 1000 =
// 1007.
TEST_F(RuleFormulasTest, SumJinkeiValuesTakesTheStandInsOfInvalidFormations)
{
    CJinkeiData* first = Formation(3, 7);
    CJinkeiData* second = Formation(5, 11);
    Formation(27, 100);
    Formation(20, 1000);
    EXPECT_EQ(SumJinkeiValues(first, second), 18);
    EXPECT_EQ(SumJinkeiValues(nullptr, second), 111);
    EXPECT_EQ(SumJinkeiValues(first, nullptr), 1007);
    EXPECT_EQ(SumJinkeiValues(nullptr, nullptr), 1100);
    GetJinkeiByIndex(27)->SetIndex(-1);
    GetJinkeiByIndex(20)->SetIndex(-1);
    EXPECT_EQ(SumJinkeiValues(nullptr, nullptr), 0) << "no stand-in counts 0";
}

TEST(RuleFormulas, RoundingAndTheSquareCap)
{
    // Exact tens stay as they are and the result is at least 10, so 0 and -30 both give 10.
    const int rounded[][2] = {{0, 10}, {-30, 10}, {11, 20}, {20, 20}, {21, 30}};
    for (const auto& r : rounded)
        EXPECT_EQ(RoundUpToTen(r[0]), r[1]) << r[0];
    // muldiv(8, 5, 2) = 20: at most 400.
    EXPECT_EQ(CapBySquare(1000, 8), 400);
    EXPECT_EQ(CapBySquare(399, 8), 399);
}

TEST_F(RuleFormulasTest, CommandRollCodes)
{
    struct Case {
        bool useDate;
        int a;
        int b;
        int c;
        std::uint32_t code;
    };
    GetGameProgress().SetDayCount(0);
    // The first number counts as at least 1 and the others as at least 0, so 0, -5, 3 gives 1 + 0
    // + 3 = 4. A sum of 32767 comes out as 0. On day 0 the date leaves the code alone.
    const Case plain[] = {{false, 0, -5, 3, 4}, {false, 5, 6, 7, 18}, {false, -1, -1, -1, 1}, {false, 32766, 1, 0, 0},
        {true, 2, 0, 0, 2}};
    for (const Case& c : plain)
        EXPECT_EQ(CommandRollCodeFromNumbers(c.useDate, c.a, c.b, c.c), c.code) << c.a << " " << c.b << " " << c.c;
    GetGameProgress().SetDayCount(40);
    // The day count multiplies the sum: (2 + 3) * 40 = 200. Without the date the same numbers give
    // 5.
    EXPECT_EQ(CommandRollCodeFromNumbers(true, 2, 3, 0), 200u);
    EXPECT_EQ(CommandRollCodeFromNumbers(false, 2, 3, 0), 5u);

    // Records: the actor's index always, the others only when valid.
    CJinkeiData* actor = Formation(6, 0);
    CJinkeiData* target = Formation(9, 0);
    CJinkeiData* gone = Formation(4, 0);
    gone->SetIndex(-1);
    EXPECT_EQ(CommandRollCode(false, actor, target, gone), 6u + 9u);
    // A null actor counts as 1, just like a number below 1 above.
    EXPECT_EQ(CommandRollCode(false, nullptr, nullptr, target), 1u + 9u);
}

TEST_F(RuleFormulasTest, ALateRollCodePassesTheSignedRangeAndStillSeedsOneRoll)
{
    // 100000 days x 32766: beyond INT32_MAX, a plain 32-bit word.
    GetGameProgress().SetDayCount(100000);
    const std::uint32_t code = CommandRollCodeFromNumbers(true, 32766, 0, 0);
    EXPECT_EQ(code, 3276600000u);
    const int first = GameRnd(100, 0, code);
    // Draws once in between, so an equal second roll must come from the code and not from where
    // the generator happened to stand.
    rnd(1000);
    EXPECT_EQ(GameRnd(100, 0, code), first) << "the same seed, the same roll";
    // A roll succeeds when it lies below the percentage, so first + 1 just succeeds and first just
    // fails.
    EXPECT_EQ(RollPercent(first + 1, 0, code), true);
    EXPECT_EQ(RollPercent(first, 0, code), false);
}

// Sets the same seed before each call, so both helpers start from the state that the direct draw
// had.
TEST(RuleFormulas, RollsDrawFromTheGameGenerator)
{
    game_srand(1234);
    const int expected = rnd(100, 0, 77);
    game_srand(1234);
    EXPECT_EQ(GameRnd(100, 0, 77), expected);
    game_srand(1234);
    EXPECT_EQ(RollPercent(expected + 1, 0, 77), true);
    game_srand(1234);
    EXPECT_EQ(RollPercent(expected, 0, 77), false);
}
