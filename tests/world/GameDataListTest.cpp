/*
 * Exercises the ordered lists of world records: filling them from a table or id array, filtering,
 * sorting, set operations, random picks and the node storage beneath. The lists hold plain
 * pointers, so a record can appear twice, an element can be null, and a change to a record shows
 * through the lists that hold it. Predicates and key functions receive a CListBlock whose element
 * is the record in hand, and larger block types carry bounds or references along. Many checks turn
 * the list into a string of record names, so an expected order reads as text.
 */
#include "world/lists/GameDataList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/dovaded/Dovaded.h"

namespace {

// A record with one parameter (id 0) whose validity a test can switch off.
class CTestRecord : public CGameData {
    DECLARE_DYNAMIC(CTestRecord)
public:
    int value = 0;
    char name = '?';
    bool valid = true;
    BOOL IsValid() const override { return valid && CGameData::IsValid(); }
    // Other ids give the negated value, so a sort or search that passed on the wrong id would come
    // out reversed.
    int GetParam(int paramId) override { return paramId == 0 ? value : -value; }
};
IMPLEMENT_DYNAMIC(CTestRecord, CGameData)

class COtherRecord : public CGameData {
    DECLARE_DYNAMIC(COtherRecord)
};
IMPLEMENT_DYNAMIC(COtherRecord, CGameData)

constexpr int kTableSize = 8;

// A list over a small table of its own, as the typed lists draw from the
// world tables.
class CTestList : public CVornDataList {
public:
    // Without a table the capacity is 0 and GetElement answers null, which is enough for lists
    // filled by hand or from other lists.
    explicit CTestList(std::vector<CGameData*>* table = nullptr)
        : CVornDataList(RUNTIME_CLASS(CTestRecord))
        , m_table(table)
    {
    }
    CGameData* GetElement(int index) override
    {
        // An index outside the table gives null instead of reading past the vector; the id array
        // test relies on this with entry 200.
        return m_table && index >= 0 && index < static_cast<int>(m_table->size()) ? (*m_table)[index] : nullptr;
    }
    int GetCapacity() override { return m_table ? static_cast<int>(m_table->size()) : 0; }

private:
    std::vector<CGameData*>* m_table;
};

class ListTest : public testing::Test {
protected:
    // Record i gets the value 10 * i and the letter i places after a, so c is 20 and h is 70.
    // Tests that need other keys overwrite the values.
    void SetUp() override
    {
        for (int i = 0; i < kTableSize; ++i) {
            records[i].SetKind(kGameDataPerson);
            records[i].SetIndex(i);
            records[i].value = i * 10;
            records[i].name = static_cast<char>('a' + i);
            table.push_back(&records[i]);
        }
    }

    // The names of the elements in list order; null shows as '-'.
    static std::string Names(const CGameDataList& list)
    {
        std::string s;
        // GetNext returns the element at pos and moves pos on, so the loop has no step of its own.
        // It ends when pos becomes null, not at a null element.
        for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
            auto* r = static_cast<CTestRecord*>(CGameDataList::GetNext(pos));
            s += r ? r->name : '-';
        }
        return s;
    }

    void Fill(CGameDataList& list, const std::string& names)
    {
        list.RemoveAll();
        for (char c : names)
            list.Add(&records[c - 'a']);
    }

    CTestRecord records[kTableSize];
    std::vector<CGameData*> table;
};

int IsEvenValue(CListBlock* block)
{
    return static_cast<CTestRecord*>(block->element)->value % 20 == 0 ? 1 : 0;
}

// The cast holds only if the caller passes a CListTest. Rejection is -1 here and not 0, which
// checks that the list code accepts positive results only and not any non-zero one.
int InBounds(CListBlock* block)
{
    auto* test = static_cast<CListTest*>(block);
    const int v = static_cast<CTestRecord*>(block->element)->value;
    return v >= test->low && v <= test->high ? 1 : -1;
}

int AtLeast(CListBlock* block)
{
    return static_cast<CTestRecord*>(block->element)->value >= static_cast<CListTest*>(block)->low ? 1 : 0;
}

