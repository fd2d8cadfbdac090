/*
 * Lets the player pick one target either by clicking the main map or from a list, and switches
 * between the two until one side confirms or cancels. RunMapObjectSelection drives the loop: it
 * hides the calling dialog, opens the map dialog or the list, and reads the end code to see
 * whether to change sides. The map dialog marks its candidates when its controls are created and
 * ends with 1 as soon as a click lands on a candidate. The side in use at the end is stored in the
 * settings for the three kinds that remember it.
 */
#include "orders/unit/SelectMapObjectDlg.h"

#include "framework/view/GameDoc.h"
#include "framework/window/GameApp.h"
#include "map/view/MainmapView.h"
#include "platform/win32/WindowApi.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/MapGeometry.h"
#include "world/records/MapObjectData.h"
#include "world/records/SquareData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CSelectMapObjectDlg, COrderUnitDlg)

namespace {

constexpr int kPickCommand = 39;
// An inclusive range of caller commands: 25 and 31 are marked as stratagems, 24 and 32 are not.
constexpr int kFirstStratagem = 25;
constexpr int kLastStratagem = 31;

OrderDialogLayout& Layout()
{
    static OrderDialogLayout layout {0, "CSelectMapObjectDlg", 0x80000000, 0, 0, 0, nullptr, {0, 0, 1024, 768}};
    return layout;
}

// The main map view shown under the main view id of the application's document.
CMainmapView* FindMainmapView()
{
    // Each step may come up empty, in which case the answer is null; the map dialog tests its
    // owner before using it.
    auto* app = dynamic_cast<CGameApp*>(AfxGetApp());
    CGameDoc* doc = app ? app->GetGameDoc() : nullptr;
    return doc ? DynamicDowncast<CMainmapView>(doc->FindView(CGameDoc::kMainViewId)) : nullptr;
}

// The calling dialog out of sight while the map or the list runs.
class CCallerAside {
public:
    // Only a caller that is visible now is remembered. One that was already hidden, has no window
    // or is null stays untouched, and the destructor then does nothing.
    explicit CCallerAside(COrderDlg* caller)
        : m_caller(caller && caller->m_hWnd && ::IsWindowVisible(caller->m_hWnd) ? caller : nullptr)
    {
        if (m_caller)
            ::ShowWindow(m_caller->m_hWnd, SW_HIDE);
    }
    ~CCallerAside()
    {
        if (!m_caller)
            return;
        ::ShowWindow(m_caller->m_hWnd, SW_SHOW);
        ::SetFocus(m_caller->m_hWnd);
        // The whole caller is invalidated inside an update lock, so that it is redrawn as one
        // after it was out of sight.
        m_caller->LockUpdate();
        m_caller->InvalidateAll();
        m_caller->UnlockUpdate();
    }
    // A copy would show and focus the caller a second time, and too early if the copy ended first.
    CCallerAside(const CCallerAside&) = delete;
    CCallerAside& operator=(const CCallerAside&) = delete;

private:
    COrderDlg* m_caller;
};

} // namespace

CSelectMapObjectDlg::CSelectMapObjectDlg(
    CMainmapView* owner, const CGameDataList& candidates, int callerCommand, int explanation, int mode)
    : COrderUnitDlg(&Layout(), 0, kPickCommand, explanation, owner)
    , m_callerCommand(callerCommand)
    , m_mode(mode)
{
    // The dialog works on its own list, so later changes to the caller's list do not alter which
    // clicks count.
    m_candidates.CopyFrom(candidates);
}

CSelectMapObjectDlg::~CSelectMapObjectDlg() = default;

int CSelectMapObjectDlg::CreateControls()
{
    // The base opening comes first because the marking methods below set the title plate.
    COrderUnitDlg::CreateControls();
    if (m_mode == kRegionMode)
        MarkRegions();
    else
        MarkObjects();
    return 1;
}

void CSelectMapObjectDlg::MarkRegions()
{
    SetTitlePlate("選擇地域");
    if (!m_owner)
        return;
    CSquareList squares;
    for (int i = 0; i < GetMapWidth() * GetMapHeight(); ++i) {
        CSquareData* square = GetSquareByIndex(i);
        // Walks the whole map and keeps the squares whose region belongs to a candidate. The same
        // flag test is made in OnMapClick, so a square that takes no pick is not marked either.
        if (square && !(square->GetFlags() & kNoPickFlag) && m_candidates.Contains(square->GetChiikiBuilding()))
            squares.Add(square);
    }
    m_owner->LockUpdate();
    m_owner->SetSquareMarks(squares, 0);
    m_owner->EnableRegionHover();
    m_owner->UnlockUpdate();
}

void CSelectMapObjectDlg::MarkObjects()
{
    // Both flags start true and one object of another sort clears them. Three units give the unit
    // title, a unit and a city the general one, and an empty list the facility title, since that
    // flag is tested first.
    bool allFacilities = true;
    bool allUnits = true;
    for (CGameDataList::Position pos = m_candidates.GetHeadPosition(); pos;) {
        CGameData* object = CGameDataList::GetNext(pos);
        allFacilities = allFacilities && IsCityOrFacility(object);
        allUnits = allUnits && object->GetKind() == kGameDataUnit;
    }
    SetTitlePlate(allFacilities ? "選擇設施" : allUnits ? "選擇部隊" : "選擇對象");
    if (!m_owner)
        return;
    const BOOL stratagem = m_callerCommand >= kFirstStratagem && m_callerCommand <= kLastStratagem;
    // Every square a candidate covers, so that a facility shows whole.
    CSquareList squares;
    squares.FillSquaresOfAll(m_candidates, false);
    m_owner->LockUpdate();
    m_owner->MarkCandidates(m_candidates, stratagem, FALSE);
    m_owner->SetSquareMarks(squares, 0);
    m_owner->UnlockUpdate();
}

