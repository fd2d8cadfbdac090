// The data editor: the base's name column and its rows by the dialog's
// height, the explanation of a disabled button, and the person editor over
// working copies of the full-size world's persons with a scripted number pad.
#include "panels/edit/EditBuildingDlg.h"
#include "panels/edit/EditCityDlg.h"
#include "panels/edit/EditCorpsDlg.h"
#include "panels/edit/EditLayout.h"
#include "panels/edit/EditPersonDlg.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "framework/draw/VisualObject.h"
#include "tests/panels/DemoScreenFixture.h"
#include "tests/panels/ListRecords.h"
#include "ui/message/MessageText.h"
#include "ui/message/MissingMessages.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/SideFiles.h"

namespace {

// The pad as a script: each call records its request and answers the next
// value (none left: cancelled).
std::vector<EditPadRequest> g_requests;
// The front value is taken first, one for each call of the pad, so a test that presses twice lists
// its answers in pressing order.
std::deque<int> g_answers;
// The preview row's name of each request, kept while its text lives.
std::vector<std::string> g_rowLabels;
// True stands for OK and false for a pad left without OK, in which case value is left as the
// caller set it. The request is recorded before the answer is looked up, so tests can check the
// range of a cancelled pad too.
bool ScriptedPad(const EditPadRequest& request, int& value)
{
    g_requests.push_back(request);
    // The label is copied, because the stored request holds no more than the pointer. A null label
    // becomes an empty string, since a std::string must not be built from null, and both lists
    // stay the same length.
    g_rowLabels.emplace_back(request.rowLabel ? request.rowLabel : "");
    if (g_answers.empty())
        return false;
    value = g_answers.front();
    g_answers.pop_front();
    return true;
}

// This test needs no world and no screen: the dialogs are constructed but never created as
// windows, so the row counts and the position must be ready after the constructor.
TEST(EditBaseRows, TheNameRowsFollowTheDialogHeightAndTheStartUpLayoutHas21)
{
    // Thirty records are more than the largest expected count of 21, so the dialog's height and
    // not the length of the list sets the number of rows.
    std::vector<CListTestRecord> records(30);
    CGameDataList list;
    FillList(list, records);
    // The heights stand on both sides of each step: 595 gives 13 rows and 596 gives 14, 740 still
    // gives 14 and 741 gives 20. The last case repeats 595 with the start-up layout, which has 21
    // rows where the in-game one has 13.
    const struct {
        int height;
        BOOL startup;
        int rows;
    } cases[] = {{595, FALSE, 13}, {596, FALSE, 14}, {740, FALSE, 14}, {741, FALSE, 20}, {595, TRUE, 21}};
    for (const auto& c : cases) {
        CEditBaseDlg dlg(0, RECT {0, 0, 1024, c.height}, &list, nullptr, 0, 1, c.startup);
        EXPECT_EQ(dlg.GetVisibleRowCount(), c.rows) << c.height << (c.startup ? " start-up" : "");
        EXPECT_EQ(dlg.GetNameRowCount(), c.rows);
    }
    // The fourth argument is the record to open on. It is looked up in the list, so the eleventh
    // record gives position 10.
    CEditBaseDlg few(0, RECT {0, 0, 1024, 768}, &list, &records[10], 0, 1, FALSE);
    EXPECT_EQ(few.GetCurrentPosition(), 10);
    // This record is not added to the list, so the lookup fails and the position falls back to 0.
    CListTestRecord stranger;
    CEditBaseDlg other(0, RECT {0, 0, 1024, 768}, &list, &stranger, 0, 1, FALSE);
    EXPECT_EQ(other.GetCurrentPosition(), 0) << "a first record not in the list shows the list's first";
}

// The full-size world with the scripted pad installed.
class ScriptedPadTest : public DemoScreenFixture {
protected:
    // The base goes first, so the world is loaded before a derived fixture picks its records from
    // it. The script's lists are globals that outlive a test, so they are emptied here; a leftover
    // answer would otherwise turn a cancelled pad into an OK.
    void SetUp() override
    {
        DemoScreenFixture::SetUp();
        // The call hands back the pad that was installed before, which TearDown needs to put it
        // back.
        m_previousPad = SetEditNumberPad(ScriptedPad);
        g_requests.clear();
        g_rowLabels.clear();
        g_answers.clear();
    }
    // The pad is put back before the base takes the world and the screen down, the reverse of the
    // order in SetUp.
    void TearDown() override
    {
        SetEditNumberPad(m_previousPad);
        DemoScreenFixture::TearDown();
    }
    EditNumberPad m_previousPad = nullptr;
};

// The editor gets copies of six officers, while the live persons in the world stay as they were.
// Tests can therefore compare a copy with its live person to see what an edit or a restore did.
class EditPersonTest : public ScriptedPadTest {
protected:
    void SetUp() override
    {
        ScriptedPadTest::SetUp();
        // The search ends at six copies, which is fewer than the 13 rows of the smallest layout
        // tested above.
        for (int i = 0; i < kPersonCount && copies.size() < 6; ++i) {
            CPersonData* live = GetPersonByIndex(i);
            // Just officers who serve a valid force are taken, so a copy's position in the deque
            // says nothing about the person's index in the world.
            if (IsGameObjectValid(live) && live->GetStatus() == kPersonOfficer && IsGameObjectValid(live->GetForce()))
                copies.emplace_back().Assign(*live);
        }
        // The tests open copies 0 to 3 and count six name rows, so a world with fewer officers
        // must stop here.
        ASSERT_EQ(copies.size(), 6u);
        for (CPersonData& copy : copies)
            list.Add(&copy);
    }
    // The editor goes first, while the world, the screen and the copies it points to still exist.
    void TearDown() override
    {
        dlg.reset();
        ScriptedPadTest::TearDown();
    }
    // At start-up the editor runs over the start-up view, which has loaded
    // its screens' pictures.
    CEditPersonDlg& Open(size_t first, BOOL startup = FALSE)
    {
        if (startup)
            LoadStartupScreenPictures();
        // emplace destroys an editor that is still open before it builds the new one, so a
        // reference from an earlier Open is dead afterwards.
        dlg.emplace(&copies[first], &list, startup);
        dlg->m_pDoc = &m_doc;
        // An ASSERT can't be used here, as it returns without a value and this function must
        // return a reference.
        EXPECT_TRUE(dlg->CreateDefault());
        return *dlg;
    }
    // SendMessage returns after the dialog has handled the command, including a call of the
    // scripted pad, so the result can be checked on the next line. The dialog must be open.
    void Press(int id) { ::SendMessage(dlg->m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0); }
    bool RestoreEnabled() { return dlg->IsControlEnabled(CEditBaseDlg::kRestoreId) != FALSE; }

