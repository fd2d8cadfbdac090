/*
 * Runs a dialog whose controls are drawables shown by objects in one list. OnWndMsg gives the
 * mouse and key handlers here their turn before the framework; they find an object by hit test or
 * by walking the list, trace it to its template entry through ControlEntryOf, and let its drawable
 * react. Clicks and slider changes leave through SendCommand, scroll bar moves through the owner's
 * OnScrollChanged. Drawables are changed between LockUpdate and UnlockUpdate. The pressed system
 * button is held by CVornSysBtn for all dialogs together, so it has to be cleared on release and
 * on destruction.
 */
#include "ui/dialog/VornDlg.h"

#include <algorithm>

#include "framework/window/WndHook.h"
#include "platform/win32/Clock.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/HelpTopics.h"
#include "ui/dialog/ParamTable.h"
#include "ui/dialog/PictureParts.h"
#include "ui/dialog/PlateCtrl.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/ScrollBarCtrl.h"
#include "ui/dialog/SliderCtrl.h"
#include "ui/dialog/StaticLink.h"
#include "ui/dialog/SubCommandBtn.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/font/VornText.h"
#include "ui/motion/MotionClock.h"
#include "ui/motion/MotionVO.h"

IMPLEMENT_DYNAMIC(CVornDlg, CDialog)

namespace {
int g_wheelScrollLines = 3;
constexpr DWORD kBlankColour = 0x80101010u;
constexpr DWORD kPlateColour = 0x80808080u;
constexpr DWORD kTextButtonFill = 0x80101010u;
constexpr int kEditColour = 7;
constexpr WORD kHiddenBackground = 1;
} // namespace

int GetWheelScrollLines()
{
    return g_wheelScrollLines;
}

void SetWheelScrollLines(int lines)
{
    g_wheelScrollLines = lines;
}

CVornDlg::CVornDlg(DialogTemplate* dialogTemplate, BOOL translucent)
    : m_translucent(translucent)
{
    SetupFromTemplate(dialogTemplate);
}

CVornDlg::CVornDlg(DialogTemplate* dialogTemplate, int, BOOL translucent)
    : m_translucent(translucent)
{
    SetupFromTemplate(dialogTemplate);
}

CVornDlg::~CVornDlg()
{
    // The window goes while the object list still exists.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

// The head is copied so that m_pTemplate can point into the dialog itself; the caller's structure
// may then end at once, as the local one in the constructor of CTextEntryDlg does. The content's
// rectangle is saved in m_frameRect before the copy's is widened to the screen, because every
// control is placed from its corner. A null template leaves an empty frame rectangle.
void CVornDlg::SetupFromTemplate(DialogTemplate* dialogTemplate)
{
    m_refreshTime = 0;
    m_refreshInterval = 0;
    m_frameRect = {0, 0, 0, 0};
    if (!dialogTemplate) {
        m_pTemplate = nullptr;
        return;
    }
    m_frameRect = dialogTemplate->rect;
    m_head = *dialogTemplate;
    m_head.rect = {0, 0, kScreenWidth, kScreenHeight};
    m_head.reserved = 0;
    m_head.backgroundMode = kHiddenBackground;
    m_pTemplate = &m_head;
}

void CVornDlg::SetRefreshInterval(DWORD milliseconds)
{
    if (milliseconds == 0)
        return;
    // Counting starts now, so the first refresh comes a full interval later.
    m_refreshTime = GetMotionClock();
    m_refreshInterval = milliseconds;
}

void CVornDlg::StopRefresh()
{
    m_refreshTime = 0;
    m_refreshInterval = 0;
}

void CVornDlg::GetFrameRect(RECT* rect) const
{
    // A frame of {284, 248, 740, 520} gives {0, 0, 456, 272}. A null pointer is ignored.
    if (rect)
        *rect = {0, 0, m_frameRect.right - m_frameRect.left, m_frameRect.bottom - m_frameRect.top};
}

CMotionVO* CVornDlg::AddMotionObject(
    CDIB* drawable, LONG stepCount, LONG stepLength, LONG x, LONG y, LONG depth, DWORD flags, DWORD interval)
{
    auto* object = new CMotionVO(0, -1);
    if (!object)
        return nullptr;
    object->SetSteps(stepCount, stepLength);
    object->SetSprite(drawable);
    object->m_x = x;
    object->m_y = y;
    object->m_z = depth;
    object->m_dwFlags = flags;
    object->SetInterval(interval);
    // Added last, so that an update of the list meets the object only with its steps, sprite and
    // place set.
    m_objectList.Add(object);
    return object;
}

LRESULT CVornDlg::SendToWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    // With no window the message is dropped and the answer is 0, the same as from a window that
    // did not handle it.
    return m_hWnd ? ::SendMessage(m_hWnd, message, wParam, lParam) : 0;
}

