// The controls the list dialogs are built from: a text line per visible row,
// a header per column, a check box per row, the page tabs, the bottom and
// panel buttons, the title plate and the framed picture of one record. Each
// draws itself from pictures of the registry (a second set when its dialog's
// alternate look is on) and a laid-out text, and shows the state frame the
// dialog gives it (normal, hover, pressed, pressed and hover, disabled).
#pragma once

#include "framework/draw/Sprite.h"
#include "platform/mfc/String.h"
#include "ui/PagingCursor.h"
#include "ui/dialog/TextBtn.h"
#include "ui/font/VornText.h"

class CGameData;

// A strip of frames side by side, each width x height: for frame f the f-th
// equal share of the left, the middle (repeated to fill) and the right
// picture. Null for a width the three cannot fill or an unregistered picture.
CPhasedSprite* NewPartsStrip(PictureId left, PictureId middle, PictureId right, int width, int height, int frames);

// A push button showing one laid-out text line.
class CTextLineButton : public CButtonSprite {
    DECLARE_DYNAMIC(CTextLineButton)
public:
    CTextLineButton() = default;

    // Height by kind: 0 32, 1 24, 2 16, others 24 pixels. The list dialogs use kind 1.
    void SetText(int width, LPCSTR text, int kind);
    void Draw(int x, int y, const RECT& clip) override;

    CVornText m_text;
};

// One visible row of a list: the row text, the row's flags and the
// four-frame highlight bar behind it.
class CListItemCtrl : public CTextLineButton {
    DECLARE_DYNAMIC(CListItemCtrl)
public:
    static constexpr int kTextColour = 7;
    static constexpr int kDisabledColour = 15;
    static constexpr int kBarMinWidth = 93; // narrower rows get no bar
    static constexpr int kBarHeight = 16;
    static constexpr PictureId kBarLeft = 293, kBarMiddle = 294, kBarRight = 295;

    CListItemCtrl() = default;
    ~CListItemCtrl() override;

    // Height by kind: 0 32, 1 24, 2 16, others 28. The pressed look is kept
    // only for a selected row that is not disabled.
    void SetRow(LPCSTR text, DWORD flags, int kind);
    // The same with the text left to the next draw: the flags, looks and
    // size change at once; the text source is asked for the slot's text when
    // the row is drawn (or MakePendingText is called). Without a source the
    // text stays as it was.
    using TextSource = void (*)(void* owner, int slot, CString& text);
    void SetTextSource(TextSource source, void* owner, int slot);
    void SetRowLater(DWORD flags, int kind);
    bool IsTextPending() const { return m_textPending; }
    void MakePendingText();
    // The bar's frame for the row's flags and the control's state.
    int GetHighlightFrame() const;
    DWORD GetRowFlags() const;
    const CPhasedSprite* GetHighlightBar() const { return m_pBar; }

    // The rows sit 4 pixels above their box (24-pixel rows): the box moved up
    // by (h - 16) / 2 pixels answers.
    BOOL HitTest(int x, int y) const override;
    void Draw(int x, int y, const RECT& clip) override;

    DWORD m_rowFlags = 0;
    int m_pressedLook = 0;
    int m_showSelectionLooks = 1;
    int m_looksActive = 1;

private:
    void SetRowLooks(DWORD flags, int kind);
    void SetRowText(LPCSTR text);
    void BuildBar();
    CPhasedSprite* m_pBar = nullptr; // owned
    int m_barWidth = 0;
    TextSource m_source = nullptr;
    void* m_sourceOwner = nullptr;
    int m_sourceSlot = 0;
    bool m_textPending = false;
};

// A text button of a group driven by a shared paging cursor: it counts as
// current when the cursor's offset is its own index.
class CListButtonCtrl : public CVornTextBtn {
    DECLARE_DYNAMIC(CListButtonCtrl)
public:
    CListButtonCtrl() = default;

    void Bind(PagingCursor* cursor) { m_pCursor = cursor; }
    bool IsCurrent() const { return m_pCursor && m_index >= 0 && m_pCursor->offset == m_index; }
    void Draw(int x, int y, const RECT& clip) override;
    BOOL HitTestButton(int x, int y) const override;

    int m_index = -1;
    int m_groupValue = -1;
    PagingCursor* m_pCursor = nullptr;
};

// A column header with its sort indicator.
class CListColumnCtrl : public CListButtonCtrl {
    DECLARE_DYNAMIC(CListColumnCtrl)
public:
    static constexpr int kHeight = 24;
    static constexpr int kMinBackgroundWidth = 17; // 16 pixels or less: no background

    CListColumnCtrl() = default;
    ~CListColumnCtrl() override;

    void SetHeader(LPCSTR text, int width, int index, int alternate, int sortState);
    void SetSortState(int state) { m_sortState = state; }
    int GetSortState() const { return m_sortState; }
    const CPhasedSprite* GetBackground() const { return m_pBackground; }
    const CString& GetCaption() const { return m_caption; }
    void Draw(int x, int y, const RECT& clip) override;

private:
    void Rebuild();
    int m_sortState = 0; // 0 none, 1 ascending, 2 descending
    CPhasedSprite* m_pBackground = nullptr; // owned
    int m_alternate = 0;
    CString m_caption;
};

// A page tab.
class CListPageCtrl : public CListButtonCtrl {
    DECLARE_DYNAMIC(CListPageCtrl)
public:
    static constexpr SIZE kSize {58, 26};

    CListPageCtrl() = default;
    ~CListPageCtrl() override;

