/*
 * Keeps ordered lists of record pointers and builds them from the world tables or from other
 * lists. A fill asks the virtual GetElement for indexes 0 to GetCapacity() - 1, so it needs a
 * subclass that overrides both; filters, set operations and sorts work on pointers already listed.
 * Predicates and key functions see one record at a time through the element word of a shared
 * CListBlock, which is rewritten before each record is tried and is left holding a record
 * afterwards. Filters, IntersectionOf and UnionOf work from a temporary copy when the list is its
 * own source, because rebuilding starts with RemoveAll.
 */
#include "world/lists/GameDataList.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/dovaded/Dovaded.h"

// The second argument names the base class, the link that IsKindOf climbs, so a CVornDataList also
// passes as a CGameDataList.
IMPLEMENT_DYNAMIC(CGameDataList, CObject)
IMPLEMENT_DYNAMIC(CVornDataList, CGameDataList)

CListRectTest::CListRectTest(const RECT& r)
{
    // Corners may come in either order: left 30 and right 10 are stored as left 10 and right 30.
    rect.left = std::min(r.left, r.right);
    rect.right = std::max(r.left, r.right);
    rect.top = std::min(r.top, r.bottom);
    rect.bottom = std::max(r.top, r.bottom);
}

// The base list has no table behind it: with a capacity of 0, FillAll, FillWhere and ExistsWhere
// find nothing here.
CGameData* CGameDataList::GetElement(int)
{
    return nullptr;
}

int CGameDataList::GetCapacity()
{
    return 0;
}

bool CGameDataList::Remove(CGameData* record)
{
    Position pos = m_list.Find(record);
    if (!pos)
        return false;
    m_list.RemoveAt(pos);
    return true;
}

// Drops at most one node for each entry of other, so [A, A, B] less [A] still holds one A. Answers
// how many records remain, not how many went.
int CGameDataList::RemoveAllOf(const CGameDataList& other)
{
    // Removing a list from itself would walk nodes as they are freed.
    if (&other == this) {
        RemoveAll();
        return 0;
    }
    for (Position pos = other.GetHeadPosition(); pos;)
        Remove(GetNext(pos));
    return GetCount();
}

int CGameDataList::TruncateTo(int n)
{
    // A negative n counts as 0 and empties the list; an n at or above the count changes nothing.
    while (GetCount() > std::max(n, 0))
        m_list.RemoveTail();
    return GetCount();
}

CGameDataList::Position CGameDataList::FindIndex(int n) const
{
    const int count = GetCount();
    if (n < 0 || n >= count)
        return nullptr;
    // Walks from the nearer end. With 10 records, index 7 is past 5 and takes two steps back from
    // the tail, while index 5 takes five steps from the head.
    if (n > count / 2) {
        Position pos = GetTailPosition();
        for (int i = count - 1; i > n; --i)
            pos = pos->prev;
        return pos;
    }
    Position pos = GetHeadPosition();
    for (int i = 0; i < n; ++i)
        pos = pos->next;
    return pos;
}

CGameData* CGameDataList::GetAtIndex(int n) const
{
    Position pos = FindIndex(n);
    return pos ? pos->element : nullptr;
}

CGameData* CGameDataList::GetRandom() const
{
    if (IsEmpty())
        return nullptr;
    return GetAtIndex(rnd(GetCount(), 11, 1));
}

CGameData* CGameDataList::RemoveRandom()
{
    if (IsEmpty())
        return nullptr;
    // Removing by position takes out the very node that was drawn; removing by record could hit
    // another node when the record is listed twice.
    Position pos = FindIndex(rnd(GetCount(), 11, 1));
    if (!pos)
        return nullptr;
    CGameData* record = pos->element;
    m_list.RemoveAt(pos);
    return record;
}

void CGameDataList::AddFrom(const CGameDataList& other, int n)
{
    // Appending a list to itself stops at its original end.
    int left = std::min(n, other.GetCount());
    for (Position pos = other.GetHeadPosition(); pos && left > 0; --left)
        Add(GetNext(pos));
}

void CGameDataList::AddFromIfAny(const CGameDataList* other, int n)
{
    if (other)
        AddFrom(*other, n);
}

// Takes the last n records of other and keeps their order, since it walks backwards and puts each
// one in front: [A, B, C] with n = 2 adds C, then B, and the list begins B, C.
void CGameDataList::AddHeadFrom(const CGameDataList& other, int n)
{
    int left = std::min(n, other.GetCount());
    for (Position pos = other.GetTailPosition(); pos && left > 0; --left)
        AddHead(GetPrev(pos));
}

void CGameDataList::CopyFrom(const CGameDataList& other)
{
    // Without this test RemoveAll would empty the source before it is read.
    if (&other == this)
        return;
    RemoveAll();
    AddFrom(other);
}

