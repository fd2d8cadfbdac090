/*
 * Turns changes of display records into work on the view's object list. Creation makes a record's
 * bodies first and its attached effects after them, and later calls find those objects again by
 * owner pointer, kind key and flag word. The list from GetObjectList is the state they share, and
 * it may be null. Steps that delete objects first gather them in a local CObList, so no walk
 * stands on a node that is being removed. Change masks lead either to a full rebuild, which ends
 * the handling early, or to remaking or re-placing single effect types, while the tick moves the
 * flagged objects and drops those that ask to go.
 */
#include "map/motion/MapVOManager.h"

#include "map/motion/FlagMotionVO.h"
#include "map/motion/LiveMessageVO.h"
#include "map/display/MapDisplayData.h"
#include "map/motion/MapMotionVO.h"
#include "map/motion/MapUnitMotionVO.h"
#include "map/display/UnitEffects.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/motion/MotionVOList.h"

namespace {

bool PointInRect(POINT p, const RECT& r)
{
    // The left and top edges count as inside, the right and bottom ones do not: with left 0 and
    // right 100, x = 99 is in and x = 100 is out.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool RectsMeet(const RECT& a, const RECT& b)
{
    // The comparisons are strict, so rectangles that only share an edge do not meet: a right edge
    // at 50 and a left edge at 50 fail the test.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT Widened(RECT r, int dx, int dy)
{
    r.left -= dx;
    r.right += dx;
    r.top -= dy;
    r.bottom += dy;
    return r;
}

// Whether the object is an attached effect of the type.
bool IsEffectOfType(const CVisualObject* object, int type)
{
    // The low byte alone is not enough, so the attached bit is required too. For example
    // 0x8A200201 carries 0x200 and has the low byte 1, which makes it an attached effect of type
    // 1.
    return (object->m_dwFlags & kMapVOAttached) && static_cast<int>(object->m_dwFlags & kMapVOEffectTypeMask) == type;
}

// The leaving figures' dust comes half a second after the figures turn.
constexpr int kLeavingDustDelay = 500;
constexpr int kLeavingSoundKind = 3;
// The figures of a marching unit set off one after another: at most this
// many trail points behind the leader.
constexpr int kMaxMarchLag = 8;

} // namespace

int CMapVOManager::IsRecordInView(CVornMapData* record, BOOL check)
{
    if (!record || !record->TestFlags(kDisplayShown))
        return 0;
    if (!check)
        return 1;
    RECT view {};
    GetViewRect(view);
    const bool unit = record->GetKind() == kDisplayKindUnit;
    // Only the record's single pixel position is tested, so the margin has to allow for the size
    // of the picture. With a view starting at x = 1000, a unit counts from x = 920 and any other
    // kind from x = 800.
    view
        = Widened(view, unit ? kUnitViewMarginX : kBuildingViewMarginX, unit ? kUnitViewMarginY : kBuildingViewMarginY);
    return PointInRect(record->GetPixelPos(), view) ? 1 : 0;
}

BOOL CMapVOManager::AddIfInView(CVisualObject* object, DWORD flags)
{
    if (!object)
        return FALSE;
    RECT view {};
    GetViewRect(view);
    RECT rect {};
    // The object must already be placed, because its own rectangle decides. Ownership passes in
    // here: an object outside the widened view is deleted, and AddObject deletes it when there is
    // no list, so a caller must not touch the pointer after FALSE.
    object->GetRect(&rect);
    if (!RectsMeet(rect, Widened(view, kObjectViewMarginX, kObjectViewMarginY))) {
        delete object;
        return FALSE;
    }
    return AddObject(object, flags);
}

BOOL CMapVOManager::AddObject(CVisualObject* object, DWORD flags)
{
    if (!object)
        return FALSE;
    CMotionVOList* list = GetObjectList();
    if (!list) {
        delete object;
        return FALSE;
    }
    // The word is assigned, not merged, so bits set on the object earlier are lost and the caller
    // has to pass all it needs. It is set before Add, so the object never stands in the list with
    // an old word.
    object->m_dwFlags = flags;
    return list->Add(object);
}

void CMapVOManager::DeleteObject(CVisualObject* object)
{
    CMotionVOList* list = GetObjectList();
    // An object that was never added, or that belongs to another list, is deleted directly, so
    // that Remove is only asked for objects this list holds.
    if (list && object->m_pList == list)
        list->Remove(object, TRUE);
    else
        delete object;
}

int CMapVOManager::SelectObjectsOf(CVornMapData* record, CObList& result, DWORD mask)
{
    CMotionVOList* list = GetObjectList();
    if (!record || !list)
        return 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(list->GetNext(pos));
        // The key must equal the record's kind as well as the owner matching. A mask of 0 lets
        // every object of the record through; otherwise all bits of the mask must be set.
        if (object->m_pOwner == record && object->m_nKey == record->GetKind() && (object->m_dwFlags & mask) == mask)
            result.AddTail(object);
    }
    // This is the length of the whole result list, so entries that were in it before the call
    // count too.
    return result.GetCount();
}

BOOL CMapVOManager::AttachAtAnchor(
    CMapMotionVO* object, CVornMapData* record, POINT offset, LONG depthOffset, DWORD flags)
{
    if (!object)
        return FALSE;
    // The owner and key set here are what SelectObjectsOf compares later. Without them the object
    // would stay on the map when its record's objects are removed.
    object->SetOwnerRecord(record, record->GetKind());
    object->SetAnchorOffset(offset, depthOffset);
    object->PlaceAtAnchor(record->GetPixelPos());
    return AddObject(object, flags);
}

// --- the objects of a record ---------------------------------------------------------

int CMapVOManager::CreateObjects(CVornMapData* record, BOOL check)
{
    if (auto* unit = DynamicDowncast<CVornMapUnitData>(record))
        return CreateUnitObjects(unit, check);
    if (auto* building = DynamicDowncast<CVornMapBuildingData>(record))
        return CreateBuildingObjects(building, check);
    return 0;
}

int CMapVOManager::CreateUnitObjects(CVornMapUnitData* record, BOOL check)
{
    // A unit that is out of view or not shown also gives 1: nothing is made, but that is no
    // failure. 0 means that the figures could not be made, and then no effect is tried.
    if (!IsRecordInView(record, check))
        return 1;
    if (!CreateUnitFigures(record))
        return 0;
    // The results are ignored, so a type that yields nothing does not make the creation fail.
    for (int type = 1; type <= 7; ++type)
        CreateUnitEffect(record, type);
    return 1;
}

int CMapVOManager::CreateBuildingObjects(CVornMapBuildingData* record, BOOL check)
{
    if (!IsRecordInView(record, check))
        return 1;
    if (!CreateBuildingBody(record))
        return 0;
    // Facilities stop at type 6, since type 7 exists for units only. As with units, the results
    // are ignored.
    for (int type = 1; type <= 6; ++type)
        CreateBuildingEffect(record, type);
    return 1;
}

void CMapVOManager::RemoveObjects(CVornMapData* record, CVornMapData* other)
{
    CObList objects;
    if (!SelectObjectsOf(record, objects))
        return;
    bool leaving = false;
    if (other) {
        // Figures of other units may still be looping an action at this record, so those loops end
        // before its objects go.
        StopActionLoopsAt(record);
        if (auto* unit = DynamicDowncast<CVornMapUnitData>(record)) {
            for (POSITION pos = objects.GetHeadPosition(); pos;) {
                // GetNext moves pos on, so the position of the current figure is kept for
                // RemoveAt. Removing it then leaves pos valid.
                POSITION at = pos;
                auto* figure = DynamicDowncast<CMapUnitMotionVO>(static_cast<CObject*>(objects.GetNext(pos)));
                if (!figure || !(figure->m_dwFlags & kMapVOBody))
                    continue;
                // The cause chooses the way of leaving: 2 when the record is its own cause, 1 when
                // another record is.
                figure->Leave(other == record ? 2 : 1);
                if (figure->m_kind > 11)
                    SpawnLeavingDust(*figure, kLeavingDustDelay);
                // Taking the figure out of the local list spares it from the deleting loop at the
                // end. It stays in the view's list and can play its leaving there.
                objects.RemoveAt(at);
                leaving = true;
            }
            if (leaving) {
                int extra = 0;
                // One sound serves the whole unit, however many figures leave, and it is chosen by
                // the kind of the first group. A result of -1 means no sound.
                const int sound = GetUnitEffect(unit->m_figureKinds[0], kLeavingSoundKind, &extra);
                if (sound != -1)
                    QueueEffect(sound, unit->GetPixelPos(), -1, extra * 100, 0);
            }
        }
    }
    for (POSITION pos = objects.GetHeadPosition(); pos;)
        DeleteObject(static_cast<CVisualObject*>(objects.GetNext(pos)));
}

int CMapVOManager::Rebuild(CVornMapData* record, BOOL wasInView, BOOL nowInView)
{
    if (!record)
        return 0;
    if (nowInView) {
        if (wasInView)
            return 0;
        // Removing first keeps leftovers from standing beside the new objects. Creation then skips
        // the view test because the caller has already decided it, though a record that is not
        // shown still gets nothing.
        RemoveObjects(record, nullptr);
        CreateObjects(record, FALSE);
        return 1;
    }
    RemoveObjects(record, nullptr);
    return 1;
}

void CMapVOManager::RemoveEffects(CVornMapData* record, int type)
{
    CObList objects;
    SelectObjectsOf(record, objects, kMapVOAttached);
    for (POSITION pos = objects.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(objects.GetNext(pos));
        if (IsEffectOfType(object, type))
            DeleteObject(object);
    }
}

void CMapVOManager::RecreateEffects(CVornMapData* record, int type)
{
    // The old effects go first, since nothing else limits a type to one set and the new ones would
    // stand beside them.
    RemoveEffects(record, type);
    if (auto* unit = DynamicDowncast<CVornMapUnitData>(record))
        CreateUnitEffect(unit, type);
    else if (auto* building = DynamicDowncast<CVornMapBuildingData>(record))
        CreateBuildingEffect(building, type);
}

void CMapVOManager::RefreshEffects(CVornMapData* record, int type)
{
    // Unlike RecreateEffects, this keeps the existing objects and only brings them up to date. It
    // makes nothing when the record has no effect of the type.
    CObList objects;
    SelectObjectsOf(record, objects, kMapVOAttached);
    for (POSITION pos = objects.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(objects.GetNext(pos));
        if (!IsEffectOfType(object, type))
            continue;
        // An object of neither class below is kept as it is; the others say themselves whether
        // they still have a place.
        BOOL kept = TRUE;
        if (auto* flag = DynamicDowncast<CMapUnitFlagMotionVO>(object))
            kept = flag->Refresh();
        else if (auto* map = DynamicDowncast<CMapMotionVO>(object))
            kept = map->Reposition(TRUE);
        if (!kept)
            DeleteObject(object);
    }
}

int CMapVOManager::ApplyUnitChange(CVornMapUnitData* record, DWORD mask, BOOL wasInView)
{
    if (mask == 0 || !record)
        return 0;
    // Any of the bits 0x4000, 0x800 and 0x01 rebuilds everything. The remaining bits need no
    // handling then, because the new objects are made from the record as it now stands.
    if (mask & 0x4801) {
        RemoveObjects(record, nullptr);
        CreateUnitObjects(record, TRUE);
        return 1;
    }
    // With TRUE as the last argument, Rebuild gives 1 only when the unit was out of view before. A
    // unit that was in view falls through, so a mask of 0x42 still turns its figures below.
    if ((mask & 0x02) && Rebuild(record, wasInView, TRUE) == 1)
        return 1;
    if (mask & 0x04) {
        CObList figures;
        SelectObjectsOf(record, figures, kMapVOBody);
        for (POSITION pos = figures.GetHeadPosition(); pos;) {
            auto* figure = DynamicDowncast<CMapUnitMotionVO>(static_cast<CObject*>(figures.GetNext(pos)));
            // Figures that are no longer wanted leave by their own motion instead of being deleted
            // at once.
            if (figure && !figure->StillWanted())
                figure->Leave(1);
        }
    }
    // When both pose and facing changed, each figure gets kind, pose and facing in one SetPose
    // call. Mask 0x440 takes this path, 0x40 alone only turns the figures, and 0x400 alone only
    // sets the pose of each group.
    if ((mask & 0x40) && (mask & 0x400)) {
        int triples[5][3];
        for (int g = 0; g < 5; ++g) {
            triples[g][0] = record->m_figureKinds[g];
            triples[g][1] = record->m_groupMarks[g];
            triples[g][2] = record->m_facing;
        }
        SetFigurePoses(record, triples);
    } else if (mask & 0x40) {
        SetFiguresFacing(record, record->m_facing);
    } else if (mask & 0x400) {
        for (int g = 0; g < 5; ++g)
            SetGroupPose(record, record->m_groupMarks[g], g);
    }
    // Remaking the flags outranks re-placing them: with 0x60 they are made anew, and a refresh on
    // top would be wasted.
    if (mask & 0x20)
        RecreateEffects(record, 1);
    else if (mask & 0x40)
        RefreshEffects(record, 1);
    if (mask & 0x1018)
        RefreshEffects(record, 2);
    if (mask & 0xC0)
        RefreshEffects(record, 6);
    // One bit can reach several types. 0x04 alone lets unwanted figures leave above and then
    // remakes types 3 and 5, while 0x40 turns the figures and re-places types 1 and 6.
    if (mask & 0x104)
        RecreateEffects(record, 3);
    if (mask & 0x204)
        RecreateEffects(record, 5);
    if (mask & 0x2000)
        RecreateEffects(record, 4);
    return 0;
}

int CMapVOManager::ApplyBuildingChange(CVornMapBuildingData* record, DWORD mask)
{
    if (mask == 0 || !record)
        return 0;
    if (mask & 0x03) {
        RemoveObjects(record, nullptr);
        CreateBuildingObjects(record, TRUE);
        return 1;
    }
    // A facility out of view loses all its objects and no effect is touched. The result is 0
    // because nothing was rebuilt.
    if (!IsRecordInView(record, TRUE)) {
        RemoveObjects(record, nullptr);
        return 0;
    }
    if (mask & 0x20)
        RecreateEffects(record, 1);
    // The masks overlap here as well: 0x04 re-places type 2 and remakes type 6, and 0x40 remakes
    // both type 3 and type 4.
    if (mask & 0x11C)
        RefreshEffects(record, 2);
    if (mask & 0x40)
        RecreateEffects(record, 3);
    if (mask & 0xC0)
        RecreateEffects(record, 4);
    if (mask & 0x200)
        RecreateEffects(record, 5);
    if (mask & 0x04)
        RecreateEffects(record, 6);
    return 0;
}

void CMapVOManager::UpdateCovers(CVornMapData* record)
{
    CMotionVOList* list = GetObjectList();
    if (!list || !IsRecordInView(record, TRUE))
        return;
    CObList figures;
    // The record only decides whether the work is done at all. The figures of every unit in the
    // list are then tested again, not just those near the facility.
    list->SelectByFlags(figures, kMapVOOfUnit | kMapVOBody, 2);
    for (POSITION pos = figures.GetHeadPosition(); pos;)
        if (auto* figure = DynamicDowncast<CMapUnitMotionVO>(static_cast<CObject*>(figures.GetNext(pos))))
            figure->UpdateCover();
}

// --- the tick and playback -------------------------------------------------------------

void CMapVOManager::Tick()
{
    CMotionVOList* list = GetObjectList();
    if (!list)
        return;
    CObList ticked;
    list->SelectByFlags(ticked, kMapVOTicked, 1);
    for (POSITION pos = ticked.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(ticked.GetNext(pos));
        BOOL kept = TRUE;
        if (auto* figure = DynamicDowncast<CMapUnitMotionVO>(object)) {
            kept = figure->Reposition(FALSE);
            // Dust needs a figure that is kept, marching and in pose 0. Water kinds spawn it on
            // every such tick, the others only when the draw gives 0. The dust joins the view's
            // list, not the gathered one, so this pass does not visit it.
            if (kept && (figure->m_dwFlags & kMapVOMarching) && figure->m_pose == 0
                && (figure->m_kind >= kFirstWaterFigureKind || disp_rnd(16) == 0))
                SpawnFigureDust(*figure);
        } else if (auto* flag = DynamicDowncast<CMapUnitFlagMotionVO>(object)) {
            kept = flag->Refresh();
        } else if (auto* map = DynamicDowncast<CMapMotionVO>(object)) {
            kept = map->Reposition(FALSE);
        }
        if (!kept)
            DeleteObject(object);
    }
}

void CMapVOManager::EndMove()
{
    CMotionVOList* list = GetObjectList();
    if (!list)
        return;
    CObList spreads;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(list->GetNext(pos));
        object->m_dwFlags &= ~static_cast<DWORD>(kMapVOMarching);
        // The unit bit matters because type 6 is the garrison on a facility, which has to outlast
        // the move.
        if ((object->m_dwFlags & kMapVOOfUnit) && IsEffectOfType(object, 6))
            spreads.AddTail(object);
    }
    for (POSITION pos = spreads.GetHeadPosition(); pos;)
        DeleteObject(static_cast<CVisualObject*>(spreads.GetNext(pos)));
}

