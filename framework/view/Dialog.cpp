/*
 * Runs a dialog whose controls are drawn objects instead of child windows. Each control has an
 * entry, from the template or added later, that keeps its state and look, and a visual object that
 * shows it and points back to the entry through m_pOwner. Create makes the window, attaches it to
 * the document as a view and builds the objects; OnWndMsg then turns mouse and keys into a press,
 * a release and finally a command through Dispatch. DoModal wraps this in a loop that EndModalLoop
 * stops. A command may destroy the dialog, so code that goes on after one checks m_alive or m_hWnd
 * first.
 */
#include "framework/view/Dialog.h"

#include <vector>

#include "framework/draw/Sprite.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/EditCtrl.h"
#include "framework/window/GameApp.h"
#include "framework/window/WndHook.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Ime.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"

// Supplies the run-time class that Dispatch needs to recognise a CDialog among the parent windows.
IMPLEMENT_DYNAMIC(CDialog, CVOWindow)

namespace {
LONG g_controlDepth = 3;
LONG g_pictureDepth = 4;
constexpr DWORD kBackgroundColour = 0x80101010u;

// The flags are tested in this order, so an entry with several of them gets the first kind. Plain
// pictures get 0, which makes EntryOf refuse them.
LONG KindKey(DWORD flags)
{
    if (flags & kCtlPushButton)
        return kKeyPushButton;
    if (flags & kCtlTextField)
        return kKeyTextField;
    if (flags & kCtlSlider)
        return kKeySlider;
    return 0;
}

// Text fields are left out: a click gives them the focus but does not hold them down.
bool IsPressKey(LONG key)
{
    return key == kKeyPushButton || key == kKeySlider;
}

bool IsControlKey(LONG key)
{
    return key == kKeyPushButton || key == kKeyTextField || key == kKeySlider;
}

bool IsRadio(const DialogControl& e)
{
    return (e.flags & kCtlPushButton) && (e.flags & kCtlGroupMask) == kCtlGroupRadio;
}

CGameApp* GameApp()
{
    return DynamicDowncast<CGameApp>(AfxGetApp());
}
} // namespace

// Without an application object or document m_pDoc may stay null here; Create looks for the
// document once more.
CDialog::CDialog(DialogTemplate* dialogTemplate)
    : m_pTemplate(dialogTemplate)
{
    m_nSceneHookMode = 2;
    if (CGameApp* app = GameApp())
        m_pDoc = app->GetGameDoc();
}

// Destroying the window here runs this class's OnDestroy, not a derived one, whose part of the
// object is already gone. Hidden objects are in no visual list, so the dialog deletes them itself.
CDialog::~CDialog()
{
    if (m_hWnd)
        DestroyWindow();
    for (POSITION pos = m_hiddenControls.GetHeadPosition(); pos;)
        delete static_cast<CVisualObject*>(m_hiddenControls.GetNext(pos));
    m_hiddenControls.RemoveAll();
}

// The two depths are shared by all dialogs and read when objects are built, so a change does not
// move the controls of a dialog that already stands.
void CDialog::SetControlDepths(LONG controlDepth, LONG pictureDepth)
{
    g_controlDepth = controlDepth;
    g_pictureDepth = pictureDepth;
}

LONG CDialog::GetControlDepth()
{
    return g_controlDepth;
}

LONG CDialog::GetPictureDepth()
{
    return g_pictureDepth;
}

// Entries.

int CDialog::GetControlCount() const
{
    // A template without a control array counts as empty, whatever its count says.
    int n = m_pTemplate && m_pTemplate->controls ? static_cast<int>(m_pTemplate->controlCount) : 0;
    for (const DialogControlEx* e = m_pExtraHead; e; e = e->pNext)
        ++n;
    return n;
}

DialogControl* CDialog::GetControlEntry(int index) const
{
    if (index < 0)
        return nullptr;
    const int own = m_pTemplate && m_pTemplate->controls ? static_cast<int>(m_pTemplate->controlCount) : 0;
    if (index < own)
        return &m_pTemplate->controls[index];
    // The extra list runs newest first; the numbering gives them in the order added.
    int extras = 0;
    for (const DialogControlEx* e = m_pExtraHead; e; e = e->pNext)
        ++extras;
    // With 5 template controls and 3 extras, index 5 gives 2 steps from the head, the oldest
    // extra; index 7 gives 0, the newest; index 8 gives -1 and so null.
    int back = extras - 1 - (index - own);
    if (back < 0)
        return nullptr;
    DialogControlEx* e = m_pExtraHead;
    while (back-- > 0)
        e = e->pNext;
    return e;
}

DialogControl* CDialog::FindControlEntry(int id) const
{
    // The first match in the numbering (the template's controls, then the
    // extras in the order added), found in one walk of each: the extra list
    // runs newest first, so its last match is the earliest added.
    const int own = m_pTemplate && m_pTemplate->controls ? static_cast<int>(m_pTemplate->controlCount) : 0;
    for (int i = 0; i < own; ++i)
        if (static_cast<int>(m_pTemplate->controls[i].id) == id)
            return &m_pTemplate->controls[i];
    DialogControl* found = nullptr;
    for (DialogControlEx* e = m_pExtraHead; e; e = e->pNext)
        if (static_cast<int>(e->id) == id)
            found = e;
    return found;
}

// Puts the entry at the head of the extra list and answers the former head; with null it only
// answers the head. The entry is linked, not copied, and nothing here deletes it, so it must
// outlive its use by the dialog.
DialogControlEx* CDialog::AddControlEntry(DialogControlEx* entry)
{
    DialogControlEx* previous = m_pExtraHead;
    if (entry) {
        entry->pNext = previous;
        m_pExtraHead = entry;
    }
    return previous;
}

// m_pOwner is read as an entry only for the three control kinds, for which CreateControls has set
// it. Pictures and objects added by others give null.
DialogControl* CDialog::EntryOf(const CVisualObject* object)
{
    return object && IsControlKey(object->m_nKey) ? static_cast<DialogControl*>(object->m_pOwner) : nullptr;
}