// An object belongs to a control only when its m_pOwner is the address of one of this dialog's
// entries, so the entries must not move while their objects exist. Null, an object without an
// owner and one with a different owner all give null, which lets the mouse handlers pass a hit
// test's result straight in.
DialogControl* CVornDlg::ControlEntryOf(const CVisualObject* object) const
{
    if (!object || !object->m_pOwner)
        return nullptr;
    const int count = GetControlCount();
    for (int i = 0; i < count; ++i)
        if (DialogControl* entry = GetControlEntry(i); entry == object->m_pOwner)
            return entry;
    return nullptr;
}

CVisualObject* CVornDlg::GetSystemButtonObject(int slot) const
{
    return slot >= 0 && slot < kSystemButtonSlots ? m_systemButtons[slot] : nullptr;
}

CVornScrollBarCtrl* CVornDlg::ScrollBarOf(const CVisualObject* object) const
{
    const DialogControl* entry = ControlEntryOf(object);
    if (!entry || GetControlKind(*entry) != kKindScrollBar)
        return nullptr;
    // The kind tells what the template asked for, the cast what the drawable really is; a drawable
    // of another class gives null, and callers must expect that.
    return DynamicDowncast<CVornScrollBarCtrl>(object->GetSprite());
}

CVornCGSliderCtrl* CVornDlg::SliderOf(const CVisualObject* object) const
{
    const DialogControl* entry = ControlEntryOf(object);
    if (!entry || GetControlKind(*entry) != kKindSlider)
        return nullptr;
    return DynamicDowncast<CVornCGSliderCtrl>(object->GetSprite());
}

void CVornDlg::DragSlider(CVisualObject* object, int x, int y)
{
    CVornCGSliderCtrl* slider = SliderOf(object);
    const DialogControl* entry = ControlEntryOf(object);
    if (!slider || !entry)
        return;
    const POINT point = ControlPoint(object, x, y);
    // Taken before the move, so that pointer motion within one value sends no command.
    const int before = slider->GetValue();
    LockUpdate();
    slider->SetFromPoint(point.x, point.y);
    // The lock is given up first, so that the command's handler runs outside it.
    UnlockUpdate();
    if (slider->GetValue() != before)
        SendCommand(entry->id);
}

// A point at x = 310 over an object whose left edge is 300 gives 10. The result is negative when
// the pointer is left of or above the object, as can happen while dragging. The object must not be
// null.
POINT CVornDlg::ControlPoint(const CVisualObject* object, int x, int y)
{
    RECT r {};
    object->GetRect(&r);
    return {x - r.left, y - r.top};
}

// The modal run.

int CVornDlg::DoModal()
{
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return CDialog::DoModal();
}

void CVornDlg::EndDialog(int code)
{
    if (IsInModalLoop())
        EndModalLoop(code);
    else
        DestroyWindow();
}

void CVornDlg::OnOK()
{
    // The window is needed to ask for the parent. Without one, or with a parent that is not a
    // CDialog, the call falls through to the framework's own OnOK.
    if ((m_head.style & WS_CHILD) && m_hWnd)
        if (auto* parent = DynamicDowncast<CDialog>(GetParent())) {
            parent->OnOK();
            return;
        }
    CDialog::OnOK();
}

void CVornDlg::OnCancel()
{
    if ((m_head.style & WS_CHILD) && m_hWnd)
        if (auto* parent = DynamicDowncast<CDialog>(GetParent())) {
            parent->OnCancel();
            return;
        }
    CDialog::OnCancel();
}

