/*
 * Checks a 32-bit word that packs several small fields, and the lookups that turn its target field
 * back into a world record. The setters choose both a policy kind and a target number, and the
 * getters answer only for the kind that fits. The target is stored as number plus one, so a zero
 * field means no target. The same word has a second layout for facilities, with level, troops
 * needed, rating and a nearby-enemy bit, and a building carries it in its spare word.
 */
#include "world/records/PolicyWord.h"

#include <gtest/gtest.h>

#include "tests/support/MapRecordFixtures.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/store/MapRecordTables.h"
#include "world/store/WorldStore.h"

class PolicyWordTest : public MapRecordTest { };

TEST_F(PolicyWordTest, FacilityTargetOfMapIdZeroIsTheFirstCity)
{
    CCityData* city = GetCityByIndex(0);
    CPolicyWord word;
    // Map id 0 is a real target, so it has to be stored as 1. Stored as 0 it could not be told
    // from no target at all.
    word.SetPolicy(CPolicyWord::kPolicyFacility, 0);
    EXPECT_EQ(word.GetTargetField(), 1);
    EXPECT_EQ(word.GetTargetFacility(), city);
    EXPECT_EQ(word.GetTargetIdWord(), city->GetIdWord());
    EXPECT_EQ(word.GetTargetForce(), nullptr);
}

TEST_F(PolicyWordTest, NoTargetAnswersNoneEverywhere)
{
    MakeForce(3);
    for (int kind : {2, 3, 4}) {
        CPolicyWord word;
        // The number -1 plus one gives a field of 0, so each getter must answer none whichever
        // kind is set.
        word.SetPolicy(kind, -1);
        EXPECT_EQ(word.GetTargetField(), 0) << kind;
        EXPECT_EQ(word.GetTargetForce(), nullptr);
        EXPECT_EQ(word.GetTargetFacility(), nullptr);
        EXPECT_EQ(word.GetTargetArea(), nullptr);
        EXPECT_EQ(word.GetTargetIdWord(), 0xFFFFFFFFu);
    }
}

TEST_F(PolicyWordTest, TargetGettersFollowTheKind)
{
    CForceData* force = MakeForce(3);
    CPolicyWord word;
    word.SetPolicy(CPolicyWord::kPolicyFacility, 3);
    EXPECT_EQ(word.GetTargetForce(), nullptr) << "kind 3 names no force even with a number";
    word.SetTargetForce(force);
    EXPECT_EQ(word.GetPolicyKind(), 2);
    EXPECT_EQ(word.GetTargetForce(), force);
    EXPECT_EQ(word.GetTargetIdWord(), force->GetIdWord());

    // A corps is targeted through its main force.
    CForceData* corps = MakeForce(7, force);
    word.SetTargetForce(corps);
    EXPECT_EQ(word.GetTargetForce(), force);

    // A null force clears the kind as well as the target field.
    word.SetTargetForce(nullptr);
    EXPECT_EQ(word.GetPolicyKind(), 0);
    EXPECT_EQ(word.GetTargetField(), 0);

    GetAreaByIndex(5)->Clear();
    GetAreaByIndex(5)->SetIndex(5);
    word.SetPolicy(CPolicyWord::kPolicyArea, 5);
    EXPECT_EQ(word.GetTargetArea(), GetAreaByIndex(5));

    // The kind was area until here, so finding the building again shows that this setter changes
    // the kind too.
    word.SetTargetFacility(GetBuildingByIndex(10));
    EXPECT_EQ(word.GetTargetField(), 61) << "map id 60 + 1";
    EXPECT_EQ(word.GetTargetFacility(), GetBuildingByIndex(10));
}

TEST_F(PolicyWordTest, FieldsKeepTheirNeighbours)
{
    CPolicyWord word(0);
    word.SetRankingPoints(50);
    word.SetForceFlag(true);
    word.SetRestrained(true);
    word.SetConscriptionStop(true);
    word.SetPolicy(5, 100);
    EXPECT_EQ(word.GetRankingPoints(), 50);
    EXPECT_TRUE(word.IsShielded());
    EXPECT_TRUE(word.IsRestrained());
    EXPECT_TRUE(word.IsConscriptionStopped());
    EXPECT_EQ(word.GetPolicyKind(), 5);
    EXPECT_EQ(word.GetTargetField(), 101);
    // 200 is 0xC8, whose top bit is the force flag's 0x80. Masking leaves 72 and keeps the points
    // from spilling into that flag.
    word.SetRankingPoints(200); // masked to 7 bits
    EXPECT_EQ(word.GetRankingPoints(), 200 & 0x7F);
    EXPECT_EQ(word.GetPolicyKind(), 5);
    word.SetForceFlag(false);
    EXPECT_EQ(word.GetWord() & 0x80u, 0u);
    EXPECT_TRUE(word.IsRestrained());
}

TEST_F(PolicyWordTest, FacilityPlanningFields)
{
    // Troops are kept in steps of 2500, rounded up and capped at 60. So 2501 becomes 2 and reads
    // back as 5000, 150001 would need 61 but stops at 60, and a negative figure becomes 0.
    struct Case {
        int figure, stored, readBack;
    } cases[] = {
        {150001, 60, 150000},
        {2501, 2, 5000},
        {2500, 1, 2500},
        {0, 0, 0},
        {1, 1, 2500},
        {-5, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from all ones shows a write outside bits 8 to 13, because a cleared neighbour
        // would no longer read as one.
        CPolicyWord word(0xFFFFFFFFu);
        word.SetTroopsNeeded(c.figure);
        EXPECT_EQ((word.GetWord() >> 8) & 0x3F, static_cast<DWORD>(c.stored)) << c.figure;
        EXPECT_EQ(word.GetTroopsNeeded(), c.readBack) << c.figure;
        EXPECT_EQ(word.GetWord() | 0x3F00u, 0xFFFFFFFFu) << "other bits untouched";
    }
    CPolicyWord word;
    word.SetLevel(7);
    word.SetRating(0x5A);
    word.SetEnemyNear(true);
    EXPECT_EQ(word.GetLevel(), 7);
    EXPECT_EQ(word.GetRating(), 0x5A);
    // Level 7 sits in the lowest bits, 0x5A starts at bit 16 and the enemy bit is bit 24:
    // 0x1000000 + 0x5A0000 + 7.
    EXPECT_EQ(word.GetWord(), 0x15A0007u);
}

TEST_F(PolicyWordTest, FacilityWordIsSavedWithTheBuilding)
{
    CBuildingData* building = GetBuildingByIndex(3);
    CPolicyWord word(building->GetSpareWord());
    word.SetLevel(4);
    word.SetEnemyNear(true);
    building->SetSpareWord(word.GetWord());
    EXPECT_EQ(building->GetParam(134), 4);
}