    // A deque doesn't move its elements when it grows at the end, so the pointers held by the list
    // and the editor stay valid.
    std::deque<CPersonData> copies;
    CGameDataList list;
    // Declared last and so destroyed first, before the list and the copies it refers to.
    std::optional<CEditPersonDlg> dlg;
};

// With six persons the list is shorter than the rows the height allows, so the list's length sets
// the count and there is nothing to scroll.
TEST_F(EditPersonTest, FewerPersonsThanRowsMakeOnlyTheirRowsAndHideTheScrollBar)
{
    CEditPersonDlg& editor = Open(2);
    EXPECT_EQ(editor.GetNameRowCount(), 6);
    // Name rows have consecutive ids from kFirstName, so the sixth row is kFirstName + 5 and this
    // id would be a seventh.
    EXPECT_FALSE(editor.ControlExists(CEditBaseDlg::kFirstName + 6));
    EXPECT_FALSE(editor.IsControlShown(CEditBaseDlg::kScrollBarId));
    EXPECT_EQ(editor.GetEditedPerson(), &copies[2]);
    EXPECT_FALSE(RestoreEnabled()) << "取消 starts disabled";
}

TEST_F(EditPersonTest, AnEmptyListShowsNothingAndEditsNothing)
{
    // A list of its own is used, because the fixture's list already holds six persons.
    CGameDataList empty;
    CEditPersonDlg editor(nullptr, &empty, FALSE);
    editor.m_pDoc = &m_doc;
    ASSERT_TRUE(editor.CreateDefault());
    EXPECT_EQ(editor.GetNameRowCount(), 0);
    EXPECT_EQ(editor.GetEditedPerson(), nullptr);
    // An answer is left waiting so that a pad opened by mistake would go through with OK. The
    // empty request list then shows that neither command reached the pad.
    g_answers = {50};
    ::SendMessage(editor.m_hWnd, WM_COMMAND, CEditPersonDlg::kFirstAbility, 0);
    ::SendMessage(editor.m_hWnd, WM_COMMAND, CEditBaseDlg::kRestoreId, 0);
    EXPECT_TRUE(g_requests.empty());
}

// The line is first filled from the enabled 關閉. Without that step an empty text would prove
// nothing, since the line might have been empty from the start.
TEST_F(EditPersonTest, HoveringADisabledButtonClearsTheLine)
{
    CEditPersonDlg& editor = Open(0);
    editor.ShowHoverHelp(CEditBaseDlg::kCloseId);
    EXPECT_FALSE(editor.GetExplanationText().IsEmpty());
    // 取消 is disabled here because the copy has not been changed since the editor opened.
    editor.ShowHoverHelp(CEditBaseDlg::kRestoreId);
    EXPECT_TRUE(editor.GetExplanationText().IsEmpty());
}

// Captions 0 and 1 are the two headings, so the name of group g is caption 2 + g and the nine
// groups end at caption 10.
TEST_F(EditPersonTest, TheTacticGroupsAreNamedBesideTheirProficiencies)
{
    CEditPersonDlg& editor = Open(0);
    // The personality line's and the groups' column's captions come first.
    ASSERT_EQ(editor.GetCaptionCount(), 2 + 9);
    EXPECT_EQ(std::string(editor.GetCaptionText(0)), "性格");
    EXPECT_EQ(std::string(editor.GetCaptionText(1)), "兵法");
    for (int g = 0; g < 9; ++g)
        EXPECT_EQ(std::string(editor.GetCaptionText(2 + g)), std::string(GetTroopKindName(g))) << g;
}

// The start-up position is one pixel right of the in-game one and 21 above it. The face and the
// chart's centre, checked in the tests below, shift by the same amount.
TEST_F(EditPersonTest, TheAbilitiesChartStandsInThePlaceOfItsLayout)
{
    const struct {
        BOOL startup;
        POINT at;
    } cases[] = {{FALSE, {259, 178}}, {TRUE, {260, 157}}};
    for (const auto& c : cases) {
        CEditPersonDlg& editor = Open(0, c.startup);
        const CVisualObject* chart = editor.GetRadarChartObject();
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->m_x, c.at.x) << c.startup;
        EXPECT_EQ(chart->m_y, c.at.y) << c.startup;
        // The editor is closed before the next Open, which would otherwise load the start-up
        // pictures while the in-game editor is still on the screen.
        dlg.reset();
    }
}

TEST_F(EditPersonTest, TheInGameFrameCoversTheDialogAndTheStartUpLayoutShowsItsBackground)
{
    CEditPersonDlg& inGame = Open(0);
    EXPECT_EQ(inGame.GetFramePicture().GetWidth(), 1024);
    EXPECT_EQ(inGame.GetFramePicture().GetHeight(), 768);
    // After this the reference inGame is dead, which is why the start-up editor gets a name of its
    // own.
    dlg.reset();
    CEditPersonDlg& startup = Open(0, TRUE);
    EXPECT_EQ(startup.GetFramePicture().m_pictureId, 1368u);
}

TEST_F(EditPersonTest, TheFrameButtonsStandInsideTheFrameAndClearOfTheExplanationLine)
{
    // In game they follow the frame's corners, also on a shorter dialog.
    const RECT rects[] = {{0, 0, 1024, 768}, {0, 0, 1024, 596}};
    // The base dialog is built directly, since its constructor takes a rectangle and so allows the
    // shorter height of 596.
    for (const RECT& rect : rects) {
        CEditBaseDlg editor(0, rect, &list, &copies[0], 0, 3, FALSE);
        editor.m_pDoc = &m_doc;
        ASSERT_TRUE(editor.CreateDefault());
        const CSprite& frame = editor.GetFramePicture();
        const CVisualObject* close = editor.GetControlObject(CEditBaseDlg::kCloseId);
        const CVisualObject* restore = editor.GetControlObject(CEditBaseDlg::kRestoreId);
        const CVisualObject* cross = editor.GetControlObject(CEditBaseDlg::kCloseBoxId);
        const CVisualObject* help = editor.GetControlObject(CEditBaseDlg::kHelpId);
        ASSERT_TRUE(close && restore && cross && help);
        // RECT fields are LONG, and std::min needs both arguments to have one type, so the bottom
        // is turned into an int.
        const int bottom = static_cast<int>(rect.bottom);
        // 120 by 48 is taken as the size of 關閉, and 16 as the width of the frame's border that it
        // must not touch.
        EXPECT_LE(close->m_x + 120, frame.GetWidth() - 16) << bottom;
        // The lower limit is the nearer of the frame's border and 736. For a bottom of 768 that is
        // 736, as 752 would be too low; for 596 it is 580.
        EXPECT_LE(close->m_y + 48, std::min(bottom - 16, 736)) << bottom;
        // Together with the limit above, the button's lower edge must lie between 668 and 736 on
        // the full dialog, and between 496 and 580 on the short one. A position fixed for one
        // height would fail the other.
        EXPECT_GE(close->m_y + 48, bottom - 100) << "關閉 sits at the frame's foot";
        EXPECT_EQ(restore->m_y, close->m_y);
        // The right edge of 取消 may touch the left edge of 關閉 but not pass it.
        EXPECT_LE(restore->m_x + 120, close->m_x) << "取消 left of 關閉";
        EXPECT_GE(cross->m_y, 16);
        EXPECT_LE(cross->m_y, 40) << "× at the frame's top";
        EXPECT_LE(cross->m_x + 40, frame.GetWidth() - 16);
        EXPECT_LE(help->m_x + 40, cross->m_x) << "？ left of ×";
    }
    // The start-up layout has fixed positions, so exact coordinates are expected from here on
    // instead of ranges.
    CEditPersonDlg& startup = Open(0, TRUE);
    const CVisualObject* close = startup.GetControlObject(CEditBaseDlg::kCloseId);
    const CVisualObject* cross = startup.GetControlObject(CEditBaseDlg::kCloseBoxId);
    EXPECT_EQ(close->m_x, 856);
    EXPECT_EQ(close->m_y, 672);
    // With × at 968 and a width of 40, its right edge is 1008, inside the screen's 1024.
    EXPECT_LE(cross->m_x + 40, 1024);
    EXPECT_LE(cross->m_y + 40, 736) << "× lies on the screen, above the explanation line";
    // × and ？ where every start-up screen has them.
    const CVisualObject* help = startup.GetControlObject(CEditBaseDlg::kHelpId);
    EXPECT_EQ(cross->m_x, 968);
    EXPECT_EQ(cross->m_y, 8);
    EXPECT_EQ(help->m_x, 920);
    EXPECT_EQ(help->m_y, 8);
    const struct {
        int id;
        PictureId picture;
    } plates[] = {{CEditBaseDlg::kCloseId, editlayout::kStartupClosePicture},
        {CEditBaseDlg::kRestoreId, editlayout::kStartupRestorePicture}};
    // Both plates must have the picture of their own id but share one width.
    for (const auto& p : plates) {
        const CDIB* plate = startup.GetControlPicture(p.id);
        EXPECT_EQ(plate->m_pictureId, p.picture) << p.id;
        EXPECT_EQ(plate->GetWidth(), editlayout::kStartupButtonSize.cx) << p.id;
    }
}

