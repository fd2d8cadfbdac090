/*
 * Places drawables at positions and depths and tells the view which rectangles to redraw. A change
 * to an object goes through Report to its list and from there to the view, so an object outside a
 * list changes silently. Positions are relative to the parent object of the list, and the absolute
 * and screen positions are found by climbing those parents. Each object stores its place in the
 * list, and Add, Remove and Detach keep that place and the list pointer in step. The list runs
 * from back to front, so hit tests start at the tail.
 */
#include "framework/draw/VisualObject.h"

#include <algorithm>

#include "framework/draw/RectMath.h"
#include "framework/draw/Sprite.h"
#include "framework/view/VOWindow.h"
#include "platform/win32/WindowApi.h"

IMPLEMENT_DYNAMIC(CVisualObject, CObject)
IMPLEMENT_DYNAMIC(CVisualObjectList, CObject) // the object list keeps no class record of its own

CVisualObject::CVisualObject()
{
    // The member initialisers have already made the drawable null, so Reset finds nothing to
    // release here.
    Reset();
}

// Gives up the drawable's reference but does not unlink the object: take it out of its list before
// deleting it, or the list keeps a dangling pointer.
CVisualObject::~CVisualObject()
{
    if (m_pSprite)
        CSprite::Release(m_pSprite);
}

// Clears the list pointer and stored place without touching the list itself, so the object must
// have been removed from its list first.
void CVisualObject::Reset()
{
    if (m_pSprite)
        CSprite::Release(m_pSprite);
    m_pSprite = nullptr;
    m_x = m_y = m_z = 0;
    m_wFrame = kNoFrame;
    m_pOwner = nullptr;
    m_dwFlags = 0;
    m_nKey = 0;
    m_pos = nullptr;
    m_pList = nullptr;
    m_bHitTest = 1;
}

bool CVisualObject::CanReport() const
{
    return m_pList && m_pList->ViewTakesRects();
}

void CVisualObject::Report(const RECT* a, const RECT* b) const
{
    if (CanReport())
        m_pList->ReportRect(a, b);
}

void CVisualObject::Invalidate()
{
    if (!CanReport())
        return;
    RECT r;
    GetRect(&r);
    Report(&r, nullptr);
}

// Overwrites the former pointer without releasing it and reports only the new area. To exchange a
// drawable already shown use ReplaceSprite, which reports the old area too.
void CVisualObject::SetSprite(CDIB* drawable)
{
    m_pSprite = drawable;
    m_wFrame = static_cast<WORD>(drawable ? drawable->GetFrame() : kNoFrame);
    Invalidate();
}

CDIB* CVisualObject::DetachSprite()
{
    // Must come before the pointer is cleared, since the rectangle is taken from the drawable.
    Invalidate();
    CDIB* drawable = m_pSprite;
    m_pSprite = nullptr;
    return drawable;
}

void CVisualObject::ReplaceSprite(CDIB* drawable)
{
    DetachSprite();
    SetSprite(drawable);
}

void CVisualObject::CopyFrom(const CVisualObject& other)
{
    if (&other == this)
        return;
    m_x = other.m_x;
    m_y = other.m_y;
    m_z = other.m_z;
    m_wFrame = other.m_wFrame;
    m_nKey = other.m_nKey;
    m_pOwner = other.m_pOwner;
    m_dwFlags = other.m_dwFlags;
    if (other.m_pSprite) {
        m_pSprite = other.m_pSprite;
        if (m_pSprite->m_refCount > 0)
            m_pSprite->AddRef();
    }
    // List membership is not copied: the copy reaches a view only once it is added to a list
    // itself.
    m_pos = nullptr;
    m_pList = nullptr;
}

// An object at (5, 5) in a list whose parent stands at (100, 50) in a top-level list answers (105,
// 55). Either pointer may be null.
void CVisualObject::GetAbsolutePos(LONG* x, LONG* y) const
{
    LONG ax = m_x, ay = m_y;
    // Nested groups: each level adds its parent object's position. The depth
    // is bounded so that a list made its own ancestor cannot loop for ever.
    const CVisualObjectList* list = m_pList;
    for (int depth = 0; list && list->m_pParent && depth < 64; ++depth) {
        ax += list->m_pParent->m_x;
        ay += list->m_pParent->m_y;
        list = list->m_pParent->m_pList;
    }
    if (x)
        *x = ax;
    if (y)
        *y = ay;
}

