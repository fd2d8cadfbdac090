// The personnel order dialogs on the command fixture world: strategist,
// execution, reward, bestowal and confiscation. Each table builds the world
// a case needs, opens the dialog (modally where a chooser or a button is
// scripted) and reads what it shows and what it hands back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "orders/OrderDialogs.h"
#include "orders/person/OrderBosshuuDlg.h"
#include "orders/person/OrderGunshiDlg.h"
#include "orders/person/OrderHoubiDlg.h"
#include "orders/person/OrderJuyoDlg.h"
#include "orders/person/OrderShodanDlg.h"
#include "orders/person/OrderTsuihouDlg.h"
#include "orders/person/OrderYobiyoseDlg.h"
#include "tests/panels/ListScript.h"
#include "tests/orders/OrderDlgWorld.h"
#include "tests/ui/CommonDialogFixture.h"
#include "world/records/GameProgress.h"
#include "world/records/ItemData.h"
#include "world/records/MapGeometry.h"
#include "world/store/SaveFormat.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// Item kinds by the ability class they raise.
constexpr int kWarKind = 1; // class 1
constexpr int kIntelligenceKind = 5; // class 2
// With a kind that raises no ability, the confiscation dialog has to hide its ability rows and
// labels.
constexpr int kHorseKind = 0; // no class

// Officer and Item put known records into the fixture world, TakeBack frees an item slot so that
// the next case of a table can use it again, and RunPasses drives a modal dialog one action per
// pass. TakeState is the yardstick for a cancelled order.
class PersonnelDlgTest : public OrderDlgWorld {
protected:
    // An officer of the player's city.
    CPersonData* Officer(int index, int intelligence = 50, int loyalty = 60)
    {
        CPersonData* person = NewPerson(index, kPersonOfficer, &city->GetGarrison());
        person->SetBaseIntelligence(intelligence);
        // The abilities are derived from the base values, so they are recalculated after the base
        // is set. Tests that change a base value later have to do the same.
        person->RecalcAbilities();
        person->SetLoyalty(loyalty);
        return person;
    }
    CItemData* Item(int index, int kind, int bonus, int worth, CPersonData* holder)
    {
        // The slot is emptied first, so an item left with a holder by an earlier case is withdrawn
        // from him before it is filled again.
        CItemData* item = TakeBack(index);
        item->SetIndex(index);
        item->SetState(CItemData::kStateHeld);
        item->SetItemKind(kind);
        item->SetBonus(bonus);
        item->SetWorth(worth);
        // The item is handed over last, when its kind and bonus are final. The tests do not
        // recalculate the holder afterwards, so expected values such as 70 + 4 = 74 rest on this
        // call.
        item->GiveTo(holder, TRUE);
        return item;
    }
    // The item out of play, its holder's abilities without it.
    static CItemData* TakeBack(int index)
    {
        CItemData* item = GetItemByIndex(index);
        // The holder is read before the record is cleared, and he is recalculated once the item is
        // off his list. Otherwise he would carry the bonus into the next case. An item without a
        // valid holder is just cleared.
        if (CPersonData* holder = item->GetHolder(); IsGameObjectValid(holder)) {
            holder->RemoveItemFromList(item);
            holder->RecalcAbilities();
        }
        item->Clear();
        return item;
    }
    // The save body and every mark word, to see that a dialog changed nothing.
    struct WorldState {
        std::vector<BYTE> body = std::vector<BYTE>(kSaveBodySize);
        std::vector<int> marks;
        // The defaulted comparison covers each member, so a field added to this struct takes part
        // without further code.
        bool operator==(const WorldState&) const = default;
    };
    static WorldState TakeState()
    {
        WorldState state;
        // This has to be an EXPECT, because an ASSERT returns without a value and does not compile
        // in a function that returns the state.
        EXPECT_TRUE(BuildSaveBody(state.body.data(), state.body.size(), "state"));
        // The marks of the persons come first and those of the items follow, so the mark of item i
        // is at kPersonCount + i. Both snapshots use the same order, which the comparison needs.
        for (int i = 0; i < kPersonCount; ++i)
            state.marks.push_back(GetPersonByIndex(i)->GetWorkValue());
        for (int i = 0; i < kItemCount; ++i)
            state.marks.push_back(GetItemByIndex(i)->GetWorkValue());
        return state;
    }
    // Runs the dialog modally: each pass runs the next action, the last
    // one ends it.
    template <class Dialog> static int RunPasses(Scripted<Dialog>& dialog, std::vector<std::function<void()>> passes)
    {
        // Passes count from 1, so pass 1 runs passes[0], and a pass outside the list does nothing.
        // The script refers to the local list of actions, which lives until DoModal has returned.
        // It must not be run after that.
        dialog.script = [&](int pass) {
            if (pass >= 1 && pass <= static_cast<int>(passes.size()))
                passes[static_cast<size_t>(pass - 1)]();
        };
        dialog.limit = 200;
        return dialog.DoModal();
    }

};