// One label stands for each look, some of them far into their group, such as the ninth proficiency
// and the thirty-first tactic, so that a look given just to a group's first label would be
// noticed.
TEST_F(EditPersonTest, EachLabelTakesTheOwnPlateAndColoursOfItsLookInBothLayouts)
{
    const struct {
        int id;
        int look;
    } cases[] = {{CEditPersonDlg::kFirstAbility, editlayout::kLookAbility},
        {CEditPersonDlg::kFirstValue, editlayout::kLookValue},
        {CEditPersonDlg::kFirstProficiency + 8, editlayout::kLookProficiency},
        {CEditPersonDlg::kFirstPersonality, editlayout::kLookPersonality},
        {CEditPersonDlg::kFirstMastery, editlayout::kLookMastery},
        {CEditPersonDlg::kFirstTactic + 30, editlayout::kLookTactic}};
    for (BOOL startup : {FALSE, TRUE}) {
        CEditPersonDlg& editor = Open(0, startup);
        for (const auto& c : cases) {
            EXPECT_EQ(editor.GetLabelLook(c.id), c.look) << c.id;
            auto* button = DynamicDowncast<CVornTextPartsBtn>(editor.GetControlPicture(c.id));
            // The cast gives null for a button of another class, and the test must stop here
            // before the parts are read.
            ASSERT_NE(button, nullptr) << c.id;
            const editlayout::LabelLook& look = editlayout::kLabelLooks[c.look];
            // The two layouts keep their plates in different parts. The start-up label is checked
            // by its middle part 1 and a fixed width, the in-game one by its end parts 0 and 2,
            // whose picture numbers lie two apart.
            if (startup) {
                EXPECT_EQ(button->m_parts[1], look.startup) << c.id;
                EXPECT_EQ(button->GetWidth(), editlayout::kStartupLabelWidth) << c.id;
            } else {
                EXPECT_EQ(button->m_parts[0], look.inGame) << c.id;
                EXPECT_EQ(button->m_parts[2], look.inGame + 2) << c.id;
            }
            // Index 0 is the label in its normal state, with colours from its look; the disabled
            // state uses one colour shared by these looks.
            EXPECT_EQ(button->m_textColours[0], look.colour) << c.id;
            EXPECT_EQ(button->m_outlineColours[0], look.outline) << c.id;
            EXPECT_EQ(button->m_textColours[CVornTextBtn::kFlagDisabled], editlayout::kLabelDisabledColour) << c.id;
        }
        dlg.reset();
    }
}

TEST_F(EditPersonTest, TheNamePlateShowsTheFullNameWithTheCourtesyNameInBothLayouts)
{
    // The size of the deque stands for "not found", as no valid index can equal it.
    size_t with = copies.size(), without = copies.size();
    // Each hit overwrites the one before, so both variables end on the last person of their kind.
    for (size_t i = 0; i < copies.size(); ++i)
        (copies[i].HasCourtesyName() ? with : without) = i;
    // A person with a courtesy name is required for this test. One without is optional, and its
    // part below is skipped if there is none.
    ASSERT_LT(with, copies.size());
    for (BOOL startup : {FALSE, TRUE}) {
        CEditPersonDlg& editor = Open(with, startup);
        const CPersonData& p = copies[with];
        const std::string name = std::string(p.GetFamilyName()) + std::string(p.GetGivenName());
        const std::string full = name + "〈" + std::string(p.GetCourtesyName()) + "〉";
        EXPECT_EQ(std::string(editor.GetNamePlateText()), full);
        // The name plate has the full text in both layouts, but the header leaves out the courtesy
        // name at start-up.
        EXPECT_EQ(std::string(editor.GetHeaderText(0)), startup ? name : full);
        EXPECT_NE(DynamicDowncast<CVornPartsPlateText>(editor.GetControlPicture(CEditPersonDlg::kNamePlate)), nullptr);
        if (without < copies.size()) {
            // The same open editor moves to a person without a courtesy name, so brackets left
            // over from the previous person would show up here.
            editor.ShowPosition(static_cast<int>(without));
            EXPECT_EQ(std::string(editor.GetNamePlateText()),
                std::string(copies[without].GetFamilyName()) + std::string(copies[without].GetGivenName()));
        }
        dlg.reset();
    }
}

TEST_F(EditPersonTest, TheDecorationsFrameTheFaceAndBackTheChart)
{
    // These tables are indexed by the layout flag: FALSE is 0 for in game, TRUE is 1 for start-up.
    const POINT faceAt[2] = {{107, 159}, {108, 138}};
    const POINT chartCentre[2] = {{275, 206}, {276, 185}};
    for (BOOL startup : {FALSE, TRUE}) {
        CEditPersonDlg& editor = Open(0, startup);
        const CVisualObject* backdrop = editor.GetDecoration(0);
        const CVisualObject* frame = editor.GetDecoration(1);
        ASSERT_TRUE(backdrop && frame) << startup;
        const POINT centre = chartCentre[startup];
        // The centre is the left edge plus half the width, and two pixels of difference are
        // allowed for odd sizes and rounding.
        EXPECT_LE(std::abs(backdrop->m_x + backdrop->GetSprite()->GetWidth() / 2 - centre.x), 2);
        EXPECT_LE(std::abs(backdrop->m_y + backdrop->GetSprite()->GetHeight() / 2 - centre.y), 2);
        // A lower z is drawn further back, so the backdrop can't cover the chart.
        EXPECT_LT(backdrop->m_z, editor.GetRadarChartObject()->m_z) << "behind the chart";
        const POINT face = faceAt[startup];
        // Strict comparisons on the four sides make the frame stick out by at least one pixel
        // everywhere, so a frame of exactly the face's size would fail.
        EXPECT_LT(frame->m_x, face.x);
        EXPECT_LT(frame->m_y, face.y);
        EXPECT_GT(frame->m_x + frame->GetSprite()->GetWidth(), face.x + editlayout::kPersonFaceSize.cx)
            << "around the face";
        EXPECT_GT(frame->m_y + frame->GetSprite()->GetHeight(), face.y + editlayout::kPersonFaceSize.cy)
            << "around the face";
        dlg.reset();
    }
}

