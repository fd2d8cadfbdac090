// The diplomatic answer dialogs: what each shows of the two forces and what
// is at stake, their end codes, and the gift's acceptance questions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "orders/answer/OrderTurnDlg.h"
#include "tests/orders/OrderDlgWorld.h"
#include "tests/orders/ScriptedQuestions.h"
#include "tests/ui/CommonDialogFixture.h"
#include "world/records/ItemData.h"

namespace {

// Answers the yes-or-no questions from a queue (yes when empty) and keeps
// the messages asked.
template <class Dialog> class Asking : public Scripted<Dialog> {
public:
    using Scripted<Dialog>::Scripted;
    ScriptedQuestions questions;

protected:
    bool AskQuestion(int message, LPCSTR) override { return questions.Ask(message); }
};

class TurnDlgTest : public OrderDlgWorld {
protected:
    void SetUp() override
    {
        OrderDlgWorld::SetUp();
        envoy = NewPerson(40, kPersonOfficer, &enemyCity->GetGarrison());
        player->SetProvisions(5000);
    }
    // Opens the dialog, reads on the second pass, then answers.
    template <class Dialog> int Open(Dialog& dialog, std::function<void()> read, int answer = kOrderCancelId)
    {
        return RunThenClose(dialog, {[] {}, read}, answer == kOrderExecuteId);
    }
    CPersonData* envoy = nullptr;
};

} // namespace

TEST_F(TurnDlgTest, AGiftShowsOnlyItsOwnKindsLine)
{
    CItemData* item = GetItemByIndex(3);
    item->Clear();
    item->SetIndex(3);
    struct Case {
        const char* what;
        int funds, provisions;
        CItemData* item;
        std::string content;
        bool fundsLine, provisionsLine;
    };
    const Case cases[] = {
        {"funds", 300, 0, nullptr, "資金300", true, false},
        {"provisions", 0, 2000, nullptr, "兵糧2000", false, true},
        {"an item", 0, 0, item, item->GetName(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSupplyAmounts gift;
        gift.Set(c.funds, c.provisions, 0, c.item);
        Scripted<COrderHanteiZouteiDlg> dialog(envoy, player, gift);
        std::string content, funds;
        bool fundsLine = !c.fundsLine, provisionsLine = !c.provisionsLine;
        Open(dialog, [&] {
            content = dialog.GetRowText("贈與內容");
            fundsLine = dialog.HasRow("資金");
            provisionsLine = dialog.HasRow("兵糧");
            funds = dialog.GetRowText("資金");
        });
        EXPECT_EQ(content, c.content);
        EXPECT_EQ(fundsLine, c.fundsLine);
        EXPECT_EQ(provisionsLine, c.provisionsLine);
        if (c.fundsLine)
            EXPECT_EQ(funds, "10000→10300");
    }
}

TEST_F(TurnDlgTest, AcceptingAGiftFromAForceACorpsTargetsAsksFirstAndANoKeepsTheDialogOpen)
{
    corps->SetPolicy(2);
    corps->SetTargetId(enemy->GetTypedId());
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        CSupplyAmounts gift;
        gift.Set(300, 0, 0, nullptr);
        Asking<COrderHanteiZouteiDlg> dialog(envoy, player, gift);
        dialog.questions.answers = {yes};
        bool openAfter = false;
        const int code = RunThenClose(dialog, {[&] { Press(dialog, kOrderExecuteId); },
                                                  [&] {
                                                      openAfter = !dialog.IsClosing();
                                                      Press(dialog, kOrderCancelId);
                                                  }});
        EXPECT_EQ(dialog.questions.asked, std::vector<int> {6123});
        EXPECT_EQ(openAfter, !yes);
        EXPECT_EQ(code, yes ? 1 : 2);
    }
}

TEST_F(TurnDlgTest, DecisionsShowTheConditionAsItsKindAndTheFundsLeft)
{
    struct Case {
        const char* what;
        AnswerCondition condition;
        std::string shown;
        std::string funds; // empty: no funds line
    };
    const Case cases[] = {
        {"funds above the funds leave 0", {AnswerCondition::kFunds, nullptr, 25000, nullptr}, "資金25000",
            "10000→0"},
        {"131,077 is an amount of funds, never a person", {AnswerCondition::kFunds, nullptr, 131077, nullptr},
            "資金131077", "10000→0"},
        {"an officer", {AnswerCondition::kOfficer, officer, -1, nullptr}, officer->GetFullName(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPersonData* captive = NewPerson(41, kPersonCaptive, &enemyCity->GetGarrison());
        Scripted<COrderHoryoHenkanDlg> henkan(ruler, enemy, captive, c.condition);
        std::string shown, funds;
        Open(henkan, [&] {
            shown = henkan.GetRowText("條件");
            funds = henkan.GetRowText("資金");
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(funds, c.funds);
        Scripted<COrderHanteiYouseiDlg> yousei(ruler, enemy, facilities[3], c.condition);
        std::string days;
        Open(yousei, [&] {
            shown = yousei.GetRowText("條件");
            days = yousei.GetRowText("請求期間");
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(days, "180日") << "the request period is always 180 days";
    }
}

TEST_F(TurnDlgTest, OnlyTheAcceptAnswerEndsWithOneAndEscapeLeavesItOpen)
{
    for (const int button : {kOrderExecuteId, kOrderCancelId}) {
        Scripted<COrderHanteiKankokuDlg> dialog(envoy, player);
        bool open = false;
        std::string troops;
        const int code = RunThenClose(dialog,
            {[&] {
                 ::SendMessage(dialog.m_hWnd, WM_KEYUP, VK_ESCAPE, 0);
                 Press(dialog, kOrderCloseId);
             },
                [&] {
                    open = !dialog.IsClosing();
                    troops = dialog.GetRowText("回覆勢力");
                }},
            button == kOrderExecuteId);
        EXPECT_TRUE(open);
        EXPECT_EQ(troops, std::string(player->GetName()));
        EXPECT_EQ(code, button == kOrderExecuteId ? 1 : 2);
    }
}
