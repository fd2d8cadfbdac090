// The talks of guidance: which one is held, in which order the rolls are
// made, and what each does to the soldier.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/guidance/GuidanceCheck.h"
#include "tests/game/GuidanceFixture.h"
#include "world/records/HeishiPersonData.h"
#include "world/records/PersonData.h"

namespace {

// The first speech of each talk, after its announcement.
const std::map<int, int> kFirstMessage {{1, 12654}, {2, 12657}, {3, 12660}, {4, 12678}, {5, 12697}, {6, 12702},
    {8, 12711}, {9, 12717}, {11, 12724}, {12, 12728}, {14, 12740}, {15, 12633}, {16, 12636}, {17, 12639}, {18, 12642},
    {19, 12647}, {20, 12650}, {21, 12669}, {22, 12672}, {23, 12675}, {24, 12681}};

// Reads the talks from what was shown to the player, so a test sees which talk was really held and
// not only what the soldier's record says.
class GuidanceTalksTest : public GuidanceTest {
protected:
    // The talk held, by its first speech; 0 for none.
    int HeldTalk() const
    {
        // Written as i + 1 < size because an announcement needs a speech after it, and because
        // size() - 1 would wrap round on an empty list.
        for (size_t i = 0; i + 1 < shown.size(); ++i) {
            // 12849 is the announcement; the message right after it identifies the talk.
            if (shown[i].message != 12849)
                continue;
            for (const auto& [talk, message] : kFirstMessage)
                if (message == shown[i + 1].message)
                    return talk;
        }
        // Also the answer for a talk that the table doesn't list, such as 7, 10 or 13, so 0 alone
        // doesn't prove that nothing was said.
        return 0;
    }
    // Every draw answers 99 but those at the positions given, which answer 0.
    void SucceedAt(std::set<int> positions)
    {
        // The log has to be emptied first, because positions are counted from its start.
        random.draws.clear();
        // The number of draws already logged is the position of the one being answered, so the
        // first draw has position 0. The set is copied into the function, which outlives this
        // call.
        random.fallback
            = [this, positions](int) { return positions.count(static_cast<int>(random.draws.size())) ? 0 : 99; };
    }
};

// A position names a different roll depending on what succeeded before it. With {1} the first roll
// fails and draw 1 belongs to talk 16; with {0, 1} the first roll succeeds and draw 1 is the
// second roll of its pair, which gives talk 15. In the same way {6, 7} gives talk 1, while {7, 8}
// fails at 6 and gives talk 2.
TEST_F(GuidanceTalksTest, TheRollOrderOfTheMinorTalksIsPinned)
{
    CPersonData* guide = Officer(2, 70, 20, 40, 45);
    guide->SetCompatibility(2);
    struct Case {
        std::set<int> successes;
        int talk;
    } cases[] = {
        {{}, 0},
        {{0}, 0},
        {{0, 1}, 15},
        {{1}, 16},
        {{2}, 17},
        {{3}, 18},
        {{4}, 19},
        {{5}, 0},
        {{6}, 0},
        {{6, 7}, 1},
        {{7, 8}, 2},
        {{8}, 3},
        {{9}, 4},
        {{10}, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.talk);
        // The soldier is set up anew for each case, because a held talk stays in his record and
        // would change the next case.
        CUserHeishiPersonData* soldier = GuidedSoldier(guide, 0, 5);
        SetAbilities(soldier, 40, 40, 40, 40);
        soldier->SetFemale(true);
        // Ambition opens one more step: without it the full pass takes 10 draws, as in the next
        // test, and with it 11.
        soldier->SetAmbition(11);
        soldier->SetAttitude(2);
        shown.clear();
        SucceedAt(c.successes);
        CGuidanceCheck check;
        EXPECT_EQ(check.TryMinorTalks(soldier), c.talk != 0);
        EXPECT_EQ(HeldTalk(), c.talk);
        // Only the case without successes runs through all steps; a held talk ends the pass early.
        if (c.successes.empty()) {
            EXPECT_EQ(random.draws.size(), 11u) << "one roll a step, the second roll of a pair only after the first";
        }
    }
}

TEST_F(GuidanceTalksTest, ThreeHeldTalksBarTheEventTalksAndTalksOneToFour)
{
    CPersonData* guide = Officer(2, 70, 20, 40, 45);
    for (int talks : {2, 3}) {
        SCOPED_TRACE(talks);
        CUserHeishiPersonData* soldier = GuidedSoldier(guide, 0, 5);
        SetAbilities(soldier, 40, 40, 40, 40);
        soldier->SetFemale(true);
        soldier->SetAttitude(2);
        // Adds talks until the wanted count is reached: 14 and 13 for two, all three for three.
        // None of them is among the talks tried below, so only the count can bar those.
        for (int t : {14, 13, 7})
            if (soldier->CountTalks() < talks)
                soldier->AddTalk(t);
        SucceedAt({});
        CGuidanceCheck check;
        // The result is false in both rounds, since every roll fails; only the log of draws shows
        // whether a talk was tried at all.
        EXPECT_EQ(check.TryEventTalkIfDue(soldier), false);
        EXPECT_EQ(random.draws.empty(), talks == 3) << "three talks: no event talk is tried";
        // Empties the log again, so the draws of the event talks aren't counted with the minor
        // ones: 5 steps + 4 talks + talk 24 make 10, and without the four talks 6.
        SucceedAt({});
        EXPECT_FALSE(check.TryMinorTalks(soldier));
        // Steps 1..4 and 6 (step 5 wants ambition), talks 1, 2, 3 and 4 only
        // below three talks, and talk 24.
        EXPECT_EQ(random.draws.size(), talks == 3 ? 6u : 10u);
    }
}

TEST_F(GuidanceTalksTest, TheExtensionHappensOnceAndLiftsTheLastTurnsByThree)
{
    CPersonData* guide = Officer(2);
    for (int turns : {0, 1, 2}) {
        SCOPED_TRACE(turns);
        CUserHeishiPersonData* soldier = GuidedSoldier(guide, 0, turns);
        shown.clear();
        // Every roll succeeds, so the order of the talks alone decides which is held.
        random.fallback = [](int) { return 0; };
        CGuidanceCheck check;
        ASSERT_TRUE(check.TryEventTalks(soldier));
        EXPECT_EQ(HeldTalk(), 5);
        EXPECT_EQ(soldier->GetTurnsLeft(), turns + 3);
        EXPECT_TRUE(soldier->IsExtended());
        EXPECT_TRUE(soldier->HasTalk(5));
        // Puts the soldier back to the turns that led to the extension before, so only the
        // extension already made can prevent a second one. From 2 turns he had gone to 5.
        soldier->SetTurnsLeft(turns);
        shown.clear();
        // The result isn't checked, because some other talk may well be held now.
        check.TryEventTalks(soldier);
        EXPECT_NE(HeldTalk(), 5) << "never twice";
        EXPECT_EQ(soldier->GetTurnsLeft(), turns);
    }
}

TEST_F(GuidanceTalksTest, TalksSixAndEightLookAtTheFirstOtherServantOnly)
{
    CPersonData* first = Officer(1, 60, 50, 50, 50);
    CPersonData* guide = Officer(2, 60, 50, 50, 50);
    // Better than the guide in everything, so a search that went on past the first servant would
    // give talk 6 in the other cases too.
    CPersonData* later = Officer(5, 95, 95, 95, 95);
    (void)later;
    struct Case {
        int firstAbilities[4];
        int talk;
    } cases[] = {
        {{60, 50, 50, 50}, 11}, // nobody qualifies but the far better later officer: talk 11 is next
        {{71, 50, 50, 50}, 6}, // more than 10 above the guide in one ability
        {{65, 50, 50, 50}, 8}, // above the guide in his strongest ability
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.talk);
        SetAbilities(first, c.firstAbilities[0], c.firstAbilities[1], c.firstAbilities[2], c.firstAbilities[3]);
        CUserHeishiPersonData* soldier = GuidedSoldier(guide, 0, 5);
        // Since all rolls succeed, the extension talk is ruled out by marking it as already made.
        soldier->SetStateFlag(CUserHeishiPersonData::kStateExtended, true);
        // Equal values make the distance 0, and no draw can lie below 0.
        soldier->SetCompatibility(guide->GetCompatibility()); // talk 9 cannot be rolled
        shown.clear();
        random.fallback = [](int) { return 0; };
        guides = {{first, 0}};
        CGuidanceCheck check;
        ASSERT_TRUE(check.TryEventTalks(soldier));
        EXPECT_EQ(HeldTalk(), c.talk);
    }
}

