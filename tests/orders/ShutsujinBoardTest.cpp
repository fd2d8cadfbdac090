// The formation board of the sortie dialog under synthetic mouse events:
// dropping markers, the markers' hit test, formations without board
// pictures, the tactic double-click and the officer tip; and the markers'
// standing-tactic mode that the unit panel uses.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "framework/draw/VisualObject.h"
#include "tests/orders/SortieFixture.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"

namespace {

// Sends mouse messages to an open sortie dialog and reads the slots, markers and tip afterwards.
// SetUp opens the dialog with three officers and applies the formation, so slots 0 to 2 are filled
// and slot 3 is empty, which the tests build on. Mouse positions are worked out from the current
// places of markers and cells, so they follow the formation shown. SendMessage returns after the
// message is handled, and the result can be checked at once. The marker's hit test and tactic mode
// are checked on markers of their own.
class SortieBoardTest : public SortieDemoFixture {
protected:
    void SetUp() override
    {
        SortieDemoFixture::SetUp();
        dialog = std::make_unique<COrderShutsujinDlg>(city, officers, CHoushinKetteiData());
        ASSERT_TRUE(Open(*dialog));
        dialog->SetChosen(officers);
        // SetChosen alone only names the officers; this step puts them into the slots, so it has
        // to come after it and before the checks below.
        dialog->ApplyOfficerChoice();
        ASSERT_TRUE(IsGameObjectValid(dialog->GetFormation()));
        for (int s = 0; s < 3; ++s)
            ASSERT_NE(dialog->GetSlot(s).officer, nullptr);
        ASSERT_EQ(dialog->GetSlot(3).officer, nullptr);
    }
    void TearDown() override
    {
        // The dialog was built on the fixture's city and officers, so it goes before the base
        // class takes the world down.
        dialog.reset();
        SortieDemoFixture::TearDown();
    }

    // Uses the place where the marker is drawn now, which is where a press has to land to take
    // hold of it.
    POINT MarkerCentre(int marker)
    {
        CVisualObject* object = dialog->GetControlObject(COrderShutsujinDlg::kFirstMarker + marker);
        return {object->m_x + CShutsujinJinkeiKoma::kWidth / 2, object->m_y + CShutsujinJinkeiKoma::kHeight / 2};
    }
    // The centre of the cell of a slot's position.
    POINT SlotCentre(int slot)
    {
        // Goes through the cell and not the marker, so it also gives a drop target for slot 3,
        // which has no officer.
        const POINT anchor = dialog->GetCellAnchor(dialog->GetSlot(slot).position);
        return {anchor.x + CShutsujinJinkeiKoma::kWidth / 2, anchor.y + CShutsujinJinkeiKoma::kHeight / 2};
    }
    void Send(UINT message, WPARAM flags, POINT at)
    {
        ::SendMessage(dialog->m_hWnd, message, flags, MAKELPARAM(at.x, at.y));
    }
    // A whole drag in three messages. The button flag is set on the move and cleared on the
    // release, as with a real mouse.
    void Drag(int marker, POINT to)
    {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, MarkerCentre(marker));
        Send(WM_MOUSEMOVE, MK_LBUTTON, to);
        Send(WM_LBUTTONUP, 0, to);
    }

    std::unique_ptr<COrderShutsujinDlg> dialog;
};

