// The officer action dialogs: the move dialog's presets, pages, travel text
// and its question before the ruler moves into another corps's last stand;
// the search dialog's presets and target line; the strategist's advice of
// the recruit and burn dialogs on every new pair; their targets' order; the
// burn order reported to the tutorial.
#include <cstdio>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orders/OrderDialogs.h"
#include "orders/person/OrderIdouDlg.h"
#include "orders/person/OrderTansakuDlg.h"
#include "orders/person/OrderTouyouDlg.h"
#include "orders/person/OrderYakiuchiDlg.h"
#include "orders/unit/SelectMapObjectDlg.h"
#include "tests/orders/MapPickFixture.h"
#include "tests/orders/OrderDlgWorld.h"
#include "tests/orders/ToolLinkState.h"
#include "tests/panels/ListScript.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScopedMessageBank.h"
#include "world/records/GameProgress.h"
#include "world/records/MapGeometry.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

// The executors' list (commands/CommandExec.h, whose task header clashes with
// the map fixture's).
CPersonList& GetExecutingPersons();

namespace {

// The kit's application with a scripted message box.
using ScriptedBoxes = ScriptedBoxesOn<CKitApp>;

// A pair dialog whose strategist's advice is written down instead of spoken.
template <class Dialog> class AdviceRecorded : public Dialog {
public:
    using Dialog::Dialog;
    // One entry for each call, in call order and with repeats kept, so the size tells how often
    // the dialog asked for advice and not just for how many pairs.
    std::vector<std::pair<CPersonData*, CGameData*>> advice;

protected:
    // The base class's verdict is not called, so nothing is spoken and no answer has to be
    // scripted for it while the passes run.
    void ShowStrategistVerdict(CPersonData* officer, CGameData* target) override
    {
        advice.emplace_back(officer, target);
    }
};

// Officers, lists and scripted runs shared by the tests of the action dialogs. The list helpers
// return references into storage the fixture keeps, so a list can be written inline in a dialog's
// constructor call or in a case table.
class OfficerActionDlgTest : public OrderDlgWorld {
protected:
    // Makes an officer in the city's garrison. The setters change base abilities, so
    // RecalcAbilities has to come after both of them for the new values to count.
    CPersonData* Officer(int index, int politics = 50, int war = 50)
    {
        CPersonData* person = NewPerson(index, kPersonOfficer, &city->GetGarrison());
        person->SetBaseAbility(kAbilityPolitics, politics);
        person->SetBaseAbility(kAbilityWar, war);
        person->RecalcAbilities();
        return person;
    }
    // The list is made on the heap and handed to m_lists at once, so the returned reference stays
    // good for the rest of the test, however many more lists are made.
    template <class List, class Record> List& ListOf(std::initializer_list<Record*> records)
    {
        auto* list = new List;
        m_lists.emplace_back(list);
        for (Record* r : records)
            list->Add(r);
        return *list;
    }
    CPersonList& Persons(std::initializer_list<CPersonData*> persons) { return ListOf<CPersonList>(persons); }
    // The facility type is deduced from the braces, so the records in one call must share one
    // pointer type: a city and a building together would not compile without a cast.
    template <class Facility> CChiikiBuildingList& Facilities(std::initializer_list<Facility*> facilities)
    {
        return ListOf<CChiikiBuildingList>(facilities);
    }
    // Runs the dialog modally and carries out one step per pass. Passes count from 1, so passes[0]
    // runs in pass 1, and a pass beyond the last step does nothing. The last step should therefore
    // close the dialog. The script refers to this call's own copy of the steps, so a second run of
    // the same dialog needs a new call.
    template <class Dialog> static int RunPasses(Scripted<Dialog>& dialog, std::vector<std::function<void()>> passes)
    {
        dialog.script = [&](int pass) {
            if (pass >= 1 && pass <= static_cast<int>(passes.size()))
                passes[static_cast<size_t>(pass - 1)]();
        };
        dialog.limit = 200;
        return dialog.DoModal();
    }
    // A list step that takes the record's row and confirms.
    static CListScript::Step Take(CGameData* record)
    {
        // The record is captured by value because the step runs later, when the list opens. Its
        // row is searched for, since the list may show records in another order than the test gave
        // them. A record that is not listed toggles nothing, and the list is still confirmed.
        return [record](CVornListDlg& d) {
            for (int row = 0; row < d.GetTable().Count(); ++row)
                if (d.GetTable().GetRecord(row) == record)
                    d.ToggleRow(row);
            CListScript::Command(d, CVornListDlg::kOkButton);
        };
    }

