// The soldier records and the turn pass: creation, the start of guidance,
// the roll code, the guides' checks and the life of a soldier from his
// creation to his graduation.
#include <gtest/gtest.h>

#include "game/guidance/GuidanceCheck.h"
#include "tests/game/GuidanceFixture.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/HeishiPersonData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

using GuidancePassTest = GuidanceTest;

// The code of a roll is made from the counter, the range and one of the soldier's four base
// abilities, picked by the counter's remainder. Four different abilities make a wrong pick show,
// and the fifth roll, with counter 4, comes back to the first ability, 11.
TEST_F(GuidancePassTest, RollFeedsTheCounterAndTheBaseAbilityOfCounterMod4IntoTheRollCode)
{
    CUserHeishiPersonData* soldier = GuidedSoldier(Officer(1));
    SetAbilities(soldier, 11, 22, 33, 44);
    random.script = {5, 6, 7, 8, 9};
    CGuidanceCheck check;
    const int abilities[4] = {11, 22, 33, 44};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(check.Roll(100 + i, soldier), 5 + i);
        ASSERT_EQ(random.draws.size(), static_cast<size_t>(i + 1));
        const RandomLog::Draw_& draw = random.draws.back();
        EXPECT_EQ(draw.n, 100 + i);
        EXPECT_EQ(draw.kind, 0);
        EXPECT_EQ(static_cast<std::uint32_t>(draw.code), CommandRollCodeFromNumbers(true, i, 100 + i, abilities[i % 4])) << i;
    }
    EXPECT_EQ(check.GetRollCounter(), 5);
    // A count of 3 makes 3 + 1 = 4 rolls and returns the last, so the counter goes from 5 to 9.
    // The script is used up by now and the answers are 0.
    EXPECT_EQ(check.RollRepeated(50, soldier, 3), 0) << "the last of four rolls";
    EXPECT_EQ(check.GetRollCounter(), 9);
    // A count of -2 would give -1 rolls but is raised to one, which takes the counter from 9 to
    // 10.
    EXPECT_EQ(check.RollRepeated(50, soldier, -2), 0);
    EXPECT_EQ(check.GetRollCounter(), 10) << "at least one roll";
}

// Random choice is tried a fixed number of times and then gives way to a search in order, so that
// a crowded table cannot keep the roll going forever. The test checks this first for faces and
// then for names.
TEST_F(GuidancePassTest, ALongRunOfTakenFacesOrNamesEndsInTheFirstFreeOne)
{
    // Every face but the last is a soldier person's; every draw asks for the first.
    for (int i = 0; i < CGuidanceCheck::kSoldierFaces - 1; ++i)
        NewPerson(kFirstNewPerson + i, kPersonOfficer, nullptr)->SetFaceNumber(CGuidanceCheck::kFirstSoldierFace + i);
    CUserHeishiPersonData* soldier = GetTraineeByIndex(0);
    CGuidanceCheck check;
    check.RollFaceAndBirth(soldier);
    // This counts the draws of the whole call: kFaceDraws tries, each hitting the taken first
    // face. The search that follows and finds the last face makes no draw.
    ASSERT_EQ(random.draws.size(), static_cast<size_t>(CGuidanceCheck::kFaceDraws));
    EXPECT_EQ(random.draws.back().n, CGuidanceCheck::kSoldierFaces);
    EXPECT_EQ(soldier->GetFaceNumber(), CGuidanceCheck::kFirstSoldierFace + CGuidanceCheck::kSoldierFaces - 1);
    EXPECT_TRUE(soldier->IsFemale()) << "the last face is a woman's";

    // The name of the first draw belongs to an officer.
    soldier->SetFemale(false);
    // The first call finds out which name the unscripted draws lead to. Giving that name to an
    // officer makes it taken, so the second call meets it at each try.
    check.RollName(soldier);
    CPersonData* namesake = Officer(1);
    namesake->SetFamilyName(soldier->GetFamilyName());
    namesake->SetGivenName(soldier->GetGivenName());
    const int family = soldier->GetFamilyNameId();
    const int given = soldier->GetGivenNameId();
    random.draws.clear();
    check.RollName(soldier);
    // Each try draws a family name and a given name, hence twice kNameDraws.
    EXPECT_EQ(random.draws.size(), static_cast<size_t>(2 * CGuidanceCheck::kNameDraws)) << "family and given name";
    EXPECT_EQ(soldier->GetFamilyNameId(), family);
    EXPECT_EQ(soldier->GetGivenNameId(), given + 1) << "the next combination";
    EXPECT_STRNE(soldier->GetFullName(), namesake->GetFullName());
}

