/*
 * Runs an order dialog as a thin layer over the live map. Mouse messages get the dialog's own
 * handling first and are then posted to the map window; a release that hits neither the dialog's
 * buttons nor the panel goes to OnMapClick as a possible pick. Opening slides the main panel aside
 * and OnDestroy brings it back, with m_panelPutAside pairing the two. Routes and marks are drawn
 * on the owner view's layers, which ClearMapLayers empties on cancel and after a run that ends
 * with a pick. Without an owner view the map and panel steps are skipped.
 */
#include "orders/base/OrderUnitDlg.h"

#include <cstring>

#include "framework/draw/Sprite.h"
#include "framework/draw/VisualObject.h"
#include "map/panel/VornMainDlg.h"
#include "map/view/MainmapView.h"
#include "platform/win32/WindowApi.h"
#include "ui/dialog/ExplanationLine.h"
#include "ui/dialog/PartsBitmapBuilder.h"
#include "map/ground/MapGrid.h"
#include "ui/dialog/MapObjectMenu.h"
#include "ui/message/MessageText.h"
#include "world/lists/MapLists.h"
#include "world/records/MapObjectData.h"
#include "world/records/SquareData.h"
#include "world/search/UnitMapping.h"

IMPLEMENT_DYNAMIC(COrderUnitDlg, COrderDlg)

static_assert(COrderUnitDlg::kEveryMapObject
    == (kPickOwnFacilities | kPickOwnUnits | kPickCorpsFacilities | kPickCorpsUnits | kPickOtherFacilities
        | kPickOtherUnits));

namespace {

constexpr LONG kButtonWidth = 88;
constexpr LONG kButtonHeight = 44;
// A button of 88 by 44 at -100, -100 ends at -12, -56, so no part of it shows before
// CreateControls moves it.
constexpr LONG kOffScreen = -100;
constexpr POINT kBarAt {808, 657};
constexpr LONG kBarDepth = 2;
constexpr POINT kListAt {834, 680};
constexpr POINT kCancelAt {921, 680};
constexpr POINT kCancelAloneAt {922, 680};
constexpr LONG kBarShift = 22;
constexpr BlendMode kPictureBlend = 64;
constexpr LONG kPlateDepth = 3;
constexpr LONG kTitleDepth = 4;
constexpr POINT kTitleAt {61, 12};
constexpr int kTitleCharWidth = 24;
constexpr int kTitleColour = 14;
constexpr int kTitleOutline = 10;
constexpr int kTitleFont = 0;

CVornMainDlg* PanelOf(CMainmapView* view)
{
    // Null when there is no view or its panel is of another type, so callers test the result
    // before using it.
    return view ? dynamic_cast<CVornMainDlg*>(view->GetMainPanelDialog()) : nullptr;
}

void MoveObject(CVisualObject* object, POINT to)
{
    if (object)
        object->SetPos(to.x, to.y);
}

} // namespace

CSquareData* GetObjectSquare(CMapObjectData* object)
{
    if (!IsGameObjectValid(object))
        return nullptr;
    const POINT at = object->GetSquarePosition();
    return GetMapSquare(at.x, at.y);
}

COrderUnitDlg::COrderUnitDlg(
    OrderDialogLayout* layout, DWORD unused, int commandIndex, int defaultExplanation, CMainmapView* owner)
    : COrderDlg(layout, unused, commandIndex, defaultExplanation, FALSE)
    , m_owner(owner)
{
    // A call from the constructor reaches this class's CreateStandardControls, not an override in
    // a derived dialog.
    CreateStandardControls();
}

