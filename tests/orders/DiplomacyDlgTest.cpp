// The diplomacy dialogs on the command fixture world: what the gift dialog
// offers and keeps, the request dialog's facilities as the asked force
// changes, the return dialog following its captive, the arrival plates, the
// questions before a gift or request to a force one's units attack, and
// when the strategist is asked.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "orders/person/DiplomacyDialogs.h"
#include "tests/orders/OrderDlgWorld.h"
#include "tests/orders/ScriptedTargets.h"
#include "tests/orders/ScriptedQuestions.h"
#include "tests/panels/ListScript.h"
#include "tests/road/ControlClick.h"
#include "tests/ui/CommonDialogFixture.h"
#include "tests/ui/DialogKitFixture.h"
#include "world/records/ItemData.h"
#include "world/records/MapGeometry.h"
#include "world/records/UnitData.h"

namespace {

// A diplomacy dialog whose strategist's advice is counted instead of given,
// whose questions are answered from a script and whose pads answer the
// amounts given.
template <class Dialog> class EnvoyRecorded : public Scripted<Dialog> {
public:
    using Scripted<Dialog>::Scripted;
    // Goes up each time the dialog asks for an adviser, so a test can tell both whether and how
    // often the strategist would have spoken.
    int advice = 0;
    ScriptedQuestions questions;

protected:
    // Counting happens here because the dialog asks for its adviser at the moment it wants advice.
    // Returning null gives it no executor, so no verdict is produced in these runs.
    CCommandExec* MakeAdviser() override
    {
        ++advice;
        return nullptr;
    }
    // Only the message number is passed on; the text argument is dropped. The script keeps the
    // numbers in questions.asked, which lets a test check both which question came and how many
    // times.
    bool AskQuestion(int message, LPCSTR) override { return questions.Ask(message); }
};

class RecordedGift : public EnvoyRecorded<COrderZouteiDlg> {
public:
    using EnvoyRecorded<COrderZouteiDlg>::EnvoyRecorded;
    // Answers for the amount pads in the order the pads open, whatever goods each pad is for. A
    // test must queue them in the order of its button presses.
    std::deque<int> amounts;

protected:
    // An empty queue returns 0 and leaves the amount untouched, which stands for a cancelled pad.
    // Otherwise the front answer is used up, so with {5000, 20000} the first pad gives 5000 and
    // the second 20000. The requested range is not checked here.
    int AskGiftAmount(const NumberRequest&, int& amount) override
    {
        if (amounts.empty())
            return 0;
        amount = amounts.front();
        amounts.pop_front();
        return 1;
    }
};

// A gift dialog whose pads answer 5000 and whose advice is the executor's.
class PaddedGift : public Scripted<COrderZouteiDlg> {
public:
    using Scripted<COrderZouteiDlg>::Scripted;

protected:
    // The request's range is ignored, so a test using this dialog must give the player at least
    // 5000 of the goods it presses for.
    int AskGiftAmount(const NumberRequest&, int& amount) override
    {
        amount = 5000;
        return 1;
    }
};

// Adds two foreign cities to the base world, one held by the leader and one by the member. The
// base world's own forces, officer and player city are used beside them. Lists handed to dialogs
// are owned here, so they outlive any dialog made inside a test.
class DiplomacyDlgTest : public OrderDlgWorld {
protected:
    void SetUp() override
    {
        OrderDlgWorld::SetUp();
        // Saved before the next line changes the configuration, which is shared beyond this test;
        // TearDown puts exactly these bits back.
        m_flags = GetGameConfig().GetFlagData();
        GetGameConfig().SetFacilityTargetListFirst(1);
        script = std::make_unique<CListScript>();
        leaderCity = NewCity(2, leader, 7, 14);
        // The ruler has to stand in a garrison for the leader to have a base. The arrival plates
        // measure the way to that base, so without him they would have no destination.
        NewPerson(2, kPersonRuler, &leaderCity->GetGarrison());
        memberCity = NewCity(3, member, 11, 14);
    }
    void TearDown() override
    {
        // The list script goes first, while the world it works on still exists.
        script.reset();
        // All 32 bits are cleared before the saved ones are set. Setting alone can only turn bits
        // on, so a flag switched on during the test would otherwise stay on for the next one.
        GetGameConfig().SetFlagDataBits(0xFFFFFFFFu, FALSE);
        GetGameConfig().SetFlagDataBits(m_flags, TRUE);
        OrderDlgWorld::TearDown();
    }
    CForceList& Forces(std::initializer_list<CForceData*> forces)
    {
        // A std::list never moves its elements, so references handed out earlier stay valid when a
        // later call adds another list. A vector could move them while a dialog still uses one.
        CForceList& list = m_forces.emplace_back();
        for (CForceData* f : forces)
            list.Add(f);
        return list;
    }
    CChiikiBuildingList& Facilities(std::initializer_list<CChiikiBuildingData*> facilities)
    {
        // Kept in a std::list for the same reason as the force lists: several calls may be made in
        // one test and each returned reference must stay good.
        CChiikiBuildingList& list = m_facilities.emplace_back();
        for (CChiikiBuildingData* f : facilities)
            list.Add(f);
        return list;
    }
    // The next list dialog that opens takes the record's row.
    void Pick(CGameData* record)
    {
        // The record is captured by value because the handler runs only when a list opens, long
        // after Pick has returned. Pick must therefore be called before the press that opens the
        // list.
        script->Add([record](CVornListDlg& d) {
            // The row is looked up in the opened dialog and not fixed beforehand, so the tests
            // don't depend on how the list sorts. A record at index 1 is taken with the command
            // kFirstRow + 1.
            CGameDataList rows;
            d.GetRows(rows, 4);
            CListScript::Command(d, CGameListDlg::kFirstRow + IndexIn(rows, record));
        });
    }
    // Parameter 9 (the bonus) orders items of one kind.
    CItemData* GiveItem(int index, int bonus)
    {
        CItemData* item = GetItemByIndex(index);
        item->Clear();
        // Written after Clear, so the record carries its index whatever Clear resets.
        item->SetIndex(index);
        item->SetState(CItemData::kStateHeld);
        item->SetBonus(bonus);
        // The item is put in the hands of the ruler, and the gift dialog is expected to offer it
        // among the player's goods.
        item->GiveTo(ruler, TRUE);
        return item;
    }
    CPersonData* Captive(int index, CCityData* where)
    {
        // Two facts make a captive here: the garrison he sits in decides which force holds him,
        // and his home corps, set next to the player, is the side he returns to.
        CPersonData* captive = NewPerson(index, kPersonCaptive, &where->GetGarrison());
        captive->SetHomeCorps(player);
        return captive;
    }
    static std::string Arrival(int days)
    {
        CString text;
        // The number is padded to three places, so 10 days reads as a space and then 10. Expected
        // texts must go through this helper to match the plate character for character.
        text.Format("到達預定　%3d日　", days);
        return std::string(text);
    }
    // Counts from the player's city, where the envoys of these tests start, and gives whole turns
    // of ten days, not the bare travel time.
    int ArrivalTo(CCityData* to) const { return GetArrivalDays(city->GetMapPosition(), to->GetMapPosition()); }

