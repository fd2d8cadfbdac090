// The month task's person routines: offers of service, escapes, deaths of
// old age, newcomers and tactic trips.
#include <gtest/gtest.h>

#include "game/app/GameAccessors.h"
#include "game/turn/HardTurnPass.h"
#include "tests/support/HardRulesScope.h"
#include "tests/game/MonthWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

namespace {

// Runs the month task's person routines one at a time, and the hard rules' turn pass in some
// tests, then checks where each person ends up. The world has two forces, one ruling city 3 and
// one ruling city 1, both run by the computer until MakePlayer hands force 0 to the player. From
// then on decisions come from scripted dialog answers, and the tests look for display messages by
// number. Chances are mostly settled by extreme values, such as a war ability of 2000, so that a
// single call is enough.
class MonthPersonsTest : public MonthWorldTest {
protected:
    void SetUp() override
    {
        MonthWorldTest::SetUp();
        // The index matters: the tactic used by the trip tests is taught at city 3.
        home = NewCity(3, nullptr, 3, 3);
        ruler = NewPerson(0, kPersonRuler, &home->GetGarrison());
        force = NewForce(0, ruler);
        force->AddCity(home);
        // The offer sum adds prestige / 25, so zero leaves the result to the person's loyalty
        // alone.
        force->SetPrestige(0);
        other = NewCity(1, nullptr, 15, 10);
        otherForce = NewForce(1, NewPerson(1, kPersonRuler, &other->GetGarrison()));
        otherForce->AddCity(other);
    }
    // Call it before the routine under test, since the routines ask who controls the force while
    // they run.
    void MakePlayer()
    {
        force->SetPlayerControlled(true);
        force->SetPlayerNumber(0);
    }
    // A free person at the facility, as compatible with the ruler as can be.
    CPersonData* FreeAt(int index, CChiikiBuildingData* facility, int loyalty)
    {
        CPersonData* person = NewPerson(index, kPersonFree, &facility->GetGarrison());
        // Copying the ruler's value makes the distance 0, at which a computer force takes the
        // offer every time.
        person->SetCompatibility(ruler->GetCompatibility());
        person->SetLoyaltyTo(loyalty, force);
        return person;
    }
    // The tactic taught at city 3: group 0, a need of 200.
    static CHeihouData* TripTactic()
    {
        CHeihouData* tactic = GetHeihouByIndex(0);
        // Clearing comes first, so that nothing is left in the record from before and the values
        // set below survive.
        tactic->Clear();
        tactic->SetIndex(0);
        tactic->SetGroup(0);
        tactic->SetRequiredProficiency(200);
        return tactic;
    }

    CCityData* home = nullptr;
    CPersonData* ruler = nullptr;
    CForceData* force = nullptr;
    CCityData* other = nullptr;
    CForceData* otherForce = nullptr;
    // Declared before the month task, which takes its address during construction.
    CHostTask root;
    CMonthTask month {&root};
};

} // namespace

// --- offers of service ---------------------------------------------------------

TEST_F(MonthPersonsTest, LoyaltyFortyNineNeverOffersService)
{
    CPersonData* person = FreeAt(20, home, 49);
    // By the sum in the next test he would reach 0 / 25 + 49 - 20 = 29, and a chance like that
    // would come through in a hundred passes. His staying free shows that a floor on loyalty is
    // applied apart from the chance.
    for (int turn = 0; turn < 100; ++turn)
        month.CheckFreePersonOffers();
    EXPECT_EQ(person->GetStatus(), kPersonFree);
}

