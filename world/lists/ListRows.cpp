/*
 * Keeps flagged rows in an array the owner supplies and sorts them by a comparison function.
 * ListRowTable borrows both the rows and the counters, so Init must run first and both must
 * outlive its use. Flag changes go through SetFlags, which keeps the counters in step, while
 * sorting moves whole rows and so leaves the totals valid. CListSorter copies a record list into
 * such a table, sorts it there and writes it back out. The name comparisons at the end supply the
 * order.
 */
#include "world/lists/ListRows.h"

#include <vector>

#include "platform/mfc/String.h"
#include "platform/win32/FileSystem.h"
#include "world/lists/GameDataList.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

namespace {

constexpr DWORD kCountedBits = kRowSelected | kRowDisabled | kRowMarked;

void CountBits(ListRowCounters& counters, DWORD flags, int delta)
{
    if (flags & kRowSelected)
        counters.selected += delta;
    if (flags & kRowDisabled)
        counters.disabled += delta;
    if (flags & kRowMarked)
        counters.marked += delta;
}

// With old 0xA and bits 0x2, clear gives 0x8, keep gives 0x2, set gives 0xA and toggle gives 0x8.
// An unknown op leaves the flags alone.
DWORD ApplyOp(DWORD old, DWORD bits, RowFlagOp op)
{
    switch (op) {
    case kRowFlagsAssign:
        return bits;
    case kRowFlagsClear:
        return old & ~bits;
    case kRowFlagsKeep:
        return old & bits;
    case kRowFlagsSet:
        return old | bits;
    case kRowFlagsToggle:
        return old ^ bits;
    }
    return old;
}

} // namespace

void ListRowTable::Init(ListRowCounters* counters, ListRow* rows, int capacity)
{
    m_counters = counters;
    m_rows = rows;
    // A null array or a negative capacity becomes capacity 0, which makes every index out of
    // range.
    m_capacity = (rows && capacity > 0) ? capacity : 0;
    for (int i = 0; i < m_capacity; ++i)
        m_rows[i] = ListRow {};
    if (m_counters)
        *m_counters = ListRowCounters {};
}

int ListRowTable::SetRecord(int i, CGameData* record)
{
    if (InRange(i))
        m_rows[i].record = record;
    return i;
}

CGameData* ListRowTable::GetRecord(int i) const
{
    return InRange(i) ? m_rows[i].record : nullptr;
}

DWORD ListRowTable::GetFlags(int i) const
{
    if (!InRange(i))
        return 0;
    return m_rows[i].flags | (i == GetCurrent() ? kRowCurrent : 0);
}

ListRow ListRowTable::GetRow(int i) const
{
    return InRange(i) ? m_rows[i] : ListRow {};
}

int ListRowTable::SetRow(int i, const ListRow& row)
{
    if (!InRange(i))
        return 0;
    // Assigning flags that include kRowCurrent also makes row i current. The answer is i, so 0 can
    // mean row 0 as well as an index outside the table.
    SetFlags(i, row.flags, kRowFlagsAssign);
    return SetRecord(i, row.record);
}

// A gap ends the count: records A, null, B count as 1. Sorting and BringSelectedFirst touch only
// this leading part.
int ListRowTable::Count() const
{
    int n = 0;
    while (n < m_capacity && m_rows[n].record)
        ++n;
    return n;
}

int ListRowTable::GetCounter(int k) const
{
    if (!m_counters)
        return 0;
    switch (k) {
    case 0:
        return m_counters->currentSet;
    case 1:
        return m_counters->selected;
    case 2:
        return m_counters->disabled;
    case 3:
        return m_counters->marked;
    default:
        return 0;
    }
}

// Does nothing without counters, not even to the stored flags. Stored flags lack kRowCurrent, so
// clearing that bit leaves the current row as it is, and toggling it makes row i current.
void ListRowTable::SetFlags(int i, DWORD bits, RowFlagOp op)
{
    if (!m_counters)
        return;
    if (!InRange(i)) {
        if (bits & kRowCurrent)
            m_counters->current = -1;
        return;
    }
    const DWORD old = m_rows[i].flags;
    // The old bits leave the totals before the new ones enter, so a bit that stays set is not
    // counted twice.
    CountBits(*m_counters, old, -1);
    const DWORD now = ApplyOp(old, bits, op);
    m_rows[i].flags = now & ~kRowCurrent;
    if (now & kRowCurrent) {
        m_counters->current = i;
        m_counters->currentSet = 1;
    }
    CountBits(*m_counters, now, +1);
}

void ListRowTable::BringSelectedFirst()
{
    const int n = Count();
    int selected = 0;
    for (int i = 0; i < n; ++i)
        if (m_rows[i].flags & kRowSelected)
            ++selected;
    for (int j = 0; j < selected; ++j) {
        if (m_rows[j].flags & kRowSelected)
            continue;
        int k = j + 1;
        while (k < n && !(m_rows[k].flags & kRowSelected))
            ++k;
        if (k >= n)
            break;
        // The displaced row goes to where the selected one was, so unselected rows can change
        // order: U1, S1, U2, S2 becomes S1, S2, U2, U1.
        const ListRow swap = m_rows[j];
        m_rows[j] = m_rows[k];
        m_rows[k] = swap;
    }
}