    CCityData* leaderCity = nullptr; // with the leader's ruler
    CCityData* memberCity = nullptr; // the member's ruler has no base
    std::unique_ptr<CListScript> script;
    ScriptedTargets targets;
    std::list<CForceList> m_forces;
    std::list<CChiikiBuildingList> m_facilities;

private:
    DWORD m_flags = 0;
};

} // namespace

// Each case sets a stock and reads the freshly created dialog without running it. The limits under
// test are a minimum of 1000 funds or 10000 provisions and caps of 10000 and 100000.
TEST_F(DiplomacyDlgTest, TheGiftOffersWhatTheStockAllowsAndPresetsTheBestItemWhenItIsShort)
{
    struct Case {
        const char* what;
        int funds;
        int provisions;
        bool items;
        bool fundsOn;
        bool provisionsOn;
        bool itemPreset;
        // The largest amount the pad may offer, which is the smaller of the stock and the cap:
        // 25000 funds give 10000, while 5000 funds give 5000.
        int fundsMost;
        int provisionsMost;
    };
    // 999 and 9999 lie one below the two minimums, so both pads are off. The third case has items
    // too, but with enough funds and provisions nothing is preset.
    const Case cases[] = {
        {"999 and 9999 with items: the best item", 999, 9999, true, false, false, true, 999, 9999},
        {"999 and 9999 without items: nothing", 999, 9999, false, false, false, false, 999, 9999},
        {"25000 and 250000: pads up to their caps", 25000, 250000, true, true, true, false, 10000, 100000},
        {"5000 and 50000: pads up to the stock", 5000, 50000, false, true, true, false, 5000, 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the world for each case, or the items given in the first case would still be in
        // stock in the second. The last SetUp is matched by the TearDown the test framework calls
        // itself.
        TearDown();
        SetUp();
        player->SetFunds(c.funds);
        player->SetProvisions(c.provisions);
        CItemData* best = nullptr;
        if (c.items) {
            // The better item has the higher index, so a dialog that simply took the first item in
            // stock would fail the preset check.
            GiveItem(3, 20);
            best = GiveItem(4, 90);
        }
        // Two forces are offered so that neither is taken at opening; this is what keeps 執行 off at
        // the end of the case.
        COrderZouteiDlg dialog(ListOf({officer}), Forces({enemy, leader}));
        ASSERT_TRUE(dialog.CreateDefault());
        EXPECT_EQ(dialog.IsControlEnabled(COrderZouteiDlg::kFundsButton), c.fundsOn);
        EXPECT_EQ(dialog.IsControlEnabled(COrderZouteiDlg::kProvisionsButton), c.provisionsOn);
        EXPECT_EQ(dialog.IsControlEnabled(COrderZouteiDlg::kItemButton), c.items);
        EXPECT_EQ(dialog.GetGift().GetItem(), c.itemPreset ? best : nullptr);
        const NumberRequest funds = dialog.MakeGiftRequest(COrderZouteiDlg::kFundsButton);
        const NumberRequest provisions = dialog.MakeGiftRequest(COrderZouteiDlg::kProvisionsButton);
        EXPECT_EQ(funds.minimum, 1000);
        // The maximum follows the stock even when it falls below the minimum: 999 funds give a
        // range from 1000 to 999, and the disabled button keeps that pad from opening.
        EXPECT_EQ(funds.maximum, c.fundsMost);
        EXPECT_EQ(provisions.minimum, 10000);
        EXPECT_EQ(provisions.maximum, c.provisionsMost);
        EXPECT_FALSE(dialog.IsControlEnabled(kOrderExecuteId)) << "no force chosen";
    }
}

TEST_F(DiplomacyDlgTest, AGiftIsOneKindOfGoodsAndAnEmptyGiftKeepsExecuteOff)
{
    player->SetFunds(25000);
    player->SetProvisions(250000);
    RecordedGift dialog(ListOf({officer}), Forces({enemy}));
    dialog.amounts = {5000, 20000};
    // Starts as true, so the later check fails if the step that reads the button never ran.
    bool emptyExecute = true;
    CSupplyAmounts afterFunds;
    std::string provisionsShown;
    std::string fundsShown;
    // The steps run one after another inside the modal loop. The last argument makes the helper
    // finish with 執行, which gives code 1; runs without it end with code 2.
    const int code = RunThenClose(dialog,
        {[&] { emptyExecute = dialog.IsControlEnabled(kOrderExecuteId); },
            [&] { Press(dialog, COrderZouteiDlg::kFundsButton); },
            [&] {
                // Copied before the second press, because choosing provisions replaces the funds
                // and the 5000 could not be read afterwards.
                afterFunds = dialog.GetGift();
                Press(dialog, COrderZouteiDlg::kProvisionsButton);
            },
            [&] {
                fundsShown = dialog.GetShownText(COrderZouteiDlg::kGiftFunds);
                provisionsShown = dialog.GetShownText(COrderZouteiDlg::kGiftProvisions);
            }},
        true);
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(emptyExecute);
    EXPECT_EQ(afterFunds.GetFunds(), 5000);
    EXPECT_EQ(dialog.GetResultGift().GetFunds(), 0) << "provisions after funds drop the funds";
    EXPECT_EQ(dialog.GetResultGift().GetProvisions(), 20000);
    // With no funds in the gift the part before the slash is blank, while the stock behind it
    // still shows.
    EXPECT_EQ(fundsShown, "   /25000");
    EXPECT_EQ(provisionsShown, "20000/250000");
    // No step chose a force or an officer: with a single entry in each list the dialog takes them
    // at opening.
    EXPECT_EQ(dialog.GetResultForce(), enemy);
    EXPECT_EQ(dialog.GetResultOfficer(), officer);
    EXPECT_EQ(player->GetFunds(), 25000) << "nothing changes before the executor runs";
}

TEST_F(DiplomacyDlgTest, AGiftOrRequestToAForceOwnUnitsAttackAsksFirstAndNoKeepsEveryChoice)
{
    CUnitData* enemyUnit = NewFieldUnit(4, enemy, enemyCity, 8, 7, 1000, 60, {NewPerson(10, kPersonOfficer, nullptr)});
    // An order of a player's unit aimed at a unit of the asked force is the state that brings up
    // question 6122. Both the code and the object id are needed to name the attack and its victim.
    fieldUnit->SetOrderCode(38, TRUE);
    fieldUnit->SetOrderObjectId(enemyUnit->GetTypedId());
    player->SetFunds(5000);
    struct Case {
        const char* what;
        // The dialog lives only inside the call, so everything the checks need is handed out
        // through the references before it is destroyed.
        std::function<int(std::vector<int>& asked, CForceData*& result, bool& openAfterNo)> run;
    };
    // Generic over the dialog because the gift and the request are different types that share only
    // the members used here: the questions, the target force and the result force.
    const auto run = [&](auto& dialog, std::vector<std::function<void()>> before, std::vector<int>& asked,
                         CForceData*& result, bool& openAfterNo) {
        // One answer for two questions: the 執行 pressed as a step is refused, and the closing 執行 is
        // asked again with the script used up and has to go through.
        dialog.questions.answers = {false};
        before.push_back([&] { Press(dialog, kOrderExecuteId); });
        // Read one step after the refusal. The dialog must still be running and still name the
        // enemy, otherwise the No would have closed it or lost the choice.
        before.push_back([&] { openAfterNo = dialog.IsInModalLoop() && dialog.GetTargetForce() == enemy; });
        const int code = RunThenClose(dialog, before, true);
        asked = dialog.questions.asked;
        result = dialog.GetResultForce();
        return code;
    };
    const Case cases[] = {
        {"gift",
            [&](std::vector<int>& asked, CForceData*& result, bool& open) {
                RecordedGift dialog(ListOf({officer}), Forces({enemy}));
                dialog.amounts = {1000};
                return run(dialog, {[&] { Press(dialog, COrderZouteiDlg::kFundsButton); }}, asked, result, open);
            }},
        {"request",
            [&](std::vector<int>& asked, CForceData*& result, bool& open) {
                EnvoyRecorded<COrderYouseiDlg> dialog(ListOf({officer}), Forces({enemy}), Facilities({leaderCity}));
                return run(dialog, {}, asked, result, open);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> asked;
        CForceData* result = nullptr;
        bool openAfterNo = false;
        EXPECT_EQ(c.run(asked, result, openAfterNo), 1);
        EXPECT_TRUE(openAfterNo);
        EXPECT_EQ(asked, (std::vector<int> {6122, 6122})) << "asked on each 執行";
        EXPECT_EQ(result, enemy);
    }
}

// Compares the plate texts right after creation. Three states must be told apart: a known journey,
// a ruler who has no base to travel to, and no force chosen yet.
TEST_F(DiplomacyDlgTest, TheArrivalPlatesShowTenDayTurnsAndStayEmptyWithoutTheRulersBase)
{
    // Guards the expected texts: the journey must come out as whole turns, at least one, or the
    // comparison would say nothing about rounding to ten days.
    ASSERT_EQ(ArrivalTo(enemyCity) % 10, 0);
    ASSERT_GE(ArrivalTo(enemyCity), 10);
    struct Case {
        const char* what;
        // A factory and not a finished dialog, so only the dialog of the current case exists and
        // it is built just before it is read.
        std::function<CEnvoyDlg*()> make;
        int id;
        std::string shown;
    };
    // Without a force the gift leaves its plate blank, but the surrender and the request show the
    // words with no number. With a ruler who has no base, both the gift and the surrender go
    // blank. The last case reads the period plate, which needs no facility.
    const Case cases[] = {
        {"gift to the enemy",
            [&] { return new COrderZouteiDlg(ListOf({officer}), Forces({enemy})); }, COrderZouteiDlg::kTravel,
            Arrival(ArrivalTo(enemyCity))},
        {"gift to a ruler without base",
            [&] { return new COrderZouteiDlg(ListOf({officer}), Forces({member})); }, COrderZouteiDlg::kTravel, ""},
        {"gift without a force", [&] { return new COrderZouteiDlg(ListOf({officer}), Forces({enemy, member})); },
            COrderZouteiDlg::kTravel, ""},
        {"surrender to a ruler without base",
            [&] { return new COrderKankokuDlg(ListOf({officer}), Forces({member})); }, COrderKankokuDlg::kTravel,
            ""},
        {"surrender without a force",
            [&] { return new COrderKankokuDlg(ListOf({officer}), Forces({enemy, member})); },
            COrderKankokuDlg::kTravel, "到達預定　　日"},
        {"surrender to the leader",
            [&] { return new COrderKankokuDlg(ListOf({officer}), Forces({leader})); }, COrderKankokuDlg::kTravel,
            Arrival(ArrivalTo(leaderCity))},
        {"request without a force",
            [&] { return new COrderYouseiDlg(ListOf({officer}), Forces({enemy, leader}), Facilities({memberCity})); },
            COrderYouseiDlg::kTravel, "到達預定　　日"},
        {"the request period", [&] { return new COrderYouseiDlg(ListOf({officer}), Forces({enemy}), Facilities({})); },
            COrderYouseiDlg::kPeriod, "180日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes over the raw pointer from the factory, so the dialog is deleted at the end of each
        // case even when the assertion leaves the test early.
        std::unique_ptr<CEnvoyDlg> dialog(c.make());
        ASSERT_TRUE(dialog->CreateDefault());
        EXPECT_EQ(dialog->GetShownText(c.id), c.shown);
    }
}

// The enemy is asked first because it owns none of the three facilities, so each can be chosen.
// Switching to the leader must then drop what the leader or its partner holds and keep the
// player's own city.
TEST_F(DiplomacyDlgTest, ChangingTheAskedForceDropsAFacilityItOwnsOrItsPartnerOwns)
{
    struct Case {
        const char* what;
        CChiikiBuildingData* facility;
        bool kept;
    };
    const Case cases[] = {
        {"the leader's own city", leaderCity, false},
        {"its coalition partner's city", memberCity, false},
        {"the player's city", city, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnvoyRecorded<COrderYouseiDlg> dialog(
            ListOf({officer}), Forces({enemy, leader}), Facilities({leaderCity, memberCity, city}));
        CChiikiBuildingData* chosen = nullptr;
        const int code = RunThenClose(dialog,
            {[&] {
                 // Queued before the press, since the list opens and is answered while the press
                 // is still being handled.
                 Pick(enemy);
                 Press(dialog, CKeiryakuDlg::kTargetButton);
             },
                [&] {
                    // The facility comes from the scripted targets and not from the list script,
                    // and it too must be set before the button is pressed.
                    targets.next = c.facility;
                    Press(dialog, COrderYouseiDlg::kFacilityButton);
                },
                [&] {
                    // Recorded before the force changes. Without this proof that the facility had
                    // been accepted, finding none at the end could also mean it was never chosen.
                    chosen = dialog.GetFacility();
                    Pick(leader);
                    Press(dialog, CKeiryakuDlg::kTargetButton);
                }});
        EXPECT_EQ(code, 2);
        EXPECT_EQ(chosen, c.facility);
        EXPECT_EQ(dialog.GetTargetForce(), leader);
        EXPECT_EQ(dialog.GetFacility(), c.kept ? c.facility : nullptr);
    }
}

// Every choice button of the request refreshes the preview, also when its
// list is cancelled or, for the facility, not offered.
TEST_F(DiplomacyDlgTest, TheRequestRefreshesAfterEveryChoiceEvenOneCancelledOrNotOffered)
{
    struct Case {
        const char* what;
        int button;
        bool listOpens;
    };
    // With a second officer in the list the envoy button has a real choice to offer, so its list
    // opens.
    CPersonData* second = NewPerson(24, kPersonOfficer, &city->GetGarrison());
    // Two forces are offered, so none is chosen at first; pressing the facility button then opens
    // no list, yet the preview must still refresh.
    const Case cases[] = {
        {"force cancelled", COrderYouseiDlg::kTargetButton, true},
        {"facility before a force", COrderYouseiDlg::kFacilityButton, false},
        {"envoy cancelled", COrderYouseiDlg::kEnvoyButton, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewCounted<EnvoyRecorded<COrderYouseiDlg>> dialog(
            ListOf({officer, second}), Forces({enemy, leader}), Facilities({leaderCity, city}));
        ExpectPressRefreshesPreview(dialog, *script, c.button, c.listOpens);
    }
}

TEST_F(DiplomacyDlgTest, TheReturnFollowsItsCaptiveToTheForceThatHoldsHim)
{
    CPersonData* sharp = NewPerson(21, kPersonOfficer, &city->GetGarrison());
    sharp->SetBaseAbility(kAbilityPolitics, 90);
    // The base value alone is not enough: the abilities in use are worked out again from it, and
    // the preset envoy depends on them.
    sharp->RecalcAbilities();
    CPersonData* heldByEnemy = Captive(20, enemyCity);
    CPersonData* heldByLeader = Captive(22, leaderCity);
    // Two captives and two forces leave the captive open at the start, so the force shown later
    // can only have come from the captive picked.
    EnvoyRecorded<COrderHenkanDlg> dialog(
        ListOf({officer, sharp}), Forces({enemy, leader}), ListOf({heldByEnemy, heldByLeader}));
    std::string nameBefore;
    std::string nameAfter;
    std::string travelAfter;
    // A value no count can reach, so a skipped opening step is not mistaken for zero advice.
    int adviceOnOpening = -1;
    const int code = RunThenClose(dialog,
        {[&] {
             adviceOnOpening = dialog.advice;
             nameBefore = dialog.GetShownText(COrderHenkanDlg::kTargetName);
             Pick(heldByLeader);
             Press(dialog, COrderHenkanDlg::kCaptiveButton);
         },
            [&] {
                nameAfter = dialog.GetShownText(COrderHenkanDlg::kTargetName);
                travelAfter = dialog.GetShownText(COrderHenkanDlg::kTravel);
            }},
        true);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(adviceOnOpening, 0) << "two captives: none chosen yet";
    EXPECT_EQ(nameBefore, "");
    EXPECT_EQ(nameAfter, std::string(leader->GetName()));
    EXPECT_EQ(travelAfter, Arrival(ArrivalTo(leaderCity)));
    // Picking the captive completes the dialog and brings the single request for advice; closing
    // with 執行 must not ask again.
    EXPECT_EQ(dialog.advice, 1);
    EXPECT_EQ(dialog.GetResultCaptive(), heldByLeader);
    EXPECT_EQ(dialog.GetResultForce(), leader);
    EXPECT_EQ(dialog.GetResultOfficer(), sharp) << "the best politician is preset";
}

TEST_F(DiplomacyDlgTest, WithOneCaptiveTheReturnOpensCompleteAndTheStrategistIsAskedOnce)
{
    // A city three days away: the plate shows a whole turn.
    CForceData* neighbour = NewForce(5, NewPerson(23, kPersonRuler, nullptr));
    CCityData* near = NewCity(4, neighbour, 4, 2);
    // The force needs a leader before its city can exist, so person 23 is first made without a
    // place and now made again under the same index inside the new garrison.
    NewPerson(23, kPersonRuler, &near->GetGarrison());
    // Keeps the case meaningful: only a journey shorter than ten days shows that the plate rounds
    // up to a full turn.
    ASSERT_LT(GetTravelDays(city->GetMapPosition(), near->GetMapPosition()), 10);
    CPersonData* captive = Captive(20, near);
    EnvoyRecorded<COrderHenkanDlg> dialog(ListOf({officer, NewPerson(21, kPersonOfficer, &city->GetGarrison())}),
        Forces({neighbour}), ListOf({captive}));
    bool complete = false;
    std::string travel;
    const int code = RunThenClose(dialog, {[&] {
        complete = dialog.IsControlEnabled(kOrderExecuteId);
        travel = dialog.GetShownText(COrderHenkanDlg::kTravel);
    }});
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(complete);
    EXPECT_EQ(travel, Arrival(10));
    // The advice came at opening, as the lone captive already completes the dialog, and nothing
    // afterwards asks for it again.
    EXPECT_EQ(dialog.advice, 1);
}

// The player's mouse on the real list: the force list opens on its map,
// where no row can be clicked; its list button shows the rows, and a click
// on a row and on 決定 takes that force and closes the list.
TEST_F(DiplomacyDlgTest, TheGiftsForceListOpensOnItsMapAndTakesAClickedRowInItsListView)
{
    // The list script would answer the list by itself, so it is removed and the list is left to
    // the mouse clicks below.
    script.reset();
    player->SetFunds(25000);
    COrderZouteiDlg dialog(ListOf({officer}), Forces({enemy, leader}));
    CHookedClock clock;
    CScopedClock scoped(&clock);
    int listsOpened = 0;
    int listWaits = 0;
    bool openedOnMap = false;
    const void* lastList = nullptr;
    CForceData* clicked = nullptr;
    // Called whenever a modal loop waits, which makes it the place to act as the player while
    // DoModal blocks. Each call does one stage of the work according to which dialog is active.
    clock.onSleep = [&](ULONGLONG) {
        CWnd* active = CWnd::FromHandle(::GetActiveWindow());
        if (auto* list = DynamicDowncast<CVornListDlg>(active)) {
            // A list that has not entered its loop yet, or is already leaving it, must not be
            // clicked.
            if (!(list->GetModalFlags() & CDialog::kContinueModal))
                return;
            // The first wait on a new list only notes its state and switches views. The row is
            // clicked on a later wait, when the list has had time to show its rows.
            if (list != lastList) {
                lastList = list;
                ++listsOpened;
                // The button that leads to the list view is shown only while the map is up, so its
                // presence tells which view the list opened in.
                openedOnMap = list->IsControlShown(CVornListDlg::kListButton) != FALSE;
                ClickControl(windows.backend, *list, CVornListDlg::kListButton);
            } else if (!clicked) {
                // Row 1 is the second row. Its record is read from the table before the click, so
                // the final check holds however the forces are sorted.
                clicked = DowncastGameObject<CForceData>(list->GetTable().GetRecord(1));
                ClickControl(windows.backend, *list, CGameListDlg::kFirstRow + 1);
                ClickControl(windows.backend, *list, CVornListDlg::kOkButton);
            } else if (++listWaits > 50) {
                // After more than 50 further waits the test reports the failure and cancels the
                // list, so a missed click can't leave DoModal running forever.
                ADD_FAILURE() << "the list stayed open";
                CListScript::Command(*list, CVornListDlg::kCancelButton);
            }
            return;
        }
        auto* gift = DynamicDowncast<COrderZouteiDlg>(active);
        // The closing check keeps a dialog that is already on its way out from being pressed a
        // second time.
        if (!gift || !(gift->GetModalFlags() & CDialog::kContinueModal) || gift->IsClosing())
            return;
        // Before any list has opened the gift's target button is clicked; once the list is gone
        // the dialog is cancelled, since only the chosen force matters.
        if (listsOpened == 0)
            ClickControl(windows.backend, *gift, COrderZouteiDlg::kTargetButton);
        else
            Press(*gift, kOrderCancelId);
    };
    dialog.DoModal();
    EXPECT_TRUE(openedOnMap);
    EXPECT_EQ(listsOpened, 1);
    ASSERT_NE(clicked, nullptr);
    EXPECT_EQ(dialog.GetTargetForce(), clicked);
}

TEST_F(DiplomacyDlgTest, WithoutAStrategistTheGiftGetsNoVerdict)
{
    player->SetFunds(25000);
    CPersonData* strategist = NewPerson(41, kPersonStrategist, &city->GetGarrison());
    for (const bool advised : {true, false}) {
        SCOPED_TRACE(advised ? "with a strategist" : "without");
        player->SetStrategist(advised ? strategist : nullptr);
        // Emptied for each round, or the verdict from the round with a strategist would be counted
        // again in the round without one.
        display.records.clear();
        // Uses the padded dialog because it leaves the adviser alone; the counting dialogs return
        // none and could never show a verdict.
        PaddedGift dialog(ListOf({officer}), Forces({enemy}));
        RunThenClose(dialog, {[&] { Press(dialog, COrderZouteiDlg::kFundsButton); }});
        int verdicts = 0;
        // Either number counts as a verdict, so the test doesn't depend on whether the advice is
        // for or against. Each match adds one, and a second verdict would make the total wrong.
        for (const DisplayRecord& r : display.records)
            verdicts += r.number == 7353 || r.number == 7357;
        EXPECT_EQ(dialog.GetGift().GetFunds(), 5000);
        EXPECT_EQ(verdicts, advised ? 1 : 0);
    }
}