int ValueKey(CListBlock* block)
{
    return static_cast<CTestRecord*>(block->element)->value;
}

int ZeroOrNegative(CListBlock*)
{
    return 0;
}

} // namespace

// Of the eight slots, 2 has the wrong class, 4 is invalid and 6 is null, which leaves five.
TEST_F(ListTest, FillAllKeepsOnlyValidRecordsOfTheElementKind)
{
    COtherRecord other;
    other.SetKind(kGameDataItem);
    other.SetIndex(2);
    table[2] = &other; // wrong class
    records[4].valid = false; // cleared slot
    table[6] = nullptr;
    CTestList list(&table);
    // h is in the list beforehand and appears once afterwards, so FillAll has to empty the list
    // first.
    list.Add(&records[7]);
    EXPECT_EQ(list.FillAll(), 5);
    EXPECT_EQ(Names(list), "abdfh");
    EXPECT_FALSE(list.IsElementKind(nullptr));
    EXPECT_FALSE(list.IsElementKind(&other));
    EXPECT_FALSE(list.IsElementKind(&records[4]));
    EXPECT_TRUE(list.IsElementKind(&records[0]));
}

TEST_F(ListTest, FillWhereAndExistsWhere)
{
    CTestList list(&table);
    Fill(list, "h");
    EXPECT_EQ(list.FillWhere(IsEvenValue), 4);
    EXPECT_EQ(Names(list), "aceg");
    EXPECT_EQ(list.FillWhere(IsEvenValue, true), 8) << "append keeps what was there";
    // The result is 0 although eight elements remain, so it cannot be taken for the count in this
    // case.
    EXPECT_EQ(list.FillWhere(nullptr, true), 0);
    EXPECT_EQ(list.GetCount(), 8) << "no predicate with append leaves the list";
    EXPECT_EQ(list.FillWhere(nullptr), 0);
    EXPECT_TRUE(list.IsEmpty()) << "no predicate without append empties";

    CListTest bounds(20, 50);
    EXPECT_EQ(list.FillWhereWithArgs(InBounds, &bounds), 4);
    EXPECT_EQ(Names(list), "cdef");
    EXPECT_EQ(bounds.low, 20);
    EXPECT_TRUE(list.ExistsWhereWithArgs(InBounds, &bounds));
    CListTest none(1000, 2000);
    EXPECT_FALSE(list.ExistsWhereWithArgs(InBounds, &none));
    EXPECT_FALSE(list.ExistsWhere(nullptr));
    EXPECT_FALSE(list.ExistsWhere(ZeroOrNegative)) << "0 is not acceptance";
}

TEST_F(ListTest, FilterFromCopiesWithoutPredicateAndSkipsNulls)
{
    CTestList source;
    Fill(source, "abcd");
    source.Add(nullptr);
    records[1].valid = false; // filters make no validity test
    CTestList list;
    EXPECT_EQ(list.FilterFrom(source, IsEvenValue), 2);
    EXPECT_EQ(Names(list), "ac");
    EXPECT_EQ(list.FilterFrom(source, nullptr), 5);
    EXPECT_EQ(Names(list), "abcd-");
    EXPECT_EQ(list.FilterFromWithValue(source, AtLeast, 10), 3) << "the value sits in the low bound";
    EXPECT_EQ(Names(list), "bcd");
    CTestList empty;
    EXPECT_EQ(list.FilterFrom(empty, nullptr, true), 0) << "an empty source answers 0";
    // The empty source above left b, c and d in place. Filtering them into the same list keeps c,
    // so the elements must not be lost by clearing the target before they are read.
    EXPECT_EQ(list.FilterFrom(list, IsEvenValue), 1) << "a list filtered into itself";
    EXPECT_EQ(Names(list), "c");
}