// Climbs by turns with the list's GetScreenOrigin: the list asks its parent object, which asks its
// own list, until a list without a parent adds the window's corner. The chain of parents must
// therefore come to an end.
void CVisualObject::GetScreenPos(LONG* x, LONG* y) const
{
    LONG ax = m_x, ay = m_y;
    if (m_pList) {
        LONG ox = 0, oy = 0;
        m_pList->GetScreenOrigin(&ox, &oy);
        ax += ox;
        ay += oy;
    }
    if (x)
        *x = ax;
    if (y)
        *y = ay;
}

// Without a drawable the answer is an empty rectangle, so such an object reports no area and the
// rectangle selections pass it over.
void CVisualObject::GetRect(RECT* rect) const
{
    if (!rect)
        return;
    if (!m_pSprite) {
        *rect = {m_x, m_y, m_x, m_y};
        return;
    }
    LONG ax = 0, ay = 0;
    GetAbsolutePos(&ax, &ay);
    RECT r;
    m_pSprite->GetRect(&r);
    *rect = RectOffset(r, ax, ay);
}

void CVisualObject::GetSize(SIZE* size) const
{
    if (size)
        *size = {m_pSprite ? m_pSprite->GetWidth() : 0, m_pSprite ? m_pSprite->GetHeight() : 0};
}

void CVisualObject::GetScreenRect(RECT* rect) const
{
    if (!rect)
        return;
    if (!m_pSprite) {
        *rect = {m_x, m_y, m_x, m_y};
        return;
    }
    LONG sx = 0, sy = 0;
    GetScreenPos(&sx, &sy);
    RECT r;
    m_pSprite->GetRect(&r);
    *rect = RectOffset(r, sx, sy);
}

void CVisualObject::SetPos(LONG x, LONG y)
{
    // While the whole view is dirty the rectangles are not even computed.
    if (CanReport()) {
        RECT before;
        GetRect(&before);
        // The size does not change, so the new rectangle is the old one shifted: moving x from 10
        // to 15 turns left 10, right 30 into 15 and 35. The fields are written only afterwards
        // because GetRect reads the old position.
        const RECT after = RectOffset(before, x - m_x, y - m_y);
        Report(&before, &after);
    }
    m_x = x;
    m_y = y;
}

void CVisualObject::SetZ(LONG z)
{
    if (z == m_z)
        return;
    // The new depth must be stored before the reorder, as Add compares it to find the place. An
    // unchanged depth returns early and so keeps the object's place among its equals.
    m_z = z;
    if (m_pList)
        m_pList->Reorder(this);
}

BOOL CVisualObject::HitTest(int x, int y) const
{
    if (!m_bHitTest || !m_pSprite)
        return FALSE;
    // The point comes in the coordinates of GetAbsolutePos and is handed on relative to the
    // object's own position.
    LONG ax = 0, ay = 0;
    GetAbsolutePos(&ax, &ay);
    return m_pSprite->HitTest(x - ax, y - ay);
}

void CVisualObject::SetFrame(int n)
{
    // With 4 frames, a step from frame 3 gives 4 and wraps to 0.
    if (n == -1) {
        n = GetFrame() + 1;
        if (m_pSprite && n >= m_pSprite->GetFrameCount())
            n = 0;
    }
    // Only the object remembers the number here; the drawable receives it in Draw.
    m_wFrame = static_cast<WORD>(n);
    if (!m_pSprite || m_pSprite->GetFrame() == kNoFrame || n == kNoFrame)
        return;
    Invalidate();
}

BlendMode CVisualObject::SetBlendMode(BlendMode mode)
{
    if (!m_pSprite)
        return 0;
    const BlendMode previous = m_pSprite->m_blendMode;
    if (mode != previous) {
        // The mode is stored in the drawable, so other objects that share it draw with it too, but
        // only this object's rectangle is reported.
        m_pSprite->m_blendMode = mode;
        Invalidate();
    }
    return previous;
}

void CVisualObject::Draw(int dx, int dy, const RECT& clip, POINT origin)
{
    if (m_z < 0)
        return;
    if (m_pSprite) {
        // Set before each draw, because another object sharing the drawable may have left it on a
        // different frame.
        if (m_wFrame != kNoFrame)
            m_pSprite->SetFrame(m_wFrame);
        LONG ax = 0, ay = 0;
        GetAbsolutePos(&ax, &ay);
        // Absolute position less scroll origin plus the view's place in the back buffer: 120 - 100
        // + 8 = 28.
        m_pSprite->Draw(static_cast<int>(ax - origin.x + dx), static_cast<int>(ay - origin.y + dy), clip);
        return;
    }
    if (m_nKey == kLineKey && m_pOwner)
        DrawLineObject(clip);
}

