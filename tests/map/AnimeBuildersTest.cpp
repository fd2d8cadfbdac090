/*
 * Checks the records that the queue's Append methods leave for the map's animations. Each test
 * takes objects of the demo map, calls the builders and reads the records back by position, so the
 * order of the calls decides which number belongs to which record. The record's class is checked
 * along with its fields, because the builders choose the class from their arguments. Attack and
 * effect records name units by ids that start at 250, while a unit's snapshot names it by its
 * index from 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/anime/AnimeData.h"
#include "map/anime/AnimeQueue.h"
#include "map/anime/AnimeStoryData.h"
#include "map/ground/MapGrid.h"
#include "tests/map/DemoMapFixture.h"
#include "world/lists/UnitList.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

class AnimeBuildersTest : public DemoMapTest {
protected:
    // Answers the record at position n, counted from 0, or null when the queue is shorter or the
    // record is of another class. A null check in a test therefore checks the class too, and the
    // snapshot test sorts mixed records by it.
    template <class T> T* Record(int n)
    {
        POSITION pos = queue.FindIndex(n);
        return pos ? DynamicDowncast<T>(static_cast<CAnimeData*>(queue.GetAt(pos))) : nullptr;
    }
    // The newest record, for checks right after an append. The queue must not be empty, and the
    // class isn't checked here.
    CAnimeData* Last() { return static_cast<CAnimeData*>(queue.GetTail()); }
};

} // namespace

// Kind 2 selects the falling-rocks class, while kinds 0 and 1 share the ordinary class and are
// kept as its value. Unit 1 appears as 251, its id. AppendDestroy makes no such choice: all it
// does with kind 2 is store it.
TEST_F(AnimeBuildersTest, AttacksOfKindTwoAreFallingRocksOthersOrdinaryAttacks)
{
    CBuildingData* fort = GetBuildingByIndex(2);
    CUnitData* unit = GetUnitByIndex(0);
    queue.AppendAttack(fort, unit, 2);
    queue.AppendAttack(unit, GetUnitByIndex(1), 0);
    queue.AppendAttack(unit, fort, 1);
    queue.AppendDestroy(unit, fort, 2);
    ASSERT_NE(Record<CAnimeRakusekiKougekiData>(0), nullptr);
    EXPECT_EQ(Record<CAnimeRakusekiKougekiData>(0)->GetSubject(), fort->GetId());
    ASSERT_NE(Record<CAnimeKougekiData>(1), nullptr);
    EXPECT_EQ(Record<CAnimeKougekiData>(1)->GetValue(), 0);
    EXPECT_EQ(Record<CAnimeKougekiData>(1)->GetSecond(), 251);
    EXPECT_EQ(Record<CAnimeKougekiData>(2)->GetValue(), 1);
    ASSERT_NE(Record<CAnimeHakaiData>(3), nullptr) << "destruction keeps kind 2 as its attack kind";
    EXPECT_EQ(Record<CAnimeHakaiData>(3)->GetValue(), 2);
}

// The same call gives two classes of record: a vacant slot has nothing to draw and gets a hide
// record, while a building that stands gets a captured snapshot with the refresh flag set.
TEST_F(AnimeBuildersTest, AVacantSlotsRefreshHidesTheBuilding)
{
    CBuildingData* vacant = GetBuildingByIndex(150);
    ASSERT_TRUE(vacant->IsVacant());
    queue.AppendBuildingRefresh(vacant);
    queue.AppendBuildingRefresh(GetBuildingByIndex(3));
    EXPECT_NE(Record<CAnimeHideBuildingData>(0), nullptr);
    ASSERT_NE(Record<CAnimeBuildingData>(1), nullptr);
    EXPECT_TRUE(Record<CAnimeBuildingData>(1)->IsCaptured());
    EXPECT_EQ(Record<CAnimeBuildingData>(1)->GetSnapshot().object, GetBuildingByIndex(3)->GetId());
    EXPECT_EQ(Record<CAnimeBuildingData>(1)->GetRefresh(), 1);
}

// A garrison has no place of its own on the map, so asking for its state records the city that
// holds it: object 2 is city 2. A unit in the field gives a unit record, with its index 1 as the
// object.
TEST_F(AnimeBuildersTest, AStationedUnitsStateIsItsFacilitysSnapshot)
{
    CCityData* city = GetCityByIndex(2);
    queue.AppendUnitState(&city->GetGarrison());
    queue.AppendUnitState(GetUnitByIndex(1));
    ASSERT_NE(Record<CAnimeBuildingData>(0), nullptr);
    EXPECT_EQ(Record<CAnimeBuildingData>(0)->GetSnapshot().object, 2);
    ASSERT_NE(Record<CAnimeUnitData>(1), nullptr);
    EXPECT_EQ(Record<CAnimeUnitData>(1)->GetSnapshot().object, 1);
}

TEST_F(AnimeBuildersTest, NotificationsCarryTheirCodeAndValue)
{
    // Pairs a builder that takes no arguments with the code its record must carry; the value must
    // be 0 for all of them.
    struct Case {
        POSITION (CAnimeQueue::*build)();
        int code;
    } cases[] = {
        {&CAnimeQueue::AppendExecutionBanner, 0},
        {&CAnimeQueue::AppendMarker2, 2},
        {&CAnimeQueue::AppendUnitStep, 3},
        {&CAnimeQueue::AppendMarker4, 4},
        {&CAnimeQueue::AppendMarker5, 5},
        {&CAnimeQueue::AppendYield, 7},
        {&CAnimeQueue::AppendOverviewRebuild, 12},
        {&CAnimeQueue::AppendBattleMarker17, 17},
        {&CAnimeQueue::AppendBattleMarker18, 18},
        {&CAnimeQueue::AppendBattleEnd, 19},
    };
    for (const Case& c : cases) {
        (queue.*c.build)();
        const auto* notify = DynamicDowncast<CAnimeNotifyData>(Last());
        ASSERT_NE(notify, nullptr);
        EXPECT_EQ(notify->GetCode(), c.code);
        EXPECT_EQ(notify->GetValue(), 0u);
    }
    queue.AppendMovie(12);
    EXPECT_EQ(static_cast<CAnimeNotifyData*>(Last())->GetValue(), 12u);
    queue.AppendSoundHold(1);
    EXPECT_EQ(static_cast<CAnimeNotifyData*>(Last())->GetCode(), 11);
    // The value is the person's index, from which the reader of the record can find the person
    // again.
    queue.AppendChronicle(GetPersonByIndex(20));
    EXPECT_EQ(static_cast<CAnimeNotifyData*>(Last())->GetCode(), 13);
    EXPECT_EQ(static_cast<CAnimeNotifyData*>(Last())->GetValue(), 20u);
}

// The two coordinates share one 32-bit value, y in the high half and x in the low. For 0x12345 and
// -1 the halves are 0x2345 and 0xFFFF; without the cut, bit 16 of x would reach into y's half.
TEST_F(AnimeBuildersTest, CenteringKeepsTheLowSixteenBitsOfEachCoordinate)
{
    queue.AppendCenterOn(0x12345, -1);
    EXPECT_EQ(static_cast<CAnimeNotifyData*>(Last())->GetValue(), 0xFFFF2345u);
    queue.AppendCenterOn(640, 480);
    EXPECT_EQ(static_cast<CAnimeNotifyData*>(Last())->GetValue(), (480u << 16) | 640u);
}

TEST_F(AnimeBuildersTest, ABubblesColourComesFromTheSpeakersForceOnlyWhenAskedWithMinusOne)
{
    CPersonData* freePerson = GetPersonByIndex(41);
    ASSERT_FALSE(IsGameObjectValid(freePerson->GetForce()));
    CPersonData* officer = GetPersonByIndex(12); // of force 1, colour 1
    // -1 asks for the colour of the speaker's force. This speaker has none, so -1 stays; the
    // officer of the next call gets 1.
    queue.AppendMapMessage("a", freePerson, GetUnitByIndex(0), -1, 0, 0);
    queue.AppendMapMessage("b", officer, GetUnitByIndex(0), -1, 0, 0);
    // A given colour is kept as it is, even though the officer's force has its own. Without a unit
    // the anchor id is -1.
    queue.AppendMapMessage("c", officer, nullptr, 9, 0, 0);
    EXPECT_EQ(queue.AppendMapMessage("d", nullptr, GetUnitByIndex(0), 9, 0, 0), nullptr) << "no speaker, no bubble";
    EXPECT_EQ(Record<CAnimeMapMessageData>(0)->GetColour(), -1);
    EXPECT_EQ(Record<CAnimeMapMessageData>(1)->GetColour(), 1);
    EXPECT_EQ(Record<CAnimeMapMessageData>(2)->GetColour(), 9);
    EXPECT_EQ(Record<CAnimeMapMessageData>(2)->GetAnchorId(), -1);
    EXPECT_EQ(Record<CAnimeMapMessageData>(1)->GetAnchorId(), 250);
    // The bubble is anchored at the pixel centre of the unit's square, not at the square's own
    // coordinates.
    const POINT square = GetUnitByIndex(0)->GetSquarePosition();
    const POINT centre = MapSquareCenterToPixel(square.x, square.y);
    EXPECT_EQ(Record<CAnimeMapMessageData>(1)->GetAnchor().x, centre.x);
    EXPECT_EQ(Record<CAnimeMapMessageData>(1)->GetAnchor().y, centre.y);
    EXPECT_STREQ(Record<CAnimeMapMessageData>(1)->GetName(), officer->GetFullName());
}

TEST_F(AnimeBuildersTest, ALogLineNeedsAValidSquareAndTakesThePlayersColourOnly)
{
    // A refused line must leave no record behind, so the two lines appended next are records 0 and
    // 1.
    EXPECT_EQ(queue.AppendLog("nowhere", 1, nullptr, GetForceByIndex(0)), nullptr);
    EXPECT_TRUE(queue.IsEmpty());
    CSquareData* square = GetSquareAtXY(5, 9);
    queue.AppendLog("player", 1, square, GetForceByIndex(0));
    queue.AppendLog("other", 2, square, GetForceByIndex(1));
    const auto* player = Record<CAnimeLogData>(0);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetSquare().x, 5);
    EXPECT_EQ(player->GetSquare().y, 9);
    EXPECT_EQ(player->GetColour(), GetForceByIndex(0)->GetColor());
    EXPECT_EQ(Record<CAnimeLogData>(1)->GetColour(), -1);
    EXPECT_EQ(Record<CAnimeLogData>(1)->GetLevel(), 2);
}

// Expects one date record, five units and twenty facilities, in that order. The order of the ids
// matters as well, since both lists are compared whole.
TEST_F(AnimeBuildersTest, AMapSnapshotGivesTheDateThenFieldUnitsThenFacilitiesInTableOrder)
{
    GetUnitByIndex(2)->SetOrderCode(-1, TRUE); // not on a field order any more
    GetGameProgress().SetDayCount(GetGameProgress().GetDayCount() + 44); // the 15th of the second month
    queue.AppendMapSnapshot();
    const auto* date = Record<CAnimeNotifyData>(0);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->GetCode(), kNotifyDate);
    const CGameProgress& progress = GetGameProgress();
    // The date is packed as year, month and day, with eight bits each for the last two: month 2
    // and day 15 give 0x020F in the low half. Month and day differ, so swapping them would show.
    EXPECT_EQ(
        date->GetValue(), static_cast<DWORD>(progress.GetYear() << 16 | progress.GetMonth() << 8 | progress.GetDay()));
    std::vector<int> units;
    std::vector<int> facilities;
    // Starts at 1 to skip the date. A unit found once a facility has been seen breaks the order,
    // and a record of any other class fails the test with its kind.
    for (int i = 1; i < queue.GetCount(); ++i) {
        if (const auto* unit = Record<CAnimeUnitData>(i)) {
            EXPECT_TRUE(facilities.empty()) << "units come first";
            units.push_back(unit->GetSnapshot().object);
        } else if (const auto* facility = Record<CAnimeBuildingData>(i)) {
            facilities.push_back(facility->GetSnapshot().object);
        } else {
            ADD_FAILURE() << "record " << i << " of kind " << Record<CAnimeData>(i)->GetKind();
        }
    }
    // Unit 2 left its order; unit 4 is the demo's agent, on a person command;
    // unit 6 is the builder on his standing works order.
    EXPECT_EQ(units, (std::vector<int> {0, 1, 3, 5, 6}));
    // The demo's eight cities (its unused city records are no cities), then
    // the twelve buildings; the vacant building slots are left out.
    std::vector<int> expected;
    // Facilities share one range of numbers: cities count from 0 and buildings from 50, so twelve
    // buildings end at 61.
    for (int id = 0; id < 8; ++id)
        expected.push_back(id);
    for (int id = 50; id < 62; ++id)
        expected.push_back(id);
    EXPECT_EQ(facilities, expected);
}

// A narration has no speaker, so its picture and picture kind are -1 and its name is empty. A
// speech takes the picture and name from the officer. Its last argument decides whether the
// force's name is added: FALSE leaves the second name as an empty string, not null.
TEST_F(AnimeBuildersTest, MessagesCarryTheirPartsAndOfficersTheirForcesName)
{
    CPersonData* officer = GetPersonByIndex(12);
    queue.AppendNarration("narration", 5, 27);
    queue.AppendStillNarration("still", 3, 2, 6, 4);
    queue.AppendOfficerSpeech(officer, "speech", 7, 1, TRUE);
    queue.AppendOfficerSpeech(officer, "speech", 7, 1, FALSE);
    const auto* narration = Record<CAnimeMessageData>(0);
    EXPECT_EQ(narration->GetPicture(), -1);
    EXPECT_EQ(narration->GetPictureKind(), -1);
    EXPECT_EQ(narration->GetMusic(), 27);
    EXPECT_STREQ(narration->GetSpeakerName(), "");
    const auto* still = Record<CAnimeMessageData>(1);
    EXPECT_EQ(still->GetPicture(), 3);
    EXPECT_EQ(still->GetPictureKind(), 2);
    EXPECT_EQ(still->GetSound(), 6);
    const auto* speech = Record<CAnimeMessageData>(2);
    EXPECT_EQ(speech->GetPicture(), officer->GetFaceNumber());
    EXPECT_EQ(speech->GetMusic(), -1);
    EXPECT_STREQ(speech->GetSpeakerName(), officer->GetFullName());
    EXPECT_STREQ(speech->GetSecondName(), officer->GetForce()->GetName());
    EXPECT_STREQ(Record<CAnimeMessageData>(3)->GetSecondName(), "");
}

// Both builders walk the list in order and put the acting unit, 250, in each record. Two calls
// with three targets give six records, and i % 3 leads back to the targets 251 to 253.
// AppendEffectForEach stores its number 5 unchanged, while AppendTacticEffects turns 35 into the
// value 2.
TEST_F(AnimeBuildersTest, EffectBuildersMakeOneRecordPerListedObject)
{
    CUnitList targets;
    targets.Add(GetUnitByIndex(1));
    targets.Add(GetUnitByIndex(2));
    targets.Add(GetUnitByIndex(3));
    queue.AppendEffectForEach(GetUnitByIndex(0), targets, 5);
    queue.AppendTacticEffects(GetUnitByIndex(0), targets, 35);
    ASSERT_EQ(queue.GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        const auto* effect = Record<CAnimeMapHeihouEffect>(i);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetSubject(), 250);
        EXPECT_EQ(effect->GetSecond(), 251 + i % 3);
        EXPECT_EQ(effect->GetValue(), i < 3 ? 5 : 2);
    }
}
