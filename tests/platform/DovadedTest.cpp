/*
 * Exercises the game's random rolls and integer helpers. Two generators are covered, one for the
 * game and one for display, each with a state that can be read, stored and set again. The tests
 * lean on that: they save a state, make calls, and compare the state or replay the sequence to
 * prove what did or did not draw. An installed script can answer the game's draws instead. The
 * arithmetic tests check edges such as zero divisors, saturation and bit fields that are too
 * narrow.
 */
#include "platform/dovaded/Dovaded.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <tuple>
#include <vector>

TEST(Dovaded, RndStaysInRangeAndZeroIsSafe)
{
    game_srand(12345);
    for (int n : {1, 2, 3, 7, 100, 150, 1000000}) {
        for (int i = 0; i < 2000; ++i) {
            const int r = rnd(n, 11, 1);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, n);
        }
    }
    // Reading the state around the calls shows that they return 0 without advancing the generator,
    // so an empty roll cannot shift later ones.
    const int before = game_grand();
    EXPECT_EQ(rnd(0, 11, 1), 0);
    EXPECT_EQ(rnd(-5, 11, 1), 0);
    EXPECT_EQ(game_grand(), before) << "an empty range draws nothing";
}

TEST(Dovaded, RndCoversEveryValue)
{
    game_srand(7);
    std::vector<int> seen(10, 0);
    for (int i = 0; i < 5000; ++i)
        ++seen[rnd(10)];
    // The fixed seed makes the counts repeatable, and 350 lies far below the expected 500, so only
    // a badly skewed spread fails.
    for (int count : seen)
        EXPECT_GT(count, 350) << "each of 10 values should come up about 500 times in 5000";
}

TEST(Dovaded, ASeededRollIsItsSeedsValueAndLeavesTheGeneratorAlone)
{
    game_srand(4242);
    const int state = game_grand();
    const int first = rnd(100, 0, 31337);
    EXPECT_EQ(game_grand(), state) << "a seeded roll does not draw";
    game_srand(9);
    rnd(1000);
    EXPECT_EQ(rnd(100, 0, 31337), first) << "whatever the generator's state";
    // A chance succeeds when the roll is below it. With the same seed the roll is again first, so
    // first + 1 just succeeds and first just fails.
    EXPECT_EQ(kakuritsu(first + 1, 0, 31337), 1);
    EXPECT_EQ(kakuritsu(first, 0, 31337), 0) << "a forecast repeats the roll it forecasts";
    // Seeds that differ by one (consecutive days, neighbouring indexes) cover
    // the range, and the seed's full 32 bits count.
    std::vector<int> seen(10, 0);
    for (int seed = 1; seed <= 5000; ++seed)
        ++seen[static_cast<size_t>(rnd(10, 0, seed))];
    for (int count : seen)
        EXPECT_GT(count, 350);
    // The two seeds differ only in their top bit: 3276600000 - 2147483648 = 1129116352. Equal
    // rolls would mean that bit was dropped.
    const int high = rnd(1000000, 0, static_cast<int>(3276600000u));
    EXPECT_EQ(rnd(1000000, 0, static_cast<int>(3276600000u)), high);
    EXPECT_NE(high, rnd(1000000, 0, static_cast<int>(3276600000u - 0x80000000u)));
}

TEST(Dovaded, KakuritsuBounds)
{
    game_srand(99);
    // At 0 or below the chance must never hit, and at 100 or above it must never miss, whatever
    // the generator holds.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(kakuritsu(0), 0);
        ASSERT_EQ(kakuritsu(-20), 0);
        ASSERT_NE(kakuritsu(100), 0);
        ASSERT_NE(kakuritsu(250), 0);
    }
    int hits = 0;
    for (int i = 0; i < 10000; ++i)
        hits += kakuritsu(30) ? 1 : 0;
    EXPECT_NEAR(hits, 3000, 300);
}

TEST(Dovaded, StateRoundTripContinuesTheSequence)
{
    game_srand(0x1234);
    // Some draws move the generator off its seed, so the saved state is one from the middle of a
    // sequence.
    for (int i = 0; i < 17; ++i)
        rnd(1000);
    const int saved = game_grand();
    std::vector<int> first;
    // The wide range makes a diverging sequence show at once; a small one could match by chance.
    for (int i = 0; i < 1000; ++i)
        first.push_back(rnd(1 << 30));
    // Decorative draws in between must leave the game's sequence unchanged.
    game_srand(saved);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(rnd(1 << 30), first[static_cast<size_t>(i)]) << "draw " << i;
    // Every 32-bit value is a valid state, 0 included.
    game_srand(0);
    const int a = rnd(1000000);
    game_srand(0);
    EXPECT_EQ(rnd(1000000), a);
}