void CMapVOManager::ClearAll()
{
    CMotionVOList* list = GetObjectList();
    if (!list)
        return;
    CObList messages;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(list->GetNext(pos));
        // Only the live messages are deleted here. The unit figures stay in the list and merely
        // stop their action loops.
        if (object->m_dwFlags & kMapVOLiveMessage)
            messages.AddTail(object);
        else if (auto* figure = DynamicDowncast<CMapUnitMotionVO>(object))
            figure->StopActionLoop();
    }
    for (POSITION pos = messages.GetHeadPosition(); pos;)
        DeleteObject(static_cast<CVisualObject*>(messages.GetNext(pos)));
}

void CMapVOManager::StopActionLoopsAt(CVornMapData* record)
{
    CMotionVOList* list = GetObjectList();
    if (!list || !record)
        return;
    CObList figures;
    list->SelectByFlags(figures, kMapVOOfUnit | kMapVOBody, 2);
    for (POSITION pos = figures.GetHeadPosition(); pos;) {
        auto* figure = DynamicDowncast<CMapUnitMotionVO>(static_cast<CObject*>(figures.GetNext(pos)));
        // The target is compared by pointer, and the figures of all units are looked at, because
        // the ones aiming at the record belong to other units.
        if (figure && figure->m_loop.target == record)
            figure->StopActionLoop();
    }
}

