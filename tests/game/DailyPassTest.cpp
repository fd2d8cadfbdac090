// The daily pass: supplies, tutorial hints, the end of elation and the
// units' remarks. The remarks' rolls are scripted by seeds found for the
// wanted outcomes.
#include <functional>

#include "game/turn/DailyPassTask.h"
#include "tests/game/TurnWorld.h"
#include "world/lists/UnitList.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// A generator state whose first remark rolls (kakuritsu (15), and after a
// success the draw of the one possible speaker) come out as given.
int SeedForRolls(std::initializer_list<bool> rolls)
{
    // Seeds are tried upwards from 1 with no limit, so a sequence the generator can't produce
    // would never return. The search leaves the generator advanced, which is why callers pass the
    // result to game_srand again before running the pass.
    for (int seed = 1;; ++seed) {
        game_srand(seed);
        bool match = true;
        for (bool roll : rolls) {
            // The roll is drawn even when an earlier one has already missed, and a success uses up
            // one more draw. The draws must follow the pass's own order exactly; one draw more or
            // less here would shift each later roll, and the seed found would no longer script the
            // remarks.
            const bool speaks = kakuritsu(15, 11, 1) != 0;
            if (speaks)
                rnd(1, 11, 1);
            match = match && speaks == roll;
        }
        if (match)
            return seed;
    }
}

// Gives each test two forces with one city each: the player's in record 0 and the computer's in
// record 1. Both start with 1000 provisions, so a test about shortage has to lower them itself.
class DailyPassTest : public TurnWorldTest {
protected:
    void SetUp() override
    {
        TurnWorldTest::SetUp();
        home = NewCity(0, nullptr, 3, 3, 1000);
        home->GetGarrison().SetWounded(0, CUnitData::kMaxWounded);
        player = NewForce(0, NewPerson(0, kPersonRuler, &home->GetGarrison()));
        player->AddCity(home);
        player->SetPlayerControlled(true);
        CCityData* other = NewCity(1, nullptr, 17, 12, 1000);
        computer = NewForce(1, NewPerson(1, kPersonRuler, &other->GetGarrison()));
        computer->AddCity(other);
        player->SetProvisions(1000);
        computer->SetProvisions(1000);
    }

    // A field unit of the force led by a new officer of the personality.
    CUnitData* Unit(int index, CForceData* force, int x, int y, int troops, int code = 22, int personality = 2)
    {
        // The leader takes person record 20 + index, which keeps clear of the rulers in 0 and 1
        // and of the officer in 9. Two units of one test therefore need different indexes.
        CPersonData* leader = NewPerson(20 + index, kPersonOfficer, nullptr);
        leader->SetPersonality(personality);
        return NewFieldUnit(index, force, nullptr, x, y, troops, 60, {leader}, code);
    }

    // Runs the pass's routine with the main map's view as the document's.
    void Run(const std::function<void(CDailyPassTask&)>& routine)
    {
        // The pass is built on the stack and the routine is called on it directly, so one rule of
        // the day runs alone, without the steps of the whole pass.
        CHostTask root(&m_view.document);
        CDailyPassTask pass(&root);
        routine(pass);
    }

    // Must stay declared before m_view, which is constructed from it; members are initialised in
    // the order of their declaration.
    TaskJournal journal;
    ScopedMainMapView m_view {journal};
    CCityData* home = nullptr;
    CForceData* player = nullptr;
    CForceData* computer = nullptr;
};

} // namespace

TEST_F(DailyPassTest, AGarrisonOfAThousandEatsTwoADay)
{
    Run([](CDailyPassTask& pass) { pass.ConsumeSupplies(); });
    // The garrison of 1000 costs 2 a day, so 1000 becomes 998, and a day with enough provisions is
    // passed over in silence.
    EXPECT_EQ(player->GetProvisions(), 998);
    EXPECT_TRUE(display.records.empty());
}