// Finds only an object in the visual list, that is, one not hidden. ObjectOf searches the hidden
// ones as well.
CVisualObject* CDialog::FindInList(const DialogControl* entry)
{
    CVisualObjectList* list = GetObjectList();
    if (!list || !entry)
        return nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(list->GetNext(pos));
        if (o->m_pOwner == entry)
            return o;
    }
    return nullptr;
}

CVisualObject* CDialog::ObjectOf(const DialogControl* entry)
{
    if (!entry)
        return nullptr;
    if (CVisualObject* o = FindInList(entry))
        return o;
    for (POSITION pos = m_hiddenControls.GetHeadPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(m_hiddenControls.GetNext(pos));
        if (o->m_pOwner == entry)
            return o;
    }
    return nullptr;
}

BOOL CDialog::IsHidden(const CVisualObject* object) const
{
    return object && m_hiddenControls.Find(const_cast<CVisualObject*>(object)) != nullptr;
}

// Keeps the entry and its object in step. A hidden object gets the new frame too, so it has the
// right look when it comes back, and an entry without an object simply remembers the look.
void CDialog::ShowLook(DialogControl* entry, WORD look)
{
    entry->look = look;
    if (CVisualObject* o = ObjectOf(entry))
        o->SetFrame(look);
}

// A radio button that is down already cannot be pressed again, as a click would change nothing.
// Text fields are asked here as well, which keeps the focus off disabled ones.
bool CDialog::CanPress(const DialogControl* entry)
{
    if (!entry || (entry->state & kStateDisabled))
        return false;
    return !(IsRadio(*entry) && (entry->look & kLookDown));
}

// Controls by id.

CVisualObject* CDialog::GetControlObject(int id)
{
    return ObjectOf(FindControlEntry(id));
}

DWORD CDialog::GetControlFlags(int id)
{
    const DialogControl* e = FindControlEntry(id);
    return e ? e->flags : 0;
}

int CDialog::GetCurrentControlId()
{
    const DialogControl* e = m_pCurrent ? static_cast<DialogControl*>(m_pCurrent->m_pOwner) : nullptr;
    return e ? static_cast<int>(e->id) : -1;
}

DWORD CDialog::GetCurrentControlFlags()
{
    const DialogControl* e = m_pCurrent ? static_cast<DialogControl*>(m_pCurrent->m_pOwner) : nullptr;
    return e ? e->flags : 0;
}

// True for an entry that is not hidden, even before its object has been built; IsControlShown
// requires the object to be in the list.
BOOL CDialog::ControlExists(int id)
{
    const DialogControl* e = FindControlEntry(id);
    return e && !IsHidden(ObjectOf(e));
}

BOOL CDialog::IsControlEnabled(int id)
{
    const DialogControl* e = FindControlEntry(id);
    return e && !(e->state & kStateDisabled);
}

BOOL CDialog::IsControlChecked(int id)
{
    const DialogControl* e = FindControlEntry(id);
    return e && (e->state & kStateChecked);
}

BOOL CDialog::IsControlShown(int id)
{
    return FindInList(FindControlEntry(id)) != nullptr;
}

void CDialog::EnableControl(int id, BOOL enable)
{
    DialogControl* e = FindControlEntry(id);
    // Nothing is done when the control is already in the wanted state, so the look is not drawn
    // again needlessly.
    if (!e || static_cast<bool>(enable) == !(e->state & kStateDisabled))
        return;
    if (enable) {
        e->state &= static_cast<WORD>(~kStateDisabled);
        ShowLook(e, static_cast<WORD>(e->look & ~kLookDisabled));
    } else {
        e->state |= kStateDisabled;
        ShowLook(e, static_cast<WORD>(e->look | kLookDisabled));
    }
}

// Gives the unbroken run of neighbouring radio buttons around the entry, with last one past the
// end: for radios at 3, 4 and 5 any of them gives 3 and 6. Anything that is no template radio
// gives 0 and 0, so the callers' loops do not run.
void CDialog::RadioRun(const DialogControl* entry, int* first, int* last) const
{
    *first = *last = 0;
    if (!entry || !IsRadio(*entry) || !m_pTemplate || !m_pTemplate->controls)
        return;
    const int count = static_cast<int>(m_pTemplate->controlCount);
    const int index = static_cast<int>(entry - m_pTemplate->controls);
    if (index < 0 || index >= count)
        return; // an extra entry belongs to no run
    int a = index;
    while (a > 0 && IsRadio(m_pTemplate->controls[a - 1]))
        --a;
    int b = index + 1;
    while (b < count && IsRadio(m_pTemplate->controls[b]))
        ++b;
    *first = a;
    *last = b;
}

void CDialog::CheckControl(int id)
{
    DialogControl* e = FindControlEntry(id);
    if (!e)
        return;
    LockUpdate();
    if (!(e->state & kStateDisabled)) {
        e->state |= kStateChecked;
        // The state's checked bit goes straight into the look, here and wherever a state is passed
        // to ShowLook, so the bits of the two words must stay matched.
        ShowLook(e, static_cast<WORD>((e->look & ~kLookDown) | (e->state & kStateChecked)));
    }
    int first = 0, last = 0;
    RadioRun(e, &first, &last);
    for (int i = first; i < last; ++i) {
        DialogControl& other = m_pTemplate->controls[i];
        // Disabled radios of the run keep their state.
        if (&other == e || (other.state & kStateDisabled))
            continue;
        other.state &= static_cast<WORD>(~kStateChecked);
        ShowLook(&other, other.state);
    }
    if (CVisualObject* o = ObjectOf(e))
        o->Invalidate();
    UnlockUpdate();
}

