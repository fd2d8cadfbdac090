// The base of the dialogs in which the player picks one of several labelled
// buttons (sub-commands): a framed panel with a title plate on its top-left
// edge, the buttons the derived dialog's template places, and the
// explanation line at the bottom of the screen, which explains the button
// under the pointer. The derived dialogs decide what each button does and
// what the dialog answers.
#pragma once

#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/SubCommandBtn.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"

// The title on its three-part plate.
class CButtonSelectText : public CVornText {
    DECLARE_DYNAMIC(CButtonSelectText)
public:
    static constexpr PictureId kLeft = 472; // 32 wide
    static constexpr PictureId kMiddle = 473; // every 24 pixels
    static constexpr PictureId kRight = 474;
    static constexpr int kLeftWidth = 32;
    static constexpr int kMiddleStep = 24;
    static constexpr int kHeight = 44;

    CButtonSelectText() = default;

    void SetTitle(LPCSTR text);
    void Draw(int x, int y, const RECT& clip) override;
};

// The panel: a background cut to the panel's size and a frame of corners
// and edges in steps of 16 pixels around it.
class CButtonSelectDIB : public CSprite {
    DECLARE_DYNAMIC(CButtonSelectDIB)
public:
    static constexpr PictureId kBackground = 460;
    static constexpr PictureId kTopLeft = 461;
    static constexpr PictureId kTopEdge = 462;
    static constexpr PictureId kTopRight = 463;
    static constexpr PictureId kLeftEdge = 464;
    static constexpr PictureId kRightEdge = 465;
    static constexpr PictureId kBottomLeft = 466;
    static constexpr PictureId kBottomEdge = 467;
    static constexpr PictureId kBottomRight = 468;
    static constexpr int kStep = 16;
    static constexpr SIZE kSmallest {189, 193};

    CButtonSelectDIB() = default;

    // The panel for a dialog of width x height: whole steps beyond the
    // smallest panel.
    void Create(int width, int height);
    void Draw(int x, int y, const RECT& clip) override;

    int GetColumnSteps() const { return m_columns; }
    int GetRowSteps() const { return m_rows; }

private:
    int m_columns = 0;
    int m_rows = 0;
};

class CButtonSelectDlg : public CVornDlg {
    DECLARE_DYNAMIC(CButtonSelectDlg)
public:
    static constexpr int kExplanationId = 3005;
    static constexpr int kExplanationKind = 23;
    static constexpr RECT kExplanationRect {0, 736, 1024, 768};
    static constexpr LONG kTitleDepth = 4;
    static constexpr LONG kFrameDepth = 0;

    // The default explanation (message id, 0 for none) shows while the
    // pointer is on no sub-command button.
    CButtonSelectDlg(LPCSTR title, DialogTemplate* dialogTemplate, int defaultExplanation);
    ~CButtonSelectDlg() override;

    // The per-pass hook of the derived dialogs (their buttons' explanation
    // ids, for example); runs before the base's pass.
    virtual void OnTick() { }

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    BOOL PrepareControl(CDIB* drawable, DialogControl* entry) override;
    void OnModalIdle() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    int GetShownExplanation() const { return m_shownId; }
    CVornExplanationItem& GetExplanation() { return m_explanation; }
    const CButtonSelectDIB& GetFrame() const { return m_frame; }
    const CButtonSelectText& GetTitle() const { return m_title; }

protected:
    // Shows the explanation of the sub-command button under the point
    // (dialog coordinates), or the default one.
    void TrackExplanation(int x, int y);

private:
    DialogControlEx m_explanationEntry;
    CButtonSelectText m_title;
    CButtonSelectDIB m_frame;
    CVornExplanationItem m_explanation;
    int m_shownId = 0;
    int m_defaultId = 0;
};
