// The unit rules on a small world: leaders told to the player, defeat and
// capture, release of captives, orders and states, losses and reach, the
// turn passes and placement. Every test checks that each person still stands
// in exactly one list of one unit after every change.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dovaded/Dovaded.h"
#include "tests/support/HardRulesScope.h"
#include "tests/support/RulesWorld.h"
#include "world/lists/MapLists.h"
#include "world/lists/UnitList.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// Two hostile forces with one city each, at opposite ends of the map. Tests add armies, buildings
// and persons with indexes of their own, and the shared checks compare the person lists and the
// force lists after a change.
class UnitRulesTest : public RulesWorldTest {
protected:
    void SetUp() override
    {
        RulesWorldTest::SetUp();
        // Force 0 (the player's) holds city 0; force 1 holds city 1.
        rulerA = NewPerson(0, kPersonRuler, nullptr);
        // The rulers start without a unit, because a force needs its ruler and a city needs its
        // force before there is a garrison to put him in.
        rulerB = NewPerson(1, kPersonRuler, nullptr);
        forceA = NewForce(0, rulerA);
        forceB = NewForce(1, rulerB);
        // Reports to the player depend on this flag, so a message expected by a test has to
        // concern force 0.
        forceA->SetPlayerControlled(true);
        cityA = NewCity(0, forceA, 2, 2);
        cityB = NewCity(1, forceB, 17, 13);
        // A second call with the same indexes, now that the garrisons exist, seats the two rulers
        // in their cities.
        NewPerson(0, kPersonRuler, &cityA->GetGarrison());
        NewPerson(1, kPersonRuler, &cityB->GetGarrison());
        // The approach, target and threat tests below count on the two forces being enemies.
        forceA->SetFriendshipWith(forceB, 0);
    }

    // A field unit of the force led by a new officer (leadership 10, so that
    // its power per hundred troops stays the same from 625 troops up).
    CUnitData* Army(int index, CForceData* corps, CChiikiBuildingData* base, int x, int y, int troops, int leaderIndex)
    {
        // The leader is made without a unit and handed over in the member list, so he enters the
        // new unit through NewFieldUnit and stands in one list.
        CPersonData* leader = NewPerson(leaderIndex, kPersonOfficer, nullptr, 10, 50);
        return NewFieldUnit(index, corps, base, x, y, troops, 50, {leader});
    }

    // These point into the world's records and own nothing. SetUp fills them anew, so they must
    // not be used across a rebuilt world.
    CPersonData* rulerA = nullptr;
    CPersonData* rulerB = nullptr;
    CForceData* forceA = nullptr;
    CForceData* forceB = nullptr;
    CCityData* cityA = nullptr;
    CCityData* cityB = nullptr;
};

// --- leaders ----------------------------------------------------------------------

TEST_F(UnitRulesTest, ANewLeaderIsToldOnlyForThePlayersCorps)
{
    // A message number of 0 means that nothing may be told. The last row has the player's own
    // unit, yet as an agent it stays silent.
    struct Case {
        const char* what;
        bool garrison;
        bool player;
        bool agent;
        DWORD narration;
        DWORD log;
    } cases[] = {
        {"player's garrison", true, true, false, 7444, 10066},
        {"player's field unit", false, true, false, 7508, 10140},
        {"another force's field unit", false, false, false, 0, 0},
        {"player's agent", false, true, true, 0, 0},
    };
    // The index runs on because the units of earlier rounds stay in the world. Persons take 100
    // and 200 above it, so round one uses 110 and 210.
    int index = 10;
    for (const Case& c : cases) {
        display.Clear();
        CForceData* force = c.player ? forceA : forceB;
        CUnitData* unit = c.garrison
            ? &NewBuilding(index, 7, force, c.player ? cityA : cityB, 8, index - 5)->GetGarrison()
            : Army(index, force, cityA, 5, 5, 1000, 100 + index);
        // Army brings its own officer with leadership 10. A new garrison has none, so one is added
        // to give both kinds the same first leader.
        if (c.garrison)
            NewPerson(100 + index, kPersonOfficer, unit, 10);
        if (c.agent)
            unit->SetFlags(TRUE, CUnitData::kFlagAgent);
        // Settles the first leader silently, so that the later call has a real change to report.
        unit->ChooseLeader(false);
        CPersonData* better = NewPerson(200 + index, kPersonOfficer, unit, 90);
        // Drops whatever was shown while the better officer joined. The records checked below then
        // come from ChooseLeader(true) alone.
        display.Clear();
        unit->ChooseLeader(true);
        EXPECT_EQ(unit->GetLeader(), better) << c.what;
        if (c.narration) {
            const DisplayRecord* told = display.Find(c.narration);
            // Must stop the test on null, since the next line reads the record's log number
            // through the pointer.
            ASSERT_NE(told, nullptr) << c.what;
            EXPECT_EQ(told->second, c.log) << c.what;
        } else
            EXPECT_TRUE(display.records.empty()) << c.what;
        display.Clear();
        unit->ChooseLeader(true);
        EXPECT_TRUE(display.records.empty()) << c.what << ": the same leader again is no news";
        EXPECT_TRUE(PersonsStandInOneList());
        ++index;
    }
}

// --- defeat and captives ------------------------------------------------------------

