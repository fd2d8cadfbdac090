// The main panel's tips for the map object under the pointer, and the list
// of the panel force's facilities, officers or field units.
#include <algorithm>

#include "framework/draw/VisualObject.h"
#include "map/display/MapDisplayData.h"
#include "map/view/PanelMapView.h"
#include "map/panel/VornMainDlg.h"
#include "map/panel/VornMainDlgLayout.h"
#include "ui/dialog/PictureParts.h"
#include "ui/sprite/FlagPhasedSprite.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

using namespace mainpanel;

namespace {

// The turn marks: a person or unit that has acted in this turn.
constexpr DWORD kPersonTurnMark = 0x1000;
constexpr DWORD kUnitTurnMark = 0x10000;
// Besides persons and units that have acted, DrawListText uses this colour for units off the field
// and for facilities with nobody left to act.
constexpr int kActedColour = 26;
constexpr int kListColour = 7;
constexpr DWORD kListShadow = 0x80101010u;
// The mark of an officer in a city and of a city: a double-byte character
// of the game's own character set.
constexpr char kCityMark[] = "\xFA\xD0";

// Tips.
constexpr SIZE kCityTipSize {160, 316};
// Without a valid panel force a city tip lacks the rows of parameters 50, 51 and 53, which leaves
// 7 rows of 10. The seventh starts at 56 + 6 * 24 = 200.
constexpr SIZE kCityTipSizeWithoutForce {160, 248};
constexpr SIZE kFacilityTipSize {160, 248};
constexpr SIZE kUnitTipSize {160, 240};
constexpr LONG kTipPlateLayer = 6;
constexpr LONG kTipLayer = 7;
// Measured from the tip's corner: the negative x lets the flag begin 13 pixels to the left of the
// plate.
constexpr POINT kTipFlagAt {-13, 12};
constexpr POINT kTipNameAt {64, 24};
constexpr LONG kTipRowsY = 56;
constexpr LONG kTipRowStep = 24;
constexpr LONG kTipLabelX = 16;
constexpr LONG kTipValueX = 72;
constexpr int kTipLabelWidth = 56;
constexpr int kTipValueWidth = 72;
constexpr int kTipSeparatorWidth = 128;
constexpr POINT kFirstBadgeAt {128, 4};
constexpr POINT kWardBadgeAt {100, 4};
constexpr PictureId kOwnPlate = 398;
constexpr PictureId kOtherPlate = 407;
constexpr PictureId kFriendPlate = 416;

// The format must take exactly two ints, since the arguments are passed on unchecked.
CString Pair(LPCSTR format, int a, int b)
{
    CString text;
    text.Format(format, a, b);
    return text;
}

CString Number(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

// "%3d/%3d" of the record's percentage, or a row of dashes as wide as the
// parameter when it has no troops.
CString PercentageText(const CVornMapData& record, CGameData* world, int param)
{
    // A percentage of 85 gives " 85/100".
    if (record.m_troops > 0)
        return Pair("%3d/%3d", record.m_percentage, 100);
    CString text;
    // Seven is the length of "%3d/%3d" with values of up to three digits, so the dashes fill the
    // same space when there is no world object to ask.
    AppendDashes(text, world ? world->GetParamWidth(param) : 7);
    return text;
}

// The persons at a facility who have not acted in this turn.
int CountPersonsToAct(CChiikiBuildingData& facility)
{
    // The list is filled anew on each call, so the count follows the present turn marks. An entry
    // that is not a person is passed over.
    CPersonList here;
    facility.GetPersonsHere(here);
    int count = 0;
    for (CGameDataList::Position pos = here.GetHeadPosition(); pos;)
        if (auto* person = DynamicDowncast<CPersonData>(CGameDataList::GetNext(pos)))
            if (!person->TestFlags(kPersonTurnMark))
                ++count;
    return count;
}

} // namespace

// --- tips --------------------------------------------------------------------------------------

BOOL CVornMainDlg::ClampTipRect(POINT& point, SIZE size)
{
    // A tip larger than the area cannot be placed, and std::clamp below needs an upper bound no
    // smaller than its lower one. The point is left unchanged in this case.
    if (size.cx > kTipArea.cx || size.cy > kTipArea.cy)
        return FALSE;
    // To the right of the overview's left edge the tip opens leftwards from the pointer: at x =
    // 900 a tip 160 wide would start at 740. The clamps then keep the plate inside the area.
    if (point.x > kOverviewRect.left)
        point.x -= size.cx;
    point.x = std::clamp<LONG>(point.x, 0, kTipArea.cx - size.cx);
    point.y = std::clamp<LONG>(point.y, 0, kTipArea.cy - size.cy);
    return TRUE;
}

PictureId CVornMainDlg::GetTipPlate(CForceData* owner, const CVornMapData* record) const
{
    // Without a valid panel force there is nobody to compare the owner with, so the display
    // record's own flag decides. This is the one branch that reads the record.
    if (!IsGameObjectValid(m_force))
        return record && record->TestFlags(kDisplayPlayerForce) ? kOwnPlate : kOtherPlate;
    if (owner == m_force)
        return kOwnPlate;
    // The owner is checked before its friendship grade is asked for. An ownerless object gets the
    // plate of the others, as does an owner below grade 2.
    if (!IsGameObjectValid(owner) || m_force->GetFriendshipGrade(owner) < 2)
        return kOtherPlate;
    return kFriendPlate;
}

// Replaces the tip and the map highlight when the pointer comes to another object. A tip drawn for
// one panel force is not valid for another, as rows and plate depend on it, so the force is
// remembered along with the record.
void CVornMainDlg::ShowObjectTip(int x, int y, CVornMapData* record, int kind)
{
    if (!m_hWnd || (record == m_hovered && m_force == m_hoverForce))
        return;
    // The old tip goes before the hit test below; otherwise its own plate and texts under the
    // pointer could count as a hit.
    RemoveGroup(kPanelGroupTip);
    m_hovered = record;
    m_hoverForce = m_force;
    if (m_objectList.HitTest(x, y, nullptr)) {
        // The pointer is on one of the panel's objects, not on the map. Forgetting the record lets
        // the tip be drawn again when the pointer returns to the same map object.
        m_hovered = nullptr;
        if (m_view)
            m_view->SetHighlighted(nullptr);
        return;
    }
    if (!record) {
        if (m_view)
            m_view->SetHighlighted(nullptr);
        return;
    }
    // A record for which no tip is drawn counts as done: it is still highlighted, just without a
    // plate.
    BOOL drawn = TRUE;
    if (kind == kDisplayKindBuilding) {
        auto* building = DynamicDowncast<CVornMapBuildingData>(record);
        // Type 0 gets the city tip and 1 to 9 the facility tip; other values get none.
        if (building && building->m_fixedBuilding == 0)
            drawn = DrawCityTip(x, y, building, m_force);
        else if (building && building->m_fixedBuilding >= 1 && building->m_fixedBuilding <= 9)
            drawn = DrawFacilityTip(x, y, building, m_force);
    } else if (kind == kDisplayKindUnit) {
        if (auto* unit = DynamicDowncast<CVornMapUnitData>(record))
            drawn = DrawUnitTip(x, y, unit, m_force);
    }
    // Takes away whatever part of the tip had been added before the drawing failed.
    if (!drawn)
        RemoveGroup(kPanelGroupTip);
    if (m_view)
        m_view->SetHighlighted(record);
}

BOOL CVornMainDlg::StartTip(POINT& corner, SIZE size, CForceData* owner, const CVornMapData* record, LPCSTR name)
{
    // Moves the caller's corner too, so the rows added afterwards follow the place the plate
    // really got.
    if (!ClampTipRect(corner, size))
        return FALSE;
    auto* plate = new CVornBasePlate;
    plate->CreateFromFirst(static_cast<int>(size.cx), static_cast<int>(size.cy), GetTipPlate(owner, record));
    plate->AddRef();
    // The caller passes the FALSE on to ShowObjectTip, which clears the tip's group.
    if (!AddVisualObject(plate, corner.x, corner.y, kTipPlateLayer, kPanelGroupTip))
        return FALSE;
    auto* flag = new CFlagPhasedSprite;
    if (flag->Create(0, record->m_colour, record->m_emblem)) {
        flag->AddRef();
        AddVisualObject(flag, corner.x + kTipFlagAt.x, corner.y + kTipFlagAt.y, kTipLayer, kPanelGroupTip);
    } else {
        // A flag that cannot be created does not stop the tip; it is left out, and as no reference
        // was taken it is deleted directly.
        delete flag;
    }
    AddText(name, corner.x + kTipNameAt.x, corner.y + kTipNameAt.y, static_cast<int>(size.cx) - kTipNameAt.x, 16, 7, 1,
        kAlignTextLeft, kTipLayer, kPanelGroupTip);
    return TRUE;
}

// Adds one line of a tip: the parameter's label from the world record, the given value, and a
// separator below. The record may be null; the label is then empty and the value still appears.
void CVornMainDlg::AddTipRow(POINT corner, int row, CGameData* record, int param, LPCSTR value, int alignment)
{
    // Row 3 lies 56 + 3 * 24 = 128 pixels below the corner.
    const LONG y = corner.y + kTipRowsY + row * kTipRowStep;
    CString label;
    if (record)
        record->GetParamLabel(param, label);
    AddText(label, corner.x + kTipLabelX, y, kTipLabelWidth, 16, 14, 1, kAlignTextLeft, kTipLayer, kPanelGroupTip);
    AddText(value, corner.x + kTipValueX, y, kTipValueWidth, 16, 7, 1, alignment, kTipLayer, kPanelGroupTip);
    SIZE size {};
    // Without the separator picture the row keeps its texts and goes without the line.
    if (!GetPictureSize(kTipSeparatorPicture, &size))
        return;
    if (CMemDIB* bitmap = NewPartsBitmap(kTipSeparatorWidth, static_cast<int>(size.cy))) {
        TilePicturePart(bitmap, kTipSeparatorPicture, 0, 0, kTipSeparatorWidth, true);
        CopyPicturePalette(kTipSeparatorPicture, bitmap);
        // The texts are 16 pixels high, so the line sits two pixels below them.
        AddBitmap(bitmap, corner.x + kTipLabelX, y + 18, kTipLayer, kPanelGroupTip);
    }
}

BOOL CVornMainDlg::DrawCityTip(int x, int y, CVornMapBuildingData* record, CForceData* force)
{
    return DrawBuildingTip(x, y, record, force, true);
}

BOOL CVornMainDlg::DrawFacilityTip(int x, int y, CVornMapBuildingData* record, CForceData* force)
{
    return DrawBuildingTip(x, y, record, force, false);
}

// Draws the tip of a city or another facility. The display record gives the name, state, troops
// and durability, while the world object gives the labels and the rows that need a panel force.
// The row counter closes the gaps where rows are left out.
BOOL CVornMainDlg::DrawBuildingTip(int x, int y, CVornMapBuildingData* record, CForceData* force, bool city)
{
    // May be null; the rows below then have empty labels, and the values that need the world
    // object are replaced or left out.
    auto* building = DynamicDowncast<CChiikiBuildingData>(record->GetWorldObject());
    const bool withForce = IsGameObjectValid(force);
    CForceData* owner = building ? building->GetForce() : nullptr;
    POINT corner {x, y};
    CString name;
    record->GetKindText(name);
    const SIZE size = !city ? kFacilityTipSize : withForce ? kCityTipSize : kCityTipSizeWithoutForce;
    if (!StartTip(corner, size, owner, record, name))
        return FALSE;
    int row = 0;
    CString text;
    AddTipRow(corner, row++, building, 4, GetUnitStateName(record->GetEffectiveState()), kAlignTextCentre);
    // The force must be valid first, as otherwise a missing owner would equal a missing force and
    // count as the player's own.
    if (withForce && building && owner == force) {
        building->GetParamText(22, text);
        AddTipRow(corner, row++, building, 22, text, kAlignTextCentre);
    } else {
        AddTipRow(corner, row++, building, 24, record->m_label, kAlignTextCentre);
    }
    text.Empty();
    // The qualified call runs the base class's version even if the building record overrides it.
    record->CVornMapData::GetNameText(text);
    AddTipRow(corner, row++, building, 40, text, kAlignTextCentre);
    if (city && withForce && building) {
        building->GetParamText(50, text);
        AddTipRow(corner, row++, building, 50, text, kAlignTextRight);
        // A present value and its counterpart share one row under the label of the first:
        // parameters 51 and 52 here, 53 and 54 in the next row.
        AddTipRow(corner, row++, building, 51, Pair("%4d/%4d", building->GetParam(51), building->GetParam(52)),
            kAlignTextRight);
        AddTipRow(corner, row++, building, 53, Pair("%4d/%4d", building->GetParam(53), building->GetParam(54)),
            kAlignTextRight);
    }
    AddTipRow(
        corner, row++, building, 55, Pair("%4d/%4d", record->m_durability, record->m_maxDurability), kAlignTextRight);
    AddTipRow(corner, row++, building, 45, PercentageText(*record, building, 45), kAlignTextRight);
    AddTipRow(corner, row++, building, 29, Number(record->m_troops), kAlignTextRight);
    // With a panel force the persons still able to act are counted from the world; without one the
    // display record's number is shown.
    const int persons = withForce && building ? CountPersonsToAct(*building) : record->m_officers;
    AddTipRow(corner, row++, building, 34, Pair("%3d/%3d", persons, record->m_value), kAlignTextRight);
    if (!city)
        return TRUE;
    // The merchant and training badges share one spot, and the merchant badge wins when both
    // apply. The ward badge has its own spot 28 pixels to the left and can appear beside either.
    if (record->IsMerchantCity())
        AddPicture(kMerchantBadge, corner.x + kFirstBadgeAt.x, corner.y + kFirstBadgeAt.y, kTipLayer, kPanelGroupTip);
    else if (record->GetTrainingKind() >= 0 && record->GetTrainingKind() <= 8)
        AddPicture(kTrainingBadge, corner.x + kFirstBadgeAt.x, corner.y + kFirstBadgeAt.y, kTipLayer, kPanelGroupTip);
    if (record->IsWardCity())
        AddPicture(kWardBadge, corner.x + kWardBadgeAt.x, corner.y + kWardBadgeAt.y, kTipLayer, kPanelGroupTip);
    return TRUE;
}

// Draws the tip of a field unit in seven rows, along the same lines as DrawBuildingTip: figures
// from the display record, labels from the world object.
BOOL CVornMainDlg::DrawUnitTip(int x, int y, CVornMapUnitData* record, CForceData* force)
{
    auto* unit = DynamicDowncast<CUnitData>(record->GetWorldObject());
    CForceData* owner = unit ? unit->GetForce() : nullptr;
    POINT corner {x, y};
    CString name;
    record->GetNameText(name);
    if (!StartTip(corner, kUnitTipSize, owner, record, name))
        return FALSE;
    int row = 0;
    CString text;
    AddTipRow(corner, row++, unit, 15, GetUnitStateName(record->GetEffectiveState()), kAlignTextCentre);
    // For the force's own unit the text comes from parameter 31; for another's it is the label
    // kept in the display record.
    if (IsGameObjectValid(force) && unit && owner == force) {
        unit->GetParamText(31, text);
        AddTipRow(corner, row++, unit, 31, text, kAlignTextCentre);
    } else {
        AddTipRow(corner, row++, unit, 33, record->m_label, kAlignTextCentre);
    }
    AddTipRow(corner, row++, unit, 26, record->m_caption, kAlignTextCentre);
    AddTipRow(corner, row++, unit, 12, Number(record->m_troops), kAlignTextRight);
    AddTipRow(corner, row++, unit, 18, PercentageText(*record, unit, 18), kAlignTextRight);
    const int formation = record->m_formation;
    // The text may still hold parameter 31. It is emptied so that a formation without a record
    // shows a blank value.
    text.Empty();
    // Formation 15 shows dashes under label 42, 21 a formation's name under label 41, and 25
    // dashes under label 41. The ranges for the text and for the label overlap but are not the
    // same.
    if ((formation >= 12 && formation <= 19) || (formation >= 24 && formation <= 26))
        text = "－－";
    else if (const CJinkeiData* jinkei = GetJinkeiByIndex(formation))
        text = jinkei->GetName();
    AddTipRow(corner, row++, unit, formation >= 20 && formation <= 26 ? 41 : 42, text, kAlignTextCentre);
    AddTipRow(corner, row++, unit, 29, Number(record->m_value), kAlignTextRight);
    return TRUE;
}

// --- the force list ----------------------------------------------------------------------------

int CVornMainDlg::GetListCount() const
{
    // Goes by the page the lists were filled for, not by m_page, which may already have changed
    // before RefreshList runs.
    switch (m_filledPage) {
    case kPageFacilities:
        return m_facilities.GetCount();
    case kPageOfficers:
        return m_officers.GetCount();
    case kPageUnits:
        return m_units.GetCount();
    default:
        return 0;
    }
}

CGameData* CVornMainDlg::ListEntry(int index) const
{
    // An index past the end gives null; DrawList uses this to blank the rows below the last entry.
    if (index < 0 || index >= GetListCount())
        return nullptr;
    switch (m_filledPage) {
    case kPageFacilities:
        return m_facilities.GetAtIndex(index);
    case kPageOfficers:
        return m_officers.GetAtIndex(index);
    case kPageUnits:
        return m_units.GetAtIndex(index);
    default:
        return nullptr;
    }
}

// Fills the list of the chosen page from the force, fits the scroll range and plate to its length,
// and draws it. The three lists are emptied first, so one at most holds entries.
void CVornMainDlg::RefreshList()
{
    if (!m_hWnd)
        return;
    LockUpdate();
    const bool valid = m_created && IsGameObjectValid(m_force);
    m_facilities.RemoveAll();
    m_officers.RemoveAll();
    m_units.RemoveAll();
    // Until a page is filled the list counts as empty.
    m_filledPage = 0;
    if (!valid) {
        // The head row and the list rows have consecutive control ids, so one loop reaches them.
        for (int id = kListHead; id < kFirstListRow + kListRowCount; ++id) {
            HideControl(id);
            EnableControl(id, FALSE);
        }
        for (int id : {kScrollUpButton, kScrollDownButton}) {
            HideControl(id);
            EnableControl(id, FALSE);
        }
        ShowGroup(kPanelGroupScrollParts | kPanelGroupPlainList, FALSE);
        UnlockUpdate();
        return;
    }
    // The ruler, the ruler's unit or the ruler's base has the head row above the list, so it is
    // taken out of the list itself to avoid showing it twice.
    CPersonData* ruler = m_force->GetRuler();
    switch (m_page) {
    case kPageOfficers:
        m_force->GetCorpsPersons(m_officers);
        if (ruler)
            m_officers.Remove(ruler);
        break;
    case kPageUnits:
        // Only units on a field order are collected; DrawList applies the same condition to the
        // ruler's unit in the head row.
        m_force->GetCorpsUnits(m_units, CUnitList::IsOnFieldOrder);
        if (ruler && ruler->GetUnitData())
            m_units.Remove(ruler->GetUnitData());
        break;
    default:
        m_force->GetCorpsFacilities(m_facilities);
        if (ruler && ruler->GetBase())
            m_facilities.Remove(ruler->GetBase());
        break;
    }
    m_filledPage = m_page;
    const int count = GetListCount();
    const int slot = PageSlot(m_page);
    // The last top row that still fills the window: five entries more than there are rows give 5,
    // and a list that fits gives 0.
    m_largestTopRow[slot] = std::max(count - kListRowCount, 0);
    // Each page keeps its own scroll position, which is pulled back if the list has become
    // shorter.
    m_topRow[slot] = std::clamp(m_topRow[slot], 0, m_largestTopRow[slot]);
    if (count <= kListRowCount) {
        for (int id : {kScrollUpButton, kScrollDownButton}) {
            HideControl(id);
            EnableControl(id, FALSE);
        }
        ShowGroup(kPanelGroupScrollParts, FALSE);
        ShowGroup(kPanelGroupPlainList, TRUE);
    } else {
        // The plate takes the share of the track that the visible rows have in the list: twice as
        // many entries as rows give half the track. The minimum keeps it large enough in long
        // lists.
        m_plateHeight = std::max(kTrackLength * kListRowCount / count, kMinimumPlateHeight);
        if (m_plateObject && m_trackPlate) {
            // Invalidated before and after the change of size, so that both the old and the new
            // area are repainted.
            m_plateObject->Invalidate();
            m_trackPlate->CreateStyled(kPlateWidth, m_plateHeight, 1);
            m_plateObject->Invalidate();
        }
        for (int id : {kScrollUpButton, kScrollDownButton}) {
            ShowControl(id);
            EnableControl(id, TRUE);
        }
        ShowGroup(kPanelGroupScrollParts, TRUE);
        ShowGroup(kPanelGroupPlainList, FALSE);
    }
    // Comes after the buttons have been enabled, because DrawList disables the one that has
    // nowhere left to scroll.
    DrawList();
    UnlockUpdate();
}

// Writes one row for a person, unit or facility and shows its control. An object of another kind
// gives a row with a blank name.
void CVornMainDlg::DrawListText(int id, CGameData* object)
{
    CString name;
    int colour = kListColour;
    bool marked = false;
    if (auto* person = DynamicDowncast<CPersonData>(object)) {
        name = person->GetFullName();
        // The mark says that the officer is in a valid city; for a facility, that it is a city
        // itself.
        marked = IsGameObjectValid(person->GetCity());
        const CUnitData* unit = person->GetUnitData();
        // An officer also counts as busy while his unit is on a field order or is flagged as an
        // agent.
        if (person->TestFlags(kPersonTurnMark)
            || (IsGameObjectValid(unit) && (unit->IsOnFieldOrder() || unit->TestFlags(CUnitData::kFlagAgent))))
            colour = kActedColour;
    } else if (auto* unit = DynamicDowncast<CUnitData>(object)) {
        name = unit->GetName();
        if (unit->TestFlags(kUnitTurnMark) || !unit->TestFlags(CUnitData::kFlagOnField))
            colour = kActedColour;
    } else if (auto* facility = DynamicDowncast<CChiikiBuildingData>(object)) {
        name = facility->GetFullName();
        marked = facility->IsCity();
        if (CountPersonsToAct(*facility) == 0)
            colour = kActedColour;
    }
    CString text;
    // The mark takes two bytes, and two spaces replace it, so names start at the same column.
    // Names are padded to ten bytes.
    text.Format("%s%-10s", marked ? kCityMark : "  ", static_cast<LPCSTR>(name));
    // Texts and buttons are indexed from the head row, which has index 0; the list rows follow.
    m_rowTexts[static_cast<size_t>(id - kListHead)] = text;
    CVornTextPartsBtn& button = m_listRows[id - kListHead];
    CVisualObject* row = GetControlObject(id);
    // Marked for repainting before the text changes and again afterwards, so that the row's former
    // look is covered as well.
    if (row)
        row->Invalidate();
    button.SetText(text, colour, 1, kListShadow);
    button.OnChanged();
    if (row)
        row->Invalidate();
    ShowControl(id);
    EnableControl(id, TRUE);
}

// Draws the head row and the visible window of the list from the lists RefreshList has filled,
// without collecting anything itself. Scrolling can therefore call it alone.
void CVornMainDlg::DrawList()
{
    if (!m_hWnd || !IsGameObjectValid(m_force))
        return;
    LockUpdate();
    CPersonData* ruler = m_force->GetRuler();
    CGameData* head = nullptr;
    switch (m_filledPage) {
    case kPageOfficers:
        head = ruler;
        break;
    case kPageFacilities:
        head = ruler ? ruler->GetBase() : nullptr;
        break;
    case kPageUnits:
        if (CUnitData* unit = ruler ? ruler->GetUnitData() : nullptr; unit && unit->IsOnFieldOrder())
            head = unit;
        break;
    default:
        break;
    }
    if (IsGameObjectValid(head)) {
        DrawListText(kListHead, head);
    } else {
        // No ruler, or one without a base or unit for this page, leaves the head row hidden; the
        // list below keeps its place.
        HideControl(kListHead);
        EnableControl(kListHead, FALSE);
    }
    const int top = GetTopRow();
    for (int row = 0; row < kListRowCount; ++row) {
        const int id = kFirstListRow + row;
        if (CGameData* entry = ListEntry(top + row)) {
            DrawListText(id, entry);
        } else {
            HideControl(id);
            EnableControl(id, FALSE);
        }
    }
    // At either end of the list the button leading further is disabled.
    EnableControl(kScrollUpButton, top > 0);
    EnableControl(kScrollDownButton, top < GetLargestTopRow());
    // While the plate is being dragged, m_dragOrigin is not negative and the plate is not moved to
    // the position computed from the top row.
    if (m_dragOrigin < 0)
        UpdatePlatePosition();
    UnlockUpdate();
}

void CVornMainDlg::UpdatePlatePosition()
{
    if (!m_plateObject)
        return;
    const int largest = GetLargestTopRow();
    // Top row 0 puts the plate at the track's start and the largest top row puts its end at the
    // track's end. With 100 pixels of free track and a largest top row of 40, row 10 lies 25
    // pixels down. The test for 0 avoids a division by zero.
    const LONG y = largest > 0 ? kTrackTop + (kTrackLength - m_plateHeight) * GetTopRow() / largest : kTrackTop;
    if (y != m_plateObject->m_y)
        m_plateObject->SetPos(kTrackX, y);
}

void CVornMainDlg::SetTopRow(int row)
{
    const int slot = PageSlot(m_page);
    // The limit is the one RefreshList last computed for this page, so the list must have been
    // filled before it can scroll.
    const int clamped = std::clamp(row, 0, m_largestTopRow[slot]);
    if (clamped == m_topRow[slot])
        return;
    m_topRow[slot] = clamped;
    // The entries have not changed, so the rows are redrawn without filling the lists again.
    DrawList();
}

void CVornMainDlg::CenterOnObject(CGameData* object)
{
    // Callers pass null when a ruler has no base or unit; that, or an object which has no place on
    // the map, leaves the view where it is.
    auto* mapObject = DynamicDowncast<CMapObjectData>(object);
    if (!IsGameObjectValid(mapObject))
        return;
    POINT square {};
    mapObject->GetCenterSquare(square);
    if (m_view)
        m_view->CenterOnSquare(CSquarePos(square.x, square.y), TRUE, TRUE);
    if (m_rankingMode)
        FollowViewCentre();
}

// Moves the view to what the head row stands for, found again through the ruler as in DrawList.
void CVornMainDlg::CenterOnListHead()
{
    if (!IsControlShown(kListHead) || !IsGameObjectValid(m_force))
        return;
    CPersonData* ruler = m_force->GetRuler();
    switch (m_filledPage) {
    case kPageOfficers:
        if (ruler) {
            CUnitData* unit = ruler->GetUnitData();
            // An officer whose unit is a garrison or an agent is looked for at his base; otherwise
            // the view goes to the unit. Without a unit nothing moves.
            if (unit && (unit->TestFlags(CUnitData::kFlagGarrison) || unit->TestFlags(CUnitData::kFlagAgent)))
                CenterOnObject(ruler->GetBase());
            else
                CenterOnObject(unit);
        }
        break;
    case kPageFacilities:
        CenterOnObject(ruler ? ruler->GetBase() : nullptr);
        break;
    case kPageUnits:
        CenterOnObject(ruler ? ruler->GetUnitData() : nullptr);
        break;
    default:
        break;
    }
}

void CVornMainDlg::CenterOnListRow(int row)
{
    // The row counts from 0 at the top of the visible window, so the scroll position is added to
    // find the entry.
    CGameData* entry = ListEntry(GetTopRow() + row);
    if (!entry)
        return;
    // Persons follow the same rule as the ruler in CenterOnListHead, so a change to one belongs in
    // the other too.
    if (auto* person = DynamicDowncast<CPersonData>(entry)) {
        CUnitData* unit = person->GetUnitData();
        if (unit && (unit->TestFlags(CUnitData::kFlagGarrison) || unit->TestFlags(CUnitData::kFlagAgent)))
            CenterOnObject(person->GetBase());
        else
            CenterOnObject(unit);
        return;
    }
    // Facilities and units are map objects themselves and are centred on directly.
    CenterOnObject(entry);
}
