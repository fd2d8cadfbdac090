/*
 * Lets the player enter a whole number with digit buttons, step buttons, a slider or keys. Changes
 * end in SetValue, which stores the number and calls UpdateValueDisplay; that one method brings
 * the OK button, the number, the slider and the preview rows into line. A number being typed may
 * lie outside the range, so OnOK tests it again before the dialog closes. The plus and minus
 * buttons work through Refresh, not OnCommand. Other windows stay hidden from the constructor to
 * the destructor.
 */
#include "ui/dialog/CalcDlg.h"

#include <algorithm>

#include "framework/draw/VisualObject.h"
#include "platform/dovaded/Dovaded.h"
#include "platform/win32/System.h"
#include "ui/dialog/AlternateLookPictures.h"
#include "ui/dialog/StaticTexts.h"
#include "ui/motion/MotionClock.h"

IMPLEMENT_DYNAMIC(CCalcDlg, CVornDlg)

namespace {

constexpr DWORD kButton = kCtlPushButton;
constexpr int kTextColour = 7;
constexpr int kValueFont = 0;
constexpr int kSmallFont = 1;
constexpr LONG kSnapshotDepth = 0;
constexpr LONG kPadDepth = 1;
constexpr LONG kPlateDepth = 2;
constexpr LONG kKnobDepth = 5;
// These places are on the screen, while the template's controls count from the window. kPadAt has
// to equal the left and top of the template's rectangle, 308 and 108, or the picture and the
// buttons part.
constexpr POINT kPadAt {308, 108};
constexpr POINT kTitleAt {310, 111};
// This plate lies behind the preview rows: on the screen they cover x 384 to 640 and y 165 to 229,
// inside the plate's 360 to 664 and 159 to 231.
constexpr POINT kValuePlateAt {360, 159};
constexpr SIZE kTitleSize {152, 40};
constexpr SIZE kValuePlateSize {304, 72};
constexpr SIZE kLabelSize {96, 46};
constexpr int kTitleOutline = 10;

// Template 560: the pad's window and its controls, relative to the window.
// The buttons' captions come from the shared texts.
// clang-format off
DialogControl g_calcControls[] = {
    MakeGameControl(kKindTextButton, kButton, 1000, 107, 436, 96, 48),
    MakeGameControl(kKindTextButton, kButton, 1001, 107, 388, 64, 48),
    MakeGameControl(kKindTextButton, kButton, 1002, 171, 388, 64, 48),
    MakeGameControl(kKindTextButton, kButton, 1003, 235, 388, 64, 48),
    MakeGameControl(kKindTextButton, kButton, 1004, 107, 340, 64, 48),
    MakeGameControl(kKindTextButton, kButton, 1005, 171, 340, 64, 48),
    MakeGameControl(kKindTextButton, kButton, 1006, 235, 340, 64, 48),
    MakeGameControl(kKindTextButton, kButton, 1007, 107, 292, 64, 48),
    MakeGameControl(kKindTextButton, kButton, 1008, 171, 292, 64, 48),
    MakeGameControl(kKindTextButton, kButton, 1009, 235, 292, 64, 48),
    MakeGameControl(kKindTextButton, kButton, 1010, 203, 436, 96, 48),
    MakeGameControl(kKindTextButton, kButton, 1011, 118, 195, 24, 24),
    MakeGameControl(kKindTextButton, kButton, 1012, 266, 195, 24, 24),
    MakeGameControl(kKindTextButton + 1, kButton, 1013, 48, 187, 64, 40),
    MakeGameControl(kKindTextButton + 1, kButton, 1014, 298, 187, 64, 40),
    MakeGameControl(kKindTextButton + 1, kButton, 1015, 107, 248, 96, 40),
    MakeGameControl(kKindTextButton + 1, kButton, 1016, 203, 248, 96, 40),
    MakeGameControl(kKindTextButton + 1, kButton, 1017, 223, 491, 72, 40),
    MakeGameControl(kKindTextButton + 1, kButton, 1018, 303, 491, 72, 40),
    MakeSystemButtonControl(0, 1019, 334, 3, CCalcDlg::kHelpPicture),
    MakeSystemButtonControl(0, 1020, 365, 22, CCalcDlg::kClosePicture),
    MakeGameControl(kKindText, 0, 1100, 157, 147, 92, 32),
    MakeGameControl(kKindText + 1, 0, 1101, 50, 151, 64, 24),
    MakeGameControl(kKindText + 1, 0, 1102, 292, 151, 64, 24),
    MakeGameControl(kKindText + 1, 0, 1103, 240, 53, 32, 32, "→"),
    MakeGameControl(kKindText + 1, 0, 1104, 240, 73, 32, 32, "→"),
    MakeGameControl(kKindText + 1, 0, 1105, 240, 93, 32, 32, "→"),
    MakeGameControl(kKindText + 1, 0, 1106, 76, 57, 256, 24),
    MakeGameControl(kKindText + 1, 0, 1107, 76, 77, 256, 24),
    MakeGameControl(kKindText + 1, 0, 1108, 76, 97, 256, 24),
    MakeGameControl(kKindSlider, 0, 1300, 144, 203, 0, 0),
};
// clang-format on

DialogTemplate g_calcTemplate {CCalcDlg::kTemplateId, "", WS_POPUP, 0, 0,
    static_cast<DWORD>(sizeof(g_calcControls) / sizeof(g_calcControls[0])), g_calcControls, RECT {308, 108, 716, 660}};

} // namespace

