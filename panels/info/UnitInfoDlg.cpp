/*
 * Shows a unit's values, its formation on a board of nine cells, and its officers standing on that
 * board. BuildPanel creates the fields, cells and markers empty or hidden, and must run before
 * DrawValues, which writes through the pointers it stored. DrawValues fills the parameter slots,
 * then the formation names and vision pictures, then the board, the markers and the land and water
 * fighting values. ShowBoard leaves its choice in m_boardFormation, which ShowMemberMarkers reads,
 * so these two keep that order.
 */
#include "panels/info/UnitInfoDlg.h"

#include "framework/draw/VisualObject.h"
#include "world/lists/PersonList.h"
#include "world/records/HardRuleValues.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CUnitInfoDlg, CInfoDlg)

namespace {

const InfoDlgKind kUnitKind {8361, 11, 5, 23, {0, 0, 0, 0}};

const DialogControl kUnitControls[] = {
    CInfoDlg::RelatedButton(CUnitInfoDlg::kPersonsButton, 629, "武將"),
};

const InfoParamItem kUnitItems[CUnitInfoDlg::kItemCount] = {{0, 624, 120, 8, 11, 33, 2}, {0, 624, 152, 8, 11, 26, 2},
    {0, 624, 196, 8, 11, 2, 1}, {0, 624, 228, 8, 11, 13, 1}, {0, 624, 260, 8, 11, 5, 1}, {0, 624, 304, 8, 11, 20, 2},
    {0, 624, 336, 8, 11, 24, 2}, {0, 624, 368, 8, 11, 43, 2}, {0, 624, 400, 8, 11, 44, 2},
    {0, 624, 432, 8, 11, 45, 2}, {0, 624, 464, 8, 11, 46, 2}};

// Index in kUnitItems of the row whose text DrawValues replaces with current and maximum troops.
constexpr int kTroopsSlot = 2;
// Indexed by formation number. The plain cell 964 stands at 12-19 and 24-26, the same numbers
// IsUnnamedFormation tests, so the two should change together. For the other formations except 27,
// the picture after the listed one is the look of an occupied cell.
constexpr PictureId kGridPictures[28] = {924, 927, 918, 921, 930, 933, 915, 936, 957, 951, 954, 960, 964, 964, 964,
    964, 964, 964, 964, 964, 939, 942, 945, 948, 964, 964, 964, 963};
constexpr PictureId kNoFormationCell = 964;
constexpr PictureId kDisorderCell = 963;
constexpr LONG kBoardDepth = 2;
constexpr LONG kMarkerDepth = 5;
// Where the members stand when the formation gives them no place.
constexpr int kDefaultPlaces[CUnitInfoDlg::kMarkers] = {4, 0, 2, 6, 8};
// Land first, water second, the same order as the side index of m_views.
constexpr POINT kViewAt[2] = {{177, 512}, {435, 512}};
// The vision pictures, by display kind: the land formation's and the ship's
// views take them from the same run, as the sortie dialog does.
constexpr PictureId kVisionViews = 968;
// States 20 and 21 of the unit's flags: sent out, the note does not apply.
constexpr DWORD kNoNoteFlags = CUnitData::kFlagSentOutA | CUnitData::kFlagSentOutB;
constexpr const char* kNote = "兵法發動率：排在越前方的列隊該值越高。\n狙擊對象  ：位於前鋒及中鋒的武將有可能遭狙擊。\n單挑對戰  ：發生於敵我的前鋒。";
constexpr const char* kFightingRows[5] = {"對部隊", "對守兵", "對城壁", "守備力", "機動力"};

POINT CellAt(int cell)
{
    // Cells 0-8 run row by row, three to a row. Cell 5 is column 2 of row 1, so its corner is x
    // 137 + 288 = 425, y 117 + 88 = 205.
    return {137 + 144 * (cell % 3), 117 + 88 * (cell / 3)};
}

// A formation numbered 12-19 or 24-26 is no formation the user chose.
bool IsUnnamedFormation(int index)
{
    return (index >= 12 && index <= 19) || (index >= 24 && index <= 26);
}

CString FormationName(const CJinkeiData* formation)
{
    if (!IsGameObjectValid(formation))
        return {};
    if (IsUnnamedFormation(formation->GetIndex()))
        return "－－";
    CString text;
    // The cast is needed because GetParamText is called here through a pointer to const.
    const_cast<CJinkeiData*>(formation)->GetParamText(1, text);
    return text;
}

} // namespace

