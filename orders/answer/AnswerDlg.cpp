/*
 * Puts two captioned answers on an order dialog's execute and cancel buttons and turns a press of
 * either into a modal end code. The constructor copies the answers, builds the standard controls
 * and lays the two buttons out from the right edge leftwards; OnOK and OnCancel later pass the
 * stored codes to EndWith. Value texts go through SetValueText, which records them by control id
 * before it draws them, and GetShownText reads that record, not the control.
 */
#include "orders/answer/AnswerDlg.h"

#include <cstring>

#include "ui/font/VornText.h"

IMPLEMENT_DYNAMIC(CAnswerDlg, COrderDlg)

namespace {

constexpr int kAnswerHeight = 48;
constexpr int kAnswerGap = 8;

// An answer button as wide as its caption needs: 12 pixels a byte and 32.
void SetAnswerButton(DialogControlEx& entry, LPCSTR caption, LONG right)
{
    const int width = 12 * static_cast<int>(std::strlen(caption)) + 32;
    entry.caption = caption;
    // Width goes in the low word and height in the high word: a 4-byte caption is 12 * 4 + 32 = 80
    // wide, packed as 0x00300050.
    entry.builderData = (static_cast<DWORD>(width) & 0xFFFF) | (static_cast<DWORD>(kAnswerHeight) << 16);
    entry.x = right - width;
}

} // namespace

CAnswerDlg::CAnswerDlg(OrderDialogLayout* layout, const AnswerButtons& answers)
    : COrderDlg(layout, 0, answers.commandIndex, answers.explanation)
    , m_answers(answers)
{
    CreateStandardControls();
    // The right edge is taken before the first call, which moves and resizes the button; the
    // second button is then placed from the new x. With right at 400 and two 80-wide buttons they
    // start at 320 and 232.
    const LONG right = m_standard.execute.x + GetControlWidth(m_standard.execute);
    SetAnswerButton(m_standard.execute, answers.first, right);
    SetAnswerButton(m_standard.cancel, answers.second, m_standard.execute.x - kAnswerGap);
}

CAnswerDlg::~CAnswerDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

BOOL CAnswerDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The close button is off: only the two answers end the dialog.
    if (static_cast<int>(LOWORD(wParam)) == kOrderCloseId)
        return TRUE;
    return COrderDlg::OnCommand(wParam, lParam);
}

void CAnswerDlg::EndWith(int code)
{
    if (IsInModalLoop())
        EndModalLoop(code);
    m_closing = TRUE;
}

void CAnswerDlg::OnOK()
{
    EndWith(m_answers.firstCode);
}

void CAnswerDlg::OnCancel()
{
    EndWith(m_answers.secondCode);
}

int CAnswerDlg::CreateControls()
{
    COrderDlg::CreateControls();
    EnableControl(kOrderCloseId, FALSE);
    return 1;
}

BOOL CAnswerDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && wParam == VK_ESCAPE) {
        *result = 0;
        return TRUE;
    }
    // A right-button release does not cancel: the window's default handling only.
    if (message == WM_RBUTTONUP)
        return FALSE;
    return COrderDlg::OnWndMsg(message, wParam, lParam, result);
}

std::string CAnswerDlg::GetShownText(int id) const
{
    const auto found = m_shown.find(id);
    return found == m_shown.end() ? std::string() : found->second;
}

void CAnswerDlg::SetValueText(int id, LPCSTR text)
{
    // A null text is kept as an empty string, because a std::string cannot be assigned from null.
    const LPCSTR shown = text ? text : "";
    m_shown[id] = shown;
    if (auto* drawable = DynamicDowncast<CVornText>(GetControlPicture(id)))
        drawable->ChangeText(shown, kAlignTextCentre);
}