int CVornDlg::CreateControls()
{
    CDialog::CreateControls();
    // Released by OnDialogShown, once the framework has shown the window:
    // the whole dialog appears at once.
    BeginUpdate();
    const LONG left = m_frameRect.left, top = m_frameRect.top;
    const int count = GetControlCount();
    for (int i = 0; i < count; ++i) {
        DialogControl* entry = GetControlEntry(i);
        CVisualObject* object = ObjectOf(entry);
        if (!object)
            continue;
        // Entries count from the frame's corner: one at 180, 212 in a frame that starts at 284,
        // 248 lands at 464, 460.
        object->SetPos(entry->x + left, entry->y + top);
        if (GetControlKind(*entry) == kKindParamTable)
            object->SetZ(kParamTableDepth);
    }
    int slot = 0;
    // Cleared first, so that a template with fewer than two system buttons leaves null and not a
    // pointer from an earlier creation.
    std::fill(std::begin(m_systemButtons), std::end(m_systemButtons), nullptr);
    // The slots fill in list order and the walk ends once both are taken; a further system button
    // gets no slot and is therefore not tracked by OnMouseMoveHook.
    for (POSITION pos = m_objectList.GetHeadPosition(); pos && slot < kSystemButtonSlots;) {
        auto* object = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
        if (const DialogControl* entry = ControlEntryOf(object); entry && GetControlKind(*entry) == kKindSystemButton)
            m_systemButtons[slot++] = object;
    }
    if (m_translucent)
        if (CDIB* background = GetBackground())
            background->m_blendMode = kTranslucentBlend;
    return 1;
}

void CVornDlg::OnDialogShown()
{
    // Balances the BeginUpdate in CreateControls. An override has to call this, or the dialog
    // stays locked, and a class that replaces one of the pair must replace the other to match.
    EndUpdate();
}

void CVornDlg::OnModalIdle()
{
    // An interval of 0 means no refresh. The comparison is strict: with an interval of 100, an
    // elapsed time of 100 still waits and 101 refreshes.
    if (m_refreshInterval == 0 || ClockElapsedSince(m_refreshTime) <= m_refreshInterval)
        return;
    // The time is read anew instead of being advanced by the interval, so a long pause is followed
    // by one refresh and not by a burst to catch up.
    m_refreshTime = GetMotionClock();
    Refresh();
}

void CVornDlg::Refresh()
{
    LockUpdate();
    m_objectList.Update(FALSE);
    UnlockUpdate();
}

int CVornDlg::QueryText(CString& text, int)
{
    text.Empty();
    return 0;
}

void CVornDlg::ShowHelp()
{
    // A template without a help topic gives a number outside the table, and the request is then
    // ignored; so it is when no runner has been set.
    const int topic = FindHelpTopic(GetTemplateId());
    if (topic < 0 || topic >= kHelpTopicCount)
        return;
    if (HelpDialogRunner run = GetHelpDialogRunner())
        run(topic);
}

// Controls.

