// The conditional answers: the condition each choice leaves, the buttons a
// force without funds, items or captives cannot use, the strategist's line,
// and the questions before a request is granted.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "orders/answer/OrderJoukenDlg.h"
#include "tests/orders/OrderDlgWorld.h"
#include "tests/orders/ScriptedQuestions.h"
#include "tests/ui/CommonDialogFixture.h"
#include "world/records/ItemData.h"

namespace {

// The choices answered at once (the captive and item lists' first, the
// amount given), the strategist's lines and the questions kept.
template <class Dialog> class Answered : public Scripted<Dialog> {
public:
    using Scripted<Dialog>::Scripted;
    int amount = 500;
    ScriptedQuestions questions;
    std::vector<int> said;

protected:
    // Takes the head of the list the dialog offers and reports it as picked, so no list opens. The
    // case expecting held relies on him being at that head.
    bool ChooseCaptive(CPersonList& captives, CPersonData*& chosen) override
    {
        chosen = DowncastGameObject<CPersonData>(captives.GetHead());
        return true;
    }
    bool ChooseAmount(int, int& entered) override
    {
        entered = amount;
        return true;
    }
    bool ChooseItem(CItemList& items, CItemData*& chosen) override
    {
        chosen = DowncastGameObject<CItemData>(items.GetHead());
        return true;
    }
    void StrategistSays(CPersonData*, int message) override { said.push_back(message); }
    // Each question is recorded and answered from the scripted answers. The text argument is
    // dropped, so the tests check message numbers only.
    bool AskQuestion(int message, LPCSTR) override { return questions.Ask(message); }
};

class JoukenDlgTest : public OrderDlgWorld {
protected:
    // Builds a player who can meet every kind of request: held is a captive in his city whose home
    // corps is the asker's, and item 3 belongs to his ruler. The test of the force without means
    // takes these away again one by one.
    void SetUp() override
    {
        OrderDlgWorld::SetUp();
        envoy = NewPerson(40, kPersonOfficer, &enemyCity->GetGarrison());
        player->SetStrategist(NewPerson(41, kPersonStrategist, &city->GetGarrison()));
        held = NewPerson(42, kPersonCaptive, &city->GetGarrison());
        held->SetHomeCorps(enemy);
        CItemData* item = GetItemByIndex(3);
        item->Clear();
        item->SetIndex(3);
        item->SetState(CItemData::kStateHeld);
        item->GiveTo(ruler, TRUE);
    }
    // Compares all four fields, so a value left over from an earlier choice fails. After an amount
    // of 500 and then a captive, the amount must be back at -1.
    static bool Same(const AnswerCondition& a, const AnswerCondition& b)
    {
        return a.kind == b.kind && a.officer == b.officer && a.amount == b.amount && a.item == b.item;
    }
    CPersonData* envoy = nullptr;
    CPersonData* held = nullptr;
};

} // namespace

