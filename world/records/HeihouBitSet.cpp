/*
 * Packs kFlagCount on/off flags eight to a byte and loads or saves them as those same raw bytes.
 */
#include "world/records/HeihouBitSet.h"

#include <cstring>

#include "world/records/ByteCursor.h"

void CHeihouBitSet::Clear()
{
    std::memset(m_bits, 0, sizeof m_bits);
}

bool CHeihouBitSet::Test(int n) const
{
    if (n < 0 || n >= kFlagCount)
        return false;
    // The lowest bit comes first: n = 11 reads byte 1, bit 3.
    return (m_bits[n / 8] >> (n % 8)) & 1;
}

void CHeihouBitSet::Set(int n, bool on)
{
    if (n < 0 || n >= kFlagCount)
        return;
    const BYTE bit = static_cast<BYTE>(1u << (n % 8));
    if (on)
        m_bits[n / 8] |= bit;
    else
        m_bits[n / 8] &= static_cast<BYTE>(~bit);
}

int CHeihouBitSet::Count() const
{
    int count = 0;
    // Going through Test leaves out any spare bits past the last flag, which the bytewise
    // comparison in IsDifferentFrom does see.
    for (int n = 0; n < kFlagCount; ++n)
        count += Test(n) ? 1 : 0;
    return count;
}

void CHeihouBitSet::CopyFrom(const CHeihouBitSet& other)
{
    std::memcpy(m_bits, other.m_bits, sizeof m_bits);
}

bool CHeihouBitSet::IsDifferentFrom(const CHeihouBitSet& other) const
{
    return std::memcmp(m_bits, other.m_bits, sizeof m_bits) != 0;
}

void CHeihouBitSet::Read(ByteCursor& cursor)
{
    // With a null cursor the flags keep their present values.
    if (!cursor.IsNull())
        ReadBytes(cursor, m_bits, sizeof m_bits);
}

void CHeihouBitSet::Write(ByteCursor& cursor) const
{
    if (!cursor.IsNull())
        WriteBytes(cursor, m_bits, sizeof m_bits);
}