TEST_F(DailyPassTest, StarvingUnitsLoseAHundredthOfTheirTroopsAndThreeMorale)
{
    computer->SetProvisions(0);
    CUnitData* hungry = Unit(0, computer, 10, 10, 150, 38);
    CUnitData* last = Unit(1, computer, 12, 12, 1, 38);
    Run([&](CDailyPassTask& pass) { pass.ConsumeForceSupplies(computer); });
    // The loss is rounded up: a hundredth of 150 is 1.5 and costs 2 men, and for the unit of 1 it
    // still costs 1, which wipes it out. Morale falls from the 60 given by Unit() to 57.
    EXPECT_EQ(hungry->GetTroops(), 148);
    EXPECT_EQ(hungry->GetMorale(), 57);
    EXPECT_EQ(m_view.map.Take(), "hide 1") << "the unit losing its last troops is hidden first";
    EXPECT_FALSE(last->IsValid()) << "and gone";
    EXPECT_TRUE(display.Find(6260) == nullptr) << "a force out of provisions before the day hears nothing";
}

TEST_F(DailyPassTest, TheDayTheProvisionsRunOutEveryEaterStarvesAndThePlayerIsTold)
{
    // 5 is less than the 8 needed in total, yet more than the garrison's 2. Nobody is fed first:
    // the garrison starves along with the field unit, and the 5 are used up all the same.
    player->SetProvisions(5);
    CUnitData* field = Unit(0, player, 8, 8, 1667, 38); // needs 6, the garrison 2
    Run([&](CDailyPassTask& pass) { pass.ConsumeForceSupplies(player); });
    EXPECT_EQ(player->GetProvisions(), 0);
    // 16.67 rounded up gives 17, by the same rule as for the smaller units.
    EXPECT_EQ(field->GetTroops(), 1667 - 17);
    EXPECT_EQ(home->GetGarrison().GetTroops(), 1000 - 10);
    std::vector<DWORD> told;
    for (const DisplayRecord& record : display.records)
        told.push_back(record.number);
    // The whole list is compared, so the order of the messages is checked as well as their
    // presence.
    EXPECT_EQ(told, (std::vector<DWORD> {6260, 9905, 7113, 10028}));
}

TEST_F(DailyPassTest, TutorialThreeShowsItsHintsOnTheEleventhDayOnly)
{
    // Record 0 is the player's ruler made in SetUp; only his person number changes here, and he
    // goes on leading the force.
    CPersonData* guide = GetPersonByIndex(0);
    guide->SetPersonNumber(36);
    GetWorldHeader().scenarioKind = WorldHeader::kKindTutorial;
    GetWorldHeader().scenarioNumber = 3;
    SetQueuedDisplay(1);
    // Day 10 goes first to show that the hints stay away until their day; the list is cleared each
    // round so that neither day sees the other's messages.
    for (int day : {10, 11}) {
        display.Clear();
        GetGameProgress().SetDayCount(DateToDayCount(200, 1, day));
        Run([](CDailyPassTask& pass) { pass.ShowTutorialHints(); });
        if (day == 10) {
            EXPECT_TRUE(display.records.empty());
            continue;
        }
        ASSERT_EQ(display.records.size(), 3u);
        // Three consecutive messages, 10131 to 10133, in that order.
        for (DWORD n = 0; n < 3; ++n)
            EXPECT_EQ(display.records[n].number, 10131 + n);
    }
    // The header is reached through a global accessor, so the tutorial's values are taken out
    // again once the test has used them.
    GetWorldHeader().scenarioKind = 0;
    GetWorldHeader().scenarioNumber = 0;
}

TEST_F(DailyPassTest, TheEndOfElationCostsThirtyMoraleButNeverTheLastPoint)
{
    CUnitData* elated = Unit(0, player, 8, 8, 2000, 38);
    elated->SetState(CUnitData::kStateElated);
    // With 1 left on the timer, this single update ends the state.
    elated->SetStateTimer(1);
    elated->SetMorale(25);
    SetQueuedDisplay(1);
    Run([](CDailyPassTask& pass) { pass.UpdateUnitTimers(); });
    // 25 less 30 would be -5; the loss stops at 1.
    EXPECT_EQ(elated->GetMorale(), 1);
    EXPECT_EQ(elated->GetState(), CUnitData::kStateNormal);
    EXPECT_TRUE(display.Has(10006));
    EXPECT_TRUE(display.Has(9957));
}