// Each case runs its presses as separate passes between two readings of the 無 button, then closes
// the dialog by accepting or refusing and compares the condition it reports.
TEST_F(JoukenDlgTest, EachChoiceHoldsOneConditionAndRefusingReportsNoAnswer)
{
    const AnswerCondition noAnswer;
    struct Case {
        const char* what;
        std::vector<int> presses;
        bool accept;
        AnswerCondition expected;
        bool noneOnAtEnd;
    };
    const Case cases[] = {
        {"允諾 before any choice", {}, true, noAnswer, false},
        {"refusing after an amount", {COrderJoukenDlg::kFundsButton}, false, noAnswer, true},
        {"a captive after an amount clears the amount",
            {COrderJoukenDlg::kFundsButton, COrderJoukenDlg::kCaptiveButton}, true,
            {AnswerCondition::kOfficer, held, -1, nullptr}, true},
        {"無 after a condition", {COrderJoukenDlg::kItemButton, COrderJoukenDlg::kNoneButton}, true,
            {AnswerCondition::kNone, nullptr, -1, nullptr}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answered<COrderJoukenHenkanDlg> dialog(envoy, player, held);
        std::vector<std::function<void()>> passes;
        // Both flags start as the opposite of what is expected, so a pass that never runs fails
        // the test instead of slipping through.
        bool noneAtStart = true, noneAtEnd = !c.noneOnAtEnd;
        passes.push_back([&] { noneAtStart = dialog.IsControlEnabled(COrderJoukenDlg::kNoneButton) != FALSE; });
        // The id is captured by value because the passes run after this loop has ended. The dialog
        // can be captured by reference, as it lives until the end of the case.
        for (int id : c.presses)
            passes.push_back([&dialog, id] { Press(dialog, id); });
        passes.push_back([&] { noneAtEnd = dialog.IsControlEnabled(COrderJoukenDlg::kNoneButton) != FALSE; });
        RunThenClose(dialog, passes, c.accept);
        EXPECT_FALSE(noneAtStart) << "無 needs a condition first";
        EXPECT_EQ(noneAtEnd, c.noneOnAtEnd);
        EXPECT_TRUE(Same(dialog.GetCondition(), c.expected)) << "kind " << dialog.GetCondition().kind;
    }
}

TEST_F(JoukenDlgTest, AForceWithoutFundsItemsOrCaptivesCannotAskForThem)
{
    player->SetFunds(0);
    CItemData* item = GetItemByIndex(3);
    ruler->RemoveItemFromList(item);
    item->Clear();
    // The captive stays in the player's city but now belongs to member's force, so the asker,
    // enemy, has nobody there to ask for.
    held->SetHomeCorps(member);
    Scripted<COrderJoukenHenkanDlg> dialog(envoy, player, held);
    bool captives = true, funds = true, items = true;
    RunThenClose(dialog, {[&] {
        captives = dialog.IsControlEnabled(COrderJoukenDlg::kCaptiveButton) != FALSE;
        funds = dialog.IsControlEnabled(COrderJoukenDlg::kFundsButton) != FALSE;
        items = dialog.IsControlEnabled(COrderJoukenDlg::kItemButton) != FALSE;
    }});
    EXPECT_FALSE(captives) << "he holds none of the asker's";
    EXPECT_FALSE(funds);
    EXPECT_FALSE(items);
}

TEST_F(JoukenDlgTest, TheStrategistSpeaksToAPlayerAskerElseByTheAskersRule)
{
    struct Case {
        const char* what;
        bool askerIsPlayer;
        bool ruleAccepts;
        int said;
    };
    const Case cases[] = {
        {"a player's force asks", true, false, 7321},
        {"a computer force that would accept", false, true, 7333},
        {"a computer force that would refuse", false, false, 7337},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enemy->SetPlayerControlled(c.askerIsPlayer);
        int ruleAsked = 0;
        // The rule is set on the class, not on one dialog, and this lambda refers to the case's
        // locals. Each case therefore sets its own, and the last one is cleared after the loop.
        COrderJoukenDlg::SetAcceptanceRule([&](CPersonData*, CForceData*, const AnswerCondition& condition) {
            ++ruleAsked;
            EXPECT_EQ(condition.kind, AnswerCondition::kFunds);
            return c.ruleAccepts;
        });
        Answered<COrderJoukenHenkanDlg> dialog(envoy, player, held);
        RunThenClose(dialog, {[&] { Press(dialog, COrderJoukenDlg::kFundsButton); }});
        EXPECT_EQ(dialog.said, std::vector<int> {c.said});
        EXPECT_EQ(ruleAsked, c.askerIsPlayer ? 0 : 1);
    }
    COrderJoukenDlg::SetAcceptanceRule(nullptr);
    enemy->SetPlayerControlled(false);
}

TEST_F(JoukenDlgTest, GrantingARequestAsksAboutTheLinkTheAttackThenTheCorpsAndANoKeepsItOpen)
{
    // The link and the corps's policy and target hold for every case; only the attack varies. That
    // is why 6420 always comes first and 6122 appears between it and 6123 only when the unit is
    // attacking.
    player->SetLinkedForce(member);
    corps->SetPolicy(2);
    corps->SetTargetId(enemy->GetTypedId());
    const QuestionCase cases[] = {
        {"no to the link", false, {false}, {6420}, 2},
        {"no to the corps", false, {true, false}, {6420, 6123}, 2},
        {"yes to both", false, {true, true}, {6420, 6123}, 1},
        {"no to the attack", true, {true, false}, {6420, 6122}, 2},
        {"yes to all three", true, {true, true, true}, {6420, 6122, 6123}, 1},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetFieldUnitAttacking(c.attacking);
        Answered<COrderJoukenYouseiDlg> dialog(envoy, player, facilities[3]);
        dialog.questions.answers = c.answers;
        bool openAfter = false;
        const int code = AcceptThenCancel(dialog, openAfter);
        EXPECT_EQ(dialog.questions.asked, c.asked);
        // Code 2 comes from the cancel that follows a dialog left open by a no. Code 1 means the
        // accept closed it, so being open afterwards and code 2 must go together.
        EXPECT_EQ(openAfter, c.code == 2);
        EXPECT_EQ(code, c.code);
    }
}