TEST_F(SortieBoardTest, ADropSwapsOnAnOccupiedCellMovesToAnEmptyOneAndChangesNothingOnItsOwnCellOrOutside)
{
    // Each case drags marker 0. Dropped on slot 1, officers 0 and 1 change places, giving 1, 0, 2;
    // dropped on the empty slot 3, officer 0 moves there and slot 0 is left empty.
    const struct {
        const char* name;
        int toSlot; // -1: outside the board
        int after[4]; // the officers' numbers (0..2, -1 none) in slots 0..3
    } cases[] = {
        {"occupied", 1, {1, 0, 2, -1}},
        {"empty", 3, {-1, 1, 2, 0}},
        {"own", 0, {0, 1, 2, -1}},
        {"outside", -1, {0, 1, 2, -1}},
    };
    // Noted before the first drag, so the numbers in the table keep meaning the same officers
    // through all cases.
    CPersonData* placed[3];
    for (int s = 0; s < 3; ++s)
        placed[s] = dialog->GetSlot(s).officer;
    for (const auto& c : cases) {
        dialog->ApplyFormationChoice(dialog->GetFormation()); // slot i holds officer i again
        Drag(0, c.toSlot >= 0 ? SlotCentre(c.toSlot) : POINT {60, 700});
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(dialog->GetSlot(s).officer, c.after[s] >= 0 ? placed[c.after[s]] : nullptr)
                << c.name << " slot " << s;
        // Slots exchange officers, while each marker belongs to its slot. So marker 0 has to
        // return to the cell of slot 0 even when its officer has gone elsewhere.
        for (int s = 0; s < 4; ++s) {
            const CVisualObject* object = dialog->GetControlObject(COrderShutsujinDlg::kFirstMarker + s);
            const POINT anchor = dialog->GetCellAnchor(dialog->GetSlot(s).position);
            EXPECT_EQ(object->m_x, anchor.x) << c.name << " marker back on its cell " << s;
            EXPECT_EQ(object->m_y, anchor.y) << c.name;
        }
    }
}

TEST(ShutsujinMarker, TheHitTestRefusesTheTwoCutTopCorners)
{
    CShutsujinJinkeiKoma marker;
    // The points lie on both sides of each edge. At height 29, x 27 misses and 28 hits; x 91 hits
    // and 92 misses on the right. From height 30 down the full width counts, so 5,30 hits. The
    // last point inside is 119,79, as 120 and 80 are already outside.
    const struct {
        int x, y;
        BOOL hit;
    } points[] = {{5, 5, FALSE}, {27, 29, FALSE}, {92, 0, FALSE}, {119, 29, FALSE}, {60, 5, TRUE}, {28, 29, TRUE},
        {91, 10, TRUE}, {5, 30, TRUE}, {119, 79, TRUE}, {120, 40, FALSE}, {60, 80, FALSE}, {-1, 40, FALSE}};
    for (size_t i = 0; i < std::size(points); ++i)
        EXPECT_EQ(marker.HitTest(points[i].x, points[i].y), points[i].hit) << points[i].x << "," << points[i].y;
}

TEST_F(SortieBoardTest, FormationsTwelveAndTwentyFourShowCellsWithoutPicturesYetTakeMarkers)
{
    for (int index : {12, 24}) {
        CJinkeiData* formation = GetJinkeiByIndex(index);
        ASSERT_TRUE(IsGameObjectValid(formation));
        dialog->ApplyFormationChoice(formation);
        for (int n = 0; n < kBoardCells; ++n)
            EXPECT_FALSE(dialog->GetCell(n).HasPicture()) << index << " cell " << n;
        int members = 0;
        for (int s = 0; s < 3; ++s) {
            const int position = dialog->GetSlot(s).position;
            // A position beyond the board means the slot has no cell in this formation, and
            // GetCell must not be asked for it. The count below makes sure that not every slot was
            // skipped.
            if (position >= kBoardCells)
                continue;
            ++members;
            EXPECT_EQ(dialog->GetCell(position).GetState(), CShutsujinJinkeiBase::kMember) << index;
            const CVisualObject* object = dialog->GetControlObject(COrderShutsujinDlg::kFirstMarker + s);
            EXPECT_EQ(object->m_x, dialog->GetCellAnchor(position).x) << index;
            EXPECT_TRUE(dialog->GetMarker(s).HasPicture()) << index;
        }
        EXPECT_GT(members, 0) << index;
    }
}

