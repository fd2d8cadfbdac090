// The front-ends of the nine city commands: when each may be given and why
// not, and the executor each builds from its dialog's choice (or, for 撤除,
// from the player's yes).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/NaiseiExec.h"
#include "commands/TekkyoExec.h"
#include "commands/entries/CityEntries.h"
#include "commands/entries/OrderDialogs.h"
#include "commands/turn/PlayerTurnTask.h"
#include "tests/game/TurnWorld.h"
#include "tests/support/CommandFixtureWorld.h"
#include "tests/support/ScopedMessageBank.h"
#include "tests/support/StillClock.h"
#include "platform/mfc/WinApp.h"
#include "world/records/GameProgress.h"
#include "world/store/SaveFormat.h"
#include "world/store/WorldIo.h"

namespace {

using namespace NaiseiMarks;

// An expected text can be matched only if its number is listed here, so a new case with another
// message needs its number added.
constexpr int kIds[] = {5887, 5888, 5889, 5905, 5906, 5907, 5908, 5909, 5911, 5951, 5970, 5999, 6000, 6001, 6002,
    6003, 6004, 6005, 6006, 6007, 6008, 6010, 6011, 6022, 6023, 6063, 6105, 6106, 6107, 6108, 6110, 6111, 6124};

// Each message's text is its number.
std::string NumberedBank()
{
    // Builds one line for each message, the number followed by the text, as in "5999 5999". A test
    // can then compare the text an entry returns with the message number it expects.
    std::string lines;
    for (int id : kIds)
        lines += std::to_string(id) + " " + std::to_string(id) + "\n";
    return lines;
}

// Answers every city dialog with 執行 (or 中止), the officers it was given
// but the last, and the amount.
class RecordingCityDialogs : public IOrderDialogs {
public:
    // Installs itself as the dialogs in use and remembers the ones before it, which the destructor
    // puts back. An object of this class therefore has to live as long as the entries that may
    // open a dialog.
    RecordingCityDialogs() { m_previous = SetOrderDialogs(this); }
    ~RecordingCityDialogs() override { SetOrderDialogs(m_previous); }

    int OrderJunsatsu(const CPersonList& c, OfficersChoice& r) override { return Answer("巡察", c, r.officers); }
    int OrderShougyou(const CPersonList& c, OfficersChoice& r) override { return Answer("商業", c, r.officers); }
    int OrderKaikon(const CPersonList& c, OfficersChoice& r) override { return Answer("開墾", c, r.officers); }
    int OrderKaishuu(const CPersonList& c, OfficersChoice& r) override { return Answer("修築", c, r.officers); }
    int OrderKunren(const CPersonList& c, OfficersChoice& r) override { return Answer("訓練", c, r.officers); }
    int OrderChouhei(const CPersonList& c, OfficersAmountChoice& r) override { return Amount("徵兵", c, r); }
    int OrderKounyuu(const CPersonList& c, OfficersAmountChoice& r) override { return Amount("買進", c, r); }
    int OrderBaikyaku(const CPersonList& c, OfficersAmountChoice& r) override { return Amount("賣出", c, r); }

