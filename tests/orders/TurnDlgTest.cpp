// The diplomatic answer dialogs: what each shows of the two forces and what
// is at stake, their end codes, and the gift's acceptance questions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/draw/VisualObject.h"
#include "orders/answer/OrderTurnDlg.h"
#include "tests/orders/OrderDlgWorld.h"
#include "tests/orders/ScriptedQuestions.h"
#include "tests/ui/CommonDialogFixture.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"

namespace {

// Answers the yes-or-no questions from a queue (yes when empty) and keeps
// the messages asked.
template <class Dialog> class Asking : public Scripted<Dialog> {
public:
    using Scripted<Dialog>::Scripted;
    // Public so that a test can queue its answers before the run and read the asked message
    // numbers after it.
    ScriptedQuestions questions;

protected:
    // Takes the place of the real question box, so no second modal loop runs. The text argument is
    // dropped: only the message number is recorded.
    bool AskQuestion(int message, LPCSTR) override { return questions.Ask(message); }
};

// The player's force is the one that answers. The envoy is put in the enemy city's garrison, so
// the force he speaks for is another one than the player's.
class TurnDlgTest : public OrderDlgWorld {
protected:
    void SetUp() override
    {
        OrderDlgWorld::SetUp();
        // The envoy takes number 40 and the captives of the later tests 41, so the two never share
        // a record.
        envoy = NewPerson(40, kPersonOfficer, &enemyCity->GetGarrison());
        player->SetProvisions(5000);
    }
    // Opens the dialog, reads on the second pass, then answers.
    template <class Dialog> int Open(Dialog& dialog, std::function<void()> read, int answer = kOrderCancelId)
    {
        // The empty first step lets one pass go by before read looks at the rows. Only
        // kOrderExecuteId ends the dialog by accepting; with the default answer it is refused.
        return RunThenClose(dialog, {[] {}, read}, answer == kOrderExecuteId);
    }
    CPersonData* envoy = nullptr;
};

} // namespace

TEST_F(TurnDlgTest, AGiftShowsOnlyItsOwnKindsLine)
{
    CItemData* item = GetItemByIndex(3);
    // The index is set again after Clear, so the record carries number 3 whatever Clear leaves in
    // it. The expected content below is the item's own name, read after this, so no particular
    // name is relied on.
    item->Clear();
    item->SetIndex(3);
    struct Case {
        const char* what;
        int funds, provisions;
        CItemData* item;
        std::string content;
        bool fundsLine, provisionsLine;
    };
    // Each case fills one of the three kinds and leaves the others at 0 or null. A gift of funds
    // or provisions must bring its own before-and-after line, an item neither.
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
        // Both flags start as the opposite of what is expected, so a read step that never ran
        // fails the checks instead of passing by luck.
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
        // The row is compared only where it exists. The player's 10000 and the gift of 300 make
        // 10300.
        if (c.fundsLine) {
            EXPECT_EQ(funds, "10000→10300");
        }
    }
}