CUnitInfoDlg::CUnitInfoDlg(CGameData* first, const CGameDataList* list)
    : CInfoDlg(kTemplateId, list, first, &kUnitKind, kUnitControls, 1)
{
}

CUnitInfoDlg::~CUnitInfoDlg()
{
    // Window first, then the object list, which was given the addresses of this class's cells,
    // markers, views and note. Those members are destroyed after this body, so the list must be
    // empty by then.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

PictureId CUnitInfoDlg::GridPictureOf(int formation)
{
    // Formation 2 gives 918; a number outside 0-27 gives the plain cell instead of reading past
    // the table.
    return formation >= 0 && formation < 28 ? kGridPictures[formation] : kNoFormationCell;
}

PictureId CUnitInfoDlg::GetCellPicture(int cell) const
{
    return cell >= 0 && cell < kCells ? m_cells[cell].m_pictureId : kNoPicture;
}

bool CUnitInfoDlg::IsMarkerShown(int i) const
{
    return i >= 0 && i < kMarkers && !m_markers[i].IsHidden();
}

POINT CUnitInfoDlg::GetMarkerAt(int i) const
{
    return i >= 0 && i < kMarkers ? m_markerAt[i] : POINT {0, 0};
}

const CString& CUnitInfoDlg::GetFightingValue(int column, int row) const
{
    // Static, so that the reference returned for a bad index or an absent field stays valid after
    // the call.
    static const CString kNone;
    const CInfoParamText* value = column >= 0 && column < 2 && row >= 0 && row < 5 ? m_fighting[column][row] : nullptr;
    return value ? value->GetShownText() : kNone;
}

void CUnitInfoDlg::BuildPanel()
{
    CInfoDlg::BuildPanel();
    AddFramedPlate({604, 100, 860, 712});
    AddTitleBar("部隊情報", 10, 10, true, false);
    BuildItems(kUnitItems, kItemCount, 0);
    for (int y : {184, 292, 496})
        AddHorizontalSeparator(624, y, 216);
    AddOwnText(5, 98, 482, 4, "陣形", kAlignTextLeft);
    m_formationName = AddOwnText(5, 146, 482, 4, "", kAlignTextCentre);
    AddOwnText(5, 358, 482, 4, "船", kAlignTextLeft);
    m_shipName = AddOwnText(5, 390, 482, 4, "", kAlignTextCentre);
    AddPicture(68, 76, 100);
    AddPicture(982, 78, 103, 1);
    AddOwnText(5, 98, 119, 4, "布陣", kAlignTextCentre);
    // One picture is cut into 3 by 3 frames, and cell i shows frame i, so the nine cells together
    // make up the whole board picture.
    for (int i = 0; i < kCells; ++i) {
        m_cells[i].SetPicture(kNoFormationCell);
        m_cells[i].SetRowCount(3);
        m_cells[i].SetColumnCount(3);
        m_cells[i].SetFrame(i);
        AddVisualObject(&m_cells[i], CellAt(i).x, CellAt(i).y, kBoardDepth, 0);
    }
    // The markers wait hidden at 0,0 until ShowMemberMarkers gives them an officer and a place.
    for (int i = 0; i < kMarkers; ++i) {
        m_markers[i].Clear();
        m_markers[i].SetStandingTacticMode(true);
        m_markers[i].m_blendMode |= BLEND_HIDDEN;
        m_markerObjects[i] = AddVisualObject(&m_markers[i], 0, 0, kMarkerDepth, 0);
    }
    AddOwnText(5, 98, 513, 8, "陸上視野", kAlignTextCentre);
    AddOwnText(5, 358, 513, 8, "水上視野", kAlignTextCentre);
    for (int side = 0; side < 2; ++side)
        AddVisualObject(&m_views[side], kViewAt[side].x, kViewAt[side].y, kBoardDepth, 0);
    m_note.SetText("", 432, 56, 7, 1, kAlignTextLeftTop);
    AddVisualObject(&m_note, 150, 397, kItemDepth, 0);
    AddOwnText(2, 728, 508, 3, "陸上", kAlignTextCentre);
    AddOwnText(2, 790, 508, 3, "水上", kAlignTextCentre);
    // The five labels share rows with two value fields, column 0 for land at x 728 and column 1
    // for water at x 790.
    for (int row = 0; row < 5; ++row) {
        AddOwnText(0, 624, 540 + 32 * row, 8, kFightingRows[row], kAlignTextCentre);
        for (int column = 0; column < 2; ++column)
            m_fighting[column][row] = AddOwnText(4, column ? 790 : 728, 540 + 32 * row, 3, "", kAlignTextRight);
    }
}

int CUnitInfoDlg::DrawValues()
{
    auto* unit = DowncastGameObject<CUnitData>(GetShownRecord());
    // A record that is no unit leaves the previous contents standing.
    if (!unit)
        return 0;
    LockUpdate();
    FillParamItems(unit);
    m_note.ShowText(unit->TestFlags(kNoNoteFlags) ? "" : kNote, kAlignTextLeftTop);
    CString text;
    unit->GetParamText(58, text);
    SetSecondPlate(text);
    unit->GetParamText(4, text);
    SetFirstField(text);
    // Comes after FillParamItems so that this text stays in the slot. The troop figure is the one
    // HardTroopsShownToPlayer returns, and 3000 of 5000 reads " 3000/ 5000".
    SetValueText(kTroopsSlot, Ratio("%5d/%5d", HardTroopsShownToPlayer(unit), unit->GetMaxTroops()), kAlignTextRight);
    CJinkeiData* land = unit->GetCombatFormation();
    CJinkeiData* ship = unit->GetWaterFormationOrDefault();
    m_formationName->ShowText(FormationName(land), kAlignTextCentre);
    m_shipName->ShowText(FormationName(ship), kAlignTextCentre);
    // Display kind 2 gives picture 968 + 2 = 970. An invalid formation passes -1, which hides the
    // view.
    ShowViewPicture(0, IsGameObjectValid(land) ? static_cast<int>(kVisionViews) + land->GetDisplayKind(0) : -1);
    ShowViewPicture(1, IsGameObjectValid(ship) ? static_cast<int>(kVisionViews) + ship->GetDisplayKind(1) : -1);
    ShowBoard(*unit);
    ShowMemberMarkers(*unit);
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 5; ++row) {
            // The values are parameters 60-64 for land and 65-69 for water, in the order of
            // kFightingRows. Water in row 3 is 60 + 5 + 3 = 68. An empty text is shown as dashes.
            unit->GetParamText(60 + 5 * column + row, text);
            m_fighting[column][row]->ShowText(text.IsEmpty() ? CString("---") : text, kAlignTextRight);
        }
    InvalidateAll();
    UnlockUpdate();
    return 1;
}