// Mode 0 sorts from high to low and mode 1 from low to high; the other modes tried, 2 and -1,
// answer 0 and change nothing. Records a and c share the key 5 and keep their order both ways.
TEST_F(ListTest, StableSortByKeyInBothModes)
{
    // a(5), b(7), c(5), d(9)
    records[0].value = 5;
    records[1].value = 7;
    records[2].value = 5;
    records[3].value = 9;
    struct Case {
        int mode;
        const char* order;
        int result;
    } cases[] = {{0, "dbac", 1}, {1, "acbd", 1}, {2, "abcd", 0}, {-1, "abcd", 0}};
    for (const Case& c : cases) {
        CTestList list;
        Fill(list, "abcd");
        EXPECT_EQ(list.SortByKey(ValueKey, c.mode), c.result) << c.mode;
        EXPECT_EQ(Names(list), c.order) << c.mode;
        Fill(list, "abcd");
        EXPECT_EQ(list.SortByParam(0, c.mode), c.result) << c.mode;
        EXPECT_EQ(Names(list), c.order) << c.mode;
    }
    CTestList list;
    Fill(list, "cba");
    EXPECT_EQ(list.SortByKey(nullptr, 0), 0);
    EXPECT_EQ(Names(list), "cba");
    Fill(list, "b");
    // Mode 2 was refused for four elements but gives 1 here, so a single element counts as sorted
    // whatever the mode.
    EXPECT_EQ(list.SortByKey(ValueKey, 2), 1) << "one element: nothing to sort";
}

TEST_F(ListTest, StableSortKeepsTableOrderAmongManyEqualKeys)
{
    for (int i = 0; i < kTableSize; ++i)
        records[i].value = i % 3; // keys 0 1 2 0 1 2 0 1
    CTestList list(&table);
    list.FillAll();
    list.SortByParam(0, 1);
    EXPECT_EQ(Names(list), "adgbehcf");
    list.FillAll();
    list.SortByParam(0, 0);
    EXPECT_EQ(Names(list), "cfbehadg");
}

TEST_F(ListTest, SortByWorkValue)
{
    CTestList list;
    Fill(list, "abc");
    records[0].SetWorkValue(3);
    records[1].SetWorkValue(-1);
    records[2].SetWorkValue(3);
    list.SortByKey(KeyWorkValue, 0);
    EXPECT_EQ(Names(list), "acb");
}

TEST_F(ListTest, FilterSortedInsertsInKeyOrderAndKeepsSourceOrderOfEqualKeys)
{
    records[0].value = 20; // a
    records[1].value = 40; // b
    records[2].value = 20; // c
    records[3].value = 60; // d
    records[4].value = 40; // e
    CTestList source;
    Fill(source, "abcde");
    CTestList list;
    CListBlock block;
    EXPECT_EQ(list.FilterSortedFromWithArgs(source, IsEvenValue, ValueKey, &block, 0), 5);
    EXPECT_EQ(Names(list), "dbeac");
    EXPECT_EQ(list.FilterSortedFromWithArgs(source, IsEvenValue, ValueKey, &block, 1), 5);
    EXPECT_EQ(Names(list), "acbed");

    Fill(list, "h");
    // h has the key 70 and would come last if it took part. With a predicate, only the newly
    // accepted elements are placed by key, behind what was there.
    EXPECT_EQ(list.FilterSortedFromWithArgs(source, IsEvenValue, ValueKey, &block, 1, true), 6);
    EXPECT_EQ(Names(list), "hacbed") << "elements already there stay in front";

    Fill(list, "h"); // h = 70
    EXPECT_EQ(list.FilterSortedFromWithArgs(source, nullptr, ValueKey, &block, 1, true), 6);
    EXPECT_EQ(Names(list), "acbedh") << "without a predicate the whole list is sorted";

    EXPECT_EQ(list.FilterSortedFromWithArgs(source, IsEvenValue, nullptr, &block, 1), 5);
    EXPECT_EQ(Names(list), "abcde") << "without a key it is a plain filter";
    EXPECT_EQ(list.FilterSortedFromWithArgs(source, IsEvenValue, ValueKey, &block, 3), 5);
    EXPECT_EQ(Names(list), "abcde");
}

