/*
 * Checks the 17 building kinds reached by index: properties that follow from the index, the
 * parameter columns with their widths, values and texts, and the scenario form read and written
 * through a ByteCursor. Records are taken from a table and loaded in place, and the column getters
 * then show what the load stored. Several expected values in the later tests, such as tactic, note
 * and orientation, come from the rows of the first table here.
 */
#include "world/records/FixedBuildingData.h"

#include <gtest/gtest.h>

#include "tests/support/MapRecordFixtures.h"
#include "world/records/ByteCursor.h"
#include "world/store/MapRecordTables.h"

class FixedBuildingDataTest : public MapRecordTest { };

TEST_F(FixedBuildingDataTest, TablesByKindIndex)
{
    // type, orientation, special tactic, special note for every kind.
    struct Row {
        // Orientation 2 goes with the types that occur once; types with several kinds use 0 and 1
        // to tell them apart.
        int type, orientation, tactic, note;
    } const rows[17] = {
        {0, 2, -1, -1},
        {1, 2, -1, -1},
        {2, 0, 11, -1},
        {2, 1, 11, -1},
        {2, 0, 11, -1},
        {2, 1, 11, -1},
        {3, 2, -1, -1},
        {4, 2, 9, -1},
        {5, 2, 10, 2},
        {6, 2, 9, 0},
        {7, 0, -1, -1},
        {7, 1, -1, -1},
        {8, 0, -1, -1},
        {8, 1, -1, -1},
        {9, 0, -1, -1},
        {9, 1, -1, -1},
        {10, 2, -1, 1},
    };
    for (int i = 0; i < 17; ++i) {
        const CFixedBuildingData* kind = GetFixedBuildingByIndex(i);
        EXPECT_EQ(kind->GetFacilityType(), rows[i].type) << i;
        EXPECT_EQ(kind->GetOrientation(), rows[i].orientation) << i;
        EXPECT_EQ(kind->GetSpecialTactic(), rows[i].tactic) << i;
        EXPECT_EQ(kind->GetSpecialNoteIndex(), rows[i].note) << i;
        EXPECT_EQ(kind->IsBuildableKind(), i >= 6) << i;
        EXPECT_EQ(kind->IsKind6To9(), i >= 6 && i <= 9) << i;
    }
    // 17 is the first index past the table and -1 lies before it; both must give -1 and not a
    // neighbouring value.
    EXPECT_EQ(CFixedBuildingData::FacilityTypeOfKind(17), -1);
    EXPECT_EQ(CFixedBuildingData::FacilityTypeOfKind(-1), -1);
}

TEST_F(FixedBuildingDataTest, ParameterColumns)
{
    CFixedBuildingData* kind = GetFixedBuildingByIndex(0);
    struct Row {
        int id, width, kind;
    } rows[] = {
        {0, 2, 1},
        {1, 4, 2},
        {2, 2, 1},
        {3, 4, 1},
        {5, 4, 1},
        {6, 1, 1},
        {8, 1, 1},
        {9, 2, 1},
        {10, 2, 1},
        {11, 2, 2},
        {51, 2, 2},
        {52, 6, 0},
        {53, 4, 2},
        {54, 4, 2},
        {55, 30, 0},
        {56, 0, 0},
        {-1, 0, 0},
    };
    for (const Row& r : rows) {
        ParamInfo info;
        kind->GetParamInfo(r.id, info);
        EXPECT_EQ(info.width, r.width) << r.id;
        EXPECT_EQ(info.displayKind, r.kind) << r.id;
        // Width 0 marks an id without a column, and its label must then be 0 too. Otherwise the
        // label is 976 plus the id.
        EXPECT_EQ(info.labelMessageId, r.width ? 976u + r.id : 0u) << r.id;
    }
    CString label;
    kind->GetParamLabel(53, label);
    // The expected text is "M" and the message number, here 976 + 53.
    EXPECT_EQ(label, "M1029");
}

TEST_F(FixedBuildingDataTest, NotesAndOrientationTexts)
{
    CFixedBuildingData* stoneMen = GetFixedBuildingByIndex(16);
    CString text;
    // Column 55 holds the note index, and both samples fit message 8412 plus that index: note 1
    // gives 8413, note 2 gives 8414.
    EXPECT_EQ(stoneMen->GetParam(55), 1);
    stoneMen->GetParamText(55, text);
    EXPECT_EQ(text, "M8413");
    CFixedBuildingData* tower = GetFixedBuildingByIndex(8);
    // The column holds 41 minus the tactic number, and this kind has tactic 10, so the value is 31
    // and lower tactics rank higher.
    EXPECT_EQ(tower->GetParam(54), 41 - 10);
    tower->GetParamText(55, text);
    EXPECT_EQ(text, "M8414");

    CFixedBuildingData* port = GetFixedBuildingByIndex(1);
    // Orientation 2 is shown as 0 with a dashed text. The column is 4 wide and a full-width dash
    // takes two places, hence two dashes.
    EXPECT_EQ(port->GetParam(53), 0);
    port->GetParamText(53, text);
    EXPECT_EQ(text, "－－") << "half the width in dashes";
    EXPECT_EQ(port->GetParam(54), kParamNotApplicable);
    port->GetParamText(52, text);
    EXPECT_EQ(text, " ");
    CFixedBuildingData* pass = GetFixedBuildingByIndex(3);
    pass->GetParamText(53, text);
    EXPECT_EQ(text, "東西");
    EXPECT_EQ(pass->GetParam(53), 1);
    pass->GetParamText(52, text);
    EXPECT_EQ(text, "");
    EXPECT_STREQ(pass->GetTypeName(), "關");
}