// The rest of a radio run is left alone, so it may end with none checked. Showing the bare state
// also takes away the hover and current marks.
void CDialog::UncheckControl(int id)
{
    DialogControl* e = FindControlEntry(id);
    if (!e || (e->state & kStateDisabled))
        return;
    e->state &= static_cast<WORD>(~kStateChecked);
    ShowLook(e, e->state);
}

void CDialog::HideControl(int id)
{
    CVisualObjectList* list = GetObjectList();
    CVisualObject* o = FindInList(FindControlEntry(id));
    if (!list || !o)
        return;
    LockUpdate();
    // FALSE takes the object out without deleting it. From then on m_hiddenControls owns it, until
    // ShowControl hands it back or the dialog is destroyed.
    list->Remove(o, FALSE);
    m_hiddenControls.AddTail(o);
    UnlockUpdate();
}

void CDialog::ShowControl(int id)
{
    CVisualObjectList* list = GetObjectList();
    CVisualObject* o = ObjectOf(FindControlEntry(id));
    // A control that is already shown is not found here, and so is not added to the list twice.
    POSITION pos = o ? m_hiddenControls.Find(o) : nullptr;
    if (!list || !pos)
        return;
    LockUpdate();
    m_hiddenControls.RemoveAt(pos);
    list->Add(o);
    UnlockUpdate();
}

void CDialog::MoveControl(int id, LONG x, LONG y)
{
    CVisualObject* o = GetControlObject(id);
    if (!o)
        return;
    LockUpdate();
    o->SetPos(x, y);
    UnlockUpdate();
}

// -1 leaves no control current; an id without an object changes nothing. OnControlUnfocus and
// OnControlFocus both work on m_pCurrent, so the old control must be left before the pointer
// changes and the new one entered after it.
void CDialog::SetCurrentControl(int id)
{
    CVisualObject* o = nullptr;
    if (id != -1) {
        o = GetControlObject(id);
        if (!o)
            return;
    }
    if (o == m_pCurrent)
        return;
    LockUpdate();
    if (m_pCurrent)
        OnControlUnfocus();
    m_pCurrent = o;
    // A hidden control can become current, but it gets neither the current look nor text input.
    if (o && ControlExists(id))
        OnControlFocus();
    UnlockUpdate();
}

// Moves the focus n stops forwards (1) or backwards (-1), going round at the ends. Stops are the
// input controls without the no-tab flag, in the order of the numbering. Disabled ones count as
// well; hidden ones are passed over.
void CDialog::Step(int direction, int n)
{
    std::vector<DialogControl*> stops;
    const int count = GetControlCount();
    int pos = -1;
    for (int i = 0; i < count; ++i) {
        DialogControl* e = GetControlEntry(i);
        if (!(e->flags & kCtlInputMask) || (e->flags & kCtlNoTab))
            continue;
        if (m_pCurrent && m_pCurrent->m_pOwner == e)
            pos = static_cast<int>(stops.size());
        stops.push_back(e);
    }
    const int size = static_cast<int>(stops.size());
    if (size == 0)
        return;
    // When the current control is no stop, counting starts just outside the row, so that the first
    // step lands on stop 0 or on the last one.
    if (pos < 0)
        pos = direction > 0 ? -1 : size;
    for (int k = 0; k < n; ++k) {
        int tries = 0;
        do {
            // The second modulo keeps the result from being negative: with 4 stops, going back
            // from 0 gives (-1 + 4) % 4 = 3. tries counts the unusable stops of this step and ends
            // it after one full round.
            pos = ((pos + direction) % size + size) % size;
        } while ((!ControlExists(static_cast<int>(stops[pos]->id)) || !FindInList(stops[pos])) && ++tries < size);
        if (tries >= size)
            return; // every stop is hidden or missing
    }
    SetCurrentControl(static_cast<int>(stops[pos]->id));
}

void CDialog::FocusNext(int n)
{
    Step(1, n);
}

void CDialog::FocusPrevious(int n)
{
    Step(-1, n);
}

// Looks and focus.

CEditCtrl* CDialog::TextFieldOf(const CVisualObject* object)
{
    const DialogControl* e = EntryOf(object);
    if (!e || object->m_nKey != kKeyTextField)
        return nullptr;
    // The edit field is itself the control's picture. Null when the drawable is of another class.
    return DynamicDowncast<CEditCtrl>(GetControlPicture(static_cast<int>(e->id)));
}

void CDialog::OnControlFocus()
{
    DialogControl* e = EntryOf(m_pCurrent);
    if (!e)
        return;
    LockUpdate();
    ShowLook(e, static_cast<WORD>(e->look | kLookCurrent));
    UnlockUpdate();
    if (m_pCurrent->m_nKey != kKeyTextField)
        return;
    // A text field is not held like a button: a capture still standing is given up, and the armed
    // control is forgotten so that later moves cannot press it again.
    if (m_bCapture) {
        DropCapture();
        m_pArmed = nullptr;
    }
    // A disabled field shows the current look but takes no input.
    if (!(e->state & kStateDisabled))
        if (CEditCtrl* field = TextFieldOf(m_pCurrent)) {
            LockUpdate();
            field->BeginInput();
            UnlockUpdate();
        }
}

void CDialog::OnControlUnfocus()
{
    DialogControl* e = EntryOf(m_pCurrent);
    if (!e)
        return;
    // Going back to the bare state removes the current, hover and unfinished down marks in one
    // step.
    ShowLook(e, e->state);
    if (m_pCurrent->m_nKey == kKeyTextField && !(e->state & kStateDisabled))
        if (CEditCtrl* field = TextFieldOf(m_pCurrent)) {
            LockUpdate();
            field->EndInput();
            UnlockUpdate();
        }
}

// Null is accepted because OnMouseMove looks the control up by id, and that lookup can fail.
void CDialog::OnHoverEnter(DialogControl* entry)
{
    if (!entry)
        return;
    ShowLook(entry, static_cast<WORD>(entry->look | kLookHover));
    m_bHover = TRUE;
}

