// The sprite kinds: a keyed drawable with pixel-accurate hit tests, the
// phased sprites that show one of several frames, the button sprite that
// shows a button state, and the static link.
#pragma once

#include <vector>

#include "framework/draw/DIB.h"
#include "platform/mfc/String.h"

class CSprite : public CDIB {
    DECLARE_DYNCREATE(CSprite)
public:
    CSprite() = default;

    // Drops one reference: the new count. Null answers -1; a count of 0 or
    // less (not counted) answers count - 1 and changes nothing; the release
    // that reaches 0 deletes the drawable.
    static LONG Release(CDIB* drawable);

    void Draw(int x, int y, const RECT& clip) override;
    BOOL HitTest(int x, int y) const override;

    BOOL m_bRectHit = FALSE; // the whole rectangle answers hit tests
    DWORD m_colourKey = 0; // transparent for hit tests and own-bitmap draws

protected:
    // The pixel at (x, y) of the sheet or the own bitmap in the colour key's
    // form; false without a source or outside it.
    bool ReadPixel(int x, int y, DWORD* value) const;
    // The pixel test of the keyed kinds over the picture rectangle.
    BOOL PixelHitTest(int x, int y) const;
};

class CPhasedSprite : public CSprite {
    DECLARE_DYNCREATE(CPhasedSprite)
public:
    CPhasedSprite() = default;

    BOOL SetRowCount(int rows);
    BOOL SetColumnCount(int columns);
    BOOL SetRow(int row);
    BOOL SetColumn(int column);

    void Draw(int x, int y, const RECT& clip) override;
    int GetWidth() const override { return m_cellWidth; }
    int GetHeight() const override { return m_cellHeight; }
    void GetRect(RECT* rect) const override;
    int GetFrame() const override { return m_row * m_columns + m_column; }
    int SetFrame(int n) override;
    BOOL GetPictureRect(RECT* rect) const override;
    int GetFrameCount() const override { return m_rows * m_columns; }
    BOOL HitTest(int x, int y) const override { return PixelHitTest(x, y); }

    SHORT m_rows = 1;
    SHORT m_columns = 1;
    SHORT m_row = 0;
    SHORT m_column = 0;
    SHORT m_cellHeight = 0;
    SHORT m_cellWidth = 0;
};

class CPhasedSprite2 : public CSprite {
    DECLARE_DYNCREATE(CPhasedSprite2)
public:
    CPhasedSprite2() = default;

    // Binds the first picture and keeps a copy of the ids; every frame must
    // have the first frame's cell geometry.
    BOOL SetFrames(int count, const PictureId* ids);

    int GetFrame() const override { return m_frame; }
    int SetFrame(int n) override;
    int GetFrameCount() const override { return m_frameCount; }

    SHORT m_frameCount = 0;
    SHORT m_frame = 0;
    std::vector<PictureId> m_frameIds;
};

class CButtonSprite : public CSprite {
    DECLARE_DYNAMIC(CButtonSprite)
public:
    CButtonSprite() = default;

    // Answers the previous state.
    virtual int SetState(int state);

    int GetFrame() const override { return m_state; }
    int SetFrame(int n) override;
    int GetFrameCount() const override { return 16; }
    // The rectangle answers, hidden or not.
    BOOL HitTest(int x, int y) const override;

    int m_state = 0; // 0..15, also the frame
};

class CStaticLink : public CButtonSprite {
    DECLARE_DYNAMIC(CStaticLink)
public:
    CStaticLink() = default;

    void Setup(LPCSTR text, int width, int height);

    CString m_strLink;
};

// A plain drawable bound to the picture, counted once for the caller.
CDIB* NewPictureDrawable(PictureId id);
// A plain drawable over a private copy of the picture's whole sheet, counted
// once for the caller; null when the sheet is unknown or memory runs out.
CDIB* NewPictureCopyDrawable(PictureId id);