void CGameDataList::CopyFromOrClear(const CGameDataList* other)
{
    if (other == this)
        return;
    RemoveAll();
    if (other)
        AddFrom(*other);
}

int CGameDataList::FillAll()
{
    RemoveAll();
    const int capacity = GetCapacity();
    for (int i = 0; i < capacity; ++i) {
        CGameData* record = GetElement(i);
        if (IsElementKind(record))
            Add(record);
    }
    return GetCount();
}

// Tests the whole table, not the current contents. Unless append is set the list is emptied first,
// even when the predicate is null. After a scan the answer is the full count, including records
// that were there before an append.
int CGameDataList::FillWhereWithArgs(ListPredicate predicate, CListBlock* block, bool append)
{
    if (!append)
        RemoveAll();
    if (!predicate)
        return 0;
    CListBlock bare;
    if (!block)
        block = &bare;
    const int capacity = GetCapacity();
    for (int i = 0; i < capacity; ++i) {
        CGameData* record = GetElement(i);
        if (!IsElementKind(record))
            continue;
        block->element = record;
        if (predicate(block) > 0)
            Add(record);
    }
    return GetCount();
}

int CGameDataList::FillWhere(ListPredicate predicate, bool append)
{
    CListBlock block;
    return FillWhereWithArgs(predicate, &block, append);
}

// The answer is the full count after the filter, but 0 for an empty source even if append kept
// earlier records. A null predicate takes over the source as it is, null entries included, whereas
// a real predicate is not called for null entries.
int CGameDataList::FilterFromWithArgs(
    const CGameDataList& source, ListPredicate predicate, CListBlock* block, bool append)
{
    if (&source == this) {
        // Filtering a list into itself: work from a copy of it.
        CGameDataList copy(m_elementClass);
        copy.AddFrom(source);
        return FilterFromWithArgs(copy, predicate, block, append);
    }
    if (!append)
        RemoveAll();
    if (source.IsEmpty())
        return 0;
    if (!predicate) {
        AddFrom(source);
        return GetCount();
    }
    CListBlock bare;
    if (!block)
        block = &bare;
    for (Position pos = source.GetHeadPosition(); pos;) {
        CGameData* record = GetNext(pos);
        if (!record)
            continue;
        block->element = record;
        if (predicate(block) > 0)
            Add(record);
    }
    return GetCount();
}

int CGameDataList::FilterFrom(const CGameDataList& source, ListPredicate predicate, bool append)
{
    CListBlock block;
    return FilterFromWithArgs(source, predicate, &block, append);
}

int CGameDataList::FilterFromWithValue(const CGameDataList& source, ListPredicate predicate, int value, bool append)
{
    CListTest block = MakeListValueBlock(value);
    return FilterFromWithArgs(source, predicate, &block, append);
}

int CGameDataList::FilterSortedFromWithArgs(
    const CGameDataList& source, ListPredicate predicate, ListKeyFunction key, CListBlock* block, int mode, bool append)
{
    // Without a key or a known mode there is no order to apply, so this becomes a plain filter in
    // source order.
    if (!key || (mode != 0 && mode != 1))
        return FilterFromWithArgs(source, predicate, block, append);
    if (&source == this) {
        CGameDataList copy(m_elementClass);
        copy.AddFrom(source);
        return FilterSortedFromWithArgs(copy, predicate, key, block, mode, append);
    }
    if (!append)
        RemoveAll();
    if (source.IsEmpty())
        return 0;
    CListBlock bare;
    if (!block)
        block = &bare;
    // With no predicate the sort runs over the finished list, so records kept by append are sorted
    // in with the new ones. The predicate path below sorts only the accepted records and puts them
    // behind the kept ones.
    if (!predicate) {
        AddFrom(source);
        SortByKeyWithArgs(key, block, mode);
        return GetCount();
    }
    std::vector<std::pair<CGameData*, int>> work;
    work.reserve(static_cast<size_t>(source.GetCount()));
    for (Position pos = source.GetHeadPosition(); pos;) {
        CGameData* record = GetNext(pos);
        if (!record)
            continue;
        block->element = record;
        if (predicate(block) <= 0)
            continue;
        const int k = key(block);
        // Finds the first entry that must come after the new one. In mode 0, keys 5, 3, 5 arriving
        // in that order put the second 5 before the 3 but behind the first 5, so equal keys keep
        // source order.
        auto at = std::find_if(work.begin(), work.end(),
            [&](const std::pair<CGameData*, int>& entry) { return mode == 0 ? entry.second < k : entry.second > k; });
        work.insert(at, {record, k});
    }
    for (const auto& entry : work)
        Add(entry.first);
    return GetCount();
}

