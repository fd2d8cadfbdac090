// The world's selections show their labels in the program's choice dialog
// and answer what the player chose; the emperor's question offers its
// yes/no pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Event/HistoricalEvent.h"
#include "Event/RuleSelection.h"
#include "game/display/SceneDialogs.h"
#include "tests/event/StoryWorld.h"
#include "world/rules/WorldRules.h"

namespace {

// The choice dialog answering a scripted position and keeping its labels.
class ScriptedChoice : public ISceneDialogs {
public:
    // Installing the double hands back the dialogs that were current, and these are kept so that
    // the destructor can put them back when the test's scope ends.
    explicit ScriptedChoice(int answer)
        : m_answer(answer)
        , m_previous(SetSceneDialogs(this))
    {
    }
    ~ScriptedChoice() override { SetSceneDialogs(m_previous); }
    bool RunHoushinDlg(CPersonList&, CUserHeishiPersonData*, CPersonData**, int*) override { return false; }
    int ShowSelectList(const LPCSTR* texts, int count, LPCSTR) override
    {
        // The texts are copied into strings, so the labels can still be compared after the
        // caller's pointer array is gone. A further call replaces them.
        labels.assign(texts, texts + count);
        return m_answer;
    }
    void RunKunrenDlg(int) override { }
    void ShowPersonView(CPersonData*, CForceData*) override { }

    std::vector<std::string> labels;

private:
    int m_answer;
    ISceneDialogs* m_previous;
};

class RuleSelectionTest : public StoryWorldTest {
protected:
    void SetUp() override
    {
        StoryWorldTest::SetUp();
        // Goes on top of the dialogs that the base set-up leaves in place, so it has to follow
        // that set-up; TearDown undoes the two in reverse order.
        InstallRuleSelection();
    }
    void TearDown() override
    {
        WithdrawRuleSelection();
        StoryWorldTest::TearDown();
    }
};

} // namespace

TEST_F(RuleSelectionTest, TheChoiceShowsItsLabelsAndAnswersThePlayersPick)
{
    // Position 1 comes back unchanged, while the negative answer of a closed dialog must turn into
    // 0, the first label.
    for (int answer : {1, -1}) {
        SCOPED_TRACE(answer);
        ScriptedChoice choice(answer);
        EXPECT_EQ(AskTwoWayChoice(DisplayText(9360), "保護", "處斬"), answer < 0 ? 0 : answer)
            << "a dialog left without a choice takes the first";
        EXPECT_EQ(choice.labels, std::vector<std::string>({"保護", "處斬"}));
    }
}

TEST_F(RuleSelectionTest, ASelectionWithoutLabelsIsHandedOn)
{
    ScriptedChoice choice(0);
    // The two doubles answer differently, 1 here and 0 from the choice dialog, so the value
    // returned tells which of them was asked.
    dialogs.choices = {1};
    EXPECT_EQ(GetRuleDialogs().ShowSelectDlg(DisplayText(9326), 2), 1) << "the answer installed before";
    EXPECT_TRUE(choice.labels.empty()) << "the choice dialog was not opened";
}

TEST_F(RuleSelectionTest, TheEmperorsQuestionOffersItsYesNoPair)
{
    // With the selection withdrawn, the question reaches the fixture's own dialogs, which record
    // the labels offered. TearDown withdraws once more, so a second withdrawal must do no harm.
    WithdrawRuleSelection();
    NewPerson(563, kPersonFree, &cityB->GetGarrison());
    forceA->SetKanshakuIndex(3);
    dialogs.choices = {1};
    EmperorCityTaken(forceA, cityB);
    ASSERT_EQ(dialogs.selections.size(), 1u);
    EXPECT_EQ(dialogs.selections[0], std::vector<std::string>({"是", "否"}));
}