COrderUnitDlg::~COrderUnitDlg()
{
    // The drawables are members: the window goes while they still exist.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

void COrderUnitDlg::CreateStandardControls()
{
    const struct {
        int id;
        LPCSTR caption;
    } buttons[2] = {{kListButtonId, "一覽"}, {kOrderCancelId, "中止"}};
    for (int i = 0; i < 2; ++i) {
        // The cast assigns just the DialogControl part of the extended entry, which is why pNext
        // is set on its own before the entry is added.
        static_cast<DialogControl&>(m_buttonEntries[i])
            = MakeGameControl(kKindTextButton, kCtlPushButton | kOrderControlFlag, static_cast<DWORD>(buttons[i].id),
                kOffScreen, kOffScreen, kButtonWidth, kButtonHeight, buttons[i].caption);
        m_buttonEntries[i].pNext = nullptr;
        AddControlEntry(&m_buttonEntries[i]);
    }
    AddExplanationLine();
}

BOOL COrderUnitDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(LOWORD(wParam))) {
    case kListButtonId:
        OnListButton();
        return TRUE;
    default:
        // 中止 cancels as in every order dialog.
        return COrderDlg::OnCommand(wParam, lParam);
    }
}

int COrderUnitDlg::DoModal()
{
    const int code = COrderDlg::DoModal();
    // After a cancel the pick is already dropped and the layers are cleared by OnCancel. HasPick
    // is false in this class, so a derived dialog that leaves layers behind must override it to
    // have them cleared here.
    if (HasPick())
        ClearMapLayers();
    return code;
}

void COrderUnitDlg::OnCancel()
{
    DropPick();
    ClearMapLayers();
    COrderDlg::OnCancel();
}

int COrderUnitDlg::CreateControls()
{
    // No frame, title or confirm buttons of the order dialog: a bar instead.
    CVornDlg::CreateControls();
    if (CVornMainDlg* panel = PanelOf(m_owner)) {
        // The returned value is kept so that OnDestroy can pass it back and the panel returns to
        // the state it had before.
        m_panelState = panel->SlideObjectPanel(FALSE, TRUE);
        panel->SetFaceHidden(TRUE);
        m_panelPutAside = TRUE;
    }
    if (CDIB* bar = NewPictureDrawable(kBarPicture)) {
        bar->m_blendMode = kPictureBlend;
        // When the bar cannot be added, no object list holds it and it has to be released here.
        if (!AddVisualObject(bar, kBarAt.x, kBarAt.y, kBarDepth, kBarFlag))
            CSprite::Release(bar);
    }
    const struct {
        CVornTextBtn& button;
        int id;
        PictureId face;
        POINT at;
        BOOL cancel;
    } buttons[2] = {{m_listButton, kListButtonId, kListFace, kListAt, FALSE},
        {m_unitCancel, kOrderCancelId, kCancelFace, kCancelAt, TRUE}};
    // The two controls exist already, parked off screen. They get their faces and styles first and
    // then move into view; MoveObject passes over a control that has no object.
    for (const auto& b : buttons) {
        b.button.SetPicture(b.face);
        StyleConfirmButton(b.button, b.cancel);
        MoveObject(GetControlObject(b.id), b.at);
    }
    SetRefreshInterval(kRefreshInterval);
    return 1;
}

CDIB* COrderUnitDlg::GetControlPicture(int id)
{
    if (id == kListButtonId)
        return &m_listButton;
    if (id == kOrderCancelId)
        return &m_unitCancel;
    return COrderDlg::GetControlPicture(id);
}

void COrderUnitDlg::Refresh()
{
    CVornDlg::Refresh();
    if (m_owner)
        m_owner->PumpFrames();
}

void COrderUnitDlg::OnDestroy()
{
    COrderDlg::OnDestroy();
    if (!m_panelPutAside)
        return;
    // The flag falls before the panel moves, so a second OnDestroy does not slide it again. If no
    // panel was put aside at opening, this part is never reached.
    m_panelPutAside = FALSE;
    if (CVornMainDlg* panel = PanelOf(m_owner)) {
        panel->SlideObjectPanel(m_panelState, TRUE);
        panel->SetFaceHidden(FALSE);
    }
}

