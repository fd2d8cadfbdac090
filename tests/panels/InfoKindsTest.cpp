// The corps, item and unit information panels over the full-size world:
// their own values, the unit's formation board and members, and the rules
// and explanations of their related-list buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/info/CorpsInfoDlg.h"
#include "panels/info/ItemInfoDlg.h"
#include "panels/info/UnitInfoDlg.h"
#include "tests/panels/DemoScreenFixture.h"
#include "ui/message/MissingMessages.h"
#include "world/lists/PersonList.h"
#include "world/records/EnumTexts.h"
#include "world/lists/UnitList.h"
#include "world/records/ByteCursor.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"

namespace {

// Opens panels without a modal loop and drives them by messages. Tests that change a unit's square
// put the old one back at the end.
class InfoKindsTest : public DemoScreenFixture {
protected:
    static void Command(CInfoDlg& panel, int id) { ::SendMessage(panel.m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0); }
    // Returns a copy, so a value read before a press can be compared with one read after it.
    static std::string Value(CInfoDlg& panel, int slot) { return std::string(panel.GetValueText(slot)->GetShownText()); }
    // Works for each panel class. A failed assertion here returns from Open alone; the calling
    // test runs on.
    template <class Panel> void Open(Panel& panel)
    {
        panel.m_pDoc = &m_doc;
        ASSERT_TRUE(panel.CreateDefault());
    }
    // A square of its own with the terrain (10 water, 0 plain).
    static void MakeSquare(CSquareData& square, BYTE terrain)
    {
        // The terrain is the byte at index 9; the remaining bytes are the same for each square
        // made here. The test that depends on water and land checks IsWater on the result before
        // using it.
        const BYTE form[CSquareData::kFormSize] = {0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1, terrain, 0, 0, 0, 0};
        ByteCursor cursor(form, sizeof form);
        square.LoadFromScenario(&cursor, 0);
    }
};

TEST_F(InfoKindsTest, TheCorpsPanelShowsItsCommanderAndEnablesItsButtonsByItsCitiesAndFieldUnits)
{
    CGameDataList corps;
    // The corps are the forces from index kMainForces on, so list entry 0 is force kMainForces and
    // entry 1 the one after it.
    for (int i = fullworld::kMainForces; i < kForceCount; ++i)
        corps.Add(GetForceByIndex(i));
    auto* first = DowncastGameObject<CForceData>(corps.GetHead());
    CCorpsInfoDlg panel(first, &corps);
    Open(panel);
    EXPECT_EQ(panel.GetCard().GetGameObject(), first->GetLeader());
    CUnitList units;
    first->GetCorpsUnits(units);
    // The comparison with FALSE turns the BOOL into a bool, so that it can be compared with the
    // rule on the right.
    EXPECT_EQ(panel.IsControlEnabled(CCorpsInfoDlg::kCitiesButton) != FALSE, first->GetParam(140) > 0);
    // Having units is not enough: the button counts those on a field order.
    EXPECT_EQ(panel.IsControlEnabled(CCorpsInfoDlg::kUnitsButton) != FALSE, CInfoDlg::CountFieldOrderUnits(units) > 0);
    CString text;
    first->GetParamText(160, text);
    EXPECT_EQ(Value(panel, 9), std::string(text));
    Command(panel, CInfoDlg::kFirstEntry + 1);
    // The card acts as a button too. Pressed after paging to entry 1, it must report its own id as
    // the closing button and the second corps, not the one the panel was opened with, as the last
    // record.
    Command(panel, CCorpsInfoDlg::kCommanderCard);
    EXPECT_EQ(panel.GetClosingButton(), CCorpsInfoDlg::kCommanderCard);
    EXPECT_EQ(panel.GetLastRecord(), GetForceByIndex(fullworld::kMainForces + 1));
}

TEST_F(InfoKindsTest, TheItemPanelShowsTheImprovedAbilityWithItsBonusAndTheGrantedTacticsBadge)
{
    CGameDataList items;
    for (int i = 0; i < 2; ++i) {
        GetItemByIndex(i)->SetState(CItemData::kStateAtPlace);
        items.Add(GetItemByIndex(i));
    }
    auto* first = DowncastGameObject<CItemData>(items.GetHead());
    auto* second = DowncastGameObject<CItemData>(items.GetTail());
    // Kind 1 with bonus 5 must read as the name of ability 1 followed by "+5". The second item has
    // kind 0 and no tactic (-1), so paging to it has to clear both the class text and the badge.
    first->SetItemKind(1); // improves war
    first->SetBonus(5);
    first->SetGrantedHeihouIndex(23);
    second->SetItemKind(0); // improves nothing
    second->SetGrantedHeihouIndex(-1);
    CItemInfoDlg panel(first, &items);
    Open(panel);
    EXPECT_EQ(Value(panel, CItemInfoDlg::kClassSlot), std::string(GetAbilityName(1)) + "+5");
    EXPECT_EQ(panel.GetBadge().GetTactic(), 23);
    EXPECT_FALSE(panel.GetBadge().IsHidden());
    EXPECT_EQ(std::string(panel.GetDescriptionText()), std::string(first->GetDescriptionText()));
    Command(panel, CInfoDlg::kFirstEntry + 1);
    EXPECT_EQ(Value(panel, CItemInfoDlg::kClassSlot), "") << "an item of no class shows nothing there";
    EXPECT_TRUE(panel.GetBadge().IsHidden()) << "no tactic, no badge";
    // Pressing a list entry changes the record but does not count as closing the panel.
    EXPECT_EQ(panel.GetClosingButton(), -1);
}

TEST_F(InfoKindsTest, AUnitWithoutAFormationShowsBoard24OnWaterAnd12OnLandWithTheMemberCellsOfRecord27)
{
    CGameDataList units;
    units.Add(GetUnitByIndex(0));
    units.Add(GetUnitByIndex(1));
    auto* unit = GetUnitByIndex(0);
    ASSERT_TRUE(IsGameObjectValid(unit));
    CSquareData water, land;
    MakeSquare(water, 10);
    MakeSquare(land, 0);
    ASSERT_TRUE(water.IsWater());
    ASSERT_FALSE(land.IsWater());
    // Kept because the unit belongs to the world while the two squares are locals of this test.
    CSquareData* kept = unit->GetSquare();
    unit->SetOrderCode(0, FALSE);
    // With order code 0 and index -1 the unit has no formation in effect, which the assertion
    // below makes sure of; otherwise the panel would show that formation's board.
    unit->SetFormationIndex(-1);
    ASSERT_LT(unit->GetEffectiveFormationIndex(), 0);
    const CJinkeiData* record = GetJinkeiByIndex(CUnitInfoDlg::kBoardMembersRecord);
    ASSERT_NE(record, nullptr);

    for (const bool onWater : {true, false}) {
        // The square is set before the panel is made, so each round opens a new panel on the
        // terrain under test.
        unit->SetSquare(onWater ? &water : &land);
        CUnitInfoDlg panel(unit, &units);
        Open(panel);
        // Terrain alone picks the board here: 24 on water, 12 on land. Each cell then has the
        // board's plain grid picture, with no cell marked as a member's.
        EXPECT_EQ(panel.GetBoardFormation(), onWater ? 24 : 12);
        for (int cell = 0; cell < CUnitInfoDlg::kCells; ++cell)
            EXPECT_EQ(panel.GetCellPicture(cell), CUnitInfoDlg::GridPictureOf(onWater ? 24 : 12)) << cell;
        // The member cells come from the same record on both boards, so they do not depend on the
        // terrain.
        for (int slot = 0; slot < CUnitInfoDlg::kMarkers; ++slot)
            EXPECT_EQ(panel.GetMemberCell(slot), record->GetMemberPosition(slot)) << slot;
    }
    // Put back before water and land go out of scope, or the unit would keep a pointer to a dead
    // local.
    unit->SetSquare(kept);
}

TEST_F(InfoKindsTest, AFormationMarksItsMemberCellsAndTheMembersStandOnTheirPlaces)
{
    CGameDataList units;
    auto* unit = GetUnitByIndex(0);
    units.Add(unit);
    unit->SetOrderCode(0, FALSE);
    unit->SetFormationIndex(0);
    const CJinkeiData* formation = GetJinkeiByIndex(0);
    ASSERT_GE(unit->GetMemberCount(), 1);
    auto* leader = DowncastGameObject<CPersonData>(unit->GetMemberList().GetHead());
    // Takes the leader's place away, so that his marker has to fall back to the middle cell.
    leader->SetFormationPosition(CPersonData::kNoFormationPosition);
    CUnitInfoDlg panel(unit, &units);
    Open(panel);
    const PictureId grid = CUnitInfoDlg::GridPictureOf(0);
    for (int cell = 0; cell < CUnitInfoDlg::kCells; ++cell) {
        bool member = false;
        // A cell is a member's if one of the formation's slots names it. Those cells show the
        // picture after the plain one, grid + 1.
        for (int slot = 0; slot < CUnitInfoDlg::kMarkers; ++slot)
            member = member || formation->GetMemberPosition(slot) == cell;
        EXPECT_EQ(panel.GetCellPicture(cell), member ? grid + 1 : grid) << cell;
    }
    EXPECT_TRUE(panel.IsMarkerShown(0));
    // The middle is column 1, row 1 of the board: x = 149 + 144 = 293 and y = 121 + 88 = 209.
    EXPECT_EQ(panel.GetMarkerAt(0).x, 149 + 144) << "a leader without a place takes the middle";
    EXPECT_EQ(panel.GetMarkerAt(0).y, 121 + 88);
    EXPECT_EQ(panel.IsMarkerShown(unit->GetMemberCount()), unit->GetMemberCount() < CUnitInfoDlg::kMarkers ? false : true);
    CString troops;
    // Both numbers are padded to five places, so 800 of 5000 reads "  800/ 5000".
    troops.Format("%5d/%5d", unit->GetTroops(), unit->GetMaxTroops());
    EXPECT_EQ(Value(panel, 2), std::string(troops));
    EXPECT_FALSE(panel.GetNoteText().IsEmpty());
    Command(panel, CUnitInfoDlg::kPersonsButton);
    EXPECT_EQ(panel.GetClosingButton(), CUnitInfoDlg::kPersonsButton);
    EXPECT_EQ(panel.GetLastRecord(), unit);
}

TEST_F(InfoKindsTest, BothViewPlatesShowTheVisionPictureOfTheirRecordsDisplayKind)
{
    CGameDataList units;
    auto* unit = GetUnitByIndex(0);
    units.Add(unit);
    unit->SetOrderCode(0, FALSE);
    unit->SetFormationIndex(0);
    const CJinkeiData* land = unit->GetCombatFormation();
    const CJinkeiData* ship = unit->GetWaterFormationOrDefault();
    ASSERT_TRUE(IsGameObjectValid(land) && IsGameObjectValid(ship));
    CUnitInfoDlg panel(unit, &units);
    Open(panel);
    // The pictures follow each other from 968 by display kind, so kind 2 gives 970. Plate 0 takes
    // kind 0 of the land formation and plate 1 takes kind 1 of the water formation, so swapping
    // the formations or the argument would show.
    EXPECT_EQ(panel.GetViewPicture(0), static_cast<PictureId>(968 + land->GetDisplayKind(0)));
    EXPECT_EQ(panel.GetViewPicture(1), static_cast<PictureId>(968 + ship->GetDisplayKind(1)));
}

// Each member stands on a sortie board marker at his cell, the first as
// commander, and a member's marker carries his standing tactic.
TEST_F(InfoKindsTest, TheUnitPanelShowsItsMembersOnBoardMarkersWithTheirStandingTactics)
{
    CGameDataList units;
    auto* unit = GetUnitByIndex(0);
    units.Add(unit);
    CSquareData land;
    MakeSquare(land, 0);
    CSquareData* kept = unit->GetSquare();
    unit->SetSquare(&land);
    // With this order code and the land square the unit's own formation is the one in effect,
    // which the assertion on GetFormation confirms before the markers are compared with it.
    unit->SetOrderCode(38, FALSE);
    unit->SetFormationIndex(0);
    CJinkeiData* formation = GetJinkeiByIndex(0);
    ASSERT_EQ(unit->GetFormation(), formation);
    ASSERT_GE(unit->GetMemberCount(), 2);
    std::vector<CPersonData*> persons;
    // GetNext moves pos on, so the loop ends with the member list or after kMarkers members,
    // whichever comes first.
    for (auto pos = unit->GetMemberList().GetHeadPosition();
         pos && static_cast<int>(persons.size()) < CUnitInfoDlg::kMarkers;) {
        persons.push_back(DowncastGameObject<CPersonData>(unit->GetMemberList().GetNext(pos)));
        // The member has already been added, so his slot is size() - 1: the first gets slot 0, the
        // second slot 1.
        persons.back()->SetFormationPosition(formation->GetMemberPosition(static_cast<int>(persons.size()) - 1));
    }
    CHeihouData* tactic = nullptr;
    // Takes the first valid tactic that this formation allows. One that it does not allow could
    // not serve as the expected standing tactic of the second member.
    for (int t = 0; t < CPersonData::kTacticCount && !tactic; ++t)
        if (CHeihouData* each = GetHeihouByIndex(t); IsGameObjectValid(each) && each->CanUseInFormationData(formation))
            tactic = each;
    ASSERT_NE(tactic, nullptr);
    persons[1]->SetAssignedTacticIndex(tactic->GetIndex());
    ASSERT_LT(persons[1]->GetFormationRow(), 3);

    CUnitInfoDlg panel(unit, &units);
    Open(panel);
    for (int i = 0; i < CUnitInfoDlg::kMarkers; ++i) {
        const CShutsujinJinkeiKoma& marker = panel.GetMarker(i);
        // The markers are filled from the front: one for each member, and the rest stay hidden.
        ASSERT_EQ(panel.IsMarkerShown(i), i < static_cast<int>(persons.size())) << i;
        if (!panel.IsMarkerShown(i))
            continue;
        EXPECT_EQ(marker.GetOfficer(), persons[i]) << i;
        EXPECT_EQ(marker.IsCommander(), i == 0) << i;
        EXPECT_EQ(marker.GetFormation(), formation) << i;
        EXPECT_TRUE(marker.HasPicture()) << i;
        // Cells run row by row, three to a row. Cell 7 is column 7 % 3 = 1 and row 7 / 3 = 2, so
        // its marker stands at x = 149 + 144 = 293 and y = 121 + 176 = 297.
        const int cell = formation->GetMemberPosition(i);
        EXPECT_EQ(panel.GetMarkerAt(i).x, 149 + 144 * (cell % 3)) << i;
        EXPECT_EQ(panel.GetMarkerAt(i).y, 121 + 88 * (cell / 3)) << i;
    }
    EXPECT_EQ(panel.GetMarker(1).GetShownTactic(), tactic);
    // The picture is compared while the unit still stands on the land square, as the panel is
    // drawn from that unit.
    DrawAlone(panel);
    EXPECT_TRUE(ImageDiff().FrameMatches(m_backend, "info_unit_members"));
    unit->SetSquare(kept);
}

TEST_F(InfoKindsTest, ASentOutUnitShowsNoNoteAndAnUnnamedFormationShowsDashes)
{
    CGameDataList units;
    auto* unit = GetUnitByIndex(0);
    units.Add(unit);
    unit->SetOrderCode(0, FALSE);
    // Formation 13 has no name to show, so the panel must put dashes in its place.
    unit->SetFormationIndex(13);
    // The flag is what removes the note: the test above with formation 0, which does not set it,
    // expects a note.
    unit->SetFlag(CUnitData::kFlagSentOutA, TRUE);
    CUnitInfoDlg panel(unit, &units);
    Open(panel);
    EXPECT_TRUE(panel.GetNoteText().IsEmpty());
    EXPECT_EQ(std::string(panel.GetFormationName()), "－－");
    // A formation without a name still has its fighting values, so the first column must be filled
    // in all five rows.
    for (int row = 0; row < 5; ++row)
        EXPECT_FALSE(panel.GetFightingValue(0, row).IsEmpty()) << row;
}

// Each related-list button's explanation, disabled and enabled, has a text.
TEST_F(InfoKindsTest, TheButtonsOfTheCorpsAndUnitPanelsExplainThemselves)
{
    struct Case {
        int id;
        int disabled;
        int enabled;
    };
    // Cities and units have one text for the disabled button and another for the enabled one;
    // regions, persons and close use the same text for both. -1 means that the control has no
    // explanation.
    const Case corpsCases[] = {{CCorpsInfoDlg::kCitiesButton, 8347, 8348}, {CCorpsInfoDlg::kRegionsButton, 8349, 8349},
        {CCorpsInfoDlg::kUnitsButton, 8350, 8351}, {CCorpsInfoDlg::kPersonsButton, 8353, 8353},
        {CInfoDlg::kCloseId, 8354, 8354}, {CCorpsInfoDlg::kCommanderCard, -1, -1}};
    // Set up before the first panel, so that texts asked for while the panels open are checked as
    // well as the explanations.
    CMissingMessages missing;
    CGameDataList corps;
    corps.Add(GetForceByIndex(fullworld::kMainForces));
    CCorpsInfoDlg corpsPanel(corps.GetHead(), &corps);
    Open(corpsPanel);
    for (const Case& c : corpsCases) {
        EXPECT_EQ(corpsPanel.GetControlHelpMessage(c.id, FALSE), c.disabled) << c.id;
        EXPECT_EQ(corpsPanel.GetControlHelpMessage(c.id, TRUE), c.enabled) << c.id;
        // GetControlHelpMessage gives just the number; showing the help is what looks up its text,
        // so a number without a text gets noted.
        corpsPanel.ShowControlHelp(c.id, FALSE);
        corpsPanel.ShowControlHelp(c.id, TRUE);
    }
    CGameDataList units;
    units.Add(GetUnitByIndex(0));
    CUnitInfoDlg unitPanel(units.GetHead(), &units);
    Open(unitPanel);
    EXPECT_EQ(unitPanel.GetControlHelpMessage(CUnitInfoDlg::kPersonsButton, TRUE), 8353);
    CGameDataList items;
    GetItemByIndex(0)->SetState(CItemData::kStateAtPlace);
    items.Add(GetItemByIndex(0));
    CItemInfoDlg itemPanel(items.GetHead(), &items);
    // The item panel is opened for the texts it asks for on the way; no button of it is pressed.
    Open(itemPanel);
    // Each number without a text becomes a failure of its own, so one run names them all.
    for (const CMissingMessages::Entry& m : missing.Messages())
        ADD_FAILURE() << "no text for message " << m.number;
}

} // namespace
