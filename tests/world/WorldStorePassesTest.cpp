/*
 * Exercises the global record tables of the world store, their lookups and finders, and the passes
 * that sweep whole tables. The tables are shared by the whole process, so the fixture clears them
 * before and after each of its tests, and small helpers then write just enough state into chosen
 * slots to make them valid. Calls to the map caches are observed through a recording object
 * installed for the length of a scope. The last test runs without the fixture and without that
 * object.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/MapRecordFixtures.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/ChikeiData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/KanshakuData.h"
#include "world/records/KokugouData.h"
#include "world/records/PersonData.h"
#include "world/records/SakuryakuData.h"
#include "world/records/ShakuiData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/TableWalks.h"
#include "world/store/WorldStore.h"

namespace {

// Installs itself as the map cache hook on construction and sets the hook to null on destruction.
// It is meant as a local that outlives the calls being counted. Keep one alive at a time, since
// the destructor does not put back an earlier hook.
class RecordingCaches : public IMapCaches {
public:
    RecordingCaches() { SetMapCaches(this); }
    ~RecordingCaches() override { SetMapCaches(nullptr); }
    int forceTablesStale = 0;
    int allTablesStale = 0;
    int allFrontiersDirty = 0;
    // Forces in call order, with repeats kept, so both the size and the contents can be checked.
    std::vector<const CForceData*> dirty;
    void MarkForceAdjacencyStale() override { ++forceTablesStale; }
    void MarkAllAdjacencyStale() override { ++allTablesStale; }
    void MarkAllFrontiersDirty() override { ++allFrontiersDirty; }
    void MarkForceFrontierDirty(const CForceData* force) override { dirty.push_back(force); }
};

// Kept at namespace scope so that the updater lambda in CacheInvalidation needs no capture. SetUp
// returns it to zero for each test.
int g_regionShareRuns = 0;

// The world as a new game leaves it before a scenario is read: every record
// of every table cleared, the map records given their identities, no force,
// person or unit alive.
class WorldStoreTest : public MapRecordTest {
protected:
    void SetUp() override
    {
        MapRecordTest::SetUp();
        ClearRecordTables();
        ClearReferenceTables();
        ResetMapRecordTables();
        // Indices are written after the clears so that they are in place when the test body
        // starts. The snapshot is emptied slot by slot here, which keeps copies taken by one test
        // from showing up in the next.
        for (int i = 0; i < kPersonCount; ++i) {
            GetPersonByIndex(i)->SetIndex(i);
            GetSnapshotPersonByIndex(i)->Clear();
        }
        for (int i = 0; i < kForceCount; ++i)
            GetForceByIndex(i)->SetIndex(i);
        g_regionShareRuns = 0;
    }
    // Undoes things in the reverse order of SetUp: the tables first, then the base fixture.
    void TearDown() override
    {
        ClearRecordTables();
        ClearReferenceTables();
        MapRecordTest::TearDown();
    }

    // The index picks the slot and the number is a separate key stored in it, so tests can make
    // the two differ. The default status is enough to make the record valid.
    CPersonData* MakePerson(int index, int number, int status = kPersonFree)
    {
        CPersonData* person = GetPersonByIndex(index);
        person->SetPersonNumber(number);
        person->SetStatusValue(status);
        return person;
    }
    // State 1 makes the unit valid. Setting its corps does not enter it in the corps' own unit
    // list; a test that needs the list calls RebuildCorpsUnitLists afterwards.
    CUnitData* MakeUnit(int index, CForceData* corps = nullptr)
    {
        CUnitData* unit = GetUnitByIndex(index);
        unit->SetState(1);
        unit->SetCorps(corps);
        return unit;
    }
    // Leaves only the given facilities alive.
    void KeepFacilities(std::initializer_list<int> cities, std::initializer_list<int> buildings)
    {
        // Everything is switched off first and the listed ones switched on after, so the order of
        // the loops matters. Listed indices must be in range, because the lookups answer null
        // outside it and the result is used directly.
        for (int i = 0; i < kCityCount; ++i)
            GetCityByIndex(i)->SetGarrisonState(0);
        for (int i = 0; i < kBuildingCount; ++i)
            GetBuildingByIndex(i)->SetGarrisonState(0);
        for (int i : cities)
            GetCityByIndex(i)->SetGarrisonState(1);
        for (int i : buildings)
            GetBuildingByIndex(i)->SetGarrisonState(1);
    }
};

TEST_F(WorldStoreTest, EveryTableAnswersNoneOutsideItsRange)
{
    // Each row holds a lookup and its half-open range, so end is the first index that must answer
    // null. The lambdas turn the differently typed pointers into void* so that one loop can check
    // them all.
    struct Case {
        const char* name;
        void* (*get)(int);
        int first, end;
    } cases[] = {
        {"areas", [](int i) -> void* { return GetAreaByIndex(i); }, 0, 15},
        {"terrains", [](int i) -> void* { return GetChikeiByIndex(i); }, 0, 17},
        {"fixed building kinds", [](int i) -> void* { return GetFixedBuildingByIndex(i); }, 0, 17},
        {"stratagems", [](int i) -> void* { return GetSakuryakuByIndex(i); }, 0, 7},
        {"tactics", [](int i) -> void* { return GetHeihouByIndex(i); }, 0, 41},
        {"ranks", [](int i) -> void* { return GetKanshakuByIndex(i); }, 0, 9},
        {"official titles", [](int i) -> void* { return GetShakuiByIndex(i); }, 0, 77},
        {"state titles", [](int i) -> void* { return GetKokugouByIndex(i); }, 0, 20},
        {"formations", [](int i) -> void* { return GetJinkeiByIndex(i); }, 0, 28},
        {"buildings", [](int i) -> void* { return GetBuildingByIndex(i); }, 0, 200},
        {"buildings by map id", [](int i) -> void* { return GetBuildingByMapId(i); }, 50, 250},
        {"cities", [](int i) -> void* { return GetCityByIndex(i); }, 0, 50},
        {"cities by map id", [](int i) -> void* { return GetCityByMapId(i); }, 0, 50},
        {"forces", [](int i) -> void* { return GetForceByIndex(i); }, 0, 50},
        {"items", [](int i) -> void* { return GetItemByIndex(i); }, 0, 120},
        {"persons", [](int i) -> void* { return GetPersonByIndex(i); }, 0, 850},
        {"person snapshot", [](int i) -> void* { return GetSnapshotPersonByIndex(i); }, 0, 850},
        {"squares", [](int i) -> void* { return GetSquareByIndex(i); }, 0, 40000},
        {"units", [](int i) -> void* { return GetUnitByIndex(i); }, 0, 850},
    };
    for (const Case& c : cases) {
        EXPECT_NE(c.get(c.first), nullptr) << c.name;
        EXPECT_NE(c.get(c.end - 1), nullptr) << c.name;
        // First and last must differ, which rules out a lookup that answers the same record for
        // every index.
        EXPECT_NE(c.get(c.first), c.get(c.end - 1)) << c.name;
        // For a table starting at 0 this asks for -1. For buildings by map id it asks for 49,
        // which belongs to the last city and must not yield a building.
        EXPECT_EQ(c.get(c.first - 1), nullptr) << c.name;
        EXPECT_EQ(c.get(c.end), nullptr) << c.name;
        // The largest int would overflow in a range check that adds to the index before comparing.
        EXPECT_EQ(c.get(0x7fffffff), nullptr) << c.name;
    }
    EXPECT_NE(GetSnapshotPersonByIndex(3), GetPersonByIndex(3)) << "the snapshot is a table of its own";
    // The OrFirst lookups fall back to record 0 instead of null, both past the end and below zero.
    EXPECT_EQ(GetFixedBuildingOrFirst(17), GetFixedBuildingByIndex(0));
    EXPECT_EQ(GetJinkeiOrFirst(28), GetJinkeiByIndex(0));
    EXPECT_EQ(GetJinkeiOrFirst(-1), GetJinkeiByIndex(0));
}

TEST_F(WorldStoreTest, MapRecordsComeFromTheWorldTables)
{
    EXPECT_EQ(GetMapRecordById(49), GetCityByIndex(49));
    // A city's map record and its map object are different things: the object is the garrison unit
    // held inside the city. For a free-standing unit, as with id 1099 below, both lookups give the
    // unit itself.
    EXPECT_EQ(GetMapObjectById(49), &GetCityByIndex(49)->GetGarrison()) << "the city's own unit";
    // Map ids run through 50 cities, 200 buildings and then the units, so unit 849 has id 50 + 200
    // + 849 = 1099 and 1100 is the first id past the end.
    EXPECT_EQ(GetMapRecordById(1099), GetUnitByIndex(849));
    EXPECT_EQ(GetMapObjectById(1099), GetUnitByIndex(849));
    EXPECT_EQ(GetMapRecordById(1100), nullptr);
    EXPECT_EQ(GetMapObjectById(1100), nullptr);
    // A force is not a map object, so even an index inside the force table answers null. The unit
    // id below has the right kind but an index one past its table.
    EXPECT_EQ(GetMapObjectByTypedId(MakeTypedGameDataId(kGameDataForce, 0)), nullptr);
    EXPECT_EQ(GetGameObjectByTypedId(MakeTypedGameDataId(kGameDataUnit, 850)), nullptr);
}

TEST_F(WorldStoreTest, ClearingEmptiesEveryTable)
{
    CForceData* force = MakeForce(3);
    MakePerson(10, 10);
    MakeUnit(5, force);
    GetItemByIndex(4)->SetIndex(4);
    GetItemByIndex(4)->SetKind(kGameDataItem);
    GetItemByIndex(4)->SetState(CItemData::kStateAtPlace);
    GetSquareByIndex(9)->SetFlags(CSquareData::kFlagFacilityMark);
    // These stop the test if the setup failed to make the records valid; otherwise the checks
    // after the clear would pass without proving anything.
    ASSERT_TRUE(force->IsValid());
    ASSERT_TRUE(GetPersonByIndex(10)->IsValid());
    ASSERT_TRUE(GetUnitByIndex(5)->IsValid());
    ASSERT_TRUE(GetItemByIndex(4)->IsValid());

    ClearRecordTables();
    // The pointer taken before the clear is still used here: records are emptied in place and
    // their addresses stay the same.
    EXPECT_FALSE(force->IsValid());
    EXPECT_TRUE(force->IsDormant());
    EXPECT_TRUE(GetPersonByIndex(10)->IsDormant());
    EXPECT_TRUE(GetUnitByIndex(5)->IsDormant());
    EXPECT_FALSE(GetItemByIndex(4)->IsValid());
    EXPECT_EQ(GetSquareByIndex(9)->GetFlags(), 0);
    EXPECT_EQ(FindFreeUnitSlot(), GetUnitByIndex(0));
    EXPECT_EQ(FindFreeForceSlot(), GetForceByIndex(0));
    EXPECT_EQ(FindFreeNewPersonIndex(), 800);
    EXPECT_EQ(CountUsedNewPersonSlots(), 0);
}

TEST_F(WorldStoreTest, NewPersonSlotsAndNumbers)
{
    EXPECT_EQ(FindPersonByNumber(900), nullptr);
    EXPECT_EQ(FindFreeNewOfficerNumber(), 900);
    for (int i = kFirstNewPerson; i < kPersonCount; ++i)
        MakePerson(i, 900 + (i - kFirstNewPerson));
    // The "none free" answer is 850, one past the last person index, not -1. Callers have to test
    // for it before using it as an index.
    EXPECT_EQ(FindFreeNewPersonIndex(), 850) << "all of 800..849 valid";
    EXPECT_EQ(CountUsedNewPersonSlots(), 50);
    // 949 is also the last number of the range, so this answer alone does not tell a full range
    // from one where only 949 is left.
    EXPECT_EQ(FindFreeNewOfficerNumber(), 949) << "all of 900..949 taken still answers 949";
    EXPECT_EQ(FindPersonByNumber(949), GetPersonByIndex(849));

    // Slot 805 was given number 900 + (805 - 800) = 905, so making it dormant frees both the slot
    // and that number, although the number itself is not rewritten here.
    GetPersonByIndex(805)->SetStatusValue(kPersonDormant);
    EXPECT_EQ(FindFreeNewPersonIndex(), 805);
    EXPECT_EQ(CountUsedNewPersonSlots(), 49);
    EXPECT_EQ(FindFreeNewOfficerNumber(), 905) << "a dormant person carries no number";
    EXPECT_EQ(FindPersonByNumber(905), nullptr);

    // The first valid holder of a number wins.
    MakePerson(2, 949);
    // Records 2 and 849 both carry 949 now, and the lower index is answered.
    EXPECT_EQ(FindPersonByNumber(949), GetPersonByIndex(2));

    // New persons of a force: captives count for their home corps' force.
    CForceData* main = MakeForce(1);
    CForceData* corps = MakeForce(2, main);
    GetPersonByIndex(810)->SetStatusValue(kPersonCaptive);
    GetPersonByIndex(810)->SetHomeCorps(corps);
    GetPersonByIndex(811)->SetStatusValue(kPersonCaptive);
    GetPersonByIndex(811)->SetHomeCorps(main);
    MakePerson(12, 12, kPersonCaptive)->SetHomeCorps(main);
    // Person 810 reaches main through its corps and 811 belongs to it directly, which makes 2.
    // Person 12 has the same home but lies below the new-person slots.
    EXPECT_EQ(CountNewPersonsOfForce(main), 2) << "persons below 800 are not counted";
    // A null force counts the new persons that belong to none: 50 slots less the dormant 805 and
    // the two captives 810 and 811 leaves 47.
    EXPECT_EQ(CountNewPersonsOfForce(nullptr), 47);
}

TEST_F(WorldStoreTest, ForceFinders)
{
    EXPECT_EQ(FindForceByStateTitle(2), nullptr);
    CForceData* main = MakeForce(0);
    CForceData* corps = MakeForce(1, main);
    main->SetStateTitleIndex(2);
    EXPECT_EQ(FindForceByStateTitle(2), main);
    EXPECT_EQ(FindMainForceByStateTitle(2, false), main);
    EXPECT_TRUE(corps->IsValid());
    EXPECT_TRUE(IsStateTitleTaken(2));
    EXPECT_FALSE(IsStateTitleTaken(3));
    // Titles 4 to 8 are reported as taken although no force here holds them.
    for (int n = 4; n <= 8; ++n)
        EXPECT_TRUE(IsStateTitleTaken(n)) << n;

    // A slot that lost its ruler keeps its title: only "any" finds it, and it
    // is no free slot.
    CForceData* fallen = GetForceByIndex(5);
    // With a kind but no ruler the slot is neither valid nor dormant, the in-between state the
    // next checks rely on.
    fallen->SetKind(kGameDataForce);
    fallen->SetStateTitleIndex(11);
    EXPECT_EQ(FindMainForceByStateTitle(11, false), nullptr);
    EXPECT_EQ(FindMainForceByStateTitle(11, true), fallen);
    EXPECT_FALSE(IsStateTitleTaken(11));
    EXPECT_EQ(FindFreeForceSlot(), GetForceByIndex(2)) << "slots 0 and 1 are live";
    // Fills every slot except 5. Since 5 is not valid but not free either, the finder must answer
    // null.
    for (int i = 2; i < kForceCount; ++i)
        if (i != 5)
            MakeForce(i);
    EXPECT_EQ(FindFreeForceSlot(), nullptr);

    for (int i = 0; i < kUnitCount; ++i)
        MakeUnit(i);
    EXPECT_EQ(FindFreeUnitSlot(), nullptr);
    // Freeing the very last slot shows that the search reaches the end of the table.
    GetUnitByIndex(849)->SetState(0);
    EXPECT_EQ(FindFreeUnitSlot(), GetUnitByIndex(849));
}

TEST_F(WorldStoreTest, UserItemTexts)
{
    // 88 bytes is the longest text a slot keeps; the 90-byte text below loses its last two.
    const std::string full(88, 'x');
    SetUserItemText(119, full.c_str());
    EXPECT_EQ(std::string(GetUserItemText(119).GetString()), full) << "all 88 bytes kept";
    SetUserItemText(119, (full + "yz").c_str());
    EXPECT_EQ(std::string(GetUserItemText(119).GetString()), full) << "cut to 88 bytes";
    SetUserItemText(100, "first");
    // User texts exist only for items 100 to 119. Writes to 99 and 120 are ignored and reads there
    // give an empty text, while the neighbouring text at 100 stays intact.
    SetUserItemText(99, "scenario item");
    SetUserItemText(120, "past the table");
    EXPECT_EQ(GetUserItemText(99), "");
    EXPECT_EQ(GetUserItemText(120), "");
    EXPECT_EQ(GetUserItemText(100), "first");
    SetUserItemText(100, nullptr);
    EXPECT_EQ(GetUserItemText(100), "");
    ClearUserItemTexts();
    EXPECT_EQ(GetUserItemText(119), "");
}

TEST_F(WorldStoreTest, SnapshotOfThePersons)
{
    MakePerson(3, 77)->SetFamilyName("abc");
    // The slot exists but is still empty, so the finder answers null where
    // GetSnapshotPersonByIndex would give the cleared record.
    EXPECT_EQ(FindSnapshotPersonByIndex(3), nullptr);
    SnapshotPersons();
    CPersonData* copy = FindSnapshotPersonByIndex(3);
    ASSERT_EQ(copy, GetSnapshotPersonByIndex(3));
    EXPECT_EQ(copy->GetPersonNumber(), 77);
    EXPECT_STREQ(copy->GetFamilyName(), "abc");
    GetPersonByIndex(3)->SetPersonNumber(78);
    EXPECT_EQ(copy->GetPersonNumber(), 77) << "the snapshot keeps the state it took";
    EXPECT_EQ(FindSnapshotPersonByIndex(4), nullptr) << "dormant persons are not found";
    EXPECT_EQ(FindSnapshotPersonByIndex(-1), nullptr);
}

TEST_F(WorldStoreTest, PassesOnAnEmptyWorld)
{
    RecordingCaches caches;
    // Takes the garrison state from all cities and buildings, so the passes below meet no live
    // facility.
    KeepFacilities({}, {});
    UpdateAllForceRulers();
    ResetAllFriendships();
    // Both a null force and an in-range but dormant one have to be accepted.
    ResetPersonsForceValue(nullptr);
    ResetPersonsForceValue(GetForceByIndex(0));
    RandomizeScenarioPersons();
    RebuildCorpsUnitLists();
    UpdateAllCommanders(true);
    RehomeStrayUnits();
    RepositionAllUnits();
    RunUnitPassA();
    RunUnitPassB();
    RunUnitPassC();
    NotifyAllMapObjects(nullptr);
    BroadcastToOtherMapObjects(1, nullptr, 0);
    RefreshAllTerritorySquares();
    for (int i = 0; i < kUnitCount; ++i)
        EXPECT_FALSE(GetUnitByIndex(i)->IsValid()) << "no pass brings a record to life";
    InvalidateFrontierCaches(nullptr);
    EXPECT_EQ(caches.forceTablesStale, 1);
    EXPECT_EQ(caches.allFrontiersDirty, 1) << "no valid force: every frontier";
    EXPECT_TRUE(caches.dirty.empty());
}

TEST_F(WorldStoreTest, PassesRunEachValidRecordsOwnRule)
{
    CForceData* main = MakeForce(0);
    CForceData* corps = MakeForce(1, main);
    // One unit has a corps and the other has none, so the list check below also shows that unit 9
    // is left out.
    MakeUnit(2, corps);
    MakeUnit(9);
    KeepFacilities({1}, {0});

    // The corps lists take their units; each unit's first member leads.
    CPersonData* first = MakePerson(10, 1, kPersonOfficer);
    CPersonData* second = MakePerson(11, 2, kPersonOfficer);
    // Membership is kept on both sides, the person's unit and the unit's member list, and both are
    // set by hand here.
    first->SetUnit(GetUnitByIndex(2));
    second->SetUnit(GetUnitByIndex(2));
    GetUnitByIndex(2)->GetMemberList().Add(first);
    GetUnitByIndex(2)->GetMemberList().Add(second);
    RebuildCorpsUnitLists();
    CUnitList units;
    EXPECT_EQ(corps->CopyUnitList(units), 1);
    EXPECT_EQ(units.GetHead(), GetUnitByIndex(2));
    EXPECT_EQ(GetUnitByIndex(2)->GetLeader(), first);

    // A facility's garrison chooses through the map-object pass.
    CPersonData* officer = MakePerson(12, 3, kPersonOfficer);
    // The garrison is an ordinary unit stored inside the city, so the officer points at that
    // member and not at a slot of the unit table.
    officer->SetUnit(&GetCityByIndex(1)->GetGarrison());
    GetCityByIndex(1)->GetGarrison().GetMemberList().Add(officer);
    UpdateAllCommanders(false);
    EXPECT_EQ(GetCityByIndex(1)->GetLeader(), officer);
    // The lists are emptied so that they no longer refer to the persons when TearDown clears the
    // tables.
    GetCityByIndex(1)->GetGarrison().GetMemberList().RemoveAll();
    GetUnitByIndex(2)->GetMemberList().RemoveAll();

    // The first and last squares show that the sweep covers the whole table, and the extra bit 0x1
    // shows that it removes one flag without zeroing the rest.
    GetSquareByIndex(0)->SetFlags(CSquareData::kFlagFacilityMark | 0x1);
    GetSquareByIndex(39999)->SetFlags(CSquareData::kFlagFacilityMark);
    RefreshAllTerritorySquares();
    EXPECT_EQ(GetSquareByIndex(0)->GetFlags(), 0x1) << "only the facility mark goes";
    EXPECT_EQ(GetSquareByIndex(39999)->GetFlags(), 0);
}

TEST_F(WorldStoreTest, UnitWalksVisitTheValidUnitsInTableOrder)
{
    // Made out of order on purpose: the walk must follow the table, not the order in which units
    // came alive.
    MakeUnit(849);
    MakeUnit(0);
    MakeUnit(7);
    std::vector<CUnitData*> seen;
    ForEachValidUnit([&](CUnitData& unit) { seen.push_back(&unit); });
    EXPECT_EQ(seen, (std::vector<CUnitData*> {GetUnitByIndex(0), GetUnitByIndex(7), GetUnitByIndex(849)}));

    // The search stops at the first valid unit that passes.
    seen.clear();
    // The predicate records each unit before testing it, so the absence of 849 from the list
    // proves that the search stopped at 7.
    EXPECT_TRUE(AnyValidUnit([&](CUnitData& unit) {
        seen.push_back(&unit);
        return &unit == GetUnitByIndex(7);
    }));
    EXPECT_EQ(seen, (std::vector<CUnitData*> {GetUnitByIndex(0), GetUnitByIndex(7)}));
    // Slot 8 was never made valid, so no visited unit can match and the search runs to the end.
    EXPECT_FALSE(AnyValidUnit([](CUnitData& unit) { return &unit == GetUnitByIndex(8); }));
}

TEST_F(WorldStoreTest, PersonWalkVisitsTheValidPersonsInTableOrder)
{
    // Index and number run in opposite directions (30 has number 1, 4 has number 2), so the
    // expected result shows that the walk goes by index.
    MakePerson(30, 1);
    MakePerson(4, 2, kPersonOfficer);
    std::vector<CPersonData*> seen;
    ForEachValidPerson([&](CPersonData& person) { seen.push_back(&person); });
    EXPECT_EQ(seen, (std::vector<CPersonData*> {GetPersonByIndex(4), GetPersonByIndex(30)}));
}

TEST_F(WorldStoreTest, FriendshipAndLoyaltyResets)
{
    CForceData* main = MakeForce(0);
    CForceData* corps = MakeForce(1, main);
    CForceData* other = MakeForce(2);
    // Friendship is stored separately in each direction. Values of 90 one way and 10 the other
    // must both return to 50.
    main->SetFriendshipByIndex(2, 90);
    other->SetFriendshipByIndex(0, 10);
    ResetAllFriendships();
    EXPECT_EQ(main->GetFriendshipByIndex(2), 50);
    EXPECT_EQ(other->GetFriendshipByIndex(0), 50);
    EXPECT_EQ(corps->GetFriendshipByIndex(2), 50);

    // The reset clears loyalty to the given force for rulers, free and hidden persons; the other
    // four statuses tried here keep their 80.
    struct Case {
        int status;
        int expected;
    } cases[] = {{kPersonRuler, 0}, {kPersonFree, 0}, {kPersonHidden, 0}, {kPersonStandby, 80}, {kPersonDead, 80},
        {kPersonNpc, 80}, {kPersonDormant, 80}};
    for (int i = 0; i < 7; ++i) {
        // Slot 2 is the index of other, the force passed to the reset. Slot 3 serves as the
        // control that must not change.
        MakePerson(i, i, cases[i].status)->SetLoyaltyByIndex(2, 80);
        GetPersonByIndex(i)->SetLoyaltyByIndex(3, 80);
    }
    ResetPersonsForceValue(other);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(GetPersonByIndex(i)->GetLoyaltyByIndex(2), cases[i].expected) << "status " << cases[i].status;
        EXPECT_EQ(GetPersonByIndex(i)->GetLoyaltyByIndex(3), 80) << "other forces keep theirs";
    }
}

TEST_F(WorldStoreTest, CacheInvalidation)
{
    RecordingCaches caches;
    CForceData* force = MakeForce(7);
    InvalidateFrontierCaches(force);
    EXPECT_EQ(caches.forceTablesStale, 1);
    EXPECT_EQ(caches.allTablesStale, 0);
    EXPECT_EQ(caches.allFrontiersDirty, 0);
    EXPECT_EQ(caches.dirty, std::vector<const CForceData*> {force});

    // Without a ruler the force is no longer valid, so the call takes the same path as a null
    // force and adds nothing to the dirty list.
    force->SetRuler(nullptr);
    InvalidateFrontierCaches(force);
    EXPECT_EQ(caches.allFrontiersDirty, 1) << "a force that is no longer valid: every frontier";
    EXPECT_EQ(caches.dirty.size(), 1u);

    SetRegionShareUpdater([] { ++g_regionShareRuns; });
    InvalidateAllMapCaches();
    // Removed straight after the call so that later tests do not run this updater.
    SetRegionShareUpdater(nullptr);
    EXPECT_EQ(caches.allTablesStale, 1);
    // The 2 comes from the two InvalidateFrontierCaches calls above. Invalidating everything marks
    // all tables at once and leaves the per-force counter alone, but it does raise the
    // all-frontiers count from 1 to 2.
    EXPECT_EQ(caches.forceTablesStale, 2);
    EXPECT_EQ(caches.allFrontiersDirty, 2);
    EXPECT_EQ(g_regionShareRuns, 1);
}

// A plain TEST, so no SetUp prepares the tables and no cache hook or share updater is installed by
// it. Passing means that the calls return with nothing registered to receive them.
TEST(WorldStoreWithoutHooks, PassesAndInvalidationDoNothingHarmful)
{
    InvalidateFrontierCaches(nullptr);
    InvalidateAllMapCaches();
    UpdateAllCommanders(false);
    NotifyAllMapObjects(GetUnitByIndex(0));
    SUCCEED();
}

} // namespace