void CMapVOManager::ShakeUnit(CVornMapUnitData* record)
{
    struct Shake {
        static BOOL Each(CMapUnitMotionVO* figure, void*)
        {
            // Tick spawns dust only for figures with this bit, and they keep it until EndMove
            // clears it.
            figure->m_dwFlags |= kMapVOMarching;
            // Integer division makes this a small number of trail points: an urgency of 100 with a
            // draw of 799 gives 7, an urgency of 50 with a draw of 400 gives 2. Larger results are
            // cut to 8.
            const int lag = figure->GetUrgency(FALSE) * disp_rnd(800) / 10000;
            figure->FillTrail(lag < kMaxMarchLag ? lag : kMaxMarchLag);
            return TRUE;
        }
    };
    ForEachFigure(record, &Shake::Each, nullptr);
    // The formation spread made here lasts for the march; EndMove takes it away.
    CreateUnitEffect(record, 6);
}

// --- unit figures ----------------------------------------------------------------------

BOOL CMapVOManager::ForEachFigure(CVornMapData* record, FigureFunction function, void* data)
{
    CObList bodies;
    SelectObjectsOf(record, bodies, kMapVOBody);
    BOOL called = FALSE;
    for (POSITION pos = bodies.GetHeadPosition(); pos;) {
        auto* figure = DynamicDowncast<CMapUnitMotionVO>(static_cast<CObject*>(bodies.GetNext(pos)));
        // The picture parts of a facility carry the body bit too. They are passed over, so a
        // facility gives FALSE.
        if (!figure)
            continue;
        // The function's result is ignored, so returning FALSE does not end the walk.
        function(figure, data);
        called = TRUE;
    }
    return called;
}