TEST_F(SortieBoardTest, ADoubleClickOnAnOfficerWithoutBattleTacticsDoesNothing)
{
    CPersonData* officer = dialog->GetSlot(0).officer;
    for (int n = 0; n < kHeihouCount; ++n)
        officer->SetLearnedHeihou(n, false);
    CHeihouList usable;
    // Confirms the precondition with the filter for common field tactics: once everything is
    // unlearned, the officer has none to offer.
    ASSERT_EQ(officer->GetUsableHeihouList(usable, [](CListBlock* b) {
        const auto* t = GetListElement<CHeihouData>(b);
        return t && t->IsCommonFieldTactic() ? 1 : 0;
    }),
        0);
    // An arbitrary mark word; a tactic chosen by the double-click would overwrite it.
    officer->SetWorkValue(12345);
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MarkerCentre(0));
    EXPECT_EQ(officer->GetWorkValue(), 12345);
}

TEST_F(SortieBoardTest, TheTipShowsOnceOnEnteringAMarkerAndHidesOnLeavingOrAPress)
{
    const POINT inside = MarkerCentre(0);
    const POINT alsoInside {inside.x + 10, inside.y + 5};
    const POINT outside {60, 700};
    // Starts from a known place off the markers, so the next move is surely an entry.
    Send(WM_MOUSEMOVE, 0, outside);
    EXPECT_FALSE(dialog->IsTipShown());
    Send(WM_MOUSEMOVE, 0, inside);
    EXPECT_TRUE(dialog->IsTipShown());
    EXPECT_EQ(dialog->GetTipShowCount(), 1);
    Send(WM_MOUSEMOVE, 0, alsoInside);
    EXPECT_TRUE(dialog->IsTipShown());
    EXPECT_EQ(dialog->GetTipShowCount(), 1) << "once per entering";
    Send(WM_MOUSEMOVE, 0, outside);
    EXPECT_FALSE(dialog->IsTipShown());
    Send(WM_MOUSEMOVE, 0, inside);
    EXPECT_EQ(dialog->GetTipShowCount(), 2);
    // The pointer has not left the marker, so it is the press that hides the tip here.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, inside);
    EXPECT_FALSE(dialog->IsTipShown());
    Send(WM_LBUTTONUP, 0, inside);
    CString expected;
    CPersonData* officer = dialog->GetSlot(0).officer;
    CHeihouList tactics;
    // Builds the expected line from the officer's own values, counting only the usable tactics
    // that are common field tactics. The tip is already hidden by now but keeps its text.
    expected.Format("武力%d、智力%d、兵法數%d", officer->GetParam(28), officer->GetParam(29),
        officer->GetUsableHeihouList(tactics, [](CListBlock* b) {
            const auto* t = GetListElement<CHeihouData>(b);
            return t && t->IsCommonFieldTactic() ? 1 : 0;
        }));
    EXPECT_EQ(dialog->GetTip().GetText(), expected);
}

// The unit panel's markers show each member's own set tactic while he has a
// row in a field unit; the dialog's markers show the tactic chosen in it.
TEST_F(SortieBoardTest, StandingTacticModeShowsTheOwnSetTacticOnlyWithARowAndTheDialogModeTheMarkedOne)
{
    CPersonData* officer = Officer(0);
    officer->SetAssignedTacticIndex(3);
    // The set tactic is 3 and the marked one 5, so the result tells which of the two the marker
    // reads.
    officer->SetWorkValue(MarkWordOfTactic(GetHeihouByIndex(5)));
    ASSERT_EQ(officer->GetFormationRow(), 3) << "a city's officer has no row";
    CShutsujinJinkeiKoma marker;
    marker.Clear();
    marker.SetOfficer(officer, true);
    EXPECT_EQ(marker.GetShownTactic(), GetHeihouByIndex(5));
    marker.SetStandingTacticMode(true);
    // Neither tactic appears: the mode ignores the marked one, and the set one needs a row in a
    // field unit.
    EXPECT_EQ(marker.GetShownTactic(), nullptr);
    marker.Reset();
    EXPECT_EQ(marker.GetOfficer(), nullptr);
    EXPECT_TRUE(marker.HasPicture()) << "Reset keeps the picture";
    marker.Clear();
    EXPECT_FALSE(marker.HasPicture());
}

} // namespace
