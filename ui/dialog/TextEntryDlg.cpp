/*
 * The constructor builds the dialog's template and control list in code: the caller's extra
 * controls first, then the field, the two buttons and the close box. CreateControls lets the base
 * make the objects and then fills the drawables that GetControlPicture hands out. Confirm copies
 * the field's text into m_text before the run ends, so the result outlives the window; the other
 * two ways out leave m_text alone.
 */
#include "ui/dialog/TextEntryDlg.h"

#include "ui/message/BoundedText.h"

IMPLEMENT_DYNAMIC(CTextEntryDlg, CVornDlg)

namespace {
constexpr DWORD kButton = kCtlPushButton;
constexpr PictureId kCloseBoxPicture = 305;
} // namespace

CTextEntryDlg::CTextEntryDlg(
    int templateId, LPCSTR title, LPCSTR text, const Field& field, const DialogControl* extra, int extraCount)
    : CVornDlg(nullptr)
    , m_fieldLimits(field)
{
    DialogTemplate head {static_cast<DWORD>(templateId), "", WS_POPUP, 0, 0, 0, nullptr, kArea};
    SetupFromTemplate(&head);
    DialogControl controls[kMaxControls];
    int n = 0;
    // Four of the eight places are kept for the controls added below, so a fifth extra entry and
    // those after it are dropped.
    for (int i = 0; i < extraCount && n < kMaxControls - 4; ++i)
        controls[n++] = extra[i];
    controls[n++] = MakeGameControl(
        kKindEditField + 1, kCtlTextField, kField, field.box.left, field.box.top, field.box.right, field.box.bottom);
    // The buttons' captions are the template's shared texts.
    controls[n++] = MakeGameControl(kKindTextButton + 1, kButton, kConfirm, 180, 212, 112, 48);
    controls[n++] = MakeGameControl(kKindTextButton + 1, kButton, kCancel, 300, 212, 112, 48);
    controls[n++] = MakeSystemButtonControl(0, kCloseBox, 412, 9, kCloseBoxPicture);
    UseOwnControls(m_head, controls, static_cast<size_t>(n), m_controls);
    CopyBoundedText(m_title, sizeof m_title, title);
    CopyBoundedText(m_text, sizeof m_text, text);
}

CTextEntryDlg::~CTextEntryDlg()
{
    if (m_hWnd)
        DestroyWindow();
    // The list is a member of the base and would outlive the buttons and the field its objects
    // show, so it is emptied while they still exist.
    m_objectList.RemoveAll(TRUE);
}

CDIB* CTextEntryDlg::GetControlPicture(int id)
{
    switch (id) {
    case kConfirm:
    case kCancel:
        // The two ids are consecutive: 1000 gives m_buttons[0] and 1001 gives m_buttons[1].
        return &m_buttons[id - kConfirm];
    case kCloseBox:
        return &m_closeBox;
    case kField:
        return &m_field;
    default:
        return nullptr;
    }
}

int CTextEntryDlg::CreateControls()
{
    CVornDlg::CreateControls();
    m_panel.AddBackground(*this, kArea);
    m_panel.AddHeader(*this, m_title, CDialogPanel::kHeaderWidth,
        {kArea.left + CDialogPanel::kHeaderOffset.x, kArea.top + CDialogPanel::kHeaderOffset.y});
    SetupConfirmButton(m_buttons[0]);
    SetupCancelButton(m_buttons[1]);
    m_field.SetNativeInput(TRUE);
    m_field.SetInputLimits(m_fieldLimits.capacity, m_fieldLimits.lineWidth, m_fieldLimits.lines);
    m_field.SetText(m_text);
    return 1;
}

CString CTextEntryDlg::TakeFieldText()
{
    return m_field.GetText();
}

BOOL CTextEntryDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)))) {
    case kConfirm:
        CopyBoundedText(m_text, sizeof m_text, TakeFieldText());
        m_accepted = TRUE;
        OnOK();
        return TRUE;
    case kCancel:
    case kCloseBox:
        // Cancelling ends through OnOK too, so the caller tells the outcomes apart by IsAccepted
        // and not by the way the run ended.
        OnOK();
        return TRUE;
    default:
        return CVornDlg::OnCommand(wParam, lParam);
    }
}

void CTextEntryDlg::OnModalIdle()
{
    LockUpdate();
    CVornDlg::OnModalIdle();
    UnlockUpdate();
}