// The line is already in back-buffer coordinates, so neither the scroll origin nor the view's
// offset is applied.
void CVisualObject::DrawLineObject(const RECT& clip) const
{
    CMemDIB* target = GetBackBuffer();
    if (!target)
        return;
    const LONG* p = static_cast<const LONG*>(m_pOwner);
    // One swapped axis means the line rises to the right, both or none that it falls. From (10,
    // 40) to (30, 20) only y is swapped, so it is drawn from lower left to upper right.
    const bool swapX = p[0] > p[2], swapY = p[1] > p[3];
    const RECT line {std::min(p[0], p[2]), std::min(p[1], p[3]), std::max(p[0], p[2]), std::max(p[1], p[3])};
    // A horizontal or vertical line has no area but is still drawn: the
    // intersection is taken with its edges included.
    const RECT r = RectIntersect(line, clip);
    if (r.left > r.right || r.top > r.bottom || r.left >= clip.right || r.top >= clip.bottom)
        return;
    // The clip's right and bottom edges lie outside it, so the end points stop one pixel short of
    // them.
    const int right = static_cast<int>(std::min(r.right, clip.right - 1));
    const int bottom = static_cast<int>(std::min(r.bottom, clip.bottom - 1));
    if (swapX != swapY)
        target->DrawLine(r.left, bottom, right, r.top, kLineColour);
    else
        target->DrawLine(r.left, r.top, right, bottom, kLineColour);
}

// The list ------------------------------------------------------------------

CVisualObjectList::~CVisualObjectList()
{
    // Reads each object still listed, so one deleted earlier must have been removed before. An
    // object that names another list is left as it is.
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(GetNext(pos));
        if (o->m_pList == this) {
            o->SetList(nullptr);
            o->m_pos = nullptr;
        }
    }
}

bool CVisualObjectList::ViewTakesRects() const
{
    // A negative count means that the view takes no single rectangles, which also spares callers
    // the work of computing them.
    return m_pView && m_pView->m_nDirtyCount >= 0;
}

void CVisualObjectList::ReportRect(const RECT* a, const RECT* b) const
{
    if (ViewTakesRects())
        m_pView->InvalidateRects(a, b);
}

BOOL CVisualObjectList::Add(CVisualObject* object)
{
    if (!object)
        return FALSE;
    // Leaving the old list first clears the stored place; this also covers an object already in
    // this list, which is then moved instead of entered twice.
    if (object->m_pList)
        object->m_pList->Remove(object, FALSE);
    object->SetList(this);
    POSITION at = GetTailPosition();
    while (at) {
        POSITION here = at;
        auto* o = static_cast<CVisualObject*>(GetPrev(at));
        // Searching from the front puts an object before its equals: a 5 added to depths 0, 5, 5,
        // 9 lands between the second 5 and the 9.
        if (o->m_z <= object->m_z) {
            object->m_pos = InsertAfter(here, object);
            object->Invalidate();
            return TRUE;
        }
    }
    object->m_pos = AddHead(object);
    object->Invalidate();
    return TRUE;
}

// Leaves the list node in place, so the caller must empty the list afterwards, as RemoveAll does.
void CVisualObjectList::Detach(CVisualObject* object, BOOL del)
{
    RECT r {0, 0, 0, 0};
    const bool report = ViewTakesRects();
    // Taken while the object still has its list, because the absolute position is found through
    // it.
    if (report)
        object->GetRect(&r);
    object->SetList(nullptr);
    object->m_pos = nullptr;
    if (report)
        ReportRect(&r, nullptr);
    if (del)
        delete object;
}

CVisualObject* CVisualObjectList::Remove(CVisualObject* object, BOOL del)
{
    if (!object)
        return nullptr;
    // The stored position is this list's only when the object is in this list.
    POSITION pos = object->m_pList == this && object->m_pos ? object->m_pos : Find(object);
    if (!pos)
        return nullptr;
    RECT r {0, 0, 0, 0};
    const bool report = ViewTakesRects();
    if (report)
        object->GetRect(&r);
    object->SetList(nullptr);
    RemoveAt(pos);
    if (report)
        ReportRect(&r, nullptr);
    object->m_pos = nullptr;
    if (del)
        delete object;
    return object;
}

void CVisualObjectList::RemoveAll(BOOL del)
{
    // GetNext moves on before the object is detached, so deleting it does not disturb the walk.
    // Until the base list is emptied the nodes still hold the old pointers, so an object's
    // destructor must not walk this list.
    for (POSITION pos = GetHeadPosition(); pos;)
        Detach(static_cast<CVisualObject*>(GetNext(pos)), del);
    CObList::RemoveAll();
}

// Puts the object in front of its equals in depth and reports its rectangle on leaving and on
// entering. An object that is not in this list is not added.
void CVisualObjectList::Reorder(CVisualObject* object)
{
    // Only the place in the depth order changes: a derived list's own
    // bookkeeping of its members stays as it is.
    if (CVisualObjectList::Remove(object, FALSE))
        CVisualObjectList::Add(object);
}

