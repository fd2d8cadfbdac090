/*
 * Checks the re-sort of a tile draw list by key against a plain vector model. Records go in with
 * AddTail, ResortByDrawKey reorders them and answers how many it handled, and Contents reads the
 * order back as pointers, so records with equal keys can be told apart. InsertOneByOne works out
 * the expected order, ties included, for the pseudo-random comparison at the end.
 */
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

// The re-sort as first described: every record put back one by one, walked
// in from the head or the tail.
std::vector<TileDrawRecord*> InsertOneByOne(const std::vector<TileDrawRecord*>& records)
{
    std::vector<TileDrawRecord*> list;
    for (TileDrawRecord* r : records) {
        if (list.empty()) {
            list.push_back(r);
            continue;
        }
        // The sum is taken in 64 bits because two large int keys would overflow. A key equal to
        // the mean takes the tail walk.
        const long long mean = (static_cast<long long>(list.front()->drawKey) + list.back()->drawKey) / 2;
        if (r->drawKey < mean) {
            auto it = list.begin();
            // Stopping at the first key that is not smaller puts a record before its equals; the
            // tail walk stops at the first key that is not larger and puts it after them.
            while (it != list.end() && (*it)->drawKey < r->drawKey)
                ++it;
            list.insert(it, r);
        } else {
            auto it = list.end();
            while (it != list.begin() && (*(it - 1))->drawKey > r->drawKey)
                --it;
            list.insert(it, r);
        }
    }
    return list;
}

} // namespace

TEST(TileDrawList, ResortPlacesEqualKeysByTheEndWalked)
{
    // After 4, 1 and 9 the list reads 1, 4, 9 with mean 5, so the last 1 walks in from the head.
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
    // The vector is filled before addresses are taken, since growth would move the records. Keys
    // lie between -50 and 62 and repeat after 113 records, so 200 of them include ties.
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
    // The same record goes in twice, so the count must follow entries, not distinct records.
    big.AddTail(&extreme[0]);
    EXPECT_EQ(big.ResortByDrawKey(), 3) << "the mean of large keys does not overflow";
    EXPECT_EQ(big.GetHead(), &extreme[1]);
    EXPECT_EQ(big.RemoveHead(), &extreme[1]);
    EXPECT_EQ(big.GetCount(), 2);
}

TEST(TileDrawList, ResortMatchesPuttingBackOneByOne)
{
    unsigned seed = 7;
    for (int trial = 0; trial < 50; ++trial) {
        std::vector<TileDrawRecord> records(static_cast<size_t>(1 + trial * 13));
        for (auto& r : records) {
            seed = seed * 1103515245u + 12345u;
            // The last trial spreads 638 records over 52 possible keys, which makes ties common.
            r.drawKey = static_cast<int>((seed >> 8) % static_cast<unsigned>(3 + trial)) - trial / 2;
        }
        std::vector<TileDrawRecord*> order;
        CTileDrawList list;
        for (auto& r : records) {
            order.push_back(&r);
            list.AddTail(&r);
        }
        ASSERT_EQ(list.ResortByDrawKey(), static_cast<int>(records.size()));
        ASSERT_EQ(Contents(list), InsertOneByOne(order)) << trial;
    }
}
