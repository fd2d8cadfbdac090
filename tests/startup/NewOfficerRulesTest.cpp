// The new-officer sheet's rules: points and tactic buttons, names, birth
// years, ages, the face pages, the secret and the commit.
#include "startup/NewOfficerRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "world/records/PersonData.h"

namespace {

constexpr int kFenxun = 2; // 奮迅, 16 points
constexpr int kTuji = 5; // 突擊, 18 points
constexpr int kYingzao = 19; // 營造, 1 point

TEST(NewOfficerRules, From35PointsTwoDearTacticsLeave1SoOnlyTheOnePointTacticStaysEnabledAndUnlearningRefunds)
{
    CPersonData record;
    record.SetLearnedHeihou(kFenxun, true);
    record.SetLearnedHeihou(kTuji, true);
    // False asks for the ordinary pool of 35 points: 35 - 16 - 18 = 1.
    EXPECT_EQ(NewOfficerPointsLeft(record, false), 1);
    for (int t = 0; t < kNewOfficerTactics; ++t) {
        // A learned tactic stays enabled whatever points are left, or it could not be unlearned.
        // Of the others, just the one that costs a single point can still be paid for.
        const bool enabled = t == kFenxun || t == kTuji || t == kYingzao;
        EXPECT_EQ(IsNewOfficerTacticEnabled(record, t, false), enabled) << t;
    }
    record.SetLearnedHeihou(kTuji, false);
    EXPECT_EQ(NewOfficerPointsLeft(record, false), 19) << "突擊's 18 points come back";
    EXPECT_EQ(NewOfficerPointsLeft(record, true), 10000 - 16);
}

TEST(NewOfficerRules, ThePointsLeftOfARecordAloneFollowTheHiddenPointsSetting)
{
    CPersonData record;
    record.SetLearnedHeihou(kFenxun, true);
    // The setting is global and other tests read it, so it is put back after both values have been
    // tried.
    const bool saved = IsNewOfficerHiddenPoints();
    for (bool hidden : {false, true}) {
        SetNewOfficerHiddenPoints(hidden);
        EXPECT_EQ(NewOfficerPointsLeft(record), hidden ? 10000 - 16 : 35 - 16) << hidden;
    }
    SetNewOfficerHiddenPoints(saved);
}

TEST(NewOfficerRules, TheCostTableSumsAndGroupsAsTheSheetShows)
{
    int sum = 0;
    for (int t = 0; t < kNewOfficerTactics; ++t)
        sum += NewOfficerTacticCost(t);
    EXPECT_EQ(sum, 329);
    // The rows take tactics on both sides of a group's edge, such as 18 and 19. The numbers just
    // outside the table, 31 and -1, cost nothing and belong to no group.
    const struct {
        int tactic, cost, group;
    } cases[] = {{0, 3, 0}, {15, 6, 5}, {18, 22, 5}, {19, 1, 6}, {22, 14, 6}, {23, 2, 7}, {30, 22, 8}, {31, 0, -1},
        {-1, 0, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(NewOfficerTacticCost(c.tactic), c.cost) << c.tactic;
        EXPECT_EQ(NewOfficerTacticGroup(c.tactic), c.group) << c.tactic;
    }
}

TEST(NewOfficerRules, OnlyFullWidthNamesWithAFamilyAndAGivenNameAreAccepted)
{
    // The style name may be left out, but a given one must be full width too. A single half-width
    // letter spoils a name, as in "張A", and so does a full-width space, although it is a two-byte
    // character.
    const struct {
        const char *family, *given, *style;
        bool accepted;
    } cases[] = {
        {"張", "飛", "", true},
        {"張", "飛", "益德", true},
        {"A", "飛", "", false},
        {"張A", "飛", "", false},
        {"", "飛", "", false},
        {"張", "", "", false},
        {"張", "飛", "x", false},
        {"\xA1\x40", "飛", "", false}, // a full-width space: lead byte 0xA1
    };
    for (const auto& c : cases)
        EXPECT_EQ(AreNewOfficerNamesAccepted(c.family, c.given, c.style), c.accepted)
            << c.family << "/" << c.given << "/" << c.style;
}

TEST(NewOfficerRules, BirthYearsStayIn135To265AndAGenerationFromParentAndChildren)
{
    EXPECT_EQ(StepBirthYear(135, -1), 135);
    EXPECT_EQ(StepBirthYear(265, 1), 265);
    EXPECT_EQ(StepBirthYear(136, -1), 135);
    // A generation is 14 years: a parent born in 150 allows 164 at the earliest, and a child born
    // in 200 allows 186 at the latest. The result is the number of the message to show, 0 when the
    // year is accepted, and each rule can be switched off by its flag.
    const struct {
        int year, parent, children;
        bool parentRule, childrenRule;
        DWORD refusal;
    } cases[] = {
        {163, 150, kNoChildBirthYear, true, true, 7515},
        {164, 150, kNoChildBirthYear, true, true, 0},
        {187, 0, 200, true, true, 7516},
        {186, 0, 200, true, true, 0},
        {163, 150, kNoChildBirthYear, false, true, 0}, // one forward checks only the children
        {187, 0, 200, true, false, 0}, // one back checks only the parent
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefuseBirthYear(c.year, c.parent, c.children, c.parentRule, c.childrenRule), c.refusal) << c.year;
}

TEST(NewOfficerRules, AnAgeAbove90ShowsDeathAndNoneYetShowsDashes)
{
    // The age counts the birth year as 1, so it is year - birth + 1: 239 - 150 + 1 = 90 is still
    // shown, and one year later it is 91 and death. A year before the birth gives a number below 1
    // and shows dashes.
    EXPECT_EQ(NewOfficerAgeText(240, 150), "死亡");
    EXPECT_EQ(NewOfficerAgeText(239, 150), "90歲");
    EXPECT_EQ(NewOfficerAgeText(150, 150), " 1歲");
    EXPECT_EQ(NewOfficerAgeText(149, 150), "--");
}

TEST(NewOfficerRules, TheFacePagesOpenAt70ForAFemaleAndWrap)
{
    EXPECT_EQ(686 + FaceChoiceStartOffset(true), 756);
    EXPECT_EQ(FaceChoiceStartOffset(false), 0);
    // A step is 32 faces and the offsets wrap at 100: 0 - 32 + 100 = 68, and 80 + 32 - 100 = 12.
    // The pages therefore do not fall on fixed starting points.
    EXPECT_EQ(FacePageBack(0), 68);
    EXPECT_EQ(FacePageOn(80), 12);
}

TEST(NewOfficerRules, TwentyPressesOfTheLastTacticInARowSetTheHiddenPoints)
{
    CHiddenPointsSecret secret;
    for (int i = 0; i < 19; ++i)
        EXPECT_FALSE(secret.Press(CHiddenPointsSecret::kButton));
    // If this command did not clear the count, the first press of the second run would be the
    // twentieth and would set the points too early.
    EXPECT_FALSE(secret.Press(1000)) << "another command starts the count again";
    for (int i = 0; i < 19; ++i)
        secret.Press(CHiddenPointsSecret::kButton);
    EXPECT_FALSE(secret.IsSet());
    EXPECT_TRUE(secret.Press(CHiddenPointsSecret::kButton));
    EXPECT_TRUE(secret.IsSet());
}

TEST(NewOfficerRules, TheBeliefRollDrawsItsRanges)
{
    const struct {
        int belief, rLow, rHigh, aLow, aHigh;
    } cases[] = {{0, 11, 15, 11, 15}, {1, 11, 15, 0, 5}, {2, 6, 10, 6, 10}, {3, 6, 10, 11, 15}, {4, 0, 5, 11, 15}};
    // The fixed seed gives the same draws on each run, so a range that is broken fails every time.
    game_srand(7);
    for (const auto& c : cases)
        for (int i = 0; i < 30; ++i) {
            CPersonData record;
            RollBelief(record, c.belief);
            EXPECT_GE(record.GetRighteousness(), c.rLow);
            EXPECT_LE(record.GetRighteousness(), c.rHigh);
            EXPECT_GE(record.GetAmbition(), c.aLow);
            EXPECT_LE(record.GetAmbition(), c.aHigh);
        }
}

// The commit replayed from one seed: the same draws in the same order.
TEST(NewOfficerRules, TheCommitSetsStatusLifespanAndProficienciesByItsRolls)
{
    // The rows cover the branches of the rolls: two tactics in one group, none at all, one in each
    // of the nine groups, and hidden points, which override the rest.
    const struct {
        const char* what;
        std::vector<int> learned;
        bool hidden;
    } cases[] = {
        {"two of 步兵, one of 智略", {0, 1, 19}, false},
        {"none", {}, false},
        {"one in every group", {0, 3, 6, 9, 12, 15, 19, 23, 27}, false},
        {"hidden points", {0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPersonData record;
        for (int t : c.learned)
            record.SetLearnedHeihou(t, true);
        game_srand(12345);
        CommitNewOfficerRules(record, c.hidden);
        // The seed is set again, so the draws below repeat those the commit made. They must come
        // in the same order and number, because one draw too many would shift all those after it.
        game_srand(12345);
        int lifespan = 7;
        // With hidden points the lifespan is 7 and no draw is made for it. Drawing here anyway
        // would put the proficiencies out of step.
        if (!c.hidden) {
            const int r = rnd(100);
            // rnd(100) gives 0..99, so the four lifespans come up in 10, 20, 30 and 40 of a
            // hundred cases.
            lifespan = r <= 9 ? 4 : r <= 29 ? 5 : r <= 59 ? 6 : 7;
        }
        EXPECT_EQ(record.GetStatus(), kPersonStandby);
        EXPECT_EQ(record.GetLifespan(), lifespan);
        int counts[9] = {};
        for (int t : c.learned)
            ++counts[NewOfficerTacticGroup(t)];
        int expected[9] = {};
        // A draw is made just for the groups with a learned tactic. Two tactics in one group give
        // 400..499, one gives 200..299.
        for (int g = 0; g < 9; ++g)
            expected[g] = counts[g] >= 1 ? rnd(100) + 200 * counts[g] : 0;
        if (c.learned.empty())
            for (int& p : expected)
                p = rnd(100) + 500;
        // Hidden points replace the values with 900..949, but the group draws above have still
        // been used up, so they cannot be skipped here.
        if (c.hidden)
            for (int& p : expected)
                p = rnd(50) + 900;
        // One tactic in each of the nine groups masters them all, as does learning none. Otherwise
        // a group is mastered with two learned tactics in it, and one is not enough.
        const bool allMastered = c.hidden || c.learned.empty() || c.learned.size() == 9;
        for (int g = 0; g < 9; ++g) {
            EXPECT_EQ(record.GetHeihouProficiency(g), expected[g]) << g;
            EXPECT_EQ(record.IsHeihouGroupMastered(g), allMastered || counts[g] > 1) << g;
        }
    }
}

} // namespace