    // What each dialog returns. Any value but the confirmed one also leaves the officers' choice
    // untouched.
    int code = kOrderDialogConfirmed;
    int amount = 0;
    std::vector<std::string> asked;
    // The number of candidates in the latest dialog; each new dialog overwrites it.
    int offered = 0;

private:
    int Answer(const char* dialog, const CPersonList& candidates, CPersonList& chosen)
    {
        // The dialog is logged before the code is looked at, so a cancelled one counts as asked
        // too.
        asked.push_back(dialog);
        offered = candidates.GetCount();
        if (code != kOrderDialogConfirmed)
            return code;
        // Leaving out the last candidate makes the choice differ from the offer. With three
        // candidates two are chosen, so an executor that took the whole offer would be noticed.
        chosen.CopyFrom(candidates);
        chosen.RemoveTail();
        return code;
    }
    int Amount(const char* dialog, const CPersonList& candidates, OfficersAmountChoice& choice)
    {
        // The amount is written before the answer is known, so it is filled in even when the
        // dialog is cancelled.
        choice.amount = amount;
        return Answer(dialog, candidates, choice.officers);
    }
    IOrderDialogs* m_previous = nullptr;
};

// The application's message box: the answer to every question, and the
// questions with their styles.
class CAnsweringApp : public CWinApp {
public:
    CAnsweringApp()
        : CWinApp("CityEntriesTest")
    {
    }
    // MFC sends its message boxes through the application object, so while this one exists the
    // question ends here and no window waits for a click.
    int DoMessageBox(LPCSTR text, UINT type, UINT style) override
    {
        // Joins the text, a 1 for a yes/no box or a 0 for another kind, and the style, as in "6023
        // 1 170". A null text is recorded as empty.
        questions.push_back(std::string(text ? text : "") + " " + std::to_string(type == MB_YESNO) + " "
            + std::to_string(style));
        return yes ? IDYES : IDNO;
    }
    bool yes = true;
    std::vector<std::string> questions;
};

class CityEntriesTest : public CommandFixtureWorld {
protected:
    ScopedStillClock m_clock;

    void SetUp() override
    {
        CommandFixtureWorld::SetUp();
        // The expected texts all come from the bank, so the setup stops here with the bank's own
        // error if it was not installed.
        ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
        Baseline();
    }
    // A city with room in every value, a market, rate 10 and full purses.
    void Baseline()
    {
        // Runs before each test and again before each row of the condition table, so it must reset
        // every value of the player, the city and the trade rate that a row changes there.
        player->SetFunds(10000);
        player->SetProvisions(10000);
        city->SetPopularSupport(500);
        city->SetCommerce(100);
        city->SetMaxCommerce(500);
        city->SetAgriculture(100);
        city->SetMaxAgriculture(500);
        city->SetDurability(300);
        // The flags are wiped first and the market set afterwards. In the other order the wipe
        // would remove the market, and the trade commands would be refused with 5909.
        city->SetCityFlags(0xFFFFFFFF, false);
        city->SetCityFlags(kCityMerchant, true);
        city->SetFlags(0xFFFF, false);
        city->GetGarrison().SetMorale(60);
        city->GetGarrison().SetState(CUnitData::kStateNormal);
        // The garrison's SetFlags takes the value first and the flag second, the reverse of the
        // city's own SetFlags above.
        city->GetGarrison().SetFlags(FALSE, CUnitData::kFlagAttacked);
        // This divisor is the rate of the trade commands: at 10, a sale with 9 provisions is
        // refused.
        GetGameProgress().SetMonthlyDivisor(10);
    }
    // Without an actor the player's force gives the command. The caller owns the entry and deletes
    // it, unless it is handed to the root task.
    CCommandEntry* Entry(int command, CChiikiBuildingData* place, CForceData* actor = nullptr)
    {
        return CreateCityCommandEntry(&root, actor ? actor : player, command, place);
    }

    CScopedMessageBank bank {NumberedBank()};
    CHostTask root;
};

} // namespace

