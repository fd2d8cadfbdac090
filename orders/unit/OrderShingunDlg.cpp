/*
 * Runs the picking of a movement target on the main map view and in a list, both of which write
 * the same m_target. CreateControls marks the candidates and draws the starting route; after that
 * OnMapClick changes the target or the relay square, or OnListButton hides the dialog and lets the
 * list decide. The outcome stays in the members, where the getters expose it. m_mapFirst carries
 * the preferred way of picking from the settings at construction back to them at destruction.
 */
#include "orders/unit/OrderShingunDlg.h"

#include <algorithm>
#include <vector>

#include "map/ground/MapGrid.h"
#include "map/view/MainmapView.h"
#include "orders/unit/TargetList.h"
#include "panels/list/ListKinds.h"
#include "platform/win32/WindowApi.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/MapObjectData.h"
#include "world/records/SquareData.h"
#include "world/search/SquareMapping.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(COrderShingunDlg, COrderUnitDlg)

namespace {

constexpr int kRouteHint = 6112;
constexpr int kTargetHint = 6125;
constexpr int kCandidateStyle = 0;
constexpr int kRangeStyle = 5;

// Two places of the map where a relay square is fixed by hand: the march
// to map object 184 runs only from map object 45 through their own
// regions (never square 13591), and square 14798 is never a relay towards
// map object 45.
constexpr MapObjectId kGuardedTarget = 184;
constexpr MapObjectId kGuardedActor = 45;
constexpr int kRefusedTowardsGuarded = 13591;
constexpr int kRefusedTowardsActor = 14798;

// The layout has no control table (count 0, null pointer). It is static because the base class is
// handed its address.
OrderDialogLayout& Layout()
{
    static OrderDialogLayout layout {0, "COrderShingunDlg", 0x80000000, 0, 0, 0, nullptr, {0, 0, 1024, 768}};
    return layout;
}

} // namespace

int GetTargetFacilitySortKey(CChiikiBuildingData* facility)
{
    if (!facility)
        return 0;
    // The shift puts parameter 25 above parameter 29, which then only decides between equal values
    // of 25 as long as its own spread stays below 2^21; the smaller 29 ranks higher. With a valid
    // corps, 25 at 3 and 29 at 5000 the key is 6291456 - 5000 + 1048576 = 7335032; without a corps
    // it is 1043576.
    const int corps = IsGameObjectValid(facility->GetCorps()) ? facility->GetParam(25) << 21 : 0;
    return corps - facility->GetParam(29) + (1 << 20);
}

COrderShingunDlg::COrderShingunDlg(CMainmapView* owner, CMapObjectData* actor, const CGameDataList& candidates,
    CMapObjectData* target, CSquareData* relay, int listMode)
    : COrderUnitDlg(&Layout(), 0, kCommandIndex, kExplanation, owner)
    , m_actor(actor)
    , m_target(target)
    , m_relay(relay)
    , m_listMode(listMode)
    , m_mapFirst(GetGameConfig().IsTargetListFirst() ? FALSE : TRUE)
{
    m_candidates.CopyFrom(candidates);
}

COrderShingunDlg::COrderShingunDlg(CMainmapView* owner, CMapObjectData* actor, const CGameDataList& candidates,
    CSquareData* defaultDestination, CSquareData* relay)
    : COrderShingunDlg(owner, actor, candidates, nullptr, relay, kListFacilities)
{
    // Assigned in the body because a delegating constructor cannot initialise members itself. The
    // target stays null, so HasPick is false until the player chooses one.
    m_defaultDestination = defaultDestination;
}

COrderShingunDlg::~COrderShingunDlg()
{
    // Runs however the dialog ended, so a cancelled choice also leaves its way of picking in the
    // settings.
    GetGameConfig().SetTargetListFirst(m_mapFirst ? 0 : 1);
}

CSquareData* COrderShingunDlg::GetDestinationSquare() const
{
    return m_target ? GetObjectSquare(m_target) : m_defaultDestination;
}

int COrderShingunDlg::CreateControls()
{
    COrderUnitDlg::CreateControls();
    SetTitlePlate(m_listMode != kListObjects ? "選擇設施" : "選擇對象");
    if (!m_owner)
        return 1;
    // Holds back redrawing until UnlockUpdate below, so that marks, route and candidates appear
    // together. A return added between the two must unlock first.
    m_owner->LockUpdate();
    // Every square a candidate covers, so that a facility shows whole.
    CSquareList squares;
    squares.FillSquaresOfAll(m_candidates, false);
    m_owner->SetSquareMarks(squares, kCandidateStyle);
    if (IsGameObjectValid(m_actor) && m_actor->IsCity()) {
        CSquareList range;
        CNekketsuRangeMapping(m_actor).SearchList(range);
        m_owner->SetSquareMarks(range, kRangeStyle);
    }
    if (CSquareData* destination = GetDestinationSquare()) {
        if (m_relay) {
            ShowRouteViaRelay(m_actor, m_relay, destination);
        } else {
            ShowRouteTo(m_actor, destination);
            SetHint(kRouteHint);
        }
    }
    MarkCandidateObjects();
    m_owner->UnlockUpdate();
    return 1;
}

