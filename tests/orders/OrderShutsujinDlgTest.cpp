// The sortie dialog on the demo scenario: the automatic choices, the plan it
// restores and writes, the preview by the built unit formulas, the funds
// check and its stored picture.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/draw/VisualObject.h"
#include "panels/list/VornListDlg.h"
#include "platform/win32/WindowApi.h"
#include "tests/orders/SortieFixture.h"
#include "tests/ui/DialogKitFixture.h"
#include "tests/support/ImageDiff.h"
#include "ui/message/MissingMessages.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/records/UnitData.h"

namespace {

using SortieDialogTest = SortieDemoFixture;

CJinkeiData* FirstOf(const CJinkeiList& list)
{
    return DowncastGameObject<CJinkeiData>(list.GetHead());
}

// Pads to three places, as the preview texts are written: 7 becomes two blanks and a 7.
CString Number3(int value)
{
    CString text;
    text.Format("%3d", value);
    return text;
}

// Opens the dialog once for each officer alone with an empty plan, and compares its own choices
// with lists worked out here for the same officer.
TEST_F(SortieDialogTest, OneCandidateIsChosenAtOnceWithFormationSixOrTheFirstTheFirstShipAndTheTroopLimit)
{
    for (int i = 0; i < officers.GetCount(); ++i) {
        CPersonList one;
        one.Add(Officer(i));
        COrderShutsujinDlg dialog(city, one, CHoushinKetteiData());
        ASSERT_TRUE(Open(dialog));
        ASSERT_EQ(dialog.GetChosen().GetCount(), 1);
        EXPECT_EQ(dialog.GetChosen().GetHead(), Officer(i));
        CJinkeiList land;
        land.FillUsableFirstGroup(one);
        CJinkeiList ships;
        ships.FillUsableSecondGroup(one);
        // The first formation is read below as the fallback, so the list must hold one.
        ASSERT_FALSE(land.IsEmpty());
        CJinkeiData* six = GetJinkeiByIndex(6);
        // Formation 6 is taken when the officer can use it, otherwise the first of the list.
        EXPECT_EQ(dialog.GetFormation(), land.Contains(six) ? six : FirstOf(land)) << i;
        EXPECT_EQ(dialog.GetShip(), FirstOf(ships)) << i;
        // The officer's limit and the city's stock both bound the troops: a limit of 5000 with
        // 3000 in the city gives 3000.
        const int troops = std::min(Officer(i)->GetMaxTroops(), city->GetTroops());
        EXPECT_EQ(dialog.GetTroops(), troops);
        EXPECT_EQ(dialog.GetTroopMaximum(), troops);
        EXPECT_FALSE(dialog.IsControlEnabled(COrderShutsujinDlg::kOfficersButton)) << "one candidate: no choice";
        // Formation 27 must be offered in neither list.
        EXPECT_FALSE(dialog.GetLandList().Contains(GetJinkeiByIndex(27)));
        EXPECT_FALSE(dialog.GetShipList().Contains(GetJinkeiByIndex(27)));
        EXPECT_TRUE(dialog.IsControlEnabled(kOrderExecuteId));
    }
}

TEST_F(SortieDialogTest, FundsBelowTheFormationCostDrawFundsInColourTwoAndDisableExecuteWith8343)
{
    CPersonList one;
    one.Add(Officer(0));
    CForceData* force = city->GetForce();
    ASSERT_NE(force, nullptr);
    // One short of the cost is refused, and exactly the cost is enough.
    const struct {
        int shortBy;
        int colour;
        BOOL enabled;
        int explanation;
    } cases[] = {{1, 2, FALSE, 8343}, {0, 7, TRUE, 8192}};
    for (const auto& c : cases) {
        COrderShutsujinDlg dialog(city, one, CHoushinKetteiData());
        ASSERT_TRUE(Open(dialog));
        // The cost is known only once the dialog has chosen a formation, so the funds are set
        // after opening and the preview is then refreshed to take them in.
        force->SetFunds(dialog.GetFormationCost() - c.shortBy);
        dialog.RefreshPreview();
        dialog.OnTick();
        CString funds;
        funds.Format("%d/%d", dialog.GetFormationCost(), force->GetFunds());
        CString drawn;
        // Colour 7 is written without a colour code. With a cost of 500 and funds of 499 the text
        // is the code for colour 2 followed by 500/499.
        if (c.colour != 7)
            drawn.Format("\x1b[%dm", c.colour);
        drawn += funds;
        EXPECT_EQ(dialog.GetValueText(COrderShutsujinDlg::kFundsValue), drawn) << c.shortBy;
        EXPECT_EQ(dialog.IsControlEnabled(kOrderExecuteId), c.enabled) << c.shortBy;
        EXPECT_EQ(dialog.GetExecuteButton().GetExplanationId(), c.explanation) << c.shortBy;
    }
}

// A plan of the three officers on the last usable formation: the first
// officer on member slot 2 with tactic 0, the second on slot 0 without one,
// the third on slot 1 with tactic 1.
CHoushinKetteiData MakePlan(const CPersonList& officers, CJinkeiData*& formation)
{
    CJinkeiList land;
    land.FillUsableFirstGroup(officers);
    // Takes the last entries and not the first, which the dialog may choose by itself. With more
    // than one to choose from, a restored plan can then be told from a default.
    formation = DowncastGameObject<CJinkeiData>(land.GetTail());
    CJinkeiList ships;
    ships.FillUsableSecondGroup(officers);
    CHoushinKetteiData plan;
    plan.officers.CopyFrom(officers);
    plan.formation = formation;
    plan.secondFormation = DowncastGameObject<CJinkeiData>(ships.GetTail());
    plan.troops = 321;
    // slots[i] is the member slot of officer i, deliberately out of order, so a dialog that just
    // filled the slots in turn would fail.
    const int slots[3] = {2, 0, 1};
    CHeihouData* const tactics[3] = {GetHeihouByIndex(0), nullptr, GetHeihouByIndex(1)};
    for (int i = 0; i < 3; ++i) {
        auto* person = DowncastGameObject<CPersonData>(officers.GetAtIndex(i));
        // The plan stores the cell of the member slot and not the slot's number, so the dialog has
        // to find the slot again from the cell.
        plan.SetOfficerPosition(person, formation->GetMemberPosition(slots[i]));
        plan.SetOfficerTactic(person, tactics[i]);
    }
    return plan;
}

// Opens the dialog on a filled plan and expects every choice to come from the plan and none from
// the automatic choice.
TEST_F(SortieDialogTest, ReopeningWithAFilledPlanRestoresOfficersFormationsTroopsCellsAndTactics)
{
    CJinkeiData* formation = nullptr;
    const CHoushinKetteiData plan = MakePlan(officers, formation);
    COrderShutsujinDlg dialog(city, officers, plan);
    ASSERT_TRUE(Open(dialog));
    EXPECT_EQ(dialog.GetChosen().GetCount(), 3);
    EXPECT_EQ(dialog.GetFormation(), formation);
    EXPECT_EQ(dialog.GetShip(), plan.secondFormation);
    EXPECT_EQ(dialog.GetTroops(), 321) << "the plan's troops, not the maximum";
    EXPECT_EQ(dialog.GetSlot(2).officer, Officer(0));
    EXPECT_EQ(dialog.GetSlot(0).officer, Officer(1));
    EXPECT_EQ(dialog.GetSlot(1).officer, Officer(2));
    // With three officers placed on slots 0 to 2, the next slot stays empty.
    EXPECT_EQ(dialog.GetSlot(3).officer, nullptr);
    // The tactics are read from the officers' mark words, where the dialog keeps them while it is
    // open.
    EXPECT_EQ(GetMarkedTactic(Officer(0)), GetHeihouByIndex(0));
    EXPECT_EQ(GetMarkedTactic(Officer(1)), nullptr);
    EXPECT_EQ(GetMarkedTactic(Officer(2)), GetHeihouByIndex(1));
}

TEST_F(SortieDialogTest, ChoosingOfficersAgainKeepsAUsableFormationAndPlacedCellsAndResetsTroopsAndShip)
{
    CPersonList two;
    two.Add(Officer(0));
    two.Add(Officer(1));
    CJinkeiData* formation = nullptr;
    CHoushinKetteiData plan = MakePlan(two, formation);
    plan.officers.Add(Officer(2));
    // The third officer goes on slot 1, so that leaving him out of the new choice has a visible
    // effect there.
    plan.SetOfficerPosition(Officer(2), formation->GetMemberPosition(1));
    COrderShutsujinDlg dialog(city, officers, plan);
    ASSERT_TRUE(Open(dialog));
    dialog.SetChosen(two);
    // SetChosen names the officers, and this call then works out formation, slots, troops and ship
    // from them, so it has to come second.
    dialog.ApplyOfficerChoice();
    EXPECT_EQ(dialog.GetFormation(), formation) << "still usable";
    EXPECT_EQ(dialog.GetSlot(2).officer, Officer(0));
    EXPECT_EQ(dialog.GetSlot(0).officer, Officer(1));
    EXPECT_EQ(dialog.GetSlot(1).officer, nullptr) << "no longer chosen";
    CPersonData* commander = DowncastGameObject<CPersonData>(dialog.GetChosen().GetHead());
    // The plan's 321 is given up for the commander's limit or the city's stock, whichever is
    // lower. The commander is the first of the chosen officers.
    EXPECT_EQ(dialog.GetTroops(), std::min(commander->GetMaxTroops(), city->GetTroops()));
    EXPECT_EQ(dialog.GetShip(), FirstOf(dialog.GetShipList()));
}

// Works the preview out again from the rules' own functions for each officer as sole commander,
// and compares the texts shown.
TEST_F(SortieDialogTest, ThePreviewOfEachCommanderIsTheBuiltUnitFormulas)
{
    for (int i = 0; i < officers.GetCount(); ++i) {
        CPersonData* commander = Officer(i);
        CPersonList one;
        one.Add(commander);
        COrderShutsujinDlg dialog(city, one, CHoushinKetteiData());
        ASSERT_TRUE(Open(dialog));
        const int troops = dialog.GetTroops();
        const int power = CalcUnitPower(commander->GetParam(27), troops, 10, city->GetMorale(), 1);
        // Column 0 is the land formation and column 1 the ship, both with the same power.
        CJinkeiData* const columns[2] = {dialog.GetFormation(), dialog.GetShip()};
        for (int c = 0; c < 2; ++c) {
            // The order of these five values is the order of the rows in the dialog, so a new row
            // has to be entered at its place here too.
            const int expected[5] = {ApplyJinkeiRate(power, columns[c]), ApplyJinkeiSecondRate(power, columns[c]),
                CalcJinkeiUnitValue(columns[c], troops, commander->GetParam(27)),
                ApplyJinkeiDefenceRate(power, columns[c]), GetJinkeiValueD(columns[c])};
            // The value ids run down one column and then the next: row 2 of the ship column is
            // kFirstProjected + 7.
            for (int row = 0; row < 5; ++row)
                EXPECT_EQ(dialog.GetValueText(COrderShutsujinDlg::kFirstProjected + 5 * c + row), Number3(expected[row]))
                    << "commander " << i << " column " << c << " row " << row;
        }
        EXPECT_EQ(dialog.GetValueText(COrderShutsujinDlg::kCommanderValue), CString(commander->GetFullName()));
    }
}

// Runs the same choice twice, once executed and once cancelled. The plan is read while the dialog
// lives, and the mark words after it is gone.
TEST_F(SortieDialogTest, ExecuteWritesEachPlacedOfficersCellAndTacticAndEveryMarkWordComesBackAfterCancelToo)
{
    for (const bool execute : {true, false}) {
        CHoushinKetteiData plan;
        plan.departureDelay = 7; // a policy word the make-up leaves alone
        {
            COrderShutsujinDlg dialog(city, officers, plan);
            ASSERT_TRUE(Open(dialog));
            dialog.SetChosen(officers);
            dialog.ApplyOfficerChoice();
            // Sets the tactic as a mark word after the officers are placed. Execute must pick it
            // up from there, as the check on Officer(1) shows.
            Officer(1)->SetWorkValue(MarkWordOfTactic(GetHeihouByIndex(2)));
            dialog.OnCommand(execute ? kOrderExecuteId : kOrderCancelId, 0);
            const CHoushinKetteiData& written = dialog.GetPlan();
            if (execute) {
                ASSERT_EQ(written.officers.GetCount(), 3);
                EXPECT_EQ(written.formation, dialog.GetFormation());
                EXPECT_EQ(written.secondFormation, dialog.GetShip());
                EXPECT_EQ(written.troops, dialog.GetTroops());
                EXPECT_EQ(written.departureDelay, 7);
                for (int s = 0; s < 3; ++s) {
                    // The order of officers in the plan need not be that of the slots, so each
                    // one's index is looked up before his cell and tactic are compared.
                    const int at = written.IndexOfOfficer(dialog.GetSlot(s).officer);
                    // Guards the two reads below, which would otherwise go past the three
                    // officers.
                    ASSERT_LT(at, 3);
                    EXPECT_EQ(written.positions[at], dialog.GetSlot(s).position);
                    EXPECT_EQ(written.tactics[at], GetMarkedTactic(dialog.GetSlot(s).officer));
                }
                EXPECT_EQ(written.tactics[written.IndexOfOfficer(Officer(1))], GetHeihouByIndex(2));
            } else {
                EXPECT_TRUE(written.officers.IsEmpty()) << "cancel writes nothing";
            }
        }
        // The dialog is destroyed by now, so the words must be back at the fixture's 100, 102 and
        // 104, in both runs.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Officer(i)->GetWorkValue(), 100 + 2 * i) << "execute " << execute;
    }
}

TEST_F(SortieDialogTest, CopyMainTakesTheMakeUpAndKeepsTheTargetAndPolicies)
{
    CJinkeiData* formation = nullptr;
    const CHoushinKetteiData made = MakePlan(officers, formation);
    CHoushinKetteiData front;
    // Target, pursuit and delay get values that a fresh plan is not given in MakePlan, so an
    // overwrite by CopyMain would show.
    front.target = GetCityByIndex(1);
    front.pursuitAllowed = TRUE;
    front.departureDelay = 3;
    front.CopyMain(made);
    EXPECT_EQ(front.formation, formation);
    EXPECT_EQ(front.troops, 321);
    EXPECT_EQ(front.officers.GetCount(), 3);
    EXPECT_EQ(front.target, GetCityByIndex(1));
    EXPECT_TRUE(front.pursuitAllowed);
    EXPECT_EQ(front.departureDelay, 3);
}

// Three officers on their formation with tactics, the ship and the preview.
TEST_F(SortieDialogTest, TheDialogOnTheDemoScenarioMatchesItsStoredPictureAndMissesNoText)
{
    // Made before the dialog, so that it also notes texts missed while the dialog is being built
    // and opened.
    CMissingMessages missing;
    CJinkeiData* formation = nullptr;
    COrderShutsujinDlg dialog(city, officers, MakePlan(officers, formation));
    ASSERT_TRUE(Open(dialog));
    dialog.OnTick();
    DrawAlone(dialog);
    EXPECT_TRUE(ImageDiff().FrameMatches(m_backend, "sortie_demo"));
    // Reports every missing number and not just the first.
    for (const CMissingMessages::Entry& m : missing.Messages())
        ADD_FAILURE() << "no text for message " << m.number;
}

} // namespace

