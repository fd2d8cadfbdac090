// The trial scripts' speech scenes, questions about sides and units, and
// the world changes the stories make: morale, tactics, rallies, confusion,
// peace, the attack marches and the map moves to objects.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Event/EventScript.h"
#include "Event/TrialScript.h"
#include "tests/event/FakeTrialMapView.h"
#include "tests/event/StoryWorld.h"
#include "tests/support/RecordingSoundManager.h"
#include "world/records/BuildingData.h"
#include "world/records/ItemData.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"

namespace {

// Runs the operations that the trial scripts are built from against a small two-sided world and
// checks what they show and what they change. The fake display keeps a record of what is shown, so
// scenes are checked by message number, speaker and order, while world changes are read back from
// units, forces and persons. Most operations take person or facility numbers: 0 and 1 are the two
// rulers, 2 and 3 officers of force A, while 400 is nobody and 49 no facility. TearDown resets the
// global game mode that one test switches on.
class TrialOperationsTest : public StoryWorldTest {
protected:
    // The mode source and the scenario kind are global and outlive the fixture, so both are put
    // back here; left set, a later test could run in the trial mode.
    void TearDown() override
    {
        SetGameModeSource(nullptr);
        GetWorldHeader().scenarioKind = 0;
        StoryWorldTest::TearDown();
    }
    // The speeches in order: (message, speaker's number).
    std::vector<std::pair<DWORD, int>> Speeches() const
    {
        std::vector<std::pair<DWORD, int>> lines;
        // Stills and narrations are passed over. A speech without a speaker is kept with -1, so it
        // fails a comparison instead of crashing on the null pointer.
        for (const DisplayRecord& record : display.records)
            if (record.kind == "speech")
                lines.emplace_back(record.number, record.speaker ? record.speaker->GetPersonNumber() : -1);
        return lines;
    }
    // Every request's first message, in order.
    std::vector<DWORD> Messages() const
    {
        // There is no filter on the kind here: the dialogue below gives seven numbers but six
        // speeches, the extra one being the item's still.
        std::vector<DWORD> numbers;
        for (const DisplayRecord& record : display.records)
            numbers.push_back(record.number);
        return numbers;
    }
    // Clear comes before the setters so that it cannot undo them. The kind matters to the scenes,
    // since the still shows it as its picture number.
    static CItemData* MakeItem(int index, int kind, const char* name)
    {
        CItemData* item = GetItemByIndex(index);
        item->Clear();
        item->SetIndex(index);
        item->SetState(CItemData::kStateAtPlace);
        item->SetItemKind(kind);
        item->SetName(name);
        return item;
    }
};

using Lines = std::vector<std::pair<DWORD, int>>;

} // namespace

// --- speech scenes

TEST_F(TrialOperationsTest, ADialogueSpeaksItsSixLinesInTurnWithTheItemAfterTheSecond)
{
    // The guide, number 670, is not an argument of the call, so he must be in the world before the
    // scene starts. He needs no city or unit to speak.
    NewPerson(670, kPersonFree, nullptr);
    MakeItem(5, 12, "青釭劍");
    EXPECT_EQ(TrialGuideDialogue(0, 1, 9000, 5), 1);
    // Messages count up from the 9000 given. The two persons change places in the second half: 0
    // then 1 after the guide's first line, 1 then 0 after his second.
    EXPECT_EQ(Speeches(), (Lines {{9000, 670}, {9001, 0}, {9002, 1}, {9003, 670}, {9004, 1}, {9005, 0}}));
    const std::vector<DWORD> all = Messages();
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(display.records[2].kind, "still") << "the item between the second and third lines";
    EXPECT_EQ(display.records[2].picture, 12);
    ASSERT_FALSE(display.records[2].texts.empty());
    EXPECT_EQ(display.records[2].texts[0], "青釭劍") << "the item's name is the text";
}

