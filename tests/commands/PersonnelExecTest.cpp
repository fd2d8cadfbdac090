// The personnel executors: strategist, titles, rewards, items, execution
// and exile.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "commands/PersonnelExec.h"
#include "tests/commands/CommandWorld.h"
#include "world/records/GameProgress.h"
#include "world/records/ItemData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// Drives the personnel executors through a prepared world and checks the records and numbered
// display requests they leave behind. A test sets up persons, items or titles, builds an executor
// from the host, the acting ruler and the target, checks CanRun for 1 or 0, then calls Perform and
// reads the same records again. The display recorder is shared within a test, so it is cleared
// between two performances whose messages must be told apart. The delegation tests build on the
// same world with a second city, and follow cities, funds and provisions between the main force
// and a corps.
class PersonnelExecTest : public CommandWorldTest {
protected:
    CItemData* Item(int index, int worth, CPersonData* holder)
    {
        // The record is cleared first and its index set again, so nothing of an earlier use of the
        // slot shows through. The holder comes last, when state and worth are already in place.
        CItemData* item = GetItemByIndex(index);
        item->Clear();
        item->SetIndex(index);
        item->SetState(2);
        item->SetWorth(worth);
        item->GiveTo(holder, TRUE);
        return item;
    }
    CShakuiData* Title(int index, int grade)
    {
        CShakuiData* title = GetShakuiByIndex(index);
        title->Clear();
        title->SetIndex(index);
        // The grade is the one value that differs between titles made here, so a loyalty change in
        // the title tests can be traced to the grade alone.
        title->SetValues(12000, 0, 0, -1, grade, 0, 0);
        return title;
    }
    // The first n values of the first request with the message.
    std::vector<LONG> FirstNumbers(DWORD message, size_t n)
    {
        const DisplayRecord* record = display.Find(message);
        if (!record)
            return {};
        // The length is capped by what was recorded: asked for four numbers of a record holding
        // two, it returns two, and the comparison in the test fails without reading past the end.
        return std::vector<LONG>(record->numbers.begin(), record->numbers.begin() + static_cast<std::ptrdiff_t>(std::min(n, record->numbers.size())));
    }
    // A captive of force B held in city A.
    CPersonData* Captive(int index)
    {
        // Where he is held and where he belongs are separate: the garrison puts him in city A,
        // while the home corps names force B, which resents his execution or takes him back after
        // an exile.
        CPersonData* captive = NewPerson(index, kPersonCaptive, &cityA->GetGarrison());
        captive->SetHomeCorps(forceB);
        return captive;
    }
};

} // namespace

TEST_F(PersonnelExecTest, OnlyAMainForceGivesPersonnelCommands)
{
    EXPECT_EQ(CTsuihouExec(host, rulerA, ListOf({officers[0]})).CanRun(), 1);
    CForceData* corps = NewForce(5, officers[1], forceA);
    // City A leaves the main force before the corps takes it over. The order, the ruler and the
    // officer are the same as in the accepted call above, so the refusal comes from the change of
    // owner.
    forceA->RemoveCity(cityA);
    corps->AddCity(cityA);
    EXPECT_EQ(CTsuihouExec(host, rulerA, ListOf({officers[0]})).CanRun(), 0);
}

TEST_F(PersonnelExecTest, RewardGainIsAtMostTenAndNeverPassesLoyalty100)
{
    // The rows fit (20 - righteousness) / 2 in whole numbers, capped by 100 - loyalty and never
    // below zero: 10 gives 5, 19 gives 1 / 2 = 0, loyalty 95 leaves room for 5 of the 10, and
    // loyalty 120 gives 0 rather than -20.
    struct Case {
        int righteousness;
        int loyalty;
        int gain;
    } cases[] = {{0, 50, 10}, {10, 50, 5}, {19, 50, 0}, {0, 95, 5}, {0, 100, 0}, {0, 120, 0}};
    for (const Case& c : cases) {
        officers[0]->SetRighteousness(c.righteousness);
        officers[0]->SetLoyalty(c.loyalty);
        EXPECT_EQ(RewardGain(officers[0]), c.gain) << c.righteousness << " " << c.loyalty;
    }
}

