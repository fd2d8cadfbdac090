// The class library's pointer collections and the application's profile integers.
#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/Collections.h"
#include "platform/mfc/WinApp.h"
#include "platform/win32/Registry.h"
#include "tests/support/TempDir.h"

namespace {
// GetNext hands back the value at pos and moves pos on; a null pos ends the walk, so an empty
// list, whose head position is null, gives an empty vector.
std::vector<int> Values(CPtrList& list)
{
    std::vector<int> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(static_cast<int>(reinterpret_cast<intptr_t>(list.GetNext(pos))));
    return out;
}
// The small integers are only carried as pointer values and turned back with a cast; nothing
// dereferences them.
void* P(intptr_t v)
{
    return reinterpret_cast<void*>(v);
}
} // namespace

TEST(MfcCollections, PtrListKeepsOrderThroughInsertsAndRemovals)
{
    CPtrList list;
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.RemoveHead(), nullptr);
    list.AddTail(P(2));
    list.AddTail(P(4));
    list.AddHead(P(1));
    // This one position serves both inserts and the later RemoveAt, so inserting beside a node
    // must leave its position valid.
    POSITION four = list.Find(P(4));
    ASSERT_NE(four, nullptr);
    list.InsertBefore(four, P(3));
    list.InsertAfter(four, P(5));
    EXPECT_EQ(Values(list), (std::vector<int> {1, 2, 3, 4, 5}));
    EXPECT_EQ(list.GetCount(), 5);
    list.RemoveAt(four);
    EXPECT_EQ(Values(list), (std::vector<int> {1, 2, 3, 5}));
    EXPECT_EQ(list.RemoveTail(), P(5));
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), P(2));
    EXPECT_EQ(list.FindIndex(9), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(list.Find(P(9)), nullptr);

    std::vector<int> backwards;
    for (POSITION pos = list.GetTailPosition(); pos;)
        backwards.push_back(static_cast<int>(reinterpret_cast<intptr_t>(list.GetPrev(pos))));
    EXPECT_EQ(backwards, (std::vector<int> {3, 2, 1}));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(MfcCollections, MapPtrToPtrLooksUpAndWalksEveryPair)
{
    CMapPtrToPtr map;
    void* value = nullptr;
    EXPECT_FALSE(map.Lookup(P(1), value));
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    map.SetAt(P(1), P(10));
    map[P(2)] = P(20);
    // A second SetAt on a key replaces its value, which is why the walk below finds 2 pairs and
    // the sum 11 + 20 = 31, not 41.
    map.SetAt(P(1), P(11));
    ASSERT_TRUE(map.Lookup(P(1), value));
    EXPECT_EQ(value, P(11));
    intptr_t sum = 0;
    int pairs = 0;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        void* key;
        map.GetNextAssoc(pos, key, value);
        sum += reinterpret_cast<intptr_t>(value);
        ++pairs;
    }
    EXPECT_EQ(pairs, 2);
    EXPECT_EQ(sum, 31);
    EXPECT_TRUE(map.RemoveKey(P(1)));
    EXPECT_FALSE(map.RemoveKey(P(1)));
    EXPECT_EQ(map.GetCount(), 1);
}

TEST(MfcCollections, ObListHoldsObjectsWithoutOwningThem)
{
    CObList list;
    CPtrList a, b;
    // The list holds addresses of stack objects, so deleting its elements would break here. a and
    // b are also destroyed before the list, whose destructor must not touch them.
    list.AddTail(&a);
    list.AddHead(&b);
    EXPECT_EQ(list.GetHead(), &b);
    EXPECT_EQ(list.GetTail(), &a);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(MfcApp, ProfileIntegersLiveUnderTheRegistryKey)
{
    ScopedConfigHome config;
    CWinApp app("Vorn TC");
    EXPECT_EQ(app.GetProfileInt("Configs", "FlagData", 17), 17u) << "no registry key yet";
    EXPECT_FALSE(app.WriteProfileInt("Configs", "FlagData", 3));
    app.SetRegistryKey("RUDA");
    EXPECT_STREQ(app.m_pszProfileName, "Vorn TC");
    EXPECT_EQ(app.GetProfileInt("Configs", "FlagData", 17), 17u);
    EXPECT_TRUE(app.WriteProfileInt("Configs", "FlagData", -2));
    // The read returns an unsigned value, so -2 comes back in its wrapped form until the cast to
    // int restores the sign.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("Configs", "FlagData", 17)), -2);

    HKEY key = nullptr;
    // The values sit under Software, then the registry key, the application name and the section,
    // each a level of its own.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\RUDA\\Vorn TC\\Configs", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(AfxGetApp(), &app);
}
