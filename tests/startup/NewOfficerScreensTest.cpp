// The new-officer screens on the headless backend over the demo world: the
// menu, the officer sheet, the face choice and new force making, driven by
// scripted clicks, the list choosers they open included.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/task/GameSceneStandIns.h"
#include "panels/list/ListDlg.h"
#include "panels/list/VornListDlg.h"
#include "startup/FaceChoiceDlg.h"
#include "startup/ForceMenuDlg.h"
#include "startup/NewForceDlg.h"
#include "startup/NewOfficerMenuDlg.h"
#include "startup/NewOfficerRegistry.h"
#include "startup/NewOfficerSheetDlg.h"
#include "startup/StartupTask.h"
#include "startup/TitleView.h"
#include "tests/startup/StartupScreenFixture.h"
#include "tests/support/ImageDiff.h"
#include "tests/support/ScenarioBuilder.h"
#include "ui/dialog/AlternateLookPictures.h"
#include "panels/edit/EditBaseDlg.h"
#include "panels/edit/EditPersonDlg.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/RetsudenDlg.h"
#include "ui/dialog/SliderCtrl.h"
#include "ui/message/MessageText.h"
#include "world/lists/MapLists.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/TourokuPersonData.h"
#include "world/records/UnitData.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/SideFiles.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// A clock whose every sleep of a modal loop runs the next step on the
// dialog then active; steps open nested dialogs (choosers, pads) freely.
class CScreenScript : public CManualClock {
public:
    using Step = std::function<void(CDialog&)>;
    void Add(Step step) { m_steps.push_back(std::move(step)); }
    // Each reading moves the clock on by one, so a loop that waits for a time to pass gets there
    // without any real waiting.
    ULONGLONG NowMilliseconds() override { return ++m_now; }
    void SleepMilliseconds(DWORD ms) override
    {
        // The base clock moves first, so a step sees the time after the sleep. A sleep of zero
        // runs no step, which leaves the script to the loop's real pauses.
        CManualClock::SleepMilliseconds(ms);
        if (ms > 0)
            Next();
    }
    // The dialogs in the order they opened, by class name.
    std::vector<std::string> opened;
    // This turns true as soon as the last step has started, not when it has finished, because the
    // position moves on before the step runs.
    bool Done() const { return m_next == m_steps.size(); }

private:
    void Next()
    {
        // Without an active dialog, or with one that is already closing, the step is kept for a
        // later sleep. A step can therefore be written for the dialog that comes next, without
        // allowing for the change between the two.
        auto* d = DynamicDowncast<CDialog>(CWnd::FromHandle(::GetActiveWindow()));
        if (!d || !(d->GetModalFlags() & CDialog::kContinueModal))
            return;
        // The name is noted whenever the active dialog changes, so coming back counts as well: a
        // sheet that opens a list and returns gives sheet, list, sheet.
        if (d != m_last) {
            m_last = d;
            opened.push_back(d->GetRuntimeClass()->m_lpszClassName);
        }
        // The position is moved on before the step is called. A step may open a dialog whose own
        // loop sleeps and comes back in here, and it must then find the following step. For the
        // same reason a running step must not call Add, since the vector could move the function
        // being run.
        if (m_next < m_steps.size())
            m_steps[m_next++](*d);
        else if (++m_idle > 200)
            d->EndModalLoop(99); // a script that did not end the dialog ends the test instead
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_idle = 0;
    CDialog* m_last = nullptr;
};

// SendMessage returns after the command has been handled, so the line after a Press already sees
// what it did. For a disabled button that is nothing.
void Press(CDialog& d, int id)
{
    ::SendMessage(d.m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

// A list chooser: the row clicked, then 決定 when the click left it open.
void PickRow(CDialog& d, int row)
{
    // The row counts from the top of the page shown, not from the start of the list. In a scrolled
    // list the record is the page's top plus this number.
    Press(d, CGameListDlg::kFirstRow + row);
    // A click may already close the list. Sending OK then would go to a dialog that is ending, so
    // the flag is read first.
    if (d.GetModalFlags() & CDialog::kContinueModal)
        Press(d, CVornListDlg::kOkButton);
}

void CancelList(CDialog& d)
{
    Press(d, CVornListDlg::kCancelButton);
}

class NewOfficerScreensTest : public StartupScreenTest {
protected:
    // The registry is cleared after the scenario is loaded, because clearing also copies the empty
    // records over the world's persons 700..799. The hidden points, the face page and the new
    // force rows outlive their screens, so they are put back for each test.
    void SetUp() override
    {
        StartupScreenTest::SetUp();
        ASSERT_TRUE(PrepareAlternateLookPictures()) << GetPictureArchiveError();
        ASSERT_TRUE(LoadScenarioByNumber(0));
        ClearRegistry();
        SetNewOfficerHiddenPoints(false);
        ResetFaceChoicePage();
        ResetNewForceRows();
    }
    void TearDown() override
    {
        ClearRegistry();
        StartupScreenTest::TearDown();
    }
    static void ClearRegistry()
    {
        // Resetting the records does not by itself touch the world. Copying each empty one over
        // its person removes the officers an earlier step placed there.
        ResetRegisteredPersons();
        for (int slot = 0; slot < 100; ++slot)
            GetRegisteredPersonByIndex(slot)->CopyToWorld();
    }
    // A registered officer of the slot, in the record and the world.
    static CPersonData* Officer(int slot, int face = -1, bool female = false)
    {
        CTourokuPersonData* r = GetRegisteredPersonByIndex(slot);
        r->SetStatusValue(kPersonStandby);
        r->SetFamilyName("甲");
        r->SetGivenName("乙");
        r->SetBirthYear(180);
        r->SetFemale(female);
        // Without a face the record keeps the one its reset gave it, so a test that depends on
        // free faces has to name its own.
        if (face >= 0)
            r->SetFaceNumber(face);
        r->CopyToWorld();
        return r->GetPersonData();
    }
    // Officer 701, born 150, is a parent for the sheet's officer 700, and
    // officer 702, born 200, is 700's child.
    static void RelativesBorn150And200()
    {
        // With both relatives in place officer 700 can be born from 150 + 14 = 164 to 200 - 14 =
        // 186, and the year tests work at the edges of that span.
        Officer(1)->SetBirthYear(150);
        CPersonData* child = Officer(2);
        child->SetBirthYear(200);
        child->SetParentIndex(700);
    }
    // A narration as the recording dialogs note it (silent sound 170 unless
    // told, music kept).
    static std::string NarrationLine(DWORD message, int sound = 170)
    {
        // The line has to match the recording dialogs character for character: the word, the text,
        // the sound number and the 27 that stands there when the music is kept.
        return "narration " + std::string(GetMessageText(message)) + " " + std::to_string(sound) + " 27";
    }
    static CEditCtrl& NameField(CMakeNewBushouDlg& sheet, int f)
    {
        // Field 0 is the family name and field 1 the given name, counted from the first name
        // field's control number.
        return *DynamicDowncast<CEditCtrl>(sheet.GetControlPicture(CMakeNewBushouDlg::kFirstNameField + f));
    }
    static void TypeNames(CMakeNewBushouDlg& sheet, LPCSTR family, LPCSTR given)
    {
        // The texts are put straight into the fields with no key pressed, so StoreNames is called
        // by hand to pass them on. The OK button is judged after that.
        NameField(sheet, 0).SetText(family);
        NameField(sheet, 1).SetText(given);
        sheet.StoreNames();
    }
    // The screen as it stands, drawn afresh, against the stored picture.
    void ExpectPicture(CDialog& screen, const std::string& name)
    {
        // The cast is unchecked, so the screen passed must be a CVornDlg. The whole window is
        // marked invalid under the lock, so the frame compared holds no area left from an earlier
        // state.
        auto& window = static_cast<CVornDlg&>(screen);
        window.LockUpdate();
        window.InvalidateAll();
        window.UnlockUpdate();
        EXPECT_TRUE(ImageDiff().FrameMatches(m_backend, name));
    }

    // The script is declared before the clock that points to it, so it is built first and
    // destroyed last. A test that needs a fresh script puts its own scoped clock over this one for
    // as long as it lasts.
    CScreenScript m_script;
    CScopedClock m_scriptClock {&m_script};
    CRecordingDialogs m_dialogs;
};

// --- the menu -------------------------------------------------------------------------------------

TEST_F(NewOfficerScreensTest, TheMenuAnswersEachButtonEscapeReturnsAndEditWithShiftAndCtrlIsTheBirthYearShift)
{
    Officer(0);
    // Id 0 stands for Escape and gives the same 7 as the button 1007. Button 1001 appears twice:
    // alone it gives 1, with both keys held it gives 8.
    const struct {
        int id;
        bool shiftAndCtrl;
        int result;
    } cases[] = {{1000, false, 0}, {1001, false, 1}, {1002, false, 2}, {1003, false, 3}, {1004, false, 4},
        {1005, false, 5}, {1006, false, 6}, {1007, false, 7}, {1001, true, 8}, {0, false, 7}};
    for (const auto& c : cases) {
        // A script's steps run once, so each row needs its own, with its own clock in place of the
        // fixture's.
        CScreenScript script;
        CScopedClock scoped(&script);
        if (c.shiftAndCtrl) {
            m_backend.KeyDown(VK_SHIFT);
            m_backend.KeyDown(VK_CONTROL);
        }
        script.Add([](CDialog&) {}); // the keys are taken from the queue
        script.Add([&](CDialog& d) {
            if (c.id)
                Press(d, c.id);
            else
                d.OnCancel(); // Escape
        });
        EXPECT_EQ(RunNewOfficerMenu(), c.result) << c.id;
        // The keys are released again, since the backend is shared and the Escape row that follows
        // would otherwise run with both held.
        if (c.shiftAndCtrl) {
            m_backend.KeyUp(VK_SHIFT);
            m_backend.KeyUp(VK_CONTROL);
        }
    }
}

// The game flow with the start-up controller and its view, as the program
// installs them.
class CStartupScenes : public CStandInScenes {
public:
    CTask* CreateStartupTask(CTask* parent, BOOL reentry) override { return new CStartupTask(parent, reentry); }
    const CRuntimeClass* GetStartupViewClass() override { return RUNTIME_CLASS(CStartupView); }
};

TEST_F(NewOfficerScreensTest, AClickOnTheTitleAndTheMenusEntryOpenTheNewOfficerMenuWhoseBackReturnsToTheMenu)
{
    CStartupScenes scenes;
    // The scenes object lives on this test's stack, so the earlier one is kept and put back before
    // the test ends.
    IGameScenes* previous = SetGameScenes(&scenes);
    m_script.Add([](CDialog& d) { Press(d, 1004); }); // 登錄新武將
    m_script.Add([](CDialog& d) { Press(d, CMakeNewMainDlg::kBackButton); });
    // The step runs when the main menu has come back, which is what the test is after. Ending its
    // loop with -1 leaves it without choosing an entry.
    m_script.Add([](CDialog& d) { d.EndModalLoop(-1); }); // the menu again: left as quit
    bool titleClicked = false;
    // The number of passes is limited, so a flow that gets stuck fails on the checks below instead
    // of running on for good.
    for (int i = 0; i < 400 && !m_script.Done(); ++i) {
        ASSERT_TRUE(Pass(m_app));
        CGameDoc* doc = m_app.GetGameDoc();
        // The click is sent once, and not before the title view exists, since earlier there would
        // be nothing to receive it.
        if (!titleClicked && DynamicDowncast<CTitleView>(doc->FindView(CGameDoc::kMainViewId))) {
            titleClicked = true;
            m_backend.MouseMove(512, 384);
            m_backend.MouseDown(0, 512, 384);
            m_backend.MouseUp(0, 512, 384);
        }
    }
    SetGameScenes(previous);
    EXPECT_TRUE(titleClicked);
    EXPECT_TRUE(m_script.Done());
    EXPECT_EQ(m_script.opened, (std::vector<std::string> {"CStartupMainDlg", "CMakeNewMainDlg", "CStartupMainDlg"}));
}

TEST_F(NewOfficerScreensTest, WithoutOfficersTheMenuDisablesEditDeleteAndExportAndSaysWhy)
{
    // The values are gathered while the menu is up and checked after it has closed, because the
    // menu's controls exist only while it runs.
    std::string states, count;
    int editHover = 0;
    m_script.Add([&](CDialog& d) {
        auto& menu = static_cast<CMakeNewMainDlg&>(d);
        for (int id = 1000; id <= 1007; ++id)
            states += menu.IsControlEnabled(id) ? '1' : '0';
        count = menu.GetCountText();
        // The pointer is moved to the middle of the disabled edit button: a button that cannot be
        // pressed still explains itself when pointed at, here with text 8121.
        MoveTo(menu, CentreOf(menu, CMakeNewMainDlg::kEditButton));
        editHover = menu.GetExplanationId();
        // Pressing the disabled button must leave the menu open. If it were accepted, the menu
        // would end with 1 and the step that presses 1007 would not run.
        Press(d, 1001); // disabled: nothing
    });
    m_script.Add([&](CDialog& d) { Press(d, 1007); });
    EXPECT_EQ(RunNewOfficerMenu(), 7);
    EXPECT_EQ(states, "10001111");
    EXPECT_EQ(count, "已登錄武將數     0/100");
    EXPECT_EQ(editHover, 8121);
}

TEST_F(NewOfficerScreensTest, TheMenusPicture)
{
    Officer(0);
    Officer(1);
    // The first step does nothing, so the menu has gone round its loop once more before its
    // picture is taken.
    m_script.Add([&](CDialog&) {});
    m_script.Add([&](CDialog& d) {
        ExpectPicture(d, "newofficer_menu");
        Press(d, 1007);
    });
    EXPECT_EQ(RunNewOfficerMenu(), 7);
}

TEST_F(NewOfficerScreensTest, LeavingTheMenuWithUnsavedChangesAsksAndNoStaysInIt)
{
    Officer(0);
    // The file now agrees with the registry, so the change the test finds at the end comes from
    // the deletion alone.
    ASSERT_TRUE(SaveRegisteredPersonsFile()) << "the menu starts from the file";
    CNewOfficerRegistry registry;
    // Delete the officer (the list, then yes), return (no: stay), return again (yes).
    m_script.Add([](CDialog& d) { Press(d, 1002); });
    m_script.Add([](CDialog& d) { PickRow(d, 0); });
    m_script.Add([](CDialog& d) { Press(d, 1007); });
    m_script.Add([](CDialog& d) { Press(d, 1007); });
    int boxes = 0;
    // The boxes are told apart by their order: the first, whether to delete, is answered yes, the
    // second, whether to leave, no, and the third yes. The second press of 1007 is needed because
    // the no keeps the menu open.
    m_dialogs.onBox = [&] { return ++boxes == 2 ? IDNO : IDYES; };
    EXPECT_EQ(RunNewOfficerRegistryMenu(registry), 7);
    EXPECT_EQ(boxes, 3) << "the delete question, then the leave question twice";
    EXPECT_EQ(registry.changed, 1);
    EXPECT_FALSE(GetRegisteredPersonByIndex(0)->IsValid());
}

TEST_F(NewOfficerScreensTest, DeletingWithNobodyChosenStillAsksAndYesMarksTheRegistryChanged)
{
    Officer(0);
    CNewOfficerRegistry registry;
    // OK is pressed with no row clicked, so the list returns an empty choice, and the question is
    // still expected to follow.
    m_script.Add([](CDialog& d) { Press(d, CVornListDlg::kOkButton); }); // nobody chosen
    m_dialogs.boxAnswer = IDYES;
    registry.DeleteRegisteredOfficers();
    EXPECT_TRUE(m_script.Done());
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_NE(m_dialogs.calls[0].find("您真的要刪除嗎？"), std::string::npos);
    // The changed mark follows the yes and not the number of officers deleted, so it is set here
    // although officer 0 stays.
    EXPECT_EQ(registry.changed, 1);
    EXPECT_EQ(registry.state, CNewOfficerRegistry::kStateMenu);
    EXPECT_TRUE(GetRegisteredPersonByIndex(0)->IsValid()) << "nobody was deleted";
}

// --- the sheet ------------------------------------------------------------------------------------

TEST_F(NewOfficerScreensTest, From35PointsTwoDearTacticsLeaveOnlyTheOnePointTacticEnabledAndUnlearningRefunds)
{
    std::vector<int> enabledUnlearned;
    int left = -1, refunded = -1;
    m_script.Add([&](CDialog& d) {
        // The first dialog the script meets is the sheet opened below, which is what makes this
        // unchecked cast valid.
        auto& sheet = static_cast<CMakeNewBushouDlg&>(d);
        Press(d, CMakeNewBushouDlg::kFirstTacticButton + 2); // 奮迅 16
        Press(d, CMakeNewBushouDlg::kFirstTacticButton + 5); // 突擊 18
        left = sheet.GetPointsLeft();
        for (int t = 0; t < kNewOfficerTactics; ++t)
            if (!sheet.IsControlChecked(CMakeNewBushouDlg::kFirstTacticButton + t)
                && sheet.IsControlEnabled(CMakeNewBushouDlg::kFirstTacticButton + t))
                enabledUnlearned.push_back(t);
        // A second press of the same button unlearns the tactic, and its 18 points go back: 1 + 18
        // = 19.
        Press(d, CMakeNewBushouDlg::kFirstTacticButton + 5);
        refunded = sheet.GetPointsLeft();
        d.EndModalLoop(1);
    });
    RunNewOfficerSheet(700, CMakeNewBushouDlg::kNew);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(enabledUnlearned, std::vector<int> {19}) << "only 營造";
    EXPECT_EQ(refunded, 19);
}

TEST_F(NewOfficerScreensTest, OkNeedsFullWidthFamilyAndGivenNames)
{
    const struct {
        // The half-width "a" counts as no name even with a proper given name, and so does a
        // missing given name. The last row is the one that enables OK.
        LPCSTR family, given;
        bool ok;
    } cases[] = {{"", "", false}, {"a", "乙", false}, {"甲", "", false}, {"甲", "乙", true}};
    for (const auto& c : cases) {
        CScreenScript script;
        CScopedClock scoped(&script);
        // The value starts as the opposite of what the row expects, so a script that never reached
        // the sheet would fail the check.
        bool ok = !c.ok;
        script.Add([&](CDialog& d) {
            auto& sheet = static_cast<CMakeNewBushouDlg&>(d);
            TypeNames(sheet, c.family, c.given);
            ok = sheet.IsControlEnabled(CMakeNewBushouDlg::kOkButton);
            d.EndModalLoop(1);
        });
        RunNewOfficerSheet(700, CMakeNewBushouDlg::kNew);
        EXPECT_EQ(ok, c.ok) << c.family << c.given;
    }
}

TEST_F(NewOfficerScreensTest, TheBirthYearStaysIn135To265AndAGenerationFromParentAndChildren)
{
    // The child is there in all the rows, while the parent is joined by the row's flag. At 265 the
    // step stops at the limit without a narration, although a child born in 200 exists.
    RelativesBorn150And200();
    const struct {
        const char* what;
        int birth;
        bool withParent;
        int button;
        int expected;
        const char* narration; // empty: none
    } cases[] = {
        {"135 cannot go lower", 135, false, CMakeNewBushouDlg::kYearBackButton, 135, ""},
        {"265 cannot go higher", 265, false, CMakeNewBushouDlg::kYearOnButton, 265, ""},
        {"a parent born 150 bars 163", 164, true, CMakeNewBushouDlg::kYearBackButton, 164, "7515"},
        {"one back from 170 is 169", 170, true, CMakeNewBushouDlg::kYearBackButton, 169, ""},
        {"a child born 200 bars 187", 186, true, CMakeNewBushouDlg::kYearOnButton, 186, "7516"},
        {"one on from 180 is 181", 180, true, CMakeNewBushouDlg::kYearOnButton, 181, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScreenScript script;
        CScopedClock scoped(&script);
        // The recorder belongs to the fixture, so it is emptied for each row; otherwise the first
        // call read below could be an earlier row's refusal.
        m_dialogs.calls.clear();
        int year = 0;
        script.Add([&](CDialog& d) {
            CTourokuPersonData& w = GetNewOfficerWorkingRecord();
            // The year and the parent are written into the working record while the sheet is open,
            // which starts each row at its edge without many presses.
            w.SetBirthYear(c.birth);
            w.SetParentIndex(c.withParent ? 701 : -1);
            Press(d, c.button);
            year = w.GetBirthYear();
            d.EndModalLoop(1);
        });
        RunNewOfficerSheet(700, CMakeNewBushouDlg::kNew);
        EXPECT_EQ(year, c.expected);
        const std::string expected = *c.narration ? NarrationLine(std::stoul(c.narration)) : "";
        // An empty record of calls is read as an empty text, so the rows without a narration also
        // prove that nothing was said.
        EXPECT_EQ(m_dialogs.calls.empty() ? "" : m_dialogs.calls.front(), expected);
    }
}

TEST_F(NewOfficerScreensTest, TheBirthYearSliderProposesTheYearPressedAtUnderBothRulesAndGoesBackWhenRefused)
{
    RelativesBorn150And200();
    const struct {
        const char* what;
        bool withParent;
        bool rightEnd;
        int expected;
        const char* narration; // empty: none
    } cases[] = {
        {"the left end is 135", false, false, 135, ""},
        {"a parent born 150 bars 135", true, false, 170, "7515"},
        {"a child born 200 bars the right end", false, true, 170, "7516"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScreenScript script;
        CScopedClock scoped(&script);
        m_dialogs.calls.clear();
        int year = 0, shown = 0;
        script.Add([&](CDialog& d) {
            auto& sheet = static_cast<CMakeNewBushouDlg&>(d);
            CTourokuPersonData& w = GetNewOfficerWorkingRecord();
            w.SetParentIndex(c.withParent ? 701 : -1);
            w.SetBirthYear(170);
            // Writing the year into the record does not move the slider. One step back to 169 and
            // one forward to 170 brings it into line, and both years lie between 164 and 186, so
            // neither relative objects.
            Press(d, CMakeNewBushouDlg::kYearBackButton);
            Press(d, CMakeNewBushouDlg::kYearOnButton); // 170 again, the slider with it
            RECT r {};
            sheet.GetControlObject(CMakeNewBushouDlg::kBirthSlider)->GetRect(&r);
            // The right edge of a RECT is not part of it, so the last point inside is one less.
            // The left end proposes 135, too early for a parent born in 150, and the right end
            // 265, too late to have a child born in 200.
            const LONG x = c.rightEnd ? r.right - 1 : r.left;
            const LONG y = (r.top + r.bottom) / 2;
            ::SendMessage(d.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
            ::SendMessage(d.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
            // After a refusal both the record and the slider have to be back at 170. A slider left
            // at the refused end would show a year the officer does not have.
            year = w.GetBirthYear();
            shown = static_cast<CVornCGSliderCtrl*>(sheet.GetControlPicture(CMakeNewBushouDlg::kBirthSlider))->GetValue();
            d.EndModalLoop(1);
        });
        RunNewOfficerSheet(700, CMakeNewBushouDlg::kNew);
        EXPECT_EQ(year, c.expected);
        EXPECT_EQ(shown, c.expected) << "the slider stands on the year";
        const std::string expected = *c.narration ? NarrationLine(std::stoul(c.narration)) : "";
        EXPECT_EQ(m_dialogs.calls.empty() ? "" : m_dialogs.calls.back(), expected);
    }
}

namespace {

// The number pad's requests, answered from a queue (no answer: cancelled).
struct ScriptedPad {
    // Run is a static function with no object behind it, so the requests and answers have to be
    // static as well. They outlive a test, and whoever uses the pad sets its answers first.
    static inline std::vector<EditPadRequest> asked;
    static inline std::vector<int> answers;
    static bool Run(const EditPadRequest& request, int& value)
    {
        asked.push_back(request);
        // With no answer left the pad returns false and does not touch the value, which is how a
        // cancel looks to the caller.
        if (answers.empty())
            return false;
        value = answers.front();
        answers.erase(answers.begin());
        return true;
    }
};

} // namespace

TEST_F(NewOfficerScreensTest, AnAbilityButtonOpensThePadFrom1To99Or100WithTheHiddenPointsAndCancelKeepsTheValue)
{
    const EditNumberPad previous = SetEditNumberPad(&ScriptedPad::Run);
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        ScriptedPad::asked.clear();
        // One answer serves two presses. The first takes the 80 and the second finds the queue
        // empty, so it counts as cancelled.
        ScriptedPad::answers = {80};
        int afterOk = 0, afterCancel = 0;
        CScreenScript script;
        CScopedClock scoped(&script);
        script.Add([&](CDialog& d) {
            // The setting is changed after the sheet has opened, so the upper limit must be read
            // when the pad is opened: 100 with the hidden points, 99 without.
            SetNewOfficerHiddenPoints(hidden); // as the secret leaves them
            CTourokuPersonData& w = GetNewOfficerWorkingRecord();
            Press(d, CMakeNewBushouDlg::kFirstAbilityButton + 1); // 武力: 80
            afterOk = w.GetBaseAbility(kAbilityWar);
            Press(d, CMakeNewBushouDlg::kFirstAbilityButton + 1); // cancelled
            afterCancel = w.GetBaseAbility(kAbilityWar);
            d.EndModalLoop(1);
        });
        RunNewOfficerSheet(700, CMakeNewBushouDlg::kEdit);
        ASSERT_EQ(ScriptedPad::asked.size(), 2u);
        const EditPadRequest& first = ScriptedPad::asked[0];
        EXPECT_EQ(first.minimum, 1);
        EXPECT_EQ(first.maximum, hidden ? 100 : 99);
        EXPECT_STREQ(first.rowLabel, "武力");
        // The second request carries the value the first one left, so the pad starts from the
        // current ability.
        EXPECT_EQ(ScriptedPad::asked[1].initial, 80) << "the pad opens on the value";
        EXPECT_EQ(afterOk, 80);
        EXPECT_EQ(afterCancel, 80);
    }
    // Both the points setting and the number pad are global, so the test puts them back for those
    // that follow.
    SetNewOfficerHiddenPoints(false);
    SetEditNumberPad(previous);
}

TEST_F(NewOfficerScreensTest, TheBirthYearShiftNarratesWithEffect62AndItsOkMarksTheRegistryChangedEvenOnTheSameYear)
{
    const EditNumberPad previous = SetEditNumberPad(&ScriptedPad::Run);
    // Both officers are born in 180. Entering 185 moves them by 5; entering 180 moves nobody, yet
    // the confirmed pad still marks the registry as changed.
    for (const int entered : {185, 180}) {
        SCOPED_TRACE(entered);
        Officer(0);
        Officer(1);
        m_dialogs.calls.clear();
        RecordingDialogSound sound;
        ScriptedPad::answers = {entered};
        CScreenScript script;
        CScopedClock scoped(&script);
        // The row picked is the reference officer, whose new year is then asked for. The other one
        // is moved by the same difference, which is why both end on the entered year.
        script.Add([](CDialog& d) { PickRow(d, 0); });
        CNewOfficerRegistry registry;
        registry.ShiftRegisteredBirthYears();
        EXPECT_TRUE(script.Done());
        ASSERT_FALSE(m_dialogs.calls.empty());
        EXPECT_EQ(m_dialogs.calls[0], NarrationLine(8423, 62));
        EXPECT_EQ(GetPersonByIndex(700)->GetBirthYear(), entered);
        EXPECT_EQ(GetPersonByIndex(701)->GetBirthYear(), entered);
        EXPECT_EQ(registry.changed, 1);
        // The narration names effect 62, and the sound log shows that the effect was also played.
        EXPECT_TRUE(sound.Logged("PlayEffect 0 62 0"));
        EXPECT_EQ(registry.state, CNewOfficerRegistry::kStateMenu);
    }
    SetEditNumberPad(previous);
}

TEST_F(NewOfficerScreensTest, TheBiographyButtonKeepsTheEnteredTextAndCancelKeepsTheOldOne)
{
    std::string accepted, cancelled;
    // The steps alternate between the sheet and the biography dialog. The text is read back in the
    // sheet's step, after the dialog has closed, because by then it has been kept or dropped.
    m_script.Add([](CDialog& d) { Press(d, CMakeNewBushouDlg::kBiographyButton); });
    m_script.Add([](CDialog& d) {
        static_cast<CRetsudenDlg&>(d).GetField().SetText("生於江東");
        Press(d, CRetsudenDlg::kExecute);
    });
    m_script.Add([&](CDialog& d) {
        accepted = GetNewOfficerWorkingRecord().GetBiographyText();
        Press(d, CMakeNewBushouDlg::kBiographyButton);
    });
    m_script.Add([](CDialog& d) {
        // A different text is typed before cancelling. If the dialog wrote straight into the
        // record, this one would show up in the sheet.
        static_cast<CRetsudenDlg&>(d).GetField().SetText("不要");
        Press(d, CRetsudenDlg::kCancel);
    });
    m_script.Add([&](CDialog& d) {
        cancelled = GetNewOfficerWorkingRecord().GetBiographyText();
        d.EndModalLoop(1);
    });
    RunNewOfficerSheet(700, CMakeNewBushouDlg::kNew);
    EXPECT_TRUE(m_script.Done());
    EXPECT_EQ(accepted, "生於江東");
    EXPECT_EQ(cancelled, "生於江東");
}

TEST_F(NewOfficerScreensTest, TheAgesFollowTheReferenceScenariosStartYearsAndTheNewOfficerStartsFromTheDefaults)
{
    // Officer 0 wears face 686, the first of the new officers' faces, so a new officer has to
    // start with 687.
    Officer(0, 686);
    // Scenario 0 is the demo's (190); 3, 6 and 8 are written here; 9 is missing.
    const struct {
        int scenario, year;
    } written[] = {{3, 200}, {6, 240}, {8, 140}};
    for (const auto& w : written) {
        ScenarioBuilder scenario;
        // The start is stored as a day count from the year 130 with 360 days to the year, so 200
        // becomes 70 * 360 = 25200.
        scenario.startDayCount = (w.year - 130) * 360;
        char name[32];
        // The file's number is one above the scenario's: scenario 3 is written as D_Sce004.R7.
        std::snprintf(name, sizeof name, "D_Sce%03d.R7", w.scenario + 1);
        ASSERT_TRUE(scenario.Write(m_demo.File(name)));
    }
    std::string ages, family;
    int birth = 0, face = 0, ability = 0;
    m_script.Add([&](CDialog& d) {
        auto& sheet = static_cast<CMakeNewBushouDlg&>(d);
        const CTourokuPersonData& w = GetNewOfficerWorkingRecord();
        birth = w.GetBirthYear();
        face = w.GetFaceNumber();
        ability = w.GetBaseAbility(kAbilityWar);
        family = w.GetFamilyName();
        for (int i = 0; i < CMakeNewBushouDlg::kReferenceScenarios; ++i)
            ages += std::string(sheet.GetAgeText(i)) + "|";
        d.EndModalLoop(1);
    });
    RunNewOfficerSheet(705, CMakeNewBushouDlg::kNew);
    EXPECT_EQ(birth, 150);
    EXPECT_EQ(face, 687) << "the first face no registered officer wears";
    EXPECT_EQ(ability, 50);
    EXPECT_EQ(family, "");
    // With a birth in 150, the start years 190 and 200 give 41 and 51, and 240 gives 91, shown as
    // death. The year 140 lies before the birth and shows dashes. The scenario without a file
    // leaves the last part empty.
    EXPECT_EQ(ages, "41歲|51歲|死亡|--||") << "an unread head shows no age";
}

TEST_F(NewOfficerScreensTest, TwentyPressesOfTheLastTacticSetTheHiddenPointsAndEachPressTogglesIt)
{
    int before = 0, after = 0;
    bool learned = true;
    std::string shown;
    RecordingDialogSound sound;
    m_script.Add([&](CDialog& d) {
        auto& sheet = static_cast<CMakeNewBushouDlg&>(d);
        // Each press turns the tactic on or off, so after an odd number it is learned and its 22
        // points are spent: 35 - 22 = 13.
        for (int i = 0; i < 19; ++i)
            Press(d, CMakeNewBushouDlg::kFirstTacticButton + 30);
        before = sheet.GetPointsLeft();
        Press(d, CMakeNewBushouDlg::kFirstTacticButton + 30);
        after = sheet.GetPointsLeft();
        learned = GetNewOfficerWorkingRecord().HasLearnedHeihou(30);
        shown = sheet.GetPointsText();
        d.EndModalLoop(1);
    });
    RunNewOfficerSheet(700, CMakeNewBushouDlg::kNew);
    EXPECT_EQ(before, 35 - 22) << "nineteen presses leave 妖術 learned";
    EXPECT_FALSE(learned) << "the twentieth press unlearns it as any press does";
    EXPECT_EQ(after, 10000);
    // The text shows 99 although 10000 points are left, so the number on the sheet cannot be read
    // as the real amount.
    EXPECT_EQ(shown, "99P");
    EXPECT_TRUE(IsNewOfficerHiddenPoints());
    EXPECT_TRUE(sound.Logged("PlayEffect 0 146 0"));
}

TEST_F(NewOfficerScreensTest, TheSliderOrANameBoxBetweenTheLastTacticsPressesStartsTheSecretsCountAgain)
{
    // Ten presses before and ten after make twenty in total, enough for the secret if the
    // interruption did not clear the count.
    const struct {
        const char* what;
        std::function<void(CMakeNewBushouDlg&)> interrupt;
        int year; // after the interruption: a new officer is born in 150
    } cases[] = {
        {"the slider",
            [](CMakeNewBushouDlg& sheet) {
                RECT r {};
                sheet.GetControlObject(CMakeNewBushouDlg::kBirthSlider)->GetRect(&r);
                const LONG y = (r.top + r.bottom) / 2;
                ::SendMessage(sheet.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left, y));
                ::SendMessage(sheet.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(r.left, y));
            },
            135},
        {"a name box", [](CMakeNewBushouDlg& sheet) { Press(sheet, CMakeNewBushouDlg::kFirstNameField + 1); }, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetNewOfficerHiddenPoints(false);
        CScreenScript script;
        CScopedClock scoped(&script);
        int year = 0;
        script.Add([&](CDialog& d) {
            auto& sheet = static_cast<CMakeNewBushouDlg&>(d);
            for (int i = 0; i < 10; ++i)
                Press(d, CMakeNewBushouDlg::kFirstTacticButton + 30);
            c.interrupt(sheet);
            year = GetNewOfficerWorkingRecord().GetBirthYear();
            for (int i = 0; i < 10; ++i)
                Press(d, CMakeNewBushouDlg::kFirstTacticButton + 30);
            d.EndModalLoop(1);
        });
        RunNewOfficerSheet(700, CMakeNewBushouDlg::kNew);
        EXPECT_FALSE(IsNewOfficerHiddenPoints());
        EXPECT_EQ(year, c.year);
    }
}

TEST_F(NewOfficerScreensTest, OkWritesTheOfficerIntoTheRegistryAndTheWorldAsARegisteredOfficer)
{
    m_script.Add([&](CDialog& d) {
        auto& sheet = static_cast<CMakeNewBushouDlg&>(d);
        // The names come first, because OK stays disabled until both are there and the last press
        // would do nothing.
        TypeNames(sheet, "張", "遠");
        Press(d, CMakeNewBushouDlg::kFemaleButton);
        Press(d, CMakeNewBushouDlg::kFirstTacticButton + 0);
        Press(d, CMakeNewBushouDlg::kFirstTacticButton + 1);
        Press(d, CMakeNewBushouDlg::kOkButton);
    });
    EXPECT_EQ(RunNewOfficerSheet(703, CMakeNewBushouDlg::kNew), CMakeNewBushouDlg::kMade);
    // Person 703 belongs to slot 3 of the registry, 703 - 700.
    const CTourokuPersonData* r = GetRegisteredPersonByIndex(3);
    ASSERT_TRUE(r->IsValid());
    EXPECT_STREQ(r->GetFullName(), "張遠");
    EXPECT_EQ(r->GetStatus(), kPersonStandby);
    EXPECT_TRUE(r->IsFemale());
    // Both tactics belong to group 0, so the commit rolls rnd(100) + 200 * 2, which is 400 or
    // more.
    EXPECT_GE(r->GetHeihouProficiency(0), 400) << "two learned 步兵 tactics";
    const CPersonData* world = GetPersonByIndex(703);
    EXPECT_STREQ(world->GetFullName(), "張遠");
    // The proficiency is rolled, so the world must hold the same number as the record. If the roll
    // were made for each of them, the two could differ.
    EXPECT_EQ(world->GetHeihouProficiency(0), r->GetHeihouProficiency(0));
}

TEST_F(NewOfficerScreensTest, TheSpecialNamesMakeTheSpecialOfficerWithItsNarrationOnlyOnce)
{
    // The world's special person 665, whose copy the names make.
    CPersonData* famous = GetPersonByIndex(665);
    // The person is set up by hand so that the names and the ability are known. A war of 97 on the
    // new officer can then come only from this person, since a new one starts at 50.
    famous->SetStatusValue(kPersonStandby);
    famous->SetPersonNumber(665);
    famous->SetFamilyName("司馬");
    famous->SetGivenName("明遠");
    famous->SetBaseAbility(kAbilityWar, 97);
    // The second round runs with the first round's officer still registered. The registry then
    // already has a copy numbered 665, and the same names make an ordinary officer without a
    // narration.
    for (int slot : {0, 1}) {
        CScreenScript script;
        CScopedClock scoped(&script);
        m_dialogs.calls.clear();
        script.Add([&](CDialog& d) {
            TypeNames(static_cast<CMakeNewBushouDlg&>(d), "司馬", "明遠");
            Press(d, CMakeNewBushouDlg::kOkButton);
        });
        EXPECT_EQ(RunNewOfficerSheet(700 + slot, CMakeNewBushouDlg::kNew), CMakeNewBushouDlg::kMade);
        const CTourokuPersonData* r = GetRegisteredPersonByIndex(slot);
        if (slot == 0) {
            EXPECT_EQ(r->GetPersonNumber(), 665);
            EXPECT_EQ(r->GetBaseAbility(kAbilityWar), 97);
            ASSERT_EQ(m_dialogs.calls.size(), 1u);
            EXPECT_EQ(m_dialogs.calls[0], "narration 司馬明遠登場了！ 146 27");
        } else {
            EXPECT_NE(r->GetPersonNumber(), 665) << "a second copy is an ordinary officer";
            EXPECT_TRUE(m_dialogs.calls.empty());
        }
    }
}

TEST_F(NewOfficerScreensTest, CancelAsksAndNoKeepsTheSheetOpen)
{
    int boxes = 0;
    // The first question is answered no and the second yes, so the same button has to be pressed
    // twice before the sheet closes.
    m_dialogs.onBox = [&] { return ++boxes == 1 ? IDNO : IDYES; };
    bool openAfterNo = false;
    m_script.Add([&](CDialog& d) {
        Press(d, CMakeNewBushouDlg::kCancelButton);
        // The flag is read between the two presses, the one moment that tells whether the no kept
        // the sheet running.
        openAfterNo = (d.GetModalFlags() & CDialog::kContinueModal) != 0;
        Press(d, CMakeNewBushouDlg::kCancelButton);
    });
    EXPECT_EQ(RunNewOfficerSheet(700, CMakeNewBushouDlg::kNew), CMakeNewBushouDlg::kClosed);
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(boxes, 2);
    EXPECT_FALSE(GetRegisteredPersonByIndex(0)->IsValid());
}

TEST_F(NewOfficerScreensTest, TheParentChooserSetsTheParentAndItsFamily)
{
    CPersonData* parent = Officer(1);
    // A parent born in 135 allows children from 149 on, so the default year 150 is just late
    // enough and the chooser can offer this officer.
    parent->SetBirthYear(100 + 35); // a generation before the default 150
    parent->SetFamilyId(701);
    int parentIndex = 0, family = 0;
    bool clearEnabled = false;
    m_script.Add([](CDialog& d) { Press(d, CMakeNewBushouDlg::kParentButton); });
    m_script.Add([](CDialog& d) { PickRow(d, 0); });
    m_script.Add([&](CDialog& d) {
        parentIndex = GetNewOfficerWorkingRecord().GetParentIndex();
        family = GetNewOfficerWorkingRecord().GetFamilyId();
        // The clear button is read in the step after the choice, when the sheet is active again
        // and has taken the parent over.
        clearEnabled = static_cast<CMakeNewBushouDlg&>(d).IsControlEnabled(CMakeNewBushouDlg::kClearParentButton);
        d.EndModalLoop(1);
    });
    RunNewOfficerSheet(700, CMakeNewBushouDlg::kNew);
    // The order of the dialogs shows that the chooser opened over the sheet and returned to it.
    EXPECT_EQ(m_script.opened, (std::vector<std::string> {"CMakeNewBushouDlg", "CPersonListDlg", "CMakeNewBushouDlg"}));
    EXPECT_EQ(parentIndex, 701) << "the only person born a generation before";
    EXPECT_EQ(family, 701);
    EXPECT_TRUE(clearEnabled);
}

TEST_F(NewOfficerScreensTest, TheParentAndLinkCardsShowTheirBirthYearsAndClearingLeavesNoCardAndNoText)
{
    CPersonData* parent = Officer(1);
    parent->SetBirthYear(135);
    // What the cards show is copied out while the sheet is open, because the sheet and its cards
    // are gone when the checks run.
    struct Shown {
        const CGameData* parentCard;
        CString parentText;
        const CGameData* linkCard;
        CString linkText;
    };
    Shown chosen {}, cleared {};
    CPersonData* link = nullptr;
    const auto capture = [](CDialog& d) {
        auto& sheet = static_cast<CMakeNewBushouDlg&>(d);
        return Shown {sheet.GetParentCard().GetGameObject(), sheet.GetParentBirthText(),
            sheet.GetLinkCard().GetGameObject(), sheet.GetLinkBirthText()};
    };
    m_script.Add([](CDialog& d) { Press(d, CMakeNewBushouDlg::kParentButton); });
    m_script.Add([](CDialog& d) { PickRow(d, 0); });
    m_script.Add([](CDialog& d) { Press(d, CMakeNewBushouDlg::kLinkButton); });
    m_script.Add([](CDialog& d) { PickRow(d, 0); });
    m_script.Add([&](CDialog& d) {
        chosen = capture(d);
        // The link is whoever stands in the first row, so the person is looked up from the record
        // and the expected text is built from that person's birth year.
        link = GetPersonByIndex(GetNewOfficerWorkingRecord().GetModelPerson());
        Press(d, CMakeNewBushouDlg::kClearParentButton);
        Press(d, CMakeNewBushouDlg::kClearLinkButton);
        // The second capture follows in the same step, right after the two clear buttons, so a
        // card that waited for a later redraw to empty would fail.
        cleared = capture(d);
        d.EndModalLoop(1);
    });
    RunNewOfficerSheet(700, CMakeNewBushouDlg::kNew);
    EXPECT_EQ(chosen.parentCard, parent);
    EXPECT_EQ(chosen.parentText, CString("135年～"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(chosen.linkCard, link);
    char linkText[32];
    std::snprintf(linkText, sizeof linkText, "%3d年～", link->GetBirthYear());
    EXPECT_EQ(chosen.linkText, CString(linkText));
    EXPECT_EQ(cleared.parentCard, nullptr);
    EXPECT_EQ(cleared.parentText, CString());
    EXPECT_EQ(cleared.linkCard, nullptr);
    EXPECT_EQ(cleared.linkText, CString());
}

TEST_F(NewOfficerScreensTest, TheSheetsPicture)
{
    Officer(1)->SetBirthYear(135); // the parent: a generation before the default 150
    m_script.Add([](CDialog& d) { Press(d, CMakeNewBushouDlg::kParentButton); });
    m_script.Add([](CDialog& d) { PickRow(d, 0); });
    // The picture is taken with a parent, the names and a learned tactic set, so those parts of
    // the sheet are compared filled in.
    m_script.Add([&](CDialog& d) {
        TypeNames(static_cast<CMakeNewBushouDlg&>(d), "張", "遠");
        Press(d, CMakeNewBushouDlg::kFirstTacticButton + 3);
        ExpectPicture(d, "newofficer_sheet");
        d.EndModalLoop(1);
    });
    RunNewOfficerSheet(700, CMakeNewBushouDlg::kNew);
}

// --- the face choice ------------------------------------------------------------------------------

TEST_F(NewOfficerScreensTest, AFemalesFaceChoiceOpensAtFace756AndThePagesWrap)
{
    std::vector<int> offsets;
    m_script.Add([&](CDialog& d) {
        offsets.push_back(CSelectKaoDlg::GetOffset());
        d.EndModalLoop(CSelectKaoDlg::kCancelled);
    });
    // The argument is true for a male here, the other way round from FaceChoiceStartOffset, where
    // true means female. A female's page therefore opens at offset 70, face 686 + 70 = 756.
    RunFaceChoice(false);
    EXPECT_EQ(offsets, std::vector<int> {70});

    CScreenScript pages;
    CScopedClock scoped(&pages);
    offsets.clear();
    pages.Add([&](CDialog& d) {
        // The offsets go 0, back to 68, then on three times over 0 and 32 to 64. One back and one
        // on return to 64, and slot 3 of that page is 67. The result is this offset, not the face
        // number.
        offsets.push_back(CSelectKaoDlg::GetOffset());
        Press(d, CSelectKaoDlg::kPageBackButton);
        offsets.push_back(CSelectKaoDlg::GetOffset());
        Press(d, CSelectKaoDlg::kPageOnButton);
        Press(d, CSelectKaoDlg::kPageOnButton);
        Press(d, CSelectKaoDlg::kPageOnButton); // 68 + 96
        offsets.push_back(CSelectKaoDlg::GetOffset());
        Press(d, CSelectKaoDlg::kPageBackButton);
        Press(d, CSelectKaoDlg::kPageOnButton); // 64 + 100: 64; on from 80
        Press(d, CSelectKaoDlg::kFirstSlotButton + 3);
    });
    // The page is remembered from one opening to the next, so without the reset the second choice
    // would not be sure to start at 0.
    ResetFaceChoicePage();
    EXPECT_EQ(RunFaceChoice(true), 67);
    EXPECT_EQ(offsets, (std::vector<int> {0, 68, 64}));
    EXPECT_EQ(FacePageOn(80), 12);
}

TEST_F(NewOfficerScreensTest, AFaceAnotherOfficerWearsCannotBeChosen)
{
    // Face 688 is offset 2, so the third slot of the first page is taken and the one before it
    // stays free.
    Officer(4, 688);
    bool taken = true, free = false;
    int hover = 0;
    m_script.Add([&](CDialog& d) {
        auto& choice = static_cast<CSelectKaoDlg&>(d);
        taken = choice.IsControlEnabled(CSelectKaoDlg::kFirstSlotButton + 2);
        free = choice.IsControlEnabled(CSelectKaoDlg::kFirstSlotButton + 1);
        MoveTo(choice, CentreOf(choice, CSelectKaoDlg::kFirstSlotButton + 2));
        hover = choice.GetExplanationId();
        // The press on the taken slot must leave the dialog open, or the choice would end with 2
        // instead of being cancelled below.
        Press(d, CSelectKaoDlg::kFirstSlotButton + 2); // refused
        Press(d, CSelectKaoDlg::kCancelButton);
    });
    EXPECT_EQ(RunFaceChoice(true), CSelectKaoDlg::kCancelled);
    EXPECT_FALSE(taken);
    EXPECT_TRUE(free);
    EXPECT_EQ(hover, 8387);
}

TEST_F(NewOfficerScreensTest, TheFaceChoicesPicture)
{
    Officer(4, 688);
    // As with the menu, one idle step comes before the picture; officer 4 puts a worn face on the
    // page.
    m_script.Add([](CDialog&) {});
    m_script.Add([&](CDialog& d) {
        ExpectPicture(d, "newofficer_faces");
        Press(d, CSelectKaoDlg::kCancelButton);
    });
    RunFaceChoice(true);
}

// --- the flow from the menu -----------------------------------------------------------------------

TEST_F(NewOfficerScreensTest, MakingAnOfficerFromTheMenuGoesThroughTheFaceChoiceAndKeepsTheSheetsEdits)
{
    CNewOfficerRegistry registry;
    // The registry is given the menu's state at the start and must be back in it once the officer
    // has been made, or the menu would not be shown again.
    registry.state = CNewOfficerRegistry::kStateMenu;
    int reopenedFace = 0;
    std::string reopenedName;
    m_script.Add([](CDialog& d) {
        TypeNames(static_cast<CMakeNewBushouDlg&>(d), "張", "遠");
        // The face button ends this sheet, and a new one is opened after the choice. The names
        // typed so far have to survive in the working record between the two.
        Press(d, CMakeNewBushouDlg::kFaceButton);
    });
    m_script.Add([](CDialog& d) { Press(d, CSelectKaoDlg::kFirstSlotButton + 5); });
    m_script.Add([&](CDialog& d) {
        // Slot 5 of the first page is face 686 + 5 = 691.
        reopenedFace = GetNewOfficerWorkingRecord().GetFaceNumber();
        reopenedName = GetNewOfficerWorkingRecord().GetFullName();
        Press(d, CMakeNewBushouDlg::kOkButton);
    });
    EXPECT_TRUE(registry.RunMenuResult(0));
    EXPECT_EQ(m_script.opened,
        (std::vector<std::string> {"CMakeNewBushouDlg", "CSelectKaoDlg", "CMakeNewBushouDlg"}));
    EXPECT_EQ(reopenedFace, 691);
    EXPECT_EQ(reopenedName, "張遠");
    EXPECT_EQ(registry.changed, 1);
    EXPECT_EQ(registry.state, CNewOfficerRegistry::kStateMenu);
    EXPECT_EQ(GetRegisteredPersonByIndex(0)->GetFaceNumber(), 691);
}

// --- the officer editor ---------------------------------------------------------------------------

// The officer editor from the main menu: a row of its list opens the person
// editor on that row's person, even below the person edited last, and the
// list comes back where it stood; a later visit starts at the top again.
TEST_F(NewOfficerScreensTest, AnOfficerEditorRowOpensThePersonEditorOnItsPersonAndTheListReopensWhereItStood)
{
    // The editor's scenario: the demo's, under number 19.
    std::filesystem::copy_file(m_demo.File("D_Sce001.R7"), m_demo.File("D_Sce020.R7"),
        std::filesystem::copy_options::overwrite_existing);
    // One entry for each dialog a step meets. The top stays at -1 for a dialog that is not a list,
    // so it cannot be mistaken for a list standing at its first row.
    struct Pass {
        std::string dialog;
        int top = -1;
        std::string cancel;
    };
    std::vector<Pass> passes;
    std::vector<int> clicked, edited;
    const auto note = [&](CDialog& d) {
        Pass& pass = passes.emplace_back();
        pass.dialog = d.GetRuntimeClass()->m_lpszClassName;
        auto* list = DynamicDowncast<CVornListDlg>(&d);
        if (list) {
            pass.top = list->GetRowCursor().top;
            pass.cancel = list->GetCancelText();
        }
        // The list is handed back so that a step can go on with it; for another kind of dialog it
        // is null.
        return list;
    };
    // Clicks a row of the page; scrolled to row 5 first on the first pass.
    const auto clickRow = [&](int slot, bool scroll) {
        // The slot and the scroll flag are copied into the step, because it runs long after
        // clickRow has returned and its parameters are gone. The containers it fills belong to the
        // test and may be held by reference.
        return [&, slot, scroll](CDialog& d) {
            CVornListDlg* list = note(d);
            ASSERT_NE(list, nullptr);
            ASSERT_GE(list->GetTable().Count(), 20) << "too few persons to scroll";
            if (scroll) {
                // Setting the bar's position does not by itself move the list, so the change is
                // also announced, as a drag would do.
                list->GetScrollBarCtrl().SetPosition(5);
                list->OnScrollChanged();
            }
            // The record wanted is the page's top plus the slot: with the list at 5, slot 2 is
            // record 7. The button pressed is still numbered by the slot alone.
            const int row = list->GetRowCursor().top + slot;
            clicked.push_back(static_cast<CPersonData*>(list->GetTable().GetRecord(row))->GetPersonIndex());
            Press(d, CGameListDlg::kFirstRow + slot);
        };
    };
    const auto closeEditor = [&](CDialog& d) {
        note(d);
        if (auto* editor = DynamicDowncast<CEditPersonDlg>(&d))
            edited.push_back(editor->GetEditedPerson()->GetPersonIndex());
        d.EndModalLoop(1);
    };
    const auto closeList = [&](CDialog& d) {
        note(d);
        CancelList(d); // asks first, answered yes
    };
    // The first visit takes five steps: list, editor, list, editor, list. The second visit has
    // just the list, which makes the six passes checked below.
    m_script.Add(clickRow(2, true));
    m_script.Add(closeEditor);
    m_script.Add(clickRow(4, false));
    m_script.Add(closeEditor);
    m_script.Add(closeList);
    m_script.Add(closeList);
    CStartupTask controller(nullptr, TRUE);
    for (int visit = 0; visit < 2; ++visit) {
        controller.SetState(CStartupTask::kStateOfficerEditor);
        // The step returns after the modal dialogs of the visit have closed, with the controller
        // already on its way to the main menu.
        controller.Step();
        EXPECT_EQ(controller.GetState(), CStartupTask::kStateMainMenu);
    }
    ASSERT_EQ(passes.size(), 6u);
    EXPECT_EQ(passes[1].dialog, "CEditPersonDlg") << "the click did not open the person editor";
    // Both vectors must agree in order, so a row that opened its neighbour, or the person edited
    // before, would show.
    EXPECT_EQ(edited, clicked);
    EXPECT_EQ(passes[2].top, 5) << "the list came back at its top";
    EXPECT_EQ(passes[4].top, 5);
    EXPECT_EQ(passes[2].cancel, "關閉");
    EXPECT_EQ(passes[5].top, 0) << "a new visit of the editor";
}

// --- new force making -----------------------------------------------------------------------------

class NewForceScreenTest : public NewOfficerScreensTest {
protected:
    void SetUp() override
    {
        NewOfficerScreensTest::SetUp();
        // Two cities of no force: the first owned cities that are not their
        // ruler's seat are set free until two are.
        for (int i = 0; i < kCityCount && FreeCities().size() < 2; ++i) {
            // The free cities are counted again on each pass, so the loop stops as soon as two are
            // free. A ruler's own seat is passed over, which leaves that force a base.
            CCityData* city = GetCityByIndex(i);
            CForceData* force = IsGameObjectValid(city) ? city->GetForce() : nullptr;
            if (IsGameObjectValid(force) && force->GetRulerBase() != city) {
                ASSERT_TRUE(city->RemoveFromCorps());
                city->SetCorps(nullptr);
            }
        }
        // The tests below rely on exactly two free cities: one to found a force in and one to move
        // it to.
        ASSERT_EQ(FreeCities().size(), 2u);
    }
    // The cities of no force in the demo world.
    static std::vector<CCityData*> FreeCities()
    {
        std::vector<CCityData*> cities;
        for (int i = 0; i < kCityCount; ++i)
            if (IsFreeCityForNewForce(GetCityByIndex(i)))
                cities.push_back(GetCityByIndex(i));
        return cities;
    }
    static CForceData* ForceOf(CPersonData* ruler)
    {
        // Forces that are not valid are passed over before their ruler is read. Null means that
        // the person rules no force.
        for (int i = 0; i < kForceCount; ++i)
            if (IsGameObjectValid(GetForceByIndex(i)) && GetForceByIndex(i)->GetRuler() == ruler)
                return GetForceByIndex(i);
        return nullptr;
    }
};

TEST_F(NewForceScreenTest, WithoutRegisteredOfficersEveryRulerButtonIsDisabledAndSays8294)
{
    // A free city must exist, so that the missing officers are the one reason left for the
    // disabled buttons.
    ASSERT_FALSE(FreeCities().empty());
    std::vector<int> hovers;
    int enabled = 0;
    m_script.Add([&](CDialog& d) {
        auto& screen = static_cast<CMakeNewForceDlg&>(d);
        for (int i = 0; i < kNewForceRows; ++i) {
            enabled += screen.IsControlEnabled(CMakeNewForceDlg::kFirstRulerButton + i) ? 1 : 0;
            hovers.push_back(screen.HoverOf(CMakeNewForceDlg::kFirstRulerButton + i));
        }
        Press(d, CMakeNewForceDlg::kCancelButton);
    });
    EXPECT_EQ(RunNewForceMaking(), CMakeNewForceDlg::kCancelled);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(hovers, std::vector<int>(kNewForceRows, 8294));
}

TEST_F(NewForceScreenTest, WithAllCitiesOwnedEveryEmptyRowsCityButtonIsDisabledAndSays8295)
{
    // With an officer registered, a ruler could be picked, so the city buttons can be disabled
    // just for want of a free city.
    Officer(0);
    CForceData* owner = GetForceByIndex(0);
    // FreeCities returns a finished vector, so giving the cities away one after another does not
    // disturb the loop that walks over them.
    for (CCityData* city : FreeCities())
        owner->AddCity(city);
    std::vector<int> hovers;
    int enabled = 0;
    m_script.Add([&](CDialog& d) {
        auto& screen = static_cast<CMakeNewForceDlg&>(d);
        for (int i = 0; i < kNewForceRows; ++i) {
            enabled += screen.IsControlEnabled(CMakeNewForceDlg::kFirstCityButton + i) ? 1 : 0;
            hovers.push_back(screen.HoverOf(CMakeNewForceDlg::kFirstCityButton + i));
        }
        Press(d, CMakeNewForceDlg::kCancelButton);
    });
    RunNewForceMaking();
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(hovers, std::vector<int>(kNewForceRows, 8295));
}

TEST_F(NewForceScreenTest, ARulerPickedWithTheCityPickCancelledOffersTheRulersAgain)
{
    Officer(0);
    m_script.Add([](CDialog& d) { Press(d, CMakeNewForceDlg::kFirstRulerButton); });
    m_script.Add([](CDialog& d) { PickRow(d, 0); }); // the ruler
    // Cancelling the city does not go back to the screen but to the rulers, so a second cancel is
    // needed to leave the choosers.
    m_script.Add([](CDialog& d) { CancelList(d); }); // the city
    m_script.Add([](CDialog& d) { CancelList(d); }); // the rulers again
    // The row starts with a ruler in it, so the empty row expected at the end can come only from
    // the screen.
    NewForceRow row {GetPersonByIndex(0), nullptr};
    m_script.Add([&](CDialog& d) {
        row = static_cast<CMakeNewForceDlg&>(d).GetEditedRow(0);
        Press(d, CMakeNewForceDlg::kCancelButton);
    });
    RunNewForceMaking();
    EXPECT_EQ(m_script.opened,
        (std::vector<std::string> {"CMakeNewForceDlg", "CPersonListDlg", "CCityListDlg", "CPersonListDlg",
            "CMakeNewForceDlg"}));
    EXPECT_EQ(row, NewForceRow {}) << "the row stays as it was";
}

TEST_F(NewForceScreenTest, ChangingACityDissolvesTheOldForceAndCancelRestoresTheRowsAndOkKeepsThem)
{
    CPersonData* ruler = Officer(0);
    ASSERT_GE(FreeCities().size(), 2u);
    // Row 0 founds a force with a free city, then moves it to another; the
    // cities each pick took are noted.
    const auto makeAndMove = [&](CScreenScript& script, int closing, CCityData*& first, CCityData*& second) {
        script.Add([](CDialog& d) { Press(d, CMakeNewForceDlg::kFirstRulerButton); });
        script.Add([](CDialog& d) { PickRow(d, 0); });
        script.Add([](CDialog& d) { PickRow(d, 0); });
        script.Add([&](CDialog& d) {
            first = static_cast<CMakeNewForceDlg&>(d).GetEditedRow(0).city;
            Press(d, CMakeNewForceDlg::kFirstCityButton);
        });
        // The same first row now means another city, because the one taken by the first pick is no
        // longer offered.
        script.Add([](CDialog& d) { PickRow(d, 0); }); // the first city is taken: another one
        script.Add([&, closing](CDialog& d) {
            second = static_cast<CMakeNewForceDlg&>(d).GetEditedRow(0).city;
            EXPECT_EQ(ForceOf(ruler) ? second->GetForce() : nullptr, ForceOf(ruler)) << "founded with the new city";
            EXPECT_TRUE(IsFreeCityForNewForce(first)) << "the old force is dissolved";
            Press(d, closing);
        });
    };
    CCityData *first = nullptr, *second = nullptr;
    makeAndMove(m_script, CMakeNewForceDlg::kCancelButton, first, second);
    EXPECT_EQ(RunNewForceMaking(), CMakeNewForceDlg::kCancelled);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The force was real while the screen was open, so cancelling has to take it apart again: the
    // ruler goes back to standby and both cities are free.
    EXPECT_EQ(ForceOf(ruler), nullptr) << "cancel: no force, as when the screen opened";
    EXPECT_EQ(ruler->GetStatus(), kPersonStandby);
    EXPECT_TRUE(IsFreeCityForNewForce(first));
    EXPECT_TRUE(IsFreeCityForNewForce(second));

    // The first script has been used up, so the same steps are built again with OK at their end.
    // They can find the same two free cities because the cancel gave them back.
    CScreenScript keep;
    CScopedClock scoped(&keep);
    makeAndMove(keep, CMakeNewForceDlg::kOkButton, first, second);
    EXPECT_EQ(RunNewForceMaking(), CMakeNewForceDlg::kDone);
    CForceData* force = ForceOf(ruler);
    ASSERT_NE(force, nullptr);
    EXPECT_EQ(ruler->GetStatus(), kPersonRuler);
    EXPECT_TRUE(IsFreeCityForNewForce(first));
    EXPECT_EQ(second->GetForce(), force);
    // OK makes the edited rows the committed ones, which a later cancel goes back to.
    EXPECT_EQ(GetCommittedNewForceRow(0), (NewForceRow {ruler, second}));

    // Opened again, the row shows the kept force; clearing it and cancelling founds it again.
    CScreenScript again;
    CScopedClock scopedAgain(&again);
    NewForceRow shown;
    bool clearedFree = false;
    again.Add([&](CDialog& d) {
        shown = static_cast<CMakeNewForceDlg&>(d).GetEditedRow(0);
        Press(d, CMakeNewForceDlg::kFirstClearButton);
        // This is noted between the clear and the cancel, the one moment when the force is gone;
        // after the cancel the city is owned again.
        clearedFree = IsFreeCityForNewForce(second);
        Press(d, CMakeNewForceDlg::kCancelButton);
    });
    RunNewForceMaking();
    EXPECT_EQ(shown, (NewForceRow {ruler, second}));
    EXPECT_TRUE(clearedFree);
    // The force is looked up afresh rather than compared with the earlier pointer, because
    // dissolving and founding again need not use the same one.
    ASSERT_NE(ForceOf(ruler), nullptr);
    EXPECT_EQ(second->GetForce(), ForceOf(ruler));
}

TEST_F(NewForceScreenTest, AfterTheCloseButtonTheNextOpeningTakesItsCommittedRowsFromTheWorld)
{
    CPersonData* ruler = Officer(0);
    m_script.Add([](CDialog& d) { Press(d, CMakeNewForceDlg::kFirstRulerButton); });
    m_script.Add([](CDialog& d) { PickRow(d, 0); }); // the ruler
    m_script.Add([](CDialog& d) { PickRow(d, 0); }); // the city
    NewForceRow founded;
    m_script.Add([&](CDialog& d) {
        founded = static_cast<CMakeNewForceDlg&>(d).GetEditedRow(0);
        // The close button is neither OK nor cancel: the screen returns -1, the edited rows are
        // not committed and the founded force is left in the world.
        Press(d, CStartupDlg::kCloseButton);
    });
    EXPECT_EQ(RunNewForceMaking(), -1);
    ASSERT_EQ(founded.ruler, ruler);
    ASSERT_NE(ForceOf(ruler), nullptr) << "the founded force stays";

    CScreenScript again;
    CScopedClock scoped(&again);
    // It starts as true, so the check for a disabled OK cannot pass when the step has not run.
    bool okEnabled = true;
    again.Add([&](CDialog& d) {
        okEnabled = static_cast<CMakeNewForceDlg&>(d).IsControlEnabled(CMakeNewForceDlg::kOkButton);
        Press(d, CMakeNewForceDlg::kCancelButton);
    });
    RunNewForceMaking();
    // The second opening reads its starting rows from the world and finds the force there. The
    // edited and the committed rows then agree, which leaves OK nothing to confirm.
    EXPECT_EQ(GetCommittedNewForceRow(0), founded) << "the world's force is the row as opened";
    EXPECT_FALSE(okEnabled) << "so no row has changed";
}

TEST_F(NewForceScreenTest, TheScreensPicture)
{
    Officer(0);
    // An idle step lets the screen go round its loop once before the picture, as in the other
    // picture tests.
    m_script.Add([](CDialog&) {});
    m_script.Add([&](CDialog& d) {
        ExpectPicture(d, "newforce_screen");
        Press(d, CMakeNewForceDlg::kCancelButton);
    });
    RunNewForceMaking();
}

} // namespace

// --- the force menu's registered officers -------------------------------------------------------

namespace {

// A registered officer old enough to serve in the demo's year.
CPersonData* ServingAge(CPersonData* officer)
{
    // A registered officer is born in 180 here, which in the demo's year 190 is an age of 11. Born
    // 30 years before the current year he is 31, whatever year the scenario starts in.
    officer->SetBirthYear(GetGameProgress().GetYear() - 30);
    return officer;
}

// The first row of the deploy city list: the valid city of the lowest id.
CCityData* FirstListedCity()
{
    // The search goes by ascending id and skips cities that are not valid, so its answer is the
    // city that row 0 of the list picks.
    for (int c = 0; c < kCityCount; ++c)
        if (IsGameObjectValid(GetCityByIndex(c)))
            return GetCityByIndex(c);
    return nullptr;
}

} // namespace

TEST_F(NewOfficerScreensTest, DeployingPlacesTheChosenOfficersInTheChosenCityAsOfficersOnYesAndFreeOnNo)
{
    CCityData* city = FirstListedCity();
    ASSERT_NE(city, nullptr);
    ASSERT_FALSE(city->IsUnowned()) << "the question is asked for an owned city";
    // Officer() fills both records anew in each round, which puts the two back on standby after
    // the first round has deployed one of them.
    for (const bool serve : {true, false}) {
        SCOPED_TRACE(serve);
        CPersonData* first = ServingAge(Officer(0));
        CPersonData* second = ServingAge(Officer(1));
        // The year 150 is a marker: serving replaces it with the current year, while a free
        // officer must keep it.
        first->SetServiceStartYear(150);
        m_dialogs.boxAnswer = serve ? IDYES : IDNO;
        m_dialogs.calls.clear();
        CScreenScript script;
        CScopedClock scoped(&script);
        bool withdrawEnabled = false;
        script.Add([](CDialog& d) { Press(d, CForceMenuDlg::kDeploy); });
        script.Add([](CDialog& d) { PickRow(d, 0); }); // the first officer
        script.Add([](CDialog& d) { PickRow(d, 0); }); // the first city
        // After a placement the officers are offered again, so the chain of choosers goes on until
        // it is cancelled. The second officer stays on standby because of it.
        script.Add([](CDialog& d) { CancelList(d); }); // the second officer is offered again
        script.Add([&](CDialog& d) {
            // Withdrawing needs a deployed officer, so the button is read after the choosers have
            // closed to see that the menu has counted again.
            withdrawEnabled = static_cast<CForceMenuDlg&>(d).IsControlEnabled(CForceMenuDlg::kWithdraw) != FALSE;
            Press(d, CForceMenuDlg::kBack);
        });
        CForceMenuDlg menu(0);
        menu.DoModal();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(first->GetStatus(), serve ? kPersonOfficer : kPersonFree);
        EXPECT_EQ(first->GetUnitData(), &city->GetGarrison());
        EXPECT_EQ(first->GetServiceStartYear(), serve ? GetGameProgress().GetYear() : 150);
        EXPECT_FALSE(city->GetGarrison().HasMember(first)) << "placed for the game start, in no list yet";
        EXPECT_EQ(second->GetStatus(), kPersonStandby);
        EXPECT_TRUE(withdrawEnabled) << "the counts were redone";
        // The question is asked once for the one officer placed, and the cancelled second round
        // adds none.
        ASSERT_EQ(m_dialogs.calls.size(), 1u);
        EXPECT_NE(m_dialogs.calls[0].find(GetMessageText(CForceMenuDlg::kServeQuestion)), std::string::npos);
    }
}

TEST_F(NewOfficerScreensTest, WithdrawingSendsTheChosenToStandbyAndASingleSelectableOfficerTogglesAppearing)
{
    CPersonData* officer = ServingAge(Officer(0));
    // The officer is placed directly, without the menu, so that there is somebody to withdraw.
    officer->PlaceInCity(FirstListedCity(), kPersonFree);
    std::vector<int> statuses;
    m_script.Add([](CDialog& d) { Press(d, CForceMenuDlg::kWithdraw); });
    m_script.Add([](CDialog& d) { PickRow(d, 0); });
    m_script.Add([&](CDialog& d) {
        // The status is read before the next press, since pressing the appearing button leads on
        // to the change that follows.
        statuses.push_back(officer->GetStatus());
        Press(d, CForceMenuDlg::kAppearing);
    });
    // Whatever the row says, 決定 switches the only one.
    m_script.Add([](CDialog& d) { Press(d, CVornListDlg::kOkButton); });
    m_script.Add([&](CDialog& d) {
        statuses.push_back(officer->GetStatus());
        Press(d, CForceMenuDlg::kAppearing);
    });
    m_script.Add([](CDialog& d) { Press(d, CVornListDlg::kOkButton); });
    m_script.Add([](CDialog& d) { Press(d, CForceMenuDlg::kBack); });
    CForceMenuDlg menu(0);
    menu.DoModal();
    EXPECT_TRUE(m_script.Done());
    // The last step presses just the back button, so the third status is read after the menu has
    // closed.
    statuses.push_back(officer->GetStatus());
    // Withdrawing gives standby, the first switch gives dead, which is how an officer who will not
    // appear is kept, and the second switch brings him back to standby.
    EXPECT_EQ(statuses, (std::vector<int> {kPersonStandby, kPersonDead, kPersonStandby}));
    EXPECT_EQ(officer->GetUnit(), nullptr) << "withdrawn, he lost his place";
    EXPECT_EQ(m_dialogs.calls,
        (std::vector<std::string> {NarrationLine(CForceMenuDlg::kNoLongerAppearingNarration),
            NarrationLine(CForceMenuDlg::kNowAppearingNarration)}));
}

TEST_F(NewOfficerScreensTest, ChoosingAmongSeveralAppearingOfficersLeavesOnlyTheChosenAppearing)
{
    CPersonData* first = ServingAge(Officer(0));
    CPersonData* second = ServingAge(Officer(1));
    m_script.Add([](CDialog& d) { Press(d, CForceMenuDlg::kAppearing); });
    m_script.Add([](CDialog& d) {
        // Both officers start as chosen because both are appearing. The marks are cleared first,
        // or clicking row 1 would not leave the second officer as the sole choice.
        Press(d, CVornListDlg::kClearAllButton);
        PickRow(d, 1);
    });
    m_script.Add([](CDialog& d) { Press(d, CForceMenuDlg::kBack); });
    CForceMenuDlg menu(0);
    menu.DoModal();
    EXPECT_TRUE(m_script.Done());
    EXPECT_EQ(first->GetStatus(), kPersonDead);
    EXPECT_EQ(second->GetStatus(), kPersonStandby);
}

TEST_F(NewOfficerScreensTest, TheDisplayPlacingShowsDeployedOfficersInTheirListsAndTheRemovalTakesBackOnlyThat)
{
    CCityData* city = FirstListedCity();
    CUnitData& garrison = city->GetGarrison();
    CPersonData* officer = ServingAge(Officer(0));
    CPersonData* free = ServingAge(Officer(1));
    CPersonData* member = ServingAge(Officer(2));
    // PlaceInCity gives an officer his city and status but does not enter him in the garrison's
    // lists, which is the gap the display placing fills.
    officer->PlaceInCity(city, kPersonOfficer);
    free->PlaceInCity(city, kPersonFree);
    member->PlaceInCity(city, kPersonOfficer);
    garrison.GetMemberList().Add(member); // already in the list: not the placing's to take back
    // The counts are taken after the third officer has been entered by hand, so they are the state
    // the removal has to restore.
    const int members = garrison.GetMemberList().GetCount();
    const int frees = garrison.GetFreeList().GetCount();
    PlaceRegisteredOfficersForDisplay();
    EXPECT_TRUE(garrison.HasMember(officer));
    EXPECT_TRUE(garrison.GetFreeList().Contains(free));
    // Two officers serve in the city, but the number rises by one: the one already in the list is
    // not entered a second time.
    EXPECT_EQ(garrison.GetMemberList().GetCount(), members + 1);
    RemoveRegisteredOfficersFromDisplay();
    EXPECT_FALSE(garrison.HasMember(officer));
    EXPECT_FALSE(garrison.GetFreeList().Contains(free));
    // The removal has to remember whom the placing entered. Taking out each registered officer it
    // finds would also remove this one.
    EXPECT_TRUE(garrison.HasMember(member));
    EXPECT_EQ(garrison.GetMemberList().GetCount(), members);
    EXPECT_EQ(garrison.GetFreeList().GetCount(), frees);
    // The test takes out the entry it made itself, so the garrison does not keep an officer whose
    // slot is cleared in TearDown.
    garrison.RemoveMember(member);
}
