/*
 * Checks the 41-tactic bit set and the tactic records against bytes and values written out by
 * hand. Form lays out one scenario form, and Load runs it through ReadScenario into the record
 * GetHeihouByIndex returns, which the record tests then question through its getters, its
 * parameter numbers or WriteScenario. Those records outlive a single Load, so a test loads what it
 * needs before asking. Names are not part of the form: they come from message texts, which the
 * tests set beforehand.
 */
#include "world/records/HeihouData.h"

#include <gtest/gtest.h>

#include "ReferenceFakes.h"
#include "world/records/ByteCursor.h"
#include "world/records/JinkeiData.h"

using namespace reference_fakes;

namespace {

class HeihouTest : public ReferenceTest {
protected:
    // A scenario form: index word, values A..C, group, proficiency, target,
    // D, E..L, flag value, then the formation flags.
    static std::vector<BYTE> Form(int index, int group, const BYTE (&flags)[4], int valueE = 12)
    {
        std::vector<BYTE> bytes(kHeihouScenarioFormSize);
        ByteCursor out(bytes.data(), bytes.size());
        // Seventeen 16-bit words and four flag bytes make 17 * 2 + 4 = 38 bytes. Words not taken
        // from the arguments are fixed, and later tests rely on them: A is 100, D is 0xFFFF and
        // the 9 is the cooldown.
        const int words[] = {index, 100, 200, 300, group, 40, 2, 0xFFFF, valueE, 1, 2, 3, 4, 5, 9, 7, 1};
        for (int w : words)
            WriteUInt16(out, static_cast<DWORD>(w));
        WriteBytes(out, flags, 4);
        EXPECT_FALSE(out.Overrun());
        return bytes;
    }
    // Fills the record at index and returns that record, not a copy. A second Load at the same
    // index changes what an earlier pointer shows, while loads at 6 and 7 can be used side by
    // side.
    CHeihouData* Load(int index, int group, const BYTE (&flags)[4] = {}, int valueE = 12)
    {
        const auto bytes = Form(index, group, flags, valueE);
        ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
        CHeihouData* tactic = GetHeihouByIndex(index);
        tactic->ReadScenario(in, index);
        EXPECT_FALSE(in.Overrun());
        return tactic;
    }
};

TEST(HeihouBitSet, FlagsAndRange)
{
    CHeihouBitSet set;
    set.Set(41, true);
    set.Set(-1, true);
    EXPECT_FALSE(set.Test(41));
    EXPECT_EQ(set.Count(), 0) << "tactics outside 0..40 are refused";
    for (int n = 0; n <= 41; ++n)
        set.Set(n, true);
    EXPECT_EQ(set.Count(), 41);
    EXPECT_EQ(set.GetByte(5), 0x01) << "tactic 40 is bit 0 of byte 5";
    // The set is six bytes long, 0..5; asking for a seventh gives 0.
    EXPECT_EQ(set.GetByte(6), 0);
    set.Set(9, false);
    EXPECT_FALSE(set.Test(9));
    // Tactic 9 is bit 1 of byte 1, so 0xFF loses 0x02.
    EXPECT_EQ(set.GetByte(1), 0xFD);

    CHeihouBitSet copy;
    EXPECT_TRUE(copy.IsDifferentFrom(set));
    EXPECT_FALSE(copy.Assign(set).IsDifferentFrom(set));
    copy.Clear();
    EXPECT_EQ(copy.Count(), 0);
}

TEST(HeihouBitSet, SixBytesAsStored)
{
    const BYTE stored[6] = {0x81, 0x00, 0x10, 0xFF, 0x00, 0xFE};
    ByteCursor in(static_cast<const void*>(stored), sizeof stored);
    CHeihouBitSet set;
    set.Read(in);
    EXPECT_TRUE(set.Test(0) && set.Test(7) && set.Test(20));
    // Byte 0 gives tactics 0 and 7, byte 2 gives 20, byte 3 gives 24..31: 2 + 1 + 8 = 11. The 0xFE
    // in byte 5 is bits 41..47, which Write must still give back for the comparison below.
    EXPECT_EQ(set.Count(), 11) << "bits above tactic 40 are kept but not counted";
    BYTE written[6] = {};
    ByteCursor out(written, sizeof written);
    set.Write(out);
    EXPECT_EQ(0, memcmp(stored, written, 6));

    ByteCursor none;
    set.Write(none);
    set.Read(none);
    EXPECT_FALSE(none.Overrun());
}

TEST_F(HeihouTest, ScenarioFormRoundTripsAndNamesComeFromMessages)
{
    // Messages go three to a tactic from 1219 + 3 * index: name, second name, description. Index 6
    // has 1237, 1238 and 1239; no text is set for the last, so its number shows.
    texts.texts[1219 + 3 * 6] = "箭雨";
    texts.texts[1220 + 3 * 6] = "ab";
    // Formation n is bit n % 8 of byte n / 8: 0x20 in byte 0 is formation 5, and 0x08 in byte 3 is
    // 24 + 3 = 27.
    const BYTE flags[4] = {0x20, 0x00, 0x01, 0x08};
    const auto bytes = Form(6, 2, flags);
    CHeihouData* tactic = Load(6, 2, flags);
    EXPECT_TRUE(tactic->IsValid());
    EXPECT_EQ(tactic->GetKind(), kGameDataHeihou);
    EXPECT_STREQ(tactic->GetName(), "箭雨");
    EXPECT_STREQ(tactic->GetSecondName(), "ab");
    EXPECT_STREQ(tactic->GetDescription(), "m1239");
    EXPECT_EQ(tactic->GetValueA(), 100);
    // Must read as 65535, since -1 is what a cleared record reports.
    EXPECT_EQ(tactic->GetValueD(), 0xFFFF);
    EXPECT_EQ(tactic->GetCooldown(), 9);
    EXPECT_TRUE(tactic->CanUseInFormation(5));
    EXPECT_TRUE(tactic->CanUseInFormation(27));
    EXPECT_FALSE(tactic->CanUseInFormation(28));

    std::vector<BYTE> written(kHeihouScenarioFormSize);
    ByteCursor out(written.data(), written.size());
    tactic->WriteScenario(out);
    EXPECT_FALSE(out.Overrun());
    EXPECT_EQ(written, bytes);
}

TEST_F(HeihouTest, LongNamesAreCutWithoutSplittingACharacter)
{
    texts.texts[1219] = "a箭雨"; // 5 bytes into a 4-byte name
    texts.texts[1220] = "12345678901";
    CHeihouData* tactic = Load(0, 0);
    EXPECT_STREQ(tactic->GetName(), "a箭");
    EXPECT_STREQ(tactic->GetSecondName(), "12345678");
}

TEST_F(HeihouTest, ClearedRecord)
{
    CHeihouData* tactic = Load(3, 1);
    tactic->Clear();
    EXPECT_EQ(tactic->GetKind(), kGameDataHeihou);
    EXPECT_STREQ(tactic->GetName(), "");
    EXPECT_EQ(tactic->GetValueD(), -1);
    EXPECT_EQ(tactic->GetValueA(), 0);
    EXPECT_FALSE(tactic->CanUseInFormation(5));
    CHeihouData fresh;
    EXPECT_FALSE(fresh.IsValid()) << "a new element is empty until loaded";
}

TEST_F(HeihouTest, Parameters)
{
    const BYTE flags[4] = {0x20, 0, 0, 0};
    CHeihouData* tactic = Load(6, 7, flags);
    // The form does hold 12 here, but group 7 keeps it back; the load with group 0 below shows it.
    EXPECT_EQ(tactic->GetParam(8), -1) << "groups 6..8 hide value E";
    EXPECT_EQ(tactic->GetParam(23), 1) << "formation flag 5";
    EXPECT_EQ(tactic->GetParam(24), 0);
    EXPECT_EQ(tactic->GetParam(1), 35);
    EXPECT_EQ(tactic->GetParam(4), 2);
    EXPECT_EQ(tactic->GetParam(7), 2);
    EXPECT_EQ(tactic->GetParam(14), 9);
    EXPECT_EQ(tactic->GetParam(49), 1) << "group 7 is special";
    EXPECT_EQ(tactic->GetParam(50), 0);

    CString text;
    EXPECT_EQ(tactic->GetParamText(8, text), 2);
    EXPECT_EQ(text, "--") << "dashes to the column width";
    tactic->GetParamText(3, text);
    EXPECT_EQ(text, "謀略");
    tactic->GetParamText(6, text);
    EXPECT_EQ(text, "設施");
    tactic->GetParamText(23, text);
    EXPECT_EQ(text, "○");
    tactic->GetParamText(24, text);
    EXPECT_EQ(text, "");
    tactic->GetParamText(47, text);
    EXPECT_EQ(text, CString("\x1b[4b") + tactic->GetName() + "\x1b[b");
    tactic->GetParamText(14, text);
    EXPECT_EQ(text, "9");

    CHeihouData* infantry = Load(7, 0, flags, 12);
    EXPECT_EQ(infantry->GetParam(8), 12);

    ParamInfo info;
    struct Row {
        int id;
        DWORD label;
        int width;
        int kind;
    };
    // Labels follow 1342 + id, so 30 gives 1372. One info serves all rows, so id 50 must overwrite
    // the values id 47 left with zeros.
    for (const Row& row : {Row {0, 1342, 2, 1}, Row {2, 1344, 8, 0}, Row {15, 1357, 4, 1}, Row {30, 1372, 2, 2},
             Row {46, 1388, 40, 0}, Row {47, 1389, 12, 2}, Row {50, 0, 0, 0}}) {
        tactic->GetParamInfo(row.id, info);
        EXPECT_EQ(info.labelMessageId, row.label) << row.id;
        EXPECT_EQ(info.width, row.width) << row.id;
        EXPECT_EQ(info.displayKind, row.kind) << row.id;
    }
}

TEST_F(HeihouTest, TacticClassesByIndexAndGroup)
{
    struct Case {
        int index;
        int group;
        bool common;
        bool special;
    };
    // The group alone does not decide: group 0 is common at index 0 but not at 19, and group 4 is
    // special at 21 but not at 10.
    for (const Case& c : {Case {0, 0, true, false}, Case {19, 0, false, false}, Case {21, 4, false, true},
             Case {22, 5, false, true}, Case {25, 8, true, true}, Case {30, 6, true, false}, Case {31, 7, false, false},
             Case {10, 4, false, false}}) {
        CHeihouData* tactic = Load(c.index, c.group);
        EXPECT_EQ(tactic->IsCommonFieldTactic(), c.common) << c.index;
        EXPECT_EQ(tactic->IsSpecialTactic(), c.special) << c.index;
    }
}

TEST_F(HeihouTest, FormationByRecord)
{
    const BYTE flags[4] = {0, 0, 0, 0x08}; // formation 27
    CHeihouData* tactic = Load(1, 0, flags);
    CJinkeiData* formation = GetJinkeiByIndex(27);
    formation->SetIndex(-1); // a slot no scenario has filled, whatever earlier tests read
    EXPECT_FALSE(tactic->CanUseInFormationData(formation)) << "the formation is not loaded yet";
    formation->SetKind(kGameDataJinkei);
    formation->SetIndex(27);
    EXPECT_TRUE(tactic->CanUseInFormationData(formation));
    EXPECT_FALSE(tactic->CanUseInFormationData(nullptr));
}

} // namespace
