/*
 * Edits the durability, troops and morale of one building record in place, with the building that
 * GetBuildingByIndex finds under the same index as the reference. LoadRecord is the hub: it stores
 * the shown record in m_building, rewrites the texts, retakes the map snapshot and decides whether
 * 取消 is enabled. Number pad edits and restores change m_building first and then call LoadRecord
 * again, so the screen is rebuilt from the record.
 */
#include "panels/edit/EditBuildingDlg.h"

#include <algorithm>

#include "game/display/DisplayRequests.h"
#include "panels/edit/EditLayout.h"
#include "world/records/BuildingData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CChiikiEditBuildingDlg, CEditBaseDlg)

namespace {

constexpr int kTemplateId[2] = {326, 327}; // facility, obstacle
constexpr int kExplanation[2] = {8509, 8504};
constexpr int kRestoreHelp[2][2] = {{8505, 8506}, {8510, 8511}};
constexpr int kNameParam = 15;
// The height of 768 is above 740, so the base shows 20 name rows.
constexpr RECT kRect {0, 0, 1024, 768};
// Row order matters: row i becomes control 1000 + i, and LoadRecord writes its texts by the
// indexes 0, 1 and 2. The first row spans 88 + 8 + 120 = 216 pixels from x 117 and ends at 333,
// clear of the next column at 372.
const EditRowDesc kRows[3]
    = {{0, 117, 425, 88, 8, 120, 55, 1}, {0, 372, 425, 88, 8, 168, 2, 1}, {0, 372, 461, 88, 8, 168, 5, 1}};
DialogControl g_rowControls[3];
// Initialising this count also fills g_rowControls; the call answers 3.
const int kRowControlCount = CEditBaseDlg::MakeRowControls(kRows, 3, g_rowControls, editlayout::kLookRecordValue);

// The live facility shows the copy's durability, troops and morale for as
// long as this lives; its own come back however the scope is left.
class CLiveValuesLent {
public:
    // The live values are saved in the initialiser list, before Put overwrites them. Both records
    // must outlive this object.
    CLiveValuesLent(CChiikiBuildingData& live, CChiikiBuildingData& copy)
        : m_live(live)
        , m_durability(live.GetDurability())
        , m_troops(live.GetTroops())
        , m_morale(live.GetMorale())
    {
        Put(copy.GetDurability(), copy.GetTroops(), copy.GetMorale());
    }
    ~CLiveValuesLent() { Put(m_durability, m_troops, m_morale); }
    CLiveValuesLent(const CLiveValuesLent&) = delete;
    CLiveValuesLent& operator=(const CLiveValuesLent&) = delete;

private:
    void Put(int durability, int troops, int morale)
    {
        m_live.SetDurability(durability);
        m_live.SetTroops(troops, m_live.GetMaxTroops());
        m_live.GetGarrison().SetMorale(morale);
    }
    CChiikiBuildingData& m_live;
    int m_durability, m_troops, m_morale;
};

// Compares just what this dialog can edit. A further editable value would also have to join
// CLiveValuesLent and the restore in OnEditCommand.
bool SameValues(CChiikiBuildingData& a, CChiikiBuildingData& b)
{
    return a.GetDurability() == b.GetDurability() && a.GetTroops() == b.GetTroops() && a.GetMorale() == b.GetMorale();
}

} // namespace

CChiikiEditBuildingDlg::CChiikiEditBuildingDlg(CGameData* first, const CGameDataList* list, BOOL obstacle)
    : CEditBaseDlg(kTemplateId[obstacle ? 1 : 0], kRect, list, first, kExplanation[obstacle ? 1 : 0], kNameParam, FALSE,
        g_rowControls, kRowControlCount)
    , m_obstacle(obstacle)
{
    SetRestoreHelpIds(kRestoreHelp[0][0], kRestoreHelp[0][1]);
}