// A soldier who is merely created may be replaced by a later offer. From the start of his guidance
// until he is enlisted his record blocks new offers for the force.
TEST_F(GuidancePassTest, NoSecondSoldierWhileTheFirstIsGuidedOrGraduated)
{
    CPersonData* origin = Officer(1, 70, 70, 70, 70);
    CUserHeishiPersonData* soldier = Soldier(origin, 2);
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->GetStage(), CUserHeishiPersonData::kStageCreated);
    EXPECT_EQ(soldier->GetForceSlot(), player->GetIndex());
    EXPECT_EQ(CountTrainees(true), 1);
    // Another notice while he waits makes the same record anew.
    Soldier(origin, 5);
    EXPECT_EQ(CountTrainees(true), 1);
    // Kind 5 in place of 2 shows that the record was filled anew, while the count of one shows
    // that no second record was taken.
    EXPECT_EQ(FindTraineeOfForce(player)->GetSoldierKind(), 5);

    for (int stage : {CUserHeishiPersonData::kStageGuided, CUserHeishiPersonData::kStageGraduated}) {
        soldier->SetStage(stage);
        // Copied into a string, because the name returned is a C string and might be overwritten
        // if the record were filled again.
        const std::string before = soldier->GetFullName();
        Soldier(origin, 7);
        EXPECT_EQ(CountTrainees(true), 1) << stage;
        EXPECT_EQ(soldier->GetSoldierKind(), 5) << "the record under guidance is left alone";
        EXPECT_EQ(std::string(soldier->GetFullName()), before);
    }
}

TEST_F(GuidancePassTest, NoSoldierInTheTutorialTheTrialStoryOrForAComputerForce)
{
    CPersonData* origin = Officer(1);
    for (int mode : {2, 9}) {
        GetWorldHeader().scenarioKind = mode;
        EXPECT_EQ(Soldier(origin), nullptr) << mode;
    }
    // The mode must be back at 0 before the offers below, or they would be refused for the mode
    // and not for the force.
    GetWorldHeader().scenarioKind = 0;
    CGuidanceCheck check;
    check.OfferSoldier(&foe->GetGarrison(), 2);
    EXPECT_EQ(CountTrainees(true), 0) << "the enemy's leader is not a player's";
    check.OfferSoldier(&home->GetGarrison(), 2);
    EXPECT_EQ(CountTrainees(true), 1) << "the garrison's leader is the player's ruler";
    // Index 0 is the ruler himself here and does not stand for a missing person.
    EXPECT_EQ(FindTraineeOfForce(player)->GetOriginPersonIndex(), 0);
}

// The offer is reached through the capture of a city and not by a direct call, so this also covers
// the way from the notice to the soldier. The leader of the attacking unit, person 30, becomes
// both his origin and his introducer.
TEST_F(GuidancePassTest, ANoticeOfACapturedCityOffersTheAttackersLeaderASoldier)
{
    CUnitData* attacker = TakeFoeCity(30);
    ASSERT_NE(attacker, nullptr);
    CUserHeishiPersonData* soldier = FindTraineeOfForce(player);
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->GetSoldierKind(), 2);
    EXPECT_EQ(soldier->GetOriginPersonIndex(), 30);
    EXPECT_EQ(soldier->GetIntroducerIndex(), 30) << "he serves the force himself";
    // The soldier points to the unit but is not entered in its list of persons. The list check
    // below would fail if he were.
    EXPECT_EQ(soldier->GetUnit(), attacker);
    EXPECT_TRUE(PersonsStandInOneList()) << "a soldier is listed in no unit";
}