TEST_F(TrialOperationsTest, AMissingItemOrPersonShowsNothing)
{
    // Slot 6 exists but is empty, while 500 has no slot at all. Both answer 1, so a script cannot
    // tell from the answer that nothing was shown.
    GetItemByIndex(6)->Clear();
    EXPECT_EQ(TrialShowItem(6), 1) << "answered as shown";
    EXPECT_EQ(TrialShowItem(500), 1) << "outside the table";
    // The missing person is tried in the first and in the second place; either one is enough to
    // drop the whole notice.
    TrialShowDeathNotice(0, 400, 4);
    TrialShowDeathNotice(400, 1, 4);
    EXPECT_TRUE(display.records.empty());

    TrialShowDeathNotice(2, 1, 4);
    const DisplayRecord* notice = display.Find(7193);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->kind, "still");
    EXPECT_EQ(notice->picture, officers[0]->GetFaceNumber());
    EXPECT_EQ(notice->sound, 4) << "the value is the sound";
    ASSERT_EQ(notice->objects.size(), 4u);
    EXPECT_EQ(notice->objects[0], officers[0]);
    EXPECT_EQ(notice->objects[1], rulerB);
    EXPECT_EQ(notice->objects[2], forceB);
    // Checked on its own, because the comparison after it would also hold if both sides were null.
    ASSERT_NE(rulerB->GetCorps(), nullptr);
    EXPECT_EQ(notice->objects[3], rulerB->GetCorps());
}

TEST_F(TrialOperationsTest, AReadyTextIsSpokenAsItIs)
{
    TrialSpeakText("來者何人！", rulerB, kTrialStyle);
    ASSERT_EQ(display.records.size(), 1u);
    EXPECT_EQ(display.records[0].speaker, rulerB);
    ASSERT_FALSE(display.records[0].texts.empty());
    EXPECT_EQ(display.records[0].texts[0], "來者何人！");
}

TEST_F(TrialOperationsTest, TheGoalReachesThePanelsPromptLineOnlyWhenThereIsAView)
{
    // No view exists yet, so this prompt is dropped and not kept for later. The single prompt
    // counted at the end comes from the second call.
    TrialSetPrompt(14131);
    FakeTrialMapView view;
    TrialSetPrompt(14131);
    EXPECT_EQ(view.prompts.size(), 1u);
}

// --- questions

TEST_F(TrialOperationsTest, PersonsAtAFacilityAreGatheredAndSplitByTheirNumbers)
{
    CPersonList gathered;
    // The answer is the size of the list, not the number just found: persons 2 and 4 make it 2,
    // then person 3 makes it 3 while 400 adds nothing.
    EXPECT_EQ(CountFacilityPersons(gathered, 2, 4, 0), 2);
    EXPECT_EQ(CountFacilityPersons(gathered, 3, 400, 0), 3) << "added to what the list holds";
    EXPECT_EQ(CountFacilityPersons(gathered, 1, 1, 0), 3) << "person 1 is elsewhere";
    EXPECT_EQ(CountFacilityPersons(gathered, 2, 3, 49), 3) << "no facility: the count as it was";

    // Numbers 2 and 3 twice each (3 in the second list while it holds fewer
    // than two), 0 skipped.
    CPersonData* second3 = NewPerson(30, kPersonOfficer, &cityA->GetGarrison());
    CPersonData* third3 = NewPerson(31, kPersonOfficer, &cityA->GetGarrison());
    // Both are created under numbers of their own and renumbered afterwards, which gives three
    // separate records with number 3.
    second3->SetPersonNumber(3);
    third3->SetPersonNumber(3);
    CPersonList a, b;
    // In list order: 0 goes nowhere, 2 to a, the first two 3s to b, and the last 3 to a because b
    // already holds two. The answer 4 is the total placed.
    EXPECT_EQ(SplitPersonsByNumber(ListOf({rulerA, officers[0], officers[1], second3, third3}), a, b, 2, 3), 4);
    EXPECT_EQ(a.GetCount(), 2) << "number 2 and the third number 3";
    EXPECT_EQ(b.GetCount(), 2);
    EXPECT_TRUE(b.Contains(officers[1]));
    EXPECT_TRUE(a.Contains(third3));
}

TEST_F(TrialOperationsTest, TheSidesMoraleTestsEveryFieldAndGarrisonUnit)
{
    NewFieldUnit(0, forceA, cityA, 5, 5, 1000, 60, {officers[0]});
    cityA->GetGarrison().SetMorale(80);
    struct Case {
        int value, mode;
        bool passes;
    };
    // Mode 0 asks for at least the value, 1 for at most, 2 for less than it, and mode 3 fails. One
    // unit is enough to fail the side: 61 in mode 0 fails on the field unit's 60 though the
    // garrison has 80, and 79 in mode 1 fails on the garrison's 80.
    for (const Case& c : {Case {60, 0, true}, Case {61, 0, false}, Case {80, 1, true}, Case {79, 1, false},
             Case {81, 2, true}, Case {80, 2, false}, Case {0, 3, false}})
        EXPECT_EQ(CheckSideMorale(0, c.value, c.mode), c.passes) << c.value << " mode " << c.mode;
    EXPECT_FALSE(CheckSideMorale(400, 0, 0)) << "nobody has no side";
}