BOOL CVornDlg::PrepareControl(CDIB* drawable, DialogControl* entry)
{
    if (!drawable || !entry)
        return TRUE;
    const int kind = GetControlKind(*entry);
    // For a system button the builder data is a picture id, so width and height mean nothing there
    // and its case reads the builder data itself.
    const int width = GetControlWidth(*entry);
    const int height = GetControlHeight(*entry);
    // A null caption becomes an empty text here, so the cases below can hand it on without a test.
    const LPCSTR text = entry->caption ? entry->caption : "";
    // Set in the cases that must report a change once their setup has run. A drawable that fails
    // its cast leaves it false, so it is neither set up nor reported.
    bool refresh = false;
    switch (kind) {
    case kKindTextButton:
    case kKindTextButton + 1:
    case kKindTextButton + 2:
    case kKindTextButtonBox:
    case kKindTextButtonBox + 1:
    case kKindTextButtonBox + 2:
    case kKindTextButtonPlain:
        if (auto* button = DynamicDowncast<CVornTextBtn>(drawable)) {
            // Kinds 0 to 2 and 3 to 5 both give fonts 0 to 2, for example 4 % 3 = 1. The plain
            // button is kind 43, for which the remainder would be 1, so its font 0 is given
            // outright.
            const int font = kind == kKindTextButtonPlain ? 0 : (kind - kKindTextButton) % 3;
            button->SetTextSized(text, width, height, -1, font, kTextButtonFill);
            refresh = true;
        }
        break;
    case kKindText:
    case kKindText + 1:
    case kKindText + 2:
    case kKindTextStyle2:
    case kKindTextStyle2 + 1:
    case kKindTextStyle2 + 2:
    case kKindTextStyle3:
    case kKindTextStyle3 + 1:
    case kKindTextStyle3 + 2:
        if (auto* label = DynamicDowncast<CVornText>(drawable)) {
            label->SetText(text, width, height, -1, (kind - kKindText) % 3, kAlignTextCentre);
            // The highest range is tested first, because a kind of 13 or more would pass the
            // second test as well. Kind 11 gets font (11 - 7) % 3 = 1 and style 2; kinds 7 to 9
            // keep the style the label has.
            if (kind >= kKindTextStyle3)
                label->SetStyle(3);
            else if (kind >= kKindTextStyle2)
                label->SetStyle(2);
        }
        break;
    case kKindEditField:
    case kKindEditField + 1:
    case kKindEditField + 2:
        // Unlike the other kinds, the field is told its place as well as its size, counted from
        // the frame's corner just as CreateControls places the object.
        if (auto* field = DynamicDowncast<CVornEditCtrl>(drawable))
            field->Setup(m_frameRect.left + entry->x, m_frameRect.top + entry->y, width, height, kEditColour,
                kind - kKindEditField);
        break;
    case kKindScrollBar:
        if (auto* bar = DynamicDowncast<CVornScrollBarCtrl>(drawable)) {
            bar->Setup(height, 0, 0, 0, 0, 0);
            // Mouse and wheel handling report a move to the bar's owner, so without this the
            // dialog would not hear of it.
            bar->SetOwner(this);
        }
        break;
    case kKindBlank:
        drawable->SetBlank(width, height, kBlankColour);
        refresh = true;
        break;
    case kKindPartsButton:
    case kKindPartsButton + 1:
    case kKindPartsButton + 2:
    case kKindPartsButton + 3:
    case kKindPartsButtonRow13:
    case kKindPartsButtonRow13 + 1:
        if (auto* button = DynamicDowncast<CVornTextPartsBtn>(drawable)) {
            // The two ranges are mapped apart: kind 28 gives row 2, kind 44 gives row 13 and kind
            // 45 gives row 14.
            const int row = kind >= kKindPartsButtonRow13 ? kind - kKindPartsButtonRow13 + 13 : kind - kKindPartsButton;
            button->SetupFromTable(text, width, height, -1, row);
            refresh = true;
        }
        break;
    case kKindSystemButton:
        if (auto* button = DynamicDowncast<CVornSysBtn>(drawable))
            button->SetPicture(entry->builderData);
        break;
    case kKindPlate:
        if (auto* plate = DynamicDowncast<CVornPlateCtrl>(drawable))
            plate->Set(width, height, CVornPlateCtrl::kRaised, kPlateColour, kNoPicture);
        break;
    case kKindCardItem:
        if (auto* card = DynamicDowncast<CVornCardItemCtrl>(drawable))
            card->InitLayout();
        break;
    case kKindSubCommandButton:
        if (auto* button = DynamicDowncast<CSubCommandBtn>(drawable)) {
            button->Create(text, width, height, -1);
            refresh = true;
        }
        break;
    case kKindPartsPlateText:
        // The text alone: the dialog sets the plate's parts later.
        if (auto* plate = DynamicDowncast<CVornPartsPlateText>(drawable))
            plate->Create(text, width, height, 1, kNoPicture, kNoPicture, kNoPicture);
        break;
    case kKindBasePlateText:
        if (auto* plate = DynamicDowncast<CVornBasePlateText>(drawable))
            plate->Create(text, width, height, 7, kAlignTextCentre, CVornBasePlateText::kNoLine);
        break;
    case kKindParamPlateText:
        if (auto* plate = DynamicDowncast<CVornParamPlateText>(drawable))
            plate->CreateParamPlate(text, width, height);
        break;
    case kKindHeaderPlateText:
        if (auto* plate = DynamicDowncast<CVornHeaderPlateText>(drawable))
            plate->CreateHeader(text, width, height);
        break;
    case kKindBasePlate:
    case kKindBasePlate + 1:
        if (auto* plate = DynamicDowncast<CVornBasePlate>(drawable))
            plate->CreateStyled(width, height, kind - kKindBasePlate);
        break;
    case kKindBasePlateSeparator:
        if (auto* separator = DynamicDowncast<CVornBasePlateSeparator>(drawable))
            separator->Create(height);
        break;
    case kKindParamTable:
        if (auto* table = DynamicDowncast<CVornParamTable>(drawable))
            table->SetSize(width, height);
        break;
    case kKindStaticLink:
    case kKindStaticLink + 1:
    case kKindStaticLink + 2:
        if (auto* link = DynamicDowncast<CVornStaticLink>(drawable)) {
            link->Setup(text, width, height, kind - kKindStaticLink);
            refresh = true;
        }
        break;
    // Kinds without a case, the slider among them, get no setup here; a dialog that uses them has
    // to set up the drawable itself.
    default:
        break;
    }
    if (refresh)
        drawable->OnChanged();
    return TRUE;
}

