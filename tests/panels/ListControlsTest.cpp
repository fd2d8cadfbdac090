// The list controls: the row's colours, highlight frames, bar and hit box,
// the header's background, the check box's press, the stills' pictures.
#include "panels/list/ListControls.h"

#include <gtest/gtest.h>

#include "tests/panels/ListRecords.h"
#include "tests/support/SyntheticPictures.h"
#include "world/lists/ListRows.h"
#include "world/records/JinkeiData.h"

namespace {

// Registers synthetic pictures before each test; gtest builds a new fixture object per test, so
// SetUp runs again every time.
class ListControlsTest : public ::testing::Test {
protected:
    // The assertions here are fatal: when a picture cannot be added, gtest skips the test body
    // instead of checking controls that lack their pictures.
    void SetUp() override
    {
        for (PictureId id : {CListItemCtrl::kBarLeft, CListItemCtrl::kBarMiddle, CListItemCtrl::kBarRight})
            ASSERT_TRUE(pictures.AddFrames(id, 8, 16, 4, static_cast<BYTE>(10 + id - 293)));
        // The last argument comes to 20, 21 and 22 for the three ids, so the pictures can be told
        // apart.
        for (PictureId id : {332, 333, 334})
            ASSERT_TRUE(pictures.AddFrames(id, 4, 24, 4, static_cast<BYTE>(20 + id - 332)));
        ASSERT_TRUE(pictures.AddFilled(983, 32, 32, 40));
        ASSERT_TRUE(pictures.AddFilled(301, 144, 144, 41));
    }
    CSyntheticPictures pictures;
};

TEST_F(ListControlsTest, ADisabledRowDrawsItsTextInColourFifteen)
{
    CListItemCtrl row;
    row.m_width = 200;
    row.SetRow("abc", kRowDisabled, 1);
    EXPECT_EQ(row.m_text.m_mainColour, CListItemCtrl::kDisabledColour);
    // The same row is set a second time, so SetRow has to put the normal colour back and not keep
    // the one from the disabled call.
    row.SetRow("abc", kRowSelected, 1);
    EXPECT_EQ(row.m_text.m_mainColour, CListItemCtrl::kTextColour);
    EXPECT_EQ(row.GetHeight(), 24);
}

TEST_F(ListControlsTest, OnlyRowsOfNinetyThreePixelsOrMoreHaveAHighlightBar)
{
    CListItemCtrl row;
    row.m_width = 92;
    row.SetRow("a", 0, 1);
    EXPECT_EQ(row.GetHighlightBar(), nullptr);
    // 93 is the smallest width with a bar. The row is set again after the change, as the width has
    // to be in place before SetRow.
    row.m_width = 93;
    row.SetRow("a", 0, 1);
    ASSERT_NE(row.GetHighlightBar(), nullptr);
    EXPECT_EQ(row.GetHighlightBar()->GetFrameCount(), 4);
    EXPECT_EQ(row.GetHighlightBar()->GetWidth(), 93);
}

TEST_F(ListControlsTest, TheHighlightFrameFollowsTheRowAndTheLooks)
{
    struct Case {
        DWORD flags;
        int state, pressedLook, looksActive, showLooks;
        int frame;
    };
    // Frame 0 is plain, 1 hover, 2 the pressed look and 3 selected or marked. The last case also
    // has the hover state 8 and still gives 0, so switching the selection looks off wins over
    // hovering too.
    const Case cases[] = {
        {0, 0, 0, 1, 1, 0},
        {kRowSelected, 0, 0, 1, 1, 3},
        {kRowMarked, 0, 0, 1, 1, 3},
        {0, 8, 0, 1, 1, 1}, // hover
        {kRowSelected, 8, 1, 1, 1, 2}, // pressed look
        {kRowSelected | kRowMarked, 0, 1, 1, 1, 3}, // no pressed look on a marked row
        {kRowSelected, 8, 0, 0, 1, 3}, // inactive looks: only the selection
        {kRowSelected, 8, 0, 1, 0, 0}, // no selection looks
    };
    for (const Case& c : cases) {
        CListItemCtrl row;
        row.m_width = 100;
        row.SetRow("a", c.flags, 1);
        row.m_state = c.state;
        row.m_pressedLook = c.pressedLook;
        row.m_looksActive = c.looksActive;
        row.m_showSelectionLooks = c.showLooks;
        EXPECT_EQ(row.GetHighlightFrame(), c.frame) << c.flags << " state " << c.state;
    }
}

// The box is 24 high but shifted up by 4, so y runs from -4 to -4 + 24 = 20. Both ends count as
// hits, and so does x = 100, the full width.
TEST_F(ListControlsTest, ATwentyFourPixelRowIsHitFourPixelsAboveItsBox)
{
    CListItemCtrl row;
    row.m_width = 100;
    row.SetRow("a", 0, 1);
    EXPECT_TRUE(row.HitTest(5, -4));
    EXPECT_FALSE(row.HitTest(5, -5));
    EXPECT_TRUE(row.HitTest(5, 20));
    EXPECT_FALSE(row.HitTest(5, 21));
    EXPECT_TRUE(row.HitTest(100, 0));
    EXPECT_FALSE(row.HitTest(101, 0));
}

TEST_F(ListControlsTest, AHeaderOfSixteenPixelsOrLessHasNoBackground)
{
    CListColumnCtrl header;
    header.SetHeader("A", 16, 0, 0, 0);
    EXPECT_EQ(header.GetBackground(), nullptr);
    // 17 is the smallest width with a background. The last argument comes back as the sort state.
    header.SetHeader("A", 17, 0, 0, 1);
    ASSERT_NE(header.GetBackground(), nullptr);
    EXPECT_EQ(header.GetBackground()->GetFrameCount(), 4);
    EXPECT_EQ(header.GetHeight(), 24);
    EXPECT_EQ(header.GetSortState(), 1);
}

TEST_F(ListControlsTest, ACheckBoxReleasedOutsideChangesNothing)
{
    CListDlgCheckBox box;
    box.SetText("");
    box.Press(4, 4);
    EXPECT_EQ(CListDlgCheckBox::s_pPressed, &box);
    EXPECT_EQ(box.GetStateFrame(), CListDlgCheckBox::kPressed);
    // Dragging outside shows the clear frame again while the button is still down.
    EXPECT_TRUE(box.Track(30, 4));
    EXPECT_EQ(box.GetStateFrame(), CListDlgCheckBox::kClear);
    // A release outside returns false and leaves the box unchecked, but it still has to clear
    // s_pPressed, or the box would go on counting as pressed.
    EXPECT_FALSE(box.Release(30, 4));
    EXPECT_FALSE(box.IsChecked());
    EXPECT_EQ(CListDlgCheckBox::s_pPressed, nullptr);
    box.Press(4, 4);
    // (15, 15) still lies inside the box, so this release toggles it and returns true.
    EXPECT_TRUE(box.Release(15, 15));
    EXPECT_TRUE(box.IsChecked());
    EXPECT_EQ(box.GetStateFrame(), CListDlgCheckBox::kChecked);
    // The text also sets the state: the multiplication sign means checked, while the plain letter
    // x clears even a box that was checked by a press.
    box.SetText("×");
    EXPECT_TRUE(box.IsChecked());
    box.SetText("x");
    EXPECT_FALSE(box.IsChecked());
}

TEST_F(ListControlsTest, AStillKeepsItsPictureAndShowsOnlyItsOwnClass)
{
    CJinkeiData formation;
    formation.Clear();
    formation.SetIndex(0);
    CListDlgJinkeiStill still;
    still.Prepare();
    EXPECT_EQ(still.GetWidth(), 144);
    still.SetRecord(&formation);
    const CDIB* picture = still.GetPicture();
    ASSERT_NE(picture, nullptr);
    still.SetRecord(&formation);
    EXPECT_EQ(still.GetPicture(), picture) << "the same record keeps its picture";
    CListTestRecord person;
    still.SetRecord(&person);
    // A record of another class gives no picture, yet the still holds on to the record itself.
    EXPECT_EQ(still.GetPicture(), nullptr);
    EXPECT_EQ(still.GetRecord(), &person);
    // 11 and 20 map to neighbouring pictures and 12 to none, so the number is not simply the index
    // plus a constant.
    EXPECT_EQ(CListDlgJinkeiStill::PictureOf(11), 994u);
    EXPECT_EQ(CListDlgJinkeiStill::PictureOf(20), 995u);
    EXPECT_EQ(CListDlgJinkeiStill::PictureOf(12), kNoPicture);
}

} // namespace