// A force that holds no facility: its unit has no refuge when beaten.
class DefeatTest : public UnitRulesTest {
protected:
    void SetUp() override
    {
        UnitRulesTest::SetUp();
        // Person 2 rules a force for which no city is made, and his unit gets no base either.
        rulerC = NewPerson(2, kPersonRuler, nullptr);
        forceC = NewForce(2, rulerC);
        forceC->SetFriendshipWith(forceA, 0);
        // The unit has no troops left, so CheckDestroyed finds it beaten at once without a fight.
        // It holds three persons: the ruler and officers 21 and 22.
        beaten = NewFieldUnit(20, forceC, nullptr, 6, 6, 0, 0,
            {rulerC, NewPerson(21, kPersonOfficer, nullptr), NewPerson(22, kPersonOfficer, nullptr)});
        // The victor stands on the next square and belongs to the player's force, so reports of
        // the defeat would reach the display.
        victor = Army(30, forceA, cityA, 6, 7, 5000, 31);
    }
    int CapturedBy(CUnitData* unit) { return unit->GetCaptiveCount(); }

    CPersonData* rulerC = nullptr;
    CForceData* forceC = nullptr;
    CUnitData* beaten = nullptr;
    CUnitData* victor = nullptr;
};

TEST_F(DefeatTest, WithoutRefugeAValidVictorCapturesEveryMember)
{
    ASSERT_TRUE(PersonsStandInOneList());
    EXPECT_EQ(beaten->CheckDestroyed(false, victor, nullptr, false), 1);
    EXPECT_FALSE(beaten->IsValid());
    // The ruler is taken like the two officers, which makes 3.
    EXPECT_EQ(CapturedBy(victor), 3);
    EXPECT_EQ(rulerC->GetStatus(), kPersonCaptive);
    // A force whose ruler is taken and that holds no city falls with him:
    // its captives are nobody's any more.
    EXPECT_FALSE(forceC->IsValid());
    EXPECT_EQ(GetPersonByIndex(21)->GetHomeCorps(), nullptr);
    // He still has the captive status, but with his force gone there is nothing left for him to be
    // the ruler of.
    EXPECT_FALSE(rulerC->IsCapturedRuler());
    EXPECT_TRUE(PersonsStandInOneList());
    EXPECT_TRUE(ForceListsMatchCorps());
}

TEST_F(DefeatTest, NoCaptureInAStoryStageByAMarkedOrAnEmptyVictor)
{
    struct Case {
        const char* what;
        int kind;
        bool marked;
        bool emptyGarrison;
    } cases[] = {
        {"story stage", 9, false, false},
        {"marked victor", 0, true, false},
        {"garrison without members", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds a fresh world for each row, since the defeat destroys the unit. The calls pair up
        // with the framework's own SetUp before the loop and TearDown after it, and they refill
        // the fixture's pointers.
        TearDown();
        SetUp();
        // Has to follow SetUp, so that the settings land in the world just built.
        GetWorldHeader().scenarioKind = c.kind;
        forceA->SetForceMarked(c.marked);
        // Held as a map object because the winner is either a field unit or, in the last row, a
        // building whose garrison has no members.
        CMapObjectData* winner = victor;
        if (c.emptyGarrison)
            winner = NewBuilding(3, 7, forceA, cityA, 6, 8);
        EXPECT_EQ(beaten->CheckDestroyed(true, winner, nullptr, false), 1);
        EXPECT_EQ(CapturedBy(victor), 0);
        // This status also speaks for the last row, where the winner is the building and victor's
        // captive count stays 0 anyway.
        EXPECT_EQ(GetPersonByIndex(21)->GetStatus(), kPersonFree) << "no refuge: free where they stood";
        EXPECT_TRUE(PersonsStandInOneList());
    }
}

TEST_F(DefeatTest, TheStoryIsToldOfTheDestructionAndMaySilenceItsReports)
{
    // The object is handed to no call: while it stands in scope the rules find it and call its
    // hooks.
    RecordingTrialStory story;
    // The answer to the first hook is carried along and comes back in the later ones, as "fate
    // 2/1" and "destroyed after 2" show.
    story.destroyedValue = 2;
    story.reports = false;
    story.fates = false;
    EXPECT_EQ(beaten->CheckDestroyed(false, victor, nullptr, false), 1);
    EXPECT_EQ(CapturedBy(victor), 3) << "the story silences the reports, not the captures";
    EXPECT_FALSE(display.Has(10097)) << "no destruction report";
    EXPECT_FALSE(display.Has(10022)) << "no capture report";
    ASSERT_FALSE(story.told.empty());
    // The two notices frame the whole destruction: one comes before the first fate, the other
    // after the last.
    EXPECT_EQ(story.told.front(), "destroyed");
    EXPECT_EQ(story.told.back(), "destroyed after 2");
    EXPECT_NE(std::find(story.told.begin(), story.told.end(), "fate 2/1"), story.told.end())
        << "the last member taken is asked about with the destruction's value";
    EXPECT_TRUE(PersonsStandInOneList());
}

// A story whose hooks end lives and units while the rules still hold them.
class KillingTrialStory : public RecordingTrialStory {
public:
    bool NotifyTrialMemberFate(int value, int kind, CUnitData* unit, CPersonData* person) override
    {
        // The death comes before the base class records the call and answers, so the caller gets
        // an ordinary answer about a person who is already dead. The rules must look at him again
        // after the hook.
        if (person == victim)
            person->Die(true, false, true);
        return RecordingTrialStory::NotifyTrialMemberFate(value, kind, unit, person);
    }
    void NotifyTrialUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility) override
    {
        // The base class notes the entry first, while the unit still exists. Then the unit is
        // taken from its corps before it is disbanded.
        RecordingTrialStory::NotifyTrialUnitEntersFacility(unit, facility);
        if (unit == doomed) {
            unit->RemoveFromCorps();
            unit->Disband();
        }
    }
    // A test sets just the one it needs, and the other stays null.
    CPersonData* victim = nullptr;
    CUnitData* doomed = nullptr;
};