// Both limits are tested at their edges: day 10 still starts and day 11 does not, 10 days of play
// are enough and 9 are not.
TEST_F(GuidancePassTest, GuidanceStartsOnlyInTheFirstTurnOfAMonthAfterTenDaysOfPlay)
{
    Officer(1, 70, 70, 70, 70);
    struct Case {
        int day;
        int played;
        bool starts;
    } cases[] = {{1, 10, true}, {10, 40, true}, {11, 40, false}, {21, 40, false}, {1, 9, false}, {1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.played));
        // An earlier case may have left a soldier under guidance, and he would block the creation
        // of the next one.
        ResetTrainees();
        CUserHeishiPersonData* soldier = Soldier(GetPersonByIndex(1));
        ASSERT_NE(soldier, nullptr);
        SetDate(201, 3, c.day, c.played);
        random.script = {0}; // the start roll succeeds
        random.fallback = [](int) { return 99; };
        CGuidanceCheck check;
        check.TryStart(player);
        EXPECT_EQ(soldier->GetStage() == CUserHeishiPersonData::kStageGuided, c.starts);
        // A case that does not start may leave the 0 in the script. The creation of the next
        // case's soldier would then take it as its first answer.
        random.script.clear();
    }
}

TEST_F(GuidancePassTest, NinePersonsAndOneSoldierPersonGiveAStartChanceOf81)
{
    // Eight persons and the soldier person 800 make nine.
    for (int i = 1; i <= 6; ++i)
        Officer(i);
    CPersonData* graduate = NewPerson(800, kPersonOfficer, &home->GetGarrison());
    graduate->SetPersonNumber(900);
    CPersonData* captive = NewPerson(41, kPersonCaptive, &foe->GetGarrison());
    captive->SetHomeCorps(player);
    CPersonList persons;
    // The nine are the ruler, officers 1 to 6, the new person 800 and the captive 41. The captive
    // sits in the enemy's garrison but still counts for his home force.
    ASSERT_EQ(player->GetPersons(persons), 9);
    ASSERT_EQ(CountNewPersonsOfForce(player), 1);

    // The rolls on either side of the limit: 80 is below 81 and starts the guidance, 81 does not.
    for (int roll : {80, 81}) {
        SCOPED_TRACE(roll);
        ResetTrainees();
        random.fallback = [](int) { return 0; };
        CUserHeishiPersonData* soldier = Soldier(GetPersonByIndex(1));
        // Cleared after the creation, and the script set after it too, so that the first draw
        // recorded and the first scripted answer both belong to the start roll.
        random.draws.clear();
        random.script = {roll};
        random.fallback = [](int) { return 99; };
        guides = {{GetPersonByIndex(2), 1}};
        CGuidanceCheck check;
        check.TryStart(player);
        ASSERT_FALSE(random.draws.empty());
        EXPECT_EQ(random.draws.front().n, 100);
        EXPECT_EQ(soldier->GetStage() == CUserHeishiPersonData::kStageGuided, roll < 81);
    }
}

TEST_F(GuidancePassTest, TheStartIntroducesTheSoldierAndTheChosenGuideTakesHim)
{
    CPersonData* origin = Officer(1, 70, 70, 70, 70);
    CPersonData* guide = Officer(2, 60, 60, 60, 60);
    CUserHeishiPersonData* soldier = Soldier(origin);
    // An answer of 0 passes the start roll.
    random.fallback = [](int) { return 0; };
    // A scripted choice pairs the guide with the policy. Policy 2 is what leads to attitude 2 and
    // nine turns below.
    guides = {{guide, 2}};
    CGuidanceCheck check;
    check.TryStart(player);
    EXPECT_EQ(soldier->GetStage(), CUserHeishiPersonData::kStageGuided);
    EXPECT_EQ(soldier->GetGuide(), guide);
    EXPECT_EQ(soldier->GetPolicy(), 2);
    EXPECT_EQ(soldier->GetAttitude(), 2) << "in person: attitude 2";
    EXPECT_EQ(soldier->GetTurnsLeft(), 9);
    EXPECT_EQ(soldier->GetUnit(), guide->GetUnit());
    EXPECT_TRUE(check.IsTalkHeld());
    const std::vector<int> expected {12899, 12908, 12911, 12914, 12613, 12920, 12615, 12625, 12629};
    std::vector<int> messages = Shown();
    // The report box starts with its title.
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(shown[0].picture, 35);
    // The player is asked once, and the list he chooses from holds no captives.
    ASSERT_EQ(guideCandidates.size(), 1u);
    for (CPersonData* candidate : guideCandidates[0])
        EXPECT_NE(candidate->GetStatus(), kPersonCaptive);
}