PictureId CUnitInfoDlg::GetViewPicture(int side) const
{
    const CSprite& view = m_views[side ? 1 : 0];
    // A hidden view still holds its last picture id, so the flag is tested before the id is
    // reported.
    return view.m_blendMode & BLEND_HIDDEN ? kNoPicture : view.m_pictureId;
}

void CUnitInfoDlg::ShowViewPicture(int side, int picture)
{
    CSprite& view = m_views[side];
    // The negative test comes first, so -1 is never cast to a picture id. A picture that fails to
    // load hides the view as well, and a later success shows it again.
    if (picture < 0 || !view.SetPicture(static_cast<PictureId>(picture)))
        view.m_blendMode |= BLEND_HIDDEN;
    else
        view.m_blendMode &= ~BLEND_HIDDEN;
}

void CUnitInfoDlg::ShowBoard(CUnitData& unit)
{
    const int effective = unit.GetEffectiveFormationIndex();
    const bool chosen = effective >= 0;
    // A negative index means no effective formation; the board then depends on whether the unit is
    // on water, and the member places come from the record kBoardMembersRecord.
    m_boardFormation = chosen ? effective : unit.IsOnWater() ? kWaterBoard : kLandBoard;
    const CJinkeiData* members = GetJinkeiByIndex(chosen ? effective : kBoardMembersRecord);
    for (int slot = 0; slot < kMarkers; ++slot)
        m_memberCells[slot] = IsGameObjectValid(members) ? members->GetMemberPosition(slot) : CJinkeiData::kNoPosition;
    const PictureId grid = GridPictureOf(m_boardFormation);
    // Neither of these two pictures has an occupied look. Adding 1 to the disorder cell 963 would
    // give 964, the plain cell.
    const bool occupiedLook = grid != kNoFormationCell && grid != kDisorderCell;
    for (int cell = 0; cell < kCells; ++cell) {
        bool occupied = false;
        for (int slot : m_memberCells)
            occupied = occupied || slot == cell;
        // With formation 2 the grid is 918, so a cell holding a member place shows 919 and the
        // others 918.
        m_cells[cell].SetPicture(occupied && occupiedLook ? grid + 1 : grid);
        m_cells[cell].SetRowCount(3);
        m_cells[cell].SetColumnCount(3);
        m_cells[cell].SetFrame(cell);
    }
}