void ListRowTable::Sort(ListCompare compare, int key, BOOL descending)
{
    const int n = Count();
    if (n < 2 || !compare)
        return;
    // Holds the largest left half, (n + 1) / 2 rows, plus one: 5 rows have a left half of 3 and
    // get 4 slots.
    std::vector<ListRow> scratch(static_cast<size_t>((n + 1) / 2 + 1));
    MergeSort(scratch.data(), 0, n - 1, compare, key, descending);
}

void ListRowTable::MergeSort(ListRow* scratch, int lo, int hi, ListCompare compare, int key, BOOL descending)
{
    if (lo >= hi)
        return;
    const int mid = lo + (hi - lo) / 2;
    MergeSort(scratch, lo, mid, compare, key, descending);
    MergeSort(scratch, mid + 1, hi, compare, key, descending);
    const int leftCount = mid - lo + 1;
    // Only the left half is copied out. While any of it is still waiting, the write position stays
    // behind r, so no unread right row is overwritten.
    for (int i = 0; i < leftCount; ++i)
        scratch[i] = m_rows[lo + i];
    const int sign = descending ? -1 : 1;
    int l = 0;
    int r = mid + 1;
    int out = lo;
    while (l < leftCount && r <= hi) {
        // Compare the signs only: a comparison may answer any int.
        const int c = compare(scratch[l].record, m_rows[r].record, key, descending);
        // Ties yield 0 and take the left row in both directions, which keeps the sort stable. In
        // descending order, a c of 40 becomes -1 and the left row goes first.
        const int ordered = (c > 0) ? sign : (c < 0 ? -sign : 0);
        if (ordered > 0)
            m_rows[out++] = m_rows[r++];
        else
            m_rows[out++] = scratch[l++];
    }
    // Right rows that remain are already in place.
    while (l < leftCount)
        m_rows[out++] = scratch[l++];
}

// --- CListSorter -----------------------------------------------------------------------------

CListSorter::CListSorter(const CGameDataList& list, ListCompare compare)
    : m_compare(compare)
{
    const int n = list.GetCount();
    m_rows = n > 0 ? new ListRow[static_cast<size_t>(n)] : nullptr;
    // The table keeps pointers to this object's counters and rows, so a copied sorter would share
    // them; the header deletes copying.
    m_table.Init(&m_counters, m_rows, n);
    int i = 0;
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos && i < n; ++i)
        m_table.SetRecord(i, CGameDataList::GetNext(pos));
}

CListSorter::~CListSorter()
{
    delete[] m_rows;
}

// The records were copied out in the constructor, so list may be the very list the sorter was
// built from.
void CListSorter::SortInto(CGameDataList& list, BOOL descending)
{
    list.RemoveAll();
    m_table.Sort(m_compare, 0, descending);
    const int n = m_table.Count();
    for (int i = 0; i < n; ++i)
        list.Add(m_table.GetRecord(i));
}

// --- name comparisons -------------------------------------------------------------------------

namespace {

// An invalid record gives an empty text, which puts it first in ascending order and last in
// descending order.
CString NameOf(CGameData* record)
{
    CString text;
    if (IsGameObjectValid(record))
        record->GetParamText(5, text);
    return text;
}

int CompareNames(CGameData* a, CGameData* b)
{
    // Both temporary strings live until the comparison returns, so the pointers into them stay
    // valid.
    return _mbscmp(static_cast<const char*>(NameOf(a)), static_cast<const char*>(NameOf(b)));
}

// Null for a record that is not a force, so such a record is compared by whatever NameOf makes of
// null.
CGameData* RulerOf(CGameData* record)
{
    const auto* force = DowncastGameObject<CForceData>(record);
    return force ? force->GetRuler() : nullptr;
}

CGameData* LeaderOf(CGameData* record)
{
    const auto* force = DowncastGameObject<CForceData>(record);
    return force ? force->GetLeader() : nullptr;
}

CGameData* UnitLeaderOf(CGameData* record)
{
    auto* unit = DowncastGameObject<CUnitData>(record);
    return unit ? unit->GetLeader() : nullptr;
}

} // namespace

int CompareByName(CGameData* a, CGameData* b, int, BOOL)
{
    return CompareNames(a, b);
}

int CompareForcesByRulerName(CGameData* a, CGameData* b, int, BOOL)
{
    return CompareNames(RulerOf(a), RulerOf(b));
}

int CompareForcesByLeaderName(CGameData* a, CGameData* b, int, BOOL)
{
    return CompareNames(LeaderOf(a), LeaderOf(b));
}

int CompareUnitsByLeaderName(CGameData* a, CGameData* b, int, BOOL)
{
    return CompareNames(UnitLeaderOf(a), UnitLeaderOf(b));
}