TEST_F(PersonnelExecTest, RewardingOneShowsHisGainAndSeveralShowZeros)
{
    for (CPersonData* p : officers) {
        p->SetRighteousness(0);
        p->SetLoyalty(50);
    }
    CHoubiExec one(host, rulerA, ListOf({officers[0]}));
    ASSERT_EQ(one.CanRun(), 1);
    one.Perform();
    EXPECT_EQ(officers[0]->GetLoyalty(), 60);
    EXPECT_TRUE(officers[0]->TestFlags(CPersonData::kFlagRewarded));
    EXPECT_EQ(forceA->GetFunds(), 10000 - 100);
    ASSERT_NE(display.Find(5859), nullptr);
    // The first number counts the persons rewarded and the second is 0 for one person, 1 for
    // several. The new loyalty 60 and the gain 10 follow; in the call for two below both are zero,
    // as no single pair would be true of both officers.
    EXPECT_EQ(FirstNumbers(5859, 4), (std::vector<LONG> {1, 0, 60, 10}));
    EXPECT_EQ(CHoubiExec(host, rulerA, ListOf({officers[0]})).CanRun(), 0) << "rewarded this turn";

    display.Clear();
    CHoubiExec two(host, rulerA, ListOf({officers[1], officers[2]}));
    two.Perform();
    EXPECT_EQ(FirstNumbers(5859, 4), (std::vector<LONG> {2, 1, 0, 0}));
    forceA->SetFunds(100);
    EXPECT_EQ(CHoubiExec(host, rulerA, ListOf({officers[1], officers[2]})).CanRun(), 0) << "100 funds each";
}

TEST_F(PersonnelExecTest, AWiserOldStrategistLosesLoyaltyAndSaysSo)
{
    // With the rolls held at 2 the loyalty lost is known beforehand: 80 becomes 78.
    FixedRolls rolls(2);
    officers[0]->SetLoyalty(80);
    // The office is recorded twice, as the person's status and as the force's strategist. Both are
    // set here because the executor has to change both, and the checks after Perform read them
    // separately.
    officers[0]->SetStatusValue(kPersonStrategist);
    forceA->SetStrategist(officers[0]);
    SetIntelligence(officers[0], 90);
    SetIntelligence(officers[1], 75);
    CGunshiExec exec(host, rulerA, officers[1]);
    ASSERT_EQ(exec.CanRun(), 1);
    exec.Perform();
    EXPECT_EQ(forceA->GetStrategist(), officers[1]);
    EXPECT_EQ(officers[1]->GetStatus(), kPersonStrategist);
    EXPECT_EQ(officers[0]->GetStatus(), kPersonOfficer);
    EXPECT_EQ(officers[0]->GetLoyalty(), 78);
    EXPECT_TRUE(display.Has(5530));
    EXPECT_FALSE(display.Has(5523));

    // A wiser new one costs the old one nothing.
    display.Clear();
    SetIntelligence(officers[2], 95);
    officers[1]->SetLoyalty(80);
    CGunshiExec wiser(host, rulerA, officers[2]);
    wiser.Perform();
    EXPECT_EQ(officers[1]->GetLoyalty(), 80);
    EXPECT_TRUE(display.Has(5523));
    SetIntelligence(officers[0], 69);
    EXPECT_EQ(CGunshiExec(host, rulerA, officers[0]).CanRun(), 0) << "intelligence below 70";
}

