// The arithmetic library: random numbers, probability rolls and clamped
// integer arithmetic used by every rule of the game.
//
// Every draw of the rules comes from one generator whose whole state is one
// 32-bit word (game_grand / game_srand), so a game replayed from the same
// state draws the same numbers. Random kind 0 is the seeded roll: its code is
// the seed (read as an unsigned 32-bit word), the same seed and range always
// give the same value, and the generator is neither asked nor moved.
// Pre-rolled outcomes rely on it: a forecast repeats the roll of the command
// it forecasts. Every other kind draws from the generator; its code does not
// change the draw. What is only seen or heard draws from a display generator
// of its own (disp_rnd below).
//
// All divisions truncate toward zero. Sums and products are formed in 64 bits
// and the answer is saturated to the 32-bit range of the form called, so no
// call overflows.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

// --- random numbers -------------------------------------------------------

// A uniformly drawn integer 0..n-1; with kind 0 the seeded value of code in
// 0..n-1. n <= 0 answers 0 and draws nothing (a table of no entries has no
// index to pick).
int rnd(int n, int kind = 11, int code = 1);

// Non-zero with a chance of p percent. p <= 0 never succeeds and p >= 100
// always succeeds; neither draws. Otherwise one draw of rnd(100) < p.
int kakuritsu(int p, int kind = 11, int code = 1);

// The generator's current state. game_srand with a value that game_grand
// answered continues the identical sequence; any 32-bit value is a valid seed.
int game_grand();
void game_srand(int state);

// A random part of up to percent percent of value: value x rnd(percent + 1) / 100,
// truncated toward zero (0 for percent <= 0 or value 0, without a draw).
int rmul(int value, int percent, int kind = 11, int code = 1);

// --- the display generator -------------------------------------------------
// Map effects and sounds (puffs, dust, smoke, figures' idle motion, the choice
// of an effect or ambient sound) draw from a second generator, so however
// many frames are drawn, the game generator's sequence and every rule's
// outcome stay the same. Same ranges as rnd and kakuritsu; a random script
// (below) never answers these draws.
int disp_rnd(int n);
int disp_kakuritsu(int p);

// The display generator's state, as game_grand / game_srand are the game
// generator's: tests seed it, and a fixed sequence from a seed is drawn by
// seeding it and putting the state back afterwards.
int disp_grand();
void disp_srand(int state);

// --- scripted draws --------------------------------------------------------
// Tests that pin a sequence of rolls install a script: while one is
// installed every draw of rnd (and so of kakuritsu and rmul), seeded rolls
// included, asks it instead of the generator, whose state stays as it was. The script's answer is held
// into 0..n-1; calls that draw nothing (n <= 0, p <= 0 or p >= 100) do not
// ask it.
class IRandomScript {
public:
    virtual ~IRandomScript() = default;
    virtual int Draw(int n, int kind, int code) = 0;
};
// Installs the script (null: the generator again) and answers the one replaced.
IRandomScript* SetRandomScript(IRandomScript* script);

// --- clamped arithmetic ---------------------------------------------------

// The smaller / larger of two values, signed and unsigned 32-bit forms.
// (Mixing a signed and an unsigned argument is a compile error on purpose.)
inline std::int32_t min(std::int32_t a, std::int32_t b)
{
    return a < b ? a : b;
}
inline std::uint32_t min(std::uint32_t a, std::uint32_t b)
{
    return a < b ? a : b;
}
inline std::int32_t max(std::int32_t a, std::int32_t b)
{
    return a > b ? a : b;
}
inline std::uint32_t max(std::uint32_t a, std::uint32_t b)
{
    return a > b ? a : b;
}

// v clamped into lo..hi: lo when v < lo, hi when v > hi. When lo > hi the
// answer is lo.
std::int32_t minmax(std::int32_t v, std::int32_t lo, std::int32_t hi);

// a + b, but not more than cap. Signed: also never below INT32_MIN (b may be
// negative; the lower side is not clamped further). Unsigned: never wraps.
std::int32_t limadd(std::int32_t a, std::int32_t b, std::int32_t cap);
std::uint32_t limadd(std::uint32_t a, std::uint32_t b, std::uint32_t cap);

// a - b, but not less than 0 (and, signed, not more than INT32_MAX).
std::int32_t limsub(std::int32_t a, std::int32_t b);
std::uint32_t limsub(std::uint32_t a, std::uint32_t b);

// a x b / c with a 64-bit product, truncated toward zero and saturated to
// the 32-bit range. A divisor of 0 answers 0.
std::int32_t muldiv(std::int32_t a, std::int32_t b, std::int32_t c);

// The integer square root: the largest r with r x r <= x. x <= 0 answers 0.
std::int32_t sqr(std::int64_t x);

// The mean of a and b weighted by wa and wb: (a x wa + b x wb) / (wa + wb).
// A negative weight counts as 0; when both weights are 0 the answer is a.
std::int32_t kajuu(std::int32_t a, std::int32_t wa, std::int32_t b, std::int32_t wb);

// The distance |a - b| of two positions (saturated). Callers on a circle fold
// it themselves (a circle of 150: d > 75 becomes 150 - d).
std::int32_t calc_nisa(std::int32_t a, std::int32_t b);

// --- bit fields -----------------------------------------------------------
// The field of word selected by mask, shifted down so that the mask's lowest
// bit becomes bit 0. Works on 16-bit and 32-bit words (the word's own width);
// a mask of 0 selects nothing and answers 0.
template <class W>
requires(std::is_integral_v<W> && (sizeof(W) == 2 || sizeof(W) == 4)) inline W get_bit_data(W word, std::uint32_t mask)
{
    using U = std::make_unsigned_t<W>;
    const U m = static_cast<U>(mask);
    if (m == 0)
        return 0;
    const int shift = std::countr_zero(m);
    return static_cast<W>(static_cast<U>((static_cast<U>(word) & m) >> shift));
}

// Stores value, shifted up the same way, into the bits of *word selected by
// mask; bits of value that do not fit the field are dropped and the other bits
// of the word are left as they are.
template <class W>
requires(std::is_integral_v<W> && (sizeof(W) == 2 || sizeof(W) == 4)) inline void set_bit_data(
    W* word, std::uint32_t mask, std::uint32_t value)
{
    using U = std::make_unsigned_t<W>;
    const U m = static_cast<U>(mask);
    if (!word || m == 0)
        return;
    const int shift = std::countr_zero(m);
    const U field = static_cast<U>((value << shift) & m);
    *word = static_cast<W>(static_cast<U>((static_cast<U>(*word) & static_cast<U>(~m)) | field));
}
