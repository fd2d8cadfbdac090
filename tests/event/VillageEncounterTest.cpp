// The village encounters: the locals' requests, the bandits and the tiger.
// Each answer's scene and what the after-step stores: prestige, funds,
// provisions, the base's troops and the searcher's injury.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/event/EncounterWorld.h"

namespace {

// One row is one encounter with one answer. The numeric results are changes against the state that
// Restore sets up, so 0 means that the value must stay as it was.
struct VillageCase {
    const char* name;
    int kind;
    int month; // seasons: 1 spring (0), 4 summer (1)
    std::vector<int> rolls; // the condition's roll first; every later draw 0
    // The index of the chosen answer, counted from 0 in the order in which the answers are
    // offered.
    int answer;
    int prestige; // the change of base prestige
    int funds;
    int provisions;
    int troops; // the change of the base's (city A's) troops
    // An injury is recognised by a health value of 7; Restore sets 0.
    bool injured;
    // Messages that must appear. Their order is not checked, and other messages may appear as
    // well.
    std::vector<DWORD> shown;
};

// The searcher's abilities are all 50, his base is city A (5000 troops);
// the force holds base prestige 60, funds and provisions 10000.
const VillageCase kVillageCases[] = {
    {"relief in money", 44, 1, {0}, 0, +2, -280, 0, 0, false, {7922, 7923, 7847, 7857}},
    {"relief in provisions", 44, 1, {0}, 1, +2, 0, -420, 0, false, {7847, 7857}},
    {"relief refused", 44, 1, {0}, 2, -2, 0, 0, 0, false, {7924, 7858}},
    {"volunteers taken", 45, 1, {0}, 0, 0, 0, 0, +1000, false, {7846, 7925, 7927, 7926}},
    {"volunteers sent away", 45, 1, {0}, 1, 0, 0, 0, 0, false, {7928, 7929}},
    {"dispute settled by force", 46, 4, {0, 0, 49}, 0, +2, 0, 0, 0, false, {7930, 7931, 7857}},
    {"dispute lost by wits", 46, 4, {0, 0, 50}, 1, -2, 0, 0, 0, false, {7932, 7848, 7858}},
    {"dispute refused", 46, 4, {0, 0}, 2, -2, 0, 0, 0, false, {7933, 7858}},
    {"bribe taken", 47, 1, {0, 0}, 0, -2, +50, 0, 0, false, {7934, 7935, 7936, 7858}},
    {"bribe raised", 47, 1, {0, 0}, 1, -2, +150, 0, 0, false, {7937, 7858}},
    {"bribe refused", 47, 1, {0, 0}, 2, +2, 0, 0, 0, false, {7938, 7857}},
    {"request granted", 48, 1, {0}, 0, +2, 0, 0, 0, false, {7939, 7940, 7941, 7857}},
    {"request sold", 48, 1, {0}, 1, -2, +110, 0, 0, false, {7942, 7858}},
    {"request refused", 48, 1, {0}, 2, -2, 0, 0, 0, false, {7943, 7858}},
    {"petition granted", 49, 1, {0}, 0, +2, 0, 0, 0, false, {7944, 7945, 7946, 7857}},
    {"petition refused", 49, 1, {0}, 1, 0, 0, 0, 0, false, {7947, 7948}},
    {"petitioner executed", 49, 1, {0}, 2, -4, 0, 0, 0, false, {7949, 7950, 7858}},
    {"village saved", 50, 4, {0, 49}, 0, +2, +200, 0, 0, false, {7951, 7952, 7850, 7847, 7857}},
    {"village lost", 50, 4, {0, 50}, 1, -2, 0, 0, 0, true, {7953, 7848, 7858}},
    {"village left alone", 50, 4, {0}, 2, -2, 0, 0, 0, false, {7849, 7858}},
    {"bandits beaten", 51, 1, {0, 49}, 0, +2, 0, 0, 0, false, {7851, 7852, 7853, 7847, 7857}},
    {"bandits win", 51, 1, {0, 50}, 0, -2, 0, 0, 0, true, {7854, 7848, 7858}},
    {"bandits paid", 51, 1, {0}, 1, +1, -420, 0, 0, false, {7954, 7847, 7857}},
    {"bandits let be", 51, 1, {0}, 2, -2, 0, 0, 0, false, {7849, 7858}},
    {"bandits subjugated", 52, 1, {0, 49}, 0, 0, +150, 0, 0, false, {7955, 7853, 7850, 7956}},
    {"subjugation fails", 52, 1, {0, 50}, 0, -2, 0, 0, 0, true, {7854, 7848, 7858}},
    {"bandits ignored", 52, 1, {0}, 1, -2, 0, 0, 0, false, {7849, 7858}},
    {"tiger slain", 55, 1, {0, 49}, 0, +1, 0, 0, 0, false, {7968, 7969, 7970, 7847, 7857, 7233}},
    {"tiger wins", 55, 1, {0, 50}, 0, -2, 0, 0, 0, true, {7971, 7858}},
    {"tiger left", 55, 1, {0}, 1, -2, 0, 0, 0, false, {7849, 7858}},
};

// Adds a way back to the starting state, so that many encounters can run in one test without the
// effects of one reaching the next.
class VillageEncounterTest : public EncounterWorldTest {
protected:
    // The searcher, his force and his base as the fixture made them.
    void Restore()
    {
        // These figures are tied to the tests: the table test subtracts the literals 60 and 10000,
        // so a change here has to be made there too.
        forceA->SetBasePrestige(60);
        forceA->SetFunds(10000);
        forceA->SetProvisions(10000);
        cityA->SetTroops(5000, cityA->GetMaxTroops());
        searcher->SetHealth(0, true);
        // War is put back to the 50 on which the table's rolls of 49 and 50 rest: 49 just succeeds
        // and 50 just fails.
        SetAbility(searcher, kAbilityWar, 50);
        display.Clear();
        // The offered answers pile up from one encounter to the next, so they are emptied too. The
        // choices need no reset, since each case assigns its own.
        dialogs.selections.clear();
    }
};

} // namespace