// Objects not held by this list are neither removed nor deleted. The other list keeps its entries,
// so with del set its owner must drop them without using them.
void CVisualObjectList::RemoveObjectsOf(CObList& other, BOOL del)
{
    for (POSITION pos = other.GetHeadPosition(); pos;)
        Remove(static_cast<CVisualObject*>(other.GetNext(pos)), del);
}

CVisualObject* CVisualObjectList::HitTest(int x, int y, const LONG* limit)
{
    for (POSITION pos = GetTailPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(GetPrev(pos));
        // Hidden objects cannot be hit. With a limit of 5, an object at depth 6 is passed over and
        // one at 5 is tested; a null limit lets each depth through.
        if ((limit && o->m_z > *limit) || o->m_z < 0)
            continue;
        if (o->HitTest(x, y))
            return o;
    }
    return nullptr;
}

BOOL CVisualObjectList::SelectInRect(CObList& result, const RECT& rect, const LONG* limit)
{
    BOOL any = FALSE;
    for (POSITION pos = GetTailPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(GetPrev(pos));
        if (limit && o->m_z > *limit)
            continue;
        RECT r;
        o->GetRect(&r);
        const RECT common = RectIntersect(r, rect);
        if (!IsRectEmpty(&common)) {
            result.AddTail(o);
            any = TRUE;
        }
    }
    return any;
}

// Narrows the rectangle test by asking the drawable itself: an object is taken when one of the
// four corners of the overlap hits it. Objects with hit testing switched off are therefore left
// out, unlike in SelectInRect.
BOOL CVisualObjectList::SelectInRectPrecise(CObList& result, const RECT& rect, const LONG* limit, DWORD flags)
{
    BOOL any = FALSE;
    for (POSITION pos = GetTailPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(GetPrev(pos));
        // Flags of 0 let each object through, and the cheap tests come before the rectangle is
        // computed.
        if ((limit && o->m_z > *limit) || (o->m_dwFlags & flags) != flags)
            continue;
        RECT r;
        o->GetRect(&r);
        const RECT c = RectIntersect(r, rect);
        if (IsRectEmpty(&c))
            continue;
        if (o->HitTest(c.left, c.top) || o->HitTest(c.right, c.bottom) || o->HitTest(c.right, c.top)
            || o->HitTest(c.left, c.bottom)) {
            result.AddTail(o);
            any = TRUE;
        }
    }
    return any;
}

BOOL CVisualObjectList::SelectByKey(CObList& result, LONG key, const void* owner)
{
    BOOL any = FALSE;
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(GetNext(pos));
        // A null owner matches any owner.
        if (o->m_nKey == key && (!owner || o->m_pOwner == owner)) {
            result.AddTail(o);
            any = TRUE;
        }
    }
    return any;
}

BOOL CVisualObjectList::SelectByFlags(CObList& result, DWORD mask, int mode)
{
    BOOL any = FALSE;
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(GetNext(pos));
        const DWORD f = o->m_dwFlags;
        bool take = false;
        // For flags 1 and mask 3, modes 1 and 4 take the object while 2 and 3 do not. An unknown
        // mode leaves at the first object, before anything is appended.
        switch (mode) {
        case 1:
            take = (f & mask) != 0;
            break;
        case 2:
            take = (f & mask) == mask;
            break;
        case 3:
            take = (f & mask) == 0;
            break;
        case 4:
            take = (f & mask) != mask;
            break;
        default:
            return FALSE;
        }
        if (take) {
            result.AddTail(o);
            any = TRUE;
        }
    }
    return any;
}

// The absolute position of the parent object, or (0, 0) for a top-level list.
void CVisualObjectList::GetOrigin(LONG* x, LONG* y) const
{
    LONG ox = 0, oy = 0;
    if (m_pParent)
        m_pParent->GetAbsolutePos(&ox, &oy);
    if (x)
        *x = ox;
    if (y)
        *y = oy;
}

void CVisualObjectList::GetScreenOrigin(LONG* x, LONG* y) const
{
    LONG ox = 0, oy = 0;
    if (m_pParent) {
        m_pParent->GetScreenPos(&ox, &oy);
    } else if (m_pView && m_pView->m_hWnd) {
        RECT r;
        // If the window's rectangle cannot be read, the origin stays at (0, 0).
        if (::GetWindowRect(m_pView->m_hWnd, &r)) {
            ox = r.left;
            oy = r.top;
        }
    }
    if (x)
        *x = ox;
    if (y)
        *y = oy;
}
