// The game's text-entry field and the one-line explanation at the bottom of
// a dialog.
//
// The field is the framework's edit control with the game's look: a filled
// box (light while focused or edited, dark otherwise) and a label showing
// the text wrapped to the field's line width. Editing can switch the input
// method to native input.
//
// Only the most recently set explanation line is drawn: every one set takes
// the next serial number, and an older one stays invisible until it is set
// again (a new line in any dialog hides those of all others).
#pragma once

#include "framework/window/EditCtrl.h"
#include "ui/font/VornText.h"

class CVornEditCtrl : public CEditCtrl {
    DECLARE_DYNCREATE(CVornEditCtrl)
public:
    static constexpr DWORD kFocusedBox = 0x80B3C7D1u;
    static constexpr DWORD kPlainBox = 0x80000000u;
    static constexpr int kFocusedText = 0;
    static constexpr int kPlainText = 7;
    // The input method's modes while a native-input field is edited:
    // native with roman input, phrase prediction.
    static constexpr DWORD kNativeConversion = 0x11;
    static constexpr DWORD kNativeSentence = 8;

    CVornEditCtrl() = default;
    ~CVornEditCtrl() override;

    // At (x, y) of the screen (the dialog's origin already added): a label
    // of width x height in the colour and font, left and top indented; the
    // field is the label's size plus its margins, its text area at the margins.
    void Setup(int x, int y, int width, int height, int colour, int font);
    // The label shows the text, the field keeps it.
    void SetText(LPCSTR text);
    // Input in the real window, with the input method switched to native
    // input when the field asks for it; ending puts its modes back and closes it.
    void BeginInput() override;
    void EndInput() override;
    void Draw(int x, int y, const RECT& clip) override;

    void SetNativeInput(BOOL on) { m_bNativeInput = on; }
    CVornText* GetLabel() const { return m_pLabel; }

    CVornText* m_pLabel = nullptr; // owned
    DWORD m_savedConversion = 0;
    DWORD m_savedSentence = 0;
    BOOL m_bNativeInput = FALSE;

private:
    bool m_modesSaved = false;
};

class CVornExplanationItem : public CVornText {
    DECLARE_DYNAMIC(CVornExplanationItem)
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 32;
    static constexpr PictureId kPlateLeft = 165;
    static constexpr PictureId kPlateMiddle = 166;
    static constexpr PictureId kPlateRight = 167;
    static constexpr int kPlateCentre = 456;

    CVornExplanationItem();
    // Lowers the latest serial number by one.
    ~CVornExplanationItem() override;

    // The text, centred in 1,024 x 32 in colour 7 and font 1 with shadow
    // and outline 0, on a plate for 8 x length + 8 pixels; the item becomes
    // the latest explanation line.
    void SetText(LPCSTR text);
    // The hint look of its own text, highlighted.
    void Highlight();
    // Another text in the hint look (highlighted or dim), kept to be read
    // back; the item's own text stays.
    void ShowHint(LPCSTR text, BOOL highlighted);
    const CString& GetShownHint() const { return m_shownHint; }
    // The plate: the left end at 456 - width / 2, the middle over width
    // pixels, the right end behind it.
    void BuildPlate(int width) override;
    void Draw(int x, int y, const RECT& clip) override;

    BOOL IsLatest() const;
    void SetPlateHidden(BOOL hidden) { m_bPlateHidden = hidden; }
    CSprite* GetPlate() const { return m_pPlate; }
    const CString& GetExplanationText() const { return m_strText; }

private:
    CSprite* m_pPlate = nullptr; // owned
    CString m_strText;
    CString m_shownHint;
    DWORD m_serial = 0;
    BOOL m_bPlateHidden = FALSE;
};