TEST_F(TurnDlgTest, AcceptingAGiftFromAForceOwnUnitsAttackOrACorpsTargetsAsksFirstAndANoKeepsTheDialogOpen)
{
    // The corps aims at the giving force in all four cases, so 6123 is due whenever the questions
    // get that far. Only the attack differs from case to case and is set inside the loop.
    corps->SetPolicy(2);
    corps->SetTargetId(enemy->GetTypedId());
    // The attack question comes before the corps question, and a no ends the chain: in the third
    // case 6122 is refused and 6123 is never asked. With two yeses both numbers appear in that
    // order.
    const QuestionCase cases[] = {
        {"no to the corps", false, {false}, {6123}, 2},
        {"yes to the corps", false, {true}, {6123}, 1},
        {"no to the attack", true, {false}, {6122}, 2},
        {"yes to the attack, then to the corps", true, {true, true}, {6122, 6123}, 1},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetFieldUnitAttacking(c.attacking);
        CSupplyAmounts gift;
        gift.Set(300, 0, 0, nullptr);
        Asking<COrderHanteiZouteiDlg> dialog(envoy, player, gift);
        dialog.questions.answers = c.answers;
        bool openAfter = false;
        // Accept is pressed first and cancel afterwards. Code 1 therefore means that the
        // acceptance went through, and code 2 that a no held it back and the later cancel ended
        // the dialog.
        const int code = AcceptThenCancel(dialog, openAfter);
        EXPECT_EQ(dialog.questions.asked, c.asked);
        EXPECT_EQ(openAfter, c.code == 2);
        EXPECT_EQ(code, c.code);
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
    // The funds line stops at zero: 10000 less 25000 would be -15000 and shows as 0. The officer's
    // condition carries -1 as its amount and brings no funds line, which reads as an empty text.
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
        // Left to the default refusal, so no case accepts a condition and each one starts from the
        // same 10000.
        Open(henkan, [&] {
            shown = henkan.GetRowText("條件");
            funds = henkan.GetRowText("資金");
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(funds, c.funds);
        // The same condition goes through the second dialog, which must word it exactly as the
        // first did; the period row does not depend on the case.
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
    CPersonData* captive = NewPerson(41, kPersonCaptive, &enemyCity->GetGarrison());
    const AnswerCondition funds {AnswerCondition::kFunds, nullptr, 100, nullptr};
    CSupplyAmounts gift;
    gift.Set(300, 0, 0, nullptr);
    // Escape and a click on × first; whether it stayed open after them.
    const auto answer = [&](auto& dialog, int button, bool& open) {
        // Two steps are needed: the first sends Escape and the click on ×, the second looks one
        // pass later, when a dialog that had taken either of them would already be closing. The
        // real answer follows only then.
        return RunThenClose(dialog,
            {[&] {
                 ::SendMessage(dialog.m_hWnd, WM_KEYUP, VK_ESCAPE, 0);
                 Press(dialog, kOrderCloseId);
             },
                [&] { open = !dialog.IsClosing(); }},
            button == kOrderExecuteId);
    };
    // Filled by the surrender case alone, as only that one reads the replying force's row. It
    // outlives the loop and is checked once at the end.
    std::string replying;
    struct Case {
        const char* what;
        // Builds a new dialog on each call, because a dialog that has ended cannot give the second
        // answer.
        std::function<int(int button, bool& open)> run;
    };
    const Case cases[] = {
        {"surrender",
            [&](int button, bool& open) {
                Scripted<COrderHanteiKankokuDlg> dialog(envoy, player);
                const int code = answer(dialog, button, open);
                // Read after the run has ended, so the row's text must still be there when the
                // modal loop is over.
                replying = dialog.GetRowText("回覆勢力");
                return code;
            }},
        {"gift",
            [&](int button, bool& open) {
                Scripted<COrderHanteiZouteiDlg> dialog(envoy, player, gift);
                return answer(dialog, button, open);
            }},
        {"the return's condition",
            [&](int button, bool& open) {
                Scripted<COrderHoryoHenkanDlg> dialog(ruler, enemy, captive, funds);
                return answer(dialog, button, open);
            }},
        {"the request's condition",
            [&](int button, bool& open) {
                Scripted<COrderHanteiYouseiDlg> dialog(ruler, enemy, facilities[3], funds);
                return answer(dialog, button, open);
            }},
    };
    for (const Case& c : cases) {
        // Each dialog is answered both ways. The end code is 1 for accepting and 2 for refusing,
        // and the attempts to close it beforehand must not change either.
        for (const int button : {kOrderExecuteId, kOrderCancelId}) {
            SCOPED_TRACE(std::string(c.what) + (button == kOrderExecuteId ? " 允諾" : " 拒絕"));
            bool open = false;
            EXPECT_EQ(c.run(button, open), button == kOrderExecuteId ? 1 : 2);
            EXPECT_TRUE(open);
        }
    }
    EXPECT_EQ(replying, std::string(player->GetName()));
}

TEST_F(TurnDlgTest, ASurrenderDemandShowsTheDemandingForceBesideTheReplyingOneWithNamePrestigeAndSoldiers)
{
    CForceData* demanding = envoy->GetForce();
    // The row checks below mean something only if the envoy's force is a real one and not the
    // player's; otherwise both columns would show the same values.
    ASSERT_TRUE(IsGameObjectValid(demanding));
    ASSERT_NE(demanding, player);
    Scripted<COrderHanteiKankokuDlg> dialog(envoy, player);
    std::vector<std::string> values;
    RECT caption[6] {}, value[6] {};
    std::string left, right;
    Open(dialog, [&] {
        // Captions have the odd numbers from 1101 and values the even ones from 1102. The first
        // three pairs belong to the demanding force, the last three to the replying one: k = 4
        // reads caption 1109 and value 1110, the replying force's prestige.
        for (int k = 0; k < 6; ++k) {
            values.push_back(dialog.GetShownText(1102 + 2 * k));
            if (CVisualObject* object = dialog.GetControlObject(1101 + 2 * k))
                object->GetRect(&caption[k]);
            if (CVisualObject* object = dialog.GetControlObject(1102 + 2 * k))
                object->GetRect(&value[k]);
        }
        left = dialog.GetRowText("執行勢力");
        right = dialog.GetRowText("回覆勢力");
    });
    // Listed in the order of the control numbers, name, prestige and soldiers for each force, so
    // one comparison covers all six values. Entries 0 and 3 are the two names, used again for the
    // row texts.
    const std::vector<std::string> expected {std::string(demanding->GetName()), std::to_string(demanding->GetPrestige()),
        std::to_string(demanding->GetTotalTroops()), std::string(player->GetName()),
        std::to_string(player->GetPrestige()), std::to_string(player->GetTotalTroops())};
    EXPECT_EQ(values, expected);
    EXPECT_EQ(left, expected[0]);
    EXPECT_EQ(right, expected[3]);
    // Row k of the demanding force is matched with row k + 3 of the replying one. Equal left edges
    // make a column, equal tops make a line, and the right caption may touch the left value but
    // not overlap it.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(caption[k].left, caption[0].left) << "the demanding force's column";
        EXPECT_EQ(caption[k + 3].top, caption[k].top) << "both forces' rows on one line";
        EXPECT_GE(caption[k + 3].left, value[k].right) << "the replying force's column to the right";
    }
}
