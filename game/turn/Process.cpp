/*
 * Passes a process's display and queue calls on to the main map view. The calls go through two
 * separately installed interfaces: the IProcessMapView kept here, and the IMainMapDisplay used for
 * centring, refreshing and overview marks. The forwarders look the view up again on each call, so
 * a process may outlive a change of view. Overloads taking an object turn it into a square, or
 * into a one-element list, and hand over to the overload that does the forwarding. The one state a
 * process holds here is its queued-display scope.
 */
#include "game/turn/Process.h"

#include "framework/view/VOWindow.h"
#include "game/display/DisplayRequests.h"
#include "game/display/MainMapDisplay.h"
#include "game/task/GameScenes.h"
#include "game/turn/ProcessMapView.h"
#include "world/lists/GameDataList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"

namespace {

// Null until SetDuelScriptDeleter installs one; FreeDuelScript tests it before the call.
DuelScriptDeleter g_duelScriptDeleter = nullptr;

// One answer shared by all processes. It is not owned: replacing it deletes nothing, and the
// previous pointer goes back to whoever installs the new one.
IProcessMapView* g_processMapView = nullptr;

// The square an object stands on: a map object's centre square, a person's
// place; (-1, -1) for anything else.
CSquarePos SquareOf(CGameData* object)
{
    if (auto* mapObject = DowncastGameObject<CMapObjectData>(object))
        return CSquarePos(mapObject->GetSquarePosition());
    if (auto* person = DowncastGameObject<CPersonData>(object)) {
        // A person may have no square; he then gets the same (-1, -1) as an object of another
        // kind.
        if (CSquareData* square = person->GetSquare())
            return CSquarePos(square->GetPosition());
    }
    return CSquarePos(-1, -1);
}

// Units whose pictures the view leaves alone while they engage.
bool IsPictureHeld(const CUnitData* unit)
{
    return unit->TestFlags(CUnitData::kFlagAttacking);
}

// The answers and the main map view they work on; null without either.
IProcessMapView* ProcessView(const CProcess& process, CVOWindow*& view)
{
    // The view is written on every path, so callers may pass an uninitialised pointer. They use it
    // only when the result is non-null, which means that both the view and the answer exist.
    view = process.GetMainmapView();
    return view ? g_processMapView : nullptr;
}

// The counterpart of ProcessView for the display interface, with the same contract: the view is
// always written, and usable only when the result is non-null.
IMainMapDisplay* MapDisplay(const CProcess& process, CVOWindow*& view)
{
    view = process.GetMainmapView();
    return view ? GetMainMapDisplay() : nullptr;
}

} // namespace

IProcessMapView* SetProcessMapView(IProcessMapView* view)
{
    IProcessMapView* previous = g_processMapView;
    g_processMapView = view;
    return previous;
}

IProcessMapView* GetProcessMapView()
{
    return g_processMapView;
}

void CProcess::BeginQueuedDisplay()
{
    // Scopes do not nest. A second Begin keeps the scope already held, so two Begins followed by
    // one End leave nothing held.
    if (!m_queuedDisplay)
        m_queuedDisplay = new CQueuedDisplayScope(1);
}

void CProcess::EndQueuedDisplay()
{
    // An End without a Begin changes nothing, so cleanup paths may call it freely.
    if (!m_queuedDisplay)
        return;
    delete m_queuedDisplay; // puts the previous value back
    // Must be cleared, or the destructor would delete the scope a second time and a later Begin
    // would think one is still held.
    m_queuedDisplay = nullptr;
}

CVOWindow* CProcess::GetMainmapView() const
{
    // The scenes may name no class and the task may have no main view. Both are tested before
    // IsKindOf, which needs the two of them; a main view of another class counts as none.
    const CRuntimeClass* mapClass = GetGameScenes().GetMainmapViewClass();
    CVOWindow* view = GetMainView();
    return mapClass && view && view->IsKindOf(mapClass) ? view : nullptr;
}

// --- playback ----------------------------------------------------------------

void CProcess::StartPlayback()
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->StartPlayback(view);
}

bool CProcess::IsPlaybackIdle()
{
    CVOWindow* view = GetMainmapView();
    // With no view or no installed answer nothing can be playing, so the result is true and a
    // process that waits for idle is not held up.
    return !view || !g_processMapView || g_processMapView->IsPlaybackIdle(view);
}

// --- the view at once ----------------------------------------------------------

void CProcess::RefreshMainPanel()
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->RefreshMainPanel(view);
}