void COrderShingunDlg::MarkCandidateObjects()
{
    m_owner->MarkUnitsForAnimation(m_candidates, TRUE);
    CForceData* actorForce = IsGameObjectValid(m_actor) ? m_actor->GetForce() : nullptr;
    CMapObjectList others;
    CMapObjectList owns;
    for (CGameDataList::Position pos = m_candidates.GetHeadPosition(); pos;) {
        CGameData* object = CGameDataList::GetNext(pos);
        auto* facility = DowncastGameObject<CChiikiBuildingData>(object);
        // City facilities count as others even when they belong to the actor's force. Without a
        // valid actor the force is null, so an object that has a force counts as other too.
        const bool other = (facility && facility->IsCityFacility()) || object->GetForce() != actorForce;
        (other ? others : owns).Add(object);
    }
    m_owner->AddCandidates(nullptr, nullptr, &others, &owns);
}

void COrderShingunDlg::OnDialogShown()
{
    COrderUnitDlg::OnDialogShown();
    // Posted rather than sent: the list then opens from the message loop after this handler has
    // returned, not inside it.
    if (!m_mapFirst)
        ::PostMessage(m_hWnd, WM_COMMAND, kListButtonId, 0);
}

bool COrderShingunDlg::AcceptsRelaySquare(CSquareData* square) const
{
    if (!square || (square->GetFlags() & kStructureBits) || square == m_relay)
        return false;
    CMapObjectData* guarded = GetMapRecordById(kGuardedTarget);
    CMapObjectData* guardedActor = GetMapRecordById(kGuardedActor);
    // The test on m_target keeps a missing record from matching an unset target. Towards this
    // target a square in no region is refused, and an actor other than the guarded one gets no
    // relay square at all.
    if (m_target && m_target == guarded) {
        CChiikiBuildingData* region = square->GetChiikiBuilding();
        const bool ownRegions = region && (region == guarded || region == guardedActor);
        return m_actor == guardedActor && ownRegions && square != GetSquareByIndex(kRefusedTowardsGuarded);
    }
    if (m_target && m_target == guardedActor)
        return square != GetSquareByIndex(kRefusedTowardsActor);
    return true;
}

bool COrderShingunDlg::HasPick() const
{
    // The default destination of a retreat does not count as a pick.
    return IsGameObjectValid(m_target);
}

void COrderShingunDlg::OnMapClick(POINT point)
{
    if (!m_owner)
        return;
    CMapObjectList under;
    m_owner->CollectObjectsAtPoint(under, point, kEveryMapObject);
    // The relay square is set only where no map object lies under the pointer; a click on an
    // object that is no candidate changes nothing. A default destination is not enough either:
    // m_target must be set first.
    if (under.IsEmpty()) {
        CSquareData* square = m_owner->GetSquareAtViewPoint(point);
        if (m_target && AcceptsRelaySquare(square)) {
            m_relay = square;
            ShowRouteViaRelay(m_actor, m_relay, GetObjectSquare(m_target));
        }
        return;
    }
    CMapObjectData* chosen = ChooseCandidateAt(point, m_candidates);
    if (!chosen)
        return;
    // A second click on the target confirms it.
    if (chosen == m_target) {
        EndDialog(1);
        return;
    }
    m_target = chosen;
    // The old relay square belonged to the route to the former target, so it goes, together with
    // its mark, before the new route is drawn.
    m_relay = nullptr;
    m_owner->LockUpdate();
    m_owner->ClearRelayPoint();
    ShowRouteTo(m_actor, GetObjectSquare(m_target));
    m_owner->UnlockUpdate();
    SetHint(kTargetHint);
}

void COrderShingunDlg::OnListButton()
{
    if (m_candidates.IsEmpty())
        return;
    // Set before the list runs, so that both a choice and a cancel made in it are remembered as
    // list first; only the map button turns it back.
    m_mapFirst = FALSE;
    ::ShowWindow(m_hWnd, SW_HIDE);
    CGameDataList rows;
    TargetListRequest request;
    if (m_listMode == kListObjects) {
        rows.CopyFrom(m_candidates);
        request.kind = kTargetListMapObjects;
    } else {
        std::vector<CGameData*> facilities;
        for (CGameDataList::Position pos = m_candidates.GetHeadPosition(); pos;)
            if (CGameData* object = CGameDataList::GetNext(pos); IsCityOrFacility(object))
                facilities.push_back(object);
        // A transport lists the destinations as the transport order weighs
        // them, with the transport columns.
        if (m_listMode == kListTransport) {
            // The comparison puts the highest key first, and the stable sort keeps facilities with
            // equal keys in candidate order.
            std::stable_sort(facilities.begin(), facilities.end(), [](CGameData* a, CGameData* b) {
                return GetTargetFacilitySortKey(DynamicDowncast<CChiikiBuildingData>(a))
                    > GetTargetFacilitySortKey(DynamicDowncast<CChiikiBuildingData>(b));
            });
            request.extra = &kFacilityPageTransport;
        }
        for (CGameData* facility : facilities)
            rows.Add(facility);
        request.kind = kTargetListFacilities;
    }
    request.rows = &rows;
    request.message = GetShownExplanation();
    CGameData* chosen = nullptr;
    const int code = RunTargetList(request, chosen);
    if (code == 2) {
        OnCancel();
        return;
    }
    // A row counts only if it is among the candidates. Confirming or cancelling leaves the window
    // hidden; the other outcomes show it again.
    if (code == 1 && m_candidates.Contains(chosen)) {
        m_target = DowncastGameObject<CMapObjectData>(chosen);
        OnOK();
        return;
    }
    // The map button, or a row that is no candidate: back on the map.
    if (code == kTargetListMapButton)
        m_mapFirst = TRUE;
    ::ShowWindow(m_hWnd, SW_SHOW);
}

