/*
 * Checks title records: their stored form, the required rank, the ability bonuses and the search
 * for a title's holder. Forms are built as raw bytes and read through the same cursor code that
 * loads scenarios. Ranks, persons and forces come from tables and fakes, which a test must fill
 * before it asks about them.
 */
#include "world/records/ShakuiData.h"

#include <gtest/gtest.h>

#include "ReferenceFakes.h"
#include "world/records/ByteCursor.h"
#include "world/records/KanshakuData.h"

using namespace reference_fakes;

namespace {

class ShakuiTest : public ReferenceTest {
protected:
    // Builds the stored form by hand: a 32-bit troop limit, then seven 16-bit words. Only the
    // index, the required rank and the ability mask vary; the other numbers are fixed so that
    // tests can look for them.
    static std::vector<BYTE> Form(int index, int requiredRank, int bonusAbilities = 0x5)
    {
        std::vector<BYTE> bytes(kShakuiFormSize);
        ByteCursor out(bytes.data(), bytes.size());
        WriteUInt32(out, 12000);
        for (int w : {index, 1, 2, requiredRank, 31, bonusAbilities, 6})
            WriteUInt16(out, static_cast<DWORD>(w));
        return bytes;
    }
    CShakuiData* Load(int index, int requiredRank, int bonusAbilities = 0x5)
    {
        const auto bytes = Form(index, requiredRank, bonusAbilities);
        ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
        CShakuiData* title = GetShakuiByIndex(index);
        title->ReadScenario(in, index);
        // Reading must stay inside the form, otherwise the values compared later would mean
        // nothing.
        EXPECT_FALSE(in.Overrun());
        return title;
    }
    // A form of zeros is enough to make a rank valid, since only its index matters to the titles.
    void LoadRank(int index)
    {
        std::vector<BYTE> bytes(kKanshakuFormSize);
        ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
        GetKanshakuByIndex(index)->ReadScenario(in, index);
    }
};

TEST_F(ShakuiTest, FormRoundTrips)
{
    const auto bytes = Form(10, 3);
    CShakuiData* title = Load(10, 3);
    EXPECT_TRUE(title->IsValid());
    EXPECT_STREQ(title->GetName(), "m5085");
    EXPECT_STREQ(title->GetSecondName(), "m5086");
    EXPECT_EQ(title->GetMaxTroops(), 12000u);
    EXPECT_EQ(title->GetGradeValue(), 31);
    EXPECT_EQ(title->GetRequiredRankIndex(), 3);
    std::vector<BYTE> written(kShakuiFormSize);
    ByteCursor out(written.data(), written.size());
    title->WriteScenario(out);
    EXPECT_EQ(written, bytes);
}

// Rank 9 is past the end of the rank table, so index, pointer, parameter and text each report that
// there is none. Rank 8 is loaded first and does resolve.
TEST_F(ShakuiTest, RequiredRankOutsideTheTableReadsAsNone)
{
    CShakuiData* title = Load(0, 9);
    EXPECT_EQ(title->GetRequiredRankIndex(), -1);
    EXPECT_EQ(title->GetRequiredRank(), nullptr);
    EXPECT_EQ(title->GetParam(3), -1);
    CString text;
    title->GetParamText(3, text);
    EXPECT_EQ(text, "");

    LoadRank(8);
    CShakuiData* ranked = Load(1, 8);
    EXPECT_EQ(ranked->GetParam(3), 1);
    ranked->GetParamText(3, text);
    EXPECT_EQ(text, "m1668");
    // Clearing must also bring the required rank back to none, and not to 0, which would be a real
    // rank.
    title->Clear();
    EXPECT_EQ(title->GetRequiredRankIndex(), -1);
}

TEST_F(ShakuiTest, BonusAndGradeParameters)
{
    CShakuiData* title = Load(5, 0, 0x5); // leadership and intelligence
    EXPECT_EQ(title->GetBonus(0), 6);
    EXPECT_EQ(title->GetBonus(1), 0);
    // The mask is tested bit by bit, and an ability number past its bits must give 0.
    EXPECT_EQ(title->GetBonus(32), 0);
    // Parameters 10 to 13 show the bonus for abilities 0 to 3. The mask 0x5 has bits 0 and 2 set,
    // so the first and third get the bonus of 6.
    const int expected[] = {6, 0, 6, 0};
    for (int id = 10; id <= 13; ++id)
        EXPECT_EQ(title->GetParam(id), expected[id - 10]) << id;
    EXPECT_EQ(title->GetParam(14), 15);
    EXPECT_EQ(title->GetParam(8), 72);
    EXPECT_EQ(title->MapParamId(8), 1);
    CString text;
    title->GetParamText(12, text);
    EXPECT_EQ(text, "6");
    title->GetParamText(8, text);
    EXPECT_EQ(text, "m7775");
    EXPECT_EQ(title->GetParamText(6, text), 0);
    EXPECT_EQ(title->GetParamText(15, text), 0);
    EXPECT_EQ(Load(76, 0)->GetDescription(), "") << "title 76 has no description";
    ParamInfo info;
    title->GetParamInfo(9, info);
    EXPECT_EQ(info.labelMessageId, 5228u);
    EXPECT_EQ(info.width, 8);
    // Label numbers run along with the parameters: 12 is three past 9, and 5231 is three past
    // 5228.
    title->GetParamInfo(12, info);
    EXPECT_EQ(info.labelMessageId, 5231u);
}

TEST_F(ShakuiTest, HolderInTheActingForce)
{
    CShakuiData* title = Load(4, 0);
    CForceData* force = links.Force(2, 1);
    links.Person(6);
    links.Person(9);
    // Both persons hold title 4 but only person 9 is in force 2, so a search that ignored the
    // force would stop at person 6.
    links.persons[6].force = 3; // another force
    links.persons[6].title = 4;
    links.persons[9].force = 2;
    links.persons[9].title = 4;
    EXPECT_EQ(title->GetParam(9), 0) << "no acting force";
    // The parameter looks at the acting force, so it changes from 0 to 1 here though no record has
    // changed.
    links.actingForce = force;
    EXPECT_EQ(title->FindHolderInForce(force), links.GetPersonByIndex(9));
    EXPECT_EQ(title->GetParam(9), 1);
    CString text;
    title->GetParamText(9, text);
    EXPECT_EQ(text, "person9");
    // Once the title is taken from person 9, person 6 still holds it elsewhere, and the search
    // must find nobody.
    links.persons[9].title = -1;
    EXPECT_EQ(title->FindHolderInForce(force), nullptr);
    EXPECT_EQ(title->FindHolderInForce(nullptr), nullptr);
}

} // namespace