TEST_F(EditPersonTest, TheLargeFaceIsCutAroundItsFacePointAndStandsClearOfTheChartAndItsNames)
{
    const int faceNumber = copies[0].GetFaceNumber();
    CDIB* whole = NewLargeFaceDrawable(faceNumber, 0);
    // The expected cut below is worked out for a large face of 240 by 240, so a person without one
    // would make the later numbers meaningless.
    ASSERT_TRUE(whole && whole->GetWidth() == 240 && whole->GetHeight() == 240) << "the person has a large face";
    // The drawable was made for this check alone and is released here; the editor makes its own
    // cut.
    CSprite::Release(whole);
    const POINT point = GetFacePoint(faceNumber);
    const POINT faceAt[2] = {{107, 159}, {108, 138}};
    for (BOOL startup : {FALSE, TRUE}) {
        CEditPersonDlg& editor = Open(0, startup);
        const CVisualObject* face = editor.GetFaceObject();
        ASSERT_TRUE(face && face->GetSprite()) << startup;
        const CDIB& cut = *face->GetSprite();
        EXPECT_EQ(face->m_x, faceAt[startup].x);
        EXPECT_EQ(face->m_y, faceAt[startup].y);
        EXPECT_EQ(cut.GetWidth(), 96) << startup;
        EXPECT_EQ(cut.GetHeight(), 120) << startup;
        // Centred in the 160 x 180 portrait box at the face point.
        EXPECT_EQ(cut.m_rcCell.left, point.x + 32) << startup;
        // The cut is smaller than the box, so it is inset by half the difference: (180 - 120) / 2
        // = 30 from the top and, for the line above, (160 - 96) / 2 = 32 from the left.
        EXPECT_EQ(cut.m_rcCell.top, point.y + 30) << startup;
        // In game the right edge is 107 + 96 = 203, and at start-up 108 + 96 = 204, while the
        // chart begins at 259 and 260.
        const LONG right = face->m_x + cut.GetWidth();
        EXPECT_LE(right, editor.GetRadarChartObject()->m_x) << "the face ends before the chart, " << startup;
        EXPECT_LE(right, editor.GetChartCaptionObject(1)->m_x) << "and before the name left of it, " << startup;
        dlg.reset();
    }
}

TEST_F(EditPersonTest, TheStartUpLayoutFramesItsPanelsKeepsValuesClearOfLabelsAndShowsNoLoyalty)
{
    CEditPersonDlg& editor = Open(0, TRUE);
    // The cast relies on the editor having been opened in the start-up layout, whose frame picture
    // is a CStartupDIB.
    const auto& background = static_cast<const CStartupDIB&>(editor.GetFramePicture());
    // A panel's picture has to fill its rectangle exactly, so width and height are compared with
    // the differences of the rectangle's edges.
    for (int i = 0; i < CStartupDIB::kPanelCount; ++i) {
        const RECT r = CStartupDIB::GetPanelRect(i);
        EXPECT_EQ(background.GetPanel(i).GetWidth(), r.right - r.left) << i;
        EXPECT_EQ(background.GetPanel(i).GetHeight(), r.bottom - r.top) << i;
    }
    EXPECT_FALSE(editor.IsControlShown(CEditPersonDlg::kLoyalty));
    // Row ids run on from kFirstAbility, so subtracting it turns a control's id into its row
    // number.
    const int loyaltyRow = CEditPersonDlg::kLoyalty - CEditPersonDlg::kFirstAbility;
    // A negative z marks an object as hidden. The value plate is a separate object from the label,
    // so hiding the label would not hide it.
    EXPECT_LT(editor.GetRowValueObject(loyaltyRow)->m_z, 0) << "the hidden row's value plate goes with it";
    // The hidden loyalty row is included, as its objects still exist and keep their positions.
    for (int row = 0; row < CEditPersonDlg::kRowCount; ++row) {
        const CVisualObject* label = editor.GetControlObject(CEditPersonDlg::kFirstAbility + row);
        const CVisualObject* value = editor.GetRowValueObject(row);
        ASSERT_TRUE(label && value) << row;
        EXPECT_GE(value->m_x, label->m_x + label->GetSprite()->GetWidth())
            << "the value clear of its label, row " << row;
    }
    EXPECT_EQ(std::string(editor.GetRowValueText(CEditPersonDlg::kLoyalty - CEditPersonDlg::kFirstAbility)), "");
}

TEST_F(EditPersonTest, ABaseAbilityOfZeroOpensAsOneInTheCopy)
{
    // The zero has to be in the copy before the editor opens, because it is the opening that
    // raises it to 1, the lowest value the pad accepts for an ability.
    copies[1].SetBaseAbility(kAbilityWar, 0);
    CEditPersonDlg& editor = Open(1);
    EXPECT_EQ(copies[1].GetBaseAbility(kAbilityWar), 1);
    // Values are padded on the left to three characters, so a 1 has two spaces before it.
    EXPECT_EQ(std::string(editor.GetRowValueText(1)), "  1");
}

TEST_F(EditPersonTest, LoyaltyOutsideTheRangeOpensThePadAt100AndAnUnchangedOkStoresNothing)
{
    copies[0].SetLoyalty(180);
    // This makes sure that the setter took 180 as it is. Had it cut the value to 100, the rest of
    // the test would pass without testing anything.
    ASSERT_EQ(copies[0].GetLoyalty(), 180);
    Open(0);
    // The answer equals the value the pad opens with, so the OK counts as no change and 180 stays,
    // although it is outside the pad's range of 0 to 100.
    g_answers = {100};
    Press(CEditPersonDlg::kLoyalty);
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].initial, 100);
    EXPECT_EQ(g_requests[0].minimum, 0);
    EXPECT_EQ(g_requests[0].maximum, 100);
    EXPECT_EQ(copies[0].GetLoyalty(), 180) << "nothing is written for an unchanged value";
}

// With no answers scripted the pad reports a cancel, but its request is still recorded and shows
// the range of 1 to 99.
TEST_F(EditPersonTest, APadClosedWithoutOkChangesNothing)
{
    Open(0);
    const int before = copies[0].GetBaseAbility(kAbilityLeadership);
    Press(CEditPersonDlg::kFirstAbility);
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].minimum, 1);
    EXPECT_EQ(g_requests[0].maximum, 99);
    EXPECT_EQ(copies[0].GetBaseAbility(kAbilityLeadership), before);
    EXPECT_FALSE(RestoreEnabled());
}

// 取消 depends on whether the person differs now, not on whether something was pressed: the second
// press brings the old value back and the button goes off again.
TEST_F(EditPersonTest, AMasteryToggledTwiceLeavesRestoreDisabled)
{
    Open(0);
    Press(CEditPersonDlg::kFirstMastery + 4);
    EXPECT_TRUE(RestoreEnabled());
    Press(CEditPersonDlg::kFirstMastery + 4);
    EXPECT_FALSE(RestoreEnabled());
}

TEST_F(EditPersonTest, PagingToAnotherPersonTellsThatPersonsOwnDifference)
{
    Open(0);
    Press(CEditPersonDlg::kFirstMastery + 4);
    ASSERT_TRUE(RestoreEnabled());
    // Pressing a name row moves the editor to that person. The change to the first person stays in
    // its copy, so coming back has to enable 取消 again.
    Press(CEditBaseDlg::kFirstName + 1);
    ASSERT_EQ(dlg->GetCurrentPosition(), 1);
    EXPECT_FALSE(RestoreEnabled()) << "the second person is unchanged";
    Press(CEditBaseDlg::kFirstName);
    EXPECT_TRUE(RestoreEnabled()) << "the first person is still changed";
}