TEST_F(TrialOperationsTest, UnitsClashOnlyInTheFieldAndCarryingTheTwoPersons)
{
    CUnitData* a = NewFieldUnit(0, forceA, cityA, 10, 10, 1000, 80, {officers[0]});
    CUnitData* b = NewFieldUnit(1, forceB, cityB, 11, 10, 1000, 80, {rulerB});
    CUnitData* friendly = NewFieldUnit(2, forceA, cityA, 9, 10, 1000, 80, {officers[1]});
    // Only hostile units may clash, so the friendship is set here and not left to the value the
    // world starts with.
    forceA->SetFriendshipWith(forceB, 0);
    EXPECT_TRUE(UnitsMayClash(a, b, officers[0], rulerB));
    EXPECT_TRUE(UnitsMayClash(a, b, rulerB, officers[0])) << "either way round";
    EXPECT_FALSE(UnitsMayClash(a, b, officers[1], rulerB)) << "not carried";
    EXPECT_FALSE(UnitsMayClash(a, friendly, officers[0], officers[1])) << "not hostile";
    EXPECT_FALSE(UnitsMayClash(a, cityB, officers[0], rulerB)) << "a facility is no unit";
    EXPECT_FALSE(UnitsMayClash(a, &cityB->GetGarrison(), officers[0], rulerB)) << "inside a facility";
    EXPECT_FALSE(UnitsMayClash(nullptr, b, officers[0], rulerB));
}

TEST_F(TrialOperationsTest, APersonsUnitAndTheFacilitysTroopsAnswerTheirFailureValues)
{
    CUnitData* field = NewFieldUnit(0, forceA, cityA, 10, 10, 1000, 80, {officers[0]});
    EXPECT_EQ(GetPersonFieldUnit(2), field);
    EXPECT_EQ(GetPersonUnit(3), &cityA->GetGarrison());
    // The general lookup returns a garrison as well; the field lookup gives null for the same
    // person.
    EXPECT_EQ(GetPersonFieldUnit(3), nullptr) << "a garrison is on no field order";
    EXPECT_EQ(GetPersonUnit(400), nullptr);
    EXPECT_EQ(GetFacilityTroops(0), cityA->GetTroops());
    // With -1 a caller can tell a missing facility from one that has no troops.
    EXPECT_EQ(GetFacilityTroops(300), -1);
    EXPECT_TRUE(IsPersonAtFacility(3, 0));
    EXPECT_FALSE(IsPersonAtFacility(1, 0));
    EXPECT_TRUE(IsPersonInForce(3, forceA));
    EXPECT_FALSE(IsPersonInForce(3, forceB));
    CUnitList units;
    // Person 0 himself sits in the garrison. His number just names the side, and the unit found is
    // the one carrying officers[0].
    EXPECT_EQ(GetPersonFieldUnits(0, units), 1);
    CUnitList untouched;
    untouched.Add(field);
    EXPECT_EQ(GetPersonFieldUnits(400, untouched), 1) << "no side: the list as it was";
}

// --- world changes

TEST_F(TrialOperationsTest, TheSidesMoraleMovesWithinItsBoundsExceptUnderAMarkedForce)
{
    CUnitData* field = NewFieldUnit(0, forceA, cityA, 10, 10, 1000, 90, {officers[0]});
    CUnitData* other = NewFieldUnit(1, forceB, cityB, 11, 10, 1000, 50, {rulerB});
    cityA->GetGarrison().SetMorale(5);
    // 90 + 20 would be 110 and stops at 100, while the garrison goes from 5 to 25.
    ChangePersonSideMorale(0, 20);
    EXPECT_EQ(field->GetMorale(), 100) << "capped";
    EXPECT_EQ(cityA->GetGarrison().GetMorale(), 25) << "the garrison too";
    EXPECT_EQ(other->GetMorale(), 50) << "another side";
    // 25 - 30 stops at 0. The field unit falls from the capped 100 to 70, not from 110 to 80, so
    // the excess is not remembered.
    ChangePersonSideMorale(0, -30);
    EXPECT_EQ(cityA->GetGarrison().GetMorale(), 0) << "never below 0";
    EXPECT_EQ(field->GetMorale(), 70);

    // The mark protects the side being changed: person 1 belongs to the marked force, so 50 does
    // not become 70.
    forceB->SetForceMarked(true);
    ChangePersonSideMorale(1, 20);
    EXPECT_EQ(other->GetMorale(), 50) << "a marked force's units keep their morale";
    ChangePersonSideMorale(400, 20);
}