// clang-format off
const CCalcDlg::ModePictures CCalcDlg::kModePictures[2] = {
    {3, {5, 6, 7}, {0, 1, 2}, {9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
        8, 21, 22, 29, 28, 20, 19, 27, 24, 23, 4},
    {3811, {3812, 3813, 3814}, {3808, 3809, 3810}, {3824, 3815, 3816, 3817, 3818, 3819, 3820, 3821, 3822, 3823},
        3825, 21, 22, 3831, 3830, 3827, 3826, 3829, 3828, 3832, 4},
};
// clang-format on

int CCalcDlg::GetRepeatStep(int count, int value)
{
    // The longest hold is tried first, and a step is taken only from a multiple of itself, so the
    // number becomes round before it speeds up. At count 95 and value 12340, neither 1000 nor 100
    // divides it and the step is 10; from 12400 it is 100, and from 13000 it is 1000.
    static constexpr struct {
        int count;
        int step;
    } kLadder[] = {{180, 1000000}, {150, 100000}, {120, 10000}, {90, 1000}, {60, 100}, {30, 10}};
    for (const auto& rung : kLadder)
        if (count >= rung.count && value % rung.step == 0)
            return rung.step;
    return 1;
}

// An initial value outside the range is replaced by the maximum: with 100 to 500, both 50 and 600
// start at 500.
CCalcDlg::CCalcDlg(int minimum, int maximum, int initial, int mode, BOOL cancelLocked, LPCSTR title,
    const CalcPreviewRow* row1, const CalcPreviewRow* row2, const CalcPreviewRow* row3)
    : CVornDlg(&g_calcTemplate)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_value(minimum <= initial && initial <= maximum ? initial : maximum)
    , m_mode(mode)
    , m_cancelLocked(cancelLocked)
    , m_title(title ? title : "輸入數字")
{
    // The template is shared by all instances, so its captions are bound once, when the first pad
    // is made.
    static const bool captioned = (BindTemplateCaptions(g_calcTemplate), true);
    (void)captioned;
    const CalcPreviewRow* rows[kRowCount] = {row1, row2, row3};
    for (int i = 0; i < kRowCount; ++i)
        if (rows[i] && rows[i]->label && rows[i]->function)
            m_rows[i] = *rows[i];
        else
            m_rows[i] = CalcPreviewRow {nullptr, 0, nullptr};
    // The snapshot comes first, while the other windows are still up. ShowAll in the destructor
    // undoes HideAll once this dialog's own window has gone.
    SetScreenSnapshot(m_background);
    m_hiddenWindows.HideAll();
}

CCalcDlg::~CCalcDlg()
{
    // The controls are members: the window goes while they still exist.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
    m_hiddenWindows.ShowAll();
}

CDIB* CCalcDlg::GetControlPicture(int id)
{
    // Ids run without gaps within each group, so the distance from the first id is the array
    // index: the button of digit 7 is m_buttons[7]. A new button has to keep the template, the
    // picture list in CreateControls and these ranges in step.
    if (id >= kDigit0 && id <= kCancel)
        return &m_buttons[id - kDigit0];
    if (id == kHelp || id == kClose)
        return &m_sysButtons[id - kHelp];
    if (id >= kValueText && id < kValueText + kTextCount)
        return &m_texts[id - kValueText];
    if (id == kSlider)
        return &m_slider;
    return nullptr;
}

void CCalcDlg::DarkenSnapshot()
{
    CMemDIB* snapshot = m_background.m_pMemDIB;
    if (!snapshot || !snapshot->GetPixels())
        return;
    CMemDIB dark;
    if (!dark.Create(16, kScreenWidth, kScreenHeight, nullptr, true))
        return;
    dark.Fill(kDarkColour);
    if (m_mode == 1)
        dark.FillRect16(kBrightArea.left, kBrightArea.top, kBrightArea.right - kBrightArea.left,
            kBrightArea.bottom - kBrightArea.top, 0);
    // Black pixels of the darkening are transparent: the bright area stays as it was.
    dark.SetBlendMode(kDarkBlend);
    dark.Transfer(snapshot, 0, 0, std::min(kScreenWidth, static_cast<LONG>(snapshot->GetWidth())),
        std::min(kScreenHeight, static_cast<LONG>(snapshot->GetHeight())), 0, 0, 0);
}

int CCalcDlg::CreateControls()
{
    // The help and close buttons (and mode 1's pictures) are the alternate look's.
    PrepareAlternateLookPictures();
    CVornDlg::CreateControls();
    const ModePictures& pictures = Pictures();
    m_pBackgroundObject = AddVisualObject(&m_background, 0, 0, kSnapshotDepth, 0);
    DarkenSnapshot();

    m_padBackground.SetPicture(pictures.background);
    m_padBackground.m_blendMode = BLEND_PALETTE_ALPHA;
    AddVisualObject(&m_padBackground, kPadAt.x, kPadAt.y, kPadDepth, 0);
    m_titlePlate.Create(
        m_title, kTitleSize.cx, kTitleSize.cy, kValueFont, pictures.title[0], pictures.title[1], pictures.title[2]);
    m_titlePlate.SetTextColor(kTextColour);
    m_titlePlate.SetOutlineColor(kTitleOutline);
    AddVisualObject(&m_titlePlate, kTitleAt.x, kTitleAt.y, kPlateDepth, 0);
    m_valuePlate.Create("", kValuePlateSize.cx, kValuePlateSize.cy, kValueFont, pictures.valuePlate[0],
        pictures.valuePlate[1], pictures.valuePlate[2]);
    AddVisualObject(&m_valuePlate, kValuePlateAt.x, kValuePlateAt.y, kPlateDepth, 0);

    const PictureId buttonPictures[kButtonCount] = {pictures.digits[0], pictures.digits[1], pictures.digits[2],
        pictures.digits[3], pictures.digits[4], pictures.digits[5], pictures.digits[6], pictures.digits[7],
        pictures.digits[8], pictures.digits[9], pictures.doubleZero, pictures.minus, pictures.plus, pictures.minimum,
        pictures.maximum, pictures.back, pictures.clear, pictures.ok, pictures.cancel};
    for (int id : {kBack, kClear})
        m_buttons[id - kDigit0].SetTextSized(
            GetTemplateCaption(kTemplateId, id), kLabelSize.cx, kLabelSize.cy, kTextColour, kSmallFont, 0);
    for (int i = 0; i < kButtonCount; ++i)
        m_buttons[i].SetPicture(buttonPictures[i]);

    CString text;
    text.Format("%7d", m_minimum);
    m_texts[kMinimumText - kValueText].ChangeText(text, kAlignTextCentre);
    text.Format("%7d", m_maximum);
    m_texts[kMaximumText - kValueText].ChangeText(text, kAlignTextCentre);
    for (CVornText& label : m_texts)
        label.SetTextColor(kTextColour);

    m_knob.SetPicture(pictures.knob);
    CVisualObject* knob = AddVisualObject(&m_knob, 0, 0, kKnobDepth, 0);
    m_slider.Setup(GetControlObject(kSlider), pictures.bar, m_minimum, m_maximum, m_value, FALSE, knob);

    for (int i = 0; i < kRowCount; ++i)
        if (!IsRowShown(i)) {
            HideControl(kFirstArrow + i);
            HideControl(kFirstRowText + i);
        }
    if (m_mode == 1) {
        // Everything but the snapshot moves; the darkening left the area beside the pad bright.
        m_shift = kModeOneShift;
        // Only objects already in the list are moved, so this has to come after the last
        // AddVisualObject.
        for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
            auto* object = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
            if (object != m_pBackgroundObject)
                object->SetPos(object->m_x + m_shift.x, object->m_y + m_shift.y);
        }
        // Hidden controls are kept in a list of their own; they move too, or they would be out of
        // place when shown again.
        for (POSITION pos = m_hiddenControls.GetHeadPosition(); pos;) {
            auto* object = static_cast<CVisualObject*>(m_hiddenControls.GetNext(pos));
            object->SetPos(object->m_x + m_shift.x, object->m_y + m_shift.y);
        }
    }
    // Both ways out are disabled, and OnCancel refuses as well, for calls that do not come from
    // the buttons.
    if (m_cancelLocked) {
        EnableControl(kCancel, FALSE);
        m_sysButtons[kClose - kHelp].Enable(FALSE);
    }
    SetRefreshInterval(kRefreshInterval);
    UpdateValueDisplay();
    return 1;
}