// The terminator is 255 for bytes, 0xFFFF for words and -1 for ints. In the byte array, 3 gives d,
// 5 is invalid and skipped, and the walk ends at 255 without reaching 4.
TEST_F(ListTest, FillFromIdArraysStopAtTheTerminatorAndSkipInvalid)
{
    CTestList list(&table);
    records[5].valid = false;
    const BYTE bytes[] = {3, 5, 255, 4};
    EXPECT_EQ(list.FillFromByteIds(bytes, 4), 1);
    EXPECT_EQ(Names(list), "d");
    // 200 lies past the table of eight but is no terminator, so the walk goes on to 2 and stops at
    // 0xFFFF.
    const WORD words[] = {1, 5, 200, 2, 0xFFFF, 3};
    EXPECT_EQ(list.FillFromWordIds(words, 6), 2) << "invalid and out-of-table entries are skipped";
    EXPECT_EQ(Names(list), "bc");
    const int ints[] = {7, 0, -1, 1};
    EXPECT_EQ(list.FillFromIntIds(ints, 2), 2) << "the length bounds the walk";
    EXPECT_EQ(Names(list), "ha");
    EXPECT_EQ(list.FillFromIntIds(nullptr, 5), 0);
    EXPECT_EQ(Names(list), "ha") << "a null array leaves the list";
}

TEST_F(ListTest, PositionsFromTheNearerEnd)
{
    CTestList list;
    Fill(list, "abcde");
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(list.FindIndex(5), nullptr);
    EXPECT_EQ(list.GetAtIndex(5), nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.GetAtIndex(i), &records[i]);
    EXPECT_EQ(list.FindIndex(0), list.GetHeadPosition());
    EXPECT_EQ(list.FindIndex(4), list.GetTailPosition());
}

TEST_F(ListTest, RandomPickWithASeededGenerator)
{
    CTestList list;
    EXPECT_EQ(list.GetRandom(), nullptr);
    EXPECT_EQ(list.RemoveRandom(), nullptr);
    Fill(list, "abcde");

    game_srand(1234);
    std::vector<CGameData*> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(list.GetRandom());
    game_srand(1234);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(list.GetRandom(), first[static_cast<size_t>(i)]) << "the same seed picks the same";

    game_srand(99);
    std::string removed;
    // RemoveRandom answers null once the list is empty, which ends the loop; this works because no
    // null element was put in.
    while (CGameData* r = list.RemoveRandom())
        removed += static_cast<CTestRecord*>(r)->name;
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, "abcde") << "every element is removed exactly once";
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ListTest, RemoveTruncateAndHeadOperations)
{
    CTestList list;
    Fill(list, "abcab");
    EXPECT_TRUE(list.Remove(&records[0]));
    EXPECT_EQ(Names(list), "bcab") << "the first from the head";
    EXPECT_FALSE(list.Remove(&records[7]));
    CTestList other;
    Fill(other, "bh");
    // The result is the number of elements left. Each element of other takes out one occurrence,
    // so bcab loses its first b and keeps the second, and h, which is not there, changes nothing.
    EXPECT_EQ(list.RemoveAllOf(other), 3);
    EXPECT_EQ(Names(list), "cab");
    EXPECT_EQ(list.TruncateTo(1), 1);
    EXPECT_EQ(Names(list), "c");
    EXPECT_EQ(list.TruncateTo(-3), 0);
    EXPECT_EQ(list.RemoveHead(), nullptr) << "an empty list answers null";
    EXPECT_EQ(list.RemoveTail(), nullptr);

    Fill(list, "a");
    Fill(other, "bcd");
    // The count is taken from the tail of the source: the last two of bcd go in front in their own
    // order. AddFrom below counts from the head and takes b.
    list.AddHeadFrom(other, 2);
    EXPECT_EQ(Names(list), "cda");
    list.AddFrom(other, 1);
    EXPECT_EQ(Names(list), "cdab");
    list.AddFromIfAny(nullptr);
    // The end of the walk has to be fixed before the first element is added, or it would follow
    // its own additions without end.
    list.AddFrom(list);
    EXPECT_EQ(Names(list), "cdabcdab") << "a list appended to itself doubles once";
    list.CopyFromOrClear(nullptr);
    EXPECT_TRUE(list.IsEmpty());
    list.CopyFrom(other);
    EXPECT_EQ(Names(list), "bcd");
}