CMemDIB* CreateCentredPictureDIB(int width, int height, PictureId id)
{
    SIZE size {};
    if (width <= 0 || height <= 0 || !GetPictureSize(id, &size))
        return nullptr;
    CMemDIB* bitmap = NewPartsBitmap(width, height);
    if (!bitmap)
        return nullptr;
    // A picture 300 wide for a bitmap of 100 gives 100, so columns 100 to 199 are shown. A picture
    // 60 wide gives -20: it is drawn from its column 0, starting at x = 20 of the bitmap.
    const int from = (static_cast<int>(size.cx) - width) / 2;
    // A picture narrower than the bitmap lands in its middle.
    DrawPicturePart(bitmap, id, from < 0 ? -from : 0, 0, width, height, from < 0 ? 0 : from, 0);
    // The bitmap's pixels are palette indexes, so they show the picture's colours only with the
    // picture's palette.
    CopyPicturePalette(id, bitmap);
    return bitmap;
}

// Mouse.

void CVornDlg::SendCommand(DWORD id)
{
    // Kept before sending, because the command's handler may close the dialog and the handle is
    // still wanted afterwards.
    const HWND self = m_hWnd;
    // An answer of 0 counts as unhandled. The dialog itself gets 0 as lParam, while the main
    // window gets this dialog's handle there and can tell where the command came from.
    if (!SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0))
        if (HWND main = GetMainWindowHandle())
            ::SendMessage(main, WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(self));
}

void CVornDlg::OnBackgroundButtonDown(UINT, int x, int y)
{
    // The hit test may find nothing; ControlEntryOf then answers null and the press is ignored.
    CVisualObject* object = m_objectList.HitTest(x, y, nullptr);
    const DialogControl* entry = ControlEntryOf(object);
    if (!entry)
        return;
    const POINT point = ControlPoint(object, x, y);
    switch (GetControlKind(*entry)) {
    case kKindSlider:
        if (CVornCGSliderCtrl* slider = SliderOf(object)) {
            // With the mouse captured, moves and the release still arrive when the pointer leaves
            // the window during the drag. OnLButtonUpFirst gives the capture back.
            if (HWND real = GetRealWindow())
                ::SetCapture(real);
            slider->SetDragging(TRUE);
            // The press itself already moves the slider to the point. The command this may send
            // can close the dialog, so nothing is touched after it.
            DragSlider(object, x, y);
        }
        break;
    case kKindScrollBar:
        if (CVornScrollBarCtrl* bar = ScrollBarOf(object)) {
            LockUpdate();
            bar->OnPress(point.x, point.y);
            object->Invalidate();
            UnlockUpdate();
            // Told after the lock is released, and without comparing positions, so an owner must
            // accept the call when nothing moved.
            if (CVornDlg* owner = bar->GetOwner())
                owner->OnScrollChanged();
        }
        break;
    case kKindSystemButton:
        if (auto* button = DynamicDowncast<CVornSysBtn>(object->GetSprite())) {
            LockUpdate();
            // Recorded before anything else happens to the button, since the release and the moves
            // find it again only through this shared pointer.
            CVornSysBtn::SetPressed(button);
            button->OnPress(point.x, point.y);
            object->Invalidate();
            UnlockUpdate();
        }
        break;
    default:
        break;
    }
}