BOOL COrderUnitDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const BOOL handled = COrderDlg::OnWndMsg(message, wParam, lParam, result);
    // Messages are posted, not sent, so the map deals with them later from the queue. The
    // coordinates in lParam go over unchanged, which requires the dialog and the map window to
    // share one client origin.
    const HWND map = m_owner ? m_owner->m_hWnd : nullptr;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
        if (map)
            ::PostMessage(map, message, wParam, lParam);
        break;
    case WM_LBUTTONUP: {
        const POINT point {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (map)
            ::PostMessage(map, message, CMainmapView::kPostedKeyFlags, lParam);
        if (CVornMainDlg* panel = PanelOf(m_owner))
            panel->ClickOverviewMap(point);
        // The flag is set before OnMapClick so that a derived dialog can already ask
        // IsClickConsumed there. The release posted above is still in the queue when OnMapClick
        // starts.
        m_clickConsumed = IsReleaseConsumed(point);
        if (!m_clickConsumed)
            OnMapClick(point);
        break;
    }
    default:
        break;
    }
    return handled;
}

BOOL COrderUnitDlg::IsReleaseConsumed(POINT point)
{
    // While an edge cursor is shown, the release counts as consumed wherever it fell, so the tests
    // below are not needed.
    if (m_owner && m_owner->IsEdgeCursorShown())
        return TRUE;
    // The panel's window covers the screen; only its pictures are the panel.
    if (CVornMainDlg* panel = PanelOf(m_owner))
        if (panel->HitOverviewMap(point) || panel->GetObjectList()->HitTest(point.x, point.y, nullptr))
            return TRUE;
    for (int id : {kListButtonId, static_cast<int>(kOrderCancelId)}) {
        RECT button {};
        CVisualObject* object = GetControlObject(id);
        // An object with a negative m_z is passed over, so its rectangle does not swallow a pick
        // on the map beneath it.
        if (object && object->m_z >= 0) {
            object->GetRect(&button);
            if (PtInRect(&button, point))
                return TRUE;
        }
    }
    return FALSE;
}

void COrderUnitDlg::SetTitlePlate(LPCSTR text)
{
    const int length = text ? static_cast<int>(std::strlen(text)) : 0;
    m_titlePlateText = text ? text : "";
    // Two bytes make one character: a text of 8 bytes gives 4 middle parts and a text box of 4 *
    // 24 = 96 pixels. An odd last byte is not counted.
    const int characters = length / 2;
    const SIZE left = PictureSizeOr0(kPlateLeft);
    const int width
        = static_cast<int>(left.cx + characters * PictureSizeOr0(kPlateMiddle).cx + PictureSizeOr0(kPlateRight).cx);
    LockUpdate();
    m_titlePlate.Create("", width, static_cast<int>(left.cy), 1, kPlateLeft, kPlateMiddle, kPlateRight);
    m_titlePlate.SetPlateBlend(kPictureBlend);
    m_titleText.SetText(
        text, characters * kTitleCharWidth, kTitleCharWidth, kTitleColour, kTitleFont, kAlignTextCentre);
    m_titleText.SetOutlineColor(kTitleOutline);
    // The plate and the text are members and join the object list once. Later calls change their
    // contents and leave them where they are.
    if (!m_titleShown) {
        AddVisualObject(&m_titlePlate, 0, 0, kPlateDepth, 0);
        AddVisualObject(&m_titleText, kTitleAt.x, kTitleAt.y, kTitleDepth, 0);
        m_titleShown = TRUE;
    }
    InvalidateAll();
    UnlockUpdate();
}

void COrderUnitDlg::HideListButton()
{
    LockUpdate();
    // Moves the flagged bar from x 808 to 830. Each call shifts it again, so one call is enough,
    // and it must come after CreateControls, which would otherwise put 中止 back at its place beside
    // 一覽.
    for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
        if (object->m_dwFlags & kBarFlag)
            object->SetPos(object->m_x + kBarShift, object->m_y);
    }
    HideControl(kListButtonId);
    EnableControl(kListButtonId, FALSE);
    MoveObject(GetControlObject(kOrderCancelId), kCancelAloneAt);
    UnlockUpdate();
}

