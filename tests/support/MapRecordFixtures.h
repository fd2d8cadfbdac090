// Fixtures for tests of the map records (units, buildings, cities,
// fixed-building kinds): the world's own record tables installed and
// cleared, a small map, numbered message texts, and the game progress and
// header put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "platform/mfc/String.h"
#include "tests/support/WorldFixtures.h"
#include "world/records/GameData.h"

class CForceData;

// Answers "M<number>" for every message, or a text set for its number.
class FakeRecordTextService : public IRecordTextService {
public:
    FakeRecordTextService();
    ~FakeRecordTextService() override;
    CString GetMessageText(DWORD number) override;
    void Set(DWORD number, const char* text);

private:
    struct Entry {
        DWORD number;
        CString text;
    };
    Entry m_entries[32];
    int m_count = 0;
};

class MapRecordTest : public ::testing::Test {
protected:
    static constexpr int kMapWidth = 20;
    static constexpr int kMapHeight = 16;

    void SetUp() override;
    void TearDown() override;

    // Force-table entry index made a valid main force (or a corps of main).
    CForceData* MakeForce(int index, CForceData* main = nullptr);
    // Lets the force act (the parameters of others are hidden from then on).
    void SetActingForce(CForceData* force);

    ScopedWorldMap* m_map = nullptr;
    FakeRecordTextService m_texts;
};

// Reads back a serialised form and compares it byte for byte.
template <size_t N>::testing::AssertionResult SameBytes(const BYTE (&a)[N], const BYTE (&b)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (a[i] != b[i])
            return ::testing::AssertionFailure() << "byte " << i << ": " << int(a[i]) << " != " << int(b[i]);
    return ::testing::AssertionSuccess();
}
