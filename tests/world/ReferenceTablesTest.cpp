/*
 * Tests the fixed reference tables through their index accessors, the clearing of those tables,
 * and the texts that records fetch from an installed service. The records are set up by hand,
 * without loading a world. Tables and the text service are shared by the whole program, so a
 * service that a test installs has to be taken out again before the test ends.
 */
#include "world/store/ReferenceTables.h"

#include <gtest/gtest.h>

#include "ReferenceFakes.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/KanshakuData.h"
#include "world/records/KokugouData.h"
#include "world/records/SakuryakuData.h"
#include "world/records/ShakuiData.h"

using namespace reference_fakes;

namespace {

// A template, since the accessors return pointers to different record types. The last comparison
// catches an accessor that hands out the same record for both ends of its table.
template <class Get> void ExpectRange(Get get, int count, const char* table)
{
    EXPECT_EQ(get(-1), nullptr) << table;
    EXPECT_NE(get(0), nullptr) << table;
    EXPECT_NE(get(count - 1), nullptr) << table;
    EXPECT_EQ(get(count), nullptr) << table;
    EXPECT_NE(get(0), get(count - 1)) << table;
}

TEST(ReferenceTables, AccessorsAnswerNullOutsideTheirTables)
{
    ExpectRange(GetHeihouByIndex, 41, "tactics");
    ExpectRange(GetJinkeiByIndex, 28, "formations");
    ExpectRange(GetItemByIndex, 120, "items");
    ExpectRange(GetKanshakuByIndex, 9, "ranks");
    ExpectRange(GetShakuiByIndex, 77, "official titles");
    ExpectRange(GetKokugouByIndex, 20, "state titles");
    ExpectRange(GetSakuryakuByIndex, 7, "stratagems");
    EXPECT_EQ(GetJinkeiOrFirst(-1), GetJinkeiByIndex(0));
    EXPECT_EQ(GetJinkeiOrFirst(27), GetJinkeiByIndex(27));
}

TEST(ReferenceTables, ClearEmptiesEveryRecord)
{
    GetItemByIndex(4)->SetIndex(4);
    GetItemByIndex(4)->SetState(CItemData::kStateAtPlace);
    GetItemByIndex(4)->SetKind(kGameDataItem);
    SetUserItemText(110, "text");
    // Proves the item valid first, so that the false after clearing comes from the clear.
    ASSERT_TRUE(GetItemByIndex(4)->IsValid());
    ClearReferenceTables();
    EXPECT_FALSE(GetItemByIndex(4)->IsValid());
    EXPECT_EQ(GetItemByIndex(4)->GetGrantedHeihouIndex(), -1);
    EXPECT_EQ(GetUserItemText(110), "");
    EXPECT_EQ(GetShakuiByIndex(3)->GetRequiredRankIndex(), -1);
}

TEST(ReferenceTables, RecordsWithoutInstalledServicesAnswerNone)
{
    CItemData item;
    item.Clear();
    item.SetIndex(3);
    item.SetState(CItemData::kStateHeld);
    EXPECT_EQ(item.GetParam(12), -1);
    EXPECT_FALSE(item.IsHeldByActivePerson());
    CString text;
    EXPECT_EQ(item.GetParamText(1, text), 0);
    EXPECT_EQ(item.GetDescriptionText(), "") << "no message bank installed";
    CKanshakuData rank;
    rank.Clear();
    rank.SetIndex(0);
    EXPECT_EQ(rank.GetHoldersText(), "");
}

TEST(ReferenceTables, RecordTextRule)
{
    FakeTexts texts;
    SetRecordTextService(&texts);
    CString text("old");
    // Index 3 with two messages per record gives 1652 + 3 * 2 = 1658.
    GetRecordText(text, MakeTypedGameDataId(kGameDataKanshaku, 3), 1652, kGameDataKanshaku, 2);
    EXPECT_EQ(text, "m1658");
    GetRecordText(text, MakeTypedGameDataId(kGameDataShakui, 3), 1652, kGameDataKanshaku, 2);
    EXPECT_EQ(text, "") << "another kind gives the empty text";
    // The fake lives on this stack frame, so the service pointer must be reset before it goes out
    // of scope.
    SetRecordTextService(nullptr);
}

} // namespace