TEST_F(PersonnelExecTest, TitlesChangeLoyaltyByHalfTheGradeDifferenceAndSkipAnEmptyWord)
{
    Title(3, 20);
    Title(4, 10);
    officers[0]->SetShakui(4, true);
    officers[0]->SetLoyalty(50);
    // The title to grant travels in the person's spare word: 0x100000 marks that there is one, and
    // the low 16 bits carry its index. The third officer's 0x10FFFF has the mark but 0xFFFF as
    // index, so he passes CanRun and is then left without a title.
    officers[0]->SetSpareWord(0x100000 + 3);
    officers[1]->SetShakui(3, true);
    officers[1]->SetLoyalty(50);
    officers[1]->SetSpareWord(0x100000 + 4);
    officers[2]->SetLoyalty(50);
    officers[2]->SetSpareWord(0x10FFFF);
    EXPECT_EQ(CShakuiExec(host, rulerA, ListOf({officers[0], rulerB})).CanRun(), 0) << "no title word";
    CShakuiExec exec(host, rulerA, ListOf({officers[0], officers[1], officers[2]}));
    ASSERT_EQ(exec.CanRun(), 1);
    exec.Perform();
    EXPECT_EQ(officers[0]->GetShakuiIndex(), 3);
    // Half the grade difference is added: from grade 10 to 20 gives +5, so 50 becomes 55, and the
    // second officer going from 20 to 10 gets -5 and ends at 45.
    EXPECT_EQ(officers[0]->GetLoyalty(), 55);
    EXPECT_EQ(officers[1]->GetLoyalty(), 45);
    EXPECT_TRUE(display.Has(5573)) << "someone lost by it";
    EXPECT_EQ(officers[2]->GetShakuiIndex(), -1);
    EXPECT_EQ(officers[2]->GetLoyalty(), 50);
    // The word is cleared for the skipped officer too, so no leftover word can be taken for a new
    // grant by a later order.
    for (CPersonData* p : officers)
        EXPECT_EQ(p->GetSpareWord(), 0u);
}

// Title 76, which the title planner gives a candidate whose title went to
// another, leaves him with no title and the loyalty of half its grade less.
TEST_F(PersonnelExecTest, TitleSeventySixLeavesTheHolderWithoutTitle)
{
    Title(4, 10);
    Title(76, 0);
    officers[0]->SetShakui(4, true);
    officers[0]->SetLoyalty(50);
    officers[0]->SetSpareWord(0x100000 + 76);
    CShakuiExec exec(host, rulerA, ListOf({officers[0]}));
    ASSERT_EQ(exec.CanRun(), 1);
    exec.Perform();
    EXPECT_EQ(officers[0]->GetShakuiIndex(), -1);
    EXPECT_EQ(officers[0]->GetShakuiData(), nullptr);
    // The loss is (0 - 10) / 2 = -5, taken from the grade of the title he held before.
    EXPECT_EQ(officers[0]->GetLoyalty(), 45);
}

TEST_F(PersonnelExecTest, ConfiscatingFromACaptiveCostsOneAndAHalfTheWorthWithoutReport)
{
    CPersonData* captive = Captive(20);
    captive->SetLoyaltyTo(40, forceA);
    CItemData* item = Item(7, 10, captive);
    CBosshuuExec exec(host, rulerA, item);
    ASSERT_EQ(exec.CanRun(), 1);
    exec.Perform();
    EXPECT_EQ(item->GetHolder(), rulerA);
    // One and a half times the worth of 10 is 15, so 40 falls to 25. It is the captive's loyalty
    // to the force that took the item, not to his home force, that is lowered.
    EXPECT_EQ(captive->GetLoyaltyTo(forceA), 25);
    EXPECT_TRUE(display.Has(5788));
    EXPECT_EQ(CBosshuuExec(host, rulerA, item).CanRun(), 0) << "the ruler's own item";
}

TEST_F(PersonnelExecTest, GivingThePrestigeItemRecomputesPrestige)
{
    CItemData* item = Item(79, 5, rulerA);
    // The value -1 is planted so that a recomputation shows as a change; the check does not depend
    // on what the new prestige is.
    forceA->SetPrestige(-1);
    CJuyoExec exec(host, rulerA, officers[0], item);
    ASSERT_EQ(exec.CanRun(), 1);
    exec.Perform();
    EXPECT_EQ(item->GetHolder(), officers[0]);
    EXPECT_NE(forceA->GetPrestige(), -1);
    EXPECT_TRUE(display.Has(5574));
}

