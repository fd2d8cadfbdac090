#include "world/lists/TileDrawList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<TileDrawRecord*> Contents(const CTileDrawList& list)
{
    std::vector<TileDrawRecord*> out;
    for (auto* pos = list.GetHeadPosition(); pos;)
        out.push_back(CTileDrawList::GetNext(pos));
    return out;
}

} // namespace

TEST(TileDrawList, ResortPlacesEqualKeysByTheEndWalked)
{
    TileDrawRecord r[4] = {{4}, {1}, {9}, {1}};
    CTileDrawList list;
    EXPECT_EQ(list.ResortByDrawKey(), 0);
    for (auto& record : r)
        list.AddTail(&record);
    EXPECT_EQ(list.ResortByDrawKey(), 4);
    // The second 1 goes in from the head, before the first.
    EXPECT_EQ(Contents(list), (std::vector<TileDrawRecord*> {&r[3], &r[1], &r[0], &r[2]}));
}

TEST(TileDrawList, ResortGivesAscendingKeys)
{
    std::vector<TileDrawRecord> records;
    for (int i = 0; i < 200; ++i)
        records.push_back(TileDrawRecord {(i * 7919) % 113 - 50});
    CTileDrawList list;
    for (auto& record : records)
        list.AddTail(&record);
    EXPECT_EQ(list.ResortByDrawKey(), 200);
    const auto sorted = Contents(list);
    ASSERT_EQ(sorted.size(), 200u);
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(sorted[i - 1]->drawKey, sorted[i]->drawKey);
    TileDrawRecord extreme[2] = {{0x7fffffff}, {0x7ffffffe}};
    CTileDrawList big;
    big.AddTail(&extreme[0]);
    big.AddTail(&extreme[1]);
    big.AddTail(&extreme[0]);
    EXPECT_EQ(big.ResortByDrawKey(), 3) << "the mean of large keys does not overflow";
    EXPECT_EQ(big.GetHead(), &extreme[1]);
    EXPECT_EQ(big.RemoveHead(), &extreme[1]);
    EXPECT_EQ(big.GetCount(), 2);
}