void CUnitInfoDlg::ShowMemberMarkers(CUnitData& unit)
{
    CJinkeiData* formation = unit.GetFormation();
    // Every marker is reset and hidden first, so a unit with fewer officers than the one before
    // leaves no old markers on the board.
    for (CShutsujinJinkeiKoma& marker : m_markers) {
        marker.Reset();
        marker.SetFormation(IsGameObjectValid(formation) ? formation : nullptr);
        marker.m_blendMode |= BLEND_HIDDEN;
    }
    CPersonData* commander = nullptr;
    int place = 0;
    // Stops once the markers are used up. GetNext moves the position on before the null check, so
    // skipping an entry cannot loop forever.
    for (auto pos = unit.GetMemberList().GetHeadPosition(); pos && place < kMarkers;) {
        auto* person = DowncastGameObject<CPersonData>(unit.GetMemberList().GetNext(pos));
        if (!person)
            continue;
        // The first person found in the member list counts as the commander.
        if (!commander)
            commander = person;
        int cell = person->GetFormationPosition();
        // The person's own cell is used only within 0-8 and when the board is not
        // kBoardMembersRecord. Otherwise the order of arrival decides: the first officer takes the
        // centre, cell 4, and the next four the corners 0, 2, 6 and 8.
        if (m_boardFormation == kBoardMembersRecord || cell < 0 || cell > 8)
            cell = kDefaultPlaces[place];
        // The cell's corner and the marker's inset, as on the sortie board.
        m_markerAt[place] = {CellAt(cell).x + (CShutsujinJinkeiBase::kWidth - CShutsujinJinkeiKoma::kWidth) / 2,
            CellAt(cell).y + (CShutsujinJinkeiBase::kHeight - CShutsujinJinkeiKoma::kHeight) / 2};
        m_markers[place].SetOfficer(person, person == commander);
        m_markers[place].m_blendMode &= ~BLEND_HIDDEN;
        m_markerObjects[place]->SetPos(m_markerAt[place].x, m_markerAt[place].y);
        // Advances for placed officers only, so skipped entries leave no gap among the markers.
        ++place;
    }
}

int CUnitInfoDlg::GetControlHelpMessage(int id, BOOL enabled)
{
    // The persons button gives the same message whether enabled or not.
    return id == kPersonsButton ? 8353 : CInfoDlg::GetControlHelpMessage(id, enabled);
}