TEST_F(TrialOperationsTest, TacticProficienciesStayWithinZeroAndAThousand)
{
    // 950 + 100 is cut to 1000, and 30 + 100 gives 130. Group 8 is the last of the nine, so a loop
    // that stops short would show up here.
    officers[0]->SetHeihouProficiency(0, 950);
    officers[0]->SetHeihouProficiency(8, 30);
    RaiseSideTactics(0, 100);
    EXPECT_EQ(officers[0]->GetHeihouProficiency(0), 1000);
    EXPECT_EQ(officers[0]->GetHeihouProficiency(8), 130);
    RaiseSideTactics(0, -500);
    EXPECT_EQ(officers[0]->GetHeihouProficiency(8), 0);
    EXPECT_EQ(rulerB->GetHeihouProficiency(8), 0) << "another side";
}

TEST_F(TrialOperationsTest, ARallySpeaksItsScenePerGuideAndFillsTheSidesSkillAndMorale)
{
    // Numbers 498 and 64 speak in the scenes and must exist first; number 3 is an officer already
    // in the world.
    NewPerson(498, kPersonFree, nullptr);
    NewPerson(64, kPersonFree, nullptr);
    CUnitData* field = NewFieldUnit(0, forceA, cityA, 10, 10, 1000, 10, {officers[0]});
    RecordingSoundManager sound;
    struct Case {
        int f;
        bool full;
        std::vector<DWORD> messages;
    };
    // F = 3 skips the short scene's fourth line; the narrations follow.
    for (const Case& c : {Case {3, false, {100, 101, 102, 103, 104, 105, 106}},
             Case {64, false, {100, 101, 102, 103, 104, 105, 106, 107}},
             Case {64, true, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109}}}) {
        SCOPED_TRACE(c.f);
        // Both recorders are emptied for each case, so the display checks after the loop see just
        // the last one, the full scene with F = 64.
        display.Clear();
        sound.log.clear();
        // A skipped line leaves no gap in the numbers: with F = 3 the short scene ends at 106
        // instead of 107.
        RallySide(forceA, c.f, 498, 100, c.full);
        EXPECT_EQ(Messages(), c.messages);
        int effects = 0;
        for (const std::string& entry : sound.log)
            effects += entry == "effect 0 8";
        EXPECT_EQ(effects, 2) << "a sound before each narration";
    }
    EXPECT_EQ(display.records[5].kind, "narration") << "the full scene's m + 5";
    EXPECT_EQ(display.records[0].speaker->GetPersonNumber(), 498) << "G speaks first";
    // officers[1] stays in the garrison, so the rally has to reach persons outside the field too,
    // in all nine groups.
    for (int group = 0; group < 9; ++group)
        EXPECT_EQ(officers[1]->GetHeihouProficiency(group), 1000);
    EXPECT_EQ(field->GetMorale(), 100);
}

TEST_F(TrialOperationsTest, TheGroupsRallyNeedsAllThreeFoundBits)
{
    NewPerson(498, kPersonFree, nullptr);
    // The story bits live in the game configuration, apart from the event flags that the fixture
    // clears, so they are cleared here first.
    CGameConfig& config = GetGameConfig();
    for (int bit = 0; bit < 15; ++bit)
        config.SetStoryEvent(bit, FALSE);
    config.SetStoryEvent(3, TRUE);
    config.SetStoryEvent(4, TRUE);
    // Bits 3 and 4 alone are not enough; this group waits for bit 5 as well.
    RallySideIfSeenA(forceA, 100);
    EXPECT_TRUE(display.records.empty());
    config.SetStoryEvent(5, TRUE);
    RallySideIfSeenA(forceA, 100);
    RallySideIfSeenB(forceA, 200);
    EXPECT_TRUE(display.Has(100));
    EXPECT_FALSE(display.Has(200)) << "the other group's bits are clear";
    // The bits are cleared again by hand, since the configuration outlives the test.
    for (int bit = 3; bit <= 5; ++bit)
        config.SetStoryEvent(bit, FALSE);
}

