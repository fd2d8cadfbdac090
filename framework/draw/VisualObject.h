// Retained drawing: a visual object places one drawable at a position and a
// depth; a visual-object list keeps objects sorted by depth (the tail is the
// front) for its view. Every change reports the rectangles it touches to the
// view, which redraws them when its outermost update lock is released.
#pragma once

#include "framework/draw/DIB.h"
#include "platform/mfc/Collections.h"

class CVOWindow;
class CVisualObjectList;

class CVisualObject : public CObject {
    DECLARE_DYNAMIC(CVisualObject)
public:
    // The key that, with no drawable, makes a line object: the owner then
    // points at four 32-bit integers x0, y0, x1, y1 in back-buffer coordinates.
    static constexpr LONG kLineKey = 19999;
    static constexpr DWORD kLineColour = 0x80B4B4B4u;

    CVisualObject();
    ~CVisualObject() override;
    CVisualObject(const CVisualObject&) = delete;
    CVisualObject& operator=(const CVisualObject&) = delete;

    // Releases the drawable and returns every field to its first value.
    void Reset();
    // Takes over one reference the caller counted up; no counting here.
    void SetSprite(CDIB* drawable);
    // The reference passes to the caller.
    CDIB* DetachSprite();
    // The old drawable's reference is dropped without a release.
    void ReplaceSprite(CDIB* drawable);
    CDIB* GetSprite() const { return m_pSprite; }
    void Invalidate();
    // x, y plus the absolute position of the parent object of nested lists.
    void GetAbsolutePos(LONG* x, LONG* y) const;
    // As GetAbsolutePos, and for a top-level object plus the view window's corner.
    void GetScreenPos(LONG* x, LONG* y) const;

    virtual void CopyFrom(const CVisualObject& other);
    virtual void SetPos(LONG x, LONG y);
    virtual void SetZ(LONG z);
    // dx, dy: where the view lies in the back buffer; clip: the rectangle
    // being redrawn; origin: the view's scroll origin.
    virtual void Draw(int dx, int dy, const RECT& clip, POINT origin);
    virtual void GetRect(RECT* rect) const;
    virtual void GetSize(SIZE* size) const;
    virtual void GetScreenRect(RECT* rect) const;
    virtual BOOL HitTest(int x, int y) const;
    virtual int GetFrame() const { return m_wFrame & 0x7FFF; }
    // -1 steps to the next frame, wrapping at the drawable's frame count.
    virtual void SetFrame(int n);
    // Answers the previous mode (0 without a drawable).
    virtual BlendMode SetBlendMode(BlendMode mode);
    virtual void SetList(CVisualObjectList* list) { m_pList = list; }

    LONG m_x = 0;
    LONG m_y = 0;
    LONG m_z = 0; // larger lies in front; negative hides
    CDIB* m_pSprite = nullptr;
    void* m_pOwner = nullptr;
    DWORD m_dwFlags = 0;
    LONG m_nKey = 0;
    POSITION m_pos = nullptr;
    LONG m_bHitTest = 1;
    WORD m_wFrame = kNoFrame;
    CVisualObjectList* m_pList = nullptr;

protected:
    // Reports to the list's view, when there is one that still takes rectangles.
    bool CanReport() const;
    void Report(const RECT* a, const RECT* b) const;
    void DrawLineObject(const RECT& clip) const;
};

class CVisualObjectList : public CObList {
    DECLARE_DYNAMIC(CVisualObjectList)
public:
    CVisualObjectList() = default;
    // Deletes no object; the objects left in it forget the list.
    ~CVisualObjectList() override;
    CVisualObjectList(const CVisualObjectList&) = delete;
    CVisualObjectList& operator=(const CVisualObjectList&) = delete;

    // Empties the list, reporting each object's rectangle; deletes the objects when del is set.
    virtual void RemoveAll(BOOL del);
    // Inserts in depth order (after every object not deeper); an object in
    // another list leaves that one first. Always TRUE for an object.
    virtual BOOL Add(CVisualObject* object);
    // The object, or null when it is not in this list. With del set the object
    // is deleted and the answer must not be used.
    virtual CVisualObject* Remove(CVisualObject* object, BOOL del);

    void Reorder(CVisualObject* object);
    void RemoveObjectsOf(CObList& other, BOOL del);

    // The front-most hit object at or above no depth beyond *limit.
    CVisualObject* HitTest(int x, int y, const LONG* limit);
    // Selections append to result (front to back for the rectangle ones,
    // back to front for the others) and answer whether they appended anything.
    BOOL SelectInRect(CObList& result, const RECT& rect, const LONG* limit);
    // With flags: only the objects that carry all of them are looked at (a
    // pick over a list of many pictures, few of them pickable).
    BOOL SelectInRectPrecise(CObList& result, const RECT& rect, const LONG* limit, DWORD flags = 0);
    BOOL SelectByKey(CObList& result, LONG key, const void* owner);
    // mode 1 any bit of mask, 2 all bits, 3 no bit, 4 not all bits.
    BOOL SelectByFlags(CObList& result, DWORD mask, int mode);

    void GetOrigin(LONG* x, LONG* y) const;
    void GetScreenOrigin(LONG* x, LONG* y) const;

    // Reports a rectangle to the view (when it takes rectangles).
    void ReportRect(const RECT* a, const RECT* b) const;
    bool ViewTakesRects() const;

    CVOWindow* m_pView = nullptr;
    CVisualObject* m_pParent = nullptr;

private:
    void Detach(CVisualObject* object, BOOL del);
};
