// The drawable family's root: a rectangle bound to a cell of a registered
// picture sheet, to a memory bitmap of its own, or to nothing (a solid fill).
// Drawables are shared by reference count and draw themselves into the
// program's one back buffer.
#pragma once

#include "framework/draw/BlendMode.h"
#include "framework/draw/FrameBuffer.h"
#include "framework/draw/MemDIB.h"
#include "platform/mfc/Object.h"

// The program's one 16-bit back buffer. The screen presentation owns it and
// installs it here; null while there is none (drawing then does nothing).
CMemDIB* GetBackBuffer();
void SetBackBuffer(CMemDIB* buffer);

// The frame value of a drawable (or visual object) without frames.
constexpr int kNoFrame = 0x7FFF;
// The picture id of no picture.
constexpr PictureId kNoPicture = 0xFFFFFFFFu;

class CDIB : public CObject {
    DECLARE_DYNCREATE(CDIB)
public:
    CDIB() = default;
    ~CDIB() override;
    CDIB(const CDIB&) = delete;
    CDIB& operator=(const CDIB&) = delete;

    // Called after every re-binding; a hook for descendants.
    virtual void OnChanged() { }
    // Draws at (x, y) of the back buffer, within clip.
    virtual void Draw(int x, int y, const RECT& clip);
    virtual void DrawToDC(HDC dc, int x, int y);
    virtual int GetWidth() const { return m_width; }
    virtual int GetHeight() const { return m_height; }
    virtual void GetRect(RECT* rect) const;
    // Only buffered backgrounds act on a scroll of the view.
    virtual BOOL ScrollBy(int, int) { return TRUE; }
    virtual int GetFrame() const { return kNoFrame; }
    virtual int SetFrame(int) { return kNoFrame; }
    virtual BOOL GetPictureRect(RECT* rect) const;
    virtual int GetFrameCount() const { return 0; }
    // Coordinates relative to the top-left corner; all four edges count.
    virtual BOOL HitTest(int x, int y) const;
    // The part of the picture the drawable currently holds: the whole of it,
    // but for backgrounds that stream their pictures.
    virtual void GetVisibleRect(RECT* rect) const;

    BOOL SetPicture(PictureId id);
    CPictureSurface* AttachPicture(PictureId id);
    // The caller has counted the bitmap up; this drawable keeps that reference.
    BOOL SetMemDIB(CMemDIB* bitmap);
    BOOL SetBlank(int width, int height, DWORD colour);

    // A holder that takes the drawable counts it up once (and releases it once
    // with CSprite::Release).
    void AddRef() { ++m_refCount; }
    LONG GetRefCount() const { return m_refCount; }
    BOOL IsHidden() const { return (m_blendMode & BLEND_HIDDEN) != 0; }

    SHORT m_width = 0;
    SHORT m_height = 0;
    DWORD m_fillColour = 0xFFFFFFFFu; // 0x00BBGGRR; -1 fills white
    PictureId m_pictureId = kNoPicture;
    LONG m_refCount = 0;
    BlendMode m_blendMode = 0;
    CMemDIB* m_pMemDIB = nullptr;
    CPictureSurface* m_pSurface = nullptr;
    RECT m_rcCell {0, 0, 0, 0};

protected:
    // The destination rectangle (x, y, width, height) within clip and the back
    // buffer; false when nothing of it is left.
    static bool Destination(int x, int y, int width, int height, const RECT& clip, CMemDIB* target, RECT* out);
    // Copies from the sheet or the own bitmap; keyed draws treat the key as
    // transparent. False when the drawable has neither source.
    bool DrawSource(CMemDIB* target, const RECT& dest, int sx, int sy, bool keyed, DWORD key);
};