void CCalcDlg::FillPreviewRows()
{
    // The rows' functions get a usable amount even while the number is unfinished: with a minimum
    // of 100, typing 5 previews 100. The inner max keeps the upper bound from falling below the
    // lower, for which std::clamp is undefined.
    const int amount = HoldsMaximum() ? m_maximum : std::clamp(m_value, m_minimum, std::max(m_minimum, m_maximum));
    CString text;
    for (int i = 0; i < kRowCount; ++i) {
        if (!IsRowShown(i))
            continue;
        const CalcPreviewRow& row = m_rows[i];
        text.Format("%8s%s%9d    %8d", row.label, "：", row.current, row.function(amount));
        m_texts[kFirstRowText - kValueText + i].ChangeText(text, kAlignTextCentre);
    }
}

void CCalcDlg::UpdateValueDisplay()
{
    EnableControl(kOK, CanConfirm());
    AddDirtyRect(RECT {kValueArea.left + m_shift.x, kValueArea.top + m_shift.y, kValueArea.right + m_shift.x,
        kValueArea.bottom + m_shift.y});
    LockUpdate();
    CString text;
    text.Format("%7d", m_value);
    m_texts[0].ChangeText(text, kAlignTextCentre);
    // A change that began at the slider finds it equal here and is not sent back to it.
    if (m_slider.GetValue() != m_value)
        m_slider.SetValue(m_value);
    FillPreviewRows();
    UnlockUpdate();
}