TEST_F(DefeatTest, AMemberWhoseFateTheStoryEndsIsNeitherCapturedNorSentHome)
{
    KillingTrialStory story;
    story.victim = GetPersonByIndex(21);
    EXPECT_EQ(beaten->CheckDestroyed(true, victor, nullptr, false), 1);
    EXPECT_EQ(story.victim->GetStatus(), kPersonDead);
    // Of the three members one dies in the hook, so the capture loop must go on with the rest
    // although the member list changed under it.
    EXPECT_EQ(CapturedBy(victor), 2) << "the two others";
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(DefeatTest, AUnitTheStoryDisbandsOnItsWayInNeverEntersTheGarrison)
{
    KillingTrialStory story;
    story.doomed = victor;
    // Taken beforehand, because the victor's 5,000 troops would show up here if the entry went
    // through.
    const int troops = cityA->GetTroops();
    // 0 reports that the unit was not received, where a completed delivery returns 1.
    EXPECT_EQ(cityA->ReceiveUnit(victor, false), 0);
    EXPECT_EQ(cityA->GetTroops(), troops);
    // The whole list is compared, so a further hook called for the vanished unit would fail the
    // test too.
    EXPECT_EQ(story.told, std::vector<std::string> {"enters"});
}

TEST_F(DefeatTest, ReleaseWithoutAFreeUnitRecordHandsEveryCaptiveOn)
{
    CUnitData& garrison = cityA->GetGarrison();
    // Four captives for three outcomes: two whose corps holds a city, one whose corps holds no
    // facility, and one who will be given a corps that does not exist.
    CPersonData* fromB1 = NewPerson(40, kPersonOfficer, &cityB->GetGarrison());
    CPersonData* fromB2 = NewPerson(41, kPersonOfficer, &cityB->GetGarrison());
    CPersonData* fromC = NewPerson(42, kPersonOfficer, beaten);
    CPersonData* orphan = NewPerson(43, kPersonOfficer, beaten);
    for (CPersonData* person : {fromB1, fromB2, fromC, orphan})
        person->BecomeCaptive(cityA, true);
    // Set after the capture, so that he becomes a captive in the normal way and loses his corps
    // while held.
    orphan->SetHomeCorps(GetForceByIndex(9)); // a corps that no longer exists
    ASSERT_EQ(garrison.GetCaptiveCount(), 4);
    ASSERT_TRUE(PersonsStandInOneList());
    // Every unit record in use: no agent can be formed.
    for (int i = 0; i < kUnitCount; ++i)
        if (!GetUnitByIndex(i)->IsValid()) {
            // An index and a normal state are enough to make a record count as used. Records
            // already valid are left alone.
            GetUnitByIndex(i)->SetIndex(i);
            GetUnitByIndex(i)->SetState(CUnitData::kStateNormal);
        }
    // With a free record left, an agent could take the captives home and the test would follow
    // another path.
    ASSERT_EQ(FindFreeUnitSlot(), nullptr);

    // Two nulls set no filter, so the release covers the four captives at once and has to empty
    // the list while going through it.
    garrison.ReleaseCaptives(nullptr, nullptr);
    EXPECT_EQ(garrison.GetCaptiveCount(), 0);
    EXPECT_TRUE(cityB->HasPersonHere(fromB1)) << "handed to the nearest facility of his corps";
    EXPECT_TRUE(cityB->HasPersonHere(fromB2));
    EXPECT_EQ(fromB1->GetStatus(), kPersonOfficer);
    EXPECT_EQ(fromC->GetStatus(), kPersonFree) << "his corps holds no facility: freed where he was";
    EXPECT_EQ(orphan->GetStatus(), kPersonFree);
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(DefeatTest, AFilteredReleaseKeepsTheOthersCaptive)
{
    CUnitData& garrison = cityA->GetGarrison();
    CPersonData* fromB = NewPerson(40, kPersonOfficer, &cityB->GetGarrison());
    CPersonData* fromC = NewPerson(42, kPersonOfficer, beaten);
    fromB->BecomeCaptive(cityA, true);
    fromC->BecomeCaptive(cityA, true);

    // The second argument narrows the release to the persons of that force.
    garrison.ReleaseCaptives(nullptr, forceB);
    // Asks just that he is no longer a captive: here unit records are free, so he may be on his
    // way rather than handed over at once.
    EXPECT_NE(fromB->GetStatus(), kPersonCaptive);
    EXPECT_EQ(fromC->GetStatus(), kPersonCaptive);
    EXPECT_TRUE(garrison.GetCaptiveList().Contains(fromC));
    EXPECT_TRUE(PersonsStandInOneList());
}

// --- orders and states ------------------------------------------------------------

TEST_F(UnitRulesTest, AnOrderCodeOutOfRangeResetsLikeMinusOne)
{
    CUnitData* a = Army(10, forceA, cityA, 5, 5, 1000, 100);
    CUnitData* b = Army(11, forceA, cityA, 5, 6, 1000, 101);
    for (CUnitData* unit : {a, b}) {
        // The fields are filled first, so that the values found after the reset cannot be
        // leftovers of an empty order.
        unit->SetOrderObjectId(0x30005);
        unit->SetOrderSecondId(0x30006);
        unit->SetOrderExtraId(3);
        COrderRecord order;
        // This fills a copy. The value 9 reaches the unit when SetOrderRecord writes the copy
        // back.
        unit->GetOrderRecord(order, FALSE);
        order.SetValue(9);
        unit->SetOrderRecord(order);
    }
    // The second argument differs between the two calls as well, and the outcome is the same.
    a->SetOrderCode(71, FALSE);
    b->SetOrderCode(-1, TRUE);
    COrderRecord ra;
    COrderRecord rb;
    a->GetOrderRecord(ra, FALSE);
    b->GetOrderRecord(rb, FALSE);
    for (const COrderRecord* r : {&ra, &rb}) {
        EXPECT_EQ(r->GetCode(), -1);
        EXPECT_EQ(r->GetObjectId(), 0xFFFFFFFFu);
        EXPECT_EQ(r->GetSecondId(), 0xFFFFFFFFu);
        EXPECT_EQ(r->GetRoll(), -1);
        EXPECT_EQ(r->GetValue(), 0);
    }
}

TEST_F(UnitRulesTest, TimedStatesBeginOnlyWhereTheyMayAndKeepTheLongerTimer)
{
    // A field unit starts with 6 on its timer and 3 is asked for, so 6 stays as the longer. A
    // refused state leaves state 1 and the old timer, as for a garrison asked to take state 5.
    struct Case {
        const char* what;
        bool garrison;
        bool hasBase;
        int state;
        int expectedState;
        int expectedTimer;
    } cases[] = {
        {"field unit, no formation", false, true, 5, 5, 6},
        {"field unit, the same state", false, true, 1, 1, 6},
        {"garrison, no formation", true, true, 5, 1, 0},
        {"garrison, confusion", true, true, 6, 6, 3},
        {"field unit without base, false report", false, false, 4, 1, 6},
        {"field unit without base, elation", false, false, 8, 8, 6},
        {"field unit, rout", false, true, 7, 7, 6},
    };
    int index = 10;
    for (const Case& c : cases) {
        CUnitData* unit = c.garrison ? &NewBuilding(index, 7, forceA, cityA, 9, index - 5)->GetGarrison()
                                     : Army(index, forceA, c.hasBase ? cityA : nullptr, 5, 5, 1000, 100 + index);
        // Garrisons keep their timer of 0, so that the 3 asked for shows when confusion is
        // accepted.
        if (!c.garrison)
            unit->SetStateTimer(6);
        unit->ChangeState(nullptr, c.state, 3);
        EXPECT_EQ(unit->GetState(), c.expectedState) << c.what;
        EXPECT_EQ(unit->GetStateTimer(), c.expectedTimer) << c.what;
        ++index;
    }
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(UnitRulesTest, AMarchKeepsTheShorterOfTheOldAndNewTravelDays)
{
    // The goal lies at column 80, so the map is made wide enough for it before the city is placed.
    SetMapSize(100, 40);
    CCityData* goal = NewCity(5, forceA, 80, 0);
    // The new march alone takes 14 days, which is the upper limit in the table. What the old order
    // leaves depends on its code too: with 15 days set, code 23 gives 5 while code 38 gives 14.
    struct Case {
        int code;
        int travelDays;
        int expected;
    } cases[] = {{23, 15, 5}, {38, 15, 14}, {23, 25, 14}, {38, 25, 14}, {38, 10, 4}};
    int index = 10;
    for (const Case& c : cases) {
        CUnitData* unit = Army(index, forceA, cityA, 0, 0, 1000, 100 + index);
        unit->SetOrderCode(c.code, TRUE);
        unit->SetTravelDays(c.travelDays);
        unit->MarchTo(goal, false);
        EXPECT_EQ(unit->GetTravelDays(), c.expected) << "code " << c.code << ", " << c.travelDays << " days";
        // Whatever the old order was, the march replaces it with code 37 and turns the unit into
        // an agent.
        EXPECT_EQ(unit->GetOrderCode(), 37);
        EXPECT_TRUE(unit->IsAgent());
        EXPECT_EQ(unit->GetOrderObjectId(), goal->GetIdWord());
        ++index;
    }
    // The size is a world setting, so it goes back to the value the other tests place their
    // objects by.
    SetMapSize(kMapWidth, kMapHeight);
}

TEST_F(UnitRulesTest, FormingTakesNoMoreTroopsThanTheLeaderMayLead)
{
    CShakuiData* title = GetShakuiByIndex(3);
    title->Clear();
    title->SetIndex(3);
    // The title's first value caps the leader at 15,000 troops, well under the 70,000 asked for
    // below.
    title->SetValues(15000, 0, 0, -1, 5, 0, 0);
    CPersonData* leader = NewPerson(50, kPersonOfficer, &cityA->GetGarrison(), 80);
    leader->SetShakui(3);
    CPersonData* second = NewPerson(51, kPersonOfficer, &cityA->GetGarrison());
    cityA->GetGarrison().SetMorale(73);
    CPersonList persons;
    persons.Add(leader);
    persons.Add(second);
    CUnitData* unit = GetUnitByIndex(60);
    // The record needs its index before Form, which fills in the rest.
    unit->SetIndex(60);
    EXPECT_EQ(unit->Form(forceA, cityA, persons, GetSquareAtXY(3, 3), 0, 70000), 1);
    EXPECT_EQ(unit->GetTroops(), 15000);
    EXPECT_EQ(unit->GetMorale(), 73) << "the base's morale";
    EXPECT_EQ(unit->GetLeader(), leader);
    EXPECT_EQ(unit->GetCorps(), forceA);
    // Forming moves the persons rather than copying them: the leader has left the garrison list
    // for the new unit's.
    EXPECT_FALSE(cityA->HasPersonHere(leader));
    EXPECT_TRUE(PersonsStandInOneList());
    EXPECT_TRUE(ForceListsMatchCorps());
    title->Clear();
}

TEST_F(UnitRulesTest, ALostTargetIsReplacedByAnEnemyStrongEnoughForTheLeader)
{
    // The rows sit on either side of two limits. With the attack kind and temperament 2, 75
    // percent is too little and 76 enough. Without it and with temperament 1, 124 is too little
    // and 125 enough.
    struct Case {
        bool attackKind; // flag 0x8000
        int temperament;
        int troops; // against 10,000: the ratio r in percent
        bool attacks;
    } cases[] = {
        {true, 2, 7500, false},
        {true, 2, 7600, true},
        {false, 1, 12400, false},
        {false, 1, 12500, true},
    };
    int index = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.troops);
        // The enemy stands two squares away and is the one candidate in this round. Its leadership
        // equals the unit's, so the ratio of troops is also the ratio of power.
        CUnitData* enemy = Army(index + 100, forceB, cityB, 7, 5, 10000, 300 + index);
        CUnitData* unit = Army(index, forceA, cityA, 5, 5, c.troops, 100 + index);
        unit->GetLeader()->SetPersonality(c.temperament);
        unit->SetFieldOrderKind(c.attackKind);
        unit->SetOrderCode(38, TRUE);
        // The id has the form of a unit id, but no unit was made at that index, so the lookup
        // finds no live target.
        unit->SetOrderObjectId(MakeTypedGameDataId(kGameDataUnit, 849)); // a unit no longer there
        unit->OnTargetLost(unit->GetOrderObjectId(), false, nullptr);
        if (c.attacks) {
            EXPECT_EQ(unit->GetOrderCode(), 38);
            EXPECT_EQ(unit->GetOrderObjectId(), enemy->GetIdWord());
        } else
            EXPECT_EQ(unit->GetOrderCode(), 52) << "home to its base";
        // The enemy leaves the world, or the next round would have two candidates on the same
        // square. Its member list is emptied last.
        enemy->RemoveFromCorps();
        enemy->Disband();
        enemy->GetMemberList().RemoveAll();
        ++index;
    }
}

TEST_F(UnitRulesTest, ALostAttackOnAFacilityOfItsOwnCorpsMovesIntoIt)
{
    // Here the target still stands, but it belongs to the unit's own corps. The order therefore
    // changes from attack, 38, to code 39 with the same object, and the player is told.
    CBuildingData* fort = NewBuilding(4, 7, forceA, cityA, 9, 9);
    CUnitData* unit = Army(10, forceA, cityA, 9, 10, 3000, 100);
    unit->SetOrderCode(38, TRUE);
    unit->SetOrderObjectId(fort->GetIdWord());
    unit->OnTargetLost(fort->GetIdWord(), false, nullptr);
    EXPECT_EQ(unit->GetOrderCode(), 39);
    EXPECT_EQ(unit->GetOrderObjectId(), fort->GetIdWord());
    EXPECT_TRUE(display.Has(10331));
}

// --- losses, reach and deliveries ---------------------------------------------------

TEST_F(UnitRulesTest, ALossWoundsEightTenthsInFormationSevenElseHalf)
{
    // The formation number is also used as an offset, which gives the two units and their leaders
    // separate indexes.
    for (int formation : {7, 0}) {
        CUnitData* unit = Army(10 + formation, forceA, cityA, 5, 5, 5000, 100 + formation);
        unit->SetFormationIndex(formation);
        unit->SetWounded(0, CUnitData::kMaxWounded);
        EXPECT_EQ(unit->TakeDamage(1000, nullptr, 0, false), 0);
        EXPECT_EQ(unit->GetTroops(), 4000);
        // Of 1,000 lost, 1000 x 8 / 10 = 800 are wounded in formation 7 and 1000 / 2 = 500
        // otherwise. The wounded started from 0, so this is the whole addition.
        EXPECT_EQ(unit->GetWounded(), formation == 7 ? 800 : 500);
    }
}

TEST_F(UnitRulesTest, AFieldUnitWithoutTroopsIsDestroyedOneOffAFieldOrderSurvives)
{
    CUnitData* field = Army(10, forceA, cityA, 5, 5, 0, 100);
    // Some morale is left, so the missing troops alone must bring the unit down.
    field->SetMorale(10);
    CUnitData* idle = Army(11, forceA, cityA, 5, 6, 0, 101);
    // Army leaves its units on order 38. Code -1 takes this one off a field order, the one
    // difference that matters between the two empty units.
    idle->SetOrderCode(-1, TRUE);
    EXPECT_EQ(idle->CheckDestroyed(false, nullptr, nullptr, false), 0);
    EXPECT_TRUE(idle->IsValid());
    EXPECT_EQ(field->CheckDestroyed(false, nullptr, nullptr, false), 1);
    EXPECT_FALSE(field->IsValid());
    EXPECT_TRUE(PersonsStandInOneList());
    EXPECT_TRUE(ForceListsMatchCorps());
}

TEST_F(UnitRulesTest, ReachGrowsWithHeightForSomeFormationsOnly)
{
    // The unit's square gets height 3 and the target's height 1, which makes the two levels that
    // the bonus is counted from.
    ShapeSquare(5, 5, 3, 0, 0);
    ShapeSquare(8, 5, 1, 0, 0);
    CUnitData* target = Army(11, forceB, cityB, 8, 5, 3000, 101);
    CUnitData* unit = Army(10, forceA, cityA, 5, 5, 3000, 100);
    unit->SetFormationIndex(10);
    EXPECT_EQ(unit->GetReach(target), 5) << "formation 10, two levels up";
    unit->SetFormationIndex(22);
    EXPECT_EQ(unit->GetReach(target), 2) << "formation 22 has no height bonus";
    unit->SetFormationIndex(3);
    EXPECT_EQ(unit->GetReach(target), 4);
}

// Linked, the tool's formation table gives a formation's reach; the
// formation's class still decides the height bonus.
TEST_F(UnitRulesTest, TheToolsFormationTableGivesTheReachWhileLinked)
{
    ShapeSquare(5, 5, 3, 0, 0);
    ShapeSquare(8, 5, 1, 0, 0);
    CUnitData* target = Army(11, forceB, cityB, 8, 5, 3000, 101);
    CUnitData* unit = Army(10, forceA, cityA, 5, 5, 3000, 100);
    // Linked, reach is the kind plus the height bonus: formation 3 gives 5 + 2 = 7 and 1 + 2 = 3,
    // formation 22 gives 4 + 0 = 4. In the unlinked rows the kind has no effect.
    const struct {
        bool linked;
        int formation, kind, reach;
    } cases[] = {
        {false, 3, 5, 4},
        {true, 3, 5, 7},
        {true, 3, 1, 3},
        {true, 22, 4, 4},
        {false, 22, 4, 2},
    };
    for (const auto& c : cases) {
        // Empty when the row is unlinked. It ends with the round, so the last row runs without the
        // table that the row before it had set.
        auto rules = HardRulesScope::While(c.linked);
        if (rules) {
            rules->record.formationKinds[c.formation] = static_cast<uint8_t>(c.kind);
            // The record is changed first and then applied, so the new kind is in force before
            // GetReach is asked.
            rules->Apply();
        }
        unit->SetFormationIndex(c.formation);
        EXPECT_EQ(unit->GetReach(target), c.reach) << c.linked << " formation " << c.formation << " kind " << c.kind;
    }
}

TEST_F(UnitRulesTest, AFundsDeliveryClampsTheTreasury)
{
    // The treasury starts almost empty, so the cap at the end is reached by the delivery and not
    // by earlier funds.
    forceA->SetFunds(10);
    CUnitData* agent = Army(10, forceA, cityA, 3, 3, 0, 100);
    agent->SetFlags(TRUE, CUnitData::kFlagAgent);
    agent->SetOrderCode(37, TRUE);
    // The word carries two parts: 100 above the low twenty bits, and those twenty bits filled with
    // ones.
    agent->SetOrderSecondId((static_cast<DWORD>(100) << 20) | 0xFFFFF);
    // Fetched before the delivery, because the agent is dissolved by it and could no longer name
    // its leader.
    CPersonData* messenger = agent->GetLeader();
    EXPECT_EQ(cityA->ReceiveUnit(agent, true), 1);
    EXPECT_EQ(forceA->GetFunds(), CForceData::kTreasuryCap);
    EXPECT_TRUE(cityA->HasPersonHere(messenger));
    EXPECT_FALSE(agent->IsValid());
    EXPECT_TRUE(PersonsStandInOneList());
    EXPECT_TRUE(ForceListsMatchCorps());
}

// --- the turn passes and placement ---------------------------------------------------------

TEST_F(UnitRulesTest, RetreatFollowsMoraleTemperamentAndPolicy)
{
    // The limits are exact to a point: temperament 0 holds at 25 and leaves at 24, temperament 3
    // holds at 29 and leaves at 28. Temperament 3 goes even without permission, while temperament
    // 1 without it stays at 5.
    struct Case {
        bool allowed;
        int temperament;
        int morale;
        bool retreats;
    } cases[] = {
        {true, 0, 25, false},
        {true, 0, 24, true},
        {false, 3, 29, false},
        {false, 3, 28, true},
        {false, 1, 5, false},
    };
    int index = 10;
    for (const Case& c : cases) {
        CUnitData* unit = Army(index, forceA, cityA, 5, 5, 20000, 100 + index);
        unit->GetLeader()->SetPersonality(c.temperament);
        unit->SetRetreatAllowed(c.allowed);
        unit->SetMorale(c.morale);
        EXPECT_EQ(unit->CheckAutoRetreat(), c.retreats ? 1 : 0) << "morale " << c.morale;
        // A retreat replaces the order with 52. Otherwise the 38 that Army gave must be untouched.
        EXPECT_EQ(unit->GetOrderCode(), c.retreats ? 52 : 38);
        ++index;
    }
}

TEST_F(UnitRulesTest, ASeenSecondTargetStopsTheApproachRule)
{
    CUnitData* unit = Army(10, forceA, cityA, 5, 5, 20000, 100);
    CUnitData* enemy = Army(11, forceB, cityB, 7, 5, 20000, 101);
    // Both enemies are near the unit, so the rule has a real choice to switch to and must not take
    // it.
    CUnitData* other = Army(12, forceB, cityB, 6, 6, 20000, 102);
    unit->SetAttackOnApproach(TRUE);
    unit->SetOrderSecondId(other->GetIdWord());
    unit->CheckEnemyApproach();
    EXPECT_EQ(unit->GetOrderSecondId(), other->GetIdWord()) << "it keeps its target";
    // All bits set means no second target, which lets the rule choose.
    unit->SetOrderSecondId(0xFFFFFFFFu);
    unit->CheckEnemyApproach();
    // Either of the two enemies may be the one chosen, so the check asks just for some target.
    EXPECT_NE(unit->GetOrderSecondId(), 0xFFFFFFFFu) << "an approaching enemy is taken on";
    (void)enemy;
}

// Ganging up: a computer unit advancing on a city of the player's keeps its
// march past an approaching enemy with the tool's option; unlinked, on an
// attack order, or on a city of another computer force it takes him on.
TEST_F(UnitRulesTest, AComputerUnitAdvancingOnThePlayersCityKeepsItsMarchOnlyWhenGangingUp)
{
    // The march is kept when three things meet: the option is on, the city is the player's and the
    // code is 39. The other rows drop one condition at a time.
    const struct {
        bool option, playerCity;
        int code;
        bool keeps;
    } cases[] = {
        {false, true, 39, false},
        {true, true, 39, true},
        {true, true, 38, false},
        {true, false, 39, false},
    };
    int index = 10;
    for (const auto& c : cases) {
        // Made anew in each round, so that the option set by one row ends with it.
        HardRulesScope rules;
        rules.Option(hard::kComputerGangsUp, c.option);
        CForceData* third = NewForce(2, NewPerson(2, kPersonRuler, nullptr));
        // City 2 changes hands between the rows, while its place and the unit's distance to it
        // stay the same.
        CCityData* target = NewCity(2, c.playerCity ? forceA : third, 2, 9);
        CUnitData* unit = Army(index, forceB, cityB, 5, 5, 20000, 100 + index);
        // The approaching enemy belongs to the player and stands two squares away, whichever force
        // owns the city.
        Army(index + 1, forceA, cityA, 7, 5, 20000, 101 + index);
        forceB->SetFriendshipWith(third, 0);
        unit->SetAttackOnApproach(TRUE);
        unit->SetOrderCode(c.code, FALSE);
        unit->SetOrderObjectId(target->GetIdWord());
        unit->SetOrderSecondId(0xFFFFFFFFu);
        unit->CheckEnemyApproach();
        EXPECT_EQ(unit->GetOrderSecondId() == 0xFFFFFFFFu, c.keeps)
            << c.option << " player's city " << c.playerCity << " code " << c.code;
        // A round uses two unit indexes, 10 and 11 and then 12 and 13, so the step has to be 2.
        index += 2;
    }
}

TEST_F(UnitRulesTest, AUnitOnAForeignFacilityMovesToTheNearestClearSquareOrStays)
{
    CBuildingData* fort = NewBuilding(4, 7, forceB, cityB, 10, 10);
    CUnitData* unit = Army(10, forceA, cityA, 10, 10, 3000, 100);
    unit->MoveOutOfFacility(fort);
    RECT own;
    RECT theirs;
    unit->GetSquareRect(own);
    fort->GetSquareRect(theirs);
    // Two squares that merely share an edge do not meet, because the comparisons are strict. The
    // unit may therefore stop directly beside the fort.
    const bool meets
        = own.left < theirs.right && theirs.left < own.right && own.top < theirs.bottom && theirs.top < own.bottom;
    EXPECT_FALSE(meets) << "clear of the fort";
    // Map positions are finer than squares, so the limit of three squares is converted before the
    // comparison.
    EXPECT_LE(GetMapDistance(unit->GetMapPosition(), fort->GetMapPosition()), 3 * kMapUnitsPerSquare);

    // Walled in everywhere: no square to go to.
    const POINT before = unit->GetMapPosition();
    // It starts on the fort's own square. The terrain is closed after it is placed, so the search
    // for a clear square has nothing to find and the unit must stay.
    CUnitData* trapped = Army(11, forceA, cityA, 10, 10, 3000, 101);
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x)
            ShapeSquare(x, y, 0, 0, 0, 0x1FE);
    trapped->MoveOutOfFacility(fort);
    EXPECT_EQ(trapped->GetMapPosition().x, fort->GetMapPosition().x);
    (void)before;
}