// The list is walked instead of hit tested, because a release belongs to the control that was
// pressed, wherever the pointer is by then. The walk stops at the first control that reports a
// click; its id is remembered and the command is sent when all other work is done.
void CVornDlg::OnBackgroundButtonUp(UINT, int x, int y)
{
    CVisualObject* clicked = nullptr;
    DWORD id = 0;
    CVornSysBtn* pressed = CVornSysBtn::GetPressed();
    for (POSITION pos = m_objectList.GetHeadPosition(); pos && !clicked;) {
        auto* object = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
        const DialogControl* entry = ControlEntryOf(object);
        if (!entry)
            continue;
        const POINT point = ControlPoint(object, x, y);
        if (CVornScrollBarCtrl* bar = ScrollBarOf(object)) {
            if (bar->OnRelease(point.x, point.y)) {
                clicked = object;
                id = entry->id;
            }
        } else if (pressed && object->GetSprite() == pressed) {
            LockUpdate();
            const BOOL click = pressed->OnRelease(point.x, point.y);
            object->Invalidate();
            UnlockUpdate();
            if (click) {
                clicked = object;
                id = entry->id;
            }
        }
    }
    // Cleared whether or not there was a click, and before the command goes out, because its
    // handler may open another dialog that shares this pointer.
    CVornSysBtn::SetPressed(nullptr);
    if (!clicked)
        return;
    LockUpdate();
    // The walk redraws only a system button; a clicked scroll bar is redrawn here.
    clicked->Invalidate();
    UnlockUpdate();
    // Sent last, since the handler may close the dialog and take its objects with it; by now only
    // the copied id is needed.
    SendCommand(id);
}

// Ends every drag and hold, whatever the pointer is over. It runs ahead of the framework's
// handling, so a release away from all controls cannot leave a slider dragging or a bar repeating.
void CVornDlg::OnLButtonUpFirst()
{
    // The capture is released only when this dialog's real window has it; one held by another
    // window is left alone.
    if (HWND real = GetRealWindow(); real && ::GetCapture() == real)
        ::ReleaseCapture();
    LockUpdate();
    for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
        if (CVornCGSliderCtrl* slider = SliderOf(object))
            slider->SetDragging(FALSE);
        if (CVornScrollBarCtrl* bar = ScrollBarOf(object)) {
            // Compared with the state afterwards, so that bars that were not being held are not
            // redrawn.
            const int state = bar->GetState();
            bar->StopHolding();
            if (state != bar->GetState())
                object->Invalidate();
        }
    }
    UnlockUpdate();
}