TEST_F(CityEntriesTest, EachCommandNamesItsFirstFailedConditionOrItsExplanation)
{
    struct Case {
        const char* what;
        int command;
        std::function<void()> arrange;
        // The expected answer of CheckCanRun. It also tells how to read the text: with 0 it is the
        // reason for the refusal, with 1 the explanation of the command.
        int can;
        std::string text;
    };
    CChiikiBuildingData* fort = facilities[3];
    const Case cases[] = {
        {"confusion before the battle", 0,
            [&] {
                // The garrison is both confused and marked as attacked, and the entry has to name
                // 5999 for the pair.
                city->GetGarrison().SetState(6);
                city->GetGarrison().SetFlags(TRUE, CUnitData::kFlagAttacked);
            },
            0, "5999"},
        {"巡察 at 49 funds", 0, [&] { player->SetFunds(49); }, 0, "5889"},
        {"巡察 at 50 funds", 0, [&] { player->SetFunds(50); }, 1, "6003"},
        {"巡察 at public order 1000", 0, [&] { city->SetPopularSupport(1000); }, 0, "6002"},
        {"巡察 a second time", 0, [&] { city->SetCityFlags(kCityPatrolled, true); }, 0, "6001"},
        {"商業 at its cap", 1, [&] { city->SetCommerce(500); }, 0, "6004"},
        {"開墾 at its maximum", 2, [&] { city->SetAgriculture(500); }, 0, "6006"},
        {"修築 at full durability", 3, [&] { city->SetDurability(400); }, 0, "6008"},
        {"修築 a second time", 3, [&] { city->SetFlags(kFacilityRepaired, true); }, 0, "6001"},
        {"徵兵 needs funds above 0 only", 4, [&] { player->SetFunds(1); }, 1, "5908"},
        {"徵兵 without funds", 4, [&] { player->SetFunds(0); }, 0, "5907"},
        {"徵兵 a second time", 4, [&] { city->SetCityFlags(kCityConscripted, true); }, 0, "5905"},
        {"訓練 at 0 funds", 5, [&] { player->SetFunds(0); }, 1, "6011"},
        {"訓練 at morale 100", 5, [&] { city->GetGarrison().SetMorale(100); }, 0, "6010"},
        {"訓練 a second time", 5, [&] { city->SetFlags(kFacilityTrained, true); }, 0, "6001"},
        {"買進 at 1,000,000 provisions", 6, [&] { player->SetProvisions(1000000); }, 0, "6110"},
        {"買進 a second time", 6, [&] { city->SetCityFlags(kCityTraded, true); }, 0, "6105"},
        {"買進 at rate 0", 6, [&] { GetGameProgress().SetMonthlyDivisor(0); }, 0, "5909"},
        {"賣出 at 1,000,000 funds", 7, [&] { player->SetFunds(1000000); }, 0, "6111"},
        {"賣出 with fewer provisions than the rate", 7, [&] { player->SetProvisions(9); }, 0, "5911"},
        {"賣出 at rate 0", 7, [&] { GetGameProgress().SetMonthlyDivisor(0); }, 0, "5911"},
        {"賣出 without a market", 7, [&] { city->SetCityFlags(kCityMerchant, false); }, 0, "5909"},
        {"撤除 the corps' last facility, confused too", 8,
            [&] {
                // The fort becomes the facility of a corps that belongs to the player, and its
                // garrison is confused as well. Two conditions fail at once, and 6063, the one
                // about the last facility, must be named first.
                corps->SetFlagBits(CForceData::kFlagPlayer, true); // the player's own corps
                fort->SetCorps(corps);
                fort->GetGarrison().SetState(6);
            },
            0, "6063"},
    };
    // Neighbouring rows mark the limits. Patrol is refused at 49 funds and allowed at 50,
    // conscription is allowed with 1 and refused with 0, and training is allowed even at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset has to come before the row's own change; after it, it would wipe out what the
        // row sets up.
        Baseline();
        c.arrange();
        // Demolition is given by the corps on the fort, the other commands by the player on the
        // city.
        CCommandEntry* entry = Entry(c.command, c.command == 8 ? fort : city, c.command == 8 ? corps : nullptr);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->CheckCanRun(), c.can);
        CString text;
        entry->GetRefusalText(text);
        EXPECT_EQ(std::string(text), c.text);
        delete entry;
        // Baseline does not touch the fort, so its owner and its garrison's state are put back
        // here.
        fort->SetCorps(player);
        fort->GetGarrison().SetState(CUnitData::kStateNormal);
    }
}

