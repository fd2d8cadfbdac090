// Lists of world records: ordered lists of pointers into the fixed world
// tables, filled, filtered, combined, picked from and sorted through
// caller-supplied predicates and key functions. A list never owns a record;
// records live in their tables for the whole run.
#pragma once

#include "platform/mfc/Object.h"
#include "platform/win32/Types.h"
#include "world/lists/PtrNodeList.h"
#include "world/records/GameData.h"

// --- argument blocks -------------------------------------------------------
// Predicates and key functions receive one pointer to a block whose first
// word the list sets to the current element before each call; the list reads
// and writes nothing else in it. The bare block is this first word alone.
struct CListBlock {
    CGameData* element = nullptr;
};

constexpr int kListTestHighest = 0x7fffffff;

struct CListTest : CListBlock {
    int low = 0;
    int high = 0;
    CListTest(int lowBound, int highBound)
        : low(lowBound)
        , high(highBound)
    {
    }
};

// A value block is a CListTest whose low bound holds the value.
inline CListTest MakeListValueBlock(int value)
{
    return CListTest(value, 0);
}

struct CListRefTest : CListTest {
    CGameData* reference = nullptr; // the force, city, person or unit compared with
    explicit CListRefTest(CGameData* ref, int lowBound = 0, int highBound = kListTestHighest)
        : CListTest(lowBound, highBound)
        , reference(ref)
    {
    }
    void SetReference(CGameData* ref)
    {
        element = nullptr;
        low = 0;
        high = kListTestHighest;
        reference = ref;
    }
};

struct CListRef2Test : CListTest {
    CGameData* reference = nullptr;
    INT_PTR second = 0; // a second record pointer or a plain value
    CListRef2Test(CGameData* ref, CGameData* ref2, int lowBound = 0, int highBound = kListTestHighest)
        : CListTest(lowBound, highBound)
        , reference(ref)
        , second(reinterpret_cast<INT_PTR>(ref2))
    {
    }
    CListRef2Test(CGameData* ref, int value, int lowBound = 0, int highBound = kListTestHighest)
        : CListTest(lowBound, highBound)
        , reference(ref)
        , second(value)
    {
    }
    CGameData* GetSecondRecord() const { return reinterpret_cast<CGameData*>(second); }
};

struct CListPointTest : CListTest {
    int x = 0; // map units
    int y = 0;
    explicit CListPointTest(POINT point, int lowBound = 0, int highBound = kListTestHighest)
        : CListTest(lowBound, highBound)
        , x(point.x)
        , y(point.y)
    {
    }
};

struct CListRectTest : CListBlock {
    RECT rect {};
    // Normalised so that left <= right and top <= bottom.
    explicit CListRectTest(const RECT& r);
};

// low <= value <= high of a CListTest block.
inline bool IsWithinListBounds(const CListBlock* block, int value)
{
    const auto* test = static_cast<const CListTest*>(block);
    return test->low <= value && value <= test->high;
}

// A predicate accepts the element when it answers more than 0; a key
// function answers a signed 32-bit key; a sum function a value to add.
using ListPredicate = int (*)(CListBlock* block);
using ListKeyFunction = int (*)(CListBlock* block);

// --- the lists -------------------------------------------------------------

class CGameDataList : public CObject {
    DECLARE_DYNAMIC(CGameDataList)
public:
    using Position = TPtrNodeList<CGameData>::Node*;
    static constexpr int kBlockSize = 10;

    explicit CGameDataList(const CRuntimeClass* elementClass = nullptr)
        : m_elementClass(elementClass)
    {
    }
    // The node list empties itself.
    ~CGameDataList() override = default;
    CGameDataList(const CGameDataList&) = delete;
    CGameDataList& operator=(const CGameDataList&) = delete;

    // The record with that index in the list's world table, null outside.
    virtual CGameData* GetElement(int index);
    // The size of that table.
    virtual int GetCapacity();

    const CRuntimeClass* GetElementClass() const { return m_elementClass; }

    // --- the pointer list itself
    int GetCount() const { return m_list.GetCount(); }
    bool IsEmpty() const { return m_list.IsEmpty(); }
    Position GetHeadPosition() const { return m_list.GetHeadPosition(); }
    Position GetTailPosition() const { return m_list.GetTailPosition(); }
    CGameData* GetHead() const { return m_list.GetHead(); }
    CGameData* GetTail() const { return m_list.GetTail(); }
    static CGameData* GetNext(Position& pos) { return TPtrNodeList<CGameData>::GetNext(pos); }
    static CGameData* GetPrev(Position& pos) { return TPtrNodeList<CGameData>::GetPrev(pos); }
    Position InsertBefore(Position pos, CGameData* record) { return m_list.InsertBefore(pos, record); }
    Position InsertAfter(Position pos, CGameData* record) { return m_list.InsertAfter(pos, record); }
    void RemoveAt(Position pos) { m_list.RemoveAt(pos); }
    void RemoveAll() { m_list.RemoveAll(); }