TEST_F(EditPersonTest, RestorePutsTheLivePersonBack)
{
    Open(3);
    // The live person is found by the copy's own index, since the fourth copy is not the person
    // with index 3.
    CPersonData* live = GetPersonByIndex(copies[3].GetIndex());
    const int base = live->GetBaseAbility(kAbilityPolitics);
    // The new value must differ and stay within the pad's range: 60 becomes 61, but 99, the
    // highest, becomes 98.
    g_answers = {base == 99 ? 98 : base + 1};
    Press(CEditPersonDlg::kFirstAbility + kAbilityPolitics);
    EXPECT_NE(copies[3].GetBaseAbility(kAbilityPolitics), base);
    EXPECT_TRUE(RestoreEnabled());
    EXPECT_EQ(live->GetBaseAbility(kAbilityPolitics), base) << "the editor works on the copy";
    Press(CEditBaseDlg::kRestoreId);
    EXPECT_EQ(copies[3].GetBaseAbility(kAbilityPolitics), base);
    // The whole record is compared, not just the edited ability, so a restore that left another
    // field changed would fail.
    EXPECT_FALSE(copies[3].IsDifferentFrom(*live));
    EXPECT_FALSE(RestoreEnabled());
}

TEST_F(EditPersonTest, AtStartUpEditingBackToTheScenarioValuesClearsTheEditedFlag)
{
    // The snapshot is taken while the world still has its scenario values, before the editor
    // opens, so that later edits have something to be compared with.
    SnapshotPersons();
    const int index = copies[0].GetIndex();
    // Cleared by hand, so that a flag of 1 after the first press must come from the edit.
    SetPersonEditFlag(index, 0);
    Open(0, TRUE);
    const int base = copies[0].GetBaseAbility(kAbilityWar);
    // Two presses use two answers. A base of 70, for example, goes to 71, which sets the flag, and
    // then back to 70, which clears it.
    g_answers = {base == 99 ? 98 : base + 1, base};
    Press(CEditPersonDlg::kFirstAbility + kAbilityWar);
    EXPECT_EQ(GetPersonEditFlag(index), 1);
    EXPECT_EQ(g_requests.back().mode, 1) << "the pad opens in its start-up layout";
    Press(CEditPersonDlg::kFirstAbility + kAbilityWar);
    EXPECT_EQ(GetPersonEditFlag(index), 0);
}

// One ordinary facility is edited through a copy, with the live building kept for comparison, as
// with the persons above.
class EditBuildingTest : public ScriptedPadTest {
protected:
    void SetUp() override
    {
        ScriptedPadTest::SetUp();
        for (int i = 0; i < kBuildingCount && !live; ++i) {
            CBuildingData* b = GetBuildingByIndex(i);
            // Obstacles are passed over, because Open builds the editor with FALSE as its last
            // argument, and the explanation test below passes true there for obstacles.
            if (IsGameObjectValid(b) && !CChiikiEditBuildingDlg::IsObstacleType(b->GetFacilityType()))
                live = b;
        }
        // The pointer is used in the next step, so a world without such a building must stop here.
        ASSERT_NE(live, nullptr);
        copy.CopyFrom(*live);
        list.Add(&copy);
    }
    void TearDown() override
    {
        dlg.reset();
        ScriptedPadTest::TearDown();
    }
    CChiikiEditBuildingDlg& Open()
    {
        dlg.emplace(&copy, &list, FALSE);
        dlg->m_pDoc = &m_doc;
        EXPECT_TRUE(dlg->CreateDefault());
        return *dlg;
    }
    void Press(int id) { ::SendMessage(dlg->m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0); }

    CBuildingData* live = nullptr;
    CBuildingData copy;
    CGameDataList list;
    std::optional<CChiikiEditBuildingDlg> dlg;
};

TEST_F(EditBuildingTest, AGarrisonGivenTroopsGetsMorale70AndEmptiedAgainMorale0)
{
    // Troops and morale are both set to zero before the editor opens, so morale starts disabled
    // and a later 70 must come from the troops edit.
    copy.SetTroops(0, copy.GetMaxTroops());
    copy.GetGarrison().SetMorale(0);
    Open();
    EXPECT_FALSE(dlg->IsControlEnabled(CChiikiEditBuildingDlg::kMorale)) << "no morale to edit without troops";
    g_answers = {1000, 0};
    Press(CChiikiEditBuildingDlg::kTroops);
    EXPECT_EQ(copy.GetTroops(), 1000);
    EXPECT_EQ(copy.GetMorale(), 70);
    EXPECT_TRUE(dlg->IsControlEnabled(CChiikiEditBuildingDlg::kMorale));
    // The second answer is 0. Taking the last troops away has to clear the morale too, or an empty
    // garrison would keep a value that can't be edited.
    Press(CChiikiEditBuildingDlg::kTroops);
    EXPECT_EQ(copy.GetTroops(), 0);
    EXPECT_EQ(copy.GetMorale(), 0);
    EXPECT_EQ(g_requests[0].maximum, copy.GetMaxTroops());
}

TEST_F(EditBuildingTest, AFailedSnapshotStillLeavesTheLiveFacilityItsOwnValues)
{
    // The values are noted before the editor opens, because opening it is the step under test.
    const int durability = live->GetDurability(), troops = live->GetTroops(), morale = live->GetMorale();
    // The copy has to differ without falling to zero: 500 becomes 499, but 1 becomes 2. Any value
    // of the copy left behind in the live facility would then show.
    copy.SetDurability(durability > 1 ? durability - 1 : durability + 1);
    copy.SetTroops(troops + 500, copy.GetMaxTroops());
    Open(); // no main map view here: the snapshot fails
    EXPECT_EQ(live->GetDurability(), durability);
    EXPECT_EQ(live->GetTroops(), troops);
    EXPECT_EQ(live->GetMorale(), morale);
    EXPECT_TRUE(dlg->IsControlEnabled(CEditBaseDlg::kRestoreId));
    Press(CEditBaseDlg::kRestoreId);
    EXPECT_EQ(copy.GetDurability(), durability) << "取消 takes the live values";
    EXPECT_EQ(copy.GetTroops(), troops);
    // Once the copy has the live values again nothing differs, so 取消 goes off.
    EXPECT_FALSE(dlg->IsControlEnabled(CEditBaseDlg::kRestoreId));
}