BOOL CVornDlg::OnRButtonUp(WPARAM wParam, LPARAM lParam)
{
    if (m_head.style & WS_CHILD) {
        if (HWND parent = ::GetParent(m_hWnd)) {
            // The position is in the child's own coordinates and is converted for the parent: 10,
            // 10 in a child placed at 100, 50 arrives as 110, 60. The message is posted, not sent,
            // so this handler has returned before the parent acts on it and perhaps closes the
            // child.
            POINT point {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ::MapWindowPoints(m_hWnd, parent, &point, 1);
            ::PostMessage(
                parent, WM_RBUTTONUP, wParam, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
            return TRUE;
        }
        return FALSE;
    }
    if (m_head.style & WS_POPUP) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

void CVornDlg::OnMouseMoveFirst(UINT flags, POINT point)
{
    // Both tests are exact: with Shift or Ctrl held, or another button down as well, neither
    // branch runs and only the hook at the end is called.
    if (flags == MK_LBUTTON) {
        for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
            auto* object = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
            if (CVornCGSliderCtrl* slider = SliderOf(object); slider && slider->IsDragging())
                DragSlider(object, point.x, point.y);
        }
        LockUpdate();
        for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
            auto* object = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
            CVornScrollBarCtrl* bar = ScrollBarOf(object);
            if (!bar)
                continue;
            RECT rect {};
            object->GetRect(&rect);
            // The bar gets its rectangle along with the relative point. The first bar that takes
            // the drag ends the walk, so one move drives one bar at most.
            if (bar->OnDrag(ControlPoint(object, point.x, point.y), rect)) {
                object->Invalidate();
                break;
            }
        }
        UnlockUpdate();
    } else if (flags == 0) {
        // A push or drag control under the pointer takes the focus, unless
        // an edit field holds the keyboard.
        CVisualObject* object = m_objectList.HitTest(point.x, point.y, nullptr);
        const DialogControl* entry = ControlEntryOf(object);
        if (entry && (entry->flags & (kCtlPushButton | kCtlSlider)) && IsControlShown(static_cast<int>(entry->id))
            && !(GetCurrentControlFlags() & kCtlTextField))
            SetCurrentControl(static_cast<int>(entry->id));
    }
    // Called in every case, so the system buttons keep following the pointer while another control
    // is being dragged.
    OnMouseMoveHook(flags, point.x, point.y);
}

void CVornDlg::OnMouseMoveHook(UINT flags, int x, int y)
{
    CVornSysBtn* pressed = CVornSysBtn::GetPressed();
    for (CVisualObject* object : m_systemButtons) {
        auto* button = object ? DynamicDowncast<CVornSysBtn>(object->GetSprite()) : nullptr;
        if (!button)
            continue;
        LockUpdate();
        const POINT point = ControlPoint(object, x, y);
        // While the left button alone is down, just the pressed button follows the pointer and the
        // others keep their look; otherwise each one is tracked as not pressed.
        if (flags != MK_LBUTTON)
            button->Track(point.x, point.y, FALSE);
        else if (button == pressed)
            button->Track(point.x, point.y, TRUE);
        object->Invalidate();
        UnlockUpdate();
    }
}

BOOL CVornDlg::OnMouseWheel(UINT, int delta, int, int)
{
    // The sign is turned, because rolling forward gives a positive delta and must lower the
    // position: 240 gives -2. The division drops fractions, so a delta of 60 gives 0 and adds
    // nothing to the position.
    const int notches = -delta / kWheelDelta;
    BOOL moved = FALSE;
    const int count = GetControlCount();
    // Neither the pointer's place nor the focus matters: each shown scroll bar with a drawable
    // moves by the same number of lines.
    for (int i = 0; i < count; ++i) {
        DialogControl* entry = GetControlEntry(i);
        if (GetControlKind(*entry) != kKindScrollBar || !IsControlShown(static_cast<int>(entry->id)))
            continue;
        CVisualObject* object = ObjectOf(entry);
        CVornScrollBarCtrl* bar = object ? ScrollBarOf(object) : nullptr;
        if (!bar)
            continue;
        // Worked out in 64 bits, so that a very large line count cannot overflow before the clamp.
        const long long wanted
            = static_cast<long long>(bar->GetPosition()) + static_cast<long long>(GetWheelScrollLines()) * notches;
        const long long lowest = bar->GetMinimum();
        // The clamp needs its upper bound to be no less than the lower. A maximum below the
        // minimum, as with an empty list, thus holds the bar at its minimum.
        const long long highest = std::max(bar->GetMinimum(), bar->GetMaximum());
        LockUpdate();
        // With 3 lines a notch, position 5, a range of 0 to 20 and a delta of 240, the wanted
        // value is 5 - 6 = -1, which becomes 0.
        bar->SetPosition(static_cast<int>(std::clamp(wanted, lowest, highest)));
        object->Invalidate();
        UnlockUpdate();
        if (CVornDlg* owner = bar->GetOwner())
            owner->OnScrollChanged();
        moved = TRUE;
    }
    return moved;
}

// Keys.

BOOL CVornDlg::OnArrowKey(UINT key)
{
    // The focus stays where it is while a press is under way, so that the press ends on the
    // control it began on.
    if (m_pMousePressed || m_pArmed || m_pKeyPressed)
        return FALSE;
    // In a text field the arrows belong to the field, so the key is passed on unused.
    if (m_pCurrent && m_pCurrent->m_nKey == kKeyTextField)
        return FALSE;
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        FocusPrevious(1);
        return TRUE;
    case VK_RIGHT:
    case VK_DOWN:
        FocusNext(1);
        return TRUE;
    default:
        return FALSE;
    }
}

