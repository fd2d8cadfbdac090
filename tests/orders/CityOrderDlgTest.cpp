// The order dialogs of the city commands on the command fixture world: the
// five that choose officers for a development (patrol, cultivation, repair,
// commerce, training) and the three that add an amount (buy, sell,
// conscription). Each opens modally where a chooser, a pad or a button is
// scripted, and is read where it shows its choice.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "commands/NaiseiExec.h"
#include "orders/person/OrderBaibaiDlg.h"
#include "orders/person/OrderDevelopmentDlg.h"
#include "panels/list/VornListDlg.h"
#include "tests/orders/ModalAnswers.h"
#include "tests/orders/OrderDlgWorld.h"
#include "tests/ui/CommonDialogFixture.h"
#include "tests/ui/DialogKitFixture.h"
#include "world/records/GameProgress.h"

namespace {

// Sets up the world for the order dialogs and drives them without a user. A test builds its
// candidates with Officers, queues the replies for the choosers and pads in a ModalAnswers, and
// then either creates the dialog and reads it or hands Run a list of actions, one for each pass.
// Funds, provisions and the monthly divisor belong to the shared world, so a test sets them before
// the dialog reads them, or refreshes the dialog afterwards. Values that exist only while the
// dialog is open are copied out by an action and checked after Run returns.
class CityOrderDlgTest : public OrderDlgWorld {
protected:
    void SetUp() override
    {
        // Has to come first, because the player used below is set up by the base fixture.
        OrderDlgWorld::SetUp();
        player->SetProvisions(20000);
        GetGameProgress().SetMonthlyDivisor(10);
    }

    // Officers of the place with the ability as their intelligence,
    // leadership, war and politics.
    CPersonList& Officers(CChiikiBuildingData* place, std::vector<int> abilities, bool withRuler = false)
    {
        CPersonList& list = m_lists.emplace_back();
        // The ruler takes index 0 of the list. The chooser may still show him in another row, as
        // the test with seven candidates does.
        if (withRuler)
            list.Add(ruler);
        for (int ability : abilities) {
            // The running count gives every officer of a test a number of his own, even over
            // several calls: the first gets 20, the next 21.
            CPersonData* person = NewPerson(20 + m_made++, kPersonOfficer, &place->GetGarrison(), ability, ability);
            person->SetBaseIntelligence(ability);
            person->SetBaseAbility(kAbilityPolitics, ability);
            // Comes after the base values, so that the abilities in force are worked out from the
            // new ones.
            person->RecalcAbilities();
            list.Add(person);
        }
        return list;
    }
    // Runs the dialog modally: before each pass the next action, the last
    // one ends it. Answers the end code.
    template <class Dialog> static int Run(Scripted<Dialog>& dialog, std::vector<std::function<void()>> actions)
    {
        dialog.limit = 400;
        // The script refers to the actions by reference, and they live only until Run returns. It
        // therefore serves this one DoModal call.
        dialog.script = [&](int pass) {
            // Passes count from 1, so pass 1 runs action 0. Passes beyond the list do nothing,
            // which is why the last action has to close the dialog.
            if (pass <= static_cast<int>(actions.size()))
                actions[static_cast<size_t>(pass - 1)]();
        };
        return dialog.DoModal();
    }
    // A std::list keeps its elements in place when it grows, so the references returned by
    // Officers stay valid after further calls. A vector could move them.
    std::list<CPersonList> m_lists;
    int m_made = 0;
};

using DevelopmentMaker = std::function<std::unique_ptr<COrderDevelopmentDlg>(const CPersonList&)>;
// Turns a dialog type into a value, so that a table of cases can name the dialog each row is to
// create.
template <class Dialog> DevelopmentMaker Maker()
{
    return [](const CPersonList& c) { return std::make_unique<Dialog>(c); };
}

} // namespace

// --- the five development dialogs ------------------------------------------------------