BOOL CMapVOManager::GetFigurePos(CVornMapData* record, int group, int member, POINT& point)
{
    struct Find {
        int group, member;
        CMapUnitMotionVO* found;
        static BOOL Each(CMapUnitMotionVO* figure, void* data)
        {
            auto* find = static_cast<Find*>(data);
            // The walk cannot be stopped early, so the test for found makes the first match win.
            if (!find->found && figure->m_group == find->group && figure->m_member == find->member)
                find->found = figure;
            return TRUE;
        }
    } find {group, member, nullptr};
    ForEachFigure(record, &Find::Each, &find);
    if (!find.found)
        return FALSE;
    point = find.found->GetRectCentre();
    return TRUE;
}

namespace {

// A group command: the figures of one group (all for -1) take it; counts
// those that did.
struct GroupCommand {
    int group;
    // The meaning of the slots depends on the command: facing and pose use only the first, while
    // the action loop fills five.
    int value[8];
    CVornMapData* target;
    int taken;

    bool Takes(const CMapUnitMotionVO* figure) const { return group == -1 || figure->m_group == group; }
};

} // namespace

BOOL CMapVOManager::SetFiguresFacing(CVornMapData* record, int facing)
{
    GroupCommand command {-1, {facing}, nullptr, 0};
    return ForEachFigure(
        record,
        [](CMapUnitMotionVO* figure, void* data) {
            figure->SetFacing(static_cast<GroupCommand*>(data)->value[0]);
            return TRUE;
        },
        &command);
}