TEST_F(TrialOperationsTest, APersonsUnitConfusesTheTargetWithGivenOrComputedTurns)
{
    NewFieldUnit(0, forceA, cityA, 10, 10, 1000, 80, {officers[0]});
    CUnitData* target = NewFieldUnit(1, forceB, cityB, 11, 10, 1000, 80, {rulerB});
    // ConfuseUnit takes the target as a unit, ConfusePersonUnit as a person in it. The acting
    // person is missing in the first call and the target in the second, so the state stays 1.
    ConfuseUnit(400, target, 3);
    ConfusePersonUnit(2, 400, 3);
    EXPECT_EQ(target->GetState(), 1) << "a missing person confuses nobody";
    ConfusePersonUnit(2, 1, 3);
    EXPECT_EQ(target->GetState(), 6);
    EXPECT_EQ(target->GetStateTimer(), 3) << "confused for the turns given";
    // The unit goes back to state 1 first, so the 6 checked at the end can come only from the last
    // call.
    ResetSideUnits(2, 1);
    EXPECT_EQ(target->GetState(), 1);
    officers[0]->SetHeihouProficiency(7, 900);
    // With -1 the number of turns is computed and not known to the test, which therefore looks at
    // the state and not at the timer.
    ConfuseUnit(2, target, -1);
    EXPECT_EQ(target->GetState(), 6);
}

TEST_F(TrialOperationsTest, ASidesUnitsAreAllConfusedAndPutBack)
{
    NewFieldUnit(0, forceA, cityA, 10, 10, 1000, 80, {officers[0]});
    CUnitData* b1 = NewFieldUnit(1, forceB, cityB, 11, 10, 1000, 80, {rulerB});
    // Person 2 acts and person 1 names the side that suffers, so one number reaches both the field
    // unit and the garrison.
    ConfuseSideUnits(2, 1, 2);
    EXPECT_EQ(b1->GetState(), 6);
    EXPECT_EQ(cityB->GetGarrison().GetState(), 6) << "the garrison too";
    ResetSideUnits(2, 1);
    EXPECT_EQ(b1->GetState(), 1);
    EXPECT_EQ(cityB->GetGarrison().GetState(), 1);
}

TEST_F(TrialOperationsTest, FreePersonsDieAndOthersLive)
{
    CPersonData* free = NewPerson(20, kPersonFree, nullptr);
    KillFreePersons();
    // Passes for a record that is gone and for one that is still valid with another status.
    // Validity is tested first, so the status of a removed person is not read.
    EXPECT_FALSE(IsGameObjectValid(free) && free->GetStatus() == kPersonFree);
    EXPECT_EQ(officers[0]->GetStatus(), kPersonOfficer);
    SetPersonHealth(2, 5, false);
    EXPECT_EQ(officers[0]->GetHealth(), 5);
    // Nothing is checked after these two calls: with nobody under 400 they just have to return.
    SetPersonHealth(400, 5, false);
    KillPerson(400, true, false, false);
}

TEST_F(TrialOperationsTest, PeaceMakesTheSidesFriendsAndCallsOffTheirAttacks)
{
    CUnitData* attacker = NewFieldUnit(0, forceA, cityA, 10, 10, 1000, 80, {officers[0]});
    // Gives the unit an attack order on the other side's city, whose code is the 38 looked for at
    // the end.
    attacker->SetOrderRecord(CKougekiOrderRecord(cityB));
    forceA->SetFriendshipWith(forceB, 0);
    MakePeace(400, 1);
    EXPECT_EQ(forceA->GetFriendship(forceB), 0) << "a missing person changes nothing";
    MakePeace(0, 1);
    EXPECT_EQ(forceA->GetFriendship(forceB), 100);
    EXPECT_EQ(forceB->GetFriendship(forceA), 100);
    // Which order replaces the attack is left open; it just may not stay 38.
    EXPECT_NE(attacker->GetOrderCode(), 38) << "the attack on the other side is called off";
}