void CDialog::OnHoverLeave(DialogControl* entry)
{
    if (!entry)
        return;
    ShowLook(entry, static_cast<WORD>(entry->look & ~kLookHover));
    m_bHover = FALSE;
}

// Building.

void CDialog::CreateBackground()
{
    if (!m_pTemplate)
        return;
    // This reference is the dialog's own. Create adds a second one before it gives the background
    // to the document.
    auto* background = new CDIB;
    background->AddRef();
    background->SetBlank(static_cast<int>(m_pTemplate->rect.right - m_pTemplate->rect.left),
        static_cast<int>(m_pTemplate->rect.bottom - m_pTemplate->rect.top), kBackgroundColour);
    background->m_blendMode = m_pTemplate->backgroundMode;
    SetOwnBackground(background);
}

CVisualObject* CDialog::AddVisualObject(CDIB* drawable, LONG x, LONG y, LONG depth, DWORD flags)
{
    auto* object = new CVisualObject;
    object->m_x = x;
    object->m_y = y;
    object->m_z = depth;
    object->m_dwFlags = flags;
    object->SetSprite(drawable);
    CVisualObjectList* list = GetObjectList();
    // Without a list nobody would own the new object, so it is deleted and the caller gets null.
    if (!list) {
        delete object;
        return nullptr;
    }
    list->Add(object);
    return object;
}

// Builds one object for each entry. It does not set the current control or clear the pointers into
// an old list; RebuildControls does both around it.
int CDialog::CreateControls()
{
    const int count = GetControlCount();
    for (int i = 0; i < count; ++i) {
        DialogControl* e = GetControlEntry(i);
        // The checked bit survives: the first radio of each run was checked
        // when the dialog was created and stays so once its objects exist.
        e->state &= kStateChecked;
        CDIB* picture = GetControlPicture(static_cast<int>(e->id));
        if (picture && picture->GetRefCount() > 0)
            picture->AddRef(); // the object's own reference; uncounted drawables stay uncounted
        // Controls that take input and plain pictures lie at separate depths, 3 and 4 unless
        // SetControlDepths has changed them.
        const LONG depth = (e->flags & kCtlInputMask) ? g_controlDepth : g_pictureDepth;
        CVisualObject* o = AddVisualObject(picture, e->x, e->y, depth, 0);
        if (!o)
            continue;
        // The owner has to be set before ShowLook, which finds the object through it.
        o->m_pOwner = e;
        o->m_nKey = KindKey(e->flags);
        ShowLook(e, e->state);
    }
    return 1;
}

void CDialog::RebuildControls()
{
    LockUpdate();
    if (CVisualObjectList* list = GetObjectList())
        list->RemoveAll(TRUE);
    // The objects these pointers named have just been removed from the list, so they must be
    // cleared before anything reads them.
    m_pCurrent = m_pMousePressed = m_pArmed = m_pKeyPressed = nullptr;
    CreateControls();
    const int count = GetControlCount();
    int first = -1;
    for (int i = 0; i < count; ++i) {
        DialogControl* e = GetControlEntry(i);
        if (!(e->flags & kCtlInputMask))
            continue;
        e->look &= static_cast<WORD>(~kLookCurrent);
        // The first input control in the numbering becomes current, even one that the Tab key
        // passes over.
        if (first < 0)
            first = static_cast<int>(e->id);
    }
    if (first >= 0)
        SetCurrentControl(first);
    for (int i = 0; i < count; ++i)
        if (DialogControl* e = GetControlEntry(i); e->flags & kCtlPushButton)
            ShowLook(e, e->look);
    UnlockUpdate();
    DiscardQueuedInput();
}

void CDialog::DiscardQueuedInput()
{
    // Input given while the dialog was being built is not meant for it.
    MSG msg;
    // Keys and mouse are taken out in two separate ranges, so paint, timer and other messages stay
    // queued. The guard stops each loop after 100000 messages, in case input arrives as fast as it
    // is removed.
    for (int guard = 0; guard < 100000 && ::PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_SYSDEADCHAR, PM_REMOVE);)
        ++guard;
    for (int guard = 0; guard < 100000 && ::PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE);)
        ++guard;
}

BOOL CDialog::CreateDefault()
{
    // The cast picks the overload that takes a window handle; a bare nullptr would fit both.
    // Without a parent, Create uses the last active pop-up of the main window.
    return Create(m_pTemplate, static_cast<HWND>(nullptr), nullptr);
}

BOOL CDialog::Create(DialogTemplate* dialogTemplate, CWnd* parent, CGameDoc* document)
{
    return Create(dialogTemplate, parent ? parent->m_hWnd : nullptr, document);
}

