/*
 * Checks state title records, which tie a title to one person and two areas. Form encodes six
 * words and Load reads them into the table record. Which force holds a title is not in the record:
 * it is looked up in the links when asked, so a test can load first and change the forces and
 * persons afterwards.
 */
#include "world/records/KokugouData.h"

#include <gtest/gtest.h>

#include "ReferenceFakes.h"
#include "world/records/ByteCursor.h"

using namespace reference_fakes;

namespace {

class KokugouTest : public ReferenceTest {
protected:
    static std::vector<BYTE> Form(int index, int person, int area0, int area1)
    {
        std::vector<BYTE> bytes(kKokugouFormSize);
        ByteCursor out(bytes.data(), bytes.size());
        // The 7 and 8 are fillers that no getter checks; the byte comparison of the round trip is
        // what shows they are kept.
        for (int w : {index, 7, 8, person, area0, area1})
            WriteUInt16(out, static_cast<DWORD>(w));
        return bytes;
    }
    CKokugouData* Load(int index, int person, int area0, int area1)
    {
        const auto bytes = Form(index, person, area0, area1);
        ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
        CKokugouData* state = GetKokugouByIndex(index);
        state->ReadScenario(in, index);
        EXPECT_FALSE(in.Overrun());
        return state;
    }
};

TEST_F(KokugouTest, FormRoundTrips)
{
    const auto bytes = Form(3, 12, 0, 14);
    CKokugouData* state = Load(3, 12, 0, 14);
    EXPECT_TRUE(state->IsValid());
    // The field has room for four characters and a terminator, so the last digit of the message id
    // is lost. The longer second name shows it in full.
    EXPECT_STREQ(state->GetName(), "m532") << "cut to its 5-byte field";
    EXPECT_STREQ(state->GetSecondName(), "m5322");
    EXPECT_EQ(state->GetPersonIndex(), 12);
    EXPECT_EQ(state->GetAreaIndex(1), 14);
    // A record has areas 0 and 1; asking for a third gives -1.
    EXPECT_EQ(state->GetAreaIndex(2), -1);
    std::vector<BYTE> written(kKokugouFormSize);
    ByteCursor out(written.data(), written.size());
    state->WriteScenario(out);
    EXPECT_EQ(written, bytes);
}

TEST_F(KokugouTest, StoredValuesOutsideTheirRangesReadAsNone)
{
    // Person 1050 and area 15 are the first values past their ranges and read as -1. Person 1049,
    // loaded at the end, is the highest one kept.
    CKokugouData* state = Load(0, 1050, 15, 0xFFFF);
    EXPECT_EQ(state->GetPersonIndex(), -1);
    EXPECT_EQ(state->GetAreaIndex(0), -1);
    EXPECT_EQ(state->GetAreaIndex(1), -1);
    EXPECT_EQ(state->GetPerson(), nullptr);
    CString text;
    state->GetParamText(4, text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(Load(1, 1049, 0, 0)->GetPersonIndex(), 1049);
}

TEST_F(KokugouTest, HolderParameters)
{
    CKokugouData* state = Load(6, 2, 4, 5);
    EXPECT_EQ(state->GetParam(7), -1) << "no force holds it";
    CString text;
    state->GetParamText(7, text);
    EXPECT_EQ(text, "");
    // The person index is valid in range, but no such person lives yet, so the name is empty.
    // After links.Person(2) the same record gives "person2" without a new load.
    state->GetParamText(3, text);
    EXPECT_EQ(text, "") << "person 2 is not a live record";

    links.Person(2);
    links.Force(10, 5);
    links.Force(12, 8);
    links.forceStateTitle[12] = 6;
    // Forces 10 and 12 both carry title 6, but 12 is now under 10. The holder's text must name
    // person 5, from force 10, and not person 8.
    links.forces[12].SetMainForce(&links.forces[10]);
    links.forceStateTitle[10] = 6;
    EXPECT_EQ(state->GetParam(7), 40);
    state->GetParamText(7, text);
    EXPECT_EQ(text, "person5");
    state->GetParamText(3, text);
    EXPECT_EQ(text, "person2");
    state->GetParamText(5, text);
    EXPECT_EQ(text, "area5");
    state->GetParamText(0, text);
    EXPECT_EQ(text, "m532");
    state->GetParamText(6, text);
    EXPECT_EQ(text, "m7747");
    EXPECT_EQ(state->GetParam(6), 14);
    EXPECT_EQ(state->MapParamId(6), 0);
    // Clear puts -1 in the links, not 0, since 0 is a valid person and area.
    state->Clear();
    EXPECT_EQ(state->GetPersonIndex(), -1);
    EXPECT_EQ(state->GetAreaIndex(0), -1);
}

} // namespace