// A pass first moves a soldier without a living guide to the ruler's unit and then asks for a new
// guide. If one is chosen he goes on to that guide's unit, otherwise he stays with the ruler.
TEST_F(GuidancePassTest, ASoldierWhoseGuideDiedFollowsTheRulerAndGetsANewGuideNextPass)
{
    CPersonData* guide = Officer(2, 60, 60, 60, 60);
    CPersonData* next = Officer(3);
    CUserHeishiPersonData* soldier = GuidedSoldier(guide, 0, 6);
    // The guide stands in a field unit away from the city, and the soldier is put there with him,
    // so that the move after the death can be seen.
    CUnitData* field = NewFieldUnit(7, player, home, 10, 10, 1000, 60, {guide});
    soldier->SetUnit(field);
    guide->Die(true, false, true);
    ASSERT_EQ(guide->GetStatus(), kPersonDead);

    random.fallback = [](int) { return 99; };
    guides = {{next, 1}};
    CGuidanceCheck check;
    check.RunTurn(player);
    EXPECT_EQ(soldier->GetUnit(), next->GetUnit()) << "with the new guide";
    EXPECT_EQ(soldier->GetGuide(), next);
    EXPECT_EQ(soldier->GetPolicy(), 1);
    // RunTurn does not take off a turn, and a new guide does not set the number back to that of a
    // fresh start.
    EXPECT_EQ(soldier->GetTurnsLeft(), 6) << "the guidance goes on";
    EXPECT_TRUE(WasShown(12901));
    ASSERT_EQ(guideCandidates.size(), 1u);
    for (CPersonData* candidate : guideCandidates[0])
        EXPECT_NE(candidate, guide);

    // Without a choice he stays with the ruler and is asked again next pass.
    guides.clear();
    next->Die(true, false, true);
    check.RunTurn(player);
    EXPECT_EQ(soldier->GetUnit(), &home->GetGarrison()) << "the ruler's unit";
    EXPECT_EQ(soldier->GetGuide(), nullptr);
    check.RunTurn(player);
    EXPECT_EQ(guideCandidates.size(), 3u) << "asked at every pass";
}

// An estranged soldier gets two rolls to be reconciled and then one to leave. The scripted answers
// sit on the limits, since a roll succeeds when it is below its limit.
TEST_F(GuidancePassTest, AnEstrangedSoldierCountsNothingDownAndMayLeave)
{
    CUserHeishiPersonData* soldier = GuidedSoldier(Officer(2), 0, 9);
    soldier->AddTalk(11);
    soldier->SetStateFlag(CUserHeishiPersonData::kStateEstranged, true);
    CGuidanceCheck check;
    check.CountDown(player);
    EXPECT_EQ(soldier->GetTurnsLeft(), 9);
    // 9 turns left: reconciled below 45, else 2 x 8 + 10 = 26 on the second
    // roll; leaving below 100 / 12 = 8.
    random.script = {45, 26, 7};
    check.RunTurn(player);
    EXPECT_TRUE(soldier->IsDormant()) << "he left";
    EXPECT_TRUE(WasShown(12895));

    soldier = GuidedSoldier(Officer(3), 0, 9);
    soldier->AddTalk(11);
    soldier->SetStateFlag(CUserHeishiPersonData::kStateEstranged, true);
    shown.clear();
    // 44 is just below 45, so the first roll already reconciles him. The answer 99 makes the
    // chance rolls after it fail.
    random.script = {44};
    random.fallback = [](int) { return 99; };
    check.RunTurn(player);
    EXPECT_FALSE(soldier->IsEstranged());
    const std::vector<int> reconciled {12841, 12842, 12844};
    const std::vector<int> messages = Shown();
    // The pass may say more after the reconciliation, so just the first three messages are
    // compared. This check also keeps the range below within the list.
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(std::vector<int>(messages.begin(), messages.begin() + 3), reconciled);
}

