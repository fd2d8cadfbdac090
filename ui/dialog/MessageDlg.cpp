/*
 * Shows a modal box with a text, a row of up to three buttons and a draggable frame, and ends with
 * the result of the chosen button. The constructor measures the text and fixes the layout around
 * the middle of the screen; CreateControls then builds the drawables from it and shifts everything
 * to the remembered place. The kTypes row picked by m_type decides the buttons, their results and
 * whether cancelling works. The window spans the screen, so dragging moves the objects drawn in
 * it, not the window. OnDestroy stores the frame's position, which the next box of that kind
 * starts from.
 */
#include "ui/dialog/MessageDlg.h"

#include <algorithm>

#include "framework/draw/TextEngine.h"
#include "platform/win32/WindowApi.h"
#include "world/store/GameConfig.h"

IMPLEMENT_DYNAMIC(CMessageDlg, CVornDlg)

namespace {

// Equal to the Win32 IDIGNORE value.
constexpr int kIgnore = 5;
constexpr int kUnitWidth = 12; // pixels per half-width unit of font 0
constexpr int kLineHeight = 24;
constexpr int kButtonRowHeight = 56;
constexpr int kButtonRowGap = 16;
constexpr POINT kFrameOffset {-56, -40};
// Taken off the content's size to get the size passed to m_frame.Create.
constexpr SIZE kFrameShrink {80, 32};
constexpr LONG kFrameDepth = 0;
constexpr LONG kTextDepth = 4;
constexpr int kButtonTextColour = 7;
constexpr DWORD kButtonFill = 0x80101010u;
constexpr BlendMode kPlateBlend = 64;
constexpr PictureId kFirstPlate = 389;
constexpr PictureId kSecondPlate = 385;
// These three tables hold one colour per button state, in the button class's state order.
constexpr int kTextColours[CVornTextBtn::kStateCount] = {13, 7, 7, 7, 15, 0, 15, 0};
constexpr int kFirstPlateOutlines[CVornTextBtn::kStateCount] = {0, 20, 20, 20, 0, 7, 0, 7};
constexpr int kSecondPlateOutlines[CVornTextBtn::kStateCount] = {0, 0, 10, 10, 0, 7, 0, 7};

DialogTemplate g_messageTemplate {static_cast<DWORD>(CMessageDlg::kTemplateId), "CMessageDlg", WS_POPUP | WS_BORDER, 0,
    0, 0, nullptr, RECT {0, 0, CVornDlg::kScreenWidth, CVornDlg::kScreenHeight}};

} // namespace

// Indexed by m_type: button count, result of each button, result of cancelling, plate of each
// button. In slots past the count the result is kNone, which hides the button and makes OnCommand
// refuse it. A cancel result of kNone means the player must press a button.
const CMessageDlg::BoxType CMessageDlg::kTypes[kTypeCount] = {
    {1, {IDOK, kNone, kNone}, IDOK, {kFirstPlate, kNoPicture, kNoPicture}},
    {2, {IDOK, IDCANCEL, kNone}, IDCANCEL, {kFirstPlate, kSecondPlate, kNoPicture}},
    {2, {IDYES, IDNO, kNone}, kNone, {kFirstPlate, kSecondPlate, kNoPicture}},
    {2, {IDRETRY, IDCANCEL, kNone}, IDCANCEL, {kFirstPlate, kSecondPlate, kNoPicture}},
    {3, {IDYES, IDNO, IDCANCEL}, kNone, {kFirstPlate, kSecondPlate, kSecondPlate}},
    {3, {IDABORT, IDRETRY, kIgnore}, kNone, {kFirstPlate, kFirstPlate, kSecondPlate}},
};