TEST_F(ListTest, IntersectionUnionAndDifference)
{
    CTestList x;
    CTestList y;
    CTestList list;
    Fill(x, "abcd");
    Fill(y, "dbh");
    // The result follows the order of the first operand, so b comes before d although y has them
    // the other way round.
    EXPECT_EQ(list.IntersectionOf(x, y), 2);
    EXPECT_EQ(Names(list), "bd");
    CTestList empty;
    EXPECT_EQ(list.IntersectionOf(x, empty), 0);
    Fill(list, "hab");
    EXPECT_EQ(list.IntersectWith(y), 2);
    EXPECT_EQ(Names(list), "hb");

    EXPECT_EQ(list.UnionOf(&x, y), 5);
    EXPECT_EQ(Names(list), "abcdh");
    EXPECT_EQ(list.UnionOf(nullptr, y), 3);
    // [x, y] united with [y, z] gives [y, z, x].
    Fill(list, "ab");
    Fill(y, "bc");
    EXPECT_EQ(list.UnionWith(&y), 3);
    EXPECT_EQ(Names(list), "bca");

    Fill(x, "aa");
    Fill(y, "ab");
    // Equal counts are not enough: each element of the left list must occur in the right one. Both
    // entries of aa are found in ab, but b is not found in aa, so swapping the sides changes the
    // answer.
    EXPECT_EQ(x.DiffersFrom(y), 0) << "same count, every element found";
    EXPECT_EQ(y.DiffersFrom(x), 1);
    EXPECT_EQ(empty.DiffersFrom(CTestList()), 0);
    Fill(x, "abc");
    EXPECT_EQ(x.DiffersFrom(y), 1);
}

TEST_F(ListTest, SumsBestAndIndexes)
{
    CTestList list;
    Fill(list, "bcd");
    list.Add(nullptr);
    EXPECT_EQ(list.SumOf(ValueKey), 60);
    EXPECT_EQ(list.SumOf(nullptr), 0);
    EXPECT_EQ(list.SumOfWithValue(AtLeast, 20), 2);

    int best = -7;
    EXPECT_EQ(list.FindBestByParam(&best, 0, true), &records[3]);
    EXPECT_EQ(best, 30);
    EXPECT_EQ(list.FindBestByParam(&best, 0, false), &records[1]);
    EXPECT_EQ(best, 10);
    records[2].value = 10;
    EXPECT_EQ(list.FindBestByParam(&best, 0, false), &records[1]) << "the first of equals";
    CTestList empty;
    best = -7;
    EXPECT_EQ(empty.FindBestByParam(&best, 0, true), nullptr);
    EXPECT_EQ(best, -7);

    records[2].valid = false;
    int indexes[4] = {9, 9, 9, 9};
    // b and d have the indexes 1 and 3, while the invalid c and the null are left out. The result
    // counts the indexes written, and the rest of the array is filled with -1.
    EXPECT_EQ(list.GetIndexArray(indexes, 4), 2);
    EXPECT_EQ(indexes[0], 1);
    EXPECT_EQ(indexes[1], 3);
    EXPECT_EQ(indexes[2], -1);
    EXPECT_EQ(indexes[3], -1);
    EXPECT_EQ(list.GetIndexArray(indexes, 1), 1);
}

