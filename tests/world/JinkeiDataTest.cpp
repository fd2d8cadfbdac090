/*
 * Checks formation records: their scenario form, their parameters and texts, the rules that depend
 * on the index alone, and the placing of persons on the grid. Form encodes an index, an effect and
 * five member positions around fixed values, and Load reads the result into the table record of
 * that index. Tests that look at tactic names first load those tactics, since a formation names
 * them through their records. PlaceMembers is checked by its effect on the fake persons.
 */
#include "world/records/JinkeiData.h"

#include <gtest/gtest.h>

#include "ReferenceFakes.h"
#include "world/records/ByteCursor.h"
#include "world/records/HeihouData.h"

using namespace reference_fakes;

namespace {

class JinkeiTest : public ReferenceTest {
protected:
    // Index word, values A..C, E, F, G, H, D, I, J, K, effect, five member
    // positions and the spare byte.
    static std::vector<BYTE> Form(int index, int effect, const BYTE (&positions)[5])
    {
        // Starts zero-filled and must hold thirteen words and six single bytes; the overrun check
        // fails if the size constant is too small for them.
        std::vector<BYTE> bytes(kJinkeiScenarioFormSize);
        ByteCursor out(bytes.data(), bytes.size());
        // Each value is its letter's place in the alphabet, A = 1 up to K = 11. D's 4 therefore
        // stands after H's 8, and a reader that takes the fields in plain letter order gets
        // visibly wrong numbers.
        for (int w : {index, 1, 2, 3, 5, 6, 7, 8, 4, 9, 10, 11, effect})
            WriteUInt16(out, static_cast<DWORD>(w));
        WriteBytes(out, positions, 5);
        WriteByte(out, 0);
        EXPECT_FALSE(out.Overrun());
        return bytes;
    }
    // Leaving out the positions puts all five members in cell 0, which suits tests that do not
    // look at the grid.
    CJinkeiData* Load(int index, int effect = 0, const BYTE (&positions)[5] = {})
    {
        const auto bytes = Form(index, effect, positions);
        ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
        CJinkeiData* formation = GetJinkeiByIndex(index);
        formation->ReadScenario(in, index);
        EXPECT_FALSE(in.Overrun());
        return formation;
    }
};

TEST_F(JinkeiTest, ScenarioFormRoundTrips)
{
    // A formation has three messages in a row from 5363 + 3 * index. For index 4 these are 5375
    // for the name, 5376 for the second name and 5377 for the description.
    texts.texts[5363 + 3 * 4] = "魚鱗";
    const BYTE positions[5] = {4, 1, 0, 3, 2};
    const auto bytes = Form(4, 3, positions);
    CJinkeiData* formation = Load(4, 3, positions);
    EXPECT_TRUE(formation->IsValid());
    EXPECT_STREQ(formation->GetName(), "魚鱗");
    EXPECT_STREQ(formation->GetSecondName(), "m5376");
    EXPECT_STREQ(formation->GetDescriptionText(), "m5377");
    EXPECT_EQ(formation->GetValueE(), 5);
    EXPECT_EQ(formation->GetValueD(), 4);
    EXPECT_EQ(formation->GetValueK(), 11);
    EXPECT_EQ(formation->GetMemberPosition(0), 4);
    // Slots run from 0 to 4. Asking for slot 5 gives 9, a position outside the grid, instead of
    // reading past the stored five.
    EXPECT_EQ(formation->GetMemberPosition(5), 9);

    std::vector<BYTE> written(kJinkeiScenarioFormSize, 0xEE);
    ByteCursor out(written.data(), written.size());
    formation->WriteScenario(out);
    EXPECT_FALSE(out.Overrun());
    EXPECT_EQ(written, bytes);
}

TEST_F(JinkeiTest, Parameters)
{
    CJinkeiData* formation = Load(23, 14, {4, 1, 9, 0, 0});
    EXPECT_EQ(formation->GetParam(1), 5);
    EXPECT_EQ(formation->GetParam(3), 5) << "value E";
    EXPECT_EQ(formation->GetParam(7), 4) << "value D";
    EXPECT_EQ(formation->GetParam(9), 1) << "member slot 1";
    EXPECT_EQ(formation->GetParam(15), 11);
    EXPECT_EQ(formation->GetParam(16), 1);
    // Two numbers share this parameter: the count of granted tactics in the high byte and 9 in the
    // low one, 2 * 256 + 9 = 521. With no tactic the whole value is 0.
    EXPECT_EQ(formation->GetParam(20), (2 << 8) | (41 - 32));

    for (int t : {32, 34}) {
        texts.texts[1219 + 3 * t] = t == 32 ? "箭嵐" : "強攻";
        // A zero form is enough here, because a tactic's name comes from message 1219 + 3 * index
        // and not from the form. The texts are set before the read.
        const std::vector<BYTE> form(kHeihouScenarioFormSize);
        ByteCursor in(static_cast<const void*>(form.data()), form.size());
        GetHeihouByIndex(t)->ReadScenario(in, t);
    }
    CString text;
    formation->GetParamText(20, text);
    EXPECT_EQ(text, "箭嵐‧強攻");
    formation->GetParamText(16, text);
    // The effect text names the two tactics in the opposite order to parameter 20 above, tactic 34
    // before 32.
    EXPECT_EQ(text, "可發動兵法「強攻」「箭嵐」。");
    EXPECT_EQ(formation->GetParamText(3, text), 1);
    EXPECT_EQ(text, "5");

    CJinkeiData* plain = Load(2);
    EXPECT_EQ(plain->GetParam(16), -1) << "no effect";
    EXPECT_EQ(plain->GetParam(20), 0) << "no granted tactic";
    ParamInfo info;
    plain->GetParamInfo(20, info);
    EXPECT_EQ(info.labelMessageId, 5467u);
    EXPECT_EQ(info.width, 10);
    EXPECT_EQ(info.displayKind, 2);
    plain->GetParamInfo(21, info);
    EXPECT_EQ(info.labelMessageId, 0u);
}

TEST_F(JinkeiTest, IndexRules)
{
    // These answers follow from the index, not from the loaded form, whose effect and positions
    // stay 0. In linked, -1 means that no tactic is tied to the formation.
    struct Case {
        int index;
        bool water;
        bool eightToEleven;
        bool rowless;
        int linked;
        int granted;
        int displayKind;
    };
    // The rows sit on the edges of the index ranges. Formations 8 and 11 link to the tactic 7
    // higher, 15 and 18; 20 to 26 are tried as water formations and 27 as the first that is not.
    for (const Case& c : {Case {0, false, false, false, -1, 0, 6}, Case {8, false, true, false, 15, 0, 6},
             Case {11, false, true, false, 18, 0, 6}, Case {12, false, false, true, -1, 0, 11},
             Case {20, true, false, false, -1, 1, 6}, Case {23, true, false, false, 14, 2, 9},
             Case {24, true, false, true, -1, 0, 11}, Case {26, true, false, false, -1, 1, 10},
             Case {27, false, false, false, -1, 0, 11}}) {
        CJinkeiData* formation = Load(c.index);
        EXPECT_EQ(formation->IsWaterFormation(), c.water) << c.index;
        EXPECT_EQ(formation->IsFormationEightToEleven(), c.eightToEleven) << c.index;
        EXPECT_EQ(formation->IsRowlessFormation(), c.rowless) << c.index;
        EXPECT_EQ(formation->GetLinkedHeihou(), GetHeihouByIndex(c.linked)) << c.index;
        // The caller supplies the array and the method returns how many entries apply, so it must
        // have room for kMaxGrantedHeihou pointers.
        CHeihouData* list[kMaxGrantedHeihou] = {};
        EXPECT_EQ(formation->GetGrantedHeihouList(list), c.granted) << c.index;
        EXPECT_EQ(formation->GetDisplayKind(0), c.displayKind) << c.index;
        EXPECT_EQ(formation->GetDisplayKind(1), c.displayKind) << c.index;
        EXPECT_EQ(formation->GetDisplayKind(2), 0) << c.index;
    }
    // Index 28 is the first past the table. One lookup falls back to formation 0, the other
    // reports null.
    EXPECT_EQ(GetJinkeiOrFirst(28), GetJinkeiByIndex(0));
    EXPECT_EQ(GetJinkeiByIndex(28), nullptr);
}

TEST_F(JinkeiTest, PlaceMembersStopsAtAPositionOutsideTheGrid)
{
    // Position 9 in slot 2 ends the placing altogether: person 3 stays at -1 although slot 3 holds
    // the valid cell 2.
    CJinkeiData* formation = Load(5, 0, {4, 1, 9, 2, 3});
    CPersonData* persons[] = {links.Person(0), links.Person(1), links.Person(2), links.Person(3)};
    formation->PlaceMembers(persons);
    EXPECT_EQ(links.persons[0].formationPosition, 4);
    EXPECT_EQ(links.persons[1].formationPosition, 1);
    EXPECT_EQ(links.persons[2].formationPosition, -1);
    EXPECT_EQ(links.persons[3].formationPosition, -1);

    CJinkeiData* full = Load(6, 0, {0, 1, 2, 3, 4});
    // Six persons meet five slots, so the last one must stay unplaced instead of taking a position
    // from beyond the stored five.
    CPersonData* six[]
        = {links.Person(0), links.Person(1), links.Person(2), links.Person(3), links.Person(4), links.Person(5)};
    full->PlaceMembers(six);
    EXPECT_EQ(links.persons[4].formationPosition, 4);
    EXPECT_EQ(links.persons[5].formationPosition, -1) << "five slots at most";
}

} // namespace
