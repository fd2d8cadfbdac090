/*
 * Fills a corps' panel on top of CInfoDlg, with an officer card in place of a map snapshot.
 * BuildPanel lays out the card plates and 17 parameter slots, which FillParamItems can fill
 * without any ratio written over them. DrawValues then sets the card to the leader and decides
 * which buttons are usable for the shown corps.
 */
#include "panels/info/CorpsInfoDlg.h"

#include "world/lists/UnitList.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(CCorpsInfoDlg, CInfoDlg)

namespace {

const InfoDlgKind kCorpsKind {8358, 4, 5, 16, {0, 0, 0, 0}};

const DialogControl kCorpsControls[] = {
    CInfoDlg::RelatedButton(CCorpsInfoDlg::kCitiesButton, 497, "都市"),
    CInfoDlg::RelatedButton(CCorpsInfoDlg::kRegionsButton, 541, "地域"),
    CInfoDlg::RelatedButton(CCorpsInfoDlg::kUnitsButton, 585, "部隊"),
    CInfoDlg::RelatedButton(CCorpsInfoDlg::kPersonsButton, 629, "武將"),
    CInfoDlg::CardControl(),
};

// Regions and persons carry the same message twice, so their help does not change with the
// button's state.
const InfoButtonHelp kCorpsHelp[] = {{CCorpsInfoDlg::kCitiesButton, 8347, 8348},
    {CCorpsInfoDlg::kRegionsButton, 8349, 8349}, {CCorpsInfoDlg::kUnitsButton, 8350, 8351},
    {CCorpsInfoDlg::kPersonsButton, 8353, 8353}};

const InfoParamItem kCorpsItems[CCorpsInfoDlg::kItemCount] = {{2, 366, 120, 4, 8, 2, 2}, {2, 366, 152, 4, 8, 140, 1},
    {2, 366, 184, 4, 8, 178, 1}, {2, 524, 120, 4, 10, 78, 2}, {2, 524, 152, 4, 10, 79, 2}, {0, 96, 288, 8, 8, 27, 1},
    {0, 96, 320, 8, 8, 28, 1}, {0, 96, 352, 8, 8, 29, 1}, {0, 96, 384, 8, 8, 30, 1}, {0, 304, 288, 8, 7, 160, 1},
    {0, 304, 320, 8, 7, 162, 1}, {0, 304, 352, 8, 7, 164, 1}, {0, 304, 384, 8, 7, 166, 1}, {0, 504, 288, 8, 8, 168, 1},
    {0, 504, 320, 8, 8, 170, 1}, {0, 504, 352, 8, 8, 172, 1}, {0, 504, 384, 8, 8, 174, 1}};

// The corps' cities: the cities button leads to them.
constexpr int kCityCountParam = 140;

} // namespace

// The 5 counts the four related buttons and the card in kCorpsControls.
CCorpsInfoDlg::CCorpsInfoDlg(CGameData* first, const CGameDataList* list)
    : CInfoDlg(kTemplateId, list, first, &kCorpsKind, kCorpsControls, 5)
{
}

CCorpsInfoDlg::~CCorpsInfoDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

void CCorpsInfoDlg::BuildPanel()
{
    CInfoDlg::BuildPanel();
    AddCardPlates({76, 100, 702, 260}, {76, 268, 716, 428}, "軍團情報", 12, "都督");
    BuildItems(kCorpsItems, kItemCount, 0);
    AddVerticalSeparator(294, 288, 120);
    AddVerticalSeparator(494, 288, 120);
}

int CCorpsInfoDlg::DrawValues()
{
    auto* corps = DowncastGameObject<CForceData>(GetShownRecord());
    if (!corps)
        return 0;
    LockUpdate();
    FillParamItems(corps);
    CString text;
    corps->GetParamText(155, text);
    SetSecondPlate(text);
    m_cardControl.SetGameObject(corps->GetLeader());
    // Set for each record drawn, in both directions; otherwise a button disabled for one corps
    // would stay disabled for the next.
    EnableControl(kCitiesButton, corps->GetParam(kCityCountParam) > 0);
    CUnitList units;
    corps->GetCorpsUnits(units);
    // Having units is not enough: with three units of which one is on a field order the count is 1
    // and the button works, with none it is disabled.
    EnableControl(kUnitsButton, CountFieldOrderUnits(units) > 0);
    InvalidateAll();
    UnlockUpdate();
    return 1;
}

int CCorpsInfoDlg::GetControlHelpMessage(int id, BOOL enabled)
{
    // The 4 is the length of kCorpsHelp. The card has no entry there, so it falls through to the
    // base and ends with no help text.
    const int help = FindButtonHelp(id, enabled, kCorpsHelp, 4);
    return help != -1 ? help : CInfoDlg::GetControlHelpMessage(id, enabled);
}
