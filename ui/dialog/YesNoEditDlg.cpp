/*
 * Adds a centred prompt to the text entry dialog by passing one extra control to the base class
 * and answering that control's id with its own label.
 */
#include "ui/dialog/YesNoEditDlg.h"

#include "ui/message/BoundedText.h"

IMPLEMENT_DYNAMIC(CYesNoEditDlg, CTextEntryDlg)

namespace {

constexpr int kTextColour = 7;
constexpr CTextEntryDlg::Field kNameField {{60, 90, 296, 24}, CYesNoEditDlg::kFieldCapacity, -1, 1};
// Template 723's own control: the prompt under the field.
const DialogControl kPromptControl = MakeGameControl(kKindText + 1, 0, CYesNoEditDlg::kPrompt, 0, 160, 488, 32);

} // namespace

CYesNoEditDlg::CYesNoEditDlg(LPCSTR title, LPCSTR text, LPCSTR prompt)
    : CTextEntryDlg(kTemplateId, title, text, kNameField, &kPromptControl, 1)
{
    CopyBoundedText(m_prompt, sizeof m_prompt, prompt);
}

CYesNoEditDlg::~CYesNoEditDlg()
{
    // The list may still refer to m_promptLabel, so window and list go before the members are
    // destroyed.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CYesNoEditDlg::GetControlPicture(int id)
{
    return id == kPrompt ? &m_promptLabel : CTextEntryDlg::GetControlPicture(id);
}

int CYesNoEditDlg::CreateControls()
{
    CTextEntryDlg::CreateControls();
    // ChangeText centres in the label's current size and reuses its old colour, so the new colour
    // is set afterwards.
    m_promptLabel.ChangeText(m_prompt, kAlignTextCentre);
    m_promptLabel.SetTextColor(kTextColour);
    return 1;
}