    // Owns what ListOf made until the test object goes, which outlasts the dialogs made inside a
    // test body.
    std::list<std::unique_ptr<CGameDataList>> m_lists;
};

// The application is the one that answers the message boxes.
class OfficerMoveDlgTest : public OfficerActionDlgTest {
protected:
    // The base sets up first, then the box-answering application takes over the document that the
    // windows use.
    void SetUp() override
    {
        OfficerActionDlgTest::SetUp();
        boxes.AdoptDocument(&windows.doc);
    }
    // The reverse of SetUp: the document is released before the base takes its world and windows
    // down.
    void TearDown() override
    {
        boxes.ReleaseDocument();
        OfficerActionDlgTest::TearDown();
    }
    ScriptedBoxes boxes; // made after the kit's application, so the current one
};

} // namespace

// --- move ---------------------------------------------------------------------------------------

TEST_F(OfficerMoveDlgTest, MovePresetsAloneChoicesPagesByFiveAndShowsTheTravelTime)
{
    // Eleven at five a page fill 5 + 5 + 1 rows. Two presses of the next button lead from page 1
    // to 3/3, where one row is left and the button is off.
    CPersonList eleven;
    for (int i = 0; i < 11; ++i)
        eleven.Add(Officer(20 + i));
    const int days = GetTravelDays(city->GetMapPosition(), facilities[3]->GetMapPosition());
    struct Case {
        const char* what;
        CChiikiBuildingList& targets;
        const CPersonList& persons;
        bool chooseAll;
        int nextPresses;
        CChiikiBuildingData* target;
        std::string travel;
        std::string page;
        int rows;
        bool targetOn, officersOn, nextOn, executeOn;
    };
    char travel[64];
    // The number is padded to three columns, so 7 days would read as two spaces and a 7. With no
    // target the expected text has no number at all, which is why the last case spells it out.
    std::snprintf(travel, sizeof travel, "到達預定　%3d日　", days);
    // A button is on where there is something to choose: one facility or one person is preset and
    // its button is off, while two facilities or eleven persons leave it on. In the last case the
    // lone officer is preset, yet execute stays off because the target is still open.
    const Case cases[] = {
        {"one facility and one person", Facilities({facilities[3]}), Persons({officer}), false, 0, facilities[3],
            travel, "1/1", 1, false, false, false, true},
        {"eleven make three pages", Facilities({facilities[3]}), eleven, true, 2, facilities[3], travel, "3/3", 1,
            false, true, false, true},
        {"no target yet", Facilities({facilities[3], facilities[4]}), Persons({officer}), false, 0, nullptr,
            "到達預定　　日", "1/1", 1, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CListScript script;
        if (c.chooseAll)
            script.Add([](CVornListDlg& d) {
                // Toggling a row that is already selected would drop it, so the flag is looked at
                // first. After this loop every row is selected, whatever the list opened with.
                for (int row = 0; row < d.GetTable().Count(); ++row)
                    if (!(d.GetTable().GetFlags(row) & kRowSelected))
                        d.ToggleRow(row);
                CListScript::Command(d, CVornListDlg::kOkButton);
            });
        Scripted<COrderIdouDlg> dialog(c.targets, c.persons);
        std::vector<std::function<void()>> passes;
        // Steps run in the order they are pushed. For the eleven officers pass 1 opens the list,
        // passes 2 and 3 turn the page, and pass 4 reads the buttons and cancels. The other cases
        // do the reading in pass 1.
        if (c.chooseAll)
            passes.push_back([&] { Press(dialog, COrderIdouDlg::kOfficersButton); });
        for (int i = 0; i < c.nextPresses; ++i)
            passes.push_back([&] { Press(dialog, COrderIdouDlg::kNextButton); });
        bool targetOn = false, officersOn = false, nextOn = false, executeOn = false;
        // Button states are read while the dialog is still in its modal loop, just before the
        // cancel. The target, texts and rows are compared after it has closed, so they also show
        // that a cancel leaves them in place.
        passes.push_back([&] {
            targetOn = dialog.IsControlEnabled(COrderIdouDlg::kTargetButton);
            officersOn = dialog.IsControlEnabled(COrderIdouDlg::kOfficersButton);
            nextOn = dialog.IsControlEnabled(COrderIdouDlg::kNextButton);
            executeOn = dialog.IsControlEnabled(kOrderExecuteId);
            Press(dialog, kOrderCancelId);
        });
        EXPECT_EQ(RunPasses(dialog, passes), kOrderDialogCancelled);
        EXPECT_EQ(dialog.GetTarget(), c.target);
        EXPECT_EQ(dialog.GetShownText(COrderIdouDlg::kTravelText), c.travel);
        EXPECT_EQ(dialog.GetShownText(COrderIdouDlg::kPageText), c.page);
        EXPECT_EQ(static_cast<int>(dialog.GetShownRows().size()), c.rows);
        EXPECT_EQ(targetOn, c.targetOn);
        EXPECT_EQ(officersOn, c.officersOn);
        EXPECT_EQ(nextOn, c.nextOn);
        EXPECT_EQ(executeOn, c.executeOn);
    }
}

TEST_F(OfficerMoveDlgTest, MovingTheRulerIntoAnotherCorpssOnlyCityAsksAndNoKeepsTheDialogOpen)
{
    // The bank gives the question a known wording, so the recorded box can be compared by its
    // text.
    CScopedMessageBank bank("7400 last stand\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    CCityData* corpsCity = NewCity(2, corps, 9, 9);
    struct Case {
        const char* what;
        CPersonData* mover;
        std::vector<int> answers;
        int asked;
        int code;
    };
    // Both cases move one person into the same city of the other corps, so the mover alone decides
    // whether the question comes. The ruler gets two questions because the No leaves the dialog
    // open and execute is pressed again.
    const Case cases[] = {
        {"the ruler, no, then yes", ruler, {IDNO, IDYES}, 2, kOrderDialogConfirmed},
        {"an officer is not asked about", officer, {}, 0, kOrderDialogConfirmed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The boxes belong to the fixture and outlive a case, so the questions written down and
        // the answers left over are replaced before each dialog.
        boxes.asked.clear();
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        Scripted<COrderIdouDlg> dialog(Facilities({corpsCity}), Persons({c.mover}));
        bool openAfterNo = false;
        CChiikiBuildingData* targetAfterNo = nullptr;
        int chosenAfterNo = 0;
        std::vector<std::function<void()>> passes {[&] { Press(dialog, kOrderExecuteId); }};
        // The first press of execute is answered with No, and the next pass finds the dialog open,
        // with its city and its one chosen person kept, and presses again for the Yes. An
        // officer's dialog is confirmed by the first press, so it gets no second step.
        if (!c.answers.empty())
            passes.push_back([&] {
                openAfterNo = dialog.IsInModalLoop() && !dialog.IsClosing();
                targetAfterNo = dialog.GetTarget();
                chosenAfterNo = dialog.GetChosen().GetCount();
                Press(dialog, kOrderExecuteId);
            });
        EXPECT_EQ(RunPasses(dialog, passes), c.code);
        ASSERT_EQ(static_cast<int>(boxes.asked.size()), c.asked);
        if (c.asked) {
            EXPECT_EQ(boxes.asked[0], "last stand @170");
            EXPECT_TRUE(openAfterNo);
            EXPECT_EQ(targetAfterNo, corpsCity);
            EXPECT_EQ(chosenAfterNo, 1);
        }
        EXPECT_EQ(dialog.GetResultTarget(), corpsCity);
        EXPECT_EQ(dialog.GetResult().GetHead(), c.mover);
    }
}

// --- search -------------------------------------------------------------------------------------

TEST_F(OfficerActionDlgTest, SearchTakesALoneTargetAndOfficerAndNamesTheTargetsCity)
{
    // Taking the city away empties the whole target line, facility name included, and not just the
    // bracketed city.
    CBuildingData* cityless = facilities[5];
    cityless->SetOwningCity(nullptr);
    struct Case {
        CBuildingData* target;
        std::string name;
    };
    const Case cases[] = {
        {facilities[4], std::string(facilities[4]->GetName()) + "〈" + city->GetName() + "〉"},
        {cityless, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scripted<COrderTansakuDlg> dialog(Persons({officer}), Facilities({c.target}));
        // Each flag starts as the opposite of what is expected, so a pass that never ran would
        // fail the checks below.
        bool targetOn = true, officerOn = true, executeOn = false;
        EXPECT_EQ(RunPasses(dialog, {[&] {
            targetOn = dialog.IsControlEnabled(COfficerTargetDlg::kTargetButton);
            officerOn = dialog.IsControlEnabled(COfficerTargetDlg::kOfficerButton);
            executeOn = dialog.IsControlEnabled(kOrderExecuteId);
            Press(dialog, kOrderExecuteId);
        }}),
            kOrderDialogConfirmed);
        EXPECT_FALSE(targetOn);
        EXPECT_FALSE(officerOn);
        EXPECT_TRUE(executeOn);
        EXPECT_EQ(dialog.GetResultTarget(), c.target);
        EXPECT_EQ(dialog.GetResultOfficer(), officer);
        EXPECT_EQ(dialog.GetShownText(COrderTansakuDlg::kTargetText), c.name);
        const int days = GetArrivalDays(city->GetMapPosition(), c.target->GetMapPosition());
        char arrival[64];
        std::snprintf(arrival, sizeof arrival, "到達預定　%3d日　", days);
        EXPECT_EQ(dialog.GetShownText(COfficerTargetDlg::kArrivalText), arrival);
        // The search shows GetArrivalDays, which comes out in whole tens here; the move dialog's
        // text is compared with GetTravelDays instead.
        EXPECT_EQ(days % 10, 0);
    }
}

TEST_F(OfficerActionDlgTest, SearchOpenedOnATargetAdvisesOnTheFirstOfficerOfTheListWhileTheBestPoliticianActs)
{
    CPersonData* first = Officer(20, 40);
    CPersonData* best = Officer(21, 80);
    CBuildingData* place = facilities[4];
    // The weaker politician (40) is listed before the stronger (80), so the officer advised on and
    // the officer who acts are two different persons. No choice is made in the dialog, so the
    // single piece of advice comes from opening it on its lone target.
    Scripted<AdviceRecorded<COrderTansakuDlg>> dialog(Persons({first, best}), Facilities({place}));
    EXPECT_EQ(RunPasses(dialog, {[&] { Press(dialog, kOrderExecuteId); }}), kOrderDialogConfirmed);
    ASSERT_EQ(dialog.advice.size(), 1u);
    EXPECT_EQ(dialog.advice[0].first, first);
    EXPECT_EQ(dialog.advice[0].second, place);
    EXPECT_EQ(dialog.GetResultOfficer(), best);
}

// --- recruit and burn ---------------------------------------------------------------------------

TEST_F(OfficerActionDlgTest, RecruitAndBurnAdviseOnceOnEveryNewPairAndWhenOpenedComplete)
{
    CPersonData* first = Officer(20, 90, 90);
    CPersonData* second = Officer(21, 40, 40);
    CPersonData* captive = NewPerson(22, kPersonCaptive, &city->GetGarrison());
    CPersonData* free = NewPerson(23, kPersonFree, &city->GetGarrison());
    CBuildingData* near = NewBuilding(30, kKindOfType[3], enemy, enemyCity, 16, 10);
    CBuildingData* far = NewBuilding(31, kKindOfType[3], enemy, enemyCity, 18, 10);
    // The burn cases need this setting: their target button is answered through the target list
    // that CScriptedTargetList takes over.
    GetGameConfig().SetFacilityTargetListFirst(1);
    // Each step: 't' choose target a, 'T' target b, 'o' choose the first officer, 'O' the second.
    struct Case {
        const char* what;
        bool burn;
        bool complete; // opened with a single target
        const char* steps;
        int advice;
    };
    // Advice follows a change of the pair, not a press. In "ttT" the first t completes a pair, the
    // second changes nothing and T makes a new one: 2. In "toO" t pairs the target with the preset
    // officer, o picks that same officer and O another: 2. Opened complete, the preset pair counts
    // once without any press.
    const Case cases[] = {
        {"recruit: new target, same again, another", false, false, "ttT", 2},
        {"recruit: same officer, then another", false, false, "toO", 2},
        {"recruit opened complete", false, true, "", 1},
        {"burn: new target, same again, another", true, false, "ttT", 2},
        {"burn: same officer, then another", true, false, "toO", 2},
        {"burn opened complete", true, true, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGameData* a = c.burn ? static_cast<CGameData*>(near) : captive;
        CGameData* b = c.burn ? static_cast<CGameData*>(far) : free;
        // Both scripts are made anew for each case, so openings are counted from zero. The target
        // list's destructor also puts the previous runner back.
        CListScript lists;
        CScriptedTargetList targets;
        std::vector<std::function<void()>> passes;
        // Generic because the recruit and burn dialogs are different types. It queues the answers
        // to all the lists first, in the order of the presses that will open them, and then runs
        // the dialog.
        const auto run = [&](auto& dialog) {
            for (const char* s = c.steps; *s; ++s) {
                const bool target = *s == 't' || *s == 'T';
                CGameData* record = *s == 't' ? a : *s == 'T' ? b : *s == 'o' ? first : second;
                if (c.burn && target) {
                    // End code 1 takes the choice. Answers and choices are both looked up by the
                    // number of the opening, so they have to be pushed together or a later opening
                    // would get the wrong record.
                    targets.answers.push_back(1);
                    targets.choices.push_back(record);
                } else {
                    lists.Add(Take(record));
                }
                passes.push_back([&dialog, target] {
                    Press(dialog, target ? COfficerTargetDlg::kTargetButton : COfficerTargetDlg::kOfficerButton);
                });
            }
            passes.push_back([&dialog] { Press(dialog, kOrderCancelId); });
            EXPECT_EQ(RunPasses(dialog, passes), kOrderDialogCancelled);
            EXPECT_EQ(static_cast<int>(dialog.advice.size()), c.advice);
            for (const auto& [officer, target] : dialog.advice)
                EXPECT_TRUE(officer == first || officer == second);
        };
        // The abler officer comes second in the list. Were the list's head preset instead, "toO"
        // would pair second, first and second again with the target and give 3 pieces of advice,
        // not 2.
        const CPersonList& officers = Persons({second, first});
        if (c.burn) {
            Scripted<AdviceRecorded<COrderYakiuchiDlg>> dialog(
                officers, c.complete ? Facilities({near}) : Facilities({near, far}));
            run(dialog);
        } else {
            Scripted<AdviceRecorded<COrderTouyouDlg>> dialog(
                officers, c.complete ? Persons({captive}) : Persons({captive, free}));
            run(dialog);
        }
    }
}

TEST_F(OfficerActionDlgTest, RecruitTargetsComeCaptivesFirstThenFreePersonsEachLeastLoyalFirst)
{
    CPersonData* loyalCaptive = NewPerson(20, kPersonCaptive, &city->GetGarrison());
    CPersonData* fickleCaptive = NewPerson(21, kPersonCaptive, &city->GetGarrison());
    CPersonData* fickleFree = NewPerson(22, kPersonFree, &city->GetGarrison());
    CPersonData* serving = NewPerson(23, kPersonOfficer, &enemyCity->GetGarrison());
    // A captive's loyalty is to the force he was taken from; a free person
    // has none to count.
    for (CPersonData* captive : {loyalCaptive, fickleCaptive})
        captive->SetHomeCorps(enemy);
    // The serving officer gets the lowest loyalty, 5 against 10 and 90. Sorting by loyalty alone
    // would put him at the head, so his last place shows that a person's state counts before
    // loyalty.
    loyalCaptive->SetLoyaltyByIndex(enemy->GetIndex(), 90);
    fickleCaptive->SetLoyaltyByIndex(enemy->GetIndex(), 10);
    serving->SetLoyaltyByIndex(enemy->GetIndex(), 5);
    CPersonList targets;
    // Added in exactly the reverse of the expected order, so a sort that did nothing could not
    // pass.
    for (CPersonData* p : {serving, fickleFree, loyalCaptive, fickleCaptive})
        targets.Add(p);
    targets.SortByKey(RecordSortKey<CPersonData, GetRecruitTargetSortKey>, 0);
    std::vector<CGameData*> order;
    for (CGameDataList::Position pos = targets.GetHeadPosition(); pos;)
        order.push_back(CGameDataList::GetNext(pos));
    EXPECT_EQ(order, (std::vector<CGameData*> {fickleCaptive, loyalCaptive, fickleFree, serving}));
}

TEST_F(OfficerActionDlgTest, BurnTargetsComeByTheirCommandersLeadershipLeaderlessFirst)
{
    CBuildingData* strong = NewBuilding(30, kKindOfType[3], enemy, enemyCity, 16, 10);
    CBuildingData* weak = NewBuilding(31, kKindOfType[3], enemy, enemyCity, 18, 10);
    CBuildingData* leaderless = NewBuilding(32, kKindOfType[3], enemy, enemyCity, 19, 10);
    CPersonData* strongLeader = NewPerson(20, kPersonOfficer, &strong->GetGarrison());
    CPersonData* weakLeader = NewPerson(21, kPersonOfficer, &weak->GetGarrison());
    strongLeader->SetBaseAbility(kAbilityLeadership, 90);
    weakLeader->SetBaseAbility(kAbilityLeadership, 30);
    for (CPersonData* p : {strongLeader, weakLeader})
        p->RecalcAbilities();
    strong->GetGarrison().SetLeader(strongLeader);
    weak->GetGarrison().SetLeader(weakLeader);
    GetGameConfig().SetFacilityTargetListFirst(1);
    CScriptedTargetList list;
    // Code 2 closes the list without a choice. The rows are what matters here, and they are
    // written down when the list opens.
    list.answers = {2};
    // The buildings are handed over neither in the expected order nor in its reverse. The list
    // should open with the leaderless one, then leadership 30, then 90.
    Scripted<COrderYakiuchiDlg> dialog(Persons({officer}), Facilities({strong, leaderless, weak}));
    RunPasses(
        dialog, {[&] { Press(dialog, COfficerTargetDlg::kTargetButton); }, [&] { Press(dialog, kOrderCancelId); }});
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0], (std::vector<CGameData*> {leaderless, weak, strong}));
}

TEST_F(OfficerActionDlgTest, TheTutorialHearsOfTheBurnOrderedOnItsTargetInItsModeOnly)
{
    CCityData* tutorialTarget = NewCity(27, enemy, 12, 12);
    struct Case {
        const char* what;
        int mode;
        CChiikiBuildingData* target;
        int button;
        bool flagged;
    };
    // The first case meets all the conditions: mode 2, the tutorial's target and execute. Each of
    // the others changes just one of them, and the flag must stay clear.
    const Case cases[] = {
        {"ordered in the tutorial", 2, tutorialTarget, kOrderExecuteId, true},
        {"called off", 2, tutorialTarget, kOrderCancelId, false},
        {"another mode", 0, tutorialTarget, kOrderExecuteId, false},
        {"another target", 2, enemyCity, kOrderExecuteId, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mode lives in the shared world header, so a copy is kept and put back at the end of
        // the case. The tutorial flags are cleared as well, or the flag set by the first case
        // would still be seen in the next.
        const WorldHeader header = GetWorldHeader();
        GetWorldHeader().scenarioKind = c.mode;
        GetGameProgress().SetTutorialFlag(0xFFFF, FALSE);
        Scripted<COrderYakiuchiDlg> dialog(Persons({officer}), Facilities({c.target}));
        RunPasses(dialog, {[&] { Press(dialog, c.button); }});
        EXPECT_EQ((GetGameProgress().GetTutorialFlags() & COrderYakiuchiDlg::kTutorialBurnOrdered) != 0, c.flagged);
        GetWorldHeader() = header;
    }
}

TEST_F(OfficerActionDlgTest, TheAdviceLeavesTheExecutingPersonsAsTheyWere)
{
    CPersonData* captive = NewPerson(20, kPersonCaptive, &city->GetGarrison());
    GetExecutingPersons().RemoveAll();
    // The ruler takes no part in this dialog, so he would be missing from the list if the advice
    // had left its own officer there or emptied it. The dialog is the plain one, not
    // AdviceRecorded, so that the real verdict runs on opening.
    GetExecutingPersons().Add(ruler);
    Scripted<COrderTouyouDlg> dialog(Persons({officer}), Persons({captive}));
    RunPasses(dialog, {[&] { Press(dialog, kOrderCancelId); }});
    ASSERT_EQ(GetExecutingPersons().GetCount(), 1);
    EXPECT_EQ(GetExecutingPersons().GetHead(), ruler);
}

TEST_F(OfficerActionDlgTest, WhileLinkedTheSearchsOfficerListTakesSeveralAndExecuteHandsThemOnHeadedByTheOfficer)
{
    CPersonData* first = Officer(20);
    CPersonData* second = Officer(21);
    CPersonData* third = Officer(22);
    CBuildingData* place = facilities[4];
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked" : "unlinked");
        ToolLinkState tool(linked);
        CListScript lists;
        // The officer list: the third officer's row, then the first's, then 決定.
        lists.Add([&](CVornListDlg& d) {
            // The wanted officers form the outer loop, so the rows are toggled third, then first,
            // against their order in the list.
            for (CPersonData* wanted : {third, first})
                for (int row = 0; row < d.GetTable().Count(); ++row)
                    if (d.GetTable().GetRecord(row) == wanted)
                        d.ToggleRow(row);
            CListScript::Command(d, CVornListDlg::kOkButton);
        });
        Scripted<COrderTansakuDlg> dialog(Persons({first, second, third}), Facilities({place}));
        EXPECT_EQ(RunPasses(dialog, {[&] { Press(dialog, COfficerTargetDlg::kOfficerButton); },
                                        [&] { Press(dialog, kOrderExecuteId); }}),
            kOrderDialogConfirmed);
        EXPECT_EQ(lists.opened, 1);
        CPersonData* officer = dialog.GetResultOfficer();
        const CPersonList& handed = dialog.GetResultOfficers();
        if (!linked) {
            // One officer alone, one of the rows toggled, and nothing is handed on.
            EXPECT_TRUE(officer == first || officer == third);
            EXPECT_TRUE(handed.IsEmpty());
            continue;
        }
        // The count is asserted before the head is read. Two officers are handed on, the one in
        // the result included, and the officer whose row was not toggled is left out.
        ASSERT_EQ(handed.GetCount(), 2);
        EXPECT_EQ(handed.GetHead(), officer) << "the order goes out with the first chosen";
        EXPECT_TRUE(handed.Contains(first));
        EXPECT_TRUE(handed.Contains(third));
        EXPECT_FALSE(handed.Contains(second));
    }
}

TEST_F(OfficerActionDlgTest, TheProgramsDialogsConfirmWithTheirChoiceAndACancelLeavesItEmpty)
{
    CPersonData* captive = NewPerson(20, kPersonCaptive, &city->GetGarrison());
    CBuildingData* place = facilities[4];
    const CPersonList& officers = Persons({officer});
    COrderDialogs dialogs;
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "執行" : "中止");
        // Every dialog here opens with its choices preset: one button ends it.
        CHookedClock clock;
        // The hooked clock serves one round. It is declared before its scope, so the scope ends
        // first and the clock is still there when it is taken out of use.
        CScopedClock scoped(&clock);
        // COrderDialogs makes its dialogs inside each call, so they cannot be scripted by passes
        // and are reached as the active window when the modal loop sleeps. The modal flag keeps
        // the press from a dialog whose loop is not running.
        clock.onSleep = [&](ULONGLONG) {
            if (auto* d = DynamicDowncast<COrderDlg>(CWnd::FromHandle(::GetActiveWindow())))
                if (d->GetModalFlags() & CDialog::kContinueModal)
                    Press(*d, confirm ? kOrderExecuteId : kOrderCancelId);
        };
        const int expected = confirm ? kOrderDialogConfirmed : kOrderDialogCancelled;
        IdouChoice idou;
        EXPECT_EQ(dialogs.OrderIdou(Facilities({place}), officers, idou), expected);
        TansakuChoice tansaku;
        EXPECT_EQ(dialogs.OrderTansaku(officers, Facilities({place}), tansaku), expected);
        PersonTargetChoice touyou;
        EXPECT_EQ(dialogs.OrderTouyou(officers, Persons({captive}), touyou), expected);
        FacilityTargetChoice yakiuchi;
        EXPECT_EQ(dialogs.OrderYakiuchi(officers, Facilities({place}), yakiuchi), expected);
        // Two entries for each dialog, in the order of the calls. The move puts its destination
        // first, the other three their officer. The move's officers are a list, so its head is
        // read only when there is one, and a cancelled round comes to eight nulls.
        const std::vector<CGameData*> chosen {idou.destination,
            idou.officers.IsEmpty() ? nullptr : idou.officers.GetHead(), tansaku.officer, tansaku.place, touyou.officer,
            touyou.target, yakiuchi.officer, yakiuchi.target};
        const std::vector<CGameData*> wanted = confirm
            ? std::vector<CGameData*> {place, officer, officer, place, officer, captive, officer, place}
            : std::vector<CGameData*>(8, nullptr);
        EXPECT_EQ(chosen, wanted);
    }
}