// The product needs 64 bits before the division. -7 * 3 / 2 is -10.5 and gives -10, while
// INT32_MIN / -1 is 2147483648, one above INT32_MAX, and is held there.
TEST(Dovaded, MuldivIsExactBeyond32BitProducts)
{
    struct Case {
        int32_t a, b, c, expected;
    } cases[] = {
        {100000, 100000, 1000, 10000000}, // product 10^10 > 2^31
        {2000000000, 3, 4, 1500000000},
        {-7, 3, 2, -10}, // truncation toward zero
        {7, -3, 2, -10},
        {5, 5, 0, 0}, // divisor 0
        {INT32_MAX, INT32_MAX, 1, INT32_MAX}, // saturated
        {INT32_MIN, 1, -1, INT32_MAX}, // saturated, no trap
        {0, 123, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(muldiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

// For positive x the result r must satisfy r * r <= x < (r + 1) * (r + 1). 2147395600 is exactly
// 46340 squared, and 2147483647 still has the root 46340. Zero and negative input give 0.
TEST(Dovaded, SqrIsTheFloorRoot)
{
    const int64_t values[] = {0, 1, 2, 3, 4, 8, 9, 15, 16, 99, 100, 1000000, 2147395600, 2147483647, -4};
    for (int64_t x : values) {
        const int64_t r = sqr(x);
        if (x <= 0) {
            EXPECT_EQ(r, 0);
            continue;
        }
        EXPECT_LE(r * r, x) << x;
        EXPECT_GT((r + 1) * (r + 1), x) << x;
    }
}

TEST(Dovaded, ClampedArithmetic)
{
    EXPECT_EQ(limadd(999990, 100, 1000000), 1000000);
    EXPECT_EQ(limadd(10, 5, 1000000), 15);
    EXPECT_EQ(limadd(INT32_MAX, 5, INT32_MAX), INT32_MAX);
    EXPECT_EQ(limadd(10, -30, 100), -20) << "only the cap is clamped";
    // A 32-bit sum would wrap round to 0x10 and slip under the cap, so the overflow has to be
    // caught before the comparison.
    EXPECT_EQ(limadd(0xFFFFFFF0u, 0x20u, 0xFFFFFFFFu), 0xFFFFFFFFu) << "unsigned never wraps";
    EXPECT_EQ(limsub(5, 9), 0);
    EXPECT_EQ(limsub(9, 5), 4);
    // The true difference lies below INT32_MIN; the result must be the floor of 0, not a wrapped
    // positive number.
    EXPECT_EQ(limsub(INT32_MIN, 1), 0);
    EXPECT_EQ(limsub(3u, 9u), 0u);
    EXPECT_EQ(minmax(5, 0, 10), 5);
    EXPECT_EQ(minmax(-5, 0, 10), 0);
    EXPECT_EQ(minmax(50, 0, 10), 10);
    EXPECT_EQ(min(3, -4), -4);
    EXPECT_EQ(max(3u, 4u), 4u);
    // This is a weighted mean: (80 * 1000 + 40 * 3000) / 4000 = 50.
    EXPECT_EQ(kajuu(80, 1000, 40, 3000), 50);
    EXPECT_EQ(kajuu(80, 0, 40, 0), 80) << "no weight keeps the first value";
    EXPECT_EQ(kajuu(80, -5, 40, 10), 40) << "a negative weight counts as none";
    EXPECT_EQ(calc_nisa(10, 140), 130);
    EXPECT_EQ(calc_nisa(140, 10), 130);
}

// The second argument is a percentage that sets the upper limit of the roll: 90 percent of 10000
// is 9000. A zero in either argument leaves nothing to roll.
TEST(Dovaded, RmulStaysWithinItsShare)
{
    game_srand(3);
    for (int i = 0; i < 1000; ++i) {
        const int lost = rmul(10000, 90);
        ASSERT_GE(lost, 0);
        ASSERT_LE(lost, 9000);
    }
    EXPECT_EQ(rmul(10000, 0), 0);
    EXPECT_EQ(rmul(0, 90), 0);
}

TEST(Dovaded, BitFieldsRoundTripIn16And32Bits)
{
    struct Case {
        uint32_t mask, value;
    } cases[] = {{0x1FE, 255}, {0x1FE, 0x5A}, {0xF00, 15}, {0x1, 1}, {0x80000000u, 1}, {0xFFFF0000u, 0xBEEF}};
    for (const Case& c : cases) {
        // The pattern mixes ones and zeros, so a write that spills outside the mask is noticed
        // whichever way it changes a neighbouring bit.
        uint32_t word = 0xA5A5A5A5u;
        set_bit_data(&word, c.mask, c.value);
        EXPECT_EQ(get_bit_data(word, c.mask), c.value);
        EXPECT_EQ(word & ~c.mask, 0xA5A5A5A5u & ~c.mask) << "other bits unchanged";
    }
    uint16_t half = 0xFFFF;
    set_bit_data(&half, 0x0FF0, 0x12);
    // The value moves up to the mask's lowest bit, 0x12 to 0x120, and joins the untouched bits
    // 0xF00F to give 0xF12F.
    EXPECT_EQ(half, 0xF12F);
    EXPECT_EQ(get_bit_data(half, 0x0FF0), 0x12);
    uint32_t word = 0;
    // 0x1F shifted into place is 0x1F0; the mask cuts it to 0xF0, so the surplus bit does not
    // reach the next field.
    set_bit_data(&word, 0xF0, 0x1F); // too wide for its field
    EXPECT_EQ(word, 0xF0u);
    EXPECT_EQ(get_bit_data(0xFFFFFFFFu, 0u), 0u);
}

// The answers are used in order: 5 fits, 250 is cut to 99, -3 is raised to 0, and 42 decides the
// chance of 43. The script is asked even for a roll with a seed code.
TEST(Dovaded, AScriptAnswersEveryDrawHeldInRangeAndLeavesTheGeneratorAlone)
{
    struct Script : IRandomScript {
        std::vector<int> answers {5, 250, -3, 42};
        std::vector<std::tuple<int, int, int>> asked;
        size_t next = 0;
        int Draw(int n, int kind, int code) override
        {
            asked.emplace_back(n, kind, code);
            return answers[next++ % answers.size()];
        }
    } script;
    game_srand(77);
    const int state = game_grand();
    EXPECT_EQ(SetRandomScript(&script), nullptr);
    EXPECT_EQ(rnd(10, 0, 1234), 5);
    EXPECT_EQ(rnd(100), 99) << "held below n";
    EXPECT_EQ(rnd(7), 0) << "held at 0";
    EXPECT_EQ(kakuritsu(43, 11, 9), 1) << "42 < 43";
    EXPECT_EQ(kakuritsu(0), 0);
    EXPECT_EQ(kakuritsu(100), 1);
    EXPECT_EQ(rnd(0), 0);
    ASSERT_EQ(script.asked.size(), 4u) << "calls that draw nothing do not ask";
    EXPECT_EQ(script.asked[0], std::make_tuple(10, 0, 1234));
    EXPECT_EQ(script.asked[3], std::make_tuple(100, 11, 9));
    EXPECT_EQ(game_grand(), state);
    // SetRandomScript returns the script it replaces, so the first call gave null and this one
    // gives back the local script.
    EXPECT_EQ(SetRandomScript(nullptr), &script);
    game_srand(77);
    const int first = rnd(1000);
    game_srand(77);
    EXPECT_EQ(rnd(1000), first) << "the generator draws again";
}

TEST(Dovaded, DisplayDrawsLeaveTheGameGeneratorAndItsScriptAlone)
{
    game_srand(4321);
    const int state = game_grand();
    std::vector<int> game;
    for (int i = 0; i < 50; ++i)
        game.push_back(rnd(1 << 30));
    struct Script : IRandomScript {
        int asked = 0;
        int Draw(int, int, int) override
        {
            ++asked;
            return 0;
        }
    } script;
    // Going back to the saved state lets the game's 50 draws be replayed after the display draws
    // and compared one by one.
    game_srand(state);
    disp_srand(9);
    for (int i = 0; i < 1000; ++i) {
        const int n = 1 + i % 40;
        const int r = disp_rnd(n);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, n);
        disp_kakuritsu(i % 100);
        // Installing the script halfway covers display draws both without and with a script in
        // place.
        if (i == 500)
            SetRandomScript(&script);
    }
    // The script must be removed before the replay below, or rnd would take its zeros instead of
    // drawing.
    SetRandomScript(nullptr);
    EXPECT_EQ(script.asked, 0) << "a script pins only the rules' draws";
    EXPECT_EQ(game_grand(), state);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(rnd(1 << 30), game[static_cast<size_t>(i)]) << "the game's draw " << i;
}

TEST(Dovaded, TheDisplayGeneratorRepeatsFromItsSeedWhateverTheGameDraws)
{
    disp_srand(77);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i)
        first.push_back(disp_rnd(1000));
    const int after = disp_grand();
    disp_srand(77);
    // Game draws are mixed in between the display draws; if the two shared any state, the second
    // run would drift from the first.
    game_srand(5);
    for (int i = 0; i < 200; ++i) {
        rnd(1000);
        kakuritsu(50);
        ASSERT_EQ(disp_rnd(1000), first[static_cast<size_t>(i)]) << "draw " << i;
    }
    EXPECT_EQ(disp_grand(), after);
    // The edges draw nothing, as the game generator's do.
    EXPECT_EQ(disp_rnd(0), 0);
    EXPECT_EQ(disp_rnd(-3), 0);
    EXPECT_EQ(disp_kakuritsu(0), 0);
    EXPECT_EQ(disp_kakuritsu(100), 1);
    // The state is unchanged after the four edge calls, so the impossible and certain cases were
    // settled without a draw.
    EXPECT_EQ(disp_grand(), after);
    int hits = 0;
    for (int i = 0; i < 10000; ++i)
        hits += disp_kakuritsu(30);
    EXPECT_NEAR(hits, 3000, 300);
}