TEST_F(TrialOperationsTest, ForceMarksAreClearedOnlyInTheTrialMode)
{
    forceB->SetForceMarked(true);
    ClearForceMarks();
    EXPECT_TRUE(forceB->IsForceMarked());
    // The source reads the kind when it is asked, so the kind can be set after it. TearDown undoes
    // both.
    SetGameModeSource([] { return GetWorldHeader().scenarioKind; });
    GetWorldHeader().scenarioKind = WorldHeader::kKindTrialStory;
    ClearForceMarks();
    EXPECT_FALSE(forceB->IsForceMarked());
}

TEST_F(TrialOperationsTest, AnAttackMarchNeedsAnOccupiedFacilityOrAValidObject)
{
    // Kept to show that a refused march takes no soldiers from the city, whether the target is
    // facility 49 or a null object.
    const int troops = cityA->GetTroops();
    EXPECT_EQ(DeployAttackUnitById(ListOf({officers[0]}), 0, 49, 1000, 1, 0, 0, 0, false, false, false, false),
        nullptr);
    EXPECT_EQ(DeployAttackUnitAny(ListOf({officers[0]}), 0, nullptr, 1000, 1, 0, 0, 0, false, false, false, false),
        nullptr);
    EXPECT_EQ(cityA->GetTroops(), troops);

    CUnitData* enemy = NewFieldUnit(1, forceB, cityB, 12, 10, 1000, 80, {rulerB});
    CUnitData* chaser
        = DeployAttackUnitAny(ListOf({officers[0]}), 0, enemy, 1000, 1, 0, 0, 0, true, false, false, false);
    ASSERT_NE(chaser, nullptr);
    EXPECT_EQ(chaser->GetOrderCode(), 38);
    // The order holds the target as a typed id, so a unit can be named there as well as a base.
    EXPECT_EQ(chaser->GetOrderObjectId(), enemy->GetTypedId()) << "the unit is the target";

    // officers[0] is already out with the chaser, so this march takes officers[1] and the next one
    // officers[2].
    CUnitData* onCity
        = DeployAttackUnitById(ListOf({officers[1]}), 0, 1, 1000, 1, 0, 0, 0, false, false, false, false);
    ASSERT_NE(onCity, nullptr);
    EXPECT_EQ(onCity->GetBase(), cityA);

    const CShingunOrderRecord advance(cityB);
    CUnitData* advancing
        = DeployTrialUnitEx(advance, ListOf({officers[2]}), 0, 1, 1000, 1, 0, 0, 0, false, false, false, false);
    ASSERT_NE(advancing, nullptr);
    EXPECT_EQ(advancing->GetOrderCode(), advance.GetCode());
}

TEST_F(TrialOperationsTest, TheMapMovesToAFacilityOrAUnitAndNotToNothing)
{
    FakeTrialMapView view;
    CenterMapOnFacility(1);
    ASSERT_EQ(view.squares.size(), 1u);
    // City 1 stands on (17, 13). The expected square goes through the clamp too, so the check
    // holds even if the map's edge shifts the centre.
    EXPECT_EQ(view.squares[0].x, ClampTrialSquare(CSquarePos(17, 13)).x);
    EXPECT_EQ(view.squares[0].y, ClampTrialSquare(CSquarePos(17, 13)).y);
    CenterMapOnFacility(49);
    CenterMapOnObject(nullptr);
    ScrollMapToPersonUnit(400);
    EXPECT_EQ(view.squares.size(), 1u);
    NewFieldUnit(0, forceA, cityA, 5, 5, 1000, 80, {officers[0]});
    ScrollMapToPersonUnit(2);
    // A square is 100 pixels across, so the unit on (5, 5) puts the centre at 500 and 500.
    EXPECT_EQ(view.center.x, 500);
    EXPECT_EQ(view.center.y, 500);
}

// --- a change of sides

TEST_F(TrialOperationsTest, ALeaderTakesHisFieldUnitAndSendsTheOthersHome)
{
    CPersonData* leader = NewPerson(20, kPersonOfficer, nullptr);
    CPersonData* other = NewPerson(21, kPersonOfficer, nullptr);
    CUnitData* unit = NewFieldUnit(0, forceB, cityB, 10, 10, 1000, 80, {leader, other});
    // A leader takes the unit with him and a plain member does not, so the flag is checked before
    // the test relies on it.
    ASSERT_TRUE(leader->TestFlags(CPersonData::kFlagUnitLeader));
    PersonDefects(20, 0, 90);
    EXPECT_EQ(unit->GetForce(), forceA);
    EXPECT_TRUE(unit->HasMember(leader));
    EXPECT_FALSE(unit->HasMember(other));
    EXPECT_EQ(other->GetForce(), forceB) << "back to the force that keeps its city";
    EXPECT_EQ(leader->GetLoyaltyTo(forceA), 90);
    // 45 is half of the 90 given for the new force.
    EXPECT_EQ(leader->GetLoyaltyTo(forceB), 45);
}