TEST_F(PersonnelExecTest, AnExecutedCaptiveDiesAndHisForceResentsIt)
{
    FixedRolls rolls(0);
    CPersonData* captive = Captive(20);
    forceA->SetFriendshipWith(forceB, 50);
    // His children serving his force resent it, those of his family twice as much.
    CPersonData* child = NewPerson(21, kPersonOfficer, &cityB->GetGarrison());
    CPersonData* kin = NewPerson(22, kPersonOfficer, &cityB->GetGarrison());
    CPersonData* stranger = NewPerson(23, kPersonOfficer, &cityB->GetGarrison());
    // The three start alike and differ just in parent and family, so the losses can be compared:
    // the child falls from 50 to 45, the child of the same family from 50 to 40, and the one whose
    // parent is taken away again below stays at 50.
    for (CPersonData* p : {child, kin, stranger}) {
        p->SetParentIndex(captive->GetIndex());
        p->SetLoyaltyTo(50, forceA);
    }
    stranger->SetParentIndex(-1);
    captive->SetFamilyId(7);
    kin->SetFamilyId(7);
    CShodanExec exec(host, rulerA, captive);
    ASSERT_EQ(exec.CanRun(), 1);
    EXPECT_EQ(CShodanExec(host, rulerA, officers[0]).CanRun(), 0) << "not a captive";
    exec.Perform();
    EXPECT_EQ(captive->GetStatus(), kPersonDead);
    EXPECT_EQ(forceA->GetFriendship(forceB), 45);
    EXPECT_EQ(child->GetLoyaltyTo(forceA), 45);
    EXPECT_EQ(kin->GetLoyaltyTo(forceA), 40);
    EXPECT_EQ(stranger->GetLoyaltyTo(forceA), 50) << "not his child";
    EXPECT_TRUE(display.Has(5754));
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(PersonnelExecTest, ExileFreesOfficersAndReleasesCaptives)
{
    CPersonData* judge = NewPerson(40, kPersonFree, &cityB->GetGarrison());
    judge->SetPersonNumber(669);
    CPersonData* captive = Captive(20);
    CPersonData* orphan = Captive(21);
    // Without a home corps there is nobody to send him back to, so the same order that returns the
    // other captive to force B leaves this one free.
    orphan->SetHomeCorps(nullptr);
    EXPECT_EQ(CTsuihouExec(host, rulerA, ListOf({officers[0], rulerA})).CanRun(), 0) << "never a ruler";
    CTsuihouExec exec(host, rulerA, ListOf({officers[0], captive, orphan}));
    ASSERT_EQ(exec.CanRun(), 1);
    exec.Perform();
    EXPECT_EQ(officers[0]->GetStatus(), kPersonFree);
    EXPECT_EQ(officers[0]->GetLoyaltyTo(forceA), 45);
    EXPECT_EQ(captive->GetCorps(), forceB) << "home again";
    EXPECT_EQ(orphan->GetStatus(), kPersonFree) << "no home force: free";
    EXPECT_TRUE(display.Has(5755));
    EXPECT_TRUE(display.Has(5857));
    // The order takes three persons out of their places and puts them into others, so this guards
    // against one being left in an old list as well as the new.
    EXPECT_TRUE(PersonsStandInOneList());
}

// --- 委任 ------------------------------------------------------------------------

namespace {

class DelegationTest : public PersonnelExecTest {
protected:
    // The base world must exist first, since city C is given to its force A. The turn order is
    // emptied so that finding a corps in it later can only be the work of the executor under test.
    void SetUp() override
    {
        PersonnelExecTest::SetUp();
        cityC = NewCity(2, forceA, 8, 8);
        general = NewPerson(30, kPersonOfficer, &cityC->GetGarrison(), 90);
        GetGameProgress().ClearForceTurnOrder();
    }
    // Collects an order for the executor. The amounts are defaults that the change test overrides,
    // and the city list may be empty, as it is when a corps is ended.
    CIninData Decision(int mode, CForceData* corps, std::initializer_list<CCityData*> cities)
    {
        CIninData d;
        d.mode = mode;
        d.corps = corps;
        for (CCityData* c : cities)
            d.cities.Add(c);
        d.funds = 1000;
        d.provisions = 2000;
        return d;
    }
    CCityData* cityC = nullptr;
    CPersonData* general = nullptr;
};

} // namespace

TEST_F(DelegationTest, TheCommanderIsTheHighestRankedOfficerOutsideTheRulersBase)
{
    EXPECT_EQ(FindDelegationCommander(ListOfCities({cityC})), general);
    EXPECT_EQ(FindDelegationCommander(ListOfCities({cityA})), nullptr) << "the ruler's base is left out";
}

TEST_F(DelegationTest, CreatingACorpsHandsItTheCitiesAndTheAmounts)
{
    CIninExec exec(host, rulerA, Decision(CIninData::kCreate, nullptr, {cityC}));
    EXPECT_EQ(CIninExec(host, rulerA, Decision(CIninData::kCreate, nullptr, {cityA})).CanRun(), 0)
        << "the ruler's own city";
    // One forbidden city is enough to refuse the whole order, although city C alone is accepted.
    EXPECT_EQ(CIninExec(host, rulerA, Decision(CIninData::kCreate, nullptr, {cityA, cityC})).CanRun(), 0);
    ASSERT_EQ(exec.CanRun(), 1);
    exec.Perform();
    CForceData* corps = cityC->GetCorps();
    ASSERT_NE(corps, forceA);
    EXPECT_EQ(corps->GetMainForce(), forceA);
    EXPECT_EQ(corps->GetLeader(), general);
    // The amounts are moved, not created: the corps starts with 1000 funds, and the main force
    // goes from 10000 to 9000 funds and from 10000 to 8000 provisions.
    EXPECT_EQ(corps->GetFunds(), 1000);
    EXPECT_EQ(forceA->GetFunds(), 10000 - 1000);
    EXPECT_EQ(forceA->GetProvisions(), 10000 - 2000);
    EXPECT_TRUE(GetGameProgress().GetTurnOrder().Contains(corps));
    EXPECT_TRUE(display.Has(5551));

    // Ending it: out of this turn's order, its holdings back to the main force.
    CIninExec end(host, rulerA, Decision(CIninData::kEnd, corps, {}));
    ASSERT_EQ(end.CanRun(), 1);
    end.Perform();
    EXPECT_FALSE(GetGameProgress().GetTurnOrder().Contains(corps));
    EXPECT_EQ(cityC->GetCorps(), forceA);
    EXPECT_TRUE(PersonsStandInOneList());
    EXPECT_TRUE(ForceListsMatchCorps());
}

TEST_F(DelegationTest, ChangingACorpsMovesCitiesBothWaysAndSettlesTheAmounts)
{
    CCityData* cityD = NewCity(3, forceA, 12, 4);
    // City D needs an officer of its own, because city C, where the general stands, leaves the
    // corps in the same order.
    NewPerson(31, kPersonOfficer, &cityD->GetGarrison(), 40);
    CIninExec(host, rulerA, Decision(CIninData::kCreate, nullptr, {cityC})).Perform();
    CForceData* corps = cityC->GetCorps();
    ASSERT_NE(corps, forceA);
    display.Clear();

    // The list is the complete new holding of the corps, not an addition: city D comes in, and
    // city C goes back because it is not named.
    CIninData change = Decision(CIninData::kChange, corps, {cityD});
    // The amounts are targets for the corps. It holds 1000 funds and 2000 provisions, so 400 sends
    // 600 back and the main force ends at 9600, while 5000 draws 3000 more and leaves the main
    // force 5000.
    change.funds = 400;
    change.provisions = 5000;
    change.policy = 2;
    CIninExec exec(host, rulerA, change);
    ASSERT_EQ(exec.CanRun(), 1);
    exec.Perform();
    EXPECT_EQ(cityD->GetCorps(), corps);
    EXPECT_EQ(cityC->GetCorps(), forceA) << "the city left out goes back";
    EXPECT_EQ(corps->GetFunds(), 400);
    EXPECT_EQ(forceA->GetFunds(), 10000 - 1000 + 600) << "the excess goes back";
    EXPECT_EQ(corps->GetProvisions(), 5000);
    EXPECT_EQ(forceA->GetProvisions(), 10000 - 2000 - 3000) << "the shortfall is paid";
    EXPECT_TRUE(display.Has(5550));
    EXPECT_TRUE(ForceListsMatchCorps());
    EXPECT_EQ(CIninExec(host, rulerA, Decision(CIninData::kChange, forceA, {cityD})).CanRun(), 0)
        << "the main force is no corps";
}