BOOL CMapVOManager::SetGroupPose(CVornMapData* record, int pose, int group)
{
    GroupCommand command {group, {pose}, nullptr, 0};
    ForEachFigure(
        record,
        [](CMapUnitMotionVO* figure, void* data) {
            auto* c = static_cast<GroupCommand*>(data);
            if (c->Takes(figure)) {
                figure->SetActionPose(c->value[0]);
                ++c->taken;
            }
            return TRUE;
        },
        &command);
    // This is stricter than ForEachFigure's own result: a unit with figures but none in the wanted
    // group gives FALSE.
    return command.taken > 0;
}

BOOL CMapVOManager::StartGroupActionLoop(
    CVornMapData* record, int group, CVornMapData* target, int loops, int pose, int minimum, int maximum, int sound)
{
    GroupCommand command {group, {loops, pose, minimum, maximum, sound}, target, 0};
    ForEachFigure(
        record,
        [](CMapUnitMotionVO* figure, void* data) {
            auto* c = static_cast<GroupCommand*>(data);
            if (c->Takes(figure)) {
                // StartActionLoop takes the sound before the minimum and maximum, while the values
                // are stored with the sound last, hence the order 0, 1, 4, 2, 3. All are plain
                // integers, so the compiler would not notice a mix-up.
                figure->StartActionLoop(c->target, c->value[0], c->value[1], c->value[4], c->value[2], c->value[3]);
                ++c->taken;
            }
            return TRUE;
        },
        &command);
    return command.taken > 0;
}

BOOL CMapVOManager::SetFigurePoses(CVornMapData* record, const int triples[5][3])
{
    return ForEachFigure(
        record,
        [](CMapUnitMotionVO* figure, void* data) {
            const auto* t = static_cast<const int(*)[3]>(data);
            // The group is the row of the table, so a figure with a group outside 0 to 4 is left
            // alone. It still counts towards the TRUE result.
            if (figure->m_group >= 0 && figure->m_group < 5)
                figure->SetPose(t[figure->m_group][0], t[figure->m_group][1], t[figure->m_group][2]);
            return TRUE;
        },
        const_cast<int(*)[3]>(triples));
}
