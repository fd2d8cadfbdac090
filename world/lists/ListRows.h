// Rows of records with flags, in storage the owner supplies: the list dialogs
// and the small map's list mode keep their rows here, and CListSorter sorts a
// record list through the same table with a stable merge sort.
#pragma once

#include "platform/win32/Types.h"

class CGameData;
class CGameDataList;

// Row flags. The current-row bit is never stored: the counters hold the
// current row's index and reading a row's flags adds the bit for that row.
constexpr DWORD kRowCurrent = 0x1;
constexpr DWORD kRowSelected = 0x2;
constexpr DWORD kRowDisabled = 0x4;
constexpr DWORD kRowMarked = 0x8;

struct ListRow {
    CGameData* record = nullptr; // null ends the used part of the table
    DWORD flags = 0;
};

struct ListRowCounters {
    int current = -1; // current row index, -1 none
    int currentSet = 0; // 1 after a row was made current
    int selected = 0;
    int disabled = 0;
    int marked = 0;
};

enum RowFlagOp : int {
    kRowFlagsAssign = 0,
    kRowFlagsClear = 1,
    kRowFlagsKeep = 2,
    kRowFlagsSet = 3,
    kRowFlagsToggle = 4,
};

// Negative when a goes before b in ascending order, 0 for equal, positive
// otherwise. The direction is given so that special values can stay at the
// end both ways; the sort itself turns the sign for a descending order.
using ListCompare = int (*)(CGameData* a, CGameData* b, int key, BOOL descending);

class ListRowTable {
public:
    // Clears the whole array and the counters; no current row.
    void Init(ListRowCounters* counters, ListRow* rows, int capacity);

    // Nothing outside 0..capacity-1; answers i.
    int SetRecord(int i, CGameData* record);
    CGameData* GetRecord(int i) const;
    // The stored flags plus the current-row bit for the current row; 0 outside.
    DWORD GetFlags(int i) const;
    // Record and stored flags; null and 0 outside.
    ListRow GetRow(int i) const;
    // Assigns the flags, then the record; 0 and no change outside.
    int SetRow(int i, const ListRow& row);
    // Rows before the first null record.
    int Count() const;
    // 0 current-row-set flag, 1 selected, 2 disabled, 3 marked; others 0.
    int GetCounter(int k) const;
    int GetCurrent() const { return m_counters ? m_counters->current : -1; }
    CGameData* GetCurrentRecord() const { return GetRecord(GetCurrent()); }
    int GetCapacity() const { return m_capacity; }

    // Applies op to row i's flags and keeps the counters true. Outside the
    // table the current-row bit clears the current row.
    void SetFlags(int i, DWORD bits, RowFlagOp op);
    // Selected rows move to the front in their order; the current index stays.
    void BringSelectedFirst();
    // Stable merge sort of the counted rows; whole rows move, the current
    // index stays.
    void Sort(ListCompare compare, int key, BOOL descending);

private:
    bool InRange(int i) const { return m_rows && i >= 0 && i < m_capacity; }
    void MergeSort(ListRow* scratch, int lo, int hi, ListCompare compare, int key, BOOL descending);

    ListRowCounters* m_counters = nullptr;
    ListRow* m_rows = nullptr;
    int m_capacity = 0;
};

// Sorts a record list by a comparison function, stably.
class CListSorter {
public:
    CListSorter(const CGameDataList& list, ListCompare compare);
    ~CListSorter();
    CListSorter(const CListSorter&) = delete;
    CListSorter& operator=(const CListSorter&) = delete;

    // Empties list, then appends the sorted records (key 0).
    void SortInto(CGameDataList& list, BOOL descending);

private:
    ListRowTable m_table;
    ListRowCounters m_counters;
    ListRow* m_rows = nullptr;
    ListCompare m_compare;
};

// Name orders, texts compared by the code page 950 multibyte order.
// The text of parameter 5 of both records.
int CompareByName(CGameData* a, CGameData* b, int key, BOOL descending);
// Forces by the name of their ruler.
int CompareForcesByRulerName(CGameData* a, CGameData* b, int key, BOOL descending);
// Forces by the name of their own leader (a main force's ruler, a corps'
// commander).
int CompareForcesByLeaderName(CGameData* a, CGameData* b, int key, BOOL descending);
// Units by the name of their leading person.
int CompareUnitsByLeaderName(CGameData* a, CGameData* b, int key, BOOL descending);
