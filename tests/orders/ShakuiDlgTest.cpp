// The official-title dialog on six officers of the player's city: the
// individual appointment with its undo, filling the vacancies, promoting,
// dismissing everyone, the pages of the change table, the buttons' tests
// and what 執行 and 中止 leave in the officers' mark words and titles.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "commands/PersonnelExec.h"
#include "orders/person/OrderShakuiDlg.h"
#include "tests/orders/OrderDlgWorld.h"
#include "tests/ui/CommonDialogFixture.h"
#include "world/records/ShakuiData.h"
#include "world/store/WorldStore.h"

namespace {

// Drives the title dialog by button presses and compares the tentative titles it works with
// against the real ones the officers keep. The fixture prepares sixteen titles and six untitled
// officers. A test gives some of them titles, opens the dialog and passes RunThenClose steps that
// press buttons and copy out what the dialog holds. Tentative titles are copied while the dialog
// is open, because closing it without confirming puts the mark words back. For the individual
// appointment a scripted subclass answers the choice of officer and of title.
constexpr int kNone = COrderShakuiDlg::kNoTitle;
// What an officer without a title holds as his title index.
constexpr int kUntitled = -1;

// The individual appointment answered by a script: each pick an officer
// (by position among the six) and a title (-1 none); then the list's end.
class ScriptedShakuiDlg : public COrderShakuiDlg {
public:
    using COrderShakuiDlg::COrderShakuiDlg;
    struct Pick {
        CPersonData* officer;
        int title;
    };
    std::vector<Pick> picks;
    // What PickOfficer returns once the picks are used up: in these tests 1 keeps the picks and 2
    // undoes them.
    int endCode = 1;

protected:
    // Only looks at the current pick; ChooseTitle moves on to the next. The dialog therefore has
    // to ask for an officer and then for a title in turn, otherwise the same officer would be
    // offered again.
    int PickOfficer(CPersonList&, CPersonData*& picked) override
    {
        if (m_next >= picks.size())
            return endCode;
        picked = picks[m_next].officer;
        return 7401;
    }
    // Uses up the pick whose officer was just handed out. It does not check the range itself and
    // relies on PickOfficer having found a pick first. A negative index gives a null title, which
    // stands for taking the title away.
    bool ChooseTitle(CShakuiList&, CShakuiData*& title) override
    {
        const int index = picks[m_next++].title;
        title = index < 0 ? nullptr : GetShakuiByIndex(index);
        return true;
    }

private:
    size_t m_next = 0;
};

// Each test starts with the same titles and officers, and the helpers return one entry per officer
// in the order of six, so that index 0 is the same man in every vector.
class ShakuiDlgTest : public OrderDlgWorld {
protected:
    void SetUp() override
    {
        OrderDlgWorld::SetUp();
        // Titles 0 to 3 form a stronger class of 20000 and 4 to 15 one of 10000. The grade falls
        // by one per index, so a lower index is the better title: title 4 has grade 96, title 12
        // has 88.
        for (int i = 0; i < 16; ++i)
            Title(i, i < 4 ? 20000 : 10000, 100 - i);
        for (int i = 0; i < 6; ++i) {
            // The fourth argument rises from 40 for six[0] to 90 for six[5], which fixes the order
            // in which vacancies are filled.
            CPersonData* p = NewPerson(20 + i, kPersonOfficer, &city->GetGarrison(), 40 + 10 * i, 50);
            // Setting kNone makes the real index read back as kUntitled, so Tentative() and Real()
            // use different values for an officer without a title.
            p->SetShakui(kNone, true);
            six.push_back(p);
            candidates.Add(p);
        }
        player->SetKanshakuIndex(3);
    }
    static void Title(int index, DWORD strength, int grade)
    {
        CShakuiData* title = GetShakuiByIndex(index);
        title->Clear();
        title->SetIndex(index);
        title->SetValues(strength, 0, 0, CForceData::kNoRank, grade, 0, 0);
        titles.Add(title);
    }
    // Meant for the steps that run while the dialog is open; after an unconfirmed close it no
    // longer shows what the dialog had arranged.
    std::vector<int> Tentative() const
    {
        std::vector<int> t;
        for (CPersonData* p : six)
            t.push_back(COrderShakuiDlg::GetTentativeIndex(p));
        return t;
    }
    std::vector<int> Real() const
    {
        std::vector<int> t;
        for (CPersonData* p : six)
            t.push_back(p->GetShakuiIndex());
        return t;
    }
    // Pairs the mark word with the real title, so one comparison shows whether a cancelled dialog
    // left a trace in either.
    std::vector<std::pair<int, int>> MarksAndTitles() const
    {
        std::vector<std::pair<int, int>> state;
        for (CPersonData* p : six)
            state.emplace_back(p->GetWorkValue(), p->GetShakuiIndex());
        return state;
    }