TEST_F(VillageEncounterTest, EachAnswerShowsItsSceneAndStoresItsEffects)
{
    for (const VillageCase& c : kVillageCases) {
        SCOPED_TRACE(c.name);
        Restore();
        // The month sets the season, which the conditions may ask for; kinds 46 and 50 are played
        // in month 4, the others in month 1.
        SetToday(200, c.month, 1);
        dialogs.choices = {c.answer};
        // The rolls belong to this pass of the loop. The object ends with it, so rolls left over
        // from one row cannot be drawn by the next.
        const QueuedRolls rolls(c.rolls, 0);
        const int troops = cityA->GetTroops();
        // An encounter whose condition fails stores nothing, so its row would say nothing about
        // the answer; the assertion ends the whole test there.
        ASSERT_TRUE(Meet(c.kind, cityA));
        EXPECT_EQ(forceA->GetBasePrestige() - 60, c.prestige);
        // As an example, "bandits paid" expects -420, which is (120 - 50) * 6 for a searcher with
        // politics 50.
        EXPECT_EQ(forceA->GetFunds() - 10000, c.funds);
        EXPECT_EQ(forceA->GetProvisions() - 10000, c.provisions);
        EXPECT_EQ(cityA->GetTroops() - troops, c.troops);
        EXPECT_EQ(searcher->GetHealth() == 7, c.injured);
        for (DWORD message : c.shown)
            EXPECT_TRUE(display.Has(message)) << message;
    }
}

TEST_F(VillageEncounterTest, ReliefAtBasePoliticsAboveOneHundredTwentyCostsNothingAndEarnsPrestige)
{
    // With 130 the difference 120 - 130 is negative. The price has to stop at 0 instead of turning
    // the gift into income.
    SetAbility(searcher, kAbilityPolitics, 130);
    dialogs.choices = {0};
    const QueuedRolls rolls({}, 0);
    ASSERT_TRUE(Meet(44, cityA));
    ASSERT_EQ(dialogs.selections.size(), 1u);
    // The answer's text carries the price as well, so the amount offered and the amount charged
    // are both checked to be 0.
    EXPECT_EQ(dialogs.selections[0][0], "施與金錢0");
    EXPECT_EQ(forceA->GetFunds(), 10000);
    // The prestige still rises by 2, as it does for relief that is paid for.
    EXPECT_EQ(forceA->GetBasePrestige(), 62);
}

