// The world's answers to the face cache, installed as the program does.
#include <gtest/gtest.h>

#include "framework/draw/PictureCache.h"
#include "world/records/PersonData.h"
#include "world/store/SideFiles.h"
#include "world/store/WorldFaceQueries.h"
#include "world/store/WorldStore.h"

namespace {

class WorldFaceQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The setter hands back the queries that were in place, so passing null saves them for
        // TearDown to restore. The caches are reset as well, so that no face number found under
        // other queries is reused.
        m_previous = SetFaceWorldQueries(nullptr);
        InstallWorldFaceQueries();
        ResetPictureCaches();
    }
    void TearDown() override
    {
        SetFaceWorldQueries(m_previous);
        GetWorldHeader().Clear();
        ResetPictureCaches();
    }
    IFaceWorldQueries* m_previous = nullptr;
};

TEST_F(WorldFaceQueriesTest, StoryStageOfTheLoadedWorldPicksTheSecondFaceSet)
{
    WorldHeader& header = GetWorldHeader();
    header.scenarioNumber = 22;
    header.scenarioKind = 0;
    EXPECT_EQ(GetSmallFace(23, 0), 1377) << "an ordinary game with the same number";
    // Without this the second lookup of face 23 could repeat the 1377 found under kind 0.
    ResetPictureCaches();
    header.scenarioKind = 9;
    EXPECT_EQ(GetSmallFace(23, 0), 1401);
    EXPECT_EQ(GetSmallFace(24, 0), 1377);
}

TEST_F(WorldFaceQueriesTest, PersonFaceNumberAndFacePoint)
{
    // The installed pointer is read by swapping null in and then putting it back.
    IFaceWorldQueries* queries = SetFaceWorldQueries(nullptr);
    ASSERT_NE(queries, nullptr);
    SetFaceWorldQueries(queries);
    CPersonData* person = GetPersonByIndex(5);
    const int saved = person->GetFaceNumber();
    person->SetFaceNumber(321);
    EXPECT_EQ(queries->GetPersonFaceNumber(person), 321);
    EXPECT_EQ(queries->GetPersonFaceNumber(nullptr), -1);
    // The fixture does not reset the person table, so the old number is put back by hand.
    person->SetFaceNumber(saved);
    FreeFacePoints();
    EXPECT_EQ(queries->GetFacePoint(3).x, GetFacePoint(3).x);
}

} // namespace