// The roles are swapped compared with the person and building editors: here the live city itself
// is edited, and the copy is the backup that 取消 reads from.
class EditCityTest : public ScriptedPadTest {
protected:
    void SetUp() override
    {
        ScriptedPadTest::SetUp();
        // The city needs troops for the garrison tests and a commerce above 150, so that a cap 50
        // below it still lies above the pad's minimum of 100.
        for (int i = 0; i < kCityCount && !city; ++i)
            if (CCityData* c = GetCityByIndex(i); IsGameObjectValid(c) && c->GetTroops() > 0 && c->GetCommerce() > 150)
                city = c;
        ASSERT_NE(city, nullptr);
        // The backup is made before the editor exists, so it has the values from before any edit.
        backup.CopyFrom(*city);
        list.Add(city);
        backups.Add(&backup);
        dlg.emplace(city, &list, &backups);
        dlg->m_pDoc = &m_doc;
        ASSERT_TRUE(dlg->CreateDefault());
    }
    void TearDown() override
    {
        dlg.reset();
        ScriptedPadTest::TearDown();
    }
    void Press(int id) { ::SendMessage(dlg->m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0); }
    // The editor opened again on the first city, over the list as it is now.
    void Reopen()
    {
        dlg.reset();
        // The editor receives the same two lists again. Tests use this after changing the city or
        // the lists directly, since the editor opened in SetUp was built from the earlier state.
        dlg.emplace(city, &list, &backups);
        dlg->m_pDoc = &m_doc;
        ASSERT_TRUE(dlg->CreateDefault());
    }
    // A second city joins the list with its backup.
    void AddSecondCity()
    {
        // The search ends once the list has two cities, and the first city is left out so that it
        // isn't listed twice.
        for (int i = 0; i < kCityCount && list.GetCount() < 2; ++i)
            if (CCityData* c = GetCityByIndex(i); IsGameObjectValid(c) && c != city) {
                list.Add(c);
                secondBackup.CopyFrom(*c);
                // City and backup are added together, which keeps both lists in the same order.
                backups.Add(&secondBackup);
            }
        ASSERT_EQ(list.GetCount(), 2);
    }

    CCityData* city = nullptr;
    CCityData backup;
    CCityData secondBackup;
    CGameDataList list;
    CGameDataList backups;
    std::optional<CEditCityDlg> dlg;
};

TEST_F(EditCityTest, ACommerceCapBelowTheCommerceLowersItToTheCap)
{
    // A commerce of 400 gives a cap of 350. The limit of 100 keeps the answer within the pad's
    // range.
    const int cap = std::max(100, city->GetCommerce() - 50);
    g_answers = {cap};
    Press(CEditCityDlg::kMaxCommerce);
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].minimum, 100);
    EXPECT_EQ(g_requests[0].maximum, 1000);
    EXPECT_EQ(city->GetCommerceCap(), cap);
    // Commerce must not exceed its cap, so lowering the cap pulls it down as well.
    EXPECT_EQ(city->GetCommerce(), cap);
    EXPECT_TRUE(dlg->IsControlEnabled(CEditBaseDlg::kRestoreId));
}

TEST_F(EditCityTest, EachPadPreviewsItsFieldsNameAndCurrentValue)
{
    const struct {
        int id;
        const char* name;
    } cases[] = {{CEditCityDlg::kPublicOrder, "民心"}, {CEditCityDlg::kCivilians, "非兵役人口"},
        {CEditCityDlg::kMorale, "士氣"}, {CEditCityDlg::kMaxDurability, "最大耐久"}};
    for (const auto& c : cases) {
        Press(c.id); // the pad is left without OK
        ASSERT_FALSE(g_requests.empty()) << c.name;
        // The copied label is compared, as the pointer in the request may no longer be valid once
        // the pad has returned.
        EXPECT_EQ(g_rowLabels.back(), c.name);
        EXPECT_EQ(g_requests.back().rowCurrent, g_requests.back().initial) << c.name;
    }
}

TEST_F(EditCityTest, TheTroopsTheCityAlreadyHasChangeNothingNotEvenMorale)
{
    // 33 is neither the 0 of an empty garrison nor the 70 a facility's new garrison gets, so a
    // morale that was set afresh would be noticed.
    city->GetGarrison().SetMorale(33);
    const int troops = city->GetTroops();
    g_answers = {troops};
    Press(CEditCityDlg::kTroops);
    EXPECT_EQ(city->GetTroops(), troops);
    EXPECT_EQ(city->GetMorale(), 33);
}

TEST_F(EditCityTest, RestoreCopiesTheValuesBackFromTheBackup)
{
    const int order = city->GetPopularSupport(), troops = city->GetTroops();
    // The first answer must differ from the present value: 80 becomes 79, and 0 becomes 1. The
    // second takes all troops away and the morale with them, so the restore has three values to
    // bring back.
    g_answers = {order == 0 ? 1 : order - 1, 0};
    Press(CEditCityDlg::kPublicOrder);
    Press(CEditCityDlg::kTroops);
    EXPECT_EQ(city->GetTroops(), 0);
    EXPECT_EQ(city->GetMorale(), 0);
    ASSERT_TRUE(dlg->IsControlEnabled(CEditBaseDlg::kRestoreId));
    Press(CEditBaseDlg::kRestoreId);
    EXPECT_EQ(city->GetPopularSupport(), order);
    EXPECT_EQ(city->GetTroops(), troops);
    EXPECT_EQ(city->GetMorale(), backup.GetMorale());
    EXPECT_FALSE(dlg->IsControlEnabled(CEditBaseDlg::kRestoreId));
}

// The special tactics work like radio buttons: pressing the one in force keeps it, and pressing
// another takes its place.
TEST_F(EditCityTest, TheCheckedSpecialTacticPressedAgainStaysSetAndAnotherReplacesIt)
{
    Press(CEditCityDlg::kFirstSpecial + 3); // 混亂, tactic 23
    EXPECT_TRUE(city->HasHeihou(23));
    EXPECT_TRUE(dlg->IsControlChecked(CEditCityDlg::kFirstSpecial + 3));
    Press(CEditCityDlg::kFirstSpecial + 3);
    EXPECT_TRUE(city->HasHeihou(23)) << "pressed again, the tactic stays";
    EXPECT_EQ(dlg->GetSpecialTactic(), 23);
    Press(CEditCityDlg::kFirstSpecial + 7); // 妖術, tactic 30
    EXPECT_FALSE(city->HasHeihou(23));
    EXPECT_TRUE(city->HasHeihou(30));
    EXPECT_FALSE(dlg->IsControlChecked(CEditCityDlg::kFirstSpecial + 3));
}

TEST_F(EditCityTest, TheRockAndPlatformTogglesExcludeEachOther)
{
    // A city of type 5 or 6 has one of the two through its type, so clearing the flags below would
    // not make it start with neither.
    if (city->GetFacilityType() == 5 || city->GetFacilityType() == 6)
        GTEST_SKIP() << "the city's type carries one of them";
    // Both are cleared first, so that the first press is sure to switch the rock on.
    city->SetHeihou(39, false);
    city->SetHeihou(40, false);
    Press(CEditCityDlg::kRockToggle);
    EXPECT_TRUE(city->HasHeihou(39));
    Press(CEditCityDlg::kPlatformToggle);
    EXPECT_FALSE(city->HasHeihou(39));
    EXPECT_TRUE(city->HasHeihou(40));
    // The platform is on at this point, so the press switches it off, and the rock it replaced
    // does not come back.
    Press(CEditCityDlg::kPlatformToggle);
    EXPECT_FALSE(city->HasHeihou(39) || city->HasHeihou(40)) << "pressed while on, both go";
}

TEST_F(EditCityTest, ACityShownWithBothRockAndPlatformShowsBothTogglesChecked)
{
    // Both are set on the record, past the toggles. The exclusion works when a toggle is pressed,
    // not when a city is shown, so the reopened editor has to show both.
    city->SetHeihou(39, true);
    city->SetHeihou(40, true);
    Reopen();
    EXPECT_TRUE(dlg->IsControlChecked(CEditCityDlg::kRockToggle));
    EXPECT_TRUE(dlg->IsControlChecked(CEditCityDlg::kPlatformToggle));
}