    void SetPage(LPCSTR name, int index, int alternate);
    const CString& GetName() const { return m_name; }
    void Draw(int x, int y, const RECT& clip) override;

private:
    CPhasedSprite* m_pBackground = nullptr; // owned
    int m_alternate = 0;
    CString m_name;
};

// The list dialog's bottom button: 0 cancel, 1 confirm, 2 selection, 3 mode.
class CListDlgButton2 : public CVornTextBtn {
    DECLARE_DYNAMIC(CListDlgButton2)
public:
    CListDlgButton2() = default;
    ~CListDlgButton2() override;

    // A fixed width above 0 replaces the one the text gives.
    void SetButton(LPCSTR text, int look, int alternate, int fixedWidth);
    int GetLook() const { return m_look; }
    void Draw(int x, int y, const RECT& clip) override;

private:
    int m_look = 2;
    int m_alternate = 0;
    CPhasedSprite* m_pFace = nullptr; // owned
};

// A panel button of the information panels, in one of five looks.
class CListDlgButton : public CVornTextBtn {
    DECLARE_DYNAMIC(CListDlgButton)
public:
    CListDlgButton() = default;

    void SetButton(LPCSTR text, int colour, int look);
    int GetLook() const { return m_look; }
    void Draw(int x, int y, const RECT& clip) override;

private:
    int m_look = 2;
};

// A 16 x 16 check box acting as a button.
class CListDlgCheckBox : public CSprite {
    DECLARE_DYNAMIC(CListDlgCheckBox)
public:
    static constexpr PictureId kBoxPicture = 289;
    static constexpr int kSize = 16;
    enum : int { kClear = 0, kPressed = 1, kChecked = 2 };

    CListDlgCheckBox() = default;

    // Checked exactly when the text is the check mark.
    void SetText(LPCSTR text);
    void SetState(LPCSTR text, int state);
    int GetStateFrame() const { return m_stateFrame; }
    BOOL IsChecked() const { return m_checked; }

    // The pointer pressed on the box (box coordinates).
    void Press(int x, int y);
    // Moving while pressed; TRUE when the look changed.
    BOOL Track(int x, int y);
    // Releasing: inside flips the box and answers TRUE (a hit); outside
    // changes nothing.
    BOOL Release(int x, int y);

    BOOL HitTest(int x, int y) const override;
    void Draw(int x, int y, const RECT& clip) override;

    // The box under a press, process-wide (null when none).
    static CListDlgCheckBox* s_pPressed;

private:
    bool Inside(int x, int y) const { return x >= 0 && x < kSize && y >= 0 && y < kSize; }
    int m_stateFrame = kClear;
    BOOL m_checked = FALSE;
    CString m_caption;
};

// A framed picture of one record. The kinds below say which records have a
// picture and which it is.
class CListDlgStill : public CSprite {
    DECLARE_DYNAMIC(CListDlgStill)
public:
    CListDlgStill(SIZE area, SIZE inner, POINT offset, PictureId frame);
    ~CListDlgStill() override;

    // A different record replaces the shown one and its picture (none for null).
    void SetRecord(CGameData* record);
    CGameData* GetRecord() const { return m_pRecord; }
    const CDIB* GetPicture() const { return m_pPicture; }
    // The area's size and the frame from the frame picture.
    void Prepare();
    void Draw(int x, int y, const RECT& clip) override;

protected:
    // The kind's picture of a record, counted once for the caller; null for
    // a record without one.
    virtual CDIB* NewRecordPicture(CGameData* record) const = 0;

private:
    SIZE m_area;
    SIZE m_inner;
    POINT m_offset;
    PictureId m_framePicture;
    CGameData* m_pRecord = nullptr;
    CDIB* m_pPicture = nullptr; // counted
    CSprite m_frame;
};

class CListDlgFaceStill : public CListDlgStill {
    DECLARE_DYNAMIC(CListDlgFaceStill)
public:
    explicit CListDlgFaceStill(int alternate = 0);

protected:
    CDIB* NewRecordPicture(CGameData* record) const override;
};

class CListDlgItemStill : public CListDlgStill {
    DECLARE_DYNAMIC(CListDlgItemStill)
public:
    CListDlgItemStill();

protected:
    CDIB* NewRecordPicture(CGameData* record) const override;
};

class CListDlgFixedBuildingStill : public CListDlgStill {
    DECLARE_DYNAMIC(CListDlgFixedBuildingStill)
public:
    CListDlgFixedBuildingStill();

protected:
    CDIB* NewRecordPicture(CGameData* record) const override;
};

class CListDlgJinkeiStill : public CListDlgStill {
    DECLARE_DYNAMIC(CListDlgJinkeiStill)
public:
    CListDlgJinkeiStill();
    // Formations 0-11: 983-994; 20-23: 995-998; others none.
    static PictureId PictureOf(int formation);

protected:
    CDIB* NewRecordPicture(CGameData* record) const override;
};

// The title plate.
class CListDlgTitlePlate : public CSprite {
    DECLARE_DYNAMIC(CListDlgTitlePlate)
public:
    static constexpr int kHeight = 72;

    CListDlgTitlePlate() = default;
    ~CListDlgTitlePlate() override;

    // Width 12 x the text's length + 168.
    void SetTitle(LPCSTR text, int alternate);
    const CString& GetTitle() const { return m_title; }
    void Draw(int x, int y, const RECT& clip) override;

private:
    CPhasedSprite* m_pPlate = nullptr; // owned
    CVornText m_text;
    int m_alternate = 0;
    CString m_title;
};