    std::vector<CPersonData*> six;
    CPersonList candidates;
    // Static, so it outlives the fixture object of a single test. TearDown has to empty it, or the
    // next SetUp would append its sixteen titles to the old ones.
    static inline CShakuiList titles;
    void TearDown() override
    {
        titles.RemoveAll();
        OrderDlgWorld::TearDown();
    }
};

} // namespace

TEST_F(ShakuiDlgTest, IndividualPicksTakeTitlesFromTheirHoldersAndUndoneChangesArePruned)
{
    six[0]->SetShakui(6, true);
    struct Case {
        const char* what;
        std::vector<ScriptedShakuiDlg::Pick> picks;
        int endCode;
        int changes;
        int first, second; // tentative titles of the first two officers afterwards
    };
    // In the third row the first pick moves title 6 from six[0] to six[1] and the second moves it
    // back. Both officers then hold tentatively what they really hold, so no change is left to
    // list.
    const Case cases[] = {
        {"a held title untitles its holder; both change", {{six[1], 6}}, 1, 2, kNone, 6},
        {"the same title again changes nothing", {{six[0], 6}}, 1, 0, 6, kNone},
        {"a change undone is pruned", {{six[1], 6}, {six[0], 6}}, 1, 0, 6, kNone},
        {"no title for the holder", {{six[0], -1}}, 1, 1, kNone, kNone},
        {"cancelling the list undoes its picks", {{six[1], 6}, {six[2], 7}}, 2, 0, 6, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog per case, all on the same officers. The cases stay independent only because
        // closing without confirming leaves six[0] with title 6 for the next one.
        Scripted<ScriptedShakuiDlg> dialog(candidates, titles);
        dialog.picks = c.picks;
        dialog.endCode = c.endCode;
        int changes = -1;
        std::vector<int> tentative;
        RunThenClose(dialog, {[&] { Press(dialog, COrderShakuiDlg::kIndividualButton); },
                        [&] {
                            changes = dialog.GetChanges().GetCount();
                            tentative = Tentative();
                        }});
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(tentative[0], c.first);
        EXPECT_EQ(tentative[1], c.second);
        EXPECT_EQ(Real()[0], 6) << "the real titles are put back after every operation";
        EXPECT_EQ(Real()[1], kUntitled);
    }
}

TEST_F(ShakuiDlgTest, VacanciesOfATopRankForceSkipTheRulerAndGiveTheFourHighestToTheBest)
{
    player->SetKanshakuIndex(0);
    // The ruler starts untitled like the others, so finding him untitled afterwards means he was
    // passed over, not that he had no need of a title.
    ruler->SetShakui(kNone, true);
    CPersonList withRuler;
    withRuler.Add(ruler);
    withRuler.AddFrom(candidates);
    // With title 1 taken, the free ones among the top four are 0, 2 and 3. They go to the officers
    // with 90, 80 and 70, while six[2] with 60 keeps title 1.
    six[2]->SetShakui(1, true); // title 1 is not free
    Scripted<COrderShakuiDlg> dialog(withRuler, titles);
    std::vector<int> tentative;
    int rulers = -1;
    RunThenClose(dialog, {[&] { Press(dialog, COrderShakuiDlg::kVacanciesButton); },
                    [&] {
                        tentative = Tentative();
                        rulers = COrderShakuiDlg::GetTentativeIndex(ruler);
                    }});
    EXPECT_EQ(rulers, kNone);
    // Leadership 40..90 ranks the untitled: 90 (six[5]) best.
    EXPECT_EQ(tentative[5], 0);
    EXPECT_EQ(tentative[4], 2);
    EXPECT_EQ(tentative[3], 3);
    EXPECT_EQ(tentative[2], 1) << "his own title stays";
    EXPECT_NE(tentative[1], kNone) << "the rest get the next titles";
    EXPECT_NE(tentative[0], kNone);
}

TEST_F(ShakuiDlgTest, PromoteWalksTheTitlesAndDismissMarksDemotions)
{
    // Title 12 belongs to the weaker class, whose best title is 4. The promotion is expected to
    // stop there and not to reach the free titles 0 to 3 of the stronger class.
    six[0]->SetShakui(12, true);
    Scripted<COrderShakuiDlg> dialog(candidates, titles);
    std::vector<int> afterPromote;
    std::string promotions, demotions;
    int markAfterDismiss = -1;
    RunThenClose(dialog, {[&] { Press(dialog, COrderShakuiDlg::kPromoteButton); },
                    [&] {
                        afterPromote = Tentative();
                        // Read before the dismissal is pressed in the same step, because that
                        // changes the tentative titles the counts are based on.
                        promotions = dialog.GetShownText(COrderShakuiDlg::kPromotionsText);
                        Press(dialog, COrderShakuiDlg::kDismissButton);
                    },
                    [&] {
                        demotions = dialog.GetShownText(COrderShakuiDlg::kDemotionsText);
                        // Row 0 is six[0], the only officer with a change. His tentative title
                        // went from 12 to 4 to none, and the mark compares the last with the real
                        // title 12, so it is a demotion.
                        markAfterDismiss = dialog.GetTable().GetRowMark(0);
                    }});
    EXPECT_EQ(afterPromote[0], 4) << "the best lower title";
    EXPECT_EQ(promotions, "1");
    EXPECT_EQ(demotions, "1") << "dismissed from the title he holds";
    EXPECT_EQ(markAfterDismiss, CShakuiTable::kDemotion);
}

TEST_F(ShakuiDlgTest, PromoteIsOffWhenTheTentativeTitlesAlreadyHoldTheBestOfTheirClass)
{
    // By their present titles the holder of title 1 would rank first and
    // seem to be owed title 0, which the appointment already gave away.
    six[0]->SetShakui(1, true);
    Scripted<ScriptedShakuiDlg> dialog(candidates, titles);
    // Gives title 0 to six[1], so that titles 0 and 1 are both held tentatively and no better one
    // of their class is left to hand out.
    dialog.picks = {{six[1], 0}};
    // The starting values are ones the checks below reject, so the test fails if the reading step
    // never runs.
    int promote = -1, explained = 0;
    bool on = true;
    RunThenClose(dialog, {[&] { Press(dialog, COrderShakuiDlg::kIndividualButton); },
                    [&] {
                        promote = dialog.TestPromote();
                        on = dialog.IsControlEnabled(COrderShakuiDlg::kPromoteButton) != FALSE;
                        explained = HoverExplanation(dialog, COrderShakuiDlg::kPromoteButton);
                    }});
    EXPECT_EQ(promote, 1);
    EXPECT_FALSE(on);
    EXPECT_EQ(explained, 8406);
    EXPECT_EQ(Real()[0], 1) << "the present titles are put back";
    EXPECT_EQ(Real()[1], kUntitled);
}

TEST_F(ShakuiDlgTest, ElevenChangesMakeTwoPages)
{
    CPersonList eleven;
    eleven.AddFrom(candidates);
    for (int i = 0; i < 5; ++i)
        eleven.Add(NewPerson(30 + i, kPersonOfficer, &city->GetGarrison()));
    int index = 0;
    // GetNext moves pos on while it returns the current officer, so index counts along with it.
    // The eleven officers get the titles 0 to 10, all within the sixteen prepared, and dismissing
    // them makes eleven changes.
    for (CGameDataList::Position pos = eleven.GetHeadPosition(); pos; ++index)
        static_cast<CPersonData*>(CGameDataList::GetNext(pos))->SetShakui(index, true);
    Scripted<COrderShakuiDlg> dialog(eleven, titles);
    struct Page {
        std::string text;
        bool previous, next;
    };
    std::vector<Page> pages;
    // Appends one page state per call. It runs once inside the second step, before the page is
    // turned, and once as the third step by itself.
    const auto read = [&] {
        pages.push_back({dialog.GetShownText(COrderShakuiDlg::kPageText),
            dialog.IsControlEnabled(COrderShakuiDlg::kPreviousPage) != FALSE,
            dialog.IsControlEnabled(COrderShakuiDlg::kNextPage) != FALSE});
    };
    RunThenClose(dialog, {[&] { Press(dialog, COrderShakuiDlg::kDismissButton); },
                    [&] {
                        read();
                        Press(dialog, COrderShakuiDlg::kNextPage);
                    },
                    read});
    // Stops the test here if a step was skipped, since the checks below index both entries.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].text, "1/2");
    EXPECT_FALSE(pages[0].previous);
    EXPECT_TRUE(pages[0].next);
    EXPECT_EQ(pages[1].text, "2/2");
    EXPECT_TRUE(pages[1].previous);
    EXPECT_FALSE(pages[1].next);
}

TEST_F(ShakuiDlgTest, TheButtonsTestsNameWhyTheyAreOff)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool withCandidates;
        // The expected results of the three tests: 0 means the button can be used, 1 and 2 are
        // different reasons why it cannot.
        int vacancies, promote, dismiss;
    };
    const Case cases[] = {
        {"no candidate", [] {}, false, 2, 2, 1},
        {"nobody titled", [] {}, true, 0, 2, 1},
        {"every title held",
            [&] {
                // Cuts the list to six titles and gives one to each officer, so nothing is vacant
                // and nobody can rise, but there are titles to take away. The cut list and the
                // titles stay in place afterwards, so this case has to come last.
                titles.RemoveAll();
                for (int i = 0; i < 6; ++i) {
                    titles.Add(GetShakuiByIndex(i));
                    six[static_cast<size_t>(i)]->SetShakui(i, true);
                }
            },
            true, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        const CPersonList none;
        Scripted<COrderShakuiDlg> dialog(c.withCandidates ? candidates : none, titles);
        int vacancies = -1, promote = -1, dismiss = -1;
        bool execute = true, vacanciesOn = true;
        int vacanciesExplained = 0;
        RunThenClose(dialog, {[] {}, [&] {
            vacancies = dialog.TestVacancies();
            promote = dialog.TestPromote();
            dismiss = dialog.TestDismiss();
            execute = dialog.IsControlEnabled(kOrderExecuteId) != FALSE;
            vacanciesOn = dialog.IsControlEnabled(COrderShakuiDlg::kVacanciesButton) != FALSE;
            vacanciesExplained = HoverExplanation(dialog, COrderShakuiDlg::kVacanciesButton);
        }});
        EXPECT_EQ(vacancies, c.vacancies);
        EXPECT_EQ(promote, c.promote);
        EXPECT_EQ(dismiss, c.dismiss);
        // No case presses a button that changes a title, so there is nothing to execute in any of
        // them.
        EXPECT_FALSE(execute);
        EXPECT_EQ(vacanciesOn, c.vacancies == 0);
        // The explanation follows the result of the test: 0, 1 and 2 lead to the messages 8407,
        // 8406 and 8375.
        EXPECT_EQ(vacanciesExplained, c.vacancies == 0 ? 8407 : c.vacancies == 1 ? 8406 : 8375);
    }
}