TEST_F(EditCityTest, ARockSetBeforePagingAwayStillEnablesRestoreOnReturn)
{
    if (city->GetFacilityType() == 5 || city->GetFacilityType() == 6)
        GTEST_SKIP() << "the city's type carries one of them";
    city->SetHeihou(39, false);
    city->SetHeihou(40, false);
    // The backup is taken again after the two flags were cleared. With the old one the city might
    // differ from it before the rock is even pressed.
    backup.CopyFrom(*city);
    // The second city must be in the list before the editor is reopened, or there would be no
    // second name row to page to.
    AddSecondCity();
    Reopen();
    Press(CEditCityDlg::kRockToggle);
    ASSERT_TRUE(dlg->IsControlEnabled(CEditBaseDlg::kRestoreId));
    Press(CEditBaseDlg::kFirstName + 1);
    Press(CEditBaseDlg::kFirstName);
    ASSERT_EQ(dlg->GetEditedCity(), city);
    // On return the state of 取消 is worked out again from city and backup, so the rock set earlier
    // must still count.
    EXPECT_TRUE(dlg->IsControlEnabled(CEditBaseDlg::kRestoreId)) << "the rock still differs from the backup";
    Press(CEditBaseDlg::kRestoreId);
    EXPECT_FALSE(city->HasHeihou(39));
    EXPECT_FALSE(dlg->IsControlEnabled(CEditBaseDlg::kRestoreId));
}

TEST_F(EditCityTest, ACityUnderConstructionHasNoRockInForceAndThePressSetsIt)
{
    city->SetHeihou(39, true);
    city->SetHeihou(40, false);
    // During construction the rock's flag has no effect, so the toggle shows off although the flag
    // was set. The press goes by what is shown and sets the rock instead of clearing it.
    city->SetUnderConstruction(true);
    Reopen();
    EXPECT_FALSE(dlg->IsControlChecked(CEditCityDlg::kRockToggle));
    Press(CEditCityDlg::kRockToggle);
    EXPECT_TRUE(city->HasHeihou(39)) << "pressed while off, the rock is set";
    EXPECT_TRUE(dlg->IsControlChecked(CEditCityDlg::kRockToggle));
}

TEST_F(EditCityTest, TheHeaderNamesTheCityWithItsSecondNameStateAndTraining)
{
    ASSERT_EQ(dlg->GetCaptionCount(), 2);
    EXPECT_EQ(std::string(dlg->GetCaptionText(0)), "兵法");
    EXPECT_EQ(std::string(dlg->GetCaptionText(1)), "特性");
    // Each header plate is paired with the parameter whose text it shows, and the expected text is
    // taken from the city, so the test holds for whichever city SetUp found.
    const struct {
        int plate;
        int param;
    } cases[] = {{1, 116}, {2, 4}, {3, 124}};
    EXPECT_EQ(std::string(dlg->GetTitleText()), "編輯都市");
    EXPECT_EQ(std::string(dlg->GetHeaderText(0)), std::string(city->GetName()));
    for (const auto& c : cases) {
        CString text;
        city->GetParamText(c.param, text);
        EXPECT_EQ(std::string(dlg->GetHeaderText(c.plate)), std::string(text)) << c.param;
    }
}

// The corps editor over the listed forces, with copies of every force of
// the world as the caller's backups.
class CorpsEditorTest : public ScriptedPadTest {
protected:
    void SetUp() override
    {
        ScriptedPadTest::SetUp();
        BackUpForces();
    }
    // The backups taken again from the world as it is now.
    void BackUpForces()
    {
        // The list is emptied before the copies it points to are destroyed.
        backups.RemoveAll();
        copies.clear();
        // Every force is copied in index order, not just the listed ones, because the editor also
        // changes the funds of a force's corps.
        for (int i = 0; i < kForceCount; ++i) {
            copies.emplace_back().CopyFrom(*GetForceByIndex(i));
            backups.Add(&copies.back());
        }
    }
    void TearDown() override
    {
        editor.reset();
        ScriptedPadTest::TearDown();
    }
    // Opens on the first of the forces.
    void Open(std::initializer_list<CForceData*> shown)
    {
        // Forces are added to those already listed, so a test should call this once. The first one
        // given is opened, so the braces must not be empty.
        for (CForceData* force : shown)
            forces.Add(force);
        editor.emplace(*shown.begin(), &forces, &backups);
        editor->m_pDoc = &m_doc;
        ASSERT_TRUE(editor->CreateDefault());
    }
    void Press(int id) { ::SendMessage(editor->m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0); }

    std::deque<CForceData> copies;
    CGameDataList backups;
    CGameDataList forces;
    std::optional<CEditCorpsDlg> editor;
};

TEST_F(CorpsEditorTest, TheCorpsEditorShowsTheForcesOwnNameAndValuesInItsHeaderAndDisplayOnlyRows)
{
    // An ASSERT inside Open leaves no more than Open itself. The wrapper ends the test as well,
    // which would otherwise go on with an editor that was not created.
    ASSERT_NO_FATAL_FAILURE(Open({GetForceByIndex(0), GetForceByIndex(1)}));
    // The position in this table is the row and the number is the parameter shown there, so row 3
    // shows parameter 72.
    const int params[8] = {6, 14, 12, 72, 10, 136, 15, 17};
    for (int shown : {0, 1}) {
        // Force 0 is shown on opening. For force 1 its name row is pressed, which also checks that
        // paging refreshes the rows and the header.
        if (shown == 1)
            Press(CEditBaseDlg::kFirstName + 1);
        CForceData* record = GetForceByIndex(shown);
        for (int row = 0; row < 8; ++row) {
            CString text;
            record->GetParamText(params[row], text);
            EXPECT_EQ(std::string(editor->GetInfoRowValueText(row)), std::string(text)) << shown << " " << params[row];
        }
        CString name, second;
        record->GetParamText(4, name);
        record->GetParamText(155, second);
        EXPECT_EQ(std::string(editor->GetHeaderText(0)), std::string(name)) << "the name parameter's text";
        EXPECT_EQ(std::string(editor->GetHeaderText(1)), std::string(second));
    }
}

TEST_F(CorpsEditorTest, AForceWithNineCorpsShowsTheFirstEightByTheKeyAndRestoresTheirFunds)
{
    CForceData* force = GetForceByIndex(0);
    // Seven more corps join force 0, which has itself and one corps already.
    for (int i = 39; i < 46; ++i)
        GetForceByIndex(i)->SetMainForce(force);
    // The sort function takes the forces to search as a vector, so the world's forces are gathered
    // after the seven have joined.
    std::vector<CForceData*> world;
    for (int i = 0; i < kForceCount; ++i)
        world.push_back(GetForceByIndex(i));
    const std::vector<CForceData*> sorted = CEditCorpsDlg::SortedCorpsOf(*force, world);
    ASSERT_EQ(sorted.size(), 9u);
    // The keys fall from one corps to the next, and equal keys are allowed.
    for (size_t k = 1; k < sorted.size(); ++k)
        EXPECT_GE(CEditCorpsDlg::CorpsSortKey(*sorted[k - 1]), CEditCorpsDlg::CorpsSortKey(*sorted[k]));
    // The fixture's backups date from before the corps joined, so they are taken again; otherwise
    // they would have the old main forces.
    BackUpForces();
    ASSERT_NO_FATAL_FAILURE(Open({force}));
    // The slots follow the sorted order, and the ninth corps has no slot.
    for (int j = 0; j < CEditCorpsDlg::kSlots; ++j)
        EXPECT_EQ(editor->GetCorps(j), sorted[static_cast<size_t>(j)]) << j;
    // Slot 2 belongs to a corps, not to the listed force's own record in forces, so the restore
    // has to find the backup of that corps.
    const int funds = sorted[2]->GetFunds();
    g_answers = {funds + 100};
    Press(CEditCorpsDlg::kFirstFunds + 2);
    EXPECT_EQ(sorted[2]->GetFunds(), funds + 100);
    EXPECT_TRUE(editor->IsControlEnabled(CEditBaseDlg::kRestoreId));
    Press(CEditBaseDlg::kRestoreId);
    EXPECT_EQ(sorted[2]->GetFunds(), funds);
    EXPECT_FALSE(editor->IsControlEnabled(CEditBaseDlg::kRestoreId));
}