void COrderUnitDlg::SetHint(int message)
{
    m_explanation.SetHintText(GetMessageText(static_cast<DWORD>(message)), TRUE);
    if (CVisualObject* line = GetControlObject(kExplanationLineId)) {
        LockUpdate();
        line->Invalidate();
        UnlockUpdate();
    }
}

void COrderUnitDlg::ShowRouteViaRelay(CMapObjectData* actor, CSquareData* relay, CSquareData* target)
{
    if (!m_owner || !actor || !relay || !target || (relay->GetFlags() & kStructureBits))
        return;
    CChiikiBuildingData* closed = target->GetBuildingAt();
    const POINT at = actor->GetSquarePosition();
    CSquareList route;
    CSquareList onward;
    CUnitSquareAvoidMapping(actor, closed, GetMapSquare(at.x, at.y), relay).SearchList(route);
    CUnitSquareAvoidMapping(actor, closed, relay, target).SearchList(onward);
    // The relay square ends the first leg and starts the second: once.
    if (!route.IsEmpty())
        route.RemoveTail();
    // Legs A, B, R and R, C, T join to A, B, R, C, T. If the first search found nothing, the
    // onward leg stands alone.
    route.AddFrom(onward);
    m_owner->LockUpdate();
    m_owner->ClearAnimatedMarks();
    m_owner->ClearRelayPoint();
    m_owner->AddAnimatedMarks(route);
    const POINT relayAt = relay->GetPosition();
    m_owner->SetRelayPoint(CSquarePos(relayAt.x, relayAt.y));
    m_owner->UnlockUpdate();
}

void COrderUnitDlg::ShowRouteTo(CMapObjectData* actor, CSquareData* target)
{
    if (!m_owner || !actor || !target)
        return;
    CUnitSquareMapping search;
    search.InitFromMapObject(actor, target);
    CSquareList route;
    search.SearchList(route);
    m_owner->LockUpdate();
    // The old marks go even when the search found no route, so a route to an earlier target does
    // not stay on the map.
    m_owner->ClearAnimatedMarks();
    m_owner->AddAnimatedMarks(route);
    m_owner->UnlockUpdate();
}

void COrderUnitDlg::ClearMapLayers()
{
    if (!m_owner)
        return;
    m_owner->LockUpdate();
    m_owner->ClearSquareMarks();
    m_owner->DisableRegionHover();
    m_owner->ClearAnimatedMarks();
    m_owner->ClearRelayPoint();
    m_owner->SetPointerPicturesBright(FALSE);
    m_owner->HidePointerPictures();
    m_owner->ClearSquarePictures();
    m_owner->ClearCandidatesAndRedraw();
    m_owner->UnlockUpdate();
}

CMapObjectData* COrderUnitDlg::ChooseCandidateAt(POINT point, const CGameDataList& candidates)
{
    if (!m_owner)
        return nullptr;
    CMapObjectList under;
    m_owner->CollectObjectsAtPoint(under, point, kEveryMapObject);
    // Filtering the objects under the point, not the candidates, keeps the map's order in the menu
    // and leaves out candidates that lie elsewhere.
    CMapObjectList offered;
    for (CGameDataList::Position pos = under.GetHeadPosition(); pos;)
        if (CGameData* object = CGameDataList::GetNext(pos); candidates.Contains(object))
            offered.Add(object);
    return ChooseMapObjectByMenu(offered, point);
}

bool COrderUnitDlg::IsCityOrFacility(const CGameData* object)
{
    return object && (object->GetKind() == kGameDataBuilding || object->GetKind() == kGameDataCity);
}