TEST_F(ShakuiDlgTest, ExecuteLeavesEachChangedOfficersNewTitleAndStopPutsEverythingBack)
{
    six[0]->SetShakui(6, true);
    const auto before = MarksAndTitles();
    // Stopping comes first because it has to leave the officers as they were; the confirmed run
    // then starts from the same titles. In the other order the marks left by 執行 would spoil the
    // comparison with before.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "執行" : "中止");
        int code = -1, results = -1;
        {
            // The inner scope destroys the dialog before the checks, so they see what remains in
            // the officers and not a state that the destructor would still alter.
            Scripted<ScriptedShakuiDlg> dialog(candidates, titles);
            dialog.picks = {{six[1], 6}, {six[2], 7}};
            code = RunThenClose(dialog, {[&] { Press(dialog, COrderShakuiDlg::kIndividualButton); }}, confirm);
            results = dialog.GetResult().GetCount();
        }
        if (!confirm) {
            EXPECT_EQ(code, 2);
            EXPECT_EQ(MarksAndTitles(), before) << "after the dialog is gone";
            continue;
        }
        EXPECT_EQ(code, 1);
        // Two picks make three changes: six[0] loses title 6, six[1] gains it and six[2] gains
        // title 7.
        EXPECT_EQ(results, 3);
        EXPECT_EQ(static_cast<DWORD>(six[0]->GetWorkValue()), MakeTypedGameDataId(kGameDataShakui, kNone))
            << "the title taken from its holder leaves him the no-title record";
        EXPECT_EQ(static_cast<DWORD>(six[1]->GetWorkValue()), GetShakuiByIndex(6)->GetTypedId());
        EXPECT_EQ(static_cast<DWORD>(six[2]->GetWorkValue()), GetShakuiByIndex(7)->GetTypedId());
        EXPECT_EQ(Real(), (std::vector<int> {6, kUntitled, kUntitled, kUntitled, kUntitled, kUntitled})) << "the executor applies them";
    }
}