// An unknown type falls back to 0, the box with a single OK button.
CMessageDlg::CMessageDlg(LPCSTR text, int type, const LPCSTR* texts, int)
    : CVornDlg(&g_messageTemplate)
    , m_text(text ? text : "")
    , m_type(type >= 0 && type < kTypeCount ? type : 0)
{
    // All kButtonSlots entries are read whatever the type, so the caller's array must be that long
    // even for a one-button box.
    if (texts)
        std::copy(texts, texts + kButtonSlots, m_buttonTexts);

    // The text is measured without its colour escapes; an empty text still
    // takes one line.
    m_textWidth = kUnitWidth * TextMaxLineWidth(m_text, TRUE);
    m_textHeight = kLineHeight * std::max(1, TextLineCount(m_text));
    const int buttons = Type().buttonCount;
    // The pitch includes the gap after a button; the last one has none, so a gap is taken off.
    const int buttonsWidth = buttons > 0 ? kButtonPitch * buttons - kButtonRowGap : 0;
    // The frame's inside grows in whole steps: the content takes the width
    // the frame gives it, so that the frame's border meets it on both sides,
    // and the text and the button row stand in its middle.
    const int widest = std::max(m_textWidth, buttonsWidth);
    // The shrink is removed before rounding and added back because CreateControls passes width -
    // 80 to the frame: for a widest part of 300, 220 is rounded up and the frame gets exactly that
    // whole step.
    const int width = kFrameShrink.cx + CNarrationDIB::RoundUpToStep(widest - kFrameShrink.cx);
    // Two lines of text with buttons give 48 + 56 = 104.
    const int height = m_textHeight + (buttons > 0 ? kButtonRowHeight : 0);
    m_content.left = (kScreenWidth - width) >> 1;
    m_content.top = (kScreenHeight - height) >> 1;
    m_content.right = m_content.left + width;
    m_content.bottom = m_content.top + height;

    const int x = m_content.left + (width - buttonsWidth) / 2;
    const int y = m_content.top + m_textHeight + kButtonRowGap;
    m_textOffset = (width - m_textWidth) / 2;
    // Controls are made for every slot; CreateControls hides those the type doesn't use.
    for (int i = 0; i < kButtonSlots; ++i)
        m_controls[i] = MakeGameControl(kKindTextButton, kCtlPushButton, static_cast<DWORD>(kFirstButtonId + i),
            x + kButtonPitch * i, y, kButtonWidth, kButtonHeight, m_buttonTexts[i]);
    m_head.controls = m_controls;
    m_head.controlCount = kButtonSlots;
}

CMessageDlg::~CMessageDlg()
{
    // The drawables are members: the window goes while they still exist.
    if (m_hWnd)
        DestroyWindow();
    // The listed objects draw members such as m_frame and m_label, so the list is emptied before
    // those are destroyed.
    m_objectList.RemoveAll(TRUE);
}

CDIB* CMessageDlg::GetControlPicture(int id)
{
    if (id >= kFirstButtonId && id < kFirstButtonId + kButtonSlots)
        return &m_buttons[id - kFirstButtonId];
    return nullptr;
}

int CMessageDlg::CreateControls()
{
    // The base creates the controls first, so that the loop below has something to hide.
    CVornDlg::CreateControls();
    const int width = m_content.right - m_content.left;
    const int height = m_content.bottom - m_content.top;
    m_frame.Create(width - kFrameShrink.cx, height - kFrameShrink.cy);
    m_pFrameObject
        = AddVisualObject(&m_frame, m_content.left + kFrameOffset.x, m_content.top + kFrameOffset.y, kFrameDepth, 0);
    m_label.SetTextPlain(m_text, m_textWidth, m_textHeight, -1, 0, kAlignTextLeft);
    AddVisualObject(&m_label, m_content.left + m_textOffset, m_content.top, kTextDepth, 0);

    for (int i = 0; i < kButtonSlots; ++i) {
        const int id = kFirstButtonId + i;
        if (Type().results[i] == kNone) {
            HideControl(id);
            continue;
        }
        CVornTextBtn& button = m_buttons[i];
        button.SetText(m_buttonTexts[i], kButtonTextColour, 0, kButtonFill);
        button.SetAllOutlineColors(0);
        button.AttachPicture(Type().plates[i]);
        button.m_blendMode = kPlateBlend;
        button.SetStateColors(kTextColours);
        button.SetOutlineColors(Type().plates[i] == kFirstPlate ? kFirstPlateOutlines : kSecondPlateOutlines);
    }

    // The place the player left a box of this kind at; (-1, -1) centres it.
    const CGameConfig& config = GetGameConfig();
    POINT place = m_type == 0 ? config.GetConfirmPosition() : config.GetYesNoPosition();
    // Each axis is centred on its own, and MoveBoxTo pulls a stored place that is off the screen
    // back in.
    if (place.x < 0)
        place.x = (kScreenWidth - m_frame.GetWidth()) / 2;
    if (place.y < 0)
        place.y = (kScreenHeight - m_frame.GetHeight()) / 2;
    MoveBoxTo(place.x, place.y);
    return 1;
}

void CMessageDlg::OnDialogShown()
{
    // The first button is the default.
    SetCurrentControl(Type().buttonCount > 0 ? kFirstButtonId : -1);
    CVornDlg::OnDialogShown();
}

