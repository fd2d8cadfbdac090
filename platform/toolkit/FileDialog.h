// The standard file-name dialog: a file name field (relative names are in
// the current folder), the filter's file types in a drop-down list with the
// first chosen, and for saving a
// question before an existing file is replaced.
#pragma once

#include "platform/toolkit/Dialog.h"

namespace tk {

constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr int IDC_FILE_NAME = 1152;

class CFileDialog : public CDialog {
public:
    // filter: "description|patterns|...||", as the platform library takes it.
    CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter);

    BOOL OnInitDialog() override;
    // An empty name keeps the dialog; a save over an existing file asks
    // first (with OFN_OVERWRITEPROMPT) and keeps the dialog on No.
    void OnOK() override;
    CString GetPathName() const { return m_path; }

private:
    BOOL m_open;
    CString m_extension;
    DWORD m_flags;
    CString m_path;
    std::vector<CString> m_types; // the filter's descriptions
};

} // namespace tk