TEST_F(CorpsEditorTest, EachCorpsSlotIsNamedByItsLeaderAndAnEmptySlotShowsNoName)
{
    ASSERT_NO_FATAL_FAILURE(Open({GetForceByIndex(0)})); // itself and one corps
    ASSERT_NE(editor->GetCorps(1), nullptr);
    // The empty slot is checked before the names, so that the loop below is known to meet both a
    // filled slot and an empty one.
    ASSERT_EQ(editor->GetCorps(2), nullptr);
    EXPECT_FALSE(editor->GetCorpsNameText(0).IsEmpty()) << "the force itself, led by its ruler";
    for (int j = 0; j < CEditCorpsDlg::kSlots; ++j) {
        const CForceData* corps = editor->GetCorps(j);
        const std::string name = corps ? std::string(corps->GetLeaderName()) : std::string();
        EXPECT_EQ(std::string(editor->GetCorpsNameText(j)), name) << j;
    }
}

} // namespace

namespace {

TEST_F(EditPersonTest, ThePersonEditorInBothLayoutsMatchesItsStoredPictures)
{
    for (BOOL startup : {FALSE, TRUE}) {
        CEditPersonDlg& editor = Open(0, startup);
        // The editor is drawn alone on a cleared back buffer, so nothing left from the previous
        // layout can get into the compared frame.
        DrawAlone(editor);
        EXPECT_TRUE(ImageDiff().FrameMatches(m_backend, startup ? "edit_person_startup" : "edit_person"));
        dlg.reset();
    }
}

TEST_F(EditCityTest, TheCityEditorMatchesItsStoredPicture)
{
    // The editor is the one opened in SetUp on the first suitable city, with no edits made, so the
    // picture shows the city's loaded values.
    DrawAlone(*dlg);
    EXPECT_TRUE(ImageDiff().FrameMatches(m_backend, "edit_city"));
}

} // namespace

namespace {

// Asks every explanation the editor can show for its controls first..last,
// 關閉 and 取消 (the explanation the current state of 取消 gives).
void AskEveryExplanation(CEditBaseDlg& editor, int first, int last)
{
    // A help id of -1 means that the control has no explanation. The texts are thrown away, as the
    // asking alone lets a missing one be noted.
    for (int id = first; id <= last; ++id)
        if (const int help = editor.GetControlHelpId(id); help != -1)
            GetMessageText(static_cast<DWORD>(help));
    for (int id : {CEditBaseDlg::kCloseId, CEditBaseDlg::kRestoreId})
        if (const int help = editor.GetControlHelpId(id); help != -1)
            GetMessageText(static_cast<DWORD>(help));
}

TEST_F(ScriptedPadTest, EveryExplanationTheEditorsShowHasAText)
{
    // This must exist before the first text is asked for, as it collects the messages without a
    // text until they are read at the end of the test.
    CMissingMessages missing;
    std::deque<CPersonData> persons;
    CGameDataList personList;
    for (int i = 0; i < kPersonCount && persons.size() < 3; ++i)
        if (CPersonData* live = GetPersonByIndex(i); IsGameObjectValid(live)) {
            persons.emplace_back().Assign(*live);
            personList.Add(&persons.back());
        }
    for (BOOL startup : {FALSE, TRUE}) {
        CEditPersonDlg editor(&persons[0], &personList, startup);
        editor.m_pDoc = &m_doc;
        ASSERT_TRUE(editor.CreateDefault());
        AskEveryExplanation(editor, CEditPersonDlg::kFirstAbility, CEditPersonDlg::kFirstTactic + 30);
        ::SendMessage(editor.m_hWnd, WM_COMMAND, CEditPersonDlg::kFirstMastery, 0); // 取消 enabled
        // The range from 0 to -1 is empty, so just 關閉 and 取消 are asked again, now with the
        // explanation 取消 gives while it is enabled.
        AskEveryExplanation(editor, 0, -1);
    }
    CGameDataList cities, backups, facilities, obstacles, forces;
    std::deque<CCityData> cityCopies;
    for (int i = 0; i < kCityCount && cities.GetCount() < 2; ++i)
        if (CCityData* city = GetCityByIndex(i); IsGameObjectValid(city)) {
            // The city editor works on live cities with copies as backups, so both lists are
            // filled here in the same order.
            cities.Add(city);
            cityCopies.emplace_back().CopyFrom(*city);
            backups.Add(&cityCopies.back());
        }
    std::deque<CBuildingData> buildingCopies;
    for (int i = 0; i < kBuildingCount; ++i)
        if (CBuildingData* b = GetBuildingByIndex(i); IsGameObjectValid(b)) {
            // Facilities and obstacles go into separate lists, because the building editor is
            // opened for one kind at a time.
            const bool obstacle = CChiikiEditBuildingDlg::IsObstacleType(b->GetFacilityType());
            buildingCopies.emplace_back().CopyFrom(*b);
            (obstacle ? obstacles : facilities).Add(&buildingCopies.back());
        }
    std::deque<CForceData> forceCopies;
    CGameDataList forceBackups;
    for (int i = 0; i < kForceCount; ++i) {
        forceCopies.emplace_back().CopyFrom(*GetForceByIndex(i));
        forceBackups.Add(&forceCopies.back());
    }
    forces.Add(GetForceByIndex(0));
    {
        CEditCityDlg editor(cities.GetHead(), &cities, &backups);
        editor.m_pDoc = &m_doc;
        ASSERT_TRUE(editor.CreateDefault());
        AskEveryExplanation(editor, 1000, 1020);
    }
    // The same editor is opened once for each kind, with its last argument true for the obstacle
    // list. An empty list is skipped, since it has no head to open on.
    for (CGameDataList* list : {&facilities, &obstacles})
        if (list->GetCount() > 0) {
            CChiikiEditBuildingDlg editor(list->GetHead(), list, list == &obstacles);
            editor.m_pDoc = &m_doc;
            ASSERT_TRUE(editor.CreateDefault());
            AskEveryExplanation(editor, 1000, 1002);
        }
    {
        CEditCorpsDlg editor(forces.GetHead(), &forces, &forceBackups);
        editor.m_pDoc = &m_doc;
        ASSERT_TRUE(editor.CreateDefault());
        AskEveryExplanation(editor, 1000, 1015);
    }
    // Each missing text is reported as a failure of its own and the loop goes on, so one run names
    // them all.
    for (const CMissingMessages::Entry& m : missing.Messages())
        ADD_FAILURE() << "no text for message " << m.number << " of " << m.bank;
}

} // namespace