TEST_F(CityOrderDlgTest, ALoneCandidateIsChosenAtOnceAndOnlyTheCommandsThatCostNeedFunds)
{
    struct Case {
        const char* what;
        DevelopmentMaker make;
        int funds;
        bool execute;
    };
    // One officer costs 50: the commands that charge can be executed at 50 and not at 49, while
    // training can be executed with no funds at all.
    const Case cases[] = {
        {"巡察 at 50", Maker<COrderJunsatsuDlg>(), 50, true},
        {"開墾 at 49", Maker<COrderKaikonDlg>(), 49, false},
        {"修築 at 50", Maker<COrderKaishuuDlg>(), 50, true},
        {"商業 at 49", Maker<COrderShougyouDlg>(), 49, false},
        {"商業 at 50", Maker<COrderShougyouDlg>(), 50, true},
        {"訓練 at 0", Maker<COrderKunrenDlg>(), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The funds are set before the dialog is created, because the state of its buttons is read
        // straight after creation.
        player->SetFunds(c.funds);
        // No abilities and the ruler included makes a list of exactly one candidate. With nothing
        // left to choose, the choose button is off.
        std::unique_ptr<COrderDevelopmentDlg> dialog = c.make(Officers(city, {}, true));
        ASSERT_TRUE(dialog->CreateDefault());
        EXPECT_EQ(dialog->GetChosen().GetCount(), 1);
        EXPECT_FALSE(dialog->IsControlEnabled(COrderDevelopmentDlg::kChooseButton));
        EXPECT_EQ(dialog->IsControlEnabled(kOrderExecuteId), c.execute);
    }
}

TEST_F(CityOrderDlgTest, FundsOf149PayForTwoOfficersNotThreeAndTheChooserRefusesTheThird)
{
    CPersonList& three = Officers(city, {70, 60, 50});
    // The replies are used in the order they are queued, one for each time the chooser opens, so
    // they must match the two presses of the choose button below.
    ModalAnswers answers;
    answers.Rows({0, 1, 2});
    answers.Rows({2}); // the third again: off
    Scripted<COrderJunsatsuDlg> dialog(three);
    // These start at values the checks below reject, so an action that never ran makes the test
    // fail.
    int colourOfThree = -1, hoverOfThree = -1, colourOfTwo = -1;
    bool executeOfThree = true, executeOfTwo = false;
    std::string fundsOfThree;
    Run(dialog,
        {[&] { Send(dialog, COrderDevelopmentDlg::kChooseButton); },
            [&] {
                // The funds fall only after the three are chosen, because the chooser makes its
                // own check of the cost and would refuse the third at 149. The dialog does not
                // learn of the change until its preview is refreshed.
                player->SetFunds(149);
                dialog.RefreshPreview();
            },
            [&] {
                // The state with three officers is read before the chooser opens again, since the
                // new choice replaces it.
                colourOfThree = dialog.GetFundsColour();
                executeOfThree = dialog.IsControlEnabled(kOrderExecuteId);
                hoverOfThree = HoverExplanation(dialog, kOrderExecuteId);
                fundsOfThree = dialog.GetShownText(1104);
                Send(dialog, COrderDevelopmentDlg::kChooseButton);
            },
            [&] {
                colourOfTwo = dialog.GetFundsColour();
                executeOfTwo = dialog.IsControlEnabled(kOrderExecuteId);
            },
            [&] { Send(dialog, kOrderCancelId); }});
    EXPECT_EQ(colourOfThree, COrderDevelopmentDlg::kColourShort);
    // Three officers cost 3 * 50 = 150, one more than the 149 at hand. Two cost 100, which fits.
    EXPECT_EQ(fundsOfThree, "150/149");
    EXPECT_FALSE(executeOfThree);
    EXPECT_EQ(hoverOfThree, COrderDevelopmentDlg::kUnaffordable);
    EXPECT_EQ(colourOfTwo, COrderDevelopmentDlg::kColourNormal);
    EXPECT_TRUE(executeOfTwo);
    EXPECT_EQ(dialog.GetShownText(1104), "100/149");
    EXPECT_TRUE(dialog.GetResult().IsEmpty()) << "中止 hands nothing on";

    // The chooser's own check at 149 funds.
    CPersonList two;
    two.Add(three.GetAtIndex(0));
    two.Add(three.GetAtIndex(1));
    // The check answers 0 for a party that costs too much and 1 for one that may be chosen.
    EXPECT_EQ(COrderDevelopmentDlg::CanAffordDevelopment(three), 0);
    EXPECT_EQ(COrderDevelopmentDlg::CanAffordDevelopment(two), 1);
}

TEST_F(CityOrderDlgTest, AtMostFiveOfficersAndTheRulerHeadsThemWhateverHisAbility)
{
    // With 10 he is below every other candidate, whose abilities run from 90 down to 40, so his
    // place at the head cannot come from his ability.
    ruler->SetBaseIntelligence(10);
    ruler->RecalcAbilities();
    CPersonList& seven = Officers(city, {90, 80, 70, 60, 50, 40}, true);
    ModalAnswers answers;
    // Seven rows are picked, but the limit leaves five officers in the result.
    answers.Rows({6, 5, 4, 3, 2, 1, 0}); // the ruler, least able, stands last
    Scripted<COrderJunsatsuDlg> dialog(seven);
    const int code = Run(dialog,
        {[&] { Send(dialog, COrderDevelopmentDlg::kChooseButton); }, [&] { Send(dialog, kOrderExecuteId); }});
    EXPECT_EQ(code, 1);
    ASSERT_EQ(dialog.GetResult().GetCount(), 5);
    EXPECT_EQ(dialog.GetResult().GetHead(), ruler);
    EXPECT_EQ(dialog.GetChosen().GetHead(), ruler);
}

TEST_F(CityOrderDlgTest, ARepairPartyAtABuildingPassesTheChooserYetNeedsFiftyFundsAnOfficerToExecute)
{
    CBuildingData* fort = facilities[3];
    CPersonList& party = Officers(fort, {60, 50, 40});
    // One short of the 100 that two officers cost, yet enough for a single one.
    player->SetFunds(99);
    // The party of three would cost 150, so this answer shows that the funds are not weighed here.
    // The execute button weighs them later.
    EXPECT_EQ(COrderDevelopmentDlg::CanAffordDevelopment(party), 1) << "no city: any count passes";
    ModalAnswers answers;
    answers.Rows({0, 1});
    Scripted<COrderKaishuuDlg> dialog(party);
    bool execute = true;
    int hover = -1;
    Run(dialog, {[&] { Send(dialog, COrderDevelopmentDlg::kChooseButton); },
                    [&] {
                        execute = dialog.IsControlEnabled(kOrderExecuteId);
                        hover = HoverExplanation(dialog, kOrderExecuteId);
                    },
                    [&] { Send(dialog, kOrderCancelId); }});
    EXPECT_EQ(dialog.GetChosen().GetCount(), 2);
    EXPECT_FALSE(execute);
    EXPECT_EQ(hover, COrderDevelopmentDlg::kUnaffordable);
    // The repair dialog shows its cost in control 1103, where the patrol dialog uses 1104.
    EXPECT_EQ(dialog.GetShownText(1103), "100/99");
}

// --- the three amount dialogs ----------------------------------------------------------

TEST_F(CityOrderDlgTest, TheTradePadsOpenAtTheirMaximumAndProjectWithTheRateConscriptionOpensAtItsAmount)
{
    // 25 does not divide evenly by 7, so the two directions of rounding give different results: 25
    // / 7 is 3.57, which makes 4 when buying and 3 when selling.
    GetGameProgress().SetMonthlyDivisor(7);
    const int funds = player->GetFunds();
    const int provisions = player->GetProvisions();
    CPersonList& one = Officers(city, {}, true);
    struct Case {
        const char* what;
        std::function<std::unique_ptr<COrderAmountDlg>()> make;
        int funds25; // the funds row of the pad at 25
        int second25; // its second row (the provisions row of a trade) at 25
        int initialOffset; // the pad's initial value: 0 for the trades, the amount for conscription
    };
    // Conscription does not follow the divisor of 7 set above. It reckons with 10, and 25 / 10
    // rounded up costs 3, where 7 would have made it 4.
    const Case cases[] = {
        {"買進: 25 / 7 rounded up", [&] { return std::make_unique<COrderKounyuuDlg>(one); }, funds - 4, provisions + 25, 0},
        {"賣出: 25 / 7 rounded down", [&] { return std::make_unique<COrderBaikyakuDlg>(one); }, funds + 3, provisions - 25, 0},
        {"徵兵: 25 / 10 rounded up", [&] { return std::make_unique<COrderChouheiDlg>(one); }, funds - 3,
            city->GetRecruitPool() - 25, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<COrderAmountDlg> dialog = c.make();
        ASSERT_TRUE(dialog->CreateDefault());
        // The maximum depends on the officers chosen, so it is asked for with the dialog's present
        // choice.
        const int maximum = dialog->GetMaximum(dialog->GetChosen());
        EXPECT_GT(maximum, 0);
        EXPECT_EQ(dialog->GetAmount(), maximum) << "a lone officer brings his maximum";
        const NumberRequest request = dialog->MakeAmountRequest();
        EXPECT_EQ(request.minimum, 1);
        EXPECT_EQ(request.maximum, maximum);
        // The trades pass 0, which is below the minimum of 1, and the pad then opens at its
        // maximum. Conscription passes its amount, which here equals the maximum because a lone
        // officer brings it.
        EXPECT_EQ(request.initial, c.initialOffset ? dialog->GetAmount() : 0);
        // The rows stand in a different order: a trade has provisions in row 0 and funds in row 1,
        // conscription has the recruit pool in row 1 and funds in row 2.
        const CalcPreviewRow& fundsRow = c.initialOffset ? request.rows[2] : request.rows[1];
        const CalcPreviewRow& secondRow = c.initialOffset ? request.rows[1] : request.rows[0];
        // The row's function projects the value for any typed amount, so it can be checked at 25
        // without opening the pad.
        EXPECT_EQ(fundsRow.function(25), c.funds25);
        EXPECT_EQ(secondRow.function(25), c.second25);
        CCalcDlg pad(request.minimum, request.maximum, request.initial, 0, FALSE, request.title);
        EXPECT_EQ(pad.GetValue(), maximum) << "the pad opens at the maximum (conscription: its amount)";
        if (!c.initialOffset) {
            EXPECT_EQ(dialog->GetShownText(1107), "資金1可換兵糧 7 ");
        }
    }
}

TEST_F(CityOrderDlgTest, ATradeKeepsATypedAmountForTheSameOfficersWhileConscriptionStartsAgainAtItsMaximum)
{
    CPersonList& two = Officers(city, {80, 70});
    struct Case {
        const char* what;
        std::function<void(const CPersonList&, std::function<void(COrderAmountDlg&)>)> open;
        bool keeps;
    };
    // The pointer passed in carries only the dialog's type. It is null and is never followed.
    const auto runner = [this](auto* tag) {
        using Dialog = std::remove_pointer_t<decltype(tag)>;
        return [this](const CPersonList& candidates, std::function<void(COrderAmountDlg&)> check) {
            Scripted<Dialog> dialog(candidates);
            // Seven passes: choose two officers, type an amount, confirm the same two, check,
            // choose another set, check, cancel. Both checks run while the dialog is open.
            Run(dialog, {[&] { Send(dialog, COrderAmountDlg::kChooseButton); },
                            [&] { Send(dialog, COrderAmountDlg::kAmountButton); },
                            [&] { Send(dialog, COrderAmountDlg::kChooseButton); }, [&] { check(dialog); },
                            [&] { Send(dialog, COrderAmountDlg::kChooseButton); }, [&] { check(dialog); },
                            [&] { Send(dialog, kOrderCancelId); }});
        };
    };
    const Case cases[] = {
        {"買進", runner(static_cast<COrderKounyuuDlg*>(nullptr)), true},
        {"徵兵", runner(static_cast<COrderChouheiDlg*>(nullptr)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case. The replies follow the order of the openings: chooser, pad,
        // chooser, chooser.
        ModalAnswers answers;
        answers.Rows({0, 1});
        answers.Amount(12);
        answers.List([](CVornListDlg& d) { Send(d, CVornListDlg::kOkButton); }); // the same two again
        answers.Rows({1}); // then one of them
        std::vector<int> amounts, maxima;
        c.open(two, [&](COrderAmountDlg& d) {
            // The amount and the maximum are taken at the same moment, because the maximum changes
            // with the officers chosen.
            amounts.push_back(d.GetAmount());
            maxima.push_back(d.GetMaximum(d.GetChosen()));
        });
        // Stops here if a check did not run, since the lines below index both entries.
        ASSERT_EQ(amounts.size(), 2u);
        // After the same officers are confirmed, a purchase still has the typed 12, while
        // conscription is back at the maximum.
        EXPECT_EQ(amounts[0], c.keeps ? 12 : maxima[0]) << "the same officers";
        EXPECT_EQ(amounts[1], maxima[1]) << "another set";
        // If the maximum were 12 as well, keeping the amount and starting again would look the
        // same.
        EXPECT_NE(maxima[0], 12);
    }
}

TEST_F(CityOrderDlgTest, ExecuteStaysOffWithoutAnOfficerOrWithoutAnAmount)
{
    // With two candidates nobody is chosen in advance, so the dialog opens without an officer.
    CPersonList& two = Officers(city, {80, 70});
    COrderKounyuuDlg none(two);
    ASSERT_TRUE(none.CreateDefault());
    EXPECT_FALSE(none.IsControlEnabled(kOrderExecuteId));
    EXPECT_FALSE(none.IsControlEnabled(COrderAmountDlg::kAmountButton));
    // The provisions from SetUp stand before the arrow, and the place after it stays blank while
    // there is no amount to project.
    EXPECT_EQ(none.GetShownText(1105), "20000→   ");

    // A damaged market rate: the limit is 0, so no amount and no 執行.
    GetGameProgress().SetMonthlyDivisor(0);
    // The ruler alone is chosen at once, so the missing amount is what keeps the execute button
    // off here, not a missing officer.
    Scripted<COrderBaikyakuDlg> lone(Officers(city, {}, true));
    bool execute = true;
    int hover = -1;
    // The first pass does nothing, so the button and its hover text are read on the second.
    Run(lone, {[] {},
                  [&] {
                   execute = lone.IsControlEnabled(kOrderExecuteId);
                   hover = HoverExplanation(lone, kOrderExecuteId);
               },
                  [&] { Send(lone, kOrderCancelId); }});
    EXPECT_EQ(lone.GetAmount(), 0);
    EXPECT_FALSE(execute);
    EXPECT_EQ(hover, 8158);
}