    Position Add(CGameData* record) { return m_list.AddTail(record); }
    Position AddHead(CGameData* record) { return m_list.AddHead(record); }
    // Null for an empty list.
    CGameData* RemoveHead() { return m_list.RemoveHead(); }
    CGameData* RemoveTail() { return m_list.RemoveTail(); }
    bool Remove(CGameData* record);
    bool Contains(const CGameData* record) const { return m_list.Find(record) != nullptr; }
    int RemoveAllOf(const CGameDataList& other);
    int TruncateTo(int n);

    Position FindIndex(int n) const;
    CGameData* GetAtIndex(int n) const;
    CGameData* GetRandom() const;
    CGameData* RemoveRandom();

    void AddFrom(const CGameDataList& other, int n = kListTestHighest);
    void AddFromIfAny(const CGameDataList* other, int n = kListTestHighest);
    void AddHeadFrom(const CGameDataList& other, int n = kListTestHighest);
    void CopyFrom(const CGameDataList& other);
    void CopyFromOrClear(const CGameDataList* other);

    int FillAll();
    int FillWhereWithArgs(ListPredicate predicate, CListBlock* block, bool append = false);
    int FillWhere(ListPredicate predicate, bool append = false);
    int FilterFromWithArgs(
        const CGameDataList& source, ListPredicate predicate, CListBlock* block, bool append = false);
    int FilterFrom(const CGameDataList& source, ListPredicate predicate, bool append = false);
    int FilterFromWithValue(const CGameDataList& source, ListPredicate predicate, int value, bool append = false);
    int FilterSortedFromWithArgs(const CGameDataList& source, ListPredicate predicate, ListKeyFunction key,
        CListBlock* block, int mode, bool append = false);
    bool ExistsWhereWithArgs(ListPredicate predicate, CListBlock* block);
    bool ExistsWhere(ListPredicate predicate);

    // Entries are table indexes; 255, 0xFFFF and -1 end the arrays.
    int FillFromByteIds(const BYTE* ids, int length);
    int FillFromWordIds(const WORD* ids, int length);
    int FillFromIntIds(const int* ids, int length);

    int IntersectionOf(const CGameDataList& a, const CGameDataList& b);
    int IntersectWith(const CGameDataList& b);
    int UnionOf(const CGameDataList* a, const CGameDataList& b);
    int UnionWith(const CGameDataList* a);
    int DiffersFrom(const CGameDataList& other) const;

    // Mode 0 descending, 1 ascending; equal keys keep their order.
    int SortByKeyWithArgs(ListKeyFunction key, CListBlock* block, int mode);
    int SortByKey(ListKeyFunction key, int mode);
    int SortByParam(int paramId, int mode);

    int SumOfWithArgs(ListKeyFunction fn, CListBlock* block) const;
    int SumOf(ListKeyFunction fn) const;
    int SumOfWithValue(ListKeyFunction fn, int value) const;
    CGameData* FindBestByParam(int* value, int paramId, bool highest) const;
    int GetIndexArray(int* indexes, int n) const;

    bool IsElementKind(const CGameData* record) const;

private:
    template <class KeyOf> int SortByKeys(KeyOf keyOf, int mode);

    const CRuntimeClass* m_elementClass;
    TPtrNodeList<CGameData> m_list {kBlockSize};
};

class CVornDataList : public CGameDataList {
    DECLARE_DYNAMIC(CVornDataList)
public:
    explicit CVornDataList(const CRuntimeClass* elementClass = nullptr)
        : CGameDataList(elementClass)
    {
    }
};

// The element's work value, the CGameData word that Clear resets and in
// which callers store a computed value before sorting.
int KeyWorkValue(CListBlock* block);

// The block's element narrowed to a valid record of the class; null for
// another class or an invalid record.
template <class T> T* GetListElement(CListBlock* block)
{
    return block ? DowncastGameObject<T>(block->element) : nullptr;
}
// The reference of a CListRefTest block as given, and narrowed like the
// element.
inline CGameData* GetListReferenceRecord(CListBlock* block)
{
    return block ? static_cast<CListRefTest*>(block)->reference : nullptr;
}
template <class T> T* GetListReference(CListBlock* block)
{
    return block ? DowncastGameObject<T>(static_cast<CListRefTest*>(block)->reference) : nullptr;
}

// True when a predicate and a valid record are given and the predicate
// accepts the record.
bool TestListPredicate(ListPredicate predicate, CListBlock* block, CGameData* record);
bool TestListPredicate(ListPredicate predicate, CGameData* record);
// The predicate's value for the record; 0 when either is missing or the
// record is not valid.
int CallListPredicate(ListPredicate predicate, CListBlock* block, CGameData* record);