void CCalcDlg::SetValue(int value)
{
    // There is no clamping here, so that a number can be typed digit by digit: with a minimum of
    // 100, 250 passes through 2 and 25. While HoldsMaximum answers true, any value gives way to
    // the maximum.
    m_value = HoldsMaximum() ? m_maximum : value;
    UpdateValueDisplay();
}

int CCalcDlg::StepUp(int step) const
{
    // The outer min also brings a number typed above the maximum down to it.
    return std::min(limadd(m_value, step, m_maximum), m_maximum);
}

int CCalcDlg::StepDown(int step) const
{
    // The wider type keeps the subtraction from overflowing near the smallest int. A number below
    // the minimum rises to it: 3 - 1 with a minimum of 100 gives 100.
    return static_cast<int>(std::max<long long>(static_cast<long long>(m_value) - step, m_minimum));
}

void CCalcDlg::OnOK()
{
    if (CanConfirm())
        CVornDlg::OnOK();
}

void CCalcDlg::OnCancel()
{
    if (m_cancelLocked)
        return;
    // Set before the base ends the dialog, so the value left behind is the cancel mark and not the
    // last entry.
    m_value = kCancelledValue;
    CVornDlg::OnCancel();
}

BOOL CCalcDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id >= kDigit0 && id < kDigit0 + 10) {
        // A digit is appended only while the number is below kDigitLimit: 25 and then 3 gives 253.
        // From the limit on the digit is swallowed, which bounds the multiplication.
        if (m_value / kDigitLimit == 0)
            SetValue(m_value * 10 + (id - kDigit0));
        return TRUE;
    }
    switch (id) {
    case kDoubleZero:
        // From a tenth of the limit on, two zeros would go past what the digit buttons allow, so
        // only one is added. Below that, 25 becomes 2500.
        if (m_value / kDigitLimit == 0)
            SetValue(m_value >= kDigitLimit / 10 ? m_value * 10 : m_value * 100);
        return TRUE;
    case kMinimum:
        if (m_value != m_minimum)
            SetValue(m_minimum);
        return TRUE;
    case kMaximum:
        if (m_value != m_maximum)
            SetValue(m_maximum);
        return TRUE;
    case kBack:
        if (m_value != 0)
            SetValue(m_value / 10);
        return TRUE;
    case kClear:
        if (m_value != 0)
            SetValue(0);
        return TRUE;
    case kOK:
        OnOK();
        return TRUE;
    case kCancel:
    case kClose:
        OnCancel();
        return TRUE;
    case kHelp:
        ShowHelp();
        return TRUE;
    case kSlider:
        if (m_slider.GetValue() != m_value)
            SetValue(m_slider.GetValue());
        return TRUE;
    // kPlus and kMinus have no case of their own: Refresh steps them while they are pressed, and a
    // case here would step them once more.
    default:
        return CVornDlg::OnCommand(wParam, lParam);
    }
}