TEST_F(CityEntriesTest, APlaceThatIsNotAValidRecordDisablesTheEntryWithoutText)
{
    for (int command = 0; command <= 8; ++command) {
        SCOPED_TRACE(command);
        // A city command on a building, or any on nothing.
        CChiikiBuildingData* places[] = {nullptr, facilities[3]};
        for (CChiikiBuildingData* place : places) {
            CCommandEntry* entry = Entry(command, place);
            // Commands 3, 5 and 8 also accept a building, so for them the fort is a valid place
            // and that pair is skipped. With no place at all, each of the nine is checked.
            const bool needsCity = command != 3 && command != 5 && command != 8;
            if (place && !needsCity) {
                delete entry;
                continue;
            }
            EXPECT_EQ(entry->CheckCanRun(), 0);
            CString text;
            // The false result means that there is no text to show, so the entry is disabled
            // without a reason.
            EXPECT_FALSE(entry->GetRefusalText(text));
            delete entry;
        }
    }
}

TEST_F(CityEntriesTest, EachDialogCommandBuildsItsExecutorWithTheChosenOfficersAndAmount)
{
    RecordingCityDialogs dialogs;
    dialogs.amount = 300;
    // Brings the garrison to three people, the number of candidates each dialog must be offered.
    CPersonData* third = NewPerson(20, kPersonOfficer, &city->GetGarrison());
    (void)third;
    struct Case {
        int command;
        const char* dialog;
        std::function<int(CTask*)> amountOf; // -1: not its executor
    };
    // Turns a cast into a number: 0 when the executor has the expected type, -1 when the cast gave
    // null. The commands without an amount thus fit the same table as those with one.
    const auto officersOnly = [](auto* exec) { return exec ? 0 : -1; };
    const Case cases[] = {
        {0, "巡察", [&](CTask* t) { return officersOnly(dynamic_cast<CJunsatsuExec*>(t)); }},
        {1, "商業", [&](CTask* t) { return officersOnly(dynamic_cast<CShougyouExec*>(t)); }},
        {2, "開墾", [&](CTask* t) { return officersOnly(dynamic_cast<CKaikonExec*>(t)); }},
        {3, "修築", [&](CTask* t) { return officersOnly(dynamic_cast<CKaishuuExec*>(t)); }},
        {4, "徵兵",
            [](CTask* t) {
                auto* e = dynamic_cast<CChouheiExec*>(t);
                return e ? e->GetAmount() : -1;
            }},
        {5, "訓練", [&](CTask* t) { return officersOnly(dynamic_cast<CKunrenExec*>(t)); }},
        {6, "買進",
            [](CTask* t) {
                auto* e = dynamic_cast<CKounyuuExec*>(t);
                return e ? e->GetAmount() : -1;
            }},
        {7, "賣出",
            [](CTask* t) {
                auto* e = dynamic_cast<CBaikyakuExec*>(t);
                // A sale holds its amount as a negative number, so the sign is turned: an executor
                // with -300 gives the 300 entered in the dialog.
                return e ? -e->GetAmount() : -1;
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        CCommandEntry* entry = Entry(c.command, city);
        ASSERT_EQ(entry->CheckCanRun(), 1);
        CTask* executor = entry->CreateExecutor();
        ASSERT_NE(executor, nullptr);
        EXPECT_EQ(dialogs.asked.back(), c.dialog);
        EXPECT_EQ(dialogs.offered, 3) << "the ruler and two officers";
        const int amount = c.amountOf(executor);
        // Conscription, purchase and sale, numbers 4, 6 and 7, carry the 300. The others must give
        // 0, which here means the right type of executor, while -1 would mean a wrong one.
        EXPECT_EQ(amount, c.command == 4 || c.command >= 6 ? 300 : 0);
        // The executor's own copy: the candidates but the last.
        EXPECT_EQ(static_cast<CCommandExec*>(executor)->GetPersons().GetCount(), 2);
        delete executor;
        delete entry;
    }
}

TEST_F(CityEntriesTest, ACancelledDialogBuildsNothingAndLeavesTheWorldAsItWas)
{
    RecordingCityDialogs dialogs;
    dialogs.code = kOrderDialogCancelled;
    // The world is written out as a save body before and after, so the comparison covers all that
    // a save holds and not just a few chosen fields.
    std::vector<BYTE> before(kSaveBodySize), after(kSaveBodySize);
    ASSERT_TRUE(BuildSaveBody(before.data(), before.size(), "body"));
    // Stops at 7 because demolition asks through a message box and not through these dialogs.
    for (int command = 0; command <= 7; ++command) {
        CCommandEntry* entry = Entry(command, city);
        // From here the entry belongs to the root task, so this test does not delete it. Its
        // result is read before the root runs to its end, while the entry is still there.
        root.Give(entry);
        root.RunStep(); // the root starts the entry
        root.RunStep(); // its one step: the dialog, cancelled
        EXPECT_EQ(entry->GetResult(), 0) << command;
        root.RunToEnd(20);
    }
    // Eight dialogs prove that each command got as far as asking, so the unchanged world is not
    // merely the result of refused entries.
    EXPECT_EQ(dialogs.asked.size(), 8u);
    ASSERT_TRUE(BuildSaveBody(after.data(), after.size(), "body"));
    EXPECT_TRUE(before == after);
}

TEST_F(CityEntriesTest, DemolitionAsksWithTheFacilityAndBuildsTheDismantlingOnlyOnYes)
{
    CAnsweringApp question;
    CChiikiBuildingData* fort = facilities[3];
    // The executor is built and deleted but never run, so the fort still stands for the second
    // pass, in which the player says no.
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        question.yes = yes;
        CCommandEntry* entry = Entry(8, fort);
        ASSERT_EQ(entry->CheckCanRun(), 1);
        CString explanation;
        entry->GetRefusalText(explanation);
        EXPECT_EQ(std::string(explanation), "6022");
        CTask* executor = entry->CreateExecutor();
        ASSERT_EQ(question.questions.size(), 1u);
        EXPECT_EQ(question.questions.back(), "6023 1 170") << "a yes/no box of style 170";
        // Emptied so that the check for exactly one question holds in the next pass too.
        question.questions.clear();
        // On a no the executor is null, and casting null gives null again, so one check serves
        // both answers.
        auto* tekkyo = dynamic_cast<CTekkyoExec*>(executor);
        EXPECT_EQ(tekkyo != nullptr, yes);
        if (tekkyo) {
            EXPECT_EQ(tekkyo->GetFacility(), fort);
            EXPECT_EQ(tekkyo->GetExecutingPerson(), ruler);
        }
        delete executor;
        delete entry;
    }
}

TEST_F(CityEntriesTest, TheCommandMenuGivesTheNineOnTheSelectedObject)
{
    // The cast hands the city over as a plain map object, the form in which the turn task takes
    // its selection.
    CPlayerTurnTask probe(&root, player, static_cast<CMapObjectData*>(city));
    for (int command = 0; command <= 8; ++command) {
        SCOPED_TRACE(command);
        CCommandEntry* entry = probe.CreateCommandEntry(command);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetCommandType(), command);
        EXPECT_EQ(static_cast<CCityCommandEntry*>(entry)->GetPlace(), city);
        delete entry;
    }
    CString hint;
    // Starts as false, so the check below passes only if the call really sets it.
    BOOL enabled = FALSE;
    // The menu's command id is the first id plus the command's index. The hint must be 6003, the
    // same explanation the patrol entry gives when it may run.
    probe.IsCommandAvailable(hint, enabled, CPlayerTurnTask::kFirstCommandId + CJunsatsuEntry::kCommandIndex);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(std::string(hint), "6003");
}
