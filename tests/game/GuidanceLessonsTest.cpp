// Lessons: the topics offered, the lesson list and its rolls, the report
// and what the soldier and his guide learn.
#include <gtest/gtest.h>

#include "game/guidance/GuidanceCheck.h"
#include "tests/game/GuidanceFixture.h"
#include "world/records/HeishiPersonData.h"
#include "world/records/PersonData.h"

namespace {

class GuidanceLessonsTest : public GuidanceTest {
protected:
    // The soldier knows every tactic 0..30 but those given.
    static void KnowAllBut(CPersonData* person, std::initializer_list<int> unknown)
    {
        for (int t = 0; t < kGuidanceTacticCount; ++t)
            person->SetLearnedHeihou(t, true);
        for (int t : unknown)
            person->SetLearnedHeihou(t, false);
    }
};

TEST_F(GuidanceLessonsTest, FewerThanThreeTopicsGiveNoLesson)
{
    // Tactic 29 alone is missing and the guide knows it but not 15, so no
    // lecture on groups 5..8: topics 1 and 12 hold it, two topics; the
    // guide-decides entry makes three unless the guide is the ruler.
    for (bool rulerGuides : {true, false}) {
        SCOPED_TRACE(rulerGuides);
        CPersonData* guide = rulerGuides ? ruler : Officer(2);
        KnowAllBut(guide, {15});
        CUserHeishiPersonData* soldier = GuidedSoldier(guide);
        KnowAllBut(soldier, {29});
        shown.clear();
        selections = {1};
        CGuidanceCheck check;
        EXPECT_EQ(check.CollectTopics(soldier), rulerGuides ? 0 : 3);
        check.GiveLessonTalk(soldier);
        EXPECT_EQ(WasShown(12850), !rulerGuides);
        if (!rulerGuides) {
            ASSERT_EQ(selectLists.size(), 1u);
            const std::vector<std::string> offered {"傳授知識", "學習醫術", "聽任指導武將發落"};
            EXPECT_EQ(selectLists[0], offered);
        }
    }
}

TEST_F(GuidanceLessonsTest, WithMoreThanFourTopicsTheGuideDecidesEntryComesLast)
{
    CPersonData* guide = Officer(2);
    CUserHeishiPersonData* soldier = GuidedSoldier(guide);
    // A holds topics 0, 4, 5, 6 and B topics 7..14. Drawn: A[0], B[0], then
    // 15 (refused in the third slot), topic 0 again (taken), topic 4, and 15
    // for the fourth slot; the preset draws 15, then slot 1.
    CGuidanceCheck check;
    int tactics[kGuidanceTacticCount];
    int a = 0;
    int b = 0;
    for (int topic = 0; topic < 15; ++topic)
        if (CGuidanceCheck::CollectLessonTactics(soldier, topic, tactics, kGuidanceTacticCount) > 0)
            (topic <= 6 ? a : b)++;
    ASSERT_GT(a + b + 1, 4);
    const int n = a + b + 1;
    random.script = {0, 0, n - 1, 0, 1, n - 1, 3, 1};
    EXPECT_EQ(check.CollectTopics(soldier), 4);
    EXPECT_EQ(check.GetTopicSlot(0), 0);
    EXPECT_EQ(check.GetTopicSlot(1), 7);
    EXPECT_EQ(check.GetTopicSlot(2), 4);
    EXPECT_EQ(check.GetTopicSlot(3), CGuidanceCheck::kTopicGuideDecides);
    EXPECT_EQ(check.GetPresetTopic(), 7);
}

TEST_F(GuidanceLessonsTest, TopicZeroTeachesTheGuideToo)
{
    CPersonData* guide = Officer(2);
    KnowAllBut(guide, {6, 7, 8});
    CUserHeishiPersonData* soldier = GuidedSoldier(guide);
    KnowAllBut(soldier, {6, 7, 8});
    // The main tactic U[1] = 7; the sudden insight at position 0 (one roll
    // for topic 0) teaches the whole list: 7, then 6 and 8.
    random.script = {1, 0};
    CGuidanceCheck check;
    check.GiveLesson(soldier, 0);
    for (int t : {6, 7, 8}) {
        EXPECT_TRUE(soldier->HasLearnedHeihou(t)) << t;
        EXPECT_TRUE(guide->HasLearnedHeihou(t)) << "new to the guide too: " << t;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(check.GetLessonResult(i), 0);
        EXPECT_EQ(check.GetNewTacticFlag(i), 1);
    }
    EXPECT_EQ(check.GetLessonResult(3), 2);
    EXPECT_EQ(trainingEffects, (std::vector<int> {7, 6, 8})) << "the main tactic, then the others";
    EXPECT_TRUE(WasShown(12865)) << "learned, new to the guide";
    EXPECT_TRUE(WasShown(12885)) << "three names";
    EXPECT_TRUE(WasShown(12889)) << "three new to the guide";
}

TEST_F(GuidanceLessonsTest, AFailedFirstRollAtPositionOneLeavesTheRestAtTwo)
{
    CPersonData* guide = Officer(2);
    KnowAllBut(guide, {});
    CUserHeishiPersonData* soldier = GuidedSoldier(guide);
    KnowAllBut(soldier, {0, 1, 2});
    // Topic 7 (group 0): every tactic known to the guide, so the main tactic
    // is K[0] = 0 and the list 0, 1, 2. Each roll of topic 7 is the last of 8,
    // of 14 the last of 15.
    std::deque<int> script {0};
    auto rolls = [&script](int count, int last) {
        for (int i = 0; i + 1 < count; ++i)
            script.push_back(50);
        script.push_back(last);
    };
    rolls(8, 99); // no sudden insight
    rolls(8, 0); // position 0: both thresholds passed
    rolls(15, 0);
    rolls(8, 99); // position 1: the first threshold missed
    rolls(15, 0);
    random.script = script;
    CGuidanceCheck check;
    check.GiveLesson(soldier, 7);
    EXPECT_EQ(check.GetLessonResult(0), 0);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(check.GetLessonResult(i), 2) << i;
    EXPECT_TRUE(soldier->HasLearnedHeihou(0));
    EXPECT_FALSE(soldier->HasLearnedHeihou(1));
    EXPECT_FALSE(soldier->HasLearnedHeihou(2));
    EXPECT_TRUE(WasShown(12866)) << "learned from a guide who knew it";
    EXPECT_TRUE(WasShown(12892)) << "position 1 not learned";
}

TEST_F(GuidanceLessonsTest, ProficiencyNeverPassesAThousand)
{
    CPersonData* guide = Officer(2);
    CUserHeishiPersonData* soldier = GuidedSoldier(guide);
    soldier->SetHeihouProficiency(0, 990);
    guide->SetHeihouProficiency(0, 999);
    random.script = {49};
    CGuidanceCheck check;
    check.RaiseProficiencyForTactic(soldier, 1, true); // 49 + 300 / 3
    EXPECT_EQ(soldier->GetHeihouProficiency(0), 1000);
    EXPECT_EQ(guide->GetHeihouProficiency(0), 1000);
    soldier->SetHeihouProficiency(3, 10);
    random.script = {10};
    check.RaiseProficiencyForTactic(soldier, 9, false);
    EXPECT_EQ(soldier->GetHeihouProficiency(3), 10 + 10 + 100 / 3);
    EXPECT_EQ(guide->GetHeihouProficiency(3), 0) << "not shared";
}

TEST_F(GuidanceLessonsTest, ATacticRaisesItsGroupsAbilitiesUpToThePotential)
{
    CPersonData* guide = Officer(2);
    CUserHeishiPersonData* soldier = GuidedSoldier(guide);
    soldier->SetHeihouProficiency(6, 450);
    soldier->SetPotential(kAbilityPolitics, 52);
    random.script = {3, 3};
    CGuidanceCheck check;
    check.RaiseAbilitiesForTactic(soldier, 20); // group 6: intelligence and politics, f = 4
    EXPECT_EQ(random.draws[0].n, 4);
    EXPECT_EQ(soldier->GetBaseAbility(kAbilityIntelligence), 56);
    EXPECT_EQ(soldier->GetBaseAbility(kAbilityPolitics), 52) << "capped at the potential";
}

} // namespace