TEST_F(UnitRulesTest, AFightEndsWhenTheTargetIsOutOfReach)
{
    CUnitData* target = Army(20, forceB, cityB, 10, 8, 3000, 120);
    CUnitData* unit = Army(10, forceA, cityA, 10, 9, 3000, 100);
    unit->SetOrderSecondId(target->GetIdWord());
    unit->SetEngaged(TRUE);
    unit->EndEngagementIfFree();
    EXPECT_TRUE(unit->IsEngaged()) << "the target is next to it";
    // The order and the engaged flag are untouched by the move. EndEngagementIfFree has to notice
    // the distance by itself.
    target->MoveToSquareXY(18, 2);
    unit->EndEngagementIfFree();
    EXPECT_FALSE(unit->IsEngaged());

    CBuildingData* fort = NewBuilding(4, 7, forceB, cityB, 12, 12, 3000);
    fort->SetEngaged(TRUE);
    // A facility keeps its engaged flag itself but aims through its garrison, so the two are set
    // on different objects. The unit at (10, 9) is three rows from the fort at (12, 12).
    fort->GetGarrison().SetOrderSecondId(unit->GetIdWord());
    fort->EndEngagementIfFree();
    EXPECT_FALSE(fort->IsEngaged()) << "the unit is out of the fort's range";
}

