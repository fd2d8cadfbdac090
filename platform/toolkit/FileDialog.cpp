/*
 * Builds the open or save-as dialog from one fixed template and turns the typed name into a path.
 * The constructor splits the filter before any control exists, OnInitDialog later copies the
 * descriptions and the suggested name into the controls, and OnOK completes and checks the name,
 * ending the dialog only once it is accepted. The path member holds the suggested name until then,
 * so a cancelled dialog still answers that name.
 */
#include "platform/toolkit/FileDialog.h"

#include "platform/win32/FileSystem.h"

namespace tk {

namespace {

constexpr int IDC_FILE_TYPES = 1153;

DialogTemplate FileTemplate(BOOL open)
{
    return { open ? "打开" : "另存为", 220, 64,
        { { ControlKind::Static, -1, "文件名:", 6, 8, 50, 10, 0 },
            { ControlKind::Edit, IDC_FILE_NAME, "", 58, 6, 156, 12, 0 },
            { ControlKind::Static, -1, open ? "文件类型:" : "保存类型:", 6, 24, 50, 10, 0 },
            { ControlKind::DropDownList, IDC_FILE_TYPES, "", 58, 22, 156, 13, 0 },
            { ControlKind::PushButton, IDOK, open ? "打开" : "保存", 110, 42, 50, 16, 0 },
            { ControlKind::PushButton, IDCANCEL, "取消", 164, 42, 50, 16, 0 } } };
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter)
    : CDialog(FileTemplate(openFileDialog))
    , m_open(openFileDialog)
    , m_extension(defaultExtension)
    , m_flags(flags)
    , m_path(fileName)
{
    // The filter alternates descriptions and patterns; the types list offers
    // the descriptions.
    const CString types(filter ? filter : "");
    int start = 0;
    // With "A|*.a||", "A" is stored, "*.a" is skipped, and the last bar, found right at start,
    // ends the loop. A filter without closing bars ends by its length.
    for (bool description = true; start < types.GetLength(); description = !description) {
        int bar = types.Find('|', start);
        if (bar < 0)
            bar = types.GetLength();
        if (bar == start)
            break; // the closing "||"
        if (description)
            m_types.push_back(types.Mid(start, bar - start));
        start = bar + 1;
    }
}

BOOL CFileDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_FILE_NAME, m_path);
    if (CControl* types = GetControl(IDC_FILE_TYPES)) {
        for (const CString& type : m_types)
            types->AddString(type);
        // When the filter gave no descriptions, row 0 is out of range and nothing is selected.
        types->SetCurSel(0);
    }
    if (CControl* field = GetControl(IDC_FILE_NAME))
        field->SetLimitText(260);
    GotoDlgCtrl(IDC_FILE_NAME);
    return TRUE;
}

void CFileDialog::OnOK()
{
    CString name = GetDlgItemText(IDC_FILE_NAME);
    name.TrimLeft();
    name.TrimRight();
    if (name.IsEmpty())
        return;
    // The extension goes on before the existence test, so the test and the stored path see the
    // same name: "map" with extension "txt" becomes "map.txt".
    if (name.Find('.') < 0 && !m_extension.IsEmpty())
        name += "." + m_extension;
    const bool exists = GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES;
    if (m_open && !exists) {
        tk::MessageBox(m_hWnd, name + "\n找不到文件。");
        return;
    }
    if (!m_open && exists && (m_flags & OFN_OVERWRITEPROMPT)) {
        CString question;
        question.Format("%s 已存在。要替换它吗?", name.GetString());
        if (tk::MessageBox(m_hWnd, question, m_template.caption, MB_YESNO) != IDYES)
            return;
    }
    m_path = name;
    EndDialog(IDOK);
}

} // namespace tk