// Refuses a null template and a dialog that already has a window. The press, hover and hidden
// state of an earlier run is cleared first, so the same object can be created again after its
// window is gone.
BOOL CDialog::Create(DialogTemplate* dialogTemplate, HWND parent, CGameDoc* document)
{
    if (!dialogTemplate || m_hWnd)
        return FALSE;
    m_pTemplate = dialogTemplate;
    m_pCurrent = m_pMousePressed = m_pArmed = m_pKeyPressed = nullptr;
    m_bCapture = FALSE;
    m_bHover = FALSE;
    m_nHoverId = -1;
    m_nFlags = 0;
    // The given document, else the dialog's own (the application's at construction).
    if (document)
        m_pDoc = document;
    if (!m_pDoc)
        if (CGameApp* app = GameApp())
            m_pDoc = app->GetGameDoc();
    if (!parent)
        parent = ::GetLastActivePopup(GetMainWindowHandle());
    for (POSITION pos = m_hiddenControls.GetHeadPosition(); pos;)
        delete static_cast<CVisualObject*>(m_hiddenControls.GetNext(pos));
    m_hiddenControls.RemoveAll();

    // The old background goes before the new one is made from m_pTemplate, which therefore has to
    // be set by now.
    SetOwnBackground(nullptr);
    CreateBackground();
    const RECT& r = dialogTemplate->rect;
    if (!CreateEx(0, nullptr, dialogTemplate->title, dialogTemplate->style, r.left, r.top, r.right - r.left,
            r.bottom - r.top, parent, nullptr, nullptr))
        return FALSE;
    // From here a failure takes the half-made window away again.
    const UINT id = dialogTemplate->viewId;
    if (!m_pDoc) {
        DestroyWindow();
        return FALSE;
    }
    m_pDoc->AttachView(this, id);
    // Asks the document back whether it took the dialog under this id; if not, the dialog cannot
    // work as its view.
    if (m_pDoc->GetView(id) != this) {
        DestroyWindow();
        return FALSE;
    }
    m_nViewId = id;
    if (m_pOwnBackground) {
        m_pOwnBackground->AddRef(); // the document's reference
        m_pDoc->SetBackground(m_pOwnBackground, id);
    }
    const int count = GetControlCount();
    bool inRun = false;
    for (int i = 0; i < count; ++i) {
        DialogControl* e = GetControlEntry(i);
        CDIB* picture = GetControlPicture(static_cast<int>(e->id));
        // One control without a picture, or one that PrepareControl rejects, makes the whole
        // creation fail.
        if (!picture || !PrepareControl(picture, e)) {
            DestroyWindow();
            return FALSE;
        }
        const bool radio = (e->flags & kCtlGroupMask) == kCtlGroupRadio;
        // Only the first radio of each unbroken run is checked. For radio, radio, push button,
        // radio these are the first and the fourth.
        if (radio && !inRun) {
            e->state |= kStateChecked;
            e->look |= kLookDown;
        }
        inRun = radio;
    }
    if (CVisualObjectList* list = GetObjectList())
        list->m_pView = this;

    // Showing and building happen under one lock, so the half-built dialog is not drawn in
    // between.
    LockUpdate();
    ShowWindow(SW_SHOW);
    RebuildControls();
    SetFocus();
    InvalidateAll();
    UnlockUpdate();
    // Handlers run by the steps above may have destroyed the window already, and OnDialogShown may
    // do so too; that is why the answer reads m_hWnd once more.
    if (m_hWnd)
        OnDialogShown();
    return m_hWnd != nullptr;
}

// The modal run.

int CDialog::DoModal()
{
    // The owner is found before the windows are disabled, and before the dialog itself could be
    // the last active pop-up.
    HWND owner = ::GetLastActivePopup(GetMainWindowHandle());
    struct Kept {
        HWND hwnd;
        BOOL enabled;
    };
    std::vector<Kept> kept;
    const int visible = ListVisibleWindows();
    // The former state is kept with each window, so one that was already disabled, as under
    // another modal dialog, stays so after the run.
    for (int i = 0; i < visible; ++i)
        if (const EmuWindow* w = GetWindowSlot(i))
            kept.push_back({w->hwnd, !w->disabled});
    for (const Kept& k : kept)
        ::EnableWindow(k.hwnd, FALSE);
    const auto restore = [&kept] {
        for (const Kept& k : kept)
            if (::IsWindow(k.hwnd))
                ::EnableWindow(k.hwnd, k.enabled);
    };

    if (!Create(m_pTemplate, owner, nullptr)) {
        // Nothing could end a loop around a dialog that does not exist.
        restore();
        return kCreateFailed;
    }
    CGameApp* app = GameApp();
    const BOOL previousClose = app ? app->EnableClose(m_bCloseAllowed) : TRUE;
    // OnMouseMove puts this cursor back during the run; the local copy is for afterwards, whatever
    // has become of the member by then.
    m_hSavedCursor = GetCursor();
    const HCURSOR saved = m_hSavedCursor;
    const int result = RunModalAndDestroy();
    SetCursor(saved);
    if (app && GameApp() == app)
        app->EnableClose(previousClose);
    restore();
    return result;
}

// The loop ends with the window still standing unless its owner destroyed it, so the handle is
// tested before it is destroyed.
int CDialog::RunModalAndDestroy()
{
    const int result = RunModalLoop();
    if (m_hWnd)
        DestroyWindow();
    return result;
}

int CDialog::RunModalLoop()
{
    // The first flag tells OnOK and OnCancel to end the loop instead of destroying the window; the
    // second keeps the loop turning until EndModalLoop clears it.
    m_nFlags |= kInModalLoop | kContinueModal;
    while (m_nFlags & kContinueModal) {
        // Gives up about a millisecond each turn. The wait is alertable, so completion routines
        // queued to this thread can run during it.
        SleepEx(1, TRUE);
        MSG msg;
        if (!HookPumpMessages(&msg))
            return -1; // the quit message is not posted again
        // A message just handled may have ended the loop; then no idle work is done any more.
        if (!(m_nFlags & kContinueModal))
            break;
        if (!m_hWnd) {
            // Destroyed under the loop (by its owner): nothing can end it any more.
            m_nFlags &= ~(kInModalLoop | kContinueModal);
            return -1;
        }
        OnModalIdle();
    }
    m_nFlags &= ~(kInModalLoop | kContinueModal);
    return m_nModalResult;
}

// The code is stored even when no loop runs. WM_NULL has no effect of its own: it only gives the
// message pump something to fetch, so that the loop comes back to its flag.
void CDialog::EndModalLoop(int code)
{
    m_nModalResult = code;
    if (!(m_nFlags & kContinueModal))
        return;
    m_nFlags &= ~kContinueModal;
    if (m_hWnd)
        ::PostMessage(m_hWnd, WM_NULL, 0, 0);
}

// In a modal run only the loop is ended, and RunModalAndDestroy takes the window away afterwards.
// A modeless dialog is destroyed at once. OnCancel works the same way.
void CDialog::OnOK()
{
    if (IsInModalLoop())
        EndModalLoop(IDOK);
    else
        DestroyWindow();
}

void CDialog::OnCancel()
{
    if (IsInModalLoop())
        EndModalLoop(IDCANCEL);
    else
        DestroyWindow();
}