// --- the reach predicates of the unit lists ---------------------------------------------

TEST_F(UnitRulesTest, StrikersAreTheUnitsAimingAtATargetThatReachIt)
{
    CUnitData* target = Army(20, forceB, cityB, 10, 8, 3000, 120);
    CUnitData* near = Army(10, forceA, cityA, 10, 9, 3000, 100);
    CUnitData* far = Army(11, forceA, cityA, 2, 14, 3000, 101);
    CUnitData* idle = Army(12, forceA, cityA, 11, 8, 3000, 102);
    for (CUnitData* unit : {near, far})
        unit->SetOrderSecondId(target->GetIdWord());
    // Aim and reach are both needed: the far unit aims without reaching, and the idle one stands
    // next to the target without aiming.
    CUnitList strikers;
    EXPECT_EQ(strikers.FillStrikersAt(target), 1);
    EXPECT_EQ(strikers.GetHead(), near) << "the far one does not reach, the idle one aims at nothing";

    CMapObjectList engaged;
    // The general list of map objects has to come to the same answer as the unit list.
    EXPECT_EQ(engaged.FillUnitsTargeting(target), 1);
    EXPECT_EQ(engaged.GetHead(), near);
    (void)idle;
}

TEST_F(UnitRulesTest, AGarrisonAimsAtTheWeakestUnitItCanStrike)
{
    // The smallest units are bait: 500 troops of the fort's own force and 1,000 out of range. Of
    // the two that remain, 2,000 is weaker than 9,000.
    CBuildingData* fort = NewBuilding(4, 7, forceB, cityB, 10, 8, 3000);
    CUnitData* strong = Army(10, forceA, cityA, 11, 8, 9000, 100);
    CUnitData* weak = Army(11, forceA, cityA, 10, 9, 2000, 101);
    Army(12, forceA, cityA, 2, 14, 1000, 102); // out of range
    CUnitData* friendly = Army(13, forceB, cityB, 9, 8, 500, 103);
    CUnitList threats;
    // Carries the fort to the predicate by address, so it has to live until the fill is done.
    CListRefTest test(fort);
    threats.FillWhereWithArgs(CUnitList::IsThreatTo, &test);
    EXPECT_EQ(threats.GetCount(), 2);
    EXPECT_FALSE(threats.Contains(friendly));
    fort->ChooseGarrisonTarget(nullptr);
    EXPECT_EQ(fort->GetGarrison().GetOrderSecondId(), weak->GetIdWord());
    fort->ChooseGarrisonTarget(forceA);
    // With force 0 excluded no candidate is left, and the earlier target is cleared rather than
    // kept.
    EXPECT_EQ(fort->GetGarrison().GetOrderSecondId(), 0xFFFFFFFFu) << "the excluded force's units are spared";
    (void)strong;
}

} // namespace