TEST_F(GuidanceTalksTest, AGuideReplacedInATalkEndsTheTalksOfThePass)
{
    CPersonData* guide = Officer(2);
    CPersonData* next = Officer(3);
    CUserHeishiPersonData* soldier = GuidedSoldier(guide, 0, 5);
    // The guide that will be named when the talk asks for a new one.
    guides = {{next, 1}};
    CGuidanceCheck check;
    check.Talk(soldier, 8);
    EXPECT_EQ(soldier->GetGuide(), next);
    EXPECT_TRUE(soldier->HasTalk(8));
    ASSERT_EQ(guideCandidates.size(), 1u);
    // The guide being replaced may not be offered again, and a ruler can't be a guide.
    for (CPersonData* candidate : guideCandidates[0]) {
        EXPECT_NE(candidate, guide);
        EXPECT_NE(candidate->GetStatus(), kPersonRuler);
    }
    EXPECT_TRUE(check.IsTalkHeld());
    // Everything logged so far belongs to the talk itself; from here on an entry would mean that a
    // further talk was tried.
    shown.clear();
    random.draws.clear();
    // The same check object has to be used, since it is the one that remembers the held talk. The
    // two calls answer differently: the first says no event talk came, the second counts the
    // earlier talk as held.
    EXPECT_FALSE(check.TryEventTalkIfDue(soldier));
    EXPECT_TRUE(check.TryOtherTalks(soldier)) << "counts as held";
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(random.draws.empty());
}