// --- strategist ---------------------------------------------------------------------------------

TEST_F(PersonnelDlgTest, StrategistPreselectionTiesAndTheStrategistInOfficeOffered)
{
    CPersonData* sharp = Officer(10, 90);
    CPersonData* even = Officer(11, 85);
    CPersonData* dull = Officer(12, 70);
    CPersonData* strategist = Officer(13, 85);
    struct Case {
        const char* what;
        CPersonData* inOffice;
        int strategistIntelligence;
        const CPersonList& candidates;
        CPersonData* preselected;
    };
    // In the first case the 90 wins, as nobody is in office. In the second the other officer with
    // 85 is taken, since he equals the strategist, who is himself a candidate but is not
    // preselected. In the third the strategist has 99, nobody else reaches it, and the execute
    // button stays off.
    const Case cases[] = {
        {"no strategist: the most intelligent", nullptr, 85, ListOf({dull, sharp, even}), sharp},
        {"a tie counts as at least as intelligent", strategist, 85, ListOf({strategist, dull, even}), even},
        {"nobody as intelligent: none", strategist, 99, ListOf({strategist, dull, even}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ability and the office are set before the dialog is built, because the preselection
        // is checked straight after creation.
        strategist->SetBaseIntelligence(c.strategistIntelligence);
        strategist->RecalcAbilities();
        player->SetStrategist(c.inOffice);
        COrderGunshiDlg dialog(c.candidates);
        ASSERT_TRUE(dialog.CreateDefault());
        EXPECT_EQ(dialog.GetChoice(), c.preselected);
        EXPECT_EQ(dialog.GetStrategistCard().GetGameObject(), c.inOffice);
        EXPECT_EQ(dialog.IsControlEnabled(kOrderExecuteId), c.preselected != nullptr);
        // The leading space pads a number of two digits to three places, so the expected text fits
        // only the two-digit values used here. Without a strategist in office the field is empty.
        EXPECT_EQ(dialog.GetShownText(COrderGunshiDlg::kStrategistIntelligence),
            c.inOffice ? " " + std::to_string(c.strategistIntelligence) : "");
    }

    // The chooser offers the strategist in office; choosing him enables 執行.
    CListScript script;
    int offered = 0;
    bool strategistOffered = false;
    // The loop ended with the strategist in office at 99, so this dialog opens without a choice
    // and only the chooser can enable the execute button. The row is looked up by person, so the
    // chooser's sort order does not matter. All three candidates are expected, the dull one
    // included.
    script.Add([&](CVornListDlg& d) {
        CGameDataList rows;
        offered = d.GetRows(rows, 4);
        strategistOffered = rows.Contains(strategist);
        CListScript::Command(d, CGameListDlg::kFirstRow + IndexIn(rows, strategist));
    });
    Scripted<COrderGunshiDlg> dialog(ListOf({strategist, dull, even}));
    bool enabledAfter = false;
    // The chooser opens and closes within the first pass. The button is read in the second, and
    // the third ends the dialog with code 1.
    const int code = RunPasses(dialog, {[&] { Press(dialog, COrderGunshiDlg::kChooseButton); },
                                           [&] { enabledAfter = dialog.IsControlEnabled(kOrderExecuteId); },
                                           [&] { Press(dialog, kOrderExecuteId); }});
    EXPECT_EQ(offered, 3);
    EXPECT_TRUE(strategistOffered);
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(dialog.GetResult(), strategist);
}

// --- execution ----------------------------------------------------------------------------------

TEST_F(PersonnelDlgTest, ExecutionPresetsALoneCandidateAndSetsTheTutorialFlagOnlyOnExecute)
{
    CPersonData* first = Officer(10);
    CPersonData* second = Officer(11);
    struct Case {
        const char* what;
        const CPersonList& candidates;
        int ending;
        CPersonData* chosen;
        bool chooseEnabled;
        int executeHover;
        int code;
        bool flag;
    };
    // A lone candidate is already chosen, so the choose button is off and the execute button
    // explains itself with 8206. With two candidates nothing is chosen, the choose button is on
    // and the explanation is 8038.
    const Case cases[] = {
        {"one candidate, 執行", ListOf({first}), kOrderExecuteId, first, false, 8206, 1, true},
        {"one candidate, 中止", ListOf({first}), kOrderCancelId, first, false, 8206, 2, false},
        {"several: nothing chosen", ListOf({first, second}), kOrderCancelId, nullptr, true, 8038, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case sets the flag by executing. Without this reset the cancelled cases after
        // it would find it still set.
        GetGameProgress().SetTutorialFlag(COrderShodanDlg::kTutorialFlag, FALSE);
        Scripted<COrderShodanDlg> dialog(c.candidates, player);
        CPersonData* chosenAtFirst = nullptr;
        bool chooseEnabled = false;
        int hover = 0;
        const int code = RunPasses(dialog, {[&] {
                                                chosenAtFirst = dialog.GetChoice();
                                                chooseEnabled = dialog.IsControlEnabled(COrderShodanDlg::kChooseButton);
                                            },
                                               [&] { hover = HoverExplanation(dialog, kOrderExecuteId); },
                                               [&] { Press(dialog, c.ending); }});
        EXPECT_EQ(chosenAtFirst, c.chosen);
        EXPECT_EQ(chooseEnabled, c.chooseEnabled);
        EXPECT_EQ(hover, c.executeHover);
        EXPECT_EQ(code, c.code);
        // The result is the confirmed choice, not the shown one: in the second case the officer is
        // preset and shown, yet a cancel hands back null.
        EXPECT_EQ(dialog.GetResult(), c.code == 1 ? c.chosen : nullptr);
        EXPECT_EQ((GetGameProgress().GetTutorialFlags() & COrderShodanDlg::kTutorialFlag) != 0, c.flag);
    }
}

// --- reward -------------------------------------------------------------------------------------

TEST_F(PersonnelDlgTest, RewardPagesOfTenAndTheFundsCheckInTheChooser)
{
    CPersonList many;
    // The officers are made once, with loyalties from 30 to 52, and each case takes the first few
    // of them.
    for (int i = 0; i < 23; ++i)
        many.Add(Officer(20 + i, 50, 30 + i));
    struct Case {
        const char* what;
        int candidates;
        int funds;
        int picked;
        std::vector<std::string> pages; // as the player pages forward
        int lastRows;
        std::string cost;
    };
    // Each officer picked costs 100. 23 officers give three pages with 3 rows on the last and a
    // cost of 2300. Exactly 20 give two full pages and no empty third. With funds of 250 two
    // officers cost 200, and a third would need 300, so he is refused.
    const Case cases[] = {
        {"23 officers", 23, 10000, 23, {"1/3", "2/3", "3/3"}, 3, "2300/10000"},
        {"exactly 20", 20, 10000, 20, {"1/2", "2/2"}, 10, "2000/10000"},
        {"funds 250 refuse the third", 3, 250, 2, {"1/1"}, 2, "200/250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->SetFunds(c.funds);
        CPersonList candidates;
        for (int i = 0; i < c.candidates; ++i)
            candidates.Add(many.GetAtIndex(i));
        CListScript script;
        script.Add([&](CVornListDlg& d) {
            // Each click, then the rows the check now refuses.
            for (int row = 0; row < c.candidates; ++row) {
                // The rows are clicked one at a time and the states renewed after each click, so
                // the funds check sees the sum grow. In the last case the third toggle must have
                // no effect.
                d.ToggleRow(row);
                d.UpdateRowStates();
            }
            CListScript::Command(d, CVornListDlg::kOkButton);
        });
        Scripted<COrderHoubiDlg> dialog(candidates);
        std::vector<std::string> pages;
        // These start at values that no case expects, so a reading pass that never ran makes the
        // test fail.
        int lastRows = -1;
        bool nextOnLast = true;
        std::vector<std::function<void()>> passes {[&] { Press(dialog, COrderHoubiDlg::kChooseButton); }};
        // One reading pass is made for each expected page. It reads first and then turns the page,
        // and the next pass sees the new one. The last does not turn, so its row count and button
        // state remain. The index p is captured by value because the loop is over before the
        // passes run.
        for (size_t p = 0; p < c.pages.size(); ++p)
            passes.push_back([&, p] {
                pages.push_back(dialog.GetShownText(COrderHoubiDlg::kPageText));
                lastRows = static_cast<int>(dialog.GetShownRows().size());
                nextOnLast = dialog.IsControlEnabled(COrderHoubiDlg::kNextPage);
                if (p + 1 < c.pages.size())
                    Press(dialog, COrderHoubiDlg::kNextPage);
            });
        passes.push_back([&] { Press(dialog, kOrderExecuteId); });
        EXPECT_EQ(RunPasses(dialog, passes), 1);
        EXPECT_EQ(dialog.GetChosen().GetCount(), c.picked);
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(lastRows, c.lastRows);
        EXPECT_FALSE(nextOnLast);
        EXPECT_EQ(dialog.GetShownText(COrderHoubiDlg::kCostText), c.cost);
        // The result has to hold the whole selection, not just the rows of the page shown: 23
        // officers while the last page lists 3.
        EXPECT_EQ(dialog.GetResult().GetCount(), c.picked);
    }
}

TEST_F(PersonnelDlgTest, ANewRewardSelectionReturnsToTheFirstPage)
{
    CPersonList candidates;
    for (int i = 0; i < 12; ++i)
        candidates.Add(Officer(20 + i));
    CListScript script;
    // The same answer is queued twice, once for each opening of the chooser. ToggleRow flips a
    // row, so rows still selected from the first visit are skipped. Toggling them blindly would
    // empty the selection.
    for (int times = 0; times < 2; ++times)
        script.Add([&](CVornListDlg& d) {
            for (int row = 0; row < 12; ++row)
                if (!(d.GetTable().GetFlags(row) & kRowSelected))
                    d.ToggleRow(row);
            CListScript::Command(d, CVornListDlg::kOkButton);
        });
    Scripted<COrderHoubiDlg> dialog(candidates);
    int pageBefore = -1;
    // Twelve officers fill two pages. The page is read just before the second choice, to prove
    // that the dialog had really left the first page.
    RunPasses(dialog, {[&] { Press(dialog, COrderHoubiDlg::kChooseButton); },
                          [&] { Press(dialog, COrderHoubiDlg::kNextPage); },
                          [&] {
                              pageBefore = dialog.GetPage();
                              Press(dialog, COrderHoubiDlg::kChooseButton);
                          },
                          [&] { Press(dialog, kOrderCancelId); }});
    // GetPage counts from 0 while the shown text counts from 1, so page 1 is the second page and
    // page 0 reads as 1/2.
    EXPECT_EQ(pageBefore, 1);
    EXPECT_EQ(dialog.GetPage(), 0);
    EXPECT_EQ(dialog.GetShownText(COrderHoubiDlg::kPageText), "1/2");
}

TEST_F(PersonnelDlgTest, TheRewardLoyaltyColumnEndsBeforeTheCardThatCoversTheThirdColumn)
{
    CPersonList candidates;
    candidates.Add(Officer(20));
    COrderHoubiDlg dialog(candidates);
    ASSERT_TRUE(dialog.CreateDefault());
    auto* table = DynamicDowncast<CVornParamTable>(dialog.GetControlPicture(COrderHoubiDlg::kTableId));
    const DialogControl* tableEntry = dialog.FindControlEntry(COrderHoubiDlg::kTableId);
    const DialogControl* cardEntry = dialog.FindControlEntry(COrderHoubiDlg::kCardId);
    ASSERT_TRUE(table && tableEntry && cardEntry);
    EXPECT_EQ(table->ColumnLeft(1), 80);
    EXPECT_EQ(table->ColumnLeft(2), 144);
    // Column positions are relative to the table, while the entries of table and card are relative
    // to the dialog. Subtracting the table's x brings the card's left edge into the table's terms
    // before the two are compared.
    EXPECT_LE(table->ColumnLeft(1) + table->ColumnWidth(1), cardEntry->x - tableEntry->x)
        << "the loyalty is not drawn under the card";
}

// --- banishment --------------------------------------------------------------------------------

TEST_F(PersonnelDlgTest, BanishmentPagesOfTenAChoiceShowsPageOneAndALoneCandidateIsChosen)
{
    CPersonList many;
    for (int i = 0; i < 11; ++i)
        many.Add(Officer(20 + i, 50, 30 + i));
    struct Case {
        const char* what;
        int candidates;
        int choices; // how often the player chooses all
        std::vector<std::string> pages; // as shown after each pass
        int rowsOnLast;
        bool nextOnLast;
        bool previousOnLast;
        bool chooseOn;
    };
    // In the first case the player chooses all eleven and pages on, which leaves one row. In the
    // second he chooses again from page two and must be back on page one with ten rows, next on
    // and previous off. In the third nothing is pressed before the reading, and the choose button
    // is off because there is nobody else to choose.
    const Case cases[] = {
        {"eleven chosen, paged on", 11, 1, {"1/2", "2/2"}, 1, false, true, true},
        {"eleven, paged on, chosen again", 11, 2, {"1/2", "2/2", "1/2"}, 10, true, false, true},
        {"one candidate is chosen at once", 1, 0, {"1/1"}, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPersonList candidates;
        for (int i = 0; i < c.candidates; ++i)
            candidates.Add(many.GetAtIndex(i));
        CListScript script;
        for (int times = 0; times < c.choices; ++times)
            script.Add([&](CVornListDlg& d) {
                for (int row = 0; row < c.candidates; ++row)
                    if (!(d.GetTable().GetFlags(row) & kRowSelected))
                        d.ToggleRow(row);
                CListScript::Command(d, CVornListDlg::kOkButton);
            });
        Scripted<COrderTsuihouDlg> dialog(candidates, player);
        std::vector<std::string> pages;
        int rows = -1;
        bool next = true, previous = true, choose = true, execute = false;
        // The passes hold copies of this lambda, but it captures by reference, so all of them
        // write to the same variables. The page texts pile up in order, while the row count and
        // button states keep the last reading.
        const auto look = [&] {
            pages.push_back(dialog.GetShownText(COrderTsuihouDlg::kPageText));
            rows = static_cast<int>(dialog.GetShownRows().size());
            next = dialog.IsControlEnabled(COrderTsuihouDlg::kNextPage);
            previous = dialog.IsControlEnabled(COrderTsuihouDlg::kPreviousPage);
            choose = dialog.IsControlEnabled(COrderTsuihouDlg::kChooseButton);
            execute = dialog.IsControlEnabled(kOrderExecuteId);
        };
        std::vector<std::function<void()>> passes;
        if (c.choices == 0)
            passes.push_back(look);
        for (int times = 0; times < c.choices; ++times) {
            passes.push_back([&] { Press(dialog, COrderTsuihouDlg::kChooseButton); });
            passes.push_back(look);
            // The page is turned after the first choice only. A second choice therefore starts
            // from page two, and the reading after it shows whether the dialog went back.
            if (times == 0) {
                passes.push_back([&] { Press(dialog, COrderTsuihouDlg::kNextPage); });
                passes.push_back(look);
            }
        }
        passes.push_back([&] { Press(dialog, kOrderExecuteId); });
        EXPECT_EQ(RunPasses(dialog, passes), 1);
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(rows, c.rowsOnLast);
        EXPECT_EQ(next, c.nextOnLast);
        EXPECT_EQ(previous, c.previousOnLast);
        EXPECT_EQ(choose, c.chooseOn);
        EXPECT_TRUE(execute);
        // All candidates are handed back, whichever page is shown: eleven while the page lists one
        // or ten.
        EXPECT_EQ(dialog.GetResult().GetCount(), c.candidates);
    }
}

// --- summons -----------------------------------------------------------------------------------

TEST_F(PersonnelDlgTest, SummonRowsShowEachBaseAndItsDaysToTheDestination)
{
    CPersonData* based = Officer(10);
    // This officer belongs to no garrison, so his row must show an empty base and no days.
    CPersonData* baseless = NewPerson(11, kPersonOfficer, nullptr);
    // Named bases: a full name adds the owning city (for a city its own
    // name again), which the column leaves out.
    city->SetName("甲");
    CBuildingData* fort = facilities[1];
    fort->SetName("乙");
    CPersonData* atFort = NewPerson(12, kPersonOfficer, &fort->GetGarrison());
    // The base column is expected to show the shorter name. If both names were equal, the check
    // below could not tell which of them the dialog uses.
    ASSERT_NE(fort->GetFullName(), fort->GetNameWithKind());
    CListScript script;
    script.Add([&](CVornListDlg& d) {
        for (int row = 0; row < 3; ++row)
            d.ToggleRow(row);
        CListScript::Command(d, CVornListDlg::kOkButton);
    });
    Scripted<COrderYobiyoseDlg> dialog(ListOf({based, baseless, atFort}), enemyCity);
    EXPECT_EQ(RunPasses(dialog, {[&] { Press(dialog, COrderYobiyoseDlg::kChooseButton); },
                                    [&] { Press(dialog, kOrderExecuteId); }}),
        1);
    EXPECT_EQ(dialog.GetTitleText(), "命令設施　" + std::string(enemyCity->GetFullName()) + "　");
    // This pins the distance the expected days rest on: 85 / 30 is about 2.8, and a started day
    // counts in full, which gives 3. If the fixture's cities move, the test stops here and not at
    // a puzzling text.
    ASSERT_EQ(GetMapDistance(city->GetMapPosition(), enemyCity->GetMapPosition()), 85);
    const std::vector<CPersonData*>& rows = dialog.GetShownRows();
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        CPersonData* person;
        std::string base;
        std::string days;
    } cases[] = {
        // The two cities stand 15 and 8 squares apart, 85 map units: three
        // days at 30 units a day, as the summoned agent will travel.
        {based, "甲", "3日"},
        {baseless, "", ""},
        {atFort, std::string(fort->GetNameWithKind()), "3日"},
    };
    for (const auto& c : cases) {
        // The row is found by person, so the check does not depend on the order of the table. Cell
        // column 1 holds the base and column 2 the days.
        const int row = static_cast<int>(std::find(rows.begin(), rows.end(), c.person) - rows.begin());
        SCOPED_TRACE(row);
        EXPECT_EQ(dialog.GetShownCell(1, row), c.base);
        EXPECT_EQ(dialog.GetShownCell(2, row), c.days);
    }
    EXPECT_EQ(dialog.GetShownText(COrderYobiyoseDlg::kCountText), "3名");
    EXPECT_EQ(dialog.GetResult().GetCount(), 3);
}

// --- bestowal -----------------------------------------------------------------------------------

TEST_F(PersonnelDlgTest, BestowalPresetsAndPreviewsLoyaltyAndAbilities)
{
    CPersonData* receiver = Officer(10);
    receiver->SetBaseWar(60);
    receiver->RecalcAbilities();
    ruler->SetBaseWar(70);
    ruler->RecalcAbilities();
    const OrderItemIds ids = COrderJuyoDlg::kIds;
    struct Case {
        const char* what;
        int loyalty;
        int worth;
        int receiverOwnBonus; // of a war item he holds already, 0 none
        int rulerOtherBonus; // of another war item the ruler keeps, 0 none
        std::string loyaltyText;
        std::string receiverText;
        std::string rulerText;
    };
    // Loyalty stops at 100, so 95 with a gain of 10 shows +5, and 100 shows no gain at all. Only
    // the best item of a class counts: a receiver with a bonus of 6 stays at 66 when given a 4,
    // and a ruler who keeps another 4 stays at 74. Otherwise the ruler falls from 74 by 4.
    const Case cases[] = {
        {"95 and an item giving 10", 95, 10, 0, 0, "95+5", "60+4", "74-4"},
        {"loyalty 100 alone", 100, 10, 0, 0, "100", "60+4", "74-4"},
        {"the receiver holds a better one", 60, 3, 6, 0, "60+3", "66", "74-4"},
        {"the ruler keeps one as good", 60, 3, 0, 4, "60+3", "60+4", "74"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The three item slots used by the table are emptied first. An item left over from the
        // case before would change both the abilities and the number of items the ruler can give.
        for (int i = 0; i < 3; ++i)
            TakeBack(i);
        receiver->SetLoyalty(c.loyalty);
        CItemData* item = Item(0, kWarKind, 4, c.worth, ruler);
        if (c.receiverOwnBonus)
            Item(1, kWarKind, c.receiverOwnBonus, 1, receiver);
        if (c.rulerOtherBonus)
            Item(2, kWarKind, c.rulerOtherBonus, 1, ruler);
        const bool alone = !c.rulerOtherBonus;
        // With two items the player picks this one in the chooser.
        CListScript script;
        // The answer is queued in each case, but the chooser is opened only when the ruler has two
        // items. The row is looked up by item, so its position does not matter.
        script.Add([&](CVornListDlg& d) {
            CGameDataList rows;
            d.GetRows(rows, 4);
            CListScript::Command(d, CGameListDlg::kFirstRow + IndexIn(rows, item));
        });
        Scripted<COrderJuyoDlg> dialog(ListOf({receiver}));
        CItemData* preset = nullptr;
        bool itemButton = true, receiverButton = true, execute = false;
        std::string loyalty, gained, lost;
        // The first pass records the preset and the buttons before anything is pressed, then opens
        // the chooser if there is a choice to make. The second reads the preview, which by then
        // has an item in either case.
        RunPasses(dialog, {[&] {
                               preset = dialog.GetItem();
                               itemButton = dialog.IsControlEnabled(COrderItemDlg::kItemButton);
                               receiverButton = dialog.IsControlEnabled(COrderJuyoDlg::kReceiverButton);
                               if (!alone)
                                   Press(dialog, COrderItemDlg::kItemButton);
                           },
                              [&] {
                                  execute = dialog.IsControlEnabled(kOrderExecuteId);
                                  loyalty = dialog.GetShownText(ids.Loyalty());
                                  gained = dialog.GetShownText(ids.OfficerAbility());
                                  lost = dialog.GetShownText(ids.RulerAbility());
                              },
                              [&] { Press(dialog, kOrderCancelId); }});
        EXPECT_EQ(dialog.GetReceiver(), receiver) << "the only candidate";
        // With one candidate there is no other receiver to pick, so his button is off. The item
        // button follows the same rule and is on only when the ruler holds a second item.
        EXPECT_FALSE(receiverButton);
        EXPECT_EQ(preset, alone ? item : nullptr) << "the ruler's only item is preset";
        EXPECT_EQ(itemButton, !alone);
        EXPECT_TRUE(execute);
        EXPECT_EQ(loyalty, c.loyaltyText);
        EXPECT_EQ(gained, c.receiverText);
        EXPECT_EQ(lost, c.rulerText);
    }
}

// --- confiscation -------------------------------------------------------------------------------

TEST_F(PersonnelDlgTest, ConfiscationPreviewsTheHoldersLossAndTheRulersGain)
{
    CPersonData* holder = Officer(10, 60);
    ruler->SetBaseIntelligence(70);
    ruler->RecalcAbilities();
    const OrderItemIds ids = COrderBosshuuDlg::kIds;
    struct Case {
        const char* what;
        int index;
        int kind;
        int loyalty;
        int worth;
        int holderOther; // bonus of another intelligence item he holds
        int rulerOwn; // bonus of an intelligence item the ruler holds
        std::string loyaltyText;
        std::string holderText; // empty: hidden
        std::string rulerText;
        int still;
    };
    // The loyalty numbers fit a loss of one and a half times the worth. 110 - 6 = 104 still shows
    // as a plain 100, while 110 - 15 = 95 shows as 100-5. From 5 the loss stops at 0, hence 5-5,
    // and a worth of 2 costs 3. The still is 72 plus the item's index, as 3 gives 75, but index
    // 100 falls back to 72.
    const Case cases[] = {
        {"110 and value 4 (c = 6)", 0, kIntelligenceKind, 110, 4, 0, 0, "100", "65-5", "70+5", 72},
        {"110 and value 10", 0, kIntelligenceKind, 110, 10, 0, 0, "100-5", "65-5", "70+5", 72},
        {"5 and value 10", 3, kIntelligenceKind, 5, 10, 0, 0, "5-5", "65-5", "70+5", 75},
        {"as good a one kept: no loss, no gain", 0, kIntelligenceKind, 50, 2, 5, 6, "50-3", "65", "76", 72},
        {"no class: rows and labels hidden", 0, kHorseKind, 50, 2, 0, 0, "50-3", "", "", 72},
        {"picture number 100", 100, kIntelligenceKind, 50, 2, 0, 0, "50-3", "65-5", "70+5", 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This covers each index the table uses: the item itself at 0, 3 or 100, the holder's
        // other item at 1 and the ruler's own at 2. Leftovers would count as a kept item and hide
        // a loss or gain.
        for (int i : {0, 1, 2, 3, 100})
            TakeBack(i);
        holder->SetLoyalty(c.loyalty);
        CItemData* item = Item(c.index, c.kind, 5, c.worth, holder);
        // The holder's other item has the same bonus of 5, so he stays at 65. The ruler's own
        // gives 6, so he stays at 76 and the seized 5 adds nothing.
        if (c.holderOther)
            Item(1, kIntelligenceKind, c.holderOther, 1, holder);
        if (c.rulerOwn)
            Item(2, kIntelligenceKind, c.rulerOwn, 1, ruler);
        CItemList candidates;
        candidates.Add(item);
        // The dialog is opened without a modal loop and nothing is pressed. The only candidate
        // item must be preset, and the holder shown must follow from that item.
        COrderBosshuuDlg dialog(candidates);
        ASSERT_TRUE(dialog.CreateDefault());
        EXPECT_EQ(dialog.GetItem(), item);
        EXPECT_EQ(dialog.GetHolder(), holder);
        EXPECT_EQ(dialog.GetRulerCard().GetGameObject(), ruler);
        EXPECT_EQ(dialog.GetShownText(ids.Loyalty()), c.loyaltyText);
        EXPECT_EQ(dialog.GetShownText(ids.OfficerAbility()), c.holderText);
        EXPECT_EQ(dialog.GetShownText(ids.RulerAbility()), c.rulerText);
        const bool classed = c.kind != kHorseKind;
        // The class labels have to disappear together with the values, or a label would stand
        // beside an empty field.
        for (int id : {ids.OfficerAbility(), ids.RulerAbility(), ids.OfficerClassLabel(), ids.RulerClassLabel()})
            EXPECT_EQ(dialog.IsControlShown(id) != FALSE, classed) << id;
        EXPECT_EQ(dialog.GetShownStill(), c.still);
        EXPECT_TRUE(dialog.IsControlEnabled(kOrderExecuteId));
    }
}

// --- every dialog -------------------------------------------------------------------------------

TEST_F(PersonnelDlgTest, WithoutCandidatesEachDialogShowsNothingKeepsExecuteOffAndCloses)
{
    const CPersonList none;
    const CItemList noItems;
    // Opens the dialog, reads 執行 and a value that needs a candidate, cancels.
    const auto run = [&](auto& dialog, int value) {
        // Both start at values the checks reject, so the test cannot pass if the reading pass
        // never runs.
        bool executeOn = true;
        std::string shown = "x";
        const int code = RunPasses(dialog, {[&] {
                                               executeOn = dialog.IsControlEnabled(kOrderExecuteId);
                                               shown = dialog.GetShownText(value);
                                           },
                                               [&] { Press(dialog, kOrderCancelId); }});
        EXPECT_FALSE(executeOn);
        EXPECT_EQ(shown, "");
        EXPECT_EQ(code, 2);
    };
    // Each case is a function, so its dialog is built only when its turn comes and is destroyed
    // before the next one opens.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"strategist",
            [&] {
                Scripted<COrderGunshiDlg> d(none);
                run(d, COrderGunshiDlg::kChosenIntelligence);
            }},
        {"execution",
            [&] {
                Scripted<COrderShodanDlg> d(none, player);
                run(d, COrderShodanDlg::kLoyaltyValue);
            }},
        {"reward",
            [&] {
                Scripted<COrderHoubiDlg> d(none);
                run(d, COrderHoubiDlg::kCostText);
            }},
        {"banishment",
            [&] {
                Scripted<COrderTsuihouDlg> d(none, player);
                run(d, COrderTsuihouDlg::kCountText);
            }},
        {"bestowal",
            [&] {
                Scripted<COrderJuyoDlg> d(none);
                run(d, COrderJuyoDlg::kIds.Loyalty());
            }},
        {"confiscation",
            [&] {
                Scripted<COrderBosshuuDlg> d(noItems);
                run(d, COrderBosshuuDlg::kIds.name);
            }},
    };
    for (const auto& [what, check] : cases) {
        SCOPED_TRACE(what);
        check();
    }
}

TEST_F(PersonnelDlgTest, EachDialogConfirmsWithItsResultAndACancelLeavesTheWorldAsItWas)
{
    CPersonData* officer = Officer(10);
    CItemData* rulersItem = Item(0, kWarKind, 3, 2, ruler);
    CItemData* officersItem = Item(1, kIntelligenceKind, 3, 2, officer);
    CItemList items;
    items.Add(officersItem);
    const CPersonList& one = ListOf({officer});
    COrderDialogs dialogs;
    // The cancel round runs first, on the world as it was set up, and its snapshot is compared at
    // the end of that round.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "執行" : "中止");
        const WorldState before = TakeState();
        // Every dialog here opens with its choices preset: one button ends it.
        CHookedClock clock;
        // This holds a pointer to the clock and is declared after it, so it is destroyed first and
        // never points at a dead clock.
        CScopedClock scoped(&clock);
        // The dialogs are created inside COrderDialogs, so the test has no object to script and
        // acts through the clock's sleep instead. It looks up the active window, ignores one that
        // is not an order dialog, and presses only while the modal loop is still meant to
        // continue, so a dialog that is already ending gets no second press.
        clock.onSleep = [&](ULONGLONG) {
            if (auto* d = DynamicDowncast<COrderDlg>(CWnd::FromHandle(::GetActiveWindow())))
                if (d->GetModalFlags() & CDialog::kContinueModal)
                    Press(*d, confirm ? kOrderExecuteId : kOrderCancelId);
        };
        const int expected = confirm ? 1 : 2;
        GunshiChoice gunshi;
        EXPECT_EQ(dialogs.OrderGunshi(one, gunshi), expected);
        HoubiChoice houbi;
        EXPECT_EQ(dialogs.OrderHoubi(one, houbi), expected);
        JuyoChoice juyo;
        EXPECT_EQ(dialogs.OrderJuyo(one, juyo), expected);
        BosshuuChoice bosshuu;
        EXPECT_EQ(dialogs.OrderBosshuu(items, bosshuu), expected);
        ShodanChoice shodan;
        EXPECT_EQ(dialogs.OrderShodan(one, player, shodan), expected);
        TsuihouChoice tsuihou;
        EXPECT_EQ(dialogs.OrderTsuihou(one, player, tsuihou), expected);
        YobiyoseChoice yobiyose;
        EXPECT_EQ(dialogs.OrderYobiyose(one, enemyCity, yobiyose), expected);
        EXPECT_EQ(yobiyose.persons.GetCount(), confirm ? 1 : 0);
        if (confirm) {
            // The count is asserted before the head is read, because an empty list has no head to
            // compare.
            ASSERT_EQ(tsuihou.persons.GetCount(), 1);
            EXPECT_EQ(tsuihou.persons.GetHead(), officer);
            EXPECT_EQ(gunshi.strategist, officer);
            ASSERT_EQ(houbi.officers.GetCount(), 1);
            EXPECT_EQ(houbi.officers.GetHead(), officer);
            EXPECT_EQ(juyo.receiver, officer);
            EXPECT_EQ(juyo.item, rulersItem);
            EXPECT_EQ(bosshuu.item, officersItem);
            EXPECT_EQ(shodan.captive, officer);
        } else {
            // A cancel has to leave the caller's choice structures empty, although the dialogs had
            // their candidates preset when they closed.
            EXPECT_EQ(gunshi.strategist, nullptr);
            EXPECT_TRUE(houbi.officers.IsEmpty());
            EXPECT_EQ(juyo.item, nullptr);
            EXPECT_EQ(bosshuu.item, nullptr);
            EXPECT_EQ(shodan.captive, nullptr);
            EXPECT_TRUE(tsuihou.persons.IsEmpty());
            // The comparison comes after all seven dialogs have been cancelled, so a failure says
            // that one of them changed the world but not which.
            EXPECT_TRUE(TakeState() == before) << "a cancelled dialog changes nothing in the world";
        }
    }
}

} // namespace