TEST_F(ShakuiDlgTest, DismissedOfficersCountAsUntitledWhenTheChangesAreOrdered)
{
    // By their present titles the first would come second.
    six[1]->SetShakui(10, true);
    six[0]->SetShakui(5, true);
    Scripted<COrderShakuiDlg> dialog(ListOf({six[1], six[0]}), titles);
    std::vector<CGameData*> order;
    RunThenClose(dialog, {[&] { Press(dialog, COrderShakuiDlg::kDismissButton); },
                    [&] {
                        for (CGameDataList::Position pos = dialog.GetChanges().GetHeadPosition(); pos;)
                            order.push_back(CGameDataList::GetNext(pos));
                    }});
    EXPECT_EQ(order, (std::vector<CGameData*> {six[1], six[0]})) << "both untitled: they keep the list's order";
}

TEST_F(ShakuiDlgTest, ExecutingADismissalHandsOnTheNoTitleRecordAndTheExecutorTakesTheTitlesAway)
{
    six[0]->SetShakui(6, true);
    six[1]->SetShakui(7, true);
    CPersonList result;
    {
        Scripted<COrderShakuiDlg> dialog(candidates, titles);
        ASSERT_EQ(RunThenClose(dialog, {[&] { Press(dialog, COrderShakuiDlg::kDismissButton); }}, true), 1);
        // The list is copied because the dialog that owns the result ends with this scope.
        result.CopyFrom(dialog.GetResult());
    }
    ASSERT_EQ(result.GetCount(), 2);
    for (CPersonData* p : {six[0], six[1]}) {
        EXPECT_EQ(static_cast<DWORD>(p->GetWorkValue()), MakeTypedGameDataId(kGameDataShakui, kNone));
        // Passes the title record on from the mark word to the spare word before the executor
        // runs. The test does this step itself, as no order is issued here.
        p->SetSpareWord(static_cast<DWORD>(p->GetWorkValue()));
    }
    CShakuiExec exec(nullptr, ruler, result);
    ASSERT_EQ(exec.CanRun(), 1);
    exec.Perform();
    EXPECT_EQ(Real(), std::vector<int>(6, kUntitled));
}