// Searches the table and stops at the first hit. The caller's block then still holds the accepted
// record, unless the predicate changed it.
bool CGameDataList::ExistsWhereWithArgs(ListPredicate predicate, CListBlock* block)
{
    if (!predicate)
        return false;
    CListBlock bare;
    if (!block)
        block = &bare;
    const int capacity = GetCapacity();
    for (int i = 0; i < capacity; ++i) {
        CGameData* record = GetElement(i);
        if (!IsElementKind(record))
            continue;
        block->element = record;
        if (predicate(block) > 0)
            return true;
    }
    return false;
}

bool CGameDataList::ExistsWhere(ListPredicate predicate)
{
    CListBlock block;
    return ExistsWhereWithArgs(predicate, &block);
}

namespace {
template <class Entry> int FillFromIds(CGameDataList& list, const Entry* ids, int length, Entry terminator)
{
    // A null array leaves the list untouched; an empty one clears it.
    if (!ids)
        return 0;
    list.RemoveAll();
    for (int i = 0; i < length; ++i) {
        // The end mark is tested before the lookup, so {4, 7, 255, 9} as bytes asks for records 4
        // and 7 only. Without a mark, length ends the walk.
        if (ids[i] == terminator)
            break;
        CGameData* record = list.GetElement(static_cast<int>(ids[i]));
        // Validity is the sole test here; the element class is not checked as it is in FillAll.
        if (IsGameObjectValid(record))
            list.Add(record);
    }
    return list.GetCount();
}
} // namespace

int CGameDataList::FillFromByteIds(const BYTE* ids, int length)
{
    return FillFromIds<BYTE>(*this, ids, length, 255);
}

int CGameDataList::FillFromWordIds(const WORD* ids, int length)
{
    return FillFromIds<WORD>(*this, ids, length, 0xFFFF);
}

int CGameDataList::FillFromIntIds(const int* ids, int length)
{
    return FillFromIds<int>(*this, ids, length, -1);
}

// Order and repeats come from a; b only decides membership. [A, B, A] with [A] gives [A, A].
int CGameDataList::IntersectionOf(const CGameDataList& a, const CGameDataList& b)
{
    if (&a == this || &b == this) {
        CGameDataList copy(m_elementClass);
        copy.AddFrom(*this);
        return IntersectionOf(&a == this ? copy : a, &b == this ? copy : b);
    }
    RemoveAll();
    if (b.IsEmpty())
        return 0;
    for (Position pos = a.GetHeadPosition(); pos;) {
        CGameData* record = GetNext(pos);
        if (b.Contains(record))
            Add(record);
    }
    return GetCount();
}

int CGameDataList::IntersectWith(const CGameDataList& b)
{
    CGameDataList copy(m_elementClass);
    copy.AddFrom(*this);
    return IntersectionOf(copy, b);
}

// The first list goes in whole, repeats included; b adds only what the growing result lacks. [A,
// A] with [B, B, A] gives [A, A, B]. A null a counts as empty.
int CGameDataList::UnionOf(const CGameDataList* a, const CGameDataList& b)
{
    if (a == this || &b == this) {
        CGameDataList copy(m_elementClass);
        copy.AddFrom(*this);
        return UnionOf(a == this ? &copy : a, &b == this ? copy : b);
    }
    RemoveAll();
    if (a)
        AddFrom(*a);
    for (Position pos = b.GetHeadPosition(); pos;) {
        CGameData* record = GetNext(pos);
        if (!Contains(record))
            Add(record);
    }
    return GetCount();
}

// The given list comes first and this list's own records follow, so [A, B] united with [C] becomes
// [C, A, B].
int CGameDataList::UnionWith(const CGameDataList* a)
{
    CGameDataList copy(m_elementClass);
    copy.AddFrom(*this);
    return UnionOf(a, copy);
}

// Compares counts and membership, not order or how often a record repeats: [A, A, B] against [A,
// B, B] answers 0.
int CGameDataList::DiffersFrom(const CGameDataList& other) const
{
    if (GetCount() != other.GetCount())
        return 1;
    for (Position pos = GetHeadPosition(); pos;)
        if (!other.Contains(GetNext(pos)))
            return 1;
    return 0;
}