void CProcess::MarkOverviewPoint(CSquarePos square)
{
    CVOWindow* view;
    if (IMainMapDisplay* map = MapDisplay(*this, view))
        map->MarkOverviewPoint(view, square);
}

void CProcess::MarkOverviewPoint(CGameData* object)
{
    // Validity is tested before SquareOf looks into the object; an invalid one leaves the current
    // mark alone.
    if (IsGameObjectValid(object))
        MarkOverviewPoint(SquareOf(object));
}

void CProcess::CenterOnSquare(CSquarePos square, BOOL refresh)
{
    CVOWindow* view;
    if (IMainMapDisplay* map = MapDisplay(*this, view))
        map->CenterOnSquare(view, square, refresh);
}

void CProcess::CenterOnObject(CGameData* object, BOOL refresh)
{
    if (IsGameObjectValid(object))
        CenterOnSquare(SquareOf(object), refresh);
}

void CProcess::CenterOnPerson(CPersonData* person, BOOL refresh)
{
    // SquareOf takes its person branch here, so the view centres on the square the person is on.
    CenterOnObject(person, refresh);
}

void CProcess::SelectObject(CForceData* force)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->SelectObject(view, force);
}

void CProcess::OnGameLoaded(CForceData* selected)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->OnGameLoaded(view);
    // Selected last, because the call above rebuilds the view's objects and panel for the loaded
    // game.
    SelectObject(selected);
}

void CProcess::RedrawAll()
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->RedrawAll(view);
}

void CProcess::OnMonthStart()
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->OnMonthStart(view);
}

void CProcess::RefreshObject(CChiikiBuildingData* facility)
{
    if (!facility)
        return;
    CVOWindow* view;
    if (IMainMapDisplay* map = MapDisplay(*this, view))
        map->RefreshObject(view, facility);
}

void CProcess::RefreshUnit(CUnitData* unit)
{
    // The null test must come first, since IsPictureHeld reads the unit's flags.
    if (!unit || IsPictureHeld(unit))
        return;
    CVOWindow* view;
    if (IMainMapDisplay* map = MapDisplay(*this, view))
        map->RefreshUnit(view, unit);
}

void CProcess::AddUnitPictures(CUnitData* unit)
{
    if (!unit || IsPictureHeld(unit))
        return;
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->AddUnitPictures(view, unit);
}

POINT CProcess::GetViewCenter()
{
    CVOWindow* view = GetMainmapView();
    return view && g_processMapView ? g_processMapView->GetViewCenter(view) : POINT {0, 0};
}

void CProcess::RememberViewCentre()
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->RememberViewCenter(view);
}

// Works in map pixels and moves the view only if the chosen point cannot be seen. With the centre
// at (1000, 1000) the window spans x 552 to 1304 and y 744 to 1320, edges included, and the
// covered corner is x above 1120 with y below 840. A point at (1200, 800) is inside the window but
// under the panel, so the view moves; one at (1200, 900) leaves it where it is.
void CProcess::EnsurePointVisible(BOOL lastCentred)
{
    CVOWindow* view = GetMainmapView();
    if (!view || !g_processMapView)
        return;
    const POINT c = g_processMapView->GetViewCenter(view);
    const POINT p = lastCentred ? g_processMapView->GetLastCenter(view) : g_processMapView->GetSecondPoint(view);
    // The window around the centre, less its top-right corner, which the
    // main panel covers.
    const bool inWindow = p.x >= c.x - 448 && p.x <= c.x + 304 && p.y >= c.y - 256 && p.y <= c.y + 320;
    const bool underPanel = p.x > c.x + 120 && p.y < c.y - 160;
    if (inWindow && !underPanel)
        return;
    // The branch has to match the point read above, or the view would go to a point that was never
    // tested.
    if (lastCentred)
        g_processMapView->RestoreLastCenter(view);
    else
        g_processMapView->CenterOnSecondPoint(view);
}

// --- queue records -------------------------------------------------------------

void CProcess::QueueHideUnit(CGameData* unit, CGameData* cause)
{
    // Only the unit is checked; the cause is handed on as it came, whatever its state.
    if (!IsGameObjectValid(unit))
        return;
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueHideUnit(view, unit, cause);
}

void CProcess::QueueMove(int x, int y, CUnitData* unit)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueMove(view, x, y, unit);
}

void CProcess::QueueAttack(CGameData* attacker, CGameData* target, int kind)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueAttack(view, attacker, target, kind);
}