// Mouse.

void CDialog::TakeCapture()
{
    // While someone else manages the capture m_bCapture stays FALSE, and DropCapture then releases
    // nothing.
    if (m_bExternalCapture || m_bCapture)
        return;
    ::SetCapture(m_hWnd);
    m_bCapture = TRUE;
}

void CDialog::DropCapture()
{
    if (m_bExternalCapture || !m_bCapture)
        return;
    ::ReleaseCapture();
    m_bCapture = FALSE;
}

void CDialog::ReportSlider(CVisualObject* object, LONG x)
{
    const DialogControl* e = EntryOf(object);
    if (!e || object->m_nKey != kKeySlider)
        return;
    RECT r;
    object->GetRect(&r);
    LONG position = x - r.left;
    const LONG width = r.right - r.left;
    // The position is in pixels from the slider's left edge, held between 0 and its width. For a
    // slider from 100 to 220, x = 250 gives 150 and is cut to 120. It travels in the high word of
    // wParam.
    position = position < 0 ? 0 : (position > width ? width : position);
    SendMessage(kSliderMessage, (static_cast<WPARAM>(position) << 16) | kSliderTrack, static_cast<LPARAM>(e->id));
}

void CDialog::OnLButtonDown(UINT flags, POINT p)
{
    SetFocus();
    // A press begun with the Enter key has to end before the mouse can start another.
    if (m_pKeyPressed)
        return;
    CVisualObjectList* list = GetObjectList();
    CVisualObject* o = list ? list->HitTest(p.x, p.y, nullptr) : nullptr;
    if (!o)
        return;
    DialogControl* e = EntryOf(o);
    if (IsPressKey(o->m_nKey)) {
        if (!CanPress(e))
            return;
        // The focus change and the down look appear on the screen together. Both ways out of this
        // part must call ReleasePresent.
        HoldPresent();
        SetCurrentControl(static_cast<int>(e->id));
        if (o == m_pMousePressed || o == m_pKeyPressed) {
            ReleasePresent();
            return;
        }
        ShowLook(e, static_cast<WORD>(e->look | kLookCurrent | kLookDown));
        ReleasePresent();
        // m_pMousePressed is the control that is down under the pointer at this moment; m_pArmed
        // remembers where the press began while the pointer is dragged away.
        m_pMousePressed = o;
        m_pArmed = m_pCurrent;
        OnControlPressed(e);
        TakeCapture();
        ReportSlider(o, p.x);
    } else if (o->m_nKey == kKeyTextField) {
        if (CanPress(e))
            SetCurrentControl(static_cast<int>(e->id));
    } else {
        OnBackgroundButtonDown(flags, p.x, p.y);
    }
}

void CDialog::OnMouseMove(POINT p)
{
    if (m_bCapture) {
        // Noted before the branches below change the pointers, so the move that leaves a held
        // control still counts as dragging and does not start hovering over others.
        const bool held = m_pMousePressed || m_pArmed;
        // Leaving a held control lets it up but keeps it armed. Coming back presses it again, and
        // letting go outside runs no command.
        if (m_pMousePressed && !m_pMousePressed->HitTest(p.x, p.y)) {
            DialogControl* e = EntryOf(m_pMousePressed);
            ShowLook(e, static_cast<WORD>(e->look & ~kLookDown));
            OnHoverLeave(e);
            m_pMousePressed = nullptr;
            m_nHoverId = -1;
        } else if (!m_pMousePressed && m_pArmed && IsPressKey(m_pArmed->m_nKey) && m_pArmed->HitTest(p.x, p.y)) {
            DialogControl* e = EntryOf(m_pArmed);
            OnHoverEnter(e);
            ShowLook(e, static_cast<WORD>(e->look | kLookDown));
            m_pMousePressed = m_pArmed;
            m_nHoverId = static_cast<int>(e->id);
        }
        // A slider reports only while the pointer is on it; outside, the last position stands.
        if (m_pArmed && m_pArmed->m_nKey == kKeySlider && m_pMousePressed == m_pArmed)
            ReportSlider(m_pArmed, p.x);
        if (held)
            return;
    }
    HoldPresent();
    int id = -1;
    bool overField = false;
    // The list is walked from its tail, and the first button or slider under the pointer wins. A
    // text field is only noted, and the search goes on past it.
    if (CVisualObjectList* list = GetObjectList())
        for (POSITION pos = list->GetTailPosition(); pos;) {
            auto* o = static_cast<CVisualObject*>(list->GetPrev(pos));
            if (o->m_z < 0 || !o->HitTest(p.x, p.y))
                continue;
            if (o->m_nKey == kKeyTextField)
                overField = true;
            if (IsPressKey(o->m_nKey)) {
                id = static_cast<int>(EntryOf(o)->id);
                break;
            }
        }
    // Over a text field the cursor is left alone; elsewhere a modal dialog puts back the one from
    // before its run.
    if (!overField && IsInModalLoop() && GetCursor() != m_hSavedCursor)
        SetCursor(m_hSavedCursor);
    if (id != m_nHoverId) {
        // Leaving comes before entering because both write m_bHover: the other way round it would
        // end FALSE with the pointer on a control.
        if (m_nHoverId != -1)
            OnHoverLeave(FindControlEntry(m_nHoverId));
        if (id != -1)
            OnHoverEnter(FindControlEntry(id));
        m_nHoverId = id;
    }
    ReleasePresent();
    // The capture is held while a control is hovered, so that moves outside the window still
    // arrive and the control loses its hover look.
    if (m_bCapture && id == -1)
        DropCapture();
    else if (!m_bCapture && id != -1)
        TakeCapture();
}

