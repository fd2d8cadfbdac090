/*
 * Checks rank records: their form, their names from messages, their parameters, and the text that
 * lists the forces holding a rank. Load encodes a fixed form, reads it into the table record and
 * can hand the bytes back for a round-trip comparison. The holders are not part of the form;
 * GiveRank sets them in the fake links, and the record counts them from there.
 */
#include "world/records/KanshakuData.h"

#include <gtest/gtest.h>

#include "ReferenceFakes.h"
#include "world/records/ByteCursor.h"

using namespace reference_fakes;

namespace {

class KanshakuTest : public ReferenceTest {
protected:
    CKanshakuData* Load(int index, std::vector<BYTE>* form = nullptr)
    {
        std::vector<BYTE> bytes(kKanshakuFormSize);
        ByteCursor out(bytes.data(), bytes.size());
        // The troop limit is a 32-bit value at the front, ahead of the index. 50000 does not fit a
        // signed 16-bit word, so a reader with the wrong width or sign would show it.
        WriteUInt32(out, 50000);
        for (int w : {index, 0x1234, 0xABCD, 12, 3})
            WriteUInt16(out, static_cast<DWORD>(w));
        ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
        CKanshakuData* rank = GetKanshakuByIndex(index);
        rank->ReadScenario(in, index);
        EXPECT_FALSE(in.Overrun());
        if (form)
            *form = bytes;
        return rank;
    }
    // Main forces 0..count-1 holding rank.
    void GiveRank(int count, int rank)
    {
        for (int i = 0; i < count; ++i) {
            links.Force(i);
            links.forceRank[i] = rank;
        }
    }
};

TEST_F(KanshakuTest, FormRoundTripsAndNamesComeFromMessages)
{
    // The name is message 1652 + 2 * index, here 1656. Each character takes two bytes, so a 7-byte
    // field keeps three of them, 6 bytes, and the terminator.
    texts.texts[1652 + 2 * 2] = "大將軍大將軍"; // 12 bytes into a 7-byte name
    std::vector<BYTE> bytes;
    CKanshakuData* rank = Load(2, &bytes);
    EXPECT_TRUE(rank->IsValid());
    EXPECT_STREQ(rank->GetName(), "大將軍");
    EXPECT_STREQ(rank->GetSecondName(), "m1657");
    EXPECT_EQ(rank->GetMaxTroops(), 50000u);
    EXPECT_EQ(rank->GetFirstWord(), 0x1234);
    EXPECT_EQ(rank->GetSecondWord(), 0xABCD) << "16-bit values are zero-extended";
    EXPECT_EQ(rank->GetLoyaltyValue(), 12);
    EXPECT_EQ(rank->GetRankValue(), 3);

    std::vector<BYTE> written(kKanshakuFormSize);
    ByteCursor out(written.data(), written.size());
    rank->WriteScenario(out);
    EXPECT_EQ(written, bytes);

    // Clear empties the values but keeps the record's kind, so it can still be told apart from
    // other records.
    rank->Clear();
    EXPECT_EQ(rank->GetKind(), kGameDataKanshaku);
    EXPECT_STREQ(rank->GetName(), "");
    EXPECT_EQ(rank->GetMaxTroops(), 0u);
}

TEST_F(KanshakuTest, HoldersText)
{
    struct Case {
        int holders;
        const char* text;
    };
    // Up to three holders are named in full. From four on, two are named and the rest counted: 4
    // holders give 2 others, 5 give 3.
    for (const Case& c : {Case {0, ""}, Case {1, "force0"}, Case {3, "force0‧force1‧force2"},
             Case {4, "force0‧force1及其他2勢力"}, Case {5, "force0‧force1及其他3勢力"}}) {
        // The fake links live through the whole loop, so ranks given in the previous case are
        // taken back first.
        for (int& r : links.forceRank)
            r = -1;
        GiveRank(c.holders, 4);
        CKanshakuData* rank = Load(4);
        EXPECT_EQ(rank->GetHoldersText(), c.text) << c.holders;
        EXPECT_EQ(rank->GetParam(7), c.holders);
        CString text;
        rank->GetParamText(7, text);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(KanshakuTest, CorpsDoNotHoldRanks)
{
    GiveRank(2, 1);
    // Force 1 keeps rank 1 but now belongs to main force 0, so the count drops from 2 to 1.
    links.forces[1].SetMainForce(&links.forces[0]);
    EXPECT_EQ(Load(1)->CountForcesWithRank(), 1);
}

TEST_F(KanshakuTest, Parameters)
{
    CKanshakuData* rank = Load(3);
    EXPECT_EQ(rank->GetParam(1), 6);
    EXPECT_EQ(rank->GetParam(2), -1);
    EXPECT_EQ(rank->GetParam(3), 12);
    EXPECT_EQ(rank->GetParam(5), 50000);
    EXPECT_EQ(rank->GetParam(6), 6);
    // Parameter 6 is mapped to 1, while 5 maps to itself.
    EXPECT_EQ(rank->MapParamId(6), 1);
    EXPECT_EQ(rank->MapParamId(5), 5);
    CString text;
    // The return value equals the text's length, 5 for "m1659" and 0 for an unknown parameter.
    // Parameter 2 has a text although its number is -1.
    EXPECT_EQ(rank->GetParamText(2, text), 5);
    EXPECT_EQ(text, "m1659");
    rank->GetParamText(6, text);
    EXPECT_EQ(text, "m7764");
    rank->GetParamText(3, text);
    EXPECT_EQ(text, "12");
    EXPECT_EQ(rank->GetParamText(8, text), 0);
    EXPECT_EQ(text, "");
    ParamInfo info;
    rank->GetParamInfo(7, info);
    EXPECT_EQ(info.labelMessageId, 1677u);
    EXPECT_EQ(info.width, 28);
    EXPECT_EQ(info.displayKind, 2);
    rank->GetParamInfo(8, info);
    EXPECT_EQ(info.labelMessageId, 0u);
    // Ranks end at index 8, so 9 gives null.
    EXPECT_EQ(GetKanshakuByIndex(9), nullptr);
}

} // namespace
