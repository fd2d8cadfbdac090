/*
 * Lets the player choose the square for a works site, and optionally a relay square, by clicking
 * on the live map. CreateControls marks refused squares and shows an earlier choice again; after
 * that OnMapClick changes m_site and m_relay, and OnWndMsg makes the pointer's pictures follow
 * CanPlaceWorks. The command number selects the layout, the required square flag and the picture
 * set. The leaf classes differ only in that number, and CreateKousakuDlg picks the leaf from the
 * kind of works.
 */
#include "orders/unit/OrderKousakuDlg.h"

#include "commands/DeployExec.h"
#include "map/view/MainmapView.h"
#include "platform/win32/WindowApi.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/MapGeometry.h"
#include "world/records/MapObjectData.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(COrderKousakuDlg, COrderUnitDlg)

namespace {

constexpr int kRouteHint = 6112;
constexpr int kSiteHint = 6125;
constexpr int kRefusedStyle = 0;
constexpr WORD kLargeWorksFlag = 0x0001;
constexpr WORD kBFlag = 0x1000;
constexpr WORD kAFlag = 0x2000;

// One layout record a leaf: the whole screen is the live map.
OrderDialogLayout& Layout(int commandIndex)
{
    // One static slot for each command, so the pointer handed to the dialog outlives the
    // constructor call. The command must lie between kFirstCommand and kLastCommand, as it is used
    // as an index without a check.
    static OrderDialogLayout layouts[COrderKousakuDlg::kLastCommand - COrderKousakuDlg::kFirstCommand + 1];
    OrderDialogLayout& layout = layouts[commandIndex - COrderKousakuDlg::kFirstCommand];
    layout = OrderDialogLayout {0, "COrderKousakuDlg", 0x80000000, 0, 0, 0, nullptr, {0, 0, 1024, 768}};
    return layout;
}

} // namespace

// Site and relay start from the settings, so a player who comes back finds his earlier choice. The
// owner may be null; CreateControls, OnMapClick and OnWndMsg each test it.
COrderKousakuDlg::COrderKousakuDlg(OrderDialogLayout* layout, int commandIndex, CMainmapView* owner,
    CMapObjectData* actor, const CChiikiBuildingList& regions, const CHoushinKetteiData& settings)
    : COrderUnitDlg(layout, 0, commandIndex, kExplanation, owner)
    , m_commandIndex(commandIndex)
    , m_actor(actor)
    , m_site(settings.site)
    , m_relay(settings.relay)
{
    m_regions.CopyFrom(regions);
}

// Among the leaf commands 40 to 50, the even ones from 44 to 48 need the A flag and the odd ones
// from 45 to 49 the B flag. The rest, 40 to 43 and 50, need the large works flag.
WORD COrderKousakuDlg::GetSiteFlag() const
{
    switch (m_commandIndex) {
    case 44:
    case 46:
    case 48:
        return kAFlag;
    case 45:
    case 47:
    case 49:
        return kBFlag;
    default:
        return kLargeWorksFlag;
    }
}

bool COrderKousakuDlg::CanPlaceWorks(CSquareData* square) const
{
    if (!IsGameObjectValid(square))
        return false;
    const POINT at = square->GetPosition();
    // The outermost ring of the map is refused: on a map 100 squares wide, x may run from 1 to 98.
    if (at.x <= 0 || at.y <= 0 || at.x >= GetMapWidth() - 1 || at.y >= GetMapHeight() - 1)
        return false;
    CChiikiBuildingData* region = square->GetChiikiBuilding();
    // The region must be one of those the caller offered, not merely a valid one.
    if (!IsGameObjectValid(region) || !m_regions.Contains(region))
        return false;
    CSquareList footprint;
    footprint.FillFootprint(GetWorksKind(), square, false);
    const WORD flag = GetSiteFlag();
    for (CGameDataList::Position pos = footprint.GetHeadPosition(); pos;) {
        auto* part = DowncastGameObject<CSquareData>(CGameDataList::GetNext(pos));
        // Each square of the footprint must lie in the same region as the clicked one and carry
        // the flag, so works cannot straddle two regions.
        if (!part || part->GetChiikiBuilding() != region || (part->GetFlags() & flag) == 0)
            return false;
    }
    return true;
}

// Tests each square alone: its flag, and whether its region is valid and vacant. The footprint and
// m_regions are not considered, so an unmarked square can still be turned down by CanPlaceWorks,
// which decides on a click. Needs an owner.
void COrderKousakuDlg::MarkRefusedSquares()
{
    const WORD flag = GetSiteFlag();
    CSquareList refused;
    for (int i = 0; i < GetMapWidth() * GetMapHeight(); ++i) {
        CSquareData* square = GetSquareByIndex(i);
        if (!square)
            continue;
        CChiikiBuildingData* region = square->GetChiikiBuilding();
        if ((square->GetFlags() & flag) == 0 || !IsGameObjectValid(region) || !region->IsVacant())
            refused.Add(square);
    }
    m_owner->SetSquareMarks(refused, kRefusedStyle);
    m_owner->EnableRegionHover();
}

int COrderKousakuDlg::CreateControls()
{
    COrderUnitDlg::CreateControls();
    SetTitlePlate("選擇地域");
    HideListButton();
    // Without a map view only the base controls are set up; everything below uses the owner.
    if (!m_owner)
        return 1;
    m_owner->LockUpdate();
    MarkRefusedSquares();
    // An earlier choice is drawn again, through the relay if there was one. The route hint is set
    // only for a site without a relay.
    if (m_site && m_relay) {
        ShowRouteViaRelay(m_actor, m_relay, m_site);
        m_owner->SetPictureSquare(m_site);
    } else if (m_site) {
        ShowRouteTo(m_actor, m_site);
        m_owner->SetPictureSquare(m_site);
        SetHint(kRouteHint);
    }
    // Picture sets are numbered from the first command, so the set is the command's distance from
    // kFirstCommand.
    m_owner->SetPictureSet(m_commandIndex - kFirstCommand);
    m_owner->UnlockUpdate();
    return 1;
}