// Ends the press, the Enter key's before the mouse's. It sets the checked state of toggles and
// radios, resets the look and then runs the command if asked to. m_pKeyPressed is left for OnKeyUp
// to clear.
void CDialog::Release(bool activate)
{
    CVisualObject* o = m_pKeyPressed ? m_pKeyPressed : m_pMousePressed;
    DialogControl* e = EntryOf(o);
    if (!e)
        return;
    // A control disabled while it was held changes nothing and runs nothing.
    if (e->state & kStateDisabled) {
        m_pMousePressed = nullptr;
        return;
    }
    LockUpdate();
    if (o->m_nKey == kKeyPushButton) {
        if ((e->flags & kCtlGroupMask) == kCtlGroupToggle) {
            e->state ^= kStateChecked;
        } else if ((e->flags & kCtlGroupMask) == kCtlGroupRadio) {
            e->state |= kStateChecked;
            int first = 0, last = 0;
            RadioRun(e, &first, &last);
            // The loop is empty for a radio added as an extra entry, which belongs to no run and
            // so unchecks no other.
            for (int i = first; i < last; ++i) {
                DialogControl& other = m_pTemplate->controls[i];
                if (&other == e)
                    continue;
                other.state &= static_cast<WORD>(~kStateChecked);
                ShowLook(&other, static_cast<WORD>((other.look & ~kLookDown) | (other.state & kStateChecked)));
            }
        }
    }
    // The down look is dropped unless the checked bit in the state brings it back; the hover mark
    // is kept, and the current mark is set only for the control with the focus.
    ShowLook(e, static_cast<WORD>((e->look & kLookHover) | e->state | (o == m_pCurrent ? kLookCurrent : 0)));
    UnlockUpdate();
    if (m_bCapture) {
        DropCapture();
        m_pArmed = nullptr;
    }
    m_pMousePressed = nullptr;
    // This comes last because the command may destroy the dialog: the press is fully cleared
    // before it, and no member is touched after it.
    if (activate)
        Dispatch(static_cast<int>(e->id));
}

void CDialog::Dispatch(int id)
{
    // A click that arrives after the loop was told to end is not a command any more.
    CDialog* modal = this;
    // A dialog placed as a child inside a modal one has no loop of its own, so the nearest parent
    // dialog running one decides.
    if (!IsInModalLoop() && (GetStyle() & WS_CHILD))
        for (CWnd* w = GetParent(); w; w = w->GetParent())
            if (auto* d = DynamicDowncast<CDialog>(w); d && d->IsInModalLoop()) {
                modal = d;
                break;
            }
    if (modal->IsInModalLoop() && !(modal->m_nFlags & kContinueModal))
        return;
    if (id == IDOK) {
        OnOK();
    } else if (id == IDCANCEL) {
        OnCancel();
    } else {
        // The handle is read beforehand because the command may destroy the dialog. A command that
        // the dialog answers with 0 goes to the main window, with this handle in lParam telling
        // where it came from.
        const HWND self = m_hWnd;
        if (!SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0))
            if (HWND main = GetMainWindowHandle())
                ::SendMessage(main, WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(self));
    }
}

void CDialog::OnLButtonUp(UINT flags, POINT p)
{
    if (m_pKeyPressed)
        return;
    CVisualObjectList* list = GetObjectList();
    CVisualObject* o = list ? list->HitTest(p.x, p.y, nullptr) : nullptr;
    bool activate = false;
    if (o && IsPressKey(o->m_nKey)) {
        const DialogControl* e = EntryOf(o);
        // Only a release over an enabled button or slider can run a command. After a drag off the
        // control OnMouseMove has cleared m_pMousePressed, so Release finds nothing to do.
        activate = e && !(e->state & kStateDisabled);
    } else if (o && !IsControlKey(o->m_nKey)) {
        OnBackgroundButtonUp(flags, p.x, p.y);
    }
    // A copy of the flag is held because the command may delete the dialog, and m_alive along with
    // it.
    const auto alive = m_alive;
    Release(activate);
    if (!*alive || !m_hWnd)
        return;
    m_pArmed = nullptr;
    if (m_pCurrent && !m_bCapture)
        TakeCapture();
    else if (m_bCapture && !m_pCurrent)
        DropCapture();
}

// Lets the held control up without running its command, as when the window loses activation. A
// press begun with the Enter key is not touched.
void CDialog::CancelPress()
{
    if (m_pMousePressed) {
        DialogControl* e = EntryOf(m_pMousePressed);
        ShowLook(e, static_cast<WORD>(e->look & ~kLookDown));
        m_pMousePressed = nullptr;
    }
    if (m_bCapture)
        DropCapture();
    m_pArmed = nullptr;
}

// Keyboard.

void CDialog::OnKeyDown(UINT key, LPARAM data)
{
    // The text field sees the key first, but the dialog still handles Tab and Enter afterwards.
    if (m_pCurrent && m_pCurrent->m_nKey == kKeyTextField)
        if (CEditCtrl* field = TextFieldOf(m_pCurrent); field
            && field->OnKeyDown(key, LOWORD(static_cast<DWORD_PTR>(data)), HIWORD(static_cast<DWORD_PTR>(data)))) {
            LockUpdate();
            m_pCurrent->Invalidate();
            UnlockUpdate();
        }
    // While anything is held, further keys are ignored, including the repeats of an Enter key kept
    // down.
    if (m_pMousePressed || m_pArmed || m_pKeyPressed)
        return;
    if (key == VK_TAB) {
        // GetKeyState sets the top bit while the key is down, which makes the result negative.
        if (GetKeyState(VK_SHIFT) < 0)
            FocusPrevious(1);
        else
            FocusNext(1);
    } else if (key == VK_RETURN && m_pCurrent) {
        SetFocus();
        DialogControl* e = EntryOf(m_pCurrent);
        // The button only goes down here; its command runs in OnKeyUp, as a mouse click runs on
        // release.
        if (m_pCurrent->m_nKey == kKeyPushButton && CanPress(e)) {
            ShowLook(e, static_cast<WORD>(e->look | kLookCurrent | kLookDown));
            OnControlPressed(e);
            TakeCapture();
            m_pKeyPressed = m_pCurrent;
        } else if (m_pCurrent->m_nKey == kKeyTextField) {
            // A field that keeps Enter (a new line, or a composition that the
            // input method may commit before the key comes up) is not pressed.
            CEditCtrl* field = TextFieldOf(m_pCurrent);
            if (!field || !field->KeepsEnter())
                m_pKeyPressed = m_pCurrent;
        }
    }
}

