#include "world/lists/TileDrawList.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The list stays sorted while the records go back in one by one, so its head
// and tail keys are the smallest and largest placed so far. A record below
// their mean goes in before every record of its key, any other after every
// one: a key's records end up as those that went in from the head, latest
// first, then those from the tail in order. One sort by (key, that rank)
// gives the same order without walking the list for every record, which a
// whole map's 131,072 records could not afford.
int CTileDrawList::ResortByDrawKey()
{
    if (IsEmpty())
        return 0;
    struct Entry {
        int key;
        long long rank;
        TileDrawRecord* record;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(GetCount() < kMaxRecords ? GetCount() : kMaxRecords));
    int low = 0, high = 0;
    while (!IsEmpty()) {
        TileDrawRecord* record = RemoveHead();
        if (static_cast<int>(entries.size()) >= kMaxRecords)
            continue;
        const int k = record ? record->drawKey : 0;
        const long long i = static_cast<long long>(entries.size());
        long long rank = i;
        if (entries.empty()) {
            low = high = k;
        } else {
            const int mean = static_cast<int>((static_cast<std::int64_t>(low) + high) / 2);
            if (k < mean)
                rank = -1 - i;
            low = std::min(low, k);
            high = std::max(high, k);
        }
        entries.push_back(Entry {k, rank, record});
    }
    std::sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.rank < b.rank; });
    for (const Entry& e : entries)
        AddTail(e.record);
    return static_cast<int>(entries.size());
}
