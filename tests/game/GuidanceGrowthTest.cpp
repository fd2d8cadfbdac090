// Growth and reports of a soldier under guidance.
#include <gtest/gtest.h>

#include "game/guidance/GuidanceCheck.h"
#include "tests/game/GuidanceFixture.h"
#include "world/records/HeishiPersonData.h"
#include "world/records/PersonData.h"

namespace {

class GuidanceGrowthTest : public GuidanceTest {
protected:
    int DrawsOfKind(int kind) const
    {
        int count = 0;
        for (const RandomLog::Draw_& d : random.draws)
            count += d.kind == kind ? 1 : 0;
        return count;
    }
};

TEST_F(GuidanceGrowthTest, AttitudeFourGivesOnlyTheFixedPartAndNoProficiency)
{
    CPersonData* guide = Officer(2, 48, 48, 48, 48);
    CUserHeishiPersonData* soldier = GuidedSoldier(guide, 0, 8);
    soldier->SetAttitude(4);
    // The highest answer makes the roll visible if it counted: 11 + 14 = 25 would give shares of
    // 25 x 48 / 192 = 6 instead of 2, and the abilities would end at 57.
    random.fallback = [](int n) { return n - 1; };
    CGuidanceCheck check;
    check.GrowIfDue(soldier);
    // A = 3 + 4 x 2 = 11; the roll Roll(26 - 11) still made, worth nothing;
    // shares 11 x 48 / 192 = 2 each, 8 in all, so each rises by 1.
    ASSERT_EQ(random.draws.size(), 1u) << "no proficiency draw";
    EXPECT_EQ(random.draws[0].n, 15);
    // He starts at 50 in each ability: 50 + 2 + 1 = 53. The extra 1 comes because the shares add
    // up to 8 and not to 11.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(soldier->GetBaseAbility(i), 53) << i;
    for (int g = 0; g < kTacticGroupCount; ++g)
        EXPECT_EQ(soldier->GetHeihouProficiency(g), 0) << g;
}

TEST_F(GuidanceGrowthTest, AGuideWithAHundredEverywhereGivesA19AndRolls7)
{
    CPersonData* guide = Officer(2, 100, 100, 100, 100);
    CUserHeishiPersonData* soldier = GuidedSoldier(guide, 0, 8);
    // A roll of 0 adds nothing, so the amount shared out is the fixed 19 alone.
    random.script = {0};
    CGuidanceCheck check;
    check.GrowAbilities(soldier);
    ASSERT_EQ(random.draws.size(), 1u);
    EXPECT_EQ(random.draws[0].n, 7) << "max(0, 11 - 19) + 26 - 19";
    // 19 x 100 / 400 = 4 each, 16 in all: each rises by 1 to 5.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(soldier->GetBaseAbility(i), 55) << i;
}

TEST_F(GuidanceGrowthTest, SharesThatMissTheirSumRiseByOneEachAndStopAtThePotential)
{
    CPersonData* guide = Officer(2, 100, 100, 100, 80);
    CUserHeishiPersonData* soldier = GuidedSoldier(guide, 0, 8);
    soldier->SetPersonality(0);
    // A = 18 + 120 x 2 / 100 = 20: shares 5, 5, 5, 4 become 6, 6, 6, 5.
    random.script = {2};
    soldier->SetPotential(kAbilityIntelligence, 53);
    // The base value is put above the potential on purpose: 95 + 5 = 100 is cut to 90, so the
    // limit can lower an ability as well as stop its growth.
    soldier->SetBaseAbility(kAbilityPolitics, 95);
    soldier->SetPotential(kAbilityPolitics, 90);
    CGuidanceCheck check;
    check.GrowAbilities(soldier);
    ASSERT_EQ(random.draws.size(), 1u);
    // The range of the roll is 26 less the fixed part of 18.
    EXPECT_EQ(random.draws[0].n, 8);
    EXPECT_EQ(soldier->GetBaseAbility(kAbilityLeadership), 56);
    EXPECT_EQ(soldier->GetBaseAbility(kAbilityWar), 56);
    EXPECT_EQ(soldier->GetBaseAbility(kAbilityIntelligence), 53) << "held at the potential";
    EXPECT_EQ(soldier->GetBaseAbility(kAbilityPolitics), 90) << "above the potential: falls to it";
    EXPECT_EQ(soldier->GetAbility(kAbilityWar), 56) << "recomputed";
}

TEST_F(GuidanceGrowthTest, AProficiencyOf1000StaysAndOnlyTheOpenMindedGuideChoosesSuchAGroup)
{
    struct Case {
        int guideType;
        // A flag and not a count: 1 means that at least one draw is made, 0 that none is.
        int groupDraws;
    } cases[] = {{0, 1}, {1, 0}, {2, 0}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guideType);
        CPersonData* guide = Officer(2, 90, 90, 90, 90);
        guide->SetPersonality(c.guideType);
        for (int t = 0; t < kGuidanceTacticCount; ++t)
            guide->SetLearnedHeihou(t, true);
        CUserHeishiPersonData* soldier = GuidedSoldier(guide, 0, 8);
        // With each group at 1000 no group has room to grow. Guide types 1 to 3 then find nothing
        // to choose from and draw nothing, while type 0 still draws.
        for (int g = 0; g < kTacticGroupCount; ++g)
            soldier->SetHeihouProficiency(g, 1000);
        // Forgets the draws of the earlier cases and of the setup, since the check below asks
        // whether the growth itself drew anything.
        random.draws.clear();
        random.fallback = [](int) { return 0; };
        CGuidanceCheck check;
        check.GrowProficiencies(soldier);
        // Policy 0, attitude 1: 100 gives three groups.
        EXPECT_EQ(random.draws.empty() ? 0 : 1, c.groupDraws);
        for (int g = 0; g < kTacticGroupCount; ++g)
            EXPECT_EQ(soldier->GetHeihouProficiency(g), 1000) << g;
    }
}