int CSelectMapObjectDlg::DoModal()
{
    // Opening the dialog replaces the marks on the map, so the four candidate lists of the view
    // are copied before the base DoModal and added again after it. Four empty lists need no call.
    CMapObjectList kept[4];
    if (m_owner)
        for (int place = 0; place < 4; ++place)
            kept[place].CopyFrom(m_owner->GetCandidates(place));
    const int code = COrderUnitDlg::DoModal();
    if (m_owner && (!kept[0].IsEmpty() || !kept[1].IsEmpty() || !kept[2].IsEmpty() || !kept[3].IsEmpty()))
        m_owner->AddCandidates(&kept[0], &kept[1], &kept[2], &kept[3]);
    return code;
}

bool CSelectMapObjectDlg::HasPick() const
{
    return IsGameObjectValid(m_target);
}

void CSelectMapObjectDlg::OnMapClick(POINT point)
{
    if (!m_owner)
        return;
    if (m_mode == kRegionMode) {
        CSquareData* square = m_owner->GetSquareAtViewPoint(point);
        // The building is stored before it is known to be a candidate; the test at the end of this
        // method decides whether the click ends the dialog.
        if (square && !(square->GetFlags() & kNoPickFlag))
            m_target = square->GetChiikiBuilding();
    } else {
        // A click that finds no candidate keeps the earlier target.
        if (CMapObjectData* chosen = ChooseCandidateAt(point, m_candidates))
            m_target = chosen;
    }
    // One click suffices.
    if (IsGameObjectValid(m_target) && m_candidates.Contains(m_target))
        EndDialog(1);
}


void CSelectMapObjectDlg::OnListButton()
{
    // The pick is dropped before the dialog ends, so GetTarget does not hand over a stale choice
    // when the player goes to the list.
    m_target = nullptr;
    ClearMapLayers();
    EndDialog(kEndList);
}

int RunMapObjectSelection(int kind, COrderDlg* caller, CMapObjectData*& target, const CGameDataList& candidates,
    int explanation, const void* extra, DWORD options, TargetRowFilter filter)
{
    CGameConfig& config = GetGameConfig();
    // The settings say whether the list comes first, hence the negations. A kind that is none of
    // the three starts on the list.
    bool onMap = kind == kTargetListFacilities ? !config.IsFacilityTargetListFirst()
        : kind == kTargetListUnits             ? !config.IsUnitTargetListFirst()
        : kind == kTargetListAreas             ? !config.IsListSelectionPreferred()
                                               : false;
    const int mode = kind == kTargetListAreas ? CSelectMapObjectDlg::kRegionMode : CSelectMapObjectDlg::kObjectMode;
    int result = 0;
    {
        // The block bounds the caller's absence: it is shown again when the block ends, before the
        // settings are written and the result is returned.
        CCallerAside aside(caller);
        for (bool done = false; !done;) {
            if (onMap) {
                // A new dialog is built on each return to the map, so no pick is carried over from
                // the previous visit. Without a caller the command index is 0, which lies outside
                // the stratagem range.
                CSelectMapObjectDlg map(FindMainmapView(), candidates, caller ? caller->GetCommandIndex() : 0,
                    explanation, mode);
                const int code = map.DoModal();
                if (code == CSelectMapObjectDlg::kEndList) {
                    onMap = false;
                } else {
                    done = true;
                    if (code == 1 && map.GetTarget()) {
                        target = map.GetTarget();
                        result = 1;
                    }
                }
                continue;
            }
            // The rows are copied afresh for each visit to the list, so the runner never gets the
            // caller's own list.
            CGameDataList rows;
            rows.CopyFrom(candidates);
            TargetListRequest request;
            request.kind = kind;
            request.rows = &rows;
            request.message = explanation;
            request.extra = extra;
            request.options = options;
            request.filter = filter;
            // The target changes only on a confirmed choice, so during the loop this is still the
            // one the caller passed in.
            request.preselected = IsGameObjectValid(target) ? target : nullptr;
            CGameData* chosen = nullptr;
            const int code = RunTargetList(request, chosen);
            if (code == kTargetListMapButton) {
                onMap = true;
            } else {
                done = true;
                // Both a confirmed end and a map object are needed. Otherwise the loop ends with
                // result 0 and the target as it was.
                if (code == 1 && DowncastGameObject<CMapObjectData>(chosen)) {
                    target = DowncastGameObject<CMapObjectData>(chosen);
                    result = 1;
                }
            }
        }
    }
    // Stored after a cancel as well: a player who starts on the list, goes to the map and cancels
    // there finds the map first next time.
    if (kind == kTargetListFacilities)
        config.SetFacilityTargetListFirst(onMap ? 0 : 1);
    else if (kind == kTargetListUnits)
        config.SetUnitTargetListFirst(onMap ? 0 : 1);
    else if (kind == kTargetListAreas)
        config.SetListSelectionPreferred(onMap ? 0 : 1);
    return result;
}

int SelectFacilityTarget(COrderDlg* caller, CMapObjectData*& target, const CGameDataList& candidates, int explanation,
    const void* extra, DWORD options, TargetRowFilter filter)
{
    return RunMapObjectSelection(kTargetListFacilities, caller, target, candidates, explanation, extra, options, filter);
}

int SelectUnitTarget(COrderDlg* caller, CMapObjectData*& target, const CGameDataList& candidates, int explanation,
    const void* extra, DWORD options, TargetRowFilter filter)
{
    return RunMapObjectSelection(kTargetListUnits, caller, target, candidates, explanation, extra, options, filter);
}