// Messages.

void CVornDlg::OnTimer(UINT_PTR id)
{
    // The timer that drives the scroll bars has the template's id as its own; a timer with another
    // id goes to the framework.
    if (static_cast<int>(id) != GetTemplateId()) {
        CDialog::OnTimer(id);
        return;
    }
    // Every bar is driven: only the one being held has anything to do.
    LockUpdate();
    const int count = GetControlCount();
    for (int i = 0; i < count; ++i) {
        DialogControl* entry = GetControlEntry(i);
        if (GetControlKind(*entry) != kKindScrollBar)
            continue;
        CVisualObject* object = ObjectOf(entry);
        if (CVornScrollBarCtrl* bar = object ? ScrollBarOf(object) : nullptr) {
            bar->OnRepeatTimer();
            object->Invalidate();
        }
    }
    UnlockUpdate();
}

// A case that uses up its message sets the result to 0 and returns TRUE; a break hands the message
// on to the framework. The left button's release and mouse moves normally go to both, while a
// right click, an arrow key or the wheel reaches the framework only when it was not handled here.
BOOL CVornDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_LBUTTONUP: {
        // Handlers may run code that deletes the dialog, and m_alive would go with it. The flag is
        // therefore read through this local copy, and before any member such as m_hWnd is touched.
        const auto alive = m_alive;
        OnLButtonUpFirst();
        if (!*alive || !m_hWnd) {
            *result = 0;
            return TRUE;
        }
        const BOOL handled = CDialog::OnWndMsg(message, wParam, lParam, result);
        // A press on a system button released away from every object.
        if (*alive)
            if (CVornSysBtn* pressed = CVornSysBtn::GetPressed())
                for (CVisualObject* object : m_systemButtons)
                    if (object && object->GetSprite() == pressed) {
                        // A point outside the button ends the press without a click; the answer is
                        // not used and no command is sent.
                        pressed->OnRelease(-1, -1);
                        CVornSysBtn::SetPressed(nullptr);
                        LockUpdate();
                        object->Invalidate();
                        UnlockUpdate();
                    }
        return handled;
    }
    case WM_RBUTTONUP:
        if (OnRButtonUp(wParam, lParam)) {
            *result = 0;
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE: {
        const auto alive = m_alive;
        // The message counts from the window's client corner, the objects from the dialog's. With
        // a view that starts at 100, 50, a pointer at 10, 20 becomes 110, 70.
        const POINT point {GET_X_LPARAM(lParam) + m_rcView.left, GET_Y_LPARAM(lParam) + m_rcView.top};
        OnMouseMoveFirst(static_cast<UINT>(wParam), point);
        if (!*alive || !m_hWnd) {
            *result = 0;
            return TRUE;
        }
        break;
    }
    case WM_KEYDOWN:
        if (OnArrowKey(static_cast<UINT>(wParam))) {
            *result = 0;
            return TRUE;
        }
        break;
    case WM_MOUSEWHEEL: {
        // Wheel messages carry screen coordinates, unlike the other mouse messages here, so they
        // are first brought into the client area.
        POINT point {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ScreenToClient(m_hWnd, &point);
        // The high word is signed. Without the cast to SHORT, a notch towards the user, 0xFF88,
        // would read as 65416 and not as -120.
        const int delta = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(wParam)));
        if (OnMouseWheel(
                LOWORD(static_cast<DWORD_PTR>(wParam)), delta, point.x + m_rcView.left, point.y + m_rcView.top)) {
            *result = 0;
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CVornDlg::OnDestroy()
{
    // The shared pointer is cleared only when it names one of this dialog's buttons, so it does
    // not outlast the button while a press in another dialog is left as it is.
    if (CVornSysBtn* pressed = CVornSysBtn::GetPressed())
        for (CVisualObject* object : m_systemButtons)
            if (object && object->GetSprite() == pressed)
                CVornSysBtn::SetPressed(nullptr);
    // Emptied before the framework's teardown, so that a mouse message arriving during it finds
    // null slots and not objects that are going away.
    std::fill(std::begin(m_systemButtons), std::end(m_systemButtons), nullptr);
    CDialog::OnDestroy();
}
