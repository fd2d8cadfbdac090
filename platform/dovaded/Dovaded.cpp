/*
 * Game rolls go through rnd, which tries an installed script first, then the seeded mix for kind
 * 0, then the generator word; kakuritsu and rmul build on it. The disp_ calls step a second word
 * and never reach the script. The arithmetic half widens to 64 bits and narrows the signed answers
 * through Saturate or a clamp.
 */
#include "platform/dovaded/Dovaded.h"

#include <cmath>
#include <limits>

namespace {

// Each generator is one 32-bit state word: a linear congruential step with a
// permuted output (every state value is valid, including 0).
std::uint32_t g_state = 0x2545F491u;
std::uint32_t g_displayState = 0x6A09E667u;
IRandomScript* g_script = nullptr;

std::uint32_t NextDraw(std::uint32_t& state)
{
    state = state * 747796405u + 2891336453u;
    std::uint32_t x = state;
    // The top four bits choose the shift, 4 to 19, so it stays below the word's 32 bits.
    std::uint32_t word = ((x >> ((x >> 28u) + 4u)) ^ x) * 277803737u;
    return (word >> 22u) ^ word;
}

// The seeded roll's word: a full-avalanche mix of the seed, so that seeds
// that differ in one low bit (consecutive days, neighbouring indexes) give
// unrelated values.
std::uint32_t SeededDraw(std::uint32_t seed)
{
    // Every step below turns 0 into 0, so without this XOR seed 0 would answer 0.
    std::uint32_t x = seed ^ 0x9E3779B9u;
    x ^= x >> 16u;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13u;
    x *= 0xC2B2AE35u;
    x ^= x >> 16u;
    return x;
}

// A draw of 0..n-1 (n > 0) from a word.
int Below(std::uint32_t word, int n)
{
    // Takes the word as a fraction of 2^32 and scales it: 0x80000000 with n = 100 gives 50. The
    // word is below 2^32, so the answer never reaches n.
    return static_cast<int>((static_cast<std::uint64_t>(word) * static_cast<std::uint64_t>(n)) >> 32);
}

// A draw of 0..n-1 (n > 0) from the generator of this state.
int DrawBelow(std::uint32_t& state, int n)
{
    return Below(NextDraw(state), n);
}

std::int32_t Saturate(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

} // namespace

// The pointer is only borrowed: the script must outlive its installation, and putting the answered
// one back lets installations nest.
IRandomScript* SetRandomScript(IRandomScript* script)
{
    IRandomScript* previous = g_script;
    g_script = script;
    return previous;
}

int rnd(int n, int kind, int code)
{
    if (n <= 0)
        return 0;
    // Asked before the kind is looked at, so a script also overrides seeded rolls.
    if (g_script)
        return minmax(g_script->Draw(n, kind, code), 0, n - 1);
    if (kind == 0)
        return Below(SeededDraw(static_cast<std::uint32_t>(code)), n);
    return DrawBelow(g_state, n);
}

int kakuritsu(int p, int kind, int code)
{
    if (p <= 0)
        return 0;
    if (p >= 100)
        return 1;
    // The roll is 0..99, so p = 30 succeeds on the 30 values 0..29.
    return rnd(100, kind, code) < p ? 1 : 0;
}

int game_grand()
{
    return static_cast<int>(g_state);
}

void game_srand(int state)
{
    g_state = static_cast<std::uint32_t>(state);
}

int disp_rnd(int n)
{
    return n <= 0 ? 0 : DrawBelow(g_displayState, n);
}

int disp_kakuritsu(int p)
{
    if (p <= 0)
        return 0;
    if (p >= 100)
        return 1;
    return disp_rnd(100) < p ? 1 : 0;
}

int disp_grand()
{
    return static_cast<int>(g_displayState);
}

void disp_srand(int state)
{
    g_displayState = static_cast<std::uint32_t>(state);
}

int rmul(int value, int percent, int kind, int code)
{
    if (percent <= 0 || value == 0)
        return 0;
    // The + 1 makes percent itself reachable; at the largest int it would overflow, so it is left
    // off. With value 200 and percent 50, a share of 25 gives 50.
    const int share = rnd(percent >= std::numeric_limits<int>::max() ? percent : percent + 1, kind, code);
    return muldiv(value, share, 100);
}

std::int32_t minmax(std::int32_t v, std::int32_t lo, std::int32_t hi)
{
    if (v > hi)
        v = hi;
    // Tested last so that lo wins over crossed bounds: minmax(5, 10, 3) becomes 3, then 10.
    if (v < lo)
        v = lo;
    return v;
}

std::int32_t limadd(std::int32_t a, std::int32_t b, std::int32_t cap)
{
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    // The cap already bounds the top, so Saturate matters only for a sum below the 32-bit minimum.
    return Saturate(sum > cap ? cap : sum);
}

std::uint32_t limadd(std::uint32_t a, std::uint32_t b, std::uint32_t cap)
{
    const std::uint64_t sum = static_cast<std::uint64_t>(a) + b;
    return static_cast<std::uint32_t>(sum > cap ? cap : sum);
}

std::int32_t limsub(std::int32_t a, std::int32_t b)
{
    const std::int64_t d = static_cast<std::int64_t>(a) - b;
    return Saturate(d < 0 ? 0 : d);
}

std::uint32_t limsub(std::uint32_t a, std::uint32_t b)
{
    // Compared first because an unsigned difference below zero would wrap to a huge value.
    return a > b ? a - b : 0;
}

std::int32_t muldiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return 0;
    // INT64 / -1 cannot overflow here: |a x b| <= 2^62.
    return Saturate(static_cast<std::int64_t>(a) * b / c);
}

std::int32_t sqr(std::int64_t x)
{
    if (x <= 0)
        return 0;
    // A double holds 53 bits, so a larger x is rounded and the root may be slightly off; the loops
    // correct it in integers.
    std::int64_t r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(x)));
    while (r * r > x)
        --r;
    while ((r + 1) * (r + 1) <= x)
        ++r;
    return Saturate(r);
}

std::int32_t kajuu(std::int32_t a, std::int32_t wa, std::int32_t b, std::int32_t wb)
{
    const std::int64_t wa64 = wa < 0 ? 0 : wa;
    const std::int64_t wb64 = wb < 0 ? 0 : wb;
    if (wa64 + wb64 == 0)
        return a;
    // Values 10 and 20 with weights 1 and 3 give 70 / 4 = 17. Each product is within 2^62 in size,
    // so the sum fits.
    return Saturate((a * wa64 + b * wb64) / (wa64 + wb64));
}

std::int32_t calc_nisa(std::int32_t a, std::int32_t b)
{
    const std::int64_t d = static_cast<std::int64_t>(a) - b;
    return Saturate(d < 0 ? -d : d);
}