TEST_F(GuidanceTalksTest, EstrangingTalksSetTheFlagWithTheirNarration)
{
    CPersonData* guide = Officer(2);
    // The kind is the talk asked for and the history is the one recorded. They differ when the
    // roll goes well: 9 is then recorded as 10, and 12 as 13.
    struct Case {
        int kind;
        std::vector<int> answers;
        int history;
        bool estranged;
    } cases[] = {
        {9, {0}, 9, true}, // below the distance
        {9, {99}, 10, false},
        {11, {}, 11, true},
        {12, {99}, 12, true}, // at or above 5 x fidelity 8
        {12, {39}, 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.history);
        CUserHeishiPersonData* soldier = GuidedSoldier(guide, 0, 5);
        // The soldier is set 30 above the guide, so a draw of 0 falls below the distance and 99
        // doesn't. For talk 12 the border is 5 x 8 = 40, where 99 estranges and 39 just fails to.
        soldier->SetCompatibility(guide->GetCompatibility() + 30);
        random.script = std::deque<int>(c.answers.begin(), c.answers.end());
        shown.clear();
        CGuidanceCheck check;
        check.Talk(soldier, c.kind);
        EXPECT_TRUE(soldier->HasTalk(c.history));
        EXPECT_EQ(soldier->IsEstranged(), c.estranged);
        // The milder outcomes 10 and 13 fall to the last number as well, which must then not have
        // been shown.
        const int narration = c.history == 9 ? 12834 : (c.history == 11 ? 12835 : 12836);
        EXPECT_EQ(WasShown(narration), c.estranged);
        if (c.estranged) {
            EXPECT_EQ(shown.back().picture, 40);
            EXPECT_EQ(shown.back().sound, 168);
        }
    }
}

// The second ability decides. First 61 stands against 30, and twice 30 is 60, so the guide is
// hurt. Then the guide is raised to 70 and the soldier becomes the weaker one. Higher health
// values mean worse injuries.
TEST_F(GuidanceTalksTest, SparringInjuresTheWeakerSide)
{
    CPersonData* guide = Officer(2, 50, 30, 50, 50);
    CUserHeishiPersonData* soldier = GuidedSoldier(guide, 1, 5);
    SetAbilities(soldier, 50, 61, 50, 50);
    CGuidanceCheck check;
    check.Talk(soldier, 14);
    EXPECT_EQ(guide->GetHealth(), 1) << "61 is more than twice 30";
    EXPECT_EQ(soldier->GetHealth(), 0);
    EXPECT_EQ(shown[3].sound, 150) << "the blow";
    SetAbilities(guide, 50, 70, 50, 50);
    // Already at the worst value, so another injury must leave the number as it is.
    soldier->SetHealth(7, true);
    check.Talk(soldier, 14);
    EXPECT_EQ(soldier->GetHealth(), 7) << "never beyond 7";
}

} // namespace