TEST_F(TrialOperationsTest, AGarrisonsLeaderHandsOverHisBaseAndTheOthersGoFree)
{
    CPersonData* other = NewPerson(21, kPersonOfficer, &cityB->GetGarrison());
    // The choice is made after the newcomer has joined, so the garrison has a settled leader
    // before he changes sides.
    cityB->GetGarrison().ChooseLeader(false);
    ASSERT_TRUE(rulerB->TestFlags(CPersonData::kFlagUnitLeader));
    // He is made an officer first, so the test covers an officer's change of sides and not a
    // ruler's.
    rulerB->SetStatusValue(kPersonOfficer);
    PersonDefects(1, 0, 90);
    EXPECT_EQ(cityB->GetForce(), forceA);
    EXPECT_TRUE(display.Has(7111));
    EXPECT_EQ(other->GetStatus(), kPersonFree) << "the old force holds nothing else";
    EXPECT_TRUE(cityB->GetGarrison().HasMember(rulerB));
}

TEST_F(TrialOperationsTest, TheOthersOfAGarrisonThatChangesSidesGoToAnotherPlaceOfTheirForce)
{
    constexpr int kFortKind = 7;
    // Unlike the case above, force B still holds city 1 when the fort goes over, so the member
    // left behind has a base to return to.
    CBuildingData* fort = NewBuilding(3, kFortKind, forceB, cityB, 14, 12, 3000);
    CPersonData* keeper = NewPerson(25, kPersonOfficer, &fort->GetGarrison());
    CPersonData* other = NewPerson(26, kPersonOfficer, &fort->GetGarrison());
    fort->GetGarrison().ChooseLeader(false);
    ASSERT_TRUE(keeper->TestFlags(CPersonData::kFlagUnitLeader));
    PersonDefects(25, 0, 90);
    ASSERT_EQ(fort->GetForce(), forceA);
    EXPECT_EQ(other->GetForce(), forceB);
    CUnitData* unit = other->GetUnitData();
    ASSERT_TRUE(IsGameObjectValid(unit));
    EXPECT_EQ(unit->GetBase(), cityB) << "not the base that left his force";
    // The move takes persons out of one list and into another; this catches a person who is not in
    // exactly one.
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(TrialOperationsTest, APersonAloneJoinsTheGarrisonOfTheOtherBaseAndNothingWithoutOne)
{
    CPersonData* follower = NewPerson(21, kPersonOfficer, &cityB->GetGarrison());
    // A garrison's leader would hand over the base, so the flag is cleared to make him go alone.
    follower->SetFlags(CPersonData::kFlagUnitLeader, false);
    // The second number is a person whose base decides the destination: person 2 serves in city 0,
    // so the follower ends up in that garrison.
    PersonDefects(21, 2, 80);
    EXPECT_TRUE(cityA->GetGarrison().HasMember(follower));
    EXPECT_EQ(follower->GetForce(), forceA);
    EXPECT_EQ(follower->GetLoyaltyTo(forceA), 80);

    // Nobody's base: a free person, a field unit without a base.
    CPersonData* wanderer = NewPerson(22, kPersonFree, nullptr);
    CPersonData* rider = NewPerson(23, kPersonOfficer, nullptr);
    NewFieldUnit(3, forceA, nullptr, 12, 12, 1000, 80, {rider});
    CPersonData* second = NewPerson(24, kPersonOfficer, &cityB->GetGarrison());
    second->SetFlags(CPersonData::kFlagUnitLeader, false);
    // Each target fails in its own way: 22 is free, 23 rides in a unit without a base and 400 is
    // nobody. One person can serve for all three, as he must not have moved in between.
    for (int to : {22, 23, 400}) {
        PersonDefects(24, to, 80);
        EXPECT_TRUE(cityB->GetGarrison().HasMember(second)) << to;
        EXPECT_EQ(second->GetForce(), forceB) << to;
    }
    (void)wanderer;
}