// Each key is computed once, before anything moves, so keyOf may be costly or change the block.
// Answers 1 when sorted or when there are fewer than two records, and 0 for an unknown mode with
// the list unchanged.
template <class KeyOf> int CGameDataList::SortByKeys(KeyOf keyOf, int mode)
{
    if (GetCount() < 2)
        return 1;
    if (mode != 0 && mode != 1)
        return 0;
    std::vector<std::pair<CGameData*, int>> work(static_cast<size_t>(GetCount()), {nullptr, -1});
    size_t n = 0;
    for (Position pos = GetHeadPosition(); pos; ++n) {
        CGameData* record = GetNext(pos);
        work[n] = {record, keyOf(record)};
    }
    // Insertion sort: a pair moves forward only past strictly smaller (mode
    // 0) or strictly greater (mode 1) keys, so equal keys keep their order.
    for (size_t j = 1; j < work.size(); ++j) {
        const auto entry = work[j];
        size_t i = j;
        while (i > 0 && (mode == 0 ? work[i - 1].second < entry.second : work[i - 1].second > entry.second)) {
            work[i] = work[i - 1];
            --i;
        }
        work[i] = entry;
    }
    // The nodes are rebuilt, so a Position taken before the sort must not be used after it.
    RemoveAll();
    for (const auto& entry : work)
        Add(entry.first);
    return 1;
}

int CGameDataList::SortByKeyWithArgs(ListKeyFunction key, CListBlock* block, int mode)
{
    if (!key)
        return 0;
    CListBlock bare;
    if (!block)
        block = &bare;
    return SortByKeys(
        [&](CGameData* record) {
            // Null entries reach the key function too, so it must cope with a null element, as
            // KeyWorkValue does.
            block->element = record;
            return key(block);
        },
        mode);
}

int CGameDataList::SortByKey(ListKeyFunction key, int mode)
{
    CListBlock block;
    return SortByKeyWithArgs(key, &block, mode);
}

int CGameDataList::SortByParam(int paramId, int mode)
{
    return SortByKeys([&](CGameData* record) { return record ? record->GetParam(paramId) : 0; }, mode);
}

int CGameDataList::SumOfWithArgs(ListKeyFunction fn, CListBlock* block) const
{
    if (!fn)
        return 0;
    CListBlock bare;
    if (!block)
        block = &bare;
    int sum = 0;
    for (Position pos = GetHeadPosition(); pos;) {
        CGameData* record = GetNext(pos);
        if (!record)
            continue;
        block->element = record;
        sum = limadd(sum, fn(block), kListTestHighest);
    }
    return sum;
}

int CGameDataList::SumOf(ListKeyFunction fn) const
{
    CListBlock block;
    return SumOfWithArgs(fn, &block);
}

int CGameDataList::SumOfWithValue(ListKeyFunction fn, int value) const
{
    CListTest block = MakeListValueBlock(value);
    return SumOfWithArgs(fn, &block);
}

// Ties go to the earlier record because the comparison is strict. If there is no record to judge,
// the answer is null and *value is not written.
CGameData* CGameDataList::FindBestByParam(int* value, int paramId, bool highest) const
{
    CGameData* best = nullptr;
    int bestValue = 0;
    for (Position pos = GetHeadPosition(); pos;) {
        CGameData* record = GetNext(pos);
        if (!record)
            continue;
        const int v = record->GetParam(paramId);
        // The first record is taken without a comparison, so the initial 0 cannot win: for the
        // lowest of 7 and 4, 7 is taken first and then 4 replaces it.
        if (!best || (highest ? v > bestValue : v < bestValue)) {
            best = record;
            bestValue = v;
        }
    }
    if (best && value)
        *value = bestValue;
    return best;
}

int CGameDataList::GetIndexArray(int* indexes, int n) const
{
    if (!indexes || n <= 0)
        return 0;
    // Unused slots stay -1, the end mark of FillFromIntIds. A completely filled array has no mark,
    // so its reader also needs the length.
    std::fill(indexes, indexes + n, -1);
    int written = 0;
    for (Position pos = GetHeadPosition(); pos && written < n;) {
        CGameData* record = GetNext(pos);
        if (IsGameObjectValid(record))
            indexes[written++] = record->GetIndex();
    }
    return written;
}

// A list built without an element class refuses every record, which leaves the table fills and
// searches without results.
bool CGameDataList::IsElementKind(const CGameData* record) const
{
    return IsGameObjectValid(record) && m_elementClass && record->IsKindOf(m_elementClass);
}

int KeyWorkValue(CListBlock* block)
{
    return block && block->element ? block->element->GetWorkValue() : 0;
}

bool TestListPredicate(ListPredicate predicate, CListBlock* block, CGameData* record)
{
    return CallListPredicate(predicate, block, record) > 0;
}

bool TestListPredicate(ListPredicate predicate, CGameData* record)
{
    CListBlock block;
    return TestListPredicate(predicate, &block, record);
}

// Passes the predicate's own number through, negative ones included; TestListPredicate is what
// turns it into yes or no.
int CallListPredicate(ListPredicate predicate, CListBlock* block, CGameData* record)
{
    if (!predicate || !IsGameObjectValid(record))
        return 0;
    CListBlock bare;
    if (!block)
        block = &bare;
    block->element = record;
    return predicate(block);
}
