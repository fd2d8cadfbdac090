/*
 * Fills a city's panel on top of CInfoDlg. BuildPanel lays out 23 item slots and a title with two
 * fields; DrawValues then fills the slots from the shown record, replaces some of them with
 * value/maximum ratios and lets ShowPlaceValues handle the garrison, map snapshot and two of the
 * buttons. The title background is rebuilt for each city drawn, because its width depends on the
 * record.
 */
#include "panels/info/CityInfoDlg.h"

#include "world/records/CityData.h"

IMPLEMENT_DYNAMIC(CCityInfoDlg, CInfoDlg)

namespace {

const InfoDlgKind kCityKind {8359, 27, 4, 18, {94, 118, 606, 374}};

const DialogControl kCityControls[] = {
    CInfoDlg::RelatedButton(CCityInfoDlg::kRegionsButton, 541, "地域"),
    CInfoDlg::RelatedButton(CCityInfoDlg::kUnitsButton, 585, "部隊"),
    CInfoDlg::RelatedButton(CCityInfoDlg::kPersonsButton, 629, "武將"),
};

const InfoParamItem kCityItems[CCityInfoDlg::kItemCount] = {
    {0, 652, 120, 8, 8, 19, 2}, {0, 652, 152, 8, 8, 24, 2}, {0, 652, 184, 8, 8, 25, 2}, {0, 652, 216, 8, 8, 40, 2},
    {0, 652, 248, 8, 8, 34, 1}, {0, 652, 280, 8, 8, 35, 1}, {0, 652, 312, 8, 8, 36, 1}, {0, 652, 356, 8, 8, 17, 2},
    {0, 652, 388, 8, 8, 122, 2}, {0, 96, 420, 4, 9, 50, 1}, {0, 96, 452, 4, 9, 51, 1}, {0, 96, 484, 4, 9, 53, 1},
    {0, 96, 560, 4, 9, 55, 1}, {0, 96, 592, 4, 9, 5, 1}, {0, 96, 624, 4, 9, 98, 2}, {0, 96, 656, 4, 9, 136, 2},
    {0, 280, 420, 8, 13, 31, 1}, {0, 280, 452, 8, 13, 33, 1}, {0, 280, 484, 8, 13, 2, 1},
    {0, 280, 516, 8, 13, 30, 1}, {0, 280, 560, 8, 13, 120, 1}, {0, 280, 592, 8, 13, 104, 1},
    {0, 280, 624, 8, 13, 105, 1}};

// The maximum printed beside popular support: 750 gives " 750/1000", nine characters, the value
// width of slot 9.
constexpr int kOrderScale = 1000;
const InfoPlaceSlots kPlaceSlots {18, 19, 500000, 12, 13, CCityInfoDlg::kUnitsButton, CCityInfoDlg::kPersonsButton};

} // namespace

// The 3 is the length of kCityControls, which the base copies entry by entry, so change both
// together.
CCityInfoDlg::CCityInfoDlg(CGameData* first, const CGameDataList* list)
    : CInfoDlg(kTemplateId, list, first, &kCityKind, kCityControls, 3)
{
}

CCityInfoDlg::~CCityInfoDlg()
{
    // The window goes while the object is still a CCityInfoDlg; in the base destructor virtual
    // calls no longer reach this class. The base tests m_hWnd again.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

void CCityInfoDlg::BuildPanel()
{
    CInfoDlg::BuildPanel();
    AddPicture(87, 76, 100);
    AddFramedPlate({632, 100, 864, 432});
    AddFramedPlate({76, 400, 532, 700});
    AddTitleBar("都市情報", 4, 6, true, true);
    BuildItems(kCityItems, kItemCount, 0);
    AddHorizontalSeparator(652, 344, 192);
    AddHorizontalSeparator(96, 548, 168);
    AddHorizontalSeparator(280, 548, 232);
    AddVerticalSeparator(270, 420, 120);
    AddVerticalSeparator(270, 560, 88);
}

int CCityInfoDlg::DrawValues()
{
    auto* city = DowncastGameObject<CCityData>(GetShownRecord());
    // Leaves before LockUpdate, so a failed cast needs no unlock and the panel keeps what it
    // showed.
    if (!city)
        return 0;
    LockUpdate();
    // Ordinary cities have no special number: no second field behind the title.
    RebuildTitleBackground(true, city->GetSpecialCityNumber() != -1);
    FillParamItems(city);
    CString text;
    city->GetParamText(116, text);
    SetSecondPlate(text);
    city->GetParamText(4, text);
    SetFirstField(text);
    city->GetParamText(124, text);
    SetSecondField(text);
    // Slots 9 to 11 already hold plain parameter text from FillParamItems, so these ratios have to
    // be written after it.
    SetValueText(9, Ratio("%4d/%4d", city->GetPopularSupport(), kOrderScale), kAlignTextRight);
    SetValueText(10, Ratio("%4d/%4d", city->GetCommerce(), city->GetCommerceCap()), kAlignTextRight);
    SetValueText(11, Ratio("%4d/%4d", city->GetAgriculture(), city->GetMaxAgriculture()), kAlignTextRight);
    ShowPlaceValues(city, kPlaceSlots);
    InvalidateAll();
    UnlockUpdate();
    return 1;
}

int CCityInfoDlg::GetControlHelpMessage(int id, BOOL enabled)
{
    switch (id) {
    case kRegionsButton:
        // The regions button has the same help whether enabled or not; the other two depend on
        // their state.
        return 8349;
    case kUnitsButton:
    case kPersonsButton:
        return PlaceButtonHelp(id, enabled, kPlaceSlots);
    default:
        return CInfoDlg::GetControlHelpMessage(id, enabled);
    }
}