TEST_F(VillageEncounterTest, TheWitsAnswerRollsOnPoliticsNeverBelowFifty)
{
    const struct {
        int kind, month, success, failure;
        // Kind 46 makes one more draw than kind 50 before the try, so the deciding roll has to be
        // queued one place later.
        std::vector<int> before; // the condition's roll and any draw before the try
    } cases[] = {{46, 4, 7931, 7932, {0, 0}}, {50, 4, 7952, 7953, {0}}};
    // The three values tell the possible rules apart. If politics 30 counted as it is, a roll of
    // 49 would fail; if war or intelligence at 100 counted, a roll of 50 would succeed. Only a
    // chance of 50 gives success at 49 and failure at 50.
    SetAbility(searcher, kAbilityPolitics, 30);
    SetAbility(searcher, kAbilityWar, 100);
    SetIntelligence(searcher, 100);
    for (const auto& c : cases) {
        for (int roll : {49, 50}) {
            SCOPED_TRACE(testing::Message() << c.kind << " roll " << roll);
            display.Clear();
            SetToday(200, c.month, 1);
            dialogs.choices = {1};
            std::vector<int> draws = c.before;
            draws.push_back(roll);
            const QueuedRolls rolls(draws, 0);
            ASSERT_TRUE(Meet(c.kind, cityA));
            EXPECT_EQ(display.Has(c.success), roll < 50);
            EXPECT_EQ(display.Has(c.failure), roll >= 50);
            // A failed try can injure the searcher, as "village lost" shows, so he is healed
            // before the next roll.
            searcher->SetHealth(0, true);
        }
    }
}

TEST_F(VillageEncounterTest, PayingTheBanditsCostsExactlyTheAmountOnTheAnswer)
{
    // The amounts are 720 for politics 0, 420 for 50 and 0 for 130, where the lower bound applies.
    for (int politics : {0, 50, 130}) {
        SCOPED_TRACE(politics);
        forceA->SetFunds(10000);
        dialogs.selections.clear();
        SetAbility(searcher, kAbilityPolitics, politics);
        const int amount = max(0, 120 - politics) * 6;
        dialogs.choices = {1};
        const QueuedRolls rolls({}, 0);
        ASSERT_TRUE(Meet(51, cityA));
        // Exactly one question must have been asked before its second answer is read; the list was
        // emptied above for this.
        ASSERT_EQ(dialogs.selections.size(), 1u);
        EXPECT_EQ(dialogs.selections[0][1], "以金錢" + std::to_string(amount) + "懷柔");
        EXPECT_EQ(forceA->GetFunds(), 10000 - amount);
    }
    EXPECT_EQ(max(0, 120 - 0) * 6, 720);
}

TEST_F(VillageEncounterTest, BanditsAreNamedAndPicturedByTheirArea)
{
    const struct {
        int area;
        const char* name;
        int still;
    } cases[]
        = {{0, "馬賊", 13}, {1, "山賊", 13}, {3, "海賊", 14}, {7, "盜賊", 13}, {10, "江賊", 14}, {14, "盜賊", 13}};
    for (const auto& c : cases) {
        for (int kind : {51, 52}) {
            SCOPED_TRACE(testing::Message() << "area " << c.area << " kind " << kind);
            display.Clear();
            SetArea(cityA, c.area);
            // These are the answers that leave the bandits alone, so neither a fight nor a payment
            // follows. Only the opening scene matters here.
            dialogs.choices = {kind == 51 ? 2 : 1};
            const QueuedRolls rolls({}, 0);
            ASSERT_TRUE(Meet(kind, cityA));
            // The two kinds open with different messages, but both have to carry the area's name
            // as their first text.
            const DisplayRecord* opening = display.Find(kind == 51 ? 7851 : 7955);
            ASSERT_NE(opening, nullptr);
            ASSERT_FALSE(opening->texts.empty());
            EXPECT_EQ(opening->texts[0], c.name);
            // Areas 3 and 10 use picture 14, the other areas listed use 13.
            EXPECT_EQ(opening->picture, c.still);
        }
    }
}

TEST_F(VillageEncounterTest, TheSubjugationRunsUnderNumberFortyEight)
{
    // The encounter is created directly instead of through Meet, because its number has to be read
    // before it runs.
    auto* encounter = dynamic_cast<CEvent*>(CreateSearchEncounter(host, 52, searcher, cityA));
    ASSERT_NE(encounter, nullptr);
    // The kind asked for and the event's own number differ: kind 52 answers to 48, while kind 48
    // in the table above is a different encounter.
    EXPECT_EQ(encounter->GetValue(), 48);
    // Every draw gives 99, which fails the condition. The table's rows pass it with a first roll
    // of 0.
    const QueuedRolls rolls({}, 99);
    RunAsChild(encounter);
    EXPECT_TRUE(display.records.empty()) << "its condition failed on the roll";
}