TEST_F(DailyPassTest, AUnitListedByARowTakesNoLaterRowThatDayAndEveryMarkIsClearedAfterwards)
{
    CBuildingData* fort = NewBuilding(0, 7, computer, GetCityByIndex(1), 15, 12, 1000);
    NewPerson(9, kPersonOfficer, &fort->GetGarrison()); // the second unit's leader, named by row 13
    // The flag is reset after the officer has joined, and the next line makes sure that the
    // garrison really names a leader. Without one, row 13 could stay silent for the wrong reason.
    fort->GetGarrison().ResetLeaderFlag();
    ASSERT_NE(fort->GetGarrison().GetLeader(), nullptr);
    CUnitData* unit = Unit(0, player, 5, 12, 6000, 38);
    unit->SetFormationIndex(9);
    unit->SetAttacking(TRUE);
    // Orders hold the target's id word, not a pointer to its record.
    unit->SetOrderSecondId(fort->GetIdWord());
    SetQueuedDisplay(1);
    // Row 3 lists it and it stays silent; unmarked, row 13 (a target of a
    // third of its troops) would have it speak at the second roll.
    game_srand(SeedForRolls({false, true}));
    Run([](CDailyPassTask& pass) { pass.SpeakRemarks(); });
    EXPECT_TRUE(display.records.empty());
    CUnitList all;
    all.FillAll();
    // The mark lives in the unit's work value, so a value left above 0 would carry over into
    // whatever reads it next. All units are checked, not only the one that was listed.
    for (auto pos = all.GetHeadPosition(); pos;)
        EXPECT_EQ(CUnitList::GetNext(pos)->GetWorkValue(), 0);
}

TEST_F(DailyPassTest, TheStrongerSaysRowThirteenTheWeakerRowFourteen)
{
    // 3000 sets the border between the two rows: 6000 is exactly double and counts as the
    // stronger, 5999 is one man short and counts as the weaker.
    CUnitData* target = Unit(2, computer, 18, 2, 3000);
    CUnitData* strong = Unit(0, player, 2, 14, 6000, 38);
    CUnitData* weak = Unit(1, player, 9, 14, 5999, 38);
    for (CUnitData* unit : {strong, weak}) {
        unit->SetAttacking(TRUE);
        unit->SetOrderSecondId(target->GetIdWord());
    }
    SetQueuedDisplay(1);
    // Both units must pass their roll, and each success also draws a speaker, which the seed
    // search allows for.
    game_srand(SeedForRolls({true, true}));
    Run([](CDailyPassTask& pass) { pass.SpeakRemarks(); });
    ASSERT_EQ(display.records.size(), 2u);
    // The rows are worked through in order, so the stronger unit's remark from row 13 comes before
    // the weaker one's from row 14.
    EXPECT_EQ(display.records[0].number, 11208u);
    EXPECT_EQ(display.records[1].number, 11217u);
    EXPECT_EQ(display.records[0].objects[0], strong->GetLeader()) << "the speaker";
    EXPECT_EQ(display.records[1].objects[1], target->GetLeader()) << "the second object";
}

TEST_F(DailyPassTest, TheBuildersRemarkNeedsTheFacilityOfItsRegion)
{
    CUnitData* builder = Unit(0, player, 9, 9, 2000, 40);
    builder->SetFlags(TRUE, CUnitData::kFlagBuilding);
    ShapeSquare(9, 9, 0, 0, 255);
    SetQueuedDisplay(1);
    // The roll is scripted to succeed, so the silence below can't be put down to chance.
    game_srand(SeedForRolls({true}));
    Run([](CDailyPassTask& pass) { pass.SpeakRemarks(); });
    EXPECT_TRUE(display.records.empty());
    // No mark is left on the unit even though nothing was said.
    EXPECT_EQ(builder->GetWorkValue(), 0);
}
