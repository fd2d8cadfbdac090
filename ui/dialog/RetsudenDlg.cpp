/*
 * Sets up a text entry dialog for a biography by handing the base class its field layout and
 * limits, and rewraps the field's text when it is taken.
 */
#include "ui/dialog/RetsudenDlg.h"

#include "ui/font/TextWrap.h"

IMPLEMENT_DYNAMIC(CRetsudenDlg, CTextEntryDlg)

namespace {
constexpr CTextEntryDlg::Field kBiographyField {
    {64, 90, 288, 72}, CRetsudenDlg::kFieldCapacity, CRetsudenDlg::kColumns, CRetsudenDlg::kLines};
} // namespace

CRetsudenDlg::CRetsudenDlg(LPCSTR title, LPCSTR text, int)
    : CTextEntryDlg(kTemplateId, title, text, kBiographyField, nullptr, 0)
{
}

CRetsudenDlg::~CRetsudenDlg()
{
    // The window goes first, while the object list is still filled.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CString CRetsudenDlg::TakeFieldText()
{
    return WrapTextToColumns(GetField().GetText(), kColumns);
}