TEST_F(VillageEncounterTest, TheGangsMediationPaysTroopsAndTheRulersFundsOnlyOnSuccess)
{
    // The order of the rows matters. The ruler is replaced at the first row with rulerBonus and
    // never put back, so rows without the bonus have to come first.
    const struct {
        const char* name;
        bool rulerBonus;
        int roll;
        bool fullBase;
        int prestige, funds, troops;
        bool injured;
        int thanks; // how often 7960 is shown
        bool told; // 7855 tells the troops
    } cases[] = {
        {"mediated", false, 49, false, +2, 0, 750, false, 1, true},
        {"mediated for a full base", false, 49, true, +2, 0, 0, false, 2, false},
        {"mediated for the gang's lord", true, 49, false, +2, +1000, 1250, false, 1, true},
        {"failed for the gang's lord", true, 50, false, -2, 0, 0, true, 0, false},
    };
    CBuildingData* gangs = OwnFacility(70);
    // Person 668 has to exist in the world before the mediation is played.
    NewPerson(668, kPersonNpc, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        display.Clear();
        forceA->SetBasePrestige(60);
        forceA->SetFunds(10000);
        searcher->SetHealth(0, true);
        // A full base starts at its maximum, so there is no room for the gift. The troops change
        // by 0, 7855 stays away and the thanks come twice.
        cityA->SetTroops(c.fullBase ? cityA->GetMaxTroops() : 5000, cityA->GetMaxTroops());
        // The check keeps the second bonus row from installing ruler 3 again.
        if (c.rulerBonus && forceA->GetRuler()->GetPersonNumber() != 3)
            Ruler(3, forceA, cityA); // the lord the gang of place 70 owns
        const int troops = cityA->GetTroops();
        dialogs.choices = {0};
        // The first roll passes the condition and the second decides the mediation. With abilities
        // of 50, 49 succeeds and 50 fails.
        const QueuedRolls rolls({0, c.roll}, 0);
        ASSERT_TRUE(Meet(53, gangs));
        EXPECT_EQ(forceA->GetBasePrestige() - 60, c.prestige);
        // The bonus of 1000 depends on success as well: the last row has the same ruler but fails,
        // and gets neither funds nor troops.
        EXPECT_EQ(forceA->GetFunds() - 10000, c.funds);
        EXPECT_EQ(cityA->GetTroops() - troops, c.troops);
        EXPECT_EQ(searcher->GetHealth() == 7, c.injured);
        EXPECT_EQ(display.Count(7960), c.thanks);
        EXPECT_EQ(display.Has(7855), c.told);
    }
}

TEST_F(VillageEncounterTest, TheVillagersAlwaysFearATigerWhereverWildAnimalsLive)
{
    for (int area : {0, 4, 13, 3}) {
        SCOPED_TRACE(area);
        display.Clear();
        SetArea(cityA, area);
        // Answer 1 leaves the tiger alone, so no fight can injure the searcher between the areas.
        dialogs.choices = {1};
        const QueuedRolls rolls({}, 0);
        const bool met = Meet(55, cityA);
        EXPECT_EQ(met, area != 3) << "area 3 has no wild animals";
        // In area 3 the encounter never starts, so there is no message whose texts could be
        // compared.
        if (met) {
            EXPECT_EQ(TextsOf(7968), std::vector<std::string>({"虎", "", "", "", ""}));
        }
    }
}

TEST_F(VillageEncounterTest, PrestigeStopsAtZeroAndFundsAtTheirCap)
{
    // Refusing relief costs 2 prestige, one more than the force has, so the result must be 0 and
    // not -1.
    forceA->SetBasePrestige(1);
    dialogs.choices = {2};
    {
        // The inner block ends these rolls before the second set is created below.
        const QueuedRolls rolls({}, 0);
        ASSERT_TRUE(Meet(44, cityA));
    }
    EXPECT_EQ(forceA->GetBasePrestige(), 0);

    // The bribe brings 50, which would make 1000040; the funds stop at 1000000.
    forceA->SetFunds(999990);
    dialogs.choices = {0};
    const QueuedRolls rolls({}, 0);
    ASSERT_TRUE(Meet(47, cityA));
    EXPECT_EQ(forceA->GetFunds(), 1000000);
}

TEST_F(VillageEncounterTest, AChoiceLeftWithoutAnAnswerShowsAndStoresNothingMore)
{
    // An answer of -1 stands for leaving the choice without picking anything.
    dialogs.choices = {-1};
    const QueuedRolls rolls({}, 0);
    ASSERT_TRUE(Meet(44, cityA));
    // The request comes before the choice and is therefore still shown. The four messages below
    // belong to the scenes that follow an answer.
    EXPECT_TRUE(display.Has(7923));
    for (DWORD after : {7847u, 7857u, 7924u, 7858u})
        EXPECT_FALSE(display.Has(after)) << after;
    EXPECT_EQ(forceA->GetBasePrestige(), 60);
    EXPECT_EQ(forceA->GetFunds(), 10000);
    EXPECT_EQ(forceA->GetProvisions(), 10000);
}
