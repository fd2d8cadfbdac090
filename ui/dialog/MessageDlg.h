// The game's own message box: a text of one or more lines over a row of up
// to three text buttons, inside a narration frame, in the middle of the
// screen or where the player last dragged a box of its kind (the settings
// keep one place for the confirmation box and one for every other kind).
// It ends with the platform's result code of the button pressed. The box
// can be dragged by its frame and is always kept wholly on screen.
//
// The content (the text over the button row, both centred in it) is as wide
// as the wider of the two, widened to the frame's whole steps; the frame
// stands 56 pixels out from it at the sides and 40 above and below.
#pragma once

#include "ui/dialog/NarrationDIB.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"

class CMessageDlg : public CVornDlg {
    DECLARE_DYNAMIC(CMessageDlg)
public:
    static constexpr int kTemplateId = 302;
    static constexpr int kFirstButtonId = 1000;
    static constexpr int kButtonSlots = 3;
    static constexpr int kButtonWidth = 92;
    static constexpr int kButtonHeight = 40;
    static constexpr int kButtonPitch = 108;
    static constexpr int kTypeCount = 6;
    // A result or cancel code of none.
    static constexpr int kNone = 0;

    // One kind of box: its buttons' results and plates, and what cancel ends
    // it with (kNone: cancel is ignored).
    struct BoxType {
        int buttonCount;
        int results[kButtonSlots];
        int cancelResult;
        PictureId plates[kButtonSlots];
    };
    static const BoxType kTypes[kTypeCount];

    // text: kept, not copied (the caller keeps it alive); type 0..5 (any
    // other type is taken as 0); texts: null or three button texts (null
    // entries stay unset); the fourth value plays no part. Lays the box out.
    CMessageDlg(LPCSTR text, int type, const LPCSTR* texts, int ignored = -1);
    ~CMessageDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    void OnDialogShown() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;

    // The layout.
    int GetTextWidth() const { return m_textWidth; }
    int GetTextOffset() const { return m_textOffset; }
    const RECT& GetContentRect() const { return m_content; }
    int GetType() const { return m_type; }
    LPCSTR GetText() const { return m_text; }
    // The frame's visual object (null before the dialog exists).
    CVisualObject* GetFrameObject() const { return m_pFrameObject; }
    // Moves the whole box so that its frame stands at (x, y), kept on screen.
    void MoveBoxTo(int x, int y);

private:
    const BoxType& Type() const { return kTypes[m_type]; }
    void ReleaseDragCapture();

    LPCSTR m_text;
    int m_type;
    LPCSTR m_buttonTexts[kButtonSlots] = {};
    int m_textWidth = 0;
    int m_textHeight = 0;
    int m_textOffset = 0;
    RECT m_content {0, 0, 0, 0};
    DialogControl m_controls[kButtonSlots] = {};
    CVornTextBtn m_buttons[kButtonSlots];
    CVornText m_label;
    CNarrationDIB m_frame;
    CVisualObject* m_pFrameObject = nullptr;
    POINT m_dragOffset {-1, -1};
    bool m_dragCapture = false;
};
