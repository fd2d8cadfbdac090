#include "world/lists/TileDrawList.h"

#include <cstdint>
#include <vector>

int CTileDrawList::ResortByDrawKey()
{
    if (IsEmpty())
        return 0;
    std::vector<TileDrawRecord*> work;
    work.reserve(static_cast<size_t>(GetCount() < kMaxRecords ? GetCount() : kMaxRecords));
    while (!IsEmpty()) {
        TileDrawRecord* record = RemoveHead();
        if (static_cast<int>(work.size()) < kMaxRecords)
            work.push_back(record);
    }
    int placed = 0;
    for (TileDrawRecord* record : work) {
        const int k = record ? record->drawKey : 0;
        if (IsEmpty()) {
            AddTail(record);
            ++placed;
            continue;
        }
        const int h = GetHead() ? GetHead()->drawKey : 0;
        const int t = GetTail() ? GetTail()->drawKey : 0;
        const int m = static_cast<int>((static_cast<std::int64_t>(h) + t) / 2);
        if (k < m) {
            Node* pos = GetHeadPosition();
            while (pos && (pos->element ? pos->element->drawKey : 0) < k)
                pos = pos->next;
            if (pos)
                InsertBefore(pos, record);
            else
                AddTail(record);
        } else {
            Node* pos = GetTailPosition();
            while (pos && (pos->element ? pos->element->drawKey : 0) > k)
                pos = pos->prev;
            if (pos)
                InsertAfter(pos, record);
            else
                AddHead(record);
        }
        ++placed;
    }
    return placed;
}