// Draws a newly chosen site. OnMapClick has just cleared m_relay, so the relay point is removed
// from the map as well and the route runs straight to the site. The caller has already checked the
// owner.
void COrderKousakuDlg::ShowSite()
{
    m_owner->LockUpdate();
    m_owner->ClearRelayPoint();
    ShowRouteTo(m_actor, m_site);
    m_owner->SetPictureSquare(m_site);
    m_owner->SetPictureSet(m_commandIndex - kFirstCommand);
    m_owner->UnlockUpdate();
    SetHint(kSiteHint);
}

void COrderKousakuDlg::OnMapClick(POINT point)
{
    if (!m_owner)
        return;
    CSquareData* square = m_owner->GetSquareAtViewPoint(point);
    // The site test comes before the relay test, so a square that can take the works always
    // becomes or confirms the site and never a relay.
    if (CanPlaceWorks(square)) {
        // A second click on the site confirms it.
        if (square == m_site) {
            EndDialog(1);
            return;
        }
        m_site = square;
        // A relay belonged to the route to the old site, so a new site starts without one.
        m_relay = nullptr;
        ShowSite();
        return;
    }
    // A relay needs a chosen site and a square without structure bits. Clicking the current relay
    // again changes nothing.
    if (m_site && square && !(square->GetFlags() & kStructureBits) && square != m_relay) {
        m_relay = square;
        ShowRouteViaRelay(m_actor, m_relay, m_site);
    }
}

BOOL COrderKousakuDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_MOUSEMOVE && m_owner) {
        // The macros keep the sign of the coordinates, which can be negative when the pointer is
        // left of or above the window.
        const POINT point {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int allowed = CanPlaceWorks(m_owner->GetSquareAtViewPoint(point)) ? 1 : 0;
        // The owner is told only when the answer changes, not on each mouse move. The message goes
        // on to the base class either way.
        if (allowed != m_allowedShown) {
            m_allowedShown = allowed;
            m_owner->SetPointerPicturesBright(allowed ? TRUE : FALSE);
        }
    }
    return COrderUnitDlg::OnWndMsg(message, wParam, lParam, result);
}

// The command is given once and used for both the layout and the base class, so the two cannot
// disagree. The layout is fetched before the base constructor runs, which is why Layout is a free
// function.
#define IMPLEMENT_KOUSAKU_LEAF(name, command)                                                                          \
    IMPLEMENT_DYNAMIC(name, COrderKousakuDlg)                                                                          \
    name::name(CMainmapView* owner, CMapObjectData* actor, const CChiikiBuildingList& regions,                         \
        const CHoushinKetteiData& settings)                                                                            \
        : COrderKousakuDlg(&Layout(command), command, owner, actor, regions, settings)                                 \
    {                                                                                                                  \
    }

// The numbers here must match the cases in CreateKousakuDlg; otherwise a kind of works would open
// with another command's flag and pictures.
IMPLEMENT_KOUSAKU_LEAF(COrderJinDlg, 40)
IMPLEMENT_KOUSAKU_LEAF(COrderTorideDlg, 41)
IMPLEMENT_KOUSAKU_LEAF(COrderYaguraDlg, 42)
IMPLEMENT_KOUSAKU_LEAF(COrderJousaiDlg, 43)
IMPLEMENT_KOUSAKU_LEAF(COrderSakuADlg, 44)
IMPLEMENT_KOUSAKU_LEAF(COrderSakuBDlg, 45)
IMPLEMENT_KOUSAKU_LEAF(COrderDoshaADlg, 46)
IMPLEMENT_KOUSAKU_LEAF(COrderDoshaBDlg, 47)
IMPLEMENT_KOUSAKU_LEAF(COrderDoruiADlg, 48)
IMPLEMENT_KOUSAKU_LEAF(COrderDoruiBDlg, 49)
IMPLEMENT_KOUSAKU_LEAF(COrderSekiheiDlg, 50)

std::unique_ptr<COrderKousakuDlg> CreateKousakuDlg(int kind, CMainmapView* owner, CMapObjectData* actor,
    const CChiikiBuildingList& regions, const CHoushinKetteiData& settings)
{
    // The kind of works becomes a command number by adding a fixed offset.
    switch (kind + COrderKousakuDlg::kKindOffset) {
    case 40:
        return std::make_unique<COrderJinDlg>(owner, actor, regions, settings);
    case 41:
        return std::make_unique<COrderTorideDlg>(owner, actor, regions, settings);
    case 42:
        return std::make_unique<COrderYaguraDlg>(owner, actor, regions, settings);
    case 43:
        return std::make_unique<COrderJousaiDlg>(owner, actor, regions, settings);
    case 44:
        return std::make_unique<COrderSakuADlg>(owner, actor, regions, settings);
    case 45:
        return std::make_unique<COrderSakuBDlg>(owner, actor, regions, settings);
    case 46:
        return std::make_unique<COrderDoshaADlg>(owner, actor, regions, settings);
    case 47:
        return std::make_unique<COrderDoshaBDlg>(owner, actor, regions, settings);
    case 48:
        return std::make_unique<COrderDoruiADlg>(owner, actor, regions, settings);
    case 49:
        return std::make_unique<COrderDoruiBDlg>(owner, actor, regions, settings);
    case 50:
        return std::make_unique<COrderSekiheiDlg>(owner, actor, regions, settings);
    // A kind without a dialog gives null, which RunKousakuDialog answers as a cancelled order.
    default:
        return nullptr;
    }
}
