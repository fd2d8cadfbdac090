// The 41-flag tactic set that persons, facilities, fixed building kinds and
// forces carry. Kept apart from the tactic records so that the records
// holding a set need not see the tactic table's declarations.
#pragma once

#include "platform/win32/Types.h"
#include "world/records/ByteCursor.h"

// One flag per tactic 0..40: bit n mod 8 of byte n / 8.
class CHeihouBitSet {
public:
    static constexpr int kByteCount = 6;
    static constexpr int kFlagCount = 41;

    CHeihouBitSet() = default;
    CHeihouBitSet(const CHeihouBitSet&) = default;
    CHeihouBitSet& operator=(const CHeihouBitSet&) = default;
    virtual ~CHeihouBitSet() = default;

    void Clear();
    bool Test(int n) const;
    void Set(int n, bool on);
    int Count() const;
    BYTE GetByte(int i) const { return i >= 0 && i < kByteCount ? m_bits[i] : 0; }
    void CopyFrom(const CHeihouBitSet& other);
    CHeihouBitSet& Assign(const CHeihouBitSet& other)
    {
        CopyFrom(other);
        return *this;
    }
    bool IsDifferentFrom(const CHeihouBitSet& other) const;
    void Read(ByteCursor& cursor);
    void Read(RecordReader& in) { in.Bytes(m_bits, sizeof m_bits); }
    void Write(ByteCursor& cursor) const;
    void Write(RecordWriter& out) const { out.Bytes(m_bits, sizeof m_bits); }

private:
    BYTE m_bits[kByteCount] = {};
};