void CProcess::QueueWork(CGameData* unit, CGameData* target, int kind)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueWork(view, unit, target, kind);
}

void CProcess::QueueDestroy(CGameData* attacker, CGameData* target, int kind)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueDestroy(view, attacker, target, kind);
}

// Takes over the script on both paths: either the record gets it or it is freed here. The caller
// must not touch or free it afterwards.
void CProcess::QueueDuel(CGameData* first, CGameData* second, CIkkiScript* script)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueDuel(view, first, second, script);
    else
        FreeDuelScript(script);
}

void FreeDuelScript(CIkkiScript* script)
{
    // With no script or no deleter this does nothing. The class is only declared here, so the
    // script cannot be deleted directly.
    if (script && g_duelScriptDeleter)
        g_duelScriptDeleter(script);
}

void SetDuelScriptDeleter(DuelScriptDeleter deleter)
{
    g_duelScriptDeleter = deleter;
}

void CProcess::QueueZoomIn(CGameData* attacker, CGameData* defender, int battle, int value1, int value2, BOOL flag1,
    BOOL flag2, BOOL flag3, BOOL flag4)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueZoomIn(view, attacker, defender, battle, value1, value2, flag1, flag2, flag3, flag4);
}

void CProcess::QueueTacticEffect(CGameData* subject, CGameData* second)
{
    CVOWindow* view;
    // The view has this under another name, QueueSubjectTacticEffect; the list version below goes
    // to QueueTacticEffects and also carries a tactic.
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueSubjectTacticEffect(view, subject, second);
}

void CProcess::QueueTacticEffects(CGameData* subject, CGameDataList& objects, int tactic)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueTacticEffects(view, subject, objects, tactic);
}

void CProcess::QueueTacticEffects(CGameData* subject, CGameData* object, int tactic)
{
    // Wraps the single object so that both overloads share one path. The list dies when this call
    // returns, so the view must take what it needs from it before then.
    CVornDataList list;
    list.Add(object);
    QueueTacticEffects(subject, list, tactic);
}

void CProcess::QueueEffectForEach(CGameData* subject, CGameDataList& objects, int effect)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueEffectForEach(view, subject, objects, effect);
}

void CProcess::QueueEffectForEach(CGameData* subject, CGameData* object, int effect)
{
    // A one-element list as in QueueTacticEffects, valid only during the call.
    CVornDataList list;
    list.Add(object);
    QueueEffectForEach(subject, list, effect);
}

void CProcess::QueueDynamicEffect(CGameData* subject, CGameData* second, int effect)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueDynamicEffect(view, subject, second, effect);
}

// The parameter is really a plain pointer, so the compiler does not check the 6: the caller must
// supply at least six values.
void CProcess::QueueDamage(CGameData* subject, CGameData* second, const int values[6])
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueDamage(view, subject, second, values);
}

void CProcess::QueueDemonstration(CGameData* facility, int demonstration)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueDemonstration(view, facility, demonstration);
}

void CProcess::QueuePointMark(CSquarePos square)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueuePointMark(view, square);
}

void CProcess::QueuePointMark(CGameData* object)
{
    // An invalid object queues no record at all, rather than a mark at (-1, -1).
    if (IsGameObjectValid(object))
        QueuePointMark(SquareOf(object));
}

void CProcess::QueueBuildingRefresh(CGameData* facility)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueBuildingRefresh(view, facility);
}

void CProcess::QueueBuildingState(CGameData* facility)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueBuildingState(view, facility);
}

void CProcess::QueueUnitState(CUnitData* unit)
{
    // The attacking flag is read when the record is queued, not when it is played, so a unit that
    // starts to attack later keeps its record.
    if (!unit || IsPictureHeld(unit))
        return;
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueUnitState(view, unit);
}

void CProcess::QueueUnitState(CGameData* object)
{
    // Goes from the map object to the unit it reports. Anything that is no map object becomes a
    // null CUnitData pointer, which selects the other overload, and that one drops it.
    auto* mapObject = DowncastGameObject<CMapObjectData>(object);
    QueueUnitState(mapObject ? DynamicDowncast<CUnitData>(mapObject->GetUnit()) : nullptr);
}

void CProcess::QueueMapSnapshot()
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueMapSnapshot(view);
}

void CProcess::QueueNotify(int code, DWORD value)
{
    CVOWindow* view;
    if (IProcessMapView* map = ProcessView(*this, view))
        map->QueueNotify(view, code, value);
}
