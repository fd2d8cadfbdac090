// The row table of the list dialogs, its stable merge sort, the list sorter
// and the name orders.
#include "world/lists/ListRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/win32/FileSystem.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/FullWorld.h"
#include "tests/world/StoreFakes.h"
#include "world/lists/TypedLists.h"
#include "world/records/PersonData.h"
#include "world/rules/WorldRules.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// A record with one sort key and a name (parameter 5).
class KeyRecord : public CGameData {
public:
    explicit KeyRecord(int k = 0, const char* n = "")
        : key(k)
        , name(n)
    {
        // The record claims the person kind but is no CPersonData, so it must not reach code that
        // casts it to one.
        SetKind(kGameDataPerson);
    }
    // Parameter 5 is the name, the one the name comparison reads. Other parameters give an empty
    // text, still with TRUE.
    BOOL GetParamText(int paramId, CString& text) override
    {
        text = paramId == 5 ? name.c_str() : "";
        return TRUE;
    }
    int key;
    std::string name;
};

// Compares instead of subtracting, since the sort test uses 0x7FFFFFFF and -0x7FFFFFFF, whose
// difference overflows an int. The casts are unchecked, so the table may hold nothing but
// KeyRecord objects here.
int CompareKeys(CGameData* a, CGameData* b, int, BOOL)
{
    const int ka = static_cast<KeyRecord*>(a)->key;
    const int kb = static_cast<KeyRecord*>(b)->key;
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

class RowTableTest : public ::testing::Test {
protected:
    static constexpr int kCapacity = 8;
    void Fill(std::vector<KeyRecord>& records)
    {
        // The table keeps pointers into the vector, so records must not grow or die while it is in
        // use. Init also has to empty the rows and counters: the sort test fills eight rows and
        // then three, and old rows would otherwise remain.
        table.Init(&counters, rows, kCapacity);
        for (size_t i = 0; i < records.size(); ++i)
            table.SetRecord(static_cast<int>(i), &records[i]);
    }
    std::vector<CGameData*> Records() const
    {
        std::vector<CGameData*> out;
        for (int i = 0; i < table.Count(); ++i)
            out.push_back(table.GetRecord(i));
        return out;
    }

    ListRowCounters counters;
    ListRow rows[kCapacity];
    ListRowTable table;
};

// Runs random flag operations on the table and on a simple model beside it. The table updates its
// counters as it goes, so each step compares them with a full recount.
TEST_F(RowTableTest, CountersMatchARecountAfterEveryFlagOperation)
{
    std::vector<KeyRecord> records(kCapacity);
    Fill(records);
    // A fixed seed gives the same steps on every run, so a failing step number can be reproduced.
    std::mt19937 random(43);
    int current = -1;
    for (int step = 0; step < 2000; ++step) {
        // random() % 10 - 1 gives -1 to 8, while valid rows are 0 to 7.
        const int i = static_cast<int>(random() % (kCapacity + 2)) - 1; // one outside at each end
        const DWORD bits = random() % 16;
        const auto op = static_cast<RowFlagOp>(random() % 5);
        const DWORD before = table.GetRow(i).flags;
        table.SetFlags(i, bits, op);
        // An outside index changes no row, but if the bits include the current one, it leaves the
        // table with no current row, whatever the operation.
        if (i < 0 || i >= kCapacity) {
            if (bits & kRowCurrent)
                current = -1;
        } else {
            // The model works on the flags read before the call. With before = 6 and bits = 3,
            // clear gives 4, keep 2, set 7 and toggle 5.
            DWORD now = before;
            switch (op) {
            case kRowFlagsAssign: now = bits; break;
            case kRowFlagsClear: now = before & ~bits; break;
            case kRowFlagsKeep: now = before & bits; break;
            case kRowFlagsSet: now = before | bits; break;
            case kRowFlagsToggle: now = before ^ bits; break;
            }
            // The stored flags never hold the current bit, so clear and keep cannot produce it
            // here. Assign, set and toggle do when it is among the bits; even toggling it on the
            // current row leaves that row current.
            if (now & kRowCurrent)
                current = i;
        }
        int counts[3] = {0, 0, 0};
        for (int r = 0; r < kCapacity; ++r) {
            EXPECT_EQ(table.GetRow(r).flags & kRowCurrent, 0u) << "the current bit is never stored";
            // Counter b + 1 belongs to flag bit b + 1, so the shift passes over the lowest bit,
            // which is the current row's.
            for (int b = 0; b < 3; ++b)
                counts[b] += (table.GetRow(r).flags >> (b + 1)) & 1;
        }
        // ASSERT ends the test at the first wrong step, because an error would carry over into all
        // later ones.
        ASSERT_EQ(table.GetCurrent(), current) << "step " << step;
        ASSERT_EQ(table.GetCounter(1), counts[0]) << "step " << step;
        ASSERT_EQ(table.GetCounter(2), counts[1]) << "step " << step;
        ASSERT_EQ(table.GetCounter(3), counts[2]) << "step " << step;
        if (current >= 0) {
            // GetFlags adds the current bit for the current row, while GetRow shows just what is
            // stored.
            ASSERT_EQ(table.GetFlags(current) & kRowCurrent, kRowCurrent);
        }
    }
}

TEST_F(RowTableTest, AssignAndCurrentRowFollowTheirRules)
{
    std::vector<KeyRecord> records(3);
    Fill(records);
    table.SetFlags(0, kRowSelected | kRowCurrent, kRowFlagsSet);
    EXPECT_EQ(table.GetCounter(1), 1);
    // Counter 0 reports whether there is a current row; it is not a count of stored bits.
    EXPECT_EQ(table.GetCounter(0), 1);
    table.SetFlags(0, 0, kRowFlagsAssign);
    EXPECT_EQ(table.GetCounter(1), 0);
    EXPECT_EQ(table.GetCurrent(), 0) << "clearing the current bit keeps the current row";
    table.SetFlags(2, kRowCurrent, kRowFlagsSet);
    EXPECT_EQ(table.GetCurrent(), 2);
    EXPECT_EQ(table.GetCurrentRecord(), &records[2]);
    // One past the end takes the current row away, as a list does when nothing is under the
    // cursor.
    table.SetFlags(kCapacity, kRowCurrent, kRowFlagsSet);
    EXPECT_EQ(table.GetCurrent(), -1);
    EXPECT_EQ(table.GetFlags(-1), 0u);
    EXPECT_EQ(table.GetRecord(kCapacity), nullptr);
    // A row set outside the table is refused with 0, and its selected flag must not reach the
    // counter.
    EXPECT_EQ(table.SetRow(kCapacity, ListRow {&records[0], kRowSelected}), 0);
    EXPECT_EQ(table.GetCounter(1), 0);
    EXPECT_EQ(table.GetCounter(4), 0);
}

TEST_F(RowTableTest, SelectedRowsComeFirstInTheirOrder)
{
    std::vector<KeyRecord> records(4); // U1 S1 U2 S2
    Fill(records);
    table.SetFlags(1, kRowSelected, kRowFlagsSet);
    table.SetFlags(3, kRowSelected, kRowFlagsSet);
    table.SetFlags(2, kRowCurrent, kRowFlagsSet);
    table.BringSelectedFirst();
    // Just the selected rows keep their order. The others end as U2 U1, which is what swapping
    // gives: S1 with U1, then S2 with U1. The current index stays 2.
    EXPECT_EQ(Records(), (std::vector<CGameData*> {&records[1], &records[3], &records[2], &records[0]}));
    EXPECT_EQ(table.GetFlags(0) & kRowSelected, kRowSelected);
    EXPECT_EQ(table.GetFlags(2) & kRowSelected, 0u);
    EXPECT_EQ(table.GetCurrent(), 2);
}

TEST_F(RowTableTest, TheTableEndsAtItsFirstNullRecord)
{
    std::vector<KeyRecord> records;
    for (int k : {5, 1, 0, 9})
        records.emplace_back(k);
    Fill(records);
    // The null splits the records: 5 and 1 before it are sorted to 1, 5, while the 9 after it
    // stays in row 3.
    table.SetRecord(2, nullptr);
    EXPECT_EQ(table.Count(), 2);
    table.Sort(CompareKeys, 0, FALSE);
    EXPECT_EQ(table.GetRecord(0), &records[1]);
    EXPECT_EQ(table.GetRecord(3), &records[3]) << "rows after the first null record are never sorted";
    table.SetRecord(0, nullptr);
    EXPECT_EQ(table.Count(), 0);
}

TEST_F(RowTableTest, SortIsStableBothWaysAndKeepsTheCurrentIndex)
{
    // The order lists original positions, so equal keys can be told apart. For keys 2 1 2 1 0 2 1
    // ascending, the 0 is record 4, the 1s are 1, 3, 6 and the 2s are 0, 2, 5. Descending reverses
    // the groups but not the records inside them.
    struct Case {
        std::vector<int> keys;
        BOOL descending;
        std::vector<int> order; // record indexes after the sort
    };
    const Case cases[] = {
        {{3, 3, 3, 3, 3}, FALSE, {0, 1, 2, 3, 4}},
        {{3, 3, 3, 3, 3}, TRUE, {0, 1, 2, 3, 4}},
        {{2, 1, 2, 1, 0, 2, 1}, FALSE, {4, 1, 3, 6, 0, 2, 5}},
        {{2, 1, 2, 1, 0, 2, 1}, TRUE, {0, 2, 5, 1, 3, 6, 4}},
        {{7, 6, 5, 4, 3, 2, 1, 0}, FALSE, {7, 6, 5, 4, 3, 2, 1, 0}},
        {{0, 0x7FFFFFFF, -0x7FFFFFFF}, FALSE, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<KeyRecord> records;
        // All records are added before Fill, since growing the vector may move them and leave the
        // table with stale pointers.
        for (int k : c.keys)
            records.emplace_back(k);
        Fill(records);
        // Row 1 is current and selected before the sort. The current index belongs to the position
        // and not to the record, so it must still be 1 afterwards, with one selected row counted.
        table.SetFlags(1, kRowCurrent | kRowSelected, kRowFlagsSet);
        table.Sort(CompareKeys, 0, c.descending);
        std::vector<CGameData*> expected;
        for (int i : c.order)
            expected.push_back(&records[static_cast<size_t>(i)]);
        EXPECT_EQ(Records(), expected) << "descending " << c.descending << ", " << c.keys.size() << " rows";
        EXPECT_EQ(table.GetCurrent(), 1) << "the sort never moves the current index";
        EXPECT_EQ(table.GetCounter(1), 1);
    }
}

TEST(ListSorter, AnEmptyListStaysEmpty)
{
    CPersonList list;
    // The list is source and target at once, so the sorter must cope with that as well as with
    // having nothing to sort.
    CListSorter(list, CompareByName).SortInto(list, FALSE);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(ListSorter, SortsByNameIntoAListStably)
{
    KeyRecord a(0, "劉備"), b(1, "曹操"), c(2, "Bo"), d(3, "劉備");
    CGameDataList list;
    for (KeyRecord* r : {&a, &b, &c, &d})
        list.Add(r);
    CGameDataList target;
    // The target already holds a record; the result has it once, so SortInto replaces the contents
    // instead of appending.
    target.Add(&a);
    CListSorter sorter(list, CompareByName);
    sorter.SortInto(target, FALSE);
    std::vector<CGameData*> got;
    for (CGameDataList::Position pos = target.GetHeadPosition(); pos;)
        got.push_back(CGameDataList::GetNext(pos));
    // Single bytes order before double-byte characters; 曹 (B1E4) before
    // 劉 (BCAB); the two 劉備 keep their list order.
    const std::vector<CGameData*> expected {&c, &b, &a, &d};
    EXPECT_EQ(got, expected);
}

// --- the multibyte order ------------------------------------------------------------------------

int Sign(int v)
{
    // strcmp promises just the sign of its result, while _mbscmp is compared with exact values, so
    // the result is reduced to -1, 0 or 1.
    return (v > 0) - (v < 0);
}

TEST(MultibyteOrder, AgreesWithTheByteOrderOnWellFormedNames)
{
    const char* names[] = {"", "A", "AB", "B", "劉備", "劉禪", "曹操", "曹", "孫權", "A劉", "劉A", "諸葛亮", "諸葛瑾"};
    // Tries every pair in both directions, and each name with itself, so the order must also be
    // symmetric.
    for (const char* a : names)
        for (const char* b : names)
            EXPECT_EQ(_mbscmp(a, b), Sign(std::strcmp(a, b))) << a << " / " << b;
}

TEST(MultibyteOrder, AStrayLeadByteAtTheEndEndsTheText)
{
    // 0xB6 starts a two-byte character, but the terminator follows. The comparison must end there
    // and not take the zero as a second byte, which would run past the array. The text then counts
    // as "A".
    const char stray[] = {'A', '\xB6', 0};
    EXPECT_EQ(_mbscmp(stray, "A"), 0);
    EXPECT_EQ(_mbscmp("A", stray), 0);
    EXPECT_EQ(_mbscmp(stray, "AB"), -1);
    EXPECT_EQ(_mbscmp(stray, stray), 0);
    const char lone[] = {'\xA4', 0};
    EXPECT_EQ(_mbscmp(lone, ""), 0);
    EXPECT_EQ(_mbscmp(nullptr, "A"), -1);
}

// --- the persons' name order --------------------------------------------------------------------

// The order the names had before the list sorter: a stable sort of the
// valid persons by the bytes of their full names.
std::vector<int> ByteNameOrder()
{
    std::vector<CPersonData*> persons;
    for (int i = 0; i < kPersonCount; ++i)
        if (IsGameObjectValid(GetPersonByIndex(i)))
            persons.push_back(GetPersonByIndex(i));
    auto name = [](const CPersonData* p) {
        CString text;
        p->AppendFullName(text);
        return std::string(static_cast<const char*>(text));
    };
    // std::string compares its bytes as unsigned, so double-byte characters come after plain
    // letters. Being stable, the sort leaves persons of the same name in index order.
    std::stable_sort(persons.begin(), persons.end(),
        [&](const CPersonData* a, const CPersonData* b) { return name(a) < name(b); });
    // Turns the sorted list around: the entry at a person's index is that person's place. Invalid
    // persons keep -1, as in NameOrders, so the two vectors can be compared directly.
    std::vector<int> order(kPersonCount, -1);
    for (size_t i = 0; i < persons.size(); ++i)
        order[static_cast<size_t>(persons[i]->GetIndex())] = static_cast<int>(i);
    return order;
}

std::vector<int> NameOrders()
{
    std::vector<int> order(kPersonCount, -1);
    // Reads the places already stored in the persons, so a sort must have run first.
    for (int i = 0; i < kPersonCount; ++i)
        if (IsGameObjectValid(GetPersonByIndex(i)))
            order[static_cast<size_t>(i)] = GetPersonByIndex(i)->GetNameOrder();
    return order;
}

class PersonNameOrderTest : public ::testing::Test {
protected:
    void SetUp() override { InstallStoreReferenceLinks(); }
    void TearDown() override
    {
        // The world is emptied while the reference links are still installed; taking them away
        // comes last.
        ClearWorld();
        SetReferenceLinks(nullptr);
    }
    FakeStoreShell shell;
};

TEST_F(PersonNameOrderTest, TheFullWorldKeepsItsNameOrder)
{
    ASSERT_TRUE(fullworld::Load());
    // Sorts explicitly, so the stored places come from this call whatever the loading did.
    SortPersonsByName();
    EXPECT_EQ(NameOrders(), ByteNameOrder());
}

TEST_F(PersonNameOrderTest, TheDemoWorldKeepsItsNameOrder)
{
    const std::string path = DemoDataCopy::SourceFolder() + "/D_Sce001.R7";
    // A scenario that cannot be loaded skips the test instead of failing it, since the demo data
    // may not have been built.
    if (!LoadScenarioFile(path.c_str()))
        GTEST_SKIP() << "no demo data built";
    // No separate sort is called here, so the check also shows that the passes after loading leave
    // the name order in place.
    PostLoadPasses(true);
    EXPECT_EQ(NameOrders(), ByteNameOrder());
}

} // namespace