// The ceremony and the enlistment are separate steps. The stage kStageGraduated records that the
// ceremony is done, so later passes only try again to find him a place.
TEST_F(GuidancePassTest, AGraduateWaitsForAFreePlaceWithoutASecondCeremony)
{
    CPersonData* guide = Officer(2);
    CUserHeishiPersonData* soldier = GuidedSoldier(guide, 0, 0);
    // Fills each place for new persons, so that the graduate cannot be enlisted.
    for (int i = kFirstNewPerson; i < kPersonCount; ++i)
        NewPerson(i, kPersonOfficer, &home->GetGarrison());
    random.fallback = [](int) { return 99; };
    CGuidanceCheck check;
    check.RunTurn(player);
    EXPECT_EQ(soldier->GetStage(), CUserHeishiPersonData::kStageGraduated);
    EXPECT_TRUE(WasShown(12902));
    // Forgets the first ceremony, or WasShown would still find its message after the second pass.
    shown.clear();
    check.RunTurn(player);
    EXPECT_EQ(soldier->GetStage(), CUserHeishiPersonData::kStageGraduated) << "no free place";
    EXPECT_FALSE(WasShown(12902)) << "no second ceremony";

    // Frees one place, 820. As it is the only free one, the graduate must become that person.
    // Clearing the record comes after he has left his unit, and the index is then written again.
    GetPersonByIndex(820)->RemoveFromUnit();
    GetPersonByIndex(820)->Clear();
    GetPersonByIndex(820)->SetIndex(820);
    check.RunTurn(player);
    EXPECT_TRUE(soldier->IsDormant());
    ASSERT_EQ(personViews.size(), 1u);
    EXPECT_EQ(personViews[0], GetPersonByIndex(820));
    EXPECT_EQ(GetPersonByIndex(820)->GetForce(), player);
    for (int i = kFirstNewPerson; i < kPersonCount; ++i) {
        GetPersonByIndex(i)->RemoveFromUnit();
        GetPersonByIndex(i)->Clear();
        GetPersonByIndex(i)->SetIndex(i);
    }
}

// Enlisting needs the base of the ruler. Without one Enlist returns null and leaves the graduate's
// record as it is, so the same call works once the ruler has a base again.
TEST_F(GuidancePassTest, AGraduateWhoseRulerHasNoBaseWaitsOutsideEveryUnit)
{
    CUserHeishiPersonData* soldier = GuidedSoldier(Officer(2), 0, 0);
    random.fallback = [](int) { return 99; };
    CGuidanceCheck check;
    check.Graduate(soldier);
    ASSERT_EQ(soldier->GetStage(), CUserHeishiPersonData::kStageGraduated);
    // The ruler is first taken out of his unit's list, and then his own pointer to the unit is
    // emptied.
    ruler->RemoveFromUnit();
    ruler->SetUnit(nullptr);
    ASSERT_EQ(ruler->GetBase(), nullptr);
    EXPECT_EQ(check.Enlist(soldier), nullptr);
    EXPECT_TRUE(soldier->IsValid()) << "still a soldier record";
    // No person view may open for an enlistment that did not take place.
    EXPECT_TRUE(personViews.empty());
    ruler->EnlistInUnit(&home->GetGarrison(), true, player);
    CPersonData* officer = check.Enlist(soldier);
    ASSERT_NE(officer, nullptr);
    EXPECT_TRUE(home->HasPersonHere(officer));
    EXPECT_TRUE(PersonsStandInOneList());
    officer->RemoveFromUnit();
    officer->Clear();
    officer->SetIndex(officer->GetIndex());
}

} // namespace

namespace {
// The recorder is a free function that knows nothing of the test object, so it stores the persons
// here. The test empties the list before it uses it.
std::vector<CPersonData*> g_panelsOpened;
void RecordPersonPanel(CPersonData* person)
{
    g_panelsOpened.push_back(person);
}
} // namespace

// Replaces the fixture's dialogs by the built-in ones and catches the panel in a recorder. Of the
// three calls only the first may open a panel: the second is for a force that is not the player's,
// and the third has no person.
TEST_F(GuidancePassTest, TheBuiltInPersonViewOpensThePersonPanelForThePlayersForceOnly)
{
    // Passing null brings back the built-in dialogs. The call returns those of the fixture, which
    // are kept so that they can be put back at the end, as is the panel runner.
    ISceneDialogs* fixture = SetSceneDialogs(nullptr);
    PersonPanelRunner previous = SetPersonPanelRunner(&RecordPersonPanel);
    g_panelsOpened.clear();
    ASSERT_TRUE(player->IsPlayerForce());
    ASSERT_FALSE(enemy->IsPlayerForce());
    GetSceneDialogs().ShowPersonView(ruler, player);
    GetSceneDialogs().ShowPersonView(ruler, enemy);
    GetSceneDialogs().ShowPersonView(nullptr, player);
    EXPECT_EQ(g_panelsOpened, std::vector<CPersonData*> {ruler});
    SetPersonPanelRunner(previous);
    SetSceneDialogs(fixture);
}