// Moves the frame's corner to (x, y), kept on the screen, and shifts everything else by the same
// distance: a frame at x 300 sent to 10 moves each object by -290. Does nothing before the frame
// exists or after OnDestroy has dropped it.
void CMessageDlg::MoveBoxTo(int x, int y)
{
    if (!m_pFrameObject)
        return;
    // With a frame larger than the screen the outer max wins and the box sits at 0.
    x = std::max(0, std::min(x, kScreenWidth - m_frame.GetWidth()));
    y = std::max(0, std::min(y, kScreenHeight - m_frame.GetHeight()));
    const LONG dx = x - m_pFrameObject->m_x, dy = y - m_pFrameObject->m_y;
    if (dx == 0 && dy == 0)
        return;
    LockUpdate();
    for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
        object->SetPos(object->m_x + dx, object->m_y + dy);
    }
    // The buttons a box of fewer buttons keeps hidden move along.
    for (POSITION pos = m_hiddenControls.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(m_hiddenControls.GetNext(pos));
        object->m_x += dx;
        object->m_y += dy;
    }
    UnlockUpdate();
}

BOOL CMessageDlg::OnCommand(WPARAM wParam, LPARAM)
{
    const int id = LOWORD(static_cast<DWORD_PTR>(wParam));
    // The range test comes first because it guards the index into results.
    if (id < kFirstButtonId || id >= kFirstButtonId + kButtonSlots || Type().results[id - kFirstButtonId] == kNone)
        return FALSE;
    EndDialog(Type().results[id - kFirstButtonId]);
    return TRUE;
}

void CMessageDlg::OnCancel()
{
    if (Type().cancelResult != kNone)
        EndDialog(Type().cancelResult);
}

// Ends a drag, and may be called when there is none. Capture is given up only if the box took it
// and still holds it, so another window's capture is left alone.
void CMessageDlg::ReleaseDragCapture()
{
    if (m_dragCapture) {
        m_dragCapture = false;
        m_bExternalCapture = FALSE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    // An x of -1 means no drag is under way.
    m_dragOffset = {-1, -1};
}

BOOL CMessageDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The coordinates are read as signed, since a captured mouse can report positions left of or
    // above the window.
    const POINT point {GET_X_LPARAM(lParam) + m_rcView.left, GET_Y_LPARAM(lParam) + m_rcView.top};
    switch (message) {
    case WM_LBUTTONDOWN: {
        CVisualObject* hit = m_objectList.HitTest(point.x, point.y, nullptr);
        RECT frame {};
        if (m_pFrameObject)
            m_pFrameObject->GetRect(&frame);
        // A press inside the frame's rectangle that hits no object also starts a drag; one on
        // another object, such as a button, doesn't.
        const bool onFrame = m_pFrameObject && (hit == m_pFrameObject || (!hit && ::PtInRect(&frame, point)));
        if (onFrame) {
            // The framework leaves the capture to the box while it is dragged.
            m_bExternalCapture = TRUE;
            m_dragCapture = true;
            ::SetCapture(m_hWnd);
            // Where the frame was gripped: a press at (350, 230) on a frame at (300, 200) keeps
            // (50, 30), so a move to (360, 240) puts the frame at (310, 210).
            m_dragOffset = {point.x - m_pFrameObject->m_x, point.y - m_pFrameObject->m_y};
            *result = 0;
            // The base never sees a press that starts a drag.
            return TRUE;
        }
        ReleaseDragCapture();
        break;
    }
    case WM_MOUSEMOVE:
        // The comparison is exact: with Shift, Ctrl or another mouse button held too, the box
        // stays put.
        if (m_dragOffset.x != -1 && wParam == MK_LBUTTON) {
            LockUpdate();
            MoveBoxTo(point.x - m_dragOffset.x, point.y - m_dragOffset.y);
            UnlockUpdate();
        }
        break;
    case WM_LBUTTONUP:
        ReleaseDragCapture();
        break;
    default:
        break;
    }
    return CVornDlg::OnWndMsg(message, wParam, lParam, result);
}

void CMessageDlg::OnDestroy()
{
    ReleaseDragCapture();
    // The box's place is kept at once, for the next box of its kind.
    if (m_pFrameObject) {
        CGameConfig& config = GetGameConfig();
        // Type 0 has a place of its own; the other types share one, matching the choice in
        // CreateControls.
        if (m_type == 0)
            config.SetConfirmPosition(m_pFrameObject->m_x, m_pFrameObject->m_y);
        else
            config.SetYesNoPosition(m_pFrameObject->m_x, m_pFrameObject->m_y);
        // Cleared so that a later call neither stores a place again nor moves the box.
        m_pFrameObject = nullptr;
    }
    CVornDlg::OnDestroy();
}
