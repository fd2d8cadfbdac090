/*
 * Keeps each value text twice, on the control's drawable and in m_shown, so GetShownText can
 * answer without asking the drawable. SetValueText is the one place that writes both.
 */
#include "orders/person/PersonnelDlg.h"

#include "ui/dialog/TextBtn.h"
#include "ui/font/VornText.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(CPersonnelDlg, COrderPersonDlg)

std::string CPersonnelDlg::GetShownText(int id) const
{
    const auto found = m_shown.find(id);
    return found == m_shown.end() ? std::string() : found->second;
}

void CPersonnelDlg::CloseBeforeMembersGo()
{
    // The window goes first, then the objects in the list, while the derived class's drawables
    // still exist.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

void CPersonnelDlg::SetValueText(int id, LPCSTR text)
{
    const LPCSTR shown = text ? text : "";
    m_shown[id] = shown;
    // The text is already kept at this point, so GetShownText returns it even for a control
    // without a text drawable.
    if (auto* drawable = DynamicDowncast<CVornText>(GetControlPicture(id)))
        drawable->ChangeText(shown, kAlignTextCentre);
}

void CPersonnelDlg::SetValueTextShown(int id, LPCSTR text)
{
    SetValueText(id, text);
    // Null and empty text both hide the control.
    if (text && *text)
        ShowControl(id);
    else
        HideControl(id);
}

void CPersonnelDlg::SetButtonExplanations(int id, int enabled, int disabled)
{
    if (auto* button = DynamicDowncast<CVornTextBtn>(GetControlPicture(id))) {
        button->SetExplanationId(enabled, TRUE);
        button->SetExplanationId(disabled, FALSE);
    }
}

CString CPersonnelDlg::FormatAbility(const CPersonData* person, int ability)
{
    CString text;
    if (IsGameObjectValid(person))
        text.Format("%3d", person->GetAbility(ability));
    return text;
}