// The markers of empty slots rest at the board's corner, over the officers
// button: they take no click.
TEST_F(SortieDialogTest, AClickOnTheOfficersButtonOpensTheChooserThroughTheEmptyMarkers)
{
    COrderShutsujinDlg dialog(city, officers, CHoushinKetteiData());
    dialog.m_pDoc = &m_doc;
    bool opened = false;
    int sleeps = 0;
    CHookedClock clock;
    CScopedClock scoped(&clock);
    // Runs at each sleep of the modal loops, which is how the test acts while DoModal has control.
    // The chooser's own loop comes through here too.
    clock.onSleep = [&](ULONGLONG) {
        CWnd* active = CWnd::FromHandle(::GetActiveWindow());
        if (auto* list = DynamicDowncast<CVornListDlg>(active)) {
            opened = true;
            // Closes the chooser at once, so that its loop returns to the sortie dialog.
            list->EndModalLoop(2);
            return;
        }
        // Counts only sleeps in which the sortie dialog is active and its loop is running, so the
        // click cannot come too early.
        if (active != &dialog || !(dialog.GetModalFlags() & CDialog::kContinueModal))
            return;
        // The count passes 5 only once, so there is one click, in the middle of the button.
        if (++sleeps == 5) {
            CVisualObject* control = dialog.GetControlObject(COrderShutsujinDlg::kOfficersButton);
            RECT rect;
            control->GetRect(&rect);
            const int x = static_cast<int>((rect.left + rect.right) / 2);
            const int y = static_cast<int>((rect.top + rect.bottom) / 2);
            m_backend.MouseMove(x, y);
            m_backend.MouseDown(0, x, y);
            m_backend.MouseUp(0, x, y);
        }
        // Ends the dialog after the chooser was seen, or after 300 sleeps. A click that never
        // arrives then fails the test instead of hanging it.
        if (sleeps > 300 || opened)
            dialog.EndModalLoop(2);
    };
    dialog.DoModal();
    EXPECT_TRUE(opened);
}