CChiikiEditBuildingDlg::~CChiikiEditBuildingDlg()
{
    // Destroyed here, while the object is still of this class, so messages sent during teardown
    // can reach its overrides.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

void CChiikiEditBuildingDlg::BuildEditLayout()
{
    CEditBaseDlg::BuildEditLayout();
    AddLayoutPlates(editlayout::kBuildingPlates, 2);
    AddPicture(kLayoutPicture, kLayoutAt, 1);
    AddTitleBar(m_obstacle ? "編輯障礙物" : "編輯設施", 12, true, false);
    AddParamRows(kRows, m_obstacle ? 1 : 3);
}

CBuildingData* CChiikiEditBuildingDlg::LiveBuilding() const
{
    // Null until LoadRecord has accepted a first record.
    return m_building ? GetBuildingByIndex(m_building->GetIndex()) : nullptr;
}

BOOL CChiikiEditBuildingDlg::LoadRecord()
{
    auto* building = DowncastGameObject<CBuildingData>(GetCurrentRecord());
    // On failure m_building keeps the previously loaded record.
    if (!building)
        return FALSE;
    m_building = building;
    // The record's own type, not m_obstacle, picks the help ids and the rows to hide.
    const bool obstacle = IsObstacleType(building->GetFacilityType());
    SetRestoreHelpIds(kRestoreHelp[obstacle][0], kRestoreHelp[obstacle][1]);
    LockUpdate();
    CString name = building->GetFullName();
    CString kind;
    if (building->GetKindName(kind) > 0)
        name += kind;
    SetNameText(name);
    SetSecondText(building->GetSecondName());
    SetThirdText(4);
    // Runs before the formatted texts below, so that those are what the rows end up showing.
    RefreshParamValues();
    CString text;
    text.Format("%4d/%4d", building->GetDurability(), building->GetMaxDurability());
    SetParamValueText(0, text);
    if (obstacle) {
        // The control table holds all three rows even for an obstacle, so the two unused buttons
        // have to be hidden.
        HideControl(kTroops);
        HideControl(kMorale);
    } else {
        text.Format("%6d/%6d", building->GetTroops(), kTroopScale);
        SetParamValueText(1, text);
        if (building->GetTroops() < 1 || building->GetMorale() < 1)
            text = "---";
        else
            text.Format("%3d/%3d", building->GetMorale(), 100);
        SetParamValueText(2, text);
        EnableControl(kMorale, building->GetTroops() > 0);
    }
    TakeSnapshot();
    CBuildingData* live = LiveBuilding();
    EnableRestore(IsGameObjectValid(live) && !SameValues(*building, *live));
    InvalidateAll();
    UnlockUpdate();
    return TRUE;
}

void CChiikiEditBuildingDlg::TakeSnapshot()
{
    CBuildingData* live = LiveBuilding();
    if (!IsGameObjectValid(live) || live == m_building)
        return;
    {
        // The inner scope ends the loan before the last refresh, which therefore draws the live
        // building's own values again.
        CLiveValuesLent lent(*live, *m_building);
        RefreshObjectDisplay(live);
        SetMapSnapshot(live, kSnapshotRect, kSnapshotDepth);
    }
    // The live values are back, whether the snapshot was taken or not.
    RefreshObjectDisplay(live);
}

void CChiikiEditBuildingDlg::EditNumber(int id)
{
    EditPadRequest request;
    if (id == kDurability) {
        request = {1, m_building->GetMaxDurability(), m_building->GetDurability(), 0, nullptr, "耐久", 0};
    } else if (id == kTroops) {
        request = {0, m_building->GetMaxTroops(), m_building->GetTroops(), 0, nullptr, "士兵", 0};
    } else {
        request = {1, 100, m_building->GetMorale(), 0, nullptr, "士氣", 0};
    }
    request.rowCurrent = request.initial;
    int value = request.initial;
    if (!AskNumber(request, value) || value == request.initial)
        return;
    // An installed pad may answer outside the range: 150 for morale becomes 100.
    value = std::clamp(value, request.minimum, request.maximum);
    if (id == kDurability)
        m_building->SetDurability(value);
    else if (id == kMorale)
        m_building->GetGarrison().SetMorale(value);
    else {
        // An emptied garrison has no morale; a new one starts at 70.
        if (value < 1)
            m_building->GetGarrison().SetMorale(0);
        else if (m_building->GetTroops() < 1)
            m_building->GetGarrison().SetMorale(kGivenMorale);
        // Set last, because the morale choice above tests the old count: going from 0 to 500
        // troops gives kGivenMorale, from 200 to 500 leaves morale alone.
        m_building->SetTroops(value, m_building->GetMaxTroops());
    }
    LoadRecord();
}

void CChiikiEditBuildingDlg::OnEditCommand(int id)
{
    if (!m_building)
        return;
    if (id == kRestoreId) {
        if (CBuildingData* live = LiveBuilding(); IsGameObjectValid(live)) {
            m_building->SetDurability(live->GetDurability());
            m_building->SetTroops(live->GetTroops(), m_building->GetMaxTroops());
            m_building->GetGarrison().SetMorale(live->GetMorale());
        }
        LoadRecord();
        return;
    }
    // Relies on the three ids being consecutive, with kTroops in the middle.
    if (id >= kDurability && id <= kMorale)
        EditNumber(id);
}

int CChiikiEditBuildingDlg::GetFieldHelpId(int id)
{
    switch (id) {
    case kDurability:
        return 8494;
    case kTroops:
        return 8490;
    case kMorale:
        // Follows the same condition that enables the morale button in LoadRecord.
        return m_building && m_building->GetTroops() > 0 ? 8496 : 8495;
    default:
        return -1;
    }
}
