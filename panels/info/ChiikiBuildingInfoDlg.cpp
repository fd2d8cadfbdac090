/*
 * Fills one facility's panel on top of the shared CInfoDlg machinery. The constructor hands the
 * base this kind's layout and its two buttons, BuildPanel lays out the plates and 16 item slots,
 * and DrawValues writes the shown record into them. The slot numbers in kPlaceSlots are positions
 * in kFacilityItems, so reordering that table means renumbering them too.
 */
#include "panels/info/ChiikiBuildingInfoDlg.h"

#include "world/records/ChiikiBuildingData.h"

IMPLEMENT_DYNAMIC(CChiikiBuildingInfoDlg, CInfoDlg)

namespace {

const InfoDlgKind kFacilityKind {8360, 100, 5, 21, {94, 118, 606, 374}};

const DialogControl kFacilityControls[] = {
    CInfoDlg::RelatedButton(CChiikiBuildingInfoDlg::kUnitsButton, 585, "部隊"),
    CInfoDlg::RelatedButton(CChiikiBuildingInfoDlg::kPersonsButton, 629, "武將"),
};

const InfoParamItem kFacilityItems[CChiikiBuildingInfoDlg::kItemCount] = {{0, 652, 120, 4, 8, 19, 2},
    {0, 652, 152, 4, 8, 27, 2}, {0, 652, 184, 4, 8, 24, 2}, {0, 652, 216, 4, 8, 25, 2}, {0, 652, 248, 4, 8, 40, 2},
    {0, 652, 280, 4, 8, 34, 1}, {0, 652, 312, 4, 8, 35, 1}, {0, 652, 344, 4, 8, 36, 1}, {0, 96, 420, 6, 13, 12, 2},
    {0, 96, 452, 6, 13, 2, 1}, {0, 96, 484, 6, 13, 30, 1}, {0, 96, 516, 6, 13, 5, 1}, {0, 328, 420, 4, 9, 55, 1},
    {0, 328, 452, 4, 9, 133, 1}, {0, 328, 484, 4, 9, 132, 2}, {0, 328, 516, 4, 9, 98, 2}};

// Slots 9 to 12 receive ratios; 250000 is the maximum printed beside troops and wounded. "%6d/%6d"
// takes 13 characters, which is the value width given to slots 9 and 10.
const InfoPlaceSlots kPlaceSlots {9, 10, 250000, 12, 11, CChiikiBuildingInfoDlg::kUnitsButton,
    CChiikiBuildingInfoDlg::kPersonsButton};

} // namespace

CChiikiBuildingInfoDlg::CChiikiBuildingInfoDlg(CGameData* first, const CGameDataList* list)
    : CInfoDlg(kTemplateId, list, first, &kFacilityKind, kFacilityControls, 2)
{
}

CChiikiBuildingInfoDlg::~CChiikiBuildingInfoDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

void CChiikiBuildingInfoDlg::BuildPanel()
{
    CInfoDlg::BuildPanel();
    AddPicture(87, 76, 100);
    AddFramedPlate({632, 100, 832, 392});
    AddFramedPlate({76, 400, 516, 560});
    AddTitleBar("地域情報", 6, 9, true, false);
    BuildItems(kFacilityItems, kItemCount, 0);
    AddVerticalSeparator(318, 420, 88);
}

int CChiikiBuildingInfoDlg::DrawValues()
{
    auto* facility = DowncastGameObject<CChiikiBuildingData>(GetShownRecord());
    if (!facility)
        return 0;
    LockUpdate();
    FillParamItems(facility);
    SetSecondPlate(facility->GetName());
    CString text;
    facility->GetParamText(4, text);
    SetFirstField(text);
    // Must follow FillParamItems, which writes the plain parameter text into these same slots; in
    // the other order the ratios would be overwritten.
    ShowPlaceValues(facility, kPlaceSlots);
    InvalidateAll();
    UnlockUpdate();
    return 1;
}

int CChiikiBuildingInfoDlg::GetControlHelpMessage(int id, BOOL enabled)
{
    const int help = PlaceButtonHelp(id, enabled, kPlaceSlots);
    // -1 means the id is neither place button, so the base gets its turn with the close button.
    return help != -1 ? help : CInfoDlg::GetControlHelpMessage(id, enabled);
}