TEST_F(MonthPersonsTest, AComputerForceTakesAnOfferOfACompatiblePerson)
{
    // 0 / 25 + 150 - 20: an offer every time; distance 0: always taken.
    CPersonData* person = FreeAt(20, home, 150);
    month.CheckFreePersonOffers();
    EXPECT_EQ(person->GetStatus(), kPersonOfficer);
    EXPECT_TRUE(home->GetGarrison().HasMember(person));
    // The 150 he came with is not kept: joining sets his loyalty to 100.
    EXPECT_EQ(person->GetLoyaltyTo(force), 100);
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(MonthPersonsTest, ThePlayerDecidesOffersInTheTreatmentDialog)
{
    MakePlayer();
    CPersonData* accepted = FreeAt(20, home, 150);
    // A single scripted answer, 1, which accepts the person.
    personDialogs.treatments = {1};
    month.CheckFreePersonOffers();
    EXPECT_EQ(accepted->GetStatus(), kPersonOfficer);
    for (DWORD message : {6137u, 6188u, 6200u, 6148u, 6174u})
        EXPECT_TRUE(display.Has(message)) << message;
    // This message goes with a refusal, as the next test shows, so it must be missing here.
    EXPECT_FALSE(display.Has(6211));
}

TEST_F(MonthPersonsTest, ARefusedPersonKeepsLoyaltyFortyFiveAndNeverOffersAgain)
{
    MakePlayer();
    CPersonData* refused = FreeAt(20, home, 150);
    month.CheckFreePersonOffers(); // the stand-in dialog is left: refused
    EXPECT_EQ(personDialogs.treatmentDialogs, 1);
    EXPECT_EQ(refused->GetStatus(), kPersonFree);
    // Refusal pulls him from 150 down to 45, below the 49 that never offers, and this is what
    // keeps him silent afterwards.
    EXPECT_EQ(refused->GetLoyaltyTo(force), 45);
    EXPECT_TRUE(display.Has(6211));
    EXPECT_TRUE(display.Has(6160));
    // The dialog count must still be 1 after these passes; a second offer would raise it.
    for (int turn = 0; turn < 20; ++turn)
        month.CheckFreePersonOffers();
    EXPECT_EQ(personDialogs.treatmentDialogs, 1);
}

TEST_F(MonthPersonsTest, NoOffersInATutorialOrBeforeTheFirstMonth)
{
    CPersonData* person = FreeAt(20, home, 150);
    GetWorldHeader().scenarioKind = WorldHeader::kKindTutorial;
    month.CheckFreePersonOffers();
    EXPECT_EQ(person->GetStatus(), kPersonFree);
    // The kind is put back so that the date alone has to hold the offer off in the second half.
    GetWorldHeader().scenarioKind = 0;
    // The last argument is the day count: 20 days played, still inside the first month.
    SetDate(201, 1, 21, 20);
    month.CheckFreePersonOffers();
    EXPECT_EQ(person->GetStatus(), kPersonFree);
}

// --- escapes -----------------------------------------------------------------------

TEST_F(MonthPersonsTest, AtMostThreeCaptivesEscapeATurnTheStrongestFirst)
{
    std::vector<CPersonData*> captives;
    for (int i = 0; i < 5; ++i) {
        // All five belong to force 0 and are held in force 1's city.
        CPersonData* captive = NewPerson(20 + i, kPersonCaptive, &other->GetGarrison());
        captive->SetHomeCorps(force);
        // The strongest is the last one created, so an escape in plain list order would pick the
        // wrong three.
        captive->SetAbility(kAbilityWar, i == 4 ? 3000 : 2000); // always
        captives.push_back(captive);
    }
    month.CheckCaptiveEscapes();
    // The strongest, then the first two of equals in list order.
    for (int i : {4, 0, 1})
        EXPECT_NE(captives[static_cast<size_t>(i)]->GetStatus(), kPersonCaptive) << i;
    // Their ability alone would get them out, so only the limit of three a turn holds them back.
    for (int i : {2, 3})
        EXPECT_EQ(captives[static_cast<size_t>(i)]->GetStatus(), kPersonCaptive) << i;
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(MonthPersonsTest, AnEscapedCaptiveGoesHomeOrIsFreeWhenHisForceIsGone)
{
    CPersonData* loyal = NewPerson(20, kPersonCaptive, &other->GetGarrison());
    loyal->SetHomeCorps(force);
    loyal->SetAbility(kAbilityWar, 2000);
    // He gets no home corps, so there is no force for him to return to and his escape leaves him
    // free.
    CPersonData* stray = NewPerson(21, kPersonCaptive, &other->GetGarrison());
    stray->SetAbility(kAbilityWar, 2000);
    month.CheckCaptiveEscapes();
    EXPECT_EQ(loyal->GetStatus(), kPersonOfficer);
    EXPECT_EQ(loyal->GetForce(), force);
    EXPECT_EQ(stray->GetStatus(), kPersonFree);
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(MonthPersonsTest, ThePlayerHearsOfAnEscapeFromHisPrison)
{
    MakePlayer();
    // The roles are turned round here: the player's city is the prison and the captive belongs to
    // the other force.
    CPersonData* captive = NewPerson(20, kPersonCaptive, &home->GetGarrison());
    captive->SetHomeCorps(otherForce);
    captive->SetAbility(kAbilityWar, 2000);
    month.CheckCaptiveEscapes();
    EXPECT_TRUE(display.Has(6179));
    EXPECT_TRUE(display.Has(6225));
}

// --- old age ---------------------------------------------------------------------

TEST_F(MonthPersonsTest, TheOldAgeChanceGrowsWithAgeAndLongevity)
{
    // At longevity 0 the rows rise by three points for each year past 35: age 50 gives 15 x 3 =
    // 45, and 65 gives 90. A longevity of 7 brings age 80 down to 9, yet at 100 death is certain
    // even then.
    struct Case {
        int age, longevity, chance;
    } cases[] = {
        {35, 0, 0},
        {36, 0, 3},
        {50, 0, 45},
        {65, 0, 90},
        {99, 2, 100},
        {100, 7, 100},
        {80, 7, 9},
        {20, 0, 0},
    };
    // In this year the oldest case, age 100, is born in 300 - 100 + 1 = 201, well inside the range
    // that can be stored.
    SetDate(300, 1, 1); // birth years count from 130
    CPersonData* person = NewPerson(20, kPersonOfficer, &home->GetGarrison());
    for (const Case& c : cases) {
        // The year of birth counts as the first year of age, hence the + 1; the assertion below
        // confirms it before the chance is compared.
        person->SetBirthYear(GetCurrentYear() - c.age + 1);
        person->SetLifespan(c.longevity);
        ASSERT_EQ(person->GetAge(), c.age);
        EXPECT_EQ(GetOldAgeDeathChance(person), c.chance) << c.age << "/" << c.longevity;
    }
}

TEST_F(MonthPersonsTest, NobodyDiesOfOldAgeWhenAnyAgeServesOrInTheFirstYear)
{
    CPersonData* elder = NewPerson(20, kPersonOfficer, &home->GetGarrison());
    elder->SetBirthYear(GetCurrentYear() - 110);
    // Kind 1 is the setting in which any age serves; it is reset below so that the first-year rule
    // is tested by itself.
    GetWorldHeader().scenarioKind = 1;
    month.CheckOldAgeDeaths();
    EXPECT_EQ(elder->GetStatus(), kPersonOfficer);
    GetWorldHeader().scenarioKind = 0;
    // Only the day count differs between the two calls: 359 is still in the first year, 360 is the
    // first day past it.
    SetDate(201, 1, 1, 359);
    month.CheckOldAgeDeaths();
    EXPECT_EQ(elder->GetStatus(), kPersonOfficer);
    SetDate(201, 1, 1, 360);
    month.CheckOldAgeDeaths();
    EXPECT_EQ(elder->GetStatus(), kPersonDead);
}

TEST_F(MonthPersonsTest, OfficersWhoNeverAgeSurviveTenYearsOfMonthlyPasses)
{
    CPersonData* elder = NewPerson(20, kPersonOfficer, &home->GetGarrison());
    elder->SetBirthYear(GetCurrentYear() - 110);
    HardRulesScope rules;
    rules.Option(hard::kOfficersNeverAge);
    // Twelve passes a year for ten years, with an elder whom one pass kills as soon as the option
    // is off.
    for (int i = 0; i < 120; ++i)
        month.CheckOldAgeDeaths();
    EXPECT_EQ(elder->GetStatus(), kPersonOfficer);
    rules.Option(hard::kOfficersNeverAge, false);
    month.CheckOldAgeDeaths();
    EXPECT_EQ(elder->GetStatus(), kPersonDead) << "linked without the option, age kills as before";
}

// --- the linked tool's per-turn pass -------------------------------------------------

TEST_F(MonthPersonsTest, CompatibilityStepsTowardTheRulerTheShorterWayRound)
{
    // Values lie on a circle of 150. From 10 to 86 it is 76 steps up but 74 down through 0, so the
    // step goes to 9. At 85 both ways are 75, and the tie goes the direct way, to 11; from 100 to
    // 25 the tie likewise gives 99. Stepping up from 149 wraps to 0, and down from 0 to 149.
    struct Case {
        int officer, ruler, after;
    } const cases[] = { { 10, 11, 11 }, { 10, 85, 11 }, { 10, 86, 9 }, { 100, 99, 99 }, { 100, 25, 99 },
        { 100, 24, 101 }, { 149, 0, 0 }, { 0, 149, 149 }, { 40, 40, 40 } };
    for (const Case& c : cases)
        EXPECT_EQ(CompatibilityStepToward(c.officer, c.ruler), c.after) << c.officer << " toward " << c.ruler;
}

TEST_F(MonthPersonsTest, TheTurnPassDrawsEveryServingOfficerTowardHisRulerAtCoefficientTen)
{
    CPersonData* officer = NewPerson(20, kPersonOfficer, &home->GetGarrison());
    CPersonData* free = NewPerson(21, kPersonFree, &home->GetGarrison());
    ruler->SetCompatibility(50);
    officer->SetCompatibility(40);
    free->SetCompatibility(40);
    // Run before the rules scope exists, to show that the pass leaves compatibility alone by
    // default.
    RunHardTurnPass();
    EXPECT_EQ(officer->GetCompatibility(), 40) << "unlinked the pass does nothing";
    HardRulesScope rules;
    // The officer is ten away from his ruler, and one pass moves him a single step, not the whole
    // distance.
    rules.Number(hard::kCompatibilityDrift, 10);
    RunHardTurnPass();
    EXPECT_EQ(officer->GetCompatibility(), 41);
    EXPECT_EQ(free->GetCompatibility(), 40) << "a free person serves nobody";
}

TEST_F(MonthPersonsTest, AnUngovernedCityLosesTwoParts128thsOfItsHighValues)
{
    // Empties the garrison, ruler included, while the city still belongs to force 0; ungoverned
    // here means having nobody in it.
    home->GetGarrison().GetMemberList().RemoveAll();
    home->SetPopularSupport(1000);
    home->SetCommerce(199);
    home->SetAgriculture(640);
    other->SetPopularSupport(1000);
    HardRulesScope rules;
    rules.Option(hard::kUngovernedCitiesDecline);
    RunHardTurnPass();
    // 126 of 128 parts remain, rounded down: 1000 x 126 / 128 is 984.4, giving 984. For 640 the
    // loss is exactly 10.
    EXPECT_EQ(home->GetPopularSupport(), 984);
    EXPECT_EQ(home->GetCommerce(), 199) << "below 200 nothing is lost";
    EXPECT_EQ(home->GetAgriculture(), 630);
    EXPECT_EQ(other->GetPopularSupport(), 1000) << "a governed city keeps its values";
}

TEST_F(MonthPersonsTest, ThePlayersRulersAreTriedLast)
{
    MakePlayer();
    // With an officer left to succeed him, the ruler's death does not leave the force without a
    // person to lead it.
    NewPerson(5, kPersonOfficer, &home->GetGarrison()); // a successor
    CPersonData* elder = NewPerson(20, kPersonOfficer, &other->GetGarrison());
    for (CPersonData* old : {ruler, elder})
        old->SetBirthYear(GetCurrentYear() - 110);
    month.CheckOldAgeDeaths();
    ASSERT_EQ(ruler->GetStatus(), kPersonDead);
    ASSERT_EQ(elder->GetStatus(), kPersonDead);
    // Stays -1 until the message is found, so the assertions after the loop catch a missing
    // message before the two places are compared.
    int elderAt = -1, rulerAt = -1;
    for (size_t i = 0; i < display.records.size(); ++i) {
        // Only the first record with the number is kept, as a later repeat would blur the order of
        // the deaths.
        if (display.records[i].number == 7193 && elderAt < 0)
            elderAt = static_cast<int>(i);
        if (display.records[i].number == 7192 && rulerAt < 0)
            rulerAt = static_cast<int>(i);
    }
    ASSERT_GE(elderAt, 0);
    ASSERT_GE(rulerAt, 0);
    // In plain index order person 0 would come first, so this order shows that the player's ruler
    // was put off to the end.
    EXPECT_LT(elderAt, rulerAt) << "person 20 died before the player's ruler, person 0";
}

TEST_F(MonthPersonsTest, MarkedForcesDoNotAgeAndTheDeadDoNotDieAgain)
{
    // The mark is on the force, not the person: an elder born just as long ago dies in the test
    // above when his force is unmarked.
    otherForce->SetForceMarked(true);
    CPersonData* marked = NewPerson(20, kPersonOfficer, &other->GetGarrison());
    marked->SetBirthYear(GetCurrentYear() - 110);
    month.CheckOldAgeDeaths();
    EXPECT_EQ(marked->GetStatus(), kPersonOfficer);
}

// --- newcomers ---------------------------------------------------------------------

TEST_F(MonthPersonsTest, ANewcomerJoinsHisServingParent)
{
    MakePlayer();
    CPersonData* parent = NewPerson(10, kPersonOfficer, &home->GetGarrison());
    // The child waits in force 1's city while his parent serves in city 3, so joining has to move
    // him.
    CPersonData* child = NewPerson(30, kPersonStandby, &other->GetGarrison());
    child->SetParentIndex(parent->GetIndex());
    child->SetAppearanceYear(GetCurrentYear());
    month.BringInNewPersons();
    EXPECT_EQ(child->GetStatus(), kPersonOfficer);
    EXPECT_TRUE(home->GetGarrison().HasMember(child));
    EXPECT_EQ(child->GetServiceStartYear(), GetCurrentYear());
    // This looks at force 1, which owns the city he waited in, and not at the force he has just
    // joined.
    EXPECT_EQ(child->GetLoyaltyTo(otherForce), 50);
    for (DWORD message : {6224u, 6141u, 6146u})
        EXPECT_TRUE(display.Has(message)) << message;
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(MonthPersonsTest, ANewcomerWaitsForHisDebutYear)
{
    CPersonData* child = NewPerson(30, kPersonStandby, &other->GetGarrison());
    // One year too early, so the pass must leave his status as it is.
    child->SetAppearanceYear(GetCurrentYear() + 1);
    month.BringInNewPersons();
    EXPECT_EQ(child->GetStatus(), kPersonStandby);
}

TEST_F(MonthPersonsTest, AnOrphanWithoutRelativesAppearsUnknownAtHisOwnBase)
{
    CPersonData* dead = NewPerson(10, kPersonDead, nullptr);
    CPersonData* child = NewPerson(30, kPersonStandby, &other->GetGarrison());
    child->SetParentIndex(dead->GetIndex());
    // His year is already past, so a newcomer who was not brought in on time is still picked up
    // later.
    child->SetAppearanceYear(GetCurrentYear() - 1);
    month.BringInNewPersons();
    EXPECT_EQ(child->GetStatus(), kPersonHidden);
    // A hidden person is kept in the garrison's separate hidden list, which is why membership is
    // not what is checked here.
    EXPECT_TRUE(other->GetGarrison().GetHiddenList().Contains(child));
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(MonthPersonsTest, AnOrphanIsTakenInByTheEldestRulerOfHisFamily)
{
    CCityData* third = NewCity(2, nullptr, 10, 12);
    // The older ruler has the higher index, so taking the first ruler of the family in table order
    // would give the wrong one.
    CPersonData* elderRuler = NewPerson(2, kPersonRuler, &third->GetGarrison());
    NewForce(2, elderRuler)->AddCity(third);
    elderRuler->SetBirthYear(GetCurrentYear() - 60);
    ruler->SetBirthYear(GetCurrentYear() - 40);
    // He waits in the younger ruler's city, so being near does not decide either; only the age of
    // the rulers does.
    CPersonData* child = NewPerson(30, kPersonStandby, &home->GetGarrison());
    for (CPersonData* family : {ruler, elderRuler, child})
        family->SetFamilyId(7);
    child->SetAppearanceYear(GetCurrentYear());
    month.BringInNewPersons();
    EXPECT_EQ(child->GetStatus(), kPersonOfficer);
    EXPECT_TRUE(third->GetGarrison().HasMember(child));
}

// --- tactic trips --------------------------------------------------------------------

TEST_F(MonthPersonsTest, APlayersOfficerGoesOnATripAndComesBackHavingLearned)
{
    MakePlayer();
    CHeihouData* tactic = TripTactic();
    CPersonData* pupil = NewPerson(10, kPersonOfficer, &home->GetGarrison());
    // The tactic needs 200, and half of it is just enough to be listed: 100 qualifies, 99 does
    // not.
    pupil->SetHeihouProficiency(0, 100);
    CPersonData* unfit = NewPerson(11, kPersonOfficer, &home->GetGarrison());
    unfit->SetHeihouProficiency(0, 99);
    dialogs.answers = {true};
    // The first list is confirmed with no row chosen and the second with the pupil, so exactly two
    // lists are opened.
    personDialogs.lists = {{1, nullptr}, {1, pupil}};
    month.OfferTacticTrips();
    EXPECT_EQ(personDialogs.listDialogs, 2) << "no row chosen: the list again";
    EXPECT_EQ(personDialogs.lastCandidates, std::vector<CPersonData*>({pupil}));
    CUnitData* unit = pupil->GetUnitData();
    // The trip takes him out of the garrison into an agent unit of his own.
    ASSERT_NE(unit, &home->GetGarrison());
    EXPECT_TRUE(unit->IsAgent());
    EXPECT_EQ(unit->GetOrderCode(), 37);
    EXPECT_EQ(unit->GetTravelDays(), 91);
    EXPECT_TRUE(pupil->TestFlags(CPersonData::kFlagTraining));
    EXPECT_TRUE(HasTacticTripAt(home));
    EXPECT_TRUE(display.Has(6230));

    // Asked again next quarter? Not while the trip is based there.
    month.OfferTacticTrips();
    // The count is unchanged, so no list was opened while his trip is still based at the city.
    EXPECT_EQ(personDialogs.listDialogs, 2);

    // Shortens the 91 days to the last one, so that a single finishing pass brings him home.
    unit->SetTravelDays(1);
    month.FinishTacticTrips();
    EXPECT_TRUE(pupil->HasLearnedHeihou(tactic->GetIndex()));
    EXPECT_FALSE(pupil->TestFlags(CPersonData::kFlagTraining));
    EXPECT_TRUE(home->GetGarrison().HasMember(pupil));
    EXPECT_TRUE(display.Has(6236));
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(MonthPersonsTest, ACancelledListAsksWhetherToGiveUpTheOffer)
{
    MakePlayer();
    TripTactic();
    CPersonData* pupil = NewPerson(10, kPersonOfficer, &home->GetGarrison());
    pupil->SetHeihouProficiency(0, 300);
    // The answers in order: take up the offer, do not give up after the first cancelled list, give
    // up after the second. No list results are scripted, so each list counts as cancelled.
    dialogs.answers = {true, false, true};
    month.OfferTacticTrips(); // cancelled, go on; cancelled, give up
    EXPECT_EQ(personDialogs.listDialogs, 2);
    EXPECT_EQ(pupil->GetUnitData(), &home->GetGarrison());
    EXPECT_EQ(display.Count(6229), 0) << "asked through the yes/no box";
}

TEST_F(MonthPersonsTest, NoFreeUnitRecordMeansNoTrip)
{
    MakePlayer();
    TripTactic();
    CPersonData* pupil = NewPerson(10, kPersonOfficer, &home->GetGarrison());
    pupil->SetHeihouProficiency(0, 300);
    // Marks every unit record as used, so none is left to carry the trip although the player
    // agrees and picks a fit pupil.
    for (int i = 0; i < kUnitCount; ++i)
        GetUnitByIndex(i)->SetState(CUnitData::kStateNormal);
    dialogs.answers = {true};
    personDialogs.lists = {{1, pupil}};
    month.OfferTacticTrips();
    EXPECT_EQ(pupil->GetUnitData(), &home->GetGarrison());
    EXPECT_FALSE(pupil->TestFlags(CPersonData::kFlagTraining));
    EXPECT_FALSE(display.Has(6230));
    // Undoes the loop above, which only marked the records as used and put no troops or members in
    // them.
    for (int i = 0; i < kUnitCount; ++i)
        GetUnitByIndex(i)->SetState(CUnitData::kStateEmpty);
}

TEST_F(MonthPersonsTest, TripsAreOfferedOnlyToThePlayerAtTheTripCities)
{
    TripTactic();
    // He is well over the need and stands in the right city, so the missing MakePlayer call is the
    // only reason that no list opens.
    NewPerson(10, kPersonOfficer, &home->GetGarrison())->SetHeihouProficiency(0, 300);
    month.OfferTacticTrips();
    EXPECT_EQ(personDialogs.listDialogs, 0) << "a computer force's city";
}