TEST_F(FixedBuildingDataTest, ScenarioFormRoundTrips)
{
    // Each field before the tactic set is a little-endian word, so 0xE8, 0x03 is 1000. In the set,
    // tactic n is bit n % 8 of byte n / 8: 0x80 in the second byte is tactic 15.
    const BYTE form[CFixedBuildingData::kScenarioFormSize] = {
        9, 0, // record id (ignored)
        0x34, 0x12, // name number
        3, 0, 5, 0, 0xE8, 0x03, 7, 0, // value 2, level, max durability 1000, value 5
        2, 0, 3, 0, // footprint 2 x 3
        8, 0, 9, 0, // values 8, 9
        12, 0, // tactic 12
        0x01, 0x80, 0, 0, 0, 0x01, // tactics 0, 15, 40
    };
    // The name is not part of the form; it is text 959 plus the kind's index, apart from the name
    // number that the form does carry.
    m_texts.Set(959 + 6, "陣地名稱");
    CFixedBuildingData* kind = GetFixedBuildingByIndex(6);
    ByteCursor in(form, sizeof(form));
    kind->LoadFromScenario(&in, 6);
    EXPECT_FALSE(in.Overrun());
    EXPECT_EQ(in.Offset(), sizeof(form));
    EXPECT_TRUE(kind->IsValid());
    EXPECT_EQ(kind->GetIndex(), 6);
    EXPECT_STREQ(kind->GetName(), "陣地") << "cut to 4 bytes without splitting a character";
    EXPECT_EQ(kind->GetNameNumber(), 0x1234);
    EXPECT_EQ(kind->GetMaxDurability(), 1000);
    POINT footprint;
    kind->GetFootprint(footprint);
    EXPECT_EQ(footprint.x, 2);
    EXPECT_EQ(footprint.y, 3);
    EXPECT_EQ(kind->GetParam(10), 41 - 12);
    // Ids 11 to 51 are one column per tactic, at 11 plus its number; 12 stands for tactic 1, which
    // the form leaves unset.
    EXPECT_EQ(kind->GetParam(11), 1);
    EXPECT_EQ(kind->GetParam(11 + 15), 1);
    EXPECT_EQ(kind->GetParam(11 + 40), 1);
    EXPECT_EQ(kind->GetParam(12), 0);
    for (int id = 2; id <= 9; ++id)
        EXPECT_GE(kind->GetParam(id), 0) << id;

    BYTE out[CFixedBuildingData::kScenarioFormSize] = {};
    ByteCursor writer(out, sizeof(out));
    kind->WriteToScenario(&writer);
    BYTE expected[sizeof(form)];
    std::copy(form, form + sizeof(form), expected);
    expected[0] = 6; // the index written back as the record id
    // Comparing the whole form also covers the values that have no getter checked above.
    EXPECT_TRUE(SameBytes(out, expected));
}

TEST_F(FixedBuildingDataTest, TacticIndexOutsideTheTableMeansNone)
{
    BYTE form[CFixedBuildingData::kScenarioFormSize] = {};
    // Offset 20 is the tactic word. Tactics run from 0 to 40, so 41 is the first value outside.
    form[20] = 41;
    form[12] = 0xFF; // a footprint no facility can have
    form[13] = 0xFF;
    CFixedBuildingData* kind = GetFixedBuildingByIndex(2);
    ByteCursor in(form, sizeof(form));
    kind->LoadFromScenario(&in, 2);
    EXPECT_EQ(kind->GetTacticIndex(), -1);
    EXPECT_EQ(kind->GetParam(10), kParamNotApplicable);
    EXPECT_EQ(kind->GetParam(6), 1) << "read as one square";
    EXPECT_EQ(kind->GetParam(7), 1) << "zero is no size either";
    CString text;
    kind->GetParamText(3, text);
    EXPECT_EQ(text, "0");

    // A short body is refused by the cursor and reads nothing past it.
    ByteCursor shortBody(form, 10);
    kind->LoadFromScenario(&shortBody, 2);
    EXPECT_TRUE(shortBody.Overrun());
    // A null cursor must be tolerated; returning from the call is the whole check.
    kind->LoadFromScenario(nullptr, 2);
}
