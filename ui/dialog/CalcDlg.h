// The number pad: the modal dialog through which the player enters an
// amount between a minimum and a maximum, typed on a ten-key pad, stepped
// with plus and minus (held buttons and keys speed up), dragged on a slider
// or set to either bound at once, with up to three preview rows that show
// what the amount would make of other numbers. It covers the whole screen:
// behind it the game's screen stands frozen and darkened, and every other
// window is hidden while it is up.
#pragma once

#include <functional>

#include "platform/mfc/String.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/ScreenHelpers.h"
#include "ui/dialog/SliderCtrl.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"

// A preview row: its label, the number it has now and what the entered
// amount (kept within the pad's range) would make of it.
struct CalcPreviewRow {
    LPCSTR label;
    int current;
    std::function<int(int amount)> function;
};

class CCalcDlg : public CVornDlg {
    DECLARE_DYNAMIC(CCalcDlg)
public:
    static constexpr int kTemplateId = 560;
    // Control ids.
    static constexpr int kDigit0 = 1000; // 1000 + d
    static constexpr int kDoubleZero = 1010;
    static constexpr int kMinus = 1011;
    static constexpr int kPlus = 1012;
    static constexpr int kMinimum = 1013;
    static constexpr int kMaximum = 1014;
    static constexpr int kBack = 1015;
    static constexpr int kClear = 1016;
    static constexpr int kOK = 1017;
    static constexpr int kCancel = 1018;
    static constexpr int kHelp = 1019;
    static constexpr int kClose = 1020;
    static constexpr int kValueText = 1100;
    static constexpr int kMinimumText = 1101;
    static constexpr int kMaximumText = 1102;
    static constexpr int kFirstArrow = 1103;
    static constexpr int kFirstRowText = 1106;
    static constexpr int kSlider = 1300;
    static constexpr int kButtonCount = 19; // 1000..1018
    static constexpr int kTextCount = 9; // 1100..1108
    static constexpr int kRowCount = 3;
    // The value a cancelled pad leaves.
    static constexpr int kCancelledValue = 2147483647;
    // Digits are taken while the value stays below a million.
    static constexpr int kDigitLimit = 1000000;
    static constexpr int kRepeatCap = 200;
    static constexpr DWORD kRefreshInterval = 16;
    static constexpr DWORD kFirstHoldInterval = 336;
    static constexpr DWORD kHoldInterval = 48;
    // The repeat bit of a key's flags (the key was already down).
    static constexpr UINT kKeyRepeatFlag = 0x4000;
    // The screen behind the pad: 0x80080808 blended over it at half strength.
    static constexpr DWORD kDarkColour = 0x80080808u;
    static constexpr BlendMode kDarkBlend = 0x8002;
    // Mode 1 keeps a part of the screen bright and moves the pad to the right.
    static constexpr RECT kBrightArea {8, 88, 8 + 624, 88 + 248};
    static constexpr POINT kModeOneShift {292, -8};
    // What every change of the value repaints (before mode 1's shift).
    static constexpr RECT kValueArea {360, 159, 664, 356};
    // The system buttons' pictures (four frames each). Numbers of their own:
    // 3833 and 3834 are the alternate list frame's fill and bottom edge.
    static constexpr PictureId kHelpPicture = 3859;
    static constexpr PictureId kClosePicture = 3860;

    // The picture of an element in a mode (mode 2 takes mode 1's).
    struct ModePictures {
        PictureId background;
        PictureId title[3];
        PictureId valuePlate[3];
        PictureId digits[10];
        PictureId doubleZero, minus, plus, minimum, maximum, back, clear, ok, cancel, bar, knob;
    };
    static const ModePictures kModePictures[2];

    // An initial value outside [minimum, maximum] starts at the maximum; a
    // null title shows "輸入數字"; a row without label or function is left
    // out. Takes the snapshot of the screen and hides the other windows.
    CCalcDlg(int minimum, int maximum, int initial, int mode = 0, BOOL cancelLocked = FALSE, LPCSTR title = nullptr,
        const CalcPreviewRow* row1 = nullptr, const CalcPreviewRow* row2 = nullptr,
        const CalcPreviewRow* row3 = nullptr);
    // Gives the hidden windows back.
    ~CCalcDlg() override;

    // After OK the value lies within the range (or is the maximum of a pad
    // that holds it, below); after cancel it is 2,147,483,647.
    int GetValue() const { return m_value; }
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    bool IsValueInRange() const { return m_value >= m_minimum && m_value <= m_maximum; }
    // A pad with an empty range (minimum above maximum) and the cancel locked
    // could never be left: it holds its value at the maximum, and OK takes it.
    bool HoldsMaximum() const { return m_cancelLocked && m_minimum > m_maximum; }
    // What OK and Enter accept: a value in range, or the held maximum.
    bool CanConfirm() const { return IsValueInRange() || HoldsMaximum(); }

    // The step of a held key or button after `count` repeats at value v:
    // larger steps only once v is a multiple of them.
    static int GetRepeatStep(int count, int value);

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    // Only when the value can be confirmed.
    void OnOK() override;
    // Nothing while the cancel is locked.
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    // The held plus and minus buttons, then the base's refresh.
    void Refresh() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CVisualObject* GetBackgroundObject() const { return m_pBackgroundObject; }
    const CMemDIB* GetSnapshot() const { return m_background.m_pMemDIB; }

private:
    const ModePictures& Pictures() const { return kModePictures[m_mode == 0 ? 0 : 1]; }
    // Takes a new value (a pad that holds its maximum keeps it): OK enabled
    // when it can be confirmed, the value area repainted,
    // the value text, slider and preview rows brought up to date.
    void SetValue(int value);
    void UpdateValueDisplay();
    void FillPreviewRows();
    bool IsRowShown(int row) const { return m_rows[row].label && m_rows[row].function; }
    void DarkenSnapshot();
    void StepHeld(int control, int count);
    // The value moved by a step towards a bound.
    int StepUp(int step) const;
    int StepDown(int step) const;
    void OnMouseMoveAfter(int x, int y);

    CVornSysBtn m_sysButtons[2];
    CVornTextBtn m_buttons[kButtonCount];
    CVornText m_texts[kTextCount];
    CVornCGSliderCtrl m_slider;
    CDIB m_background;
    CSprite m_padBackground;
    CVornPartsPlateText m_titlePlate;
    CVornPartsPlateText m_valuePlate;
    CSprite m_knob;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_value = 0;
    int m_keyRepeat = 0;
    int m_holdRepeat = 0;
    DWORD m_lastHoldStep = 0;
    DWORD m_holdInterval = 0;
    int m_mode = 0;
    BOOL m_cancelLocked = FALSE;
    CString m_title;
    CalcPreviewRow m_rows[kRowCount];
    CHiddenWindowList m_hiddenWindows;
    CVisualObject* m_pBackgroundObject = nullptr;
    POINT m_shift {0, 0};
};