// One walk over the map fills both lists, and it must give the same entries in the same order as
// two separate fills.
TEST_F(UnitRulesTest, BothSidesEngagedUnitsFilledInOneWalkAreWhatEachFillGives)
{
    CUnitData* target = Army(20, forceB, cityB, 10, 8, 3000, 120);
    CUnitData* near = Army(10, forceA, cityA, 10, 9, 3000, 100);
    CUnitData* far = Army(11, forceA, cityA, 2, 14, 3000, 101);
    CUnitData* second = Army(12, forceA, cityA, 11, 8, 3000, 102);
    for (CUnitData* unit : {near, far, second})
        unit->SetOrderSecondId(target->GetIdWord());
    // The target aims back at the near unit, so that both sides of the fight have someone aiming
    // at them.
    target->SetOrderSecondId(near->GetIdWord());

    auto same = [](CMapObjectList& walked, CMapObjectList& alone) {
        // Stops the comparison on unequal counts, so that the loop does not read past the end of
        // the shorter list. It leaves the lambda, and the test itself goes on.
        ASSERT_EQ(walked.GetCount(), alone.GetCount());
        for (int i = 0; i < alone.GetCount(); ++i)
            EXPECT_EQ(walked.GetAtIndex(i), alone.GetAtIndex(i)) << "entry " << i;
    };
    CMapObjectList onNear;
    CMapObjectList onTarget;
    CMapObjectList::FillUnitsTargetingEach(near, onNear, target, onTarget);
    CMapObjectList nearAlone;
    CMapObjectList targetAlone;
    nearAlone.FillUnitsTargeting(near);
    targetAlone.FillUnitsTargeting(target);
    same(onNear, nearAlone);
    same(onTarget, targetAlone);
    EXPECT_EQ(onTarget.GetCount(), 2) << "the two that reach it, in map order; the far one does not";
    EXPECT_EQ(onNear.GetCount(), 1);

    // A side that is no target leaves its list empty and the other whole.
    CMapObjectList::FillUnitsTargetingEach(nullptr, onNear, target, onTarget);
    // The list held one entry from the call before, so an empty list shows that the fill clears it
    // even for a null side.
    EXPECT_TRUE(onNear.IsEmpty());
    // The second list was full as well. An equal count shows that it was refilled and not appended
    // to.
    same(onTarget, targetAlone);
}
