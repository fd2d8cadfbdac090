/*
 * Builds the demo scenario and message banks in a temporary folder, loads them through the game's
 * own loaders and checks the resulting world. The fixture writes the files, installs both banks
 * and empties the world before each test; the test then loads a scenario and reads records by
 * index, number or map id. World and banks are reached through global functions, so TearDown has
 * to empty and uninstall them before the fixture's members go. The last test also writes the
 * tutorial scenarios and installs the post-load passes for its own use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/win32/FileSystem.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"
#include "tools/demodata/DemoWorld.h"
#include "tools/demodata/MessageBanks.h"
#include "tools/demodata/TutorialWorlds.h"
#include "ui/message/MessageText.h"
#include "world/lists/MapLists.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/MapObjectData.h"
#include "world/records/ChikeiData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// Calls get with each index from 0 to count - 1 and counts the valid results. The count must not
// exceed the table's size, as nothing here checks it.
template <class Get> int CountValid(int count, Get get)
{
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += IsGameObjectValid(get(i)) ? 1 : 0;
    return n;
}

// A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on written
// files and installed banks.
class DemoWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(demodata::WriteMessageBank(VORN_DEMODATA_SOURCES, dir.Path(), demodata::kMainBank, error)) << error;
        ASSERT_TRUE(demodata::WriteMessageBank(VORN_DEMODATA_SOURCES, dir.Path(), demodata::kBiographyBank, error))
            << error;
        ASSERT_TRUE(demodata::WriteDemoScenario(dir.Path(), error)) << error;
        // The paths are members declared ahead of the managers, so the characters handed over by
        // c_str() stay in place until both managers are destroyed.
        mainPath = dir.File(demodata::kMainBank.archive);
        bioPath = dir.File(demodata::kBiographyBank.archive);
        main = std::make_unique<CGameMessageManager>(mainPath.c_str());
        bio = std::make_unique<CGameMessageManager>(bioPath.c_str());
        ASSERT_TRUE(main->Init(0, kMainMessageBankSize, kMessageWorkSize));
        ASSERT_TRUE(bio->Init(0, kBiographyMessageBankSize, kMessageWorkSize));
        // Only plain pointers are installed; the fixture keeps ownership through its unique_ptrs.
        InstallMessageBanks(main.get(), bio.get());
        ClearWorld();
    }
    void TearDown() override
    {
        ClearWorld();
        // The banks are uninstalled while the managers still exist, since the members are
        // destroyed only after TearDown.
        InstallMessageBanks(nullptr, nullptr);
    }

    TempDir dir;
    // The initialiser reads dir, so dir has to be declared first. Destruction runs the other way,
    // and the folder setting ends before the temporary folder does.
    ScopedAppFolders folders {dir.Path()};
    std::string mainPath, bioPath;
    std::unique_ptr<CGameMessageManager> main, bio;
};

TEST_F(DemoWorldTest, ScenarioZeroLoadsIntoTheDescribedWorld)
{
    ASSERT_TRUE(LoadScenarioByNumber(0));
    const WorldHeader& header = GetWorldHeader();
    EXPECT_EQ(header.scenarioNumber, 0);
    EXPECT_STREQ(header.name, "雲夢爭雄");
    EXPECT_EQ(GetMapWidth(), demodata::kDemoMapSize);
    EXPECT_EQ(GetMapHeight(), demodata::kDemoMapSize);
    EXPECT_GT(GetGameProgress().GetDayCount(), 0);
    EXPECT_EQ(GetGameProgress().GetMonth(), 1);
    EXPECT_EQ(GetGameProgress().GetDay(), 1);

    EXPECT_EQ(CountValid(kForceCount, GetForceByIndex), demodata::kDemoForceCount);
    // The city records the demo does not use are marked unused: the valid
    // cities are the demo's own, each on the map.
    EXPECT_EQ(CountValid(50, GetCityByIndex), demodata::kDemoCityCount);
    // Together with the count above, this shows that the valid cities fill the first indexes
    // without a gap.
    for (int c = 0; c < demodata::kDemoCityCount; ++c) {
        const POINT p = GetCityByIndex(c)->GetMapPosition(); // map units, five to a square
        // A position counts map units, so the limit is five times the map size: on a map 10
        // squares wide, x may run from 0 to 49.
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < 5 * demodata::kDemoMapSize && p.y < 5 * demodata::kDemoMapSize)
            << "city " << c;
    }
    EXPECT_GE(CountValid(200, GetBuildingByIndex), 10);
    const int persons = CountValid(kPersonCount, GetPersonByIndex);
    // The number of persons is held to a range, so small changes to the demo's cast do not break
    // the test.
    EXPECT_GE(persons, 38);
    EXPECT_LE(persons, 45);
    EXPECT_GE(CountValid(kItemCount, GetItemByIndex), 20);

    // Names come from the bank.
    EXPECT_STREQ(GetCityByIndex(0)->GetName(), "臨江");
    EXPECT_STREQ(GetPersonByIndex(1)->GetFullName(), "柳承");
    EXPECT_STREQ(GetChikeiByIndex(10)->GetName(), "大河");
    EXPECT_STREQ(GetForceByIndex(0)->GetLeader()->GetFullName(), "孫昭");

    // Every reference table is full.
    EXPECT_EQ(CountValid(15, GetAreaByIndex), 15);
    EXPECT_EQ(CountValid(17, GetFixedBuildingByIndex), 17);
    EXPECT_EQ(CountValid(41, GetHeihouByIndex), 41);
    EXPECT_EQ(CountValid(28, GetJinkeiByIndex), 28);

    // The ward is in a city, and a field unit stands on the map.
    CPersonData* ward = FindPersonByNumber(demodata::kWardPersonNumber);
    ASSERT_TRUE(IsGameObjectValid(ward));
    EXPECT_EQ(ward->GetCity(), GetCityByIndex(demodata::kWardCity));
    EXPECT_TRUE(IsGameObjectValid(GetUnitByIndex(0)));

    // The map: a bridge, corner lifts on the hill slopes, and regions.
    const CSquareData* bridge = GetSquareByIndex(demodata::kBridgeY * demodata::kDemoMapSize + demodata::kBridgeX);
    EXPECT_EQ(bridge->GetTerrainKind(), 11);
    int lifted = 0, regions = 0, borders = 0;
    for (int i = 0; i < demodata::kDemoMapSize * demodata::kDemoMapSize; ++i) {
        const CSquareData* q = GetSquareByIndex(i);
        // Each comparison adds 0 or 1, so the three sums count squares. A square with several low
        // marks still adds one to borders.
        lifted += q->GetSlopeMask() != 0;
        // Only ids from 0 up to the city count are taken as a region here; a negative id or a
        // higher one is left out.
        regions += q->GetRegionFacilityId() >= 0 && q->GetRegionFacilityId() < demodata::kDemoCityCount;
        borders += q->HasLowMark(0) || q->HasLowMark(1) || q->HasLowMark(2) || q->HasLowMark(3);
    }
    EXPECT_GT(lifted, 8);
    EXPECT_GT(regions, 400);
    EXPECT_GT(borders, 30);
}

// What the road's fights and sortie stand on: the sortie city holds the
// 20,000 troops a sortie needs and has another force's city beside it, and
// the two field units stand on attack orders against each other.
TEST_F(DemoWorldTest, TheSortieCityHasAnotherForcesCityBesideItAndTwoFieldUnitsMarchOnEachOther)
{
    ASSERT_TRUE(LoadScenarioByNumber(0));
    CCityData* home = GetCityByIndex(demodata::kDemoSortieCity);
    ASSERT_TRUE(IsGameObjectValid(home));
    EXPECT_GE(home->GetTroops(), 20000);
    CCityList near;
    home->GetNeighbourCities(near);
    bool other = false;
    // GetNext returns the current entry and moves pos on; the walk ends when pos becomes null, and
    // an empty list leaves other false.
    for (CGameDataList::Position pos = near.GetHeadPosition(); pos;) {
        const auto* city = static_cast<CCityData*>(CGameDataList::GetNext(pos));
        // A neighbour without a valid force does not count as belonging to another force.
        other = other || (IsGameObjectValid(city->GetForce()) && city->GetForce() != home->GetForce());
    }
    EXPECT_TRUE(other) << "a city of another force beside the sortie city";
    for (int i = 0; i < 2; ++i) {
        const int force = demodata::kDemoFieldFightForces[i];
        // The index 1 - i picks the opponent: for i = 0 it is entry 1, for i = 1 entry 0, so each
        // unit is checked against the other.
        const int enemy = demodata::kDemoFieldFightForces[1 - i];
        // The force number serves as the unit index as well, here and in the order's target id
        // below.
        CUnitData* unit = GetUnitByIndex(force);
        ASSERT_TRUE(IsGameObjectValid(unit)) << force;
        EXPECT_TRUE(unit->TestFlags(CUnitData::kFlagOnField)) << force;
        EXPECT_EQ(unit->GetOrderCode(), 38) << force;
        EXPECT_EQ(unit->GetOrderObjectId(), MakeTypedGameDataId(kGameDataUnit, enemy)) << force;
    }
}

// Both works slots are vacant, their 3 x 3 regions open to large works only at
// the centre (a 陣's footprint is 3 x 3), and the builder stands deployed on
// his lasting order with an officer who holds a support tactic.
TEST_F(DemoWorldTest, TheWorksSlotsAreVacantWithARegionOpenToLargeWorksAndTheBuilderStandsOnHisOrder)
{
    ASSERT_TRUE(LoadScenarioByNumber(0));
    const struct {
        int slot, x, y;
    } sites[] = {{demodata::kDemoFreeSlot, demodata::kDemoFreeSiteX, demodata::kDemoFreeSiteY},
        {demodata::kDemoBuilderSlot, demodata::kDemoBuilderSiteX, demodata::kDemoBuilderSiteY}};
    for (const auto& site : sites) {
        SCOPED_TRACE(site.slot);
        CChiikiBuildingData* slot = GetRegionalBuildingByMapId(site.slot);
        ASSERT_TRUE(IsGameObjectValid(slot));
        EXPECT_TRUE(slot->IsVacant());
        int squares = 0;
        for (int i = 0; i < GetMapWidth() * GetMapHeight(); ++i) {
            CSquareData* square = GetSquareByIndex(i);
            // The region is found from the squares' side: the whole map is scanned for squares
            // that refer to this slot.
            if (square->GetChiikiBuilding() != slot)
                continue;
            ++squares;
            EXPECT_NE(square->GetFlags() & 0x1, 0) << "open to large works";
            const POINT at = square->GetPosition();
            // In a 3 x 3 block round the site the two offsets add up to 0 at the centre, 1 beside
            // it and 2 at a corner.
            EXPECT_LE(std::abs(at.x - site.x) + std::abs(at.y - site.y), 2);
        }
        EXPECT_EQ(squares, 9);
    }
    auto* builder = DynamicDowncast<CUnitData>(GetMapObjectById(demodata::kDemoBuilderUnitId));
    ASSERT_TRUE(IsGameObjectValid(builder));
    EXPECT_TRUE(builder->TestFlags(CUnitData::kFlagOnField));
    EXPECT_FALSE(builder->TestFlags(CUnitData::kFlagSentOutA | CUnitData::kFlagSentOutB));
    EXPECT_EQ(builder->GetOrderCode(), 40);
    int encouraging = 0;
    // Looks through person indexes 0 to 39 only, so the builder's officer has to lie in that range
    // to be found.
    for (int i = 0; i < 40; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        // Officers of the unit with any other tactic add nothing, so the expected 1 counts holders
        // of tactic 28 or 29, not the unit's officers.
        if (person && person->GetUnit() == builder)
            encouraging += person->GetAssignedTacticIndex() == 28 || person->GetAssignedTacticIndex() == 29 ? 1 : 0;
    }
    EXPECT_EQ(encouraging, 1) << "one officer, holding a support tactic";
}

} // namespace

TEST_F(DemoWorldTest, EachTutorialStartsWithItsRulerLeadingThePlayerAndFindsWhatItWatches)
{
    std::string error;
    ASSERT_TRUE(demodata::WriteTutorialScenarios(dir.Path(), error)) << error;
    InstallPostLoadPasses();
    // The ruler and the persons are given by person number, as FindPersonByNumber takes them, not
    // by index. The order of places matters: the first must belong to the ruler's force, while the
    // others need only be valid and not vacant.
    struct Case {
        int ruler;
        std::vector<int> persons;
        std::vector<int> places; // map ids
    };
    // The row's position is the tutorial number. A higher kTutorialCount needs a new row with at
    // least one place, because a row left out would have an empty places list and the loop reads
    // places[0].
    const Case cases[demodata::kTutorialCount] = {
        {36, {2, 1}, {28}},
        {36, {39, 1, 9, 20, 121}, {28}},
        {36, {39, 1, 74}, {28, 137, 138}},
        {36, {39, 234, 24, 167}, {28}},
        {36, {39, 1, 2, 74}, {28, 27, 136, 135, 90}},
        {60, {36, 43, 44, 157, 106, 6}, {8, 12, 11}},
    };
    for (int tutorial = 0; tutorial < demodata::kTutorialCount; ++tutorial) {
        SCOPED_TRACE(tutorial);
        const Case& c = cases[tutorial];
        // As the start-up screens open a tutorial.
        ASSERT_TRUE(NewGameFromTutorial(tutorial));
        // Setup works on the world just loaded, so it comes after the new game and before the
        // checks, among them the one on the tutorial force.
        TutorialSetup();
        EXPECT_EQ(GetWorldHeader().scenarioKind, WorldHeader::kKindTutorial);
        EXPECT_EQ(GetWorldHeader().scenarioNumber, tutorial);
        CPersonData* ruler = FindPersonByNumber(c.ruler);
        ASSERT_TRUE(IsGameObjectValid(ruler));
        EXPECT_EQ(ruler->GetStatus(), kPersonRuler);
        EXPECT_EQ(GetGameProgress().GetTutorialForce(), ruler->GetForce());
        EXPECT_TRUE(ruler->GetForce()->IsPlayerForce());
        for (int number : c.persons)
            EXPECT_TRUE(IsGameObjectValid(FindPersonByNumber(number))) << "person " << number;
        for (int id : c.places) {
            CChiikiBuildingData* place = GetRegionalBuildingByMapId(static_cast<MapObjectId>(id));
            EXPECT_TRUE(IsGameObjectValid(place) && !place->IsVacant()) << "place " << id;
        }
        EXPECT_EQ(GetRegionalBuildingByMapId(static_cast<MapObjectId>(c.places[0]))->GetForce(), ruler->GetForce())
            << "the first place is the ruler's home";
    }
    // Takes the passes out again, which TearDown does not do.
    SetPostLoadPasses(nullptr);
}