TEST_F(GuidanceGrowthTest, ProficiencyGrowsInDistinctGroupsByTheGuidesAbilities)
{
    CPersonData* guide = Officer(2, 60, 80, 40, 20);
    CUserHeishiPersonData* soldier = GuidedSoldier(guide, 2, 8); // in person, attitude 1: 140 -> 4 groups
    // Group 7 alone is mastered and alone has a proficiency to begin with. Its sum below differs
    // from the others in both the factor 3 and the 10 taken off the 50.
    soldier->SetHeihouGroupMastered(7, true);
    soldier->SetHeihouProficiency(7, 100);
    // Draws of groups 7, 7, 1, 0, 7, 8, then the rolls of 20.
    random.script = {7, 7, 1, 0, 7, 8, 10, 10, 10, 10};
    CGuidanceCheck check;
    check.GrowProficiencies(soldier);
    // Group 7: (10 + (40 + 20) / 2) x (50 - 10) / 100 x 3 = 48, half 24.
    EXPECT_EQ(soldier->GetHeihouProficiency(7), 124);
    // Group 1: (10 + (60 + 80) / 2) x 50 / 100 x 2 = 80, half 40.
    EXPECT_EQ(soldier->GetHeihouProficiency(1), 40);
    EXPECT_EQ(soldier->GetHeihouProficiency(0), 40);
    EXPECT_EQ(soldier->GetHeihouProficiency(8), 20) << "(10 + 30) x 50 / 100 x 2 / 2";
    // Group 2 was never drawn and stays at 0.
    EXPECT_EQ(soldier->GetHeihouProficiency(2), 0);
}

TEST_F(GuidanceGrowthTest, TheAbilityReportNamesTheAbilitiesAtEightyOrMore)
{
    CPersonData* guide = Officer(2);
    CUserHeishiPersonData* soldier = GuidedSoldier(guide);
    // One to three abilities at 80 or more are named in one message, in the order of the
    // abilities. The row of 79s shows that 79 does not count, and the last row that 80 does: all
    // four reach the mark there, and then no names are given.
    struct Case {
        int abilities[4];
        int message;
        const char* value;
    } cases[] = {
        {{95, 85, 70, 60}, 12789, "統率‧武力"},
        {{60, 70, 85, 40}, 12789, "智力"},
        {{79, 79, 79, 79}, 12798, nullptr},
        {{90, 90, 90, 90}, 12783, nullptr},
        {{90, 80, 95, 99}, 12786, nullptr},
    };
    for (const Case& c : cases) {
        SetAbilities(soldier, c.abilities[0], c.abilities[1], c.abilities[2], c.abilities[3]);
        // Each case expects exactly one message, so those of the case before must go.
        shown.clear();
        CGuidanceCheck check;
        check.ReportAbilities(soldier, guide);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].message, c.message);
        EXPECT_EQ(shown[0].speaker, 2);
        if (c.value) {
            EXPECT_NE(shown[0].text.find(std::string("{") + c.value + "}"), std::string::npos) << shown[0].text;
        }
    }
}

TEST_F(GuidanceGrowthTest, TheMidReportComesOnceAtFiveTurnsLeftWithTheAttitudesComment)
{
    CPersonData* guide = Officer(2);
    CUserHeishiPersonData* soldier = GuidedSoldier(guide, 0, 5);
    // The attitude selects the soldier's own comment, 12773 here, which stands between the report
    // box and the closing message.
    soldier->SetAttitude(2);
    CGuidanceCheck check;
    check.MidReport(soldier);
    const std::vector<int> expected {12755, 12758, 12773, 12777};
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(shown[1].kind, "box");
    EXPECT_EQ(shown[2].speaker, 800) << "the soldier comments";
    shown.clear();
    // Five turns are still left at the second call, so the recorded talk 5 is what keeps the
    // report from coming again.
    soldier->AddTalk(5);
    check.MidReport(soldier);
    EXPECT_TRUE(shown.empty()) << "not after an extension";
}

} // namespace