void CCalcDlg::OnKeyDown(UINT key, UINT, UINT flags)
{
    // Keys do nothing while a mouse button is down, so they cannot change the number during a held
    // step button or a drag.
    if (GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0) {
        m_keyRepeat = 0;
        return;
    }
    // A fresh press counts 0 and steps by 1; only the keyboard's own repeats raise the count that
    // GetRepeatStep reads.
    m_keyRepeat = (flags & kKeyRepeatFlag) ? std::min(m_keyRepeat + 1, kRepeatCap) : 0;
    const int step = GetRepeatStep(m_keyRepeat, m_value);
    switch (key) {
    case VK_BACK:
        OnCommand(kBack, 0);
        break;
    case VK_TAB:
        break;
    case VK_RETURN:
        if (IsControlEnabled(kOK))
            OnOK();
        break;
    case VK_SPACE:
        SetValue(m_value == m_maximum ? m_minimum : m_maximum);
        break;
    case VK_END:
    case VK_UP:
        OnCommand(kMaximum, 0);
        break;
    case VK_HOME:
    case VK_DOWN:
        OnCommand(kMinimum, 0);
        break;
    case VK_LEFT:
    case VK_SUBTRACT:
        SetValue(StepDown(step));
        break;
    case VK_RIGHT:
    case VK_ADD:
        SetValue(StepUp(step));
        break;
    case VK_DELETE:
        OnCommand(kClear, 0);
        break;
    case VK_F1:
        OnCommand(kHelp, 0);
        break;
    default:
        if (key >= '0' && key <= '9')
            OnCommand(kDigit0 + (key - '0'), 0);
        else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
            OnCommand(kDigit0 + (key - VK_NUMPAD0), 0);
        break;
    }
}

void CCalcDlg::StepHeld(int control, int count)
{
    const int step = GetRepeatStep(count, m_value);
    SetValue(control == kPlus ? StepUp(step) : StepDown(step));
}

void CCalcDlg::Refresh()
{
    const DialogControl* held = EntryOf(m_pMousePressed);
    const int control = held ? static_cast<int>(held->id) : 0;
    if (control != kPlus && control != kMinus) {
        m_holdRepeat = 0;
    } else if (m_holdRepeat == 0 || ClockElapsedSince(m_lastHoldStep) > m_holdInterval) {
        // The first step falls at once, since m_holdRepeat is 0. The wait before the second is
        // kFirstHoldInterval, and before later ones kHoldInterval. The count passed is the number
        // of steps already made, so the 31st step is the first that may go by ten.
        StepHeld(control, m_holdRepeat);
        m_lastHoldStep = GetMotionClock();
        m_holdRepeat = std::min(m_holdRepeat + 1, kRepeatCap);
        m_holdInterval = m_holdRepeat < 2 ? kFirstHoldInterval : kHoldInterval;
    }
    CVornDlg::Refresh();
}

void CCalcDlg::OnMouseMoveAfter(int x, int y)
{
    const DialogControl* under = ControlEntryOf(m_objectList.HitTest(x, y, nullptr));
    const auto ours = [](const DialogControl* entry) {
        return entry && entry->id >= static_cast<DWORD>(kDigit0) && entry->id <= static_cast<DWORD>(kClose);
    };
    // Texts and the slider do not count as buttons here, so moving from a button onto them, or
    // onto nothing, clears the current control.
    if (!ours(under) && ours(EntryOf(m_pCurrent)))
        SetCurrentControl(-1);
}

BOOL CCalcDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_KEYDOWN: {
        const UINT key = static_cast<UINT>(wParam);
        // This list has to name each key that OnKeyDown handles; the others, Escape among them, go
        // to the base. VK_END to VK_DOWN takes in End, Home and the four arrows.
        const bool ours = key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_SPACE
            || (key >= VK_END && key <= VK_DOWN) || key == VK_SUBTRACT || key == VK_ADD || key == VK_DELETE
            || key == VK_F1 || (key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9);
        if (!ours)
            break;
        OnKeyDown(key, LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
        *result = 0;
        return TRUE;
    }
    case WM_MOUSEMOVE: {
        // The base's handling may destroy the dialog. The local copy keeps the flag readable
        // afterwards, and it is tested before any member is touched.
        const auto alive = m_alive;
        const BOOL handled = CVornDlg::OnWndMsg(message, wParam, lParam, result);
        if (*alive && m_hWnd)
            OnMouseMoveAfter(GET_X_LPARAM(lParam) + m_rcView.left, GET_Y_LPARAM(lParam) + m_rcView.top);
        return handled;
    }
    default:
        break;
    }
    return CVornDlg::OnWndMsg(message, wParam, lParam, result);
}