TEST_F(ListTest, PredicateHelpersAndBlocks)
{
    CListBlock block;
    EXPECT_TRUE(TestListPredicate(IsEvenValue, &block, &records[2]));
    EXPECT_EQ(block.element, &records[2]);
    EXPECT_FALSE(TestListPredicate(IsEvenValue, &records[1]));
    EXPECT_FALSE(TestListPredicate(nullptr, &records[2]));
    records[2].valid = false;
    EXPECT_FALSE(TestListPredicate(IsEvenValue, &records[2]));
    EXPECT_EQ(CallListPredicate(IsEvenValue, nullptr, &records[0]), 1) << "a missing block is a bare block";
    CListTest bounds(0, 5);
    EXPECT_EQ(CallListPredicate(InBounds, &bounds, &records[1]), -1);
    // InBounds would read through the null element, so 0 has to come back without calling it.
    EXPECT_EQ(CallListPredicate(InBounds, &bounds, nullptr), 0);

    CListRefTest ref(&records[3], 4, 9);
    EXPECT_EQ(ref.low, 4);
    ref.element = &records[1];
    // A new reference prepares the block for a new search: the element is dropped and the bounds 4
    // and 9 return to their widest values.
    ref.SetReference(&records[5]);
    EXPECT_EQ(ref.element, nullptr);
    EXPECT_EQ(ref.low, 0);
    EXPECT_EQ(ref.high, 0x7fffffff);
    EXPECT_EQ(ref.reference, &records[5]);
    CListRef2Test ref2(&records[0], &records[1]);
    EXPECT_EQ(ref2.GetSecondRecord(), &records[1]);
    CListRef2Test value2(&records[0], 42, 1, 2);
    EXPECT_EQ(value2.second, 42);
    CListPointTest point(POINT {12, 34});
    EXPECT_EQ(point.x, 12);
    EXPECT_EQ(point.high, 0x7fffffff);
    // Left 10 and right 2 are exchanged, so the stored rectangle has left <= right; top and bottom
    // are already in order.
    CListRectTest rect(RECT {10, 8, 2, 20});
    EXPECT_EQ(rect.rect.left, 2);
    EXPECT_EQ(rect.rect.right, 10);
    EXPECT_EQ(rect.rect.top, 8);
    EXPECT_EQ(rect.rect.bottom, 20);
}

// 1000 elements less 500 from the head plus 300 new heads make 800. The tail is not touched after
// the first loop, so index 799 is still records[999 % 8], which is h.
TEST_F(ListTest, ManyNodesAcrossBlocks)
{
    CTestList list;
    for (int i = 0; i < 1000; ++i)
        list.Add(&records[i % kTableSize]);
    EXPECT_EQ(list.GetCount(), 1000);
    for (int i = 0; i < 500; ++i)
        list.RemoveHead();
    for (int i = 0; i < 300; ++i)
        list.AddHead(&records[0]);
    EXPECT_EQ(list.GetCount(), 800);
    EXPECT_EQ(list.GetAtIndex(799), &records[999 % kTableSize]);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHead(), nullptr);
}

TEST_F(ListTest, AListEmptiedElementByElementStartsOverHoweverItsFirstElementIsPut)
{
    // Each time the list first grows past the nodes it holds itself into
    // allocated blocks and is emptied one element at a time.
    using Put = CGameDataList::Position (*)(CGameDataList&, CGameData*);
    const std::vector<std::pair<std::string, Put>> ways = {
        {"Add", [](CGameDataList& l, CGameData* r) { return l.Add(r); }},
        {"AddHead", [](CGameDataList& l, CGameData* r) { return l.AddHead(r); }},
        {"InsertBefore the head", [](CGameDataList& l, CGameData* r) { return l.InsertBefore(nullptr, r); }},
        {"InsertAfter the tail", [](CGameDataList& l, CGameData* r) { return l.InsertAfter(nullptr, r); }},
    };
    CTestList list;
    for (const auto& [way, put] : ways) {
        // From the second round on, the four elements of the round before are still in the list
        // and are removed together with these thirty.
        for (int i = 0; i < 30; ++i)
            list.Add(&records[i % kTableSize]);
        while (list.RemoveHead()) { }
        ASSERT_TRUE(list.IsEmpty()) << way;

        // The first element of an emptied list has to be both head and tail, whichever call put it
        // there; stale links to removed nodes would show in the checks below.
        const CGameDataList::Position first = put(list, &records[2]);
        EXPECT_EQ(list.GetHeadPosition(), first) << way;
        EXPECT_EQ(list.GetTailPosition(), first) << way;
        list.AddHead(&records[1]);
        list.Add(&records[3]);
        list.InsertAfter(first, &records[7]);
        EXPECT_EQ(Names(list), "bchd") << way;
        EXPECT_EQ(list.GetCount(), 4) << way;
    }
}