void CDialog::OnKeyUp(UINT key)
{
    const auto alive = m_alive;
    if (key == VK_RETURN) {
        // Enter in a text field moves on to the next stop, unless the field keeps the key for
        // itself. It is asked again because its answer may have changed since the key went down.
        if (m_pKeyPressed && m_pKeyPressed->m_nKey == kKeyTextField) {
            CEditCtrl* field = TextFieldOf(m_pKeyPressed);
            if (!field || !field->KeepsEnter())
                FocusNext(1);
        } else if (m_pKeyPressed && m_pKeyPressed->m_nKey == kKeyPushButton) {
            const DialogControl* e = EntryOf(m_pKeyPressed);
            if (!(e->state & kStateDisabled)) {
                SetCurrentControl(static_cast<int>(e->id));
                Release(true);
            }
        } else if (!m_pKeyPressed && !m_pCurrent) {
            bool anyButton = false;
            if (CVisualObjectList* list = GetObjectList())
                for (POSITION pos = list->GetHeadPosition(); pos && !anyButton;)
                    anyButton = static_cast<CVisualObject*>(list->GetNext(pos))->m_nKey == kKeyPushButton;
            if (!anyButton)
                OnOK();
        }
    } else if (key == VK_ESCAPE) {
        // Escape is ignored while a mouse press is under way.
        if (!m_pArmed)
            OnCancel();
    }
    // OnOK, OnCancel or the command may have deleted the dialog, and then the member must not be
    // written.
    if (*alive)
        m_pKeyPressed = nullptr;
}

// The input method's composition is shown by the current text field.
void CDialog::OnComposition(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pCurrent && m_pCurrent->m_nKey == kKeyTextField)
        if (CEditCtrl* field = TextFieldOf(m_pCurrent); field && field->OnComposition(message, wParam, lParam)) {
            LockUpdate();
            m_pCurrent->Invalidate();
            UnlockUpdate();
        }
}

// Messages.

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Window coordinates become view coordinates: (10, 20) in a dialog at (100, 50) is (110, 70).
    // The signed macros matter under capture, when the pointer can lie left of or above the
    // window.
    const POINT p {GET_X_LPARAM(lParam) + m_rcView.left, GET_Y_LPARAM(lParam) + m_rcView.top};
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLButtonDown(static_cast<UINT>(wParam), p);
        *result = 0;
        return TRUE;
    case WM_MOUSEMOVE:
        OnMouseMove(p);
        *result = 0;
        return TRUE;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam), p);
        *result = 0;
        return TRUE;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), lParam);
        *result = 0;
        return TRUE;
    case WM_KEYUP: {
        // The base class also gets this message, but only if handling the key has left both the
        // dialog and its window in place.
        const auto alive = m_alive;
        OnKeyUp(static_cast<UINT>(wParam));
        if (!*alive || !m_hWnd) {
            *result = 0;
            return TRUE;
        }
        return CVOWindow::OnWndMsg(message, wParam, lParam, result);
    }
    case WM_CHAR:
        // Characters reach the current text field only; without one they are dropped.
        if (m_pCurrent && m_pCurrent->m_nKey == kKeyTextField)
            if (CEditCtrl* field = TextFieldOf(m_pCurrent); field
                && field->OnChar(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD_PTR>(lParam)),
                    HIWORD(static_cast<DWORD_PTR>(lParam)))) {
                LockUpdate();
                m_pCurrent->Invalidate();
                UnlockUpdate();
            }
        *result = 0;
        return TRUE;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
        OnComposition(message, wParam, lParam);
        *result = 0;
        return TRUE;
    case WM_MOUSEACTIVATE:
        *result = DefWindowProc(message, wParam, lParam);
        SetFocus();
        return TRUE;
    case WM_CLOSE:
        // Closing counts as Cancel, so a modal run ends through its loop and answers IDCANCEL.
        OnCancel();
        *result = 0;
        return TRUE;
    case WM_ACTIVATETOPLEVEL:
        // A low word of 0 means that the top-level window is being deactivated. A press under way
        // is given up, since its release may go to another window.
        if (LOWORD(static_cast<DWORD_PTR>(wParam)) == 0) {
            if (m_pMousePressed)
                OnControlUnfocus();
            CancelPress();
        }
        *result = 0;
        return TRUE;
    default:
        return CVOWindow::OnWndMsg(message, wParam, lParam, result);
    }
}

void CDialog::OnDestroy()
{
    if (m_bCapture) {
        // Released even when someone else manages the capture: the window goes.
        ::ReleaseCapture();
        m_bCapture = FALSE;
    }
    m_pArmed = nullptr;
    // The current control is left while its object still exists, so that a text field can end its
    // input; after the list is emptied it could not be reached.
    OnControlUnfocus();
    m_pCurrent = nullptr;
    if (CVisualObjectList* list = GetObjectList())
        list->RemoveAll(TRUE);
    m_pMousePressed = m_pKeyPressed = nullptr;
    m_nHoverId = -1;
    // Fetched before the base class cleans up, as it is still needed for RemoveView afterwards.
    CGameDoc* doc = GetGameDoc();
    CVOWindow::OnDestroy();
    // A dialog that is gone is no view of the document any more.
    if (doc)
        doc->RemoveView(this);
    // Hidden objects are not in the list emptied above and have to be deleted separately.
    for (POSITION pos = m_hiddenControls.GetHeadPosition(); pos;)
        delete static_cast<CVisualObject*>(m_hiddenControls.GetNext(pos));
    m_hiddenControls.RemoveAll();
    SetOwnBackground(nullptr);
}
